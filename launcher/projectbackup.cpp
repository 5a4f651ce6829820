#include "launcher/projectbackup.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/locations.h"
#include "common/db/startcheck.h"
#include "common/platform/files.h"
#include "common/platform/uiservices.h"

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void ShowError(const std::string& text) {
  rbui::Ui().MessageBox(text, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
}

void ShowDone(const char* text) {
  rbui::Ui().MessageBox(text, rbui::kCaptionConfirm, rbui::Buttons::Ok, rbui::Icon::Information);
}

// The project database of a folder, its name matched without regard to case. Kept to this file:
// the project picker has its own function of this name.
std::string ProjectDatabasePath(const std::string& projectFolder) {
  return rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile);
}

}  // namespace

bool IsProjectDatabaseFile(const std::string& path) {
  if (!rbfs::Exists(path) || rbfs::IsDirectory(path)) return false;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return false;
  }
  sqlite3_busy_timeout(db, 2000);
  bool ok = false;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    const unsigned char* result = sqlite3_column_text(stmt, 0);
    ok = result && std::string(reinterpret_cast<const char*>(result)) == "ok";
  }
  sqlite3_finalize(stmt);
  if (ok) {
    ok = false;
    stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                           "name IN ('Information', 'LogData') COLLATE NOCASE",
                           -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      ok = sqlite3_column_int(stmt, 0) == 2;
    sqlite3_finalize(stmt);
  }
  sqlite3_close_v2(db);
  return ok;
}

bool SaveProjectDatabase(const std::string& projectFolder, const std::string& destination) {
  rbui::Ui().Beep();
  const std::string source = ProjectDatabasePath(projectFolder);
  bool saved = false;
  // A file no one may write (another project's database made read-only) is refused, named with
  // why, before anything is written beside it.
  if (!destination.empty()) {
    if (const std::string refused = rbdb::ReplaceProblemText(destination, kSaveWhat);
        !refused.empty()) {
      ShowError(refused);
      return false;
    }
  }
  // Saving onto the project database itself would replace the file under the programs that
  // have it open.
  if (rbfs::Exists(source) && !destination.empty() && !SameFile(source, destination)) {
    try {
      saved = CopyDatabaseToFile(source, destination) && rbfs::Exists(destination);
    } catch (const CDBException&) {
      saved = false;
    }
  }
  if (saved)
    ShowDone(kMsgSaveDone);
  else
    ShowError(kMsgSaveFailed);
  return saved;
}

bool RestoreProjectDatabase(const std::string& projectFolder, const std::string& source) {
  rbui::Ui().Beep();
  if (!IsProjectDatabaseFile(source)) {
    ShowError(kMsgRestoreNotProject);
    return false;
  }
  const std::string target = ProjectDatabasePath(projectFolder);
  if (SameFile(source, target)) {
    ShowError(kMsgRestoreFailed);
    return false;
  }
  // The project database, and the copy of it kept beside it, are looked at before the question
  // and before anything is written: one no one may write is refused, named with why.
  const std::string keep = rbfs::Join(projectFolder, kRestoreKeepFile);
  for (const std::string& file : {target, keep}) {
    if (const std::string refused = rbdb::ReplaceProblemText(file, kRestoreWhat);
        !refused.empty()) {
      ShowError(refused);
      return false;
    }
  }
  if (rbui::Ui().MessageBox(kMsgRestoreConfirm, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return false;

  bool restored = false;
  try {
    // Keep what is replaced; no restore without that copy.
    const bool kept = !rbfs::Exists(target) || CopyDatabaseToFile(target, keep);
    if (kept) {
      BackupDatabase(source, target);
      restored = true;
    }
  } catch (const CDBException&) {
    restored = false;
  }
  CDbConnection::Release(source);
  if (restored)
    ShowDone(kMsgRestoreDone);
  else
    ShowError(kMsgRestoreFailed);
  return restored;
}
