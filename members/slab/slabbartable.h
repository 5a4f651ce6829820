#pragma once
// The records of the slab plan layout: the working copies of a registration's outline and of
// its section's bars, the method values the layout reads, and the bar table it fills. All plain
// fixed-size data, so a batch reuses one table and nothing is allocated per bar.
#include <cstdint>

#include "common/db/membermethods.h"

struct CStructSlabRecord;
struct CPartSlabRecord;

// Up to eight outline points; edge i runs from point i to the next point (Ａ to Ｈ).
struct CSlabOutline {
  std::int32_t Enabled[8] = {};     // 1 for the registration's first EnableNumber points
  std::int32_t Points[8][2] = {};   // x, y in mm; (0, 0) for points not enabled
  std::int32_t BaseEdge = 0;        // index 0..7 of the edge the bars are laid out from
};

// One bar entry of a group: two diameters in mm (0 = none) and a pitch in mm.
struct CSlabBarEntry {
  std::int16_t Size0 = 0, Size1 = 0;
  std::int32_t Pitch = 0;
};

// A chair or width-stop entry: diameter (mm) and the pitches across and along the base edge.
struct CSlabExtraEntry {
  std::int16_t Size = 0;
  std::int32_t PitchX = 0, PitchY = 0;
};

// The section's bars by group g = 2 x direction + layer (0 short upper, 1 short lower, 2 long
// upper, 3 long lower); entries 0 end, 1 centre, 2 column strip, 3 force (size 0 = the shoulder
// bar diameter, size 1 and pitch = the reinforcement diameter and count).
struct CSlabBarSpec {
  std::int32_t Type = 0;  // 1: foundation slab
  std::int32_t Vend = 0;  // non-zero: no column strips
  CSlabBarEntry Bars[4][4];
  CSlabExtraEntry ExtraB;  // width stops
  CSlabExtraEntry ExtraA;  // chairs; wins when both are set
};

// One set of the slab method values the layout and the end extensions read.
struct CSlabMethodSet {
  // Strip widths: index 0 a quarter, 1 a third, 2 a fifth of the extent across the base edge,
  // 3 the length (mm); any other index a quarter.
  std::int32_t ShortAssIndex = 0, LongAssIndex = 0, ShortAssLength = 0, LongAssLength = 0;
  // Extensions at both ends of centre bars and at the cut end of end bars: D x d + M (mm).
  std::int32_t CenterTopD = 0, CenterTopM = 0, SideTopD = 0, SideTopM = 0;
};

// The plain set and the foundation-slab set, which applies to sections of type 1.
struct CSlabMethodValues {
  CSlabMethodSet Plain, Base;
  const CSlabMethodSet& ForType(std::int32_t type) const { return type == 1 ? Base : Plain; }
};

// The two sets from the program's "[MethodSlab]" block.
CSlabMethodValues MakeSlabMethodValues(const CMethodSlabBlock& block);

// The plan layout of one slab (plan coordinates, whole mm). About 0.7 MB: its owner allocates it
// once and reuses it, never on the stack.
struct CSlabBarTable {
  static constexpr int kGroups = 4;
  static constexpr int kSegments = 5000;
  static constexpr int kPoints = 5000;

  // Kinds of a segment.
  static constexpr int kFull = 0, kEnd = 1, kCentre = 2, kStrip = 3, kShoulder = 4, kOutline = 5;
  // The end edge of a bar cut inside the slab at a strip boundary.
  static constexpr int kStripCut = -2;

  std::int32_t Counts[kGroups];
  std::int32_t Segments[kGroups][kSegments][4];  // x1, y1, x2, y2
  std::int32_t BarNos[kGroups][kSegments];       // 0 for outline edges, -1 beyond the count
  std::int32_t Kinds[kGroups][kSegments];
  std::int32_t EndEdges[kGroups][kSegments][2];  // outline edge of each end, or kStripCut
  std::int32_t PointCount;
  std::int32_t ExtraPoints[kPoints][2];  // chairs or width stops
  // Set when the layout had more to store than a group's segments or the points hold: the
  // table then misses bars or chairs and the slab must not be calculated from it.
  bool Full[kGroups];
  bool PointsFull;
  // The segments of each group written since the group was last cleared for a layout: the
  // entries from there on are as that clear left them, so the next clear clears only those.
  // Until a group's first clear (`Cleared` other than 1) it is cleared whole.
  std::int32_t Written[kGroups];
  std::int32_t Cleared[kGroups];
};

// The registration's outline: points 0 .. EnableNumber - 1 (at most 8) enabled, Basis the base
// edge.
void MakeSlabOutline(const CStructSlabRecord& registration, CSlabOutline* out);
// The section's bars with its "[PartSlabSub]" values (diameters narrowed to 16 bits).
void MakeSlabBarSpec(const CPartSlabRecord& section, CSlabBarSpec* out);
// Counts and the point count to 0 and the full marks cleared, as before every layout.
void ClearSlabBarTable(CSlabBarTable* table);
