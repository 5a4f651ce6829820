// The footing program as the launcher's calculation run starts it: "FootingLayout.EXE 1" in a
// program folder whose "[WorkFolder]" names the footing fixture project. Its "[ProcData]" rows
// are compared with rows reviewed once by hand (tests/expected/batch_procdata.txt;
// RB_UPDATE_EXPECTED=1 rewrites them) and with what the calculation alone gives; its
// "[LogData]" rows with the rows each registration must leave.
#include <gtest/gtest.h>

#include <sstream>

#include "common/db/ctrltables.h"
#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/filledcolumns.h"
#include "common/platform/testing/expectedfile.h"
#include "common/platform/uiservices.h"
#include "members/common/testing/memberprocesstest.h"
#include "members/footing/footingapp.h"
#include "members/footing/footingcalc.h"
#include "members/footing/tests/footingproject.h"

namespace {
using namespace footingtest;

class FootingLayoutProgramTest : public ::testing::Test {
 protected:
  CProjectFixture fx;

  // Starts the program with the arguments and waits for it to end (at most a minute).
  void Run(const std::vector<std::string>& args) {
    membertest::RunProgram(fx.ProgramFolder(), RB_FOOTINGLAYOUT, "FootingLayout.EXE", args);
  }
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }
};

TEST_F(FootingLayoutProgramTest, BatchRunAppendsTheLinesAndLogsEveryRegistration) {
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = fx.ProgramFolder();
  ASSERT_TRUE(workFolder.StoreFolder(fx.ProjectFolder()));
  WriteFootingProject(fx.ProjectFolder());
  Db()->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark]) VALUES (40, 'OLD')");
  dbtest::FillAsWritten<CCtrlDBProcData>(*Db());
  Run({"1"});

  // "[ProcData]": one row per line after the earlier maximum, every column.
  CProcDataArray saved;
  const std::string rows = membertest::AppendedLinesText(fx.ProjectFolder(), 41, &saved);
  ASSERT_FALSE(saved.empty());
  rbtest::CompareWithExpected("members/footing/tests/expected", "batch_procdata", rows);

  // The same lines as the calculation gives registration 1 on its own.
  {
    CCurrentDirectory cwd(fx.ProgramFolder());
    rbui::CRecordingUi ui;
    rbui::CScopedUi scoped(ui);
    CFootingApp app;
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
    CFootingCalc calc(app, app.m_BaseMethod, app.m_CalcTarget, fx.ProjectFolder());
    CProcDataArray lines;
    ASSERT_EQ(calc.CalculateFooting(Registration(1, "F1", 2), lines), EFootingCalc::Calculated);
    EXPECT_EQ(DumpFootingLines(saved), DumpFootingLines(lines));
  }

  // "[LogData]": one row per registration, in number order.
  EXPECT_EQ(membertest::LogDataText(Db()),
            "1 2002 3002 1000 2 1001 計算終了[1]\n"
            "2 2002 3002 1002 3 1001 断面不良[2]\n"
            "3 2002 3002 1002 4 1001 明細生成不能[3]（配筋される鉄筋がありません）\n");
}

}  // namespace
