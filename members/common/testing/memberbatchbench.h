#pragma once
// Benchmark support for a member program's batch: a project in a program folder with the
// current directory there, a batch UI writing to a string and the program object; and the
// timing of the batch over that project.
#include <benchmark/benchmark.h>

#include <sstream>

#include "common/db/testing/dbfixture.h"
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
    CDbConnection::Get(p.fx.ProjectDb())->Exec("DELETE FROM [ProcData]");
    CDbConnection::Get(p.fx.ProjectDb())->Exec("DELETE FROM [LogData]");
    state.ResumeTiming();
  }
  state.counters[counter] = members;
}

}  // namespace membertest
