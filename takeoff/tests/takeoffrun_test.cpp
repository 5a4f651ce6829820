// The take-off run over a fixture project: results and log rows compared with rows worked out
// by hand, the merged and floor modes, failures, cancels and an empty project; the run beside
// other programs: it waits for a batch holding the project, holds no write lock between its
// steps, takes off the lines present when it read them, and waits (bounded) for another
// program's write lock at its end.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>

#include "common/db/testing/triggerrefusal.h"
#include "common/db/batchreport.h"
#include "common/db/projectlock.h"
#include "common/db/startcheck.h"
#include "common/platform/text.h"
#include "takeoff/takeoffrun.h"
#include "takeoff/tests/fixturelines.h"
#include "common/db/testing/filledcolumns.h"

namespace {

using namespace takeofftest;

class TakeoffRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.AddLines(kLines);
    t.LoadMasters();
    InitSearchCondition(&condition);
  }

  // Runs to the end; returns the run for its state.
  std::unique_ptr<CTakeoffRun> Run() {
    auto run = std::make_unique<CTakeoffRun>(t.masters, condition, *store);
    run->RunToEnd();
    return run;
  }

  CTakeoffFixture t;
  CSearchCondition condition;
  std::unique_ptr<CTakeoffDbStore> store =
      std::make_unique<CTakeoffDbStore>(t.fx.ProgramFolder(), t.fx.ProjectFolder());
};

TEST_F(TakeoffRunTest, FixtureProjectGivesTheRowsWorkedOutByHand) {
  t.AddOldResults(3);  // deleted by the run; numbering starts again at 1
  auto run = Run();
  EXPECT_FALSE(run->Failed());
  EXPECT_EQ(run->State(), CTakeoffRun::kDone);
  EXPECT_EQ(run->Text(), "集計終了（正常工程）");
  EXPECT_EQ(run->Progress(), 1000);
  EXPECT_EQ(t.Results(), kExpectedResults);
  EXPECT_EQ(t.Logs(), kExpectedLogs);
  EXPECT_EQ(run->EndCounts(), kExpectedEndCounts);
}

// The merged mode takes off every line the search condition passes as kind 1001, floor 0,
// whatever its own kind and floor: line 25, of a kind that is not loaded, joins the 3000 mm D13
// bar of line 22, and so do lines 23 (floor 51) and 24 (floor -1) where the condition's floors
// reach them. A line of a floor outside 0..50 that the condition leaves out is reported as
// outside the other mode; every other line the condition leaves out is counted.
TEST_F(TakeoffRunTest, MergedModeTakesEveryLineTheConditionPassesOffAsOneKindAndFloor) {
  t.SetModes({0, 0, 0, 0, 1, 0});
  const std::string floor51 = "1002 51 1007 集計対象外（階層異常）[登録番号 000023]";
  const std::string floorBelow = "1002 -1 1007 集計対象外（階層異常）[登録番号 000024]";
  const struct {
    const char* name;
    int floorStart, floorEnd, floorEx;
    size_t rows;
    std::string bar3000;  // the row of the 3000 mm D13 bar of lines 22-25
    std::vector<std::string> leftOut;
    int outsideCondition;
  } cases[] = {
      // Lines 22 and 25; line 26 is outside the condition.
      {"floors 00 to 50", 0, 50, 0, 19,
       "| 1003 0 1001 1001 3000 3000 | 4 | 5 2 2 | -1 0 0 | 4 0 0 | 12", {floor51, floorBelow}, 1},
      // No end floor: up to the floor-table count, 51.
      {"no end floor", 0, -1, 0, 19,
       "| 1003 0 1001 1001 3000 3000 | 6 | 5 2 3 | -1 0 0 | 6 0 0 | 18", {floorBelow}, 1},
      // Floors outside 00..50 only: lines 23 and 24 alone.
      {"floors outside 00 to 50", 0, 50, 1, 1,
       "| 1003 0 1001 1001 3000 3000 | 4 | 5 2 2 | -1 0 0 | 4 0 0 | 12", {}, 28},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    condition.FloorStartIdx = c.floorStart;
    condition.FloorEndIdx = c.floorEnd;
    condition.FloorEx = c.floorEx;
    const size_t logsBefore = t.Logs().size();
    auto run = Run();
    ASSERT_FALSE(run->Failed());
    const auto rows = t.Results();
    ASSERT_EQ(rows.size(), c.rows);
    for (const auto& r : rows) EXPECT_EQ(r.find(" 1001 0 "), r.find(' ')) << r;
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [&](const std::string& r) {
                              return r.find(" 3000 3000 | ") != std::string::npos &&
                                     r.find(" | 1003 0 1001 1001 ") != std::string::npos;
                            }),
              1);
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const std::string& r) {
      return r.size() > c.bar3000.size() && r.ends_with(c.bar3000);
    }));
    std::vector<std::string> leftOut;
    const auto logs = t.Logs();
    for (size_t i = logsBefore; i < logs.size(); ++i)
      if (logs[i].find("集計対象外") != std::string::npos) leftOut.push_back(logs[i]);
    EXPECT_EQ(leftOut, c.leftOut);
    EXPECT_EQ(run->LeftOutLines(), static_cast<int>(c.leftOut.size()));
    EXPECT_EQ(run->EndCounts().NoFloorLines, static_cast<int>(c.leftOut.size()));
    EXPECT_EQ(run->EndCounts().NoKindLines, 0);
    EXPECT_EQ(run->EndCounts().ConditionLeftOutLines, c.outsideCondition);
    if (c.rows == 19) {
      // Dates, codes, kinds and floors do not separate bars: lines 1-4 and 29 make one row
      // dated by line 1 (26 is outside the condition); columns of floors 3 and 0 make one row.
      EXPECT_EQ(rows[0],
                "1 1001 0 24/05/10/09 0 | 1003 0 1001 1001 2550 2550 | 16 | 4 2 8 | -1 0 0 | "
                "16 1 0 | 41");
      EXPECT_EQ(rows[2],
                "3 1001 0 24/05/10/09 0 | 1003 0 1001 7701 3000 3000 | 12 | 5 2 6 | -1 0 0 | "
                "12 0 0 | 36");
      EXPECT_EQ(rows[3],
                "4 1001 0 24/05/10/09 0 | 1003 0 1005 1001 6500 6500 | 12 | 7 1 12 | -1 0 0 | "
                "12 12 0 | 311");
    }
  }
}

TEST_F(TakeoffRunTest, FloorsAsTheyAreWhenTheModesSaySo) {
  t.SetModes({0, 0, 0, 0, 0, 1});
  Run();
  const auto rows = t.Results();
  EXPECT_EQ(rows.at(1).substr(0, 10), "2 1004 3 2");
}

// A line holding a value not of its column's kind, or none where every writer stores one, fails
// the run, told naming the file by its folder, the table, the row and the column (a value missing
// told as empty), never taken off as 0; the results stay as they were.
TEST_F(TakeoffRunTest, ADamagedLineFailsTheRunNamingItsValue) {
  const struct {
    const char* name;
    const char* set;
    const char* told;
    const char* row = "（登録番号 000002）";  // its own number damaged: by its place
  } cases[] = {
      // Below the largest number: no seek for the largest meets it.
      {"a fraction number", "[RcdNo] = 1.5",
       "の列 [RcdNo] の値が壊れています（1 以上の整数ではありません）。", "（行番号 2）"},
      {"a text length", "[TotalLength] = 'abc'", "の列 [TotalLength] の値が壊れています（整数ではありません）。"},
      {"a blob kind", "[PartCode] = x'01'", "の列 [PartCode] の値が壊れています"},
      {"a fraction count", "[SumPiece] = 2.5", "の列 [SumPiece] の値が壊れています"},
      {"a text segment", "[PartLength20] = 'NaN'", "の列 [PartLength20] の値が壊れています"},
      // NULL where every writer stores a number: never a length 0, 0 bars, size 0 or stock 0.
      {"a NULL length", "[TotalLength] = NULL", "の列 [TotalLength] の値が壊れています（空です）。"},
      {"a length of blanks", "[TotalLength] = ' '", "の列 [TotalLength] の値が壊れています（空です）。"},
      {"a NULL count", "[SumPiece] = NULL", "の列 [SumPiece] の値が壊れています"},
      {"a NULL size", "[SizeCode] = NULL", "の列 [SizeCode] の値が壊れています"},
      {"a NULL stock code", "[StandardLengthCode] = NULL", "の列 [StandardLengthCode] の値が壊れています"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTakeoffFixture f;
    f.AddLines(kLines);
    f.LoadMasters();
    f.AddOldResults(2);
    const auto before = f.Results();
    CDbConnection::Get(f.fx.ProjectDb())
        ->Exec(std::string("UPDATE [ProcData] SET ") + c.set + " WHERE rowid = 2");
    CTakeoffDbStore damaged(f.fx.ProgramFolder(), f.fx.ProjectFolder());
    CTakeoffRun run(f.masters, condition, damaged);
    run.RunToEnd();
    EXPECT_TRUE(run.Failed());
    // The file by its folder and name: every project's file has the same name.
    const std::string told = f.fx.ProjectDb() + " の表 [ProcData]" + c.row + c.told;
    EXPECT_NE(run.ErrorMessage().find(told), std::string::npos)
        << run.ErrorMessage();
    // The log's last row says why as the notice does, without the notice's advice.
    const auto logs = f.Logs();
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs.back(), "1002 -1 1000 集計異常終了 " +
                               run.ErrorMessage().substr(0, run.ErrorMessage().find('\n')));
    EXPECT_EQ(f.Results(), before);
  }
}

TEST_F(TakeoffRunTest, AFailedWriteEndsInTheErrorStepAndKeepsThePreviousResults) {
  t.AddOldResults(3);
  const auto before = t.Results();
  CDbConnection::Get(t.fx.ProjectDb())
      ->Exec(
          "CREATE TRIGGER fail_write BEFORE INSERT ON [AmountResult] WHEN NEW.[RcdNo] = 5 "
          "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  auto run = Run();
  EXPECT_TRUE(run->Failed());
  EXPECT_EQ(run->Text(), "エラーの発生");
  // Told in the shared wording, with the trigger's own words.
  EXPECT_EQ(run->ErrorMessage(),
            dbtest::ProjectTriggerRefusal(t.fx.ProjectDb(), "[AmountResult]", "disk full"));
  EXPECT_EQ(t.Results(), before);
  const auto logs = t.Logs();
  ASSERT_FALSE(logs.empty());
  // The last log row says why, as the notice's first line does.
  EXPECT_EQ(logs.back(), "1002 -1 1000 集計異常終了（保存不能） " +
                             run->ErrorMessage().substr(0, run->ErrorMessage().find('\n')));
  for (const auto& l : logs) EXPECT_EQ(l.find("正常終了"), std::string::npos);
  // The log rows of the steps before the failure are kept.
  EXPECT_EQ(logs.at(2), "1000 -1 1000 集計対象確認");
}

TEST_F(TakeoffRunTest, ACancelledRunLeavesThePreviousResults) {
  t.AddOldResults(3);
  const auto before = t.Results();
  CTakeoffRun run(t.masters, condition, *store);
  int saves = 0;
  while (!run.IsOver() && saves < 3) {
    if (run.State() == CTakeoffRun::kFreeCell) ++saves;  // a cell has been put aside
    run.Step();
  }
  ASSERT_EQ(saves, 3);
  run.Cancel();
  EXPECT_TRUE(run.IsOver());
  EXPECT_TRUE(run.Cancelled());
  EXPECT_EQ(t.Results(), before);
  run.Step();  // nothing happens after a cancel
  EXPECT_EQ(t.Results(), before);
  EXPECT_EQ(t.Logs().front(), "1000 -1 1000 集計開始");
}

// Another program's connection to the project database, as a batch process would have.
class COtherProgram {
 public:
  explicit COtherProgram(const std::string& path) {
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  }
  ~COtherProgram() { sqlite3_close_v2(m_db); }
  // True when the write lock could be taken without waiting.
  bool TryBeginWrite() { return Exec("BEGIN IMMEDIATE"); }
  bool Exec(const std::string& sql) {
    return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // Appends a beam line of floor 2 that would merge into the first result row.
  bool AppendLine(int rcdNo) {
    return Exec("INSERT INTO [ProcData] ([RcdNo], [PartCode], [FloorIndex], [DateYY], [DateMM], "
                "[DateDD], [DateHH], [MatrialCode], [SizeCode], [TypeCode], [TotalLength], "
                "[PartLength01], [SumPiece], [StandardLengthCode], [CutCount]) VALUES (" +
                std::to_string(rcdNo) + ", 1007, 2, 24, 5, 10, 9, 1003, 1001, 1001, 2550, 2550, "
                "50, -1, 50)");
  }

 private:
  sqlite3* m_db = nullptr;
};

// The take-off does not hold the write lock from its start to its end, which would make a batch
// meanwhile wait out its busy timeout and lose its runs: between any two steps another
// program can write at once, and lines it appends after the read do not change the results.
TEST_F(TakeoffRunTest, AnotherProgramWritesBetweenAnyTwoStepsAndTheReadLinesAreTakenOff) {
  COtherProgram other(t.fx.ProjectDb());
  CTakeoffRun run(t.masters, condition, *store);
  int next = static_cast<int>(kLines.size());
  int steps = 0;
  while (!run.IsOver()) {
    ASSERT_TRUE(other.TryBeginWrite()) << "write lock held after state " << run.State();
    // Lines appended before the read are taken off with the others; append only after it.
    if (run.State() > CTakeoffRun::kCountLines) { ASSERT_TRUE(other.AppendLine(++next)); }
    ASSERT_TRUE(other.Exec("COMMIT"));
    run.Step();
    ++steps;
  }
  ASSERT_FALSE(run.Failed()) << run.ErrorMessage();
  EXPECT_GT(next, static_cast<int>(kLines.size()) + 10);
  EXPECT_EQ(t.Results(), kExpectedResults);
  EXPECT_EQ(t.Logs(), kExpectedLogs);
  EXPECT_TRUE(other.TryBeginWrite());
  other.Exec("ROLLBACK");
}

TEST_F(TakeoffRunTest, WaitsWhileABatchHoldsTheProjectAndStartsWhenItEnds) {
  t.AddOldResults(2);
  const auto before = t.Results();
  rbdb::CCalcMarker batch = rbdb::CCalcMarker::ForBatch(t.fx.ProjectFolder(), "BeamLayout");
  ASSERT_TRUE(batch.TryHold());
  {
    CTakeoffRun run(t.masters, condition, *store);
    for (int i = 0; i < 5; ++i) run.Step();
    EXPECT_TRUE(run.Waiting());
    EXPECT_EQ(run.State(), CTakeoffRun::kCheckArea);
    EXPECT_EQ(run.Text(), "一括計算の終了待ち．．．");
    // A cancel while it waits writes nothing at all.
    run.Cancel();
    EXPECT_TRUE(run.Cancelled());
  }
  EXPECT_EQ(t.Results(), before);
  EXPECT_TRUE(t.Logs().empty());

  CTakeoffRun run(t.masters, condition, *store);
  run.Step();
  ASSERT_TRUE(run.Waiting());
  batch.Release();
  run.RunToEnd();
  ASSERT_FALSE(run.Failed()) << run.ErrorMessage();
  EXPECT_EQ(t.Results(), kExpectedResults);
  EXPECT_EQ(t.Logs(), kExpectedLogs);
  // The run has let the project go: the next batch starts at once.
  EXPECT_TRUE(batch.TryHold());
}

TEST_F(TakeoffRunTest, AWriteLockHeldElsewhereIsWaitedForBetweenSteps) {
  t.AddOldResults(2);
  const auto before = t.Results();
  COtherProgram other(t.fx.ProjectDb());
  CTakeoffRun run(t.masters, condition, *store);
  while (!run.IsOver() && run.State() != CTakeoffRun::kFinish) run.Step();
  ASSERT_TRUE(other.TryBeginWrite());
  for (int i = 0; i < 3; ++i) {
    run.Step();
    ASSERT_EQ(run.State(), CTakeoffRun::kFinish);
    EXPECT_TRUE(run.Waiting());
    EXPECT_EQ(run.Text(), "集計結果の書き込み待ち．．．（他のプログラムが書き込み中）");
  }
  ASSERT_TRUE(other.Exec("COMMIT"));
  EXPECT_EQ(t.Results(), before);
  run.RunToEnd();
  ASSERT_FALSE(run.Failed()) << run.ErrorMessage();
  EXPECT_EQ(t.Results(), kExpectedResults);
  EXPECT_EQ(t.Logs(), kExpectedLogs);
}

TEST_F(TakeoffRunTest, AWriteLockNeverLetGoFailsTheRunAfterTheLimit) {
  t.AddOldResults(2);
  const auto before = t.Results();
  COtherProgram other(t.fx.ProjectDb());
  CTakeoffRun run(t.masters, condition, *store);
  run.WriteWaitLimit = std::chrono::milliseconds(300);
  while (!run.IsOver() && run.State() != CTakeoffRun::kFinish) run.Step();
  ASSERT_TRUE(other.TryBeginWrite());
  run.RunToEnd();
  EXPECT_TRUE(run.Failed());
  EXPECT_EQ(run.ErrorMessage().rfind(kReasonBusy, 0), 0u) << run.ErrorMessage();
  EXPECT_EQ(run.Text(), "エラーの発生");
  ASSERT_TRUE(other.Exec("ROLLBACK"));
  EXPECT_EQ(t.Results(), before);
}

TEST_F(TakeoffRunTest, ShapeTableThatCannotBeReadFailsTheRun) {
  CDbConnection::Get(t.fx.ProgramFolder() + "/" + kShapeDbFile)->Exec("DROP TABLE [TYPE]");
  t.AddOldResults(2);
  const auto before = t.Results();
  auto run = Run();
  EXPECT_TRUE(run->Failed());
  EXPECT_EQ(t.Results(), before);
  EXPECT_EQ(t.Logs(), (std::vector<std::string>{"1000 -1 1000 集計開始",
                                                 "1002 -1 1000 集計異常終了 表 [TYPE] がありません。"}));
}

TEST_F(TakeoffRunTest, ALogThatCannotBeWrittenDoesNotStopTheRun) {
  CDbConnection::Get(t.fx.ProjectDb())->Exec("DROP TABLE [LogData]");
  auto run = Run();
  EXPECT_FALSE(run->Failed());
  EXPECT_EQ(t.Results(), kExpectedResults);
}

// A line with a negative count, or whose count would take its row's sum past 32 bits, is
// reported as an error row and left out, so no negative or wrapped piece count or weight is
// stored; the rest of the run goes on. The one 2,000,000,000-piece line that is merged weighs
// more than "[RealWeight]" holds: its row is left out as unweighable, not stored at
// 2,147,483,647 kg.
TEST_F(TakeoffRunTest, AbsurdCountsAreReportedAndLeftOut) {
  const int n = static_cast<int>(kLines.size());
  t.AddLines({
      {kBeam, 7, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 3000, {3000}, -3, -1, 0, 0, 0},
      {kBeam, 7, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 3500, {3500}, 2000000000, -1, 0,
       0, 0},
      {kBeam, 7, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 3500, {3500}, 2000000000, -1, 0,
       0, 0},
      {kBeam, 7, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 4000, {4000}, 5, -1, 0, -1, 0},
  });
  auto run = Run();
  EXPECT_FALSE(run->Failed());
  const auto logs = t.Logs();
  for (int rcd : {n + 1, n + 3, n + 4}) {
    const std::string text = rbtext::Format("集計対象外（本数異常）[登録番号 %06d]", rcd);
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [&](const std::string& l) {
                              return l.rfind("1002 ", 0) == 0 && l.find(text) != std::string::npos;
                            }),
              1)
        << text;
  }
  EXPECT_EQ(std::count(logs.begin(), logs.end(),
                       rbtext::Format("1002 7 1007 重量算出不能(1001)(単重   0.9950)-[3500-2000000000]"
                                      "[加工明細 登録番号 %06d から SD345 D13]",
                                      n + 2)),
            1);
  for (const auto& r : t.Results()) {
    // "... | sum | ... | kg": no count and no weight below zero.
    const auto sum = std::stoll(r.substr(r.find(" | ", r.find(" | ") + 3) + 3));
    const auto kg = std::stoll(r.substr(r.rfind(" | ") + 3));
    EXPECT_GE(sum, 0) << r;
    EXPECT_GE(kg, 0) << r;
    EXPECT_EQ(r.find(" 1007 7 "), std::string::npos) << r;
  }
  EXPECT_EQ(run->LeftOutLines(), 3 + 3);
  EXPECT_EQ(run->UnweighableRows(), 1);
}

// Rows the weight rule cannot weigh (a length outside 0..1,000 m, a weight past the 32 bits of
// "[RealWeight]") are left out under their own log word, "重量算出不能", with no result row (no
// row of -1 kg, 0 kg or 2,147,483,647 kg stands for them). Rows that weigh 0 (a size without a
// unit weight) are kept and logged as "実重量" or, for a special size, "実重量異常": they are not
// counted as left out, and the notice counts the "実重量異常" rows apart. Each count of the end
// notice is that of its log word.
TEST_F(TakeoffRunTest, RefusedAndZeroWeightRowsAreCountedApart) {
  // An unweighable row is named by its line, the first merged into it (here its only one):
  // `logged` takes the line's number.
  const struct {
    std::int32_t size, length, count;
    const char* logged;  // null: weighed, no log row
    bool kept;           // the row is stored
  } lines[] = {
      {kD13, -1, 2,
       "1002 8 1007 重量算出不能(1001)(単重   0.9950)-[-1-2][加工明細 登録番号 %06d から SD345 D13]",
       false},
      {kD13, 2000000, 3,
       "1002 8 1007 重量算出不能(1001)(単重   0.9950)-[2000000-3]"
       "[加工明細 登録番号 %06d から SD345 D13]",
       false},
      // 12.0 kg a piece: 18,000,000,000 kg.
      {kD25, 3008, 1500000000,
       "1002 8 1007 重量算出不能(1005)(単重   3.9800)-[3008-1500000000]"
       "[加工明細 登録番号 %06d から SD345 D25]",
       false},
      // Special sizes that are not loaded: 0 kg, kept as the fixture's line 20 is.
      {2998, 3000, 5, "1002 8 1007 実重量異常(2998)(単重   0.0000)-[3000-5]", true},
      {2997, 1200, 7, "1002 8 1007 実重量異常(2997)(単重   0.0000)-[1200-7]", true},
      {kD13, 3000, 4, nullptr, true},
  };
  for (const auto& l : lines)
    t.AddLines({{kBeam, 8, 24, 5, 10, 9, 0, kSD345, 0, l.size, kStraight, l.length, {l.length},
                 l.count, -1, 0, 0, 0}});
  auto run = Run();
  EXPECT_FALSE(run->Failed());
  const auto logs = t.Logs();
  int floor8 = 0, expectedFloor8 = 0, rcdNo = static_cast<int>(kLines.size());
  for (const auto& l : lines) {
    ++rcdNo;
    if (l.logged) {
      const std::string logged = rbtext::Format(l.logged, rcdNo);
      EXPECT_EQ(std::count(logs.begin(), logs.end(), logged), 1) << logged;
    }
    expectedFloor8 += l.kept;
  }
  for (const auto& r : t.Results()) {
    EXPECT_GE(std::stoll(r.substr(r.rfind(" | ") + 3)), 0) << r;
    if (r.find(" 1007 8 ") != std::string::npos) ++floor8;
  }
  EXPECT_EQ(floor8, expectedFloor8);
  EXPECT_EQ(t.Results().size(), kExpectedResults.size() + 3);

  auto rowsOf = [&](const std::string& word) {
    return static_cast<int>(std::count_if(logs.begin(), logs.end(), [&](const std::string& l) {
      return l.find(" " + word) != std::string::npos;
    }));
  };
  EXPECT_EQ(rowsOf("実重量異常"), 1 + 2);  // the fixture's line 20 and the two above, all kept
  EXPECT_EQ(run->UnweighableRows(), 3);
  EXPECT_EQ(run->UnweighableRows(), rowsOf("重量算出不能"));
  EXPECT_EQ(run->LeftOutLines(), 3);
  EXPECT_EQ(run->LeftOutLines(), rowsOf("集計対象外"));
  EXPECT_EQ(run->NoStockLengthRows(), rowsOf("定尺設定不良"));
  EXPECT_EQ(run->EndCounts().ZeroWeightRows, 3);
  const std::string notice = TakeoffEndMessage(run->EndCounts());
  EXPECT_NE(notice.find("加工明細が 3 件あります（集計対象外）"), std::string::npos) << notice;
  EXPECT_NE(notice.find("集計結果が 3 件あります（重量算出不能）"), std::string::npos) << notice;
  EXPECT_NE(notice.find("重量 0 kg で集計した集計結果が 3 件あります（実重量異常）"),
            std::string::npos)
      << notice;
}

// The stock choice takes a stock length that holds one piece whatever its use flag, so a row
// refused for its length is longer than the longest stock length, or than the 14,000 mm the
// choice cuts when a longer stock length is in use: the notice names that limit. It sends to
// the materials-in-use setting only for rows of a grade and size without stock lengths in use,
// the rows that setting mends; a row whose size or grade is not in the masters has no row of
// that setting and gets advice of its own (a size that is not weighs 0 kg), as do a bar too long
// to cut (cut it shorter) and a row of length 0 or count 0 (it weighs 0 kg). A bar of exactly
// the longest length is cut from it. A row kept at 0 kg as an error ("実重量異常") is counted,
// so the notice is never a bare "集計作業終了！" with such a row, and it has its own advice. Each
// log row names its result
// row by its number among the results, its length, grade and size as the lists name them, and
// the cause its word does not say: a code the masters lack is "（在庫認識）" with the code named
// missing, the words "（径異常）" and "（材種異常）" are kept for negative codes.
// The notice sends to the run log once, at its end, whichever kinds of rows it names: lines left
// out and rows without a stock length (each once sent there, so the sentence stood twice).
TEST(TakeoffEndMessageTest, SendsToTheLogOnceAtItsEnd) {
  const struct {
    const char* name;
    CTakeoffEndCounts counts;
    int told;
  } cases[] = {
      {"nothing to tell", {}, 0},
      {"lines left out", {.NoFloorLines = 1}, 1},
      {"rows without a stock length", {.NoStockLengthRows = 1, .ZeroLengthRows = 1}, 1},
      {"both",
       {.ConditionLeftOutLines = 5,
        .NoFloorLines = 1,
        .ZeroWeightRows = 1,
        .NoStockLengthRows = 2,
        .UnknownSizeRows = 1,
        .ZeroLengthRows = 1},
       1},
      {"only over-long rows", {.NoStockLengthRows = 1, .OverlongRows = 1}, 1},
      {"only rows the materials-in-use setting mends as a whole",
       {.NoStockLengthRows = 1, .NoStockUseRows = 1}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTakeoffEndCounts counts = c.counts;
    counts.LongestStock = 12000;
    const std::string notice = TakeoffEndMessage(counts);
    int told = 0;
    for (size_t at = notice.find(kMsgBatchSeeLog); at != std::string::npos;
         at = notice.find(kMsgBatchSeeLog, at + 1))
      ++told;
    EXPECT_EQ(told, c.told) << notice;
    if (told > 0) {
      EXPECT_EQ(notice.size() - notice.rfind(kMsgBatchSeeLog), std::string(kMsgBatchSeeLog).size())
          << notice;
    }
  }
}

TEST(TakeoffRunStockTest, TheNoticeGivesEachKindOfRowItsOwnAdvice) {
  constexpr const char* kAdvice = "「使用材設定 (F 6)」";
  constexpr const char* kOverlong = "使用する最長の定尺 12000 mm より長い鉄筋です。";
  constexpr const char* kCutLimit =
      "定尺から切り出せる最長の長さ 14000 mm より長い鉄筋です（使用する最長の定尺は 15000 mm）。";
  // A size or a grade the masters lack, each followed by the advice that names the field of the
  // fabrication book that mends it.
  constexpr const char* kNoSize =
      "加工明細の径がマスタにない鉄筋で、重量 0 kg で集計しています。部材を計算し直すか、"
      "加工帳で「径」を入力し直してから集計し直してください。";
  constexpr const char* kNoGrade =
      "加工明細の強度規格がマスタにない鉄筋です。部材を計算し直すか、加工帳で「規格」を"
      "選び直してから集計し直してください。";
  constexpr const char* kSizeAdvice = "「径」を入力し直して";
  constexpr const char* kGradeAdvice = "「規格」を選び直して";
  constexpr const char* kZeroWeight =
      "重量 0 kg で集計した集計結果が 1 件あります（実重量異常）。径がマスタにないか単位重量が 0 "
      "の特殊鋼の鉄筋です。部材を計算し直すか加工帳で直してから集計し直してください。";
  constexpr const char* kCutShorter =
      "継手の設定を見直して部材を計算し直すか、加工帳で鉄筋を分けてから集計し直してください。";
  constexpr const char* kZeroLength = "長さが 0 の鉄筋で、重量 0 kg で集計しています。";
  constexpr const char* kZeroCount = "本数が 0 の鉄筋で、重量 0 kg で集計しています。";
  constexpr const char* kLinesAdvice =
      "長さや本数の異常な加工明細は、部材を計算し直すか加工帳で直してから集計し直してください。";
  constexpr const char* kSeeLog = "「動作確認」";
  constexpr int kUnloadedGrade = 1999, kUnloadedSize = 1500;
  struct CBar {
    int grade, size, length;  // beam bars
    int pieces = 2;
  };
  const struct {
    const char* name;
    std::vector<CBar> bars;
    int longestStock;  // mm, stock lengths flagged in the masters up to it
    CTakeoffEndCounts counts;
    std::vector<const char*> logged, said, unsaid;
  } cases[] = {
      {"bars over 12 m, every length in use",
       {{kSD345, kD25, 13000}, {kSD345, kD25, 14500}},
       12000,
       {.NoStockLengthRows = 2, .OverlongRows = 2},
       {"定尺設定不良（定尺超過）[集計結果 No.1 長さ 13000 SD345 D25 は最長 12000 mm より長い]",
        "定尺設定不良（定尺超過）[集計結果 No.2 長さ 14500 SD345 D25 は最長 12000 mm より長い]"},
       {"定尺の決まらない集計結果が 2 件", kOverlong, kCutShorter, kSeeLog},
       {kAdvice, "うち", "14000"}},
      {"a bar of 12 m is cut from 12 m", {{kSD345, kD25, 12000}}, 12000, {}, {}, {}, {"定尺"}},
      // With stock lengths up to 15,000 mm the choice still cuts at most 14,000 mm.
      {"bars over the cut length, 15 m in use",
       {{kSD345, kD25, 14000}, {kSD345, kD25, 14500}, {kSD345, kD25, 15000}},
       15000,
       {.NoStockLengthRows = 2, .OverlongRows = 2},
       {"定尺設定不良（定尺超過）[集計結果 No.2 長さ 14500 SD345 D25 は最長 14000 mm より長い]",
        "定尺設定不良（定尺超過）[集計結果 No.3 長さ 15000"},
       {"定尺の決まらない集計結果が 2 件", kCutLimit, kCutShorter},
       {"使用する最長の定尺 14000", "使用する最長の定尺 15000 mm より", kAdvice}},
      {"a grade without stock use",
       {{kSD390, kD25, 3000}},
       12000,
       {.NoStockLengthRows = 1, .NoStockUseRows = 1},
       {"定尺設定不良（在庫認識）[集計結果 No.1 長さ 3000 SD390 D25 に使用する定尺がありません]"},
       {"定尺の決まらない集計結果が 1 件", kAdvice},
       {"より長い", "うち", kSizeAdvice, kGradeAdvice, "0 kg", kSeeLog}},
      {"both",
       {{kSD345, kD25, 13000}, {kSD390, kD25, 3000}, {kSD390, kD25, 4000}},
       12000,
       {.NoStockLengthRows = 3, .NoStockUseRows = 2, .OverlongRows = 1},
       {},
       {"うち 1 件は使用する最長の定尺 12000 mm",
        "うち 2 件は強度規格と径に使用する定尺がありません", kAdvice},
       {}},
      // A bar of length 0 or count 0 weighs 0 and is kept; no stock length is chosen for it,
      // and no setting would give it one.
      {"a bar of length 0",
       {{kSD345, kD25, 0}},
       12000,
       {.NoStockLengthRows = 1, .ZeroLengthRows = 1},
       {"定尺設定不良[集計結果 No.1 長さ 0 SD345 D25 長さが 0]", "実重量(1005)"},
       {"定尺の決まらない集計結果が 1 件", kZeroLength, kLinesAdvice, kSeeLog},
       {kAdvice, "より長い", kZeroCount, "うち"}},
      {"bars of count 0 beside one of length 0",
       {{kSD345, kD25, 3000, 0}, {kSD345, kD13, 2000, 0}, {kSD345, kD25, 0}},
       12000,
       {.NoStockLengthRows = 3, .ZeroLengthRows = 1, .ZeroCountRows = 2},
       {"定尺設定不良[集計結果 No.1 長さ 3000 SD345 D25 本数が 0]",
        "定尺設定不良[集計結果 No.2 長さ 2000 SD345 D13 本数が 0]",
        "定尺設定不良[集計結果 No.3 長さ 0 SD345 D25 長さが 0]", "実重量(1005)(単重   3.9800)-[3000-0]",
        "実重量(1001)(単重   0.9950)-[2000-0]", "実重量(1005)(単重   3.9800)-[0-2]"},
       {"うち 1 件は長さが 0 の鉄筋", "うち 2 件は本数が 0 の鉄筋で、重量 0 kg", kLinesAdvice,
        kSeeLog},
       {kAdvice}},
      {"a bar of more pieces than the choice cuts",
       {{kSD345, kD13, 100, 1'000'000}},
       12000,
       {.NoStockLengthRows = 1, .TooManyPiecesRows = 1},
       {"定尺設定不良[集計結果 No.1 長さ 100 SD345 D13 本数 1000000 は 999999 本を超える]"},
       {"本数が 999999 本を超える鉄筋です。", kLinesAdvice, kSeeLog},
       {kAdvice, "0 kg"}},
      // A size or grade the masters lack, negative codes among them: the setting has no row
      // for them.
      {"sizes that are not in the masters",
       {{kSD345, kUnloadedSize, 3000}, {kSD345, -1, 3000}},
       12000,
       {.NoStockLengthRows = 2, .UnknownSizeRows = 2},
       {"定尺設定不良（在庫認識）[集計結果 No.1 長さ 3000 SD345 径 1500 はマスタにありません]",
        "定尺設定不良（径異常）[集計結果 No.2 長さ 3000 SD345 径 -1]", "実重量(1500)",
        "実重量(-1)"},
       {"定尺の決まらない集計結果が 2 件", kNoSize, "動作確認"},
       {kAdvice, "うち", kGradeAdvice}},
      {"grades that are not in the masters",
       {{kUnloadedGrade, kD25, 3000}, {-1, kD25, 4000}},
       12000,
       {.NoStockLengthRows = 2, .UnknownGradeRows = 2},
       {"定尺設定不良（在庫認識）[集計結果 No.1 長さ 3000 材種 1999 D25 はマスタにありません]",
        "定尺設定不良（材種異常）[集計結果 No.2 長さ 4000 材種 -1 D25]"},
       {"定尺の決まらない集計結果が 2 件", kNoGrade},
       {kAdvice, "0 kg", kSizeAdvice}},
      // Neither in the masters: the grade names the log row, the size makes it weigh 0 kg.
      {"every kind",
       {{-1, -1, 3000}, {kUnloadedGrade, kD25, 3000}, {kSD390, kD25, 3000}, {kSD345, kD25, 13000}},
       12000,
       {.NoStockLengthRows = 4, .NoStockUseRows = 1, .UnknownSizeRows = 1,
        .UnknownGradeRows = 1, .OverlongRows = 1},
       {"定尺設定不良（材種異常）[集計結果 No.1 長さ 3000 材種 -1 径 -1]", "実重量(-1)"},
       {"うち 1 件は使用する最長の定尺", "うち 1 件は加工明細の径がマスタにない",
        "うち 1 件は加工明細の強度規格がマスタにない", kNoSize, kNoGrade,
        "うち 1 件は強度規格と径に使用する定尺がありません", kAdvice},
       {}},
      // A special size that is not loaded: no stock length is chosen for it, and it is kept at
      // 0 kg as an error.
      {"a special size without weight",
       {{kSD345, 2998, 3000}},
       12000,
       {.ZeroWeightRows = 1},
       {"実重量異常(2998)"},
       {kZeroWeight, "動作確認"},
       {"定尺の決まらない", kAdvice}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTakeoffFixture t;
    auto control = CDbConnection::Get(t.fx.ControlDb());
    for (int length = 12500; length <= c.longestStock; length += 500)
      control->Exec("INSERT INTO [StockMaster] ([Length], [Flag]) VALUES (?, 1)",
                    {std::int64_t{length}});
    dbtest::FillEveryTableAsWritten(*control);
    for (const CBar& b : c.bars)
      t.AddLines({{kBeam, 2, 24, 5, 10, 9, 0, b.grade, 0, b.size, kStraight, b.length, {b.length},
                   b.pieces, -1, 0, 0, 0}});
    t.LoadMasters();
    CSearchCondition condition;
    InitSearchCondition(&condition);
    CTakeoffDbStore store(t.fx.ProgramFolder(), t.fx.ProjectFolder());
    CTakeoffRun run(t.masters, condition, store);
    run.RunToEnd();
    ASSERT_FALSE(run.Failed());
    CTakeoffEndCounts expected = c.counts;
    expected.LongestStock = c.longestStock;
    EXPECT_EQ(run.EndCounts(), expected);
    const auto logs = t.Logs();
    for (const char* word : c.logged) {
      auto has = [&](const std::string& l) { return l.find(word) != std::string::npos; };
      EXPECT_EQ(std::count_if(logs.begin(), logs.end(), has), 1) << word;
    }
    // No row weighs 0 but those named: a grade outside the masters weighs by its size.
    auto zeroWeight = [](const std::string& text) {
      return text.find("実重量(") != std::string::npos;
    };
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(), zeroWeight),
              std::count_if(c.logged.begin(), c.logged.end(), zeroWeight));
    const std::string notice = TakeoffEndMessage(run.EndCounts());
    if (c.counts == CTakeoffEndCounts{})
      EXPECT_EQ(notice, "集計作業終了！");
    else
      EXPECT_NE(notice, "集計作業終了！");
    for (const char* text : c.said) EXPECT_NE(notice.find(text), std::string::npos) << notice;
    for (const char* text : c.unsaid) EXPECT_EQ(notice.find(text), std::string::npos) << notice;
  }
}

// Each cause of a line or row the run leaves out, or books otherwise than its line names, is
// counted by its log word and gets its own advice in the notice: a kind a member program writes
// that the master lacks (the top menu adds it) apart from a kind no program writes (mend it in
// the fabrication book); a floor outside 0..50 (how the book lists such lines: the advised
// condition passes them and no other floor); counts to mend, a line of count 0 joining a bar of
// pieces among them; an unweighable row named by its
// line; a stock code that names no stock length (counted, so the notice is never a bare
// "集計作業終了！"); lines the search condition leaves out, counted without log rows, whatever
// else is wrong with them: a kind that is not loaded or a negative count is told only of a line
// the condition passes (a floor outside 0..50 always: the condition's floors reach it only by
// excluding 00..50).
TEST(TakeoffRunLeftOutTest, EachCauseIsCountedWithItsAdvice) {
  constexpr std::int32_t kCorridorUpper = 1305;  // a slab kind, deleted from the master below
  constexpr const char* kSeeLog = "「動作確認」";
  constexpr const char* kTopMenu =
      "部位マスタにない部材プログラムの部位の加工明細です（部位異常）。部位マスタはトップメニューの"
      "起動時に補われます。トップメニューを起動し直してから集計し直してください。";
  constexpr const char* kMendKind =
      "部位コードが部位マスタにない加工明細です（部位異常）。加工帳で部位を直してから";
  constexpr const char* kFloors = "階層番号が 00～50 の外にある加工明細です（階層異常）。";
  constexpr const char* kBookFloors =
      "加工帳の「検索」で「階層の指定」を 00 から 50 までにして「排他」をチェックすると、"
      "これらの加工明細が一覧に出ます。階層を直したら、「検索」の「排他」を外して登録し直して";
  constexpr const char* kCounts = "本数や圧接・切断・溶接の個所数が負か";
  struct CLine {
    int part = kBeam, floor = 2, length = 3000, count = 2, stock = -1, any = 0;
  };
  const struct {
    const char* name;
    std::vector<CLine> lines;
    CTakeoffEndCounts counts;
    std::vector<std::string> logged, said, unsaid;
    bool floorsOutsideOnly = false;  // the condition: 階層 00 to 50 with 排他
  } cases[] = {
      {"a program's kind the master lacks",
       {{.part = kCorridorUpper}},
       {.NoKindLines = 1, .ProgramKindLines = 1},
       {"1002 2 1014 集計対象外（部位異常）[登録番号 000001]"},
       {"除外した加工明細が 1 件あります（集計対象外）", kTopMenu, kSeeLog},
       {kMendKind, "うち"}},
      {"a kind no program writes",
       {{.part = 9999}},
       {.NoKindLines = 1},
       {"1002 2 1014 集計対象外（部位異常）[登録番号 000001]"},
       {kMendKind, kSeeLog},
       {"トップメニュー"}},
      {"kinds and floors",
       {{.part = kCorridorUpper}, {.part = 9999}, {.floor = 51}, {.floor = -1}, {}},
       {.NoKindLines = 2, .ProgramKindLines = 1, .NoFloorLines = 2},
       {"1002 51 1007 集計対象外（階層異常）[登録番号 000003]",
        "1002 -1 1007 集計対象外（階層異常）[登録番号 000004]"},
       {"除外した加工明細が 4 件あります", "うち 1 件は部位マスタにない部材プログラム",
        "うち 1 件は部位コードが", std::string("うち 2 件は") + kFloors, kBookFloors},
       {kCounts}},
      {"counts",
       {{.count = -2}, {}},
       {.BadCountLines = 1},
       {"1002 2 1007 集計対象外（本数異常）[登録番号 000001]"},
       {kCounts, "部材を計算し直すか加工帳で直してから集計し直してください。", kSeeLog},
       {"うち", "部位異常", kFloors}},
      // A line of count 0 adds nothing to the bar of pieces it joins, before or after the line
      // of pieces; lines of count 0 alone make a row of count 0, told as such a row.
      {"lines of count 0 joining bars of pieces",
       {{.count = 0}, {}, {.length = 2000}, {.length = 2000, .count = 0}},
       {.ZeroCountMergedLines = 2},
       {"1002 2 1007 本数異常[加工明細 登録番号 000001 長さ 3000 SD345 D13 本数が 0]",
        "1002 2 1007 本数異常[加工明細 登録番号 000004 長さ 2000 SD345 D13 本数が 0]"},
       {"本数が 0 の加工明細が 2 件あり、同じ鉄筋の集計結果に本数 0 で合わせています（本数異常）。"
        "部材を計算し直すか加工帳で直してから集計し直してください。",
        kSeeLog},
       {"集計対象外", "定尺"}},
      {"lines of count 0 alone",
       {{.count = 0}, {.count = 0}},
       {.NoStockLengthRows = 1, .ZeroCountRows = 1},
       {"1002 2 1007 定尺設定不良[集計結果 No.1 長さ 3000 SD345 D13 本数が 0]"},
       {"本数が 0 の鉄筋で、重量 0 kg で集計しています。", kSeeLog},
       {"同じ鉄筋の集計結果に", "集計対象外"}},
      {"a row that cannot be weighed",
       {{.length = 2000000}, {.length = 2000000, .count = 3}},
       {.UnweighableRows = 1},
       {"1002 2 1007 重量算出不能(1001)(単重   0.9950)-[2000000-5]"
        "[加工明細 登録番号 000001 から SD345 D13]"},
       {"集計結果が 1 件あります（重量算出不能）。長さが負か 1,000 m を超える",
        "最初の加工明細を登録番号で示します", kSeeLog},
       {"集計対象外"}},
      {"a stock code outside the table",
       {{.stock = 40}},
       {.BadStockCodeRows = 1},
       {"1002 2 1007 定尺コード異常（40）[集計結果 No.1 長さ 3000 SD345 D13]"},
       {"集計結果が 1 件あり、定尺を選び直して集計しています（定尺コード異常）",
        "加工帳の「詳細入力」で取合を指定し直して", kSeeLog},
       {"集計対象外"}},
      {"outside the search condition",
       {{.any = 1000}, {.any = 1000}, {}},
       {.ConditionLeftOutLines = 2},
       {},
       {"検索の条件に合わず集計しなかった加工明細が 2 件あります。",
        "集計メニューの「検索 (F 3)」で条件を見直してください。"},
       {kSeeLog, "集計対象外"}},
      // Floor 2 is outside a condition of floors 00 to 50 excluded.
      {"lines the condition leaves out, whatever else is wrong with them",
       {{.part = 1500}, {.count = -2}, {.floor = 51}, {.part = 1500, .floor = -1}},
       {.ConditionLeftOutLines = 2, .NoFloorLines = 2},
       {"1002 51 1007 集計対象外（階層異常）[登録番号 000003]",
        "1002 -1 1014 集計対象外（階層異常）[登録番号 000004]"},
       {"検索の条件に合わず集計しなかった加工明細が 2 件あります。",
        "除外した加工明細が 2 件あります（集計対象外）", kFloors},
       {"部位異常", "本数異常"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTakeoffFixture t;
    CDbConnection::Get(t.fx.ControlDb())
        ->Exec("DELETE FROM [PartInfo] WHERE [Code] = ?", {std::int64_t{kCorridorUpper}});
    for (const CLine& l : c.lines)
      t.AddLines({{l.part, l.floor, 24, 5, 10, 9, l.any, kSD345, 0, kD13, kStraight, l.length,
                   {l.length}, l.count, l.stock, 0, 0, 0}});
    t.LoadMasters();
    CSearchCondition condition;
    InitSearchCondition(&condition);
    if (c.floorsOutsideOnly) {
      condition.FloorStartIdx = 0;
      condition.FloorEndIdx = 50;
      condition.FloorEx = 1;
    }
    CTakeoffDbStore store(t.fx.ProgramFolder(), t.fx.ProjectFolder());
    CTakeoffRun run(t.masters, condition, store);
    run.RunToEnd();
    ASSERT_FALSE(run.Failed());
    CTakeoffEndCounts expected = c.counts;
    expected.LongestStock = 12000;
    EXPECT_EQ(run.EndCounts(), expected);
    const auto logs = t.Logs();
    for (const std::string& row : c.logged)
      EXPECT_EQ(std::count(logs.begin(), logs.end(), row), 1) << row;
    auto rowsOf = [&](const char* word) {
      return static_cast<int>(std::count_if(logs.begin(), logs.end(), [&](const std::string& l) {
        return l.find(word) != std::string::npos;
      }));
    };
    EXPECT_EQ(run.EndCounts().NoKindLines, rowsOf("（部位異常）"));
    EXPECT_EQ(run.EndCounts().NoFloorLines, rowsOf("（階層異常）"));
    EXPECT_EQ(run.EndCounts().BadCountLines, rowsOf("（本数異常）"));
    EXPECT_EQ(run.EndCounts().ZeroCountMergedLines, rowsOf("本数異常["));
    EXPECT_EQ(run.EndCounts().UnweighableRows, rowsOf("重量算出不能"));
    EXPECT_EQ(run.EndCounts().BadStockCodeRows, rowsOf("定尺コード異常"));
    const std::string notice = TakeoffEndMessage(run.EndCounts());
    EXPECT_EQ(notice.rfind("集計作業終了！\n\n", 0), 0u) << notice;
    for (const std::string& text : c.said) EXPECT_NE(notice.find(text), std::string::npos) << notice;
    for (const std::string& text : c.unsaid) EXPECT_EQ(notice.find(text), std::string::npos) << notice;
  }

  // The condition the floor advice describes, tested as the fabrication book tests its lines.
  CSearchCondition book;
  InitSearchCondition(&book);
  book.FloorStartIdx = 0;
  book.FloorEndIdx = 50;
  book.FloorEx = 1;
  for (const int floor : {-1, 0, 1, 50, 51}) {
    CSearchLine line;
    line.RcdNo = 1;
    line.PartCode = kBeam;
    line.FloorIndex = floor;
    EXPECT_EQ(MatchSearchCondition(line, book, CSearchScope{}), floor < 0 || floor > 50) << floor;
  }
}

TEST_F(TakeoffRunTest, SearchConditionLimitsTheLines) {
  condition.FloorStartIdx = 4;
  condition.FloorEndIdx = 5;
  condition.PartCode[0] = kBeam;
  Run();
  const auto rows = t.Results();
  ASSERT_EQ(rows.size(), 7u);  // floors 4 (3 rows) and 5 (4 rows)
  EXPECT_EQ(rows.front().substr(0, 10), "1 1007 4 2");
  EXPECT_EQ(rows.back().substr(0, 10), "7 1007 5 2");
}

TEST(TakeoffRunEmptyTest, EmptyProjectEndsNormallyWithNoRows) {
  CTakeoffFixture t;
  t.LoadMasters();
  t.AddOldResults(2);
  CSearchCondition condition;
  InitSearchCondition(&condition);
  CTakeoffDbStore store(t.fx.ProgramFolder(), t.fx.ProjectFolder());
  CTakeoffRun run(t.masters, condition, store);
  run.RunToEnd();
  EXPECT_FALSE(run.Failed());
  EXPECT_TRUE(t.Results().empty());
  EXPECT_EQ(t.Logs(), (std::vector<std::string>{
                          "1000 -1 1000 集計開始", "1000 -1 1000 集計結果初期化開始",
                          "1000 -1 1000 集計対象確認", "1000 -1 1000 集計後処理",
                          "1000 -1 1000 正常終了"}));
}

TEST(ClearTakeoffResultsTest, EmptiesTheTableOrSaysWhyNot) {
  CTakeoffFixture t;
  t.AddOldResults(3);
  std::string error;
  ASSERT_TRUE(ClearTakeoffResults(t.fx.ProjectFolder(), &error));
  EXPECT_TRUE(t.Results().empty());

  EXPECT_FALSE(ClearTakeoffResults(t.fx.ProjectFolder() + "/nowhere", &error));
  EXPECT_FALSE(error.empty());
  CDbConnection::Get(t.fx.ProjectDb())->Exec("DROP TABLE [AmountResult]");
  error.clear();
  EXPECT_FALSE(ClearTakeoffResults(t.fx.ProjectFolder(), &error));
  EXPECT_NE(error.find("AmountResult"), std::string::npos) << error;
}

TEST(LogPartCodeTest, MapsCodesAsTheLogKeepsThem) {
  EXPECT_EQ(LogPartCode(1001), 1001);
  EXPECT_EQ(LogPartCode(1013), 1013);
  EXPECT_EQ(LogPartCode(1014), 1014);
  EXPECT_EQ(LogPartCode(2004), 1004);
  EXPECT_EQ(LogPartCode(2008), 1008);
  EXPECT_EQ(LogPartCode(2009), 1014);
  EXPECT_EQ(LogPartCode(1605), 1014);
}

}  // namespace
