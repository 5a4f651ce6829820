// The launcher's calculation run with the real footing-column program: the run clears
// "[ProcData]" and "[LogData]", then starts "PierLayout.EXE 1" on a small footing-column project
// (one registration with its section, one whose mark has none, one without any line). The rows
// are those the batch writes when started on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/db/batchreport.h"
#include "common/db/ctrltables.h"
#include "common/db/database.h"
#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "common/db/testing/filledcolumns.h"
#include "launcher/calcrun.h"
#include "launcher/tests/launcherfixture.h"
#include "members/pier/tests/pedestalproject.h"

namespace {

using namespace piertest;
using rblaunch::CCalcRun;

// Fixture project where each registration ends differently: number 1 (P1, floor 2) calculates and
// gives lines, number 2 (P9, floor 3) fails because no section was written for P9, and number 3
// (P1, floor 4) has its section but no bars to place. The expected lines, log rows and failed
// members below all follow from these three, so changing one means changing them together.
class CalcRunPierTest : public rblaunchtest::CLauncherFixture {
 protected:
  CalcRunPierTest() {
    // The project folder is stored under the program folder, where the programs look up which
    // project is current.
    CCtrlDBWorkFolder workFolder;
    workFolder.m_strFolder = project.ProgramFolder();
    workFolder.StoreFolder(project.ProjectFolder());
    const std::string& folder = project.ProjectFolder();
    WriteChainMethod(folder);
    WriteSection(folder, 1, ColumnSection("P1", -1, 0, 22));
    WriteRegistration(folder, Registration(1, "P1", 2));
    WriteRegistration(folder, Registration(2, "P9", 3));
    CSingleBaseChainRecord flat = Registration(3, "P1", 4);
    flat.Height = 160;  // net height 0
    flat.TopPiece = 0;
    WriteRegistration(folder, flat);
    std::filesystem::copy_file(RB_PIERLAYOUT, Program("PierLayout.EXE"),
                               std::filesystem::copy_options::overwrite_existing);
  }
};

TEST_F(CalcRunPierTest, PierStepWritesTheBatchRows) {
  CCalcRun run(project.ProgramFolder(), project.ProjectFolder());
  rblaunch::CCalcRunOptions options;
  // Options start ticked, so a step is chosen by unticking the others; what stays true here is
  // m_bPier, m_bClearResults and m_bClearLog.
  options.m_bTakeOff = options.m_bFooting = options.m_bColumn = options.m_bGirder = false;
  options.m_bMulti = options.m_bSlab = options.m_bWall = false;
  run.m_options = options;  // the footing-column step and both clearings
  // Starting the run does not empty the tables by itself, so the clearing comes first; the line
  // numbers expected below start from 1 because of it.
  ASSERT_TRUE(rblaunch::ClearCalcResults(project.ProjectFolder(), true, true));
  run.Start();
  // The deadline keeps a hung program from blocking the test: the loop then ends with the run
  // still going, and the assertion after it reports that.
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (run.OnTick() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(run.IsRunning()) << "the run did not end";
  EXPECT_FALSE(run.Child().IsBusy()) << "the footing-column program still runs";

  auto db = CDbConnection::Get(project.ProjectDb());
  std::vector<std::string> lines;
  auto& procData = db->Prepare("SELECT [RcdNo], [PartCode], [Mark] FROM [ProcData] ORDER BY [RcdNo]");
  while (procData.Step())
    lines.push_back(std::to_string(procData.ColumnInt(0)) + " " +
                    std::to_string(procData.ColumnInt(1)) + " " + procData.ColumnText(2));
  procData.Reset();
  // All five lines come from registration 1. Registrations 2 and 3 add none, though number 3 also
  // has the mark P1.
  EXPECT_EQ(lines, (std::vector<std::string>{"1 1003 P1", "2 1003 P1", "3 1003 P1", "4 1003 P1",
                                             "5 1003 P1"}));

  std::vector<std::string> logs;
  auto& st = db->Prepare(
      "SELECT [Movement], [ObjectIndex], [StatusCode], [Floor], [PartIndex], [Document] "
      "FROM [LogData] ORDER BY [LogNo]");
  while (st.Step()) {
    std::string row;
    // Five numbers, each followed by a space, then the text: 2002, 3002, 1000, 2, 1003 and 計算終了[1]
    // give the first expected row.
    for (int col = 0; col < 5; ++col) row += std::to_string(st.ColumnInt(col)) + ' ';
    logs.push_back(row + st.ColumnText(5));
  }
  st.Reset();
  // The floor's name is read from the project, with its number as the fallback when the stored
  // name is missing, empty or not text.
  auto floorName = [&](int floor) {
    const CDbValue v = db->QueryValue("SELECT [FloorName] FROM [FloorInfo] WHERE [Index] = ?",
                                      {CDbValue{std::int64_t{floor}}});
    const std::string name = std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "";
    return name.empty() ? std::to_string(floor) : name;
  };
  // Number 2 logs two rows, the failed calculation and then the details it could not make, while
  // number 3 logs only the latter.
  EXPECT_EQ(logs, (std::vector<std::string>{
                      "2002 3002 1000 2 1003 計算終了[1]",
                      "2002 3002 1002 3 1003 計算失敗[2] 柱断面が登録されていません！ 符号: P9  階: " +
                          floorName(3) + "  No.2",
                      "2002 3002 1002 3 1003 明細生成不能[2]（計算失敗のため）",
                      "2002 3002 1002 4 1003 明細生成不能[3]（配筋される鉄筋がありません）"}));

  // A run with members that failed names each once at its end, by kind, floor, mark and
  // number, with the way to the log.
  EXPECT_EQ(run.FailedMembers(),
            (std::vector<std::string>{"基礎柱 " + floorName(3) + " P9（番号 000002 X1-Y1）",
                                      "基礎柱 " + floorName(4) + " P1（番号 000003 X1-Y1）"}));
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, BatchEndMessage(run.FailedMembers()));
}

// With "計算結果" unticked (a user keeps hand-entered lines that way) two runs give one run's
// lines and keep the hand-entered line.
TEST_F(CalcRunPierTest, TwoRunsWithoutEmptyingTheResultsGiveOneRunsLines) {
  CDbConnection::Get(project.ProjectDb())
      ->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark], [TotalLength]) VALUES (1, 'OLD', 1234)");
  // The insert sets only three columns. A line whose [PartCode] is NULL stops the batch, and here
  // the line is still stored when the batch starts, so its other columns are filled first; its
  // kind then reads 0.
  dbtest::FillAsWritten<CCtrlDBProcData>(*CDbConnection::Get(project.ProjectDb()));
  auto lines = [&] {
    std::vector<std::string> rows;
    // [RcdNo] is left out and the rows are sorted by every selected column, so lines saved again
    // under other numbers or in another order still compare equal.
    auto& st = CDbConnection::Get(project.ProjectDb())
                   ->Prepare("SELECT [PartCode], [Mark], [PartName], [TotalLength], [SumPiece] "
                             "FROM [ProcData] ORDER BY 1, 2, 3, 4, 5");
    while (st.Step())
      rows.push_back(std::to_string(st.ColumnInt(0)) + " " + st.ColumnText(1) + " " +
                     st.ColumnText(2) + " " + std::to_string(st.ColumnInt(3)) + " x" +
                     std::to_string(st.ColumnInt(4)));
    st.Reset();
    return rows;
  };
  std::vector<std::vector<std::string>> runs;
  for (int k = 0; k < 2; ++k) {
    CCalcRun run(project.ProgramFolder(), project.ProjectFolder());
    rblaunch::CCalcRunOptions options;
    options.m_bTakeOff = options.m_bFooting = options.m_bColumn = options.m_bGirder = false;
    options.m_bMulti = options.m_bSlab = options.m_bWall = false;
    // Unlike the test above, the stored lines stay, so the second run meets the five lines of the
    // first.
    options.m_bClearResults = false;
    run.m_options = options;
    ASSERT_TRUE(rblaunch::ClearCalcResults(project.ProjectFolder(), false, true));
    run.Start();
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (run.OnTick() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(run.IsRunning()) << "the run did not end";
    runs.push_back(lines());
  }
  EXPECT_EQ(runs[1], runs[0]);
  // Equal runs alone would not show a hand-entered line lost in the first run, so it is counted
  // here. Its empty part name leaves the two spaces before 1234.
  EXPECT_EQ(std::count(runs[1].begin(), runs[1].end(), "0 OLD  1234 x0"), 1);
  // Lines added instead of replaced would make 11 after the second run.
  EXPECT_EQ(runs[1].size(), 6u);  // five of P1 and the hand-entered one
}

}  // namespace
