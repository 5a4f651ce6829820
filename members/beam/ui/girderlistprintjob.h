#pragma once
// The printed girder registration list: the list rows as shown, 35 a landscape A4 page, each page
// with its frame, the title, the construction name, the date and "page n/m".
#include <string>
#include <vector>

#include "common/db/projectheader.h"
#include "common/platform/timeofday.h"
#include "common/print/printjob.h"
#include "members/beam/girderlistprint.h"

class CGirderListPrintJob : public CPrintJob {
 public:
  // `rows` hold the texts of list columns 0..7; `date` is the day printed in the header.
  CGirderListPrintJob(std::vector<std::vector<std::string>> rows, CInformationRecord info,
                      rbtime::LocalDateTime date);

  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;
  void EndPrinting(QPainter& dc, CPrintInfo& info) override;

  int PageCount() const { return m_nPageCount; }

 private:
  void DrawPageFrame(QPainter& dc, int page);
  void DrawRow(QPainter& dc, int row, int slot);

  std::vector<std::vector<std::string>> m_rows;
  CInformationRecord m_Info;
  rbtime::LocalDateTime m_date;
  CGirderListLayout m_layout;
  int m_nPageCount = 0;
  CPrintFont m_fontTitle, m_fontHeader, m_fontCell;
};
