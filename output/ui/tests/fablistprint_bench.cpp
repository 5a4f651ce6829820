// Both fabrication list prints of 1,000 rows with shape figures written to PDF.
#include <benchmark/benchmark.h>

#include <QPrinter>
#include <QTemporaryDir>

#include <numeric>

#include "common/print/testing/qtapp.h"
#include "output/tests/outputfixture.h"
#include "output/ui/fablistprint.h"

namespace {

void BM_FabListPrintToPdf(benchmark::State& state) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  rbprinttest::TestApp();
  outputtest::COutputFixture f;
  COutputApp app;
  f.Load(app);
  FillFabPrintTables(app);
  const int count = static_cast<int>(state.range(0));
  const int shapes = std::max(1, app.Shapes.m_nShapeCount);
  app.AmountRows.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    CAmountDataRecord& r = app.AmountRows[static_cast<size_t>(i)];
    r.PartCode = 1001;
    r.SizeCode = 1000 + i % 6;
    r.MatrialCode = 1001 + (i / 50) % 3;
    r.TypeCode = app.Shapes.m_ShapeCodes[static_cast<size_t>(i % shapes)].CustomCode;
    for (int k = 0; k < 5; ++k) r.PartLength[k] = 300 + 10 * k;
    r.TotalLength = 1500;
    r.SumPiece = 12;
    r.RealWeight = 30;
    r.StandardLengthCodeA = 4;
    r.StandardPieceA = 3;
    r.StandardLengthCodeB = i % 4 == 0 ? 2 : -1;
  }
  std::vector<int> rows(static_cast<size_t>(count));
  std::iota(rows.begin(), rows.end(), 0);
  QTemporaryDir dir;
  const rbtime::LocalDateTime date{2024, 4, 1, 9, 0, 0};
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("summary.pdf"));
    CSummaryListPrintJob summary(app, rows, "得意先", date);
    if (summary.PrintOnPrinter(printer, summary.m_page) != EPrintOutcome::Printed)
      state.SkipWithError("summary not printed");
    printer.setOutputFileName(dir.filePath("tags.pdf"));
    CTagListPrintJob tags(app, rows, 1, "得意先", "現場", date);
    if (tags.PrintOnPrinter(printer, tags.m_page) != EPrintOutcome::Printed)
      state.SkipWithError("tag list not printed");
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FabListPrintToPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
