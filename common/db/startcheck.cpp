/*
 * Decides whether the control and project databases can be read and saved, and turns what it finds
 * into message text. The checks at the bottom return a reason, empty meaning no problem; the
 * functions above them wrap that reason in a message, and the outermost ones show it in a box or
 * throw it as CStartFailure. Reading and saving are judged separately, so a database that can be
 * read but not written stops no start-up here. Callers must test the returned string for
 * emptiness, since a non-empty result is the failure.
 */
#include "common/db/startcheck.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <variant>

#include "common/db/ctrltables.h"
#include "common/db/database.h"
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

// Uses the error_code overloads, so a file system error gives a state instead of an exception.
// Whatever is not a regular file counts as Missing, a folder of that name included, and so does a
// file whose size cannot be read.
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
    // SQLite can put off reading a file until the first statement, so the count also brings out a
    // file that opens but is not a database. A database without tables gives 0 and gets its own
    // reason.
    auto conn = CDbConnection::Get(path);
    const CDbValue tables =
        conn->QueryValue("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'");
    if (std::get<std::int64_t>(tables) == 0) return kReasonNoTables;
    return {};
  } catch (const CDBException& e) {
    return DatabaseFaultReason(e, file);
  }
}

// Opens one master table and looks only at whether a first row exists. A failed open, an empty
// table and a database exception each give their own reason; the table's name goes into it,
// because several masters share this template.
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

}  // namespace

std::string ProjectDatabaseProblem(const std::string& projectFolder) {
  // Tested before the file, so that a missing folder is named itself rather than reported as a
  // missing database in it.
  if (!rbfs::IsDirectory(projectFolder))
    return rbtext::Format(kMsgProjectUnusable,
                          FileAndReason(projectFolder, kReasonNoFolder).c_str());
  const std::string path = rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile);
  switch (StateOf(path)) {
    case EFileState::Missing:
      return rbtext::Format(kMsgProjectUnusable, FileAndReason(path, kReasonNoFile).c_str());
    // SQLite takes a zero-byte file for a valid database without tables, so this state is caught
    // before opening; OpenProblem would only report that there are no tables.
    case EFileState::Empty:
      return rbtext::Format(kMsgProjectEmpty, path.c_str());
    case EFileState::Present:
      break;
  }
  const std::string reason = OpenProblem(path, EDatabaseFile::Project);
  if (reason.empty()) return {};
  return rbtext::Format(kMsgProjectUnusable, FileAndReason(path, reason).c_str());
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
      // Each master is read only while no reason has been found, so the message carries the first
      // fault and no table is opened in a file that already failed.
      if (reason.empty()) reason = MasterProblem<CCtrlDBSizeInfo>(programFolder);
      if (reason.empty()) reason = MasterProblem<CCtrlDBMatrial>(programFolder);
      if (reason.empty()) reason = MasterProblem<CCtrlDBPartInfo>(programFolder);
      break;
  }
  if (reason.empty()) return {};
  return rbtext::Format(kMsgControlUnusable, FileAndReason(path, reason).c_str());
}

// The format must hold exactly two "%s", the path first and the reason second; another count or
// order would not match the arguments passed here.
std::string SaveProblemText(const std::string& folder, const std::string& file,
                            const char* format) {
  const std::string path = rbfs::ResolveCaseInsensitive(folder, file);
  const std::string reason = SaveProblemReason(folder, path);
  if (reason.empty()) return {};
  return rbtext::Format(format, path.c_str(), reason.c_str());
}

std::string ReplaceProblemText(const std::string& path, const char* what) {
  const std::string reason = ReplaceProblemReason(path);
  if (reason.empty()) return {};
  return rbtext::Format(kMsgFileNotReplaceable, what, path.c_str(), reason.c_str());
}

std::string ProjectSaveProblem(const std::string& projectFolder, const char* format) {
  // Without this, an empty folder would be checked as if it were a project's; no project chosen is
  // not a save problem.
  if (projectFolder.empty()) return {};
  return SaveProblemText(projectFolder, kProjectDbFile, format);
}

std::string ProjectSaveProblem(const std::string& projectFolder) {
  return ProjectSaveProblem(projectFolder, kMsgProjectNotSavable);
}

std::string ProjectWriteRefusal(const std::string& projectFolder, const char* action) {
  if (projectFolder.empty()) return {};
  const std::string path = rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile);
  const std::string reason = SaveProblemReason(projectFolder, path);
  if (reason.empty()) return {};
  // Fills four places in the format in this order: action, file, reason, advice. The advice is
  // picked from the reason text, so the two belong together.
  return rbtext::Format(kMsgProjectWriteRefused, action, path.c_str(), reason.c_str(),
                        SaveProblemAdvice(reason));
}

bool ProjectTakesWrites(const std::string& projectFolder, const char* action) {
  const std::string refusal = ProjectWriteRefusal(projectFolder, action);
  if (refusal.empty()) return true;
  rbui::Ui().MessageBox(refusal, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  return false;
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

// Reports only the case in which the table check met another program's lock. Missing tables are
// listed from the same connection that ran the check, joined by "、": two names A and B read "A、B".
std::string ProjectTablesProblem(const std::string& projectFolder) {
  try {
    CCtrlDBProcData rs;
    rs.m_strFolder = projectFolder;
    const std::shared_ptr<CDbConnection> conn = rs.Connection();  // runs the table check
    // This flag is meaningful only after Connection() above has run the check, so the two lines
    // must keep their order.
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
  // The table check runs only when the project can be saved, so the user gets at most one box from
  // this call.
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
  // Comes first because the project folder is read from this same control database.
  RequireUsableControlDatabase(programFolder);
  CCtrlDBWorkFolder work;
  work.m_strFolder = programFolder;
  std::string fault;
  std::string project = work.GetFolder(&fault);
  // A fault and an empty folder are different results: a failed read ends the start, while an
  // empty folder without a fault goes back to the caller as "no project chosen".
  if (!fault.empty()) throw rbapp::CStartFailure(fault);
  if (project.empty()) return project;
  RequireUsableProjectDatabase(project);
  // The result is deliberately unused: the warning does not keep the folder from being returned.
  TellIfProjectCannotBeSaved(project);
  return project;
}

}  // namespace rbdb
