// Rebar master data and the keypad letters of mark fields.
#include <gtest/gtest.h>

#include "common/rebar/matrials.h"
#include "common/rebar/myclass.h"

namespace {

TEST(MatrialsTest, DiametersAndSizeIndexes) {
  // The range ends between 21, which still has a diameter, and 22, which gives -1 as a negative
  // index does.
  const std::pair<int, int> diameters[] = {{-1, -1}, {25, -1}, {22, -1}, {0, 10},
                                           {11, 51}, {15, 13}, {16, 12}, {21, 16}};
  for (auto [index, diameter] : diameters) EXPECT_EQ(CMatrials::GetDiameter(index), diameter);

  struct Case {
    int diameter, series, index;
  };
  // A diameter has its own index in each series: 13 mm is 1, 15 and 20 in series 0, 1 and 2. One
  // the series lacks, as 12 mm in series 0, gives -1.
  const Case cases[] = {{13, 0, 1}, {13, 1, 15}, {13, 2, 20}, {12, 0, -1},
                        {12, 1, 16}, {51, 0, 11}, {10, 3, -1}, {10, -1, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(CMatrials::GetSizeIndex(c.diameter, c.series), c.index)
        << c.diameter << " in " << c.series;
}

// The master's series names and the letter every screen shows agree: the second series is "U".
TEST(MatrialsTest, SeriesLetters) {
  const std::pair<int, const char*> letters[] = {{0, "D"}, {1, "U"}, {2, "S"}, {5, "?"}, {-1, "?"}};
  for (const auto& [index, letter] : letters) EXPECT_EQ(SeriesLetter(index), letter) << index;
  CMatrials m;
  // Asserted, because the count bounds the loop's reads of the name array.
  ASSERT_EQ(m.m_nSeriesCount, 3);
  for (int s = 0; s < m.m_nSeriesCount; ++s) EXPECT_EQ(m.m_strSeries[s], SeriesLetter(s)) << s;
}

TEST(MatrialsTest, StockLengthsAndAvailability) {
  // The length is 3500 plus 500 per step, held within 3500 to 12000: step 6 gives 6500, while step
  // 29 would reach 18000 and stays at 12000.
  const std::pair<int, int> steps[] = {{0, 3500}, {6, 6500}, {17, 12000}, {29, 12000}, {-1, 3500}};
  for (auto [step, length] : steps) EXPECT_EQ(CMatrials::GetStockLength(step, 500), length);

  CMatrials m;
  EXPECT_EQ(m.m_strGrade[5], "ｾﾝ断筋");
  EXPECT_EQ(m.m_nGradeCount, 9);
  // The stock flag is already set here, so the refusal that follows comes from the grade alone.
  EXPECT_EQ(m.m_bStock[2][3][10], 1);
  EXPECT_FALSE(m.IsStockAvailable(2, 3, 10));  // no grade is enabled after construction
  m.m_bGradeEnabled[2] = 1;
  EXPECT_TRUE(m.IsStockAvailable(2, 3, 10));   // D19, 8500 mm
  EXPECT_FALSE(m.IsStockAvailable(2, 3, 11));  // 9000 mm
  EXPECT_FALSE(m.IsStockAvailable(2, 2, 7));   // D16, 7000 mm
  EXPECT_TRUE(m.IsStockAvailable(2, 2, 6));    // D16, 6500 mm
  // Grade 2 is still enabled, so the size index 25 and the length step 30 are what is refused.
  EXPECT_FALSE(m.IsStockAvailable(2, 25, 0));
  EXPECT_FALSE(m.IsStockAvailable(2, 3, 30));
  EXPECT_FALSE(m.IsGradeEnabled(20));
}

TEST(MyClassTest, KeypadOperatorsBecomeLettersPerFieldKind) {
  struct Case {
    int key, kind, result;
  };
  // Minus becomes P in kind 1002 but B in 1003. A key without a letter for the kind, as plus in
  // 1001, comes back unchanged.
  const Case cases[] = {
      {kVkSubtract, 1002, 'P'}, {kVkSubtract, 1003, 'B'}, {kVkAdd, 1001, kVkAdd},
      {kVkDivide, 1001, 'F'},   {kVkMultiply, 1005, 'E'}, {kVkDivide, 1006, 'X'},
      {kVkAdd, 1004, 'C'},      {kVkDivide, 1007, kVkDivide}, {'F', 1002, 'F'},
      {kVkSubtract, 1006, kVkSubtract},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CMyClass::TranslateMarkKey(c.key, c.kind), c.result) << c.key << " / " << c.kind;
}

}  // namespace
