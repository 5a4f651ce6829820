// The whole take-off run over generated projects: masters, counting, merging, weighing, stock
// choice and writing "[AmountResult]" in one transaction.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <random>

#include "common/db/procdata.h"
#include "common/db/settingstables.h"
#include "common/db/testing/dbfixture.h"
#include "takeoff/takeoffrun.h"

namespace {

// Fills "[ProcData]" with `count` lines spread over 20 member kinds and all 51 floors, sizes
// D10..D25 of two grades, a dozen shapes and lengths on a 50 mm grid, so that the cells hold
// both repeated and distinct bars. Stock use is set for every grade and size.
void Generate(const CProjectFixture& fx, int count) {
  auto conn = CDbConnection::Get(fx.ProjectDb());
  CTransaction tx(conn);
  const int grades[] = {1001, 1003};
  for (int g : grades)
    for (int size = 1000; size <= 1005; ++size)
      for (int length = 3500; length <= 12000; length += 500)
        conn->Exec("INSERT INTO [StockList] ([MatrialCode], [SizeCode], [Length], [Flag]) "
                   "VALUES (?, ?, ?, 1)",
                   {std::int64_t{g}, std::int64_t{size}, std::int64_t{length}});
  CCtrlDBProcData rs;
  std::string cols, marks;
  for (const auto& d : rs.Describe()) {
    cols += (cols.empty() ? "" : ", ") + d.name;
    marks += marks.empty() ? "?" : ", ?";
  }
  const auto defs = rs.Describe();
  auto column = [&](const char* name) {
    for (size_t i = 0; i < defs.size(); ++i)
      if (defs[i].name == name) return static_cast<int>(i);
    return -1;
  };
  const int cPart = column("[PartCode]"), cFloor = column("[FloorIndex]"),
            cYY = column("[DateYY]"), cMM = column("[DateMM]"), cDD = column("[DateDD]"),
            cHH = column("[DateHH]"), cMat = column("[MatrialCode]"),
            cSize = column("[SizeCode]"), cType = column("[TypeCode]"),
            cTotal = column("[TotalLength]"), cSeg1 = column("[PartLength01]"),
            cSeg2 = column("[PartLength02]"), cSum = column("[SumPiece]"),
            cStd = column("[StandardLengthCode]"), cRcd = column("[RcdNo]"),
            cCut = column("[CutCount]"), cMark = column("[Mark]");
  const int parts[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010,
                       1011, 1012, 1013, 1014, 1605, 1607, 1705, 1706, 1707, 1904};
  const int types[] = {1001, 2001, 2002, 3001, 3002, 3053, 4021, 5071, 5111, 6001, 9971, 1101};
  std::mt19937 rng(12345);
  std::vector<CDbValue> v(defs.size(), CDbValue{std::int64_t{0}});
  CStatement& st =
      conn->Prepare("INSERT INTO [ProcData] (" + cols + ") VALUES (" + marks + ")");
  for (int i = 1; i <= count; ++i) {
    const unsigned r = rng();
    const int total = 500 + 50 * static_cast<int>(r % 200);  // 500..10450 mm
    v[cPart] = std::int64_t{parts[(r >> 8) % 20]};
    v[cFloor] = std::int64_t{(r >> 13) % 51};
    v[cYY] = std::int64_t{24};
    v[cMM] = std::int64_t{1 + (r >> 19) % 3};
    v[cDD] = std::int64_t{10};
    v[cHH] = std::int64_t{9};
    v[cMat] = std::int64_t{grades[(r >> 21) & 1]};
    v[cSize] = std::int64_t{1000 + (r >> 22) % 6};
    v[cType] = std::int64_t{types[(r >> 25) % 12]};
    v[cTotal] = std::int64_t{total};
    v[cSeg1] = std::int64_t{total - 200};
    v[cSeg2] = std::int64_t{200};
    v[cSum] = std::int64_t{1 + (r >> 28) % 8};
    v[cStd] = std::int64_t{-1};
    v[cCut] = v[cSum];
    v[cRcd] = std::int64_t{i};
    v[cMark] = std::string("G1");
    st.Reset();
    st.BindAll(v);
    st.Step();
  }
  st.Reset();
  tx.Commit();
}

void BM_TakeoffRun(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  CProjectFixture fx;
  Generate(fx, lines);
  long rows = 0;
  for (auto _ : state) {
    CTakeoffMasters masters;
    LoadTakeoffMasters(&masters, fx.ProgramFolder(), fx.ProjectFolder());
    CSearchCondition condition;
    InitSearchCondition(&condition);
    CTakeoffDbStore store(fx.ProgramFolder(), fx.ProjectFolder());
    CTakeoffRun run(masters, condition, store);
    // Seconds spent per step kind, to show where the time goes.
    std::map<int, double> spent;
    while (!run.IsOver()) {
      const int step = run.State();
      const auto t0 = std::chrono::steady_clock::now();
      run.Step();
      spent[step] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["s_read_merge"] = spent[CTakeoffRun::kCountLines];
    state.counters["s_weigh_stock"] = spent[CTakeoffRun::kWeighCell];
    state.counters["s_write"] = spent[CTakeoffRun::kSaveCell];
    state.counters["s_commit"] = spent[CTakeoffRun::kFinish];
    if (run.Failed()) state.SkipWithError(run.ErrorMessage().c_str());
    rows = run.NextRecordNo() - 1;
  }
  state.counters["result_rows"] = static_cast<double>(rows);
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_TakeoffRun)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
