#pragma once
// The printed register of DeckSections: landscape A4, 6 slab sections a page (rows 24 mm high
// under a 15.4 mm heading), each page with the title "床断面登録", the construction name, the
// page number, the date and the heading band (属性・種別, 端部, 中央, 柱列, 補強); each row the
// section's number, floor, mark, attribute, layers, thickness, the bars of the three positions
// and the two reinforcement sets. An empty register prints one page with the frame only.
#include <vector>

#include "common/db/sectiontables.h"
#include "sections/ui/sectionregisterprint.h"

class CSlabSectionPrintJob : public CSectionRegisterPrintJobOf<CPartSlabRecord> {
 public:
  // The sections are read when printing begins.
  explicit CSlabSectionPrintJob(const CSectionRegisterApp& app);

 private:
  std::vector<CPartSlabRecord> ReadSections() override;
  void DrawSection(QPainter& dc, int top, const CPartSlabRecord& section) override;
};
