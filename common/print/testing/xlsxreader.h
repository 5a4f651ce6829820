#pragma once
// Test support: reads the cells of a written .xlsx back (unzip and the sheet XML), enough to
// check what a workbook writer put where.
#include <map>
#include <string>
#include <vector>

#include "common/print/testing/pdftools.h"

namespace rbprinttest {

struct CXlsxCell {
  std::string value;       // the text, or the number as written in the file
  bool isText = false;     // a string cell (shared or inline)
  bool isFormula = false;  // the cell holds a formula
  std::string formula;     // its text as stored (without the leading "=")
  int style = 0;           // index into the cell formats of styles.xml
};

inline std::string XmlUnescape(std::string text) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities) {
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
      text.replace(pos, std::string(from).size(), to);
      pos += std::string(to).size();
    }
  }
  return text;
}

// One member of the zip file as text; empty when missing.
inline std::string XlsxPart(const std::string& xlsx, const std::string& member) {
  return RunCommand("unzip -p " + ShellQuote(xlsx) + " " + ShellQuote(member) + " 2>/dev/null");
}

class CXlsxSheet {
 public:
  // Reads sheet `index` (1 = the first) of the workbook.
  explicit CXlsxSheet(const std::string& xlsx, int index = 1);

  bool Has(const std::string& ref) const { return m_cells.count(ref) != 0 && !m_cells.at(ref).value.empty(); }
  CXlsxCell Cell(const std::string& ref) const {
    auto it = m_cells.find(ref);
    return it == m_cells.end() ? CXlsxCell{} : it->second;
  }
  std::string Text(const std::string& ref) const { return Cell(ref).value; }
  const std::map<std::string, CXlsxCell>& Cells() const { return m_cells; }
  const std::string& Xml() const { return m_xml; }
  const std::string& WorkbookXml() const { return m_workbookXml; }
  const std::string& StylesXml() const { return m_stylesXml; }

  // Width of column `column` (1 = A) from the <cols> element; 0 when not set.
  double ColumnWidth(int column) const;

  // The number format code of the cell format `style`: a custom code from <numFmts>, or the
  // code of a built-in format ("General", "0", "0.00", "#,##0", "#,##0.00").
  std::string NumberFormat(int style) const;

  // True when the cell format `style` of styles.xml is bold (its font has <b/>).
  bool IsBold(int style) const;

 private:
  std::string m_xml, m_workbookXml, m_stylesXml;
  std::vector<std::string> m_shared;
  std::map<std::string, CXlsxCell> m_cells;
};

}  // namespace rbprinttest
