#pragma once
// The one rule for reading a stored setting or telling why it could not be read: a reader runs
// its read through ReadSettingOf, which turns a failed read into the fault the caller must tell
// (kMsgSettingUnreadable: the setting, the database file, why and what to do), and a reader that
// reads no row gives its defaults with no fault. Every reader takes the fault from its caller
// (never optional), so no caller falls back to defaults in silence; a caller that reads several
// settings keeps the first fault (KeepFirstFault).
#include <stdexcept>
#include <string>

#include "common/db/dbexception.h"
#include "common/db/dbfault.h"
#include "common/db/recordops.h"
#include "common/db/recordset.h"

// A stored setting that cannot be read: "%s" = the setting (kSettingCondition ...), then the
// database file, why and what to do, the file named once (rbdb::FileAndReason of
// rbdb::DatabaseFaultText).
inline constexpr char kMsgSettingUnreadable[] = "%sを読めません。\n%s";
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
// kMsgSettingUnreadable for the failure `e` reading `table` of the database `path`, which is
// the project's, the control database or another (`file`: the advice told with it).
std::string SettingUnreadableIn(const char* setting, const std::string& path,
                                const CDBException& e, rbdb::EDatabaseFile file,
                                const std::string& table = {});
// kMsgSettingUnreadable for the failure `e` reading `table` of the project database `path`
// (the failure is also written to the standard error, rbdb::DatabaseFaultReason).
std::string SettingUnreadableMessage(const char* setting, const std::string& path,
                                     const CDBException& e, const std::string& table = {});
// The same for `table` of the project database of the project folder `projectFolder`.
std::string SettingUnreadableInProject(const char* setting, const std::string& projectFolder,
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

// The one read of a stored setting, or of any table a reader falls back from: runs `read` on
// `rs`'s table and gives its result (true for a read of no result). A read that fails
// (CDBException: a damaged value, a lost table or column, another program's lock, an error of
// the disk) gives false, and `fault`, which every caller gives, gets kMsgSettingUnreadable
// naming `setting`, the file, why and what to do for the fault's kind (rbdb::DatabaseFaultText);
// a read that finds no row gives what `read` gives and leaves `fault` as it is. So a caller
// tells "no row", where its defaults are right, from "could not be read", where they are not
// and must never be stored back over the row.
template <class Fn>
bool ReadSettingOf(const CRecordset& rs, const char* setting, std::string* fault, Fn read) {
  return rbdb::ReadResultOr(read, [&](const CDBException& e) {
    *fault = SettingUnreadableMessage(setting, rs, e);
    return false;
  });
}

// ReadSettingOf for a read over several tables of the project database `path`: the fault names
// the file, and its reason the table the failed statement read, else `table` where given.
template <class Fn>
bool ReadSettingOf(const std::string& path, const char* setting, std::string* fault, Fn read,
                   const std::string& table = {}) {
  return rbdb::ReadResultOr(read, [&](const CDBException& e) {
    *fault = SettingUnreadableMessage(setting, path, e, table);
    return false;
  });
}

// Keeps `fault`, a read's kMsgSettingUnreadable (empty: read), in `kept` unless a fault is kept
// there already: of several reads, the first setting that could not be read is the one told.
inline void KeepFirstFault(std::string& kept, const std::string& fault) {
  if (kept.empty()) kept = fault;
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

