// Runs of several documents on one chosen printer, the paper of a PDF file offered by the print
// destination, and the recording print document.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QPrinter>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/print/dlgprintdestination.h"
#include "common/print/printerchooser.h"
#include "common/print/printjob.h"
#include "common/print/testing/pdfdestination.h"
#include "common/print/testing/pdftools.h"
#include "common/print/testing/qtapp.h"
#include "common/print/testing/recordingdocument.h"

namespace {

// `pages` pages, each with its name and page number as text.
class CPagesJob : public CPrintJob {
 public:
  CPagesJob(std::string name, int pages, CPrintPage page = CPrintPage{}) : m_pages(pages) {
    m_strJobName = std::move(name);
    m_page = page;
  }
  void BeginPrinting(QPainter& dc, CPrintInfo& info) override {
    CPrintJob::BeginPrinting(dc, info);
    info.m_nMaxPage = m_pages;
  }
  void PrintPage(QPainter& dc, CPrintInfo& info) override {
    dc.setFont(m_pFont40->Font());
    dc.drawText(200, 400, QString::fromStdString(m_strJobName + " P" +
                                                 std::to_string(info.m_nCurPage)));
    ++printed;
  }
  int printed = 0;

 private:
  int m_pages;
};

class PrintRunTest : public ::testing::Test {
 protected:
  void SetUp() override { rbprinttest::TestApp(); }
  CProjectFixture m_fixture;
  CCurrentDirectory m_cwd{m_fixture.ProgramFolder()};
  CTempFolder m_out;
  rbprint::CPdfPrinterChooser m_chooser{m_out.Path()};
  rbprint::CScopedPrinterChooser m_scoped{m_chooser};
};

// Form A and form B of a tag print, say: one printer choice, one PDF per document, each on the
// page its job asks for.
TEST_F(PrintRunTest, SeveralDocumentsInOneRunGiveOneFileEach) {
  CPagesJob formA("FORMA", 2);
  CPagesJob empty("EMPTY", 0);
  CPagesJob formB("FORMB", 1, CPrintPage::A4(QPageLayout::Portrait));
  QPrinter printer(QPrinter::HighResolution);
  EXPECT_EQ(PrintJobsWithPrintDialog(printer, {&formA, &empty, &formB}),
            EPrintOutcome::Printed);
  EXPECT_EQ(m_chooser.m_nCalls, 1);
  ASSERT_EQ(m_chooser.m_files.size(), 3u);
  EXPECT_EQ(rbprinttest::PdfPageCount(m_chooser.m_files[0]), 2);
  EXPECT_FALSE(std::filesystem::exists(m_chooser.m_files[1]));  // the empty job left no file
  EXPECT_EQ(rbprinttest::PdfPageCount(m_chooser.m_files[2]), 1);
  EXPECT_NE(rbprinttest::PdfText(m_chooser.m_files[0], 2, 2).find("FORMA P2"), std::string::npos);
  EXPECT_NE(rbprinttest::PdfText(m_chooser.m_files[2]).find("FORMB P1"), std::string::npos);
  EXPECT_GT(rbprinttest::PdfFirstPageSize(m_chooser.m_files[0]).width,
            rbprinttest::PdfFirstPageSize(m_chooser.m_files[0]).height);
  EXPECT_LT(rbprinttest::PdfFirstPageSize(m_chooser.m_files[2]).width,
            rbprinttest::PdfFirstPageSize(m_chooser.m_files[2]).height);
  EXPECT_EQ(formA.m_lastOutcome, EPrintOutcome::Printed);
  EXPECT_EQ(empty.m_lastOutcome, EPrintOutcome::Empty);
}

TEST_F(PrintRunTest, RunOutcomes) {
  struct Case {
    const char* name;
    bool cancel;
    bool unwritable;
    std::vector<int> pages;
    EPrintOutcome outcome;
    std::vector<int> printed;  // pages each job printed
  };
  const Case cases[] = {
      {"cancelled: no job runs", true, false, {1, 1}, EPrintOutcome::Cancelled, {0, 0}},
      {"unwritable: the run stops", false, true, {1, 1}, EPrintOutcome::Failed, {0, 0}},
      {"all empty", false, false, {0, 0}, EPrintOutcome::Empty, {0, 0}},
      {"one printed", false, false, {0, 3}, EPrintOutcome::Printed, {0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTempFolder out;
    rbprint::CPdfPrinterChooser chooser(out.Path());
    chooser.m_bCancel = c.cancel;
    if (c.unwritable)
      chooser.m_userSettings = [](QPrinter& printer) {
        printer.setOutputFileName("/nonexistent-folder/print.pdf");
      };
    rbprint::CScopedPrinterChooser scoped(chooser);
    CPagesJob first("ONE", c.pages[0]), second("TWO", c.pages[1]);
    QPrinter printer(QPrinter::HighResolution);
    EXPECT_EQ(PrintJobsWithPrintDialog(printer, {&first, &second}), c.outcome);
    EXPECT_EQ((std::vector<int>{first.printed, second.printed}), c.printed);
    if (c.outcome != EPrintOutcome::Printed) {
      EXPECT_TRUE(std::filesystem::is_empty(out.Path()));
    }
  }
}

// Every run offers a PDF file beside the installed printers, so a print run has somewhere to go
// when no printer is installed.
TEST_F(PrintRunTest, PdfFileIsOfferedBesideThePrinters) {
  const std::vector<std::string> offered = rbprint::PrintDestinations();
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(offered.back(), rbprint::kPdfFileDestination);
  EXPECT_EQ(std::string(rbprint::kPdfFileDestination), "PDFファイル") << "offered in Japanese";
  EXPECT_EQ(offered.size(), static_cast<size_t>(QPrinterInfo::availablePrinterNames().size()) + 1);

  rbprint::CDlgPrintDestination dialog(offered, "no such printer");
  EXPECT_EQ(dialog.Destinations(), offered);
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    EXPECT_EQ(dialog.Chosen(), rbprint::kPdfFileDestination) << "the only entry is selected";
    EXPECT_EQ(dialog.List()->item(0)->text(), QString::fromUtf8(rbprint::kPdfFileDestination));
  }
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
}

TEST_F(PrintRunTest, PdfFileDestinationWritesTheChosenFile) {
  rbprint::SetOutputFolder(m_out.Path());
  const std::string file = m_out.Path() + "/list";  // the extension is added
  {
    rbprinttest::CPdfDestinationAnswers answers(file);
    CPagesJob job("部材一覧", 2);
    job.Print();
    EXPECT_EQ(job.m_lastOutcome, EPrintOutcome::Printed);
    EXPECT_EQ(answers.m_offered.back(), rbprint::kPdfFileDestination);
    EXPECT_EQ(answers.m_suggested, m_out.Path() + "/部材一覧.pdf")
        << "the save dialog starts in the project folder with the job's name";
    EXPECT_EQ(answers.m_printDialogs, 0);
    EXPECT_EQ(rbprinttest::PdfPageCount(file + ".pdf"), 2);
    EXPECT_NE(rbprinttest::PdfText(file + ".pdf").find("部材一覧 P1"), std::string::npos);
  }
  {
    // Several documents of one run: each gets its own file beside the first.
    rbprinttest::CPdfDestinationAnswers answers(m_out.Path() + "/forms.pdf");
    CPagesJob formA("FORMA", 1), formB("FORMB", 1);
    QPrinter printer(QPrinter::HighResolution);
    EXPECT_EQ(PrintJobsWithPrintDialog(printer, {&formA, &formB}), EPrintOutcome::Printed);
    EXPECT_NE(rbprinttest::PdfText(m_out.Path() + "/forms.pdf").find("FORMA"), std::string::npos);
    EXPECT_NE(rbprinttest::PdfText(m_out.Path() + "/forms-2.pdf").find("FORMB"),
              std::string::npos);
  }
  {
    // A file that cannot be written: the failure says why.
    rbui::CRecordingUi ui;
    rbui::CScopedUi scopedUi(ui);
    rbprinttest::CPdfDestinationAnswers answers("/nonexistent-folder/list.pdf");
    CPagesJob job("LIST", 1);
    job.Print();
    EXPECT_EQ(job.m_lastOutcome, EPrintOutcome::Failed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "印刷できませんでした。\nファイルに書き込めませんでした。\n"
              "/nonexistent-folder/list.pdf");
  }
  rbprint::SetOutputFolder({});
}

// The PDF file's paper is offered only to a job printed on the paper as chosen (a job's own
// paper is set wherever it goes); first comes the job's PDF paper, else the printer's own (what
// such a job printed on before the offer), and an earlier PDF choice of the same printer.
TEST_F(PrintRunTest, PdfPaperIsOfferedToAJobOnTheChosenPaper) {
  using O = QPageLayout::Orientation;
  QPrinter fresh(QPrinter::HighResolution);
  const QPageSize::PageSizeId printerPaper = fresh.pageLayout().pageSize().id();
  CPrintPage sheet = CPrintPage::Paper(EPrintPaper::Chosen, O::Landscape);
  sheet.m_pdfPaper = EPrintPaper::A3;
  struct Case {
    const char* name;
    CPrintPage page;
    bool earlierPdfOnA4;  // the printer was set up for a PDF file on A4 before
    bool offered;
    QPageSize::PageSizeId first;
  } cases[] = {
      {"own paper: nothing offered", CPrintPage::A4(O::Landscape), false, false, QPageSize::A4},
      {"own A3 paper", CPrintPage::Paper(EPrintPaper::A3, O::Landscape), false, false,
       QPageSize::A4},
      {"chosen paper: the printer's first", CPrintPage::AsChosen(), false, true, printerPaper},
      {"chosen paper with a PDF paper", sheet, false, true, QPageSize::A3},
      {"an earlier PDF choice comes first", sheet, true, true, QPageSize::A4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QPrinter printer(QPrinter::HighResolution);
    if (c.earlierPdfOnA4) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(m_out.Path() + "/earlier.pdf"));
      printer.setPageSize(QPageSize(QPageSize::A4));
    }
    const rbprint::CPdfPaperOffer offer = PdfPaperOffer(c.page, printer);
    ASSERT_EQ(offer.Offered(), c.offered);
    if (!c.offered) continue;
    EXPECT_EQ(offer.m_first, c.first);
    for (QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::JisB4, QPageSize::A3})
      EXPECT_NE(std::find(offer.m_papers.begin(), offer.m_papers.end(), paper),
                offer.m_papers.end())
          << rbprint::PdfPaperName(paper);
  }
  // A printer's paper beside the three is offered too, first, so taking the first offer prints
  // on the printer's paper; a custom paper has no name to offer and gives A4.
  const rbprint::CPdfPaperOffer letter = rbprint::PdfPaperOfferFrom(QPageSize::Letter);
  EXPECT_EQ(letter.m_papers,
            (std::vector<QPageSize::PageSizeId>{QPageSize::Letter, QPageSize::A4,
                                                QPageSize::JisB4, QPageSize::A3}));
  EXPECT_EQ(letter.m_first, QPageSize::Letter);
  EXPECT_EQ(rbprint::PdfPaperOfferFrom(QPageSize::Custom).m_first, QPageSize::A4);
}

// The destination list shows the PDF file's paper only when one is offered, open only while
// "PDFファイル" is selected, starting at the offer's first.
TEST_F(PrintRunTest, DestinationListOffersThePdfPaperBesidePdfFileOnly) {
  const std::vector<std::string> destinations = {"Office", rbprint::kPdfFileDestination};
  {
    rbprint::CDlgPrintDestination dialog(destinations, "Office",
                                         rbprint::PdfPaperOfferFrom(QPageSize::A3));
    QComboBox* paper = dialog.PaperBox();
    EXPECT_TRUE(paper->isVisibleTo(&dialog));
    QStringList names;
    for (int i = 0; i < paper->count(); ++i) names << paper->itemText(i);
    EXPECT_EQ(names, (QStringList{"A4", "JIS B4", "A3"}));
    EXPECT_EQ(dialog.PdfPaper(), QPageSize::A3);
    EXPECT_FALSE(paper->isEnabled()) << "a printer's paper is chosen in its print dialog";
    dialog.Select(rbprint::kPdfFileDestination);
    EXPECT_TRUE(paper->isEnabled());
    paper->setCurrentIndex(0);
    EXPECT_EQ(dialog.PdfPaper(), QPageSize::A4);
    dialog.Select("Office");
    EXPECT_FALSE(paper->isEnabled());
  }
  rbprint::CDlgPrintDestination fixed(destinations, rbprint::kPdfFileDestination);
  EXPECT_FALSE(fixed.PaperBox()->isVisibleTo(&fixed));
}

// Through the print run's own dialogs: the paper answered in the destination list is the PDF
// file's; a job with its own paper is offered none and keeps it.
TEST_F(PrintRunTest, PdfFileIsWrittenOnThePaperChosenForIt) {
  constexpr double kA3Long = 1190.55, kA3Short = 841.89, kA4Short = 595.28;
  CPrintPage sheet = CPrintPage::Paper(EPrintPaper::Chosen, QPageLayout::Landscape);
  sheet.m_pdfPaper = EPrintPaper::A3;
  struct Case {
    const char* name;
    CPrintPage page;
    std::optional<QPageSize::PageSizeId> answer;
    bool offered;
    double width, height;
  } cases[] = {
      {"the first offered", sheet, std::nullopt, true, kA3Long, kA3Short},
      {"A4 chosen instead", sheet, QPageSize::A4, true, kA3Short, kA4Short},
      {"own A4 paper", CPrintPage::A4(QPageLayout::Landscape), QPageSize::A3, false, kA3Short,
       kA4Short},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = m_out.Path() + "/paper.pdf";
    std::filesystem::remove(file);
    rbprinttest::CPdfDestinationAnswers answers(file);
    answers.m_paper = c.answer;
    CPagesJob job("PAPER", 1, c.page);
    EXPECT_EQ(job.PrintWithPrintDialog(job.m_page), EPrintOutcome::Printed);
    EXPECT_EQ(answers.m_paperOffer.Offered(), c.offered);
    const rbprinttest::PdfPageSize size = rbprinttest::PdfFirstPageSize(file);
    EXPECT_NEAR(size.width, c.width, 1);
    EXPECT_NEAR(size.height, c.height, 1);
  }
}

// What the recording document keeps: texts at their baseline with their font, lines with their
// pen, rectangles, rotated text with its angle, one record per page.
class CShapesJob : public CPrintJob {
 public:
  CShapesJob() { m_strJobName = "図形"; }
  void BeginPrinting(QPainter& dc, CPrintInfo& info) override {
    CPrintJob::BeginPrinting(dc, info);
    info.m_nMaxPage = 2;
    area = info.m_rectDraw;
  }
  void PrintPage(QPainter& dc, CPrintInfo& info) override {
    dc.setFont(m_pFont40->Font());
    dc.setPen(m_pPen04->Pen());
    dc.drawText(100, 200, "工事名称: ABC");
    dc.drawLine(10, 20, 300, 20);
    dc.drawRect(QRect(50, 60, 400, 100));
    dc.save();
    dc.translate(1000, 1000);
    dc.rotate(-90);
    dc.setFont(m_pFont30->Font());
    dc.drawText(0, 0, QString("P%1").arg(info.m_nCurPage));
    dc.restore();
  }
  QRect area;
};

TEST_F(PrintRunTest, RecordingDocumentKeepsPositionsFontsAndShapes) {
  rbprinttest::CRecordingPrintDocument document(CPrintPage::A4(QPageLayout::Landscape), 600);
  CShapesJob job;
  ASSERT_EQ(job.PrintDocument(document), EPrintOutcome::Printed);
  EXPECT_EQ(document.Name(), "図形");
  EXPECT_TRUE(document.Finished());
  EXPECT_NEAR(job.area.width(), 297 / 25.4 * 600, 1);
  EXPECT_NEAR(job.area.height(), 210 / 25.4 * 600, 1);
  ASSERT_EQ(document.pages.size(), 2u);

  const rbprinttest::CRecordedPage& page = document.pages[0];
  const std::vector<std::string> texts = page.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "工事名称: ABC");
  EXPECT_EQ(texts[1], "P1");
  const rbprinttest::CRecordedText& heading = page.texts.front();
  EXPECT_DOUBLE_EQ(heading.pos.x(), 100);
  EXPECT_DOUBLE_EQ(heading.pos.y(), 200);
  EXPECT_EQ(heading.pixelSize, 94);  // 4 mm at 600 dpi
  EXPECT_EQ(heading.family, "IPAGothic");
  EXPECT_EQ(heading.rotation, 0);
  const rbprinttest::CRecordedText& number = page.texts.back();
  EXPECT_DOUBLE_EQ(number.pos.x(), 1000);
  EXPECT_DOUBLE_EQ(number.pos.y(), 1000);
  EXPECT_EQ(number.rotation, 900);
  EXPECT_EQ(number.pixelSize, 70);

  ASSERT_FALSE(page.lines.empty());
  EXPECT_EQ(page.lines[0].line, QLineF(10, 20, 300, 20));
  EXPECT_EQ(page.lines[0].penWidth, 9);  // 0.4 mm at 600 dpi
  ASSERT_EQ(page.rects.size(), 1u);
  EXPECT_EQ(page.rects[0], QRectF(50, 60, 400, 100));
  EXPECT_EQ(document.pages[1].Texts().back(), "P2");
}

}  // namespace
