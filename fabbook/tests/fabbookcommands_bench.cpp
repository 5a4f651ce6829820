// Copying 5,000 listed lines as new lines: one transaction over the project database.
#include <benchmark/benchmark.h>

#include "common/platform/uiservices.h"
#include "fabbook/fabbookcommands.h"
#include "fabbook/fabbooklines.h"
#include "fabbook/tests/fabbookfixture.h"

namespace {

void BM_CopyLines(benchmark::State& state) {
  fabtest::CFabFixture t;
  rbui::CBatchUi quiet;
  rbui::CScopedUi installed(quiet);
  std::vector<CFabBookLine> rows;
  for (int i = 1; i <= 5000; ++i) {
    CFabBookLine l = fabtest::CFabFixture::Line(fabtest::kBeam, i % 6, "G" + std::to_string(i), 1000 + i);
    l.RcdNo = i;
    rows.push_back(l);
  }
  t.AddRows(rows);
  CFabBookApp app;
  app.StartUp(t.fx.ProgramFolder(), "FabBook", nullptr, "rbtest_no_block");
  std::vector<int> all(5000);
  for (int i = 0; i < 5000; ++i) all[static_cast<std::size_t>(i)] = i;
  for (auto _ : state) {
    state.PauseTiming();
    std::int32_t base = 0;
    QueryFabBookLines(app, base);
    // Copies from earlier rounds stay in the table under numbers above 5000, so the second query
    // lists 10,000 lines; cutting back leaves the originals.
    app.Lines.resize(5000);
    state.ResumeTiming();
    if (!CopyFabBookLines(app, all, CCopyTarget{true, 0, -1}, base))
      state.SkipWithError("copy failed");
  }
}
// The fixed count bounds the growth: five rounds take the table from 5,000 to 30,000 rows.
BENCHMARK(BM_CopyLines)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
