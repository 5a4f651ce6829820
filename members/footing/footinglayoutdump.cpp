/*
 * Turns a filled layout table into text or into an SVG drawing without changing it. Both views
 * read the stored counts, limit them to the array sizes before looping, and walk the groups in
 * index order, so equal tables give equal output. They share one test for a round footing, whose
 * outline entries mean something other than edges. The drawing needs two passes: the first finds
 * the extent for the view box, the second writes the shapes.
 */
#include "members/footing/footinglayoutdump.h"

#include <algorithm>
#include <climits>
#include <sstream>

namespace {

void Segment(std::ostringstream& s, const std::int32_t* v) {
  s << "(" << v[0] << ", " << v[1] << ") - (" << v[2] << ", " << v[3] << ")";
}

// The count settles most of it: the layout gives a polygon at least three outline entries. A
// circle's square starts at minus the radius, hence the negative value.
bool IsRound(const CFootingLayoutTable& t) {
  // A round footing stores one outline entry starting at the origin and its square as entry 1.
  return t.OutlineCount == 1 && t.Outline[0][0] == 0 && t.Outline[0][1] == 0 &&
         t.Outline[0][3] == 0 && t.Outline[1][0] < 0;
}

}  // namespace

std::string DumpFootingLayout(const CFootingLayoutTable& t) {
  std::ostringstream s;
  const int outlines = std::clamp(t.OutlineCount, 0, CFootingLayoutTable::kOutlineEdges);
  // The stored count is printed as it is and only the loop is limited, so a count out of range
  // shows up in the text.
  s << "outline " << t.OutlineCount << "\n";
  const int shown = IsRound(t) ? 2 : outlines;
  for (int k = 0; k < shown; ++k) {
    s << "  " << k << ": ";
    Segment(s, t.Outline[k]);
    s << "\n";
  }
  s << "groups";
  for (int g = 0; g < CFootingLayoutTable::kGroups; ++g)
    if (t.Counts[g]) s << " " << g << ":" << t.Counts[g];
  s << "\n";
  for (int g = 0; g < CFootingLayoutTable::kGroups; ++g) {
    if (!t.Counts[g]) continue;
    // Undoes CFootingLayoutTable::Group: g = 45 gives a 1, e 3, b 0, c 1, since 32 + 12 + 0 + 1 =
    // 45.
    s << "group " << g << " (a " << g / 32 << ", e " << (g / 4) % 8 << ", b " << (g / 2) % 2
      << ", c " << g % 2 << "): " << t.Counts[g] << "\n";
    const int n = std::clamp(t.Counts[g], 0, CFootingLayoutTable::kBarsPerGroup);
    for (int k = 0; k < n; ++k) {
      s << "  " << k << " line " << t.BarLines[g][k] << ": ";
      Segment(s, t.Bars[g][k]);
      s << " edges " << t.BarEdges[g][k][0] << " " << t.BarEdges[g][k][1] << "\n";
    }
  }
  s << "grid " << t.GridCount << "\n";
  const int grid = std::clamp(t.GridCount, 0, CFootingLayoutTable::kGridPoints);
  for (int k = 0; k < grid; ++k) s << "  (" << t.Grid[k][0] << ", " << t.Grid[k][1] << ")\n";
  s << "diagonals " << t.DiagonalCount << "\n";
  const int diagonals = std::clamp(t.DiagonalCount, 0, CFootingLayoutTable::kDiagonals);
  for (int k = 0; k < diagonals; ++k) {
    s << "  " << k << ": ";
    Segment(s, t.Diagonals[k]);
    s << "\n";
  }
  return s.str();
}

std::string FootingLayoutSvg(const CFootingLayoutTable& t) {
  // The drawing's extent: everything stored, plus a margin.
  long long minX = LLONG_MAX, minY = LLONG_MAX, maxX = LLONG_MIN, maxY = LLONG_MIN;
  // Works in 64 bits so that adding the margin or taking the width cannot overflow with extreme
  // 32-bit coordinates.
  auto grow = [&](long long x, long long y) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  };
  const bool round = IsRound(t);
  const int outlines = std::clamp(t.OutlineCount, 0, CFootingLayoutTable::kOutlineEdges);
  if (round) {
    grow(t.Outline[1][0], t.Outline[1][1]);
    grow(t.Outline[1][2], t.Outline[1][3]);
  } else {
    // Start points are enough, because each edge ends where the next one starts.
    for (int k = 0; k < outlines; ++k) grow(t.Outline[k][0], t.Outline[k][1]);
  }
  for (int g = 0; g < CFootingLayoutTable::kGroups; ++g)
    for (int k = 0; k < std::clamp(t.Counts[g], 0, 500); ++k) {
      grow(t.Bars[g][k][0], t.Bars[g][k][1]);
      grow(t.Bars[g][k][2], t.Bars[g][k][3]);
    }
  // Nothing was added to the extent: a unit square stands in, and with the margin the view box
  // becomes -100 -101 201 201.
  if (minX > maxX) minX = minY = 0, maxX = maxY = 1;
  const long long margin = 100;
  std::ostringstream s;
  // The shapes are flipped but the view box is not, so its top is the negated maximum. For y from
  // 60 to 940 it starts at -1040 and is 1080 high, ending at 40.
  s << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << minX - margin << " "
    << -(maxY + margin) << " " << (maxX - minX + 2 * margin) << " "
    << (maxY - minY + 2 * margin) << "\">\n";
  // y grows upwards in the footing frame: flip it.
  s << "<g transform=\"scale(1,-1)\" fill=\"none\" stroke-width=\"6\">\n";
  if (round) {
    s << "<circle cx=\"0\" cy=\"0\" r=\"" << t.Outline[1][2] << "\" stroke=\"black\"/>\n";
  } else if (outlines > 0) {
    s << "<polygon stroke=\"black\" points=\"";
    for (int k = 0; k < outlines; ++k)
      s << (k ? " " : "") << t.Outline[k][0] << "," << t.Outline[k][1];
    s << "\"/>\n";
  }
  for (int g = 0; g < CFootingLayoutTable::kGroups; ++g) {
    // Bit 1 of the group index is b, and the division by 32 below yields a, so dashes mark skirt
    // bars and colour the direction.
    const bool skirt = (g / 2) % 2 == 1;
    const char* colour = g / 32 ? "#1f5fbf" : "#bf3f1f";
    for (int k = 0; k < std::clamp(t.Counts[g], 0, 500); ++k) {
      const auto& b = t.Bars[g][k];
      s << "<line x1=\"" << b[0] << "\" y1=\"" << b[1] << "\" x2=\"" << b[2] << "\" y2=\""
        << b[3] << "\" stroke=\"" << colour << "\""
        << (skirt ? " stroke-dasharray=\"40 20\"" : "") << "/>\n";
    }
  }
  for (int k = 0; k < std::clamp(t.DiagonalCount, 0, 500); ++k) {
    const auto& d = t.Diagonals[k];
    s << "<line x1=\"" << d[0] << "\" y1=\"" << d[1] << "\" x2=\"" << d[2] << "\" y2=\"" << d[3]
      << "\" stroke=\"#3f9f3f\"/>\n";
  }
  // Each dot sets its own fill, as the enclosing group turns filling off.
  for (int k = 0; k < std::clamp(t.GridCount, 0, 500); ++k)
    s << "<circle cx=\"" << t.Grid[k][0] << "\" cy=\"" << t.Grid[k][1]
      << "\" r=\"15\" fill=\"black\" stroke=\"none\"/>\n";
  s << "</g>\n</svg>\n";
  return s.str();
}
