#include "drawing/elevationtexts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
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

// Whether a level text's box, drawn in by `margin`, has a bar line running through it.
bool LineCrosses(const CTextBox& b, const std::vector<CBarLine>& lines, double margin) {
  const double left = b.left + margin, right = b.right - margin;
  const double foot = b.foot + margin, top = b.top - margin;
  if (left >= right || foot >= top) return false;
  for (const CBarLine& l : lines) {
    if (std::max(l.y1, l.y2) <= foot || std::min(l.y1, l.y2) >= top) continue;
    double x1 = l.x1, y1 = l.y1, x2 = l.x2, y2 = l.y2;
    if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
    const double lo = std::max(x1, left), hi = std::min(x2, right);
    if (lo > hi) continue;
    double u = y1, v = y2;
    if (x2 > x1) {
      u = y1 + (y2 - y1) * (lo - x1) / (x2 - x1);
      v = y1 + (y2 - y1) * (hi - x1) / (x2 - x1);
    }
    if (std::max(u, v) > foot && std::min(u, v) < top) return true;
  }
  return false;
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

}  // namespace

void ArrangeTexts(std::vector<CWalkText>& texts, const std::vector<CBarLine>& lines, double size) {
  if (size <= 0) return;
  const double margin = size / 1000;
  std::vector<CTextBox> boxes;
  boxes.reserve(texts.size());
  for (const CWalkText& t : texts) boxes.push_back(BoxOf(t, size));
  auto freeAt = [&](std::size_t i, const CTextBox& box, bool checkLines) {
    for (std::size_t j = 0; j < texts.size(); ++j)
      if (j != i && BoxesOverlap(box, boxes[j], margin)) return false;
    return !checkLines || !LineCrosses(box, lines, kSheetFontDescent * size);
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    CWalkText& t = texts[i];
    if (!t.movable || t.angle != 0 || freeAt(i, boxes[i], false)) continue;
    // The other side of the bar, then steps of a character along it, either side.
    std::vector<CWalkText> candidates;
    CWalkText other = t;
    other.align = OtherSide(t.align);
    other.y = t.otherY;
    candidates.push_back(other);
    const int steps = static_cast<int>(2 * rbtext::Cp932ByteLength(t.text));
    for (int k = 1; k <= steps; ++k)
      for (const CWalkText* side : {&t, &other})
        for (int sign : {-1, 1}) {
          CWalkText shifted = *side;
          shifted.x += sign * Trunc(k * size / 2);
          candidates.push_back(shifted);
        }
    for (const CWalkText& c : candidates) {
      const CTextBox box = BoxOf(c, size);
      if (!freeAt(i, box, true)) continue;
      t = c;
      boxes[i] = box;
      break;
    }
  }
}

}  // namespace rbdraw
