// The cut list filled without a window over 200,000 take-off rows held in memory, as the
// automatic labour rates fill it after each change of the rates (weight kind 3, the per-row
// lookups made once at construction), and the one-off construction itself.
#include <benchmark/benchmark.h>

#include <random>

#include "output/cutlist.h"

namespace {

void FillCutRows(COutputApp& app) {
  const char* names[] = {"D10", "D13", "D16", "D19", "D22", "D25"};
  for (int i = 0; i < 6; ++i)
    app.Sizes[static_cast<size_t>(app.SizeCount++)] = {1000 + i, names[i], 0.5 + i, 10 + 3 * i,
                                                       1, 1, 0};
  app.Materials[0] = {1001, "SD295A", 0};
  app.Materials[1] = {1003, "SD345", 0};
  app.MaterialCount = 2;
  for (int k = 0; k < 20; ++k) app.Parts.push_back({1001 + k, "部位", 1001 + k, 1, 0});
  app.PartCount = static_cast<int>(app.Parts.size());
  app.StockLengthCount = 18;
  for (int i = 0; i < 18; ++i) app.StockLengths[static_cast<size_t>(i)] = 3500 + 500 * i;
  for (int p = 0; p < 20; ++p)
    for (int s = 0; s < 6; ++s) app.LabourRates[(100 + p) * 30 + s] = 0.5 * (p + s);
  std::mt19937 random(7);
  app.AmountRows.resize(200000);
  for (CAmountDataRecord& r : app.AmountRows) {
    r.PartCode = 1001 + static_cast<int>(random() % 20);
    r.FloorIndex = static_cast<int>(random() % 51);
    r.MatrialCode = random() % 2 ? 1001 : 1003;
    r.SizeCode = 1000 + static_cast<int>(random() % 6);
    r.TypeCode = 1001;
    r.StandardLengthCodeA = static_cast<int>(random() % 18);
    r.StandardPieceA = static_cast<int>(random() % 40);
    r.StandardLengthCodeB = random() % 4 ? -1 : static_cast<int>(random() % 18);
    r.StandardPieceB = 1;
  }
}

void BM_CutListFill(benchmark::State& state) {
  COutputApp app;
  FillCutRows(app);
  CCutList list;
  list.CollectColumns(app);
  for (auto _ : state) {
    list.Fill(app, kWeightStockLabour);
    benchmark::DoNotOptimize(list.Total);
  }
}
BENCHMARK(BM_CutListFill)->Unit(benchmark::kMillisecond);

void BM_CutListCollect(benchmark::State& state) {
  COutputApp app;
  FillCutRows(app);
  for (auto _ : state) {
    CCutList list;
    list.CollectColumns(app);
    benchmark::DoNotOptimize(list.Columns.data());
  }
}
BENCHMARK(BM_CutListCollect)->Unit(benchmark::kMillisecond);

}  // namespace
