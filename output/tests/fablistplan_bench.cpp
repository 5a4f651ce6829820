// The page plans of both fabrication list prints over 100,000 listed rows of mixed shapes.
#include <benchmark/benchmark.h>

#include <numeric>
#include <random>

#include "output/fablistplan.h"
#include "output/tests/outputfixture.h"

namespace {

// Times the page planning of the summary list and the tag list together, then of the summary list
// alone. CPlanInput loads the fixture's tables, overwrites the take-off rows with random values
// from a fixed seed and lists their indexes; it is built before the timed loop, so the setup stays
// out of the result.
struct CPlanInput {
  outputtest::COutputFixture f;
  COutputApp app;
  std::vector<int> rows;
  explicit CPlanInput(int count) {
    f.Load(app);
    FillFabPrintTables(app);
    std::mt19937 random(7);
    const int shapes[] = {21, 1101, 1201, 5071, 9981, 1004};
    app.AmountRows.resize(static_cast<size_t>(count));
    for (CAmountDataRecord& r : app.AmountRows) {
      r.PartCode = 1001;
      r.SizeCode = 1000 + static_cast<int>(random() % 6);
      r.MatrialCode = 1001 + static_cast<int>(random() % 3);
      r.TypeCode = shapes[random() % 6];
      r.RealWeight = static_cast<int>(random() % 500);
      r.StandardLengthCodeA = static_cast<int>(random() % 18);
      r.StandardPieceA = static_cast<int>(random() % 40);
      // About a quarter of the rows get 3 as their second length code; the others hold -1.
      r.StandardLengthCodeB = random() % 4 == 0 ? 3 : -1;
    }
    rows.resize(static_cast<size_t>(count));
    std::iota(rows.begin(), rows.end(), 0);
  }
};

void BM_FabListPlans(benchmark::State& state) {
  CPlanInput input(static_cast<int>(state.range(0)));
  // Declared outside the loop so that the last iteration's sum is still there for the counter.
  int pages = 0;
  for (auto _ : state) {
    const CSummaryListPlan summary = PlanSummaryList(input.app, input.rows);
    const CTagListPlan tags = PlanTagList(input.app, input.rows);
    pages = summary.Pages + tags.Pages;
    benchmark::DoNotOptimize(pages);
  }
  state.counters["pages"] = pages;
  // Ten iterations over 100,000 rows, for example, count as 1,000,000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FabListPlans)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SummaryPlan(benchmark::State& state) {
  CPlanInput input(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(PlanSummaryList(input.app, input.rows).Pages);
}
BENCHMARK(BM_SummaryPlan)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
