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

TEST_F(ProjectHeaderTest, DeleteAllAndStoreTextsLeaveTheOneNewRow) {
  auto conn = CDbConnection::Get(fx.ProjectDb());
  conn->Exec("INSERT INTO [Information] ([ConstructionName]) VALUES ('old 2')");
  CInformationRecord rec;
  rec.ConstructionName = "新築工事";
  rec.UnderFloor = "B1";
  rec.AdditionalName = "積算";
  CCtrlDBInfomation rs;
  rs.m_strFolder = fx.ProjectFolder();
  ASSERT_TRUE(rs.DeleteAll());
  ASSERT_TRUE(rs.StoreTexts(&rec));
  EXPECT_EQ(std::get<std::int64_t>(conn->QueryValue("SELECT COUNT(*) FROM [Information]")), 1);
  CInformationRecord back;
  ASSERT_TRUE(rs.LoadTexts(&back)) << "the same object reads again after its append";
  EXPECT_EQ(back, rec);
  EXPECT_FALSE(rs.StoreTexts(nullptr));

  // A read-only project: both writers fail and the row stays.
  conn->Exec("PRAGMA query_only = ON");
  EXPECT_FALSE(rs.DeleteAll());
  EXPECT_FALSE(rs.StoreTexts(&rec));
  conn->Exec("PRAGMA query_only = OFF");
  EXPECT_EQ(std::get<std::int64_t>(conn->QueryValue("SELECT COUNT(*) FROM [Information]")), 1);
}

TEST_F(ProjectHeaderTest, CommentLinesKeepTheirOrderAndStopAtEighty) {
  std::vector<std::string> lines;
  for (int i = 0; i < 85; ++i) lines.push_back("行" + std::to_string(i));
  lines[1] = kCommentEmptyLine;
  CCtrlDBComment rs;
  rs.m_strFolder = fx.ProjectFolder();
  ASSERT_TRUE(rs.DeleteAll()) << "an empty table empties";
  ASSERT_TRUE(rs.StoreLines(&lines));
  std::vector<std::string> back;
  ASSERT_TRUE(rs.LoadLines(&back));
  ASSERT_EQ(back.size(), 80u);
  EXPECT_EQ(back[0], "行0");
  EXPECT_EQ(back[1], "~");
  EXPECT_EQ(back[79], "行79");

  // More rows than 80 in the table (written by another program): only the first 80 are read.
  auto conn = CDbConnection::Get(fx.ProjectDb());
  conn->Exec("INSERT INTO [Comment] ([Comment]) VALUES ('81')");
  ASSERT_TRUE(rs.LoadLines(&back));
  EXPECT_EQ(back.size(), 80u);

  ASSERT_TRUE(rs.DeleteAll());
  ASSERT_TRUE(rs.LoadLines(&back));
  EXPECT_TRUE(back.empty());
  EXPECT_FALSE(rs.LoadLines(nullptr));
  EXPECT_FALSE(rs.StoreLines(nullptr));

  CCtrlDBComment missing;
  missing.m_strFolder = fx.ProjectFolder() + "/nowhere";
  back = {"x"};
  EXPECT_FALSE(missing.LoadLines(&back));
  EXPECT_TRUE(back.empty());
}

// A project made before "[Comment]" existed gains the table the first time it is opened, so
// its comment can be registered.
TEST_F(ProjectHeaderTest, AnOlderProjectGainsTheCommentTable) {
  CDbConnection::Get(fx.ProjectDb())->Exec("DROP TABLE [Comment]");
  CDbConnection::ReleaseAll();
  CCtrlDBComment rs;
  rs.m_strFolder = fx.ProjectFolder();
  const std::vector<std::string> lines = {"a"};
  ASSERT_TRUE(rs.StoreLines(&lines));
  std::vector<std::string> back;
  ASSERT_TRUE(rs.LoadLines(&back));
  EXPECT_EQ(back, lines);
}

}  // namespace
