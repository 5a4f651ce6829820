#pragma once
// The export program TallyExport without its windows: its settings ("[Envelopemant]" of
// "TALLYEXPORT.MDB" in the program folder), the control file whose first line names the project
// folder to export (the data folder), the loads, and the writing of "RES.DAT" and "PIECE.DAT"
// into the data folder. The windows and the automatic mode call the same steps.
//
// Masters come from "CTRLMAIN.mdb" in the configured folder, the floors, sort keys, header and
// take-off rows from the data folder. A settings table that cannot be read leaves its part
// empty; take-off rows that cannot be read stop the export.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/db/projectheader.h"
#include "common/db/settingstables.h"
#include "common/db/sortkeys.h"
#include "common/db/takeofftables.h"
#include "takeoff/exportlist.h"
#include "takeoff/takeoffmasters.h"

// The caption of the program's own messages.
inline constexpr char kExportAppTitle[] = "TallyExport";
inline constexpr char kMsgExportCtrlIncomplete[] =
    "ZORVA制御ファイルの指定が不完全です。\n\n設定を確認してください。";
inline constexpr char kMsgExportNoControlFile[] =
    "指定ファイルが存在しません！\nフォルダを指定できません。\n\n確認してください。";
inline constexpr char kMsgExportSaveFailed[] = "正常に保存できませんでした！";
// A file already replaced whose old contents could not be put back when the other failed:
// "%s": the file, then where its old contents are.
inline constexpr char kMsgExportOldContentsAt[] =
    "%s は新しい内容のままです（元に戻せませんでした）。元の内容は次のファイルにあります。\n%s";
// What a refusal of a file that cannot be replaced names as asked (kMsgFileNotReplaceable).
inline constexpr char kExportSaveWhat[] = "保存";
// "%s": the reason.
inline constexpr char kMsgExportNotRead[] = "集計結果を読み込めませんでした。\n%s";
// At most this many bytes of the control file's first line name the data folder.
inline constexpr std::size_t kControlLineMaxBytes = 199;

struct CExportSettings {
  std::string ZorvaFolder;         // holds "CTRLMAIN.mdb"
  std::string SaveSelectFileName;  // the control file
  bool AutoSaveMode = false;
  bool operator==(const CExportSettings&) const = default;
};

// The export settings as a message names them: the settings dialog's title.
inline constexpr char kSettingExport[] = "動作設定";
// What to do about a settings database whose row cannot be read for another reason than a lock.
inline constexpr char kAdviceExportSettings[] =
    "「TALLYEXPORT.MDB」をバックアップから戻すか、削除してから動作設定（Ctrl を押しながら起動）で登録し直してください。";

// The first row of "[Envelopemant]"; false (settings empty) when the database is missing or
// holds no row (the defaults are right then), or when the row cannot be read (a damaged value,
// a missing table or column, another program's lock): `fault` then gets
// kMsgSettingUnreadable naming kSettingExport, the file and why. Settings that were not read
// are never exported with nor stored over the row.
bool LoadExportSettings(const std::string& programFolder, CExportSettings* settings,
                        std::string* fault);
// Writes the settings into the first row (adding it to an empty table), creating
// "TALLYEXPORT.MDB" when it is missing. False when they could not be stored, or when a folder or
// file name is longer than the columns hold (kFolderMaxBytes CP932 bytes): refused, never cut.
bool SaveExportSettings(const std::string& programFolder, const CExportSettings& settings);

// The data folder named by the control file: its first line, at most 199 bytes, without CR and
// LF. The line is taken as UTF-8 when it is well-formed UTF-8, else as CP932 (a character cut by
// the 199-byte limit is dropped). Empty when the file cannot be read or is empty.
std::string ReadExportControlFile(const std::string& path);

class CExportApp {
 public:
  explicit CExportApp(std::string programFolder) : ProgramFolder(std::move(programFolder)) {}

  void ReadSettings() {
    SettingsFault.clear();
    LoadExportSettings(ProgramFolder, &Settings, &SettingsFault);
  }
  // The message of the first failed settings check, empty when both pass: the control database
  // in the configured folder, then the control file.
  std::string CheckSettings() const;
  void ReadDataFolder() { DataFolder = ReadExportControlFile(Settings.SaveSelectFileName); }
  // The message (caption "エラー") when the data folder cannot be exported: empty, not an
  // absolute path, or without a project database. Empty when it can.
  std::string CheckDataFolder() const;
  // Loads the masters and the project's tables behind the progress popup. The message when the
  // take-off results ("[AmountResult]") cannot be read (Rows empty then), else empty.
  std::string LoadData();

  CExportSources Sources() const { return {&Rows, &Masters, &Floors, &Header}; }
  // Builds `list` for the stock view and writes RES.DAT, then for the cut view and writes
  // PIECE.DAT, both into the data folder, with the filter and merge of `options`. The two files
  // replace the old ones together or not at all: returns the path of the first file that
  // cannot be written (both old files then stay as they were); empty when both were written.
  // `beforeView` (optional) is told each view before its list is built. A file already
  // replaced whose old contents could not be put back goes to `notPutBack` (optional) with
  // where its old contents are (rbfs::CommitTogether).
  std::string SaveAll(CExportList* list, CExportOptions options,
                      const std::function<void(int view)>& beforeView = {},
                      std::vector<std::pair<std::string, std::string>>* notPutBack = nullptr) const;
  // SaveAll with a failure reported ("エラー"): a file this user cannot replace (one no one may
  // write is never replaced: rbfs::CReplaceFile) named with why (kMsgFileNotReplaceable), any
  // other failure with its path, and a file left new with where its old contents are
  // (kMsgExportOldContentsAt). True when both files were written.
  bool SaveAllReported(CExportList* list, const CExportOptions& options,
                       const std::function<void(int view)>& beforeView = {}) const;

  // The whole run after the settings were read, with the dialog left out: settings that could
  // not be read (SettingsFault) end it at once, told; then the checks (settings,
  // data folder, the control and project databases), the loads and, in automatic mode, both
  // files. A database that cannot be used or results that cannot be read end the run with the
  // reason and write nothing, so the previous export stays. `runDialog` is called when the
  // checks pass outside automatic mode; its result is returned. The exit status: 0, or 1 after
  // a failed check, load or save.
  int Run(const std::function<int()>& runDialog);

  std::string ProgramFolder;
  CExportSettings Settings;
  std::string SettingsFault;  // why the settings could not be read; empty when they were
  std::string DataFolder;

  CTakeoffMasters Masters;
  CFloorTable Floors;
  CAmountSortKeys SortKeys;
  CInformationRecord Header;
  std::vector<CAmountDataRecord> Rows;  // in the order of the sort keys
};
