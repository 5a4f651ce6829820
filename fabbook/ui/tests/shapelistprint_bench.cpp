// The shape catalogue of 1,000 figures printed to PDF (17 landscape A4 pages of 60 figures).
#include <benchmark/benchmark.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "common/print/testing/qtapp.h"
#include "fabbook/tests/shapefixture.h"
#include "fabbook/ui/dlgshapelist.h"

namespace {

void BM_ShapeCataloguePrintToPdf(benchmark::State& state) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  rbprinttest::TestApp();
  CShapeCatalogue shapes;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    // Every figure with a line, an arc, a hook and two labels, as real shapes have.
    CShapeRecord s = fabtest::LineShape(i + 1);
    s.AvailablePoint = 4;
    s.Fields[1] = {2, "10-10-90-90-50-10-10-50", 0, 20, 20, 0, 3, "", 0};
    s.Fields[2] = {9, "90-50-5-14", 0, 0, 0, 0, 0, "", 0};
    s.Fields[3] = {1, "10-80-90-80", 0, 50, 85, 2, 3, "", 0};
    fabtest::PutShape(shapes, i, s);
  }
  QTemporaryDir dir;
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("shapes.pdf"));
    rbfab::CShapeListPrintJob job(shapes);
    if (job.PrintOnPrinter(printer, job.m_page) != EPrintOutcome::Printed)
      state.SkipWithError("not printed");
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ShapeCataloguePrintToPdf)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
