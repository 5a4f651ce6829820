// Bending shapes, end extensions and segment lengths of slab bar pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/rebar/procdatarecord.h"
#include "members/slab/slabbendshape.h"

namespace {

// One cell of the full-bar table: the codes for (a1 > 0, a2 > 0), (a1 > 0, a2 <= 0),
// (a1 <= 0, a2 > 0) and (a1 <= 0, a2 <= 0), in the upper and in the lower layer.
struct CellCase {
  int t1, t2;
  int upper[4];
  int lower[4];
};

constexpr CellCase kCells[] = {
    {0, 0, {3001, 2001, 2002, 1001}, {1001, 1001, 1001, 1001}},
    {0, 1, {3091, 2001, 2004, 1001}, {2004, 1001, 2004, 1001}},
    {0, 2, {3101, 3101, 2024, 2024}, {3101, 3101, 2024, 2024}},
    {0, 3, {2001, 2001, 1001, 1001}, {2001, 2001, 1001, 1001}},
    {0, 4, {2001, 2001, 1001, 1001}, {2001, 2001, 1001, 1001}},
    {0, 5, {2001, 2001, 1001, 1001}, {2001, 2001, 1001, 1001}},
    {1, 0, {3092, 2003, 2002, 1001}, {2003, 2003, 1001, 1001}},
    {1, 1, {3002, 2003, 2004, 1001}, {3002, 2003, 2004, 1001}},
    {1, 2, {3111, 3111, 3111, 3111}, {3111, 3111, 3111, 3111}},
    {1, 3, {2003, 2003, 2003, 2003}, {2003, 2003, 2003, 2003}},
    {1, 4, {2003, 2003, 2003, 2003}, {2003, 2003, 2003, 2003}},
    {1, 5, {2003, 2003, 2003, 2003}, {2003, 2003, 2003, 2003}},
    {2, 0, {3101, 3101, 3101, 3101}, {3101, 3101, 3101, 3101}},
    {2, 1, {3111, 3111, 3111, 3111}, {3111, 3111, 3111, 3111}},
    {2, 2, {3051, 3051, 3051, 3051}, {3051, 3051, 3051, 3051}},
    {2, 3, {2023, 2023, 2023, 2023}, {2023, 2023, 2023, 2023}},
    {2, 4, {2023, 2023, 2023, 2023}, {2023, 2023, 2023, 2023}},
    {2, 5, {2023, 2023, 2023, 2023}, {2023, 2023, 2023, 2023}},
    {3, 0, {2002, 1001, 2002, 1001}, {2002, 1001, 2002, 1001}},
    {3, 1, {2024, 1001, 2024, 1001}, {2024, 1001, 2024, 1001}},
    {3, 2, {2024, 2024, 2024, 2024}, {2024, 2024, 2024, 2024}},
    {3, 3, {1001, 1001, 1001, 1001}, {1001, 1001, 1001, 1001}},
    {3, 4, {1001, 1001, 1001, 1001}, {1001, 1001, 1001, 1001}},
    {3, 5, {1001, 1001, 1001, 1001}, {1001, 1001, 1001, 1001}},
    {4, 0, {2002, 1001, 2002, 1001}, {2002, 1001, 2002, 1001}},
    {4, 1, {2004, 1001, 2004, 1001}, {2004, 1001, 2004, 1001}},
    {4, 2, {2024, 2024, 2024, 2024}, {2024, 2024, 2024, 2024}},
    {4, 3, {1001, 1001, 1001, 1001}, {1001, 1001, 1001, 1001}},
    {4, 4, {1001, 1001, 1001, 1001}, {1001, 1001, 1001, 1001}},
    {4, 5, {1001, 1001, 1001, 1001}, {1001, 1001, 1001, 1001}},
    {5, 0, {2002, 1001, 2002, 1001}, {2002, 1001, 2002, 1001}},
    {5, 1, {2004, 1001, 2004, 1001}, {2004, 1001, 2004, 1001}},
    {5, 2, {2024, 2024, 2024, 2024}, {2024, 2024, 2024, 2024}},
    {5, 3, {1001, 1001, 1001, 1001}, {1001, 1001, 1001, 1001}},
    {5, 4, {1001, 1001, 1001, 1001}, {1001, 1001, 1001, 1001}},
    {5, 5, {1001, 1001, 1001, 1001}, {1001, 1001, 1001, 1001}},
    // Types outside the list stay straight.
    {6, 0, {1001, 1001, 1001, 1001}, {1001, 1001, 1001, 1001}},
    {0, 6, {1001, 1001, 1001, 1001}, {1001, 1001, 1001, 1001}},
    {-1, 2, {1001, 1001, 1001, 1001}, {1001, 1001, 1001, 1001}},
};

TEST(SlabBendShape, FullStripAndClosingBarsByBothEnds) {
  const int a1s[4] = {300, 300, 0, -5};
  const int a2s[4] = {250, 0, 250, 0};
  for (const auto& c : kCells)
    for (int kind : {CSlabBarTable::kFull, CSlabBarTable::kStrip})
      for (int g = 0; g < 4; ++g)
        for (int v = 0; v < 4; ++v) {
          const int expected = g % 2 == 0 ? c.upper[v] : c.lower[v];
          EXPECT_EQ(SlabBendShapeCode(kind, g, c.t1, c.t2, 0, a1s[v], a2s[v], 0), expected)
              << "t1 " << c.t1 << " t2 " << c.t2 << " g " << g << " case " << v;
        }
}

TEST(SlabBendShape, EndCentreAndOtherKinds) {
  struct Case {
    int kind, t3, a3, expected;
  };
  const Case cases[] = {
      {CSlabBarTable::kEnd, 0, 200, 2002}, {CSlabBarTable::kEnd, 0, 0, 1001},
      {CSlabBarTable::kEnd, 1, 200, 2003}, {CSlabBarTable::kEnd, 1, 0, 1001},
      {CSlabBarTable::kEnd, 2, 0, 2023},   {CSlabBarTable::kEnd, 2, 200, 2023},
      {CSlabBarTable::kEnd, 3, 200, 1001}, {CSlabBarTable::kEnd, 4, 200, 1001},
      {CSlabBarTable::kEnd, 5, 200, 1001}, {CSlabBarTable::kEnd, 9, 200, 1001},
      {CSlabBarTable::kCentre, 2, 200, 1001},
  };
  for (const auto& c : cases) {
    // The ends' types of the whole bar do not matter for end and centre bars.
    CProcDataRecord line;
    line.TypeCode = 1001;
    ChooseBendShape(c.kind, 0, 2, 2, c.t3, 100, 100, c.a3, &line);
    EXPECT_EQ(line.TypeCode, c.expected) << c.kind << " " << c.t3 << " " << c.a3;
  }
  // Shoulder bars and outline edges have no rule: the line keeps what the caller set.
  for (int kind : {CSlabBarTable::kShoulder, CSlabBarTable::kOutline, -1}) {
    CProcDataRecord line;
    line.TypeCode = 1001;
    ChooseBendShape(kind, 0, 0, 0, 0, 100, 100, 0, &line);
    EXPECT_EQ(line.TypeCode, 1001);
  }
  ChooseBendShape(0, 0, 0, 0, 0, 1, 1, 0, nullptr);
}

// A full bar of the given layer between two supports of the given types; D13, the upper
// anchorage 40 d, the lower 25 d, the limit 200 mm.
CSlabPieceEnds FullBar(int g, int t1, int t2, int a1, int a2) {
  CSlabPieceEnds p;
  p.Kind = CSlabBarTable::kFull;
  p.Group = g;
  p.T1 = t1, p.T2 = t2;
  p.A1 = a1, p.A2 = a2;
  p.D = 13;
  p.UpperAnchor = 40 * 13;
  p.LayerAnchor = g % 2 == 0 ? 40 * 13 : 25 * 13;
  p.Anchor1 = p.Anchor2 = p.LayerAnchor;
  p.Limit = 200;
  return p;
}

struct Lengths {
  int code;
  int e1, e2;
  std::vector<int> abc;
};

Lengths OneBar(const CSlabPieceEnds& p, int s) {
  const int code = SlabBendShapeCode(p.Kind, p.Group, p.T1, p.T2, p.T3, p.A1, p.A2, p.A3);
  const CSlabExtensions e = SlabPieceExtensions(code, p, CSlabMethodSet());
  std::int32_t out[3];
  SlabBarSegments(code, p.Kind, s, e, p.Limit, out);
  return {code, e.E1, e.E2, {out[0], out[1], out[2]}};
}

TEST(SlabBendShape, ExtensionsAndSegmentsOfOneBar) {
  struct Case {
    const char* name;
    CSlabPieceEnds piece;
    Lengths expected;
  };
  const Case cases[] = {
      // Between two beams anchored upwards: at least the support part plus the limit at each
      // end (400 + 200 beats 520; 300 + 200 does not).
      {"upper between beams", FullBar(0, 0, 0, 400, 300), {3001, 600, 520, {5700, 200, 220}}},
      // The same bar in the lower layer stays straight with the lower anchorage at both ends.
      {"lower between beams", FullBar(1, 0, 0, 400, 300), {1001, 325, 325, {5650, 0, 0}}},
      // 定着無し and さし筋加工 add nothing at their end.
      {"no anchorage at the start", FullBar(0, 3, 0, 400, 300), {2002, 0, 520, {5300, 220, 0}}},
      {"dowels at both ends", FullBar(0, 4, 4, 400, 300), {1001, 0, 0, {5000, 0, 0}}},
      {"no anchorage either end", FullBar(0, 3, 3, 0, 0), {1001, 0, 0, {5000, 0, 0}}},
      // A hook adds 8 d: A + B + C = s + 8 x 13.
      {"hook at the start", FullBar(0, 2, 3, 0, 300), {2023, 104, 0, {5000, 0, 104}}},
      {"hooks at both ends", FullBar(0, 2, 2, 0, 0), {3051, 104, 104, {5000, 104, 104}}},
      // A hook whose support part exceeds 8 d: C of 3101 at most 0 becomes the limit.
      {"3101 with a wide hooked support", FullBar(0, 2, 0, 150, 300),
       {3101, 104, 520, {5450, 220, 200}}},
      {"3111 with a wide hooked support", FullBar(0, 2, 1, 150, 300),
       {3111, 104, 520, {5450, 220, 200}}},
  };
  for (const auto& c : cases) {
    const Lengths got = OneBar(c.piece, 5000);
    EXPECT_EQ(got.code, c.expected.code) << c.name;
    EXPECT_EQ(got.e1, c.expected.e1) << c.name;
    EXPECT_EQ(got.e2, c.expected.e2) << c.name;
    EXPECT_EQ(got.abc, c.expected.abc) << c.name;
  }
}

TEST(SlabBendShape, EndAndCentreBarExtensions) {
  CSlabMethodValues method;
  method.Plain.SideTopD = 20, method.Plain.SideTopM = 10;
  method.Plain.CenterTopD = 30, method.Plain.CenterTopM = 5;
  method.Base.SideTopD = 25, method.Base.SideTopM = 0;
  method.Base.CenterTopD = 35, method.Base.CenterTopM = 0;
  CSlabPieceEnds end;
  end.Kind = CSlabBarTable::kEnd;
  end.D = 10;
  end.LayerAnchor = 400;
  end.Limit = 150;
  end.A3 = 300;
  // The outline end: max(L, a3 + lim); the cut end D x d + M of the section type's set.
  CSlabExtensions e = SlabPieceExtensions(2002, end, method.ForType(0));
  EXPECT_EQ(e.E1, 450);
  EXPECT_EQ(e.E2, 210);
  EXPECT_EQ(SlabPieceExtensions(2002, end, method.ForType(1)).E2, 250);
  end.T3 = kSlabAnchorHook;
  EXPECT_EQ(SlabPieceExtensions(2023, end, method.ForType(0)).E1, 80);
  for (int t3 : {kSlabAnchorNone, kSlabAnchorDowel}) {
    end.T3 = t3;
    e = SlabPieceExtensions(1001, end, method.ForType(0));
    EXPECT_EQ(e.E1, 0);
    EXPECT_EQ(e.A3, 0);
  }
  // An end bar bent into its support: A = E2 + a3 + s, B = E1 - a3.
  end.T3 = kSlabAnchorUpper;
  e = SlabPieceExtensions(2002, end, method.ForType(0));
  std::int32_t out[3];
  SlabBarSegments(2002, CSlabBarTable::kEnd, 2000, e, end.Limit, out);
  EXPECT_EQ((std::vector<int>{out[0], out[1], out[2]}), (std::vector<int>{2510, 150, 0}));

  CSlabPieceEnds centre;
  centre.Kind = CSlabBarTable::kCentre;
  centre.D = 10;
  e = SlabPieceExtensions(1001, centre, method.ForType(0));
  EXPECT_EQ(e.E1, 305);
  EXPECT_EQ(e.E2, 305);
  EXPECT_EQ(SlabPieceExtensions(1001, centre, method.ForType(1)).E1, 350);
}

TEST(SlabBendShape, NegativeLengthsBecomeZero) {
  CSlabExtensions e;
  e.E1 = 100, e.A1 = 300;
  std::int32_t out[3];
  SlabBarSegments(2001, CSlabBarTable::kFull, 1000, e, 200, out);
  EXPECT_EQ((std::vector<int>{out[0], out[1], out[2]}), (std::vector<int>{1300, 0, 0}));
  e = CSlabExtensions();
  SlabBarSegments(1001, CSlabBarTable::kFull, -500, e, 200, out);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(SlabSplitPieceSegments(2002, 1, 2, 1000, e, out), 2002);
  e.E2 = 50, e.A2 = 200;
  SlabSplitPieceSegments(2002, 1, 2, 1000, e, out);
  EXPECT_EQ((std::vector<int>{out[0], out[1], out[2]}), (std::vector<int>{1200, 0, 0}));
}

TEST(SlabBendShape, SplitPieces) {
  CSlabExtensions e;
  e.E1 = 600, e.E2 = 520, e.A1 = 400, e.A2 = 300;
  struct Piece {
    int code;
    std::vector<int> abc;
  };
  struct Case {
    int barCode;
    int count;
    std::vector<Piece> expected;
  };
  const Case cases[] = {
      // A split 3001: 2001, straight middle pieces, 2002.
      {3001, 4, {{2001, {3400, 200, 0}}, {1001, {3000, 0, 0}}, {1001, {3000, 0, 0}},
                 {2002, {3300, 220, 0}}}},
      {1001, 2, {{1001, {3600, 0, 0}}, {1001, {3520, 0, 0}}}},
      {2004, 2, {{1001, {3600, 0, 0}}, {2004, {3300, 220, 0}}}},
      {3111, 3, {{2003, {3400, 200, 0}}, {1001, {3000, 0, 0}}, {2024, {3300, 220, 0}}}},
      {3051, 2, {{2023, {3400, 200, 0}}, {2024, {3300, 220, 0}}}},
      // A bar split into one piece takes only the first-piece rule.
      {3001, 1, {{2001, {3400, 200, 0}}}},
      {2002, 1, {{1001, {3600, 0, 0}}}},
      // A code without a rule keeps its code with the bent-piece lengths.
      {3054, 2, {{3054, {3400, 200, 0}}, {3054, {3300, 220, 0}}}},
  };
  for (const auto& c : cases)
    for (int i = 0; i < c.count; ++i) {
      std::int32_t out[3];
      const int code = SlabSplitPieceSegments(c.barCode, i, c.count, 3000, e, out);
      EXPECT_EQ(code, c.expected[i].code) << c.barCode << " piece " << i;
      EXPECT_EQ((std::vector<int>{out[0], out[1], out[2]}), c.expected[i].abc)
          << c.barCode << " piece " << i;
    }
}

}  // namespace
