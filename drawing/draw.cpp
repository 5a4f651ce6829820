/*
 * Draws dashed lines, chain lines and dimension figures on an ISheetPainter, and resets font and
 * dimension records to their defaults. The line routines break a line into MoveTo and LineTo
 * pairs. DrawDimension takes its geometry from LayoutDimension and PlaceDimensionText, which the
 * DXF writer uses too, so a change there alters both the screen and the file.
 */
#include "drawing/draw.h"

#include <cmath>

#include "common/platform/dashedline.h"

namespace rbdraw {

namespace {

// Passes the segments of rbprint's dash routine on to a painter. The painter is not owned and is
// used without a check, so it must not be null; DrawDashedLine tests it first.
class CPainterDashSink : public rbprint::IDashLineSink {
 public:
  explicit CPainterDashSink(ISheetPainter* painter) : m_painter(painter) {}
  void DrawSegment(int x1, int y1, int x2, int y2) override {
    m_painter->MoveTo(x1, y1);
    m_painter->LineTo(x2, y2);
  }

 private:
  ISheetPainter* m_painter;
};

}  // namespace

void CDraw::DrawDashedLine(ISheetPainter* painter, int x1, int y1, int x2, int y2, int pitch) {
  if (painter == nullptr) return;
  CPainterDashSink sink(painter);
  rbprint::DrawDashedLine(&sink, x1, y1, x2, y2, pitch);
}

void CDraw::InitLogFont(CLogFont& font) {
  // Starting from a fresh CLogFont clears whatever the caller left in the fields not set below.
  font = CLogFont{};
  font.lfHeight = 40;
  font.lfWeight = 150;
  font.lfCharSet = 128;
  font.lfQuality = 1;
  font.lfPitchAndFamily = 0x20;
  font.lfFaceName = "ＭＳ ゴシック";
}

void CDraw::InitDimension(CDimensionSpec& spec) { spec = CDimensionSpec{}; }

// Each round draws a dash and a dot and moves on by 0.8 + 0.2 of the pitch. From x = 0 to 250 at
// pitch 100: dash 0-70, dot 80-90, dash 100-170, dot 180-190, then a dash 200-270 cut to 250, and
// the next dot at 280 ends the loop.
void CDraw::DrawChainLine(ISheetPainter* painter, int x1, int y1, int x2, int y2, int pitch) {
  if (painter == nullptr || pitch <= 0) return;
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length == 0.0) return;
  const double ux = dx / length, uy = dy / length;
  const long long sx = ux > 0 ? 1 : -1, sy = uy > 0 ? 1 : -1;
  // Multiplying by the sign lets one comparison serve both directions. On a vertical line x stays
  // equal to x2 and so never counts as passed.
  auto passesX = [&](long long x) { return x * sx > x2 * sx; };
  auto passesY = [&](long long y) { return y * sy > y2 * sy; };
  auto step = [&](double factor, long long& x, long long& y) {
    x += Trunc(factor * pitch * ux);
    y += Trunc(factor * pitch * uy);
  };

  long long cx = x1, cy = y1;
  if (passesX(cx)) return;
  while (!passesY(cy)) {
    long long ex = cx, ey = cy;
    step(0.7, ex, ey);
    if (passesX(ex) || passesY(ey)) ex = x2, ey = y2;
    painter->MoveTo(static_cast<int>(cx), static_cast<int>(cy));
    painter->LineTo(static_cast<int>(ex), static_cast<int>(ey));

    long long bx = cx, by = cy;
    step(0.8, bx, by);
    if (passesX(bx) || passesY(by)) break;
    long long dx2 = bx, dy2 = by;
    step(0.1, dx2, dy2);
    if (passesX(dx2) || passesY(dy2)) dx2 = x2, dy2 = y2;
    painter->MoveTo(static_cast<int>(bx), static_cast<int>(by));
    painter->LineTo(static_cast<int>(dx2), static_cast<int>(dy2));

    long long nx = bx, ny = by;
    step(0.2, nx, ny);
    // A pitch whose steps truncate to nothing would never reach the end.
    if (nx == cx && ny == cy) break;
    cx = nx, cy = ny;
    if (passesX(cx)) break;
  }
}

void CDraw::DrawDimension(ISheetPainter* p, CDimensionSpec d) {
  if (p == nullptr) return;
  const double h = p->CurrentFont().lfHeight;
  const CDimensionLayout layout = LayoutDimension(d, h);
  for (const CDimensionStroke& s : layout.strokes) {
    if (s.dot) {
      p->Ellipse(s.x1, s.y1, s.x2, s.y2);  // filled with the current brush
    } else {
      p->MoveTo(s.x1, s.y1);
      p->LineTo(s.x2, s.y2);
    }
  }

  if (d.textMode < 0 || d.textMode > 2) return;
  CLogFont rotated = p->CurrentFont();
  // The escapement is in tenths of a degree. A quarter turn gives a value just above 900, which
  // truncates to 900.
  rotated.lfEscapement = Trunc(layout.theta * 572.9578049044296);
  // The rotated font is selected before TextWidth is called, so the text is measured in the font
  // it is drawn with.
  const CLogFont previous = p->SelectFont(rotated);
  // A text at the middle has no leader: it is not measured.
  const double width = d.textMode == 0 ? 0.0 : p->TextWidth(d.text);
  const CDimensionTextPlace place = PlaceDimensionText(d, layout, h, width);
  p->SetTextAlign(place.side < 0   ? ETextAlign::RightBottom
                  : place.side > 0 ? ETextAlign::LeftBottom
                                   : ETextAlign::CentreBottom);
  p->TextOut(place.x, place.y, d.text);
  if (place.side != 0) {
    p->MoveTo(place.leader.x1, place.leader.y1);
    p->LineTo(place.leader.x2, place.leader.y2);
  }
  p->SelectFont(previous);
}

}  // namespace rbdraw
