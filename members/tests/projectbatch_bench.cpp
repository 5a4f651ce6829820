// Every member program's batch over one project of 6,000, 12,000 or 24,000 members, mixed as a
// building's are (of each 12,000: 4,000 girder runs, 3,000 column runs, 1,500 footing columns,
// 1,500 footings, 1,000 walls, 1,000 slabs; the members of each program's own batch benchmark).
// Each iteration empties the lines, runs the six batches in turn on the project without lines
// (the first run), runs them again on their own lines (the replacing run: every member's
// recorded lines deleted with its new ones saved), and then writes what the replacing run left
// through SQLite alone: the lines and records once into the emptied project (the floor of the
// first run), and once more over them, each record's lines deleted with the record as the batch
// deletes them and the same lines written again under new numbers (the floor of the replacing
// run: what deleting and writing cost at the least). Both floors write program by program and
// commit as the batch must: a transaction a group of at most `CBatchTransaction::kMaxMembers`
// members, each program's groups its own, so every commit the batch cannot avoid is in the
// floor and in each program's part of it (the batch commits no less often: it also ends a group
// after `kMaxTime`). From the floors comes the bound of the replacing run: the first run plus
// only what the floor's deletion adds (the replacing floor less the first run's), against the
// first run; a replacing run below it would delete more cheaply than SQLite alone. Beside it,
// `replacing_floor` holds the replacing run against its own floor alone, a measure that does not
// lean on how the first run happened to be timed. `BM_ProjectReplacingAsProcesses` runs the six
// built programs as the calculation run starts them ("X.EXE 1"), each a process, on the same
// project, with the same floors.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "common/db/batchtransaction.h"
#include "common/db/ctrltables.h"
#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/memberkinds.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/rawstatement.h"
#include "common/platform/testing/benchtimes.h"
#include "common/platform/testing/processbench.h"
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

constexpr int kPrograms = 6;
constexpr std::array<const char*, kPrograms> kNames = {"girder", "column", "pedestal",
                                                       "footing", "wall",   "slab"};
// The programs' members in each 12,000 of the project, and their executables.
constexpr std::array<int, kPrograms> kOf12000 = {4000, 3000, 1500, 1500, 1000, 1000};
constexpr std::array<const char*, kPrograms> kExecutables = {
    "BeamLayout.EXE", "ColumnLayout.EXE", "PierLayout.EXE",
    "FootingLayout.EXE", "PanelLayout.EXE", "DeckLayout.EXE"};
// The programs as the line records name them.
constexpr std::array<EMemberProgram, kPrograms> kRecordPrograms = {
    EMemberProgram::Girder,  EMemberProgram::Column, EMemberProgram::Pedestal,
    EMemberProgram::Footing, EMemberProgram::Wall,   EMemberProgram::Slab};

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

// One project of `thousands` thousand members and the six program objects on it. The settings
// tables the programs share hold the rows of the program written first; the slab's defaults fill
// only the tables still empty.
struct CWholeProject {
  explicit CWholeProject(int thousands) {
    for (int k = 0; k < kPrograms; ++k) Members[k] = kOf12000[k] * thousands / 12;
    const std::string project = fx.ProjectFolder();
    girdertest::WriteBenchGirderRuns(project, Members[0]);
    coltest::WriteBenchRuns(project, Members[1]);
    piertest::WriteBenchPedestals(project, Members[2], true, 3);
    footingtest::WriteBenchFootings(project, Members[3]);
    walltest::WriteBenchWalls(project, Members[4]);
    slabtest::WriteBenchSlabs(project, fx.ProgramFolder(), Members[5]);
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
  int Total() const {
    int total = 0;
    for (const int n : Members) total += n;
    return total;
  }

  std::array<int, kPrograms> Members{};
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
  std::vector<std::string> names;  // of the columns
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
    names.clear();
    for (int c = 0; c < count; ++c) {
      names.emplace_back(sqlite3_column_name(read.st, c));
      columns += std::string(c ? ", [" : "([") + names.back() + "]";
    }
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
  // Adds `by` to every number of the column `name`.
  void Add(const std::string& name, std::int64_t by) {
    const auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end()) throw CDBException("no column " + name + " in " + table);
    const std::size_t c = static_cast<std::size_t>(at - names.begin());
    for (std::size_t k = c; k < values.size(); k += static_cast<std::size_t>(count))
      if (types[k] == SQLITE_INTEGER) values[k] += by;
  }
  std::size_t rowCount = 0;
};

// The row ids of a table, in order.
std::vector<std::int64_t> RowIds(sqlite3* db, const std::string& table) {
  std::vector<std::int64_t> ids;
  CRawStatement read(db, "SELECT rowid FROM [" + table + "] ORDER BY rowid");
  while (sqlite3_step(read.st) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(read.st, 0));
  return ids;
}

// Rows per insert of the floor, as the takeoff run's floor writes its rows.
constexpr std::size_t kFloorRowsPerInsert = 64;

// Writes the rows `which` (places in `rows`, in order) of `rows`.
void InsertRows(sqlite3* db, const CTableRows& rows, const std::vector<std::size_t>& which) {
  auto sql = [&](std::size_t n) {
    std::string row = "(";
    for (int c = 0; c < rows.count; ++c) row += c ? ",?" : "?";
    row += ")";
    std::string s = "INSERT INTO [" + rows.table + "] " + rows.columns + " VALUES " + row;
    for (std::size_t r = 1; r < n; ++r) s += "," + row;
    return s;
  };
  const std::size_t total = which.size(), perRow = static_cast<std::size_t>(rows.count);
  std::size_t at = 0;
  auto insert = [&](std::size_t n) {
    CRawStatement st(db, sql(n));
    for (; total - at >= n; at += n) {
      for (std::size_t r = 0; r < n; ++r)
        for (std::size_t c = 0; c < perRow; ++c)
          rows.Bind(st.st, static_cast<int>(r * perRow + c + 1), which[at + r] * perRow + c);
      if (sqlite3_step(st.st) != SQLITE_DONE) throw CDBException(sqlite3_errmsg(db));
      sqlite3_reset(st.st);
    }
  };
  if (total >= kFloorRowsPerInsert) insert(kFloorRowsPerInsert);
  if (at < total) insert(total - at);
}

// What the replacing run left, as the floors write it: the lines and records in row order, by
// program (the bench's order; the last place holds the lines no record names) the places of its
// lines and records, and by record the places of its lines.
struct CFloorRows {
  CTableRows Lines, Records;
  std::vector<std::int64_t> LineRows;  // the lines' row ids, in order
  std::array<std::vector<std::size_t>, kPrograms + 1> LinesOf, RecordsOf;
  std::vector<std::vector<std::size_t>> LinesOfRecord;
  std::vector<std::int64_t> FirstRows, LastRows;  // each record's range of rows
  void Read(sqlite3* db) {
    Lines.Read(db, "ProcData");
    Records.Read(db, "ProcDataOwner");
    LineRows = RowIds(db, "ProcData");
    for (auto& v : LinesOf) v.clear();
    for (auto& v : RecordsOf) v.clear();
    FirstRows.clear();
    LastRows.clear();
    LinesOfRecord.clear();
    std::vector<int> programOfLine(LineRows.size(), kPrograms);
    CRawStatement read(db, "SELECT [Program], [FirstRow], [LastRow] FROM [ProcDataOwner] "
                           "ORDER BY rowid");
    for (std::size_t r = 0; sqlite3_step(read.st) == SQLITE_ROW; ++r) {
      const auto found = std::find(kRecordPrograms.begin(), kRecordPrograms.end(),
                                   static_cast<EMemberProgram>(sqlite3_column_int(read.st, 0)));
      const int k = static_cast<int>(found - kRecordPrograms.begin());
      RecordsOf[static_cast<std::size_t>(k)].push_back(r);
      FirstRows.push_back(sqlite3_column_int64(read.st, 1));
      LastRows.push_back(sqlite3_column_int64(read.st, 2));
      LinesOfRecord.emplace_back();
      for (auto at = std::lower_bound(LineRows.begin(), LineRows.end(), FirstRows.back());
           at != LineRows.end() && *at <= LastRows.back(); ++at) {
        const auto line = static_cast<std::size_t>(at - LineRows.begin());
        programOfLine[line] = k;
        LinesOfRecord.back().push_back(line);
      }
    }
    for (std::size_t l = 0; l < programOfLine.size(); ++l)
      LinesOf[static_cast<std::size_t>(programOfLine[l])].push_back(l);
  }
};

// Times of a floor: the whole and each program's part, their commits included.
struct CFloorTimes {
  rbbench::CTimes Whole;
  std::array<rbbench::CTimes, kPrograms> Of{};
};

// The records of program `k` in the batch's groups: a group's records, and its records' lines in
// their order. The lines no record names (the last place) are one group of their own.
struct CFloorGroup {
  std::vector<std::size_t> Records, Lines;
};
std::vector<CFloorGroup> GroupsOf(const CFloorRows& rows, std::size_t k) {
  std::vector<CFloorGroup> groups;
  if (k == kPrograms) {
    if (!rows.LinesOf[k].empty()) groups.push_back({{}, rows.LinesOf[k]});
    return groups;
  }
  const std::size_t size = CBatchTransaction::kMaxMembers;
  for (std::size_t at = 0; at < rows.RecordsOf[k].size(); ++at) {
    if (at % size == 0) groups.emplace_back();
    const std::size_t r = rows.RecordsOf[k][at];
    groups.back().Records.push_back(r);
    const auto& lines = rows.LinesOfRecord[r];
    groups.back().Lines.insert(groups.back().Lines.end(), lines.begin(), lines.end());
  }
  return groups;
}

// The floor: the lines and their records written once, program by program, a transaction a
// group (GroupsOf).
[[gnu::noinline]] void WriteFloor(const std::shared_ptr<CDbConnection>& conn, const CFloorRows& rows,
                                  CFloorTimes& times) {
  times.Whole += rbbench::Timed([&] {
    for (std::size_t k = 0; k <= kPrograms; ++k) {
      const std::vector<CFloorGroup> groups = GroupsOf(rows, k);
      const rbbench::CTimes t = rbbench::Timed([&] {
        for (const CFloorGroup& group : groups) {
          CTransaction tx(conn);
          InsertRows(conn->Handle(), rows.Lines, group.Lines);
          InsertRows(conn->Handle(), rows.Records, group.Records);
          tx.Commit();
        }
      });
      if (k < kPrograms) times.Of[k] += t;
    }
  });
}

// What the floor of the replacing run deletes and writes again over the floor's copy: each
// record's row id, range of rows and numbers and its lines' kind family, and the lines and
// records under numbers after the largest.
struct CReplacedFloor {
  struct CRange {
    std::int64_t Record, First, Last, FirstRcdNo, LastRcdNo, Family;
  };
  std::vector<CRange> Ranges;  // in the records' order
  CTableRows Lines, Records;
};

// The floor of the replacing run: program by program, a transaction a group (GroupsOf), each
// record's lines deleted with the record, then the group's lines and records written again
// under new numbers.
// A record's lines are deleted as the batch deletes them, the cheapest way measured: walking the
// lines' index over the record's family and numbers, each row found by its row id.
[[gnu::noinline]] void ReplaceFloor(const std::shared_ptr<CDbConnection>& conn,
                                    const CFloorRows& rows, const CReplacedFloor& again,
                                    CFloorTimes& times) {
  times.Whole += rbbench::Timed([&] {
    sqlite3* db = conn->Handle();
    CRawStatement lines(db, std::string("DELETE FROM [ProcData] INDEXED BY [") +
                                kProcDataFamilyIndex + "] WHERE " + KindFamilySql() +
                                " = ? AND [RcdNo] BETWEEN ? AND ? AND +rowid BETWEEN ? AND ?");
    CRawStatement record(db, "DELETE FROM [ProcDataOwner] WHERE rowid = ?");
    for (std::size_t k = 0; k <= kPrograms; ++k) {
      const std::vector<CFloorGroup> groups = GroupsOf(rows, k);
      const rbbench::CTimes t = rbbench::Timed([&] {
        for (const CFloorGroup& group : groups) {
          CTransaction tx(conn);
          for (const std::size_t r : group.Records) {
            const CReplacedFloor::CRange& range = again.Ranges[r];
            sqlite3_bind_int64(record.st, 1, range.Record);
            sqlite3_bind_int64(lines.st, 1, range.Family);
            sqlite3_bind_int64(lines.st, 2, range.FirstRcdNo);
            sqlite3_bind_int64(lines.st, 3, range.LastRcdNo);
            sqlite3_bind_int64(lines.st, 4, range.First);
            sqlite3_bind_int64(lines.st, 5, range.Last);
            if (sqlite3_step(record.st) != SQLITE_DONE || sqlite3_step(lines.st) != SQLITE_DONE)
              throw CDBException(sqlite3_errmsg(db));
            sqlite3_reset(record.st);
            sqlite3_reset(lines.st);
          }
          InsertRows(db, again.Lines, group.Lines);
          InsertRows(db, again.Records, group.Records);
          tx.Commit();
        }
      });
      if (k < kPrograms) times.Of[k] += t;
    }
  });
}

// The replacing floor's work over the floor's copy of what the replacing run left (`rows`; its
// records name the replacing run's rows).
CReplacedFloor ReplacedFloorOf(sqlite3* db, const CFloorRows& rows) {
  CReplacedFloor again;
  const std::vector<std::int64_t> copied = RowIds(db, "ProcData");
  auto copyOf = [&](std::int64_t row) {
    const auto at = std::lower_bound(rows.LineRows.begin(), rows.LineRows.end(), row);
    return copied.at(static_cast<std::size_t>(at - rows.LineRows.begin()));
  };
  CRawStatement read(db, "SELECT rowid, [Program], [FirstRcdNo], [LastRcdNo] FROM "
                         "[ProcDataOwner] ORDER BY rowid");
  for (std::size_t r = 0; sqlite3_step(read.st) == SQLITE_ROW; ++r)
    again.Ranges.push_back(
        {sqlite3_column_int64(read.st, 0), copyOf(rows.FirstRows.at(r)),
         copyOf(rows.LastRows.at(r)), sqlite3_column_int64(read.st, 2),
         sqlite3_column_int64(read.st, 3),
         ProgramFamily(static_cast<EMemberProgram>(sqlite3_column_int(read.st, 1)))});
  std::int64_t largest = 0;
  {
    CRawStatement top(db, "SELECT MAX([RcdNo]) FROM [ProcData]");
    if (sqlite3_step(top.st) == SQLITE_ROW) largest = sqlite3_column_int64(top.st, 0);
  }
  again.Lines = rows.Lines;
  again.Records = rows.Records;
  again.Lines.Add("RcdNo", largest);
  again.Records.Add("FirstRcdNo", largest);
  again.Records.Add("LastRcdNo", largest);
  return again;
}

// The floors of what the replacing run left in the project `projectDb`: its lines emptied, then
// written as the first run's floor and the replacing run's. Returns the lines of one run, 0 when
// the replacing floor did not leave exactly as many.
std::size_t TimeFloors(const std::string& projectDb, CFloorTimes& floor,
                       CFloorTimes& replacingFloor) {
  auto conn = CDbConnection::Get(projectDb);
  CFloorRows rows;
  rows.Read(conn->Handle());
  membertest::EmptyResults(projectDb);
  WriteFloor(conn, rows, floor);
  const CReplacedFloor again = ReplacedFloorOf(conn->Handle(), rows);
  ReplaceFloor(conn, rows, again, replacingFloor);
  const CDbValue left = conn->QueryValue("SELECT COUNT(*) FROM [ProcData]");
  const auto* n = std::get_if<std::int64_t>(&left);
  return n && static_cast<std::size_t>(*n) == rows.Lines.Rows() ? rows.Lines.Rows() : 0;
}

// The whole project's sizes: thousands of members.
void ProjectSizes(benchmark::internal::Benchmark* b) {
  for (const int thousands : {6, 12, 24}) b->Arg(thousands);
}

// Counter `name` and its processor-time twin: the bound of the replacing run, the first run
// `first` plus what the floor's deletion adds (`replacingFloor` less `floor`), against `first`.
void BoundCounter(benchmark::State& state, const std::string& name, const rbbench::CTimes& first,
                  const rbbench::CTimes& floor, const rbbench::CTimes& replacingFloor) {
  state.counters[name] = (first.Wall + replacingFloor.Wall - floor.Wall) / first.Wall;
  state.counters["cpu_" + name] = (first.Cpu + replacingFloor.Cpu - floor.Cpu) / first.Cpu;
}

// Counters of the floors and the bound: s_floor and first_floor (the first run against its
// floor), s_replacing_floor and floor_ratio (the replacing run's floor against the first
// run's), replacing_floor (the replacing run against its floor), bound (the replacing run's
// bound against the first run, BoundCounter) and by program bound_<program>; each with its
// processor-time twin.
void FloorCounters(benchmark::State& state, const rbbench::CTimes& first,
                   const rbbench::CTimes& replacing, const std::array<rbbench::CTimes, kPrograms>& firstOf,
                   const CFloorTimes& floor, const CFloorTimes& replacingFloor) {
  rbbench::RatioCounters(state, "first_floor", "floor", floor.Whole, "first", first);
  rbbench::RatioCounters(state, "floor_ratio", "floor", floor.Whole, "replacing_floor",
                         replacingFloor.Whole);
  rbbench::RatioCounters(state, "replacing_floor", "replacing_floor", replacingFloor.Whole,
                         "replacing", replacing);
  BoundCounter(state, "bound", first, floor.Whole, replacingFloor.Whole);
  for (int k = 0; k < kPrograms; ++k)
    BoundCounter(state, std::string("bound_") + kNames[k], firstOf[k], floor.Of[k],
                 replacingFloor.Of[k]);
}

// Counters by program: s_first_<program>, s_replacing_<program> and ratio_<program>, with their
// processor-time twins.
void ProgramRatios(benchmark::State& state, const std::array<rbbench::CTimes, kPrograms>& firstOf,
                   const std::array<rbbench::CTimes, kPrograms>& replacingOf) {
  for (int k = 0; k < kPrograms; ++k)
    rbbench::RatioCounters(state, (std::string("ratio_") + kNames[k]).c_str(),
                           (std::string("first_") + kNames[k]).c_str(), firstOf[k],
                           (std::string("replacing_") + kNames[k]).c_str(), replacingOf[k]);
}

// Counters: s_first, s_replacing and their ratio (the replacing run against the first), the
// floors' and the bound's (FloorCounters), and by program s_first_<program>,
// s_replacing_<program> and ratio_<program>; each with its processor-time twin (cpu_...).
// `lines`: the lines of one run.
void BM_ProjectReplacingAgainstFirst(benchmark::State& state) {
  CWholeProject p(static_cast<int>(state.range(0)));
  rbbench::CTimes first, replacing;
  CFloorTimes floor, replacingFloor;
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
    lines = TimeFloors(p.fx.ProjectDb(), floor, replacingFloor);
    if (lines == 0) state.SkipWithError("the replacing floor did not leave the lines of one run");
    state.SetIterationTime(wall);
  }
  state.counters["members"] = p.Total();
  state.counters["lines"] = static_cast<double>(lines);
  rbbench::RatioCounters(state, "ratio", "first", first, "replacing", replacing);
  FloorCounters(state, first, replacing, firstOf, floor, replacingFloor);
  ProgramRatios(state, firstOf, replacingOf);
}
BENCHMARK(BM_ProjectReplacingAgainstFirst)
    ->Apply(ProjectSizes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// The same runs as processes, each program started as the calculation run starts it and waited
// for: processor time is the children's (the floors' is the benchmark's own). Counters as
// BM_ProjectReplacingAgainstFirst's.
void BM_ProjectReplacingAsProcesses(benchmark::State& state) {
  CWholeProject p(static_cast<int>(state.range(0)));
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = p.fx.ProgramFolder();
  if (!workFolder.StoreFolder(p.fx.ProjectFolder())) {
    state.SkipWithError("the work folder could not be stored");
    return;
  }
  for (const char* executable : kExecutables)
    std::filesystem::copy_file(std::string(RB_MEMBER_PROGRAM_DIR) + "/" + executable,
                               p.fx.ProgramFolder() + "/" + executable,
                               std::filesystem::copy_options::overwrite_existing);
  rbbench::CTimes first, replacing;
  CFloorTimes floor, replacingFloor;
  std::array<rbbench::CTimes, kPrograms> firstOf{}, replacingOf{};
  auto lines = [&] {
    const CDbValue count =
        CDbConnection::Get(p.fx.ProjectDb())->QueryValue("SELECT COUNT(*) FROM [ProcData]");
    CDbConnection::ReleaseAll();
    const auto* n = std::get_if<std::int64_t>(&count);
    return n ? *n : 0;
  };
  for (auto _ : state) {
    membertest::EmptyResults(p.fx.ProjectDb());
    CDbConnection::ReleaseAll();
    double wall = 0;
    std::int64_t left[2] = {};
    for (rbbench::CTimes* run : {&first, &replacing}) {
      for (int k = 0; k < kPrograms; ++k) {
        rbbench::CTimes t;
        if (!rbbench::RunToEnd(p.fx.ProgramFolder(), kExecutables[k], {"1"}, &t)) {
          state.SkipWithError((std::string(kExecutables[k]) + " failed").c_str());
          return;
        }
        (run == &first ? firstOf : replacingOf)[k] += t;
        *run += t;
        wall += t.Wall;
      }
      left[run == &first ? 0 : 1] = lines();
    }
    if (left[0] == 0 || left[1] != left[0]) {
      state.SkipWithError("the replacing run did not leave the lines of one run");
      return;
    }
    state.counters["lines"] = static_cast<double>(left[0]);
    state.SetIterationTime(wall);
    const std::size_t floorLines = TimeFloors(p.fx.ProjectDb(), floor, replacingFloor);
    CDbConnection::ReleaseAll();
    if (floorLines == 0) {
      state.SkipWithError("the replacing floor did not leave the lines of one run");
      return;
    }
  }
  state.counters["members"] = p.Total();
  rbbench::RatioCounters(state, "ratio", "first", first, "replacing", replacing);
  FloorCounters(state, first, replacing, firstOf, floor, replacingFloor);
  ProgramRatios(state, firstOf, replacingOf);
}
BENCHMARK(BM_ProjectReplacingAsProcesses)
    ->Apply(ProjectSizes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
