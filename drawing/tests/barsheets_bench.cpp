// The drawing program's start-up and girder sheets: the start-up loads on full tables (30 sizes,
// 20 grades, 100 member kinds, 50 stock lengths, 51 floors, 102 grid lines, a stock list of
// 20 grades x 30 sizes x 50 lengths, the ten sheet shapes), a 10-span girder selected,
// calculated and paginated, every run of a 200-girder project in turn, the fabrication lines
// of a 49-span girder, and the CAD data of a page: of the 10-span girder's first page and of page
// 0 of every run of the 200-girder project. Targets: start-up under 100 ms, one 10-span girder
// under 20 ms, the 200 runs under 2 s, the lines of the 49 spans well under 5 ms, the DXF of one
// page well under 100 ms, page 0 of every run (selection and DXF) under 5 s.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/db/testing/dbfixture.h"
#include "common/db/testing/fullmasters.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/uiservices.h"
#include "drawing/barsheetsapp.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/cadoutput.h"
#include "drawing/sheetfablines.h"

namespace {

class CFullProject {
 public:
  CFullProject() {
    auto control = CDbConnection::Get(fx.ControlDb());
    const dbtest::CMasterCodes codes = dbtest::AddFullControlMasters(control, 32);
    girdertest::WriteDrawingProject(fx.ProjectFolder());
    auto db = CDbConnection::Get(fx.ProjectDb());
    CTransaction tx(db);
    db->Exec("DELETE FROM [FloorInfo]");
    db->Exec("DELETE FROM [SpanInfo]");
    db->Exec("DELETE FROM [StockList]");
    dbtest::AddFullFloorsAndSpans(*db);
    dbtest::AddFullStockList(*db, codes, 50, 12);
    tx.Commit();
    // Run 10: ten spans; runs 11 .. 210: one to five spans.
    CGirderRegistration ten = girdertest::MakeRegistration(10, "R10", 2, 1, 2, {"G5"});
    Spans(ten, 10);
    SaveGirderRun(fx.ProjectFolder(), ten);
    for (int n = 11; n <= 210; ++n) {
      CGirderRegistration run = girdertest::MakeRegistration(n, "R", 2, 1, 2, {"G5"});
      Spans(run, 1 + n % 5);
      SaveGirderRun(fx.ProjectFolder(), run);
    }
    CGirderRegistration long49 = girdertest::MakeRegistration(300, "R49", 2, 1, 2, {"G5"});
    Spans(long49, 49);
    SaveGirderRun(fx.ProjectFolder(), long49);
    control->Exec("INSERT INTO [WorkFolder] ([Folder]) VALUES (?)", {fx.ProjectFolder()});
  }
  static void Spans(CGirderRegistration& run, int spans) {
    girdertest::RepeatFirstSpan(run, spans, {6000});
  }

  CProjectFixture fx;
};

CFullProject& Project() {
  static CFullProject project;
  return project;
}

struct CQuietUi {
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
};

std::unique_ptr<CBarSheetsApp> StartedApp(CFullProject& p) {
  auto app = std::make_unique<CBarSheetsApp>();
  app->m_strProgramFolder = p.fx.ProgramFolder();
  app->FindProjectFolder();
  app->LoadMastersAndSettings();
  return app;
}

// Project folder, masters, settings, stock tables and sheet shapes from closed database files.
void BM_BarSheetsStartUp(benchmark::State& state) {
  CFullProject& p = Project();
  CQuietUi quiet;
  for (auto _ : state) {
    state.PauseTiming();
    CDbConnection::ReleaseAll();
    auto app = std::make_unique<CBarSheetsApp>();
    app->m_strProgramFolder = p.fx.ProgramFolder();
    state.ResumeTiming();
    if (!app->FindProjectFolder()) state.SkipWithError("no project");
    app->LoadMastersAndSettings();
    benchmark::DoNotOptimize(app->m_StockTable[0][0].Flags[0]);
  }
}
BENCHMARK(BM_BarSheetsStartUp)->Unit(benchmark::kMillisecond);

// Selecting a 10-span girder: its rows and the sections read, calculated, titled and paginated.
void BM_SelectTenSpanGirder(benchmark::State& state) {
  CFullProject& p = Project();
  CQuietUi quiet;
  auto app = StartedApp(p);
  CBarSheetsDoc doc(*app);
  for (auto _ : state) {
    if (!doc.SelectGirder(10) || doc.m_SpanCount != 10) state.SkipWithError("not calculated");
    benchmark::DoNotOptimize(doc.m_PageCount);
  }
}
BENCHMARK(BM_SelectTenSpanGirder)->Unit(benchmark::kMillisecond);

// Every run of the 200-girder project selected in turn.
void BM_EveryRunOf200Girders(benchmark::State& state) {
  CFullProject& p = Project();
  CQuietUi quiet;
  auto app = StartedApp(p);
  CBarSheetsDoc doc(*app);
  for (auto _ : state) {
    for (int n = 11; n <= 210; ++n)
      if (!doc.SelectGirder(n) || !doc.m_bCalculated) state.SkipWithError("not calculated");
    benchmark::DoNotOptimize(doc.m_PageCount);
  }
}
BENCHMARK(BM_EveryRunOf200Girders)->Unit(benchmark::kMillisecond);

// The lines of the 49-span girder as command 32800 makes them (the engine calculated once).
void BM_FabLinesOf49Spans(benchmark::State& state) {
  CFullProject& p = Project();
  CQuietUi quiet;
  auto app = StartedApp(p);
  CBarSheetsDoc doc(*app);
  if (!doc.SelectGirder(300) || doc.m_SpanCount != 49) state.SkipWithError("not calculated");
  CProcDataArray lines;
  for (auto _ : state) {
    lines.clear();
    GenerateSheetFabLines(doc.m_Engine, "R49", {}, *app, lines);
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_FabLinesOf49Spans)->Unit(benchmark::kMillisecond);

// The CAD data of the 10-span girder's first page, written and put in place.
void BM_SheetDxfOnePage(benchmark::State& state) {
  CFullProject& p = Project();
  CQuietUi quiet;
  auto app = StartedApp(p);
  CBarSheetsDoc doc(*app);
  if (!doc.SelectGirder(10)) state.SkipWithError("not calculated");
  CTempFolder out;
  for (auto _ : state) {
    rbdraw::CDxfWriter writer;
    if (!rbdraw::WriteSheetDxf(doc, out.Path(), "G10.DXF", true, writer))
      state.SkipWithError("not written");
  }
}
BENCHMARK(BM_SheetDxfOnePage)->Unit(benchmark::kMillisecond);

// Every run of the 200-girder project selected and its page 0 written as DXF.
void BM_SheetDxfEveryRunOf200Girders(benchmark::State& state) {
  CFullProject& p = Project();
  CQuietUi quiet;
  auto app = StartedApp(p);
  CBarSheetsDoc doc(*app);
  CTempFolder out;
  for (auto _ : state) {
    for (int n = 11; n <= 210; ++n) {
      if (!doc.SelectGirder(n) || !doc.m_bCalculated) state.SkipWithError("not calculated");
      rbdraw::CDxfWriter writer;
      if (!rbdraw::WriteSheetDxf(doc, out.Path(), "R" + std::to_string(n) + ".DXF", true, writer))
        state.SkipWithError("not written");
    }
  }
}
BENCHMARK(BM_SheetDxfEveryRunOf200Girders)->Unit(benchmark::kMillisecond);

}  // namespace
