// Every member program's batch over one project: 2,000 members of each of the six programs (the
// girder runs, column runs, footing columns, footings, walls and slabs of each program's own
// batch benchmark). Each iteration empties the lines, runs the six batches in turn on the
// project without lines (the first run), runs them again on their own lines (the replacing run:
// every member's recorded lines deleted with its new ones saved), and writes the lines and
// records the replacing run left once more into the emptied project through SQLite alone, in one
// transaction (the floor: what any run must write).
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/rawstatement.h"
#include "common/platform/testing/benchtimes.h"
#include "common/platform/uiservices.h"
#include "members/beam/girderapp.h"
#include "members/beam/girderbatch.h"
#include "members/beam/tests/girderbatchproject.h"
#include "members/column/columnapp.h"
#include "members/column/columnbatch.h"
#include "members/column/tests/columnbatchproject.h"
#include "members/common/testing/memberbatchbench.h"
#include "members/footing/footingapp.h"
#include "members/footing/footingbatch.h"
#include "members/footing/tests/footingbatchproject.h"
#include "members/pier/pedestalapp.h"
#include "members/pier/pedestalbatch.h"
#include "members/pier/tests/pedestalbatchproject.h"
#include "members/slab/slabapp.h"
#include "members/slab/slabbatch.h"
#include "members/slab/tests/slabbatchproject.h"
#include "members/wall/wallapp.h"
#include "members/wall/wallbatch.h"
#include "members/wall/tests/wallbatchproject.h"

namespace {

constexpr int kEach = 2000;  // members of each program
constexpr int kPrograms = 6;
constexpr std::array<const char*, kPrograms> kNames = {"girder", "column", "pedestal",
                                                       "footing", "wall",   "slab"};

// What a batch tells the benchmark.
struct CRan {
  int Calculated = 0;
  int Replaced = 0;
};
template <class Result>
CRan RanOf(const Result& r) {
  return {r.Calculated, 0};
}
CRan RanOf(const CMemberBatchResult& r) { return {r.Calculated, r.ReplacedLines}; }

// One project with every program's members and the six program objects on it. The settings
// tables the programs share hold the rows of the program written first; the slab's defaults fill
// only the tables still empty.
struct CWholeProject {
  CWholeProject() {
    const std::string project = fx.ProjectFolder();
    girdertest::WriteBenchGirderRuns(project, kEach);
    coltest::WriteBenchRuns(project, kEach);
    piertest::WriteBenchPedestals(project, kEach, true, 3);
    footingtest::WriteBenchFootings(project, kEach);
    walltest::WriteBenchWalls(project, kEach);
    slabtest::WriteBenchSlabs(project, fx.ProgramFolder(), kEach);
    Load(girder);
    Load(column);
    Load(pedestal);
    Load(footing);
    Load(wall);
    Load(slab);
  }
  template <class App>
  void Load(App& app) {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadContext();
  }
  // Program `p`'s batch, as the calculation run starts it.
  CRan Run(int p) {
    switch (p) {
      case 0: return RanOf(RunGirderBatch(girder, true));
      case 1: return RanOf(RunColumnBatch(column, true));
      case 2: return RanOf(RunPedestalBatch(pedestal, true));
      case 3: return RanOf(RunFootingBatch(footing, true));
      case 4: return RanOf(RunWallBatch(wall, {}, true));
      default: return RanOf(RunSlabBatch(slab, true));
    }
  }

  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  std::ostringstream sink;
  rbui::CBatchUi ui{sink};
  rbui::CScopedUi scoped{ui};
  CGirderApp girder;
  CColumnApp column;
  CPedestalApp pedestal;
  CFootingApp footing;
  CWallApp wall;
  CSlabApp slab;
};

using rbdbtest::CRawStatement;

// The rows of a table, every column but the row id: each value a number, a text (its place in
// `texts`) or none, as SQLite holds it.
struct CTableRows {
  std::string table, columns;
  int count = 0;  // columns
  std::vector<std::int64_t> values;
  std::vector<unsigned char> types;
  std::vector<std::string> texts;
  void Read(sqlite3* db, const std::string& name) {
    table = name;
    {
      CRawStatement rows(db, "SELECT COUNT(*) FROM [" + name + "]");
      sqlite3_step(rows.st);
      rowCount = static_cast<std::size_t>(sqlite3_column_int64(rows.st, 0));
    }
    CRawStatement read(db, "SELECT * FROM [" + name + "] ORDER BY rowid");
    count = sqlite3_column_count(read.st);
    columns.clear();
    for (int c = 0; c < count; ++c)
      columns += std::string(c ? ", [" : "([") + sqlite3_column_name(read.st, c) + "]";
    columns += ")";
    values.clear();
    types.clear();
    texts.clear();
    values.reserve(rowCount * static_cast<std::size_t>(count));
    types.reserve(values.capacity());
    while (sqlite3_step(read.st) == SQLITE_ROW)
      for (int c = 0; c < count; ++c) {
        const int type = sqlite3_column_type(read.st, c);
        types.push_back(static_cast<unsigned char>(type));
        if (type == SQLITE_TEXT) {
          values.push_back(static_cast<std::int64_t>(texts.size()));
          texts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(read.st, c)),
                             static_cast<std::size_t>(sqlite3_column_bytes(read.st, c)));
        } else {
          // The suite stores no reals in these tables.
          values.push_back(sqlite3_column_int64(read.st, c));
        }
      }
  }
  void Bind(sqlite3_stmt* st, int at, std::size_t k) const {
    switch (types[k]) {
      case SQLITE_INTEGER: sqlite3_bind_int64(st, at, values[k]); break;
      case SQLITE_TEXT: {
        const std::string& t = texts[static_cast<std::size_t>(values[k])];
        sqlite3_bind_text(st, at, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
        break;
      }
      default: sqlite3_bind_null(st, at);
    }
  }
  std::size_t Rows() const { return count ? values.size() / static_cast<std::size_t>(count) : 0; }
  std::size_t rowCount = 0;
};

// Rows per insert of the floor, as the takeoff run's floor writes its rows.
constexpr std::size_t kFloorRowsPerInsert = 64;

void InsertRows(sqlite3* db, const CTableRows& rows) {
  auto sql = [&](std::size_t n) {
    std::string row = "(";
    for (int c = 0; c < rows.count; ++c) row += c ? ",?" : "?";
    row += ")";
    std::string s = "INSERT INTO [" + rows.table + "] " + rows.columns + " VALUES " + row;
    for (std::size_t r = 1; r < n; ++r) s += "," + row;
    return s;
  };
  const std::size_t total = rows.Rows(), perRow = static_cast<std::size_t>(rows.count);
  std::size_t at = 0;
  auto insert = [&](std::size_t n) {
    CRawStatement st(db, sql(n));
    for (; total - at >= n; at += n) {
      for (std::size_t k = 0; k < n * perRow; ++k)
        rows.Bind(st.st, static_cast<int>(k + 1), at * perRow + k);
      if (sqlite3_step(st.st) != SQLITE_DONE) throw CDBException(sqlite3_errmsg(db));
      sqlite3_reset(st.st);
    }
  };
  if (total >= kFloorRowsPerInsert) insert(kFloorRowsPerInsert);
  if (at < total) insert(total - at);
}

// The floor: the lines and their records written once, in one transaction.
[[gnu::noinline]] void WriteFloor(const std::shared_ptr<CDbConnection>& conn, const CTableRows& lines,
                                  const CTableRows& records) {
  CTransaction tx(conn);
  InsertRows(conn->Handle(), lines);
  InsertRows(conn->Handle(), records);
  tx.Commit();
}

// Counters: s_first, s_replacing and their ratio (the replacing run against the first), s_floor
// and first_floor (the first run against the floor), and by program s_first_<program>,
// s_replacing_<program> and ratio_<program>; each with its processor-time twin (cpu_...).
// `lines`: the lines of one run.
void BM_ProjectReplacingAgainstFirst(benchmark::State& state) {
  // Written once for every repetition (--benchmark_repetitions): each iteration starts from
  // empty results.
  static CWholeProject p;
  rbbench::CTimes first, replacing, floor;
  std::array<rbbench::CTimes, kPrograms> firstOf{}, replacingOf{};
  std::size_t lines = 0;
  std::string why;
  for (auto _ : state) {
    membertest::EmptyResults(p.fx.ProjectDb());
    std::array<CRan, kPrograms> a{}, b{};
    double wall = 0;
    for (int k = 0; k < kPrograms; ++k) {
      const rbbench::CTimes t = rbbench::Timed([&] { a[k] = p.Run(k); });
      firstOf[k] += t;
      first += t;
      wall += t.Wall;
    }
    for (int k = 0; k < kPrograms; ++k) {
      const rbbench::CTimes t = rbbench::Timed([&] { b[k] = p.Run(k); });
      replacingOf[k] += t;
      replacing += t;
      wall += t.Wall;
    }
    for (int k = 0; k < kPrograms; ++k)
      if (a[k].Calculated == 0 || b[k].Calculated != a[k].Calculated) {
        why = std::string("the second run did not calculate what the first did: ") + kNames[k];
        state.SkipWithError(why.c_str());
      }
    auto conn = CDbConnection::Get(p.fx.ProjectDb());
    CTableRows lineRows, recordRows;
    lineRows.Read(conn->Handle(), "ProcData");
    recordRows.Read(conn->Handle(), "ProcDataOwner");
    lines = lineRows.Rows();
    membertest::EmptyResults(p.fx.ProjectDb());
    floor += rbbench::Timed([&] { WriteFloor(conn, lineRows, recordRows); });
    state.SetIterationTime(wall);
  }
  state.counters["members"] = kEach * kPrograms;
  state.counters["lines"] = static_cast<double>(lines);
  rbbench::RatioCounters(state, "ratio", "first", first, "replacing", replacing);
  rbbench::RatioCounters(state, "first_floor", "floor", floor, "first", first);
  for (int k = 0; k < kPrograms; ++k)
    rbbench::RatioCounters(state, (std::string("ratio_") + kNames[k]).c_str(),
                           (std::string("first_") + kNames[k]).c_str(), firstOf[k],
                           (std::string("replacing_") + kNames[k]).c_str(), replacingOf[k]);
}
BENCHMARK(BM_ProjectReplacingAgainstFirst)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
