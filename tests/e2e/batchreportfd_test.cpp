// A member program's batch form reports how it ended only into a pipe its starter opened. Started
// by hand with the report variable set (inherited from a program that had it) and the named
// descriptor closed, its own database takes that descriptor: the report is not written over it.
// Named a regular file, the file is left as it is; given a pipe, the report arrives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "common/db/batchreport.h"
#include "common/db/database.h"
#include "common/db/startcheck.h"
#include "common/platform/process.h"
#include "tests/e2e/batchforms.h"

namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts `form`'s batch through a shell line in the program folder that sets the report
// variable and ends with `redirection`, `reportFd` given as the starter's report descriptor;
// waits for its end (at most a minute) and returns its exit status, -1 when it did not end.
int RunByHand(const std::string& programFolder, const e2etest::CBatchForm& form,
              const std::string& redirection, int reportFd) {
  std::filesystem::copy_file(form.built, programFolder + "/" + form.exe,
                             std::filesystem::copy_options::overwrite_existing);
  const std::string script = programFolder + "/byhand.sh";
  std::ofstream(script) << "#!/bin/sh\n"
                        << rbproc::kReportFdVariable << "=3 exec ./" << form.exe << " 1 "
                        << redirection << "\n";
  ::chmod(script.c_str(), 0755);
  CDbConnection::ReleaseAll();
  int error = 0;
  rbproc::ChildHandle child = rbproc::StartProgram(programFolder, "byhand.sh", {}, &error, reportFd);
  if (child.pid == 0) return -1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (rbproc::IsRunning(child) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return rbproc::IsRunning(child) ? -1 : child.exitStatus;
}

TEST(BatchFormReport, GoesOnlyIntoAPipeAndNeverOverTheBatchsOwnFiles) {
  enum class EGiven { Closed, RegularFile, Pipe };
  const struct {
    const char* name;
    EGiven given;
    const char* redirection;
  } cases[] = {
      {"descriptor closed", EGiven::Closed, "3<&-"},
      {"a regular file", EGiven::RegularFile, "3>>report.txt"},
      {"a pipe", EGiven::Pipe, ""},
  };
  for (const e2etest::CBatchForm& form : e2etest::BatchForms()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(form.exe) + ", " + c.name);
      CProjectFixture fx;
      ASSERT_TRUE(e2etest::WriteBatchFormProject(form, fx));
      int ends[2] = {-1, -1};
      if (c.given == EGiven::Pipe) { ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0); }
      const int status = RunByHand(fx.ProgramFolder(), form, c.redirection, ends[1]);
      std::string piped;
      if (c.given == EGiven::Pipe) {
        ::close(ends[1]);
        char buffer[512];
        for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
          piped.append(buffer, static_cast<std::size_t>(n));
        ::close(ends[0]);
      }
      EXPECT_EQ(status, 0);
      CDbConnection::ReleaseAll();
      EXPECT_EQ(rbdb::ControlDatabaseProblem(fx.ProgramFolder()), "");
      EXPECT_EQ(rbdb::ProjectDatabaseProblem(fx.ProjectFolder()), "");
      EXPECT_EQ(FileText(fx.ControlDb()).rfind("SQLite format 3", 0), 0u);
      EXPECT_EQ(FileText(fx.ProjectDb()).rfind("SQLite format 3", 0), 0u);
      EXPECT_GT(std::get<std::int64_t>(
                    CDbConnection::Get(fx.ProjectDb())->QueryValue("SELECT COUNT(*) FROM [ProcData]")),
                0)
          << "the batch did not calculate";
      if (c.given == EGiven::RegularFile) {
        EXPECT_EQ(FileText(fx.ProgramFolder() + "/report.txt"), "");
      }
      if (c.given == EGiven::Pipe) {
        EXPECT_EQ(ParseBatchStopReport(piped), CBatchStopReport{}) << piped;
      }
      CDbConnection::ReleaseAll();
    }
  }
}

}  // namespace
