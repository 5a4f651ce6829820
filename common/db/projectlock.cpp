#include "common/db/projectlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "common/db/database.h"
#include "common/db/locations.h"
#include "common/platform/bytelocks.h"
#include "common/platform/files.h"

namespace rbdb {

namespace {

std::string InFolder(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder.empty() ? "." : folder) / name).string();
}

}  // namespace

CFileLock::~CFileLock() {
  if (m_fd >= 0) ::close(m_fd);  // drops the lock with the descriptor
}

CFileLock::CFileLock(CFileLock&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_fd(std::exchange(other.m_fd, -1)),
      m_mode(std::exchange(other.m_mode, 0)),
      m_openFailed(other.m_openFailed) {}

bool CFileLock::Open() {
  if (m_fd >= 0) return true;
  if (m_openFailed) return false;
  // No file is made in a folder whose bits let no one write (a read-only project), not even by
  // the superuser, whom the system would let: one already there is still locked.
  const int create = rbfs::BitsLetNoOneWrite(rbfs::FolderOf(m_path)) ? 0 : O_CREAT;
  m_fd = ::open(m_path.c_str(), O_RDWR | create | O_CLOEXEC, 0666);
  if (m_fd < 0) m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);  // flock needs no write
  m_openFailed = m_fd < 0;
  return !m_openFailed;
}

bool CFileLock::TryLock(bool exclusive) {
  const int mode = exclusive ? LOCK_EX : LOCK_SH;
  if (m_mode == mode) return true;
  if (!Open()) return false;
  int rc;
  do {
    rc = ::flock(m_fd, mode | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return false;  // a converted lock that fails keeps the one it had
  m_mode = mode;
  return true;
}

void CFileLock::Unlock() {
  if (m_fd >= 0 && m_mode != 0) ::flock(m_fd, LOCK_UN);
  m_mode = 0;
}

std::string CalcMarkerFile(const std::string& projectFolder) {
  return InFolder(projectFolder, ".calc.lock");
}

std::string ProgramMarkerFile(const std::string& projectFolder, const std::string& program) {
  return InFolder(projectFolder, ".calc-" + program + ".lock");
}

std::string WriteTurnFile(const std::string& projectFolder) {
  return InFolder(projectFolder, ".write-turn.lock");
}

CCalcMarker::CCalcMarker(const std::string& projectFolder, std::string calcFile,
                         std::string programFile)
    : m_calc(std::move(calcFile)), m_program(std::move(programFile)) {
  m_batch = !m_program.Path().empty();
  // No program can write a project no one may write: there is nothing to wait for.
  m_readOnly = CDbConnection::OpensReadOnly(
      rbfs::ResolveCaseInsensitive(projectFolder.empty() ? "." : projectFolder, kProjectDbFile));
}

CCalcMarker CCalcMarker::ForBatch(const std::string& projectFolder, const std::string& program) {
  return CCalcMarker(projectFolder, CalcMarkerFile(projectFolder),
                     ProgramMarkerFile(projectFolder, program));
}

CCalcMarker CCalcMarker::ForTakeoff(const std::string& projectFolder) {
  return CCalcMarker(projectFolder, CalcMarkerFile(projectFolder), std::string());
}

bool CCalcMarker::TryHold() {
  if (m_held) return true;
  if (m_readOnly) {
    m_held = true;  // held without a lock file
    return true;
  }
  if (m_batch) {
    if (!m_program.TryLock(true)) {
      if (m_program.Usable()) return false;
    }
    if (!m_calc.TryLock(false)) {
      if (m_calc.Usable()) {
        // A take-off looks for a moment at whether any batch runs: try again later.
        m_program.Unlock();
        return false;
      }
    }
  } else {
    // Exclusive only while looking: nobody else holds it. Then shared, like the batches.
    if (!m_calc.TryLock(true)) {
      if (m_calc.Usable()) return false;
    } else if (!m_calc.TryLock(false)) {
      m_calc.Unlock();
      return false;
    }
  }
  m_held = true;
  return true;
}

void CCalcMarker::Release() {
  m_calc.Unlock();
  m_program.Unlock();
  m_held = false;
}

EMarkerWait WaitForMarker(CCalcMarker& marker, std::chrono::milliseconds limit,
                          const std::function<void()>& onWaiting,
                          const std::function<bool()>& cancelled) {
  if (marker.TryHold()) return EMarkerWait::Held;
  if (onWaiting) onWaiting();
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (cancelled && cancelled()) return EMarkerWait::Cancelled;
    if (marker.TryHold()) return EMarkerWait::Held;
    if (std::chrono::steady_clock::now() >= until) return EMarkerWait::TimedOut;
    std::this_thread::sleep_for(kLockPoll);
  }
}

CWriteTurn::CWriteTurn(const std::string& databasePath)
    : m_lock(WriteTurnFile(rbfs::FolderOf(databasePath))) {}

void CWriteTurn::WaitForOthers(std::chrono::milliseconds limit) {
  if (Announced()) return;
  const auto until = std::chrono::steady_clock::now() + limit;
  // A shared lock is refused only while another writer has announced itself.
  while (!m_lock.TryLock(false)) {
    if (!m_lock.Usable() || std::chrono::steady_clock::now() >= until) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  m_lock.Unlock();
}

bool CWriteTurn::Announce() {
  if (Announced()) return true;
  m_exclusive = m_lock.TryLock(true);
  return m_exclusive;
}

void CWriteTurn::Withdraw() {
  m_lock.Unlock();
  m_exclusive = false;
}

std::string TagHoldFile(const std::string& projectFolder) {
  return InFolder(projectFolder, ".tags.lock");
}

namespace {

// The byte of the tag file a tag is held on: its FNV-1a hash within 62 bits, so two tags meet
// on one byte with a chance of one in 2^62.
off_t TagOffset(const std::string& tag) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : tag) hash = (hash ^ c) * 1099511628211ull;
  return static_cast<off_t>(hash & ((std::uint64_t{1} << 62) - 1));
}

// A byte past every tag's, where a look at the tags first tries whether the file takes a lock
// at all (a shared one: lookers never refuse one another, and no holder locks that byte).
constexpr off_t kProbeByte = off_t{1} << 62;

// Sets (F_WRLCK, F_RDLCK) or drops (F_UNLCK) a lock of descriptor `fd` on one byte, without
// waiting.
bool LockByte(int fd, off_t at, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = at;
  lock.l_len = 1;
  return rbfs::LockBytes(fd, F_OFD_SETLK, &lock) == 0;
}

// This process's tag files, kept open while it holds a tag on them (closing a descriptor drops
// its locks), and the tags each held byte stands for.
struct CTagHolder {
  int Fd = -1;
  std::map<off_t, std::set<std::string>> Bytes;
};
std::mutex g_tagMutex;
std::map<std::string, CTagHolder>& TagHolders() {
  static std::map<std::string, CTagHolder> holders;
  return holders;
}

}  // namespace

bool HoldTag(const std::string& projectFolder, const std::string& tag) {
  const std::lock_guard<std::mutex> guard(g_tagMutex);
  const std::string path = TagHoldFile(projectFolder);
  CTagHolder& holder = TagHolders()[path];
  if (holder.Fd < 0) {
    holder.Fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (holder.Fd < 0) return false;
  }
  const off_t at = TagOffset(tag);
  std::set<std::string>& tags = holder.Bytes[at];
  if (tags.empty() && !LockByte(holder.Fd, at, F_WRLCK)) {
    holder.Bytes.erase(at);
    return false;
  }
  tags.insert(tag);
  return true;
}

void EndTagHold(const std::string& projectFolder, const std::string& tag) {
  const std::lock_guard<std::mutex> guard(g_tagMutex);
  const auto holder = TagHolders().find(TagHoldFile(projectFolder));
  if (holder == TagHolders().end()) return;
  const off_t at = TagOffset(tag);
  const auto byte = holder->second.Bytes.find(at);
  if (byte == holder->second.Bytes.end()) return;
  byte->second.erase(tag);
  if (!byte->second.empty()) return;
  holder->second.Bytes.erase(byte);
  LockByte(holder->second.Fd, at, F_UNLCK);
}

CTagHolds::CTagHolds(const std::string& projectFolder) {
  m_fd = ::open(TagHoldFile(projectFolder).c_str(), O_RDONLY | O_CLOEXEC);
  m_noFile = m_fd < 0 && errno == ENOENT;
  // Where the file takes no lock (a network folder mounted without them), no holder could lock
  // its tag there either, and a look would find every tag free: each is taken for held.
  if (m_fd >= 0 && !LockByte(m_fd, kProbeByte, F_RDLCK)) {
    ::close(m_fd);
    m_fd = -1;
  } else if (m_fd >= 0) {
    LockByte(m_fd, kProbeByte, F_UNLCK);
  }
}

CTagHolds::~CTagHolds() {
  if (m_fd >= 0) ::close(m_fd);
}

// Also true where the tag file takes no lock or answers no test (the lock calls fail with an
// error other than another's hold: the constructor's try, or the test below).
bool CTagHolds::Held(const std::string& tag) const {
  if (m_noFile) return false;
  if (m_fd < 0) return true;
  // Another description's lock conflicts with a test through this one, this process's own too.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = TagOffset(tag);
  lock.l_len = 1;
  if (rbfs::LockBytes(m_fd, F_OFD_GETLK, &lock) != 0) return true;
  return lock.l_type != F_UNLCK;
}

}  // namespace rbdb
