/*
 * Adds take-off weights into a grid of member kind by floor and turns that grid into a text table
 * and a workbook sheet. Compute passes each row through the member-kind and size filters, then
 * adds it to a grid cell or to the separate spiral or special steel sum. List reads the grid and
 * TotalWeight left by the last Compute, so Compute has to run first. WriteWeightDistributionSheet
 * works from the finished list and takes the spiral and special sums as arguments.
 */
#include "output/weightdistribution.h"

#include <algorithm>

#include "common/print/workbook.h"
#include "common/rebar/rounding.h"
#include "output/spiralspecial.h"
#include "takeoff/amountweight.h"

namespace {

constexpr int kTotalRow = kOutputFloors;  // list row of the column totals

}  // namespace

// Compute reads this choice by position: 0 is no filter, item i is the member kind at index i - 1,
// and the last item must equal PartCount + 1. With 12 kinds "全増打" is item 13, so a change of order
// here needs the same change there.
std::vector<std::string> CWeightDistribution::PartItems(const COutputApp& app) {
  std::vector<std::string> items{"全部位"};
  for (const CPartInfoEntry& p : app.Parts) items.push_back(p.PartName);
  items.push_back("全増打");
  return items;
}

std::vector<std::string> CWeightDistribution::SizeItems(const COutputApp& app) {
  std::vector<std::string> items{"全径"};
  for (int i = 0; i < app.SizeCount; ++i)
    if (app.Sizes[static_cast<size_t>(i)].Code < 2000)
      items.push_back(app.Sizes[static_cast<size_t>(i)].Name);
  return items;
}

std::string CWeightDistribution::WeightKindText(int weightKind) {
  switch (weightKind) {
    case kWeightReal: return "実重量";
    case kWeightStock: return "定尺";
    case kWeightRealLabour: return "実重量歩掛";
    case kWeightStockLabour: return "定尺歩掛";
    default: return {};
  }
}

void CWeightDistribution::Compute(const COutputApp& app, int weightKind, int partItem,
                                  int sizeItem) {
  ColumnTitles.clear();
  for (const CPartInfoEntry& p : app.Parts)
    if (p.MasterFlag != 0) ColumnTitles.push_back(p.PartName);
  // Columns follow MasterPartCodes, which lists the same kinds in the same order.
  const int columns = std::min<int>(static_cast<int>(ColumnTitles.size()), app.MasterPartCount);
  // Titles beyond MasterPartCount are dropped, so one column number is valid for both ColumnTitles
  // and Grid.
  ColumnTitles.resize(static_cast<size_t>(columns));
  Grid.assign(static_cast<size_t>(columns), {});
  TotalWeight = SpiralWeight = SpecialWeight = 0;

  const int lastPartItem = app.PartCount + 1;  // "全増打"
  const bool stockKind = weightKind == kWeightStock || weightKind == kWeightStockLabour;

  for (const CAmountDataRecord& row : app.AmountRows) {
    // A floor index outside the table moves to the nearest end instead of losing the row: -1
    // counts on floor 0.
    const int floor = std::clamp(row.FloorIndex, 0, kOutputFloors - 1);
    const int c = app.FindMasterPartPosition(row.PartCode);
    const int p = app.FindPartIndex(row.PartCode);

    if (partItem != 0) {
      if (partItem == lastPartItem) {
        // Codes from 2000 up count as added bars; they still need a master column below to be
        // summed.
        if (row.PartCode < 2000) continue;
      } else if (p + 1 != partItem) {
        continue;
      }
    }
    if (sizeItem != 0 && app.FindSizeIndex(row.SizeCode) + 1 != sizeItem) continue;
    // This test stands before the steel split, so a row without a column is left out of the spiral
    // and special sums too.
    if (c < 0 || c >= columns) continue;

    // A member kind or size without a labour-rate slot counts at factor 1.
    double g = 1.0;
    const int m = app.GetStockDiameterPosition(row.SizeCode);
    if (weightKind == kWeightRealLabour) g = 1.0 + app.LabourRate(0, p, m) * 0.01;
    if (weightKind == kWeightStockLabour) g = 1.0 + app.LabourRate(1, p, m) * 0.01;

    switch (SteelKindOf(row)) {
      case ESteelKind::Spiral:
        // Spiral weight depends on weightKind but not on g; special steel below adds RealWeight in
        // every weight kind.
        SpiralWeight += SpiralWeightOf(app, weightKind, row).Weight;
        continue;
      case ESteelKind::Special:
        SpecialWeight += row.RealWeight;
        continue;
      case ESteelKind::Ordinary:
        break;
    }

    auto& cell = Grid[static_cast<size_t>(c)][static_cast<size_t>(floor)];
    if (!stockKind) {
      // The cast cuts the fraction row by row, not on the sum: with g at 1.05, two rows of 150
      // give 157 each, so 314 and not 315.
      cell += static_cast<std::int64_t>(row.RealWeight * g);
      continue;
    }
    const double w = app.GetWeightPerMeter(row.SizeCode);
    // A stock-length code outside the loaded table has no length: nothing is weighed for it.
    auto addStock = [&](std::int32_t code, std::int32_t pieces) {
      if (code < 0 || code >= app.StockLengthCount) return;
      // The factor raises the piece count, which is made whole before weighing: 10 pieces at g
      // 1.12 are 11.2 and weigh as 11.
      cell += CalcWeight(w, app.StockLengths[static_cast<size_t>(code)],
                         RoundHalfEvenInt(pieces * g));
    };
    addStock(row.StandardLengthCodeA, row.StandardPieceA);
    addStock(row.StandardLengthCodeB, row.StandardPieceB);
  }

  // Summing the finished cells keeps the total equal to the figures in the table, cut fractions
  // included.
  for (const auto& column : Grid)
    for (std::int64_t v : column) TotalWeight += v;
}

CListTable CWeightDistribution::List(const COutputApp& app) const {
  CListTable list;
  list.Headings.push_back("階層 / 部位");
  for (const std::string& t : ColumnTitles) list.Headings.push_back(t);
  list.Headings.push_back("合計");
  const size_t width = list.Headings.size();
  const int n = ColumnCount();

  for (int f = 0; f <= kTotalRow; ++f) {
    std::vector<std::string> row(width);
    row[0] = f < kTotalRow ? app.Floors.FloorName[static_cast<size_t>(f)] : "合　　計";
    list.Rows.push_back(std::move(row));
  }
  for (int c = 0; c < n; ++c) {
    std::int64_t columnSum = 0;
    for (int f = 0; f < kOutputFloors; ++f) {
      const std::int64_t v = Grid[static_cast<size_t>(c)][static_cast<size_t>(f)];
      if (v != 0) list.Rows[static_cast<size_t>(f)][static_cast<size_t>(c + 1)] = std::to_string(v);
      columnSum += v;
    }
    list.Rows[kTotalRow][static_cast<size_t>(c + 1)] = std::to_string(columnSum);
  }
  for (int f = 0; f < kOutputFloors; ++f) {
    std::int64_t rowSum = 0;
    for (int c = 0; c < n; ++c) rowSum += Grid[static_cast<size_t>(c)][static_cast<size_t>(f)];
    list.Rows[static_cast<size_t>(f)][static_cast<size_t>(n + 1)] = std::to_string(rowSum);
  }
  list.Rows[kTotalRow][static_cast<size_t>(n + 1)] = std::to_string(TotalWeight);
  return list;
}

bool WriteWeightDistributionSheet(const CListTable& list, const std::string& heading,
                                  std::int64_t spiralWeight, std::int64_t specialWeight,
                                  const std::string& path, std::string* error) {
  CWorkbookWriter book(path);
  auto fail = [&] {
    if (error) *error = book.Error();
    return false;
  };
  if (!book.AddSheet("重量分布表")) return fail();
  // Project texts (construction and floor names) always go in as texts.
  book.WriteText(0, 0, heading);
  const int n = static_cast<int>(list.ColumnCount()) - 2;  // member-kind columns
  book.WriteText(2, 0, "階層/部位");
  for (int i = 1; i <= n; ++i)
    book.WriteText(2, i, list.Headings[static_cast<size_t>(i)]);
  book.WriteText(2, n + 1, "合計");

  for (size_t r = 0; r < list.Rows.size(); ++r) {
    const int row = static_cast<int>(r) + 3;
    book.WriteText(row, 0, list.Cell(r, 0));
    for (int j = 1; j <= n + 1; ++j) {
      double value = 0;
      // Empty and zero cells are not written, so a total that the list shows as 0 is blank in the
      // sheet.
      if (ParseWorkbookNumber(list.Cell(r, static_cast<size_t>(j)), &value) && value != 0)
        book.WriteNumber(row, j, value);
    }
  }
  // Columns count from 0 here. With 8 kinds in columns 1 to 8, the labels go to column 7 and the
  // weights to column 8; with no kind, max keeps them at 0 and 1.
  const int labelColumn = std::max(n, 1) - 1;
  // 52 list rows fill rows 3 to 54, row 55 stays empty and this is row 56.
  const int spiralRow = static_cast<int>(list.Rows.size()) + 4;
  book.WriteText(spiralRow, labelColumn, "スパイラル");
  book.WriteNumber(spiralRow, labelColumn + 1, static_cast<double>(spiralWeight));
  book.WriteText(spiralRow + 1, labelColumn, "特殊鋼");
  book.WriteNumber(spiralRow + 1, labelColumn + 1, static_cast<double>(specialWeight));
  if (!book.Close()) return fail();
  return true;
}
