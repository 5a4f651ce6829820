#include "common/platform/sharedmem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "common/platform/tests/test_support.h"
#include "common/platform/files.h"
#include "common/platform/text.h"

namespace {

using rbshm::CSharedBlock;
using rbshm::kTypeCodeAreaBytes;
using rbshm::kTypeCodeRecordBytes;

class SharedBlockTest : public ::testing::Test {
 protected:
  void TearDown() override { CSharedBlock::Unlink(name_); }

  static char* Record(CSharedBlock& block, int i) {
    return static_cast<char*>(block.Data()) + rbshm::kTypeCodeCountBytes +
           static_cast<std::size_t>(i) * kTypeCodeRecordBytes;
  }

  std::string name_ = rbtest::UniqueName("rbtest_block");
};

// The block is named after the user and the program folder: two installations of one user
// (two program folders, a test run beside the real one) never share or remove each other's.
TEST_F(SharedBlockTest, NameAndSizeOfTheShapeBlock) {
  rbtest::TempFolder a, b;
  const std::string nameA = rbshm::TypeCodeAreaName(a.Path());
  EXPECT_EQ(nameA, "type_code_area." + rbfs::FolderKey(a.Path()));
  EXPECT_EQ(rbfs::FolderKey(a.Path()).size(), 16u);
  EXPECT_EQ(rbshm::TypeCodeAreaName(a.Path() + "/."), nameA) << "one folder, one name";
  EXPECT_NE(rbshm::TypeCodeAreaName(b.Path()), nameA);
  EXPECT_EQ(rbshm::SharedObjectName(nameA), "/" + nameA + "." + std::to_string(geteuid()));
  EXPECT_EQ(kTypeCodeAreaBytes, 4780004u);

  CSharedBlock blockA, blockB;
  ASSERT_TRUE(blockA.Create(nameA, kTypeCodeAreaBytes));
  ASSERT_TRUE(blockB.Create(rbshm::TypeCodeAreaName(b.Path()), kTypeCodeAreaBytes));
  blockB.StoreCount(7);
  blockA.StoreCount(0);  // the first launcher resets only its own block
  EXPECT_EQ(blockB.LoadCount(), 7);
  CSharedBlock::Unlink(nameA);  // ... and its end removes only its own
  CSharedBlock member;
  EXPECT_TRUE(member.OpenExisting(rbshm::TypeCodeAreaName(b.Path()), kTypeCodeAreaBytes));
  EXPECT_EQ(member.LoadCount(), 7);
  CSharedBlock::Unlink(rbshm::TypeCodeAreaName(b.Path()));
}

// A program opens the block the launcher created, writes records and then the count; the
// launcher's process, polling the count, finds complete records as soon as it sees it.
TEST_F(SharedBlockTest, RecordsWrittenByAnotherProcessAreSeenWithTheirCount) {
  CSharedBlock launcher;
  ASSERT_TRUE(launcher.Create(name_, kTypeCodeAreaBytes));
  launcher.StoreCount(0);
  constexpr int kRecords = 300;

  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    CSharedBlock member;
    if (!member.OpenExisting(name_, kTypeCodeAreaBytes)) _exit(2);
    if (member.LoadCount() != 0) _exit(3);
    for (int i = 0; i < kRecords; ++i) {
      char* r = Record(member, i);
      std::int32_t code = 1000 + i;
      std::memcpy(r, &code, sizeof code);
      rbtext::WriteCp932Slot(r + 20, 100, rbtext::Format("形状%d", i));
      std::memset(r + 120, 'A' + i % 26, kTypeCodeRecordBytes - 120);
    }
    member.StoreCount(kRecords);
    _exit(0);
  }

  ASSERT_TRUE(rbtest::WaitFor([&] { return launcher.LoadCount() != 0; }));
  EXPECT_EQ(launcher.LoadCount(), kRecords);
  for (int i = 0; i < kRecords; ++i) {
    SCOPED_TRACE(i);
    char* r = Record(launcher, i);
    std::int32_t code = 0;
    std::memcpy(&code, r, sizeof code);
    ASSERT_EQ(code, 1000 + i);
    ASSERT_EQ(rbtext::ReadCp932Slot(r + 20, 100), rbtext::Format("形状%d", i));
    ASSERT_EQ(std::vector<char>(r + 120, r + kTypeCodeRecordBytes),
              std::vector<char>(kTypeCodeRecordBytes - 120, static_cast<char>('A' + i % 26)));
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A new block is zero-filled and private to the user; creating it again (a launcher restarted
// while a program of the previous run still holds it) yields the same memory.
TEST_F(SharedBlockTest, CreateMakesAZeroedPrivateBlockAndReopensAnExistingOne) {
  CSharedBlock first;
  ASSERT_TRUE(first.Create(name_, kTypeCodeAreaBytes));
  EXPECT_EQ(first.Size(), kTypeCodeAreaBytes);
  const char* bytes = static_cast<const char*>(first.Data());
  EXPECT_TRUE(std::all_of(bytes, bytes + kTypeCodeAreaBytes, [](char c) { return c == 0; }));

  struct stat st {};
  ASSERT_EQ(stat(("/dev/shm" + rbshm::SharedObjectName(name_)).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  first.StoreCount(7);
  Record(first, 999)[kTypeCodeRecordBytes - 1] = 'z';  // the very last byte
  CSharedBlock again;
  ASSERT_TRUE(again.Create(name_, kTypeCodeAreaBytes));
  EXPECT_NE(again.Data(), first.Data());
  EXPECT_EQ(again.LoadCount(), 7);
  EXPECT_EQ(Record(again, 999)[kTypeCodeRecordBytes - 1], 'z');
  again.StoreCount(0);
  EXPECT_EQ(first.LoadCount(), 0);
}

TEST_F(SharedBlockTest, OpenExistingFailsWithoutAUsableBlock) {
  CSharedBlock block;
  EXPECT_FALSE(block.OpenExisting(name_, kTypeCodeAreaBytes));  // not created yet
  EXPECT_FALSE(block.IsValid());
  EXPECT_EQ(block.LastFailure(), CSharedBlock::Failure::kOpen);
  EXPECT_EQ(block.LastError(), ENOENT);

  // A block smaller than expected (made by something else) must not be mapped past its end.
  CSharedBlock small;
  ASSERT_TRUE(small.Create(name_, 100));
  EXPECT_FALSE(block.OpenExisting(name_, kTypeCodeAreaBytes));
  EXPECT_EQ(block.LastFailure(), CSharedBlock::Failure::kOpen);
  EXPECT_TRUE(block.OpenExisting(name_, 100));
  EXPECT_EQ(block.LastFailure(), CSharedBlock::Failure::kNone);

  // Unlinking removes the name; mappings already made stay usable.
  ASSERT_TRUE(CSharedBlock::Unlink(name_));
  CSharedBlock late;
  EXPECT_FALSE(late.OpenExisting(name_, 100));
  block.StoreCount(5);
  EXPECT_EQ(small.LoadCount(), 5);
}

}  // namespace
