#include "common/platform/singleinstance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "common/platform/process.h"
#include "common/platform/tests/test_support.h"

namespace {

using rbproc::CSingleInstance;
using Result = CSingleInstance::Result;

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  rbtest::TempFolder temp_;
  std::string name_ = rbtest::UniqueName("Launchpad");
};

// The second copy finds the first, asks it to come forward; the first sees the request on its
// descriptor (what a socket notifier watches) and takes it once.
TEST_F(SingleInstanceTest, SecondCopyIsRefusedAndRaisesTheFirst) {
  CSingleInstance first(name_, temp_.Path());
  ASSERT_EQ(first.TryAcquire(), Result::kFirst);
  EXPECT_EQ(first.TryAcquire(), Result::kFirst);
  ASSERT_GE(first.ListenFd(), 0);
  EXPECT_FALSE(Readable(first.ListenFd()));
  EXPECT_FALSE(first.TakeRaiseRequest());

  CSingleInstance second(name_, temp_.Path());
  EXPECT_EQ(second.TryAcquire(), Result::kAlreadyRunning);
  EXPECT_FALSE(second.HoldsLock());
  EXPECT_TRUE(second.NotifyFirst());

  EXPECT_TRUE(Readable(first.ListenFd()));
  EXPECT_TRUE(first.TakeRaiseRequest());
  EXPECT_FALSE(first.TakeRaiseRequest());
  EXPECT_FALSE(Readable(first.ListenFd()));

  // Another program name is another lock.
  CSingleInstance other(name_ + "X", temp_.Path());
  EXPECT_EQ(other.TryAcquire(), Result::kFirst);
}

TEST_F(SingleInstanceTest, EndingTheFirstCopyFreesTheName) {
  {
    CSingleInstance first(name_, temp_.Path());
    ASSERT_EQ(first.TryAcquire(), Result::kFirst);
    EXPECT_TRUE(std::filesystem::exists(first.SocketPath()));
  }
  CSingleInstance next(name_, temp_.Path());
  EXPECT_FALSE(std::filesystem::exists(next.SocketPath()));
  EXPECT_FALSE(next.NotifyFirst(50));  // nobody listens
  EXPECT_EQ(next.TryAcquire(), Result::kFirst);
}

// A copy that dies without cleaning up (crash, kill) leaves its socket file; the lock is gone
// with the process and the next copy takes over the name and answers requests.
TEST_F(SingleInstanceTest, CrashedCopyDoesNotBlockTheNextOne) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    CSingleInstance crashed(name_, temp_.Path());
    _exit(crashed.TryAcquire() == Result::kFirst ? 0 : 1);  // no destructor runs
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_EQ(WEXITSTATUS(status), 0);

  CSingleInstance first(name_, temp_.Path());
  EXPECT_TRUE(std::filesystem::exists(first.SocketPath()));  // left behind
  ASSERT_EQ(first.TryAcquire(), Result::kFirst);
  CSingleInstance second(name_, temp_.Path());
  EXPECT_EQ(second.TryAcquire(), Result::kAlreadyRunning);
  EXPECT_TRUE(second.NotifyFirst());
  EXPECT_TRUE(first.TakeRaiseRequest());
}

// Programs started by the first copy must not keep its lock: once the first copy ends, a new
// one may start even while those programs still run.
TEST_F(SingleInstanceTest, StartedProgramsDoNotInheritTheLock) {
  rbtest::InstallHelper(temp_.Path());
  rbproc::ChildHandle child;
  {
    CSingleInstance first(name_, temp_.Path());
    ASSERT_EQ(first.TryAcquire(), Result::kFirst);
    child = rbproc::StartProgram(temp_.Path(), "Helper.EXE", {temp_ / "report.txt", "1500"});
    ASSERT_GT(child.pid, 0);
  }
  EXPECT_TRUE(rbproc::IsRunning(child));
  CSingleInstance next(name_, temp_.Path());
  EXPECT_EQ(next.TryAcquire(), Result::kFirst);
  EXPECT_TRUE(rbtest::WaitFor([&] { return !rbproc::IsRunning(child); }));
}

TEST_F(SingleInstanceTest, NamesAndErrors) {
  CSingleInstance slash("a/b", temp_.Path());
  EXPECT_EQ(std::filesystem::path(slash.LockPath()).filename().string(),
            "a_b." + std::to_string(getuid()) + ".lock");

  CSingleInstance nowhere(name_, temp_ / "missing-folder");
  EXPECT_EQ(nowhere.TryAcquire(), Result::kError);
  EXPECT_EQ(nowhere.LastError(), ENOENT);
  EXPECT_FALSE(nowhere.HoldsLock());
}

}  // namespace
