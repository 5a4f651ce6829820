// Both fabrication list prints of 1,000 rows with shape figures written to PDF.
#include <benchmark/benchmark.h>

#include <QPrinter>
#include <QTemporaryDir>

#include <numeric>

#include "output/ui/fablistprint.h"
#include "output/ui/tests/fabprintbench.h"

namespace {

// Times one pass that prints the same rows twice, as the summary list and then as the tag list.
// The rows are built before the loop, so only printer setup, job construction and PDF writing are
// measured.
void BM_FabListPrintToPdf(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  outputtest::CFabPrintBench bench(count, [](CAmountDataRecord& r, int i) {
    r.RealWeight = 30;
    // Every fourth row gets a second stock length and the others -1 for none: 250 of 1,000 rows.
    r.StandardLengthCodeB = i % 4 == 0 ? 2 : -1;
  });
  COutputApp& app = bench.App;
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
    // Mode 1 is the layout with the stock columns.
    CTagListPrintJob tags(app, rows, 1, "得意先", "現場", date);
    if (tags.PrintOnPrinter(printer, tags.m_page) != EPrintOutcome::Printed)
      state.SkipWithError("tag list not printed");
  }
  // A row counts once per iteration although both lists print it.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FabListPrintToPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
