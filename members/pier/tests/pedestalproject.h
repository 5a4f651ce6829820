#pragma once
// A footing-column project for the calculation and dialog tests, written through the recordset
// classes: the column general method, column sections and footing-column registrations.
#include <string>

#include "common/db/database.h"
#include "common/db/footingtables.h"
#include "common/db/locations.h"
#include "common/db/sectionops.h"
#include "common/db/sectiontables.h"
#include "common/db/testing/filledcolumns.h"

namespace piertest {

// Cover 50 mm and a top hook of 12d, as the engine tests use. The general specification and
// the overall method values are registered as zeros, the settings the reviewed results were
// calculated with (a table without a row would stop every calculation).
inline void WriteChainMethod(const std::string& projectFolder) {
  auto db = CDbConnection::Get(projectFolder + "/" + kProjectDbFile);
  db->Exec("INSERT INTO [MethodChain] ([StdSpace], [HookRemain]) VALUES (50, 12)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [MethodGeneral] ([MethodTypeIndex]) SELECT 0 WHERE NOT EXISTS "
           "(SELECT 1 FROM [MethodGeneral])");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [MethodAll] ([Upper270]) SELECT 0 WHERE NOT EXISTS "
           "(SELECT 1 FROM [MethodAll])");
  dbtest::FillEveryTableAsWritten(*db);
}

// A square column section 600 x 600 of mark `mark` for `floor` (-1 every floor) and `type`:
// body bars 4 a side of `mainSize` (12 bars), grade index 3; footing-column hoops D13 @100
// with hook type `hookType`, grade index 1, series `hoopSeries`; ties D10 @100, two each way.
inline CPartChainRecord ColumnSection(const std::string& mark, int floor, int type, int mainSize,
                                      int hookType = 0, int hoopSeries = 0) {
  CPartChainRecord r;
  InitRecord(&r);
  r.Mark = mark;
  r.Floor = floor;
  r.Type = type;
  r.SizeX = r.SizeY = r.SizeXX = r.SizeYY = 600;
  r.MainMatrialYIndex = 3;
  r.MainSizeX = mainSize;
  r.MainPieceX = r.MainPieceY = r.MainPieceXX = r.MainPieceYY = 4;
  r.HoopMainMatrialFIndex = 1;
  r.HoopMainTypeFIndex = hoopSeries;
  r.HoopMainSizeF = 13;
  r.HoopMainPitchF = 100;
  r.HoopTypeListMainFIndex = hookType;
  r.HoopMainMatrialSubFIndex = 1;
  r.HoopMainSizeSubF = 10;
  r.HoopMainPitchSubF = 100;
  r.HoopMainPieceXF = 2;
  r.HoopMainPieceYF = 2;
  return r;
}

inline void WriteSection(const std::string& projectFolder, int number, CPartChainRecord record) {
  CCtrlDBPartChain rs;
  rs.m_strFolder = projectFolder;
  SaveRecord(rs, number, &record);
}

// A registration with the defaults of a new number: 1500 high, covers 60 above and 100 below.
inline CSingleBaseChainRecord Registration(int number, const std::string& mark, int floor) {
  CCtrlDBSingleBaseChain rs;
  CSingleBaseChainRecord r;
  rs.InitRecord(&r);
  r.RcdNo = number;
  r.Floor = floor;
  r.Mark = mark;
  r.StandardPos = "X1-Y1";
  r.Height = 1500;
  return r;
}

inline void WriteRegistration(const std::string& projectFolder, CSingleBaseChainRecord record) {
  CCtrlDBSingleBaseChain rs;
  rs.m_strFolder = projectFolder;
  rs.SaveRecord(&record);
}

}  // namespace piertest
