#pragma once
// The take-off settings of a project database: the search condition, the single row of
// "[SearchMode]" that selects the fabrication-detail lines for the take-off, quantity output and
// the fabrication book, and the take-off modes, the single row of "[AmountMode]" that steers the
// stock-length choice and the grouping of the take-off run.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/kindchoice.h"
#include "common/db/projectrecordset.h"
#include "common/db/recordops.h"
#include "common/db/searchcondition.h"

// The member kinds of a "[SearchMode]" row as stored. "[PartIndex0..7]" hold each kind's position
// in the member-kind master as it stood at the save (-1 none): what other programs read.
// "[PartCode0..7]" hold its code (-1 none), written with that position in "[PartCodeIndex0..7]".
// A row written by a program that stores no code has none (0); a slot whose position differs
// from the one its code was written with was written by such a program and is read by its
// position. "[PartIndexOlder]" is 1 in a row without codes of a project whose tables lacked
// "[ProcDataOwner]" when they were completed (SeedProjectDatabase): its positions count in the
// master without InsertedMasterKinds (kindchoice.h).
struct CSearchModeParts {
  std::int32_t Index[kSearchPartSlots] = {};
  std::int32_t Code[kSearchPartSlots] = {};
  std::int32_t CodeIndex[kSearchPartSlots] = {};
  std::int32_t Older = 0;
};

// "[SearchMode]" of the project database: the 32 values of the condition in table order, then
// the codes of its member kinds.
class CCtrlDBSerachMode : public CProjectRecordset {
 public:
  CCtrlDBSerachMode() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[SearchMode]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // Copies the first row into the condition; false (condition unchanged) when the table cannot
  // be opened or is empty. Its member kinds are read through the loaded member kinds `parts` (in
  // order of Code): a slot by its code; a slot a program that stores no code changed since, by
  // its position in `parts`; a row stored without codes in the older master when the project
  // lacks "[ProcDataOwner]" or the row is marked, else as ReadLegacySelections reads it, on the
  // lines of the same database. A row without codes ending at 999,999 ends at the largest number
  // (`ReadSavedRcdRange`); a row with codes keeps its end as stored. `read` tells what was read
  // from positions. `fault` gets kMsgSettingUnreadable when the row cannot be read (the table's
  // columns that an older read-only project lacks read as empty and are no fault).
  bool LoadCondition(CSearchCondition* condition, const std::vector<CPartInfoEntry>& parts,
                     CChoiceReading* read = nullptr, std::string* fault = nullptr);
  // Writes the condition into the first row (adding it to an empty table) in one transaction,
  // each member kind with its code and its position in `parts` (-1 for a kind `parts` lacks);
  // false when the table cannot be opened or the write fails.
  bool SaveCondition(const CSearchCondition* condition, const std::vector<CPartInfoEntry>& parts);

  CSearchCondition m_Condition;  // every value but the member kinds
  CSearchModeParts m_Parts;
};

// The condition stored in a project, for a program's run: LoadCondition; a row read from
// positions is stored again with its codes and its readings told in the log (StoreReadChoices),
// so it is read from positions once. A project that cannot be written keeps the row as it is and
// its readings are told on the standard error. False (condition unchanged) as LoadCondition;
// `fault` then tells a row that could not be read, which the program must not replace by the
// defaults silently.
bool LoadProjectCondition(const std::string& projectFolder,
                          const std::vector<CPartInfoEntry>& parts, CSearchCondition* condition,
                          std::string* fault = nullptr);

// A stored setting that cannot be read: "%s" = the setting (kSettingCondition ...), the
// database file, then why and what to do (rbdb::DatabaseFaultText).
inline constexpr char kMsgSettingUnreadable[] = "%sを読めません。\n%s\n%s";
inline constexpr char kSettingCondition[] = "検索条件";       // "[SearchMode]"
inline constexpr char kSettingLabourRates[] = "歩掛設定";     // "[AmountMultiValue]"
inline constexpr char kSettingAmountModes[] = "集計モード";   // "[AmountMode]"
inline constexpr char kSettingSortKeys[] = "仕分基準";         // "[AmountLoadMode]"
inline constexpr char kSettingGeneralSpec[] = "一般仕様";     // "[MethodGeneral]"
inline constexpr char kSettingSpiralLimits[] = "スパイラル加工制限";  // "[MethodSPR]"
inline constexpr char kSettingFloors[] = "階層情報";         // "[FloorInfo]"
inline constexpr char kSettingSiteTexts[] = "物件情報";      // "[Information]"
inline constexpr char kSettingSpans[] = "スパン情報";         // "[SpanInfo]"
inline constexpr char kSettingCalculation[] = "計算設定";     // "[CalcMethodGirder]" ...
inline constexpr char kSettingGirderMethod[] = "梁仕様";      // "[MethodGirder]"
inline constexpr char kSettingStructTypes[] = "全体構成";     // "[StructType]"
inline constexpr char kSettingStockInUse[] = "使用材料";      // "[StockList]"
// The method settings the method-setting programs edit, named as their windows are.
inline constexpr char kSettingOverallSpec[] = "全般仕様";       // "[MethodAll]"
inline constexpr char kSettingColumnMethod[] = "柱一般仕様";    // "[MethodChain]"
inline constexpr char kSettingFootingMethod[] = "基礎一般仕様";  // "[MethodBase]"
inline constexpr char kSettingWallMethod[] = "壁一般仕様";      // "[MethodWall]"
inline constexpr char kSettingSlabMethod[] = "床版一般仕様";    // "[MethodSlab]"
inline constexpr char kSettingGirderAddRules[] = "増打設定";  // "[MethodGirderAddition]"
inline constexpr char kSettingStockLengths[] = "定尺";       // "[StockMaster]" (control)
inline constexpr char kSettingGrades[] = "材質";             // "[Matrial]" (control)
inline constexpr char kSettingSizes[] = "径";                // "[SizeInfo]" (control)
inline constexpr char kSettingParts[] = "部位";              // "[PartInfo]" (control)
inline constexpr char kSettingPrintFont[] = "印刷フォント";  // "[FontInfoA]" (control)
inline constexpr char kSettingWorkFolder[] = "作業フォルダ";  // "[WorkFolder]" (control)
inline constexpr char kSettingChargeName[] = "担当者";       // "[ChargeName]"
inline constexpr char kSettingTagColors[] = "絵符カラー設定";  // "[PrintMarkRGB]"
inline constexpr char kSettingTagPrint[] = "絵符出力設定";   // "[PrintMarkDetail]" (control)
inline constexpr char kSettingPrinterSelect[] = "プリンタ情報";  // "[PrinterSelect]" (BSPRSEL)
inline constexpr char kSettingShapes[] = "加工形状";            // "[TYPE]", "[TYPE-SUB]"
// A stored setting that cannot be read, raised by a load that cannot go on without it; what()
// is kMsgSettingUnreadable.
class CSettingUnreadable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// kMsgSettingUnreadable for the failure `e` reading `table` of the project database `path`
// (the failure is also written to the standard error, rbdb::DatabaseFaultReason).
std::string SettingUnreadableMessage(const char* setting, const std::string& path,
                                     const CDBException& e, const std::string& table = {});
// The same for what is named with its table, `what`（`table`）, of the project database `path`:
// the table is named even where the reason does not name it (another program's lock).
std::string TableUnreadableMessage(const char* what, const std::string& path,
                                   const CDBException& e, const std::string& table);
// The same for a failed read of the recordset `rs`: its database file and table, with the
// advice of that file (the project's, or the control database's for a table of the program
// folder).
std::string SettingUnreadableMessage(const char* setting, const CRecordset& rs,
                                     const CDBException& e);

// A settings reader's read of `rs`'s table: runs `read` and gives its result (true for a read
// of no result). A read that fails (CDBException, a damaged value, a missing table or column,
// another program's lock) gives false, and `fault`, when given, gets kMsgSettingUnreadable
// naming `setting`; a read that finds no row gives what `read` gives and no fault. So a caller
// tells "no row", where its defaults are right, from "could not be read", where they are not
// and must never be stored back over the row.
template <class Fn>
bool ReadSettingOf(const CRecordset& rs, const char* setting, std::string* fault, Fn read) {
  return rbdb::ReadResultOr(read, [&](const CDBException& e) {
    if (fault) *fault = SettingUnreadableMessage(setting, rs, e);
    return false;
  });
}

// ReadSettingOf where the database file may be absent: a program run where no program folder
// or project is current has none, and its defaults are right, so the read is not tried (opening
// never creates the file) and the result is false with no fault. A file that is there and cannot
// be read is a fault as with ReadSettingOf.
template <class Fn>
bool ReadSettingIfPresent(const CRecordset& rs, const char* setting, std::string* fault,
                          Fn read) {
  if (!rs.DatabaseFileExists()) return false;
  return ReadSettingOf(rs, setting, fault, read);
}

struct CAmountModeRecord {
  std::int32_t Mode = 0;        // 0: one stock length per row; otherwise a main and a second
  std::int32_t Remain = 0;      // allowance a stock bar may be exceeded by, mm
  std::int32_t RDCheck = 0;     // 1: the allowance is used
  std::int32_t SelectMode = 0;  // equal loss: 0 the shorter length, 1 the longer
  std::int32_t SortMode = 0;    // 0: per member kind and floor; 1: all lines as kind 1001, floor 0
  std::int32_t UpMode = 0;      // 0: kinds with ModeFlag are counted one floor lower; 1: as they are
  bool operator==(const CAmountModeRecord&) const = default;
};

class CCtrlDBAmountMode : public CProjectRecordset {
 public:
  CCtrlDBAmountMode() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[AmountMode]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // Copies the first row into the block; false (block unchanged) when the table cannot be
  // opened or is empty. `fault` gets kMsgSettingUnreadable (kSettingAmountModes) when the row
  // cannot be read (left as it is for an empty table): the caller must not go on with the
  // defaults, nor store over the row, in silence.
  bool LoadSettings(CAmountModeRecord* block, std::string* fault = nullptr);
  // Writes the block into the first row (adding it to an empty table); false when the table
  // cannot be opened or the write fails.
  bool SaveSettings(const CAmountModeRecord* block);

  CAmountModeRecord m_Mode;
};
