#pragma once
// The plan drawing of the footing registration dialog as plain primitives: the frame cleared
// white with its green dotted centre lines, the section's outline scaled to the frame (eccentric
// sides red and 2 pixels wide), and on request the laid-out base bars (groups with b = 0, then
// the diagonals) and skirt bars (groups with b = 1). The window only paints the list, so the
// scale rule, the pens and the choice of bars are tested without a window.
#include <cstdint>
#include <vector>

struct CPartBaseRecord;
struct CFootingLayoutTable;

struct CPlanPen {
  int Width = 1;
  int R = 0, G = 0, B = 0;
  bool Dotted = false;
  bool operator==(const CPlanPen&) const = default;
};

enum class EPlanShape {
  Fill,     // the rectangle X1, Y1 .. X2, Y2 (inclusive) filled white, its border in the pen
  Line,     // from X1, Y1 to X2, Y2
  Ellipse,  // inside the rectangle X1, Y1 .. X2, Y2, not filled
};

struct CPlanPrimitive {
  EPlanShape Shape = EPlanShape::Line;
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // pixels
  CPlanPen Pen;
  bool operator==(const CPlanPrimitive&) const = default;
};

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

struct CFootingPlan {
  // The area drawn into (3 pixels inside the control); everything is clipped to it.
  int ClipLeft = 0, ClipTop = 0, ClipRight = 0, ClipBottom = 0;
  double Scale = 0;  // millimetres per pixel; 0 when the outline has no extent
  std::vector<CPlanPrimitive> Items;  // in painting order
};

CFootingPlan FootingPlanPrimitives(const CFootingPlanInput& in);
