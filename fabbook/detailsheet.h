#pragma once
// The fabrication detail sheets ("加　工　明　細　書") of the book's lines, planned before anything
// is drawn: which print jobs, which pages, and on every page the group headings and the table
// row of every line. The printing (fabbook/ui/detailsheetprint.h) only draws a plan, so the page
// breaks are tested without a printer.
//
// The page loop: 18 table rows a page; a line takes one row, or its shape's DrawMode rows when
// that is 2 or more. A change of member kind or floor met while a page is open ends the page and,
// in the normal mode, the job; in the wall and column adjustment mode the whole run is one job
// and the lines of the wall and column kinds (1004, 1011, 1904) run on across floors. A group
// ("[Group]") is headed "< group >" at the top of a page and, after a blank row, where it
// changes inside a page; a heading never takes the last row.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/shapecatalog.h"
#include "fabbook/fabbookapp.h"

inline constexpr int kSheetRows = 18;  // table rows a page
inline constexpr char kSheetJobName[] = "加工明細出力";
inline constexpr char kSheetTitle[] = "加　工　明　細　書";

enum class ESheetMode {
  Normal,
  Adjusted,  // "壁・柱出力調整モード": one job, walls and columns across floors
};

// True for the member kinds whose lines run on across floors in the adjustment mode.
bool RunsAcrossFloors(std::int32_t partCode);

struct CSheetHeading {
  int Row = 0;
  std::string Group;
};

struct CSheetLinePlace {
  int Line = 0;  // index into the planned lines
  int Row = 0;   // first table row, 0..17
  int Rows = 1;  // rows it takes (its figure's box)
  const CShapeRecord* Shape = nullptr;  // its catalogue shape; none: no figure
};

struct CSheetPage {
  int Number = 0;     // page number, running on over the jobs of one run
  int HeaderLine = 0;  // the line whose member kind and floor the header names
  std::vector<CSheetHeading> Headings;
  std::vector<CSheetLinePlace> Lines;
};

struct CSheetJob {
  std::vector<CSheetPage> Pages;
};

struct CSheetPlan {
  ESheetMode Mode = ESheetMode::Normal;
  std::vector<CSheetJob> Jobs;  // none for no lines: nothing is printed
  int PageCount() const;
};

// The plan of `lines` in list order. A line's shape is the first catalogue entry whose
// CustomCode is its TypeCode. A figure taller than a page is held to the page.
CSheetPlan PlanDetailSheets(const std::vector<CFabBookLine>& lines, const CShapeCatalogue& shapes,
                            ESheetMode mode);

// ---- texts of the sheet ----

// `value` in decimal with a comma after every third digit from the right ("1,234,567"; "-1,000"),
// preceded by blanks up to `width` characters; a longer text is not cut.
std::string FormatGroupedNumber(long long value, int width);

// The 合計 column: a total count of 10,000 or more in width 7 with the smaller font (height 35),
// else width 5 (height 55).
struct CSheetTotalText {
  std::string Text;
  int Height = 55;  // 0.1 mm
  int Top = 470;    // top of the text in row 0 (0.1 mm); each row below adds 120
};
CSheetTotalText SheetTotalText(std::int32_t sumPiece);

// The 定尺 column: "%5.2f" of the stock length in metres; empty for -1 (none) and for a code
// that names no loaded stock length.
std::string SheetStockText(const CFabBookApp& app, std::int32_t code);

// "%9s 朝・午後" of the delivery month and day ("%2d月 %2d日"), the date blank unless both are
// greater than 0.
std::string SheetDeliveryText(std::int32_t month, std::int32_t day);

// "<member kind>-(<floor>)" of the header's 取付品目.
std::string SheetItemText(const CFabBookApp& app, const CFabBookLine& line);
