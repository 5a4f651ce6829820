// The launcher's calculation run with the real slab and wall programs: the run clears
// "[ProcData]" and "[LogData]", then starts "DeckLayout.EXE 1" and "PanelLayout.EXE 1" on a
// project with the default settings of a new project, a few slabs (one with its section, one
// whose mark has none, one without a line, one whose bars cannot be split) and two walls (one
// with its section, one whose mark has none). The rows are those each batch writes on its own,
// slabs first as the run starts them. With "計算結果" ticked and only the walls chosen, the run
// empties and recalculates the wall lines alone: the slab lines and a hand-entered line of
// another kind stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/database.h"
#include "common/db/memberkinds.h"
#include "common/db/walltables.h"
#include "launcher/calcrun.h"
#include "launcher/tests/launcherfixture.h"
#include "members/slab/tests/slabproject.h"
#include "common/db/testing/filledcolumns.h"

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
    dbtest::FillEveryTableAsWritten(*db);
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

  // Runs the steps of `options` after the clearing the dialog makes of them.
  void RunSteps(const rblaunch::CCalcRunOptions& options) {
    ASSERT_TRUE(rblaunch::ClearCalcResults(project.ProjectFolder(),
                                           rblaunch::ClearingOf(options, false)));
    CCalcRun run(project.ProgramFolder());
    run.m_options = options;
    run.Start();
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (run.OnTick() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(run.IsRunning()) << "the run did not end";
    ASSERT_FALSE(run.Child().IsBusy()) << "a member program still runs";
  }

  // "[ProcData]" in row order, each line as "number kind mark name length pieces".
  std::vector<std::string> Lines() {
    auto db = CDbConnection::Get(project.ProjectDb());
    std::vector<std::string> lines;
    auto& st = db->Prepare(
        "SELECT [RcdNo], [PartCode], [Mark], [PartName], [TotalLength], [SumPiece] "
        "FROM [ProcData] ORDER BY rowid");
    while (st.Step()) {
      lines.push_back(std::to_string(st.ColumnInt(0)) + " " + std::to_string(st.ColumnInt(1)) +
                      " " + st.ColumnText(2) + " " + st.ColumnText(3) + " " +
                      std::to_string(st.ColumnInt(4)) + " " + std::to_string(st.ColumnInt(5)));
    }
    st.Reset();
    return lines;
  }
};

// Whether the line's kind is one `program` books its lines under.
bool LineOfProgram(const std::string& line, EMemberProgram program) {
  const std::int32_t kind = std::stoi(line.substr(line.find(' ') + 1));
  const auto& kinds = ProgramLineKinds(program);
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

TEST_F(CalcRunWallSlabTest, ResultsTickedWithOnlyTheWallsKeepTheOtherKindsLines) {
  rblaunch::CCalcRunOptions both;
  both.m_bTakeOff = both.m_bFooting = both.m_bColumn = both.m_bGirder = false;
  both.m_bMulti = both.m_bPier = false;
  RunSteps(both);
  const std::vector<std::string> first = Lines();
  std::vector<std::string> slabLines, wallLines;
  for (const std::string& line : first) {
    if (LineOfProgram(line, EMemberProgram::Slab))
      slabLines.push_back(line);
    else if (LineOfProgram(line, EMemberProgram::Wall))
      wallLines.push_back(line.substr(line.find(' ') + 1));  // renumbered by the second run
    else
      ADD_FAILURE() << "a line of neither program's kinds: " << line;
  }
  ASSERT_FALSE(slabLines.empty());
  ASSERT_FALSE(wallLines.empty());

  // Hand-entered lines: one of 雑 (1013), one of the wall kind.
  auto db = CDbConnection::Get(project.ProjectDb());
  db->Exec("INSERT INTO [ProcData] ([RcdNo], [PartCode], [Mark], [PartName], [TotalLength], "
           "[SumPiece]) VALUES (900, 1013, 'X1', '手入力', 1500, 4), "
           "(901, 1011, 'W18', '手入力', 2500, 6)");
  dbtest::FillEveryTableAsWritten(*db);

  rblaunch::CCalcRunOptions walls = both;
  walls.m_bSlab = false;
  walls.m_bClearLog = false;
  RunSteps(walls);
  std::vector<std::string> slabAfter, wallAfter, others;
  for (const std::string& line : Lines()) {
    if (LineOfProgram(line, EMemberProgram::Slab))
      slabAfter.push_back(line);
    else if (LineOfProgram(line, EMemberProgram::Wall))
      wallAfter.push_back(line.substr(line.find(' ') + 1));
    else
      others.push_back(line);
  }
  EXPECT_EQ(slabAfter, slabLines) << "the slab lines stay as they were, numbers and all";
  EXPECT_EQ(wallAfter, wallLines) << "the wall lines of one run; the hand-entered one of the "
                                     "wall kind is emptied with them";
  EXPECT_EQ(others, std::vector<std::string>{"900 1013 X1 手入力 1500 4"});
}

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
