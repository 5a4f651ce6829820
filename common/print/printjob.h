#pragma once
// The print-job base of every printed list of the suite.
//
// A printing dialog derives from its dialog class and from CPrintJob. The base supplies the print
// font of the installation (the first "[FontInfoA]" row of the control database), five pens and
// five fonts sized in real millimetres on whatever printer is used, the header text and the job
// name, and the print run: the printer is asked for each time, the page the job asks for (m_page:
// paper, orientation, margins) is set on it, then BeginPrinting, one PrintPage per page and
// EndPrinting are called. Every run ends with an EPrintOutcome. A derived job overrides PrintPage
// and, as needed, BeginPrinting (calling the base first; it sets the page range) and EndPrinting
// (calling the base).
//
// Lengths of a layout are in tenths of a millimetre; m_dScale converts them to device units.
#include <QFont>
#include <QPageLayout>
#include <QMarginsF>
#include <QPageSize>
#include <QPen>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/print/printerchooser.h"

class QPainter;
class QPaintDevice;
class QPrinter;

// How a print run ended.
enum class EPrintOutcome {
  Cancelled,  // the print dialog was cancelled: nothing printed, nothing shown
  Printed,    // every page printed and the document ended well
  Empty,      // the job had no page to print: nothing printed
  Failed,     // no usable printer, the document could not be started or a page not ended
};

// The paper of a print run.
enum class EPrintPaper {
  A4,
  A3,
  B4,      // the Japanese B4 (257 x 364 mm)
  Chosen,  // the paper chosen in the print dialog (the printer's current paper) is kept
  Custom,  // m_dWidthMm x m_dHeightMm
};

// The page a job asks for: paper, orientation and, when set, the margins.
struct CPrintPage {
  EPrintPaper m_paper = EPrintPaper::A4;
  double m_dWidthMm = 0, m_dHeightMm = 0;  // the custom paper, in portrait
  QPageLayout::Orientation m_orientation = QPageLayout::Landscape;
  // Keep the orientation chosen in the dialog instead of m_orientation.
  bool m_bChosenOrientation = false;
  // Left, top, right, bottom in millimetres; unset keeps the printer's own margins.
  std::optional<QMarginsF> m_marginsMm;
  // With EPrintPaper::Chosen, the paper a print to "PDFファイル" offers first: Chosen offers the
  // printer's current paper first (A4 where no printer says otherwise); the drawing program's
  // sheets offer A3.
  EPrintPaper m_pdfPaper = EPrintPaper::Chosen;

  static CPrintPage A4(QPageLayout::Orientation orientation) {
    return Paper(EPrintPaper::A4, orientation);
  }
  static CPrintPage Paper(EPrintPaper paper, QPageLayout::Orientation orientation) {
    CPrintPage page;
    page.m_paper = paper;
    page.m_orientation = orientation;
    return page;
  }
  // The page as the printer has it: the paper, orientation and margins chosen in the dialog.
  static CPrintPage AsChosen() {
    CPrintPage page = Paper(EPrintPaper::Chosen, QPageLayout::Portrait);
    page.m_bChosenOrientation = true;
    return page;
  }
  static CPrintPage Custom(double widthMm, double heightMm, QPageLayout::Orientation orientation) {
    CPrintPage page = Paper(EPrintPaper::Custom, orientation);
    page.m_dWidthMm = widthMm;
    page.m_dHeightMm = heightMm;
    return page;
  }
};

// The paper size of `page` (millimetres, portrait); invalid for EPrintPaper::Chosen and for a
// custom size that is not positive.
QPageSize PrintPageSize(const CPrintPage& page);
// Sets `page` on `printer`; false when the printer refuses its paper or margins.
bool ApplyPrintPage(QPrinter& printer, const CPrintPage& page);
// What the print destination offers for the paper of a PDF file when `page` is printed on
// `printer`: nothing unless the page's paper is EPrintPaper::Chosen (a job's own paper is set on
// any destination); else the PDF papers with, first, the paper of an earlier PDF choice of this
// printer, or the page's m_pdfPaper, or the printer's current paper.
rbprint::CPdfPaperOffer PdfPaperOffer(const CPrintPage& page, const QPrinter& printer);

// Tells the user how a run ended: nothing after a cancel, "印刷できませんでした。" after a
// failure, with `reason` on the next line when there is one; with `notice`, also
// "印刷が終了しました。" after a printed job and "印刷するページがありません。" for a job
// without pages, there with `reason` (why nothing printed) on the next line when there is one
// (caption "確認", OK). A printed job that wrote `files` (a print to PDF) always
// says "印刷が終了しました。" with the files (PrintedFilesText), notice or not: the user must learn
// where they went.
void ReportPrintOutcome(EPrintOutcome outcome, bool notice, const std::string& reason = {},
                        const std::vector<std::string>& files = {});
// The files a print wrote as lines to follow its end message: "\nFILE : [ <path> ]" each, as
// the written DXF file is told; empty for none.
std::string PrintedFilesText(const std::vector<std::string>& files);

// What the print run tells the page calls: the page range, the page being printed and the
// drawing area (device units, origin at the top left of the printable area).
struct CPrintInfo {
  static constexpr int kDefaultLastPage = 65535;
  int m_nMinPage = 1;
  // A derived BeginPrinting sets the last page; a PrintPage may lower it to the current page to
  // end the run after that page.
  int m_nMaxPage = kDefaultLastPage;
  int m_nCurPage = 0;
  QRect m_rectDraw;
  // The device printed on; the base measures its scale from it (a painter that could not be
  // started has no device of its own).
  QPaintDevice* m_pDevice = nullptr;
};

// A pen of a print job. Empty (no drawing object) outside a print run.
class CPrintPen {
 public:
  bool IsCreated() const { return m_bCreated; }
  void Create(const QPen& pen) {
    m_pen = pen;
    m_bCreated = true;
  }
  void Delete() {
    m_pen = QPen();
    m_bCreated = false;
  }
  const QPen& Pen() const { return m_pen; }
  int Width() const { return m_bCreated ? m_pen.width() : 0; }

 private:
  QPen m_pen;
  bool m_bCreated = false;
};

// A font of a print job sized in device units. Empty (no drawing object) outside a print run.
// The escapement (direction of the text line) and orientation (of each character) are in tenths
// of a degree, counter-clockwise; code that draws rotated text turns the painter by them.
class CPrintFont {
 public:
  bool IsCreated() const { return m_bCreated; }
  void Create(const QFont& font, int height, int escapement, int orientation) {
    m_font = font;
    m_nHeight = height;
    m_nEscapement = escapement;
    m_nOrientation = orientation;
    m_bCreated = true;
  }
  void Delete() {
    m_font = QFont();
    m_nHeight = m_nEscapement = m_nOrientation = 0;
    m_bCreated = false;
  }
  const QFont& Font() const { return m_font; }
  int Height() const { return m_nHeight; }  // device units
  int Escapement() const { return m_nEscapement; }
  int Orientation() const { return m_nOrientation; }

 private:
  QFont m_font;
  int m_nHeight = 0, m_nEscapement = 0, m_nOrientation = 0;
  bool m_bCreated = false;
};

// A font of the given height (device units) from a logical-font description: face name, weight,
// italic, underline, strike-out and the pitch and family hints. The height is the character
// height (the em square); the suite's print fonts have no internal leading, so this is also the
// cell height. A height below 1 becomes 1.
QFont MakePrintFont(const CLogFont& logFont, int height);

// Device units per tenth of a millimetre on a device of `dotsPerInch`: the device size of 1000
// units of 0.1 mm, rounded to whole units, divided by 1000 (600 dpi -> 2.362).
double DeviceScaleForDpi(int dotsPerInch);

// The document one print run writes into: the printer in use (CPrinterDocument), or a stand-in.
class IPrintDocument {
 public:
  virtual ~IPrintDocument() = default;
  // Starts the document under `name` with its first page open; false when it cannot be started.
  virtual bool Start(const QString& name) = 0;
  // Ends the open page and opens the next; false when the page could not be ended.
  virtual bool NewPage() = 0;
  // Ends the last page and the document; false when that failed.
  virtual bool Finish() = 0;
  // Drops the document: nothing of it is printed (a file being written is removed).
  virtual void Abort() = 0;
  // The file the document is written into (a print to PDF or to a file); empty on a printer.
  virtual std::string FileName() const { return {}; }
  virtual QPainter& Painter() = 0;
  virtual QPaintDevice* Device() = 0;
  // The drawing area in device units: (0, 0, width, height) of the printable area.
  virtual QRect PageRect() const = 0;
};

// A print document on a QPrinter: the same code prints on a printer and into a PDF file.
class CPrinterDocument : public IPrintDocument {
 public:
  explicit CPrinterDocument(QPrinter& printer);
  ~CPrinterDocument() override;
  bool Start(const QString& name) override;
  bool NewPage() override;
  bool Finish() override;
  void Abort() override;
  std::string FileName() const override;
  QPainter& Painter() override { return *m_painter; }
  QPaintDevice* Device() override;
  QRect PageRect() const override;

 private:
  QPrinter& m_printer;
  std::unique_ptr<QPainter> m_painter;
};

// Gives the documents of a print run one after another: a run whose job starts several documents
// (NewDocumentAt) asks for the next one at each start. The factory owns what it gives.
class IPrintDocumentFactory {
 public:
  virtual ~IPrintDocumentFactory() = default;
  // The next document of the run (the first on the first call); null when no further document
  // can be had, which fails the run.
  virtual IPrintDocument* NextDocument() = 0;
};

// The documents of a run on one printer: each is a CPrinterDocument on `printer`; before the
// second and later ones the installed chooser's NextDocument is called, so a run to PDF writes
// one file per document.
class CPrinterDocumentFactory : public IPrintDocumentFactory {
 public:
  explicit CPrinterDocumentFactory(QPrinter& printer) : m_printer(printer) {}
  IPrintDocument* NextDocument() override;
  int Documents() const { return m_nDocuments; }

 private:
  QPrinter& m_printer;
  std::unique_ptr<CPrinterDocument> m_current;
  int m_nDocuments = 0;
};

class CPrintJob {
 public:
  // Reads the print font from "[FontInfoA]" of the control database in the current directory
  // (every program of the suite runs in its program folder). Without the file (a run where no
  // program folder is current) or without a row, the template stays all zero with an empty face
  // name and printing goes on with the default font. A file that is there whose row cannot be
  // read (a damaged value, a lost column or table, another program's lock) is the job's
  // SettingFault: the job prints nothing.
  CPrintJob();
  virtual ~CPrintJob();
  CPrintJob(const CPrintJob&) = delete;
  CPrintJob& operator=(const CPrintJob&) = delete;

  // Draws the page info.m_nCurPage.
  virtual void PrintPage(QPainter& dc, CPrintInfo& info) = 0;
  // After the last page: deletes the drawing objects of the five pens and five fonts.
  virtual void EndPrinting(QPainter& dc, CPrintInfo& info);
  // Before the first page of each document: measures the device scale and creates the pens and
  // fonts. The page range is the one the first document's call sets.
  virtual void BeginPrinting(QPainter& dc, CPrintInfo& info);
  // Whether `page` (not the run's first) begins a new print document of its own; by default a
  // run is one document. With m_bDocumentsInOneFile a print to a file takes a new page there.
  virtual bool NewDocumentAt(int page) const { return false; }
  // The name of the document that begins at `page` (asked before that document's BeginPrinting):
  // m_strJobName unless the job names its documents.
  virtual std::string DocumentName(int page) const { return m_strJobName; }
  // The print run of the screen: PrintWithPrintDialog(m_page), kept in m_lastOutcome and told
  // to the user (ReportPrintOutcome with m_bEndNotice).
  virtual void Print();

  // Asks for the printer (PrinterChooser()), sets `page` on it and prints. Cancel prints nothing
  // and shows nothing. A job whose print font could not be read fails at once, no printer asked
  // for.
  EPrintOutcome PrintWithPrintDialog(const CPrintPage& page);
  // The same on a printer that outlives the run (a program-wide printer setup, so the next print
  // dialog offers the printer and settings chosen in this one).
  EPrintOutcome PrintWithPrintDialog(QPrinter& printer, const CPrintPage& page);
  // Prints on a printer that is already chosen: `page` set on it (CPrintPage::AsChosen() keeps
  // the printer's own), one document or, for a job that starts several, one after another
  // (CPrinterDocumentFactory). A printer that is not usable (PDF output without a file among
  // them: "使用できるプリンタがありません。") or refuses the page fails the run.
  EPrintOutcome PrintOnPrinter(QPrinter& printer, const CPrintPage& page);
  // The run itself on one document: start, BeginPrinting, the pages from the first to the last
  // (re-read after every page), EndPrinting (also when a page failed), then end or abort. A run
  // that prints no page aborts the document, so no blank sheet comes out. A job that asks for a
  // second document fails here. A job that holds a SettingFault once BeginPrinting has run fails
  // with it as m_strFailReason and the document begun is aborted; for the print font, read with
  // the job, no document is started.
  EPrintOutcome PrintDocument(IPrintDocument& document);
  // The run on the documents `factory` gives: the same steps, and at each page where the job
  // begins a new document the open one gets EndPrinting and is ended, the next is started under
  // DocumentName(page) and gets BeginPrinting (with m_bDocumentsInOneFile, only when the open
  // document is not written to a file; into a file the page goes on a new page). A document
  // that cannot be started, a page or a document that cannot be ended fails the run there (the
  // open document is dropped; documents already ended stay printed).
  EPrintOutcome PrintDocuments(IPrintDocumentFactory& factory);

  // Creates `font` from the template with the height trunc(height * scale) device units (height
  // in tenths of a millimetre) and the given escapement and orientation. Nothing for a null font.
  void CreateScaledFont(CPrintFont* font, double scale, int height, int escapement,
                        int orientation);

  // The page Print() asks for (A4 landscape unless the screen sets another).
  CPrintPage m_page;
  // Print() says "印刷が終了しました。" after a printed job and "印刷するページがありません。"
  // for an empty one (a failure is always told).
  bool m_bEndNotice = false;
  // The documents the job begins (NewDocumentAt) are print jobs of their own on a printer, but a
  // print to a file (a PDF) writes them all into the one file chosen, one page after another,
  // under the first document's name.
  bool m_bDocumentsInOneFile = false;
  EPrintOutcome m_lastOutcome = EPrintOutcome::Cancelled;
  // Why the last run failed, in the user's words (no printer, a file that cannot be written,
  // ...); empty after a run that did not fail.
  std::string m_strFailReason;
  // The files the last run wrote, one for each document it ended well, in order (a print to
  // PDF); empty after a run on a printer, a cancel or a run that ended no document.
  std::vector<std::string> m_writtenFiles;
  // Empties the failure reason and the written files before a run.
  void ForgetLastRun();
  // ReportPrintOutcome of the last run with its reason and the files it wrote.
  void ReportLastOutcome() const;

  // Number of pages a list of `rows` rows takes at `rowsPerPage` rows a page: rounded up, so a
  // list that fills its last page exactly gets no empty page after it. 0 for no rows, and 0 when
  // not one row fits on a page.
  static int PageCountForRows(int rows, int rowsPerPage);

  // The page grid of a list print for rows `rowHeight` tenths of a millimetre high, on the scale
  // measured by BeginPrinting: 10 mm margins, 190 mm usable height, and the rows that fit below
  // a 15.4 mm heading (each length truncated to device units). Returns the rows per page.
  int SetRowLayout(int rowHeight);
  // The header text becomes "[ConstructionName]" of the first "[Information]" row of the
  // project in `projectFolder`; unchanged when there is no row or no project database there (a
  // folder that is no project). A project database whose row cannot be read leaves the header
  // unchanged and is the job's SettingFault until the next call reads it (the list jobs call it
  // from their BeginPrinting, so every run reads it again).
  void LoadConstructionName(const std::string& projectFolder);

  // A stored setting the job reads that could not be read: kMsgSettingUnreadable naming the
  // setting, its file, why and what to do (the print font, else the construction name); empty
  // when both were read. While it is held no run prints or shows a page: PrintDocuments fails
  // the run with it as the reason (m_strFailReason) before its first page, so Print() and
  // ReportLastOutcome tell it; a preview (rbprint::CViewPrintPreview) shows it instead of pages.
  const std::string& SettingFault() const {
    return m_strFontFault.empty() ? m_strHeaderFault : m_strFontFault;
  }

 public:
  std::unique_ptr<CPrintFont> m_pFont30;  // 3.0 mm
  std::unique_ptr<CPrintPen> m_pPenDot;   // dotted, 1 device unit
  // Row layout of list print-outs (device units), 0 until a derived job's layout sets them.
  int m_nRowsPerPage = 0;
  int m_nPageHeight = 0;
  int m_nRowHeight = 0;
  std::string m_strHeader;  // header text of the print-out, e.g. the construction name
  std::unique_ptr<CPrintFont> m_pFont50, m_pFont60, m_pFont80, m_pFont40;  // 5, 6, 8, 4 mm
  CLogFont m_lfTemplate;
  int m_nMarginX = 0;     // left margin, device units
  int m_nMarginY = 0;     // top margin, device units
  double m_dScale = 0.0;  // device units per 0.1 mm
  // Solid black pens 0.1, 0.2, 0.4 and 1.0 mm wide (at least 1 device unit each).
  std::unique_ptr<CPrintPen> m_pPen01, m_pPen02, m_pPen04, m_pPen10;
  std::string m_strJobName;  // document name in the printer queue

 private:
  // True when `fault` (a SettingFault) is set; it then becomes the run's m_strFailReason.
  bool FailRunFor(const std::string& fault);

  std::string m_strFontFault;    // the print font (constructor)
  std::string m_strHeaderFault;  // the construction name (LoadConstructionName)
};

// Several documents in one run on one printer: the printer is asked for once (PrinterChooser()),
// then every job prints as a document of its own with its own page (PrinterChooser().
// NextDocument before each one after the first, so a PDF chooser writes one file per job). The
// run stops at the first job that fails. Outcome: Cancelled when the dialog was cancelled (no job
// runs), Failed when a job failed, Printed when at least one job printed, else Empty. Each job's
// m_lastOutcome holds its own outcome; nothing is shown.
EPrintOutcome PrintJobsWithPrintDialog(QPrinter& printer, const std::vector<CPrintJob*>& jobs);
// The same on a printer that is already chosen.
EPrintOutcome PrintJobsOnPrinter(QPrinter& printer, const std::vector<CPrintJob*>& jobs);

// Draws a dashed line (see common/platform/dashedline.h) with the painter's current pen. Nothing
// for a null painter.
void DrawDashedLine(QPainter* dc, int x1, int y1, int x2, int y2, int pitch);
