#pragma once
// The project-settings registers that several programs read and write: floors, spans, the general
// specification, structure types, the stock lengths in use and the print font. Each reader falls
// back to cleared or default values when its table cannot be read, and tells it through `fault`
// (kMsgSettingUnreadable): a dialog that shows the values must then not store them over the rows
// (rbui::CSettingsDialog::TellLoadFault); each writer rewrites its rows inside
// one transaction, so that a failure leaves the table as it was, and raises CDBException.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/settingstables.h"
#include "common/db/structtype.h"

// ---- floors ----

// The 51 floors of the project; all cleared when "[FloorInfo]" cannot be read.
CFloorTable LoadFloorTable(const std::string& projectFolder, std::string* fault);
// Replaces every row of "[FloorInfo]" by the 51 slots, in one transaction.
void ReplaceFloors(const std::string& projectFolder, const CFloorTable& table);

// ---- spans ----

// The first index of CSpanTable::Span.
inline constexpr int kDirectionY = 0;
inline constexpr int kDirectionX = 1;
// Both directions; all cleared when "[SpanInfo]" cannot be read.
CSpanTable LoadSpanTable(const std::string& projectFolder, std::string* fault);
// Replaces every row of "[SpanInfo]" by the 102 entries, in one transaction.
void ReplaceSpans(const std::string& projectFolder, const CSpanTable& table);

// ---- general specification ----

inline constexpr int kSizeRangeCount = 4;
inline constexpr int kJointPartCount = 7;  // record entries 15..21
inline constexpr int kJointPart0 = 15;
// The record shown when "[MethodGeneral]" is empty or cannot be read.
CMethodGeneralBlock DefaultMethodGeneral();
CMethodGeneralBlock LoadMethodGeneral(const std::string& projectFolder,
                                      std::string* fault);
void SaveMethodGeneral(const std::string& projectFolder, const CMethodGeneralBlock& block);

// The calculation settings of girders, walls and slabs: the first row, all zeros when there is
// none or the table cannot be read. Each save writes the first row (adding it to an empty table)
// in one transaction and raises CDBException when it cannot.
CCalcMethodGirderBlock LoadCalcMethodGirder(const std::string& projectFolder,
                                          std::string* fault);
CCalcMethodWallBlock LoadCalcMethodWall(const std::string& projectFolder,
                                          std::string* fault);
CCalcMethodSlabBlock LoadCalcMethodSlab(const std::string& projectFolder,
                                          std::string* fault);
void SaveCalcMethodGirder(const std::string& projectFolder, const CCalcMethodGirderBlock& block);
void SaveCalcMethodWall(const std::string& projectFolder, const CCalcMethodWallBlock& block);
void SaveCalcMethodSlab(const std::string& projectFolder, const CCalcMethodSlabBlock& block);

// The girder general method of both variants: all zeros when the table cannot be read; rows of
// other variants are ignored.
CGirderMethodBlock LoadGirderMethod(const std::string& projectFolder,
                                    std::string* fault);
// Deletes every row of "[MethodGirder]" (whatever its variant) and writes variants 0 and 1, in
// one transaction: a failure (CDBException) leaves the old rows.
void ReplaceGirderMethod(const std::string& projectFolder, const CGirderMethodBlock& block);
// The grade names of "[Matrial]" in table order (the grade index is the position here); none
// when the table cannot be read (`fault` then gets kMsgSettingUnreadable, kSettingGrades).
std::vector<std::string> LoadGradeNames(const std::string& programFolder,
                                        std::string* fault);

// ---- structure types ----

// Zeros when "[StructType]" is empty or cannot be read.
CStructTypes LoadStructTypes(const std::string& projectFolder, std::string* fault);
void SaveStructTypes(const std::string& projectFolder, const CStructTypes& types);

// ---- stock lengths in use ----

// At most this many standard lengths are offered (the member programs keep one flag each).
inline constexpr int kMaxStockRows = 30;

struct CStockChoices {
  std::vector<std::int32_t> Lengths;  // "[StockMaster]" by length, at most kMaxStockRows (mm)
  std::vector<CMatrialEntry> Grades;  // "[Matrial]" rows of type 0, table order
  std::vector<CSizeEntry> Sizes;      // "[SizeInfo]" rows in use and stocked, table order
};
// Lists that cannot be read stay empty; `fault` gets kMsgSettingUnreadable for the first.
CStockChoices LoadStockChoices(const std::string& programFolder, std::string* fault);
// One flag per length: the "[Flag]" of the "[StockList]" row of that grade, size and length
// (0 without a row; rows of other lengths are ignored). All 0 when the table cannot be read.
std::vector<std::int32_t> LoadUsableFlags(const std::string& projectFolder,
                                          std::int32_t gradeCode, std::int32_t sizeCode,
                                          const std::vector<std::int32_t>& lengths,
                                          std::string* fault);
// Replaces the rows of the grade and size by one row with "[Flag]" 1 per flagged length, in one
// transaction.
void SaveUsableFlags(const std::string& projectFolder, std::int32_t gradeCode,
                     std::int32_t sizeCode, const std::vector<std::int32_t>& lengths,
                     const std::vector<std::int32_t>& flags);

// ---- print font ----

// "ＭＳ 明朝", height -16, weight 400, SHIFTJIS_CHARSET, stroke precisions, fixed pitch roman.
CLogFont DefaultPrintFont();
// The first "[FontInfoA]" row of the control database; the default when there is none or the
// table cannot be read (`fault` then gets kMsgSettingUnreadable, kSettingPrintFont).
CLogFont LoadPrintFont(const std::string& programFolder, std::string* fault);
// Writes the font over the first row, adding it when the table is empty; the face name is cut
// to 31 CP932 bytes (the size of the face-name field).
void SavePrintFont(const std::string& programFolder, const CLogFont& font);

