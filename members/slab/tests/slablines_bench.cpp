// Lay out and generate the lines of 1,000 slabs of 10 m x 10 m with eight-point outlines, column
// strips, beams on every edge and chairs: the engine alone, which the slab batch is measured
// against.
#include <benchmark/benchmark.h>

#include "members/slab/tests/slabmasters.h"
#include "members/slab/tests/slabtestdata.h"

namespace {
using namespace slabtest;

// Times layout and line generation for 1,000 identical slabs per iteration. The registration,
// section, outline, bar spec and method values are prepared once before the timed loop, so their
// conversion isn't measured. One bar table serves every slab and is cleared before each layout.
void BM_LayOutAndGenerateThousandSlabs(benchmark::State& state) {
  CSlabLineFixture fx;
  auto table = NewTable();
  CStructSlabRecord reg;
  reg.Multiple = 1;
  reg.EnableNumber = 8;
  const int points[16] = {0, 0, 10000, 0, 10000, 6000, 8000, 6000,
                          8000, 10000, 2000, 10000, 2000, 8000, 0, 8000};
  std::copy(points, points + 16, reg.Points);
  for (int e = 0; e < 8; ++e) {
    reg.EstData[e].GirderName = "G1";
    reg.EstData[e].StdLength = 400;
    // The upper index cycles through 0, 1 and 2 over the eight edges, so edge 7 gets 1.
    reg.EstData[e].EstTypeUpperIndex = e % 3;
    reg.EstData[e].EstTypeLowerIndex = 1;
  }
  CPartSlabRecord section;
  section.Thickness = 200;
  for (auto& direction : section.Bar)
    for (auto& layer : direction) {
      layer[0][0] = 13, layer[0][1] = 10, layer[0][2] = 100;
      layer[1][0] = 13, layer[1][1] = 10, layer[1][2] = 200;
      layer[2][0] = 10, layer[2][2] = 100;
    }
  section.Force0SholderSize = 16;
  section.Force0UpperSize = 13, section.Force0UpperPiece = 2;
  section.Size0 = 13, section.Pitch00 = 900, section.Pitch01 = 900;
  CSlabOutline outline;
  MakeSlabOutline(reg, &outline);
  CSlabBarSpec spec;
  MakeSlabBarSpec(section, &spec);
  const CSlabMethodValues method = MakeSlabMethodValues(fx.Settings.Method);
  std::size_t lineCount = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      ClearSlabBarTable(table.get());
      CSlabBarLayout layout(method);
      layout.LayOutBars(outline, spec, table.get(), fx.Settings.Calc[kSlabCalcMergin]);
      // A new array for each slab keeps the count to that slab's lines.
      CProcDataArray lines;
      GenerateSlabFabLines(reg, section, fx.Settings, table.get(), lines);
      lineCount = lines.size();
    }
    benchmark::DoNotOptimize(lineCount);
  }
  // No division by 1,000 is needed, as the count is that of the last slab alone.
  state.counters["lines_per_slab"] = double(lineCount);
}
// Milliseconds per iteration of 1,000 slabs read directly as microseconds per slab.
BENCHMARK(BM_LayOutAndGenerateThousandSlabs)->Unit(benchmark::kMillisecond);

}  // namespace
