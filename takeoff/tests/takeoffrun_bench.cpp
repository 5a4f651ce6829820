// The whole take-off run over generated projects: masters, counting, merging, weighing, stock
// choice and writing "[AmountResult]" in one transaction. `s_write_txn` is the time the run
// holds the write lock: the final step deletes the old results, writes the new rows and the log
// rows, and commits.
//
// Beside it, the floor of the same work in SQLite alone, with nothing the run does not do: the
// lines the run reads read once (the same query, every column fetched) and the result rows the
// run wrote written once into an empty table, several rows per insert with their values bound
// directly (a value the insert's last run bound at its place stays bound), in one transaction, all through SQLite's own interface. The floor works on a copy of
// the project file taken just before the run, so it starts from the very file the run started
// from (its table empty and no free pages left by a deletion). `ratio` is the run against that floor, in wall and
// (`cpu_ratio`) processor time; `s_floor_read` and `s_floor_write` split the floor's wall time
// at the end of its reading, to be set against the run's "s_read_merge" and "s_write_txn".
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/db/dbexception.h"
#include "common/db/takeofftables.h"
#include "common/db/testing/rawstatement.h"
#include "common/platform/testing/benchtimes.h"
#include "takeoff/takeoffrun.h"
#include "takeoff/tests/benchlines.h"

namespace {

// The result rows as the run left them, every column in declared order (every column holds a
// whole number).
struct CStoredResults {
  std::string columns;  // "(col, col, ...)"
  int count = 0;        // columns per row
  std::vector<std::int64_t> values;  // row after row
  bool wholeNumbers = true;
};

CStoredResults ReadResults(const std::shared_ptr<CDbConnection>& conn) {
  CCtrlDBAmountData rs;
  std::string cols;
  for (const auto& d : rs.Describe()) cols += (cols.empty() ? "" : ", ") + d.name;
  CStoredResults out;
  out.columns = "(" + cols + ")";
  CStatement st(conn->Handle(), "SELECT " + cols + " FROM " + rs.GetDefaultSQL() + " ORDER BY rowid");
  out.count = st.ColumnCount();
  while (st.Step())
    for (int c = 0; c < out.count; ++c) {
      const CDbValue v = st.Column(c);
      const auto* i = std::get_if<std::int64_t>(&v);
      out.wholeNumbers = out.wholeNumbers && i;
      out.values.push_back(i ? *i : 0);
    }
  return out;
}

using rbdbtest::CRawStatement;

// Rows per insert of the floor's write: the fastest measured for these rows (16, 32, 64, 128 and
// 256 were set side by side; 64 took the fewest instructions, 16 and 256 about 1 % more, and
// their wall times were within the noise of one another).
constexpr int kFloorRowsPerInsert = 64;

std::string InsertSql(const CStoredResults& results, int rows) {
  std::string row = "(";
  for (int c = 0; c < results.count; ++c) row += c ? ",?" : "?";
  row += ")";
  std::string sql = "INSERT INTO " + CCtrlDBAmountData().GetDefaultSQL() + " " + results.columns +
                    " VALUES " + row;
  for (int r = 1; r < rows; ++r) sql += "," + row;
  return sql;
}

// Binds the `count` values of one insert's rows and steps it once. A value equal to the one
// bound at its place for the statement's last run stays bound (`bound` holds them; SQLite keeps
// bindings over a reset), the fastest SQLite allows for rows whose values mostly repeat.
void InsertRows(sqlite3* db, sqlite3_stmt* st, const std::int64_t* values, int count,
                std::vector<std::int64_t>& bound) {
  if (bound.size() != static_cast<std::size_t>(count)) {
    bound.assign(static_cast<std::size_t>(count), 0);
    for (int k = 0; k < count; ++k) sqlite3_bind_int64(st, k + 1, values[k]);
  } else {
    for (int k = 0; k < count; ++k)
      if (bound[static_cast<std::size_t>(k)] != values[k])
        sqlite3_bind_int64(st, k + 1, values[k]);
  }
  std::copy(values, values + count, bound.begin());
  if (sqlite3_step(st) != SQLITE_DONE) throw CDBException(sqlite3_errmsg(db));
  sqlite3_reset(st);
}

// The floor: the lines read once and the results written once into the empty table, in one
// write transaction, through SQLite's own interface: every column of the run's line query
// fetched as a number, the rows inserted `rowsPerInsert` at a time (the rest in one insert)
// with their values bound directly, those that changed since the insert's last run.
// `readSeconds` gets the wall time of the reading. Kept out
// of line, so that a profile tells the floor from the run.
[[gnu::noinline]] void WriteFloor(const std::shared_ptr<CDbConnection>& conn, const std::string& lineQuery,
                const CStoredResults& results, int rowsPerInsert, double* readSeconds) {
  sqlite3* db = conn->Handle();
  CTransaction tx(conn);
  std::int64_t sum = 0;
  const auto t0 = std::chrono::steady_clock::now();
  {
    CRawStatement read(db, lineQuery);
    const int columns = sqlite3_column_count(read.st);
    int rc;
    while ((rc = sqlite3_step(read.st)) == SQLITE_ROW)
      for (int c = 0; c < columns; ++c) sum += sqlite3_column_int64(read.st, c);
    if (rc != SQLITE_DONE) throw CDBException(sqlite3_errmsg(db));
  }
  benchmark::DoNotOptimize(sum);
  *readSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const std::size_t perRow = static_cast<std::size_t>(results.count);
  const std::size_t rows = perRow ? results.values.size() / perRow : 0;
  const std::size_t many = static_cast<std::size_t>(rowsPerInsert);
  std::size_t row = 0;
  if (rows >= many) {
    CRawStatement insert(db, InsertSql(results, rowsPerInsert));
    std::vector<std::int64_t> bound;
    for (; rows - row >= many; row += many)
      InsertRows(db, insert.st, &results.values[row * perRow], static_cast<int>(many * perRow),
                 bound);
  }
  if (row < rows) {
    CRawStatement insert(db, InsertSql(results, static_cast<int>(rows - row)));
    std::vector<std::int64_t> bound;
    InsertRows(db, insert.st, &results.values[row * perRow],
               static_cast<int>((rows - row) * perRow), bound);
  }
  tx.Commit();
}

// Writes a file's pages to the disk.
void SyncFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) throw CDBException("cannot open " + path);
  fsync(fd);
  close(fd);
}

void BM_TakeoffRun(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  CProjectFixture fx;
  takeofftest::GenerateBenchLines(fx, lines, 51);
  long rows = 0;
  rbbench::CTimes runTimes, floorTimes;
  const std::string floorDb = fx.ProjectFolder() + "/floor.db";
  for (auto _ : state) {
    std::map<int, double> spent;  // seconds per step kind, to show where the time goes
    std::string lineQuery;
    bool failed = false;
    state.PauseTiming();
    CDbConnection::Release(floorDb);
    std::filesystem::copy_file(fx.ProjectDb(), floorDb,
                               std::filesystem::copy_options::overwrite_existing);
    SyncFile(floorDb);  // on the disk like the project file, or the floor's commit writes it all
    state.ResumeTiming();
    runTimes += rbbench::Timed([&] {
      CTakeoffMasters masters;
      std::string fault;
      LoadTakeoffMasters(&masters, fx.ProgramFolder(), fx.ProjectFolder(), {}, &fault);
      if (!fault.empty()) {
        state.SkipWithError(fault.c_str());
        failed = true;
        return;
      }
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
    const CStoredResults results = ReadResults(CDbConnection::Get(fx.ProjectDb()));
    if (!results.wholeNumbers) {
      state.SkipWithError("a result column holds no whole number");
      state.ResumeTiming();
      break;
    }
    auto conn = CDbConnection::Get(floorDb);
    double floorRead = 0;
    const rbbench::CTimes floor = rbbench::Timed(
        [&] { WriteFloor(conn, lineQuery, results, kFloorRowsPerInsert, &floorRead); });
    CDbConnection::Release(floorDb);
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
