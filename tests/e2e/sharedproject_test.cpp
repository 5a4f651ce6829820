// Programs sharing one project, run as real processes: a girder batch ("BeamLayout.EXE 1")
// writing while the take-off runs loses nothing and leaves the take-off as it would have been on
// the lines it read; two girder batches started together give what the two give one after the
// other (the second waits for the first; no run's lines interleaved, none missing).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/process.h"
#include "takeoff/takeoffmasters.h"
#include "takeoff/takeoffrun.h"
#include "takeoff/takeoffstore.h"
#include "takeoff/tests/benchlines.h"
#include "common/db/testing/nofault.h"

namespace {

using namespace girdertest;

class SharedProjectTest : public ::testing::Test {
 protected:
  CProjectFixture fx;

  // `runs` girder runs of one or two spans on floor 2.
  void WriteRuns(int runs) {
    InFolder<CCtrlDBWorkFolder>(fx.ProgramFolder()).StoreFolder(fx.ProjectFolder());
    const std::string project = fx.ProjectFolder();
    WriteSettings(project);
    WriteSection(project, 1, "G1", -1, 2, 400, 700, 4, 4, 25);
    WriteSection(project, 2, "G2", -1, 0, 500, 900, 3, 5, 22);
    CTransaction tx(Db());
    for (int n = 1; n <= runs; ++n) {
      const std::string name = "R" + std::to_string(n);
      SaveGirderRun(project, n % 2 ? MakeRegistration(n, name, 2, 1, 2, {"G1"})
                                   : MakeRegistration(n, name, 2, 1, 0, {"G1", "G2"}));
    }
    tx.Commit();
    std::filesystem::copy_file(RB_BEAMLAYOUT, fx.ProgramFolder() + "/BeamLayout.EXE",
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }
  std::int64_t Count(const std::string& sql) {
    return std::get<std::int64_t>(Db()->QueryValue(sql));
  }
  rbproc::ChildHandle StartBatch() {
    int error = 0;
    rbproc::ChildHandle child =
        rbproc::StartProgram(fx.ProgramFolder(), "BeamLayout.EXE", {"1"}, &error);
    EXPECT_NE(child.pid, 0) << "start failed, errno " << error;
    return child;
  }
  static void WaitFor(rbproc::ChildHandle& child) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (rbproc::IsRunning(child) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(rbproc::IsRunning(child)) << "the batch did not end";
  }

  // "[AmountResult]" as texts in record-number order.
  std::vector<std::string> Results() {
    std::vector<std::string> out;
    auto& st = Db()->Prepare("SELECT * FROM [AmountResult] ORDER BY [RcdNo]");
    while (st.Step()) {
      std::string row;
      for (int i = 0; i < st.ColumnCount(); ++i) row += st.ColumnText(i) + "|";
      out.push_back(row);
    }
    st.Reset();
    return out;
  }
  std::unique_ptr<CTakeoffRun> NewTakeoff() {
    masters = std::make_unique<CTakeoffMasters>();
    LoadTakeoffMasters(masters.get(), fx.ProgramFolder(), fx.ProjectFolder(), {}, dbtest::NoFault());
    InitSearchCondition(&condition);
    store = std::make_unique<CTakeoffDbStore>(fx.ProgramFolder(), fx.ProjectFolder());
    return std::make_unique<CTakeoffRun>(*masters, condition, *store);
  }
  // The girder batch's log texts ("計算終了[n]") in log order.
  std::vector<std::string> BatchLogs() {
    std::vector<std::string> out;
    auto& st = Db()->Prepare("SELECT [Document] FROM [LogData] WHERE [Movement] = ? ORDER BY [LogNo]");
    st.Bind(1, std::int64_t{kLogMoveCalc});
    while (st.Step()) out.push_back(st.ColumnText(0));
    st.Reset();
    return out;
  }

  std::unique_ptr<CTakeoffMasters> masters;
  CSearchCondition condition;
  std::unique_ptr<CTakeoffDbStore> store;
};

TEST_F(SharedProjectTest, ABatchRunningBesideTheTakeoffLosesNothing) {
  constexpr int kRuns = 600;
  WriteRuns(kRuns);
  takeofftest::GenerateBenchLines(fx, 5000, 51);
  // The take-off alone on the 5,000 lines.
  {
    auto alone = NewTakeoff();
    alone->RunToEnd();
    ASSERT_FALSE(alone->Failed()) << alone->ErrorMessage();
  }
  const auto reference = Results();
  ASSERT_GT(reference.size(), 100u);

  // The same take-off read, then the batch starts and writes while the take-off goes on to
  // its end (its write waits for a gap between the batch's groups).
  auto run = NewTakeoff();
  while (!run->IsOver() && run->State() <= CTakeoffRun::kCountLines) run->Step();
  rbproc::ChildHandle batch = StartBatch();
  ASSERT_NE(batch.pid, 0);
  // Let the batch get going before the take-off's last steps.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (BatchLogs().empty() && rbproc::IsRunning(batch) &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const bool batchWasWriting = rbproc::IsRunning(batch);
  run->RunToEnd();
  ASSERT_FALSE(run->Failed()) << run->ErrorMessage();
  ASSERT_NO_FATAL_FAILURE(WaitFor(batch));
  CDbConnection::ReleaseAll();

  EXPECT_EQ(Results(), reference);
  // Every run of the batch was saved with its row.
  const auto logs = BatchLogs();
  ASSERT_EQ(logs.size(), static_cast<size_t>(kRuns));
  for (int n = 1; n <= kRuns; ++n)
    EXPECT_EQ(logs[n - 1], "計算終了[" + std::to_string(n) + "]");
  EXPECT_EQ(Count("SELECT COUNT(DISTINCT [Group]) FROM [ProcData] WHERE [RcdNo] > 5000"), kRuns);
  std::cout << "[ shared project ] batch " << (batchWasWriting ? "still writing" : "done")
            << " when the take-off went on\n";
}

TEST_F(SharedProjectTest, TwoBatchesStartedTogetherRunOneAfterTheOther) {
  constexpr int kRuns = 150;
  WriteRuns(kRuns);
  CDbConnection::ReleaseAll();
  rbproc::ChildHandle first = StartBatch();
  rbproc::ChildHandle second = StartBatch();
  ASSERT_NO_FATAL_FAILURE(WaitFor(first));
  ASSERT_NO_FATAL_FAILURE(WaitFor(second));
  CDbConnection::ReleaseAll();

  // Lines in record-number order: every run's lines together, runs 1..n, those of the second
  // batch, which replaced the first's, numbered after them.
  // Each line as its group and every other column but its number and time stamp.
  std::vector<std::pair<std::string, std::string>> lines;
  {
    std::string cols;
    for (const auto& d : CCtrlDBProcData().Describe())
      if (d.name != "[RcdNo]" && d.name.rfind("[Date", 0) != 0) cols += ", " + d.name;
    auto& st = Db()->Prepare("SELECT [Group]" + cols + " FROM [ProcData] ORDER BY [RcdNo]");
    while (st.Step()) {
      std::string rest;
      for (int i = 1; i < st.ColumnCount(); ++i) rest += st.ColumnText(i) + "|";
      lines.emplace_back(st.ColumnText(0), rest);
    }
    st.Reset();
  }
  ASSERT_FALSE(lines.empty());
  std::vector<std::string> order;
  for (size_t i = 0; i < lines.size(); ++i)
    if (order.empty() || order.back() != lines[i].first) order.push_back(lines[i].first);
  ASSERT_EQ(order.size(), static_cast<size_t>(kRuns)) << "a run's lines are not together";
  for (int n = 1; n <= kRuns; ++n) EXPECT_EQ(order[n - 1], "R" + std::to_string(n));
  EXPECT_EQ(Count("SELECT COUNT(DISTINCT [RcdNo]) FROM [ProcData]"),
            static_cast<std::int64_t>(lines.size()));
  EXPECT_EQ(Count("SELECT MAX([RcdNo]) FROM [ProcData]"),
            static_cast<std::int64_t>(2 * lines.size()));

  // The log shows both batches, one after the other.
  const auto logs = BatchLogs();
  ASSERT_EQ(logs.size(), static_cast<size_t>(2 * kRuns));
  for (int n = 1; n <= 2 * kRuns; ++n)
    EXPECT_EQ(logs[n - 1], "計算終了[" + std::to_string((n - 1) % kRuns + 1) + "]");
}

}  // namespace
