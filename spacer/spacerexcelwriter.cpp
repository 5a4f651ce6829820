/*
 * Hands the caller's texts to the shared list writer and keeps its error text for Error().
 */
#include "spacer/spacerexcelwriter.h"

bool CSpacerExcelWriter::WriteList(const CListTable* list, const std::string& path) {
  CExcelListWriter writer;
  writer.SiteName = m_strSiteName;
  writer.SheetName = m_strSheetName;
  writer.Title = m_strTitle;
  const bool written = writer.WriteList(list, path);
  m_error = writer.Error();
  return written;
}
