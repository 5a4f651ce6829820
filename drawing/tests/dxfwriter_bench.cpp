// Writing a DXF file of 100,000 LINE entities (a dense elevation is a few thousand); target
// under 0.3 s.
#include <benchmark/benchmark.h>

#include "drawing/dxfwriter.h"
#include "drawing/tests/dxftest.h"

static void BM_DxfWrite100kLines(benchmark::State& state) {
  rbdraw::testing::CScratchFolder folder;
  for (auto _ : state) {
    rbdraw::CDxfWriter w;
    w.Open(folder.Path(), "BENCH.DXF");
    w.WriteHeader();
    w.BeginEntities();
    for (int i = 0; i < 100000; ++i) {
      w.MoveTo(i % 59400, 500 + i % 41000);
      w.LineTo(59400 - i % 59400, -(i % 41000));
    }
    w.EndSection();
    benchmark::DoNotOptimize(w.Close());
  }
}
BENCHMARK(BM_DxfWrite100kLines)->Unit(benchmark::kMillisecond);
