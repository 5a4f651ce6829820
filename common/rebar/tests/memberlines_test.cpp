// Which stored lines a recalculation may take: a line goes to the chosen member that claims it
// most, only when no member left out claims it as much (those are counted as unclear); a row
// found earlier is deleted only while its member's key still claims it; a registration whose key
// changes leaves behind only the lines nobody else claims.
#include <gtest/gtest.h>

#include "common/db/database.h"
#include "common/db/testing/dbfixture.h"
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
  EXPECT_EQ(found.ByMember, (std::map<std::int32_t, std::vector<std::int64_t>>{
                                {1, {bar1}}, {3, {dowel3, bar3}}}));

  // Dowels at both ends: floor 1's dowel line is as much floor 1's as floor 2's.
  const std::map<std::int32_t, CMemberLinesKey> both{
      {1, Wall(1, true, true)}, {2, Wall(2, true, true)}, {3, Wall(3, true, true)}};
  found = FindMemberLines(*Db(), both, {2});
  EXPECT_EQ(found.RowIds, (std::vector<std::int64_t>{bar2}));
  EXPECT_EQ(found.Unclear, 2);
  // Both chosen: taken by the first that claims it most.
  found = FindMemberLines(*Db(), both, {2, 1});
  EXPECT_EQ(found.ByMember, (std::map<std::int32_t, std::vector<std::int64_t>>{
                                {1, {bar1}}, {2, {dowel2, bar2}}}));
  EXPECT_EQ(found.Unclear, 1);  // floor 3 shares floor 2's dowels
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
  EXPECT_TRUE(LinesLeftByKeyChange(*Db(), keys, 5, s9).empty()) << "a new registration";
  // Another registration still claims them.
  keys[3] = keys[2];
  EXPECT_TRUE(LinesLeftByKeyChange(*Db(), keys, 2, s9).empty());
}

}  // namespace
