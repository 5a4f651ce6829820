#include "common/print/sessionprint.h"


QPrinter& SessionPrinter() {
  // Never destroyed: a printer must not outlive the application object, which ends first.
  static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
  return *printer;
}

EPrintOutcome COutputPrintJob::PrintOnSessionPrinter() {
  return PrintWithPrintDialog(SessionPrinter(), m_page);
}

void COutputPrintJob::Print() {
  m_lastOutcome = PrintOnSessionPrinter();
  ReportLastOutcome();
}
