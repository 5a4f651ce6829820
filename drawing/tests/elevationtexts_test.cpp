// The arrangement of a drawing's texts: a leg's or a lap's length that stands nearer another
// text than a quarter of the font's size moves to the nearest place by its bar where it keeps
// that gap to every text and no bar stroke (with its pen) runs through it; a label slides along
// its piece clear of a stroke or another label, standing on its lane's lines; a text the
// arrangement may not move stays, even where it overlaps another. The boxes are measured here by the printed font (half the size
// a byte wide, 0.880 of it above the baseline and 0.196 below, blanks left out). On a large page
// with texts far outside the others and at negative places, every text that moved keeps the gap
// to every other text, each pair compared, so no neighbour is missed by the cells the
// arrangement looks in. A label with no free place over its bar hangs under it, and a label
// along a sloped bar slides along its slope, or stands off it with a leader where it has no room
// there; a turned length stays where it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/elevationtexts.h"
#include "drawing/sheetfont.h"

namespace {

using rbdraw::CBarLine;
using rbdraw::CWalkText;
using rbdraw::ETextAlign;

constexpr double kSize = 30;  // the 3 mm font in 0.1 mm

struct CBox {
  double left, right, foot, top;
};
// A level text's glyph box.
CBox Box(const CWalkText& t) {
  const double half = kSize / 2;
  const double bytes = static_cast<double>(t.text.size());
  const std::size_t first = t.text.find_first_not_of(' ');
  const double before = static_cast<double>(first);
  const double after = static_cast<double>(t.text.size() - 1 - t.text.find_last_not_of(' '));
  double left = t.x, baseline = t.y;
  switch (t.align) {
    case ETextAlign::RightTop:
    case ETextAlign::RightBottom: left -= bytes * half; break;
    case ETextAlign::CentreTop:
    case ETextAlign::CentreBottom: left -= bytes * half / 2; break;
    default: break;
  }
  switch (t.align) {
    case ETextAlign::LeftTop:
    case ETextAlign::RightTop:
    case ETextAlign::CentreTop: baseline -= 0.880 * kSize; break;
    case ETextAlign::LeftBase: break;
    default: baseline += 0.196 * kSize; break;
  }
  return {left + before * half, left + (bytes - after) * half, baseline - 0.196 * kSize,
          baseline + 0.880 * kSize};
}
// How far apart two level boxes stand (negative where they overlap).
double Apart(const CBox& p, const CBox& q) {
  return std::max(std::max(p.left, q.left) - std::min(p.right, q.right),
                  std::max(p.foot, q.foot) - std::min(p.top, q.top));
}

CWalkText Label(int x, int y, const std::string& text) {
  return {x, y, text, ETextAlign::CentreBottom, 0, false, y};
}
CWalkText Lap(int x, int y, int otherY, ETextAlign align = ETextAlign::CentreTop) {
  return {x, y, "(760)", align, 0, true, otherY};
}

// "(2835)D19-2 3120" ends at 370 on its bar at y 100; a lap "(760)" above its ticks (the label's
// side) stands `after` + 0.5 units after the label's end; below its bar the lane under it has no
// room.
struct CCase {
  const char* name;
  int after;  // 0.1 mm
  bool moves;
};

class ArrangeTextsCase : public ::testing::TestWithParam<CCase> {};

TEST_P(ArrangeTextsCase, KeepsAQuarterOfTheFontBetweenALapAndItsLabel) {
  const CCase& c = GetParam();
  const CWalkText label = Label(250, 100, "(2835)D19-2 3120");
  ASSERT_EQ(Box(label).right, 370);
  std::vector<CWalkText> texts = {label,
                                  Lap(370 + c.after + 38, 100, 100, ETextAlign::CentreBottom)};
  const CWalkText before = texts[1];
  // The other side of the bar is taken by the lane below.
  texts.push_back(Label(420, 60, "D19-2 6880"));
  EXPECT_EQ(rbdraw::ArrangeTexts(texts, {{100, 100, 700, 100}}, kSize), 0);
  EXPECT_EQ(texts[0].x, label.x);
  EXPECT_EQ(texts[1].x != before.x || texts[1].y != before.y, c.moves);
  for (std::size_t j : {0u, 2u})
    EXPECT_GE(Apart(Box(texts[1]), Box(texts[j])), 0.25 * kSize) << j;
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, ArrangeTextsCase,
    ::testing::Values(CCase{"HalfATenthOfAMillimetre", 0, true},  // "3120(760)"
                      CCase{"Overlapping", -20, true},
                      CCase{"HalfAMillimetre", 5, true},
                      CCase{"AQuarterOfTheFont", 7, false},
                      CCase{"AMillimetre", 10, false}),
    [](const ::testing::TestParamInfo<CCase>& info) { return std::string(info.param.name); });

TEST(ArrangeTexts, LeavesTheTextsItMayNotMove) {
  // Two labels over each other, and a leg's length turned with its sloped bar over both.
  std::vector<CWalkText> texts = {Label(250, 100, "(2835)D19-2 3120"),
                                  Label(260, 105, "D19-2 6880"),
                                  {300, 100, " (375)", ETextAlign::LeftTop, 150, true, 100}};
  const std::vector<CWalkText> before = texts;
  // All three stay over one another, and are told so.
  EXPECT_EQ(rbdraw::ArrangeTexts(texts, {}, kSize), 3);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].x, before[i].x) << i;
    EXPECT_EQ(texts[i].y, before[i].y) << i;
  }
}

// A leg of another lane runs down through a text's figures: a label slides along its piece as
// little as frees it, as far as it still stands over its piece; a leg's or a lap's length moves
// as when it crowds a text. A label without room to slide, and a stroke that passes under the
// feet of its brackets (0.07 of the size below the baseline), leave it where it stands: the
// first told as still crossed, the second as clear.
TEST(ArrangeTexts, KeepsTextsClearOfTheBarStrokes) {
  struct CStrokeCase {
    const char* name;
    CWalkText text;
    CBarLine leg;
    bool moves;
    int faults;  // the texts told still crossed
  };
  // "(1375)D25-2 1750" on its bar at y 100 centred at 250 spans 130..370 (its piece 200..300).
  CWalkText label = Label(250, 100, "(1375)D25-2 1750");
  label.slideFrom = 200 - 120, label.slideTo = 300 + 120;
  CWalkText fixed = label;
  fixed.slideFrom = fixed.slideTo = 250;
  const CStrokeCase cases[] = {
      {"LabelCrossedInItsFigures", label, {350, 150, 350, 100}, true, 0},
      {"LabelCrossedAtItsFirstFigure", label, {133, 150, 133, 100}, true, 0},
      {"LabelWithoutRoomToSlide", fixed, {350, 150, 350, 100}, false, 1},
      {"LabelPassedUnderItsBrackets", label, {100, 102, 400, 102}, false, 0},
      {"LapCrossed", Lap(400, 100, 130), {400, 150, 400, 60}, true, 0},
  };
  for (const CStrokeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CWalkText> texts = {c.text};
    EXPECT_EQ(rbdraw::ArrangeTexts(texts, {c.leg}, kSize), c.faults);
    const CBox box = Box(texts[0]);
    EXPECT_EQ(texts[0].x != c.text.x || texts[0].y != c.text.y, c.moves);
    if (!c.moves) continue;
    // Clear of the leg, and no farther than the first free step of half a character.
    EXPECT_TRUE(c.leg.x1 <= box.left || c.leg.x1 >= box.right ||
                std::max(c.leg.y1, c.leg.y2) <= box.foot + 0.196 * kSize ||
                std::min(c.leg.y1, c.leg.y2) >= box.top);
    if (!c.text.movable) {
      EXPECT_EQ(texts[0].y, c.text.y);
      EXPECT_GE(texts[0].x, c.text.slideFrom);
      EXPECT_LE(texts[0].x, c.text.slideTo);
      const double past = c.leg.x1 > c.text.x ? box.right - c.leg.x1 : c.leg.x1 - box.left;
      EXPECT_GE(past, -kSize / 2);
    }
  }
}

// A stroke's ink reaches half its pen's width about its line, and the arrangement keeps a
// thirtieth of the size (a unit of the 3 mm font's 30) more: a leg two units after a label's last
// glyph leaves it where it stands as a hairline or with the thin pen and crosses it with the
// 0.5 mm pen.
TEST(ArrangeTexts, AStrokeCrossesWithItsPen) {
  const struct {
    double width;
    bool moves;
  } cases[] = {{0, false}, {2, false}, {5, true}};
  for (const auto& c : cases) {
    CWalkText label = Label(250, 100, "(1375)D25-2 1750");  // glyphs 130..370
    label.slideFrom = 100, label.slideTo = 400;
    std::vector<CWalkText> texts = {label};
    rbdraw::ArrangeTexts(texts, {{372, 150, 372, 100, c.width}}, kSize);
    EXPECT_EQ(texts[0].x != 250, c.moves) << c.width;
    EXPECT_EQ(texts[0].y, 100) << c.width;
  }
}

// A text is moved only inside the room it is given: a leg's length with a stroke through it
// whose nearest free place lies past the room's left edge (a frame's border) takes the nearest
// inside it, and one with no free place inside stays where the walk put it.
TEST(ArrangeTexts, MovesATextOnlyInsideItsRoom) {
  const struct {
    const char* name;
    rbdraw::CTextRoom room;
    int x;  // where the length stands after
  } cases[] = {
      {"Unbounded", {}, 218},
      {"LeftEdgePastItsNearestPlace", {240, -1e300, 1e300, 1e300}, 302},
      {"NoPlaceInside", {240, -1e300, 330, 1e300}, 230},
  };
  for (const auto& c : cases) {
    // " (375)" right of x 230 at y 100: its glyphs 245..320, two legs through them at 310 and 315.
    std::vector<CWalkText> texts = {{230, 100, " (375)", ETextAlign::LeftTop, 0, true, 100}};
    texts[0].otherY = 100;
    const std::vector<CBarLine> lines = {{310, 200, 310, 0, 2}, {315, 200, 315, 0, 2}};
    rbdraw::ArrangeTexts(texts, lines, kSize, {}, c.room);
    EXPECT_EQ(texts[0].x, c.x) << c.name;
  }
}

// Two labels of neighbouring lanes, one over the other 0.07 mm apart, nearer than a quarter of
// the font: the first slides along its piece, on its bar, until it keeps that gap; the other
// stays.
TEST(ArrangeTexts, LabelsNearerThanTheGapSlideApart) {
  CWalkText lower = Label(250, 100, "(4875)D25-4 5250");  // its box up to 132.3
  CWalkText upper = Label(300, 133, "D13-8 4180");
  for (CWalkText* t : {&lower, &upper}) t->slideFrom = t->x - 300, t->slideTo = t->x + 300;
  std::vector<CWalkText> texts = {lower, upper};
  ASSERT_LT(Apart(Box(texts[0]), Box(texts[1])), 1);
  rbdraw::ArrangeTexts(texts, {}, kSize);
  EXPECT_NE(texts[0].x, lower.x);
  EXPECT_EQ(texts[0].y, lower.y);
  EXPECT_EQ(texts[1].x, upper.x);
  EXPECT_GE(Apart(Box(texts[0]), Box(texts[1])), 0.25 * kSize);
}

// A label sliding along its piece stands on the lines of its lane where it comes to stand: a
// leg of another lane crosses its end, and 9 units to the left it stands over its own lane's
// weld dot (a box 2 units about its point, drawn with the 0.5 mm pen), on which it is lifted;
// on its bar there the dot would reach its brackets' feet.
TEST(ArrangeTexts, ASlidingLabelStandsOnTheLinesOfItsLane) {
  std::vector<CBarLine> lane = {{0, 100, 600, 100, 5}};
  for (const CBarLine& side : {CBarLine{316, 98, 320, 98}, CBarLine{320, 98, 320, 102},
                               CBarLine{320, 102, 316, 102}, CBarLine{316, 102, 316, 98}}) {
    lane.push_back(side);
    lane.back().width = 5;
  }
  CWalkText label = Label(400, 100, "D25-2 1750");  // glyphs 325..475
  label.slideFrom = 100, label.slideTo = 500;
  label.lane = 0, label.barY = 100;
  const std::vector<CBarLine> leg = {{470, 150, 470, 100, 5}};
  std::vector<CWalkText> texts = {label};
  rbdraw::ArrangeTexts(texts, leg, kSize, {lane});
  EXPECT_LE(texts[0].x, 400 - 9);
  EXPECT_EQ(texts[0].y, 102);
  // Its lane's lines as mere strokes: it may not stand on the dot and slides on past it, on its
  // bar.
  std::vector<CBarLine> strokes = lane;
  strokes.push_back(leg[0]);
  texts = {label};
  rbdraw::ArrangeTexts(texts, strokes, kSize);
  EXPECT_LE(texts[0].x + 75, 316);
  EXPECT_EQ(texts[0].y, 100);
}

// A label whose piece leaves it no free place over its bar (another lane's bar runs through its
// figures over the whole piece, an end mark stood at its end) hangs under its bar, its glyphs'
// top clear of the bar's pen, still over its piece and clear of the other bar.
TEST(ArrangeTexts, ALabelWithoutRoomOverItsBarHangsUnderIt) {
  const std::vector<std::vector<CBarLine>> lanes = {{{0, 100, 600, 100, 5}}};
  const std::vector<CBarLine> other = {{0, 112, 600, 112, 5}};
  CWalkText label = Label(300, 100, "D29-1 3670");
  label.slideFrom = 200, label.slideTo = 400;
  label.lane = 0, label.barY = 100;
  std::vector<CWalkText> texts = {label};
  rbdraw::ArrangeTexts(texts, other, kSize, lanes);
  EXPECT_EQ(texts[0].align, ETextAlign::CentreTop);
  EXPECT_GE(texts[0].x, label.slideFrom);
  EXPECT_LE(texts[0].x, label.slideTo);
  const CBox box = Box(texts[0]);
  EXPECT_LE(box.top, 100 - 2.5);
  EXPECT_GT(box.top, 100 - 0.25 * kSize);
}

// A label along a sloped bar (a haunch's) that another bar runs through slides along its slope,
// on it, until the other bar passes beside its glyphs; it stays within its sloped piece.
TEST(ArrangeTexts, ASlopedLabelSlidesAlongItsSlope) {
  const std::vector<std::vector<CBarLine>> lanes = {{{0, 100, 600, 400, 5}}};
  const std::vector<CBarLine> other = {{300, 150, 300, 400, 5}};
  const int angle = static_cast<int>(std::lround(std::atan(0.5) * 1800 / std::numbers::pi));
  CWalkText label{300, 250, "D35-6 4632", ETextAlign::CentreBottom, angle, false, 250};
  label.slideFrom = 0, label.slideTo = 600;
  label.lane = 0, label.barX = 300, label.barY = 250;
  std::vector<CWalkText> texts = {label};
  rbdraw::ArrangeTexts(texts, other, kSize, lanes);
  ASSERT_NE(texts[0].x, 300);
  // Its glyph box's corners all on one side of the other bar's ink, and its point on its slope.
  const double t = angle * std::numbers::pi / 1800, c = std::cos(t), s = std::sin(t);
  double left = 1e9, right = -1e9;
  for (const double a : {-75.0, 75.0})
    for (const double n : {0.0, 1.076 * kSize}) {
      left = std::min(left, texts[0].x + a * c - n * s);
      right = std::max(right, texts[0].x + a * c - n * s);
    }
  EXPECT_TRUE(left > 302.5 || right < 297.5) << left << ".." << right;
  EXPECT_NEAR(texts[0].y - 100, (texts[0].x - 0) * 0.5, 2);
  EXPECT_GE(texts[0].x, 0);
  EXPECT_LE(texts[0].x, 600);
}

// A haunch's sloped bar (its lane) crossed all along by the level bars of the other layers,
// nearer each other than a text's height, and the label of the sloped bar.
struct CHaunchLayers {
  std::vector<std::vector<CBarLine>> lanes = {{{0, 100, 600, 400, 5}}};
  std::vector<CBarLine> level;
  CWalkText label{300, 250, "D35-6 4632", ETextAlign::CentreBottom, 0, false, 250};
  CHaunchLayers() {
    for (int y = 40; y <= 460; y += 20)
      level.push_back({-200, static_cast<double>(y), 800, static_cast<double>(y), 5});
    label.angle = static_cast<int>(std::lround(std::atan(0.5) * 1800 / std::numbers::pi));
    label.slideFrom = 0, label.slideTo = 600;
    label.lane = 0, label.barX = 300, label.barY = 250;
  }
};

// A sloped label whose slope is crossed all along by level bars nearer each other than its height
// (the other layers of a haunch) stands off it, level, where no bar runs through it, with a leader
// from a point of its slope to just short of its glyphs; a text over the slope's upper end keeps
// it from its nearest place there, and the leader runs clear of that text.
TEST(ArrangeTexts, ASlopedLabelWithoutRoomAlongItsSlopeStandsOffWithALeader) {
  const CHaunchLayers haunch;
  const auto& [lanes, level, label] = haunch;
  const CWalkText fixed = Label(520, 466, "G1 800x2000");
  std::vector<CWalkText> texts = {label, fixed};
  rbdraw::ArrangeTexts(texts, level, kSize, lanes);
  const CWalkText& t = texts[0];
  ASSERT_TRUE(t.leader);
  EXPECT_EQ(t.angle, 0);
  const CBox box = Box(t);
  // No level bar's ink (2.5 each side, 1 of margin) reaches its glyphs.
  for (const CBarLine& l : level)
    EXPECT_TRUE(l.y1 + 3.5 <= box.foot + 0.07 * kSize || l.y1 - 3.5 >= box.top) << l.y1;
  EXPECT_GE(Apart(box, Box(fixed)), 0.25 * kSize);
  // The leader starts on the slope, within its piece, and ends just short of the glyph box.
  EXPECT_NEAR(t.leaderY1 - 100, (t.leaderX1 - 0) * 0.5, 1.5);
  EXPECT_GT(t.leaderX1, 0);
  EXPECT_LT(t.leaderX1, 600);
  const double outside =
      std::max({box.left - t.leaderX2, t.leaderX2 - box.right, box.foot - t.leaderY2,
                t.leaderY2 - box.top});
  EXPECT_GT(outside, 0);
  EXPECT_LT(outside, 3);
  // It runs clear of the fixed text: sampled along its length.
  const CBox other = Box(fixed);
  for (int k = 0; k <= 100; ++k) {
    const double x = t.leaderX1 + (t.leaderX2 - t.leaderX1) * k / 100.0;
    const double y = t.leaderY1 + (t.leaderY2 - t.leaderY1) * k / 100.0;
    EXPECT_FALSE(x > other.left && x < other.right && y > other.foot && y < other.top) << k;
  }
}

// A text standing off keeps out of the room's kept-out band (a sheet's span band): where its
// nearest stand-off place lies in the band, it takes another place clear of it, still with a
// leader.
TEST(ArrangeTexts, AStandingOffTextKeepsOutOfTheRoomsBand) {
  const CHaunchLayers haunch;
  const auto& [lanes, level, label] = haunch;
  std::vector<CWalkText> free = {label};
  rbdraw::ArrangeTexts(free, level, kSize, lanes);
  ASSERT_TRUE(free[0].leader);
  const CBox first = Box(free[0]);
  rbdraw::CTextRoom room;
  room.keepOutFoot = first.foot - 1, room.keepOutTop = first.top + 1;
  std::vector<CWalkText> kept = {label};
  rbdraw::ArrangeTexts(kept, level, kSize, lanes, room);
  ASSERT_TRUE(kept[0].leader);
  const CBox box = Box(kept[0]);
  EXPECT_TRUE(box.top <= room.keepOutFoot || box.foot >= room.keepOutTop)
      << box.foot << ".." << box.top;
}

// Whether the leader of text `t` runs through the glyph box `other`: sampled along its length.
bool LeaderThrough(const CWalkText& t, const CBox& other) {
  for (int k = 0; k <= 200; ++k) {
    const double x = t.leaderX1 + (t.leaderX2 - t.leaderX1) * k / 200.0;
    const double y = t.leaderY1 + (t.leaderY2 - t.leaderY1) * k / 200.0;
    if (x > other.left && x < other.right && y > other.foot && y < other.top) return true;
  }
  return false;
}

// How far the leader of text `t` stands from a box (0 where it runs through it): the nearest of
// the leader's ends to the box and of the box's corners to the leader.
double LeaderApart(const CWalkText& t, const CBox& b) {
  if (LeaderThrough(t, b)) return 0;
  const double x1 = t.leaderX1, y1 = t.leaderY1, x2 = t.leaderX2, y2 = t.leaderY2;
  auto pointToBox = [&](double x, double y) {
    return std::hypot(std::max({b.left - x, 0.0, x - b.right}),
                      std::max({b.foot - y, 0.0, y - b.top}));
  };
  auto pointToLeader = [&](double x, double y) {
    const double dx = x2 - x1, dy = y2 - y1, d2 = dx * dx + dy * dy;
    const double u = d2 > 0 ? std::clamp(((x - x1) * dx + (y - y1) * dy) / d2, 0.0, 1.0) : 0;
    return std::hypot(x - x1 - u * dx, y - y1 - u * dy);
  };
  return std::min({pointToBox(x1, y1), pointToBox(x2, y2), pointToLeader(b.left, b.foot),
                   pointToLeader(b.left, b.top), pointToLeader(b.right, b.foot),
                   pointToLeader(b.right, b.top)});
}

// A leader is kept clear of the other texts as it is drawn, its ends in whole units: a haunch's
// sloped label standing off among the level bars of the other layers, twenty lengths fixed about
// it at the places of a thousand seeds: its drawn leader's ink (half the thin pen) stands at
// least the stroke gap from every other text's ink (its glyphs' cells from the brackets' feet to
// their tops), where a leader checked with its ends unrounded came a fifth of a unit into it.
TEST(ArrangeTexts, ALeaderAsDrawnKeepsTheStrokeGapFromEveryOtherText) {
  const CHaunchLayers haunch;
  const auto& [lanes, level, label] = haunch;
  const double reach = rbdraw::kLeaderPen * kSize / 2 + rbdraw::kStrokeGap * kSize;
  int leaders = 0;
  for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
    SCOPED_TRACE(seed);
    std::uint32_t state = seed;
    auto next = [&state](int range) {
      state = state * 1664525u + 1013904223u;
      return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
    };
    std::vector<CWalkText> texts = {label};
    for (int k = 0; k < 20; ++k) texts.push_back(Label(next(900) - 150, next(560) + 20, "(240)"));
    rbdraw::ArrangeTexts(texts, level, kSize, lanes);
    for (const CWalkText& t : texts) {
      if (!t.leader) continue;
      ++leaders;
      for (const CWalkText& other : texts) {
        if (&other == &t) continue;
        CBox ink = Box(other);
        ink.foot += (0.196 - rbdraw::kSheetFontInkFoot) * kSize;
        ink.top -= (0.880 - rbdraw::kSheetFontInkTop) * kSize;
        EXPECT_GE(LeaderApart(t, ink), reach - 1e-9)
            << other.text << " at " << other.x << "," << other.y << ", the leader of " << t.text
            << " " << t.leaderX1 << "," << t.leaderY1 << " " << t.leaderX2 << "," << t.leaderY2;
      }
    }
  }
  EXPECT_GT(leaders, 900);
}

// A leg's length with a leg through it beside a label that covers the point the walk put it at,
// among level bars 20 apart with a hole in them just wider than the label (a short span's lanes
// at 1:40, labels wider than the span over one another): it has no free place by its leg, and
// every leader from that point would run through the label. The label slides off the leader's
// way and the length stands off with a leader from its point; no bar runs through either, they
// keep the gap, and the leader runs through neither text.
TEST(ArrangeTexts, ALengthWhosePointALabelCoversHasTheLabelClearItsLeadersWay) {
  std::vector<CBarLine> bars = {{350, 60, 350, 140, 5}};
  for (int y = 0; y <= 200; y += 20) {
    const bool hole = y > 70 && y < 150;
    bars.push_back({-1000, static_cast<double>(y), hole ? 40.0 : 2000, static_cast<double>(y), 5});
    if (hole) bars.push_back({400, static_cast<double>(y), 2000, static_cast<double>(y), 5});
  }
  CWalkText label = Label(185, 95, "(2519)D29-2 2954");  // glyphs 65..305 over 95..127
  label.slideFrom = 100, label.slideTo = 300;
  CWalkText length{300, 100, " (285)", ETextAlign::LeftBottom, 0, true, 40};  // 315..390
  std::vector<CWalkText> texts = {length, label};
  rbdraw::ArrangeTexts(texts, bars, kSize);
  ASSERT_TRUE(texts[0].leader);
  EXPECT_EQ(texts[0].leaderX1, 300);
  EXPECT_EQ(texts[0].leaderY1, 100);
  EXPECT_FALSE(texts[1].leader);
  EXPECT_EQ(texts[1].y, 95);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    const CBox box = Box(texts[i]);
    // Its ink from the brackets' feet (0.07 below the baseline) to their tops (0.83 over it); a
    // bar's ink 2.5 and the margin 1 about its line.
    const double inkFoot = box.foot + (0.196 - 0.07) * kSize, inkTop = box.top - 0.05 * kSize;
    for (const CBarLine& l : bars) {
      const bool level = l.y1 == l.y2;
      if (level && l.x1 < box.right && l.x2 > box.left) {
        EXPECT_TRUE(l.y1 + 3.5 <= inkFoot || l.y1 - 3.5 >= inkTop) << l.y1;
      } else if (!level && l.y1 < box.top && l.y2 > box.foot) {
        EXPECT_TRUE(l.x1 + 3.5 <= box.left || l.x1 - 3.5 >= box.right) << l.x1;
      }
    }
    EXPECT_GE(Apart(box, Box(texts[1 - i])), 0.25 * kSize);
  }
  EXPECT_FALSE(LeaderThrough(texts[0], Box(texts[1])));
}

// A label with an end mark through it, in a row packed to its end (a girder's first piece at
// 1:300): `pairs` labels, each with a lap's length after it, 7.5 and 8.5 units apart (the gap
// and a unit to spare a pair), and a label fixed at the row's end with 20 + `slack` units to
// spare before it. None of them can stand elsewhere (the row under the bar is struck through,
// the packed row holds no other place within their reach), so the first label clears the mark
// (7 units on) only where every text after it moves on, in its order, as far as keeps the gap:
// two pairs by pushing its neighbours one after another, more by shifting the row along. Where
// the row's spare units are fewer than 7, every text after it stays where it stood.
struct CPackedRow {
  int pairs, slack;
  bool fits;
};
class PackedRow : public ::testing::TestWithParam<CPackedRow> {};
TEST_P(PackedRow, TextsAfterACrossedLabelMoveOnInTheirOrder) {
  const auto [pairs, slack, fits] = GetParam();
  const std::vector<CBarLine> lines = {{30, 90, 30, 140, 2}, {-1000, 20, 9000, 20, 5}};
  std::vector<CWalkText> texts;
  for (int p = 0; p < pairs; ++p) {
    const int x = 100 + 241 * p;  // the first's glyphs 25..175, the mark at 30
    CWalkText label = Label(x, 100, p == 0 ? "D10-1 2800" : "D10-1 4700");
    label.slideFrom = x - 100, label.slideTo = x + 259;
    texts.push_back(label);
    texts.push_back(Lap(x + 121, 100, 40, ETextAlign::CentreBottom));
  }
  texts.push_back(Label(100 + 241 * pairs + 20 + slack, 100, "D10-1 9999"));
  const std::vector<CWalkText> walked = texts;
  rbdraw::ArrangeTexts(texts, lines, kSize);
  EXPECT_EQ(texts.back().x, walked.back().x);
  if (!fits) {
    for (std::size_t k = 1; k < texts.size(); ++k) EXPECT_EQ(texts[k].x, walked[k].x) << k;
    return;
  }
  EXPECT_GE(Box(texts[0]).left, 32);
  for (std::size_t k = 0; k + 1 < texts.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(texts[k].y, 100);
    EXPECT_FALSE(texts[k].leader);
    EXPECT_GE(Box(texts[k + 1]).left - Box(texts[k]).right, 0.25 * kSize);
  }
}
INSTANTIATE_TEST_SUITE_P(ArrangeTexts, PackedRow,
                         ::testing::Values(CPackedRow{2, 0, true}, CPackedRow{5, 0, true},
                                           CPackedRow{9, 0, true}, CPackedRow{5, -20, false}));

// A label crossed by a leg finds its free place however crowded its row: strokes and texts
// stacked at one place to its left (a few, and thousands, far past any row a page draws) leave
// the same free place to its right, where it slides; with its right side stacked too it slides
// left past the stack's far side only if that lies within its piece, else it stays.
TEST(ArrangeTexts, FindsTheFreePlaceAtAnyCrowding) {
  CWalkText label = Label(0, 100, "(1375)D25-2 1750");  // glyphs -120..120
  label.slideFrom = -400, label.slideTo = 400;
  const CBarLine leg{-100, 150, -100, 60, 5};
  int freeX = 0;
  for (const int stacked : {0, 10, 300, 3000}) {
    SCOPED_TRACE(stacked);
    std::vector<CBarLine> lines = {leg};
    std::vector<CWalkText> texts = {label};
    for (int k = 0; k < stacked; ++k) {
      lines.push_back({-200, 150, -200, 60, 5});
      texts.push_back({-260, 100 + k % 3, "D13-8 2660", ETextAlign::CentreBottom, 0, false, 0});
    }
    rbdraw::ArrangeTexts(texts, lines, kSize);
    const CBox box = Box(texts[0]);
    EXPECT_EQ(texts[0].y, 100);
    EXPECT_GT(box.left, -100 + 2.5 + kSize / 30);  // clear of the leg's ink and the margin
    if (stacked == 0) freeX = texts[0].x;
    EXPECT_EQ(texts[0].x, freeX);
    EXPECT_LT(texts[0].x, 40);  // its nearest free place, not one farther on
  }
}

TEST(ArrangeTexts, EveryMovedTextKeepsTheGapToEveryTextOfALargePage) {
  // Fourteen lanes 5 mm apart, two of them below 0, of labels with their laps on them, over
  // 12.3 m of sheet from 30 cm left of 0: texts at the page's edges move out of the others'
  // extent.
  std::vector<CWalkText> texts;
  std::vector<CBarLine> lines;
  std::uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
  };
  for (int k = 0; k < 2000; ++k) {
    const int y = (next(14) - 2) * 50, x = next(123000) - 3000;
    texts.push_back(Label(x, y, "(2835)D19-2 3120"));
    texts.push_back(Lap(x + 100 + next(60), y, y + 30, ETextAlign::CentreBottom));
    lines.push_back({double(x - 150), double(y), double(x + 150), double(y)});
  }
  const std::vector<CWalkText> before = texts;
  rbdraw::ArrangeTexts(texts, lines, kSize);
  int moved = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const bool at = texts[i].x == before[i].x && texts[i].y == before[i].y &&
                    texts[i].align == before[i].align;
    if (!texts[i].movable) {
      EXPECT_TRUE(at) << i;
      continue;
    }
    if (at) continue;
    ++moved;
    const CBox box = Box(texts[i]);
    for (std::size_t j = 0; j < texts.size(); ++j)
      if (j != i) { EXPECT_GE(Apart(box, Box(texts[j])), 0.25 * kSize - 1e-9) << i << " " << j; }
  }
  EXPECT_GT(moved, 100);
}

// A thin vertical line is broken behind the texts' boxes (each widened by the margin): the parts
// left run in the line's own direction, boxes that overlap along it make one gap, a box beside
// the line (beyond the margin) breaks nothing, a box over the whole line leaves no part, and a
// turned text breaks the line over its turned box's extent.
TEST(ClearRuns, BreaksTheLineBehindTheTexts) {
  using Runs = std::vector<std::pair<int, int>>;
  const rbdraw::CTextExtent a{90, 130, 200, 230}, b{95, 105, 220, 260}, beside{106, 140, 400, 430};
  struct Case {
    const char* name;
    int y1, y2;
    std::vector<rbdraw::CTextExtent> boxes;
    Runs runs;
  };
  const Case cases[] = {
      {"no text", 0, 1000, {}, {{0, 1000}}},
      {"one gap", 0, 1000, {a}, {{0, 195}, {235, 1000}}},
      {"downwards", 1000, 0, {a}, {{1000, 235}, {195, 0}}},
      {"overlapping boxes", 0, 1000, {a, b}, {{0, 195}, {265, 1000}}},
      {"a box beside the line", 0, 1000, {beside}, {{0, 1000}}},
      {"covered whole", 210, 220, {a}, {}},
      {"cut at an end", 0, 210, {a}, {{0, 195}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rbdraw::ClearRuns(100, c.y1, c.y2, c.boxes, 5), c.runs) << c.name;
  // "D25 1250" turned 90 degrees about (100, 500): its box runs along the line, left of it.
  CWalkText turned{100, 500, "D25 1250", ETextAlign::CentreBottom, 900};
  const rbdraw::CTextExtent box = rbdraw::TextExtent(turned, 30);
  EXPECT_NEAR(box.right, 100, 1e-6);
  EXPECT_NEAR(box.top - box.foot, 8 * 15, 1e-6);
  const Runs runs = rbdraw::ClearRuns(90, 0, 1000, {box}, 0);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_LE(runs[0].second, box.foot);
  EXPECT_GE(runs[1].first, box.top);
}

}  // namespace
