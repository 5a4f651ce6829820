#pragma once
// The footing-column program's batch calculation ("PierLayout.EXE 1", the list's "一括計算"):
// every "[SingleBaseChain]" registration in number order (within the target range of the
// extension settings when it is on) is calculated with one CPedestalCalc and saved through the
// member programs' batch (RunMemberBatch). Log rows carry the member kind 1003 whatever kind the
// lines carry.
#include "common/db/footingtables.h"
#include "members/common/memberbatch.h"
#include "members/pier/pedestalapp.h"

inline constexpr char kPedestalBatchTitle[] = "基礎柱構造計算";

CMemberBatchResult RunPedestalBatch(CPedestalApp& app, bool batchMode);

// How "[ProcData]" stores the lines of every registration of the program (`CMemberLinesKey`),
// the kinds as `calc` books them: what 一括計算 and the check list's 保存 offer to replace.
// A damaged value read raises CDamagedDataException, unless it is of a member `passOver` names
// (`ReadLinesKeys`). Raises CDBException.
class CPedestalCalc;
std::map<std::int32_t, CMemberLinesKey> PedestalLinesKeys(CDbConnection& db, const CPedestalCalc& calc,
                                                           const CDamageByMember* passOver = nullptr);
// The same of one registration as its dialog shows it.
CMemberLinesKey PedestalLinesKey(const CPedestalCalc& calc, std::int32_t n,
                                 const std::string& position, const std::string& mark,
                                 std::int32_t floor);
inline CMemberLinesKey PedestalLinesKey(const CSingleBaseChainRecord& r,
                                        const CPedestalCalc& calc) {
  return PedestalLinesKey(calc, r.RcdNo, r.StandardPos, r.Mark, r.Floor);
}
