// The slab program as the launcher's calculation run starts it: "DeckLayout.EXE 1" in a program
// folder whose "[WorkFolder]" names the slab fixture project. Its "[ProcData]" rows are compared
// with rows reviewed once by hand (tests/expected/batch_procdata.txt; RB_UPDATE_EXPECTED=1
// rewrites them) and with what the calculation alone gives; every shape is in the program
// folder's catalogue and every total is the sum of its segments; its "[LogData]" rows are the
// rows each registration must leave.
#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <sstream>

#include "common/db/ctrltables.h"
#include "common/db/procdata.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/testing/expectedfile.h"
#include "common/platform/uiservices.h"
#include "members/common/testing/memberprocesstest.h"
#include "members/footing/footingcalc.h"
#include "members/slab/slabcalc.h"
#include "members/slab/tests/slabproject.h"

namespace {
using namespace slabtest;

class DeckLayoutProgramTest : public ::testing::Test {
 protected:
  CProjectFixture fx;

  void Run(const std::vector<std::string>& args) {
    membertest::RunProgram(fx.ProgramFolder(), RB_DECKLAYOUT, "DeckLayout.EXE", args);
  }
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }
  std::set<int> CatalogueCodes() {
    std::set<int> codes;
    auto& st = CDbConnection::Get(fx.ProgramFolder() + "/" + kShapeDbFile)
                   ->Prepare("SELECT [MainCode] FROM [TYPE]");
    while (st.Step()) codes.insert(st.ColumnInt(0));
    st.Reset();
    return codes;
  }
};

TEST_F(DeckLayoutProgramTest, BatchRunAppendsTheLinesAndLogsEveryRegistration) {
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = fx.ProgramFolder();
  ASSERT_TRUE(workFolder.StoreFolder(fx.ProjectFolder()));
  WriteSlabProject(fx.ProjectFolder(), fx.ProgramFolder());
  Db()->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark]) VALUES (40, 'OLD')");
  Run({"1"});

  // "[ProcData]": one row per line after the earlier maximum, every column.
  CProcDataArray saved;
  const std::string rows = membertest::AppendedLinesText(fx.ProjectFolder(), 41, &saved);
  ASSERT_FALSE(saved.empty());
  rbtest::CompareWithExpected("members/slab/tests/expected", "batch_procdata", rows);

  const std::set<int> codes = CatalogueCodes();
  ASSERT_FALSE(codes.empty());
  for (const CProcDataRecord& l : saved) {
    EXPECT_TRUE(codes.count(l.TypeCode)) << l.PartName << " " << l.TypeCode;
    EXPECT_EQ(l.TotalLength, std::accumulate(std::begin(l.PartLength), std::end(l.PartLength), 0))
        << l.PartName << " " << l.TypeCode;
    EXPECT_NE(l.MatrialCode, -1);
    EXPECT_NE(l.SizeCode, -1);
  }

  // The same lines as the calculation gives registration 1 on its own.
  {
    CCurrentDirectory cwd(fx.ProgramFolder());
    rbui::CRecordingUi ui;
    rbui::CScopedUi scoped(ui);
    CSlabApp app;
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
    CSlabCalc calc(app);
    CProcDataArray lines;
    ASSERT_EQ(calc.Calculate(SlabRegistration(1, "S1", 2), nullptr, lines), ESlabCalc::Calculated);
    EXPECT_EQ(DumpFootingLines(saved), DumpFootingLines(lines));
  }

  // "[LogData]": one row per registration, in number order.
  EXPECT_EQ(membertest::LogDataText(Db()),
            "1 2002 3002 1000 2 1009 計算終了[1]\n"
            "2 2002 3002 1002 2 1009 断面登録不良[2]S'9\n"
            "3 2002 3002 1002 2 1009 明細生成不良[3]S0（配筋される鉄筋がありません）\n"
            "4 2002 3002 1002 2 1009 明細生成不良[4]SL（鉄筋を定尺の長さに分割できません）\n");

  // A second run replaces them with the same rows, numbered on.
  Run({"1"});
  EXPECT_EQ(std::get<std::int64_t>(Db()->QueryValue("SELECT COUNT(*) FROM [ProcData] WHERE "
                                                    "[Mark] = 'S1'")),
            std::int64_t(saved.size()));
  EXPECT_EQ(std::get<std::int64_t>(Db()->QueryValue("SELECT MAX([LogNo]) FROM [LogData]")), 8);
}

}  // namespace
