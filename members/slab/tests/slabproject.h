#pragma once
// A slab project for the batch, calculation and end-to-end tests, written through the recordset
// classes on the template's default settings: sections "S1" for every floor and for floor 3,
// "S2" for floor "2F", "S0" without bars and "SL" of a type whose long bars cannot be split; and
// registrations 1 (S1, floor 2, a 4,000 x 3,000 slab on beams with chairs), 2 ("S'9", no
// section), 3 (S0, no line) and 4 (SL, a 9,000 mm slab whose bars cannot be split).
#include <string>

#include "common/db/database.h"
#include "common/db/locations.h"
#include "common/db/sectionops.h"
#include "common/db/settingsdefaults.h"
#include "common/db/walltables.h"
#include "members/slab/slabbendshape.h"

namespace slabtest {

// D13 / D10 at 200 (end) and 400 (centre), D10 at 300 in the column strips, both directions
// and layers; a D16 shoulder bar and two D13 reinforcement bars; D13 chairs at 1,200.
inline CPartSlabRecord BarSection(const std::string& mark, const std::string& floor,
                                  int thickness = 200) {
  CPartSlabRecord s;
  s.Mark = mark;
  s.Floor = floor;
  s.Thickness = thickness;
  for (auto& direction : s.Bar)
    for (auto& layer : direction) {
      layer[0][0] = 13, layer[0][1] = 10, layer[0][2] = 200;
      layer[1][0] = 13, layer[1][1] = 10, layer[1][2] = 400;
      layer[2][0] = 10, layer[2][2] = 300;
    }
  s.Force0SholderSize = 16;
  s.Force0UpperSize = 13, s.Force0UpperPiece = 2;
  s.Size0 = 13, s.Pitch00 = 1200, s.Pitch01 = 1200;
  return s;
}

// A rectangle from (0, 0) on beams of 400 at every edge, upper bars anchored into the beams,
// lower bars anchored as lower bars.
inline CStructSlabRecord SlabRegistration(int number, const std::string& mark, int floor,
                                          int width = 4000, int depth = 3000) {
  CStructSlabRecord r;
  r.RcdNo = number;
  r.Floor = floor;
  r.Mark = mark;
  r.GroupInfo = "X1-X2";
  r.Multiple = 1;
  r.ShortLength = depth;
  r.LongLength = width;
  r.EnableNumber = 4;
  const int points[8] = {0, 0, width, 0, width, depth, 0, depth};
  std::copy(points, points + 8, r.Points);
  for (int e = 0; e < 4; ++e) {
    r.EstData[e].GirderName = "G" + std::to_string(e + 1);
    r.EstData[e].StdLength = 400;
    r.EstData[e].EstTypeUpperIndex = kSlabAnchorUpper;
    r.EstData[e].EstTypeLowerIndex = kSlabAnchorLower;
  }
  return r;
}

inline void WriteSlabRegistration(const std::string& projectFolder, CStructSlabRecord r) {
  CCtrlDBStructSlab rs;
  rs.m_strFolder = projectFolder;
  rs.SaveRecord(r.RcdNo, &r);
}

inline void WriteSlabSection(const std::string& projectFolder, int number, CPartSlabRecord s) {
  SaveSlabSection(projectFolder, number, s);
}

// The settings of a new project (the template's default rows).
inline void WriteDefaultSettings(const std::string& projectFolder,
                                 const std::string& programFolder) {
  WriteDefaultRows(CDbConnection::Get(projectFolder + "/" + kProjectDbFile),
                   programFolder + "/" + kControlDbFile, BuiltInSettingsDefaults());
}

// The defaults, the sections and the four registrations.
inline void WriteSlabProject(const std::string& projectFolder, const std::string& programFolder) {
  WriteDefaultSettings(projectFolder, programFolder);
  WriteSlabSection(projectFolder, 1, BarSection("S1", "*"));
  WriteSlabSection(projectFolder, 2, BarSection("S1", "3", 250));
  WriteSlabSection(projectFolder, 3, BarSection("S2", "2F"));
  CPartSlabRecord empty;
  empty.Mark = "S0";
  empty.Floor = "*";
  empty.Thickness = 200;
  WriteSlabSection(projectFolder, 4, empty);
  CPartSlabRecord unsplittable = BarSection("SL", "*");
  unsplittable.Type = 7;
  WriteSlabSection(projectFolder, 5, unsplittable);
  WriteSlabRegistration(projectFolder, SlabRegistration(1, "S1", 2));
  WriteSlabRegistration(projectFolder, SlabRegistration(2, "S'9", 2));
  WriteSlabRegistration(projectFolder, SlabRegistration(3, "S0", 2));
  WriteSlabRegistration(projectFolder, SlabRegistration(4, "SL", 2, 9000, 3000));
}

}  // namespace slabtest
