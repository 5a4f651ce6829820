/*
 * Turns a laid-out bar table into a text listing and an SVG drawing. Both views read the table
 * without changing it and limit a count to its array's capacity before walking the entries, while
 * the listing still prints the count as stored. The drawing takes two passes over the same
 * segments and points: the first finds the extents for the view box, the second writes the shapes.
 */
#include "members/slab/slablayoutdump.h"

#include <algorithm>
#include <climits>
#include <sstream>

namespace {

const char* const kDumpGroupNames[4] = {"short upper", "short lower", "long upper", "long lower"};
const char* const kKindNames[6] = {"full", "end", "centre", "strip", "shoulder", "outline"};

const char* KindName(int kind) { return kind >= 0 && kind < 6 ? kKindNames[kind] : "?"; }

int Shown(int count, int capacity) { return std::clamp(count, 0, capacity); }

}  // namespace

std::string DumpSlabBarTable(const CSlabBarTable& t) {
  std::ostringstream s;
  for (int g = 0; g < CSlabBarTable::kGroups; ++g) {
    s << "group " << g << " (" << kDumpGroupNames[g] << "): " << t.Counts[g] << "\n";
    for (int k = 0; k < Shown(t.Counts[g], CSlabBarTable::kSegments); ++k) {
      const std::int32_t* v = t.Segments[g][k];
      s << "  " << k << " bar " << t.BarNos[g][k] << " " << KindName(t.Kinds[g][k]) << ": ("
        << v[0] << ", " << v[1] << ") - (" << v[2] << ", " << v[3] << ") edges "
        << t.EndEdges[g][k][0] << " " << t.EndEdges[g][k][1] << "\n";
    }
  }
  s << "points " << t.PointCount << "\n";
  for (int k = 0; k < Shown(t.PointCount, CSlabBarTable::kPoints); ++k)
    s << "  (" << t.ExtraPoints[k][0] << ", " << t.ExtraPoints[k][1] << ")\n";
  return s.str();
}

std::string SlabBarTableSvg(const CSlabBarTable& t) {
  long long minX = LLONG_MAX, minY = LLONG_MAX, maxX = LLONG_MIN, maxY = LLONG_MIN;
  auto grow = [&](long long x, long long y) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  };
  for (int g = 0; g < CSlabBarTable::kGroups; ++g)
    for (int k = 0; k < Shown(t.Counts[g], CSlabBarTable::kSegments); ++k) {
      grow(t.Segments[g][k][0], t.Segments[g][k][1]);
      grow(t.Segments[g][k][2], t.Segments[g][k][3]);
    }
  for (int k = 0; k < Shown(t.PointCount, CSlabBarTable::kPoints); ++k)
    grow(t.ExtraPoints[k][0], t.ExtraPoints[k][1]);
  // An empty table leaves the minimum above the maximum. The unit box put in its place gives a
  // view box of -200 -201 401 401 instead of overflowing sums.
  if (minX > maxX) minX = minY = 0, maxX = maxY = 1;
  const long long margin = 200;
  std::ostringstream s;
  // SVG counts y downwards, so each plan y is written negated and the top of the box is the
  // negated maximum plus margin.
  s << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << minX - margin << " "
    << -(maxY + margin) << " " << maxX - minX + 2 * margin << " " << maxY - minY + 2 * margin
    << "\">\n";
  static const char* const kColours[6] = {"black", "blue", "green", "red", "purple", "grey"};
  for (int g = 0; g < CSlabBarTable::kGroups; ++g)
    for (int k = 0; k < Shown(t.Counts[g], CSlabBarTable::kSegments); ++k) {
      const std::int32_t* v = t.Segments[g][k];
      // The clamp keeps the colour index inside the array: a kind of -1, left on pieces joined
      // into another, is drawn black, while the listing shows it as "?".
      const int kind = std::clamp(t.Kinds[g][k], 0, 5);
      s << "<line x1=\"" << v[0] << "\" y1=\"" << -v[1] << "\" x2=\"" << v[2] << "\" y2=\""
        << -v[3] << "\" stroke=\"" << kColours[kind] << "\" stroke-width=\""
        << (kind == CSlabBarTable::kOutline ? 10 : 20) << "\""
        << (g % 2 ? " stroke-dasharray=\"60 40\"" : "") << "/>\n";
    }
  for (int k = 0; k < Shown(t.PointCount, CSlabBarTable::kPoints); ++k)
    s << "<circle cx=\"" << t.ExtraPoints[k][0] << "\" cy=\"" << -t.ExtraPoints[k][1]
      << "\" r=\"40\" fill=\"orange\"/>\n";
  s << "</svg>\n";
  return s.str();
}
