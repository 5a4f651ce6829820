// The footing batch over 1,000 registrations (section lookup, calculation, save, log rows) on a
// fixture project: every third one a strip footing, one in fifty a mark without a section.
#include <benchmark/benchmark.h>

#include "common/db/testing/dbfixture.h"
#include "members/common/testing/memberbatchbench.h"
#include "members/footing/footingbatch.h"
#include "members/footing/tests/footingproject.h"

namespace {
using namespace footingtest;

constexpr int kRegistrations = 1000;

struct CBatchProject : membertest::CBatchBenchProject<CFootingApp> {
  explicit CBatchProject(int registrations = kRegistrations) {
    WriteFootingProject(fx.ProjectFolder());
    auto db = CDbConnection::Get(fx.ProjectDb());
    CTransaction tx(db);
    for (int n = 1; n <= registrations; ++n) {
      const char* mark = n % 50 == 0 ? "F9" : n % 3 == 0 ? "S1" : "F1";
      CSingleBaseRecord r = Registration(n, mark, 1 + n % 5, n % 3 == 0 ? 3000 + n : 0);
      CCtrlDBSingleBase rs;
      rs.UseConnection(db);
      rs.SaveRecord(n, &r);
    }
    tx.Commit();
    LoadApp();
  }
};

void BM_FootingBatch(benchmark::State& state) {
  CBatchProject p;
  membertest::TimeBatch(state, p, RunFootingBatch, "members", kRegistrations);
}
BENCHMARK(BM_FootingBatch)->Unit(benchmark::kMillisecond);

void BM_FootingBatchScaling(benchmark::State& state) {
  CBatchProject small(1000), large(4000);
  membertest::TimeScaling(state, small, 1000, large, 4000, RunFootingBatch);
}
BENCHMARK(BM_FootingBatchScaling)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

}  // namespace
