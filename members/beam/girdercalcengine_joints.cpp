// Steps g, h and i: joints of every distinct chain on the 500 mm grid, copied to its equal
// chains, then dropped again where the stock lengths or short single-span bars make them
// unnecessary.
#include <algorithm>
#include <cmath>

#include "members/beam/girdercalcengine.h"

namespace {
constexpr int kGrid = 500;
constexpr int kChainPieceLimit = 251;
// Reach of the search to either side of the preferred joint position, in steps of kGrid.
constexpr double kSearchReach = 12000;
// The comparison is strict: joints exactly 400 apart are accepted.
constexpr double kNeighbourDistance = 400;

double PieceLength(const CBarSegment& s) { return Distance3D(s.m_Start, s.m_End); }
double VectorLength(const CPoint3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
}  // namespace

// The caches are marked empty with -1 because 0 is a valid cached result: no grade, or no stock
// length. Both hold values derived from the settings and tables, so they must be reset when those
// change.
void CGirderCalcEngine::ResetCaches() const {
  std::fill(m_GradeCache, m_GradeCache + 64, -1);
  std::fill(m_StockCache, m_StockCache + 64, -1);
}

// The first of the four size ranges that holds d decides. An upper limit of 0 leaves a range open,
// so 16 to 0 takes every diameter from 16 up. With no matching range the result is 0, which
// PlaceJoints and DropUnneededJoints take as the signal to stop.
int CGirderCalcEngine::GradeForDiameter(int d) const {
  if (d >= 0 && d < 64 && m_GradeCache[d] >= 0) return m_GradeCache[d];
  int code = 0;
  for (int r = 0; r < 4; ++r) {
    const int lo = m_GeneralSettings[kSizeRanges + 2 * r];
    const int hi = m_GeneralSettings[kSizeRanges + 2 * r + 1];
    if (lo <= d && (hi == 0 || hi >= d)) {
      const int idx = m_GeneralSettings[kRangeGrades + r];
      // A grade position outside the loaded grades takes the caller's fallback code.
      if (m_pTables && idx >= 0 && idx < static_cast<int>(m_pTables->MaterialCodes.size()))
        code = m_pTables->MaterialCodes[idx];
      else
        code = m_pTables ? m_pTables->MissingGradeCode : 0;
      break;
    }
  }
  if (d >= 0 && d < 64) m_GradeCache[d] = code;
  return code;
}

int CGirderCalcEngine::LongestStock(int gradeCode, int d) const {
  // The stock cache is keyed by diameter alone, so it may serve only the grade that this diameter
  // maps to. Any other grade is looked up afresh each time.
  const bool cacheable = d >= 0 && d < 64 && gradeCode == GradeForDiameter(d);
  if (cacheable && m_StockCache[d] >= 0) return m_StockCache[d];
  int best = 0;
  if (m_pTables) {
    for (const CGirderStockRow& row : m_pTables->StockRows) {
      if (row.MatrialCode != gradeCode || row.Diameter != d) continue;
      // Flags and stock lengths are paired by index; the shorter list sets the limit. Only the
      // first row that matches grade and diameter is read, and 0 is returned if it offers no
      // length.
      const std::size_t n = std::min(row.Flags.size(), m_pTables->StockLengths.size());
      for (std::size_t k = 0; k < n; ++k)
        if (row.Flags[k] && m_pTables->StockLengths[k] > best) best = m_pTables->StockLengths[k];
      break;
    }
  }
  if (cacheable) m_StockCache[d] = best;
  return best;
}

// Tells whether x lies in a joint zone of the span or, past its right grid line, of the next one.
// Zones are stored as a count followed by from/to pairs relative to the span's w[0]: for top bars
// the count is w[16] and the second pair is w[19], w[20].
bool CGirderCalcEngine::CheckJointZone(int span, bool top, double x) const {
  for (int sp = span; sp <= span + 1 && sp < m_nSpanCount; ++sp) {
    if (sp < 0) return false;
    const CSpanWork& w = m_SpanWork[sp];
    // The following span is looked at only for a point beyond this span's right grid line.
    if (sp != span && x <= static_cast<double>(m_SpanWork[span][0]) + m_SpanWork[span][1]) break;
    if (w[15]) continue;
    const int base = top ? 16 : 25;
    for (int q = 0; q < w[base] && q < 2; ++q) {
      const double from = static_cast<double>(w[0]) + w[base + 1 + 2 * q];
      const double to = static_cast<double>(w[0]) + w[base + 2 + 2 * q];
      if (x >= from - 1e-6 && x <= to + 1e-6) return true;
    }
  }
  return false;
}

bool CGirderCalcEngine::NeighbourClear(const CBarSegment& p, double x) const {
  // Adding 2 before the second remainder keeps the parity at 0 or 1 for negative bar numbers too:
  // -3 gives -1, then 1.
  const int parity = ((p.m_nBarNumber % 2) + 2) % 2;
  // Reads the buckets that PlaceJoints builds before placing anything. Only bars of the other
  // parity in the same span, position and kind are compared; bars of equal parity may have their
  // joints side by side.
  for (int qi : Bucket(p.m_nSpan, p.m_nPosition, p.m_nKind)) {
    const CBarSegment* q = GetSegment(qi);
    if (!q || qi == p.m_nIndex || !q->m_bHasMarks || ((q->m_nBarNumber % 2) + 2) % 2 == parity) continue;
    for (int k = 0; k < q->m_nMarkCount && k < 4; ++k) {
      if (q->m_nMarkTag == 0 && (k % 2) == 1) continue;  // lap points are no joints
      if (std::fabs(q->m_Start.x + q->m_Marks[k].x - x) < kNeighbourDistance) return false;
    }
  }
  return true;
}

// Works out joints for one chain and copies them to the later chains equal to it, so each distinct
// chain is computed once. A segment mark means the chain still waits for its joints.
int CGirderCalcEngine::PlaceJoints() {
  MarkAllSegments();
  BuildBuckets();
  // Marks are only cleared inside the loop, so the heads come in index order from one scan.
  for (int h = 0; h < m_nSegmentCount; ++h) {
    if (!GetMark(h)) continue;
    const CBarSegment* head = GetSegment(h);
    if (!head) return 0;
    if (GradeForDiameter(head->m_nDiameter) == 0) break;  // no grade: the remaining chains keep no joints
    if (!PlaceChainJoints(h)) return 0;
    // The mark is cleared only if the copy succeeds. Otherwise the chain stays pending and gets
    // its own joints when the scan reaches it.
    for (int j = h + 1; j < m_nSegmentCount; ++j) {
      if (GetMark(j) && SameChain(h, j, 0) && CopyChainMarks(h, j)) ClearSegmentMark(j);
    }
    ClearSegmentMark(h);
  }
  return 1;
}

// Walks the chain from its head and decides for each piece whether it needs a joint and where. A
// missing head fails the run, but a head outside the spans only leaves its chain without joints.
int CGirderCalcEngine::PlaceChainJoints(int h) {
  const CBarSegment* head = GetSegment(h);
  if (!head || head->m_nSpan < 0 || head->m_nSpan >= m_nSpanCount) return head ? 1 : 0;
  const int d = head->m_nDiameter;
  const int k = m_SpanWork[head->m_nSpan][13];
  const bool gk = k >= 2;
  const int grade = GradeForDiameter(d);
  const int category = m_Process.GetCategory(grade, m_Process.GetMode(m_pInput ? m_pInput->Floor : 0, 4 + k));

  // Pressure-weld and butt-joint diameters, and the lap length.
  const int weldSwitch = gk ? m_GirderSettings[kGWeldSwitch] : m_FoundationSettings[kBWeldSwitch];
  const int weldSize = gk ? m_GirderSettings[kGWeldSize] : m_FoundationSettings[kBWeldSize];
  const bool partOn = (k >= 0 && k <= 3) ? m_GeneralSettings[kJointPart00 + 1 + k] != 0 : true;
  const int o = (weldSwitch && partOn) ? weldSize : 32;
  const int m = m_Options.MainJointMode == 1 ? 19 : m_Options.MainJointMode == 2 ? m_Options.ButtSize : 51;
  // The larger threshold is tested first. With the defaults o = 32 and m = 51, a diameter of 25
  // gets tag 0 (lap), 32 gets tag 1, and 51 gets tag 2.
  const int tag = d >= m ? 2 : d >= o ? 1 : 0;
  // Only laps have a length: a main value of 40 with d = 20 gives a = 800 and half = 400. For the
  // other tags both are 0, so candidates fall on the grid itself.
  const double a = tag == 0 ? static_cast<double>(m_Process.GetMainValue(category)) * d : 0;
  const double half = std::ceil(a / 2);
  const int berryLimit = m_CalcMethod[kBerryJointLimit];

  // R is the bar length from the last joint, or from the chain's start, to the start of the
  // current piece. All candidate positions below are measured from that same origin.
  double R = 0;
  int spanJoints = 0;
  int prevSpan = -1;
  int prevIdx = -1;
  int j = h;
  for (int n = 0; n < kChainPieceLimit && j >= 0; ++n) {
    CBarSegment* p = GetSegment(j);
    if (!p) break;
    const double L = PieceLength(*p);
    const int nextIdx = p->m_nNext;
    const CBarSegment* nx = GetSegment(nextIdx);
    const double N = nx ? PieceLength(*nx) : 0;
    const bool nextIsTail = nx && nx->m_nChainPos == 1;
    if (p->m_nSpan != prevSpan) spanJoints = 0;
    const int E = LongestStock(GradeForDiameter(p->m_nDiameter), p->m_nDiameter);
    bool placed = false;

    const bool validSpan = p->m_nSpan >= 0 && p->m_nSpan < m_nSpanCount;
    // A piece passed over here still adds its length to R below, so the run of bar since the last
    // joint stays correct.
    if (validSpan && !p->m_bHasMarks && !m_SpanWork[p->m_nSpan][15]) {
      const CSpanWork& w = m_SpanWork[p->m_nSpan];
      const int pos = p->m_nPosition;
      const bool top = p->m_nKind >= 0 && p->m_nKind <= 2;
      const bool bottom = p->m_nKind >= 3 && p->m_nKind <= 5;
      const bool belly = p->m_nKind == 6;
      // With a longest stock of 12000, a middle zone of w[6] = 5000 is under half of it and allows
      // one joint in the span; 6000 or more allows two.
      const int allowed = (pos == 1 && w[6] < E / 2.0) ? 1 : 2;

      // 2. Need by the joint zones.
      double zones[2][2];
      int recorded = 0;
      bool need = false;
      if ((top || bottom) && pos >= 0 && pos <= 2) {
        const int base = top ? 16 : 25;
        const double x0 = std::min(p->m_Start.x, p->m_End.x), x1 = std::max(p->m_Start.x, p->m_End.x);
        for (int q = 0; q < w[base] && q < 2; ++q) {
          const double from = static_cast<double>(w[0]) + w[base + 1 + 2 * q];
          const double to = static_cast<double>(w[0]) + w[base + 2 + 2 * q];
          // A zone that merely touches the end of the piece does not count as overlapping.
          if (from < x1 && to > x0) {
            zones[recorded][0] = from;
            zones[recorded][1] = to;
            ++recorded;
          }
        }
        need = recorded > 0;
      } else if (belly && pos == 1) {
        need = true;
      }

      // 3. Confirmed by the piece's zone.
      if (need) {
        // One stock length covers the run so far, this piece and the next: R = 5000, L = 6000 and
        // N = 800 need 11800 and fit in 12000.
        const bool fits = E >= N + R + L;
        const CBarSegment* before = GetSegment(prevIdx);
        const bool beforeHeads = before && before->m_nChainPos == 0;
        // There is no bar behind this piece to join to. This holds for the head, so a joint is
        // never placed on a chain's first piece.
        if (R < 1) {
          need = false;
        } else if (pos == 0) {
          if (!nx) need = false;
          else if (nextIsTail && R + L < 6500) need = false;
          else if (!nextIsTail && R + L < 3500 && j != h) need = false;
          else need = belly ? R + L > berryLimit : !fits;
        } else if (pos == 1) {
          // Other bars take a joint in the middle piece whenever the next piece is not the tail,
          // even if the stock would reach further.
          if (belly) need = R + L + LengthToMark(j) >= berryLimit;
          else need = (nx && !nextIsTail) || !fits;
        } else if (pos == 2) {
          if (!nx) {
            need = false;
          } else if (belly) {
            need = !fits;
          } else if (nextIsTail) {
            need = !((spanJoints > 0 || beforeHeads) && fits);
          } else if (spanJoints > 0) {
            // If the stock does not reach over the next piece, need keeps its value of true and
            // the joint is placed here.
            if (fits) {
              // Only when the pieces that follow cannot take the joint in their own span.
              bool followingOk = false;
              int f = nextIdx;
              for (int c = 0; c < 1000 && f >= 0; ++c) {
                const CBarSegment* fs = GetSegment(f);
                if (!fs) break;
                // Only the first piece outside this span is examined. Its span can take the joint
                // if it has a zone on the same side and its w[15] is not set.
                if (fs->m_nSpan != p->m_nSpan) {
                  if (fs->m_nSpan >= 0 && fs->m_nSpan < m_nSpanCount) {
                    const CSpanWork& fw = m_SpanWork[fs->m_nSpan];
                    followingOk = !fw[15] && fw[top ? 16 : 25] > 0;
                  }
                  break;
                }
                f = fs->m_nNext;
              }
              need = !followingOk && R > 2499;
            }
          } else {
            need = !(beforeHeads && fits);
          }
        } else {
          need = false;
        }
        // Applied last, so a span whose w[4] is below the limit gets no joint whatever the tests
        // above found.
        if (need && (w[4] < m_CalcMethod[kGirderJointLimit] ||
                     (m_Options.SingleSpanJointLimit && m_nSpanCount == 1 && w[4] < m_Options.SingleSpanJointLength)))
          need = false;
      }

      if (need && belly) {
        // Puts the joint on the grid beyond the piece's middle, counted from the last joint, then
        // converts it to a distance on this piece. With L = 6000 and R = 1200, 4450 goes up to
        // 4500 and J = 3300.
        const double J = (std::floor((L / 2 + R + 250) / kGrid) + 1) * kGrid - R;
        const CPoint3 o1 = OffsetAlongLine(*p, J);
        const CPoint3 o2 = OffsetAlongLine(*p, J - a);
        p->AddMarkPoint(o1.x, o1.y, o1.z, 0);
        p->AddMarkPoint(o2.x, o2.y, o2.z, 0);
        R = L - J;
        ++spanJoints;
        placed = true;
      } else if (need) {
        const bool odd = (p->m_nBarNumber % 2) != 0;
        const double x0 = p->m_Start.x;
        auto xAt = [&](double c) { return x0 + (c - R); };
        // Final joint position of a candidate: bars of odd number sit 500 mm earlier.
        auto finalOf = [&](double c) { return (odd && d < m) ? c - kGrid : c; };
        auto passes = [&](double c, bool full) {
          if (!CheckJointZone(p->m_nSpan, top, xAt(c))) return false;
          // The position 500 earlier must lie in a zone too, whichever parity the bar has. Odd and
          // even bars thus accept the same candidates, and the stagger keeps both within the
          // zones.
          if (d < m && !CheckJointZone(p->m_nSpan, top, xAt(c - kGrid))) return false;
          const double cf = finalOf(c);
          if (cf - R < 0 || cf - R > L) return false;  // the joint lies on this piece
          if (!NeighbourClear(*p, xAt(cf))) return false;
          // The full test also limits the joints per span and keeps the bar from the last joint
          // within the longest stock.
          if (full && (spanJoints >= allowed || cf > E)) return false;
          return true;
        };
        bool found = false;
        double chosen = 0;
        if (recorded == 2) {
          // The last piece and the one before the tail are searched in steps of 250 instead of
          // 500.
          const double step = (!nx || nextIsTail) ? kGrid / 2.0 : kGrid;
          for (int q = 0; q < 2 && !found; ++q) {
            const double cFrom = R + (zones[q][0] - x0), cTo = R + (zones[q][1] - x0);
            // First candidate at or after the zone's start for which c + half is on the grid: with
            // cFrom = 1230 and half = 400, 1630 goes up to 2000 and c = 1600.
            double c = std::ceil((cFrom + half) / kGrid) * kGrid - half;
            for (; c <= cTo + 1e-6; c += step) {
              if (passes(c, true)) {
                found = true;
                chosen = c;
                break;
              }
            }
          }
        } else {
          // Starts near the piece's middle: R = 3000, L = 6000 and half = 400 give 6100. The
          // search then widens in turn to 6600, 5600, 7100 and so on, so the nearest position that
          // passes wins.
          const double pref = std::floor((R + L / 2) / kGrid) * kGrid - half + kGrid;
          for (double off = 0; off <= kSearchReach && !found; off += kGrid) {
            for (int sgn = 0; sgn < (off == 0 ? 1 : 2); ++sgn) {
              const double c = sgn == 0 ? pref + off : pref - off;
              if (passes(c, true)) {
                found = true;
                chosen = c;
                break;
              }
            }
          }
          // Second try along the whole piece without the stock length test. The joint count must
          // be checked here because passes skips it as well.
          if (!found && spanJoints < allowed) {
            for (double c = std::floor(R / kGrid) * kGrid - half; c <= R + L + 1e-6; c += kGrid) {
              if (passes(c, false)) {
                found = true;
                chosen = c;
                break;
              }
            }
          }
        }
        if (found) {
          // An odd bar below size m with R = 3000 and a chosen 6100 gets its joint at 5600, so J =
          // 2600; on a piece of 6000 the next run starts with R = 3400.
          const double J = finalOf(chosen) - R;
          const CPoint3 o1 = OffsetAlongLine(*p, J);
          p->AddMarkPoint(o1.x, o1.y, o1.z, tag);
          if (tag == 0) {
            const CPoint3 o2 = OffsetAlongLine(*p, J - a);
            p->AddMarkPoint(o2.x, o2.y, o2.z, tag);
          }
          R = L - J;
          ++spanJoints;
          placed = true;
        }
      }
    }
    if (!placed) R += L;
    prevSpan = p->m_nSpan;
    prevIdx = j;
    j = nextIdx;
  }
  return 1;
}

// A lap takes two mark points and any other joint one. The remaining marks move to the front and
// the freed places are zeroed, so four lap marks become two.
void CGirderCalcEngine::DropFirstJoint(CBarSegment& s) {
  const int drop = s.m_nMarkTag == 0 ? 2 : 1;
  if (s.m_nMarkCount <= drop) {
    s.ClearMarks();
    return;
  }
  for (int k = drop; k < s.m_nMarkCount; ++k) s.m_Marks[k - drop] = s.m_Marks[k];
  for (int k = s.m_nMarkCount - drop; k < 4; ++k) s.m_Marks[k] = CPoint3{};
  s.m_nMarkCount -= drop;
}

int CGirderCalcEngine::DropUnneededJoints() {
  for (int i = 0; i < m_nSegmentCount; ++i) {
    CBarSegment& p = m_Segments[i];
    const int grade = GradeForDiameter(p.m_nDiameter);
    if (grade == 0) break;
    const int S = LongestStock(grade, p.m_nDiameter);
    if (!p.m_bHasMarks) continue;
    if (p.m_nPosition == 1) {
      // The second joint starts at mark 2 for laps and at mark 1 otherwise. If one stock length
      // reaches it from the previous joint, the first joint is not needed.
      if (p.m_nMarkTag == 0 && p.m_nMarkCount == 4) {
        if (S >= VectorLength(p.m_Marks[2]) + LengthFromPreviousMark(i)) DropFirstJoint(p);
      } else if (p.m_nMarkTag != 0 && p.m_nMarkCount == 2) {
        if (S >= VectorLength(p.m_Marks[1]) + LengthFromPreviousMark(i)) DropFirstJoint(p);
      }
    } else if (p.m_nPosition == 2 && p.m_nMarkCount > 0) {
      // Two links back from a piece at position 2 is normally the piece at position 0, with the
      // middle piece between them; the position test guards against other shapes.
      CBarSegment* q = GetSegment(GetPrevIndex(GetPrevIndex(i)));
      if (q && q->m_nPosition == 0 && q->m_bHasMarks) {
        // The bar that would result without the joints on q: the run before q, q itself, the gap
        // up to this piece, and the stretch to its first mark.
        const double span = Distance3D(q->m_End, p.m_Start) + VectorLength(p.m_Marks[0]) + PieceLength(*q) +
                            LengthFromPreviousMark(q->m_nIndex);
        if (S >= span) q->ClearMarks();
      }
    }
  }
  return 1;
}

// Clears all joints of a chain that stays in one span and is no longer than limit, the limit
// itself included.
int CGirderCalcEngine::DropShortSpanJoints(int limit) {
  MarkAllSegments();
  for (int h = 0; h < m_nSegmentCount; ++h) {
    if (!GetMark(h)) continue;
    const int span = m_Segments[h].m_nSpan;
    bool oneSpan = true, reachedTail = false;
    double total = 0;
    int j = h;
    for (int n = 0; n < 1000; ++n) {
      const CBarSegment* s = GetSegment(j);
      if (!s) break;
      if (s->m_nSpan != span) oneSpan = false;
      // Each piece is cut to whole millimetres before adding, so two pieces of 3000.7 count as
      // 6000 and still meet a limit of 6000.
      total += std::trunc(PieceLength(*s));
      if (s->m_nNext < 0) {
        reachedTail = true;
        break;
      }
      j = s->m_nNext;
    }
    // A walk stopped by the cap or a bad link has only a partial total, so the chain keeps its
    // joints unless its tail was reached.
    if (oneSpan && reachedTail && total <= limit) {
      j = h;
      for (int n = 0; n < 1000 && j >= 0; ++n) {
        CBarSegment* s = GetSegment(j);
        if (!s) break;
        s->ClearMarks();
        j = s->m_nNext;
      }
    }
    ClearSegmentMark(h);
  }
  return 1;
}
