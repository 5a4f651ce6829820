// ProjectShift's progress window against the transfer run without a window, copying 100,000
// fabrication lines and 100,000 take-off rows, in the same iteration (each into a destination of
// its own). Counters: s_engine, s_window (the quickest of the iterations), their ratio, and the
// engine's longest single step in ms (how long the window can be without painting). The window
// runs offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "tools/projectshift/tests/shiftprojects.h"
#include "tools/projectshift/ui/tests/shiftwindow.h"

namespace {

constexpr std::int32_t kRows = 100000;

QApplication& App() {
  static int argc = 1;
  static char name[] = "projectshift_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

void BM_ShiftWindowAgainstEngine(benchmark::State& state) {
  App();
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed(ui);
  CProjectFixture fx(3);
  shifttest::AddProcData(fx.ProjectFolder(0), 1, kRows);
  shifttest::AddAmount(fx.ProjectFolder(0), 1, kRows);
  rbshift::CShiftFlags flags{};
  flags[rbshift::kGroupProcData] = true;
  flags[rbshift::kGroupAmount] = true;
  double engine = 1e9, window = 1e9, longest = 0;
  for (auto _ : state) {
    const auto t = shifttest::TimeWindowAgainstEngine(fx.ProjectFolder(0), fx.ProjectFolder(1),
                                                      fx.ProjectFolder(2), flags, 1);
    if (!t.bothDone) state.SkipWithError("a transfer did not finish");
    state.SetIterationTime(t.windowSeconds);
    engine = std::min(engine, t.engineSeconds);
    window = std::min(window, t.windowSeconds);
    longest = std::max(longest, t.longestStepMs);
  }
  state.counters["s_engine"] = engine;
  state.counters["s_window"] = window;
  state.counters["ratio"] = window / engine;
  state.counters["longest_step_ms"] = longest;
}
BENCHMARK(BM_ShiftWindowAgainstEngine)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
