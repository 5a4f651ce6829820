#include "common/platform/replacefile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/platform/tests/test_support.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file whose writes fail after the first `good` bytes (a full disk).
class CFailingFile : public rbfs::CReplaceFile {
 public:
  explicit CFailingFile(std::size_t good) : m_good(good) {}

 protected:
  std::size_t RawWrite(const char* data, std::size_t size, std::FILE* file) override {
    if (size > m_good) return 0;
    m_good -= size;
    return CReplaceFile::RawWrite(data, size, file);
  }

 private:
  std::size_t m_good;
};

// Only the named files are in the folder: no temporary or kept copy is left behind.
void ExpectOnly(const rbtest::TempFolder& dir, std::vector<std::string> names) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    found.push_back(entry.path().filename().string());
  std::sort(found.begin(), found.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(found, names);
}

TEST(CommitTogether, ReplacesEveryFileOrNone) {
  const struct {
    const char* name;
    bool oldFiles;      // both targets exist before
    int spoil;          // 0: none, 1: the second file's write fails, 2: the second rename fails
    bool replaced;
  } cases[] = {
      {"both new, no old files", false, 0, true},
      {"both new over old files", true, 0, true},
      {"second write fails", true, 1, false},
      {"second rename fails over old files", true, 2, false},
      {"second rename fails, no old first file", false, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rbtest::TempFolder dir;
    const std::string a = dir / "RES.DAT", b = dir / "PIECE.DAT";
    if (c.oldFiles) {
      Write(a, "old a");
      Write(b, "old b");
    }
    rbfs::CReplaceFile first;
    CFailingFile second(c.spoil == 1 ? 2 : 1000);
    ASSERT_TRUE(first.Create(a));
    ASSERT_TRUE(second.Create(b));
    first.Write("new a", 5);
    second.Write("new b", 5);
    if (c.spoil == 2) {
      // A folder of the target's name: the rename onto it fails after the first one succeeded.
      fs::remove(b);
      fs::create_directory(b);
    }
    std::string failed;
    EXPECT_EQ(rbfs::CommitTogether({&first, &second}, &failed), c.replaced);
    if (c.replaced) {
      EXPECT_EQ(Read(a), "new a");
      EXPECT_EQ(Read(b), "new b");
      EXPECT_EQ(failed, "");
      ExpectOnly(dir, {"RES.DAT", "PIECE.DAT"});
      continue;
    }
    EXPECT_EQ(failed, b);
    if (c.oldFiles) {
      EXPECT_EQ(Read(a), "old a");
    } else {
      EXPECT_FALSE(fs::exists(a));
    }
    if (c.spoil == 1) { EXPECT_EQ(Read(b), "old b"); }
    std::vector<std::string> left;
    if (c.oldFiles || c.spoil == 2) left.push_back("PIECE.DAT");
    if (c.oldFiles) left.push_back("RES.DAT");
    ExpectOnly(dir, left);
  }
}

// A file whose bits, or whose folder's bits, let no one write it is never replaced, whoever runs
// (the superuser too, whom the system lets rename over anything): nothing is made beside it and
// it keeps its bytes and its mode.
TEST(ReplaceFile, AFileOrAFolderNoOneMayWriteIsNeverReplaced) {
  const struct {
    const char* name;
    bool existing;
    mode_t file, folder;
  } cases[] = {
      {"file no one may write", true, 0444, 0755},
      {"folder no one may write, a file in it", true, 0644, 0555},
      {"folder no one may write, no file yet", false, 0644, 0555},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rbtest::TempFolder dir;
    const std::string target = dir / "RES.DAT";
    if (c.existing) {
      Write(target, "old");
      ::chmod(target.c_str(), c.file);
    }
    ::chmod(dir.Path().c_str(), c.folder);
    rbfs::CReplaceFile file;
    EXPECT_FALSE(file.Create(target));
    EXPECT_FALSE(rbfs::WriteFileReplacing(target, "new"));
    ::chmod(dir.Path().c_str(), 0755);
    if (c.existing) {
      EXPECT_EQ(Read(target), "old");
      EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(c.file));
      ExpectOnly(dir, {"RES.DAT"});
    } else {
      ExpectOnly(dir, {});
    }
  }
}

// A file written by its name (a database copied in by the engine) replaces the target when the
// writer says it is complete, and else leaves the target as it was and nothing beside it.
TEST(ReplaceFile, AFileFilledByNameReplacesTheTargetOnlyWhenComplete) {
  for (const bool complete : {true, false}) {
    SCOPED_TRACE(complete ? "complete" : "not complete");
    rbtest::TempFolder dir;
    const std::string target = dir / "QVCONST.MDB";
    Write(target, "old");
    rbfs::CReplaceFile file;
    ASSERT_TRUE(file.Create(target));
    EXPECT_EQ(file.CommitFilledBy([&](const std::string& temp) {
      EXPECT_EQ(Read(temp), "");
      Write(temp, "copied");
      return complete;
    }),
              complete);
    EXPECT_EQ(Read(target), complete ? "copied" : "old");
    ExpectOnly(dir, {"QVCONST.MDB"});
  }
}

// A replaced file keeps what it was apart from its bytes: its mode (a project a group shares
// stays writable by the group), and a symbolic link stays a link to the file with the new
// bytes. A new file gets the usual mode of a file made here.
TEST(ReplaceFile, TheReplacedFileKeepsItsModeAndALinkIsWrittenThrough) {
  rbtest::TempFolder dir;
  for (const mode_t mode : {0664, 0600, 0640}) {
    SCOPED_TRACE(mode);
    const std::string target = dir / "QVCONST.MDB";
    Write(target, "old");
    ::chmod(target.c_str(), mode);
    ASSERT_TRUE(rbfs::WriteFileReplacing(target, "new"));
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(mode));
  }
  fs::create_directory(dir / "real");
  const std::string real = dir / "real/RES.DAT";
  Write(real, "old");
  const std::string link = dir / "RES.DAT";
  fs::create_symlink("real/RES.DAT", link);
  ASSERT_TRUE(rbfs::WriteFileReplacing(link, "new"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(Read(real), "new");
  // A link to a file not made yet makes that file.
  const std::string dangling = dir / "PIECE.DAT";
  fs::create_symlink("real/PIECE.DAT", dangling);
  ASSERT_TRUE(rbfs::WriteFileReplacing(dangling, "made"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dangling)));
  EXPECT_EQ(Read(dir / "real/PIECE.DAT"), "made");
}

// What a writer that ended midway left beside a target (its temporary file and the journal the
// database engine made for it) is removed by the next writer of that target; a temporary file
// a living writer holds, a recent one and other files stay.
TEST(ReplaceFile, TheNextWriterRemovesTemporaryFilesAWriterLeftBehind) {
  rbtest::TempFolder dir;
  const std::string target = dir / "QVCONST.MDB";
  Write(target, "old");
  const auto age = [](const std::string& path) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(5));
  };
  for (const char* left : {"QVCONST.MDB.a1B2c3", "QVCONST.MDB.a1B2c3-journal",
                           "QVCONST.MDB.zz9Yx8-journal"}) {
    Write(dir / left, "left");
    age(dir / left);
  }
  Write(dir / "QVCONST.MDB.recent", "made a moment ago");
  Write(dir / "QVCONST.MDB.bak", "kept");
  rbfs::CReplaceFile living;
  ASSERT_TRUE(living.Create(target));
  std::string livingTemp;
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    if (entry.path().filename().string().size() == std::string("QVCONST.MDB.XXXXXX").size() &&
        entry.path().filename() != "QVCONST.MDB.a1B2c3" &&
        entry.path().filename() != "QVCONST.MDB.recent")
      livingTemp = entry.path().filename().string();
  ASSERT_FALSE(livingTemp.empty());
  age(dir / livingTemp);
  ASSERT_TRUE(rbfs::WriteFileReplacing(target, "new"));
  EXPECT_EQ(Read(target), "new");
  ExpectOnly(dir, {"QVCONST.MDB", "QVCONST.MDB.bak", "QVCONST.MDB.recent", livingTemp});
  living.Discard();
  ExpectOnly(dir, {"QVCONST.MDB", "QVCONST.MDB.bak", "QVCONST.MDB.recent"});
}

}  // namespace
