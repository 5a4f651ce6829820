#pragma once
// The end message of a calculation: "計算は終了しました。", and when members failed, how many,
// their names and where the log shows why. A member program's 一括計算 and the launcher's
// calculation run both end with it, so that a failure is told where the user looks.
#include <string>
#include <vector>

inline constexpr char kMsgBatchDone[] = "計算は終了しました。";
inline constexpr char kMsgBatchFailedCount[] = "計算できなかった部材が %d 件あります。";
inline constexpr char kMsgBatchFailedMore[] = "ほか %d 件";
inline constexpr char kMsgBatchSeeLog[] =
    "原因は 計算・集計メニューの「動作確認」（RunLogView）の動作記録で確認できます。";
// At most this many members are named; the rest are counted.
inline constexpr int kMaxNamedMembers = 20;

// 計算 of a registration dialog whose member has no usable section (every member program).
inline constexpr char kMsgCalcNoSection[] = "断面の登録不良の為計算できません！";

// `logInstead`, when given, stands where the message sends the user to the log (the log could
// not be written), also after a batch without failed members.
std::string BatchEndMessage(const std::vector<std::string>& failedMembers,
                            const std::string& logInstead = {});
// The same without its first line "計算は終了しました。", for a calculation that stopped before its end
// and says so first; empty when there is nothing to tell.
std::string BatchFailureList(const std::vector<std::string>& failedMembers,
                             const std::string& logInstead = {});
