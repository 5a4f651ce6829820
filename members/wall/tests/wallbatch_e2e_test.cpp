// The wall program as the launcher's calculation run starts it: "PanelLayout.EXE 1" in a program
// folder whose "[WorkFolder]" names a project made from the template's settings with a wall
// that has a window and bar sets at both ends, and a wall "W'9" whose mark has no section. Its
// "[ProcData]" rows are compared with rows reviewed once by hand
// (tests/expected/batch_procdata.txt; RB_UPDATE_EXPECTED=1 rewrites them) and with what the
// calculation alone gives; its "[LogData]" rows with the rows each wall must leave. A second run
// replaces them with the same lines, and logs the same rows after the first run's.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "common/db/ctrltables.h"
#include "common/db/procdata.h"
#include "common/db/shapedata.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/filledcolumns.h"
#include "common/platform/testing/expectedfile.h"
#include "common/platform/uiservices.h"
#include "members/common/testing/memberprocesstest.h"
#include "members/wall/tests/wallproject.h"
#include "members/wall/wallapp.h"
#include "members/wall/wallcalc.h"

namespace {
using namespace walltest;

class PanelLayoutProgramTest : public ::testing::Test {
 protected:
  CProjectFixture fx;

  void Run(const std::vector<std::string>& args) {
    membertest::RunProgram(fx.ProgramFolder(), RB_PANELLAYOUT, "PanelLayout.EXE", args);
  }
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }

  // The lines with numbers from `from` on, a line each, and the records.
  std::string Rows(std::int32_t from, CProcDataArray* saved) {
    std::ostringstream rows;
    CCtrlDBProcData rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.SetFilter("[RcdNo] >= ?", {std::int64_t{from}});
    rs.m_strSort = "[RcdNo]";
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    for (int expectedNo = from; !rs.IsEOF(); rs.MoveNext(), ++expectedNo) {
      EXPECT_EQ(rs.m_RcdNo, expectedNo);
      rows << membertest::ProcDataRowText(rs).substr(std::to_string(rs.m_RcdNo).size()) << '\n';
      CProcDataRecord line;
      GetProcDataRow(rs, line);
      saved->push_back(line);
    }
    return rows.str();
  }
};

TEST_F(PanelLayoutProgramTest, BatchRunAppendsTheLinesAndLogsEveryWall) {
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = fx.ProgramFolder();
  ASSERT_TRUE(workFolder.StoreFolder(fx.ProjectFolder()));
  WriteWallProject(fx.ProjectFolder(), fx.ControlDb());
  Db()->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark]) VALUES (40, 'OLD')");
  dbtest::FillAsWritten<CCtrlDBProcData>(*Db());
  Run({"1"});

  // "[ProcData]": one row per line after the earlier maximum, every column but the number.
  CProcDataArray saved;
  const std::string first = Rows(41, &saved);
  ASSERT_FALSE(saved.empty());
  rbtest::CompareWithExpected("members/wall/tests/expected", "batch_procdata", first);

  // Every shape is in the catalogue; every total is the sum of its segments.
  std::set<std::int32_t> codes;
  for (const CShapeRecord& s : BuiltInShapes(EShapeDataSet::kBarShapes))
    codes.insert(s.CustomCode);
  for (const CProcDataRecord& line : saved) {
    EXPECT_TRUE(codes.count(line.TypeCode)) << line.TypeCode << " " << line.PartName;
    std::int64_t sum = 0;
    for (std::int32_t segment : line.PartLength) sum += segment;
    EXPECT_EQ(line.TotalLength, sum) << line.PartName;
  }

  // The same lines as the calculation gives wall 1 on its own.
  {
    CCurrentDirectory cwd(fx.ProgramFolder());
    rbui::CRecordingUi ui;
    rbui::CScopedUi scoped(ui);
    CWallApp app;
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
    CWallCalc calc(app);
    CProcDataArray lines;
    ASSERT_EQ(calc.CalculateWall(WindowWall(), nullptr, lines), EWallCalc::Calculated);
    ASSERT_EQ(lines.size(), saved.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      lines[i].RcdNo = saved[i].RcdNo;
      EXPECT_TRUE(lines[i] == saved[i]) << i << " " << lines[i].PartName;
    }
  }

  const std::string firstLog =
      "1 2002 3002 1000 2 1011 計算終了[1]\n"
      "2 2002 3002 1002 3 1011 断面登録不良[2]W'9\n";
  EXPECT_EQ(membertest::LogDataText(Db()), firstLog);

  // A second run replaces them with the same lines, numbered after every number given: the
  // first run's numbers are not given again.
  Run({"1"});
  CProcDataArray again;
  EXPECT_EQ(Rows(41 + static_cast<std::int32_t>(saved.size()), &again), first);
  EXPECT_EQ(again.size(), saved.size());
  EXPECT_EQ(membertest::LogDataText(Db()),
            firstLog +
                "3 2002 3002 1000 2 1011 計算終了[1]\n"
                "4 2002 3002 1002 3 1011 断面登録不良[2]W'9\n");
}

// A project without the wall settings rows: the batch names both tables in one log row, and no
// wall is calculated from zero settings.
TEST_F(PanelLayoutProgramTest, WithoutTheWallSettingsNothingIsCalculated) {
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = fx.ProgramFolder();
  ASSERT_TRUE(workFolder.StoreFolder(fx.ProjectFolder()));
  WriteWallProject(fx.ProjectFolder(), fx.ControlDb());
  Db()->Exec("DELETE FROM [MethodWall]");
  Db()->Exec("DELETE FROM [CalcMethodWall]");
  Run({"1"});
  EXPECT_EQ(std::get<std::int64_t>(Db()->QueryValue("SELECT COUNT(*) FROM [ProcData]")), 0);
  // The tables once, with the programs that write them; then each wall as not calculated.
  EXPECT_EQ(membertest::LogDataText(Db()),
            "1 2002 3002 1002 0 0 設定未登録: [MethodWall]（PanelSpecs（壁一般））、"
            "[CalcMethodWall]（ComputeRules（壁計算設定））\n"
            "2 2002 3002 1002 2 1011 計算失敗[1] 設定未登録\n"
            "3 2002 3002 1002 2 1011 明細生成不良[1]W18（計算失敗のため）\n"
            "4 2002 3002 1002 3 1011 計算失敗[2] 設定未登録\n"
            "5 2002 3002 1002 3 1011 明細生成不良[2]W'9（計算失敗のため）\n");
}

}  // namespace
