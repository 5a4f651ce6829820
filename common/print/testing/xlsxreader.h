#pragma once
// Test support: reads the cells of a written .xlsx back (unzip and the sheet XML), enough to
// check what a workbook writer put where.
#include <map>
#include <regex>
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
  explicit CXlsxSheet(const std::string& xlsx, int index = 1) {
    m_xml = XlsxPart(xlsx, "xl/worksheets/sheet" + std::to_string(index) + ".xml");
    m_workbookXml = XlsxPart(xlsx, "xl/workbook.xml");
    m_stylesXml = XlsxPart(xlsx, "xl/styles.xml");
    const std::string shared = XlsxPart(xlsx, "xl/sharedStrings.xml");
    const std::regex si("<si>(.*?)</si>");
    const std::regex t("<t[^>]*>([^<]*)</t>");
    for (auto it = std::sregex_iterator(shared.begin(), shared.end(), si);
         it != std::sregex_iterator(); ++it) {
      const std::string item = (*it)[1];
      std::string text;
      for (auto jt = std::sregex_iterator(item.begin(), item.end(), t);
           jt != std::sregex_iterator(); ++jt)
        text += (*jt)[1];
      m_shared.push_back(XmlUnescape(text));
    }
    const std::regex cell("<c r=\"([A-Z]+[0-9]+)\"([^>]*?)(/>|>(.*?)</c>)");
    const std::regex type("t=\"([a-zA-Z]+)\"");
    const std::regex styleAttr("s=\"([0-9]+)\"");
    const std::regex value("<v>([^<]*)</v>");
    const std::regex inlineText("<is>.*?<t[^>]*>([^<]*)</t>");
    for (auto it = std::sregex_iterator(m_xml.begin(), m_xml.end(), cell);
         it != std::sregex_iterator(); ++it) {
      CXlsxCell c;
      const std::string attrs = (*it)[2];
      const std::string body = (*it)[4];
      std::smatch m;
      std::string kind;
      if (std::regex_search(attrs, m, type)) kind = m[1];
      if (std::regex_search(attrs, m, styleAttr)) c.style = std::stoi(m[1]);
      c.isFormula = body.find("<f") != std::string::npos;
      const std::regex formulaText("<f>([^<]*)</f>");
      if (std::regex_search(body, m, formulaText)) c.formula = XmlUnescape(m[1]);
      if (kind == "s" && std::regex_search(body, m, value)) {
        c.isText = true;
        const size_t i = std::stoul(m[1]);
        if (i < m_shared.size()) c.value = m_shared[i];
      } else if (kind == "inlineStr" && std::regex_search(body, m, inlineText)) {
        c.isText = true;
        c.value = XmlUnescape(m[1]);
      } else if (std::regex_search(body, m, value)) {
        c.isText = kind == "str";
        c.value = XmlUnescape(m[1]);
      }
      m_cells[(*it)[1]] = c;
    }
  }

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
  double ColumnWidth(int column) const {
    const std::regex col("<col min=\"([0-9]+)\" max=\"([0-9]+)\" width=\"([0-9.]+)\"");
    for (auto it = std::sregex_iterator(m_xml.begin(), m_xml.end(), col);
         it != std::sregex_iterator(); ++it)
      if (std::stoi((*it)[1]) <= column && column <= std::stoi((*it)[2]))
        return std::stod((*it)[3]);
    return 0;
  }

  // The number format code of the cell format `style`: a custom code from <numFmts>, or the
  // code of a built-in format ("General", "0", "0.00", "#,##0", "#,##0.00").
  std::string NumberFormat(int style) const {
    const std::regex xfs("<cellXfs[^>]*>(.*?)</cellXfs>");
    const std::regex xf("<xf ([^>]*)>|<xf ([^>]*)/>");
    const std::regex numFmtId("numFmtId=\"([0-9]+)\"");
    std::smatch m;
    if (!std::regex_search(m_stylesXml, m, xfs)) return {};
    const std::string list = m[1];
    int id = -1, i = 0;
    for (auto it = std::sregex_iterator(list.begin(), list.end(), xf);
         it != std::sregex_iterator(); ++it, ++i) {
      if (i != style) continue;
      const std::string attrs = (*it)[0];
      if (std::regex_search(attrs, m, numFmtId)) id = std::stoi(m[1]);
      break;
    }
    const char* builtIn[] = {"General", "0", "0.00", "#,##0", "#,##0.00"};
    if (id >= 0 && id < 5) return builtIn[id];
    const std::regex custom("<numFmt numFmtId=\"" + std::to_string(id) +
                            "\" formatCode=\"([^\"]*)\"");
    if (id >= 0 && std::regex_search(m_stylesXml, m, custom)) return XmlUnescape(m[1]);
    return {};
  }

  // True when the cell format `style` of styles.xml is bold (its font has <b/>).
  bool IsBold(int style) const {
    const std::regex fonts("<fonts[^>]*>(.*?)</fonts>");
    const std::regex font("<font>(.*?)</font>|<font/>");
    const std::regex xfs("<cellXfs[^>]*>(.*?)</cellXfs>");
    const std::regex xf("<xf [^>]*fontId=\"([0-9]+)\"");
    std::smatch m;
    std::vector<bool> bold;
    if (std::regex_search(m_stylesXml, m, fonts)) {
      const std::string list = m[1];
      for (auto it = std::sregex_iterator(list.begin(), list.end(), font);
           it != std::sregex_iterator(); ++it)
        bold.push_back(std::string((*it)[0]).find("<b/>") != std::string::npos);
    }
    if (!std::regex_search(m_stylesXml, m, xfs)) return false;
    const std::string list = m[1];
    int i = 0;
    for (auto it = std::sregex_iterator(list.begin(), list.end(), xf);
         it != std::sregex_iterator(); ++it, ++i)
      if (i == style) {
        const size_t f = std::stoul((*it)[1]);
        return f < bold.size() && bold[f];
      }
    return false;
  }

 private:
  std::string m_xml, m_workbookXml, m_stylesXml;
  std::vector<std::string> m_shared;
  std::map<std::string, CXlsxCell> m_cells;
};

}  // namespace rbprinttest
