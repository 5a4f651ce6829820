// Transferring 100,000 fabrication lines and 100,000 take-off rows from one project into another
// through the step machine, every step run as the window runs them (target: under 10 s in all).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "common/db/testing/dbfixture.h"
#include "tools/projectshift/shiftrun.h"
#include "tools/projectshift/tests/shiftprojects.h"

namespace {

constexpr std::int32_t kRows = 100000;

void BM_TransferLinesAndResults(benchmark::State& state) {
  CProjectFixture fx(2);
  shifttest::AddProcData(fx.ProjectFolder(0), 1, kRows);
  shifttest::AddAmount(fx.ProjectFolder(0), 1, kRows);
  rbshift::CShiftFlags flags{};
  flags[rbshift::kGroupProcData] = true;
  flags[rbshift::kGroupAmount] = true;
  for (auto _ : state) {
    rbshift::CShiftRun run(fx.ProjectFolder(0), fx.ProjectFolder(1), flags);
    long steps = 0;
    double longestMs = 0;  // the longest single step: how long a window's tick can block
    for (;;) {
      const auto start = std::chrono::steady_clock::now();
      const bool more = run.Step();
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      longestMs = std::max(longestMs, took.count());
      if (!more) break;
      ++steps;
    }
    state.counters["longest_step_ms"] = longestMs;
    if (run.Outcome() != rbshift::EShiftOutcome::Done) state.SkipWithError("transfer failed");
    state.counters["steps"] = static_cast<double>(steps);
  }
  if (shifttest::CountRows(fx.ProjectFolder(1), "[ProcData]") < kRows)
    state.SkipWithError("lines missing");
}
BENCHMARK(BM_TransferLinesAndResults)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
