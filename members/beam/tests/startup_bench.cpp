// Start-up of the member programs on a project with full tables: every master and setting
// (30 sizes, 20 grades, 100 member kinds, 30 stock lengths, 51 floors, 102 grid lines, the
// method rows, 12 extra-thickness rules and a stock list of 20 grades x 30 sizes x 30 lengths),
// a catalogue of 1,000 shapes, then for the girder program the section caches (500 girder, 300
// column, 200 wall and 200 slab sections) with 1,000 registered girder runs in the project. Each
// iteration starts from closed database files, as a freshly started program does.
#include <benchmark/benchmark.h>

#include <memory>

#include "common/db/testing/dbfixture.h"
#include "common/db/testing/fullmasters.h"
#include "common/platform/uiservices.h"
#include "common/db/girderregistration.h"
#include "common/db/shapetables.h"
#include "members/beam/girderapp.h"
#include "members/column/columnapp.h"
#include "members/footing/footingapp.h"
#include "members/pier/pedestalapp.h"

namespace {

class CFullProject {
 public:
  CFullProject() {
    auto control = CDbConnection::Get(fx.ControlDb());
    const dbtest::CMasterCodes codes = dbtest::AddFullControlMasters(control, 12);

    auto db = CDbConnection::Get(fx.ProjectDb());
    CTransaction tx(db);
    dbtest::AddFullFloorsAndSpans(*db);
    db->Exec("INSERT INTO [MethodGeneral] ([m_Siz00], [m_MatrialIndex00]) VALUES (10, 2)");
    db->Exec("INSERT INTO [MethodAll] ([Rem1600], [S100]) VALUES (10, 40)");
    db->Exec("INSERT INTO [MethodGirder] ([Index]) VALUES (0)");
    db->Exec("INSERT INTO [MethodGirder] ([Index]) VALUES (1)");
    db->Exec("INSERT INTO [CalcMethodGirder] ([JointFromChain]) VALUES (100)");
    db->Exec("INSERT INTO [MethodChain] ([HookRemain], [StdSpace], [SpiralEnd]) "
             "VALUES (10, 40, 1.5)");
    db->Exec("INSERT INTO [MethodBase] ([ProcessType], [UpperSpace]) VALUES (1, 50)");
    for (int n = 0; n < 12; ++n)
      db->Exec("INSERT INTO [MethodGirderAddition] ([PartIdx], [EstD]) VALUES (?, 35)",
               {std::int64_t{n}});
    dbtest::AddFullStockList(*db, codes, 30, 30);
    for (int i = 0; i < 500; ++i)
      db->Exec("INSERT INTO [PartGirder] ([RcdNo], [Mark], [Floor], [Type], [SizeX0], [SizeY0]) "
               "VALUES (?, ?, ?, 2, 400, 700)",
               {std::int64_t{i + 1}, "G" + std::to_string(i % 100), std::int64_t{i % 5 - 1}});
    for (int i = 0; i < 300; ++i)
      db->Exec("INSERT INTO [PartChain] ([RcdNo], [Mark], [Floor], [SizeX]) VALUES (?, ?, -1, 800)",
               {std::int64_t{i + 1}, "C" + std::to_string(i)});
    for (int i = 0; i < 200; ++i) {
      db->Exec("INSERT INTO [PartWall] ([RcdNo], [Mark], [FloorIndex]) VALUES (?, ?, -1)",
               {std::int64_t{i + 1}, "W" + std::to_string(i)});
      db->Exec("INSERT INTO [PartSlab] ([RcdNo], [Mark], [Floor]) VALUES (?, ?, '*')",
               {std::int64_t{i + 1}, "S" + std::to_string(i)});
    }
    CGirderRegistration run;
    run.Head.Continuous = 3;
    for (int i = 0; i < 3; ++i) run.Spans[i].GirderMark = "G" + std::to_string(i);
    for (int n = 1; n <= 1000; ++n) {
      run.Head.RcdNo = n;
      SaveGirderRun(fx.ProjectFolder(), run);
    }
    tx.Commit();
    control->Exec("INSERT INTO [WorkFolder] ([Folder]) VALUES (?)", {fx.ProjectFolder()});

    // A full catalogue: 1,000 shapes of 8 fields each.
    auto shapes = CDbConnection::Get(fx.ProgramFolder() + "/" + kShapeDbFile);
    CTransaction shapeTx(shapes);
    shapes->Exec("DELETE FROM [TYPE]");
    shapes->Exec("DELETE FROM [TYPE-SUB]");
    for (std::int64_t i = 0; i < kMaxShapes; ++i) {
      shapes->Exec("INSERT INTO [TYPE] VALUES (?, ?, ?, 8, 0, '', ?)",
                   {i, 1000 + i, 1000 + i, std::string("閉鎖型（135°フック）")});
      for (std::int64_t k = 0; k < 8; ++k)
        shapes->Exec(
            "INSERT INTO [TYPE-SUB] VALUES (?, ?, 1, '20-15-80-15', 1, 50, 10, 3, 5, '@', 1)",
            {i, k});
    }
    shapeTx.Commit();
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

void BM_LoadMastersAndSettings(benchmark::State& state) {
  CFullProject& p = Project();
  CQuietUi quiet;
  for (auto _ : state) {
    state.PauseTiming();
    CDbConnection::ReleaseAll();
    auto app = std::make_unique<CGirderApp>();
    app->m_strProgramFolder = p.fx.ProgramFolder();
    app->m_strProjectFolder = p.fx.ProjectFolder();
    state.ResumeTiming();
    app->LoadMastersAndSettings();
    benchmark::DoNotOptimize(app->m_StockTable[0][0].Flags[0]);
  }
}
BENCHMARK(BM_LoadMastersAndSettings)->Unit(benchmark::kMillisecond);

// The whole context before the first calculation: project folder, masters, settings, stock
// table and section caches (the catalogue exchange is measured by its own benchmark).
void BM_GirderContextStartUp(benchmark::State& state) {
  CFullProject& p = Project();
  CQuietUi quiet;
  for (auto _ : state) {
    state.PauseTiming();
    CDbConnection::ReleaseAll();
    auto app = std::make_unique<CGirderApp>();
    app->m_strProgramFolder = p.fx.ProgramFolder();
    state.ResumeTiming();
    if (!app->FindProjectFolder()) state.SkipWithError("no project");
    app->LoadContext();
    benchmark::DoNotOptimize(app->m_GirderSections.size());
  }
}
BENCHMARK(BM_GirderContextStartUp)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The whole start-up as the program runs it, without a shared block: command line, project
// folder, masters, settings, stock table, section caches and the catalogue read from the shape
// database (the slowest case; with a filled block the catalogue is copied out of memory).
void BM_GirderInitInstance(benchmark::State& state) {
  CFullProject& p = Project();
  CQuietUi quiet;
  CCurrentDirectory cwd(p.fx.ProgramFolder());
  for (auto _ : state) {
    state.PauseTiming();
    CDbConnection::ReleaseAll();
    auto app = std::make_unique<CGirderApp>();
    app->m_strSharedBlockName = "rbbench_no_block";
    quiet.ui.messages.clear();
    state.ResumeTiming();
    if (app->InitInstance({}) != 0) state.SkipWithError("start-up failed");
    benchmark::DoNotOptimize(app->m_Catalogue.m_nShapeCount);
  }
}
BENCHMARK(BM_GirderInitInstance)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The same whole start-up for the column, footing and footing-column programs (list mode: their
// windows are not opened here).
template <class App>
void BM_MemberInitInstance(benchmark::State& state) {
  CFullProject& p = Project();
  CQuietUi quiet;
  CCurrentDirectory cwd(p.fx.ProgramFolder());
  for (auto _ : state) {
    state.PauseTiming();
    CDbConnection::ReleaseAll();
    auto app = std::make_unique<App>();
    app->m_strSharedBlockName = "rbbench_no_block";
    quiet.ui.messages.clear();
    quiet.ui.progresses.clear();
    quiet.ui.events.clear();
    state.ResumeTiming();
    if (app->InitInstance({}) != 0) state.SkipWithError("start-up failed");
    benchmark::DoNotOptimize(app->m_Catalogue.m_nShapeCount);
  }
}
BENCHMARK_TEMPLATE(BM_MemberInitInstance, CColumnApp)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_MemberInitInstance, CFootingApp)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_MemberInitInstance, CPedestalApp)->Unit(benchmark::kMillisecond);

}  // namespace
