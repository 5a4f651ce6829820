// Steps b and c: linking the straight pieces into continuous bars, within spans and across
// columns.
#include <algorithm>
#include <cmath>

#include "members/beam/girdercalcengine.h"
#include "members/beam/girdertolerance.h"

namespace {
using girdercalc::kEps;
// Joins straight bar segments end to start, first between neighbouring zones of a span and then
// over each column into the next span. Both steps sort the segments into buckets by span, zone and
// kind, then hand a list of ends and a list of starts to matching routines, which choose pairs for
// LinkPair to join. The segments' next and previous links are the shared state: they show which
// ends are still free, so a link made by an early, strict rule keeps later, looser rules away from
// that bar.
constexpr int kBucketKinds = 8;  // kinds 0..6 and, last, every kind in index order
constexpr int kAllKinds = 7;
enum { kTestAligned = 1, kTestNear, kTestBridgeNear };
}  // namespace

void CGirderCalcEngine::BuildBuckets() {
  // Slots run by span, zone and kind: span 1, zone 2, kind 4 is slot (1 * 3 + 2) * 8 + 4 = 44.
  // Bucket repeats this formula, so both must change together.
  m_Buckets.assign(static_cast<std::size_t>(std::max(m_nSpanCount, 1)) * 3 * kBucketKinds, {});
  for (int i = 0; i < m_nSegmentCount; ++i) {
    const CBarSegment& s = m_Segments[i];
    // In a span of three zones this also skips the connector halves that LinkPair puts at zone 3
    // or -1 beside a column.
    if (s.m_nSpan < 0 || s.m_nSpan >= m_nSpanCount || s.m_nPosition < 0 || s.m_nPosition > 2) continue;
    const std::size_t base = (static_cast<std::size_t>(s.m_nSpan) * 3 + s.m_nPosition) * kBucketKinds;
    if (s.m_nKind >= 0 && s.m_nKind <= 6) m_Buckets[base + s.m_nKind].push_back(i);
    m_Buckets[base + kAllKinds].push_back(i);
  }
}

// The reference points into m_Buckets, so it must not be kept across a call of BuildBuckets.
const std::vector<int>& CGirderCalcEngine::Bucket(int span, int zone, int kind) const {
  if (span < 0 || span >= m_nSpanCount || zone < 0 || zone > 2 || kind < 0 || kind >= kBucketKinds) return m_Empty;
  const std::size_t at = (static_cast<std::size_t>(span) * 3 + zone) * kBucketKinds + kind;
  if (at >= m_Buckets.size()) return m_Empty;
  return m_Buckets[at];
}

// Kind is not compared here, so BridgeGapEnds can join bars of different layers; Alternate adds
// its own test for equal kinds.
bool CGirderCalcEngine::Qualifies(const CBarSegment& e, const CBarSegment& s) const {
  return e.m_nNext < 0 && s.m_nPrev < 0 && e.m_nDiameter == s.m_nDiameter;
}

// Joins by the head of the end's chain, so bars linked earlier stay in one chain. With connector
// set, two new segments fill the space between the end and the start.
bool CGirderCalcEngine::LinkPair(int end, int start, bool connector) {
  int head = FindChainHead(end);
  if (head < 0) head = end;
  if (head == start) return false;  // the start heads the end's own chain: no ring
  if (!connector) return LinkChains(head, start) != 0;
  // Copies, because AddChain below adds to the table these pointers lead into.
  const CBarSegment e = *GetSegment(end);
  const CBarSegment s = *GetSegment(start);
  const CPoint3 mid{(e.m_End.x + s.m_Start.x) / 2, (e.m_End.y + s.m_Start.y) / 2, (e.m_End.z + s.m_Start.z) / 2};
  // Two halves meeting at the midpoint: an end at x 5800 and a start at x 6200 give pieces 5800 to
  // 6000 and 6000 to 6200. Each half can then belong to the span on its own side.
  const CPoint3 pts[4] = {e.m_End, mid, mid, s.m_Start};
  const int first = AddChain(2, pts, e.m_nKind);
  CBarSegment* c1 = GetSegment(first);
  if (!c1) return false;  // full table: the run fails
  CBarSegment* c2 = GetSegment(c1->m_nNext);
  c1->m_nSpan = e.m_nSpan;
  c1->m_nPosition = static_cast<std::int16_t>(e.m_nPosition + 1);
  c1->m_nBarNumber = e.m_nBarNumber;
  c1->SetDiameter(e.m_nDiameter);
  c2->m_nSpan = s.m_nSpan;
  c2->m_nPosition = static_cast<std::int16_t>(s.m_nPosition - 1);
  c2->m_nBarNumber = s.m_nBarNumber;
  c2->SetDiameter(e.m_nDiameter);
  // The connector goes on first, so that the start is then joined behind it.
  if (!LinkChains(head, first)) return false;
  return LinkChains(head, start) != 0;
}

int CGirderCalcEngine::BridgeGapEnds(const std::vector<int>& ends, const std::vector<int>& starts, double gap) {
  if (ends.size() > kMaxListEntries || starts.size() > kMaxListEntries) return 0;
  // A negative gap links nothing but counts as success, so the caller's run goes on.
  if (gap < 0) return 1;
  for (int ei : ends) {
    for (int si : starts) {
      const CBarSegment* e = GetSegment(ei);
      const CBarSegment* s = GetSegment(si);
      if (!e || !s) return 0;
      if (!Qualifies(*e, *s)) continue;
      // The start must lie exactly the gap beyond the end, at the same level and side position.
      // With gap 400, an end at x 5800 takes only a start at x 6200, within kEps.
      if (std::fabs(s->m_Start.x - e->m_End.x - gap) >= kEps || std::fabs(s->m_Start.y - e->m_End.y) >= kEps ||
          std::fabs(s->m_Start.z - e->m_End.z) >= kEps)
        continue;
      // A linked end is finished. If LinkPair refuses, as for a ring, the next start is tried.
      if (LinkPair(ei, si, gap > kEps)) break;
    }
  }
  return 1;
}

// Pairs two lists from the outside inwards, so the outer bars get first choice and leftovers fall
// in the middle. The shorter list leads; test selects how limitA, limitB and xOffset are used.
int CGirderCalcEngine::Alternate(const std::vector<int>& ends, const std::vector<int>& starts, int test, double limitA,
                                 double limitB, double xOffset) {
  if (ends.size() > kMaxListEntries || starts.size() > kMaxListEntries) return 0;
  const bool endsShorter = ends.size() <= starts.size();
  const std::vector<int>& shortList = endsShorter ? ends : starts;
  const std::vector<int>& longList = endsShorter ? starts : ends;
  const int m = static_cast<int>(shortList.size());
  const int M = static_cast<int>(longList.size());
  // For each entry of the longer list, the index of its partner in the shorter one, or -1. The
  // size check above keeps M within this array.
  int paired[kMaxListEntries];
  std::fill(paired, paired + M, -1);

  auto tryPair = [&](int a, int j) -> bool {
    const int ei = endsShorter ? shortList[a] : longList[j];
    const int si = endsShorter ? longList[j] : shortList[a];
    const CBarSegment* e = GetSegment(ei);
    const CBarSegment* s = GetSegment(si);
    // Equal kinds are required, so between two different layers at a column only BridgeGapEnds can
    // make a link.
    if (!e || !s || !Qualifies(*e, *s) || e->m_nKind != s->m_nKind) return false;
    bool connector = false;
    if (test == kTestAligned) {
      if (!(std::fabs(e->m_End.y - s->m_Start.y) < limitA && std::fabs(e->m_End.z - s->m_Start.z) < limitB)) return false;
      connector = std::fabs(e->m_End.x - s->m_Start.x) >= kEps;
    } else if (test == kTestNear) {
      // The comparison is strict, so a limit of 0 matches nothing; ZoneLinkLimit relies on this.
      if (!(Distance3D(e->m_End, s->m_Start) < limitA)) return false;
      const bool spanOk = e->m_nSpan >= 0 && e->m_nSpan < m_nSpanCount;
      if (spanOk && m_SpanWork[e->m_nSpan][94] == 1 && e->m_nPosition >= 0 && e->m_nPosition <= 2 && s->m_nSpan >= 0 && s->m_nSpan < m_nSpanCount &&
          s->m_nPosition >= 0 && s->m_nPosition <= 2) {
        const std::int32_t* ze = m_SpanWork[e->m_nSpan].Zone(e->m_nPosition);
        const std::int32_t* zs = m_SpanWork[s->m_nSpan].Zone(s->m_nPosition);
        // Where the two zones have different side limits, the end must lie in the strip they
        // share. With zones -100..300 and 0..300 an end at z -60 is refused, however near the
        // start is.
        if (ze[kZLeft] != zs[kZLeft] || ze[kZRight] != zs[kZRight]) {
          const double lo = std::max(ze[kZLeft], zs[kZLeft]), hi = std::min(ze[kZRight], zs[kZRight]);
          if (e->m_End.z < lo || e->m_End.z > hi) return false;
        }
      }
    } else {
      // The end is shifted over the column first, so the limit measures only what remains beside
      // that offset.
      const CPoint3 moved{e->m_End.x + xOffset, e->m_End.y, e->m_End.z};
      if (!(Distance3D(moved, s->m_Start) < limitA)) return false;
      connector = xOffset > 0;
    }
    return LinkPair(ei, si, connector);
  };

  for (int i = 0; i < m; ++i) {
    // For m = 5 the order is 0, 4, 1, 3, 2.
    const int a = (i % 2 == 0) ? i / 2 : m - 1 - i / 2;
    if (i % 2 == 0) {
      for (int j = 0; j < M; ++j) {
        // A partner held by a higher index bounds the search: going past it would cross that pair.
        // The scan from the other side stops in the same way at a lower index.
        if (paired[j] > a) break;
        if (tryPair(a, j)) {
          paired[j] = a;
          break;
        }
      }
    } else {
      for (int j = M - 1; j >= 0; --j) {
        if (paired[j] >= 0 && paired[j] < a) break;
        if (tryPair(a, j)) {
          paired[j] = a;
          break;
        }
      }
    }
  }
  return 1;
}

int CGirderCalcEngine::BridgeAlignedEnds(const std::vector<int>& ends, const std::vector<int>& starts,
                                         double levelLimit, double acrossLimit) {
  return Alternate(ends, starts, kTestAligned, levelLimit, acrossLimit, 0);
}

int CGirderCalcEngine::LinkNearEnds(const std::vector<int>& ends, const std::vector<int>& starts, double limit) {
  return Alternate(ends, starts, kTestNear, limit, 0, 0);
}

int CGirderCalcEngine::BridgeNearEnds(const std::vector<int>& ends, const std::vector<int>& starts, double limit,
                                      double xOffset) {
  return Alternate(ends, starts, kTestBridgeNear, limit, 0, xOffset);
}

// ---------------------------------------------------------------------------------------------

int CGirderCalcEngine::LinkWithinSpans() {
  if (m_SpanWork.empty()) return 0;
  BuildBuckets();
  for (int b = 0; b < m_nSpanCount; ++b) {
    const CSpanWork& w = m_SpanWork[b];
    const int zones = std::min(w[8], 3);
    // Exact joints of all kinds come first, so the tolerant pass below cannot take a bar that has
    // an exact continuation.
    for (int k = 0; k + 1 < zones; ++k) {
      if (!BridgeGapEnds(Bucket(b, k, kAllKinds), Bucket(b, k + 1, kAllKinds), 0)) return 0;
    }
    for (int k = 0; k + 1 < zones; ++k) {
      const int p0 = w.Zone(k)[kZPart], p1 = w.Zone(k + 1)[kZPart];
      if (p0 < 0 || p0 > 2 || p1 < 0 || p1 > 2) return 0;
      // Kind 6 is left out, so those bars are joined within a span only by the exact pass.
      for (int kind = 0; kind <= 5; ++kind) {
        if (!LinkNearEnds(Bucket(b, k, kind), Bucket(b, k + 1, kind), ZoneLinkLimit(b, k, kind))) return 0;
      }
    }
  }
  return 1;
}

double CGirderCalcEngine::ZoneLinkLimit(int b, int k, int kind) const {
  if (b < 0 || b >= m_nSpanCount || k < 0 || k > 1) return 0;
  const CSpanWork& w = m_SpanWork[b];
  const int p0 = w.Zone(k)[kZPart], p1 = w.Zone(k + 1)[kZPart];
  if (p0 < 0 || p0 > 2 || p1 < 0 || p1 > 2) return 0;
  const CSpanSectionPart& a = m_SpanSections[b]->Parts[p0];
  const CSpanSectionPart& c = m_SpanSections[b]->Parts[p1];
  const int na = LayerCount(a, kind), nc = LayerCount(c, kind);
  if (na < 2 || nc < 2) return 0;  // no link
  // The closer bar spacing of the two zones: widths of 300 with 4 and 5 bars give 100 and 75, so
  // 75. A larger limit could reach a neighbouring bar.
  return std::min(static_cast<double>(a.Width) / (na - 1), static_cast<double>(c.Width) / (nc - 1));
}

void CGirderCalcEngine::ColumnLimits(int i, double& level, double& across) const {
  level = across = 100;
  if (i < 0 || i >= m_nSpanCount) return;
  const double column = m_SpanWork[i][3];
  // A column of 400 gives about 66.7; from 600 upwards the limit stays 100.
  if (column / 6 < 100) level = across = column / 6;
}

// Tries the rules for one pair of kinds at the column between spans i and i + 1, which must both
// exist. In linked, bit 1 reports a joined end and bit 2 a joined start; the return value is 0
// only for failure, not for finding no link.
int CGirderCalcEngine::ColumnRule(int i, int t, int u, int& linked) {
  linked = 0;
  const CSpanWork& wl = m_SpanWork[i];
  const CSpanWork& wr = m_SpanWork[i + 1];
  const int lastZone = std::min(wl[8], 3) - 1;
  if (lastZone < 0) return 1;
  const std::vector<int>& ends = Bucket(i, lastZone, t);
  const std::vector<int>& starts = Bucket(i + 1, 0, u);
  if (ends.size() > kMaxListEntries || starts.size() > kMaxListEntries) return 0;
  if (ends.empty() || starts.empty()) return 1;

  const double column = wl[3];
  double levelLimit = 100, acrossLimit = 100;
  ColumnLimits(i, levelLimit, acrossLimit);

  const int pl = wl.Zone(lastZone)[kZPart], pr = wr.Zone(0)[kZPart];
  const CSpanSectionPart* partL = (pl >= 0 && pl <= 2) ? &m_SpanSections[i]->Parts[pl] : nullptr;
  const CSpanSectionPart* partR = (pr >= 0 && pr <= 2) ? &m_SpanSections[i + 1]->Parts[pr] : nullptr;
  const int nl = partL ? LayerCount(*partL, t) : 0;
  const int nr = partR ? LayerCount(*partR, u) : 0;

  const CBarSegment* e0 = GetSegment(ends[0]);
  const CBarSegment* s0 = GetSegment(starts[0]);
  if (!e0 || !s0) return 0;
  // Only when the first bars are level with each other does bar spacing tighten the side limit: a
  // width of 220 with 5 bars lowers it to 55.
  if (std::fabs(e0->m_End.y - s0->m_Start.y) < levelLimit) {
    if (nl >= 2) acrossLimit = std::min(acrossLimit, static_cast<double>(wl.Zone(lastZone)[kZWidth1]) / (nl - 1));
    if (nr >= 2) acrossLimit = std::min(acrossLimit, static_cast<double>(wr.Zone(0)[kZWidth1]) / (nr - 1));
  }
  if (!BridgeAlignedEnds(ends, starts, levelLimit, acrossLimit)) return 0;

  auto anyEndLinked = [&] {
    for (int e : ends)
      if (GetNextIndex(e) >= 0) return true;
    return false;
  };
  // One linked end is enough to skip the fallback rules for the whole list.
  if (!anyEndLinked()) {
    if (!BridgeGapEnds(ends, starts, column)) return 0;
    double limit = 0;
    // With fewer than two bars on either side the limit stays 0 and BridgeNearEnds links nothing.
    if (nl >= 2 && nr >= 2)
      limit = std::min(static_cast<double>(partL->Width) / (nl - 1), static_cast<double>(partR->Width) / (nr - 1));
    limit = std::min(limit, acrossLimit);
    if (!BridgeNearEnds(ends, starts, limit, column)) return 0;
  }
  if (anyEndLinked()) linked |= 1;
  for (int s : starts)
    if (GetPrevIndex(s) >= 0) {
      linked |= 2;
      break;
    }
  return 1;
}

int CGirderCalcEngine::LinkAcrossColumns() {
  if (m_SpanWork.empty()) return 0;
  BuildBuckets();
  for (int i = 0; i + 1 < m_nSpanCount; ++i) {
    int to[6], from[6];
    std::fill(to, to + 6, -1);
    std::fill(from, from + 6, -1);
    auto rule = [&](int t, int u) -> bool {
      int linked = 0;
      if (!ColumnRule(i, t, u, linked)) return false;
      if (linked & 1) to[t] = u;
      if (linked & 2) from[u] = t;
      return true;
    };
    // A link from end kind t to start kind u may not cross a link already made.
    auto crosses = [&](int t, int u) {
      // Kinds 0 to 5 run from the top layer down, so links must keep that order on both sides.
      // With 1 to 1 made, 0 to 2 is refused, since start 1 lies above start 2 but its end lies
      // below end 0.
      for (int v = 0; v < 6; ++v) {
        if (from[v] < 0) continue;
        if (v < u && from[v] > t) return true;
        if (v >= u && from[v] < t) return true;
      }
      return false;
    };
    auto pass = [&](int t0, int t1, int u0, int u1) -> bool {
      const int dt = t1 >= t0 ? 1 : -1, du = u1 >= u0 ? 1 : -1;
      for (int t = t0;; t += dt) {
        for (int u = u0;; u += du) {
          if (to[t] < 0 && from[u] < 0 && !crosses(t, u))
            if (!rule(t, u)) return false;
          if (u == u1) break;
        }
        if (t == t1) break;
      }
      return true;
    };
    // Equal layers go first, so mixed pairs get only the layers left over and must fit around
    // these links.
    for (int t = 0; t <= 5; ++t)
      if (!rule(t, t)) return 0;
    if (!pass(0, 2, 0, 2) || !pass(5, 2, 5, 2) || !pass(0, 2, 5, 2) || !pass(5, 2, 0, 2)) return 0;
  }
  return 1;
}
