#pragma once
// Where a print run gets its printer from. Programs use the platform's print dialog; tests and
// unattended runs install a chooser that sends every print to a PDF file without a dialog.
#include <functional>
#include <string>
#include <vector>

class QPrinter;

namespace rbprint {

class IPrinterChooser {
 public:
  virtual ~IPrinterChooser() = default;
  // Lets the user choose the printer and its settings into `printer`; false when cancelled.
  virtual bool ChoosePrinter(QPrinter& printer) = 0;
  // Before each further document of a run on the chosen printer (nothing for a real printer).
  virtual void NextDocument(QPrinter& printer) {}
};

// The print dialog: no selection, no page numbers, no print to file; copies and collation are
// left to the printer. No parent window.
class CDialogPrinterChooser : public IPrinterChooser {
 public:
  bool ChoosePrinter(QPrinter& printer) override;
};

// Prints into PDF files "<folder>/print-<n>.pdf" (n from 1) without a dialog, and records them:
// one file for every choice and one for every further document of a run.
class CPdfPrinterChooser : public IPrinterChooser {
 public:
  explicit CPdfPrinterChooser(std::string folder) : m_strFolder(std::move(folder)) {}
  bool ChoosePrinter(QPrinter& printer) override;
  void NextDocument(QPrinter& printer) override;

  // Answer the next choices with Cancel.
  bool m_bCancel = false;
  // Called on the printer after the PDF output is set, as a user's own settings in the dialog
  // would be made (e.g. portrait or Letter paper, to check that the run forces its own).
  std::function<void(QPrinter&)> m_userSettings;
  std::vector<std::string> m_files;  // the PDF files chosen so far, in order
  int m_nCalls = 0;                  // how often a printer was asked for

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
