// The whole take-off run over generated projects: masters, counting, merging, weighing, stock
// choice and writing "[AmountResult]" in one transaction. `s_write_txn` is the time the run
// holds the write lock: the final step deletes the old results, writes the new rows and the log
// rows, and commits.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include "takeoff/takeoffrun.h"
#include "takeoff/tests/benchlines.h"

namespace {

void BM_TakeoffRun(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  CProjectFixture fx;
  takeofftest::GenerateBenchLines(fx, lines, 51);
  long rows = 0;
  for (auto _ : state) {
    CTakeoffMasters masters;
    LoadTakeoffMasters(&masters, fx.ProgramFolder(), fx.ProjectFolder());
    CSearchCondition condition;
    InitSearchCondition(&condition);
    CTakeoffDbStore store(fx.ProgramFolder(), fx.ProjectFolder());
    CTakeoffRun run(masters, condition, store);
    // Seconds spent per step kind, to show where the time goes.
    std::map<int, double> spent;
    while (!run.IsOver()) {
      const int step = run.State();
      const auto t0 = std::chrono::steady_clock::now();
      run.Step();
      spent[step] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["s_read_merge"] = spent[CTakeoffRun::kCountLines];
    state.counters["s_weigh_stock"] = spent[CTakeoffRun::kWeighCell];
    state.counters["s_put_aside"] = spent[CTakeoffRun::kSaveCell];
    state.counters["s_write_txn"] = spent[CTakeoffRun::kFinish];
    if (run.Failed()) state.SkipWithError(run.ErrorMessage().c_str());
    rows = run.NextRecordNo() - 1;
  }
  state.counters["result_rows"] = static_cast<double>(rows);
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_TakeoffRun)->Arg(100000)->Arg(130000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
