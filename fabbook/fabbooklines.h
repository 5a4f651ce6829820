#pragma once
// The rules of the fabrication book's main dialog as plain functions: the query of the lines,
// the 19 list texts of a line, the reactions of the entry fields, the check and the save of the
// line in hand and the line that follows it.
#include <cstdint>
#include <string>
#include <vector>

#include "fabbook/fabbookapp.h"

class CDbConnection;

inline constexpr int kFabMaxLines = 30000;  // the query keeps at most this many lines

// The list's note of the lines the condition left out (ConditionLeftOutText); empty for none.
std::string FabLeftOutText(const CFabBookApp& app);

// The lines could not be read (app.LinesFault): the list's note says so, with why, in place of
// the lines left out, and the print refuses, saying so with why and what to do.
inline constexpr char kFabLinesUnreadNote[] = "加工明細を読み込めないため、一覧に表示していません。";
inline constexpr char kFabLinesUnreadListedNote[] =
    "加工明細を読み込めないため、一覧は前に読み込んだときのままです。";
inline constexpr char kFabLinesUnreadPrint[] = "加工明細を読み込めないため、印刷できません。";
// The note beside "明細一覧": where the lines could not be read, kFabLinesUnreadNote (no line
// listed) or kFabLinesUnreadListedNote (the lines of an earlier query listed), then why (the
// fault's first line); otherwise FabLeftOutText.
std::string FabListNote(const CFabBookApp& app);

// Fills app.Lines with the "[ProcData]" rows that pass app.Condition, ordered by "[RcdNo]" or,
// with app.PartFloorSort, by member kind, floor, position, mark and part name; at most 30,000.
// app.LeftOutLines becomes the number of rows the condition leaves out, counted as the rows are
// tested; when the list is filled, by one pass over the key columns of every row, so the rows
// past the 30,000th line count too.
// `base` becomes the number new lines continue after, the largest number the project has given
// (`LastGivenRcdNo`: never below any row's, hidden rows and rows past the 30,000th included; 0
// for a project without lines or numbers). app.LinesFault is emptied. On a database error the
// lines and the base stay as they were, app.LinesFault and *error tell why and what to do
// (rbdb::DatabaseFaultText) and false is returned.
bool QueryFabBookLines(CFabBookApp& app, std::int32_t& base, std::string* error = nullptr);

// The list's columns: header, width in pixels.
struct CFabColumn {
  const char* Header;
  int Width;
};
inline constexpr int kFabColumnCount = 19;
extern const CFabColumn kFabColumns[kFabColumnCount];
inline constexpr int kFabPartColumn = 3;  // "部位名称": the member kind's name
// The text of one list column for a line ("" for a column outside 0..18).
std::string FabColumnText(const CFabBookApp& app, const CFabBookLine& line, int column);
// The list's "番号" of a line numbered `rcdNo` (`LineNumberText` of kListLineNumberDigits).
std::string FabNumberText(std::int32_t rcdNo);

// Series letter of a grade type: "Ｕ" for 1, "Ｓ" for 2, else "Ｄ".
const char* SeriesLetterOfType(std::int32_t type);
// The grade position chosen when a diameter (mm) is typed: -1 for a diameter of 0 or less;
// else the grade of the first of the four ranges of the general settings that holds it (lower
// bound not 0, d >= lower, d <= upper or upper 0) when that grade position is loaded; else
// `current`.
int GradeForDiameter(const CFabBookApp& app, std::int32_t diameter, int current);
// Total count: auxiliary multiple x count x multiple (saturated at the int32 limits).
std::int32_t FabSumPiece(std::int32_t piece, std::int32_t multiple, std::int32_t subMultiple);

// The check of a line before it is saved; the message of the first failing test, empty when the
// line may be saved (caption "入力エラー").
std::string ValidateFabLine(const CFabBookApp& app, const CFabBookLine& line);

// What a save or delete of listed lines came to.
enum class EFabWrite {
  Done,     // written
  Changed,  // a listed line went or changed since it was listed: nothing written
  Failed,   // a database error: nothing written, *error tells why
};

// Finds, inside the caller's transaction, the "[ProcData]" row that holds each of `lines` as it
// was listed: a row under the line's number whose every column equals the line. A row stands
// for one line at most; lines alike under one number take such rows in table order. The rowids
// go to `rowids` in the order of `lines`; false when some line has no such row (another program
// deleted, replaced or changed it). Raises CDBException.
bool FindListedRows(CDbConnection& db, const std::vector<CFabBookLine>& lines,
                    std::vector<std::int64_t>& rowids);

// Saves the line in hand. A new line (RcdNo 0) is appended under a number after every number the
// project has given; line.RcdNo and `base` become that number (`listed` is not read). A listed
// line (RcdNo not 0) is written into the row that still holds it as `listed` (the line as the
// list read it, under the same number) and nothing else: when no row holds that line any more,
// Changed, and nothing is written (a vanished row is never added again). A calculated line booked
// under another floor, group, mark or kind leaves the record of the save that wrote it
// (`LeaveLineRecord`): it belongs to the member it now names. One write transaction; Failed with
// *error when any step failed (nothing written, line and base unchanged).
EFabWrite SaveFabLine(const std::string& projectFolder, CFabBookLine& line,
                      const CFabBookLine& listed, std::int32_t& base,
                      std::string* error = nullptr);

// The line that follows a registered one: a cleared line keeping the date, floor, member kind,
// mark, part name, shape, grade with its series, size and position; arbitrary code
// `systemAnyCode`, multiple 1, auxiliary multiple 1.
CFabBookLine NextFabLine(const CFabBookLine& saved, std::int32_t systemAnyCode);
