// The per-diameter automatic labour-rate trial over 200,000 take-off rows held in memory: twelve
// rate searches (a loss of 3 % on every diameter), each filling the cut list at every step.
#include <benchmark/benchmark.h>

#include <random>

#include "output/labourrates.h"

namespace {

// Times only the trial: masters, rows and loss targets are prepared before the measured loop,
// which then repeats the same search on one CAutoLabourRates. The rows refer to the masters by
// code, so the code ranges drawn for them must match the sizes, materials and parts filled in
// first.
void FillLabourRows(COutputApp& app) {
  const char* names[] = {"D10", "D13", "D16", "D19", "D22", "D25",
                         "D29", "D32", "D35", "D38", "D41", "D51"};
  for (int i = 0; i < 12; ++i)
    app.Sizes[static_cast<size_t>(app.SizeCount++)] = {1000 + i, names[i], 0.5 + i, 10 + 3 * i,
                                                       1, 1, 0};
  app.Materials[0] = {1001, "SD295A", 0};
  app.Materials[1] = {1003, "SD345", 0};
  app.MaterialCount = 2;
  for (int k = 0; k < 20; ++k) app.Parts.push_back({1001 + k, "部位", 1001 + k, 1, 0});
  app.PartCount = static_cast<int>(app.Parts.size());
  app.StockLengthCount = 18;
  for (int i = 0; i < 18; ++i) app.StockLengths[static_cast<size_t>(i)] = 3500 + 500 * i;
  // The fixed seed gives the same rows on every run, which keeps timings comparable.
  std::mt19937 random(11);
  app.AmountRows.resize(200000);
  for (CAmountDataRecord& r : app.AmountRows) {
    r.PartCode = 1001 + static_cast<int>(random() % 20);
    r.FloorIndex = static_cast<int>(random() % 51);
    r.MatrialCode = random() % 2 ? 1001 : 1003;
    r.SizeCode = 1000 + static_cast<int>(random() % 12);
    r.TypeCode = 1001;
    r.StandardLengthCodeA = static_cast<int>(random() % 18);
    r.StandardPieceA = static_cast<int>(random() % 40);
    // A negative code means no second stock length, so only the first stock's pieces matter.
    r.StandardLengthCodeB = -1;
  }
}

void BM_PerDiameterTrial(benchmark::State& state) {
  COutputApp app;
  FillLabourRows(app);
  CAutoLabourRates autoRates(app);
  std::array<std::optional<double>, kAutoDiameters> losses{};
  std::array<double, kAutoDiameters> targets{};
  // Each target is the diameter's own tonnage raised by its loss: 100 t at 3 % gives 103 t.
  for (int k = 0; k < kAutoDiameters; ++k) {
    losses[static_cast<size_t>(k)] = 3.0;
    targets[static_cast<size_t>(k)] = LossTarget(autoRates.SizeTonnes(k), 3.0);
  }
  for (auto _ : state) {
    const auto trial = autoRates.TrialBySize(losses, targets);
    // Keeps the compiler from discarding the trial as unused.
    benchmark::DoNotOptimize(trial.TotalTonnes);
  }
}
BENCHMARK(BM_PerDiameterTrial)->Unit(benchmark::kMillisecond);

}  // namespace
