// The wall's bars as bar sets and fabrication-detail lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "members/wall/tests/walltestdata.h"
#include "members/wall/walllines.h"

namespace {
using namespace walltest;

void AddBar(CWallBarTables& t, int g, std::vector<int> seg, int kind, int size, int position = 0,
            bool top = false) {
  CWallBarEntry& e = top ? t.Top[g][t.TopCount[g]++] : t.Main[g][t.MainCount[g]++];
  for (int i = 0; i < 4; ++i) e.Seg[i] = seg[i];
  e.Kind = kind;
  e.Size = size;
  e.Position = position;
}

struct Lines {
  CMasterStore masters = Masters();
  CMethodWallBlock method{};
  CCalcMethodWallBlock calc{};
  CWallInput wall = Wall();
  CWallSectionInput section = Section(200);
  CWallBarList bars;
  CProcDataArray lines;
  const CProcDataArray& operator()(const CWallBarTables& t) {
    CollectWallBars(t, section, wall, masters, &bars);
    GenerateWallFabLines(wall, section, t, bars, masters, method, calc, &lines);
    return lines;
  }
};

std::vector<int> Segments(const CProcDataRecord& l) {
  std::vector<int> out;
  for (int v : l.PartLength)
    if (v) out.push_back(v);
  return out;
}

TEST(WallLines, BarSetsBySpacing) {
  // Twenty bars at 200 of one diameter: one set, one line.
  auto t = Tables();
  for (int k = 0; k < 20; ++k) AddBar(*t, 0, {100 + 200 * k, 0, 100 + 200 * k, 2800}, 0, 13, k);
  Lines run;
  run.wall.Multiple = 2;
  const CProcDataArray& lines = run(*t);
  ASSERT_EQ(run.bars.size(), 1u);
  EXPECT_EQ(run.bars[0].Count, 20);
  EXPECT_EQ(run.bars[0].Spacing, 200);
  EXPECT_EQ(run.bars[0].Last[0], 3900);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].PartName, "縦筋");
  EXPECT_EQ(lines[0].TypeCode, 1002);
  EXPECT_EQ(lines[0].Piece, 20);
  EXPECT_EQ(lines[0].SumPiece, 40);
  EXPECT_EQ(lines[0].PartCode, kWallPartCode);
  EXPECT_EQ(lines[0].SizeCode, 1002);
  EXPECT_EQ(lines[0].MatrialCode, 1001);
  EXPECT_EQ(Segments(lines[0]), std::vector<int>{2800});

  // D13 and D10 alternating: a set for each diameter, spacing 400.
  auto t2 = Tables();
  for (int k = 0; k < 10; ++k)
    AddBar(*t2, 0, {100 + 200 * k, 0, 100 + 200 * k, 2800}, 0, k % 2 ? 10 : 13, k);
  Lines alternating;
  alternating.section.VerOuter = CWallLayerInput{200, 13, 10};
  alternating(*t2);
  ASSERT_EQ(alternating.bars.size(), 2u);
  for (const CWallBarRecord& r : alternating.bars) {
    EXPECT_EQ(r.Count, 5);
    EXPECT_EQ(r.Spacing, 400);
  }
}

TEST(WallLines, ShapesAndSegments) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> entries;  // group, x1, y1, x2, y2, kind, size
    std::string partName;
    int type;
    std::vector<int> segments;
    int floor;
  };
  const Case cases[] = {
      {"hook at the top only", {{0, 100, 0, 100, 2960, 0, 10}, {0, 100, 2960, 340, 2960, 2, 0}},
       "縦筋", 2006, {2960, 240}, 3},
      {"hook at the bottom only", {{1, 100, -100, 100, 2800, 0, 10}, {1, 100, -100, 400, -100, 2, 0}},
       "縦筋", 2008, {2900, 300}, 3},
      {"both ends bent", {{0, 100, 0, 100, 2800, 0, 10}, {0, 100, 0, 300, 0, 2, 0},
                          {0, 100, 2800, 340, 2800, 2, 0}},
       "縦筋", 3004, {2800, 200, 240}, 3},
      {"a horizontal bar with a tail keeps 1001", {{2, -160, 100, 2960, 100, 0, 10},
                                                  {2, -160, 100, -160, -140, 2, 0}},
       "横筋", 1001, {3120, 240}, 3},
      {"a bottom dowel on the floor below", {{0, 137, -400, 137, 400, 1, 10}}, "さし筋", 1002,
       {800}, 2},
      {"a dowel at the top keeps the floor", {{0, 137, 2400, 137, 3200, 1, 10}}, "さし筋", 1002,
       {800}, 3},
      {"a horizontal dowel", {{3, -400, 125, 400, 125, 1, 13}}, "さし筋（横）", 1001, {800}, 3},
  };
  for (const Case& c : cases) {
    auto t = Tables();
    for (const auto& e : c.entries) AddBar(*t, e[0], {e[1], e[2], e[3], e[4]}, e[5], e[6]);
    Lines run;
    run.wall.Floor = 3;
    const CProcDataArray& lines = run(*t);
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0].PartName, c.partName) << c.name;
    EXPECT_EQ(lines[0].TypeCode, c.type) << c.name;
    EXPECT_EQ(Segments(lines[0]), c.segments) << c.name;
    EXPECT_EQ(lines[0].FloorIndex, c.floor) << c.name;
  }

  // A bottom dowel on floor 0 stays on floor 0; top bars are named as such.
  auto t = Tables();
  AddBar(*t, 0, {137, -400, 137, 400}, 1, 10);
  AddBar(*t, 2, {0, 250, 800, 250}, 0, 10, 0, true);
  Lines run;
  run.wall.Floor = 0;
  const CProcDataArray& lines = run(*t);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].FloorIndex, 0);
  EXPECT_EQ(lines[1].PartName, "横筋[Top]");
}

// Runs at least as long as the joint length are cut into stock lengths; each piece keeps its
// own part of the segments.
TEST(WallLines, JointsCutLongRuns) {
  auto t = Tables();
  AddBar(*t, 2, {0, 100, 10000, 100}, 0, 13);
  Lines run;
  run.calc[0] = 10000;  // "[HorizontalJoint]"
  const CProcDataArray& lines = run(*t);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].TotalLength, 5500);
  EXPECT_EQ(lines[1].TotalLength, 5020);
  EXPECT_EQ(Segments(lines[0]), std::vector<int>{5500});
  EXPECT_EQ(Segments(lines[1]), std::vector<int>{5020});

  // Bent at both ends: the first piece keeps the start tail, the last the end tail.
  auto bent = Tables();
  AddBar(*bent, 3, {-160, 100, 9600, 100}, 0, 13);
  AddBar(*bent, 3, {-160, 100, -160, -100}, 2, 0);
  AddBar(*bent, 3, {9600, 100, 9600, -100}, 2, 0);
  Lines cut;
  cut.calc[0] = 9000;
  const CProcDataArray& pieces = cut(*bent);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(Segments(pieces[0]), (std::vector<int>{5300, 200}));
  EXPECT_EQ(Segments(pieces[1]), (std::vector<int>{4980, 200}));
  for (const CProcDataRecord& l : pieces) EXPECT_EQ(l.TotalLength, Segments(l)[0] + Segments(l)[1]);

  // Below the joint length, or no stock length short enough: the line as it is.
  Lines whole;
  whole.calc[0] = 10001;
  EXPECT_EQ(whole(*t).size(), 1u);
  EXPECT_EQ(whole.lines[0].TotalLength, 10000);
}

TEST(WallLines, OpeningBarsWidthStopsAndCaps) {
  auto t = Tables();
  // Two equal diagonals counted together; their length within 2 mm of the limit becomes it.
  for (int k = 0; k < 2; ++k) {
    CWallOpeningBar& b = t->Opening[t->OpeningCount++];
    b = CWallOpeningBar{{535, 1184, 1383, 337}, 2, 13};
  }
  t->Opening[t->OpeningCount++] = CWallOpeningBar{{960, 380, 960, 2320}, 0, 13};
  t->Opening[t->OpeningCount++] = CWallOpeningBar{{160, 860, 2640, 860}, 5, 13};  // skipped
  t->WidthStopCount = 12;
  const int capSizes[] = {10, 13, 16, 19, 22, 10};
  for (int d : capSizes) t->Caps[t->CapCount++] = CWallCapPoint{{0, 0}, d};
  Lines run;
  run.method[kWallDiaForceLimitLength] = 1200;
  run.method[kWallInnerSpace] = 40;
  run.method[kWallOuterSpace] = 40;
  run.section.Thickness = 180;
  run.section.RSize = 10;
  run.section.RestFLength = 300;
  const CProcDataArray& lines = run(*t);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].PartName, "補強筋（斜）");
  EXPECT_EQ(lines[0].TypeCode, 1003);
  EXPECT_EQ(lines[0].Piece, 2);
  EXPECT_EQ(Segments(lines[0]), std::vector<int>{1200});  // computed 1,199
  EXPECT_EQ(lines[1].PartName, "補強筋（縦）");
  EXPECT_EQ(lines[2].PartName, "巾止め");
  EXPECT_EQ(lines[2].TypeCode, 3083);
  EXPECT_EQ(lines[2].Piece, 12);
  EXPECT_EQ(Segments(lines[2]), (std::vector<int>{100, 100, 100}));
  EXPECT_EQ(lines[2].TotalLength, 300);
  // Caps of five diameters: lines for the first four only.
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(lines[3 + c].PartName, "かぶせ");
    EXPECT_EQ(lines[3 + c].TypeCode, 3021);
    EXPECT_EQ(Segments(lines[3 + c]), (std::vector<int>{100, 300, 300}));
    EXPECT_EQ(lines[3 + c].RcdNo, 3 + c);
  }
  EXPECT_EQ(lines[3].Piece, 2);

  // A basement section takes the basement covers; covers as thick as the wall write nothing.
  run.section.Type = 1;
  run.method[kWallBaseInnerSpace] = 90;
  run.method[kWallBaseOuterSpace] = 90;
  EXPECT_EQ(run(*t).size(), 2u);
}

// End zones: the detail's grade when its index names a loaded grade, the diameter's otherwise.
TEST(WallLines, EndZoneGrades) {
  auto t = Tables();
  for (int z = 0; z < 2; ++z)
    for (int k = 0; k < 3; ++k)
      t->End[z][t->EndCount[z]++] = CWallEndBar{{-260 + 100 * k, -400, -260 + 100 * k, 2960}, 0, 13};
  t->End[0][t->EndCount[0]++] = CWallEndBar{{-260, 2960, -20, 2960}, 2, 13};
  Lines run;
  run.calc[2] = 100000;  // "[VerticalJoint]": no cut
  run.wall.Detail[0].MatrialIndex = 1;   // loaded: 1002
  run.wall.Detail[1].MatrialIndex = 20;  // past the loaded grades: the diameter's
  const CProcDataArray& lines = run(*t);
  ASSERT_EQ(run.bars.size(), 3u);  // the bent bar stands apart from the two straight ones
  EXPECT_EQ(run.bars[0].TailLength[1], 240);
  EXPECT_EQ(run.bars[0].MatrialCode, 1002);
  EXPECT_EQ(run.bars[1].Count, 2);
  EXPECT_EQ(run.bars[2].MatrialCode, 1001);
  EXPECT_EQ(run.bars[2].Count, 3);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].PartName, "曲げ補強筋");
  EXPECT_EQ(Segments(lines[0]), (std::vector<int>{3360, 240}));
}

}  // namespace
