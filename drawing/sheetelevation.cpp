// The elevation of the girder on a sheet page: one lane per distinct bar chain (identical chains
// drawn once with their count), pieces labelled with diameter, count and length, joints, legs
// and end marks. The screen and the DXF forms run one walk over the engine's segment table; what
// differs (the mapping of model positions, the marks) is the job of the output. The DXF's texts
// are the print's: the walk runs once more on the sheet's own paper and writes only its texts,
// where the print has their glyphs.
// The plan of one bar layer runs the same walk with the girder's width (z) as the sheet's y:
// every chain of the layer on its own, no lanes, vertical pieces seen end-on as circles.
// A leg's or a lap's length that would stand nearer another text than a visible gap, or have a
// bar stroke (a piece, a leg, an end mark) through it, stands elsewhere by its bar, and a label
// with another lane's stroke through it slides along its piece (`ArrangeTexts`,
// elevationtexts.h); every other text stays where the walk puts it, the labels clear of their own
// bars (`LabelLift`).
// Nothing is kept between drawings; a drawing hands back where the view should scroll.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "common/platform/text.h"
#include "common/rebar/rounding.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/draw.h"
#include "drawing/elevationtexts.h"
#include "drawing/sheetview.h"
#include "members/beam/girdercalcengine.h"

namespace rbdraw {

namespace {

constexpr double kRadToTenths = 572.9582790879778;
constexpr int kLanes = 50;
constexpr int kPageSpans = 4;
constexpr int kZoneSlots = 5;
// The size of every text of the view, sheet mm.
constexpr double kFontMm = 3;
// The DXF's joint marks in drawing units, whatever the scale: a lap's tick and a weld's upright
// reach 60 units (0.43 mm) off the bar, short of the printed labels' glyphs, which stand on the
// bar from their font's descent (0.59 mm of the 3 mm font) and hang below it by the part of
// their box above the capitals (0.46 mm); a weld's circle is 50 units in radius, a mechanical
// joint's upright 50 units either side with a box of 25.
constexpr int kDxfTick = 60;
constexpr int kDxfWeldRadius = 50;
constexpr int kDxfMechanicalUpright = 50;

enum class EPen { Medium, Thin, Red };
enum class EGroup { Top, Bottom, Web, None };

// The unit of an end mark on screen and paper: half a millimetre of the sheet (one unit where a
// millimetre is one). The mark is an upright of 3 units either side of its bar and a filled box
// 4 units long and 2 either side, towards the bar.
int EndMarkUnit(double u, double a) {
  const int s = Trunc(u * a);
  return s >= 2 ? s / 2 : s;
}
// The strokes of an end mark at (x, y), as bar strokes a text keeps clear of: its upright, the
// box's sides and a diagonal through its filling.
void AddEndMarkStrokes(std::vector<CBarLine>& strokes, int x, int y, bool atStart, int s) {
  const double x0 = x, x1 = atStart ? x + 4 * s : x - 4 * s;
  const double up = y + 3 * s, down = y - 3 * s, top = y + 2 * s, foot = y - 2 * s;
  for (const CBarLine& l : {CBarLine{x0, down, x0, up}, CBarLine{x0, top, x1, top},
                            CBarLine{x1, top, x1, foot}, CBarLine{x1, foot, x0, foot},
                            CBarLine{x0, foot, x1, top}})
    strokes.push_back(l);
}

EGroup GroupOf(int kind) {
  if (kind >= 0 && kind <= 2) return EGroup::Top;
  if (kind >= 3 && kind <= 5) return EGroup::Bottom;
  if (kind == 6) return EGroup::Web;
  return EGroup::None;
}

// What the walk draws, in the output's own units.
class IElevationOut {
 public:
  virtual ~IElevationOut() = default;
  virtual void Line(int x1, int y1, int x2, int y2, EPen pen) = 0;
  // The text with its reference point at (x, y): `align` as on screen, `angle` in tenths of a
  // degree counterclockwise on the sheet.
  virtual void Text(int x, int y, const std::string& text, ETextAlign align, int angle) = 0;
  virtual void EndMark(int x, int y, bool atStart) = 0;
  virtual void LapTick(int px, int py) = 0;
  virtual void LapLine(int x1, int y1, int x2, int y2) = 0;
  // A weld or mechanical joint at (px, py); returns the half width the pieces stop short of it.
  virtual int WeldMark(int px, int py) = 0;
  virtual int MechanicalMark(int px, int py) = 0;
  // The height of a lap tick above the joint.
  virtual int TickHeight() const = 0;
  // The size of the texts' font in the output's units, 0 where no text is drawn.
  virtual double FontSize() const = 0;
  // A vertical piece of the plan, seen end-on: a white circle of radius r around the piece's
  // ends, drawn thin (red when highlighted). Only the screen draws plans.
  virtual void EndOnCircle(int x1, int y1, int x2, int y2, int r, bool red) = 0;
};

// The mapping of one page: model x and y to the output's units, lane bases, offsets.
struct CElevationMap {
  bool dxf = false;
  double u = 10, a = 1;
  int N = 100;
  int K = 0;   // model x of the page's first axis
  int J = 0;   // output x of that axis
  int yTop = 0, yMid = 0, yBot = 0;
  int hTerm = 0, hTermWeb = 0;  // the band height's share of the bottom and web bases
  int D = 0;                    // the odd lanes' shift
  int d30 = 0;
  // The plan: y of a model z is yPlan - trunc((z - zmin) V u a), V sheet mm per model mm.
  bool plan = false;
  int yPlan = 0;
  double zmin = 0, V = 0;
  int d60 = 0;

  // DXF: J is the page's first axis in drawing units; model lengths and heights at the page's
  // scale in the sheet's mm mapping, as on paper.
  int X(double x) const {
    if (dxf) return J + Trunc((x - K) * a * kDxfPerMmX / N);
    return J + Trunc(u * a * x / N - static_cast<double>(Trunc(u * K)) * a / N);
  }
  int LaneOffset(int lane) const {
    return dxf ? Trunc(5 * lane * a * kDxfPerMmY) : Trunc(5 * lane * u * a);
  }
  int Base(EGroup g, int lane) const {
    switch (g) {
      case EGroup::Top: return yTop - LaneOffset(lane);
      case EGroup::Bottom: return yBot + hTerm + LaneOffset(lane);
      case EGroup::Web: return yMid - LaneOffset(lane) + hTermWeb;
      case EGroup::None: break;
    }
    return yMid;
  }
  int Y(int base, double y) const {
    return dxf ? base + Trunc(y * a * kDxfPerMmY / N) : base + Trunc(u * a * y / N);
  }
  // The output y of a model point: by its height in the elevation, by its z in the plan.
  int PY(int base, const CPoint3& p) const {
    return plan ? yPlan - Trunc((p.z - zmin) * V * u * a) : Y(base, p.y);
  }
  // Joint point offsets.
  int PX(double px) const { return dxf ? Trunc(px * a * kDxfPerMmX / N) : Trunc(u * px * a / N); }
  int PYOffset(const CPoint3& P) const {
    if (plan) return -Trunc(u * P.z * V * a);
    return dxf ? Trunc(P.y * a * kDxfPerMmY / N) : Trunc(u * P.y * a / N);
  }
  // The direction of a segment on the sheet, tenths of a degree counterclockwise.
  int Angle(const CBarSegment& s) const {
    const double dx = s.m_End.x - s.m_Start.x;
    if (plan) {
      // The plan's y falls as z grows.
      const double dz = s.m_End.z - s.m_Start.z;
      return Trunc(std::atan2(-u * dz * V * a, u * dx * a / N) * kRadToTenths);
    }
    const double dy = s.m_End.y - s.m_Start.y;
    return Trunc(std::atan2(u * dy, u * dx) * kRadToTenths);
  }
  // How far the pieces stop short of a pressure weld and of a mechanical joint.
  int WeldHalf() const { return dxf ? 50 : d30; }
  int MechanicalHalf() const { return dxf ? 25 : 2 * d30; }
  // Model x of an output x.
  double ModelX(int m) const {
    if (dxf) return K + (m - J) * static_cast<double>(N) / (a * kDxfPerMmX);
    return K + static_cast<double>((m - J) / static_cast<int>(u)) * N / a;
  }
};

class CSheetOut : public IElevationOut {
 public:
  CSheetOut(ISheetPainter* p, double u, double a, int d30) : m_p(p), m_d30(d30) {
    m_thin = {EPenStyle::Solid, Trunc(0.2 * u * a), kBlack};
    m_medium = {EPenStyle::Solid, Trunc(0.5 * u * a), kBlack};
    m_red = {EPenStyle::Solid, Trunc(0.5 * u * a), MakeRgb(255, 0, 0)};
    m_thinRed = {EPenStyle::Solid, Trunc(0.2 * u * a), MakeRgb(255, 0, 0)};
    m_s = EndMarkUnit(u, a);
    CDraw::InitLogFont(m_font);
    m_font.lfHeight = Trunc(kFontMm * u * a);
  }
  void Line(int x1, int y1, int x2, int y2, EPen pen) override {
    m_p->SelectPen(pen == EPen::Thin ? m_thin : pen == EPen::Red ? m_red : m_medium);
    m_p->MoveTo(x1, y1);
    m_p->LineTo(x2, y2);
    m_p->SelectPen(m_medium);
  }
  void Text(int x, int y, const std::string& text, ETextAlign align, int angle) override {
    CLogFont f = m_font;
    // The sheet painter's y runs upwards on screen as on paper: a label turns with its bar on
    // both, as printed.
    f.lfEscapement = angle;
    m_p->SelectFont(f);
    m_p->SetTextAlign(align);
    m_p->TextOut(x, y, text);
  }
  void EndMark(int x, int y, bool atStart) override {
    m_p->SelectPen(m_thin);
    m_p->MoveTo(x, y + 3 * m_s);
    m_p->LineTo(x, y - 3 * m_s);
    m_p->Rectangle(x, y + 2 * m_s, atStart ? x + 4 * m_s : x - 4 * m_s, y - 2 * m_s);
    m_p->SelectPen(m_medium);
  }
  void LapTick(int px, int py) override {
    m_p->MoveTo(px, py + m_d30);
    m_p->LineTo(px, py);
  }
  void LapLine(int x1, int y1, int x2, int y2) override {
    m_p->SelectPen(CSheetPen{EPenStyle::Dot, 1, kBlack});
    m_p->MoveTo(x1, y1);
    m_p->LineTo(x2, y2);
    m_p->SelectPen(m_medium);
  }
  int WeldMark(int px, int py) override {
    m_p->Ellipse(px - m_d30, py + m_d30, px + m_d30, py - m_d30);
    return m_d30;
  }
  int MechanicalMark(int px, int py) override {
    m_p->Rectangle(px - 2 * m_d30, py + m_d30, px + 2 * m_d30, py - m_d30);
    return 2 * m_d30;
  }
  int TickHeight() const override { return m_d30; }
  double FontSize() const override { return m_font.lfHeight; }
  void EndOnCircle(int x1, int y1, int x2, int y2, int r, bool red) override {
    m_p->SelectPen(red ? m_thinRed : m_thin);
    const CSheetBrush brush = m_p->SelectBrush(CSheetBrush{EBrushKind::White, kWhite});
    m_p->Ellipse(x1 - r, y1 + r, x2 + r, y2 - r);
    m_p->SelectBrush(brush);
    m_p->SelectPen(m_medium);
  }
  const CSheetPen& Medium() const { return m_medium; }

 private:
  ISheetPainter* m_p;
  CSheetPen m_thin, m_medium, m_red, m_thinRed;
  CLogFont m_font;
  int m_s = 1;
  int m_d30 = 0;
};

class CDxfOut : public IElevationOut {
 public:
  explicit CDxfOut(CDxfWriter& w) : m_w(w) {}
  void Line(int x1, int y1, int x2, int y2, EPen) override {
    m_w.MoveToJoined(x1, y1);
    m_w.LineToJoined(x2, y2);
  }
  // The DXF's texts are the print's (`CPrintedTextOut`).
  void Text(int, int, const std::string&, ETextAlign, int) override {}
  void EndMark(int x, int y, bool atStart) override {
    Plain(x, y + 50, x, y - 50);
    m_w.Rectangle(x, y + 25, atStart ? x + 25 : x - 25, y - 25);
  }
  void LapTick(int px, int py) override { Plain(px, py + kDxfTick, px, py); }
  void LapLine(int x1, int y1, int x2, int y2) override { Plain(x1, y1, x2, y2); }
  int WeldMark(int px, int py) override {
    Plain(px, py + kDxfTick, px, py - kDxfTick);
    m_w.Circle(px, py, kDxfWeldRadius);
    return kDxfWeldRadius;
  }
  int MechanicalMark(int px, int py) override {
    Plain(px, py + kDxfMechanicalUpright, px, py - kDxfMechanicalUpright);
    m_w.Rectangle(px - 25, py + 25, px + 25, py - 25);
    return 25;
  }
  int TickHeight() const override { return kDxfTick; }
  double FontSize() const override { return 0; }
  // Plans are not written as DXF.
  void EndOnCircle(int, int, int, int, int, bool) override {}

 private:
  void Plain(int x1, int y1, int x2, int y2) {
    m_w.MoveTo(x1, y1);
    m_w.LineTo(x2, y2);
  }
  CDxfWriter& m_w;
};

// The texts of the walk on the sheet's own paper (A3 at the paper factor 1, 0.1 mm units from
// the sheet's lower-left corner, times the DXF's scale), written into the DXF where the print
// has them (`DxfSheetText`); nothing else is drawn. The joints' half widths are the print's, so
// the pieces and their labels' points are the printed ones: the print stands a label at the
// whole millimetre its piece's middle falls in.
class CPrintedTextOut : public IElevationOut {
 public:
  CPrintedTextOut(CDxfWriter& w, const CElevationMap& map) : m_w(w), m_map(map) {}
  void Line(int, int, int, int, EPen) override {}
  // The sheet at the DXF's scale a, as the DXF's lines.
  void Text(int x, int y, const std::string& text, ETextAlign align, int angle) override {
    DxfSheetText(m_w, DxfSheetX(x / m_map.u), DxfSheetY(y / m_map.u), text, align,
                 kFontMm * m_map.a, angle);
  }
  void EndMark(int, int, bool) override {}
  void LapTick(int, int) override {}
  void LapLine(int, int, int, int) override {}
  int WeldMark(int, int) override { return m_map.WeldHalf(); }
  int MechanicalMark(int, int) override { return m_map.MechanicalHalf(); }
  int TickHeight() const override { return m_map.d30; }
  // The print's font, as `CSheetOut` on paper has it.
  double FontSize() const override { return Trunc(kFontMm * m_map.u * m_map.a); }
  void EndOnCircle(int, int, int, int, int, bool) override {}

 private:
  CDxfWriter& m_w;
  const CElevationMap& m_map;
};

double Norm(const CPoint3& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }
CPoint3 Minus(const CPoint3& p, const CPoint3& q) { return {p.x - q.x, p.y - q.y, p.z - q.z}; }
CPoint3 Plus(const CPoint3& p, const CPoint3& q) { return {p.x + q.x, p.y + q.y, p.z + q.z}; }

// How far a label set centred on its foot at (x, y), `width` long and `height` high, turned
// `angle` tenths of a degree, is to be moved off its bar (perpendicular to itself, away from the
// bar) so that no piece of the bar runs through its box: 0 where none does. The label stands on
// its bar at its point; a piece beside the label's ends does not count, nor one that rises no
// more than `clear` above the label's foot. Where the bar bends under the label (a haunch's
// slope meeting its level part) the label is lifted until it stands on the highest piece that
// would cross it.
double LabelLift(const std::vector<CBarLine>& bar, double x, double y, double width,
                 double height, int angle, double clear) {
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
      if (hi - lift > clear && lo - lift < height) return false;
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

// The walk of one page.
class CElevationWalk {
 public:
  CElevationWalk(const CBarSheetsDoc& doc, int page, const CElevationMap& map, IElevationOut& out)
      : m_doc(doc), m_e(*doc.m_EngineRef), m_map(map), m_out(out) {
    m_first = page >= 0 && page < kMaxSheetPages ? doc.m_PageFirstSpan[static_cast<size_t>(page)]
                                                  : 0;
  }

  // The elevation, or with `layer` 0..5 the plan of the bars of that kind. The plan draws
  // identical chains each on its own: they lie side by side across the girder.
  void Run(int layer = -1) {
    m_e.MarkAllSegments();
    for (int guard = 0; guard < CGirderCalcEngine::kMaxSegments; ++guard) {
      const int h = m_e.FindFirstUsedItem();
      if (h < 0) break;
      const CBarSegment* head = m_e.GetSegment(h);
      const int n = m_map.plan ? 1 : m_e.CountSameChains(h);
      m_e.ClearSegmentMark(h);
      if (!head) continue;
      if (m_map.plan && head->m_nKind != layer) continue;
      Chain(h, *head, n);
    }
  }

 private:
  int SpanOf(int index) const {
    const CBarSegment* s = m_e.GetSegment(index);
    return s ? s->m_nSpan : -1;
  }
  bool OnPage(int span) const { return span >= m_first && span < m_first + kPageSpans; }
  int GirderKindAt(double x) const {
    const CSpanWork* w = m_e.GetSpanWork(m_e.SpanAtX(x, 0));
    return w ? (*w)[13] : -1;
  }
  int (*Table(EGroup g))[kZoneSlots][kLanes] {
    switch (g) {
      case EGroup::Top: return m_top;
      case EGroup::Bottom: return m_bottom;
      case EGroup::Web: return m_web;
      case EGroup::None: break;
    }
    return nullptr;
  }

  int ChooseLane(const CBarSegment& head, EGroup g, int tailSpan) {
    auto table = Table(g);
    if (!table) return 0;
    int Z = head.m_nSpan - m_first, r = head.m_nPosition + 1;
    if ((Z < 0 && tailSpan >= m_first) || Z == -1) Z = 0, r = 0;
    if (Z < 0 || Z >= kPageSpans || r < 0 || r >= kZoneSlots) return 0;
    for (int i = 0; i < kLanes; ++i) {
      if (table[Z][r][i] != 0) continue;
      if (r == 0 && Z > 0 && table[Z - 1][0][i] == 1) continue;
      table[Z][r][i] = 1;
      return i;
    }
    return 0;
  }

  void Label(int X, int value, bool snap, int diameter, int n, int h, int base, bool visible) {
    // The legs belong to the piece they start: a piece on another page takes them along, so
    // that the first piece drawn on this page does not claim them.
    const int E = m_E;
    m_E = 0;
    if (!visible) return;
    const int R = snap ? SnapTo250Grid(value) : value;
    std::string text;
    if (m_map.plan) {
      text = rbtext::Format("D%2d %ld", diameter, static_cast<long>(R));
    } else if (E != 0) {
      text = rbtext::Format("(%d)D%2d-%ld %ld", R - E, diameter, static_cast<long>(n),
                            static_cast<long>(R));
    } else {
      text = rbtext::Format("D%2d-%ld %ld", diameter, static_cast<long>(n), static_cast<long>(R));
    }
    const int m = m_Xs + (X - m_Xs) / 2;
    const double xm = m_map.ModelX(m);
    int idx = h;
    if (m_e.ChainLengthToX(idx, xm, 1) < 0) return;
    const CBarSegment* s = m_e.GetSegment(idx);
    if (!s) return;
    const CPoint3 q = m_e.PointAtX(*s, xm);
    int x = m_map.X(q.x) + m_D, y = m_map.PY(base, q);
    const int angle = m_map.Angle(*s);
    // The bar's own rounding to whole units is no crossing: a twentieth of the font's size
    // (0.15 mm of the 3 mm font).
    const double size = m_out.FontSize();
    static const std::vector<CBarLine> kNone;
    const auto lines = m_laneLines.find(m_lineKey);
    const double lift = LabelLift(lines == m_laneLines.end() ? kNone : lines->second, x, y,
                                  SheetTextWidth(text, size),
                                  (kSheetFontAscent + kSheetFontDescent) * size, angle,
                                  size / 20);
    CWalkText label{x, y, text, ETextAlign::CentreBottom, angle, false, y};
    if (lift > 0) {
      const double t = angle * std::numbers::pi / 1800;
      label.x -= static_cast<int>(std::lround(std::ceil(lift) * std::sin(t)));
      label.y += static_cast<int>(std::lround(std::ceil(lift) * std::cos(t)));
    } else if (angle == 0) {
      // A label on its level piece may slide along it, clear of another lane's leg, as far as it
      // still stands over a part of its piece.
      const int half = static_cast<int>(SheetTextWidth(text, size) / 2);
      label.slideFrom = std::min(m_Xs, X) + m_D - half;
      label.slideTo = std::max(m_Xs, X) + m_D + half;
    }
    Put(label);
  }

  // A filled or hollow mark's box as strokes a text keeps clear of: its sides and diagonals.
  void AddBoxStrokes(double l, double b, double r, double t) {
    for (const CBarLine& line : {CBarLine{l, b, r, b}, CBarLine{r, b, r, t}, CBarLine{r, t, l, t},
                                 CBarLine{l, t, l, b}, CBarLine{l, b, r, t}, CBarLine{l, t, r, b}})
      m_strokes.push_back(line);
  }
  // How far a joint mark reaches off its bar in this walk's units: as drawn here (`units`), or as
  // the DXF draws it (`dxfUnits` drawing units) where that is farther, for the DXF's texts are
  // those of this arrangement on paper.
  double MarkReach(int units, int dxfUnits) const {
    return std::max<double>(units, dxfUnits / kDxfPerMmY * m_map.u * m_map.a);
  }

  // An end mark to the output; a collecting walk keeps its strokes.
  void EndMark(int x, int y, bool atStart) {
    if (m_collect && !m_map.dxf)
      AddEndMarkStrokes(m_strokes, x, y, atStart, EndMarkUnit(m_map.u, m_map.a));
    m_out.EndMark(x, y, atStart);
  }

  // A text to the output, and to the texts the drawing collects.
  void Put(const CWalkText& t) {
    if (m_texts) m_texts->push_back(t);
    m_out.Text(t.x, t.y, t.text, t.align, t.angle);
  }

  void Chain(int h, const CBarSegment& head, int n) {
    const bool plan = m_map.plan;
    const EGroup group = GroupOf(head.m_nKind);
    const int tail = m_e.FindChainTail(h);
    const int tailSpan = tail >= 0 ? SpanOf(tail) : head.m_nSpan;
    // The plan has no lanes, no lane shift and no rounding of the last piece.
    const int lane = plan ? 0 : ChooseLane(head, group, tailSpan);
    const int base = plan ? 0 : m_map.Base(group, lane);
    m_D = !plan && (group == EGroup::Top || group == EGroup::Bottom) && lane % 2 == 1 ? m_map.D : 0;
    const bool web = head.m_nKind == 6;
    const bool round = !plan && (web ? m_doc.m_WebBarEndMode != 0 : m_doc.m_MainBarEndMode != 0);
    const int step = web ? m_doc.m_WebBarEndRounding : m_doc.m_MainBarEndRounding;
    const int diameter = head.m_nDiameter;
    m_L = m_E = m_Xs = 0;
    // The lines a label of this chain keeps clear of: in the elevation its lane's (the chain's
    // own and those it laps), in the plan, where chains lie side by side, its own.
    m_lineKey = plan ? h : -1 - (static_cast<int>(group) * kLanes + lane);
    int y1f = 0, x2p = 0, y2p = 0;
    bool first = true;
    auto table = plan ? nullptr : Table(group);
    // After a circle of the plan the next bar line leaves it at its right edge.
    bool afterCircle = false;
    int circleX = 0, circleY = 0;

    int index = h;
    for (int steps = 0; steps < CGirderCalcEngine::kMaxSegments; ++steps) {
      const CBarSegment* s = m_e.GetSegment(index);
      if (!s) break;
      const int span = s->m_nSpan, zone = s->m_nPosition;
      if (table && span - m_first >= 0 && span - m_first < kPageSpans && zone >= -1 && zone <= 3)
        table[span - m_first][zone + 1][lane] = 1;
      const bool visible = OnPage(span);
      const int x1 = m_map.X(s->m_Start.x), x2 = m_map.X(s->m_End.x);
      if (!plan && m_L != 0 && m_Xs == x2p && y1f != y2p) {
        m_E = m_E == m_L ? m_L : m_E + m_L;
        if (visible) {
          const bool above = group == EGroup::Bottom && GirderKindAt(s->m_End.x) >= 0 &&
                             GirderKindAt(s->m_End.x) <= 1;
          Put({x2p + m_D, y2p, rbtext::Format("(%ld) ", static_cast<long>(m_L)),
               above ? ETextAlign::RightBottom : ETextAlign::RightTop, 0, true, y2p});
        }
      }
      if (first) m_Xs = x1;
      x2p = x2;
      const int len = Trunc(Distance3D(s->m_Start, s->m_End));
      const int y1 = m_map.PY(base, s->m_Start), y2 = m_map.PY(base, s->m_End);
      if (first) y1f = y1;
      y2p = y2;
      first = false;
      const EPen pen = web ? EPen::Thin : EPen::Medium;

      const bool highlighted = index == m_doc.m_HighlightedChain;
      // The line of a bar piece; in the plan it may start at the edge of the circle before it.
      auto barLine = [&](EPen linePen) {
        const int sx1 = afterCircle ? circleX : x1 + m_D, sy1 = afterCircle ? circleY : y1;
        afterCircle = false;
        if (m_collect)
          m_laneLines[m_lineKey].push_back({static_cast<double>(sx1), static_cast<double>(sy1),
                                            static_cast<double>(x2 + m_D), static_cast<double>(y2)});
        m_out.Line(sx1, sy1, x2 + m_D, y2, linePen);
      };
      if (visible && plan && s->m_Start.x == s->m_End.x && s->m_Start.y != s->m_End.y) {
        if (m_collect) AddBoxStrokes(x1 - m_map.d60, y2 - m_map.d60, x2 + m_map.d60, y1 + m_map.d60);
        m_out.EndOnCircle(x1, y1, x2, y2, m_map.d60, highlighted);
        afterCircle = true;
        circleX = x1 + m_map.d60, circleY = y1;
      } else if (visible) {
        barLine(highlighted ? EPen::Red : pen);
      }
      if (visible && !plan) {
        if (m_EndMarks && !web && y1 == y2 && (zone == -1 || zone == 3)) {
          if (s->m_nPrev < 0) EndMark(x1 + m_D, y1, true);
          if (s->m_nNext < 0) EndMark(x2 + m_D, y2, false);
        }
      } else if (!visible && !web) {
        const int headSpan = head.m_nSpan;
        const bool nextPage = span == m_first + kPageSpans && headSpan < m_first + kPageSpans &&
                              (zone == -1 || zone == 0);
        const bool previousPage = span == m_first - 1 && tailSpan >= m_first &&
                                  (zone == 2 || zone == 3);
        if (nextPage || previousPage) barLine(pen);
      }

      // Joint points: never more than the four a segment holds.
      const int points = s->m_bHasMarks ? std::clamp(s->m_nMarkCount, 0, 4) : 0;
      if (points > 0) {
        int S = 0;
        int remX = 0, remY = 0;
        for (int k = 0; k < points; ++k) {
          const CPoint3& P = s->m_Marks[k];
          const int px = x1 + m_map.PX(P.x), py = y1 + m_map.PYOffset(P);
          const int dist = k % 2 == 0 ? Trunc(Norm(P)) : Trunc(Norm(Minus(P, s->m_Marks[k - 1])));
          if (s->m_nMarkTag == 0) {
            const int tick = m_out.TickHeight();
            if (visible && m_collect) {
              const double x = px + m_D;
              m_strokes.push_back({x, static_cast<double>(py), x, py + MarkReach(m_map.d30, kDxfTick)});
            }
            if (visible) m_out.LapTick(px + m_D, py);
            if (k % 2 == 0) {
              m_L += dist;
              remX = px, remY = py + tick;
              Label(px, m_L, true, diameter, n, h, base, visible);
              m_Xs = px;
              m_L = 0;
              m_E = 0;
            } else {
              if (visible) {
                m_out.LapLine(remX + m_D, remY, px + m_D, py + tick);
                // Across the tick from its bar where it stands on the other side.
                Put({(remX + px) / 2 + m_D, py, rbtext::Format("(%ld)", static_cast<long>(dist)),
                     ETextAlign::CentreTop, 0, true, py + tick});
              }
              const CPoint3 A = Plus(s->m_Start, P);
              if (points == 2) {
                m_L = Trunc(Norm(Minus(s->m_End, A)));
                m_E = 0;
              } else if (k == 1) {
                const int l = Trunc(Norm(Minus(s->m_Start, A)));
                m_L = A.x < s->m_Start.x ? l : -l;
              } else if (k == 3) {
                m_L = Trunc(Norm(Minus(s->m_End, A)));
                m_E = 0;
              }
            }
          } else {
            const bool weld = s->m_nMarkTag == 1;
            int half = 0;
            if (visible && m_collect) {
              // The printed dot or box and the DXF's upright.
              const int x = px + m_D;
              const int across = weld ? m_map.d30 : 2 * m_map.d30;
              AddBoxStrokes(x - across, py - m_map.d30, x + across, py + m_map.d30);
              const double up = MarkReach(0, weld ? kDxfTick : kDxfMechanicalUpright);
              m_strokes.push_back({static_cast<double>(x), py - up, static_cast<double>(x), py + up});
            }
            if (visible) {
              half = weld ? m_out.WeldMark(px + m_D, py) : m_out.MechanicalMark(px + m_D, py);
            } else {
              half = weld ? m_map.WeldHalf() : m_map.MechanicalHalf();
            }
            S += dist;
            Label(px - half, m_L + dist, true, diameter, n, h, base, visible);
            m_Xs = px + half;
            if (points == 1) {
              m_L = len - dist;
            } else {
              m_E = 0;
              m_L = k == points - 1 ? len - S : 0;
            }
          }
        }
      } else {
        m_L += len;
      }

      if (m_e.IsChainTail(index)) {
        const bool vertical = x1 == x2 && y1 != y2;
        if (!plan && len != 0 && vertical) m_E += len;
        if (m_L != 0 && visible) {
          const int v = round ? RoundUpToStep(m_L, step) : m_L;
          Label(x2p, v, false, diameter, n, h, base, visible);
        }
        if (vertical && visible) {
          const bool above = group == EGroup::Bottom && GirderKindAt(s->m_Start.x) >= 0 &&
                             GirderKindAt(s->m_Start.x) <= 1;
          Put({x1 + m_D, y1, rbtext::Format(" (%ld)", static_cast<long>(len)),
               above ? ETextAlign::LeftBottom : ETextAlign::LeftTop, 0, true, y1});
        }
        break;
      }
      const int next = s->m_nNext;
      if (next < 0 || !m_e.GetSegment(next)) {
        // A chain that stops without its tail: its last piece unrounded, then the next chain.
        if (m_L != 0 && visible) {
          m_E = 0;
          Label(x2p, m_L, false, diameter, n, h, base, visible);
        }
        break;
      }
      index = next;
    }
  }

 public:
  bool m_EndMarks = false;

 private:
  const CBarSheetsDoc& m_doc;
  CGirderCalcEngine& m_e;
  const CElevationMap& m_map;
  IElevationOut& m_out;
  int m_first = 0;
  int m_top[kPageSpans][kZoneSlots][kLanes] = {};
  int m_bottom[kPageSpans][kZoneSlots][kLanes] = {};
  int m_web[kPageSpans][kZoneSlots][kLanes] = {};
  int m_L = 0, m_E = 0, m_Xs = 0, m_D = 0;

 public:
  // A first walk collects the bar lines (`m_collect`) that the labels of the second keep clear
  // of, by lane in the elevation and by chain in the plan (`m_lineKey`), and the strokes of the
  // end marks (`m_strokes`), which the texts keep clear of with the bar lines.
  bool m_collect = false;
  std::map<int, std::vector<CBarLine>> m_laneLines;
  std::vector<CBarLine> m_strokes;
  // The second walk collects its texts (`m_texts`) to arrange them (`ArrangeTexts`).
  std::vector<CWalkText>* m_texts = nullptr;

 private:
  int m_lineKey = 0;
};

// What a collecting walk draws: nothing.
class CNullOut : public IElevationOut {
 public:
  void Line(int, int, int, int, EPen) override {}
  void Text(int, int, const std::string&, ETextAlign, int) override {}
  void EndMark(int, int, bool) override {}
  void LapTick(int, int) override {}
  void LapLine(int, int, int, int) override {}
  int WeldMark(int, int) override { return 0; }
  int MechanicalMark(int, int) override { return 0; }
  int TickHeight() const override { return 0; }
  double FontSize() const override { return 0; }
  void EndOnCircle(int, int, int, int, int, bool) override {}
};

// What a walk draws, kept in order to be drawn on `out` once its texts are arranged
// (`Replay`), with the geometry of that output (font size, tick height, the joints' half
// widths), so that the kept walk is the one `out` would have been given.
class CKeptOut : public IElevationOut {
 public:
  CKeptOut(const IElevationOut& out, const CElevationMap& map) : m_out(out), m_map(map) {}
  void Line(int x1, int y1, int x2, int y2, EPen pen) override {
    m_calls.push_back({EKind::Line, x1, y1, x2, y2, pen, false});
  }
  // The k-th text stands for the k-th of the texts the walk collected.
  void Text(int, int, const std::string&, ETextAlign, int) override {
    m_calls.push_back({EKind::Text, 0, 0, 0, 0, EPen::Medium, false});
  }
  void EndMark(int x, int y, bool atStart) override {
    m_calls.push_back({EKind::EndMark, x, y, 0, 0, EPen::Medium, atStart});
  }
  void LapTick(int px, int py) override {
    m_calls.push_back({EKind::LapTick, px, py, 0, 0, EPen::Medium, false});
  }
  void LapLine(int x1, int y1, int x2, int y2) override {
    m_calls.push_back({EKind::LapLine, x1, y1, x2, y2, EPen::Medium, false});
  }
  int WeldMark(int px, int py) override {
    m_calls.push_back({EKind::Weld, px, py, 0, 0, EPen::Medium, false});
    return m_map.WeldHalf();
  }
  int MechanicalMark(int px, int py) override {
    m_calls.push_back({EKind::Mechanical, px, py, 0, 0, EPen::Medium, false});
    return m_map.MechanicalHalf();
  }
  int TickHeight() const override { return m_out.TickHeight(); }
  double FontSize() const override { return m_out.FontSize(); }
  void EndOnCircle(int x1, int y1, int x2, int y2, int r, bool red) override {
    m_calls.push_back({EKind::Circle, x1, y1, x2, y2, EPen::Medium, red, r});
  }

  // Everything kept, in its order, on `out`; the texts as `texts` place them.
  void Replay(IElevationOut& out, const std::vector<CWalkText>& texts) const {
    std::size_t k = 0;
    for (const CCall& c : m_calls) {
      switch (c.kind) {
        case EKind::Line: out.Line(c.a, c.b, c.c, c.d, c.pen); break;
        case EKind::Text:
          if (k < texts.size()) {
            const CWalkText& t = texts[k++];
            out.Text(t.x, t.y, t.text, t.align, t.angle);
          }
          break;
        case EKind::EndMark: out.EndMark(c.a, c.b, c.flag); break;
        case EKind::LapTick: out.LapTick(c.a, c.b); break;
        case EKind::LapLine: out.LapLine(c.a, c.b, c.c, c.d); break;
        case EKind::Weld: out.WeldMark(c.a, c.b); break;
        case EKind::Mechanical: out.MechanicalMark(c.a, c.b); break;
        case EKind::Circle: out.EndOnCircle(c.a, c.b, c.c, c.d, c.r, c.flag); break;
      }
    }
  }

 private:
  enum class EKind { Line, Text, EndMark, LapTick, LapLine, Weld, Mechanical, Circle };
  struct CCall {
    EKind kind;
    int a, b, c, d;
    EPen pen;
    bool flag;
    int r = 0;
  };
  const IElevationOut& m_out;
  const CElevationMap& m_map;
  std::vector<CCall> m_calls;
};

// The walk of one page on `out` (the plan of `layer` 0..5, else the elevation), its labels kept
// clear of the bar lines a first walk collected, its texts of every bar stroke (`ArrangeTexts`).
// The second walk is kept (`CKeptOut`) and drawn on `out` after its texts are arranged clear of
// each other; the texts as drawn are handed back.
std::vector<CWalkText> WalkPage(const CBarSheetsDoc& doc, int page, const CElevationMap& map,
                                IElevationOut& out, bool endMarks, int layer = -1) {
  CNullOut none;
  CElevationWalk lines(doc, page, map, none);
  lines.m_collect = true;
  lines.m_EndMarks = endMarks;
  lines.Run(layer);
  std::vector<CBarLine> allLines = std::move(lines.m_strokes);
  for (const auto& [key, laneLines] : lines.m_laneLines)
    allLines.insert(allLines.end(), laneLines.begin(), laneLines.end());
  CKeptOut kept(out, map);
  std::vector<CWalkText> texts;
  CElevationWalk walk(doc, page, map, kept);
  walk.m_EndMarks = endMarks;
  walk.m_laneLines = std::move(lines.m_laneLines);
  walk.m_texts = &texts;
  walk.Run(layer);
  ArrangeTexts(texts, allLines, out.FontSize());
  kept.Replay(out, texts);
  return texts;
}

// A walk's texts only: drawn nowhere, in the font and with the joints of the screen or paper of
// `map`.
class CTextsOnlyOut : public CNullOut {
 public:
  explicit CTextsOnlyOut(const CElevationMap& map) : m_map(map) {}
  int WeldMark(int, int) override { return m_map.WeldHalf(); }
  int MechanicalMark(int, int) override { return m_map.MechanicalHalf(); }
  int TickHeight() const override { return m_map.d30; }
  double FontSize() const override { return Trunc(kFontMm * m_map.u * m_map.a); }

 private:
  const CElevationMap& m_map;
};

// The glyph boxes of a page's arranged texts on the screen or paper of `map`.
std::vector<CTextExtent> TextExtents(const CBarSheetsDoc& doc, int page, const CElevationMap& map,
                                     bool endMarks, int layer) {
  CTextsOnlyOut out(map);
  std::vector<CTextExtent> boxes;
  for (const CWalkText& t : WalkPage(doc, page, map, out, endMarks, layer))
    boxes.push_back(TextExtent(t, out.FontSize()));
  return boxes;
}

// The band height H: the y range of every segment, 0 included; the first span's depth when flat.
int BandHeight(const CGirderCalcEngine& e) {
  double lo = 0, hi = 0;
  for (int i = 0; i < e.GetSegmentCount() && i < CGirderCalcEngine::kMaxSegments; ++i) {
    const CBarSegment* s = e.GetSegment(i);
    if (!s) continue;
    lo = std::min({lo, s->m_Start.y, s->m_End.y});
    hi = std::max({hi, s->m_Start.y, s->m_End.y});
  }
  return Trunc(std::fabs(hi - lo));
}

// The clearance 逃げ (mm) of the girder's kind, as the notes block prints it.
int Clearance(const CBarSheetsDoc& doc) {
  const int kind = doc.m_Girder.Head.PartIndex;
  return kind == 0 || kind == 1 ? doc.m_FoundationJointCopy[kBSRL0] : doc.m_GirderJointCopy[kGSRL0];
}

bool Ready(const CBarSheetsDoc& doc) {
  return doc.m_EngineRef && doc.m_CalcInputRef && doc.m_EngineRef->GetSpanWork(0) != nullptr;
}

int FirstDepth(CGirderCalcEngine& e) {
  const CSpanSection* s = e.GetSpanSection(0);
  return s ? s->Parts[0].Depth : 0;
}

// The z extent of the bars: the smallest z and the range of every segment's ends, 0 included;
// the first span's width when the range is 0.
void WidthRange(CGirderCalcEngine& e, double& zmin, double& Hz) {
  double lo = 0, hi = 0;
  for (int i = 0; i < e.GetSegmentCount() && i < CGirderCalcEngine::kMaxSegments; ++i) {
    const CBarSegment* s = e.GetSegment(i);
    if (!s) continue;
    lo = std::min({lo, s->m_Start.z, s->m_End.z});
    hi = std::max({hi, s->m_Start.z, s->m_End.z});
  }
  zmin = lo;
  Hz = hi - lo;
  if (Hz == 0) {
    const CSpanSection* s = e.GetSpanSection(0);
    Hz = s ? s->Parts[0].Width : 0;
  }
}

// Sheet mm across the band per model mm of width: the band is as high whatever the girder's
// width. Without any width (no bar off z = 0 and no section) everything lies on the band's line.
double BandFactor(double Hz) { return Hz > 0 ? kPlanBandMm / Hz : 0.0; }

// The screen's common mapping of x for the elevation and the plan of one page.
void ScreenX(const CSheetView& view, const CBarSheetsDoc& doc, double a, int page,
             CElevationMap& map) {
  map.u = view.m_UnitsPerMm;
  map.a = a;
  const CPageScale scale = PageScaleOf(doc, page);
  map.N = scale.N;
  map.K = scale.K;
  map.J = view.m_SheetLeft + Trunc(scale.FirstAxisMm * map.u * a);
  map.d30 = Trunc(map.u * 30 * a / map.N);
}

// The elevation's mapping of one page on the screen or on paper.
CElevationMap ElevationMap(const CSheetView& view, const CBarSheetsDoc& doc, double a, int page) {
  CElevationMap map;
  ScreenX(view, doc, a, page, map);
  map.yTop = view.m_SheetBottom + Trunc(220 * map.u * a);
  map.yMid = view.m_SheetBottom + Trunc(180 * map.u * a);
  map.yBot = view.m_SheetBottom + Trunc(140 * map.u * a);
  int H = BandHeight(*doc.m_EngineRef);
  if (H == 0) H = FirstDepth(*doc.m_EngineRef);
  map.hTerm = Trunc(map.u * H * a / map.N);
  map.hTermWeb = -Trunc(map.u * H * a * -0.5 / map.N);
  map.D = Trunc(map.u * Clearance(doc) * a * 0.5 / map.N);
  return map;
}

// The plan's mapping of one page on the screen or on paper.
CElevationMap PlanMap(const CSheetView& view, const CBarSheetsDoc& doc, double a, int page) {
  CElevationMap map;
  ScreenX(view, doc, a, page, map);
  map.plan = true;
  double Hz = 0;
  WidthRange(*doc.m_EngineRef, map.zmin, Hz);
  map.V = BandFactor(Hz);
  map.yPlan = view.m_SheetBottom + Trunc(kPlanNearMm * map.u * a);
  map.d60 = Trunc(map.u * 60 * a / map.N);
  return map;
}

// The one-shot locate request of the segment editor: consumed by the drawing; when a segment
// is highlighted the view is to scroll to its start, `dx` left of it and `dy` above the line
// `yLine` - trunc((z - zmin) V u a) of its z.
CScrollRequest LocateRequest(CBarSheetsDoc& doc, const CElevationMap& map, int yLine, double V,
                             double zmin, int dx, int dy) {
  CScrollRequest request;
  if (!doc.m_SelectionRedraw) return request;
  doc.m_SelectionRedraw = 0;
  const CBarSegment* s = doc.m_EngineRef->GetSegment(doc.m_HighlightedChain);
  if (doc.m_HighlightedChain < 0 || !s) return request;
  request.wanted = true;
  request.x = std::max(0, map.X(s->m_Start.x) - dx);
  request.y = std::min(0, yLine - Trunc((s->m_Start.z - zmin) * V * map.u * map.a) + dy);
  return request;
}

}  // namespace

CPageScale PageScaleOf(const CBarSheetsDoc& doc, int page) {
  CPageScale scale;
  scale.N = std::max(1, doc.m_ScaleDenominator);
  const int first =
      page >= 0 && page < kMaxSheetPages ? doc.m_PageFirstSpan[static_cast<size_t>(page)] : 0;
  const CSpanWork* w = doc.m_EngineRef ? doc.m_EngineRef->GetSpanWork(first) : nullptr;
  scale.K = w ? (*w)[0] : 0;
  const int Cf = doc.m_CalcInputRef && first >= 0 && first < CGirderCalcInput::kColumnSlots
                     ? doc.m_CalcInputRef->ColumnEnds[static_cast<size_t>(first)].LeftPart
                     : 0;
  scale.FirstAxisMm = (Cf > 0 ? Cf / scale.N : 0) + (page == 0 ? 30 : 50);
  return scale;
}

CScrollRequest CSheetView::DrawGirderView(ISheetPainter* p, CBarSheetsDoc* doc, double a,
                                          int page) {
  if (!p || !doc) return {};
  if (doc->m_ViewMode < 0) return DrawElevation(p, *doc, a, page);
  if (doc->m_ViewMode <= CBarSheetsDoc::kBottomBars)
    return DrawPlan(p, *doc, a, page, static_cast<short>(doc->m_ViewMode));
  return {};
}

CScrollRequest CSheetView::DrawElevation(ISheetPainter* p, CBarSheetsDoc& doc, double a,
                                         int page) {
  if (!p || !Ready(doc)) return {};
  CGirderCalcEngine& e = *doc.m_EngineRef;
  const CElevationMap map = ElevationMap(*this, doc, a, page);

  CSheetOut out(p, map.u, a, map.d30);
  const CSheetPen oldPen = p->SelectPen(out.Medium());
  const CSheetBrush oldBrush = p->SelectBrush(CSheetBrush{EBrushKind::Solid, kBlack});
  const CLogFont oldFont = p->CurrentFont();
  const ETextAlign oldAlign = p->SetTextAlign(ETextAlign::CentreBottom);
  WalkPage(doc, page, map, out, doc.m_App.m_SpecialOptions.AnchorMode != 0);
  // The width range only for a locate request: one more pass over the table otherwise.
  double zmin = 0, Hz = 0;
  if (doc.m_SelectionRedraw && doc.m_HighlightedChain >= 0) WidthRange(e, zmin, Hz);
  const CScrollRequest request =
      LocateRequest(doc, map, map.yTop, BandFactor(Hz), zmin, 400, 300);
  p->SelectPen(oldPen);
  p->SelectBrush(oldBrush);
  p->SelectFont(oldFont);
  p->SetTextAlign(oldAlign);
  return request;
}

CScrollRequest CSheetView::DrawPlan(ISheetPainter* p, CBarSheetsDoc& doc, double a, int page,
                                    short mode) {
  if (!p || !Ready(doc)) return {};
  const CElevationMap map = PlanMap(*this, doc, a, page);

  CSheetOut out(p, map.u, a, map.d30);
  const CSheetPen oldPen = p->SelectPen(out.Medium());
  const CSheetBrush oldBrush = p->SelectBrush(CSheetBrush{EBrushKind::Solid, kBlack});
  const CLogFont oldFont = p->CurrentFont();
  const ETextAlign oldAlign = p->SetTextAlign(ETextAlign::CentreBottom);
  WalkPage(doc, page, map, out, false, mode);
  const CScrollRequest request = LocateRequest(doc, map, map.yPlan, map.V, map.zmin, 100, 100);
  p->SelectPen(oldPen);
  p->SelectBrush(oldBrush);
  p->SelectFont(oldFont);
  p->SetTextAlign(oldAlign);
  return request;
}

std::vector<CTextExtent> CSheetView::GirderViewTexts(const CBarSheetsDoc& doc, double a,
                                                     int page) const {
  if (!Ready(doc)) return {};
  if (doc.m_ViewMode < 0)
    return TextExtents(doc, page, ElevationMap(*this, doc, a, page),
                       doc.m_App.m_SpecialOptions.AnchorMode != 0, -1);
  if (doc.m_ViewMode <= CBarSheetsDoc::kBottomBars)
    return TextExtents(doc, page, PlanMap(*this, doc, a, page), false, doc.m_ViewMode);
  return {};
}

std::vector<CTextExtent> CSheetView::DxfGirderViewTexts(const CBarSheetsDoc& doc, int page) {
  if (!Ready(doc) || doc.m_ViewMode >= 0) return {};
  // The print's texts (0.1 mm from the sheet's corner) through the sheet's DXF mapping.
  const CElevationMap printed = ElevationMap(CSheetView(), doc, 1.0, page);
  std::vector<CTextExtent> boxes = TextExtents(doc, page, printed,
                                               doc.m_App.m_SpecialOptions.AnchorMode != 0, -1);
  for (CTextExtent& b : boxes)
    b = {DxfSheetX(b.left / printed.u) - 1.0, DxfSheetX(b.right / printed.u) + 1.0,
         DxfSheetY(b.foot / printed.u) - 1.0, DxfSheetY(b.top / printed.u) + 1.0};
  return boxes;
}

void CSheetView::DxfGirderView(double a, CBarSheetsDoc& doc, int page, CDxfWriter& w) {
  if (doc.m_ViewMode >= 0) return;
  DxfElevation(a, doc, page, w);
}

void CSheetView::DxfElevation(double a, CBarSheetsDoc& doc, int page, CDxfWriter& w) {
  if (!Ready(doc)) return;
  CGirderCalcEngine& e = *doc.m_EngineRef;
  const std::string layer = w.SetLayer("ADD_LINE");
  const std::int32_t color = w.SetColor(7);
  CElevationMap map;
  map.dxf = true;
  map.a = a;
  // The page as printed: its first axis, bases and offsets in the sheet's mm mapping.
  const CPageScale scale = PageScaleOf(doc, page);
  map.N = scale.N;
  map.K = scale.K;
  map.J = 500 + Trunc(scale.FirstAxisMm * a * kDxfPerMmX);
  const double Sy = a * kDxfPerMmY;
  map.yTop = 500 + Trunc(220 * Sy);
  map.yMid = 500 + Trunc(180 * Sy);
  map.yBot = 500 + Trunc(140 * Sy);
  int H = BandHeight(e);
  if (H == 0) H = FirstDepth(e);
  map.hTerm = Trunc(H * Sy / map.N);
  map.hTermWeb = Trunc(H * Sy * 0.5 / map.N);
  map.D = Trunc(Clearance(doc) * a * kDxfPerMmX * 0.5 / map.N);
  CDxfOut out(w);
  CElevationWalk walk(doc, page, map, out);
  walk.m_EndMarks = doc.m_App.m_SpecialOptions.AnchorMode != 0;
  walk.Run();
  if (w.HasHeldPiece()) {
    const bool join = w.m_joinMode;
    w.m_joinMode = false;
    w.LineToJoined(w.HeldX(), w.HeldY());
    w.m_joinMode = join;
  }
  // The texts where the sheet's own print has them: the same walk on paper.
  const CElevationMap printed = ElevationMap(CSheetView(), doc, a, page);
  CPrintedTextOut texts(w, printed);
  WalkPage(doc, page, printed, texts, walk.m_EndMarks);
  w.SetColor(color);
  w.SetLayer(layer);
}

}  // namespace rbdraw
