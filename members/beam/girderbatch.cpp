#include "members/beam/girderbatch.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/db/batchtransaction.h"
#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/girdertables.h"
#include "common/db/locations.h"
#include "common/db/projectheader.h"
#include "common/platform/files.h"
#include "common/platform/uiservices.h"
#include "common/rebar/procdatasave.h"
#include "members/beam/girdercalcprep.h"
#include "members/beam/girderfablines.h"
#include "members/beam/girderruncheck.h"
#include "members/common/batchmarker.h"
#include "common/db/girderregistration.h"

namespace {

std::string WithNumber(const char* format, std::int32_t n) {
  char text[128];
  std::snprintf(text, sizeof text, format, static_cast<int>(n));
  return text;
}

// The progress popup of the batch; every call is harmless when there is none.
class CBatchProgress {
 public:
  CBatchProgress() : m_progress(rbui::Ui().CreateProgress()) {
    if (!m_progress) return;
    m_progress->SetTitle("梁構造計算");
    m_progress->SetCaption(" 計 算 中");
    m_progress->SetMessage("計算中．．．登録件数のチェック中");
  }
  ~CBatchProgress() { Close(); }
  void Step(const std::string& text) {
    if (m_progress) m_progress->SetMessage(text);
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

CLogEntry LogRow(const CGirderApp& app, std::int32_t n, const CGirderRegistration& run,
                 int status, const char* text) {
  CLogEntry entry;
  entry.Movement = kLogMoveCalc;
  entry.ObjectIndex = kLogObjStructure;
  entry.StatusCode = status;
  entry.Floor = run.Head.Floor;
  entry.PartIndex = GirderRunPartCode(app, n, run.Head.PartIndex);
  entry.Document = WithNumber(text, n);
  return entry;
}

// A log row on its own; a failure goes to standard error and is counted, and the batch goes on.
bool AppendLogRow(const std::shared_ptr<CDbConnection>& db, const CLogEntry& entry,
                  CLogNumbering& logNumbering) {
  try {
    if (!db) throw CDBException("the project database cannot be opened");
    CCtrlDBLogControl log;
    log.UseConnection(db);
    if (!log.AppendLog(&entry, &logNumbering)) throw CDBException("[LogData] cannot be written");
    return true;
  } catch (const CDBException& e) {
    std::cerr << "BeamLayout: " << entry.Document << ": log row not written: " << e.what() << '\n';
    return false;
  }
}

// The run's lines and its "計算終了" row in one savepoint of the batch's group: both are kept,
// or neither.
bool SaveRun(const std::shared_ptr<CDbConnection>& db, const CProcDataArray& lines,
             CProcDataNumbering& last, CLogNumbering& logNumbering, const CLogEntry& done,
             std::string& error) {
  const CProcDataNumbering before = last;
  const CLogNumbering logBefore = logNumbering;
  try {
    CTransaction tx(db);
    if (!SaveToProcData(db, lines, last, &error)) {
      last = before;
      return false;
    }
    CCtrlDBLogControl log;
    log.UseConnection(db);
    if (!log.AppendLog(&done, &logNumbering)) throw CDBException("[LogData] cannot be written");
    tx.Commit();
    return true;
  } catch (const CDBException& e) {
    last = before;
    logNumbering = logBefore;
    error = e.what();
    return false;
  }
}

// A run of the open group: whether its lines were saved, and the log row to write again should
// the group's commit fail ("計算失敗" for a saved run, else the row it had).
struct CGroupRun {
  bool saved;
  CLogEntry rowIfLost;
};

}  // namespace

int GirderRunPartCode(const CGirderApp& app, std::int32_t runNumber, int partIndex) {
  const CGirderExtOptions& o = app.m_ExtOptions;
  if (o.SortAsMode == 1 && runNumber >= o.SortAsFrom && runNumber <= o.SortAsTo &&
      o.SortAsPart >= 0 && o.SortAsPart < app.m_nPartCount)
    return app.m_Parts[o.SortAsPart].Code;
  static const int kCodes[9] = {1005, 1006, 1007, 1008, 1605, 1607, 1705, 1706, 1707};
  return partIndex >= 0 && partIndex <= 8 ? kCodes[partIndex] : 1007;
}

CGirderBatchResult RunGirderBatch(CGirderApp& app, bool batchMode) {
  CGirderBatchResult result;
  if (!batchMode &&
      rbui::Ui().MessageBox("一括計算しますか？", "確認", rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes) {
    result.Asked = false;
    return result;
  }
  rbui::Ui().Beep();
  rbui::CWaitCursor wait;
  {
    CBatchProgress progress;
    // One batch of this program on the project at a time; a take-off waits for it.
    rbdb::CCalcMarker marker =
        rbdb::CCalcMarker::ForBatch(app.m_strProjectFolder, app.ProgramName());
    const EBatchStart start =
        HoldBatchMarker(marker, progress.Popup(), batchMode, app.ProgramName(),
                        app.m_BatchWaitLimit);
    if (start != EBatchStart::Go) {
      result.Asked = start != EBatchStart::Cancelled;
      return result;
    }
    // The project database is resolved and opened once for the whole batch.
    // Every run's registration is read once, four table scans, before the first run.
    std::shared_ptr<CDbConnection> db;
    std::optional<CGirderRunStore> runs;
    std::vector<std::int32_t> numbers;
    try {
      db = CDbConnection::Get(
          rbfs::ResolveCaseInsensitive(app.m_strProjectFolder, kProjectDbFile));
      runs.emplace(db);
      numbers = runs->RunNumbers();
      result.RunsRead = true;
    } catch (const CDBException& e) {
      std::cerr << "BeamLayout: the registered girder runs cannot be read: " << e.what() << '\n';
    }
    progress.Step("計算中．．．");
    CGirderEngineContext context(app);
    std::vector<std::string> skipped;
    const CGirderExtOptions& o = app.m_ExtOptions;
    std::optional<CBatchTransaction> batch;
    if (db) {
      batch.emplace(db);
      batch->OnBusy = [&progress](int attempt) {
        progress.Step(WithNumber("計算中．．．他のプログラムの書き込み終了待ち（%d）", attempt));
      };
    }
    CProcDataNumbering numbering, groupStart;
    CLogNumbering logNumbering, logGroupStart;
    std::vector<CGroupRun> group;
    // Commits the group when it is due (or at the end). A failed commit loses the group's rows:
    // its saved runs count as failed, every run of it is logged again on its own, and the
    // numbering goes back to the group's start.
    auto groupDone = [&](bool last) {
      if (!batch) return;
      try {
        if (last)
          batch->Finish();
        else if (!batch->MemberDone())
          return;
      } catch (const CDBException& e) {
        std::cerr << "BeamLayout: " << group.size() << " runs not saved: " << e.what() << '\n';
        logNumbering = logGroupStart;
        for (const CGroupRun& r : group) {
          if (r.saved) {
            --result.Calculated;
            ++result.Failed;
            ++result.NotSaved;
          }
          if (!AppendLogRow(db, r.rowIfLost, logNumbering)) ++result.LogRowsLost;
        }
        numbering = groupStart;
      }
      group.clear();
      groupStart = numbering;
      logGroupStart = logNumbering;
      result.LastRcdNo = numbering.LastRcdNo;
    };
    for (const std::int32_t n : numbers) {
      if (o.RangeMode == 1 && (n < o.RangeFrom || n > o.RangeTo)) continue;
      CGirderRegistration run;
      auto fail = [&](const std::string& why) {
        if (!why.empty()) std::cerr << "BeamLayout: run " << n << ": " << why << '\n';
        const CLogEntry row = LogRow(app, n, run, kLogStatusError, kLogCalcFailed);
        if (!AppendLogRow(db, row, logNumbering)) ++result.LogRowsLost;
        rbui::Ui().WarningSound();
        ++result.Failed;
        group.push_back({false, row});
        groupDone(false);
      };
      progress.Step(WithNumber("計算中．．．[%04d] 読み込み中", n));
      try {
        if (batch) batch->Begin();
        runs->Load(n, run);
      } catch (const CDBException& e) {
        fail(e.what());
        continue;
      }
      if (const std::string why = CheckGirderRun(run); !why.empty()) {
        fail(why);
        continue;
      }
      app.m_FabLines.clear();
      CGirderCalcInput input;
      BuildCalcInput(app, run, input);
      progress.Step(WithNumber("計算中．．．[%04d] 構造計算中", n));
      std::unique_ptr<CGirderCalcEngine> engine = context.MakeEngine();
      int calculated = 0;
      try {
        calculated = engine->Calculate(&input);
      } catch (const std::exception& e) {
        fail(e.what());
        continue;
      }
      if (calculated == 0) {
        fail({});
        continue;
      }
      progress.Step(WithNumber("計算中．．．[%04d] 計算結果補正中", n));
      skipped.clear();
      GenerateFabLines(app, run, *engine, app.m_FabLines, &skipped);
      for (const std::string& s : skipped) std::cerr << "BeamLayout: line left out: " << s << '\n';
      result.SkippedLines += static_cast<int>(skipped.size());
      if (app.m_FabLines.empty()) {
        const CLogEntry row = LogRow(app, n, run, kLogStatusError, kLogNoLines);
        if (!AppendLogRow(db, row, logNumbering)) ++result.LogRowsLost;
        rbui::Ui().WarningSound();
        ++result.WithoutLines;
        group.push_back({false, row});
        groupDone(false);
        continue;
      }
      progress.Step(WithNumber("計算中．．．[%04d] 計算結果保存中", n));
      std::string error;
      const bool saved = SaveRun(db, app.m_FabLines, numbering,
                                 logNumbering, LogRow(app, n, run, kLogStatusNormal, kLogCalcDone), error);
      app.m_FabLines.clear();
      if (!saved) {
        ++result.NotSaved;
        fail("lines not saved: " + error);
        continue;
      }
      ++result.Calculated;
      group.push_back({true, LogRow(app, n, run, kLogStatusError, kLogCalcFailed)});
      groupDone(false);
    }
    groupDone(true);
  }
  if (!batchMode) rbui::Ui().MessageBox("計算は終了しました。", "確認");
  return result;
}
