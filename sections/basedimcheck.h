#pragma once
// The rules of the footing base dimension check, apart from its window: how many vertices a
// plan shape has, the outline the coordinate rows give, the check that keeps an outline the
// layout cannot lay bars in from being stored, the bar overlay (the footing program's own
// layout of the section), and the figure as a list of primitives (scale rule, axes, outline,
// bars) that the window only paints. Plain C++.
#include <cstdint>

#include "common/db/footingtables.h"
#include "members/footing/footinglayouttable.h"
#include "members/footing/footingplan.h"

// The number of coordinate rows in force for plan shape `typeIndex`: 三角形 3, 四角形 4,
// 五角形 5, 六角形 6, 八角形 8, 円形 2 (the ends of the diameter), 布基礎 and anything else 0.
int DimCheckCoordinateCount(int typeIndex);

// The outline of the eight coordinate rows (x, y in mm): every vertex taken over, the flags of
// the first n rows set and the others cleared.
CFootingOutline StoreCoordinates(const std::int32_t (&rows)[8][2], int n);

// Why an outline is refused. The layout lays bars only inside an outline of distinct vertices
// that runs counter-clockwise without crossing itself.
enum class EOutlineFault { None, ZeroEdge, Crossing, Clockwise };
inline constexpr char kMsgOutlineZeroEdge[] = "長さが０の辺があります。\n座標を確認してください。";
inline constexpr char kMsgOutlineCrossing[] = "外形の辺が交差しています。\n座標を確認してください。";
inline constexpr char kMsgOutlineClockwise[] =
    "座標が時計回りに並んでいます。\n反時計回りに入力してください。";
// The message of a fault; empty for None.
const char* OutlineFaultMessage(EOutlineFault fault);

// Checks the first n vertices of `outline` as a closed polygon: an edge of zero length, two
// edges that cross, touch or overlap (other than neighbours meeting at their shared vertex), or
// a polygon running clockwise. Fewer than three vertices (circle, strip) are not checked.
EOutlineFault CheckDimOutline(const CFootingOutline& outline, int n);

// The bar overlay: `table` cleared, then laid out as the footing program lays out `section`
// (its bar group, a placement with the section's mark, multiple 1 and no strip length, so a
// strip footing gets no bars).
void LayOutSectionBars(const CPartBaseRecord& section, CFootingLayoutTable* table);

// The pens of the figure besides those of the plan drawing (frame, axes, outline, skirt bars).
inline constexpr CPlanPen kDimCheckBaseBarPen{1, 128, 255, 0, false};
inline constexpr CPlanPen kDimCheckDiagonalPen{1, 255, 128, 0, false};

struct CDimCheckFigureInput {
  // The figure frame's rectangle in the window's pixels (right and bottom exclusive).
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  const CFootingOutline* Outline = nullptr;
  int CoordinateCount = 0;                      // the shape's n: the sides whose bars are drawn
  const CFootingLayoutTable* Layout = nullptr;  // null: no bars
  bool BaseBars = false, SkirtBars = false;
};

// The figure: the box (3 pixels inside the frame) cleared white, the dotted axes through its
// centre, then, scaled so that the extent fills three quarters of the box height and the
// extents' centre lies on the axes, the outline through the leading vertices and the ticked
// kinds of bars. The extent is the width when the extents' centre in x is not left of the one
// in y, else the height; an extent of 0 draws the axes only.
CFootingPlan DimCheckFigure(const CDimCheckFigureInput& in);
