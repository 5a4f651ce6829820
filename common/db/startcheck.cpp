#include "common/db/startcheck.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <iostream>
#include <filesystem>
#include <system_error>
#include <variant>

#include "common/db/ctrltables.h"
#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/locations.h"
#include "common/db/procdata.h"
#include "common/db/schema.h"
#include "common/platform/files.h"
#include "common/platform/guardedmain.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"

namespace rbdb {

namespace {

enum class EFileState { Missing, Empty, Present };

EFileState StateOf(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return EFileState::Missing;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return EFileState::Missing;
  return size == 0 ? EFileState::Empty : EFileState::Present;
}

// Opens the file and reads its schema. The reason it cannot be used, else empty.
std::string OpenProblem(const std::string& path, EDatabaseFile file) {
  try {
    auto conn = CDbConnection::Get(path);
    const CDbValue tables =
        conn->QueryValue("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'");
    if (std::get<std::int64_t>(tables) == 0) return kReasonNoTables;
    return {};
  } catch (const CDBException& e) {
    return DatabaseFaultReason(e, file);
  }
}

template <class Rs>
std::string MasterProblem(const std::string& programFolder) {
  Rs rs;
  rs.m_strFolder = programFolder;
  try {
    CRecordsetOpen<Rs> open(rs);
    if (!open) return rbtext::Format(kReasonTableUnreadable, rs.GetDefaultSQL().c_str());
    if (rs.IsEOF()) return rbtext::Format(kReasonNoRows, rs.GetDefaultSQL().c_str());
    return {};
  } catch (const CDBException& e) {
    return DatabaseFaultReason(e, EDatabaseFile::Control, rs.GetDefaultSQL());
  }
}

// The table a failed statement read: the first "FROM [Table]" of its text, else empty.
std::string StatementTable(const std::string& what) {
  const std::string reason = DbErrorReason(what);
  if (reason.size() == what.size()) return {};
  const std::size_t from = what.find(" FROM [", reason.size());
  if (from == std::string::npos) return {};
  const std::size_t end = what.find(']', from + 7);
  if (end == std::string::npos) return {};
  return what.substr(from + 6, end - from - 5);
}

}  // namespace

namespace {

struct CFaultWords {
  std::string reason;
  std::string advice;  // empty: none
};

// Why a write to the database file `path` cannot succeed, by what the file system says of the
// file and its folder now; `fallback` when it says nothing is wrong.
std::string UnwritableReason(const std::string& path, const char* fallback) {
  if (path.empty()) return fallback;
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  if (!rbfs::IsDirectory(folder)) return kReasonNoFolder;
  if (StateOf(path) == EFileState::Missing) return kReasonNoFile;
  const std::string reason = SaveProblemReason(folder, path);
  return reason.empty() ? std::string(fallback) : reason;
}

CFaultWords FaultWords(const CDBException& e, EDatabaseFile file, const std::string& table) {
  const std::string what = e.what();
  std::string named = StatementTable(what);
  if (named.empty()) named = table;
  // No way of restoring is told for another file.
  const std::string restore = file == EDatabaseFile::Project   ? kAdviceRestoreProject
                              : file == EDatabaseFile::Control ? kAdviceRestoreControl
                                                               : "";
  switch (WriteStopOf(e.m_nRetCode)) {
    case EWriteStop::DiskFull:
      return {kReasonDiskFull, kAdviceFreeSpace};
    case EWriteStop::Unwritable:
      if ((e.m_nRetCode & 0xff) == SQLITE_CANTOPEN) {
        // The file itself, or the journal SQLite makes beside it for a write.
        const std::string reason = UnwritableReason(e.m_strFile, kReasonCannotOpen);
        return {reason, reason == kReasonCannotOpen ? kAdviceCheckDisk : kAdviceWritable};
      }
      return {UnwritableReason(e.m_strFile, (e.m_nRetCode & 0xff) == SQLITE_IOERR
                                                ? kReasonWriteFault
                                                : kReasonFileNotWritable),
              kAdviceWritable};
    case EWriteStop::Unreadable:
      return {kReasonReadFault, kAdviceCheckDisk};
    case EWriteStop::NumbersUsedUp: {
      // The save's own refusal, not the engine's: its text says which numbers would pass the
      // largest, then what to do.
      const std::size_t end = what.find('\n');
      if (end == std::string::npos) return {what, {}};
      return {what.substr(0, end), what.substr(end + 1)};
    }
    case EWriteStop::None:
    case EWriteStop::LinesUnreadable:
      break;
  }
  switch (e.m_nRetCode & 0xff) {
    case SQLITE_CORRUPT:
      return {named.empty() ? std::string(kReasonDamagedFile)
                            : rbtext::Format(kReasonDamagedTable, named.c_str()),
              restore};
    case SQLITE_NOTADB:
      return {kReasonNotADatabase, restore};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {kReasonBusy, kAdviceBusy};
    default:
      if (const std::string kNoTable = "no such table: "; what.rfind(kNoTable, 0) == 0) {
        const std::size_t end = DbErrorReason(what).size();
        if (named.empty()) named = "[" + what.substr(kNoTable.size(), end - kNoTable.size()) + "]";
        return {rbtext::Format(kReasonMissingTable, named.c_str()), restore};
      }
      return {kReasonOtherFault, {}};
  }
}

}  // namespace

std::string DatabaseFaultText(const CDBException& e, EDatabaseFile file,
                              const std::string& table) {
  const CFaultWords words = FaultWords(e, file, table);
  return words.advice.empty() ? words.reason : words.reason + "\n" + words.advice;
}

std::string DatabaseFaultReason(const CDBException& e, EDatabaseFile file,
                                const std::string& table) {
  const std::string& program = rbapp::RunningProgram();
  std::cerr << (program.empty() ? std::string("database") : program) << ": " << e.what() << '\n';
  return DatabaseFaultText(e, file, table);
}

std::string DatabaseFaultBrief(const CDBException& e, const std::string& table) {
  return FaultWords(e, EDatabaseFile::Project, table).reason;
}

std::string ProjectUnwritableReason(const std::string& path, const std::string& what) {
  return DatabaseFaultReason(CDBException(what, SQLITE_READONLY, path), EDatabaseFile::Project);
}

std::string ProjectDatabaseProblem(const std::string& projectFolder) {
  if (!rbfs::IsDirectory(projectFolder))
    return rbtext::Format(kMsgProjectUnusable, projectFolder.c_str(), kReasonNoFolder);
  const std::string path = rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile);
  switch (StateOf(path)) {
    case EFileState::Missing:
      return rbtext::Format(kMsgProjectUnusable, path.c_str(), kReasonNoFile);
    case EFileState::Empty:
      return rbtext::Format(kMsgProjectEmpty, path.c_str());
    case EFileState::Present:
      break;
  }
  const std::string reason = OpenProblem(path, EDatabaseFile::Project);
  if (reason.empty()) return {};
  return rbtext::Format(kMsgProjectUnusable, path.c_str(), reason.c_str());
}

std::string ControlDatabaseProblem(const std::string& programFolder) {
  const std::string path = rbfs::ResolveCaseInsensitive(programFolder, kControlDbFile);
  std::string reason;
  switch (StateOf(path)) {
    case EFileState::Missing:
      reason = kReasonNoFile;
      break;
    case EFileState::Empty:
      reason = "0 バイト";
      break;
    case EFileState::Present:
      reason = OpenProblem(path, EDatabaseFile::Control);
      if (reason.empty()) reason = MasterProblem<CCtrlDBSizeInfo>(programFolder);
      if (reason.empty()) reason = MasterProblem<CCtrlDBMatrial>(programFolder);
      if (reason.empty()) reason = MasterProblem<CCtrlDBPartInfo>(programFolder);
      break;
  }
  if (reason.empty()) return {};
  return rbtext::Format(kMsgControlUnusable, path.c_str(), reason.c_str());
}

namespace {

// Whether this process's user may write `path` (`folder`: make files in it); as the effective
// user, so that a program run for another user is judged as that user.
bool MayWrite(const std::string& path, bool folder, int* error) {
  if (::faccessat(AT_FDCWD, path.c_str(), folder ? (W_OK | X_OK) : W_OK, AT_EACCESS) == 0)
    return true;
  *error = errno;
  return false;
}

}  // namespace

std::string SaveProblemReason(const std::string& folder, const std::string& path) {
  int error = 0;
  const char* reason = nullptr;
  if (!MayWrite(path, false, &error))
    reason = kReasonFileNotWritable;
  else if (!MayWrite(folder, true, &error))
    reason = kReasonFolderNotWritable;
  if (reason == nullptr) return {};
  if (error == EROFS) reason = kReasonReadOnlyFileSystem;
  return reason;
}

std::string SaveProblemText(const std::string& folder, const std::string& file,
                            const char* format) {
  const std::string path = rbfs::ResolveCaseInsensitive(folder, file);
  const std::string reason = SaveProblemReason(folder, path);
  if (reason.empty()) return {};
  return rbtext::Format(format, path.c_str(), reason.c_str());
}

std::string ProjectSaveProblem(const std::string& projectFolder) {
  return SaveProblemText(projectFolder, kProjectDbFile, kMsgProjectNotSavable);
}

std::string ControlSaveProblem(const std::string& programFolder) {
  return SaveProblemText(programFolder, kControlDbFile, kMsgControlNotSavable);
}

std::string NoProjectChosenMessage(const std::string& programFolder) {
  return rbtext::Format(kMsgNoProjectChosen,
                        rbfs::ResolveCaseInsensitive(programFolder, kControlDbFile).c_str());
}

bool ControlDatabaseUsable(const std::string& programFolder, const std::string& caption) {
  const std::string problem = ControlDatabaseProblem(programFolder);
  if (problem.empty()) return true;
  rbui::Ui().MessageBox(problem, caption, rbui::Buttons::Ok, rbui::Icon::Error);
  return false;
}

namespace {

// A warning captioned with the running program's name; true when there is nothing to tell.
bool TellSaveProblem(const std::string& problem) {
  if (problem.empty()) return true;
  const std::string& program = rbapp::RunningProgram();
  rbui::Ui().MessageBox(problem, program.empty() ? rbui::kCaptionConfirm : program,
                        rbui::Buttons::Ok, rbui::Icon::Warning);
  return false;
}

}  // namespace

std::string ProjectTablesProblem(const std::string& projectFolder) {
  try {
    CCtrlDBProcData rs;
    rs.m_strFolder = projectFolder;
    const std::shared_ptr<CDbConnection> conn = rs.Connection();  // runs the table check
    if (!conn->m_bTablesCheckBusy) return {};
    const std::vector<std::string> missing = MissingProjectTables(*conn);
    if (missing.empty()) return {};
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : "、") + name;
    return rbtext::Format(kMsgProjectTablesMissing, conn->Path().c_str(), names.c_str());
  } catch (const CDBException&) {
    return {};  // told where the project is read
  }
}

bool TellIfProjectCannotBeSaved(const std::string& projectFolder) {
  if (!TellSaveProblem(ProjectSaveProblem(projectFolder))) return false;
  return TellSaveProblem(ProjectTablesProblem(projectFolder));
}

bool TellIfControlCannotBeSaved(const std::string& programFolder) {
  return TellSaveProblem(ControlSaveProblem(programFolder));
}

void RequireUsableControlDatabase(const std::string& programFolder) {
  const std::string problem = ControlDatabaseProblem(programFolder);
  if (!problem.empty()) throw rbapp::CStartFailure(problem);
}

void RequireUsableProjectDatabase(const std::string& projectFolder) {
  const std::string problem = ProjectDatabaseProblem(projectFolder);
  if (!problem.empty()) throw rbapp::CStartFailure(problem);
}

void RequireUsableDatabases(const std::string& programFolder, const std::string& projectFolder) {
  RequireUsableControlDatabase(programFolder);
  if (!projectFolder.empty()) RequireUsableProjectDatabase(projectFolder);
}

std::string FindUsableProject(const std::string& programFolder) {
  RequireUsableControlDatabase(programFolder);
  CCtrlDBWorkFolder work;
  work.m_strFolder = programFolder;
  std::string project = work.GetFolder();
  if (project.empty()) return project;
  RequireUsableProjectDatabase(project);
  TellIfProjectCannotBeSaved(project);
  return project;
}

}  // namespace rbdb
