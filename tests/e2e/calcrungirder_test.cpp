// The launcher's calculation run with the real girder program: the optional clearing of
// "[ProcData]" and "[LogData]" as the run dialog does it, then the step machine starting
// "BeamLayout.EXE 1" on the girder fixture project. The other programs are absent (reported as
// such) and their steps unticked, so nothing waits for a user.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/db/database.h"
#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "launcher/calcrun.h"
#include "launcher/tests/launcherfixture.h"
#include "common/db/testing/girderproject.h"

namespace {

using namespace girdertest;
using rblaunch::CCalcRun;
using rblaunch::ClearCalcResults;

constexpr int kGirderLines = 37;  // the girder fixture's lines (members/beam/tests/expected)
constexpr int kOldLines = 3, kOldLogs = 2;

// The per-run rows the girder program logs for the fixture's four runs.
const std::vector<std::string> kGirderLogs = {
    "2002 3002 1000 2 1007 計算終了[1]", "2002 3002 1000 2 1607 計算終了[2]",
    "2002 3002 1002 2 1007 計算失敗[3] 符号 G9、階 3F の断面が登録されていません。", "2002 3002 1002 3 1008 明細生成不良[4]（配筋される鉄筋がありません）"};

struct CClearCase {
  bool clearResults, clearLog;
};

class CalcRunGirderTest : public rblaunchtest::CLauncherFixture,
                          public ::testing::WithParamInterface<CClearCase> {
 protected:
  CalcRunGirderTest() {
    InFolder<CCtrlDBWorkFolder>(project.ProgramFolder()).StoreFolder(project.ProjectFolder());
    WriteGirderProject(project.ProjectFolder());
    std::filesystem::copy_file(RB_BEAMLAYOUT, Program("BeamLayout.EXE"),
                               std::filesystem::copy_options::overwrite_existing);
    // Rows of an earlier calculation.
    CCtrlDBProcData lines;
    lines.m_strFolder = project.ProjectFolder();
    {
      CRecordsetOpen<CCtrlDBProcData> open(lines);
      for (int i = 1; i <= kOldLines; ++i) {
        lines.AddNew();
        lines.m_RcdNo = i;
        lines.m_Mark = "OLD";
        lines.Update();
      }
    }
    CCtrlDBLogControl log;
    log.m_strFolder = project.ProjectFolder();
    CLogEntry entry;
    entry.Document = "前回の計算";
    for (int i = 0; i < kOldLogs; ++i) log.AppendLog(&entry);
  }

  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(project.ProjectDb()); }
};

TEST_P(CalcRunGirderTest, GirderStepFillsTheLinesAfterTheRequestedClearing) {
  const CClearCase c = GetParam();
  CCalcRun run(project.ProgramFolder());
  run.m_options = {false, false, false, true, false, false, false, false, c.clearResults,
                   c.clearLog};
  // As the dialog does on its start button: clear, then let the timer step the run.
  ASSERT_TRUE(ClearCalcResults(project.ProjectFolder(), c.clearResults, c.clearLog));
  run.Start();
  int ticks = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (run.OnTick() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ++ticks;
  }
  ASSERT_FALSE(run.IsRunning()) << "the run did not end";
  EXPECT_EQ(run.Step(), CCalcRun::kStepCount);
  EXPECT_FALSE(run.Child().IsBusy()) << "the girder program still runs after the last step";

  // The other steps are unticked: their programs are not looked for, so nothing is reported.
  std::vector<std::string> messages;
  for (const auto& m : ui.messages) messages.push_back(m.caption + ":" + m.text);
  EXPECT_TRUE(messages.empty()) << messages.size() << " messages, the first: "
                                << (messages.empty() ? "" : messages[0]);

  // "[ProcData]": the old rows unless cleared, then the girder lines numbered after them.
  const int oldLines = c.clearResults ? 0 : kOldLines;
  {
    CCtrlDBProcData rs;
    rs.m_strFolder = project.ProjectFolder();
    rs.m_strSort = "[RcdNo]";
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    int n = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      ++n;
      EXPECT_EQ(rs.m_RcdNo, n);
      EXPECT_EQ(rs.m_Mark == "OLD", n <= oldLines) << "line " << n << " " << rs.m_Mark;
    }
    EXPECT_EQ(n, oldLines + kGirderLines);
  }

  // "[LogData]": the old rows unless cleared, then one row per girder run.
  std::vector<std::string> logs;
  auto& st = Db()->Prepare(
      "SELECT [LogNo], [Movement], [ObjectIndex], [StatusCode], [Floor], [PartIndex], "
      "[Document] FROM [LogData] ORDER BY [LogNo]");
  int logNo = 0;
  while (st.Step()) {
    EXPECT_EQ(st.ColumnInt(0), ++logNo);
    std::string row;
    for (int col = 1; col < 6; ++col) row += std::to_string(st.ColumnInt(col)) + ' ';
    logs.push_back(row + st.ColumnText(6));
  }
  st.Reset();
  const int oldLogs = c.clearLog ? 0 : kOldLogs;
  ASSERT_EQ(logs.size(), static_cast<size_t>(oldLogs) + kGirderLogs.size());
  for (int i = 0; i < oldLogs; ++i) EXPECT_NE(logs[i].find("前回の計算"), std::string::npos);
  EXPECT_EQ(std::vector<std::string>(logs.begin() + oldLogs, logs.end()), kGirderLogs);
}

// The lines' numbers used up: the girder program fails its first run and stops. The run ends with
// one message saying why and what to do, then its end list names the run calculated but not
// saved under its own heading and each run the stopped batch left uncalculated, marked so, each
// once: the program logged every one of them, so it reports none unlogged and no count repeats
// them. Then it names the ticked program it did not start.
TEST_F(CalcRunGirderTest, UsedUpNumbersNameEveryGirderLeftUncalculatedOnce) {
  SetLastGivenRcdNo(*Db(), kLargestRcdNo);
  CCalcRun run(project.ProgramFolder(), project.ProjectFolder());
  run.m_options = {false, false, false, true, false, true, false, false, false, false};
  run.Start();
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (run.OnTick() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(run.IsRunning()) << "the run did not end";
  const std::vector<std::string>& failed = run.FailedMembers();
  ASSERT_EQ(failed.size(), 3u);
  const std::string mark = rblaunch::kRunNotCalculatedMark;
  for (const std::string& name : failed) {
    EXPECT_EQ(name.rfind("梁 ", 0), 0u) << name;
    EXPECT_TRUE(name.size() > mark.size() &&
                name.compare(name.size() - mark.size(), std::string::npos, mark) == 0)
        << name;
  }
  ASSERT_EQ(run.NotSavedMembers().size(), 1u);
  EXPECT_EQ(run.NotSavedMembers()[0].rfind("梁 ", 0), 0u) << run.NotSavedMembers()[0];
  EXPECT_EQ(run.NotSavedMembers()[0].find(mark), std::string::npos);
  EXPECT_EQ(run.NotStarted(), std::vector<std::string>{"床版"});
  EXPECT_TRUE(run.LeftMembers().empty()) << "every run left is named, none counted again";
  std::vector<std::string> messages;
  for (const auto& m : ui.messages) messages.push_back(m.caption + ":" + m.text);
  const std::string end = rblaunch::RunEndMessage(run.End());
  EXPECT_EQ(messages, (std::vector<std::string>{"エラー:" + rblaunch::RunNumbersUsedUpText(),
                                                "確認:" + end}));
  EXPECT_EQ(end.find("計算を中止したため、梁の部材"), std::string::npos) << end;
}

INSTANTIATE_TEST_SUITE_P(ClearOptions, CalcRunGirderTest,
                         ::testing::Values(CClearCase{true, true}, CClearCase{false, false},
                                           CClearCase{true, false}, CClearCase{false, true}),
                         [](const auto& info) {
                           return std::string(info.param.clearResults ? "ClearLines" : "KeepLines") +
                                  (info.param.clearLog ? "ClearLog" : "KeepLog");
                         });

}  // namespace
