#pragma once
// The printed register of BeamSections: landscape A4, 4 sections a page (rows 36 mm high under
// a 15.4 mm heading), each page with the title "梁断面登録", the construction name, the page
// number, the date and the heading band; each row the section's number, floor, mark, attribute
// and materials, then per position (left end, centre, right end) its sizes, the top and bottom
// bars of every layer, stirrups, intermediate ties, web bars and width ties. An empty register
// prints one page with the frame only.
#include <vector>

#include "common/db/sectiontables.h"
#include "sections/ui/sectionregisterprint.h"

class CGirderSectionPrintJob : public CSectionRegisterPrintJobOf<CPartGirderRecord> {
 public:
  // The sections are read when printing begins.
  explicit CGirderSectionPrintJob(const CSectionRegisterApp& app);

 private:
  std::vector<CPartGirderRecord> ReadSections() override;
  void DrawSection(QPainter& dc, int top, const CPartGirderRecord& section) override;
};
