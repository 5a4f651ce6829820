// The girder program as the launcher's calculation run starts it: "BeamLayout.EXE 1" in a
// program folder whose "[WorkFolder]" names a prepared project. Its "[ProcData]" and "[LogData]"
// rows are compared with rows reviewed once by hand (tests/expected/batch_*.txt;
// RB_UPDATE_EXPECTED=1 rewrites them).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/db/procdata.h"
#include "common/db/shapecatalog.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/testing/expectedfile.h"
#include "common/platform/process.h"
#include "common/db/testing/girderproject.h"

namespace {
using namespace girdertest;

void CompareWithExpected(const std::string& name, const std::string& actual) {
  rbtest::CompareWithExpected("members/beam/tests/expected", name, actual);
}

class BeamLayoutProgramTest : public ::testing::Test {
 protected:
  CProjectFixture fx;

  // Starts the program with the arguments and waits for it to end (at most a minute).
  void Run(const std::vector<std::string>& args) {
    std::filesystem::copy_file(RB_BEAMLAYOUT, fx.ProgramFolder() + "/BeamLayout.EXE",
                               std::filesystem::copy_options::overwrite_existing);
    CDbConnection::ReleaseAll();
    int error = 0;
    rbproc::ChildHandle child =
        rbproc::StartProgram(fx.ProgramFolder(), "BeamLayout.EXE", args, &error);
    ASSERT_NE(child.pid, 0) << "start failed, errno " << error;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (rbproc::IsRunning(child) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(rbproc::IsRunning(child)) << "the batch did not end";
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
      rows << rs.m_RcdNo << ' ' << rs.m_Group << ' ' << rs.m_PartCode << ' ' << rs.m_FloorIndex
           << ' ' << rs.m_Mark << ' ' << rs.m_PartName << ' ' << rs.m_TypeCode << ' '
           << rs.m_MatrialCode << '/' << rs.m_MatrialTypeIndex << ' ' << rs.m_SizeCode << ' '
           << rs.m_TotalLength << " =";
      int sum = 0, last = 0;
      for (int k = 0; k < 20; ++k)
        if (rs.m_PartLength[k] != 0) last = k + 1;
      for (int k = 0; k < last; ++k) {
        rows << ' ' << rs.m_PartLength[k];
        sum += rs.m_PartLength[k];
      }
      rows << " | " << rs.m_Piece << 'x' << rs.m_Multiple << '/' << rs.m_SubMultiple << '='
           << rs.m_SumPiece << " std " << rs.m_StandardLengthCode << " cut " << rs.m_StandardCut
           << '/' << rs.m_CutCount << " joint " << rs.m_PressJointCount << " weld "
           << rs.m_WeldCount << " date " << rs.m_DateYY << rs.m_DateMM << rs.m_DateDD
           << rs.m_DateHH << rs.m_AnyCode << '\n';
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
            "1 2002 3002 1000 2 1007 計算終了[1]\n"
            "2 2002 3002 1000 2 1607 計算終了[2]\n"
            "3 2002 3002 1002 2 1007 計算失敗[3]\n"
            "4 2002 3002 1002 3 1008 明細生成不良[4]\n");
}

TEST_F(BeamLayoutProgramTest, WithoutAProjectTheBatchEndsWithoutWriting) {
  WriteGirderProject(fx.ProjectFolder());
  Run({"1"});
  EXPECT_EQ(std::get<std::int64_t>(Db()->QueryValue("SELECT COUNT(*) FROM [ProcData]")), 0);
  EXPECT_EQ(std::get<std::int64_t>(Db()->QueryValue("SELECT COUNT(*) FROM [LogData]")), 0);
}

}  // namespace
