// The ends of main and top bars: anchorage, laps, dowels, tails and hooks.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "members/wall/tests/walltestdata.h"

namespace {
using namespace walltest;

// One laid part in comparable form: segment ends as x1, y1, x2, y2, then kind and diameter. In the
// expected lists kind 0 is the bar itself, kind 1 a dowel, and kind 2 a tail, hook or foot, which
// carries diameter 0 rather than that of its bar.
struct Piece {
  std::array<std::int32_t, 4> seg;
  int kind;
  int size;
  bool operator==(const Piece&) const = default;
};

// gtest prints a mismatching vector through this operator, so a failure shows coordinates instead
// of raw bytes.
std::ostream& operator<<(std::ostream& os, const Piece& p) {
  return os << "(" << p.seg[0] << ", " << p.seg[1] << ") - (" << p.seg[2] << ", " << p.seg[3]
            << ") kind " << p.kind << " D" << p.size;
}

// Only the first count entries are taken, since the lists have a fixed capacity. Their order is
// kept and compared: a case with a dowel expects the bar first, then the dowel, then any kind 2
// parts.
std::vector<Piece> Pieces(const CWallBarEntry* entries, int count) {
  std::vector<Piece> out;
  for (int k = 0; k < count; ++k) {
    const CWallBarEntry& e = entries[k];
    out.push_back({{e.Seg[0], e.Seg[1], e.Seg[2], e.Seg[3]}, e.Kind, e.Size});
  }
  return out;
}

// Everything one run needs, held together so that a case's change function can alter wall, section
// or engine settings before the run.
struct Bar {
  CWallInput wall;
  CWallSectionInput section;
  CWallCalcEngine engine;
};

// One vertical outer bar at x = 100 (wall 200 long), D10 at pitch 200, A = B = C = D = 400,
// every end stopped.
Bar OneVerticalBar() {
  Bar s;
  // With the first bar at 100 and a pitch of 200, the next would stand at 300, outside a wall 200
  // long, so one bar is left to check.
  s.wall = Wall(200);
  s.section = Section(0);
  s.section.VerOuter = CWallLayerInput{200, 10, 10};
  Configure(s.engine, 100, 100);
  return s;
}

// One horizontal outer bar at y = 1,400 across a wall 3,000 long.
Bar OneHorizontalBar() {
  Bar s;
  s.wall = Wall(3000);
  s.section = Section(0);
  s.section.HorOuter = CWallLayerInput{200, 10, 10};
  s.section.VerOuter.Pitch = 200;  // the dowel offset's pitch; no vertical bar without sizes
  Configure(s.engine, 100, 1400);
  return s;
}

// Group 0 is the outer vertical layer and group 2 the outer horizontal one. New tables are made
// for every call, so a test may change the same Bar and run it again without seeing earlier
// results.
std::vector<Piece> RunBar(Bar& s, int group, bool top = false) {
  auto t = Tables();
  s.engine.Run(s.wall, s.section, t.get());
  return top ? Pieces(t->Top[group], t->TopCount[group])
             : Pieces(t->Main[group], t->MainCount[group]);
}

// The unchanged bar runs from 0 to 2,800, the height of 3,000 less the 200 of the member above.
// For both vertical ends, type 0 is anchorage, 1 a lap, 2 a stop and 3 dowels; 4 is used at the
// lower end only.
TEST(WallAnchorage, VerticalBarEnds) {
  struct Case {
    const char* name;
    std::function<void(Bar&)> change;
    std::vector<Piece> expected;
  };
  const Case cases[] = {
      {"upper 200 thick: +160 and a tail of 240",
       [](Bar& s) {
         // Anchorage may go 200 - 40 = 160 into the member, so the bar ends at 2,960. The
         // remaining 400 - 160 = 240 becomes the tail, which is above the minimum of 150.
         s.wall.UpperEstTypeIndex = 0;
         s.engine.Method[kWallBaseUpAnchorLength] = 150;
       },
       {{{100, 0, 100, 2960}, 0, 10}, {{100, 2960, 340, 2960}, 2, 0}}},
      {"upper 600 thick: +400, no tail",
       [](Bar& s) {
         // Here 600 - 40 = 560 is available, more than A = 400, so the bar goes straight to 2,800
         // + 400 = 3,200 and the minimum tail is not applied.
         s.wall = Wall(200, 3400, 600);
         s.wall.UpperEstTypeIndex = 0;
         s.engine.Method[kWallBaseUpAnchorLength] = 150;
       },
       {{{100, 0, 100, 3200}, 0, 10}}},
      {"the minimum tail decides",
       [](Bar& s) {
         s.wall = Wall(200, 3000, 400);  // t = 360, A - t = 40
         s.wall.UpperEstTypeIndex = 0;
         // The minimum tail is a multiple of the diameter plus a length: 10 x 10 + 50 = 150. It
         // exceeds the remaining 40, so the tail runs from x = 100 to 250.
         s.engine.Method[kWallBaseUpAnchorD] = 10;
         s.engine.Method[kWallBaseUpAnchorLength] = 50;
       },
       {{{100, 0, 100, 2960}, 0, 10}, {{100, 2960, 250, 2960}, 2, 0}}},
      {"lower dowels, bar of 350 within the lap: extended by A",
       [](Bar& s) {
         // The clear height is 550 - 200 = 350, shorter than the lap of 400. A separate dowel
         // would overlap the whole bar, so the bar itself is taken down to -400 and no kind 1 part
         // appears.
         s.wall = Wall(200, 550);
         s.wall.LowerEstTypeIndex = 3;
       },
       {{{100, -400, 100, 350}, 0, 10}}},
      {"lower dowels with the hook added, D13: 520 + 130",
       [](Bar& s) {
         s.section.VerOuter = CWallLayerInput{200, 13, 13};
         s.wall.LowerEstTypeIndex = 3;
         // The hook allowance of 10 x 13 = 130 lengthens only the lapping part above y = 0, to
         // 650; the part below stays 40 x 13 = 520. The dowel stands at 125, an eighth of the
         // pitch beside the bar.
         s.engine.AddHook = 1;
         s.engine.HookLength = 10;
       },
       {{{100, 0, 100, 2800}, 0, 13}, {{125, -520, 125, 650}, 1, 13}}},
      {"lower dowels without the hook flag: 520",
       [](Bar& s) {
         s.section.VerOuter = CWallLayerInput{200, 13, 13};
         s.wall.LowerEstTypeIndex = 3;
         // A hook length alone changes nothing: AddHook has to be set as well.
         s.engine.HookLength = 10;
       },
       {{{100, 0, 100, 2800}, 0, 13}, {{125, -520, 125, 520}, 1, 13}}},
      {"lower anchorage", [](Bar& s) { s.wall.LowerEstTypeIndex = 0; },
       {{{100, -400, 100, 2800}, 0, 10}}},
      {"lower lap through the member", [](Bar& s) { s.wall.LowerEstTypeIndex = 1; },
       {{{100, -600, 100, 2800}, 0, 10}}},
      {"lower stop keeps y = 0", [](Bar& s) { s.wall.LowerEstTypeIndex = 2; },
       {{{100, 0, 100, 2800}, 0, 10}}},
      {"lower hook type keeps y = 0", [](Bar& s) { s.wall.LowerEstTypeIndex = 4; },
       {{{100, 0, 100, 2800}, 0, 10}}},
      {"upper lap with the hook bent at its end",
       [](Bar& s) {
         s.wall.UpperEstTypeIndex = 1;
         // The lap passes the member, 2,800 + 200 + 400 = 3,400, and at this end the hook is a
         // part of its own, 10 x 10 = 100 long, instead of extra bar length.
         s.engine.AddHook = 1;
         s.engine.HookLength = 10;
       },
       {{{100, 0, 100, 3400}, 0, 10}, {{100, 3400, 200, 3400}, 2, 0}}},
      {"upper dowels", [](Bar& s) { s.wall.UpperEstTypeIndex = 3; },
       {{{100, 0, 100, 2800}, 0, 10}, {{125, 2400, 125, 3200}, 1, 10}}},
      {"est index -1: A 35 d, C 35 d, D 40 d",
       [](Bar& s) {
         s.wall = Wall(200, 3400, 600);
         s.wall.UpperEstTypeIndex = 0;
         s.wall.LowerEstTypeIndex = 3;
         for (int p : {kWallVertEstIndex, kWallUpperVertJointIndex, kWallVertJointL1Index,
                       kWallVertJointS1Index})
           s.engine.Method[p] = -1;
       },
       {{{100, 0, 100, 3150}, 0, 10}, {{125, -350, 125, 400}, 1, 10}}},
      {"est index 3 selects est(3) for the lap, not for the anchorage",
       [](Bar& s) {
         s.wall = Wall(200, 3400, 600);
         s.wall.UpperEstTypeIndex = 0;
         s.wall.LowerEstTypeIndex = 3;
         // The dowel's upper part takes this multiplier, 50 x 10 = 500, while the anchorage above
         // remains 35 x 10 = 350 and the dowel's lower part 400.
         s.engine.All[kMethodAllS100] = 50;
         s.engine.Method[kWallVertEstIndex] = 3;
         s.engine.Method[kWallVertJointS1Index] = 3;
       },
       {{{100, 0, 100, 3150}, 0, 10}, {{125, -400, 125, 500}, 1, 10}}},
      {"the concrete flag selects the second multipliers",
       [](Bar& s) {
         s.wall.LowerEstTypeIndex = 0;
         // Two different multipliers show which one is read: -300 is 30 x 10, so the flag chose
         // entry 2; entry 1 would give -400.
         s.engine.All[1] = 40;
         s.engine.All[2] = 30;
         s.engine.ConcreteFlag = 1;
       },
       {{{100, -300, 100, 2800}, 0, 10}}},
      {"basement layer: dowel with a foot, top bent at least the minimum",
       [](Bar& s) {
         s.wall = Wall(200, 3400, 600);
         s.section.Type = 1;
         // On this face the bar uses the full 600 - 40 = 560 even though A = 400 would fit
         // straight, and still gets the minimum tail of 150. The dowel's foot runs 250 sideways,
         // from x = 125 to 375.
         s.engine.Method[kWallBaseStdOuterTypePos] = 1;
         s.engine.Method[kWallBaseUnderAnchorLength] = 250;
         s.engine.Method[kWallBaseUpAnchorLength] = 150;
         s.wall.UpperEstTypeIndex = 0;
         s.wall.LowerEstTypeIndex = 3;
       },
       {{{100, 0, 100, 3360}, 0, 10},
        {{125, -100, 125, 400}, 1, 10},
        {{125, -100, 375, -100}, 2, 0},
        {{100, 3360, 250, 3360}, 2, 0}}},
      {"an inner-face basement flag leaves the outer face",
       [](Bar& s) {
         s.section.Type = 1;
         s.engine.Method[kWallBaseStdInnerTypePos] = 1;
         s.wall.LowerEstTypeIndex = 3;
       },
       {{{100, 0, 100, 2800}, 0, 10}, {{125, -400, 125, 400}, 1, 10}}},
  };
  for (const Case& c : cases) {
    Bar s = OneVerticalBar();
    c.change(s);
    EXPECT_EQ(RunBar(s, 0), c.expected) << c.name;
  }
}

// The type numbers differ from the vertical ends: 0 is anchorage, 1 a stop 40 inside the wall end,
// 2 dowels and 3 a corner. A corner goes 400 - 40 = 360 into the zone and gets no tail for the 40
// left of A. In the last case 100 - 40 = 60 fits, so the tail is 400 - 60 = 340, from y = 1,400
// down to 1,060.
TEST(WallAnchorage, HorizontalBarEnds) {
  struct Case {
    const char* name;
    int left, leftWidth, right, rightWidth;
    std::vector<Piece> expected;
  };
  const Case cases[] = {
      {"anchorage into a zone 30 wide: straight by A", 0, 30, 1, 0,
       {{{-400, 1400, 2960, 1400}, 0, 10}}},
      {"anchorage into a zone 200 wide: 160 and bent down 240", 0, 200, 1, 0,
       {{{-160, 1400, 2960, 1400}, 0, 10}, {{-160, 1400, -160, 1160}, 2, 0}}},
      {"anchorage into a wide zone: straight by A", 3, 400, 0, 600,
       {{{-360, 1400, 3400, 1400}, 0, 10}}},
      {"corner 400 wide at the left", 3, 400, 1, 0, {{{-360, 1400, 2960, 1400}, 0, 10}}},
      {"dowels p/8 above the bar at both ends", 2, 0, 2, 0,
       {{{0, 1400, 3000, 1400}, 0, 10},
        {{-400, 1425, 400, 1425}, 1, 10},
        {{2600, 1425, 3400, 1425}, 1, 10}}},
      {"bent at the right end", 1, 0, 0, 100,
       {{{40, 1400, 3060, 1400}, 0, 10}, {{3060, 1400, 3060, 1060}, 2, 0}}},
  };
  for (const Case& c : cases) {
    Bar s = OneHorizontalBar();
    s.wall.LeftEstTypeIndex = c.left;
    s.wall.RightEstTypeIndex = c.right;
    // Detail 0 belongs to the left end and Detail 1 to the right one; the thickness is the width
    // of the zone the bar is anchored into.
    s.wall.Detail[0].Thickness = c.leftWidth;
    s.wall.Detail[1].Thickness = c.rightWidth;
    EXPECT_EQ(RunBar(s, 2), c.expected) << c.name;
  }
}

// Diameters alternate by position number; a layer with one diameter uses it throughout.
TEST(WallAnchorage, MainBarDiameters) {
  Bar s = OneVerticalBar();
  s.wall = Wall(800);
  s.section.VerOuter = CWallLayerInput{200, 13, 10};
  // A first diameter of 0 means there is no alternation: all four inner bars get 16, and none is
  // dropped for the 0.
  s.section.VerInner = CWallLayerInput{200, 0, 16};
  auto t = Tables();
  s.engine.Run(s.wall, s.section, t.get());
  ASSERT_EQ(t->MainCount[0], 4);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(t->Main[0][k].Size, k % 2 == 0 ? 13 : 10);
  ASSERT_EQ(t->MainCount[1], 4);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(t->Main[1][k].Size, 16);
}

// Top bars take their entry's diameter and fewer end types: no lap below, no hook at a lapped
// top; horizontal top bars are anchored where main bars get dowels.
TEST(WallAnchorage, TopBarEnds) {
  Bar s = OneVerticalBar();
  s.wall = Wall(600);
  s.section = Section(0);
  s.section.TopVertical[0] = CWallTopInput{13, 600, 3, 600};
  s.section.TopHorizon[0] = CWallTopInput{16, 4000, 3, 500};
  s.wall.LowerEstTypeIndex = 1;
  s.wall.UpperEstTypeIndex = 1;
  s.wall.LeftEstTypeIndex = 2;
  s.wall.RightEstTypeIndex = 1;
  s.engine.AddHook = 1;
  s.engine.HookLength = 10;
  // A main bar with lower type 1 would start below 0; this one starts at 0 and ends at its own
  // length of 600.
  EXPECT_EQ(RunBar(s, 0, true), (std::vector<Piece>{{{300, 0, 300, 600}, 0, 13}}));
  // At the left, where a main bar would get a dowel, the top bar is anchored by 40 x 16 = 640. The
  // right one stops at 600 - 40 = 560 and starts its length of 500 before the wall end, at 100.
  EXPECT_EQ(RunBar(s, 2, true), (std::vector<Piece>{{{-640, 2000, 500, 2000}, 0, 16},
                                                {{100, 2000, 560, 2000}, 0, 16}}));

  // The top band reaches the member above: lapped through it without a hook.
  s.section.TopVertical[0] = CWallTopInput{0, 0, 0, 0};
  // The band starts at 2,800 - 600 = 2,200 and ends at 2,800 + 200 + 40 x 13 = 3,520. AddHook is
  // still set here, yet no kind 2 part follows.
  s.section.TopVertical[1] = CWallTopInput{13, 600, 3, 600};
  EXPECT_EQ(RunBar(s, 0, true), (std::vector<Piece>{{{300, 2200, 300, 3520}, 0, 13}}));
}

// The pass treats each bar once: a second run on fresh tables gives the same result.
TEST(WallAnchorage, RunClearsFirst) {
  Bar s = OneVerticalBar();
  s.wall.UpperEstTypeIndex = 0;
  s.wall.LowerEstTypeIndex = 0;
  auto t = Tables();
  s.engine.Run(s.wall, s.section, t.get());
  const auto first = Pieces(t->Main[0], t->MainCount[0]);
  // The same tables go in again, uncleared by the test, so Run has to empty them itself; otherwise
  // the first run's entries would remain in the count or have their ends extended twice.
  s.engine.Run(s.wall, s.section, t.get());
  EXPECT_EQ(Pieces(t->Main[0], t->MainCount[0]), first);
  EXPECT_EQ(first[0].seg, (std::array<std::int32_t, 4>{100, -400, 100, 2960}));
}

}  // namespace
