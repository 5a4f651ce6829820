#pragma once
// The calculation run: optionally empties the fabrication-detail lines (all, or those of the
// member kinds of the programs it runs: `ClearingOf`) and the operation log,
// then starts the member programs one after the other in batch mode (argument "1"), each only
// after the previous one has ended, and finally the take-off run. The dialog's step pacer drives
// it without pauses: a step follows at once, and while the previous program still runs the
// pacer only looks again after a short poll. Plain C++: the dialog only owns the pacer and the
// check boxes.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/db/batchreport.h"
#include "common/db/loggedmembers.h"
#include "common/platform/childstarter.h"
#include "common/platform/process.h"

namespace rblaunch {

// The members a member program left that no row of its log names, as it reported them
// (`CBatchStopReport`): its kind ("梁"), the members it did not calculate, and those it
// calculated but could not save. The members its log names are named from their rows instead.
struct CRunLeftMembers {
  std::string Kind;
  int NotCalculated = 0;
  int NotSaved = 0;
  bool operator==(const CRunLeftMembers&) const = default;
};

// The run's log that could not be read where the members a step's program failed were to be
// named from it: the kinds of those steps ("梁"), the project's database file and why (the
// first failure's, `rbdb::DatabaseFaultReason`). Their failed members cannot be listed, and the
// run is never told as one without failures.
struct CRunLogUnread {
  std::vector<std::string> Kinds;
  std::string File, Reason;
  bool operator==(const CRunLogUnread&) const = default;
};

// Member programs that refused their batch because they could not read what every member
// needs (`EWriteStop::Refused`): their kinds ("柱、梁") and what could not be read, as the
// program told it (the setting, the table and column, the file, why). They calculated nothing
// and wrote nothing; programs refusing for the same reason are told together, once.
struct CRunRefusal {
  std::vector<std::string> Kinds;
  std::string Reason;
  // A check that gave no answer of the program's data (not installed, not started, ended past
  // the wait limit, ended without a report), rather than one that could not read it.
  bool Unanswered = false;
  bool operator==(const CRunRefusal&) const = default;
};

// What the run's end message tells (RunEndMessage).
struct CRunEnd {
  // The members the programs logged as failed or left uncalculated, and those logged as
  // calculated but not saved, each named under a heading of its own.
  std::vector<std::string> Failed, NotSaved;
  // The ticked member programs a stopped run did not start.
  std::vector<std::string> NotStarted;
  bool Stopped = false;  // ended early with a message of its own
  std::vector<CRunLeftMembers> Left;
  bool TakeOffNotStarted = false;  // "同時集計" ticked but not started
  std::optional<CRunLogUnread> LogUnread;
  std::vector<CRunRefusal> Refused;  // told first
  bool operator==(const CRunEnd&) const = default;
};

// The ten check boxes of the run; every one is ticked at first.
struct CCalcRunOptions {
  bool m_bTakeOff = true;       // kRunTakeOffName
  bool m_bFooting = true;       // "基礎"
  bool m_bColumn = true;        // "柱"
  bool m_bGirder = true;        // "梁"
  bool m_bMulti = true;         // kRunExtensionName (the extension structures; the dialog
                                // unticks it when its program is not in the program folder)
  bool m_bSlab = true;          // "床版"
  bool m_bWall = true;          // "壁"
  bool m_bPier = true;          // "基礎柱"
  bool m_bClearResults = true;  // "計算結果": empty the lines of "[ProcData]" first
                                // (`ClearingOf`)
  bool m_bClearLog = true;      // "動作記録": empty "[LogData]" first
  bool operator==(const CCalcRunOptions&) const = default;
};

struct CCalcClearing;

class CCalcRun {
 public:
  static constexpr int kStepCount = 10;  // steps 0..9; 8 and 9 start nothing
  static constexpr int kProgramSteps = 8;
  static constexpr int kTakeOffStep = 7;  // "同時集計": TallyRun

  // `projectFolder` empty: the members that failed are not looked for.
  explicit CCalcRun(std::string programFolder, std::string projectFolder = {})
      : m_strProgramFolder(std::move(programFolder)),
        m_strProjectFolder(std::move(projectFolder)) {}
  ~CCalcRun();
  CCalcRun(const CCalcRun&) = delete;
  CCalcRun& operator=(const CCalcRun&) = delete;

  // The program of a step ("FootingLayout" .. "TallyRun"); empty for steps 8 and 9.
  static std::string StepProgram(int step);
  bool StepTicked(int step) const;

  // Begins (or begins again) at step 0.
  void Start();
  // One tick: RunStep while the run goes on. True while the run goes on; false when it is over.
  bool OnTick();

  // The ticked member programs' checks, before the run asks or empties anything: each is
  // started as "X.EXE 1 /check" with the switches of what `clearing` empties first
  // (`BatchCheckSwitches`), all together, each with a report pipe. A ticked program that is not
  // installed or cannot be started is a fault at once.
  void StartChecks(const CCalcClearing& clearing);
  // One look at the checks, without waiting: a check still running m_checkWaitLimit after the
  // start is ended and reaped (`rbproc::EndProgram`) and told. True while any still runs.
  bool ChecksRunning();
  // The kinds whose check still runs ("基礎、梁"), for the progress popup.
  std::string CheckingKinds() const;
  // Ends and reaps every check still running (the window closed meanwhile); no fault is noted.
  void EndChecks();
  static constexpr std::chrono::seconds kCheckWaitLimit{60};
  std::chrono::milliseconds m_checkWaitLimit = kCheckWaitLimit;
  // Once no check runs: why the run must not start, every exit other than "ready" (status 0),
  // by reason in step order (`CRunRefusal`), in one error box (RunRefusedAtStartText); false
  // when there were any: the run must not start, and what is stored stays as it is.
  bool TellCheckFaults() const;
  // StartChecks, the checks waited for on the calling thread, then TellCheckFaults: for a caller
  // without a window's step pacer.
  bool ProgramsCanCalculate(const CCalcClearing& clearing);
  // Escape: no further step is started; a running program goes on by itself.
  void Stop() { m_bRunning = false; }

  // One step: nothing while the previous program runs; otherwise notes a previous program that
  // refused its batch (told in the end message, `CRunRefusal`) or reports one
  // that ended with a non-zero status (kMsgRunNotSaved, kMsgRunFailed; kMsgRunBecameNotSavable
  // instead, ending the run, when the project itself cannot be saved; kMsgRunNumbersUsedUp,
  // ending the run, when the lines' numbers are used up) and notes the members it
  // logged as failed, then, for a ticked program step, reports a missing executable or starts
  // the program with "1"; then moves on. The members that failed are named in one message
  // (none: the run ends silently): before the take-off starts when "同時集計" is ticked, so the
  // user knows them before totalling, else after the last step.
  void RunStep();

  // The members the run's member programs logged as failed or left uncalculated so far ("基礎 1F
  // F1", "柱 2F C1（番号 000004）（未計算）").
  const std::vector<std::string>& FailedMembers() const { return m_end.Failed; }
  // The members they logged as calculated but not saved ("基礎 1F F1（番号 000001）").
  const std::vector<std::string>& NotSavedMembers() const { return m_end.NotSaved; }
  // The ticked member programs a stopped run did not start ("柱", "マルチ").
  const std::vector<std::string>& NotStarted() const { return m_end.NotStarted; }
  // The log could not be read for some steps' failed members (`CRunLogUnread`).
  const std::optional<CRunLogUnread>& LogUnread() const { return m_end.LogUnread; }
  // A stopped run did not start the take-off although "同時集計" was ticked.
  bool TakeOffNotStarted() const { return m_end.TakeOffNotStarted; }
  // Per member program that stopped before its end, how many of the members it left uncalculated
  // or could not save no row of its log names: told by the program itself
  // (`SendBatchStopReport`), so they are counted where no log row could be written, and only
  // they.
  const std::vector<CRunLeftMembers>& LeftMembers() const { return m_end.Left; }
  // The member programs that refused their batch, by reason (`CRunRefusal`).
  const std::vector<CRunRefusal>& Refused() const { return m_end.Refused; }
  // All of it, as the end message tells it (RunEndMessage).
  const CRunEnd& End() const { return m_end; }

  bool IsRunning() const { return m_bRunning; }
  int Step() const { return m_nStep; }
  CChildSlot& Child() { return m_child; }

  CCalcRunOptions m_options;

 private:
  void NoteFailedMembers();
  // The log could not be read (`fault`: its file and why) where the failed members of `step`
  // were to be named.
  void NoteLogUnread(int step, const CRunLogUnread& fault);
  // The program of the step last started refused its batch for `reason`.
  void NoteRefused(const std::string& reason);
  // What the program that ended reported through its pipe (nothing when it reported nothing),
  // its counts noted; the pipe is closed.
  std::optional<CBatchStopReport> TakeReport();
  // A stop after which no member program can save: told once, the run ends.
  void EndStopped(const std::string& text);
  // The ticked member programs from the current step on, and the take-off when it is ticked and
  // not yet started, which a stopped run will not start.
  void NoteNotStarted();
  // Every registered member of `program`, a program not started, named among the failed as left
  // uncalculated; none when its registrations cannot be read.
  void NoteNotReached(EMemberProgram program);
  // The members that failed so far and the programs not started, in one message, once a run.
  void TellFailedMembers();

  std::string m_strProgramFolder;
  std::string m_strProjectFolder;
  // A member program's check that runs.
  struct CRunCheck {
    int Step = 0;
    rbproc::ChildHandle Child;
    std::unique_ptr<rbproc::CReportPipe> Report;
  };
  std::vector<CRunCheck> m_checks;
  std::chrono::steady_clock::time_point m_checksUntil;
  // A check that did not say ready: its step, why, and whether it gave no answer.
  struct CCheckEnd {
    int Step = 0;
    std::string Reason;
    bool Unanswered = false;
  };
  std::vector<CCheckEnd> m_checkEnds;
  // Notes the end of `check` (ended by itself, or `timedOut` and ended) among the faults.
  void NoteCheckEnd(CRunCheck& check, bool timedOut);
  CChildSlot m_child;
  int m_nChildStep = -1;            // the step whose program was started last
  std::int64_t m_nLogBefore = 0;    // the last "[LogNo]" before it started
  // Why the log could not be read before it started, when it could not: its rows of this run
  // cannot be told from earlier runs', so its failed members are not named.
  std::optional<CRunLogUnread> m_logBeforeFault;
  CRunEnd m_end;
  // The report pipe of the member program started last, read while it runs.
  std::unique_ptr<rbproc::CReportPipe> m_report;
  bool m_bFailedTold = false;
  int m_nStep = 0;
  bool m_bRunning = false;
};

// The member program step `step` starts; none for the extension structures, the take-off and
// the steps after them.
std::optional<EMemberProgram> MemberProgramOfStep(int step);

// The members the member program of `step` logged as failed since "[LogNo]" `afterLogNo`, named
// by the kind of the step, the floor and the mark of the registration the row's "[n]" numbers
// ("基礎 1F F1"); each member once, in log order, by its first row: in NotSaved when that row
// says it was calculated but not saved (`LoggedNotSaved`), else in Failed. Rows another program
// wrote meanwhile are passed over (`CLoggedMembers::MayBeOf`), as is a row without a number
// (settings missing). Every row of the log after `afterLogNo` is read, each value checked
// (`CColumnReader`): a value not of its column's type raises CDamagedDataException, a log or a
// registration table that cannot be read CDBException, never passed off as no failed member.
// Nothing from a project without a log table (an older one).
struct CStepFailures {
  std::vector<std::string> Failed, NotSaved;
  bool operator==(const CStepFailures&) const = default;
};
CStepFailures FailedMembersOfStep(const std::string& projectFolder, int step,
                                  std::int64_t afterLogNo);
// A member a stopped batch left uncalculated (its row is `LoggedNotCalculated`) is named with
// this after it, so the list tells it from a member whose calculation or save failed.
inline constexpr char kRunNotCalculatedMark[] = "（未計算）";
// The member programs a stopped run did not start ("%s": their kinds, "柱、梁"); every member of
// theirs is left as it was, each named among the failed with kRunNotCalculatedMark.
inline constexpr char kMsgRunNotStarted[] = "計算を中止したため、%sの計算は開始していません。";
// The names of the run's two steps that are no member kind, as its check boxes show them.
inline constexpr char kRunExtensionName[] = "マルチ";
inline constexpr char kRunTakeOffName[] = "同時集計";
// A stopped run whose take-off was ticked but not started ("%s": kRunTakeOffName): it is no
// member program, so it has a sentence of its own after the programs not started.
inline constexpr char kMsgRunTakeOffNotStarted[] = "計算を中止したため、%sは開始していません。";
// The members a stopped program left that its log does not name, counted (`CRunLeftMembers`):
// one line each ("%s": the kind, "%d": how many).
inline constexpr char kMsgRunNotCalculatedCount[] = "計算を中止したため、%sの部材 %d 件は計算していません。";
inline constexpr char kMsgRunNotSavedCount[] =
    "%sの部材 %d 件は、計算しましたが保存できませんでした（動作記録にも書き込めませんでした）。";
// A member program that refused its batch (`CRunRefusal`; "%s": the kinds, "柱、梁", then what
// could not be read): the first lines of the end message.
inline constexpr char kMsgRunRefused[] =
    "部材の計算に使うデータを読めないため、%sの計算はしていません（保存されている明細は変更して"
    "いません）。\n%s";
// Ticked member programs whose check did not say ready (`CCalcRun::TellCheckFaults`): the run does
// not start. kMsgRunRefusedAtStart when every check read the program's data and found it
// unusable, else kMsgRunCheckFailedAtStart, then one kMsgRunRefusedKinds per reason ("%s": the
// kinds, "柱、梁", then why: what could not be read, the file, what to do; or what became of the
// check itself, naming the program).
inline constexpr char kMsgRunRefusedAtStart[] =
    "部材の計算に使うデータを読めないため、計算を開始できません（保存されている明細と動作記録は"
    "変更していません）。";
inline constexpr char kMsgRunCheckFailedAtStart[] =
    "部材の計算に使うデータを確認できないため、計算を開始できません（保存されている明細と動作記録"
    "は変更していません）。";
inline constexpr char kMsgRunRefusedKinds[] = "%sの計算：%s";
// What became of a check that gave no answer ("%s": the program's file, "%d": the seconds waited,
// or its exit status).
inline constexpr char kMsgRunCheckTimedOut[] =
    "%s の確認が %d 秒たっても終わらないため、終了させました。";
inline constexpr char kMsgRunCheckFailed[] = "%s の確認が正常に終了しませんでした。（終了コード %d）";
// A check's or a batch's report of a stop, as the run tells it: why, the file, what to do.
std::string RunCheckStopText(const CBatchStopReport& report);
std::string RunRefusedAtStartText(const std::vector<CRunRefusal>& refused);
// The run's end message: the programs that refused (kMsgRunRefused), then `BatchEndMessage` of
// the members that failed or were left
// uncalculated and, under their own heading, those calculated but not saved
// (`BatchFailureList` when the run was `Stopped`), then the members each stopped program left
// that its log does not name, counted, then the programs not started, then the take-off when
// `TakeOffNotStarted` (kMsgRunTakeOffNotStarted), then a log that could not be read
// (kMsgRunLogUnread).
std::string RunEndMessage(const CRunEnd& end);
// The run's log could not be read ("%s": the kinds of the steps, "梁、壁", then the file and
// why, the file named once: rbdb::FileAndReason): their failed members cannot be listed.
inline constexpr char kMsgRunLogUnread[] =
    "動作記録を読めないため、%sの計算に失敗した部材を一覧できません。\n%s";

// The last "[LogNo]" of the project; 0 when the log holds no row or the project has no log table
// (an older one). A damaged value raises CDamagedDataException, a log that cannot be read
// CDBException: the rows of a run are told from earlier runs' by it.
std::int64_t LastLogNo(const std::string& projectFolder);

// A member program of the run that ended with a non-zero status; the run goes on.
inline constexpr char kMsgRunNotSaved[] = "%s の計算で保存できなかった部材があります。";
inline constexpr char kMsgRunFailed[] = "%s の計算が正常に終了しませんでした。（終了コード %d）";

// A member program stopped because the lines' numbers are used up ("%s": RcdNoUsedUpReason, then
// kMsgRcdNoStartAgain): one message for the whole run, which ends there.
inline constexpr char kMsgRunNumbersUsedUp[] = "%s計算を中止しました。\n%s";
std::string RunNumbersUsedUpText();
// Whether a member program logged since "[LogNo]" `afterLogNo` that its lines' numbers would
// pass the largest (a failed row with RcdNoUsedUpReason); false from a project without a log
// table. Raises as FailedMembersOfStep raises.
bool NumbersUsedUpSince(const std::string& projectFolder, std::int64_t afterLogNo);

// "%s": why (the wording of a database failure, `rbdb::DatabaseFaultReason`).
inline constexpr char kMsgClearFailed[] =
    "計算結果・動作記録の初期化に失敗しました。\n%s\n計算を中止します。";

// A project this user cannot save into (its database file, or the folder SQLite makes its
// journal in, read-only; the file gone) is told once, naming the file and why ("%s": the file,
// then the reason): before the run, which then does not start, and when a member program ended
// without saving and the project turns out to have become so, which ends the run there. Each
// member program would otherwise stop on it and be reported apart.
inline constexpr char kMsgRunNotSavable[] =
    "計算結果を保存できないため、計算を開始できません。\n%s\n%s";
inline constexpr char kMsgRunBecameNotSavable[] =
    "計算結果を保存できなくなったため、計算を中止しました。\n%s\n%s";
// Both are `rbdb::ProjectSaveProblem` with the run's own first line.
// A member program stopped on the project's file itself (a full disk; the file unwritable or
// unreadable although the file system finds nothing wrong with it): told once, the run ends
// there ("%s": the file, then why, then what to do: kAdviceFreeSpace, rbdb::SaveProblemAdvice,
// kAdviceCheckDisk).
inline constexpr char kMsgRunFileStopped[] = "計算結果を保存できなくなったため、計算を中止しました（%s）。\n%s\n%s";
std::string RunFileStopText(const CBatchStopReport& report);
// A member program stopped before its first member because what the project holds could not be
// read (`EWriteStop::LinesUnreadable`: a damaged value named by its table, row and column, such
// as a record's first number or a line's kind; another program's hold): every later program
// would stop on the same read, so it is told once, naming the file, and the run ends there ("%s":
// the file and why, the file named once: rbdb::FileAndReason, then what to do:
// `rbdb::ReadStopAdvice`).
inline constexpr char kMsgRunDataUnreadable[] =
    "プロジェクトのデータを読めないため、計算を中止しました。\n%s\n%s";
std::string RunDataUnreadableText(const CBatchStopReport& report);

// What 初期化 empties before a run.
struct CCalcClearing {
  bool Lines = false;  // "計算結果": lines of "[ProcData]"
  bool Log = false;    // "動作記録": every row of "[LogData]"
  // With `Lines`: only the calculated lines of these member programs (`DeleteProgramLines`);
  // none: every line.
  std::optional<std::vector<EMemberProgram>> Programs;
  bool operator==(const CCalcClearing&) const = default;
};

// What the ticked boxes of `options` empty. "計算結果" with every member program of the run
// chosen (マルチ too when `multiInstalled`) empties every line, hand-entered ones too, and the
// numbering starts again from 1. With only some chosen it empties the calculated lines of the
// chosen programs (none when no member program is chosen): the lines their members' saves
// recorded, whatever their kind, and the lines found by key of their kinds (`ProgramLineKinds`);
// the lines of the programs the run does not recalculate stay, and so do the lines entered by
// hand (`MarkHandEntered`) whatever their kind. The extension structures' program is not part of the
// suite and its kinds are not known: its lines are emptied only with every line.
CCalcClearing ClearingOf(const CCalcRunOptions& options, bool multiInstalled);

// The question before the run starts: when it empties every line it says that hand-entered lines
// go too.
inline constexpr char kMsgStartAsk[] = "計算を開始しますか？";
inline constexpr char kMsgStartClearsAll[] =
    "（計算結果の初期化で、手入力の明細を含むすべての加工明細を削除します）";
std::string StartQuestion(const CCalcClearing& clearing);

// Empties what `clearing` names of the project database in one transaction, behind the progress
// popup and the wait cursor. When anything fails nothing is deleted, the failure is reported
// ("エラー") and false is returned: the run must not start on lines it meant to replace.
bool ClearCalcResults(const std::string& projectFolder, const CCalcClearing& clearing);
// Every line of "[ProcData]" with `clearResults`, every row of "[LogData]" with `clearLog`.
inline bool ClearCalcResults(const std::string& projectFolder, bool clearResults,
                             bool clearLog) {
  return ClearCalcResults(projectFolder, CCalcClearing{clearResults, clearLog, std::nullopt});
}

}  // namespace rblaunch
