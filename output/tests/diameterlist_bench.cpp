// The joint count list and the weight-by-diameter list filled over 200,000 take-off rows held in
// memory, for each grouping.
#include <benchmark/benchmark.h>

#include <random>

#include "output/diameterlist.h"

namespace {

// Measures how long CDiameterList takes to fill its rows for groupings 0 to 2. FillDiameterRows
// puts the masters and random take-off rows into a COutputApp; each benchmark then collects the
// columns once, before the timed loop, so that only the fill is measured. The generator has a
// fixed seed, so both benchmarks work on the same rows in every run.
void FillDiameterRows(COutputApp& app) {
  const char* names[] = {"D10", "D13", "D16", "D19", "D22", "D25"};
  for (int i = 0; i < 6; ++i)
    app.Sizes[static_cast<size_t>(app.SizeCount++)] = {1000 + i, names[i], 0.5 + i, 10 + 3 * i,
                                                       1, 1, 0};
  app.Materials[0] = {1001, "SD295A", 0};
  app.Materials[1] = {1003, "SD345", 0};
  app.MaterialCount = 2;
  for (int k = 0; k < 20; ++k) app.Parts.push_back({1001 + k, "部位", 1001 + k, 1, 0});
  app.Parts.push_back({1500, "雑筋", 1013, 0, 0});
  app.PartCount = static_cast<int>(app.Parts.size());
  app.StockLengthCount = 18;
  // Lengths run from 3500 to 12000 in steps of 500; index 5, for example, gives 6000.
  for (int i = 0; i < 18; ++i) app.StockLengths[static_cast<size_t>(i)] = 3500 + 500 * i;
  std::mt19937 random(7);
  app.AmountRows.resize(200000);
  for (CAmountDataRecord& r : app.AmountRows) {
    // About one row in ten takes 1500, whose master entry points to 1013; the rest spread over
    // 1001 to 1020, so each code drawn here is in Parts.
    r.PartCode = random() % 10 == 0 ? 1500 : 1001 + static_cast<int>(random() % 20);
    r.FloorIndex = static_cast<int>(random() % 51);
    r.MatrialCode = random() % 2 ? 1001 : 1003;
    r.SizeCode = 1000 + static_cast<int>(random() % 6);
    r.TypeCode = 1001;
    r.RealWeight = static_cast<int>(random() % 500);
    // Stays within 0 to 17, the filled entries of StockLengths.
    r.StandardLengthCodeA = static_cast<int>(random() % 18);
    r.StandardPieceA = static_cast<int>(random() % 40);
    r.StandardLengthCodeB = -1;
    r.PressJoiuntCount = static_cast<int>(random() % 5);
    r.WeldCount = static_cast<int>(random() % 3);
    r.CutCount = static_cast<int>(random() % 3);
  }
}

void BM_JointList(benchmark::State& state) {
  COutputApp app;
  FillDiameterRows(app);
  CDiameterList list;
  list.CollectJointColumns(app);
  for (auto _ : state) {
    list.FillJoints(app, static_cast<int>(state.range(0)), kJointPressure, kWeightRealLabour,
                    false, true);
    // Using the total keeps the optimizer from dropping the fill.
    benchmark::DoNotOptimize(list.GrandTotal);
  }
}
BENCHMARK(BM_JointList)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_WeightList(benchmark::State& state) {
  COutputApp app;
  FillDiameterRows(app);
  CDiameterList list;
  list.CollectWeightColumns(app);
  for (auto _ : state) {
    list.FillWeights(app, static_cast<int>(state.range(0)), kWeightStockLabour, false);
    benchmark::DoNotOptimize(list.GrandTotal);
  }
}
BENCHMARK(BM_WeightList)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

