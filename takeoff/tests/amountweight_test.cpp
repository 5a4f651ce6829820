// Bar weight: piece weight to three significant digits, total rounded half to even.
#include <gtest/gtest.h>

#include "takeoff/amountweight.h"

namespace {

struct WeightCase {
  double unit;
  int length;
  int count;
  int expected;
};

void PrintTo(const WeightCase& c, std::ostream* os) {
  *os << c.unit << " kg/m " << c.length << " mm x " << c.count;
}

class CalcWeightTest : public ::testing::TestWithParam<WeightCase> {};

TEST_P(CalcWeightTest, GivesTheExpectedKilograms) {
  const WeightCase& c = GetParam();
  EXPECT_EQ(CalcWeight(c.unit, c.length, c.count), c.expected)
      << c.unit << " kg/m, " << c.length << " mm x " << c.count;
}

INSTANTIATE_TEST_SUITE_P(
    WorkedValuesAndLimits, CalcWeightTest,
    ::testing::Values(
        // D13 4500 mm: a piece weighs 4.4775 -> 4.48 kg.
        WeightCase{0.995, 4500, 10, 45}, WeightCase{0.995, 4500, 1, 4},
        // D25 5500 mm: 21.89 -> 21.9 kg, x 24 = 525.6.
        WeightCase{3.98, 5500, 24, 526},
        // Exact halves go to the even whole number.
        WeightCase{2.5, 1000, 1, 2}, WeightCase{3.5, 1000, 1, 4}, WeightCase{0.5, 1000, 1, 0},
        // No length or no pieces weighs nothing; lengths outside 0..1,000,000 are refused.
        WeightCase{0.995, 0, 10, 0}, WeightCase{0.995, 4500, 0, 0},
        WeightCase{0.995, -1, 10, -1}, WeightCase{0.995, 1000001, 1, -1},
        WeightCase{0.995, 1000000, 1, 995},
        // A size that is not loaded has unit weight 0.
        WeightCase{0.0, 4500, 10, 0},
        // Short lengths are scaled internally but weigh by the same formula: 99 mm and 100 mm
        // of D51 (15.9 kg/m) x 1000 pieces: 1.5741 -> 1.57 kg a piece, 1.59 kg a piece.
        WeightCase{15.9, 99, 1000, 1570}, WeightCase{15.9, 100, 1000, 1590},
        // A negative count gives a negative weight.
        WeightCase{0.995, 4500, -10, -45}));

// A weight past the 32 bits of "[RealWeight]": the wide weight is exact, CalcWeight holds it at
// the range's end, which the take-off must not store.
TEST(CalcWeightWideTest, GivesWeightsPastThe32BitRange) {
  // D25 3008 mm: 11.97 -> 12.0 kg a piece.
  EXPECT_EQ(CalcWeightWide(3.98, 3008, 1500000000), 18000000000LL);
  EXPECT_EQ(CalcWeight(3.98, 3008, 1500000000), 2147483647);
  EXPECT_EQ(CalcWeightWide(3.98, 3008, -1500000000), -18000000000LL);
  EXPECT_EQ(CalcWeightWide(3.98, 5500, 24), 526);
  EXPECT_EQ(CalcWeightWide(3.98, -1, 24), -1);
}

TEST(RoundSignificantTest, KeepsThreeDigits) {
  EXPECT_DOUBLE_EQ(RoundSignificant(4.4775, 3), 4.48);
  EXPECT_DOUBLE_EQ(RoundSignificant(12.345, 3), 12.3);
  EXPECT_DOUBLE_EQ(RoundSignificant(0.0, 3), 0.0);
  EXPECT_DOUBLE_EQ(RoundSignificant(1574.1, 3), 1570.0);
}

}  // namespace
