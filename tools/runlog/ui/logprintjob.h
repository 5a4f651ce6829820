#pragma once
// The printed operation log: the rows the list shows on portrait pages of the paper chosen in the
// print dialog, each page with the title "動作記録一覧", the construction name and page number
// and the eight column headings. A text wider than its column goes on over the next lines of its
// column (PrintTextLines), so every row prints whole; a row begins a new page where its lines do
// not fit on the rest of one (ListLinePages). A page holds 65 lines, fewer on a paper too short
// for them.
#include <string>
#include <vector>

#include <QString>

#include "common/print/listprintlayout.h"
#include "common/print/printjob.h"
#include "tools/runlog/runlog.h"

namespace rblog {

class CLogPrintJob : public CPrintJob {
 public:
  static constexpr int kLinesPerPage = 65;
  // `header` is "[ConstructionName]" followed by "[ConstructionNameSub]".
  CLogPrintJob(std::vector<CLogRowTexts> rows, std::string header);

  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;
  void EndPrinting(QPainter& dc, CPrintInfo& info) override;

 private:
  int ColumnX(int column) const;
  int LineY(int line) const;  // top of line `line` (from 0) of a page
  std::vector<CLogRowTexts> m_rows;
  // Each row's column texts broken to their column's width, and the lines of each page.
  std::vector<std::array<std::vector<QString>, kLogColumns>> m_lines;
  std::vector<std::vector<CListLine>> m_pages;
  CPrintFont m_fontTitle, m_fontText;
};

}  // namespace rblog
