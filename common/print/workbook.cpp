/*
 * Builds an .xlsx file through libxlsxwriter and works out the cell names, number texts and column
 * widths it needs. A writer is used in a fixed order: constructor, AddSheet, writes, Close. Writes
 * of texts, numbers and formulas check the cell, fetch a shared format and note the widest content
 * of the column. Widths are set only when the next sheet starts or the workbook closes, because a
 * later cell may be wider. Writes before the first sheet or after Close are dropped without a
 * message.
 */
#include "common/print/workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "common/platform/text.h"

std::string WorkbookColumnName(int column) {
  if (column < 0) return {};
  std::string name;
  // Column letters have no zero digit, hence the n - 1 in both places. Column 27 starts with n =
  // 28: 27 % 26 = 1 gives "B", then n = 27 / 26 = 1 puts "A" in front, so "AB".
  for (int n = column + 1; n > 0; n = (n - 1) / 26)
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  return name;
}

std::string WorkbookCellName(int row, int column) {
  return WorkbookColumnName(column) + std::to_string(row + 1);
}

double WorkbookTextWidth(std::string_view utf8) {
  // CP932 bytes are the display cells of a Japanese text: full-width characters take two.
  return static_cast<double>(rbtext::Cp932ByteLength(utf8)) * 1.1 + 1.0;
}

// `value` may be null to test a text only, and it stays untouched when the result is false. Commas
// are dropped without a check of their grouping, but one before the first digit or after the point
// refuses the text: "1,234.5" gives 1234.5, while ",5" and "1e5" stay texts.
bool ParseWorkbookNumber(std::string_view text, double* value) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  std::string_view t = text.substr(b, e - b);
  if (t.empty()) return false;
  std::string digits;
  size_t i = 0;
  if (t[0] == '-' || t[0] == '+') digits += t[i++];
  bool anyDigit = false, point = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits += c;
      anyDigit = true;
    } else if (c == ',' && !point && anyDigit) {
      continue;
    } else if (c == '.' && !point) {
      digits += c;
      point = true;
    } else {
      return false;
    }
  }
  // Refuses a lone sign or point, such as "-" or ".".
  if (!anyDigit) return false;
  if (value) *value = std::strtod(digits.c_str(), nullptr);
  return true;
}

CWorkbookWriter::CWorkbookWriter(std::string path) : m_path(std::move(path)) {
  // If this fails, m_book stays null: AddSheet returns false, the writes do nothing and Close
  // returns false with this error text kept.
  m_book = workbook_new(m_path.c_str());
  if (!m_book) m_error = "workbook could not be created";
}

std::string WorkbookNumberText(double value, std::string_view format) {
  char shown[64];
  if (format.empty() || format == "General") {
    std::snprintf(shown, sizeof shown, "%.10g", value);
    return shown;
  }
  const size_t point = format.find('.');
  int decimals = 0;
  if (point != std::string_view::npos)
    while (point + 1 + decimals < format.size() && format[point + 1 + decimals] == '0') ++decimals;
  // Halves round away from zero, as the spreadsheet shows them.
  const double scale = std::pow(10.0, decimals);
  // printf alone would turn an exact 2.5 without decimals into "2"; std::round makes it 3 first.
  std::snprintf(shown, sizeof shown, "%.*f", decimals, std::round(value * scale) / scale);
  std::string text = shown;
  if (format.find(',') == std::string_view::npos) return text;
  const size_t start = text[0] == '-' ? 1 : 0;
  size_t end = text.find('.');
  if (end == std::string::npos) end = text.size();
  // Works from the right, so an insertion does not shift the places still to come. "-1234567.00"
  // has start 1 and end 8: commas go in at 5 and then at 2, giving "-1,234,567.00". The bound
  // start + 3 keeps "123" and "-123" free of a leading comma.
  for (size_t i = end; i > start + 3; i -= 3) text.insert(i - 3, ",");
  return text;
}

CWorkbookWriter::~CWorkbookWriter() {
  // The result is lost here, so a caller that must know whether the file was written calls Close
  // itself.
  if (!m_closed) Close();
}

bool CWorkbookWriter::AddSheet(const std::string& name) {
  if (!m_book) return false;
  // Must run while m_sheet is still the previous sheet, whose widths these are.
  ApplyColumnWidths();
  lxw_worksheet* sheet = nullptr;
  if (!name.empty() && workbook_validate_sheet_name(m_book, name.c_str()) == LXW_NO_ERROR)
    sheet = workbook_add_worksheet(m_book, name.c_str());
  if (!sheet) sheet = workbook_add_worksheet(m_book, nullptr);
  if (!sheet) return false;
  m_sheet = sheet;
  m_widest.clear();
  m_autoFit.clear();
  return true;
}

void CWorkbookWriter::SetPageSetup(const CWorkbookPageSetup& setup) {
  if (!m_sheet) return;
  if (setup.Landscape)
    worksheet_set_landscape(m_sheet);
  else
    worksheet_set_portrait(m_sheet);
  if (setup.PaperA4) worksheet_set_paper(m_sheet, 9);
  // Negative counts become 0 before the cast, which would otherwise wrap them to large page
  // numbers.
  if (setup.FitPagesWide > 0 || setup.FitPagesTall > 0)
    worksheet_fit_to_pages(m_sheet, static_cast<uint16_t>(std::max(0, setup.FitPagesWide)),
                           static_cast<uint16_t>(std::max(0, setup.FitPagesTall)));
  if (setup.MarginPoints >= 0) {
    // 36 points give 0.5 inch on each side.
    const double inches = setup.MarginPoints / 72.0;
    worksheet_set_margins(m_sheet, inches, inches, inches, inches);
  }
}

// A default style gives null, which the library takes as its own default format. Other styles are
// created once and shared by all cells that use them. The workbook owns the formats, so the
// pointers are good only until Close. A new field in CWorkbookStyle joins the map key by itself
// through the defaulted comparison but must also be applied here.
lxw_format* CWorkbookWriter::Format(const CWorkbookStyle& style) {
  if (style == CWorkbookStyle{}) return nullptr;
  auto it = m_formats.find(style);
  if (it != m_formats.end()) return it->second;
  lxw_format* format = workbook_add_format(m_book);
  if (style.Bold) format_set_bold(format);
  if (style.Border) {
    format_set_border(format, LXW_BORDER_THIN);
    format_set_border_color(format, LXW_COLOR_BLACK);
  }
  switch (style.Align) {
    case CWorkbookStyle::EAlign::Left: format_set_align(format, LXW_ALIGN_LEFT); break;
    case CWorkbookStyle::EAlign::Centre: format_set_align(format, LXW_ALIGN_CENTER); break;
    case CWorkbookStyle::EAlign::Right: format_set_align(format, LXW_ALIGN_RIGHT); break;
    case CWorkbookStyle::EAlign::General: break;
  }
  if (!style.NumberFormat.empty()) format_set_num_format(format, style.NumberFormat.c_str());
  m_formats.emplace(style, format);
  return format;
}

// The limits are exclusive, as rows and columns count from 0. Every write asks this before calling
// Format, which needs an open workbook.
bool CWorkbookWriter::Writable(int row, int column) {
  return m_sheet && !m_closed && row >= 0 && column >= 0 && row < static_cast<int>(LXW_ROW_MAX) &&
         column < static_cast<int>(LXW_COL_MAX);
}

void CWorkbookWriter::Measure(int column, double width) {
  double& widest = m_widest[column];
  widest = std::max(widest, width);
}

void CWorkbookWriter::WriteText(int row, int column, const std::string& text,
                                const CWorkbookStyle& style) {
  if (!Writable(row, column)) return;
  lxw_format* format = Format(style);
  // An empty string cell is refused by the library; the cell keeps its style.
  if (text.empty())
    worksheet_write_blank(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                          format);
  else
    worksheet_write_string(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                           text.c_str(), format);
  Measure(column, WorkbookTextWidth(text));
}

void CWorkbookWriter::WriteNumber(int row, int column, double value, const CWorkbookStyle& style) {
  if (!Writable(row, column)) return;
  worksheet_write_number(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                         value, Format(style));
  // Measured as the format shows it: 1234.5 with "#,##0.00" counts as the eight characters of
  // "1,234.50".
  Measure(column, WorkbookTextWidth(WorkbookNumberText(value, style.NumberFormat)));
}

void CWorkbookWriter::WriteFormula(int row, int column, const std::string& formula,
                                   double value, const CWorkbookStyle& style) {
  // Without a formula the cell is left alone, its style included.
  if (!Writable(row, column) || formula.empty() || formula == "=") return;
  worksheet_write_formula_num(m_sheet, static_cast<lxw_row_t>(row),
                              static_cast<lxw_col_t>(column), formula.c_str(), Format(style),
                              value);
  Measure(column, WorkbookTextWidth(WorkbookNumberText(value, style.NumberFormat)));
}

void CWorkbookWriter::WriteCell(int row, int column, const std::string& text,
                                const CWorkbookStyle& style) {
  double value = 0;
  // A text that parses loses its typed form: "007" is stored as 7. WriteText keeps such a text as
  // it is.
  if (ParseWorkbookNumber(text, &value))
    WriteNumber(row, column, value, style);
  else
    WriteText(row, column, text, style);
}

void CWorkbookWriter::WriteBlank(int row, int column, const CWorkbookStyle& style) {
  // No width is measured, so a blank cell never widens an auto-fit column.
  if (!Writable(row, column)) return;
  worksheet_write_blank(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                        Format(style));
}

void CWorkbookWriter::AutoFitColumn(int column) {
  if (column >= 0) m_autoFit[column] = true;
}

void CWorkbookWriter::ApplyColumnWidths() {
  if (!m_sheet) return;
  for (const auto& [column, on] : m_autoFit) {
    if (!on) continue;
    auto it = m_widest.find(column);
    // A column with no measured cell gets the narrow width 2.0.
    const double width = it == m_widest.end() ? 2.0 : it->second;
    worksheet_set_column(m_sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                         width, nullptr);
  }
  m_autoFit.clear();
}

bool CWorkbookWriter::Close() {
  // A repeated call writes nothing and reports the first outcome again, read from m_error.
  if (m_closed) return m_error.empty();
  m_closed = true;
  if (!m_book) return false;
  ApplyColumnWidths();
  // A workbook needs at least one sheet to be valid.
  if (!m_sheet) workbook_add_worksheet(m_book, nullptr);
  const lxw_error result = workbook_close(m_book);
  // workbook_close frees the workbook with its sheets and formats even when it fails, so the
  // pointers are dropped before the result is looked at.
  m_book = nullptr;
  m_sheet = nullptr;
  if (result != LXW_NO_ERROR) {
    m_error = lxw_strerror(result);
    return false;
  }
  return true;
}
