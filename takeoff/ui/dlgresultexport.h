#pragma once
// The export program's windows: the export dialog "積算集計データ変換保存" (the export list of
// the data folder with its filter, merge and view, and "一括保存" writing RES.DAT and PIECE.DAT
// into the data folder), the settings dialog "動作設定", and the program's whole run.
#include <functional>
#include <memory>
#include <string>

#include "common/ui/exportlistpanel.h"
#include "common/ui/settingsdialog.h"
#include "common/ui/suitedialog.h"
#include "takeoff/exportapp.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace rbtakeoff {

class CDlgResultExport : public rbui::CExportListDialog {
  Q_OBJECT

 public:
  explicit CDlgResultExport(const CExportApp& app, QWidget* parent = nullptr);

  void OnFilterOrMerge() override;
  void OnView(int view) override;
  // "一括保存": both files into the data folder; a file that cannot be written is reported.
  bool SaveAll();
  const CExportList& List() const { return m_list; }

  QLineEdit* m_editFolder;    // 1002
  QPushButton* m_btnSaveOne;  // 1, shown disabled
  QPushButton* m_btnCancel;   // 2
  QPushButton* m_btnSaveAll;  // 1003

 private:
  CExportOptions ReadOptions() const { return ReadOptionsAs<CExportOptions>(); }
  void Rebuild();
  void ShowList() { ShowExportList(kExportHeaderRows, m_list); }

  const CExportApp& m_app;
  CExportList m_list;
};

class CDlgSetup : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  // Edits `settings`; "登　録" stores them in the settings database of `programFolder`. A
  // `loadFault` (the stored settings could not be read, kMsgSettingUnreadable) is told as the
  // dialog opens and again at "登　録", which then stores nothing over the row.
  CDlgSetup(std::string programFolder, const CExportSettings& settings,
            const std::string& loadFault = {}, QWidget* parent = nullptr);

  void OnBrowse();
  void OnRegister();
  const CExportSettings& Settings() const { return m_settings; }

  // The folder browser: given the start folder, returns the chosen folder, empty when
  // cancelled. Tests replace it.
  std::function<std::string(const std::string& start)> m_browseFolder;

  QLineEdit* m_editZorva;      // 1000
  QPushButton* m_btnBrowse;    // 1001
  QLineEdit* m_editControl;    // 1002
  QCheckBox* m_checkAutoSave;  // 1004
  QPushButton* m_btnRegister;  // 1
  QPushButton* m_btnCancel;    // 2

 private:
  std::string m_programFolder;
  CExportSettings m_settings;
};

// The program's run: the settings dialog when `setup` is set (Ctrl held at start, or the
// "--setup" switch), else the checks, the loads and the export dialog, or in automatic mode the
// two files without any window (messages then go to standard error; this needs no Qt
// application). Settings that could not be read end the run told, with no export; without a Qt
// application on standard error. Returns the exit status.
int RunTallyExport(const std::string& programFolder, bool setup);

}  // namespace rbtakeoff
