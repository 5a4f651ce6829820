#pragma once
// The lock calls of a mount that refuses some or all byte-range locks (a network folder mounted
// without locks), put in place of the system's for one scope (rbfs::SetByteLockCallForTests).
#include <fcntl.h>

#include <cerrno>

#include "common/platform/bytelocks.h"

namespace rbtest {

// Locks are neither set nor tested.
inline int RefuseEveryLock(int, int, struct flock*) {
  errno = ENOLCK;
  return -1;
}

// Locks are tested, never set.
inline int RefuseSettingLocks(int fd, int command, struct flock* lock) {
  if (command == F_OFD_GETLK) return ::fcntl(fd, command, lock);
  errno = ENOLCK;
  return -1;
}

class CRefusedLocks {
 public:
  explicit CRefusedLocks(rbfs::ByteLockCall call) : m_system(rbfs::SetByteLockCallForTests(call)) {}
  ~CRefusedLocks() { rbfs::SetByteLockCallForTests(m_system); }
  CRefusedLocks(const CRefusedLocks&) = delete;
  CRefusedLocks& operator=(const CRefusedLocks&) = delete;

 private:
  rbfs::ByteLockCall m_system;
};

}  // namespace rbtest
