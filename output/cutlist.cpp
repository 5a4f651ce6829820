/*
 * Counts stock bars per stock length and per pair of grade and size, weighs them, and lays the
 * grid out for the screen, printed pages and a workbook. CollectColumns comes first: it finds the
 * pairs, sorts them and has Prepare reduce each take-off row to a small record with its column
 * position. Fill then runs as often as needed over those records and rewrites lengths, counts and
 * weights together. List and WriteCutListSheet read that result, so they need a Fill after the
 * columns were collected. DistributeCutColumns works on size names alone and needs no grid.
 */
#include "output/cutlist.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "common/print/workbook.h"
#include "common/rebar/rounding.h"
#include "output/shapecodes.h"
#include "takeoff/amountweight.h"

namespace {

constexpr std::int32_t kLastOrdinarySize = 2000;  // codes above are special sizes

// An ordinary bar: normal material, a "D" size, no special-steel or spiral shape, a grade and a
// size.
bool IsOrdinaryBar(const CAmountDataRecord& row) {
  return row.MatrialTypeIndex == 0 && row.SizeCode <= kLastOrdinarySize &&
         row.TypeCode != kShapeSpecialA && row.TypeCode != kShapeSpecialB &&
         row.TypeCode != kShapeSpiralRect && row.TypeCode != kShapeSpiralRound &&
         row.MatrialCode > 0 && row.SizeCode > 0;
}

// Packs the grade into the upper and the size into the lower 32 bits: grade 2 with size 13 gives
// 8589934605. The casts to 32 unsigned bits keep a negative size from spreading its sign over the
// grade.
std::uint64_t PairKey(std::int32_t matrial, std::int32_t size) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(matrial)) << 32) |
         static_cast<std::uint32_t>(size);
}

std::string Format(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

void CCutList::CollectColumns(const COutputApp& app) {
  Columns.clear();
  std::unordered_map<std::uint64_t, int> seen;
  for (const CAmountDataRecord& row : app.AmountRows) {
    if (!IsOrdinaryBar(row)) continue;
    // Only the key matters here; a pair met before is not inserted again, so it gets no second
    // column.
    if (!seen.emplace(PairKey(row.MatrialCode, row.SizeCode), 0).second) continue;
    CCutColumn c;
    c.MatrialCode = row.MatrialCode;
    c.SizeCode = row.SizeCode;
    Columns.push_back(c);
  }
  // The pairs are unique, so this order is total and the same rows give the same columns. It must
  // be settled before Prepare, which stores positions in Columns.
  std::sort(Columns.begin(), Columns.end(), [](const CCutColumn& a, const CCutColumn& b) {
    return a.MatrialCode != b.MatrialCode ? a.MatrialCode < b.MatrialCode
                                          : a.SizeCode < b.SizeCode;
  });
  for (CCutColumn& c : Columns) {
    c.SizeIndex = app.FindSizeIndex(c.SizeCode);
    c.MaterialIndex = app.FindMaterialIndex(c.MatrialCode);
    c.SizeName = c.SizeIndex < 0 ? std::to_string(c.SizeCode)
                                 : app.Sizes[static_cast<size_t>(c.SizeIndex)].Name;
    c.GradeName = c.MaterialIndex < 0
                      ? std::to_string(c.MatrialCode)
                      : app.Materials[static_cast<size_t>(c.MaterialIndex)].MatrialName;
    c.UnitWeight = app.GetWeightPerMeter(c.SizeCode);
  }
  Prepare(app);
  // The grid is emptied with the old columns, because its cells are addressed by the column count.
  // Until the next Fill the list has columns but no rows.
  RowLengths.clear();
  Counts.clear();
  ColumnWeights.assign(Columns.size(), 0);
  SizeWeights.fill(0);
  Total = 0;
}

void CCutList::Prepare(const COutputApp& app) {
  std::unordered_map<std::uint64_t, int> columns;
  for (size_t i = 0; i < Columns.size(); ++i)
    columns.emplace(PairKey(Columns[i].MatrialCode, Columns[i].SizeCode), static_cast<int>(i));
  std::unordered_map<std::int32_t, int> parts, stock;
  m_rows.clear();
  m_rows.reserve(app.AmountRows.size());
  m_largestCode = -1;
  for (const CAmountDataRecord& row : app.AmountRows) {
    // The largest code is taken over every row, also those that never count, so a special-steel
    // row can still lengthen the grid.
    m_largestCode = std::max({m_largestCode, row.StandardLengthCodeA, row.StandardLengthCodeB});
    CPreparedRow p{};
    p.CodeA = row.StandardLengthCodeA;
    p.PiecesA = row.StandardPieceA;
    p.CodeB = row.StandardLengthCodeB;
    p.PiecesB = row.StandardPieceB;
    p.Column = -1;
    // Special steel and spirals never count, even when an ordinary bar shares their pair.
    if (IsOrdinaryBar(row)) {
      const auto it = columns.find(PairKey(row.MatrialCode, row.SizeCode));
      if (it != columns.end()) p.Column = it->second;
    }
    auto [part, freshPart] = parts.try_emplace(row.PartCode, 0);
    if (freshPart) part->second = app.FindPartIndex(row.PartCode);
    auto [size, freshSize] = stock.try_emplace(row.SizeCode, 0);
    if (freshSize) size->second = app.GetStockDiameterPosition(row.SizeCode);
    p.Part = static_cast<std::int16_t>(part->second);
    p.StockSize = static_cast<std::int16_t>(std::clamp(size->second, -1, 32767));
    p.Floor = static_cast<std::int16_t>(
        row.FloorIndex >= 0 && row.FloorIndex < kOutputFloors ? row.FloorIndex : -1);
    // Full length means that code A is a loaded stock length and the bar is exactly that long:
    // with a stock length of 6000, a bar of 6000 qualifies and one of 5990 does not. Code B plays
    // no part.
    const bool fullLength = row.StandardLengthCodeA >= 0 &&
                            row.StandardLengthCodeA < app.StockLengthCount &&
                            row.StandardLengthCodeA < kOutputStockSlots &&
                            row.TotalLength ==
                                app.StockLengths[static_cast<size_t>(row.StandardLengthCodeA)];
    p.Raw = row.TypeCode >= 1001 && row.TypeCode <= 1003 && fullLength;
    m_rows.push_back(p);
  }
  // The address and the count stand for the loaded rows; Fill compares both and prepares again
  // when either differs.
  m_preparedData = app.AmountRows.data();
  m_preparedCount = app.AmountRows.size();
}

void CCutList::Fill(const COutputApp& app, int weightKind, const CPartFloorTable* targets,
                    ECutRows rows) {
  // Preparing again keeps the present Columns. New rows whose pair has no column get -1 and are
  // not counted until CollectColumns runs again.
  if (app.AmountRows.data() != m_preparedData || app.AmountRows.size() != m_preparedCount)
    Prepare(app);

  // Rows: the stock lengths; the cut list shows 18 unless a code from 18 up is used. A code past
  // the table (which a take-off never writes) still gets its row, with no length, so its bars
  // are shown and not lost; codes past the 50 stock slots have no row.
  int n = std::min(app.StockLengthCount, kOutputStockSlots);
  // With 12 stock lengths and 9 as the largest code, the cut list gets 18 rows. With 20 as the
  // largest code this step is passed over and the next one gives 21. The raw and processed lists
  // skip the minimum and get 12 rows for code 9.
  if (rows == ECutRows::All && (m_rows.empty() || m_largestCode < kCutListMinRows))
    n = kCutListMinRows;
  if (m_largestCode >= n && m_largestCode < kOutputStockSlots) n = m_largestCode + 1;
  n = std::max(n, 0);
  RowLengths.assign(static_cast<size_t>(n), 0);
  // Without any loaded take-off row the cut list shows its 18 rows without lengths (0.0).
  const bool lengths = rows != ECutRows::All || !m_rows.empty();
  for (int r = 0; lengths && r < n && r < app.StockLengthCount && r < kOutputStockSlots; ++r)
    RowLengths[static_cast<size_t>(r)] = app.StockLengths[static_cast<size_t>(r)];

  const size_t k = Columns.size();
  Counts.assign(static_cast<size_t>(n) * k, 0);
  const bool labour = weightKind == kWeightStockLabour;
  for (const CPreparedRow& p : m_rows) {
    if (p.Column < 0) continue;
    if (rows == ECutRows::Raw && !p.Raw) continue;
    if (rows == ECutRows::Processed && p.Raw) continue;
    if (targets && p.Part >= 0 && p.Part < app.PartCount && p.Floor >= 0 &&
        !targets->Get(p.Part, p.Floor))
      continue;
    // The stock-length kind's rate; a size without a stock-diameter position has none (1.0).
    const double f = labour && p.Part >= 0 ? 1.0 + app.LabourRate(1, p.Part, p.StockSize) * 0.01
                                           : 1.0;
    auto add = [&](std::int32_t code, std::int32_t pieces) {
      if (code < 0 || code >= n) return;
      std::int32_t& cell = Counts[static_cast<size_t>(code) * k + static_cast<size_t>(p.Column)];
      // Rounding is done for each row and each code before adding, not on the sum. A rate of 25
      // gives the factor 1.25, so 10 pieces become 12.5 and count as 12, and two such rows give
      // 24, not 25. A factor of 1.0 adds the pieces without going through a double.
      cell = SaturatingAdd(cell, f == 1.0 ? pieces : RoundHalfEvenInt(pieces * f));
    };
    add(p.CodeA, p.PiecesA);
    add(p.CodeB, p.PiecesB);
  }

  ColumnWeights.assign(k, 0);
  SizeWeights.fill(0);
  Total = 0;
  for (size_t c = 0; c < k; ++c) {
    for (int r = 0; r < n; ++r) ColumnWeights[c] += CellWeight(r, static_cast<int>(c));
    const int s = Columns[c].SizeIndex;
    // Columns of one size but different grades add up in the same slot. A size that is not loaded
    // has no slot, yet its column weight still goes into Total.
    if (s >= 0 && s < kOutputMaxSizes) SizeWeights[static_cast<size_t>(s)] += ColumnWeights[c];
    Total += ColumnWeights[c];
  }
}

// The count already holds the labour rate when Fill applied one, so the rate must not be applied
// to the weight again.
std::int64_t CCutList::CellWeight(int row, int column) const {
  const std::int32_t n = Count(row, column);
  if (n == 0) return 0;
  return CalcWeight(Columns[static_cast<size_t>(column)].UnitWeight, RowLengths[static_cast<size_t>(row)], n);
}

int CCutList::FindColumn(std::int32_t matrialCode, std::int32_t sizeCode) const {
  for (size_t i = 0; i < Columns.size(); ++i)
    if (Columns[i].MatrialCode == matrialCode && Columns[i].SizeCode == sizeCode)
      return static_cast<int>(i);
  return -1;
}

CListTable CCutList::List() const {
  CListTable list;
  list.Headings = {"寸法(m)"};
  for (const CCutColumn& c : Columns) list.Headings.push_back(c.Title());
  for (int r = 0; r < RowCount(); ++r) {
    // The width of 4 pads short lengths: 5500 mm shows as " 5.5" and 12000 mm as "12.0".
    std::vector<std::string> item{Format("%4.1f", RowLengths[static_cast<size_t>(r)] / 1000.0)};
    for (int c = 0; c < ColumnCount(); ++c)
      item.push_back(Count(r, c) != 0 ? std::to_string(Count(r, c)) : std::string());
    list.Rows.push_back(std::move(item));
  }
  std::vector<std::string> totals{"重量合計(Kg)"};
  for (std::int64_t w : ColumnWeights) totals.push_back(std::to_string(w));
  list.Rows.push_back(std::move(totals));
  return list;
}

int FixedCutPosition(const std::string& sizeName) {
  static const char* const kFixed[] = {"D10", "D13", "D16", "D19", "D22", "D25"};
  for (int j = 0; j < 6; ++j)
    if (sizeName == kFixed[j]) return j;
  return -1;
}

std::vector<CCutPage> DistributeCutColumns(const std::vector<std::string>& sizeNames,
                                           const CCutPrintOptions& options) {
  CCutPage empty;
  empty.fill(-1);
  std::vector<CCutPage> pages{empty};
  // Adds empty pages up to the one asked for. Growing the vector can move the pages, so a returned
  // reference holds only until the next call.
  auto page = [&](size_t i) -> CCutPage& {
    while (pages.size() <= i) pages.push_back(empty);
    return pages[i];
  };
  for (size_t c = 0; c < sizeNames.size(); ++c) {
    const int column = static_cast<int>(c);
    if (options.Layout == 0) {
      // Eight columns to a page: column 9 goes to page 1, position 1, both counted from 0.
      page(c / kCutPagePositions)[c % kCutPagePositions] = column;
      continue;
    }
    const int fixed = FixedCutPosition(sizeNames[c]);
    const bool late = fixed < 0 || options.AllowLate == 1;
    // A page with no free place for the column is passed over; a new page always has one.
    for (size_t p = 0;; ++p) {
      // The search starts at the first page for each column, so later columns fill gaps in earlier
      // pages. With AllowLate at 1, four "D13" columns take position 1, 6 and 7 of the first page
      // and position 1 of the second; with 0, each takes position 1 of its own page.
      CCutPage& places = page(p);
      if (fixed >= 0 && places[static_cast<size_t>(fixed)] < 0) {
        places[static_cast<size_t>(fixed)] = column;
        break;
      }
      if (late && places[6] < 0) {
        places[6] = column;
        break;
      }
      if (late && places[7] < 0) {
        places[7] = column;
        break;
      }
    }
  }
  return pages;
}

std::string CutListTitle(int weightKind) {
  return weightKind == kWeightStock ? "丸 鋼 明 細 書" : "* 丸 鋼 明 細 書 *";
}

// A kind outside 0..3 gives an empty name instead of reading past the table.
std::string CutWeightKindName(int weightKind) {
  static const char* const kNames[] = {"実重量", "定尺", "実重量歩掛", "定尺歩掛"};
  return weightKind >= 0 && weightKind < 4 ? kNames[weightKind] : "";
}

bool WriteCutListSheet(const CCutList& list, const std::string& construction,
                       const std::string& address, const std::string& path,
                       std::string* error) {
  CWorkbookWriter book(path);
  auto fail = [&] {
    if (error) *error = book.Error();
    return false;
  };
  if (!book.AddSheet("丸鋼明細書")) return fail();
  const int n = list.RowCount();
  const int k = list.ColumnCount();
  // Rows and columns of the writer count from 0: sheet row r is r - 1.
  book.WriteText(0, 0, construction);
  book.WriteText(1, 0, address);
  book.WriteText(3, 0, "寸法(mm)/径（材種）");
  for (int r = 0; r < n; ++r) book.WriteNumber(r + 5, 0, list.RowLengths[static_cast<size_t>(r)]);
  book.WriteText(n + 6, 0, "重量合計(Kg)");
  std::string grand;
  for (int c = 0; c < k; ++c) {
    // Each column takes two sheet columns, after A and an unused B: column 0 uses C and D, column
    // 12 uses AA and AB.
    const int x = 2 + 2 * c, y = x + 1;
    book.WriteText(3, x, list.Columns[static_cast<size_t>(c)].Title());
    book.WriteText(4, x, "本数");
    book.WriteText(4, y, "質量");
    for (int r = 0; r < n; ++r) {
      const std::int32_t count = list.Count(r, c);
      if (count == 0) continue;
      book.WriteNumber(r + 5, x, count);
      book.WriteNumber(r + 5, y, static_cast<double>(list.CellWeight(r, c)));
    }
    const std::string letter = WorkbookColumnName(y);
    // The lengths start in sheet row 6, so 18 of them sum as D6:D23 and the sum stands in row 25.
    // Without rows the range would run backwards, from 6 to 5, hence the plain "=0".
    const std::string sum = n > 0 ? "=SUM(" + letter + "6:" + letter + std::to_string(n + 5) + ")"
                                  : "=0";
    book.WriteFormula(n + 6, y, sum, static_cast<double>(list.ColumnWeights[static_cast<size_t>(c)]));
    // Collects the sum cells alone, such as D25,F25, because the count columns lie between them
    // and must stay out of the grand total.
    grand += (grand.empty() ? "" : ",") + WorkbookCellName(n + 6, y);
  }
  book.WriteText(n + 8, 2 * k, "総 合 計");
  if (k > 0)
    book.WriteFormula(n + 8, 2 * k + 1, "=SUM(" + grand + ")", static_cast<double>(list.Total));
  else
    book.WriteNumber(n + 8, 1, 0);
  // Success is reported only once the book has closed; a failure here passes the writer's error on
  // like a failed AddSheet.
  if (!book.Close()) return fail();
  return true;
}
