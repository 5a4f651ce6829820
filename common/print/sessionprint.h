#pragma once
// The print run of a program's screens: the printer and its settings are chosen in a print dialog
// on one printer setup that the whole program run shares, so the next print dialog offers what
// was chosen in the last one (landscape A4 included, which every run forces). The quantity output
// and the check tools print through it.
#include <QPrinter>

#include "common/print/printjob.h"

// The program-wide printer setup (the system's default printer until one is chosen).
QPrinter& SessionPrinter();

enum class EPrintOutcome {
  Cancelled,  // the print dialog was cancelled: nothing printed, nothing shown
  Printed,    // every page printed and the document ended well
  Empty,      // the job had no page to print
  Failed,     // the document could not be started or a page could not be ended
};

class COutputPrintJob : public CPrintJob {
 public:
  // The run on the session printer, then its notice: "印刷が終了しました。" only after a job
  // that printed; an empty job says "印刷するページがありません。" and a failed one
  // "印刷できませんでした。" (all with caption "確認"). A cancelled dialog shows nothing.
  void Print() override;
  EPrintOutcome PrintOnSessionPrinter();
  void EndPrinting(QPainter& dc, CPrintInfo& info) override;

  EPrintOutcome m_lastOutcome = EPrintOutcome::Cancelled;

 private:
  bool m_bEmptyRange = false;
};
