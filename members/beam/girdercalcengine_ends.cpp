// Steps d, e and f: the end treatment of every chain (extensions past cut points, anchorage at
// the supports with legs), the laps where a bar changes slope inside a span, and the alignment of
// every chain across the girder.
#include <algorithm>
#include <cmath>

#include "members/beam/girdercalcengine.h"
#include "members/beam/girdertolerance.h"

namespace {
using girdercalc::kEps;
int HookAt(const int* hook, int index) { return (index >= 0 && index <= 2) ? hook[index] : 0; }
bool RisesMoreThanItRuns(const CBarSegment& s) {
  return std::fabs(s.m_End.y - s.m_Start.y) > std::fabs(s.m_End.x - s.m_Start.x) ||
         std::fabs(s.m_End.x - s.m_Start.x) < kEps;
}
// Whether the lap of `piece` where its slope changes, carried on 40 d along its direction `u`
// past its end (`atEnd`) or back before its start, ends on the near half of `lapped`, the piece it
// lies beside. A level lap is not limited: it runs beside the haunch, within the girder's end.
bool LapEndsBeforeTheMiddle(const CBarSegment& piece, const CPoint3& u, const CBarSegment& lapped,
                            bool atEnd) {
  if (std::fabs(u.y) < kEps) return true;
  const double reach = 40.0 * piece.m_nDiameter * u.x;
  const double end = atEnd ? piece.m_End.x + reach : piece.m_Start.x - reach;
  const double near = atEnd ? lapped.m_Start.x : lapped.m_End.x;
  const double middle = (lapped.m_Start.x + lapped.m_End.x) / 2;
  return std::fabs(end - near) <= std::fabs(middle - near) + 1.0;
}
}  // namespace

CGirderCalcEngine::CEndValues CGirderCalcEngine::EndValues(const CBarSegment& s, bool chainStart) {
  CEndValues v;
  const int i = s.m_nSpan;
  if (i < 0 || i >= m_nSpanCount) return v;
  const CSpanWork& w = m_SpanWork[i];
  const CSpanSection& sec = *m_SpanSections[i];
  const int k = w[13];
  const bool gk = k >= 2;
  const int z = s.m_nPosition;
  const int d = s.m_nDiameter;
  const int kind = s.m_nKind;
  const bool top = kind >= 0 && kind <= 2;
  const bool bottom = kind >= 3 && kind <= 5;
  const int* G = m_GirderSettings;
  const int* B = m_FoundationSettings;

  // 1. End mode.
  int m = m_GeneralSettings[kMethodTypeIndex];
  if ((gk ? G[kGLTI0] : B[kBLTI0]) != 0) {
    m = 3;
  } else if (kind >= 0 && kind <= 5) {
    const int jt = top ? (gk ? G[kGJUI0] : B[kBJSNo1I0]) : (gk ? G[kGJLI0] : B[kBJSNo2I0]);
    if (jt == 2 || jt == 3) m = 2;
  }
  v.Mode = m;

  // 2. Inner height of the zone's section.
  if (z >= 0 && z <= 2) {
    const int p = w.Zone(z)[kZPart];
    if (p >= 0 && p <= 2) {
      const double h = sec.Parts[p].Depth - SpanTopCover(k) - SpanBottomCover(k);
      v.InnerHeight = h > 0 ? h : 0;
    }
  }

  // 3. Hook values, in multiples of d.
  const int grade = GradeForDiameter(d);
  const int category = m_Process.GetCategory(grade, m_Process.GetMode(m_pInput ? m_pInput->Floor : 0, 4 + k));
  for (int j = 0; j < 3; ++j) v.Hook[j] = m_Process.GetItemValue(category, j);

  // 4-5. Belly extension and cut extensions.
  v.Belly = gk ? static_cast<double>(G[kGBLD0]) * d + G[kGBLM0] : static_cast<double>(B[kBBLD0]) * d + B[kBBLM0];
  double Ec = static_cast<double>(d) * (gk ? G[kGCTRD0] : B[kBCTRLD0]);
  double Ee = static_cast<double>(d) * (gk ? G[kGSTRD0] : B[kBSTRD0]);
  const int C = w[4];
  const int L5 = w[5];
  if (m_GeneralSettings[kMethodTypeIndex] == 1 && k == 2 && w.Zone(0)[kZPart] >= 0 &&
      sec.Parts[0].TopSize[0] != sec.Parts[1].TopSize[0]) {
    Ec = C / 4;
    Ee = 2000 - C / 4;
  }

  // 6. Adjustments by end mode, girder kind and zone.
  const bool first = i == 0, last = i == m_nSpanCount - 1;
  const bool ecOuter = chainStart ? first : last;
  const bool eeOuter = chainStart ? last : first;
  const bool centre = z == 1;
  const bool endZone = chainStart ? z == 2 : z == 0;
  auto S = [&](double& val) {
    if (kind >= 1 && kind <= 4 && B[kBST0] != 0) val -= B[kBSTLM0];
  };
  if (m == 2 && (k == 1 || k == 3) && centre) Ec = L5 + Ec - C / 6;
  if ((m == 0 || m == 1) && k == 3 && centre && ecOuter) Ec = L5 + Ec - C / 6;
  if (m == 3) {
    if (k == 2) {
      if (centre) {
        Ec = Ec + L5 - C / 6;
        S(Ec);
      } else if (endZone) {
        S(Ee);
      }
    } else if (k == 3) {
      if (centre && !ecOuter) {
        Ec = Ec + L5 - std::trunc(0.15 * C);
        S(Ec);
      } else if (centre) {
        Ec = Ec + L5 - C / 10;
        S(Ec);
      } else if (endZone && !eeOuter) {
        Ee = Ee - L5 + std::trunc(0.3 * C);
        S(Ee);
      } else if (endZone) {
        Ee = Ee + C / 4 - L5;
      }
    } else if ((k == 0 || k == 1) && w[14] != 0) {
      if (centre && !ecOuter) {
        Ec = L5 + Ec - std::trunc(0.15 * C);
      } else if (centre) {
        Ec = Ec + L5 - C / 10;
        S(Ec);
      } else if (endZone) {
        if (eeOuter) Ee = Ee + C / 4 - L5;
        S(Ee);
      }
    }
  }
  v.Centre = Ec;
  v.End = Ee;

  // 7. Anchorage limit and the length available up to it.
  const int memberKind = m_pInput ? m_pInput->MemberKind : 0;
  const double R = memberKind > 1 ? G[kGSRL0] : B[kBSRL0];
  if (chainStart) {
    v.Anchor = static_cast<double>(w[0]) + w[9] - w[2] + R;
    v.Available = std::max(0.0, s.m_Start.x - v.Anchor);
  } else {
    v.Anchor = static_cast<double>(w[0]) + w[9] + w[4] + w[3] - R;
    v.Available = std::max(0.0, v.Anchor - s.m_End.x);
  }
  const double a = v.Available;

  // 8. Leg.
  const bool inner = chainStart ? !first : !last;
  const bool option = m_Options.AnchorMode == 1 || (m_Options.AnchorMode == 2 && d >= m_Options.AnchorSize);
  double N = 0;
  if (gk) {
    N = static_cast<double>(G[kGSALD0]) * d + G[kGSALM0];
    if (option && !(m_Options.AnchorExceptInner && inner)) N = 0;
    if (k == 3) N = std::max(N, 250.0);
    int O = 0;
    if (bottom) O = k == 3 ? v.Hook[2] : HookAt(v.Hook, G[kGGELI0]);
    if (top) O = HookAt(v.Hook, G[kGGEUI0]);
    if (w[14] != 0 && top) {
      if ((G[kGSU0] == 0 || kind == 0) && G[kGUAI0] >= 0 && G[kGUAI0] <= 2)
        N = static_cast<double>(v.Hook[G[kGUAI0]]) * d;
      if (k != 3 && !m_Options.AnchorExceptTopFloor && option) {
        if (!m_Options.AnchorExceptInner || !inner) N = 0;
      }
    }
    if (N >= 1 && N + a < static_cast<double>(O) * d) N = static_cast<double>(O) * d - a;
  } else {
    N = top ? B[kBSUAM0] + static_cast<double>(B[kBSUAD0]) * d : B[kBSLAM0] + static_cast<double>(B[kBSLAD0]) * d;
    int O = 0;
    if (bottom) {
      O = HookAt(v.Hook, w[14] != 0 ? B[kBUEIT20] : B[kBUEIT10]);
      const int sw = w[14] != 0 ? B[kBABI0] : B[kBASI0];
      if (!(sw == 0 || (B[kBST0] != 0 && (kind == 3 || kind == 4)))) N = std::max(N, static_cast<double>(O) * d);
    } else {
      O = HookAt(v.Hook, B[kBGUI0]);
    }
    if (N + a < static_cast<double>(O) * d) N = static_cast<double>(O) * d - a;
    if (bottom) N = -N;
    if (k == 0 && !m_Options.AnchorExceptFoundation && option && !(m_Options.AnchorExceptInner && inner)) N = 0;
  }
  v.Leg = N;
  return v;
}

int CGirderCalcEngine::AddEndPieces(int si, int n, const CPoint3* pts, int position) {
  const int first = AddChain(n, pts, GetSegment(si)->m_nKind);
  if (first < 0) return -1;
  const CBarSegment* s = GetSegment(si);
  for (int j = first, c = 0; c < n; ++c, j = GetNextIndex(j)) {
    CBarSegment* p = GetSegment(j);
    p->m_nSpan = s->m_nSpan;
    p->SetDiameter(s->m_nDiameter);
    p->m_nBarNumber = s->m_nBarNumber;
    p->m_nPosition = static_cast<std::int16_t>(position);
  }
  return first;
}

int CGirderCalcEngine::ShapeStart(int si) {
  CBarSegment* s = GetSegment(si);
  if (!s) return 0;
  const int z = s->m_nPosition;
  if (z < 0 || z > 2) return 1;
  const CEndValues v = EndValues(*s, true);
  const CSpanWork& w = m_SpanWork[s->m_nSpan];
  const bool gk = w[13] >= 2;
  const bool top = s->m_nKind >= 0 && s->m_nKind <= 2;
  const bool bottom = s->m_nKind >= 3 && s->m_nKind <= 5;
  CPoint3 pts[4];
  int n = 0;
  const CPoint3 st = s->m_Start;
  if (s->m_nKind == 6) {
    pts[0] = {st.x - v.Belly, st.y, st.z};
    pts[1] = st;
    n = 1;
  } else if (z == 1) {
    pts[0] = {st.x - v.Centre, st.y, st.z};
    pts[1] = st;
    n = 1;
  } else if (z == 2) {
    if (v.End < 0) {
      s->m_Start.x = st.x - v.End;
      pts[0] = pts[1] = s->m_Start;
    } else {
      pts[0] = {st.x - v.End, st.y, st.z};
      pts[1] = st;
    }
    n = 1;
  } else {
    const bool freeTip = w[15] != 0 && w[2] == 0;
    if (bottom && freeTip && gk) {
      s->m_Start.x = v.Anchor;
      return 1;
    }
    if (!top && !bottom) return 1;
    if (v.Anchor > s->m_Start.x) s->m_Start.x = v.Anchor;
    const double leg = (top && freeTip) ? v.InnerHeight : v.Leg;
    const CPoint3 at{v.Anchor, s->m_Start.y, s->m_Start.z};
    pts[0] = {at.x, at.y - leg, at.z};
    pts[1] = at;
    pts[2] = at;
    pts[3] = s->m_Start;
    n = 2;
  }
  const int first = AddEndPieces(si, n, pts, z - 1);
  if (first < 0) return 1;  // full table: the run fails
  return LinkChains(first, si);
}

int CGirderCalcEngine::ShapeEnd(int si) {
  CBarSegment* s = GetSegment(si);
  if (!s) return 0;
  const int z = s->m_nPosition;
  if (z < 0 || z > 2) return 1;
  const CEndValues v = EndValues(*s, false);
  const CSpanWork& w = m_SpanWork[s->m_nSpan];
  const bool gk = w[13] >= 2;
  const bool top = s->m_nKind >= 0 && s->m_nKind <= 2;
  const bool bottom = s->m_nKind >= 3 && s->m_nKind <= 5;
  // The right end zone is the span's last zone (zone 2, or zone 1 of a cantilever span).
  const int lastZone = std::min(w[8], 3) - 1;
  CPoint3 pts[4];
  int n = 0;
  const CPoint3 en = s->m_End;
  if (s->m_nKind == 6) {
    pts[0] = en;
    pts[1] = {en.x + v.Belly, en.y, en.z};
    n = 1;
  } else if (z == lastZone && z >= 1) {
    const bool freeTip = w[15] != 0 && w[3] == 0;
    if (bottom && freeTip && gk) {
      s->m_End.x = v.Anchor;
      return 1;
    }
    if (!top && !bottom) return 1;
    if (v.Anchor < s->m_End.x) s->m_End.x = v.Anchor;
    const double leg = (top && freeTip) ? v.InnerHeight : v.Leg;
    const CPoint3 at{v.Anchor, s->m_End.y, s->m_End.z};
    pts[0] = s->m_End;
    pts[1] = at;
    pts[2] = at;
    pts[3] = {at.x, at.y - leg, at.z};
    n = 2;
  } else if (z == 1) {
    pts[0] = en;
    pts[1] = {en.x + v.Centre, en.y, en.z};
    n = 1;
  } else {
    if (v.End < 0) {
      s->m_End.x = en.x + v.End;
      pts[0] = pts[1] = s->m_End;
    } else {
      pts[0] = en;
      pts[1] = {en.x + v.End, en.y, en.z};
    }
    n = 1;
  }
  const int first = AddEndPieces(si, n, pts, z + 1);
  if (first < 0) return 1;  // full table: the run fails
  return LinkChains(si, first);
}

// The segments that exist now, span by span in index order; pieces added while a step runs are
// not visited again.
std::vector<std::vector<int>> CGirderCalcEngine::SegmentsBySpan() const {
  std::vector<std::vector<int>> bySpan(static_cast<std::size_t>(std::max(m_nSpanCount, 0)));
  for (int j = 0; j < m_nSegmentCount; ++j) {
    const int span = m_Segments[j].m_nSpan;
    if (span >= 0 && span < m_nSpanCount) bySpan[span].push_back(j);
  }
  return bySpan;
}

int CGirderCalcEngine::ShapeChainStarts() {
  if (m_SpanWork.empty() || m_SpanSections.empty()) return 0;
  for (const auto& list : SegmentsBySpan()) {
    for (int j : list) {
      const CBarSegment* s = GetSegment(j);
      if (!s) return 0;
      if (s->m_nPrev >= 0 || s->m_nChainPos != 0) continue;
      if (!ShapeStart(j)) return 0;
    }
  }
  return 1;
}

int CGirderCalcEngine::ShapeChainEnds() {
  if (m_SpanWork.empty() || m_SpanSections.empty()) return 0;
  for (const auto& list : SegmentsBySpan()) {
    for (int j : list) {
      const CBarSegment* s = GetSegment(j);
      if (!s) return 0;
      if (s->m_nNext >= 0) continue;
      if (!ShapeEnd(j)) return 0;
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------

bool CGirderCalcEngine::InsideSpanSection(int span, double y) const {
  if (!m_pInput || span < 0 || span >= m_nSpanCount || span >= static_cast<int>(m_SpanWork.size()))
    return true;
  const CSpanWork& w = m_SpanWork[static_cast<std::size_t>(span)];
  const double top = static_cast<double>(m_pInput->Spans[span].Level) - SpanTopCover(w[13]);
  int height = 0;
  for (int z = 0; z < std::min(w[8], 3); ++z)
    height = std::max({height, w.Zone(z)[kZHeight1], w.Zone(z)[kZHeight2]});
  // The zones' heights are whole millimetres; a bar on the limit is inside.
  return y <= top + 1.0 && y >= top - height - 1.0;
}

int CGirderCalcEngine::LapSlopeChanges() {
  for (const auto& list : SegmentsBySpan()) {
    for (int j : list) {
      CBarSegment* p = GetSegment(j);
      if (!p || p->m_nKind < 0 || p->m_nKind > 5) continue;
      if (p->m_nPosition != 0 && p->m_nPosition != 1) continue;
      if (p->m_nChainPos == 1 || p->m_nNext < 0) continue;
      const int gi = p->m_nNext;
      CBarSegment* g = GetSegment(gi);
      if (!g) continue;
      // A piece that rises more than it runs along the girder (the haunch of a span hardly longer
      // than its columns are wide, cut to the little room between them) is no slope to lap: a
      // lap carried on along it would stand up through the girder and out of its top.
      if (RisesMoreThanItRuns(*p) || RisesMoreThanItRuns(*g)) continue;
      const CPoint3 up = UnitVector(p->m_Start, p->m_End);
      const CPoint3 ug = UnitVector(g->m_Start, g->m_End);
      if (std::fabs(up.y - ug.y) < kEps) continue;
      // Nor is a haunch whose lap, carried on 40 d along its slope past the haunch's end, would
      // leave the section: a steep haunch in a shallow girder (2,550 mm between 600 mm columns,
      // 450 deep and 750 at its ends, D29) would lift its bottom bars' laps above the top bars
      // and out of the girder. Such a bar is bent where the slope changes and runs on unlapped.
      if (!InsideSpanSection(p->m_nSpan, p->m_End.y + 40.0 * p->m_nDiameter * up.y) ||
          !InsideSpanSection(g->m_nSpan, g->m_Start.y - 40.0 * g->m_nDiameter * ug.y))
        continue;
      // Nor where a lap carried on along a slope would run past the middle of the piece it laps:
      // in a short span (2,100 mm, 900 deep haunched to 1,200, D32) the laps of the two haunches'
      // bars, 40 d along their slopes, would meet and cross in one plane, an X through the span.
      if (!LapEndsBeforeTheMiddle(*p, up, *g, true) || !LapEndsBeforeTheMiddle(*g, ug, *p, false))
        continue;

      const bool pWasHead = p->m_nChainPos == 0;
      const bool gWasTail = g->m_nChainPos == 1;
      p->m_nNext = -1;
      if (!pWasHead) p->m_nChainPos = 1;
      g->m_nPrev = -1;
      g->m_nChainPos = 0;

      const double dp = 40.0 * p->m_nDiameter;
      CPoint3 a[2] = {p->m_End, {p->m_End.x + dp * up.x, p->m_End.y + dp * up.y, p->m_End.z + dp * up.z}};
      if (std::fabs(up.y) < kEps) a[0].z += 2.0 * p->m_nDiameter, a[1].z += 2.0 * p->m_nDiameter;
      const CBarSegment pc = *p;
      const CBarSegment gc = *g;
      const int n1 = AddChain(1, a, pc.m_nKind);
      if (CBarSegment* s1 = GetSegment(n1)) {
        s1->m_nSpan = pc.m_nSpan;
        s1->m_nBarNumber = pc.m_nBarNumber;
        s1->SetDiameter(pc.m_nDiameter);
        s1->m_nPosition = static_cast<std::int16_t>(gWasTail ? pc.m_nPosition + 1 : pc.m_nPosition);
        LinkChains(j, n1);
      }
      const double dg = 40.0 * gc.m_nDiameter;
      CPoint3 b[2] = {{gc.m_Start.x - dg * ug.x, gc.m_Start.y - dg * ug.y, gc.m_Start.z - dg * ug.z}, gc.m_Start};
      if (std::fabs(ug.y) < kEps) b[0].z += 2.0 * gc.m_nDiameter, b[1].z += 2.0 * gc.m_nDiameter;
      const int n2 = AddChain(1, b, pc.m_nKind);
      if (CBarSegment* s2 = GetSegment(n2)) {
        s2->m_nSpan = gc.m_nSpan;
        s2->m_nBarNumber = gc.m_nBarNumber;
        s2->SetDiameter(gc.m_nDiameter);
        s2->m_nPosition = static_cast<std::int16_t>(pWasHead ? gc.m_nPosition - 1 : gc.m_nPosition);
        LinkChains(n2, gi);
      }
    }
  }
  return 1;
}

int CGirderCalcEngine::AlignChainsAcross() {
  MarkAllSegments();
  for (int h = 0; h < m_nSegmentCount; ++h) {
    if (!GetMark(h)) continue;
    const CBarSegment* head = GetSegment(h);
    double lo = head->m_Start.z, hi = head->m_Start.z;
    bool oblique = false;
    int j = h;
    for (int n = 0; n < 1000 && j >= 0; ++n) {
      const CBarSegment* s = GetSegment(j);
      if (!s) break;
      if (std::fabs(s->m_Start.z - s->m_End.z) >= kEps) {
        if (s->m_nPosition >= 0 && s->m_nPosition <= 2) {
          oblique = true;
          break;
        }
      } else {
        lo = std::min(lo, s->m_Start.z);
        hi = std::max(hi, s->m_Start.z);
      }
      j = s->m_nNext;
    }
    if (!oblique && hi - lo >= kEps) {
      const double mid = (lo + hi) / 2;
      j = h;
      for (int n = 0; n < 1000 && j >= 0; ++n) {
        CBarSegment* s = GetSegment(j);
        if (!s) break;
        s->m_Start.z = s->m_End.z = mid;
        j = s->m_nNext;
      }
    }
    ClearSegmentMark(h);
  }
  return 1;
}
