/*
 * Fills a project database with repeatable input for batch runs. WriteBenchWalls first inserts the
 * settings rows and one section, then saves the records that BenchWall derives from their number
 * alone, so equal counts give equal walls. The mark must be the same in both functions for the
 * walls to find their section.
 */
#pragma once
// The walls of the batch benchmarks, written into a project: walls W18 with two openings each.
#include <string>

#include "common/db/database.h"
#include "common/db/locations.h"
#include "common/db/walltables.h"
#include "members/wall/tests/walltestdata.h"
#include "common/db/testing/filledcolumns.h"

namespace walltest {

inline CSingleWallRecord BenchWall(int n) {
  CSingleWallRecord w;
  w.RcdNo = n;
  w.Floor = 1 + n % 5;
  w.Mark = "W18";
  w.Multiple = 1;
  w.Height = 3200;
  // Spans run from 6000 to 6060: n = 8 gives 6010. With five floors, a pair of floor and span
  // recurs after 35 walls.
  w.SpanLength = 6000 + 10 * (n % 7);
  w.UpperThickness = 200;
  w.UpperEstTypeIndex = 0;
  w.LowerEstTypeIndex = 3;
  w.OpenCount = 2;
  w.Openings[0] = CWallOpeningEntry{1200, 900, 800, 900, 0};
  // Ends at 3500 + 900 = 4400, inside the shortest span.
  w.Openings[1] = CWallOpeningEntry{900, 2100, 3500, 0, 1};
  return w;
}

// Writes the methods, section W18 and walls 1..`walls`.
inline void WriteBenchWalls(const std::string& projectFolder, int walls) {
  auto db = CDbConnection::Get(projectFolder + "/" + kProjectDbFile);
  db->Exec("INSERT INTO [MethodAll] ([EstL100], [EstL200], [EstL300], [S100]) "
           "VALUES (40, 35, 30, 40)");
  dbtest::FillEveryTableAsWritten(*db);
  // Without a column list, the values depend on the table's column order and count.
  db->Exec("INSERT INTO [CalcMethodWall] VALUES (6000, 100, 6000, 100)");
  // FloorIndex -1 makes the section common to floors 1 to 5.
  db->Exec("INSERT INTO [PartWall] ([RcdNo], [Mark], [FloorIndex], [Thickness], "
           "[VerHorType00Size0], [VerHorType00Size1], [VerHorType00Pitch], "
           "[VerHorType01Size0], [VerHorType01Pitch], [VerHorType10Size0], "
           "[VerHorType10Pitch], [VerHorType11Size0], [VerHorType11Pitch], [ForceTypeIndex], "
           "[Force000Size], [Force000Piece], [Force010Size], [Force010Piece], "
           "[Force020Size], [Force020Piece], [RSize], [RHPitch], [RVPitch], "
           "[RestFSizeH1], [RestFPitchH], [RestFSizeV1], [RestFPitchV], [RestFLength]) "
           "VALUES (1, 'W18', -1, 180, 13, 10, 200, 10, 200, 10, 200, 10, 200, 2, "
           "13, 1, 13, 1, 13, 1, 10, 600, 600, 10, 200, 10, 200, 300)");
  dbtest::FillEveryTableAsWritten(*db);
  CTransaction tx(db);
  // A count of 0 saves no wall.
  for (int n = 1; n <= walls; ++n) {
    CSingleWallRecord w = BenchWall(n);
    SaveSingleWall(projectFolder, n, &w);
  }
  tx.Commit();
}

}  // namespace walltest
