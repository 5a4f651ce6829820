// Project header and the operation log.
#include <gtest/gtest.h>

#include <regex>

#include "common/db/projectheader.h"
#include "common/db/testing/dbfixture.h"

namespace {

class ProjectHeaderTest : public ::testing::Test {
 protected:
  CProjectFixture fx;

  std::vector<std::pair<int, std::string>> Logs() {
    CCtrlDBLogControl rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.m_strSort = "[LogNo]";
    rs.Open();
    std::vector<std::pair<int, std::string>> out;
    for (; !rs.IsEOF(); rs.MoveNext()) out.emplace_back(rs.m_LogNo, rs.m_Time);
    return out;
  }
};

TEST_F(ProjectHeaderTest, LoadTextsCopiesTheFirstRow) {
  auto conn = CDbConnection::Get(fx.ProjectDb());
  conn->Exec("UPDATE [Information] SET [ConstructionName] = ?, [UnderFloor] = '2'",
             {std::string("○○ビル新築工事")});
  CInformationRecord rec;
  CCtrlDBInfomation rs;
  rs.m_strFolder = fx.ProjectFolder();
  ASSERT_TRUE(rs.LoadTexts(&rec));
  EXPECT_EQ(rec.ConstructionName, "○○ビル新築工事");
  EXPECT_EQ(rec.UnderFloor, "2");

  conn->Exec("DELETE FROM [Information]");
  CInformationRecord kept = rec;
  EXPECT_FALSE(rs.LoadTexts(&rec));
  EXPECT_EQ(rec, kept);

  CCtrlDBInfomation missing;
  missing.m_strFolder = fx.ProjectFolder() + "/nowhere";
  EXPECT_FALSE(missing.LoadTexts(&rec));
  EXPECT_FALSE(rs.LoadTexts(nullptr));
}

TEST_F(ProjectHeaderTest, AppendLogNumbersAfterTheLargest) {
  CCtrlDBLogControl rs;
  rs.m_strFolder = fx.ProjectFolder();
  CLogEntry e;
  e.LogNo = 99;        // ignored
  e.Time = "xx";       // ignored
  e.Movement = 2002;
  e.Document = "計算終了[1]";
  ASSERT_TRUE(rs.AppendLog(&e));
  EXPECT_EQ(Logs().at(0).first, 1);

  auto conn = CDbConnection::Get(fx.ProjectDb());
  conn->Exec("DELETE FROM [LogData]");
  for (int n : {1, 7, 3}) conn->Exec("INSERT INTO [LogData] ([LogNo]) VALUES (?)", {std::int64_t{n}});
  ASSERT_TRUE(rs.AppendLog(&e));
  auto logs = Logs();
  ASSERT_EQ(logs.size(), 4u);
  EXPECT_EQ(logs.back().first, 8);
  EXPECT_TRUE(std::regex_match(logs.back().second, std::regex(R"(\d\d:\d\d:\d\d)")));
  EXPECT_FALSE(rs.AppendLog(nullptr));
}

}  // namespace
