#include "common/platform/replacefile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "common/platform/bytelocks.h"
#include "common/platform/files.h"

namespace rbfs {

CReplaceFile::~CReplaceFile() { Discard(); }

namespace {

namespace fs = std::filesystem;

// The file a path names once its symbolic links are followed, so that a replaced link keeps
// pointing at the new contents instead of becoming a plain file itself; a link that names no
// file yet is followed to where that file will be made. A path that is no link, or a chain of
// links too long to be sound, is kept as it is.
std::string FollowLinks(const std::string& path) {
  fs::path current(path);
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(current, ec))) return current.string();
    const fs::path next = fs::read_symlink(current, ec);
    if (ec) return path;
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return path;
}

// What the writer adds to a target's name for its temporary file ("<name>.~rbtmp.XXXXXX") and
// for the copy of the old contents CommitTogether keeps ("<name>.~rbtmp.XXXXXX.old"): a mark no
// user puts in a file's name, so a user's own files beside the target ("RES.DAT.backup",
// "PIECE.DAT.Plan01") are never taken for a leftover of this code.
constexpr char kTempMark[] = ".~rbtmp.";
constexpr char kKeptSuffix[] = ".old";
// Where the old contents of a target go when they cannot be put back ("<name>.kept"): a name
// without the mark, which no clean-up removes.
constexpr char kNotPutBackSuffix[] = ".kept";

// The byte a hold locks: past the bytes the database engine locks in a database file
// (0x40000000 on), so a database written through a held temporary file never meets it.
constexpr off_t kHoldByte = 0x3fffffff;

bool IsTemporarySuffix(std::string_view suffix) {
  if (suffix.size() != 6) return false;
  for (const char c : suffix)
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
  return true;
}

// A temporary file or kept copy is held by its writer (HoldFile) from its making until it is
// renamed or removed; one that nobody holds and that is not just being made was left by a writer
// that ended midway (a crash, a power loss).
// Whether the file `path` can be opened and nobody holds it. A clean-up only tests for a hold
// and takes none, so it never refuses a writer's hold taken meanwhile. A test the file system
// refuses (a mount that takes no locks) tells nothing: the file counts as held and stays.
bool NobodyHolds(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kHoldByte;
  lock.l_len = 1;
  const bool free = LockBytes(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
  ::close(fd);
  return free;
}

bool IsAbandoned(const std::string& temp) {
  struct stat st {};
  if (::stat(temp.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (std::time(nullptr) - st.st_mtime < 10) return false;
  return NobodyHolds(temp);
}

// Removes what an earlier writer of `target` left beside it when it ended midway: the files
// bearing this code's mark (its temporary files, the kept copies of old contents) and the
// journals the database engine made for its temporary files. A file some writer still holds,
// and every file without the mark, is left alone.
void RemoveAbandonedTemporaries(const std::string& target) {
  const fs::path targetPath(target);
  const std::string prefix = targetPath.filename().string() + kTempMark;
  std::error_code ec;
  fs::directory_iterator it(targetPath.parent_path().empty() ? fs::path(".")
                                                             : targetPath.parent_path(),
                            ec);
  if (ec) return;
  std::vector<fs::path> temps, journals;
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    if (name.size() < prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    if (!IsTemporarySuffix(rest.substr(0, 6))) continue;
    const std::string_view tail = rest.substr(6);
    if (tail.empty() || tail == kKeptSuffix) {
      temps.push_back(entry.path());
      continue;
    }
    for (const std::string_view journal : {"-journal", "-wal", "-shm"})
      if (tail == journal) journals.push_back(entry.path());
  }
  for (const fs::path& temp : temps)
    if (IsAbandoned(temp.string())) fs::remove(temp, ec);
  // A journal goes only with its temporary file: the database it belongs to is gone.
  for (const fs::path& journal : journals) {
    std::string base = journal.string();
    base.erase(base.rfind('-'));
    if (!fs::exists(base, ec)) fs::remove(journal, ec);
  }
}

// The new file takes the mode, owner and group of the file it replaces where the system lets
// it (a project shared with a group stays writable by the group); a new target gets the usual
// permissions of a file made here.
void TakeModeOf(const std::string& target, int fd) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    // The owner is kept only for the superuser; anyone else may still keep a group of theirs.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1),
                                                             st.st_gid) != 0) {
      // Not a member of the target's group: the file keeps the writer's own group.
    }
    ::fchmod(fd, st.st_mode & 07777);
    return;
  }
  const mode_t mask = umask(0);
  umask(mask);
  ::fchmod(fd, 0666 & ~mask);
}

}  // namespace

bool CReplaceFile::Create(const std::string& path) {
  Discard();
  m_target = path;
  m_written = FollowLinks(path);
  if (NoOneMayWrite(m_written)) return false;
  RemoveAbandonedTemporaries(m_written);
  std::string pattern = m_written + kTempMark + "XXXXXX";
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return false;
  m_temp = pattern;
  // Held until the file is renamed or removed: another writer's clean-up leaves it alone. The
  // hold is the lock of the file's own description, kept open after the stream is closed. Where
  // the mount takes no locks there is none, and no clean-up there can tell a held file either.
  m_hold = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (m_hold >= 0) HoldFile(m_hold);
  TakeModeOf(m_written, fd);
  m_file = fdopen(fd, "wb");
  if (m_file == nullptr) {
    close(fd);
    Discard();
    return false;
  }
  m_failed = false;
  return true;
}

void CReplaceFile::Release() {
  if (m_hold >= 0) {
    ::close(m_hold);
    m_hold = -1;
  }
}

std::size_t CReplaceFile::RawWrite(const char* data, std::size_t size, std::FILE* file) {
  return std::fwrite(data, 1, size, file);
}

bool CReplaceFile::Write(const char* data, std::size_t size) {
  if (m_file == nullptr || m_failed) return false;
  if (size > 0 && RawWrite(data, size, m_file) != size) m_failed = true;
  return !m_failed;
}

bool CReplaceFile::Finish() {
  if (m_file == nullptr) return false;
  bool ok = !m_failed && std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
  ok = (std::fclose(m_file) == 0) && ok;
  m_file = nullptr;
  if (!ok) {
    std::remove(m_temp.c_str());
    m_temp.clear();
    Release();
  }
  return ok;
}

bool CReplaceFile::RawRename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool CReplaceFile::Rename() {
  if (m_temp.empty()) return false;
  const bool ok = RawRename(m_temp, m_written);
  if (!ok) std::remove(m_temp.c_str());
  m_temp.clear();
  Release();
  return ok;
}

bool CReplaceFile::Commit() { return Finish() && Rename(); }

bool CReplaceFile::CommitFilledBy(const std::function<bool(const std::string& temp)>& fill) {
  if (!Finish()) return false;
  if (!fill(m_temp)) {
    Discard();
    return false;
  }
  return Rename();
}

void CReplaceFile::Discard() {
  if (m_file != nullptr) {
    std::fclose(m_file);
    m_file = nullptr;
  }
  if (!m_temp.empty()) {
    std::remove(m_temp.c_str());
    m_temp.clear();
  }
  Release();
}

namespace {

// A copy of a target's old contents beside it, kept until every file of a set is in place and
// held until then (`hold`: a descriptor whose lock is the hold), so that another writer's
// clean-up leaves it alone. A hard link costs nothing and is held from its making (the hold is
// taken on the target's contents before the link is made). Where no hold can be taken, or the
// file system has no links, a byte copy is made instead: its time is new, so no clean-up takes
// it before the set's renames are long done, and it is held too where it can be.
bool KeepOldContents(const std::string& target, const std::string& keep, int* hold) {
  *hold = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
  if (*hold >= 0 && HoldFile(*hold) && ::link(target.c_str(), keep.c_str()) == 0) return true;
  if (*hold >= 0) ::close(*hold);
  *hold = -1;
  std::error_code ec;
  if (!std::filesystem::copy_file(target, keep, ec) || ec) return false;
  *hold = ::open(keep.c_str(), O_RDONLY | O_CLOEXEC);
  if (*hold >= 0) HoldFile(*hold);
  return true;
}

}  // namespace

std::string RenameToFreeName(const std::string& from, const std::string& wanted) {
  for (int n = 1; n < 100; ++n) {
    const std::string to = n == 1 ? wanted : wanted + std::to_string(n);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return to;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return {};
    // A file system that cannot rename without replacing: a second name made, then the first
    // removed (a link is refused where the name is taken).
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return to;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

bool HoldFile(int fd) {
  struct flock lock {};
  lock.l_type = F_RDLCK;  // shared: holders never refuse one another
  lock.l_whence = SEEK_SET;
  lock.l_start = kHoldByte;
  lock.l_len = 1;
  return LockBytes(fd, F_OFD_SETLK, &lock) == 0;
}

bool CommitTogether(const std::vector<CReplaceFile*>& files, std::string* failedTarget,
                    std::vector<std::pair<std::string, std::string>>* notPutBack) {
  const auto fail = [&](const CReplaceFile* file) {
    if (failedTarget != nullptr) *failedTarget = file->Target();
    for (CReplaceFile* f : files) f->Discard();
    return false;
  };
  for (CReplaceFile* file : files)
    if (!file->Finish()) return fail(file);
  // The old contents of each existing target, so that a later failed rename can undo the
  // renames before it.
  struct CKept {
    std::string copy;  // empty: the target did not exist
    int hold = -1;
  };
  std::vector<CKept> kept(files.size());
  const auto dropKept = [&] {
    for (const CKept& k : kept) {
      if (!k.copy.empty()) std::remove(k.copy.c_str());
      if (k.hold >= 0) ::close(k.hold);
    }
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& target = files[i]->m_written;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(target, ec)) continue;
    const std::string copy = files[i]->m_temp + kKeptSuffix;
    if (!KeepOldContents(target, copy, &kept[i].hold)) {
      dropKept();
      return fail(files[i]);
    }
    kept[i].copy = copy;
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i]->Rename()) continue;
    for (std::size_t j = 0; j < i; ++j) {
      const std::string& target = files[j]->m_written;
      if (kept[j].copy.empty()) {
        std::remove(target.c_str());
      } else if (files[j]->RawRename(kept[j].copy, target)) {
        kept[j].copy.clear();
      } else {
        // The only copy of the old contents is never removed: it goes where no clean-up takes
        // it, or stays where it is when it cannot be renamed, and the caller is told where.
        std::string at = RenameToFreeName(kept[j].copy, target + kNotPutBackSuffix);
        if (at.empty()) at = kept[j].copy;
        if (notPutBack != nullptr) notPutBack->emplace_back(files[j]->Target(), at);
        kept[j].copy.clear();
      }
    }
    dropKept();
    return fail(files[i]);
  }
  dropKept();
  return true;
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
  CReplaceFile file;
  return file.Create(path) && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

namespace {

// The hold file in a held temporary folder; its lock tells the folder's run is still going.
constexpr char kFolderHold[] = ".held";

// The temporary folders of `prefix` (CHeldTempFolder) that nobody holds, left by a run that ended
// midway, are removed with what they hold: a folder whose hold file nobody locks, or that has
// none (left before it got one), once it is older than a run takes to make and lock it.
void RemoveAbandonedFolders(const fs::path& temp, const std::string& prefix) {
  const std::string marked = prefix + kTempMark;
  std::error_code ec;
  fs::directory_iterator it(temp, ec);
  if (ec) return;
  std::vector<fs::path> folders;
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    if (name.size() != marked.size() + 6 || name.compare(0, marked.size(), marked) != 0 ||
        !IsTemporarySuffix(std::string_view(name).substr(marked.size())))
      continue;
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) folders.push_back(entry.path());
  }
  for (const fs::path& folder : folders) {
    // One made a moment ago may not hold its lock yet.
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || std::time(nullptr) - st.st_mtime < 10) continue;
    const std::string hold = (folder / kFolderHold).string();
    const bool noHoldFile = fs::symlink_status(hold, ec).type() == fs::file_type::not_found;
    if (noHoldFile || NobodyHolds(hold)) fs::remove_all(folder, ec);
  }
}

}  // namespace

CHeldTempFolder::~CHeldTempFolder() { Remove(); }

bool CHeldTempFolder::Make(const std::string& prefix) {
  Remove();
  std::error_code ec;
  fs::path temp = fs::temp_directory_path(ec);
  if (ec) temp = "/tmp";
  RemoveAbandonedFolders(temp, prefix);
  std::string pattern = (temp / (prefix + kTempMark + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) {
    m_path = pattern;
    return false;
  }
  m_path = pattern;
  const std::string hold = (fs::path(m_path) / kFolderHold).string();
  m_hold = ::open(hold.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (m_hold < 0 || !HoldFile(m_hold)) {
    const int saved = errno;
    if (m_hold >= 0) ::close(m_hold);
    m_hold = -1;
    fs::remove_all(m_path, ec);
    errno = saved;
    return false;
  }
  return true;
}

void CHeldTempFolder::Remove() {
  // Only a folder this run made and holds is removed (a failed Make leaves a pattern in m_path).
  if (!m_path.empty() && m_hold >= 0) {
    std::error_code ignored;  // a file left behind lies in the system's temporary folder
    fs::remove_all(m_path, ignored);
  }
  if (m_hold >= 0) ::close(m_hold);
  m_hold = -1;
  m_path.clear();
}

}  // namespace rbfs
