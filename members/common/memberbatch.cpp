#include "members/common/memberbatch.h"

#include "members/common/batchmarker.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "common/db/batchtransaction.h"
#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/locations.h"
#include "common/db/projectheader.h"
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

// A database error as a log row tells it: the engine's message without the statement it ran
// (standard error keeps the whole text). The statement is the bracket that closes the text,
// "<message> [<statement>]", found by matching brackets from the end: the statement's own
// "[Column]" names and a message naming "[ProcData]" both keep their brackets.
std::string DbErrorReason(const std::string& what) {
  if (what.empty() || what.back() != ']') return what;
  int depth = 0;
  for (std::size_t i = what.size(); i-- > 0;) {
    if (what[i] == ']') ++depth;
    if (what[i] == '[' && --depth == 0)
      return i > 0 && what[i - 1] == ' ' ? what.substr(0, i - 1) : what;
  }
  return what;
}

// Why a member calculated whole could not be kept: its save or its group's commit failed.
std::string NotSavedReason(const std::string& what) {
  return "保存できません: " + DbErrorReason(what);
}

// One member's writes, decided while it was calculated: its rows logged on their own (a
// failure, a pass-over, no line), then its lines with the "計算終了" row.
struct CMemberWrites {
  std::int32_t n = 0;
  std::string name;  // as the end message names it
  std::vector<CLogEntry> rows;
  int failed = 0, passedOver = 0, withoutLines = 0;  // the counts the rows stand for
  CProcDataArray lines;  // none: nothing to save
  CLogEntry doneRow;
  CFailedRow failedRow;
};

// A member of the open group: whether its lines were saved, and the log rows to write again
// should the group be lost (the rows it had, then "計算失敗" for a saved member).
struct CGroupMember {
  std::string name;
  bool saved = false;
  int replaced = 0;  // stored lines of its unit deleted with its save
  std::vector<CLogEntry> rowsIfLost;
  CFailedRow failedRow;
};

// One run of a batch: its state as members, its steps as methods. The members are calculated
// unit by unit (`CMemberUnit`: members replacing their stored lines together; otherwise each
// member alone), and each unit's writes run as one job in member order, on the write thread
// when the step calculates apart from the database. The open group's bookkeeping (which
// members it holds, what to log again when it is lost) lives in `EndGroup` and `GroupLost`.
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
  using CWrites = std::shared_ptr<CMemberWrites>;

  // Opens the project and chooses the members; false leaves the result as the step's failure.
  void Choose();
  // Finds the chosen members' stored lines and asks whether to replace them: Yes makes the
  // units (members sharing lines with chosen ones join them), No appends member by member.
  void ChooseUnits();
  void LogStart();
  void CalculateUnits();
  CWrites Calculate(std::int32_t n);
  void WriteUnit(std::vector<CWrites>& unit, const CMemberUnit* earlier);
  // Opens the group when none is open; false when it cannot be (the reason in `why`).
  bool BeginGroup(std::string& why);
  // True when the open group's transaction is gone although nobody ended it (SQLite rolled it
  // back by itself after a full disk or an I/O error).
  bool GroupTakenBack() const { return m_group && m_group->GroupOpen() && !m_db->InTransaction(); }
  // Commits the group when it is due (or at the end).
  void EndGroup(bool last);
  // The group's writes are gone (its commit failed, or SQLite took it back): every saved
  // member of it is failed and logged again on its own, the numberings go back to the group's
  // start, and the batch goes on in a new group unless the disk is full.
  void GroupLost(const std::string& reason);
  // Stops the batch before its next unit: the disk is full, so no later save can succeed.
  void StopForFullDisk(const std::string& why);
  // A log row on its own; a failure goes to standard error and is counted.
  void AppendLog(const CLogEntry& entry);
  // A member's row written in the open group, kept to be written again should the group be
  // lost; while the group is lost it is only kept.
  void LogInGroup(CGroupMember& member, const CLogEntry& row);
  void NoteFailed(const std::string& name, const std::string& reason);
  CLogEntry LogRow(std::int32_t n, int status, const char* text,
                   const std::string& reason = {}) const {
    return MemberLogRow(n, m_step.LogFloor(), m_step.LogPartCode(), status, text, reason);
  }
  void ShowBusy();
  void GiveBack(CProcDataArray& used);
  CProcDataArray TakeSpent();
  void SoundWarnings(bool warn);
  void Report() const;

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

  // Log rows and lines are numbered from the last ones this batch wrote; the numberings go
  // back with a rolled-back savepoint or group.
  CLogNumbering m_logNumbering, m_logGroupStart;
  CProcDataNumbering m_numbering, m_groupStart;
  std::optional<CBatchTransaction> m_group;
  std::vector<CGroupMember> m_inGroup;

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
  // Set by the writer when the disk is full: no unit after it is calculated.
  std::atomic<bool> m_stop{false};
  std::string m_logFault;  // why the first log row could not be written
};

CMemberBatchResult CMemberBatchRun::Run() {
  if (!m_batchMode && rbui::Ui().MessageBox(kMsgBatchAsk, rbui::kCaptionConfirm,
                                            rbui::Buttons::YesNo, rbui::Icon::Question) !=
                          rbui::Answer::Yes) {
    m_result.Asked = false;
    return m_result;
  }
  rbui::Ui().Beep();
  rbui::CWaitCursor wait;
  {
    CBatchProgress progress(m_texts.Title, m_texts.OpeningMessage);
    m_progress = &progress;
    // One batch of this program on the project at a time; a take-off waits for it.
    rbdb::CCalcMarker marker = rbdb::CCalcMarker::ForBatch(m_folder, m_program);
    const EBatchStart start =
        HoldBatchMarker(marker, progress.Popup(), m_batchMode, m_program, m_texts.WaitLimit);
    if (start != EBatchStart::Go) {
      m_result.Asked = start != EBatchStart::Cancelled;
      return m_result;
    }
    Choose();
    ChooseUnits();
    m_unusableSetting = !m_numbers.empty() && m_texts.UnusableSetting ? m_texts.UnusableSetting()
                                                                      : std::string();
    if (!m_texts.ChosenMessage.empty()) progress.Step(m_texts.ChosenMessage);
    m_step.OnStage = [&progress](const std::string& text) { progress.Step(text); };
    LogStart();
    CalculateUnits();
    m_step.OnStage = nullptr;
    m_progress = nullptr;
  }
  Report();
  return m_result;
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
    m_result.Error = e.what();
    std::cerr << m_program << ": the registrations cannot be read: " << e.what() << '\n';
  }
  // Everything below that touches the database runs as the units' write jobs, in member order.
  m_apart = m_step.CalculatesApart();
  m_stepDb = m_apart ? nullptr : m_db;
}

void CMemberBatchRun::ChooseUnits() {
  // Without stored lines to replace each member is a unit of its own.
  auto alone = [this] {
    m_units.clear();
    for (const std::int32_t n : m_numbers) m_units.push_back({{n}, {}});
  };
  alone();
  if (m_batchMode || !m_result.MembersRead || m_numbers.empty()) return;
  CFoundUnits found;
  try {
    m_lineKeys = m_step.LinesKeys(m_db);
    if (!m_lineKeys.empty()) found = FindMemberUnits(*m_db, m_lineKeys, m_numbers);
  } catch (const CDBException& e) {
    std::cerr << m_program << ": the stored lines cannot be read: " << e.what() << '\n';
    found = {};
  }
  const std::size_t stored = found.Lines();
  if (stored == 0) return;
  std::string question = rbtext::Format(kMsgReplaceLinesAsk, static_cast<int>(stored));
  if (!found.Added.empty())
    question += "\n" + rbtext::Format(kMsgReplaceWithSharing, static_cast<int>(found.Added.size()));
  if (rbui::Ui().MessageBox(question, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  // Members sharing lines with chosen ones are calculated with them, within their unit.
  m_replacing = true;
  m_units = std::move(found.Units);
}

void CMemberBatchRun::LogStart() {
  m_logNumbering.OnlyWriter = true;
  m_logGroupStart = m_logNumbering;
  m_numbering.OnlyWriter = true;
  m_groupStart = m_numbering;
  if (!m_result.MembersRead && m_db) {
    CLogEntry entry;
    entry.Movement = kLogMoveCalc;
    entry.ObjectIndex = kLogObjStructure;
    entry.StatusCode = kLogStatusError;
    entry.Document = kMemberLogNotRead;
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
    if (!m_texts.BusyMessage.empty())
      m_group->OnBusy = [this](int attempt) {
        std::string text = rbtext::Format(m_texts.BusyMessage.c_str(), attempt);
        if (!m_apart) return m_progress->Step(text);
        std::lock_guard<std::mutex> lock(m_busyMutex);
        m_busyText = std::move(text);
      };
  }
  // Settings without a row are named once, before the members.
  if (!m_texts.EmptySettingsLog.empty()) {
    CLogEntry entry;
    entry.Movement = kLogMoveCalc;
    entry.ObjectIndex = kLogObjStructure;
    entry.StatusCode = kLogStatusError;
    entry.Document = m_texts.EmptySettingsLog;
    AppendLog(entry);
  }
}

void CMemberBatchRun::CalculateUnits() {
  // Declared after everything its jobs use: it ends (and drops unstarted jobs) first.
  rbplat::CJobThread writes(m_apart && m_db != nullptr);
  auto showBusy = [this] { ShowBusy(); };
  std::size_t next = 0;
  for (; next < m_units.size() && !m_stop; ++next) {
    const CMemberUnit& unit = m_units[next];
    auto ws = std::make_shared<std::vector<CWrites>>();
    bool warn = false;
    for (const std::int32_t n : unit.Members) {
      ws->push_back(Calculate(n));
      warn = warn || !ws->back()->rows.empty();
    }
    const CMemberUnit* earlier = m_replacing && !unit.RowIds.empty() ? &unit : nullptr;
    writes.Post([this, ws, earlier] { WriteUnit(*ws, earlier); }, showBusy);
    SoundWarnings(warn);
  }
  writes.Post([this] { EndGroup(true); }, showBusy);
  writes.Wait(showBusy);
  ShowBusy();
  SoundWarnings(false);
  for (; next < m_units.size(); ++next) m_result.NotCalculated += m_units[next].Members.size();
}

CMemberBatchRun::CWrites CMemberBatchRun::Calculate(std::int32_t n) {
  auto w = std::make_shared<CMemberWrites>();
  w->n = n;
  // The reason goes to standard error and into the log row, so the log says why.
  auto failed = [&](const std::string& why) {
    if (!why.empty()) std::cerr << m_program << ": registration " << n << ": " << why << '\n';
    w->rows.push_back(LogRow(n, kLogStatusError, kMemberLogCalcFailed, why));
    ++w->failed;
  };
  // A database error: the engine's message in the row, without the statement it ran.
  auto dbFailed = [&](const CDBException& e) {
    std::cerr << m_program << ": registration " << n << ": " << e.what() << '\n';
    w->rows.push_back(LogRow(n, kLogStatusError, kMemberLogCalcFailed,
                             "データベースエラー: " + DbErrorReason(e.what())));
    ++w->failed;
  };
  ShowBusy();
  m_lines.clear();
  m_progress->Step(m_texts.ReadMessage, n);
  bool read = false;
  try {
    m_step.Load(m_stepDb, n);
    read = true;
    w->name = m_step.MemberName();
  } catch (const CDBException& e) {
    dbFailed(e);
  } catch (const std::out_of_range&) {
    // A member added to a unit after its registration was deleted by another program.
    failed(kMemberLogGone);
  }
  if (w->name.empty()) w->name = "登録番号 " + std::to_string(n);
  bool passedOver = false, prepared = true, calcFailed = false;
  if (read && !m_texts.EmptySettingsLog.empty()) {
    // Nothing is calculated from zero settings.
    prepared = false;
    calcFailed = true;
    w->rows.push_back(LogRow(n, kLogStatusError, kMemberLogCalcFailed, kMemberLogNoSettings));
    ++w->failed;
  } else if (read) {
    if (!m_texts.PrepareMessage.empty()) m_progress->Step(m_texts.PrepareMessage, n);
    std::string format;
    try {
      if (!m_step.Prepare(m_stepDb, format)) {
        passedOver = true;
        w->rows.push_back(LogRow(n, kLogStatusError, format.c_str()));
        ++w->passedOver;
      }
    } catch (const CDBException& e) {
      // Not calculated: "計算失敗", then "明細生成不能" below.
      prepared = false;
      calcFailed = true;
      dbFailed(e);
    }
  }
  if (read && prepared && !passedOver && !m_unusableSetting.empty()) {
    calcFailed = true;
    failed(m_unusableSetting);
  } else if (read && prepared && !passedOver) {
    std::string why;
    try {
      if (!m_step.CheckInput(m_stepDb, why)) {
        calcFailed = true;
        failed(why);
      }
    } catch (const CDBException& e) {
      calcFailed = true;
      dbFailed(e);
    }
  }
  if (read && prepared && !passedOver && !calcFailed) {
    m_progress->Step(m_texts.CalcMessage, n);
    std::string why;
    try {
      if (!m_step.Calculate(m_stepDb, m_lines, why)) {
        m_lines.clear();
        calcFailed = true;
        failed(why);
      } else if (std::string bad = m_step.LinesFault(m_lines); !bad.empty()) {
        // Nothing of a member is stored when one of its lines may not be.
        m_lines.clear();
        calcFailed = true;
        failed(bad);
      }
    } catch (const CDBException& e) {
      m_lines.clear();
      calcFailed = true;
      dbFailed(e);
    }
  }
  w->failedRow = {n, read ? m_step.LogFloor() : 0, read ? m_step.LogPartCode() : 0};
  if (!read || passedOver || (calcFailed && !m_texts.NoLinesAfterFailure)) {
    // Nothing more is logged of a registration that could not be read or was passed over
    // (nor, in the girder program, of one whose calculation failed).
  } else if (m_lines.empty()) {
    const std::string own = m_step.NoLinesLog();
    w->rows.push_back(
        LogRow(n, kLogStatusError, own.empty() ? m_texts.NoLinesLog.c_str() : own.c_str()));
    std::cerr << m_program << ": registration " << n << ": " << w->rows.back().Document << '\n';
    ++w->withoutLines;
  } else {
    m_progress->Step(m_texts.SaveMessage, n);
    w->doneRow = LogRow(n, kLogStatusNormal, kMemberLogCalcDone);
    w->lines = std::move(m_lines);
    m_lines = TakeSpent();
  }
  m_lines.clear();
  return w;
}

bool CMemberBatchRun::BeginGroup(std::string& why) {
  if (!m_group) {
    why = "the project database cannot be opened";
    return false;
  }
  if (GroupTakenBack()) GroupLost(kMsgTransactionTakenBack);
  if (m_stop) {
    why = m_result.StopReason;
    return false;
  }
  try {
    m_group->Begin();
    return true;
  } catch (const CDBException& e) {
    why = e.what();
    return false;
  }
}

void CMemberBatchRun::WriteUnit(std::vector<CWrites>& unit, const CMemberUnit* earlier) {
  // Members that replace lines are named with the lines they keep should they fail.
  std::vector<CGroupMember> members(unit.size());
  for (std::size_t i = 0; i < unit.size(); ++i)
    members[i].name = earlier ? unit[i]->name + kMemberKeptLines : unit[i]->name;
  auto giveBackAll = [&] {
    for (CWrites& w : unit)
      if (w->lines.capacity() > 0) GiveBack(w->lines);
  };

  std::string beginError;
  if (!BeginGroup(beginError)) {
    // Nothing of the unit can be kept but its members' failures.
    std::cerr << m_program << ": registration " << unit.front()->n << ": " << beginError << '\n';
    const std::string reason = NotSavedReason(beginError);
    for (std::size_t i = 0; i < unit.size(); ++i) {
      const CMemberWrites& w = *unit[i];
      for (const CLogEntry& row : w.rows) AppendLog(row);
      if (w.rows.empty()) {
        // A member calculated whole: its lines are what could not be kept.
        const CLogEntry failed = w.failedRow.Row(reason);
        AppendLog(failed);
        ++m_result.Failed;
        ++m_result.NotSaved;
        NoteFailed(members[i].name, failed.Document);
        ++m_writeWarnings;
      } else {
        // Its own failure, pass-over or missing lines, logged as they are.
        m_result.Failed += w.failed;
        m_result.PassedOver += w.passedOver;
        m_result.WithoutLines += w.withoutLines;
        NoteFailed(members[i].name, w.rows.front().Document);
      }
    }
    if (IsDiskFullError(beginError)) StopForFullDisk(beginError);
    giveBackAll();
    return;
  }

  // Each member's own rows (a failure, a pass-over, no line).
  bool whole = true;
  for (std::size_t i = 0; i < unit.size(); ++i) {
    const CMemberWrites& w = *unit[i];
    for (const CLogEntry& row : w.rows) LogInGroup(members[i], row);
    m_result.Failed += w.failed;
    m_result.PassedOver += w.passedOver;
    m_result.WithoutLines += w.withoutLines;
    whole = whole && !w.lines.empty();
  }
  // Its earlier lines are kept when a member of the unit gave none, so none of the unit's new
  // lines are: the members calculated whole fail because a member sharing their lines did.
  const bool keep = earlier && !whole;
  // Each failed member named once, in member order, however many rows it has.
  for (std::size_t i = 0; i < unit.size(); ++i) {
    if (!unit[i]->rows.empty()) {
      NoteFailed(members[i].name, unit[i]->rows.front().Document);
    } else if (keep) {
      const CLogEntry row = unit[i]->failedRow.Row(kMemberLogUnitFailed);
      LogInGroup(members[i], row);
      ++m_result.Failed;
      NoteFailed(members[i].name, row.Document);
    }
  }
  if (keep) {
    ++m_writeWarnings;
  } else if (std::any_of(unit.begin(), unit.end(), [](const CWrites& w) { return !w->lines.empty(); })) {
    // The unit's earlier lines go, and every member's lines with its "計算終了" row come, in one
    // savepoint of the group: all of it, or none.
    const CProcDataNumbering before = m_numbering;
    const CLogNumbering logBefore = m_logNumbering;
    std::string error;
    bool saved = false;
    int replaced = 0;
    try {
      // The lines and the done rows take no savepoints of their own: this one takes any
      // failure of either back whole.
      CTransaction tx(m_db, CTransaction::ENested::Joined);
      if (earlier) {
        std::vector<const CMemberLinesKey*> keys;
        for (const std::int32_t n : earlier->Members)
          if (const auto key = m_lineKeys.find(n); key != m_lineKeys.end())
            keys.push_back(&key->second);
        replaced = DeleteMemberLines(*m_db, keys, earlier->RowIds);
      }
      bool all = true;
      for (CWrites& w : unit) {
        if (w->lines.empty()) continue;
        // The lines passed the step's LinesFault (CheckFabLines) when they were calculated.
        if (!SaveToProcData(m_db, w->lines, m_numbering, &error, ELinesChecked::Yes)) {
          all = false;
          break;
        }
        CCtrlDBLogControl log;
        log.UseConnection(m_db);
        if (!log.AppendLog(&w->doneRow, &m_logNumbering))
          throw CDBException("[LogData] cannot be written");
      }
      if (all) {
        tx.Commit();
        saved = true;
      }
    } catch (const CDBException& e) {
      error = e.what();
    }
    if (saved) {
      m_result.ReplacedLines += replaced;
      for (std::size_t i = 0; i < unit.size(); ++i) {
        if (unit[i]->lines.empty()) continue;
        ++m_result.Calculated;
        members[i].saved = true;
        members[i].failedRow = unit[i]->failedRow;
      }
      members.front().replaced = replaced;
    } else {
      m_numbering = before;
      m_logNumbering = logBefore;
      const std::string reason = NotSavedReason(error);
      for (std::size_t i = 0; i < unit.size(); ++i) {
        if (unit[i]->lines.empty()) continue;
        std::cerr << m_program << ": registration " << unit[i]->n
                  << ": lines not saved: " << error << '\n';
        ++m_result.NotSaved;
        ++m_result.Failed;
        const CLogEntry row = unit[i]->failedRow.Row(reason);
        LogInGroup(members[i], row);
        NoteFailed(members[i].name, row.Document);
        ++m_writeWarnings;
      }
      if (IsDiskFullError(error)) StopForFullDisk(error);
    }
  }
  giveBackAll();
  for (CGroupMember& m : members) m_inGroup.push_back(std::move(m));
  // After a full disk what fitted before it is committed at once.
  EndGroup(m_stop);
}

void CMemberBatchRun::EndGroup(bool last) {
  if (!m_group) return;
  if (GroupTakenBack()) return GroupLost(kMsgTransactionTakenBack);
  try {
    if (last)
      m_group->Finish();
    else if (!m_group->MemberDone())
      return;
  } catch (const CDBException& e) {
    return GroupLost(e.what());
  }
  m_inGroup.clear();
  m_groupStart = m_numbering;
  m_logGroupStart = m_logNumbering;
  m_result.LastRcdNo = m_numbering.LastRcdNo;
}

void CMemberBatchRun::GroupLost(const std::string& what) {
  std::cerr << m_program << ": " << m_inGroup.size() << " members not saved: " << what << '\n';
  m_group->Abandon();
  const std::string reason = NotSavedReason(what);
  m_numbering = m_groupStart;
  m_logNumbering = m_logGroupStart;
  std::vector<CGroupMember> lost;
  lost.swap(m_inGroup);
  for (const CGroupMember& m : lost) {
    m_result.ReplacedLines -= m.replaced;
    for (const CLogEntry& row : m.rowsIfLost) AppendLog(row);
    if (!m.saved) continue;
    --m_result.Calculated;
    ++m_result.Failed;
    ++m_result.NotSaved;
    const CLogEntry failed = m.failedRow.Row(reason);
    NoteFailed(m.name, failed.Document);
    AppendLog(failed);
  }
  m_groupStart = m_numbering;
  m_logGroupStart = m_logNumbering;
  m_result.LastRcdNo = m_numbering.LastRcdNo;
  if (IsDiskFullError(what)) StopForFullDisk(what);
}

void CMemberBatchRun::StopForFullDisk(const std::string& why) {
  if (m_stop) return;
  std::cerr << m_program << ": the batch stops: " << why << '\n';
  m_result.StopReason = DbErrorReason(why);
  m_stop = true;
}

void CMemberBatchRun::AppendLog(const CLogEntry& entry) {
  try {
    if (!m_db) throw CDBException("the project database cannot be opened");
    CCtrlDBLogControl log;
    log.UseConnection(m_db);
    if (!log.AppendLog(&entry, &m_logNumbering))
      throw CDBException("[LogData] cannot be written: the project is read-only");
  } catch (const CDBException& e) {
    std::cerr << m_program << ": " << entry.Document << ": log row not written: " << e.what()
              << '\n';
    ++m_result.LogRowsLost;
    if (m_result.LogFault.empty()) m_result.LogFault = DbErrorReason(e.what());
  }
}

void CMemberBatchRun::LogInGroup(CGroupMember& member, const CLogEntry& row) {
  member.rowsIfLost.push_back(row);
  if (!GroupTakenBack()) AppendLog(row);
}

void CMemberBatchRun::NoteFailed(const std::string& name, const std::string& reason) {
  m_result.FailedMembers.push_back(name);
  m_result.FailedReasons.push_back(reason);
}

void CMemberBatchRun::ShowBusy() {
  std::string text;
  {
    std::lock_guard<std::mutex> lock(m_busyMutex);
    text.swap(m_busyText);
  }
  if (!text.empty()) m_progress->Step(text);
}

void CMemberBatchRun::GiveBack(CProcDataArray& used) {
  used.clear();
  std::lock_guard<std::mutex> lock(m_spentMutex);
  m_spentLines.push_back(std::move(used));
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
  std::string body;
  if (result.LogRowsLost == 0) {
    body = BatchEndMessage(result.FailedMembers);
  } else {
    // The log could not be written (a read-only project, a full disk): the message gives each
    // member's reason itself instead of sending the user to the log.
    std::vector<std::string> named;
    for (std::size_t i = 0; i < result.FailedMembers.size(); ++i)
      named.push_back(i < result.FailedReasons.size() && !result.FailedReasons[i].empty()
                          ? result.FailedMembers[i] + "：" + result.FailedReasons[i]
                          : result.FailedMembers[i]);
    std::string instead = rbtext::Format(kMsgBatchLogNotWritten, result.LogFault.c_str());
    if (!named.empty()) instead += kMsgBatchReasonsHere;
    body = BatchEndMessage(named, instead);
  }
  if (result.StopReason.empty()) return body;
  // A stopped batch did not end: its first line says why instead of "計算は終了しました。".
  const std::string done = kMsgBatchDone;
  if (body.compare(0, done.size(), done) == 0) body.erase(0, done.size());
  return rbtext::Format(kMsgBatchDiskFull, result.StopReason.c_str(), result.NotCalculated) + body;
}

int MemberBatchExitStatus(const std::string& program, const CMemberBatchResult& result) {
  if (!result.MembersRead) return EXIT_FAILURE;
  // Work that could not be saved is never reported as success (a full disk, a read-only
  // project): the caller sees a distinct status and standard error says how much.
  if (result.NotSaved > 0 || result.LogRowsLost > 0) {
    std::cerr << program << ": " << result.NotSaved << " members not saved, "
              << result.LogRowsLost << " log rows not written\n";
    return rbapp::kExitNotSaved;
  }
  return EXIT_SUCCESS;
}

std::string MemberDisplayName(const CMasterStore& masters, std::int32_t floor,
                              const std::string& mark) {
  return masters.FloorDisplayName(floor) + " " + mark;
}

std::string MemberLogFormat(const char* format, const std::string& mark) {
  std::string text = format;
  for (char c : mark) {
    text += c;
    if (c == '%') text += '%';
  }
  return text;
}
