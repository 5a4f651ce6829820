#pragma once
// Fixed rebar master data that needs no database: the bar series, the diameter of each size
// index, the grade names and which stock lengths are available per grade, size and length step.
#include <string>

// The diameter-series letter: "D", "U", "S" for series 0, 1, 2, "?" for any other. Every place
// that shows a series letter takes it from here.
std::string SeriesLetter(int seriesIndex);

class CMatrials {
 public:
  static constexpr int kMaxSeries = 20;
  static constexpr int kMaxGrades = 20;
  static constexpr int kSizeIndexes = 25;  // 0..11 "D", 12..17 second, 18..21 third series
  static constexpr int kLengthSteps = 30;
  static constexpr int kMinStockLength = 3500;   // mm
  static constexpr int kMaxStockLength = 12000;  // mm

  CMatrials();

  // Diameter (mm) of a size index; -1 outside 0..24 and for 22..24, which carry none.
  static int GetDiameter(int sizeIndex);
  // Size index of a diameter within a series (0 "D", 1 second, 2 third); -1 when none.
  static int GetSizeIndex(int diameter, int series);
  // 3500 + step x width, clamped to 3500..12000 mm.
  static int GetStockLength(int step, int width);
  bool IsGradeEnabled(int grade) const;
  // The availability flag; false while the grade is not enabled or an index is out of range.
  bool IsStockAvailable(int grade, int sizeIndex, int step) const;

  int m_nSeriesCount;
  std::string m_strSeries[kMaxSeries];  // SeriesLetter of each series in use
  int m_nGradeCount;
  std::string m_strGrade[kMaxGrades];
  int m_bGradeEnabled[kMaxGrades];
  int m_bStock[kMaxGrades][kSizeIndexes][kLengthSteps];
};
