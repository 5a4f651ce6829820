// LengthTotals' list window against its engine run to the end without a window, on the same
// project of 10,000 girder runs of three spans over 200 sections, in the same iteration.
// Counters: s_engine, s_window (the quickest of the iteration's runs) and their ratio. The window
// runs offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "common/db/testing/dbfixture.h"
#include "tools/lengthtotals/ui/tests/totalswindow.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "lengthtotals_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

void BM_TotalsWindowAgainstEngine(benchmark::State& state) {
  App();
  CProjectFixture fx;
  const auto sections = totalstest::GirderSections(200);
  totalstest::WriteGirderRuns(fx.ProjectFolder(), fx.ProjectDb(), 10000, 200);
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed(ui);
  double engine = 1e9, window = 1e9;
  for (auto _ : state) {
    const auto t = totalstest::TimeWindowAgainstEngine(fx.ProjectFolder(), sections, ui, 1);
    if (!t.sameTotals) state.SkipWithError("the window's totals differ");
    state.SetIterationTime(t.windowSeconds);
    engine = std::min(engine, t.engineSeconds);
    window = std::min(window, t.windowSeconds);
  }
  state.counters["s_engine"] = engine;
  state.counters["s_window"] = window;
  state.counters["ratio"] = window / engine;
}
BENCHMARK(BM_TotalsWindowAgainstEngine)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
