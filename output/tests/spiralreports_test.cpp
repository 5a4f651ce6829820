// Plans of the three spiral and special steel reports: titles and job names, page counts, the
// summary rows, the values of a line, and the selection of the individual list from
// "[ProcData]" (its condition text, bound codes, and the lines it reads from a fixture project).
// Edge cases shown: nothing to print (WeightSum 0) plans no page, and weight lists with
// more than 11 grade-size columns continue on further pages.
#include "output/spiralreports.h"

#include <gtest/gtest.h>

#include "common/db/procdata.h"
#include "output/tests/outputfixture.h"

namespace {

// The title is the job name followed by a bracket with the kind and the grouping. Type 2 leaves
// the grouping out, as in [中子のみ]. The framing stars need both the loss flag and type 0, so types 1
// and 2 stay plain here even with the flag set.
TEST(SpiralReportTitles, JobNamesAndTitles) {
  const struct {
    int choice, type, kind, grouping;
    bool loss;
    const char *job, *title;
  } cases[] = {
      {0, 0, 0, 0, false, "スパイラル・特殊鋼 重量一覧", "スパイラル・特殊鋼 重量一覧 - [全件 階・部位別]"},
      {0, 0, 4, 2, true, "スパイラル・特殊鋼 重量一覧",
       "＊ スパイラル・特殊鋼 重量一覧 - [中子以外 部位別] ＊"},
      {0, 1, 1, 1, true, "スパイラル・特殊鋼 集計明細", "スパイラル・特殊鋼 集計明細 - [スパイラル 階別]"},
      {0, 2, 3, 1, true, "スパイラル・特殊鋼 個別明細一覧", "スパイラル・特殊鋼 個別明細一覧 - [中子のみ]"},
      {1, 0, 2, 1, false, "特殊鋼 重量一覧", "特殊鋼 重量一覧 - [特殊鋼 階別]"},
      {1, 0, 2, 1, true, "特殊鋼 重量一覧", "＊ 特殊鋼 重量一覧 - [特殊鋼 階別] ＊"},
      {1, 1, 0, 0, false, "特殊鋼 集計明細", "特殊鋼 集計明細 - [全件 階・部位別]"},
      {1, 2, 0, 0, false, "特殊鋼 個別明細一覧", "特殊鋼 個別明細一覧 - [全件]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(SpiralJobName(c.choice, c.type), c.job);
    EXPECT_EQ(SpiralPageTitle(c.choice, c.type, c.kind, c.grouping, c.loss), c.title);
  }
  // Indexes outside the kinds and groupings used above give an empty text, whether past the end or
  // below zero.
  EXPECT_EQ(SpiralKindText(5), "");
  EXPECT_EQ(SpiralGroupingText(-1), "");
}

TEST(SpiralReportPlans, PageCounts) {
  // The page count is the bands of 11 columns times the runs of 34 groups: 23 columns take 3 bands
  // and 35 groups take 2 runs, so 3 x 2 = 6. Cases on both sides of each limit pin it down, and a
  // sum of zero or less plans no page whatever the other counts are.
  const struct {
    const char* name;
    int groups, columns;
    std::int64_t sum;
    int pages;
  } weightList[] = {
      {"34 groups", 34, 3, 10, 1},  {"35 groups", 35, 3, 10, 2},
      {"no weight", 34, 3, 0, 0},   {"negative weight", 5, 3, -4, 0},
      {"11 columns", 5, 11, 10, 1}, {"12 columns: a second band", 5, 12, 10, 2},
      {"35 groups, 23 columns", 35, 23, 10, 6},
  };
  for (const auto& c : weightList) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WeightListPages(c.groups, c.columns, c.sum), c.pages);
  }
  // These lists hold 35 lines a page, one more than the 34 groups of the weight list. Having no
  // lines or having a zero sum is enough by itself to plan no page.
  const struct {
    std::size_t lines;
    std::int64_t sum;
    int pages;
  } lists[] = {{35, 1, 1}, {36, 1, 2}, {70, 1, 2}, {0, 1, 0}, {35, 0, 0}};
  for (const auto& c : lists) EXPECT_EQ(SpiralListPages(c.lines, c.sum), c.pages) << c.lines;
}

// Numbers are padded on the left to four places, and a longer one such as 12345 is kept whole. The
// last argument drops the second dimension of shape 3084 but not that of the rectangle 9971; shape
// 3081 shows one dimension either way.
TEST(SpiralReportPlans, ProcessSizeTexts) {
  EXPECT_EQ(ProcessSizeText(3081, 250, 300, false), " 250");
  EXPECT_EQ(ProcessSizeText(3084, 250, 300, false), " 250× 300");
  EXPECT_EQ(ProcessSizeText(3081, 250, 300, true), " 250");
  EXPECT_EQ(ProcessSizeText(3084, 250, 300, true), " 250");
  EXPECT_EQ(ProcessSizeText(9971, 12345, 7, true), "12345×   7");
}

// Codes are bound in the order of their question marks, so a change to a condition must change its
// parameter list in step. Shape 3081 is not among the shapes of the base condition: a line of that
// shape is reached through its size code, 2001 or above.
TEST(SpiralReportPlans, SelectionOfEachKindFilter) {
  using P = std::vector<CDbValue>;
  // The two core filters wrap the whole base condition in parentheses because AND binds tighter
  // than OR in SQL. Without them the core test would apply to the size comparison alone, and
  // spirals would pass the core-only filter.
  const struct {
    int filter;
    const char* sql;
    P params;
  } cases[] = {
      {kSpiralAll,
       "([TypeCode] = ? OR [TypeCode] = ?) OR ([TypeCode] = ? OR [TypeCode] = ?) OR "
       "[SizeCode] >= ?",
       P{std::int64_t{9971}, std::int64_t{9981}, std::int64_t{5071}, std::int64_t{1101},
         std::int64_t{2001}}},
      {kSpiralOnly, "([TypeCode] = ? OR [TypeCode] = ?)", P{std::int64_t{9971}, std::int64_t{9981}}},
      {kSpecialOnly, "([TypeCode] = ? OR [TypeCode] = ?) OR [SizeCode] >= ?",
       P{std::int64_t{5071}, std::int64_t{1101}, std::int64_t{2001}}},
      {kCoreOnly,
       "(([TypeCode] = ? OR [TypeCode] = ?) OR ([TypeCode] = ? OR [TypeCode] = ?) OR "
       "[SizeCode] >= ?) AND ( [TypeCode] = ? )",
       P{std::int64_t{9971}, std::int64_t{9981}, std::int64_t{5071}, std::int64_t{1101},
         std::int64_t{2001}, std::int64_t{3081}}},
      {kAllButCore,
       "(([TypeCode] = ? OR [TypeCode] = ?) OR ([TypeCode] = ? OR [TypeCode] = ?) OR "
       "[SizeCode] >= ?) AND ( [TypeCode] != ? )",
       P{std::int64_t{9971}, std::int64_t{9981}, std::int64_t{5071}, std::int64_t{1101},
         std::int64_t{2001}, std::int64_t{3081}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    const CSpiralSelection s = DetailSelection(c.filter);
    EXPECT_EQ(s.Filter, c.sql);
    EXPECT_EQ(s.Params, c.params);
  }
}

// A fixture project with take-off rows and fabrication lines of spirals, special steel and the
// core shape.
class SpiralReportFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    using namespace outputtest;
    // Rows must be stored before Load, which reads them into app.AmountRows, and Collect then
    // works from those loaded rows. AddRows gives the n-th row, counted from 0, a total length of
    // 1000 + n, which the summary test uses to recognise it.
    f.AddRows({
        {kBeam, 3, kD13, 3081, 1, 40, -1, 0, -1, 0, 250, 0, 0, 2},
        {kColumn, 2, kD10, 9981, 0, 0, -1, 0, -1, 0, 300, 0, 10, 1},
        {kColumn, 1, kD13, 1001, 0, 500, -1, 0, -1, 0},  // ordinary
        {kFooting, 1, kD10, 5071, 0, 30, -1, 0, -1, 0},
        {kColumn, 1, kD10, 9971, 0, 0, -1, 0, -1, 0, 200, 100, 10, 1},
    });
    ASSERT_TRUE(f.Load(app));
    list.Collect(app);
  }

  // Stores fabrication lines in one transaction. Unlike AddRows, which numbers its rows itself,
  // this keeps the RcdNo given by the caller, so tests can name the lines they expect back.
  void AddLines(const std::vector<CSpiralDetailLine>& lines) {
    CCtrlDBProcData rs;
    rs.m_strFolder = f.fx.ProjectFolder();
    CTransaction tx(rs.Connection());
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    for (const CSpiralDetailLine& d : lines) {
      rs.AddNew();
      rs.m_RcdNo = d.RcdNo;
      rs.m_PartCode = d.PartCode;
      rs.m_FloorIndex = d.FloorIndex;
      rs.m_Mark = d.Mark;
      rs.m_Group = d.Group;
      rs.m_SizeCode = d.SizeCode;
      rs.m_TypeCode = d.TypeCode;
      rs.m_MatrialCode = 1003;
      rs.m_MatrialTypeIndex = d.MatrialTypeIndex;
      rs.m_TotalLength = d.TotalLength;
      rs.m_SumPiece = d.SumPiece;
      rs.Update();
    }
    tx.Commit();
  }

  // Members are built in this order and destroyed in reverse, so the project, its working folder
  // and the recording UI exist before app and outlive both app and list.
  outputtest::COutputFixture f;
  COutputApp app;
  CSpiralSpecialList list;
};

TEST_F(SpiralReportFixture, SummaryRowsByFilterAndGrouping) {
  // Rows by the order they were added (their lengths 1000 + n): 0 core (special, series 1),
  // 1 round spiral, 3 shape 5071, 4 rectangle; the load order follows the sort keys.
  const struct {
    // The default load order is 0, 1, 2, 4, 3. Grouping by floor and part puts the spirals 1 and 4
    // before the special steel 0 and 3, each pair in load order; the other groupings then sort
    // that sequence stably by floor or by member kind.
    int filter, grouping;
    std::vector<std::size_t> rows;
  } cases[] = {
      {kSpiralAll, kGroupFloorPart, {1, 4, 0, 3}},
      {kSpiralAll, kGroupFloor, {4, 3, 1, 0}},   // floors 1, 1, 2, 3 (stable)
      {kSpiralAll, kGroupPart, {3, 1, 4, 0}},    // 1001, 1004, 1004, 1007
      {kSpiralOnly, kGroupFloorPart, {1, 4}},
      {kSpecialOnly, kGroupFloorPart, {0, 3}},
      {kCoreOnly, kGroupFloorPart, {0}},
      {kAllButCore, kGroupFloor, {4, 3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.filter << "/" << c.grouping);
    std::vector<std::size_t> added;
    // SummaryRows returns positions in app.AmountRows, so the total length is used to turn each
    // one back into the order of adding.
    for (std::size_t i : SummaryRows(app, list, c.filter, c.grouping))
      added.push_back(static_cast<std::size_t>(app.AmountRows[i].TotalLength - 1000));
    EXPECT_EQ(added, c.rows);
  }
}

TEST_F(SpiralReportFixture, ValuesOfLines) {
  // With no sort keys stored, member kind and then floor sort descending. Position 0 is therefore
  // the core row of kind 1007 and position 1 the round spiral of kind 1004 on floor 2. Adding rows
  // to SetUp can shift both.
  const CSpiralLineValues core = TakeoffRowValues(app, app.AmountRows[0], kWeightStock);
  EXPECT_FALSE(core.Spiral);
  EXPECT_EQ(core.Weight, 40);
  // This row is stored with weight 0, so a positive result has to come from the cutting
  // calculation and not from the stored figure.
  const CSpiralLineValues spiral = TakeoffRowValues(app, app.AmountRows[1], kWeightStock);
  EXPECT_TRUE(spiral.Spiral);
  EXPECT_EQ(spiral.Cut, SpiralWeightOf(app, kWeightStock, app.AmountRows[1]).Result);
  EXPECT_EQ(spiral.Weight, spiral.Cut.TotalWeight);
  EXPECT_GT(spiral.Weight, 0);

  CSpiralDetailLine special;
  special.PartCode = outputtest::kColumn;
  special.SizeCode = outputtest::kD13;
  special.TypeCode = 5071;
  special.TotalLength = 2000;
  special.SumPiece = 3;
  // D13 at 0.995 kg/m: 6 m weighs 5.97 kg.
  EXPECT_EQ(DetailLineValues(app, special, kWeightReal).Weight, 6);
  // Size, length and pieces stay the same, so the zero weight comes from the ordinary shape code
  // alone.
  CSpiralDetailLine ordinary = special;
  ordinary.TypeCode = 1001;
  EXPECT_EQ(DetailLineValues(app, ordinary, kWeightReal).Weight, 0);
}

TEST_F(SpiralReportFixture, IndividualLinesFromProcData) {
  using namespace outputtest;
  AddLines({
      {1, kBeam, 2, "B1", "A", 0, 0, 2001, 3081, 1200, 2},       // special size, core shape
      {2, kColumn, 1, "C1", "A", 0, 0, kD10, 9981, 0, 1},
      {3, kColumn, 1, "C1", "A", 0, 0, kD13, 1001, 3000, 4},   // ordinary: not selected
      {4, kColumn, 1, "C2", "A", 0, 0, 2001, 3081, 900, 1},     // special size, core shape
      {5, kFooting, 0, "F1", "A", 0, 0, kD10, 5071, 500, 1},
      {6, kColumn, 0, "C1", "A", 0, 0, kD10, 3084, 800, 1},     // not selected
  });
  const struct {
    int filter;
    std::vector<int> rcdNos;
  } cases[] = {
      {kSpiralAll, {5, 2, 4, 1}},  // by member kind, floor, mark, group, number
      {kSpiralOnly, {2}},
      {kCoreOnly, {4, 1}},
      {kAllButCore, {5, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    std::vector<CSpiralDetailLine> lines;
    ASSERT_TRUE(ReadDetailLines(f.fx.ProjectFolder(), c.filter, &lines));
    std::vector<int> got;
    for (const auto& l : lines) got.push_back(l.RcdNo);
    EXPECT_EQ(got, c.rcdNos);
  }
  // The vector starts with one line so that the check below proves a failed read empties it,
  // rather than leaving old lines in place.
  std::vector<CSpiralDetailLine> lines(1);
  std::string error;
  EXPECT_FALSE(ReadDetailLines(f.fx.ProjectFolder() + "/missing", kSpiralAll, &lines, &error));
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(error.empty());
}

// The lines are sorted by the program, in the order the database gives for the list's sort:
// marks and groups compare with letter case folded (c1 and C1 are one mark, their group and
// number decide), and a shorter mark comes before a longer one it begins.
TEST_F(SpiralReportFixture, IndividualLinesStandInTheDatabasesOrder) {
  using namespace outputtest;
  AddLines({
      {1, kColumn, 1, "c2", "a", 0, 0, kD10, 9981, 0, 1},
      {2, kColumn, 1, "C1", "B", 0, 0, kD10, 9981, 0, 1},
      {3, kColumn, 1, "c1", "A", 0, 0, kD10, 9981, 0, 1},
      {4, kColumn, 1, "C10", "A", 0, 0, kD10, 9981, 0, 1},
      {5, kColumn, 1, "C1", "a", 0, 0, kD10, 9981, 0, 1},
      {6, kColumn, 1, "\xE6\x9F\xB1", "A", 0, 0, kD10, 9981, 0, 1},  // a kanji mark
      {7, kColumn, 0, "Z9", "A", 0, 0, kD10, 9981, 0, 1},
      {8, kColumn, 1, "B1", "", 0, 0, kD10, 9981, 0, 1},
      {9, kBeam, 1, "A1", "A", 0, 0, kD10, 9981, 0, 1},
  });
  // The expected order is asked of the database with the list's own sort clause, so the program's
  // sort is held to kDetailSort even if that clause changes.
  std::vector<int> expected;
  {
    auto& st = CDbConnection::Get(f.fx.ProjectDb())
                   ->Prepare(std::string("SELECT [RcdNo] FROM [ProcData] ORDER BY ") + kDetailSort);
    while (st.Step()) expected.push_back(static_cast<int>(st.ColumnInt(0)));
    st.Reset();
  }
  // Without this check, two empty results would compare equal and the test would prove nothing.
  ASSERT_EQ(expected.size(), 9u);
  std::vector<CSpiralDetailLine> lines;
  ASSERT_TRUE(ReadDetailLines(f.fx.ProjectFolder(), kSpiralAll, &lines));
  std::vector<int> got;
  for (const auto& l : lines) got.push_back(l.RcdNo);
  EXPECT_EQ(got, expected);
}

TEST(SpiralReportPlans, IndividualListRepeatsKindAndFloorAtEveryPageTop) {
  // With 35 lines a page, index 35 opens the second page and shows kind and floor again although
  // neither changed. The kind changes at 38 while the floor stays 2, so the floor is not repeated
  // there; at index 2 only the floor changes.
  std::vector<CSpiralDetailLine> lines(40);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i].PartCode = i < 38 ? 1004 : 1007;
    lines[i].FloorIndex = i < 2 ? 1 : 2;
  }
  const struct {
    std::size_t index;
    bool part, floor;
  } cases[] = {{0, true, true}, {1, false, false}, {2, false, true}, {34, false, false},
               {35, true, true}, {36, false, false}, {38, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(ShowsDetailPart(lines, c.index), c.part);
    EXPECT_EQ(ShowsDetailFloor(lines, c.index), c.floor);
  }
}

}  // namespace
