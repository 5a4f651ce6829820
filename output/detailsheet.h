#pragma once
// The estimate detail sheet: which fabrication-detail lines of "[ProcData]" it prints and how
// they fall onto pages and sheets, worked out before anything is drawn so the printing only walks
// the plan and the selection is tested without a printer.
// Lines are read ordered by part code, floor index and record number; a line prints when the
// saved search condition accepts it and the output mode lets its member kind and floor through.
// A page holds lines of one member kind and one floor; a group line opens the page and every
// change of group on it. Pages are numbered from the mode's start page; on A3 two pages share a
// sheet (odd number left, even number right).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/takeoffsettings.h"
#include "output/outputapp.h"

// Per member kind: whether its lines print and the floors printed (inclusive). A range whose
// start is above its end prints none of the kind's lines.
struct CDetailPartMode {
  std::int32_t Print = 1;
  std::int32_t StartFloor = 0;
  std::int32_t EndFloor = 50;
  bool operator==(const CDetailPartMode&) const = default;
};

inline constexpr int kDetailPartModes = 100;
inline constexpr std::int32_t kDetailMaxStartPage = 999999;

// The output mode of the sheet, held in memory only (never stored). Entry i of PartModes belongs
// to the i-th loaded member kind of COutputApp::Parts.
struct CDetailOutputMode {
  std::int32_t StartPage = 1;
  std::array<CDetailPartMode, kDetailPartModes> PartModes{};
  bool operator==(const CDetailOutputMode&) const = default;
};

// What one printed line shows and what its selection reads.
struct CDetailLine {
  std::int32_t RcdNo = 0;
  std::int32_t PartCode = 0;
  std::int32_t FloorIndex = 0;
  std::string PartName;
  std::string Group;
  std::int32_t TypeCode = 0;
  std::int32_t MatrialCode = 0;
  std::int32_t SizeCode = 0;
  std::int32_t TotalLength = 0;
  std::int32_t Piece = 0, Multiple = 0, SumPiece = 0;
  std::int32_t CutCount = 0, PressJointCount = 0, WeldCount = 0;
  bool operator==(const CDetailLine&) const = default;
};

// The search condition the sheet selects with: the defaults over the 51 floors, then the saved
// "[SearchMode]" row of the project when there is one (LoadProjectCondition over the program's
// member kinds). `fault` gets why a stored row could not be read (kMsgSettingUnreadable).
CSearchCondition LoadDetailCondition(const COutputApp& app, std::string* fault);
// The lines the condition left out of the sheet, told when nothing prints (ConditionLeftOutText:
// the condition is set in the tally menu's 検索); empty for none.
std::string DetailLeftOutText(std::int64_t leftOut);
// Why the take-off holds no row, told where a list of it would print nothing (the weight
// distribution's 印刷, the fabrication summary's 一覧印刷 and its tags), before anything is asked:
// "集計結果に鉄筋がありません。" and, on the next line, why: the condition set in the tally menu
// leaves out every line of the project (ConditionLeftOutText, with how many), the project has no
// line, or lines the condition passes were not taken (entered or left out since: take off
// again); the lines or the condition that cannot be read, naming why. Empty when the take-off
// holds rows. Reads the project's lines (ReadDetailLines) only when it holds none.
std::string EmptyTakeoffText(const COutputApp& app);

// Whether the mode lets a line of that member kind and floor print. A kind not found at all
// (neither its code nor kind 1014 is loaded) is not subject to the mode.
bool DetailModeAccepts(const COutputApp& app, const CDetailOutputMode& mode,
                       std::int32_t partCode, std::int32_t floorIndex);

enum class EDetailRead { Read, CannotOpen };

// Reads "[ProcData]" of the app's project ordered by [PartCode], [FloorIndex], [RcdNo] and keeps
// the lines the condition and the mode accept, in that order; `leftOut` gets how many lines the
// condition left out (TallySearchCondition, the mode aside). CannotOpen (lines empty, `error`
// the reason, `leftOut` untouched) when the table cannot be read.
EDetailRead ReadDetailLines(const COutputApp& app, const CSearchCondition& condition,
                            const CDetailOutputMode& mode, std::vector<CDetailLine>& lines,
                            std::string* error = nullptr, std::int64_t* leftOut = nullptr);

// The geometry of a page in device units at `unitsPer01mm` device units per 0.1 mm (T(v) below
// is v x that, truncated): row height, text offset, column boundaries x0..x14 (before any
// centring) and the heights y0..y4 and yEnd, and the lines a page holds below its heading row.
struct CDetailGeometry {
  double Scale = 0.0;
  int RowHeight = 0;
  int TextOffset = 0;
  std::array<int, 15> X{};
  int Y0 = 0, Y1 = 0, Y2 = 0, Y3 = 0, Y4 = 0, YEnd = 0;
  int Rows = 0;
  int PenWidth = 1;
  int T(double v) const { return static_cast<int>(v * Scale); }
};
CDetailGeometry DetailGeometry(double unitsPer01mm);

// Column headings and widths (0.1 mm) of the 14 columns.
struct CDetailColumn {
  const char* Heading;
  int Width;
};
inline constexpr int kDetailColumns = 14;
extern const CDetailColumn kDetailColumnTable[kDetailColumns];
inline constexpr int kDetailShapeColumn = 11;  // the shape figure's column (0-based)

// The text of a column of a line (the record number as `LineNumberText` of kListLineNumberDigits,
// plain numbers without separators; the material and size names from the masters, empty when not
// found; the shape and the two stock columns are empty).
std::string DetailCellText(const COutputApp& app, const CDetailLine& line, int column);

// The floor name of a floor index: FloorName[n] of the floor table for n in 0..50, else empty.
std::string DetailFloorName(const COutputApp& app, std::int32_t floorIndex);

// One row of a page: a group line, a detail line, or a separator (a ruled line at the top of the
// row that follows, taking no row of its own).
struct CDetailRow {
  enum EKind : std::uint8_t { Group, Detail, Separator };
  EKind Kind = Detail;
  std::int32_t Line = 0;  // index into the selected lines
  bool operator==(const CDetailRow&) const = default;
};

struct CDetailPage {
  std::int32_t Number = 0;      // printed page number
  std::int32_t Sheet = 0;       // 0-based sheet the page is drawn on
  bool RightHalf = false;       // A3: the even page on the right half
  std::int32_t PartCode = 0;    // of every line on the page
  std::int32_t FloorIndex = 0;
  std::vector<CDetailRow> Rows;
};

struct CDetailPlan {
  std::vector<CDetailPage> Pages;
  std::int32_t Sheets = 0;
};

// Pages and sheets of the selected lines (in their order): `rowsPerPage` rows (group and detail
// lines) below the heading; pages numbered from `startPage`; `twoUp` puts two pages on a sheet.
CDetailPlan PlanDetailSheet(const std::vector<CDetailLine>& lines, int rowsPerPage, bool twoUp,
                            std::int32_t startPage);
