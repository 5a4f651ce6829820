#pragma once
// The page layout of a printed list: a title, a header line (a text on the left and one on the
// right) and a framed table of columns with a row of column titles, then a fixed number of row
// slots a page, each page alike. Lengths are given in tenths of a millimetre and turned into
// device units with the printer's scale s (device units per 0.1 mm), each truncated to whole
// units. Plain C++: an engine describes its list here, the print job (listprintjob.h) draws it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

enum class EListCellAlign { Left, Centre, Right };

struct CListPrintColumn {
  std::string m_strTitle;
  int m_nRight = 0;  // right edge from the table's left edge, 0.1 mm
  int m_nCellX = 0;  // anchor of the cell texts from the table's left edge, 0.1 mm
  EListCellAlign m_align = EListCellAlign::Left;
  int m_nTitleFont = 0;  // height of the column title, 0.1 mm; 0 = the cell font
};

// What a list print is made of. The defaults are the suite's landscape A4 list.
struct CListPrintSpec {
  std::string m_strTitle;  // printed above the table centred; also the document name
  std::vector<CListPrintColumn> m_columns;
  int m_nRowsPerPage = 35;
  // Width of the frame, 0.1 mm; 0 = up to the right edge of the last column. The column lines
  // are drawn at each column's right edge, also where the frame goes on beyond the last one.
  int m_nTableWidth = 0;
  // 0.1 mm
  int m_nMarginLeft = 100;
  int m_nMarginTop = 50;
  int m_nTitleArea = 79;    // from the top margin to the table
  int m_nHeaderGap = 39;    // from the top margin to the header line
  int m_nRowHeight = 50;
  int m_nDashPitch = 12;    // pitch of the dotted row rulings
  int m_nFramePen = 4;
  int m_nGridPen = 1;
  int m_nTitleBaseGap = 10; // column titles end this far above the bottom of their row
  int m_nCellTopGap = 11;   // cell texts start this far below the top of their row slot
  // Font heights, 0.1 mm.
  int m_nTitleFont = 38;
  int m_nHeaderFont = 35;
  int m_nCellFont = 28;
};

// The rows on page `page` (from 1) of a list of `rows` rows: the first row index and how many.
struct CListPageRows {
  int first = 0;
  int count = 0;
};
inline CListPageRows ListRowsOnPage(int page, int rows, int rowsPerPage) {
  CListPageRows result;
  if (page < 1 || rowsPerPage <= 0) return result;
  result.first = (page - 1) * rowsPerPage;
  result.count = std::clamp(rows - result.first, 0, rowsPerPage);
  return result;
}

// One printed line of a list whose rows may take several lines (a text broken to its column's
// width): the row and which of its lines.
struct CListLine {
  int row = 0;
  int line = 0;
  bool operator==(const CListLine& other) const {
    return row == other.row && line == other.line;
  }
};

// The printed lines of each page of a list whose row k takes rowLines[k] lines (at least one),
// `linesPerPage` lines a page. A row that does not fit on the rest of a page begins the next one,
// so a row is parted only when it is longer than a whole page, and then it begins a page and
// goes on over the next. No pages for no rows or for no line a page.
inline std::vector<std::vector<CListLine>> ListLinePages(const std::vector<int>& rowLines,
                                                         int linesPerPage) {
  std::vector<std::vector<CListLine>> pages;
  if (linesPerPage <= 0) return pages;
  for (int row = 0; row < static_cast<int>(rowLines.size()); ++row) {
    const int lines = std::max(1, rowLines[static_cast<size_t>(row)]);
    const int used = pages.empty() ? linesPerPage : static_cast<int>(pages.back().size());
    if (used + lines > linesPerPage && used > 0) pages.emplace_back();
    for (int line = 0; line < lines; ++line) {
      if (static_cast<int>(pages.back().size()) == linesPerPage) pages.emplace_back();
      pages.back().push_back({row, line});
    }
  }
  return pages;
}

// The layout in device units for the scale s.
struct CListPrintLayout {
  int marginLeft = 0;
  int marginTop = 0;
  int titleArea = 0;
  int tableWidth = 0;   // the right edge of the last column
  int rowHeight = 0;
  int tableHeight = 0;  // the column-title row and the row slots
  int headerGap = 0;
  int dashPitch = 0;
  int framePen = 0;     // at least 1
  int gridPen = 0;      // at least 1
  int titleBaseGap = 0;
  int cellTopGap = 0;
  std::vector<int> columnRight;  // right edge of each column from the left margin
  std::vector<int> cellX;        // anchor of each cell text from the left margin
  std::vector<EListCellAlign> cellAlign;

  // Top of row slot k (0 = the column titles, 1.. the list rows).
  int SlotTop(int slot) const { return marginTop + titleArea + slot * rowHeight; }
  // Left edge of column c (from the page origin).
  int ColumnLeft(int c) const {
    return marginLeft + (c == 0 ? 0 : columnRight[static_cast<size_t>(c - 1)]);
  }
};

inline CListPrintLayout MakeListPrintLayout(const CListPrintSpec& spec, double s) {
  auto units = [s](double tenths) { return static_cast<int>(std::trunc(tenths * s)); };
  CListPrintLayout l;
  l.marginLeft = units(spec.m_nMarginLeft);
  l.marginTop = units(spec.m_nMarginTop);
  l.titleArea = units(spec.m_nTitleArea);
  if (spec.m_nTableWidth > 0)
    l.tableWidth = units(spec.m_nTableWidth);
  else
    l.tableWidth = spec.m_columns.empty() ? 0 : units(spec.m_columns.back().m_nRight);
  l.rowHeight = units(spec.m_nRowHeight);
  l.tableHeight = (spec.m_nRowsPerPage + 1) * l.rowHeight;
  l.headerGap = units(spec.m_nHeaderGap);
  l.dashPitch = units(spec.m_nDashPitch);
  l.framePen = std::max(1, units(spec.m_nFramePen));
  l.gridPen = std::max(1, units(spec.m_nGridPen));
  l.titleBaseGap = units(spec.m_nTitleBaseGap);
  l.cellTopGap = units(spec.m_nCellTopGap);
  for (const CListPrintColumn& column : spec.m_columns) {
    l.columnRight.push_back(units(column.m_nRight));
    l.cellX.push_back(units(column.m_nCellX));
    l.cellAlign.push_back(column.m_align);
  }
  return l;
}
