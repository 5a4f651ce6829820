// FootingSections' rules: the list cells over a real project database (side a's base bars read
// in one pass), copy and delete with the bar rows, the plausibility questions of the editor, the
// copy of its fields into a section, the outline kept in step with shape and sizes, and the
// sketch's primitives per shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/db/database.h"
#include "common/db/testing/dbfixture.h"
#include "sections/footingsectionkind.h"
#include "sections/footingsectionrules.h"
#include "sections/footingsketch.h"

namespace {

// Takes the defaults from InitRecord rather than from the bare struct. The list test relies on
// them: its first section sets neither floor nor shape and is shown as 各階共通 and 四角形.
CPartBaseRecord NewSection() {
  CPartBaseRecord s;
  CCtrlDBPartBase().InitRecord(&s);
  return s;
}

// The fixed start and end positions, one of them negative and in the second setting, give the
// whole-record comparisons of the copy test something beyond size, count and pitch to lose.
CPartBaseDetailEntry Entry(std::int32_t size, std::int32_t piece, std::int32_t pitch) {
  CPartBaseDetailEntry e;
  e.Used = 1;
  e.Size0 = size;
  e.Piece0 = piece;
  e.Pitch0 = pitch;
  e.StartPos0 = 50;
  e.EndPos1 = -20;
  return e;
}

class FootingSectionsTest : public ::testing::Test {
 protected:
  FootingSectionsTest() {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.m_Floors.FloorName[3] = "3FL";
  }
  // The number comes from the record itself, so RcdNo must be set before the call. The record is
  // taken by value because SavePartBase wants a pointer to a modifiable one.
  void Store(CPartBaseRecord s) {
    ASSERT_TRUE(SavePartBase(fx.ProjectFolder(), s.RcdNo, &s)) << s.RcdNo;
  }
  // EXPECT_TRUE is needed because GoogleTest's ASSERT macros cannot be used in a function that
  // returns a value. After a failed load the caller goes on with whatever the record then holds.
  CPartBaseRecord Loaded(std::int32_t n) {
    CPartBaseRecord s;
    EXPECT_TRUE(LoadPartBase(fx.ProjectFolder(), n, &s)) << n;
    return s;
  }
  // Counts rows with plain SQL, past the load functions, so bar rows left behind without their
  // section are noticed too. The table name is joined into the statement, as a name cannot be a
  // bound parameter; the number is bound.
  std::int64_t Count(const std::string& table, std::int32_t n) {
    auto v = CDbConnection::Get(fx.ProjectDb())
                 ->QueryValue("SELECT COUNT(*) FROM " + table + " WHERE [RcdNo] = ?",
                              {std::int64_t{n}});
    // std::get throws if the value has another type, so a query that yields no integer ends the
    // test instead of counting as 0.
    return std::get<std::int64_t>(v);
  }

  CProjectFixture fx;
  CSectionRegisterApp app{ESectionKind::Footing};
  const ISectionKind& kind = FootingSectionKind();
};

TEST_F(FootingSectionsTest, CellsOfTheList) {
  CPartBaseRecord a = NewSection();
  a.RcdNo = 1;
  a.Mark = "F1";
  a.Size[0] = 1200, a.Size[1] = 1500, a.Size[3] = 900;  // Size[2] 0 ends the sizes
  a.Height = 800;
  a.SkirtSize = 13, a.SkirtPitch = 200;
  a.SideSize = 13, a.SidePiece = 2, a.SidePitch = 150;
  // Group 0, entry 0 is side a, the one the base bar cell shows: size 13, count 0 and pitch 200
  // become "D13 -0 @200".
  a.Details[0][0] = Entry(13, 0, 200);
  a.Details[0][1] = Entry(22, 9, 99);  // side b: not listed
  a.Details[1][0] = Entry(25, 9, 99);  // across side a: not listed
  Store(a);

  CPartBaseRecord b = NewSection();
  b.RcdNo = 2;
  b.Mark = "F2";
  b.FloorIndex = 3;
  b.TypeIndex = 8;
  b.Size[0] = 600;
  // With SkirtType 1 the cell reads 個別: and has no size or pitch, as the common skirt bars do not
  // apply.
  b.SkirtType = 1;
  // Size alone, with count and pitch left at 0, shortens the cell to "D10"; the first section
  // shows the full form "D13-2本@150".
  b.SideSize = 10;
  Store(b);

  CPartBaseRecord c = NewSection();
  // The gap after 2 makes the last check meaningful: LastRcdNo has to return the highest number,
  // 12, and not the row count, 3.
  c.RcdNo = 12;
  c.Mark = "F3";
  c.FloorIndex = 51;
  // Shape 9 and floor 51 lie outside their tables; the cells then read 形状不明 and 不明, and the row is
  // still listed.
  c.TypeIndex = 9;
  c.SkirtSize = 13;  // no pitch: no common skirt bars
  Store(c);

  const auto rows = kind.LoadRows(app);
  ASSERT_EQ(rows.size(), 3u);
  // Heights are padded to five places and bar sizes to two, so the blanks belong to the expected
  // text. A section without an entry for side a shows zeros, "D 0 -0 @0", rather than an empty
  // cell.
  const std::vector<std::vector<std::string>> expected = {
      {"0001", "F1", "各階共通", "四角形", "1200×1500", "  800", "D13 -0 @200", "共通:D13@200",
       "D13-2本@150"},
      {"0002", "F2", " 3:3FL", "布基礎", "600", "    0", "D 0 -0 @0", "個別:", "D10"},
      {"0012", "F3", "不明", "形状不明", "", "    0", "D 0 -0 @0", "無し", "無し"},
  };
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].Texts, expected[i]) << i;
  // Must match the nine cells of each expected row: a new column needs a heading as well as a
  // cell.
  EXPECT_EQ(kind.Columns().size(), 9u);
  EXPECT_EQ(kind.LastRcdNo(fx.ProjectFolder()), 12);
}

TEST_F(FootingSectionsTest, CopyWritesTheBarRowsAndDeleteClearsBothTables) {
  CPartBaseRecord a = NewSection();
  a.RcdNo = 4;
  a.Mark = "FA";
  a.Size[0] = 2400, a.Size[1] = 1200;
  a.PointFlags[0] = 1, a.Points[2] = 2400;
  // Two entries in different groups are in use, so the section should have exactly two rows in
  // PartBaseDetail; the unused entries get none.
  a.Details[0][2] = Entry(16, 0, 150);
  a.Details[3][5] = Entry(13, 4, 0);
  Store(a);

  // A number given twice is copied twice, giving 5 and 6. Section 9 does not exist and is reported
  // as skipped without ending the run.
  const CSectionCopyResult copied = CopySections(kind, fx.ProjectFolder(), {4, 4, 9});
  EXPECT_EQ(copied.Created, (std::vector<std::int32_t>{5, 6}));
  EXPECT_EQ(copied.Skipped, std::vector<std::int32_t>{9});
  // Unlike the column text, this one does not state how many sections were copied.
  EXPECT_EQ(SectionCopyDoneText(kind, copied),
            "複写しました！\n読み込めなかった断面 [9] は複写していません。");
  for (std::int32_t n : {5, 6}) {
    CPartBaseRecord copy = Loaded(n);
    EXPECT_EQ(copy.RcdNo, n);
    // Putting the source's number back lets one comparison cover every other field, bar entries
    // and outline included.
    copy.RcdNo = 4;
    EXPECT_EQ(copy, Loaded(4)) << n;
    EXPECT_EQ(Count("[PartBaseDetail]", n), 2) << n;
  }

  // Deletes the source and one copy. Copy 5, numbered between them, must keep its rows, which
  // shows that the copies share nothing with their source.
  DeleteSections(kind, fx.ProjectFolder(), {4, 6});
  for (std::int32_t n : {4, 6}) {
    EXPECT_EQ(Count("[PartBase]", n), 0) << n;
    EXPECT_EQ(Count("[PartBaseDetail]", n), 0) << n;
  }
  EXPECT_EQ(Count("[PartBaseDetail]", 5), 2);
  EXPECT_EQ(kind.LastRcdNo(fx.ProjectFolder()), 5);
}

// ---- the editor's rules ----

TEST(FootingSectionRules, QuestionsInTheirOrder) {
  const char* const center = "松葉筋のピッチがおかしいです！\n中断しますか？";
  const char* const diaPiece = "斜筋の本数がおかしいです！\n中断しますか？";
  const char* const sidePiece = "組立筋の本数がおかしいです！\n中断しますか？";
  const char* const sidePitch = "組立筋のピッチがおかしいです！\n中断しますか？";
  const char* const skirtPitch = "袴筋のピッチがおかしいです！\n中断しますか？";
  const char* const baseCount = "ベース筋の本数がおかしいです！\n中断しますか？";
  const char* const basePitch = "ベース筋のピッチがおかしいです！\n中断しますか？";
  const char* const skirtCount = "袴筋の本数がおかしいです！\n中断しますか？";

  // The setter is a plain function pointer, so the lambdas in the table cannot capture anything;
  // each one works on the record passed to it.
  struct Case {
    const char* name;
    void (*set)(CPartBaseRecord&);
    std::vector<const char*> questions;
  };
  const Case cases[] = {
      {"nothing given", [](CPartBaseRecord&) {}, {}},
      {"limits themselves pass",
       [](CPartBaseRecord& s) {
         // The largest accepted counts are 20 for the diagonal and side bars and 50 for an entry;
         // 50 is also the smallest accepted pitch other than 0.
         s.CenterPitch = 50, s.DiaPiece = 20, s.SidePiece = 20, s.SidePitch = 50;
         s.SkirtPitch = 50, s.Details[0][0].Piece0 = 50, s.Details[3][7].Pitch1 = 50;
       },
       {}},
      {"pitch of 40 everywhere",
       [](CPartBaseRecord& s) {
         // The skirt question appears twice because it has two sources: the common SkirtPitch,
         // asked before the entries, and Pitch1 of an entry in skirt group 2. Pitch0 in group 1
         // raises the base question between them.
         s.CenterPitch = 40, s.SidePitch = 40, s.SkirtPitch = 40, s.Details[1][4].Pitch0 = 40;
         s.Details[2][0].Pitch1 = 40;
       },
       {center, sidePitch, skirtPitch, basePitch, skirtPitch}},
      {"negative values",
       [](CPartBaseRecord& s) {
         // Zero means not given and passes, but a negative count or pitch is questioned like any
         // other value out of range.
         s.DiaPiece = -1, s.SidePiece = -3, s.CenterPitch = -100;
       },
       {center, diaPiece, sidePiece}},
      {"counts above their limits",
       [](CPartBaseRecord& s) { s.DiaPiece = 21, s.SidePiece = 21; },
       {diaPiece, sidePiece}},
      // Side c's second setting is checked although the side is not in use.
      {"base count 60 in side c's second setting",
       [](CPartBaseRecord& s) { s.Details[0][2].Piece1 = 60; },
       {baseCount}},
      {"each entry: counts, then pitches; base groups before skirt groups",
       [](CPartBaseRecord& s) {
         // The skirt entry is set first yet reported last, since groups 0 and 1 are gone through
         // before 2 and 3. Within entry [0][1] the count 70 of the second setting comes before the
         // pitch 10 of the first, so both counts are checked ahead of both pitches.
         s.Details[3][1].Piece0 = 51;
         s.Details[0][1].Pitch0 = 10;
         s.Details[0][1].Piece1 = 70;
       },
       {baseCount, basePitch, skirtCount}},
  };
  for (const Case& c : cases) {
    // Each case starts from the defaults, so a question can come only from the fields its setter
    // changed.
    CPartBaseRecord s = NewSection();
    c.set(s);
    const std::vector<const char*> got = FootingSectionQuestions(s);
    // The lengths must agree before the loop, which uses the index of one list on the other.
    ASSERT_EQ(got.size(), c.questions.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_STREQ(got[i], c.questions[i]) << c.name << " #" << i;
  }
}

// Fills the stored record and the editor's fields with differing values, so that a field taken
// from the wrong side shows up in the final comparison.
TEST(FootingSectionRules, FieldsReplaceOnlyWhatTheEditorShows) {
  CPartBaseRecord record = NewSection();
  record.Details[0][3] = Entry(13, 2, 200);
  record.Details[2][1] = Entry(10, 3, 0);
  record.PointFlags[0] = 1, record.Points[4] = 77;
  record.AnchStdType1 = 5, record.AnchTypeIndex = 2;

  CPartBaseRecord fields = NewSection();
  fields.RcdNo = 9, fields.Mark = "FX", fields.FloorIndex = 4, fields.TypeIndex = 6;
  for (int i = 0; i < 8; ++i) fields.Size[i] = 100 * (i + 1);
  fields.Height = 700, fields.SubHeight = 100, fields.CenterSize = 10, fields.CenterPitch = 300;
  fields.DiaSize = 13, fields.DiaPiece = 3, fields.SideSize = 10, fields.SidePiece = 2;
  fields.SidePitch = 200, fields.SkirtType = 1, fields.SkirtSize = 13, fields.SkirtPitch = 250;
  // Releasing a side clears its Used flag but keeps its bar values: the stored 13, 2 and 200 are
  // there again when the side is switched back on.
  fields.Details[0][3].Used = 0;  // the side button released
  fields.Details[1][6].Used = 1;
  // The stored entry has Used 1 and must keep it, as the flags are taken over for groups 0 and 1
  // alone.
  fields.Details[2][1].Used = 0;  // the skirt groups are not the editor's
  fields.AnchStdType1 = 99;

  // Starts as a full copy of the editor's fields, so number, mark, floor, shape, sizes and common
  // bars are expected to be taken over; the parts that stay are then put back from the record.
  CPartBaseRecord expected = fields;
  // What stays: the entries' values, the skirt groups, the outline and the anchorage.
  for (int g = 0; g < 4; ++g)
    for (int e = 0; e < 8; ++e) {
      const std::int32_t used = fields.Details[g][e].Used;
      expected.Details[g][e] = record.Details[g][e];
      if (g < 2) expected.Details[g][e].Used = used;
    }
  std::copy(std::begin(record.PointFlags), std::end(record.PointFlags), expected.PointFlags);
  std::copy(std::begin(record.Points), std::end(record.Points), expected.Points);
  expected.AnchStdType1 = 5, expected.AnchTypeIndex = 2;

  ApplyFootingSectionFields(fields, &record);
  EXPECT_EQ(record, expected);
}

// Vertex i has its x at Points[2i] and its y at Points[2i + 1]. The flags are set without gaps
// from index 0, so the first 0 ends the outline and coordinates behind it are ignored. No flag set
// gives an empty list.
std::vector<std::int32_t> Vertices(const CPartBaseRecord& r) {
  std::vector<std::int32_t> v;
  for (int i = 0; i < 8 && r.PointFlags[i]; ++i) {
    v.push_back(r.Points[2 * i]);
    v.push_back(r.Points[2 * i + 1]);
  }
  return v;
}

// The function's result tells whether the outline was recomputed. It compares the given shape and
// sizes with those in the record, so the test writes them into the record between calls; the steps
// build on each other and cannot be reordered.
TEST(FootingSectionRules, OutlineFollowsShapeAndSizes) {
  CPartBaseRecord r = NewSection();
  std::int32_t sizes[8] = {2400, 1200, 1000, 600, 0, 0, 0, 0};
  // A new section has no outline: the first redraw computes it.
  EXPECT_TRUE(SyncFootingSectionOutline(1, sizes, &r));
  // A 2400 and B 1200 span the rectangle, starting at the origin.
  EXPECT_EQ(Vertices(r), (std::vector<std::int32_t>{0, 0, 2400, 0, 2400, 1200, 0, 1200}));
  std::copy(sizes, sizes + 8, r.Size);
  r.TypeIndex = 1;
  // Unchanged shape and sizes keep a vertex adjusted by hand.
  r.Points[5] = 1250;
  EXPECT_FALSE(SyncFootingSectionOutline(1, sizes, &r));
  // Points[5] is the y of the third vertex, computed as 1200 and then moved to 1250.
  EXPECT_EQ(r.Points[5], 1250);
  // Another shape with the same sizes is recomputed: the pentagon has a fifth side.
  EXPECT_TRUE(SyncFootingSectionOutline(2, sizes, &r));
  // The corner at (2400, 1200) is replaced by the two vertices (2400, 600) and (1000, 1200), the
  // latter with C as its x. The hand-made 1250 is gone, as a recomputation discards adjustments.
  EXPECT_EQ(Vertices(r), (std::vector<std::int32_t>{0, 0, 2400, 0, 2400, 600, 1000, 1200, 0,
                                                    1200}));
  r.TypeIndex = 2;
  // A strip footing keeps the outline held before.
  const std::vector<std::int32_t> before = Vertices(r);
  // The shape does change here, from 2 to 8, but the strip footing counts as no recomputation and
  // the result is false.
  EXPECT_FALSE(SyncFootingSectionOutline(8, sizes, &r));
  EXPECT_EQ(Vertices(r), before);
  // Pentagon B with E at 0 has no outline.
  EXPECT_TRUE(SyncFootingSectionOutline(3, sizes, &r));
  // The result is true although no vertex remains: the old outline is cleared, not left standing
  // beside sizes it does not fit.
  EXPECT_TRUE(Vertices(r).empty());
  // A circle of 1,501: the two ends of its diameter.
  const std::int32_t round[8] = {1501};
  EXPECT_TRUE(SyncFootingSectionOutline(7, round, &r));
  // The circle is centred on the origin and its radius is rounded down: 1501 / 2 gives 750, so the
  // two ends are 1500 apart.
  EXPECT_EQ(Vertices(r), (std::vector<std::int32_t>{-750, 0, 750, 0}));
  // Changing one size replaces adjusted vertices.
  std::copy(round, round + 8, r.Size);
  r.TypeIndex = 7;
  // Stands for an adjustment by hand. The shape stays 7, so the new diameter of 1601 is the sole
  // reason for the recomputation, which gives 1601 / 2 = 800 on either side.
  r.Points[0] = -700;
  std::int32_t wider[8] = {1601};
  EXPECT_TRUE(SyncFootingSectionOutline(7, wider, &r));
  EXPECT_EQ(Vertices(r), (std::vector<std::int32_t>{-800, 0, 800, 0}));
}

// Dimensions and sides are independent counts: shape 5 has five dimensions but six sides. Indexes
// outside the shapes, 9 and -1, give 0 for both, so a caller offers no fields rather than failing.
TEST(FootingSectionRules, ShapesOfferTheirFieldsAndSides) {
  const struct {
    int shape, dimensions, sides;
  } cases[] = {{0, 2, 3}, {1, 2, 4}, {2, 4, 5}, {3, 5, 5}, {4, 6, 6},
               {5, 5, 6}, {6, 7, 8}, {7, 1, 1}, {8, 1, 4}, {9, 0, 0}, {-1, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(FootingShapeDimensionCount(c.shape), c.dimensions) << c.shape;
    EXPECT_EQ(FootingShapeSideCount(c.shape), c.sides) << c.shape;
    EXPECT_EQ(FootingShapeHasDiagonals(c.shape), c.shape == 1) << c.shape;
  }
}

// ---- the sketch ----

std::vector<std::string> Texts(const CFootingSketch& s, const CSketchPen& colour) {
  std::vector<std::string> texts;
  for (const CSketchItem& item : s.Items)
    if (item.Kind == ESketchItem::Text && item.Pen == colour) texts.push_back(item.Text);
  return texts;
}

TEST(FootingSketch, EachShapeNamesItsDimensionsAndSides) {
  // Each size differs from the others, so a value under the wrong letter is noticed. The eighth,
  // 400, is shown by no shape.
  const std::int32_t sizes[8] = {2400, 1200, 900, 800, 0, 600, 500, 400};
  const struct {
    int shape;
    std::vector<std::string> values, sides;
    int outlineLines;
  } cases[] = {
      {0, {"A:2400", "B:1200"}, {"ａ部", "ｂ部", "ｃ部"}, 3},
      {1, {"A:2400", "B:1200"}, {"ａ部", "ｂ部", "ｃ部", "ｄ部"}, 4},
      {2, {"A:2400", "B:1200", "C:900", "D:800"}, {"ａ部", "ｂ部", "ｃ部", "ｄ部", "ｅ部"}, 5},
      // The value 0 of E is shown as it is.
      {3, {"A:2400", "B:1200", "C:900", "D:800", "E:0"},
       {"ａ部", "ｂ部", "ｃ部", "ｄ部", "ｅ部"}, 5},
      {4, {"A:2400", "B:1200", "C:900", "D:800", "E:0", "F:600"},
       {"ａ部", "ｂ部", "ｃ部", "ｄ部", "ｅ部", "ｆ部"}, 6},
      {5, {"A:2400", "B:1200", "C:900", "D:800", "E:0"}, {"ａ部", "ｂ部", "ｄ部", "ｆ部"}, 6},
      {6, {"A:2400", "B:1200", "C:900", "D:800", "E:0", "F:600", "G:500"},
       {"ａ部", "ｃ部", "ｅ部", "ｇ部"}, 8},
      {7, {"A:2400"}, {"ａ部"}, 0},
      {8, {"A:2400"}, {}, 3},
      {9, {}, {}, 0},
  };
  for (const auto& c : cases) {
    const CFootingSketch s = FootingSketchPrimitives(c.shape, sizes, 10, 20, 310, 350);
    EXPECT_EQ(Texts(s, kSketchValueColour), c.values) << c.shape;
    EXPECT_EQ(Texts(s, kSketchSideColour), c.sides) << c.shape;
    const auto outline = std::count_if(s.Items.begin(), s.Items.end(), [](const CSketchItem& i) {
      return i.Kind == ESketchItem::Line && i.Pen == kSketchOutlinePen;
    });
    EXPECT_EQ(outline, c.outlineLines) << c.shape;
    // Guards the call of front(). Even the unknown shape 9 must yield an item, as its frame is
    // drawn first.
    ASSERT_FALSE(s.Items.empty());
    EXPECT_EQ(s.Items.front().Kind, ESketchItem::Frame);
    // The drawing box lies 3 pixels inside the frame: 10 + 3 = 13 on the left, 350 - 3 = 347 at
    // the bottom.
    EXPECT_EQ(s.Left, 13);
    EXPECT_EQ(s.Bottom, 347);
  }
}

TEST(FootingSketch, RectangleAndCircleAtTheirPlaces) {
  const std::int32_t sizes[8] = {2400, 1200};
  // Box 3 pixels inside the frame: L 3, T 3, R 297, B 327; W 294.
  const CFootingSketch rect = FootingSketchPrimitives(1, sizes, 0, 0, 300, 330);
  std::set<std::pair<int, int>> corners;
  for (const CSketchItem& i : rect.Items)
    if (i.Pen == kSketchOutlinePen) corners.insert({i.X1, i.Y1});
  // The corners are 50 pixels inside the box: 3 + 50 = 53 and 297 - 50 = 247 across, 53 and 327 -
  // 50 = 277 down. Collecting the start points of the lines in a set leaves their order open.
  EXPECT_EQ(corners, (std::set<std::pair<int, int>>{{53, 53}, {247, 53}, {247, 277}, {53, 277}}));
  // The value of A centred on its dimension line's midpoint, side a above the bottom edge.
  for (const CSketchItem& i : rect.Items) {
    // 150 is the middle of 53 and 247; 297 is 20 pixels below the bottom edge at 277.
    if (i.Text == "A:2400") { EXPECT_EQ(std::make_pair(i.X1, i.Y1), std::make_pair(150, 297)); }
    if (i.Text == "A:2400") { EXPECT_TRUE(i.SmallFont); }
    if (i.Text == "ａ部") { EXPECT_EQ(i.Place, ESketchPlace::Above); }
  }

  // The frame is higher than wide, so an ellipse fitted to both directions would fail the last
  // check.
  const CFootingSketch circle = FootingSketchPrimitives(7, sizes, 0, 0, 300, 330);
  const auto ellipse = std::find_if(circle.Items.begin(), circle.Items.end(),
                                    [](const CSketchItem& i) { return i.Kind == ESketchItem::Ellipse; });
  // Stops the test before the iterator is used, as the end of the list must not be dereferenced.
  ASSERT_NE(ellipse, circle.Items.end());
  // The height follows the width: a circle, not an ellipse.
  EXPECT_EQ(ellipse->X2 - ellipse->X1, ellipse->Y2 - ellipse->Y1);
}

}  // namespace
