// The batch calculation over a project of 1,000 registered girder runs (alternately one span and
// two spans, some with extra thickness): loading each run, the engine, the fabrication lines and
// saving them with their log rows. Each iteration starts from empty "[ProcData]" and "[LogData]".
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "members/beam/girderbatch.h"
#include "common/db/testing/girderproject.h"

namespace {
using namespace girdertest;

constexpr int kRuns = 1000;

void BM_BatchOf1000Runs(benchmark::State& state) {
  CProjectFixture fx;
  CCurrentDirectory cwd(fx.ProgramFolder());
  rbui::CBatchUi ui;
  rbui::CScopedUi scoped(ui);
  const std::string project = fx.ProjectFolder();
  WriteSettings(project);
  WriteSection(project, 1, "G1", -1, 2, 400, 700, 4, 4, 25);
  WriteSection(project, 2, "G2", -1, 0, 500, 900, 3, 5, 22);
  {
    CTransaction tx(CDbConnection::Get(fx.ProjectDb()));
    for (int n = 1; n <= kRuns; ++n) {
      CGirderRegistration run = n % 2 ? MakeRegistration(n, "R", 2, 1, 2, {"G1"})
                                       : MakeRegistration(n, "R", 2, 1, 0, {"G1", "G2"});
      if (n % 5 == 0) {
        run.Spans[0].Addition[0].Status[0] = 1;
        run.Spans[0].Addition[0].Wide[0] = 300;
        run.Spans[0].Addition[0].Level[0] = 100;
      }
      SaveGirderRun(project, run);
    }
    tx.Commit();
  }
  CGirderApp app;
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = project;
  app.LoadContext();

  auto db = CDbConnection::Get(fx.ProjectDb());
  CGirderBatchResult result;
  for (auto _ : state) {
    state.PauseTiming();
    db->Exec("DELETE FROM [ProcData]");
    db->Exec("DELETE FROM [LogData]");
    state.ResumeTiming();
    result = RunGirderBatch(app, true);
    if (result.Calculated != kRuns) state.SkipWithError("not every run was calculated");
  }
  state.counters["runs"] = result.Calculated;
  state.counters["lines"] = result.LastRcdNo;
}
BENCHMARK(BM_BatchOf1000Runs)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
