#pragma once
// Starting the other programs of the suite as independent processes and noticing when they end.
//
// A program is started straight from its executable (never through a shell), in a session of its
// own so that it keeps running when its starter ends or the starter's terminal goes away, with
// the program folder as its current directory and the starter's environment. Open files of the
// starter (database connections, the single-instance lock) are not passed on; only standard
// input, output and error are.
#include <sys/types.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace rbproc {

// A started child. pid 0 means no child: never started, the start failed, or IsRunning has seen
// it end (the pid is then forgotten, because the system may give it to another process).
struct ChildHandle {
  pid_t pid = 0;
  // Set by IsRunning when it sees the child end: its exit code, or 128 + the signal that ended
  // it; -1 while unknown.
  int exitStatus = -1;
};

// "TallyRun" -> "TallyRun.EXE": every program of the suite is an executable of that name in the
// program folder.
std::string ExecutableFileName(const std::string& programName);

// Starts `programFolder`/`fileName` with the arguments `args`, each passed as one argument as
// given (blanks and quotes included; no length limit, no shell). The child sees `fileName` as its
// program name (argv[0]) and the program folder, made absolute, as its current directory.
// Returns the child's handle; on failure pid is 0 and, when `error` is given, *error receives the
// errno value (ENOENT missing file, EACCES not executable, ENOEXEC not a program, ...).
//
// `reportFd` (>= 0): a descriptor the child is given as its descriptor 3, its number named in
// the environment variable kReportFdVariable, for the child to report back through (a pipe's
// write end); the starter's own stays open until it closes it. Without it no child sees that
// variable, whatever the starter's environment holds.
inline constexpr char kReportFdVariable[] = "RB_REPORT_FD";
ChildHandle StartProgram(const std::string& programFolder, const std::string& fileName,
                         const std::vector<std::string>& args = {}, int* error = nullptr,
                         int reportFd = -1);

// Zero-time-out check whether the child still runs. When it has ended it is reaped and the handle
// is cleared (pid 0), so it reports "not running" from then on. A cleared handle, or a pid that is
// not a child of this process, reports "not running".
bool IsRunning(ChildHandle& child);
// Ends a child that still runs, with every process of its session (SIGKILL: it is given no
// chance to write more), and reaps it: the handle is cleared as IsRunning clears it, its
// exitStatus 128 + SIGKILL. A child that has ended meanwhile is only reaped.
void EndProgram(ChildHandle& child);

// A pipe a started program reports back through (StartProgram's `reportFd`). A thread of the
// starter reads it while the program runs, so a report of any length arrives whole: the
// program's write end blocks until its report is read, and never waits for its starter to look.
class CReportPipe {
 public:
  // WriteEnd() is -1 when no pipe could be made (the program is then started without one).
  CReportPipe();
  // Stops reading: a program still writing then finds no reader (its write fails, EPIPE).
  ~CReportPipe();
  CReportPipe(const CReportPipe&) = delete;
  CReportPipe& operator=(const CReportPipe&) = delete;

  int WriteEnd() const { return m_write; }
  // Called once the program was started (or its start failed): the starter's copy of the write
  // end is closed, so the program's end closes the pipe, and the reading begins.
  void Started();
  // Everything the program wrote, once it has ended; empty when it wrote nothing. Waits until
  // the pipe is closed (the program's end) and what is in it is read; should a copy of the write
  // end outlive the program, only until no more arrives for a moment.
  std::string Take();

 private:
  void Read();

  int m_read = -1, m_write = -1;
  std::thread m_thread;
  std::atomic<bool> m_ended{false};  // Take was called: the program has ended
  std::atomic<bool> m_stop{false};
  std::string m_text;  // the thread's until it is joined
};

}  // namespace rbproc
