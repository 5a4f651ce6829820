// The rules behind the footing section's small dialogs: a side setting's fields into an entry
// with its used flag, the side names, the anchorage values, and the dimension
// check (coordinate rows, the refused outlines, the overlay and the figure's primitives).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/db/footingtables.h"
#include "members/footing/bargeometry.h"
#include "sections/basebarentry.h"
#include "sections/basedimcheck.h"

namespace {

// A side setting counts as used when its own diameter is given together with a pitch or a bar
// count, and one complete setting out of the two is enough. The two settings are judged apart: 13
// in the first and a pitch of 200 in the second make no usable bar, so Used stays 0.
TEST(BaseBarEntry, DialogToEntrySetsTheUsedFlag) {
  struct Case {
    const char* name;
    std::int32_t size0, piece0, pitch0, size1, piece1, pitch1;
    int used;
  };
  const Case cases[] = {
      {"diameter and pitch", 13, 0, 200, 0, 0, 0, 1},
      {"diameter and count", 13, 5, 0, 0, 0, 0, 1},
      {"no diameter", 0, 5, 200, 0, 0, 0, 0},
      {"diameter alone", 13, 0, 0, 0, 0, 0, 0},
      {"second setting alone", 0, 0, 0, 16, 0, 150, 1},
      {"a diameter in one, the pitch in the other", 13, 0, 0, 0, 0, 200, 0},
      {"nothing", 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CBaseBarFields f;
    f.Size0 = c.size0;
    f.Piece0 = c.piece0;
    f.Pitch0 = c.pitch0;
    f.Size1 = c.size1;
    f.Piece1 = c.piece1;
    f.Pitch1 = c.pitch1;
    const CPartBaseDetailEntry e = DialogToEntry(f);
    EXPECT_EQ(e.Used, c.used) << c.name;
    EXPECT_EQ(IsBaseEntryInUse(e), c.used == 1) << c.name;
    // The typed values go into the entry whether or not it counts as used: "diameter alone" keeps
    // Size0 = 13 with Used = 0, so the dialog's input is not lost.
    EXPECT_EQ(e.Size0, c.size0) << c.name;
    EXPECT_EQ(e.Pitch1, c.pitch1) << c.name;
  }
}

// Positions arrive as text and are read up to the first character that is no digit. A leading
// space is skipped and a minus sign kept, so "-40mm" gives -40, and text without leading digits
// gives 0 instead of an error.
TEST(BaseBarEntry, PositionsKeepTheirLeadingDigits) {
  CBaseBarFields f;
  f.StartPos0 = "150abc";
  f.EndPos0 = "abc";
  f.StartPos1 = " 75";
  f.EndPos1 = "-40mm";
  const CPartBaseDetailEntry e = DialogToEntry(f);
  EXPECT_EQ(e.StartPos0, 150);
  EXPECT_EQ(e.EndPos0, 0);
  EXPECT_EQ(e.StartPos1, 75);
  EXPECT_EQ(e.EndPos1, -40);
}

// The second argument picks the letter from Ａ to Ｈ, and an odd first argument adds 直交. An index of
// 8, one past Ｈ, gives an empty name.
TEST(BaseBarEntry, SideNames) {
  EXPECT_EQ(BaseSideText(0, 0), "Ａ部");
  EXPECT_EQ(BaseSideText(1, 7), "Ｈ部直交");
  EXPECT_EQ(BaseSideText(2, 1), "Ｂ部");
  EXPECT_EQ(BaseSideText(3, 2), "Ｃ部直交");
  EXPECT_EQ(BaseSideText(0, 8), "");
}

TEST(BaseBarEntry, AnchorValuesOfANewSectionAndBack) {
  CCtrlDBPartBase rs;
  CPartBaseRecord r;
  ASSERT_TRUE(rs.InitRecord(&r));
  const CBaseAnchorValues v = CBaseAnchorValues::FromRecord(r);
  EXPECT_EQ(v, (CBaseAnchorValues{20, 0, 40, 0, 15, 0, 0}));

  // The seven values all differ, so two fields written to the same place, or swapped in one
  // direction only, would fail the comparison after the round trip.
  const CBaseAnchorValues edited{25, 10, 35, 5, 12, 3, 2};
  CPartBaseRecord before = r;
  edited.ToRecord(&r);
  EXPECT_EQ(CBaseAnchorValues::FromRecord(r), edited);
  // Nothing else of the section changes.
  edited.ToRecord(&before);
  EXPECT_EQ(before, r);
}

TEST(BaseDimCheck, CoordinateRowsByShape) {
  // Indexed by shape type. Type 1 is the rectangle with four rows, type 7 the circle with the two
  // ends of its diameter, and type 8 the strip, which has no coordinates. A type past the table,
  // such as 12, gives 0 as well.
  const int counts[] = {3, 4, 5, 5, 6, 6, 8, 2, 0};
  for (int t = 0; t < 9; ++t) EXPECT_EQ(DimCheckCoordinateCount(t), counts[t]) << t;
  EXPECT_EQ(DimCheckCoordinateCount(12), 0);

  std::int32_t rows[8][2];
  // Row i holds (10 * i, -i), so a value shows which row and column it came from: row 3 must come
  // back as 30 and -3.
  for (int i = 0; i < 8; ++i) rows[i][0] = 10 * i, rows[i][1] = -i;
  const CFootingOutline o = StoreCoordinates(rows, 5);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(o.PointFlags[i], i < 5 ? 1 : 0) << i;
    EXPECT_EQ(o.Points[2 * i], 10 * i) << i;  // rows past n are kept as typed
    EXPECT_EQ(o.Points[2 * i + 1], -i) << i;
  }
  EXPECT_EQ(StoreCoordinates(rows, 0).PointFlags[0], 0);
}

// An outline that crosses itself, folds back or runs clockwise is refused by the check: the
// layout would lay no bars in it (or bars outside the footing).
TEST(BaseDimCheck, OutlinesTheLayoutCannotUseAreRefused) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> points;
    EOutlineFault fault;
  };
  // Vertices must run anticlockwise with y upwards: the clockwise rectangle has a signed area of
  // -2880000. Touching counts as crossing, so (1000, 0) lying on the first edge is refused. The
  // huge triangle guards the arithmetic: its differences reach 4000000000, too much for 32 bits,
  // and a product of two of them, 1.6e19, is too much even for a signed 64-bit integer.
  const Case cases[] = {
      {"rectangle", {{0, 0}, {2400, 0}, {2400, 1200}, {0, 1200}}, EOutlineFault::None},
      {"pentagon", {{0, 0}, {2000, 0}, {2000, 1000}, {1000, 1600}, {0, 1000}},
       EOutlineFault::None},
      {"concave but simple", {{0, 0}, {2000, 0}, {1000, 500}, {2000, 1000}, {0, 1000}},
       EOutlineFault::None},
      {"huge coordinates", {{-2000000000, -2000000000}, {2000000000, -2000000000},
                            {2000000000, 2000000000}}, EOutlineFault::None},
      {"self-crossing pentagon", {{0, 0}, {2000, 0}, {0, 1000}, {2000, 1000}, {1000, 1600}},
       EOutlineFault::Crossing},
      {"bow tie", {{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}}, EOutlineFault::Crossing},
      {"vertex on another edge", {{0, 0}, {2000, 0}, {2000, 1000}, {1000, 0}, {0, 1000}},
       EOutlineFault::Crossing},
      {"folds back", {{0, 0}, {2000, 0}, {1000, 0}, {0, 1000}}, EOutlineFault::Crossing},
      {"three on one line", {{0, 0}, {500, 0}, {1000, 0}}, EOutlineFault::Crossing},
      {"repeated vertex", {{0, 0}, {2400, 0}, {2400, 0}, {0, 1200}}, EOutlineFault::ZeroEdge},
      {"closing edge of zero length", {{0, 0}, {2400, 0}, {2400, 1200}, {0, 0}},
       EOutlineFault::ZeroEdge},
      {"clockwise rectangle", {{0, 0}, {0, 1200}, {2400, 1200}, {2400, 0}},
       EOutlineFault::Clockwise},
  };
  for (const Case& c : cases) {
    CFootingOutline o;
    int n = 0;
    for (const auto& [x, y] : c.points) {
      o.PointFlags[n] = 1;
      o.Points[2 * n] = x;
      o.Points[2 * n + 1] = y;
      ++n;
    }
    EXPECT_EQ(CheckDimOutline(o, n), c.fault) << c.name;
  }
  // A circle's two ends and a strip's empty outline are not checked.
  CFootingOutline same;
  EXPECT_EQ(CheckDimOutline(same, 2), EOutlineFault::None);
  EXPECT_EQ(CheckDimOutline(same, 0), EOutlineFault::None);
  // No fault gives an empty string and not a null pointer; EXPECT_STREQ tells the two apart.
  EXPECT_STREQ(OutlineFaultMessage(EOutlineFault::None), "");
  EXPECT_STREQ(OutlineFaultMessage(EOutlineFault::Clockwise), kMsgOutlineClockwise);
}

// Builds the record the figure tests start from. The outline has to be worked out from Size and
// written back with ToRecord, because the tests read it again through FromRecord. The checks in
// here are EXPECT, since ASSERT macros cannot be used in a function that returns a value.
CPartBaseRecord Rectangle2400x1200() {
  CCtrlDBPartBase rs;
  CPartBaseRecord r;
  rs.InitRecord(&r);
  r.Mark = "F1";
  r.Size[0] = 2400;
  r.Size[1] = 1200;
  r.Height = 800;
  CFootingOutline o;
  EXPECT_EQ(BuildFootingOutline(1, r.Size, &o), 1);
  o.ToRecord(&r);
  return r;
}

int CountPen(const CFootingPlan& fig, const CPlanPen& pen) {
  int n = 0;
  for (const CPlanPrimitive& p : fig.Items) n += p.Pen == pen;
  return n;
}

TEST(BaseDimCheck, TheExtentFillsThreeQuartersOfTheBoxCentredOnTheAxes) {
  const CPartBaseRecord r = Rectangle2400x1200();
  const CFootingOutline o = CFootingOutline::FromRecord(r);
  CDimCheckFigureInput in;
  in.Right = 406;
  in.Bottom = 306;
  in.Outline = &o;
  in.CoordinateCount = 4;
  const CFootingPlan fig = DimCheckFigure(in);
  // Frame, two axes, four edges.
  ASSERT_EQ(fig.Items.size(), 7u);
  EXPECT_EQ(fig.Items[0], (PlanShape(EPlanShape::Fill, 3, 3, 402, 302, kPlanFramePen)));
  EXPECT_EQ(fig.Items[1], (PlanShape(EPlanShape::Line, 3, 153, 403, 153, kPlanCentrePen)));
  EXPECT_EQ(fig.Items[2], (PlanShape(EPlanShape::Line, 203, 3, 203, 303, kPlanCentrePen)));
  // The scale is in millimetres per pixel. The 2400 mm width is set against the 300 pixels of the
  // box's height, not its 400 of width, and 4 / 3 leaves a quarter free: 8 * 4 / 3 = 10.67, so
  // 2400 mm take 225 pixels.
  EXPECT_DOUBLE_EQ(fig.Scale, 2400.0 / 300 * 4 / 3);
  // The start values lie outside the figure on the wrong side, so the first edge replaces all
  // four.
  int left = 1000, right = -1000, top = 1000, bottom = -1000;
  for (size_t k = 3; k < fig.Items.size(); ++k) {
    const CPlanPrimitive& p = fig.Items[k];
    EXPECT_EQ(p.Pen, kPlanOutlinePen);
    left = std::min({left, p.X1, p.X2});
    right = std::max({right, p.X1, p.X2});
    top = std::min({top, p.Y1, p.Y2});
    bottom = std::max({bottom, p.Y1, p.Y2});
  }
  // 2400 mm span 225 pixels, three quarters of the 300-pixel box; 1200 mm half of that.
  EXPECT_NEAR(right - left, 225, 1);
  EXPECT_NEAR(bottom - top, 112, 1);
  EXPECT_NEAR((left + right) / 2.0, 203, 1);
  EXPECT_NEAR((top + bottom) / 2.0, 153, 1);
  // The first edge is side a, along the bottom, from vertex 0 to 1.
  EXPECT_LT(fig.Items[3].X1, fig.Items[3].X2);
  // Pixel y grows downwards while the outline's y grows upwards, so the edge at y = 0 has the
  // largest pixel y.
  EXPECT_EQ(fig.Items[3].Y1, bottom);
}

TEST(BaseDimCheck, ScaleFollowsTheCentresNotTheExtents) {
  // Wider than high, but its centre in x lies left of its centre in y: scaled by the height.
  CFootingOutline o;
  // The centre is at x = 0 and y = 600, so the height decides: 1200 / 200 * 4 / 3 = 8. The width
  // of 2000 would have given 13.3.
  const std::int32_t pts[][2] = {{-1000, 0}, {1000, 0}, {1000, 1200}, {-1000, 1200}};
  for (int i = 0; i < 4; ++i) {
    o.PointFlags[i] = 1;
    o.Points[2 * i] = pts[i][0];
    o.Points[2 * i + 1] = pts[i][1];
  }
  CDimCheckFigureInput in;
  in.Right = 206;
  in.Bottom = 206;
  in.Outline = &o;
  in.CoordinateCount = 4;
  EXPECT_DOUBLE_EQ(DimCheckFigure(in).Scale, 1200.0 / 200 * 4 / 3);

  // A circle's diameter is drawn there and back; nothing flagged draws the axes only.
  CFootingOutline circle;
  const std::int32_t dims[8] = {1501};
  ASSERT_EQ(BuildFootingOutline(7, dims, &circle), 1);
  in.Outline = &circle;
  in.CoordinateCount = 2;
  const CFootingPlan fig = DimCheckFigure(in);
  ASSERT_EQ(fig.Items.size(), 5u);
  EXPECT_EQ(fig.Items[3].X1, fig.Items[4].X2);
  EXPECT_EQ(fig.Items[3].X2, fig.Items[4].X1);
  CFootingOutline none;
  // CoordinateCount is still 2 here, so it is the missing point flags that keep the edges out and
  // leave the scale at 0.
  in.Outline = &none;
  EXPECT_EQ(DimCheckFigure(in).Items.size(), 3u);
  EXPECT_EQ(DimCheckFigure(in).Scale, 0);
}

TEST(BaseDimCheck, TheOverlayShowsTheTickedKindsOfBars) {
  CPartBaseRecord r = Rectangle2400x1200();
  // The entry goes through DialogToEntry so that its used flag is set from the diameter and pitch.
  r.Details[0][0] = DialogToEntry([] {
    CBaseBarFields f;
    f.Size0 = 13;
    f.Pitch0 = 200;
    return f;
  }());
  r.SkirtSize = 13;
  r.SkirtPitch = 200;
  auto table = std::make_unique<CFootingLayoutTable>();
  // The layout has to be filled before the figure is drawn. The input holds only pointers to the
  // table and the outline, so both must outlive each DimCheckFigure call.
  LayOutSectionBars(r, table.get());
  const CFootingOutline o = CFootingOutline::FromRecord(r);
  CDimCheckFigureInput in;
  in.Right = 406;
  in.Bottom = 306;
  in.Outline = &o;
  in.CoordinateCount = 4;
  in.Layout = table.get();
  EXPECT_EQ(DimCheckFigure(in).Items.size(), 7u);  // nothing ticked: the outline only
  in.BaseBars = true;
  const CFootingPlan base = DimCheckFigure(in);
  EXPECT_GT(CountPen(base, kDimCheckBaseBarPen), 5);
  EXPECT_EQ(CountPen(base, kPlanSkirtBarPen), 0);
  in.BaseBars = false;
  in.SkirtBars = true;
  const CFootingPlan skirt = DimCheckFigure(in);
  EXPECT_EQ(CountPen(skirt, kDimCheckBaseBarPen), 0);
  EXPECT_GT(CountPen(skirt, kPlanSkirtBarPen), 0);

  // Laid out again from a strip footing, the table holds no bar.
  CPartBaseRecord strip = r;
  // The record still has its base and skirt bars and the table still holds the rectangle's layout,
  // so zero counts show that the strip type lays nothing and that old results are cleared.
  strip.TypeIndex = 8;
  LayOutSectionBars(strip, table.get());
  for (int g = 0; g < CFootingLayoutTable::kGroups; ++g) EXPECT_EQ(table->Counts[g], 0) << g;
}

}  // namespace
