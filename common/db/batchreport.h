#pragma once
// The end message of a calculation: "計算は終了しました。", and when members failed, how many,
// their names and where the log shows why. A member program's 一括計算 and the launcher's
// calculation run both end with it, so that a failure is told where the user looks.
#include <optional>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/dbfault.h"

inline constexpr char kMsgBatchDone[] = "計算は終了しました。";
inline constexpr char kMsgBatchFailedCount[] = "計算できなかった部材が %d 件あります。";
// The heading of the members calculated whole whose lines could not be saved, named apart from
// those whose calculation failed.
inline constexpr char kMsgBatchNotSavedCount[] =
    "計算しましたが保存できなかった部材が %d 件あります。";
inline constexpr char kMsgBatchFailedMore[] = "ほか %d 件";
inline constexpr char kMsgBatchSeeLog[] =
    "原因は 計算・集計メニューの「動作確認」（RunLogView）の動作記録で確認できます。";
// At most this many members are named; the rest are counted.
inline constexpr int kMaxNamedMembers = 20;

// 計算 of a registration dialog whose member has no usable section (every member program).
inline constexpr char kMsgCalcNoSection[] = "断面の登録不良の為計算できません！";

// `logInstead`, when given, stands where the message sends the user to the log (the log could
// not be written), also after a batch without failed members. `notSavedMembers`, the members
// calculated but not saved, are named under a heading of their own (kMsgBatchNotSavedCount)
// after those that failed.
std::string BatchEndMessage(const std::vector<std::string>& failedMembers,
                            const std::string& logInstead = {},
                            const std::vector<std::string>& notSavedMembers = {});
// The same without its first line "計算は終了しました。", for a calculation that stopped before its end
// and says so first; empty when there is nothing to tell.
std::string BatchFailureList(const std::vector<std::string>& failedMembers,
                             const std::string& logInstead = {},
                             const std::vector<std::string>& notSavedMembers = {});

// What a member program's batch tells the calculation run that started it, beside its exit
// status: whether it stopped before its end (`EWriteStop`), on which file and why (the first
// line of the fault's wording, `rbdb::DatabaseFaultBrief`; for `EWriteStop::Refused` the whole
// message of what it could not read, lines kept), and the members it left that no row
// of its log names: those it left uncalculated, and those it calculated but could not save. A
// member a row names is named from the log, so it is never counted here as well. The report goes
// through a pipe the run gives the program (`rbproc::StartProgram`'s report descriptor), never
// through the project, so it is told where no log row can be written (a full disk, a folder made
// read-only).
struct CBatchStopReport {
  EWriteStop Stop = EWriteStop::None;
  int UnloggedNotCalculated = 0;
  int UnloggedNotSaved = 0;
  std::string File, Reason;
  // The kind of the fault it stopped on, which decides the advice the run gives with it.
  rbdb::EFaultKind Kind = rbdb::EFaultKind::Other;
  bool operator==(const CBatchStopReport&) const = default;
};
std::string BatchStopReportText(const CBatchStopReport& report);
// The switch that, beside the batch's argument ("X.EXE 1 /check"), asks a member program
// whether its batch could go on to its members: it starts up as its batch does (its files
// opened read-only, so an older project is read as it is, nothing added) and runs the batch's
// read phase, everything the batch reads before it writes (its registrations, the settings every
// member needs, the log's last number, the stored lines and their numbers), then reports as the
// batch would have stopped (`EWriteStop`, the file and why; `EWriteStop::NotRead` for a start-up
// or registrations it could not read) with the batch's exit status, or ends with 0: ready. It
// asks nothing, holds no batch marker and writes nothing: the calculation run asks every ticked
// program so before it empties anything.
inline constexpr char kBatchCheckSwitch[] = "/check";
// Beside kBatchCheckSwitch, what 初期化 empties before the batch runs: the program's calculated
// lines (the lines of other kinds it leaves are still read), every line (the numbering starts
// again: no line is read), the log (its numbers are not read).
inline constexpr char kCheckLinesEmptied[] = "/lines-emptied";
inline constexpr char kCheckEveryLineEmptied[] = "/every-line-emptied";
inline constexpr char kCheckLogEmptied[] = "/log-emptied";
// A batch's check as its switches ask for it.
struct CBatchCheck {
  bool On = false;  // kBatchCheckSwitch
  bool LinesEmptied = false, EveryLineEmptied = false, LogEmptied = false;
  bool operator==(const CBatchCheck&) const = default;
};
CBatchCheck BatchCheckOf(const std::vector<std::string>& switches);
// The switches of `check` (On, then what is emptied), as the run passes them.
std::vector<std::string> BatchCheckSwitches(const CBatchCheck& check);
// Nothing when `text` is no report.
std::optional<CBatchStopReport> ParseBatchStopReport(const std::string& text);
// Decides, first thing in a member program's main and before it opens any file, whether it
// may report: the descriptor rbproc::kReportFdVariable names is kept only when it is open then
// and is a pipe or a socket, as the calculation run gives it. Anything else is ignored: a
// descriptor closed at the start (the program's own database would be opened on it, and the
// report written over its header), a regular file, a terminal. The variable is removed from
// the environment and the kept descriptor closes on exec, so nothing the program starts
// inherits either.
void ClaimBatchReportPipe();
// Writes the report to the descriptor ClaimBatchReportPipe kept and closes it; nothing without
// one (the program was not started by the calculation run). A starter gone meanwhile costs
// nothing.
void SendBatchStopReport(const CBatchStopReport& report);
