// A journal a writer that ended midway left beside a database: a database copied into the place
// of another file (CopyDatabaseToFile) comes out whole whatever was left beside that file (the
// journal is played back into the old file, never into the copy; a journal whose file is gone is
// moved aside; a file another program keeps writing is left as it was, and the copy is refused),
// and a program that only reads has the journal played back before it reads.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <cstdint>
#include <string>
#include <variant>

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
    bool link;  // the target is a symbolic link to "real/QVCONST.MDB"
    // Makes what is at and beside the file replaced; may give a connection that holds it
    // meanwhile.
    std::function<sqlite3*(const std::string& file)> leave;
    bool replaced;
    const char* aside;  // what is found moved aside as "<file>-journal.kept" (null: nothing)
  } cases[] = {
      {"a journal a writer that ended midway left", false,
       [](const std::string& file) -> sqlite3* {
         MakeDatabase(file, "Old", 400);
         LeaveCrashedWriter(file);
         return nullptr;
       },
       true, nullptr},
      {"the same through a symbolic link", true,
       [](const std::string& file) -> sqlite3* {
         MakeDatabase(file, "Old", 400);
         LeaveCrashedWriter(file);
         return nullptr;
       },
       true, nullptr},
      {"a journal whose file is gone", false,
       [](const std::string& file) -> sqlite3* {
         MakeDatabase(file, "Old", 400);
         LeaveCrashedWriter(file);
         std::filesystem::remove(file);
         return nullptr;
       },
       true, "journal"},
      {"the same beside the file a symbolic link names", true,
       [](const std::string& file) -> sqlite3* {
         MakeDatabase(file, "Old", 400);
         LeaveCrashedWriter(file);
         std::filesystem::remove(file);
         return nullptr;
       },
       true, "journal"},
      {"a user's file of a journal's name, no database", false,
       [](const std::string& file) -> sqlite3* {
         PutBytes(file + "-journal", "the user's");
         return nullptr;
       },
       true, "the user's"},
      {"a file that is no database", false,
       [](const std::string& file) -> sqlite3* {
         PutBytes(file, std::string(5000, 'x'));
         return nullptr;
       },
       true, nullptr},
      {"another program writing the file", false,
       [](const std::string& file) -> sqlite3* {
         MakeDatabase(file, "Old", 400);
         sqlite3* writer = Open(file);
         Exec(writer, "BEGIN IMMEDIATE");
         Exec(writer, "DELETE FROM [Old] WHERE [N] > 10");
         return writer;
       },
       false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTempFolder dir;
    const std::string source = dir / "source.mdb", target = dir / "QVCONST.MDB";
    std::string file = target;
    if (c.link) {
      std::filesystem::create_directory(dir / "real");
      std::filesystem::create_symlink("real/QVCONST.MDB", target);
      file = dir / "real/QVCONST.MDB";
    }
    MakeDatabase(source, "New", 50);
    sqlite3* writer = c.leave(file);
    const std::string before = Bytes(file);
    const std::string journal = Bytes(file + "-journal");
    bool replaced = false;
    try {
      replaced = CopyDatabaseToFile(source, target);
    } catch (const CDBException& e) {
      EXPECT_EQ(e.m_nRetCode & 0xff, SQLITE_BUSY) << e.what();
      EXPECT_EQ(e.m_strFile, target);
    }
    EXPECT_EQ(replaced, c.replaced);
    if (writer != nullptr) {
      EXPECT_TRUE(Bytes(file) == before) << "the file another program writes is left as it was";
      Exec(writer, "COMMIT");
      sqlite3_close(writer);
    }
    if (c.link) {
      EXPECT_TRUE(std::filesystem::is_symlink(target));
    }
    if (c.aside == nullptr) {
      EXPECT_FALSE(std::filesystem::exists(file + "-journal.kept"));
    } else {
      EXPECT_TRUE(Bytes(file + "-journal.kept") ==
                  (std::string(c.aside) == "journal" ? journal : std::string(c.aside)));
    }
    sqlite3* db = Open(target);
    EXPECT_EQ(Text(db, "PRAGMA integrity_check"), "ok");
    if (c.replaced) {
      EXPECT_EQ(Text(db, "SELECT COUNT(*) || ' ' || SUM([N]) FROM [New]"), "50 1275");
      EXPECT_FALSE(std::filesystem::exists(file + "-journal"));
    } else {
      EXPECT_EQ(Text(db, "SELECT COUNT(*) FROM [Old]"), "10");
    }
    sqlite3_close(db);
  }
}

// A program that only reads (a check: every file opened read-only) and finds the journal of a
// writer killed mid-transaction beside the project has it played back as the run's own open
// would, then reads the file without the killed writer's changes. A file no one may write keeps
// its journal and is told read-only, as it is.
TEST(ReadOnlyOpen, AJournalAWriterThatEndedMidwayLeftIsPlayedBackFirst) {
  for (const bool noOneMayWrite : {false, true}) {
    SCOPED_TRACE(noOneMayWrite ? "a file no one may write" : "a file that may be written");
    CTempFolder dir;
    const std::string path = dir / "QVCONST.MDB";
    MakeDatabase(path, "Old", 400);
    LeaveCrashedWriter(path);
    if (noOneMayWrite) ::chmod(path.c_str(), 0444);
    // In a child of its own: a program that only reads opens every file read-only to its end.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      CDbConnection::OpenEveryFileReadOnly();
      int status = 3;
      try {
        auto conn = CDbConnection::Get(path);
        status = std::get<std::int64_t>(conn->QueryValue(
                     "SELECT COUNT(*) FROM [Old] WHERE [Text] = 'changed'")) == 0
                     ? 0
                     : 4;
      } catch (const CDBException& e) {
        status = e.m_nRetCode == SQLITE_READONLY_ROLLBACK ? 1 : 2;
      }
      ::_exit(status);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), noOneMayWrite ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(path + "-journal"), noOneMayWrite);
    ::chmod(path.c_str(), 0644);
    sqlite3* db = Open(path);
    EXPECT_EQ(Text(db, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(Text(db, "SELECT COUNT(*) FROM [Old] WHERE [Text] = 'changed'"), "0");
    sqlite3_close(db);
  }
}

}  // namespace
