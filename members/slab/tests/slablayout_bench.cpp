// Lay out 1,000 slabs of 10 m x 10 m with eight-point outlines, column strips and pitch 100 in
// every group, each into the cleared table as a batch does.
#include <benchmark/benchmark.h>

#include "members/slab/tests/slabtestdata.h"

namespace {
using namespace slabtest;

void BM_LayOutThousandSlabs(benchmark::State& state) {
  auto table = NewTable();
  const CSlabOutline outline = Outline({{0, 0}, {10000, 0}, {10000, 6000}, {8000, 6000},
                                        {8000, 10000}, {2000, 10000}, {2000, 8000}, {0, 8000}});
  CSlabBarSpec spec = Spec(Entry(13, 13, 100), Entry(10, 10, 100), Entry(13, 13, 100), 0);
  spec.Bars[0][3] = spec.Bars[2][3] = Entry(16, 13, 2);
  spec.ExtraA = {13, 900, 900};
  const CSlabMethodValues method;
  long long segments = 0;
  for (auto _ : state) {
    segments = 0;
    for (int i = 0; i < 1000; ++i) {
      ClearSlabBarTable(table.get());
      CSlabBarLayout layout(method);
      layout.LayOutBars(outline, spec, table.get(), 50);
      for (int c : table->Counts) segments += c;
    }
    benchmark::DoNotOptimize(segments);
  }
  state.counters["segments_per_slab"] = double(segments) / 1000;
  state.counters["points_per_slab"] = table->PointCount;
}
BENCHMARK(BM_LayOutThousandSlabs)->Unit(benchmark::kMillisecond);

}  // namespace
