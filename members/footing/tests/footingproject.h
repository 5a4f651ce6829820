#pragma once
// A footing project for the batch, dialog and end-to-end tests, written through the recordset
// classes: "[MethodBase]", the 2400 x 1200 section with every bar kind, a strip section, and
// three registrations: 1 the 2400 x 1200 footing, 2 a mark without a section, 3 a strip of
// length 0.
#include <string>

#include "common/db/database.h"
#include "common/db/footingtables.h"
#include "common/db/locations.h"
#include "members/footing/footinglayouttable.h"
#include "common/db/testing/filledcolumns.h"

namespace footingtest {

inline CPartBaseDetailEntry BarRow(int d, int pitch) {
  CPartBaseDetailEntry e;
  e.Used = 1;
  e.Size0 = d;
  e.Pitch0 = pitch;
  return e;
}

// Section "F1" (every floor): 2400 x 1200, 500 high, D16 @200 base and skirt bars on sides a
// and b, skirt erection, centre, diagonal and hairpin bars of D13.
inline CPartBaseRecord RectSection(const std::string& mark = "F1", int floor = -1) {
  CPartBaseRecord s;
  s.Mark = mark;
  s.FloorIndex = floor;
  s.TypeIndex = 1;
  s.Size[0] = 2400, s.Size[1] = 1200;
  s.Height = 500;
  CFootingOutline o;
  BuildFootingOutline(1, s.Size, &o);
  o.ToRecord(&s);
  for (int e = 0; e < 2; ++e) {
    s.Details[0][e] = BarRow(16, 200);
    s.Details[1][e] = BarRow(16, 200);
  }
  s.AnchStdType0 = 20;
  s.AnchTypeIndex = 1;
  s.SkirtType = 0, s.SkirtSize = 13, s.SkirtPitch = 200;
  s.SkirtEdgeLength0 = 15;
  s.SideSize = 13, s.SidePitch = 200;
  s.CenterSize = 13, s.CenterPitch = 300;
  s.DiaSize = 13, s.DiaPiece = 2;
  return s;
}

// Strip section "S1" (every floor): 600 wide, 400 high, D13 @200 both ways.
inline CPartBaseRecord StripSection(const std::string& mark = "S1") {
  CPartBaseRecord s;
  s.Mark = mark;
  s.FloorIndex = -1;
  s.TypeIndex = 8;
  s.Size[0] = 600;
  s.Height = 400;
  s.Details[0][0] = BarRow(13, 200);
  s.Details[1][0] = BarRow(13, 200);
  s.AnchStdType0 = 20;
  s.AnchTypeIndex = 3;
  return s;
}

inline CSingleBaseRecord Registration(int number, const std::string& mark, int floor,
                                      int length = 0) {
  CSingleBaseRecord r;
  r.RcdNo = number;
  r.Floor = floor;
  r.Mark = mark;
  r.Multiple = 2;
  r.Length = length;
  r.BaseInfo = "X1-Y1";
  return r;
}

inline void WriteRegistration(const std::string& projectFolder, CSingleBaseRecord r) {
  CCtrlDBSingleBase rs;
  rs.m_strFolder = projectFolder;
  rs.SaveRecord(r.RcdNo, &r);
}

// The methods, sections 1 (F1) and 2 (S1) and the three registrations.
inline void WriteFootingProject(const std::string& projectFolder) {
  auto db = CDbConnection::Get(projectFolder + "/" + kProjectDbFile);
  db->Exec("INSERT INTO [MethodBase] ([ProcessType], [UpperSpace], [UnderSpace], "
           "[SkirtSideJoint]) VALUES (0, 50, 50, 40)");
  dbtest::FillEveryTableAsWritten(*db);
  // Hook allowances 4 / 6 / 8 d up to D16 and 5 / 7 / 9 d above, as the engine's own tests use.
  db->Exec("INSERT INTO [MethodAll] ([Rem1600]) SELECT 0 WHERE NOT EXISTS "
           "(SELECT 1 FROM [MethodAll])");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("UPDATE [MethodAll] SET [Rem1600] = 4, [Rem1601] = 6, [Rem1602] = 8, "
           "[Rem1900] = 5, [Rem1901] = 7, [Rem1902] = 9");
  // The general specification as zeros and no stock length in use (a row of unknown codes, which
  // the start-up passes over): the settings the reviewed results were calculated with. A table
  // without a row would stop every calculation.
  db->Exec("INSERT INTO [MethodGeneral] ([MethodTypeIndex]) SELECT 0 WHERE NOT EXISTS "
           "(SELECT 1 FROM [MethodGeneral])");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [StockList] ([MatrialCode], [SizeCode], [Length], [Flag]) SELECT 0, 0, "
           "0, 0 WHERE NOT EXISTS (SELECT 1 FROM [StockList])");
  dbtest::FillEveryTableAsWritten(*db);
  CPartBaseRecord rect = RectSection();
  SavePartBase(projectFolder, 1, &rect);
  CPartBaseRecord strip = StripSection();
  SavePartBase(projectFolder, 2, &strip);
  WriteRegistration(projectFolder, Registration(1, "F1", 2));
  WriteRegistration(projectFolder, Registration(2, "F9", 3));
  WriteRegistration(projectFolder, Registration(3, "S1", 4, 0));
}

}  // namespace footingtest
