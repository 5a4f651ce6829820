/*
 * Sends byte-range lock calls through one replaceable function pointer and repeats those a signal
 * interrupts. The pointer is atomic, so it can be exchanged while another thread is locking.
 */
#include "common/platform/bytelocks.h"

#include <fcntl.h>

#include <atomic>
#include <cerrno>

namespace rbfs {

namespace {

int SystemLockBytes(int fd, int command, struct flock* lock) { return ::fcntl(fd, command, lock); }

std::atomic<ByteLockCall> g_lockBytes{&SystemLockBytes};

}  // namespace

int LockBytes(int fd, int command, struct flock* lock) {
  int rc;
  do {
    rc = g_lockBytes.load()(fd, command, lock);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

ByteLockCall SetByteLockCallForTests(ByteLockCall call) {
  return g_lockBytes.exchange(call != nullptr ? call : &SystemLockBytes);
}

}  // namespace rbfs
