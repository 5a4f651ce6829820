#include "drawing/elevationtexts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <functional>
#include <numbers>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "drawing/sheetfont.h"

namespace rbdraw {

namespace {

// The places a text that finds no free place tries, nearest first, making room among its
// neighbours.
constexpr int kPushTries = 16;

// The box of a text's glyphs (its blanks left out) in the sheet font of `size`, as the print
// places it (`SheetTextWidth`, kSheetFontAscent/Descent), turned about its reference point:
// its four corners.
struct CTextBox {
  std::array<std::pair<double, double>, 4> corner;
  double left = 0, right = 0, foot = 0, top = 0;  // the corners' extent
};
CTextBox BoxOf(const CWalkText& t, double size) {
  const double width = SheetTextWidth(t.text, size);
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
  const CSheetGlyphs glyphs = SheetTextGlyphs(t.text, size);
  const double a0 = left + glyphs.from, a1 = left + glyphs.to;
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

// Whether a bar stroke runs through a level text's ink: its glyphs' cells from the feet of its
// brackets below the baseline up to their tops (kSheetFontInkFoot, kSheetFontInkTop), met by
// the stroke's ink (half its pen's width about its line) with `margin` more.
bool LineCrosses(const CTextBox& b, const CBarLine& l, double size, double margin) {
  const double reach = l.width / 2 + margin;
  const double baseline = b.foot + kSheetFontDescent * size;
  const double left = b.left - reach, right = b.right + reach;
  const double foot = baseline - kSheetFontInkFoot * size - reach;
  const double top = baseline + kSheetFontInkTop * size + reach;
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

double LabelLift(const std::vector<CBarLine>& bar, double x, double y, double width,
                 double height, int angle) {
  if (width <= 0 || height <= 0) return 0;
  const double t = angle * std::numbers::pi / 1800;
  const double c = std::cos(t), s = std::sin(t);
  // Each piece's reach across the label (along its normal) over the label's length.
  std::vector<std::pair<double, double>> reach;
  for (const CBarLine& l : bar) {
    double a1 = (l.x1 - x) * c + (l.y1 - y) * s, n1 = -(l.x1 - x) * s + (l.y1 - y) * c;
    double a2 = (l.x2 - x) * c + (l.y2 - y) * s, n2 = -(l.x2 - x) * s + (l.y2 - y) * c;
    if (a1 > a2) std::swap(a1, a2), std::swap(n1, n2);
    const double lo = std::max(a1, -width / 2), hi = std::min(a2, width / 2);
    if (lo > hi) continue;
    // A piece across the label's direction reaches from end to end; any other over its part
    // within the label's length.
    double u = n1, v = n2;
    if (a2 > a1) {
      u = n1 + (n2 - n1) * (lo - a1) / (a2 - a1);
      v = n1 + (n2 - n1) * (hi - a1) / (a2 - a1);
    }
    reach.emplace_back(std::min(u, v), std::max(u, v));
  }
  auto clearAt = [&](double lift) {
    for (const auto& [lo, hi] : reach)
      if (hi - lift > 0 && lo - lift < height) return false;
    return true;
  };
  if (clearAt(0)) return 0;
  double best = -1;
  for (const auto& r : reach) {
    const double lift = r.second;
    if (lift > 0 && (best < 0 || lift < best) && clearAt(lift)) best = lift;
  }
  return best > 0 ? best : 0;
}

void ArrangeTexts(std::vector<CWalkText>& texts, const std::vector<CBarLine>& lines, double size,
                  const std::vector<std::vector<CBarLine>>& lanes, const CTextRoom& room) {
  if (size <= 0 || texts.empty()) return;
  const double gap = kTextGap * size, margin = kStrokeGap * size;
  std::vector<CTextBox> boxes;
  boxes.reserve(texts.size());
  for (const CWalkText& t : texts) boxes.push_back(BoxOf(t, size));

  // Every stroke: `lines`, then each lane's, with the lane it belongs to (-1 for none).
  std::vector<const CBarLine*> strokes;
  std::vector<int> laneOf;
  for (const CBarLine& l : lines) strokes.push_back(&l), laneOf.push_back(-1);
  for (std::size_t k = 0; k < lanes.size(); ++k)
    for (const CBarLine& l : lanes[k]) strokes.push_back(&l), laneOf.push_back(static_cast<int>(k));

  // Cells of two lines of the font a side: a box meets few, and a text's place is compared
  // with the texts and strokes listed in the cells it covers.
  CCellGrid textCells(2 * size, texts.size());
  for (std::size_t j = 0; j < boxes.size(); ++j)
    textCells.Add(static_cast<int>(j), boxes[j].left, boxes[j].foot, boxes[j].right,
                  boxes[j].top);
  CCellGrid lineCells(2 * size, strokes.size());
  double reach = margin;  // the farthest a stroke's ink and the margin reach off its line
  for (std::size_t k = 0; k < strokes.size(); ++k) {
    lineCells.AddLine(static_cast<int>(k), *strokes[k]);
    reach = std::max(reach, strokes[k]->width / 2 + margin);
  }

  auto crossed = [&](const CTextBox& box) {
    return lineCells.Any(box.left - reach, box.foot - reach, box.right + reach, box.top + reach,
                         [&](int k) {
                           return LineCrosses(box, *strokes[static_cast<std::size_t>(k)], size,
                                              margin);
                         });
  };
  auto crowded = [&](std::size_t i, const CTextBox& box) {
    return textCells.Any(box.left - gap, box.foot - gap, box.right + gap, box.top + gap,
                         [&](int j) {
                           return static_cast<std::size_t>(j) != i &&
                                  BoxesOverlap(box, boxes[static_cast<std::size_t>(j)], -gap);
                         });
  };
  auto inRoom = [&](const CTextBox& box) {
    return box.left >= room.left && box.right <= room.right && box.foot >= room.foot &&
           box.top <= room.top;
  };
  auto freeAt = [&](std::size_t i, const CTextBox& box) {
    return inRoom(box) && !crowded(i, box) && !crossed(box);
  };
  // The shifts along its row, up to `limit` either way, nearest which a level text standing as
  // `at` may stand: of each stretch of whole shifts where no obstacle in the row keeps it (a
  // stroke's ink with the margin, the lines of lane `ownLane` left out, for the text stands on
  // them; another text's box with the gap), the one nearest where it stands. Its free place
  // nearest lies at one of them.
  auto placesInRow = [&](std::size_t i, const CWalkText& at, double limit, int ownLane,
                         bool withTexts) {
    const CTextBox box = BoxOf(at, size);
    const double baseline = box.foot + kSheetFontDescent * size;
    const double foot = baseline - kSheetFontInkFoot * size;
    const double top = baseline + kSheetFontInkTop * size;
    const double from = box.left - limit, to = box.right + limit;
    // The whole shifts from -limit to limit an obstacle keeps the text from, those s with
    // left - around < box.right + s and box.left + s < right + around, counted by the ends of
    // their stretches and a running sum.
    const int w = static_cast<int>(limit);
    std::vector<int> count(static_cast<std::size_t>(2 * w + 2), 0);
    auto keeps = [&](double left, double right, double around) {
      const int a = std::max(-w, static_cast<int>(std::floor(left - around - box.right)) + 1);
      const int b = std::min(w, static_cast<int>(std::ceil(right + around - box.left)) - 1);
      if (a > b) return;
      ++count[static_cast<std::size_t>(a + w)];
      --count[static_cast<std::size_t>(b + w + 1)];
    };
    // The shifts that bring a line of its own lane in the row just under one of its ends, where
    // it stands on it.
    std::vector<int> onOwn;
    lineCells.Any(from - reach, foot - reach, to + reach, top + reach, [&](int k) {
      const CBarLine& l = *strokes[static_cast<std::size_t>(k)];
      if (ownLane >= 0 && laneOf[static_cast<std::size_t>(k)] == ownLane) {
        if (std::max(l.y1, l.y2) > foot - reach && std::min(l.y1, l.y2) < top + reach) {
          onOwn.push_back(static_cast<int>(std::floor(std::max(l.x1, l.x2) - box.left)));
          onOwn.push_back(static_cast<int>(std::ceil(std::min(l.x1, l.x2) - box.right)));
        }
        return false;
      }
      const double around = l.width / 2 + margin;
      const double lo = foot - around, hi = top + around;
      double x1 = l.x1, y1 = l.y1, x2 = l.x2, y2 = l.y2;
      if (y1 > y2) std::swap(x1, x2), std::swap(y1, y2);
      if (y2 <= lo || y1 >= hi) return false;
      // The stroke's part within the row.
      double xa = x1, xb = x2;
      if (y2 > y1) {
        xa = x1 + (x2 - x1) * (std::max(y1, lo) - y1) / (y2 - y1);
        xb = x1 + (x2 - x1) * (std::min(y2, hi) - y1) / (y2 - y1);
      }
      keeps(std::min(xa, xb), std::max(xa, xb), around);
      return false;
    });
    // Without the texts, the shifts that stand it just clear of each text of the row instead.
    std::vector<int> besideTexts;
    textCells.Any(from - gap, box.foot - gap, to + gap, box.top + gap, [&](int j) {
      const CTextBox& other = boxes[static_cast<std::size_t>(j)];
      if (static_cast<std::size_t>(j) == i || other.foot >= box.top + gap ||
          other.top <= box.foot - gap)
        return false;
      if (withTexts) {
        keeps(other.left, other.right, gap);
      } else {
        besideTexts.push_back(static_cast<int>(std::floor(other.left - gap - box.right)));
        besideTexts.push_back(static_cast<int>(std::ceil(other.right + gap - box.left)));
      }
      return false;
    });
    // Of each stretch of free shifts the one nearest 0, and those free that stand it on a line of
    // its own lane.
    std::vector<int> places;
    int sum = 0, runFrom = -w - 1;  // the first free shift of the stretch being read
    for (int shift = -w; shift <= w + 1; ++shift) {
      const bool isFree = shift <= w && (sum += count[static_cast<std::size_t>(shift + w)]) == 0;
      count[static_cast<std::size_t>(shift + w)] = isFree ? 0 : 1;
      if (isFree && runFrom < -w) runFrom = shift;
      if (!isFree && runFrom >= -w) {
        const int runTo = shift - 1;
        places.push_back(runFrom > 0 ? runFrom : runTo < 0 ? runTo : 0);
        runFrom = -w - 1;
      }
    }
    for (const std::vector<int>* shifts : {&onOwn, &besideTexts})
      for (const int shift : *shifts)
        if (std::abs(shift) <= w && count[static_cast<std::size_t>(shift + w)] == 0)
          places.push_back(shift);
    return places;
  };
  // The places text i may stand at, nearest where it stands first: a length on the other side of
  // its bar, else along its bar, its own side first (at most twice its width away); a label along
  // its piece, on its side, standing on its lane's lines there. With `withTexts` unset the other
  // texts do not keep a place from it (only the strokes do).
  auto candidatesOf = [&](std::size_t i, bool withTexts) {
    const CWalkText& t = texts[i];
    const bool slides = !t.movable && t.slideFrom < t.slideTo;
    const int lane =
        slides && t.lane >= 0 && static_cast<std::size_t>(t.lane) < lanes.size() ? t.lane : -1;
    CWalkText other = t;
    other.align = OtherSide(t.align);
    other.y = t.otherY;
    const double limit = 2 * SheetTextWidth(t.text, size);
    // Shift and side (0 its own, 1 the other), nearest first, its own side first.
    std::vector<std::pair<int, int>> candidates;
    if (t.movable) candidates.emplace_back(0, 1);
    for (const int side : {0, 1}) {
      if (side == 1 && !t.movable) continue;
      for (const int shift : placesInRow(i, side == 0 ? t : other, limit, lane, withTexts)) {
        const int x = t.x + shift;
        if (shift == 0 || (slides && (x < t.slideFrom || x > t.slideTo))) continue;
        candidates.emplace_back(shift, side);
      }
    }
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
      return std::make_tuple(std::abs(a.first), a.second, a.first) <
             std::make_tuple(std::abs(b.first), b.second, b.first);
    });
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<CWalkText> places;
    for (const auto& [shift, side] : candidates) {
      CWalkText at = side == 0 ? t : other;
      at.x += shift;
      // A label stands on its lane's lines where it slides to.
      if (lane >= 0)
        at.y = t.barY + static_cast<int>(std::ceil(
                            LabelLift(lanes[static_cast<std::size_t>(lane)], at.x, t.barY,
                                      SheetTextWidth(t.text, size),
                                      (kSheetFontAscent + kSheetFontDescent) * size, 0)));
      places.push_back(at);
    }
    return places;
  };
  // Where the texts stood before each move, so that a push that finds no room puts back every
  // text it moved, however deep.
  std::vector<std::tuple<std::size_t, CWalkText, CTextBox>> moves;
  auto standAt = [&](std::size_t i, const CWalkText& at, const CTextBox& box) {
    moves.emplace_back(i, texts[i], boxes[i]);
    texts[i] = at;
    boxes[i] = box;
    // Its old cells keep it too; a query tests the box where it stands now.
    textCells.Add(static_cast<int>(i), box.left, box.foot, box.right, box.top);
  };
  // Moves text i to its free place nearest where it stands; false where it has none.
  auto move = [&](std::size_t i) {
    for (const CWalkText& at : candidatesOf(i, true)) {
      const CTextBox box = BoxOf(at, size);
      if (!freeAt(i, box)) continue;
      standAt(i, at, box);
      return true;
    }
    return false;
  };
  // Text i without a free place: the nearest place no stroke runs through where the texts it
  // would crowd (labels that may slide, lengths that may move, none of them crossed where they
  // stand) each find a free place of their own with text i standing there; the texts stay as they
  // are where no such place is found.
  auto movable = [&](const CWalkText& t) {
    return t.angle == 0 && (t.movable || t.slideFrom < t.slideTo);
  };
  // `depth` more texts deep: a text that finds no free place of its own pushes its neighbours in
  // turn.
  std::function<bool(std::size_t, int)> push = [&](std::size_t i, int depth) {
    // The nearest few places only: a crowded page's cost stays that of its texts.
    int tries = kPushTries;
    for (const CWalkText& at : candidatesOf(i, false)) {
      if (tries-- == 0) break;
      const CTextBox box = BoxOf(at, size);
      if (!inRoom(box) || crossed(box)) continue;
      std::vector<std::size_t> crowding;
      bool pushable = true;
      textCells.Any(box.left - gap, box.foot - gap, box.right + gap, box.top + gap, [&](int j) {
        const std::size_t k = static_cast<std::size_t>(j);
        if (k == i || !BoxesOverlap(box, boxes[k], -gap)) return false;
        pushable = movable(texts[k]) && !crossed(boxes[k]);
        crowding.push_back(k);
        return !pushable;
      });
      if (!pushable) continue;
      if (crowding.empty()) {
        standAt(i, at, box);
        return true;
      }
      const std::size_t mark = moves.size();
      standAt(i, at, box);
      // The pushed texts may not take the place text i left.
      bool moved = true;
      for (const std::size_t k : crowding) {
        if (!crowded(k, boxes[k])) continue;
        if (!(moved = move(k) || (depth > 0 && push(k, depth - 1)))) break;
      }
      if (moved && !crowded(i, box)) return true;
      while (moves.size() > mark) {
        const auto [k, t, b] = moves.back();
        texts[k] = t;
        boxes[k] = b;
        moves.pop_back();
      }
    }
    return false;
  };
  auto slides = [&](const CWalkText& t) {
    return t.angle == 0 && !t.movable && t.slideFrom < t.slideTo;
  };
  // The lengths, and the labels a stroke runs through.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const CWalkText& t = texts[i];
    if (t.angle != 0) continue;
    if (t.movable ? !freeAt(i, boxes[i]) : slides(t) && crossed(boxes[i])) move(i);
  }
  // The labels still nearer another text than the gap.
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (slides(texts[i]) && crowded(i, boxes[i])) move(i);
  // The texts still crossed or crowded that may move, making room among their neighbours.
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (movable(texts[i]) && (crossed(boxes[i]) || crowded(i, boxes[i]))) push(i, 1);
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
