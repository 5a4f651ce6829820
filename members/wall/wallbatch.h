#pragma once
// The wall program's batch calculation ("PanelLayout.EXE 1", the list's "一括計算"): every
// "[SingleWall]" registration in number order (within the list's range when it is set) is
// calculated with one CWallCalc and saved through the member programs' batch
// (RunMemberBatch). A wall whose mark has no section for its floor is logged
// "断面登録不良[n]mark", one without a line "明細生成不良[n]mark". Log rows carry the member
// kind the lines carry (1011, or the kind the extension settings choose for the number).
#include <string>

#include "common/db/walltables.h"
#include "members/common/memberbatch.h"
#include "members/wall/wallapp.h"

inline constexpr char kWallBatchTitle[] = "壁構造計算";
inline constexpr char kWallLogNoSection[] = "断面登録不良[%d]";
inline constexpr char kWallLogNoLines[] = "明細生成不良[%d]";

CMemberBatchResult RunWallBatch(CWallApp& app, const CWallBatchRange& range, bool batchMode);

// How "[ProcData]" stores the lines of every registration of the program (`CMemberLinesKey`),
// the kinds as `calc` books them: what 一括計算 and the check list's 保存 offer to replace.
// A damaged value read raises CDamagedDataException, unless it is of a member `passOver` names
// (`ReadLinesKeys`). Raises CDBException.
class CWallCalc;
std::map<std::int32_t, CMemberLinesKey> WallLinesKeys(CDbConnection& db, const CWallCalc& calc,
                                                       const CDamageByMember* passOver = nullptr);
// The same of one registration as its dialog shows it.
CMemberLinesKey WallLinesKey(const CWallCalc& calc, std::int32_t n, const std::string& group,
                             const std::string& mark, std::int32_t floor, std::int32_t upperEnd,
                             std::int32_t lowerEnd);
inline CMemberLinesKey WallLinesKey(const CSingleWallRecord& r, const CWallCalc& calc) {
  return WallLinesKey(calc, r.RcdNo, r.GroupInfo, r.Mark, r.Floor, r.UpperEstTypeIndex,
                      r.LowerEstTypeIndex);
}
