// TallyRun's run window against the run driven to its end without a window, on the same project
// of 100,000 detail lines over 1,000 cells (20 member kinds x 50 floors), in the same iteration.
// Counters: s_run_to_end, s_window and their ratio. The window runs offscreen, modally, with the
// finishing message answered by a recorder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>

#include "common/db/ctrltables.h"
#include "common/platform/uiservices.h"
#include "takeoff/takeoffapp.h"
#include "takeoff/tests/benchlines.h"
#include "takeoff/ui/dlgtakeoffrun.h"

namespace {

// Builds the one QApplication on the first call and returns the same object afterwards.
// QApplication keeps references to argc and argv, so both are static and outlive the call.
QApplication& App() {
  static int argc = 1;
  static char name[] = "tallyrun_bench";
  static char* argv[] = {name, nullptr};
  // Set before the constructor, which reads it to pick the platform; a value already in the
  // environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

void BM_TakeoffWindowAgainstRunToEnd(benchmark::State& state) {
  App();
  const int lines = static_cast<int>(state.range(0));
  CProjectFixture fx;
  takeofftest::GenerateBenchLines(fx, lines, 50);
  CCtrlDBWorkFolder work;
  work.m_strFolder = fx.ProgramFolder();
  // Stored before StartUp, which takes the project to open from this work folder entry.
  work.StoreFolder(fx.ProjectFolder());
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed(ui);
  CTakeoffApp app;
  if (!app.StartUp(fx.ProgramFolder())) {
    state.SkipWithError("the take-off program did not start");
    return;
  }
  auto db = CDbConnection::Get(fx.ProjectDb());
  double plainSeconds = 0, windowSeconds = 0;
  long slices = 0, rows = 0;
  for (auto _ : state) {
    // Emptied before t0 is taken, so clearing the log of the previous iteration is not timed.
    db->Exec("DELETE FROM [LogData]");
    auto t0 = std::chrono::steady_clock::now();
    {
      CTakeoffDbStore store(app.ProgramFolder, app.ProjectFolder);
      CTakeoffRun run(app.Masters, app.Condition, store);
      run.RunToEnd();
      if (run.Failed()) state.SkipWithError(run.ErrorMessage().c_str());
      // NextRecordNo is one past the last row stored: 101 means 100 rows.
      rows = run.NextRecordNo() - 1;
    }
    db->Exec("DELETE FROM [LogData]");
    auto t1 = std::chrono::steady_clock::now();
    {
      rbtakeoff::CDlgTakeoffRun dialog(app);
      dialog.exec();
      // Both runs must give the same number of rows, or their times would not compare like with
      // like.
      if (dialog.Run().Failed() || dialog.Run().NextRecordNo() - 1 != rows)
        state.SkipWithError("the window's run differs");
      slices = dialog.Pacer().Slices();
    }
    auto t2 = std::chrono::steady_clock::now();
    plainSeconds += std::chrono::duration<double>(t1 - t0).count();
    windowSeconds += std::chrono::duration<double>(t2 - t1).count();
    // Only the window's run becomes the reported time; the plain run shows up in the counters
    // alone.
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  const double iterations = static_cast<double>(state.iterations());
  // Rows and slices are those of the last iteration, while the two times are means over all of
  // them.
  state.counters["result_rows"] = static_cast<double>(rows);
  state.counters["slices"] = static_cast<double>(slices);
  state.counters["s_run_to_end"] = plainSeconds / iterations;
  state.counters["s_window"] = windowSeconds / iterations;
  // A ratio of sums, which equals the ratio of the means: 6.6 s against 6.0 s gives 1.1.
  state.counters["ratio"] = windowSeconds / plainSeconds;
}
// UseManualTime makes the benchmark go by SetIterationTime, and the argument reaches the function
// as state.range(0).
BENCHMARK(BM_TakeoffWindowAgainstRunToEnd)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
