// A file system put in front of SQLite's own that fails on demand as a disk does: full (every
// write answers SQLITE_FULL, as SQLite answers a write the disk refused for want of room), or its
// folder made read-only (no file can be made or deleted beside the database: its journal). The
// connections opened while it is in place use it; everything else passes through unchanged.
// Header-only, for tests and benchmarks.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace rbdbtest {

enum class EFileFault { None, DiskFull, FolderReadOnly };

class CFaultVfs {
 public:
  // Made the default file system until destroyed; close every connection before and after
  // (CDbConnection::ReleaseAll) so that none outlives it.
  CFaultVfs() {
    if (s_active) throw std::logic_error("one fault file system at a time");
    s_base = sqlite3_vfs_find(nullptr);
    std::memcpy(&m_vfs, s_base, sizeof(m_vfs));
    m_vfs.szOsFile = static_cast<int>(sizeof(CFile)) + s_base->szOsFile;
    m_vfs.pNext = nullptr;
    m_vfs.zName = "rb_fault";
    m_vfs.pAppData = nullptr;
    m_vfs.xOpen = &Open;
    m_vfs.xDelete = &Delete;
    s_active = this;
    if (sqlite3_vfs_register(&m_vfs, 1) != SQLITE_OK) {
      s_active = nullptr;
      throw std::runtime_error("the fault file system cannot be registered");
    }
  }
  ~CFaultVfs() {
    sqlite3_vfs_unregister(&m_vfs);
    sqlite3_vfs_register(s_base, 1);
    s_active = nullptr;
  }
  CFaultVfs(const CFaultVfs&) = delete;
  CFaultVfs& operator=(const CFaultVfs&) = delete;

  // From now on (EFileFault::None: no more) every write, or every file made or deleted, fails;
  // with `times`, only so many calls, after which the disk has room again (SQLite freed its
  // journal's) or the folder is writable again.
  void Set(EFileFault fault, int times = -1) {
    m_left = times;
    m_fault = fault;
  }
  // How many calls failed, and when the first did (steady clock; 0 none yet).
  int Failures() const { return m_failures; }
  std::chrono::steady_clock::time_point FirstFailure() const {
    return std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(m_firstFailure.load()));
  }
  void Reset() {
    m_fault = EFileFault::None;
    m_left = -1;
    m_failures = 0;
    m_firstFailure = 0;
  }

 private:
  struct CFile {
    sqlite3_file base;
    sqlite3_io_methods methods;
    sqlite3_file* real;
  };

  static int Failed(int code) {
    if (s_active->m_left > 0 && --s_active->m_left == 0) s_active->m_fault = EFileFault::None;
    if (s_active->m_failures++ == 0)
      s_active->m_firstFailure = std::chrono::steady_clock::now().time_since_epoch().count();
    return code;
  }
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<CFile*>(f)->real; }

  static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
  static int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
    return Real(f)->pMethods->xRead(Real(f), p, n, at);
  }
  static int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    if (s_active->m_fault == EFileFault::DiskFull) return Failed(SQLITE_FULL);
    return Real(f)->pMethods->xWrite(Real(f), p, n, at);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
  }
  static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
  }
  static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
  static int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
  }
  static int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
  }
  static int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
  }
  static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
  }

  static int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    CFile* file = reinterpret_cast<CFile*>(f);
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // A folder made read-only: no journal (nor any other file) can be made beside the database.
    if (s_active->m_fault == EFileFault::FolderReadOnly && (flags & SQLITE_OPEN_MAIN_DB) == 0 &&
        (flags & SQLITE_OPEN_CREATE) != 0)
      return Failed(SQLITE_CANTOPEN);
    const int rc = s_base->xOpen(s_base, name, file->real, flags, outFlags);
    if (file->real->pMethods == nullptr) return rc;
    sqlite3_io_methods& m = file->methods;
    std::memset(&m, 0, sizeof(m));
    m.iVersion = 1;
    m.xClose = &Close;
    m.xRead = &Read;
    m.xWrite = &Write;
    m.xTruncate = &Truncate;
    m.xSync = &Sync;
    m.xFileSize = &FileSize;
    m.xLock = &Lock;
    m.xUnlock = &Unlock;
    m.xCheckReservedLock = &CheckReservedLock;
    m.xFileControl = &FileControl;
    m.xSectorSize = &SectorSize;
    m.xDeviceCharacteristics = &DeviceCharacteristics;
    file->base.pMethods = &m;
    return rc;
  }
  static int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    if (s_active->m_fault == EFileFault::FolderReadOnly) return Failed(SQLITE_IOERR_DELETE);
    return s_base->xDelete(s_base, name, syncDir);
  }

  sqlite3_vfs m_vfs{};
  std::atomic<EFileFault> m_fault{EFileFault::None};
  std::atomic<int> m_failures{0};
  std::atomic<int> m_left{-1};
  std::atomic<std::int64_t> m_firstFailure{0};
  static inline sqlite3_vfs* s_base = nullptr;
  static inline CFaultVfs* s_active = nullptr;
};

}  // namespace rbdbtest
