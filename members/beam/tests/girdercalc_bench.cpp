// Calculate over a run of 10 spans: the whole sequence from set-up to joint removal.
#include <benchmark/benchmark.h>

#include "members/beam/tests/girdertestdata.h"

namespace {
using namespace girdertest;

void BM_CalculateTenSpans(benchmark::State& state) {
  CEngineFixture f;
  f.sections.Sections.push_back(Section("G1", -1, 400, 700, 4, 2, 4, 2));
  auto g2 = Section("G2", -1, 450, 800, 5, 3, 4, 2);
  g2.SizeY[0] = g2.SizeY[2] = 900;
  f.sections.Sections.push_back(g2);
  CGirderCalcInput in = MakeRun();
  // Lengths cycle through 5000, 5500, 6000 and 6500; spans 1, 4 and 7 take G2, so neighbouring
  // spans differ in section.
  for (int i = 0; i < 10; ++i) SetSpan(in, i, 5000 + 500 * (i % 4), i % 3 == 1 ? "G2" : "G1");
  // Ten spans have eleven column lines, hence the inclusive bound.
  for (int c = 0; c <= 10; ++c) SetColumn(in, c, 600);
  auto& e = f.Make();
  for (auto _ : state) {
    // The same input and engine serve each iteration, so set-up stays outside the timing.
    if (e.Calculate(&in) != 1) state.SkipWithError("calculation failed");
    benchmark::DoNotOptimize(e.GetSegmentCount());
  }
  state.counters["segments"] = e.GetSegmentCount();
}
BENCHMARK(BM_CalculateTenSpans)->Unit(benchmark::kMicrosecond);

}  // namespace
