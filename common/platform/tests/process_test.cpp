#include "common/platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/platform/tests/test_support.h"

namespace {

using rbproc::ChildHandle;
using rbproc::IsRunning;
using rbproc::StartProgram;
using rbtest::WaitFor;

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.Path().empty());
    programFolder_ = temp_ / "program folder";  // a blank in the folder name on purpose
    std::filesystem::create_directory(programFolder_);
    rbtest::InstallHelper(programFolder_);
    report_ = temp_ / "report.txt";
  }

  // Waits for the child to end (through IsRunning, as the menus do) and returns its report.
  std::string FinishAndRead(ChildHandle& child) {
    EXPECT_TRUE(WaitFor([&] { return !IsRunning(child); }));
    return rbtest::ReadWholeFile(report_);
  }

  rbtest::TempFolder temp_;
  std::string programFolder_;
  std::string report_;
};

TEST_F(ProcessTest, ExecutableFileName) {
  EXPECT_EQ(rbproc::ExecutableFileName("TallyRun"), "TallyRun.EXE");
}

// Arguments arrive one by one exactly as given (no shell splits or expands them), the program
// folder is the child's working folder, the child leads its own session and inherits no open
// descriptor of the starter.
TEST_F(ProcessTest, StartsInProgramFolderWithExactArgumentsAndNoInheritedFiles) {
  int leaked = open("/dev/null", O_RDONLY);  // deliberately without close-on-exec
  ASSERT_GE(leaked, 0);
  std::string folderArg = "/home/user/My Projects/Folder001";
  std::vector<std::string> args = {report_, "0", folderArg, "$(touch x); echo 'q'", "", "1"};
  int error = -1;
  ChildHandle child = StartProgram(programFolder_, "Helper.EXE", args, &error);
  close(leaked);
  ASSERT_GT(child.pid, 0) << "errno " << error;
  EXPECT_EQ(error, 0);

  std::string report = FinishAndRead(child);
  std::string canonicalFolder = std::filesystem::canonical(programFolder_).string();
  EXPECT_EQ(report, "cwd=" + canonicalFolder +
                        "\nargv0=Helper.EXE\nsid_is_pid=1\nfds=0\n"
                        "arg=" + folderArg + "\narg=$(touch x); echo 'q'\narg=\narg=1\nend\n");
  EXPECT_FALSE(std::filesystem::exists(programFolder_ + "/x"));
}

// The calling program's current folder must not matter when the program folder is relative.
TEST_F(ProcessTest, RelativeProgramFolderIsResolvedBeforeTheChange) {
  std::string previous = std::filesystem::current_path().string();
  std::filesystem::current_path(temp_.Path());
  int error = 0;
  ChildHandle child = StartProgram("program folder", "Helper.EXE", {report_, "0"}, &error);
  std::filesystem::current_path(previous);
  ASSERT_GT(child.pid, 0) << "errno " << error;
  std::string report = FinishAndRead(child);
  EXPECT_EQ(report.rfind("cwd=" + std::filesystem::canonical(programFolder_).string() + "\n", 0),
            0u)
      << report;
}

TEST_F(ProcessTest, IsRunningUntilTheChildEndsThenForgetsIt) {
  ChildHandle child = StartProgram(programFolder_, "Helper.EXE", {report_, "400"});
  ASSERT_GT(child.pid, 0);
  EXPECT_TRUE(IsRunning(child));  // a zero-time-out check: the child sleeps 400 ms
  EXPECT_TRUE(IsRunning(child));
  EXPECT_TRUE(WaitFor([&] { return !IsRunning(child); }));
  EXPECT_EQ(child.pid, 0);
  EXPECT_FALSE(IsRunning(child));  // stays "not running" once reaped
  EXPECT_TRUE(std::filesystem::exists(report_));

  ChildHandle none;
  EXPECT_FALSE(IsRunning(none));
}

TEST_F(ProcessTest, FailedStartsReportTheReason) {
  std::ofstream(programFolder_ + "/Text.EXE") << "this is not a program\n";
  chmod((programFolder_ + "/Text.EXE").c_str(), 0755);
  std::ofstream(programFolder_ + "/Plain.EXE") << "not executable\n";
  chmod((programFolder_ + "/Plain.EXE").c_str(), 0644);

  const std::pair<const char*, int> cases[] = {
      {"Missing.EXE", ENOENT},
      {"Plain.EXE", EACCES},
      {"Text.EXE", ENOEXEC},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    int error = 0;
    ChildHandle child = StartProgram(programFolder_, name, {}, &error);
    EXPECT_EQ(child.pid, 0);
    EXPECT_EQ(error, expected);
    EXPECT_FALSE(IsRunning(child));
  }
}

// A started program keeps running after its starter has ended.
TEST_F(ProcessTest, ChildOutlivesItsStarter) {
  pid_t starter = fork();
  ASSERT_GE(starter, 0);
  if (starter == 0) {
    ChildHandle child = StartProgram(programFolder_, "Helper.EXE", {report_, "1000"});
    _exit(child.pid > 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(starter, &status, 0), starter);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(std::filesystem::exists(report_));  // the child still sleeps
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(report_); }));
  EXPECT_NE(rbtest::ReadWholeFile(report_).find("sid_is_pid=1\n"), std::string::npos);
}

}  // namespace
