// Span and column-end entry rules of the registration dialog, and the extra-thickness rule table.
#include <gtest/gtest.h>

#include <optional>

#include "common/db/testing/dbfixture.h"
#include "common/db/girderaddrules.h"
#include "common/db/takeoffsettings.h"
#include "members/beam/girderapp.h"
#include "common/db/girderregistration.h"
#include "members/beam/girderspanentry.h"
#include "common/db/testing/nofault.h"
#include "common/db/testing/filledcolumns.h"

namespace {

// SplitSize shares a size between the two sides of the line. Centred, both sides get size / 2 and
// whatever they held is overwritten: 601 gives 300 and 300, dropping 1, and -5 gives -2 and -2.
// Otherwise the side named by the placement keeps its value and the other gets the rest: 600 with
// 200 on the first side leaves 400. The rest is not clamped, so size 0 with 150 on the first side
// gives -150.
TEST(GirderSpanEntry, SplitSizeAboutTheLine) {
  struct Case {
    const char* name;
    std::int32_t size;
    int placement;
    std::int32_t first, second;  // before
    std::int32_t wantFirst, wantSecond;
  };
  const Case cases[] = {
      {"centred 600", 600, kPlaceCentre, 9, 9, 300, 300},
      {"centred 601 rounds toward zero", 601, kPlaceCentre, 0, 0, 300, 300},
      {"left 200 of 600", 600, kPlaceFirst, 200, 0, 200, 400},
      {"right 100 of 600", 600, kPlaceSecond, 0, 100, 500, 100},
      {"not found: left end keeps its part", 0, kPlaceFirst, 150, 0, 150, -150},
      {"negative centred", -5, kPlaceCentre, 0, 0, -2, -2},
  };
  for (const Case& c : cases) {
    // SplitSize changes its last two arguments in place, so each case works on copies of its const
    // inputs.
    std::int32_t first = c.first, second = c.second;
    SplitSize(c.size, c.placement, first, second);
    EXPECT_EQ(first, c.wantFirst) << c.name;
    EXPECT_EQ(second, c.wantSecond) << c.name;
  }
}

// Text counts as a size only when it is digits throughout. A number too large for 32 bits is held
// at INT32_MAX instead of wrapping, while an empty text, a mark such as C1 or a blank between
// digits gives no size.
TEST(GirderSpanEntry, DigitsAreTheSize) {
  EXPECT_EQ(SizeFromDigits("600"), 600);
  EXPECT_EQ(SizeFromDigits("99999999999"), INT32_MAX);
  EXPECT_FALSE(SizeFromDigits(""));
  EXPECT_FALSE(SizeFromDigits("C1"));
  EXPECT_FALSE(SizeFromDigits("60 0"));
}

// A project with grid lines X1..X4 (6000, 7000, 5000) and Y1..Y2, and sections on floors 2 and 3.
class GirderLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* x[] = {"X1", "X2", "X3", "X4"};
    const std::int32_t lengths[] = {0, 6000, 7000, 5000};
    // The first index picks the axis, 1 for X and 0 for Y. The length stored with a line is its
    // distance from the line before it, so X1 holds 0 and X2 holds the 6000 between X1 and X2.
    for (int i = 0; i < 4; ++i) spans.Span[1][i] = {x[i], lengths[i]};
    spans.Span[0][0] = {"Y1", 0};
    spans.Span[0][1] = {"Y2", 8000};
    // Slots 4 to 49 stay unnamed. This one, at index 50, lets the length test reach the last grid
    // line.
    spans.Span[1][50] = {"X51", 4000};

    CPartChainRecord column;
    column.Mark = "C1";
    column.Floor = 2;
    column.SizeX = 600;
    column.SizeY = 700;
    app.m_ColumnSections.push_back(column);
    // push_back stored a copy, so the same record can be altered for the second section. C1 then
    // exists twice, with sizes that differ by floor and by side, and a wrong choice of either
    // shows in the result.
    column.Floor = 3;
    column.SizeX = 800;
    column.SizeY = 900;
    app.m_ColumnSections.push_back(column);
    CPartGirderRecord girder;
    girder.Mark = "G1";
    // Floor -1 lets the section be found from whichever floor the tests ask for, 0 as well as 3.
    girder.Floor = -1;
    girder.SizeX[0] = 400;
    girder.SizeY[0] = 900;
    app.m_GirderSections.push_back(girder);
    CPartWallRecord wall;
    wall.Mark = "W1";
    wall.FloorIndex = 3;
    wall.Thickness = 200;
    app.m_WallSections.push_back(wall);
  }
  // gtest builds a new fixture object for each test, so a test may alter these tables without
  // affecting the others.
  CGirderApp app;
  CSpanTable spans;
};

// Part index 2 takes its columns from the floor below, 0 and 1 from the girder's own floor;
// direction 0 then reads SizeX and 1 reads SizeY. Floor 3 with part index 2 and direction 1 thus
// reaches C1 on floor 2 and gives 700. From floor 1 the search stays at floor 1, where no C1 is
// stored, and gives 0, the same answer as for an unknown mark.
TEST_F(GirderLookupTest, SupportSizeBySectionFloorAndDirection) {
  struct Case {
    const char* name;
    int floor, partIndex, direction;
    const char* mark;
    std::int32_t want;
  };
  const Case cases[] = {
      {"梁 on floor 3 takes columns of floor 2", 3, 2, 0, "C1", 600},
      {"along Y the other side", 3, 2, 1, "C1", 700},
      {"基礎梁 on floor 3 takes floor 3", 3, 0, 0, "C1", 800},
      {"基礎小梁 likewise", 3, 1, 1, "C1", 900},
      {"floor 1 girder looks at floor 1 at least", 1, 2, 0, "C1", 0},
      {"a girder as support", 3, 2, 0, "G1", 400},
      {"a wall as support", 3, 2, 0, "W1", 200},
      {"unknown mark", 3, 2, 0, "C9", 0},
  };
  for (const Case& c : cases) {
    CSingleGirderRecord head;
    head.Floor = c.floor;
    head.PartIndex = c.partIndex;
    head.Direction = c.direction;
    EXPECT_EQ(LookupSupportSize(app, head, c.mark), c.want) << c.name;
  }
  CSingleGirderRecord head;
  head.Floor = 3;
  // A column end may hold a size instead of a mark. Digits are returned as they are without any
  // section, and an empty end counts as 0.
  EXPECT_EQ(ColumnEndSize(app, head, "600"), 600);
  EXPECT_EQ(ColumnEndSize(app, head, ""), 0);
  EXPECT_EQ(LookupGirderSize(app, 3, "G1", 0), 400);
  // The last argument picks the dimension: 0 gives SizeX[0], 400, and 1 gives SizeY[0], 900.
  EXPECT_EQ(LookupGirderSize(app, 0, "G1", 1), 900);
  EXPECT_EQ(LookupGirderSize(app, 3, "G9", 1), 0);
}

// A support or girder size is never read from a section table that could not be read, nor from
// a damaged section, as 0: the look-up tells it (CSettingUnreadable). A table the look-up does
// not reach (a column found first) and a size written as digits need none.
TEST_F(GirderLookupTest, SizesFromSectionsNotReadAreToldNeverZero) {
  const CDamagedDataException damage(CDamagedDataException::EDamage::Value, "[PartGirder]",
                                     "[SizeX0]", 1, "整数", 0, "/p/QVCONST.MDB");
  struct Case {
    const char* name;
    int kind;          // the cache spoiled
    bool table;        // its table not read, else its first entry damaged
    const char* mark;  // a support looked up on floor 3 (梁: columns of floor 2)
    std::optional<std::int32_t> support;  // none: told
  };
  const Case cases[] = {
      {"columns not read", kSectionColumn, true, "C1", std::nullopt},
      {"columns not read, a size of digits", kSectionColumn, true, "600", 600},
      {"walls not read, the column found first", kSectionWall, true, "C1", 600},
      {"walls not read, a mark found nowhere", kSectionWall, true, "C9", std::nullopt},
      {"a damaged girder section", kSectionGirder, false, "G1", std::nullopt},
      {"a damaged girder section, the column found first", kSectionGirder, false, "C1", 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new application object for each case keeps the damage set for one case out of the next.
    CGirderApp spoiled;
    spoiled.m_ColumnSections = app.m_ColumnSections;
    spoiled.m_GirderSections = app.m_GirderSections;
    spoiled.m_WallSections = app.m_WallSections;
    if (c.table)
      spoiled.m_SectionDamage[static_cast<std::size_t>(c.kind)].Table = "断面を読めません。";
    else
      spoiled.m_SectionDamage[static_cast<std::size_t>(c.kind)].Entries.emplace(0, damage);
    CSingleGirderRecord head;
    head.Floor = 3;
    head.PartIndex = 2;
    // Both outcomes are checked. A size returned where none is expected fails here, because a
    // number never equals an empty optional, and a throw where a size is expected fails in the
    // catch block.
    try {
      EXPECT_EQ(ColumnEndSize(spoiled, head, c.mark), c.support);
    } catch (const CSettingUnreadable& e) {
      EXPECT_FALSE(c.support.has_value()) << e.what();
      // Only a damaged entry can name its section, so the mark, the table and the file are looked
      // for in the message in that case alone.
      if (!c.table) {
        EXPECT_NE(std::string(e.what()).find(
                      "梁断面 G1（[PartGirder]）を読めません。\n/p/QVCONST.MDB の表 [PartGirder]"),
                  std::string::npos)
            << e.what();
      }
    }
  }
  CGirderApp spoiled;
  spoiled.m_GirderSections = app.m_GirderSections;
  spoiled.m_SectionDamage[kSectionGirder].Entries.emplace(0, damage);
  EXPECT_THROW(LookupGirderSize(spoiled, 3, "G1", 1), CSettingUnreadable);
  // With one damaged entry the table itself was read, so G9 is known to be absent and gives 0.
  // Once the whole table is marked unread below, its absence can no longer be told and the same
  // call throws.
  EXPECT_EQ(LookupGirderSize(spoiled, 3, "G9", 1), 0);
  spoiled.m_SectionDamage[kSectionGirder].Table = "梁断面（[PartGirder]）を読めません。";
  EXPECT_THROW(LookupGirderSize(spoiled, 3, "G9", 1), CSettingUnreadable);
}

TEST_F(GirderLookupTest, GridReferences) {
  struct Case {
    const char* text;
    const char* resolved;
  };
  const Case cases[] = {{"X3", "X3"}, {"x3", "X3"}, {"Y2", "Y2"}, {"X0", "X0"}, {"X", "X"},
                        {"Z3", "Z3"}, {"X9", "X9"}, {"X52", "X52"}, {"X999", "X999"}};
  // The slot of X3 gets a name unlike its reference, which proves that the result comes from the
  // table and is not the typed text echoed back.
  spans.Span[1][2].SpanName = "通り3";
  for (const Case& c : cases) {
    // A reference is a letter of either case and a number counted from 1, so x3 reads slot 2. Text
    // that leads to no named slot, such as X0, Z3 or X9, comes back unchanged.
    const std::string want = std::string(c.text) == "X3" || std::string(c.text) == "x3"
                                 ? "通り3"
                                 : c.resolved;
    EXPECT_EQ(ResolveGridName(spans, c.text), want) << c.text;
  }

  struct LengthCase {
    const char* left;
    const char* right;
    std::optional<std::int32_t> want;
  };
  // The sum takes the lengths stored after the left line up to and including the right one: X2 to
  // X4 is 7000 + 5000 = 12000. No value means that the left end is no grid line or that the axes
  // differ. Lines in reverse order, a right end that is no grid line, or one past the last line
  // give 0, so X50 to X60 does not return the 4000 reached on the way.
  const LengthCase lengths[] = {
      {"X1", "X3", 13000},          {"X2", "X4", 12000},
      {"x1", "X2", 6000},           {"X4", "X2", 0},
      {"X1", "C1", 0},              {"Y1", "X2", std::nullopt},
      {"", "X2", std::nullopt},     {"C1", "X2", std::nullopt},
      {"X50", "X51", 4000},         {"X50", "X60", 0},  // past the last grid line
      {"X60", "X70", 0},
  };
  for (const LengthCase& c : lengths)
    EXPECT_EQ(GridSpanLength(spans, c.left, c.right), c.want) << c.left << " " << c.right;
}

// A level of -100 or lower switches the top entry on. It stores the drop as a positive number, the
// girder width, and the clear span as first length: 6000 - 300 - 300 = 5400. A smaller drop clears
// these same fields again.
TEST(GirderSpanEntry, LoweredGirderSwitchesTopThickness) {
  CGirderSpanRecord span;
  span.Addition[0].Length[0][1] = 77;  // an unshown slot survives
  ApplyLoweredGirderRule(span, -150, ClearSpan(6000, 300, 300), 400);
  // This is a reference, so the checks after the later calls see the current values.
  const CGirderAddEntry& top = span.Addition[0];
  EXPECT_EQ(top.Status[0], 1);
  EXPECT_EQ(top.Level[0], 150);
  EXPECT_EQ(top.Wide[0], 400);
  EXPECT_EQ(top.Length[0][0], 5400);
  EXPECT_EQ(top.Length[0][1], 77);

  ApplyLoweredGirderRule(span, -99, 5400, 400);
  EXPECT_EQ(top.Status[0], 0);
  EXPECT_EQ(top.Level[0], 0);
  EXPECT_EQ(top.Wide[0], 0);
  EXPECT_EQ(top.Length[0][0], 0);
  // Exactly -100 already counts as lowered, whereas -99 above did not.
  ApplyLoweredGirderRule(span, -100, 100, 1);
  EXPECT_EQ(top.Status[0], 1);
}

// Builds a run whose marks show where each entry came from: span i is G0, G1 and so on, and end i
// is X1, X2 and so on. A run of n spans has n + 1 column ends, hence the <= in the second loop.
CGirderRegistration NumberedRun(int spans) {
  CGirderRegistration run;
  ClearGirderRegistration(run);
  run.Head.Continuous = spans;
  for (int i = 0; i < spans; ++i) run.Spans[i].GirderMark = "G" + std::to_string(i);
  for (int i = 0; i <= spans; ++i) run.ColumnEnds[i].SpanName = "X" + std::to_string(i + 1);
  return run;
}

TEST(GirderSpanEntry, DeleteAndInsertFrontSpan) {
  CGirderRegistration run = NumberedRun(3);
  // Spans and ends move down together by one, dropping G0 and X1. The slots freed at the end
  // return to their default state, so nothing stale stays beyond the new count.
  ASSERT_TRUE(DeleteFrontSpan(run));
  EXPECT_EQ(run.Head.Continuous, 2);
  EXPECT_EQ(run.Spans[0].GirderMark, "G1");
  EXPECT_EQ(run.Spans[1].GirderMark, "G2");
  EXPECT_EQ(run.Spans[2], CGirderSpanRecord{});
  EXPECT_EQ(run.ColumnEnds[0].SpanName, "X2");
  EXPECT_EQ(run.ColumnEnds[2].SpanName, "X4");
  EXPECT_EQ(run.ColumnEnds[3], CGirderChainRecord{});

  // Inserting moves everything up by one and leaves the front span and end blank; the deleted G0
  // and X1 do not come back.
  ASSERT_TRUE(InsertFrontSpan(run));
  EXPECT_EQ(run.Head.Continuous, 3);
  EXPECT_EQ(run.Spans[0], CGirderSpanRecord{});
  EXPECT_EQ(run.Spans[1].GirderMark, "G1");
  EXPECT_EQ(run.Spans[2].GirderMark, "G2");
  EXPECT_EQ(run.ColumnEnds[0], CGirderChainRecord{});
  EXPECT_EQ(run.ColumnEnds[1].SpanName, "X2");
  EXPECT_EQ(run.ColumnEnds[3].SpanName, "X4");

  // A run keeps at least one span and holds at most 50. Beyond either limit the call returns false
  // and leaves the whole run unchanged.
  CGirderRegistration one = NumberedRun(1);
  EXPECT_FALSE(DeleteFrontSpan(one));
  EXPECT_EQ(one, NumberedRun(1));
  CGirderRegistration full = NumberedRun(50);
  EXPECT_FALSE(InsertFrontSpan(full));
  EXPECT_EQ(full, NumberedRun(50));
  // Going from 49 to 50 spans fills the last slots: G48 moves to span 49 and X50 to end 50.
  CGirderRegistration fortyNine = NumberedRun(49);
  ASSERT_TRUE(InsertFrontSpan(fortyNine));
  EXPECT_EQ(fortyNine.Spans[49].GirderMark, "G48");
  EXPECT_EQ(fortyNine.ColumnEnds[50].SpanName, "X50");
  CGirderRegistration fifty = NumberedRun(50);
  ASSERT_TRUE(DeleteFrontSpan(fifty));
  EXPECT_EQ(fifty.Spans[48].GirderMark, "G49");
  EXPECT_EQ(fifty.Spans[49], CGirderSpanRecord{});
  EXPECT_EQ(fifty.ColumnEnds[49].SpanName, "X51");
  EXPECT_EQ(fifty.ColumnEnds[50], CGirderChainRecord{});
}

TEST(GirderSpanEntry, SequentialMovesAndScrolling) {
  EXPECT_FALSE(PreviousRunNumber(1));
  EXPECT_FALSE(PreviousRunNumber(0));
  EXPECT_EQ(PreviousRunNumber(2), 1);
  // The top row stays within 0 to 43 and a page is 8 rows. From 40 a page right would reach 48 and
  // stops at 43; from 5 a page left would reach -3 and stops at 0.
  EXPECT_EQ(ScrollTopRow(0, EScroll::LineLeft), 0);
  EXPECT_EQ(ScrollTopRow(0, EScroll::PageRight), 8);
  EXPECT_EQ(ScrollTopRow(40, EScroll::PageRight), 43);
  EXPECT_EQ(ScrollTopRow(5, EScroll::PageLeft), 0);
  EXPECT_EQ(ScrollTopRow(5, EScroll::Thumb, 99), 43);
  EXPECT_EQ(ScrollTopRow(5, EScroll::RightEnd), 43);
  EXPECT_EQ(ScrollTopRow(5, EScroll::LeftEnd), 0);
}

TEST(GirderSpanEntry, RowStates) {
  // With every input state true, only the position of a row relative to the end of the run can
  // switch it off.
  CRowStates all;
  all.Span.fill(true);
  all.End.fill(true);
  // Two spans from the top: span rows 0-1 and end rows 0-2 take input.
  CRowStates two = ComputeRowStates(0, 2, all);
  EXPECT_TRUE(two.Span[1]);
  EXPECT_FALSE(two.Span[2]);
  EXPECT_TRUE(two.End[2]);
  EXPECT_FALSE(two.End[3]);
  EXPECT_FALSE(two.End[8]);
  // The right end of a full run: spans 43..49 in rows 0-6, ends 43..50 in rows 0-7.
  CRowStates full = ComputeRowStates(kMaxTopRow, 50, all);
  for (int r = 0; r < 7; ++r) EXPECT_TRUE(full.Span[r]) << r;
  // Row 7 would show span 43 + 7 = 50, one past the last index 49, while end 50 does exist in that
  // row.
  EXPECT_FALSE(full.Span[7]);
  for (int e = 0; e < 8; ++e) EXPECT_TRUE(full.End[e]) << e;
  EXPECT_FALSE(full.End[8]);
}

// Reading skips a leading blank, accepts a sign and stops at the first character that is no digit,
// so "1 2" gives 1. Without digits the result is 0, and a value out of range is held at the
// nearest 32-bit limit.
TEST(GirderAddRules, LeadingInteger) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"12abc", 12}, {"abc", 0}, {"", 0}, {" 35", 35}, {"-5", -5}, {"0", 0},
      {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}, {"1 2", 1}};
  for (const auto& [text, want] : cases) EXPECT_EQ(LeadingInteger(text), want) << text;
}

TEST(GirderAddRules, LoadDefaultsThenSaveOverTheFirstTwelveRows) {
  CProjectFixture fx;
  CGirderAddRuleTable rules = LoadGirderAddRules(fx.ProjectFolder(), dbtest::NoFault());
  for (const CGirderAddRule& rule : rules) EXPECT_EQ(rule, DefaultGirderAddRule());
  EXPECT_EQ(rules[0].MainSize, 16);
  EXPECT_EQ(rules[0].EstD, 35);

  // Each rule gets a different EstM, so rows stored or read in the wrong order would break the
  // comparison after reloading.
  for (int n = 0; n < kGirderAddRuleCount; ++n) rules[n].EstM = n + 1;
  ASSERT_TRUE(SaveGirderAddRules(fx.ProjectFolder(), rules));
  auto db = CDbConnection::Get(fx.ProjectDb());
  EXPECT_EQ(std::get<std::int64_t>(db->QueryValue("SELECT COUNT(*) FROM [MethodGirderAddition]")),
            12);
  EXPECT_EQ(LoadGirderAddRules(fx.ProjectFolder(), dbtest::NoFault()), rules);

  // Rows are matched by their stored order: a thirteenth row stays, and the rows' numbers are
  // rewritten 0..11.
  db->Exec("UPDATE [MethodGirderAddition] SET [PartIdx] = 7, [PosIdx] = 5 WHERE rowid = "
           "(SELECT MIN(rowid) FROM [MethodGirderAddition])");
  db->Exec("INSERT INTO [MethodGirderAddition] ([PartIdx], [EstD]) VALUES (3, 99)");
  dbtest::FillEveryTableAsWritten(*db);
  rules[0].EstD = 40;
  ASSERT_TRUE(SaveGirderAddRules(fx.ProjectFolder(), rules));
  EXPECT_EQ(std::get<std::int64_t>(db->QueryValue("SELECT COUNT(*) FROM [MethodGirderAddition]")),
            13);
  // The save leaves PosIdx alone, so the 5 set above is still there.
  EXPECT_EQ(std::get<std::int64_t>(db->QueryValue(
                "SELECT [PosIdx] FROM [MethodGirderAddition] ORDER BY rowid LIMIT 1")),
            5);
  // The thirteenth row says rule 3 and, read later, wins over the saved rule 3.
  CGirderAddRuleTable read = LoadGirderAddRules(fx.ProjectFolder(), dbtest::NoFault());
  // The first row was renumbered to 7 above. Reading 40 back as rule 0 shows that the save matched
  // it by position and restored its number.
  EXPECT_EQ(read[0].EstD, 40);
  EXPECT_EQ(read[3].EstD, 99);
}

TEST(GirderAddRules, FailedSaveReportsAndKeepsTheTable) {
  CProjectFixture fx;
  CGirderAddRuleTable rules = LoadGirderAddRules(fx.ProjectFolder(), dbtest::NoFault());
  // The first save puts the twelve rows in place. The trigger below fires on updates only, so the
  // next save must find existing rows.
  ASSERT_TRUE(SaveGirderAddRules(fx.ProjectFolder(), rules));
  auto db = CDbConnection::Get(fx.ProjectDb());
  // The twelfth write fails: nothing of the save may be kept.
  db->Exec("CREATE TRIGGER stop BEFORE UPDATE ON [MethodGirderAddition] WHEN NEW.[PartIdx] = 11 "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  CGirderAddRuleTable changed = rules;
  // Every rule changes, so even one of the eleven updates made before the refused one would show
  // up in the reloaded table.
  for (CGirderAddRule& rule : changed) rule.EstD = 50;
  std::string error;
  EXPECT_FALSE(SaveGirderAddRules(fx.ProjectFolder(), changed, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(LoadGirderAddRules(fx.ProjectFolder(), dbtest::NoFault()), rules);

  CTempFolder empty;
  // Only the return value is checked, because error still holds the text of the failure above.
  EXPECT_FALSE(SaveGirderAddRules(empty.Path(), rules, &error));
}

}  // namespace
