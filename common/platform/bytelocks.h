#pragma once
// Byte-range locks of open file descriptions (fcntl with F_OFD_SETLK or F_OFD_GETLK): the holds
// on the files a replacement leaves beside its target (rbfs::HoldFile) and the windows' tags on
// a project (rbdb::HoldTag). Every such lock of the suite goes through LockBytes, so a test can
// make the locks fail as a mount that takes none does (a network folder mounted without them).
struct flock;

namespace rbfs {

// Sets or tests a lock as fcntl(fd, command, lock) does, tried again when a signal interrupts
// it; -1 with errno as the system gives it.
int LockBytes(int fd, int command, struct flock* lock);

// A call of fcntl's form put in place of the system's (null puts the system's back); returns
// the call it replaces.
using ByteLockCall = int (*)(int fd, int command, struct flock* lock);
ByteLockCall SetByteLockCallForTests(ByteLockCall call);

}  // namespace rbfs
