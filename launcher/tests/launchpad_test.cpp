// The program itself: a second copy started while one runs asks the first to come forward and
// ends without showing anything.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "common/platform/process.h"
#include "common/platform/singleinstance.h"
#include "launcher/launcherapp.h"
#include "launcher/tests/launcherfixture.h"

namespace rblaunch {
namespace {

TEST(LaunchpadProgram, SecondCopyAsksTheFirstToComeForwardAndEnds) {
  CTempFolder folder;
  const std::string runtime = folder / "runtime";
  std::filesystem::create_directories(runtime);
  std::filesystem::copy_file(RB_LAUNCHPAD, folder / "Launchpad.EXE");
  // The lock and the raise socket live in the runtime folder: a private one keeps this test
  // apart from a launcher the user runs.
  const char* previous = ::getenv("XDG_RUNTIME_DIR");
  std::string saved = previous != nullptr ? previous : "";
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

  rbproc::CSingleInstance first(kLauncherName);  // this test plays the running launcher
  ASSERT_EQ(first.TryAcquire(), rbproc::CSingleInstance::Result::kFirst);
  ASSERT_GE(first.ListenFd(), 0);

  rbproc::ChildHandle second = rbproc::StartProgram(folder.Path(), "Launchpad.EXE");
  ASSERT_NE(second.pid, 0);
  EXPECT_TRUE(rblaunchtest::WaitFor([&] { return !rbproc::IsRunning(second); }, 10000))
      << "the second copy ends by itself";
  EXPECT_TRUE(rblaunchtest::WaitFor([&] { return first.TakeRaiseRequest(); }, 2000));

  if (previous != nullptr) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace rblaunch
