#pragma once
// The spiral and special steel list: the take-off rows of spiral bars (shapes 9971 and 9981)
// and of special steel, summed per (grade, size) column and per floor and/or member-kind group,
// with an optional loss rate on every cell. Plain C++ over the rows COutputApp loaded; the
// screen shows its list and prints three reports from it (output/spiralreports.h).
// Every grade-size pair gets a column and every (floor, member kind) pair met gets a group:
// there is no fixed limit on either.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/print/excellistwriter.h"
#include "output/diameterlist.h"
#include "output/outputapp.h"
#include "output/shapecodes.h"

inline constexpr std::int32_t kShapeCore = 3081;  // the 中子 shape

// What a take-off row or fabrication line is to the spiral and special steel outputs.
enum class ESteelKind { Ordinary, Spiral, Special };
// Spiral when the shape is 9971 or 9981; else special steel when the series is not 0, the size
// code is above 2000 or the shape is 5071 or 1101.
ESteelKind SteelKindOf(std::int32_t typeCode, std::int32_t matrialTypeIndex, std::int32_t sizeCode);
inline ESteelKind SteelKindOf(const CAmountDataRecord& row) {
  return SteelKindOf(row.TypeCode, row.MatrialTypeIndex, row.SizeCode);
}

// The cutting of one spiral line and the weight it counts with in a weight kind.
struct CSpiralWeight {
  bool Cut = false;             // false: the cutting failed, the line weighs 0
  std::int64_t Weight = 0;      // kg: cut pieces (stock kinds 1, 3) or net weight (0, 2)
  CSpiralCutResult Result;      // zero when not cut
};
// Series from the series index, or from the size code (2001..2999 "U", 3001..3999 "S") when the
// index is 0; diameter from the loaded size (0 when the size is not loaded).
CSpiralWeight SpiralWeightOf(const COutputApp& app, int weightKind, std::int32_t typeCode,
                             std::int32_t sizeCode, std::int32_t matrialTypeIndex,
                             std::int32_t totalLength, const std::int32_t* partLength,
                             std::int32_t sumPiece);
inline CSpiralWeight SpiralWeightOf(const COutputApp& app, int weightKind,
                                    const CAmountDataRecord& row) {
  return SpiralWeightOf(app, weightKind, row.TypeCode, row.SizeCode, row.MatrialTypeIndex,
                        row.TotalLength, row.PartLength, row.SumPiece);
}

// Loss rate: the decimal number at the start of the text (sign, fraction, exponent; "10%" reads
// 10), 0 when the text does not start with a number. In force when |r| > 0.00001; a cell v then
// becomes trunc(v x (1 + r x 0.01)). Negative rates lower the weights.
double LossRateOf(const std::string& text);
bool LossInForce(double rate);
std::int64_t ApplyLoss(std::int64_t value, double rate);

// The kind filter and the grouping (indexes of the screen's two choices).
enum ESpiralKindFilter : int {
  kSpiralAll = 0,
  kSpiralOnly = 1,
  kSpecialOnly = 2,
  kCoreOnly = 3,     // shape 3081 only
  kAllButCore = 4,   // every shape but 3081
};
// The groupings are those of the other (grade, size) lists: kGroupFloorPart, kGroupFloor,
// kGroupPart (output/diameterlist.h).
bool ShowsSpirals(int kindFilter);
bool ShowsSpecial(int kindFilter);
// The shape test of filters 3 and 4; true for the others.
bool PassesShapeFilter(int kindFilter, std::int32_t typeCode);
std::vector<std::string> SpiralKindItems();      // "全件" .. "中子以外(全件)"
std::vector<std::string> SpiralGroupingItems();  // "階・部位別", "階別", "部位別"

struct CSpiralColumn {
  std::int32_t MatrialCode = 0;
  std::int32_t SizeCode = 0;
  bool operator==(const CSpiralColumn&) const = default;
};
struct CSpiralGroup {
  int Floor = -1;              // 0..50; -1 all floors
  std::int32_t PartCode = -1;  // -1 all member kinds
  bool operator==(const CSpiralGroup&) const = default;
};

class CSpiralSpecialList {
 public:
  // Once per opening: the columns of every spiral and special-steel row (sorted by size code,
  // then grade code), the title choice (0 when there is a spiral row, else 1) and the two row
  // lists (indexes into AmountRows, in load order).
  void Collect(const COutputApp& app);

  // Rebuilds the groups and sums the weights of the rows the filter takes, then the shown cells
  // (loss applied per cell), row sums, column totals and WeightSum. Only rows whose member kind
  // has a master position count.
  void Fill(const COutputApp& app, int weightKind, int grouping, int kindFilter,
            double lossRate);

  // "%s(%s)": the size's Name and the grade's MatrialName; a size or grade that is not loaded is
  // written as its code.
  static std::string ColumnTitle(const COutputApp& app, const CSpiralColumn& column);
  std::string GroupFloorText(const COutputApp& app, size_t group) const;  // "全階層" or name
  std::string GroupPartText(const COutputApp& app, size_t group) const;   // "全部位" or name

  // The screen's list: "仕分名称", "部位名称", one column per grade-size pair, "合　　計"; one row
  // per group, then "合　　計". Empty cells stay empty; a row sum shows when above 0; the total
  // row shows every column total (0 included) and WeightSum.
  CListTable List(const COutputApp& app) const;

  int ColumnCount() const { return static_cast<int>(Columns.size()); }
  int GroupCount() const { return static_cast<int>(Groups.size()); }
  int FindColumn(std::int32_t matrialCode, std::int32_t sizeCode) const;  // -1 when none
  // The stored weight of a cell before the loss; kind 0 spiral, 1 special steel.
  std::int64_t Stored(size_t column, size_t group, int kind) const {
    return m_weights[(group * Columns.size() + column) * 2 + static_cast<size_t>(kind)];
  }
  // The shown value of a cell (kinds of the filter, loss applied).
  std::int64_t Cell(size_t column, size_t group) const {
    return Cells[group * Columns.size() + column];
  }

  std::vector<CSpiralColumn> Columns;
  int TitleChoice = 1;
  std::vector<size_t> SpiralRows, SpecialRows;

  int Grouping = kGroupFloorPart;
  int KindFilter = kSpiralAll;
  double LossRate = 0.0;
  std::vector<CSpiralGroup> Groups;
  std::vector<std::int64_t> Cells;      // [group][column]
  std::vector<std::int64_t> RowSums;    // per group, of the shown cells
  std::vector<std::int64_t> ColumnTotals;
  std::int64_t WeightSum = 0;

 private:
  int FindGroup(const COutputApp& app, const CAmountDataRecord& row);
  std::vector<std::int64_t> m_weights;  // [group][column][kind]
};
