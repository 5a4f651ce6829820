// Whole wall layouts, reviewed once by hand and kept in tests/expected. RB_UPDATE_EXPECTED=1
// writes the files anew (to be reviewed again before they are kept).
#include <gtest/gtest.h>

#include "common/platform/testing/expectedfile.h"
#include "members/wall/tests/walltestdata.h"
#include "members/wall/walltablesdump.h"

namespace {
using namespace walltest;

struct Scenario {
  const char* name;
  void (*build)(CWallInput&, CWallSectionInput&, CWallCalcEngine&);
};

// A wall 2,400 long, D13/D10 at 300 on the outer face, D10 at 300 inside; anchored above,
// dowelled below, anchored into the end zones.
void Plain(CWallInput& w, CWallSectionInput& s, CWallCalcEngine& e) {
  w = Wall(2400);
  w.UpperEstTypeIndex = 0;
  w.LowerEstTypeIndex = 3;
  w.LeftEstTypeIndex = 0;
  w.RightEstTypeIndex = 0;
  w.Detail[0].Thickness = w.Detail[1].Thickness = 300;
  s = Section(300);
  s.VerOuter = CWallLayerInput{300, 13, 10};
  s.RSize = 10, s.RHPitch = 900, s.RVPitch = 900;
  e.Method[kWallBaseUpAnchorLength] = 150;
}

// A window and a storey-high door with their reinforcement, diagonals and caps.
void WindowAndDoor(CWallInput& w, CWallSectionInput& s, CWallCalcEngine& e) {
  w = Wall(5000);
  w.UpperEstTypeIndex = 1;
  w.LowerEstTypeIndex = 3;
  AddOpening(w, 800, 900, 1200, 900);
  AddOpening(w, 3000, 0, 900, 2800, 1);
  s = Section(400);
  s.ForceTypeIndex = 1;
  s.Force[0] = {1, 13}, s.Force[1] = {2, 13};
  s.Force[2] = {1, 13}, s.Force[3] = {1, 16};
  s.Force[4] = {1, 13}, s.Force[5] = {1, 13};
  s.RestFSizeH1 = 10, s.RestFPitchH = 400;
  s.RestFSizeV1 = 10, s.RestFSizeV2 = 13, s.RestFPitchV = 500, s.RestFLength = 300;
  e.Method[kWallDiaForceLimitLength] = 1200;
  e.AddHook = 1;
  e.HookLength = 8;
}

// A basement wall: both faces basement-treated, dowels with feet, the top bent over.
void Basement(CWallInput& w, CWallSectionInput& s, CWallCalcEngine& e) {
  w = Wall(1800, 3600, 500);
  w.LowerThickness = 600;
  w.UpperEstTypeIndex = 0;
  w.LowerEstTypeIndex = 3;
  w.LeftEstTypeIndex = 3;
  w.RightEstTypeIndex = 2;
  w.Detail[0].Thickness = 400;
  s = Section(300, 16);
  s.Type = 1;
  e.Method[kWallBaseStdInnerTypePos] = 1;
  e.Method[kWallBaseStdOuterTypePos] = 1;
  e.Method[kWallBaseUpAnchorD] = 10;
  e.Method[kWallBaseUnderAnchorD] = 10;
  e.Method[kWallBaseUnderAnchorLength] = 100;
}

// End details at both ends: bars in pairs, their dowels and the main bars kept clear of them.
void EndDetails(CWallInput& w, CWallSectionInput& s, CWallCalcEngine& e) {
  w = Wall(3000);
  w.UpperEstTypeIndex = 3;
  w.LowerEstTypeIndex = 0;
  w.Detail[0] = CWallDetailInput{6, 150, 200, -1, 16};
  w.Detail[1] = CWallDetailInput{4, 200, 500, 0, 13};
  s = Section(250);
  (void)e;
}

// Top bars in four bands: bottom and top vertical, end and middle horizontal, around a window.
void TopBands(CWallInput& w, CWallSectionInput& s, CWallCalcEngine& e) {
  w = Wall(4000);
  w.UpperEstTypeIndex = 1;
  w.LowerEstTypeIndex = 3;
  w.LeftEstTypeIndex = 2;
  w.RightEstTypeIndex = 0;
  w.Detail[1].Thickness = 600;
  AddOpening(w, 1500, 1000, 1000, 800);
  s = Section(0);
  s.TopVertical[0] = {13, 400, 3, 600};
  s.TopVertical[1] = {13, 400, 2, 0};
  s.TopHorizon[0] = {10, 500, 3, 800};
  s.TopHorizon[1] = {10, 500, 1, 0};
  (void)e;
}

const Scenario kScenarios[] = {
    {"plain_wall", &Plain},
    {"window_and_door", &WindowAndDoor},
    {"basement_dowels", &Basement},
    {"end_details", &EndDetails},
    {"top_bands", &TopBands},
};

TEST(WallTablesDump, ReviewedLayouts) {
  auto t = Tables();
  for (const Scenario& sc : kScenarios) {
    SCOPED_TRACE(sc.name);
    CWallInput wall;
    CWallSectionInput section;
    CWallCalcEngine engine;
    Configure(engine);
    sc.build(wall, section, engine);
    engine.Run(wall, section, t.get());
    const std::string dump = DumpWallBarTables(*t);
    rbtest::CompareWithExpected("members/wall/tests/expected", sc.name, dump);
    // The same wall run again on the same tables gives the same layout.
    engine.Run(wall, section, t.get());
    EXPECT_EQ(DumpWallBarTables(*t), dump);
  }
}

}  // namespace
