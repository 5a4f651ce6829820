// The title frame of a girder sheet page drawn into an offscreen image at zoom 1.0 (target well
// under 10 ms) and written as DXF (target well under 5 ms).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "common/print/testing/qtapp.h"
#include "drawing/sheetview.h"
#include "drawing/tests/dxftest.h"
#include "drawing/ui/qtsheetpainter.h"

namespace {

// Fills the header, notes and first drawing number with realistic texts, so both benchmarks
// measure the same frame with text in it.
rbdraw::CTitleFrameData Sheet() {
  rbdraw::CTitleFrameData d;
  d.MemberKind = 0;
  d.ViewMode = -1;
  d.PageCount = 2;
  d.ScaleDenominator = 75;
  d.FileNumber = "No.1234";
  d.Construction = "テスト邸新築工事";
  d.Builder = "施工会社";
  d.Date = "2026年12月13日";
  d.DrawingName = "(梁)-[R5]:<5連配筋図> [3F]";
  d.Notes = {"35 d", "20 d : 15 d", "50 mm", "D22 以上", "40 d", "10 d", "40 mm"};
  d.DrawingNo[0] = "S01";
  return d;
}

}  // namespace

static void BM_TitleFrameOnImage(benchmark::State& state) {
  // Qt needs its application object before text can be painted, so this comes first.
  rbprinttest::OffscreenApp();
  const rbdraw::CTitleFrameData data = Sheet();
  const double k = 96.0 / 254.0;  // pixels per 0.1 mm at 96 dpi
  // The sheet is 4200 by 2970 in tenths of a millimetre. 4200 * 96 / 254 is 1587.4, cut to 1587;
  // the added 1 makes 1588 so the cut fraction still fits. The height becomes 1123 likewise.
  QImage image(static_cast<int>(4200 * k) + 1, static_cast<int>(2970 * k) + 1,
               QImage::Format_ARGB32_Premultiplied);
  rbdraw::CSheetView view;
  view.SetScreenSheet(1.0);
  for (auto _ : state) {
    // Clearing the image is part of the measured time; creating the image and the view is not.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    rbdraw::CQtSheetPainter sheet(painter, k, QPointF(0, 0));
    view.DrawTitleFrame(&sheet, data, 1.0, true, 0);
  }
}
BENCHMARK(BM_TitleFrameOnImage)->Unit(benchmark::kMillisecond);

static void BM_TitleFrameAsDxf(benchmark::State& state) {
  rbdraw::testing::CScratchFolder folder;
  const rbdraw::CTitleFrameData data = Sheet();
  for (auto _ : state) {
    rbdraw::CDxfWriter w;
    w.Open(folder.Path(), "FRAME.DXF");
    w.WriteHeader();
    w.BeginEntities();
    rbdraw::CSheetView::DxfTitleFrame(data, 0, w);
    w.EndSection();
    // Closing inside the loop counts the end of the file in each round's time.
    benchmark::DoNotOptimize(w.Close());
  }
}
BENCHMARK(BM_TitleFrameAsDxf)->Unit(benchmark::kMillisecond);
