// The slab registration rules: the input check, the rectangle of a side entry, the outline
// dialog's point count, the anchorage fields in force, the width of an edge's support mark (the
// girder looked up by its exact mark on the project) and the picture's primitives.
#include <gtest/gtest.h>

#include "common/db/sectionops.h"
#include "common/db/testing/dbfixture.h"
#include "members/slab/slabregister.h"
#include "members/slab/tests/slabproject.h"

namespace {

CStructSlabRecord Valid() {
  CStructSlabRecord r = slabtest::SlabRegistration(1, "S1", 2);
  return r;
}

TEST(SlabRegisterRules, CheckInputFirstFailureWins) {
  struct Case {
    const char* mark;
    int points, multiple;
    const char* message;
    int focus;
  };
  const Case cases[] = {
      {"S1", 4, 1, "", 0},
      {"", 0, 0, kMsgSlabNoMark, 1001},
      {"S1", 0, 0, kMsgSlabNoOutline, 0},
      {"S1", 3, 0, kMsgSlabNoMultiple, 1137},
      {"S1", 3, -2, kMsgSlabNoMultiple, 1137},
  };
  for (const Case& c : cases) {
    CStructSlabRecord r = Valid();
    r.Mark = c.mark;
    r.EnableNumber = c.points;
    r.Multiple = c.multiple;
    const CSlabInputError e = CheckSlabInput(r);
    EXPECT_EQ(e.Message, c.message) << c.mark << c.points << c.multiple;
    EXPECT_EQ(e.FocusId, c.focus);
  }
}

TEST(SlabRegisterRules, SidesGiveTheRectangle) {
  CStructSlabRecord r;
  r.EstData[2].GirderName = "G3";
  EXPECT_TRUE(ApplySlabSides(r, 3000, 0));  // the other side still 0: no outline
  EXPECT_EQ(r.EnableNumber, 0);
  EXPECT_EQ(r.Basis, 1);
  EXPECT_TRUE(ApplySlabSides(r, 3000, 5000));
  const std::int32_t rectangle[16] = {0, 0, 3000, 0, 3000, 5000, 0, 5000};
  EXPECT_TRUE(std::equal(rectangle, rectangle + 16, r.Points));
  EXPECT_EQ(r.EnableNumber, 4);
  EXPECT_EQ(r.Basis, 1);
  EXPECT_EQ(r.EstData[2].GirderName, "G3");  // anchorage kept
  // The same values again change nothing, a changed base edge and outline included.
  r.Basis = 3;
  r.Points[8] = 7;
  r.EnableNumber = 5;
  const CStructSlabRecord before = r;
  EXPECT_FALSE(ApplySlabSides(r, 3000, 5000));
  EXPECT_EQ(r, before);
  // One side back to 0 clears the outline.
  EXPECT_TRUE(ApplySlabSides(r, 0, 5000));
  EXPECT_EQ(r.EnableNumber, 0);
  for (std::int32_t v : r.Points) EXPECT_EQ(v, 0);
}

TEST(SlabRegisterRules, PointBoxesSetTheCount) {
  struct Case {
    int count, k;
    bool ticked;
    int want;
  };
  const Case cases[] = {{4, 5, true, 6}, {6, 1, false, 1}, {4, 2, true, 4},
                        {4, 6, false, 4}, {0, 0, true, 1}, {8, 0, false, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(SlabPointCountAfterBox(c.count, c.k, c.ticked), c.want)
        << c.count << " " << c.k << " " << c.ticked;
  std::int32_t points[16];
  for (int i = 0; i < 16; ++i) points[i] = i + 1;
  ClearSlabPointsFrom(points, 1);
  EXPECT_EQ(points[0], 1);
  EXPECT_EQ(points[1], 2);
  for (int i = 2; i < 16; ++i) EXPECT_EQ(points[i], 0) << i;
}

TEST(SlabRegisterRules, AnchorKinds) {
  CSlabEdgeEntry e;
  EXPECT_EQ(SlabAnchorRowStates(e, 0, 4), (CSlabAnchorRowStates{true, false, false}));
  ChooseSlabTopKind(e, kSlabAnchorFixed);
  EXPECT_EQ(e.EstTypeLowerIndex, kSlabAnchorFixed);
  EXPECT_EQ(SlabAnchorRowStates(e, 0, 4), (CSlabAnchorRowStates{true, true, true}));
  e.EstTypeLowerIndex = 2;  // フック at the bottom
  EXPECT_EQ(SlabAnchorRowStates(e, 0, 4), (CSlabAnchorRowStates{true, true, false}));
  // Rows beyond the edge count are out of force whatever their kinds.
  ChooseSlabTopKind(e, kSlabAnchorFixed);
  EXPECT_EQ(SlabAnchorRowStates(e, 4, 4), (CSlabAnchorRowStates{}));
  EXPECT_STREQ(kSlabAnchorKinds[kSlabAnchorFixed], "固定値");
}

TEST(SlabRegisterRules, EdgeMarkGivesTheWidth) {
  int queries = 0;
  SlabGirderWidthFn lookup = [&](const std::string& mark,
                                 std::int32_t floor) -> std::optional<std::int32_t> {
    ++queries;
    if (mark == "G1") return floor == 2 ? 450 : 400;
    if (mark == "BAD") throw CDBException("locked");
    return std::nullopt;
  };
  struct Case {
    const char* mark;
    std::int32_t width;  // shown before leaving
    const char* wantMark;
    std::int32_t wantWidth;
    int wantQueries;
  };
  CSlabEdgeEntry opened;
  opened.GirderName = "G1";
  opened.StdLength = 450;
  const Case cases[] = {
      {"250", 0, "250", 250, 0},
      {"G1", 0, "G1", 450, 1},
      {"G1", 450, "G1", 450, 0},  // unchanged: no query
      {"", 300, "", 300, 0},
      {"G9", 450, "", 0, 1},
      {"BAD", 450, "BAD", 0, 1},
      {"99999999999", 0, "99999999999", 0, 0},
  };
  for (const Case& c : cases) {
    queries = 0;
    CSlabEdgeEntry e;
    e.GirderName = c.mark;
    e.StdLength = c.width;
    LeaveSlabEdgeMark(e, opened, 2, lookup);
    EXPECT_EQ(e.GirderName, c.wantMark) << c.mark;
    EXPECT_EQ(e.StdLength, c.wantWidth) << c.mark;
    EXPECT_EQ(queries, c.wantQueries) << c.mark;
  }
}

// The project lookup takes exactly the mark, the floor's own row first, and binds the mark.
TEST(SlabRegisterRules, GirderWidthOnTheProject) {
  CProjectFixture fx;
  slabtest::WriteDefaultSettings(fx.ProjectFolder(), fx.ProgramFolder());
  auto girder = [](const char* mark, int floor, int width) {
    CPartGirderRecord g;
    CCtrlDBPartGirder::InitRecord(&g);
    g.Mark = mark;
    g.Floor = floor;
    g.SizeX[0] = width;
    return g;
  };
  int n = 0;
  for (CPartGirderRecord g : {girder("G1", -1, 400), girder("G1", 2, 450), girder("g2", -1, 500)})
    ASSERT_TRUE(SaveGirderSection(fx.ProjectFolder(), ++n, &g));
  const SlabGirderWidthFn width = ProjectGirderWidth(fx.ProjectFolder());
  EXPECT_EQ(width("G1", 2), 450);
  EXPECT_EQ(width("G1", 3), 400);
  EXPECT_EQ(width("G2", 3), std::nullopt);
  EXPECT_EQ(width("G1' OR '1'='1", 2), std::nullopt);
}

// The outline stays inside the frame whatever the frame's shape: its scale comes from both the
// frame's width and height (from the height alone a wide outline runs out of a narrow frame).
TEST(SlabRegisterRules, TheOutlineFitsItsFrame) {
  const struct {
    const char* name;
    int right, bottom;
    std::int32_t width, depth;  // mm
  } cases[] = {
      {"wide outline, narrow frame", 210, 410, 12000, 3000},
      {"deep outline, wide frame", 610, 210, 3000, 12000},
      {"square", 410, 410, 5000, 5000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CStructSlabRecord r = Valid();
    r.EnableNumber = 4;
    const std::int32_t corners[8] = {0, 0, c.width, 0, c.width, c.depth, 0, c.depth};
    std::copy(std::begin(corners), std::end(corners), r.Points);
    CSlabPictureInput in;
    in.Right = c.right, in.Bottom = c.bottom;
    in.Reg = &r;
    const CPlanPicture p = SlabPicturePrimitives(in);
    for (const CPlanPrimitive& item : p.Items) {
      if (item.Shape != EPlanShape::Line) continue;
      for (int x : {item.X1, item.X2}) {
        EXPECT_GE(x, p.ClipLeft);
        EXPECT_LE(x, p.ClipRight);
      }
      for (int y : {item.Y1, item.Y2}) {
        EXPECT_GE(y, p.ClipTop);
        EXPECT_LE(y, p.ClipBottom);
      }
    }
  }
}

TEST(SlabRegisterRules, Picture) {
  CStructSlabRecord r = Valid();  // 4,000 x 3,000
  CSlabPictureInput in;
  in.Right = 410, in.Bottom = 310;
  in.Reg = &r;
  CPlanPicture p = SlabPicturePrimitives(in);
  EXPECT_EQ(p.ClipLeft, 5);
  EXPECT_EQ(p.ClipBottom, 305);
  // Fill, cross, four edges with letters, four circles, the mark.
  ASSERT_EQ(p.Items.size(), 3u + 8u + 4u + 1u);
  EXPECT_EQ(p.Items[1].Pen, kSlabCrossPen);
  // 4,000 x 3,000 in 400 x 300 pixels x 4 / 3: the outline fills three quarters of the area.
  const double scale = 4000.0 / 400 * 4 / 3;
  EXPECT_DOUBLE_EQ(p.Scale, scale);
  const CPlanPrimitive& a = p.Items[3];
  EXPECT_EQ(a.Shape, EPlanShape::Line);
  EXPECT_EQ(a.Pen, kSlabEdgePen);
  EXPECT_EQ(a.X1, static_cast<int>(205 + (0 - 2000) / scale));
  EXPECT_EQ(a.Y1, static_cast<int>(155 - (0 - 1500) / scale));
  EXPECT_EQ(a.X2, static_cast<int>(205 + (4000 - 2000) / scale));
  EXPECT_EQ(p.Items[4].Text, "Ａ");
  EXPECT_TRUE(p.Items[4].Small);
  EXPECT_EQ(p.Items[11].Shape, EPlanShape::Ellipse);
  EXPECT_EQ(p.Items.back().Text, "S1");
  EXPECT_EQ(p.Items.back().X1, 205);

  // All points at (0, 0): the cross, the circles and the mark only.
  CStructSlabRecord flat = r;
  std::fill(std::begin(flat.Points), std::end(flat.Points), 0);
  in.Reg = &flat;
  p = SlabPicturePrimitives(in);
  ASSERT_EQ(p.Items.size(), 3u + 4u + 1u);
  for (int i = 3; i < 7; ++i) EXPECT_EQ(p.Items[i].Shape, EPlanShape::Ellipse);

  // Bars of the chosen groups only, centre bars in red; chair strokes with any group.
  auto table = std::make_unique<CSlabBarTable>();
  table->Counts[0] = 2, table->Counts[1] = 1, table->Counts[2] = 0, table->Counts[3] = 0;
  table->Kinds[0][0] = CSlabBarTable::kCentre, table->Kinds[0][1] = CSlabBarTable::kEnd;
  table->Kinds[1][0] = CSlabBarTable::kFull;
  table->PointCount = 3;
  in.Reg = &r;
  in.Table = table.get();
  EXPECT_EQ(SlabPicturePrimitives(in).Items.size(), 16u);  // no group chosen
  in.Groups[0] = true;
  p = SlabPicturePrimitives(in);
  ASSERT_EQ(p.Items.size(), 16u + 2u + 3u);
  EXPECT_EQ(p.Items[11].Pen, kSlabCentreBarPen);
  EXPECT_EQ(p.Items[12].Pen, kSlabBarPen);
  EXPECT_EQ(p.Items[13].Pen, kSlabChairPen);
  EXPECT_EQ(p.Items[13].X2 - p.Items[13].X1, 6);
}

}  // namespace
