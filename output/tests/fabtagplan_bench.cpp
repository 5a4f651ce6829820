// The tag sequence of a run over 200,000 take-off records, a quarter with two stock lengths.
#include <benchmark/benchmark.h>

#include <random>

#include "output/fabtagplan.h"
#include "output/tests/outputfixture.h"

namespace {

// Database, masters and records are prepared before the timed loop, so only the planning is
// measured.
void BM_FabTagPlan(benchmark::State& state) {
  outputtest::COutputFixture f;
  COutputApp app;
  f.Load(app);
  // The fixed seed gives each run the same records, which keeps timings and the tag counter
  // comparable.
  std::mt19937 random(11);
  app.AmountRows.resize(static_cast<size_t>(state.range(0)));
  for (CAmountDataRecord& r : app.AmountRows) {
    r.PartCode = random() % 2 == 0 ? 1004 : 1007;
    r.FloorIndex = static_cast<int>(random() % 3);
    r.StandardLengthCodeA = 4;
    r.StandardLengthCodeB = random() % 4 == 0 ? 17 : -1;
  }
  size_t tags = 0;
  for (auto _ : state) {
    const CTagRunPlan all = PlanTagRun(app, true, {}, {}, kTagFormSingleSheet);
    // The second plan adds the selection and an open-ended range from serial 100, so both paths
    // count in one iteration.
    const CTagRunPlan some = PlanTagRun(app, false, {0, 1}, {100, 0}, kTagFormContinuousB);
    tags = all.Tags.size() + some.Tags.size();
    benchmark::DoNotOptimize(tags);
  }
  state.counters["tags"] = static_cast<double>(tags);
  // Counts the records once per iteration, although two plans go through them.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FabTagPlan)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
