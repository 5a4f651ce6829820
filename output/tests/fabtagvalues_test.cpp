// The values a fabrication tag prints: counts and stock items of first and second tags, texts
// with their placeholders, colour indexes and form A's century. Edge cases shown: floor
// 50 prints its name; a series index outside the three series prints "?".
#include "output/fabtagvalues.h"

#include <gtest/gtest.h>

#include "output/tests/outputfixture.h"

namespace {

using namespace outputtest;

// Checks the helpers that turn one tag row into the numbers and texts printed on a fabrication
// tag, mostly by running small tables of inputs against expected results. Tests that look up stock
// lengths or names use a loaded COutputApp, while the rest need only a row or plain numbers. The
// row built here carries two stock lengths whose pieces add up to its SumPiece: 3 x 12 + 2 x 7 =
// 50.
CFabTagRow TwoStockRow() {
  CFabTagRow row;
  row.SumPiece = 50;
  row.StandardLengthCodeA = 4;
  row.StandardCutA = 3;
  row.StandardPieceA = 12;
  row.StandardLengthCodeB = 17;
  row.StandardCutB = 2;
  row.StandardPieceB = 7;
  return row;
}

// Each test gets a new fixture and app, so a test may overwrite the app's name tables without
// affecting another. A failed load in SetUp is fatal and skips the test body.
class FabTagValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f.Load(app));
    FillFabPrintTables(app);
  }
  COutputFixture f;
  COutputApp app;
};

TEST_F(FabTagValuesTest, FirstAndSecondTags) {
  CFabTagRow row = TwoStockRow();
  EXPECT_EQ(TagPieceCount(row, true), 36);
  EXPECT_EQ(TagPieceCount(row, false), 14);
  EXPECT_EQ(TagStockLength(app, row, true), app.StockLengths[4]);
  EXPECT_EQ(TagStockLength(app, row, false), app.StockLengths[17]);
  // Rules out the line above passing merely because both sides are 0.
  EXPECT_GT(TagStockLength(app, row, false), 0);
  EXPECT_EQ(TagPiecesPerStockBar(row, true), 3);
  EXPECT_EQ(TagPiecesPerStockBar(row, false), 2);
  // Only the second tag depends on the form: form A gives 1 bar where the other form gives the
  // row's 7.
  const struct {
    bool first, formA;
    int bars;
  } bars[] = {{true, false, 12}, {true, true, 12}, {false, false, 7}, {false, true, 1}};
  for (const auto& b : bars)
    EXPECT_EQ(TagStockBars(row, b.first, b.formA), b.bars) << b.first << b.formA;

  // One stock length: the whole SumPiece; a negative code has no length.
  row.StandardLengthCodeB = -1;
  row.StandardLengthCodeA = -1;
  EXPECT_EQ(TagPieceCount(row, true), 50);
  EXPECT_EQ(TagStockLength(app, row, true), 0);
  row.StandardLengthCodeA = 50;
  EXPECT_EQ(TagStockLength(app, row, true), 0) << "outside the stock-length table";
}

TEST_F(FabTagValuesTest, FloorKindAndGradeTexts) {
  // Naming each floor after its index makes the text show which entry was read: -3 reads entry 0,
  // while 51 gives an empty text.
  for (size_t i = 0; i < app.FloorNames.size(); ++i) app.FloorNames[i] = "F" + std::to_string(i);
  CFabTagRow row;
  const struct {
    int floor;
    const char* text;
  } floors[] = {{-3, "F0"}, {0, "F0"}, {7, "F7"}, {50, "F50"}, {51, ""}};
  for (const auto& c : floors) {
    row.FloorIndex = static_cast<std::int16_t>(c.floor);
    EXPECT_EQ(TagFloorText(app, row), c.text) << c.floor;
  }

  app.PartNames[2] = "柱";
  row.PartIndex = 2;
  EXPECT_EQ(TagPartText(app, row), "柱");
  row.PartIndex = -1;
  EXPECT_EQ(TagPartText(app, row), "");

  // With an empty name here, grade 1 would look the same as the blank grades 5 and 19.
  ASSERT_FALSE(app.MatrialNames[1].empty());
  // Grades 5 and 19 print blank, whereas 20 and -1 print the placeholder passed by the caller.
  const struct {
    int grade;
    std::string sheet, formA;
  } grades[] = {{1, app.MatrialNames[1], app.MatrialNames[1]},
                {5, "", ""},
                {19, "", ""},
                {20, "?????", "?"},
                {-1, "?????", "?"}};
  for (const auto& g : grades) {
    row.MatrialIndex = static_cast<std::int16_t>(g.grade);
    EXPECT_EQ(TagGradeText(app, row, "?????"), g.sheet) << g.grade;
    EXPECT_EQ(TagGradeText(app, row, "?"), g.formA) << g.grade;
  }
}

TEST(FabTagValues, ColourIndexes) {
  // An unlisted diameter such as 14 shares index 0 with diameter 10.
  const struct {
    int diameter, index;
  } sizes[] = {{10, 0}, {13, 1}, {16, 2}, {29, 6}, {41, 10}, {51, 11}, {0, 0}, {14, 0}, {-13, 0}};
  for (const auto& s : sizes) EXPECT_EQ(TagSizeColorIndex(s.diameter), s.index) << s.diameter;
  // Grades 1 to 4 give 30 plus the grade; the others tried give 30.
  const struct {
    int grade, index;
  } grades[] = {{-1, 30}, {0, 30}, {1, 31}, {4, 34}, {5, 30}, {12, 30}};
  for (const auto& g : grades) EXPECT_EQ(TagGradeColorIndex(g.grade), g.index) << g.grade;
}

TEST(FabTagValues, Texts) {
  CFabTagRow row;
  // Segment 1 stays unset, so unset and negative lengths are both shown to print blank.
  row.PartLength[0] = 1200;
  row.PartLength[2] = -5;
  row.PartLength[19] = 7;
  const auto segments = TagSegmentTexts(row);
  EXPECT_EQ(segments[0], "1200");
  EXPECT_EQ(segments[1], "");
  EXPECT_EQ(segments[2], "");
  EXPECT_EQ(segments[19], "7");

  EXPECT_EQ(TagDiameterText(13), "D13");
  EXPECT_EQ(TagDiameterText(6), "D06");
  EXPECT_EQ(TagDiameterText(0), "???");

  // The series text pads a one-digit diameter with a space, "U 6", where TagDiameterText pads with
  // a zero, "D06".
  const struct {
    int series, diameter;
    const char* text;
  } series[] = {{0, 13, "D13"}, {1, 6, "U 6"}, {2, 51, "S51"}, {3, 13, "?13"}, {-1, 13, "?13"}};
  for (const auto& s : series) {
    row.MatrialTypeIndex = static_cast<std::int16_t>(s.series);
    row.Diameter = static_cast<std::int16_t>(s.diameter);
    EXPECT_EQ(TagSeriesDiameterText(row), s.text) << s.series;
  }

  row.DateMM = 4;
  row.DateDD = 9;
  row.DateHH = 13;
  // Form A turns 52 into 1952 but 51 into 2051; the sheet keeps two digits and pads with spaces.
  const struct {
    int year;
    const char* formA;
    const char* sheet;
  } dates[] = {{52, "1952/04/09-13", "52/ 4/ 9-13"},
               {99, "1999/04/09-13", "99/ 4/ 9-13"},
               {0, "2000/04/09-13", " 0/ 4/ 9-13"},
               {51, "2051/04/09-13", "51/ 4/ 9-13"},
               {26, "2026/04/09-13", "26/ 4/ 9-13"}};
  for (const auto& d : dates) {
    row.DateYY = static_cast<std::int16_t>(d.year);
    EXPECT_EQ(TagFormADateText(row), d.formA) << d.year;
    EXPECT_EQ(TagSheetDateText(row), d.sheet) << d.year;
  }

  EXPECT_EQ(TagFormat("%5ld", 1), "    1");
  EXPECT_EQ(TagFormat("%6ld/%2ld", 5500, 3), "  5500/ 3");
}

TEST(FabTagValues, LargeFontUpToThirtyBytes) {
  // A full-width character counts as two bytes. In UTF-8 these 15 would take 45, so the size of
  // such a string would not give this limit.
  const struct {
    std::string name;
    bool large;
  } cases[] = {{std::string(30, 'a'), true},
               {std::string(31, 'a'), false},
               {"中央区集合住宅新築工事第二期工", true},     // 15 full-width: 30 bytes
               {"中央区集合住宅新築工事第二期工a", false},   // 31 bytes
               {"", true}};
  for (const auto& c : cases) EXPECT_EQ(TagNameFitsLargeFont(c.name), c.large) << c.name;
}

}  // namespace
