// The search condition: defaults, the row test, the date check and its storage.
#include <gtest/gtest.h>

#include <vector>

#include "common/db/testing/dbfixture.h"
#include "common/db/testing/olderkinds.h"
#include "common/db/searchcondition.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/nofault.h"

namespace {

// Member kinds in order of Code: A (1004), B (1007), C (1009).
const std::vector<CPartInfoEntry> kParts = {
    {1004, "柱", 1004, 1, 0}, {1007, "梁", 1007, 1, 0}, {1009, "床版", 1009, 1, 0}};
// These must stay codes that kParts lists: the storage tests save kC in a kind slot with kParts as
// the list and expect the same code back.
constexpr int kA = 1004, kB = 1007, kC = 1009;

// The baseline of nearly every test here. Cases edit a copy of it, and the storage tests compare
// against it to show that a failed load changed nothing.
CSearchCondition Defaults() {
  CSearchCondition c;
  InitSearchCondition(&c);
  return c;
}

// With no arguments, this gives a line the default condition accepts: floor 3, 10 May 2024 at 9
// o'clock, code 0, kind A, record 1. A case that changes one argument therefore gets its result
// from that argument alone. Arguments go by position, so testing a record number means spelling
// out all those before it.
CSearchLine Line(int floor = 3, int yy = 24, int mm = 5, int dd = 10, int hh = 9, int code = 0,
                 int part = kA, int rcdNo = 1) {
  CSearchLine l;
  l.FloorIndex = floor;
  l.DateYY = yy;
  l.DateMM = mm;
  l.DateDD = dd;
  l.DateHH = hh;
  l.AnyCode = code;
  l.PartCode = part;
  l.RcdNo = rcdNo;
  return l;
}

// Both lists hold year, month, day and hour in that order and need all four values, since the
// indexes are not checked. An element of -1 leaves that field not given: {24, 1, 1, 8} to {-1, -1,
// -1, -1} is a window with a start and no end.
void SetWindow(CSearchCondition& c, std::vector<int> start, std::vector<int> end) {
  c.DateYYStart = start[0];
  c.DateMMStart = start[1];
  c.DateDDStart = start[2];
  c.DateHHStart = start[3];
  c.DateYYEnd = end[0];
  c.DateMMEnd = end[1];
  c.DateDDEnd = end[2];
  c.DateHHEnd = end[3];
}

// The condition is held by value, so no case can disturb another. The name also becomes the gtest
// name, so it must be unique and hold just letters, digits and underscores.
struct MatchCase {
  const char* name;
  CSearchCondition condition;
  CSearchLine line;
  bool passes;
};

// gtest finds this through the namespace of MatchCase and prints the name when a case fails;
// without it the failure would show the raw bytes of the struct.
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class MatchSearchConditionTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchSearchConditionTest, DecidesAsExpected) {
  const MatchCase& c = GetParam();
  // The scope is left at its defaults, so these cases depend on the line and the condition, not on
  // a kind list handed in.
  EXPECT_EQ(MatchSearchCondition(c.line, c.condition, CSearchScope{}), c.passes);
}

// Takes a plain function pointer, so the lambdas passed in must capture nothing. The edit is
// applied over the defaults, which leaves every field it does not touch open enough for Line() to
// pass.
CSearchCondition With(void (*edit)(CSearchCondition&)) {
  CSearchCondition c = Defaults();
  edit(c);
  return c;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchSearchConditionTest,
    ::testing::Values(
        // Defaults: every floor 0..50, any date, code and record number.
        MatchCase{"DefaultFloor0", Defaults(), Line(0), true},
        MatchCase{"DefaultFloor50", Defaults(), Line(50), true},
        MatchCase{"DefaultFloor51", Defaults(), Line(51), false},
        MatchCase{"DefaultCode999", Defaults(), Line(3, 24, 5, 10, 9, 999), true},
        MatchCase{"DefaultCode1000", Defaults(), Line(3, 24, 5, 10, 9, 1000), false},
        MatchCase{"DefaultRcdNo999999", Defaults(), Line(3, 24, 5, 10, 9, 0, kA, 999999), true},
        MatchCase{"DefaultRcdNoOfSevenDigits", Defaults(), Line(3, 24, 5, 10, 9, 0, kA, 1000000),
                  true},
        MatchCase{"DefaultLargestRcdNo", Defaults(),
                  Line(3, 24, 5, 10, 9, 0, kA, kLargestRcdNo), true},
        MatchCase{"DefaultRcdNo0", Defaults(), Line(3, 24, 5, 10, 9, 0, kA, 0), false},
        // An empty start floor is no restriction: floor 0 included.
        MatchCase{"EmptyStartFloor", With([](CSearchCondition& c) { c.FloorStartIdx = -1; }),
                  Line(0), true},
        MatchCase{"EmptyEndFloor",
                  With([](CSearchCondition& c) {
                    // The start is set so that the case also shows -1 is not taken as a real upper
                    // bound: a range of 10 to -1 would refuse floor 50.
                    c.FloorStartIdx = 10;
                    c.FloorEndIdx = -1;
                  }),
                  Line(50), true},
        MatchCase{"FloorRange",
                  With([](CSearchCondition& c) {
                    // Floor 5 is one past the end of 2..4.
                    c.FloorStartIdx = 2;
                    c.FloorEndIdx = 4;
                  }),
                  Line(5), false},
        MatchCase{"FloorRangeExcluded",
                  With([](CSearchCondition& c) {
                    // Floor 4 is the end of the range and is refused, so an excluded range takes
                    // in its ends just as an included one does.
                    c.FloorStartIdx = 2;
                    c.FloorEndIdx = 4;
                    c.FloorEx = 1;
                  }),
                  Line(4), false},
        MatchCase{"FloorOutsideExcludedRange",
                  With([](CSearchCondition& c) {
                    // The flag turns the test around: floor 5, refused by the plain range 2..4
                    // above, passes when that range is excluded.
                    c.FloorStartIdx = 2;
                    c.FloorEndIdx = 4;
                    c.FloorEx = 1;
                  }),
                  Line(5), true},
        // Two-digit years: 50 is 2050, 51 is 1951.
        MatchCase{"Year50Is2050",
                  With([](CSearchCondition& c) { SetWindow(c, {60, 1, 1, -1}, {-1, -1, -1, -1}); }),
                  Line(3, 50), true},
        MatchCase{"Year55Is1955",
                  With([](CSearchCondition& c) { SetWindow(c, {60, 1, 1, -1}, {-1, -1, -1, -1}); }),
                  Line(3, 55), false},
        // A window that ends before it starts passes nothing.
        MatchCase{"ReversedWindow",
                  With([](CSearchCondition& c) { SetWindow(c, {24, 4, 1, -1}, {24, 3, 31, -1}); }),
                  Line(3, 24, 4, 1, 0), false},
        // A line without an hour takes the start hour: accepted at the start of the window.
        MatchCase{"HourZeroTakesStartHour",
                  With([](CSearchCondition& c) { SetWindow(c, {24, 1, 1, 8}, {-1, -1, -1, -1}); }),
                  Line(3, 24, 1, 1, 0), true},
        MatchCase{"OneHourWindowSameHour",
                  With([](CSearchCondition& c) { SetWindow(c, {24, 1, 1, 8}, {24, 1, 1, 8}); }),
                  Line(3, 24, 1, 1, 8), true},
        MatchCase{"OneHourWindowLaterHour",
                  With([](CSearchCondition& c) { SetWindow(c, {24, 1, 1, 8}, {24, 1, 1, 8}); }),
                  Line(3, 24, 1, 1, 9), false},
        MatchCase{"OneHourWindowEarlierHour",
                  With([](CSearchCondition& c) { SetWindow(c, {24, 1, 1, 8}, {24, 1, 1, 8}); }),
                  Line(3, 24, 1, 1, 7), false},
        // Date keys in 64 bits: year 248 (2148) would overflow 32-bit keys and wrap into range.
        MatchCase{"FarFutureYearOutsideDefaultWindow", Defaults(), Line(3, 248), false},
        MatchCase{"FarFutureYearInsideItsWindow",
                  With([](CSearchCondition& c) { SetWindow(c, {300, 1, 1, 0}, {400, 1, 1, 0}); }),
                  Line(3, 348), true},
        // Arbitrary codes, inclusive; 0 or less in the condition means not given.
        MatchCase{"CodeLowEnd",
                  With([](CSearchCondition& c) {
                    c.AnyCodeStart = 5;
                    c.AnyCodeEnd = 10;
                  }),
                  Line(3, 24, 5, 10, 9, 5), true},
        MatchCase{"CodeBelow",
                  With([](CSearchCondition& c) {
                    // One below the start: 4 against 5..10, the counterpart of the case above
                    // where 5 itself passes.
                    c.AnyCodeStart = 5;
                    c.AnyCodeEnd = 10;
                  }),
                  Line(3, 24, 5, 10, 9, 4), false},
        MatchCase{"CodeExcluded",
                  With([](CSearchCondition& c) {
                    // Code 10 is the upper end of 5..10; its refusal shows that the end belongs to
                    // the excluded range.
                    c.AnyCodeStart = 5;
                    c.AnyCodeEnd = 10;
                    c.AnyCodeEx = 1;
                  }),
                  Line(3, 24, 5, 10, 9, 10), false},
        MatchCase{"RecordNumbers",
                  With([](CSearchCondition& c) {
                    // Record 21 is one past the end of 10..20.
                    c.StartRcdNo = 10;
                    c.EndRcdNo = 20;
                  }),
                  Line(3, 24, 5, 10, 9, 0, kA, 21), false},
        // [include A, exclude B]: C passes, A passes, B fails.
        MatchCase{"IncAExcB_C",
                  With([](CSearchCondition& c) {
                    // A PartIndexEx flag applies to the PartCode slot of the same index, so slot 0
                    // includes A and slot 1 excludes B. C is named by neither slot, and here, with
                    // the exclusion last, it passes.
                    c.PartCode[0] = kA;
                    c.PartCode[1] = kB;
                    c.PartIndexEx[1] = 1;
                  }),
                  Line(3, 24, 5, 10, 9, 0, kC), true},
        MatchCase{"IncAExcB_A",
                  With([](CSearchCondition& c) {
                    c.PartCode[0] = kA;
                    c.PartCode[1] = kB;
                    c.PartIndexEx[1] = 1;
                  }),
                  Line(3, 24, 5, 10, 9, 0, kA), true},
        MatchCase{"IncAExcB_B",
                  With([](CSearchCondition& c) {
                    c.PartCode[0] = kA;
                    c.PartCode[1] = kB;
                    c.PartIndexEx[1] = 1;
                  }),
                  Line(3, 24, 5, 10, 9, 0, kB), false},
        // [exclude B, include A]: C fails, A passes, B fails.
        MatchCase{"ExcBIncA_C",
                  With([](CSearchCondition& c) {
                    // The same two slots as above, swapped. C is still named by neither, but with
                    // the inclusion last it now fails, so the order of the slots is part of the
                    // condition and must survive any rework or storage.
                    c.PartCode[0] = kB;
                    c.PartIndexEx[0] = 1;
                    c.PartCode[1] = kA;
                  }),
                  Line(3, 24, 5, 10, 9, 0, kC), false},
        MatchCase{"ExcBIncA_A",
                  With([](CSearchCondition& c) {
                    c.PartCode[0] = kB;
                    c.PartIndexEx[0] = 1;
                    c.PartCode[1] = kA;
                  }),
                  Line(3, 24, 5, 10, 9, 0, kA), true},
        MatchCase{"ExcBIncA_B",
                  With([](CSearchCondition& c) {
                    // B is refused in either order; of the three kinds, C is the one whose answer
                    // depends on it.
                    c.PartCode[0] = kB;
                    c.PartIndexEx[0] = 1;
                    c.PartCode[1] = kA;
                  }),
                  Line(3, 24, 5, 10, 9, 0, kB), false}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return info.param.name; });

// Uses the overload that takes pointers. The first expectation shows that this line and condition
// pass together, so the two refusals can only come from the null.
TEST(MatchSearchConditionTest, MissingLineOrConditionFails) {
  CSearchCondition c = Defaults();
  CSearchLine l = Line();
  CSearchScope scope;
  EXPECT_TRUE(MatchSearchCondition(&l, &c, scope));
  EXPECT_FALSE(MatchSearchCondition(nullptr, &c, scope));
  EXPECT_FALSE(MatchSearchCondition(&l, nullptr, scope));
}

// The count of left-out lines grows by the lines the condition refuses and by nothing else, and
// its notice is given only when some line was left out.
TEST(TallySearchConditionTest, CountsTheLinesLeftOutAndTellsThemInOneWording) {
  CSearchCondition c = Defaults();
  // Narrows the default, which would accept numbers up to kLargestRcdNo, so that there is
  // something to leave out.
  c.EndRcdNo = 999999;
  std::int64_t leftOut = 0;
  // The scope points at the kind list, so the list must outlive it; kParts lives as long as the
  // program.
  const CSearchScope scope{kFloorCount, &kParts};
  // The end is inclusive: 999999 passes and the count stays 0. The next two lines are refused and
  // take it to 1 and then 2. The function adds to the count it is given, so a caller sets it to 0
  // once, before the first line.
  EXPECT_TRUE(TallySearchCondition(Line(3, 24, 5, 10, 9, 0, kA, 999999), c, scope, leftOut));
  EXPECT_FALSE(TallySearchCondition(Line(3, 24, 5, 10, 9, 0, kA, 1000000), c, scope, leftOut));
  EXPECT_FALSE(TallySearchCondition(Line(3, 24, 5, 10, 9, 0, kA, kLargestRcdNo), c, scope, leftOut));
  EXPECT_EQ(leftOut, 2);
  // The whole sentence is compared, so a change of wording must be made here too. The count
  // appears in it as 2, and the word passed in names the action.
  EXPECT_EQ(ConditionLeftOutText(leftOut, "集計", kConditionWhereTally),
            "検索の条件に合わず集計しなかった加工明細が 2 件あります。すべての加工明細を集計する"
            "には、集計メニューの「検索 (F 3)」で条件を見直してください。");
  EXPECT_EQ(ConditionLeftOutText(0, "集計", kConditionWhereTally), "");
}

// The result is 0 when all fields are acceptable, otherwise 4 plus the position of the bad field:
// start year, month, day, hour give 4 to 7, and the same fields of the end give 8 to 11.
TEST(CheckSearchDatesTest, NamesTheFirstFieldOutOfRange) {
  CSearchCondition c = Defaults();
  EXPECT_EQ(CheckSearchDates(c), 0);  // all "not given"
  // Puts the start fields at their lowest values and the end fields at their highest. By the
  // two-digit year rule, 0 is 2000 and 99 is 1999, so this window runs backwards and still gives
  // 0: the check judges each field's range, not the order of the two dates.
  SetWindow(c, {0, 1, 1, 0}, {99, 12, 31, 23});
  EXPECT_EQ(CheckSearchDates(c), 0);
  // Each case spoils one field of the good window. An end year of -2 is refused although -1 is
  // accepted, because -1 alone stands for not given.
  struct {
    int field;  // 0..7 in table order
    int value;
    int expected;
  } cases[] = {{0, 100, 4}, {1, 0, 5}, {1, 13, 5}, {2, 32, 6}, {3, 24, 7},
               {4, -2, 8},  {5, 13, 9}, {6, 0, 10}, {7, 24, 11}, {0, 32767, 4}};
  for (const auto& k : cases) {
    CSearchCondition bad = c;
    // The pointers go into the copy made for this case, so the good window stays intact for the
    // next one. Their order must match the field numbers in the table.
    std::int32_t* fields[] = {&bad.DateYYStart, &bad.DateMMStart, &bad.DateDDStart,
                              &bad.DateHHStart, &bad.DateYYEnd,   &bad.DateMMEnd,
                              &bad.DateDDEnd,   &bad.DateHHEnd};
    *fields[k.field] = k.value;
    EXPECT_EQ(CheckSearchDates(bad), k.expected) << "field " << k.field << " = " << k.value;
  }
}

// The order of calls matters: load from an empty table, save twice, then load again, with the
// second save proving that the row is replaced.
TEST(SearchModeTableTest, SavesAndLoadsTheSingleRow) {
  CProjectFixture fx;
  CCtrlDBSerachMode rs;
  rs.m_strFolder = fx.ProjectFolder();
  CSearchCondition loaded = Defaults();
  EXPECT_FALSE(
      rs.LoadCondition(&loaded, kParts, nullptr, dbtest::NoFault()));  // no row yet: unchanged
  EXPECT_EQ(loaded, Defaults());

  CSearchCondition c = Defaults();
  SetWindow(c, {24, 1, 2, 8}, {24, 3, 31, 17});
  // A slot well past the first, with its exclusion flag, shows that code and flag come back in the
  // same position.
  c.PartCode[7] = kC;
  c.PartIndexEx[7] = 1;
  c.EndRcdNo = 500000;
  ASSERT_TRUE(rs.SaveCondition(&c, kParts));
  // A single change between the saves tells the two apart: if the second were added as a new row,
  // the count below would be 2, and a load of the first row would lack this flag.
  c.FloorEx = 1;
  ASSERT_TRUE(rs.SaveCondition(&c, kParts));  // rewrites the first row
  EXPECT_EQ(std::get<std::int64_t>(
                CDbConnection::Get(fx.ProjectDb())->QueryValue("SELECT COUNT(*) FROM [SearchMode]")),
            1);
  ASSERT_TRUE(rs.LoadCondition(&loaded, kParts, nullptr, dbtest::NoFault()));
  EXPECT_EQ(loaded, c);

  // A folder that does not exist makes both calls return false instead of throwing. Loading also
  // returns false when there is merely no row, so the return value alone does not tell the two
  // apart.
  CCtrlDBSerachMode missing;
  missing.m_strFolder = fx.ProjectFolder() + "/nowhere";
  EXPECT_FALSE(missing.SaveCondition(&c, kParts));
  EXPECT_FALSE(missing.LoadCondition(&loaded, kParts, nullptr, dbtest::ToldFault()));
  // The folder is good here, so the refusal comes from the null condition.
  EXPECT_FALSE(rs.SaveCondition(nullptr, kParts));
}

// A condition saved before lines were numbered past six digits (a row without kind codes) that
// ends at 999,999 (the default, and the most the window's field then took) reaches every number
// when read, whatever its start; any other end, and every end of a row this version stored (it
// holds codes), is read as saved. The stored row is not rewritten by the read.
TEST(SearchModeTableTest, ASixDigitEndOfARowWithoutCodesReadsAsEveryNumber) {
  CProjectFixture fx;
  CCtrlDBSerachMode rs;
  rs.m_strFolder = fx.ProjectFolder();
  // The cases around the limit show how narrow the rule is: without codes, 999999 reads as
  // kLargestRcdNo, while 999998 and 1000000 read as saved.
  const struct Case {
    std::int32_t savedStart, savedEnd;
    bool withoutCodes;
    std::int32_t readEnd;
  } cases[] = {{1, 999999, true, kLargestRcdNo},
               {500000, 999999, true, kLargestRcdNo},
               {1, 999998, true, 999998},
               {10, 20, true, 20},
               {1, 1000000, true, 1000000},
               {1, kLargestRcdNo, true, kLargestRcdNo},
               {1, 999999, false, 999999},
               {500000, 999999, false, 999999},
               {1, kLargestRcdNo, false, kLargestRcdNo}};
  // All cases share one project and so one row. Each save must also put the kind codes back that
  // an earlier case removed; otherwise the first case with codes, 1..999999, would read as
  // kLargestRcdNo.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.savedStart) + ".." + std::to_string(c.savedEnd) +
                 (c.withoutCodes ? " without codes" : " with codes"));
    CSearchCondition saved = Defaults();
    saved.StartRcdNo = c.savedStart;
    saved.EndRcdNo = c.savedEnd;
    ASSERT_TRUE(rs.SaveCondition(&saved, kParts));
    // Has to come between the save, which writes the codes, and the load, which decides by their
    // absence.
    if (c.withoutCodes) dbtest::ForgetKindCodes(fx.ProjectDb());
    CSearchCondition read;
    ASSERT_TRUE(rs.LoadCondition(&read, kParts, nullptr, dbtest::NoFault()));
    EXPECT_EQ(read.StartRcdNo, c.savedStart);
    EXPECT_EQ(read.EndRcdNo, c.readEnd);
    // Asks the table directly, past LoadCondition: in the first case the condition read ends at
    // kLargestRcdNo while the column still holds 999999.
    EXPECT_EQ(std::get<std::int64_t>(CDbConnection::Get(fx.ProjectDb())
                                         ->QueryValue("SELECT [EndRcdNo] FROM [SearchMode]")),
              c.savedEnd);
  }
}

// The same sequence as for the search condition: a load with no row returns false and leaves the
// block at its defaults, then a saved block comes back equal.
TEST(AmountModeTableTest, SavesAndLoadsTheSingleRow) {
  CProjectFixture fx;
  CCtrlDBAmountMode rs;
  rs.m_strFolder = fx.ProjectFolder();
  CAmountModeRecord block;
  EXPECT_FALSE(rs.LoadSettings(&block, dbtest::NoFault()));
  EXPECT_EQ(block, CAmountModeRecord{});
  // The values are given by position, so reordering the fields of the record would silently change
  // what is saved here. They differ from one another in places, which lets the comparison notice
  // some mixed-up columns.
  const CAmountModeRecord saved{1, 150, 1, 1, 0, 1};
  ASSERT_TRUE(rs.SaveSettings(&saved));
  ASSERT_TRUE(rs.LoadSettings(&block, dbtest::NoFault()));
  EXPECT_EQ(block, saved);
}

}  // namespace
