// Lay out 10,000 footings of 2400 x 1200 with every group in use, each into the cleared table
// as a batch does.
#include <benchmark/benchmark.h>

#include "members/footing/tests/footingtestdata.h"

namespace {
using namespace footingtest;

void BM_LayOutTenThousandFootings(benchmark::State& state) {
  auto table = NewTable();
  const CFootingBarGroup group = RectAllGroups();
  const CFootingLabels labels;
  long long bars = 0;
  for (auto _ : state) {
    bars = 0;
    for (int i = 0; i < 10000; ++i) {
      CBarGeometry::ClearLayout(table.get());
      CBarGeometry geo;
      geo.LayOutFootingBars(labels, group, table.get());
      for (int c : table->Counts) bars += c;
    }
    benchmark::DoNotOptimize(bars);
  }
  state.counters["bars_per_footing"] = double(bars) / 10000;
}
BENCHMARK(BM_LayOutTenThousandFootings)->Unit(benchmark::kMillisecond);

}  // namespace
