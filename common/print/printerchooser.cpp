/*
 * Turns the answer to where a print should go into settings on a QPrinter: native output on a
 * named printer, or PDF output into a file. Callers get the chooser in use from PrinterChooser(),
 * let ChoosePrinter or ChoosePdfFile set the printer up, and call NextDocument before a further
 * document so that it gets a file name of its own. The dialog chooser remembers the run's first
 * PDF file between these calls; the unattended one numbers files by those it has recorded.
 */
#include "common/print/printerchooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <iostream>

#include <algorithm>

#include "common/db/ctrltables.h"
#include "common/db/dbexception.h"
#include "common/platform/files.h"
#include "common/print/dlgprintdestination.h"

namespace rbprint {

std::vector<QPageSize::PageSizeId> PdfPapers() {
  return {QPageSize::A4, QPageSize::JisB4, QPageSize::A3};
}

std::string PdfPaperName(QPageSize::PageSizeId paper) {
  return QPageSize::name(paper).toStdString();
}

// Letter gives Letter, A4, JIS B4, A3 with Letter selected; A3 leaves the three papers in their
// order and only selects A3.
CPdfPaperOffer PdfPaperOfferFrom(QPageSize::PageSizeId first) {
  CPdfPaperOffer offer;
  offer.m_papers = PdfPapers();
  // A paper without a size of its own (a custom one) cannot be offered by its name.
  if (first == QPageSize::Custom) first = QPageSize::A4;
  if (std::find(offer.m_papers.begin(), offer.m_papers.end(), first) == offer.m_papers.end())
    offer.m_papers.insert(offer.m_papers.begin(), first);
  offer.m_first = first;
  return offer;
}

std::vector<std::string> PrintDestinations() {
  std::vector<std::string> destinations;
  for (const QString& name : QPrinterInfo::availablePrinterNames())
    destinations.push_back(name.toStdString());
  destinations.push_back(kPdfFileDestination);
  return destinations;
}

namespace {
std::string g_outputFolder;

// The current project's folder, only a place a file is first offered in: a choice that cannot
// be read offers another folder, the fault written to standard error.
std::string CurrentProjectFolder() {
  // A thrown CDBException ends as an empty string, which OutputFolder skips like an unset folder.
  // A fault reported through the argument is only written out, and the folder that came with it is
  // still used.
  try {
    CCtrlDBWorkFolder work;
    work.m_strFolder = rbfs::CurrentDirectory();
    std::string fault;
    std::string folder = work.GetFolder(&fault);
    if (!fault.empty()) std::cerr << "output folder: " << fault << '\n';
    return folder;
  } catch (const CDBException&) {
    return {};
  }
}

// A file name made of the document name: characters a file name cannot hold become "_".
QString PdfFileName(const QString& docName) {
  QString name = docName.trimmed();
  // A document name "A/B" gives "A_B.pdf"; one of blanks only is empty after trimming and takes
  // the fixed name below.
  for (QChar& c : name)
    if (c == '/' || c == '\\' || c.unicode() < 0x20) c = '_';
  if (name.isEmpty()) name = QStringLiteral("印刷");
  return name + QStringLiteral(".pdf");
}
}  // namespace

std::string OutputFolder() {
  // Both candidates are built before the loop starts, so the project folder is looked up on each
  // call, even when the folder set by SetOutputFolder is taken.
  for (const std::string& folder : {g_outputFolder, CurrentProjectFolder()})
    if (!folder.empty() && rbfs::IsDirectory(folder)) return folder;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QDir(documents).exists()) return documents.toStdString();
  return QDir::homePath().toStdString();
}

void SetOutputFolder(const std::string& folder) { g_outputFolder = folder; }

CDialogPrinterChooser::CDialogPrinterChooser() {
  // An empty CDestinationChoice stands for Cancel, and ChoosePrinter tests for just that; a
  // replacement function has to answer the same way.
  m_chooseDestination = [](const std::vector<std::string>& offered, const std::string& current,
                           const CPdfPaperOffer& pdfPaper) {
    CDlgPrintDestination dialog(offered, current, pdfPaper, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return CDestinationChoice{};
    return CDestinationChoice{dialog.Chosen(), dialog.PdfPaper()};
  };
  m_chooseFile = [](const std::string& suggested) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(),
                                        QString::fromStdString(suggested), "PDF (*.pdf)")
        .toStdString();
  };
  m_printDialog = [](QPrinter& printer) {
    QPrintDialog dialog(&printer, nullptr);
    dialog.setOptions(QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
  };
}

// Clearing m_strPdfFile here matters for the whole run: NextDocument takes an empty name to mean a
// real printer and then changes nothing, so a file left from an earlier run must not survive a new
// choice.
bool CDialogPrinterChooser::ChoosePrinter(QPrinter& printer, const CPdfPaperOffer& pdfPaper) {
  m_strPdfFile.clear();
  m_nDocument = 1;
  const std::vector<std::string> offered = PrintDestinations();
  // The last choice of this printer setup comes first, then the system's default printer.
  std::string current;
  if (printer.outputFormat() == QPrinter::PdfFormat)
    current = kPdfFileDestination;
  else if (!printer.printerName().isEmpty())
    current = printer.printerName().toStdString();
  else
    current = QPrinterInfo::defaultPrinterName().toStdString();
  const CDestinationChoice choice = m_chooseDestination(offered, current, pdfPaper);
  const std::string& chosen = choice.m_destination;
  if (chosen.empty()) return false;

  if (chosen == kPdfFileDestination) {
    if (!ChoosePdfFile(printer)) return false;
    // The paper is set only once a file name is there, so cancelling the save dialog leaves the
    // printer's paper as it was.
    if (pdfPaper.Offered()) printer.setPageSize(QPageSize(choice.m_pdfPaper));
    return true;
  }
  // A real printer is only valid in the native format: an earlier PDF choice is undone first.
  printer.setOutputFileName(QString());
  printer.setOutputFormat(QPrinter::NativeFormat);
  printer.setPrinterName(QString::fromStdString(chosen));
  // A printer that turns out unusable is not a cancel: the run reports it as a failure.
  return m_printDialog(printer);
}

bool CDialogPrinterChooser::ChoosePdfFile(QPrinter& printer) {
  m_strPdfFile.clear();
  m_nDocument = 1;
  QString suggested = QDir(QString::fromStdString(OutputFolder())).filePath(
      PdfFileName(printer.docName()));
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
    suggested = QFileInfo(printer.outputFileName()).absoluteDir().filePath(
        PdfFileName(printer.docName()));
  QString file = QString::fromStdString(m_chooseFile(suggested.toStdString()));
  if (file.isEmpty()) return false;
  if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  m_strPdfFile = file.toStdString();
  return true;
}

void CDialogPrinterChooser::NextDocument(QPrinter& printer) {
  if (m_strPdfFile.empty()) return;
  // Each further document of the run gets a file of its own beside the first.
  const QFileInfo first(QString::fromStdString(m_strPdfFile));
  // The name is built from the first file, not from the printer's present one: after "list.pdf"
  // come "list-2.pdf" and "list-3.pdf", not "list-2-3.pdf". completeBaseName drops only the last
  // suffix, so "a.b.pdf" is followed by "a.b-2.pdf".
  ++m_nDocument;
  printer.setOutputFileName(first.absoluteDir().filePath(
      first.completeBaseName() + QStringLiteral("-%1.pdf").arg(m_nDocument)));
}

bool CPdfPrinterChooser::ChoosePrinter(QPrinter& printer, const CPdfPaperOffer& pdfPaper) {
  ++m_nCalls;
  m_lastOffer = pdfPaper;
  // A cancelled call is counted and its offer kept, but the printer stays untouched and no file
  // number is used up.
  if (m_bCancel) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  SetNextFile(printer);
  if (pdfPaper.Offered()) printer.setPageSize(QPageSize(m_pdfPaper.value_or(pdfPaper.m_first)));
  if (m_userSettings) m_userSettings(printer);
  return true;
}

void CPdfPrinterChooser::NextDocument(QPrinter& printer) { SetNextFile(printer); }

bool CPdfPrinterChooser::ChoosePdfFile(QPrinter& printer) {
  ++m_nFileCalls;
  if (m_bCancel) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  SetNextFile(printer);
  return true;
}

void CPdfPrinterChooser::SetNextFile(QPrinter& printer) {
  // With two files in m_files the next is print-3.pdf. The count runs on from one choice to the
  // next, so names do not repeat while m_files is left alone.
  std::string file = m_strFolder + "/print-" + std::to_string(m_files.size() + 1) + ".pdf";
  printer.setOutputFileName(QString::fromStdString(file));
  m_files.push_back(file);
}

namespace {
CDialogPrinterChooser g_dialogChooser;
IPrinterChooser* g_chooser = nullptr;
}  // namespace

IPrinterChooser& PrinterChooser() { return g_chooser ? *g_chooser : g_dialogChooser; }

// Null is returned when the dialog chooser was in use, and passing that null back restores it;
// CScopedPrinterChooser relies on this.
IPrinterChooser* SetPrinterChooser(IPrinterChooser* chooser) {
  IPrinterChooser* previous = g_chooser;
  g_chooser = chooser;
  return previous;
}

}  // namespace rbprint
