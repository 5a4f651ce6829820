// Start-up load of the take-off rows and the sums of the weight distribution table over
// generated projects of growing size.
#include <benchmark/benchmark.h>

#include <random>

#include "output/tests/outputfixture.h"
#include "output/weightdistribution.h"

namespace {

// `count` rows over every seeded member kind, all 51 floors, sizes D10..D25, stock codes 0..17,
// with a spiral and a special-steel row in every fifty.
void GenerateWeightRows(outputtest::COutputFixture& f, int count) {
  std::mt19937 random(7);
  const int kinds[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010,
                       1011, 1012, 1013, 1014, 1605, 1607, 1705, 1706, 1707, 1904};
  std::vector<outputtest::CRowSpec> rows;
  rows.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    outputtest::CRowSpec r{kinds[random() % 20], static_cast<int>(random() % 51),
                           1000 + static_cast<int>(random() % 6), 1001, 0,
                           static_cast<int>(random() % 500), static_cast<int>(random() % 18),
                           static_cast<int>(random() % 40), -1, 0};
    if (i % 50 == 0) {
      r.type = 9981;
      r.c = 300;
      r.turns = 20;
      r.sum = 4;
    }
    if (i % 50 == 1) r.mti = 1;
    rows.push_back(r);
  }
  f.AddRows(rows);
}

void BM_LoadAmountRows(benchmark::State& state) {
  outputtest::COutputFixture f;
  GenerateWeightRows(f, static_cast<int>(state.range(0)));
  COutputApp app;
  f.Load(app);
  for (auto _ : state) {
    app.LoadAmountRows();
    benchmark::DoNotOptimize(app.AmountRows.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadAmountRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DistributionSums(benchmark::State& state) {
  outputtest::COutputFixture f;
  GenerateWeightRows(f, static_cast<int>(state.range(0)));
  COutputApp app;
  f.Load(app);
  for (auto _ : state) {
    CWeightDistribution d;
    d.Compute(app, kWeightStockLabour, 0, 0);
    benchmark::DoNotOptimize(d.List(app));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DistributionSums)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
