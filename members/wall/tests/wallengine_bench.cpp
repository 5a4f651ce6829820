// Lay out 1,000 walls of 20 m x 3 m with ten openings and every layer at pitch 100 (main bars,
// top bars, width stops, caps, opening reinforcement and end details), each into the cleared
// work area as a batch does.
#include <benchmark/benchmark.h>

#include "members/wall/tests/walltestdata.h"

namespace {
using namespace walltest;

void BusyWall(CWallInput& w, CWallSectionInput& s, CWallCalcEngine& e) {
  w = Wall(20000, 3200, 200);  // clear height 3,000
  w.UpperEstTypeIndex = 0;
  w.LowerEstTypeIndex = 3;
  w.LeftEstTypeIndex = 0;
  w.RightEstTypeIndex = 2;
  w.Detail[0] = CWallDetailInput{6, 100, 300, -1, 16};
  w.Detail[1] = CWallDetailInput{6, 100, 300, -1, 16};
  for (int i = 0; i < 10; ++i) AddOpening(w, 600 + 1900 * i, i % 2 ? 0 : 900, 1000, i % 2 ? 2100 : 900, i % 2);
  s = Section(100, 13);
  for (int i = 0; i < 4; ++i) {
    s.TopVertical[i] = CWallTopInput{13, 100, i % 4, 600};
    s.TopHorizon[i] = CWallTopInput{10, 100, i % 4, 800};
  }
  s.ForceTypeIndex = 2;
  for (int i = 0; i < 6; ++i) s.Force[i] = CWallForceInput{2, 13};
  s.RSize = 10, s.RHPitch = 400, s.RVPitch = 400;
  s.RestFSizeH1 = 10, s.RestFPitchH = 100, s.RestFSizeV1 = 10, s.RestFPitchV = 100;
  Configure(e);
  e.Method[kWallDiaForceLimitLength] = 1200;
  e.Method[kWallBaseUpAnchorLength] = 150;
  e.AddHook = 1;
  e.HookLength = 10;
}

void BM_LayOutThousandWalls(benchmark::State& state) {
  auto tables = Tables();
  CWallInput wall;
  CWallSectionInput section;
  CWallCalcEngine engine;
  BusyWall(wall, section, engine);
  long long entries = 0;
  for (auto _ : state) {
    entries = 0;
    for (int i = 0; i < 1000; ++i) {
      engine.Run(wall, section, tables.get());
      const CWallBarTables& t = *tables;
      for (int g = 0; g < CWallBarTables::kGroups; ++g) entries += t.MainCount[g] + t.TopCount[g];
      entries += t.OpeningCount + t.WidthStopCount + t.CapCount + t.EndCount[0] + t.EndCount[1];
    }
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries_per_wall"] = double(entries) / 1000;
}
BENCHMARK(BM_LayOutThousandWalls)->Unit(benchmark::kMillisecond);

}  // namespace
