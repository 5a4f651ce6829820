// Bad walls and sections under the sanitizers: fewer bars, never a write past a list or an
// undefined conversion.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "members/wall/tests/walltestdata.h"

namespace {
using namespace walltest;

// Counts are compared with the limits of the fixed lists, because a count above its limit would
// send every later reader past the end. These are EXPECT checks, so one bad count does not hide
// the others.
void ExpectWithinCapacities(const CWallBarTables& t) {
  for (int g = 0; g < CWallBarTables::kGroups; ++g) {
    EXPECT_GE(t.MainCount[g], 0);
    EXPECT_LE(t.MainCount[g], CWallBarTables::kBars);
    EXPECT_GE(t.TopCount[g], 0);
    EXPECT_LE(t.TopCount[g], CWallBarTables::kBars);
  }
  EXPECT_LE(t.OpeningCount, CWallBarTables::kOpeningBarLimit);
  EXPECT_LE(t.WidthStopCount, CWallBarTables::kBars);
  EXPECT_LE(t.CapCount, CWallBarTables::kBars);
  EXPECT_LE(t.EndCount[0], CWallBarTables::kBars);
  EXPECT_LE(t.EndCount[1], CWallBarTables::kBars);
}

// Each case spoils a usual wall, section and engine, and its check then names what must be left.
// An empty check means that only the limits and the absence of a sanitizer report matter.
TEST(WallBadInput, FewerBarsNeverPastTheLists) {
  struct Case {
    const char* name;
    std::function<void(CWallInput&, CWallSectionInput&, CWallCalcEngine&)> change;
    std::function<void(const CWallBarTables&)> check;
  };
  const Case cases[] = {
      {"zero pitches everywhere",
       [](CWallInput& w, CWallSectionInput& s, CWallCalcEngine&) {
         s = Section(0);
         // A pitch of 0 would divide by zero or never advance a loop; it has to mean that no bar
         // is laid.
         s.RHPitch = s.RVPitch = 0;
         w.Detail[0] = {4, 0, 200, 0, 13};
       },
       [](const CWallBarTables& t) {
         for (int g = 0; g < 4; ++g) EXPECT_EQ(t.MainCount[g], 0);
         EXPECT_EQ(t.WidthStopCount, 0);
       }},
      {"negative sizes and pitches",
       [](CWallInput& w, CWallSectionInput& s, CWallCalcEngine&) {
         s = Section(-200, -13);
         s.TopVertical[0] = {-13, -300, 0, -600};
         s.RestFPitchH = -100, s.RestFSizeH1 = -10;
         w.SpanLength = -3000;
         w.Height = -500;
         AddOpening(w, -100, -100, -600, -900);
         w.Detail[0] = {5, -100, -300, 0, -10};
       },
       [](const CWallBarTables& t) {
         for (int g = 0; g < 4; ++g) EXPECT_EQ(t.MainCount[g], 0);
         EXPECT_EQ(t.EndCount[0], 0);
       }},
      {"over a thousand bars in a group",
       [](CWallInput& w, CWallSectionInput& s, CWallCalcEngine&) {
         w = Wall(20000);
         // A pitch of 5 over a length of 20,000 asks for about 4,000 bars, and the top pitch of 3
         // for more than 6,000. The checks want each list exactly full: bars beyond the limit are
         // dropped, while those before it are kept.
         s = Section(5);
         s.TopVertical[0] = {13, 3, 0, 0};
         s.RSize = 10, s.RHPitch = 50, s.RVPitch = 50;
         s.RestFPitchH = s.RestFPitchV = 1, s.RestFSizeH1 = s.RestFSizeV1 = 10;
         AddOpening(w, 1000, 500, 15000, 1500);
         w.Detail[0] = {5000, 1, 200, 0, 13};
         w.Detail[1] = {5000, 1, 200, 0, 13};
         w.UpperEstTypeIndex = 3;
         w.LowerEstTypeIndex = 3;
       },
       [](const CWallBarTables& t) {
         EXPECT_EQ(t.MainCount[0], CWallBarTables::kBars);
         EXPECT_EQ(t.TopCount[0], CWallBarTables::kBars);
         EXPECT_EQ(t.CapCount, CWallBarTables::kBars);
         EXPECT_EQ(t.WidthStopCount, CWallBarTables::kBars);
         EXPECT_EQ(t.EndCount[0], CWallBarTables::kBars);
       }},
      {"reinforcement counts past the list",
       [](CWallInput& w, CWallSectionInput& s, CWallCalcEngine& e) {
         // The count is per opening, so the loop has to end when the list is full; merely skipping
         // the writes would leave it about two billion turns for each entry.
         for (int i = 0; i < 6; ++i) s.Force[i] = {INT_MAX, 13};
         for (int i = 6; i < 12; ++i) e.Section.Force[i][0] = 13, e.Section.Force[i][1] = 600;
         for (int i = 0; i < kWallOpenings; ++i) AddOpening(w, 100 + 140 * i, 500, 100, 900);
       },
       [](const CWallBarTables& t) {
         EXPECT_EQ(t.OpeningCount, CWallBarTables::kOpeningBarLimit);
       }},
      {"twenty openings across one line and a count past the openings",
       [](CWallInput& w, CWallSectionInput& s, CWallCalcEngine&) {
         s = Section(1);
         // The openings are 40 high with 90 between them, stacked from y = 50, so a vertical line
         // through them is cut by every one. This exercises the splitting of a single bar at its
         // largest number of pieces.
         for (int i = 0; i < kWallOpenings; ++i) AddOpening(w, 100, 50 + 130 * i, 2000, 40);
         // Set after the openings are added, to a value greater than kWallOpenings: a loop bounded
         // by OpenCount alone would read past the array.
         w.OpenCount = 1000;
       },
       [](const CWallBarTables&) {}},
      {"an opening larger than the wall",
       [](CWallInput& w, CWallSectionInput& s, CWallCalcEngine&) {
         s.ForceTypeIndex = 1;
         for (int i = 0; i < 6; ++i) s.Force[i] = {2, 13};
         s.RSize = 10, s.RHPitch = 400, s.RVPitch = 400;
         // The opening reaches from -1,000 to 9,000 both ways and covers the whole wall, so every
         // main bar is cut away entirely and no piece of zero or negative length may remain.
         AddOpening(w, -1000, -1000, 10000, 10000, 1);
       },
       [](const CWallBarTables& t) {
         for (int g = 0; g < 4; ++g) EXPECT_EQ(t.MainCount[g], 0);
         EXPECT_EQ(t.WidthStopCount, 0);
       }},
      {"extreme values",
       [](CWallInput& w, CWallSectionInput& s, CWallCalcEngine& e) {
         // Sums and products of these values leave the range of int, and INT_MIN cannot be negated
         // in it. Signed overflow is undefined, so the engine needs wider or limited arithmetic
         // here.
         w.SpanLength = INT_MAX;
         w.Height = INT_MAX;
         w.UpperLevel = INT_MAX;
         w.UpperThickness = INT_MIN;
         w.LowerThickness = INT_MIN;
         w.UpperEstTypeIndex = 0;
         w.LowerEstTypeIndex = 3;
         w.LeftEstTypeIndex = 0;
         w.RightEstTypeIndex = 3;
         w.Detail[0] = {INT_MAX, INT_MAX, INT_MIN, 0, INT_MAX};
         w.Detail[1] = {INT_MAX, INT_MIN, INT_MAX, 0, INT_MAX};
         AddOpening(w, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 1);
         AddOpening(w, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0);
         s = Section(INT_MAX, INT_MAX);
         s.TopVertical[1] = {INT_MAX, INT_MAX, 3, INT_MIN};
         s.TopHorizon[1] = {INT_MAX, INT_MAX, 3, INT_MAX};
         s.RHPitch = s.RVPitch = INT_MAX;
         s.RestFPitchH = s.RestFPitchV = INT_MAX;
         s.RestFSizeH1 = s.RestFSizeV1 = 13;
         for (int i = 0; i < 6; ++i) s.Force[i] = {3, INT_MAX};
         for (int p = 0; p < 26; ++p) e.Method[p] = INT_MAX;
         // Has to follow the loop above, which has just set every method value, this index
         // included, to INT_MAX.
         e.Method[kWallVertEstIndex] = 0;
         for (int& v : e.All) v = INT_MAX;
         e.AddHook = 1;
         e.HookLength = INT_MAX;
         e.VerticalPosition = INT_MIN;
         e.HorizontalPosition = INT_MIN;
       },
       [](const CWallBarTables&) {}},
  };
  // One set of tables serves all cases, so the cases that expect 0 bars also prove that Run clears
  // what a fuller case left behind.
  auto t = Tables();
  for (const Case& c : cases) {
    // Failures inside ExpectWithinCapacities report that function's own lines; the trace adds
    // which case was running.
    SCOPED_TRACE(c.name);
    CWallInput wall = Wall();
    CWallSectionInput section = Section();
    CWallCalcEngine engine;
    Configure(engine);
    // Applied after Configure, which would otherwise overwrite the bad engine settings.
    c.change(wall, section, engine);
    engine.Run(wall, section, t.get());
    ExpectWithinCapacities(*t);
    c.check(*t);
  }
  // A null work area does nothing.
  CWallCalcEngine engine;
  // Run and the steps that can be called separately each get the null pointer, since a check in
  // Run alone would not cover the others. There is nothing to compare: a crash is the failure.
  engine.Run(Wall(), Section(), nullptr);
  engine.LayoutBars(Wall(), Section(), nullptr);
  engine.ApplyAnchorage(Wall(), Section(), nullptr);
  CWallCalcEngine::ClearTables(nullptr);
}

}  // namespace
