// Stock-length table, use grid and the choice of stock lengths.
#include <gtest/gtest.h>

#include <vector>

#include "takeoff/stocklength.h"

namespace {

CStockLengthChooser Chooser(std::vector<std::int32_t> lengths) {
  CStockLengthChooser c;
  c.SetStockLengths(static_cast<int>(lengths.size()), lengths.data());
  return c;
}

std::vector<std::int32_t> AllFlags(int value = 1) {
  return std::vector<std::int32_t>(kStockSlots, value);
}

CStockChoice Choice(int a, int piecesA, int barsA, int b = -1, int piecesB = 0, int barsB = 0) {
  CStockChoice c;
  c.IndexA = a;
  c.PiecesA = piecesA;
  c.BarsA = barsA;
  c.IndexB = b;
  c.PiecesB = piecesB;
  c.BarsB = barsB;
  c.SingleKind = b >= 0 ? 0 : 1;
  return c;
}

struct ChoiceCase {
  const char* name;
  std::vector<std::int32_t> lengths;
  std::vector<std::int32_t> flags;  // empty: all set
  int L, n, mode, selectMode, remain, rdCheck;
  bool ok;
  CStockChoice expected;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ChooseStockLengthTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseStockLengthTest, ChoosesTheLengthOfLeastLoss) {
  const ChoiceCase& c = GetParam();
  const CStockLengthChooser chooser = Chooser(c.lengths);
  std::vector<std::int32_t> flags = c.flags.empty() ? AllFlags() : c.flags;
  flags.resize(kStockSlots, 0);
  CStockChoice got;
  ASSERT_EQ(chooser.ChooseStockLength(c.L, c.n, &got, flags.data(), c.mode, c.selectMode,
                                      c.remain, c.rdCheck),
            c.ok);
  if (c.ok) {
    EXPECT_EQ(got, c.expected);
  }
}

const std::vector<std::int32_t> k4500To6000 = {4500, 5000, 5500, 6000};

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseStockLengthTest,
    ::testing::Values(
        // Losses 19500, 24500, 2000, 4500: 5500 with 2 pieces a bar, 5 bars.
        ChoiceCase{"OneKind", k4500To6000, {}, 2550, 10, 0, 0, 0, 0, true, Choice(2, 2, 5)},
        // 5500 has loss 3950 (5 bars of 2 and one 4500 bar for the odd piece).
        ChoiceCase{"TwoKinds", k4500To6000, {}, 2550, 11, 1, 0, 0, 0, true,
                   Choice(2, 2, 5, 0, 1, 1)},
        // Equal losses: the shorter length unless the longer is preferred.
        ChoiceCase{"TieShorter", {3000, 6000}, {}, 1500, 4, 0, 0, 0, 0, true, Choice(0, 2, 2)},
        ChoiceCase{"TieLonger", {3000, 6000}, {}, 1500, 4, 0, 1, 0, 0, true, Choice(1, 4, 1)},
        // 5000 holds two pieces only with the 100 mm allowance: loss -100, so 5500 wins.
        ChoiceCase{"AllowanceNotALoss", {5000, 5500}, {}, 2550, 2, 0, 0, 100, 1, true,
                   Choice(1, 2, 1)},
        // No flag set: the shortest length that holds one piece, whatever its flag.
        ChoiceCase{"NoFlagsFallBack", k4500To6000, AllFlags(0), 4800, 3, 0, 0, 0, 0, true,
                   Choice(1, 1, 3)},
        // Two kinds, n a multiple of the pieces per bar: no second length.
        ChoiceCase{"TwoKindsNoLeftover", k4500To6000, {}, 2750, 4, 1, 0, 0, 0, true,
                   Choice(2, 2, 2)},
        // Two kinds where the shortest length holding the leftover is A itself: one more bar
        // of A. Only 5500 is enabled; 7 pieces of 2700: 3 bars of 2, the odd piece on a 4th.
        ChoiceCase{"TwoKindsLeftoverOnA", k4500To6000, {0, 0, 1, 0}, 2700, 7, 1, 0, 0, 0, true,
                   Choice(2, 2, 4)},
        // Limits of the piece length and the count.
        ChoiceCase{"LongestPieceAccepted", {14000}, {}, 14000, 1, 0, 0, 0, 0, true,
                   Choice(0, 1, 1)},
        ChoiceCase{"PieceTooLong", {14000, 15000}, {}, 14001, 1, 0, 0, 0, 0, false, {}},
        ChoiceCase{"MostPiecesAccepted", {4500}, {}, 4500, 999999, 0, 0, 0, 0, true,
                   Choice(0, 1, 999999)},
        ChoiceCase{"TooManyPieces", {4500}, {}, 4500, 1000000, 0, 0, 0, 0, false, {}},
        ChoiceCase{"NoCount", {4500}, {}, 4500, 0, 0, 0, 0, 0, false, {}},
        ChoiceCase{"LongerThanEveryStock", k4500To6000, {}, 6500, 2, 0, 0, 0, 0, false, {}},
        ChoiceCase{"LongerThanEveryStockTwoKinds", k4500To6000, {}, 6500, 2, 1, 0, 0, 0, false,
                   {}}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST(ChooseStockLengthTest, LossesDoNotOverflowOnLargeCounts) {
  // 999,999 pieces of 14,000 mm: the losses exceed 32 bits; the choice must still be the
  // length that wastes least (15,000 mm loses 1,000 a bar, 28,000 mm 14,000 in all).
  const CStockLengthChooser chooser = Chooser({15000, 28000});
  const auto flags = AllFlags();
  CStockChoice got;
  ASSERT_TRUE(chooser.ChooseStockLength(14000, 999999, &got, flags.data(), 0, 0, 0, 0));
  EXPECT_EQ(got, Choice(1, 2, 500000));
}

TEST(CutFromGivenStockTest, CutsFromThePresetLength) {
  const CStockLengthChooser chooser = Chooser(k4500To6000);
  CStockChoice got;
  // Code 1 = 5000 mm: 3 pieces of 1600 a bar, 10 pieces take 4 bars.
  ASSERT_TRUE(chooser.CutFromGivenStock(1600, 10, 0, 0, 1, &got));
  EXPECT_EQ(got, Choice(1, 3, 4));
  // The allowance counts when asked for: 5000 + 100 holds 2 pieces of 2550.
  ASSERT_TRUE(chooser.CutFromGivenStock(2550, 3, 1, 100, 1, &got));
  EXPECT_EQ(got, Choice(1, 2, 2));
  // A piece longer than the preset length still takes one piece a bar.
  ASSERT_TRUE(chooser.CutFromGivenStock(5200, 3, 0, 0, 0, &got));
  EXPECT_EQ(got, Choice(0, 1, 3));
  // Refusals: lengths and counts out of range, a code without a length, no choice.
  EXPECT_FALSE(chooser.CutFromGivenStock(0, 3, 0, 0, 0, &got));
  EXPECT_FALSE(chooser.CutFromGivenStock(14001, 3, 0, 0, 0, &got));
  EXPECT_FALSE(chooser.CutFromGivenStock(1000, 1000000, 0, 0, 0, &got));
  EXPECT_FALSE(chooser.CutFromGivenStock(1000, 3, 0, 0, 4, &got));
  EXPECT_FALSE(chooser.CutFromGivenStock(1000, 3, 0, 0, -1, &got));
  EXPECT_FALSE(chooser.CutFromGivenStock(1000, 3, 0, 0, 0, nullptr));
}

TEST(CountLeftoverPiecesTest, CountsPiecesOutsideWholeBars) {
  EXPECT_EQ(CStockLengthChooser::CountLeftoverPieces(6000, 5, 5500), -1);
  EXPECT_EQ(CStockLengthChooser::CountLeftoverPieces(3000, 5, 5500), 0);  // one a bar
  EXPECT_EQ(CStockLengthChooser::CountLeftoverPieces(2550, 11, 5500), 1);
  EXPECT_EQ(CStockLengthChooser::CountLeftoverPieces(1000, 12, 5500), 2);
  EXPECT_EQ(CStockLengthChooser::CountLeftoverPieces(1000, 10, 5500), 0);
}

TEST(StockLengthTableTest, KeepsTheFiftyShortestFlaggedLengths) {
  std::vector<std::pair<std::int32_t, std::int32_t>> rows;
  for (int i = 0; i < 60; ++i) rows.emplace_back(3000 + 100 * i, 1);
  rows.insert(rows.begin() + 3, {3250, 0});  // not flagged
  CStockLengthTable t;
  t.Build(rows);
  EXPECT_EQ(t.Count, 50);
  EXPECT_EQ(t.Lengths[0], 3000);
  EXPECT_EQ(t.Lengths[49], 7900);
  EXPECT_EQ(t.FindStockLengthIndex(3250), -1);
  EXPECT_EQ(t.FindStockLengthIndex(3300), 3);
  EXPECT_EQ(t.LengthOf(49), 7900);
  EXPECT_EQ(t.LengthOf(50), 0);
  EXPECT_EQ(t.LengthOf(-1), 0);

  CStockLengthTable small;
  small.Build({{4500, 1}, {5000, 1}});
  EXPECT_EQ(small.FindStockLengthIndex(0), 2);  // the first empty slot
}

TEST(StockUseGridTest, AnswersOnlyForCellsThatWereSet) {
  CStockUseGrid g;
  ASSERT_TRUE(g.Set(2, 5, 1003, 1005, 4, 1));
  ASSERT_TRUE(g.Set(2, 5, 1003, 1005, 7, 1));
  EXPECT_FALSE(g.Set(20, 0, 1, 1, 0, 1));
  EXPECT_FALSE(g.Set(0, 30, 1, 1, 0, 1));
  std::int32_t flags[kStockSlots];
  EXPECT_EQ(g.GetStockFlags(flags, kStockSlots, 1003, 1005), kStockSlots);
  EXPECT_EQ(flags[4], 1);
  EXPECT_EQ(flags[7], 1);
  EXPECT_EQ(flags[5], 0);
  // An untouched cell holds codes 0 but must not answer for grade 0 and size 0.
  flags[0] = 9;
  EXPECT_EQ(g.GetStockFlags(flags, kStockSlots, 0, 0), 0);
  EXPECT_EQ(flags[0], 0);
  std::int32_t few[3];
  EXPECT_EQ(g.GetStockFlags(few, 3, 1003, 1005), 3);
}

}  // namespace
