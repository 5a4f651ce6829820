// One elevation page of a segment table filled to the engine's 30,000 segments (10,000 chains of
// three pieces over the drawing project's five spans, 1,000 of them distinct), drawn on the
// recording painter and written as DXF, and the plan of its top bars. Target: under 100 ms each. Most of the time is the
// engine's search for identical chains (each distinct head compared with every later head).
// The arrangement of an elevation's texts on its own (`ArrangeTexts`), for 1,000 and 8,000 texts
// spread as on a busy page: twenty lanes 5 mm apart, each piece's label with a lap's length
// standing on its end; below the bar the next lane's label leaves no room, so most laps try
// every place along their bar in vain. Its time grows with the number of texts, not their square,
// nor with their spread (three texts, one 10 m of sheet away).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/uiservices.h"
#include "drawing/barsheetsapp.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/elevationtexts.h"
#include "drawing/recordingpainter.h"
#include "drawing/sheetview.h"
#include "drawing/tests/drawingprogram.h"
#include "drawing/tests/dxftest.h"

namespace {

struct CFullTable : CDrawingProgram {
  CFullTable() {
    girdertest::WriteDrawingProject(fx.ProjectFolder());
    Start();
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
    t.doc->m_ViewMode = CBarSheetsDoc::kElevation;
    view.DrawGirderView(&p, t.doc.get(), 1.0, rbdraw::CSheetView::LayOutGirderView(*t.doc, 0));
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
    t.doc->m_ViewMode = CBarSheetsDoc::kTopBars;
    view.DrawGirderView(&p, t.doc.get(), 1.0, rbdraw::CSheetView::LayOutGirderView(*t.doc, 0));
    t.doc->m_ViewMode = CBarSheetsDoc::kElevation;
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
    rbdraw::CSheetView::DxfGirderView(rbdraw::CSheetView::LayOutGirderView(*t.doc, 0), w);
    w.EndSection();
    if (!w.Close()) state.SkipWithError("not written");
  }
}
BENCHMARK(BM_ElevationOfAFullTableAsDxf)->Unit(benchmark::kMillisecond);

// Pairs of a label and a lap's length at its end, in the screen's units at zoom 1 (0.1 mm, the
// 3 mm font 30 high): twenty lanes 5 mm apart, a piece every 30 mm along them, its bar line under
// the label.
struct CTextPage {
  std::vector<rbdraw::CWalkText> texts;
  std::vector<rbdraw::CBarLine> lines;
};
CTextPage TextPage(int texts) {
  CTextPage page;
  for (int k = 0; k < texts / 2; ++k) {
    const int lane = k % 20, x0 = k / 20 * 300, y = lane * 50;
    page.texts.push_back({x0 + 150, y, "(2835)D19-2 3120", rbdraw::ETextAlign::CentreBottom, 0,
                          false, y});
    page.texts.push_back({x0 + 260, y, "(760)", rbdraw::ETextAlign::CentreBottom, 0, true, y});
    page.lines.push_back({double(x0), double(y), double(x0 + 300), double(y)});
  }
  return page;
}

void BM_ArrangeTextsOfAPage(benchmark::State& state) {
  const CTextPage page = TextPage(static_cast<int>(state.range(0)));
  int moved = 0;
  for (auto _ : state) {
    std::vector<rbdraw::CWalkText> texts = page.texts;
    rbdraw::ArrangeTexts(texts, page.lines, 30);
    moved = 0;
    for (std::size_t i = 0; i < texts.size(); ++i)
      moved += texts[i].x != page.texts[i].x || texts[i].y != page.texts[i].y ||
               texts[i].align != page.texts[i].align;
  }
  state.counters["texts"] = static_cast<double>(page.texts.size());
  state.counters["moved"] = moved;
}
BENCHMARK(BM_ArrangeTextsOfAPage)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Three texts, a label with a lap's length crowding it and one text 10 m of sheet away: the
// arrangement's cost does not grow with how far apart its texts stand.
void BM_ArrangeTextsFarApart(benchmark::State& state) {
  const std::vector<rbdraw::CWalkText> page = {
      {150, 0, "(2835)D19-2 3120", rbdraw::ETextAlign::CentreBottom, 0, false, 0},
      {260, 0, "(760)", rbdraw::ETextAlign::CentreBottom, 0, true, 0},
      {100000, 100000, "(760)", rbdraw::ETextAlign::CentreBottom, 0, true, 100000}};
  const std::vector<rbdraw::CBarLine> lines = {{0, 0, 300, 0}};
  for (auto _ : state) {
    std::vector<rbdraw::CWalkText> texts = page;
    rbdraw::ArrangeTexts(texts, lines, 30);
    benchmark::DoNotOptimize(texts.data());
  }
}
BENCHMARK(BM_ArrangeTextsFarApart)->Unit(benchmark::kMillisecond);

}  // namespace
