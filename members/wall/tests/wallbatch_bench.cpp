// The wall batch over 1,000 walls with two openings each (section lookup, layout, lines, save,
// log rows) on a fixture project, beside the engine and line generation alone on the same walls
// (and against them in one iteration: ratio), and the batch on 1,000 walls against 4,000.
#include <benchmark/benchmark.h>

#include "common/db/testing/dbfixture.h"
#include "common/db/walltables.h"
#include "members/common/testing/memberbatchbench.h"
#include "members/wall/tests/walltestdata.h"
#include "members/wall/wallbatch.h"
#include "members/wall/wallcalc.h"

namespace {

constexpr int kWalls = 1000;

CSingleWallRecord BenchWall(int n) {
  CSingleWallRecord w;
  w.RcdNo = n;
  w.Floor = 1 + n % 5;
  w.Mark = "W18";
  w.Multiple = 1;
  w.Height = 3200;
  w.SpanLength = 6000 + 10 * (n % 7);
  w.UpperThickness = 200;
  w.UpperEstTypeIndex = 0;
  w.LowerEstTypeIndex = 3;
  w.OpenCount = 2;
  w.Openings[0] = CWallOpeningEntry{1200, 900, 800, 900, 0};
  w.Openings[1] = CWallOpeningEntry{900, 2100, 3500, 0, 1};
  return w;
}

struct CBatchProject : membertest::CBatchBenchProject<CWallApp> {
  explicit CBatchProject(int walls = kWalls) {
    auto db = CDbConnection::Get(fx.ProjectDb());
    db->Exec("INSERT INTO [MethodAll] ([EstL100], [EstL200], [EstL300], [S100]) "
             "VALUES (40, 35, 30, 40)");
    db->Exec("INSERT INTO [CalcMethodWall] VALUES (6000, 100, 6000, 100)");
    db->Exec("INSERT INTO [PartWall] ([RcdNo], [Mark], [FloorIndex], [Thickness], "
             "[VerHorType00Size0], [VerHorType00Size1], [VerHorType00Pitch], "
             "[VerHorType01Size0], [VerHorType01Pitch], [VerHorType10Size0], "
             "[VerHorType10Pitch], [VerHorType11Size0], [VerHorType11Pitch], [ForceTypeIndex], "
             "[Force000Size], [Force000Piece], [Force010Size], [Force010Piece], "
             "[Force020Size], [Force020Piece], [RSize], [RHPitch], [RVPitch], "
             "[RestFSizeH1], [RestFPitchH], [RestFSizeV1], [RestFPitchV], [RestFLength]) "
             "VALUES (1, 'W18', -1, 180, 13, 10, 200, 10, 200, 10, 200, 10, 200, 2, "
             "13, 1, 13, 1, 13, 1, 10, 600, 600, 10, 200, 10, 200, 300)");
    CTransaction tx(db);
    for (int n = 1; n <= walls; ++n) {
      CSingleWallRecord w = BenchWall(n);
      SaveSingleWall(fx.ProjectFolder(), n, &w);
    }
    tx.Commit();
    LoadApp();
  }
};

CMemberBatchResult RunAllWalls(CWallApp& app, bool batchMode) {
  return RunWallBatch(app, {}, batchMode);
}

void BM_WallBatch(benchmark::State& state) {
  CBatchProject p;
  membertest::TimeBatch(state, p, RunAllWalls, "walls", kWalls, "not every wall was saved");
}
BENCHMARK(BM_WallBatch)->Unit(benchmark::kMillisecond);

// The same walls through the engine and the line generation only, the section read once.
struct CEngineAlone {
  explicit CEngineAlone(CBatchProject& p) : calc(p.app) {
    for (int n = 1; n <= kWalls; ++n) walls.push_back(BenchWall(n));
    calc.DrawCheck(walls[0], nullptr);  // reads the section
  }
  void Run() {
    for (const CSingleWallRecord& w : walls) {
      calc.LayOut(w, true);
      calc.Generate(w, lines);
      count += static_cast<long long>(lines.size());
    }
    benchmark::DoNotOptimize(count);
  }
  CWallCalc calc;
  CProcDataArray lines;
  std::vector<CSingleWallRecord> walls;
  long long count = 0;
};

void BM_WallEngineAndLines(benchmark::State& state) {
  CBatchProject p;
  CEngineAlone alone(p);
  for (auto _ : state) alone.Run();
  state.counters["walls"] = kWalls;
}
BENCHMARK(BM_WallEngineAndLines)->Unit(benchmark::kMillisecond);

void BM_WallBatchAgainstEngine(benchmark::State& state) {
  CBatchProject p;
  CEngineAlone alone(p);
  membertest::TimeAgainstAlone(state, p, RunAllWalls, kWalls, [&] { alone.Run(); },
                               "not every wall was saved");
}
BENCHMARK(BM_WallBatchAgainstEngine)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_WallBatchScaling(benchmark::State& state) {
  CBatchProject small(1000), large(4000);
  membertest::TimeScaling(state, small, 1000, large, 4000, RunAllWalls);
}
BENCHMARK(BM_WallBatchScaling)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The replacing batch against the first one on the same 1,000 walls.
void BM_WallReplacingAgainstFirst(benchmark::State& state) {
  CBatchProject p;
  membertest::TimeReplacingAgainstFirst(
      state, kWalls, [&] { return RunAllWalls(p.app, true); }, [&] { membertest::EmptyResults(p); });
}
BENCHMARK(BM_WallReplacingAgainstFirst)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
