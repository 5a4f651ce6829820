/*
 * Picks the spiral and special-steel rows out of the take-off and sums their weights by group and
 * by grade-size column. Collect has to run before Fill, since Fill walks the row indexes and
 * columns that Collect leaves behind. Those indexes point into app.AmountRows, so the rows must
 * stay as they were between the two calls. Fill first stores weights without loss, separately for
 * spiral and special steel, then derives the shown cells and sums from them; List only turns these
 * into text.
 */
#include "output/spiralspecial.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace {

// Each half goes through uint32 so that a negative code is not sign-extended over the other half:
// (-1, 5) gives 0xFFFFFFFF00000005. Fill relies on this, as -1 stands for "all" in its keys.
std::uint64_t PairKey(std::int32_t a, std::int32_t b) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
         static_cast<std::uint32_t>(b);
}

}  // namespace

ESteelKind SteelKindOf(std::int32_t typeCode, std::int32_t matrialTypeIndex,
                       std::int32_t sizeCode) {
  // The shape is tested before series and size, so a spiral shape with size code 3010 counts as
  // Spiral, not Special.
  if (typeCode == kShapeSpiralRect || typeCode == kShapeSpiralRound) return ESteelKind::Spiral;
  if (matrialTypeIndex != 0 || sizeCode > 2000 || typeCode == kShapeSpecialA ||
      typeCode == kShapeSpecialB)
    return ESteelKind::Special;
  return ESteelKind::Ordinary;
}

CSpiralWeight SpiralWeightOf(const COutputApp& app, int weightKind, std::int32_t typeCode,
                             std::int32_t sizeCode, std::int32_t matrialTypeIndex,
                             std::int32_t totalLength, const std::int32_t* partLength,
                             std::int32_t sumPiece) {
  // Only the low 16 bits are kept, because the series shares one integer with the diameter below.
  int series = matrialTypeIndex & 0xFFFF;
  // The ranges leave out the round codes: 2010 gives series 1 and 3010 gives series 2, while 2000
  // and 3000 stay at 0.
  if (series == 0 && sizeCode >= 2000) {
    if (sizeCode >= 2001 && sizeCode <= 2999) series = 1;
    if (sizeCode >= 3001 && sizeCode <= 3999) series = 2;
  }
  const int sizeIndex = app.FindSizeIndex(sizeCode);
  const std::int32_t diameter = sizeIndex < 0 ? 0 : app.Sizes[static_cast<size_t>(sizeIndex)].Value;
  CSpiralWeight out;
  CSpiralCutResult cut;
  // The first argument packs the diameter above the 16-bit series; a diameter value of 13 with
  // series 1 is passed as 851969.
  const std::int32_t net =
      app.CalcSpiralCutting(diameter * 65536 + series, typeCode, totalLength, partLength[0],
                            partLength[1], partLength[2], partLength[3], sumPiece, &cut);
  // A negative result means the cutting failed, and the defaults (Cut false, Weight 0) go back. A
  // net weight of 0 is still a successful cut.
  if (net < 0) return out;
  out.Cut = true;
  out.Result = cut;
  const bool stockKind = weightKind == kWeightStock || weightKind == kWeightStockLabour;
  out.Weight = stockKind ? cut.TotalWeight : (net > 0 ? net : 0);
  return out;
}

double LossRateOf(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double r = std::strtod(begin, &end);
  // Nothing consumed means no leading number. The finite test also turns "inf", "nan" and an
  // overflowing "1e999" into 0, which strtod would otherwise hand on as values.
  if (end == begin || !std::isfinite(r)) return 0.0;
  return r;
}

bool LossInForce(double rate) { return std::fabs(rate) > 0.00001; }

std::int64_t ApplyLoss(std::int64_t value, double rate) {
  if (!LossInForce(rate)) return value;
  // Truncation goes toward zero: 105 at 3 % is 108.15 and becomes 108; at -5 % it is 99.75 and
  // becomes 99.
  return static_cast<std::int64_t>(std::trunc(static_cast<double>(value) * (1.0 + rate * 0.01)));
}

bool ShowsSpirals(int kindFilter) { return kindFilter != kSpecialOnly; }
bool ShowsSpecial(int kindFilter) { return kindFilter != kSpiralOnly; }

bool PassesShapeFilter(int kindFilter, std::int32_t typeCode) {
  // The core filter still leaves spirals "shown", but no spiral shape equals 3081, so every spiral
  // row drops out here.
  if (kindFilter == kCoreOnly) return typeCode == kShapeCore;
  if (kindFilter == kAllButCore) return typeCode != kShapeCore;
  return true;
}

std::vector<std::string> SpiralKindItems() {
  return {"全件", "スパイラル", "特殊鋼", "中子のみ", "中子以外(全件)"};
}

std::vector<std::string> SpiralGroupingItems() { return {"階・部位別", "階別", "部位別"}; }

void CSpiralSpecialList::Collect(const COutputApp& app) {
  Columns.clear();
  SpiralRows.clear();
  SpecialRows.clear();
  TitleChoice = 1;
  std::unordered_map<std::uint64_t, bool> seen;
  for (size_t i = 0; i < app.AmountRows.size(); ++i) {
    const CAmountDataRecord& row = app.AmountRows[i];
    const ESteelKind kind = SteelKindOf(row);
    if (kind == ESteelKind::Ordinary) continue;
    if (kind == ESteelKind::Spiral) {
      TitleChoice = 0;
      SpiralRows.push_back(i);
    } else {
      SpecialRows.push_back(i);
    }
    // emplace reports true only the first time a pair is met, so each grade-size pair yields one
    // column however many rows carry it.
    if (seen.emplace(PairKey(row.MatrialCode, row.SizeCode), true).second)
      Columns.push_back({row.MatrialCode, row.SizeCode});
  }
  // FindColumn searches with this same ordering; changing one without the other breaks its binary
  // search.
  std::sort(Columns.begin(), Columns.end(), [](const CSpiralColumn& a, const CSpiralColumn& b) {
    return a.SizeCode != b.SizeCode ? a.SizeCode < b.SizeCode : a.MatrialCode < b.MatrialCode;
  });
}

int CSpiralSpecialList::FindColumn(std::int32_t matrialCode, std::int32_t sizeCode) const {
  const CSpiralColumn key{matrialCode, sizeCode};
  // Columns are sorted by size, then grade.
  auto it = std::lower_bound(Columns.begin(), Columns.end(), key,
                             [](const CSpiralColumn& a, const CSpiralColumn& b) {
                               return a.SizeCode != b.SizeCode ? a.SizeCode < b.SizeCode
                                                               : a.MatrialCode < b.MatrialCode;
                             });
  // lower_bound returns the first column not below the key, which may be a different pair, hence
  // the equality check.
  if (it == Columns.end() || !(*it == key)) return -1;
  return static_cast<int>(it - Columns.begin());
}

void CSpiralSpecialList::Fill(const COutputApp& app, int weightKind, int grouping, int kindFilter,
                              double lossRate) {
  Grouping = grouping;
  KindFilter = kindFilter;
  LossRate = lossRate;
  Groups.clear();
  // Floor and member-kind groupings list their groups up front, so those without weight still get
  // a row. The combined grouping starts empty and grows as rows arrive.
  if (grouping == kGroupFloor) {
    for (int f = 0; f < kOutputFloors; ++f) Groups.push_back({f, -1});
  } else if (grouping == kGroupPart) {
    for (const CPartInfoEntry& p : app.Parts) Groups.push_back({-1, p.Code});
  }
  const size_t columns = Columns.size();
  // Each cell has two slots, spiral then special steel. With 3 columns, group 1, column 2, special
  // steel is at (1 * 3 + 2) * 2 + 1 = 11.
  m_weights.assign(Groups.size() * columns * 2, 0);

  std::unordered_map<std::uint64_t, int> groupIndex;
  // Should two loaded member kinds share a code, emplace keeps the first, and the weights go to
  // that group.
  for (size_t g = 0; g < Groups.size(); ++g)
    groupIndex.emplace(PairKey(Groups[g].Floor, Groups[g].PartCode), static_cast<int>(g));

  auto sumRows = [&](const std::vector<size_t>& rows, int kind) {
    for (size_t i : rows) {
      const CAmountDataRecord& row = app.AmountRows[i];
      if (!PassesShapeFilter(kindFilter, row.TypeCode)) continue;
      if (app.FindMasterPartPosition(row.PartCode) < 0) continue;
      const int c = FindColumn(row.MatrialCode, row.SizeCode);
      if (c < 0) continue;
      // Floors outside the range are counted at the nearest end, so a row with index -1 lands on
      // floor 0 instead of being lost.
      const int floor = std::clamp(row.FloorIndex, 0, kOutputFloors - 1);
      std::uint64_t key = 0;
      if (grouping == kGroupFloorPart) key = PairKey(floor, row.PartCode);
      else if (grouping == kGroupFloor) key = PairKey(floor, -1);
      else key = PairKey(-1, row.PartCode);
      int g = -1;
      if (auto it = groupIndex.find(key); it != groupIndex.end()) {
        g = it->second;
      } else {
        // Grouping 0 makes its groups as rows come; in grouping 2 a member kind that is not
        // loaded (counted under kind 1014's master position) gets its group after the loaded
        // kinds, so every grouping has the same total.
        g = static_cast<int>(Groups.size());
        Groups.push_back({grouping == kGroupFloorPart ? floor : -1, row.PartCode});
        groupIndex.emplace(key, g);
        // The group is the outermost dimension, so growing only appends zeros and the offsets of
        // cells already summed stay valid.
        m_weights.resize(Groups.size() * columns * 2, 0);
      }
      std::int64_t w = 0;
      if (kind == 0) {
        w = SpiralWeightOf(app, weightKind, row).Weight;
      } else {
        w = row.RealWeight;
      }
      m_weights[(static_cast<size_t>(g) * columns + static_cast<size_t>(c)) * 2 +
                static_cast<size_t>(kind)] += w;
    }
  };
  if (ShowsSpirals(kindFilter)) sumRows(SpiralRows, 0);
  if (ShowsSpecial(kindFilter)) sumRows(SpecialRows, 1);

  const bool spirals = ShowsSpirals(kindFilter);
  const bool special = ShowsSpecial(kindFilter);
  Cells.assign(Groups.size() * columns, 0);
  RowSums.assign(Groups.size(), 0);
  ColumnTotals.assign(columns, 0);
  WeightSum = 0;
  for (size_t g = 0; g < Groups.size(); ++g) {
    for (size_t c = 0; c < columns; ++c) {
      std::int64_t v = (spirals ? Stored(c, g, 0) : 0) + (special ? Stored(c, g, 1) : 0);
      if (v == 0) continue;
      // Loss is applied once to the joined weight of both kinds, and the sums add the truncated
      // results so that they agree with the printed cells. At 10 %, two cells of 15 become 16 each
      // and total 32, not the 33 that 30 would give.
      v = ApplyLoss(v, lossRate);
      Cells[g * columns + c] = v;
      RowSums[g] += v;
      ColumnTotals[c] += v;
      WeightSum += v;
    }
  }
}

std::string CSpiralSpecialList::ColumnTitle(const COutputApp& app, const CSpiralColumn& column) {
  const int s = app.FindSizeIndex(column.SizeCode);
  const int m = app.FindMaterialIndex(column.MatrialCode);
  const std::string size =
      s < 0 ? std::to_string(column.SizeCode) : app.Sizes[static_cast<size_t>(s)].Name;
  const std::string grade = m < 0 ? std::to_string(column.MatrialCode)
                                  : app.Materials[static_cast<size_t>(m)].MatrialName;
  return size + "(" + grade + ")";
}

std::string CSpiralSpecialList::GroupFloorText(const COutputApp& app, size_t group) const {
  const int f = Groups[group].Floor;
  if (f < 0) return "全階層";
  return app.Floors.FloorName[static_cast<size_t>(f)];
}

std::string CSpiralSpecialList::GroupPartText(const COutputApp& app, size_t group) const {
  const int p = app.FindPartIndex(Groups[group].PartCode);
  // A member kind that is not loaded also gets this text, in the other groupings too.
  if (Grouping == kGroupFloor || p < 0) return "全部位";
  return app.Parts[static_cast<size_t>(p)].PartName;
}

CListTable CSpiralSpecialList::List(const COutputApp& app) const {
  CListTable list;
  list.Headings = {"仕分名称", "部位名称"};
  for (const CSpiralColumn& c : Columns) list.Headings.push_back(ColumnTitle(app, c));
  list.Headings.push_back("合　　計");
  const size_t width = list.Headings.size();
  const size_t columns = Columns.size();
  for (size_t g = 0; g < Groups.size(); ++g) {
    std::vector<std::string> row(width);
    row[0] = GroupFloorText(app, g);
    row[1] = GroupPartText(app, g);
    for (size_t c = 0; c < columns; ++c)
      if (const std::int64_t v = Cell(c, g); v != 0) row[c + 2] = std::to_string(v);
    if (RowSums[g] > 0) row[width - 1] = std::to_string(RowSums[g]);
    list.Rows.push_back(std::move(row));
  }
  // The total row follows the last group, so list row g matches group g and the total sits at
  // index Groups.size(). Its member-kind cell stays empty.
  std::vector<std::string> total(width);
  total[0] = "合　　計";
  for (size_t c = 0; c < columns; ++c) total[c + 2] = std::to_string(ColumnTotals[c]);
  total[width - 1] = std::to_string(WeightSum);
  list.Rows.push_back(std::move(total));
  return list;
}
