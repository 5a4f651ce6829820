// The plan drawing's primitives: the scale rule, the pens of the outline (eccentric sides red and
// 2 pixels wide), which bars each drawing flag adds (base: groups with b = 0 and the diagonals;
// skirt: groups with b = 1), and a section without outline drawing only the frame.
#include <gtest/gtest.h>

#include "members/footing/footingcalc.h"
#include "members/footing/footingplan.h"
#include "members/footing/tests/footingmasters.h"
#include "members/footing/tests/footingproject.h"

namespace {
using namespace footingtest;

// Primitives carry no bar kind, so the tests tell them apart by comparing the whole pen.
int Count(const CFootingPlan& plan, const CPlanPen& pen) {
  int n = 0;
  for (const CPlanPrimitive& p : plan.Items) n += p.Pen == pen;
  return n;
}

// Holds one calculation whose section and layout the plan is drawn from. Each test starts with the
// rectangular section and no calculated bars; Calculate has to run before a plan can show any.
class FootingPlanTest : public ::testing::Test {
 protected:
  FootingPlanTest() : calc(masters, method, target, "") {
    method.UpperSpace = method.UnderSpace = 50;
    calc.m_Section = RectSection();
  }
  CFootingPlan Plan(bool base, bool skirt, const std::int32_t* eccentric = nullptr) {
    CFootingPlanInput in;
    // 406 x 306 pixels, less a margin of 3 on each side, leave the 400 x 300 named here, with the
    // clip area starting at 13 and 23.
    in.Left = 10, in.Top = 20, in.Right = 416, in.Bottom = 326;  // drawn area 400 x 300
    in.Section = &calc.m_Section;
    in.Eccentric = eccentric;
    in.Layout = calc.m_Layout.get();
    in.BaseBars = base;
    in.SkirtBars = skirt;
    return FootingPlanPrimitives(in);
  }
  void Calculate() {
    CProcDataArray lines;
    calc.LayOutAndGenerate(Registration(1, "F1", 0), lines);
    // A failed ASSERT leaves only this helper, not the calling test, so the tests check the bar
    // counts again before relying on them.
    ASSERT_FALSE(lines.empty());
  }
  // Sums the sixteen groups sharing one b: two values of a, four of e and two of c. The plan must
  // draw this many primitives in the matching pen.
  int Bars(int b) const {
    int n = 0;
    for (int a = 0; a < 2; ++a)
      for (int e = 0; e < 4; ++e)
        for (int c = 0; c < 2; ++c) n += calc.m_Layout->Counts[CFootingLayoutTable::Group(a, e, b, c)];
    return n;
  }

  // These three are declared before calc because members are constructed in declaration order and
  // calc's constructor takes them; they are also destroyed after it.
  CMasterStore masters = Masters();
  CBaseMethodRecord method;
  CCalcTargetSettings target;
  CFootingCalc calc;
};

TEST_F(FootingPlanTest, FrameCentreLinesAndTheOutlineScaledToTheArea) {
  const CFootingPlan plan = Plan(false, false);
  EXPECT_EQ(plan.ClipLeft, 13);
  EXPECT_EQ(plan.ClipBottom, 323);
  // The background fill, two centre lines and the four sides of the rectangle.
  ASSERT_EQ(plan.Items.size(), 7u);
  EXPECT_EQ(plan.Items[0], (PlanShape(EPlanShape::Fill, 13, 23, 412, 322, kPlanFramePen)));
  EXPECT_EQ(plan.Items[1], (PlanShape(EPlanShape::Line, 13, 173, 413, 173, kPlanCentrePen)));
  EXPECT_EQ(plan.Items[2], (PlanShape(EPlanShape::Line, 213, 23, 213, 323, kPlanCentrePen)));
  // The wider x extent 2400 over 4/3 of the height: 10.67 mm a pixel, the centre on (213, 173).
  EXPECT_DOUBLE_EQ(plan.Scale, 2400.0 / 300 * 4 / 3);
  // At 10.67 mm a pixel the 2400 x 1200 outline is 225 x 112.5 pixels. Half of each around (213,
  // 173) gives x 100.5 to 325.5 and y 116.75 to 229.25, cut to whole pixels. The side at y = 0 is
  // the lower one, as pixels count downwards.
  EXPECT_EQ(plan.Items[3], (PlanShape(EPlanShape::Line, 100, 229, 325, 229, kPlanOutlinePen)));
  EXPECT_EQ(plan.Items[4], (PlanShape(EPlanShape::Line, 325, 229, 325, 116, kPlanOutlinePen)));
  // The last side must close the outline by ending on the first vertex.
  EXPECT_EQ(plan.Items[6].X2, 100);
  EXPECT_EQ(plan.Items[6].Y2, 229);
}

TEST_F(FootingPlanTest, ATickedSideIsRedAndTwoPixelsWide) {
  // Entry k belongs to the side that starts at vertex k, drawn as item 3 + k: entries 0 and 2 turn
  // items 3 and 5 red.
  const std::int32_t eccentric[8] = {1, 0, 1, 0, 0, 0, 0, 0};
  const CFootingPlan plan = Plan(false, false, eccentric);
  EXPECT_EQ(plan.Items[3].Pen, kPlanEccentricPen);
  EXPECT_EQ(plan.Items[3].Pen.Width, 2);
  EXPECT_EQ(plan.Items[4].Pen, kPlanOutlinePen);
  EXPECT_EQ(plan.Items[5].Pen, kPlanEccentricPen);
  EXPECT_EQ(plan.Items[6].Pen, kPlanOutlinePen);
}

TEST_F(FootingPlanTest, EachDrawingFlagAddsItsOwnBars) {
  Calculate();
  // With a count of 0 the cases below could not tell a drawn group from one left out, so all three
  // kinds have to be present.
  ASSERT_GT(Bars(0), 0);
  ASSERT_GT(Bars(1), 0);
  ASSERT_GT(calc.m_Layout->DiagonalCount, 0);

  struct Case {
    bool base, skirt;
    int baseBars, diagonals, skirtBars;
  };
  const Case cases[] = {
      {false, false, 0, 0, 0},
      {true, false, Bars(0), calc.m_Layout->DiagonalCount, 0},
      {false, true, 0, 0, Bars(1)},
      {true, true, Bars(0), calc.m_Layout->DiagonalCount, Bars(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "base " << c.base << " skirt " << c.skirt);
    const CFootingPlan plan = Plan(c.base, c.skirt);
    EXPECT_EQ(Count(plan, kPlanBaseBarPen), c.baseBars);
    EXPECT_EQ(Count(plan, kPlanDiagonalPen), c.diagonals);
    EXPECT_EQ(Count(plan, kPlanSkirtBarPen), c.skirtBars);
    EXPECT_EQ(Count(plan, kPlanOutlinePen), 4);
    // The total also catches primitives drawn in a pen that the counts above do not look for.
    EXPECT_EQ(plan.Items.size(), 7u + c.baseBars + c.diagonals + c.skirtBars);
  }
  // Every bar lies inside the outline's pixels.
  for (const CPlanPrimitive& p : Plan(true, true).Items) {
    // The fill and the centre lines span the whole drawing area, so only the outline and the bars
    // are held to its pixel range.
    if (p.Pen == kPlanFramePen || p.Pen == kPlanCentrePen) continue;
    for (int x : {p.X1, p.X2}) EXPECT_TRUE(x >= 100 && x <= 325) << x;
    for (int y : {p.Y1, p.Y2}) EXPECT_TRUE(y >= 116 && y <= 229) << y;
  }
}

TEST_F(FootingPlanTest, WithoutOutlineOnlyTheFrameIsDrawn) {
  calc.m_Section = StripSection();  // no range: no vertex
  const CFootingPlan plan = Plan(true, true);
  EXPECT_EQ(plan.Items.size(), 3u);
  EXPECT_EQ(plan.Scale, 0);
  // No section at all: the same.
  CFootingPlanInput in;
  // The input has neither section nor layout here, and the drawing must cope with both missing.
  in.Right = 100, in.Bottom = 100;
  EXPECT_EQ(FootingPlanPrimitives(in).Items.size(), 3u);
}

TEST_F(FootingPlanTest, ARoundSectionIsOneCircle) {
  CPartBaseRecord& s = calc.m_Section;
  // Starts from an empty record, so that no size, vertex or bar of the rectangle stays behind in
  // the round section.
  s = CPartBaseRecord{};
  s.TypeIndex = 7;
  s.Size[0] = 1800;
  CFootingOutline o;
  ASSERT_EQ(BuildFootingOutline(7, s.Size, &o), 1);
  o.ToRecord(&s);
  const CFootingPlan plan = Plan(false, false);
  // The two vertices of a round outline give one ellipse after the three frame items, not two
  // sides.
  ASSERT_EQ(plan.Items.size(), 4u);
  const CPlanPrimitive& circle = plan.Items[3];
  EXPECT_EQ(circle.Shape, EPlanShape::Ellipse);
  EXPECT_EQ(circle.Pen, kPlanOutlinePen);
  EXPECT_EQ(circle.X2 - circle.X1, circle.Y2 - circle.Y1);
  EXPECT_GT(circle.X2 - circle.X1, 100);
}

}  // namespace
