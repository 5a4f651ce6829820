// Text form of a whole result, for tests that compare reviewed results instead of single numbers.
#include <cmath>
#include <cstdio>
#include <string>

#include "members/beam/girdercalcengine.h"

namespace {

// A number with at most two decimals and no trailing zeros ("62.5", "133.33", "-40").
std::string Num(double v) {
  if (std::fabs(v) < 0.005) v = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The two decimals always include a point, so the loop above stops there at the latest: "100.00"
  // becomes "100." and then "100", while the zeros of the whole number stay.
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string Pt(const CPoint3& p) { return "(" + Num(p.x) + "," + Num(p.y) + "," + Num(p.z) + ")"; }

}  // namespace

// Prints the span table first, then one block for each chain head in index order. The order
// depends only on the stored indices, so equal results give equal text.
std::string CGirderCalcEngine::Dump() const {
  std::string out;
  out += "spans " + std::to_string(m_nSpanCount) + " segments " + std::to_string(m_nSegmentCount) + "\n";
  for (int i = 0; i < m_nSpanCount && i < static_cast<int>(m_SpanWork.size()); ++i) {
    const CSpanWork& w = m_SpanWork[i];
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "span %d x=%d len=%d cols=%d/%d clear=%d face=%d zones=%d [%d %d %d] bounds=%d/%d/%d kind=%d "
                  "end=%d canti=%d\n",
                  i, w[0], w[1], w[2], w[3], w[4], w[9], w[8], w[5], w[6], w[7], w[10], w[11], w[12], w[13], w[14],
                  w[15]);
    out += buf;
    std::snprintf(buf, sizeof buf, "  joint zones top %d [%d %d][%d %d] bottom %d [%d %d][%d %d]\n", w[16], w[17],
                  w[18], w[19], w[20], w[25], w[26], w[27], w[28], w[29]);
    out += buf;
    // A span's work record is read for at most three zones, even if its zone count w[8] is larger.
    for (int k = 0; k < w[8] && k < 3; ++k) {
      const std::int32_t* z = w.Zone(k);
      std::snprintf(buf, sizeof buf,
                    "  zone %d part=%d \"%s\" w=%d/%d h=%d/%d stirrups=%d ties=%d widthties=%d hangers=%d/%d "
                    "across=%d/%d\n",
                    k, z[kZPart], w.ZoneText(k).c_str(), z[kZWidth1], z[kZWidth2], z[kZHeight1], z[kZHeight2],
                    z[kZStirrups], z[kZInnerTies], z[kZWidthTies], z[kZHangersUpper], z[kZHangersLower], z[kZLeft],
                    z[kZRight]);
      out += buf;
    }
  }
  for (int h = 0; h < m_nSegmentCount; ++h) {
    const CBarSegment& head = m_Segments[h];
    // Pieces further along a chain are printed by following the links from its head. A piece that
    // no head reaches appears only in the segment count of the first line.
    if (head.m_nChainPos != 0) continue;
    std::string body;
    double total = 0;
    int pieces = 0;
    int j = h;
    // The cap ends the walk if the links form a ring, and the index test is needed because
    // m_Segments is indexed directly.
    for (int n = 0; n < 1000 && j >= 0 && j < m_nSegmentCount; ++n) {
      const CBarSegment& s = m_Segments[j];
      const double len = Distance3D(s.m_Start, s.m_End);
      total += len;
      ++pieces;
      body += "  #" + std::to_string(j) + " s" + std::to_string(s.m_nSpan) + " k" + std::to_string(s.m_nKind) + " p" +
              std::to_string(s.m_nPosition) + " b" + std::to_string(s.m_nBarNumber) + " d" +
              std::to_string(s.m_nDiameter) + " " + Pt(s.m_Start) + "-" + Pt(s.m_End) + " L=" + Num(len);
      if (s.m_bHasMarks) {
        body += " marks t" + std::to_string(s.m_nMarkTag) + ":";
        // Marks are stored relative to the piece's start, so a mark at 2500 on a piece starting at
        // x = 1000 prints as 3500.
        for (int k = 0; k < s.m_nMarkCount && k < 4; ++k) body += " x=" + Num(s.m_Start.x + s.m_Marks[k].x);
      }
      body += "\n";
      j = s.m_nNext;
    }
    // The body is gathered separately because the piece count and total length are known only
    // after the walk, yet stand in the line above it.
    out += "chain " + std::to_string(h) + " pieces " + std::to_string(pieces) + " length " + Num(total) + "\n" + body;
  }
  return out;
}
