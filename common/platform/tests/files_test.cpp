// The folder a path names its file in: the one every check of a file's folder (its write bits,
// where a temporary copy is made) reads. A bare name is in the current folder, never in "", which
// the system takes for no folder, nor in "/".
#include "common/platform/files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FolderOf, IsTheParentAndTheCurrentFolderForABareName) {
  const struct {
    const char* path;
    const char* folder;
  } kCases[] = {
      {"QVCONST.MDB", "."},
      {"./QVCONST.MDB", "."},
      {"work/QVCONST.MDB", "work"},
      {"/work/site A/QVCONST.MDB", "/work/site A"},
      {"/QVCONST.MDB", "/"},
  };
  for (const auto& c : kCases) EXPECT_EQ(rbfs::FolderOf(c.path), c.folder) << c.path;
}

}  // namespace
