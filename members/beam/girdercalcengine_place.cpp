// Step a: the cross-section of every zone, the straight bar pieces of every layer and the counts
// of the transverse bars.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "members/beam/girdercalcengine.h"

// Turns the section data of each span into zone rectangles, tie counts and straight bar segments.
// PlaceBars checks that the run data exists and calls PlaceSpan for each span, which takes its
// covers from the girder or the foundation settings according to the span's record. Its steps must
// keep their order, because the tapers, counts and bars read the widths and heights that earlier
// steps store in the zone records. Each bar is tagged with span, zone and number, by which the
// linking steps find it again.
int CGirderCalcEngine::SpanTopCover(int k) const {
  return k >= 2 ? m_GirderSettings[kGUS0] : m_FoundationSettings[kBUS0];
}
int CGirderCalcEngine::SpanBottomCover(int k) const {
  return k >= 2 ? m_GirderSettings[kGLS0] : m_FoundationSettings[kBLS0];
}
int CGirderCalcEngine::SpanSideCover(int k) const {
  return k >= 2 ? m_GirderSettings[kGSS0] : m_FoundationSettings[kBSS0];
}

// Kinds count downwards through the section: top layers first to third, then bottom layers third
// to first. The crossing test in LinkAcrossColumns depends on this order; kind 6 has no layer and
// gives 0.
int CGirderCalcEngine::LayerCount(const CSpanSectionPart& part, int kind) const {
  switch (kind) {
    case 0: return part.TopCount[0];
    case 1: return part.TopCount[1];
    case 2: return part.TopCount[2];
    case 3: return part.BottomCount[2];
    case 4: return part.BottomCount[1];
    case 5: return part.BottomCount[0];
    default: return 0;
  }
}

int CGirderCalcEngine::PlaceBars() {
  if (m_SpanSections.empty() || m_SpanWork.empty() || !m_pInput) return 0;
  for (int b = 0; b < m_nSpanCount; ++b) PlaceSpan(b);
  return 1;
}

namespace {
// A count kept within the range of the work record's integers.
int Count(std::int64_t v) { return static_cast<int>(std::min<std::int64_t>(v, 2000000000)); }

// Toward zero, kept within the range of the work record's integers.
int Trunc(double v) {
  // Written as a negation so that a value that is not a number also ends here and never reaches
  // the cast.
  if (!(v > -2e9)) return -2000000000;
  if (!(v < 2e9)) return 2000000000;
  return static_cast<int>(std::trunc(v));
}
// Centre distance of two bars: size 10 gives 10 + 25 = 35, size 20 gives 20 + 30 = 50.
double LayerGap(int size) { return size + std::max(1.5 * size, 25.0); }
}  // namespace

// Works on one span whose records PlaceBars has already checked. A zone without a valid section
// part is skipped throughout but keeps its index.
void CGirderCalcEngine::PlaceSpan(int b) {
  CSpanWork& w = m_SpanWork[b];
  const CSpanSection& sec = *m_SpanSections[b];
  CGirderCalcSpan& entry = m_pInput->Spans[b];
  const int k = w[13];
  const int zones = std::min(w[8], 3);
  const double topCover = SpanTopCover(k), bottomCover = SpanBottomCover(k), sideCover = SpanSideCover(k);

  const CSpanSectionPart* part[3] = {nullptr, nullptr, nullptr};
  for (int z = 0; z < zones; ++z) {
    const int p = w.Zone(z)[kZPart];
    if (p >= 0 && p < 3) part[z] = &sec.Parts[p];
  }

  // 1-2. Rectangles inside the covers.
  double left[3] = {0, 0, 0}, right[3] = {0, 0, 0}, bottom[3] = {0, 0, 0};
  const double top = static_cast<double>(entry.Level) - topCover;
  for (int z = 0; z < zones; ++z) {
    if (!part[z]) continue;
    // Side positions are measured from the span's axis: width 300, offset 100 and cover 40 give
    // -60 to 160, a clear width of 220.
    left[z] = -static_cast<double>(entry.SideOffset) + sideCover;
    right[z] = static_cast<double>(part[z]->Width) - entry.SideOffset - sideCover;
    bottom[z] = static_cast<double>(entry.Level) - part[z]->Depth + bottomCover;
  }
  if (part[0] && part[1] && part[0]->Width != part[1]->Width) {
    const double diff = static_cast<double>(part[0]->Width) - part[1]->Width;
    // Moves the centre zone sideways against zone 0. For widths 400 and 300, mode 1 shifts it by
    // 50 to centre it, mode 2 by 100 to make the right faces meet, and other modes leave the left
    // faces in line.
    const double shift = w[95] == 1 ? diff / 2 : w[95] == 2 ? diff : 0;
    left[1] += shift;
    right[1] += shift;
  }
  if (part[0]) {
    entry.Width = part[0]->Width;
    entry.Depth = part[0]->Depth;
  }
  for (int z = 0; z < zones; ++z) {
    if (!part[z]) continue;
    std::int32_t* zb = w.Zone(z);
    // Both ends of a zone start out equal; the taper step then changes only the end that meets the
    // centre zone.
    zb[kZWidth1] = zb[kZWidth2] = Trunc(right[z] - left[z]);
    zb[kZHeight1] = zb[kZHeight2] = Trunc(top - bottom[z]);
    zb[kZLeft] = Trunc(left[z]);
    zb[kZRight] = Trunc(right[z]);
  }
  // 3. End zones taper from their own section to the centre section.
  if (part[1]) {
    // Needs all rectangles finished, since it copies the centre zone's stored sizes. Width and
    // height taper independently, by w[94] and w[96].
    std::int32_t* z0 = w.Zone(0);
    std::int32_t* z1 = w.Zone(1);
    std::int32_t* z2 = w.Zone(2);
    if (w[94] == 0) {
      if (part[0]) z0[kZWidth2] = z1[kZWidth1];
      if (zones == 3 && part[2]) z2[kZWidth1] = z1[kZWidth1];
    }
    if (w[96] == 0) {
      if (part[0]) z0[kZHeight2] = z1[kZHeight1];
      if (zones == 3 && part[2]) z2[kZHeight1] = z1[kZHeight1];
    }
  }

  // The zones > 0 test matters, because all_of is true for an empty range.
  const bool allParts = zones > 0 && std::all_of(part, part + zones, [](const CSpanSectionPart* p) { return p; });
  const int clear = w[4];
  auto zoneLength = [&](int z) { return w[5 + z]; };

  // 4. Stirrups.
  bool uniform = allParts;
  for (int z = 1; uniform && z < zones; ++z) {
    const std::int32_t* a = w.Zone(z - 1);
    const std::int32_t* c = w.Zone(z);
    uniform = c[kZWidth1] == a[kZWidth1] && c[kZHeight1] == a[kZHeight1] &&
              part[z]->StirrupPitch == part[z - 1]->StirrupPitch && part[z]->StirrupSize == part[z - 1]->StirrupSize;
  }
  for (int z = 0; z < zones; ++z) {
    // The pitch is a divisor below, so zero must be stopped here.
    if (!part[z] || part[z]->StirrupPitch <= 0 || part[z]->StirrupSize < 7) continue;
    // When all zones agree, the stirrups form one row over the whole clear length, booked on zone
    // 1: clear 5600 at pitch 200 gives 29. Otherwise each zone counts its own row, so a zone of
    // 1400 gives 8.
    if (uniform)
      w.Zone(z)[kZStirrups] = z == 1 ? Count(std::int64_t{clear} / part[z]->StirrupPitch + 1) : 0;
    else
      w.Zone(z)[kZStirrups] = Count(std::int64_t{zoneLength(z)} / part[z]->StirrupPitch + 1);
  }
  // 5. Inner ties.
  uniform = allParts;
  // Width plays no part here, unlike in the stirrup test: zones that differ only in width still
  // share one row of inner ties.
  for (int z = 1; uniform && z < zones; ++z) {
    uniform = w.Zone(z)[kZHeight1] == w.Zone(z - 1)[kZHeight1] && part[z]->TieSize == part[z - 1]->TieSize &&
              part[z]->TiePitch == part[z - 1]->TiePitch && part[z]->TieCount == part[z - 1]->TieCount;
  }
  for (int z = 0; z < zones; ++z) {
    if (!part[z] || part[z]->TiePitch <= 0 || part[z]->TieSize <= 7 || part[z]->TieCount <= 0) continue;
    // Rows times ties per row: 5600 at pitch 400 with 2 ties gives 15 * 2 = 30. The product is
    // formed in 64 bits, so Count can cap it before it is narrowed.
    if (uniform)
      w.Zone(z)[kZInnerTies] = z == 1 ? Count((std::int64_t{clear} / part[z]->TiePitch + 1) * part[z]->TieCount) : 0;
    else
      w.Zone(z)[kZInnerTies] = Count((std::int64_t{zoneLength(z)} / part[z]->TiePitch + 1) * part[z]->TieCount);
  }
  // 6. Width ties.
  const int P = sec.WidthTiePitch;
  if (sec.WidthTieSize > 9 && P > 0) {
    uniform = allParts;
    for (int z = 1; uniform && z < zones; ++z) {
      uniform = w.Zone(z)[kZWidth1] == w.Zone(z - 1)[kZWidth1] && part[z]->BellySize == part[z - 1]->BellySize &&
                part[z]->BellyCount == part[z - 1]->BellyCount;
    }
    for (int z = 0; z < zones; ++z) {
      if (!part[z] || part[z]->BellyCount <= 1 || part[z]->BellySize <= 9) continue;
      // One tie serves two belly bars, so 5 bars give 2 ties per row and the odd bar gets none.
      const int pairs = part[z]->BellyCount / 2;
      if (uniform)
        w.Zone(z)[kZWidthTies] = z == 1 ? Count((std::int64_t{clear} / P + 1) * pairs) : 0;
      else
        w.Zone(z)[kZWidthTies] = Count((std::int64_t{zoneLength(z)} / P + 1) * pairs);
    }
  }
  // 7. Hanger supports.
  if (allParts && P > 0) {
    for (int z = 0; z < zones; ++z) {
      if (part[z]->BellySize <= 9) continue;
      const std::int64_t n = std::int64_t{zoneLength(z)} / P + 1;
      // The second and third layers add up: a zone of 1400 at pitch 400 gives n = 4, and 8 if both
      // layers have more than two bars.
      for (int l = 1; l <= 2; ++l) {
        std::int32_t* zb = w.Zone(z);
        if (part[z]->TopCount[l] > 2) zb[kZHangersUpper] = Count(zb[kZHangersUpper] + n);
        if (part[z]->BottomCount[l] > 2) zb[kZHangersLower] = Count(zb[kZHangersLower] + n);
      }
    }
  }

  // 8-9. Bars.
  const int x0 = w[0];
  // Neighbouring zones share a boundary value, so a bar ends at the very x where the next begins.
  // The exact pass of LinkWithinSpans needs this.
  const int starts[3] = {w[9], w[10], w[11]};
  const int ends[3] = {w[10], w[11], w[12]};
  const bool taper0 = part[0] && w.Zone(0)[kZWidth1] != w.Zone(0)[kZWidth2];
  const bool taper2 = zones == 3 && part[2] && w.Zone(2)[kZWidth1] != w.Zone(2)[kZWidth2];
  for (int z = 0; z < zones; ++z) {
    if (!part[z]) continue;
    const std::int32_t* zb = w.Zone(z);
    const CSpanSectionPart& pt = *part[z];
    bool tapered = zb[kZWidth1] != zb[kZWidth2];
    // The centre zone follows its neighbours' way of spacing bars, or its bars would not meet the
    // tapered ones at the joint.
    if (z == 1) tapered = taper0 || taper2;
    // Left limit at each end; in a tapered end zone the end that meets the centre zone takes the
    // centre zone's limit.
    double lefts[2] = {left[z], left[z]};
    if (tapered && part[1] && z == 0) lefts[1] = left[1];
    if (tapered && part[1] && z == 2) lefts[0] = left[1];
    const double widths[2] = {static_cast<double>(zb[kZWidth1]), static_cast<double>(zb[kZWidth2])};
    // Heights are measured down from the common top, so unequal heights tilt only the bottom
    // layers.
    const double bottoms[2] = {top - zb[kZHeight1], top - zb[kZHeight2]};
    const double xs = static_cast<double>(x0) + starts[z], xe = static_cast<double>(x0) + ends[z];

    auto layer = [&](int kind, int count, int size, double offset, bool isTop) {
      for (int i = 0; i < count; ++i) {
        double zs = 0, ze = 0;
        for (int e = 0; e < 2; ++e) {
          double pos;
          if (!tapered) {
            // Spreads the bars evenly from limit to limit; a single bar sits on the left limit,
            // which also avoids dividing by zero.
            pos = count > 1 ? lefts[e] + i * widths[e] / (count - 1) : lefts[e];
          } else {
            const double s = LayerGap(size);
            // In a taper the bars keep a fixed distance from the nearer side. Four bars of size 20
            // over a width of 220 lie at 0, 50, 170 and 220, so a change of width is taken up by
            // the middle gap.
            pos = i < count / 2 ? lefts[e] + i * s : lefts[e] + widths[e] - (count - 1 - i) * s;
          }
          (e == 0 ? zs : ze) = pos;
        }
        const double ys = isTop ? top - offset : bottoms[0] + offset;
        const double ye = isTop ? top - offset : bottoms[1] + offset;
        const CPoint3 pts[2] = {{xs, ys, zs}, {xe, ye, ze}};
        const int idx = AddChain(1, pts, kind);
        CBarSegment* sg = GetSegment(idx);
        if (!sg) return;  // full table: the run fails
        sg->m_nSpan = static_cast<std::int16_t>(b);
        sg->m_nPosition = static_cast<std::int16_t>(z);
        sg->m_nBarNumber = static_cast<std::int16_t>(i);
        sg->SetDiameter(size);
      }
    };

    // Offsets of the second and third layer from the first: per step the bar spacing of the
    // larger diameter of the two layers.
    auto layerOffsets = [](const std::int16_t (&sizes)[3]) {
      // Sizes 20, 16 and 16 put the second layer at 50 and the third at 50 + 41 = 91.
      const double d1 = LayerGap(std::max(sizes[0], sizes[1]));
      return std::pair{d1, d1 + LayerGap(std::max(sizes[1], sizes[2]))};
    };

    // Top layers.
    const int t1 = pt.TopSize[0], t2 = pt.TopSize[1], t3 = pt.TopSize[2];
    const auto [d1, d2] = layerOffsets(pt.TopSize);
    layer(0, pt.TopCount[0], t1, 0, true);
    layer(1, pt.TopCount[1], t2, d1, true);
    layer(2, pt.TopCount[2], t3, d2, true);

    // Belly bars: level at the middle of zone 0's height, alternately on the two side limits
    // (measured from the left limit, so that they lie inside the section).
    const int h0 = w.Zone(0)[kZHeight1];
    for (int n = 0; n < pt.BellyCount; ++n) {
      const double zpos = left[z] + (n % 2) * (right[z] - left[z]);
      // Zone 0's height is used in all zones, so these bars stay level along the span and can meet
      // exactly at the joints.
      const double y = top - h0 / 2;
      const CPoint3 pts[2] = {{xs, y, zpos}, {xe, y, zpos}};
      const int idx = AddChain(1, pts, 6);
      CBarSegment* sg = GetSegment(idx);
      if (!sg) break;
      sg->m_nSpan = static_cast<std::int16_t>(b);
      sg->m_nPosition = static_cast<std::int16_t>(z);
      sg->m_nBarNumber = static_cast<std::int16_t>(n);
      sg->SetDiameter(pt.BellySize);
    }

    // Bottom layers.
    const int b1 = pt.BottomSize[0], b2 = pt.BottomSize[1], b3 = pt.BottomSize[2];
    const auto [e1, e2] = layerOffsets(pt.BottomSize);
    // Offsets grow upwards from the bottom limit, so the first layer is the lowest and takes kind
    // 5.
    layer(5, pt.BottomCount[0], b1, 0, false);
    layer(4, pt.BottomCount[1], b2, e1, false);
    layer(3, pt.BottomCount[2], b3, e2, false);
  }
}
