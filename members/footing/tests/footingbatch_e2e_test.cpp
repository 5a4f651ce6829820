// The footing program as the launcher's calculation run starts it: "FootingLayout.EXE 1" in a
// program folder whose "[WorkFolder]" names the footing fixture project. Its "[ProcData]" rows
// are compared with rows reviewed once by hand (tests/expected/batch_procdata.txt;
// RB_UPDATE_EXPECTED=1 rewrites them) and with what the calculation alone gives; its
// "[LogData]" rows with the rows each registration must leave.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "common/db/ctrltables.h"
#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/process.h"
#include "common/platform/testing/expectedfile.h"
#include "common/platform/uiservices.h"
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
    std::filesystem::copy_file(RB_FOOTINGLAYOUT, fx.ProgramFolder() + "/FootingLayout.EXE",
                               std::filesystem::copy_options::overwrite_existing);
    CDbConnection::ReleaseAll();
    int error = 0;
    rbproc::ChildHandle child =
        rbproc::StartProgram(fx.ProgramFolder(), "FootingLayout.EXE", args, &error);
    ASSERT_NE(child.pid, 0) << "start failed, errno " << error;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (rbproc::IsRunning(child) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(rbproc::IsRunning(child)) << "the batch did not end";
  }
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }
};

TEST_F(FootingLayoutProgramTest, BatchRunAppendsTheLinesAndLogsEveryRegistration) {
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = fx.ProgramFolder();
  ASSERT_TRUE(workFolder.StoreFolder(fx.ProjectFolder()));
  WriteFootingProject(fx.ProjectFolder());
  Db()->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark]) VALUES (40, 'OLD')");
  Run({"1"});

  // "[ProcData]": one row per line after the earlier maximum, every column.
  std::ostringstream rows;
  CProcDataArray saved;
  {
    CCtrlDBProcData rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.SetFilter("[Mark] <> ?", {std::string("OLD")});
    rs.m_strSort = "[RcdNo]";
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    for (int expectedNo = 41; !rs.IsEOF(); rs.MoveNext(), ++expectedNo) {
      EXPECT_EQ(rs.m_RcdNo, expectedNo);
      rows << rs.m_RcdNo << ' ' << rs.m_Group << ' ' << rs.m_PartCode << ' ' << rs.m_FloorIndex
           << ' ' << rs.m_Mark << ' ' << rs.m_PartName << ' ' << rs.m_TypeCode << ' '
           << rs.m_MatrialCode << '/' << rs.m_MatrialTypeIndex << ' ' << rs.m_SizeCode << ' '
           << rs.m_TotalLength << " =";
      int last = 0;
      for (int k = 0; k < 20; ++k)
        if (rs.m_PartLength[k] != 0) last = k + 1;
      for (int k = 0; k < last; ++k) rows << ' ' << rs.m_PartLength[k];
      rows << " | " << rs.m_Piece << 'x' << rs.m_Multiple << '/' << rs.m_SubMultiple << '='
           << rs.m_SumPiece << " std " << rs.m_StandardLengthCode << " cut " << rs.m_StandardCut
           << '/' << rs.m_CutCount << " joint " << rs.m_PressJointCount << " weld "
           << rs.m_WeldCount << " any " << rs.m_AnyCode << '\n';
      CProcDataRecord line;
      GetProcDataRow(rs, line);
      saved.push_back(line);
    }
  }
  ASSERT_FALSE(saved.empty());
  rbtest::CompareWithExpected("members/footing/tests/expected", "batch_procdata", rows.str());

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
  std::ostringstream log;
  auto& st = Db()->Prepare(
      "SELECT [LogNo], [Movement], [ObjectIndex], [StatusCode], [Floor], [PartIndex], "
      "[Document] FROM [LogData] ORDER BY [LogNo]");
  while (st.Step()) {
    for (int c = 0; c < 6; ++c) log << st.ColumnInt(c) << ' ';
    log << st.ColumnText(6) << '\n';
  }
  st.Reset();
  EXPECT_EQ(log.str(),
            "1 2002 3002 1000 2 1001 計算終了[1]\n"
            "2 2002 3002 1002 3 1001 断面不良[2]\n"
            "3 2002 3002 1002 4 1001 明細生成不能[3]\n");
}

}  // namespace
