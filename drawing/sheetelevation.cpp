// The elevation of the girder on a sheet page: one lane per distinct bar chain (identical chains
// drawn once with their count; the top, web and bottom lanes' groups one under the other), pieces labelled with diameter, count and length, joints, legs
// and end marks. The plan of one bar layer runs the same walk with the girder's width (z) as the
// sheet's y: every chain of the layer on its own, no lanes, vertical pieces seen end-on as
// circles.
// A page's view is laid out once (`LayOutGirderView`): walked on the sheet's own paper (A3, its
// 0.1 mm units from the sheet's lower-left corner), its texts arranged there, and every output
// draws that one layout through its own mapping: the screen at any zoom and the print on any
// paper scaled from it, the DXF through the sheet's DXF mapping (its joint marks as printed, in
// the DXF's own forms), and the span band breaks its thin lines behind the same texts. A leg's or
// a lap's length that would stand nearer another text than a visible gap, or have a bar stroke (a
// piece, a leg, a joint or end mark, with its pen's width) through it, stands elsewhere by its
// bar, and a label with another lane's stroke through it, or nearer another text, slides along
// its piece (`ArrangeTexts`, elevationtexts.h); the labels stand clear of their own bars and of
// their laps' ticks and dotted lines (`LabelLift`).
// Nothing is kept between drawings; a drawing hands back where the view should scroll.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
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

// The steps of a laid-out girder view, in the layout's units (the sheet's 0.1 mm from its
// lower-left corner), in the walk's order; the k-th text step draws the k-th of the arranged
// texts.
struct CGirderViewLayout::CData {
  enum class EKind : std::uint8_t { Line, Text, EndMark, LapTick, LapLine, Weld, Mechanical, Circle };
  enum class EPen : std::uint8_t { Medium, Thin, Red };
  struct CCall {
    EKind kind;
    int a, b, c, d;  // a point (a, b), a line or box to (c, d), a mark's size in c
    EPen pen = EPen::Medium;
    bool flag = false;  // an end mark at its bar's start; a red end-on circle
    int r = 0;          // an end-on circle's radius
  };
  int page = 0;
  int mode = -1;  // -1 the elevation, 0..5 the plan of that layer
  std::vector<CCall> calls;
  std::vector<CWalkText> texts;
  bool fits = true;  // everything in the view's room (`ViewRoom`)
  int faults = 0;    // texts a stroke runs through or crowded once arranged (`ArrangeTexts`)
};

namespace {

using EKind = CGirderViewLayout::CData::EKind;
using EPen = CGirderViewLayout::CData::EPen;
using CCall = CGirderViewLayout::CData::CCall;

constexpr double kRadToTenths = 572.9582790879778;
constexpr int kLanes = 50;
constexpr int kPageSpans = 4;
constexpr int kZoneSlots = 5;
// How far before a chain a lane's chains must end for the chain to take that lane where lanes
// are reused, sheet mm: room for a leg's figure at each end.
constexpr double kLaneReuseGapMm = 20;
// No extent yet (`CElevationWalk::m_innerReach`).
constexpr double kNoReach = 1e300;
// The layout's units a sheet millimetre: the sheet's own 0.1 mm, its A3 print's and the screen's
// at zoom 1.
constexpr int kLayoutUnitsPerMm = 10;
// The size of every text of the view, sheet mm.
constexpr double kFontMm = 3;
// The pens, sheet mm: the main bars, joint marks and ticks' bar pen (medium), the web bars, end
// marks, lap ticks and end-on circles (thin); a lap's dotted line is one unit of the output.
constexpr double kMediumPenMm = 0.5;
constexpr double kThinPenMm = 0.2;
// The plan's end-on circles, sheet mm: at least this far apart, ink to ink, and no smaller in
// radius (`FitEndOnCircles`).
constexpr double kEndOnCircleGapMm = 0.5;
constexpr double kEndOnCircleLeastMm = 0.5;

enum class EGroup { Top, Bottom, Web, None };

// The unit of an end mark on screen and paper: half a millimetre of the sheet (one unit where a
// millimetre is one). The mark is an upright of 3 units either side of its bar and a filled box
// 4 units long and 2 either side, towards the bar.
int EndMarkUnit(double u, double a) {
  const int s = Trunc(u * a);
  return s >= 2 ? s / 2 : s;
}
// The strokes of an end mark at (x, y), as bar strokes a text keeps clear of: its upright, the
// box's sides and a diagonal through its filling, drawn with a pen `width` wide.
void AddEndMarkStrokes(std::vector<CBarLine>& strokes, int x, int y, bool atStart, int s,
                       double width) {
  const double x0 = x, x1 = atStart ? x + 4 * s : x - 4 * s;
  const double up = y + 3 * s, down = y - 3 * s, top = y + 2 * s, foot = y - 2 * s;
  for (const CBarLine& l : {CBarLine{x0, down, x0, up}, CBarLine{x0, top, x1, top},
                            CBarLine{x1, top, x1, foot}, CBarLine{x1, foot, x0, foot},
                            CBarLine{x0, foot, x1, top}}) {
    strokes.push_back(l);
    strokes.back().width = width;
  }
}

EGroup GroupOf(int kind) {
  if (kind >= 0 && kind <= 2) return EGroup::Top;
  if (kind >= 3 && kind <= 5) return EGroup::Bottom;
  if (kind == 6) return EGroup::Web;
  return EGroup::None;
}

// What the walk draws, in the layout's units.
class IElevationOut {
 public:
  virtual ~IElevationOut() = default;
  virtual void Line(int x1, int y1, int x2, int y2, EPen pen) = 0;
  // A text: the walk's own texts are kept apart (`CElevationWalk::m_texts`), each in its turn.
  virtual void Text() = 0;
  virtual void EndMark(int x, int y, bool atStart) = 0;
  // A lap's tick from (px, py) up to `top`, and its dotted line.
  virtual void LapTick(int px, int py, int top) = 0;
  virtual void LapLine(int x1, int y1, int x2, int y2) = 0;
  // A weld's dot of radius r, a mechanical joint's box 2 r either side along the bar and r across.
  virtual void WeldMark(int px, int py, int r) = 0;
  virtual void MechanicalMark(int px, int py, int r) = 0;
  // A vertical piece of the plan, seen end-on: a white circle of radius r around the piece's
  // ends, drawn thin (red when highlighted).
  virtual void EndOnCircle(int x1, int y1, int x2, int y2, int r, bool red) = 0;
};

// What a collecting walk draws: nothing.
class CNullOut : public IElevationOut {
 public:
  void Line(int, int, int, int, EPen) override {}
  void Text() override {}
  void EndMark(int, int, bool) override {}
  void LapTick(int, int, int) override {}
  void LapLine(int, int, int, int) override {}
  void WeldMark(int, int, int) override {}
  void MechanicalMark(int, int, int) override {}
  void EndOnCircle(int, int, int, int, int, bool) override {}
};

// What a walk draws, kept in its order in a layout's steps.
class CKeptOut : public IElevationOut {
 public:
  explicit CKeptOut(std::vector<CCall>& calls) : m_calls(calls) {}
  void Line(int x1, int y1, int x2, int y2, EPen pen) override {
    m_calls.push_back({EKind::Line, x1, y1, x2, y2, pen});
  }
  void Text() override { m_calls.push_back({EKind::Text, 0, 0, 0, 0}); }
  void EndMark(int x, int y, bool atStart) override {
    m_calls.push_back({EKind::EndMark, x, y, 0, 0, EPen::Thin, atStart});
  }
  void LapTick(int px, int py, int top) override {
    m_calls.push_back({EKind::LapTick, px, py, px, top, EPen::Thin});
  }
  void LapLine(int x1, int y1, int x2, int y2) override {
    m_calls.push_back({EKind::LapLine, x1, y1, x2, y2});
  }
  void WeldMark(int px, int py, int r) override {
    m_calls.push_back({EKind::Weld, px, py, r, 0});
  }
  void MechanicalMark(int px, int py, int r) override {
    m_calls.push_back({EKind::Mechanical, px, py, r, 0});
  }
  void EndOnCircle(int x1, int y1, int x2, int y2, int r, bool red) override {
    m_calls.push_back({EKind::Circle, x1, y1, x2, y2, EPen::Thin, red, r});
  }

 private:
  std::vector<CCall>& m_calls;
};

// The mapping of one page: model x and y to the sheet's units, lane bases, offsets.
struct CElevationMap {
  double u = 10, a = 1;
  int N = 100;
  double pitch = kLanePitchMm;  // the lanes' pitch, sheet mm
  bool reuseLanes = false;      // `CBarSheetsDoc::m_LanesReused`
  int K = 0;   // model x of the page's first axis
  int J = 0;   // sheet x of that axis
  int yTop = 0, yMid = 0, yBot = 0;
  int hTerm = 0, hTermWeb = 0;  // the band height's share of the bottom and web bases
  // How far the web lanes and the bottom lanes stand lower than their bases put them, where
  // they would otherwise come nearer the lanes above them than a lane's pitch (`StackGroups`).
  int webDrop = 0, bottomDrop = 0;
  int D = 0;                    // the odd lanes' shift
  int joint = 0;               // a weld dot's radius (kJointMarkMm)
  int tick = 0;                 // a lap tick's height (kLapTickMm)
  // The plan: y of a model z is yPlan - trunc((z - zmin) V u a), V sheet mm per model mm.
  bool plan = false;
  int yPlan = 0;
  double zmin = 0, V = 0;
  // The end-on circles' radius: 60 model mm at the page's scale, or less where neighbouring
  // chains' circles would cross (`FitEndOnCircles`).
  int circleR = 0;

  int X(double x) const {
    return J + Trunc(u * a * x / N - static_cast<double>(Trunc(u * K)) * a / N);
  }
  int LaneOffset(int lane) const { return Trunc(pitch * lane * u * a); }
  int Base(EGroup g, int lane) const {
    switch (g) {
      case EGroup::Top: return yTop - LaneOffset(lane);
      case EGroup::Bottom: return yBot + hTerm + LaneOffset(lane) - bottomDrop;
      case EGroup::Web: return yMid - LaneOffset(lane) + hTermWeb - webDrop;
      case EGroup::None: break;
    }
    return yMid;
  }
  int Y(int base, double y) const { return base + Trunc(u * a * y / N); }
  // The sheet y of a model point: by its height in the elevation, by its z in the plan.
  int PY(int base, const CPoint3& p) const {
    return plan ? yPlan - Trunc((p.z - zmin) * V * u * a) : Y(base, p.y);
  }
  // Joint point offsets.
  int PX(double px) const { return Trunc(u * px * a / N); }
  int PYOffset(const CPoint3& P) const {
    if (plan) return -Trunc(u * P.z * V * a);
    return Trunc(u * P.y * a / N);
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
  int WeldHalf() const { return joint; }
  int MechanicalHalf() const { return 2 * joint; }
  // The texts' font and the pens in these units.
  double FontSize() const { return Trunc(kFontMm * u * a); }
  int Pen(EPen pen) const { return Trunc((pen == EPen::Thin ? kThinPenMm : kMediumPenMm) * u * a); }
  // Model x of a sheet x.
  double ModelX(int m) const {
    return K + static_cast<double>((m - J) / static_cast<int>(u)) * N / a;
  }
};

double Norm(const CPoint3& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }
CPoint3 Minus(const CPoint3& p, const CPoint3& q) { return {p.x - q.x, p.y - q.y, p.z - q.z}; }
CPoint3 Plus(const CPoint3& p, const CPoint3& q) { return {p.x + q.x, p.y + q.y, p.z + q.z}; }

// The walk of one page.
class CElevationWalk {
 public:
  CElevationWalk(const CBarSheetsDoc& doc, int page, const CElevationMap& map, IElevationOut& out)
      : m_doc(doc), m_e(*doc.m_EngineRef), m_map(map), m_out(out) {
    m_first = page >= 0 && page < kMaxSheetPages ? doc.m_PageFirstSpan[static_cast<size_t>(page)]
                                                  : 0;
    for (double(&ends)[kLanes] : m_laneEnds) std::fill(std::begin(ends), std::end(ends), -kNoReach);
  }

  // The elevation, or with `layer` 0..5 the plan of the bars of that kind. The plan draws
  // identical chains each on its own: they lie side by side across the girder.
  void Run(int layer = -1) {
    for (const auto& [h, n] : m_e.ChainGroups(!m_map.plan)) {
      const CBarSegment* head = m_e.GetSegment(h);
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

  // The model x a chain starts and ends at, from its head.
  std::pair<double, double> ChainExtent(const CBarSegment& head) const {
    double from = std::min(head.m_Start.x, head.m_End.x);
    double to = std::max(head.m_Start.x, head.m_End.x);
    const CBarSegment* s = &head;
    for (int steps = 0; steps < CGirderCalcEngine::kMaxSegments; ++steps) {
      if (s->m_nChainPos == 1 || s->m_nNext < 0) break;
      s = m_e.GetSegment(s->m_nNext);
      if (!s) break;
      from = std::min({from, s->m_Start.x, s->m_End.x});
      to = std::max({to, s->m_Start.x, s->m_End.x});
    }
    return {from, to};
  }

  // A chain whose head stands at its span's left column keeps off the lanes the previous span's
  // chains took at that span's left column; where the lanes are reused (`reuseLanes`), only off
  // those whose chains have not ended kLaneReuseGapMm before it starts.
  int ChooseLane(const CBarSegment& head, EGroup g, int tailSpan) {
    auto table = Table(g);
    if (!table) return 0;
    int Z = head.m_nSpan - m_first, r = head.m_nPosition + 1;
    if ((Z < 0 && tailSpan >= m_first) || Z == -1) Z = 0, r = 0;
    if (Z < 0 || Z >= kPageSpans || r < 0 || r >= kZoneSlots) return 0;
    const auto [from, to] = m_map.reuseLanes ? ChainExtent(head) : std::pair{0.0, 0.0};
    double* ends = m_laneEnds[static_cast<int>(g)];
    for (int i = 0; i < kLanes; ++i) {
      if (table[Z][r][i] != 0) continue;
      const bool ended = m_map.reuseLanes && ends[i] + kLaneReuseGapMm * m_map.N < from;
      if (r == 0 && Z > 0 && table[Z - 1][0][i] == 1 && !ended) continue;
      table[Z][r][i] = 1;
      if (m_map.reuseLanes) ends[i] = std::max(ends[i], to);
      return i;
    }
    return 0;
  }

  // What a chain's labels tell besides their lengths: its diameter, its count of identical
  // chains, its head and its lane's base.
  struct CChainOf {
    int diameter, n, h, base;
  };

  void Label(int X, int value, bool snap, const CChainOf& chain, bool visible) {
    const auto [diameter, n, h, base] = chain;
    // The legs belong to the piece they start: a piece on another page takes them along, so
    // that the first piece drawn on this page does not claim them.
    const int E = m_E;
    m_E = 0;
    // A collecting walk places no label.
    if (!visible || !m_texts) return;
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
    // The piece as this page draws it: a piece that runs on from other pages is labelled at the
    // middle of its part drawn here, where the middle of the whole piece lies off the page.
    int from = std::min(m_Xs, X), to = std::max(m_Xs, X);
    if (m_seenFrom <= m_seenTo && m_seenFrom < to && m_seenTo > from)
      from = std::max(from, m_seenFrom), to = std::min(to, m_seenTo);
    int m = m_Xs + (X - m_Xs) / 2;
    if (m < from || m > to) m = from + (to - from) / 2;
    const double xm = m_map.ModelX(m);
    int idx = h;
    if (m_e.ChainLengthToX(idx, xm, 1) < 0) return;
    const CBarSegment* s = m_e.GetSegment(idx);
    if (!s) return;
    const CPoint3 q = m_e.PointAtX(*s, xm);
    int x = m_map.X(q.x) + m_D, y = m_map.PY(base, q);
    const int angle = m_map.Angle(*s);
    const double size = m_map.FontSize();
    static const std::vector<CBarLine> kNone;
    const auto lane = m_laneIndex.find(m_lineKey);
    const int laneIndex = lane == m_laneIndex.end() ? -1 : lane->second;
    const double lift =
        LabelLift(laneIndex < 0 ? kNone : (*m_lanes)[static_cast<std::size_t>(laneIndex)], x, y,
                  SheetTextWidth(text, size), (kSheetFontAscent + kSheetFontDescent) * size,
                  angle);
    CWalkText label{x, y, text, ETextAlign::CentreBottom, angle, false, y};
    label.lane = laneIndex;
    label.barX = x;
    label.barY = y;
    if (lift > 0) {
      const double t = angle * std::numbers::pi / 1800;
      label.x -= static_cast<int>(std::lround(std::ceil(lift) * std::sin(t)));
      label.y += static_cast<int>(std::lround(std::ceil(lift) * std::cos(t)));
    }
    if (angle == 0) {
      // A label on its level piece may slide along it, clear of another lane's leg or another
      // text, as far as it still stands over a part of its piece, standing on its lane's lines
      // wherever it stands.
      const int half = static_cast<int>(SheetTextWidth(text, size) / 2);
      label.slideFrom = from + m_D - half;
      label.slideTo = to + m_D + half;
    } else {
      // A label along a sloped piece may slide along that piece, clear of another lane's bars,
      // as far as it still stands over the piece.
      const int a = m_map.X(s->m_Start.x) + m_D, b = m_map.X(s->m_End.x) + m_D;
      label.slideFrom = std::min(a, b);
      label.slideTo = std::max(a, b);
    }
    Put(label);
  }

  // A filled or hollow mark's box, drawn with `pen`, as strokes a text keeps clear of (`into`):
  // its sides and diagonals.
  void AddBoxStrokes(double l, double b, double r, double t, EPen pen,
                     std::vector<CBarLine>& into) {
    for (const CBarLine& line : {CBarLine{l, b, r, b}, CBarLine{r, b, r, t}, CBarLine{r, t, l, t},
                                 CBarLine{l, t, l, b}, CBarLine{l, b, r, t}, CBarLine{l, t, r, b}}) {
      into.push_back(line);
      into.back().width = m_map.Pen(pen);
    }
  }
  // A line of the lane (or the plan's chain) that its labels keep clear of, drawn `width` wide.
  void AddLaneLine(int x1, int y1, int x2, int y2, double width) {
    m_laneLines[m_lineKey].push_back({static_cast<double>(x1), static_cast<double>(y1),
                                      static_cast<double>(x2), static_cast<double>(y2), width});
  }

  // The pieces of a chain since its last level piece: whether it had one, and their extent in y.
  struct CReachSince {
    bool levelSeen = false;
    double lo = kNoReach, hi = -kNoReach;
  };
  // A piece of the chain's lane from (x1, y1) to (x2, y2) as the collecting walk draws it: a
  // level piece keeps the extent of the pieces since the one before it as the lane's inner reach
  // (`m_innerReach`); the pieces before the chain's first level piece and after its last (its
  // legs) are left out.
  void Reach(CReachSince& since, int x1, int y1, int x2, int y2) {
    if (y1 != y2 || x1 == x2) {
      since.lo = std::min({since.lo, static_cast<double>(y1), static_cast<double>(y2)});
      since.hi = std::max({since.hi, static_cast<double>(y1), static_cast<double>(y2)});
      return;
    }
    if (since.levelSeen && since.lo <= since.hi) {
      const auto [reach, fresh] = m_innerReach.try_emplace(m_lineKey, since.lo, since.hi);
      if (!fresh)
        reach->second = {std::min(reach->second.first, since.lo),
                         std::max(reach->second.second, since.hi)};
    }
    since = {true, kNoReach, -kNoReach};
  }

  // An end mark to the output; a collecting walk keeps its strokes.
  void EndMark(int x, int y, bool atStart) {
    if (m_collect)
      AddEndMarkStrokes(m_strokes, x, y, atStart, EndMarkUnit(m_map.u, m_map.a),
                        m_map.Pen(EPen::Thin));
    m_out.EndMark(x, y, atStart);
  }

  // A piece of the chain drawn on this page, from x1 to x2.
  void Seen(int x1, int x2) {
    const bool none = m_seenFrom > m_seenTo;
    m_seenFrom = none ? std::min(x1, x2) : std::min({m_seenFrom, x1, x2});
    m_seenTo = none ? std::max(x1, x2) : std::max({m_seenTo, x1, x2});
  }

  // A text to the output, and to the texts the drawing collects.
  void Put(const CWalkText& t) {
    if (m_texts) {
      m_texts->push_back(t);
      if (m_map.plan) m_texts->back().chain = m_lineKey;
    }
    m_out.Text();
  }

  // Joint point k of the `points` of a piece: its sheet point, its distance from the point
  // before (from the piece's start for the first of a pair) and its offset in the model.
  struct CJointPoint {
    int k, points, px, py, dist;
    CPoint3 mark;
  };

  // The joint points of one piece, never more than the four a segment holds (`LapPoint`,
  // `JointMark`), each at its offset from the piece's start (x1, y1). A piece without joints
  // adds its length to the running one.
  void JointPoints(const CBarSegment& s, int x1, int y1, int len, bool visible,
                   const CChainOf& chain) {
    const int points = s.m_bHasMarks ? std::clamp(s.m_nMarkCount, 0, 4) : 0;
    if (points == 0) {
      m_L += len;
      return;
    }
    int S = 0;
    int remX = 0, remY = 0;
    for (int k = 0; k < points; ++k) {
      const CPoint3& P = s.m_Marks[k];
      const int px = x1 + m_map.PX(P.x), py = y1 + m_map.PYOffset(P);
      const int dist = k % 2 == 0 ? Trunc(Norm(P)) : Trunc(Norm(Minus(P, s.m_Marks[k - 1])));
      const CJointPoint point{k, points, px, py, dist, P};
      if (s.m_nMarkTag == 0)
        LapPoint(s, point, remX, remY, visible, chain);
      else
        JointMark(s, point, len, S, visible, chain);
    }
  }

  // Point k of a lap: its tick; the first of a pair ends the piece before it (its label), the
  // second draws the dotted line from the first with the lap's length hung under it and starts
  // the running length past the lap.
  void LapPoint(const CBarSegment& s, const CJointPoint& point, int& remX, int& remY,
                bool visible, const CChainOf& chain) {
    const auto [k, points, px, py, dist, mark] = point;
    const int tick = m_map.tick;
    if (visible && m_collect) AddLaneLine(px + m_D, py, px + m_D, py + tick, m_map.Pen(EPen::Thin));
    if (visible) m_out.LapTick(px + m_D, py, py + tick);
    if (k % 2 == 0) {
      m_L += dist;
      remX = px, remY = py + tick;
      Label(px, m_L, true, chain, visible);
      m_Xs = px;
      m_L = 0;
      m_E = 0;
      return;
    }
    if (visible) {
      // The dotted line is one unit of the output wide.
      if (m_collect) AddLaneLine(remX + m_D, remY, px + m_D, py + tick, 1);
      m_out.LapLine(remX + m_D, remY, px + m_D, py + tick);
      // Hung below its bar as far as the ticks stand above it, or standing on the dotted line
      // where it moves to the other side.
      Put({(remX + px) / 2 + m_D, py - tick, rbtext::Format("(%ld)", static_cast<long>(dist)),
           ETextAlign::CentreTop, 0, true, py + tick});
    }
    const CPoint3 A = Plus(s.m_Start, mark);
    if (points == 2) {
      m_L = Trunc(Norm(Minus(s.m_End, A)));
      m_E = 0;
    } else if (k == 1) {
      const int l = Trunc(Norm(Minus(s.m_Start, A)));
      m_L = A.x < s.m_Start.x ? l : -l;
    } else if (k == 3) {
      m_L = Trunc(Norm(Minus(s.m_End, A)));
      m_E = 0;
    }
  }

  // Point k of a weld (a dot) or a mechanical joint (a box): the mark, which a label over it
  // stands on, and the label of the piece it ends, the next piece starting past the mark; `S`
  // the piece's length up to the joints so far.
  void JointMark(const CBarSegment& s, const CJointPoint& point, int len, int& S, bool visible,
                 const CChainOf& chain) {
    const auto [k, points, px, py, dist, mark] = point;
    const bool weld = s.m_nMarkTag == 1;
    if (visible && m_collect) {
      const int x = px + m_D;
      const int across = weld ? m_map.joint : 2 * m_map.joint;
      AddBoxStrokes(x - across, py - m_map.joint, x + across, py + m_map.joint, EPen::Medium,
                    m_laneLines[m_lineKey]);
    }
    if (visible) {
      if (weld)
        m_out.WeldMark(px + m_D, py, m_map.joint);
      else
        m_out.MechanicalMark(px + m_D, py, m_map.joint);
    }
    const int half = weld ? m_map.WeldHalf() : m_map.MechanicalHalf();
    S += dist;
    Label(px - half, m_L + dist, true, chain, visible);
    m_Xs = px + half;
    if (points == 1) {
      m_L = len - dist;
    } else {
      m_E = 0;
      m_L = k == points - 1 ? len - S : 0;
    }
  }

  // A chain as the walk draws it: what it is, and what it carries from one piece to the next.
  struct CChainWalk {
    const CBarSegment& head;
    EGroup group;
    int tailSpan, lane, base;
    bool web, round;
    int step;  // the rounding of its last piece
    CChainOf chain;
    // The first piece's start y, the last piece's end.
    int y1f = 0, x2p = 0, y2p = 0;
    bool first = true;
    // After a circle of the plan the next bar line leaves it at its right edge.
    bool afterCircle = false;
    int circleX = 0, circleY = 0;
    CReachSince since;
  };

  // A piece of the chain on the sheet: its ends, its length, whether it lies on this page and
  // whether it stands upright in the model.
  struct CPiece {
    const CBarSegment& s;
    int index, x1, y1, x2, y2, len;
    bool visible, upright;
  };

  // The chain of head `h`, drawn once for its `n` identical chains: its lane, the lane's base
  // and shift, and how its last piece is rounded (the plan has no lanes, no lane shift and no
  // rounding of the last piece); its running lengths start afresh.
  CChainWalk StartChain(int h, const CBarSegment& head, int n) {
    const bool plan = m_map.plan;
    const EGroup group = GroupOf(head.m_nKind);
    const int tail = m_e.FindChainTail(h);
    const int tailSpan = tail >= 0 ? SpanOf(tail) : head.m_nSpan;
    const int lane = plan ? 0 : ChooseLane(head, group, tailSpan);
    const int base = plan ? 0 : m_map.Base(group, lane);
    m_D = !plan && (group == EGroup::Top || group == EGroup::Bottom) && lane % 2 == 1 ? m_map.D : 0;
    const bool web = head.m_nKind == 6;
    const bool round = !plan && (web ? m_doc.m_WebBarEndMode != 0 : m_doc.m_MainBarEndMode != 0);
    const int step = web ? m_doc.m_WebBarEndRounding : m_doc.m_MainBarEndRounding;
    m_L = m_E = m_Xs = m_Upright = 0;
    m_seenFrom = 1, m_seenTo = 0;
    // The lines a label of this chain keeps clear of: in the elevation its lane's (the chain's
    // own and those it laps), in the plan, where chains lie side by side, its own.
    m_lineKey = plan ? h : -1 - (static_cast<int>(group) * kLanes + lane);
    return {head, group, tailSpan, lane, base, web, round, step,
            CChainOf{head.m_nDiameter, n, h, base}};
  }

  // Segment `s` (number `index`) of chain `c` on the sheet.
  CPiece PieceOf(const CChainWalk& c, const CBarSegment& s, int index) const {
    return {s,
            index,
            m_map.X(s.m_Start.x),
            m_map.PY(c.base, s.m_Start),
            m_map.X(s.m_End.x),
            m_map.PY(c.base, s.m_End),
            Trunc(Distance3D(s.m_Start, s.m_End)),
            OnPage(s.m_nSpan),
            s.m_Start.x == s.m_End.x && s.m_Start.y != s.m_End.y};
  }

  // The chain's lane is taken in the span and zone of piece `s` on this page.
  void TakeZone(const CChainWalk& c, const CBarSegment& s) {
    auto table = m_map.plan ? nullptr : Table(c.group);
    const int span = s.m_nSpan - m_first, zone = s.m_nPosition;
    if (table && span >= 0 && span < kPageSpans && zone >= -1 && zone <= 3)
      table[span][zone + 1][c.lane] = 1;
  }

  // Whether a bottom bar's leg figure at model x stands above its bend: where the girder there
  // is of kind 0 or 1.
  bool LegFigureAbove(const CChainWalk& c, double x) const {
    return c.group == EGroup::Bottom && GirderKindAt(x) >= 0 && GirderKindAt(x) <= 1;
  }

  // Everything the chain holds so far stands upright: a leg, however many pieces it takes. Its
  // one figure gives the leg's whole length at its bend, where the first piece that does not
  // rise (`p`) starts.
  void HeadLeg(const CChainWalk& c, const CPiece& p) {
    if (m_map.plan || m_L == 0 || m_Xs != c.x2p || c.y1f == c.y2p) return;
    m_E = m_L;
    if (!p.visible || p.upright) return;
    const bool above = LegFigureAbove(c, p.s.m_End.x);
    Put({c.x2p + m_D, c.y2p, rbtext::Format("(%ld) ", static_cast<long>(m_L)),
         above ? ETextAlign::RightBottom : ETextAlign::RightTop, 0, true, c.y2p});
  }

  // Piece `p` passed: the chain's first x and y, its last end, the upright pieces just passed
  // (their length, and where the first of them starts).
  void Pass(CChainWalk& c, const CPiece& p) {
    if (c.first) m_Xs = p.x1, c.y1f = p.y1;
    c.x2p = p.x2, c.y2p = p.y2;
    c.first = false;
    if (p.upright && m_Upright == 0) m_UprightX = p.x1, m_UprightY = p.y1;
    m_Upright = p.upright ? m_Upright + p.len : 0;
  }

  // The line of a bar piece; in the plan it may start at the edge of the circle before it.
  void BarLine(CChainWalk& c, const CPiece& p, EPen pen) {
    const int sx1 = c.afterCircle ? c.circleX : p.x1 + m_D, sy1 = c.afterCircle ? c.circleY : p.y1;
    c.afterCircle = false;
    Seen(p.x1, p.x2);
    if (m_collect) {
      AddLaneLine(sx1, sy1, p.x2 + m_D, p.y2, m_map.Pen(pen));
      if (!m_map.plan) Reach(c.since, sx1, sy1, p.x2 + m_D, p.y2);
    }
    m_out.Line(sx1, sy1, p.x2 + m_D, p.y2, pen);
  }

  // A vertical piece of the plan seen end-on: its circle, which the next bar line leaves at its
  // right edge.
  void PlanCircle(CChainWalk& c, const CPiece& p) {
    const int r = m_map.circleR;
    if (m_collect) {
      AddBoxStrokes(p.x1 - r, p.y2 - r, p.x2 + r, p.y1 + r, EPen::Thin, m_strokes);
      m_circles.push_back({p.x1 + (p.x2 - p.x1) / 2, p.y1 + (p.y2 - p.y1) / 2});
    }
    m_out.EndOnCircle(p.x1, p.y1, p.x2, p.y2, r, p.index == m_doc.m_HighlightedChain);
    Seen(p.x1, p.x2);
    c.afterCircle = true;
    c.circleX = p.x1 + r, c.circleY = p.y1;
  }

  // The end marks of a main bar's level piece in an end zone, at the chain's ends.
  void EndMarks(const CChainWalk& c, const CPiece& p) {
    const int zone = p.s.m_nPosition;
    if (!m_EndMarks || c.web || p.y1 != p.y2 || (zone != -1 && zone != 3)) return;
    if (p.s.m_nPrev < 0) EndMark(p.x1 + m_D, p.y1, true);
    if (p.s.m_nNext < 0) EndMark(p.x2 + m_D, p.y2, false);
  }

  // Whether a piece off the page is drawn as the chain crossing the page's edge: a chain that
  // starts on or before this page shows its piece in the next page's first span up to its first
  // zone, and one that ends on or after this page its piece in the previous page's last span
  // from its third zone.
  bool CrossesPage(const CChainWalk& c, const CBarSegment& s) const {
    const int span = s.m_nSpan, zone = s.m_nPosition;
    const bool nextPage = span == m_first + kPageSpans &&
                          c.head.m_nSpan < m_first + kPageSpans && (zone == -1 || zone == 0);
    const bool previousPage =
        span == m_first - 1 && c.tailSpan >= m_first && (zone == 2 || zone == 3);
    return nextPage || previousPage;
  }

  // Piece `p` drawn: on the page, its line (the plan's vertical piece its circle, the
  // highlighted chain red) and its end marks; off the page, a main bar's line where the chain
  // crosses the page's edge.
  void DrawPiece(CChainWalk& c, const CPiece& p) {
    const EPen pen = c.web ? EPen::Thin : EPen::Medium;
    if (p.visible && m_map.plan && p.upright)
      PlanCircle(c, p);
    else if (p.visible)
      BarLine(c, p, p.index == m_doc.m_HighlightedChain ? EPen::Red : pen);
    if (p.visible && !m_map.plan)
      EndMarks(c, p);
    else if (!p.visible && !c.web && CrossesPage(c, p.s))
      BarLine(c, p, pen);
  }

  // The figure of the leg the chain ends with: its whole length at its bend, the foot of the
  // first of the upright pieces it takes.
  void TailLegFigure(const CChainWalk& c, const CPiece& p) {
    const bool above = LegFigureAbove(c, p.s.m_Start.x);
    const bool several = m_Upright > p.len;
    const int x = several ? m_UprightX : p.x1, y = several ? m_UprightY : p.y1;
    Put({x + m_D, y, rbtext::Format(" (%ld)", static_cast<long>(several ? m_Upright : p.len)),
         above ? ETextAlign::LeftBottom : ETextAlign::LeftTop, 0, true, y});
  }

  // The chain's tail `p`: the leg it ends with (every upright piece it ends with, within this
  // piece) left out of its last piece's length, that piece's label rounded up to the step where
  // the settings ask, and the leg's figure.
  void Tail(const CChainWalk& c, const CPiece& p) {
    const bool vertical = p.x1 == p.x2 && p.y1 != p.y2;
    if (!m_map.plan && p.len != 0 && vertical)
      m_E += std::max(p.len, std::min(m_Upright, m_L - m_E));
    if (m_L != 0 && p.visible)
      Label(p.x2, c.round ? RoundUpToStep(m_L, c.step) : m_L, false, c.chain, p.visible);
    if (vertical && p.visible) TailLegFigure(c, p);
  }

  // A chain that stops without its tail (`p` its last piece): that piece's label, unrounded.
  void Unfinished(const CChainWalk& c, const CPiece& p) {
    if (m_L == 0 || !p.visible) return;
    m_E = 0;
    Label(p.x2, m_L, false, c.chain, p.visible);
  }

  // The chain of head `h` piece by piece to its tail.
  void Chain(int h, const CBarSegment& head, int n) {
    CChainWalk c = StartChain(h, head, n);
    int index = h;
    for (int steps = 0; steps < CGirderCalcEngine::kMaxSegments; ++steps) {
      const CBarSegment* s = m_e.GetSegment(index);
      if (!s) return;
      TakeZone(c, *s);
      const CPiece p = PieceOf(c, *s, index);
      HeadLeg(c, p);
      Pass(c, p);
      DrawPiece(c, p);
      JointPoints(*s, p.x1, p.y1, p.len, p.visible, c.chain);
      if (m_e.IsChainTail(index)) {
        Tail(c, p);
        return;
      }
      const int next = s->m_nNext;
      if (next < 0 || !m_e.GetSegment(next)) {
        Unfinished(c, p);
        return;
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
  // The model x where each lane's chains end so far, by group (`ChooseLane`).
  double m_laneEnds[3][kLanes] = {};
  int m_L = 0, m_E = 0, m_Xs = 0, m_D = 0;
  // The length of the upright pieces the walk has just passed, one after another, and the
  // sheet point where the first of them starts.
  int m_Upright = 0, m_UprightX = 0, m_UprightY = 0;
  // The sheet x the chain's pieces drawn on this page cover (none while m_seenFrom > m_seenTo).
  int m_seenFrom = 1, m_seenTo = 0;

 public:
  // A first walk collects the lines (`m_collect`) that the labels of the second stand clear of,
  // by lane in the elevation and by chain in the plan (`m_lineKey`): the bar pieces, the laps'
  // ticks and dotted lines and the joints' marks; and the strokes of the end marks and the
  // plan's end-on circles (`m_strokes`), which the texts keep clear of with the lines.
  bool m_collect = false;
  std::map<int, std::vector<CBarLine>> m_laneLines;
  // The extent in y (lowest, highest) of each lane's pieces that stand between two of its level
  // pieces, by lane key: a haunch's slopes and uprights. Between columns at least as wide as the
  // span, the haunch rises and falls where the faces meet, with no level piece at its top, so
  // only these pieces tell how high the lane reaches.
  std::map<int, std::pair<double, double>> m_innerReach;
  std::vector<CBarLine> m_strokes;
  // The centres of the plan's end-on circles.
  std::vector<std::pair<int, int>> m_circles;
  // The second walk's labels stand on those lines: each lane's (`m_lanes`) by its key.
  const std::vector<std::vector<CBarLine>>* m_lanes = nullptr;
  std::map<int, int> m_laneIndex;
  // The second walk collects its texts (`m_texts`) to arrange them (`ArrangeTexts`).
  std::vector<CWalkText>* m_texts = nullptr;

 private:
  int m_lineKey = 0;
};

// The group of the elevation's lane that a collecting walk keys its lines by (`m_lineKey`).
EGroup GroupOfLaneKey(int key) {
  const int group = (-1 - key) / kLanes;
  return group == 0 ? EGroup::Top : group == 1 ? EGroup::Bottom : EGroup::Web;
}

// The elevation's lane groups one under the other: the top bars' lanes stand down from their
// base, the web bars' and the bottom bars' bases follow the girder's depth at the sheet's scale,
// so at a large scale a section of many layers brings a group's lanes among another's, nearer
// than a lane's pitch, where no label finds room. The web lanes are dropped a pitch below the
// lowest top lane, and the bottom lanes a pitch below the lowest of those above them, where they
// stand higher; a page whose groups keep that pitch is drawn as the bases put it. Measured on
// the level pieces the collecting walk `lines` drew (`m_laneLines`) and on the pieces between
// them (`innerReach`: the bottom bars of a haunch between columns at least as wide as its span
// rise 300 mm where the faces meet and fall again, so its bottom lanes stand below the top
// lanes); a leg at a bar's end does not count.
void StackGroups(const std::map<int, std::vector<CBarLine>>& laneLines,
                 const std::map<int, std::pair<double, double>>& innerReach, CElevationMap& map) {
  constexpr double kNone = kNoReach;
  struct CSpan {
    double lo = kNone, hi = -kNone;
  };
  CSpan spans[3];
  for (const auto& [key, lines] : laneLines) {
    CSpan& span = spans[static_cast<int>(GroupOfLaneKey(key))];
    for (const CBarLine& l : lines)
      if (l.y1 == l.y2 && l.x1 != l.x2)
        span.lo = std::min(span.lo, l.y1), span.hi = std::max(span.hi, l.y1);
  }
  for (const auto& [key, reach] : innerReach) {
    CSpan& span = spans[static_cast<int>(GroupOfLaneKey(key))];
    span.lo = std::min(span.lo, reach.first), span.hi = std::max(span.hi, reach.second);
  }
  const CSpan& top = spans[static_cast<int>(EGroup::Top)];
  CSpan& web = spans[static_cast<int>(EGroup::Web)];
  const CSpan& bottom = spans[static_cast<int>(EGroup::Bottom)];
  const double pitch = map.LaneOffset(1);
  double above = top.lo;
  if (web.lo <= web.hi) {
    if (above < kNone && web.hi > above - pitch) {
      map.webDrop = static_cast<int>(std::ceil(web.hi - (above - pitch)));
      web.lo -= map.webDrop;
    }
    above = std::min(above, web.lo);
  }
  if (bottom.lo <= bottom.hi && above < kNone && bottom.hi > above - pitch)
    map.bottomDrop = static_cast<int>(std::ceil(bottom.hi - (above - pitch)));
}

// Whether a box lies in `room`.
bool BoxIn(const CTextRoom& room, double l, double b, double r, double t) {
  return l >= room.left && r <= room.right && b >= room.foot && t <= room.top;
}

// The box a layout's line or mark takes (the layout's units, its pen left out); none for a text.
std::optional<CTextExtent> CallBox(const CCall& c) {
  auto box = [](int l, int b, int r, int t) {
    return CTextExtent{static_cast<double>(l), static_cast<double>(r), static_cast<double>(b),
                       static_cast<double>(t)};
  };
  const int s = EndMarkUnit(kLayoutUnitsPerMm, 1);
  switch (c.kind) {
    case EKind::Line:
    case EKind::LapTick:
    case EKind::LapLine:
      return box(std::min(c.a, c.c), std::min(c.b, c.d), std::max(c.a, c.c), std::max(c.b, c.d));
    case EKind::EndMark: return box(c.a - 4 * s, c.b - 3 * s, c.a + 4 * s, c.b + 3 * s);
    case EKind::Weld:
    case EKind::Mechanical: return box(c.a - 2 * c.c, c.b - c.c, c.a + 2 * c.c, c.b + c.c);
    case EKind::Circle:
      return box(std::min(c.a, c.c) - c.r, std::min(c.b, c.d) - c.r, std::max(c.a, c.c) + c.r,
                 std::max(c.b, c.d) + c.r);
    case EKind::Text: break;
  }
  return std::nullopt;
}

// Whether every line and mark of a layout lies in `room` (the layout's units), out of its
// kept-out band: a page whose bars reach into the span band's rows (a bar rising past the top
// lanes) does not fit, and the next scale is tried.
bool StrokesLieIn(const CGirderViewLayout::CData& layout, const CTextRoom& room) {
  for (const CCall& c : layout.calls) {
    const std::optional<CTextExtent> b = CallBox(c);
    if (b && !(BoxIn(room, b->left, b->foot, b->right, b->top) &&
               (b->top <= room.keepOutFoot || b->foot >= room.keepOutTop)))
      return false;
  }
  return true;
}

// Whether every text's glyph box of a layout lies in `room`.
bool TextsLieIn(const CGirderViewLayout::CData& layout, const CTextRoom& room) {
  for (const CWalkText& t : layout.texts) {
    const CTextExtent b = TextExtent(t, kFontMm * kLayoutUnitsPerMm);
    if (!BoxIn(room, b.left, b.foot, b.right, b.top)) return false;
  }
  return true;
}

// Whether a layout lies in `room` (the layout's units): every line, mark and text's glyph box.
bool LiesIn(const CGirderViewLayout::CData& layout, const CTextRoom& room) {
  return StrokesLieIn(layout, room) && TextsLieIn(layout, room);
}

// The room of a page's girder view in the layout's units: inside the frame's border (its pen's
// ink left out) and above the section list; a text the arrangement moves, and a leader, keeps
// out of the span band's rows.
CTextRoom ViewRoom() {
  const double ink = kFramePenMm / 2 * kLayoutUnitsPerMm;
  return {kFrameLeftMm * kLayoutUnitsPerMm + ink, kSectionListTopMm * kLayoutUnitsPerMm,
          kFrameRightMm * kLayoutUnitsPerMm - ink, kFrameTopMm * kLayoutUnitsPerMm - ink,
          kBandRowsFootMm * kLayoutUnitsPerMm, kBandRowsTopMm * kLayoutUnitsPerMm};
}

// The room of a plan's texts: the view's, between the span band's foot (the connectors run
// below it; a millimetre over it, clear of its pen and an output's rounding) and its dimension
// rows, where the plan's lanes stand (kPlanNearMm, kPlanBandMm).
CTextRoom PlanRoom() {
  CTextRoom room = ViewRoom();
  room.foot = (kBandFootMm + 1) * kLayoutUnitsPerMm;
  room.top = kBandRowsFootMm * kLayoutUnitsPerMm;
  return room;
}

// The plan's end-on circles as a drafter draws legs side by side: 60 model mm at the page's
// scale where every two stand apart at that size, else all of the plan's circles as large as
// keeps the nearest two kEndOnCircleGapMm apart between their pens' ink (a section of many bars
// across a wide girder: 16 D32 across 1,500 mm stand 5.3 mm apart on the plan, where circles of
// 60 mm at 1:20 are 6 mm across), no smaller than kEndOnCircleLeastMm. Legs at one point of the
// plan share their circle: circles round one centre coincide and are measured once. `centres`
// in the layout's units; the radius in them.
int FitEndOnCircles(std::vector<std::pair<int, int>> centres, const CElevationMap& map) {
  std::sort(centres.begin(), centres.end());
  centres.erase(std::unique(centres.begin(), centres.end()), centres.end());
  double nearest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < centres.size(); ++i)
    for (std::size_t j = i + 1; j < centres.size() && centres[j].first - centres[i].first < nearest;
         ++j)
      nearest = std::min(nearest, std::hypot(centres[j].first - centres[i].first,
                                             centres[j].second - centres[i].second));
  const double apart = (nearest - map.Pen(EPen::Thin) - kEndOnCircleGapMm * map.u * map.a) / 2;
  if (apart >= map.circleR) return map.circleR;
  return std::max(static_cast<int>(std::floor(apart)),
                  std::min(map.circleR, Trunc(kEndOnCircleLeastMm * map.u * map.a)));
}

// The connectors of a page's span band to the section list, in the layout's units (the sheet's
// own paper) with the band's thin pen, as the band draws them (`SpanBandConnectors`): they run
// below the band's foot (`kBandFootMm`), where a deep section's lowest lanes reach and where a
// text stood off below its bar may go, so every text keeps clear of them as of any stroke.
std::vector<CBarLine> ConnectorStrokes(const CBarSheetsDoc& doc, int page,
                                       const CElevationMap& map) {
  // The sheet's own paper: its lower-left corner at the layout's origin, as many units a mm.
  CSheetView sheet;
  const double foot = sheet.m_SheetBottom + Trunc(kBandFootMm * sheet.m_UnitsPerMm * map.a);
  const double list = sheet.m_SheetBottom + Trunc(kSectionListTopMm * sheet.m_UnitsPerMm * map.a);
  std::vector<CBarLine> connectors;
  for (const auto& [top, bottom] : sheet.SpanBandConnectors(doc, page, map.a))
    connectors.push_back({static_cast<double>(top), foot, static_cast<double>(bottom), list,
                          static_cast<double>(map.Pen(EPen::Thin))});
  return connectors;
}

// Whether a plan's text stands on its bar (a label, a leg's figure over its bend) rather than
// hung under it (a lap's length, a leg's figure under its bend).
bool StandsOnItsBar(const CWalkText& t) {
  return t.align == ETextAlign::CentreBottom || t.align == ETextAlign::LeftBottom ||
         t.align == ETextAlign::RightBottom;
}

// Whether a plan's stack of identical labels (`stack`, indices into `texts`) over the stretch
// from .. to along x stands too close for a label each: the glyph boxes, with kTextGap of the
// font about each, of every text walked into that stretch between the stack's lowest label and a
// pitch over its highest need more room than it holds.
bool StackTooClose(const std::vector<CWalkText>& texts, const std::vector<std::size_t>& stack,
                   double from, double to, double size) {
  const double gap = kTextGap * size, height = (kSheetFontAscent + kSheetFontDescent) * size;
  double lo = texts[stack.front()].y, hi = lo;
  for (const std::size_t i : stack)
    lo = std::min(lo, 1.0 * texts[i].y), hi = std::max(hi, 1.0 * texts[i].y);
  const double foot = lo, top = hi + (hi - lo) / static_cast<double>(stack.size() - 1);
  double need = 0;
  for (const CWalkText& t : texts)
    if (t.x >= from && t.x <= to && t.y >= foot && t.y < top)
      need += (SheetTextWidth(t.text, size) + gap) * (height + gap);
  return need > (to - from) * (top - foot);
}

// Whether a plan's label standing on its bar finds no place along its piece where the lines of
// the lanes outside its stack (`lanes` but `stack`, the lanes of its identical pieces, sorted)
// leave the row over its bar clear: a stretch as wide as its glyph box with kTextGap of the font
// either side, over the box's height with that gap above its bar, along which no such line runs.
// Where the chains of neighbouring spans overlap they run side by side a little off each other's
// lanes, so along the overlap a bar of the other span stands between each bar and the next of its
// own, through the row its label would take.
bool RowTakenAlongItsPiece(const CWalkText& t, const std::vector<std::vector<CBarLine>>& lanes,
                           const std::vector<int>& stack, double size) {
  const double gap = kTextGap * size, height = (kSheetFontAscent + kSheetFontDescent) * size;
  const double width = SheetTextWidth(t.text, size);
  const double from = t.slideFrom - width / 2 - gap, to = t.slideTo + width / 2 + gap;
  std::vector<std::pair<double, double>> taken;
  for (std::size_t k = 0; k < lanes.size(); ++k) {
    if (std::binary_search(stack.begin(), stack.end(), static_cast<int>(k))) continue;
    for (const CBarLine& l : lanes[k]) {
      const double pen = l.width / 2;
      if (std::max(l.y1, l.y2) <= t.y || std::min(l.y1, l.y2) - pen >= t.y + height + gap)
        continue;
      taken.emplace_back(std::min(l.x1, l.x2) - pen - gap, std::max(l.x1, l.x2) + pen + gap);
    }
  }
  std::sort(taken.begin(), taken.end());
  double free = from;
  for (const auto& [a, b] : taken) {
    if (a - free >= width + 2 * gap) return false;
    free = std::max(free, b);
  }
  return to - free < width + 2 * gap;
}

// The texts marked `dropped` left out, with their steps of `calls` (one a text, in the texts'
// order).
void DropTexts(std::vector<CWalkText>& texts, std::vector<CCall>& calls,
               const std::vector<bool>& dropped) {
  std::vector<CWalkText> kept;
  std::vector<CCall> keptCalls;
  std::size_t k = 0;
  for (const CCall& c : calls) {
    if (c.kind == EKind::Text && k < texts.size()) {
      if (dropped[k]) {
        ++k;
        continue;
      }
      kept.push_back(std::move(texts[k++]));
    }
    keptCalls.push_back(c);
  }
  texts = std::move(kept);
  calls = std::move(keptCalls);
}

// A plan's identical pieces side by side labelled once, as a drafter labels a group of bars
// where the bars stand too close for a label each: the labels of one text at one x (identical
// pieces of several chains of the layer, `CWalkText::chain`) whose texts, with those of every
// other piece walked into the stretch their pieces cover (the piece's length along x, the
// stack's height across with a pitch more), would need more room than that stretch holds, a
// text's glyph box with kTextGap of the font about it (a 49-span girder at 1:300: 13 D19 a
// section 3 mm apart, pieces 7 mm long under labels 12 mm wide). Such a stack keeps the label of
// its outermost bar, on the side its label stands (the highest bar's), with the group's count
// in the elevation's form ("D19-13 2120"); the laps' lengths and legs' figures of the stack's
// chains beside that stretch (within a text's width of it) are kept once too, where every chain
// of theirs has its label kept so, each on the outermost bar of its side (a length hung under its
// bar on the lowest). Given the lanes' lines (`lanes`), a stack is labelled so too where more
// than half of its labels find no row clear of the lines of the lanes outside it along their
// pieces (`RowTakenAlongItsPiece`). Where none needs it the texts stay as walked. The texts'
// steps of `calls` (one a text, in the texts' order) go with them.
void LabelStacksOnce(std::vector<CWalkText>& texts, std::vector<CCall>& calls, double size,
                     const std::vector<std::vector<CBarLine>>* lanes = nullptr) {
  std::map<std::tuple<std::string, int, int>, std::vector<std::size_t>> stacks;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const CWalkText& t = texts[i];
    if (t.chain >= 0 && t.angle == 0)
      stacks[{t.text, t.x, static_cast<int>(t.align)}].push_back(i);
  }
  // The stretches of the stacks labelled once: x from .. to, the chains of the stack.
  struct CStretch {
    double from, to;
    std::vector<int> chains;
  };
  std::vector<CStretch> once;
  std::vector<bool> dropped(texts.size(), false);
  auto keepOne = [&](const std::vector<std::size_t>& stack) {
    const bool up = StandsOnItsBar(texts[stack.front()]);
    std::size_t keep = stack.front();
    for (const std::size_t i : stack)
      if (up ? texts[i].y > texts[keep].y : texts[i].y < texts[keep].y) keep = i;
    for (const std::size_t i : stack) dropped[i] = i != keep;
    return keep;
  };
  for (const auto& [key, stack] : stacks) {
    const CWalkText& first = texts[stack.front()];
    if (stack.size() < 2 || first.slideFrom >= first.slideTo || first.lane < 0) continue;
    const double half = SheetTextWidth(first.text, size) / 2;
    const double from = first.slideFrom + half, to = first.slideTo - half;
    std::vector<int> stackLanes;
    for (const std::size_t i : stack) stackLanes.push_back(texts[i].lane);
    std::sort(stackLanes.begin(), stackLanes.end());
    const auto rowTaken = [&](std::size_t i) {
      return RowTakenAlongItsPiece(texts[i], *lanes, stackLanes, size);
    };
    if (!StackTooClose(texts, stack, from, to, size) &&
        (lanes == nullptr ||
         2 * std::count_if(stack.begin(), stack.end(), rowTaken) <= std::ssize(stack)))
      continue;
    const std::size_t keep = keepOne(stack);
    long diameter = 0, length = 0;
    if (std::sscanf(texts[keep].text.c_str(), "D%ld %ld", &diameter, &length) == 2) {
      CWalkText& label = texts[keep];
      label.text =
          rbtext::Format("D%2ld-%ld %ld", diameter, static_cast<long>(stack.size()), length);
      const int grow = static_cast<int>(SheetTextWidth(label.text, size) / 2 - half);
      label.slideFrom -= grow;
      label.slideTo += grow;
    }
    CStretch stretch{from, to, {}};
    for (const std::size_t i : stack) stretch.chains.push_back(texts[i].chain);
    std::sort(stretch.chains.begin(), stretch.chains.end());
    once.push_back(std::move(stretch));
  }
  if (once.empty()) return;
  for (const auto& [key, stack] : stacks) {
    const CWalkText& first = texts[stack.front()];
    if (stack.size() < 2 || !first.movable) continue;
    const double reach = SheetTextWidth(first.text, size);
    const bool inStretch = std::all_of(stack.begin(), stack.end(), [&](std::size_t i) {
      return std::any_of(once.begin(), once.end(), [&](const CStretch& s) {
        return first.x >= s.from - reach && first.x <= s.to + reach &&
               std::binary_search(s.chains.begin(), s.chains.end(), texts[i].chain);
      });
    });
    if (inStretch) keepOne(stack);
  }
  DropTexts(texts, calls, dropped);
}

// The walk of one page in `map`'s units (the plan of `layer` 0..5, else the elevation) into
// `layout`: a first walk collects the bar lines of every lane or chain and the strokes of the marks
// (in the elevation walked again where its lane groups are to stand apart: `StackGroups`), the
// second keeps what it draws with its texts, its labels clear of the lines of their lane, and the
// texts are arranged among every stroke in the view's room (`ArrangeTexts`), the span band's
// connectors among them (`ConnectorStrokes`); the layout notes whether it lies in that room. With
// `fitOnly` set the walk tells only that: the arrangement moves a text only to a place inside the
// room, so a page whose strokes stand past the room never lies in it, and one whose strokes and
// texts all lie in it as walked still does once arranged; its texts are arranged only where neither
// holds (a text walked past the room, which the arrangement may bring in), and are otherwise left
// as walked.
void WalkPage(const CBarSheetsDoc& doc, int page, const CElevationMap& walkMap, bool endMarks,
              int layer, CGirderViewLayout::CData& layout, bool fitOnly = false) {
  CElevationMap map = walkMap;
  CNullOut none;
  auto collect = [&] {
    auto walk = std::make_unique<CElevationWalk>(doc, page, map, none);
    walk->m_collect = true;
    walk->m_EndMarks = endMarks;
    walk->Run(layer);
    return walk;
  };
  std::unique_ptr<CElevationWalk> collected = collect();
  if (!map.plan) {
    StackGroups(collected->m_laneLines, collected->m_innerReach, map);
    if (map.webDrop != 0 || map.bottomDrop != 0) collected = collect();
  } else if (const int r = FitEndOnCircles(collected->m_circles, map); r != map.circleR) {
    map.circleR = r;
    collected = collect();
  }
  CElevationWalk& lines = *collected;
  std::vector<std::vector<CBarLine>> lanes;
  CKeptOut kept(layout.calls);
  CElevationWalk walk(doc, page, map, kept);
  for (auto& [key, laneLines] : lines.m_laneLines) {
    walk.m_laneIndex[key] = static_cast<int>(lanes.size());
    lanes.push_back(std::move(laneLines));
  }
  walk.m_EndMarks = endMarks;
  walk.m_lanes = &lanes;
  walk.m_texts = &layout.texts;
  walk.Run(layer);
  const std::vector<CWalkText> walkedTexts = map.plan ? layout.texts : std::vector<CWalkText>();
  const std::vector<CCall> walkedCalls = map.plan ? layout.calls : std::vector<CCall>();
  if (map.plan) LabelStacksOnce(layout.texts, layout.calls, map.FontSize());
  const CTextRoom room = map.plan ? PlanRoom() : ViewRoom();
  if (fitOnly) {
    const bool strokesIn = StrokesLieIn(layout, room);
    if (!strokesIn || TextsLieIn(layout, room)) {
      layout.fits = strokesIn;
      return;
    }
  }
  if (!map.plan)
    for (const CBarLine& c : ConnectorStrokes(doc, page, map)) lines.m_strokes.push_back(c);
  layout.faults = ArrangeTexts(layout.texts, lines.m_strokes, map.FontSize(), lanes, room);
  if (map.plan && layout.faults > 0) {
    // A plan whose texts find no place clear is arranged again with the stacks whose labels the
    // other lanes' lines leave no row labelled once too (6 spans of 1,500 x 2,000 with 16-D35 at
    // 1:75, whose bottom bars 5.2 mm apart run beside the next span's 1.9 mm off them along
    // their overlap), and drawn so where every text then stands clear.
    std::vector<CWalkText> texts = walkedTexts;
    std::vector<CCall> calls = walkedCalls;
    LabelStacksOnce(texts, calls, map.FontSize(), &lanes);
    const int faults = ArrangeTexts(texts, lines.m_strokes, map.FontSize(), lanes, room);
    if (faults == 0) {
      layout.texts = std::move(texts);
      layout.calls = std::move(calls);
      layout.faults = faults;
    }
  }
  layout.fits = LiesIn(layout, room);
}

// A layout's units on a sheet of the screen or paper at zoom `z`: the sheet's lower-left corner
// at (left, bottom), z u / 10 of its units a layout unit (u its units a millimetre). Every point
// is scaled and rounded down on its own, so the layout's order of things and the gaps between
// them hold at every zoom, to a unit of the output.
struct CSheetScaling {
  CSheetScaling(const CSheetView& view, double z)
      : left(view.m_SheetLeft), bottom(view.m_SheetBottom), u(view.m_UnitsPerMm), z(z),
        k(z * view.m_UnitsPerMm / kLayoutUnitsPerMm) {}
  int X(int x) const { return left + static_cast<int>(std::floor(x * k)); }
  int Y(int y) const { return bottom + static_cast<int>(std::floor(y * k)); }
  int left, bottom;
  double u, z, k;
};

// A layout drawn on a sheet painter: the bars with their pens, the marks, the texts in the font
// of the output's units where the arrangement put them.
void DrawLayout(ISheetPainter* p, const CGirderViewLayout::CData& layout, const CSheetScaling& m) {
  const double u = m.u, z = m.z;
  const CSheetPen thin{EPenStyle::Solid, Trunc(kThinPenMm * u * z), kBlack};
  const CSheetPen medium{EPenStyle::Solid, Trunc(kMediumPenMm * u * z), kBlack};
  const CSheetPen red{EPenStyle::Solid, Trunc(kMediumPenMm * u * z), MakeRgb(255, 0, 0)};
  const CSheetPen thinRed{EPenStyle::Solid, Trunc(kThinPenMm * u * z), MakeRgb(255, 0, 0)};
  const CSheetPen dotted{EPenStyle::Dot, 1, kBlack};
  CLogFont font;
  CDraw::InitLogFont(font);
  font.lfHeight = Trunc(kFontMm * u * z);
  const int s = EndMarkUnit(kLayoutUnitsPerMm, 1);
  const CSheetPen oldPen = p->SelectPen(medium);
  const CSheetBrush oldBrush = p->SelectBrush(CSheetBrush{EBrushKind::Solid, kBlack});
  const CLogFont oldFont = p->CurrentFont();
  const ETextAlign oldAlign = p->SetTextAlign(ETextAlign::CentreBottom);
  auto line = [&](int x1, int y1, int x2, int y2) {
    p->MoveTo(m.X(x1), m.Y(y1));
    p->LineTo(m.X(x2), m.Y(y2));
  };
  std::size_t k = 0;
  for (const CCall& c : layout.calls) {
    switch (c.kind) {
      case EKind::Line:
        p->SelectPen(c.pen == EPen::Thin ? thin : c.pen == EPen::Red ? red : medium);
        line(c.a, c.b, c.c, c.d);
        break;
      case EKind::Text:
        if (k < layout.texts.size()) {
          const CWalkText& t = layout.texts[k++];
          // The sheet painter's y runs upwards on screen as on paper: a label turns with its
          // bar on both, as printed.
          CLogFont f = font;
          f.lfEscapement = t.angle;
          p->SelectFont(f);
          p->SetTextAlign(t.align);
          p->TextOut(m.X(t.x), m.Y(t.y), t.text);
          if (t.leader) {
            p->SelectPen(thin);
            line(t.leaderX1, t.leaderY1, t.leaderX2, t.leaderY2);
          }
        }
        break;
      case EKind::EndMark: {
        p->SelectPen(thin);
        const int x1 = c.flag ? c.a + 4 * s : c.a - 4 * s;
        line(c.a, c.b + 3 * s, c.a, c.b - 3 * s);
        p->Rectangle(m.X(c.a), m.Y(c.b + 2 * s), m.X(x1), m.Y(c.b - 2 * s));
        break;
      }
      case EKind::LapTick:
        p->SelectPen(thin);
        line(c.a, c.b, c.c, c.d);
        break;
      case EKind::LapLine:
        p->SelectPen(dotted);
        line(c.a, c.b, c.c, c.d);
        break;
      case EKind::Weld:
        p->SelectPen(medium);
        p->Ellipse(m.X(c.a - c.c), m.Y(c.b + c.c), m.X(c.a + c.c), m.Y(c.b - c.c));
        break;
      case EKind::Mechanical:
        p->SelectPen(medium);
        p->Rectangle(m.X(c.a - 2 * c.c), m.Y(c.b + c.c), m.X(c.a + 2 * c.c), m.Y(c.b - c.c));
        break;
      case EKind::Circle: {
        p->SelectPen(c.flag ? thinRed : thin);
        const CSheetBrush brush = p->SelectBrush(CSheetBrush{EBrushKind::White, kWhite});
        p->Ellipse(m.X(c.a - c.r), m.Y(c.b + c.r), m.X(c.c + c.r), m.Y(c.d - c.r));
        p->SelectBrush(brush);
        break;
      }
    }
  }
  p->SelectPen(oldPen);
  p->SelectBrush(oldBrush);
  p->SelectFont(oldFont);
  p->SetTextAlign(oldAlign);
}

// A layout's point in DXF drawing units: the sheet's mapping of its millimetres.
int LayoutDxfX(int x) { return DxfSheetX(static_cast<double>(x) / kLayoutUnitsPerMm); }
int LayoutDxfY(int y) { return DxfSheetY(static_cast<double>(y) / kLayoutUnitsPerMm); }

// A layout written as DXF: its lines (the bars through the writer's join mode), its marks in the
// DXF's forms and at their printed sizes (an end mark's upright and box; a weld's circle round
// the printed dot's ink and a mechanical joint's box, each with an upright across it; a lap's
// tick and dotted line as lines); then the leaders of texts standing off their bars and the
// texts where the print has their glyphs (`DxfSheetText`).
void WriteLayout(const CGirderViewLayout::CData& layout, CDxfWriter& w) {
  auto plain = [&](int x1, int y1, int x2, int y2) {
    w.MoveTo(LayoutDxfX(x1), LayoutDxfY(y1));
    w.LineTo(LayoutDxfX(x2), LayoutDxfY(y2));
  };
  const int s = EndMarkUnit(kLayoutUnitsPerMm, 1);
  for (const CCall& c : layout.calls) {
    switch (c.kind) {
      case EKind::Line:
        w.MoveToJoined(LayoutDxfX(c.a), LayoutDxfY(c.b));
        w.LineToJoined(LayoutDxfX(c.c), LayoutDxfY(c.d));
        break;
      case EKind::EndMark: {
        const int x1 = c.flag ? c.a + 4 * s : c.a - 4 * s;
        plain(c.a, c.b + 3 * s, c.a, c.b - 3 * s);
        w.Rectangle(LayoutDxfX(c.a), LayoutDxfY(c.b + 2 * s), LayoutDxfX(x1), LayoutDxfY(c.b - 2 * s));
        break;
      }
      case EKind::LapTick:
      case EKind::LapLine: plain(c.a, c.b, c.c, c.d); break;
      case EKind::Weld: {
        // The printed dot's outline: its radius and half its pen.
        const int r = Trunc((c.c + kMediumPenMm * kLayoutUnitsPerMm / 2) * kDxfPerMmY /
                            kLayoutUnitsPerMm);
        w.MoveTo(LayoutDxfX(c.a), LayoutDxfY(c.b) - r);
        w.LineTo(LayoutDxfX(c.a), LayoutDxfY(c.b) + r);
        w.Circle(LayoutDxfX(c.a), LayoutDxfY(c.b), r);
        break;
      }
      case EKind::Mechanical:
        plain(c.a, c.b - c.c, c.a, c.b + c.c);
        w.Rectangle(LayoutDxfX(c.a - 2 * c.c), LayoutDxfY(c.b + c.c), LayoutDxfX(c.a + 2 * c.c), LayoutDxfY(c.b - c.c));
        break;
      case EKind::Text:
      case EKind::Circle: break;  // plans are not written as DXF
    }
  }
  if (w.HasHeldPiece()) {
    const bool join = w.m_joinMode;
    w.m_joinMode = false;
    w.LineToJoined(w.HeldX(), w.HeldY());
    w.m_joinMode = join;
  }
  for (const CWalkText& t : layout.texts)
    if (t.leader) plain(t.leaderX1, t.leaderY1, t.leaderX2, t.leaderY2);
  for (const CWalkText& t : layout.texts)
    DxfSheetText(w, LayoutDxfX(t.x), LayoutDxfY(t.y), t.text, t.align, kFontMm, t.angle);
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

// The common mapping of x for the elevation and the plan of one page on the sheet of `view`.
void ScreenX(const CSheetView& view, const CBarSheetsDoc& doc, double a, int page,
             CElevationMap& map) {
  map.u = view.m_UnitsPerMm;
  map.a = a;
  const CPageScale scale = PageScaleOf(doc, page);
  map.N = scale.N;
  map.K = scale.K;
  map.J = view.m_SheetLeft + Trunc(scale.FirstAxisMm * map.u * a);
  map.joint = Trunc(kJointMarkMm * map.u * a);
  map.tick = Trunc(kLapTickMm * map.u * a);
}

// The elevation's mapping of one page on the sheet of `view` at zoom `a`.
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
  map.pitch = doc.m_LanePitchMm;
  map.reuseLanes = doc.m_LanesReused;
  return map;
}

// The plan's mapping of one page on the sheet of `view` at zoom `a`.
CElevationMap PlanMap(const CSheetView& view, const CBarSheetsDoc& doc, double a, int page) {
  CElevationMap map;
  ScreenX(view, doc, a, page, map);
  map.plan = true;
  double Hz = 0;
  WidthRange(*doc.m_EngineRef, map.zmin, Hz);
  map.V = BandFactor(Hz);
  map.yPlan = view.m_SheetBottom + Trunc(kPlanNearMm * map.u * a);
  map.circleR = Trunc(map.u * 60 * a / map.N);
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

CGirderViewLayout::CGirderViewLayout() = default;
CGirderViewLayout::~CGirderViewLayout() = default;
CGirderViewLayout::CGirderViewLayout(CGirderViewLayout&&) noexcept = default;
CGirderViewLayout& CGirderViewLayout::operator=(CGirderViewLayout&&) noexcept = default;

std::vector<CTextExtent> CGirderViewLayout::TextBoxes(const CSheetView& view, double zoom) const {
  std::vector<CTextExtent> boxes;
  if (!m_data) return boxes;
  const CSheetScaling m(view, zoom);
  for (const CWalkText& t : m_data->texts) {
    const CTextExtent b = TextExtent(t, kFontMm * kLayoutUnitsPerMm);
    boxes.push_back({m.left + b.left * m.k, m.left + b.right * m.k, m.bottom + b.foot * m.k,
                     m.bottom + b.top * m.k});
  }
  return boxes;
}

std::vector<CTextExtent> CGirderViewLayout::SheetInk() const {
  std::vector<CTextExtent> ink;
  if (!m_data) return ink;
  const double u = kLayoutUnitsPerMm, half = kMediumPenMm / 2;
  auto box = [&](double l, double b, double r, double t) {
    ink.push_back({l / u - half, r / u + half, b / u - half, t / u + half});
  };
  for (const CCall& c : m_data->calls)
    if (const std::optional<CTextExtent> b = CallBox(c)) box(b->left, b->foot, b->right, b->top);
  for (const CWalkText& t : m_data->texts) {
    const CTextExtent b = TextExtent(t, kFontMm * u);
    ink.push_back({b.left / u, b.right / u, b.foot / u, b.top / u});
  }
  return ink;
}

bool CGirderViewLayout::FitsSheet() const { return !m_data || m_data->fits; }

std::vector<CTextExtent> CGirderViewLayout::DxfTextBoxes() const {
  std::vector<CTextExtent> boxes;
  if (!m_data || m_data->mode >= 0) return boxes;
  const double u = kLayoutUnitsPerMm;
  for (const CWalkText& t : m_data->texts) {
    const CTextExtent b = TextExtent(t, kFontMm * u);
    boxes.push_back({DxfSheetX(b.left / u) - 1.0, DxfSheetX(b.right / u) + 1.0,
                     DxfSheetY(b.foot / u) - 1.0, DxfSheetY(b.top / u) + 1.0});
  }
  return boxes;
}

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

namespace {

// Page `page`'s girder view in view mode `mode` laid out on the sheet's own paper (its lower-left
// corner at (0, 0), zoom 1), or with `fitOnly` set walked only as far as tells whether it lies in
// its room (`WalkPage`); null where there is no girder view to draw.
std::unique_ptr<CGirderViewLayout::CData> WalkView(CBarSheetsDoc& doc, int page, int mode,
                                                   bool fitOnly) {
  if (!Ready(doc) || mode > CBarSheetsDoc::kBottomBars) return nullptr;
  auto data = std::make_unique<CGirderViewLayout::CData>();
  data->page = page;
  data->mode = mode < 0 ? -1 : mode;
  const CSheetView sheet;
  if (mode < 0)
    WalkPage(doc, page, ElevationMap(sheet, doc, 1.0, page),
             doc.m_App.m_SpecialOptions.AnchorMode != 0, -1, *data, fitOnly);
  else
    WalkPage(doc, page, PlanMap(sheet, doc, 1.0, page), false, mode, *data, fitOnly);
  return data;
}

}  // namespace

CGirderViewLayout CSheetView::LayOutGirderView(CBarSheetsDoc& doc, int page) {
  return LayOutGirderView(doc, page, doc.m_ViewMode);
}

CGirderViewLayout CSheetView::LayOutGirderView(CBarSheetsDoc& doc, int page, int mode) {
  CGirderViewLayout layout;
  layout.m_data = WalkView(doc, page, mode, false);
  return layout;
}

bool CSheetView::GirderViewFits(CBarSheetsDoc& doc, int page) {
  const std::unique_ptr<CGirderViewLayout::CData> data =
      WalkView(doc, page, doc.m_ViewMode, true);
  return !data || data->fits;
}

namespace {
// Whether page `page`'s views of modes `first` to `last` lie in their room with every text clear.
bool ViewsClear(CBarSheetsDoc& doc, int page, int first, int last) {
  for (int mode = first; mode <= last; ++mode) {
    const std::unique_ptr<CGirderViewLayout::CData> data = WalkView(doc, page, mode, false);
    if (data && !(data->fits && data->faults == 0)) return false;
  }
  return true;
}
}  // namespace

bool CSheetView::GirderViewClear(CBarSheetsDoc& doc, int page, bool everyView) {
  return ViewsClear(doc, page, CBarSheetsDoc::kElevation, CBarSheetsDoc::kElevation) &&
         (!everyView || GirderPlansClear(doc, page));
}

bool CSheetView::GirderPlansClear(CBarSheetsDoc& doc, int page) {
  return ViewsClear(doc, page, CBarSheetsDoc::kElevation + 1, CBarSheetsDoc::kBottomBars);
}

CScrollRequest CSheetView::DrawGirderView(ISheetPainter* p, CBarSheetsDoc* doc, double z,
                                          const CGirderViewLayout& layout) {
  if (!p || !doc || !layout.m_data || !Ready(*doc)) return {};
  const CGirderViewLayout::CData& data = *layout.m_data;
  DrawLayout(p, data, CSheetScaling(*this, z));
  // The locate request, in this view's units.
  if (!doc->m_SelectionRedraw) return {};
  if (data.mode >= 0) {
    const CElevationMap map = PlanMap(*this, *doc, z, data.page);
    return LocateRequest(*doc, map, map.yPlan, map.V, map.zmin, 100, 100);
  }
  const CElevationMap map = ElevationMap(*this, *doc, z, data.page);
  double zmin = 0, Hz = 0;
  if (doc->m_HighlightedChain >= 0) WidthRange(*doc->m_EngineRef, zmin, Hz);
  return LocateRequest(*doc, map, map.yTop, BandFactor(Hz), zmin, 400, 300);
}

void CSheetView::DxfGirderView(const CGirderViewLayout& layout, CDxfWriter& w) {
  if (!layout.m_data || layout.m_data->mode >= 0) return;
  const std::string layer = w.SetLayer("ADD_LINE");
  const std::int32_t color = w.SetColor(7);
  WriteLayout(*layout.m_data, w);
  w.SetColor(color);
  w.SetLayer(layer);
}

}  // namespace rbdraw
