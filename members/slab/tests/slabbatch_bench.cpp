// The slab batch over 1,000 slabs of 10 m x 10 m with eight-point outlines, beams on every edge,
// column strips, shoulder and reinforcement bars and chairs (section lookup, layout, lines, save,
// log rows) on a fixture project, beside the layout and line generation alone on the same slabs
// (and against them in one iteration: ratio) and the save of their lines alone.
#include <benchmark/benchmark.h>

#include "common/db/database.h"
#include "common/db/testing/dbfixture.h"
#include "common/rebar/procdatasave.h"
#include "members/common/testing/memberbatchbench.h"
#include "members/slab/slabbatch.h"
#include "members/slab/slabcalc.h"
#include "members/slab/tests/slabbatchproject.h"

namespace {

constexpr int kSlabs = 1000;

struct CBatchProject : membertest::CBatchBenchProject<CSlabApp> {
  explicit CBatchProject(int slabs = kSlabs) {
    slabtest::WriteBenchSlabs(fx.ProjectFolder(), fx.ProgramFolder(), slabs);
    LoadApp();
  }
};

void BM_SlabBatch(benchmark::State& state) {
  CBatchProject p;
  membertest::TimeBatch(state, p, RunSlabBatch, "slabs", kSlabs, "not every slab was saved");
}
BENCHMARK(BM_SlabBatch)->Unit(benchmark::kMillisecond);

void BM_SlabBatchScaling(benchmark::State& state) {
  CBatchProject small(1000), large(4000);
  membertest::TimeScaling(state, small, 1000, large, 4000, RunSlabBatch);
}
BENCHMARK(BM_SlabBatchScaling)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The replacing batch against the first one on the same 1,000 slabs.
void BM_SlabReplacingAgainstFirst(benchmark::State& state) {
  CBatchProject p;
  membertest::TimeReplacingAgainstFirst(
      state, kSlabs, [&] { return RunSlabBatch(p.app, true); }, [&] { membertest::EmptyResults(p); });
}
BENCHMARK(BM_SlabReplacingAgainstFirst)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// The same slabs through the layout and the line generation only, the section read once.
struct CLayoutAlone {
  explicit CLayoutAlone(CBatchProject& p) : calc(p.app) {
    for (int n = 1; n <= kSlabs; ++n) slabs.push_back(slabtest::BenchSlab(n));
    found = FindSlabSection(p.app.m_strProjectFolder, nullptr, "S1", 1, &calc.m_Section);
  }
  void Run() {
    for (const CStructSlabRecord& r : slabs) {
      calc.LayOut(r);
      calc.Generate(r, lines);
      count += static_cast<long long>(lines.size());
    }
    benchmark::DoNotOptimize(count);
  }
  CSlabCalc calc;
  CProcDataArray lines;
  std::vector<CStructSlabRecord> slabs;
  bool found = false;
  long long count = 0;
};

void BM_SlabLayoutAndLines(benchmark::State& state) {
  CBatchProject p;
  CLayoutAlone alone(p);
  if (!alone.found) {
    state.SkipWithError("no section");
    return;
  }
  for (auto _ : state) alone.Run();
  state.counters["slabs"] = kSlabs;
}
BENCHMARK(BM_SlabLayoutAndLines)->Unit(benchmark::kMillisecond);

void BM_SlabBatchAgainstLayout(benchmark::State& state) {
  CBatchProject p;
  CLayoutAlone alone(p);
  membertest::TimeAgainstAlone(state, p, RunSlabBatch, kSlabs, [&] { alone.Run(); },
                               "not every slab was saved");
}
BENCHMARK(BM_SlabBatchAgainstLayout)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// The save alone: the lines of one of these slabs appended 1,000 times in one transaction, as
// the batch appends them. The batch's time beyond the layout and lines is mostly this.
void BM_SlabLinesSaveOnly(benchmark::State& state) {
  CBatchProject p;
  CSlabCalc calc(p.app);
  CProcDataArray lines;
  FindSlabSection(p.app.m_strProjectFolder, nullptr, "S1", 1, &calc.m_Section);
  const CStructSlabRecord r = slabtest::BenchSlab(1);
  calc.LayOut(r);
  calc.Generate(r, lines);
  auto db = CDbConnection::Get(p.fx.ProjectDb());
  for (auto _ : state) {
    CTransaction tx(db);
    CProcDataNumbering numbering;
    for (int i = 0; i < kSlabs; ++i) SaveToProcData(db, lines, numbering);
    tx.Commit();
    state.PauseTiming();
    db->Exec("DELETE FROM [ProcData]");
    state.ResumeTiming();
  }
  state.counters["lines_per_slab"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_SlabLinesSaveOnly)->Unit(benchmark::kMillisecond);

}  // namespace
