// The wall list filling its window from 10,000 walls (read, cell texts and the list control) on
// the offscreen platform, and the copy of 100 walls with two openings each to 50 floors (5,000
// walls and 10,000 openings in one transaction).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "common/db/database.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/walltables.h"
#include "members/wall/ui/dlgwallreglist.h"

namespace {

// The platform variable has to be set before the QApplication is constructed, because Qt picks its
// platform plugin at that point. QApplication keeps references to argc and argv, so they are
// static like the object itself; later calls return the same instance.
QApplication& Qt() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static QApplication qt(argc, argv);
  return qt;
}

// The fields vary with n, so the rows differ but repeat exactly on each run: n = 10000 gives floor
// 1 + 4 = 5, group "X1-Y1" and mark "W10".
CSingleWallRecord BenchWall(std::int32_t n) {
  CSingleWallRecord w;
  w.RcdNo = n;
  w.Floor = 1 + n % 12;
  w.GroupInfo = "X" + std::to_string(n % 9) + "-Y1";
  w.Mark = "W" + std::to_string(n % 30);
  w.Multiple = 1;
  w.Height = 3000;
  w.SpanLength = 6000;
  w.UpperMark = "G1";
  w.UpperThickness = 700;
  w.OpenCount = 2;
  w.Openings[0] = {1200, 900, 800, 900, 0};
  w.Openings[1] = {900, 2100, 3500, 0, 1};
  return w;
}

void StoreWalls(const CProjectFixture& fx, int count) {
  CTransaction tx(CDbConnection::Get(fx.ProjectDb()));
  for (std::int32_t n = 1; n <= count; ++n) {
    CSingleWallRecord w = BenchWall(n);
    SaveSingleWall(fx.ProjectFolder(), n, &w);
  }
  tx.Commit();
}

void BM_WallListFill(benchmark::State& state) {
  Qt();
  CProjectFixture fx;
  StoreWalls(fx, 10000);
  CWallApp app;
  app.m_strProjectFolder = fx.ProjectFolder();
  CDlgWallRegList list(app, {});
  // Storing the walls and building the dialog happen before the loop, so the timing covers the
  // refill alone.
  for (auto _ : state) list.FillList();
  state.counters["rows"] = 10000;
}
BENCHMARK(BM_WallListFill)->Unit(benchmark::kMillisecond);

void BM_WallCopyToFiftyFloors(benchmark::State& state) {
  CProjectFixture fx;
  StoreWalls(fx, 100);
  CWallApp app;
  CPartGirderRecord g;
  // The mark matches the UpperMark that BenchWall gives the walls.
  g.Mark = "G1";
  g.Floor = -1;
  g.SizeY[0] = 700;
  app.m_GirderSections.push_back(g);
  std::vector<std::int32_t> numbers;
  for (std::int32_t n = 1; n <= 100; ++n) numbers.push_back(n);
  auto db = CDbConnection::Get(fx.ProjectDb());
  for (auto _ : state) {
    const CMemberCopyResult r = CopyWallRegistrations(
        fx.ProjectFolder(), numbers, {kCopyToGivenFloors, 1, 50}, false, app, app);
    // 100 walls times the 50 floors 1 to 50 make 5000 copies.
    if (r.Created.size() != 5000) state.SkipWithError("not every copy was made");
    state.PauseTiming();
    // The originals hold numbers 1 to 100, so this removes just the copies and each pass starts
    // from the same tables, outside the timed part.
    db->Exec("DELETE FROM [SingleWall] WHERE [RcdNo] > 100");
    db->Exec("DELETE FROM [SingleWallOpening] WHERE [RcdNo] > 100");
    state.ResumeTiming();
  }
  state.counters["copies"] = 5000;
}
BENCHMARK(BM_WallCopyToFiftyFloors)->Unit(benchmark::kMillisecond);

}  // namespace
