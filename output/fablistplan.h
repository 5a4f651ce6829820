#pragma once
// The page plans of the two list prints of the fabrication output screen, worked out before
// anything is drawn, so the printing only walks a plan and pagination is tested without a
// printer:
// - the summary list "加工明細出力" (sorted take-off): the listed rows, 18 lines a page, a row
//   of a shape with DrawMode 2 or more taking that many lines, then the total line of the real
//   and stock weights;
// - the tag list "加工絵符一覧出力" (merged take-off): the listed rows grouped by grade, series and
//   diameter, each group opened by a heading line (repeated at the top of a page it runs on to)
//   and closed by a subtotal line, the whole closed by the total line.
// Both plan exactly the rows the screen lists (SelectTagRows), in list order.
#include <cstdint>
#include <string>
#include <vector>

#include "common/platform/timeofday.h"
#include "output/fabtagrows.h"
#include "output/outputapp.h"

inline constexpr int kFabListLines = 18;  // lines a page of either list holds

// The lines a row takes on a page holding `capacity` lines: its shape's DrawMode when the row
// has a shape with DrawMode 2 or more, else 1; never more than the capacity (a longer figure is
// clipped to the frame).
int FabRowLines(const CShapeRecord* shape, int capacity);

// ---- summary list ----

struct CSummaryRowPlace {
  int Row = 0;     // index into the application's take-off rows
  int Serial = 0;  // 1, 2, 3 ... across pages
  int Page = 0;    // 1 for the first page
  int Line = 0;    // 0..17
  int Lines = 1;   // lines the row takes
  std::int32_t StockWeight = 0;  // kg
};

struct CSummaryListPlan {
  std::vector<CSummaryRowPlace> Rows;
  int Pages = 0;      // 0: nothing is printed (no document)
  int TotalPage = 0;  // where the total line goes
  int TotalLine = 0;
  std::int32_t RealSum = 0, StockSum = 0;  // kg
};

CSummaryListPlan PlanSummaryList(const COutputApp& app, const std::vector<int>& rows);

// ---- tag list ----

struct CTagGroupKey {
  int Grade = -1;     // MatrialIndex
  int Diameter = -1;
  int Series = -1;    // MatrialTypeIndex
  bool operator==(const CTagGroupKey&) const = default;
};

struct CTagListEntry {
  enum EKind { Heading, RowLine, Subtotal, Total };
  EKind Kind = RowLine;
  int Page = 0;  // 1 for the first page
  int Line = 0;
  int Lines = 1;
  CTagGroupKey Group;  // the group headed or closed (Row: the row's group)
  int Row = -1;        // Row: index into the application's take-off rows
  int Serial = 0;      // Row: 1, 2, 3 ...
  std::int32_t RealWeight = 0, StockWeight = 0;  // Row: the row's; Subtotal, Total: the sums
};

struct CTagListPlan {
  std::vector<CTagListEntry> Entries;  // in drawing order
  int Pages = 0;                       // 0: nothing is printed (no document)
};

CTagListPlan PlanTagList(const COutputApp& app, const std::vector<int>& rows);

// ---- texts ----

// "<era> %2d年%2d月%2d日" of a date (common/platform/timeofday.h).
using rbtime::EraDateText;

// The group label "<grade> <series><diameter>": grade names come from the print table's five
// slots ("?" outside 0..19), the series letter from SeriesLetter ("?" outside 0..2).
std::string TagGroupLabel(const COutputApp& app, const CTagGroupKey& key);

// A weight of the tag list with thousands separators, right-justified in 8 places, or in 10
// with the smaller font when it needs more than 8; `unit` is the "kg" line under it.
struct CTagWeightText {
  std::string Text;
  std::string Unit;
  int Font = 40;  // 0.1 mm
};
CTagWeightText TagWeightText(std::int32_t kg);
