#include "common/print/printerchooser.h"

#include <QPrintDialog>
#include <QPrinter>

namespace rbprint {

bool CDialogPrinterChooser::ChoosePrinter(QPrinter& printer) {
  QPrintDialog dialog(&printer, nullptr);
  dialog.setOptions(QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintShowPageSize);
  // A printer that turns out unusable is not a cancel: the run reports it as a failure.
  return dialog.exec() == QDialog::Accepted;
}

bool CPdfPrinterChooser::ChoosePrinter(QPrinter& printer) {
  ++m_nCalls;
  if (m_bCancel) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  SetNextFile(printer);
  if (m_userSettings) m_userSettings(printer);
  return true;
}

void CPdfPrinterChooser::NextDocument(QPrinter& printer) { SetNextFile(printer); }

void CPdfPrinterChooser::SetNextFile(QPrinter& printer) {
  std::string file = m_strFolder + "/print-" + std::to_string(m_files.size() + 1) + ".pdf";
  printer.setOutputFileName(QString::fromStdString(file));
  m_files.push_back(file);
}

namespace {
CDialogPrinterChooser g_dialogChooser;
IPrinterChooser* g_chooser = nullptr;
}  // namespace

IPrinterChooser& PrinterChooser() { return g_chooser ? *g_chooser : g_dialogChooser; }

IPrinterChooser* SetPrinterChooser(IPrinterChooser* chooser) {
  IPrinterChooser* previous = g_chooser;
  g_chooser = chooser;
  return previous;
}

}  // namespace rbprint
