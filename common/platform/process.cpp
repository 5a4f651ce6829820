#include "common/platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>
#include <system_error>

#include "common/platform/files.h"

extern char** environ;

namespace rbproc {

std::string ExecutableFileName(const std::string& programName) { return programName + ".EXE"; }

ChildHandle StartProgram(const std::string& programFolder, const std::string& fileName,
                         const std::vector<std::string>& args, int* error, int reportFd) {
  ChildHandle child;
  int dummy = 0;
  int& err = error ? *error : dummy;
  err = 0;

  // The child changes into the program folder before it executes the file, so both the folder
  // and the executable path must be absolute.
  std::error_code ec;
  std::string folder = std::filesystem::absolute(
                           programFolder.empty() ? std::string(".") : programFolder, ec)
                           .lexically_normal()
                           .string();
  if (ec) {
    err = ec.value();
    return child;
  }
  std::string path = rbfs::Join(folder, fileName);

  // argv: the file name, then every argument as its own element.
  std::vector<std::string> argStore;
  argStore.reserve(args.size() + 1);
  argStore.push_back(fileName);
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(argStore.size() + 1);
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);

  int rc = posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // Close every descriptor above standard error in the child: the starter's lock file, sockets
  // and database files are not the child's business (a leaked lock would outlive the starter).
  // Only the report descriptor is passed on, as descriptor 3.
  constexpr int kChildReportFd = 3;
  const bool reporting = reportFd >= 0;
  int reportCopy = -1;
  if (reporting) {
    // A copy above 3, so that the child's dup2 makes a new descriptor without close-on-exec.
    reportCopy = ::fcntl(reportFd, F_DUPFD_CLOEXEC, kChildReportFd + 1);
    if (reportCopy < 0) rc = errno;
    if (rc == 0) rc = posix_spawn_file_actions_adddup2(&actions, reportCopy, kChildReportFd);
  }
  if (rc == 0)
    rc = posix_spawn_file_actions_addclosefrom_np(&actions,
                                                  reporting ? kChildReportFd + 1 : kChildReportFd);
  // The environment: the starter's, the report variable only where a descriptor is given.
  std::vector<std::string> envStore;
  std::vector<char*> envp;
  const std::string reportPrefix = std::string(kReportFdVariable) + "=";
  for (char** e = environ; e != nullptr && *e != nullptr; ++e)
    if (std::string(*e).rfind(reportPrefix, 0) != 0) envp.push_back(*e);
  if (reporting) envStore.push_back(reportPrefix + std::to_string(kChildReportFd));
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  // New session: the child is not hung up with the starter's terminal and is nobody's job.
  // Blocked and ignored signals are reset so the child starts like a program started afresh.
  sigset_t noSignals, allSignals;
  sigemptyset(&noSignals);
  sigfillset(&allSignals);
  if (rc == 0) {
    rc = posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  if (rc == 0) rc = posix_spawnattr_setsigmask(&attr, &noSignals);
  if (rc == 0) rc = posix_spawnattr_setsigdefault(&attr, &allSignals);

  pid_t pid = 0;
  // glibc reports a failed exec (missing file, not a program) as the result of posix_spawn.
  if (rc == 0) rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), envp.data());

  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (reportCopy >= 0) ::close(reportCopy);

  if (rc != 0) {
    err = rc;
    return child;
  }
  child.pid = pid;
  return child;
}

bool IsRunning(ChildHandle& child) {
  if (child.pid <= 0) return false;
  int status = 0;
  pid_t r;
  do {
    r = waitpid(child.pid, &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return true;  // still running
  // Ended and now reaped, or not (any more) a child of ours: either way it no longer runs.
  if (r == child.pid) {
    if (WIFEXITED(status))
      child.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
      child.exitStatus = 128 + WTERMSIG(status);
  }
  child.pid = 0;
  return false;
}

void EndProgram(ChildHandle& child) {
  if (child.pid <= 0) return;
  // The child leads a session of its own (StartProgram), so its group is its session's.
  if (::kill(-child.pid, SIGKILL) != 0) ::kill(child.pid, SIGKILL);
  int status = 0;
  pid_t r;
  do {
    r = waitpid(child.pid, &status, 0);
  } while (r < 0 && errno == EINTR);
  if (r == child.pid)
    child.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  child.pid = 0;
}

// ---------------------------------------------------------------------------------------------

namespace {
// How long the reading waits for data at a time (ms): the pause after which a stop is seen, and,
// once the program has ended, the moment after which nothing more is awaited.
constexpr int kReportPollMs = 100;
}  // namespace

CReportPipe::CReportPipe() {
  int ends[2] = {-1, -1};
  // Both ends close on exec: StartProgram gives the program its copy as descriptor 3.
  if (::pipe2(ends, O_CLOEXEC) != 0) return;
  m_read = ends[0];
  m_write = ends[1];
}

CReportPipe::~CReportPipe() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  if (m_write >= 0) ::close(m_write);
  if (m_read >= 0) ::close(m_read);
}

void CReportPipe::Started() {
  if (m_write >= 0) ::close(m_write);
  m_write = -1;
  if (m_read >= 0 && !m_thread.joinable()) m_thread = std::thread([this] { Read(); });
}

void CReportPipe::Read() {
  char buffer[4096];
  while (!m_stop) {
    pollfd p{m_read, POLLIN, 0};
    const int ready = ::poll(&p, 1, kReportPollMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return;
    if (ready == 0) {
      if (m_ended) return;  // the program has ended and nothing more comes
      continue;
    }
    const ssize_t n = ::read(m_read, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;  // the pipe closed: the report is whole
    m_text.append(buffer, static_cast<std::size_t>(n));
  }
}

std::string CReportPipe::Take() {
  m_ended = true;
  if (m_thread.joinable()) m_thread.join();
  return std::move(m_text);
}

}  // namespace rbproc
