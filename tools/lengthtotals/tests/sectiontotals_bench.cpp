// Totalling 10,000 girder runs of three spans each from the project database, each run read
// with its own recordsets as the step machine does, against 200 girder sections.
#include <benchmark/benchmark.h>

#include "common/db/testing/dbfixture.h"
#include "tools/lengthtotals/sectiontotals.h"
#include "tools/lengthtotals/tests/totalsproject.h"

namespace {

void BM_TotalGirders(benchmark::State& state) {
  CProjectFixture fx;
  const auto sections = totalstest::GirderSections(200);
  totalstest::WriteGirderRuns(fx.ProjectFolder(), fx.ProjectDb(), 10000, 200);
  for (auto _ : state) {
    const double total = totalstest::TotalWithoutWindow(fx.ProjectFolder(), sections);
    if (total <= 0) state.SkipWithError("wrong run");
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_TotalGirders)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
