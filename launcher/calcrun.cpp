#include "launcher/calcrun.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include <sqlite3.h>

#include "common/db/batchreport.h"
#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/dbfault.h"
#include "common/db/loggedmembers.h"
#include "common/db/locations.h"
#include "common/db/memberkinds.h"
#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "common/db/recordset.h"
#include "common/db/startcheck.h"
#include "common/platform/files.h"
#include "common/platform/guardedmain.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/rebar/memberlines.h"

namespace rblaunch {

namespace {

// The run's steps in order: the program each starts, the member program it is (none for the
// extension structures and the take-off) and the box that ticks it. Every question of a step
// (its program, its kind, whether it runs, what 初期化 empties) is answered from here.
struct CRunStepDef {
  const char* Program;
  std::optional<EMemberProgram> Member;
  bool CCalcRunOptions::*Ticked;
};
const CRunStepDef kRunSteps[CCalcRun::kProgramSteps] = {
    {"FootingLayout", EMemberProgram::Footing, &CCalcRunOptions::m_bFooting},
    {"PierLayout", EMemberProgram::Pedestal, &CCalcRunOptions::m_bPier},
    {"ColumnLayout", EMemberProgram::Column, &CCalcRunOptions::m_bColumn},
    {"BeamLayout", EMemberProgram::Girder, &CCalcRunOptions::m_bGirder},
    {"DeckLayout", EMemberProgram::Slab, &CCalcRunOptions::m_bSlab},
    {"PanelLayout", EMemberProgram::Wall, &CCalcRunOptions::m_bWall},
    {"ExtensionInput", std::nullopt, &CCalcRunOptions::m_bMulti},
    {"TallyRun", std::nullopt, &CCalcRunOptions::m_bTakeOff}};

// The project's database on which its log is read; none when the project has no log table (an
// older one opened read-only), whose run names no failed member from it.
std::shared_ptr<CDbConnection> LogDb(const std::string& projectFolder) {
  auto db = CDbConnection::Get(rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile));
  return db->TableExists("LogData") ? db : nullptr;
}

// Calls `row(reader, st)` for every log row after "[LogNo]" `afterLogNo` in log order, reading
// `columns` checked (`CColumnReader`). Every row is read, not only those a condition on its
// status would pick: a damaged status or kind is told, never passed over.
template <class Row>
void ScanLogSince(CDbConnection& db, std::int64_t afterLogNo,
                  const std::vector<std::string>& columns, const Row& row) {
  CCtrlDBLogControl log;
  const CColumnReader r(log, db, columns);
  auto& st = db.Prepare(r.Select() + " WHERE [LogNo] > ? ORDER BY [LogNo]");
  CStatementReset reset(st);
  st.BindInt(1, afterLogNo);
  while (st.Step()) row(r, st);
}

}  // namespace

std::int64_t LastLogNo(const std::string& projectFolder) {
  if (projectFolder.empty()) return 0;
  const std::shared_ptr<CDbConnection> db = LogDb(projectFolder);
  if (!db) return 0;
  // Through the index on "[LogNo]": a damaged number (a text, a blob, NULL, a negative one) is
  // told, never taken for the last nor passed over.
  CCtrlDBLogControl log;
  return LargestStoredNumber(log, *db, "[LogNo]");
}

namespace {

// Registration `n` of `program` as the run's messages name it ("基礎 1F F1（番号 000001）"); by its
// number alone without `member` (none registered, or its row damaged).
std::string StepMemberName(const CLoggedMembers& members, EMemberProgram program, std::int32_t n,
                           const std::optional<CLoggedMember>& member) {
  std::string name = std::string(CLoggedMembers::KindName(program)) + " ";
  if (member)
    return name + MemberIdentityText(members.FloorName(member->Floor), member->Mark,
                                     ListNumberText(program, n), member->Position);
  return name + rbtext::Format(kRowByNumber, std::to_string(n).c_str());
}

}  // namespace

CStepFailures FailedMembersOfStep(const std::string& projectFolder, int step,
                                  std::int64_t afterLogNo) {
  CStepFailures names;
  const std::optional<EMemberProgram> member = MemberProgramOfStep(step);
  if (projectFolder.empty() || !member) return names;
  const EMemberProgram program = *member;
  const std::shared_ptr<CDbConnection> db = LogDb(projectFolder);
  if (!db) return names;
  CLoggedMembers members(*db);
  std::set<std::int32_t> seen;
  ScanLogSince(
      *db, afterLogNo, {"[Document]", "[PartIndex]", "[Floor]", "[StatusCode]", "[Movement]"},
      [&](const CColumnReader& r, const CStatement& st) {
        std::int32_t values[4];
        r.Ints(st, 1, 4, values);
        const std::int32_t kind = values[0], floor = values[1];
        const std::string text = r.Text(st, 0);
        if (values[2] != kLogStatusError || values[3] != kLogMoveCalc) return;
        const std::optional<std::int32_t> n = LoggedNumber(text);
        if (!n || seen.count(*n)) return;
        // Another program may calculate on the project meanwhile: only the step's own rows count.
        // A row without a kind whose number is a damaged registration of the step's program is
        // the step's (its batch could not read the member).
        bool mine = true;
        try {
          mine = members.MayBeOf(program, kind, floor, *n);
        } catch (const CDamagedDataException&) {
        }
        if (!mine) return;
        seen.insert(*n);
        std::string name;
        try {
          name = StepMemberName(members, program, *n, members.Member(program, *n));
        } catch (const CDamagedDataException& e) {
          // The member's own registration is damaged, which its row tells: named by its number
          // and what is damaged, the log read on.
          name = StepMemberName(members, program, *n, std::nullopt) + "（" +
                 rbdb::DatabaseFaultBrief(e) + "）";
        }
        if (LoggedKeptLines(text)) name += kMemberKeptLines;
        // Held back for another member's failure: why, since its own values are sound.
        name += HeldBackNameNote(text);
        if (LoggedNotCalculated(text)) name += kRunNotCalculatedMark;
        (LoggedNotSaved(text) ? names.NotSaved : names.Failed).push_back(std::move(name));
      });
  return names;
}

bool NumbersUsedUpSince(const std::string& projectFolder, std::int64_t afterLogNo) {
  if (projectFolder.empty()) return false;
  const std::shared_ptr<CDbConnection> db = LogDb(projectFolder);
  if (!db) return false;
  const std::string reason = RcdNoUsedUpReason();
  bool found = false;
  ScanLogSince(*db, afterLogNo, {"[Document]", "[StatusCode]"},
               [&](const CColumnReader& r, const CStatement& st) {
                 if (r.Int(st, 1) == kLogStatusError &&
                     r.Text(st, 0).find(reason) != std::string::npos)
                   found = true;
               });
  return found;
}

std::string RunNumbersUsedUpText() {
  return rbtext::Format(kMsgRunNumbersUsedUp, RcdNoUsedUpReason().c_str(), kMsgRcdNoStartAgain);
}

CCalcRun::~CCalcRun() { EndChecks(); }

std::optional<CBatchStopReport> CCalcRun::TakeReport() {
  if (!m_report) return std::nullopt;
  // The program has ended: the whole of what it wrote has been read.
  const std::string text = m_report->Take();
  m_report.reset();
  std::optional<CBatchStopReport> report = ParseBatchStopReport(text);
  const int step = m_nChildStep;
  // Only the members no log row names are counted: the others are named from their rows.
  const std::optional<EMemberProgram> member = MemberProgramOfStep(step);
  if (report && member &&
      (report->UnloggedNotCalculated > 0 || report->UnloggedNotSaved > 0))
    m_end.Left.push_back({CLoggedMembers::KindName(*member), report->UnloggedNotCalculated,
                          report->UnloggedNotSaved});
  return report;
}

std::string RunFileStopText(const CBatchStopReport& report) {
  const char* advice = report.Stop == EWriteStop::DiskFull     ? kAdviceFreeSpace
                       : report.Stop == EWriteStop::Unreadable ? kAdviceCheckDisk
                       : rbdb::SaveProblemAdvice(report.Reason);
  return rbtext::Format(kMsgRunFileStopped, report.File.c_str(), report.Reason.c_str(), advice);
}

std::string RunDataUnreadableText(const CBatchStopReport& report) {
  return rbtext::Format(kMsgRunDataUnreadable,
                        rbdb::FileAndReason(report.File, report.Reason).c_str(),
                        rbdb::ReadStopAdvice(report.Kind, "計算").c_str());
}

void CCalcRun::EndStopped(const std::string& text) {
  rbui::Ui().MessageBox(text, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  NoteFailedMembers();
  m_end.Stopped = true;
  NoteNotStarted();
  m_nStep = kStepCount;
}

void CCalcRun::NoteNotStarted() {
  m_end.TakeOffNotStarted = m_nStep <= kTakeOffStep && StepTicked(kTakeOffStep);
  for (int step = m_nStep; step < kTakeOffStep; ++step) {
    if (!StepTicked(step)) continue;
    const std::optional<EMemberProgram> member = MemberProgramOfStep(step);
    m_end.NotStarted.push_back(member ? CLoggedMembers::KindName(*member) : kRunExtensionName);
    if (member) NoteNotReached(*member);
  }
}

void CCalcRun::NoteNotReached(EMemberProgram program) {
  if (m_strProjectFolder.empty()) return;
  std::vector<std::string> names;
  try {
    const std::shared_ptr<CDbConnection> db =
        CDbConnection::Get(rbfs::ResolveCaseInsensitive(m_strProjectFolder, kProjectDbFile));
    CLoggedMembers members(*db);
    for (const auto& [n, member] : members.Registered(program))
      names.push_back(StepMemberName(members, program, n, member) + kRunNotCalculatedMark);
  } catch (const CDBException& e) {
    // The line of the programs not started still says that none of its members was calculated.
    std::cerr << "the registrations of " << CLoggedMembers::KindName(program)
              << " cannot be read: " << e.what() << '\n';
    return;
  }
  m_end.Failed.insert(m_end.Failed.end(), names.begin(), names.end());
}

namespace {

// The log's fault as the run's end message tells it: the file and why.
CRunLogUnread LogFault(const std::string& projectFolder, const CDBException& e) {
  std::string file = e.m_strFile;
  if (file.empty()) file = rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile);
  return {{}, file, rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project, "[LogData]")};
}

}  // namespace

void CCalcRun::NoteLogUnread(int step, const CRunLogUnread& fault) {
  if (!m_end.LogUnread) m_end.LogUnread = CRunLogUnread{{}, fault.File, fault.Reason};
  if (const std::optional<EMemberProgram> member = MemberProgramOfStep(step))
    m_end.LogUnread->Kinds.push_back(CLoggedMembers::KindName(*member));
}

namespace {

// The program of `step` refused for `reason`: told with the others refusing for the same reason.
void AddRefusal(std::vector<CRunRefusal>& refused, int step, const std::string& reason,
                bool unanswered = false) {
  const std::optional<EMemberProgram> member = MemberProgramOfStep(step);
  if (!member) return;
  const std::string kind = CLoggedMembers::KindName(*member);
  for (CRunRefusal& r : refused)
    if (r.Reason == reason && r.Unanswered == unanswered) return r.Kinds.push_back(kind);
  refused.push_back({{kind}, reason, unanswered});
}

// "柱、梁".
std::string KindsText(const std::vector<std::string>& kinds) {
  std::string text;
  for (const std::string& k : kinds) text += (text.empty() ? "" : "、") + k;
  return text;
}

}  // namespace

void CCalcRun::NoteRefused(const std::string& reason) {
  AddRefusal(m_end.Refused, m_nChildStep, reason);
}

void CCalcRun::StartChecks(const CCalcClearing& clearing) {
  EndChecks();
  m_checkEnds.clear();
  CBatchCheck asked;
  asked.On = true;
  asked.LogEmptied = clearing.Log;
  asked.EveryLineEmptied = clearing.Lines && !clearing.Programs;
  for (int step = 0; step < kMemberPrograms; ++step) {
    if (!StepTicked(step)) continue;
    const std::string fileName = rbproc::ExecutableFileName(StepProgram(step));
    // 初期化 empties the calculated lines of every ticked program it recalculates.
    CBatchCheck check = asked;
    check.LinesEmptied = clearing.Lines && clearing.Programs &&
                         std::count(clearing.Programs->begin(), clearing.Programs->end(),
                                    *MemberProgramOfStep(step)) > 0;
    if (!rbfs::Exists(rbfs::Join(m_strProgramFolder, fileName))) {
      m_checkEnds.push_back({step, rbtext::Format(kMsgNotFound, fileName.c_str()), true});
      continue;
    }
    std::vector<std::string> args = {"1"};
    for (const std::string& s : BatchCheckSwitches(check)) args.push_back(s);
    auto report = std::make_unique<rbproc::CReportPipe>();
    const rbproc::ChildHandle child =
        rbproc::StartProgram(m_strProgramFolder, fileName, args, nullptr, report->WriteEnd());
    report->Started();
    if (child.pid == 0)
      m_checkEnds.push_back({step, rbtext::Format(kMsgStartFailed, fileName.c_str()), true});
    else
      m_checks.push_back({step, child, std::move(report)});
  }
  m_checksUntil = std::chrono::steady_clock::now() + m_checkWaitLimit;
}

bool CCalcRun::ChecksRunning() {
  const bool late = std::chrono::steady_clock::now() >= m_checksUntil;
  for (auto it = m_checks.begin(); it != m_checks.end();) {
    const bool running = rbproc::IsRunning(it->Child);
    if (running && !late) {
      ++it;
      continue;
    }
    if (running) rbproc::EndProgram(it->Child);
    NoteCheckEnd(*it, running);
    it = m_checks.erase(it);
  }
  return !m_checks.empty();
}

void CCalcRun::NoteCheckEnd(CRunCheck& check, bool timedOut) {
  const std::string fileName = rbproc::ExecutableFileName(StepProgram(check.Step));
  const std::optional<CBatchStopReport> report = ParseBatchStopReport(check.Report->Take());
  if (timedOut) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_checkWaitLimit);
    m_checkEnds.push_back({check.Step,
                           rbtext::Format(kMsgRunCheckTimedOut, fileName.c_str(),
                                          static_cast<int>(seconds.count())),
                           true});
  } else if (check.Child.exitStatus == 0) {
    return;  // ready
  } else if (report && report->Stop != EWriteStop::None) {
    m_checkEnds.push_back({check.Step, RunCheckStopText(*report), false});
  } else {
    m_checkEnds.push_back(
        {check.Step, rbtext::Format(kMsgRunCheckFailed, fileName.c_str(), check.Child.exitStatus),
         true});
  }
}

std::string CCalcRun::CheckingKinds() const {
  std::vector<std::string> kinds;
  for (const CRunCheck& check : m_checks)
    kinds.push_back(CLoggedMembers::KindName(*MemberProgramOfStep(check.Step)));
  return KindsText(kinds);
}

void CCalcRun::EndChecks() {
  for (CRunCheck& check : m_checks) rbproc::EndProgram(check.Child);
  m_checks.clear();
}

bool CCalcRun::TellCheckFaults() const {
  if (m_checkEnds.empty()) return true;
  // Told in step order, whichever ended first.
  std::vector<CCheckEnd> ends = m_checkEnds;
  std::stable_sort(ends.begin(), ends.end(),
                   [](const CCheckEnd& a, const CCheckEnd& b) { return a.Step < b.Step; });
  std::vector<CRunRefusal> faults;
  for (const CCheckEnd& end : ends) AddRefusal(faults, end.Step, end.Reason, end.Unanswered);
  rbui::Ui().MessageBox(RunRefusedAtStartText(faults), rbui::kCaptionError, rbui::Buttons::Ok,
                        rbui::Icon::Error);
  return false;
}

bool CCalcRun::ProgramsCanCalculate(const CCalcClearing& clearing) {
  {
    std::unique_ptr<rbui::IProgress> progress = rbui::Ui().CreateProgress();
    if (progress) {
      progress->SetTitle("計算実行");
      progress->SetMessage("確認中．．．計算に使うデータ");
    }
    StartChecks(clearing);
    while (ChecksRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (progress) progress->Close();
  }
  return TellCheckFaults();
}

std::string RunCheckStopText(const CBatchStopReport& report) {
  // A refusal's text names the setting, the file and why whole.
  if (report.Stop == EWriteStop::Refused) return report.Reason;
  std::string text = report.Reason;
  if (!report.File.empty() && text.find(report.File) == std::string::npos)
    text += "\n" + report.File;
  // A start-up's or a registration read's words end with what to do.
  if (report.Stop == EWriteStop::LinesUnreadable)
    text += "\n" + rbdb::ReadStopAdvice(report.Kind, "計算");
  return text;
}

std::string RunRefusedAtStartText(const std::vector<CRunRefusal>& refused) {
  const bool unanswered = std::any_of(refused.begin(), refused.end(),
                                      [](const CRunRefusal& r) { return r.Unanswered; });
  std::string text = unanswered ? kMsgRunCheckFailedAtStart : kMsgRunRefusedAtStart;
  for (const CRunRefusal& r : refused)
    text += "\n" + rbtext::Format(kMsgRunRefusedKinds, KindsText(r.Kinds).c_str(),
                                  r.Reason.c_str());
  return text;
}

void CCalcRun::NoteFailedMembers() {
  if (m_nChildStep < 0 || m_nChildStep >= kMemberPrograms) return;
  const int step = std::exchange(m_nChildStep, -1);
  if (m_logBeforeFault) return NoteLogUnread(step, *m_logBeforeFault);
  try {
    const CStepFailures names = FailedMembersOfStep(m_strProjectFolder, step, m_nLogBefore);
    m_end.Failed.insert(m_end.Failed.end(), names.Failed.begin(), names.Failed.end());
    m_end.NotSaved.insert(m_end.NotSaved.end(), names.NotSaved.begin(), names.NotSaved.end());
  } catch (const CDBException& e) {
    NoteLogUnread(step, LogFault(m_strProjectFolder, e));
  }
}

std::string CCalcRun::StepProgram(int step) {
  return step >= 0 && step < kProgramSteps ? kRunSteps[step].Program : std::string();
}

bool CCalcRun::StepTicked(int step) const {
  return step >= 0 && step < kProgramSteps && m_options.*kRunSteps[step].Ticked;
}

std::optional<EMemberProgram> MemberProgramOfStep(int step) {
  return step >= 0 && step < CCalcRun::kProgramSteps ? kRunSteps[step].Member : std::nullopt;
}

void CCalcRun::Start() {
  m_nStep = 0;
  m_bRunning = true;
  m_nChildStep = -1;
  m_end = {};
  m_logBeforeFault.reset();
  m_bFailedTold = false;
}

bool CCalcRun::OnTick() {
  if (!m_bRunning) return false;
  RunStep();
  if (m_nStep >= kStepCount) {
    m_bRunning = false;
    TellFailedMembers();
  }
  return m_bRunning;
}

void CCalcRun::TellFailedMembers() {
  const bool nothing = m_end.Refused.empty() && m_end.Failed.empty() && m_end.NotSaved.empty() &&
                       m_end.NotStarted.empty() && m_end.Left.empty() &&
                       !m_end.TakeOffNotStarted && !m_end.LogUnread;
  if (nothing || m_bFailedTold) return;
  m_bFailedTold = true;
  rbui::Ui().MessageBox(RunEndMessage(m_end), rbui::kCaptionConfirm, rbui::Buttons::Ok,
                        rbui::Icon::Warning);
}

std::string RunEndMessage(const CRunEnd& end) {
  // A stopped run did not end: the message before this one said so.
  const bool named = !end.Failed.empty() || !end.NotSaved.empty();
  std::string text = !named       ? std::string()
                     : end.Stopped ? BatchFailureList(end.Failed, {}, end.NotSaved)
                                   : BatchEndMessage(end.Failed, {}, end.NotSaved);
  auto line = [&text](const std::string& l) { text += (text.empty() ? "" : "\n") + l; };
  std::string refused;
  for (const CRunRefusal& r : end.Refused)
    refused += rbtext::Format(kMsgRunRefused, KindsText(r.Kinds).c_str(), r.Reason.c_str()) + "\n";
  if (!refused.empty()) text.insert(0, text.empty() ? refused.substr(0, refused.size() - 1)
                                                    : refused);
  for (const CRunLeftMembers& l : end.Left) {
    if (l.NotSaved > 0)
      line(rbtext::Format(kMsgRunNotSavedCount, l.Kind.c_str(), l.NotSaved));
    if (l.NotCalculated > 0)
      line(rbtext::Format(kMsgRunNotCalculatedCount, l.Kind.c_str(), l.NotCalculated));
  }
  if (!end.NotStarted.empty()) {
    std::string programs;
    for (const std::string& p : end.NotStarted) programs += (programs.empty() ? "" : "、") + p;
    line(rbtext::Format(kMsgRunNotStarted, programs.c_str()));
  }
  if (end.TakeOffNotStarted) line(rbtext::Format(kMsgRunTakeOffNotStarted, kRunTakeOffName));
  if (end.LogUnread) {
    std::string kinds;
    for (const std::string& k : end.LogUnread->Kinds) kinds += (kinds.empty() ? "" : "、") + k;
    line(rbtext::Format(kMsgRunLogUnread, kinds.c_str(),
                        rbdb::FileAndReason(end.LogUnread->File, end.LogUnread->Reason).c_str()));
  }
  return text;
}

void CCalcRun::RunStep() {
  if (m_child.IsBusy()) return;
  // A program that could not save all its work is reported, and the run goes on; a project that
  // cannot be saved at all (read-only, gone) ends it, told once.
  const std::optional<int> status = m_child.TakeEndedStatus();
  // What the program reported of its end, read once it has ended.
  const std::optional<CBatchStopReport> report =
      status ? TakeReport() : std::optional<CBatchStopReport>();
  if (status && *status != 0 && report && report->Stop == EWriteStop::Refused) {
    // The program read what it could not use before it asked or wrote anything: told once in the
    // end message, with the other programs refusing for the same reason.
    NoteRefused(report->Reason);
  } else if (status && *status != 0) {
    if (*status == rbapp::kExitNotSaved) {
      // Each case is told once, and the run ends there: no later program could save either. The
      // end list then names the members the log holds, counts those the program reported left,
      // and says which programs were not started.
      if (const std::string text =
              rbdb::ProjectSaveProblem(m_strProjectFolder, kMsgRunBecameNotSavable);
          !text.empty())
        return EndStopped(text);
      const EWriteStop stop = report ? report->Stop : EWriteStop::None;
      // A stop on the file itself the file system does not explain: a full disk, an I/O error.
      if (IsFileStop(stop)) return EndStopped(RunFileStopText(*report));
      if (stop == EWriteStop::LinesUnreadable) return EndStopped(RunDataUnreadableText(*report));
      // No member program can save a line once the numbers are used up. A log that cannot be
      // read tells nothing of it: the program's failure is told below, and the end message says
      // the log could not be read where its failed members were to be named.
      bool usedUp = stop == EWriteStop::NumbersUsedUp;
      if (!usedUp && !m_logBeforeFault) {
        try {
          usedUp = NumbersUsedUpSince(m_strProjectFolder, m_nLogBefore);
        } catch (const CDBException& e) {
          m_logBeforeFault = LogFault(m_strProjectFolder, e);
        }
      }
      if (usedUp) return EndStopped(RunNumbersUsedUpText());
    }
    const std::string& module = m_child.Module();
    std::string text = *status == rbapp::kExitNotSaved
                           ? rbtext::Format(kMsgRunNotSaved, module.c_str())
                           : rbtext::Format(kMsgRunFailed, module.c_str(), *status);
    // A batch that could not read what it starts from says why.
    if (report && report->Stop == EWriteStop::NotRead) text += "\n" + RunCheckStopText(*report);
    rbui::Ui().MessageBox(text, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  }
  NoteFailedMembers();
  // The take-off sums what was calculated: the members that failed are told before it starts.
  if (m_nStep == kTakeOffStep && StepTicked(m_nStep)) TellFailedMembers();
  const std::string program = StepProgram(m_nStep);
  // An unticked step costs nothing: its program is not even looked for.
  if (!program.empty() && StepTicked(m_nStep)) {
    const std::string fileName = rbproc::ExecutableFileName(program);
    m_child.SetModule(fileName);
    if (!rbfs::Exists(rbfs::Join(m_strProgramFolder, fileName))) {
      rbui::Ui().MessageBox(rbtext::Format(kMsgNotFound, fileName.c_str()),
                            rbui::kCaptionSystemError, rbui::Buttons::Ok, rbui::Icon::Error);
    } else {
      m_logBeforeFault.reset();
      try {
        m_nLogBefore = LastLogNo(m_strProjectFolder);
      } catch (const CDBException& e) {
        m_logBeforeFault = LogFault(m_strProjectFolder, e);
      }
      // A member program reports how its batch ended through a pipe, which needs no room on a
      // disk and no write to the project. Only a member program claims it
      // (`ClaimBatchReportPipe`): the others are given neither the descriptor nor its variable.
      m_report.reset();
      if (m_nStep < kMemberPrograms) m_report = std::make_unique<rbproc::CReportPipe>();
      rbproc::ChildHandle child =
          rbproc::StartProgram(m_strProgramFolder, fileName, {"1"}, nullptr,
                               m_report ? m_report->WriteEnd() : -1);
      if (m_report) m_report->Started();
      m_child.SetChild(child);
      if (child.pid != 0) m_nChildStep = m_nStep;
      if (child.pid == 0)
        rbui::Ui().MessageBox(rbtext::Format(kMsgStartFailed, fileName.c_str()),
                              rbui::kCaptionStartError, rbui::Buttons::Ok, rbui::Icon::Error);
    }
  }
  ++m_nStep;
}

CCalcClearing ClearingOf(const CCalcRunOptions& o, bool multiInstalled) {
  CCalcClearing c;
  c.Lines = o.m_bClearResults;
  c.Log = o.m_bClearLog;
  if (!c.Lines) return c;
  bool every = o.m_bMulti || !multiInstalled;
  std::vector<EMemberProgram> programs;
  for (const CRunStepDef& step : kRunSteps) {
    if (!step.Member) continue;
    if (o.*step.Ticked)
      programs.push_back(*step.Member);
    else
      every = false;
  }
  if (!every) c.Programs = std::move(programs);
  return c;
}

std::string StartQuestion(const CCalcClearing& clearing) {
  if (clearing.Lines && !clearing.Programs)
    return std::string(kMsgStartAsk) + "\n" + kMsgStartClearsAll;
  return kMsgStartAsk;
}

bool ClearCalcResults(const std::string& projectFolder, const CCalcClearing& clearing) {
  const bool clearResults =
      clearing.Lines && (!clearing.Programs || !clearing.Programs->empty());
  const bool clearLog = clearing.Log;
  if (!clearResults && !clearLog) return true;
  using rbui::Ui;
  std::unique_ptr<rbui::IProgress> progress = Ui().CreateProgress();
  auto show = [&](const char* message) {
    if (progress) progress->SetMessage(message);
  };
  if (progress) {
    progress->SetTitle("初期化機能");
    progress->SetCaption(" 初 期 化");
  }
  bool ok = false;
  std::string why;
  {
    rbui::CWaitCursor wait;
    try {
      if (projectFolder.empty()) throw CDBException("no project folder", SQLITE_CANTOPEN);
      auto conn =
          CDbConnection::Get(rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile));
      CTransaction tx(conn);
      if (clearResults) {
        show("初期化中．．．計算結果");
        if (!clearing.Programs) {
          // No line is left to be confused with: the numbering starts again from 1.
          DeleteEveryLine(*conn);
        } else {
          DeleteProgramLines(*conn, *clearing.Programs);
        }
      }
      if (clearLog) {
        show("初期化中．．．動作記録");
        conn->Exec("DELETE FROM [LogData]");
      }
      tx.Commit();
      ok = true;
    } catch (const CDBException& e) {
      why = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
    }
  }
  if (progress) progress->Close();
  if (!ok) {
    Ui().MessageBox(rbtext::Format(kMsgClearFailed, why.c_str()), rbui::kCaptionError,
                    rbui::Buttons::Ok, rbui::Icon::Error);
    return false;
  }
  Ui().Beep();
  return true;
}

}  // namespace rblaunch
