// What one tag prints and where in the three forms: the frames, the texts at their positions and
// sizes, their inks, the stock items of a second tag, the merged take-off and monochrome.
#include "output/fabtaglayout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "output/fabtagvalues.h"
#include "output/tests/outputfixture.h"

namespace {

using namespace outputtest;

// Holds one complete tag row and context that the tests then vary field by field. Changes made to
// them stay in force for the rest of the same test, so the order of the steps in a test matters.
class FabTagLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f.Load(app));
    FillFabPrintTables(app);
    // The names are set after FillFabPrintTables because that call fills the same floor and
    // member-kind slots and would overwrite them.
    app.FloorNames[1] = "2F";
    app.PartNames[3] = "柱";
    row.FloorIndex = 1;
    row.PartIndex = 3;
    row.MatrialIndex = 1;
    row.Diameter = 13;
    row.TotalLength = 2450;
    row.SumPiece = 50;
    // Two different stocks, so a test can tell which one a tag used: stock A has 3 cuts on 12
    // bars, 36 pieces, and stock B has 2 cuts on 7 bars, 14 pieces.
    row.StandardLengthCodeA = 4;
    row.StandardCutA = 3;
    row.StandardPieceA = 12;
    row.StandardLengthCodeB = 17;
    row.StandardCutB = 2;
    row.StandardPieceB = 7;
    row.DateYY = 26;
    row.DateMM = 4;
    row.DateDD = 9;
    row.DateHH = 13;
    context.ChargeName = "山田";
    context.CustomerName = "東邦建設";
    context.ConstructionFullName = "中央区集合住宅";
    // Type is read by decimal digits: the last one picks the form (2 is the sheet), the tens digit
    // switches the captions on and the hundreds digit the frame lines. 112 is therefore the sheet
    // with both.
    context.Setting.Type = 112;
  }
  // The text at (h, v); fails the test when there is none.
  static CTagText At(const CTagLayout& layout, int h, int v) {
    // Returns the first text at the position, so a second text placed on the same point would go
    // unnoticed here.
    for (const CTagText& t : layout.Texts)
      if (t.H == h && t.V == v) return t;
    // Records the failure and goes on, which also works in a function that returns a value. The
    // empty text returned then fails the caller's own comparison too.
    ADD_FAILURE() << "no text at " << h << "," << v;
    return {};
  }
  // Looks for the text at any position, which is what the tests of left-out names need.
  static bool Has(const CTagLayout& layout, const std::string& text) {
    return std::any_of(layout.Texts.begin(), layout.Texts.end(),
                       [&](const CTagText& t) { return t.Text == text; });
  }

  COutputFixture f;
  COutputApp app;
  CFabTagRow row;
  CTagContext context;
};

TEST_F(FabTagLayoutTest, Frames) {
  CTagPrintSetting s;
  // 12 gives the 14 captions alone, 102 the 24 lines alone, 112 both and 2 neither.
  const struct {
    int type;
    size_t lines, captions;
  } cases[] = {{2, 0, 0}, {12, 0, 14}, {102, 24, 0}, {112, 24, 14}};
  for (const auto& c : cases) {
    s.Type = c.type;
    const CTagLayout frame = TagSheetFrame(s);
    EXPECT_EQ(frame.Lines.size(), c.lines) << c.type;
    EXPECT_EQ(frame.Texts.size(), c.captions) << c.type;
  }
  s.Type = 112;
  const CTagLayout sheet = TagSheetFrame(s);
  // The farthest line ends give the size of the frame. Both ends of a line are compared, since a
  // line may be drawn in either direction.
  int right = 0, bottom = 0;
  for (const CTagLine& l : sheet.Lines) {
    right = std::max({right, l.H1, l.H2});
    bottom = std::max({bottom, l.V1, l.V2});
  }
  EXPECT_EQ(right, 1850);                                    // 185.0 mm
  // Vertical sheet units are scaled by the factor before they compare with tenths of a millimetre;
  // the cast drops the fraction.
  EXPECT_EQ(static_cast<int>(bottom * kTagSheetFactor), 272);  // 27.2 mm in a 35.0 mm slot
  EXPECT_EQ(sheet.LineInk, kTagInkGreen);
  EXPECT_EQ(At(sheet, 725, 310).Text, "絵符No.");
  EXPECT_EQ(At(sheet, 340, 90).Size, 25);
  s.PrintColor = 1;
  EXPECT_EQ(TagSheetFrame(s).LineInk, kTagInkBlack);
  EXPECT_EQ(TagSheetFrame(s).Texts[0].Ink, kTagInkBlack);

  // Resets the setting, otherwise the monochrome choice made above would carry over into form B.
  s = {};
  s.Type = 111;
  const CTagLayout b = TagFormBFrame(s);
  // Must be fatal, because the next check reads the second line by index.
  ASSERT_EQ(b.Lines.size(), 4u);
  EXPECT_EQ(b.Lines[1], (CTagLine{1100, 0, 1100, 380}));  // 110.0 mm x 38.0 mm
  EXPECT_EQ(At(b, 100, 100).Text, "テスト");
  s.Type = 1;
  EXPECT_TRUE(TagFormBFrame(s).Lines.empty());
  EXPECT_TRUE(TagFormBFrame(s).Texts.empty());
}

TEST_F(FabTagLayoutTest, SheetTexts) {
  const CTagLayout t = TagSheetLayout(app, context, row, 1, true);
  // The first tag shows stock A: 3 cuts times 12 bars give 36 pieces, and 12 is the bar count.
  // Grade index 1 is printed in ink 31 and diameter 13 in ink 1.
  const struct {
    int h, v, size, ink;
    std::string text;
  } expected[] = {{85, 310, 30, kTagInkBlack, "山田"},
                  {500, 310, 30, kTagInkBlack, "26/ 4/ 9-13"},
                  {840, 310, 30, kTagInkBlack, "    1"},
                  {1050, 10, 30, kTagInkBlack, "2F"},
                  {1530, 10, 30, kTagInkBlack, "柱"},
                  {105, 170, 38, kTagInkBlack, "東邦建設"},
                  {105, 240, 38, 35, "中央区集合住宅"},
                  {670, 5, 38, 31, app.MatrialNames[1]},
                  {770, 45, 93, 1, "D13"},
                  {145, 5, 54, kTagInkBlack, "  2450"},
                  {430, 5, 54, kTagInkBlack, "    36"},
                  {130, 95, 38, kTagInkBlack, TagFormat("%6ld/%2ld", app.StockLengths[4], 3)},
                  {470, 95, 38, kTagInkBlack, "    12"}};
  // The loop below checks that each expected text is present; this count is what catches a text
  // too many.
  ASSERT_EQ(t.Texts.size(), std::size(expected));
  for (const auto& e : expected) {
    const CTagText got = At(t, e.h, e.v);
    EXPECT_EQ(got, (CTagText{e.h, e.v, e.size, e.ink, e.text})) << e.text;
  }
  EXPECT_TRUE(t.Shape.Drawn);
  EXPECT_EQ(t.Shape.LineWidth, 5);

  // The second tag: stock B with StandardPieceB; no stock items when they are off.
  const CTagLayout second = TagSheetLayout(app, context, row, 1, false);
  // Stock B gives 2 cuts times 7 bars, 14 pieces, and the sheet prints its real bar count of 7.
  EXPECT_EQ(At(second, 430, 5).Text, "    14");
  EXPECT_EQ(At(second, 470, 95).Text, "     7");
  context.StockItems = false;
  // Switching the stock items off removes two of the 13 texts, leaving 11.
  EXPECT_EQ(TagSheetLayout(app, context, row, 1, true).Texts.size(), std::size(expected) - 2);
}

TEST_F(FabTagLayoutTest, NamesGradesSizesAndModes) {
  // A 30-byte name keeps the large font; 31 bytes take the small one, lower on the sheet.
  context.CustomerName = std::string(30, 'a');
  EXPECT_EQ(At(TagSheetLayout(app, context, row, 1, true), 105, 170).Size, 38);
  EXPECT_EQ(At(TagFormALayout(app, context, row, 1, true), 170, 115).Size, 50);
  context.CustomerName = std::string(31, 'a');
  EXPECT_EQ(At(TagSheetLayout(app, context, row, 1, true), 105, 180).Size, 23);
  EXPECT_EQ(At(TagFormALayout(app, context, row, 1, true), 170, 115).Size, 30);

  // Index 5 is a slot that FillFabPrintTables leaves empty, so it prints an empty name. Index -1
  // means no grade and prints question marks, five on the sheet and one on form A. Both fall back
  // to ink 30.
  const struct {
    int grade;
    std::string sheet, formA;
  } grades[] = {{5, "", ""}, {-1, "?????", "?"}};
  for (const auto& g : grades) {
    row.MatrialIndex = static_cast<std::int16_t>(g.grade);
    EXPECT_EQ(At(TagSheetLayout(app, context, row, 1, true), 670, 5).Text, g.sheet);
    EXPECT_EQ(At(TagFormALayout(app, context, row, 1, true), 590, -5).Text, g.formA);
    EXPECT_EQ(At(TagSheetLayout(app, context, row, 1, true), 670, 5).Ink, 30);
  }
  // Neither diameter has a colour of its own, so both print in ink 0.
  for (int d : {10, 14}) {
    row.Diameter = static_cast<std::int16_t>(d);
    EXPECT_EQ(At(TagSheetLayout(app, context, row, 1, true), 770, 45).Ink, 0) << d;
    EXPECT_EQ(At(TagFormBLayout(app, context, row, 1, true, true), 850, 100).Ink, 0) << d;
  }

  // Merged take-off: the sheet and form A leave out floor and member kind, form B prints them.
  context.SortMode = 1;
  EXPECT_FALSE(Has(TagSheetLayout(app, context, row, 1, true), "2F"));
  EXPECT_FALSE(Has(TagFormALayout(app, context, row, 1, true), "柱"));
  EXPECT_TRUE(Has(TagFormBLayout(app, context, row, 1, true, true), "2F"));
  EXPECT_TRUE(Has(TagFormBLayout(app, context, row, 1, true, true), "柱"));

  // Monochrome: the sheet and form B print black; form A is always coloured.
  context.Setting.PrintColor = 1;
  // The loop above left the diameter at 14, whose ink is 0. Form A has to show ink 1 at the end to
  // prove that it ignores monochrome, and that needs 13 again.
  row.Diameter = 13;
  // The temporary layout stays alive for the whole loop because the loop's reference binds to its
  // Texts member.
  for (const CTagText& t : TagSheetLayout(app, context, row, 1, true).Texts)
    EXPECT_EQ(t.Ink, kTagInkBlack) << t.Text;
  for (const CTagText& t : TagFormBLayout(app, context, row, 1, true, true).Texts)
    EXPECT_EQ(t.Ink, kTagInkBlack) << t.Text;
  EXPECT_EQ(At(TagFormALayout(app, context, row, 1, true), 570, 25).Ink, 1);
}

TEST_F(FabTagLayoutTest, FormAAndFormB) {
  // Form A prints a four-digit year, and 98 must come out as 1998. The sheet prints the two digits
  // as they are.
  row.DateYY = 98;
  const CTagLayout a = TagFormALayout(app, context, row, 4, false);
  EXPECT_EQ(At(a, 570, 25).Text, "D13");
  EXPECT_EQ(At(a, 750, 205).Text, "   4");
  // Still 2 cuts times 7 bars, although the bar count below prints as 1. The piece total and the
  // bar count on form A therefore do not multiply up on a second tag.
  EXPECT_EQ(At(a, 380, -5).Text, "14");
  EXPECT_EQ(At(a, 385, 70).Text, "     1") << "form A counts one bar on a second tag";
  EXPECT_EQ(At(a, 140, 70).Text, TagFormat("%6ld/%2ld", app.StockLengths[17], 2));
  EXPECT_EQ(At(a, 510, 210).Text, "1998/04/09-13");
  EXPECT_EQ(At(a, 510, 210).Ink, kTagInkBlack);
  EXPECT_TRUE(a.Shape.LargeLabels);
  context.StockItems = false;
  EXPECT_EQ(At(TagFormALayout(app, context, row, 4, false), 160, 210).Ink, 31)
      << "without the stock items the last texts keep the grade colour";

  // Switched on again because form B prints the stock line checked below.
  context.StockItems = true;
  const CTagLayout b = TagFormBLayout(app, context, row, 12, false, false);
  EXPECT_EQ(At(b, 100, 80).Text, "No.   12");
  EXPECT_EQ(At(b, 750, 200).Text, "  2450mm");
  EXPECT_EQ(At(b, 750, 265).Text, "    14 本");
  // Form B shows the 7 bars of stock B here, where form A counts one.
  EXPECT_EQ(At(b, 550, 325).Text, TagFormat("(定尺 %6ldmm / %2ld 本)", app.StockLengths[17], 7));
  EXPECT_EQ(At(b, 100, 320).Text, " 4 -  9");
  EXPECT_FALSE(b.Shape.Drawn) << "form B draws no figure without a shape";
}

}  // namespace
