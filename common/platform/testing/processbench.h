#pragma once
// Timing a program started as a process and waited for, for the benchmarks that set a
// program's start against a process doing nothing ("true") started the same way.
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/platform/process.h"
#include "common/platform/testing/benchtimes.h"

namespace rbbench {

// The processor time of the ended children of this process.
inline double ChildCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Starts `folder`/`file` with `args` and waits for its end: adds the wall time and the child's
// processor time to `times`. False when it could not start or ended with a failure.
inline bool RunToEnd(const std::string& folder, const std::string& file,
                     const std::vector<std::string>& args, CTimes* times) {
  const double cpu = ChildCpuSeconds();
  bool ended = false;
  const CTimes wall = Timed([&] {
    rbproc::ChildHandle child = rbproc::StartProgram(folder, file, args);
    int status = 0;
    ended = child.pid != 0 && ::waitpid(child.pid, &status, 0) == child.pid &&
            WIFEXITED(status) && WEXITSTATUS(status) == 0;
  });
  *times += CTimes{wall.Wall, ChildCpuSeconds() - cpu};
  return ended;
}

// The folder of "true", the process that does nothing.
inline std::string TrueFolder() {
  return std::filesystem::exists("/usr/bin/true") ? "/usr/bin" : "/bin";
}

}  // namespace rbbench
