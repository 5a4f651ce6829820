// 1,000 fabrication tags on the single sheet, with frames, captions and shape figures, written to
// PDF (limit: 10 seconds).
#include <benchmark/benchmark.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "output/ui/fabtagprint.h"
#include "output/ui/tests/fabprintbench.h"

namespace {

// Times a whole tag run, from planning the take-off rows to the written PDF. Rows, texts and
// colours are prepared before the loop, so printer setup, PlanTagRun, job construction and drawing
// are what is measured.
void BM_FabTagPrintToPdf(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  outputtest::CFabPrintBench bench(count, [](CAmountDataRecord& r, int) {
    r.StandardCutA = 4;
    // With no second stock length a record yields one tag; with one it would yield two, and the
    // size check in the loop would fail.
    r.StandardLengthCodeB = -1;
  });
  COutputApp& app = bench.App;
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
// At 8 tags a sheet, 1,000 records fill 125 pages.
BENCHMARK(BM_FabTagPrintToPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
