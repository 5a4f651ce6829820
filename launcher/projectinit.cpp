#include "launcher/projectinit.h"

#include <sqlite3.h>

#include <memory>

#include "common/db/columntables.h"
#include "common/db/database.h"
#include "common/db/extensiontables.h"
#include "common/db/footingtables.h"
#include "common/db/girdertables.h"
#include "common/db/locations.h"
#include "common/db/procdata.h"
#include "common/db/procdataowner.h"
#include "common/db/projectheader.h"
#include "common/db/recordops.h"
#include "common/db/sectionops.h"
#include "common/db/sectiontables.h"
#include "common/db/startcheck.h"
#include "common/db/takeofftables.h"
#include "common/db/walltables.h"
#include "common/platform/files.h"
#include "common/platform/uiservices.h"

namespace rbinit {

namespace {

constexpr char kMsgSelection[] = "選択が不十分です。";
constexpr char kMsgAsk[] = "初期化を実行しますか？";
constexpr char kMsgFailed[] = "初期化に失敗しました。";
constexpr char kMsgDone[] = "初期化が終了しました。";
constexpr char kInitWhat[] = "初期化";  // what a refusal names as asked (kMsgFileNotReplaceable)
constexpr char kProgressTitle[] = "初期化機能";
constexpr char kProgressCaption[] = " 初 期 化";

// How long a full initialisation waits for another program to finish its current database
// step before it gives up (ms).
constexpr int kBusyWaitMs = 1500;

template <class T>
RecordsetFactory Make() {
  return [] { return std::unique_ptr<CRecordset>(new T()); };
}

std::vector<std::vector<CInitStep>> BuildGroups() {
  std::vector<std::vector<CInitStep>> g(kGroupCount);
  g[kGroupSection] = {
      {{"初期化中．．．断面データ", "初期化中．．．断面データ（基礎）"},
       {Make<CCtrlDBPartBase>(), Make<CCtrlDBPartBaseDetail>()}},
      {{"初期化中．．．断面データ（柱）"}, {Make<CCtrlDBPartChain>()}},
      {{"初期化中．．．断面データ（梁）"},
       {Make<CCtrlDBPartGirder>(), Make<CCtrlDBPartGirderStr>()}},
      {{"初期化中．．．断面データ（床）"}, {Make<CCtrlDBPartSlab>(), Make<CCtrlDBPartSlabSub>()}},
      {{"初期化中．．．断面データ（壁）"}, {Make<CCtrlDBPartWall>()}},
  };
  g[kGroupStructure] = {
      {{"初期化中．．．構造データ"}, {Make<CCtrlDBSingleBase>()}, nullptr, EMemberProgram::Footing},
      {{"初期化中．．．構造データ（基礎柱）"},
       {Make<CCtrlDBSingleBaseChain>()},
       nullptr,
       EMemberProgram::Pedestal},
      {{"初期化中．．．構造データ（柱）"},
       {Make<CCtrlDBSingleChain>(), Make<CCtrlDBSingleChainChain>(),
        Make<CCtrlDBSingleChainGirder>()},
       nullptr,
       EMemberProgram::Column},
      {{"初期化中．．．構造データ（梁）"},
       {Make<CCtrlDBSingleGirder>(), Make<CCtrlDBSingleGirderGirder>(),
        Make<CCtrlDBSingleGirderChain>(), Make<CCtrlDBSingleGirderAdd>()},
       nullptr,
       EMemberProgram::Girder},
      {{"初期化中．．．構造データ（床）"}, {Make<CCtrlDBStructSlab>()}, nullptr, EMemberProgram::Slab},
      {{"初期化中．．．構造データ（壁）"},
       {Make<CCtrlDBSingleWall>(), Make<CCtrlDBWallOpening>()},
       nullptr,
       EMemberProgram::Wall},
      {{"初期化中．．．構造データ（拡張）"},
       {Make<CCtrlDBMultiHead>(), Make<CCtrlDBMultiPara>(), Make<CCtrlDBMultiData>()}},
  };
  g[kGroupCalcResult] = {
      {{"初期化中．．．計算結果データ"}, {Make<CCtrlDBProcData>()}, DeleteEveryLine}};
  g[kGroupTakeOff] = {{{"初期化中．．．集計結果データ"}, {Make<CCtrlDBAmountData>()}}};
  g[kGroupLog] = {{{"初期化中．．．動作記録データ"}, {Make<CCtrlDBLogControl>()}}};
  return g;
}

// True when another connection holds the database in a transaction that a replacement would
// have to wait for, even after kBusyWaitMs. A missing file is not busy.
bool IsDatabaseBusy(const std::string& path) {
  if (!rbfs::Exists(path)) return false;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return false;  // the backup reports what is wrong with the file
  }
  sqlite3_busy_timeout(db, kBusyWaitMs);
  int rc = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// The tables of a member program's step in one transaction, with the records of the
// registrations' lines (the step's first table) released in it. A table whose statement fails
// while the transaction goes on (a table missing or damaged) is named and the others are still
// emptied: its savepoint takes back only its own part. A failure after which SQLite took the
// whole transaction back by itself (a full disk, an I/O error: the connection is in autocommit
// again) ends the step there: every table of it holds its rows, all are named, and nothing of
// the program is released, since anything more would be written and committed on its own.
// The tables not emptied are added to `failed`.
void EmptyProgramStep(const std::string& projectFolder, const CInitStep& step,
                      std::vector<std::string>& failed) {
  std::vector<std::string> kept;
  try {
    auto head = step.tables.front()();
    head->m_strFolder = projectFolder;
    const auto conn = head->Connection();
    CTransaction tx(conn);
    bool registrationsEmptied = false;
    for (std::size_t i = 0; i < step.tables.size(); ++i) {
      auto rs = step.tables[i]();
      rs->m_strFolder = projectFolder;
      try {
        rbdb::DeleteAllRows(*rs);
        registrationsEmptied = registrationsEmptied || i == 0;
      } catch (const CDBException&) {
        if (!conn->InTransaction()) throw;  // the whole step was taken back
        kept.push_back(rs->GetDefaultSQL());
      }
    }
    if (registrationsEmptied) ReleaseProgramRecords(*conn, *step.program);
    tx.Commit();
  } catch (const CDBException&) {
    kept.clear();
    for (const auto& make : step.tables) kept.push_back(make()->GetDefaultSQL());
  }
  failed.insert(failed.end(), kept.begin(), kept.end());
}

}  // namespace

const std::vector<CInitStep>& InitGroupSteps(int group) {
  static const auto groups = BuildGroups();
  static const std::vector<CInitStep> none;
  if (group < 0 || group >= kGroupCount) return none;
  return groups[static_cast<size_t>(group)];
}

bool InitializeFull(const std::string& programFolder, const std::string& projectFolder) {
  const std::string templateDb = rbfs::ResolveCaseInsensitive(
      rbfs::ResolveCaseInsensitive(programFolder, kTemplateFolder), kProjectDbFile);
  const std::string projectDb = rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile);
  if (!rbfs::Exists(templateDb)) return false;
  // A program in the middle of a database step makes the backup wait; one that holds the
  // database for longer is reported at once rather than after the backup's long retries.
  if (IsDatabaseBusy(projectDb)) return false;
  try {
    BackupDatabase(templateDb, projectDb);
  } catch (const CDBException&) {
    return false;
  }
  return true;
}

std::vector<std::string> InitializePartial(const std::string& projectFolder,
                                           const std::array<int, kGroupCount>& targets,
                                           bool showProgress) {
  std::unique_ptr<rbui::IProgress> progress;
  if (showProgress) progress = rbui::Ui().CreateProgress();
  if (progress) {
    progress->SetTitle(kProgressTitle);
    progress->SetCaption(kProgressCaption);
  }
  std::vector<std::string> failed;
  for (int group = 0; group < kGroupCount; ++group) {
    if (!targets[static_cast<size_t>(group)]) continue;
    rbui::CWaitCursor wait;
    for (const auto& step : InitGroupSteps(group)) {
      if (progress)
        for (const auto& message : step.messages) progress->SetMessage(message);
      if (step.program) {
        EmptyProgramStep(projectFolder, step, failed);
        continue;
      }
      if (step.emptyTogether) {
        try {
          auto rs = step.tables.front()();
          rs->m_strFolder = projectFolder;
          const auto conn = rs->Connection();
          CTransaction tx(conn);
          step.emptyTogether(*conn);
          tx.Commit();
        } catch (const CDBException&) {
          for (const auto& make : step.tables) failed.push_back(make()->GetDefaultSQL());
        }
        continue;
      }
      for (const auto& make : step.tables) {
        auto rs = make();
        rs->m_strFolder = projectFolder;  // the extension tables too: the project database
        try {
          rbdb::DeleteAllRows(*rs);
        } catch (const CDBException&) {
          failed.push_back(rs->GetDefaultSQL());
        }
      }
    }
  }
  if (progress) progress->Close();
  return failed;
}

EInitResult RunProjectInitialize(const std::string& programFolder,
                                 const std::string& projectFolder, int mode,
                                 const std::array<int, kGroupCount>& targets) {
  auto& ui = rbui::Ui();
  bool anyTarget = false;
  for (int t : targets) anyTarget = anyTarget || t != 0;
  if (mode == kInitPartial && !anyTarget) {
    ui.MessageBox(kMsgSelection, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return EInitResult::NotRun;
  }
  // A project database this user cannot replace is refused, named with why, before the
  // question.
  if (mode != kInitPartial) {
    if (const std::string refused = rbdb::ReplaceProblemText(
            rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile), kInitWhat);
        !refused.empty()) {
      ui.MessageBox(refused, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
      return EInitResult::Failed;
    }
  }
  if (ui.MessageBox(kMsgAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                    rbui::Icon::Question) != rbui::Answer::Yes)
    return EInitResult::NotRun;

  if (mode != kInitPartial) {
    bool ok;
    {
      rbui::CWaitCursor wait;
      ok = InitializeFull(programFolder, projectFolder);
    }
    if (!ok) {
      ui.MessageBox(kMsgFailed, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
      return EInitResult::Failed;
    }
    ui.MessageBox(kMsgDone, rbui::kCaptionConfirm, rbui::Buttons::Ok, rbui::Icon::Information);
    return EInitResult::Completed;
  }

  auto failed = InitializePartial(projectFolder, targets);
  ui.Beep();
  if (!failed.empty()) {
    // Name every table that kept its rows, one a line, under the failure text.
    std::string text = kMsgFailed;
    for (const auto& table : failed) text += "\n" + table;
    ui.MessageBox(text, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return EInitResult::Failed;
  }
  ui.MessageBox(kMsgDone, rbui::kCaptionConfirm, rbui::Buttons::Ok, rbui::Icon::Information);
  return EInitResult::Completed;
}

}  // namespace rbinit
