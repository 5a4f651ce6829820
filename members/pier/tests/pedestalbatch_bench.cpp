// The footing-column batch over 1,000 registrations (calculation, save, log rows) against the
// calculation alone on the same registrations (and against it in one iteration: ratio), on a
// fixture project; and the batch on 1,000 registrations against 4,000.
#include <benchmark/benchmark.h>

#include "common/db/testing/dbfixture.h"
#include "members/common/testing/memberbatchbench.h"
#include "members/pier/pedestalbatch.h"
#include "members/pier/pedestalcalc.h"
#include "members/pier/tests/pedestalproject.h"

namespace {
using namespace piertest;

constexpr int kRegistrations = 1000;

struct CBatchProject : membertest::CBatchBenchProject<CPedestalApp> {
  explicit CBatchProject(int registrations = kRegistrations) {
    WriteChainMethod(fx.ProjectFolder());
    WriteSection(fx.ProjectFolder(), 1, ColumnSection("P1", -1, 0, 22));
    WriteSection(fx.ProjectFolder(), 2, ColumnSection("P2", -1, 0, 25, 4));
    auto db = CDbConnection::Get(fx.ProjectDb());
    CTransaction tx(db);
    for (int n = 1; n <= registrations; ++n) {
      CSingleBaseChainRecord r = Registration(n, n % 2 ? "P1" : "P2", 1 + n % 5);
      r.Height = 1000 + (n % 40) * 25;
      r.UpperHookType = n % 2;
      CCtrlDBSingleBaseChain rs;
      rs.UseConnection(db);
      rs.SaveRecord(&r);
    }
    tx.Commit();
    LoadApp();
  }
};

void BM_PedestalBatch(benchmark::State& state) {
  CBatchProject p;
  membertest::TimeBatch(state, p, RunPedestalBatch, "members", kRegistrations);
}
BENCHMARK(BM_PedestalBatch)->Unit(benchmark::kMillisecond);

// The calculation alone: the registrations read beforehand.
struct CCalculationAlone {
  explicit CCalculationAlone(CBatchProject& p) : calc(p.app) {
    CCtrlDBSingleBaseChain rs;
    rs.m_strFolder = p.fx.ProjectFolder();
    rs.m_strSort = "[RcdNo]";
    rs.ScanRows([&] {
      rows.emplace_back();
      rs.GetRecord(&rows.back());
    });
  }
  void Run() {
    for (const auto& row : rows) {
      lines.clear();
      calc.Calculate(row, lines);
      calc.CompleteCodes(lines);
    }
    benchmark::DoNotOptimize(lines.data());
  }
  std::vector<CSingleBaseChainRecord> rows;
  CPedestalCalc calc;
  CProcDataArray lines;
};

void BM_PedestalCalculationAlone(benchmark::State& state) {
  CBatchProject p;
  CCalculationAlone alone(p);
  for (auto _ : state) alone.Run();
}
BENCHMARK(BM_PedestalCalculationAlone)->Unit(benchmark::kMillisecond);

void BM_PedestalBatchAgainstCalculation(benchmark::State& state) {
  CBatchProject p;
  CCalculationAlone alone(p);
  membertest::TimeAgainstAlone(state, p, RunPedestalBatch, kRegistrations, [&] { alone.Run(); },
                               "not every registration was calculated");
}
BENCHMARK(BM_PedestalBatchAgainstCalculation)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_PedestalBatchScaling(benchmark::State& state) {
  CBatchProject small(1000), large(4000);
  membertest::TimeScaling(state, small, 1000, large, 4000, RunPedestalBatch);
}
BENCHMARK(BM_PedestalBatchScaling)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

}  // namespace
