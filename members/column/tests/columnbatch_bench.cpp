// The column batch over 1,000 runs of 10 floors (reading, calculation, save, log rows) against
// the calculation alone on the same runs, on a fixture project; and the batch on 1,000 runs
// against 4,000.
#include <benchmark/benchmark.h>

#include "common/db/testing/dbfixture.h"
#include "members/column/columnbatch.h"
#include "members/column/columncalc.h"
#include "members/column/tests/columnbatchproject.h"
#include "members/common/testing/memberbatchbench.h"

namespace {
using namespace coltest;

constexpr int kRuns = 1000;

struct CBatchProject : membertest::CBatchBenchProject<CColumnApp> {
  explicit CBatchProject(int runs = kRuns) {
    WriteBenchRuns(fx.ProjectFolder(), runs);
    LoadApp();
  }
};

void BM_ColumnBatch(benchmark::State& state) {
  CBatchProject p;
  membertest::TimeBatch(state, p, RunColumnBatch, "runs", kRuns,
                        "not every run was calculated");
}
BENCHMARK(BM_ColumnBatch)->Unit(benchmark::kMillisecond);

// The calculation alone: the runs read beforehand, the lines made and completed as the batch
// makes them, without reading, saving or logging.
struct CCalculationAlone {
  explicit CCalculationAlone(CBatchProject& p) : calc(p.app) {
    for (int n = 1; n <= kRuns; ++n) {
      CSingleChainRecord r;
      LoadSingleChain(p.fx.ProjectFolder(), n, &r);
      runs.emplace_back();
      CColumnCalc::BuildRunInput(r, &runs.back());
    }
    calc.PreloadSections();
  }
  void Run() {
    for (const auto& in : runs) {
      lines.clear();
      calc.Calculate(in, lines);
      calc.CompleteCodes(lines);
    }
    benchmark::DoNotOptimize(lines.data());
  }
  std::vector<CColumnRunInput> runs;
  CColumnCalc calc;
  CProcDataArray lines;
};

void BM_ColumnCalculationAlone(benchmark::State& state) {
  CBatchProject p;
  CCalculationAlone alone(p);
  for (auto _ : state) alone.Run();
}
BENCHMARK(BM_ColumnCalculationAlone)->Unit(benchmark::kMillisecond);

// The batch against the calculation alone in the same iteration. Counters: s_alone, s_batch
// and their ratio, in wall and in processor time.
void BM_ColumnBatchAgainstCalculation(benchmark::State& state) {
  CBatchProject p;
  CCalculationAlone alone(p);
  membertest::TimeAgainstAlone(state, p, RunColumnBatch, kRuns, [&] { alone.Run(); },
                               "not every run was calculated");
}
BENCHMARK(BM_ColumnBatchAgainstCalculation)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_ColumnBatchScaling(benchmark::State& state) {
  CBatchProject small(1000), large(4000);
  membertest::TimeScaling(state, small, 1000, large, 4000, RunColumnBatch);
}
BENCHMARK(BM_ColumnBatchScaling)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The replacing batch against the first one on the same 1,000 ten-floor column runs.
void BM_ColumnReplacingAgainstFirst(benchmark::State& state) {
  CBatchProject p;
  membertest::TimeReplacingAgainstFirst(
      state, kRuns, [&] { return RunColumnBatch(p.app, true); }, [&] { membertest::EmptyResults(p); });
}
BENCHMARK(BM_ColumnReplacingAgainstFirst)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
