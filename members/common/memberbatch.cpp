#include "members/common/memberbatch.h"

#include "members/common/batchmarker.h"

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>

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
// (standard error keeps the whole text).
std::string DbErrorReason(const std::string& what) {
  std::string message = what;
  if (const std::size_t sql = message.find(" ["); sql != std::string::npos &&
                                                  !message.empty() && message.back() == ']')
    message.erase(sql);
  return message;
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
// should the group's commit fail (the rows it had, then "計算失敗" for a saved member).
struct CGroupMember {
  std::string name;
  bool saved = false;
  int replaced = 0;  // stored lines of the member deleted with its save
  std::vector<CLogEntry> rowsIfLost;
  CFailedRow failedRow;
};

}  // namespace

CMemberBatchResult RunMemberBatch(const std::string& projectFolder, IMemberBatchStep& step,
                                  const CMemberBatchTexts& texts, CProcDataArray& lines,
                                  bool batchMode) {
  CMemberBatchResult result;
  if (!batchMode && rbui::Ui().MessageBox(kMsgBatchAsk, rbui::kCaptionConfirm,
                                          rbui::Buttons::YesNo, rbui::Icon::Question) !=
                        rbui::Answer::Yes) {
    result.Asked = false;
    return result;
  }
  rbui::Ui().Beep();
  rbui::CWaitCursor wait;
  const std::string& program = texts.Program;
  {
    CBatchProgress progress(texts.Title, texts.OpeningMessage);
    // One batch of this program on the project at a time; a take-off waits for it.
    rbdb::CCalcMarker marker = rbdb::CCalcMarker::ForBatch(projectFolder, program);
    const EBatchStart start =
        HoldBatchMarker(marker, progress.Popup(), batchMode, program, texts.WaitLimit);
    if (start != EBatchStart::Go) {
      result.Asked = start != EBatchStart::Cancelled;
      return result;
    }
    std::shared_ptr<CDbConnection> db;
    std::vector<std::int32_t> numbers;
    try {
      db = CDbConnection::Get(rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile));
      if (!texts.ChooseMessage.empty()) progress.Step(texts.ChooseMessage);
      numbers = step.ChooseMembers(db);
      if (!numbers.empty()) step.MembersChosen(db);
      result.MembersRead = true;
    } catch (const CDBException& e) {
      // Nothing is calculated of members chosen without what their calculation needs.
      numbers.clear();
      result.Error = e.what();
      std::cerr << program << ": the registrations cannot be read: " << e.what() << '\n';
    }
    // Stored lines of the chosen members: when the user says so, each member's are deleted in
    // the savepoint that saves its new lines (looked at again there), else added to. Lines that
    // cannot be told from another member's are never taken, and told before anything is added.
    std::map<std::int32_t, CMemberLinesKey> lineKeys;
    CFoundLines stored;
    bool replacing = false;
    if (!batchMode && result.MembersRead && !numbers.empty()) {
      try {
        lineKeys = step.LinesKeys(db);
        if (!lineKeys.empty()) stored = FindMemberLines(*db, lineKeys, numbers);
      } catch (const CDBException& e) {
        std::cerr << program << ": the stored lines cannot be read: " << e.what() << '\n';
        stored = {};
      }
      if (stored.Unclear > 0 &&
          rbui::Ui().MessageBox(rbtext::Format(kMsgUnclearLinesAsk, stored.Unclear),
                                rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                                rbui::Icon::Question) != rbui::Answer::Yes) {
        result.Asked = false;
        return result;
      }
      replacing = !stored.RowIds.empty() &&
                  rbui::Ui().MessageBox(
                      rbtext::Format(kMsgReplaceLinesAsk, static_cast<int>(stored.RowIds.size())),
                      rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                      rbui::Icon::Question) == rbui::Answer::Yes;
    }
    const std::string unusableSetting =
        !numbers.empty() && texts.UnusableSetting ? texts.UnusableSetting() : std::string();
    if (!texts.ChosenMessage.empty()) progress.Step(texts.ChosenMessage);
    step.OnStage = [&progress](const std::string& text) { progress.Step(text); };

    auto logRow = [&](std::int32_t n, int status, const char* text,
                      const std::string& reason = {}) {
      return MemberLogRow(n, step.LogFloor(), step.LogPartCode(), status, text, reason);
    };

    // Everything below that touches the database runs as the members' write jobs, in member
    // order. A step that calculates apart from the database has its members saved on a thread of
    // their own while the next ones are calculated; the others run each job at once.
    const bool apart = step.CalculatesApart();
    const std::shared_ptr<CDbConnection> stepDb = apart ? nullptr : db;

    // Log rows are numbered from the last one this batch wrote; the numbering goes back with a
    // rolled-back savepoint or group.
    CLogNumbering logNumbering, logGroupStart;
    // Every log row and line of the batch goes through these numberings.
    logNumbering.OnlyWriter = true;
    logGroupStart = logNumbering;
    // A log row on its own; a failure goes to standard error and is counted, and the batch goes
    // on.
    auto appendLog = [&](const CLogEntry& entry) {
      try {
        if (!db) throw CDBException("the project database cannot be opened");
        CCtrlDBLogControl log;
        log.UseConnection(db);
        if (!log.AppendLog(&entry, &logNumbering))
          throw CDBException("[LogData] cannot be written");
      } catch (const CDBException& e) {
        std::cerr << program << ": " << entry.Document << ": log row not written: " << e.what()
                  << '\n';
        ++result.LogRowsLost;
      }
    };

    if (!result.MembersRead && db) {
      CLogEntry entry;
      entry.Movement = kLogMoveCalc;
      entry.ObjectIndex = kLogObjStructure;
      entry.StatusCode = kLogStatusError;
      entry.Document = kMemberLogNotRead;
      appendLog(entry);
    }
    if (result.MembersRead && numbers.empty()) {
      // A registration table that was missing (made again, empty) or holds no chosen member.
      CLogEntry entry;
      entry.Movement = kLogMoveCalc;
      entry.ObjectIndex = kLogObjStructure;
      entry.StatusCode = kLogStatusWarning;
      entry.Document = kMemberLogNothing;
      std::cerr << program << ": " << kMemberLogNothing << '\n';
      appendLog(entry);
    }

    // A wait for another program's write is told in the popup; from the write thread the text
    // waits for the calculating side to show it.
    std::mutex busyMutex;
    std::string busyText;
    auto showBusy = [&] {
      std::string text;
      {
        std::lock_guard<std::mutex> lock(busyMutex);
        text.swap(busyText);
      }
      if (!text.empty()) progress.Step(text);
    };
    std::optional<CBatchTransaction> batch;
    if (db) {
      batch.emplace(db);
      if (!texts.BusyMessage.empty())
        batch->OnBusy = [&, threaded = apart](int attempt) {
          std::string text = rbtext::Format(texts.BusyMessage.c_str(), attempt);
          if (!threaded) return progress.Step(text);
          std::lock_guard<std::mutex> lock(busyMutex);
          busyText = std::move(text);
        };
    }
    CProcDataNumbering numbering, groupStart;
    numbering.OnlyWriter = true;
    groupStart = numbering;
    std::vector<CGroupMember> group;
    // Commits the group when it is due (or at the end). A failed commit loses the group's rows:
    // its saved members count as failed, every member of it is logged again on its own, and the
    // numbering goes back to the group's start.
    auto noteFailed = [&](const std::string& name) { result.FailedMembers.push_back(name); };
    auto groupDone = [&](bool last) {
      if (!batch) return;
      try {
        if (last)
          batch->Finish();
        else if (!batch->MemberDone())
          return;
      } catch (const CDBException& e) {
        std::cerr << program << ": " << group.size() << " members not saved: " << e.what() << '\n';
        const std::string reason = NotSavedReason(e.what());
        logNumbering = logGroupStart;
        for (const CGroupMember& m : group) {
          result.ReplacedLines -= m.replaced;
          if (m.saved) {
            --result.Calculated;
            ++result.Failed;
            ++result.NotSaved;
            noteFailed(m.name);
          }
          for (const CLogEntry& row : m.rowsIfLost) appendLog(row);
          if (m.saved) appendLog(m.failedRow.Row(reason));
        }
        numbering = groupStart;
      }
      group.clear();
      groupStart = numbering;
      logGroupStart = logNumbering;
      result.LastRcdNo = numbering.LastRcdNo;
    };

    // Line buffers the writer is done with, handed back: each member is calculated into one that
    // has grown before, instead of growing a new buffer (reallocations, fresh pages) while the
    // writer frees the last one on its own thread.
    std::mutex spentMutex;
    std::vector<CProcDataArray> spentLines;
    auto giveBack = [&](CProcDataArray& used) {
      used.clear();
      std::lock_guard<std::mutex> lock(spentMutex);
      spentLines.push_back(std::move(used));
    };
    auto takeSpent = [&] {
      std::lock_guard<std::mutex> lock(spentMutex);
      if (spentLines.empty()) return CProcDataArray{};
      CProcDataArray buffer = std::move(spentLines.back());
      spentLines.pop_back();
      return buffer;
    };

    // Members whose write job found no room for their lines (warned once each by the
    // calculating side).
    std::atomic<int> writeWarnings{0};
    // A member's writes: the group opened, its own rows, then its lines with the "計算終了" row
    // in one savepoint of the group (both, or neither).
    auto writeMember = [&](CMemberWrites& w) {
      CGroupMember member;
      // A member whose earlier lines were to be replaced keeps them when it fails: its save
      // deletes them.
      const auto earlier = replacing ? stored.ByMember.find(w.n) : stored.ByMember.end();
      const bool hasEarlier = earlier != stored.ByMember.end();
      member.name = hasEarlier ? w.name + kMemberKeptLines : w.name;
      bool begun = true;
      std::string beginError;
      if (batch) {
        try {
          batch->Begin();
        } catch (const CDBException& e) {
          std::cerr << program << ": registration " << w.n << ": " << e.what() << '\n';
          begun = false;
          beginError = e.what();
        }
      }
      if (!begun) {
        // Nothing of the member can be kept but its failure.
        const CLogEntry failedRow = w.failedRow.Row(NotSavedReason(beginError));
        appendLog(failedRow);
        member.rowsIfLost.push_back(failedRow);
        ++result.Failed;
        noteFailed(member.name);
        if (w.rows.empty()) ++writeWarnings;
      } else {
        // Named once however many of its rows failed (a saved member has none).
        if (!w.rows.empty()) noteFailed(member.name);
        for (const CLogEntry& row : w.rows) {
          appendLog(row);
          member.rowsIfLost.push_back(row);
        }
        result.Failed += w.failed;
        result.PassedOver += w.passedOver;
        result.WithoutLines += w.withoutLines;
      }
      if (begun && !w.lines.empty()) {
        const CProcDataNumbering before = numbering;
        const CLogNumbering logBefore = logNumbering;
        std::string error;
        bool saved = false;
        try {
          // The lines and the done row take no savepoints of their own: this one takes any
          // failure of either back whole.
          CTransaction tx(db, CTransaction::ENested::Joined);
          const int replacedNow =
              hasEarlier ? DeleteMemberLines(*db, lineKeys.at(w.n), earlier->second) : 0;
          // The lines passed the step's LinesFault (CheckFabLines) when they were calculated.
          if (SaveToProcData(db, w.lines, numbering, &error, ELinesChecked::Yes)) {
            CCtrlDBLogControl log;
            log.UseConnection(db);
            if (!log.AppendLog(&w.doneRow, &logNumbering))
              throw CDBException("[LogData] cannot be written");
            tx.Commit();
            saved = true;
            member.replaced = replacedNow;
            result.ReplacedLines += replacedNow;
          }
        } catch (const CDBException& e) {
          error = e.what();
        }
        if (saved) {
          ++result.Calculated;
          member.saved = true;
          member.failedRow = w.failedRow;
        } else {
          numbering = before;
          logNumbering = logBefore;
          ++result.NotSaved;
          ++result.Failed;
          std::cerr << program << ": registration " << w.n << ": lines not saved: " << error
                    << '\n';
          if (w.rows.empty()) noteFailed(member.name);
          const CLogEntry failedRow = w.failedRow.Row(NotSavedReason(error));
          appendLog(failedRow);
          member.rowsIfLost.push_back(failedRow);
          ++writeWarnings;
        }
      }
      if (w.lines.capacity() > 0) giveBack(w.lines);
      group.push_back(std::move(member));
      groupDone(false);
    };
    // One warning sound for a member that failed or gave no line.
    auto soundWarnings = [&](bool warn) {
      const int n = writeWarnings.exchange(0) + (warn ? 1 : 0);
      for (int i = 0; i < n; ++i) rbui::Ui().WarningSound();
    };

    // Settings without a row are named once, before the members.
    if (!texts.EmptySettingsLog.empty()) {
      CLogEntry entry;
      entry.Movement = kLogMoveCalc;
      entry.ObjectIndex = kLogObjStructure;
      entry.StatusCode = kLogStatusError;
      entry.Document = texts.EmptySettingsLog;
      appendLog(entry);
    }

    // Declared after everything its jobs use: it ends (and drops unstarted jobs) first.
    rbplat::CJobThread writes(apart && db != nullptr);

    for (const std::int32_t n : numbers) {
      auto w = std::make_shared<CMemberWrites>();
      w->n = n;
      // The reason goes to standard error and into the log row, so the log says why.
      auto failed = [&](const std::string& why) {
        if (!why.empty()) std::cerr << program << ": registration " << n << ": " << why << '\n';
        w->rows.push_back(logRow(n, kLogStatusError, kMemberLogCalcFailed, why));
        ++w->failed;
      };
      // A database error: the engine's message in the row, without the statement it ran.
      auto dbFailed = [&](const CDBException& e) {
        const std::string message = DbErrorReason(e.what());
        std::cerr << program << ": registration " << n << ": " << e.what() << '\n';
        w->rows.push_back(
            logRow(n, kLogStatusError, kMemberLogCalcFailed, "データベースエラー: " + message));
        ++w->failed;
      };
      showBusy();
      lines.clear();
      progress.Step(texts.ReadMessage, n);
      bool read = false;
      try {
        step.Load(stepDb, n);
        read = true;
        w->name = step.MemberName();
      } catch (const CDBException& e) {
        dbFailed(e);
      }
      if (w->name.empty()) w->name = "登録番号 " + std::to_string(n);
      bool passedOver = false, prepared = true, calcFailed = false;
      if (read && !texts.EmptySettingsLog.empty()) {
        // Nothing is calculated from zero settings.
        prepared = false;
        calcFailed = true;
        w->rows.push_back(
            logRow(n, kLogStatusError, kMemberLogCalcFailed, kMemberLogNoSettings));
        ++w->failed;
      } else if (read) {
        if (!texts.PrepareMessage.empty())
          progress.Step(texts.PrepareMessage, n);
        std::string format;
        try {
          if (!step.Prepare(stepDb, format)) {
            passedOver = true;
            w->rows.push_back(logRow(n, kLogStatusError, format.c_str()));
            ++w->passedOver;
          }
        } catch (const CDBException& e) {
          // Not calculated: "計算失敗", then "明細生成不能" below.
          prepared = false;
          calcFailed = true;
          dbFailed(e);
        }
      }
      if (read && prepared && !passedOver && !unusableSetting.empty()) {
        calcFailed = true;
        failed(unusableSetting);
      } else if (read && prepared && !passedOver) {
        std::string why;
        try {
          if (!step.CheckInput(stepDb, why)) {
            calcFailed = true;
            failed(why);
          }
        } catch (const CDBException& e) {
          calcFailed = true;
          dbFailed(e);
        }
      }
      if (read && prepared && !passedOver && !calcFailed) {
        progress.Step(texts.CalcMessage, n);
        std::string why;
        try {
          if (!step.Calculate(stepDb, lines, why)) {
            lines.clear();
            calcFailed = true;
            failed(why);
          } else if (std::string bad = step.LinesFault(lines); !bad.empty()) {
            // Nothing of a member is stored when one of its lines may not be.
            lines.clear();
            calcFailed = true;
            failed(bad);
          }
        } catch (const CDBException& e) {
          lines.clear();
          calcFailed = true;
          dbFailed(e);
        }
      }
      w->failedRow = {n, step.LogFloor(), step.LogPartCode()};
      if (!read || passedOver || (calcFailed && !texts.NoLinesAfterFailure)) {
        // Nothing more is logged of a registration that could not be read or was passed over
        // (nor, in the girder program, of one whose calculation failed).
      } else if (lines.empty()) {
        const std::string own = step.NoLinesLog();
        w->rows.push_back(
            logRow(n, kLogStatusError, own.empty() ? texts.NoLinesLog.c_str() : own.c_str()));
        std::cerr << program << ": registration " << n << ": " << w->rows.back().Document << '\n';
        ++w->withoutLines;
      } else {
        progress.Step(texts.SaveMessage, n);
        w->doneRow = logRow(n, kLogStatusNormal, kMemberLogCalcDone);
        w->lines = std::move(lines);
        lines = takeSpent();
      }
      lines.clear();
      const bool warn = !w->rows.empty();
      writes.Post([&writeMember, w] { writeMember(*w); }, showBusy);
      soundWarnings(warn);
    }
    writes.Post([&groupDone] { groupDone(true); }, showBusy);
    writes.Wait(showBusy);
    showBusy();
    soundWarnings(false);
    step.OnStage = nullptr;
  }
  if (!batchMode) {
    if (result.MembersRead && result.FailedMembers.empty())
      rbui::Ui().MessageBox(kMsgBatchDone, rbui::kCaptionConfirm);
    else if (result.MembersRead)
      rbui::Ui().MessageBox(BatchEndMessage(result.FailedMembers), rbui::kCaptionConfirm,
                            rbui::Buttons::Ok, rbui::Icon::Warning);
    else
      rbui::Ui().MessageBox(rbtext::Format(kMsgBatchNotRead, result.Error.c_str()),
                            rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  }
  return result;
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
