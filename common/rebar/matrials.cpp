/*
 * Builds fixed tables of bar series, diameters, grade names and stock flags, and answers
 * bounds-checked lookups on them. The constructor derives the flags through the static diameter
 * and length lookups, but leaves every grade disabled, so the stock query answers false until a
 * caller sets a grade's enabled entry.
 */
#include "common/rebar/matrials.h"

#include <algorithm>

namespace {

constexpr int kDiameters[22] = {10, 13, 16, 19, 22, 25, 29, 32, 35, 38, 41, 51,
                                7,  9,  11, 13, 12, 15, 8,  10, 13, 16};
// Half-open ranges into kDiameters. A diameter can recur across series, so 13 gives index 1, 15 or
// 20 for series 0, 1 or 2.
constexpr int kSeriesFirst[3] = {0, 12, 18};
constexpr int kSeriesEnd[3] = {12, 18, 22};

}  // namespace

std::string SeriesLetter(int seriesIndex) {
  switch (seriesIndex) {
    case 0: return "D";
    case 1: return "U";
    case 2: return "S";
    default: return "?";
  }
}

CMatrials::CMatrials() : m_nSeriesCount(3), m_nGradeCount(9) {
  for (int s = 0; s < m_nSeriesCount; ++s) m_strSeries[s] = SeriesLetter(s);
  static const char* const kGrades[9] = {"SD295A", "SD295B", "SD345",  "SD390", "SD490",
                                         "ｾﾝ断筋", "高強度", "SD590", "SD295"};
  for (int g = 0; g < 9; ++g) m_strGrade[g] = kGrades[g];
  std::fill(std::begin(m_bGradeEnabled), std::end(m_bGradeEnabled), 0);
  // Up to 6500 mm for every size; up to 8500 mm for bars thicker than 18 mm.
  for (int s = 0; s < kSizeIndexes; ++s) {
    const int diameter = GetDiameter(s);
    for (int k = 0; k < kLengthSteps; ++k) {
      // Steps 0 to 6 give 3500 to 6500 mm and step 10 gives 8500; from step 17 on the clamp
      // repeats 12000, which gets flag 0.
      const int length = GetStockLength(k, 500);
      const int flag = length <= 6500 || (diameter > 18 && length <= 8500) ? 1 : 0;
      for (int g = 0; g < kMaxGrades; ++g) m_bStock[g][s][k] = flag;
    }
  }
}

int CMatrials::GetDiameter(int sizeIndex) {
  if (sizeIndex < 0 || sizeIndex >= 22) return -1;
  return kDiameters[sizeIndex];
}

int CMatrials::GetSizeIndex(int diameter, int series) {
  if (series < 0 || series > 2) return -1;
  for (int s = kSeriesFirst[series]; s < kSeriesEnd[series]; ++s)
    if (kDiameters[s] == diameter) return s;
  return -1;
}

int CMatrials::GetStockLength(int step, int width) {
  // Widened before multiplying, so a large step or width is clamped instead of overflowing int.
  const long long length = kMinStockLength + static_cast<long long>(step) * width;
  return static_cast<int>(std::clamp<long long>(length, kMinStockLength, kMaxStockLength));
}

bool CMatrials::IsGradeEnabled(int grade) const {
  return grade >= 0 && grade < kMaxGrades && m_bGradeEnabled[grade] != 0;
}

bool CMatrials::IsStockAvailable(int grade, int sizeIndex, int step) const {
  // Also bounds the grade before it indexes m_bStock.
  if (!IsGradeEnabled(grade)) return false;
  if (sizeIndex < 0 || sizeIndex >= kSizeIndexes || step < 0 || step >= kLengthSteps)
    return false;
  return m_bStock[grade][sizeIndex][step] != 0;
}
