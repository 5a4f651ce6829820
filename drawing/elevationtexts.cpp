#include "drawing/elevationtexts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <utility>

#include "common/platform/text.h"
#include "drawing/sheetview.h"

namespace rbdraw {

namespace {

// The box of a text's glyphs (its blanks left out) in the sheet font of `size`, as the print
// places it (`SheetTextWidth`, kSheetFontAscent/Descent), turned about its reference point:
// its four corners.
struct CTextBox {
  std::array<std::pair<double, double>, 4> corner;
  double left = 0, right = 0, foot = 0, top = 0;  // the corners' extent
};
CTextBox BoxOf(const CWalkText& t, double size) {
  const std::size_t bytes = rbtext::Cp932ByteLength(t.text);
  const std::size_t first = t.text.find_first_not_of(' ');
  const std::size_t before = first == std::string::npos ? bytes : first;
  const std::size_t after =
      first == std::string::npos ? 0 : t.text.size() - 1 - t.text.find_last_not_of(' ');
  const double width = SheetTextWidth(t.text, size), half = size / 2;
  double left = 0, baseline = 0;
  switch (t.align) {
    case ETextAlign::RightTop:
    case ETextAlign::RightBottom: left = -width; break;
    case ETextAlign::CentreTop:
    case ETextAlign::CentreBottom: left = -width / 2; break;
    default: break;
  }
  switch (t.align) {
    case ETextAlign::LeftTop:
    case ETextAlign::RightTop:
    case ETextAlign::CentreTop: baseline = -kSheetFontAscent * size; break;
    case ETextAlign::LeftBase: break;
    default: baseline = kSheetFontDescent * size; break;
  }
  const double a0 = left + static_cast<double>(before) * half;
  const double a1 = left + static_cast<double>(bytes - after) * half;
  const double n0 = baseline - kSheetFontDescent * size, n1 = baseline + kSheetFontAscent * size;
  const double r = t.angle * std::numbers::pi / 1800, c = std::cos(r), s = std::sin(r);
  CTextBox box;
  const double along[4] = {a0, a1, a1, a0}, across[4] = {n0, n0, n1, n1};
  for (int k = 0; k < 4; ++k)
    box.corner[static_cast<std::size_t>(k)] = {t.x + along[k] * c - across[k] * s,
                                               t.y + along[k] * s + across[k] * c};
  box.left = box.foot = 1e300;
  box.right = box.top = -1e300;
  for (const auto& [x, y] : box.corner) {
    box.left = std::min(box.left, x), box.right = std::max(box.right, x);
    box.foot = std::min(box.foot, y), box.top = std::max(box.top, y);
  }
  return box;
}

// Whether two boxes overlap by more than `margin` (separating axes: the boxes' own sides).
bool BoxesOverlap(const CTextBox& p, const CTextBox& q, double margin) {
  // Boxes whose extents lie apart do not overlap (most pairs of a page).
  if (std::min(p.right, q.right) - std::max(p.left, q.left) <= margin ||
      std::min(p.top, q.top) - std::max(p.foot, q.foot) <= margin)
    return false;
  for (const CTextBox* b : {&p, &q}) {
    for (int k = 0; k < 2; ++k) {
      const auto& [x0, y0] = b->corner[static_cast<std::size_t>(k)];
      const auto& [x1, y1] = b->corner[static_cast<std::size_t>(k + 1)];
      const double ax = y0 - y1, ay = x1 - x0;  // normal of the side
      const double length = std::hypot(ax, ay);
      if (length == 0) return false;
      double pLo = 1e300, pHi = -1e300, qLo = 1e300, qHi = -1e300;
      for (const auto& [x, y] : p.corner) {
        const double v = (x * ax + y * ay) / length;
        pLo = std::min(pLo, v), pHi = std::max(pHi, v);
      }
      for (const auto& [x, y] : q.corner) {
        const double v = (x * ax + y * ay) / length;
        qLo = std::min(qLo, v), qHi = std::max(qHi, v);
      }
      if (std::min(pHi, qHi) - std::max(pLo, qLo) <= margin) return false;
    }
  }
  return true;
}

// Whether a bar stroke runs through a level text's ink: its glyphs' cells from the baseline up
// to the capitals' height (kSheetFontCapital), where figures and letters stand.
bool LineCrosses(const CTextBox& b, const CBarLine& l, double size) {
  const double left = b.left, right = b.right;
  const double foot = b.foot + kSheetFontDescent * size, top = foot + kSheetFontCapital * size;
  if (left >= right || foot >= top) return false;
  if (std::max(l.y1, l.y2) <= foot || std::min(l.y1, l.y2) >= top) return false;
  double x1 = l.x1, y1 = l.y1, x2 = l.x2, y2 = l.y2;
  if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
  const double lo = std::max(x1, left), hi = std::min(x2, right);
  if (lo > hi || (lo == hi && (lo == left || lo == right))) return false;
  double u = y1, v = y2;
  if (x2 > x1) {
    u = y1 + (y2 - y1) * (lo - x1) / (x2 - x1);
    v = y1 + (y2 - y1) * (hi - x1) / (x2 - x1);
  }
  return std::max(u, v) > foot && std::min(u, v) < top;
}

ETextAlign OtherSide(ETextAlign align) {
  switch (align) {
    case ETextAlign::LeftTop: return ETextAlign::LeftBottom;
    case ETextAlign::LeftBottom: return ETextAlign::LeftTop;
    case ETextAlign::RightTop: return ETextAlign::RightBottom;
    case ETextAlign::RightBottom: return ETextAlign::RightTop;
    case ETextAlign::CentreTop: return ETextAlign::CentreBottom;
    case ETextAlign::CentreBottom: return ETextAlign::CentreTop;
    case ETextAlign::LeftBase: break;
  }
  return align;
}

// Square cells of a fixed size over the plane, kept only where an item lies (hashed by their
// column and row), so their cost follows the items, not how far apart they stand. Each item is
// listed in every cell it covers (a line in the cells along it), and a query visits the cells a
// box covers, each item once.
class CCellGrid {
 public:
  CCellGrid(double cell, std::size_t items) : m_cell(cell), m_seen(items, 0) {}
  // An item of the extent of a box.
  void Add(int item, double left, double foot, double right, double top) {
    const std::int64_t row0 = Index(foot), row1 = Index(top);
    for (std::int64_t x = Index(left); x <= Index(right); ++x)
      for (std::int64_t y = row0; y <= row1; ++y) m_cells[Key(x, y)].push_back(item);
  }
  // A line: in each column it crosses, the rows of its part within that column.
  void AddLine(int item, const CBarLine& l) {
    double x1 = l.x1, y1 = l.y1, x2 = l.x2, y2 = l.y2;
    if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
    const std::int64_t col0 = Index(x1), col1 = Index(x2);
    for (std::int64_t x = col0; x <= col1; ++x) {
      double lo = y1, hi = y2;
      if (x2 > x1) {
        const double a = std::max(x1, static_cast<double>(x) * m_cell);
        const double b = std::min(x2, static_cast<double>(x + 1) * m_cell);
        lo = y1 + (y2 - y1) * (a - x1) / (x2 - x1);
        hi = y1 + (y2 - y1) * (b - x1) / (x2 - x1);
      }
      if (lo > hi) std::swap(lo, hi);
      for (std::int64_t y = Index(lo); y <= Index(hi); ++y) m_cells[Key(x, y)].push_back(item);
    }
  }
  // Whether `hit` holds for an item listed in a cell the extent covers.
  template <class Hit>
  bool Any(double left, double foot, double right, double top, Hit&& hit) {
    ++m_stamp;
    const std::int64_t row0 = Index(foot), row1 = Index(top);
    for (std::int64_t x = Index(left); x <= Index(right); ++x)
      for (std::int64_t y = row0; y <= row1; ++y) {
        const auto cell = m_cells.find(Key(x, y));
        if (cell == m_cells.end()) continue;
        for (int item : cell->second) {
          unsigned& seen = m_seen[static_cast<std::size_t>(item)];
          if (seen == m_stamp) continue;
          seen = m_stamp;
          if (hit(item)) return true;
        }
      }
    return false;
  }

 private:
  std::int64_t Index(double v) const { return static_cast<std::int64_t>(std::floor(v / m_cell)); }
  static std::uint64_t Key(std::int64_t x, std::int64_t y) {
    return (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint32_t>(y);
  }
  double m_cell;
  std::unordered_map<std::uint64_t, std::vector<int>> m_cells;
  std::vector<unsigned> m_seen;
  unsigned m_stamp = 0;
};

}  // namespace

void ArrangeTexts(std::vector<CWalkText>& texts, const std::vector<CBarLine>& lines, double size) {
  if (size <= 0 || texts.empty()) return;
  const double gap = kTextGap * size;
  std::vector<CTextBox> boxes;
  boxes.reserve(texts.size());
  for (const CWalkText& t : texts) boxes.push_back(BoxOf(t, size));

  // Cells of two lines of the font a side: a box meets few, and a text's place is compared
  // with the texts and strokes listed in the cells it covers.
  CCellGrid textCells(2 * size, texts.size());
  for (std::size_t j = 0; j < boxes.size(); ++j)
    textCells.Add(static_cast<int>(j), boxes[j].left, boxes[j].foot, boxes[j].right,
                  boxes[j].top);
  CCellGrid lineCells(2 * size, lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) lineCells.AddLine(static_cast<int>(k), lines[k]);

  auto crossed = [&](const CTextBox& box) {
    return lineCells.Any(box.left, box.foot, box.right, box.top, [&](int k) {
      return LineCrosses(box, lines[static_cast<std::size_t>(k)], size);
    });
  };
  auto freeAt = [&](std::size_t i, const CTextBox& box) {
    const bool crowded =
        textCells.Any(box.left - gap, box.foot - gap, box.right + gap, box.top + gap, [&](int j) {
          return static_cast<std::size_t>(j) != i &&
                 BoxesOverlap(box, boxes[static_cast<std::size_t>(j)], -gap);
        });
    return !crowded && !crossed(box);
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    CWalkText& t = texts[i];
    if (t.angle != 0) continue;
    const bool slides = !t.movable && t.slideFrom < t.slideTo;
    if (t.movable ? freeAt(i, boxes[i]) : !slides || !crossed(boxes[i])) continue;
    // A length: the other side of the bar, then steps of half a character along it, either side,
    // up to twice its width (two steps a byte). A label: the same steps along its piece, on its
    // side.
    std::vector<CWalkText> candidates;
    CWalkText other = t;
    other.align = OtherSide(t.align);
    other.y = t.otherY;
    if (t.movable) candidates.push_back(other);
    const int steps = static_cast<int>(2 * rbtext::Cp932ByteLength(t.text));
    for (int k = 1; k <= steps; ++k)
      for (const CWalkText* side : {&t, &other}) {
        if (side == &other && !t.movable) continue;
        for (int sign : {-1, 1}) {
          CWalkText shifted = *side;
          shifted.x += sign * Trunc(k * size / 2);
          if (slides && (shifted.x < t.slideFrom || shifted.x > t.slideTo)) continue;
          candidates.push_back(shifted);
        }
      }
    for (const CWalkText& c : candidates) {
      const CTextBox box = BoxOf(c, size);
      if (!freeAt(i, box)) continue;
      t = c;
      boxes[i] = box;
      // Its old cells keep it too; a query tests the box where it stands now.
      textCells.Add(static_cast<int>(i), box.left, box.foot, box.right, box.top);
      break;
    }
  }
}

CTextExtent TextExtent(const CWalkText& t, double size) {
  const CTextBox box = BoxOf(t, size);
  return {box.left, box.right, box.foot, box.top};
}

std::vector<std::pair<int, int>> ClearRuns(int x, int y1, int y2,
                                           const std::vector<CTextExtent>& boxes, double margin) {
  const bool up = y1 <= y2;
  const double lo = std::min(y1, y2), hi = std::max(y1, y2);
  // The spans of the line the boxes cover, in whole units, merged in their order.
  std::vector<std::pair<double, double>> covered;
  for (const CTextExtent& b : boxes) {
    if (x <= b.left - margin || x >= b.right + margin) continue;
    const double from = std::max(lo, std::floor(b.foot - margin));
    const double to = std::min(hi, std::ceil(b.top + margin));
    if (from < to) covered.emplace_back(from, to);
  }
  std::vector<std::pair<int, int>> runs;
  if (covered.empty()) {
    runs.emplace_back(y1, y2);
    return runs;
  }
  std::sort(covered.begin(), covered.end());
  double at = lo;
  auto run = [&](double a, double b) {
    if (b > a) runs.emplace_back(static_cast<int>(a), static_cast<int>(b));
  };
  for (const auto& [from, to] : covered) {
    run(at, from);
    at = std::max(at, to);
  }
  run(at, hi);
  if (!up) {
    std::reverse(runs.begin(), runs.end());
    for (auto& [a, b] : runs) std::swap(a, b);
  }
  return runs;
}

}  // namespace rbdraw
