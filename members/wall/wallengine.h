#pragma once
// The wall bar engine: lays out one registered wall with the section of its mark into the work
// area. Main bars of both faces, top bars, opening reinforcement, width stops, caps and end-zone
// bars (LayoutBars), then the ends of main and top bars: anchorage, laps, dowels and tails
// (ApplyAnchorage). Plain values in, the work area out; nothing is reported, full lists drop
// further entries.
#include <cstdint>

#include "common/db/membermethods.h"
#include "common/db/sectiontables.h"
#include "common/db/settingstables.h"
#include "members/footing/bargeometry.h"
#include "members/wall/wallbartables.h"
#include "members/wall/wallinput.h"

class CWallCalcEngine : public CBarGeometry {
 public:
  static constexpr int kMaxCrossings = 42;
  // Openings are kept this far from the bars on every side.
  static constexpr int kOpeningClearance = 40;

  // Settings, set by the caller before a run.
  CMethodWallBlock Method{};       // "[MethodWall]"
  CMethodAllBlock All{};           // "[MethodAll]"
  std::int32_t ConcreteFlag = 0;   // 1: the wall's floor has concrete index below 1
  std::int32_t AddHook = 0;        // calculation runs: dowels get the hook length added
  std::int32_t HookLength = 0;     // multiple of d
  CPartWallRecord Section;         // the section record; its additional reinforcement is read
  std::int32_t VerticalPosition = 0;    // first-bar offset of vertical bars ("[CalcMethodWall]")
  std::int32_t HorizontalPosition = 0;  // first-bar offset of horizontal bars

  // The one call of a calculation: clears the tables, lays the wall out and treats the ends.
  void Run(const CWallInput& wall, const CWallSectionInput& section, CWallBarTables* tables);

  // Every count and entry to 0.
  static void ClearTables(CWallBarTables* tables);
  // The layout pass: main bars, top bars, opening reinforcement, width stops, caps and end-zone
  // bars. Expects cleared tables.
  void LayoutBars(const CWallInput& wall, const CWallSectionInput& section,
                  CWallBarTables* tables);
  // The ends of the main and top bars, once after LayoutBars.
  void ApplyAnchorage(const CWallInput& wall, const CWallSectionInput& section,
                      CWallBarTables* tables);
  // The crossings of the line coordinate[axis] = position (axis 0: x = position, values are y;
  // 1: y = position, values are x) with the outline (weights -2, +2, ...) and with every
  // opening of non-zero size whose span strictly contains the position (+1, -1, ...). At most
  // kMaxCrossings; further ones overwrite the last. Returns their number.
  static int CrossWallLine(const double (*outline)[2], int pointCount,
                           const CWallOpeningEntry* openings, int openingCount, double position,
                           int axis, std::int32_t values[kMaxCrossings],
                           std::int32_t weights[kMaxCrossings]);
  // The pieces of such a line inside the outline and outside every opening, in ascending order:
  // segments[k] = {x1, y1, x2, y2}. Returns their number (at most kMaxCrossings / 2).
  static int LineSegments(const double (*outline)[2], int pointCount,
                          const CWallOpeningEntry* openings, int openingCount, double position,
                          int axis, std::int32_t (*segments)[4]);

  // The steps of the layout pass, public so that they can be checked one by one. `enlarged` is
  // the wall with every opening of positive size grown by kOpeningClearance on each side.
  void LayoutOpeningBars(const CWallInput& wall, const CWallInput& enlarged,
                         const CWallSectionInput& section, CWallBarTables* tables,
                         int openingCount);
  void LayoutCaps(const CWallInput& wall, const CWallInput& enlarged,
                  const CWallSectionInput& section, CWallBarTables* tables);
  void LayoutEndZoneBars(const CWallInput& wall, const CWallInput& enlarged,
                         const CWallSectionInput& section, CWallBarTables* tables);
  static CWallInput EnlargeOpenings(const CWallInput& wall);

  // est(i) of "[MethodAll]" for the engine's concrete flag: i 0..3 ("[EstL100]"/"[EstL101]",
  // "[EstL200]"/.., "[EstL300]"/.., "[S100]"/"[S101]").
  std::int32_t Est(int i) const;
  // est(index) x d when index lies in 0..limit, else fallback x d; held at the int32 range.
  std::int32_t EstLength(std::int32_t index, int limit, std::int32_t d, int fallback) const;
};
