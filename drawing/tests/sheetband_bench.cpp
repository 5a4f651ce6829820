// The span band and section list of every page of a 49-span girder (13 pages of up to four
// spans, three section positions each) written as DXF into one file. Target: under 50 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/uiservices.h"
#include "drawing/barsheetsapp.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/sheetview.h"
#include "drawing/tests/dxftest.h"

namespace {

constexpr std::int32_t kLongRun = 49;

struct CLongGirder {
  CLongGirder() {
    girdertest::WriteDrawingProject(fx.ProjectFolder());
    CGirderRegistration run = girdertest::MakeRegistration(kLongRun, "R49", 2, 1, 2, {"G5"});
    run.Head.Continuous = 49;
    for (int i = 0; i <= 49; ++i) {
      run.ColumnEnds[static_cast<size_t>(i)] = run.ColumnEnds[0];
      run.ColumnEnds[static_cast<size_t>(i)].SpanName = "X" + std::to_string(i % 51 + 1);
      if (i == 49) break;
      run.Spans[static_cast<size_t>(i)] = run.Spans[0];
      run.Spans[static_cast<size_t>(i)].SpanLength = 6000;
    }
    SaveGirderRun(fx.ProjectFolder(), run);
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
    app.m_Catalogue.LoadShapesFromDB();
    doc = std::make_unique<CBarSheetsDoc>(app);
    calculated = doc->SelectGirder(kLongRun) && doc->m_SpanCount == 49;
  }
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  CBarSheetsApp app;
  std::unique_ptr<CBarSheetsDoc> doc;
  bool calculated = false;
};

void BM_BandAndListOf49SpansAsDxf(benchmark::State& state) {
  static CLongGirder girder;
  if (!girder.calculated) state.SkipWithError("not calculated");
  rbdraw::testing::CScratchFolder folder;
  rbdraw::CSheetView view;
  for (auto _ : state) {
    rbdraw::CDxfWriter w;
    w.Open(folder.Path(), "BAND.DXF");
    w.WriteHeader();
    w.BeginEntities();
    for (int page = 0; page < girder.doc->m_PageCount; ++page)
      view.DxfSpanBand(0, 1.0, *girder.doc, page,
                       rbdraw::CSheetView::LayOutGirderView(*girder.doc, page), w);
    w.EndSection();
    if (!w.Close()) state.SkipWithError("not written");
  }
  state.counters["pages"] = girder.doc->m_PageCount;
}
BENCHMARK(BM_BandAndListOf49SpansAsDxf)->Unit(benchmark::kMillisecond);

}  // namespace
