// 1,000 footings of 2400 x 1200 with every bar kind, each laid out and turned into lines with
// the section in memory, as a batch does after its lookup.
#include <benchmark/benchmark.h>

#include "members/footing/footingcalc.h"
#include "members/footing/tests/footingmasters.h"

namespace {

// Times layout and line generation together for a thousand identical footings. The section, its
// outline and the method are prepared once outside the timed loop, and a single calculation object
// and line array serve every footing. Only the registration number changes from one to the next.
void BM_ThousandFootingsLayoutAndLines(benchmark::State& state) {
  const CMasterStore masters = footingtest::Masters();
  CBaseMethodRecord method;
  method.ProcessType = 3;
  method.UpperSpace = 50, method.UnderSpace = 50;
  method.SkirtSideJoint = 40;
  CCalcTargetSettings target;
  CFootingCalc calc(masters, method, target, "");
  CPartBaseRecord& s = calc.m_Section;
  s.TypeIndex = 1;
  s.Size[0] = 2400, s.Size[1] = 1200;
  s.Height = 500;
  CFootingOutline o;
  // The outline is built from the sizes, so these must be set first, and it must be written back
  // to the section before the first layout.
  BuildFootingOutline(1, s.Size, &o);
  o.ToRecord(&s);
  for (int e = 0; e < 4; ++e)
    for (int g = 0; g < 4; ++g) {
      CPartBaseDetailEntry& d = s.Details[g][e];
      d.Used = 1, d.Size0 = d.Size1 = 16, d.Pitch0 = 200, d.Pitch1 = 250;
    }
  s.AnchStdType0 = 20, s.AnchTypeIndex = 1;
  s.SkirtType = 1, s.SkirtEdgeLength0 = 15;
  s.SideSize = 13, s.SidePitch = 200;
  s.CenterSize = 13, s.CenterPitch = 300;
  s.DiaSize = 13, s.DiaPiece = 2;
  CSingleBaseRecord reg;
  reg.Mark = "F1";
  reg.Multiple = 1;
  CProcDataArray lines;
  std::size_t count = 0;
  for (auto _ : state) {
    count = 0;
    for (int i = 0; i < 1000; ++i) {
      // Clearing keeps the array's memory, so later footings hardly pay for allocation.
      lines.clear();
      reg.RcdNo = i + 1;
      calc.LayOutAndGenerate(reg, lines);
      count += lines.size();
    }
    benchmark::DoNotOptimize(count);
  }
  state.counters["lines_per_footing"] = double(count) / 1000;
}
BENCHMARK(BM_ThousandFootingsLayoutAndLines)->Unit(benchmark::kMillisecond);

}  // namespace
