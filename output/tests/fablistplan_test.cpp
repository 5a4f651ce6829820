// The page plans of the fabrication list prints: which row goes on which page and line, where
// the tag list's headings, subtotals and total fall, and the sums. Edge cases shown:
// the tag list plans the listed rows (not the first records of the whole array); a shape taller
// than a page gets a page of its own, clipped to the frame, and no empty pages.
#include "output/fablistplan.h"

#include <gtest/gtest.h>

#include <numeric>

#include "output/tests/outputfixture.h"
#include "common/db/testing/filledcolumns.h"

namespace {

using namespace outputtest;

constexpr int kPlain = 21;             // no shape of this code: one line
constexpr int kTall = 8801;            // DrawMode 3
constexpr int kTooTall = 8802;         // DrawMode 19

// Each test gets its own fixture and app, so rows or shapes changed in one test do not reach the
// next. Rows replaces the take-off rows in app, and the planners then read them through the
// indexes it returns.
class FabListPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The two test shapes are written to the shape database before Load runs. The plans need their
    // draw modes in app, so inserting them afterwards would come too late.
    auto db = CDbConnection::Get(f.fx.ProgramFolder() + "/" + kShapeDbFile);
    for (auto [code, mode] : {std::pair{kTall, 3}, std::pair{kTooTall, 19}})
      db->Exec("INSERT INTO [TYPE] ([MainCode], [CustomCode], [SameCode], [AvailablePoint], "
               "[DrawMode]) VALUES (?, ?, 0, 0, ?)",
               {std::int64_t{code}, std::int64_t{code}, std::int64_t{mode}});
    dbtest::FillEveryTableAsWritten(*db);
    // A fatal failure in SetUp makes the test framework skip the test body, so no plan is made
    // from a half-filled app.
    ASSERT_TRUE(f.Load(app));
    FillFabPrintTables(app);
  }
  // Rows of column, floor 1; `shapes` gives each row's shape code.
  std::vector<int> Rows(const std::vector<int>& shapes, const std::vector<int>& sizes = {},
                        int grade = kSD345) {
    // The tests call this once per case, so the rows of the previous case must go first. Otherwise
    // the returned indexes 0 to n-1 would point at old rows.
    app.AmountRows.clear();
    for (size_t i = 0; i < shapes.size(); ++i) {
      CAmountDataRecord r;
      r.PartCode = kColumn;
      r.FloorIndex = 1;
      r.MatrialCode = grade;
      // A given size list must be at least as long as the shapes, because it is indexed by the
      // same i without a check.
      r.SizeCode = sizes.empty() ? kD13 : sizes[i];
      r.TypeCode = shapes[i];
      r.RealWeight = 10;
      // Code -1 means no stock length, so a row weighs nothing as stock until a test sets a code.
      // The real weight of 10 counts regardless.
      r.StandardLengthCodeA = -1;
      r.StandardLengthCodeB = -1;
      app.AmountRows.push_back(r);
    }
    std::vector<int> all(shapes.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
  }
  // The round brackets ask for n copies of code. Braces would be read as a list holding the two
  // values.
  static std::vector<int> Plain(int n, int code = kPlain) { return std::vector<int>(static_cast<size_t>(n), code); }
  static std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  COutputFixture f;
  COutputApp app;
};

// ---- summary list ----

TEST_F(FabListPlanTest, SummaryPagesHoldEighteenLines) {
  const struct {
    const char* name;
    std::vector<int> shapes;
    int row;  // the row looked at
    int page, line, lines;
    int pages, totalPage, totalLine;
  } cases[] = {
      {"19th row opens page 2", Plain(19), 18, 2, 0, 1, 2, 2, 1},
      {"18 rows: the total opens page 2", Plain(18), 17, 1, 17, 1, 2, 2, 0},
      {"DrawMode 3 at line 16 moves", Join(Plain(16), {kTall, kPlain}), 16, 2, 0, 3, 2, 2, 4},
      {"the next row after it at line 3", Join(Plain(16), {kTall, kPlain}), 17, 2, 3, 1, 2, 2, 4},
      {"DrawMode 3 at line 15 stays", Join(Plain(15), {kTall, kPlain}), 15, 1, 15, 3, 2, 2, 1},
      {"the page ends after it", Join(Plain(15), {kTall, kPlain}), 16, 2, 0, 1, 2, 2, 1},
      {"DrawMode 19 on a page of its own", Join(Plain(2), {kTooTall, kPlain}), 2, 2, 0, 18, 3, 3, 1},
      {"DrawMode 19 first", {kTooTall}, 0, 1, 0, 18, 2, 2, 0},
  };
  for (const auto& c : cases) {
    const CSummaryListPlan plan = PlanSummaryList(app, Rows(c.shapes));
    // This must stop the test on a mismatch, since the next line indexes the plan with the row
    // number of the case.
    ASSERT_EQ(plan.Rows.size(), c.shapes.size()) << c.name;
    const CSummaryRowPlace& p = plan.Rows[static_cast<size_t>(c.row)];
    EXPECT_EQ(p.Serial, c.row + 1) << c.name;
    EXPECT_EQ(p.Page, c.page) << c.name;
    EXPECT_EQ(p.Line, c.line) << c.name;
    EXPECT_EQ(p.Lines, c.lines) << c.name;
    EXPECT_EQ(plan.Pages, c.pages) << c.name;
    EXPECT_EQ(plan.TotalPage, c.totalPage) << c.name;
    EXPECT_EQ(plan.TotalLine, c.totalLine) << c.name;
  }
  EXPECT_EQ(PlanSummaryList(app, {}).Pages, 0) << "no rows: no document";
}

TEST_F(FabListPlanTest, SummarySums) {
  const std::vector<int> rows = Rows(Plain(3), {kD13, kD13, 9999});
  // The code is an index into the stock length table, not a length: 4 stands for 5,500 mm and 17
  // for 12,000 mm.
  app.AmountRows[0].StandardLengthCodeA = 4;  // 5,500 mm
  app.AmountRows[0].StandardPieceA = 10;
  app.AmountRows[1].StandardLengthCodeA = 4;
  app.AmountRows[1].StandardPieceA = 2;
  app.AmountRows[1].StandardLengthCodeB = 17;  // 12,000 mm, one bar
  app.AmountRows[1].StandardPieceB = 5;
  app.AmountRows[2].StandardLengthCodeA = 4;  // a size of no loaded diameter: stock weight 0
  app.AmountRows[2].StandardPieceA = 10;
  const CSummaryListPlan plan = PlanSummaryList(app, rows);
  // Weight is kg per metre times metres times bars, rounded half up by adding 0.5 before the cast.
  // Here a is 54.725, giving 55, b is 10.945, giving 11, and c is 11.94, giving 12. Stock B enters
  // as one bar although its piece count is 5.
  const int a = static_cast<int>(0.995 * 5.5 * 10 + 0.5), b = static_cast<int>(0.995 * 5.5 * 2 + 0.5),
            c = static_cast<int>(0.995 * 12.0 + 0.5);
  EXPECT_EQ(plan.Rows[0].StockWeight, a);
  EXPECT_EQ(plan.Rows[1].StockWeight, b + c);
  EXPECT_EQ(plan.Rows[2].StockWeight, 0);
  EXPECT_EQ(plan.StockSum, a + b + c);
  // Three rows of real weight 10 from Rows. The row of unknown size still counts here although its
  // stock weight is 0.
  EXPECT_EQ(plan.RealSum, 30);
}

// ---- tag list ----

std::string Describe(const CTagListPlan& plan) {
  std::string out;
  for (const CTagListEntry& e : plan.Entries) {
    // The kind is used as an index into the letters, so this depends on the enum running heading,
    // row, subtotal, total from 0. Reordering the enum would mislabel the entries.
    const char kind = "HRST"[e.Kind];
    out += std::string(1, kind) + std::to_string(e.Page) + ":" + std::to_string(e.Line);
    if (e.Kind == CTagListEntry::RowLine) out += "#" + std::to_string(e.Serial);
    out += " ";
  }
  return out;
}

// "H1:0 R1:1#1 ..." for `n` one-line rows of one group starting at line `first` of page 1.
std::string RowRun(int n, int page = 1, int first = 1, int serial = 1) {
  // RowRun(2, 1, 6, 4) gives "R1:6#4 R1:7#5 ". The trailing blank matches Describe, so runs and
  // single entries can be joined directly; the heading is added by the caller.
  std::string out;
  for (int i = 0; i < n; ++i)
    out += "R" + std::to_string(page) + ":" + std::to_string(first + i) + "#" +
           std::to_string(serial + i) + " ";
  return out;
}

TEST_F(FabListPlanTest, TagListGroupsHeadingsSubtotalsAndTotal) {
  const struct {
    const char* name;
    std::vector<int> shapes, sizes;
    std::string expected;
  } cases[] = {
      {"two groups", Plain(5), {kD13, kD13, kD13, kD16, kD16},
       "H1:0 " + RowRun(3) + "S1:4 H1:5 " + RowRun(2, 1, 6, 4) + "S1:8 T1:9 "},
      {"a group change at line 17 ends the page after the subtotal", Plain(17),
       Join(std::vector<int>(16, kD13), {kD16}),
       "H1:0 " + RowRun(16) + "S1:17 H2:0 R2:1#17 S2:2 T2:3 "},
      {"a running group repeats its heading on the next page", Plain(18), {},
       "H1:0 " + RowRun(17) + "H2:0 R2:1#18 S2:2 T2:3 "},
      {"DrawMode 3 at line 16 moves under a repeated heading", Join(Plain(15), {kTall}), {},
       "H1:0 " + RowRun(15) + "H2:0 R2:1#16 S2:4 T2:5 "},
      {"the last row ends the page: subtotal and total on a new one", Plain(17), {},
       "H1:0 " + RowRun(17) + "S2:0 T2:1 "},
      {"DrawMode 19 gets a page of its own", Join(Plain(2), {kTooTall, kPlain}), {},
       "H1:0 " + RowRun(2) + "H2:0 R2:1#3 H3:0 R3:1#4 S3:2 T3:3 "},
  };
  for (const auto& c : cases) {
    const CTagListPlan plan = PlanTagList(app, Rows(c.shapes, c.sizes));
    EXPECT_EQ(Describe(plan), c.expected) << c.name;
  }
  EXPECT_EQ(PlanTagList(app, {}).Pages, 0) << "an empty list: no document";
}

TEST_F(FabListPlanTest, TagListSumsAndLabels) {
  const std::vector<int> rows = Rows(Plain(3), {kD13, kD13, kD16});
  app.AmountRows[0].RealWeight = 5;
  app.AmountRows[1].StandardLengthCodeA = 4;
  app.AmountRows[1].StandardPieceA = 10;
  app.AmountRows[2].RealWeight = 7;
  const CTagListPlan plan = PlanTagList(app, rows);
  // Fixes the entry positions used below: 3 and 6 are the subtotals, 7 is the total. A different
  // plan stops the test here rather than reading wrong or absent entries.
  ASSERT_EQ(Describe(plan), "H1:0 " + RowRun(2) + "S1:3 H1:4 R1:5#3 S1:6 T1:7 ");
  const int stock = static_cast<int>(0.995 * 5.5 * 10 + 0.5);
  // The D13 group adds 5 and the default 10 to 15. The D16 group has 7, so the total is 22.
  EXPECT_EQ(plan.Entries[3].RealWeight, 15);
  EXPECT_EQ(plan.Entries[3].StockWeight, stock) << "stock weights are summed in every mode";
  EXPECT_EQ(plan.Entries[6].RealWeight, 7);
  EXPECT_EQ(plan.Entries[7].RealWeight, 22);
  EXPECT_EQ(plan.Entries[7].StockWeight, stock);
  EXPECT_EQ(TagGroupLabel(app, plan.Entries[0].Group), "SD345 D13");
  // The group is given as grade index, diameter and series. Grade -1 and series 5 each print a
  // question mark, while series 1 prints the letter U before the diameter.
  EXPECT_EQ(TagGroupLabel(app, {-1, 13, 5}), "? ?13");
  EXPECT_EQ(TagGroupLabel(app, {7, 10, 1}), " U10") << "grades beyond the five slots are empty";

  // Only the listed rows: a row of another floor in between is not taken.
  app.AmountRows[1].FloorIndex = 2;
  // Moving record 1 to floor 2 leaves records 0 and 2. The plan numbers them 1 and 2 by their
  // place in the selection, not by their place in the array.
  const std::vector<int> listed = SelectTagRows(app, TagSelectionOf(3, 1));
  ASSERT_EQ(listed, (std::vector<int>{0, 2}));
  EXPECT_EQ(Describe(PlanTagList(app, listed)), "H1:0 R1:1#1 S1:2 H1:3 R1:4#2 S1:5 T1:6 ");
}

TEST(FabListTexts, EraDatesAndWeights) {
  // The era changes between 30 April and 1 May 2019, so the same calendar year prints as year 31
  // and as year 1. The year is padded to three places, month and day to two.
  const struct {
    int y, m, d;
    const char* text;
  } dates[] = {{2019, 4, 30, "平成 31年 4月30日"},
               {2019, 5, 1, "令和  1年 5月 1日"},
               {2020, 1, 15, "令和  2年 1月15日"},
               {2018, 12, 31, "平成 30年12月31日"}};
  for (const auto& c : dates) EXPECT_EQ(EraDateText(c.y, c.m, c.d), c.text) << c.text;

  // Seven digits take the smaller font 32, six digits keep 40. The unit text is as long as the
  // number text (10 and 8 characters), with blanks where the digits stand.
  const CTagWeightText large = TagWeightText(1234567);
  EXPECT_EQ(large.Text, " 1,234,567");
  EXPECT_EQ(large.Unit, "        kg");
  EXPECT_EQ(large.Font, 32);
  const CTagWeightText small = TagWeightText(123456);
  EXPECT_EQ(small.Text, " 123,456");
  EXPECT_EQ(small.Unit, "      kg");
  EXPECT_EQ(small.Font, 40);
}

}  // namespace
