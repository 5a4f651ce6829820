#include "launcher/projectinit.h"

#include <sqlite3.h>

#include <memory>

#include "common/db/database.h"
#include "common/db/datatables.h"
#include "common/db/dbfault.h"
#include "common/db/locations.h"
#include "common/db/procdata.h"
#include "common/db/procdataowner.h"
#include "common/db/projectheader.h"
#include "common/db/recordops.h"
#include "common/db/startcheck.h"
#include "common/db/takeofftables.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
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
       SectionTables(ESectionKind::Footing)},
      {{"初期化中．．．断面データ（柱）"}, SectionTables(ESectionKind::Column)},
      {{"初期化中．．．断面データ（梁）"}, SectionTables(ESectionKind::Girder)},
      {{"初期化中．．．断面データ（床）"}, SectionTables(ESectionKind::Slab)},
      {{"初期化中．．．断面データ（壁）"}, SectionTables(ESectionKind::Wall)},
  };
  const auto program = [](const char* message, EMemberProgram p) {
    return CInitStep{{message}, ProgramTables(p), nullptr, p};
  };
  g[kGroupStructure] = {
      program("初期化中．．．構造データ", EMemberProgram::Footing),
      program("初期化中．．．構造データ（基礎柱）", EMemberProgram::Pedestal),
      program("初期化中．．．構造データ（柱）", EMemberProgram::Column),
      program("初期化中．．．構造データ（梁）", EMemberProgram::Girder),
      program("初期化中．．．構造データ（床）", EMemberProgram::Slab),
      program("初期化中．．．構造データ（壁）", EMemberProgram::Wall),
      {{"初期化中．．．構造データ（拡張）"}, ExtensionTables()},
  };
  const auto one = [](const char* message, RecordsetFactory table,
                      void (*together)(CDbConnection&) = nullptr) {
    return CInitStep{{message}, {std::move(table)}, together};
  };
  g[kGroupCalcResult] = {one("初期化中．．．計算結果データ", Make<CCtrlDBProcData>(),
                             DeleteEveryLine)};
  g[kGroupTakeOff] = {one("初期化中．．．集計結果データ", Make<CCtrlDBAmountData>())};
  g[kGroupLog] = {one("初期化中．．．動作記録データ", Make<CCtrlDBLogControl>())};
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

std::string TableName(const RecordsetFactory& make) { return make()->GetDefaultSQL(); }

// Empties the step's tables in one transaction, with what goes with them: the numbering and hand
// marks of the lines (`emptyTogether`), the records naming a member program's lines
// (`ReleaseProgramRecords`). Any failure, of a statement or of the commit, takes the whole step
// back, so no registration is left without its entries and no entry without its registration;
// the failure is returned, naming every table of the step, the one that failed and why.
std::optional<CInitFailure> EmptyStep(const std::string& projectFolder, const CInitStep& step) {
  std::string failing;  // the table being emptied; empty past the tables
  try {
    auto head = step.tables.front()();
    head->m_strFolder = projectFolder;
    const auto conn = head->Connection();
    CTransaction tx(conn);
    if (step.emptyTogether) {
      failing = head->GetDefaultSQL();
      step.emptyTogether(*conn);
    } else {
      for (const auto& make : step.tables) {
        auto rs = make();
        rs->m_strFolder = projectFolder;  // the extension tables too: the project database
        failing = rs->GetDefaultSQL();
        rbdb::DeleteAllRows(*rs);
      }
    }
    // The release writes the line records: a failure there (a full disk, the step's tables
    // already empty) names their table as a failed emptying names its own.
    if (step.program) {
      failing = CCtrlDBProcDataOwner().GetDefaultSQL();
      ReleaseProgramRecords(*conn, *step.program);
    }
    failing.clear();
    tx.Commit();
    return std::nullopt;
  } catch (const CDBException& e) {
    CInitFailure failure;
    for (const auto& make : step.tables) failure.tables.push_back(TableName(make));
    const std::string reason =
        rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project, failing);
    failure.reason = failing.empty() ? reason
                                     : rbtext::Format(kMsgInitTableFault, failing.c_str(),
                                                      reason.c_str());
    return failure;
  }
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

std::vector<CInitFailure> InitializePartial(const std::string& projectFolder,
                                           const std::array<int, kGroupCount>& targets,
                                           bool showProgress) {
  std::unique_ptr<rbui::IProgress> progress;
  if (showProgress) progress = rbui::Ui().CreateProgress();
  if (progress) {
    progress->SetTitle(kProgressTitle);
    progress->SetCaption(kProgressCaption);
  }
  std::vector<CInitFailure> failed;
  for (int group = 0; group < kGroupCount; ++group) {
    if (!targets[static_cast<size_t>(group)]) continue;
    rbui::CWaitCursor wait;
    for (const auto& step : InitGroupSteps(group)) {
      if (progress)
        for (const auto& message : step.messages) progress->SetMessage(message);
      if (auto failure = EmptyStep(projectFolder, step)) failed.push_back(std::move(*failure));
    }
  }
  if (progress) progress->Close();
  return failed;
}

std::string InitFailureText(const std::vector<CInitFailure>& failed) {
  std::string text = kMsgFailed;
  for (const CInitFailure& f : failed) {
    std::string tables;
    for (const auto& table : f.tables) tables += (tables.empty() ? "" : "、") + table;
    text += "\n" + rbtext::Format(kMsgInitKept, tables.c_str()) + "\n" + f.reason;
  }
  return text;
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
    ui.MessageBox(InitFailureText(failed), rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return EInitResult::Failed;
  }
  ui.MessageBox(kMsgDone, rbui::kCaptionConfirm, rbui::Buttons::Ok, rbui::Icon::Information);
  return EInitResult::Completed;
}

}  // namespace rbinit
