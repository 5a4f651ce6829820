#pragma once
// The printed register of ColumnSections: landscape A4, 10 sections a page (rows 16 mm high
// under a 15.4 mm heading), each page with the title "柱断面登録", the construction name, the
// page number, the date and the heading band; each row the section's number, floor, mark,
// sizes, main bars, general-part and joint-part hoops and auxiliary ties. An empty register
// prints one page with the frame only.
#include <vector>

#include "common/db/sectiontables.h"
#include "sections/ui/sectionregisterprint.h"

class CColumnSectionPrintJob : public CSectionRegisterPrintJobOf<CPartChainRecord> {
 public:
  // The sections are read when printing begins.
  explicit CColumnSectionPrintJob(const CSectionRegisterApp& app);

 private:
  std::vector<CPartChainRecord> ReadSections() override;
  void DrawSection(QPainter& dc, int top, const CPartChainRecord& section) override;
};
