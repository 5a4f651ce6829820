// Test support: the workbook reader's parsing, compiled once instead of in every test that
// includes the header (the regular expressions are slow to compile).
#include "common/print/testing/xlsxreader.h"

#include <regex>

namespace rbprinttest {

// Shared strings are parsed before the cells because a cell of type "s" holds only an index into
// them. A part that cannot be read comes back empty, so a missing sheet gives an object without
// cells, not an error.
CXlsxSheet::CXlsxSheet(const std::string& xlsx, int index) {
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
    // A string with mixed formatting is stored as several runs, each with its own <t>; they are
    // joined into one text.
    for (auto jt = std::sregex_iterator(item.begin(), item.end(), t);
         jt != std::sregex_iterator(); ++jt)
      text += (*jt)[1];
    // Empty strings are added too, since the position in m_shared is the index the cells use.
    m_shared.push_back(XmlUnescape(text));
  }
  // Groups: 1 the reference, 2 the attributes, 4 the body (empty for "<c .../>"). The attribute
  // group is lazy so that it stops before "/>"; a greedy one would take the slash and run on to a
  // later cell's </c>.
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
    // "<f" without the bracket also finds a formula element with attributes; such a cell is marked
    // as a formula while its text stays empty.
    c.isFormula = body.find("<f") != std::string::npos;
    const std::regex formulaText("<f>([^<]*)</f>");
    if (std::regex_search(body, m, formulaText)) c.formula = XmlUnescape(m[1]);
    if (kind == "s" && std::regex_search(body, m, value)) {
      c.isText = true;
      // <v>3</v> means m_shared[3]; an index past the end leaves a text cell with an empty value.
      const size_t i = std::stoul(m[1]);
      if (i < m_shared.size()) c.value = m_shared[i];
    } else if (kind == "inlineStr" && std::regex_search(body, m, inlineText)) {
      c.isText = true;
      c.value = XmlUnescape(m[1]);
    } else if (std::regex_search(body, m, value)) {
      // Type "str" has its text directly in <v>; otherwise the content is kept as written, so
      // "1.50" is not turned into 1.5.
      c.isText = kind == "str";
      c.value = XmlUnescape(m[1]);
    }
    m_cells[(*it)[1]] = c;
  }
}

// One <col> covers a range: min 2, max 4 and width 12.5 give 12.5 for columns 2, 3 and 4. The
// first range that holds the column decides.
double CXlsxSheet::ColumnWidth(int column) const {
  const std::regex col("<col min=\"([0-9]+)\" max=\"([0-9]+)\" width=\"([0-9.]+)\"");
  for (auto it = std::sregex_iterator(m_xml.begin(), m_xml.end(), col);
       it != std::sregex_iterator(); ++it)
    if (std::stoi((*it)[1]) <= column && column <= std::stoi((*it)[2]))
      return std::stod((*it)[3]);
  return 0;
}

// Goes from the style to the entry at that position in <cellXfs>, then by its numFmtId to the
// code: id 4 gives "#,##0.00", id 164 is looked up in the custom formats.
std::string CXlsxSheet::NumberFormat(int style) const {
  const std::regex xfs("<cellXfs[^>]*>(.*?)</cellXfs>");
  const std::regex xf("<xf ([^>]*)>|<xf ([^>]*)/>");
  const std::regex numFmtId("numFmtId=\"([0-9]+)\"");
  std::smatch m;
  if (!std::regex_search(m_stylesXml, m, xfs)) return {};
  const std::string list = m[1];
  // id stays -1 when the style is past the end of the list or names no format, and the result is
  // then empty.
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

bool CXlsxSheet::IsBold(int style) const {
  const std::regex fonts("<fonts[^>]*>(.*?)</fonts>");
  // The empty <font/> is matched as well, so that it keeps its place and later fontId values still
  // point at their own font.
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
      // fontId is a 0-based position in the font list; one past its end counts as not bold.
      const size_t f = std::stoul((*it)[1]);
      return f < bold.size() && bold[f];
    }
  return false;
}

}  // namespace rbprinttest
