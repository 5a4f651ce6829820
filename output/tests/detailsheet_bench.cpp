// The estimate detail sheet's selection (reading "[ProcData]" included) and page plan over
// 1,000,000 lines of 20 member kinds, 10 floors and changing groups; no drawing.
#include <benchmark/benchmark.h>

#include "common/db/database.h"
#include "output/detailsheet.h"
#include "output/tests/outputfixture.h"

namespace {

// The lines are written in one transaction, committed before the project is loaded.
struct CInput {
  outputtest::COutputFixture f;
  COutputApp app;
  explicit CInput(int count) {
    auto conn = CDbConnection::Get(f.fx.ProjectDb());
    {
      CTransaction tx(conn);
      CStatement& st = conn->Prepare(
          "INSERT INTO [ProcData] ([RcdNo], [PartCode], [FloorIndex], [Group], [PartName], "
          "[TypeCode], [MatrialCode], [SizeCode], [TotalLength], [Piece], [Multiple], "
          "[SumPiece]) VALUES (?, ?, ?, ?, '上筋', 21, 1003, 1001, ?, 2, 1, 2)");
      const char* groups[] = {"G1", "G2", "G3"};
      // Since i * 7 % 20 fixes i % 10 as well, there are 20 pairs of kind and floor. The next line
      // of a pair comes 20 records later, where i / 5 has grown by 4, so the group changes at
      // every line: much work for the page plan.
      for (int i = 0; i < count; ++i) {
        st.BindAll({std::int64_t{i + 1}, std::int64_t{1001 + (i * 7) % 20}, std::int64_t{i % 10},
                    std::string(groups[(i / 5) % 3]), std::int64_t{1000 + i % 5000}});
        st.Step();
        // The statement is used again for each line and must be reset before new values are bound.
        st.Reset();
      }
      tx.Commit();
    }
    f.Load(app);
  }
};

void BM_DetailSheetSelectAndPlan(benchmark::State& state) {
  CInput input(static_cast<int>(state.range(0)));
  CDetailOutputMode mode;
  // One kind switched off and one limited to floors 2 to 6 make the selection do some filtering.
  mode.PartModes[3].Print = 0;
  mode.PartModes[5].StartFloor = 2;
  mode.PartModes[5].EndFloor = 6;
  std::size_t pages = 0;
  for (auto _ : state) {
    std::vector<CDetailLine> lines;
    std::string fault;
    ReadDetailLines(input.app, LoadDetailCondition(input.app, &fault), mode, lines);
    // A condition that could not be read must not pass as a timing.
    if (!fault.empty()) state.SkipWithError(fault.c_str());
    const CDetailPlan plan = PlanDetailSheet(lines, DetailGeometry(1.0).Rows, true, 1);
    pages = plan.Pages.size();
    benchmark::DoNotOptimize(pages);
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DetailSheetSelectAndPlan)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
