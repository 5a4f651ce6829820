#include "members/common/memberbatch.h"

#include "members/common/batchmarker.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <stdexcept>

#include <sqlite3.h>

#include "common/db/batchtransaction.h"
#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/locations.h"
#include "common/db/loggedmembers.h"
#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "common/db/startcheck.h"
#include "common/platform/files.h"
#include "common/platform/guardedmain.h"
#include "common/platform/text.h"
#include "common/platform/jobthread.h"
#include "common/platform/uiservices.h"
#include "common/rebar/masterstore.h"
#include "common/rebar/plausible.h"
#include "common/rebar/procdatasave.h"

namespace {

// The progress popup of the batch; every call is harmless when there is none.
class CBatchProgress {
 public:
  CBatchProgress(const std::string& title, const std::string& opening)
      : m_progress(rbui::Ui().CreateProgress()) {
    if (!m_progress) return;
    m_progress->SetTitle(title);
    m_progress->SetCaption(" 計 算 中");
    m_progress->SetMessage(opening);
  }
  ~CBatchProgress() { Close(); }
  void Step(const std::string& text) {
    if (m_progress) m_progress->SetMessage(text);
  }
  // A member's step, its text made from `format` and the member's number only when shown.
  void Step(const std::string& format, std::int32_t n) {
    if (m_progress && !m_progress->Silent())
      m_progress->SetMessage(rbtext::Format(format.c_str(), static_cast<int>(n)));
  }
  rbui::IProgress* Popup() { return m_progress.get(); }
  void Close() {
    if (!m_progress) return;
    m_progress->Close();
    m_progress.reset();
    rbui::Ui().Beep();
  }

 private:
  std::unique_ptr<rbui::IProgress> m_progress;
};

// A calculation's log row of registration `n` on `floor` and `partCode`: `text` with the
// number, and `reason` after it when given.
CLogEntry MemberLogRow(std::int32_t n, std::int32_t floor, std::int32_t partCode, int status,
                       const char* text, const std::string& reason = {}) {
  CLogEntry entry;
  entry.Movement = kLogMoveCalc;
  entry.ObjectIndex = kLogObjStructure;
  entry.StatusCode = status;
  entry.Floor = floor;
  entry.PartIndex = partCode;
  entry.Document = rbtext::Format(text, static_cast<int>(n));
  if (!reason.empty()) {
    // A reason of several lines (a dialog's message) is one line of the log.
    entry.Document += ' ';
    for (const char c : reason) entry.Document += c == '\n' ? ' ' : c;
  }
  return entry;
}

// Where a member's "計算失敗" row goes, made only when it is written (a save or a group that
// fails).
struct CFailedRow {
  std::int32_t n = 0, floor = 0, partCode = 0;
  CLogEntry Row(const std::string& reason = {}) const {
    return MemberLogRow(n, floor, partCode, kLogStatusError, kMemberLogCalcFailed, reason);
  }
};

// Why a member calculated whole could not be kept, from words already told to the user (the
// save's own, SaveToProcData's error, which names the table; the batch's own reason to stop):
// they are only prefixed.
std::string NotSavedFromWorded(const std::string& worded) { return kLogNotSavedReason + worded; }

// The same from the engine's text `what` of a failure of the database (a code of SQLite's),
// first put in the shared wording, by the database `file`; without a code, `what` is the batch's
// own words and is only prefixed.
std::string NotSavedFromEngine(const std::string& what, int code, const std::string& file) {
  if (code == 0) return NotSavedFromWorded(what);
  return NotSavedFromWorded(
      rbdb::DatabaseFaultText(CDBException(what, code, file), rbdb::EDatabaseFile::Project));
}

// One member's writes, decided while it was calculated: its rows logged on their own (a
// failure, a pass-over, no line), then its lines with the "計算終了" row.
struct CMemberWrites {
  std::int32_t n = 0;
  std::size_t order = 0;  // its place in the batch, by which the end message names it
  std::string name;       // as the end message names it
  std::vector<CLogEntry> rows;
  int failed = 0, passedOver = 0, withoutLines = 0;  // the counts the rows stand for
  CProcDataArray lines;  // none: nothing to save
  CLogEntry doneRow;
  CFailedRow failedRow;
};

// A log row of a member in the open group, whether it was counted as not written, and whether
// it is the row of a member not saved (counted in UnloggedNotSaved while it is not written).
struct CRowInGroup {
  CLogEntry row;
  bool countedLost = false;
  bool notSaved = false;
};

// A member of the open group: whether its lines were saved, and the log rows to write again
// should the group be lost (the rows it had, then "計算失敗" for a saved member).
struct CGroupMember {
  std::size_t order = 0;
  std::string name;       // as the end message names it, without kMemberKeptLines
  std::size_t unit = 0;   // its unit
  bool saved = false;
  int replaced = 0;  // stored lines of its unit deleted with its save
  std::vector<CRowInGroup> rowsIfLost;
  CFailedRow failedRow;
};

// Where the batch's writes stand: the numberings of its log rows and lines (continued from the
// last ones it wrote, not read from the whole table per row) and the last "[ProcData]" row
// whose owner the batch has looked at. All of it goes back with a savepoint or a group that is
// taken back.
struct CWritePosition {
  CLogNumbering Log;
  CProcDataNumbering Lines;
  // The largest line number given when the batch last looked at the lines (`LastGivenRcdNo`):
  // every line stored since is numbered after it.
  std::int64_t SeenRcdNo = 0;
  // CDbConnection::TransactionSerial when the lines up to SeenRcdNo were looked at: within that
  // transaction only this batch writes.
  std::uint64_t SeenTransaction = 0;
};

// A member that failed, was passed over or gave no line, as the end message names it.
struct CFailedMember {
  std::size_t order = 0;
  std::string name, reason;
};

// One run of a batch: its state as members, its steps as methods. The members are calculated
// unit by unit (`CMemberUnit`: a member alone, or the members whose stored lines are replaced
// together), and each unit's writes run as one job in member order, on the write thread when
// the step calculates apart from the database.
class CMemberBatchRun {
 public:
  CMemberBatchRun(const std::string& projectFolder, IMemberBatchStep& step,
                  const CMemberBatchTexts& texts, CProcDataArray& lines, bool batchMode)
      : m_folder(projectFolder),
        m_step(step),
        m_texts(texts),
        m_program(texts.Program),
        m_lines(lines),
        m_batchMode(batchMode) {}

  CMemberBatchResult Run();

 private:
  // The stages of Run under the progress popup: the check's reads and nothing more, or the
  // batch's marker, its reads and its members. False when it ended before its members (a
  // check, another batch's marker given up or cancelled, a refusal): nothing is reported.
  bool RunStages();
  void CalculateMembers(CBatchProgress& progress);
  // The members that failed, in batch order, into the result.
  void NameFailedMembers();
  // The check (`CMemberCommandLine::Check`) rather than the batch.
  bool Checking() const { return m_batchMode && m_texts.Check.On; }
  // What the check says 初期化 empties before the batch runs (`CBatchCheck`); nothing for the
  // batch itself.
  bool Emptied(bool CBatchCheck::*what) const { return Checking() && m_texts.Check.*what; }
  using CWrites = std::shared_ptr<CMemberWrites>;
  using CUnitWrites = std::vector<CWrites>;

  // True when the batch refuses (`CMemberBatchTexts::Unreadable`): the result says why, and a
  // window tells it.
  bool Refuses();
  // Interactively: what every member needs read, then the question (kMsgBatchAsk). False when
  // the batch refuses or the answer is No.
  bool Asked();
  // Everything the batch reads before its first write, in order, to the first stop it makes
  // there: the batch runs it, and so does its check (`CMemberCommandLine::Check`), which ends
  // with it. The registrations chosen (Choose); without a window, what only members need
  // (Refuses, once one is chosen); the project writable; the log's last number; the stored
  // lines' keys, the largest number given and the units (FindUnits); interactively, the
  // question whether to replace the stored lines (No: member by member). The check skips what
  // it says 初期化 empties first (the log, every line, the program's own lines), and its own
  // files are opened read-only, which is no stop of the batch's: the run tells a project no one
  // may write before it asks any check. False when the batch refuses (nothing is written);
  // after a stop the result says why.
  bool ReadBeforeWrites();
  // Opens the project and chooses the members; on a failure the result says why.
  void Choose();
  // The steps of ReadBeforeWrites: every chosen member a unit of its own (what the batch does
  // unless it replaces); a read-only project stops the batch; the units found (false: nothing to
  // replace, or the batch stops because the stored lines cannot be read; `seen` the largest
  // number given before they were read); the question (false: answered No); the units taken
  // over.
  void UnitsAlone();
  bool StopIfReadOnly();
  // The log's largest number, after which every row of the batch is numbered, read checked: a
  // damaged one stops the batch before its first member (nothing could be logged, and rows
  // numbered from 1 again would stand beside the old ones).
  bool StopIfLogUnreadable();
  bool FindUnits(CFoundUnits& found, std::int64_t& seen);
  // The stored lines or their numbers could not be read (`e`): the batch stops before its first
  // member, since calculating on would add the members' lines beside their earlier ones.
  void StopOnUnreadLines(const CDBException& e);
  int CountStored(const CFoundUnits& found) const;
  bool AskReplace(const CFoundUnits& found) const;
  void TakeUnits(CFoundUnits& found, std::int64_t seen);
  void LogStart();
  void CalculateUnits();
  // One member, by its steps: read, prepared (the settings it needs, the step's Prepare),
  // checked, calculated, and its result taken into its writes.
  CWrites Calculate(std::int32_t n, std::size_t order);
  struct CMemberState {
    bool read = false, passedOver = false, prepared = true, calcFailed = false;
  };
  bool LoadMember(CMemberWrites& w);
  void PrepareMember(CMemberWrites& w, CMemberState& state);
  void CheckMember(CMemberWrites& w, CMemberState& state);
  void CalculateLines(CMemberWrites& w, CMemberState& state);
  void TakeResult(CMemberWrites& w, const CMemberState& state);
  // A failure of the member's own ("計算失敗" with its reason), or a database error's.
  // `read`: whether the member's registration was read; a row of one that was not names no
  // floor and no kind (the step still holds the previous member's).
  void Fail(CMemberWrites& w, const std::string& why, bool read = true);
  void DbFail(CMemberWrites& w, const CDBException& e, bool read = true);
  // Whether unit `u` keeps stored lines it was to replace, should it not be saved: a line its
  // members' records still name, or one found by key still stored, read when asked (before the
  // unit's savepoint, or once it or its group was taken back); when they cannot be read, whether
  // it had any when they were found. A record that names no stored line keeps none.
  bool UnitKeepsLines(std::size_t u);
  // A member as the end message names it: followed by kMemberKeptLines when its unit keeps lines.
  static std::string KeptName(const std::string& name, bool kept) {
    return kept ? name + kMemberKeptLines : name;
  }
  // A member's log row, followed by kMemberKeptLines when `kept` (its first row, of a unit that
  // keeps its lines).
  static CLogEntry KeptRow(CLogEntry row, bool kept) {
    if (kept) row.Document += kMemberKeptLines;
    return row;
  }
  // Whether the unit being written keeps its lines (UnitKeepsLines), read at most once.
  using CKept = std::function<bool()>;

  // The writes of unit `u`, one of the paths below.
  void WriteUnit(CUnitWrites& unit, std::size_t u);
  // No group could be begun: only the members' failures are logged.
  void WriteUnitUnsaved(const CUnitWrites& unit, std::size_t u, const std::string& why,
                        int code);
  // Each member's own rows (a failure, a pass-over, no line), named in the end message.
  void LogOwnRows(const CUnitWrites& unit, std::vector<CGroupMember>& members, const CKept& kept);
  // A member of a replacing unit gave no line: the unit's stored lines stay and none of its new
  // ones are saved.
  void KeepUnitLines(const CUnitWrites& unit, std::size_t u, std::vector<CGroupMember>& members);
  // The unit's stored lines deleted and its members' lines with their "計算終了" rows saved, in
  // one savepoint of the group: all of it, or none.
  void SaveUnit(const CUnitWrites& unit, std::size_t u, std::vector<CGroupMember>& members,
                const CKept& kept);
  // Its steps: the unit's stored lines deleted (how many); a member's lines saved under its
  // record with its "計算終了" row (false with SQLite's text and code when they were not); the
  // members counted as saved, or failed with the reason.
  int DeleteUnitLines(std::size_t u);
  bool SaveMember(const CMemberWrites& w, std::string& error, int& code);
  void UnitSaved(const CUnitWrites& unit, std::vector<CGroupMember>& members, int replaced);
  void UnitNotSaved(const CUnitWrites& unit, std::vector<CGroupMember>& members,
                    const std::string& error, int code, const CKept& kept);

  // Opens the group when none is open and brings the stored lines of the units not yet written
  // up to date; false when it cannot (why and SQLite's code in `why`, `code`).
  bool BeginGroup(std::size_t u, std::string& why, int& code);
  // Lines stored since the batch last looked, of the units from `u` on, added to their lines.
  void LookAtNewLines(std::size_t u);
  // True when the open group's transaction is gone although nobody ended it (SQLite rolled it
  // back by itself after a full disk or an I/O error).
  bool GroupTakenBack() const { return m_group && m_group->GroupOpen() && !m_db->InTransaction(); }
  // Commits the open group when it holds kMaxMembers units or has run kMaxTime.
  void CommitGroupIfDue();
  // Commits the open group at once (the end of the batch, or a stop).
  void CommitGroupNow();
  // False (the group handled as lost) when SQLite took the open group back.
  bool GroupIntact();
  void GroupCommitted();
  // The group's writes are gone (its commit failed, or SQLite took it back): every saved
  // member of it is failed and logged again on its own, the write position goes back to the
  // group's start, and the batch goes on in a new group unless the failure stops it.
  void GroupLost(const std::string& what, int code);
  // Stops the batch before its next unit when `code` says no later write can succeed.
  void StopIfNoWriteCanSucceed(int code, const std::string& why);

  // Writes a log row on its own; false with the reason when it could not be.
  bool WriteLogRow(const CLogEntry& entry, std::string& why, int& code);
  // Writes `rows` in one transaction: all of them or none, in one try, so a project that
  // cannot be written costs one failure, not one per row. False with the reason.
  bool WriteLogRows(const std::vector<CLogEntry>& rows, std::string& why, int& code);
  // A write of the open group failed (`what`, SQLite's `code`): should SQLite take the group back
  // for it, the group's members are told this cause, not that the group was taken back.
  void NoteGroupFault(const std::string& what, int code);
  void LoseTakenBackGroup();
  // A log row on its own; a failure goes to standard error and is counted. False when it was
  // not written.
  bool AppendLog(const CLogEntry& entry);
  void CountLostRow(const CLogEntry& entry, const std::string& why, int code);
  // Counts the members left uncalculated and logs each where the log can still be written.
  void LogNotCalculated();
  // The project's database file, the one it was looked for as when it could not be opened.
  std::string DatabaseFile() const {
    return m_db ? m_db->Path() : rbfs::ResolveCaseInsensitive(m_folder, kProjectDbFile);
  }
  // The file a failure met, as standard error names it: every project's file has one name, so
  // its folder tells which.
  std::string FileOf(const CDBException& e) const {
    return e.m_strFile.empty() ? DatabaseFile() : e.m_strFile;
  }
  // A member's row written in the open group, kept to be written again should the group be
  // lost. A row lost with its group is not counted: it is written again with the group's
  // other rows. `notSaved`: the row names a member not saved.
  void LogInGroup(CGroupMember& member, const CLogEntry& row, bool notSaved = false);
  void NoteFailed(std::size_t order, const std::string& name, const std::string& reason);
  CLogEntry LogRow(std::int32_t n, int status, const char* text, const std::string& reason = {},
                   bool read = true) const {
    return read ? MemberLogRow(n, m_step.LogFloor(), m_step.LogPartCode(), status, text, reason)
                : MemberLogRow(n, kLoggedFloorUnknown, kLoggedKindUnknown, status, text, reason);
  }
  void ShowBusy();
  void GiveBack(CUnitWrites& unit);
  CProcDataArray TakeSpent();
  void SoundWarnings(bool warn);
  void Report() const;

  // Who uses which field. Set before the units are calculated and only read after: m_folder
  // to m_batchMode, m_db, m_stepDb, m_apart, m_numbers, m_lineKeys, m_units, m_replacing,
  // m_unusableSetting, m_watch. While the units are calculated:
  // - the calculating thread (the caller) alone: m_step, m_lines, m_progress;
  // - the writer (the write thread, or the caller when the step does not calculate apart)
  //   alone: m_db's statements and transactions, m_result, m_failed, m_unitRecords,
  //   m_unitLines, m_at,
  //   m_groupStart, m_group, m_inGroup, m_groupFault, m_groupFaultCode, m_linesUnreadable,
  //   m_notCalculated;
  // - both, through their locks or as atomics: m_busyText, m_spentLines, m_writeWarnings,
  //   m_stop.
  // After the writer has ended the caller uses everything.
  const std::string m_folder;
  IMemberBatchStep& m_step;
  const CMemberBatchTexts& m_texts;
  const std::string& m_program;
  CProcDataArray& m_lines;
  const bool m_batchMode;
  CMemberBatchResult m_result;
  CBatchProgress* m_progress = nullptr;

  std::shared_ptr<CDbConnection> m_db;
  std::shared_ptr<CDbConnection> m_stepDb;  // none for a step that calculates apart
  bool m_apart = false;
  std::vector<std::int32_t> m_numbers;
  std::map<std::int32_t, CMemberLinesKey> m_lineKeys;
  std::vector<CMemberUnit> m_units;
  bool m_replacing = false;
  std::string m_unusableSetting;
  std::string m_notReadReason;  // why the registrations could not be read, for the log row
  std::optional<CUnitLinesWatch> m_watch;  // while replacing: lines stored since the start

  std::vector<CFailedMember> m_failed;
  // By unit: the records of its members' saves, whose lines it replaces, and the stored lines
  // found by key it replaces, in rowid order.
  std::vector<std::vector<CLineRecord>> m_unitRecords;
  std::vector<std::vector<CStoredLine>> m_unitLines;
  CWritePosition m_at, m_groupStart;
  std::optional<CBatchTransaction> m_group;
  std::vector<CGroupMember> m_inGroup;
  // The stored lines could not be read once (UnitKeepsLines): they are not read again.
  bool m_linesUnreadable = false;
  // The first failed write of the open group (NoteGroupFault); code 0: none.
  std::string m_groupFault;
  int m_groupFaultCode = 0;

  // A wait for another program's write is told in the popup; from the write thread the text
  // waits for the calculating side to show it.
  std::mutex m_busyMutex;
  std::string m_busyText;
  // Line buffers the writer is done with, handed back: each member is calculated into one that
  // has grown before, instead of growing a new buffer while the writer frees the last one.
  std::mutex m_spentMutex;
  std::vector<CProcDataArray> m_spentLines;
  // Members whose writes failed (warned once each by the calculating side).
  std::atomic<int> m_writeWarnings{0};
  // Set by the writer when no later write can succeed: no unit after it is calculated.
  std::atomic<bool> m_stop{false};
  // The members left uncalculated after a stop, in member order: those calculated ahead (by the
  // writer), then those never calculated (by the caller, once the writer has ended).
  std::vector<std::int32_t> m_notCalculated;
};

CMemberBatchResult CMemberBatchRun::Run() {
  if (!Asked()) return m_result;
  rbui::Ui().Beep();
  rbui::CWaitCursor wait;
  const bool calculated = RunStages();
  m_progress = nullptr;
  if (!calculated) return m_result;
  NameFailedMembers();
  Report();
  return m_result;
}

bool CMemberBatchRun::Asked() {
  // A window read what every member needs when it opened: what it could not read refuses the
  // batch before anything is asked.
  if (m_batchMode) return true;
  if (Refuses()) return false;
  const std::string ask =
      m_texts.AskNote.empty() ? std::string(kMsgBatchAsk) : kMsgBatchAsk + ("\n" + m_texts.AskNote);
  if (rbui::Ui().MessageBox(ask, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) == rbui::Answer::Yes)
    return true;
  m_result.Asked = false;
  return false;
}

bool CMemberBatchRun::RunStages() {
  CBatchProgress progress(m_texts.Title, m_texts.OpeningMessage);
  m_progress = &progress;
  if (Checking()) {
    ReadBeforeWrites();
    return false;
  }
  // One batch of this program on the project at a time; a take-off waits for it.
  rbdb::CCalcMarker marker = rbdb::CCalcMarker::ForBatch(m_folder, m_program);
  const EBatchStart start =
      HoldBatchMarker(marker, progress.Popup(), m_batchMode, m_program, m_texts.WaitLimit);
  if (start != EBatchStart::Go) {
    m_result.Asked = start != EBatchStart::Cancelled;
    return false;
  }
  if (!ReadBeforeWrites()) return false;
  CalculateMembers(progress);
  return true;
}

void CMemberBatchRun::CalculateMembers(CBatchProgress& progress) {
  m_unusableSetting = !m_numbers.empty() && m_texts.UnusableSetting ? m_texts.UnusableSetting()
                                                                    : std::string();
  if (!m_texts.ChosenMessage.empty()) progress.Step(m_texts.ChosenMessage);
  m_step.OnStage = [&progress](const std::string& text) { progress.Step(text); };
  LogStart();
  CalculateUnits();
  m_step.OnStage = nullptr;
}

void CMemberBatchRun::NameFailedMembers() {
  // Members are named in batch order, however their failures came to be known (a lost group
  // names its saved members after the failures noted while it was open).
  std::stable_sort(m_failed.begin(), m_failed.end(),
                   [](const CFailedMember& a, const CFailedMember& b) { return a.order < b.order; });
  for (CFailedMember& f : m_failed) {
    m_result.FailedMembers.push_back(std::move(f.name));
    m_result.FailedReasons.push_back(std::move(f.reason));
  }
}

bool CMemberBatchRun::Refuses() {
  const std::string why = m_texts.Unreadable ? m_texts.Unreadable() : std::string();
  if (why.empty()) return false;
  m_result.Stop = EWriteStop::Refused;
  m_result.StopReason = why;
  m_result.StopFile = DatabaseFile();
  // None is calculated; the refusal names what could not be read instead of each of them.
  m_result.NotCalculated = static_cast<int>(m_numbers.size());
  std::cerr << m_program << ": the batch refuses: " << why << '\n';
  if (!m_batchMode)
    rbui::Ui().MessageBox(rbtext::Format(kMsgBatchRefused, why.c_str()), rbui::kCaptionError,
                          rbui::Buttons::Ok, rbui::Icon::Error);
  return true;
}

void CMemberBatchRun::Choose() {
  try {
    m_db = CDbConnection::Get(rbfs::ResolveCaseInsensitive(m_folder, kProjectDbFile));
    if (!m_texts.ChooseMessage.empty()) m_progress->Step(m_texts.ChooseMessage);
    m_numbers = m_step.ChooseMembers(m_db);
    if (!m_numbers.empty()) m_step.MembersChosen(m_db);
    m_result.MembersRead = true;
  } catch (const CDBException& e) {
    // Nothing is calculated of members chosen without what their calculation needs.
    m_numbers.clear();
    m_result.Error = rbdb::DatabaseFaultText(e, rbdb::EDatabaseFile::Project);
    m_result.StopFile = DatabaseFile();
    m_notReadReason = rbdb::DatabaseFaultBrief(e);
    std::cerr << m_program << ": " << FileOf(e) << ": the registrations cannot be read: "
              << e.what() << '\n';
  }
  // Everything below that touches the database runs as the units' write jobs, in member order.
  m_apart = m_step.CalculatesApart();
  m_stepDb = m_apart ? nullptr : m_db;
}

bool CMemberBatchRun::ReadBeforeWrites() {
  Choose();
  UnitsAlone();
  if (!m_result.MembersRead || m_numbers.empty()) return true;
  // Without a window what only members need is read once one is chosen: asked then, before any
  // stored line is looked at or any row written. A project no one may write stops first and
  // says so: an older one's missing tables, which it cannot be given, read as empty.
  if (m_batchMode && (Checking() || !m_db->IsReadOnly()) && Refuses()) return false;
  if (!Checking() && StopIfReadOnly()) return true;
  if (!Emptied(&CBatchCheck::LogEmptied) && StopIfLogUnreadable()) return true;
  CFoundUnits found;
  std::int64_t seen = 0;
  if (FindUnits(found, seen) && AskReplace(found)) TakeUnits(found, seen);
  return true;
}

void CMemberBatchRun::UnitsAlone() {
  m_units.clear();
  for (const std::int32_t n : m_numbers) m_units.push_back({{n}, {}, {}});
  m_unitRecords.assign(m_units.size(), {});
  m_unitLines.assign(m_units.size(), {});
}

bool CMemberBatchRun::StopIfReadOnly() {
  if (!m_db->IsReadOnly()) return false;
  // Nothing calculated could be kept: the batch stops before its first member and says why,
  // as the file system says of the file and its folder (the words every window gives).
  m_result.Stop = EWriteStop::Unwritable;
  m_result.StopReason = rbdb::DatabaseFaultBrief(
      CDBException("the project database is read-only", SQLITE_READONLY, m_db->Path()));
  std::cerr << m_program << ": the batch stops: " << m_db->Path() << ": "
            << m_result.StopReason << '\n';
  m_result.StopFile = m_db->Path();
  m_stop = true;
  return true;
}

bool CMemberBatchRun::StopIfLogUnreadable() {
  try {
    CCtrlDBLogControl log;
    // Every number of the log, once a run: one the numbering's seeks pass over (a fraction below
    // the largest) is damage too.
    RaiseIfColumnsDamaged(log, *m_db, {"[LogNo]"});
    LargestStoredNumber(log, *m_db, "[LogNo]");
    return false;
  } catch (const CDBException& e) {
    std::cerr << m_program << ": the batch stops: " << FileOf(e)
              << ": the log cannot be read: " << e.what() << '\n';
    m_result.Stop = EWriteStop::LinesUnreadable;
    m_result.LogNumbersUnreadable = true;
    m_result.StopReason = rbdb::DatabaseFaultBrief(e);
    m_result.StopFile = m_db->Path();
    m_stop = true;
    return true;
  }
}

bool CMemberBatchRun::FindUnits(CFoundUnits& found, std::int64_t& seen) {
  try {
    m_lineKeys = m_step.LinesKeys(m_db);
    // Emptied whole, no line is there to be replaced, and the lines are numbered from 1 again.
    if (m_lineKeys.empty() || Emptied(&CBatchCheck::EveryLineEmptied)) return false;
    // Read first: a line stored while the table is scanned is looked at again, never missed.
    seen = LastGivenRcdNo(*m_db);
    found = FindMemberUnits(*m_db, m_lineKeys, m_numbers,
                            Emptied(&CBatchCheck::LinesEmptied) ? EProgramLines::Emptied
                                                                : EProgramLines::Stored);
    return true;
  } catch (const CDBException& e) {
    StopOnUnreadLines(e);
    return false;
  }
}

void CMemberBatchRun::StopOnUnreadLines(const CDBException& e) {
  std::cerr << m_program << ": the batch stops: " << FileOf(e)
            << ": the stored lines cannot be read: " << e.what() << '\n';
  m_result.Stop = EWriteStop::LinesUnreadable;
  m_result.StopReason = rbdb::DatabaseFaultBrief(e);
  m_result.StopKind = rbdb::FaultKindOf(e);
  m_result.StopFile = m_db->Path();
  m_stop = true;
}

int CMemberBatchRun::CountStored(const CFoundUnits& found) const {
  int stored = 0;
  try {
    for (const CMemberUnit& unit : found.Units) {
      stored += static_cast<int>(unit.Lines.size());
      for (const CLineRecord& r : unit.Records) stored += CountRecordedLines(*m_db, r);
    }
  } catch (const CDBException& e) {
    std::cerr << m_program << ": " << FileOf(e) << ": the stored lines cannot be counted: "
              << e.what() << '\n';
    stored = 1;  // asked all the same, without a count of 0
  }
  return stored;
}

bool CMemberBatchRun::AskReplace(const CFoundUnits& found) const {
  // Only a question counts the lines: the batch form replaces without reading them.
  if (m_batchMode || !found.AnyStored()) return true;
  const int stored = CountStored(found);
  if (stored == 0) return true;
  std::string question = rbtext::Format(kMsgReplaceLinesAsk, stored);
  if (!found.Added.empty())
    question +=
        "\n" + rbtext::Format(kMsgReplaceWithSharing, static_cast<int>(found.Added.size()));
  return rbui::Ui().MessageBox(question, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                               rbui::Icon::Question) == rbui::Answer::Yes;
}

void CMemberBatchRun::TakeUnits(CFoundUnits& found, std::int64_t seen) {
  // Members sharing lines with chosen ones are calculated with them, within their unit.
  m_replacing = true;
  m_units = std::move(found.Units);
  m_unitRecords.clear();
  m_unitLines.clear();
  for (CMemberUnit& unit : m_units) {
    m_unitRecords.push_back(std::move(unit.Records));
    m_unitLines.push_back(std::move(unit.Lines));
  }
  m_watch.emplace(m_lineKeys, m_units);
  m_at.SeenRcdNo = seen;
}

void CMemberBatchRun::LogStart() {
  m_at.Log.OnlyWriter = true;
  m_at.Lines.OnlyWriter = true;
  m_at.Lines.RaisedAtCommit = true;
  if (!m_result.MembersRead && m_db) {
    CLogEntry entry;
    entry.Movement = kLogMoveCalc;
    entry.ObjectIndex = kLogObjStructure;
    entry.StatusCode = kLogStatusError;
    // Followed by why (a damaged member's number names the table, the column and the row).
    entry.Document = std::string(kMemberLogNotRead) + " " + m_notReadReason;
    AppendLog(entry);
  }
  // A log whose numbers cannot be read takes no row.
  if (m_result.Stop == EWriteStop::LinesUnreadable && !m_result.LogNumbersUnreadable) {
    CLogEntry entry;
    entry.Movement = kLogMoveCalc;
    entry.ObjectIndex = kLogObjStructure;
    entry.StatusCode = kLogStatusError;
    entry.Document = std::string(kMemberLogLinesUnreadable) + " " + m_result.StopReason;
    AppendLog(entry);
  }
  if (m_result.MembersRead && m_numbers.empty()) {
    // A registration table that was missing (made again, empty) or holds no chosen member.
    CLogEntry entry;
    entry.Movement = kLogMoveCalc;
    entry.ObjectIndex = kLogObjStructure;
    entry.StatusCode = kLogStatusWarning;
    entry.Document = kMemberLogNothing;
    std::cerr << m_program << ": " << kMemberLogNothing << '\n';
    AppendLog(entry);
  }
  if (m_db) {
    m_group.emplace(m_db);
    // The number given is raised once a group, by the last line this group saved (a unit taken
    // back puts m_at back, with its numbers); a group that saved no line leaves it as it is, so
    // it never goes down below what another program gave between groups.
    m_group->BeforeCommit = [this] {
      if (m_at.Lines.LastRcdNo != 0 && m_at.Lines.Transaction == m_db->TransactionSerial())
        SetLastGivenRcdNo(*m_db, m_at.Lines.LastRcdNo);
    };
    if (!m_texts.BusyMessage.empty())
      m_group->OnBusy = [this](int attempt) {
        std::string text = rbtext::Format(m_texts.BusyMessage.c_str(), attempt);
        if (!m_apart) return m_progress->Step(text);
        std::lock_guard<std::mutex> lock(m_busyMutex);
        m_busyText = std::move(text);
      };
  }
  // Settings without a row are named once, before the members.
  if (!m_texts.EmptySettingsLog.empty() && !m_result.LogNumbersUnreadable) {
    CLogEntry entry;
    entry.Movement = kLogMoveCalc;
    entry.ObjectIndex = kLogObjStructure;
    entry.StatusCode = kLogStatusError;
    entry.Document = m_texts.EmptySettingsLog;
    AppendLog(entry);
  }
  m_result.LastRcdNo = m_at.Lines.LastRcdNo;
}

void CMemberBatchRun::CalculateUnits() {
  // Declared after everything its jobs use: it ends (and drops unstarted jobs) first.
  rbplat::CJobThread writes(m_apart && m_db != nullptr);
  auto showBusy = [this] { ShowBusy(); };
  std::size_t next = 0, order = 0;
  for (; next < m_units.size() && !m_stop; ++next) {
    auto ws = std::make_shared<CUnitWrites>();
    bool warn = false;
    for (const std::int32_t n : m_units[next].Members) {
      ws->push_back(Calculate(n, order++));
      warn = warn || !ws->back()->rows.empty();
    }
    writes.Post([this, ws, next] { WriteUnit(*ws, next); }, showBusy);
    SoundWarnings(warn);
  }
  writes.Post([this] { CommitGroupNow(); }, showBusy);
  writes.Wait(showBusy);
  ShowBusy();
  SoundWarnings(false);
  for (; next < m_units.size(); ++next)
    m_notCalculated.insert(m_notCalculated.end(), m_units[next].Members.begin(),
                           m_units[next].Members.end());
  LogNotCalculated();
}

void CMemberBatchRun::LogNotCalculated() {
  m_result.NotCalculated = static_cast<int>(m_notCalculated.size());
  // The one place that decides which of them the log names: all once their rows are written,
  // else none, and the run counts them.
  m_result.UnloggedNotCalculated = m_result.NotCalculated;
  // Where the stop leaves the log writable (the lines' numbers used up, stored lines another
  // program held), each member left uncalculated gets its own row, so the calculation run can
  // name it; after a stop on the file itself (full, unwritable, unreadable), or when the stop's
  // own row could not be written, no row could be, and the end message counts them.
  if (m_notCalculated.empty() || m_result.LogRowsLost > 0 || m_result.LogNumbersUnreadable ||
      (m_result.Stop != EWriteStop::NumbersUsedUp &&
       m_result.Stop != EWriteStop::LinesUnreadable))
    return;
  std::vector<CLogEntry> rows;
  rows.reserve(m_notCalculated.size());
  for (const std::int32_t n : m_notCalculated) {
    try {
      if (const CDamagedDataException* damage = m_step.Damage.Of(n)) throw *damage;
      m_step.Load(m_stepDb, n);
      rows.push_back(LogRow(n, kLogStatusError, kLogNotCalculated, kLogNotCalculatedReason));
    } catch (const std::exception&) {
      // Named by its number alone: the row still tells that it was not calculated.
      rows.push_back(
          LogRow(n, kLogStatusError, kLogNotCalculated, kLogNotCalculatedReason, false));
    }
  }
  // All of them in one transaction: thousands of rows cost one commit, and a failure one wait.
  std::string why;
  int code = 0;
  if (WriteLogRows(rows, why, code)) {
    m_result.UnloggedNotCalculated = 0;
    return;
  }
  std::cerr << m_program << ": " << rows.size() << " rows of members not calculated not written: "
            << why << '\n';
  m_result.LogRowsLost += static_cast<int>(rows.size());
  if (m_result.LogFault.empty())
    m_result.LogFault = rbdb::DatabaseFaultBrief(CDBException(why, code, DatabaseFile()));
}

CMemberBatchRun::CWrites CMemberBatchRun::Calculate(std::int32_t n, std::size_t order) {
  auto w = std::make_shared<CMemberWrites>();
  w->n = n;
  w->order = order;
  ShowBusy();
  m_lines.clear();
  CMemberState state;
  state.read = LoadMember(*w);
  if (state.read) PrepareMember(*w, state);
  if (state.read && state.prepared && !state.passedOver) CheckMember(*w, state);
  if (state.read && state.prepared && !state.passedOver && !state.calcFailed)
    CalculateLines(*w, state);
  TakeResult(*w, state);
  return w;
}

void CMemberBatchRun::Fail(CMemberWrites& w, const std::string& why, bool read) {
  // The reason goes to standard error and into the log row, so the log says why.
  if (!why.empty()) std::cerr << m_program << ": registration " << w.n << ": " << why << '\n';
  w.rows.push_back(LogRow(w.n, kLogStatusError, kMemberLogCalcFailed, why, read));
  ++w.failed;
}

void CMemberBatchRun::DbFail(CMemberWrites& w, const CDBException& e, bool read) {
  // The engine's message to standard error; the row tells the failure in the shared wording.
  std::cerr << m_program << ": " << FileOf(e) << ": registration " << w.n << ": " << e.what()
            << '\n';
  w.rows.push_back(
      LogRow(w.n, kLogStatusError, kMemberLogCalcFailed,
             "データベースエラー: " + rbdb::DatabaseFaultText(e, rbdb::EDatabaseFile::Project),
             read));
  ++w.failed;
}

bool CMemberBatchRun::LoadMember(CMemberWrites& w) {
  m_progress->Step(m_texts.ReadMessage, w.n);
  bool read = false;
  try {
    if (const CDamagedDataException* damage = m_step.Damage.Of(w.n)) throw *damage;
    m_step.Load(m_stepDb, w.n);
    read = true;
    w.name = m_step.MemberName();
  } catch (const CDBException& e) {
    DbFail(w, e, false);
  } catch (const std::out_of_range&) {
    // A member added to a unit after its registration was deleted by another program.
    Fail(w, kMemberLogGone, false);
  }
  if (w.name.empty()) w.name = rbtext::Format(kRowByNumber, std::to_string(w.n).c_str());
  return read;
}

void CMemberBatchRun::PrepareMember(CMemberWrites& w, CMemberState& state) {
  if (!m_texts.EmptySettingsLog.empty()) {
    // Nothing is calculated from zero settings.
    state.prepared = false;
    state.calcFailed = true;
    w.rows.push_back(LogRow(w.n, kLogStatusError, kMemberLogCalcFailed, kMemberLogNoSettings));
    ++w.failed;
    return;
  }
  if (!m_texts.PrepareMessage.empty()) m_progress->Step(m_texts.PrepareMessage, w.n);
  std::string format;
  try {
    if (!m_step.Prepare(m_stepDb, format)) {
      state.passedOver = true;
      w.rows.push_back(LogRow(w.n, kLogStatusError, format.c_str()));
      ++w.passedOver;
    }
  } catch (const CDBException& e) {
    // Not calculated: "計算失敗", then "明細生成不能" when its result is taken.
    state.prepared = false;
    state.calcFailed = true;
    DbFail(w, e);
  }
}

void CMemberBatchRun::CheckMember(CMemberWrites& w, CMemberState& state) {
  if (!m_unusableSetting.empty()) {
    state.calcFailed = true;
    Fail(w, m_unusableSetting);
    return;
  }
  std::string why;
  try {
    if (!m_step.CheckInput(m_stepDb, why)) {
      state.calcFailed = true;
      Fail(w, why);
    }
  } catch (const CDBException& e) {
    state.calcFailed = true;
    DbFail(w, e);
  }
}

void CMemberBatchRun::CalculateLines(CMemberWrites& w, CMemberState& state) {
  m_progress->Step(m_texts.CalcMessage, w.n);
  std::string why;
  try {
    if (!m_step.Calculate(m_stepDb, m_lines, why)) {
      m_lines.clear();
      state.calcFailed = true;
      Fail(w, why);
    } else if (std::string bad = m_step.LinesFault(m_lines); !bad.empty()) {
      // Nothing of a member is stored when one of its lines may not be.
      m_lines.clear();
      state.calcFailed = true;
      Fail(w, bad);
    }
  } catch (const CDBException& e) {
    m_lines.clear();
    state.calcFailed = true;
    DbFail(w, e);
  }
}

void CMemberBatchRun::TakeResult(CMemberWrites& w, const CMemberState& state) {
  const std::int32_t n = w.n;
  w.failedRow = {n, state.read ? m_step.LogFloor() : kLoggedFloorUnknown,
                 state.read ? m_step.LogPartCode() : kLoggedKindUnknown};
  if (!state.read || state.passedOver || (state.calcFailed && !m_texts.NoLinesAfterFailure)) {
    // Nothing more is logged of a registration that could not be read or was passed over
    // (nor, in the girder program, of one whose calculation failed).
  } else if (m_lines.empty()) {
    const std::string own = m_step.NoLinesLog();
    w.rows.push_back(
        LogRow(n, kLogStatusError, own.empty() ? m_texts.NoLinesLog.c_str() : own.c_str()));
    // Its reason follows the text, as a failure's does.
    if (state.calcFailed) {
      w.rows.back().Document += kMemberNoLinesAfterFailure;
    } else {
      const std::string why = m_step.NoLinesReason();
      w.rows.back().Document += why.empty() ? std::string(kMemberNoLinesReason) : why;
    }
    std::cerr << m_program << ": registration " << n << ": " << w.rows.back().Document << '\n';
    ++w.withoutLines;
  } else {
    m_progress->Step(m_texts.SaveMessage, n);
    w.doneRow = LogRow(n, kLogStatusNormal, kMemberLogCalcDone);
    // Bars its values lay none of, although other lines came out, are named in the row.
    w.doneRow.Document += m_step.DoneNote();
    w.lines = std::move(m_lines);
    m_lines = TakeSpent();
  }
  m_lines.clear();
}

void CMemberBatchRun::WriteUnit(CUnitWrites& unit, std::size_t u) {
  // After a stop no write can succeed: a unit calculated ahead (on the calculation thread) is
  // left uncalculated at once, not failed member by member against the project.
  if (m_stop) {
    for (const CWrites& w : unit) m_notCalculated.push_back(w->n);
    GiveBack(unit);
    return;
  }
  std::string why;
  int code = 0;
  if (!BeginGroup(u, why, code)) {
    WriteUnitUnsaved(unit, u, why, code);
    GiveBack(unit);
    return;
  }
  std::vector<CGroupMember> members(unit.size());
  for (std::size_t i = 0; i < unit.size(); ++i) {
    members[i].order = unit[i]->order;
    members[i].name = unit[i]->name;
    members[i].unit = u;
  }
  // Read only when a member is named: a unit whose members are all saved never asks.
  std::optional<bool> keeps;
  const CKept kept = [&] {
    if (!keeps) keeps = UnitKeepsLines(u);
    return *keeps;
  };
  LogOwnRows(unit, members, kept);
  const bool whole =
      std::all_of(unit.begin(), unit.end(), [](const CWrites& w) { return !w->lines.empty(); });
  // A unit without lines to keep saves the members that gave lines, as a unit without stored
  // lines does.
  if (!whole && kept())
    KeepUnitLines(unit, u, members);
  else if (std::any_of(unit.begin(), unit.end(),
                       [](const CWrites& w) { return !w->lines.empty(); }))
    SaveUnit(unit, u, members, kept);
  GiveBack(unit);
  for (CGroupMember& m : members) m_inGroup.push_back(std::move(m));
  // After a stop what fitted before it is committed at once.
  if (m_stop)
    CommitGroupNow();
  else
    CommitGroupIfDue();
}

void CMemberBatchRun::WriteUnitUnsaved(const CUnitWrites& unit, std::size_t u,
                                       const std::string& why, int code) {
  std::cerr << m_program << ": registration " << unit.front()->n << ": " << why << '\n';
  StopIfNoWriteCanSucceed(code, why);
  const std::string reason = NotSavedFromEngine(why, code, DatabaseFile());
  const bool kept = UnitKeepsLines(u);
  for (const CWrites& w : unit) {
    const std::string name = KeptName(w->name, kept);
    for (std::size_t r = 0; r < w->rows.size(); ++r) AppendLog(KeptRow(w->rows[r], r == 0 && kept));
    if (w->rows.empty()) {
      // A member calculated whole: its lines are what could not be kept.
      const CLogEntry failed = w->failedRow.Row(reason);
      if (!AppendLog(failed)) ++m_result.UnloggedNotSaved;
      ++m_result.Failed;
      ++m_result.NotSaved;
      NoteFailed(w->order, name, failed.Document);
      ++m_writeWarnings;
    } else {
      // Its own failure, pass-over or missing lines, logged as they are.
      m_result.Failed += w->failed;
      m_result.PassedOver += w->passedOver;
      m_result.WithoutLines += w->withoutLines;
      NoteFailed(w->order, name, w->rows.front().Document);
    }
  }
}

void CMemberBatchRun::LogOwnRows(const CUnitWrites& unit, std::vector<CGroupMember>& members,
                                 const CKept& kept) {
  for (std::size_t i = 0; i < unit.size(); ++i) {
    const CMemberWrites& w = *unit[i];
    for (std::size_t r = 0; r < w.rows.size(); ++r)
      LogInGroup(members[i], KeptRow(w.rows[r], r == 0 && kept()));
    m_result.Failed += w.failed;
    m_result.PassedOver += w.passedOver;
    m_result.WithoutLines += w.withoutLines;
    // Named once, however many rows it has.
    if (!w.rows.empty())
      NoteFailed(w.order, KeptName(members[i].name, kept()), w.rows.front().Document);
  }
}

void CMemberBatchRun::KeepUnitLines(const CUnitWrites& unit, std::size_t u,
                                    std::vector<CGroupMember>& members) {
  // The members calculated whole fail because a member sharing their lines did; where one of
  // the unit could not be read, they may share any line no save recorded.
  const std::vector<std::int32_t>& numbers = m_units[u].Members;
  const bool unread = std::any_of(numbers.begin(), numbers.end(), [&](std::int32_t n) {
    const auto key = m_lineKeys.find(n);
    return key != m_lineKeys.end() && key->second.Unread;
  });
  const std::string reason =
      std::string(unread ? kMemberLogUnreadShares : kMemberLogUnitFailed) + kMemberKeptLines;
  for (std::size_t i = 0; i < unit.size(); ++i) {
    if (!unit[i]->rows.empty()) continue;
    const CLogEntry row = unit[i]->failedRow.Row(reason);
    LogInGroup(members[i], row);
    ++m_result.Failed;
    NoteFailed(unit[i]->order, KeptName(members[i].name, true), row.Document);
  }
  ++m_writeWarnings;
}

void CMemberBatchRun::SaveUnit(const CUnitWrites& unit, std::size_t u,
                               std::vector<CGroupMember>& members, const CKept& kept) {
  const CWritePosition before = m_at;
  std::string error;
  int code = 0;
  bool saved = false;
  int replaced = 0;
  try {
    // The lines and the done rows take no savepoints of their own: this one takes any failure
    // of either back whole.
    CTransaction tx(m_db, CTransaction::ENested::Joined);
    if (m_replacing) replaced = DeleteUnitLines(u);
    bool all = true;
    for (const CWrites& w : unit)
      if (!w->lines.empty() && !SaveMember(*w, error, code)) {
        all = false;
        break;
      }
    if (all) {
      tx.Commit();
      saved = true;
    }
  } catch (const CDBException& e) {
    // Worded here, as the save words its own failures.
    error = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
    code = e.m_nRetCode;
  }
  if (saved) return UnitSaved(unit, members, replaced);
  NoteGroupFault(error, code);
  m_at = before;
  UnitNotSaved(unit, members, error, code, kept);
}

int CMemberBatchRun::DeleteUnitLines(std::size_t u) {
  // The lines its members' records name, a range each, and each line found by key as it was
  // found: one deleted since, its row taken by another line, stays.
  int replaced = 0;
  for (const CLineRecord& r : m_unitRecords[u]) replaced += DeleteRecordedLines(*m_db, r);
  return replaced + DeleteStoredLines(*m_db, m_unitLines[u]);
}

bool CMemberBatchRun::SaveMember(const CMemberWrites& w, std::string& error, int& code) {
  // Recorded under the member, so its next calculation replaces exactly these lines.
  const auto key = m_lineKeys.find(w.n);
  const std::optional<CLineRecord> owner =
      key != m_lineKeys.end() ? LinesOwner(w.n, key->second) : std::nullopt;
  // The lines passed the step's LinesFault (CheckFabLines) when they were calculated.
  if (!SaveToProcData(m_db, w.lines, m_at.Lines, error, code, ELinesChecked::Yes,
                      owner ? &*owner : nullptr)) {
    // A project that cannot be written says so without a code of the engine's.
    if (code == 0 && m_db->IsReadOnly()) code = SQLITE_READONLY;
    return false;
  }
  CCtrlDBLogControl log;
  log.UseConnection(m_db);
  if (!log.AppendLog(&w.doneRow, &m_at.Log))
    throw CDBException("[LogData] cannot be written: the project is read-only", SQLITE_READONLY);
  return true;
}

void CMemberBatchRun::UnitSaved(const CUnitWrites& unit, std::vector<CGroupMember>& members,
                                int replaced) {
  // Only this batch wrote within the group: its own lines need no look.
  m_at.SeenRcdNo = std::max<std::int64_t>(m_at.SeenRcdNo, m_at.Lines.LastRcdNo);
  m_result.ReplacedLines += replaced;
  for (std::size_t i = 0; i < unit.size(); ++i) {
    if (unit[i]->lines.empty()) continue;
    ++m_result.Calculated;
    members[i].saved = true;
    members[i].failedRow = unit[i]->failedRow;
  }
  members.front().replaced = replaced;
}

void CMemberBatchRun::UnitNotSaved(const CUnitWrites& unit, std::vector<CGroupMember>& members,
                                   const std::string& error, int code, const CKept& kept) {
  const std::string reason = NotSavedFromWorded(error);
  for (std::size_t i = 0; i < unit.size(); ++i) {
    if (unit[i]->lines.empty()) continue;
    std::cerr << m_program << ": registration " << unit[i]->n << ": lines not saved: " << error
              << '\n';
    ++m_result.NotSaved;
    ++m_result.Failed;
    const CLogEntry row = unit[i]->failedRow.Row(reason);
    LogInGroup(members[i], row, true);
    NoteFailed(unit[i]->order, KeptName(members[i].name, kept()), row.Document);
    ++m_writeWarnings;
  }
  StopIfNoWriteCanSucceed(code, error);
}

bool CMemberBatchRun::BeginGroup(std::size_t u, std::string& why, int& code) {
  if (!m_group) {
    why = "the project database cannot be opened";
    code = SQLITE_CANTOPEN;
    return false;
  }
  if (GroupTakenBack()) LoseTakenBackGroup();
  if (m_stop) {
    why = m_result.StopReason;
    return false;
  }
  try {
    if (!m_group->GroupOpen()) {
      m_group->Begin();
      // The one place the position a lost group goes back to is taken.
      m_groupStart = m_at;
      m_groupFault.clear();
      m_groupFaultCode = 0;
    }
    LookAtNewLines(u);
    return true;
  } catch (const CDBException& e) {
    why = e.what();
    code = e.m_nRetCode;
    return false;
  }
}

void CMemberBatchRun::LookAtNewLines(std::size_t u) {
  // Within one transaction only this batch writes: the lines are looked at once per group.
  if (!m_replacing || m_at.SeenTransaction == m_db->TransactionSerial()) return;
  m_at.SeenRcdNo = m_watch->Scan(
      *m_db, m_at.SeenRcdNo,
      [&](std::size_t unit, const CLineRecord& record) {
        if (unit < u) return;  // written before
        std::vector<CLineRecord>& records = m_unitRecords[unit];
        if (std::find(records.begin(), records.end(), record) == records.end())
          records.push_back(record);
      },
      [&](std::size_t unit, const CStoredLine& line) {
        if (unit < u) return;  // written before
        std::vector<CStoredLine>& lines = m_unitLines[unit];
        const auto at = std::lower_bound(
            lines.begin(), lines.end(), line.RowId,
            [](const CStoredLine& l, std::int64_t id) { return l.RowId < id; });
        if (at == lines.end() || !(*at == line)) lines.insert(at, line);
      });
  m_at.SeenTransaction = m_db->TransactionSerial();
}

void CMemberBatchRun::CommitGroupIfDue() {
  if (!GroupIntact()) return;
  try {
    if (!m_group->MemberDone()) return;
  } catch (const CDBException& e) {
    return GroupLost(e.what(), e.m_nRetCode);
  }
  GroupCommitted();
}

void CMemberBatchRun::CommitGroupNow() {
  if (!GroupIntact()) return;
  try {
    m_group->Finish();
  } catch (const CDBException& e) {
    return GroupLost(e.what(), e.m_nRetCode);
  }
  GroupCommitted();
}

bool CMemberBatchRun::GroupIntact() {
  if (!m_group) return false;
  if (!GroupTakenBack()) return true;
  LoseTakenBackGroup();
  return false;
}

void CMemberBatchRun::GroupCommitted() {
  m_inGroup.clear();
  m_result.LastRcdNo = m_at.Lines.LastRcdNo;
}

void CMemberBatchRun::GroupLost(const std::string& what, int code) {
  std::cerr << m_program << ": " << m_inGroup.size() << " members not saved: " << what << '\n';
  m_group->Abandon();
  m_groupFault.clear();
  m_groupFaultCode = 0;
  // A cause after which no write can succeed stops the batch before its next unit.
  StopIfNoWriteCanSucceed(code, what);
  const std::string reason = NotSavedFromEngine(what, code, DatabaseFile());
  m_at = m_groupStart;
  std::vector<CGroupMember> lost;
  lost.swap(m_inGroup);
  // The group's rows, in member order: each member's own, then "計算失敗" for a saved one. The
  // group's units keep what they had at its start: read now, once a unit.
  std::vector<CLogEntry> rows;
  std::vector<bool> countedLost, notSaved;
  std::map<std::size_t, bool> keptByUnit;
  for (const CGroupMember& m : lost) {
    m_result.ReplacedLines -= m.replaced;
    for (const CRowInGroup& kept : m.rowsIfLost) {
      rows.push_back(kept.row);
      countedLost.push_back(kept.countedLost);
      notSaved.push_back(kept.notSaved);
    }
    if (!m.saved) continue;
    --m_result.Calculated;
    ++m_result.Failed;
    ++m_result.NotSaved;
    rows.push_back(m.failedRow.Row(reason));
    countedLost.push_back(false);
    notSaved.push_back(true);
    auto [keeps, added] = keptByUnit.try_emplace(m.unit);
    if (added) keeps->second = UnitKeepsLines(m.unit);
    NoteFailed(m.order, KeptName(m.name, keeps->second), rows.back().Document);
  }
  m_result.LastRcdNo = m_at.Lines.LastRcdNo;
  // Written again together, in one try: a project that cannot be written (a full disk, a
  // folder made read-only) fails them at once, not member by member.
  std::string why;
  int rowCode = 0;
  if (WriteLogRows(rows, why, rowCode)) {
    // Counted when their first write failed, they are stored now.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (!countedLost[i]) continue;
      if (notSaved[i]) --m_result.UnloggedNotSaved;
      if (--m_result.LogRowsLost == 0) m_result.LogFault.clear();
    }
    return;
  }
  int newlyLost = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (countedLost[i]) continue;
    ++newlyLost;
    if (notSaved[i]) ++m_result.UnloggedNotSaved;
  }
  std::cerr << m_program << ": " << newlyLost << " log rows not written: " << why << '\n';
  m_result.LogRowsLost += newlyLost;
  if (newlyLost > 0 && m_result.LogFault.empty())
    m_result.LogFault = rbdb::DatabaseFaultBrief(CDBException(why, rowCode, DatabaseFile()));
  StopIfNoWriteCanSucceed(rowCode, why);
}

void CMemberBatchRun::NoteGroupFault(const std::string& what, int code) {
  if (m_groupFaultCode != 0 || code == 0) return;
  m_groupFault = what;
  m_groupFaultCode = code;
}

void CMemberBatchRun::LoseTakenBackGroup() {
  // SQLite takes a group back after the write that failed (a full disk, an I/O error): its
  // members are told that cause.
  if (m_groupFaultCode != 0) return GroupLost(m_groupFault, m_groupFaultCode);
  GroupLost(kMsgTransactionTakenBack, SQLITE_ABORT);
}

bool CMemberBatchRun::UnitKeepsLines(std::size_t u) {
  if (!m_replacing || (m_unitRecords[u].empty() && m_unitLines[u].empty())) return false;
  // Once they could not be read, or the batch stopped on the file, they are not read again: a
  // lost group of a thousand units would try the project once per unit.
  if (m_linesUnreadable || IsFileStop(m_result.Stop)) return true;
  try {
    return AnyLineStored(*m_db, m_unitRecords[u], m_unitLines[u]);
  } catch (const CDBException& e) {
    std::cerr << m_program << ": " << FileOf(e) << ": the stored lines cannot be read: "
              << e.what() << '\n';
    m_linesUnreadable = true;
    return true;
  }
}

void CMemberBatchRun::StopIfNoWriteCanSucceed(int code, const std::string& why) {
  const EWriteStop stop = WriteStopOf(code);
  if (stop == EWriteStop::None || m_stop) return;
  m_result.Stop = stop;
  m_result.StopReason = rbdb::DatabaseFaultBrief(CDBException(why, code, DatabaseFile()));
  // In the words the run's message gives (a full disk, a file that cannot be written); the
  // engine's own text was told with the failed write.
  std::cerr << m_program << ": the batch stops: " << DatabaseFile() << ": " << m_result.StopReason
            << '\n';
  m_result.StopFile = DatabaseFile();
  m_stop = true;
}

bool CMemberBatchRun::WriteLogRows(const std::vector<CLogEntry>& rows, std::string& why,
                                   int& code) {
  if (rows.empty()) return true;
  const CWritePosition before = m_at;
  try {
    if (!m_db) throw CDBException("the project database cannot be opened", SQLITE_CANTOPEN);
    CTransaction tx(m_db);
    for (const CLogEntry& row : rows)
      if (!WriteLogRow(row, why, code)) throw CDBException(why, code, DatabaseFile());
    tx.Commit();
    return true;
  } catch (const CDBException& e) {
    why = e.what();
    code = e.m_nRetCode;
  }
  m_at = before;
  return false;
}

bool CMemberBatchRun::WriteLogRow(const CLogEntry& entry, std::string& why, int& code) {
  try {
    if (!m_db) throw CDBException("the project database cannot be opened", SQLITE_CANTOPEN);
    CCtrlDBLogControl log;
    log.UseConnection(m_db);
    if (!log.AppendLog(&entry, &m_at.Log))
      throw CDBException("[LogData] cannot be written: the project is read-only",
                         SQLITE_READONLY);
    return true;
  } catch (const CDBException& e) {
    why = e.what();
    code = e.m_nRetCode;
    return false;
  }
}

void CMemberBatchRun::CountLostRow(const CLogEntry& entry, const std::string& why, int code) {
  std::cerr << m_program << ": " << entry.Document << ": log row not written: " << why << '\n';
  ++m_result.LogRowsLost;
  if (m_result.LogFault.empty())
    m_result.LogFault = rbdb::DatabaseFaultBrief(CDBException(why, code, DatabaseFile()));
}

bool CMemberBatchRun::AppendLog(const CLogEntry& entry) {
  std::string why;
  int code = 0;
  if (WriteLogRow(entry, why, code)) return true;
  CountLostRow(entry, why, code);
  StopIfNoWriteCanSucceed(code, why);
  return false;
}

void CMemberBatchRun::LogInGroup(CGroupMember& member, const CLogEntry& row, bool notSaved) {
  CRowInGroup kept{row, false, notSaved};
  std::string why;
  int code = 0;
  if (!GroupTakenBack() && !WriteLogRow(row, why, code)) {
    NoteGroupFault(why, code);
    // A row SQLite took back with the whole group is written again with the group's others.
    if (!GroupTakenBack()) {
      CountLostRow(row, why, code);
      kept.countedLost = true;
      if (notSaved) ++m_result.UnloggedNotSaved;
    }
    StopIfNoWriteCanSucceed(code, why);
  }
  member.rowsIfLost.push_back(std::move(kept));
}

void CMemberBatchRun::NoteFailed(std::size_t order, const std::string& name,
                                 const std::string& reason) {
  m_failed.push_back({order, name, reason});
}

void CMemberBatchRun::ShowBusy() {
  std::string text;
  {
    std::lock_guard<std::mutex> lock(m_busyMutex);
    text.swap(m_busyText);
  }
  if (!text.empty()) m_progress->Step(text);
}

void CMemberBatchRun::GiveBack(CUnitWrites& unit) {
  std::lock_guard<std::mutex> lock(m_spentMutex);
  for (CWrites& w : unit) {
    if (w->lines.capacity() == 0) continue;
    w->lines.clear();
    m_spentLines.push_back(std::move(w->lines));
  }
}

CProcDataArray CMemberBatchRun::TakeSpent() {
  std::lock_guard<std::mutex> lock(m_spentMutex);
  if (m_spentLines.empty()) return CProcDataArray{};
  CProcDataArray buffer = std::move(m_spentLines.back());
  m_spentLines.pop_back();
  return buffer;
}

// One warning sound for a member that failed or gave no line.
void CMemberBatchRun::SoundWarnings(bool warn) {
  const int n = m_writeWarnings.exchange(0) + (warn ? 1 : 0);
  for (int i = 0; i < n; ++i) rbui::Ui().WarningSound();
}

void CMemberBatchRun::Report() const {
  if (m_batchMode) return;
  if (!m_result.MembersRead) {
    rbui::Ui().MessageBox(rbtext::Format(kMsgBatchNotRead, m_result.Error.c_str()),
                          rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  if (m_result.FailedMembers.empty() && m_result.StopReason.empty() &&
      m_result.LogRowsLost == 0) {
    rbui::Ui().MessageBox(kMsgBatchDone, rbui::kCaptionConfirm);
    return;
  }
  rbui::Ui().MessageBox(MemberBatchEndMessage(m_result), rbui::kCaptionConfirm,
                        rbui::Buttons::Ok, rbui::Icon::Warning);
}

}  // namespace

CMemberBatchResult RunMemberBatch(const std::string& projectFolder, IMemberBatchStep& step,
                                  const CMemberBatchTexts& texts, CProcDataArray& lines,
                                  bool batchMode) {
  return CMemberBatchRun(projectFolder, step, texts, lines, batchMode).Run();
}

std::string MemberBatchEndMessage(const CMemberBatchResult& result) {
  std::vector<std::string> named = result.FailedMembers;
  std::string instead;
  if (result.LogRowsLost != 0) {
    // The log could not be written (a read-only project, a full disk): the message gives each
    // member's reason itself instead of sending the user to the log.
    for (std::size_t i = 0; i < named.size(); ++i)
      if (i < result.FailedReasons.size() && !result.FailedReasons[i].empty())
        named[i] += "：" + result.FailedReasons[i];
    instead = rbtext::Format(kMsgBatchLogNotWritten, result.LogFault.c_str());
    if (!named.empty()) instead += kMsgBatchReasonsHere;
  } else {
    // A member held back for another's failure is named with why, as the calculation run names
    // it: its own row's reason is only that, which the log would not add to.
    for (std::size_t i = 0; i < named.size() && i < result.FailedReasons.size(); ++i)
      named[i] += HeldBackNameNote(result.FailedReasons[i]);
  }
  if (result.Stop == EWriteStop::None) return BatchEndMessage(named, instead);
  // A stopped batch did not end: its first line says why instead of "計算は終了しました。".
  std::string body = BatchFailureList(named, instead);
  if (!body.empty()) body.insert(0, "\n");
  if (result.Stop == EWriteStop::DiskFull)
    return rbtext::Format(kMsgBatchDiskFull, result.StopFile.c_str(), result.NotCalculated) +
           body;
  if (result.Stop == EWriteStop::Unreadable)
    return rbtext::Format(kMsgBatchUnreadable, result.StopFile.c_str(), result.StopReason.c_str(),
                          result.NotCalculated) +
           body;
  if (result.Stop == EWriteStop::NumbersUsedUp)
    return rbtext::Format(kMsgBatchNumbersUsedUp, RcdNoUsedUpReason().c_str(),
                          result.NotCalculated, kMsgRcdNoStartAgain) +
           body;
  if (result.Stop == EWriteStop::LinesUnreadable)
    return rbtext::Format(result.LogNumbersUnreadable ? kMsgBatchLogUnreadable
                                                      : kMsgBatchLinesUnreadable,
                          result.StopReason.c_str(),
                          result.NotCalculated,
                          rbdb::ReadStopAdvice(result.StopKind, "計算").c_str()) +
           body;
  return rbtext::Format(kMsgBatchUnwritable, result.StopFile.c_str(), result.StopReason.c_str(),
                        result.NotCalculated) +
         body;
}

int MemberBatchExitStatus(const std::string& program, const CMemberBatchResult& result) {
  if (!result.MembersRead) {
    SendBatchStopReport({EWriteStop::NotRead, 0, 0, result.StopFile, result.Error});
    return EXIT_FAILURE;
  }
  // The calculation run that started the batch learns how it ended without reading the project.
  SendBatchStopReport({result.Stop, result.UnloggedNotCalculated, result.UnloggedNotSaved,
                       result.StopFile, result.StopReason, result.StopKind});
  // Work that could not be saved is never reported as success (a full disk, a read-only or
  // vanished project): the caller sees a distinct status and standard error says how much.
  if (result.NotSaved > 0 || result.LogRowsLost > 0 || result.Stop != EWriteStop::None) {
    std::cerr << program << ": "
              << (result.StopFile.empty() ? std::string() : result.StopFile + ": ")
              << result.NotSaved << " members not saved, "
              << result.NotCalculated << " not calculated, " << result.LogRowsLost
              << " log rows not written\n";
    return rbapp::kExitNotSaved;
  }
  return EXIT_SUCCESS;
}

std::string MemberDisplayName(const CMasterStore& masters, EMemberProgram program,
                              std::int32_t n, std::int32_t floor, const std::string& mark,
                              const std::string& position) {
  return MemberIdentityText(masters.FloorDisplayName(floor), mark, ListNumberText(program, n),
                            position);
}

std::string MemberLogFormat(const char* format, const std::string& mark) {
  std::string text = format;
  for (char c : ShownName(mark)) {
    text += c;
    if (c == '%') text += '%';
  }
  return text;
}
