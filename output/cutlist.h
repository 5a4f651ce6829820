#pragma once
// The cut list (round-bar detail sheet): for every stock length and every (grade, size) column of
// ordinary bars, the number of stock bars the take-off rows ask for, with the weight of each
// column, of each size and in total. Only the rows' stock-length choices count (code A with its
// pieces, code B with its pieces); cut lengths and stored weights play no part. The same grid
// split into raw material (bars used at their full stock length) and processed material, the
// distribution of the columns over printed pages and the sheet's own workbook.
//
// Plain C++ over the rows COutputApp loaded: the screens show and print it, and the automatic
// labour rates fill it without a window, many times over, after each change of the rates. The
// per-row lookups are made once (Prepare), so a fill is one pass over small records.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/print/excellistwriter.h"
#include "output/outputapp.h"

// The grid shows at least this many stock-length rows unless a code from here upwards is used.
inline constexpr int kCutListMinRows = 18;

// Which take-off rows a fill counts.
enum class ECutRows {
  All,        // the cut list
  Raw,        // "生　材": shapes 1001..1003 used at the full length of their stock choice A
  Processed,  // "加工材": every other row
};

// One flag per member-kind position (index in COutputApp::Parts) and floor index 0..50: the
// target table of the size-details mode. All set at construction.
class CPartFloorTable {
 public:
  explicit CPartFloorTable(bool value = true)
      : m_flags(static_cast<size_t>(kOutputMaxParts) * kOutputFloors, value ? 1 : 0) {}
  bool Get(int part, int floor) const {
    return Inside(part, floor) && m_flags[Slot(part, floor)] != 0;
  }
  void Set(int part, int floor, bool value) {
    if (Inside(part, floor)) m_flags[Slot(part, floor)] = value ? 1 : 0;
  }
  void SetAll(bool value) { m_flags.assign(m_flags.size(), value ? 1 : 0); }
  void InvertAll() {
    for (auto& f : m_flags) f = f ? 0 : 1;
  }
  bool operator==(const CPartFloorTable&) const = default;

 private:
  static bool Inside(int part, int floor) {
    return part >= 0 && part < kOutputMaxParts && floor >= 0 && floor < kOutputFloors;
  }
  static size_t Slot(int part, int floor) {
    return static_cast<size_t>(part) * kOutputFloors + static_cast<size_t>(floor);
  }
  std::vector<std::uint8_t> m_flags;
};

struct CCutColumn {
  std::int32_t MatrialCode = 0;
  std::int32_t SizeCode = 0;
  int SizeIndex = -1;      // position in the loaded sizes, -1 when not loaded
  int MaterialIndex = -1;  // position in the loaded grades, -1 when not loaded
  std::string SizeName;    // the size's name, or its code when it is not loaded
  std::string GradeName;   // the grade's name, or its code when it is not loaded
  double UnitWeight = 0;   // kg/m, 0 for a size that is not loaded
  std::string Title() const { return SizeName + "(" + GradeName + ")"; }
};

class CCutList {
 public:
  // Collects the columns from the loaded rows (ordinary bars only, sorted by grade code, then
  // size code) and prepares the per-row lookups. Called once; Fill prepares again by itself when
  // the loaded rows were replaced since.
  void CollectColumns(const COutputApp& app);

  // Recomputes rows, counts and weights. Under weight kind 3 each row's stock-bar counts are
  // multiplied by 1 + its stock-length labour rate / 100 and rounded half to even; every other
  // weight kind gives the plain counts. `targets` (may be null) skips the rows of cleared
  // (member kind, floor) pairs; rows outside the table always count. The cut list has at least
  // 18 rows unless a stock code of 18 or more is used; the raw and processed split has exactly
  // the stock lengths.
  void Fill(const COutputApp& app, int weightKind, const CPartFloorTable* targets = nullptr,
            ECutRows rows = ECutRows::All);

  int ColumnCount() const { return static_cast<int>(Columns.size()); }
  int RowCount() const { return static_cast<int>(RowLengths.size()); }
  std::int32_t Count(int row, int column) const {
    return Counts[static_cast<size_t>(row) * Columns.size() + static_cast<size_t>(column)];
  }
  // Weight (kg) of `Count(row, column)` bars of the row's length.
  std::int64_t CellWeight(int row, int column) const;
  int FindColumn(std::int32_t matrialCode, std::int32_t sizeCode) const;  // -1 when none

  // The list as the screen shows it: "寸法(m)" and the column titles; one item per stock-length
  // row ("%4.1f" metres, counts, zero cells empty), then "重量合計(Kg)" with the column weights.
  CListTable List() const;

  std::vector<CCutColumn> Columns;
  std::vector<std::int32_t> RowLengths;  // mm; 0 for rows past the stock-length table
  std::vector<std::int32_t> Counts;      // [row][column], stock bars
  std::vector<std::int64_t> ColumnWeights;
  std::array<std::int64_t, kOutputMaxSizes> SizeWeights{};  // by loaded size position
  std::int64_t Total = 0;

 private:
  struct CPreparedRow {
    std::int32_t CodeA, PiecesA, CodeB, PiecesB;
    std::int32_t Column;     // -1: not counted
    std::int16_t Part;       // member-kind position, -1 when none
    std::int16_t Floor;      // floor index, -1 outside 0..50
    std::int16_t StockSize;  // stock-diameter position
    bool Raw;
  };
  void Prepare(const COutputApp& app);

  std::vector<CPreparedRow> m_rows;
  const CAmountDataRecord* m_preparedData = nullptr;
  size_t m_preparedCount = 0;
  std::int32_t m_largestCode = -1;  // largest stock code any loaded row uses
};

// Print options of the cut list and the raw and processed list.
struct CCutPrintOptions {
  int Output = 0;       // 0 print at once; 1 preview (never offered)
  int Layout = 1;       // 0 left-aligned, 1 D10..D25 at fixed positions
  int AllowLate = 1;    // 1: D10..D25 may take page positions 7 and 8
  int HideMass = 0;     // 1: the weight of each stock length is not printed
  bool operator==(const CCutPrintOptions&) const = default;
};

inline constexpr int kCutPagePositions = 8;
using CCutPage = std::array<int, kCutPagePositions>;  // column index per position, -1 empty

// The sizes "D10", "D13", "D16", "D19", "D22", "D25" own positions 0..5 in the fixed layout.
int FixedCutPosition(const std::string& sizeName);  // -1 for any other name

// Distributes the columns (by their size names, in column order) over pages of eight positions.
// Left-aligned: eight a page in order. Fixed: each of D10..D25 takes its own position on the
// first page where it is free (or, when allowed, position 6 or 7 there); other sizes take
// position 6 or 7 of the first page with one free. Every column gets a place: pages are added as
// needed. At least one page.
std::vector<CCutPage> DistributeCutColumns(const std::vector<std::string>& sizeNames,
                                           const CCutPrintOptions& options);

// Title of the printed sheet: "丸 鋼 明 細 書" for the stock-length weight, else between "*".
std::string CutListTitle(int weightKind);
// "実重量", "定尺", "実重量歩掛", "定尺歩掛".
std::string CutWeightKindName(int weightKind);

// The sheet "丸鋼明細書": A1 the construction, A2 the address, A4 the heading, per column c the
// title in row 4 and "本数" / "質量" in row 5 at columns C + 2c and D + 2c (also past Z), the
// stock lengths (mm) from A6, counts and weights as numbers, in row N + 7 "重量合計(Kg)" and a
// SUM formula per column, and in row N + 9 "総 合 計" with the SUM of the column sums. Project
// texts are always texts. False when the file could not be written.
bool WriteCutListSheet(const CCutList& list, const std::string& construction,
                       const std::string& address, const std::string& path,
                       std::string* error = nullptr);
