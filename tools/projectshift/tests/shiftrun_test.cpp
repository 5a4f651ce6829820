// The transfer's step machine over two fixture projects: a whole transfer of every group, the
// numbering of copies and child rows, the bounds of walls, the counters shown, and what stopping
// or a destination that refuses writes leaves behind.
//
// Edge cases shown: both fabrication-line groups copy the lines once; a group is
// written in one transaction (a stop or a failed write leaves its tables as they were, and a
// failure is never reported as a finished transfer); the labour rates are replaced only after a
// complete read; a row-cursor group copies to the end of the source, not "highest number" rows;
// a wall gets exactly the opening rows that were read, at most 20.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>

#include "common/db/dbfault.h"
#include "common/db/procdataowner.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/filledcolumns.h"
#include "common/rebar/procdatasave.h"
#include "tools/projectshift/shiftrun.h"
#include "tools/projectshift/tests/shiftprojects.h"

namespace rbshift {
namespace {

using namespace shifttest;
using CTables = std::map<std::string, std::vector<std::vector<CDbValue>>>;

CShiftFlags Only(std::initializer_list<int> groups) {
  CShiftFlags flags{};
  for (int g : groups) flags[g] = true;
  return flags;
}

CShiftFlags All() {
  CShiftFlags flags{};
  for (int g = 0; g < kShiftGroups; ++g) flags[g] = true;
  return flags;
}

// Runs to the end; returns the messages shown, in order, each change once.
std::vector<std::string> RunToEnd(CShiftRun& run) {
  std::vector<std::string> shown;
  for (int guard = 0; run.Step() && guard < 1000000; ++guard)
    if (shown.empty() || shown.back() != run.Message()) shown.push_back(run.Message());
  return shown;
}

class ShiftRunTest : public ::testing::Test {
 protected:
  CProjectFixture fx{2};
  const std::string& Src() { return fx.ProjectFolder(0); }
  const std::string& Dst() { return fx.ProjectFolder(1); }
  CTables Snapshot(const std::string& folder) {
    CTables t;
    for (const auto& table : ShiftTables()) t[table] = TableRows(folder, table);
    return t;
  }
};

TEST_F(ShiftRunTest, WholeTransferAppendsEverySourceRowAndReplacesTheLabourRates) {
  FillProject(Src(), {3, 7});
  FillProject(Dst(), {1, 2, 10});
  const CTables src = Snapshot(Src());
  const CTables before = Snapshot(Dst());

  CShiftRun run(Src(), Dst(), All());
  EXPECT_EQ(run.Message(), "データ転送準備中！");
  RunToEnd(run);
  ASSERT_EQ(run.Outcome(), EShiftOutcome::Done) << run.FailureReason();
  // Group 15 is the same copy as group 12 and is passed over when both are chosen.
  std::vector<int> expected;
  for (int g = 0; g < kGroupProcDataNormal; ++g) expected.push_back(g);
  EXPECT_EQ(run.GroupsCopied(), expected);

  const CTables after = Snapshot(Dst());
  for (const auto& table : ShiftTables()) {
    if (table == "[AmountMultiValue]") continue;
    EXPECT_EQ(after.at(table).size(), before.at(table).size() + src.at(table).size()) << table;
  }
  EXPECT_EQ(after.at("[AmountMultiValue]"), src.at("[AmountMultiValue]"));
  // The source is only read.
  EXPECT_EQ(Snapshot(Src()), src);
}

TEST_F(ShiftRunTest, CopiesTakeNumbersAfterTheDestinationsHighestAndEqualTheirSources) {
  FillProject(Src(), {3, 7});
  FillProject(Dst(), {1, 10});
  CShiftRun run(Src(), Dst(), All());
  RunToEnd(run);
  ASSERT_EQ(run.Outcome(), EShiftOutcome::Done) << run.FailureReason();

  const std::pair<std::int32_t, std::int32_t> copies[] = {{3, 11}, {7, 12}};
  for (auto [from, to] : copies) {
    SCOPED_TRACE(from);
    CPartBaseRecord a, b;
    ASSERT_TRUE(LoadPartBase(Src(), from, &a));
    ASSERT_TRUE(LoadPartBase(Dst(), to, &b));
    b.RcdNo = a.RcdNo;
    EXPECT_EQ(a, b);

    CPartGirderRecord ga, gb;
    InFolder<CCtrlDBPartGirder> gs(Src()), gd(Dst());
    ASSERT_TRUE(LoadRecord(gs, from, &ga));
    ASSERT_TRUE(LoadRecord(gd, to, &gb));
    InFolder<CCtrlDBPartGirderStr>(Src()).LoadByRcdNo(from, ga);
    InFolder<CCtrlDBPartGirderStr>(Dst()).LoadByRcdNo(to, gb);
    gb.RcdNo = ga.RcdNo;
    EXPECT_EQ(ga, gb);

    CPartSlabRecord sa, sb;
    InFolder<CCtrlDBPartSlab> ss(Src()), sd(Dst());
    ASSERT_TRUE(LoadRecord(ss, from, &sa));
    ASSERT_TRUE(LoadRecord(sd, to, &sb));
    EXPECT_TRUE(InFolder<CCtrlDBPartSlabSub>(Src()).LoadByRcdNo(from, sa));
    EXPECT_TRUE(InFolder<CCtrlDBPartSlabSub>(Dst()).LoadByRcdNo(to, sb));
    sb.RcdNo = sa.RcdNo;
    EXPECT_EQ(sa, sb);

    CSingleChainRecord ca, cb;
    ASSERT_TRUE(LoadSingleChain(Src(), from, &ca));
    ASSERT_TRUE(LoadSingleChain(Dst(), to, &cb));
    cb.RcdNo = ca.RcdNo;
    EXPECT_EQ(ca, cb);

    CGirderRegistration ra, rb;
    LoadGirderRun(Src(), ra, from);
    LoadGirderRun(Dst(), rb, to);
    rb.Head.RcdNo = ra.Head.RcdNo;
    EXPECT_EQ(ra, rb);
    EXPECT_EQ(rb.Spans[1].Addition[2].Level[1], from);

    CSingleWallRecord wa, wb;
    ASSERT_TRUE(LoadSingleWall(Src(), from, &wa));
    ASSERT_TRUE(LoadSingleWall(Dst(), to, &wb));
    wb.RcdNo = wa.RcdNo;
    EXPECT_EQ(wa, wb);

    CMultiHeadRecord ha, hb;
    ASSERT_TRUE(InFolder<CCtrlDBMultiHead>(Src()).LoadRecord(from, &ha));
    ASSERT_TRUE(InFolder<CCtrlDBMultiHead>(Dst()).LoadRecord(to, &hb));
    hb.RcdNo = ha.RcdNo;
    EXPECT_EQ(ha, hb);
  }

  // Detail lines and parameters of a head come over re-keyed, field by field.
  auto multiData = [](const std::string& f, std::int32_t n) {
    std::vector<CMultiDataRecord> rows;
    InFolder<CCtrlDBMultiData> rs(f);
    rbdb::FilterByRcdNo(rs, n);
    rs.ScanRows([&] { rs.GetRecord(&rows.emplace_back()); });
    for (auto& r : rows) r.RcdNo = 0;
    return rows;
  };
  EXPECT_EQ(multiData(Dst(), 12), multiData(Src(), 7));
  EXPECT_EQ(multiData(Dst(), 12).size(), 3u);

  // Fabrication lines: the destination's own lines keep their numbers, the copies run on.
  std::vector<CProcDataRecord> lines;
  InFolder<CCtrlDBProcData> rs(Dst());
  rs.m_strSort = "[RcdNo]";
  rs.ScanRows([&] { GetProcDataRow(rs, lines.emplace_back()); });
  ASSERT_EQ(lines.size(), 8u);
  const std::int32_t numbers[] = {1, 1, 10, 10, 11, 12, 13, 14};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(lines[i].RcdNo, numbers[i]) << i;
  EXPECT_EQ(lines[6].Mark, "G0");
  EXPECT_EQ(lines[7].TotalLength, 5001);
}

TEST_F(ShiftRunTest, KeyedGroupCountsEveryNumberUpToTheHighestAndRenumbersWithoutGaps) {
  AddPartChain(Src(), 3);
  AddPartChain(Src(), 7);
  AddPartChain(Dst(), 10);
  CShiftRun run(Src(), Dst(), Only({kGroupPartChain}));
  const auto shown = RunToEnd(run);
  ASSERT_EQ(run.Outcome(), EShiftOutcome::Done);

  std::vector<std::string> copying;
  for (const auto& m : shown)
    if (m.rfind("柱断面", 0) == 0 && m != CountingText(kGroupPartChain)) copying.push_back(m);
  ASSERT_EQ(copying.size(), 7u);
  EXPECT_EQ(copying.front(), "柱断面の転送中 [0001:0007]");
  EXPECT_EQ(copying.back(), "柱断面の転送中 [0007:0007]");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "柱断面の転送中 [00:(件数取得)]"), shown.end());

  InFolder<CCtrlDBPartChain> rs(Dst());
  CPartChainRecord rec;
  EXPECT_TRUE(LoadRecord(rs, 11, &rec));
  EXPECT_EQ(rec.Mark, "C3");
  EXPECT_TRUE(LoadRecord(rs, 12, &rec));
  EXPECT_EQ(rec.Mark, "C7");
  EXPECT_EQ(CountRows(Dst(), "[PartChain]"), 3);
}

TEST_F(ShiftRunTest, EmptySourceTablesWriteNothingButTheLabourRatesAreEmptied) {
  FillProject(Dst(), {1});
  const CTables before = Snapshot(Dst());
  CShiftRun run(Src(), Dst(), All());
  RunToEnd(run);
  ASSERT_EQ(run.Outcome(), EShiftOutcome::Done);
  CTables after = Snapshot(Dst());
  EXPECT_TRUE(after.at("[AmountMultiValue]").empty());
  after.erase("[AmountMultiValue]");
  CTables expected = before;
  expected.erase("[AmountMultiValue]");
  EXPECT_EQ(after, expected);
}

TEST_F(ShiftRunTest, ExtensionGroupStartsAtTheLowestHeadNumber) {
  AddMulti(Src(), 5);
  AddMulti(Src(), 6);
  CShiftRun run(Src(), Dst(), Only({kGroupMulti}));
  const auto shown = RunToEnd(run);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "拡張構造の転送中 [0005:0006]"), shown.end());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "拡張構造の転送中 [0001:0006]"), shown.end());
  EXPECT_EQ(CountRows(Dst(), "[MultiHead]"), 2);
  CMultiHeadRecord head;
  ASSERT_TRUE(InFolder<CCtrlDBMultiHead>(Dst()).LoadRecord(1, &head));
  EXPECT_EQ(head.BaseInfo, "X1-5");
  EXPECT_EQ(CountRows(Dst(), "[MultiPara]"), 4);
}

TEST_F(ShiftRunTest, ColumnRunChildRowsRunOnFromTheDestinationsHighestPlusTwo) {
  AddSingleChain(Src(), 1);
  // A destination run whose rows end at running number 40.
  CSingleChainRecord own = ColumnRun(4);
  InFolder<CCtrlDBSingleChain>(Dst()).SaveRecord(4, &own);
  for (auto* table : {"[SingleChainChain]", "[SingleChainGirder]"}) {
    auto conn = CDbConnection::Get(rbfs::ResolveCaseInsensitive(Dst(), "QVCONST.MDB"));
    conn->Exec(std::string("INSERT INTO ") + table + " ([RcdNo], [MainRcdNo]) VALUES (4, 40)");
    dbtest::FillEveryTableAsWritten(*conn);
  }
  CShiftRun run(Src(), Dst(), Only({kGroupSingleChain}));
  RunToEnd(run);
  ASSERT_EQ(run.Outcome(), EShiftOutcome::Done);

  auto mainNumbers = [&](const char* table) {
    std::vector<std::int64_t> n;
    for (const auto& row : TableRows(Dst(), table)) n.push_back(std::get<std::int64_t>(row.back()));
    return n;
  };
  EXPECT_EQ(mainNumbers("[SingleChainChain]"), (std::vector<std::int64_t>{40, 42, 43}));
  EXPECT_EQ(mainNumbers("[SingleChainGirder]"), (std::vector<std::int64_t>{40, 42, 43}));
  CSingleChainRecord copy;
  ASSERT_TRUE(LoadSingleChain(Dst(), 5, &copy));
  EXPECT_EQ(copy.Chains[1].ChainHeight, 3501);
  EXPECT_EQ(copy.Girders[2].GirderMark, "G1");
}

TEST_F(ShiftRunTest, WallsGetExactlyTheOpeningRowsRead) {
  struct Case {
    const char* name;
    std::int32_t openCount;  // stored in the wall
    int rows;                // opening rows stored
    int copied;              // opening rows the copy gets
  };
  const Case cases[] = {
      {"none counted, rows present", 0, 3, 0},
      {"fewer rows than counted", 4, 2, 2},
      {"as counted", 3, 3, 3},
      {"more than a wall holds", 25, 25, 20},
  };
  std::int32_t n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++n;
    AddSingleWall(Src(), n, 0);
    InFolder<CCtrlDBWallOpening> openings(Src());
    std::vector<CWallOpeningEntry> stored(static_cast<size_t>(c.rows), {1, 2, 3, 4, 5});
    openings.AppendByRcdNo(n, stored.data(), c.rows);
    auto conn = CDbConnection::Get(rbfs::ResolveCaseInsensitive(Src(), "QVCONST.MDB"));
    conn->Exec("UPDATE [SingleWall] SET [OpenCount] = ? WHERE [RcdNo] = ?",
               {std::int64_t{c.openCount}, std::int64_t{n}});
  }
  CShiftRun run(Src(), Dst(), Only({kGroupSingleWall}));
  RunToEnd(run);
  ASSERT_EQ(run.Outcome(), EShiftOutcome::Done);
  n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++n;
    std::int64_t rows = 0;
    for (const auto& row : TableRows(Dst(), "[SingleWallOpening]"))
      rows += std::get<std::int64_t>(row[0]) == n;
    EXPECT_EQ(rows, c.copied);
    CSingleWallRecord wall;
    ASSERT_TRUE(InFolder<CCtrlDBSingleWall>(Dst()).LoadRecord(n, &wall));
    EXPECT_EQ(wall.OpenCount, c.openCount);
  }
}

TEST_F(ShiftRunTest, RowCursorGroupsCopyToTheEndOfTheSource) {
  // Four lines all numbered 1: the highest number is 1, yet every line is copied.
  AddProcData(Src(), 1, 4);
  AddAmount(Src(), 2, 3);
  CShiftRun run(Src(), Dst(), Only({kGroupProcData, kGroupAmount}));
  const auto shown = RunToEnd(run);
  ASSERT_EQ(run.Outcome(), EShiftOutcome::Done);
  EXPECT_EQ(CountRows(Dst(), "[ProcData]"), 4);
  EXPECT_EQ(CountRows(Dst(), "[AmountResult]"), 3);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "計算結果の転送中 [0004:0001]"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "集計結果の転送中 [0003:0002]"), shown.end());
}

// Large tables have their highest numbers read a part of the rows a step, in the source and in
// the destination: the highest must be found wherever its row lies.
TEST_F(ShiftRunTest, LargeTablesAreNumberedAfterTheHighestWhereverItsRowLies) {
  AddProcData(Src(), 5, 20000);
  AddProcData(Src(), 40, 1);  // the source's highest in the last part of its rows
  AddAmount(Src(), 1, 3);
  AddProcData(Dst(), 90, 1);  // the destination's highest in its first part
  AddProcData(Dst(), 3, 20000);
  AddAmount(Dst(), 2, 20000);
  AddAmount(Dst(), 70, 1);  // and in its last part
  CShiftRun run(Src(), Dst(), Only({kGroupProcData, kGroupAmount}));
  const auto shown = RunToEnd(run);
  ASSERT_EQ(run.Outcome(), EShiftOutcome::Done) << run.FailureReason();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "計算結果の転送中 [20001:0040]"), shown.end());
  auto conn = CDbConnection::Get(rbfs::ResolveCaseInsensitive(Dst(), "QVCONST.MDB"));
  struct Case {
    const char* table;
    std::int64_t highest, copied;
  };
  for (const Case c : {Case{"[ProcData]", 90, 20001}, Case{"[AmountResult]", 70, 3}}) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(std::get<std::int64_t>(conn->QueryValue(
                  std::string("SELECT COUNT(DISTINCT [RcdNo]) FROM ") + c.table +
                  " WHERE [RcdNo] > ?", {c.highest})),
              c.copied);
    EXPECT_EQ(std::get<std::int64_t>(conn->QueryValue(std::string("SELECT MAX([RcdNo]) FROM ") +
                                                      c.table)),
              c.highest + c.copied);
  }
}

TEST_F(ShiftRunTest, BothFabricationLineGroupsCopyTheLinesOnce) {
  for (auto flags : {Only({kGroupProcData, kGroupProcDataNormal}), Only({kGroupProcDataNormal})}) {
    CProjectFixture f2{2};
    AddProcData(f2.ProjectFolder(0), 1, 3);
    CShiftRun run(f2.ProjectFolder(0), f2.ProjectFolder(1), flags);
    RunToEnd(run);
    ASSERT_EQ(run.Outcome(), EShiftOutcome::Done);
    EXPECT_EQ(CountRows(f2.ProjectFolder(1), "[ProcData]"), 3);
    EXPECT_EQ(run.GroupsCopied().size(), 1u);
  }
}

TEST_F(ShiftRunTest, StoppingInAGroupLeavesItsTablesAsTheyWereAndLetsTheRowsGo) {
  FillProject(Src(), {3, 7});
  FillProject(Dst(), {1});
  struct Case {
    int group;
    int readSteps;  // steps into the group's reading
  };
  for (const Case c : {Case{kGroupSingleGirder, 1}, Case{kGroupProcData, 2},
                       Case{kGroupLabourRate, 1}, Case{kGroupMulti, 2}}) {
    SCOPED_TRACE(c.group);
    const CTables before = Snapshot(Dst());
    CShiftRun run(Src(), Dst(), Only({kGroupPartChain, c.group}));
    while (run.Group() != c.group || run.SubStep() != 1) ASSERT_TRUE(run.Step());
    for (int i = 0; i < c.readSteps; ++i) ASSERT_TRUE(run.Step());
    EXPECT_EQ(run.SubStep(), 1);
    EXPECT_EQ(run.CursorsOpen(), c.group >= kGroupProcData);
    run.Stop();
    EXPECT_FALSE(run.CursorsOpen());
    EXPECT_FALSE(run.Step());
    EXPECT_EQ(run.Outcome(), EShiftOutcome::Stopped);
    EXPECT_EQ(run.GroupsCopied(), std::vector<int>{kGroupPartChain});
    EXPECT_EQ(ClosingText(run),
              "転送はユーザーにより中断されました！\n転送済みのデータ：柱断面");
    // Only the group finished before the stop was written.
    CTables after = Snapshot(Dst());
    EXPECT_EQ(after.at("[PartChain]").size(), before.at("[PartChain]").size() + 2);
    after["[PartChain]"] = before.at("[PartChain]");
    EXPECT_EQ(after, before);
  }
}

TEST_F(ShiftRunTest, ADestinationThatRefusesWritesFailsAndKeepsItsRows) {
  FillProject(Src(), {3});
  FillProject(Dst(), {1});
  const CTables before = Snapshot(Dst());
  auto conn = CDbConnection::Get(rbfs::ResolveCaseInsensitive(Dst(), "QVCONST.MDB"));
  conn->Exec("PRAGMA query_only = ON");
  CShiftRun run(Src(), Dst(), All());
  RunToEnd(run);
  EXPECT_EQ(run.Outcome(), EShiftOutcome::Failed);
  EXPECT_TRUE(run.GroupsCopied().empty());
  EXPECT_EQ(ClosingText(run).rfind("転送先データへの書き込みに失敗しました！\n", 0), 0u);
  EXPECT_NE(ClosingText(run).find("転送済みのデータ：なし"), std::string::npos);
  // Told as a file that cannot be written, with what to do.
  EXPECT_NE(
      ClosingText(run).find(std::string(kReasonFileNotWritable) + "\n" + kAdviceFileWritable),
      std::string::npos)
      << ClosingText(run);
  conn->Exec("PRAGMA query_only = OFF");
  EXPECT_EQ(Snapshot(Dst()), before);
}

TEST_F(ShiftRunTest, AWriteFailingInsideAGroupRollsBackThatGroupOnly) {
  FillProject(Src(), {3, 7});
  const CTables before = Snapshot(Dst());
  // The second girder span row written makes the database refuse the write.
  auto conn = CDbConnection::Get(rbfs::ResolveCaseInsensitive(Dst(), "QVCONST.MDB"));
  conn->Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON [SingleGirderGirder] "
      "WHEN (SELECT COUNT(*) FROM [SingleGirderGirder]) >= 3 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  CShiftRun run(Src(), Dst(), Only({kGroupPartWall, kGroupSingleGirder, kGroupSingleSlab}));
  RunToEnd(run);
  EXPECT_EQ(run.Outcome(), EShiftOutcome::Failed);
  EXPECT_EQ(run.GroupsCopied(), std::vector<int>{kGroupPartWall});
  EXPECT_NE(ClosingText(run).find("転送済みのデータ：壁断面"), std::string::npos);
  CTables after = Snapshot(Dst());
  EXPECT_EQ(after.at("[PartWall]").size(), 2u);
  after["[PartWall]"] = before.at("[PartWall]");
  EXPECT_EQ(after, before) << "the girder group is taken back whole, the slab group never ran";
}

// Rates that cannot be read are told as the run's failure, never taken for an empty table.
TEST_F(ShiftRunTest, ASourceWhoseLabourRatesCannotBeReadFailsTheRunAndKeepsTheRates) {
  AddLabourRates(Dst(), 3, 1.0);
  const auto before = TableRows(Dst(), "[AmountMultiValue]");
  CShiftRun run(fx.ProgramFolder() + "/no-such-project", Dst(), Only({kGroupLabourRate}));
  RunToEnd(run);
  EXPECT_EQ(run.Outcome(), EShiftOutcome::Failed);
  EXPECT_NE(run.FailureReason().find("フォルダがありません"), std::string::npos)
      << run.FailureReason();
  EXPECT_TRUE(run.GroupsCopied().empty());
  EXPECT_EQ(TableRows(Dst(), "[AmountMultiValue]"), before);
}

// A run refused before it wrote anything: failed, telling `what` ("梁構造", "転送先の梁構造") that
// cannot be read in the database `file`, with `told` in why; no group copied, and the closing
// text says so.
void ExpectRefusedWhole(const CShiftRun& run, const std::string& what, const std::string& file,
                        const std::string& told) {
  EXPECT_EQ(run.Outcome(), EShiftOutcome::Failed);
  // The file once: on a line of its own, or at the head of a reason that names its table.
  EXPECT_EQ(run.FailureReason().rfind(what + "を読めません。\n" + file, 0), 0u)
      << run.FailureReason();
  EXPECT_EQ(run.FailureReason().find(file, 1), run.FailureReason().find(file))
      << run.FailureReason();
  EXPECT_NE(run.FailureReason().find(told), std::string::npos) << run.FailureReason();
  EXPECT_TRUE(run.GroupsCopied().empty());
  EXPECT_EQ(ClosingText(run), run.FailureReason() + "\n転送済みのデータ：なし");
}

// A damaged source (a column its table has always had dropped, a value not of its column's kind)
// is refused before anything is written, naming the group, the source's file and what is
// damaged: no member is copied with a blank position or a floor and height of 0, and no group,
// not even one before the damaged one, is written. The source is reached afresh, as a user's
// run of the program reaches it.
TEST_F(ShiftRunTest, ADamagedSourceIsRefusedWholeBeforeAnythingIsWritten) {
  const struct {
    const char* name;
    int group;
    const char* spoil;
    const char* told;
  } cases[] = {
      {"girders, a mark dropped", kGroupSingleGirder,
       "ALTER TABLE [SingleGirder] DROP COLUMN [StdMark]", "[SingleGirder] に列 [StdMark]"},
      {"extension, a column dropped", kGroupMulti, "ALTER TABLE [MultiPara] DROP COLUMN [Info]",
       "[MultiPara] に列 [Info]"},
      {"lines, a count dropped", kGroupProcData, "ALTER TABLE [ProcData] DROP COLUMN [WeldCount]",
       "[ProcData] に列 [WeldCount]"},
      {"footing columns, the position dropped", kGroupBaseChain,
       "ALTER TABLE [SingleBaseChain] DROP COLUMN [StandardPos]",
       "[SingleBaseChain] に列 [StandardPos]"},
      {"footing columns, a text floor and a blob height", kGroupBaseChain,
       "UPDATE [SingleBaseChain] SET [Floor] = 'abc', [Height] = x'0102'",
       "の列 [Floor] の値が壊れています（整数ではありません）。"},
      {"lines, a text size", kGroupProcData,
       "UPDATE [ProcData] SET [SizeCode] = 'D13x' WHERE rowid = 2999",
       "（登録番号 000001）の列 [SizeCode] の値が壊れています（整数ではありません）。"},
      // A hand mark that names no number would leave its line copied as a calculated one.
      {"lines, a text hand mark", kGroupProcDataNormal, "INSERT INTO [ProcDataHand] VALUES ('x')",
       "QVCONST.MDB の表 [ProcDataHand]（行番号 1）の列 [RcdNo] の値が壊れています（1 以上の整数ではありません）。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectFixture f{2};
    const std::string src = f.ProjectFolder(0), dst = f.ProjectFolder(1);
    FillProject(src, {3, 7});
    AddProcData(src, 1, 3000);  // more than one part of lines
    FillProject(dst, {1});
    const std::string file = rbfs::ResolveCaseInsensitive(src, "QVCONST.MDB");
    CDbConnection::Get(file)->Exec(c.spoil);
    CDbConnection::ReleaseAll();
    const CTables before = Snapshot(dst);
    CShiftRun run(src, dst, Only({kGroupPartWall, c.group}));
    RunToEnd(run);
    EXPECT_TRUE(run.SourceFailed());
    ExpectRefusedWhole(run, GroupName(c.group), file, c.told);
    EXPECT_EQ(Snapshot(dst), before) << "nothing written";
    CDbConnection::ReleaseAll();
  }
}

// A destination that cannot be read where a group's write reads it (its numbering of lines, a
// line's number, a registration table, the take-off's results) is refused before any group is
// written, naming the destination's file, the group and what is damaged: no registration is
// copied without its lines. The destination keeps every row it had.
TEST_F(ShiftRunTest, ADamagedDestinationIsRefusedBeforeAnyGroupIsWritten) {
  const struct {
    const char* name;
    int group;  // the group the damage is told under
    const char* spoil;
    const char* told;
  } cases[] = {
      {"numbering as a text", kGroupProcData,
       "UPDATE [ProcDataNumber] SET [LastRcdNo] = 'x'",
       "[ProcDataNumber]（行番号 1）の列 [LastRcdNo] の値が壊れています（0 以上の整数ではありません）。"},
      {"numbering missing", kGroupProcData, "UPDATE [ProcDataNumber] SET [LastRcdNo] = NULL",
       "[ProcDataNumber]（行番号 1）の列 [LastRcdNo] の値が壊れています（空です）。"},
      {"numbering as a fraction", kGroupProcData,
       "UPDATE [ProcDataNumber] SET [LastRcdNo] = 1.5",
       "[ProcDataNumber]（行番号 1）の列 [LastRcdNo] の値が壊れています"},
      {"numbering as a blob", kGroupProcData,
       "UPDATE [ProcDataNumber] SET [LastRcdNo] = x'01'",
       "[ProcDataNumber]（行番号 1）の列 [LastRcdNo] の値が壊れています"},
      {"a line's number as a text", kGroupProcData,
       "UPDATE [ProcData] SET [RcdNo] = 'x' WHERE rowid = 2",
       "[ProcData]（行番号 2）の列 [RcdNo] の値が壊れています（1 以上の整数ではありません）。"},
      {"a wall's height as a text", kGroupSingleWall,
       "UPDATE [SingleWall] SET [Height] = 'abc'", "[SingleWall]（登録番号 1）の列 [Height]"},
      {"a result's number as a text", kGroupAmount,
       "UPDATE [AmountResult] SET [RcdNo] = 'x' WHERE rowid = 1", "[AmountResult]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectFixture f{2};
    const std::string src = f.ProjectFolder(0), dst = f.ProjectFolder(1);
    FillProject(src, {3, 7, 9});
    FillProject(dst, {1});
    auto conn = CDbConnection::Get(f.ProjectDb(1));
    SetLastGivenRcdNo(*conn, 2);
    conn->Exec(c.spoil);
    CDbConnection::ReleaseAll();
    const CTables before = Snapshot(dst);
    CShiftRun run(src, dst,
                  Only({kGroupSingleBase, kGroupSingleGirder, kGroupSingleWall, kGroupProcData,
                        kGroupAmount}));
    RunToEnd(run);
    EXPECT_TRUE(run.DestinationFailed());
    EXPECT_FALSE(run.SourceFailed());
    ExpectRefusedWhole(run, "転送先の" + std::string(GroupName(c.group)),
                       rbfs::ResolveCaseInsensitive(dst, "QVCONST.MDB"), c.told);
    EXPECT_EQ(Snapshot(dst), before) << "nothing written";
    CDbConnection::ReleaseAll();
  }
}

// The groups read a snapshot of the source, copied into a temporary file over the first steps
// under one read of the source: another program's write to the source fails as busy only while
// the snapshot is made (or waits for it), and is taken once it is, so a write meanwhile (here one
// that damages the source) is not copied. The snapshot is removed however the run ends.
TEST_F(ShiftRunTest, TheCopyIsASnapshotAndTheSourceTakesWritesOnceItIsMade) {
  FillProject(Src(), {3, 7});
  AddProcData(Src(), 1, 20000);  // a snapshot of many parts
  const std::string file = rbfs::ResolveCaseInsensitive(Src(), "QVCONST.MDB");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  const auto spoil = [&] {
    return sqlite3_exec(other, "UPDATE [SingleBase] SET [Floor] = 'abc' WHERE [RcdNo] = 7",
                        nullptr, nullptr, nullptr);
  };
  const auto mend = [&] {
    sqlite3_exec(other, "UPDATE [SingleBase] SET [Floor] = 1", nullptr, nullptr, nullptr);
  };
  enum class EEnd { Done, Stopped, Failed, Destroyed };
  for (const EEnd end : {EEnd::Done, EEnd::Stopped, EEnd::Failed, EEnd::Destroyed}) {
    SCOPED_TRACE(static_cast<int>(end));
    CProjectFixture f{1};
    const std::string dst = f.ProjectFolder(0);
    if (end == EEnd::Failed)
      CDbConnection::Get(f.ProjectDb())->Exec("INSERT INTO [ProcDataNumber] VALUES ('x')");
    std::string snapshot;
    {
      CShiftRun run(Src(), dst, Only({kGroupSingleBase, kGroupProcData}));
      run.SetWriteStepMs(0);
      ASSERT_TRUE(run.Step());
      snapshot = run.SnapshotFolder();
      ASSERT_FALSE(snapshot.empty());
      EXPECT_TRUE(std::filesystem::exists(snapshot));
      EXPECT_EQ(spoil(), SQLITE_BUSY) << "the snapshot is made under one read of the source";
      while (run.Message() != CountingText(kGroupSingleBase) && run.Step()) {
      }
      if (end == EEnd::Failed) {
        EXPECT_EQ(run.Outcome(), EShiftOutcome::Failed);
        EXPECT_TRUE(run.DestinationFailed());
      } else {
        ASSERT_EQ(run.Outcome(), EShiftOutcome::Running) << run.FailureReason();
      }
      EXPECT_EQ(spoil(), SQLITE_OK) << sqlite3_errmsg(other);
      if (end == EEnd::Done) {
        RunToEnd(run);
        ASSERT_EQ(run.Outcome(), EShiftOutcome::Done) << run.FailureReason();
        EXPECT_EQ(TableRows(dst, "[SingleBase]").size(), 2u);
        EXPECT_EQ(CountRows(dst, "[SingleBase] WHERE [Floor] = 1"), 2) << "the write after the snapshot";
        EXPECT_EQ(CountRows(dst, "[ProcData]"), 20004);
      } else if (end == EEnd::Stopped) {
        run.Step();
        run.Stop();
      }
      if (end != EEnd::Destroyed) {
        EXPECT_TRUE(run.SnapshotFolder().empty());
      }
    }
    EXPECT_FALSE(std::filesystem::exists(snapshot)) << "the snapshot is removed";
    mend();
  }
  sqlite3_close_v2(other);
}

// Before the stop question a snapshot not yet complete lets the source go: another program's
// write goes through while the user is asked, and the snapshot is made again from its start, so
// the copy holds that write.
TEST_F(ShiftRunTest, ASuspendedSnapshotLetsTheSourceGoAndIsMadeAgain) {
  FillProject(Src(), {3, 7});
  AddProcData(Src(), 1, 20000);
  const std::string file = rbfs::ResolveCaseInsensitive(Src(), "QVCONST.MDB");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  CShiftRun run(Src(), Dst(), Only({kGroupSingleBase, kGroupProcData}));
  run.SetWriteStepMs(0);
  ASSERT_TRUE(run.Step());
  const char* write = "UPDATE [SingleBase] SET [Mark] = 'F7 changed' WHERE [RcdNo] = 7";
  EXPECT_EQ(sqlite3_exec(other, write, nullptr, nullptr, nullptr), SQLITE_BUSY);
  run.Suspend();
  EXPECT_EQ(sqlite3_exec(other, write, nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(other);
  sqlite3_close_v2(other);
  RunToEnd(run);
  ASSERT_EQ(run.Outcome(), EShiftOutcome::Done) << run.FailureReason();
  EXPECT_EQ(CountRows(Dst(), "[SingleBase] WHERE [Mark] = 'F7 changed'"), 1);
  EXPECT_EQ(CountRows(Dst(), "[ProcData]"), 20004);
}

TEST_F(ShiftRunTest, ALargeTableIsReadInPartsAndCopiedInNumberOrder) {
  // Lines numbered 5 stored before lines numbered 2, more than one part of each.
  AddProcData(Src(), 5, 5000);
  CDbConnection::Get(rbfs::ResolveCaseInsensitive(Src(), "QVCONST.MDB"))
      ->Exec("UPDATE [ProcData] SET [Mark] = 'late'");
  AddProcData(Src(), 2, 5000);
  CShiftRun run(Src(), Dst(), Only({kGroupProcData}));
  const auto shown = RunToEnd(run);
  ASSERT_EQ(run.Outcome(), EShiftOutcome::Done);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "計算結果の転送中 [10000:0005]"), shown.end());
  const auto rows = TableRows(Dst(), "[ProcData]");
  ASSERT_EQ(rows.size(), 10000u);
  CStatement& st = CDbConnection::Get(rbfs::ResolveCaseInsensitive(Dst(), "QVCONST.MDB"))
                       ->Prepare("SELECT [Mark] FROM [ProcData] ORDER BY [RcdNo]");
  int n = 0, lateBefore = 0, earlyAfter = 0;
  while (st.Step()) {
    const bool late = st.ColumnText(0) == "late";
    if (n < 5000 && late) ++lateBefore;
    if (n >= 5000 && !late) ++earlyAfter;
    ++n;
  }
  st.Reset();
  EXPECT_EQ(lateBefore, 0);
  EXPECT_EQ(earlyAfter, 0);
}

// A group's write spans several steps inside one transaction. Before the stop question the
// window lets go of the write lock: the write so far is rolled back and done again whole; a
// stop then leaves the group unwritten.
TEST_F(ShiftRunTest, AWriteOverSeveralStepsIsTakenBackWhenSuspendedAndDoneAgainWhole) {
  FillProject(Src(), {3, 7, 9, 12});
  AddProcData(Src(), 1, 2000);
  FillProject(Dst(), {1});
  const CTables before = Snapshot(Dst());
  for (const int group : {kGroupProcData, kGroupSingleGirder}) {
    for (const bool stop : {false, true}) {
      SCOPED_TRACE(std::to_string(group) + (stop ? " stopped" : " suspended"));
      CProjectFixture f{1};
      const std::string dst = f.ProjectFolder(0);
      FillProject(dst, {1});
      const std::int64_t rowsBefore = CountRows(dst, "[ProcData]");
      const std::int64_t girdersBefore = CountRows(dst, "[SingleGirder]");
      const std::int64_t highestBefore = std::get<std::int64_t>(
          CDbConnection::Get(f.ProjectDb())->QueryValue("SELECT IFNULL(MAX([RcdNo]), 0) FROM [ProcData]"));
      CShiftRun run(Src(), dst, Only({group}));
      run.SetWriteStepMs(0);
      while (!run.Writing()) ASSERT_TRUE(run.Step());
      EXPECT_TRUE(CDbConnection::Get(f.ProjectDb())->InTransaction());
      ASSERT_TRUE(run.Step());
      EXPECT_TRUE(run.Writing()) << "the write goes on over several steps";
      run.Suspend();
      EXPECT_FALSE(run.Writing());
      // No transaction, so no write lock, is left open on the destination.
      EXPECT_FALSE(CDbConnection::Get(f.ProjectDb())->InTransaction());
      EXPECT_EQ(CountRows(dst, "[ProcData]"), rowsBefore);
      EXPECT_EQ(CountRows(dst, "[SingleGirder]"), girdersBefore);
      if (stop) {
        run.Stop();
        EXPECT_EQ(CountRows(dst, "[ProcData]"), rowsBefore);
        EXPECT_EQ(CountRows(dst, "[SingleGirder]"), girdersBefore);
        continue;
      }
      RunToEnd(run);
      ASSERT_EQ(run.Outcome(), EShiftOutcome::Done);
      if (group == kGroupProcData) {
        const std::int64_t copied = CountRows(Src(), "[ProcData]");
        EXPECT_EQ(CountRows(dst, "[ProcData]"), rowsBefore + copied);
        // The copies' numbers run on without a gap or a repeat after the rollback.
        auto conn = CDbConnection::Get(rbfs::ResolveCaseInsensitive(dst, "QVCONST.MDB"));
        const std::int64_t highest = highestBefore;
        EXPECT_EQ(std::get<std::int64_t>(conn->QueryValue(
                      "SELECT COUNT(DISTINCT [RcdNo]) FROM [ProcData] WHERE [RcdNo] > ?",
                      {highest})),
                  copied);
        EXPECT_EQ(std::get<std::int64_t>(conn->QueryValue("SELECT MAX([RcdNo]) FROM [ProcData]")),
                  highest + copied);
      } else {
        EXPECT_EQ(CountRows(dst, "[SingleGirder]"), girdersBefore + 4);
      }
    }
  }
  EXPECT_EQ(Snapshot(Dst()), before);
}

// The first column of every row `sql` reads from a project's database.
std::vector<std::int64_t> Numbers(const std::string& folder, const std::string& sql) {
  auto conn = CDbConnection::Get(rbfs::ResolveCaseInsensitive(folder, "QVCONST.MDB"));
  CStatement& st = conn->Prepare(sql);
  std::vector<std::int64_t> out;
  while (st.Step()) out.push_back(st.ColumnInt(0));
  st.Reset();
  return out;
}
std::vector<std::int64_t> HandMarks(const std::string& folder) {
  return Numbers(folder, "SELECT [RcdNo] FROM [ProcDataHand] ORDER BY [RcdNo]");
}
std::int64_t NumberRow(const std::string& folder) {
  const auto rows = Numbers(folder, "SELECT [LastRcdNo] FROM [ProcDataNumber]");
  return rows.size() == 1 ? rows[0] : -1;
}

CProcDataRecord ALine(const char* mark) {
  CProcDataRecord line;
  line.PartCode = 1005;
  line.Mark = mark;
  line.PartName = "上筋";
  line.MatrialCode = 1001;
  line.SizeCode = 1003;
  line.TotalLength = 5000;
  line.PartLength[0] = 5000;
  line.Piece = 2;
  line.Multiple = 1;
  line.SubMultiple = 1;
  line.SumPiece = 2;
  line.Group = "X1";
  return line;
}

// A destination whose top line, a hand line, was deleted: the copies take numbers above every
// number it has given (not after its largest line, which would give the deleted line's number
// again), the number given is raised to the last copy's, the copied hand line is marked under
// its new number and the copied calculated line is not, so a recalculation's finder takes the
// calculated copy and passes the hand copy over.
TEST_F(ShiftRunTest, CopiedLinesAreNumberedAboveEveryNumberGivenAndKeepTheirHandMarks) {
  struct Case {
    const char* name;
    bool markLeft;           // the deleted line's mark stays (a deletion that left it)
    bool sourceHasMarks;     // the source has "[ProcDataHand]"
    std::vector<std::int64_t> marks;
  } cases[] = {
      {"the deleted line's mark went with it", false, true, {4}},
      {"the deleted line's mark stayed", true, true, {2, 4}},
      {"a source without hand marks", false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectFixture f{2};
    const std::string& src = f.ProjectFolder(0);
    const std::string& dst = f.ProjectFolder(1);
    std::int32_t last = 0;
    ASSERT_TRUE(SaveToProcData(src, CProcDataArray{ALine("calculated")}, last));
    ASSERT_TRUE(SaveHandLines(src, CProcDataArray{ALine("by hand")}, last));
    if (!c.sourceHasMarks) CDbConnection::Get(f.ProjectDb(0))->Exec("DROP TABLE [ProcDataHand]");
    last = 0;
    ASSERT_TRUE(SaveToProcData(dst, CProcDataArray{ALine("kept")}, last));
    ASSERT_TRUE(SaveHandLines(dst, CProcDataArray{ALine("deleted")}, last));
    ASSERT_EQ(last, 2);
    auto conn = CDbConnection::Get(f.ProjectDb(1));
    conn->Exec("DELETE FROM [ProcData] WHERE [RcdNo] = 2");
    if (!c.markLeft) conn->Exec("DELETE FROM [ProcDataHand] WHERE [RcdNo] = 2");

    CShiftRun run(src, dst, Only({kGroupProcData}));
    RunToEnd(run);
    ASSERT_EQ(run.Outcome(), EShiftOutcome::Done) << run.FailureReason();
    EXPECT_EQ(Numbers(dst, "SELECT [RcdNo] FROM [ProcData] ORDER BY [RcdNo]"),
              (std::vector<std::int64_t>{1, 3, 4}));
    EXPECT_EQ(Numbers(dst, "SELECT [RcdNo] FROM [ProcData] WHERE [Mark] = 'calculated'"),
              std::vector<std::int64_t>{3});
    EXPECT_EQ(Numbers(dst, "SELECT [RcdNo] FROM [ProcData] WHERE [Mark] = 'by hand'"),
              std::vector<std::int64_t>{4});
    EXPECT_EQ(NumberRow(dst), 4);
    EXPECT_EQ(LastGivenRcdNo(*conn), 4);
    EXPECT_EQ(HandMarks(dst), c.marks);
    // What a recalculation's finder sees as calculated lines.
    const std::vector<std::int64_t> calculated =
        c.sourceHasMarks ? std::vector<std::int64_t>{1, 3} : std::vector<std::int64_t>{1, 3, 4};
    EXPECT_EQ(Numbers(dst, "SELECT [RcdNo] FROM [ProcData] WHERE 1" + NotHandEnteredSql(*conn) +
                               " ORDER BY [RcdNo]"),
              calculated);
    // No member's save wrote the copies: the next calculation of their members finds them by
    // key (the hand copy is passed over by its mark).
    EXPECT_EQ(KeyedRanges(*conn), std::vector<CRcdNoRange>{CRcdNoRange::Every()});
  }
}

// Copies are numbered up to the largest number a line can hold; a copy that would pass it writes
// none of the lines and the closing text says what to do.
TEST_F(ShiftRunTest, LinesThatWouldPassTheLargestNumberAreNotCopied) {
  for (const std::int64_t given : {kLargestRcdNo - 2, kLargestRcdNo - 1}) {
    SCOPED_TRACE(given);
    CProjectFixture f{2};
    const std::string& src = f.ProjectFolder(0);
    const std::string& dst = f.ProjectFolder(1);
    std::int32_t last = 0;
    ASSERT_TRUE(SaveToProcData(src, CProcDataArray{ALine("A"), ALine("B")}, last));
    auto conn = CDbConnection::Get(f.ProjectDb(1));
    SetLastGivenRcdNo(*conn, given);
    CShiftRun run(src, dst, Only({kGroupProcData}));
    RunToEnd(run);
    if (given == kLargestRcdNo - 2) {
      ASSERT_EQ(run.Outcome(), EShiftOutcome::Done) << run.FailureReason();
      EXPECT_EQ(Numbers(dst, "SELECT [RcdNo] FROM [ProcData] ORDER BY [RcdNo]"),
                (std::vector<std::int64_t>{kLargestRcdNo - 1, kLargestRcdNo}));
    } else {
      EXPECT_EQ(run.Outcome(), EShiftOutcome::Failed);
      EXPECT_EQ(ClosingText(run), "転送先データへの書き込みに失敗しました！\n" +
                                      RcdNoUsedUpText() + "\n転送済みのデータ：なし");
      EXPECT_TRUE(Numbers(dst, "SELECT [RcdNo] FROM [ProcData]").empty());
      EXPECT_EQ(LastGivenRcdNo(*conn), given);
    }
  }
}

// Hand marks read with each part of a large source (lines stored in falling number order, so
// the copies' order is not the table's), written with the rows over many steps; a write rolled
// back before the stop question takes its marks and its raised number back with it, and the
// write done again marks each copy once.
TEST_F(ShiftRunTest, HandMarksAndTheNumberGivenGoWithTheWriteOverItsSteps) {
  auto src = CDbConnection::Get(fx.ProjectDb(0));
  src->Exec(
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 5000) "
      "INSERT INTO [ProcData] ([RcdNo], [PartCode], [Mark]) SELECT 5001 - x, 1005, 'L' || (5001 - x) "
      "FROM n");
  dbtest::FillAsWritten<CCtrlDBProcData>(*src);
  src->Exec("INSERT INTO [ProcDataHand] ([RcdNo]) SELECT [RcdNo] FROM [ProcData] "
            "WHERE [RcdNo] % 1000 = 7");
  dbtest::FillEveryTableAsWritten(*src);
  auto dst = CDbConnection::Get(fx.ProjectDb(1));
  SetLastGivenRcdNo(*dst, 100);  // every line given so far deleted

  CShiftRun run(Src(), Dst(), Only({kGroupProcData}));
  run.SetWriteStepMs(0);
  while (!run.Writing()) ASSERT_TRUE(run.Step());
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(run.Step());  // past the first marked copies
  ASSERT_TRUE(run.Writing());
  EXPECT_FALSE(HandMarks(Dst()).empty());
  run.Suspend();
  EXPECT_TRUE(HandMarks(Dst()).empty());
  EXPECT_EQ(NumberRow(Dst()), 100);
  EXPECT_EQ(CountRows(Dst(), "[ProcData]"), 0);

  RunToEnd(run);
  ASSERT_EQ(run.Outcome(), EShiftOutcome::Done) << run.FailureReason();
  EXPECT_EQ(CountRows(Dst(), "[ProcData]"), 5000);
  // Copies in the source's number order after 100: the line numbered n is now 100 + n.
  EXPECT_EQ(Numbers(Dst(), "SELECT COUNT(*) FROM [ProcData] WHERE [Mark] <> 'L' || ([RcdNo] - 100)"),
            std::vector<std::int64_t>{0});
  EXPECT_EQ(HandMarks(Dst()), (std::vector<std::int64_t>{107, 1107, 2107, 3107, 4107}));
  EXPECT_EQ(NumberRow(Dst()), 5100);
}

// The lines of a member's save, as many as `count`, marked `mark`.
CProcDataArray Lines(const char* mark, int count) {
  return CProcDataArray(static_cast<std::size_t>(count), ALine(mark));
}
CLineRecord Owner(EMemberProgram program, std::int32_t member, const char* identity) {
  CLineRecord r;
  r.Program = static_cast<std::int32_t>(program);
  r.Member = member;
  r.Identity = identity;
  return r;
}

// The records of a member's saves come over with its lines where the run copies the member:
// under the copy's registration number and the numbers and rows the copies took, one record a
// source record over however many write steps its copies span, and written once again whole
// after a write taken back before the stop question. A record of a member the run does not copy
// (the column group not chosen), a line no record names and a hand line come over unrecorded,
// found by key.
TEST_F(ShiftRunTest, RecordsComeOverWithTheLinesOfTheMembersCopied) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  for (const bool columns : {true, false}) {
    SCOPED_TRACE(columns ? "the column run copied" : "the column run not copied");
    CProjectFixture f{2};
    const std::string& src = f.ProjectFolder(0);
    const std::string& dst = f.ProjectFolder(1);
    AddSingleGirder(src, 3);
    AddSingleGirder(src, 7);
    AddSingleChain(src, 5);
    const CLineRecord girder3 = Owner(EMemberProgram::Girder, 3, "X1|G3|2");
    const CLineRecord girder7 = Owner(EMemberProgram::Girder, 7, "X1|G7|2");
    const CLineRecord column5 = Owner(EMemberProgram::Column, 5, "X1|C5");
    std::int32_t last = 0;
    ASSERT_TRUE(SaveToProcData(src, Lines("G3", 600), last, nullptr, &girder3));  // 1-600
    ASSERT_TRUE(SaveToProcData(src, Lines("plain", 2), last));                     // 601-602
    ASSERT_TRUE(SaveHandLines(src, Lines("hand", 1), last));                       // 603
    ASSERT_TRUE(SaveToProcData(src, Lines("C5", 3), last, nullptr, &column5));    // 604-606
    ASSERT_TRUE(SaveToProcData(src, Lines("G7", 4), last, nullptr, &girder7));    // 607-610
    // The book deleted one of girder 7's lines: its record names three.
    CDbConnection::Get(f.ProjectDb(0))->Exec("DELETE FROM [ProcData] WHERE [RcdNo] = 608");
    for (std::int32_t n = 1; n <= 10; ++n) AddSingleGirder(dst, n);
    const CLineRecord own = Owner(EMemberProgram::Girder, 1, "X1|G1|2");
    last = 0;
    ASSERT_TRUE(SaveToProcData(dst, Lines("own", 2), last, nullptr, &own));  // 1-2
    auto db = CDbConnection::Get(f.ProjectDb(1));

    CShiftRun run(src, dst,
                  columns ? Only({kGroupSingleGirder, kGroupSingleChain, kGroupProcData})
                          : Only({kGroupSingleGirder, kGroupProcData}));
    run.SetWriteStepMs(0);
    while (!(run.Group() == kGroupProcData && run.Writing())) ASSERT_TRUE(run.Step());
    // 256 rows a step: the third writes the last and every record, the fourth would commit.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(run.Step());
    ASSERT_TRUE(run.Writing());
    EXPECT_EQ(ReadMemberRecords(*db, EMemberProgram::Girder).size(), 3u);
    run.Suspend();
    EXPECT_EQ(ReadMemberRecords(*db, EMemberProgram::Girder).size(), 1u);
    RunToEnd(run);
    ASSERT_EQ(run.Outcome(), EShiftOutcome::Done) << run.FailureReason();

    // Copies after 2 in the source's order: G3 3-602, plain 603-604, hand 605, C5 606-608 and G7
    // 609-611; girders 3 and 7 copied as 11 and 12, column run 5 as 1.
    const auto recorded = [&](CLineRecord r, std::int32_t member, std::int64_t first,
                              std::int64_t last) {
      r.Member = member;
      r.FirstRcdNo = first;
      r.LastRcdNo = last;
      const std::vector<CDbValue> bounds{first, last};
      r.FirstRow = std::get<std::int64_t>(db->QueryValue(
          "SELECT MIN(rowid) FROM [ProcData] WHERE [RcdNo] BETWEEN ? AND ?", bounds));
      r.LastRow = std::get<std::int64_t>(db->QueryValue(
          "SELECT MAX(rowid) FROM [ProcData] WHERE [RcdNo] BETWEEN ? AND ?", bounds));
      return r;
    };
    const auto records = [&](EMemberProgram program) {
      std::vector<CLineRecord> read = ReadMemberRecords(*db, program);
      for (CLineRecord& r : read) r.Id = 0;
      return read;
    };
    const std::vector<CLineRecord> girders = records(EMemberProgram::Girder);
    EXPECT_EQ(girders, (std::vector<CLineRecord>{recorded(own, 1, 1, 2),
                                                 recorded(girder3, 11, 3, 602),
                                                 recorded(girder7, 12, 609, 611)}));
    ASSERT_EQ(girders.size(), 3u);
    EXPECT_EQ(CountRecordedLines(*db, girders[1]), 600);
    EXPECT_EQ(CountRecordedLines(*db, girders[2]), 3);
    EXPECT_EQ(Numbers(dst, "SELECT [RcdNo] FROM [ProcData] WHERE [Mark] = 'G7' ORDER BY [RcdNo]"),
              (std::vector<std::int64_t>{609, 610, 611}));
    if (columns) {
      EXPECT_EQ(records(EMemberProgram::Column),
                std::vector<CLineRecord>{recorded(column5, 1, 606, 608)});
      EXPECT_EQ(KeyedRanges(*db),
                (std::vector<CRcdNoRange>{{kMin, 0}, {603, 605}, {612, kMax}}));
    } else {
      EXPECT_EQ(records(EMemberProgram::Column), std::vector<CLineRecord>{});
      EXPECT_EQ(KeyedRanges(*db),
                (std::vector<CRcdNoRange>{{kMin, 0}, {603, 608}, {612, kMax}}));
    }
    EXPECT_EQ(HandMarks(dst), std::vector<std::int64_t>{605});
  }
}

// An older destination project still holds the records of a girder run deleted there
// (run 11): the copy given its number takes none of its lines, whose records are released in the
// group's write. The destination's other records stay.
TEST_F(ShiftRunTest, ACopyTakesNoRecordOfARegistrationDeletedInTheDestination) {
  AddSingleGirder(Src(), 3);
  for (std::int32_t n = 1; n <= 10; ++n) AddSingleGirder(Dst(), n);
  std::int32_t last = 0;
  const CLineRecord own = Owner(EMemberProgram::Girder, 1, "X1|G1|2");
  const CLineRecord gone = Owner(EMemberProgram::Girder, 11, "X1|G11|2");
  ASSERT_TRUE(SaveToProcData(Dst(), Lines("G1", 2), last, nullptr, &own));
  ASSERT_TRUE(SaveToProcData(Dst(), Lines("G11", 3), last, nullptr, &gone));
  auto db = CDbConnection::Get(fx.ProjectDb(1));
  ASSERT_EQ(ReadMemberRecords(*db, EMemberProgram::Girder).size(), 2u);

  CShiftRun run(Src(), Dst(), Only({kGroupSingleGirder}));
  RunToEnd(run);
  ASSERT_EQ(run.Outcome(), EShiftOutcome::Done) << run.FailureReason();
  ASSERT_EQ(Numbers(Dst(), "SELECT [RcdNo] FROM [SingleGirder] ORDER BY [RcdNo]").back(), 11);
  const std::vector<CLineRecord> left = ReadMemberRecords(*db, EMemberProgram::Girder);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].Member, 1);
  EXPECT_EQ(std::get<std::int64_t>(db->QueryValue("SELECT COUNT(*) FROM [ProcData]")), 5);
}

TEST_F(ShiftRunTest, UnchosenGroupsCostOneStepEachAndTheRunEndsAfterTheLast) {
  CShiftRun run(Src(), Dst(), CShiftFlags{});
  int steps = 0;
  while (run.Step()) ++steps;
  EXPECT_EQ(steps, kShiftGroups);
  EXPECT_EQ(run.Outcome(), EShiftOutcome::Done);
  EXPECT_EQ(run.Activity(), kShiftGroups + 1);
}

}  // namespace
}  // namespace rbshift
