// The fill of the fabrication output list: the rows of one member kind and floor chosen among
// 200,000 take-off rows and their 16 cell texts formed.
#include <benchmark/benchmark.h>

#include <random>

#include "output/fabtagrows.h"
#include "output/tests/outputfixture.h"

namespace {

// Measures filling the list as a whole: choosing the rows and forming their cell texts. Loading
// and generating the records stay outside the timed loop.
void BM_FabListFill(benchmark::State& state) {
  outputtest::COutputFixture f;
  COutputApp app;
  f.Load(app);
  // A fixed seed, so each run lists the same rows.
  std::mt19937 random(7);
  const int kinds[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010,
                       1011, 1012, 1013, 1014, 1605, 1607, 1705, 1706, 1707, 1600};
  const int count = static_cast<int>(state.range(0));
  app.AmountRows.resize(static_cast<size_t>(count));
  for (CAmountDataRecord& r : app.AmountRows) {
    // The 20 must stay equal to the number of kinds above; a larger value would read past the
    // array.
    r.PartCode = kinds[random() % 20];
    r.FloorIndex = static_cast<int>(random() % 51);
    r.SizeCode = 1000 + static_cast<int>(random() % 6);
    r.MatrialCode = 1003;
    r.StandardLengthCodeA = static_cast<int>(random() % 18);
    r.StandardPieceA = static_cast<int>(random() % 40);
    r.StandardLengthCodeB = random() % 4 == 0 ? 3 : -1;
  }
  const CFabTagSelection selection = TagSelectionOf(3, 1);  // 柱, floor 1
  size_t listed = 0;
  for (auto _ : state) {
    const std::vector<int> rows = SelectTagRows(app, selection);
    // Restarts in each iteration, so the serial cells are the same texts each time.
    int serial = 0;
    for (int i : rows)
      benchmark::DoNotOptimize(FabListCells(app, app.AmountRows[static_cast<size_t>(i)], ++serial));
    listed = rows.size();
  }
  // Shows how much of the work is text forming: a kind that occurs once among the 20, on one of 51
  // floors, gets about 200,000 / 1,020 = 196 rows.
  state.counters["listed"] = static_cast<double>(listed);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FabListFill)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
