#pragma once
// Benchmark support for a member program's batch: a project in a program folder with the
// current directory there, a batch UI writing to a string and the program object; and the
// timing of the batch over that project.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>

#include "common/db/procdata.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/testing/benchtimes.h"
#include "common/platform/uiservices.h"
#include "members/common/memberbatch.h"

namespace membertest {

// The program's fixture writes its project, then calls LoadApp.
template <class App>
struct CBatchBenchProject {
  // The program object on the fixture's folders, masters and settings read from the project.
  void LoadApp() {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
  }

  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  std::ostringstream sink;
  rbui::CBatchUi ui{sink};
  rbui::CScopedUi scoped{ui};
  App app;
};

// Empties the lines (with their numbering and records, `DeleteEveryLine`) and "[LogData]" of a
// bench project between batches.
inline void EmptyResults(const std::string& projectDb) {
  auto db = CDbConnection::Get(projectDb);
  DeleteEveryLine(*db);
  db->Exec("DELETE FROM [LogData]");
}
template <class App>
void EmptyResults(CBatchBenchProject<App>& p) {
  EmptyResults(p.fx.ProjectDb());
}

// Times `run(app, true)` over the project; between the batches (outside the timing)
// "[ProcData]" and "[LogData]" are emptied. The counter `counter` tells the number of members.
// With `shortfall`, a batch that calculates fewer than `members` ends the benchmark with that
// text.
template <class App>
void TimeBatch(benchmark::State& state, CBatchBenchProject<App>& p,
               CMemberBatchResult (*run)(App&, bool), const char* counter, int members,
               const char* shortfall = nullptr) {
  for (auto _ : state) {
    const CMemberBatchResult r = run(p.app, true);
    benchmark::DoNotOptimize(r.Calculated);
    if (shortfall && r.Calculated != members) state.SkipWithError(shortfall);
    state.PauseTiming();
    EmptyResults(p);
    state.ResumeTiming();
  }
  state.counters[counter] = members;
}


// The timing helpers are the shared benchmark ones (common/platform/testing/benchtimes.h).
using rbbench::CpuSeconds;
using rbbench::CTimes;
using rbbench::RatioCounters;
using rbbench::Timed;

// The batch against its engine and line generation alone on the same members (read beforehand
// by `alone`'s owner), both in each iteration; the batch starts from empty results. Counters
// (RatioCounters): s_alone, s_batch, ratio and their processor-time twins. With `shortfall`, a
// batch that calculates fewer than `members` ends the benchmark with that text.
template <class App, class Alone>
void TimeAgainstAlone(benchmark::State& state, CBatchBenchProject<App>& p,
                      CMemberBatchResult (*run)(App&, bool), int members, Alone&& alone,
                      const char* shortfall = nullptr) {
  CTimes aloneTimes, batchTimes;
  CMemberBatchResult r;
  for (auto _ : state) {
    EmptyResults(p);
    aloneTimes += Timed(alone);
    const CTimes batch = Timed([&] { r = run(p.app, true); });
    batchTimes += batch;
    state.SetIterationTime(batch.Wall);
    if (shortfall && r.Calculated != members) state.SkipWithError(shortfall);
  }
  state.counters["members"] = members;
  state.counters["lines"] = r.LastRcdNo;
  RatioCounters(state, "ratio", "alone", aloneTimes, "batch", batchTimes);
}

// How a batch grows with its project: the same batch on a project of `small` members and on one
// of `large`, each iteration one batch of each. Counters: s_small, s_large and their ratio (for
// four times the members it should stay near 4: a batch that reads every member by scanning a
// table grows with the square), and their processor-time twins.
template <class App>
void TimeScaling(benchmark::State& state, CBatchBenchProject<App>& small, int smallMembers,
                 CBatchBenchProject<App>& large, int largeMembers,
                 CMemberBatchResult (*run)(App&, bool)) {
  CTimes smallTimes, largeTimes;
  for (auto _ : state) {
    EmptyResults(small);
    EmptyResults(large);
    CMemberBatchResult a, b;
    const CTimes ts = Timed([&] { a = run(small.app, true); });
    const CTimes tl = Timed([&] { b = run(large.app, true); });
    if (!a.MembersRead || !b.MembersRead || a.Failed != 0 || b.Failed != 0)
      state.SkipWithError("a member failed");
    smallTimes += ts;
    largeTimes += tl;
    state.SetIterationTime(ts.Wall + tl.Wall);
  }
  state.counters["members_small"] = smallMembers;
  state.counters["members_large"] = largeMembers;
  RatioCounters(state, "ratio", "small", smallTimes, "large", largeTimes);
}

// A replacing batch against a first one: each iteration empties the results (`empty()`), runs
// the batch on a project without lines (`run()`, the first run) and again on its own lines (the
// replacing run: every member's lines found and deleted with its new ones saved). Counters
// (RatioCounters): s_first, s_replacing and their ratio, and their processor-time twins; `members`
// the project's. A second run that calculates otherwise than the first ends the benchmark.
template <class Run, class Empty>
void TimeReplacingAgainstFirst(benchmark::State& state, int members, Run&& run, Empty&& empty) {
  CTimes first, replacing;
  for (auto _ : state) {
    empty();
    decltype(run()) a{}, b{};
    const CTimes tf = Timed([&] { a = run(); });
    const CTimes tr = Timed([&] { b = run(); });
    first += tf;
    replacing += tr;
    state.SetIterationTime(tf.Wall + tr.Wall);
    if (a.Calculated == 0 || b.Calculated != a.Calculated)
      state.SkipWithError("the second run did not calculate what the first did");
  }
  state.counters["members"] = members;
  RatioCounters(state, "ratio", "first", first, "replacing", replacing);
}

}  // namespace membertest
