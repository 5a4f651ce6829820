// The drawing kit: the sheet font, the chain line (ending on lines that would loop without end),
// the screen dimension figure, and the shape sketch on a sheet painter and in DXF.
#include "drawing/draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/recordingpainter.h"
#include "drawing/shapesketch.h"
#include "drawing/tests/dxftest.h"

#include "drawing/testing/recordedcalls.h"

namespace {

using rbdraw::CDimensionSpec;
using rbdraw::CDraw;
using rbdraw::CDxfWriter;
using rbdraw::CRecordingPainter;
using drawtest::Calls;

// The font is first given an italic flag and a 900 escapement, and the whole struct is compared
// afterwards. InitLogFont therefore has to clear what the caller left in the font as well as set
// the five sheet values, and any field it misses fails the comparison.
TEST(Draw, InitLogFontGivesTheSheetFont) {
  CLogFont font;
  font.lfItalic = 1;
  font.lfEscapement = 900;
  CDraw::InitLogFont(font);
  CLogFont expected;
  expected.lfHeight = 40;
  expected.lfWeight = 150;
  expected.lfCharSet = 128;
  expected.lfQuality = 1;
  expected.lfPitchAndFamily = 0x20;
  expected.lfFaceName = "ＭＳ ゴシック";
  EXPECT_EQ(font, expected);
}

// Seven members are given other values first, so the checks on them prove that InitDimension
// overwrites a used spec: offset goes from 0 to 12, endMark2 from 1 to 0, and the text becomes
// empty.
TEST(Draw, InitDimensionGivesTheDefaults) {
  CDimensionSpec d;
  d.x1 = 5, d.offset = 0, d.endMark2 = 1, d.textMode = 2, d.extraAngle = 1.0, d.text = "x";
  CDraw::InitDimension(d);
  EXPECT_EQ(d.x1, 0);
  EXPECT_EQ(d.extension1, 1);
  EXPECT_EQ(d.extension2, 1);
  EXPECT_EQ(d.endMark2, 0);
  EXPECT_EQ(d.markSize1, 1);
  EXPECT_EQ(d.offset, 12);
  EXPECT_EQ(d.textMode, 0);
  EXPECT_EQ(d.extraAngle, 0.0);
  EXPECT_EQ(d.text, "");
}

// One chain and the exact calls it must record, in drawing order. The name becomes the suffix of
// the generated test, so it has to be unique among the cases and hold only letters, digits and
// underscores.
struct ChainCase {
  const char* name;
  int x1, y1, x2, y2, pitch;
  Calls calls;
};

class ChainLine : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainLine, DrawsDashesAndDots) {
  const ChainCase& c = GetParam();
  CRecordingPainter p;
  CDraw::DrawChainLine(&p, c.x1, c.y1, c.x2, c.y2, c.pitch);
  EXPECT_EQ(p.calls, c.calls);
}

// A pitch of 200 gives a dash of 140, a gap of 20, a dot of 20 and a gap of 20, and then repeats.
// At length 1000 the sixth dash starts exactly on the end and is recorded with zero length. At 300
// the second dash (200 to 340) is cut to 300, and at 150 the dot due at 160 lies past the end and
// is dropped. At pitch 1 the dash and the dot both come out with zero length, and the chain stops
// after one of each.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChainLine,
    ::testing::Values(
        ChainCase{"HorizontalEndsWithAZeroDash", 0, 0, 1000, 0, 200,
                  {"line 0,0 140,0", "line 160,0 180,0", "line 200,0 340,0", "line 360,0 380,0",
                   "line 400,0 540,0", "line 560,0 580,0", "line 600,0 740,0", "line 760,0 780,0",
                   "line 800,0 940,0", "line 960,0 980,0", "line 1000,0 1000,0"}},
        ChainCase{"LastDashCutAtTheEnd", 0, 0, 300, 0, 200,
                  {"line 0,0 140,0", "line 160,0 180,0", "line 200,0 300,0"}},
        ChainCase{"DotBeyondTheEndIsNotDrawn", 0, 0, 150, 0, 200, {"line 0,0 140,0"}},
        ChainCase{"VerticalDownwards", 0, 0, 0, -500, 200,
                  {"line 0,0 0,-140", "line 0,-160 0,-180", "line 0,-200 0,-340",
                   "line 0,-360 0,-380", "line 0,-400 0,-500"}},
        ChainCase{"VerticalUpwards", 100, 0, 100, 300, 200,
                  {"line 100,0 100,140", "line 100,160 100,180", "line 100,200 100,300"}},
        // Degenerate chains: each ends, none loops for ever.
        ChainCase{"ZeroLength", 10, 10, 10, 10, 200, {}},
        ChainCase{"ZeroPitch", 0, 0, 1000, 0, 0, {}},
        ChainCase{"NegativePitch", 0, 0, 1000, 0, -5, {}},
        ChainCase{"PitchTooSmallToAdvance", 0, 0, 1000, 0, 1, {"line 0,0 0,0", "line 0,0 0,0"}}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

// There is nothing to compare here: the test passes if the call returns without touching the null
// painter.
TEST(Draw, ChainLineWithoutPainterReturns) { CDraw::DrawChainLine(nullptr, 0, 0, 100, 0, 20); }

// The text is placed at the middle of the dimension, (5500 + 9500) / 2 = 7500. Each end mark is an
// ellipse reaching markSize to either side of its point, so 5500 with size 20 gives 5480 to 5520.
TEST(Draw, DimensionOnScreenMatchesTheDxfGeometry) {
  CRecordingPainter p;
  CLogFont font;
  CDraw::InitLogFont(font);
  font.lfHeight = 100;
  p.SelectFont(font);
  CDimensionSpec d;
  d.x1 = 5500, d.y1 = 37000, d.x2 = 9500, d.y2 = 37000;
  // With no offset and no extension lines, the recording holds only the dimension line, its two
  // marks and its text.
  d.offset = 0, d.extension1 = 0, d.extension2 = 0;
  d.markSize1 = d.markSize2 = 20;
  d.text = "4000";
  CDraw::DrawDimension(&p, d);
  EXPECT_EQ(p.calls, (Calls{"line 5500,37000 9500,37000", "ellipse 5480,36980,5520,37020 brush=1",
                            "ellipse 9480,36980,9520,37020 brush=1",
                            "text 7500,37000 align=6 h=100 esc=0 '4000'"}));
  EXPECT_EQ(p.CurrentFont(), font);  // the rotated font is put back
}

// Text mode 2 moves the text past point two along the dimension's own direction. On this vertical
// line only y changes, and the text is turned to run with the line.
TEST(Draw, DimensionTextBeyondPointTwoRunsAlongAVerticalLine) {
  CRecordingPainter p;
  CLogFont font;
  CDraw::InitLogFont(font);
  font.lfHeight = 100;
  p.SelectFont(font);
  CDimensionSpec d;
  d.x1 = 0, d.y1 = 0, d.x2 = 0, d.y2 = 1000;
  d.offset = 0, d.extension1 = 0, d.extension2 = 0;
  d.endMark1 = d.endMark2 = 9;  // no marks
  d.textMode = 2;
  d.text = "AB";
  CDraw::DrawDimension(&p, d);
  // Escapement 900 (tenths of a degree); gap 0.8 h = 80; leader 1.5 x width (2 x 50) = 150.
  ASSERT_EQ(p.calls.size(), 3u);
  EXPECT_EQ(p.calls[1], "text 0,1080 align=2 h=100 esc=900 'AB'");
  EXPECT_EQ(p.calls[2], "line 0,1000 0,1150");
  EXPECT_EQ(p.Align(), rbdraw::ETextAlign::LeftBottom);
}

TEST(Draw, ArrowheadsPointInwardOrOutwardWithATail) {
  CDimensionSpec d;
  d.x1 = 0, d.y1 = 0, d.x2 = 1000, d.y2 = 0;
  d.offset = 0, d.extension1 = 0, d.extension2 = 0;
  // Style 2 opens its barbs back along the dimension line (x 0 to 96). Style 3 opens them beyond
  // the end (1000 to 1096) and adds a tail of 1.5 times the mark size: 1000 + 150 = 1150.
  d.endMark1 = 2, d.endMark2 = 3;
  d.markSize1 = d.markSize2 = 100;
  d.textMode = 9;
  CRecordingPainter p;
  CDraw::DrawDimension(&p, d);
  // Barbs at 15 degrees: 100 cos 15 = 96.6, 100 sin 15 = 25.9, truncated.
  EXPECT_EQ(p.calls, (Calls{"line 0,0 1000,0", "line 0,0 96,25", "line 0,0 96,-25",
                            "line 1000,0 1096,25", "line 1000,0 1096,-25",
                            "line 1000,0 1150,0"}));
  // The DXF figure draws the same strokes.
  rbdraw::testing::CScratchFolder folder;
  CDxfWriter w;
  ASSERT_TRUE(w.Open(folder.Path(), "A.DXF"));
  w.DimensionLine(d);
  // The writer is closed before the file is read back, so that the bytes searched below are the
  // finished file.
  ASSERT_TRUE(w.Close());
  const std::string dxf = rbdraw::testing::ReadBytes(folder.File("A.DXF"));
  // Groups 10 and 20 are a line's start and 11 and 21 its end. The two searches look for the lower
  // barb at point two and for the tail, with the same truncated figures as on the painter.
  EXPECT_NE(dxf.find(" 10\r\n1000\r\n 20\r\n0\r\n 11\r\n1096\r\n 21\r\n-25\r\n"),
            std::string::npos);
  EXPECT_NE(dxf.find(" 10\r\n1000\r\n 20\r\n0\r\n 11\r\n1150\r\n 21\r\n0\r\n"),
            std::string::npos);
}

// A shape with only its first field filled: the status picks the kind of element, and the detail
// holds its numbers joined by hyphens.
CShapeRecord OneField(int status, const std::string& detail) {
  CShapeRecord s;
  s.AvailablePoint = 1;
  s.Fields[0].Status = status;
  s.Fields[0].Detail = detail;
  return s;
}

// What the DXF sketch writes, with the header and end of file left out.
std::string DxfSketch(const CShapeRecord& shape, int left, int top, int right, int bottom) {
  rbdraw::testing::CScratchFolder folder;
  CDxfWriter w;
  // EXPECT is used because a gtest ASSERT returns without a value and cannot stand in a function
  // that returns a string.
  EXPECT_TRUE(w.Open(folder.Path(), "S.DXF"));
  rbdraw::DxfShapeSketch(&shape, nullptr, true, w, 3, left, top, right, bottom);
  EXPECT_TRUE(w.Close());
  return rbdraw::testing::ReadBytes(folder.File("S.DXF"));
}

// One element with its expected result on both outputs. The box is 100 units each way with its top
// at the larger y, so one percent is one unit: 10 across is x 1010 and 50 down is y 1950.
struct SketchCase {
  const char* name;
  int status;
  const char* detail;
  Calls screen;              // on a sheet painter, box (1000, 2000) - (1100, 1900)
  std::vector<std::string> dxf;  // groups 10/20/11/21/40 of each entity, "LINE x1 y1 x2 y2"
};

class ShapeSketch : public ::testing::TestWithParam<SketchCase> {};

// The DXF entities as short lines ("LINE x1 y1 x2 y2", "CIRCLE x y r", "ARC x y r a1 a2").
std::vector<std::string> DxfEntities(const std::string& dxf) {
  // Splits the file into lines first. Every line, the last one included, must end in CRLF for the
  // split to finish.
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < dxf.size()) {
    const std::size_t end = dxf.find("\r\n", pos);
    lines.push_back(dxf.substr(pos, end - pos));
    pos = end + 2;
  }
  std::vector<std::string> out;
  // A DXF file alternates a group code line with a value line, so the loop goes two lines at a
  // time and i stays on a code. Codes are compared with their padding to three characters. Group 0
  // opens a new entry, and the groups kept are appended to the latest one, so a group 0 has to
  // come before any of them.
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    if (lines[i] == "  0" && lines[i + 1] != "EOF") out.push_back(lines[i + 1]);
    else if (lines[i] == " 10" || lines[i] == " 20" || lines[i] == " 11" || lines[i] == " 21" ||
             lines[i] == " 40" || lines[i] == " 50" || lines[i] == " 51")
      out.back() += " " + lines[i + 1];
  }
  return out;
}

// The same shape goes through the painter and the DXF writer with the same box, so a difference
// between the two outputs shows up within a single case.
TEST_P(ShapeSketch, DrawsTheElementUprightInAYUpBox) {
  const SketchCase& c = GetParam();
  const CShapeRecord shape = OneField(c.status, c.detail);
  CRecordingPainter p;
  rbdraw::DrawShapeSketch(&shape, nullptr, false, &p, 3, 1000, 2000, 1100, 1900);
  EXPECT_EQ(p.calls, c.screen);
  EXPECT_EQ(DxfEntities(DxfSketch(shape, 1000, 2000, 1100, 1900)), c.dxf);
}

// In the arc case, 50-50 is the centre (1050, 1950) and 10 the radius. The points 60-50 and 50-40
// lie to the right of the centre and above it, because percentages grow downwards while y grows
// upwards. The DXF arc therefore runs from 0 to 90 degrees.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeSketch,
    ::testing::Values(
        // The percent grid runs down from the top edge (y 2000).
        SketchCase{"LineRunsDownFromTheTop", 1, "10-0-10-50", {"line 1010,2000 1010,1950"},
                   {"LINE 1010 2000 1010 1950"}},
        SketchCase{"ValueOf100SkipsTheElement", 1, "10-0-10-100", {}, {}},
        SketchCase{"EllipseBecomesACircleOfHalfTheWidth", 3, "0-0-40-20",
                   {"ellipse 1000,2000,1040,1980 brush=1"}, {"CIRCLE 1020 1990 20"}},
        SketchCase{"DotIsAnUnfilledCircleInDxf", 4, "50-50-10",
                   {"ellipse 1040,1960,1060,1940 brush=0"}, {"CIRCLE 1050 1950 10"}},
        SketchCase{"CrossOfTwoDiagonals", 6, "50-50-10",
                   {"line 1040,1960 1060,1940", "line 1040,1940 1060,1960"},
                   {"LINE 1040 1960 1060 1940", "LINE 1040 1940 1060 1960"}},
        SketchCase{"ArcByCentreRightToUp", 8, "50-50-10-60-50-50-40",
                   {"arc 1040,1960,1060,1940 1060,1950 1050,1960"},
                   {"ARC 1050 1950 10 0.000000 90.000000"}}),
    [](const ::testing::TestParamInfo<SketchCase>& info) { return info.param.name; });

// A dashed, coloured pen of width 7 and a white brush are selected beforehand, so that a sketch
// which left its own pen or brush behind would fail the comparison.
TEST(ShapeSketch, PutsThePainterPenAndBrushBack) {
  const CShapeRecord shape = OneField(4, "50-50-10");
  CRecordingPainter p;
  const rbdraw::CSheetPen pen{rbdraw::EPenStyle::Dash, 7, 0x112233};
  p.SelectPen(pen);
  p.SelectBrush({rbdraw::EBrushKind::White});
  rbdraw::DrawShapeSketch(&shape, nullptr, false, &p, 3, 0, 100, 100, 0);
  EXPECT_EQ(p.CurrentPen(), pen);
  EXPECT_EQ(p.CurrentBrush().kind, rbdraw::EBrushKind::White);
}

}  // namespace
