#pragma once
// The print run of a program's screens: the printer and its settings are chosen in a print dialog
// on one printer setup that the whole program run shares, so the next print dialog offers what
// was chosen in the last one. Each job sets its own page (m_page, A4 landscape unless the screen
// asks for another). The quantity output and the check tools print through it.
#include <QPrinter>

#include "common/print/printjob.h"

// The program-wide printer setup (the system's default printer until one is chosen).
QPrinter& SessionPrinter();

class COutputPrintJob : public CPrintJob {
 public:
  COutputPrintJob() { m_bEndNotice = true; }
  // The run on the session printer, then its notice: "印刷が終了しました。" only after a job
  // that printed (with the files it wrote, for a print to PDF); an empty job says
  // "印刷するページがありません。" and a failed one "印刷できませんでした。" (all with caption
  // "確認"). A cancelled dialog shows nothing.
  void Print() override;
  EPrintOutcome PrintOnSessionPrinter();
};
