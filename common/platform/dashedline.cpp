#include "common/platform/dashedline.h"

#include <cmath>

namespace rbprint {

void DrawDashedLine(IDashLineSink* sink, int x1, int y1, int x2, int y2, int pitch) {
  if (!sink || pitch < 1) return;
  const double dx = static_cast<double>(x2) - x1;
  const double dy = static_cast<double>(y2) - y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length == 0.0) return;  // one point: no direction to dash along
  double ux = dx / length;
  double uy = dy / length;
  if (std::fabs(ux) < 1e-6) ux = 0.0;
  if (std::fabs(uy) < 1e-6) uy = 0.0;
  // Directions of travel; an axis without movement counts as negative, which keeps the
  // "past the end" tests false on it (the coordinate never changes).
  const int sx = ux > 0 ? 1 : -1;
  const int sy = uy > 0 ? 1 : -1;

  // Dash k starts k pitches from the first end point. Each start is measured from that point
  // rather than stepped from the previous truncated start, so a sloped line's dashes do not drift
  // off the line; on horizontal and vertical lines both give the same whole units.
  const long long dashes = static_cast<long long>(std::ceil(length / pitch));
  const double half = pitch / 2.0;
  for (long long k = 0; k < dashes; ++k) {
    const double fx = x1 + static_cast<double>(k) * pitch * ux;
    const double fy = y1 + static_cast<double>(k) * pitch * uy;
    const long long x = static_cast<long long>(std::trunc(fx));
    const long long y = static_cast<long long>(std::trunc(fy));
    long long ex = static_cast<long long>(std::trunc(fx + half * ux));
    long long ey = static_cast<long long>(std::trunc(fy + half * uy));
    if (sx * ex > sx * static_cast<long long>(x2) || sy * ey > sy * static_cast<long long>(y2)) {
      ex = x2;  // the last dash is cut at the end point
      ey = y2;
    }
    // Half a pitch below one unit rounds to nothing: there is no dash to draw.
    if (ex != x || ey != y)
      sink->DrawSegment(static_cast<int>(x), static_cast<int>(y), static_cast<int>(ex),
                        static_cast<int>(ey));
  }
}

}  // namespace rbprint
