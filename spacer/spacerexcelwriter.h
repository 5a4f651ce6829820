#pragma once
// Copies a list of the spacer program (the summary or the all-rows list) into a new workbook:
// sheet "一覧", one full-width space in A1 (a narrow margin column), the title in B1, the site
// name in bold in B2, bold bordered headings in row 3 from column B (centred from the second
// column), bordered rows from row 4, every column of the list in list order; portrait A4, one
// page wide, margins of 5 pt. Cell texts are written as texts, never as formulas.
#include <string>

#include "common/print/excellistwriter.h"

class CSpacerExcelWriter {
 public:
  // Writes the workbook to `path`; false (Error() says why) when it could not be written or no
  // list is given.
  bool WriteList(const CListTable* list, const std::string& path);
  const std::string& Error() const { return m_error; }

  std::string m_strSiteName = "現場名";  // B2; callers give the site name
  std::string m_strSheetName = "一覧";
  std::string m_strTitle;                // B1

 private:
  std::string m_error;
};
