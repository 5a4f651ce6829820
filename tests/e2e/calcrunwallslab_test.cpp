// The launcher's calculation run with the real slab and wall programs: the run clears
// "[ProcData]" and "[LogData]", then starts "DeckLayout.EXE 1" and "PanelLayout.EXE 1" on a
// project with the default settings of a new project, a few slabs (one with its section, one
// whose mark has none, one without a line, one whose bars cannot be split) and two walls (one
// with its section, one whose mark has none). The rows are those each batch writes on its own,
// slabs first as the run starts them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/database.h"
#include "common/db/walltables.h"
#include "launcher/calcrun.h"
#include "launcher/tests/launcherfixture.h"
#include "members/slab/tests/slabproject.h"

namespace {

using rblaunch::CCalcRun;

class CalcRunWallSlabTest : public rblaunchtest::CLauncherFixture {
 protected:
  CalcRunWallSlabTest() {
    CCtrlDBWorkFolder workFolder;
    workFolder.m_strFolder = project.ProgramFolder();
    workFolder.StoreFolder(project.ProjectFolder());
    const std::string& folder = project.ProjectFolder();
    slabtest::WriteSlabProject(folder, project.ProgramFolder());
    auto db = CDbConnection::Get(project.ProjectDb());
    db->Exec("INSERT INTO [PartWall] ([RcdNo], [Mark], [FloorIndex], [Thickness], "
             "[VerHorType00Size0], [VerHorType00Pitch]) VALUES (1, 'W18', -1, 180, 13, 200)");
    for (int n = 1; n <= 2; ++n) {
      CSingleWallRecord w;
      w.RcdNo = n;
      w.Floor = n + 1;
      w.Mark = n == 1 ? "W18" : "W'9";
      w.Multiple = 1;
      w.Height = 3000;
      w.SpanLength = 1000;
      w.UpperThickness = 200;
      w.UpperEstTypeIndex = 2;
      w.LowerEstTypeIndex = 2;
      SaveSingleWall(folder, n, &w);
    }
    for (const char* exe : {RB_DECKLAYOUT, RB_PANELLAYOUT})
      std::filesystem::copy_file(exe, Program(std::filesystem::path(exe).filename().string()),
                                 std::filesystem::copy_options::overwrite_existing);
  }
};

TEST_F(CalcRunWallSlabTest, SlabAndWallStepsWriteTheBatchRows) {
  CCalcRun run(project.ProgramFolder());
  rblaunch::CCalcRunOptions options;
  options.m_bTakeOff = options.m_bFooting = options.m_bColumn = options.m_bGirder = false;
  options.m_bMulti = options.m_bPier = false;
  run.m_options = options;  // the slab and wall steps and both clearings
  ASSERT_TRUE(rblaunch::ClearCalcResults(project.ProjectFolder(), true, true));
  run.Start();
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (run.OnTick() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(run.IsRunning()) << "the run did not end";
  EXPECT_FALSE(run.Child().IsBusy()) << "a member program still runs";

  // The slab's lines first, then the wall's, numbered on from 1 without a gap.
  auto db = CDbConnection::Get(project.ProjectDb());
  std::vector<std::string> marks;
  int expectedNo = 1;
  auto& procData = db->Prepare("SELECT [RcdNo], [PartCode], [Mark] FROM [ProcData] ORDER BY [RcdNo]");
  while (procData.Step()) {
    EXPECT_EQ(procData.ColumnInt(0), expectedNo++);
    const std::string row = std::to_string(procData.ColumnInt(1)) + " " + procData.ColumnText(2);
    if (marks.empty() || marks.back() != row) marks.push_back(row);
  }
  procData.Reset();
  EXPECT_EQ(marks, (std::vector<std::string>{"1009 S1", "1011 W18"}));

  std::vector<std::string> logs;
  auto& st = db->Prepare(
      "SELECT [Movement], [ObjectIndex], [StatusCode], [Floor], [PartIndex], [Document] "
      "FROM [LogData] ORDER BY [LogNo]");
  while (st.Step()) {
    std::string row;
    for (int col = 0; col < 5; ++col) row += std::to_string(st.ColumnInt(col)) + ' ';
    logs.push_back(row + st.ColumnText(5));
  }
  st.Reset();
  EXPECT_EQ(logs, (std::vector<std::string>{
                      "2002 3002 1000 2 1009 計算終了[1]",
                      "2002 3002 1002 2 1009 断面登録不良[2]S'9",
                      "2002 3002 1002 2 1009 明細生成不良[3]S0（配筋される鉄筋がありません）",
                      "2002 3002 1002 2 1009 明細生成不良[4]SL（鉄筋を定尺の長さに分割できません）",
                      "2002 3002 1000 2 1011 計算終了[1]",
                      "2002 3002 1002 3 1011 断面登録不良[2]W'9",
                  }));
}

}  // namespace
