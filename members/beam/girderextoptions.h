#pragma once
// The girder program's extended calculation options: which bars to compute, a range of runs,
// how main-bar joints, end anchors, extra thickness, single-span joints, TOP bars and special
// steel are treated. They hold for one run of the program only and are never stored; every
// start begins with the defaults below (four of them then taken from the project's "[MethodAll]").
#include <cstdint>

#include "common/db/settingstables.h"

struct CGirderExtOptions {
  std::int32_t CalcScope = 0;      // 0 all bars, 1 main bars only, 2 all but main bars
  std::int32_t RangeMode = 0;      // 1 = the batch calculates only runs RangeFrom..RangeTo
  std::int32_t RangeFrom = 0;
  std::int32_t RangeTo = 0;
  std::int32_t AnchorMode = 0;     // end anchors: 0 as specified, 1 none, 2 none from AnchorSize
  std::int32_t AnchorSize = 0;     // diameter (mm)
  std::int32_t MainJointMode = 0;  // 0 as specified, 1 butt joints for all, 2 from ButtSize
  std::int32_t ButtSize = 0;       // diameter (mm)
  std::int32_t ScrewBars = 0;      // 1 = threaded bars
  std::int32_t SortAsMode = 0;     // 1 = runs SortAsFrom..SortAsTo booked as member kind SortAsPart
  std::int32_t SortAsFrom = 0;
  std::int32_t SortAsTo = 0;
  std::int32_t SortAsPart = -1;    // index in the member kinds; -1 = none
  std::int32_t AnchorExceptFoundation = 0;
  std::int32_t AnchorExceptTopFloor = 0;
  std::int32_t AnchorExceptInner = 0;
  std::int32_t EndScrewPlate = 0;
  std::int32_t AddPressWeld = 0;      // extra-thickness bars pressure-welded
  std::int32_t AddPressWeldSize = 0;  // from this diameter (mm)
  std::int32_t AddAnchorD = 35;       // anchorage of extra-thickness bars, multiple of d
  std::int32_t SingleSpanJointLimit = 0;
  std::int32_t SingleSpanJointLength = 3500;  // mm: no joint in a shorter clear span
  std::int32_t TopMode = 0;  // 1 = the four TOP values below replace the girder method's
  std::int32_t TopFoundationCentre = 20;  // d x 2
  std::int32_t TopFoundationEnd = 15;     // d
  std::int32_t TopGirderCentre = 20;      // d x 2
  std::int32_t TopGirderEnd = 15;         // d
  std::int32_t StpHook180 = 10;           // special-steel hook lengths, d
  std::int32_t StpHook135 = 8;
  std::int32_t StpHook90 = 6;
  std::int32_t StpJointLength = 40;       // special-steel joint length, d
  bool operator==(const CGirderExtOptions&) const = default;
};

// Which of the dependent inputs are in force for the current choices (an editor enables exactly
// these).
struct CGirderExtOptionStates {
  bool Range = false;             // RangeFrom, RangeTo
  bool AnchorSize = false;
  bool ButtSize = false;
  bool ScrewBars = false;
  bool SortAs = false;            // SortAsPart, SortAsFrom, SortAsTo
  bool AddPressWeldSize = false;
  bool SingleSpanJointLength = false;
  bool TopValues = false;         // the four TOP values
};

// Clears the values that the current choices put out of force (the range numbers without a
// range, the anchor and butt sizes outside their modes, threaded bars under standard joints, the
// member kind without sort-as, the weld size without welding) and tells which inputs are in force.
CGirderExtOptionStates ApplyExtOptionRules(CGirderExtOptions& options);

// "標準仕様": the four TOP values from variant 0 of the girder general method.
void SetStandardTopValues(CGirderExtOptions& options, const CGirderMethodBlock& method);

// The start values from the project: hook lengths "[Rem1600]".."[Rem1602]", joint "[S100]".
void TakeStartValues(CGirderExtOptions& options, const CMethodAllBlock& methodAll);
