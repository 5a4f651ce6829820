// The spacer take-off of 10,000 registrations against 1,000 sections, read from a project
// database (registrations and the section list) and taken off, per member type; and the rules
// alone on the same members in memory.
#include <benchmark/benchmark.h>

#include "common/db/database.h"
#include "common/db/girdertables.h"
#include "spacer/spacertakeoff.h"
#include "spacer/tests/spacerfixture.h"
#include "spacer/tests/spacerproject.h"

namespace {

using namespace spacertest;

constexpr int kSections = 1000;

// Wraps around at 1,000 marks, so any index from 0 up names a stored section: Mark(1001) is "M1",
// the same as Mark(1).
std::string Mark(int i) { return "M" + std::to_string(i % kSections); }

// Adds rows to one table through its recordset class, opened once for appending.
template <class Rs>
class CAppender {
 public:
  explicit CAppender(const std::string& folder) {
    m_rs.m_strFolder = folder;
    // A condition no row meets, so opening reads none of the existing rows, however full the table
    // is.
    m_rs.SetFilter("0 = 1");
    m_rs.Open();
  }
  ~CAppender() { m_rs.Close(); }
  // `fill` runs between AddNew and Update and has to set the row's fields through the recordset it
  // is given.
  template <class Fill>
  void Add(Fill fill) {
    m_rs.AddNew();
    fill(m_rs);
    m_rs.Update();
  }

 private:
  Rs m_rs;
};

// A project with 1,000 sections of `type` and `count` registrations naming them, written in one
// transaction.
void Fill(const std::string& p, int type, int count) {
  // Begun before the first write so that no row is committed on its own. For columns that covers
  // 81,000 rows at a count of 10,000: 1,000 sections, 10,000 heads, 30,000 columns and 40,000
  // girders.
  CTransaction tx(p + "/" + kProjectDbFile);
  // Sections are common to all floors (-1, or "*" for slabs), so registrations on floors 1 to 10
  // find theirs by mark alone.
  for (int i = 0; i < kSections; ++i) {
    switch (type) {
      case kSpacerTypeBase: Store(p, BaseSection(i + 1, Mark(i), -1, 1, {2000, 3000}, 800, true)); break;
      case kSpacerTypeColumn: Store(p, ColumnSection(i + 1, Mark(i), -1, 800, 800)); break;
      case kSpacerTypeGirder: Store(p, GirderSection(i + 1, Mark(i), -1, 2, 400, 800, true)); break;
      case kSpacerTypeSlab: Store(p, SlabSection(i + 1, Mark(i), "*", 4, 0, 150)); break;
      default: Store(p, WallSection(i + 1, Mark(i), -1, 1, 0, 200)); break;
    }
  }
  switch (type) {
    case kSpacerTypeBase: {
      CAppender<CCtrlDBSingleBase> rows(p);
      for (int i = 0; i < count; ++i) {
        // 7 and 1,000 share no factor, so 1,000 registrations in a row name every section once,
        // but not in stored order: i = 143 gives 1001 and thus "M1".
        const CSingleBaseRecord r = Footing(i + 1, Mark(i * 7), 1 + i % 10, 1);
        rows.Add([&](CCtrlDBSingleBase& rs) { rs.SetRecord(&r); });
      }
      break;
    }
    case kSpacerTypeColumn: {
      // Runs of three columns, with the girders below and above each.
      CAppender<CCtrlDBSingleChain> heads(p);
      CAppender<CCtrlDBSingleChainChain> columns(p);
      CAppender<CCtrlDBSingleChainGirder> girders(p);
      // One counter serves both child tables, so a number is not used twice across them: the first
      // run's columns get 1 to 3, its girders 4 to 7, and the next run's columns start at 8.
      std::int32_t main = 0;
      for (int i = 0; i < count; ++i) {
        // Neighbouring runs overlap in their marks, and the last ones wrap: i = 999 names M999, M0
        // and M1.
        const CSingleChainRecord r = ColumnRun(i + 1, 1 + i % 10, {Mark(i), Mark(i + 1), Mark(i + 2)},
                                               {3600, 3600, 3600}, {1000, 700, 700, 700}, 1);
        heads.Add([&](CCtrlDBSingleChain& rs) { rs.SetRecord(&r); });
        for (int k = 0; k < 3; ++k)
          columns.Add([&](CCtrlDBSingleChainChain& rs) {
            rs.m_RcdNo = r.RcdNo;
            rs.m_ChainNo = k;
            rs.m_ChainMark = r.Chains[k].ChainMark;
            rs.m_ChainHeight = r.Chains[k].ChainHeight;
            rs.m_MainRcdNo = ++main;
          });
        for (int k = 0; k < 4; ++k)
          girders.Add([&](CCtrlDBSingleChainGirder& rs) {
            rs.m_RcdNo = r.RcdNo;
            rs.m_GirderNo = k;
            rs.m_GirderMark = r.Girders[k].GirderMark;
            rs.m_GirderHeight = r.Girders[k].GirderHeight;
            rs.m_MainRcdNo = ++main;
          });
      }
      break;
    }
    case kSpacerTypeGirder: {
      // Runs of three spans.
      CAppender<CCtrlDBSingleGirder> heads(p);
      CAppender<CCtrlDBSingleGirderGirder> spans(p);
      for (int i = 0; i < count; ++i) {
        const CGirderRegistration r =
            GirderRun(i + 1, 1 + i % 10, {Mark(i), Mark(i + 1), Mark(i + 2)}, {6000, 7000, 5000}, 1);
        // The head is copied whole; the three spans go to their own table below, tied to it by
        // RcdNo and ordered by index.
        heads.Add([&](CCtrlDBSingleGirder& rs) { rs.m_Head = r.Head; });
        for (int k = 0; k < 3; ++k)
          spans.Add([&](CCtrlDBSingleGirderGirder& rs) {
            rs.m_RcdNo = r.Head.RcdNo;
            rs.m_Index = k;
            rs.m_GirderMark = r.Spans[k].GirderMark;
            rs.m_SpanLength = r.Spans[k].SpanLength;
          });
      }
      break;
    }
    case kSpacerTypeSlab: {
      CAppender<CCtrlDBStructSlab> rows(p);
      for (int i = 0; i < count; ++i) {
        const CStructSlabRecord r = Slab(i + 1, Mark(i * 7), 1 + i % 10, 3000, 4000, 1);
        rows.Add([&](CCtrlDBStructSlab& rs) { rs.SetRecord(&r); });
      }
      break;
    }
    default: {
      CAppender<CCtrlDBSingleWall> rows(p);
      for (int i = 0; i < count; ++i) {
        const CSingleWallRecord r = Wall(i + 1, Mark(i * 7), 1 + i % 10, 6000, 3000, 200, 1);
        rows.Add([&](CCtrlDBSingleWall& rs) { rs.SetRecord(&r); });
      }
      break;
    }
  }
  // Reached after the appenders have closed at the end of their case blocks. An exception on the
  // way skips it.
  tx.Commit();
}

void BM_SpacerTakeoffFromProject(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  CSpacerFixture f;
  f.StoreWorkFolder(f.fx.ProjectFolder());
  // Filling the project and starting the app happen once per run, outside the timed loop.
  Fill(f.fx.ProjectFolder(), type, 10000);
  CSpacerApp app;
  app.StartUp(f.ProgramFolder());
  size_t rows = 0;
  // Each pass loads the section list again and starts with empty vectors, so reading both sections
  // and registrations is part of the measured time.
  for (auto _ : state) {
    std::vector<CSectionRow> sections;
    std::vector<CExtractRow> result;
    std::string error;
    LoadSectionRows(app.m_strWorkFolder, type, &sections, &error);
    RunSpacerTakeoff(app, type, sections, &result, &error);
    rows = result.size();
    benchmark::DoNotOptimize(result);
  }
  // Reports the size of the last pass's result; a 0 here would show that the time was measured on
  // an empty take-off.
  state.counters["rows"] = static_cast<double>(rows);
}
// One benchmark per member type, passed as range(0), which relies on the type constants being
// consecutive from base to wall.
BENCHMARK(BM_SpacerTakeoffFromProject)
    ->DenseRange(kSpacerTypeBase, kSpacerTypeWall)
    ->Unit(benchmark::kMillisecond);

void BM_SpacerTakeoffRulesAlone(benchmark::State& state) {
  const CSpacerApp app;
  std::vector<CSectionRow> sections;
  for (int i = 0; i < kSections; ++i)
    sections.push_back(WallSectionRow(WallSection(i + 1, Mark(i), -1, 1, 0, 200)));
  // Walls stand in memory before the timing starts, with the same marks, floors and sizes as the
  // wall case of Fill, so the two benchmarks can be compared for that type.
  std::vector<CSingleWallRecord> walls;
  for (int i = 0; i < 10000; ++i) walls.push_back(Wall(i + 1, Mark(i * 7), 1 + i % 10, 6000, 3000, 200, 1));
  for (auto _ : state) {
    // Built anew in each pass because the rows collect in m_rows; a shared object would grow by
    // another pass's rows every time.
    CSpacerTakeoff takeoff(app, sections);
    for (const auto& w : walls) takeoff.AddWall(w);
    benchmark::DoNotOptimize(takeoff.m_rows);
  }
}
BENCHMARK(BM_SpacerTakeoffRulesAlone)->Unit(benchmark::kMillisecond);

}  // namespace
