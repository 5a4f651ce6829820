#pragma once
// The three reports of the spiral and special steel list, planned as plain data so the drawing
// only walks them: the weight list (the screen's groups and columns, 34 groups a page), the
// summary list (one line per spiral or special-steel take-off row, 35 a page, sorted by floor
// or member kind) and the individual list (one line per fabrication line of "[ProcData]" of the
// spiral and special-steel shapes, 35 a page, read at print time). Titles, job names and the
// values of the spiral columns of a line are here too.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "output/spiralspecial.h"

enum ESpiralPrintType : int { kPrintWeightList = 0, kPrintSummary = 1, kPrintIndividual = 2 };

inline constexpr int kWeightListGroupsPerPage = 34;
inline constexpr int kSpiralListRowsPerPage = 35;
// Grade-size columns the weight-list frame holds (380 .. 2470 in 0.1 mm); more columns continue
// on further pages, each page of groups repeated per band of 11 columns.
inline constexpr int kWeightListColumnsPerPage = 11;

// "全件", "スパイラル", "特殊鋼", "中子のみ", "中子以外"; empty outside 0..4.
std::string SpiralKindText(int kindFilter);
// "階・部位別", "階別", "部位別"; empty outside 0..2.
std::string SpiralGroupingText(int grouping);
// The job name given to the spooler ("スパイラル・特殊鋼 重量一覧" ...), by title choice 0 (spirals
// and special steel) or 1 (special steel).
std::string SpiralJobName(int titleChoice, int printType);
// The page title; the weight list carries "＊ ... ＊" while a loss rate is in force.
std::string SpiralPageTitle(int titleChoice, int printType, int kindFilter, int grouping,
                            bool lossInForce);

// Page counts; 0 when WeightSum is 0 or less (nothing to print).
int WeightListBands(int columnCount);  // bands of 11 columns, at least 1
int WeightListPages(int groupCount, int columnCount, std::int64_t weightSum);
int SpiralListPages(std::size_t lines, std::int64_t weightSum);

// The rows of the summary list: the spiral rows when spirals are shown, then the special-steel
// rows when special steel is shown, by the shape test of filters 3 and 4; grouping 1 sorts them
// by floor index, 2 by member-kind code (stable), 0 keeps the order.
std::vector<std::size_t> SummaryRows(const COutputApp& app, const CSpiralSpecialList& list,
                                     int kindFilter, int grouping);

// The values a summary or individual line prints: its weight and, for a spiral, its cutting.
// A line whose member kind has no master position weighs 0 and prints as a special-steel line.
struct CSpiralLineValues {
  std::int64_t Weight = 0;
  bool Spiral = false;  // printed with the spiral columns
  CSpiralCutResult Cut;
};
CSpiralLineValues TakeoffRowValues(const COutputApp& app, const CAmountDataRecord& row,
                                   int weightKind);

// One fabrication line of the individual list.
struct CSpiralDetailLine {
  std::int32_t RcdNo = 0, PartCode = 0, FloorIndex = 0;
  std::string Mark, Group;
  std::int32_t MatrialCode = 0, MatrialTypeIndex = 0, SizeCode = 0, TypeCode = 0;
  std::int32_t TotalLength = 0, SumPiece = 0;
  std::int32_t PartLength[4] = {};
};
// Spiral shapes are cut; a line of special steel weighs its bar weight per metre over its
// length and pieces; any other line 0.
CSpiralLineValues DetailLineValues(const COutputApp& app, const CSpiralDetailLine& line,
                                   int weightKind);

// 加工寸法: "%4d" of the first length for the core shapes (3081 in the summary, 3081 and 3084 in
// the individual list), else "%4d×%4d".
std::string ProcessSizeText(std::int32_t typeCode, std::int32_t a, std::int32_t b,
                            bool individualList);

// The selection of the individual list: a condition with '?' placeholders, every code bound.
struct CSpiralSelection {
  std::string Filter;
  std::vector<CDbValue> Params;
};
CSpiralSelection DetailSelection(int kindFilter);
// The order of the individual list, as the database would sort it (ReadDetailLines sorts the
// lines in this order itself).
inline constexpr const char* kDetailSort = "[PartCode],[FloorIndex],[Mark],[Group],[RcdNo]";
// Reads the lines of the selection from "[ProcData]" of the project folder in the list's order.
// False (and no lines) when the table cannot be read; `error` says why.
bool ReadDetailLines(const std::string& projectFolder, int kindFilter,
                     std::vector<CSpiralDetailLine>* lines, std::string* error = nullptr);
// Whether line `index` prints its member kind / floor: on the first line of a page and whenever
// it differs from the line before.
bool ShowsDetailPart(const std::vector<CSpiralDetailLine>& lines, std::size_t index);
bool ShowsDetailFloor(const std::vector<CSpiralDetailLine>& lines, std::size_t index);
