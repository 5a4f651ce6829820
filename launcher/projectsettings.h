#pragma once
// The rules behind the launcher's project-settings dialogs, apart from their windows: the row
// texts of the floor and span lists, the clearing of a slot, the reading of each table with its
// fallback when it cannot be read, and the registers, each of which rewrites its rows inside one
// transaction so that a failure leaves the table as it was. Writers raise CDBException; the
// dialogs report it with kMsgRegisterFailed and stay open.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/settingstables.h"
#include "common/db/structtype.h"

namespace rblaunch {

// Shown (caption "エラー") when a register could not be written; nothing was changed.
inline constexpr char kMsgRegisterFailed[] =
    "登録できませんでした。\nデータベースが使用中か、書き込めない状態です。";
inline constexpr char kMsgRegisterAsk[] = "登録しますか？";

// ---- floors ----

inline constexpr int kConcreteClassCount = 3;
// The concrete class of a floor; empty for an index outside 0..2.
std::string ConcreteClassText(int index);
// " GL ±" for slot 0, else the index right-aligned in five characters.
std::string FloorSlotLabel(int slot);
// Label, name, level "%6ld mm", concrete class.
std::vector<std::string> FloorRowTexts(const CFloorTable& table, int slot);
// A deleted floor: empty name, level 0, concrete class 1.
void ClearFloor(CFloorTable& table, int slot);
// The 51 floors of the project; all cleared when "[FloorInfo]" cannot be read.
CFloorTable LoadFloorTable(const std::string& projectFolder);
// Replaces every row of "[FloorInfo]" by the 51 slots, in one transaction.
void ReplaceFloors(const std::string& projectFolder, const CFloorTable& table);

// The integer that leads a text, as the lists show numbers ("  3500 mm" -> 3500); 0 when the
// text does not begin with one.
std::int32_t LeadingInt(const std::string& text);

// ---- spans ----

inline constexpr int kDirectionY = 0;
inline constexpr int kDirectionX = 1;
// "X01".."X51" / "Y01".."Y51".
std::string SpanLabel(int direction, int position);
// Label, name, "開始位置" for position 0 else the length "%6ld mm".
std::vector<std::string> SpanRowTexts(const CSpanTable& table, int direction, int position);
// Both directions; all cleared when "[SpanInfo]" cannot be read.
CSpanTable LoadSpanTable(const std::string& projectFolder);
// Replaces every row of "[SpanInfo]" by the 102 entries, in one transaction.
void ReplaceSpans(const std::string& projectFolder, const CSpanTable& table);

// ---- general specification ----

inline constexpr int kSizeRangeCount = 4;
inline constexpr int kJointPartCount = 7;  // record entries 15..21
inline constexpr int kJointPart0 = 15;
// The record shown when "[MethodGeneral]" is empty or cannot be read.
CMethodGeneralBlock DefaultMethodGeneral();
CMethodGeneralBlock LoadMethodGeneral(const std::string& projectFolder);
void SaveMethodGeneral(const std::string& projectFolder, const CMethodGeneralBlock& block);
// A range whose two diameters are both 0 has no grade (-1).
void ClearGradeOfEmptyRange(CMethodGeneralBlock& block, int range);
// The grade names of "[Matrial]" in table order (the grade index is the position here); none
// when the table cannot be read.
std::vector<std::string> LoadGradeNames(const std::string& programFolder);

// ---- structure types ----

// Zeros when "[StructType]" is empty or cannot be read.
CStructTypes LoadStructTypes(const std::string& projectFolder);
void SaveStructTypes(const std::string& projectFolder, const CStructTypes& types);

// ---- stock lengths in use ----

// At most this many standard lengths are offered (the member programs keep one flag each).
inline constexpr int kMaxStockRows = 30;

struct CStockChoices {
  std::vector<std::int32_t> Lengths;  // "[StockMaster]" by length, at most kMaxStockRows (mm)
  std::vector<CMatrialEntry> Grades;  // "[Matrial]" rows of type 0, table order
  std::vector<CSizeEntry> Sizes;      // "[SizeInfo]" rows in use and stocked, table order
};
// Lists that cannot be read stay empty.
CStockChoices LoadStockChoices(const std::string& programFolder);
// One flag per length: the "[Flag]" of the "[StockList]" row of that grade, size and length
// (0 without a row; rows of other lengths are ignored). All 0 when the table cannot be read.
std::vector<std::int32_t> LoadUsableFlags(const std::string& projectFolder,
                                          std::int32_t gradeCode, std::int32_t sizeCode,
                                          const std::vector<std::int32_t>& lengths);
// Replaces the rows of the grade and size by one row with "[Flag]" 1 per flagged length, in one
// transaction.
void SaveUsableFlags(const std::string& projectFolder, std::int32_t gradeCode,
                     std::int32_t sizeCode, const std::vector<std::int32_t>& lengths,
                     const std::vector<std::int32_t>& flags);

// ---- print font ----

// "ＭＳ 明朝", height -16, weight 400, SHIFTJIS_CHARSET, stroke precisions, fixed pitch roman.
CLogFont DefaultPrintFont();
// The first "[FontInfoA]" row of the control database; the default when there is none or the
// database cannot be read.
CLogFont LoadPrintFont(const std::string& programFolder);
// Writes the font over the first row, adding it when the table is empty; the face name is cut
// to 31 CP932 bytes (the size of the face-name field).
void SavePrintFont(const std::string& programFolder, const CLogFont& font);

}  // namespace rblaunch
