#pragma once
// The rows of the fabrication outputs (the fabrication output screen, its tags and list prints):
// a take-off result row seen as a fabrication tag row, the choice of one member kind and floor,
// the texts of the screen's 16 list columns, the stock weight of a row and the print tables the
// outputs read from the application. Plain C++: the screen and the prints walk the
// application's take-off rows through these functions and keep no copy of them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/takeofftables.h"
#include "output/outputapp.h"

// One take-off result row as the fabrication outputs use it. The 16-bit fields keep the low 16
// bits of the record's value.
struct CFabTagRow {
  std::int16_t PartIndex = 0;   // COutputApp::FindPartIndex of the member kind, -1 when none
  std::int16_t FloorIndex = 0;
  std::int16_t DateYY = 0, DateMM = 0, DateDD = 0, DateHH = 0;
  std::int32_t AnyCode = 0;
  std::int16_t MatrialIndex = 0;      // index of the loaded grade, -1 when not loaded
  std::int16_t MatrialTypeIndex = 0;  // series: 0 "D", 1 "U", 2 "S" (SeriesLetter)
  std::int16_t Diameter = 0;          // mm, from the loaded size's name ("D13" gives 13)
  std::int16_t TypeCode = 0;          // shape code as users see it
  std::int32_t TotalLength = 0;       // mm
  std::int32_t PartLength[20] = {};   // mm
  std::int32_t SumPiece = 0;
  std::int16_t StandardLengthCodeA = 0;  // stock-length code, -1 = none
  std::int32_t StandardCutA = 0, StandardPieceA = 0;
  std::int16_t StandardLengthCodeB = 0;  // -1 = no second stock length
  std::int32_t StandardCutB = 0, StandardPieceB = 0;
  std::int32_t CutCount = 0, PressJoiuntCount = 0, WeldCount = 0, RealWeight = 0;
  bool operator==(const CFabTagRow&) const = default;
};

// The row of a take-off result record. Grade codes 2001..3000 give series 1 ("U") and
// 3001..4000 series 2 ("S"), whatever the record holds; a size that is not loaded gives
// Diameter 0.
CFabTagRow MakeTagRow(const COutputApp& app, const CAmountDataRecord& record);

// The number at the start of a size name after its first character ("D13" 13, "D" 0), read as a
// decimal number up to the first other character.
std::int16_t DiameterOfSizeName(const std::string& name);

// The member kind (index among the loaded kinds) and floor whose rows the screen lists and the
// tags of the selection print.
struct CFabTagSelection {
  int PartIndex = 0;
  int FloorIndex = 0;
  bool operator==(const CFabTagSelection&) const = default;
};

// The selection of the screen's combos: a member-kind choice outside 0..99 or a floor outside
// 0..50 (-1 for no choice included) counts as 0.
CFabTagSelection TagSelectionOf(int kindChoice, int floorChoice);

// Whether the row belongs to the selection.
bool InTagSelection(const CFabTagRow& row, CFabTagSelection selection);

// Indexes into app.AmountRows of the rows of the selection, in the order of the rows. The list
// numbers them 1, 2, 3 ... in this order, and so do the tags of the selection.
std::vector<int> SelectTagRows(const COutputApp& app, CFabTagSelection selection);

// The number of records whose tags print: every record (`all`), or the records of the
// selection. A record with two stock lengths counts once.
std::int32_t CountTagRows(const COutputApp& app, bool all, CFabTagSelection selection);

// Columns of the screen's list.
inline constexpr int kFabListColumns = 16;

// The 16 cell texts of a listed record with its serial number.
std::array<std::string, kFabListColumns> FabListCells(const COutputApp& app,
                                                      const CAmountDataRecord& record, int serial);

// Length (mm) of a stock-length code; 0 for a code outside the stock-length table.
std::int32_t StockLengthOfCode(const COutputApp& app, int code);

// Stock weight (kg) of a row: the size whose diameter is the row's Diameter weighs its stock
// bars A at stock length A and one bar of stock length B; 0 when no size has that diameter.
std::int32_t TagRowStockWeight(const COutputApp& app, const CFabTagRow& row);

// The colour of a colour index of the tags; an index outside the table's ten colours is black.
CTagColor TagColorOf(const COutputApp& app, std::int32_t index);

// Fills the print tables of the fabrication outputs from what the application loaded (floor
// names, member-kind names, the first five grades, the sizes' names and unit weights, the
// construction company). The screen does it each time it opens.
void FillFabPrintTables(COutputApp& app);
