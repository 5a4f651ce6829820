/*
 * Derives the numbers and texts printed on one fabrication tag from its CFabTagRow. The flag
 * `first` picks stock A or stock B, so the count, length and bar functions must get the same flag
 * for one tag. The floor, kind and grade names come from the application's print tables, which
 * FillFabPrintTables has to fill beforehand.
 */
#include "output/fabtagvalues.h"

#include <cstdio>

#include "common/platform/text.h"
#include "common/rebar/matrials.h"

// With SumPiece 100, 8 bars of stock A and 12 pieces per bar, the first tag gets 96 and the second
// 4, so the two add up to SumPiece. The product is taken in 64 bits to avoid overflow.
std::int64_t TagPieceCount(const CFabTagRow& row, bool first) {
  if (row.StandardLengthCodeB < 0) return row.SumPiece;
  const std::int64_t a = std::int64_t{row.StandardPieceA} * row.StandardCutA;
  return first ? a : row.SumPiece - a;
}

std::int32_t TagStockLength(const COutputApp& app, const CFabTagRow& row, bool first) {
  return StockLengthOfCode(app, first ? row.StandardLengthCodeA : row.StandardLengthCodeB);
}

std::int32_t TagPiecesPerStockBar(const CFabTagRow& row, bool first) {
  return first ? row.StandardCutA : row.StandardCutB;
}

std::int32_t TagStockBars(const CFabTagRow& row, bool first, bool formA) {
  if (first) return row.StandardPieceA;
  return formA ? 1 : row.StandardPieceB;
}

std::string TagFloorText(const COutputApp& app, const CFabTagRow& row) {
  if (row.FloorIndex < 0) return app.FloorNames[0];
  if (row.FloorIndex < kOutputFloors) return app.FloorNames[static_cast<size_t>(row.FloorIndex)];
  return {};
}

std::string TagPartText(const COutputApp& app, const CFabTagRow& row) {
  if (row.PartIndex < 0 || row.PartIndex >= kOutputMaxParts) return {};
  return app.PartNames[static_cast<size_t>(row.PartIndex)];
}

// The placeholder becomes a std::string, so it must not be null.
std::string TagGradeText(const COutputApp& app, const CFabTagRow& row, const char* placeholder) {
  if (row.MatrialIndex < 0 || row.MatrialIndex >= kOutputMaxMaterials) return placeholder;
  return app.MatrialNames[static_cast<size_t>(row.MatrialIndex)];
}

int TagSizeColorIndex(int diameter) {
  static constexpr int kDiameters[] = {13, 16, 19, 22, 25, 29, 32, 35, 38, 41, 51};
  for (int i = 0; i < 11; ++i)
    if (kDiameters[i] == diameter) return i + 1;
  return 0;
}

int TagGradeColorIndex(int gradeIndex) {
  return gradeIndex >= 1 && gradeIndex <= 4 ? 30 + gradeIndex : 30;
}

// A segment keeps its slot even when those before it are empty.
std::array<std::string, 20> TagSegmentTexts(const CFabTagRow& row) {
  std::array<std::string, 20> texts;
  for (size_t i = 0; i < texts.size(); ++i)
    if (row.PartLength[i] > 0) texts[i] = std::to_string(row.PartLength[i]);
  return texts;
}

// The format must hold exactly one conversion for a long, such as %ld; text beyond 63 characters
// is cut off.
std::string TagFormat(const char* format, long value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string TagFormat(const char* format, long value1, long value2) {
  char text[64];
  std::snprintf(text, sizeof text, format, value1, value2);
  return text;
}

std::string TagDiameterText(int diameter) {
  return diameter == 0 ? "???" : TagFormat("D%02ld", diameter);
}

std::string TagSeriesDiameterText(const CFabTagRow& row) {
  return SeriesLetter(row.MatrialTypeIndex) + TagFormat("%2ld", row.Diameter);
}

// Year 98 gives 1998 and year 24 gives 2024, so 24, 3, 5, 14 prints as 2024/03/05-14.
std::string TagFormADateText(const CFabTagRow& row) {
  char text[64];
  std::snprintf(text, sizeof text, "%02d%02d/%02d/%02d-%02d", row.DateYY > 51 ? 19 : 20,
                row.DateYY, row.DateMM, row.DateDD, row.DateHH);
  return text;
}

std::string TagSheetDateText(const CFabTagRow& row) {
  char text[64];
  std::snprintf(text, sizeof text, "%2d/%2d/%2d-%2d", row.DateYY, row.DateMM, row.DateDD,
                row.DateHH);
  return text;
}

bool TagNameFitsLargeFont(const std::string& name) { return rbtext::Cp932ByteLength(name) <= 30; }
