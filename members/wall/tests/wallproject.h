#pragma once
// A wall project for the batch and end-to-end tests, written through the recordset classes: the
// template's default settings, section "W18" for every floor (D13/D10 at 200 on both faces,
// opening bars, caps and width stops) and two registrations: 1 a wall on floor 2 with a window
// and bar sets at both ends, 2 "W'9" on floor 3, a mark without a section.
#include <string>

#include "common/db/database.h"
#include "common/db/locations.h"
#include "common/db/sectionops.h"
#include "common/db/settingsdefaults.h"
#include "common/db/walltables.h"

namespace walltest {

inline CPartWallRecord W18Section() {
  CPartWallRecord s;
  s.Mark = "W18";
  s.FloorIndex = -1;
  s.Thickness = 180;
  for (int g = 0; g < 2; ++g)
    for (int f = 0; f < 2; ++f) {
      s.VerHorType[g][f][0] = 13;
      s.VerHorType[g][f][1] = 10;
      s.VerHorType[g][f][2] = 200;
    }
  s.ForceTypeIndex = 1;
  for (int i = 0; i < 6; ++i) s.Force[i][0] = 13, s.Force[i][1] = 1;  // small and large openings
  s.RestFSizeH1 = 10, s.RestFPitchH = 400;
  s.RestFSizeV1 = 10, s.RestFPitchV = 400, s.RestFLength = 300;
  s.RSize = 10, s.RHPitch = 900, s.RVPitch = 900;
  return s;
}

inline CSingleWallRecord WindowWall(std::int32_t n = 1, std::int32_t floor = 2) {
  CSingleWallRecord w;
  w.RcdNo = n;
  w.Floor = floor;
  w.GroupInfo = "X1-X2";
  w.Mark = "W18";
  w.Multiple = 1;
  w.Height = 3000;
  w.SpanLength = 4000;
  w.UpperMark = "G1";
  w.UpperThickness = 600;
  w.LowerThickness = 600;
  w.UpperEstTypeIndex = 1;
  w.LowerEstTypeIndex = 3;
  w.LeftEstTypeIndex = 0;
  w.RightEstTypeIndex = 0;
  w.Detail[0] = CWallDetailEntry{300, -1, 16, 4, 150};
  w.Detail[1] = CWallDetailEntry{300, 0, 13, 4, 200};
  w.OpenCount = 1;
  w.Openings[0] = CWallOpeningEntry{1200, 900, 1400, 900, 0};
  return w;
}

inline CSingleWallRecord UnknownMarkWall(std::int32_t n = 2) {
  CSingleWallRecord w = WindowWall(n, 3);
  w.Mark = "W'9";
  w.OpenCount = 0;
  w.Openings[0] = {};
  return w;
}

// The settings a new project takes from the template, the section and the two walls.
inline void WriteWallProject(const std::string& projectFolder, const std::string& controlDb) {
  WriteDefaultRows(CDbConnection::Get(projectFolder + "/" + kProjectDbFile), controlDb,
                   BuiltInSettingsDefaults());
  CCtrlDBPartWall sections;
  sections.m_strFolder = projectFolder;
  CPartWallRecord s = W18Section();
  SaveRecord(sections, 1, &s);
  CSingleWallRecord w = WindowWall();
  SaveSingleWall(projectFolder, w.RcdNo, &w);
  w = UnknownMarkWall();
  SaveSingleWall(projectFolder, w.RcdNo, &w);
}

}  // namespace walltest
