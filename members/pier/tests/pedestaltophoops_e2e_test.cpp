// "PierLayout.EXE 1" on pedestals whose top hoops sit under hoop blocks of series D, U and S:
// every line is stored with a material and a size code the take-off can weigh, so top hoops of a
// series-U block are never stored with size code -1 and left out of the weight tables.
#include <gtest/gtest.h>

#include <set>
#include <variant>

#include "common/db/ctrltables.h"
#include "common/db/database.h"
#include "common/db/testing/dbfixture.h"
#include "members/common/testing/memberprocesstest.h"
#include "members/pier/tests/pedestalproject.h"
#include "common/db/testing/filledcolumns.h"

namespace {

TEST(PedestalTopHoopsProgramTest, EveryLineIsStoredWithASizeTheTakeOffWeighs) {
  CProjectFixture fx;
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = fx.ProgramFolder();
  ASSERT_TRUE(workFolder.StoreFolder(fx.ProjectFolder()));
  piertest::WriteChainMethod(fx.ProjectFolder());
  auto project = CDbConnection::Get(fx.ProjectDb());
  project->Exec("INSERT INTO [MethodGeneral] ([m_Siz00], [m_MatrialIndex00]) VALUES (0, 1)");
  dbtest::FillEveryTableAsWritten(*project);
  const char* marks[3] = {"PD", "PU", "PS"};
  int number = 1;
  for (int series = 0; series < 3; ++series) {
    piertest::WriteSection(fx.ProjectFolder(), series + 1,
                           piertest::ColumnSection(marks[series], -1, 0, 22, 0, series));
    for (int top : {10, 13, 16}) {
      CSingleBaseChainRecord row = piertest::Registration(number++, marks[series], 2);
      row.TopSize = top;
      piertest::WriteRegistration(fx.ProjectFolder(), row);
    }
  }
  membertest::RunProgram(fx.ProgramFolder(), RB_PIERLAYOUT, "PierLayout.EXE", {"1"});

  project = CDbConnection::Get(fx.ProjectDb());
  EXPECT_EQ(std::get<std::int64_t>(project->QueryValue(
                "SELECT COUNT(*) FROM [ProcData] WHERE [PartName] = '帯筋(ﾄｯﾌﾟ)'")),
            9);
  std::set<std::int64_t> sizes;
  CStatement& st = project->Prepare("SELECT [SizeCode], [MatrialCode] FROM [ProcData]");
  while (st.Step()) {
    sizes.insert(st.ColumnInt(0));
    EXPECT_NE(st.ColumnInt(1), -1);
  }
  st.Reset();
  ASSERT_FALSE(sizes.empty());
  auto control = CDbConnection::Get(fx.ControlDb());
  for (std::int64_t size : sizes) {
    const CDbValue weight = control->QueryValue(
        "SELECT [WeightPerMeter] FROM [SizeInfo] WHERE [Code] = ?", {size});
    const auto* kg = std::get_if<double>(&weight);
    EXPECT_TRUE(kg != nullptr && *kg > 0) << "size code " << size << " weighs nothing";
  }
}

}  // namespace
