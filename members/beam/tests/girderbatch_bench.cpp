// The batch calculation over a project of 1,000 registered girder runs (alternately one span and
// two spans, some with extra thickness): loading each run, the engine, the fabrication lines and
// saving them with their log rows, measured against the engine and line generation alone on the
// same runs (read beforehand) in the same iteration. Each iteration starts from empty
// "[ProcData]" and "[LogData]". Counters: s_engine_lines, s_batch and their ratio, in wall and in
// processor time (the figure of three runs).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>

#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "members/beam/girderbatch.h"
#include "members/beam/girdercalcprep.h"
#include "members/beam/girderfablines.h"
#include "members/beam/tests/girderbatchproject.h"
#include "members/common/testing/memberbatchbench.h"

namespace {
using namespace girdertest;

constexpr int kRuns = 1000;

// A project of `count` girder runs with its program object.
struct CGirderBenchProject {
  explicit CGirderBenchProject(int count) {
    const std::string project = fx.ProjectFolder();
    WriteBenchGirderRuns(project, count);
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = project;
    app.LoadContext();
  }
  void EmptyResults() { membertest::EmptyResults(fx.ProjectDb()); }
  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  CGirderApp app;
};

void BM_BatchOf1000Runs(benchmark::State& state) {
  CGirderBenchProject p(kRuns);
  rbui::CBatchUi ui;
  rbui::CScopedUi scoped(ui);
  const std::string project = p.fx.ProjectFolder();
  CGirderApp& app = p.app;
  CProjectFixture& fx = p.fx;

  std::vector<CGirderRegistration> runs(kRuns);
  for (int n = 1; n <= kRuns; ++n) LoadRegistration(project, runs[n - 1], n);

  auto db = CDbConnection::Get(fx.ProjectDb());
  CGirderBatchResult result;
  membertest::CTimes engineTimes, batchTimes;
  size_t lines = 0;
  for (auto _ : state) {
    membertest::EmptyResults(fx.ProjectDb());
    // The engine and the line generation alone.
    engineTimes += membertest::Timed([&] {
      CGirderEngineContext context(app);
      std::vector<std::string> skipped;
      lines = 0;
      for (const CGirderRegistration& run : runs) {
        CGirderCalcInput input;
        BuildCalcInput(app, run, input);
        std::unique_ptr<CGirderCalcEngine> engine = context.MakeEngine();
        if (engine->Calculate(&input) == 0) continue;
        app.m_FabLines.clear();
        skipped.clear();
        GenerateFabLines(app, run, *engine, app.m_FabLines, &skipped);
        lines += app.m_FabLines.size();
      }
      app.m_FabLines.clear();
    });
    const membertest::CTimes batch = membertest::Timed([&] { result = RunGirderBatch(app, true); });
    batchTimes += batch;
    state.SetIterationTime(batch.Wall);
    if (result.Calculated != kRuns) state.SkipWithError("not every run was calculated");
  }
  state.counters["runs"] = result.Calculated;
  state.counters["lines"] = result.LastRcdNo;
  state.counters["lines_engine"] = static_cast<double>(lines);
  membertest::RatioCounters(state, "ratio", "engine_lines", engineTimes, "batch", batchTimes);
}
BENCHMARK(BM_BatchOf1000Runs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The batch on 1,000 runs against 4,000: counters s_small, s_large and their ratio, in wall and in
// processor time.
void BM_GirderBatchScaling(benchmark::State& state) {
  CGirderBenchProject small(1000), large(4000);
  rbui::CBatchUi ui;
  rbui::CScopedUi scoped(ui);
  membertest::CTimes smallTimes, largeTimes;
  for (auto _ : state) {
    small.EmptyResults();
    large.EmptyResults();
    CGirderBatchResult a, b;
    const membertest::CTimes ts = membertest::Timed([&] { a = RunGirderBatch(small.app, true); });
    const membertest::CTimes tl = membertest::Timed([&] { b = RunGirderBatch(large.app, true); });
    if (a.Calculated != 1000 || b.Calculated != 4000)
      state.SkipWithError("not every run was calculated");
    smallTimes += ts;
    largeTimes += tl;
    state.SetIterationTime(ts.Wall + tl.Wall);
  }
  membertest::RatioCounters(state, "ratio", "small", smallTimes, "large", largeTimes);
}
BENCHMARK(BM_GirderBatchScaling)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The replacing batch against the first one on the same 1,000 runs.
void BM_GirderReplacingAgainstFirst(benchmark::State& state) {
  CGirderBenchProject p(kRuns);
  rbui::CBatchUi ui;
  rbui::CScopedUi scoped(ui);
  membertest::TimeReplacingAgainstFirst(
      state, kRuns, [&] { return RunGirderBatch(p.app, true); },
      [&] { membertest::EmptyResults(p.fx.ProjectDb()); });
}
BENCHMARK(BM_GirderReplacingAgainstFirst)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
