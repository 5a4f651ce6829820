#include "common/print/printerchooser.h"

#include <QPrintDialog>
#include <QPrinter>

namespace rbprint {

bool CDialogPrinterChooser::ChoosePrinter(QPrinter& printer) {
  QPrintDialog dialog(&printer, nullptr);
  dialog.setOptions(QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintShowPageSize);
  if (dialog.exec() != QDialog::Accepted) return false;
  return printer.isValid();
}

bool CPdfPrinterChooser::ChoosePrinter(QPrinter& printer) {
  ++m_nCalls;
  if (m_bCancel) return false;
  std::string file = m_strFolder + "/print-" + std::to_string(m_files.size() + 1) + ".pdf";
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(file));
  if (m_userSettings) m_userSettings(printer);
  m_files.push_back(file);
  return true;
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
