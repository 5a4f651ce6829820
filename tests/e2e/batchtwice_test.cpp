// Every member program's batch form ("X.EXE 1", as the launcher's 計算実行 starts it without
// emptying "計算結果") replaces its earlier lines, so a project calculated twice does not weigh
// double. Each program runs twice as a process on a small
// project of its kind beside a hand-entered line: the second run leaves the lines of the first,
// and the hand-entered line stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/database.h"
#include "common/db/procdata.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "members/column/tests/columnproject.h"
#include "members/common/testing/memberprocesstest.h"
#include "members/footing/tests/footingproject.h"
#include "members/pier/tests/pedestalproject.h"
#include "members/slab/tests/slabproject.h"
#include "members/wall/tests/wallproject.h"

namespace {

// Every "[ProcData]" row but its number, sorted: the lines whatever order they were saved in.
std::vector<std::string> StoredLines(const std::string& projectFolder) {
  std::vector<std::string> rows;
  CCtrlDBProcData rs;
  rs.m_strFolder = projectFolder;
  rs.ScanRows([&] {
    const std::string row = membertest::ProcDataRowText(rs);
    rows.push_back(row.substr(row.find(' ') + 1));
  });
  std::sort(rows.begin(), rows.end());
  return rows;
}

TEST(BatchFormTwice, GivesTheLinesOfOneRunAndKeepsAHandEnteredLine) {
  const struct {
    const char* exe;
    const char* built;
    std::function<void(CProjectFixture&)> write;
  } programs[] = {
      {"FootingLayout.EXE", RB_FOOTINGLAYOUT,
       [](CProjectFixture& fx) { footingtest::WriteFootingProject(fx.ProjectFolder()); }},
      {"PierLayout.EXE", RB_PIERLAYOUT,
       [](CProjectFixture& fx) {
         using namespace piertest;
         WriteChainMethod(fx.ProjectFolder());
         WriteSection(fx.ProjectFolder(), 1, ColumnSection("P1", -1, 0, 22));
         WriteRegistration(fx.ProjectFolder(), Registration(1, "P1", 2));
         WriteRegistration(fx.ProjectFolder(), Registration(2, "P1", 3));
         WriteRegistration(fx.ProjectFolder(), Registration(3, "P9", 3));
       }},
      {"ColumnLayout.EXE", RB_COLUMNLAYOUT,
       [](CProjectFixture& fx) { coltest::WriteThreeFloorProject(fx.ProjectFolder(), 1, 1); }},
      {"BeamLayout.EXE", RB_BEAMLAYOUT,
       [](CProjectFixture& fx) { girdertest::WriteGirderProject(fx.ProjectFolder()); }},
      {"DeckLayout.EXE", RB_DECKLAYOUT,
       [](CProjectFixture& fx) {
         slabtest::WriteSlabProject(fx.ProjectFolder(), fx.ProgramFolder());
       }},
      {"PanelLayout.EXE", RB_PANELLAYOUT,
       [](CProjectFixture& fx) { walltest::WriteWallProject(fx.ProjectFolder(), fx.ControlDb()); }},
  };
  const std::string hand = "0  0 0 OLD";
  for (const auto& p : programs) {
    SCOPED_TRACE(p.exe);
    CProjectFixture fx;
    CCtrlDBWorkFolder workFolder;
    workFolder.m_strFolder = fx.ProgramFolder();
    ASSERT_TRUE(workFolder.StoreFolder(fx.ProjectFolder()));
    p.write(fx);
    CDbConnection::Get(fx.ProjectDb())
        ->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark], [TotalLength]) VALUES (7, 'OLD', 1234)");

    ASSERT_NO_FATAL_FAILURE(membertest::RunProgram(fx.ProgramFolder(), p.built,
                                                   std::string(p.exe), {"1"}));
    const std::vector<std::string> once = StoredLines(fx.ProjectFolder());
    ASSERT_NO_FATAL_FAILURE(membertest::RunProgram(fx.ProgramFolder(), p.built,
                                                   std::string(p.exe), {"1"}));
    const std::vector<std::string> twice = StoredLines(fx.ProjectFolder());
    EXPECT_GT(once.size(), 1u) << "the project gives no line";
    EXPECT_EQ(twice, once);
    EXPECT_EQ(std::count_if(twice.begin(), twice.end(),
                            [](const std::string& row) { return row.find(" OLD ") != std::string::npos; }),
              1);
    CDbConnection::ReleaseAll();
  }
}

}  // namespace
