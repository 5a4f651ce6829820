// The footing batch over 1,000 registrations (section lookup, calculation, save, log rows) on a
// fixture project: every third one a strip footing, one in fifty a mark without a section.
#include <benchmark/benchmark.h>

#include <sstream>

#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "members/footing/footingbatch.h"
#include "members/footing/tests/footingproject.h"

namespace {
using namespace footingtest;

constexpr int kRegistrations = 1000;

struct CBatchProject {
  CBatchProject() {
    WriteFootingProject(fx.ProjectFolder());
    auto db = CDbConnection::Get(fx.ProjectDb());
    CTransaction tx(db);
    for (int n = 1; n <= kRegistrations; ++n) {
      const char* mark = n % 50 == 0 ? "F9" : n % 3 == 0 ? "S1" : "F1";
      CSingleBaseRecord r = Registration(n, mark, 1 + n % 5, n % 3 == 0 ? 3000 + n : 0);
      CCtrlDBSingleBase rs;
      rs.UseConnection(db);
      rs.SaveRecord(n, &r);
    }
    tx.Commit();
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
  }
  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  std::ostringstream sink;
  rbui::CBatchUi ui{sink};
  rbui::CScopedUi scoped{ui};
  CFootingApp app;
};

void BM_FootingBatch(benchmark::State& state) {
  CBatchProject p;
  for (auto _ : state) {
    const CMemberBatchResult r = RunFootingBatch(p.app, true);
    benchmark::DoNotOptimize(r.Calculated);
    state.PauseTiming();
    CDbConnection::Get(p.fx.ProjectDb())->Exec("DELETE FROM [ProcData]");
    CDbConnection::Get(p.fx.ProjectDb())->Exec("DELETE FROM [LogData]");
    state.ResumeTiming();
  }
  state.counters["members"] = kRegistrations;
}
BENCHMARK(BM_FootingBatch)->Unit(benchmark::kMillisecond);

}  // namespace
