// The column batch over 1,000 runs of 10 floors (reading, calculation, save, log rows) against
// the calculation alone on the same runs, on a fixture project.
#include <benchmark/benchmark.h>

#include "common/db/testing/dbfixture.h"
#include "members/column/columnbatch.h"
#include "members/column/columncalc.h"
#include "members/column/tests/columnproject.h"
#include "members/common/testing/memberbatchbench.h"

namespace {
using namespace coltest;

constexpr int kRuns = 1000;
constexpr int kFloors = 10;

struct CBatchProject : membertest::CBatchBenchProject<CColumnApp> {
  CBatchProject() {
    CColumnRunEngine e;
    CColumnRunInput three;
    BuildRun(e, three);
    WriteColumnMethods(fx.ProjectFolder(), e);
    WritePartChain(fx.ProjectFolder(), 1, PartChainOf(e.Sections[0], -1, 0));
    WritePartChain(fx.ProjectFolder(), 2, PartChainOf(e.Sections[4], -1, 0));
    auto db = CDbConnection::Get(fx.ProjectDb());
    CTransaction tx(db);
    for (int n = 1; n <= kRuns; ++n) {
      CColumnRunInput in = MakeRun(kFloors);
      in.RcdNo = n;
      in.Multiple = 1 + n % 3;
      for (int f = 0; f < kFloors; ++f) {
        in.ChainMark[static_cast<std::size_t>(f)] = f < kFloors / 2 ? "C1" : "C2";
        in.ChainHeight[static_cast<std::size_t>(f)] = 3000 + (n % 10) * 50;
      }
      WriteRun(fx.ProjectFolder(), in);
    }
    tx.Commit();
    LoadApp();
  }
};

void BM_ColumnBatch(benchmark::State& state) {
  CBatchProject p;
  membertest::TimeBatch(state, p, RunColumnBatch, "runs", kRuns,
                        "not every run was calculated");
}
BENCHMARK(BM_ColumnBatch)->Unit(benchmark::kMillisecond);

void BM_ColumnCalculationAlone(benchmark::State& state) {
  CBatchProject p;
  std::vector<CColumnRunInput> runs;
  for (int n = 1; n <= kRuns; ++n) {
    CSingleChainRecord r;
    LoadSingleChain(p.fx.ProjectFolder(), n, &r);
    runs.emplace_back();
    CColumnCalc::BuildRunInput(r, &runs.back());
  }
  CColumnCalc calc(p.app);
  calc.PreloadSections();
  CProcDataArray lines;
  for (auto _ : state) {
    for (const auto& in : runs) {
      lines.clear();
      calc.Calculate(in, lines);
      calc.CompleteCodes(lines);
    }
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(BM_ColumnCalculationAlone)->Unit(benchmark::kMillisecond);

}  // namespace
