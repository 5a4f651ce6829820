#pragma once
// Shared pieces of the platform tests: a temporary folder removed afterwards, names unique to
// this test process (ctest runs test processes side by side), and waiting with a time-out.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace rbtest {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rbplatform-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string UniqueName(const std::string& stem) {
  static int counter = 0;
  return stem + "_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

// Polls `done` every 10 ms until it is true or `timeout` has passed; returns its last value.
template <typename Fn>
bool WaitFor(Fn done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The helper program copied into `folder` as "Helper.EXE".
inline std::string InstallHelper(const std::string& folder) {
  std::string target = folder + "/Helper.EXE";
  std::filesystem::copy_file(RB_TEST_HELPER, target,
                             std::filesystem::copy_options::overwrite_existing);
  return target;
}

}  // namespace rbtest
