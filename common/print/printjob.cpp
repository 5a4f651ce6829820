/*
 * Runs print jobs on a QPrinter. The chooser first picks printer and paper; PrintOnPrinter then
 * puts the job's own page on the printer, and PrintDocuments walks through the pages, taking
 * documents from a factory and calling BeginPrinting, PrintPage and EndPrinting with their
 * painter. The outcome, the reason for a failure and the files written stay in the job, and
 * ReportPrintOutcome makes the user's message of them. Pens and fonts are sized in device units,
 * so they are made anew for each document.
 */
#include "common/print/printjob.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/db/takeoffsettings.h"
#include "common/platform/uiservices.h"
#include "common/platform/dashedline.h"
#include "common/print/printerchooser.h"

QFont MakePrintFont(const CLogFont& logFont, int height) {
  QFont font;
  if (!logFont.lfFaceName.empty()) font.setFamily(QString::fromStdString(logFont.lfFaceName));
  // Pitch in the low two bits (1 fixed, 2 variable), family in the high four.
  switch (logFont.lfPitchAndFamily & 0xF0) {
    case 0x10: font.setStyleHint(QFont::Serif); break;
    case 0x20: font.setStyleHint(QFont::SansSerif); break;
    case 0x30: font.setStyleHint(QFont::TypeWriter); break;
    case 0x40: font.setStyleHint(QFont::Cursive); break;
    case 0x50: font.setStyleHint(QFont::Decorative); break;
    default: break;
  }
  if ((logFont.lfPitchAndFamily & 0x03) == 1) font.setFixedPitch(true);
  font.setPixelSize(std::max(1, height));
  // Weights share the 1..1000 scale (400 normal, 700 bold); 0 means "any", taken as normal.
  if (logFont.lfWeight > 0)
    font.setWeight(static_cast<QFont::Weight>(std::clamp(logFont.lfWeight, 1, 1000)));
  else
    font.setWeight(QFont::Normal);
  font.setItalic(logFont.lfItalic != 0);
  font.setUnderline(logFont.lfUnderline != 0);
  font.setStrikeOut(logFont.lfStrikeOut != 0);
  return font;
}

double DeviceScaleForDpi(int dotsPerInch) {
  // 1000 units of 0.1 mm are 100 mm; the device size is a whole number of units.
  const long units = std::lround(1000.0 * dotsPerInch / 254.0);
  return static_cast<double>(units) * 0.001;
}

// An invalid QPageSize is the answer for Chosen and for a custom page with a side of 0 or less.
// ApplyPrintPage fails on the latter through isValid(); for Chosen it does not call this at all.
QPageSize PrintPageSize(const CPrintPage& page) {
  switch (page.m_paper) {
    case EPrintPaper::A4: return QPageSize(QPageSize::A4);
    case EPrintPaper::A3: return QPageSize(QPageSize::A3);
    case EPrintPaper::B4: return QPageSize(QPageSize::JisB4);
    case EPrintPaper::Chosen: return QPageSize();
    case EPrintPaper::Custom:
      if (page.m_dWidthMm <= 0 || page.m_dHeightMm <= 0) return QPageSize();
      return QPageSize(QSizeF(page.m_dWidthMm, page.m_dHeightMm), QPageSize::Millimeter,
                       QString(), QPageSize::ExactMatch);
  }
  return QPageSize();
}

// What the page leaves to the user is skipped, so the dialog's setting stays. The margins come
// last because they apply to the page as sized and turned by then. The first refusal ends it, with
// the settings made before it still on the printer.
bool ApplyPrintPage(QPrinter& printer, const CPrintPage& page) {
  if (page.m_paper != EPrintPaper::Chosen) {
    const QPageSize size = PrintPageSize(page);
    if (!size.isValid() || !printer.setPageSize(size)) return false;
  }
  if (!page.m_bChosenOrientation && !printer.setPageOrientation(page.m_orientation)) return false;
  if (page.m_marginsMm && !printer.setPageMargins(*page.m_marginsMm, QPageLayout::Millimeter))
    return false;
  return true;
}

rbprint::CPdfPaperOffer PdfPaperOffer(const CPrintPage& page, const QPrinter& printer) {
  if (page.m_paper != EPrintPaper::Chosen) return {};
  QPageSize::PageSizeId first = printer.pageLayout().pageSize().id();
  // A printer set up earlier for a PDF file keeps that choice first, as the destination list
  // offers the earlier destination first.
  const bool earlierPdf =
      printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
  // With m_pdfPaper B4 a fresh printer gets JIS B4 as the first offer instead of its own current
  // paper; once a PDF file name is set, the paper on the printer goes first.
  if (!earlierPdf && page.m_pdfPaper != EPrintPaper::Chosen) {
    const QPageSize own = PrintPageSize(CPrintPage::Paper(page.m_pdfPaper, page.m_orientation));
    if (own.isValid()) first = own.id();
  }
  return rbprint::PdfPaperOfferFrom(first);
}

std::string PrintedFilesText(const std::vector<std::string>& files) {
  std::string text;
  for (const std::string& file : files) text += "\nFILE : [ " + file + " ]";
  return text;
}

// A failure is reported whatever `notice` says. A good print without `notice` is silent only when
// no file was written, since this message is what names the files.
void ReportPrintOutcome(EPrintOutcome outcome, bool notice, const std::string& reason,
                        const std::vector<std::string>& files) {
  std::string text;
  switch (outcome) {
    case EPrintOutcome::Cancelled: return;
    case EPrintOutcome::Printed:
      if (!notice && files.empty()) return;
      text = "印刷が終了しました。" + PrintedFilesText(files);
      break;
    case EPrintOutcome::Empty:
      if (!notice) return;
      text = "印刷するページがありません。";
      if (!reason.empty()) text += "\n" + reason;
      break;
    case EPrintOutcome::Failed:
      text = "印刷できませんでした。";
      if (!reason.empty()) text += "\n" + reason;
      break;
  }
  rbui::Ui().MessageBox(text, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                        outcome == EPrintOutcome::Printed ? rbui::Icon::Information
                                                          : rbui::Icon::Warning);
}

// ---- CPrinterDocument ----

CPrinterDocument::CPrinterDocument(QPrinter& printer)
    : m_printer(printer), m_painter(std::make_unique<QPainter>()) {}

CPrinterDocument::~CPrinterDocument() {
  if (m_painter->isActive()) m_painter->end();
}

bool CPrinterDocument::Start(const QString& name) {
  // QPrinter takes the document name only before painting begins, so it is set ahead of begin().
  m_printer.setDocName(name);
  return m_painter->begin(&m_printer);
}

bool CPrinterDocument::NewPage() { return m_printer.newPage(); }

bool CPrinterDocument::Finish() {
  if (!m_painter->isActive()) return false;
  return m_painter->end();
}

void CPrinterDocument::Abort() {
  if (!m_painter->isActive()) return;
  if (m_printer.abort()) {
    m_painter->end();
    return;
  }
  // A PDF file cannot be aborted while it is written: finish it and remove it, so that a dropped
  // document leaves nothing behind.
  m_painter->end();
  if (m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty())
    QFile::remove(m_printer.outputFileName());
}

std::string CPrinterDocument::FileName() const {
  return m_printer.outputFileName().toStdString();
}

QPaintDevice* CPrinterDocument::Device() { return &m_printer; }

QRect CPrinterDocument::PageRect() const {
  return QRect(0, 0, m_printer.width(), m_printer.height());
}

IPrintDocument* CPrinterDocumentFactory::NextDocument() {
  // The first document uses the file name the chooser has already set; a later one gets the next
  // name here. QPrinter takes no new file name while it is printing, so the previous document has
  // to be finished before this call, and the pointer returned for it is dead afterwards.
  if (m_nDocuments > 0) rbprint::PrinterChooser().NextDocument(m_printer);
  m_current.reset();  // the previous document's painter ends before the next one begins
  m_current = std::make_unique<CPrinterDocument>(m_printer);
  ++m_nDocuments;
  return m_current.get();
}

// ---- CPrintJob ----

CPrintJob::CPrintJob()
    : m_pFont30(std::make_unique<CPrintFont>()),
      m_pPenDot(std::make_unique<CPrintPen>()),
      m_pFont50(std::make_unique<CPrintFont>()),
      m_pFont60(std::make_unique<CPrintFont>()),
      m_pFont80(std::make_unique<CPrintFont>()),
      m_pFont40(std::make_unique<CPrintFont>()),
      m_pPen01(std::make_unique<CPrintPen>()),
      m_pPen02(std::make_unique<CPrintPen>()),
      m_pPen04(std::make_unique<CPrintPen>()),
      m_pPen10(std::make_unique<CPrintPen>()) {
  // m_lfTemplate is replaced only when the setting was read. A fault goes to m_strFontFault, and a
  // later run fails on it before a document is opened instead of printing in another font.
  CCtrlDBFontA fonts;
  CLogFont font;
  if (ReadSettingIfPresent(fonts, kSettingPrintFont, &m_strFontFault,
                           [&] { return fonts.LoadFont(font); }))
    m_lfTemplate = font;
}

CPrintJob::~CPrintJob() = default;

void CPrintJob::CreateScaledFont(CPrintFont* font, double scale, int height, int escapement,
                                 int orientation) {
  if (!font) return;
  // A height of 30 at scale 2.362 is 70.86 and becomes 70 units; at scale 0 it is 0, and 1 is used
  // instead.
  const int deviceHeight = static_cast<int>(std::trunc(height * scale));
  font->Create(MakePrintFont(m_lfTemplate, deviceHeight), std::max(1, deviceHeight), escapement,
               orientation);
}

void CPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  const QPaintDevice* device = info.m_pDevice ? info.m_pDevice : dc.device();
  m_dScale = device ? DeviceScaleForDpi(device->logicalDpiX()) : 0.0;

  auto solid = [](double width) {
    QPen pen(Qt::black, std::max(1, static_cast<int>(std::trunc(width))), Qt::SolidLine,
             Qt::RoundCap, Qt::RoundJoin);
    return pen;
  };
  // The widths are 1, 2, 4 and 10 tenths of a millimetre: at scale 2.362 they come to 2, 4, 9 and
  // 23 units. m_pPenDot is 1 unit wide at every scale.
  m_pPen01->Create(solid(m_dScale));
  m_pPen02->Create(solid(2 * m_dScale));
  m_pPen04->Create(solid(4 * m_dScale));
  m_pPen10->Create(solid(10 * m_dScale));
  m_pPenDot->Create(QPen(Qt::black, 1, Qt::DotLine));

  CreateScaledFont(m_pFont30.get(), m_dScale, 30, 0, 0);
  CreateScaledFont(m_pFont40.get(), m_dScale, 40, 0, 0);
  CreateScaledFont(m_pFont50.get(), m_dScale, 50, 0, 0);
  CreateScaledFont(m_pFont60.get(), m_dScale, 60, 0, 0);
  CreateScaledFont(m_pFont80.get(), m_dScale, 80, 0, 0);
}

void CPrintJob::EndPrinting(QPainter& dc, CPrintInfo& info) {
  for (CPrintPen* pen : {m_pPen01.get(), m_pPen02.get(), m_pPen04.get(), m_pPen10.get(),
                         m_pPenDot.get()})
    pen->Delete();
  for (CPrintFont* font : {m_pFont30.get(), m_pFont40.get(), m_pFont50.get(), m_pFont60.get(),
                           m_pFont80.get()})
    font->Delete();
}

void CPrintJob::Print() {
  m_lastOutcome = PrintWithPrintDialog(m_page);
  ReportLastOutcome();
}

bool CPrintJob::FailRunFor(const std::string& fault) {
  if (fault.empty()) return false;
  m_strFailReason = fault;
  return true;
}

// PrintWithPrintDialog, PrintOnPrinter and PrintDocuments each call this on entry, and each calls
// the next, so a reason set before such an inner call is lost. PrintOnPrinter therefore adds its
// own text after PrintDocuments returns.
void CPrintJob::ForgetLastRun() {
  m_strFailReason.clear();
  m_writtenFiles.clear();
}

void CPrintJob::ReportLastOutcome() const {
  ReportPrintOutcome(m_lastOutcome, m_bEndNotice, m_strFailReason, m_writtenFiles);
}

EPrintOutcome CPrintJob::PrintWithPrintDialog(const CPrintPage& page) {
  QPrinter printer(QPrinter::HighResolution);
  return PrintWithPrintDialog(printer, page);
}

EPrintOutcome CPrintJob::PrintWithPrintDialog(QPrinter& printer, const CPrintPage& page) {
  ForgetLastRun();
  // The print font, read with the job, is told without asking for a printer first; the
  // construction name is read as printing begins.
  if (FailRunFor(m_strFontFault)) return EPrintOutcome::Failed;
  // The document name also names the PDF file offered when the print goes to a file.
  printer.setDocName(QString::fromStdString(m_strJobName));
  if (!rbprint::PrinterChooser().ChoosePrinter(printer, PdfPaperOffer(page, printer)))
    return EPrintOutcome::Cancelled;
  return PrintOnPrinter(printer, page);
}

namespace {
bool PrintsToFile(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
}
}  // namespace

EPrintOutcome CPrintJob::PrintOnPrinter(QPrinter& printer, const CPrintPage& page) {
  ForgetLastRun();
  // The suite's layouts are made for the page the job asks for, whatever the dialog offered.
  // Without any printer installed Qt falls back to PDF output with no file: nothing would be
  // written, so no write is tried (or claimed to have failed).
  if (!printer.isValid() ||
      (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())) {
    m_strFailReason = "使用できるプリンタがありません。";
    return EPrintOutcome::Failed;
  }
  if (!ApplyPrintPage(printer, page)) {
    m_strFailReason = "プリンタが用紙の設定を受け付けませんでした。";
    return EPrintOutcome::Failed;
  }
  CPrinterDocumentFactory documents(printer);
  const EPrintOutcome outcome = PrintDocuments(documents);
  if (outcome == EPrintOutcome::Failed && m_strFailReason.empty()) {
    if (PrintsToFile(printer))
      m_strFailReason =
          "ファイルに書き込めませんでした。\n" + printer.outputFileName().toStdString();
    else if (printer.printerName().isEmpty())
      m_strFailReason = "使用できるプリンタがありません。";
    else
      m_strFailReason =
          "プリンタ「" + printer.printerName().toStdString() + "」で印刷できませんでした。";
  }
  return outcome;
}

namespace {
// One document given once.
class CSingleDocumentFactory : public IPrintDocumentFactory {
 public:
  explicit CSingleDocumentFactory(IPrintDocument& document) : m_document(&document) {}
  // Gives the document the first time and null from then on, so a job that needs a second document
  // here ends as Failed.
  IPrintDocument* NextDocument() override { return std::exchange(m_document, nullptr); }

 private:
  IPrintDocument* m_document;
};
}  // namespace

EPrintOutcome CPrintJob::PrintDocument(IPrintDocument& document) {
  CSingleDocumentFactory factory(document);
  return PrintDocuments(factory);
}

// `document` is null or the one still to be finished or aborted, and `begun` pairs each
// BeginPrinting with one EndPrinting. Printed needs at least one page and a last document that
// ended well. A failure in a later document does not undo those finished before it: their files
// stay in m_writtenFiles.
EPrintOutcome CPrintJob::PrintDocuments(IPrintDocumentFactory& factory) {
  ForgetLastRun();
  CPrintInfo info;
  IPrintDocument* document = nullptr;
  bool begun = false;  // BeginPrinting was called for the open document
  bool firstDocument = true;
  // Opens the document that begins at `page`; false when there is none, it cannot start or the
  // job holds a setting it could not read.
  auto open = [&](int page) {
    if (!m_strFontFault.empty()) return false;
    document = factory.NextDocument();
    if (!document) return false;
    const bool started = document->Start(QString::fromStdString(DocumentName(page)));
    info.m_rectDraw = document->PageRect();
    info.m_pDevice = document->Device();
    // BeginPrinting may set the last page anew. For a later document the value from before the
    // call is put back, so a run that a page has cut short at page 5 still ends there even if
    // BeginPrinting sets 8 again.
    const int lastPage = info.m_nMaxPage;
    BeginPrinting(document->Painter(), info);
    if (!firstDocument) info.m_nMaxPage = lastPage;
    firstDocument = false;
    begun = true;
    // `started` counts only here: BeginPrinting has run even for a document that did not start, so
    // EndPrinting follows in either case. SettingFault is asked after BeginPrinting, which may be
    // where a setting is read.
    return started && SettingFault().empty();
  };
  auto endPrinting = [&] {
    // Has to come before Finish or Abort, because EndPrinting is handed the painter that those
    // calls end.
    if (begun) EndPrinting(document->Painter(), info);
    begun = false;
  };
  // The file of a document ended well, once (a run of several documents may write one file
  // after the other, or the same file again).
  auto noteFile = [&] {
    const std::string file = document->FileName();
    if (!file.empty() && std::find(m_writtenFiles.begin(), m_writtenFiles.end(), file) ==
                             m_writtenFiles.end())
      m_writtenFiles.push_back(file);
  };

  bool ok = open(info.m_nMinPage);
  int printedInDocument = 0;
  // The last page is read again after every page: a page may end the run early.
  for (int page = info.m_nMinPage; ok && page <= info.m_nMaxPage; ++page) {
    // Start has already opened the first page of a document, so NewPage is called only from its
    // second page on.
    if (printedInDocument > 0) {
      const bool inOneFile = m_bDocumentsInOneFile && !document->FileName().empty();
      if (NewDocumentAt(page) && !inOneFile) {
        endPrinting();
        const bool finished = document->Finish();
        if (finished) noteFile();
        // Cleared at once, so that the Abort at the end does not touch this document when open
        // finds no further one.
        document = nullptr;
        printedInDocument = 0;
        if (!finished || !open(page)) {
          ok = false;
          break;
        }
      } else if (!document->NewPage()) {
        ok = false;
        break;
      }
    }
    info.m_nCurPage = page;
    PrintPage(document->Painter(), info);
    ++printedInDocument;
  }
  endPrinting();
  FailRunFor(SettingFault());

  if (ok && printedInDocument > 0) {
    if (!document->Finish()) return EPrintOutcome::Failed;
    noteFile();
    return EPrintOutcome::Printed;
  }
  // Reached after a failure or when no page was printed. With a last page below the first the loop
  // does not run, and the opened document is dropped instead of being finished as a blank one; the
  // outcome is then Empty.
  if (document) document->Abort();
  return ok ? EPrintOutcome::Empty : EPrintOutcome::Failed;
}

EPrintOutcome PrintJobsWithPrintDialog(QPrinter& printer, const std::vector<CPrintJob*>& jobs) {
  // The first job names the run and says which paper a PDF file is offered.
  rbprint::CPdfPaperOffer pdfPaper;
  for (CPrintJob* job : jobs)
    if (job) {
      printer.setDocName(QString::fromStdString(job->m_strJobName));
      pdfPaper = PdfPaperOffer(job->m_page, printer);
      break;
    }
  // With only null entries in `jobs` the printer is still asked for, without a paper offer, and
  // the run then ends as Empty.
  if (!rbprint::PrinterChooser().ChoosePrinter(printer, pdfPaper)) return EPrintOutcome::Cancelled;
  return PrintJobsOnPrinter(printer, jobs);
}

EPrintOutcome PrintJobsOnPrinter(QPrinter& printer, const std::vector<CPrintJob*>& jobs) {
  EPrintOutcome outcome = EPrintOutcome::Empty;
  bool first = true;
  for (CPrintJob* job : jobs) {
    if (!job) continue;
    // Called for each job after the first, also when the one before it was Empty: of three
    // one-document jobs whose second is empty, the third goes to "name-3.pdf" with the dialog
    // chooser.
    if (!first) rbprint::PrinterChooser().NextDocument(printer);
    first = false;
    job->m_lastOutcome = job->PrintOnPrinter(printer, job->m_page);
    // Later jobs are not tried and keep their earlier m_lastOutcome; jobs printed before stay
    // printed though the run counts as Failed.
    if (job->m_lastOutcome == EPrintOutcome::Failed) return EPrintOutcome::Failed;
    if (job->m_lastOutcome == EPrintOutcome::Printed) outcome = EPrintOutcome::Printed;
  }
  return outcome;
}

// Rounds up: 70 rows at 35 a page give 69 / 35 + 1 = 2 pages, 71 give 3. Zero rows are tested
// first, as the formula would give 1 page for them.
int CPrintJob::PageCountForRows(int rows, int rowsPerPage) {
  if (rows <= 0 || rowsPerPage <= 0) return 0;
  return (rows - 1) / rowsPerPage + 1;
}

// ---- dashed line on a painter ----

namespace {
// Passes the dashes worked out by the rbprint routine to the painter, which draws them with the
// pen it holds at the time.
class CPainterDashSink : public rbprint::IDashLineSink {
 public:
  explicit CPainterDashSink(QPainter& dc) : m_dc(dc) {}
  void DrawSegment(int x1, int y1, int x2, int y2) override { m_dc.drawLine(x1, y1, x2, y2); }

 private:
  QPainter& m_dc;
};
}  // namespace

void DrawDashedLine(QPainter* dc, int x1, int y1, int x2, int y2, int pitch) {
  if (!dc) return;
  CPainterDashSink sink(*dc);
  rbprint::DrawDashedLine(&sink, x1, y1, x2, y2, pitch);
}
