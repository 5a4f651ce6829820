// Engine time of column runs: 1,000 runs of 10 floors (three passes each, every part, all bar
// kinds), each into an emptied result array.
#include <benchmark/benchmark.h>

#include "members/column/tests/columnfixture.h"

namespace {
using namespace coltest;

void BM_ThousandRunsOfTenFloors(benchmark::State& state) {
  CColumnRunEngine e;
  FillSettings(e);
  CColumnRunInput in = MakeRun(10);
  for (int f = 0; f < 10; ++f) {
    // Narrowing every third floor: bars ending, bars starting, taper bars.
    const int n = 6 - (f / 3);
    CColumnBarSection s = Section("C1", 900 - 50 * (f / 3), f < 5 ? 29 : 19, n);
    s.DiaKind = 0;
    s.DiaSize = 10;
    s.DiaPitch = 200;
    s.SubSize = 13;
    s.SubPitch = 300;
    s.SubCountX = 1;
    s.SubCountY = 1;
    s.Main[2] = {19, 3, 3, 3, 3, 12};
    e.Sections[static_cast<std::size_t>(2 * f)] = s;
    s.Hoop[0].Pitch = 150;
    e.Sections[static_cast<std::size_t>(2 * f + 1)] = s;
  }
  CProcDataArray out;
  out.reserve(512);
  e.ResultLines = &out;
  std::int64_t lines = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      out.clear();
      in.ChainHeight[static_cast<std::size_t>(i % 10)] = 3000 + (i % 7) * 100;
      FlagFloors(e, in);
      RunColumn(e, in);
      lines += static_cast<std::int64_t>(out.size());
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ThousandRunsOfTenFloors)->Unit(benchmark::kMillisecond);

}  // namespace
