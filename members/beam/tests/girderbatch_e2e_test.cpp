// The girder program as the launcher's calculation run starts it: "BeamLayout.EXE 1" in a
// program folder whose "[WorkFolder]" names a prepared project. Its "[ProcData]" and "[LogData]"
// rows are compared with rows reviewed once by hand (tests/expected/batch_*.txt;
// RB_UPDATE_EXPECTED=1 rewrites them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/db/procdata.h"
#include "common/db/shapecatalog.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/testing/expectedfile.h"
#include "common/db/testing/girderproject.h"
#include "members/beam/tests/girdertestdata.h"
#include "members/common/testing/memberprocesstest.h"

namespace {
using namespace girdertest;

class BeamLayoutProgramTest : public ::testing::Test {
 protected:
  CProjectFixture fx;

  // Starts the program with the arguments and waits for it to end (at most a minute).
  void Run(const std::vector<std::string>& args) {
    membertest::RunProgram(fx.ProgramFolder(), RB_BEAMLAYOUT, "BeamLayout.EXE", args);
  }
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }
};

// A project folder of 200 bytes (an ordinary deep Linux path) is stored and the batch runs in it.
TEST_F(BeamLayoutProgramTest, BatchRunsInAProjectFolderOf200Bytes) {
  std::string folder = fx.ProgramFolder() + "/Data/";
  folder += std::string(200 - folder.size(), 'd');
  ASSERT_EQ(folder.size(), 200u);
  std::filesystem::create_directories(folder);
  EnsureProjectDatabase(folder + "/" + kProjectDbFile);
  ASSERT_TRUE(InFolder<CCtrlDBWorkFolder>(fx.ProgramFolder()).StoreFolder(folder));
  WriteGirderProject(folder);
  Run({"1"});
  auto db = CDbConnection::Get(folder + "/" + kProjectDbFile);
  EXPECT_GT(std::get<std::int64_t>(db->QueryValue("SELECT COUNT(*) FROM [ProcData]")), 0);
  EXPECT_GT(std::get<std::int64_t>(db->QueryValue("SELECT COUNT(*) FROM [LogData]")), 0);
}

TEST_F(BeamLayoutProgramTest, BatchRunAppendsTheLinesAndLogsEveryRun) {
  InFolder<CCtrlDBWorkFolder>(fx.ProgramFolder()).StoreFolder(fx.ProjectFolder());
  WriteGirderProject(fx.ProjectFolder());
  Run({"1"});

  // "[ProcData]": one row per line, every column.
  std::ostringstream rows;
  std::vector<std::int32_t> types;
  {
    CCtrlDBProcData rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.m_strSort = "[RcdNo]";
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    for (int expectedNo = 1; !rs.IsEOF(); rs.MoveNext(), ++expectedNo) {
      EXPECT_EQ(rs.m_RcdNo, expectedNo);
      int sum = 0;
      for (int k = 0; k < 20; ++k) sum += rs.m_PartLength[k];
      rows << membertest::ProcDataRowText(rs) << " date " << rs.m_DateYY << rs.m_DateMM
           << rs.m_DateDD << rs.m_DateHH << rs.m_AnyCode << '\n';
      // The total is the sum of the segments for every shape but the hoop over the clear span.
      if (rs.m_TypeCode != 9971) {
        EXPECT_EQ(rs.m_TotalLength, sum) << rs.m_RcdNo;
      }
      EXPECT_GT(rs.m_SumPiece, 0) << rs.m_RcdNo;
      types.push_back(rs.m_TypeCode);
    }
  }
  ASSERT_FALSE(types.empty());
  CompareWithExpected("batch_procdata", rows.str());

  // Every shape code is one of the catalogue's.
  {
    CCurrentDirectory cwd(fx.ProgramFolder());
    CShapeCatalogue catalogue;
    ASSERT_TRUE(catalogue.LoadShapesFromDB());
    for (std::int32_t type : types) EXPECT_NE(catalogue.FindShape(type), nullptr) << type;
  }

  // "[LogData]": one row per run, in run order.
  EXPECT_EQ(membertest::LogDataText(Db()),
            "1 2002 3002 1000 2 1007 計算終了[1]\n"
            "2 2002 3002 1000 2 1607 計算終了[2]\n"
            "3 2002 3002 1002 2 1007 計算失敗[3] 符号 G9、階 3F の断面が登録されていません。\n"
            "4 2002 3002 1002 3 1008 明細生成不良[4]（配筋される鉄筋がありません）\n");
}

TEST_F(BeamLayoutProgramTest, WithoutAProjectTheBatchEndsWithoutWriting) {
  WriteGirderProject(fx.ProjectFolder());
  Run({"1"});
  EXPECT_EQ(std::get<std::int64_t>(Db()->QueryValue("SELECT COUNT(*) FROM [ProcData]")), 0);
  EXPECT_EQ(std::get<std::int64_t>(Db()->QueryValue("SELECT COUNT(*) FROM [LogData]")), 0);
}

}  // namespace
