#include "drawing/elevationtexts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "drawing/sheetfont.h"

namespace rbdraw {

namespace {

// The places a text that finds no free place tries, nearest first, making room among its
// neighbours.
constexpr int kPushTries = 16;
// How far from its piece a label may stand off it, in font sizes over and under the piece's
// ends.
constexpr double kStandOffRows = 8;
// How far a text that finds no such place may stand off, in font sizes over and under its piece
// and past its ends: a crowded short span whose every near leader runs through a neighbour's
// text has its label set out beside the drawing, where the sheet is free.
constexpr double kStandOffFar = 40;
// How many texts may fail to find a place far off their pieces before the rest stop looking: a
// page packed past any leader's help (thousands of texts over one another) ends the search
// there, as each text's search reckons its places over a wide stretch of the page.
constexpr int kSetOutBudget = 48;
// How many turns the texts that failed to find a place far off their pieces take while any of
// them found one, the third and later in the reverse order: a plan's labels stacked between a
// dozen close bars (2.6 to 3.4 mm apart), each of whose leaders runs through the labels below
// it, stand off from the lowest up.
constexpr int kSetOutTurns = 4;
// How many texts deep a push may go at most: a text that finds no room where its neighbours move
// one step lets them push theirs in turn, up to this many steps (a crowded row at 1:300, where a
// label must clear an end mark and the lap's length beside it must clear the next label).
constexpr int kPushDepth = 2;
// How many places one text making room may try in all, over every text its push moves: a row
// where no push holds ends the search there (each place tried reckons the places of the texts
// it would crowd, so a search two texts deep over a crowded row grows as the cube of the tries).
constexpr int kPushBudget = 400;
// A packed row's texts shifted along in order (`ShiftAlong`): the nearest places the text that
// finds no room tries; how many texts it may shift in all, over every place it tries (each shift
// reckons one text's places once, so the search grows with the texts it shifts, not with their
// power); and how many texts a text may crowd, where it stands or where it is shifted to, for a
// row to be shifted along: texts in a row crowd one or two neighbours, more stand stacked (a
// table of thousands of chains), where shifting along frees nothing.
constexpr int kShiftTries = 4;
constexpr int kShiftBudget = 48;
constexpr int kShiftCrowd = 2;
// A text still crossed or crowded once every text had its turns to stand off shifts its row along
// from as many of its nearest places as a push tries (a packed row's text by the girder's left
// end, whose nearest places all lie towards that end, where nothing gives way, while the room
// lies several texts the other way); once this many texts failed so, the rest stop looking.
constexpr int kShiftLateTries = kPushTries;
constexpr int kShiftLateBudget = 48;

// The box of a text's glyphs (its blanks left out) in the sheet font of `size`, as the print
// places it (`SheetTextWidth`, kSheetFontAscent/Descent), turned about its reference point:
// its four corners.
struct CTextBox {
  std::array<std::pair<double, double>, 4> corner;
  double left = 0, right = 0, foot = 0, top = 0;  // the corners' extent
  // The box in the text's own frame: from its reference point (x, y) along its direction
  // (cos, sin) from `along0` to `along1`, across it from `across0` (its foot) to `across1`.
  double x = 0, y = 0, cos = 1, sin = 0;
  double along0 = 0, along1 = 0, across0 = 0, across1 = 0;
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
  box.x = t.x, box.y = t.y, box.cos = c, box.sin = s;
  box.along0 = a0, box.along1 = a1, box.across0 = n0, box.across1 = n1;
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

// Whether a bar stroke runs through a text's ink: its glyphs' cells from the feet of its
// brackets below the baseline up to their tops (kSheetFontInkFoot, kSheetFontInkTop), met by
// the stroke's ink (half its pen's width about its line) with `margin` more; a turned text's
// measured in its own frame.
bool LineCrosses(const CTextBox& b, const CBarLine& l, double size, double margin) {
  const double reach = l.width / 2 + margin;
  const double baseline = b.across0 + kSheetFontDescent * size;
  const double left = b.along0 - reach, right = b.along1 + reach;
  const double foot = baseline - kSheetFontInkFoot * size - reach;
  const double top = baseline + kSheetFontInkTop * size + reach;
  if (left >= right || foot >= top) return false;
  auto frame = [&](double px, double py) {
    return std::make_pair((px - b.x) * b.cos + (py - b.y) * b.sin,
                          -(px - b.x) * b.sin + (py - b.y) * b.cos);
  };
  auto [x1, y1] = frame(l.x1, l.y1);
  auto [x2, y2] = frame(l.x2, l.y2);
  if (std::max(y1, y2) <= foot || std::min(y1, y2) >= top) return false;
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

// Square cells of a fixed size over the plane. Each item is listed in every cell it covers (a
// line in the cells along it), and a query visits the cells a box covers, column by column, each
// item once. The cells of a frame set before any item is added (where the items are expected:
// the drawing's extent) are kept in a table; any other is hashed by its column and row, so its
// cost follows the items, not how far apart they stand. A query visits only the cells within
// the extent of those that list an item.
class CCellGrid {
 public:
  CCellGrid(double cell, std::size_t items) : m_cell(cell), m_seen(items, 0) {}
  // The frame of cells kept in a table: those the extent covers, where it is not too wide.
  void Frame(double left, double foot, double right, double top) {
    if (!(left <= right && foot <= top) || std::abs(left) > 1e9 || std::abs(right) > 1e9 ||
        std::abs(foot) > 1e9 || std::abs(top) > 1e9)
      return;
    const std::int64_t cols = Index(right) - Index(left) + 1, rows = Index(top) - Index(foot) + 1;
    if (cols * rows > kFrameCells) return;
    m_frameX = Index(left), m_frameY = Index(foot), m_frameCols = cols, m_frameRows = rows;
    m_frame.assign(static_cast<std::size_t>(cols * rows), {});
  }
  // An item of the extent of a box, listed in each cell it covers that does not list it yet: an
  // item added again as it moves (every place a push tries) keeps one entry a cell, so a cell's
  // list stays as long as the items that ever stood in it, not as the places tried there.
  void Add(int item, double left, double foot, double right, double top) {
    const std::int64_t row0 = Index(foot), row1 = Index(top);
    for (std::int64_t x = Index(left); x <= Index(right); ++x)
      for (std::int64_t y = row0; y <= row1; ++y) {
        std::vector<int>& cell = CellAt(x, y);
        if (std::find(cell.begin(), cell.end(), item) == cell.end()) cell.push_back(item);
      }
  }
  // A line: in each column it crosses, the rows of its part within that column.
  void AddLine(int item, const CBarLine& l) {
    if (static_cast<std::size_t>(item) >= m_seen.size())
      m_seen.resize(static_cast<std::size_t>(item) + 1, 0);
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
      for (std::int64_t y = Index(lo); y <= Index(hi); ++y) CellAt(x, y).push_back(item);
    }
  }
  // Whether `hit` holds for an item listed in a cell the extent covers.
  template <class Hit>
  bool Any(double left, double foot, double right, double top, Hit&& hit) {
    return AnyIn(CellsOf(left, foot, right, top), hit);
  }
  // The cells an extent covers that may list an item: first and last column, first and last row.
  using CCells = std::array<std::int64_t, 4>;
  CCells CellsOf(double left, double foot, double right, double top) const {
    return {std::max(Index(left), m_usedX0), std::min(Index(right), m_usedX1),
            std::max(Index(foot), m_usedY0), std::min(Index(top), m_usedY1)};
  }
  // Whether `hit` holds for an item listed in one of `cells`.
  template <class Hit>
  bool AnyIn(const CCells& cells, Hit&& hit) {
    ++m_stamp;
    const auto [col0, col1, row0, row1] = cells;
    for (std::int64_t x = col0; x <= col1; ++x)
      for (std::int64_t y = row0; y <= row1; ++y) {
        const std::vector<int>* cell = Find(x, y);
        if (!cell) continue;
        for (int item : *cell) {
          unsigned& seen = m_seen[static_cast<std::size_t>(item)];
          if (seen == m_stamp) continue;
          seen = m_stamp;
          if (hit(item)) return true;
        }
      }
    return false;
  }

 private:
  // Cells in the frame's table at most: some 4 MB of empty lists.
  static constexpr std::int64_t kFrameCells = std::int64_t{1} << 17;
  std::int64_t Index(double v) const { return static_cast<std::int64_t>(std::floor(v / m_cell)); }
  static std::uint64_t Key(std::int64_t x, std::int64_t y) {
    return (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint32_t>(y);
  }
  bool InFrame(std::int64_t x, std::int64_t y) const {
    return x >= m_frameX && x < m_frameX + m_frameCols && y >= m_frameY &&
           y < m_frameY + m_frameRows;
  }
  std::vector<int>& CellAt(std::int64_t x, std::int64_t y) {
    m_usedX0 = std::min(m_usedX0, x), m_usedX1 = std::max(m_usedX1, x);
    m_usedY0 = std::min(m_usedY0, y), m_usedY1 = std::max(m_usedY1, y);
    if (InFrame(x, y))
      return m_frame[static_cast<std::size_t>((x - m_frameX) * m_frameRows + (y - m_frameY))];
    return m_cells[Key(x, y)];
  }
  const std::vector<int>* Find(std::int64_t x, std::int64_t y) const {
    if (InFrame(x, y))
      return &m_frame[static_cast<std::size_t>((x - m_frameX) * m_frameRows + (y - m_frameY))];
    if (m_cells.empty()) return nullptr;
    const auto cell = m_cells.find(Key(x, y));
    return cell == m_cells.end() ? nullptr : &cell->second;
  }
  double m_cell;
  std::vector<std::vector<int>> m_frame;
  std::int64_t m_frameX = 0, m_frameY = 0, m_frameCols = 0, m_frameRows = 0;
  // The extent of the cells that ever listed an item.
  std::int64_t m_usedX0 = std::numeric_limits<std::int64_t>::max(),
               m_usedY0 = std::numeric_limits<std::int64_t>::max(),
               m_usedX1 = std::numeric_limits<std::int64_t>::min(),
               m_usedY1 = std::numeric_limits<std::int64_t>::min();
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

namespace {

// The arrangement of a drawing's texts (`ArrangeTexts`) in named steps: where a text may stand
// (`PlacesInRow`, `PlacesOf`), what it must keep clear of (`Crossed`, `Crowded`, `FreeAt`) and
// which place wins (`Move`: its nearest free place; `Push`: its nearest place where its
// neighbours make room).
class CTextArranger {
 public:
  CTextArranger(std::vector<CWalkText>& texts, const std::vector<CBarLine>& lines, double size,
                const std::vector<std::vector<CBarLine>>& lanes, const CTextRoom& room)
      : m_texts(texts), m_walked(texts), m_lanes(lanes), m_room(room), m_size(size),
        m_gap(kTextGap * size), m_margin(kStrokeGap * size), m_textCells(2 * size, texts.size()),
        m_lineCells(2 * size, 0) {
    m_boxes.reserve(texts.size());
    for (const CWalkText& t : texts) m_boxes.push_back(BoxOf(t, size));
    // Every stroke: `lines`, then each lane's, with the lane it belongs to (-1 for none).
    for (const CBarLine& l : lines) m_strokes.push_back(&l), m_laneOf.push_back(-1);
    for (std::size_t k = 0; k < lanes.size(); ++k)
      for (const CBarLine& l : lanes[k])
        m_strokes.push_back(&l), m_laneOf.push_back(static_cast<int>(k));
    // Cells of two lines of the font a side: a box meets few, and a text's place is compared
    // with the texts and strokes listed in the cells it covers. Those over the drawing and its
    // room are kept in a table.
    const std::array<double, 4> frame = FrameOf();
    m_textCells.Frame(frame[0], frame[1], frame[2], frame[3]);
    for (std::size_t j = 0; j < m_boxes.size(); ++j)
      m_textCells.Add(static_cast<int>(j), m_boxes[j].left, m_boxes[j].foot, m_boxes[j].right,
                      m_boxes[j].top);
    m_lineCells = CCellGrid(2 * size, m_strokes.size());
    m_lineCells.Frame(frame[0], frame[1], frame[2], frame[3]);
    m_reach = m_margin;
    for (std::size_t k = 0; k < m_strokes.size(); ++k) {
      m_lineCells.AddLine(static_cast<int>(k), *m_strokes[k]);
      m_reach = std::max(m_reach, m_strokes[k]->width / 2 + m_margin);
    }
  }

  // The lengths, and the labels a stroke runs through, each to its nearest free place; then the
  // labels still nearer another text than the gap; then every text still crossed or crowded
  // that may move, making room among its neighbours; last every text still crossed or crowded
  // stands off what it tells of, with a leader.
  void Run() {
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
      const CWalkText& t = m_texts[i];
      if (t.movable ? t.angle == 0 && !FreeAt(i, m_boxes[i]) : Slides(t) && Crossed(m_boxes[i]))
        Move(i);
    }
    for (std::size_t i = 0; i < m_texts.size(); ++i)
      if (Slides(m_texts[i]) && Crowded(i, m_boxes[i])) Move(i);
    for (std::size_t i = 0; i < m_texts.size(); ++i)
      if (Astray(i) && !MakeRoom(i)) ShiftAlong(i, kShiftTries);
    for (std::size_t i = 0; i < m_texts.size(); ++i)
      if (Astray(i)) StandOff(i, kStandOffRows, 0);
    SetOutFar();
    ShiftLate();
  }

  // The texts still crossed by a stroke or nearer another text than the gap, whether they may
  // move or not.
  int Faults() {
    int faults = 0;
    for (std::size_t i = 0; i < m_texts.size(); ++i)
      faults += Crossed(m_boxes[i]) || Crowded(i, m_boxes[i]) ? 1 : 0;
    return faults;
  }

 private:
  // The extent of the texts and strokes as walked, and of the room where it is bounded: left,
  // foot, right, top.
  std::array<double, 4> FrameOf() const {
    std::array<double, 4> f{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::lowest(),
                            std::numeric_limits<double>::lowest()};
    const auto cover = [&f](double left, double foot, double right, double top) {
      f = {std::min(f[0], left), std::min(f[1], foot), std::max(f[2], right), std::max(f[3], top)};
    };
    for (const CTextBox& b : m_boxes) cover(b.left, b.foot, b.right, b.top);
    for (const CBarLine* l : m_strokes)
      cover(std::min(l->x1, l->x2), std::min(l->y1, l->y2), std::max(l->x1, l->x2),
            std::max(l->y1, l->y2));
    if (std::abs(m_room.left) < 1e9 && std::abs(m_room.right) < 1e9 &&
        std::abs(m_room.foot) < 1e9 && std::abs(m_room.top) < 1e9)
      cover(m_room.left, m_room.foot, m_room.right, m_room.top);
    return f;
  }

  // The texts still crossed or crowded once every one stood off near its piece, where the
  // leaders of the others left no way (a short span's lanes, a length whose leg's end a label slid
  // over): each stands off farther (kStandOffFar), else clears a way for its
  // leader (`StandOffThrough`), near its piece first, among the texts that do not stand off
  // before those that do (a plan's label among many close bars, ringed by its neighbours' labels
  // that stood off before it), until kSetOutBudget texts failed. A text that the texts after it
  // kept from every place has a second turn where they moved; a text still kept so has more turns,
  // in the reverse order (kSetOutTurns), where the texts before it kept it: a stack of labels
  // whose leaders each run through the labels below stands off from the lowest up.
  void SetOutFar() {
    bool moved = true;
    int failed = 0;
    for (int turn = 0; turn < kSetOutTurns && moved; ++turn) {
      moved = false;
      for (std::size_t k = 0; k < m_texts.size() && failed < kSetOutBudget; ++k) {
        const std::size_t i = turn < 2 ? k : m_texts.size() - 1 - k;
        if (!Astray(i)) continue;
        const std::vector<CPlace> far = StandOffPlaces(i, kStandOffFar, kStandOffFar);
        if (StandOffAtFirst(i, far)) {
          moved = true;
          continue;
        }
        const std::vector<CPlace> near = StandOffPlaces(i, kStandOffRows, 0);
        if (StandOffThrough(i, near, false) || StandOffThrough(i, far, false) ||
            StandOffThrough(i, near, true) || StandOffThrough(i, far, true) ||
            SlideThrough(i))
          moved = true;
        else
          ++failed;
      }
    }
  }
  // The texts still crossed or crowded once every one had its turns to stand off, each without a
  // leader shifting its row along from its kShiftLateTries nearest places (`ShiftAlong`), until
  // kShiftLateBudget texts failed.
  void ShiftLate() {
    int failed = 0;
    for (std::size_t i = 0; i < m_texts.size() && failed < kShiftLateBudget; ++i)
      if (Astray(i) && !m_texts[i].leader && !ShiftAlong(i, kShiftLateTries)) ++failed;
  }
  // Whether text i may move and is crossed or crowded where it stands.
  bool Astray(std::size_t i) {
    return Movable(m_texts[i]) && (Crossed(m_boxes[i]) || Crowded(i, m_boxes[i]));
  }

  // --- What a text keeps clear of.

  // Whether a stroke's ink, with the margin, runs through a text standing as `box`.
  bool Crossed(const CTextBox& box) {
    return m_lineCells.Any(box.left - m_reach, box.foot - m_reach, box.right + m_reach,
                           box.top + m_reach, [&](int k) {
                             return LineCrosses(box, *m_strokes[static_cast<std::size_t>(k)],
                                                m_size, m_margin);
                           });
  }
  // Whether text i standing as `box` is nearer another text than the gap.
  bool Crowded(std::size_t i, const CTextBox& box) {
    return m_textCells.Any(box.left - m_gap, box.foot - m_gap, box.right + m_gap,
                           box.top + m_gap, [&](int j) {
                             return static_cast<std::size_t>(j) != i &&
                                    BoxesOverlap(box, m_boxes[static_cast<std::size_t>(j)],
                                                 -m_gap);
                           });
  }
  // Whether a box lies in the room and out of its kept-out band: the places a text may be moved
  // to (a sloped label slid up its haunch's steep slope stays under the span band's rows).
  bool InRoom(const CTextBox& box) const {
    return box.left >= m_room.left && box.right <= m_room.right && box.foot >= m_room.foot &&
           box.top <= m_room.top && !InKeptOut(box);
  }
  // Whether a box reaches into the band of the room a moved text keeps out of.
  bool InKeptOut(const CTextBox& box) const {
    return m_room.keepOutTop > m_room.keepOutFoot && box.top > m_room.keepOutFoot &&
           box.foot < m_room.keepOutTop;
  }
  bool FreeAt(std::size_t i, const CTextBox& box) {
    return InRoom(box) && !Crowded(i, box) && !Crossed(box);
  }

  // --- Which texts may move.

  // A label that may slide along its piece, level or sloped.
  static bool Slides(const CWalkText& t) { return !t.movable && t.slideFrom < t.slideTo; }
  // A text that may stand elsewhere: a level length, or a label that slides.
  static bool Movable(const CWalkText& t) { return (t.movable && t.angle == 0) || Slides(t); }
  // A text a row shifted along may move: one that may stand elsewhere and does not stand off
  // with a leader, which stays by its leader's end.
  static bool Shiftable(const CWalkText& t) { return Movable(t) && !t.leader; }
  // The lane text i stands on: a sliding label's, where it has one; else -1.
  int LaneOf(const CWalkText& t) const {
    return Slides(t) && t.lane >= 0 && static_cast<std::size_t>(t.lane) < m_lanes.size() ? t.lane
                                                                                          : -1;
  }

  // --- Where a text may stand.

  // A level text's row: its glyph box where it stands, the band of its glyphs' ink (from its
  // brackets' feet to their tops), and the whole shifts along the row from -w to w, with the
  // stretches of them that obstacles keep the text from (`Keep`), sorted and joined (`Settle`).
  // Its work grows with the obstacles in the row, not with its reach.
  struct CRow {
    CTextBox box;
    double foot = 0, top = 0;  // the glyphs' ink
    double from = 0, to = 0;   // the reach of the shifts: the box's ends w further out
    int w = 0;
    std::vector<std::pair<int, int>> kept;  // first and last shift; after `Settle` apart, in order

    // An obstacle from `left` to `right` that the text keeps `around` from: it keeps the text
    // from the shifts s with left - around < box.right + s and box.left + s < right + around.
    void Keep(double left, double right, double around) {
      const int a = std::max(-w, static_cast<int>(std::floor(left - around - box.right)) + 1);
      const int b = std::min(w, static_cast<int>(std::ceil(right + around - box.left)) - 1);
      if (a <= b) kept.emplace_back(a, b);
    }
    // The kept stretches joined where they meet or touch; of each stretch of free shifts
    // between them, the one nearest 0.
    std::vector<int> Settle() {
      std::sort(kept.begin(), kept.end());
      std::vector<std::pair<int, int>> joined;
      for (const auto& [a, b] : kept) {
        if (!joined.empty() && a <= joined.back().second + 1)
          joined.back().second = std::max(joined.back().second, b);
        else
          joined.emplace_back(a, b);
      }
      kept = std::move(joined);
      std::vector<int> nearest;
      const auto nearestOf = [](int runFrom, int runTo) {
        return runFrom > 0 ? runFrom : runTo < 0 ? runTo : 0;
      };
      int runFrom = -w;  // the first free shift of the stretch being read
      for (const auto& [a, b] : kept) {
        if (a > runFrom) nearest.push_back(nearestOf(runFrom, a - 1));
        runFrom = b + 1;
      }
      if (runFrom <= w) nearest.push_back(nearestOf(runFrom, w));
      return nearest;
    }
    // Once settled: whether the text may stand at `shift`.
    bool Free(int shift) const {
      if (std::abs(shift) > w) return false;
      const auto after = std::upper_bound(
          kept.begin(), kept.end(), shift,
          [](int s, const std::pair<int, int>& stretch) { return s < stretch.first; });
      return after == kept.begin() || std::prev(after)->second < shift;
    }
  };

  // The row of a level text standing as `at`, its shifts up to `limit` either way.
  CRow RowOf(const CWalkText& at, double limit) const {
    CRow row;
    row.box = BoxOf(at, m_size);
    const double baseline = row.box.foot + kSheetFontDescent * m_size;
    row.foot = baseline - kSheetFontInkFoot * m_size;
    row.top = baseline + kSheetFontInkTop * m_size;
    row.from = row.box.left - limit, row.to = row.box.right + limit;
    row.w = static_cast<int>(limit);
    return row;
  }

  // The strokes through the row keep the text from their shifts: each stroke's part within the
  // row, its ink with the margin about it. The lines of lane `ownLane` keep none, for the text
  // stands on them: the shifts that bring one just under one of the text's ends are given.
  std::vector<int> KeepFromStrokes(CRow& row, int ownLane) {
    std::vector<int> onOwn;
    Visit(m_lineCells, m_rowStrokes,
          m_lineCells.CellsOf(row.from - m_reach, row.foot - m_reach, row.to + m_reach,
                              row.top + m_reach),
          [&](int k) {
      const CBarLine& l = *m_strokes[static_cast<std::size_t>(k)];
      if (ownLane >= 0 && m_laneOf[static_cast<std::size_t>(k)] == ownLane) {
        if (std::max(l.y1, l.y2) > row.foot - m_reach && std::min(l.y1, l.y2) < row.top + m_reach) {
          onOwn.push_back(static_cast<int>(std::floor(std::max(l.x1, l.x2) - row.box.left)));
          onOwn.push_back(static_cast<int>(std::ceil(std::min(l.x1, l.x2) - row.box.right)));
        }
        return false;
      }
      const double around = l.width / 2 + m_margin;
      const double lo = row.foot - around, hi = row.top + around;
      double x1 = l.x1, y1 = l.y1, x2 = l.x2, y2 = l.y2;
      if (y1 > y2) std::swap(x1, x2), std::swap(y1, y2);
      if (y2 <= lo || y1 >= hi) return false;
      double xa = x1, xb = x2;
      if (y2 > y1) {
        xa = x1 + (x2 - x1) * (std::max(y1, lo) - y1) / (y2 - y1);
        xb = x1 + (x2 - x1) * (std::min(y2, hi) - y1) / (y2 - y1);
      }
      row.Keep(std::min(xa, xb), std::max(xa, xb), around);
      return false;
    });
    return onOwn;
  }

  // The other texts beside text i's row keep it from their shifts, their boxes with the gap
  // about them; with `withTexts` unset they keep none, and the shifts that stand it just beside
  // each are given instead.
  std::vector<int> KeepFromTexts(std::size_t i, CRow& row, bool withTexts) {
    std::vector<int> beside;
    Visit(m_textCells, m_rowTexts,
          m_textCells.CellsOf(row.from - m_gap, row.box.foot - m_gap, row.to + m_gap,
                              row.box.top + m_gap),
          [&](int j) {
      const CTextBox& other = m_boxes[static_cast<std::size_t>(j)];
      if (static_cast<std::size_t>(j) == i || other.foot >= row.box.top + m_gap ||
          other.top <= row.box.foot - m_gap)
        return false;
      if (withTexts) {
        row.Keep(other.left, other.right, m_gap);
      } else {
        beside.push_back(static_cast<int>(std::floor(other.left - m_gap - row.box.right)));
        beside.push_back(static_cast<int>(std::ceil(other.right + m_gap - row.box.left)));
      }
      return false;
    });
    return beside;
  }

  // The items listed in a grid's `cells`, each once, in the order a query visits them: while the
  // texts and strokes stay where they are (`StandOffPlaces` reckons the rows of many places, the
  // rows a quarter of the font apart among cells of two lines), the items of each stretch of
  // cells are gathered once into `memo`; else read from the grid. `visit` sees every item.
  using CCellItems = std::map<CCellGrid::CCells, std::vector<int>>;
  template <class Visitor>
  static void Visit(CCellGrid& grid, CCellItems* memo, const CCellGrid::CCells& cells,
                    Visitor&& visit) {
    if (!memo) {
      grid.AnyIn(cells, [&](int k) {
        visit(k);
        return false;
      });
      return;
    }
    const auto [at, fresh] = memo->try_emplace(cells);
    if (fresh)
      grid.AnyIn(cells, [&at](int k) {
        at->second.push_back(k);
        return false;
      });
    for (const int k : at->second) visit(k);
  }

  // The shifts along its row, up to `limit` either way, nearest which a level text standing as
  // `at` may stand: of each stretch of whole shifts where no obstacle in the row keeps it
  // (`KeepFromStrokes`, `KeepFromTexts`), the one nearest where it stands, then those free that
  // stand it on a line of its own lane or just beside another text. Its free place nearest lies
  // at one of them.
  std::vector<int> PlacesInRow(std::size_t i, const CWalkText& at, double limit, int ownLane,
                               bool withTexts) {
    CRow row = RowOf(at, limit);
    const std::vector<int> onOwn = KeepFromStrokes(row, ownLane);
    const std::vector<int> besideTexts = KeepFromTexts(i, row, withTexts);
    std::vector<int> places = row.Settle();
    for (const std::vector<int>* shifts : {&onOwn, &besideTexts})
      for (const int shift : *shifts)
        if (row.Free(shift)) places.push_back(shift);
    return places;
  }

  // Text i as it stands on side `side` of its bar at `x`: its own side (0) as the walk put it,
  // a length on the other side (1) at its other reference point, a label under its bar (1)
  // hung as far below it as its lane's lines there reach; a label stands on its lane's lines
  // wherever it slides.
  CWalkText AtSide(const CWalkText& t, int side, int x) const {
    if (t.angle != 0) return TurnedAtSide(t, side, x);
    CWalkText at = t;
    at.x = x;
    const int lane = LaneOf(t);
    if (side == 1) {
      at.align = OtherSide(t.align);
      if (lane < 0) at.y = t.otherY;
    }
    if (lane >= 0) {
      const double width = SheetTextWidth(t.text, m_size);
      const double height = (kSheetFontAscent + kSheetFontDescent) * m_size;
      // Under its bar the label's box is turned half round: its lift reaches down, and it keeps
      // the bar's ink and the margin off its glyphs' top.
      const double lift = LiftOn(lane, at.x, t.barY, width, height, side == 1 ? 1800 : 0);
      if (side == 1) {
        at.y = t.barY - static_cast<int>(std::ceil(lift + m_reach));
        at.align = ETextAlign::CentreTop;
      } else {
        at.y = t.barY + static_cast<int>(std::ceil(lift));
      }
    }
    return at;
  }

  // `LabelLift` over lane `lane`'s lines, reckoned once a run for each place and text width: the
  // lanes never change while the texts are arranged, and pushes ask the same places again and
  // again (the height is the run's font's, the same for every text).
  double LiftOn(int lane, double x, double y, double width, double height, int angle) const {
    const auto [at, fresh] = m_lifts.try_emplace(std::make_tuple(lane, x, y, width, angle), 0.0);
    if (fresh)
      at->second =
          LabelLift(m_lanes[static_cast<std::size_t>(lane)], x, y, width, height, angle);
    return at->second;
  }

  // A sloped label standing over its bar's point at `x` (on side 0) or under it (1), on or under
  // its lane's lines there.
  CWalkText TurnedAtSide(const CWalkText& t, int side, int x) const {
    CWalkText at = t;
    const double r = t.angle * std::numbers::pi / 1800, c = std::cos(r), s = std::sin(r);
    const double px = x, py = t.barY + (x - t.barX) * s / c;
    const int lane = LaneOf(t);
    const double width = SheetTextWidth(t.text, m_size);
    const double height = (kSheetFontAscent + kSheetFontDescent) * m_size;
    double lift = 0;
    if (lane >= 0)
      lift = LiftOn(lane, px, py, width, height, side == 1 ? t.angle + 1800 : t.angle);
    const double off = side == 1 ? -std::ceil(lift + m_reach) : std::ceil(lift);
    at.x = static_cast<int>(std::lround(px - off * s));
    at.y = static_cast<int>(std::lround(py + off * c));
    if (side == 1) at.align = ETextAlign::CentreTop;
    return at;
  }
  // The places of a sloped label along its piece, nearest first, over it then under it: its
  // bar's points every quarter of the font's size within `limit` either way and its range.
  std::vector<CWalkText> TurnedPlacesOf(const CWalkText& t, double limit) const {
    std::vector<std::pair<int, int>> candidates;
    const int step = std::max(1, static_cast<int>(m_size / 4));
    for (int side = 0; side < 2; ++side)
      for (int shift = 0; shift <= static_cast<int>(limit); shift += step)
        for (const int sign : {1, -1}) {
          if (shift == 0 && (sign < 0 || side == 0)) continue;
          const int x = t.barX + sign * shift;
          if (x >= t.slideFrom && x <= t.slideTo) candidates.emplace_back(side, x);
        }
    std::vector<CWalkText> places;
    for (const auto& [side, x] : candidates) places.push_back(TurnedAtSide(t, side, x));
    return places;
  }

  // The places text i may stand at, nearest where it stands first: a length on the other side of
  // its bar, else along its bar, its own side first (at most twice its width away); a label along
  // its piece, on its side standing on its lane's lines there, then under its bar (`AtSide`). With `withTexts` unset the other texts do not keep a place
  // from it (only the strokes do).
  std::vector<CWalkText> PlacesOf(std::size_t i, bool withTexts) {
    const CWalkText& t = m_texts[i];
    const bool slides = Slides(t);
    const double limit = 2 * SheetTextWidth(t.text, m_size);
    if (t.angle != 0) return TurnedPlacesOf(t, limit);
    // Shift and side, nearest first, its own side first.
    std::vector<std::pair<int, int>> candidates;
    if (t.movable) candidates.emplace_back(0, 1);
    const int sides = t.movable || (slides && LaneOf(t) >= 0) ? 2 : 1;
    for (int side = 0; side < sides; ++side) {
      if (side > 0 && !t.movable) candidates.emplace_back(0, side);
      for (const int shift : PlacesInRow(i, AtSide(t, side, t.x), limit, LaneOf(t), withTexts)) {
        const int x = t.x + shift;
        if (shift == 0 || (slides && (x < t.slideFrom || x > t.slideTo))) continue;
        candidates.emplace_back(shift, side);
      }
    }
    // A length takes the nearer of its places on either side; a label keeps to the nearer side
    // of its bar wherever it can.
    std::sort(candidates.begin(), candidates.end(), [&](const auto& a, const auto& b) {
      const int sideA = slides ? a.second : 0, sideB = slides ? b.second : 0;
      return std::make_tuple(sideA, std::abs(a.first), a.second, a.first) <
             std::make_tuple(sideB, std::abs(b.first), b.second, b.first);
    });
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<CWalkText> places;
    for (const auto& [shift, side] : candidates) places.push_back(AtSide(t, side, t.x + shift));
    return places;
  }

  // --- Which place wins.

  // Text i stands at `at`; where it stood is kept, so that a push that finds no room puts back
  // every text it moved, however deep.
  void StandAt(std::size_t i, const CWalkText& at, const CTextBox& box) {
    m_moves.emplace_back(i, m_texts[i], m_boxes[i]);
    m_texts[i] = at;
    m_boxes[i] = box;
    // Its old cells keep it too; a query tests the box where it stands now.
    m_textCells.Add(static_cast<int>(i), box.left, box.foot, box.right, box.top);
  }
  // The texts moved since `mark` put back.
  void PutBack(std::size_t mark) {
    while (m_moves.size() > mark) {
      const auto [k, t, b] = m_moves.back();
      m_texts[k] = t;
      m_boxes[k] = b;
      m_moves.pop_back();
    }
  }
  // Moves text i to its free place nearest where it stands; false where it has none.
  bool Move(std::size_t i) {
    for (const CWalkText& at : PlacesOf(i, true)) {
      const CTextBox box = BoxOf(at, m_size);
      if (!FreeAt(i, box)) continue;
      StandAt(i, at, box);
      return true;
    }
    return false;
  }
  // The texts text i standing as `box` would crowd, where each may move and no stroke crosses
  // it where it stands; false where one may not.
  bool PushableAround(std::size_t i, const CTextBox& box, std::vector<std::size_t>& crowding) {
    bool pushable = true;
    m_textCells.Any(box.left - m_gap, box.foot - m_gap, box.right + m_gap, box.top + m_gap,
                    [&](int j) {
                      const std::size_t k = static_cast<std::size_t>(j);
                      if (k == i || !BoxesOverlap(box, m_boxes[k], -m_gap)) return false;
                      pushable = Movable(m_texts[k]) && !Crossed(m_boxes[k]);
                      crowding.push_back(k);
                      return !pushable;
                    });
    return pushable;
  }
  // Text i making room among its neighbours, pushing them one step further, else as many as
  // kPushDepth (`Push`): a deeper push moves more texts, so it is tried only where no shallower
  // one holds.
  bool MakeRoom(std::size_t i) {
    m_pushBudget = kPushBudget;
    for (int depth = 1; depth <= kPushDepth; ++depth)
      if (Push(i, depth)) return true;
    return false;
  }
  // Text i without a free place: the nearest of its first few places that no stroke runs
  // through where the texts it would crowd each find a free place of their own with text i
  // standing there, `depth` more texts deep (a text that finds none pushes its neighbours in
  // turn); the texts stay as they are where no such place is found.
  bool Push(std::size_t i, int depth) {
    int tries = kPushTries;
    for (const CWalkText& at : PlacesOf(i, false)) {
      if (tries-- == 0 || m_pushBudget-- <= 0) break;
      const CTextBox box = BoxOf(at, m_size);
      std::vector<std::size_t> crowding;
      if (!InRoom(box) || Crossed(box) || !PushableAround(i, box, crowding)) continue;
      const std::size_t mark = m_moves.size();
      StandAt(i, at, box);
      // The pushed texts may not take the place text i left.
      bool moved = true;
      for (const std::size_t k : crowding) {
        if (!Crowded(k, m_boxes[k])) continue;
        if (!(moved = Move(k) || (depth > 0 && Push(k, depth - 1)))) break;
      }
      if (moved && !Crowded(i, box)) return true;
      PutBack(mark);
    }
    return false;
  }

  // --- A packed row's texts shifted along in order.

  // Text i, where no push of its neighbours holds (a packed row of a 49-span girder at 1:300,
  // where each label and lap's length has a millimetre or two to spare and the room one needs
  // lies several texts away): of its first `tries` places that no stroke runs through, the
  // nearest where the texts it would crowd shift on away from it along the row, each pushing
  // the next in turn (`ShiftOn`), so that the row keeps its order and every text stays by its
  // piece; the texts stay as they are where no such place is found, or where text i stands
  // stacked among others rather than in a row (`Stacked`).
  bool ShiftAlong(std::size_t i, int tries) {
    if (Stacked(i)) return false;
    int budget = kShiftBudget;
    for (const CWalkText& at : PlacesOf(i, false)) {
      if (tries-- == 0 || budget <= 0) break;
      const CTextBox box = BoxOf(at, m_size);
      if (!InRoom(box) || Crossed(box)) continue;
      const std::size_t mark = m_moves.size();
      StandAt(i, at, box);
      if (ShiftOn(i, budget) && ClearSince(mark)) return true;
      PutBack(mark);
    }
    return false;
  }
  // The texts text i crowds, and those each of them then crowds, shifted on one after another:
  // those text i crowds away from its middle, each later one the way its pusher went, to its
  // nearest place that way (`ShiftOnward`); at most `budget` shifts. False where one of them may
  // not move (a text that may not move, or that a stroke runs through), where a text crowds more
  // than kShiftCrowd others, or where one finds no such place.
  bool ShiftOn(std::size_t i, int& budget) {
    std::vector<std::pair<std::size_t, int>> queue;  // a text to shift, and which way (+1, -1)
    // Queues the texts text j crowds; false where one of them may not move.
    const auto queueCrowded = [&](std::size_t j, int way) {
      const CTextBox& box = m_boxes[j];
      int crowded = 0;
      return !m_textCells.Any(box.left - m_gap, box.foot - m_gap, box.right + m_gap,
                              box.top + m_gap, [&](int n) {
        const std::size_t k = static_cast<std::size_t>(n);
        if (k == j || !BoxesOverlap(box, m_boxes[k], -m_gap)) return false;
        if (!Shiftable(m_texts[k]) || Crossed(m_boxes[k]) || ++crowded > kShiftCrowd) return true;
        queue.emplace_back(k, way != 0 ? way : MiddleOf(m_boxes[k]) < MiddleOf(box) ? -1 : 1);
        return false;
      });
    };
    if (!queueCrowded(i, 0)) return false;
    for (std::size_t n = 0; n < queue.size(); ++n) {
      const auto [k, way] = queue[n];
      if (!Crowded(k, m_boxes[k])) continue;
      if (budget-- <= 0 || !ShiftOnward(k, way) || !queueCrowded(k, way)) return false;
    }
    return true;
  }
  // Text k to its nearest place `way` along its row (+1 right, -1 left) that no stroke runs
  // through and where it crowds no text but those further on that may move and that no stroke
  // crosses (they shift on in their turn); false where it has none.
  bool ShiftOnward(std::size_t k, int way) {
    const double middle = MiddleOf(m_boxes[k]);
    for (const CWalkText& at : PlacesOf(k, false)) {
      if ((at.x - m_texts[k].x) * way <= 0) continue;
      const CTextBox box = BoxOf(at, m_size);
      if (!InRoom(box) || Crossed(box)) continue;
      const bool behind = m_textCells.Any(box.left - m_gap, box.foot - m_gap, box.right + m_gap,
                                          box.top + m_gap, [&](int n) {
        const std::size_t j = static_cast<std::size_t>(n);
        if (j == k || !BoxesOverlap(box, m_boxes[j], -m_gap)) return false;
        return (MiddleOf(m_boxes[j]) - middle) * way <= 0 || !Shiftable(m_texts[j]) ||
               Crossed(m_boxes[j]);
      });
      if (behind) continue;
      StandAt(k, at, box);
      return true;
    }
    return false;
  }
  // Whether every text moved since `mark` stands free.
  bool ClearSince(std::size_t mark) {
    for (std::size_t n = mark; n < m_moves.size(); ++n) {
      const std::size_t k = std::get<0>(m_moves[n]);
      if (Crossed(m_boxes[k]) || Crowded(k, m_boxes[k])) return false;
    }
    return true;
  }
  static double MiddleOf(const CTextBox& box) { return (box.left + box.right) / 2; }
  // Whether text i stands crowded by more than kShiftCrowd texts: stacked among them, not in a
  // row, where shifting along frees nothing.
  bool Stacked(std::size_t i) {
    const CTextBox& box = m_boxes[i];
    int crowded = 0;
    return m_textCells.Any(box.left - m_gap, box.foot - m_gap, box.right + m_gap, box.top + m_gap,
                           [&](int n) {
                             const std::size_t k = static_cast<std::size_t>(n);
                             return k != i && BoxesOverlap(box, m_boxes[k], -m_gap) &&
                                    ++crowded > kShiftCrowd;
                           });
  }

  // --- A label standing off its piece.

  // What text i tells of, from (xa, ya) to (xb, yb): a sloped label's piece from end to end, a
  // level label's the stretch its middle may slide over, a length's point where the walk put it
  // (a leg's end, a lap's middle).
  struct CPiece {
    double xa, ya, xb, yb;
  };
  CPiece PieceOf(std::size_t i) const {
    const CWalkText& t = m_walked[i];
    if (t.movable)
      return {static_cast<double>(t.x), static_cast<double>(t.y), static_cast<double>(t.x),
              static_cast<double>(t.y)};
    if (t.angle == 0) {
      const double half = SheetTextWidth(t.text, m_size) / 2;
      double xa = t.slideFrom + half, xb = t.slideTo - half;
      if (xa > xb) xa = xb = (t.slideFrom + t.slideTo) / 2.0;
      return {xa, static_cast<double>(t.barY), xb, static_cast<double>(t.barY)};
    }
    const double slope = std::tan(t.angle * std::numbers::pi / 1800);
    return {static_cast<double>(t.slideFrom), t.barY + (t.slideFrom - t.barX) * slope,
            static_cast<double>(t.slideTo), t.barY + (t.slideTo - t.barX) * slope};
  }
  // A leader from the point of a label's piece nearest its place `box` to just short of the box
  // (the margin and half the leader's pen off its glyph box); false where the piece reaches into
  // that. Its ends are given in whole units, as the text keeps them and every output draws them,
  // so that what is checked against the other texts is the leader drawn (a sloped leader whose
  // ends were rounded after the check came up to half a unit nearer a text than checked, and
  // through its ink once the 50 % screen rounded it to its units); the end at the box is rounded
  // away from the box.
  bool LeaderTo(std::size_t i, const CTextBox& box, CBarLine& leader) const {
    // The piece, short of its ends by an eighth of its run, so the leader meets it clearly.
    const CPiece piece = PieceOf(i);
    const double ex = (piece.xb - piece.xa) / 8, ey = (piece.yb - piece.ya) / 8;
    const double xa = piece.xa + ex, xb = piece.xb - ex, ya = piece.ya + ey, yb = piece.yb - ey;
    const double off = m_margin + kLeaderPen * m_size / 2;
    const double l = box.left - off, rt = box.right + off, f = box.foot - off, tp = box.top + off;
    // The piece's point nearest the box's middle, and the box's point nearest that.
    const double mx = (box.left + box.right) / 2, my = (box.foot + box.top) / 2;
    const double dx = xb - xa, dy = yb - ya, d2 = dx * dx + dy * dy;
    const double u = d2 > 0 ? std::clamp(((mx - xa) * dx + (my - ya) * dy) / d2, 0.0, 1.0) : 0;
    const double px = xa + u * dx, py = ya + u * dy;
    if (px > l && px < rt && py > f && py < tp) return false;
    const double ex2 = px < l ? std::floor(l) : px > rt ? std::ceil(rt) : std::round(px);
    const double ey2 = py < f ? std::floor(f) : py > tp ? std::ceil(tp) : std::round(py);
    leader = {std::round(px), std::round(py), ex2, ey2, kLeaderPen * m_size};
    return true;
  }
  // Whether a leader runs through no text but text i's own.
  bool LeaderClear(std::size_t i, const CBarLine& leader) {
    const double reach = leader.width / 2 + m_margin;
    return !m_textCells.Any(std::min(leader.x1, leader.x2) - reach,
                            std::min(leader.y1, leader.y2) - reach,
                            std::max(leader.x1, leader.x2) + reach,
                            std::max(leader.y1, leader.y2) + reach, [&](int j) {
                              const std::size_t k = static_cast<std::size_t>(j);
                              return k != i && LineCrosses(m_boxes[k], leader, m_size, m_margin);
                            });
  }
  // A place text i may stand off at, level, and its leader from its piece.
  struct CPlace {
    double length;
    CWalkText at;
    CTextBox box;
    CBarLine leader;
  };
  // The free places in the rows every quarter of the font's size from `rows` font sizes under
  // text i's piece to as far over it, each row's up to `along` font sizes (and twice the text's
  // width) past the piece's ends (in each row the free stretches nearest the piece,
  // `PlacesInRow`), shortest leader first; a place is taken only where it is free and out of the
  // room's kept-out band (`FreeToStandOff`).
  std::vector<CPlace> StandOffPlaces(std::size_t i, double rows, double along) {
    const CWalkText& t = m_texts[i];
    const CPiece piece = PieceOf(i);
    const int step = std::max(1, static_cast<int>(m_size / 4));
    const int reach = static_cast<int>(rows * m_size);
    const double limit =
        2 * SheetTextWidth(t.text, m_size) + std::abs(piece.xb - piece.xa) + along * m_size;
    std::vector<CPlace> places;
    // Nothing moves while the places are reckoned: the rows' items are gathered once.
    CCellItems strokes, texts;
    m_rowStrokes = &strokes, m_rowTexts = &texts;
    const int lowest = static_cast<int>(
        std::max(std::min(piece.ya, piece.yb) - reach, std::max(m_room.foot, -1e9)));
    const int highest = static_cast<int>(
        std::min(std::max(piece.ya, piece.yb) + reach, std::min(m_room.top, 1e9)));
    for (int y = lowest; y <= highest; y += step) {
      CWalkText at = t;
      at.angle = 0;
      at.align = ETextAlign::CentreBottom;
      at.y = y;
      // Where the piece passes the row's middle, within its ends.
      const double middle = y + (kSheetFontAscent + kSheetFontDescent) * m_size / 2;
      const double u = piece.yb == piece.ya
                           ? 0.5
                           : std::clamp((middle - piece.ya) / (piece.yb - piece.ya), 0.0, 1.0);
      at.x = static_cast<int>(std::lround(piece.xa + u * (piece.xb - piece.xa)));
      for (const int shift : PlacesInRow(i, at, limit, -1, true)) {
        CPlace p{0, at, {}, {}};
        p.at.x = at.x + shift;
        p.box = BoxOf(p.at, m_size);
        if (!LeaderTo(i, p.box, p.leader)) continue;
        p.length = std::hypot(p.leader.x2 - p.leader.x1, p.leader.y2 - p.leader.y1);
        places.push_back(p);
      }
    }
    m_rowStrokes = m_rowTexts = nullptr;
    std::stable_sort(places.begin(), places.end(),
                     [](const CPlace& a, const CPlace& b) { return a.length < b.length; });
    return places;
  }
  // Whether text i may stand off at `p`: free (out of the room's kept-out band, `InRoom`), and
  // its leader not reaching into that band (a leader across the span band's rows would run
  // through its figures).
  bool FreeToStandOff(std::size_t i, const CPlace& p) {
    const bool leaderIn = m_room.keepOutTop > m_room.keepOutFoot &&
                          std::max(p.leader.y1, p.leader.y2) > m_room.keepOutFoot &&
                          std::min(p.leader.y1, p.leader.y2) < m_room.keepOutTop;
    return !leaderIn && FreeAt(i, p.box);
  }
  // Text i stands off at `p` with its leader, which counts as a stroke for every text after it.
  void StandOffAt(std::size_t i, CPlace p) {
    p.at.slideFrom = p.at.slideTo = p.at.x;
    p.at.leader = true;
    p.at.leaderX1 = static_cast<int>(std::lround(p.leader.x1));
    p.at.leaderY1 = static_cast<int>(std::lround(p.leader.y1));
    p.at.leaderX2 = static_cast<int>(std::lround(p.leader.x2));
    p.at.leaderY2 = static_cast<int>(std::lround(p.leader.y2));
    StandAt(i, p.at, p.box);
    AddStroke(p.leader);
    m_leaderOf[i] = m_added.size() - 1;
  }
  // Text i, still crossed or crowded where it may move (a sloped label among a haunch's bars of
  // several layers, a level one among another lane's sloped bars, a leg's or a lap's length among
  // the lanes of a short span), stands off what it tells of, level, at the free place of
  // `StandOffPlaces` with the shortest leader that runs through no text. False where there is
  // none: the text stays.
  bool StandOff(std::size_t i, double rows, double along) {
    return StandOffAtFirst(i, StandOffPlaces(i, rows, along));
  }
  // Text i standing off at the first of `places` it may take whose leader runs through no text.
  bool StandOffAtFirst(std::size_t i, const std::vector<CPlace>& places) {
    for (const CPlace& p : places) {
      if (!FreeToStandOff(i, p) || !LeaderClear(i, p.leader)) continue;
      StandOffAt(i, p);
      return true;
    }
    return false;
  }
  // Text i without such a place clears a way for its leader (a length whose leg's end a label
  // slid over, a label in the middle of a short span ringed by its neighbours' labels, a plan's
  // label among many close bars ringed by the labels of the bars beside it that stood off
  // before it): of the first few of `places` it may take, the one with the shortest leader that
  // runs only through texts that may move, where each of those moves off it to a free place of
  // its own or where its neighbours make room, else stands off its own piece (`MoveOffLeader`);
  // with `again`, through texts standing off too, each standing off again elsewhere near its
  // piece (`StandOffAgain`). Where one of them finds none, every text moved goes back and every
  // leader withdrawn is drawn again.
  bool StandOffThrough(std::size_t i, const std::vector<CPlace>& places, bool again) {
    int tries = kPushTries;
    for (const CPlace& p : places) {
      std::vector<std::size_t> blocking;
      if (!FreeToStandOff(i, p) || !LeaderBlockers(i, p.leader, again, blocking)) continue;
      if (tries-- == 0) break;
      const std::size_t mark = m_moves.size(), strokes = m_added.size(),
                        withdrawn = m_withdrawn.size();
      StandOffAt(i, p);
      bool moved = true;
      for (const std::size_t k : blocking)
        if (!(moved = StandsOff(k) ? StandOffAgain(k) : MoveOffLeader(k))) break;
      if (moved && LeaderClear(i, p.leader) && !Crowded(i, p.box)) return true;
      PutBack(mark);
      WithdrawStrokes(strokes);
      RestoreLeaders(withdrawn);
    }
    return false;
  }
  // Text i, a label with no place off its piece either, takes the nearest of its first few places
  // along its piece that no stroke runs through where the texts it would crowd (two at most, each
  // one that may move or that stands off with a leader this arrangement drew) move off it or
  // stand off near their pieces, again for one standing off already: a label by a lap among
  // fifteen bars at 1:300, where the neighbouring piece's label stood off just over its own bar,
  // on the one stretch where the label clears another chain's bar end. Where one of them finds
  // no place, every text moved goes back and every leader withdrawn is drawn again.
  bool SlideThrough(std::size_t i) {
    if (!Slides(m_texts[i]) || m_texts[i].angle != 0) return false;
    int tries = kPushTries;
    for (const CWalkText& at : PlacesOf(i, false)) {
      const CTextBox box = BoxOf(at, m_size);
      if (!InRoom(box) || Crossed(box)) continue;
      std::vector<std::size_t> crowding;
      bool movable = true;
      m_textCells.Any(box.left - m_gap, box.foot - m_gap, box.right + m_gap, box.top + m_gap,
                      [&](int j) {
                        const std::size_t k = static_cast<std::size_t>(j);
                        if (k == i || !BoxesOverlap(box, m_boxes[k], -m_gap) ||
                            std::find(crowding.begin(), crowding.end(), k) != crowding.end())
                          return false;
                        crowding.push_back(k);
                        movable = (StandsOff(k) || Shiftable(m_texts[k])) &&
                                  crowding.size() <= 2;
                        return !movable;
                      });
      if (!movable) continue;
      if (tries-- == 0) break;
      const std::size_t mark = m_moves.size(), strokes = m_added.size(),
                        withdrawn = m_withdrawn.size();
      StandAt(i, at, box);
      bool moved = true;
      for (const std::size_t k : crowding)
        if (!(moved = StandsOff(k) ? StandOffAgain(k) : Move(k) || StandOffNearOrFar(k))) break;
      if (moved && FreeAt(i, box)) return true;
      PutBack(mark);
      WithdrawStrokes(strokes);
      RestoreLeaders(withdrawn);
    }
    return false;
  }
  // Text k, in the way of another's leader, moves off it to its nearest free place (`Move`),
  // else to its nearest place where its neighbours make room (`MakeRoom`), else stands off its
  // own piece (`StandOffNearOrFar`): on a page packed by the run's end at 1:300, a lap's or leg's
  // length or a label with no free place of its own finds one along its bar once a neighbour
  // moves a step, and keeps by its piece, leaving the room off the lanes to the texts that must
  // stand off.
  bool MoveOffLeader(std::size_t k) { return Move(k) || MakeRoom(k) || StandOffNearOrFar(k); }
  // Text k, in the way of another's leader, stands off its own piece near it, else farther
  // (kStandOffFar): a lap's length among fifteen close bars, whose near places the leaders of
  // the labels and lengths around it that stood off before it run through.
  bool StandOffNearOrFar(std::size_t k) {
    return StandOff(k, kStandOffRows, 0) || StandOff(k, kStandOffFar, kStandOffFar);
  }
  // The texts a leader from text i runs through, into `blocking`; false where one may not move
  // off it (it may not move, or it stands off with a leader, unless `again` and this arrangement
  // drew that leader) or where more than two do.
  bool LeaderBlockers(std::size_t i, const CBarLine& leader, bool again,
                      std::vector<std::size_t>& blocking) {
    const double reach = leader.width / 2 + m_margin;
    bool movable = true;
    m_textCells.Any(std::min(leader.x1, leader.x2) - reach, std::min(leader.y1, leader.y2) - reach,
                    std::max(leader.x1, leader.x2) + reach, std::max(leader.y1, leader.y2) + reach,
                    [&](int j) {
                      const std::size_t k = static_cast<std::size_t>(j);
                      if (k == i || !LineCrosses(m_boxes[k], leader, m_size, m_margin) ||
                          std::find(blocking.begin(), blocking.end(), k) != blocking.end())
                        return false;
                      blocking.push_back(k);
                      movable = ((again && StandsOff(k)) ||
                                 (Movable(m_texts[k]) && !m_texts[k].leader)) &&
                                blocking.size() <= 2;
                      return !movable;
                    });
    return movable;
  }
  // The strokes added since there were `count` of them withdrawn: each is kept where it was
  // listed, a line far off every text.
  void WithdrawStrokes(std::size_t count) {
    for (std::size_t k = count; k < m_added.size(); ++k) m_added[k] = kWithdrawn;
  }
  // Whether text k stands off its piece with a leader this arrangement drew.
  bool StandsOff(std::size_t k) const { return m_texts[k].leader && m_leaderOf.count(k) != 0; }
  // Text k, standing off with a leader, stands off its piece again near it, its old leader
  // withdrawn (kept in `m_withdrawn`, so that a way that does not clear puts it back); false
  // where it finds no other place: it stays with its leader.
  bool StandOffAgain(std::size_t k) {
    const std::size_t stroke = m_leaderOf.at(k), withdrawn = m_withdrawn.size();
    m_withdrawn.emplace_back(k, stroke, m_added[stroke]);
    m_added[stroke] = kWithdrawn;
    if (StandOff(k, kStandOffRows, 0)) return true;
    RestoreLeaders(withdrawn);
    return false;
  }
  // The leaders withdrawn since there were `count` of them put back, each to its text.
  void RestoreLeaders(std::size_t count) {
    while (m_withdrawn.size() > count) {
      const auto [k, stroke, line] = m_withdrawn.back();
      m_added[stroke] = line;
      m_leaderOf[k] = stroke;
      m_withdrawn.pop_back();
    }
  }
  // A stroke drawn after the texts were collected (a leader): every text after it keeps clear.
  void AddStroke(const CBarLine& line) {
    m_added.push_back(line);
    m_strokes.push_back(&m_added.back());
    m_laneOf.push_back(-1);
    m_lineCells.AddLine(static_cast<int>(m_strokes.size() - 1), line);
  }

  std::vector<CWalkText>& m_texts;
  const std::vector<CWalkText> m_walked;  // the texts where the walk put them
  const std::vector<std::vector<CBarLine>>& m_lanes;
  mutable std::map<std::tuple<int, double, double, double, int>, double> m_lifts;
  const CTextRoom m_room;
  const double m_size, m_gap, m_margin;
  std::vector<CTextBox> m_boxes;
  std::vector<const CBarLine*> m_strokes;
  std::vector<int> m_laneOf;
  CCellGrid m_textCells, m_lineCells;
  // While `StandOffPlaces` reckons its rows: the items of the stretches of cells read so far.
  CCellItems* m_rowStrokes = nullptr;
  CCellItems* m_rowTexts = nullptr;
  double m_reach = 0;  // the farthest a stroke's ink and the margin reach off its line
  std::vector<std::tuple<std::size_t, CWalkText, CTextBox>> m_moves;
  // The places the text making room may still try (`MakeRoom`, `Push`).
  int m_pushBudget = 0;
  std::deque<CBarLine> m_added;  // the strokes added after the texts were collected (leaders)
  // A withdrawn stroke: a line far off every text, kept where it was listed.
  static constexpr CBarLine kWithdrawn{1e12, 1e12, 1e12, 1e12, 0};
  std::map<std::size_t, std::size_t> m_leaderOf;  // a text standing off: its leader in m_added
  // The leaders withdrawn from texts standing off again: the text, its leader and the line.
  std::vector<std::tuple<std::size_t, std::size_t, CBarLine>> m_withdrawn;
};

}  // namespace

int ArrangeTexts(std::vector<CWalkText>& texts, const std::vector<CBarLine>& lines, double size,
                 const std::vector<std::vector<CBarLine>>& lanes, const CTextRoom& room) {
  if (size <= 0 || texts.empty()) return 0;
  CTextArranger arranger(texts, lines, size, lanes, room);
  arranger.Run();
  return arranger.Faults();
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
