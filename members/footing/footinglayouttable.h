#pragma once
// The records of the footing plan layout: the outline of a footing section, the bar rows and
// bar group the layout reads, and the layout table it fills. All plain fixed-size data, so a
// batch reuses one table and nothing is allocated per bar.
#include <cstdint>
#include <string>

struct CPartBaseRecord;
struct CPartBaseDetailEntry;

// Eight vertex flags and eight vertices (x, y) in mm; a vertex whose flag is 0 ends the outline.
// The layout of the section fields PointFlag0..7 and Point00..Point71.
struct CFootingOutline {
  std::int32_t PointFlags[8] = {};
  std::int32_t Points[16] = {};  // x0, y0, x1, y1, ...

  static CFootingOutline FromRecord(const CPartBaseRecord& record);
  void ToRecord(CPartBaseRecord* record) const;
  void Clear();
  bool operator==(const CFootingOutline&) const = default;
};

// Fills `outline` with the vertices of plan shape `typeIndex` (0..8) for the section sizes
// dims[0..7] (mm). Returns 1, or 0 with a cleared outline on a null `dims`, an unknown shape or a
// needed size below 1.
int BuildFootingOutline(int typeIndex, const std::int32_t* dims, CFootingOutline* outline);

// One side's bar setting as the layout reads it. Pitch is a spacing (mm), Piece a number of bars
// (0 or 1: use the pitch), StartPos/EndPos offsets of the first and last bar line (mm).
struct CEdgeBarRow {
  std::int32_t Status = 0;  // the row is in use when non-zero
  std::int32_t StartPos0 = 0, EndPos0 = 0, Size0 = 0, Pitch0 = 0, Piece0 = 0;
  std::int32_t StartPos1 = 0, EndPos1 = 0, Size1 = 0, Pitch1 = 0, Piece1 = 0;
  bool operator==(const CEdgeBarRow&) const = default;
};

// The edge bar row of a section's per-side entry (the entry's Used is the row's Status).
void MakeEdgeBarRow(const CPartBaseDetailEntry& entry, CEdgeBarRow* row);

// The work record from which one footing is laid out.
struct CFootingBarGroup {
  std::int32_t RcdNo = 0;
  std::string Mark;
  // Plan shape: 0 triangle .. 6 octagon, 7 round, 8 strip footing.
  std::int32_t TypeIndex = 0;
  std::int32_t Size[8] = {};
  std::int32_t Height = 0, SubHeight = 0;
  CEdgeBarRow grp0[8], grp1[8];  // base bars at right angles to / along side e
  std::int32_t SkirtType = 0, SkirtSize = 0, SkirtPitch = 0;
  CEdgeBarRow grp2[8], grp3[8];  // individual skirt bars, same two directions
  std::int32_t SideSize = 0, SidePitch = 0, SidePiece = 0;
  std::int32_t CenterSize = 0, CenterPitch = 0;
  std::int32_t DiaSize = 0, DiaPiece = 0;
  std::int32_t AnchTypeIndex = 0, AnchStdType0 = 0, AnchStdType1 = 0;
  std::int32_t AnchPartialType0 = 0, AnchPartialType1 = 0;
  std::int32_t SkirtEdgeLength0 = 0, SkirtEdgeLength1 = 0;
  std::int32_t PointFlags[8] = {};
  std::int32_t Points[16] = {};
};

// The registration as the plan layout receives it; the layout reads only Length, the length of
// a strip footing (mm).
struct CFootingLabels {
  std::int32_t RcdNo = 0, Floor = 0;
  std::string Texts[5];
  std::string Mark;
  std::int32_t Number = 0;
  std::int32_t Multiple = 0, Length = 0;
  std::int32_t Anchor[8] = {};
};

// The plan layout of one footing, in the footing frame (integer mm). About 0.9 MB: its owner
// allocates it once and reuses it, never on the stack. The group of a bar is
// g = 32 a + 4 e + 2 b + c: a the direction (0 at right angles to edge e, 1 along it), e the
// outline edge, b base (0) or skirt (1) bars, c the first or second sub-setting.
struct CFootingLayoutTable {
  static constexpr int kGroups = 64;
  static constexpr int kBarsPerGroup = 500;
  static constexpr int kOutlineEdges = 8;
  static constexpr int kGridPoints = 500;
  static constexpr int kDiagonals = 500;

  std::int32_t Counts[kGroups];
  std::int32_t Bars[kGroups][kBarsPerGroup][4];      // x1, y1, x2, y2
  std::int32_t BarEdges[kGroups][kBarsPerGroup][2];  // outline edge of start and end, -1 unset
  std::int32_t BarLines[kGroups][kBarsPerGroup];     // bar line (pitch position) in its group
  std::int32_t OutlineCount;
  std::int32_t Outline[kOutlineEdges][4];  // inner outline edges x1, y1, x2, y2
  std::int32_t GridCount;
  std::int32_t Grid[kGridPoints][2];  // centre-bar positions
  std::int32_t DiagonalCount;
  std::int32_t Diagonals[kDiagonals][4];
  // The bar entries of each group written since the last clear (StoreBars keeps it): entries
  // from there on are still as the clear left them, so a clear clears only those written. Until
  // the first clear (`Cleared` other than 1) the whole table is cleared.
  std::int32_t Written[kGroups];
  std::int32_t Cleared;
  // Non-zero when a group, the centre-bar grid or the diagonals would hold more bars than the
  // table takes (a pitch far too small for the footing): the layout is incomplete.
  std::int32_t Full;

  static constexpr int Group(int a, int e, int b, int c) { return 32 * a + 4 * e + 2 * b + c; }
};
