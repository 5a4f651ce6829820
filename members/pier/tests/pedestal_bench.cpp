// Engine time of footing-column bars: 10,000 pedestals of varying height through the generators
// the registration dialog calls, each into an emptied result array.
#include <benchmark/benchmark.h>

#include <string>

#include "members/pier/tests/pierfixture.h"

namespace {
using namespace piertest;

void BM_TenThousandPedestals(benchmark::State& state) {
  CColumnBarEngine e;
  FillSettings(e);
  CProcDataArray out;
  // Keeps the array from growing during the measurement; clear() leaves the capacity in place, so
  // later rounds reuse it.
  out.reserve(16);
  e.ResultLines = &out;

  CColumnBarSection s = RectSection();
  s.MainGrade = 3;
  s.Main[0] = {22, 4, 4, 4, 4, 12};
  s.Hoop[2] = Hoop13();
  CColumnBarLine t;
  t.Clear();
  t.MemberText = "基礎柱";
  t.Group = "X1-Y1";
  t.Mark = "FC1";
  t.Multiple = 2;
  CPedestalInput in;
  in.Multiple = 2;
  in.UpperSpace = 60;
  in.LowerSpace = 100;
  in.AnchorD = 15;
  in.AnchorM = 150;
  in.UpperHookType = 1;

  std::int64_t lines = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      out.clear();
      // Fifty heights from 1000 to 1980 mm in steps of 20, hence net heights from 840 to 1820.
      in.Height = 1000 + (i % 50) * 20;
      // Stays within types 0 to 7, because 8 and 9 have no length rule on a rectangular section
      // and their hoop lines would be refused.
      s.Hoop[2].HookType = static_cast<std::int16_t>(i % 8);
      const int net = in.Height - in.LowerSpace - in.UpperSpace;
      for (int group = 0; group < 3; ++group) e.GenerateMainBars(s, in, t, group);
      e.GenerateHoops(s, t, net, 2);
      e.GenerateRestraintBars(s, t, net, 2);
      e.GenerateTopHoops(s, t, 2, 13, 2);
      lines += static_cast<std::int64_t>(out.size());
    }
    benchmark::DoNotOptimize(out.data());
  }
  // kAvgIterations divides the sum by the number of iterations, so the counter reports the lines
  // of one pass over 10,000 pedestals.
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TenThousandPedestals)->Unit(benchmark::kMillisecond);

}  // namespace
