// The elevation on the recording painter over chains laid by hand on the spans of the drawing
// project's calculated five-span girder (its own segments freed first): identical chains drawn
// once with their count, odd lanes shifted by half the clearance, the last piece's rounding, end
// marks, the highlight, label angles, and chains with a broken link. Mended faults pinned here:
// a rounding step of 0 labels the last piece unrounded; a chain whose next link names no segment
// ends there and the walk goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/uiservices.h"
#include "drawing/barsheetsapp.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/recordingpainter.h"
#include "drawing/sheetview.h"
#include "drawing/tests/dxftest.h"
#include "members/common/testing/memberapptest.h"

namespace {

using rbdraw::CRecordingPainter;
using Calls = std::vector<std::string>;

// Lines carry "red" when drawn with a red pen.
class CColourPainter : public CRecordingPainter {
 public:
  void LineTo(int x, int y) override {
    CRecordingPainter::LineTo(x, y);
    if (CurrentPen().color != rbdraw::kBlack) calls.back() += " red";
  }
};

std::vector<std::string> Texts(const Calls& calls) {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.rfind("text ", 0) == 0)
      out.push_back(c.substr(c.find('\'') + 1, c.size() - c.find('\'') - 2));
  return out;
}

int Count(const Calls& calls, const std::string& part) {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
    return c.find(part) != std::string::npos;
  }));
}

class ElevationTest : public membertest::CMemberAppTest {
 protected:
  void SetUp() override {
    app.m_strSharedBlockName = membertest::CCountingApp<CMemberApp>::NoBlock();
    girdertest::WriteDrawingProject(fx.ProjectFolder());
    ChooseProject();
    app.InitInstance();
    doc = std::make_unique<CBarSheetsDoc>(app);
    ASSERT_TRUE(doc->SelectGirder(girdertest::kDrawingGirderRun));
    e = &doc->m_Engine;
    e->FreeSegments();
    view.m_SheetLeft = 0;
    view.m_SheetBottom = 0;
  }
  // A chain through the points (x, y), every piece in `span` and `zone`.
  int Chain(std::initializer_list<std::pair<double, double>> points, int kind = 0, int d = 25,
            int span = 1, int zone = 1) {
    std::vector<CPoint3> pairs;
    const auto* p = points.begin();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      pairs.push_back({p[i].first, p[i].second, 0});
      pairs.push_back({p[i + 1].first, p[i + 1].second, 0});
    }
    const int head = e->AddChain(static_cast<int>(pairs.size() / 2), pairs.data(), kind);
    for (int i = head; i >= 0; i = e->GetNextIndex(i)) {
      CBarSegment* s = e->GetSegment(i);
      s->m_nSpan = static_cast<std::int16_t>(span);
      s->m_nPosition = static_cast<std::int16_t>(zone);
      s->SetDiameter(d);
      if (e->IsChainTail(i)) break;
    }
    return head;
  }
  Calls Draw(double zoom = 1.0) {
    CColourPainter p;
    view.DrawElevation(&p, *doc, zoom, 0);
    return p.calls;
  }

  CBarSheetsApp app;
  std::unique_ptr<CBarSheetsDoc> doc;
  CGirderCalcEngine* e = nullptr;
  rbdraw::CSheetView view;
};

TEST_F(ElevationTest, IdenticalChainsAreDrawnOnceWithTheirCount) {
  Chain({{6000, 0}, {9000, 0}, {11430, 0}});
  Chain({{6000, 0}, {9000, 0}, {11430, 0}});
  Calls calls = Draw();
  EXPECT_EQ(Texts(calls), std::vector<std::string>{"D25-2 5430"});
  EXPECT_EQ(Count(calls, "line "), 2);
  Chain({{6000, 0}, {9000, 0}, {11430, 0}});
  EXPECT_EQ(Texts(Draw()), std::vector<std::string>{"D25-3 5430"});
}

TEST_F(ElevationTest, OddLanesMoveRightByHalfTheClearance) {
  Chain({{6000, 0}, {8000, 0}, {11000, 0}});
  Chain({{6500, 0}, {9000, 0}, {12000, 0}});
  const Calls calls = Draw();
  const int N = doc->m_ScaleDenominator;
  const int clearance = doc->m_GirderJointCopy[kGSRL0];
  ASSERT_GT(clearance, 0);
  const int D = static_cast<int>(10.0 * clearance * 0.5 / N);
  auto sx = [&](double x) { return (300 / N + 30) * 10 + static_cast<int>(10.0 * x / N); };
  const int top = 2200;
  // Lane 0 at the band's top, lane 1 5 mm lower and shifted by D; the label moves with it.
  EXPECT_EQ(calls[0], "line " + std::to_string(sx(6000)) + "," + std::to_string(top) + " " +
                          std::to_string(sx(8000)) + "," + std::to_string(top));
  const std::string shifted = "line " + std::to_string(sx(6500) + D) + "," +
                              std::to_string(top - 50) + " " + std::to_string(sx(9000) + D) +
                              "," + std::to_string(top - 50);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), shifted), 1) << shifted;
}

TEST_F(ElevationTest, LastPieceRoundingBySheetSettings) {
  Chain({{6000, 0}, {9000, 0}, {11430, 0}});
  struct Case {
    int mode, step;
    const char* label;
  };
  for (const Case c : {Case{0, 100, "D25-1 5430"}, Case{1, 100, "D25-1 5500"},
                       Case{1, 0, "D25-1 5430"}, Case{1, -50, "D25-1 5430"}}) {
    doc->m_MainBarEndMode = c.mode;
    doc->m_MainBarEndRounding = c.step;
    EXPECT_EQ(Texts(Draw()), std::vector<std::string>{c.label}) << c.mode << " " << c.step;
  }
}

TEST_F(ElevationTest, EndMarksOnHorizontalEndsInPanelZones) {
  Chain({{-300, 0}, {2000, 0}, {5000, 0}}, 0, 25, 0, -1);
  for (const int mode : {0, 1, 2}) {
    app.m_SpecialOptions.AnchorMode = mode;
    EXPECT_EQ(Count(Draw(), "rect "), mode == 0 ? 0 : 2) << mode;
  }
}

TEST_F(ElevationTest, HighlightedSegmentIsRedAndLabelsTurnOnScreenOnly) {
  const int head = Chain({{6000, 0}, {11000, 400}, {12000, 400}});
  doc->m_HighlightedChain = head;
  const Calls calls = Draw();
  EXPECT_EQ(Count(calls, " red"), 1);
  std::string label;
  for (const std::string& c : calls)
    if (c.find("'D25-1") != std::string::npos) label = c;
  ASSERT_FALSE(label.empty());
  // The label sits on the sloped first piece (its middle lies there): angle negated on screen.
  EXPECT_NE(label.find("esc=-"), std::string::npos) << label;
  view.m_Printing = 1;
  std::string printed;
  for (const std::string& c : Draw())
    if (c.find("'D25-1") != std::string::npos) printed = c;
  view.m_Printing = 0;
  EXPECT_EQ(printed.find("esc=-"), std::string::npos) << printed;
  EXPECT_NE(printed.find("esc="), std::string::npos);
}

TEST_F(ElevationTest, ABrokenLinkEndsItsChainAndTheRestIsDrawn) {
  const int head = Chain({{6000, 0}, {8000, 0}, {12000, 0}});
  e->GetSegment(head)->m_nNext = 29999;  // names no segment
  Chain({{6000, 0}, {9000, 0}}, 5, 19);
  const Calls calls = Draw();
  EXPECT_EQ(Count(calls, "line "), 2);
  const std::vector<std::string> t = Texts(calls);
  EXPECT_NE(std::find(t.begin(), t.end(), "D25-1 2000"), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), "D19-1 3000"), t.end());
}

TEST_F(ElevationTest, DxfElevationPutsBackLayerAndColour) {
  Chain({{6000, 0}, {9000, 0}, {11430, 0}});
  rbdraw::testing::CScratchFolder folder;
  rbdraw::CDxfWriter w;
  ASSERT_TRUE(w.Open(folder.Path(), "E.DXF"));
  w.SetLayer("X");
  w.SetColor(2);
  rbdraw::CSheetView::DxfGirderView(1.0, *doc, 0, w);
  EXPECT_EQ(w.SetLayer("X"), "X");
  EXPECT_EQ(w.SetColor(2), 2);
  ASSERT_TRUE(w.Close());
  const std::string bytes = rbdraw::testing::ReadBytes(folder.File("E.DXF"));
  EXPECT_NE(bytes.find("ADD_LINE"), std::string::npos);
  EXPECT_NE(bytes.find("D25-1 5430"), std::string::npos);
  // A plan layer writes nothing.
  doc->m_ViewMode = 0;
  rbdraw::CDxfWriter plan;
  ASSERT_TRUE(plan.Open(folder.Path(), "P.DXF"));
  rbdraw::CSheetView::DxfGirderView(1.0, *doc, 0, plan);
  ASSERT_TRUE(plan.Close());
  EXPECT_EQ(rbdraw::testing::ReadBytes(folder.File("P.DXF")).find("ADD_LINE"), std::string::npos);
}

}  // namespace
