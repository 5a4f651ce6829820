#pragma once
// The values one fabrication tag prints, derived from its tag row and whether it is the first
// tag (stock A) or the second tag (stock B) of the row: piece count, stock length and bars, the
// floor, member-kind and grade texts, the colour indexes of the size and the grade, the segment
// texts and the formatted texts of the three forms. Plain C++: the drawing only places them.
#include <array>
#include <cstdint>
#include <string>

#include "output/fabtagrows.h"
#include "output/outputapp.h"

// Pieces the tag stands for: SumPiece for a row with one stock length; StandardPieceA x
// StandardCutA on the first tag, the rest of SumPiece on the second.
std::int64_t TagPieceCount(const CFabTagRow& row, bool first);

// Length (mm) of the tag's stock length (code A on the first tag, B on the second); 0 for a
// negative code or a code outside the stock-length table.
std::int32_t TagStockLength(const COutputApp& app, const CFabTagRow& row, bool first);

// Pieces cut from one stock bar: StandardCutA or StandardCutB.
std::int32_t TagPiecesPerStockBar(const CFabTagRow& row, bool first);

// Stock bars: StandardPieceA or StandardPieceB; continuous form A prints 1 on a second tag.
std::int32_t TagStockBars(const CFabTagRow& row, bool first, bool formA);

// The name of the row's floor: a negative floor index gives floor 0's name, 50 floor 50's, an
// index above 50 an empty text.
std::string TagFloorText(const COutputApp& app, const CFabTagRow& row);

// The member kind's name; empty for no kind.
std::string TagPartText(const COutputApp& app, const CFabTagRow& row);

// The grade's name for a grade index 0..19 (the print table fills 0..4, so 5..19 are empty);
// `placeholder` for any other index (a grade that is not loaded is -1).
std::string TagGradeText(const COutputApp& app, const CFabTagRow& row, const char* placeholder);

// Colour index of the size: 1..11 for the diameters 13, 16, 19, 22, 25, 29, 32, 35, 38, 41, 51;
// 0 for 10 and for any other diameter.
int TagSizeColorIndex(int diameter);

// Colour index of the grade: 30 + the grade index for 1..4, else 30.
int TagGradeColorIndex(int gradeIndex);

// The 20 segment texts: "%ld" of each segment length above 0, else empty.
std::array<std::string, 20> TagSegmentTexts(const CFabTagRow& row);

// "D%02d" of the diameter, "???" for 0 (the single sheet and form B).
std::string TagDiameterText(int diameter);

// Form A's size text: the series letter ("?" outside the three series) and "%2d" of the diameter.
std::string TagSeriesDiameterText(const CFabTagRow& row);

// Form A's date: the century (19 for the years 52..99, 20 for 0..51) and "%02d%02d/%02d/%02d-%02d"
// of century, year, month, day and hour.
std::string TagFormADateText(const CFabTagRow& row);

// The single sheet's date "%2d/%2d/%2d-%2d" of year, month, day and hour.
std::string TagSheetDateText(const CFabTagRow& row);

// Whether a name takes the large font: 30 bytes or fewer, counted as the fixed-width
// forms count them (a full-width character two bytes).
bool TagNameFitsLargeFont(const std::string& name);

// printf-style formatting of one number into a tag text.
std::string TagFormat(const char* format, long value);
std::string TagFormat(const char* format, long value1, long value2);
