// 1,000 fabrication tags on the single sheet, with frames, captions and shape figures, written to
// PDF (limit: 10 seconds).
#include <benchmark/benchmark.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "common/print/testing/qtapp.h"
#include "output/tests/outputfixture.h"
#include "output/ui/fabtagprint.h"

namespace {

void BM_FabTagPrintToPdf(benchmark::State& state) {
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
    r.StandardLengthCodeA = 4;
    r.StandardPieceA = 3;
    r.StandardCutA = 4;
    r.StandardLengthCodeB = -1;
  }
  CTagContext context;
  context.ChargeName = "担当";
  context.CustomerName = "得意先";
  context.ConstructionFullName = "現場";
  context.Setting = {112, 50, 100, 0};
  CTagColorSet colors{};
  colors[1] = 1;
  QTemporaryDir dir;
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("tags.pdf"));
    CFabTagPrintJob job(app, PlanTagRun(app, true, {}, {}, kTagFormSingleSheet), context, colors);
    if (job.Plan().Tags.size() != static_cast<size_t>(count))
      state.SkipWithError("not every record planned");
    if (job.PrintOnPrinter(printer, job.m_page) != EPrintOutcome::Printed)
      state.SkipWithError("tags not printed");
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FabTagPrintToPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
