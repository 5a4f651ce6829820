#pragma once
// The printed operation log: the rows the list shows, 65 to a portrait page on the paper chosen
// in the print dialog, each page with the title "動作記録一覧", the construction name and page
// number and the eight column headings.
#include <string>
#include <vector>

#include "common/print/printjob.h"
#include "tools/runlog/runlog.h"

namespace rblog {

class CLogPrintJob : public CPrintJob {
 public:
  static constexpr int kRowsPerPage = 65;
  // `header` is "[ConstructionName]" followed by "[ConstructionNameSub]".
  CLogPrintJob(std::vector<CLogRowTexts> rows, std::string header);

  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;
  void EndPrinting(QPainter& dc, CPrintInfo& info) override;

 private:
  int ColumnX(int column) const;
  std::vector<CLogRowTexts> m_rows;
  CPrintFont m_fontTitle, m_fontText;
};

}  // namespace rblog
