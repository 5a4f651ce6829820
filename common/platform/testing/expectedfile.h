// Whole results reviewed once by hand and kept as files in a folder's tests/expected.
// RB_UPDATE_EXPECTED=1 writes the files anew (to be reviewed again before they are kept).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace rbtest {

// The source tree's root: RB_SOURCE_DIR when set, else the source folder recorded in the build
// tree's CMakeCache.txt, found by walking up from the working folder (CTest runs each test in
// its folder of the build tree). This does not depend on how the compiler, or a compiler
// cache, spelled the test's own file name.
inline std::filesystem::path SourceDir() {
  if (const char* dir = std::getenv("RB_SOURCE_DIR"); dir && *dir) return dir;
  const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
  for (auto dir = std::filesystem::current_path(); !dir.empty(); dir = dir.parent_path()) {
    std::ifstream cache(dir / "CMakeCache.txt");
    for (std::string line; cache && std::getline(cache, line);)
      if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
    if (dir == dir.root_path()) break;
  }
  return std::filesystem::current_path();
}

// `folder` is relative to the source root ("members/beam/tests/expected"); the file is
// `name` + ".txt" in it.
inline std::filesystem::path ExpectedFile(const std::string& folder, const std::string& name) {
  return SourceDir() / folder / (name + ".txt");
}

// Compares `actual` byte for byte with the expected file, or rewrites the file on request.
inline void CompareWithExpected(const std::string& folder, const std::string& name,
                                const std::string& actual) {
  const auto path = ExpectedFile(folder, name);
  const char* update = std::getenv("RB_UPDATE_EXPECTED");
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file.good()) << "expected file missing: " << path;
  std::stringstream expected;
  expected << file.rdbuf();
  EXPECT_EQ(actual, expected.str()) << name;
}

}  // namespace rbtest
