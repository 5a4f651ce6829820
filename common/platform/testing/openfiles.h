#pragma once
// How many descriptors this process holds open on a file, read from /proc/self/fd: a test sees
// whether a file is still held open (a cached database connection) from outside the code that
// holds it, as lsof would.
#include <filesystem>
#include <string>
#include <system_error>

namespace rbtest {

inline int OpenDescriptorsOf(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path wanted = std::filesystem::weakly_canonical(path, ec);
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    std::error_code linkError;
    const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), linkError);
    if (!linkError && target == wanted) ++count;
  }
  return count;
}

}  // namespace rbtest
