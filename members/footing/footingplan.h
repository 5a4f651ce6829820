#pragma once
// The plan drawing of the footing registration dialog as plain primitives: the frame cleared
// white with its green dotted centre lines, the section's outline scaled to the frame (eccentric
// sides red and 2 pixels wide), and on request the laid-out base bars (groups with b = 0, then
// the diagonals) and skirt bars (groups with b = 1). The window only paints the list, so the
// scale rule, the pens and the choice of bars are tested without a window.
#include <cstdint>
#include <vector>

#include "common/rebar/planpicture.h"

struct CPartBaseRecord;
struct CFootingLayoutTable;

// The pens of the drawing.
inline constexpr CPlanPen kPlanFramePen{1, 255, 255, 255, false};
inline constexpr CPlanPen kPlanCentrePen{1, 0, 255, 0, true};
inline constexpr CPlanPen kPlanOutlinePen{1, 0, 0, 128, false};
inline constexpr CPlanPen kPlanEccentricPen{2, 255, 0, 0, false};
inline constexpr CPlanPen kPlanBaseBarPen{2, 128, 128, 0, false};
inline constexpr CPlanPen kPlanDiagonalPen{1, 191, 63, 191, false};
inline constexpr CPlanPen kPlanSkirtBarPen{1, 191, 127, 95, false};

struct CFootingPlanInput {
  // The drawing control's rectangle in the window's pixels (right and bottom exclusive).
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  const CPartBaseRecord* Section = nullptr;
  const std::int32_t* Eccentric = nullptr;  // eight flags of sides a..h; null: none ticked
  const CFootingLayoutTable* Layout = nullptr;  // null: no bars
  bool BaseBars = false, SkirtBars = false;
};

// The footing plan is a plan picture (Scale in millimetres per pixel; 0 when the outline has
// no extent).
using CFootingPlan = CPlanPicture;

CFootingPlan FootingPlanPrimitives(const CFootingPlanInput& in);
