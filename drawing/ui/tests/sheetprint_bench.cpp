// Printing a 13-page sheet (a 49-span girder) into a PDF file through the sheet's print job, as
// the print command does after the print dialog. Target: under 3 s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/uiservices.h"
#include "common/print/printerchooser.h"
#include "common/print/testing/qtapp.h"
#include "drawing/barsheetsapp.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/ui/sheetprint.h"

namespace {

}  // namespace

// The project, girder and document are built before the loop over state, so the timing covers only
// creating the print job and printing.
static void BM_PrintThirteenPagesToPdf(benchmark::State& state) {
  rbprinttest::OffscreenApp();
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped(ui);
  CProjectFixture fx;
  girdertest::WriteDrawingProject(fx.ProjectFolder());
  CGirderRegistration run = girdertest::MakeRegistration(300, "R49", 2, 1, 2, {"G5"});
  run.Head.Continuous = 49;
  // 49 spans have 50 column ends, so i runs to 49 for the end named X50 and the break leaves
  // before a span 49 is written.
  for (int i = 0; i <= 49; ++i) {
    run.ColumnEnds[static_cast<size_t>(i)] = run.ColumnEnds[0];
    run.ColumnEnds[static_cast<size_t>(i)].SpanName = "X" + std::to_string(i + 1);
    if (i == 49) break;
    run.Spans[static_cast<size_t>(i)] = run.Spans[0];
    run.Spans[static_cast<size_t>(i)].SpanLength = 6000;
  }
  SaveGirderRun(fx.ProjectFolder(), run);
  CDbConnection::Get(fx.ControlDb())
      ->Exec("INSERT INTO [WorkFolder] ([Folder]) VALUES (?)", {fx.ProjectFolder()});
  CBarSheetsApp app;
  app.m_strProgramFolder = fx.ProgramFolder();
  app.FindProjectFolder();
  app.LoadMastersAndSettings();
  CBarSheetsDoc doc(app);
  // At four spans to a page, 48 spans fill 12 pages and the last one needs a 13th; after
  // SkipWithError here the timed loop runs no iteration.
  if (!doc.SelectGirder(300) || doc.m_PageCount != kMaxSheetPages)
    state.SkipWithError("not 13 pages");
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser(out.Path());
  // Declared after the chooser it refers to, so it is destroyed first.
  rbprint::CScopedPrinterChooser scopedChooser(chooser);
  for (auto _ : state) {
    // A fresh job for each iteration, so no print starts from the state an earlier one left in it.
    CSheetPrintJob job(doc);
    if (job.PrintWithPrintDialog(job.m_page) != EPrintOutcome::Printed)
      state.SkipWithError("not printed");
  }
}
BENCHMARK(BM_PrintThirteenPagesToPdf)->Unit(benchmark::kMillisecond);
