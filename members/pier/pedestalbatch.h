#pragma once
// The footing-column program's batch calculation ("PierLayout.EXE 1", the list's "一括計算"):
// every "[SingleBaseChain]" registration in number order (within the target range of the
// extension settings when it is on) is calculated with one CPedestalCalc and saved through the
// member programs' batch (RunMemberBatch). Log rows carry the member kind 1003 whatever kind the
// lines carry.
#include "members/common/memberbatch.h"
#include "members/pier/pedestalapp.h"

inline constexpr char kPedestalBatchTitle[] = "基礎柱構造計算";

CMemberBatchResult RunPedestalBatch(CPedestalApp& app, bool batchMode);
