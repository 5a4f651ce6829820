/*
 * Tables take-off rows as joint counts or weights, with one column per size and material pair and
 * rows by floor, member kind or both. The columns are collected first, because the fills look them
 * up and size Cells by them; a fill then sets up its rows, adds each take-off row into its cell
 * and totals the table. Columns, Rows and Cells are shared state: Cells holds one value per row
 * and column, so changing either side means filling again. The filled table is turned into text by
 * List, and the weight sheet of the workbook is written from that text rather than from the cells.
 */
#include "output/diameterlist.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "common/print/workbook.h"
#include "common/rebar/rounding.h"
#include "output/shapecodes.h"
#include "takeoff/amountweight.h"

namespace {

// Both ends are inclusive: kinds 1015 and 2000 keep their own code in GroupedPart.
constexpr std::int32_t kFirstDetailPart = 1016;
constexpr std::int32_t kLastDetailPart = 1999;

// Wider than the shape test below: a plain shape is also caught when its MatrialTypeIndex is not 0
// or its size code is 2001 or more. FillWeights needs both tests, since a row caught only by this
// one still gets its table row, while one caught by the shape test does not.
bool IsSpecialOrSpiral(const CAmountDataRecord& row) {
  return row.MatrialTypeIndex != 0 || row.SizeCode >= 2001 || row.TypeCode == kShapeSpecialA ||
         row.TypeCode == kShapeSpecialB || row.TypeCode == kShapeSpiralRect ||
         row.TypeCode == kShapeSpiralRound;
}

// The shapes the weight list skips before it looks for a row: the special shapes and spirals.
bool IsSpecialOrSpiralShape(std::int32_t typeCode) {
  return typeCode == kShapeSpecialA || typeCode == kShapeSpecialB ||
         typeCode == kShapeSpiralRect || typeCode == kShapeSpiralRound;
}

// Packs two 32-bit codes into one map key, the first in the upper half. The casts through uint32
// matter for -1, which stands for "all": without them its sign bits would spill over the other
// half. RowKey(2, 1001) gives 0x00000002000003E9. It serves floor and kind pairs as well as
// material and size pairs.
std::uint64_t RowKey(int floor, std::int32_t part) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(floor)) << 32) |
         static_cast<std::uint32_t>(part);
}

// The member kind a row counts under: without the detail, kinds 1016..1999 under their SameCode
// (or 1014 when they have none).
std::int32_t GroupedPart(const COutputApp& app, std::int32_t code, bool detail) {
  if (detail || code < kFirstDetailPart || code > kLastDetailPart) return code;
  // A SameCode of 0 or more is used even when no such kind is loaded; StartRows still gives that
  // code a row.
  const std::int32_t same = app.GetPartSameCode(code);
  return same < 0 ? kOtherPartCode : same;
}

// Lookups made once per distinct code during a fill.
class CLookupCache {
 public:
  explicit CLookupCache(const COutputApp& app) : m_app(app) {}
  int PartIndex(std::int32_t code) {
    // One hash lookup serves both cases: the 0 is a placeholder, replaced only when the code is
    // new. A result of "not found" is kept too, so it is not searched for again.
    auto [it, fresh] = m_part.try_emplace(code, 0);
    if (fresh) it->second = m_app.FindPartIndex(code);
    return it->second;
  }
  int StockPosition(std::int32_t size) {
    auto [it, fresh] = m_stock.try_emplace(size, 0);
    if (fresh) it->second = m_app.GetStockDiameterPosition(size);
    return it->second;
  }
  std::int32_t Diameter(std::int32_t size) {
    auto [it, fresh] = m_diameter.try_emplace(size, 0);
    if (fresh) {
      const int i = m_app.FindSizeIndex(size);
      // A size that is not loaded counts as diameter 0.
      it->second = i < 0 ? 0 : m_app.Sizes[static_cast<size_t>(i)].Value;
    }
    return it->second;
  }
  double WeightPerMeter(std::int32_t size) {
    auto [it, fresh] = m_weight.try_emplace(size, 0.0);
    if (fresh) it->second = m_app.GetWeightPerMeter(size);
    return it->second;
  }
  // The key is the code alone, so one cache must be asked with one value of `detail` throughout.
  // The fills keep to this by making their own cache for each run.
  std::int32_t Grouped(std::int32_t code, bool detail) {
    auto [it, fresh] = m_grouped.try_emplace(code, 0);
    if (fresh) it->second = GroupedPart(m_app, code, detail);
    return it->second;
  }

 private:
  const COutputApp& m_app;
  std::unordered_map<std::int32_t, int> m_part, m_stock;
  std::unordered_map<std::int32_t, std::int32_t> m_diameter, m_grouped;
  std::unordered_map<std::int32_t, double> m_weight;
};

// Column lookup by pair, with the last pair remembered (rows come sorted).
class CColumnIndex {
 public:
  // Stores positions, so it has to be built after the columns are sorted and dropped when they
  // change.
  explicit CColumnIndex(const std::vector<CDiameterColumn>& columns) {
    for (size_t i = 0; i < columns.size(); ++i)
      m_index.emplace(RowKey(columns[i].MatrialCode, columns[i].SizeCode), static_cast<int>(i));
  }
  int Find(std::int32_t matrial, std::int32_t size) {
    const std::uint64_t key = RowKey(matrial, size);
    if (key == m_lastKey) return m_last;
    const auto it = m_index.find(key);
    m_lastKey = key;
    m_last = it == m_index.end() ? -1 : it->second;
    return m_last;
  }

 private:
  std::unordered_map<std::uint64_t, int> m_index;
  // This start value equals the key of the pair (-1, -1). Together with m_last = -1 it still
  // answers correctly, because collected columns have only codes above 0.
  std::uint64_t m_lastKey = ~std::uint64_t{0};
  int m_last = -1;
};

}  // namespace

void CDiameterList::CollectJointColumns(const COutputApp& app) { CollectColumns(app, true); }
void CDiameterList::CollectWeightColumns(const COutputApp& app) { CollectColumns(app, false); }

// Gathers the distinct pairs the take-off uses, orders and titles them, and empties the table. For
// joints only rows with at least one pressure joint, cut or weld bring a column.
void CDiameterList::CollectColumns(const COutputApp& app, bool jointsOnly) {
  Columns.clear();
  std::unordered_set<std::uint64_t> seen;
  for (const CAmountDataRecord& row : app.AmountRows) {
    if (jointsOnly && row.PressJoiuntCount <= 0 && row.CutCount <= 0 && row.WeldCount <= 0)
      continue;
    if (IsSpecialOrSpiral(row) || row.MatrialCode <= 0 || row.SizeCode <= 0) continue;
    if (!seen.insert(RowKey(row.MatrialCode, row.SizeCode)).second) continue;
    Columns.push_back({row.MatrialCode, row.SizeCode, {}});
  }
  // Size goes first, then material, so the materials of one size stand side by side.
  std::sort(Columns.begin(), Columns.end(), [](const auto& a, const auto& b) {
    return a.SizeCode != b.SizeCode ? a.SizeCode < b.SizeCode : a.MatrialCode < b.MatrialCode;
  });
  // The title is the size name with the material name in brackets; a code that is not loaded shows
  // as its number, so size 13 with material 2, neither loaded, reads "13(2)".
  for (CDiameterColumn& c : Columns) {
    const int s = app.FindSizeIndex(c.SizeCode);
    const int m = app.FindMaterialIndex(c.MatrialCode);
    const std::string size =
        s < 0 ? std::to_string(c.SizeCode) : app.Sizes[static_cast<size_t>(s)].Name;
    const std::string grade =
        m < 0 ? std::to_string(c.MatrialCode) : app.Materials[static_cast<size_t>(m)].MatrialName;
    c.Title = size + "(" + grade + ")";
  }
  // Old cells were laid out for the former number of columns and cannot be kept, so a fill has to
  // follow.
  Rows.clear();
  Cells.clear();
  ColumnTotals.assign(Columns.size(), 0);
  GrandTotal = 0;
}

int CDiameterList::FindColumn(std::int32_t matrialCode, std::int32_t sizeCode) const {
  for (size_t i = 0; i < Columns.size(); ++i)
    if (Columns[i].MatrialCode == matrialCode && Columns[i].SizeCode == sizeCode)
      return static_cast<int>(i);
  return -1;
}

// Finds the table row for a floor and kind through m_rowIndex. The side that is not grouped by is
// set to -1, which must match the keys StartRows stores. With grouping by both, a missing row is
// appended, so rows stand in the order the take-off first reaches them; the other groupings have
// all their rows beforehand and get -1 for a missing one.
int CDiameterList::RowFor(int floor, std::int32_t part) {
  auto& index = m_rowIndex;
  std::uint64_t key = 0;
  if (Grouping == kGroupFloor) key = RowKey(floor, -1);
  else if (Grouping == kGroupPart) key = RowKey(-1, part);
  else key = RowKey(floor, part);
  const auto it = index.find(key);
  if (it != index.end()) return it->second;
  if (Grouping != kGroupFloorPart) return -1;
  Rows.push_back({floor, part});
  // Adding the new row's cells at the end leaves the earlier ones in place, since a row's cells
  // lie together.
  Cells.resize(Rows.size() * Columns.size(), 0);
  const int r = static_cast<int>(Rows.size()) - 1;
  index.emplace(key, r);
  return r;
}

// Prepares the rows and zeroed cells for a fill. Grouping by floor and kind starts with no rows,
// as RowFor adds them. `weightRules` picks the wider choice of member kinds that the weight list
// shows.
void CDiameterList::StartRows(const COutputApp& app, int grouping, bool detail, bool weightRules) {
  Grouping = grouping;
  Rows.clear();
  auto& index = m_rowIndex;
  index.clear();
  // A repeated pair is ignored, so several kinds counting under one code share the row added
  // first.
  auto add = [&](int floor, std::int32_t part) {
    const std::uint64_t key = RowKey(floor, part);
    if (index.emplace(key, static_cast<int>(Rows.size())).second) Rows.push_back({floor, part});
  };
  if (grouping == kGroupFloor) {
    // The floors as the fill counts them (limited to 0..50), so every row finds its floor's row.
    std::vector<bool> present(kOutputFloors, false);
    for (const CAmountDataRecord& row : app.AmountRows)
      present[static_cast<size_t>(std::clamp(row.FloorIndex, 0, kOutputFloors - 1))] = true;
    // Floors come out in ascending order, whatever the order of the take-off rows.
    for (int f = 0; f < kOutputFloors; ++f)
      if (present[static_cast<size_t>(f)]) add(f, -1);
  } else if (grouping == kGroupPart) {
    // The member kinds the rows use, and the kinds they count under, in order of first use.
    std::vector<std::int32_t> groupedOrder;
    // `used` holds the kinds as stored, `grouped` the codes they count under, and `sameOfUsed` the
    // SameCode of used kinds from 1015 up, gathered for the weight list only.
    std::unordered_set<std::int32_t> used, sameOfUsed, grouped;
    for (const CAmountDataRecord& row : app.AmountRows) {
      if (!used.insert(row.PartCode).second) continue;
      const std::int32_t group = GroupedPart(app, row.PartCode, detail);
      groupedOrder.push_back(group);
      grouped.insert(group);
      if (weightRules && row.PartCode >= 1015) {
        const int p = app.FindPartIndex(row.PartCode);
        if (p >= 0) sameOfUsed.insert(app.Parts[static_cast<size_t>(p)].SameCode);
      }
    }
    for (const CPartInfoEntry& entry : app.Parts) {
      if (weightRules) {
        // Without the detail, kinds 1016..1999 count under their SameCode; a kind that is its
        // own SameCode (a girder sorted by its span, a threaded column bar) keeps its row.
        const bool listed = detail || entry.Code <= 1015 || entry.Code >= 2000;
        // Say kind 1020 is used and has SameCode 1003. Without the detail only 1003 gets a row,
        // through `grouped`. With the detail 1020 gets its row and 1003 gets one too, through
        // `sameOfUsed`, which stays empty if nothing counts under it.
        if ((listed && (used.count(entry.Code) || sameOfUsed.count(entry.Code))) ||
            grouped.count(entry.Code))
          add(-1, entry.Code);
      } else if (used.count(entry.Code)) {
        // The row stands where the first used kind of its group is loaded: if 1020 counts under
        // 1003 and 1003 itself is not used, row 1003 takes the place of 1020.
        add(-1, GroupedPart(app, entry.Code, detail));
      }
    }
    // A kind that is not loaded, or a SameCode naming one, still gets its row, after the loaded
    // kinds: no counted row is left without one.
    for (std::int32_t code : groupedOrder) add(-1, code);
  }
  Cells.assign(Rows.size() * Columns.size(), 0);
}

// Counts one kind of joint per cell, raised by the labour rate for the two labour weight kinds.
// The rate is read for the grouped member kind, unlike FillWeights, which reads it for the stored
// one.
void CDiameterList::FillJoints(const COutputApp& app, int grouping, int jointKind,
                               int weightKind, bool detail, bool split) {
  StartRows(app, grouping, detail, false);
  CLookupCache cache(app);
  CColumnIndex columns(Columns);
  const bool labour = weightKind == kWeightRealLabour || weightKind == kWeightStockLabour;
  for (const CAmountDataRecord& row : app.AmountRows) {
    // This comes before RowFor, so when grouping by floor and kind a pair without joints gets no
    // row. The other groupings take their rows from the whole take-off and can show an empty one.
    if (row.PressJoiuntCount <= 0 && row.CutCount <= 0 && row.WeldCount <= 0) continue;
    const int floor = std::clamp(row.FloorIndex, 0, kOutputFloors - 1);
    const int c = columns.Find(row.MatrialCode, row.SizeCode);
    const std::int32_t m = cache.Grouped(row.PartCode, detail);
    double g = 1.0;
    // Positions outside the rate table give no rate (factor 1.0).
    if (labour)
      g = 1.0 + app.LabourRate(2, cache.PartIndex(m), cache.StockPosition(row.SizeCode)) * 0.01;
    // In grouping 0 the row is appended even when the take-off row adds nothing to it. Special
    // steel and spirals add nothing even when their pair is a column.
    const int r = RowFor(floor, m);
    if (r < 0 || c < 0 || IsSpecialOrSpiral(row)) continue;
    std::int32_t n = 0;
    switch (jointKind) {
      case kJointPressure: n = row.PressJoiuntCount; break;
      // With `split`, welds are divided by diameter: below kPlateDiameter they count here, from it
      // upwards as plates. Without it both kinds show the full weld count, so the two lists must
      // not be added together.
      case kJointWeld:
        if (!split || cache.Diameter(row.SizeCode) < kPlateDiameter) n = row.WeldCount;
        break;
      case kJointCut: n = row.CutCount; break;
      case kJointPlate:
        if (!split || cache.Diameter(row.SizeCode) >= kPlateDiameter) n = row.WeldCount;
        break;
      default: break;
    }
    // The fraction is cut off for each take-off row, not for the sum: at a rate of 5, two rows of
    // 10 joints give 10 + 10 = 20, not 21.
    At(r, c) += static_cast<std::int64_t>(n * g);
  }
  m_rowIndex.clear();
  Total();
}

// Adds up weights per cell: the real weight as stored, or for the stock kinds a weight worked out
// from standard lengths and pieces.
void CDiameterList::FillWeights(const COutputApp& app, int grouping, int weightKind,
                                bool detail) {
  StartRows(app, grouping, detail, true);
  CLookupCache cache(app);
  CColumnIndex columns(Columns);
  const bool stockKind = weightKind == kWeightStock || weightKind == kWeightStockLabour;
  for (const CAmountDataRecord& row : app.AmountRows) {
    if (IsSpecialOrSpiralShape(row.TypeCode)) continue;
    const int floor = std::clamp(row.FloorIndex, 0, kOutputFloors - 1);
    const int c = columns.Find(row.MatrialCode, row.SizeCode);
    // At most one of the two tests below applies: table 0 for real weight with labour, table 1 for
    // stock with labour. A rate of 5 makes the factor 1.05.
    double g = 1.0;
    // The rates are read with the member kind as stored; positions outside the table give 1.0.
    if (weightKind == kWeightRealLabour)
      g = 1.0 + app.LabourRate(0, cache.PartIndex(row.PartCode),
                               cache.StockPosition(row.SizeCode)) * 0.01;
    if (weightKind == kWeightStockLabour)
      g = 1.0 + app.LabourRate(1, cache.PartIndex(row.PartCode),
                               cache.StockPosition(row.SizeCode)) * 0.01;
    // In grouping 0 the row is appended even when the take-off row adds nothing to it (a
    // special-material row of a floor and member kind, whose pair has no column): it stands
    // empty in its load order. Special steel adds nothing even when its pair is a column.
    const int r = RowFor(floor, cache.Grouped(row.PartCode, detail));
    if (r < 0 || c < 0 || IsSpecialOrSpiral(row)) continue;
    // The reference is taken only after RowFor, which may resize Cells and would leave an earlier
    // reference dangling.
    std::int64_t& cell = At(r, c);
    if (!stockKind) {
      cell += static_cast<std::int64_t>(row.RealWeight * g);
      continue;
    }
    const double w = cache.WeightPerMeter(row.SizeCode);
    // A stock-length code outside the loaded table has no length: nothing is weighed for it.
    auto addStock = [&](std::int32_t code, std::int32_t pieces) {
      if (code < 0 || code >= app.StockLengthCount) return;
      // The factor raises the pieces, not the weight, and they are rounded to whole pieces before
      // weighing: 100 pieces at a rate of 5 are weighed as 105.
      cell += CalcWeight(w, app.StockLengths[static_cast<size_t>(code)],
                         RoundHalfEvenInt(pieces * g));
    };
    // A row can be cut from two standard lengths; each is rounded and weighed by itself into the
    // same cell.
    addStock(row.StandardLengthCodeA, row.StandardPieceA);
    addStock(row.StandardLengthCodeB, row.StandardPieceB);
  }
  // The index serves only while filling; the next StartRows builds it anew.
  m_rowIndex.clear();
  Total();
}

// Recomputes both totals from the cells, starting at zero, so calling it again does not double
// them.
void CDiameterList::Total() {
  ColumnTotals.assign(Columns.size(), 0);
  GrandTotal = 0;
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < ColumnCount(); ++c) {
      ColumnTotals[static_cast<size_t>(c)] += Cell(r, c);
      GrandTotal += Cell(r, c);
    }
}

std::int64_t CDiameterList::RowTotal(int row) const {
  std::int64_t total = 0;
  for (int c = 0; c < ColumnCount(); ++c) total += Cell(row, c);
  return total;
}

// Floor -1 marks a row that covers all floors, as grouping by member kind makes them.
std::string CDiameterList::FloorLabel(const COutputApp& app, int row) const {
  const int f = Rows[static_cast<size_t>(row)].Floor;
  if (f == -1) return "全階層";
  if (f < 0 || f >= kOutputFloors) return {};
  return app.Floors.FloorName[static_cast<size_t>(f)];
}

std::string CDiameterList::PartLabel(const COutputApp& app, int row) const {
  const int p = app.FindPartIndex(Rows[static_cast<size_t>(row)].Part);
  if (Grouping == kGroupFloor || p < 0) return "全部位";
  return app.Parts[static_cast<size_t>(p)].PartName;
}

// Lays the table out as two label columns, the size columns and a total, with the column totals as
// last row. WriteWeightBySizeSheet relies on this column order. Zero cells are left blank, but the
// totals row prints its zeros.
CListTable CDiameterList::List(const COutputApp& app) const {
  CListTable list;
  list.Headings = {"仕分名称", "部位名称"};
  for (const CDiameterColumn& c : Columns) list.Headings.push_back(c.Title);
  list.Headings.push_back("合　　計");
  for (int r = 0; r < RowCount(); ++r) {
    std::vector<std::string> item{FloorLabel(app, r), PartLabel(app, r)};
    for (int c = 0; c < ColumnCount(); ++c)
      item.push_back(Cell(r, c) != 0 ? std::to_string(Cell(r, c)) : std::string());
    const std::int64_t total = RowTotal(r);
    item.push_back(total > 0 ? std::to_string(total) : std::string());
    list.Rows.push_back(std::move(item));
  }
  std::vector<std::string> totals{"合　　計", ""};
  for (std::int64_t t : ColumnTotals) totals.push_back(std::to_string(t));
  totals.push_back(std::to_string(GrandTotal));
  list.Rows.push_back(std::move(totals));
  return list;
}

std::string GroupingText(int grouping) {
  switch (grouping) {
    case kGroupFloorPart: return "階部位別";
    case kGroupFloor: return "階別";
    case kGroupPart: return "部位別";
    default: return {};
  }
}

std::string JointKindText(int jointKind) {
  switch (jointKind) {
    case kJointPressure: return "圧接";
    case kJointWeld: return "溶接";
    case kJointCut: return "切断";
    case kJointPlate: return "プレート";
    default: return {};
  }
}

std::string JointWindowTitle(int jointKind) {
  switch (jointKind) {
    case kJointPressure: return " 圧 接 一 覧(機械式継手含)";
    case kJointWeld: return " 溶 接 一 覧";
    case kJointCut: return " 切 断 一 覧";
    case kJointPlate: return " プレート 一 覧";
    default: return {};
  }
}

static std::string JointPrintKind(int jointKind) {
  return jointKind == kJointPressure ? "圧接(機械式継手含)" : JointKindText(jointKind);
}

std::string JointDocumentName(int jointKind) { return JointPrintKind(jointKind) + "個所一覧"; }

// Labour lists are marked by stars at both ends: pressure joints by floor with labour read "*
// 圧接(機械式継手含)個所一覧  階別 *".
std::string JointPageTitle(int jointKind, int grouping, int weightKind) {
  const bool labour = weightKind == kWeightRealLabour || weightKind == kWeightStockLabour;
  return std::string(labour ? "* " : "") + JointPrintKind(jointKind) + "個所一覧  " +
         GroupingText(grouping) + (labour ? " *" : "");
}

std::string WeightPageTitle(int grouping, int weightKind) {
  // Indexed by the weight kind, so the order has to follow the values of the kWeight constants; a
  // value outside 0..3 adds no text.
  static const char* const kinds[] = {"(実重量)", "(定尺)", "(*実重量*)", "(*定尺*)"};
  const char* kind = weightKind >= 0 && weightKind < 4 ? kinds[weightKind] : "";
  return "径別重量一覧  " + GroupingText(grouping) + " " + kind;
}

// Puts the construction name in row 0, headings in row 2 and the list from row 3 on, its totals
// row included. On failure `error`, when given, gets the workbook's reason.
bool WriteWeightBySizeSheet(const CListTable& list, const std::string& construction,
                            const std::string& path, std::string* error) {
  CWorkbookWriter book(path);
  auto fail = [&] {
    if (error) *error = book.Error();
    return false;
  };
  if (!book.AddSheet("径別重量一覧")) return fail();
  book.WriteText(0, 0, construction);
  book.WriteText(2, 0, "階層");
  book.WriteText(2, 1, "部位");
  const int columns = static_cast<int>(list.ColumnCount());  // labels, sizes, total
  // Stops one short of the last column, whose heading is replaced by 小計 below.
  for (int c = 2; c + 1 < columns; ++c)
    book.WriteText(2, c, list.Headings[static_cast<size_t>(c)]);
  if (columns >= 3) book.WriteText(2, columns - 1, "小計");
  for (size_t r = 0; r < list.Rows.size(); ++r) {
    const int row = static_cast<int>(r) + 3;
    book.WriteText(row, 0, list.Cell(r, 0));
    book.WriteText(row, 1, list.Cell(r, 1));
    for (int c = 2; c < columns; ++c) {
      double value = 0;
      // The cells arrive as text and are turned back into numbers; the blanks List leaves for zero
      // do not parse and are written as 0.
      if (!ParseWorkbookNumber(list.Cell(r, static_cast<size_t>(c)), &value)) value = 0;
      book.WriteNumber(row, c, value);
    }
  }
  // Success is reported only once the workbook has closed without error.
  if (!book.Close()) return fail();
  return true;
}
