// Opening the book on a large project: 100,000 lines of which the search condition passes
// 30,000, queried and every list text formed; and a list filled at 30,000 lines of 200,000.
#include <benchmark/benchmark.h>

#include "common/platform/uiservices.h"
#include "fabbook/fabbooklines.h"
#include "fabbook/tests/fabbookfixture.h"

namespace {

void BM_QueryAndList(benchmark::State& state) {
  fabtest::CFabFixture t;
  rbui::CBatchUi quiet;
  rbui::CScopedUi installed(quiet);
  std::vector<CFabBookLine> rows;
  rows.reserve(100000);
  for (int i = 1; i <= 100000; ++i) {
    CFabBookLine l = fabtest::CFabFixture::Line(fabtest::kBeam, i % 10, "G" + std::to_string(i % 97),
                                                1000 + i % 5000);
    l.RcdNo = i;
    rows.push_back(l);
  }
  t.AddRows(rows);
  CFabBookApp app;
  app.StartUp(t.fx.ProgramFolder(), "FabBook", nullptr, "rbtest_no_block");
  app.Condition.FloorStartIdx = 1;
  app.Condition.FloorEndIdx = 3;  // floors 1..3 of 0..9: 30,000 lines
  for (auto _ : state) {
    std::int32_t base = 0;
    QueryFabBookLines(app, base);
    std::size_t bytes = 0;
    for (const CFabBookLine& l : app.Lines)
      for (int c = 0; c < kFabColumnCount; ++c) bytes += FabColumnText(app, l, c).size();
    benchmark::DoNotOptimize(bytes);
    if (app.Lines.size() != 30000 || base != 100000) state.SkipWithError("wrong query");
  }
}
BENCHMARK(BM_QueryAndList)->Unit(benchmark::kMillisecond);

// A list filled at 30,000 lines of a project of 200,000 that the condition passes but for the
// last 1,000: the lines the condition leaves out are counted by one pass over the key columns of
// every row.
void BM_QueryFilledList(benchmark::State& state) {
  fabtest::CFabFixture t;
  rbui::CBatchUi quiet;
  rbui::CScopedUi installed(quiet);
  std::vector<CFabBookLine> rows;
  rows.reserve(200000);
  for (int i = 1; i <= 200000; ++i) {
    CFabBookLine l = fabtest::CFabFixture::Line(fabtest::kBeam, i > 199000 ? 4 : 1,
                                                "G" + std::to_string(i % 97), 1000 + i % 5000);
    l.RcdNo = i;
    rows.push_back(l);
  }
  t.AddRows(rows);
  CFabBookApp app;
  app.StartUp(t.fx.ProgramFolder(), "FabBook", nullptr, "rbtest_no_block");
  app.Condition.FloorEndIdx = 3;
  for (auto _ : state) {
    std::int32_t base = 0;
    QueryFabBookLines(app, base);
    if (app.Lines.size() != 30000 || base != 200000) state.SkipWithError("wrong query");
  }
  state.counters["left_out"] = static_cast<double>(app.LeftOutLines);
}
BENCHMARK(BM_QueryFilledList)->Unit(benchmark::kMillisecond);

}  // namespace
