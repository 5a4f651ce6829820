// The wall program started as the calculation run starts it ("PanelLayout.EXE 1") on a project
// with no walls (a copy of the program folder's template, as ProjectPicker makes a project: its
// settings have their default rows, so the batch writes its one log row), against a process that does nothing ("true") started and waited for the same
// way in one iteration (ratio): the fixed cost every batch pays before its first member. The
// seconds of the program alone are under "s_program"; its aim is under 30 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "common/db/ctrltables.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/testing/processbench.h"

namespace {

void BM_WallBatchWithNoMembersAgainstNothing(benchmark::State& state) {
  CProjectFixture fx;
  CDbConnection::ReleaseAll();
  std::filesystem::copy_file(fx.ProgramFolder() + "/MDB/QVCONST.MDB", fx.ProjectDb(),
                             std::filesystem::copy_options::overwrite_existing);
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = fx.ProgramFolder();
  if (!workFolder.StoreFolder(fx.ProjectFolder())) {
    state.SkipWithError("the work folder could not be stored");
    return;
  }
  std::filesystem::copy_file(RB_PANELLAYOUT, fx.ProgramFolder() + "/PanelLayout.EXE",
                             std::filesystem::copy_options::overwrite_existing);
  CDbConnection::ReleaseAll();
  rbbench::CTimes nothing, program;
  for (auto _ : state) {
    const double before = program.Wall;
    if (!rbbench::RunToEnd(rbbench::TrueFolder(), "true", {}, &nothing) ||
        !rbbench::RunToEnd(fx.ProgramFolder(), "PanelLayout.EXE", {"1"}, &program)) {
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
