/*
 * Holds the plane geometry behind a footing's bar layout. The object's state is two matrices:
 * Rotate fills m_Work, ApplyWorkMatrix multiplies it into m_Current, and TransformPoint reads the
 * result. The other methods here work on their arguments alone and report through a caller's array
 * and a return value. PlaceAtPitch sends its grid points through PointInPolygon, for the outline
 * first and then for the holes. SplitBarLength takes bar sizes from NominalDiameter and side
 * fractions from FractionOfSide, tries one joint, and otherwise hands the bar to
 * SplitRunIntoStockLengths.
 */
#include "members/footing/bargeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Keeps quarter turns exact: the cosine of a right angle comes out near 6e-17 and would otherwise
// tilt axis-parallel lines slightly.
double Snap(double v) { return (v > -1e-6 && v < 1e-6) ? 0.0 : v; }

void Identity(double m[4][4]) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0 : 0.0;
}

// One crossing of a line with a polygon: the other coordinate, the edge and the kind
// (4 proper crossing, 2 through a vertex, 1 along an edge crossing over, 0 along an edge
// touching).
struct CCrossingRecord {
  double o;
  int edge;
  int kind;
};

// More records than this on one line (a strongly indented outline) lay nothing on that line.
constexpr int kMaxRecords = 6;

}  // namespace

// The NaN test must come first, since NaN fails both range tests and would reach the cast, which
// is undefined for it.
std::int32_t TruncToInt32(double value) {
  if (value != value) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(value);
}

int CompareCrossings(double a, double b) {
  if (a > b) return 1;
  if (a < b) return -1;
  return 0;
}

void CBarGeometry::ResetTransform() { Identity(m_Current); }

// With row vectors a positive angle turns counter-clockwise: a quarter turn takes (1, 0, 0) to (0,
// 1, 0). The new rotation acts after those already accumulated.
void CBarGeometry::Rotate(double angle) {
  const double c = Snap(std::cos(angle));
  const double s = Snap(std::sin(angle));
  Identity(m_Work);
  m_Work[0][0] = c;
  m_Work[0][1] = s;
  m_Work[1][0] = -s;
  m_Work[1][1] = c;
  ApplyWorkMatrix();
}

// Needs m_Work filled by Rotate first, as ResetTransform does not set it. The product is built
// aside because every element of a row needs the whole old row of m_Current.
void CBarGeometry::ApplyWorkMatrix() {
  double product[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += m_Current[r][k] * m_Work[k][c];
      product[r][c] = sum;
    }
  std::memcpy(m_Current, product, sizeof product);
}

void CBarGeometry::TransformPoint(double x, double y, double z, double* outX, double* outY,
                                  double* outZ) const {
  const auto& m = m_Current;
  if (outX) *outX = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
  if (outY) *outY = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
  if (outZ) *outZ = x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2];
}

// Treats both segments as endless lines, so the point may lie outside either of them. The array
// needs five rows, the fifth for the result.
int CBarGeometry::IntersectLines(double (*points)[2]) {
  if (!points) return 0;
  bool vertical[2];
  double m[2] = {0, 0}, q[2] = {0, 0};
  for (int s = 0; s < 2; ++s) {
    const double x1 = points[2 * s][0], y1 = points[2 * s][1];
    const double x2 = points[2 * s + 1][0], y2 = points[2 * s + 1][1];
    const double dx = x1 - x2;
    // Written as a negation so that a NaN difference also counts as vertical and is never divided
    // by.
    vertical[s] = !(std::fabs(dx) > 1e-6);
    if (!vertical[s]) {
      m[s] = (y1 - y2) / dx;
      // Slope and intercept of y = m x + q: for (0, 1) and (2, 5), dx is -2, m is 2 and q is 1.
      q[s] = (x1 * y2 - x2 * y1) / dx;
      if (std::fabs(m[s]) < 1e-6) m[s] = 0.0;
      if (std::fabs(q[s]) < 1e-6) q[s] = 0.0;
    }
  }
  double x, y;
  if (!vertical[0] && !vertical[1]) {
    if (m[0] == m[1]) return 0;
    x = (q[1] - q[0]) / (m[0] - m[1]);
    y = (q[1] * m[0] - q[0] * m[1]) / (m[0] - m[1]);
  } else if (vertical[0] && vertical[1]) {
    return 0;
  } else {
    const int v = vertical[0] ? 0 : 1;
    const int o = 1 - v;
    x = points[2 * v][0];
    const double ox1 = points[2 * o][0], oy1 = points[2 * o][1];
    const double ox2 = points[2 * o + 1][0], oy2 = points[2 * o + 1][1];
    // The other line is not vertical, so its x difference exceeds 1e-6 and the division holds.
    y = oy1 + (oy2 - oy1) * (x - ox1) / (ox2 - ox1);
  }
  points[4][0] = x;
  points[4][1] = y;
  return 1;
}

int CBarGeometry::CrossPolygon(const double (*points)[2], double c, int axis,
                               const std::int32_t* flags, CCrossingList* out, int n) {
  if (!out || n <= 0 || !points || !flags) return 0;
  for (int k = 0; k < 10; ++k) {
    out->Points[k][0] = out->Points[k][1] = 0.0;
    out->Edges[k] = 0;
  }
  const int along = axis ? 1 : 0;
  const int other = 1 - along;
  auto A = [&](int k) { return points[k][along]; };
  auto O = [&](int k) { return points[k][other]; };
  // The next vertex, wrapping to 0 at the array's end or at the first cleared flag: with flags 1,
  // 1, 1, 1, 0, 0 vertex 3 is followed by 0.
  auto succ = [&](int k) { return (k < n - 1 && flags[k + 1]) ? k + 1 : 0; };

  CCrossingRecord rec[kMaxRecords];
  int count = 0;
  auto add = [&](double o, int edge, int kind) {
    if (count < kMaxRecords) rec[count] = {o, edge, kind};
    ++count;
  };
  // A vertex whose flag is 0 ends the polygon.
  for (int i = 0; i < n && flags[i]; ++i) {
    // The edge examined is j1 to j2; i and j3 are the vertices around it, needed to tell crossing
    // from touching. An edge is numbered by its first vertex.
    const int j1 = succ(i), j2 = succ(j1), j3 = succ(j2);
    const double d1 = A(j1) - c, d2 = A(j2) - c;
    // Strictly opposite sides only; an end exactly on the line is left to the two tests below, so
    // it is not recorded twice.
    if (d1 * d2 < 0) {
      const double t = (c - A(j1)) / (A(j2) - A(j1));
      add(O(j1) + t * (O(j2) - O(j1)), j1, 4);
    }
    if (A(j1) == c && (A(i) - c) * d2 < 0) add(O(j1), j1, 2);
    if (A(j1) == c && A(j2) == c) {
      // Crossing over along the edge when the neighbours lie on both sides; a product of 0
      // (a neighbour on the line as well) is taken as touching.
      const int k = (A(i) - c) * (A(j3) - c) < 0 ? 1 : 0;
      // The edges recorded are the neighbours that leave the line, not the edge lying on it.
      add(O(j1), i, k);
      add(O(j2), j2, k);
    }
  }
  // The count runs on past the array's capacity without storing, which is how an overflow is
  // noticed here.
  if (count > kMaxRecords) return 0;
  const int r_count = count;
  if (r_count < 2) return 0;
  std::sort(rec, rec + r_count, [](const CCrossingRecord& a, const CCrossingRecord& b) {
    return CompareCrossings(a.o, b.o) < 0;
  });

  auto write = [&](int m, const CCrossingRecord& r) {
    out->Points[m][along] = c;
    out->Points[m][other] = r.o;
    out->Edges[m] = r.edge;
  };
  int s = 0, r = 0, m = 0;
  // Pairs the sorted records into pieces. Take the outline (0,0), (4,0), (4,4), (2,4), (2,2),
  // (0,2) and the line y = 2: the records are x = 0 and x = 2 of kind 1 and x = 4 of kind 4. The
  // first sets s to -1, the second starts the sum, and adding 4 gives 3, so one piece from 0 to 4
  // is written.
  while (r < r_count - 1) {
    const int first = r;
    if (rec[r].kind == 0 || rec[r].kind == 1) s = -1;
    ++r;
    // Touching edges within a piece do not split it: kinds 4, 0, 0, 4, as over the floor of a
    // notch, give one piece from the first to the last.
    if (s == 0)
      while (r < r_count && rec[r].kind == 0) ++r;
    if (r >= r_count) break;
    if (rec[r].kind == 1) {
      int sum = s;
      bool ran_out = false;
      do {
        if (r + 1 >= r_count) {
          ran_out = true;
          break;
        }
        sum += rec[r + 1].kind;
        ++r;
      } while (sum < 1);
      if (ran_out) break;
      s = sum;
    }
    // A piece is written only whole, so the count stays even.
    write(m, rec[first]);
    write(m + 1, rec[r]);
    m += 2;
    ++r;
  }
  return m;
}

// Here c is the coordinate across the chord, the reverse of CrossPolygon's axis. Radius 5 about
// the origin with c = 3 and axis 0 gives a half chord of 4, hence (-4, 3) and (4, 3).
int CBarGeometry::CrossCircle(const double centre[2], const double radii[2], double c, int axis,
                              CCrossingList* out) {
  if (!out) return 0;
  const int along = axis ? 1 : 0;
  const double r = radii ? radii[0] : 0.0;
  const double cx = centre ? centre[0] : 0.0, cy = centre ? centre[1] : 0.0;
  const double across = along == 0 ? cy : cx;
  const double mid = along == 0 ? cx : cy;
  // A line that misses the circle gives a chord of length 0 instead of an undefined root.
  const double ratio = 1.0 - std::pow((c - across) / r, 2.0);
  const double h = ratio > 0.0 ? r * std::sqrt(ratio) : 0.0;
  out->Points[0][along] = mid - h;
  out->Points[1][along] = mid + h;
  out->Points[0][1 - along] = out->Points[1][1 - along] = c;
  out->Edges[0] = out->Edges[1] = 0;
  return 2;
}

// Adds up the angles the edges subtend at the point and counts whole turns. An odd count is
// inside, so a region wound twice is outside; the direction of the outline does not matter.
int CBarGeometry::PointInPolygon(const double (*points)[2], int n, int x, int y) {
  if (!points || n <= 0) return 0;
  if (n == 2) {
    // A point on the ellipse itself is outside. A zero radius gives infinity or NaN, which fails
    // the comparison and also means outside.
    const double ey = (y - points[0][1]) / points[1][1];
    const double ex = (x - points[0][0]) / points[1][0];
    return ey * ey + ex * ex < 1.0 ? 1 : 0;
  }
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const int j = i + 1 < n ? i + 1 : 0;
    // Two atan2 results differ by at most a full turn, so a single correction brings the angle
    // back to about half a turn either way.
    double d = std::atan2(y - points[j][1], x - points[j][0]) -
               std::atan2(y - points[i][1], x - points[i][0]);
    // The shortened constants are part of the rule.
    if (d > 3.141592)
      d -= 6.283184;
    else if (d < -3.141592)
      d += 6.283184;
    sum += d;
  }
  const int w = RoundHalfEvenInt(sum * 0.15915497620314795);
  return (w < 0 ? -w : w) % 2 == 1 ? 1 : 0;
}

// Segments are moved independently, so neighbours no longer meet at their corners. For (0, 0) to
// (10, 0) and distance 2 the shift is (0, 2).
void CBarGeometry::OffsetSegments(const double (*src)[4], double (*dst)[4], int n,
                                  int distance) {
  if (!src || !dst) return;
  for (int i = 0; i < n; ++i) {
    const double x1 = src[i][0], y1 = src[i][1], x2 = src[i][2], y2 = src[i][3];
    const double len = std::sqrt((y2 - y1) * (y2 - y1) + (x1 - x2) * (x1 - x2));
    double ox = 0.0, oy = 0.0;
    // A segment of no length has no direction: it stays where it is.
    if (len > 0.0) {
      ox = distance * ((y1 - y2) / len);
      oy = distance * ((x2 - x1) / len);
    }
    dst[i][0] = x1 + ox;
    dst[i][1] = y1 + oy;
    dst[i][2] = x2 + ox;
    dst[i][3] = y2 + oy;
  }
}

// Walks columns in x and points in y, both aligned to the anchor. Bad input returns true with
// nothing placed, because false is kept for a full table.
bool CBarGeometry::PlaceAtPitch(const double (*points)[2], int n, const CPlanHole* holes,
                                int holeCount, const CPlanExtents& extents, const int step[2],
                                int anchorX, int anchorY, int stagger, std::int32_t* count,
                                std::int32_t (*out)[2], int capacity) {
  if (!step || !count || !out || step[0] <= 0 || step[1] <= 0) return true;
  const double X = extents.Min[0] + step[0];
  const double Y = extents.Min[1] + step[1];
  // Each hole's extent: a point a millimetre or more clear of it cannot lie inside, so the
  // winding test is spared (its angles then never wrap and it gives 0 all the same).
  double holeBox[10][4];
  const int boxes = holes ? std::clamp(holeCount, 0, 10) : 0;
  for (int h = 0; h < boxes; ++h) {
    double* b = holeBox[h];
    b[0] = b[1] = 1e300;
    b[2] = b[3] = -1e300;
    for (int k = 0; k < std::min<int>(holes[h].Count, 10); ++k) {
      b[0] = std::min(b[0], holes[h].Points[k][0]), b[2] = std::max(b[2], holes[h].Points[k][0]);
      b[1] = std::min(b[1], holes[h].Points[k][1]), b[3] = std::max(b[3], holes[h].Points[k][1]);
    }
  }
  auto clearOf = [&](int h, int x, int y) {
    if (h >= boxes) return false;
    const double* b = holeBox[h];
    // A hole without vertices keeps its inverted box and so counts as clear of any point.
    return x <= b[0] - 1 || x >= b[2] + 1 || y <= b[1] - 1 || y >= b[3] + 1;
  };
  int p = 0;
  double x = anchorX;
  // Steps back to the first column no more than one step past the minimum: with minimum 100, step
  // 200 and anchor 1000 it starts at 200. The parity p flips along the way, so the anchor's own
  // column stays unstaggered.
  while (x > X) {
    x -= step[0];
    p ^= 1;
    if (x < 0 || x > 100000) return true;
  }
  for (; x < extents.Max[0]; x += step[0], p ^= 1) {
    if (x < 0 || x > 100000) return true;
    const int ix = static_cast<int>(x);
    double y = anchorY;
    if (p == 1 && stagger) y += step[1] / 2;
    while (y > Y) y -= step[1];
    for (; y < extents.Max[1]; y += step[1]) {
      const int iy = TruncToInt32(y);
      if (!PointInPolygon(points, n, ix, iy)) continue;
      bool inHole = false;
      for (int h = 0; h < holeCount && holes && !inHole; ++h)
        inHole = !clearOf(h, ix, iy) &&
                 PointInPolygon(holes[h].Points, std::min<int>(holes[h].Count, 10), ix, iy);
      if (inHole) continue;
      // Tested only once a point qualifies, so a table filled exactly by the last point still
      // returns true.
      if (*count >= capacity) return false;  // a full table ends the walk
      out[*count][0] = ix;
      out[*count][1] = iy;
      ++*count;
    }
  }
  return true;
}

int CBarGeometry::FractionOfSide(int k, int value, const int sides[2]) {
  if (!sides || sides[0] <= 0 || sides[1] <= 0) return -1;
  if (k < 8) {
    // Bit 2 picks the side and the low two bits the divisor: k = 6 gives sides[1] / 4, k = 5 gives
    // sides[1] / 3. The division truncates.
    const unsigned bits = static_cast<unsigned>(k);
    const int i = (bits >> 2) & 1u;
    const int j = bits & 3u;
    return sides[i] / (j + 2);
  }
  if (k & 8) return value;
  return -1;
}

int CBarGeometry::NominalDiameter(int sizeIndex) {
  static const int kDiameters[12] = {10, 13, 16, 19, 22, 25, 29, 32, 35, 38, 41, 51};
  return sizeIndex >= 0 && sizeIndex < 12 ? kDiameters[sizeIndex] : 13;
}

// Tries a single lapped joint first. With mode, kind, side and offset 0, sideA 600, lap factor 40,
// size index 3, start allowance 100 and length 6000, the lap is 760, X is 780, P is 1000 and P1 is
// 520. If the stock flag is set, the pieces are 900 and 5860, together the length plus one lap.
int CBarGeometry::SplitBarLength(int length, int mode, int side, int kind, int sideA, int sideB,
                                 int lapFactor, int startAllowance, int endAllowance, int offset,
                                 int sizeIndex, const std::int32_t (*stockFlags)[30],
                                 std::int32_t out[kSplitMaxPieces + 1]) {
  if (!out || !stockFlags) return 0;
  for (int i = 0; i <= kSplitMaxPieces; ++i) out[i] = 0;
  // The stock-flag table has one row per size index, 30 rows.
  if (sizeIndex < 0 || sizeIndex >= 30) return 0;
  const int lap = lapFactor * NominalDiameter(sizeIndex);
  const int W[2] = {sideA, sideB};
  const int odd = side & 1;
  int u = 0, X = 0, limit = 0;
  if (mode == 0) {
    if (kind >= 2 && kind <= 5)
      return SplitRunIntoStockLengths(stockFlags, sizeIndex, lap, length, 7500, startAllowance,
                                      endAllowance, out);
    if (kind != 0 && kind != 1) return 0;
    const int sel = kind == 0 ? odd : 1 - odd;
    u = sel == 0 ? W[odd] / 2 : FractionOfSide(6, 2, W);
    X = lap / 2 + u + startAllowance + offset;
    limit = 6500;
  } else {
    if (kind == 0)
      return SplitRunIntoStockLengths(stockFlags, sizeIndex, lap, length, 5000, startAllowance,
                                      endAllowance, out);
    if (kind != 1) return 0;
    // For an odd side bit 1 of side decides between half and a third of sideB; an even side takes
    // half of sideA.
    const int sel = odd ? (side & 2) : 1;
    if (sel == 0)
      u = W[odd] / 2 + offset;
    else
      u = FractionOfSide(odd ? 5 : 0, 0, W) + offset;
    X = lap / 2 + u + startAllowance;
    limit = 5000;
  }
  // The joint position rounded up to 250 mm below u 3250, to 500 mm from it.
  const int P = u < 3250 ? TruncToInt32(std::ceil(X * 0.004)) * 250
                         : TruncToInt32(std::ceil(X * 0.002)) * 500;
  const int P1 = P - lap / 2 - startAllowance;
  const int P2 = length - P1;
  // Lengths below 3500 use the first flag. The flag is looked up for the first piece; the second
  // is held to the limit alone.
  const int stock = std::max(0, (P1 - 3500) / 500);
  if (P1 < limit && P2 < limit && stock < 30 && stockFlags[sizeIndex][stock]) {
    out[0] = P1 + lap / 2;
    out[1] = P2 + lap / 2;
    out[kSplitMaxPieces] = 2;
    return 1;
  }
  return SplitRunIntoStockLengths(stockFlags, sizeIndex, lap, length, limit, startAllowance,
                                  endAllowance, out);
}
