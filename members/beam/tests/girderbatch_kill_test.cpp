// "BeamLayout.EXE 1" killed (SIGKILL) partway through a batch of 2,000 girder runs: the project
// database stays sound, every run it holds is whole (all its lines and its log row, nothing of
// a run without its row), the marker it held is free at once, and a second batch completes the
// project after it.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "common/db/projectlock.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/process.h"

namespace {
using namespace girdertest;

constexpr int kRuns = 2000;

bool FailsOnPurpose(int n) { return n % 7 == 0; }  // an unknown section: "計算失敗"

class GirderBatchKillTest : public ::testing::Test {
 protected:
  CProjectFixture fx;

  void SetUp() override {
    InFolder<CCtrlDBWorkFolder>(fx.ProgramFolder()).StoreFolder(fx.ProjectFolder());
    const std::string project = fx.ProjectFolder();
    WriteSettings(project);
    WriteSection(project, 1, "G1", -1, 2, 400, 700, 4, 4, 25);
    WriteSection(project, 2, "G2", -1, 0, 500, 900, 3, 5, 22);
    CTransaction tx(Db());
    for (int n = 1; n <= kRuns; ++n) {
      const std::string name = "R" + std::to_string(n);
      CGirderRegistration run =
          FailsOnPurpose(n) ? MakeRegistration(n, name, 2, 1, 2, {"G9"})
          : n % 2           ? MakeRegistration(n, name, 2, 1, 2, {"G1"})
                            : MakeRegistration(n, name, 2, 1, 0, {"G1", "G2"});
      SaveGirderRun(project, run);
    }
    tx.Commit();
    std::filesystem::copy_file(RB_BEAMLAYOUT, fx.ProgramFolder() + "/BeamLayout.EXE",
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }
  std::int64_t Count(const std::string& sql) {
    return std::get<std::int64_t>(Db()->QueryValue(sql));
  }
  rbproc::ChildHandle Start() {
    int error = 0;
    rbproc::ChildHandle child =
        rbproc::StartProgram(fx.ProgramFolder(), "BeamLayout.EXE", {"1"}, &error);
    EXPECT_NE(child.pid, 0) << "start failed, errno " << error;
    return child;
  }

  // Per run number: the lines of its group with record numbers up to / after `split`.
  std::map<int, std::pair<int, int>> LinesPerRun(std::int64_t split) {
    std::map<int, std::pair<int, int>> out;
    auto& st = Db()->Prepare("SELECT [Group], [RcdNo] FROM [ProcData]");
    while (st.Step()) {
      const int n = std::stoi(st.ColumnText(0).substr(1));
      (st.ColumnInt(1) <= split ? out[n].first : out[n].second)++;
    }
    st.Reset();
    return out;
  }
  // Per run number: its log texts in order.
  std::map<int, std::vector<std::string>> LogsPerRun() {
    std::map<int, std::vector<std::string>> out;
    auto& st = Db()->Prepare("SELECT [Document] FROM [LogData] ORDER BY [LogNo]");
    while (st.Step()) {
      const std::string text = st.ColumnText(0);
      const auto open = text.find('[');
      out[std::stoi(text.substr(open + 1))].push_back(text.substr(0, open));
    }
    st.Reset();
    return out;
  }
};

TEST_F(GirderBatchKillTest, KilledBatchLeavesWholeRunsAndASecondBatchCompletes) {
  rbproc::ChildHandle child = Start();
  ASSERT_NE(child.pid, 0);
  // Kill it once a group has been committed, a little into the next.
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (Count("SELECT COUNT(*) FROM [LogData]") == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // The running batch holds the project's marker; killed, it lets go at once.
  rbdb::CCalcMarker next = rbdb::CCalcMarker::ForBatch(fx.ProjectFolder(), "BeamLayout");
  EXPECT_FALSE(next.TryHold()) << "the batch does not hold the marker";
  ::kill(child.pid, SIGKILL);
  while (rbproc::IsRunning(child)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(next.TryHold()) << "the killed batch still holds the marker";
  next.Release();
  CDbConnection::ReleaseAll();  // read the file as the next program finds it

  EXPECT_EQ(std::get<std::string>(Db()->QueryValue("PRAGMA integrity_check")), "ok");
  const std::int64_t logsBefore = Count("SELECT COUNT(*) FROM [LogData]");
  ASSERT_GT(logsBefore, 0);
  ASSERT_LT(logsBefore, kRuns) << "the batch ended before the kill";
  const std::int64_t lastBefore = Count("SELECT IFNULL(MAX([RcdNo]), 0) FROM [ProcData]");
  const auto logsAfterKill = LogsPerRun();
  // The runs kept are the first ones, each logged once, none past a gap.
  ASSERT_EQ(static_cast<std::int64_t>(logsAfterKill.size()), logsBefore);
  EXPECT_EQ(logsAfterKill.rbegin()->first, logsBefore);

  CDbConnection::ReleaseAll();
  rbproc::ChildHandle second = Start();
  ASSERT_NE(second.pid, 0);
  while (rbproc::IsRunning(second) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_FALSE(rbproc::IsRunning(second)) << "the second batch did not end";
  CDbConnection::ReleaseAll();

  // The second batch wrote every run once more, replacing the lines a run kept from the first
  // (its rows stay, one per batch); a failed run holds no line.
  const auto lines = LinesPerRun(lastBefore);
  const auto logs = LogsPerRun();
  ASSERT_EQ(logs.size(), static_cast<size_t>(kRuns));
  for (int n = 1; n <= kRuns; ++n) {
    const bool kept = n <= logsBefore;
    const std::vector<std::string>& rows = logs.at(n);
    const std::string text = FailsOnPurpose(n) ? "計算失敗" : "計算終了";
    EXPECT_EQ(rows, std::vector<std::string>(kept ? 2 : 1, text)) << "run " << n;
    const auto it = lines.find(n);
    const std::pair<int, int> counts = it == lines.end() ? std::pair{0, 0} : it->second;
    if (FailsOnPurpose(n)) {
      EXPECT_EQ(counts, (std::pair{0, 0})) << "run " << n;
      continue;
    }
    EXPECT_GT(counts.second, 0) << "run " << n;
    EXPECT_EQ(counts.first, 0) << "run " << n;
  }
  EXPECT_EQ(std::get<std::string>(Db()->QueryValue("PRAGMA integrity_check")), "ok");
  // Record numbers stay unique and continue after the first batch's.
  EXPECT_EQ(Count("SELECT COUNT(DISTINCT [RcdNo]) FROM [ProcData]"),
            Count("SELECT COUNT(*) FROM [ProcData]"));
}

}  // namespace
