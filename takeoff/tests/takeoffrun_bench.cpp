// The whole take-off run over generated projects: masters, counting, merging, weighing, stock
// choice and writing "[AmountResult]" in one transaction. `s_write_txn` is the time the run
// holds the write lock: the final step deletes the old results, writes the new rows and the log
// rows, and commits.
//
// Beside it, the floor of the same work in SQLite alone: the lines the run reads read once (the
// same query, every column fetched) and the result rows the run wrote written once (old rows
// deleted, one prepared insert per row, values bound directly) in one transaction. `ratio` is
// the run against that floor, in wall and (`cpu_ratio`) processor time; `s_floor_read` and
// `s_floor_write` split the floor's wall time at the end of its reading.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "common/db/takeofftables.h"
#include "common/platform/testing/benchtimes.h"
#include "takeoff/takeoffrun.h"
#include "takeoff/tests/benchlines.h"

namespace {

// The result rows as the run left them, every column in declared order (every column holds a
// whole number).
struct CStoredResults {
  std::string insert;
  int columns = 0;
  std::vector<std::int64_t> values;  // row after row
  bool wholeNumbers = true;
};

CStoredResults ReadResults(const std::shared_ptr<CDbConnection>& conn) {
  CCtrlDBAmountData rs;
  std::string cols, marks;
  for (const auto& d : rs.Describe()) {
    cols += (cols.empty() ? "" : ", ") + d.name;
    marks += marks.empty() ? "?" : ", ?";
  }
  CStoredResults out;
  out.insert = "INSERT INTO " + rs.GetDefaultSQL() + " (" + cols + ") VALUES (" + marks + ")";
  CStatement st(conn->Handle(), "SELECT " + cols + " FROM " + rs.GetDefaultSQL() + " ORDER BY rowid");
  out.columns = st.ColumnCount();
  while (st.Step())
    for (int c = 0; c < out.columns; ++c) {
      const CDbValue v = st.Column(c);
      const auto* i = std::get_if<std::int64_t>(&v);
      out.wholeNumbers = out.wholeNumbers && i;
      out.values.push_back(i ? *i : 0);
    }
  return out;
}

// The floor: the lines read once and the results written once, in one write transaction, each
// row through one prepared insert with its values bound directly. `readSeconds` gets the wall
// time of the reading. Kept out of line, so that a profile tells the floor from the run.
[[gnu::noinline]] void WriteFloor(const std::shared_ptr<CDbConnection>& conn, const std::string& lineQuery,
                const CStoredResults& results, double* readSeconds) {
  CTransaction tx(conn);
  std::int64_t sum = 0;
  const auto t0 = std::chrono::steady_clock::now();
  {
    CStatement st(conn->Handle(), lineQuery);
    const int columns = st.ColumnCount();
    while (st.Step())
      for (int c = 0; c < columns; ++c) sum += st.ColumnInt(c);
  }
  benchmark::DoNotOptimize(sum);
  *readSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  conn->Exec("DELETE FROM " + CCtrlDBAmountData().GetDefaultSQL());
  CStatement insert(conn->Handle(), results.insert);
  const std::size_t columns = static_cast<std::size_t>(results.columns);
  for (std::size_t first = 0; first < results.values.size(); first += columns) {
    for (std::size_t c = 0; c < columns; ++c)
      insert.BindInt(static_cast<int>(c) + 1, results.values[first + c]);
    insert.Step();
    insert.Rewind();  // every value is bound again for the next row
  }
  insert.Reset();
  tx.Commit();
}

void BM_TakeoffRun(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  CProjectFixture fx;
  takeofftest::GenerateBenchLines(fx, lines, 51);
  long rows = 0;
  rbbench::CTimes runTimes, floorTimes;
  for (auto _ : state) {
    std::map<int, double> spent;  // seconds per step kind, to show where the time goes
    std::string lineQuery;
    bool failed = false;
    runTimes += rbbench::Timed([&] {
      CTakeoffMasters masters;
      LoadTakeoffMasters(&masters, fx.ProgramFolder(), fx.ProjectFolder());
      CSearchCondition condition;
      InitSearchCondition(&condition);
      CTakeoffDbStore store(fx.ProgramFolder(), fx.ProjectFolder());
      lineQuery = store.LineQuery();
      CTakeoffRun run(masters, condition, store);
      while (!run.IsOver()) {
        const int step = run.State();
        const auto t0 = std::chrono::steady_clock::now();
        run.Step();
        spent[step] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      }
      failed = run.Failed();
      if (failed) state.SkipWithError(run.ErrorMessage().c_str());
      rows = run.NextRecordNo() - 1;
    });
    state.counters["s_read_merge"] = spent[CTakeoffRun::kCountLines];
    state.counters["s_weigh_stock"] = spent[CTakeoffRun::kWeighCell];
    state.counters["s_put_aside"] = spent[CTakeoffRun::kSaveCell];
    state.counters["s_write_txn"] = spent[CTakeoffRun::kFinish];
    if (failed) break;
    // The floor on the same data, outside the run's time.
    state.PauseTiming();
    auto conn = CDbConnection::Get(fx.ProjectDb());
    const CStoredResults results = ReadResults(conn);
    if (!results.wholeNumbers) {
      state.SkipWithError("a result column holds no whole number");
      state.ResumeTiming();
      break;
    }
    double floorRead = 0;
    const rbbench::CTimes floor =
        rbbench::Timed([&] { WriteFloor(conn, lineQuery, results, &floorRead); });
    floorTimes += floor;
    state.counters["s_floor_read"] = floorRead;
    state.counters["s_floor_write"] = floor.Wall - floorRead;
    state.ResumeTiming();
  }
  state.counters["result_rows"] = static_cast<double>(rows);
  rbbench::RatioCounters(state, "ratio", "floor", floorTimes, "run", runTimes);
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_TakeoffRun)->Arg(100000)->Arg(130000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
