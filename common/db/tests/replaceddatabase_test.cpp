// A database copied into the place of another file (CopyDatabaseToFile) comes out whole whatever
// was left beside that file: a journal a writer that ended midway left is played back into the
// old file, never into the copy; a journal whose file is gone goes; a file another program keeps
// writing is left as it was, and the copy is refused.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/testing/dbfixture.h"

namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void PutBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

sqlite3* Open(const std::string& path) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_busy_timeout(db, 5000);
  return db;
}

void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << sql << ": " << (error ? error : "");
  sqlite3_free(error);
}

std::string Text(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  std::string text = "(failed)";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0) != nullptr)
    text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  sqlite3_finalize(stmt);
  return text;
}

// A database of `rows` rows of one table, each with a long text (many pages).
void MakeDatabase(const std::string& path, const std::string& table, int rows) {
  sqlite3* db = Open(path);
  Exec(db, "CREATE TABLE [" + table + "] ([N] INTEGER, [Text] TEXT)");
  Exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(rows) + ") INSERT INTO [" + table +
               "] SELECT i, printf('%0300d', i) FROM n");
  sqlite3_close(db);
}

// `path` and its journal as a writer that ended midway leaves them: its changes partly in the
// file (the page cache spilled), the pages as they were in the journal.
void LeaveCrashedWriter(const std::string& path) {
  sqlite3* db = Open(path);
  Exec(db, "PRAGMA cache_size = 1");
  Exec(db, "BEGIN");
  Exec(db, "UPDATE [Old] SET [Text] = 'changed'");
  ASSERT_TRUE(std::filesystem::exists(path + "-journal"));
  const std::string file = Bytes(path), journal = Bytes(path + "-journal");
  Exec(db, "ROLLBACK");
  sqlite3_close(db);
  PutBytes(path, file);
  PutBytes(path + "-journal", journal);
}

TEST(CopyDatabaseToFile, WhatIsLeftBesideTheTargetNeverReachesTheCopy) {
  const struct {
    const char* name;
    // Makes what is at and beside the target; may give a connection that holds it meanwhile.
    std::function<sqlite3*(const std::string& target)> leave;
    bool replaced;
  } cases[] = {
      {"a journal a writer that ended midway left",
       [](const std::string& target) -> sqlite3* {
         MakeDatabase(target, "Old", 400);
         LeaveCrashedWriter(target);
         return nullptr;
       },
       true},
      {"a journal whose file is gone",
       [](const std::string& target) -> sqlite3* {
         MakeDatabase(target, "Old", 400);
         LeaveCrashedWriter(target);
         std::filesystem::remove(target);
         return nullptr;
       },
       true},
      {"a file that is no database",
       [](const std::string& target) -> sqlite3* {
         PutBytes(target, std::string(5000, 'x'));
         return nullptr;
       },
       true},
      {"another program writing the file",
       [](const std::string& target) -> sqlite3* {
         MakeDatabase(target, "Old", 400);
         sqlite3* writer = Open(target);
         Exec(writer, "BEGIN IMMEDIATE");
         Exec(writer, "DELETE FROM [Old] WHERE [N] > 10");
         return writer;
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTempFolder dir;
    const std::string source = dir / "source.mdb", target = dir / "QVCONST.MDB";
    MakeDatabase(source, "New", 50);
    sqlite3* writer = c.leave(target);
    const std::string before = Bytes(target);
    bool replaced = false;
    try {
      replaced = CopyDatabaseToFile(source, target);
    } catch (const CDBException& e) {
      EXPECT_EQ(e.m_nRetCode & 0xff, SQLITE_BUSY) << e.what();
      EXPECT_EQ(e.m_strFile, target);
    }
    EXPECT_EQ(replaced, c.replaced);
    if (writer != nullptr) {
      EXPECT_TRUE(Bytes(target) == before) << "the file another program writes is left as it was";
      Exec(writer, "COMMIT");
      sqlite3_close(writer);
    }
    sqlite3* db = Open(target);
    EXPECT_EQ(Text(db, "PRAGMA integrity_check"), "ok");
    if (c.replaced) {
      EXPECT_EQ(Text(db, "SELECT COUNT(*) || ' ' || SUM([N]) FROM [New]"), "50 1275");
      EXPECT_FALSE(std::filesystem::exists(target + "-journal"));
    } else {
      EXPECT_EQ(Text(db, "SELECT COUNT(*) FROM [Old]"), "10");
    }
    sqlite3_close(db);
  }
}

}  // namespace
