#include "common/platform/replacefile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/platform/bytelocks.h"
#include "common/platform/testing/refusedlocks.h"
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

void Age(const std::string& path, std::chrono::minutes by) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - by);
}

// The temporary file a living writer of `target` has made beside it.
std::string LivingTemporaryOf(const rbtest::TempFolder& dir, const std::string& target,
                              const std::vector<std::string>& others) {
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    if (name != fs::path(target).filename() &&
        std::find(others.begin(), others.end(), name) == others.end())
      return name;
  }
  return {};
}

// What a writer that ended midway left beside a target (its temporary file, the copy of old
// contents a set's commit keeps, the journal the database engine made for a temporary file) is
// removed by the next writer of that target; a file a living writer holds, a recent one and
// files without the writer's mark stay.
TEST(ReplaceFile, TheNextWriterRemovesTemporaryFilesAWriterLeftBehind) {
  rbtest::TempFolder dir;
  const std::string target = dir / "QVCONST.MDB";
  Write(target, "old");
  const std::vector<std::string> left = {
      "QVCONST.MDB.~rbtmp.a1B2c3", "QVCONST.MDB.~rbtmp.a1B2c3-journal",
      "QVCONST.MDB.~rbtmp.zz9Yx8-journal", "QVCONST.MDB.~rbtmp.Qr5St6.old"};
  for (const std::string& name : left) {
    Write(dir / name, "left");
    Age(dir / name, std::chrono::minutes(5));
  }
  const std::vector<std::string> stay = {"QVCONST.MDB.~rbtmp.recent", "QVCONST.MDB.bak",
                                         "QVCONST.MDB.~rbtmp.Hh7Hh7.old"};
  Write(dir / stay[0], "made a moment ago");
  Write(dir / stay[1], "kept");
  Write(dir / stay[2], "a living writer's kept copy");
  Age(dir / stay[2], std::chrono::minutes(5));
  const int held = ::open((dir / stay[2]).c_str(), O_RDONLY);
  ASSERT_TRUE(rbfs::HoldFile(held));
  std::vector<std::string> before = left;
  before.insert(before.end(), stay.begin(), stay.end());
  rbfs::CReplaceFile living;
  ASSERT_TRUE(living.Create(target));
  const std::string livingTemp = LivingTemporaryOf(dir, target, before);
  ASSERT_NE(livingTemp.find("QVCONST.MDB.~rbtmp."), std::string::npos);
  Age(dir / livingTemp, std::chrono::minutes(5));
  ASSERT_TRUE(rbfs::WriteFileReplacing(target, "new"));
  EXPECT_EQ(Read(target), "new");
  std::vector<std::string> after = stay;
  after.push_back("QVCONST.MDB");
  after.push_back(livingTemp);
  ExpectOnly(dir, after);
  living.Discard();
  ::close(held);
  after.pop_back();
  ExpectOnly(dir, after);
}

// A user's own files beside a replaced file, whatever their names look like (a backup, a
// numbered copy, a plan's copy, names as long as the writer's own suffixes) and however old, are
// never taken for a writer's leftovers, by any kind of write: a file written whole, one filled by
// name (a database copy), a set of files committed together.
TEST(ReplaceFile, AUsersFilesBesideTheTargetStay) {
  const char* const kUserNames[] = {"backup", "old001", "Plan01", "a1B2c3", "Plan01.old",
                                    "Plan01-journal", "~rbtmp", "~rbtmp.old"};
  const struct {
    const char* name;
    std::function<bool(const std::string& first, const std::string& second)> write;
  } kinds[] = {
      {"written whole",
       [](const std::string& first, const std::string&) {
         return rbfs::WriteFileReplacing(first, "new");
       }},
      {"filled by name",
       [](const std::string& first, const std::string&) {
         rbfs::CReplaceFile file;
         return file.Create(first) && file.CommitFilledBy([](const std::string& temp) {
           Write(temp, "new");
           return true;
         });
       }},
      {"a set committed together",
       [](const std::string& first, const std::string& second) {
         rbfs::CReplaceFile a, b;
         return a.Create(first) && b.Create(second) && a.Write("new", 3) && b.Write("new", 3) &&
                rbfs::CommitTogether({&a, &b});
       }},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    rbtest::TempFolder dir;
    std::vector<std::string> expected = {"RES.DAT", "PIECE.DAT"};
    for (const char* target : {"RES.DAT", "PIECE.DAT"}) {
      Write(dir / target, "old");
      for (const char* user : kUserNames) {
        const std::string name = std::string(target) + "." + user;
        Write(dir / name, "the user's");
        Age(dir / name, std::chrono::minutes(60));
        expected.push_back(name);
      }
    }
    ASSERT_TRUE(kind.write(dir / "RES.DAT", dir / "PIECE.DAT"));
    EXPECT_EQ(Read(dir / "RES.DAT"), "new");
    ExpectOnly(dir, expected);
    for (std::size_t i = 2; i < expected.size(); ++i)
      EXPECT_EQ(Read(dir / expected[i]), "the user's") << expected[i];
  }
}

// A file whose renames are refused as asked (its folder's rename refused meanwhile): its rename
// into place, or the putting back of its old contents; `beforeRename` runs at its rename into
// place, in the middle of a set's commit.
class CRefusingRenames : public rbfs::CReplaceFile {
 public:
  bool RefuseInPlace = false, RefusePutBack = false;
  std::function<void()> BeforeRename;

 protected:
  bool RawRename(const std::string& from, const std::string& to) override {
    const bool putBack = fs::path(from).extension() == ".old";
    if (!putBack && BeforeRename) BeforeRename();
    if (putBack ? RefusePutBack : RefuseInPlace) return false;
    return CReplaceFile::RawRename(from, to);
  }
};

// Old contents that cannot be put back are never removed: they are renamed where no clean-up
// takes them, never over a user's file, and the caller is told where they are.
TEST(CommitTogether, OldContentsThatCannotBePutBackAreKeptAndTold) {
  rbtest::TempFolder dir;
  const std::string a = dir / "RES.DAT", b = dir / "PIECE.DAT";
  Write(a, "old a");
  Write(b, "old b");
  Write(dir / "RES.DAT.kept", "the user's");
  CRefusingRenames first, second;
  first.RefusePutBack = true;
  second.RefuseInPlace = true;
  ASSERT_TRUE(first.Create(a));
  ASSERT_TRUE(second.Create(b));
  first.Write("new a", 5);
  second.Write("new b", 5);
  std::string failed;
  std::vector<std::pair<std::string, std::string>> notPutBack;
  EXPECT_FALSE(rbfs::CommitTogether({&first, &second}, &failed, &notPutBack));
  EXPECT_EQ(failed, b);
  using CPair = std::pair<std::string, std::string>;
  EXPECT_EQ(notPutBack, (std::vector<CPair>{{a, dir / "RES.DAT.kept2"}}));
  EXPECT_EQ(Read(a), "new a");
  EXPECT_EQ(Read(b), "old b");
  EXPECT_EQ(Read(dir / "RES.DAT.kept2"), "old a");
  EXPECT_EQ(Read(dir / "RES.DAT.kept"), "the user's");
  ExpectOnly(dir, {"RES.DAT", "PIECE.DAT", "RES.DAT.kept", "RES.DAT.kept2"});
  // However old, the next writer of the target leaves them.
  Age(dir / "RES.DAT.kept2", std::chrono::minutes(60));
  ASSERT_TRUE(rbfs::WriteFileReplacing(a, "newer"));
  EXPECT_EQ(Read(dir / "RES.DAT.kept2"), "old a");
}

// The copy of a target's old contents a living commit keeps (a hard link, with the target's old
// time) is never removed by another writer's clean-up meanwhile, whether or not the mount gives
// the commit its hold or answers the clean-up's test: the failed commit puts the old contents
// back. Leftovers a clean-up cannot test for stay; those it can test go.
TEST(CommitTogether, ALivingCommitsCopyOfOldContentsOutlivesAnotherWritersCleanUp) {
  const struct {
    const char* name;
    rbfs::ByteLockCall locks;
  } cases[] = {
      {"locks taken", nullptr},
      {"holds refused, tests answered", &rbtest::RefuseSettingLocks},
      {"no lock taken or tested", &rbtest::RefuseEveryLock},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rbtest::TempFolder dir;
    const std::string a = dir / "RES.DAT", b = dir / "PIECE.DAT";
    Write(a, "old a");
    Write(b, "old b");
    Age(a, std::chrono::minutes(60));
    Write(dir / "RES.DAT.~rbtmp.Qr5St6", "left by a crash");
    Age(dir / "RES.DAT.~rbtmp.Qr5St6", std::chrono::minutes(60));
    std::optional<rbtest::CRefusedLocks> refused;
    if (c.locks != nullptr) refused.emplace(c.locks);
    CRefusingRenames first, second;
    second.RefuseInPlace = true;
    second.BeforeRename = [&] {
      rbfs::CReplaceFile other;  // another writer of the target: its clean-up runs first
      ASSERT_TRUE(other.Create(a));
    };
    ASSERT_TRUE(first.Create(a));
    ASSERT_TRUE(second.Create(b));
    first.Write("new a", 5);
    second.Write("new b", 5);
    std::string failed;
    EXPECT_FALSE(rbfs::CommitTogether({&first, &second}, &failed));
    refused.reset();
    EXPECT_EQ(failed, b);
    EXPECT_EQ(Read(a), "old a");
    EXPECT_EQ(Read(b), "old b");
    std::vector<std::string> left = {"RES.DAT", "PIECE.DAT"};
    if (c.locks == &rbtest::RefuseEveryLock) left.push_back("RES.DAT.~rbtmp.Qr5St6");
    ExpectOnly(dir, left);
  }
}

}  // namespace

// A run's temporary folder is held while the run lives. Making a folder removes the marked
// folders nobody holds (a killed run's, one without a hold file) and keeps a living run's
// folder, a folder just made and every folder without the mark, a user's own among them.
TEST(HeldTempFolder, ANewFolderRemovesOnlyTheMarkedFoldersNoRunHolds) {
  rbtest::TempFolder temp;
  const char* before = std::getenv("TMPDIR");
  const std::string kept = before ? before : "";
  ::setenv("TMPDIR", temp.Path().c_str(), 1);
  // A run that exits without removing its folder: the folder and the snapshot in it stay, and
  // nobody holds them.
  const pid_t killed = ::fork();
  if (killed == 0) {
    rbfs::CHeldTempFolder f;
    if (!f.Make("ProjectShift")) ::_exit(1);
    Write(f.Path() + "/QVCONST.MDB", "snapshot");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(killed, &status, 0), killed);
  ASSERT_EQ(status, 0);
  rbfs::CHeldTempFolder living;
  ASSERT_TRUE(living.Make("ProjectShift"));
  Write(living.Path() + "/QVCONST.MDB", "living");
  // Both are older than a run takes to make its folder.
  for (const auto& entry : fs::directory_iterator(temp.Path()))
    Age(entry.path().string(), std::chrono::minutes(5));
  const std::vector<std::string> users = {"ProjectShift.backup", "ProjectShift.Plan01",
                                          "Other.~rbtmp.a1B2c3"};
  for (const std::string& name : users) {
    fs::create_directory(temp / name);
    Age(temp / name, std::chrono::minutes(5));
  }
  fs::create_directory(temp / "ProjectShift.~rbtmp.Zz9Yy8");  // just being made: no hold yet
  fs::create_directory(temp / "ProjectShift.~rbtmp.Qq1Ww2");  // left before its hold file
  Age(temp / "ProjectShift.~rbtmp.Qq1Ww2", std::chrono::minutes(5));
  std::vector<std::string> all;
  for (const auto& entry : fs::directory_iterator(temp.Path()))
    all.push_back(entry.path().filename().string());
  ASSERT_EQ(all.size(), 7u);

  rbfs::CHeldTempFolder next;
  ASSERT_TRUE(next.Make("ProjectShift"));
  std::vector<std::string> stay = users;
  for (const std::string* path : {&living.Path(), &next.Path()})
    stay.push_back(fs::path(*path).filename().string());
  stay.push_back("ProjectShift.~rbtmp.Zz9Yy8");
  ExpectOnly(temp, stay);
  EXPECT_EQ(Read(living.Path() + "/QVCONST.MDB"), "living");
  const std::string gone = next.Path();
  next.Remove();
  EXPECT_FALSE(fs::exists(gone));
  if (before)
    ::setenv("TMPDIR", kept.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}
