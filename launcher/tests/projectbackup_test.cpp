/*
 * Saves and restores real SQLite project databases in temporary folders, then checks the return
 * value, the recorded messages and what is left on disk. The fixture starts every test with
 * ConstructionName set to 第一現場 and a recording UI that holds queued answers. Restore tests mostly
 * save first and then change the name to 変更後, so the name read back tells which content the
 * project holds. Contents are read through CDbConnection or the header loader, while soundness is
 * checked through a separate raw SQLite handle. Tests that change file modes put them back before
 * cleaning up, because later cases reuse the same paths.
 */
#include "launcher/projectbackup.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/projectheader.h"
#include "common/db/startcheck.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/db/testing/nofault.h"

namespace {

namespace fs = std::filesystem;

std::string ConstructionName(const std::string& projectFolder) {
  CCtrlDBInfomation info;
  info.m_strFolder = projectFolder;
  CInformationRecord record;
  if (!info.LoadTexts(&record, dbtest::NoFault())) return "<none>";
  return record.ConstructionName;
}

// The UPDATE has no WHERE, so it sets the name in every row of the table. An empty table would be
// left empty.
void SetConstructionName(const std::string& db, const std::string& name) {
  auto conn = CDbConnection::Get(db);
  conn->Exec("UPDATE [Information] SET [ConstructionName] = ?", {name});
}

// Gives the first row of the check, which is "ok" for a sound database and otherwise describes a
// problem. If the file cannot be opened or the check cannot run, the result stays "<error>", so
// neither case can pass for "ok".
std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  // Read-only mode also means that a missing file is not created by the check.
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  std::string result = "<error>";
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  // Finalizing a null statement does nothing, so a failed prepare can share this cleanup.
  sqlite3_finalize(stmt);
  sqlite3_close_v2(db);
  return result;
}

class ProjectBackupTest : public ::testing::Test {
 protected:
  void SetUp() override { SetConstructionName(m_fixture.ProjectDb(), "第一現場"); }

  // At least one message must have been recorded, as back() on an empty vector is undefined. Where
  // the count matters, tests assert it first.
  const rbui::CRecordingUi::Message& LastMessage() const { return m_ui.messages.back(); }

  CProjectFixture m_fixture;
  CTempFolder m_media;  // the external storage
  rbui::CRecordingUi m_ui;
  // Declared after m_ui because it refers to it: members are built in order and destroyed in
  // reverse, so the UI outlives its registration.
  rbui::CScopedUi m_scoped{m_ui};
};

TEST_F(ProjectBackupTest, SaveMakesASoundCopyAndReplacesAnExistingFile) {
  const std::string target = m_media / "QVCONST.MDB";
  {
    // The inner scope closes the stream, so the old bytes are on disk before the save meets the
    // file.
    std::ofstream old(target);
    old << "an older file that is not even a database";
  }
  ASSERT_TRUE(SaveProjectDatabase(m_fixture.ProjectFolder(), target));
  EXPECT_EQ(m_ui.beeps, 1);
  ASSERT_EQ(m_ui.messages.size(), 1u);
  EXPECT_EQ(LastMessage().text, "保存処理を正常終了しました。");
  EXPECT_EQ(LastMessage().caption, "確認");
  EXPECT_EQ(IntegrityCheck(target), "ok");
  EXPECT_TRUE(IsProjectDatabaseFile(target));
  EXPECT_EQ(ConstructionName(m_media.Path()), "第一現場");
  // No temporary file is left beside the copy.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_media.Path()), fs::directory_iterator()), 1);
}

// A save while another program holds a write transaction open still copies the committed state.
TEST_F(ProjectBackupTest, SaveWhileAnotherConnectionWritesCopiesTheCommittedState) {
  // A raw handle stands for the other program, with locks separate from any connection held
  // through CDbConnection.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(m_fixture.ProjectDb().c_str(), &other), SQLITE_OK);
  // BEGIN alone takes no lock; it is the UPDATE that makes this connection the writer. The changed
  // row stays invisible to others until a commit, which never comes here.
  ASSERT_EQ(sqlite3_exec(other,
                         "BEGIN; UPDATE [Information] SET [ConstructionName] = 'uncommitted';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const std::string target = m_media / "copy.mdb";
  EXPECT_TRUE(SaveProjectDatabase(m_fixture.ProjectFolder(), target));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(IntegrityCheck(target), "ok");
  // The copy needs the project file name before ConstructionName can find it by folder.
  fs::rename(target, m_media / "QVCONST.MDB");
  EXPECT_EQ(ConstructionName(m_media.Path()), "第一現場");
}

TEST_F(ProjectBackupTest, SaveFailuresAreReportedNeverAsSuccess) {
  struct Case {
    std::string name, destination;
  };
  const std::string existingFolder = m_media.Path();
  for (const Case& c : {Case{"a folder", existingFolder},
                        Case{"the project database itself", m_fixture.ProjectDb()}}) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the count of one below belongs to this save alone.
    m_ui.messages.clear();
    EXPECT_FALSE(SaveProjectDatabase(m_fixture.ProjectFolder(), c.destination));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(LastMessage().text, "正常に保存処理を行えませんでした！");
    EXPECT_EQ(LastMessage().caption, "エラー");
  }
  // The project is as it was.
  EXPECT_EQ(ConstructionName(m_fixture.ProjectFolder()), "第一現場");
  EXPECT_EQ(IntegrityCheck(m_fixture.ProjectDb()), "ok");

  // A project folder without its database has nothing to save.
  CTempFolder empty;
  // The target must not appear either: a save that created its output before looking for the
  // source would leave an empty x.mdb.
  EXPECT_FALSE(SaveProjectDatabase(empty.Path(), m_media / "x.mdb"));
  EXPECT_EQ(LastMessage().text, "正常に保存処理を行えませんでした！");
  EXPECT_FALSE(fs::exists(m_media / "x.mdb"));
}

// Reads raw bytes, whitespace and NULs included. A missing file gives an empty string, so two
// equal results do not prove that the file exists.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sorted because directory iteration has no defined order; without it two listings of the same
// folder could differ.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A save onto a file this user cannot replace (another project's database no one may write, a
// folder no one may write or none at all) is refused before anything is written beside it,
// naming the file and why, whoever runs: the file keeps its bytes and its mode.
TEST_F(ProjectBackupTest, SaveRefusesATargetItCannotReplaceNamingTheFileAndWhy) {
  const std::string other = m_media / "other";
  const struct {
    const char* name;
    std::string target;
    mode_t file, folder;  // 0: no file
    const char* reason;
  } cases[] = {
      {"another project's database no one may write", other + "/QVCONST.MDB", 0444, 0755,
       kReasonFileNotWritable},
      {"a folder no one may write", other + "/QVCONST.MDB", 0, 0555, kReasonFolderNotWritable},
      {"a folder no one may write, a file in it", other + "/QVCONST.MDB", 0644, 0555,
       kReasonFolderNotWritable},
      {"a missing folder", m_media / "no/such/folder/QVCONST.MDB", 0, 0755, kReasonNoFolder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(other);
    if (c.file != 0) {
      // The existing target is made by a real save while the folder is still writable; only
      // afterwards are the file and folder modes tightened. Its messages are cleared before the
      // save under test.
      ASSERT_TRUE(SaveProjectDatabase(m_fixture.ProjectFolder(), c.target));
      ::chmod(c.target.c_str(), c.file);
    }
    ::chmod(other.c_str(), c.folder);
    const std::string before = FileBytes(c.target);
    // Both folder modes used, 0755 and 0555, keep the read and search bits, so the folder can
    // still be listed.
    const std::vector<std::string> entries = FolderEntries(other);
    m_ui.messages.clear();
    EXPECT_FALSE(SaveProjectDatabase(m_fixture.ProjectFolder(), c.target));
    ::chmod(other.c_str(), 0755);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(LastMessage().text,
              rbtext::Format(kMsgFileNotReplaceable, kSaveWhat, c.target.c_str(), c.reason));
    EXPECT_EQ(LastMessage().caption, "エラー");
    EXPECT_EQ(FolderEntries(other), entries) << "nothing made beside it";
    if (c.file != 0) {
      EXPECT_EQ(FileBytes(c.target), before);
      // The fs::perms values equal the POSIX mode bits, so 0444 can be cast and compared directly.
      EXPECT_EQ(fs::status(c.target).permissions(), static_cast<fs::perms>(c.file));
    }
    // Connections are released before the folder is deleted, since the next case builds new files
    // at the same paths.
    CDbConnection::ReleaseAll();
    fs::permissions(other, fs::perms::owner_all);
    fs::remove_all(other);
  }
}

// A restore into a project whose database, or the copy kept beside it, this user cannot replace
// is refused before its question and before anything is written, naming the file and why.
TEST_F(ProjectBackupTest, RestoreRefusesAProjectItCannotReplaceBeforeAsking) {
  const std::string saved = m_media / "QVCONST.MDB";
  ASSERT_TRUE(SaveProjectDatabase(m_fixture.ProjectFolder(), saved));
  // The project now differs from the saved copy, so a restore that went through by mistake would
  // bring 第一現場 back and fail the last check.
  SetConstructionName(m_fixture.ProjectDb(), "変更後");
  CDbConnection::ReleaseAll();
  const std::string folder = m_fixture.ProjectFolder(), db = m_fixture.ProjectDb();
  const std::string keep = folder + "/QVCONST.BAK";
  const struct {
    const char* name;
    mode_t db, keep, folder;  // keep 0: none kept yet
    // The file the message must name. With an unwritable folder that is still the database, not
    // the folder.
    std::string named;
    const char* reason;
  } cases[] = {
      {"project database no one may write", 0444, 0, 0755, db, kReasonFileNotWritable},
      {"project folder no one may write", 0644, 0, 0555, db, kReasonFolderNotWritable},
      {"kept copy no one may write", 0644, 0444, 0755, keep, kReasonFileNotWritable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.keep != 0) {
      // Needs a writable folder, which holds here because each round sets it back to 0755 after
      // its restore attempt.
      fs::copy_file(saved, keep, fs::copy_options::overwrite_existing);
      ::chmod(keep.c_str(), c.keep);
    }
    ::chmod(db.c_str(), c.db);
    ::chmod(folder.c_str(), c.folder);
    // With no kept copy yet, keptBefore is empty, and the comparison of folder entries is what
    // shows that none was made.
    const std::string before = FileBytes(db), keptBefore = FileBytes(keep);
    const std::vector<std::string> entries = FolderEntries(folder);
    m_ui.messages.clear();  // a question would be answered Yes
    EXPECT_FALSE(RestoreProjectDatabase(folder, saved));
    ::chmod(folder.c_str(), 0755);
    ::chmod(db.c_str(), 0644);
    ASSERT_EQ(m_ui.messages.size(), 1u) << "no question first";
    EXPECT_EQ(LastMessage().text,
              rbtext::Format(kMsgFileNotReplaceable, kRestoreWhat, c.named.c_str(), c.reason));
    EXPECT_EQ(FileBytes(db), before);
    EXPECT_EQ(FileBytes(keep), keptBefore);
    EXPECT_EQ(FolderEntries(folder), entries) << "nothing made beside it";
    CDbConnection::ReleaseAll();
    // Deleting depends on the folder's mode, not the file's, so a 0444 copy goes too. Where there
    // is none, remove just returns false.
    fs::remove(keep);
  }
  EXPECT_EQ(ConstructionName(folder), "変更後");
}

TEST_F(ProjectBackupTest, RestoreBringsTheSavedHeaderBackAndKeepsTheReplacedDatabase) {
  const std::string saved = m_media / "QVCONST.MDB";
  ASSERT_TRUE(SaveProjectDatabase(m_fixture.ProjectFolder(), saved));
  SetConstructionName(m_fixture.ProjectDb(), "変更後");
  // This process keeps a connection to the project database open across the restore.
  auto cached = CDbConnection::Get(m_fixture.ProjectDb());

  m_ui.messages.clear();
  m_ui.QueueAnswer(rbui::Answer::Yes);
  ASSERT_TRUE(RestoreProjectDatabase(m_fixture.ProjectFolder(), saved));
  // Exactly two: the question, then the completion notice.
  ASSERT_EQ(m_ui.messages.size(), 2u);
  EXPECT_EQ(m_ui.messages[0].caption, "確認");
  EXPECT_EQ(m_ui.messages[0].buttons, rbui::Buttons::YesNo);
  EXPECT_EQ(LastMessage().text, "復帰処理を正常終了しました。");
  EXPECT_EQ(LastMessage().caption, "確認");

  EXPECT_EQ(ConstructionName(m_fixture.ProjectFolder()), "第一現場");
  // Reads through the connection opened before the restore, which must see the restored row and
  // not the content it was opened on.
  EXPECT_EQ(std::get<std::string>(
                cached->QueryValue("SELECT [ConstructionName] FROM [Information]")),
            "第一現場");
  EXPECT_EQ(IntegrityCheck(m_fixture.ProjectDb()), "ok");
  // The replaced content is kept beside it.
  const std::string kept = m_fixture.ProjectFolder() + "/QVCONST.BAK";
  ASSERT_TRUE(IsProjectDatabaseFile(kept));
  // The kept copy must hold the name from just before the restore, 変更後, not the saved one.
  auto keptConn = CDbConnection::Get(kept);
  EXPECT_EQ(std::get<std::string>(
                keptConn->QueryValue("SELECT [ConstructionName] FROM [Information]")),
            "変更後");
}

TEST_F(ProjectBackupTest, RestoreRefusesFilesThatAreNoProjectDatabase) {
  const std::string text = m_media / "notes.txt";
  {
    std::ofstream out(text);
    // Matches the SQLite signature for 15 characters, but the 16th byte is a space where a real
    // header has a NUL.
    out << "SQLite format 3 is what this line pretends, but it is text.\n";
  }
  const std::string truncated = m_media / "half.mdb";
  {
    std::ifstream in(m_fixture.ProjectDb(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::ofstream out(truncated, std::ios::binary);
    // The first half keeps a genuine header, so looking at the signature alone would accept this
    // file.
    out << bytes.substr(0, bytes.size() / 2);
  }
  // Besides the text and the half file, the sources are a database of another kind, a path that
  // does not exist and a folder.
  for (const std::string& source :
       {text, truncated, m_fixture.ControlDb(), std::string(m_media / "missing.mdb"),
        m_media.Path()}) {
    SCOPED_TRACE(source);
    m_ui.messages.clear();
    EXPECT_FALSE(RestoreProjectDatabase(m_fixture.ProjectFolder(), source));
    ASSERT_EQ(m_ui.messages.size(), 1u);  // no question first
    EXPECT_EQ(LastMessage().text, "指定されたファイルは登録データではありません。");
    EXPECT_EQ(LastMessage().caption, "エラー");
  }
  EXPECT_EQ(ConstructionName(m_fixture.ProjectFolder()), "第一現場");
  EXPECT_EQ(IntegrityCheck(m_fixture.ProjectDb()), "ok");
  // No kept copy means the refusal came before the project was touched.
  EXPECT_FALSE(fs::exists(m_fixture.ProjectFolder() + "/QVCONST.BAK"));
}

TEST_F(ProjectBackupTest, AnsweringNoLeavesTheProjectAsItWas) {
  const std::string saved = m_media / "QVCONST.MDB";
  ASSERT_TRUE(SaveProjectDatabase(m_fixture.ProjectFolder(), saved));
  SetConstructionName(m_fixture.ProjectDb(), "変更後");
  m_ui.messages.clear();
  m_ui.QueueAnswer(rbui::Answer::No);
  // Declining returns false like a failure does, but no error message follows the question.
  EXPECT_FALSE(RestoreProjectDatabase(m_fixture.ProjectFolder(), saved));
  EXPECT_EQ(m_ui.messages.size(), 1u);  // only the question
  EXPECT_EQ(ConstructionName(m_fixture.ProjectFolder()), "変更後");
}

// Another program reading the project inside a transaction: the restore cannot take the
// database, reports the failure, and the project stays whole and unchanged.
TEST_F(ProjectBackupTest, RestoreWhileTheProjectIsInUseFailsCleanly) {
  const std::string saved = m_media / "QVCONST.MDB";
  ASSERT_TRUE(SaveProjectDatabase(m_fixture.ProjectFolder(), saved));
  SetConstructionName(m_fixture.ProjectDb(), "変更後");

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(m_fixture.ProjectDb().c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once, without a write, and holds it until the ROLLBACK.
  // Other connections can still read but cannot write.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  m_ui.messages.clear();
  // The answer is Yes, so the failure below comes from the lock and not from a declined question.
  m_ui.QueueAnswer(rbui::Answer::Yes);
  EXPECT_FALSE(RestoreProjectDatabase(m_fixture.ProjectFolder(), saved));
  EXPECT_EQ(LastMessage().text, "正常に復帰処理を行えませんでした！");
  EXPECT_EQ(LastMessage().caption, "エラー");
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_EQ(ConstructionName(m_fixture.ProjectFolder()), "変更後");
  EXPECT_EQ(IntegrityCheck(m_fixture.ProjectDb()), "ok");
}

TEST_F(ProjectBackupTest, RestoringTheProjectDatabaseOntoItselfIsRefused) {
  EXPECT_FALSE(RestoreProjectDatabase(m_fixture.ProjectFolder(), m_fixture.ProjectDb()));
  // The source is a genuine project database, so the general restore failure is expected here
  // rather than the message for files of the wrong kind.
  EXPECT_EQ(LastMessage().text, "正常に復帰処理を行えませんでした！");
  EXPECT_EQ(ConstructionName(m_fixture.ProjectFolder()), "第一現場");
}

}  // namespace
