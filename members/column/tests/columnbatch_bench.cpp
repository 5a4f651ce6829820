// The column batch over 1,000 runs of 10 floors (reading, calculation, save, log rows) against
// the calculation alone on the same runs, on a fixture project; and the batch on 1,000 runs
// against 4,000.
#include <benchmark/benchmark.h>

#include "common/db/projectheader.h"
#include <thread>

#include "common/db/testing/dbfixture.h"
#include "common/db/testing/faultvfs.h"
#include "members/column/columnbatch.h"
#include "members/column/columncalc.h"
#include "members/column/tests/columnbatchproject.h"
#include "members/common/testing/memberbatchbench.h"

namespace {
using namespace coltest;

constexpr int kRuns = 1000;

struct CBatchProject : membertest::CBatchBenchProject<CColumnApp> {
  explicit CBatchProject(int runs = kRuns) {
    WriteBenchRuns(fx.ProjectFolder(), runs);
    LoadApp();
  }
};

void BM_ColumnBatch(benchmark::State& state) {
  CBatchProject p;
  membertest::TimeBatch(state, p, RunColumnBatch, "runs", kRuns,
                        "not every run was calculated");
}
BENCHMARK(BM_ColumnBatch)->Unit(benchmark::kMillisecond);

// The calculation alone: the runs read beforehand, the lines made and completed as the batch
// makes them, without reading, saving or logging.
struct CCalculationAlone {
  explicit CCalculationAlone(CBatchProject& p) : calc(p.app) {
    for (int n = 1; n <= kRuns; ++n) {
      CSingleChainRecord r;
      LoadSingleChain(p.fx.ProjectFolder(), n, &r);
      runs.emplace_back();
      CColumnCalc::BuildRunInput(r, &runs.back());
    }
    calc.PreloadSections();
  }
  void Run() {
    for (const auto& in : runs) {
      lines.clear();
      calc.Calculate(in, lines);
      calc.CompleteCodes(lines);
    }
    benchmark::DoNotOptimize(lines.data());
  }
  std::vector<CColumnRunInput> runs;
  CColumnCalc calc;
  CProcDataArray lines;
};

void BM_ColumnCalculationAlone(benchmark::State& state) {
  CBatchProject p;
  CCalculationAlone alone(p);
  for (auto _ : state) alone.Run();
}
BENCHMARK(BM_ColumnCalculationAlone)->Unit(benchmark::kMillisecond);

// The batch against the calculation alone in the same iteration. Counters: s_alone, s_batch
// and their ratio, in wall and in processor time.
void BM_ColumnBatchAgainstCalculation(benchmark::State& state) {
  CBatchProject p;
  CCalculationAlone alone(p);
  membertest::TimeAgainstAlone(state, p, RunColumnBatch, kRuns, [&] { alone.Run(); },
                               "not every run was calculated");
}
BENCHMARK(BM_ColumnBatchAgainstCalculation)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_ColumnBatchScaling(benchmark::State& state) {
  CBatchProject small(1000), large(4000);
  membertest::TimeScaling(state, small, 1000, large, 4000, RunColumnBatch);
}
BENCHMARK(BM_ColumnBatchScaling)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The replacing batch against the first one on the same 1,000 ten-floor column runs.
void BM_ColumnReplacingAgainstFirst(benchmark::State& state) {
  CBatchProject p;
  membertest::TimeReplacingAgainstFirst(
      state, kRuns, [&] { return RunColumnBatch(p.app, true); }, [&] { membertest::EmptyResults(p); });
}
BENCHMARK(BM_ColumnReplacingAgainstFirst)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// A batch of 10,000 runs whose lines' numbers run out at its first run: it stops there and logs
// each run it leaves uncalculated. Against its floor: the same batch on the project made
// read-only, which reads every run and stops before the first (s_floor), plus the same number of
// log rows written in one transaction (s_rows). Counters: s_floor, s_batch, their ratio, s_rows.
void BM_ColumnBatchNumbersUsedUp(benchmark::State& state) {
  constexpr int kMany = 10000;
  CBatchProject p(kMany);
  membertest::CTimes floorTimes, batchTimes, rowTimes;
  CMemberBatchResult r;
  for (auto _ : state) {
    auto db = CDbConnection::Get(p.fx.ProjectDb());
    membertest::EmptyResults(p);
    SetLastGivenRcdNo(*db, kLargestRcdNo);
    const membertest::CTimes batch = membertest::Timed([&] { r = RunColumnBatch(p.app, true); });
    batchTimes += batch;
    state.SetIterationTime(batch.Wall);
    if (r.Stop != EWriteStop::NumbersUsedUp || r.NotCalculated + r.NotSaved != kMany)
      state.SkipWithError("the batch did not stop at its first run");
    membertest::EmptyResults(p);
    rowTimes += membertest::Timed([&] {
      CTransaction tx(db);
      CCtrlDBLogControl log;
      log.UseConnection(db);
      CLogEntry entry;
      entry.Document = "未計算[1] 一括計算を中止したため計算していません";
      for (int i = 0; i < kMany; ++i) log.AppendLog(&entry);
      tx.Commit();
    });
    db->Exec("PRAGMA query_only = 1");
    floorTimes += membertest::Timed([&] { RunColumnBatch(p.app, true); });
    db->Exec("PRAGMA query_only = 0");
  }
  state.counters["members"] = kMany;
  state.counters["s_rows"] = rowTimes.Wall / static_cast<double>(state.iterations());
  membertest::RatioCounters(state, "ratio", "floor", floorTimes, "batch", batchTimes);
}
BENCHMARK(BM_ColumnBatchNumbersUsedUp)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// The replacing batch of 10,000 runs, its disk filling (every write refused for want of room)
// or its folder made read-only (no journal can be made or deleted) about `state.range(0)` ms
// after it began, in the middle of a group. Time from the first refused write to the batch's
// end (s_after_fault), and how many calls the fault refused (refused).
void BM_ColumnBatchStopsOnTheFile(benchmark::State& state) {
  constexpr int kMany = 10000;
  CBatchProject p(kMany);
  const auto fault = state.range(1) == 0 ? rbdbtest::EFileFault::DiskFull
                                         : rbdbtest::EFileFault::FolderReadOnly;
  state.SetLabel(state.range(1) == 0 ? "disk full" : "folder read-only");
  double afterFault = 0;
  int refused = 0;
  CMemberBatchResult r;
  for (auto _ : state) {
    membertest::EmptyResults(p);
    RunColumnBatch(p.app, true);  // lines to replace
    CDbConnection::ReleaseAll();
    rbdbtest::CFaultVfs vfs;
    std::thread filler([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
      vfs.Set(fault);
    });
    r = RunColumnBatch(p.app, true);
    const auto end = std::chrono::steady_clock::now();
    filler.join();
    vfs.Set(rbdbtest::EFileFault::None);
    CDbConnection::ReleaseAll();
    if (vfs.Failures() == 0 || r.Stop == EWriteStop::None ||
        r.Calculated + r.Failed + r.NotCalculated != kMany) {
      state.SkipWithError("the batch did not stop on the file, every run counted");
      break;
    }
    const double s = std::chrono::duration<double>(end - vfs.FirstFailure()).count();
    state.SetIterationTime(s);
    afterFault += s;
    refused += vfs.Failures();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["s_after_fault"] = afterFault / n;
  state.counters["refused"] = refused / n;
  state.counters["not_calculated"] = r.NotCalculated;
  state.counters["not_saved"] = r.NotSaved;
}
BENCHMARK(BM_ColumnBatchStopsOnTheFile)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
