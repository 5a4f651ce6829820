// TallyRun started as the launcher starts it, on a fixture project, timed from its start to its
// menu shown (RB_END_ON_WINDOW ends it right after the menu's first paint, offscreen), against a
// process that does nothing ("true") started and waited for the same way in one iteration
// (ratio). The seconds of the program alone are under "s_program"; its aim is under 150 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/db/ctrltables.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/testing/processbench.h"

namespace {

void BM_TallyRunToItsWindowAgainstNothing(benchmark::State& state) {
  CProjectFixture fx;
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = fx.ProgramFolder();
  if (!workFolder.StoreFolder(fx.ProjectFolder())) {
    state.SkipWithError("the work folder could not be stored");
    return;
  }
  std::filesystem::copy_file(RB_TALLYRUN, fx.ProgramFolder() + "/TallyRun.EXE",
                             std::filesystem::copy_options::overwrite_existing);
  CDbConnection::ReleaseAll();
  // The child inherits these: its window offscreen, its end at the menu, its warnings about
  // the offscreen platform not printed among the results.
  ::setenv("RB_END_ON_WINDOW", "TallyRun", 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("QT_LOGGING_RULES", "*.warning=false", 1);
  rbbench::CTimes nothing, program;
  for (auto _ : state) {
    const double before = program.Wall;
    if (!rbbench::RunToEnd(rbbench::TrueFolder(), "true", {}, &nothing) ||
        !rbbench::RunToEnd(fx.ProgramFolder(), "TallyRun.EXE", {}, &program)) {
      state.SkipWithError("a process failed");
      break;
    }
    state.SetIterationTime(program.Wall - before);
  }
  ::unsetenv("RB_END_ON_WINDOW");
  ::unsetenv("QT_LOGGING_RULES");
  rbbench::RatioCounters(state, "ratio", "nothing", nothing, "program", program);
}
BENCHMARK(BM_TallyRunToItsWindowAgainstNothing)->Iterations(20)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
