// The wall batch over 1,000 walls with two openings each (section lookup, layout, lines, save,
// log rows) on a fixture project, beside the engine and line generation alone on the same walls
// (and against them in one iteration: ratio), and the batch on 1,000 walls against 4,000.
#include <benchmark/benchmark.h>

#include "common/db/testing/dbfixture.h"
#include "members/common/testing/memberbatchbench.h"
#include "members/wall/tests/wallbatchproject.h"
#include "members/wall/wallbatch.h"
#include "members/wall/wallcalc.h"

namespace {

constexpr int kWalls = 1000;

struct CBatchProject : membertest::CBatchBenchProject<CWallApp> {
  explicit CBatchProject(int walls = kWalls) {
    walltest::WriteBenchWalls(fx.ProjectFolder(), walls);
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
    for (int n = 1; n <= kWalls; ++n) walls.push_back(walltest::BenchWall(n));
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
