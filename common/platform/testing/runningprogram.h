#pragma once
// A suite program that a test started through a menu or a dialog and must end itself (a window
// program waits for its user): found by its executable's path, which lies in the test's own
// temporary program folder, so only that test's process is ever matched.
#include <signal.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace rbtest {

// The ids of the processes running the executable at `exePath`.
inline std::vector<pid_t> ProcessesOf(const std::string& exePath) {
  std::vector<pid_t> found;
  std::error_code ec;
  const auto wanted = std::filesystem::weakly_canonical(exePath, ec);
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code linkError;
    const auto exe = std::filesystem::read_symlink(entry.path() / "exe", linkError);
    if (!linkError && exe == wanted) found.push_back(static_cast<pid_t>(std::stoi(name)));
  }
  return found;
}

// Ends every process running `exePath` (as its user closing the window would); the number ended.
inline int EndProcessesOf(const std::string& exePath) {
  int ended = 0;
  for (pid_t pid : ProcessesOf(exePath))
    if (::kill(pid, SIGTERM) == 0) ++ended;
  return ended;
}

}  // namespace rbtest
