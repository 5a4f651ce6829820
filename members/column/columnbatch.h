#pragma once
// The column program's batch calculation ("ColumnLayout.EXE 1", the list's "一括計算"): every
// "[SingleChain]" run in number order (within the start and end number of the extension
// settings when both are given) is read with its column and girder entries, calculated with one
// CColumnCalc, its codes completed, and saved through the member programs' batch
// (RunMemberBatch). Log rows carry the run's rise floor and the member kind its lines carry
// (1004, or the kind the classification chooses for the number).
#include "members/column/columnapp.h"
#include "common/db/columntables.h"
#include "members/common/memberbatch.h"

inline constexpr char kColumnBatchTitle[] = "柱構造計算";

CMemberBatchResult RunColumnBatch(CColumnApp& app, bool batchMode);

// How "[ProcData]" stores the lines of every registration of the program (`CMemberLinesKey`),
// the kinds as `calc` books them: what 一括計算 and the check list's 保存 offer to replace.
// A damaged value read raises CDamagedDataException, unless it is of a member `passOver` names
// (`ReadLinesKeys`). Raises CDBException.
class CColumnCalc;
std::map<std::int32_t, CMemberLinesKey> ColumnLinesKeys(CDbConnection& db, const CColumnCalc& calc,
                                                         const CDamageByMember* passOver = nullptr);
// The key of run n with its column entries' marks, the one place a run's key is made.
CMemberLinesKey ColumnLinesKey(const CColumnCalc& calc, std::int32_t n, const std::string& group,
                               std::vector<std::string> marks);
// The same of one registration as its dialog shows it.
CMemberLinesKey ColumnLinesKey(const CSingleChainRecord& r, const CColumnCalc& calc);
