// The joint count: conditions, groups, the count per floor and the list text.
#include "tools/weldaudit/weldaudit.h"

#include <gtest/gtest.h>

#include "common/db/database.h"
#include "common/db/takeofftables.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/filledcolumns.h"
#include "common/platform/guardedmain.h"

namespace {

// Size and grade codes overlap: 1003 is both D19 and SD345. Swapped arguments therefore compile
// and can even give a plausible row, so keep an eye on their order.
constexpr std::int32_t kD19 = 1003, kD22 = 1004, kSD345 = 1003, kSD390 = 1004;

// The defaults give a row that forms a group by itself and lands on floor 1. With a length from
// 5000 to 6500 its joints count as within the D19 range.
CJointRow ColumnRow(std::int32_t length, std::int32_t joints = 2,
                    std::int32_t floor = 1, std::int32_t size = kD19,
                    std::int32_t grade = kSD345) {
  CJointRow r;
  r.PartCode = 1004;
  r.FloorIndex = floor;
  r.MatrialCode = grade;
  r.SizeCode = size;
  r.TypeCode = 1001;
  r.TotalLength = length;
  r.PressJoiuntCount = joints;
  return r;
}

// Takes the place of the application's SizeValue, so the count can be tested without a database.
// Code 1003 gives kD[3], which is 19; a code outside 1000 to 1011 gives 0.
std::int32_t SeededDiameter(std::int32_t code) {
  static const int kD[] = {10, 13, 16, 19, 22, 25, 29, 32, 35, 38, 41, 51};
  return code >= 1000 && code <= 1011 ? kD[code - 1000] : 0;
}

// Runs the two steps in the order they depend on: the groups come first, because Count files its
// joints under them.
CJointCount CountOf(const std::vector<CJointRow>& rows,
                    const CJointConditions& conditions = DefaultJointConditions()) {
  CJointCount count;
  count.BuildGroups(rows);
  count.Count(rows, conditions, SeededDiameter);
  return count;
}

struct LengthCase {
  const char* name;
  std::int32_t length;
  std::int64_t within, above;
};

// Both ends of the range belong to it: 5000 and 6500 count as within, 6501 as above, and 4999 is
// counted in neither figure. The expected 2 is the joint count of the row, not a number of rows.
TEST(JointCount, LengthAgainstTheD19Range) {
  const LengthCase cases[] = {
      {"below the range", 4999, 0, 0},
      {"at the lower end", 5000, 2, 0},
      {"at the upper end", 6500, 2, 0},
      {"above the range", 6501, 0, 2},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CJointCount count = CountOf({ColumnRow(c.length)});
    ASSERT_EQ(count.Groups.size(), 1u);
    // The first index is the position of the group, the second the floor. ColumnRow puts its row
    // on floor 1.
    EXPECT_EQ(count.Table[0][1].Within, c.within);
    EXPECT_EQ(count.Table[0][1].Above, c.above);
    EXPECT_EQ(count.Total.Within, c.within);
    EXPECT_EQ(count.Total.Above, c.above);
  }
}

TEST(JointCount, DisabledDiameterCountsNothingButItsRangeIsChecked) {
  CJointConditions conditions = DefaultJointConditions();
  conditions[0].Enabled = false;
  EXPECT_EQ(CountOf({ColumnRow(6000)}, conditions).Total.Within, 0);
  EXPECT_TRUE(CheckJointConditions(conditions).empty());
  // 7000 lies over the D19 upper end of 6500. The entry is still disabled here, yet its range is
  // refused all the same.
  conditions[0].Lower = 7000;
  EXPECT_EQ(CheckJointConditions(conditions), "D19 入力に誤りがあります");
  conditions = DefaultJointConditions();
  // The later entry is spoiled before the earlier one, so the expected D29 message shows that the
  // table order decides which error is told, not the order of the edits.
  conditions[6].Lower = 3001;
  conditions[3].Lower = 5001;
  EXPECT_EQ(CheckJointConditions(conditions), "D29 入力に誤りがあります");  // first in order
}

// Floor 60 is filed under 50 and floor -3 under 0, so their joints stay in the table. FloorRows
// then names just the two floors that received joints, in ascending order.
TEST(JointCount, FloorsOutsideTheTableAreClamped) {
  const CJointCount count = CountOf({ColumnRow(6000, 3, 60), ColumnRow(6000, 5, -3)});
  EXPECT_EQ(count.Table[0][50].Within, 3);
  EXPECT_EQ(count.Table[0][0].Within, 5);
  EXPECT_EQ(count.FloorRows, (std::vector<int>{0, 50}));
}

// The shape code matters when groups are built but not when joints are counted. Alone, the 5071
// row yields no group; beside an ordinary row of the same size and grade its 4 joints join the
// other 1, giving 5. It stands first in the list, so the result does not hang on the order of the
// rows.
TEST(JointCount, ExcludedShapeMakesNoGroupButCountsInAnExistingOne) {
  CJointRow excluded = ColumnRow(6000, 4);
  excluded.TypeCode = 5071;
  EXPECT_TRUE(CountOf({excluded}).Groups.empty());
  const CJointCount count = CountOf({excluded, ColumnRow(6000, 1)});
  ASSERT_EQ(count.Groups.size(), 1u);
  EXPECT_EQ(count.Total.Within, 5);
}

TEST(JointCount, GroupRulesAndOrder) {
  CJointRow beam = ColumnRow(6000);
  beam.PartCode = 1007;
  CJointRow noJoints = ColumnRow(6000, 0);
  CJointRow secondSeries = ColumnRow(6000);
  secondSeries.MatrialTypeIndex = 1;
  // A grade of 0 must not show up as a group: the expected list has no pair with grade 0.
  CJointRow noGrade = ColumnRow(6000, 2, 1, kD19, 0);
  CJointRow kind1804 = ColumnRow(6000, 2, 1, kD22, kSD390);
  // Part code 1804 forms a group as 1004 does; this row is the sole source of the SD390 and D22
  // pair.
  kind1804.PartCode = 1804;
  const CJointCount count = CountOf({beam, noJoints, secondSeries, noGrade, kind1804,
                                     ColumnRow(6000, 1, 1, kD19, kSD390),
                                     ColumnRow(6000, 1, 1, kD19, kSD345)});
  // Each pair is listed once and in ascending order, although the rows arrive with the larger
  // pairs first. This data would sort the same with size or grade as the leading key.
  EXPECT_EQ(count.Groups, (std::vector<CJointGroup>{
                              {kSD345, kD19}, {kSD390, kD19}, {kSD390, kD22}}));
}

TEST(JointCount, MoreThanFiftyGroupsAreHeld) {
  // The count keeps every group, past fifty.
  std::vector<CJointRow> rows;
  // Sixty different grades of one size give sixty groups with one joint each, hence the total of
  // 60.
  for (int g = 0; g < 60; ++g) rows.push_back(ColumnRow(6000, 1, 1, kD19, 1100 + g));
  const CJointCount count = CountOf(rows);
  EXPECT_EQ(count.Groups.size(), 60u);
  EXPECT_EQ(count.Total.Within, 60);
}

TEST(JointCount, NoQualifyingRowLeavesOnlyTheTotalsRow) {
  CWeldSpliceAuditApp app;
  const CJointCount count = CountOf({});
  const auto rows = count.ListRows(app);
  ASSERT_EQ(rows.size(), 1u);
  // With no groups the row shrinks to its label and the grand total. Both numbers are padded to
  // five characters, the second inside the parentheses.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"合　　計", "    0(    0)"}));
}

// A line holds the floor name, one cell per group and the floor's total; the last line adds up the
// columns. A group without joints on a floor gives an empty cell instead of zeros, as D22 does on
// 1F. The length of 7000 is over the range, so its 3 joints appear in parentheses.
TEST(JointCount, ListRowsCarryFloorNamesCellsAndTotals) {
  CWeldSpliceAuditApp app;
  app.Floors.Reset(kWeldFloors);
  app.Floors.FloorName[1] = "1F";
  app.Floors.FloorName[2] = "2F";
  const CJointCount count = CountOf({ColumnRow(6000, 2, 1), ColumnRow(7000, 3, 2),
                                     ColumnRow(6000, 1, 2, kD22, kSD345)});
  const auto rows = count.ListRows(app);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"1F", "    2(    0)", "", "    2(    0)"}));
  EXPECT_EQ(rows[1],
            (std::vector<std::string>{"2F", "    0(    3)", "    1(    0)", "    1(    3)"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"合　　計", "    2(    3)", "    1(    0)",
                                               "    3(    3)"}));
}

// The widths follow 2600 / (n + 3), capped at 400, with 200 when there are no groups. One group
// would give 650 and three 433, so both are cut to 400; four give 371 and ten give 200. PrintPage
// uses the same rule on scaled values.
TEST(JointCount, PrintColumnWidth) {
  const std::pair<int, int> cases[] = {{0, 200}, {1, 400}, {3, 400}, {4, 371}, {10, 200}};
  for (auto [n, width] : cases) EXPECT_EQ(JointPrintColumnWidth(n), width) << n;
}

TEST(JointCount, GroupTitlesFromMastersOrCodes) {
  CWeldSpliceAuditApp app;
  app.Sizes = {CSizeEntry{kD19, "D19", 2.25, 19}};
  app.Materials = {CMatrialEntry{kSD345, "SD345", 0}};
  // A group is written grade first, while its title puts the size first and the grade in
  // parentheses.
  EXPECT_EQ(app.GroupTitle({kSD345, kD19}), "D19(SD345)");
  // A pair missing from the masters still gets a titled column.
  EXPECT_EQ(app.GroupTitle({1099, kD22}), "1004(1099)");
}

TEST(WeldSpliceAuditApp, StartUpLoadsTheTakeOffRows) {
  CProjectFixture fx;
  {
    CCtrlDBWorkFolder work;
    work.m_strFolder = fx.ProgramFolder();
    ASSERT_TRUE(work.StoreFolder(fx.ProjectFolder()));
    CCtrlDBAmountData rs;
    rs.m_strFolder = fx.ProjectFolder();
    CRecordsetOpen<CCtrlDBAmountData> open(rs);
    for (int i = 0; i < 3; ++i) {
      // Lengths of 5000, 6000 and 7000 with 2 joints each: the first two rows make the 4 within,
      // the last the 2 above.
      const CJointRow j = ColumnRow(5000 + i * 1000);
      CAmountDataRecord r;
      r.PartCode = j.PartCode;
      r.FloorIndex = j.FloorIndex;
      r.MatrialCode = j.MatrialCode;
      r.SizeCode = j.SizeCode;
      r.TypeCode = j.TypeCode;
      r.TotalLength = j.TotalLength;
      r.PressJoiuntCount = j.PressJoiuntCount;
      rs.AddNew();
      rs.Exchange(&r, 1);
      rs.m_RcdNo = i + 1;
      rs.Update();
    }
  }
  CWeldSpliceAuditApp app;
  ASSERT_EQ(app.StartUp(fx.ProgramFolder()), CWeldSpliceAuditApp::EStart::kReady);
  EXPECT_EQ(app.Rows.size(), 3u);
  EXPECT_EQ(app.SizeValue(kD19), 19);
  CJointCount count;
  count.BuildGroups(app.Rows);
  count.Count(app.Rows, DefaultJointConditions(),
              [&](std::int32_t code) { return app.SizeValue(code); });
  EXPECT_EQ(count.Total.Within, 4);
  EXPECT_EQ(count.Total.Above, 2);
  EXPECT_EQ(app.GroupTitle(count.Groups[0]), "D19(SD345)");
}

// StoreFolder is deliberately not called, so the start finds no project and says so through its
// return value, not by an exception.
TEST(WeldSpliceAuditApp, NoProjectFolderIsReported) {
  CProjectFixture fx;
  CWeldSpliceAuditApp app;
  EXPECT_EQ(app.StartUp(fx.ProgramFolder()), CWeldSpliceAuditApp::EStart::kNoProject);
}

// Take-off results, floors or site texts the count cannot read end the start naming them: the
// count is never made from rows read as 0 or printed under empty floors.
TEST(WeldSpliceAuditStart, WhatCannotBeReadEndsTheStartNamingIt) {
  struct Case {
    const char* name;
    // One SQL statement, run after the project has been shown to start normally.
    const char* spoil;  // on the project
    // Text that must occur somewhere in the failure message; the rest of the message is free to
    // change.
    const char* told;
  };
  const Case cases[] = {
      {"a size that is text", "INSERT INTO [AmountResult] ([SizeCode]) VALUES ('abc')",
       "[SizeCode]"},
      {"a length that is a blob", "INSERT INTO [AmountResult] ([TotalLength]) VALUES (x'01')",
       "[TotalLength]"},
      {"the results gone", "DROP TABLE [AmountResult]", "[AmountResult]"},
      {"a floor name that is a blob",
       "INSERT INTO [FloorInfo] ([Index], [FloorName]) VALUES (0, x'01')", "階層情報を読めません。"},
      {"a site text that is a blob", "UPDATE [Information] SET [ConstructionName] = x'01'",
       "物件情報を読めません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectFixture fx;
    CCtrlDBWorkFolder work;
    work.m_strFolder = fx.ProgramFolder();
    ASSERT_TRUE(work.StoreFolder(fx.ProjectFolder()));
    {
      // A start on the untouched project has to succeed first, so that a later failure can be put
      // down to the spoiling statement.
      CWeldSpliceAuditApp clean;
      EXPECT_EQ(clean.StartUp(fx.ProgramFolder()), CWeldSpliceAuditApp::EStart::kReady);
    }
    auto db = CDbConnection::Get(fx.ProjectDb());
    db->Exec(c.spoil);
    // The row spoiled is otherwise whole, as the take-off writes it.
    if (db->TableExists("AmountResult")) dbtest::FillAsWritten<CCtrlDBAmountData>(*db);
    // Lets go of this handle before the application starts on the same project.
    db.reset();
    CWeldSpliceAuditApp app;
    try {
      app.StartUp(fx.ProgramFolder());
      // Reached when no exception came, whatever value StartUp returned.
      ADD_FAILURE() << "the start went on";
    } catch (const rbapp::CStartFailure& e) {
      EXPECT_NE(std::string(e.what()).find(c.told), std::string::npos) << e.what();
    }
  }
}

}  // namespace
