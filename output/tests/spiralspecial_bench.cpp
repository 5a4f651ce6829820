// The spiral and special steel list over a large take-off (collect and fill, every grouping),
// and the individual list read from a large "[ProcData]". Targets: 200,000 take-off rows under
// 50 ms, 1,000,000 fabrication lines under 3 s.
#include <benchmark/benchmark.h>

#include <random>

#include "common/db/procdata.h"
#include "output/spiralreports.h"
#include "output/spiralspecial.h"
#include "output/tests/outputfixture.h"

namespace {

// Exactly 20 entries, matching the `% 20` draws in both generators; a change in length must be
// carried over to them.
const int kKinds[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010,
                      1011, 1012, 1013, 1014, 1605, 1607, 1705, 1706, 1707, 1904};

// Every third row a spiral, every third a special-steel row, the rest ordinary bars.
void GenerateSpiralRows(outputtest::COutputFixture& f, int count) {
  // The fixed seed gives the same rows on each run, so timings stay comparable.
  std::mt19937 random(11);
  std::vector<outputtest::CRowSpec> rows;
  rows.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // A braced initialiser is evaluated left to right, which keeps the order of the random draws
    // fixed. The pairs -1, 0 mean no stock bars.
    outputtest::CRowSpec r{kKinds[random() % 20], static_cast<int>(random() % 51),
                           1000 + static_cast<int>(random() % 6), 1001, 0,
                           static_cast<int>(random() % 500), -1, 0, -1, 0};
    if (i % 3 == 0) {
      // Among multiples of 3 the parity alternates: row 0 is rectangular (9971), row 3 round
      // (9981).
      r.type = i % 2 ? 9981 : 9971;
      r.c = 300;
      r.d = 200;
      r.turns = 5 + static_cast<int>(random() % 40);
      r.sum = 1 + static_cast<int>(random() % 4);
    } else if (i % 3 == 1) {
      // A series index of 1 or 2 is enough to make the row special steel, whatever its shape.
      r.mti = 1 + static_cast<int>(random() % 2);
      // Rows 7, 28, 49 and so on, one in 21, take the core shape.
      if (i % 7 == 0) r.type = 3081;
    }
    rows.push_back(r);
  }
  f.AddRows(rows);
}

void BM_SpiralSpecialFill(benchmark::State& state) {
  outputtest::COutputFixture f;
  GenerateSpiralRows(f, static_cast<int>(state.range(0)));
  COutputApp app;
  // Loading stays outside the timed loop, so only collecting and filling are measured.
  f.Load(app);
  for (auto _ : state) {
    CSpiralSpecialList list;
    list.Collect(app);
    // Up to 51 floors x 20 kinds = 1,020 groups; the 5 % loss adds the per-cell rounding to the
    // work.
    list.Fill(app, kWeightStock, kGroupFloorPart, kSpiralAll, 5.0);
    benchmark::DoNotOptimize(list.WeightSum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpiralSpecialFill)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_SpiralDetailLines(benchmark::State& state) {
  outputtest::COutputFixture f;
  {
    CCtrlDBProcData rs;
    rs.m_strFolder = f.fx.ProjectFolder();
    CTransaction tx(rs.Connection());
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    std::mt19937 random(5);
    for (int i = 0; i < state.range(0); ++i) {
      rs.AddNew();
      rs.m_RcdNo = i + 1;
      rs.m_PartCode = kKinds[random() % 20];
      rs.m_FloorIndex = static_cast<int>(random() % 51);
      rs.m_Mark = "C" + std::to_string(random() % 30);
      rs.m_SizeCode = 1000 + static_cast<int>(random() % 6);
      const int kind = static_cast<int>(random() % 4);
      rs.m_TypeCode = kind == 0 ? 9981 : kind == 1 ? 5071 : kind == 2 ? 3081 : 1001;
      // Shape 3081 in an ordinary size counts as ordinary steel; a size above 2000 makes it
      // special.
      if (kind == 2) rs.m_SizeCode = 2001;
      rs.m_TotalLength = 1000 + static_cast<int>(random() % 5000);
      rs.m_SumPiece = 1;
      rs.Update();
    }
    // Committed before the block ends, where the recordset and transaction are destroyed ahead of
    // the timed read.
    tx.Commit();
  }
  std::vector<CSpiralDetailLine> lines;
  for (auto _ : state) {
    ReadDetailLines(f.fx.ProjectFolder(), kSpiralAll, &lines);
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["lines"] = static_cast<double>(lines.size());
}
// One fixed iteration keeps the library from calling the function again with a higher count and
// rebuilding the million rows.
BENCHMARK(BM_SpiralDetailLines)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
