#pragma once
// Advisory locks that programs sharing one project folder take through lock files in that
// folder, locked with flock(). The system drops a lock when its process ends, killed or not, so
// a crashed program never leaves a project locked.
//
// The calculation marker: a member program's batch holds its own program's file exclusively
// (a second batch of the same program waits) and the project's calculation file shared; the
// take-off holds the calculation file only once nobody else holds it (it waits while any batch
// runs), then keeps it shared, so batches started meanwhile are not held up by it.
//
// The write turn: SQLite lets a writer that meets another's write lock poll until it is free; a
// batch that commits a group and begins the next at once would win nearly every time and keep
// another writer waiting for its whole length. A writer that finds the database busy announces
// itself on the project's turn file; a batch looks at that file before each group and lets the
// announced writer go first. Nobody waits for the turn while it holds the write lock.
#include <chrono>
#include <functional>
#include <string>

namespace rbdb {

// One lock file, opened (and created when missing, unless the permission bits of its folder let
// no one write: rbfs::BitsLetNoOneWrite) on the first try and kept open.
class CFileLock {
 public:
  explicit CFileLock(std::string path) : m_path(std::move(path)) {}
  ~CFileLock();
  CFileLock(const CFileLock&) = delete;
  CFileLock& operator=(const CFileLock&) = delete;
  CFileLock(CFileLock&& other) noexcept;

  // Tries once without waiting; true when this object holds the lock as asked (a lock held the
  // other way is converted). False when another holder conflicts, or when the file cannot be
  // opened (then `Usable()` is false).
  bool TryLock(bool exclusive);
  void Unlock();
  bool Held() const { return m_mode != 0; }
  bool Usable() const { return !m_openFailed; }
  const std::string& Path() const { return m_path; }

 private:
  bool Open();

  std::string m_path;
  int m_fd = -1;
  int m_mode = 0;  // 0, LOCK_SH or LOCK_EX
  bool m_openFailed = false;
};

// The names of the lock files in a project folder.
std::string CalcMarkerFile(const std::string& projectFolder);
std::string ProgramMarkerFile(const std::string& projectFolder, const std::string& program);
std::string WriteTurnFile(const std::string& projectFolder);

class CCalcMarker {
 public:
  // A batch of `program` ("BeamLayout") on the project.
  static CCalcMarker ForBatch(const std::string& projectFolder, const std::string& program);
  // The take-off on the project.
  static CCalcMarker ForTakeoff(const std::string& projectFolder);

  // Tries once without waiting; true when held. A folder where no lock file can be made (a
  // read-only project) is not marked: the program goes on as it would without the marker. Nor
  // is a project no one may write (CDbConnection::OpensReadOnly: no program can calculate or
  // take off into it), so no lock file is made beside it.
  bool TryHold();
  void Release();
  bool Held() const { return m_held; }

 private:
  CCalcMarker(const std::string& projectFolder, std::string calcFile, std::string programFile);

  CFileLock m_calc;
  CFileLock m_program;  // batches only (empty path for the take-off)
  bool m_batch = false;
  bool m_readOnly = false;
  bool m_held = false;
};

enum class EMarkerWait { Held, Cancelled, TimedOut };

// Holds `marker`, waiting while another program holds it: `onWaiting` is called once, when the
// first try fails (to show that the program waits); `cancelled` is asked between tries (null:
// never); after `limit` the wait gives up.
EMarkerWait WaitForMarker(CCalcMarker& marker, std::chrono::milliseconds limit,
                          const std::function<void()>& onWaiting,
                          const std::function<bool()>& cancelled);

// Interval between two tries of a lock that another program holds.
inline constexpr std::chrono::milliseconds kLockPoll{20};

// The write turn of one project database (named by its file path).
class CWriteTurn {
 public:
  explicit CWriteTurn(const std::string& databasePath);
  // A writer about to begin a write transaction: waits while another writer has announced
  // itself, at most `limit` (a writer stuck with its announcement does not stop the caller).
  void WaitForOthers(std::chrono::milliseconds limit = std::chrono::seconds(30));
  // A writer that met a busy database announces itself until Withdraw (or destruction);
  // false when another writer already has (the caller simply waits its turn).
  bool Announce();
  void Withdraw();
  bool Announced() const { return m_lock.Held() && m_exclusive; }

 private:
  CFileLock m_lock;
  bool m_exclusive = false;
};

// Tags a running process holds on a project: the tags under which registration windows' check
// lists record lines (`NewUnsavedTag`). Each tag is one byte of the project's tag file (at an
// offset its text hashes to), locked with an open-file-description lock, which the system drops
// when its process ends, killed or not; so a save can tell the tags of windows that ended
// without ending them (a crash) from those still shown.
std::string TagHoldFile(const std::string& projectFolder);
// Holds `tag` on the project until EndTagHold, or until the process ends. False when the tag
// file cannot be made or locked (a folder no one may write).
bool HoldTag(const std::string& projectFolder, const std::string& tag);
void EndTagHold(const std::string& projectFolder, const std::string& tag);

// Which tags are held on one project, by this process or another. Without a tag file none is:
// every holder makes it.
class CTagHolds {
 public:
  explicit CTagHolds(const std::string& projectFolder);
  ~CTagHolds();
  CTagHolds(const CTagHolds&) = delete;
  CTagHolds& operator=(const CTagHolds&) = delete;
  // True also when the tag file is there but cannot be read: a tag that may be held is never
  // taken for one that is not.
  bool Held(const std::string& tag) const;

 private:
  int m_fd = -1;
  bool m_noFile = false;
};

}  // namespace rbdb
