#pragma once
// The printed register of DeckSections: landscape A4, 6 slab sections a page (rows 24 mm high
// under a 15.4 mm heading), each page with the title "床断面登録", the construction name, the
// page number, the date and the heading band (属性・種別, 端部, 中央, 柱列, 補強); each row the
// section's number, floor, mark, attribute, layers, thickness, the bars of the three positions
// and the two reinforcement sets. An empty register prints one page with the frame only.
#include <vector>

#include "common/db/sectiontables.h"
#include "common/platform/timeofday.h"
#include "common/print/printjob.h"
#include "sections/sectionapp.h"

class CSlabSectionPrintJob : public CPrintJob {
 public:
  // The sections are read when printing begins.
  explicit CSlabSectionPrintJob(const CSectionRegisterApp& app);

  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;

  rbtime::LocalDateTime m_date{};  // the printed date; today when unset

 private:
  void DrawFrame(QPainter& dc, int page);

  const CSectionRegisterApp& m_app;
  std::vector<CPartSlabRecord> m_sections;
};
