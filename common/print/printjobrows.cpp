// The row layout and the construction-name header of list print-outs.
#include <cmath>

#include "common/db/projectheader.h"
#include "common/db/takeoffsettings.h"
#include "common/print/printjob.h"

int CPrintJob::SetRowLayout(int rowHeight) {
  auto units = [this](double tenths) { return static_cast<int>(std::trunc(tenths * m_dScale)); };
  const int margin = units(100);
  m_nMarginX = m_nMarginY = margin;
  m_nRowHeight = units(rowHeight);
  m_nPageHeight = units(1900);
  // With 7 mm rows at scale 2.362: (4487 - 363 - 236) / 165 gives 23 rows. A row height that
  // truncates to 0, as before BeginPrinting has set the scale, gives 0 rows instead of a division
  // by zero.
  m_nRowsPerPage =
      m_nRowHeight > 0 ? (m_nPageHeight - units(154) - margin) / m_nRowHeight : 0;
  return m_nRowsPerPage;
}

void CPrintJob::LoadConstructionName(const std::string& projectFolder) {
  // Emptied first, because a fault left from an earlier run would fail this one through
  // SettingFault.
  m_strHeaderFault.clear();
  CCtrlDBInfomation rs;
  rs.m_strFolder = projectFolder;
  CInformationRecord record;
  // Reads into a local record, so a failed read cannot leave m_strHeader half changed.
  if (ReadSettingIfPresent(rs, kSettingSiteTexts, &m_strHeaderFault,
                           [&] { return rs.LoadTexts(&record, &m_strHeaderFault); }))
    m_strHeader = record.ConstructionName;
}
