#pragma once
// The slab program's batch calculation ("DeckLayout.EXE 1", the list's "一括計算"): every
// "[SingleSlab]" registration in number order (within the calculation range of the extension
// settings when it is on) is calculated with one CSlabCalc and saved through the member
// programs' batch (RunMemberBatch). A slab whose mark has no section for its floor is logged
// "断面登録不良[n]mark", one without a line "明細生成不良[n]mark" followed by its reason
// (kSlabNoLinesNotSplit for one whose bars cannot be split). A slab with a value out of range (slabcheck.h), more
// bars than the layout holds or a diameter without a size row is logged "計算失敗[n]" with the
// reason, and no line of it is stored. Log rows carry member kind 1009, or the kind the
// classification of the extension settings gives the number.
#include "common/db/walltables.h"
#include "members/common/memberbatch.h"
#include "members/slab/slabapp.h"

inline constexpr char kSlabBatchTitle[] = "床版構造計算";
inline constexpr char kSlabLogNoSection[] = "断面登録不良[%d]";
inline constexpr char kSlabLogNoLines[] = "明細生成不良[%d]";
inline constexpr char kSlabNoLinesNotSplit[] = "（鉄筋を定尺の長さに分割できません）";

CMemberBatchResult RunSlabBatch(CSlabApp& app, bool batchMode);

// How "[ProcData]" stores the lines of every registration of the program (`CMemberLinesKey`),
// the kinds as `calc` books them: what 一括計算 and the check list's 保存 offer to replace.
// A damaged value read raises CDamagedDataException, unless it is of a member `passOver` names
// (`ReadLinesKeys`). Raises CDBException.
class CSlabCalc;
std::map<std::int32_t, CMemberLinesKey> SlabLinesKeys(CDbConnection& db, const CSlabCalc& calc,
                                                       const CDamageByMember* passOver = nullptr);
// The key of registration n, the one place a slab's key is made.
CMemberLinesKey SlabLinesKey(const CSlabCalc& calc, std::int32_t n, const std::string& group,
                             const std::string& mark, std::int32_t floor);
// The same of one registration as its dialog shows it.
inline CMemberLinesKey SlabLinesKey(const CStructSlabRecord& r, const CSlabCalc& calc) {
  return SlabLinesKey(calc, r.RcdNo, r.GroupInfo, r.Mark, r.Floor);
}
