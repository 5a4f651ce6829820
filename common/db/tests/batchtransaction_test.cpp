// The batch transaction: members committed in groups by count and by time, a failed member
// taking back its savepoint only, a failed group commit raising with nothing kept, an open
// group rolled back when the batch is left, and another program's lock waited for (bounded)
// instead of losing the group.
#include "common/db/batchtransaction.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <thread>

#include "common/db/dbexception.h"
#include "common/db/testing/dbfixture.h"

namespace {

class BatchTransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.Path() + "/batch.db";
    conn = CDbConnection::Create(path);
    conn->Exec("CREATE TABLE t (member INTEGER, part INTEGER)");
    // A second connection, as another program would see the file.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  }
  void TearDown() override {
    sqlite3_close_v2(other);
    CDbConnection::Release(path);
  }
  // Rows another connection sees.
  int Committed() {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(other, "SELECT COUNT(*) FROM t", -1, &st, nullptr);
    sqlite3_step(st);
    const int n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
  }
  // One member: two rows in its own savepoint; `fail` raises before the savepoint commits.
  void Member(CBatchTransaction& batch, int member, bool fail = false) {
    batch.Begin();
    try {
      CTransaction tx(conn);
      conn->Exec("INSERT INTO t VALUES (?, 1)", {std::int64_t{member}});
      conn->Exec("INSERT INTO t VALUES (?, 2)", {std::int64_t{member}});
      if (fail) throw CDBException("refused");
      tx.Commit();
    } catch (const CDBException&) {
    }
    batch.MemberDone();
  }

  CTempFolder folder;
  std::string path;
  std::shared_ptr<CDbConnection> conn;
  sqlite3* other = nullptr;
};

TEST_F(BatchTransactionTest, CommitsEveryGroupOfMembersAndAtTheEnd) {
  CBatchTransaction batch(conn, 3, std::chrono::hours(1));
  const int seen[] = {0, 0, 6, 6, 6, 12, 12};  // after members 1..7
  for (int m = 1; m <= 7; ++m) {
    Member(batch, m);
    EXPECT_EQ(Committed(), seen[m - 1]) << "after member " << m;
  }
  EXPECT_TRUE(batch.GroupOpen());
  batch.Finish();
  EXPECT_EQ(Committed(), 14);
  EXPECT_EQ(batch.Commits(), 3);
  EXPECT_FALSE(batch.GroupOpen());
  EXPECT_FALSE(conn->InTransaction());
}

TEST_F(BatchTransactionTest, CommitsWhenTheGroupsTimeIsSpent) {
  CBatchTransaction batch(conn, 1000, std::chrono::milliseconds(30));
  Member(batch, 1);
  EXPECT_EQ(Committed(), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  Member(batch, 2);
  EXPECT_EQ(Committed(), 4);
  EXPECT_FALSE(batch.GroupOpen());
}

TEST_F(BatchTransactionTest, AFailedMemberTakesBackItsOwnRowsOnly) {
  CBatchTransaction batch(conn, 10, std::chrono::hours(1));
  Member(batch, 1);
  Member(batch, 2, true);
  Member(batch, 3);
  batch.Finish();
  EXPECT_EQ(std::get<std::int64_t>(conn->QueryValue("SELECT COUNT(*) FROM t WHERE member = 2")),
            0);
  EXPECT_EQ(Committed(), 4);
}

TEST_F(BatchTransactionTest, AFailedCommitRaisesAndKeepsNothingOfTheGroup) {
  conn->Exec("PRAGMA foreign_keys = ON");
  conn->Exec("CREATE TABLE parent (id INTEGER PRIMARY KEY)");
  conn->Exec(
      "CREATE TABLE child (id INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)");
  CBatchTransaction batch(conn, 2, std::chrono::hours(1));
  Member(batch, 1);
  conn->Exec("INSERT INTO child VALUES (99)");  // refused only when the group commits
  EXPECT_THROW(Member(batch, 2), CDBException);
  EXPECT_FALSE(batch.GroupOpen());
  EXPECT_FALSE(conn->InTransaction());
  EXPECT_EQ(Committed(), 0);
  Member(batch, 3);  // the batch goes on with a new group
  batch.Finish();
  EXPECT_EQ(Committed(), 2);
}

TEST_F(BatchTransactionTest, ABatchLeftWithAnOpenGroupKeepsOnlyWhatWasCommitted) {
  {
    CBatchTransaction batch(conn, 2, std::chrono::hours(1));
    Member(batch, 1);
    Member(batch, 2);
    Member(batch, 3);
  }
  EXPECT_FALSE(conn->InTransaction());
  EXPECT_EQ(Committed(), 4);
}

// A begin or commit that meets another program's lock past the busy timeout waits for it, so
// the batch never logs the member as failed for it.
TEST_F(BatchTransactionTest, AnotherProgramsLockIsWaitedForAndTheGroupKept) {
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  conn->SetBusyTimeout(20);
  CBatchTransaction batch(conn, 10, std::chrono::hours(1));
  std::vector<int> told;

  // The write lock held elsewhere: the begin is tried again until it is let go.
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  batch.OnBusy = [&](int attempt) {
    told.push_back(attempt);
    if (attempt == 2) sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
  };
  Member(batch, 1);
  EXPECT_EQ(told, (std::vector<int>{1, 2}));

  // A reader that keeps its read open: the commit waits and is tried again.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN; SELECT COUNT(*) FROM t", nullptr, nullptr, nullptr),
            SQLITE_OK);
  told.clear();
  batch.OnBusy = [&](int attempt) {
    told.push_back(attempt);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  };
  batch.Finish();
  EXPECT_EQ(told, std::vector<int>{1});
  EXPECT_EQ(Committed(), 2);

  // A lock never let go: the tries are bounded and the begin raises.
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  told.clear();
  batch.OnBusy = [&](int attempt) { told.push_back(attempt); };
  batch.SetBusyAttempts(3);
  EXPECT_THROW(batch.Begin(), CDBException);
  EXPECT_EQ(told, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(batch.GroupOpen());
  sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(writer);
  conn->SetBusyTimeout(CDbConnection::kBusyTimeoutMs);
}

}  // namespace
