// Rounding, the 250 mm grid, the digits test and the stock-length split.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "common/rebar/rounding.h"

namespace {

TEST(RoundingTest, RoundHalfEvenGoesToTheEvenNeighbour) {
  struct Case {
    double value, n, expected;
  };
  const Case cases[] = {
      {2.5, 0, 2},       {3.5, 0, 4},       {2.500000001, 0, 2}, {2.6, 0, 3},
      {1234.5, 1, 1230}, {1235.0, 1, 1240}, {1225.0, 1, 1220},   {-2.5, 0, -2},
      {4.4775, -2, 4.48},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(RoundHalfEven(c.value, c.n), c.expected, 1e-9) << c.value << " at " << c.n;
  EXPECT_EQ(RoundHalfEvenInt(10.5), 10);
  EXPECT_EQ(RoundHalfEvenInt(15.75), 16);
}

// The powers of ten come from a table for whole powers: every result equals, bit for bit, the
// one computed with pow each time (stored weights must not move by a last bit).
TEST(RoundingTest, RoundHalfEvenAgreesBitForBitWithPowEachTime) {
  auto reference = [](double value, double n) {
    const double b = std::pow(10.0, n);
    const double c = value / b;
    double d = std::floor(c);
    const double fraction = c - d;
    if (std::fabs(fraction - 0.5) < 1e-8) {
      if (std::fmod(d, 2.0) != 0.0) d = std::ceil(c);
    } else if (fraction > 0.5) {
      d = std::ceil(c);
    }
    return d * b;
  };
  std::uint64_t seed = 88172645463325252ull;
  for (int i = 0; i < 20000; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    const double value = static_cast<double>(seed % 100000000) / 1000.0 - 20000.0;
    for (double n : {-45.0, -40.0, -12.0, -5.0, -2.0, -1.0, 0.0, 1.0, 3.0, 22.0, 40.0, 41.0, 0.5,
                     -1.5}) {
      const double got = RoundHalfEven(value, n), want = reference(value, n);
      ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << value << " at " << n;
    }
  }
}

// A weight of 7.96e12 kg never becomes -2,147,483,648 kg, nor do counts multiplied past 32 bits
// wrap to negative: conversions and count arithmetic hold at the range's ends.
TEST(RoundingTest, ConversionsAndCountArithmeticHoldAtTheRangeEnds) {
  constexpr int kMax = 2147483647, kMin = -2147483647 - 1;
  const std::pair<double, int> conversions[] = {
      {7.96e12, kMax}, {-7.96e12, kMin}, {1e300, kMax}, {-1e300, kMin},
      {2147483647.4, kMax}, {-2147483648.0, kMin}, {std::nan(""), 0}, {12.5, 12}, {-12.5, -12},
  };
  for (auto [in, out] : conversions) EXPECT_EQ(ClampToInt(in), out) << in;
  EXPECT_EQ(RoundHalfEvenInt(7.96e12), kMax);
  EXPECT_EQ(RoundHalfEvenInt(-7.96e12), kMin);
  EXPECT_EQ(RoundHalfEvenInt(2147483646.5), 2147483646);

  struct Case {
    std::int32_t a, b, sum, product;
  };
  const Case cases[] = {
      {2000000000, 200000000, kMax, kMax}, {-3, 999, 996, -2997},
      {-2000000000, 999, -1999999001, kMin}, {kMax, 1, kMax, kMax},
      {kMin, -1, kMin, kMax},          {46341, 46341, 92682, kMax},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(SaturatingMul(c.a, c.b), c.product) << c.a << " x " << c.b;
  }
  EXPECT_EQ(ClampToInt32(1LL << 40), kMax);
}

TEST(RoundingTest, SnapTo250GridMovesOnlyWithinTwoMillimetres) {
  const std::pair<int, int> cases[] = {
      {1002, 1000}, {1003, 1003}, {998, 1000}, {997, 997},  {1000, 1000},
      {1248, 1250}, {1126, 1126}, {-2, 0},     {-249, 0},   {0, 0},
  };
  for (auto [in, out] : cases) EXPECT_EQ(SnapTo250Grid(in), out) << in;
}

TEST(RoundingTest, IsDigitString) {
  EXPECT_TRUE(IsDigitString(""));
  EXPECT_TRUE(IsDigitString("0450"));
  for (const char* text : {"-5", "12A", " 1", "１２"}) EXPECT_FALSE(IsDigitString(text)) << text;
}

class SplitTest : public ::testing::Test {
 protected:
  std::int32_t flags[25][30] = {};
  std::int32_t out[kSplitMaxPieces + 1];
  void Allow(int sizeIndex, std::initializer_list<int> steps) {
    for (int k : steps) flags[sizeIndex][k] = 1;
  }
  std::vector<int> Pieces() const { return std::vector<int>(out, out + out[kSplitMaxPieces]); }
};

TEST_F(SplitTest, ChoosesTheLengthLeavingTheLongestLastPiece) {
  Allow(5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});  // 3500 .. 8500
  ASSERT_EQ(SplitRunIntoStockLengths(flags, 5, 1000, 10000, 0, 0, 0, out), 1);
  EXPECT_EQ(Pieces(), (std::vector<int>{5500, 5500}));

  // The allowances lengthen the run that is cut and come off the first and the last piece, so
  // the pieces less their laps cover the run itself.
  ASSERT_EQ(SplitRunIntoStockLengths(flags, 5, 1000, 20000, 0, 100, 200, out), 1);
  int covered = 0;
  for (int p : Pieces()) covered += p;
  EXPECT_EQ(covered - 1000 * (out[kSplitMaxPieces] - 1), 20000);
  EXPECT_EQ(out[0] % 500, 400);

  // A run that every available length covers needs no split.
  EXPECT_EQ(SplitRunIntoStockLengths(flags, 5, 1000, 3500, 0, 0, 0, out), 0);
  EXPECT_EQ(out[kSplitMaxPieces], 0);
}

// Flag k stands for 3500 + 500 k whatever the flags before it: a row with gaps is read by the
// lengths its flags name, not by counting the flags that are set.
TEST_F(SplitTest, FlagsWithGapsKeepTheirOwnLengths) {
  Allow(3, {2, 6});  // 4500 and 6500 only
  ASSERT_EQ(SplitRunIntoStockLengths(flags, 3, 1000, 10000, 0, 0, 0, out), 1);
  // 6500: usable 5500, two pieces, last 4500; 4500: usable 3500, three pieces, last 3000.
  EXPECT_EQ(Pieces(), (std::vector<int>{6500, 4500}));

  // A maximum leaves out the longer lengths.
  ASSERT_EQ(SplitRunIntoStockLengths(flags, 3, 1000, 10000, 5000, 0, 0, out), 1);
  EXPECT_EQ(Pieces(), (std::vector<int>{4500, 4500, 3000}));
}

TEST_F(SplitTest, NothingFitsWithoutOverrunningTheOutput) {
  EXPECT_EQ(SplitRunIntoStockLengths(flags, 2, 1000, 10000, 0, 0, 0, out), 0);  // no flags
  Allow(2, {0});
  // A lap that eats the whole bar, and a run needing more pieces than the output holds.
  EXPECT_EQ(SplitRunIntoStockLengths(flags, 2, 3500, 10000, 0, 0, 0, out), 0);
  EXPECT_EQ(SplitRunIntoStockLengths(flags, 2, 3000, 1000000, 0, 0, 0, out), 0);
  EXPECT_EQ(out[kSplitMaxPieces], 0);
}

}  // namespace
