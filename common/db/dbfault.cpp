#include "common/db/dbfault.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "common/db/database.h"
#include "common/platform/files.h"
#include "common/platform/guardedmain.h"
#include "common/platform/text.h"

namespace rbdb {

namespace {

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

// The table a statement refused by a trigger wrote: StatementTable's, else the first
// "INTO [Table]" or "UPDATE [Table]" of its text; empty without one.
std::string WrittenTable(const std::string& what) {
  if (std::string read = StatementTable(what); !read.empty()) return read;
  const std::size_t statement = DbErrorReason(what).size();
  for (const char* verb : {" INTO [", "UPDATE ["}) {
    const std::size_t at = what.find(verb, statement);
    if (at == std::string::npos) continue;
    const std::size_t open = what.find('[', at);
    const std::size_t end = what.find(']', open);
    if (end != std::string::npos) return what.substr(open, end - open + 1);
  }
  return {};
}

// The column SQLite's message says a table lacks ("no such column: UpMode", "table AmountMode has
// no column named UpMode"), bracketed, and the table where the message names it; an empty column
// for any other message. A statement names a column its table lacks only when the table lost a
// column of its first layout: the project check adds the later ones.
struct CMissingColumn {
  std::string table, column;
};

std::string Bracketed(std::string name) {
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') return name;
  return "[" + name + "]";
}

CMissingColumn MissingColumnOf(const std::string& what) {
  const std::string reason = DbErrorReason(what);
  if (const std::string kNoColumn = "no such column: "; reason.rfind(kNoColumn, 0) == 0)
    return {{}, Bracketed(reason.substr(kNoColumn.size()))};
  const std::string kTable = "table ", kNoNamed = " has no column named ";
  const std::size_t at = reason.find(kNoNamed);
  if (reason.rfind(kTable, 0) != 0 || at == std::string::npos) return {};
  return {Bracketed(reason.substr(kTable.size(), at - kTable.size())),
          Bracketed(reason.substr(at + kNoNamed.size()))};
}

// What this process's user may do to `path` (`folder`: make files in it). The permission bits
// decide first: what they let no one write is read-only for every user, the superuser too,
// whom the system's own check lets through. Then the system's check as the effective user, so
// that a program run for another user is judged as that user; a refusal of a file or folder
// the bits let someone write is this user's, not the file's.
enum class EWriteRight { Writable, ReadOnly, NotThisUser, ReadOnlyDrive };

EWriteRight WriteRightOf(const std::string& path, bool folder) {
  // Looked at before the system's check, whose errno is read below.
  const bool noOneMay = rbfs::BitsLetNoOneWrite(path);
  const bool stated = rbfs::Exists(path);
  if (::faccessat(AT_FDCWD, path.c_str(), folder ? (W_OK | X_OK) : W_OK, AT_EACCESS) == 0)
    return noOneMay ? EWriteRight::ReadOnly : EWriteRight::Writable;
  if (errno == EROFS) return EWriteRight::ReadOnlyDrive;
  if (errno == EACCES && stated && !noOneMay) return EWriteRight::NotThisUser;
  return EWriteRight::ReadOnly;
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

struct CFaultWords {
  std::string reason;
  std::string advice;  // empty: none
};

// Why a write to the database file `path` cannot succeed, by what the file system says of the
// file and its folder now; `fallback` when it says nothing is wrong.
std::string UnwritableReason(const std::string& path, const char* fallback) {
  if (path.empty()) return fallback;
  const std::string reason = SaveProblemReason(rbfs::FolderOf(path), path);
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
  if (const auto* damage = dynamic_cast<const CDamagedDataException*>(&e)) {
    const std::string tableWords = TableOfFileWords(e.m_strFile, damage->m_strTable);
    if (damage->m_damage == CDamagedDataException::EDamage::MissingColumn)
      return {rbtext::Format(kReasonMissingColumn, tableWords.c_str(),
                             damage->m_strColumn.c_str()),
              restore};
    if (damage->m_strExpected.empty())
      return {rbtext::Format(kReasonEmptyValue, tableWords.c_str(),
                             DamagedRowWords(*damage).c_str(), damage->m_strColumn.c_str()),
              restore};
    return {rbtext::Format(kReasonDamagedValue, tableWords.c_str(),
                           DamagedRowWords(*damage).c_str(), damage->m_strColumn.c_str(),
                           damage->m_strExpected.c_str()),
            restore};
  }
  switch (WriteStopOf(e.m_nRetCode)) {
    case EWriteStop::DiskFull:
      return {kReasonDiskFull, kAdviceFreeSpace};
    case EWriteStop::Unwritable: {
      if ((e.m_nRetCode & 0xff) == SQLITE_CANTOPEN) {
        // The file itself, or the journal SQLite makes beside it for a write.
        const std::string reason = UnwritableReason(e.m_strFile, kReasonCannotOpen);
        return {reason,
                reason == kReasonCannotOpen ? kAdviceCheckDisk : SaveProblemAdvice(reason)};
      }
      const std::string reason =
          UnwritableReason(e.m_strFile, (e.m_nRetCode & 0xff) == SQLITE_IOERR
                                            ? kReasonWriteFault
                                            : kReasonFileNotWritable);
      // A disk that failed the write is checked, not the folder's rights.
      return {reason, reason == kReasonWriteFault ? kAdviceCheckDisk : SaveProblemAdvice(reason)};
    }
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
    case EWriteStop::Refused:
    case EWriteStop::NotRead:
      break;
  }
  switch (e.m_nRetCode & 0xff) {
    case SQLITE_CORRUPT:
      return {named.empty() ? std::string(kReasonDamagedFile)
                            : rbtext::Format(kReasonDamagedTable,
                                             TableOfFileWords(e.m_strFile, named).c_str()),
              restore};
    case SQLITE_NOTADB:
      return {kReasonNotADatabase, restore};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {kReasonBusy, kAdviceBusy};
    case SQLITE_CONSTRAINT:
      // The suite makes no trigger: one that refuses was added to the file outside it, and its
      // words are the only reason the user can act on.
      if (e.m_nRetCode == SQLITE_CONSTRAINT_TRIGGER) {
        std::string written = WrittenTable(what);
        if (written.empty()) written = table;
        return {rbtext::Format(kReasonTriggerRefused,
                               TableOfFileWords(e.m_strFile, written).c_str(),
                               DbErrorReason(what).c_str()),
                restore};
      }
      return {kReasonOtherFault, {}};
    default:
      if (const std::string kNoTable = "no such table: "; what.rfind(kNoTable, 0) == 0) {
        const std::size_t end = DbErrorReason(what).size();
        if (named.empty()) named = "[" + what.substr(kNoTable.size(), end - kNoTable.size()) + "]";
        return {rbtext::Format(kReasonMissingTable, named.c_str()), restore};
      }
      if (CMissingColumn missing = MissingColumnOf(what); !missing.column.empty()) {
        if (missing.table.empty()) missing.table = named;
        return {missing.table.empty()
                    ? rbtext::Format(kReasonNoSuchColumn, TableOfFileWords(e.m_strFile).c_str(),
                                     missing.column.c_str())
                    : rbtext::Format(kReasonMissingColumn,
                                     TableOfFileWords(e.m_strFile, missing.table).c_str(),
                                     missing.column.c_str()),
                restore};
      }
      return {kReasonOtherFault, {}};
  }
}

// Why this user cannot write the existing file `path` (empty: no file to look at) or make files
// in `folder`; empty when both can be done.
std::string WriteProblemReason(const std::string& folder, const std::string& path) {
  EWriteRight right = path.empty() ? EWriteRight::Writable : WriteRightOf(path, false);
  const bool ofFile = right != EWriteRight::Writable;
  if (!ofFile) right = WriteRightOf(folder, true);
  switch (right) {
    case EWriteRight::Writable:
      return {};
    case EWriteRight::ReadOnlyDrive:
      return kReasonReadOnlyFileSystem;
    case EWriteRight::NotThisUser:
      return ofFile ? kReasonFileNotPermitted : kReasonFolderNotPermitted;
    case EWriteRight::ReadOnly:
      break;
  }
  return ofFile ? kReasonFileNotWritable : kReasonFolderNotWritable;
}

}  // namespace

std::string TableOfFileWords(const std::string& path, const std::string& table) {
  const std::string words =
      path.empty() ? std::string(kTableOfUnnamedFile) : rbtext::Format(kTableOfFile, path.c_str());
  return table.empty() ? words : words + " " + table;
}

std::string FileAndReason(const std::string& path, const std::string& reason) {
  if (path.empty() || reason.find(rbtext::Format(kTableOfFile, path.c_str())) != std::string::npos)
    return reason;
  return path + "\n" + reason;
}

std::string DamagedRowWords(const CDamagedDataException& e) {
  return e.m_strRowWords.empty() ? rbtext::Format(kRowByPlace, static_cast<long long>(e.m_nRow))
                                 : e.m_strRowWords;
}

std::string SaveProblemReason(const std::string& folder, const std::string& path) {
  if (!rbfs::IsDirectory(folder)) return kReasonNoFolder;
  if (!IsFile(path)) return kReasonNoFile;
  return WriteProblemReason(folder, path);
}

std::string ReplaceProblemReason(const std::string& path) {
  const std::string folder = rbfs::FolderOf(path);
  if (!rbfs::IsDirectory(folder)) return kReasonNoFolder;
  return WriteProblemReason(folder, IsFile(path) ? path : std::string());
}

const char* SaveProblemAdvice(const std::string& reason) {
  return reason == kReasonFileNotWritable || reason == kReasonFileNotPermitted
             ? kAdviceFileWritable
             : kAdviceWritable;
}

EFaultKind FaultKindOf(const CDBException& e) {
  if (dynamic_cast<const CDamagedDataException*>(&e)) return EFaultKind::Damaged;
  if (e.m_nRetCode == kCodeRcdNoUsedUp) return EFaultKind::Other;
  switch (e.m_nRetCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return EFaultKind::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_SCHEMA:
    // A statement of the suite fails on the engine's own error only where the file lost a table
    // or a column it is made with.
    case SQLITE_ERROR:
      return EFaultKind::Damaged;
    default:
      break;
  }
  // A failure of the file itself: the system's error number tells it where it is known, since
  // SQLite reports a full disk met syncing, or a file gone under it, as an I/O error of its own.
  switch (e.m_nErrno) {
    case ENOSPC:
    case EDQUOT:
      return EFaultKind::DiskFull;
    case ENOENT:
    case ENOTDIR:
    case EACCES:
    case EPERM:
    case EROFS:
      return EFaultKind::FileAccess;
    case EIO:
      return EFaultKind::DiskIO;
    default:
      break;
  }
  switch (e.m_nRetCode & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return EFaultKind::FileAccess;
    case SQLITE_FULL:
      return EFaultKind::DiskFull;
    case SQLITE_IOERR:
      return EFaultKind::DiskIO;
    default:
      return EFaultKind::Other;
  }
}

std::string ReadStopAdvice(EFaultKind kind, const char* again) {
  switch (kind) {
    case EFaultKind::Busy:
      return rbtext::Format(kAdviceBusyThenAgain, again);
    case EFaultKind::FileAccess:
      return rbtext::Format(kAdviceCheckFileThenAgain, again);
    case EFaultKind::DiskFull:
      return rbtext::Format(kAdviceFreeSpaceThenAgain, again);
    case EFaultKind::DiskIO:
      return rbtext::Format(kAdviceCheckDiskThenAgain, again);
    case EFaultKind::Damaged:
    case EFaultKind::Other:
      break;
  }
  return kAdviceRestoreProject;
}

std::string DatabaseFaultText(const CDBException& e, EDatabaseFile file,
                              const std::string& table) {
  const CFaultWords words = FaultWords(e, file, table);
  return words.advice.empty() ? words.reason : words.reason + "\n" + words.advice;
}

std::string DatabaseFaultReason(const CDBException& e, EDatabaseFile file,
                                const std::string& table) {
  const std::string& program = rbapp::RunningProgram();
  // Every project's file has the same name: its folder tells which.
  std::cerr << (program.empty() ? std::string("database") : program) << ": "
            << (e.m_strFile.empty() ? std::string() : e.m_strFile + ": ") << e.what() << '\n';
  return DatabaseFaultText(e, file, table);
}

std::string DatabaseFaultBrief(const CDBException& e, const std::string& table) {
  return FaultWords(e, EDatabaseFile::Project, table).reason;
}

std::string ProjectUnwritableReason(const std::string& path, const std::string& what) {
  return DatabaseFaultReason(CDBException(what, SQLITE_READONLY, path), EDatabaseFile::Project);
}

}  // namespace rbdb
