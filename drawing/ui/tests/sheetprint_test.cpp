// Printing the sheet into PDF files: the paper factor and sheet size by paper, every page of the
// sheet on landscape pages and the file written named at the end, the PDF file on A3 or the
// paper chosen for it and remembered, a sheet without pages, the
// remembered printer and its two questions, a remembered PDF file, nothing to print before a
// member is chosen, a failed job told with its reason, the list's sketches in their own
// columns on the painted page, and the span band's thin lines broken behind the elevation's
// labels they cross on the painted page.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "common/db/printerselect.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/dbfixture.h"
#include "common/print/printerchooser.h"
#include "common/print/testing/pdfdestination.h"
#include "common/print/testing/pdftools.h"
#include "drawing/recordingpainter.h"
#include "drawing/sheetview.h"
#include "drawing/ui/qtsheetpainter.h"
#include "drawing/ui/sheetprint.h"
#include "drawing/ui/tests/sheetfixture.h"
#include "common/db/testing/nofault.h"

namespace {

class SheetPrintTest : public drawingtest::CSheetTest {
 protected:
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser{out.Path()};
  rbprint::CScopedPrinterChooser scopedChooser{chooser};
  std::string remembered = out / "remembered.pdf";
  // The remembered printer, printing into a file: the paper of its code, landscape.
  std::function<bool(QPrinter&, const CPrinterSelection&)> IntoFile() {
    return [this](QPrinter& printer, const CPrinterSelection& selection) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(remembered));
      ApplyRememberedPaper(printer, selection.PaperCode);
      return true;
    };
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages) texts.push_back(m.text);
    return texts;
  }
  // The end of a print into a PDF file, which names it.
  static std::string Done(const std::string& pdf) {
    return "印刷が終了しました。\nFILE : [ " + pdf + " ]";
  }
};

TEST_F(SheetPrintTest, PaperGivesFactorAndSheetSize) {
  struct Case {
    QPageSize::PageSizeId paper;
    int width, height;
  } cases[] = {{QPageSize::A4, 2970, 2100},
               {QPageSize::JisB4, 3540, 2503},
               {QPageSize::A3, 4200, 2970},
               {QPageSize::Letter, 4200, 2970}};
  for (const Case& c : cases) {
    chooser.m_userSettings = [&](QPrinter& printer) {
      printer.setPageSize(QPageSize(c.paper));
      printer.setPageOrientation(QPageLayout::Portrait);
    };
    CSheetPrintJob job(*doc);
    EXPECT_EQ(job.PrintWithPrintDialog(job.m_page), EPrintOutcome::Printed) << c.width;
    EXPECT_EQ(job.m_sheet.m_SheetWidth, c.width);
    EXPECT_EQ(job.m_sheet.m_SheetHeight, c.height);
    EXPECT_EQ(job.m_sheet.m_SheetBottom, 50 - c.height);
    const std::string pdf = chooser.m_files.back();
    EXPECT_EQ(rbprinttest::PdfPageCount(pdf), doc->m_PageCount);
    const auto size = rbprinttest::PdfFirstPageSize(pdf);
    EXPECT_GT(size.width, size.height) << "landscape, " << c.width;
  }
  EXPECT_EQ(PaperFactorForCode(kPaperCodeA4), 297.0 / 420.0);
  EXPECT_EQ(PaperFactorForCode(kPaperCodeB4), 354.0 / 420.0);
  EXPECT_EQ(PaperCodeOf(QPageSize(QPageSize::A4)), kPaperCodeA4);
  EXPECT_EQ(PaperCodeOf(PageSizeOfCode(kPaperCodeB4)), kPaperCodeB4);
  EXPECT_EQ(PaperFactorForCode(kPaperCodeA3), 1.0);
  for (int code : {kPaperCodeA3, kPaperCodeA4, kPaperCodeB4})
    EXPECT_EQ(PaperCodeOf(PageSizeOfCode(code)), code);
  EXPECT_EQ(PaperCodeOf(QPageSize(QPageSize::A3)), kPaperCodeA3);
  EXPECT_EQ(PaperCodeOf(QPageSize(QPageSize::Letter)), 0);
  EXPECT_FALSE(PageSizeOfCode(0).isValid());
}

// A PDF file is offered the sheet's own paper first: taken as offered, every page is on
// landscape A3.
TEST_F(SheetPrintTest, EveryPageOnLandscapeA3WithFrameBandListAndElevation) {
  ASSERT_TRUE(ForgetPrinterSelect(fx.ProgramFolder()));
  ui.QueueAnswer(rbui::Answer::Ok);  // the end, naming the file
  ui.QueueAnswer(rbui::Answer::No);  // do not keep the printer
  EXPECT_EQ(PrintSheet(*doc, fx.ProgramFolder(), IntoFile()), EPrintOutcome::Printed);
  ASSERT_EQ(chooser.m_files.size(), 1u);
  const std::string pdf = chooser.m_files[0];
  EXPECT_EQ(rbprinttest::PdfPageCount(pdf), 2);
  const auto size = rbprinttest::PdfFirstPageSize(pdf);
  EXPECT_NEAR(size.width, 1190.55, 1);
  EXPECT_NEAR(size.height, 841.89, 1);
  const std::string text = rbprinttest::PdfText(pdf);
  EXPECT_NE(text.find("工事名称"), std::string::npos);
  EXPECT_NE(text.find("S01"), std::string::npos);
  EXPECT_NE(text.find("S02"), std::string::npos);
  // Each page holds its girder parts: the girder marks of the band and the list, the list's
  // rows, the elevation's piece labels (diameter, count of identical chains, length).
  for (int page = 1; page <= 2; ++page) {
    const std::string pageText = rbprinttest::PdfText(pdf, page, page);
    for (const char* part : {"G5", "スタラップ", "D25-2 ", "D19-2 "})
      EXPECT_NE(pageText.find(part), std::string::npos) << page << " " << part << "\n" << pageText;
  }
  // The job ends with a beep and, printed into a PDF file, says where the file went, as the CAD
  // data command does; then the save question.
  EXPECT_EQ(Texts(), (std::vector<std::string>{Done(pdf), kMsgSavePrinter}));
  EXPECT_EQ(ui.messages[0].caption, "確認");
  EXPECT_EQ(ui.messages[1].caption, kBarSheetsTitle);
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(SheetPrintTest, ASheetWithoutPagesPrintsNoPage) {
  CBarSheetsDoc empty(app);
  ASSERT_EQ(empty.m_PageCount, 0);
  CSheetPrintJob job(empty);
  EXPECT_EQ(job.PrintWithPrintDialog(job.m_page), EPrintOutcome::Empty);
  EXPECT_EQ(chooser.m_nCalls, 1);
  for (const std::string& file : chooser.m_files) EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SheetPrintTest, RememberedPrinterAndTheTwoQuestions) {
  const std::string folder = fx.ProgramFolder();
  // Chosen in the dialog, kept: the paper of the choice is remembered.
  chooser.m_userSettings = [](QPrinter& printer) { printer.setPageSize(QPageSize(QPageSize::A4)); };
  ui.QueueAnswer(rbui::Answer::Ok);
  ui.QueueAnswer(rbui::Answer::Yes);
  EXPECT_EQ(PrintSheet(*doc, folder, IntoFile()), EPrintOutcome::Printed);
  EXPECT_EQ(Texts(), (std::vector<std::string>{Done(chooser.m_files.back()), kMsgSavePrinter}));
  ASSERT_TRUE(LoadPrinterSelect(folder, dbtest::NoFault()).has_value());
  EXPECT_EQ(LoadPrinterSelect(folder, dbtest::NoFault())->PaperCode, kPaperCodeA4);

  // Yes to the first question: printed at once, without the chooser, and nothing asked after.
  ui.messages.clear();
  ui.QueueAnswer(rbui::Answer::Yes);
  EXPECT_EQ(PrintSheet(*doc, folder, IntoFile()), EPrintOutcome::Printed);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kMsgUseLastPrinter, Done(remembered)}));
  EXPECT_EQ(ui.messages[0].caption, kBarSheetsTitle);
  EXPECT_EQ(chooser.m_nCalls, 1);
  EXPECT_EQ(rbprinttest::PdfPageCount(remembered), 2);
  EXPECT_NEAR(rbprinttest::PdfFirstPageSize(remembered).width, 841.89, 1);

  // No to the first question: the dialog, then No to saving forgets the printer ...
  ui.messages.clear();
  ui.QueueAnswer(rbui::Answer::No);
  ui.QueueAnswer(rbui::Answer::Ok);
  ui.QueueAnswer(rbui::Answer::No);
  EXPECT_EQ(PrintSheet(*doc, folder, IntoFile()), EPrintOutcome::Printed);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kMsgUseLastPrinter, Done(chooser.m_files.back()),
                                               kMsgSavePrinter}));
  EXPECT_FALSE(LoadPrinterSelect(folder, dbtest::NoFault()).has_value());
  // ... so the next print asks no first question.
  ui.messages.clear();
  ui.QueueAnswer(rbui::Answer::Ok);
  ui.QueueAnswer(rbui::Answer::No);
  PrintSheet(*doc, folder, IntoFile());
  EXPECT_EQ(Texts(), (std::vector<std::string>{Done(chooser.m_files.back()), kMsgSavePrinter}));

  // Without "BSPRSEL.mdb" nothing is asked and nothing is made.
  std::filesystem::remove(folder + "/" + kPrinterSelectDbFile);
  ui.messages.clear();
  EXPECT_EQ(PrintSheet(*doc, folder, IntoFile()), EPrintOutcome::Printed);
  EXPECT_EQ(Texts(), (std::vector<std::string>{Done(chooser.m_files.back())}));
  EXPECT_FALSE(PrinterSelectExists(folder));
  ui.messages.clear();
  // A cancelled dialog prints nothing and asks nothing.
  chooser.m_bCancel = true;
  EXPECT_EQ(PrintSheet(*doc, folder, IntoFile()), EPrintOutcome::Cancelled);
  EXPECT_TRUE(ui.messages.empty());
}

// A PDF file chosen and kept ("[PrinterSelect]" holds no driver, device or port) is not taken
// for a printer on the next print: only the file's name is asked and the sheet is printed into
// it.
TEST_F(SheetPrintTest, ARememberedPdfFileAsksForItsNameAndPrints) {
  const std::string folder = fx.ProgramFolder();
  const std::string first = out / "first.pdf";
  {
    rbprinttest::CPdfDestinationAnswers answers(first);
    ui.QueueAnswer(rbui::Answer::Ok);   // the end, naming the file
    ui.QueueAnswer(rbui::Answer::Yes);  // keep it
    EXPECT_EQ(PrintSheet(*doc, folder), EPrintOutcome::Printed);
    EXPECT_EQ(answers.m_printDialogs, 0);
  }
  EXPECT_EQ(rbprinttest::PdfPageCount(first), 2);
  const std::optional<CPrinterSelection> kept = LoadPrinterSelect(folder, dbtest::NoFault());
  ASSERT_TRUE(kept.has_value());
  EXPECT_TRUE(IsRememberedFile(*kept));

  // Yes to the first question: the save dialog alone (no destination list), then the pages.
  const std::string again = out / "again.pdf";
  rbprinttest::CPdfDestinationAnswers answers(again);
  ui.messages.clear();
  ui.beeps = 0;
  ui.QueueAnswer(rbui::Answer::Yes);
  EXPECT_EQ(PrintSheet(*doc, folder), EPrintOutcome::Printed);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kMsgUseLastPrinter, Done(again)}));
  EXPECT_TRUE(answers.m_offered.empty());
  EXPECT_FALSE(answers.m_suggested.empty());
  EXPECT_EQ(rbprinttest::PdfPageCount(again), 2);
  EXPECT_GT(rbprinttest::PdfFirstPageSize(again).width, rbprinttest::PdfFirstPageSize(again).height);
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_EQ(LoadPrinterSelect(folder, dbtest::NoFault()), kept);

  // No name given: nothing printed, nothing said after the question.
  rbprinttest::CPdfDestinationAnswers cancel("");
  ui.messages.clear();
  ui.QueueAnswer(rbui::Answer::Yes);
  EXPECT_EQ(PrintSheet(*doc, folder), EPrintOutcome::Cancelled);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kMsgUseLastPrinter}));
  EXPECT_FALSE(IsRememberedFile(CPrinterSelection{kPaperCodeA4, "", "Office", ""}));
}

// "PDFファイル" writes the A3 sheet at full size without an A3 printer (scale box "1: 75", not
// "1: 75(70.7%)" on A4). The PDF route offers the paper, A3 first, A4 and B4 beside it; the choice is remembered as a printer's is,
// and a remembered PDF file is written on its paper again.
TEST_F(SheetPrintTest, APdfOfTheSheetOnA3FromThePdfRouteAndA4StillOffered) {
  const std::string folder = fx.ProgramFolder();
  struct Case {
    const char* name;
    std::optional<QPageSize::PageSizeId> answer;  // unset: the paper offered first
    double width, height;                         // points, landscape
    int code;                                     // remembered in "[Index]"
    bool scaled;                                  // the scale box's long form, 70.7 %
  } cases[] = {
      {"A3 as offered", std::nullopt, 1190.55, 841.89, kPaperCodeA3, false},
      {"A4 chosen", QPageSize::A4, 841.89, 595.28, kPaperCodeA4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ForgetPrinterSelect(folder));
    const std::string chosen = out / (std::string("chosen-") + std::to_string(c.code) + ".pdf");
    {
      rbprinttest::CPdfDestinationAnswers answers(chosen);
      answers.m_paper = c.answer;
      ui.messages.clear();
      ui.QueueAnswer(rbui::Answer::Ok);   // the end, naming the file
      ui.QueueAnswer(rbui::Answer::Yes);  // keep it
      EXPECT_EQ(PrintSheet(*doc, folder), EPrintOutcome::Printed);
      const std::vector<QPageSize::PageSizeId>& papers = answers.m_paperOffer.m_papers;
      EXPECT_EQ(answers.m_paperOffer.m_first, QPageSize::A3);
      for (QPageSize::PageSizeId paper : {QPageSize::A3, QPageSize::A4})
        EXPECT_NE(std::find(papers.begin(), papers.end(), paper), papers.end());
    }
    const auto size = rbprinttest::PdfFirstPageSize(chosen);
    EXPECT_NEAR(size.width, c.width, 1);
    EXPECT_NEAR(size.height, c.height, 1);
    EXPECT_EQ(rbprinttest::PdfPageCount(chosen), 2);
    const std::string scale = rbprinttest::PdfText(chosen, 1, 1);
    EXPECT_NE(scale.find("1: 75"), std::string::npos) << scale;
    EXPECT_EQ(scale.find("70.7%") != std::string::npos, c.scaled) << scale;
    const std::optional<CPrinterSelection> kept = LoadPrinterSelect(folder, dbtest::NoFault());
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->PaperCode, c.code);
    EXPECT_TRUE(IsRememberedFile(*kept));

    // The remembered PDF file: only its name is asked, and it is written on the same paper.
    const std::string again = out / (std::string("again-") + std::to_string(c.code) + ".pdf");
    rbprinttest::CPdfDestinationAnswers answers(again);
    ui.QueueAnswer(rbui::Answer::Yes);  // use it
    ui.QueueAnswer(rbui::Answer::Ok);   // the end
    EXPECT_EQ(PrintSheet(*doc, folder), EPrintOutcome::Printed);
    EXPECT_TRUE(answers.m_offered.empty());
    EXPECT_NEAR(rbprinttest::PdfFirstPageSize(again).width, c.width, 1);
    EXPECT_NEAR(rbprinttest::PdfFirstPageSize(again).height, c.height, 1);
  }
  // A remembered PDF file of no known paper is written on the sheet's A3.
  ASSERT_TRUE(SavePrinterSelect(folder, CPrinterSelection{0, "", "", ""}));
  const std::string unknown = out / "unknown.pdf";
  rbprinttest::CPdfDestinationAnswers answers(unknown);
  ui.QueueAnswer(rbui::Answer::Yes);
  ui.QueueAnswer(rbui::Answer::Ok);
  EXPECT_EQ(PrintSheet(*doc, folder), EPrintOutcome::Printed);
  EXPECT_NEAR(rbprinttest::PdfFirstPageSize(unknown).width, 1190.55, 1);
}

// A remembered printer whose row cannot be read is told before anything is asked; the sheet is
// printed on the printer chosen in the dialog, and that choice is neither stored over the row
// nor does it delete it (no save question).
TEST_F(SheetPrintTest, AnUnreadableRememberedPrinterIsToldAndNotStoredOver) {
  const std::string folder = fx.ProgramFolder();
  ASSERT_TRUE(SavePrinterSelect(folder, CPrinterSelection{kPaperCodeA4, "", "Office", ""}));
  const std::string path = folder + "/" + kPrinterSelectDbFile;
  CDbConnection::Get(path)->Exec("UPDATE [PrinterSelect] SET [Index] = X'FF00'");
  ui.QueueAnswer(rbui::Answer::Ok);  // the fault
  ui.QueueAnswer(rbui::Answer::Ok);  // the end, naming the file
  EXPECT_EQ(PrintSheet(*doc, folder, IntoFile()), EPrintOutcome::Printed);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text.rfind(std::string(kSettingPrinterSelect) + "を読めません。\n" + path,
                                      0),
            0u)
      << ui.messages[0].text;
  EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionError);
  EXPECT_EQ(ui.messages[1].text, Done(chooser.m_files.back()));
  EXPECT_EQ(chooser.m_nCalls, 1);
  EXPECT_EQ(std::get<std::int64_t>(CDbConnection::Get(path)->QueryValue(
                "SELECT COUNT(*) FROM [PrinterSelect] WHERE typeof([Index]) = 'blob'")),
            1);
}

// Before a member is chosen the sheet has no page: that is said, and nothing is asked (neither
// the remembered printer nor the save question).
TEST_F(SheetPrintTest, NothingChosenSaysThereIsNothingToPrint) {
  ASSERT_TRUE(SavePrinterSelect(fx.ProgramFolder(), CPrinterSelection{kPaperCodeA4, "", "", ""}));
  CBarSheetsDoc empty(app);
  ASSERT_EQ(empty.m_PageCount, 0);
  EXPECT_EQ(PrintSheet(empty, fx.ProgramFolder(), IntoFile()), EPrintOutcome::Empty);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"印刷するページがありません。"}));
  EXPECT_EQ(chooser.m_nCalls + chooser.m_nFileCalls, 0);
  EXPECT_FALSE(std::filesystem::exists(remembered));
  EXPECT_TRUE(LoadPrinterSelect(fx.ProgramFolder(), dbtest::NoFault()).has_value());
}

// A girder that cannot be drawn (a span of 0 mm; a mark without its section) is refused with its
// reason, in the form its choice told it: no titled empty page, nothing asked, nothing written.
TEST_F(SheetPrintTest, AGirderThatCannotBeDrawnIsRefusedWithItsReason) {
  ASSERT_TRUE(SavePrinterSelect(fx.ProgramFolder(), CPrinterSelection{kPaperCodeA4, "", "", ""}));
  for (const auto& [run, reason] : drawingtest::SaveRefusedGirders(fx.ProjectFolder())) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(doc->SelectGirder(run));
    Forget();
    EXPECT_EQ(PrintSheet(*doc, fx.ProgramFolder(), IntoFile()), EPrintOutcome::Empty);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"この梁は作図できません。\n" + reason}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, rbui::Icon::Warning);
    EXPECT_EQ(chooser.m_nCalls + chooser.m_nFileCalls, 0);
    EXPECT_FALSE(std::filesystem::exists(remembered));
    EXPECT_TRUE(std::filesystem::is_empty(out.Path()));
  }
}

// A blank A3 sheet at 127 dpi: half a device pixel per 0.1 mm unit (the image is no paper, so
// the paper factor is 1).
QImage BlankA3Image() {
  QImage image(2100, 1485, QImage::Format_Grayscale8);
  image.setDotsPerMeterX(5000);
  image.setDotsPerMeterY(5000);
  image.fill(Qt::white);
  return image;
}

// Page 1 of the sheet painted by the print job on a blank A3 image.
QImage PrintedFirstPage(CBarSheetsDoc& doc) {
  QImage image = BlankA3Image();
  CSheetPrintJob job(doc);
  QPainter painter(&image);
  CPrintInfo info;
  info.m_pDevice = &image;
  info.m_nCurPage = 1;
  job.BeginPrinting(painter, info);
  job.PrintPage(painter, info);
  job.EndPrinting(painter, info);
  return image;
}

// On screen and paper the stirrup and tie sketches stand in their own columns, not over a
// column's line or in the neighbour. Page 1 of the five-span girder has twelve positions in
// columns of 23 mm (16 columns passed); the page is painted twice, with and without the sketch
// shapes, and what differs (the sketches) lies inside the columns, clear of their lines.
TEST_F(SheetPrintTest, SketchesStandInTheirColumnsOnThePaintedPage) {
  const QImage with = PrintedFirstPage(*doc);
  // The stirrup's sheet shape and the catalogue's tie and width-tie shapes taken away.
  for (CShapeRecord& shape : app.m_SheetShapes) shape = CShapeRecord{};
  for (int code : {3081, 3084}) {
    const int i = app.m_Catalogue.FindMainCode(code);
    ASSERT_GE(i, 0) << code;
    app.m_Catalogue.m_ShapeCodes[static_cast<size_t>(i)].MainCode = 0;
  }
  const QImage without = PrintedFirstPage(*doc);

  // Columns from 32 mm, 23 mm wide: device x 135 + 115 i (the sheet 5 mm left of the paper).
  constexpr int kFirst = 135, kWidth = 115, kColumns = 12;
  std::vector<int> inColumn(kColumns, 0);
  int outside = 0, total = 0;
  for (int y = 0; y < with.height(); ++y) {
    const uchar* a = with.constScanLine(y);
    const uchar* b = without.constScanLine(y);
    for (int x = 0; x < with.width(); ++x) {
      if (a[x] == b[x]) continue;
      ++total;
      const int column = (x - kFirst) / kWidth, offset = (x - kFirst) % kWidth;
      if (x < kFirst || column >= kColumns || offset < 2 || offset > kWidth - 2)
        ++outside;
      else
        ++inColumn[static_cast<size_t>(column)];
    }
  }
  EXPECT_GT(total, 0);
  EXPECT_EQ(outside, 0);
  // Here only each span's centre zone has its stirrup and width-tie blocks.
  for (int i = 1; i < kColumns; i += 3) EXPECT_GT(inColumn[static_cast<size_t>(i)], 0) << i;
}

// Four 15 m spans of G5 on the drawing project whose stock table holds lengths only up to
// 5.5 m, read at the program's start (run 90): its welded D25 top bars are cut so that
// 「D25-2 5500」 stands over every inner column, both faces' dashed lines across it.
class StockedSheetPrintTest : public SheetPrintTest {
 protected:
  void BeforeStart() override {
    Project()->Exec("DELETE FROM [StockList] WHERE [Length] > 5500");
    CGirderRegistration run = girdertest::MakeRegistration(90, "R90", 2, 1, 2, {"G5"});
    girdertest::RepeatFirstSpan(run, 4, {15000});
    SaveGirderRun(fx.ProjectFolder(), run);
  }
};

// On the printed page the span band's thin lines (the column faces' dashed lines, the axes'
// chain lines) leave the elevation's texts clear: the page is painted by the print job and again
// without the span band, and no pixel that differs (the band's ink) lies inside a text's glyph
// box, while the faces' lines do run on above and below the labels they cross.
TEST_F(StockedSheetPrintTest, ColumnFaceLinesLeaveTheLabelsClearOnThePrintedPage) {
  ASSERT_TRUE(doc->SelectGirder(90));
  ASSERT_TRUE(doc->ShowsGirderBars()) << doc->Refusal();
  ASSERT_EQ(doc->m_ScaleDenominator, 200);
  const QImage with = PrintedFirstPage(*doc);
  QImage without = BlankA3Image();
  rbdraw::CSheetView sheet;
  sheet.SetPrintSheet(1.0);
  const rbdraw::CGirderViewLayout layout = rbdraw::CSheetView::LayOutGirderView(*doc, 0);
  rbdraw::CRecordingPainter labels;
  sheet.DrawGirderView(&labels, doc.get(), 1.0, layout);
  EXPECT_GE(std::count_if(labels.calls.begin(), labels.calls.end(),
                          [](const std::string& c) {
                            return c.find("D25-2 5500") != std::string::npos;
                          }),
            3);
  {
    QPainter painter(&without);
    rbdraw::CQtSheetPainter p(painter, 0.5, QPointF(0, 0));
    sheet.DrawTitleFrame(&p, rbdraw::TitleFrameDataOf(*doc), 1.0, false, 0);
    sheet.DrawGirderView(&p, doc.get(), 1.0, layout);
  }
  int inside = 0, crossed = 0;
  const std::vector<rbdraw::CTextExtent> boxes = layout.TextBoxes(sheet, 1.0);
  ASSERT_FALSE(boxes.empty());
  auto band = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < with.width() && y < with.height() &&
           with.constScanLine(y)[x] != without.constScanLine(y)[x];
  };
  for (const rbdraw::CTextExtent& b : boxes) {
    // Device pixels: half the sheet's units, y down.
    const int left = static_cast<int>(std::ceil(b.left * 0.5));
    const int right = static_cast<int>(b.right * 0.5);
    const int top = static_cast<int>(std::ceil(-b.top * 0.5));
    const int foot = static_cast<int>(-b.foot * 0.5);
    for (int y = top; y <= foot; ++y)
      for (int x = left; x <= right; ++x) inside += band(x, y);
    // A line running on past the label: the band's ink within 4 mm above and below it in one
    // column of pixels.
    for (int x = left; x <= right; ++x) {
      int above = 0, below = 0;
      for (int d = 1; d <= 20; ++d) above += band(x, top - d), below += band(x, foot + d);
      if (above > 0 && below > 0) {
        ++crossed;
        break;
      }
    }
  }
  EXPECT_EQ(inside, 0);
  EXPECT_GE(crossed, 6);
}

// A job that cannot write its output is told, with the reason, instead of ending silently.
TEST_F(SheetPrintTest, AFailedJobSaysWhy) {
  std::filesystem::remove(fx.ProgramFolder() + "/" + kPrinterSelectDbFile);
  rbprint::CPdfPrinterChooser nowhere(out / "missing/folder");
  rbprint::CScopedPrinterChooser scoped(nowhere);
  EXPECT_EQ(PrintSheet(*doc, fx.ProgramFolder(), IntoFile()), EPrintOutcome::Failed);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text.rfind("印刷できませんでした。\n", 0), 0u) << ui.messages[0].text;
  EXPECT_EQ(ui.beeps, 1);  // the start only
}

}  // namespace
