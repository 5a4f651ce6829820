// The wall program started as the calculation run starts it ("PanelLayout.EXE 1") on a project
// with no walls, against a process that does nothing ("true") started and waited for the same
// way in one iteration (ratio): the fixed cost every batch pays before its first member. The
// seconds of the program alone are under "s_program"; its aim is under 30 ms.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/process.h"
#include "common/platform/testing/benchtimes.h"

namespace {

// The processor time of the ended children of this process.
double ChildCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Starts `folder`/`file` with `args` and waits for its end: wall time and the child's processor
// time. False when it could not start or ended with a failure.
bool RunToEnd(const std::string& folder, const std::string& file,
              const std::vector<std::string>& args, rbbench::CTimes* times) {
  const double cpu = ChildCpuSeconds();
  bool ended = false;
  const rbbench::CTimes wall = rbbench::Timed([&] {
    rbproc::ChildHandle child = rbproc::StartProgram(folder, file, args);
    int status = 0;
    ended = child.pid != 0 && ::waitpid(child.pid, &status, 0) == child.pid &&
            WIFEXITED(status) && WEXITSTATUS(status) == 0;
  });
  *times += rbbench::CTimes{wall.Wall, ChildCpuSeconds() - cpu};
  return ended;
}

void BM_WallBatchWithNoMembersAgainstNothing(benchmark::State& state) {
  CProjectFixture fx;
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = fx.ProgramFolder();
  if (!workFolder.StoreFolder(fx.ProjectFolder())) {
    state.SkipWithError("the work folder could not be stored");
    return;
  }
  std::filesystem::copy_file(RB_PANELLAYOUT, fx.ProgramFolder() + "/PanelLayout.EXE",
                             std::filesystem::copy_options::overwrite_existing);
  CDbConnection::ReleaseAll();
  const std::string trueFolder =
      std::filesystem::exists("/usr/bin/true") ? "/usr/bin" : "/bin";
  rbbench::CTimes nothing, program;
  for (auto _ : state) {
    const double before = program.Wall;
    if (!RunToEnd(trueFolder, "true", {}, &nothing) ||
        !RunToEnd(fx.ProgramFolder(), "PanelLayout.EXE", {"1"}, &program)) {
      state.SkipWithError("a process failed");
      return;
    }
    state.SetIterationTime(program.Wall - before);
  }
  rbbench::RatioCounters(state, "ratio", "nothing", nothing, "program", program);
}
BENCHMARK(BM_WallBatchWithNoMembersAgainstNothing)->Iterations(20)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
