// The elevation on the recording painter over chains laid by hand on the spans of the drawing
// project's calculated five-span girder (its own segments freed first): identical chains drawn
// once with their count, odd lanes shifted by half the clearance, the last piece's rounding, end
// marks, the highlight, label angles, and chains with a broken link; legs, laps and the pieces
// of neighbouring pages; the plan of one layer; the scroll request of the locate command; and
// the reviewed pages of the calculated girder. Edge cases shown: a rounding step of 0
// labels the last piece unrounded; a chain whose next link names no segment ends there and the
// walk goes on; the legs of a piece on another page are not claimed by the first piece drawn on
// this one (page 1 of the reviewed pages).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/text.h"
#include "common/platform/testing/expectedfile.h"
#include "common/platform/uiservices.h"
#include "drawing/barsheetsapp.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/cadoutput.h"
#include "drawing/recordingpainter.h"
#include "drawing/sheetview.h"
#include "drawing/tests/dxftest.h"
#include "members/common/testing/memberapptest.h"

#include "drawing/testing/recordedcalls.h"

namespace {

using rbdraw::CRecordingPainter;
using drawtest::Calls;
using drawtest::Count;
using drawtest::Texts;

// Lines carry "red" when drawn with a red pen and "dot" when dotted; ellipses their pen's width
// and "red".
class CColourPainter : public CRecordingPainter {
 public:
  void LineTo(int x, int y) override {
    CRecordingPainter::LineTo(x, y);
    if (CurrentPen().color != rbdraw::kBlack) calls.back() += " red";
    if (CurrentPen().style == rbdraw::EPenStyle::Dot) calls.back() += " dot";
  }
  void Ellipse(int left, int top, int right, int bottom) override {
    CRecordingPainter::Ellipse(left, top, right, bottom);
    calls.back() += " w=" + std::to_string(CurrentPen().width);
    if (CurrentPen().color != rbdraw::kBlack) calls.back() += " red";
  }
};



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
    if (FreeTable()) {
      e->FreeSegments();
      doc->m_ScaleDenominator = 100;  // round figures for the hand-laid chains
    }
    view.m_SheetLeft = 0;
    view.m_SheetBottom = 0;
  }
  // A chain through the points (x, y), every piece in `span` and `zone`.
  int Chain(std::initializer_list<std::pair<double, double>> points, int kind = 0, int d = 25,
            int span = 1, int zone = 1) {
    std::vector<CPoint3> xyz;
    for (const auto& [x, y] : points) xyz.push_back({x, y, 0});
    return ChainZ(xyz, kind, d, span, zone);
  }
  // The same through points (x, y, z).
  int ChainZ(const std::vector<CPoint3>& points, int kind = 0, int d = 25, int span = 1,
             int zone = 1) {
    std::vector<CPoint3> pairs;
    const CPoint3* p = points.data();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      pairs.push_back(p[i]);
      pairs.push_back(p[i + 1]);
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
  // The tests lay their own chains; the reviewed pictures keep the calculated ones.
  virtual bool FreeTable() const { return true; }
  Calls Draw(double zoom = 1.0, int page = 0) {
    CColourPainter p;
    doc->m_ViewMode = CBarSheetsDoc::kElevation;
    view.DrawGirderView(&p, doc.get(), zoom, rbdraw::CSheetView::LayOutGirderView(*doc, page));
    return p.calls;
  }
  Calls Plan(int mode, int page = 0) {
    CColourPainter p;
    doc->m_ViewMode = mode;
    view.DrawGirderView(&p, doc.get(), 1.0, rbdraw::CSheetView::LayOutGirderView(*doc, page));
    doc->m_ViewMode = CBarSheetsDoc::kElevation;
    return p.calls;
  }
  // Sheet x of a model x on page 0 at 1:100 and zoom 1 (the first column's axis 300 from its
  // left face): 33 mm from the sheet's left edge.
  static int Sx(double x) { return 330 + static_cast<int>(x / 10); }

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

// Labels turn with their bars on screen as printed (the sheet painter's y runs upwards on
// screen as on paper, so the angle is the same).
TEST_F(ElevationTest, HighlightedSegmentIsRedAndLabelsTurnWithTheirBarsOnScreenAndPaper) {
  const int head = Chain({{6000, 0}, {11000, 400}, {12000, 400}});
  doc->m_HighlightedChain = head;
  const Calls calls = Draw();
  EXPECT_EQ(Count(calls, " red"), 1);
  std::string label;
  for (const std::string& c : calls)
    if (c.find("'D25-1") != std::string::npos) label = c;
  ASSERT_FALSE(label.empty());
  // The label sits on the sloped first piece (its middle lies there), rising with it:
  // atan2(400, 5000) = 4.57 degrees, on screen as on paper.
  EXPECT_NE(label.find("esc=45 "), std::string::npos) << label;
  view.m_Printing = 1;
  std::string printed;
  for (const std::string& c : Draw())
    if (c.find("'D25-1") != std::string::npos) printed = c;
  view.m_Printing = 0;
  EXPECT_NE(printed.find("esc=45 "), std::string::npos) << printed;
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

TEST_F(ElevationTest, AChainStartingWithAVerticalLegCarriesItsStraightLength) {
  ASSERT_EQ(doc->m_ScaleDenominator, 100);
  Chain({{6000, 300}, {6000, 0}, {11430, 0}});
  const Calls calls = Draw();
  // The leg's length at its lower end, right-aligned and hanging below; the label of the piece
  // gives the straight length before the diameter and the whole length after the count.
  EXPECT_EQ(Texts(calls), (std::vector<std::string>{"(300) ", "(5430)D25-1 5730"}));
  EXPECT_EQ(Count(calls, "text " + std::to_string(Sx(6000)) + ",2200 align=3 "), 1);
}

// A leg may take more than one upright piece (a bar that runs up a haunch of no length and on
// into its anchorage): the straight length leaves out the whole leg, counted once, at either end,
// and the leg shows one figure, its whole length, at its bend.
TEST_F(ElevationTest, ALegOfSeveralUprightPiecesIsLeftOutOfTheStraightLengthOnce) {
  ASSERT_EQ(doc->m_ScaleDenominator, 100);
  struct {
    std::initializer_list<std::pair<double, double>> points;
    const char* label;
    std::vector<std::string> legs;
    // The sheet point of each leg's figure, its bend.
    std::vector<std::string> at;
  } cases[] = {
      {{{6000, 300}, {6000, 100}, {6000, 0}, {11430, 0}}, "(5430)D25-1 5730", {"(300) "},
       {"text 930,2200 "}},
      {{{6000, 600}, {6000, 300}, {6000, 0}, {9000, 0}}, "(3000)D25-1 3600", {"(600) "},
       {"text 930,2200 "}},
      {{{6000, 0}, {9000, 0}, {9000, 200}, {9000, 500}}, "(3000)D25-1 3500", {" (500)"},
       {"text 1230,2200 "}},
      {{{6000, 400}, {6000, 300}, {6000, 0}, {9000, 0}, {9000, 200}, {9000, 500}},
       "(3000)D25-1 3900", {"(400) ", " (500)"}, {"text 930,2200 ", "text 1230,2200 "}},
  };
  for (const auto& c : cases) {
    e->FreeSegments();
    Chain(c.points);
    const Calls calls = Draw();
    const std::vector<std::string> t = Texts(calls);
    EXPECT_NE(std::find(t.begin(), t.end(), c.label), t.end())
        << c.label << " among " << ::testing::PrintToString(t);
    std::vector<std::string> legs;
    std::copy_if(t.begin(), t.end(), std::back_inserter(legs),
                 [](const std::string& text) { return text.find('D') == std::string::npos; });
    EXPECT_EQ(legs, c.legs) << c.label;
    for (std::size_t i = 0; i < c.at.size() && i < c.legs.size(); ++i)
      EXPECT_EQ(Count(calls, c.at[i]), 1) << c.at[i] << c.legs[i] << " among "
                                          << ::testing::PrintToString(calls);
  }
}

TEST_F(ElevationTest, ALapWithTwoPointsOnOneSegment) {
  ASSERT_EQ(doc->m_ScaleDenominator, 100);
  const int head = Chain({{6000, 0}, {9000, 0}, {14000, 0}});
  CBarSegment* s = e->GetSegment(e->GetNextIndex(head));
  ASSERT_TRUE(s->AddMarkPoint(1000, 0, 0, 0));
  ASSERT_TRUE(s->AddMarkPoint(2000, 0, 0, 0));
  const int tick = static_cast<int>(rbdraw::kLapTickMm * 10);
  auto line = [](int x1, int y1, int x2, int y2) {
    return "line " + std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) +
           "," + std::to_string(y2);
  };
  for (const int N : {100, 20}) {
    doc->m_ScaleDenominator = N;
    const Calls calls = Draw();
    const auto x = [&](double model) { return (300 / N + 30) * 10 + static_cast<int>(10 * model / N); };
    const std::string at = "1:" + std::to_string(N);
    // Two ticks 0.5 mm high at every scale, the dotted line between their tops, the lap length
    // hung as far below the bar's centre line.
    EXPECT_EQ(Count(calls, line(x(10000), 2200, x(10000), 2200 + tick)), 1) << at;
    EXPECT_EQ(Count(calls, line(x(11000), 2200, x(11000), 2200 + tick)), 1) << at;
    EXPECT_EQ(Count(calls, line(x(10000), 2200 + tick, x(11000), 2200 + tick) + " dot"), 1) << at;
    EXPECT_EQ(Count(calls, "text " + std::to_string((x(10000) + x(11000)) / 2) + "," +
                               std::to_string(2200 - tick) + " align=5 "),
              1)
        << at;
  }
  doc->m_ScaleDenominator = 100;
  const Calls calls = Draw();
  // The piece up to the first tick, then the piece from the first tick to the end: its label
  // lies midway between them, clear of the lap, on its bar.
  EXPECT_EQ(Texts(calls), (std::vector<std::string>{"D25-1 4000", "(1000)", "D25-1 3000"}));
  EXPECT_EQ(Count(calls, "text " + std::to_string(Sx(12000)) + ",2200 align=6 h=30 esc=0 'D25-1 3000'"),
            1);
  // A label over the lap stands on its dotted line: the piece after the first tick (1,200 mm) is
  // hardly longer than the lap (1,000 mm), and its label, centred on it, spans the lap.
  e->FreeSegments();
  const int short_ = Chain({{6000, 0}, {9000, 0}, {10300, 0}});
  CBarSegment* lapped = e->GetSegment(e->GetNextIndex(short_));
  ASSERT_TRUE(lapped->AddMarkPoint(100, 0, 0, 0));
  ASSERT_TRUE(lapped->AddMarkPoint(1100, 0, 0, 0));
  EXPECT_EQ(Count(Draw(), "text " + std::to_string(Sx(9700)) + "," + std::to_string(2200 + tick) +
                              " align=6 h=30 esc=0 'D25-1 200'"),
            1);
}

// A pressure weld's dot and a mechanical joint's box have one size at every scale, 0.2 mm
// across the bar from its centre line (the box twice that along it), drawn with the bar's pen,
// and the pieces' labels are measured to the mark's edge; a label over its own lane's dot stands
// on it, 0.2 mm up, and one beside it stays on its bar.
TEST_F(ElevationTest, AJointsMarkIsOneSizeAtEveryScale) {
  const int r = static_cast<int>(rbdraw::kJointMarkMm * 10);
  for (const int tag : {1, 2}) {
    for (const int N : {20, 200}) {
      e->FreeSegments();
      const int head = Chain({{9000, 0}, {14000, 0}});
      ASSERT_TRUE(e->GetSegment(head)->AddMarkPoint(500, 0, 0, tag));
      doc->m_ScaleDenominator = N;
      const Calls calls = Draw();
      const int x = (300 / N + 30) * 10 + static_cast<int>(10.0 * 9500 / N), y = 2200;
      const int along = tag == 1 ? r : 2 * r;
      const std::string mark = (tag == 1 ? "ellipse " : "rect ") + std::to_string(x - along) +
                               "," + std::to_string(y + r) + "," + std::to_string(x + along) +
                               "," + std::to_string(y - r);
      EXPECT_EQ(Count(calls, mark), 1) << tag << " 1:" << N;
      // At 1:200 the label of the 500 mm piece before the mark covers it; at 1:20 it stands
      // beside it, as the label of the piece after it does at both scales.
      EXPECT_EQ(Count(calls, "," + std::to_string(y + r) + " align=6"), N == 200 ? 1 : 0)
          << tag << " 1:" << N;
      EXPECT_EQ(Count(calls, "," + std::to_string(y) + " align=6"), N == 200 ? 1 : 2)
          << tag << " 1:" << N;
    }
  }
}

TEST_F(ElevationTest, SegmentsOfTheNeighbouringPagesThatBelongToThisOne) {
  ASSERT_GE(doc->m_PageCount, 2);
  ASSERT_EQ(doc->m_PageFirstSpan[1], 4);
  struct Case {
    int page;   // drawn page
    int span0;  // span of the chain's first piece; the second lies in the next span
    int zone;   // zone of the piece outside the page
    int lines;
  };
  // Page 0 holds spans 0..3, page 1 span 4: a bar from span 3 reaching into span 4 is drawn on
  // page 0 into span 4's front zones; on page 1 from span 3's rear zones.
  for (const Case c : {Case{0, 3, -1, 2}, Case{0, 3, 0, 2}, Case{0, 3, 1, 1}, Case{0, 3, 2, 1},
                       Case{1, 3, 2, 2}, Case{1, 3, 3, 2}, Case{1, 3, 1, 1}, Case{1, 3, 0, 1}}) {
    e->FreeSegments();
    const int head = Chain({{20000, 0}, {23000, 0}, {26000, 0}}, 0, 25, c.span0, 1);
    CBarSegment* outside = c.page == 0 ? e->GetSegment(e->GetNextIndex(head)) : e->GetSegment(head);
    CBarSegment* inside = c.page == 0 ? e->GetSegment(head) : e->GetSegment(e->GetNextIndex(head));
    outside->m_nSpan = static_cast<std::int16_t>(c.page == 0 ? 4 : 3);
    outside->m_nPosition = static_cast<std::int16_t>(c.zone);
    inside->m_nSpan = static_cast<std::int16_t>(c.page == 0 ? 3 : 4);
    EXPECT_EQ(Count(Draw(1.0, c.page), "line "), c.lines) << c.page << " " << c.zone;
  }
  // A chain of span 3 alone, in its rear zone, does not reach page 1.
  e->FreeSegments();
  Chain({{20000, 0}, {23000, 0}, {24000, 0}}, 0, 25, 3, 3);
  EXPECT_EQ(Count(Draw(1.0, 1), "line "), 0);
}

TEST_F(ElevationTest, PlanDrawsOneLayerEveryChainOnItsOwn) {
  ASSERT_EQ(doc->m_ScaleDenominator, 100);
  ChainZ({{6000, 0, 100}, {9000, 0, 100}, {11430, 0, 100}});
  ChainZ({{6000, 0, 300}, {9000, 0, 300}, {11430, 0, 300}});
  ChainZ({{6000, 0, 100}, {9000, 0, 100}, {11430, 0, 100}});
  ChainZ({{6000, -600, 100}, {11000, -600, 100}}, 5, 19);
  // Identical chains are each drawn (they lie side by side); rounding does not apply.
  doc->m_MainBarEndMode = 1;
  doc->m_MainBarEndRounding = 100;
  Calls calls = Plan(0);
  EXPECT_EQ(Texts(calls), (std::vector<std::string>{"D25 5430", "D25 5430", "D25 5430"}));
  EXPECT_EQ(Count(calls, "line "), 6);
  // z = 0 lies 197 mm above the sheet's lower edge, the widest z (300) 80 mm lower, z = 100 a
  // third of the way.
  EXPECT_EQ(Count(calls, "line " + std::to_string(Sx(6000)) + ",1704 "), 2);
  EXPECT_EQ(Count(calls, "line " + std::to_string(Sx(6000)) + ",1170 "), 1);
  EXPECT_EQ(Texts(Plan(5)), std::vector<std::string>{"D19 5000"});
  // A layer without bars draws none; the title still names it.
  EXPECT_TRUE(Plan(2).empty());
  doc->m_ViewMode = CBarSheetsDoc::kUpperExtra;
  EXPECT_NE(rbdraw::TitleCaption(rbdraw::TitleFrameDataOf(*doc), 0).find("(平面)-上補強筋"),
            std::string::npos);
}

TEST_F(ElevationTest, PlanBandIsEightyMillimetresWhateverTheWidth) {
  for (const double width : {300.0, 600.0}) {
    e->FreeSegments();
    ChainZ({{6000, 0, 0}, {11430, 0, 0}, {12000, 0, 0}});
    ChainZ({{6000, 0, width}, {11430, 0, width}, {12000, 0, width}});
    const Calls calls = Plan(0);
    EXPECT_EQ(Count(calls, "line " + std::to_string(Sx(6000)) + ",1970 "), 1) << width;
    EXPECT_EQ(Count(calls, "line " + std::to_string(Sx(6000)) + ",1170 "), 1) << width;
  }
  // No width at all (every bar at z = 0 and a section of width 0): the bars lie on the band's
  // line instead of a division by zero.
  e->FreeSegments();
  ChainZ({{6000, 0, 0}, {11430, 0, 0}, {12000, 0, 0}});
  ASSERT_NE(e->GetSpanSection(0), nullptr);
  e->GetSpanSection(0)->Parts[0].Width = 0;
  const Calls flat = Plan(0);
  EXPECT_EQ(Count(flat, "line " + std::to_string(Sx(6000)) + ",1970 "), 1);
  EXPECT_EQ(Texts(flat), std::vector<std::string>{"D25 6000"});
}

TEST_F(ElevationTest, PlanShowsAVerticalLegAsACircleTheBarLeavesAtItsRightEdge) {
  ASSERT_EQ(doc->m_ScaleDenominator, 100);
  const int head = ChainZ({{6000, 300, 50}, {6000, 0, 50}, {11430, 0, 50}});
  // z 50 of a range of 50: the band's far side, 80 mm below the line of z = 0.
  const int x = Sx(6000), y = 1170, r = 6;  // 60 mm of the model at 1:100
  Calls calls = Plan(0);
  const std::string circle = "ellipse " + std::to_string(x - r) + "," + std::to_string(y + r) +
                             "," + std::to_string(x + r) + "," + std::to_string(y - r);
  ASSERT_EQ(Count(calls, circle), 1);
  EXPECT_EQ(Count(calls, "brush=2 w=2"), 1) << calls[0];  // white, thin pen
  EXPECT_EQ(Count(calls, "line " + std::to_string(x + r) + "," + std::to_string(y) + " " +
                             std::to_string(Sx(11430)) + "," + std::to_string(y)),
            1);
  // Highlighted: the circle thin and red.
  doc->m_HighlightedChain = head;
  calls = Plan(0);
  EXPECT_EQ(Count(calls, "w=2 red"), 1);
  EXPECT_EQ(Count(calls, " red"), 1);
}

// The vertical extent (sheet mm above the lower edge, the view's bottom at 0 and zoom 1) of a
// recorded line, ellipse, rectangle or text; a text's box as the sheet font sets it (half its
// size wide per CP932 byte, 0.880 of it above the baseline, 0.196 below), turned about its
// reference point. False for any other call.
bool VerticalExtent(const std::string& c, double& lo, double& hi) {
  int x1, y1, x2, y2, align, h, esc, n = 0;
  if (std::sscanf(c.c_str(), "line %d,%d %d,%d", &x1, &y1, &x2, &y2) == 4 ||
      std::sscanf(c.c_str(), "ellipse %d,%d,%d,%d", &x1, &y1, &x2, &y2) == 4 ||
      std::sscanf(c.c_str(), "rect %d,%d,%d,%d", &x1, &y1, &x2, &y2) == 4) {
    lo = std::min(y1, y2) / 10.0, hi = std::max(y1, y2) / 10.0;
    return true;
  }
  if (std::sscanf(c.c_str(), "text %d,%d align=%d h=%d esc=%d %n", &x1, &y1, &align, &h, &esc,
                  &n) != 5)
    return false;
  const std::string text = c.substr(static_cast<size_t>(n) + 1, c.size() - n - 2);
  using rbdraw::ETextAlign;
  const auto a = static_cast<ETextAlign>(align);
  const double width = rbdraw::SheetTextWidth(text, h);
  const double left = a == ETextAlign::RightTop || a == ETextAlign::RightBottom ? -width
                      : a == ETextAlign::CentreTop || a == ETextAlign::CentreBottom ? -width / 2
                                                                                     : 0;
  const double base = a == ETextAlign::LeftTop || a == ETextAlign::RightTop ||
                              a == ETextAlign::CentreTop
                          ? -rbdraw::kSheetFontAscent * h
                      : a == ETextAlign::LeftBase ? 0.0
                                                  : rbdraw::kSheetFontDescent * h;
  const double t = esc * 3.14159265358979323846 / 1800;
  lo = 1e9, hi = -1e9;
  for (double along : {left, left + width})
    for (double across : {base - rbdraw::kSheetFontDescent * h, base + rbdraw::kSheetFontAscent * h}) {
      const double y = (y1 + along * std::sin(t) + across * std::cos(t)) / 10.0;
      lo = std::min(lo, y), hi = std::max(hi, y);
    }
  return true;
}

// The plan's band keeps the far side's bars and their labels above the span band's foot
// (110 mm), out of the connectors that run from it down to the section list (95 mm). The most
// lanes a zone gives its chains
// (50), spread over the girder's width, each starting with a vertical leg (seen end-on as a
// circle), lapped once and ending with a piece across the girder (its length hung below it),
// 1.6 mm apart on the plan: each with its texts at 1:10, whose pieces hold a label each, and
// labelled once a group at 1:100 (「D25-50 1300」, one lap's length and one leg figure of each
// length): at 1:10, where the circles are largest, and at 1:100, every line, circle and text stands
// above the band's foot and below the band's dimension rows (225 mm); on the calculated
// girder's pages too, in every layer, clear of the connectors drawn there.
TEST_F(ElevationTest, PlanKeepsEveryLaneAndLabelAboveTheConnectors) {
  constexpr int kMostLanes = 50;
  const double width = 400;
  auto expectInside = [](const Calls& calls, const std::string& where) {
    int checked = 0;
    for (const std::string& c : calls) {
      double lo = 0, hi = 0;
      if (!VerticalExtent(c, lo, hi)) continue;
      ++checked;
      EXPECT_GE(lo, 110.5) << where << ": " << c;
      EXPECT_LE(hi, 225.0) << where << ": " << c;
    }
    EXPECT_GT(checked, 0) << where;
  };
  for (const int N : {10, 100}) {
    e->FreeSegments();
    for (int lane = 0; lane < kMostLanes; ++lane) {
      const double z = width * lane / (kMostLanes - 1);
      const double across = z >= 100 ? z - 100 : z + 100;
      const int head = ChainZ({{6000, 300, z}, {6000, 0, z}, {9000, 0, z}, {11430, 0, z},
                               {11430, 0, across}});
      ASSERT_TRUE(e->GetSegment(e->GetNextIndex(head))->AddMarkPoint(1000, 0, 0, 0));
      ASSERT_TRUE(e->GetSegment(e->GetNextIndex(head))->AddMarkPoint(2000, 0, 0, 0));
    }
    doc->m_ScaleDenominator = N;
    const Calls calls = Plan(0);
    ASSERT_EQ(Count(calls, "ellipse "), kMostLanes) << N;
    EXPECT_EQ(Count(calls, "'(1000)'"), N == 10 ? kMostLanes : 1) << N;
    const std::vector<std::string> texts = Texts(calls);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.rfind(" (", 0) == 0; }),
              N == 10 ? kMostLanes : 2)
        << N;
    if (N == 100) {
      EXPECT_EQ(std::count(texts.begin(), texts.end(), "D25-50 1300"), 1);
      EXPECT_EQ(std::count(texts.begin(), texts.end(), "D25-47 3530"), 1);
    }
    expectInside(calls, "1:" + std::to_string(N));
  }
}

TEST_F(ElevationTest, PlanLabelsTurnWithTheirBarsAcrossTheGirder) {
  const int head = ChainZ({{6000, 0, 0}, {11000, 0, 200}, {12000, 0, 200}});
  doc->m_HighlightedChain = e->GetNextIndex(head);
  auto label = [&] {
    const Calls calls = Plan(0);
    EXPECT_EQ(Count(calls, " red"), 1);
    for (const std::string& c : calls)
      if (c.find("'D25 6") != std::string::npos) return c;
    return std::string();
  };
  // The bar falls on the sheet as its z grows: atan2(-200 mm of width at 80 mm per 200 mm,
  // 5000 mm at 1:100) = -57.99 degrees, on screen as on paper.
  EXPECT_NE(label().find("esc=-579 "), std::string::npos) << label();
  view.m_Printing = 1;
  EXPECT_NE(label().find("esc=-579 "), std::string::npos) << label();
}

TEST_F(ElevationTest, GirderViewDrawsTheShownModeAndOnlyTheLocateRequestScrolls) {
  ASSERT_EQ(doc->m_ScaleDenominator, 100);
  const int head = ChainZ({{6000, 0, 50}, {9000, 0, 50}, {11430, 0, 50}});
  view.SetScreenSheet(1.0);  // the sheet's lower edge at -2970
  struct Case {
    int mode, redraw, highlight;
    bool wanted;
    int x, y;
    const char* label;
  };
  // Elevation: 400 left of the segment's start, 300 above the band's line of its z; plan: 100
  // and 100. A highlight alone, or a locate request without one, does not scroll.
  for (const Case c :
       {Case{-1, 1, head, true, Sx(6000) - 400, -2970 + 2200 - 800 + 300, "D25-1 5430"},
        Case{-1, 0, head, false, 0, 0, "D25-1 5430"},
        Case{-1, 1, -1, false, 0, 0, "D25-1 5430"},
        Case{0, 1, head, true, Sx(6000) - 100, -2970 + 1970 - 800 + 100, "D25 5430"},
        Case{2, 1, head, true, Sx(6000) - 100, -2970 + 1970 - 800 + 100, nullptr},
        Case{6, 1, head, false, 0, 0, nullptr}}) {
    doc->m_ViewMode = c.mode;
    doc->m_SelectionRedraw = c.redraw;
    doc->m_HighlightedChain = c.highlight;
    CColourPainter p;
    const rbdraw::CScrollRequest r = view.DrawGirderView(&p, doc.get(), 1.0, rbdraw::CSheetView::LayOutGirderView(*doc, 0));
    EXPECT_EQ(r.wanted, c.wanted) << c.mode;
    EXPECT_EQ(r.x, c.x) << c.mode;
    EXPECT_EQ(r.y, c.y) << c.mode;
    EXPECT_EQ(doc->m_SelectionRedraw, c.mode > 5 ? c.redraw : 0) << c.mode;
    EXPECT_EQ(Texts(p.calls), c.label ? std::vector<std::string>{c.label}
                                      : std::vector<std::string>{})
        << c.mode;
  }
  // Never left of or below the page's top left corner.
  doc->m_ViewMode = -1;
  e->FreeSegments();
  const int left = ChainZ({{-3000, 0, 0}, {-2000, 0, 0}}, 0, 25, 0, -1);
  doc->m_SelectionRedraw = 1;
  doc->m_HighlightedChain = left;
  view.m_SheetBottom = 0;
  CColourPainter p;
  const rbdraw::CScrollRequest r = view.DrawGirderView(&p, doc.get(), 1.0, rbdraw::CSheetView::LayOutGirderView(*doc, 0));
  EXPECT_TRUE(r.wanted);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
}

TEST_F(ElevationTest, AnEmptyTableOrChainsOffThePageDrawNothing) {
  // The segment editor may leave no segment at all.
  EXPECT_TRUE(Draw().empty());
  EXPECT_TRUE(Plan(0).empty());
  // A chain of a span on no neighbouring page of the drawn one.
  Chain({{40000, 0}, {42000, 0}, {43000, 0}}, 0, 25, 9, 1);
  EXPECT_TRUE(Draw().empty());
  EXPECT_TRUE(Plan(0).empty());
  EXPECT_TRUE(Draw(1.0, 1).empty());
}

TEST_F(ElevationTest, DxfElevationPutsBackLayerAndColour) {
  Chain({{6000, 0}, {9000, 0}, {11430, 0}});
  rbdraw::testing::CScratchFolder folder;
  rbdraw::CDxfWriter w;
  ASSERT_TRUE(w.Open(folder.Path(), "E.DXF"));
  w.SetLayer("X");
  w.SetColor(2);
  rbdraw::CSheetView::DxfGirderView(rbdraw::CSheetView::LayOutGirderView(*doc, 0), w);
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
  rbdraw::CSheetView::DxfGirderView(rbdraw::CSheetView::LayOutGirderView(*doc, 0), plan);
  ASSERT_TRUE(plan.Close());
  EXPECT_EQ(rbdraw::testing::ReadBytes(folder.File("P.DXF")).find("ADD_LINE"), std::string::npos);
}

// The drawing project's five-span girder as calculated, pages 0 (spans 0..3) and 1 (span 4):
// the elevation on the recording painter and as DXF, each equal to its reviewed file in
// tests/expected (RB_UPDATE_EXPECTED=1 rewrites them; review the difference before keeping it).
// The DXF files are read back by ezdxf by hand (tests/check_dxf.py, see tests/expected/README.md).
// The tests work in their fixture's program folder: the source tree is found before that.
const bool kSourceDirKnown = ::setenv("RB_SOURCE_DIR", rbtest::SourceDir().c_str(), 0) == 0;

class RunFiveTest : public ElevationTest {
 protected:
  bool FreeTable() const override { return false; }
};

TEST_F(RunFiveTest, ElevationPagesEqualTheReviewedFiles) {
  ASSERT_TRUE(doc->m_bCalculated);
  ASSERT_EQ(doc->m_PageCount, 2);
  std::string dump;
  for (int page = 0; page < 2; ++page) {
    dump += "page " + std::to_string(page) + "\n";
    for (const std::string& c : Draw(1.0, page)) dump += c + "\n";
  }
  rbtest::CompareWithExpected("drawing/tests/expected", "elevation_run5", dump);

  ASSERT_TRUE(kSourceDirKnown);
  const std::filesystem::path dir = rbtest::SourceDir() / "drawing/tests/expected";
  for (int page = 0; page < 2; ++page) {
    const std::string name = "elevation_run5_p" + std::to_string(page) + ".dxf";
    rbdraw::testing::CScratchFolder folder;
    rbdraw::CDxfWriter w;
    ASSERT_TRUE(w.Open(folder.Path(), name));
    rbdraw::WriteSheetDxfStart(w);
    rbdraw::CSheetView::DxfGirderView(rbdraw::CSheetView::LayOutGirderView(*doc, page), w);
    w.EndSection();
    ASSERT_TRUE(w.Close());
    const std::string written = rbdraw::testing::ReadBytes(folder.File(name));
    const std::string expected = (dir / name).string();
    if (const char* update = std::getenv("RB_UPDATE_EXPECTED"); update && *update == '1')
      rbdraw::testing::WriteBytes(expected, written);
    EXPECT_TRUE(written == rbdraw::testing::ReadBytes(expected)) << name;
  }
}

TEST_F(RunFiveTest, PlanOfEveryLayerStaysAboveTheConnectors) {
  for (int page = 0; page < doc->m_PageCount; ++page) {
    // The connectors from the band down to the section list, as the page draws them: the
    // highest of their ends.
    rbdraw::CRecordingPainter band;
    view.DrawSpanBand(&band, *doc, 1.0, page, rbdraw::CSheetView::LayOutGirderView(*doc, page));
    double connectorsTop = 0;
    for (const std::string& c : band.calls) {
      int x1, y1, x2, y2;
      if (std::sscanf(c.c_str(), "line %d,%d %d,%d", &x1, &y1, &x2, &y2) != 4) continue;
      const double lo = std::min(y1, y2) / 10.0, hi = std::max(y1, y2) / 10.0;
      if (std::abs(lo - 95) < 0.2 && hi < 150) connectorsTop = std::max(connectorsTop, hi);
    }
    ASSERT_GT(connectorsTop, 100) << page;
    for (int mode = 0; mode <= CBarSheetsDoc::kBottomBars; ++mode) {
      const Calls calls = Plan(mode, page);
      for (const std::string& c : calls) {
        double lo = 0, hi = 0;
        if (VerticalExtent(c, lo, hi)) {
          EXPECT_GE(lo, connectorsTop + 0.5) << c;
        }
      }
      if (mode == 0) {
        EXPECT_FALSE(Texts(calls).empty()) << page;
      }
    }
  }
}

}  // namespace
