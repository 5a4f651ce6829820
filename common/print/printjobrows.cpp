// The row layout and the construction-name header of list print-outs.
#include <cmath>

#include "common/db/dbexception.h"
#include "common/db/projectheader.h"
#include "common/print/printjob.h"

int CPrintJob::SetRowLayout(int rowHeight) {
  auto units = [this](double tenths) { return static_cast<int>(std::trunc(tenths * m_dScale)); };
  const int margin = units(100);
  m_nMarginX = m_nMarginY = margin;
  m_nRowHeight = units(rowHeight);
  m_nPageHeight = units(1900);
  m_nRowsPerPage =
      m_nRowHeight > 0 ? (m_nPageHeight - units(154) - margin) / m_nRowHeight : 0;
  return m_nRowsPerPage;
}

void CPrintJob::LoadConstructionName(const std::string& projectFolder) {
  CCtrlDBInfomation rs;
  rs.m_strFolder = projectFolder;
  CInformationRecord record;
  try {
    if (rs.LoadTexts(&record)) m_strHeader = record.ConstructionName;
  } catch (const CDBException&) {
  }
}
