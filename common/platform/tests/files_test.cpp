// The folder a path names its file in: the one every check of a file's folder (its write bits,
// where a temporary copy is made) reads. A bare name is in the current folder, never in "", which
// the system takes for no folder, nor in "/". The name is what follows the folder.
#include "common/platform/files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FolderOf, IsTheParentAndTheCurrentFolderForABareNameAndNameOfTheRest) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
  } kCases[] = {
      {"QVCONST.MDB", ".", "QVCONST.MDB"},
      {"./QVCONST.MDB", ".", "QVCONST.MDB"},
      {"work/QVCONST.MDB", "work", "QVCONST.MDB"},
      {"/work/site A/QVCONST.MDB", "/work/site A", "QVCONST.MDB"},
      {"/QVCONST.MDB", "/", "QVCONST.MDB"},
      {"/work/出力/", "/work/出力", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(rbfs::FolderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(rbfs::NameOf(c.path), c.name) << c.path;
  }
}

}  // namespace
