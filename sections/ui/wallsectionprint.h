#pragma once
// The printed register of PanelSections: landscape A4, 5 sections a page (rows 32 mm high under
// a 15.4 mm heading), each page with the title "壁断面登録", the construction name, the page
// number, the date and the heading band; each row the section's number, floor, mark,
// attribute, width ties, distribution bars, top bars, opening bars and covering bars. An empty
// register prints one page with the frame only.
#include <vector>

#include "common/db/sectiontables.h"
#include "sections/ui/sectionregisterprint.h"

class CWallSectionPrintJob : public CSectionRegisterPrintJobOf<CPartWallRecord> {
 public:
  // The sections are read when printing begins.
  explicit CWallSectionPrintJob(const CSectionRegisterApp& app);

 private:
  std::vector<CPartWallRecord> ReadSections() override;
  void DrawSection(QPainter& dc, int top, const CPartWallRecord& section) override;
};
