// Position lookups over a calculated run, used by the drawing program's views.
#include <cmath>

#include "members/beam/girdercalcengine.h"

// Answers position queries on a calculated run: which span holds an x, how far along a chain an x
// lies, and where a segment passes it. The span search reads the span records and column input,
// while the chain walk follows the segments' links. That walk moves the caller's index to the
// segment it stops at.
int CGirderCalcEngine::SpanAtX(double x, int innerFlag) const {
  if (m_SpanWork.empty() || !m_pInput) return -1;
  const int n = m_nSpanCount;
  auto axis = [&](int i) { return static_cast<double>(m_SpanWork[i][0]); };
  auto left = [&](int i) { return static_cast<double>(m_pInput->ColumnEnds[i].LeftPart); };
  auto size = [&](int i) { return static_cast<double>(m_pInput->ColumnEnds[i].Size); };
  for (int i = 1; i <= n - 1; ++i) {
    double from, to;
    if (innerFlag) {
      from = axis(i - 1) + left(i - 1);
      to = axis(i) - left(i);
    } else {
      from = axis(i - 1) + left(i - 1) + size(i - 1);
      to = axis(i) + size(i) - left(i);
    }
    if (x >= from && x <= to) return i - 1;
  }
  if (n <= 0) return -1;
  // Reached only when no range matched, so an x beside an inner column can still give -1.
  if (x > axis(n - 1)) return n - 1;
  if (x < axis(0)) return 0;
  return -1;
}

double CGirderCalcEngine::ChainLengthToX(int& index, double x, int forward) const {
  double walked = 0;
  if (forward) {
    const CBarSegment* s = GetSegment(index);
    if (!s) return 0;
    for (int n = 0; s->m_End.x < x; ++n) {
      if (n >= 1000 || s->m_nNext < 0) return -1;
      // Only segments passed completely count: with pieces 0..1000 and 1000..3000, x 2500 gives
      // 1000 and the index of the second.
      walked += Distance3D(s->m_Start, s->m_End);
      index = s->m_nNext;
      s = GetSegment(index);
      if (!s) return -1;
    }
  } else {
    int tail = GetSegment(index) && GetSegment(index)->m_nNext < 0 ? index : FindChainTail(index);
    const CBarSegment* s = GetSegment(tail);
    if (!s) return 0;
    index = tail;
    for (int n = 0; s->m_End.x > x; ++n) {
      if (n >= 1000 || s->m_nPrev < 0) return -1;
      walked += Distance3D(s->m_Start, s->m_End);
      index = s->m_nPrev;
      s = GetSegment(index);
      if (!s) return -1;
    }
  }
  return walked;
}

CPoint3 CGirderCalcEngine::PointAtX(const CBarSegment& s, double x) const {
  const CPoint3 d = UnitVector(s.m_Start, s.m_End);
  // A segment almost square to x would make the division below blow up.
  if (std::fabs(d.x) >= 1e-6) {
    const double t = (x - s.m_Start.x) / d.x;
    return CPoint3{x, s.m_Start.y + t * d.y, s.m_Start.z + t * d.z};
  }
  return CPoint3{x, 0, 0};
}
