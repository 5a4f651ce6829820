/*
 * Draws a shape record onto a painter, with its labels when asked. DrawShapeFigure walks the used
 * fields twice, elements first and labels after, so that text lies over the lines. A field's
 * Status picks both the pen and the element kind, and its Detail text is parsed into numbers that
 * CBoxMap turns from percentages of the figure box into device points. Nothing is kept between
 * calls; an element whose numbers fail its range test is left out and the rest are still drawn.
 */
#include "common/rebar/shapefigure.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "common/rebar/rounding.h"

namespace {

// Truncates towards zero into the int range: numbers come from the catalogue, and a huge one
// must give a far-away point, not undefined behaviour.
int TruncToInt(double v) {
  // NaN compares false with both limits below, so without this test it would reach the cast.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

int AddSat(int a, int b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

// Reads up to `count` integers joined by "-" ("%d-%d-..." as the C library would read them:
// blanks before a number, an optional sign). Numbers that are not there stay -1; a number too
// large for an int is held at the int limits, which every range test rejects.
template <std::size_t N>
std::array<int, N> ReadNumbers(const std::string& detail) {
  std::array<int, N> n;
  n.fill(-1);
  std::size_t pos = 0;
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) {
      // The separator must follow the digits directly, and it is consumed before a sign is looked
      // for: "10-20" gives 10 and 20, "10--5" gives 10 and -5, and "10 -20" stops after 10.
      if (pos >= detail.size() || detail[pos] != '-') break;
      ++pos;
    }
    while (pos < detail.size() && std::isspace(static_cast<unsigned char>(detail[pos]))) ++pos;
    bool negative = false;
    if (pos < detail.size() && (detail[pos] == '+' || detail[pos] == '-'))
      negative = detail[pos++] == '-';
    if (pos >= detail.size() || !std::isdigit(static_cast<unsigned char>(detail[pos]))) break;
    std::int64_t v = 0;
    while (pos < detail.size() && std::isdigit(static_cast<unsigned char>(detail[pos]))) {
      // Capping at each digit keeps v * 10 far from 64-bit overflow however long the text is. The
      // cap is INT_MAX + 1 so that a negated value can still reach INT_MIN.
      v = std::min<std::int64_t>(v * 10 + (detail[pos] - '0'), std::int64_t{INT_MAX} + 1);
      ++pos;
    }
    if (negative) v = -v;
    n[i] = static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
  }
  return n;
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Also refuses incomplete details, since a number that was not read is -1.
template <std::size_t N>
bool AllPercent(const std::array<int, N>& n) {
  return std::all_of(n.begin(), n.end(), [](int v) { return InRange(v, 0, 99); });
}

// Percentages of the figure box to device units.
class CBoxMap {
 public:
  // One percent is a hundredth of the absolute width or height, so only `left` and `top` fix the
  // origin. With the axis pointing up the vertical factor is negative: top 100 and bottom 0 put 25
  // percent at 100 - 25 = 75.
  CBoxMap(int left, int top, int right, int bottom, EFigureYAxis yAxis)
      : m_left(left),
        m_top(top),
        m_sx(std::fabs(static_cast<double>(right) - left) * 0.01),
        m_sy(std::fabs(static_cast<double>(bottom) - top) *
             (yAxis == EFigureYAxis::Up ? -0.01 : 0.01)) {}
  int X(int p) const { return AddSat(m_left, TruncToInt(p * m_sx)); }
  int Y(int p) const { return AddSat(m_top, TruncToInt(p * m_sy)); }
  // Dx and Dy give distances without the origin; Dy keeps the axis sign, so subtracting it moves
  // up on the figure under either axis.
  int Dx(double r) const { return TruncToInt(r * m_sx); }
  int Dy(double r) const { return TruncToInt(r * m_sy); }
  CFigPoint P(int x, int y) const { return {X(x), Y(y)}; }
  CFigRect R(int x1, int y1, int x2, int y2) const { return {X(x1), Y(y1), X(x2), Y(y2)}; }

 private:
  int m_left, m_top;
  double m_sx, m_sy;
};

// Half-ellipse hook at (x, y): the tens digit of c says along which direction the chord lies
// and to which side it bulges, the units digit on which side of the point it lies.
void DrawHook(IShapePainter& p, const CBoxMap& m, int x, int y, int r, int c) {
  // The ellipse spans 2r percent along the chord and reaches 2r percent away from it. Arcs run
  // counterclockwise as seen, so the order of the two end points picks the half: 14 and 24 share
  // one box and differ only in that order.
  const int xc = m.X(x), yc = m.Y(y);
  const int dx = m.Dx(2.0 * r), dy = m.Dy(2.0 * r);
  const int l = AddSat(xc, -dx), rr = AddSat(xc, dx), t = AddSat(yc, -dy), b = AddSat(yc, dy);
  switch (c) {
    case 14: p.Arc({xc, t, rr, b}, {rr, yc}, {xc, yc}); break;  // upper half, right
    case 13: p.Arc({l, t, xc, b}, {xc, yc}, {l, yc}); break;    // upper half, left
    case 24: p.Arc({xc, t, rr, b}, {xc, yc}, {rr, yc}); break;  // lower half, right
    case 23: p.Arc({l, t, xc, b}, {l, yc}, {xc, yc}); break;    // lower half, left
    case 31: p.Arc({l, t, rr, yc}, {xc, t}, {xc, yc}); break;   // left half, above
    case 32: p.Arc({l, yc, rr, b}, {xc, yc}, {xc, b}); break;   // left half, below
    case 41: p.Arc({l, t, rr, yc}, {xc, yc}, {xc, t}); break;   // right half, above
    case 42: p.Arc({l, yc, rr, b}, {xc, b}, {xc, yc}); break;   // right half, below
    // Codes such as 11 or 33 pass the caller's digit test but have no hook, and draw nothing.
    default: break;
  }
}

void DrawSquareSpiral(IShapePainter& p, const CBoxMap& m) {
  auto seg = [&](int x1, int y1, int x2, int y2) { p.Line(m.P(x1, y1), m.P(x2, y2)); };
  seg(10, 10, 10, 20);
  seg(10, 20, 20, 20);
  int a = 20, b = 20;
  // Each turn starts at (b, a) on the diagonal and ends 8 further along it, because e - d is 8 for
  // every k. At k = 0 the path runs (20,20), (20,12), (12,12), (12,28), (28,28), where the next
  // turn starts. The last turn, from (84,84), stops half way at (52,52).
  for (int k = 0; k <= 24; k += 3) {
    const int d = 8 + k;
    seg(b, a, b, a - d);
    seg(b, a - d, b - d, a - d);
    if (k == 24) break;
    const int e = k + 16;
    seg(b - d, a - d, b - d, a - d + e);
    seg(b - d, a - d + e, b - d + e, a - d + e);
    a += 8;
    b += 8;
  }
}

void DrawCircularSpiral(IShapePainter& p, const CBoxMap& m) {
  // Six growing ellipses shifted along the diagonal, from the box 10..40 to 35..90. Two arcs with
  // exchanged ends close each one.
  for (int i = 0; i < 6; ++i) {
    const int lo = 10 + 5 * i, hi = 40 + 10 * i;
    const CFigPoint a = m.P(lo, lo), b = m.P(hi, hi);
    const CFigRect box{a.x, a.y, b.x, b.y};
    p.Arc(box, a, b);
    p.Arc(box, b, a);
  }
}

void DrawElement(IShapePainter& p, const CBoxMap& m, int kind, const std::string& detail) {
  switch (kind) {
    // The three kinds share one geometry; kind 5 differs by the dotted pen that DrawShapeFigure
    // has set before.
    case 1:
    case 10:
    case 5: {
      auto n = ReadNumbers<4>(detail);
      if (AllPercent(n)) p.Line(m.P(n[0], n[1]), m.P(n[2], n[3]));
      break;
    }
    case 2: {
      auto n = ReadNumbers<8>(detail);
      if (AllPercent(n)) p.Arc(m.R(n[0], n[1], n[2], n[3]), m.P(n[4], n[5]), m.P(n[6], n[7]));
      break;
    }
    case 3: {
      auto n = ReadNumbers<4>(detail);
      if (AllPercent(n)) p.Ellipse(m.R(n[0], n[1], n[2], n[3]), IShapePainter::EFill::CurrentBrush);
      break;
    }
    case 4:
    case 6: {
      // Centre and half size, without a percentage test: a huge number is held at the int limits
      // by TruncToInt and AddSat. The half size scales separately with width and height, so a box
      // that is not square stretches the mark.
      auto n = ReadNumbers<3>(detail);
      const int x = m.X(n[0]), y = m.Y(n[1]), dx = m.Dx(n[2]), dy = m.Dy(n[2]);
      const int a = AddSat(x, -dx), b = AddSat(x, dx), c = AddSat(y, -dy), d = AddSat(y, dy);
      if (kind == 4) {
        p.Ellipse({a, c, b, d}, IShapePainter::EFill::SolidBlack);
      } else {
        p.Line({a, c}, {b, d});
        p.Line({a, d}, {b, c});
      }
      break;
    }
    case 7: {
      // The full outline is made of two arcs, top to bottom and back, not of an Ellipse with its
      // fill. Only centre and radius are tested, so the outline may extend beyond the figure box.
      auto n = ReadNumbers<3>(detail);
      const int x = n[0], y = n[1], r = n[2];
      if (!InRange(x, 0, 99) || !InRange(y, 0, 99) || !InRange(r, 1, 99)) break;
      const CFigRect box = m.R(x - r, y - r, x + r, y + r);
      p.Arc(box, m.P(x, y - r), m.P(x, y + r));
      p.Arc(box, m.P(x, y + r), m.P(x, y - r));
      break;
    }
    case 8: {
      // Centre and radius, then the point where the arc starts and the point where it ends.
      auto n = ReadNumbers<7>(detail);
      const int x = n[0], y = n[1], r = n[2];
      if (!InRange(x, 0, 99) || !InRange(y, 0, 99) || !InRange(r, 1, 99) ||
          !InRange(n[3], 0, 99) || !InRange(n[4], 0, 99) || !InRange(n[5], 1, 99) ||
          !InRange(n[6], 0, 99))
        break;
      p.Arc(m.R(x - r, y - r, x + r, y + r), m.P(n[3], n[4]), m.P(n[5], n[6]));
      break;
    }
    case 9: {
      auto n = ReadNumbers<4>(detail);
      if (!InRange(n[0], 0, 99) || !InRange(n[1], 0, 99) || !InRange(n[2], 1, 99) ||
          !InRange(n[3], 11, 99) || !InRange(n[3] % 10, 1, 4))
        break;
      DrawHook(p, m, n[0], n[1], n[2], n[3]);
      break;
    }
    case 11: {
      // A missing number reads as -1 and so draws neither spiral.
      auto n = ReadNumbers<1>(detail);
      if (n[0] == 0) DrawSquareSpiral(p, m);
      if (n[0] == 1) DrawCircularSpiral(p, m);
      break;
    }
    default:
      break;
  }
}

// Even positions anchor at the top and odd ones at the bottom, in the pairs left, centre, right;
// any value outside 1..5 is top left.
ELabelAnchor AnchorOf(int textStandardPosition) {
  switch (textStandardPosition) {
    case 1: return ELabelAnchor::BottomLeft;
    case 2: return ELabelAnchor::TopCentre;
    case 3: return ELabelAnchor::BottomCentre;
    case 4: return ELabelAnchor::TopRight;
    case 5: return ELabelAnchor::BottomRight;
    default: return ELabelAnchor::TopLeft;
  }
}

}  // namespace

int LabelFontHeight(int textSize, int boxHeight, double scale) {
  // Written as a negation so that NaN falls back to 1 as well as zero and negative scales.
  if (!(scale > 0)) scale = 1.0;
  const int twoPercent = TruncToInt(std::fabs(static_cast<double>(boxHeight)) * 0.02);
  // The minimum of 7 applies before scaling back, so small figures keep legible text. Height 800
  // at scale 2 gives 16 / 2 = 8, and text size 2 then gives 2 * 8 * 2 = 32; height 200 at scale 1
  // gives 4, raised to 7, hence 14.
  const int unit = std::max(7, TruncToInt(std::round(twoPercent / scale)));
  return TruncToInt(std::fabs(static_cast<double>(textSize)) * unit * scale);
}

// With the comment "D" and the label "13", position 1 gives "D13" and any other position "13D".
std::string LabelText(const CShapeFieldRecord& field, const std::string& label) {
  if (field.TextComment.empty()) return label;
  return field.TextCommnetPos == 1 ? field.TextComment + label : label + field.TextComment;
}

void DrawShapeFigure(const CShapeRecord* shape,
                     const std::array<std::string, kShapeFieldCount>* labels, bool drawLabels,
                     IShapePainter* painter, int penWidth, int left, int top, int right,
                     int bottom, EFigureYAxis yAxis, int highlight, int labelScale) {
  if (painter == nullptr || shape == nullptr) return;
  const CBoxMap map(left, top, right, bottom, yAxis);
  const double scale = painter->Scale();
  // Bounds both loops to the field array; a count of zero or less draws nothing.
  const int used = std::min(shape->AvailablePoint, kShapeFieldCount);

  for (int i = 0; i < used; ++i) {
    const CShapeFieldRecord& f = shape->Fields[static_cast<std::size_t>(i)];
    if (f.Status == 0) continue;
    const IShapePainter::EPenColour colour =
        i == highlight ? IShapePainter::EPenColour::Red : IShapePainter::EPenColour::Black;
    // The dotted pen stays 1 wide whatever `penWidth` and the scale are. A `highlight` that is no
    // used index leaves every element black.
    if (f.Status == 5)
      painter->SetPen(IShapePainter::EPen::Dotted, 1, colour);
    else
      painter->SetPen(IShapePainter::EPen::Solid, TruncToInt(penWidth * scale), colour);
    DrawElement(*painter, map, f.Status, f.Detail);
  }

  if (!drawLabels || labels == nullptr) return;
  const int boxHeight = TruncToInt(std::fabs(static_cast<double>(bottom) - top));
  for (int j = 0; j < used; ++j) {
    const CShapeFieldRecord& f = shape->Fields[static_cast<std::size_t>(j)];
    // A field needs a non-zero Status to be labelled, even though its label is placed by its own
    // position and not by the element drawn.
    if (f.Status == 0 || f.TextSize == 0) continue;
    painter->Text(LabelText(f, (*labels)[static_cast<std::size_t>(j)]),
                  map.P(f.DisplayPositionX, f.DisplayPositionY),
                  AnchorOf(f.TextStandardPosition),
                  LabelFontHeight(SaturatingMul(f.TextSize, labelScale), boxHeight, scale));
  }
}
