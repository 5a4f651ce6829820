/*
 * Turns take-off result records into what the fabrication outputs show: tag rows, list cells,
 * stock weights and print tables. Listing and counting share RecordInSelection, so both see the
 * same records, and it narrows indexes as MakeTagRow does, so it agrees with InTagSelection on the
 * finished row. MakeTagRow resolves codes to indexes in the loaded masters, and TagRowStockWeight
 * works from such a row. Only FillFabPrintTables writes to the application; it copies from the
 * masters, so they must be loaded first.
 */
#include "output/fabtagrows.h"

#include <climits>

#include "common/platform/text.h"
#include "common/rebar/rounding.h"
#include "takeoff/amountweight.h"

namespace {

// Wraps instead of clamping: 65538 becomes 2, while -1, the mark for nothing found, stays -1.
std::int16_t Low16(std::int32_t value) { return static_cast<std::int16_t>(value); }

// Grade codes of the second and third series.
bool InSecondSeries(std::int32_t grade) { return grade >= 2001 && grade <= 3000; }
bool InThirdSeries(std::int32_t grade) { return grade >= 3001 && grade <= 4000; }

// Millimetres to metres with one decimal: 5500 gives " 5.5 m". A code outside the table has length
// 0 and gives " 0.0 m".
std::string StockLengthText(const COutputApp& app, std::int32_t code) {
  return rbtext::Format("%4.1f m", StockLengthOfCode(app, code) * 0.001);
}

}  // namespace

// Steps over the first character and its UTF-8 continuation bytes, then blanks and a sign, and
// reads ASCII digits up to the first other character, so "D10x" gives 10 and full-width digits
// give 0.
std::int16_t DiameterOfSizeName(const std::string& name) {
  if (name.empty()) return 0;
  // The first character may take several bytes ("Ｄ13").
  size_t i = 1;
  while (i < name.size() && (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) ++i;
  while (i < name.size() && (name[i] == ' ' || name[i] == '\t')) ++i;
  bool negative = false;
  if (i < name.size() && (name[i] == '+' || name[i] == '-')) negative = name[i++] == '-';
  long value = 0;
  // The cap stops the value growing after six digits (at most 999999), so a long digit run cannot
  // overflow a 32-bit long before the clamp below.
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
    if (value < 100000) value = value * 10 + (name[i] - '0');
  if (negative) value = -value;
  // Clamps where Low16 would wrap: "D40000" gives 32767, not a negative diameter.
  if (value > SHRT_MAX) return SHRT_MAX;
  if (value < SHRT_MIN) return SHRT_MIN;
  return static_cast<std::int16_t>(value);
}

CFabTagRow MakeTagRow(const COutputApp& app, const CAmountDataRecord& record) {
  CFabTagRow row;
  row.PartIndex = Low16(app.FindPartIndex(record.PartCode));
  row.FloorIndex = Low16(record.FloorIndex);
  row.DateYY = Low16(record.DateYY);
  row.DateMM = Low16(record.DateMM);
  row.DateDD = Low16(record.DateDD);
  row.DateHH = Low16(record.DateHH);
  row.AnyCode = record.AnyCode;
  row.MatrialIndex = Low16(app.FindMaterialIndex(record.MatrialCode));
  row.MatrialTypeIndex = Low16(record.MatrialTypeIndex);
  // The grade code overrides the series just copied, so these lines must follow it: code 2005
  // gives 1 even when the record holds 0, and code 2000 keeps the record's value.
  if (InSecondSeries(record.MatrialCode)) row.MatrialTypeIndex = 1;
  if (InThirdSeries(record.MatrialCode)) row.MatrialTypeIndex = 2;
  const int size = app.FindSizeIndex(record.SizeCode);
  row.Diameter = size < 0 ? 0 : DiameterOfSizeName(app.Sizes[static_cast<size_t>(size)].Name);
  row.TypeCode = Low16(record.TypeCode);
  row.TotalLength = record.TotalLength;
  for (int i = 0; i < 20; ++i) row.PartLength[i] = record.PartLength[i];
  row.SumPiece = record.SumPiece;
  row.StandardLengthCodeA = Low16(record.StandardLengthCodeA);
  row.StandardCutA = record.StandardCutA;
  row.StandardPieceA = record.StandardPieceA;
  row.StandardLengthCodeB = Low16(record.StandardLengthCodeB);
  row.StandardCutB = record.StandardCutB;
  row.StandardPieceB = record.StandardPieceB;
  row.CutCount = record.CutCount;
  row.PressJoiuntCount = record.PressJoiuntCount;
  row.WeldCount = record.WeldCount;
  row.RealWeight = record.RealWeight;
  return row;
}

CFabTagSelection TagSelectionOf(int kindChoice, int floorChoice) {
  CFabTagSelection s;
  // Index 0 replaces a choice out of range, so a selection made here does not hold -1 and rows of
  // an unknown member kind do not match it.
  s.PartIndex = kindChoice >= 0 && kindChoice < kOutputMaxParts ? kindChoice : 0;
  s.FloorIndex = floorChoice >= 0 && floorChoice < kOutputFloors ? floorChoice : 0;
  return s;
}

bool InTagSelection(const CFabTagRow& row, CFabTagSelection selection) {
  return row.FloorIndex == selection.FloorIndex && row.PartIndex == selection.PartIndex;
}

namespace {

// The row test without building the whole row: the floor first (cheap), then the member kind.
bool RecordInSelection(const COutputApp& app, const CAmountDataRecord& record,
                       CFabTagSelection selection) {
  // Narrowed as in MakeTagRow, so a record is selected exactly when its finished row would pass
  // InTagSelection.
  if (Low16(record.FloorIndex) != selection.FloorIndex) return false;
  return Low16(app.FindPartIndex(record.PartCode)) == selection.PartIndex;
}

}  // namespace

std::vector<int> SelectTagRows(const COutputApp& app, CFabTagSelection selection) {
  std::vector<int> rows;
  const int n = static_cast<int>(app.AmountRows.size());
  for (int i = 0; i < n; ++i)
    if (RecordInSelection(app, app.AmountRows[static_cast<size_t>(i)], selection))
      rows.push_back(i);
  return rows;
}

std::int32_t CountTagRows(const COutputApp& app, bool all, CFabTagSelection selection) {
  if (all) return ClampToInt(static_cast<double>(app.AmountRows.size()));
  std::int32_t count = 0;
  for (const CAmountDataRecord& record : app.AmountRows)
    if (RecordInSelection(app, record, selection)) count = SaturatingAdd(count, 1);
  return count;
}

std::int32_t StockLengthOfCode(const COutputApp& app, int code) {
  // The range test also catches -1, the code for no stock length, so callers may pass it
  // unchecked.
  if (code < 0 || code >= kOutputStockSlots) return 0;
  return app.StockLengths[static_cast<size_t>(code)];
}

std::array<std::string, kFabListColumns> FabListCells(const COutputApp& app,
                                                      const CAmountDataRecord& record,
                                                      int serial) {
  using rbtext::Format;
  std::array<std::string, kFabListColumns> cells;
  cells[0] = Format("%04d", serial);
  cells[1] = Format("%02d/%02d/%02d-%02d", record.DateYY, record.DateMM, record.DateDD,
                    record.DateHH);
  cells[2] = Format("%03d", record.AnyCode);
  if (const int grade = app.FindMaterialIndex(record.MatrialCode); grade >= 0)
    cells[3] = app.Materials[static_cast<size_t>(grade)].MatrialName;
  if (const int size = app.FindSizeIndex(record.SizeCode); size >= 0)
    cells[4] = app.Sizes[static_cast<size_t>(size)].Name;
  cells[5] = Format("%03d", record.TypeCode);
  cells[6] = Format("%d mm", record.TotalLength);
  cells[7] = Format("%d 本", record.SumPiece);
  // Code 0 is a real slot of the stock table, so the test is for negative codes; these leave both
  // cells blank.
  if (record.StandardLengthCodeA >= 0) {
    cells[8] = StockLengthText(app, record.StandardLengthCodeA);
    cells[9] = Format("%d 本", record.StandardPieceA);
  }
  if (record.StandardLengthCodeB >= 0) {
    cells[10] = StockLengthText(app, record.StandardLengthCodeB);
    cells[11] = Format("%d 本", record.StandardPieceB);
  }
  cells[12] = Format("%d kg", record.RealWeight);
  cells[13] = Format("%d 個所", record.PressJoiuntCount);
  cells[14] = Format("%d 個所", record.CutCount);
  cells[15] = Format("%d 個所", record.WeldCount);
  return cells;
}

std::int32_t TagRowStockWeight(const COutputApp& app, const CFabTagRow& row) {
  // The row carries no size code, so the size is found again by diameter; the unit weight is that
  // of the size this lookup returns.
  const int size = app.FindSizeIndexByValue(row.Diameter);
  if (size < 0) return 0;
  const double w = app.Sizes[static_cast<size_t>(size)].WeightPerMeter;
  std::int32_t weight = 0;
  if (row.StandardLengthCodeA >= 0)
    weight = CalcWeight(w, StockLengthOfCode(app, row.StandardLengthCodeA), row.StandardPieceA);
  // The second stock length is one bar.
  if (row.StandardLengthCodeB >= 0)
    weight = SaturatingAdd(weight, CalcWeight(w, StockLengthOfCode(app, row.StandardLengthCodeB), 1));
  return weight;
}

CTagColor TagColorOf(const COutputApp& app, std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(app.TagColorTable.size())) return {};
  return app.TagColorTable[static_cast<size_t>(index)];
}

void FillFabPrintTables(COutputApp& app) {
  // Floors and kinds beyond the loaded ones are set to empty, so names from an earlier fill do not
  // linger.
  for (int f = 0; f < kOutputFloors; ++f)
    app.FloorNames[static_cast<size_t>(f)] =
        f < static_cast<int>(app.Floors.FloorName.size()) ? app.Floors.FloorName[static_cast<size_t>(f)]
                                                         : std::string();
  for (int k = 0; k < kOutputMaxParts; ++k)
    app.PartNames[static_cast<size_t>(k)] =
        k < static_cast<int>(app.Parts.size()) ? app.Parts[static_cast<size_t>(k)].PartName
                                               : std::string();
  // Only the first five grades have slots; the others keep what they hold.
  for (int m = 0; m < 5 && m < app.MaterialCount; ++m) {
    // Slot m has the same index as MatrialIndex in a tag row, which TagGradeText uses to read the
    // name.
    app.MatrialCodes[static_cast<size_t>(m)] = app.Materials[static_cast<size_t>(m)].Code;
    app.MatrialNames[static_cast<size_t>(m)] = app.Materials[static_cast<size_t>(m)].MatrialName;
  }
  for (int s = 0; s < kOutputMaxSizes; ++s) {
    app.SizeNames[static_cast<size_t>(s)] = app.Sizes[static_cast<size_t>(s)].Name;
    app.SizeWeights[static_cast<size_t>(s)] = app.Sizes[static_cast<size_t>(s)].WeightPerMeter;
  }
  app.BuildNameText = app.Information.BuildName;
}
