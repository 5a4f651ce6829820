#include "common/platform/singleinstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "common/platform/files.h"

namespace rbproc {

std::string InstanceName(const std::string& program, const std::string& programFolder) {
  return program + "." + rbfs::FolderKey(programFolder);
}

CSingleInstance::CSingleInstance(const std::string& name, const std::string& folder) {
  std::string base = name;
  for (char& c : base) {
    if (c == '/') c = '_';
  }
  std::string dir = folder;
  if (dir.empty()) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    dir = (runtime != nullptr && *runtime != '\0' && rbfs::IsDirectory(runtime)) ? runtime : "/tmp";
  }
  // The user id keeps the names of different users apart in a shared folder such as /tmp.
  std::string stem = rbfs::Join(dir, base + "." + std::to_string(getuid()));
  lockPath_ = stem + ".lock";
  socketPath_ = stem + ".sock";
}

CSingleInstance::~CSingleInstance() {
  if (listenFd_ >= 0) close(listenFd_);
  // Removed while the lock is still held, so no new first copy can have bound the name yet.
  if (ownsSocketFile_) unlink(socketPath_.c_str());
  if (lockFd_ >= 0) close(lockFd_);  // closing the descriptor releases the flock
}

CSingleInstance::Result CSingleInstance::TryAcquire() {
  if (locked_) return Result::kFirst;
  if (lockFd_ < 0) {
    // Close-on-exec: a started program must not inherit the lock and keep it after we end.
    lockFd_ = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd_ < 0) {
      lastError_ = errno;
      return Result::kError;
    }
  }
  if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return Result::kAlreadyRunning;
    lastError_ = errno;
    return Result::kError;
  }
  locked_ = true;
  StartListening();
  return Result::kFirst;
}

void CSingleInstance::StartListening() {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (socketPath_.size() >= sizeof addr.sun_path) {  // 108 bytes with the terminating zero
    lastError_ = ENAMETOOLONG;
    return;
  }
  socketPath_.copy(addr.sun_path, socketPath_.size());

  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    lastError_ = errno;
    return;
  }
  // A socket file left by a copy that crashed: nobody listens on it, and while we hold the lock
  // nobody else can, so it is safe to remove.
  unlink(socketPath_.c_str());
  if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    lastError_ = errno;
    close(fd);
    return;
  }
  ownsSocketFile_ = true;
  chmod(socketPath_.c_str(), 0600);  // only the same user may connect
  if (listen(fd, 8) != 0) {
    lastError_ = errno;
    close(fd);
    return;
  }
  listenFd_ = fd;
}

bool CSingleInstance::NotifyFirst(int timeoutMs) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (socketPath_.size() >= sizeof addr.sun_path) {
    lastError_ = ENAMETOOLONG;
    return false;
  }
  socketPath_.copy(addr.sun_path, socketPath_.size());

  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Non-blocking, so a first copy that no longer accepts cannot hang the second one.
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      lastError_ = errno;
      return false;
    }
    // The connection itself is the request; nothing needs to be sent.
    int rc = connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    int error = errno;
    close(fd);
    if (rc == 0) return true;
    lastError_ = error;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool CSingleInstance::TakeRaiseRequest() {
  if (listenFd_ < 0) return false;
  bool any = false;
  for (;;) {
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      break;  // EAGAIN: no more waiting requests
    }
    close(fd);
    any = true;
  }
  return any;
}

}  // namespace rbproc
