#pragma once
// The printed register of FootingSections: landscape A4, 14 sections a page (rows 12 mm high
// under a 15.4 mm heading, as many as start above 190 mm from the sheet's top edge, worked out
// in 0.1 mm so the paging does not depend on the printer's resolution). Each page has the title
// "基礎断面登録一覧", the construction name, the page number, the date and the heading band;
// each row the section's number, floor, mark, heights, shape, sizes, skirt, erection, hairpin
// and diagonal bars. An empty register prints one page with the frame only.
#include <vector>

#include "common/db/footingtables.h"
#include "sections/ui/sectionregisterprint.h"

class CFootingSectionPrintJob : public CSectionRegisterPrintJobOf<CPartBaseRecord> {
 public:
  // The sections are read when printing begins.
  explicit CFootingSectionPrintJob(const CSectionRegisterApp& app);

  // Rows of a page: those whose top lies less than 190 mm below the sheet's top edge.
  static int RowsPerPage();

 private:
  void LayOutRows() override;
  std::vector<CPartBaseRecord> ReadSections() override;
  void DrawSection(QPainter& dc, int top, const CPartBaseRecord& section) override;
};
