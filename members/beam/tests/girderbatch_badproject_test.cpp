// "BeamLayout.EXE 1" on projects a bad day leaves behind: a broken or missing project database,
// a missing project folder, a damaged control database, a project it cannot write. Each ends
// with its reason and a clean, non-zero exit status (never a signal) instead of aborting or
// passing as success.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/guardedmain.h"
#include "common/platform/process.h"

namespace {
using namespace girdertest;

// A program folder with the girder program and a prepared project it is pointed at.
void Prepare(CProjectFixture& fx) {
  InFolder<CCtrlDBWorkFolder>(fx.ProgramFolder()).StoreFolder(fx.ProjectFolder());
  WriteGirderProject(fx.ProjectFolder());
  std::filesystem::copy_file(RB_BEAMLAYOUT, fx.ProgramFolder() + "/BeamLayout.EXE",
                             std::filesystem::copy_options::overwrite_existing);
}

// Runs the batch and returns its exit status (128 + signal when a signal ended it).
int RunBatch(const CProjectFixture& fx) {
  CDbConnection::ReleaseAll();
  int error = 0;
  rbproc::ChildHandle child =
      rbproc::StartProgram(fx.ProgramFolder(), "BeamLayout.EXE", {"1"}, &error);
  EXPECT_NE(child.pid, 0) << "start failed, errno " << error;
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (rbproc::IsRunning(child) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return child.exitStatus;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(GirderBatchBadProject, BrokenProjectsEndWithAReasonNotASignal) {
  struct Case {
    const char* name;
    std::function<void(CProjectFixture&)> spoil;
  };
  const Case cases[] = {
      {"zero-byte project database",
       [](CProjectFixture& f) { WriteBytes(f.ProjectDb(), ""); }},
      {"random project database",
       [](CProjectFixture& f) {
         std::string bytes(4096, '\0');
         for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
         WriteBytes(f.ProjectDb(), bytes);
       }},
      {"truncated project database",
       [](CProjectFixture& f) { std::filesystem::resize_file(f.ProjectDb(), 1500); }},
      {"project folder gone",
       [](CProjectFixture& f) { std::filesystem::remove_all(f.ProjectFolder()); }},
      {"random control database",
       [](CProjectFixture& f) { WriteBytes(f.ControlDb(), std::string(2048, '\x5a')); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectFixture fx;
    Prepare(fx);
    CDbConnection::ReleaseAll();
    c.spoil(fx);
    const int status = RunBatch(fx);
    EXPECT_EQ(status, rbapp::kExitStartFailed) << "ended by a signal when 128 or more";
    CDbConnection::ReleaseAll();
  }
}

// An empty project file (an interrupted copy, a full disk) is a lost project, not a new one: it
// is not filled with empty tables, and the batch fails.
TEST(GirderBatchBadProject, EmptyProjectIsLeftEmptyAndTheBatchFails) {
  CProjectFixture fx;
  Prepare(fx);
  CDbConnection::ReleaseAll();
  WriteBytes(fx.ProjectDb(), "");
  EXPECT_EQ(RunBatch(fx), rbapp::kExitStartFailed);
  EXPECT_EQ(std::filesystem::file_size(fx.ProjectDb()), 0u);
}

// Saves that fail (as on a full disk): the batch goes on, and its status says that work was lost.
TEST(GirderBatchBadProject, FailedSavesExitWithNotSaved) {
  CProjectFixture fx;
  Prepare(fx);
  CDbConnection::Get(fx.ProjectDb())
      ->Exec("CREATE TRIGGER [full] BEFORE INSERT ON [ProcData] "
             "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
  EXPECT_EQ(RunBatch(fx), rbapp::kExitNotSaved);
  const CDbValue lines =
      CDbConnection::Get(fx.ProjectDb())->QueryValue("SELECT COUNT(*) FROM [ProcData]");
  EXPECT_EQ(std::get<std::int64_t>(lines), 0);
}

// A project the batch can read but not write: every run fails to save, and the batch says so
// with its status instead of ending as if all went well.
TEST(GirderBatchBadProject, ReadOnlyProjectExitsWithNotSaved) {
  if (::geteuid() == 0) GTEST_SKIP() << "file modes do not bind the superuser";
  CProjectFixture fx;
  Prepare(fx);
  CDbConnection::ReleaseAll();
  ASSERT_EQ(::chmod(fx.ProjectDb().c_str(), 0444), 0);
  ASSERT_EQ(::chmod(fx.ProjectFolder().c_str(), 0555), 0);
  const int status = RunBatch(fx);
  ::chmod(fx.ProjectFolder().c_str(), 0755);
  ::chmod(fx.ProjectDb().c_str(), 0644);
  EXPECT_EQ(status, rbapp::kExitNotSaved);
}

}  // namespace
