#include "common/print/sessionprint.h"

#include "common/platform/uiservices.h"
#include "common/print/printerchooser.h"

QPrinter& SessionPrinter() {
  // Never destroyed: a printer must not outlive the application object, which ends first.
  static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
  return *printer;
}

EPrintOutcome COutputPrintJob::PrintOnSessionPrinter() {
  QPrinter& printer = SessionPrinter();
  if (!rbprint::PrinterChooser().ChoosePrinter(printer)) return EPrintOutcome::Cancelled;
  m_bEmptyRange = false;
  if (PrintOnPrinter(printer, QPageLayout::Landscape)) return EPrintOutcome::Printed;
  return m_bEmptyRange ? EPrintOutcome::Empty : EPrintOutcome::Failed;
}

void COutputPrintJob::EndPrinting(QPainter& dc, CPrintInfo& info) {
  CPrintJob::EndPrinting(dc, info);
  m_bEmptyRange = info.m_nMinPage > info.m_nMaxPage;
}

void COutputPrintJob::Print() {
  m_lastOutcome = PrintOnSessionPrinter();
  const char* text = nullptr;
  switch (m_lastOutcome) {
    case EPrintOutcome::Cancelled: return;
    case EPrintOutcome::Printed: text = "印刷が終了しました。"; break;
    case EPrintOutcome::Empty: text = "印刷するページがありません。"; break;
    case EPrintOutcome::Failed: text = "印刷できませんでした。"; break;
  }
  rbui::Ui().MessageBox(text, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                        m_lastOutcome == EPrintOutcome::Printed ? rbui::Icon::Information
                                                                : rbui::Icon::Warning);
}
