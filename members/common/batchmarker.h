#pragma once
// The start of a member program's batch on a shared project: the batch holds the project's
// calculation marker (`rbdb::CCalcMarker`) for its whole length, so a second batch of the same
// program on the same project, started by hand or from another desktop, waits for the first
// instead of writing its lines beside them, and a take-off waits for both. While it waits the
// progress popup says so and offers "中断"; a batch without a window gives up after a limit with
// a message (the program then ends with a failure status).
#include <chrono>
#include <string>

#include "common/db/projectlock.h"
#include "common/platform/uiservices.h"

inline constexpr char kMsgBatchWaiting[] =
    "計算待機中．．．同じ物件の他の一括計算が終わるのを待っています";
inline constexpr char kMsgBatchGaveUp[] =
    "同じ物件で他の一括計算が実行中のため、計算できませんでした。";

// How long a batch without a window waits for another batch of its program.
inline constexpr std::chrono::minutes kBatchMarkerWaitLimit{30};

enum class EBatchStart {
  Go,         // the marker is held: the batch runs
  Cancelled,  // the user pressed "中断" while it waited
  GaveUp,     // no window and the limit passed (told as kMsgBatchGaveUp)
};

// Holds `marker` for the batch of `program`. `progress` (may be null) shows the wait; with a
// window (`batchMode` false) it waits until the marker is free or "中断" is pressed, without
// one it waits at most `limit`.
EBatchStart HoldBatchMarker(rbdb::CCalcMarker& marker, rbui::IProgress* progress,
                            bool batchMode, const std::string& program,
                            std::chrono::milliseconds limit = kBatchMarkerWaitLimit);
