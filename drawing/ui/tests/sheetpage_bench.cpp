// A full girder page on screen: title frame, span band of four spans with three section
// positions each, section list and connectors, drawn into an offscreen image at zoom 1.0 through
// the view's page drawing. Target: well under 30 ms.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>

#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/uiservices.h"
#include "common/print/testing/qtapp.h"
#include "drawing/barsheetsapp.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/sheetview.h"
#include "drawing/tests/drawingprogram.h"
#include "drawing/ui/qtsheetpainter.h"

namespace {

constexpr std::int32_t kFourSpanRun = 6;

struct CFourSpans : CDrawingProgram {
  CFourSpans() {
    girdertest::WriteDrawingProject(fx.ProjectFolder());
    SaveGirderRun(fx.ProjectFolder(),
                  girdertest::MakeRegistration(kFourSpanRun, "R4", 2, 1, 2, {"G5", "G5", "G5", "G5"},
                                               {6000, 7000, 6000, 5000}));
    Start();
    doc = std::make_unique<CBarSheetsDoc>(app);
    ready = doc->SelectGirder(kFourSpanRun) && doc->m_PageSpanCount[0] == 4;
    for (int s = 0; ready && s < 4; ++s) ready = (*doc->m_Engine.GetSpanWork(s))[8] == 3;
    doc->m_ZoomFactor = 1.0;
  }
  bool ready = false;
};

}  // namespace

static void BM_GirderPageOnImage(benchmark::State& state) {
  rbprinttest::OffscreenApp();
  static CFourSpans page;
  if (!page.ready) state.SkipWithError("no page of four spans");
  const double k = 96.0 / 254.0;  // pixels per 0.1 mm at 96 dpi
  QImage image(static_cast<int>(4200 * k) + 1, static_cast<int>(2970 * k) + 1,
               QImage::Format_ARGB32_Premultiplied);
  rbdraw::CSheetView view;
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    rbdraw::CQtSheetPainter sheet(painter, k, QPointF(0, 0));
    view.OnDraw(&sheet, page.doc.get(), 4200, 2970);
  }
}
BENCHMARK(BM_GirderPageOnImage)->Unit(benchmark::kMillisecond);
