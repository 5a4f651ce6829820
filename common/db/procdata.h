#pragma once
// "[ProcData]": the fabrication-detail lines of a project, one row per kind of bar of a member.
// Member programs append their calculated lines, the fabrication book edits them, the take-off
// run reads them. The in-memory line and its copy to and from a row live in common/rebar.
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/db/locations.h"
#include "common/db/recordset.h"

class CCtrlDBProcData : public CRecordset {
 public:
  CCtrlDBProcData() { ClearFieldMembers(); }
  std::string GetDatabaseFile() const override { return kProjectDbFileLower; }
  std::string GetDefaultSQL() const override { return "[ProcData]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // One index by kind family (KindFamilySql, common/db/memberkinds.h) and "[RcdNo]": a
  // recalculation finds its members' earlier lines among those of their kinds' families without
  // reading the lines of every other kind, and every save's largest number is found family by
  // family (LastProcDataRcdNo). The lines a batch writes go to one place of it; an index by kind
  // and another by number cost every line written about twice as much.
  std::vector<CIndexDef> OtherIndexes() const override;
  // A line is known by its number as the take-off's windows and prints show it
  // (LineNumberText, kLineNumberDigits: "000112").
  CRowNumbering RowNumbering() override;

  std::int32_t m_AnyCode, m_CutCount, m_DateDD, m_DateHH, m_DateMM, m_DateYY, m_FloorIndex;
  std::string m_Group, m_Mark;
  std::int32_t m_MatrialCode, m_MatrialTypeIndex, m_Multiple, m_PartCode;
  std::int32_t m_PartLength[20];  // "[PartLength01]" .. "[PartLength20]", mm
  std::string m_PartName;
  std::int32_t m_Piece, m_PressJointCount, m_RcdNo, m_SizeCode, m_StandardCut,
      m_StandardLengthCode, m_SubMultiple, m_SumPiece, m_TotalLength, m_TypeCode, m_WeldCount;
};

// Calls `visit` with each kind family of the lines that is a number (KindFamilySql, common/db/
// memberkinds.h), in ascending order, each found after the one before by one seek of the lines'
// index; lines without a kind (a NULL family) are not visited. True when lines whose family is
// a text or a blob (their kind then the family itself) follow, which are not visited: a blob is
// read and bound back as a text, which sorts before it, so no seek "after" it passes it. The
// walk ends whatever the kinds hold. Raises CDBException.
bool ForEachLineFamily(CDbConnection& db, const std::function<void(const CDbValue&)>& visit);

// The largest "[RcdNo]" of "[ProcData]" (none: an empty table or no number), found through the
// index by kind family: the largest number of each family (ForEachLineFamily), of the lines
// without a kind and of those whose kind is a text or a blob, a few steps each. Raises
// CDBException.
CDbValue LastProcDataRcdNo(CDbConnection& db);

// "[ProcDataNumber]": the largest "[RcdNo]" the project has given a line, one row. Every writer of
// lines numbers them after it and raises it in the transaction that stores them
// (`SaveToProcData`), so a number is never given twice, not even after the lines holding the top
// numbers were deleted (a member replaced, a line deleted in the fabrication book). An older
// project without the row starts from its largest line. Emptying every line (the calculation
// run's 計算結果 with every program) empties it too: the numbering starts again from 1.
class CCtrlDBProcDataNumber : public CRecordset {
 public:
  CCtrlDBProcDataNumber() { ClearFieldMembers(); }
  std::string GetDatabaseFile() const override { return kProjectDbFileLower; }
  std::string GetDefaultSQL() const override { return "[ProcDataNumber]"; }
  void DoFieldExchange(CFieldExchange& fx) override {
    fx.Long("[LastRcdNo]", m_LastRcdNo);
  }
  std::int32_t m_LastRcdNo;
};

// The largest number a line can hold: "[RcdNo]" is a 32-bit column. Numbers are never given
// twice, so a project whose lines were never all emptied keeps numbering upwards; a save whose
// lines would pass this number writes nothing.
inline constexpr std::int32_t kLargestRcdNo = INT32_MAX;
// A line's number as windows, prints and log rows show it: `digits` digits with leading zeros,
// every digit of a larger number. A line's own 登録番号 (the fabrication book's field, the
// take-off's log rows, the over-length list's ﾚｺｰﾄﾞNo.) has kLineNumberDigits; the number column
// of a list of lines (the fabrication book's list, the check list, the detail sheet and the
// spiral list's prints) kListLineNumberDigits.
inline constexpr int kLineNumberDigits = 6;
inline constexpr int kListLineNumberDigits = 5;
std::string LineNumberText(std::int32_t rcdNo, int digits = kLineNumberDigits);
// True when `count` lines numbered after `last` would pass kLargestRcdNo.
inline bool RcdNoWouldPass(std::int64_t last, std::int64_t count) {
  return last > std::int64_t{kLargestRcdNo} - count;
}
// What a save refused so tells the user, on two lines: why ("加工明細の番号が上限の
// 2147483647 を超えます。", `RcdNoUsedUpReason`) and what to do (kMsgRcdNoStartAgain). The
// check list's save, the fabrication book's new lines and copies, the exchange receive, the
// transfer between projects and the batches' log rows all give this text.
std::string RcdNoUsedUpReason();
inline constexpr char kMsgRcdNoStartAgain[] =
    "計算実行で「全選択」して実行すると、手入力の明細を含むすべての加工明細を削除して番号を 1 "
    "から振り直し、すべての部材を計算し直します。";
std::string RcdNoUsedUpText();

// The largest number given, the one number every new line is numbered after: the row of
// "[ProcDataNumber]" or the largest line's, whichever is larger (an older project without the
// row or without the table, opened read-only too; a project whose lines were all emptied), 0
// when there is none. Raises CDBException.
std::int64_t LastGivenRcdNo(CDbConnection& db);
// Records `last` as the largest number given, inside the caller's transaction. Raises
// CDBException.
void SetLastGivenRcdNo(CDbConnection& db, std::int64_t last);

// "[ProcDataHand]": the numbers of the lines entered by hand (the fabrication book's new lines and
// copies, the lines an exchange receive took in). A member never claims such a line: no
// recalculation deletes it, whatever its kind, floor, group and mark. The take-off, the lists and
// the exports treat it as any line. A line deleted takes its mark with it (`DeleteHandMarks`,
// `DeleteEveryLine`), in the transaction that deletes it, so no mark names a line it was not
// made for.
class CCtrlDBProcDataHand : public CRecordset {
 public:
  CCtrlDBProcDataHand() { ClearFieldMembers(); }
  std::string GetDatabaseFile() const override { return kProjectDbFileLower; }
  std::string GetDefaultSQL() const override { return "[ProcDataHand]"; }
  void DoFieldExchange(CFieldExchange& fx) override { fx.Long("[RcdNo]", m_RcdNo); }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  std::int32_t m_RcdNo;
};

// Marks the lines numbered `first`..`last` as entered by hand, inside the caller's transaction.
// Raises CDBException.
void MarkHandEntered(CDbConnection& db, std::int64_t first, std::int64_t last);
// A condition on a "[ProcData]" row (its "[RcdNo]" as `column`) that holds for lines not entered
// by hand: " AND <column> NOT IN (...)", empty when the project has no "[ProcDataHand]" (an older
// project only read, never written by this suite: none of its lines is marked).
std::string NotHandEnteredSql(CDbConnection& db, const std::string& column = "[RcdNo]");
// Deletes the hand marks of the lines numbered `numbers` (the numbers of lines just deleted),
// inside the caller's transaction; nothing when the project has no "[ProcDataHand]". Raises
// CDBException.
void DeleteHandMarks(CDbConnection& db, const std::vector<std::int64_t>& numbers);
// Empties every line with its numbering and hand marks, inside the caller's transaction.
void DeleteEveryLine(CDbConnection& db);

// "[AnyCode]": the arbitrary code given to new fabrication lines by default; only its first row
// counts.
class CCtrlDBAnyCode : public CRecordset {
 public:
  CCtrlDBAnyCode() { ClearFieldMembers(); }
  std::string GetDatabaseFile() const override { return kProjectDbFileLower; }
  std::string GetDefaultSQL() const override { return "[AnyCode]"; }
  void DoFieldExchange(CFieldExchange& fx) override { fx.Long("[AnyCode]", m_AnyCode); }
  // The code of the first row into *code; false (code untouched) when the table is empty or
  // cannot be opened.
  bool LoadCode(std::int32_t* code);
  std::int32_t m_AnyCode;
};
