/*
 * Lays the bars of a slab in plan. MakeFrame turns the outline until its base edge runs along x;
 * LayBarGroup then walks the bar positions of each of the four groups, LayBar cuts each position's
 * line with the outline, and AddRunSegments turns the pieces back into plan coordinates and stores
 * them. The way back is a rotation that MakeFrame leaves set in m_Geometry, so it must run before
 * anything is stored. Extra points and the moved outline edges follow the bars. A list that runs
 * full only raises a flag, which SlabLayoutFault later words as a message.
 */
#include "members/slab/slablayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/rebar/rounding.h"

namespace {

// Slack in mm for comparing two walked positions, which are sums of floating-point steps.
constexpr double kEps = 1e-6;
// The one third of the strip rule, as the multiplication it is.
constexpr double kOneThird = 0.3333333333333333;
// A safety net for settings that would keep a group from moving on: no real slab needs this many
// positions in one group.
constexpr int kMaxPasses = 1 << 20;

// For an extent of 6000 the indexes 0, 1 and 2 give 1500, about 2000 and 1200. Index 3 takes the
// set length whatever the extent, and an unknown index falls back to the quarter.
double StripWidth(std::int32_t index, std::int32_t length, double extent) {
  switch (index) {
    case 0: return extent * 0.25;
    case 1: return extent * kOneThird;
    case 2: return extent * 0.2;
    case 3: return length;
    default: return extent * 0.25;
  }
}

// The number of leading enabled points (a disabled point ends the outline).
int LeadingEnabled(const std::int32_t* enabled) {
  // Flags 1, 1, 1, 0, 1 give 3: a point after a gap does not count.
  int n = 0;
  while (n < 8 && enabled[n]) ++n;
  return n;
}

}  // namespace

// Names only the first list that overflowed, bar groups before extra points.
std::string SlabLayoutFault(const CSlabBarTable& table, const CSlabBarSpec& spec) {
  static const char* const kLayoutGroupNames[4] = {"主筋上", "主筋下", "配力上", "配力下"};
  for (int g = 0; g < CSlabBarTable::kGroups; ++g) {
    if (!table.Full[g]) continue;
    std::string pitches;
    for (int zone = 0; zone < 3; ++zone) {
      // A zone without a pitch lays no bars and is left out: pitches 200, 0, 150 read "200・150".
      if (spec.Bars[g][zone].Pitch == 0) continue;
      if (!pitches.empty()) pitches += "・";
      pitches += std::to_string(spec.Bars[g][zone].Pitch);
    }
    return std::string(kLayoutGroupNames[g]) + ": 鉄筋が " +
           std::to_string(CSlabBarTable::kSegments) + " 本を超えるため割り付けられません（ピッチ " +
           pitches + " mm）";
  }
  if (table.PointsFull) {
    // The same preference as in PlaceExtraPoints, so the message names the entry that was really
    // being placed.
    const CSlabExtraEntry& e = spec.ExtraA.PitchX != 0 ? spec.ExtraA : spec.ExtraB;
    return std::string(spec.ExtraA.PitchX != 0 ? "馬" : "巾止筋") + ": " +
           std::to_string(CSlabBarTable::kPoints) + " 箇所を超えるため割り付けられません（ピッチ " +
           std::to_string(e.PitchX) + " × " + std::to_string(e.PitchY) + " mm）";
  }
  return {};
}

bool CSlabBarLayout::MakeFrame(const CSlabOutline& outline, const CSlabBarSpec& spec,
                               CSlabFrame* frame) {
  *frame = CSlabFrame();
  const int k = outline.BaseEdge;
  if (k < 0 || k > 7) return false;
  // The edge from the last enabled point closes to point 0: with four points, base edge 3 runs
  // from point 3 to point 0.
  const int next = (k < 7 && outline.Enabled[k + 1]) ? k + 1 : 0;
  const double dx = double(outline.Points[next][0]) - outline.Points[k][0];
  const double dy = double(outline.Points[next][1]) - outline.Points[k][1];
  const double theta = std::atan2(dy, dx);
  m_Geometry.ResetTransform();
  // A base edge from (0, 0) to (0, 5000) has theta of 90 degrees; turned by -theta it runs to
  // (5000, 0). Every bar is then a line of constant x or constant y.
  m_Geometry.Rotate(-theta);
  frame->Count = LeadingEnabled(outline.Enabled);
  for (int i = 0; i < frame->Count; ++i) {
    frame->Enabled[i] = 1;
    double x, y;
    m_Geometry.TransformPoint(outline.Points[i][0], outline.Points[i][1], 0.0, &x, &y, nullptr);
    // Rounding drops the noise of the rotation, so the two ends of an edge parallel to an axis get
    // the same coordinate and compare as equal.
    frame->Points[i][0] = RoundHalfEven(x, -6);
    frame->Points[i][1] = RoundHalfEven(y, -6);
    for (int a = 0; a < 2; ++a) {
      if (i == 0 || frame->Points[i][a] < frame->Min[a]) frame->Min[a] = frame->Points[i][a];
      if (i == 0 || frame->Points[i][a] > frame->Max[a]) frame->Max[a] = frame->Points[i][a];
    }
  }
  // From here on the transform leads from the frame back to the plan. AddRunSegments and
  // PlaceExtraPoints rely on finding it set this way.
  m_Geometry.ResetTransform();
  m_Geometry.Rotate(theta);
  const CSlabMethodSet& m = m_Method.ForType(spec.Type);
  // Both strip widths derive from the extent across the base edge, also the one applied along it.
  const double extent = frame->Max[1] - frame->Min[1];
  frame->StripWidth[0] = StripWidth(m.ShortAssIndex, m.ShortAssLength, extent);
  frame->StripWidth[1] = StripWidth(m.LongAssIndex, m.LongAssLength, extent);
  return true;
}

void CSlabBarLayout::LayOutBars(CSlabOutline outline, CSlabBarSpec spec, CSlabBarTable* table,
                                int margin) {
  if (!table) return;
  CSlabFrame frame;
  // A base edge outside 0..7 leaves the table as it was.
  if (!MakeFrame(outline, spec, &frame)) return;
  for (int j = 0; j < 2; ++j)
    for (int k = 0; k < 2; ++k) {
      // Group g = 2 * j + k: j is the axis along which positions advance, so its bars run along
      // the other axis, and k tells the two groups of one direction apart.
      table->Counts[2 * j + k] = 0;
      LayBarGroup(frame, spec, j, k, margin, table);
    }
  PlaceExtraPoints(frame, spec, margin, table);
  // Must come last: LayBarGroup empties its group's list, so edges added earlier would be lost.
  AddOutlineEdges(outline, margin, table);
}

void CSlabBarLayout::LayBarGroup(const CSlabFrame& frame, const CSlabBarSpec& spec, int j, int k,
                                 int margin, CSlabBarTable* table) {
  const int g = 2 * j + k;
  // The group's entries as at its first clear; later only those written since (a batch lays
  // out every slab in one table of 0.7 MB).
  const std::size_t used =
      table->Cleared[g] != 1
          ? CSlabBarTable::kSegments
          : static_cast<std::size_t>(std::clamp(table->Written[g], 0, CSlabBarTable::kSegments));
  std::memset(table->Segments[g], 0, used * sizeof table->Segments[g][0]);
  std::memset(table->Kinds[g], 0, used * sizeof table->Kinds[g][0]);
  std::memset(table->EndEdges[g], 0, used * sizeof table->EndEdges[g][0]);
  // -1 marks an entry without a bar, since 0 is a valid bar number.
  std::fill_n(table->BarNos[g], used, -1);
  table->Cleared[g] = 1;
  table->Written[g] = 0;

  const CSlabBarEntry* E = spec.Bars[g];
  const int p0 = E[0].Pitch, p1 = E[1].Pitch, p2 = E[2].Pitch;
  int dEnd[2] = {E[0].Size0, E[0].Size1};
  int dCentre[2] = {E[1].Size0, E[1].Size1};
  // A zone with one size uses it for both alternating bars: 13 and 0 become 13 and 13.
  for (int* d : {dEnd, dCentre}) {
    if (d[0] == 0) d[0] = d[1];
    if (d[1] == 0) d[1] = d[0];
  }
  double step = p2 > 0 ? p2 : p0 > 0 ? p0 : p1 > 0 ? p1 : 0;
  // A group without any pitch lays nothing, not even the closing and shoulder bars below, but its
  // old entries are already cleared.
  if (step <= 0) return;

  const bool vend = spec.Vend != 0;
  const double lo = frame.Min[j], hi = frame.Max[j];
  // Width of the strips at both ends of the walk. With Vend set it is 0 and the band reaches from
  // edge to edge.
  const double w = vend ? 0.0 : frame.StripWidth[1 - j];
  const double m = margin;
  // Two positions advance side by side: s is the next strip or end bar, cs the next place of a
  // centre or full-length bar.
  double s = lo + m;
  double cs = vend ? s : lo + m + w;
  const double limit = hi - m;
  // The walk starts in strip mode, changes to the band between the strips, and returns to strip
  // mode for the far strip.
  bool stripMode = true, endBars = true, lastWasCentre = true;
  int barNo = 0, stepNo = 0;
  // Where the current band began: the return to the last centre bar at the band's end never
  // goes behind it, so a band that laid nothing cannot start over.
  double bandStart = s;
  auto full = [&] { return table->Counts[g] >= CSlabBarTable::kSegments; };

  int pass = 0;
  for (; s < limit && pass < kMaxPasses && !full(); ++pass) {
    const double lowStrip = lo + w, highStrip = hi - w;
    // Without a strip pitch the strips stay empty: the walk leaves at the far one and jumps over
    // the near one. With lo 0, margin 50 and w 1500 it goes from 50 straight to 1550.
    if (s > highStrip && p2 == 0 && w != 0) break;
    if (s < lowStrip && p2 == 0 && w != 0) {
      s += w;
      continue;
    }
    enum { kStripStep, kAdvance, kLeave } next = kAdvance;
    if (stripMode && p2 != 0 && !vend) {
      LayBar(frame, j, s, CSlabBarTable::kStrip, stepNo, g, table);
      ++barNo;
      next = kStripStep;
    } else {
      if (!stripMode) {
        // Catches up the centre bars that lie behind s. Without end bars the one at s itself is
        // laid here too, as no later branch would lay it.
        while (p1 != 0 && cs - p1 <= highStrip - p2 &&
               (cs < s - kEps || (!endBars && cs < s + kEps))) {
          LayBar(frame, j, cs, CSlabBarTable::kCentre, barNo, g, table);
          ++barNo;
          cs += p1;
          lastWasCentre = true;
        }
      }
      // Band bars.
      const int e = barNo % 2;
      // Where end and centre bars agree in size and fall on one position, a single full-length bar
      // replaces the pieces. With equal pitches that holds at each position; otherwise only where
      // s meets cs. Elsewhere just the end pieces are laid at s, and the centre bars follow on
      // their own pitch.
      if (p1 == p0 && dEnd[e] == dCentre[e] && cs - p1 <= highStrip - p2) {
        LayBar(frame, j, cs, CSlabBarTable::kFull, barNo, g, table);
        ++barNo;
        cs += p1;
        lastWasCentre = false;
      } else if (s == cs && dEnd[e] == dCentre[e]) {
        LayBar(frame, j, cs, CSlabBarTable::kFull, barNo, g, table);
        ++barNo;
        cs += p1;
        lastWasCentre = false;
      } else if (p0 != 0 && cs - p1 <= highStrip - p2) {
        LayBar(frame, j, s, CSlabBarTable::kEnd, barNo, g, table);
        ++barNo;
        if (cs < s) cs = s;
        ++stepNo;
        lastWasCentre = false;
      }
      if (stripMode) {
        next = kStripStep;
      } else {
        const double t = highStrip - p2;
        if (s <= t && cs - p1 <= t) {
          s += step;
        } else {
          // The far strip is measured from the last bar that was laid. If that was a centre bar,
          // it lies one centre pitch before cs.
          if (lastWasCentre && cs - p1 >= bandStart) s = cs - p1;
          if (p2 == 0) {
            next = kLeave;
          } else {
            step = p2;
            s += step;
            stripMode = true;
          }
        }
      }
    }
    if (next == kLeave) break;
    if (next == kStripStep) {
      bool enterBand;
      // The band begins once the next strip step would reach or pass the strip line. With lowStrip
      // 1500 and step 200, a bar at 1200 steps on and the one at 1400 changes over.
      if (lowStrip - step < s && s <= highStrip - p2) {
        enterBand = true;
      } else if (step >= kEps || s > highStrip) {
        s += step;
        enterBand = false;
      } else {
        enterBand = true;
      }
      if (enterBand) {
        // Sets the first s and cs of the band. Changing over at 1400 with strip pitch 200, end
        // pitch 100 and centre pitch 200 gives s = 1600 and cs = 1700. With equal sizes, end bars
        // then fall on 1600 and 1800 and full bars on 1700 and 1900.
        if (p0 == p1 && p0 > 0) {
          s += step;
          cs = s;
        } else if (p0 > 0 && (p1 == 0 || p0 < p1)) {
          s += step;
          // The next full position lies a centre pitch after the last one, wherever the slab
          // sits in plan (a coordinate is never compared with a pitch).
          cs = p1 == 0 ? s : s + p1 - p0;
        } else if (p0 > p1 && p1 > 0) {
          // The mirrored case, with centre bars closer than end bars. From 1400 with strip pitch
          // 200, end 200 and centre 100, cs becomes 1600 and s 1700: a centre bar comes first,
          // then both meet.
          cs = s + step;
          s = s + step + p0 - p1;
        } else if (p0 == 0 && p1 > 0) {
          cs = s + step;
          s = cs;
        }
        if (p0 > 0) {
          step = p0;
        } else {
          step = p1;
          endBars = false;
        }
        if (lastWasCentre) barNo = stepNo;
        // With neither an end nor a centre pitch the band stays empty and the walk goes straight
        // to the far strip. bandStart, set just below, keeps it from being pulled back.
        if (step <= 0) s = highStrip;
        stripMode = false;
        bandStart = s;
      }
    }
    ++stepNo;
  }

  // Positions left over are bars the table could not take.
  if (s < limit && (pass >= kMaxPasses || full())) table->Full[g] = true;

  // The closing bar, only where the end and centre bars are of one kind.
  if (E[0].Size0 == E[1].Size0 && E[0].Size1 == E[1].Size1)
    LayBar(frame, j, limit, CSlabBarTable::kStrip, stepNo, g, table);
  ++stepNo;
  // Shoulder bars lie on the two strip lines. These come from the frame and not from w, so they
  // keep their place when Vend has set w to 0.
  if (E[3].Size0 > 0) {
    LayBar(frame, j, lo + frame.StripWidth[1 - j], CSlabBarTable::kShoulder, stepNo, g, table);
    LayBar(frame, j, hi - frame.StripWidth[1 - j], CSlabBarTable::kShoulder, stepNo + 1, g,
           table);
  }
}

void CSlabBarLayout::LayBar(const CSlabFrame& frame, int j, double v, int kind, int barNo, int g,
                            CSlabBarTable* table) {
  CCrossingList cross;
  const int n = CBarGeometry::CrossPolygon(frame.Points, v, j, frame.Enabled, &cross, 8);
  // Strip, full, shoulder and closing bars run from outline edge to outline edge; only end and
  // centre bars are cut at the strip lines.
  if (kind != CSlabBarTable::kEnd && kind != CSlabBarTable::kCentre) {
    AddRunSegments(cross, n, table, g, barNo, kind);
    return;
  }
  // o is the axis along the bar. Positions use StripWidth[1 - j], so cuts along the bar use
  // StripWidth[j].
  const int o = 1 - j;
  const double lowCut = frame.Min[o] + frame.StripWidth[j];
  const double highCut = frame.Max[o] - frame.StripWidth[j];
  CCrossingList run;
  int r = 0;
  auto push = [&](double along, int edge) {
    if (r >= CCrossingList::kPoints) return;
    run.Points[r][j] = v;
    run.Points[r][o] = along;
    run.Edges[r] = edge;
    ++r;
  };
  // An odd number of crossings below a cut means that the cut lies inside the slab, so a piece
  // must start or stop there.
  auto below = [&](double cut) {
    int count = 0;
    for (int m = 0; m < n; ++m)
      if (cross.Points[m][o] < cut) ++count;
    return count;
  };
  // With crossings at 0 and 8000 and cuts at 2000 and 6000, an end bar becomes 0 to 2000 and 6000
  // to 8000, and a centre bar 2000 to 6000. A cut end carries kStripCut in place of an outline
  // edge.
  if (kind == CSlabBarTable::kEnd) {
    for (int m = 0; m < n; ++m)
      if (cross.Points[m][o] < lowCut) push(cross.Points[m][o], cross.Edges[m]);
    if (r % 2 == 1) push(lowCut, CSlabBarTable::kStripCut);
    if (below(highCut) % 2 == 1) push(highCut, CSlabBarTable::kStripCut);
    for (int m = 0; m < n; ++m)
      if (cross.Points[m][o] >= highCut) push(cross.Points[m][o], cross.Edges[m]);
  } else {
    if (below(lowCut) % 2 == 1) push(lowCut, CSlabBarTable::kStripCut);
    for (int m = 0; m < n; ++m)
      if (cross.Points[m][o] > lowCut && cross.Points[m][o] < highCut)
        push(cross.Points[m][o], cross.Edges[m]);
    if (r % 2 == 1) push(highCut, CSlabBarTable::kStripCut);
  }
  AddRunSegments(run, r, table, g, barNo, kind);
}

void CSlabBarLayout::AddRunSegments(const CCrossingList& run, int n, CSlabBarTable* table, int g,
                                    int barNo, int kind) {
  n = std::min(n, CCrossingList::kPoints);
  // Points are taken in pairs, where the line enters and leaves the slab. Four crossings of a
  // recessed outline give two segments under one bar number; an unpaired last point is dropped.
  for (int p = 0; p + 1 < n; p += 2) {
    std::int32_t& count = table->Counts[g];
    if (count >= CSlabBarTable::kSegments) {
      table->Full[g] = true;
      return;
    }
    std::int32_t* seg = table->Segments[g][count];
    for (int e = 0; e < 2; ++e) {
      double x, y;
      m_Geometry.TransformPoint(run.Points[p + e][0], run.Points[p + e][1], 0.0, &x, &y,
                                nullptr);
      // Plan coordinates are cut toward zero to whole millimetres, not rounded.
      seg[2 * e] = TruncToInt32(x);
      seg[2 * e + 1] = TruncToInt32(y);
      table->EndEdges[g][count][e] = run.Edges[p + e];
    }
    table->BarNos[g][count] = barNo;
    table->Kinds[g][count] = kind;
    ++count;
    // Counts goes back to 0 for each layout, but Written keeps the highest fill since the last
    // clear, which tells LayBarGroup how much to wipe.
    table->Written[g] = std::max(table->Written[g], count);
  }
}

void CSlabBarLayout::PlaceExtraPoints(const CSlabFrame& frame, const CSlabBarSpec& spec,
                                      int margin, CSlabBarTable* table) {
  const CSlabExtraEntry* extra =
      spec.ExtraA.PitchX != 0 ? &spec.ExtraA : spec.ExtraB.PitchX != 0 ? &spec.ExtraB : nullptr;
  // Fewer than three points enclose nothing.
  if (!extra || frame.Count < 3) return;
  const int px = extra->PitchX, py = extra->PitchY;
  // More points than the list holds are due when the outline's area holds more pitch cells;
  // the walk below would stop at the full list, or place none at a pitch of a millimetre or two.
  if (px > 0 && py > 0) {
    // Sums twice the signed area; the sign depends on the direction of the points and is dropped.
    // A 20,000 by 20,000 slab at pitch 100 by 100 has 40,000 cells to compare with kPoints.
    double area2 = 0;
    for (int i = 0; i < frame.Count; ++i) {
      const int n = (i + 1) % frame.Count;
      area2 += frame.Points[i][0] * frame.Points[n][1] - frame.Points[n][0] * frame.Points[i][1];
    }
    if (std::fabs(area2) / 2 / (double(px) * py) > CSlabBarTable::kPoints) {
      table->PointsFull = true;
      return;
    }
  }
  const double minX = std::trunc(frame.Min[0]), minY = std::trunc(frame.Min[1]);
  double sx = px / 2 + minX - margin;
  // The anchor snaps to the short-direction upper bars; without their end pitch it is not
  // snapped.
  const int endPitch = spec.Bars[0][0].Pitch;
  if (endPitch != 0)
    sx = std::floor(sx / endPitch) * spec.Bars[0][2].Pitch + margin;
  else
    sx = px / 2 + minX;
  const double sy = py / 2 + minY;
  CPlanExtents extents{};
  for (int a = 0; a < 2; ++a) extents.Min[a] = frame.Min[a], extents.Max[a] = frame.Max[a];
  const int pitch[2] = {px, py};
  // New points are added behind those already listed. Only the new ones are turned back below, as
  // the earlier ones would otherwise be rotated twice.
  const int first = std::clamp<int>(table->PointCount, 0, CSlabBarTable::kPoints);
  table->PointCount = first;
  CBarGeometry::PlaceAtPitch(frame.Points, frame.Count, nullptr, 0, extents, pitch,
                             TruncToInt32(sx), TruncToInt32(sy), 1, &table->PointCount,
                             table->ExtraPoints, CSlabBarTable::kPoints);
  // The walk ends at a full list: points may have been left out.
  if (table->PointCount >= CSlabBarTable::kPoints) table->PointsFull = true;
  for (int i = first; i < table->PointCount; ++i) {
    double x, y;
    m_Geometry.TransformPoint(table->ExtraPoints[i][0], table->ExtraPoints[i][1], 0.0, &x, &y,
                              nullptr);
    table->ExtraPoints[i][0] = TruncToInt32(x);
    table->ExtraPoints[i][1] = TruncToInt32(y);
  }
}

// Works on the outline in plan coordinates, not on the frame, so nothing has to be turned back
// here.
void CSlabBarLayout::AddOutlineEdges(const CSlabOutline& outline, int margin,
                                     CSlabBarTable* table) {
  const int n = LeadingEnabled(outline.Enabled);
  if (n < 2) return;
  double edges[8][4], moved[8][4];
  for (int i = 0; i < n; ++i) {
    const int next = i + 1 < n ? i + 1 : 0;
    edges[i][0] = outline.Points[i][0];
    edges[i][1] = outline.Points[i][1];
    edges[i][2] = outline.Points[next][0];
    edges[i][3] = outline.Points[next][1];
  }
  // Each edge is moved on its own, which leaves gaps or overlaps at the corners. The loop below
  // closes them by intersecting each moved edge with its moved neighbours.
  CBarGeometry::OffsetSegments(edges, moved, n, margin);
  for (int i = 0; i < n; ++i) {
    const int prev = i > 0 ? i - 1 : n - 1;
    const int next = i + 1 < n ? i + 1 : 0;
    double corner[2][2];
    // Two parallel edges meet in no point: the corner is then the shared point moved with the
    // edge.
    for (int c = 0; c < 2; ++c) {
      // Corner 0 is the start of the edge, shared with the previous one; corner 1 is its end,
      // shared with the next.
      const int other = c == 0 ? prev : next;
      // Two points for each of the two lines; the fifth row receives the intersection.
      double lines[5][2] = {{moved[other][0], moved[other][1]},
                            {moved[other][2], moved[other][3]},
                            {moved[i][0], moved[i][1]},
                            {moved[i][2], moved[i][3]},
                            {0, 0}};
      if (CBarGeometry::IntersectLines(lines)) {
        corner[c][0] = lines[4][0];
        corner[c][1] = lines[4][1];
      } else {
        corner[c][0] = moved[i][2 * c];
        corner[c][1] = moved[i][2 * c + 1];
      }
    }
    // Each group gets its own copy of the edges, marked kOutline with bar number 0 and the edge
    // index at both ends. A group whose bars took every entry has no room for them and counts as
    // full, while the other groups still get theirs.
    for (int g = 0; g < CSlabBarTable::kGroups; ++g) {
      std::int32_t& count = table->Counts[g];
      if (count < 0 || count >= CSlabBarTable::kSegments) {
        table->Full[g] = true;
        continue;
      }
      std::int32_t* seg = table->Segments[g][count];
      seg[0] = TruncToInt32(corner[0][0]);
      seg[1] = TruncToInt32(corner[0][1]);
      seg[2] = TruncToInt32(corner[1][0]);
      seg[3] = TruncToInt32(corner[1][1]);
      table->EndEdges[g][count][0] = table->EndEdges[g][count][1] = i;
      table->BarNos[g][count] = 0;
      table->Kinds[g][count] = CSlabBarTable::kOutline;
      ++count;
      table->Written[g] = std::max(table->Written[g], count);
    }
  }
}
