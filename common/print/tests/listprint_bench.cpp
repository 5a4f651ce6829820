// A 1,000-row list printed to PDF through the common list print job (29 landscape A4 pages).
#include <benchmark/benchmark.h>

#include <QPrinter>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "common/print/listprintjob.h"
#include "common/print/testing/qtapp.h"

namespace {

CListPrintSpec BenchSpec() {
  CListPrintSpec spec;
  spec.m_strTitle = "一覧";
  using A = EListCellAlign;
  // The first number is the column's right edge before scaling, so it grows from column to column;
  // with no table width set, the last one, 1824, is also the width of the frame.
  spec.m_columns = {{"番 号", 116, 58, A::Centre},    {"部位", 284, 200, A::Centre},
                    {"階層", 620, 299, A::Left},      {"基準情報", 1236, 635, A::Left},
                    {"符号", 1432, 1251, A::Left},    {"倍数", 1572, 1557, A::Right},
                    {"連", 1698, 1683, A::Right},     {"個所", 1824, 1761, A::Centre}};
  return spec;
}

void BM_ListPrintToPdf(benchmark::State& state) {
  // Must come before TestApp(), because QApplication picks its platform when it is constructed. A
  // platform already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  rbprinttest::TestApp();
  const int count = static_cast<int>(state.range(0));
  std::vector<std::vector<std::string>> rows;
  // One cell for each column of BenchSpec(), built outside the timed loop; the numbers start at
  // 100001.
  for (int i = 1; i <= count; ++i)
    rows.push_back({std::to_string(100000 + i), "梁", "3FL", "run" + std::to_string(i), "G1",
                    "1 倍", "1 連", "－"});
  QTemporaryDir dir;
  // Printer and job are made anew in each pass, so their setup is timed too; the passes write to
  // the same file name.
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("list.pdf"));
    CListPrintJob job(BenchSpec(), rows, "工事名称: 試験", [](int page, int pages) {
      return "page " + std::to_string(page) + "/" + std::to_string(pages);
    });
    if (job.PrintOnPrinter(printer, job.m_page) != EPrintOutcome::Printed)
      state.SkipWithError("not printed");
  }
  // Counts rows as items, so the reported rate is rows per second.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ListPrintToPdf)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
