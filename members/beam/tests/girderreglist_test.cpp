// The registration list's rules apart from its window: row texts, support-size refresh, copy,
// move and delete of runs in the project's girder tables, and the page layout of the printed list.
// A list that fills its last page exactly prints no empty page after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "common/db/procdataowner.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "members/beam/girderlistprint.h"
#include "members/beam/girderreglist.h"
#include "common/db/testing/filledcolumns.h"

namespace {

// A run of two spans whose head and children name the run it came from.
CGirderRegistration SampleRun(std::int32_t n, int floor) {
  CGirderRegistration run;
  run.Head.RcdNo = n;
  run.Head.GroupInfo = "run" + std::to_string(n);
  run.Head.Floor = floor;
  run.Head.PartIndex = 2;
  run.Head.Continuous = 2;
  run.Head.StdMark = "G" + std::to_string(n);
  // A run of two spans has three column ends, one more than its spans. The stored sizes equal the
  // digits of the marks (500, 501, 502).
  for (int e = 0; e <= 2; ++e) {
    run.ColumnEnds[e].ChainMark = std::to_string(500 + e);
    run.ColumnEnds[e].ChainSize = 500 + e;  // already in step: nothing to refresh
    run.ColumnEnds[e].SpanName = "X" + std::to_string(e);
  }
  for (int s = 0; s < 2; ++s) {
    run.Spans[s].GirderMark = "G1";
    // The length differs with the run number (6005 for run 5), so comparing whole registrations
    // also shows up a mix-up between runs.
    run.Spans[s].SpanLength = 6000 + n;
  }
  // One extra thickness item, so that the run also has a row in the addition table.
  run.Spans[1].Addition[0].Status[2] = 1;
  return run;
}

// Gives a test its own project folder with a database and an app object pointing at it. Runs are
// written through SaveGirderRun and then checked in two ways: by raw row counts per table, and by
// loading them back as registrations.
class GirderRunOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.m_strProjectFolder = fx.ProjectFolder();
    CPartGirderRecord g;
    g.Mark = "G1";
    // Floor -1 stands for every floor, so G1 can be found whichever floor a run is stored on or
    // copied to.
    g.Floor = -1;
    g.SizeX[0] = 400;
    app.m_GirderSections.push_back(g);
  }
  void Store(std::initializer_list<std::int32_t> numbers, int floor = 5) {
    for (std::int32_t n : numbers) SaveGirderRun(fx.ProjectFolder(), SampleRun(n, floor));
  }
  std::int64_t Count(const std::string& sql, std::int64_t n) {
    // COUNT(*) yields an integer, which is why the 64-bit alternative is taken; std::get throws if
    // the value holds another type.
    return std::get<std::int64_t>(CDbConnection::Get(fx.ProjectDb())->QueryValue(sql, {n}));
  }
  // Rows of run n in each of the four tables.
  std::vector<std::int64_t> RowsOf(std::int32_t n) {
    // The order is head, column ends, spans, extra thickness items. A complete SampleRun gives {1,
    // 3, 2, 1} and an absent one four zeros. The column end table names its key column differently
    // from the other three.
    return {Count("SELECT COUNT(*) FROM [SingleGirder] WHERE [RcdNo] = ?", n),
            Count("SELECT COUNT(*) FROM [SingleGirderChain] WHERE [m_RcdNo] = ?", n),
            Count("SELECT COUNT(*) FROM [SingleGirderGirder] WHERE [RcdNo] = ?", n),
            Count("SELECT COUNT(*) FROM [SingleGirderAddition] WHERE [RcdNo] = ?", n)};
  }
  CGirderRegistration Load(std::int32_t n) {
    CGirderRegistration run;
    // EXPECT is used because the ASSERT macros need a function returning void. After a failed load
    // the test goes on with the run as it stands.
    EXPECT_TRUE(LoadGirderRunForCopy(fx.ProjectFolder(), run, n)) << n;
    return run;
  }

  CProjectFixture fx;
  rbui::CRecordingUi ui;
  // Declared after ui because it holds a reference to it; members are destroyed in reverse order,
  // so the scope ends before the recorder goes.
  rbui::CScopedUi scoped{ui};
  CGirderApp app;
};

TEST_F(GirderRunOpsTest, CopyToAFloorRangeNumbersFloorByFloorInListOrder) {
  // Run 20 is not copied. It is there to show that numbering starts behind the highest number in
  // the project, at 21, and not behind the runs being copied.
  Store({5, 9, 20});
  CCopyTarget target{kCopyToGivenFloors, 2, 4};
  // Three floors times two runs make six copies. The floor is the outer loop: 21 and 22 go to
  // floor 2, 23 and 24 to floor 3, 25 and 26 to floor 4.
  EXPECT_EQ(CopyGirderRuns(app, {5, 9}, target),
            (std::vector<std::int32_t>{21, 22, 23, 24, 25, 26}));
  const struct {
    std::int32_t n;
    const char* source;
    int floor;
  } expected[] = {{21, "run5", 2}, {22, "run9", 2}, {23, "run5", 3},
                  {24, "run9", 3}, {25, "run5", 4}, {26, "run9", 4}};
  for (const auto& e : expected) {
    CGirderRegistration copy = Load(e.n);
    // GroupInfo is carried over unchanged, so it still names the source although the copy has a
    // new number.
    EXPECT_EQ(copy.Head.GroupInfo, e.source) << e.n;
    EXPECT_EQ(copy.Head.Floor, e.floor) << e.n;
    EXPECT_EQ(RowsOf(e.n), (std::vector<std::int64_t>{1, 3, 2, 1})) << e.n;
  }
  // The runs copied are unchanged.
  EXPECT_EQ(Load(5), SampleRun(5, 5));
}

TEST_F(GirderRunOpsTest, CopyTargetChoicesAndMissingRuns) {
  // Run 7 is deliberately not stored. In the list {9, 7, 5} it is passed over without leaving a
  // gap: 9 becomes 10 and 5 becomes 11.
  Store({5, 9});
  // Same floor: each copy keeps its own floor; a number without a head takes no number.
  EXPECT_EQ(CopyGirderRuns(app, {9, 7, 5}, CCopyTarget{kCopyToSameFloor, 2, 4}),
            (std::vector<std::int32_t>{10, 11}));
  EXPECT_EQ(Load(10).Head.GroupInfo, "run9");
  // The range 2 to 4 in the target has no effect with the same-floor choice.
  EXPECT_EQ(Load(10).Head.Floor, 5);
  EXPECT_EQ(RowsOf(7), (std::vector<std::int64_t>{0, 0, 0, 0}));
  // A last floor below the first: the first floor only.
  EXPECT_EQ(CopyGirderRuns(app, {5}, CCopyTarget{kCopyToGivenFloors, 4, 2}),
            (std::vector<std::int32_t>{12}));
  EXPECT_EQ(Load(12).Head.Floor, 4);
}

TEST_F(GirderRunOpsTest, MoveRenumbersBehindAllOthersAndRemovesTheFormerRows) {
  Store({1, 3, 7, 12});
  // The highest number is 12, so the runs moved get 13 and 14 in the order of the list.
  EXPECT_EQ(MoveGirderRunsToEnd(app, {3, 7}), (std::vector<std::int32_t>{13, 14}));
  for (std::int32_t gone : {3, 7})
    EXPECT_EQ(RowsOf(gone), (std::vector<std::int64_t>{0, 0, 0, 0})) << gone;
  EXPECT_EQ(Load(13).Head.GroupInfo, "run3");
  EXPECT_EQ(Load(14).Head.GroupInfo, "run7");
  EXPECT_EQ(RowsOf(14), (std::vector<std::int64_t>{1, 3, 2, 1}));
  // Run 12, last before the move, keeps its number and its whole content.
  EXPECT_EQ(Load(12), SampleRun(12, 5));
}

TEST_F(GirderRunOpsTest, DeleteRemovesEveryTableAndKeepsOthers) {
  Store({2, 4});
  // Number 99 has no run; deleting it must neither fail nor disturb the others.
  DeleteGirderRuns(fx.ProjectFolder(), {2, 99});
  EXPECT_EQ(RowsOf(2), (std::vector<std::int64_t>{0, 0, 0, 0}));
  EXPECT_EQ(RowsOf(4), (std::vector<std::int64_t>{1, 3, 2, 1}));
  // The next number is the highest one left plus one (4 + 1), so the freed number 2 is not filled
  // again. With no run left, numbering starts again at 1.
  EXPECT_EQ(NextGirderRcdNo(fx.ProjectFolder()), 5);
  DeleteGirderRuns(fx.ProjectFolder(), {4});
  EXPECT_EQ(NextGirderRcdNo(fx.ProjectFolder()), 1);
}

// A record of lines ("[ProcDataOwner]") names its run's lines only while that run holds its
// number: a deleted run's records are released, a moved run's go with it to its new number, and
// records naming a number a copy or a move takes (a run deleted without releasing them, as an
// older project keeps them) are released. Other programs' records stay.
TEST_F(GirderRunOpsTest, RecordsOfLinesFollowTheirRuns) {
  Store({1, 3, 7});
  auto db = CDbConnection::Get(fx.ProjectDb());
  // Captured by reference and raised for each record, so that no two records name the same lines.
  std::int64_t number = 0;
  auto record = [&](EMemberProgram p, std::int32_t n) {
    ++number;
    db->Exec("INSERT INTO [ProcDataOwner] ([Program], [Member], [Owner], [FirstRcdNo], "
             "[LastRcdNo], [FirstRow], [LastRow]) VALUES (?, ?, ?, ?, ?, ?, ?)",
             {std::int64_t{static_cast<int>(p)}, std::int64_t{n}, "run" + std::to_string(n),
              number, number, number, number});
    dbtest::FillEveryTableAsWritten(*db);
  };
  // 8 and 9: runs deleted in an older project, their records left.
  for (std::int32_t n : {1, 3, 7, 8, 9}) record(EMemberProgram::Girder, n);
  // A column record with the same number as girder run 3: it shows that releasing goes by program
  // as well as by number.
  record(EMemberProgram::Column, 3);
  // The girder records by number, with the identity each was made under.
  auto records = [&](EMemberProgram p) {
    std::vector<std::pair<std::int32_t, std::string>> out;
    for (const CLineRecord& r : ReadMemberRecords(*db, p)) out.emplace_back(r.Member, r.Identity);
    // Sorted so that the comparisons do not depend on the order in which the records are read.
    std::sort(out.begin(), out.end());
    return out;
  };
  using R = std::vector<std::pair<std::int32_t, std::string>>;

  // Deleting run 3 releases its own record alone; the leftovers of 8 and 9 stay until their
  // numbers are taken.
  DeleteGirderRuns(fx.ProjectFolder(), {3});
  EXPECT_EQ(records(EMemberProgram::Girder),
            (R{{1, "run1"}, {7, "run7"}, {8, "run8"}, {9, "run9"}}));
  // The highest run is 7, so run 1 moves to 8. The leftover "run8" must go before the record of
  // run 1 arrives there, or run 1 would claim lines that are not its own.
  ASSERT_EQ(MoveGirderRunsToEnd(app, {1}), std::vector<std::int32_t>{8});
  EXPECT_EQ(records(EMemberProgram::Girder), (R{{7, "run7"}, {8, "run1"}, {9, "run9"}}));
  // The copy takes 9 and the leftover "run9" is released. The copy gets no record itself, since
  // the lines of run 7 still belong to run 7.
  ASSERT_EQ(CopyGirderRuns(app, {7}, CCopyTarget{}), std::vector<std::int32_t>{9});
  EXPECT_EQ(records(EMemberProgram::Girder), (R{{7, "run7"}, {8, "run1"}}));
  EXPECT_EQ(records(EMemberProgram::Column), (R{{3, "run3"}}));
}

// ---- support-size refresh ----

class SupportSizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CPartChainRecord c;
    c.Mark = "C1";
    c.Floor = 2;
    // The two column sizes differ so that the result tells which one the girder direction
    // selected.
    c.SizeX = 800;
    c.SizeY = 900;
    app.m_ColumnSections.push_back(c);
    CPartGirderRecord g;
    g.Mark = "G1";
    g.Floor = 3;
    g.SizeX[0] = 450;
    app.m_GirderSections.push_back(g);
    // The same record can be changed and added again because push_back stores a copy.
    g.Mark = "G2";
    g.Floor = -1;
    g.SizeX[0] = 350;
    app.m_GirderSections.push_back(g);
    CPartWallRecord w;
    w.Mark = "W1";
    w.FloorIndex = 3;
    w.Thickness = 200;
    app.m_WallSections.push_back(w);
  }
  // One span between ends 0 and 1; end 0 is the one under test.
  static CGirderRegistration OneSpan(const std::string& mark, int partIndex, int direction,
                                     int cpos, int chainSize = 0) {
    CGirderRegistration run;
    run.Head.PartIndex = partIndex;
    run.Head.Direction = direction;
    run.Head.Continuous = 1;
    // The parts 100 and 150 are not halves of a size used here, so offsets that were kept can be
    // told from offsets that were worked out anew.
    run.ColumnEnds[0] = {"X1", mark, cpos, 100, 150, chainSize, 0};
    run.ColumnEnds[1] = {"X2", "600", 0, 300, 300, 600, 0};
    run.Spans[0].GirderMark = "G1";
    run.Spans[0].Gpos = 1;
    run.Spans[0].GposL = 200;
    return run;
  }

  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  CGirderApp app;
};

TEST_F(SupportSizeTest, ColumnEndSizesAndOffsets) {
  struct Case {
    const char* name;
    std::string mark;
    int partIndex, direction, cpos, floor, chainSize;
    int size, left, right;
  };
  // The stored size 999 differs from every expected one and so forces new offsets. Position code 0
  // halves the size (800 gives 400 and 400), 1 keeps the left part (900 - 100 = 800 on the right),
  // and 2 keeps the right part (800 - 150 = 650 on the left).
  const Case cases[] = {
      {"digits are the size itself", "450", 2, 0, 0, 3, 999, 450, 225, 225},
      {"girder: column of the floor below, X", "C1", 2, 0, 0, 3, 999, 800, 400, 400},
      {"girder: column of the floor below, Y", "C1", 3, 1, 1, 3, 999, 900, 100, 800},
      {"foundation girder: column of its own floor", "C1", 0, 0, 2, 2, 999, 800, 650, 150},
      {"foundation girder on floor 3 finds no column", "C1", 1, 0, 0, 3, 999, 0, 0, 0},
      {"floor below never under 1", "C1", 2, 0, 0, 1, 999, 0, 0, 0},
      {"girder section when there is no column", "G2", 2, 0, 0, 3, 999, 350, 175, 175},
      {"wall of the floor itself", "W1", 2, 0, 0, 3, 999, 200, 100, 100},
      {"nothing found", "X9", 2, 0, 0, 3, 999, 0, 0, 0},
      {"size unchanged keeps the offsets", "450", 2, 0, 0, 3, 450, 450, 100, 150},
  };
  for (const Case& c : cases) {
    CGirderRegistration run = OneSpan(c.mark, c.partIndex, c.direction, c.cpos, c.chainSize);
    // The floor is passed on its own; the head's floor is not set in these runs.
    RefreshSupportSizes(run, c.floor, app);
    const auto& end = run.ColumnEnds[0];
    EXPECT_EQ(end.ChainSize, c.size) << c.name;
    EXPECT_EQ(end.CposL, c.left) << c.name;
    EXPECT_EQ(end.CposR, c.right) << c.name;
  }
}

TEST_F(SupportSizeTest, SpanWidthFromTheGirderOfTheFloor) {
  CGirderRegistration run = OneSpan("600", 2, 0, 0, 600);
  RefreshSupportSizes(run, 3, app);
  EXPECT_EQ(run.Spans[0].GposL, 200);
  EXPECT_EQ(run.Spans[0].GposR, 250);  // 450 - 200
  EXPECT_EQ(ui.warnings, 0);

  // No section of the mark for floor 4: width 0 with the warning sound, offsets re-derived.
  run.Spans[0].Gpos = 0;
  // G1 is registered for floor 3 alone, so floor 4 finds nothing, unlike a section with floor -1.
  RefreshSupportSizes(run, 4, app);
  EXPECT_EQ(run.Spans[0].GposL, 0);
  EXPECT_EQ(run.Spans[0].GposR, 0);
  EXPECT_EQ(ui.warnings, 1);
}

// ---- row texts ----

TEST(GirderListTextTest, FloorKindAndExtraThicknessTexts) {
  CFloorTable floors;
  floors.Count = 4;
  // Floor 1 shows entry 0 but floor 3 shows entry 3, so the index is neither the floor nor the
  // floor less one throughout. "1FL" in entry 1 would appear if floor 1 were read by its own
  // number.
  floors.FloorName[0] = "1F";
  floors.FloorName[1] = "1FL";
  floors.FloorName[3] = "3F";
  const struct {
    int floor;
    const char* text;
  } cases[] = {{-1, "各階共通"}, {51, "不明"}, {-2, "不明"}, {1, "1F"}, {3, "3F"}, {50, ""}};
  for (const auto& c : cases) EXPECT_EQ(GirderListFloorText(c.floor, floors), c.text) << c.floor;

  EXPECT_EQ(GirderKindName(0), "基礎梁");
  EXPECT_EQ(GirderKindName(8), "スパン梁");
  EXPECT_EQ(GirderKindName(9), "");

  CSingleGirderRecord head;
  head.RcdNo = 42;
  head.PartIndex = 5;
  head.Floor = 3;
  head.GroupInfo = "X1-X3";
  head.StdMark = "G1";
  head.Multiple = 2;
  head.Continuous = 3;
  EXPECT_EQ(GirderListRowTexts(head, floors, 0),
            (std::vector<std::string>{"000042", "桁梁", "3F", "X1-X3", "G1", "2 倍", "3 連",
                                      " － "}));
}

TEST(GirderListTextTest, RowsCountExtraThicknessItemsPerRun) {
  CProjectFixture fx;
  CFloorTable floors;
  CGirderRegistration run = SampleRun(3, 1);
  // Clears the sample's own item, so that the three set below are the whole count.
  run.Spans[1].Addition[0].Status[2] = 0;
  run.Spans[0].Addition[0].Status[0] = 1;
  run.Spans[0].Addition[0].Status[3] = 1;
  // Span index 3 belongs to the run only with at least four spans.
  run.Head.Continuous = 4;
  run.Spans[3].Addition[2].Status[1] = 1;
  SaveGirderRun(fx.ProjectFolder(), run);
  SaveGirderRun(fx.ProjectFolder(), SampleRun(1, 1));
  CGirderRegistration none = SampleRun(2, 1);
  none.Spans[1].Addition[0].Status[2] = 0;
  SaveGirderRun(fx.ProjectFolder(), none);

  // The runs were saved in the order 3, 1, 2 but are listed by number.
  auto rows = LoadGirderListRows(fx.ProjectFolder(), floors);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].RcdNo, 1);
  EXPECT_EQ(rows[0].Texts[7], "1 箇所");
  EXPECT_EQ(rows[1].Texts[7], " － ");
  EXPECT_EQ(rows[2].Texts[0], "000003");
  EXPECT_EQ(rows[2].Texts[7], "3 箇所");
  // The count taken from the registration in memory agrees with the one the list reads from the
  // tables.
  EXPECT_EQ(CountAdditionItems(run), 3);
}

// ---- printed list ----

TEST(GirderListPrintTest, RowsOnEachPage) {
  const int perPage = GirderListPrintSpec().m_nRowsPerPage;
  EXPECT_EQ(perPage, 35);
  // Pages count from 1 while the first row is an index from 0, so page 2 starts at index 35. Pages
  // outside the list, such as 0 or 3 with 70 rows, get a count of 0.
  auto second = ListRowsOnPage(2, 36, perPage);  // row 36 in the first slot of page 2
  EXPECT_EQ(second.first, 35);
  EXPECT_EQ(second.count, 1);
  EXPECT_EQ(ListRowsOnPage(2, 70, perPage).count, 35);
  EXPECT_EQ(ListRowsOnPage(3, 70, perPage).count, 0);
  EXPECT_EQ(ListRowsOnPage(0, 70, perPage).count, 0);
}

TEST(GirderListPrintTest, HeaderTexts) {
  CInformationRecord info;
  info.ConstructionName = "本社ビル";
  EXPECT_EQ(GirderListConstructionText(info), "工事名称: 本社ビル   ");
}

TEST(GirderListPrintTest, LayoutAtSixHundredDpi) {
  // The scale is dots per 0.1 mm: 600 / 254 = 2.362. Lengths are cut to whole dots, so 10 mm gives
  // 236 and 5 mm gives 118.
  const CListPrintLayout l = MakeListPrintLayout(GirderListPrintSpec(), 2.362);
  EXPECT_EQ(l.marginLeft, 236);
  EXPECT_EQ(l.marginTop, 118);
  EXPECT_EQ(l.rowHeight, 118);
  // One row more than the 35 rows of a page.
  EXPECT_EQ(l.tableHeight, 36 * 118);
  EXPECT_EQ(l.tableWidth, 4308);
  EXPECT_EQ(l.SlotTop(1), 118 + 186 + 118);
  EXPECT_EQ(l.ColumnLeft(1), 236 + 273);
  ASSERT_EQ(l.columnRight.size(), 8u);
  // The right edges are measured from the table's left side, without the page margin, whereas
  // ColumnLeft includes the margin of 236.
  EXPECT_EQ(l.columnRight[7], l.tableWidth);
  EXPECT_EQ(l.framePen, 9);
  // The product is 3677.63, so rounding to the nearest dot would give 3678.
  EXPECT_EQ(l.cellX[5], 3677);  // trunc(1557 * 2.362)
  EXPECT_EQ(l.cellAlign[5], EListCellAlign::Right);
}

}  // namespace
