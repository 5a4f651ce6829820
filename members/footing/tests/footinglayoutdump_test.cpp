// Whole layouts, reviewed once by hand and kept in tests/expected. RB_UPDATE_EXPECTED=1 writes
// the files anew (to be reviewed again before they are kept); RB_LAYOUT_SVG=<folder> also
// writes a drawing of each layout there for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/platform/testing/expectedfile.h"
#include "members/footing/footinglayoutdump.h"
#include "members/footing/tests/footingtestdata.h"

namespace {
using namespace footingtest;

void CompareWithExpected(const std::string& name, const std::string& dump) {
  rbtest::CompareWithExpected("members/footing/tests/expected", name, dump);
}

struct Scenario {
  const char* name;
  CFootingBarGroup (*build)();
  int length;
};

CFootingBarGroup Strip() {
  CFootingBarGroup g = Shape(8, {900});
  g.grp0[1] = Row(250);
  g.grp1[0] = Row(0, 3);
  g.SkirtType = 0;
  g.SkirtPitch = 400;
  return g;
}

CFootingBarGroup Pentagon() {
  // Pentagon B: single corners at both ends of several sides, bars by count and by pitch.
  CFootingBarGroup g = Shape(3, {1600, 400, 800, 900, 1000});
  g.grp0[0] = Row(300, 0, 100, -100);
  g.grp1[0] = Row(0, 4);
  g.grp0[2] = Row(250);
  g.grp2[3] = Row(0, 3, 0, 0, 400, 0);
  g.SkirtType = 1;
  g.CenterPitch = 400;
  return g;
}

const Scenario kScenarios[] = {
    {"rect_2400x1200", &Rect2400x1200, 0},
    {"round_1800", &Round1800, 0},
    {"strip_900x3000", &Strip, 3000},
    {"pentagon_b", &Pentagon, 0},
};

TEST(FootingLayoutDump, MatchesReviewedLayouts) {
  auto table = NewTable();
  for (const auto& sc : kScenarios) {
    CBarGeometry::ClearLayout(table.get());
    CBarGeometry geo;
    CFootingLabels labels;
    labels.Length = sc.length;
    geo.LayOutFootingBars(labels, sc.build(), table.get());
    CompareWithExpected(sc.name, DumpFootingLayout(*table));
    if (const char* dir = std::getenv("RB_LAYOUT_SVG"))
      std::ofstream(std::filesystem::path(dir) / (std::string(sc.name) + ".svg"))
          << FootingLayoutSvg(*table);
  }
}

TEST(FootingLayoutDump, SvgHoldsEveryItem) {
  auto table = NewTable();
  CBarGeometry geo;
  geo.LayOutFootingBars(CFootingLabels(), Rect2400x1200(), table.get());
  const std::string svg = FootingLayoutSvg(*table);
  int bars = 0;
  for (int c : table->Counts) bars += c;
  size_t lines = 0, dots = 0;
  for (size_t p = 0; (p = svg.find("<line", p)) != std::string::npos; ++p) ++lines;
  for (size_t p = 0; (p = svg.find("<circle", p)) != std::string::npos; ++p) ++dots;
  EXPECT_EQ(lines, size_t(bars + table->DiagonalCount));
  EXPECT_EQ(dots, size_t(table->GridCount));
  EXPECT_NE(svg.find("<polygon stroke=\"black\" points=\"60,60 2340,60 2340,1140 60,1140\""),
            std::string::npos);
  // An empty table still gives a well-formed drawing.
  CBarGeometry::ClearLayout(table.get());
  EXPECT_NE(FootingLayoutSvg(*table).find("</svg>"), std::string::npos);
}

}  // namespace
