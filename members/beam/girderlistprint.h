#pragma once
// Page layout of the printed girder registration list: 35 rows a landscape A4 page under a title,
// the construction name, the date and the page number. Lengths are laid out in tenths of a
// millimetre and turned into device units with the printer's scale s (device units per 0.1 mm),
// each truncated to whole units.
#include <string>

#include "common/db/projectheader.h"

inline constexpr char kGirderListPrintTitle[] = "梁構造登録";  // title and document name
inline constexpr int kGirderListRowsPerPage = 35;
inline constexpr int kGirderListPrintColumns = 8;

// Font heights in tenths of a millimetre.
inline constexpr int kGirderListTitleFont = 38;
inline constexpr int kGirderListHeaderFont = 35;
inline constexpr int kGirderListCellFont = 28;

enum class EGirderCellAlign { Left, Centre, Right };

// Pages for `rows` list rows, rounded up: a list that fills its last page exactly gets no empty
// page after it. 0 for an empty list.
int GirderListPageCount(int rows);
// The list rows on page `page` (from 1): the first row index and how many.
struct CGirderListPageRows {
  int first = 0;
  int count = 0;
};
CGirderListPageRows GirderListRowsOnPage(int page, int rows);

// "工事名称: " followed by the construction name, its second line and the two address lines,
// separated by single blanks (also when some are empty).
std::string GirderListConstructionText(const CInformationRecord& info);
// "2025年 4月 25日  page 1/2".
std::string GirderListDateText(int year, int month, int day, int page, int pages);

// The layout in device units for the scale s.
struct CGirderListLayout {
  int marginLeft = 0;   // 10 mm
  int marginTop = 0;    // 5 mm
  int titleArea = 0;    // from the top margin to the table
  int tableWidth = 0;
  int rowHeight = 0;    // 5 mm
  int tableHeight = 0;  // the column-title row and 35 row slots
  int headerGap = 0;    // from the top margin to the header line
  int dashPitch = 0;    // pitch of the dotted row rulings
  int framePen = 0;     // width of the frame
  int gridPen = 0;      // width of the column rulings
  int titleBaseGap = 0; // column titles end this far above the bottom of their row
  int cellTopGap = 0;   // cell texts start this far below the top of their row slot
  int columnRight[kGirderListPrintColumns] = {};  // right edge of each column from the left margin
  int cellX[kGirderListPrintColumns] = {};        // anchor of each cell text from the left margin
  EGirderCellAlign cellAlign[kGirderListPrintColumns] = {};

  // Top of row slot k (0 = the column titles, 1..35 the list rows).
  int SlotTop(int slot) const { return marginTop + titleArea + slot * rowHeight; }
  // Left edge of column c (from the page origin).
  int ColumnLeft(int c) const { return marginLeft + (c == 0 ? 0 : columnRight[c - 1]); }
};
CGirderListLayout MakeGirderListLayout(double scale);
