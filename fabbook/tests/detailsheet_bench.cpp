// The page plan of 10,000 lines in both modes: groups, tall figures and kind and floor changes
// mixed as a large book has them.
#include <benchmark/benchmark.h>

#include "fabbook/detailsheet.h"
#include "fabbook/tests/shapefixture.h"

namespace {

void BM_PlanDetailSheets(benchmark::State& state) {
  CShapeCatalogue shapes;
  fabtest::FillCatalogue(shapes, 500);
  for (int i = 0; i < 500; i += 7) shapes.m_Shapes[static_cast<std::size_t>(i)].DrawMode = 2 + i % 3;
  std::vector<CFabBookLine> lines(10000);
  for (int i = 0; i < 10000; ++i) {
    CFabBookLine& l = lines[static_cast<std::size_t>(i)];
    l.PartCode = 1001 + (i / 2000);
    l.FloorIndex = (i / 250) % 8;
    l.Group = "X" + std::to_string(i / 12);
    l.TypeCode = 1 + (i * 37) % 520;  // some codes are not in the catalogue
  }
  const ESheetMode mode = state.range(0) ? ESheetMode::Adjusted : ESheetMode::Normal;
  for (auto _ : state) {
    const CSheetPlan plan = PlanDetailSheets(lines, shapes, mode);
    benchmark::DoNotOptimize(plan.Jobs.data());
  }
}
BENCHMARK(BM_PlanDetailSheets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
