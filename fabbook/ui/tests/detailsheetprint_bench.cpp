// 1,000 lines printed as detail sheets into one PDF file: four member kinds (four planned jobs,
// a document each on a printer), a figure with its segment lengths on every line.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "common/print/printerchooser.h"
#include "common/print/testing/qtapp.h"
#include "fabbook/tests/shapefixture.h"
#include "fabbook/ui/detailsheetprint.h"

namespace {

void BM_DetailSheetsToPdf(benchmark::State& state) {
  // Qt reads the platform when the application object is created, so the default must be set
  // before that; a value already in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  rbprinttest::TestApp();
  CFabBookApp app;
  for (int i = 0; i < 20; ++i) {
    CShapeRecord s = fabtest::LineShape(i + 1);
    s.AvailablePoint = 3;
    s.DrawMode = i % 5 == 0 ? 2 : 0;
    s.Fields[1] = {2, "10-10-90-90-50-10-10-50", 0, 20, 20, 0, 3, "", 0};
    s.Fields[2] = {1, "10-80-90-80", 0, 50, 85, 2, 3, "", 0};
    fabtest::PutShape(app.Shapes, i, s);
  }
  std::vector<CFabBookLine> lines(1000);
  for (int i = 0; i < 1000; ++i) {
    CFabBookLine& l = lines[static_cast<std::size_t>(i)];
    l.PartCode = 1001 + i / 250;
    l.FloorIndex = 1;
    l.Group = "X" + std::to_string(i / 20);
    l.Mark = "G" + std::to_string(i);
    l.PartName = "主筋";
    l.TypeCode = 1 + i % 20;
    l.TotalLength = 1000 + i;
    l.PartLength[0] = 400 + i;
    l.PartLength[2] = 600;
    l.Piece = 2;
    l.Multiple = 1;
    l.SubMultiple = 1;
    l.SumPiece = 2;
    l.StandardLengthCode = -1;
  }
  QTemporaryDir dir;
  for (auto _ : state) {
    // Made anew in each pass, so the file count tested below starts afresh.
    rbprint::CPdfPrinterChooser chooser(dir.path().toStdString());
    rbprint::CScopedPrinterChooser scoped(chooser);
    const rbfab::CSheetPrintResult result =
        rbfab::PrintDetailSheets(app, lines, ESheetMode::Normal, rbtime::LocalNow());
    if (result.outcome != EPrintOutcome::Printed || chooser.m_files.size() != 1 ||
        result.files != chooser.m_files)
      state.SkipWithError("not printed");
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
// The fixed count of two keeps the library from repeating the long run until its minimum time is
// reached.
BENCHMARK(BM_DetailSheetsToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
