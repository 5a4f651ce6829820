/*
 * Checks the low-level steps of CColumnBarEngine that every footing-column bar passes through. A
 * hoop's hook type is first turned into up to two shape codes, a code then fills the eight
 * segments and total of a CColumnBarLine, and AddFabLine converts that line into a fabrication
 * record appended to the array ResultLines points to. Expected lengths are traced from the
 * fixture's section and its D13 hoop. Tests that only read share one filled engine, while those
 * that change factors, attach a result array or count refusals build their own.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "members/pier/tests/pierfixture.h"

namespace {
using namespace piertest;

// Filled on the first call and then shared by the tests of this process. A change to its factors,
// settings or ResultLines would reach whichever tests run later, so a test that needs such a
// change must construct its own engine.
CColumnBarEngine& Engine() {
  static CColumnBarEngine e;
  static bool filled = false;
  if (!filled) {
    FillSettings(e);
    filled = true;
  }
  return e;
}

TEST(ColumnLengths, HookAllowancesByDiameterRowAndKind) {
  // Both allowances are the diameter times a factor chosen by hook kind. HookExtension also
  // depends on the diameter row, 11/7/5 for the smaller bars and 13/9/6 for the larger, while
  // FixedHookExtension keeps 8/6/4 in both rows. So 16 mm of kind 0 gives 176, and 17 mm gives 221
  // against a fixed 136.
  const CColumnBarEngine& e = Engine();
  struct Case {
    int d, t, hook, fixed;
  } cases[] = {
      {13, 0, 13 * 11, 13 * 8}, {13, 1, 13 * 7, 13 * 6}, {13, 2, 13 * 5, 13 * 4},
      // 16 mm still takes the first row, 17 mm the second.
      {16, 0, 16 * 11, 16 * 8}, {16, 2, 16 * 5, 16 * 4}, {17, 0, 17 * 13, 17 * 8},
      {17, 1, 17 * 9, 17 * 6},  {22, 2, 22 * 6, 22 * 4},
      // Hook kinds outside 0..2 have no allowance.
      {13, 3, 0, 0},            {13, -1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(e.HookExtension(c.d, c.t), c.hook) << "d" << c.d << " t" << c.t;
    EXPECT_EQ(e.FixedHookExtension(c.d, c.t), c.fixed) << "d" << c.d << " t" << c.t;
  }
  // The end length is ten diameters for kind 0 and five for kind 1.
  EXPECT_EQ(e.EndLength(13, 0), 130);
  EXPECT_EQ(e.EndLength(13, 1), 65);
  // Lap factors by kind 0 to 3, in diameters; kind 4 lies outside the table and yields 0, not the
  // nearest kind.
  const int laps[4] = {40, 30, 25, 20};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(e.LapLength(10, k), 10 * laps[k]) << k;
  EXPECT_EQ(e.LapLength(10, 4), 0);
}

TEST(ColumnLengths, SetSegmentsWritesTheSumAndRefusesANullLine) {
  const CColumnBarEngine& e = Engine();
  // A null line is reported by the return value here, unlike in ComputeBarLength, which returns
  // true for one.
  EXPECT_FALSE(e.SetSegments(1, 2, 3, 4, 5, 6, 7, 8, nullptr));
  CColumnBarLine l;
  ASSERT_TRUE(e.SetSegments(1, 2, 3, 4, 5, 6, 7, 8, &l));
  EXPECT_EQ(l.TotalLength, 36);
  EXPECT_EQ(l.Segment[7], 8);
  // Huge segments stay within the stored range instead of overflowing.
  ASSERT_TRUE(e.SetSegments(2000000000, 2000000000, 0, 0, 0, 0, 0, 0, &l));
  // The two segments add up to 4,000,000,000, beyond a 32-bit int, so the sum is held at the
  // largest value.
  EXPECT_EQ(l.TotalLength, 2147483647);
}

// The codes start at -7 so that a slot the engine does not write stays visible. Types 4, 5, 8 and
// 9 write both slots, the other valid types only the first, and types 10 and -1 write neither
// although the call still returns true. A caller therefore has to initialise both codes itself.
TEST(ColumnShapeCodes, EveryHookTypeOnBothSectionShapes) {
  const CColumnBarEngine& e = Engine();
  struct Case {
    int hookType;
    std::array<int, 2> rect, circ;  // -7: left as it was
  } cases[] = {
      {0, {6001, -7}, {3181, -7}},   {1, {9971, -7}, {9981, -7}},   {2, {5071, -7}, {1101, -7}},
      {3, {5061, -7}, {1111, -7}},   {4, {2001, 2005}, {1111, 1111}}, {5, {4021, 4021}, {1011, 1011}},
      {6, {6011, -7}, {3181, -7}},   {7, {6031, -7}, {3181, -7}},   {8, {3011, 3011}, {1011, 1011}},
      {9, {3014, 3014}, {1011, 1011}}, {10, {-7, -7}, {-7, -7}},    {-1, {-7, -7}, {-7, -7}},
  };
  for (const Case& c : cases) {
    for (int circular = 0; circular < 2; ++circular) {
      CColumnBarSection s = RectSection();
      s.Circular = static_cast<std::int16_t>(circular);
      // Only block 2 gets the type under test, matching the block passed below; the other two
      // hoops keep the fixture's values.
      s.Hoop[2].HookType = static_cast<std::int16_t>(c.hookType);
      int codes[2] = {-7, -7};
      ASSERT_TRUE(e.ShapeCodesForHoop(s, 2, codes));
      const auto& want = circular ? c.circ : c.rect;
      EXPECT_EQ(codes[0], want[0]) << "type " << c.hookType << " circular " << circular;
      EXPECT_EQ(codes[1], want[1]) << "type " << c.hookType << " circular " << circular;
    }
  }
}

TEST(ColumnShapeCodes, BlockChoosesTheHoopAndNullCodesAreRefused) {
  const CColumnBarEngine& e = Engine();
  CColumnBarSection s = RectSection();
  s.Hoop[0].HookType = 2;
  s.Hoop[1].HookType = 3;
  s.Hoop[2].HookType = 0;
  // Blocks 0 to 2 select their own hoop. An index outside that range falls back to hoop 0, so 3
  // and -1 both give the 5071 of hook type 2.
  const std::pair<int, int> cases[] = {{0, 5071}, {1, 5061}, {2, 6001}, {3, 5071}, {-1, 5071}};
  for (auto [block, code] : cases) {
    int codes[2] = {0, 0};
    e.ShapeCodesForHoop(s, block, codes);
    EXPECT_EQ(codes[0], code) << "block " << block;
  }
  EXPECT_FALSE(e.ShapeCodesForHoop(s, 0, nullptr));
}

// Hoop D13 on the section of inside 500 x 400 (480 x 380): E 130, lap 520, hooks 143/91/65;
// tie hooks at D10: 70 (135°), 50 (90°); circumference of 500: round(1570.796) = 1571.
struct LengthCase {
  // Becomes part of the generated test name, where googletest accepts only letters, digits and
  // underscores, and each name must be unique.
  const char* name;
  int code;
  // Segments 1 to 6; the last two are expected to be 0 for every code in the table.
  std::array<int, 6> seg;
};

class ColumnBarLength : public ::testing::TestWithParam<LengthCase> {};

// The total is compared with the sum of the table's own segments, so a segment that is written but
// not added, or added twice, shows up even when the single values are right.
TEST_P(ColumnBarLength, SegmentsAndTotalByCode) {
  const LengthCase& c = GetParam();
  CColumnBarLine l;
  l.Segment[6] = l.Segment[7] = 999;  // overwritten with 0 by every code with a length rule
  // The last argument 0 takes the diameter from the hoop itself, 13 mm.
  ASSERT_TRUE(Engine().ComputeBarLength(c.code, RectSection(), Hoop13(), &l, 0));
  int sum = 0;
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(l.Segment[k], c.seg[k]) << "segment " << k + 1;
    sum += c.seg[k];
  }
  EXPECT_EQ(l.Segment[6], 0);
  EXPECT_EQ(l.Segment[7], 0);
  EXPECT_EQ(l.TotalLength, sum);
}

// Circle codes use the inside width 500 as diameter even on this rectangular section. The full
// circumference is rounded, but parts of it lose their fraction: 1570.796 / 4 = 392.699 gives 392.
// Welded codes 5061 and 5071 split the 480 side into two halves of 240, and 5061 adds the end
// length 130 to each. Codes 6001 and 6011 hold the 380 and 480 sides in opposite order, so
// segments must be read by code.
const LengthCase kLengthCases[] = {
    {"HalfCircleLapped1011", 1011, {785 + 520, 0, 0, 0, 0, 0}},
    {"QuarterCircle1021", 1021, {392 + 130, 0, 0, 0, 0, 0}},
    {"Circle1101", 1101, {1571, 0, 0, 0, 0, 0}},
    {"CircleWithEnd1111", 1111, {1571 + 130, 0, 0, 0, 0, 0}},
    {"LegX2001", 2001, {500, 130, 0, 0, 0, 0}},
    {"LegY2005", 2005, {400, 130, 0, 0, 0, 0}},
    {"TieX3071", 3071, {500, 70, 70, 0, 0, 0}},
    {"TieY3074", 3074, {400, 70, 70, 0, 0, 0}},
    {"TieX3081", 3081, {500, 50, 70, 0, 0, 0}},
    {"TieY3084", 3084, {400, 50, 70, 0, 0, 0}},
    {"CircleHooks90_3171", 3171, {1571, 65, 65, 0, 0, 0}},
    {"CircleLapped3181", 3181, {1571 + 520, 143, 143, 0, 0, 0}},
    {"Half4021", 4021, {500, 400, 65, 91, 0, 0}},
    {"WeldedHalves5061", 5061, {500, 400, 380, 240 + 130, 240 + 130, 0}},
    {"Welded5071", 5071, {500, 400, 380, 240, 240, 0}},
    {"Closed6001", 6001, {500, 400, 380, 480, 91, 91}},
    {"Closed6011", 6011, {500, 400, 480, 380, 65, 91}},
    {"Closed6031", 6031, {500, 400, 480, 380, 65, 143}},
};

INSTANTIATE_TEST_SUITE_P(Codes, ColumnBarLength, ::testing::ValuesIn(kLengthCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColumnBarLengths, CircularSectionUsesPiAsSixDecimalsAndTheLap) {
  // Inside diameter 4912: 3.141592 x 4912 = 15431.4999 rounds down (full pi would give 15432).
  CColumnBarSection s = RectSection();
  s.Circular = 1;
  // The inside diameter is the size less 100, which brings it to 4912.
  s.SizeX = 4912 + 100;
  CColumnBarLine l;
  Engine().ComputeBarLength(3181, s, Hoop13(), &l, 0);
  // One lap of 40 diameters, 520 mm, is added after rounding, so the segment is 15951.
  EXPECT_EQ(l.Segment[0], 15431 + 13 * 40);
  EXPECT_EQ(l.Segment[1], 143);
  EXPECT_EQ(l.Segment[2], 143);
}

// Argument 0 keeps the hoop's 13 mm, 1 switches to 10 mm, and larger values are taken as the
// diameter in millimetres. The result is read from segment 5 of code 6001, a kind 1 hook: 13 gives
// 91 and 16 gives 112.
TEST(ColumnBarLengths, DiameterArgumentSelectsTheHoopDiameter) {
  struct Case {
    int arg, d;
  } cases[] = {{0, 13}, {1, 10}, {22, 22}, {16, 16}};
  for (const Case& c : cases) {
    CColumnBarLine l;
    Engine().ComputeBarLength(6001, RectSection(), Hoop13(), &l, c.arg);
    EXPECT_EQ(l.Segment[4], Engine().HookExtension(c.d, 1)) << "argument " << c.arg;
  }
}

TEST(ColumnBarLengths, TieHooksFollowTheirOwnDiameterRule) {
  CColumnBarSection s = RectSection();
  s.SubSize = 16;
  s.SubSpare[1] = 19;
  // 0 the sub-hoop diameter (10), 1 the hoop's value 17 (12), 2 the section's SubSize (16),
  // anything else the section's second spare sub-bar value (19).
  struct Case {
    int arg, d;
  } cases[] = {{0, 10}, {1, 12}, {2, 16}, {5, 19}};
  for (const Case& c : cases) {
    CColumnBarLine l;
    // Code 3084 has a kind 2 hook in its second segment and a kind 1 hook in its third, both at
    // the tie diameter. Argument 1 means 12 mm here and so gives 60 and 84, although the same
    // argument picks another diameter for code 6001.
    Engine().ComputeBarLength(3084, s, Hoop13(), &l, c.arg);
    EXPECT_EQ(l.Segment[1], Engine().HookExtension(c.d, 2)) << "argument " << c.arg;
    EXPECT_EQ(l.Segment[2], Engine().HookExtension(c.d, 1)) << "argument " << c.arg;
  }
}

// Series 0 takes its hooks from the settings, while series 1 and 2 use FixedHookFactor. For 13 mm
// the two hooks of 4021 become 52 and 78 in place of 65 and 91, and those of 3181 become 104 in
// place of 143.
TEST(ColumnBarLengths, OtherSeriesUseTheFixedFactorsWhateverTheSettingsHold) {
  for (int series : {1, 2}) {
    CHoopSpec h = Hoop13();
    h.Series = static_cast<std::int16_t>(series);
    CColumnBarLine l;
    Engine().ComputeBarLength(4021, RectSection(), h, &l, 0);
    EXPECT_EQ(l.Segment[2], 4 * 13) << series;
    EXPECT_EQ(l.Segment[3], 6 * 13) << series;
    Engine().ComputeBarLength(3181, RectSection(), h, &l, 0);
    EXPECT_EQ(l.Segment[1], 8 * 13) << series;
  }
  // The column program overwrites the factors; the lengths follow them.
  CColumnBarEngine e;
  FillSettings(e);
  // Raising the kind 1 factor from 6 to 10 moves the 13 mm hook from 78 to 130, which shows that
  // the factor is read at each computation. A local engine keeps this change away from the shared
  // one.
  e.FixedHookFactor[1] = 10;
  CHoopSpec h = Hoop13();
  h.Series = 1;
  CColumnBarLine l;
  e.ComputeBarLength(6001, RectSection(), h, &l, 0);
  EXPECT_EQ(l.Segment[4], 130);
}

TEST(ColumnBarLengths, WeldedHoopHalvesAnOddSideByTruncation) {
  CColumnBarSection s = RectSection();
  // Gives an inside side of 301. Each half is 301 / 2 = 150, so the total comes out at 1580, one
  // millimetre less than the sides add up to.
  s.SizeXX = 301 + 100;
  CColumnBarLine l;
  Engine().ComputeBarLength(5071, s, Hoop13(), &l, 0);
  EXPECT_EQ(l.Segment[3], 150);
  EXPECT_EQ(l.Segment[4], 150);
  EXPECT_EQ(l.TotalLength, 500 + 400 + 380 + 300);
}

// A spiral code writes segments 1, 2, 7 and 8 and leaves the middle four and the total as they
// were, so the caller has to supply those. Codes without a rule write nothing and still return
// true; the return value therefore does not prove that a length exists.
TEST(ColumnBarLengths, SpiralsWriteSizesOnlyAndOtherCodesNothing) {
  CColumnBarLine l;
  for (int k = 0; k < 8; ++k) l.Segment[k] = 7;
  l.TotalLength = 900;
  Engine().ComputeBarLength(9971, RectSection(), Hoop13(), &l, 0);
  EXPECT_EQ((std::vector<int>(l.Segment, l.Segment + 8)), (std::vector<int>{500, 400, 7, 7, 7, 7, 600, 500}));
  EXPECT_EQ(l.TotalLength, 900);
  Engine().ComputeBarLength(9981, RectSection(), Hoop13(), &l, 0);
  EXPECT_EQ((std::vector<int>(l.Segment, l.Segment + 8)), (std::vector<int>{500, 0, 7, 7, 7, 7, 600, 0}));
  EXPECT_EQ(l.TotalLength, 900);
  for (int code : {3011, 3014, 1234, 0}) {
    CColumnBarLine untouched;
    EXPECT_TRUE(Engine().ComputeBarLength(code, RectSection(), Hoop13(), &untouched, 0));
    EXPECT_EQ(untouched.TotalLength, 0) << code;
    EXPECT_EQ(untouched.Segment[0], 0) << code;
  }
  EXPECT_TRUE(Engine().ComputeBarLength(6001, RectSection(), Hoop13(), nullptr, 0));
}

CColumnBarLine FullLine() {
  CColumnBarLine l;
  l.Clear();
  l.LineNo = 7;
  l.MemberText = "基礎柱";
  l.FloorIndex = 3;
  l.Group = "X1-Y2";
  l.AuxText = "aux";
  l.Mark = "FC1";
  l.PartName = "帯筋 立上";
  l.TypeCode = 6001;
  l.Series = "D";
  l.Size = 13;
  // Deliberately not the segment sum, which is 100 + 200 + ... + 800 = 3600, so a test can tell a
  // total that was carried over from one that was recomputed.
  l.TotalLength = 2000;
  for (int k = 0; k < 8; ++k) l.Segment[k] = 100 * (k + 1);
  l.Piece = 10;
  l.Multiple = 2;
  l.SumPiece = 20;
  l.Spare = 5;
  l.PressJointCount = 1;
  l.WeldCount = 2;
  l.CutCount = 3;
  l.Note = "(FC1)-立上[  1500 mm]";
  return l;
}

// Part code 1004, sub-multiple 1 and the two codes of -1 do not come from the line; AddFabLine
// sets them for every column bar.
TEST(ColumnFabLine, CarriesTheLineIntoAFabricationRecord) {
  CColumnBarEngine e;
  CProcDataArray out;
  e.ResultLines = &out;
  ASSERT_TRUE(e.AddFabLine(FullLine()));
  ASSERT_EQ(out.size(), 1u);
  CProcDataRecord want;
  want.RcdNo = 7;
  want.PartCode = 1004;
  want.FloorIndex = 3;
  want.Mark = "FC1";
  want.PartName = "帯筋 立上";
  want.TypeCode = 6001;
  want.MatrialCode = -1;
  want.MatrialTypeIndex = 0;
  want.SizeCode = 13;
  want.TotalLength = 2000;
  for (int k = 0; k < 8; ++k) want.PartLength[k] = 100 * (k + 1);
  want.Piece = 10;
  want.Multiple = 2;
  want.SubMultiple = 1;
  want.SumPiece = 20;
  want.StandardLengthCode = -1;
  want.CutCount = 3;
  want.PressJointCount = 1;
  want.WeldCount = 2;
  want.Group = "X1-Y2";
  // Comparing whole records also covers the fields not named above, which must keep their default
  // values even though the line has an auxiliary text, a note and a spare value.
  EXPECT_EQ(out[0], want);
}

// Only an exact capital U or S selects series 1 or 2. Anything else, including an empty text or a
// lower-case u, falls back to 0, the index of D.
TEST(ColumnFabLine, SeriesTextToIndex) {
  const std::pair<const char*, int> cases[] = {{"D", 0}, {"U", 1}, {"S", 2}, {"X", 0}, {"", 0}, {"u", 0}};
  for (auto [text, index] : cases) {
    CColumnBarEngine e;
    CProcDataArray out;
    e.ResultLines = &out;
    CColumnBarLine l = FullLine();
    l.Series = text;
    ASSERT_TRUE(e.AddFabLine(l));
    EXPECT_EQ(out.back().MatrialTypeIndex, index) << '"' << text << '"';
  }
}

// A missing result array and a piece sum of zero or below both return false without raising the
// refusal counter, which is kept for lines whose length is missing.
TEST(ColumnFabLine, RefusesLinesWithoutPiecesOrTarget) {
  CColumnBarEngine e;
  CColumnBarLine l = FullLine();
  EXPECT_FALSE(e.AddFabLine(l));  // no result array
  CProcDataArray out;
  e.ResultLines = &out;
  for (int sum : {0, -3}) {
    l.SumPiece = sum;
    EXPECT_FALSE(e.AddFabLine(l)) << sum;
  }
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(e.RefusedLines(), 0);
}

// The segment sum steps in only when the total is 0, so 100 to 800 in steps of 100 give 3600.
TEST(ColumnFabLine, AZeroTotalBecomesTheSegmentSum) {
  CColumnBarEngine e;
  CProcDataArray out;
  e.ResultLines = &out;
  CColumnBarLine l = FullLine();
  l.TotalLength = 0;
  ASSERT_TRUE(e.AddFabLine(l));
  EXPECT_EQ(out.back().TotalLength, 3600);
}

// Hook types 8 and 9 on a rectangular section give codes 3011/3014, which have no length rule:
// such a line is refused and counted, never saved with length 0.
TEST(ColumnFabLine, ALineWithoutLengthIsRefusedAndCounted) {
  CColumnBarEngine e;
  FillSettings(e);
  CProcDataArray out;
  e.ResultLines = &out;
  for (int hookType : {8, 9}) {
    CColumnBarSection s = RectSection();
    s.Hoop[2] = Hoop13();
    s.Hoop[2].HookType = static_cast<std::int16_t>(hookType);
    int codes[2] = {0, 0};
    e.ShapeCodesForHoop(s, 2, codes);
    CColumnBarLine l = FullLine();
    l.TotalLength = 0;
    // Total and segments have to be zero beforehand: ComputeBarLength leaves the line untouched
    // for these codes, and leftovers of FullLine would pass as a valid length.
    for (int& seg : l.Segment) seg = 0;
    l.TypeCode = static_cast<std::int16_t>(codes[0]);
    e.ComputeBarLength(codes[0], s, s.Hoop[2], &l, 0);
    EXPECT_FALSE(e.AddFabLine(l)) << hookType;
  }
  EXPECT_TRUE(out.empty());
  // One refusal for each of the two hook types; the count adds up until ClearRefusedLines resets
  // it.
  EXPECT_EQ(e.RefusedLines(), 2);
  e.ClearRefusedLines();
  EXPECT_EQ(e.RefusedLines(), 0);
}

TEST(ColumnBarLine, ClearEmptiesEverythingButTheAuxCode) {
  CColumnBarLine l = FullLine();
  l.Clear();
  // Clear sets this field to an asterisk, so an empty line is not one with every text empty.
  EXPECT_EQ(l.AuxCode, "*");
  EXPECT_EQ(l.TotalLength, 0);
  EXPECT_EQ(l.Segment[3], 0);
  EXPECT_TRUE(l.Mark.empty());
  EXPECT_TRUE(l.Note.empty());
}

// These values hold before any settings are loaded. ResultLines starts as null, so an engine has
// to be given an array before its lines are kept.
TEST(ColumnBarEngine, ConstructionValues) {
  CColumnBarEngine e;
  EXPECT_EQ(e.FixedHookFactor[0], 8);
  EXPECT_EQ(e.FixedHookFactor[1], 6);
  EXPECT_EQ(e.FixedHookFactor[2], 4);
  EXPECT_EQ(e.HairpinMode, 0);
  EXPECT_DOUBLE_EQ(e.SpiralEndFactor, 1.5);
  EXPECT_EQ(e.ResultLines, nullptr);
  EXPECT_EQ(e.SeriesLetter[1], "U");
}

}  // namespace
