// The CAD data of a whole sheet page (`WriteSheetDxf`) over the drawing project's five-span girder:
// the file equal to the reviewed tests/expected/g5.dxf, the entities in the order frame, band,
// list, elevation; the join option merging the elevation's touching horizontal pieces without
// losing any stretch of bar (the last held run included); a column sheet with the frame alone.
// RB_UPDATE_EXPECTED=1 rewrites the expected file (review the difference before committing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/testing/expectedfile.h"
#include "drawing/barsheetsapp.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/cadoutput.h"
#include "drawing/tests/dxftest.h"
#include "members/common/testing/memberapptest.h"

namespace {

// Taken before any fixture moves the working folder into its program folder.
const std::filesystem::path kSourceDir = rbtest::SourceDir();

using CEntity = rbdraw::testing::CDxfEntity;

// The layers in the order they first appear.
std::vector<std::string> LayerOrder(const std::vector<CEntity>& entities) {
  std::vector<std::string> layers;
  for (const CEntity& e : entities)
    if (std::find(layers.begin(), layers.end(), e.layer) == layers.end())
      layers.push_back(e.layer);
  return layers;
}

// The elevation's lines: horizontal stretches merged per height, every other line as it stands.
struct CElevationLines {
  int count = 0;
  std::map<int, std::vector<std::pair<int, int>>> horizontal;  // y -> merged x ranges
  std::multiset<std::vector<int>> other;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
};

CElevationLines ElevationLines(const std::vector<CEntity>& entities) {
  CElevationLines out;
  std::map<int, std::vector<std::pair<int, int>>> pieces;
  bool first = true;
  for (const CEntity& e : entities) {
    if (e.type != "LINE" || e.layer != "ADD_LINE") continue;
    ++out.count;
    const int x1 = e.Int(10), y1 = e.Int(20), x2 = e.Int(11), y2 = e.Int(21);
    if (first) out.minX = out.maxX = x1, out.minY = out.maxY = y1, first = false;
    out.minX = std::min({out.minX, x1, x2}), out.maxX = std::max({out.maxX, x1, x2});
    out.minY = std::min({out.minY, y1, y2}), out.maxY = std::max({out.maxY, y1, y2});
    if (y1 == y2 && x1 != x2)
      pieces[y1].push_back({std::min(x1, x2), std::max(x1, x2)});
    else
      out.other.insert({x1, y1, x2, y2});
  }
  for (auto& [y, ranges] : pieces) {
    std::sort(ranges.begin(), ranges.end());
    auto& merged = out.horizontal[y];
    for (const auto& r : ranges) {
      if (!merged.empty() && r.first <= merged.back().second)
        merged.back().second = std::max(merged.back().second, r.second);
      else
        merged.push_back(r);
    }
  }
  return out;
}

class CadOutputTest : public membertest::CMemberAppTest {
 protected:
  void SetUp() override {
    app.m_strSharedBlockName = membertest::CCountingApp<CMemberApp>::NoBlock();
    girdertest::WriteDrawingProject(fx.ProjectFolder());
    ChooseProject();
    app.InitInstance();
    doc = std::make_unique<CBarSheetsDoc>(app);
    ASSERT_TRUE(doc->SelectGirder(girdertest::kDrawingGirderRun));
    ASSERT_TRUE(doc->m_bCalculated);
    doc->m_TitleDate = "2026.12.13";  // the sheet's date is today's otherwise
  }
  std::string Write(const std::string& name, bool join) {
    rbdraw::CDxfWriter w;
    EXPECT_TRUE(rbdraw::WriteSheetDxf(*doc, out.Path(), name, join, w));
    return rbdraw::testing::ReadBytes(out.File(name));
  }

  CBarSheetsApp app;
  std::unique_ptr<CBarSheetsDoc> doc;
  rbdraw::testing::CScratchFolder out;
};

TEST_F(CadOutputTest, FiveSpanPageEqualsTheReviewedFile) {
  const std::string written = Write("G5.DXF", true);
  const std::string expected = (kSourceDir / "drawing/tests/expected/g5.dxf").string();
  if (const char* update = std::getenv("RB_UPDATE_EXPECTED"); update && *update == '1')
    rbdraw::testing::WriteBytes(expected, written);
  EXPECT_EQ(written, rbdraw::testing::ReadBytes(expected));
}

TEST_F(CadOutputTest, FrameBandListThenElevationOnEveryPage) {
  ASSERT_EQ(doc->m_PageCount, 2);
  for (int page = 0; page < doc->m_PageCount; ++page) {
    doc->m_CurrentPage = page;
    const auto entities = rbdraw::testing::ReadDxfEntities(Write("P.DXF", true));
    EXPECT_EQ(LayerOrder(entities),
              (std::vector<std::string>{"FRAME", "SPAN", "LIST", "ADD_LINE"}))
        << page;
    // The band, the list and the elevation each keep to their own stretch of the file.
    std::vector<std::string> runs;
    for (const CEntity& e : entities)
      if (runs.empty() || runs.back() != e.layer) runs.push_back(e.layer);
    EXPECT_EQ(runs, LayerOrder(entities)) << page;
  }
  // Writing the page changes neither the page shown nor the view.
  EXPECT_EQ(doc->m_CurrentPage, 1);
  EXPECT_EQ(doc->m_ViewMode, CBarSheetsDoc::kElevation);
}

// Joined pieces cover exactly what the separate ones cover, the last held run included; the band
// and the list (written before join mode is switched on) are the same either way.
TEST_F(CadOutputTest, JoinMergesTheElevationsHorizontalPiecesAndLosesNone) {
  for (int page = 0; page < doc->m_PageCount; ++page) {
    doc->m_CurrentPage = page;
    const auto joined = rbdraw::testing::ReadDxfEntities(Write("ON.DXF", true));
    const auto separate = rbdraw::testing::ReadDxfEntities(Write("OFF.DXF", false));
    const CElevationLines on = ElevationLines(joined), off = ElevationLines(separate);
    EXPECT_GT(on.count, 0) << page;
    EXPECT_GT(off.count, on.count) << page;
    EXPECT_EQ(on.horizontal, off.horizontal) << page;
    EXPECT_EQ(on.other, off.other) << page;
    EXPECT_EQ(std::tie(on.minX, on.maxX, on.minY, on.maxY),
              std::tie(off.minX, off.maxX, off.minY, off.maxY))
        << page;
    auto notElevation = [](const std::vector<CEntity>& all) {
      std::vector<std::map<int, std::string>> rest;
      for (const CEntity& e : all)
        if (e.layer != "ADD_LINE") rest.push_back(e.groups);
      return rest;
    };
    EXPECT_EQ(notElevation(joined), notElevation(separate)) << page;
  }
}

TEST_F(CadOutputTest, ColumnSheetAndUncalculatedGirderHoldTheFrameOnly) {
  doc->SelectColumn(girdertest::kDrawingColumnRun);
  EXPECT_EQ(LayerOrder(rbdraw::testing::ReadDxfEntities(Write("C1.DXF", true))),
            std::vector<std::string>{"FRAME"});
  // Back on the girder, a failed calculation leaves the sheet with its title frame.
  ASSERT_TRUE(doc->SelectGirder(girdertest::kDrawingGirderRun));
  doc->m_bCalculated = false;
  EXPECT_EQ(LayerOrder(rbdraw::testing::ReadDxfEntities(Write("G.DXF", true))),
            std::vector<std::string>{"FRAME"});
}

}  // namespace
