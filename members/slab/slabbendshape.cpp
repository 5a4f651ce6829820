/*
 * Works out the bent form of a slab bar in three steps that build on each other. Kind, anchorage
 * types and support parts give a shape code; the code and the anchorage lengths give the extension
 * at each end; extensions and plan length give the segments A, B and C. The last step differs for
 * a bar kept whole and for the pieces of a split bar. No state is kept between calls, so the
 * caller must pass the same code and end data along.
 */
#include "members/slab/slabbendshape.h"

#include <algorithm>

#include "common/rebar/procdatarecord.h"
#include "common/rebar/rounding.h"

namespace {

// Both helpers work in 64 bits and narrow at the end, so large registered lengths cannot overflow
// in the addition.
std::int32_t Max(long long a, long long b) { return ClampToInt32(std::max(a, b)); }
std::int32_t Sum(long long a, long long b, long long c = 0) { return ClampToInt32(a + b + c); }

// The fixed-value type is not among these, so such an end keeps its extension.
bool Unanchored(int t) { return t == kSlabAnchorNone || t == kSlabAnchorDowel; }

// Kinds 0 and 3, by the start's type t1 (row) and the end's type t2 (column).
int FullBarCode(bool upper, int t1, int t2, int a1, int a2) {
  // Also guards the index into kRow below.
  if (t1 < 0 || t1 > 5 || t2 < 0 || t2 > 5) return 1001;
  const bool both = a1 <= 0 && a2 <= 0;
  switch (t1) {
    case 0:
      switch (t2) {
        case 0:
          // With type 0 at both ends only upper bars bend. An upper bar with a1 = 150 and a2 = 0
          // gets 2001, bent at the start alone; a lower one stays 1001.
          if (both || !upper) return 1001;
          return a1 > 0 && a2 > 0 ? 3001 : a1 > 0 ? 2001 : 2002;
        case 1:
          if (both) return 1001;
          if (upper) return a1 > 0 && a2 > 0 ? 3091 : a1 > 0 ? 2001 : 2004;
          return a2 > 0 ? 2004 : 1001;
        case 2: return a1 > 0 ? 3101 : 2024;
        default: return a1 > 0 ? 2001 : 1001;
      }
    case 1:
      switch (t2) {
        case 0:
          if (both) return 1001;
          if (upper) return a1 > 0 && a2 > 0 ? 3092 : a1 > 0 ? 2003 : 2002;
          return a1 > 0 ? 2003 : 1001;
        case 1:
          if (a1 > 0) return a2 > 0 ? 3002 : 2003;
          return a2 > 0 ? 2004 : 1001;
        case 2: return 3111;
        default: return 2003;
      }
    case 2: {
      // With a hook at the start the support parts play no role; the end's type alone picks the
      // shape.
      static const int kRow[6] = {3101, 3111, 3051, 2023, 2023, 2023};
      return kRow[t2];
    }
    case 3:
      switch (t2) {
        case 0: return a2 > 0 ? 2002 : 1001;
        case 1: return a2 > 0 ? 2024 : 1001;
        case 2: return 2024;
        default: return 1001;
      }
    default:  // 4 and 5
      switch (t2) {
        case 0: return a2 > 0 ? 2002 : 1001;
        case 1: return a2 > 0 ? 2004 : 1001;
        case 2: return 2024;
        default: return 1001;
      }
  }
}

CSlabExtensions FullBarExtensions(int code, const CSlabPieceEnds& p) {
  CSlabExtensions e;
  e.A1 = p.A1;
  e.A2 = p.A2;
  const long long hook = 8LL * p.D;
  // Adding the limit to the support part leaves a bent leg of at least that limit. With Anchor1
  // 400, A1 300 and Limit 150, E1 is 450 and the leg E1 - A1 is 150.
  const std::int32_t bent1 = Max(p.Anchor1, (long long)p.A1 + p.Limit);
  const std::int32_t bent2 = Max(p.Anchor2, (long long)p.A2 + p.Limit);
  // Codes with a 2003 or 2004 bend use the upper layer's length, whichever layer the bar is in.
  const std::int32_t up1 = Max(p.UpperAnchor, (long long)p.A1 + p.Limit);
  const std::int32_t up2 = Max(p.UpperAnchor, (long long)p.A2 + p.Limit);
  const std::int32_t h = ClampToInt32(hook);
  // 3101 and 3111 stand for a hook at either end, so the start's type decides which side gets the
  // 8d.
  const bool hookFirst = p.T1 == kSlabAnchorHook;
  switch (code) {
    case 1001: e.E1 = p.Anchor1, e.E2 = p.Anchor2; break;
    case 2001: e.E1 = bent1, e.E2 = p.Anchor2; break;
    case 2002: e.E1 = p.Anchor1, e.E2 = bent2; break;
    case 2003: e.E1 = up1, e.E2 = p.Anchor2; break;
    case 2004: e.E1 = p.Anchor1, e.E2 = up2; break;
    case 2023: e.E1 = h, e.E2 = p.Anchor2; break;
    case 2024: e.E1 = p.Anchor1, e.E2 = h; break;
    case 3001: e.E1 = bent1, e.E2 = bent2; break;
    case 3002: e.E1 = up1, e.E2 = up2; break;
    case 3091: e.E1 = bent1, e.E2 = up2; break;
    case 3092: e.E1 = up1, e.E2 = bent2; break;
    case 3051: e.E1 = h, e.E2 = h; break;
    case 3101: e.E1 = hookFirst ? h : bent1, e.E2 = hookFirst ? bent2 : h; break;
    case 3111: e.E1 = hookFirst ? h : up1, e.E2 = hookFirst ? up2 : h; break;
    default: e.E1 = e.E2 = 0; break;
  }
  // Runs after the switch because it overrides the code's result. The support part goes too, or
  // the segments would still count it: a 4000 mm bar of code 1001 with both ends unanchored stays
  // 4000.
  if (Unanchored(p.T1)) e.E1 = 0, e.A1 = 0;
  if (Unanchored(p.T2)) e.E2 = 0, e.A2 = 0;
  return e;
}

// A leg can come out negative: a 13 mm hook gives 104, and a support part of 200 makes it -96,
// stored as 0.
void ClampNegatives(std::int32_t out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = std::max<std::int32_t>(out[i], 0);
}

// The first and last piece of a split bar: the piece's code and whether it is bent (A = p + a,
// B = E - a) or straight (A = p + E).
struct CPieceRule {
  int barCode;
  int firstCode;
  bool firstBent;
  int lastCode;
  bool lastBent;
};

// A shape bent at both ends is shared out, 3001 giving 2001 and 2002; one bent at a single end
// leaves the other outer piece straight.
constexpr CPieceRule kPieceRules[] = {
    {1001, 1001, false, 1001, false}, {2001, 2001, true, 1001, false},
    {2002, 1001, false, 2002, true},  {2003, 2003, true, 1001, false},
    {2004, 1001, false, 2004, true},  {2023, 2023, true, 1001, false},
    {2024, 1001, false, 2024, true},  {3001, 2001, true, 2002, true},
    {3002, 2003, true, 2004, true},   {3051, 2023, true, 2024, true},
    {3091, 2001, true, 2004, true},   {3092, 2003, true, 2002, true},
    {3101, 2001, true, 2024, true},   {3111, 2003, true, 2024, true},
};

}  // namespace

int SlabBendShapeCode(int kind, int g, int t1, int t2, int t3, int a1, int a2, int a3) {
  switch (kind) {
    case CSlabBarTable::kCentre: return 1001;
    case CSlabBarTable::kEnd:
      // End bars look only at their outline end; t1, t2, a1 and a2 are ignored. A hook needs no
      // support part, the other bends do.
      switch (t3) {
        case kSlabAnchorUpper: return a3 > 0 ? 2002 : 1001;
        case kSlabAnchorLower: return a3 > 0 ? 2003 : 1001;
        case kSlabAnchorHook: return 2023;
        default: return 1001;
      }
    case CSlabBarTable::kFull:
    case CSlabBarTable::kStrip: return FullBarCode(g % 2 == 0, t1, t2, a1, a2);
    default: return 0;
  }
}

void ChooseBendShape(int kind, int g, int t1, int t2, int t3, int a1, int a2, int a3,
                     CProcDataRecord* line) {
  if (!line) return;
  const int code = SlabBendShapeCode(kind, g, t1, t2, t3, a1, a2, a3);
  if (code) line->TypeCode = code;
}

CSlabExtensions SlabPieceExtensions(int code, const CSlabPieceEnds& p,
                                    const CSlabMethodSet& method) {
  switch (p.Kind) {
    case CSlabBarTable::kFull:
    case CSlabBarTable::kStrip: return FullBarExtensions(code, p);
    case CSlabBarTable::kEnd: {
      CSlabExtensions e;
      e.A1 = p.A1;
      e.A2 = p.A2;
      e.A3 = p.A3;
      e.E1 = p.T3 == kSlabAnchorHook ? ClampToInt32(8LL * p.D)
                                     : Max(p.LayerAnchor, (long long)p.A3 + p.Limit);
      // The cut end lies inside the slab and takes D x d + M: 40 x 13 + 50 gives 570. An
      // unanchored outline end does not change it.
      e.E2 = ClampToInt32((long long)method.SideTopD * p.D + method.SideTopM);
      if (Unanchored(p.T3)) e.E1 = 0, e.A3 = 0;
      return e;
    }
    case CSlabBarTable::kCentre: {
      CSlabExtensions e;
      e.E1 = e.E2 = ClampToInt32((long long)method.CenterTopD * p.D + method.CenterTopM);
      return e;
    }
    default: return CSlabExtensions();
  }
}

void SlabBarSegments(int code, int kind, std::int32_t s, const CSlabExtensions& e,
                     std::int32_t limit, std::int32_t out[3]) {
  out[0] = out[1] = out[2] = 0;
  const bool endBar = kind == CSlabBarTable::kEnd;
  switch (code) {
    case 1001: out[0] = Sum(e.E1, e.E2, s); break;
    case 2001:
    case 2003:
      // For an end bar E1 is the outline end and E2 the cut end, whatever the code. With s 1000,
      // E1 400, E2 500 and A3 150, A is 1650 and B is 250.
      if (endBar) {
        out[0] = Sum(e.E2, e.A3, s), out[1] = Sum(e.E1, -(long long)e.A3);
      } else {
        out[0] = Sum(e.E2, e.A1, s), out[1] = Sum(e.E1, -(long long)e.A1);
      }
      break;
    case 2002:
    case 2004:
      if (endBar) {
        out[0] = Sum(e.E2, e.A3, s), out[1] = Sum(e.E1, -(long long)e.A3);
      } else {
        out[0] = Sum(e.E1, e.A2, s), out[1] = Sum(e.E2, -(long long)e.A2);
      }
      break;
    case 2023:
    case 2024:
    case 3051:
    case 3101:
    case 3111:
      out[0] = Sum(e.A1, e.A2, s);
      // B belongs to the end and C to the start here, the reverse of the 3001 group below.
      out[1] = Sum(e.E2, -(long long)e.A2);
      out[2] = Sum(e.E1, -(long long)e.A1);
      if ((code == 3101 || code == 3111) && out[2] <= 0) out[2] = limit;
      break;
    case 3001:
    case 3002:
    case 3091:
    case 3092:
      out[0] = Sum(e.A1, e.A2, s);
      out[1] = Sum(e.E1, -(long long)e.A1);
      out[2] = Sum(e.E2, -(long long)e.A2);
      break;
    default: break;
  }
  ClampNegatives(out);
}

int SlabSplitPieceSegments(int barCode, int index, int count, std::int32_t length,
                           const CSlabExtensions& e, std::int32_t out[3]) {
  out[0] = out[1] = out[2] = 0;
  const bool first = index == 0;
  const bool last = !first && index == count - 1;
  // A middle piece has joints on both sides, so it gets neither extension nor bend.
  if (!first && !last) {
    out[0] = length;
    ClampNegatives(out);
    return 1001;
  }
  // A code without a rule keeps its code with the bent-piece lengths.
  int code = barCode;
  bool bent = true;
  for (const CPieceRule& r : kPieceRules)
    if (r.barCode == barCode) {
      code = first ? r.firstCode : r.lastCode;
      bent = first ? r.firstBent : r.lastBent;
    }
  // Only the outer side is extended; nothing is added at the joint. For a first piece of 3000 with
  // A1 200 and E1 450, a bent one has A 3200 and B 250, a straight one A 3450. C stays 0, as an
  // outer piece has one bend at most.
  if (first) {
    if (bent)
      out[0] = Sum(length, e.A1), out[1] = Sum(e.E1, -(long long)e.A1);
    else
      out[0] = Sum(length, e.E1);
  } else {
    if (bent)
      out[0] = Sum(length, e.A2), out[1] = Sum(e.E2, -(long long)e.A2);
    else
      out[0] = Sum(length, e.E2);
  }
  ClampNegatives(out);
  return code;
}
