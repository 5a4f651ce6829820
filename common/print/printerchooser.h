#pragma once
// Where a print run gets its printer from. Programs use the platform's print dialog; tests and
// unattended runs install a chooser that sends every print to a PDF file without a dialog.
#include <QPageSize>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPrinter;

namespace rbprint {

// The papers "PDFファイル" offers for a print on the paper as chosen (a PDF file has no paper of
// its own; a printer's paper is chosen in its print dialog): A4, JIS B4 and A3.
std::vector<QPageSize::PageSizeId> PdfPapers();
// The name a paper is offered by ("A4", "JIS B4", "A3", ...).
std::string PdfPaperName(QPageSize::PageSizeId paper);

// What a print run offers for the paper of a PDF file. Nothing for a job that sets its own paper:
// the print is on that paper whatever the destination.
struct CPdfPaperOffer {
  std::vector<QPageSize::PageSizeId> m_papers;  // empty: no choice offered
  QPageSize::PageSizeId m_first = QPageSize::A4;  // selected at first (one of m_papers)
  bool Offered() const { return !m_papers.empty(); }
};

// The offer of a run whose first paper is `first` (the job's own or the printer's current): the
// PdfPapers, and `first` before them when it is none of them (a Letter printer's default, say),
// so a user who takes the first offer gets the paper the run would have used without one.
CPdfPaperOffer PdfPaperOfferFrom(QPageSize::PageSizeId first);

class IPrinterChooser {
 public:
  virtual ~IPrinterChooser() = default;
  // Lets the user choose the printer and its settings into `printer`; false when cancelled. When
  // `pdfPaper` is offered and the print goes to "PDFファイル", the paper chosen for the file is
  // set on `printer`.
  virtual bool ChoosePrinter(QPrinter& printer, const CPdfPaperOffer& pdfPaper) = 0;
  bool ChoosePrinter(QPrinter& printer) { return ChoosePrinter(printer, CPdfPaperOffer{}); }
  // Before each further document of a run on the chosen printer (nothing for a real printer).
  virtual void NextDocument(QPrinter& printer) {}
  // Asks only for the file of a print whose destination is already known to be "PDFファイル"
  // (a remembered one) and sets PDF output into it on `printer`; false when cancelled. Without
  // a question of its own, the whole choice.
  virtual bool ChoosePdfFile(QPrinter& printer) { return ChoosePrinter(printer, {}); }
};

// The destination that writes a PDF file instead of printing; offered beside the installed
// printers in every print run, so a machine without a printer can still print.
inline constexpr char kPdfFileDestination[] = "PDFファイル";

// The destinations a print run offers: the installed printers, then kPdfFileDestination.
std::vector<std::string> PrintDestinations();

// The folder where a PDF or workbook file is first offered: the one set by SetOutputFolder,
// else the current project ("[WorkFolder]" of the control database in the current directory),
// else the user's documents folder; only a folder that exists is offered.
std::string OutputFolder();
// Sets the folder OutputFolder offers first (empty: back to the current project).
void SetOutputFolder(const std::string& folder);

// The destination list's answer: the destination (empty: cancelled) and, where a paper was
// offered, the paper of a PDF file.
struct CDestinationChoice {
  std::string m_destination;
  QPageSize::PageSizeId m_pdfPaper = QPageSize::A4;
};

// The print run's choice: the destination list (CDlgPrintDestination, with the PDF file's paper
// where the run offers one), then for a printer the print dialog (no selection, no page numbers;
// copies and collation are left to the printer), for "PDFファイル" a save dialog for the file name
// that starts in OutputFolder(). A run of several documents writes the second and later ones
// beside the first ("name-2.pdf", ...). The dialogs are reached through replaceable functions so
// tests can answer them.
class CDialogPrinterChooser : public IPrinterChooser {
 public:
  // Runs the destination list; the chosen entry (empty: cancelled) and paper. `offered` holds
  // the destinations, `current` the one selected at first, `pdfPaper` the papers of a PDF file.
  using DestinationRunner = std::function<CDestinationChoice(
      const std::vector<std::string>& offered, const std::string& current,
      const CPdfPaperOffer& pdfPaper)>;
  // Asks for the PDF file name, starting at `suggested`; empty when cancelled.
  using FileRunner = std::function<std::string(const std::string& suggested)>;
  // Runs the print dialog on `printer`; false when cancelled.
  using PrintDialogRunner = std::function<bool(QPrinter& printer)>;

  CDialogPrinterChooser();
  using IPrinterChooser::ChoosePrinter;
  bool ChoosePrinter(QPrinter& printer, const CPdfPaperOffer& pdfPaper) override;
  void NextDocument(QPrinter& printer) override;
  // The save dialog alone, as after choosing "PDFファイル".
  bool ChoosePdfFile(QPrinter& printer) override;

  DestinationRunner m_chooseDestination;
  FileRunner m_chooseFile;
  PrintDialogRunner m_printDialog;

 private:
  std::string m_strPdfFile;  // the file of the run's first document, when printing to PDF
  int m_nDocument = 0;
};

// Prints into PDF files "<folder>/print-<n>.pdf" (n from 1) without a dialog, and records them:
// one file for every choice and one for every further document of a run. An offered paper is
// taken as a user who accepts the list's first choice takes it, or m_pdfPaper when set.
class CPdfPrinterChooser : public IPrinterChooser {
 public:
  explicit CPdfPrinterChooser(std::string folder) : m_strFolder(std::move(folder)) {}
  using IPrinterChooser::ChoosePrinter;
  bool ChoosePrinter(QPrinter& printer, const CPdfPaperOffer& pdfPaper) override;
  void NextDocument(QPrinter& printer) override;
  // The next file, counted in m_nFileCalls (not in m_nCalls); m_bCancel cancels it too.
  bool ChoosePdfFile(QPrinter& printer) override;

  // Answer the next choices with Cancel.
  bool m_bCancel = false;
  // Called on the printer after the PDF output is set, as a user's own settings in the dialog
  // would be made (e.g. portrait or Letter paper, to check that the run forces its own).
  std::function<void(QPrinter&)> m_userSettings;
  // The paper answered when one is offered; unset takes the offer's first.
  std::optional<QPageSize::PageSizeId> m_pdfPaper;
  CPdfPaperOffer m_lastOffer;  // what the last choice offered
  std::vector<std::string> m_files;  // the PDF files chosen so far, in order
  int m_nCalls = 0;                  // how often a printer was asked for
  int m_nFileCalls = 0;              // how often only the file was asked for

 private:
  void SetNextFile(QPrinter& printer);
  std::string m_strFolder;
};

// The chooser in use; the print dialog until SetPrinterChooser installs another.
IPrinterChooser& PrinterChooser();
// Installs `chooser` (not owned; null restores the print dialog). Returns the previous one.
IPrinterChooser* SetPrinterChooser(IPrinterChooser* chooser);

// Installs a chooser for the life of the object (tests).
class CScopedPrinterChooser {
 public:
  explicit CScopedPrinterChooser(IPrinterChooser& chooser)
      : m_previous(SetPrinterChooser(&chooser)) {}
  ~CScopedPrinterChooser() { SetPrinterChooser(m_previous); }
  CScopedPrinterChooser(const CScopedPrinterChooser&) = delete;
  CScopedPrinterChooser& operator=(const CScopedPrinterChooser&) = delete;

 private:
  IPrinterChooser* m_previous;
};

}  // namespace rbprint
