/*
 * Turns page numbers, print scales and typed texts into the values the shape windows and the
 * catalogue print show, with functions that keep no state between calls. Typed texts are read
 * through ParseLeading, so sums, labels and code lookups agree on the number a text holds. Paging
 * goes from a page number to a first index and then to slot codes, with pages counted from 1 and
 * shapes from 0. For the print, ShapeSheetGrid has to fill the grid first, because the figure,
 * code and title positions are worked out from its lengths.
 */
#include "fabbook/shapechoice.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// The leading number of a text, or nothing when it has no digit after the blanks and the sign.
std::optional<std::int32_t> ParseLeading(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
  bool negative = false;
  // A sign is consumed whether it is plus or minus. A digit must follow directly, so "- 5" gives
  // nothing.
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos])))
    return std::nullopt;
  std::int64_t v = 0;
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
    // Holding the value at 2147483648 keeps a long digit string from overflowing, and that one
    // step past INT32_MAX lets the negated value still reach INT32_MIN.
    v = std::min<std::int64_t>(v * 10 + (text[pos] - '0'), std::int64_t{INT32_MAX} + 1);
    ++pos;
  }
  if (negative) v = -v;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

// ---- shape list paging ----

int ShapeListPageCount(int shapeCount) {
  if (shapeCount <= 0) return 0;
  // Adding 14 before dividing rounds up: 15 shapes give 29 / 15 = 1 page, 16 give 30 / 15 = 2.
  return (shapeCount + kShapeListSlots - 1) / kShapeListSlots;
}

int ShapeListPreviousPage(int page) { return std::max(page - 1, 1); }

int ShapeListNextPage(int page, int pageCount) {
  // Compared before adding, so that the largest typed page cannot overflow.
  const int next = page >= pageCount ? pageCount : page + 1;
  // An empty catalogue has a page count of 0, which is raised to page 1 here.
  return std::max(next, 1);
}

// With 3 pages, a typed 7 becomes 6 and is held to 3, while a typed 0 becomes -1, then 0, and is
// raised to 1. INT_MIN is left as it is because subtracting from it would overflow.
int ShapeListJumpPage(int typedPage, int pageCount) {
  // The typed page less one, then the next-page step, as the list does it.
  const int before = typedPage == INT_MIN ? INT_MIN : typedPage - 1;
  return ShapeListNextPage(before, pageCount);
}

int ShapeListFirstIndex(int page) {
  if (page <= 1) return 0;
  // The product is formed in 64 bits, since a very large page times 15 does not fit an int. Page 3
  // starts at index 30.
  return static_cast<int>(std::min<std::int64_t>(
      (static_cast<std::int64_t>(page) - 1) * kShapeListSlots, INT_MAX));
}

std::array<std::int32_t, kShapeListSlots> ShapeListSlotCodes(const CShapeCatalogue& shapes,
                                                             int page) {
  std::array<std::int32_t, kShapeListSlots> codes{};
  const int first = ShapeListFirstIndex(page);
  const int count = std::clamp(shapes.m_nShapeCount, 0, kMaxShapes);
  for (int k = 0; k < kShapeListSlots; ++k) {
    // The first index may already be INT_MAX, so the slot number is added in 64 bits.
    const std::int64_t index = static_cast<std::int64_t>(first) + k;
    if (index < count)
      codes[static_cast<std::size_t>(k)] =
          shapes.m_ShapeCodes[static_cast<std::size_t>(index)].CustomCode;
  }
  return codes;
}

// ---- catalogue print grid ----

int CShapeSheetGrid::PageCount(int shapeCount) {
  if (shapeCount <= 0) return 0;
  return (shapeCount + kShapeSheetPerPage - 1) / kShapeSheetPerPage;
}

CFigRect CShapeSheetGrid::FigureBox(int n) const {
  // The index wraps at 60, so the caller has to change pages itself. Shape 73 gives 13, which is
  // column 3, row 1. At scale 1 its box runs from 850, 460 to 1100, 700.
  const int onPage = n % kShapeSheetPerPage;
  const int column = onPage % kShapeSheetColumns;
  const int row = onPage / kShapeSheetColumns;
  CFigRect box;
  box.left = margin + column * cellWidth;
  box.top = margin + row * cellHeight + band;
  box.right = box.left + cellWidth;
  box.bottom = margin + (row + 1) * cellHeight;
  return box;
}

CFigPoint CShapeSheetGrid::CodeAt(int n) const {
  const CFigRect box = FigureBox(n);
  // The code starts 0.16 of the cell height above the figure, inside the band of 0.2. At scale 1
  // that is 460 - 48 = 412 for shape 13, in a cell starting at 400.
  return {box.left + Trunc(10 * scale), box.top - Trunc(cellHeight * 0.16)};
}

CFigPoint CShapeSheetGrid::TitleAt() const {
  return {margin + Trunc(10 * scale), margin - Trunc(50 * scale)};
}

CShapeSheetGrid ShapeSheetGrid(double scale) {
  CShapeSheetGrid grid;
  grid.scale = scale;
  grid.margin = Trunc(100 * scale);
  // The order matters: the height is taken from the truncated width and the band from the
  // truncated height, so cells repeat in whole device units.
  grid.cellWidth = Trunc(2500 * scale / kShapeSheetColumns);
  grid.cellHeight = Trunc(grid.cellWidth * 1.2);
  grid.band = Trunc(grid.cellHeight * 0.2);
  return grid;
}

std::string ShapeSheetCodeText(std::int32_t mainCode) {
  char text[32];
  std::snprintf(text, sizeof text, "Code = %4d", static_cast<int>(mainCode));
  return text;
}

// ---- shape selection ----

std::array<CDimensionField, kShapeFieldCount> ShapeDimensionFields(const CShapeRecord* shape) {
  std::array<CDimensionField, kShapeFieldCount> fields{};
  fields[0].enabled = true;
  if (shape == nullptr) return fields;
  fields[0].counts = shape->Fields[0].CalcFlag == 0;
  // The cap keeps the loop inside the field array. With AvailablePoint 4, B, C and D are examined.
  const int used = std::min(shape->AvailablePoint, kShapeFieldCount);
  for (int i = 1; i < used; ++i) {
    const CShapeFieldRecord& f = shape->Fields[static_cast<std::size_t>(i)];
    CDimensionField& d = fields[static_cast<std::size_t>(i)];
    if (f.CalcFlag == 0) {
      d.enabled = d.counts = true;
    } else if (f.Status != 0 && f.TextSize != 0) {
      d.enabled = true;
    }
  }
  return fields;
}

std::int32_t LeadingNumber(std::string_view text) { return ParseLeading(text).value_or(0); }

std::int32_t DimensionSum(const std::array<CDimensionField, kShapeFieldCount>& fields,
                          const std::array<std::string, kShapeFieldCount>& texts) {
  // The 64-bit sum is clamped once at the end, so a large positive and a large negative length can
  // still cancel out.
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].counts) sum += LeadingNumber(texts[i]);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

std::array<std::string, kShapeFieldCount> DimensionLabels(
    const std::array<std::string, kShapeFieldCount>& texts) {
  std::array<std::string, kShapeFieldCount> labels;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const std::int32_t n = LeadingNumber(texts[i]);
    // The label shows the parsed number, not the text: "12ab" is drawn as 12, and "0" falls back
    // to the letter.
    labels[i] = n != 0 ? std::to_string(n) : std::string(1, static_cast<char>('A' + i));
  }
  return labels;
}

std::string ShapeCodeText(std::int32_t customCode) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", static_cast<int>(customCode));
  return text;
}

std::vector<std::string> ShapeCodeItems(const CShapeCatalogue& shapes) {
  std::vector<std::string> items;
  const int count = std::clamp(shapes.m_nShapeCount, 0, kMaxShapes);
  items.reserve(static_cast<std::size_t>(count));
  // Items are added without skipping any, so an item's position is also its catalogue index.
  for (int i = 0; i < count; ++i)
    items.push_back(ShapeCodeText(shapes.m_ShapeCodes[static_cast<std::size_t>(i)].CustomCode));
  return items;
}

int FindShapeForCodeText(const CShapeCatalogue& shapes, std::string_view codeText) {
  if (codeText.empty()) return -1;
  return shapes.FindCustomCode(LeadingNumber(codeText));
}

int MatchShapeCodeItem(const std::vector<std::string>& items, std::string_view codeText) {
  // The optional result is used instead of LeadingNumber so that a text without digits matches
  // nothing, rather than the item "0000".
  const std::optional<std::int32_t> code = ParseLeading(codeText);
  if (!code) return -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::optional<std::int32_t> item = ParseLeading(items[i]);
    if (item && *item == *code) return static_cast<int>(i);
  }
  return -1;
}
