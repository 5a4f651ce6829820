#pragma once
// The footing program's batch calculation ("FootingLayout.EXE 1", the list's "一括計算"):
// every "[SingleBase]" registration in number order (within the target range of the extension
// settings when it is on) is looked up, calculated with one CFootingCalc and saved through the
// member programs' batch (RunMemberBatch). A registration whose mark has no section for its
// floor is logged "断面不良[n]" and passed over. Log rows carry the member kind the lines carry
// (1001, or the kind the extension settings choose for the number).
#include "common/db/footingtables.h"
#include "members/common/memberbatch.h"
#include "members/footing/footingapp.h"

inline constexpr char kFootingBatchTitle[] = "基礎構造計算";
inline constexpr char kFootingLogNoSection[] = "断面不良[%d]";

CMemberBatchResult RunFootingBatch(CFootingApp& app, bool batchMode);

// How "[ProcData]" stores the lines of every registration of the program (`CMemberLinesKey`),
// the kinds as `calc` books them: what 一括計算 and the check list's 保存 offer to replace.
// A damaged value read raises CDamagedDataException, unless it is of a member `passOver` names
// (`ReadLinesKeys`). Raises CDBException.
class CFootingCalc;
std::map<std::int32_t, CMemberLinesKey> FootingLinesKeys(CDbConnection& db, const CFootingCalc& calc,
                                                          const CDamageByMember* passOver = nullptr);
// The same of one registration as its dialog shows it.
CMemberLinesKey FootingLinesKey(const CFootingCalc& calc, std::int32_t n, const std::string& group,
                                const std::string& mark, std::int32_t floor);
inline CMemberLinesKey FootingLinesKey(const CSingleBaseRecord& r, const CFootingCalc& calc) {
  return FootingLinesKey(calc, r.RcdNo, r.BaseInfo, r.Mark, r.Floor);
}
