// The girder page below the elevation on the recording painter and in DXF: the section list
// (column widths, the section figure, the bar texts and sketches), the span band (first axis,
// face dimensions, depth texts, axis names, connectors) and the page's composition, over the
// drawing project's girders with their calculated spans adjusted case by case. Edge cases
// shown: an axis name cut at 7 bytes never keeps half a double-byte character; a part
// count above 3 never writes past a span's four slots; a column count below 1 and a span
// without its section draw without a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/testing/expectedfile.h"
#include "common/platform/uiservices.h"
#include "drawing/cadoutput.h"
#include "drawing/barsheetsapp.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/recordingpainter.h"
#include "drawing/sheetview.h"
#include "drawing/tests/dxftest.h"
#include "members/common/testing/memberapptest.h"

#include "drawing/testing/recordedcalls.h"

namespace {

using rbdraw::CDxfWriter;
using rbdraw::CRecordingPainter;
using rbdraw::CSheetView;
using drawtest::Calls;
using drawtest::Count;
using drawtest::Texts;

bool Has(const Calls& calls, const std::string& part) {
  return std::any_of(calls.begin(), calls.end(),
                     [&](const std::string& c) { return c.find(part) != std::string::npos; });
}



struct CLine {
  int x1, y1, x2, y2;
};
std::vector<CLine> Lines(const Calls& calls) {
  std::vector<CLine> out;
  for (const std::string& c : calls) {
    CLine l{};
    if (std::sscanf(c.c_str(), "line %d,%d %d,%d", &l.x1, &l.y1, &l.x2, &l.y2) == 4)
      out.push_back(l);
  }
  return out;
}

// Every x of the figure calls (lines, ellipses, arcs, rectangles) of the recording.
std::vector<int> FigureXs(const Calls& calls) {
  std::vector<int> xs;
  for (const std::string& c : calls) {
    if (c.rfind("text", 0) == 0) continue;
    std::istringstream in(c.substr(c.find(' ') + 1));
    std::string token;
    while (in >> token) {
      if (token.find('=') != std::string::npos) continue;
      std::replace(token.begin(), token.end(), ',', ' ');
      std::istringstream nums(token);
      int v, i = 0;
      while (nums >> v)
        if (i++ % 2 == 0) xs.push_back(v);
    }
  }
  return xs;
}

class SheetBandTest : public membertest::CMemberAppTest {
 protected:
  void SetUp() override {
    app.m_strSharedBlockName = membertest::CCountingApp<CMemberApp>::NoBlock();
    girdertest::WriteDrawingProject(fx.ProjectFolder());
    girdertest::WriteDrawingOneSpanRun(fx.ProjectFolder());
    ChooseProject();
    app.InitInstance();
    doc = std::make_unique<CBarSheetsDoc>(app);
    view.m_SheetLeft = 0;
    view.m_SheetBottom = 0;
  }
  void Select(int run) {
    ASSERT_TRUE(doc->SelectGirder(run));
    e = &doc->m_Engine;
  }
  // The one position entry of span 0 that the texts read, and its zone block.
  CSpanSectionPart& Part(int position = 0) {
    return e->GetSpanSection(0)->Parts[std::clamp(e->GetSpanWork(0)->Zone(position)[kZPart], 0, 2)];
  }
  std::int32_t* Zone(int position) { return e->GetSpanWork(0)->Zone(position); }
  // Every zone of span 0 with stirrups, ties and width ties.
  void CountEveryZone() {
    for (int z = 0; z < 3; ++z) {
      Zone(z)[kZStirrups] = 30 + z;
      Zone(z)[kZInnerTies] = 12;
      Zone(z)[kZWidthTies] = 6;
    }
  }

  CBarSheetsApp app;
  std::unique_ptr<CBarSheetsDoc> doc;
  CGirderCalcEngine* e = nullptr;
  CSheetView view;
};

// ---------------------------------------------------------------------------------------------
// Section list.

TEST_F(SheetBandTest, ColumnWidthFollowsTheColumnCount) {
  Select(girdertest::kDrawingOneSpanRun);
  ASSERT_EQ((*e->GetSpanWork(0))[8], 3);
  struct Case {
    int columns;
    int screen;  // logical units of one column at zoom 2
    int dxf;     // drawing units of the first column
  };
  // 40 mm = 800 at zoom 2, 18 mm = 360; in DXF as printed, 40 mm and 18 mm at 139.05 units per
  // mm.
  for (const Case c : {Case{6, 800, 5561}, Case{20, 360, 2502}, Case{0, 0, 0}, Case{-3, 0, 0}}) {
    CRecordingPainter p;
    int pos[16] = {};
    view.DrawSectionList(&p, *doc, 2.0, c.columns, pos, 0);
    EXPECT_EQ(pos[0], 640) << c.columns;
    EXPECT_EQ(pos[1] - pos[0], c.screen) << c.columns;
    EXPECT_EQ(pos[3] - pos[0], 3 * c.screen) << c.columns;
    EXPECT_EQ(pos[4], pos[3]) << c.columns;

    rbdraw::testing::CScratchFolder folder;
    CDxfWriter w;
    ASSERT_TRUE(w.Open(folder.Path(), "L.DXF"));
    int dxf[16] = {};
    view.DxfSectionList(1.0, c.columns, dxf, *doc, 0, w);
    EXPECT_EQ(dxf[0], 500 + 4449) << c.columns;
    EXPECT_EQ(dxf[1] - dxf[0], c.dxf) << c.columns;
  }
}

TEST_F(SheetBandTest, SectionFigureOfAFortyMillimetreColumn) {
  CSpanSectionPart part;
  part.TopSize[0] = 22, part.TopCount[0] = 4;
  part.TopSize[1] = 22, part.TopCount[1] = 2;
  part.BottomSize[0] = 25, part.BottomCount[0] = 5;
  part.BellySize = 10, part.BellyCount = 4;
  CRecordingPainter p;
  // The left half of a 40 mm column at zoom 2, between 87 and 58 mm.
  view.DrawSectionFigure(&p, 0, 1740, 400, 1160, part, 2.0);
  // Outline 18 x 27 mm centred in the 20 x 29 mm box.
  EXPECT_EQ(p.calls[0], "rect 20,1720,380,1180");
  // Mark size 1.3 mm (26 units; a circle spans 2 h + 1); the first top mark 0.95 mm right of
  // the outline, the four 5.37 mm apart.
  for (const char* mark : {"ellipse 26,1688,53,1715", "ellipse 133,1688,160,1715",
                           "ellipse 240,1688,267,1715", "ellipse 348,1688,375,1715"})
    EXPECT_TRUE(Has(p.calls, mark)) << mark;
  // Layer 2 one step (1.3 + 0.5 mm) lower.
  EXPECT_TRUE(Has(p.calls, "ellipse 26,1652,53,1679"));
  // Two web rows with their marks at both faces, each with a dashed width-tie line.
  std::set<int> tieRows;
  for (const CLine& l : Lines(p.calls))
    if (l.y1 == l.y2) tieRows.insert(l.y1);
  EXPECT_EQ(tieRows, (std::set<int>{1517, 1409}));
  // D10 marks are dots (a sixth of the mark size) at 0.5 mm plus half a mark inside the faces.
  EXPECT_TRUE(Has(p.calls, "ellipse 39,1500,48,1509"));
  EXPECT_TRUE(Has(p.calls, "ellipse 353,1392,362,1401"));
  EXPECT_EQ(Count(p.calls, "ellipse"), 4 + 2 + 5 * 2 + 4);  // D25 marks carry a dot
}

TEST_F(SheetBandTest, TieLinesStandBesideTheInnerBars) {
  struct Case {
    int bars, ties, lines;
  };
  for (const Case c : {Case{5, 4, 3}, Case{5, 1, 1}, Case{2, 4, 0}, Case{4, 0, 0}}) {
    CSpanSectionPart part;
    part.TopSize[0] = 22, part.TopCount[0] = c.bars;
    part.BottomSize[0] = 22, part.BottomCount[0] = 2;
    part.TieCount = c.ties;
    CRecordingPainter p;
    view.DrawSectionFigure(&p, 0, 1740, 400, 1160, part, 2.0);
    std::vector<int> xs;
    for (const CLine& l : Lines(p.calls))
      if (l.x1 == l.x2) xs.push_back(l.x1);
    ASSERT_EQ(static_cast<int>(xs.size()), c.lines) << c.bars << " " << c.ties;
    // Never at a corner bar: the first stands beside the middle bar.
    if (c.lines > 0) {
      EXPECT_EQ(xs[0], 39 + 2 * 322 / 4 + 13);
    }
    for (int x : xs) {
      EXPECT_GT(x, 39 + 13);
      EXPECT_LT(x, 39 + 322);
    }
  }
}

TEST_F(SheetBandTest, BarTextsOfAColumn) {
  Select(girdertest::kDrawingOneSpanRun);
  Part().TopSize[0] = 22, Part().TopCount[0] = 4;
  Part().TopSize[1] = 22, Part().TopCount[1] = 2;
  Part().BellyCount = 5;
  CountEveryZone();
  CRecordingPainter p;
  view.DrawSectionTexts(&p, *doc, 0, 40, *e, 0, 0, 2.0);
  const std::vector<std::string> texts = Texts(p.calls);
  EXPECT_EQ(texts.front(), "D22-  4");
  EXPECT_TRUE(Has(p.calls, "text 600,1730 align=5 h=50 esc=0 'D22-  4'"));
  EXPECT_TRUE(Has(p.calls, "text 600,1680 align=5 h=50 esc=0 'D22-  2'"));
  EXPECT_TRUE(Has(p.calls, "text 600,1474 align=5 h=50 esc=0 'D10-  5'"));
  EXPECT_TRUE(Has(p.calls, "'  D10-@ 200'"));
  // Five web bars: two width ties a section.
  EXPECT_TRUE(Has(p.calls, "'  D10- 2 @1000'"));
  EXPECT_EQ(Count(p.calls, "'" + e->GetSpanWork(0)->ZoneText(0) + "'"), 1);
  EXPECT_TRUE(Has(p.calls, "align=6 h=60"));  // the position name, 3 mm at zoom 2
}

TEST_F(SheetBandTest, StirrupCountTextByZoneShape) {
  Select(girdertest::kDrawingOneSpanRun);
  CountEveryZone();
  struct Case {
    int b1, b2, h1, h2, position, slot;
    const char* text;
  };
  const Case cases[] = {
      {300, 300, 700, 700, 1, 0, "  300×700 %d 本"},
      {300, 350, 700, 700, 1, 0, "  (350)×700 %d 本"},
      {300, 350, 700, 700, 0, 0, "  (300)×700 %d 本"},
      {300, 350, 700, 700, 1, 6, "  (300)×700 %d 巻"},
      {300, 300, 700, 650, 1, 0, "  300×(650) %d 本"},
      {300, 300, 700, 650, 1, 6, "  300×(700) %d 巻"},
      {300, 350, 700, 650, 2, 0, "  (350)×(650) %d 本"},
      {300, 350, 700, 650, 0, 0, "  (300)×(700) %d 本"},
  };
  for (const Case& c : cases) {
    e->GetSpanSection(0)->StirrupShape = c.slot;
    std::int32_t* zb = Zone(c.position);
    zb[kZWidth1] = c.b1, zb[kZWidth2] = c.b2, zb[kZHeight1] = c.h1, zb[kZHeight2] = c.h2;
    CRecordingPainter p;
    view.DrawSectionTexts(&p, *doc, 0, 40, *e, 0, c.position, 2.0);
    char expected[80];
    std::snprintf(expected, sizeof expected, c.text, zb[kZStirrups]);
    EXPECT_TRUE(Has(p.calls, "'" + std::string(expected) + "'")) << expected;
  }
}

TEST_F(SheetBandTest, TieAndWidthTieBlocks) {
  Select(girdertest::kDrawingOneSpanRun);
  Part().TieSize = 10, Part().TiePitch = 400, Part().TieCount = 2, Part().TieSpecial = 0;
  CountEveryZone();
  Zone(0)[kZHeight1] = 600, Zone(0)[kZHeight2] = 600;
  Zone(0)[kZWidth1] = 300, Zone(0)[kZWidth2] = 320;
  CRecordingPainter p;
  view.DrawSectionTexts(&p, *doc, 0, 40, *e, 0, 0, 2.0);
  EXPECT_TRUE(Has(p.calls, "'  D10- 2 @ 400'"));
  EXPECT_TRUE(Has(p.calls, "'  600 12 本'"));
  EXPECT_TRUE(Has(p.calls, "'  (300-320) " + std::to_string(Zone(0)[kZWidthTies]) + " 本'"));

  // A material kind outside 0..2 leaves the block out; so does a zone without ties.
  Part().TieSpecial = 3;
  CRecordingPainter q;
  view.DrawSectionTexts(&q, *doc, 0, 40, *e, 0, 0, 2.0);
  EXPECT_FALSE(Has(q.calls, "@ 400"));
  Part().TieSpecial = 1;
  Zone(0)[kZInnerTies] = 0;
  CRecordingPainter r;
  view.DrawSectionTexts(&r, *doc, 0, 40, *e, 0, 0, 2.0);
  EXPECT_FALSE(Has(r.calls, "@ 400"));
}

// The sketches of a column, split by their rows: stirrup 53..57 mm, tie 47..51, width tie 41..45.
struct CSketchRows {
  int stirrup = 0, tie = 0, widthTie = 0;
  int minX = 1 << 30, maxX = -(1 << 30);
};
CSketchRows SketchRows(const Calls& calls, double z) {
  CSketchRows r;
  for (const std::string& c : calls) {
    if (c.rfind("text", 0) == 0) continue;
    int x1, y1;
    if (std::sscanf(c.c_str(), "%*s %d,%d", &x1, &y1) != 2) continue;
    const double mm = y1 / (10 * z);
    if (mm >= 52.5 && mm <= 57.5) ++r.stirrup;
    else if (mm >= 46.5 && mm <= 51.5) ++r.tie;
    else if (mm >= 40.5 && mm <= 45.5) ++r.widthTie;
    else continue;
    for (int x : FigureXs({c})) r.minX = std::min(r.minX, x), r.maxX = std::max(r.maxX, x);
  }
  return r;
}

TEST_F(SheetBandTest, SketchesStandInTheirColumnAndAMissingShapeLosesOnlyItsSketch) {
  Select(girdertest::kDrawingOneSpanRun);
  ASSERT_GE(app.m_Catalogue.FindMainCode(3084), 0);
  ASSERT_GE(app.m_Catalogue.FindMainCode(3081), 0);
  Part().TieSize = 10, Part().TiePitch = 400, Part().TieCount = 2;
  CountEveryZone();
  const int x0 = 1000;
  auto draw = [&](int width, double z) {
    CRecordingPainter p;
    view.DrawSectionTexts(&p, *doc, x0, width, *e, 0, 0, z);
    return SketchRows(p.calls, z);
  };
  // The 4 mm boxes start 4.5 mm left of the column's first quarter, as in the DXF, where the
  // texts leave them room (40 mm); in narrower columns, whose texts come nearer, they move left,
  // never nearer than 0.5 mm to the column's line (23 mm: twelve positions of four spans, passed
  // as 16 columns).
  struct Case {
    int width;
    double z;
    int left;  // logical units from the column's left edge; -1: anywhere inside the column
  };
  for (const Case c : {Case{40, 1.0, 55}, Case{23, 1.0, -1}, Case{23, 297.0 / 420, -1},
                       Case{18, 2.0, -1}}) {
    const CSketchRows rows = draw(c.width, c.z);
    EXPECT_GT(rows.stirrup, 0) << c.width;
    EXPECT_GT(rows.tie, 0) << c.width;
    EXPECT_GT(rows.widthTie, 0) << c.width;
    EXPECT_GE(rows.minX, x0 + std::max(c.left, rbdraw::Trunc(5 * c.z))) << c.width << " " << c.z;
    // The figures keep a small margin inside their boxes.
    if (c.left >= 0) {
      EXPECT_LE(rows.minX, x0 + c.left + rbdraw::Trunc(10 * c.z)) << c.width << " " << c.z;
    }
    EXPECT_LE(rows.maxX, x0 + rbdraw::Trunc(c.width * 10 * c.z)) << c.width << " " << c.z;
  }

  const CSketchRows all = draw(18, 1.0);

  for (int code : {3081, 3084}) {
    const int i = app.m_Catalogue.FindMainCode(code);
    app.m_Catalogue.m_ShapeCodes[static_cast<size_t>(i)].MainCode = 0;
    const CSketchRows without = draw(18, 1.0);
    app.m_Catalogue.m_ShapeCodes[static_cast<size_t>(i)].MainCode = code;
    EXPECT_EQ(without.stirrup, all.stirrup) << code;
    EXPECT_EQ(without.tie, code == 3084 ? 0 : all.tie) << code;
    EXPECT_EQ(without.widthTie, code == 3081 ? 0 : all.widthTie) << code;
  }
}

TEST_F(SheetBandTest, EachSheetShapeDrawsInsideItsBox) {
  for (int slot = 0; slot < kSheetShapeCount; ++slot) {
    const CShapeRecord& shape = app.m_SheetShapes[static_cast<size_t>(slot)];
    ASSERT_EQ(shape.CustomCode, 4001 + slot);
    CRecordingPainter p;
    // The stirrup box of a column at x 1000, zoom 1: 4 mm square below y 57 mm.
    CSheetView::DrawBarShape(&p, &shape, 1000, 570, 1040, 610);
    ASSERT_FALSE(p.calls.empty()) << slot;
    for (const std::string& c : p.calls) {
      int x1, y1, x2, y2;
      if (std::sscanf(c.c_str(), "%*s %d,%d%*[ ,]%d,%d", &x1, &y1, &x2, &y2) != 4) continue;
      for (int x : {x1, x2}) {
        EXPECT_GE(x, 999) << slot << " " << c;
        EXPECT_LE(x, 1041) << slot << " " << c;
      }
      for (int y : {y1, y2}) {
        EXPECT_GE(y, 529) << slot << " " << c;
        EXPECT_LE(y, 571) << slot << " " << c;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Span band.

// The x of the first axis marker's centre.
int FirstAxisX(const Calls& calls) {
  for (const std::string& c : calls) {
    int l, t, r, b;
    if (std::sscanf(c.c_str(), "ellipse %d,%d,%d,%d", &l, &t, &r, &b) == 4) return (l + r) / 2;
  }
  return -1;
}

TEST_F(SheetBandTest, FirstAxisFromTheSheetEdge) {
  Select(girdertest::kDrawingGirderRun);
  doc->m_ScaleDenominator = 50;
  doc->m_PageFirstSpan[1] = 2;
  doc->m_PageSpanCount[1] = 3;
  struct Case {
    int page, Cf, mm;
  };
  for (const Case c : {Case{0, 250, 35}, Case{0, 0, 30}, Case{0, -100, 30}, Case{1, 250, 55},
                       Case{1, 0, 50}, Case{0, 249, 34}}) {
    doc->m_CalcInput.ColumnEnds[static_cast<size_t>(doc->m_PageFirstSpan[c.page])].LeftPart = c.Cf;
    CRecordingPainter p;
    view.DrawSpanBand(&p, *doc, 1.0, c.page, rbdraw::CSheetView::LayOutGirderView(*doc, c.page));
    EXPECT_EQ(FirstAxisX(p.calls), c.mm * 10) << c.page << " " << c.Cf;
  }
}

TEST_F(SheetBandTest, FaceDimensionsByOffsetAndWidth) {
  struct Case {
    int C, W;
    int a1, b1, t1, a2, b2, t2;  // xl 0, axis 1000, xr 2000 stand for the ends
  };
  const Case cases[] = {
      {200, 600, 0, 1000, 200, 1000, 2000, 400},
      {-50, 600, 1000, 0, 50, 0, 2000, 600},   // first swapped
      {700, 600, 0, 2000, 600, 2000, 1000, 100},  // second swapped
      {0, 600, 0, 1000, 0, 1000, 2000, 600},
  };
  for (const Case& c : cases) {
    const rbdraw::CBandFaceDims d = rbdraw::BandFaceDims(0, 1000, 2000, c.C, c.W);
    EXPECT_EQ((std::vector<int>{d.a1, d.b1, d.t1, d.a2, d.b2, d.t2}),
              (std::vector<int>{c.a1, c.b1, c.t1, c.a2, c.b2, c.t2}))
        << c.C << " " << c.W;
  }
}

TEST_F(SheetBandTest, DepthWidthAndAxisTexts) {
  Select(girdertest::kDrawingGirderRun);
  auto& in = doc->m_CalcInput;
  in.Spans[0].Level = -30;
  in.Spans[1].Level = 45;
  in.ColumnLines[0].GridName = "X 1";
  in.ColumnLines[1].GridName = "ABCDEFGHI";
  in.ColumnLines[2].GridName = "Ｘ１２３４";
  in.ColumnLines[3].GridName = "";
  in.ColumnLines[3].GridRef = "Ｘ　４";
  in.ColumnLines[4].GridName = "";
  in.ColumnLines[4].GridRef = "";
  CRecordingPainter p;
  view.DrawSpanBand(&p, *doc, 1.0, 0, rbdraw::CSheetView::LayOutGirderView(*doc, 0));
  const std::vector<std::string> t = Texts(p.calls);
  auto has = [&](const std::string& s) { return std::find(t.begin(), t.end(), s) != t.end(); };
  EXPECT_TRUE(has("   高さ   700 ( -  30 )    "));
  EXPECT_TRUE(has("   高さ   700 ( +  45 )    "));
  EXPECT_TRUE(has("   高さ   700 (±   0 )    "));
  EXPECT_TRUE(has("   幅     400 (  200/ 200 )"));
  EXPECT_TRUE(has("X1"));
  EXPECT_TRUE(has("ABCDEFG"));
  EXPECT_TRUE(has("Ｘ１２"));  // 6 bytes: the fourth character would be cut in half
  EXPECT_TRUE(has("Ｘ４"));
  EXPECT_FALSE(has("ABCDEFGH"));
  // Every column end of the page has its circle; the empty name draws none of its text.
  EXPECT_EQ(Count(p.calls, ",2600,"), 5);
  EXPECT_EQ(Count(p.calls, ",2500 brush=1"), 5);
}

// The connector lines between the band (110 mm) and the list (95 mm) at zoom 1.
std::vector<CLine> Connectors(const Calls& calls) {
  std::vector<CLine> out;
  for (const CLine& l : Lines(calls))
    if (l.y1 == 1100 && l.y2 == 950) out.push_back(l);
  return out;
}

TEST_F(SheetBandTest, ConnectorsPerPartCount) {
  Select(girdertest::kDrawingOneSpanRun);
  struct Case {
    int n, connectors;
  };
  for (const Case c : {Case{3, 4}, Case{2, 3}, Case{1, 2}, Case{7, 4}}) {
    (*e->GetSpanWork(0))[8] = c.n;
    CRecordingPainter p;
    view.DrawSpanBand(&p, *doc, 1.0, 0, rbdraw::CSheetView::LayOutGirderView(*doc, 0));
    const std::vector<CLine> lines = Connectors(p.calls);
    ASSERT_EQ(static_cast<int>(lines.size()), c.connectors) << c.n;
    // The last goes from the right column's left face to the span's right edge in the list.
    const CSpanWork& w = *e->GetSpanWork(0);
    const int N = doc->m_ScaleDenominator;
    EXPECT_EQ(lines.back().x1, (300 / N + 30) * 10 + (w[1] - 300) * 10 / N) << c.n;
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_GT(lines[i].x2, lines[i - 1].x2) << c.n;
  }
}

TEST_F(SheetBandTest, ASpanWithoutItsSectionDrawsItsBandAndAnEmptyColumn) {
  CGirderRegistration run = girdertest::MakeRegistration(7, "R7", 2, 1, 2, {"G5", "G9"});
  SaveGirderRun(fx.ProjectFolder(), run);
  ASSERT_TRUE(doc->SelectGirder(7));
  e = &doc->m_Engine;
  ASSERT_FALSE(doc->m_bCalculated);
  ASSERT_TRUE(e->IsSectionLoaded(0));
  ASSERT_FALSE(e->IsSectionLoaded(1));
  e->SetUpSpans();
  e->AssignSectionParts();
  doc->m_PageFirstSpan[0] = 0;
  doc->m_PageSpanCount[0] = 2;
  doc->m_MemberKind = 0;
  CRecordingPainter p;
  view.DrawSpanBand(&p, *doc, 1.0, 0, rbdraw::CSheetView::LayOutGirderView(*doc, 0));
  EXPECT_EQ(Connectors(p.calls).size(), 4u + 1u);
  const std::vector<std::string> t = Texts(p.calls);
  EXPECT_EQ(std::count(t.begin(), t.end(), "G9"), 2);  // band and list
}

TEST_F(SheetBandTest, PageOnScreen) {
  Select(girdertest::kDrawingGirderRun);
  doc->m_ZoomFactor = 1.0;
  // A window as large as the sheet: no edge, the sheet at the window's top left.
  CRecordingPainter girder;
  view.OnDraw(&girder, doc.get(), 4200, 2970);
  EXPECT_EQ(view.m_SheetLeft, 0);
  EXPECT_EQ(view.m_SheetBottom, -2970);
  EXPECT_TRUE(Has(girder.calls, "'G5'"));
  EXPECT_FALSE(Has(girder.calls, "line 0,-2970 4200,-2970"));

  // A larger window centres the sheet and draws its edge.
  CRecordingPainter wide;
  view.OnDraw(&wide, doc.get(), 5200, 3970);
  EXPECT_EQ(view.m_SheetLeft, 500);
  EXPECT_EQ(view.m_SheetBottom, -3470);
  EXPECT_TRUE(Has(wide.calls, "line 500,-3470 4700,-3470"));

  // A column sheet draws its frame only: the same calls as the title frame alone.
  doc->SelectColumn(girdertest::kDrawingColumnRun);
  CRecordingPainter column;
  view.OnDraw(&column, doc.get(), 4200, 2970);
  CRecordingPainter frame;
  view.DrawTitleFrame(&frame, rbdraw::TitleFrameDataOf(*doc), 1.0, false, doc->m_CurrentPage);
  EXPECT_EQ(column.calls, frame.calls);
  EXPECT_FALSE(Has(column.calls, "'G5'"));

  CRecordingPainter none;
  view.OnDraw(&none, nullptr, 4200, 2970);
  EXPECT_TRUE(none.calls.empty());
}

// ---------------------------------------------------------------------------------------------
// DXF.

// A face dimension's figure stands inside it where its printed width fits a quarter of a
// millimetre clear of each end, else beyond the dimension's end with a leader, in DXF as in
// print; inside, where its digits would come nearer the dimension's dots than a quarter of the
// font's size, it stands lifted off them (kBandFigureLiftMm), set by the band from its left
// end. At 1:20 the left face's dimension is C / 20 mm long and a two- or three-digit figure 3 or
// 4.5 mm wide in the 3 mm font: 50 and 65 are outside, 70 just fits and 99 fits, both lifted,
// and 150 stands on its line.
TEST_F(SheetBandTest, DxfFaceTextStandsInsideWhereItsPrintedWidthFits) {
  Select(girdertest::kDrawingOneSpanRun);
  ASSERT_EQ(doc->m_ScaleDenominator, 20);
  enum EWhere { kBeyond, kLifted, kOnItsLine };
  const struct {
    int C;
    EWhere where;
  } cases[] = {{50, kBeyond}, {65, kBeyond}, {70, kLifted}, {99, kLifted}, {150, kOnItsLine}};
  for (const auto& c : cases) {
    doc->m_CalcInput.ColumnEnds[0].LeftPart = c.C;
    const std::string figure = std::to_string(c.C);
    CRecordingPainter printed;
    view.DrawSpanBand(&printed, *doc, 1.0, 0, rbdraw::CSheetView::LayOutGirderView(*doc, 0));
    const char* align = c.where == kBeyond    ? "align=4 h=30 esc=0 '"
                        : c.where == kLifted ? "align=2 h=30 esc=0 '"
                                             : "align=6 h=30 esc=0 '";
    EXPECT_TRUE(Has(printed.calls, align + figure + "'")) << c.C;

    rbdraw::testing::CScratchFolder folder;
    CDxfWriter w;
    ASSERT_TRUE(w.Open(folder.Path(), "B.DXF"));
    rbdraw::WriteSheetDxfStart(w);
    view.DxfSpanBand(0, 1.0, *doc, 0, rbdraw::CSheetView::LayOutGirderView(*doc, 0), w);
    w.EndSection();
    ASSERT_TRUE(w.Close());
    const auto entities =
        rbdraw::testing::ReadDxfEntities(rbdraw::testing::ReadBytes(folder.File("B.DXF")));
    const auto it = std::find_if(entities.begin(), entities.end(), [&](const auto& e) {
      return e.type == "TEXT" && e.Utf8Text() == figure;
    });
    ASSERT_NE(it, entities.end()) << c.C;
    const rbdraw::CPageScale scale = rbdraw::PageScaleOf(*doc, 0);
    const int middle = (scale.DxfX(-c.C) + scale.DxfX(0)) / 2;
    if (c.where == kOnItsLine) {
      // Centred on the dimension's middle.
      EXPECT_EQ(it->Int(72), 1) << c.C;
      EXPECT_EQ(it->Int(11), middle) << c.C;
    } else if (c.where == kLifted) {
      // Its glyphs centred on the middle, its baseline the font's descent above the lifted foot.
      const double width = rbdraw::SheetTextWidth(figure, 3);
      EXPECT_EQ(it->Int(72), 0) << c.C;
      EXPECT_NEAR(it->Int(10), middle - width / 2 * rbdraw::kDxfPerMmX, 2) << c.C;
      EXPECT_NEAR(it->Int(20),
                  rbdraw::DxfSheetY(235 + rbdraw::kBandFigureLiftMm +
                                    rbdraw::kSheetFontDescent * 3),
                  2)
          << c.C;
    } else {
      // Ending 0.8 of the font's size (2.4 mm) left of the left face, its leader 1.5 printed
      // widths long from the face.
      EXPECT_EQ(it->Int(72), 2) << c.C;
      EXPECT_EQ(it->Int(11), scale.DxfX(-c.C) - rbdraw::Trunc(0.8 * 3 * rbdraw::kDxfPerMmY))
          << c.C;
      const auto leader = std::next(it);
      ASSERT_NE(leader, entities.end());
      EXPECT_EQ(leader->type, "LINE");
      EXPECT_EQ(leader->Int(10), scale.DxfX(-c.C));
      EXPECT_EQ(leader->Int(11),
                scale.DxfX(-c.C) - rbdraw::Trunc(1.5 * 3 * rbdraw::kDxfPerMmX));
    }
  }
}

TEST_F(SheetBandTest, DxfBandPutsBackTheWriterSettings) {
  Select(girdertest::kDrawingGirderRun);
  rbdraw::testing::CScratchFolder folder;
  CDxfWriter w;
  ASSERT_TRUE(w.Open(folder.Path(), "B.DXF"));
  w.SetLayer("X"), w.SetColor(2), w.SetLineType("CENTER1"), w.SetTextHeight(777);
  view.DxfSpanBand(0, 1.0, *doc, 1, rbdraw::CSheetView::LayOutGirderView(*doc, 1), w);
  EXPECT_EQ(w.SetLayer("A"), "X");
  EXPECT_EQ(w.SetColor(1), 2);
  EXPECT_EQ(w.SetLineType("CONTINUOUS"), "CENTER1");
  EXPECT_EQ(w.GetTextHeight(), 777);
  ASSERT_TRUE(w.Close());
}

}  // namespace

namespace {

// Taken before any fixture moves the working folder into its program folder.
const std::filesystem::path kBandSourceDir = rbtest::SourceDir();

// Run 1 of the drawing project, band and list of its one page, alone after the tables. The
// result must equal the reviewed file tests/expected/band_run1.dxf byte for byte; check_dxf.py
// reads that file with an independent reader. RB_UPDATE_EXPECTED=1 rewrites it (review the
// difference before committing).
TEST_F(SheetBandTest, BandOfRunOneEqualsTheReviewedFile) {
  Select(girdertest::kDrawingOneSpanRun);
  rbdraw::testing::CScratchFolder folder;
  CDxfWriter w;
  ASSERT_TRUE(w.Open(folder.Path(), "BAND.DXF"));
  rbdraw::WriteSheetDxfStart(w);
  view.DxfSpanBand(0, 1.0, *doc, 0, rbdraw::CSheetView::LayOutGirderView(*doc, 0), w);
  w.EndSection();
  ASSERT_TRUE(w.Close());
  const std::string written = rbdraw::testing::ReadBytes(folder.File("BAND.DXF"));
  const std::string expected =
      (kBandSourceDir / "drawing/tests/expected/band_run1.dxf").string();
  if (const char* update = std::getenv("RB_UPDATE_EXPECTED"); update && *update == '1')
    rbdraw::testing::WriteBytes(expected, written);
  EXPECT_EQ(written, rbdraw::testing::ReadBytes(expected));
}

}  // namespace
