// Which stored lines a recalculation may take: a line goes to the chosen member that claims it
// most, only when no member left out claims it as much (those are counted as unclear); a row
// found earlier is deleted only while its member's key still claims it; a registration whose key
// changes leaves behind only the lines nobody else claims.
#include <gtest/gtest.h>

#include "common/db/database.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/stepcount.h"
#include "common/rebar/memberlines.h"

namespace {

constexpr std::int32_t kKind = 1011;

// A wall on `floor`: all but dowels on its floor surely; dowels on its floor and the floor
// below surely or maybe.
CMemberLinesKey Wall(std::int32_t floor, bool upperSure, bool lowerSure) {
  CMemberLinesKey key{{kKind}, "X1", {"W1"}, floor};
  const std::vector<std::string> dowels{"さし筋"};
  key.On = {{floor, dowels, true, true},
            {floor, dowels, false, upperSure},
            {floor - 1, dowels, false, lowerSure}};
  return key;
}

TEST(MemberLinesKey, ClaimsByFloorAndName) {
  const CMemberLinesKey wall = Wall(2, false, true);
  struct Case {
    const char* name;
    std::int32_t kind, floor;
    const char *group, *mark, *line;
    ELineClaim expected;
  } cases[] = {
      {"own bar", kKind, 2, "X1", "W1", "縦筋", ELineClaim::Sure},
      {"own dowel, no upper dowels now", kKind, 2, "X1", "W1", "さし筋", ELineClaim::Maybe},
      {"lower dowel below", kKind, 1, "X1", "W1", "さし筋", ELineClaim::Sure},
      {"bar below", kKind, 1, "X1", "W1", "縦筋", ELineClaim::None},
      {"floor above", kKind, 3, "X1", "W1", "縦筋", ELineClaim::None},
      {"other mark", kKind, 2, "X1", "W2", "縦筋", ELineClaim::None},
      {"other group", kKind, 2, "X2", "W1", "縦筋", ELineClaim::None},
      {"other kind", 1001, 2, "X1", "W1", "縦筋", ELineClaim::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wall.Claim(c.kind, c.floor, c.group, c.mark, c.line), c.expected) << c.name;
  // Without floors listed: its floor, or any floor when it has none.
  CMemberLinesKey plain{{kKind}, "X1", {"W1"}, 2};
  EXPECT_EQ(plain.Claim(kKind, 2, "X1", "W1", "さし筋"), ELineClaim::Sure);
  EXPECT_EQ(plain.Claim(kKind, 1, "X1", "W1", "さし筋"), ELineClaim::None);
  plain.Floor.reset();
  EXPECT_EQ(plain.Claim(kKind, 7, "X1", "W1", "x"), ELineClaim::Sure);
}

class MemberLinesTest : public ::testing::Test {
 protected:
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }
  std::int64_t Line(std::int32_t floor, const std::string& mark, const std::string& name) {
    Db()->Exec("INSERT INTO [ProcData] ([PartCode], [FloorIndex], [Group], [Mark], [PartName]) "
               "VALUES (?, ?, 'X1', ?, ?)",
               {std::int64_t{kKind}, std::int64_t{floor}, mark, name});
    return Db()->LastInsertRowId();
  }
  std::int64_t Count() {
    return std::get<std::int64_t>(Db()->QueryValue("SELECT COUNT(*) FROM [ProcData]"));
  }
  CProjectFixture fx;
};

TEST_F(MemberLinesTest, AChosenMemberTakesWhatItClaimsMost) {
  // W1 on floors 1..3, lapped at the top and dowelled at the bottom.
  const std::map<std::int32_t, CMemberLinesKey> keys{
      {1, Wall(1, false, true)}, {2, Wall(2, false, true)}, {3, Wall(3, false, true)}};
  const std::int64_t bar1 = Line(1, "W1", "縦筋"), dowel2 = Line(1, "W1", "さし筋"),
                     bar2 = Line(2, "W1", "縦筋"), dowel3 = Line(2, "W1", "さし筋"),
                     bar3 = Line(3, "W1", "縦筋");
  Line(2, "W9", "縦筋");

  CFoundLines found = FindMemberLines(*Db(), keys, {2});
  EXPECT_EQ(found.RowIds, (std::vector<std::int64_t>{dowel2, bar2}));
  EXPECT_EQ(found.Unclear, 0);
  found = FindMemberLines(*Db(), keys, {3, 1});
  EXPECT_EQ(found.RowIds, (std::vector<std::int64_t>{bar1, dowel3, bar3}));

  // Dowels at both ends: floor 1's dowel line is as much floor 1's as floor 2's.
  const std::map<std::int32_t, CMemberLinesKey> both{
      {1, Wall(1, true, true)}, {2, Wall(2, true, true)}, {3, Wall(3, true, true)}};
  found = FindMemberLines(*Db(), both, {2});
  EXPECT_EQ(found.RowIds, (std::vector<std::int64_t>{bar2}));
  EXPECT_EQ(found.Unclear, 2);
}

// Members claiming a line equally are one unit with all of its lines: a chosen member brings
// in the members not chosen that share lines with it, through them the members those share
// with, and a member sharing nothing stays alone.
TEST_F(MemberLinesTest, MembersSharingLinesAreOneUnit) {
  const std::int64_t bar1 = Line(1, "W1", "縦筋"), dowel12 = Line(1, "W1", "さし筋"),
                     bar2 = Line(2, "W1", "縦筋"), dowel23 = Line(2, "W1", "さし筋"),
                     bar3 = Line(3, "W1", "縦筋");
  const std::int64_t twin = Line(5, "S1", "主筋"), twin2 = Line(5, "S1", "主筋");
  const std::int64_t alone = Line(6, "S2", "主筋");
  std::map<std::int32_t, CMemberLinesKey> keys{
      {1, Wall(1, true, true)}, {2, Wall(2, true, true)}, {3, Wall(3, true, true)},
      {7, {{kKind}, "X1", {"S1"}, 5}}, {8, {{kKind}, "X1", {"S1"}, 5}},
      {9, {{kKind}, "X1", {"S2"}, 6}}, {10, {{kKind}, "X1", {"S1"}, 5}},
      {11, {{kKind}, "X1", {"S1"}, 4}}};
  struct Case {
    const char* name;
    std::vector<std::int32_t> chosen;
    std::vector<CMemberUnit> units;
    std::vector<std::int32_t> added;
  } cases[] = {
      {"the middle wall brings both others",
       {2},
       {{{2, 1, 3}, {bar1, dowel12, bar2, dowel23, bar3}}},
       {1, 3}},
      {"all walls chosen",
       {3, 1, 2},
       {{{3, 1, 2}, {bar1, dowel12, bar2, dowel23, bar3}}},
       {}},
      {"one key thrice, and a member alone",
       {9, 8},
       {{{9}, {alone}}, {{8, 7, 10}, {twin, twin2}}},
       {7, 10}},
      {"the same mark on another floor", {11}, {{{11}, {}}}, {}},
      {"no key", {42}, {{{42}, {}}}, {}},
  };
  for (const Case& c : cases) {
    const CFoundUnits found = FindMemberUnits(*Db(), keys, c.chosen);
    ASSERT_EQ(found.Units.size(), c.units.size()) << c.name;
    for (std::size_t i = 0; i < c.units.size(); ++i) {
      EXPECT_EQ(found.Units[i].Members, c.units[i].Members) << c.name;
      EXPECT_EQ(found.Units[i].RowIds, c.units[i].RowIds) << c.name;
    }
    EXPECT_EQ(found.Added, c.added) << c.name;
  }
  // Without dowels at its foot the upper wall claims floor 2's dowels only maybe, less than the
  // wall below does: it shares nothing.
  keys[3] = Wall(3, true, false);
  const CFoundUnits found = FindMemberUnits(*Db(), keys, {3});
  ASSERT_EQ(found.Units.size(), 1u);
  EXPECT_EQ(found.Units[0].Members, std::vector<std::int32_t>{3});
  EXPECT_EQ(found.Units[0].RowIds, std::vector<std::int64_t>{bar3});
}

// A recalculation reads only the lines of its members' kinds, counted in SQLite's steps: beside
// 20,000 lines of another kind under the same group, mark and floor it takes a few dozen, not
// one or more per line of the table.
TEST_F(MemberLinesTest, OnlyTheLinesOfTheMembersKindsAreRead) {
  Db()->Exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 20000) "
             "INSERT INTO [ProcData] ([PartCode], [FloorIndex], [Group], [Mark], [PartName]) "
             "SELECT 1001, 2, 'X1', 'W1', '縦筋' FROM n");
  const std::int64_t own = Line(2, "W1", "縦筋"), own2 = Line(2, "W1", "横筋");
  const std::map<std::int32_t, CMemberLinesKey> keys{{1, {{kKind}, "X1", {"W1"}, 2}},
                                                     {2, {{kKind}, "X1", {"W2"}, 2}}};
  const char* const kRead = "SELECT rowid, [PartCode]";
  rbdbtest::TakeVmSteps(*Db(), kRead);
  const CFoundUnits units = FindMemberUnits(*Db(), keys, {1});
  EXPECT_LT(rbdbtest::TakeVmSteps(*Db(), kRead), 100);
  ASSERT_EQ(units.Units.size(), 1u);
  EXPECT_EQ(units.Units[0].RowIds, (std::vector<std::int64_t>{own, own2}));
  const CFoundLines lines = FindMemberLines(*Db(), keys, {1});
  EXPECT_LT(rbdbtest::TakeVmSteps(*Db(), kRead), 100);
  EXPECT_EQ(lines.RowIds, (std::vector<std::int64_t>{own, own2}));
}

TEST_F(MemberLinesTest, ARowIsDeletedOnlyWhileItsMemberStillClaimsIt) {
  const CMemberLinesKey key{{kKind}, "X1", {"W1"}, 2};
  const std::int64_t a = Line(2, "W1", "縦筋"), b = Line(2, "W1", "横筋");
  Line(2, "W2", "縦筋");
  // Row b now holds another member's line; a number that no longer exists is passed over.
  Db()->Exec("UPDATE [ProcData] SET [Mark] = 'W2' WHERE rowid = ?", {b});
  EXPECT_EQ(DeleteMemberLines(*Db(), key, {a, b, b + 100}), 1);
  EXPECT_EQ(Count(), 2);
}

TEST_F(MemberLinesTest, AChangedKeyLeavesTheLinesNobodyElseClaims) {
  const std::int64_t s1 = Line(3, "S1", "主筋");
  Line(3, "S1", "主筋");
  Line(2, "S1", "主筋");
  std::map<std::int32_t, CMemberLinesKey> keys{{1, {{kKind}, "X1", {"S1"}, 2}},
                                               {2, {{kKind}, "X1", {"S1"}, 3}}};
  const CMemberLinesKey s9{{kKind}, "X1", {"S9"}, 3};
  EXPECT_EQ(LinesLeftByKeyChange(*Db(), keys, 2, s9),
            (std::vector<std::int64_t>{s1, s1 + 1}));
  EXPECT_TRUE(LinesLeftByKeyChange(*Db(), keys, 2, keys[2]).empty()) << "key kept";
  // Only how surely lines are claimed changed (a wall's end types): the same member.
  CMemberLinesKey surer = keys[2];
  surer.On = {{3, {}, false, false}};
  EXPECT_TRUE(LinesLeftByKeyChange(*Db(), keys, 2, surer).empty()) << "same member";
  EXPECT_TRUE(LinesLeftByKeyChange(*Db(), keys, 5, s9).empty()) << "a new registration";
  // Another registration still claims them.
  keys[3] = keys[2];
  EXPECT_TRUE(LinesLeftByKeyChange(*Db(), keys, 2, s9).empty());
}

// A registration's own save takes, besides the lines of its key as shown, those its key still
// stored claims (its mark changed and was not saved yet), so its new lines replace them.
TEST_F(MemberLinesTest, TheSaveOfAChangedMarkFindsTheLinesOfTheStoredOne) {
  const std::int64_t s1 = Line(3, "S1", "主筋"), s1b = Line(3, "S1", "配力筋");
  const std::int64_t other = Line(3, "S2", "主筋");
  const std::map<std::int32_t, CMemberLinesKey> stored{{1, {{kKind}, "X1", {"S1"}, 3}},
                                                       {2, {{kKind}, "X1", {"S2"}, 3}}};
  auto keys = [&](const std::shared_ptr<CDbConnection>&) { return stored; };
  auto db = Db();
  EXPECT_EQ(StoredLinesFinder(keys, 1, {{kKind}, "X1", {"S9"}, 3})(db).RowIds,
            (std::vector<std::int64_t>{s1, s1b}));
  // Renamed to the mark another registration has: its lines are as much that one's.
  const CFoundLines onto = StoredLinesFinder(keys, 1, {{kKind}, "X1", {"S2"}, 3})(db);
  EXPECT_EQ(onto.RowIds, (std::vector<std::int64_t>{s1, s1b}));
  EXPECT_EQ(onto.Unclear, 1);
  (void)other;
}

}  // namespace
