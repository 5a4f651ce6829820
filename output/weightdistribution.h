#pragma once
// The weight distribution table: the weight of the take-off rows by floor (rows) and master
// member kind (columns) in one weight kind, with spiral bars and special steel summed apart,
// filtered by member kind and bar size. Plain C++ over the rows COutputApp loaded; the screen
// shows its list, prints it and writes it to a workbook.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/print/excellistwriter.h"
#include "output/outputapp.h"

class CWeightDistribution {
 public:
  // The member-kind choice: "全部位", every loaded member kind, then "全増打" (added bars only).
  static std::vector<std::string> PartItems(const COutputApp& app);
  // The size choice: "全径", then every loaded size whose Code is below 2000.
  static std::vector<std::string> SizeItems(const COutputApp& app);
  // The title of a weight kind: "実重量", "定尺", "実重量歩掛", "定尺歩掛".
  static std::string WeightKindText(int weightKind);

  // Sums the rows of `app` in `weightKind` under the two filters (item indexes of the choices
  // above; 0 passes everything). Every master member kind gets a column.
  void Compute(const COutputApp& app, int weightKind, int partItem, int sizeItem);

  // The list as the screen shows it: "階層 / 部位", one column per master member kind, "合計";
  // rows 0..50 the floors (their names), row 51 "合　　計". Empty cells stay empty; the row
  // totals of every floor and the column totals always show a number.
  CListTable List(const COutputApp& app) const;

  int ColumnCount() const { return static_cast<int>(ColumnTitles.size()); }

  std::vector<std::string> ColumnTitles;                       // PartName of each master kind
  std::vector<std::array<std::int64_t, kOutputFloors>> Grid;   // [column][floor], kg
  std::int64_t TotalWeight = 0;    // the ordinary bars in the table
  std::int64_t SpiralWeight = 0;   // spiral bars (shapes 9971 and 9981)
  std::int64_t SpecialWeight = 0;  // special steel
};

// The screen's own sheet "重量分布表": A1 = `heading` (the construction text, with the size in
// parentheses when one is chosen), the list's column titles in row 3 from column A
// ("階層/部位", the member kinds, "合計"), the list from row 4 (column A the floor names as
// text, the others the non-zero values as numbers), then "スパイラル" and "特殊鋼" with their
// weights in the two rows after the one left empty below the list: labels in the column of the
// last member kind, weights in the column after it (columns A and B when there is no member
// kind). False when the file could not be written.
bool WriteWeightDistributionSheet(const CListTable& list, const std::string& heading,
                                  std::int64_t spiralWeight, std::int64_t specialWeight,
                                  const std::string& path, std::string* error = nullptr);

