#include "common/print/printjob.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/print/printerchooser.h"
#include "common/print/testing/pdftools.h"
#include "common/print/testing/qtapp.h"
#include "common/print/testing/recordingdocument.h"

namespace {

// An image that reports the given resolution, standing in for a printer page.
QImage PageImage(int dpi, int width = 400, int height = 300) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  return image;
}

// A list print: 35 rows of 5 mm a page, page and row marks as text.
class CListJob : public CPrintJob {
 public:
  explicit CListJob(int rows) : m_rows(rows) { m_strJobName = "一覧テスト"; }

  void BeginPrinting(QPainter& dc, CPrintInfo& info) override {
    CPrintJob::BeginPrinting(dc, info);
    m_nRowsPerPage = 35;
    m_nRowHeight = static_cast<int>(50 * m_dScale);
    m_nMarginX = m_nMarginY = static_cast<int>(100 * m_dScale);
    info.m_nMaxPage = PageCountForRows(m_rows, m_nRowsPerPage);
    events.push_back("begin");
  }
  void PrintPage(QPainter& dc, CPrintInfo& info) override {
    pages.push_back(info.m_nCurPage);
    dc.setFont(m_pFont40->Font());
    dc.setPen(m_pPen02->Pen());
    dc.drawText(m_nMarginX, m_nMarginY, QString("PAGE %1").arg(info.m_nCurPage));
    dc.setFont(m_pFont30->Font());
    const int first = (info.m_nCurPage - 1) * m_nRowsPerPage;
    for (int i = 0; i < m_nRowsPerPage && first + i < m_rows; ++i) {
      const int y = m_nMarginY + (i + 2) * m_nRowHeight;
      dc.drawText(m_nMarginX, y, QString("ROW%1").arg(first + i + 1, 3, 10, QChar('0')));
      DrawDashedLine(&dc, m_nMarginX, y + 10, m_nMarginX + static_cast<int>(1800 * m_dScale),
                     y + 10, static_cast<int>(12 * m_dScale));
    }
  }
  void EndPrinting(QPainter& dc, CPrintInfo& info) override {
    CPrintJob::EndPrinting(dc, info);
    events.push_back("end");
  }

  std::vector<int> pages;
  std::vector<std::string> events;

 private:
  int m_rows;
};

class PrintJobTest : public ::testing::Test {
 protected:
  void SetUp() override { rbprinttest::TestApp(); }
  CProjectFixture m_fixture;
  CCurrentDirectory m_cwd{m_fixture.ProgramFolder()};
};

TEST(PrintScale, DeviceUnitsPerTenthMillimetre) {
  EXPECT_DOUBLE_EQ(DeviceScaleForDpi(600), 2.362);
  EXPECT_DOUBLE_EQ(DeviceScaleForDpi(1200), 4.724);
  EXPECT_DOUBLE_EQ(DeviceScaleForDpi(300), 1.181);
  EXPECT_DOUBLE_EQ(DeviceScaleForDpi(254), 1.0);
}

TEST(PrintPages, RoundedUpSoAFullLastPageGetsNoEmptyPage) {
  struct Case {
    int rows, perPage, pages;
  };
  for (const Case& c : {Case{0, 35, 0}, Case{1, 35, 1}, Case{35, 35, 1}, Case{36, 35, 2},
                        Case{70, 35, 2}, Case{71, 35, 3}, Case{10, 0, 0}, Case{-1, 35, 0}}) {
    EXPECT_EQ(CPrintJob::PageCountForRows(c.rows, c.perPage), c.pages)
        << c.rows << " rows at " << c.perPage << " a page";
  }
}

TEST_F(PrintJobTest, FontTemplateComesFromTheControlDatabase) {
  CListJob job(1);
  EXPECT_EQ(job.m_lfTemplate.lfFaceName, "IPAGothic");
  EXPECT_EQ(job.m_lfTemplate.lfWeight, 400);
  EXPECT_EQ(job.m_lfTemplate.lfCharSet, 128);
  EXPECT_EQ(job.m_lfTemplate.lfPitchAndFamily, 49);
  EXPECT_TRUE(job.m_strHeader.empty());
  EXPECT_TRUE(job.m_strJobName == "一覧テスト");
  EXPECT_EQ(job.m_dScale, 0.0);
  EXPECT_EQ(job.m_nMarginX, 0);
  EXPECT_FALSE(job.m_pFont30->IsCreated());
  EXPECT_FALSE(job.m_pPen01->IsCreated());
}

// At 600 dpi: scale 2.362, pens 2, 4, 9 and 23 units, fonts 70, 94, 118, 141 and 188 units.
// At 100 dpi 0.1 mm is less than a unit, and every solid pen is still 1 unit wide.
TEST_F(PrintJobTest, BeginPrintingSizesPensAndFontsForTheDevice) {
  struct Case {
    int dpi;
    double scale;
    int pens[4];
    int fonts[5];
  };
  for (const Case& c : {Case{600, 2.362, {2, 4, 9, 23}, {70, 94, 118, 141, 188}},
                        Case{100, 0.394, {1, 1, 1, 3}, {11, 15, 19, 23, 31}}}) {
    SCOPED_TRACE(c.dpi);
    CListJob job(1);
    QImage image = PageImage(c.dpi);
    QPainter dc(&image);
    CPrintInfo info;
    job.CPrintJob::BeginPrinting(dc, info);
    EXPECT_DOUBLE_EQ(job.m_dScale, c.scale);
    const CPrintPen* pens[] = {job.m_pPen01.get(), job.m_pPen02.get(), job.m_pPen04.get(),
                               job.m_pPen10.get()};
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(pens[i]->IsCreated());
      EXPECT_EQ(pens[i]->Width(), c.pens[i]) << "pen " << i;
      EXPECT_EQ(pens[i]->Pen().style(), Qt::SolidLine);
      EXPECT_EQ(pens[i]->Pen().color(), QColor(Qt::black));
    }
    EXPECT_EQ(job.m_pPenDot->Width(), 1);
    EXPECT_EQ(job.m_pPenDot->Pen().style(), Qt::DotLine);
    const CPrintFont* fonts[] = {job.m_pFont30.get(), job.m_pFont40.get(), job.m_pFont50.get(),
                                 job.m_pFont60.get(), job.m_pFont80.get()};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(fonts[i]->Height(), c.fonts[i]) << "font " << i;
      EXPECT_EQ(fonts[i]->Font().pixelSize(), c.fonts[i]) << "font " << i;
      EXPECT_EQ(fonts[i]->Font().family(), "IPAGothic");
      EXPECT_EQ(fonts[i]->Escapement(), 0);
    }

    // The end of printing frees the drawing objects; the job can print again afterwards.
    job.CPrintJob::EndPrinting(dc, info);
    for (const CPrintPen* pen : pens) EXPECT_FALSE(pen->IsCreated());
    for (const CPrintFont* font : fonts) EXPECT_FALSE(font->IsCreated());
    job.CPrintJob::BeginPrinting(dc, info);
    EXPECT_TRUE(job.m_pFont80->IsCreated());
    EXPECT_EQ(job.m_pPen10->Width(), c.pens[3]);
  }
}

TEST_F(PrintJobTest, ScaledFontTakesTheTemplateWithTheNewHeightAndAngles) {
  CListJob job(1);
  job.m_lfTemplate.lfWeight = 700;
  job.m_lfTemplate.lfItalic = 1;
  CPrintFont font;
  job.CreateScaledFont(&font, 2.362, 38, 900, 900);
  EXPECT_EQ(font.Height(), 89);  // trunc(38 * 2.362) = trunc(89.756)
  EXPECT_EQ(font.Font().pixelSize(), 89);
  EXPECT_EQ(font.Font().weight(), QFont::Bold);
  EXPECT_TRUE(font.Font().italic());
  EXPECT_EQ(font.Escapement(), 900);
  EXPECT_EQ(font.Orientation(), 900);
  job.CreateScaledFont(nullptr, 2.362, 38, 0, 0);  // nothing happens
}

TEST(PrintJobNoControlDb, MissingFontSettingLeavesAnEmptyTemplateAndStillPrints) {
  rbprinttest::TestApp();
  CTempFolder folder;
  CCurrentDirectory cwd(folder.Path());
  CListJob job(3);
  EXPECT_EQ(job.m_lfTemplate, CLogFont{});
  rbprint::CPdfPrinterChooser chooser(folder.Path());
  rbprint::CScopedPrinterChooser scoped(chooser);
  EXPECT_EQ(job.PrintWithPrintDialog(CPrintPage{}), EPrintOutcome::Printed);
  ASSERT_EQ(chooser.m_files.size(), 1u);
  EXPECT_EQ(rbprinttest::PdfPageCount(chooser.m_files[0]), 1);
  EXPECT_NE(rbprinttest::PdfText(chooser.m_files[0]).find("ROW003"), std::string::npos);
}

// The page count of a printed list, the forced landscape A4 (the user chose portrait Letter) and
// the rows on the right pages.
TEST_F(PrintJobTest, PrintsListsToPdfWithTheRightNumberOfPages) {
  struct Case {
    int rows, pages;
  };
  CTempFolder out;
  for (const Case& c : {Case{35, 1}, Case{36, 2}, Case{70, 2}, Case{71, 3}}) {
    SCOPED_TRACE(c.rows);
    rbprint::CPdfPrinterChooser chooser(out.Path() + "");
    chooser.m_userSettings = [](QPrinter& printer) {
      printer.setPageSize(QPageSize(QPageSize::Letter));
      printer.setPageOrientation(QPageLayout::Portrait);
    };
    rbprint::CScopedPrinterChooser scoped(chooser);
    std::filesystem::remove(out.Path() + "/print-1.pdf");
    CListJob job(c.rows);
    job.Print();
    ASSERT_EQ(chooser.m_files.size(), 1u);
    const std::string pdf = chooser.m_files[0];
    EXPECT_EQ(rbprinttest::PdfPageCount(pdf), c.pages);
    EXPECT_EQ(job.pages.size(), static_cast<size_t>(c.pages));
    EXPECT_EQ(job.events, (std::vector<std::string>{"begin", "end"}));
    const rbprinttest::PdfPageSize size = rbprinttest::PdfFirstPageSize(pdf);
    EXPECT_NEAR(size.width, 841.9, 1.0);  // A4 landscape, in points
    EXPECT_NEAR(size.height, 595.3, 1.0);
    EXPECT_EQ(rbprinttest::PdfInfoField(pdf, "Title"), "一覧テスト");

    const std::string lastPage = rbprinttest::PdfText(pdf, c.pages, c.pages);
    EXPECT_NE(lastPage.find("PAGE " + std::to_string(c.pages)), std::string::npos);
    char lastRow[16];
    std::snprintf(lastRow, sizeof lastRow, "ROW%03d", c.rows);
    EXPECT_NE(lastPage.find(lastRow), std::string::npos);
    if (c.pages > 1) {
      const std::string firstPage = rbprinttest::PdfText(pdf, 1, 1);
      EXPECT_NE(firstPage.find("ROW035"), std::string::npos);
      EXPECT_EQ(firstPage.find("ROW036"), std::string::npos);
    }
  }
}

// The page the job asks for is set whatever the user chose in the dialog (portrait Letter
// here), except the paper of a job that keeps the chosen one.
TEST_F(PrintJobTest, PaperAndOrientationComeFromTheJob) {
  using O = QPageLayout::Orientation;
  struct Case {
    const char* name;
    CPrintPage page;
    double width, height;  // points
  };
  const double mm = 72.0 / 25.4;
  const Case cases[] = {
      {"A4 portrait", CPrintPage::A4(O::Portrait), 595.3, 841.9},
      {"A4 landscape", CPrintPage::A4(O::Landscape), 841.9, 595.3},
      {"A3 landscape", CPrintPage::Paper(EPrintPaper::A3, O::Landscape), 1190.6, 841.9},
      {"B4 landscape", CPrintPage::Paper(EPrintPaper::B4, O::Landscape), 364 * mm, 257 * mm},
      {"custom 100 x 50", CPrintPage::Custom(100, 50, O::Portrait), 100 * mm, 50 * mm},
      {"chosen paper, landscape", CPrintPage::Paper(EPrintPaper::Chosen, O::Landscape), 792, 612},
  };
  CTempFolder out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rbprint::CPdfPrinterChooser chooser(out.Path());
    chooser.m_userSettings = [](QPrinter& printer) {
      printer.setPageSize(QPageSize(QPageSize::Letter));
      printer.setPageOrientation(QPageLayout::Portrait);
    };
    rbprint::CScopedPrinterChooser scoped(chooser);
    std::filesystem::remove(out.Path() + "/print-1.pdf");
    CListJob job(1);
    EXPECT_EQ(job.PrintWithPrintDialog(c.page), EPrintOutcome::Printed);
    const rbprinttest::PdfPageSize size = rbprinttest::PdfFirstPageSize(chooser.m_files.at(0));
    EXPECT_NEAR(size.width, c.width, 1.0);
    EXPECT_NEAR(size.height, c.height, 1.0);
  }
}

// Margins set by the job shrink the drawing area the pages receive.
TEST_F(PrintJobTest, MarginsOfTheJobSetTheDrawingArea) {
  class CAreaJob : public CListJob {
   public:
    CAreaJob() : CListJob(1) {}
    void PrintPage(QPainter& dc, CPrintInfo& info) override { area = info.m_rectDraw; }
    QRect area;
  };
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser(out.Path());
  rbprint::CScopedPrinterChooser scoped(chooser);
  CAreaJob job;
  CPrintPage page = CPrintPage::A4(QPageLayout::Portrait);
  page.m_marginsMm = QMarginsF(10, 20, 10, 20);
  ASSERT_EQ(job.PrintWithPrintDialog(page), EPrintOutcome::Printed);
  // 190 x 257 mm at 1200 dpi (the high-resolution printer), within 0.5 mm: the PDF page is
  // measured in whole points.
  EXPECT_NEAR(job.area.width(), 190 / 25.4 * 1200, 24);
  EXPECT_NEAR(job.area.height(), 257 / 25.4 * 1200, 24);
}

// A run that cannot start is a failure, told as such, not taken for a cancel; a cancel is
// silent, an empty job only told by the jobs with an end notice. A printed job that wrote a PDF
// file names it ("<pdf>" below), with an end notice or without: the user must learn where it
// went.
TEST_F(PrintJobTest, OutcomeOfEveryRunAndItsMessage) {
  struct Case {
    const char* name;
    int rows;
    bool cancel;
    std::function<void(QPrinter&)> settings;
    CPrintPage page;
    bool notice;
    EPrintOutcome outcome;
    const char* message;  // empty: nothing shown
  };
  auto unwritable = [](QPrinter& printer) {
    printer.setOutputFileName("/nonexistent-folder/print.pdf");
  };
  const Case cases[] = {
      {"printed", 3, false, {}, CPrintPage{}, false, EPrintOutcome::Printed,
       "印刷が終了しました。\nFILE : [ <pdf> ]"},
      {"printed with notice", 3, false, {}, CPrintPage{}, true, EPrintOutcome::Printed,
       "印刷が終了しました。\nFILE : [ <pdf> ]"},
      {"cancelled", 3, true, {}, CPrintPage{}, true, EPrintOutcome::Cancelled, ""},
      {"empty", 0, false, {}, CPrintPage{}, false, EPrintOutcome::Empty, ""},
      {"empty with notice", 0, false, {}, CPrintPage{}, true, EPrintOutcome::Empty,
       "印刷するページがありません。"},
      {"unwritable file", 3, false, unwritable, CPrintPage{}, false, EPrintOutcome::Failed,
       "印刷できませんでした。\nファイルに書き込めませんでした。\n/nonexistent-folder/print.pdf"},
      // What Qt leaves when no printer is installed: PDF output without a file. No write is
      // tried, so none is said to have failed.
      {"pdf output without a file", 3, false, [](QPrinter& p) {
         p.setOutputFileName({});
         p.setOutputFormat(QPrinter::PdfFormat);
       },
       CPrintPage{}, false, EPrintOutcome::Failed,
       "印刷できませんでした。\n使用できるプリンタがありません。"},
      {"paper of no size", 3, false, {}, CPrintPage::Custom(0, 50, QPageLayout::Portrait), true,
       EPrintOutcome::Failed,
       "印刷できませんでした。\nプリンタが用紙の設定を受け付けませんでした。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTempFolder out;
    rbprint::CPdfPrinterChooser chooser(out.Path());
    chooser.m_bCancel = c.cancel;
    chooser.m_userSettings = c.settings;
    rbprint::CScopedPrinterChooser scoped(chooser);
    rbui::CRecordingUi ui;
    rbui::CScopedUi scopedUi(ui);
    CListJob job(c.rows);
    job.m_page = c.page;
    job.m_bEndNotice = c.notice;
    job.Print();
    EXPECT_EQ(job.m_lastOutcome, c.outcome);
    if (*c.message) {
      std::string message = c.message;
      if (const std::size_t at = message.find("<pdf>"); at != std::string::npos) {
        ASSERT_EQ(chooser.m_files.size(), 1u);
        message.replace(at, 5, chooser.m_files[0]);
        EXPECT_EQ(job.m_writtenFiles, chooser.m_files);
      }
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, message);
      EXPECT_EQ(ui.messages[0].caption, "確認");
    } else {
      EXPECT_TRUE(ui.messages.empty());
    }
    if (c.outcome != EPrintOutcome::Printed) {
      EXPECT_TRUE(std::filesystem::is_empty(out.Path()));
      EXPECT_TRUE(job.m_writtenFiles.empty());
    }
  }
}

// On a printer (no file) a job without an end notice ends silently and one with it says only
// "印刷が終了しました。"; the written files follow the notice one line each.
TEST_F(PrintJobTest, TheEndNamesTheFilesWrittenAndOnlyThose) {
  const struct {
    const char* name;
    bool notice;
    std::vector<std::string> files;
    const char* message;  // empty: nothing shown
  } cases[] = {
      {"printer", false, {}, ""},
      {"printer with notice", true, {}, "印刷が終了しました。"},
      {"one file", false, {"/p/a.pdf"}, "印刷が終了しました。\nFILE : [ /p/a.pdf ]"},
      {"two files", true, {"/p/a.pdf", "/p/a-2.pdf"},
       "印刷が終了しました。\nFILE : [ /p/a.pdf ]\nFILE : [ /p/a-2.pdf ]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rbui::CRecordingUi ui;
    rbui::CScopedUi scopedUi(ui);
    ReportPrintOutcome(EPrintOutcome::Printed, c.notice, {}, c.files);
    if (*c.message) {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, c.message);
    } else {
      EXPECT_TRUE(ui.messages.empty());
    }
  }
  // A run on a document that writes no file (a printer) keeps no file.
  rbprinttest::CRecordingPrintDocument document(CPrintPage::A4(QPageLayout::Portrait), 254);
  CListJob job(3);
  job.m_writtenFiles = {"/stale.pdf"};
  EXPECT_EQ(job.PrintDocument(document), EPrintOutcome::Printed);
  EXPECT_TRUE(job.m_writtenFiles.empty());
}

TEST_F(PrintJobTest, CancelledPrinterChoicePrintsNothing) {
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser(out.Path());
  chooser.m_bCancel = true;
  rbprint::CScopedPrinterChooser scoped(chooser);
  rbui::CRecordingUi ui;
  rbui::CScopedUi scopedUi(ui);
  CListJob job(10);
  EXPECT_EQ(job.PrintWithPrintDialog(CPrintPage{}), EPrintOutcome::Cancelled);
  EXPECT_EQ(chooser.m_nCalls, 1);
  EXPECT_TRUE(job.events.empty());
  EXPECT_TRUE(job.pages.empty());
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(std::filesystem::is_empty(out.Path()));
}

// The printer is asked for on every run.
TEST_F(PrintJobTest, EveryRunAsksForThePrinter) {
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser(out.Path());
  rbprint::CScopedPrinterChooser scoped(chooser);
  CListJob job(40);
  job.Print();
  job.Print();
  EXPECT_EQ(chooser.m_nCalls, 2);
  ASSERT_EQ(chooser.m_files.size(), 2u);
  EXPECT_EQ(rbprinttest::PdfPageCount(chooser.m_files[1]), 2);
  EXPECT_EQ(job.pages, (std::vector<int>{1, 2, 1, 2}));
}

// A list without rows has no page: the document is dropped, so no blank sheet (here: no file).
TEST_F(PrintJobTest, JobWithoutPagesLeavesNoOutput) {
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser(out.Path());
  rbprint::CScopedPrinterChooser scoped(chooser);
  CListJob job(0);
  EXPECT_EQ(job.PrintWithPrintDialog(CPrintPage{}), EPrintOutcome::Empty);
  EXPECT_EQ(job.events, (std::vector<std::string>{"begin", "end"}));
  EXPECT_TRUE(job.pages.empty());
  EXPECT_FALSE(std::filesystem::exists(chooser.m_files.at(0)));
}

// A document stand-in whose start or page change can be made to fail.
class CFakeDocument : public IPrintDocument {
 public:
  bool Start(const QString& name) override {
    events.push_back("start:" + name.toStdString());
    if (!startOk) return false;
    return m_painter.begin(&m_image);
  }
  bool NewPage() override {
    ++m_page;
    events.push_back("newpage");
    return m_page != failPage;
  }
  bool Finish() override {
    events.push_back("finish");
    return m_painter.end();
  }
  void Abort() override {
    events.push_back("abort");
    if (m_painter.isActive()) m_painter.end();
  }
  QPainter& Painter() override { return m_painter; }
  QPaintDevice* Device() override { return &m_image; }
  QRect PageRect() const override { return m_image.rect(); }

  bool startOk = true;
  int failPage = 0;  // the page that cannot be started (its previous page not ended)
  std::vector<std::string> events;

 private:
  QImage m_image = PageImage(600);
  QPainter m_painter;
  int m_page = 1;
};

TEST_F(PrintJobTest, FailedPageStopsTheRunAndAbortsTheDocument) {
  CFakeDocument document;
  document.failPage = 3;
  CListJob job(200);  // 6 pages
  EXPECT_EQ(job.PrintDocument(document), EPrintOutcome::Failed);
  EXPECT_EQ(job.pages, (std::vector<int>{1, 2}));
  EXPECT_EQ(job.events, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(document.events, (std::vector<std::string>{"start:一覧テスト", "newpage", "newpage",
                                                       "abort"}));
}

TEST_F(PrintJobTest, DocumentThatCannotStartPrintsNoPage) {
  CFakeDocument document;
  document.startOk = false;
  CListJob job(5);
  EXPECT_EQ(job.PrintDocument(document), EPrintOutcome::Failed);
  EXPECT_TRUE(job.pages.empty());
  // Begin and end still pair up, so a derived end (e.g. with its notice) always runs.
  EXPECT_EQ(job.events, (std::vector<std::string>{"begin", "end"}));
  EXPECT_DOUBLE_EQ(job.m_dScale, 2.362);
  EXPECT_EQ(document.events.back(), "abort");
}

// A job that leaves the page range open ends the run from its page: it makes the current page
// the last. The document itself tells nothing: the notice comes from Print() after the run.
class COpenRangeJob : public CPrintJob {
 public:
  void PrintPage(QPainter& dc, CPrintInfo& info) override {
    pages.push_back(info.m_nCurPage);
    if (info.m_nCurPage == 4) info.m_nMaxPage = info.m_nCurPage;
  }
  std::vector<int> pages;
};

TEST_F(PrintJobTest, PageCanEndAnOpenRange) {
  rbui::CRecordingUi ui;
  rbui::CScopedUi scopedUi(ui);
  CFakeDocument document;
  COpenRangeJob job;
  job.m_bEndNotice = true;
  EXPECT_EQ(job.PrintDocument(document), EPrintOutcome::Printed);
  EXPECT_EQ(job.pages, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(document.events.back(), "finish");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(job.m_pFont30->IsCreated());
}

// A run of several documents: a new one every `perDocument` pages, named by its first page.
class CSplitJob : public CListJob {
 public:
  CSplitJob(int rows, int perDocument) : CListJob(rows), m_perDocument(perDocument) {}
  bool NewDocumentAt(int page) const override { return (page - 1) % m_perDocument == 0; }
  std::string DocumentName(int page) const override { return "文書" + std::to_string(page); }

 private:
  int m_perDocument;
};

TEST_F(PrintJobTest, JobStartsANamedDocumentWhereItAsks) {
  struct Case {
    int rows, perDocument;
    std::vector<std::string> names;
    std::vector<size_t> pages;
  };
  const Case cases[] = {
      {35 * 5, 2, {"文書1", "文書3", "文書5"}, {2, 2, 1}},
      {35 * 3, 1, {"文書1", "文書2", "文書3"}, {1, 1, 1}},
      {35 * 3, 9, {"文書1"}, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows / 35 * 10 + c.perDocument);
    rbprinttest::CRecordingDocumentFactory factory(CPrintPage::A4(QPageLayout::Portrait), 254);
    CSplitJob job(c.rows, c.perDocument);
    EXPECT_EQ(job.PrintDocuments(factory), EPrintOutcome::Printed);
    ASSERT_EQ(factory.documents.size(), c.names.size());
    std::vector<std::string> events;
    for (size_t d = 0; d < c.names.size(); ++d) {
      const auto& document = *factory.documents[d];
      EXPECT_EQ(document.Name(), c.names[d]);
      EXPECT_EQ(document.pages.size(), c.pages[d]);
      EXPECT_TRUE(document.Finished());
      EXPECT_FALSE(document.Aborted());
      events.insert(events.end(), {"begin", "end"});
    }
    // Each document has its own pens and fonts, made for its device.
    EXPECT_EQ(job.events, events);
    EXPECT_EQ(job.pages.size(), static_cast<size_t>(c.rows / 35));
    // The first page of every document starts with its page mark.
    EXPECT_EQ(factory.documents.back()->pages.front().Texts().front(),
              "PAGE " + c.names.back().substr(std::string("文書").size()));
  }
}

// A run that cannot have its next document, or cannot end one, fails there: the documents ended
// before stay, the open one is dropped.
TEST_F(PrintJobTest, DocumentThatCannotBeHadOrEndedFailsTheRun) {
  rbprinttest::CRecordingDocumentFactory factory;
  factory.m_nLimit = 2;
  CSplitJob job(35 * 5, 2);
  EXPECT_EQ(job.PrintDocuments(factory), EPrintOutcome::Failed);
  EXPECT_EQ(job.pages, (std::vector<int>{1, 2, 3, 4}));
  ASSERT_EQ(factory.documents.size(), 2u);
  EXPECT_TRUE(factory.documents[0]->Finished());
  EXPECT_TRUE(factory.documents[1]->Finished());

  // One document only, as PrintDocument gives: the second is refused.
  CFakeDocument document;
  CSplitJob single(35 * 3, 1);
  EXPECT_EQ(single.PrintDocument(document), EPrintOutcome::Failed);
  EXPECT_EQ(single.pages, (std::vector<int>{1}));
  EXPECT_EQ(single.events, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(document.events, (std::vector<std::string>{"start:文書1", "finish"}));
}

// On a printer each document is a print job of its own: to PDF one file each, with its name as
// title; the page as the printer has it keeps the chosen paper and orientation.
TEST_F(PrintJobTest, DocumentsOnAPrinterGoToOneFileEach) {
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser(out.Path());
  chooser.m_userSettings = [](QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Landscape);
  };
  rbprint::CScopedPrinterChooser scoped(chooser);
  CSplitJob job(35 * 3, 2);
  job.m_page = CPrintPage::AsChosen();
  EXPECT_EQ(job.PrintWithPrintDialog(job.m_page), EPrintOutcome::Printed);
  ASSERT_EQ(chooser.m_files.size(), 2u);
  EXPECT_EQ(chooser.m_nCalls, 1) << "the printer is asked for once";
  const struct {
    const char* title;
    int pages;
  } expected[] = {{"文書1", 2}, {"文書3", 1}};
  for (size_t d = 0; d < 2; ++d) {
    const std::string& pdf = chooser.m_files[d];
    EXPECT_EQ(rbprinttest::PdfInfoField(pdf, "Title"), expected[d].title);
    EXPECT_EQ(rbprinttest::PdfPageCount(pdf), expected[d].pages);
    const rbprinttest::PdfPageSize size = rbprinttest::PdfFirstPageSize(pdf);
    EXPECT_NEAR(size.width, 792, 1.0);
    EXPECT_NEAR(size.height, 612, 1.0);
  }
  EXPECT_NE(rbprinttest::PdfText(chooser.m_files[1]).find("PAGE 3"), std::string::npos);
  // Both files are the run's to tell.
  EXPECT_EQ(job.m_writtenFiles, chooser.m_files);
}

// A job that keeps its documents in one file: on a printer (here the recording documents, which
// write no file) a document each, as any job; printed to PDF one file of all the pages, named by
// the first document, and the run tells that one file.
TEST_F(PrintJobTest, DocumentsInOneFileStayApartOnAPrinterOnly) {
  rbprinttest::CRecordingDocumentFactory factory(CPrintPage::A4(QPageLayout::Portrait), 254);
  CSplitJob apart(35 * 5, 2);
  apart.m_bDocumentsInOneFile = true;
  EXPECT_EQ(apart.PrintDocuments(factory), EPrintOutcome::Printed);
  ASSERT_EQ(factory.documents.size(), 3u);
  EXPECT_EQ(factory.documents[2]->Name(), "文書5");

  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser(out.Path());
  rbprint::CScopedPrinterChooser scoped(chooser);
  CSplitJob job(35 * 5, 2);
  job.m_bDocumentsInOneFile = true;
  job.m_page = CPrintPage::A4(QPageLayout::Portrait);
  EXPECT_EQ(job.PrintWithPrintDialog(job.m_page), EPrintOutcome::Printed);
  ASSERT_EQ(chooser.m_files.size(), 1u) << "no file for a further document";
  const std::string& pdf = chooser.m_files[0];
  EXPECT_EQ(rbprinttest::PdfPageCount(pdf), 5);
  EXPECT_EQ(rbprinttest::PdfInfoField(pdf, "Title"), "文書1");
  for (int page = 1; page <= 5; ++page)
    EXPECT_NE(rbprinttest::PdfText(pdf, page, page).find("PAGE " + std::to_string(page)),
              std::string::npos)
        << page;
  EXPECT_EQ(job.m_writtenFiles, chooser.m_files);
  EXPECT_EQ(job.events, (std::vector<std::string>{"begin", "end"}))
      << "one document: its pens and fonts made once";
}

// The dashed row rulings reach the printer as short lines with the painter's pen.
TEST_F(PrintJobTest, DashedLineDrawsWithThePainterPen) {
  QImage image = PageImage(254, 120, 20);
  {
    QPainter dc(&image);
    dc.setPen(QPen(Qt::black, 1));
    DrawDashedLine(&dc, 0, 10, 100, 10, 12);
    DrawDashedLine(nullptr, 0, 10, 100, 10, 12);
  }
  auto black = [&](int x) { return image.pixelColor(x, 10) == QColor(Qt::black); };
  EXPECT_TRUE(black(2));     // inside the first dash 0..6
  EXPECT_FALSE(black(9));    // the gap 6..12
  EXPECT_TRUE(black(98));    // the last dash 96..100
  EXPECT_FALSE(black(110));  // beyond the end
}

}  // namespace
