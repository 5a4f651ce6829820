// Which stored lines a recalculation may take: a line goes to the chosen member that claims it
// most, only when no member left out claims it as much (those are counted as unclear), and a
// line entered by hand is nobody's; a line found earlier is deleted only while its row still
// holds it; the lines stored since a batch looked are found by their numbers, whatever rows they
// took; a registration whose key changes leaves behind only the lines nobody else claims.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "common/db/database.h"
#include "common/db/memberkinds.h"
#include "common/db/dbexception.h"
#include "common/db/procdata.h"
#include "common/db/procdataowner.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/stepcount.h"
#include "common/rebar/memberlines.h"
#include "common/rebar/procdatasave.h"
#include "common/db/testing/filledcolumns.h"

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

std::vector<std::int64_t> RowIdsOf(const std::vector<CStoredLine>& lines) {
  std::vector<std::int64_t> ids;
  for (const CStoredLine& l : lines) ids.push_back(l.RowId);
  return ids;
}

class MemberLinesTest : public ::testing::Test {
 protected:
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }
  // A line numbered after every line before it; its row id.
  std::int64_t Line(std::int32_t floor, const std::string& mark, const std::string& name) {
    Db()->Exec("INSERT INTO [ProcData] ([PartCode], [FloorIndex], [Group], [Mark], [PartName], "
               "[RcdNo]) VALUES (?, ?, 'X1', ?, ?, ?)",
               {std::int64_t{kKind}, std::int64_t{floor}, mark, name, ++m_number});
    dbtest::FillEveryTableAsWritten(*Db());
    return Db()->LastInsertRowId();
  }
  std::int64_t NumberOf(std::int64_t rowId) {
    return std::get<std::int64_t>(
        Db()->QueryValue("SELECT [RcdNo] FROM [ProcData] WHERE rowid = ?", {rowId}));
  }
  std::int64_t m_number = 0;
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
    struct CUnit {
      std::vector<std::int32_t> Members;
      std::vector<std::int64_t> RowIds;
    };
    std::vector<CUnit> units;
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
      EXPECT_EQ(RowIdsOf(found.Units[i].Lines), c.units[i].RowIds) << c.name;
    }
    EXPECT_EQ(found.Added, c.added) << c.name;
  }
  // Without dowels at its foot the upper wall claims floor 2's dowels only maybe, less than the
  // wall below does: it shares nothing.
  keys[3] = Wall(3, true, false);
  const CFoundUnits found = FindMemberUnits(*Db(), keys, {3});
  ASSERT_EQ(found.Units.size(), 1u);
  EXPECT_EQ(found.Units[0].Members, std::vector<std::int32_t>{3});
  EXPECT_EQ(RowIdsOf(found.Units[0].Lines), std::vector<std::int64_t>{bar3});
}

// A recalculation reads only the lines of its members' kinds, counted in SQLite's steps: beside
// 20,000 lines of another kind under the same group, mark and floor it takes under two hundred
// (its lines, and one seek of the index of about ten steps for each kind of damaged line it
// looks for in each kind family), not one or more per line of the table.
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
  EXPECT_LT(rbdbtest::TakeVmSteps(*Db(), kRead), 200);
  ASSERT_EQ(units.Units.size(), 1u);
  EXPECT_EQ(RowIdsOf(units.Units[0].Lines), (std::vector<std::int64_t>{own, own2}));
  const CFoundLines lines = FindMemberLines(*Db(), keys, {1});
  EXPECT_LT(rbdbtest::TakeVmSteps(*Db(), kRead), 200);
  EXPECT_EQ(lines.RowIds, (std::vector<std::int64_t>{own, own2}));
}

// A line of the members' kinds whose floor, group, mark or name is not of its column's type
// cannot be given to any member with certainty, nor left beside a member's new lines (a floor
// read as 0 would be no member's): the finders fail naming the table, the column and the row,
// the batch's and the window's alike; a number or a name is read only for a line a member
// claims.
TEST_F(MemberLinesTest, ALineWhoseKeyIsDamagedIsToldNeverReadAs0) {
  struct Case {
    const char* name;
    const char* column;
    const char* value;  // as SQL writes it
  } cases[] = {
      {"a floor that is no number", "[FloorIndex]", "'abc'"},
      {"a floor that is no whole number", "[FloorIndex]", "2.5"},
      {"a group that is no text", "[Group]", "X'00'"},
      {"a mark that is no text", "[Mark]", "X'00'"},
      {"a name that is no text", "[PartName]", "X'00'"},
      {"a number that is no number", "[RcdNo]", "'7x'"},
      // The walk over the kinds' families ends on each, a blob too (read back as a text, which
      // sorts before it).
      {"a kind that is a blob", "[PartCode]", "X'01'"},
      {"a kind that is a text", "[PartCode]", "'abc'"},
      {"a kind that is none", "[PartCode]", "NULL"},
      // None where every writer stores one: never a floor 0 nor a number 0.
      {"a floor that is none", "[FloorIndex]", "NULL"},
      {"a number that is none", "[RcdNo]", "NULL"},
  };
  const std::map<std::int32_t, CMemberLinesKey> keys{{1, {{kKind}, "X1", {"W1"}, 2}},
                                                     {2, {{kKind}, "X1", {"W2"}, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Db()->Exec("DELETE FROM [ProcData]");
    Line(2, "W1", "縦筋");
    const std::int64_t damaged = Line(2, "W1", "横筋");
    Line(2, "W2", "縦筋");
    Db()->Exec(std::string("UPDATE [ProcData] SET ") + c.column + " = " + c.value +
                   " WHERE rowid = ?",
               {damaged});
    for (const bool units : {true, false}) {
      SCOPED_TRACE(units ? "the batch's finder" : "the window's finder");
      try {
        if (units)
          FindMemberUnits(*Db(), keys, {1, 2});
        else
          FindMemberLines(*Db(), keys, {1});
        ADD_FAILURE() << "read as 0";
      } catch (const CDamagedDataException& e) {
        EXPECT_EQ(e.m_strTable, "[ProcData]");
        EXPECT_EQ(e.m_strColumn, c.column);
        EXPECT_EQ(e.m_nRow, damaged);
      }
    }
  }
}

TEST_F(MemberLinesTest, ALineIsDeletedOnlyWhileItsRowStillHoldsIt) {
  const CMemberLinesKey key{{kKind}, "X1", {"W1"}, 2};
  Line(2, "W1", "縦筋");
  Line(2, "W1", "横筋");
  const std::int64_t last = Line(2, "W1", "幅止筋");
  const CFoundUnits found = FindMemberUnits(*Db(), {{1, key}}, {1});
  ASSERT_EQ(found.Units.size(), 1u);
  ASSERT_EQ(found.Units[0].Lines.size(), 3u);
  // The last line is deleted and its row id goes to a new line of the same member (SQLite
  // reuses the largest row id): that line was not found and stays. The second line went too.
  Db()->Exec("DELETE FROM [ProcData] WHERE rowid = ?", {last});
  const std::int64_t again = Line(2, "W1", "幅止筋");
  ASSERT_EQ(again, last);
  Db()->Exec("DELETE FROM [ProcData] WHERE rowid = ?", {found.Units[0].Lines[1].RowId});
  EXPECT_EQ(DeleteStoredLines(*Db(), found.Units[0].Lines), 1);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(NumberOf(again), 4);
}

// A line entered by hand is no member's, whatever its kind, floor, group and mark: no finder
// takes it, and a batch's watch passes over it.
TEST_F(MemberLinesTest, ALineEnteredByHandIsNoMembers) {
  const CMemberLinesKey key{{kKind}, "X1", {"W1"}, 2};
  const std::int64_t calculated = Line(2, "W1", "縦筋");
  const std::int64_t hand = Line(2, "W1", "縦筋");
  MarkHandEntered(*Db(), NumberOf(hand), NumberOf(hand));
  const std::map<std::int32_t, CMemberLinesKey> keys{{1, key}};
  const CFoundUnits units = FindMemberUnits(*Db(), keys, {1});
  ASSERT_EQ(units.Units.size(), 1u);
  EXPECT_EQ(RowIdsOf(units.Units[0].Lines), std::vector<std::int64_t>{calculated});
  EXPECT_EQ(FindMemberLines(*Db(), keys, {1}).RowIds, std::vector<std::int64_t>{calculated});
  const CUnitLinesWatch watch(keys, units.Units);
  std::vector<std::int64_t> seen;
  const std::int64_t handLater = Line(2, "W1", "横筋");
  MarkHandEntered(*Db(), NumberOf(handLater), NumberOf(handLater));
  const std::int64_t later = Line(2, "W1", "横筋");
  watch.Scan(
      *Db(), 2, [](std::size_t, const CLineRecord&) { ADD_FAILURE() << "no record"; },
      [&](std::size_t, const CStoredLine& l) { seen.push_back(l.RowId); });
  EXPECT_EQ(seen, std::vector<std::int64_t>{later});
}

// The watch finds the lines numbered after the number it was given, also one that took the row
// id of a line deleted meanwhile, and answers the largest number given.
TEST_F(MemberLinesTest, TheWatchFindsLinesByNumberNotByRow) {
  const CMemberLinesKey key{{kKind}, "X1", {"W1"}, 2};
  Line(2, "W1", "縦筋");
  const std::int64_t top = Line(2, "W1", "横筋");
  const std::map<std::int32_t, CMemberLinesKey> keys{{1, key}};
  const CFoundUnits units = FindMemberUnits(*Db(), keys, {1});
  const CUnitLinesWatch watch(keys, units.Units);
  SetLastGivenRcdNo(*Db(), 2);
  Db()->Exec("DELETE FROM [ProcData] WHERE rowid = ?", {top});
  const std::int64_t reused = Line(2, "W1", "横筋");  // number 3 in row `top`
  ASSERT_EQ(reused, top);
  SetLastGivenRcdNo(*Db(), 3);
  std::vector<std::int64_t> numbers;
  EXPECT_EQ(watch.Scan(
                *Db(), 2, [](std::size_t, const CLineRecord&) { ADD_FAILURE() << "no record"; },
                [&](std::size_t unit, const CStoredLine& l) {
                         EXPECT_EQ(unit, 0u);
                         numbers.push_back(std::get<std::int64_t>(l.RcdNo));
                       }),
            3);
  EXPECT_EQ(numbers, std::vector<std::int64_t>{3});
}

TEST_F(MemberLinesTest, AChangedKeyLeavesTheLinesNobodyElseClaims) {
  const std::int64_t s1 = Line(3, "S1", "主筋");
  Line(3, "S1", "主筋");
  Line(2, "S1", "主筋");
  std::map<std::int32_t, CMemberLinesKey> keys{{1, {{kKind}, "X1", {"S1"}, 2}},
                                               {2, {{kKind}, "X1", {"S1"}, 3}}};
  const CMemberLinesKey s9{{kKind}, "X1", {"S9"}, 3};
  EXPECT_EQ(LinesLeftByKeyChange(*Db(), keys, 2, s9).RowIds,
            (std::vector<std::int64_t>{s1, s1 + 1}));
  EXPECT_EQ(LinesLeftByKeyChange(*Db(), keys, 2, keys[2]).Count(), 0) << "key kept";
  // Only how surely lines are claimed changed (a wall's end types): the same member.
  CMemberLinesKey surer = keys[2];
  surer.On = {{3, {}, false, false}};
  EXPECT_EQ(LinesLeftByKeyChange(*Db(), keys, 2, surer).Count(), 0) << "same member";
  EXPECT_EQ(LinesLeftByKeyChange(*Db(), keys, 5, s9).Count(), 0) << "a new registration";
  // Another registration still claims them.
  keys[3] = keys[2];
  EXPECT_EQ(LinesLeftByKeyChange(*Db(), keys, 2, s9).Count(), 0);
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

// What a member's save recorded is its own: the lines its record still names, never a line
// that took a row of one deleted since; under a changed identity they are left behind, under
// another kind ("仕訳") they stay the member's; the check list's save of a changed mark takes
// them as the stored mark's.
class LineRecordsTest : public MemberLinesTest {
 protected:
  static CMemberLinesKey Slab(const std::string& mark, std::vector<std::int32_t> kinds = {kKind}) {
    return {std::move(kinds), "X1", {mark}, 3, {}, EMemberProgram::Slab};
  }
  // Saves `count` lines of registration n under `key`; the rows it wrote.
  std::vector<std::int64_t> Save(std::int32_t n, const CMemberLinesKey& key, int count) {
    CProcDataArray lines(static_cast<std::size_t>(count));
    for (CProcDataRecord& l : lines) {
      l.PartCode = key.PartCodes.back();
      l.FloorIndex = *key.Floor;
      l.Group = key.Group;
      l.Mark = key.Marks.front();
      l.PartName = "主筋";
      l.TotalLength = l.PartLength[0] = 3000;
      l.Piece = l.SumPiece = l.Multiple = 1;
    }
    const std::optional<CLineRecord> owner = LinesOwner(n, key);
    CProcDataNumbering numbering;
    std::string error;
    int code = 0;
    EXPECT_TRUE(SaveToProcData(Db(), lines, numbering, error, code, ELinesChecked::No,
                               owner ? &*owner : nullptr))
        << error;
    std::vector<std::int64_t> rows;
    auto& st = Db()->Prepare("SELECT rowid FROM [ProcData] WHERE [RcdNo] > ? ORDER BY rowid");
    st.BindInt(1, numbering.LastRcdNo - count);
    while (st.Step()) rows.push_back(st.ColumnInt(0));
    st.Reset();
    return rows;
  }
};

TEST_F(LineRecordsTest, ARecordNamesOnlyTheLinesItsSaveWrote) {
  const std::map<std::int32_t, CMemberLinesKey> keys{{1, Slab("S1")}, {2, Slab("S2")}};
  Save(2, keys.at(2), 2);
  const std::vector<std::int64_t> own = Save(1, keys.at(1), 3);
  // The book deletes member 1's last line and another save takes its row id again.
  Db()->Exec("DELETE FROM [ProcData] WHERE rowid = ?", {own.back()});
  const std::vector<std::int64_t> later = Save(9, Slab("S9"), 3);
  ASSERT_EQ(later.front(), own.back()) << "the row id is given again";

  CFoundLines found = FindMemberLines(*Db(), keys, {1});
  EXPECT_EQ(found.Records.size(), 1u);
  EXPECT_EQ(found.RecordedLines, 2);
  EXPECT_TRUE(found.RowIds.empty()) << "nothing is looked up by key";
  CTransaction tx(Db());
  DeleteFoundLines(*Db(), found);
  tx.Commit();
  EXPECT_EQ(Count(), 5) << "S2's and S9's lines stay";
  EXPECT_EQ(FindMemberLines(*Db(), keys, {1}).Count(), 0);
}

TEST_F(LineRecordsTest, ALineFoundByKeyOnlyWhereNoRecordNamesIt) {
  // A line no member's save recorded (stored before the project kept records) is found by key,
  // before and after other members' saves recorded theirs.
  const std::int64_t older = Line(3, "S1", "主筋");
  const std::map<std::int32_t, CMemberLinesKey> keys{{1, Slab("S1")}, {2, Slab("S2")}};
  EXPECT_EQ(FindMemberLines(*Db(), keys, {1}).RowIds, std::vector<std::int64_t>{older});
  SetLastGivenRcdNo(*Db(), m_number);
  Save(2, keys.at(2), 2);
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(KeyedRanges(*Db()), (std::vector<CRcdNoRange>{{kMin, 1}, {4, kMax}}));
  EXPECT_EQ(KeyedRanges(*Db(), 1), (std::vector<CRcdNoRange>{{4, kMax}}));
  CFoundLines found = FindMemberLines(*Db(), keys, {1});
  EXPECT_EQ(found.RowIds, std::vector<std::int64_t>{older});
  EXPECT_EQ(found.RecordedLines, 0);
  // Member 2's lines are named by its record, not by its key.
  found = FindMemberLines(*Db(), keys, {2});
  EXPECT_TRUE(found.RowIds.empty());
  EXPECT_EQ(found.RecordedLines, 2);
}

// A batch reads only its program's records whole: another program's record keeps the lines it
// names from being found by key, whatever their kind and key, and the lines of a record whose
// registration is gone are found by key.
TEST_F(LineRecordsTest, AnotherProgramsRecordKeepsItsLinesAndAGoneRegistrationsAreFoundByKey) {
  const std::map<std::int32_t, CMemberLinesKey> keys{{1, Slab("S1")}};
  CMemberLinesKey footing = Slab("S1");
  footing.Program = EMemberProgram::Footing;
  Save(1, footing, 2);
  const std::vector<std::int64_t> gone = Save(5, Slab("S1"), 3);  // registration 5, deleted
  Save(1, keys.at(1), 1);
  Save(2, footing, 2);

  const CFoundLines found = FindMemberLines(*Db(), keys, {1});
  EXPECT_EQ(found.RecordedLines, 1);
  EXPECT_EQ(found.RowIds, gone);
  const CFoundUnits units = FindMemberUnits(*Db(), keys, {1});
  ASSERT_EQ(units.Units.size(), 1u);
  EXPECT_EQ(units.Units[0].Records.size(), 1u);
  std::vector<std::int64_t> byKey;
  for (const CStoredLine& line : units.Units[0].Lines) byKey.push_back(line.RowId);
  EXPECT_EQ(byKey, gone);
}

TEST_F(LineRecordsTest, AChangedIdentityLeavesItsRecordedLinesAndAnotherKindKeepsThem) {
  std::map<std::int32_t, CMemberLinesKey> keys{{1, Slab("S1")}, {2, Slab("S2")}};
  Save(1, keys.at(1), 2);
  EXPECT_EQ(LinesLeftByKeyChange(*Db(), keys, 1, Slab("S9")).Count(), 2);
  EXPECT_EQ(LinesLeftByKeyChange(*Db(), keys, 1, Slab("S1", {kKind, 1013})).Count(), 0)
      << "booked under another kind: the same member";

  auto stored = [&](const std::shared_ptr<CDbConnection>&) { return keys; };
  const CFoundLines renamed = StoredLinesFinder(stored, 1, Slab("S9"))(Db());
  EXPECT_EQ(renamed.Count(), 2);
  ASSERT_TRUE(renamed.Former);
  EXPECT_EQ(renamed.Former->Lines, 2);
  // Booked under 1013 by "仕訳" now: its lines stay its own, found by its record.
  const CFoundLines booked = StoredLinesFinder(stored, 1, Slab("S1", {kKind, 1013}))(Db());
  EXPECT_EQ(booked.Count(), 2);
}

// A record names only lines of its own program: one whose program is none of the suite's (it
// would name its lines for no finder, and every finder would pass its numbers over) or not the
// one whose kinds its lines are of (another program's record made this one's) is told by its
// table, column and row, and neither the batch's finder nor the window's nor the emptying of a
// program deletes a line through it. Lines booked by "仕訳" under the member's kind or under a
// kind no program writes are the record's own. The emptying, which knows no member's key, tells a
// record of another program's lines where no registration of its program holds its number and one
// of that program does; where one of its own does, the program's finder (the check run before the
// emptying) tells it.
TEST_F(LineRecordsTest, ARecordOfNoProgramOrOfAnotherProgramsLinesIsTold) {
  const std::map<std::int32_t, CMemberLinesKey> keys{{1, Slab("S1")}, {2, Slab("S2")}};
  CMemberLinesKey footing{{kFootingKind}, "X1", {"F1"}, 3, {}, EMemberProgram::Footing};
  Db()->Exec("INSERT INTO [SingleSlab] ([RcdNo]) VALUES (1), (2)");
  Db()->Exec("INSERT INTO [SingleBase] ([RcdNo]) VALUES (1), (3)");
  struct Case {
    const char* name;
    const char* program;  // as SQL writes it
    const char* member;
    bool toldByEmptying;  // a program none of the suite's: the emptying tells it too
  } cases[] = {
      {"below the first program", "-5", "1", true},
      {"past the last program", "99", "1", true},
      {"none", "NULL", "1", true},
      {"a text", "'abc'", "1", true},
      {"a fraction", "4.5", "1", true},
      {"the slab program's, of footing lines", "4", "1", false},
      {"the slab program's, of a footing's lines, a number no slab holds", "4", "3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteEveryLine(*Db());
    Save(1, keys.at(1), 2);
    Save(1, footing, 3);
    const std::int64_t record = std::get<std::int64_t>(
        Db()->QueryValue("SELECT rowid FROM [ProcDataOwner] WHERE [Program] = 0"));
    Db()->Exec(std::string("UPDATE [ProcDataOwner] SET [Program] = ") + c.program +
               ", [Member] = " + c.member + " WHERE rowid = ?", {record});
    auto told = [&](const std::function<void()>& run) {
      try {
        run();
        ADD_FAILURE() << "not told";
      } catch (const CDamagedDataException& e) {
        EXPECT_EQ(e.m_strTable, "[ProcDataOwner]");
        EXPECT_EQ(e.m_strColumn, "[Program]");
        EXPECT_EQ(e.m_nRow, record);
      }
    };
    told([&] { FindMemberUnits(*Db(), keys, {1, 2}); });
    told([&] { FindMemberLines(*Db(), keys, {1}); });
    // The footing program's finder: its member's record is another program's now.
    told([&] { FindMemberUnits(*Db(), {{1, footing}}, {1}); });
    if (c.toldByEmptying) told([&] { DeleteProgramLines(*Db(), {EMemberProgram::Slab}); });
    EXPECT_EQ(Count(), 5) << "no line deleted";
  }

  // Without its registration, a record of the program's own lines (an older project's, whose
  // registration was deleted before records were released with it) or a window's record is no
  // damage: the emptying deletes their lines.
  for (const bool window : {false, true}) {
    SCOPED_TRACE(window ? "a window's record" : "a gone registration's record");
    DeleteEveryLine(*Db());
    Save(1, keys.at(1), 2);
    CMemberLinesKey gone = Slab("S9");
    if (window) gone.Unsaved = NewUnsavedTag();
    Save(9, gone, 3);
    if (window) {
      CMemberLinesKey ofFooting = Slab("S8", {kFootingKind});
      ofFooting.Unsaved = gone.Unsaved;
      Save(8, ofFooting, 1);
    }
    EXPECT_NO_THROW(FindMemberUnits(*Db(), keys, {1, 2}));
    CTransaction tx(Db());
    DeleteProgramLines(*Db(), {EMemberProgram::Slab});
    tx.Commit();
    EXPECT_EQ(Count(), 0);
  }

  // Booked under the footing kind by "仕訳", or once under a kind no program writes.
  DeleteEveryLine(*Db());
  Save(1, Slab("S1", {kKind, kFootingKind}), 2);
  Save(2, Slab("S2", {kKind, 2907}), 2);
  const std::map<std::int32_t, CMemberLinesKey> booked{{1, Slab("S1", {kKind, kFootingKind})},
                                                       {2, Slab("S2")}};
  EXPECT_EQ(FindMemberLines(*Db(), booked, {1, 2}).RecordedLines, 4);
  // The footing program's finder leaves the slab's lines booked under its kind to the slab.
  const CFoundUnits footings = FindMemberUnits(*Db(), {{1, footing}}, {1});
  ASSERT_EQ(footings.Units.size(), 1u);
  EXPECT_TRUE(footings.Units[0].Records.empty());
  EXPECT_TRUE(footings.Units[0].Lines.empty());
}

// A registration's lines saved from its window under a key it does not store are its own by its
// record: the next batch replaces them. A saved key change deletes the lines left under the other
// key with the records naming them, or keeps them as no registration's by releasing those
// records: no record names lines its registration does not claim.
TEST_F(LineRecordsTest, ARegistrationsRecordsAreItsOwnWhateverIdentityTheyCarry) {
  const std::map<std::int32_t, CMemberLinesKey> keys{{1, Slab("S1")}, {2, Slab("S2")}};
  Save(2, keys.at(2), 1);
  Save(1, Slab("S9"), 2);  // saved while the window showed S9; the registration still says S1
  const CFoundUnits units = FindMemberUnits(*Db(), keys, {1});
  ASSERT_EQ(units.Units.size(), 1u);
  EXPECT_EQ(units.Units[0].Records.size(), 1u);
  EXPECT_EQ(FindMemberLines(*Db(), keys, {1}).Count(), 2);

  for (const bool remove : {true, false}) {
    SCOPED_TRACE(remove ? "deleted" : "kept");
    DeleteEveryLine(*Db());
    Save(2, keys.at(2), 1);
    Save(1, keys.at(1), 2);
    const CFoundLines left = LinesLeftByKeyChange(*Db(), keys, 1, Slab("S9"));
    EXPECT_EQ(left.Count(), 2);
    CTransaction tx(Db());
    if (remove)
      DeleteFoundLines(*Db(), left);
    else
      for (const CLineRecord& r : left.Records) ReleaseLineRecord(*Db(), r);
    tx.Commit();
    EXPECT_EQ(ReadMemberRecords(*Db(), EMemberProgram::Slab).size(), 1u) << "S2's alone";
    EXPECT_EQ(Count(), remove ? 1 : 3);
    const std::map<std::int32_t, CMemberLinesKey> changed{{1, Slab("S9")}, {2, Slab("S2")}};
    EXPECT_EQ(FindMemberLines(*Db(), changed, {1}).Count(), 0) << "no line is S9's";
  }
}

// A key change of registration 2 after registration 3, the last, was deleted: the stored key
// stands under the number after the highest registration, 3, which the deleted registration's
// records still name, as an older project keeps them. They name none of its lines: the check
// list's finder and 登録's look take registration 2's lines alone, and the deleted one's lines
// are found by key (no key claims them). Released with their registration, the same.
TEST_F(LineRecordsTest, AStoredKeysStandInTakesNoRecordByItsNumber) {
  for (const bool released : {false, true}) {
    SCOPED_TRACE(released ? "records released" : "records left");
    DeleteEveryLine(*Db());
    const std::map<std::int32_t, CMemberLinesKey> keys{{1, Slab("S1")}, {2, Slab("S2")}};
    Save(1, keys.at(1), 1);
    Save(2, keys.at(2), 2);
    Save(3, Slab("S3"), 4);  // registration 3, deleted since
    if (released) {
      CTransaction tx(Db());
      ReleaseMemberRecords(*Db(), EMemberProgram::Slab, {3});
      tx.Commit();
    }
    auto stored = [&](const std::shared_ptr<CDbConnection>&) { return keys; };
    const CFoundLines found = StoredLinesFinder(stored, 2, Slab("S9"))(Db());
    EXPECT_EQ(found.Count(), 2);
    ASSERT_TRUE(found.Former);
    EXPECT_EQ(found.Former->Lines, 2);
    EXPECT_EQ(LinesLeftByKeyChange(*Db(), keys, 2, Slab("S9")).Count(), 2);
    // The deleted registration's lines are a registration's again only by key.
    std::map<std::int32_t, CMemberLinesKey> again = keys;
    again[3] = Slab("S3");
    EXPECT_EQ(FindMemberLines(*Db(), again, {3}).Count(), 4);
    EXPECT_EQ(FindMemberUnits(*Db(), keys, {1, 2}).Units.size(), 2u);
  }
}

// A registration whose key cannot be read (a batch fails it for a damaged floor) keeps its
// lines by its records: they are its unit's, never another registration's of the same key, and
// its key claims no line by key. Without a key at all its records would name no member, and the
// other registration would take its lines.
TEST_F(LineRecordsTest, AnUnreadKeysRecordsKeepItsLines) {
  Save(1, Slab("S1"), 2);
  Save(4, Slab("S1"), 3);
  const std::map<std::int32_t, CMemberLinesKey> keys{
      {1, Slab("S1")}, {4, UnreadLinesKey(EMemberProgram::Slab)}};
  const CFoundUnits found = FindMemberUnits(*Db(), keys, {1, 4});
  ASSERT_EQ(found.Units.size(), 2u);
  for (const CMemberUnit& unit : found.Units) {
    ASSERT_EQ(unit.Members.size(), 1u);
    EXPECT_EQ(unit.Lines, std::vector<CStoredLine>{}) << "registration " << unit.Members.front();
    ASSERT_EQ(unit.Records.size(), 1u);
    EXPECT_EQ(unit.Records.front().Member, unit.Members.front());
    EXPECT_EQ(CountRecordedLines(*Db(), unit.Records.front()), unit.Members.front() == 1 ? 2 : 3);
  }
  EXPECT_EQ(FindMemberLines(*Db(), keys, {1}).Count(), 2);
  // Where the key is left out, registration 1 takes registration 4's lines.
  const std::map<std::int32_t, CMemberLinesKey> without{{1, Slab("S1")}};
  EXPECT_EQ(FindMemberLines(*Db(), without, {1}).Count(), 5);
}

// A registration whose key cannot be read whose lines no record names may own any line of its
// program's kinds that no record names, whatever its key: such a line is the unit's of every
// member claiming it, the unread one among them, so no other member's replace takes it. One a
// record names protects exactly what its records name: the lines found by key are the other
// members' as usual. Lines records name, another program's kinds and lines entered by hand stay
// as every finder takes them.
TEST_F(LineRecordsTest, AnUnreadKeySharesTheLinesNoRecordNamesOnlyWithoutARecord) {
  const std::vector<std::int32_t>& slabKinds = ProgramLineKinds(EMemberProgram::Slab);
  auto slab = [&](const std::string& mark) { return Slab(mark, slabKinds); };
  auto unrecorded = [&](const std::string& mark, std::int32_t kind, int count) {
    CMemberLinesKey key = Slab(mark, {kind});
    key.Program.reset();
    return Save(0, key, count);
  };
  const std::vector<std::int64_t> older = unrecorded("S1", slabKinds.back(), 2);
  Save(1, slab("S1"), 3);
  Save(2, slab("S2"), 1);
  const std::vector<std::int64_t> gone = unrecorded("S9", slabKinds.front(), 1);
  unrecorded("S1", kFootingKind, 1);
  const std::vector<std::int64_t> hand = unrecorded("S1", slabKinds.back(), 1);
  MarkHandEntered(*Db(), NumberOf(hand.front()), NumberOf(hand.front()));
  const std::vector<std::int64_t> own = Save(4, slab("S1"), 2);

  struct Case {
    const char* name;
    std::vector<std::int32_t> chosen;
    std::vector<std::vector<std::int32_t>> units;  // each unit's members
    std::vector<std::int32_t> added;
  };
  // Recorded: its record keeps its lines, and registration 1 takes the older lines of its key.
  const Case recorded[] = {
      {"every member", {1, 2, 4}, {{1}, {2}, {4}}, {}},
      {"the member of its key", {1}, {{1}}, {}},
      {"the unread member", {4}, {{4}}, {}},
  };
  // Without a record every line no record names is shared, its own former lines among them.
  const Case unrecordedCases[] = {
      {"every member", {1, 2, 4}, {{1, 4}, {2}}, {}},
      {"the member of its key", {1}, {{1, 4}}, {4}},
      {"a member whose lines are all recorded", {2}, {{2}}, {}},
      {"the unread member", {4}, {{4, 1}}, {1}},
  };
  for (const bool withRecord : {true, false}) {
    SCOPED_TRACE(withRecord ? "a record names its lines" : "no record names its lines");
    if (!withRecord) {
      CTransaction tx(Db());
      ReleaseMemberRecords(*Db(), EMemberProgram::Slab, {4});
      tx.Commit();
    }
    std::map<std::int32_t, CMemberLinesKey> keys{{1, slab("S1")}, {2, slab("S2")}};
    PutUnreadLinesKeys(*Db(), keys, {4}, EMemberProgram::Slab);
    ASSERT_TRUE(keys.at(4).Unread);
    std::vector<std::int64_t> shared = older;
    if (!withRecord) shared.insert(shared.end(), own.begin(), own.end());
    if (!withRecord) shared.insert(shared.end(), gone.begin(), gone.end());
    std::sort(shared.begin(), shared.end());
    for (const Case& c :
         withRecord ? std::vector<Case>(std::begin(recorded), std::end(recorded))
                    : std::vector<Case>(std::begin(unrecordedCases), std::end(unrecordedCases))) {
      SCOPED_TRACE(c.name);
      const CFoundUnits found = FindMemberUnits(*Db(), keys, c.chosen);
      ASSERT_EQ(found.Units.size(), c.units.size());
      EXPECT_EQ(found.Added, c.added);
      for (std::size_t u = 0; u < c.units.size(); ++u) {
        const CMemberUnit& unit = found.Units[u];
        EXPECT_EQ(unit.Members, c.units[u]);
        const std::int32_t first = unit.Members.front();
        const bool takesOlder = first == 1 || unit.Members.size() > 1;
        EXPECT_EQ(RowIdsOf(unit.Lines), takesOlder ? shared : std::vector<std::int64_t>{});
        const std::size_t records = std::count_if(unit.Members.begin(), unit.Members.end(),
                                                  [&](std::int32_t n) { return n != 4 || withRecord; });
        EXPECT_EQ(unit.Records.size(), records) << "each member's own record";
      }
    }
    // Read, the key takes the lines of its key alone.
    std::map<std::int32_t, CMemberLinesKey> repaired = keys;
    repaired[4] = slab("S1");
    const CFoundUnits found = FindMemberUnits(*Db(), repaired, {1, 2, 4});
    ASSERT_EQ(found.Units.size(), 2u);
    std::vector<std::int64_t> byKey = older;
    if (!withRecord) byKey.insert(byKey.end(), own.begin(), own.end());
    EXPECT_EQ(RowIdsOf(found.Units[0].Lines), byKey);
  }
}

// A window shows new registration 2 and its check list saves the lines; another window registers
// 2 (before or after that save) and saves its own. The first window's records name no
// registration by their number: registration 2's finders and units take its own lines alone,
// while the first window's finder still takes the lines its saves made (and no other), its
// save recording them under its tag. Released (the window closed), they are found by key.
TEST_F(LineRecordsTest, AWindowsRecordsStayItsOwnWhenAnotherRegistersItsNumber) {
  for (const bool registeredFirst : {true, false}) {
    SCOPED_TRACE(registeredFirst ? "B registered before A's save" : "A's save first");
    DeleteEveryLine(*Db());
    std::map<std::int32_t, CMemberLinesKey> keys{{1, Slab("S1")}};
    const std::string a = NewUnsavedTag();
    const CStoredLinesFinder finder = StoredLinesFinder(
        [&](const std::shared_ptr<CDbConnection>&) { return keys; }, 2, Slab("SA"), a);
    const auto registerB = [&] {
      keys[2] = Slab("S2");
      Save(2, keys.at(2), 2);
    };
    if (registeredFirst) registerB();
    const CFoundLines before = finder(Db());
    EXPECT_EQ(before.Count(), 0);
    ASSERT_TRUE(before.Owner);
    EXPECT_EQ(before.Owner->Member, 2);
    EXPECT_EQ(before.Owner->Identity, UnsavedIdentity(LinesIdentity(Slab("SA")), a));
    {
      CProcDataArray lines(3);
      for (CProcDataRecord& l : lines) {
        l.PartCode = kKind;
        l.FloorIndex = 3;
        l.Group = "X1";
        l.Mark = "SA";
        l.PartName = "主筋";
        l.TotalLength = l.PartLength[0] = 3000;
        l.Piece = l.SumPiece = l.Multiple = 1;
      }
      CProcDataNumbering numbering;
      std::string error;
      int code = 0;
      ASSERT_TRUE(SaveToProcData(Db(), lines, numbering, error, code, ELinesChecked::No,
                                 &*before.Owner))
          << error;
    }
    if (!registeredFirst) registerB();
    const CFoundLines b = FindMemberLines(*Db(), keys, {2});
    EXPECT_EQ(b.RecordedLines, 2) << "B's own lines alone";
    EXPECT_TRUE(b.RowIds.empty());
    const CFoundUnits units = FindMemberUnits(*Db(), keys, {2});
    ASSERT_EQ(units.Units.size(), 1u);
    EXPECT_EQ(units.Units[0].Records.size(), 1u);
    EXPECT_TRUE(units.Units[0].Lines.empty());
    const CFoundLines again = finder(Db());
    EXPECT_EQ(again.RecordedLines, 3) << "A's own lines alone";
    EXPECT_TRUE(again.RowIds.empty());
    ASSERT_TRUE(again.Owner);
    EXPECT_EQ(again.Owner->Identity, before.Owner->Identity);
    {
      CTransaction tx(Db());
      ReleaseUnsavedRecords(*Db(), EMemberProgram::Slab, a);
      tx.Commit();
    }
    EXPECT_EQ(ReadMemberRecords(*Db(), EMemberProgram::Slab).size(), 1u) << "B's alone";
    std::map<std::int32_t, CMemberLinesKey> withA = keys;
    withA[3] = Slab("SA");
    EXPECT_EQ(FindMemberLines(*Db(), withA, {3}).RowIds.size(), 3u) << "found by key";
  }
}

// A line leaving its record (the book booked it under another member) leaves the record naming
// the others: split around it, shrunk at either end, gone with the last line. The record as it
// was read stands for its pieces: a recalculation counts and deletes what they name.
TEST_F(LineRecordsTest, ALineLeavesItsRecordWhichNamesTheOthers) {
  struct Case {
    const char* name;
    std::vector<std::size_t> leaving;  // by position in the save
    std::size_t pieces;
  } cases[] = {
      {"the middle line", {2}, 2},
      {"the first line", {0}, 1},
      {"the last line", {4}, 1},
      {"two apart", {1, 3}, 3},
      {"every line", {0, 1, 2, 3, 4}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteEveryLine(*Db());
    const std::vector<std::int64_t> rows = Save(1, Slab("S1"), 5);
    Save(2, Slab("S2"), 2);
    const CLineRecord read = ReadMemberRecords(*Db(), EMemberProgram::Slab).front();
    {
      CTransaction tx(Db());
      for (const std::size_t at : c.leaving) LeaveLineRecord(*Db(), rows[at], NumberOf(rows[at]));
      tx.Commit();
    }
    EXPECT_EQ(ReadMemberRecords(*Db(), EMemberProgram::Slab).size(), c.pieces + 1);
    const int left = 5 - static_cast<int>(c.leaving.size());
    EXPECT_EQ(CountRecordedLines(*Db(), read), left);
    const std::map<std::int32_t, CMemberLinesKey> keys{{1, Slab("S1")}, {2, Slab("S2")}};
    // The lines that left are found by key (S1's key still claims them here).
    EXPECT_EQ(FindMemberLines(*Db(), keys, {1}).RowIds.size(), c.leaving.size());
    CTransaction tx(Db());
    EXPECT_EQ(DeleteRecordedLines(*Db(), read), left);
    tx.Commit();
    EXPECT_EQ(Count(), static_cast<std::int64_t>(c.leaving.size()) + 2) << "S2's lines stay";
    EXPECT_EQ(ReadMemberRecords(*Db(), EMemberProgram::Slab).size(), 1u);
  }
}

// A record is known by what it names: one deleted since it was read, whose row id another
// record took, deletes nothing of that record's.
TEST_F(LineRecordsTest, ARecordIsDeletedByWhatItNamesNotByItsRowId) {
  Save(1, Slab("S1"), 2);
  const CLineRecord read = ReadMemberRecords(*Db(), EMemberProgram::Slab).front();
  {
    CTransaction tx(Db());
    ASSERT_EQ(DeleteRecordedLines(*Db(), read), 2);
    tx.Commit();
  }
  Save(2, Slab("S2"), 2);
  const std::vector<CLineRecord> now = ReadMemberRecords(*Db(), EMemberProgram::Slab);
  ASSERT_EQ(now.size(), 1u);
  ASSERT_EQ(now[0].Id, read.Id) << "the row id is given again";
  EXPECT_EQ(CountRecordedLines(*Db(), read), 0);
  CTransaction tx(Db());
  EXPECT_EQ(DeleteRecordedLines(*Db(), read), 0);
  tx.Commit();
  EXPECT_EQ(ReadMemberRecords(*Db(), EMemberProgram::Slab), now);
  EXPECT_EQ(Count(), 2);
}

// A record's lines are counted, deleted and left through the records' index and a range of row
// ids, counted in SQLite's steps: beside 20,000 lines and 2,000 records of other members each
// takes a few hundred at most, not one or more per line or record.
TEST_F(LineRecordsTest, ARecordsLinesAreReadByItsRangesOnly) {
  Db()->Exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 20000) "
             "INSERT INTO [ProcData] ([PartCode], [FloorIndex], [Group], [Mark], [PartName], "
             "[RcdNo]) SELECT 1011, 3, 'X1', 'S2', '主筋', x FROM n");
  Db()->Exec("WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < 1999) "
             "INSERT INTO [ProcDataOwner] ([Program], [Member], [Owner], [FirstRcdNo], "
             "[LastRcdNo], [FirstRow], [LastRow]) SELECT ?, 2, ?, 10 * x + 1, 10 * x + 10, "
             "10 * x + 1, 10 * x + 10 FROM n",
             {std::int64_t{static_cast<int>(EMemberProgram::Slab)}, LinesIdentity(Slab("S2"))});
  SetLastGivenRcdNo(*Db(), 20000);
  const std::vector<std::int64_t> rows = Save(1, Slab("S1"), 3);
  const CLineRecord read = ReadMemberRecords(*Db(), EMemberProgram::Slab).back();
  ASSERT_EQ(read.Member, 1);
  auto steps = [&] {
    return rbdbtest::TakeVmSteps(*Db(), "SELECT COUNT(*) FROM [ProcDataOwner]") +
           rbdbtest::TakeVmSteps(*Db(), "DELETE FROM [ProcData") +
           rbdbtest::TakeVmSteps(*Db(), "SELECT rowid, [Program]") +
           rbdbtest::TakeVmSteps(*Db(), "UPDATE [ProcDataOwner]") +
           rbdbtest::TakeVmSteps(*Db(), "INSERT INTO [ProcDataOwner]");
  };
  steps();
  CTransaction tx(Db());
  EXPECT_EQ(CountRecordedLines(*Db(), read), 3);
  EXPECT_LT(steps(), 1000) << "counted";
  LeaveLineRecord(*Db(), rows[1], NumberOf(rows[1]));
  EXPECT_LT(steps(), 1000) << "left";
  EXPECT_EQ(DeleteRecordedLines(*Db(), read), 2);
  EXPECT_LT(steps(), 1000) << "deleted";
  tx.Commit();
}

// A record made under another identity than the one a batch knows its member by (a run that
// gained a span, saved from its check list while the batch ran) names the member's lines for the
// finder and the watch alike.
TEST_F(LineRecordsTest, TheFinderAndTheWatchTakeARecordUnderAnotherIdentityAsTheMembers) {
  const std::map<std::int32_t, CMemberLinesKey> keys{{1, Slab("S1")}, {2, Slab("S2")}};
  const CFoundUnits units = FindMemberUnits(*Db(), keys, {1, 2});
  ASSERT_EQ(units.Units.size(), 2u);
  const CUnitLinesWatch watch(keys, units.Units);
  CMemberLinesKey gained = Slab("S1");
  gained.Marks.push_back("S1b");
  const std::vector<std::int64_t> meanwhile = Save(1, gained, 2);
  const std::vector<std::int64_t> own = Save(2, Slab("S2"), 1);

  std::vector<std::pair<std::size_t, std::int64_t>> byKey, recorded;
  watch.Scan(
      *Db(), 0,
      [&](std::size_t unit, const CLineRecord& r) { recorded.emplace_back(unit, r.FirstRow); },
      [&](std::size_t unit, const CStoredLine& l) { byKey.emplace_back(unit, l.RowId); });
  EXPECT_TRUE(byKey.empty());
  EXPECT_EQ(recorded, (std::vector<std::pair<std::size_t, std::int64_t>>{{0, meanwhile[0]},
                                                                         {1, own[0]}}));

  const CFoundUnits again = FindMemberUnits(*Db(), keys, {1, 2});
  ASSERT_EQ(again.Units.size(), 2u);
  EXPECT_TRUE(again.Units[0].Lines.empty());
  EXPECT_EQ(again.Units[0].Records.size(), 1u);
  EXPECT_EQ(again.Units[1].Records.size(), 1u);
}

}  // namespace
