#include "takeoff/exportapp.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "common/db/ctrltables.h"
#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/exporttables.h"
#include "common/db/locations.h"
#include "common/db/schema.h"
#include "common/db/recordops.h"
#include "common/db/startcheck.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"

bool LoadExportSettings(const std::string& programFolder, CExportSettings* settings,
                        std::string* fault) {
  if (settings == nullptr) return false;
  *settings = CExportSettings{};
  if (!rbfs::Exists(rbfs::ResolveCaseInsensitive(programFolder, kExportDbFile))) return false;
  CCtrlDBEnvelopemant rs;
  rs.m_strFolder = programFolder;
  CExportSettings read;
  std::string unread;
  const bool found = ReadSettingOf(rs, kSettingExport, &unread, [&] {
    CRecordsetOpen<CCtrlDBEnvelopemant> open(rs);
    if (!open) throw CDBException("[Envelopemant] cannot be opened");
    if (rs.IsEOF()) return false;
    read.ZorvaFolder = rs.m_ZorvaFolder;
    read.SaveSelectFileName = rs.m_SaveSelectFileName;
    read.AutoSaveMode = rs.m_AutoSaveMode != 0;
    return true;
  });
  // A fault of this file has no way of restoring it in the shared words: say it here.
  if (!unread.empty()) {
    if (std::count(unread.begin(), unread.end(), '\n') < 3)
      unread += std::string("\n") + kAdviceExportSettings;
    *fault = unread;
  }
  if (found) *settings = read;
  return found;
}

bool SaveExportSettings(const std::string& programFolder, const CExportSettings& settings) {
  // A name longer than the columns hold is refused, never cut: a cut path names another place.
  if (!FolderFitsColumn(settings.ZorvaFolder) || !FolderFitsColumn(settings.SaveSelectFileName))
    return false;
  try {
    // A missing settings database is made here, so settings entered before it existed are kept.
    if (!rbfs::Exists(rbfs::ResolveCaseInsensitive(programFolder, kExportDbFile)))
      EnsureExportDatabase(programFolder);
    CCtrlDBEnvelopemant rs;
    rs.m_strFolder = programFolder;
    CRecordsetOpen<CCtrlDBEnvelopemant> open(rs);
    if (!open) return false;
    CTransaction tx(rs.Connection());
    if (rs.IsEOF())
      rs.AddNew();
    else
      rs.Edit();
    rs.m_ZorvaFolder = settings.ZorvaFolder;
    rs.m_SaveSelectFileName = settings.SaveSelectFileName;
    rs.m_AutoSaveMode = settings.AutoSaveMode ? 1 : 0;
    if (!rs.Update()) return false;
    tx.Commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string ReadExportControlFile(const std::string& path) {
  if (path.empty()) return {};
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return {};
  char buffer[kControlLineMaxBytes + 1] = {};
  if (std::fgets(buffer, sizeof buffer, file.get()) == nullptr) return {};
  std::string line(buffer);  // stops at a zero byte too
  const std::size_t end = line.find_first_of("\r\n");
  if (end != std::string::npos) line.resize(end);
  if (rbtext::IsWellFormedUtf8(line)) return line;
  // The 199-byte limit may have cut the last character in two: drop its first bytes.
  for (std::size_t drop = 1; drop <= 3 && drop < line.size(); ++drop) {
    const std::string shorter = line.substr(0, line.size() - drop);
    if (rbtext::IsWellFormedUtf8(shorter) &&
        (static_cast<unsigned char>(line[line.size() - drop]) & 0xC0) == 0xC0)
      return shorter;
  }
  if (!rbtext::IsWellFormedCp932(line) &&
      rbtext::IsWellFormedCp932(line.substr(0, line.size() - 1)))
    line.pop_back();  // a lead byte without its trail byte
  return rbtext::Cp932ToUtf8(line);
}

std::string CExportApp::CheckSettings() const {
  if (Settings.ZorvaFolder.empty() ||
      !rbfs::Exists(rbfs::ResolveCaseInsensitive(Settings.ZorvaFolder, kControlDbFile)))
    return kMsgExportCtrlIncomplete;
  if (Settings.SaveSelectFileName.empty() || !rbfs::Exists(Settings.SaveSelectFileName) ||
      rbfs::IsDirectory(Settings.SaveSelectFileName))
    return kMsgExportNoControlFile;
  return {};
}

std::string CExportApp::CheckDataFolder() const {
  const std::string db = DataFolder.empty()
                             ? std::string(kProjectDbFile)
                             : rbfs::ResolveCaseInsensitive(DataFolder, kProjectDbFile);
  // An empty or relative folder would be taken relative to wherever the program was started.
  const bool usable = !DataFolder.empty() && DataFolder.front() == '/' && rbfs::Exists(db);
  if (usable) return {};
  return rbtext::Format(
      "ZORVA積算データを認識できません。\n\n指定フォルダ:[ %s ]\n積算データ:[ %s "
      "]指定をご確認ください！\n\n",
      DataFolder.c_str(), db.c_str());
}

std::string CExportApp::LoadData() {
  std::unique_ptr<rbui::IProgress> progress = rbui::Ui().CreateProgress();
  if (progress) progress->SetTitle("集計機能");
  auto step = [&](const char* text) {
    if (progress) progress->SetMessage(text);
  };
  // Masters, floors, sort keys or project texts that cannot be read end the load with the
  // setting, the file and why: the export never goes on without sizes or stock lengths, with
  // empty floors, in the default order or without the project's texts.
  auto unreadable = [&](const std::string& fault) {
    if (progress) progress->Close();
    Rows.clear();
    return fault;
  };
  std::string mastersFault;
  LoadTakeoffMasters(&Masters, Settings.ZorvaFolder, DataFolder, [&](EMasterPart part) {
    switch (part) {
      case EMasterPart::Sizes:
        step("起動中．．．径データロード中");
        break;
      case EMasterPart::Materials:
        step("起動中．．．材質データロード中");
        break;
      case EMasterPart::Parts:
        step("起動中．．．部位データロード中");
        break;
      case EMasterPart::Stock:
        step("起動中．．．標準材料データロード中");
        break;
    }
  }, &mastersFault);
  if (!mastersFault.empty()) return unreadable(mastersFault);
  step("起動中．．．階層データロード中");
  {
    std::string fault;
    if (!LoadFloorMasters(&Floors, DataFolder, &fault)) return unreadable(fault);
  }

  SortKeys = CAmountSortKeys{};
  {
    CCtrlDBAmountLoadMode rs;
    rs.m_strFolder = DataFolder;
    std::string fault;
    if (!rs.LoadSortKeys(&SortKeys, &fault) && !fault.empty()) return unreadable(fault);
  }

  step("起動中．．．物件データロード中");
  Header = CInformationRecord{};
  {
    CCtrlDBInfomation rs;
    rs.m_strFolder = DataFolder;
    std::string fault;
    if (!rs.LoadTexts(&Header, &fault) && !fault.empty()) return unreadable(fault);
  }

  step("起動中．．．集計結果データロード中");
  Rows.clear();
  std::string error;
  {
    CCtrlDBAmountData rs;
    rs.m_strFolder = DataFolder;
    rs.m_strSort = BuildAmountSortOrder(SortKeys);
    try {
      CRecordsetOpen<CCtrlDBAmountData> open(rs);
      if (!open) throw CDBException("[AmountResult] cannot be opened");
      Rows.reserve(static_cast<std::size_t>(std::max(0L, rs.GetRecordCount())));
      for (; !rs.IsEOF(); rs.MoveNext()) {
        CAmountDataRecord record;
        rs.Exchange(&record, 0);
        Rows.push_back(record);
      }
    } catch (const CDBException& e) {
      Rows.clear();
      error = rbtext::Format(kMsgExportNotRead,
                             rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project).c_str());
    }
  }
  if (progress) progress->Close();
  return error;
}

std::string CExportApp::SaveAll(
    CExportList* list, CExportOptions options, const std::function<void(int view)>& beforeView,
    std::vector<std::pair<std::string, std::string>>* notPutBack) const {
  CExportList local;
  if (list == nullptr) list = &local;
  // Both files are written to temporaries first and replace the old pair together: an export
  // that fails midway leaves the previous RES.DAT and PIECE.DAT as they were, never one new
  // file beside an old one.
  rbfs::CReplaceFile stock, cut;
  for (int view : {kExportStockView, kExportCutView}) {
    if (beforeView) beforeView(view);
    options.View = view;
    list->Build(Sources(), options);
    const std::string path = rbfs::Join(DataFolder, ExportFileName(view));
    rbfs::CReplaceFile& file = view == kExportCutView ? cut : stock;
    if (!file.Create(path) || !list->WriteTo(&file)) return path;
  }
  std::string failed;
  if (!rbfs::CommitTogether({&stock, &cut}, &failed, notPutBack)) return failed;
  return {};
}

bool CExportApp::SaveAllReported(CExportList* list, const CExportOptions& options,
                                 const std::function<void(int view)>& beforeView) const {
  std::vector<std::pair<std::string, std::string>> notPutBack;
  const std::string failed = SaveAll(list, options, beforeView, &notPutBack);
  if (failed.empty()) return true;
  // A file no one may write, or this user may not replace, was never replaced: named with why.
  std::string text = rbdb::ReplaceProblemText(failed, kExportSaveWhat);
  if (text.empty()) text = rbtext::Format("%s\n\n[ %s ]", kMsgExportSaveFailed, failed.c_str());
  for (const auto& [file, oldContents] : notPutBack)
    text += "\n\n" + rbtext::Format(kMsgExportOldContentsAt, file.c_str(), oldContents.c_str());
  rbui::Ui().MessageBox(text, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  return false;
}

int CExportApp::Run(const std::function<int()>& runDialog) {
  // Nothing is exported with settings that were not read.
  if (!SettingsFault.empty()) {
    rbui::Ui().MessageBox(SettingsFault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return 1;
  }
  std::string message = CheckSettings();
  if (!message.empty()) {
    rbui::Ui().MessageBox(message, kExportAppTitle, rbui::Buttons::Ok, rbui::Icon::Warning);
    return 1;
  }
  ReadDataFolder();
  message = CheckDataFolder();
  if (!message.empty()) {
    rbui::Ui().MessageBox(message, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return 1;
  }
  // The control database and the project are checked before anything is read: a damaged file
  // says why, and the earlier export stays as it is.
  message = rbdb::ControlDatabaseProblem(Settings.ZorvaFolder);
  if (message.empty()) message = rbdb::ProjectDatabaseProblem(DataFolder);
  // A project without take-off results has nothing to export (its first read would add the
  // table empty, and empty files would replace the last export).
  if (message.empty() && !CDbConnection::Get(rbfs::ResolveCaseInsensitive(DataFolder, kProjectDbFile))
                              ->TableExists("AmountResult"))
    message = rbtext::Format(kMsgExportNotRead, "[AmountResult]: no such table");
  if (message.empty()) message = LoadData();
  if (!message.empty()) {
    rbui::Ui().MessageBox(message, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return 1;
  }
  if (Settings.AutoSaveMode) {
    rbui::Ui().Beep();
    return SaveAllReported(nullptr, CExportOptions{}) ? 0 : 1;
  }
  return runDialog ? runDialog() : 0;
}
