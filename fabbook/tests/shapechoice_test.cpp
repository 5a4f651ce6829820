// The rules of the shape list, its catalogue print grid and the shape selection.
#include "fabbook/shapechoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "common/db/shapedata.h"
#include "fabbook/tests/shapefixture.h"

namespace {

// Typed page numbers come straight from the user, so the jump has to cope with zero, negatives and
// both ends of int, while previous and next only ever start from a page being shown.
TEST(ShapeListPaging, PagesAreClampedToTheCatalogue) {
  struct Case {
    const char* name;
    int shapes, page, typed;
    int previous, next, jump;
  };
  // Columns: catalogue size, page shown, number typed, then the expected results. At 15 shapes a
  // page, 75 shapes give 5 pages, so a typed 99 lands on 5; 16 shapes give 2.
  const Case cases[] = {
      {"16 shapes, next on the last page stays", 16, 2, 2, 1, 2, 2},
      {"16 shapes, previous on the first page stays", 16, 1, 1, 1, 2, 1},
      {"typed 0 shows page 1", 75, 3, 0, 2, 4, 1},
      {"typed negative shows page 1", 75, 3, -7, 2, 4, 1},
      {"typed 99 of 5 pages shows 5", 75, 3, 99, 2, 4, 5},
      {"typed the largest int", 75, 3, INT_MAX, 2, 4, 5},
      {"typed the smallest int", 75, 3, INT_MIN, 2, 4, 1},
      {"empty catalogue: page 1 everywhere", 0, 1, 3, 1, 1, 1},
  };
  for (const auto& c : cases) {
    // Previous needs no page count because its only limit is page 1. Next and jump need it, and a
    // count of 0 must still give page 1.
    const int count = ShapeListPageCount(c.shapes);
    EXPECT_EQ(ShapeListPreviousPage(c.page), c.previous) << c.name;
    EXPECT_EQ(ShapeListNextPage(c.page, count), c.next) << c.name;
    EXPECT_EQ(ShapeListJumpPage(c.typed, count), c.jump) << c.name;
  }
  // The count rounds up: 15 shapes fill one page, the 16th opens a second, and 1000 / 15 = 66.7
  // gives 67.
  EXPECT_EQ(ShapeListPageCount(0), 0);
  EXPECT_EQ(ShapeListPageCount(15), 1);
  EXPECT_EQ(ShapeListPageCount(16), 2);
  EXPECT_EQ(ShapeListPageCount(1000), 67);
}

// The codes run from 101 to 116, so page 1 holds 101 to 115 and page 2 only 116. Slots carry the
// CustomCode, not the MainCode, which the fixture sets 1000 higher.
TEST(ShapeListPaging, SlotsPastTheCatalogueHaveCodeZero) {
  CShapeCatalogue shapes;
  fabtest::FillCatalogue(shapes, 16, 101);
  const auto first = ShapeListSlotCodes(shapes, 1);
  EXPECT_EQ(first[0], 101);
  EXPECT_EQ(first[14], 115);
  const auto second = ShapeListSlotCodes(shapes, 2);
  EXPECT_EQ(second[0], 116);
  for (int k = 1; k < kShapeListSlots; ++k) EXPECT_EQ(second[static_cast<std::size_t>(k)], 0) << k;
  // A first index of (INT_MAX - 1) * 15 does not fit in a 32-bit int, so a page this far out must
  // still come back as zeros rather than as a wrapped index.
  const auto far = ShapeListSlotCodes(shapes, INT_MAX);
  for (auto code : far) EXPECT_EQ(code, 0);

  CShapeCatalogue empty;
  for (auto code : ShapeListSlotCodes(empty, 1)) EXPECT_EQ(code, 0);
}

// Cells are numbered from 0, left to right and then down, so cell n is in column n % 10 and row n
// / 10 of its page.
TEST(ShapeSheetGrid, SixtyFiguresAPageInTenColumnsAndSixRows) {
  // 600 dpi: 2.362 device units per 0.1 mm.
  const CShapeSheetGrid g = ShapeSheetGrid(2.362);
  // Sizes are cut to whole device units: 100 * 2.362 = 236.2 gives 236, and 250 * 2.362 = 590.5
  // gives 590.
  EXPECT_EQ(g.margin, 236);
  EXPECT_EQ(g.cellWidth, 590);   // 25 mm
  EXPECT_EQ(g.cellHeight, 708);  // 1.2 x the width
  EXPECT_EQ(g.band, 141);
  // The figure starts below the band at the top of its cell, which is left for the code text;
  // right and bottom are the edges of the cell itself.
  EXPECT_EQ(g.FigureBox(0), (CFigRect{236, 236 + 141, 236 + 590, 236 + 708}));
  // The last cell of a page, 59, is column 9 and row 5. Its edges are multiples of the already
  // truncated cell size, so neighbouring cells meet without gaps.
  EXPECT_EQ(g.FigureBox(59), (CFigRect{236 + 9 * 590, 236 + 5 * 708 + 141, 236 + 10 * 590,
                                       236 + 6 * 708}));
  EXPECT_EQ(g.FigureBox(60), g.FigureBox(0)) << "shape 61 starts the next page top left";
  // Cell 13 is column 3 of row 1, which would show up a swap of rows and columns.
  EXPECT_EQ(g.FigureBox(13), (CFigRect{236 + 3 * 590, 236 + 708 + 141, 236 + 4 * 590,
                                       236 + 2 * 708}));
  EXPECT_EQ(g.CodeAt(0), (CFigPoint{236 + 23, 236 + 141 - 113}));
  EXPECT_EQ(g.TitleAt(), (CFigPoint{236 + 23, 236 - 118}));
  // The grid (10 mm + 250 mm wide, 10 mm + 180 mm high) fits landscape A4.
  EXPECT_LE(g.margin + 10 * g.cellWidth, static_cast<int>(2970 * 2.362));
  // Here 236 + 6 * 708 = 4484 against a paper height of 4960; across, 236 + 10 * 590 = 6136
  // against 7015.
  EXPECT_LE(g.margin + 6 * g.cellHeight, static_cast<int>(2100 * 2.362));

  EXPECT_EQ(CShapeSheetGrid::PageCount(0), 0);
  EXPECT_EQ(CShapeSheetGrid::PageCount(60), 1);
  EXPECT_EQ(CShapeSheetGrid::PageCount(61), 2);
  EXPECT_EQ(CShapeSheetGrid::PageCount(1000), 17);
  // The number is padded with blanks to four places, so codes of different length line up.
  EXPECT_EQ(ShapeSheetCodeText(1001), "Code = 1001");
  EXPECT_EQ(ShapeSheetCodeText(7), "Code =    7");
}

// Five fields are drawn and labelled but AvailablePoint is 3, so fields 3 and 4 can only be
// switched off by that limit. Field 2 is labelled but kept out of the sum by its CalcFlag of 1.
CShapeRecord ThreeFieldShape() {
  CShapeRecord s;
  s.AvailablePoint = 3;
  for (int i = 0; i < 5; ++i) {
    s.Fields[static_cast<std::size_t>(i)].Status = 1;
    s.Fields[static_cast<std::size_t>(i)].TextSize = 3;
  }
  s.Fields[2].CalcFlag = 1;
  return s;
}

// A CalcFlag of 0 makes a field count and enables it, whatever its Status and TextSize. With a
// CalcFlag of 1 it is enabled only if both of those are set, except field A, which stays enabled
// regardless.
TEST(ShapeDimensionFields, TheShapeSaysWhichFieldsAreUsedAndWhichCount) {
  struct Case {
    const char* name;
    int field;
    int calcFlag, status, textSize;
    bool enabled, counts;
  };
  // Field 1 of a shape with AvailablePoint 3, changed per case.
  const Case cases[] = {
      {"counting", 1, 0, 0, 0, true, true},
      {"labelled, not counting", 1, 1, 1, 3, true, false},
      {"not counting, no label", 1, 1, 1, 0, false, false},
      {"not counting, no element", 1, 1, 0, 3, false, false},
      {"A not counting stays enabled", 0, 1, 0, 0, true, false},
  };
  for (const auto& c : cases) {
    CShapeRecord s = ThreeFieldShape();
    auto& f = s.Fields[static_cast<std::size_t>(c.field)];
    f.CalcFlag = c.calcFlag;
    f.Status = c.status;
    f.TextSize = c.textSize;
    const auto fields = ShapeDimensionFields(&s);
    EXPECT_EQ(fields[static_cast<std::size_t>(c.field)].enabled, c.enabled) << c.name;
    EXPECT_EQ(fields[static_cast<std::size_t>(c.field)].counts, c.counts) << c.name;
  }
}

// Being enabled and being counted are separate: field C accepts a value here but adds nothing.
TEST(ShapeDimensionFields, AvailablePointThreeSumsAAndB) {
  const CShapeRecord s = ThreeFieldShape();  // CalcFlag 0, 0, 1
  const auto fields = ShapeDimensionFields(&s);
  for (int i = 0; i < kShapeFieldCount; ++i)
    EXPECT_EQ(fields[static_cast<std::size_t>(i)].enabled, i < 3) << i;
  // Only A and B add up: 100 plus the leading 12 of "12ab" is 112. Counting C would give 1112, and
  // counting D as well 6112.
  std::array<std::string, kShapeFieldCount> texts;
  texts[0] = "100";
  texts[1] = "12ab";
  texts[2] = "1000";  // enabled, not counted
  texts[3] = "5000";  // past the fields in use
  EXPECT_EQ(DimensionSum(fields, texts), 112);

  // With no shape chosen, A alone stays open for input and nothing is summed.
  const auto none = ShapeDimensionFields(nullptr);
  EXPECT_TRUE(none[0].enabled);
  EXPECT_FALSE(none[0].counts);
  for (int i = 1; i < kShapeFieldCount; ++i) EXPECT_FALSE(none[static_cast<std::size_t>(i)].enabled);

  // An AvailablePoint beyond the field array must be held to its 20 entries; index 19 is the last,
  // T.
  CShapeRecord huge = ThreeFieldShape();
  huge.AvailablePoint = 99;  // never past T
  EXPECT_TRUE(ShapeDimensionFields(&huge)[19].enabled);
}

// Every shipped bar shape: the fields that count towards the sum are exactly the drawn,
// labelled pieces of the bar (lines, arcs, circles, hooks); counts, pitches, outer sizes,
// symbols and unused fields do not: with the opposite flags the sum of 2001's A and B would come
// out 0.
TEST(ShapeDimensionFields, ShippedShapesCountTheLengthsOfTheBar) {
  const auto shapes = BuiltInShapes(EShapeDataSet::kBarShapes);
  ASSERT_FALSE(shapes.empty());
  for (const CShapeRecord& s : shapes) {
    SCOPED_TRACE(s.MainCode);
    const auto fields = ShapeDimensionFields(&s);
    for (int i = 0; i < s.AvailablePoint; ++i) {
      const CShapeFieldRecord& f = s.Fields[static_cast<std::size_t>(i)];
      // A label without a stroke of its own is a length (the slab bars' straight extensions) or
      // a value (a spiral's pitch): the data decides.
      if (f.Status == 12) continue;
      // The expectation is worked out from Status and TextSize alone, so it checks the CalcFlag
      // data independently. A piece without a label (TextSize 0) must not count.
      const bool barPiece = (f.Status == 1 || f.Status == 2 || f.Status == 7 || f.Status == 8 ||
                             f.Status == 9 || f.Status == 10) &&
                            f.TextSize != 0;
      EXPECT_EQ(fields[static_cast<std::size_t>(i)].counts, barPiece) << "field " << i;
    }
  }
  const auto byCode = [&](int code) {
    return *std::find_if(shapes.begin(), shapes.end(),
                         [&](const CShapeRecord& s) { return s.MainCode == code; });
  };
  struct Case {
    int code;
    std::array<const char*, 4> texts;
    std::int32_t sum;
  };
  // Codes here are MainCodes. In 2001 the text "12ab" adds 12 to 300; in 9971 all four values are
  // filled in, yet none is counted.
  const Case cases[] = {
      {2001, {"12ab", "300", "", ""}, 312},
      {3001, {"1000", "200", "300", ""}, 1500},
      {9971, {"400", "400", "12", "100"}, 0},  // a spiral's sizes are no bar lengths
  };
  for (const auto& c : cases) {
    const CShapeRecord s = byCode(c.code);
    std::array<std::string, kShapeFieldCount> texts;
    for (std::size_t i = 0; i < c.texts.size(); ++i) texts[i] = c.texts[i];
    EXPECT_EQ(DimensionSum(ShapeDimensionFields(&s), texts), c.sum) << c.code;
  }
}

// A label is made from the parsed number, not from the typed text, and falls back to the field's
// letter when that number is 0.
TEST(ShapeDimensionFields, LeadingNumbersAndLabels) {
  struct Case {
    const char* text;
    std::int32_t number;
    const char* label;  // as field B
  };
  // Leading blanks and a sign are accepted, but a blank between sign and digits ends the number,
  // so "- 5" is 0. Too many digits stop at the largest 32-bit value instead of wrapping.
  const Case cases[] = {
      {"12ab", 12, "12"}, {"abc", 0, "B"},       {"", 0, "B"},         {"  -40", -40, "-40"},
      {"+7mm", 7, "7"},   {"0", 0, "B"},         {"- 5", 0, "B"},      {"99999999999", INT32_MAX, "2147483647"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LeadingNumber(c.text), c.number) << c.text;
    std::array<std::string, kShapeFieldCount> texts;
    texts[1] = c.text;
    const auto labels = DimensionLabels(texts);
    EXPECT_EQ(labels[1], c.label) << c.text;
    EXPECT_EQ(labels[0], "A");
    EXPECT_EQ(labels[19], "T");
  }
}

// The code box takes the item whose code is the typed number, not the first item beginning with
// the typed text: "12" never comes back as 1201.
TEST(ShapeCodeBox, ACodeMatchesItsItemByNumber) {
  // 1201 is put ahead of 12 on purpose: a search by prefix would stop at it when "12" is typed.
  CShapeCatalogue shapes;
  fabtest::PutShape(shapes, 0, fabtest::LineShape(1201));
  fabtest::PutShape(shapes, 1, fabtest::LineShape(12));
  fabtest::PutShape(shapes, 2, fabtest::LineShape(1234));
  const std::vector<std::string> items = ShapeCodeItems(shapes);
  // Items keep the catalogue's order, unsorted, so an item's index is also the shape's index.
  EXPECT_EQ(items, (std::vector<std::string>{"1201", "0012", "1234"}));
  struct Case {
    const char* text;
    int item;
  };
  // "123" finds nothing although 1234 begins with it. "12ab" is read as 12, while texts without a
  // leading number give -1.
  const Case cases[] = {{"12", 1}, {"0012", 1}, {"1201", 0}, {"1234", 2}, {"123", -1},
                        {"", -1},  {"abc", -1}, {"12ab", 1}};
  for (const auto& c : cases) EXPECT_EQ(MatchShapeCodeItem(items, c.text), c.item) << c.text;

  // The same matching applied to the catalogue directly: the result is a shape index, with -1 for
  // an unknown code or an empty text.
  EXPECT_EQ(FindShapeForCodeText(shapes, "0012"), 1);
  EXPECT_EQ(FindShapeForCodeText(shapes, "1234"), 2);
  EXPECT_EQ(FindShapeForCodeText(shapes, "7"), -1);
  EXPECT_EQ(FindShapeForCodeText(shapes, ""), -1);
  EXPECT_EQ(ShapeCodeText(12), "0012");
  EXPECT_EQ(ShapeCodeText(1234), "1234");
}

}  // namespace
