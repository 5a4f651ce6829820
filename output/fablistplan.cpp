/*
 * Works out where each line of the two list prints goes, without drawing anything. Both planners
 * walk the given row indices once, carrying a current page and line. A page is opened only when
 * something has to go on it and is closed once its lines are used up, and a row that does not fit
 * moves whole to the next page. Row heights come from FabRowLines, and the weight sums built up on
 * the way supply the closing lines.
 */
#include "output/fablistplan.h"

#include <algorithm>
#include <unordered_map>

#include "common/platform/text.h"
#include "common/rebar/matrials.h"
#include "common/rebar/rounding.h"

// The clip to the capacity comes first and the lift to 1 last, so even a capacity of 0 gives a
// height that moves the planners on. DrawMode 20 with capacity 17 gives 17; DrawMode 0 gives 1.
int FabRowLines(const CShapeRecord* shape, int capacity) {
  const int lines = shape != nullptr && shape->DrawMode >= 2 ? shape->DrawMode : 1;
  return std::max(1, std::min(lines, capacity));
}

namespace {

// The shape of a row's code, looked up once per code: a list has few codes and many rows.
class CShapeLookup {
 public:
  explicit CShapeLookup(const CShapeCatalogue& shapes) : m_shapes(shapes) {}
  const CShapeRecord* Find(std::int32_t customCode) {
    auto it = m_found.find(customCode);
    // A null result is stored too, so a code without a shape is also searched for only once.
    if (it == m_found.end()) it = m_found.emplace(customCode, m_shapes.FindShape(customCode)).first;
    return it->second;
  }

 private:
  // Held by reference, so the catalogue must outlive the lookup.
  const CShapeCatalogue& m_shapes;
  std::unordered_map<std::int32_t, const CShapeRecord*> m_found;
};

}  // namespace

// ---- summary list ----

CSummaryListPlan PlanSummaryList(const COutputApp& app, const std::vector<int>& rows) {
  CSummaryListPlan plan;
  if (rows.empty()) return plan;
  CShapeLookup shapes(app.Shapes);
  plan.Rows.reserve(rows.size());
  bool open = false;
  int page = 0, line = 0;
  auto newPage = [&] {
    open = true;
    ++page;
    line = 0;
  };
  const int count = static_cast<int>(rows.size());
  for (int k = 0; k < count; ++k) {
    const CAmountDataRecord& record = app.AmountRows[static_cast<size_t>(rows[static_cast<size_t>(k)])];
    const CFabTagRow row = MakeTagRow(app, record);
    const int lines = FabRowLines(shapes.Find(record.TypeCode), kFabListLines);
    if (!open) newPage();
    // A row that does not fit the rest of the page starts the next one (never an empty page).
    if (lines >= 2 && lines + line > kFabListLines && line > 0) open = false;
    if (!open) newPage();

    CSummaryRowPlace place;
    place.Row = rows[static_cast<size_t>(k)];
    place.Serial = k + 1;
    place.Page = page;
    place.Line = line;
    place.Lines = lines;
    place.StockWeight = TagRowStockWeight(app, row);
    plan.Rows.push_back(place);
    plan.RealSum = SaturatingAdd(plan.RealSum, row.RealWeight);
    plan.StockSum = SaturatingAdd(plan.StockSum, place.StockWeight);

    line += lines;
    if (line >= kFabListLines && open) {
      open = false;
      line = 0;
    }
    if (k == count - 1) {
      if (!open) newPage();
      plan.TotalPage = page;
      plan.TotalLine = line;
    }
  }
  plan.Pages = page;
  return plan;
}

// ---- tag list ----

CTagListPlan PlanTagList(const COutputApp& app, const std::vector<int>& rows) {
  CTagListPlan plan;
  if (rows.empty()) return plan;
  CShapeLookup shapes(app.Shapes);
  // At most a subtotal, two headings and the row itself per row, and the total.
  plan.Entries.reserve(4 * rows.size() + 1);
  // A heading takes a line of its own, so a row has at most 17 lines below it.
  constexpr int kRowCapacity = kFabListLines - 1;
  bool open = false, newGroup = true;
  int page = 0, line = 0;
  CTagGroupKey previous;
  std::int32_t groupReal = 0, groupStock = 0, totalReal = 0, totalStock = 0;

  auto newPage = [&] {
    open = true;
    ++page;
    line = 0;
  };
  auto endPage = [&] { open = false; };
  auto add = [&](CTagListEntry::EKind kind, const CTagGroupKey& key, std::int32_t real,
                 std::int32_t stock) {
    CTagListEntry e;
    e.Kind = kind;
    e.Page = page;
    e.Line = line;
    e.Group = key;
    e.RealWeight = real;
    e.StockWeight = stock;
    plan.Entries.push_back(e);
    ++line;
  };
  // Must run before previous and the group sums are replaced. A group whose sums are both 0 gets
  // no subtotal line, and the unset key before the first group gives none either.
  auto subtotal = [&] {
    if ((groupReal != 0 || groupStock != 0) && previous.Diameter != -1)
      add(CTagListEntry::Subtotal, previous, groupReal, groupStock);
  };

  const int count = static_cast<int>(rows.size());
  for (int k = 0; k < count; ++k) {
    const CAmountDataRecord& record = app.AmountRows[static_cast<size_t>(rows[static_cast<size_t>(k)])];
    const CFabTagRow row = MakeTagRow(app, record);
    if (!open) newPage();
    const std::int32_t stock = TagRowStockWeight(app, row);
    const int lines = FabRowLines(shapes.Find(record.TypeCode), kRowCapacity);
    const CTagGroupKey key{row.MatrialIndex, row.Diameter, row.MatrialTypeIndex};

    if (!newGroup && !(key == previous)) newGroup = true;
    if (newGroup) {
      subtotal();
      previous = key;
      groupReal = groupStock = 0;
      newGroup = false;
      // With one line left the heading would stand alone at the foot, its row on the next page.
      if (line >= kFabListLines - 1) {
        endPage();
        newPage();
      }
      if (lines >= 2 && lines + line >= kFabListLines) {
        endPage();
        newPage();
      }
      add(CTagListEntry::Heading, key, 0, 0);
    } else if (line == 0) {
      add(CTagListEntry::Heading, key, 0, 0);  // the running group on a new page
    }
    groupReal = SaturatingAdd(groupReal, row.RealWeight);
    groupStock = SaturatingAdd(groupStock, stock);
    totalReal = SaturatingAdd(totalReal, row.RealWeight);
    totalStock = SaturatingAdd(totalStock, stock);
    // Reached only by a running group in mid-page; after a heading at the top, 1 + 17 lines still
    // fit.
    if (lines >= 2 && lines + line > kFabListLines) {
      endPage();
      newPage();
      add(CTagListEntry::Heading, key, 0, 0);
    }

    CTagListEntry e;
    e.Kind = CTagListEntry::RowLine;
    e.Page = page;
    e.Line = line;
    e.Lines = lines;
    e.Group = key;
    e.Row = rows[static_cast<size_t>(k)];
    e.Serial = k + 1;
    e.RealWeight = row.RealWeight;
    e.StockWeight = stock;
    plan.Entries.push_back(e);
    line += lines;
    if (line >= kFabListLines) endPage();

    if (k == count - 1) {
      // The subtotal and total may need a page of their own if the last row filled its page.
      if (!open) newPage();
      subtotal();
      if (line >= kFabListLines) {
        endPage();
        newPage();
      }
      if (totalReal != 0 || totalStock != 0)
        add(CTagListEntry::Total, CTagGroupKey{}, totalReal, totalStock);
    }
  }
  plan.Pages = page;
  return plan;
}

// ---- texts ----

std::string TagGroupLabel(const COutputApp& app, const CTagGroupKey& key) {
  const std::string grade = key.Grade >= 0 && key.Grade < kOutputMaxMaterials
                                ? app.MatrialNames[static_cast<size_t>(key.Grade)]
                                : std::string("?");
  return grade + " " + SeriesLetter(key.Series) + std::to_string(key.Diameter);
}

CTagWeightText TagWeightText(std::int32_t kg) {
  // 1234567 gives "1,234,567", 9 characters, so it takes 10 places at size 32; 999999 gives 7 and
  // stays at 8 places of size 40. Both products are 320, which keeps the field equally wide.
  const std::string digits = COutputApp::FormatThousands(static_cast<long>(kg));
  if (digits.size() > 8) return {rbtext::Format("%10s", digits.c_str()), "        kg", 32};
  return {rbtext::Format("%8s", digits.c_str()), "      kg", 40};
}
