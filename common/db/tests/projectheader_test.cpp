// Project header and the operation log.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "common/db/projectheader.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/stepcount.h"
#include "common/db/testing/nofault.h"
#include "common/db/testing/filledcolumns.h"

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
  ASSERT_TRUE(rs.LoadTexts(&rec, dbtest::NoFault()));
  EXPECT_EQ(rec.ConstructionName, "○○ビル新築工事");
  EXPECT_EQ(rec.UnderFloor, "2");

  conn->Exec("DELETE FROM [Information]");
  CInformationRecord kept = rec;
  EXPECT_FALSE(rs.LoadTexts(&rec, dbtest::NoFault()));
  EXPECT_EQ(rec, kept);

  CCtrlDBInfomation missing;
  missing.m_strFolder = fx.ProjectFolder() + "/nowhere";
  EXPECT_FALSE(missing.LoadTexts(&rec, dbtest::ToldFault()));
  EXPECT_FALSE(rs.LoadTexts(nullptr, dbtest::NoFault()));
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
  dbtest::FillEveryTableAsWritten(*conn);
  ASSERT_TRUE(rs.AppendLog(&e));
  auto logs = Logs();
  ASSERT_EQ(logs.size(), 4u);
  EXPECT_EQ(logs.back().first, 8);
  EXPECT_TRUE(std::regex_match(logs.back().second, std::regex(R"(\d\d:\d\d:\d\d)")));
  EXPECT_FALSE(rs.AppendLog(nullptr));
}

// A damaged number among the rows the next one follows (a text, a blob, a fraction) is told
// naming its row and no row is written: read as 0, the rows would be numbered from 1 again
// beside the old ones. The same for a numbering that reads only the rows after its last one.
TEST_F(ProjectHeaderTest, AppendLogNeverNumbersAfterADamagedNumber) {
  CCtrlDBLogControl rs;
  rs.m_strFolder = fx.ProjectFolder();
  CLogEntry e;
  e.Document = "計算終了[1]";
  auto conn = CDbConnection::Get(fx.ProjectDb());
  for (const char* value : {"'x'", "x'01'", "7.5"}) {
    SCOPED_TRACE(value);
    conn->Exec("DELETE FROM [LogData]");
    CLogNumbering numbering;
    ASSERT_TRUE(rs.AppendLog(&e, &numbering));
    ASSERT_TRUE(rs.AppendLog(&e));
    conn->Exec(std::string("UPDATE [LogData] SET [LogNo] = ") + value +
               " WHERE rowid = (SELECT MAX(rowid) FROM [LogData])");
    const std::int64_t row =
        std::get<std::int64_t>(conn->QueryValue("SELECT MAX(rowid) FROM [LogData]"));
    for (CLogNumbering* with : {static_cast<CLogNumbering*>(nullptr), &numbering}) {
      try {
        rs.AppendLog(&e, with);
        ADD_FAILURE() << "numbered after a damaged number";
      } catch (const CDamagedDataException& d) {
        EXPECT_EQ(d.m_strTable, "[LogData]");
        EXPECT_EQ(d.m_strColumn, "[LogNo]");
        EXPECT_EQ(d.m_nRow, row);
      }
    }
    EXPECT_EQ(conn->QueryValue("SELECT COUNT(*) FROM [LogData]"), CDbValue{std::int64_t{2}});
  }
}

// The numbering of a writer of many log rows reads the largest number in a handful of SQLite's
// steps beside 100,000 rows: through the index on its first row and after a rollback, from the
// rows after its last one otherwise, also when nothing was added since (walking the index on
// "[LogNo]" down would pass every row).
TEST_F(ProjectHeaderTest, TheLogNumberingReadsAHandfulOfStepsBesideAHundredThousandRows) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  db->Exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100000) "
           "INSERT INTO [LogData] ([LogNo]) SELECT x FROM n");
  auto insertRow = [&](int logNo) {
    db->Exec("INSERT INTO [LogData] ([LogNo]) VALUES (?)", {std::int64_t{logNo}});
  };
  CCtrlDBLogControl rs;
  rs.m_strFolder = fx.ProjectFolder();
  CLogNumbering numbering;
  struct Case {
    const char* name;
    std::function<void()> meanwhile;
    int number;
  } cases[] = {
      {"first row", [] {}, 100001},
      {"nothing added since", [] {}, 100002},
      {"another program added rows", [&] { insertRow(100500), insertRow(7); }, 100501},
      {"nothing added since, again", [] {}, 100502},
      {"after a rollback",
       [&] {
         CTransaction tx(db);
         insertRow(900000);  // taken back
       },
       100503},
  };
  CLogEntry e;
  for (const Case& c : cases) {
    c.meanwhile();
    rbdbtest::TakeVmSteps(*db, "SELECT MAX(");
    ASSERT_TRUE(rs.AppendLog(&e, &numbering)) << c.name;
    EXPECT_LT(rbdbtest::TakeVmSteps(*db, "SELECT MAX("), 40) << c.name;
    EXPECT_EQ(numbering.LastLogNo, c.number) << c.name;
    EXPECT_EQ(std::get<std::int64_t>(db->QueryValue(
                  "SELECT COUNT(*) FROM [LogData] WHERE [LogNo] = ?", {std::int64_t{c.number}})),
              1)
        << c.name;
  }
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
  ASSERT_TRUE(rs.LoadTexts(&back, dbtest::NoFault()))
      << "the same object reads again after its append";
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
  ASSERT_TRUE(rs.LoadLines(&back, dbtest::NoFault()));
  ASSERT_EQ(back.size(), 80u);
  EXPECT_EQ(back[0], "行0");
  EXPECT_EQ(back[1], "~");
  EXPECT_EQ(back[79], "行79");

  // More rows than 80 in the table (written by another program): only the first 80 are read.
  auto conn = CDbConnection::Get(fx.ProjectDb());
  conn->Exec("INSERT INTO [Comment] ([Comment]) VALUES ('81')");
  ASSERT_TRUE(rs.LoadLines(&back, dbtest::NoFault()));
  EXPECT_EQ(back.size(), 80u);

  ASSERT_TRUE(rs.DeleteAll());
  ASSERT_TRUE(rs.LoadLines(&back, dbtest::NoFault()));
  EXPECT_TRUE(back.empty());
  EXPECT_FALSE(rs.LoadLines(nullptr, dbtest::NoFault()));
  EXPECT_FALSE(rs.StoreLines(nullptr));

  CCtrlDBComment missing;
  missing.m_strFolder = fx.ProjectFolder() + "/nowhere";
  back = {"x"};
  EXPECT_FALSE(missing.LoadLines(&back, dbtest::ToldFault()));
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
  ASSERT_TRUE(rs.LoadLines(&back, dbtest::NoFault()));
  EXPECT_EQ(back, lines);
}

}  // namespace
