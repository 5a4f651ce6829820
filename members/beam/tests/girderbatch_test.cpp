// The batch calculation inside the process: every run calculated, lines saved under continuing
// numbers (a run's earlier lines replaced), one log row per run, failures logged and passed over.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "common/db/testing/triggerrefusal.h"
#include "common/db/batchreport.h"
#include "common/db/testing/filledcolumns.h"
#include "common/platform/guardedmain.h"
#include "common/platform/text.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "members/beam/girderbatch.h"
#include "common/db/testing/girderproject.h"
#include "common/db/startcheck.h"

namespace {
using namespace girdertest;

struct LogRow {
  std::int64_t status, floor, part;
  std::string text;
  bool operator==(const LogRow&) const = default;
};
std::ostream& operator<<(std::ostream& os, const LogRow& r) {
  return os << r.text << " " << r.status << " " << r.floor << " " << r.part;
}

class GirderBatchTest : public ::testing::Test {
 protected:
  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};

  void SetUp() override {
    InFolder<CCtrlDBWorkFolder>(fx.ProgramFolder()).StoreFolder(fx.ProjectFolder());
    WriteGirderProject(fx.ProjectFolder());
  }
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }
  // Runs the program's start-up with "1" (the shared block of another name: standalone).
  int RunProgram(CGirderApp& app) {
    app.m_strSharedBlockName = "rbtest_no_block_" + std::to_string(::getpid());
    return app.InitInstance({"1"});
  }
  std::vector<LogRow> Log() {
    std::vector<LogRow> out;
    auto& st = Db()->Prepare(
        "SELECT [StatusCode], [Floor], [PartIndex], [Document], [Movement], [ObjectIndex] "
        "FROM [LogData] ORDER BY [LogNo]");
    while (st.Step()) {
      EXPECT_EQ(st.ColumnInt(4), 2002);
      EXPECT_EQ(st.ColumnInt(5), 3002);
      out.push_back({st.ColumnInt(0), st.ColumnInt(1), st.ColumnInt(2), st.ColumnText(3)});
    }
    st.Reset();
    return out;
  }
  std::vector<std::int64_t> Numbers(const std::string& group) {
    std::vector<std::int64_t> out;
    auto& st = Db()->Prepare("SELECT [RcdNo] FROM [ProcData] WHERE [Group] = ? ORDER BY rowid");
    st.Bind(1, group);
    while (st.Step()) out.push_back(st.ColumnInt(0));
    st.Reset();
    return out;
  }
  static void ExpectRun(const std::vector<std::int64_t>& numbers, std::int64_t first) {
    for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], first + static_cast<std::int64_t>(i));
  }
};

TEST_F(GirderBatchTest, EveryRunIsCalculatedLoggedAndNumberedAfterTheTable) {
  Db()->Exec("INSERT INTO [ProcData] ([RcdNo], [Group]) VALUES (100, 'old')");
  dbtest::FillAsWritten<CCtrlDBProcData>(*Db());
  CGirderApp app;
  EXPECT_EQ(RunProgram(app), 0);

  const auto r1 = Numbers("R1"), r2 = Numbers("R2");
  ASSERT_FALSE(r1.empty());
  ASSERT_FALSE(r2.empty());
  ExpectRun(r1, 101);
  ExpectRun(r2, 101 + static_cast<std::int64_t>(r1.size()));
  EXPECT_TRUE(Numbers("R3").empty());
  EXPECT_TRUE(Numbers("R4").empty());

  const std::vector<LogRow> expected = {
      {1000, 2, 1007, "計算終了[1]"},
      {1000, 2, 1607, "計算終了[2]"},
      {1002, 2, 1007, "計算失敗[3] 符号 G9、階 3F の断面が登録されていません。"},
      {1002, 3, 1008, "明細生成不良[4]（配筋される鉄筋がありません）"},
  };
  EXPECT_EQ(Log(), expected);
  // No question and no closing message in batch mode (the start-up's notice that the shared
  // block is missing is all); a warning for each of the two failed runs.
  for (const auto& m : ui.messages) {
    EXPECT_EQ(m.buttons, rbui::Buttons::Ok) << m.text;
    EXPECT_NE(m.text, "計算は終了しました。");
  }
  EXPECT_EQ(ui.warnings, 2);
  EXPECT_TRUE(app.m_FabLines.empty());

  // A second batch replaces them with the same lines, numbered after the first batch's.
  CGirderApp again;
  RunProgram(again);
  const auto r1b = Numbers("R1");
  ASSERT_EQ(r1b.size(), r1.size());
  ExpectRun(r1b, 101 + static_cast<std::int64_t>(r1.size() + r2.size()));
}

TEST_F(GirderBatchTest, ADatabaseErrorFailsOnlyThatRun) {
  Db()->Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON [ProcData] WHEN NEW.[Group] = 'R1' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  CGirderApp app;
  // The batch goes on, but its status says that a run could not be saved.
  EXPECT_EQ(RunProgram(app), rbapp::kExitNotSaved);
  EXPECT_TRUE(Numbers("R1").empty());
  const auto r2 = Numbers("R2");
  ASSERT_FALSE(r2.empty());
  ExpectRun(r2, 1);
  const auto log = Log();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0], (LogRow{1002, 2, 1007,
                            "計算失敗[1] 保存できません: " +
                                dbtest::TriggerRefusal(fx.ProjectDb(), "[ProcData]", "refused") +
                                " " + kAdviceRestoreProject}));
  EXPECT_EQ(log[1], (LogRow{1000, 2, 1607, "計算終了[2]"}));
}

// A read the engine makes while it calculates (a section's position texts, read when a span
// first needs them) that fails is told in the shared wording, as every step's database failure
// is, not in the engine's words with its statement.
TEST_F(GirderBatchTest, AFailedReadDuringTheCalculationIsToldInTheSharedWording) {
  Db()->Exec("UPDATE [PartGirder] SET [StatusType] = 6 WHERE [Mark] = 'G2'");
  Db()->Exec("DROP TABLE [PartGirderStr]");
  CGirderApp app;
  RunProgram(app);
  const auto log = Log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0].text, "計算終了[1]");
  const std::string told = std::string("計算失敗[2] データベースエラー: ") +
                           rbtext::Format(kReasonMissingTable, "[PartGirderStr]");
  EXPECT_EQ(log[1].text.rfind(told, 0), 0u) << log[1].text;
}

// A project that refuses writes stops the batch before its first run: every run is counted as
// not calculated, in the status's words on standard error as in the other programs'.
TEST_F(GirderBatchTest, AReadOnlyProjectCountsEveryRunAsNotCalculated) {
  Db()->Exec("PRAGMA query_only = 1");
  CGirderApp app;
  testing::internal::CaptureStderr();
  const int status = RunProgram(app);
  const std::string said = testing::internal::GetCapturedStderr();
  Db()->Exec("PRAGMA query_only = 0");
  EXPECT_EQ(status, rbapp::kExitNotSaved);
  EXPECT_NE(said.find("0 members not saved, 4 not calculated"), std::string::npos) << said;
  EXPECT_TRUE(Numbers("R1").empty());
}

// With the lines' numbers used up at the first run, every run after it gets a row of its own
// under the floor and kind its calculation logs, so the calculation run can name each girder
// left uncalculated.
TEST_F(GirderBatchTest, RunsLeftByAStopForUsedUpNumbersAreEachLogged) {
  {
    CGirderApp app;
    ASSERT_EQ(RunProgram(app), 0);
  }
  const auto calculated = Log();
  ASSERT_EQ(calculated.size(), 4u);
  Db()->Exec("DELETE FROM [LogData]");
  SetLastGivenRcdNo(*Db(), kLargestRcdNo);
  CGirderApp app;
  EXPECT_EQ(RunProgram(app), rbapp::kExitNotSaved);
  const auto log = Log();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].text.rfind("計算失敗[1]", 0), 0u) << log[0].text;
  for (std::size_t i = 1; i < log.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    EXPECT_EQ(log[i], (LogRow{kLogStatusError, calculated[i].floor, calculated[i].part,
                              rbtext::Format(kLogNotCalculated, n) + " " +
                                  kLogNotCalculatedReason}));
  }
}

// A run stored with Multiple -3 would give negative pieces and weights: it is logged as failed,
// not as done, and the batch goes on with the next run.
TEST_F(GirderBatchTest, ARunWithAnAbsurdCountIsLoggedAsFailed) {
  Db()->Exec("UPDATE [SingleGirder] SET [Multiple] = -3 WHERE [RcdNo] = 1");
  CGirderApp app;
  EXPECT_EQ(RunProgram(app), 0);
  EXPECT_TRUE(Numbers("R1").empty());
  EXPECT_FALSE(Numbers("R2").empty());
  const auto log = Log();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0],
            (LogRow{1002, 2, 1007, "計算失敗[1] 倍数 -3: 1～999 の範囲で入力してください"}));
  EXPECT_EQ(log[1], (LogRow{1000, 2, 1607, "計算終了[2]"}));
  auto& st = Db()->Prepare("SELECT count(*) FROM [ProcData] WHERE [SumPiece] < 0 OR [Piece] < 0");
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.ColumnInt(0), 0);
  st.Reset();
}

// A failed run names its span's mark as names are shown, however long the mark or whatever it
// holds: on one line and fitted, in the log row and on standard error alike.
TEST_F(GirderBatchTest, AFailureNamesTheMarkOnOneFittedLine) {
  const std::string mark = "G9\n" + std::string(60, 'X');
  Db()->Exec("UPDATE [SingleGirderGirder] SET [GirderMark] = ? WHERE [RcdNo] = 3", {mark});
  // The mark as shown: the newline a blank, cut after 39 characters with "…".
  const std::string shown = "G9 " + std::string(36, 'X') + "…";
  CGirderApp app;
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(app), 0);
  const std::string told = testing::internal::GetCapturedStderr();
  const std::string row = "計算失敗[3] 符号 " + shown + "、階 3F の断面が登録されていません。";
  const auto log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(), LogRow{1002, 2, 1007, row}), log.end());
  EXPECT_NE(told.find(shown + "、階 3F"), std::string::npos) << told;
  EXPECT_EQ(told.find("G9\n"), std::string::npos) << told;
  EXPECT_EQ(told.find(std::string(37, 'X')), std::string::npos) << told;
}

// A section out of range fails every run with a span on it (runs 1 and 2 share "G1"), each
// logged with the reason: the batch checks each section once and tells it for every run.
TEST_F(GirderBatchTest, ASectionOutOfRangeFailsEveryRunOnIt) {
  Db()->Exec("UPDATE [PartGirder] SET [SizeX0] = -5");
  CGirderApp app;
  EXPECT_EQ(RunProgram(app), 0);
  EXPECT_TRUE(Numbers("R1").empty());
  EXPECT_TRUE(Numbers("R2").empty());
  const auto log = Log();
  ASSERT_GE(log.size(), 2u);
  for (int n = 1; n <= 2; ++n) {
    const std::string& text = log[static_cast<std::size_t>(n - 1)].text;
    const std::string head = "計算失敗[" + std::to_string(n) + "] ";
    EXPECT_EQ(text.rfind(head, 0), 0u) << text;
    EXPECT_NE(text.find("G1: 端部(1) 幅 -5"), std::string::npos) << text;
  }
}

TEST_F(GirderBatchTest, RangeAndSortAsOptions) {
  CGirderApp app;
  app.m_ExtOptions.RangeMode = 1;
  app.m_ExtOptions.RangeFrom = 2;
  app.m_ExtOptions.RangeTo = 3;
  app.m_ExtOptions.SortAsMode = 1;
  app.m_ExtOptions.SortAsFrom = 2;
  app.m_ExtOptions.SortAsTo = 2;
  app.m_ExtOptions.SortAsPart = 3;  // the fourth member kind of "[PartInfo]"
  RunProgram(app);
  const auto log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].text, "計算終了[2]");
  EXPECT_EQ(log[0].part, app.m_Parts[3].Code);
  EXPECT_EQ(log[1].text, "計算失敗[3] 符号 G9、階 3F の断面が登録されていません。");
  EXPECT_EQ(log[1].part, 1007);
  EXPECT_TRUE(Numbers("R1").empty());
  // Every line of the sorted run carries that member kind.
  auto& st = Db()->Prepare("SELECT COUNT(*) FROM [ProcData] WHERE [PartCode] <> ?");
  st.Bind(1, std::int64_t{app.m_Parts[3].Code});
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.ColumnInt(0), 0);
  st.Reset();
}

TEST_F(GirderBatchTest, InteractiveRunAsksFirstAndReportsTheEnd) {
  CGirderApp app;
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = fx.ProjectFolder();
  app.LoadContext();
  ui.QueueAnswer(rbui::Answer::No);
  EXPECT_FALSE(RunGirderBatch(app, false).Asked);
  EXPECT_TRUE(Log().empty());
  const auto result = RunGirderBatch(app, false);
  EXPECT_EQ(result.Calculated, 2);
  EXPECT_EQ(result.Failed, 1);
  EXPECT_EQ(result.WithoutLines, 1);
  ASSERT_FALSE(ui.messages.empty());
  // The end names the two runs that failed or gave no line.
  const std::string& end = ui.messages.back().text;
  EXPECT_EQ(end.rfind("計算は終了しました。", 0), 0u) << end;
  EXPECT_NE(end.find(rbtext::Format(kMsgBatchFailedCount, 2)), std::string::npos) << end;
  EXPECT_EQ(ui.messages.front().text, "一括計算しますか？");
  // The progress texts of one run, in order.
  const auto& steps = ui.progresses.back().messages;
  const std::vector<std::string> run1 = {"計算中．．．[0001] 読み込み中", "計算中．．．[0001] 構造計算中",
                                         "計算中．．．[0001] 計算結果補正中",
                                         "計算中．．．[0001] 計算結果保存中"};
  auto at = std::search(steps.begin(), steps.end(), run1.begin(), run1.end());
  EXPECT_NE(at, steps.end());
  EXPECT_EQ(ui.progresses.back().titles.at(0), "梁構造計算");
}

TEST(GirderRunPartCodeTest, MemberKindCodes) {
  CGirderApp app;
  const int expected[] = {1005, 1006, 1007, 1008, 1605, 1607, 1705, 1706, 1707};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(GirderRunPartCode(app, 1, i), expected[i]) << i;
  EXPECT_EQ(GirderRunPartCode(app, 1, 9), 1007);
  EXPECT_EQ(GirderRunPartCode(app, 1, -1), 1007);
  app.m_nPartCount = 4;
  app.m_Parts[3].Code = 1008;
  app.m_ExtOptions.SortAsMode = 1;
  app.m_ExtOptions.SortAsFrom = 10;
  app.m_ExtOptions.SortAsTo = 20;
  app.m_ExtOptions.SortAsPart = 3;
  EXPECT_EQ(GirderRunPartCode(app, 15, 5), 1008);
  EXPECT_EQ(GirderRunPartCode(app, 21, 5), 1607);
  app.m_ExtOptions.SortAsPart = 7;  // past the loaded kinds: the run's own code
  EXPECT_EQ(GirderRunPartCode(app, 15, 5), 1607);
}

}  // namespace
