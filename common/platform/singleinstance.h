#pragma once
// One running copy per user and program folder of a program (see InstanceName), and a way for a second copy to ask the first one to
// bring its window forward.
//
// The lock is an exclusive flock on "<folder>/<name>.<uid>.lock", where the folder is
// $XDG_RUNTIME_DIR (private to the user) or /tmp. The system drops the lock when the holder
// ends, however it ends, so a crashed copy never blocks the next start. Next to it the first copy
// listens on the local socket "<folder>/<name>.<uid>.sock"; a second copy connects to it, which is
// the request to come forward, and then ends.
#include <sys/types.h>

#include <string>

namespace rbproc {

// The lock name of `program` for the installation in `programFolder`: "<program>.<FolderKey>",
// so that the same program of another program folder runs beside it.
std::string InstanceName(const std::string& program, const std::string& programFolder);

class CSingleInstance {
 public:
  enum class Result {
    kFirst,           // this copy holds the lock: run normally
    kAlreadyRunning,  // another copy holds it: notify it and end
    kError,           // the lock file could not be opened (see LastError); whether to run is
                      // the caller's choice
  };

  // `name` is the executable's base name ("Launchpad"); a "/" in it is replaced by "_". `folder`
  // overrides the lock folder (tests); empty means $XDG_RUNTIME_DIR, else /tmp.
  explicit CSingleInstance(const std::string& name, const std::string& folder = {});
  // Stops listening, removes the socket file when this copy owns it, releases the lock.
  ~CSingleInstance();
  CSingleInstance(const CSingleInstance&) = delete;
  CSingleInstance& operator=(const CSingleInstance&) = delete;

  // Takes the lock without waiting. On kFirst it also starts listening for raise requests (when
  // the socket cannot be set up the lock still holds and ListenFd() is -1). Calling it again
  // after kFirst returns kFirst.
  Result TryAcquire();

  // For a second copy: asks the first copy to come forward. Retries for up to `timeoutMs`
  // milliseconds, since a first copy that has only just taken the lock may not listen yet.
  // True when the request was delivered.
  bool NotifyFirst(int timeoutMs = 500);

  // For the first copy: the listening socket, readable while a raise request waits (watch it
  // with a QSocketNotifier of type Read); -1 when not listening.
  int ListenFd() const { return listenFd_; }

  // For the first copy: takes every waiting raise request without blocking; true when there was
  // at least one.
  bool TakeRaiseRequest();

  bool HoldsLock() const { return locked_; }
  int LastError() const { return lastError_; }  // errno value of the last failure
  const std::string& LockPath() const { return lockPath_; }
  const std::string& SocketPath() const { return socketPath_; }

 private:
  void StartListening();

  std::string lockPath_;
  std::string socketPath_;
  int lockFd_ = -1;
  int listenFd_ = -1;
  bool locked_ = false;
  bool ownsSocketFile_ = false;
  int lastError_ = 0;
};

}  // namespace rbproc
