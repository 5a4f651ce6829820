// One elevation page of a segment table filled to the engine's 30,000 segments (10,000 chains of
// three pieces over the drawing project's five spans, 1,000 of them distinct), drawn on the
// recording painter and written as DXF, and the plan of its top bars. Target: under 100 ms each. Most of the time is the
// engine's search for identical chains (each distinct head compared with every later head).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/uiservices.h"
#include "drawing/barsheetsapp.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/recordingpainter.h"
#include "drawing/sheetview.h"
#include "drawing/tests/dxftest.h"

namespace {

struct CFullTable {
  CFullTable() {
    girdertest::WriteDrawingProject(fx.ProjectFolder());
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
    doc = std::make_unique<CBarSheetsDoc>(app);
    if (!doc->SelectGirder(girdertest::kDrawingGirderRun)) return;
    CGirderCalcEngine& e = doc->m_Engine;
    e.FreeSegments();
    const int chains = CGirderCalcEngine::kMaxSegments / 3;
    for (int c = 0; c < chains; ++c) {
      // 1,000 distinct chains, each ten times: a span, a place in it, top or bottom bars.
      const int key = c % 1000;
      const int span = key % 5;
      const double x0 = span * 6000.0 + (key / 5) * 10.0;
      const bool top = key / 5 % 2 == 0;
      const double y = top ? 0 : -600;
      const CPoint3 pairs[6] = {{x0, y + 300, 0}, {x0, y, 0},       {x0, y, 0},
                                {x0 + 3000, y, 0}, {x0 + 3000, y, 0}, {x0 + 5000, y, 0}};
      const int head = e.AddChain(3, pairs, top ? 0 : 5);
      if (head < 0) return;
      for (int i = head; i >= 0; i = e.GetNextIndex(i)) {
        CBarSegment* s = e.GetSegment(i);
        s->m_nSpan = static_cast<std::int16_t>(span);
        s->m_nPosition = 1;
        s->SetDiameter(25);
        if (e.IsChainTail(i)) break;
      }
    }
    ready = e.GetSegmentCount() == CGirderCalcEngine::kMaxSegments;
  }
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  CBarSheetsApp app;
  std::unique_ptr<CBarSheetsDoc> doc;
  bool ready = false;
};

CFullTable& Table() {
  static CFullTable table;
  return table;
}

void BM_ElevationOfAFullTableOnThePainter(benchmark::State& state) {
  CFullTable& t = Table();
  if (!t.ready) state.SkipWithError("table not filled");
  rbdraw::CSheetView view;
  view.SetScreenSheet(1.0);
  size_t calls = 0;
  for (auto _ : state) {
    rbdraw::CRecordingPainter p;
    view.DrawElevation(&p, *t.doc, 1.0, 0);
    calls = p.calls.size();
  }
  state.counters["calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_ElevationOfAFullTableOnThePainter)->Unit(benchmark::kMillisecond);

// The plan of the top bars of the same table: every chain of the layer drawn, none merged.
void BM_PlanOfAFullTableOnThePainter(benchmark::State& state) {
  CFullTable& t = Table();
  if (!t.ready) state.SkipWithError("table not filled");
  rbdraw::CSheetView view;
  view.SetScreenSheet(1.0);
  size_t calls = 0;
  for (auto _ : state) {
    rbdraw::CRecordingPainter p;
    view.DrawPlan(&p, *t.doc, 1.0, 0, 0);
    calls = p.calls.size();
  }
  state.counters["calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_PlanOfAFullTableOnThePainter)->Unit(benchmark::kMillisecond);

void BM_ElevationOfAFullTableAsDxf(benchmark::State& state) {
  CFullTable& t = Table();
  if (!t.ready) state.SkipWithError("table not filled");
  rbdraw::testing::CScratchFolder folder;
  for (auto _ : state) {
    rbdraw::CDxfWriter w;
    w.Open(folder.Path(), "E.DXF");
    w.WriteHeader();
    w.BeginEntities();
    rbdraw::CSheetView::DxfGirderView(1.0, *t.doc, 0, w);
    w.EndSection();
    if (!w.Close()) state.SkipWithError("not written");
  }
}
BENCHMARK(BM_ElevationOfAFullTableAsDxf)->Unit(benchmark::kMillisecond);

}  // namespace
