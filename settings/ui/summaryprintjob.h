#pragma once
// The print run of the project-information program: the cover sheet and the project summary
// (settings/projectsummary.h) drawn on landscape A4, without an end notice. The chosen forms and
// the issue date are set by the dialogs before each run or preview.
#include "common/print/printjob.h"
#include "settings/projectsummary.h"

class QPainter;

namespace rbsettings {

class CProjectSummaryPrintJob : public CPrintJob {
 public:
  CProjectSummaryPrintJob();

  // Fonts and pens, and the last page: the number of chosen forms.
  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  // Page 1 the cover sheet when chosen, then the summary; any other page draws nothing.
  void PrintPage(QPainter& dc, CPrintInfo& info) override;
  // The print dialog on the program's printer setup, then the run; only a failure is told.
  void PrintSummary();

  CSummarySource m_source;
  CSummarySelection m_selection;
};

// Draws a laid-out page: positions and sizes in tenths of a millimetre times `scale`; `font40`
// and `font80` are the 4 mm and 8 mm fonts; `pens` the pens of 0.1, 0.4 and 1.0 mm.
void PaintSummaryPage(QPainter& dc, const CSummaryPage& page, double scale, const QFont& font40,
                      const QFont& font80, const QPen& pen01, const QPen& pen04,
                      const QPen& pen10);

}  // namespace rbsettings
