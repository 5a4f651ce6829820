// Totalling 10,000 girder runs of three spans each from the project database, each run read
// with its own recordsets as the step machine does, against 200 girder sections.
#include <benchmark/benchmark.h>

#include "common/db/database.h"
#include "common/db/testing/dbfixture.h"
#include "tools/lengthtotals/sectiontotals.h"

namespace {

void BM_TotalGirders(benchmark::State& state) {
  CProjectFixture fx;
  std::vector<rbtotals::CTotalsSection> sections;
  for (int i = 0; i < 200; ++i) sections.push_back({"G" + std::to_string(i), i % 2 ? 3 : -1});
  {
    auto conn = CDbConnection::Get(fx.ProjectDb());
    CTransaction tx(conn);
    for (int n = 1; n <= 10000; ++n) {
      CGirderRegistration run;
      ClearGirderRegistration(run);
      run.Head.RcdNo = n;
      run.Head.Floor = 1 + n % 5;
      run.Head.Multiple = 1;
      run.Head.Continuous = 3;
      for (int d = 0; d < 3; ++d) {
        run.Spans[static_cast<size_t>(d)].GirderMark = "G" + std::to_string((n + d) % 200);
        run.Spans[static_cast<size_t>(d)].SpanLength = 6000;
      }
      SaveGirderRun(fx.ProjectFolder(), run);
    }
    tx.Commit();
  }
  for (auto _ : state) {
    rbtotals::CSectionTotals totals(rbtotals::ETotalsMode::Girder, sections);
    auto source = rbtotals::MakeDatabaseSource(fx.ProjectFolder(), rbtotals::ETotalsMode::Girder);
    rbtotals::CTotalsRun run(totals, *source);
    run.Start();
    while (run.Step()) {
    }
    if (run.LastNumber() != 10000 || totals.GrandTotal() <= 0) state.SkipWithError("wrong run");
    benchmark::DoNotOptimize(totals.GrandTotal());
  }
}
BENCHMARK(BM_TotalGirders)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
