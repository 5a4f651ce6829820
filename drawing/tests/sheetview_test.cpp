// The sheet view's plain part: the zoom grid, the diameter marks on a painter and in DXF, the
// shape lookup by main code, and the title frame on the recording painter.
#include "drawing/sheetview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/platform/text.h"
#include "drawing/recordingpainter.h"
#include "drawing/tests/dxftest.h"

#include "drawing/testing/recordedcalls.h"

namespace {

using rbdraw::CDxfWriter;
using rbdraw::CRecordingPainter;
using rbdraw::CSheetView;
using rbdraw::CTitleFrameData;
using drawtest::Calls;
using drawtest::Count;
using drawtest::Texts;

// Lines carry the width of the pen they were drawn with.
class CPenPainter : public CRecordingPainter {
 public:
  void LineTo(int x, int y) override {
    CRecordingPainter::LineTo(x, y);
    calls.back() += " pen=" + std::to_string(CurrentPen().width);
    if (CurrentPen().color != rbdraw::kBlack) calls.back() += " grey";
  }
  // A narrowed text's width factor after it: " f=" and the factor.
  void TextOut(int x, int y, std::string_view text) override {
    CRecordingPainter::TextOut(x, y, text);
    if (TextWidthFactor() != 1) calls.back() += " f=" + std::to_string(TextWidthFactor());
  }
};


bool HasCall(const Calls& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(SheetZoom, StaysOnTheGridBetweenAQuarterAndFive) {
  double z = 0.5;
  for (int i = 0; i < 3; ++i) z = rbdraw::ZoomOut(z);
  EXPECT_DOUBLE_EQ(z, 0.25);
  z = rbdraw::kStandardZoom;
  for (int i = 0; i < 16; ++i) z = rbdraw::ZoomIn(z);
  EXPECT_DOUBLE_EQ(z, 5.0);
  EXPECT_DOUBLE_EQ(rbdraw::ZoomIn(z), 5.0);
  EXPECT_EQ(rbdraw::SheetScrollSize(1.0).cx, 4200);
  EXPECT_EQ(rbdraw::SheetScrollSize(1.0).cy, 2970);
  EXPECT_EQ(rbdraw::SheetScrollSize(0.25).cx, 1050);
  EXPECT_EQ(rbdraw::SheetScrollSize(0.25).cy, 742);
}

struct MarkCase {
  int code;
  Calls painter;  // size 12 at (100, 200): h 6, s/6 2, s/3 4
  int dxfCircles;
  int dxfLines;
};

TEST(JointMark, DrawsTheFigureOfEachCode) {
  const std::vector<MarkCase> cases = {
      {10, {"ellipse 98,198,103,203 brush=0"}, 1, 0},
      {-2, {"line 94,194 107,207", "line 94,206 107,193"}, 0, 2},
      {16, {"ellipse 94,194,107,207 brush=1", "line 94,194 107,207"}, 1, 1},
      {-4, {"ellipse 94,194,107,207 brush=0"}, 1, 0},
      {22, {"ellipse 94,194,107,207 brush=1"}, 1, 0},
      {25, {"ellipse 94,194,107,207 brush=1", "ellipse 98,198,103,203 brush=0"}, 2, 0},
      {29, {"ellipse 94,194,107,207 brush=1", "line 94,194 107,208", "line 94,206 107,193"}, 1, 2},
      {-7, {"ellipse 94,194,107,207 brush=1", "line 94,194 107,208", "line 94,206 107,193"}, 1, 2},
      {35, {"ellipse 94,194,107,207 brush=1", "ellipse 96,196,105,205 brush=1"}, 2, 0},
      {-12, {"ellipse 94,194,107,207 brush=1", "ellipse 96,196,105,205 brush=1"}, 2, 0},
      {12, {}, 0, 0},
      {0, {}, 0, 0},
      {-13, {}, 0, 0},
  };
  for (const MarkCase& c : cases) {
    CRecordingPainter p;
    const rbdraw::CSheetBrush before = p.CurrentBrush();
    CSheetView::DrawJointMark(&p, 100, 200, -12, c.code);  // the size counts by its magnitude
    EXPECT_EQ(p.calls, c.painter) << c.code;
    EXPECT_EQ(p.CurrentBrush(), before) << c.code;

    rbdraw::testing::CScratchFolder folder;
    CDxfWriter w;
    ASSERT_TRUE(w.Open(folder.Path(), "M.DXF"));
    CSheetView::DxfJointMark(100, 200, 12, c.code, w);
    ASSERT_TRUE(w.Close());
    const std::string dxf = rbdraw::testing::ReadBytes(folder.File("M.DXF"));
    auto count = [&](const std::string& entity) {
      int n = 0;
      for (std::size_t at = 0; (at = dxf.find("  0\r\n" + entity + "\r\n", at)) != std::string::npos;
           ++at)
        ++n;
      return n;
    };
    const int circles = count("CIRCLE"), lines = count("LINE");
    EXPECT_EQ(circles, c.dxfCircles) << c.code;
    EXPECT_EQ(lines, c.dxfLines) << c.code;
  }
}

TEST(JointMark, DxfLinesOfCode29EndUnevenly) {
  rbdraw::testing::CScratchFolder folder;
  CDxfWriter w;
  ASSERT_TRUE(w.Open(folder.Path(), "M.DXF"));
  CSheetView::DxfJointMark(100, 200, 12, 29, w);
  ASSERT_TRUE(w.Close());
  const std::string dxf = rbdraw::testing::ReadBytes(folder.File("M.DXF"));
  // First line to y + h + 1 (207), second to y - h - 1 (193), both at x + h + 1 (107).
  EXPECT_NE(dxf.find(" 11\r\n107\r\n 21\r\n207\r\n"), std::string::npos);
  EXPECT_NE(dxf.find(" 11\r\n107\r\n 21\r\n193\r\n"), std::string::npos);
  EXPECT_EQ(dxf.find(" 21\r\n208\r\n"), std::string::npos);
}

TEST(ShapeIndex, FindsTheFirstShapeOfAMainCode) {
  CShapeCatalogue c;
  c.m_nShapeCount = 3;
  c.m_ShapeCodes[0].MainCode = 7;
  c.m_ShapeCodes[1].MainCode = 12;
  c.m_ShapeCodes[2].MainCode = 12;
  c.m_ShapeCodes[3].MainCode = 40;  // beyond the count
  int index = -5;
  EXPECT_TRUE(CSheetView::FindShapeIndex(&c, 12, index));
  EXPECT_EQ(index, 1);
  index = -5;
  EXPECT_FALSE(CSheetView::FindShapeIndex(&c, 40, index));
  EXPECT_FALSE(CSheetView::FindShapeIndex(&c, 99, index));
  EXPECT_FALSE(CSheetView::FindShapeIndex(nullptr, 7, index));
  EXPECT_EQ(index, -5);

  CRecordingPainter p;
  p.SetTextAlign(rbdraw::ETextAlign::CentreBottom);
  CSheetView::DrawBarShape(&p, nullptr, 0, 100, 100, 0);  // a missing shape draws no sketch
  EXPECT_TRUE(p.calls.empty());
  EXPECT_EQ(p.Align(), rbdraw::ETextAlign::CentreBottom);
}

TEST(BarShape, DrawsTheSketchAndPutsTheAlignmentBack) {
  CShapeRecord shape;
  shape.AvailablePoint = 1;
  shape.Fields[0].Status = 1;
  shape.Fields[0].Detail = "10-0-10-50";
  CRecordingPainter p;
  p.SetTextAlign(rbdraw::ETextAlign::RightBottom);
  CSheetView::DrawBarShape(&p, &shape, 1000, 2000, 1100, 1900);
  EXPECT_EQ(p.calls, Calls{"line 1010,2000 1010,1950"});
  EXPECT_EQ(p.Align(), rbdraw::ETextAlign::RightBottom);
}

CTitleFrameData GirderSheet() {
  CTitleFrameData d;
  d.MemberKind = 0;
  d.ViewMode = 3;
  d.PageCount = 5;
  d.ScaleDenominator = 50;
  d.FileNumber = "No.12";
  d.Construction = "工事A";
  d.Builder = "施工B";
  d.Date = "2026.12.13";
  d.DrawingName = "配筋図";
  d.Notes = {"40d", "10d", "", "", "", "", "40"};
  d.DrawingNo[2] = "S-3";
  return d;
}

TEST(TitleCaption, NamesTheViewAndThePage) {
  CTitleFrameData d = GirderSheet();
  EXPECT_EQ(rbdraw::TitleCaption(d, 2), "(平面)-下補強筋( 3/ 5)");
  d.ViewMode = -1;
  d.PageCount = 1;
  EXPECT_EQ(rbdraw::TitleCaption(d, 0), "(立面) 　　　　( 1/ 1)");
  d.PageCount = 13;  // pages beyond the tenth keep their suffix
  EXPECT_EQ(rbdraw::TitleCaption(d, 10), "(立面) 　　　　(11/13)");
  EXPECT_EQ(rbdraw::TitleCaption(d, 13), "(立面) 　　　　");
  EXPECT_EQ(rbdraw::TitleCaption(d, -1), "(立面) 　　　　");
  d.MemberKind = 1;
  EXPECT_EQ(rbdraw::TitleCaption(d, 0), "");
}

TEST(ScaleText, ShortAtZoomOneElseWithThePercentage) {
  EXPECT_EQ(rbdraw::ScaleText(50, 1.0), "1: 50");
  EXPECT_EQ(rbdraw::ScaleText(150, 1.0005), "1:150");
  EXPECT_EQ(rbdraw::ScaleText(50, 0.5), "1: 50(50.0%)");
  EXPECT_EQ(rbdraw::ScaleText(50, 297.0 / 420.0), "1: 50(70.7%)");
  EXPECT_EQ(rbdraw::ScaleText(50, 1.25), "1: 50(125.0%)");
}

Calls Frame(const CTitleFrameData& d, double zoom, bool edge, int page) {
  CSheetView v;
  v.SetScreenSheet(zoom);
  CPenPainter p;
  p.SetTextAlign(rbdraw::ETextAlign::CentreBottom);
  v.DrawTitleFrame(&p, d, zoom, edge, page);
  EXPECT_EQ(p.Align(), rbdraw::ETextAlign::CentreBottom);
  EXPECT_EQ(p.CurrentPen(), rbdraw::CSheetPen{});
  return p.calls;
}

TEST(TitleFrame, LinesStandAtTheirPlacesWithTheirPens) {
  // Zoom 1.0: sheet bottom -2970, 10 units a mm.
  const Calls c = Frame(GirderSheet(), 1.0, true, 2);
  EXPECT_TRUE(HasCall(c, "line 0,-2970 4200,-2970 pen=5 grey"));
  EXPECT_EQ(Count(c, " grey"), 4);
  EXPECT_TRUE(HasCall(c, "line 100,-2870 4100,-2870 pen=7"));   // border bottom
  EXPECT_TRUE(HasCall(c, "line 100,-2590 4100,-2590 pen=7"));   // top of the strip
  EXPECT_TRUE(HasCall(c, "line 100,-2830 500,-2830 pen=3"));    // notes row at 14 mm
  EXPECT_TRUE(HasCall(c, "line 1680,-2870 1680,-2590 pen=7"));  // block vertical at 168 mm
  EXPECT_TRUE(HasCall(c, "line 3850,-2770 3850,-2590 pen=7"));  // 385 from 20 mm
  EXPECT_TRUE(HasCall(c, "line 3600,-2680 3850,-2680 pen=7"));  // 29 mm
  // Rulings: dashes of 15 units every 30 from x 500 to 1680.
  EXPECT_TRUE(HasCall(c, "line 500,-2830 515,-2830 pen=3"));
  EXPECT_TRUE(HasCall(c, "line 530,-2830 545,-2830 pen=3"));
  EXPECT_EQ(Count(c, ",-2830 pen=3"), 1 + 40);  // the notes row and 40 dashes

  EXPECT_TRUE(HasCall(c, "text 2410,-2710 align=1 h=40 esc=0 '工事A'"));
  // The caption's right end 1 mm short of the 縮尺/日付 boxes' line at 360 mm.
  EXPECT_TRUE(HasCall(c, "text 3590,-2750 align=3 h=28 esc=0 '(平面)-下補強筋( 3/ 5)'"));
  EXPECT_TRUE(HasCall(c, "text 4070,-2860 align=4 h=50 esc=0 'No.12'"));
  EXPECT_TRUE(HasCall(c, "text 3975,-2680 align=5 h=50 esc=0 'S-3'"));
  EXPECT_TRUE(HasCall(c, "text 3636,-2680 align=2 h=45 esc=0 '1: 50'"));  // 360 mm + trunc(0.8 x 45)
  EXPECT_TRUE(HasCall(c, "text 260,-2600 align=0 h=28 esc=0 '40d'"));
  // Legend marks: size 24 at y 12 mm, every width of "D10    " (7 bytes x 14).
  EXPECT_TRUE(HasCall(c, "ellipse 516,-2854,525,-2845 brush=0"));  // -1 at (520, -2850)
  EXPECT_TRUE(HasCall(c, "ellipse 704,-2862,729,-2837 brush=1"));  // -3 at x 520 + 2 x 98
  EXPECT_EQ(Count(c, "'(平面)"), 1);
  EXPECT_EQ(Count(c, "ellipse"), 1 + 0 + 1 + 1 + 1 + 2 + 1 + 2);
}

TEST(TitleFrame, ScaleTextAndCaptionFollowZoomPageAndSheet) {
  EXPECT_TRUE(HasCall(Frame(GirderSheet(), 0.5, false, 2),
                  "text 1812,-1340 align=2 h=16 esc=0 '1: 50(50.0%)'"));
  EXPECT_TRUE(HasCall(Frame(GirderSheet(), 1.25, false, 2),
                  "text 4532,-3350 align=2 h=40 esc=0 '1: 50(125.0%)'"));
  EXPECT_EQ(Count(Frame(GirderSheet(), 0.5, false, 2), " grey"), 0);

  CTitleFrameData d = GirderSheet();
  d.ViewMode = -1;
  d.PageCount = 1;
  EXPECT_EQ(Count(Frame(d, 1.0, false, 0), "'(立面) 　　　　( 1/ 1)'"), 1);
  EXPECT_EQ(Count(Frame(d, 1.0, false, 4), "'(立面) 　　　　'"), 1);  // outside the sheet

  d.MemberKind = 1;
  const Calls column = Frame(d, 1.0, false, 0);
  EXPECT_EQ(Count(column, "(立面)"), 0);
  EXPECT_EQ(Count(column, "'備考'"), 1);

  // Empty items draw nothing; labels and lines stay.
  const Calls empty = Frame(CTitleFrameData{}, 1.0, false, 0);
  const Calls full = Frame(GirderSheet(), 1.0, false, 2);
  EXPECT_EQ(Count(empty, "line "), Count(full, "line "));
  EXPECT_EQ(Count(empty, "text "), Count(full, "text ") - 1 - 3 - 1 - 3 - 2);
}

// Long texts of the band and the list stay in their boxes: each as it stands where it fits, else
// in a smaller font (down to 0.6 of its size), cut between characters where that is still too
// wide.
TEST(FitSheetText, ShrinksDownToItsLeastSizeThenCutsBetweenCharacters) {
  std::string long300;
  while (rbtext::Cp932ByteLength(long300) < 300) long300 += "工事A";
  struct Case {
    const char* name;
    std::string text;
    double font, box;
    std::string fitted;
    double fittedFont;
  };
  const Case cases[] = {
      {"fits", "工事A", 4, 10, "工事A", 4},
      {"shrinks", "ABCDEFGHIJ", 4, 16, "ABCDEFGHIJ", 3.2},
      {"at its least size", "ABCDEFGHIJ", 4, 12, "ABCDEFGHIJ", 2.4},
      {"cut", "ABCDEFGHIJ", 4, 9.6, "ABCDEFGH", 2.4},
      {"no half character", "A工事", 4, 4.8, "A工", 2.4},
      {"no room", "A", 5, 0, "", 3},
      {"empty", "", 5, 10, "", 5},
  };
  for (const Case& c : cases) {
    const rbdraw::CFittedText f = rbdraw::FitSheetText(c.text, c.font, c.box);
    EXPECT_EQ(f.text, c.fitted) << c.name;
    EXPECT_NEAR(f.fontMm, c.fittedFont, 1e-9) << c.name;
    EXPECT_LE(rbdraw::SheetTextWidth(f.text, f.fontMm), c.box + 1e-9) << c.name;
  }
  // A 300-byte name in a 118 mm box: 98 bytes at 2.4 mm, 97 where the 98th
  // would be half a character.
  const rbdraw::CFittedText name = rbdraw::FitSheetText(long300, 4, 118);
  EXPECT_EQ(rbtext::Cp932ByteLength(name.text), 97u);
  EXPECT_EQ(name.text, long300.substr(0, name.text.size()));

}

// A title item is fitted whole, as the lists' cells are: as it stands where it fits, else
// narrowed down to half its width and then made lower, never cut, its height in the output's
// whole units and its width that of the rule at any fraction of a unit. A 300-byte construction
// name in its 118 mm box at the print's 0.1 mm (40 units high, the box 1180 units) keeps every
// byte and fills the box; at a quarter zoom (10 units, the box 295) the same; a text that would
// be lower than a unit stays one unit high and narrower.
TEST(FitTitleText, NarrowsThenLowersAndKeepsTheWholeWidth) {
  struct Case {
    const char* name;
    double bytes;
    int height;
    double box;
    int fittedHeight;
    double widthFactor;
  };
  const Case cases[] = {
      {"fits", 5, 40, 100, 40, 1},
      {"narrowed", 10, 40, 160, 40, 0.8},
      {"narrowed to half", 10, 40, 100, 40, 0.5},
      {"then lower", 10, 40, 50, 20, 0.5},
      {"lower to whole units", 300, 40, 1180, 15, 1180.0 / 6000 * 40 / 15},
      {"a quarter zoom", 300, 10, 295, 3, 295.0 / 1500 * 10 / 3},
      {"lower than a unit", 300, 7, 57.5, 1, 57.5 / 1050 * 7},
      {"empty", 0, 50, 100, 50, 1},
  };
  for (const Case& c : cases) {
    const double width = c.bytes * c.height / 2;
    const rbdraw::CTitleFit f = rbdraw::FitTitleText(width, c.height, c.box);
    EXPECT_EQ(f.height, c.fittedHeight) << c.name;
    EXPECT_NEAR(f.widthFactor, c.widthFactor, 2e-6) << c.name;
    const double fitted = c.bytes * f.height / 2 * f.widthFactor;
    EXPECT_LE(fitted, c.box) << c.name;
    if (width > c.box) { EXPECT_GT(fitted, c.box - 0.01) << c.name; }
  }
}

// Every DXF text is measured alike, as a CAD program draws it: in the printed font whose
// capitals are its height, a byte 0.5 / 0.725 of the height, in the height's own units (a CAD
// program's units are as long along x as along y). A text written at the height of the printed
// font's capitals (`DxfSheetTextHeight`, as the band, the list and the elevation write theirs) is
// as wide as the print sets it, in units of the sheet's y: its width neither gains nor loses the
// 0.72 % by which the sheet's x unit is shorter.
TEST(DxfTextWidth, IsTheFontsWidthAtTheHeightOfItsCapitals) {
  for (const double fontMm : {2.8, 3.0, 4.0, 5.0}) {
    for (const char* text : {"X1", "G5", "高さ  700 (±   0 )", " 2026年12月15日"}) {
      const double printed = rbdraw::SheetTextWidth(text, fontMm) * rbdraw::kDxfPerMmY;
      const double measured = rbdraw::DxfTextWidth(text, rbdraw::DxfSheetTextHeight(fontMm));
      EXPECT_LE(measured, printed) << fontMm << " " << text;
      EXPECT_GT(measured, printed - 0.002 * printed) << fontMm << " " << text;
    }
  }
  EXPECT_NEAR(rbdraw::DxfTextWidth("A", 1000), 1000 * 0.5 / 0.725, 1e-9);
  EXPECT_NEAR(rbdraw::DxfTextWidth("工", 1000), 1000 / 0.725, 1e-9);
}

// The DXF title frame's texts stay inside their boxes by the printed font's measure
// (`HandDxfTextWidth`): no text crosses a line of the frame (the border's included) along its
// baseline and its height, and no line runs through a text's glyphs (the legend D10 .. D32 stands
// on its baseline over the first remark line, which is broken behind it). Long names, notes and
// drawing numbers, a 30-byte file number, a 15-byte drawing number, the date as the sheet
// writes it, and the captions of a plan and of the elevation.
TEST(DxfTitleFrame, TextsStayInsideTheirBoxes) {
  std::string long300;
  while (rbtext::Cp932ByteLength(long300) < 300) long300 += "工事A";
  CTitleFrameData everything = GirderSheet();
  everything.Construction = everything.DrawingName = everything.Builder = everything.Date =
      everything.FileNumber = long300;
  for (std::string& note : everything.Notes) note = long300;
  for (std::string& number : everything.DrawingNo) number = long300;
  CTitleFrameData issued = GirderSheet();
  issued.ViewMode = -1;
  issued.Construction = "東京都千代田区丸の内一丁目共同住宅新築工事（第二期）";
  issued.Builder = "株式会社サンプル建設工業所";
  issued.DrawingName = "(基礎小梁)-[X1-X15通り:Y1-Y9通り]:<49連配筋図> [地下2階]";
  issued.Date = " 2026年12月15日";
  issued.FileNumber = "123456789012345678901234567890";
  for (std::string& number : issued.DrawingNo) number = "S-2026-0001-999";

  rbdraw::testing::CScratchFolder folder;
  int file = 0;
  for (const CTitleFrameData& d : {everything, issued}) {
    for (int page = 0; page < d.PageCount; ++page) {
      const std::string name = "F" + std::to_string(++file) + ".DXF";
      CDxfWriter w;
      ASSERT_TRUE(w.Open(folder.Path(), name));
      w.BeginEntities();
      CSheetView::DxfTitleFrame(d, page, w);
      w.EndSection();
      ASSERT_TRUE(w.Close());
      struct CLine {
        int x, y1, y2;
      };
      std::vector<CLine> verticals, horizontals;  // a horizontal's x holds its y, y1 y2 its x
      const auto entities =
          rbdraw::testing::ReadDxfEntities(rbdraw::testing::ReadBytes(folder.File(name)));
      for (const auto& e : entities) {
        if (e.type == "LINE" && e.Int(10) == e.Int(11))
          verticals.push_back({e.Int(10), std::min(e.Int(20), e.Int(21)),
                               std::max(e.Int(20), e.Int(21))});
        if (e.type == "LINE" && e.Int(20) == e.Int(21))
          horizontals.push_back({e.Int(20), std::min(e.Int(10), e.Int(11)),
                                 std::max(e.Int(10), e.Int(11))});
      }
      ASSERT_GE(verticals.size(), 8u);
      int texts = 0;
      for (const auto& e : entities) {
        if (e.type != "TEXT") continue;
        ++texts;
        const std::string text = e.Utf8Text();
        const int left = e.Int(10), y = e.Int(20), h = e.Int(40);
        const double right = left + rbdraw::testing::HandDxfTextWidth(text, h) * e.Real(41);
        for (const CLine& l : verticals) {
          if (l.y2 <= y || l.y1 >= y + h || l.x == 500 || l.x == 58900) continue;
          EXPECT_FALSE(left < l.x && right > l.x)
              << "page " << page << " '" << text << "' " << left << ".." << right << " over "
              << l.x;
        }
        // Nor does a line run through its glyphs, from its baseline up to its capitals' tops.
        for (const CLine& l : horizontals)
          EXPECT_FALSE(l.x > y && l.x < y + h && l.y1 < right && l.y2 > left)
              << "page " << page << " '" << text << "' at " << y << " under the line at " << l.x
              << " from " << l.y1 << " to " << l.y2;
        EXPECT_GE(left, 1890) << text;
        EXPECT_LE(right, 57510) << text;
      }
      EXPECT_GT(texts, 30);
    }
  }
}

// A long title item is shown whole, narrowed and then made lower to fit its box: a 300-byte
// construction name, drawing name, builder and date, a 53-character file number and a
// 40-character drawing number, each ending at its box's end (within a hundredth of a unit) at
// the print's zoom as at the screen's smallest, where its glyphs are narrower than a unit.
TEST(TitleFrame, LongItemsAreFittedWholeToTheirBoxes) {
  std::string long300;
  while (rbtext::Cp932ByteLength(long300) < 300) long300 += "工事A";
  const std::string fileNumber = "S01-LONG-FILE-NUMBER-0123456789-ABCDEFGHIJ-0123456789";
  const std::string drawingNumber = "S01-LONG-DRAWING-NUMBER-0123456789-ABCDE";
  CTitleFrameData d = GirderSheet();
  d.Construction = d.DrawingName = d.Builder = d.Date = long300;
  d.FileNumber = fileNumber;
  d.DrawingNo[2] = drawingNumber;
  for (const double zoom : {1.0, 0.25}) {
    const Calls c = Frame(d, zoom, false, 2);
    // At zoom 1.0 the sheet's bottom is at -2970, 10 units a mm.
    auto at = [&](double xMm, double yMm) {
      return std::to_string(rbdraw::Trunc(xMm * 10 * zoom)) + "," +
             std::to_string(rbdraw::Trunc(-297 * 10 * zoom) + rbdraw::Trunc(yMm * 10 * zoom));
    };
    struct Case {
      std::string call;  // the text's point and alignment in the recording
      std::string text;
      double box;  // sheet mm
    };
    for (const Case& k : {Case{"text " + at(241, 26) + " align=1 ", long300, 118},
                          Case{"text " + at(241, 12) + " align=1 ", long300, 118},
                          Case{"text " + at(169, 12) + " align=1 ", long300, 70},
                          Case{"text " + at(361, 23.2) + " align=0 ", long300, 23},
                          Case{"text " + at(407, 11) + " align=4 ", fileNumber, 46},
                          Case{"text " + at(397.5, 29) + " align=5 ", drawingNumber, 23}}) {
      const auto it = std::find_if(c.begin(), c.end(), [&](const std::string& s) {
        return s.rfind(k.call, 0) == 0;
      });
      ASSERT_NE(it, c.end()) << k.call << " at zoom " << zoom;
      const std::size_t open = it->find('\''), close = it->rfind('\'');
      EXPECT_EQ(it->substr(open + 1, close - open - 1), k.text) << *it;
      const std::size_t f = it->find(" f=", close);
      ASSERT_NE(f, std::string::npos) << *it;
      const double height = std::atoi(it->c_str() + it->find("h=") + 2);
      const double width = rbdraw::SheetTextWidth(k.text, height) * std::atof(it->c_str() + f + 3);
      const double box = k.box * 10 * zoom;
      EXPECT_LE(width, box + 1e-9) << *it;
      EXPECT_GT(width, box - 0.01) << *it;
    }
  }
}

}  // namespace
