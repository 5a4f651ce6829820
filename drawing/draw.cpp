#include "drawing/draw.h"

#include <cmath>

namespace rbdraw {

namespace {

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

void CDraw::InitLogFont(CLogFont& font) {
  font = CLogFont{};
  font.lfHeight = 40;
  font.lfWeight = 150;
  font.lfCharSet = 128;
  font.lfQuality = 1;
  font.lfPitchAndFamily = 0x20;
  font.lfFaceName = "ＭＳ ゴシック";
}

void CDraw::InitDimension(CDimensionSpec& spec) { spec = CDimensionSpec{}; }

void CDraw::DrawChainLine(ISheetPainter* painter, int x1, int y1, int x2, int y2, int pitch) {
  if (painter == nullptr || pitch <= 0) return;
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length == 0.0) return;
  const double ux = dx / length, uy = dy / length;
  const long long sx = ux > 0 ? 1 : -1, sy = uy > 0 ? 1 : -1;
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
  const double theta = std::atan2(static_cast<double>(d.y2) - d.y1,
                                  static_cast<double>(d.x2) - d.x1);
  const double phi = theta + d.extraAngle + 1.5707963;
  const double cphi = std::cos(phi), sphi = std::sin(phi);
  const double cth = std::cos(theta), sth = std::sin(theta);
  const int ox = Trunc(d.offset * cphi), oy = Trunc(d.offset * sphi);

  p->MoveTo(d.x1 + ox, d.y1 + oy);
  p->LineTo(d.x2 + ox, d.y2 + oy);

  const double ext = 0.2 * h + d.offset;
  const int ex[2] = {d.x1 + ox, d.x2 + ox};
  const int ey[2] = {d.y1 + oy, d.y2 + oy};
  const int px[2] = {d.x1, d.x2};
  const int py[2] = {d.y1, d.y2};
  const int extension[2] = {d.extension1, d.extension2};
  const int mark[2] = {d.endMark1, d.endMark2};
  const int size[2] = {d.markSize1, d.markSize2};
  for (int i = 0; i < 2; ++i) {
    if (extension[i] != 0) {
      p->MoveTo(px[i], py[i]);
      p->LineTo(px[i] + Trunc(ext * cphi), py[i] + Trunc(ext * sphi));
    }
    const int s = size[i];
    switch (mark[i]) {
      case 0:
        p->Ellipse(ex[i] - s, ey[i] - s, ex[i] + s, ey[i] + s);
        break;
      case 1:
        p->MoveTo(ex[i] - s, ey[i] - s);
        p->LineTo(ex[i] + s, ey[i] + s);
        break;
      case 2:
      case 3: {
        // The same arrowheads as the DXF figure.
        const double inward = i == 0 ? theta : theta + 3.14159265358979;
        const double dir = mark[i] == 2 ? inward : inward + 3.14159265358979;
        for (double barb : {dir + 0.26179938333333336, dir - 0.26179938333333336}) {
          p->MoveTo(ex[i], ey[i]);
          p->LineTo(ex[i] + Trunc(s * std::cos(barb)), ey[i] + Trunc(s * std::sin(barb)));
        }
        if (mark[i] == 3) {
          p->MoveTo(ex[i], ey[i]);
          p->LineTo(ex[i] + Trunc(1.5 * s * std::cos(dir)), ey[i] + Trunc(1.5 * s * std::sin(dir)));
        }
        break;
      }
      default:
        break;
    }
  }

  if (d.textMode < 0 || d.textMode > 2) return;
  CLogFont rotated = p->CurrentFont();
  rotated.lfEscapement = Trunc(theta * 572.9578049044296);
  const CLogFont previous = p->SelectFont(rotated);
  const int gap = Trunc(0.8 * h);
  if (d.textMode == 0) {
    p->SetTextAlign(ETextAlign::CentreBottom);
    p->TextOut((d.x1 + d.x2) / 2 + ox, (d.y1 + d.y2) / 2 + oy, d.text);
  } else {
    const double leader = 1.5 * p->TextWidth(d.text);
    const int i = d.textMode == 1 ? 0 : 1;
    const double sign = d.textMode == 1 ? -1.0 : 1.0;
    p->SetTextAlign(d.textMode == 1 ? ETextAlign::RightBottom : ETextAlign::LeftBottom);
    p->TextOut(ex[i] + static_cast<int>(sign) * Trunc(gap * cth),
               ey[i] + static_cast<int>(sign) * Trunc(gap * sth), d.text);
    p->MoveTo(ex[i], ey[i]);
    p->LineTo(ex[i] + static_cast<int>(sign) * Trunc(leader * cth),
              ey[i] + static_cast<int>(sign) * Trunc(leader * sth));
  }
  p->SelectFont(previous);
}

}  // namespace rbdraw
