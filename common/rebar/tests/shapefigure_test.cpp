// The shape figure's geometry, checked by recording what it asks a painter to draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/rebar/shapefigure.h"

namespace {

std::string Pt(CFigPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
std::string Box(CFigRect r) {
  return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + "]";
}

// Draws nothing: each call DrawShapeFigure makes is kept as one line of text, in call order. Pens,
// geometry and labels go to separate lists, so a test can compare one of them without the others.
class CRecordingPainter : public IShapePainter {
 public:
  // The scale is in device units per 0.1 mm; at 1.0 a pen width or label height in tenths is
  // recorded unchanged.
  explicit CRecordingPainter(double scale = 1.0) : m_scale(scale) {}
  double Scale() const override { return m_scale; }
  // A red pen is recorded with " red"; a black pen without a colour.
  void SetPen(EPen pen, int width, EPenColour colour) override {
    pens.push_back((pen == EPen::Dotted ? "dotted " : "solid ") + std::to_string(width) +
                   (colour == EPenColour::Red ? " red" : ""));
  }
  void Line(CFigPoint a, CFigPoint b) override { calls.push_back("line " + Pt(a) + " " + Pt(b)); }
  void Arc(CFigRect box, CFigPoint a, CFigPoint b) override {
    // The order of the two points matters: the arc runs counterclockwise on the page from a to b,
    // so swapping them would mean the other half. From 100,40 to 100,60 is the left half of a
    // circle around 100,50.
    calls.push_back("arc " + Box(box) + " " + Pt(a) + " " + Pt(b));
  }
  void Ellipse(CFigRect box, EFill fill) override {
    calls.push_back(std::string(fill == EFill::SolidBlack ? "dot " : "ellipse ") + Box(box));
  }
  void Text(const std::string& text, CFigPoint at, ELabelAnchor anchor, int height) override {
    // The height comes last, so LargeLabelsDoubleOnlyTheLabelHeight can cut it off at the last
    // space and compare the rest.
    texts.push_back(text + " " + Pt(at) + " " + std::to_string(static_cast<int>(anchor)) + " " +
                    std::to_string(height));
  }
  std::vector<std::string> pens, calls, texts;

 private:
  double m_scale;
};

// Only field 0 is in use. A text size of 0 means the element gets no label, even when letters are
// passed and labels are switched on.
CShapeRecord OneField(int status, const std::string& detail, int textSize = 0) {
  CShapeRecord s;
  s.AvailablePoint = 1;
  s.Fields[0].Status = status;
  s.Fields[0].Detail = detail;
  s.Fields[0].TextSize = textSize;
  return s;
}

// Field 0 is lettered "A", field 1 "B" and so on, so a recorded label tells which field it came
// from.
const std::array<std::string, kShapeFieldCount> kLetters = [] {
  std::array<std::string, kShapeFieldCount> a;
  for (int i = 0; i < kShapeFieldCount; ++i) a[static_cast<std::size_t>(i)] = std::string(1, 'A' + i);
  return a;
}();

// An empty list of calls means that the element must draw nothing at all, not a part of its
// figure.
struct ElementCase {
  const char* name;
  int status;
  const char* detail;
  std::vector<std::string> calls;
};

// The box (0,0)-(200,100): one percent is 2 units across and 1 unit down, so a mixed-up axis
// shows at once.
TEST(ShapeFigure, ElementsDrawTheirGeometryOrNothing) {
  // Numbers are percentages from 0 to 99. 4294967395 is 2^32 + 99, which would pass as 99 if it
  // wrapped to 32 bits. A dot "50-50-5" has its centre at 100,50 and reaches 10 units across and 5
  // down, giving [90,45,110,55]. A hook's third number 5 reaches 10 percent, the box
  // [80,40,120,60], of which one half is used. In its last number 1 is upper, 2 lower, 3 left and
  // 4 right: the first digit picks the half of the arc, the second the side of the centre, so 12,
  // with both on one axis, draws nothing.
  const ElementCase cases[] = {
      {"line: three numbers", 1, "10-20-90", {}},
      {"line: 100 is out of range", 1, "10-20-90-100", {}},
      {"line: a number too large for an int", 1, "0-0-99-4294967395", {}},
      {"line: the box diagonal", 1, "0-0-99-99", {"line 0,0 198,99"}},
      {"kind 10 is a line", 10, "0-0-99-99", {"line 0,0 198,99"}},
      {"dotted line", 5, "10-50-90-50", {"line 20,50 180,50"}},
      {"arc of an ellipse", 2, "10-10-90-90-50-0-0-50", {"arc [20,10,180,90] 100,0 0,50"}},
      {"arc: a missing number", 2, "10-10-90-90-50-0-0", {}},
      {"filled ellipse", 3, "10-10-90-90", {"ellipse [20,10,180,90]"}},
      {"dot around the centre", 4, "50-50-5", {"dot [90,45,110,55]"}},
      {"cross around the centre", 6, "50-50-5", {"line 90,45 110,55", "line 90,55 110,45"}},
      {"circle as two arcs", 7, "50-50-10",
       {"arc [80,40,120,60] 100,40 100,60", "arc [80,40,120,60] 100,60 100,40"}},
      {"circle of radius 0", 7, "50-50-0", {}},
      {"arc of a circle", 8, "50-50-10-0-0-99-0", {"arc [80,40,120,60] 0,0 198,0"}},
      {"arc of a circle: sixth number 0", 8, "50-50-10-0-0-0-0", {}},
      {"hook 14: upper half right", 9, "50-50-5-14", {"arc [100,40,120,60] 120,50 100,50"}},
      {"hook 13: upper half left", 9, "50-50-5-13", {"arc [80,40,100,60] 100,50 80,50"}},
      {"hook 24: lower half right", 9, "50-50-5-24", {"arc [100,40,120,60] 100,50 120,50"}},
      {"hook 23: lower half left", 9, "50-50-5-23", {"arc [80,40,100,60] 80,50 100,50"}},
      {"hook 31: left half above", 9, "50-50-5-31", {"arc [80,40,120,50] 100,40 100,50"}},
      {"hook 32: left half below", 9, "50-50-5-32", {"arc [80,50,120,60] 100,50 100,60"}},
      {"hook 41: right half above", 9, "50-50-5-41", {"arc [80,40,120,50] 100,50 100,40"}},
      {"hook 42: right half below", 9, "50-50-5-42", {"arc [80,50,120,60] 100,60 100,50"}},
      {"hook 12", 9, "50-50-5-12", {}},
      {"hook 15", 9, "50-50-5-15", {}},
      {"hook 10", 9, "50-50-5-10", {}},
      {"hook 50", 9, "50-50-5-50", {}},
      {"spiral 2", 11, "2", {}},
      {"kind 12", 12, "0-0-99-99", {}},
  };
  for (const auto& c : cases) {
    CRecordingPainter p;
    const CShapeRecord s = OneField(c.status, c.detail);
    // Letters are passed and labels are on, so the empty texts below come from the text size of 0
    // alone.
    DrawShapeFigure(&s, &kLetters, true, &p, 5, 0, 0, 200, 100);
    EXPECT_EQ(p.calls, c.calls) << c.name;
    EXPECT_TRUE(p.texts.empty()) << c.name;
  }
}

TEST(ShapeFigure, PensFollowTheKindAndTheDeviceScale) {
  CRecordingPainter p(4.0);  // a printer: 4 device units per 0.1 mm
  CShapeRecord s = OneField(1, "0-0-99-99");
  // Three fields are in use although the third has no element, to show that a field of kind 0 does
  // not set a pen either.
  s.AvailablePoint = 3;
  s.Fields[1] = s.Fields[0];
  s.Fields[1].Status = 5;
  s.Fields[2].Status = 0;  // no element, no pen
  DrawShapeFigure(&s, nullptr, false, &p, 5, 0, 0, 200, 100);
  // The solid pen is 5 tenths times 4 units, 20; the dotted pen stays 1 unit wide whatever the
  // scale.
  EXPECT_EQ(p.pens, (std::vector<std::string>{"solid 20", "dotted 1"}));
}

// A shape of four elements: lines 0 and 2, a dotted line 1 and a dot 3, each labelled.
CShapeRecord FourElements() {
  CShapeRecord s;
  s.AvailablePoint = 4;
  // The fourth and fifth values are the label's place in percent, the sixth its anchor and the
  // seventh its size; a size of 3 gives each of the four elements a label.
  s.Fields[0] = {1, "0-0-99-0", 0, 10, 10, 0, 3, "", 0};
  s.Fields[1] = {5, "0-50-99-50", 0, 20, 20, 0, 3, "", 0};
  s.Fields[2] = {1, "0-99-99-99", 0, 30, 30, 3, 3, "", 0};
  s.Fields[3] = {4, "50-50-5", 0, 40, 40, 0, 3, "", 0};
  return s;
}

TEST(ShapeFigure, TheHighlightedElementAloneIsRed) {
  struct Case {
    const char* name;
    int availablePoint;
    int highlight;
    std::vector<std::string> pens;
  };
  // Scale 4 (a printer): a width of 10 tenths is 1 mm, 40 device units.
  const Case cases[] = {
      {"a line", 4, 2, {"solid 40", "dotted 1", "solid 40 red", "solid 40"}},
      {"a dotted line keeps its pen", 4, 1, {"solid 40", "dotted 1 red", "solid 40", "solid 40"}},
      {"none", 4, -1, {"solid 40", "dotted 1", "solid 40", "solid 40"}},
      {"a field past the ones in use", 3, 5, {"solid 40", "dotted 1", "solid 40"}},
      {"a field past the twenty", 4, 20, {"solid 40", "dotted 1", "solid 40", "solid 40"}},
  };
  for (const auto& c : cases) {
    CShapeRecord s = FourElements();
    s.AvailablePoint = c.availablePoint;
    s.Fields[5] = s.Fields[0];  // an element beyond AvailablePoint is never drawn, red or not
    CRecordingPainter p(4.0);
    DrawShapeFigure(&s, &kLetters, true, &p, 10, 0, 0, 200, 100, EFigureYAxis::Down,
                    c.highlight);
    EXPECT_EQ(p.pens, c.pens) << c.name;
  }
}

TEST(ShapeFigure, AHighlightChangesOnlyThePenColour) {
  const CShapeRecord s = FourElements();
  CRecordingPainter plain, highlighted;
  DrawShapeFigure(&s, &kLetters, true, &plain, 5, 0, 0, 200, 100);
  // The axis is spelled out only to reach the highlight argument behind it; the equal calls below
  // show that Down is also what the shorter call uses.
  DrawShapeFigure(&s, &kLetters, true, &highlighted, 5, 0, 0, 200, 100, EFigureYAxis::Down, 2);
  EXPECT_EQ(highlighted.calls, plain.calls);
  EXPECT_EQ(highlighted.texts, plain.texts);  // the highlighted element's label as every other
  EXPECT_EQ(plain.pens, (std::vector<std::string>{"solid 5", "dotted 1", "solid 5", "solid 5"}));
  EXPECT_EQ(plain.calls, (std::vector<std::string>{"line 0,0 198,0", "line 0,50 198,50",
                                                   "line 0,99 198,99", "dot [90,45,110,55]"}));
  EXPECT_EQ(plain.texts.size(), 4u);
}

TEST(ShapeFigure, SpiralSymbols) {
  CRecordingPainter square;
  CShapeRecord s = OneField(11, "0");
  DrawShapeFigure(&s, nullptr, false, &square, 5, 0, 0, 100, 100);
  // The count stops the test before the indexed checks below could read past the end of a shorter
  // list. Only the first, third and last lines are compared, so the count is what catches a
  // missing or extra one in between.
  ASSERT_EQ(square.calls.size(), 36u);
  EXPECT_EQ(square.calls.front(), "line 10,10 10,20");
  EXPECT_EQ(square.calls[2], "line 20,20 20,12");
  EXPECT_EQ(square.calls.back(), "line 84,52 52,52");

  CRecordingPainter circular;
  s.Fields[0].Detail = "1";
  DrawShapeFigure(&s, nullptr, false, &circular, 5, 0, 0, 100, 100);
  // Two arcs make one turn, from corner to corner of the box and back, so twelve arcs are six
  // turns. The box grows from [10,10,40,40] to [35,35,90,90], its centre moving outwards down and
  // to the right.
  ASSERT_EQ(circular.calls.size(), 12u);
  EXPECT_EQ(circular.calls[0], "arc [10,10,40,40] 10,10 40,40");
  EXPECT_EQ(circular.calls[1], "arc [10,10,40,40] 40,40 10,10");
  EXPECT_EQ(circular.calls[11], "arc [35,35,90,90] 90,90 35,35");
}

TEST(ShapeFigure, NothingIsDrawnBeyondTheFieldsInUse) {
  CRecordingPainter p;
  CShapeRecord s = OneField(1, "0-0-99-99", 3);
  // The field holds a complete line and a label size, so AvailablePoint alone keeps it from being
  // drawn.
  s.AvailablePoint = 0;
  DrawShapeFigure(&s, &kLetters, true, &p, 5, 0, 0, 200, 100);
  EXPECT_TRUE(p.pens.empty());
  EXPECT_TRUE(p.calls.empty());
  EXPECT_TRUE(p.texts.empty());

  s.AvailablePoint = 99;  // never more than 20 fields
  DrawShapeFigure(&s, &kLetters, true, &p, 5, 0, 0, 200, 100);
  // Fields 1 to 19 are within the limit but have no element, so the one call is field 0's line.
  EXPECT_EQ(p.calls.size(), 1u);
  DrawShapeFigure(nullptr, &kLetters, true, &p, 5, 0, 0, 200, 100);
  DrawShapeFigure(&s, &kLetters, true, nullptr, 5, 0, 0, 200, 100);
  // Still the one call from before: a null shape or a null painter is accepted and draws nothing.
  EXPECT_EQ(p.calls.size(), 1u);
}

TEST(ShapeFigure, LabelsTakeTheirTextPlaceAndAnchor) {
  CShapeRecord s;
  s.AvailablePoint = 9;
  for (int k = 0; k < 8; ++k) {
    CShapeFieldRecord& f = s.Fields[static_cast<std::size_t>(k)];
    // Kind 12 draws no geometry but still counts as an element, so its label appears; field 8
    // below, of kind 0, gets none in spite of its size.
    f.Status = 12;  // labels only
    f.TextSize = 3;
    f.DisplayPositionX = 10 * k;
    f.DisplayPositionY = 50;
    f.TextStandardPosition = k == 7 ? 9 : k;  // 6 and 9 are outside 1..5: top left
  }
  s.Fields[2].TextComment = "@";
  // Position 1 puts the comment before the letter, giving "@C"; position 0 puts it after, giving
  // "D巻".
  s.Fields[2].TextCommnetPos = 1;
  s.Fields[3].TextComment = "巻";
  s.Fields[3].TextCommnetPos = 0;
  s.Fields[8].Status = 0;  // a size but no element kind: no label
  s.Fields[8].TextSize = 3;
  CRecordingPainter p;
  DrawShapeFigure(&s, &kLetters, true, &p, 5, 0, 0, 200, 100);
  EXPECT_TRUE(p.calls.empty());
  // Places are scaled as elements are: 10 percent across is 20 units, so B stands at 20,50. The
  // height 21 is size 3 times the least unit of 7, as 2 percent of a box 100 high is only 2.
  EXPECT_EQ(p.texts, (std::vector<std::string>{"A 0,50 0 21", "B 20,50 1 21", "@C 40,50 2 21",
                                               "D巻 60,50 3 21", "E 80,50 4 21", "F 100,50 5 21",
                                               "G 120,50 0 21", "H 140,50 0 21"}));

  CRecordingPainter none;
  // Either one is enough to leave out every label: the switch being off, or no letters.
  DrawShapeFigure(&s, &kLetters, false, &none, 5, 0, 0, 200, 100);
  DrawShapeFigure(&s, nullptr, true, &none, 5, 0, 0, 200, 100);
  EXPECT_TRUE(none.texts.empty());
}

TEST(ShapeFigure, LabelUnitIsTwoPercentOfTheBoxInTenthsOfAMillimetreAtLeastSeven) {
  struct Case {
    int boxHeight;
    double scale;
    int expected;  // height of a size-3 label
  };
  const Case cases[] = {
      {100, 1.0, 3 * 7},     // 2 units = 2 tenths: raised to 7
      {1000, 1.0, 3 * 20},   // 20 units = 20 tenths
      {1000, 0.5, 3 * 20},   // 20 units = 40 tenths, half a unit each
      {200, 4.0, 3 * 7 * 4}, // a printer: 4 units = 1 tenth: raised to 7
  };
  // The minimum of 7 is in tenths of a millimetre, so it grows with the scale: 3 x 7 x 4 = 84 in
  // the last case. Above the minimum the scale cancels out, which is why a box 1000 high gives 60
  // at both 1.0 and 0.5.
  for (const auto& c : cases)
    EXPECT_EQ(LabelFontHeight(3, c.boxHeight, c.scale), c.expected)
        << c.boxHeight << " at " << c.scale;
}

}  // namespace

namespace {

// The fabrication tags draw their shapes with labels twice as high: the same lines in the same
// box, every label at its place and anchor, only its height doubled.
TEST(ShapeFigure, LargeLabelsDoubleOnlyTheLabelHeight) {
  CShapeRecord s;
  s.AvailablePoint = 3;
  s.Fields[0] = {1, "10-10-90-10", 0, 50, 5, 2, 3, "", 0};
  s.Fields[1] = {5, "90-10-90-90", 0, 95, 50, 1, 4, "", 0};
  // A label size of 0 leaves this element without a label, so three elements give two texts.
  s.Fields[2] = {2, "10-10-90-90-90-50-10-50", 0, 50, 95, 3, 0, "", 0};
  // The two scales fall on either side of the minimum label unit: 2 percent of 600 is 12 units,
  // which is 12 tenths at scale 1.0 but 5 tenths at 2.4, raised to 7.
  for (double scale : {1.0, 2.4}) {
    CRecordingPainter normal(scale), large(scale);
    DrawShapeFigure(&s, &kLetters, true, &normal, 5, 0, 0, 1000, 600);
    // The -1 means no highlight; the 2 after it is the factor for the label size.
    DrawShapeFigure(&s, &kLetters, true, &large, 5, 0, 0, 1000, 600, EFigureYAxis::Down, -1, 2);
    EXPECT_EQ(large.calls, normal.calls) << scale;
    EXPECT_EQ(large.pens, normal.pens) << scale;
    ASSERT_EQ(large.texts.size(), 2u) << scale;
    ASSERT_EQ(normal.texts.size(), 2u) << scale;
    for (int k = 0; k < 2; ++k) {
      const int size = k == 0 ? 3 : 4;
      const int boxHeight = 600;
      const std::string& n = normal.texts[static_cast<size_t>(k)];
      const std::string& l = large.texts[static_cast<size_t>(k)];
      EXPECT_EQ(n.substr(n.rfind(' ') + 1), std::to_string(LabelFontHeight(size, boxHeight, scale)));
      // The expected height comes from the doubled size, not from doubling the finished height, so
      // any rounding in LabelFontHeight falls the same way on both sides.
      EXPECT_EQ(l.substr(l.rfind(' ') + 1),
                std::to_string(LabelFontHeight(2 * size, boxHeight, scale)));
      EXPECT_EQ(l.substr(0, l.rfind(' ')), n.substr(0, n.rfind(' '))) << "same text, place, anchor";
    }
  }
}

}  // namespace
