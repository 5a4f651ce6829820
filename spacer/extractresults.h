#pragma once
// The spacer program's results in "[Extract]" ("SPACER.mdb" in the program folder): reading
// them, the summary per floor and member part with one column per spacer kind, the list of all
// rows as stored, and the deletion of all rows.
//
// A missing "SPACER.mdb" counts as an empty table (the summary then shows only its sub-header
// and zero totals). Any other database failure is returned as an error text for the window to
// report; nothing here throws.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/print/excellistwriter.h"
#include "spacer/spacerapp.h"

// One "[Extract]" row.
struct CExtractRow {
  std::int32_t RcdNo = 0;
  std::int32_t PartCode = 0;
  std::string PartName;
  std::int32_t FloorValue = 0;
  std::string FloorName;
  std::string Mark;
  std::int32_t Type = 0;
  std::string TypeName;
  std::string Format;
  std::int32_t Multiple = 0;
  std::int32_t Piece = 0;
  std::int32_t PieceSum = 0;
  std::int32_t ThickNess = 0;
};

// Errors the windows show (caption "エラー"), followed by the database's own text.
inline constexpr char kMsgExtractReadFailed[] = "計算結果を読み込めませんでした。";
inline constexpr char kMsgExtractClearFailed[] = "計算結果を初期化できませんでした。";

enum class EExtractOrder {
  ByFloorAndPart,  // "[FloorValue],[PartCode]": the summary's groups
  ByRcdNo,         // "[RcdNo]": the all-rows list
};

// Reads every row of "[Extract]" in `programFolder` in `order`. False with `error` set when the
// database exists but cannot be read (`rows` is then empty); a missing file gives no rows.
bool LoadExtractRows(const std::string& programFolder, EExtractOrder order,
                     std::vector<CExtractRow>* rows, std::string* error);

// Appends `rows` in one transaction, numbering from the table's last "[RcdNo]" plus one.
// Raises CDBException when the write fails (nothing is written then).
void AppendExtractRows(const std::string& programFolder, std::vector<CExtractRow> rows);

// Deletes every row of "[Extract]" in one transaction. False with `error` set when the database
// exists but the rows could not be deleted (the table is then unchanged); a missing file has
// nothing to delete.
bool ClearExtractRows(const std::string& programFolder, std::string* error);

// One summary row: the rows of one floor index and part code.
struct CSpacerSummaryGroup {
  std::int32_t FloorValue = 0;
  std::int32_t PartCode = 0;
  std::string FloorName;  // of the group's first row
  std::string PartName;
  std::array<std::int64_t, kSpacerKindCount> Sum{};
  std::array<bool, kSpacerKindCount> Has{};  // a kind without rows shows an empty cell
};

struct CSpacerSummary {
  std::vector<CSpacerSummaryGroup> Groups;
  std::array<std::int64_t, kSpacerKindCount> Totals{};
};

// Reads "[Extract]" straight into its summary (only the columns the summary shows, names once
// per group). False with `error` set when the database exists but cannot be read (the summary
// is then empty); a missing file gives an empty summary.
bool LoadExtractSummary(const std::string& programFolder, CSpacerSummary* summary,
                        std::string* error);

// Sums "[PieceSum]" per group and kind. `rows` come in floor-and-part order: a row whose floor
// or part differs from the previous group's starts a new group. A row of a kind outside 0..6
// still starts its group but adds to no column.
CSpacerSummary SummariseExtract(const std::vector<CExtractRow>& rows);

// The summary list as the window shows it: "階層", "部位" and one column per kind; the fixed
// sub-header row naming the sizes, one row per group, the totals row ("合計").
CListTable SummaryList(const CSpacerSummary& summary, const CSpacerApp& app);
// The 13 columns of the take-off list, one row per "[Extract]" row.
CListTable AllRowsList(const std::vector<CExtractRow>& rows);

// Column widths (list pixels) of the two lists, parallel to their headings.
inline constexpr int kSummaryColumnWidth = 100;
std::vector<int> AllRowsColumnWidths();

// Workbook titles (cell B1) and suggested file names of the two lists.
inline constexpr char kSummaryTitle[] = "スペーサー部位使用個数表";
inline constexpr char kAllRowsTitle[] = "スペーサー拾い明細";
