// Whole slab layouts, reviewed once by hand and kept in tests/expected. RB_UPDATE_EXPECTED=1
// writes the files anew (to be reviewed again before they are kept); RB_LAYOUT_SVG=<folder> also
// writes a drawing of each layout there for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/platform/testing/expectedfile.h"
#include "members/slab/slablayoutdump.h"
#include "members/slab/tests/slabtestdata.h"

namespace {
using namespace slabtest;

struct Scenario {
  const char* name;
  CSlabOutline outline;
  CSlabBarSpec spec;
  CSlabMethodValues method;
  int margin;
};

// End bars every 200, centre bars every 400, one diameter; no strips.
CSlabBarSpec EndAndCentre() { return Spec(Entry(13, 13, 200), Entry(13, 13, 400), {}, 1); }

CSlabBarSpec ColumnStrips() {
  CSlabBarSpec s = Spec(Entry(13, 0, 200), Entry(10, 0, 400), Entry(13, 0, 300), 0);
  s.Bars[0][3] = Entry(16, 13, 2);
  s.Bars[2][3] = Entry(16, 13, 2);
  return s;
}

CSlabBarSpec Foundation() {
  CSlabBarSpec s = Spec(Entry(16, 0, 200), Entry(16, 0, 200), Entry(13, 0, 250), 0);
  s.Type = 1;
  return s;
}

CSlabMethodValues FoundationMethod() {
  CSlabMethodValues m;
  // The plain set would give quarters; the foundation set fixes the strips in mm.
  m.Base.ShortAssIndex = 3, m.Base.ShortAssLength = 600;
  m.Base.LongAssIndex = 3, m.Base.LongAssLength = 400;
  return m;
}

CSlabBarSpec WithChairs() {
  CSlabBarSpec s = Spec(Entry(13, 13, 200), Entry(13, 13, 200), {}, 1);
  s.ExtraA = {13, 900, 900};
  return s;
}

CSlabBarSpec WithWidthStops() {
  CSlabBarSpec s = Spec(Entry(13, 13, 250), Entry(13, 13, 250), {}, 1);
  s.ExtraB = {10, 1000, 800};
  return s;
}

std::vector<Scenario> Scenarios() {
  return {
      {"rect_base_a", Rect(0, 0, 3000, 2000, 0), EndAndCentre(), {}, 50},
      {"rect_base_b", Rect(0, 0, 3000, 2000, 1), EndAndCentre(), {}, 50},
      {"l_shape", Outline({{0, 0}, {3000, 0}, {3000, 1200}, {1600, 1200}, {1600, 2400}, {0, 2400}}),
       Spec(Entry(13, 13, 300), Entry(13, 13, 300), {}, 1), {}, 50},
      {"column_strips", Rect(0, 0, 4000, 2400, 0), ColumnStrips(), {}, 50},
      {"foundation", Rect(0, 0, 3000, 2000, 0), Foundation(), FoundationMethod(), 50},
      {"chairs", Rect(0, 0, 3000, 2000, 0), WithChairs(), {}, 50},
      {"width_stops", Rect(0, 0, 3000, 2000, 0), WithWidthStops(), {}, 50},
  };
}

TEST(SlabLayoutDump, MatchesReviewedLayouts) {
  auto table = NewTable();
  for (const auto& sc : Scenarios()) {
    ClearSlabBarTable(table.get());
    CSlabBarLayout layout(sc.method);
    layout.LayOutBars(sc.outline, sc.spec, table.get(), sc.margin);
    rbtest::CompareWithExpected("members/slab/tests/expected", sc.name,
                                DumpSlabBarTable(*table));
    if (const char* dir = std::getenv("RB_LAYOUT_SVG"))
      std::ofstream(std::filesystem::path(dir) / (std::string(sc.name) + ".svg"))
          << SlabBarTableSvg(*table);
  }
}

}  // namespace
