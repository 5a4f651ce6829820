// Whether a project or control database that can be read can also be saved, judged for a user
// whom file permissions bind, so a read-only project is told as the window program opens, not
// when the user's work fails at its save; a read-only control database likewise in the project
// selection.
#include "common/db/startcheck.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "common/db/database.h"
#include "common/db/dbfault.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/guardedmain.h"
#include "common/platform/testing/otheruser.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"

namespace {

// Each database the programs save into, with its check, its tell and its message.
struct CSavedDatabase {
  const char* name;
  std::string (*problem)(const std::string& folder);
  bool (*tell)(const std::string& folder);
  const char* message;
  const char* program;  // the program that tells it at start, as the caption
  bool project;         // the project database of the project folder, else the control database
};

const CSavedDatabase kSavedDatabases[] = {
    {"project", rbdb::ProjectSaveProblem, rbdb::TellIfProjectCannotBeSaved, kMsgProjectNotSavable,
     "ColumnSpecs", true},
    {"control", rbdb::ControlSaveProblem, rbdb::TellIfControlCannotBeSaved, kMsgControlNotSavable,
     "ProjectPicker", false},
};

TEST(SaveCheck, NamesTheFileAndWhyItCannotBeSaved) {
  const struct {
    const char* name;
    mode_t file, folder;
    const char* reason;  // null: it can be saved, nothing is said
  } cases[] = {
      {"writable", 0666, 0777, nullptr},
      {"read-only file", 0444, 0777, kReasonFileNotWritable},
      {"read-only folder", 0666, 0555, kReasonFolderNotWritable},
      {"both read-only", 0444, 0555, kReasonFileNotWritable},
  };
  for (const CSavedDatabase& db : kSavedDatabases)
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << db.name << ": " << c.name);
      CProjectFixture fx;
      CDbConnection::ReleaseAll();
      const std::string folder = db.project ? fx.ProjectFolder() : fx.ProgramFolder();
      const std::string file = db.project ? fx.ProjectDb() : fx.ControlDb();
      rbtest::LetOthersReach(folder);
      ::chmod(file.c_str(), c.file);
      ::chmod(folder.c_str(), c.folder);
      // The check as the running program makes it at start: its answer and what it told.
      const auto said = rbtest::RunAsBoundUser([&] {
        rbui::CRecordingUi ui;
        rbui::CScopedUi installed(ui);
        std::string out = db.problem(folder);
        rbapp::GuardedMain(db.program, [&] { return db.tell(folder) ? 0 : 1; });
        for (const auto& m : ui.messages) out += "\n--\n" + m.caption + "\n" + m.text;
        return out;
      });
      ::chmod(folder.c_str(), 0755);
      ASSERT_TRUE(said.has_value()) << "the check could not run as a bound user";
      if (c.reason == nullptr) {
        EXPECT_EQ(*said, "");
        continue;
      }
      const std::string problem = rbtext::Format(db.message, file.c_str(), c.reason);
      EXPECT_EQ(*said, problem + "\n--\n" + db.program + "\n" + problem);
    }
}

// What the permission bits say decides before the system's own check, which lets the superuser
// write anything: a file or folder no one may write is read-only for every user. One someone
// may write but this user may not is told as this user's, not as read-only. The refusal a window
// gives before a write names the file, why, and what to do about the file itself when the file
// is at fault, about the folder otherwise.
TEST(SaveCheck, ReadOnlyByItsBitsForEveryUserAndAnotherUsersFileToldAsSuch) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser and a user the bits bind";
  const struct {
    const char* name;
    mode_t file, folder;
    bool bound;          // judged as a user whom the bits bind, else as the superuser
    const char* reason;  // null: it can be saved
    const char* advice;
  } cases[] = {
      {"superuser, file no one may write", 0444, 0755, false, kReasonFileNotWritable,
       kAdviceFileWritable},
      {"superuser, folder no one may write", 0644, 0555, false, kReasonFolderNotWritable,
       kAdviceWritable},
      {"superuser, the owner's file", 0644, 0755, false, nullptr, nullptr},
      {"another user's file", 0644, 0777, true, kReasonFileNotPermitted, kAdviceFileWritable},
      {"another user's folder", 0666, 0755, true, kReasonFolderNotPermitted, kAdviceWritable},
      {"a file no one may write, for another user", 0444, 0777, true, kReasonFileNotWritable,
       kAdviceFileWritable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectFixture fx;
    CDbConnection::ReleaseAll();
    rbtest::LetOthersReach(fx.ProjectFolder());
    ::chmod(fx.ProjectDb().c_str(), c.file);
    ::chmod(fx.ProjectFolder().c_str(), c.folder);
    auto judge = [&] {
      return rbdb::SaveProblemReason(fx.ProjectFolder(), fx.ProjectDb()) + "|" +
             rbdb::ProjectWriteRefusal(fx.ProjectFolder(), "削除");
    };
    const std::optional<std::string> said =
        c.bound ? rbtest::RunAsBoundUser(judge) : std::optional<std::string>(judge());
    ::chmod(fx.ProjectFolder().c_str(), 0755);
    ASSERT_TRUE(said.has_value()) << "the check could not run as a bound user";
    EXPECT_EQ(*said, c.reason ? std::string(c.reason) + "|" +
                                    rbtext::Format(kMsgProjectWriteRefused, "削除",
                                                   fx.ProjectDb().c_str(), c.reason, c.advice)
                              : std::string("|"));
  }
}

}  // namespace

namespace {

// A damaged or unreadable database is told in words, the file or the table named, with what to
// do; the engine's text (with its statement) goes to standard error only.
TEST(DatabaseFault, IsToldInWordsWithWhatToDo) {
  const std::string statement = " [SELECT [RcdNo], [Mark] FROM [SingleGirder] ORDER BY [RcdNo]]";
  const struct {
    const char* name;
    int code;
    std::string what;
    rbdb::EDatabaseFile file;
    std::string table;
    std::string told;
  } cases[] = {
      {"the schema damaged", SQLITE_CORRUPT,
       "database disk image is malformed [SELECT COUNT(*) FROM sqlite_master WHERE type = 'table']",
       rbdb::EDatabaseFile::Project, "",
       "ファイルが壊れています。\n補助メニューの「保存データ復帰」でバックアップから戻してください。"},
      {"a table damaged, named by its statement", SQLITE_CORRUPT,
       "database disk image is malformed" + statement, rbdb::EDatabaseFile::Project, "[Other]",
       "ファイルの表 [SingleGirder] が壊れています。\n"
       "補助メニューの「保存データ復帰」でバックアップから戻してください。"},
      {"a table damaged, named by the caller", SQLITE_CORRUPT_INDEX,
       "database disk image is malformed", rbdb::EDatabaseFile::Control, "[SizeInfo]",
       "ファイルの表 [SizeInfo] が壊れています。\n"
       "管理データをバックアップから戻すか、プログラムを入れ直してください。"},
      {"not a database", SQLITE_NOTADB, "file is not a database [SELECT 1]",
       rbdb::EDatabaseFile::Project, "",
       "データベースのファイルではないか、壊れています。\n"
       "補助メニューの「保存データ復帰」でバックアップから戻してください。"},
      {"a read fault of the disk", SQLITE_IOERR_READ, "disk I/O error" + statement,
       rbdb::EDatabaseFile::Project, "",
       "ファイルを読めません（ディスクの読み取りエラー）。\n"
       "ディスクに異常がないか確かめてから、もう一度開いてください。"},
      {"another program's lock", SQLITE_BUSY, "database is locked" + statement,
       rbdb::EDatabaseFile::Project, "",
       "他のプログラムが使用中のため読めません。\n"
       "他のプログラムを終了してから、もう一度開いてください。"},
      {"a missing table", SQLITE_ERROR, "no such table: SizeInfo [SELECT * FROM SizeInfo]",
       rbdb::EDatabaseFile::Control, "",
       "表 [SizeInfo] がありません。\n"
       "管理データをバックアップから戻すか、プログラムを入れ直してください。"},
      {"a full disk", SQLITE_FULL, "database or disk is full [COMMIT]",
       rbdb::EDatabaseFile::Project, "",
       "ディスクの空き容量が足りないため書き込めません。\n"
       "ディスクの空き容量を確保してから、もう一度操作してください。"},
      {"a write the disk failed, no file known", SQLITE_IOERR_WRITE, "disk I/O error [COMMIT]",
       rbdb::EDatabaseFile::Project, "",
       "ファイルに書き込めません（ディスクの書き込みエラー）。\n"
       "ディスクに異常がないか確かめてから、もう一度開いてください。"},
      {"a read-only database, no file known", SQLITE_READONLY,
       "attempt to write a readonly database [DELETE FROM [LogData]]",
       rbdb::EDatabaseFile::Control, "",
       "ファイルに書き込めません（読み取り専用）。\n"
       "ファイルの読み取り専用を解除するか、ファイルに書き込めることを確かめてから、もう一度操作"
       "してください。"},
      {"anything else: no words of the engine's", SQLITE_ERROR, "out of memory" + statement,
       rbdb::EDatabaseFile::Project, "", "ファイルを読み書きできません（データベースのエラー）。"},
      {"a constraint", SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: ProcData.RcdNo",
       rbdb::EDatabaseFile::Project, "", "ファイルを読み書きできません（データベースのエラー）。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    const std::string told =
        rbdb::DatabaseFaultReason(CDBException(c.what, c.code), c.file, c.table);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, c.told);
    EXPECT_NE(logged.find(c.what), std::string::npos) << logged;
  }
}

// A write that cannot succeed is told by what the file system says of the exception's file now:
// its folder gone, the file gone, or either read-only; a file that can be written is told as
// the engine's code says. The brief form is the first line alone.
TEST(DatabaseFault, AWriteIsToldByTheFileSystem) {
  CProjectFixture fx;
  CDbConnection::ReleaseAll();
  const std::string file = fx.ProjectDb();
  const struct {
    const char* name;
    int code;
    std::string file;
    const char* reason;
    const char* advice;
  } cases[] = {
      {"the folder gone", SQLITE_READONLY_DBMOVED, fx.ProjectFolder() + "/gone/QVCONST.MDB",
       kReasonNoFolder, kAdviceWritable},
      {"the file gone", SQLITE_READONLY_DBMOVED, fx.ProjectFolder() + "/GONE.MDB", kReasonNoFile,
       kAdviceWritable},
      {"a writable file refused (query_only)", SQLITE_READONLY, file, kReasonFileNotWritable,
       kAdviceFileWritable},
      {"a write fault of a writable file", SQLITE_IOERR_WRITE, file, kReasonWriteFault,
       kAdviceCheckDisk},
      {"no journal beside a writable file", SQLITE_CANTOPEN, file, kReasonCannotOpen,
       kAdviceCheckDisk},
      {"a file that cannot be found", SQLITE_CANTOPEN, fx.ProjectFolder() + "/GONE.MDB",
       kReasonNoFile, kAdviceWritable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CDBException e("engine words", c.code, c.file);
    EXPECT_EQ(rbdb::DatabaseFaultText(e, rbdb::EDatabaseFile::Project),
              std::string(c.reason) + "\n" + c.advice);
    EXPECT_EQ(rbdb::DatabaseFaultBrief(e), c.reason);
  }
}

// What a save or a calculation stopped by a read tells the user to do follows the kind of the
// fault, as the failure carries it from where it was made (SQLite's code, the system's error
// number, the damage a read found), whatever its words say.
TEST(DatabaseFault, WhatToDoFollowsTheKindOfTheFault) {
  CProjectFixture fx;
  auto made = [](int code, int sysErrno) {
    auto e = std::make_shared<CDBException>("engine words", code, "/nowhere/QVCONST.MDB");
    e->m_nErrno = sysErrno;
    return std::shared_ptr<const CDBException>(e);
  };
  const std::string busy = rbtext::Format(kAdviceBusyThenAgain, "保存");
  const std::string file = rbtext::Format(kAdviceCheckFileThenAgain, "保存");
  const std::string space = rbtext::Format(kAdviceFreeSpaceThenAgain, "保存");
  const std::string disk = rbtext::Format(kAdviceCheckDiskThenAgain, "保存");
  const std::string backup = kAdviceRestoreProject;
  const auto damagedValue = std::make_shared<const CDamagedDataException>(
      CDamagedDataException::EDamage::Value, "[SearchMode]", "[EndRcdNo]", 1, "整数", 0,
      fx.ProjectDb());
  const struct {
    const char* name;
    std::shared_ptr<const CDBException> e;
    rbdb::EFaultKind kind;
    const std::string& advice;
  } cases[] = {
      {"another program's lock", made(SQLITE_BUSY, 0), rbdb::EFaultKind::Busy, busy},
      {"a locked table", made(SQLITE_LOCKED_SHAREDCACHE, 0), rbdb::EFaultKind::Busy, busy},
      {"a damaged value", damagedValue, rbdb::EFaultKind::Damaged, backup},
      {"a damaged file", made(SQLITE_CORRUPT, 0), rbdb::EFaultKind::Damaged, backup},
      {"not a database", made(SQLITE_NOTADB, 0), rbdb::EFaultKind::Damaged, backup},
      {"a lost table or column", made(SQLITE_ERROR, 0), rbdb::EFaultKind::Damaged, backup},
      {"a missing file or folder", made(SQLITE_CANTOPEN, ENOENT), rbdb::EFaultKind::FileAccess,
       file},
      {"a file refused to this user", made(SQLITE_CANTOPEN, EACCES),
       rbdb::EFaultKind::FileAccess, file},
      {"a read-only file", made(SQLITE_READONLY, 0), rbdb::EFaultKind::FileAccess, file},
      {"a full disk", made(SQLITE_FULL, 0), rbdb::EFaultKind::DiskFull, space},
      {"a full disk met syncing", made(SQLITE_IOERR_FSYNC, ENOSPC), rbdb::EFaultKind::DiskFull,
       space},
      {"a read error of the disk", made(SQLITE_IOERR_READ, EIO), rbdb::EFaultKind::DiskIO, disk},
      {"a write error of the disk", made(SQLITE_IOERR_WRITE, 0), rbdb::EFaultKind::DiskIO, disk},
      {"a stale busy code's errno is not read", made(SQLITE_BUSY, ENOENT), rbdb::EFaultKind::Busy,
       busy},
      {"any other failure", made(SQLITE_NOMEM, 0), rbdb::EFaultKind::Other, backup},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rbdb::FaultKindOf(*c.e), c.kind);
    EXPECT_EQ(rbdb::ReadStopAdvice(*c.e, "保存"), c.advice);
  }
  // Made where they happen: a database file that is not there, and a table read under another
  // program's exclusive hold.
  try {
    CDbConnection::Get(fx.ProjectFolder() + "/gone/QVCONST.MDB");
    ADD_FAILURE() << "opened";
  } catch (const CDBException& e) {
    EXPECT_EQ(rbdb::FaultKindOf(e), rbdb::EFaultKind::FileAccess) << e.what();
  }
  auto db = CDbConnection::Get(fx.ProjectDb());
  db->SetBusyTimeout(50);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(fx.ProjectDb().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  try {
    db->QueryValue("SELECT COUNT(*) FROM [SearchMode]");
    ADD_FAILURE() << "read under the hold";
  } catch (const CDBException& e) {
    EXPECT_EQ(rbdb::FaultKindOf(e), rbdb::EFaultKind::Busy) << e.what();
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  db->SetBusyTimeout(CDbConnection::kBusyTimeoutMs);
}

// A project folder made read-only while a transaction is open: SQLite cannot delete its journal
// at the commit ("disk I/O error"), and the user is told the folder cannot be written.
TEST(DatabaseFault, AFolderMadeReadOnlyBeforeACommitIsToldAsSuch) {
  CProjectFixture fx;
  CDbConnection::ReleaseAll();
  const std::string folder = fx.ProjectFolder();
  rbtest::LetOthersReach(folder);
  ::chmod(fx.ProjectDb().c_str(), 0666);
  ::chmod(folder.c_str(), 0777);
  // The bound user owns the folder, so that it can make it read-only itself.
  if (::geteuid() == 0)
    (void)::chown(folder.c_str(), rbtest::kUnprivilegedId, rbtest::kUnprivilegedId);
  const auto said = rbtest::RunAsBoundUser([&] {
    try {
      auto db = CDbConnection::Get(fx.ProjectDb());
      CTransaction tx(db);
      db->Exec("DELETE FROM [LogData]");
      ::chmod(folder.c_str(), 0555);
      tx.Commit();
      return std::string("committed");
    } catch (const CDBException& e) {
      return std::to_string(WriteStopOf(e.m_nRetCode) == EWriteStop::Unwritable) + " " +
             rbdb::DatabaseFaultBrief(e);
    }
  });
  ::chmod(folder.c_str(), 0755);
  ASSERT_TRUE(said.has_value());
  EXPECT_EQ(*said, std::string("1 ") + kReasonFolderNotWritable);
}

// The start-up check tells a damaged project and a file that is no database in those words,
// naming the file; the statement it ran stays out of the message.
TEST(DatabaseFault, TheStartUpCheckTellsADamagedProject) {
  CProjectFixture fx;
  CDbConnection::ReleaseAll();
  // Cut at a page boundary: the header still reads, the pages of most tables are gone.
  std::filesystem::resize_file(fx.ProjectDb(),
                               std::filesystem::file_size(fx.ProjectDb()) / 2 / 4096 * 4096);
  testing::internal::CaptureStderr();
  const std::string damaged = rbdb::ProjectDatabaseProblem(fx.ProjectFolder());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(damaged.rfind("登録データを使用できません。\n" + fx.ProjectDb(), 0), 0u) << damaged;
  EXPECT_NE(damaged.find(kAdviceRestoreProject), std::string::npos) << damaged;
  EXPECT_EQ(damaged.find("SELECT"), std::string::npos) << damaged;
  EXPECT_EQ(damaged.find("malformed"), std::string::npos) << damaged;

  CDbConnection::ReleaseAll();
  std::ofstream(fx.ProjectDb(), std::ios::binary | std::ios::trunc) << "not a database";
  testing::internal::CaptureStderr();
  const std::string other = rbdb::ProjectDatabaseProblem(fx.ProjectFolder());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(other, rbtext::Format(kMsgProjectUnusable,
                                  (fx.ProjectDb() + "\n" + kReasonNotADatabase + "\n" +
                                   kAdviceRestoreProject).c_str()));
}

// A read fault of the disk stops a batch as a read fault, never as a file that cannot be
// written; the faults of a write stop it as a file that cannot be written or a full disk.
TEST(WriteStopOf, TellsAReadFaultAsOne) {
  const struct {
    int code;
    EWriteStop stop;
  } cases[] = {
      {SQLITE_IOERR_READ, EWriteStop::Unreadable},
      {SQLITE_IOERR_SHORT_READ, EWriteStop::Unreadable},
      {SQLITE_IOERR_FSTAT, EWriteStop::Unreadable},
      {SQLITE_IOERR_MMAP, EWriteStop::Unreadable},
      {SQLITE_IOERR_CORRUPTFS, EWriteStop::Unreadable},
      {SQLITE_IOERR_WRITE, EWriteStop::Unwritable},
      {SQLITE_IOERR_FSYNC, EWriteStop::Unwritable},
      {SQLITE_IOERR, EWriteStop::Unwritable},
      {SQLITE_FULL, EWriteStop::DiskFull},
      {SQLITE_CORRUPT, EWriteStop::None},
  };
  for (const auto& c : cases) EXPECT_EQ(WriteStopOf(c.code), c.stop) << c.code;
}

}  // namespace
