// The program itself: one launcher per program folder. A second copy for the same folder asks the
// first to come forward and says that it runs; launchers of two program folders of one user run
// side by side, each with its own shared shape block.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/db/database.h"
#include "common/db/startcheck.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/process.h"
#include "common/platform/sharedmem.h"
#include "common/platform/singleinstance.h"
#include "common/platform/uiservices.h"
#include "launcher/launcherapp.h"
#include "launcher/tests/launcherfixture.h"

namespace rblaunch {
namespace {

// A private runtime folder keeps the locks and raise sockets of these tests apart from a
// launcher the user runs.
class LaunchpadProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(runtime);
    const char* previous = ::getenv("XDG_RUNTIME_DIR");
    had = previous != nullptr;
    if (had) saved = previous;
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  void TearDown() override {
    for (rbproc::ChildHandle& c : children)
      if (rbproc::IsRunning(c)) {
        ::kill(c.pid, SIGKILL);
        rblaunchtest::WaitFor([&] { return !rbproc::IsRunning(c); });
      }
    if (had)
      ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
  }
  rbproc::ChildHandle& Start(const std::string& folder) {
    std::filesystem::copy_file(RB_LAUNCHPAD, folder + "/Launchpad.EXE",
                               std::filesystem::copy_options::overwrite_existing);
    children.push_back(rbproc::StartProgram(folder, "Launchpad.EXE"));
    return children.back();
  }

  CTempFolder temp;
  std::string runtime = temp / "runtime";
  std::string saved;
  bool had = false;
  std::deque<rbproc::ChildHandle> children;  // references stay valid
};

TEST_F(LaunchpadProgram, SecondCopyOfTheFolderAsksTheFirstToComeForwardAndSaysSo) {
  CTempFolder folder;
  // This test plays the running launcher of the folder.
  rbproc::CSingleInstance first(rbproc::InstanceName(kLauncherName, folder.Path()));
  ASSERT_EQ(first.TryAcquire(), rbproc::CSingleInstance::Result::kFirst);
  ASSERT_GE(first.ListenFd(), 0);

  rbproc::ChildHandle& second = Start(folder.Path());
  ASSERT_NE(second.pid, 0);
  EXPECT_TRUE(rblaunchtest::WaitFor([&] { return first.TakeRaiseRequest(); }, 10000));
  // It does not end without a word: it shows its notice (and stays until it is answered).
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(rbproc::IsRunning(second));

  // What it says, in this process.
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed(ui);
  rbproc::CSingleInstance again(rbproc::InstanceName(kLauncherName, folder.Path()));
  ASSERT_EQ(again.TryAcquire(), rbproc::CSingleInstance::Result::kAlreadyRunning);
  ReportAlreadyRunning(again);
  EXPECT_TRUE(rblaunchtest::WaitFor([&] { return first.TakeRaiseRequest(); }, 2000));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, kMsgAlreadyRunning);
  EXPECT_EQ(ui.messages[0].caption, "トップメニュー");
}

// Two installations of one user: both launchers run, each made its own block, and the end of
// one leaves the other's block in place.
TEST_F(LaunchpadProgram, LaunchersOfTwoProgramFoldersRunSideBySide) {
  CProjectFixture a, b;
  rbproc::ChildHandle& first = Start(a.ProgramFolder());
  rbproc::ChildHandle& second = Start(b.ProgramFolder());
  ASSERT_NE(first.pid, 0);
  ASSERT_NE(second.pid, 0);
  const std::string blockA = rbshm::TypeCodeAreaName(a.ProgramFolder());
  const std::string blockB = rbshm::TypeCodeAreaName(b.ProgramFolder());
  auto exists = [](const std::string& name) {
    rbshm::CSharedBlock block;
    return block.OpenExisting(name, rbshm::kTypeCodeAreaBytes);
  };
  EXPECT_TRUE(rblaunchtest::WaitFor([&] { return exists(blockA) && exists(blockB); }, 10000));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(rbproc::IsRunning(first));
  EXPECT_TRUE(rbproc::IsRunning(second));

  ::kill(first.pid, SIGKILL);
  EXPECT_TRUE(rblaunchtest::WaitFor([&] { return !rbproc::IsRunning(first); }));
  rbshm::CSharedBlock::Unlink(blockA);  // what the first launcher's end does
  EXPECT_TRUE(exists(blockB));
  EXPECT_TRUE(rbproc::IsRunning(second));
  ::kill(second.pid, SIGKILL);
  rblaunchtest::WaitFor([&] { return !rbproc::IsRunning(second); });
  rbshm::CSharedBlock::Unlink(blockB);
}

// A control database the launcher cannot use is named with the reason and the menu does not
// open: opened without a word, every program started from it would fail on its own.
TEST(LaunchpadStart, AControlDatabaseThatCannotBeUsedIsNamedWithTheReason) {
  const struct {
    const char* name;
    std::function<void(const CProjectFixture&)> spoil;
    std::vector<std::string> says;  // empty: usable, nothing said
  } cases[] = {
      {"usable", [](const CProjectFixture&) {}, {}},
      {"random bytes",
       [](const CProjectFixture& fx) {
         std::string bytes(8192, '\0');
         for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
         std::ofstream(fx.ControlDb(), std::ios::binary | std::ios::trunc) << bytes;
       },
       {"管理データを使用できません。", "CTRLMAIN.mdb"}},
      {"0 bytes", [](const CProjectFixture& fx) { std::ofstream(fx.ControlDb(), std::ios::trunc); },
       {"管理データを使用できません。", "CTRLMAIN.mdb", "0 バイト"}},
      {"missing",
       [](const CProjectFixture& fx) { std::filesystem::remove(fx.ControlDb()); },
       {"管理データを使用できません。", "CTRLMAIN.mdb", "ファイルがありません。"}},
      {"without [SizeInfo]",
       [](const CProjectFixture& fx) {
         CDbConnection::Get(fx.ControlDb())->Exec("DROP TABLE [SizeInfo]");
       },
       {"管理データを使用できません。", "[SizeInfo]"}},
      {"without [Matrial]",
       [](const CProjectFixture& fx) {
         CDbConnection::Get(fx.ControlDb())->Exec("DROP TABLE [Matrial]");
       },
       {"管理データを使用できません。", "[Matrial]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectFixture fx;
    CDbConnection::ReleaseAll();
    c.spoil(fx);
    CDbConnection::ReleaseAll();
    rbui::CRecordingUi ui;
    rbui::CScopedUi installed(ui);
    EXPECT_EQ(rbdb::ControlDatabaseUsable(fx.ProgramFolder(), kLauncherName), c.says.empty());
    if (c.says.empty()) {
      EXPECT_TRUE(ui.messages.empty());
      continue;
    }
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Launchpad");
    for (const std::string& part : c.says)
      EXPECT_NE(ui.messages[0].text.find(part), std::string::npos) << part << "\n"
                                                                    << ui.messages[0].text;
    CDbConnection::ReleaseAll();
  }
}

}  // namespace
}  // namespace rblaunch
