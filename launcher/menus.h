#pragma once
// The launcher's menus below the top menu. Each is a CLauncherMenu whose buttons start programs
// or open further dialogs; a disabled button is one the menu never offers.
#include <functional>
#include <string>

#include "launcher/launchermenu.h"


namespace rblaunch {

// " 登 録 編 集 メ ニ ュ ー": registration (dialog 137).
class CDlgEntryMenu : public CLauncherMenu {
  Q_OBJECT
 public:
  explicit CDlgEntryMenu(CLauncherApp& app, QWidget* parent = nullptr);
};

// " 計 算 ・ 集 計 メ ニ ュ ー": calculation and take-off (dialog 138).
class CDlgCalcMenu : public CLauncherMenu {
  Q_OBJECT
 public:
  explicit CDlgCalcMenu(CLauncherApp& app, QWidget* parent = nullptr);
};

// "　補　助　機　能": auxiliary functions (dialog 139).
class CDlgAuxMenu : public CLauncherMenu {
  Q_OBJECT
 public:
  CDlgAuxMenu(CLauncherApp& app, bool projectSet, QWidget* parent = nullptr);

  // The platform's file dialog: the full path chosen, or empty when cancelled. `save` asks for a
  // destination (confirming an existing file), otherwise for a file to read. Tests answer it.
  using FileChooser = std::function<std::string(bool save)>;
  void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

  // "登録データ保存" (button 3, F3): copies the project database to a chosen file.
  void OnSave();
  // "保存データ復帰" (button 4, F5): replaces the project database by a chosen project database;
  // a successful restore closes the menu with OK.
  void OnRestore();

  bool m_bProjectSet;
  bool m_bDatabaseRestored = false;  // set by a restore of the project database

 private:
  std::string ChooseFile(bool save);
  FileChooser m_chooseFile;
};

// "特殊編集": the long-bar checks (dialog 181).
class CDlgExtraToolsMenu : public CLauncherMenu {
  Q_OBJECT
 public:
  explicit CDlgExtraToolsMenu(CLauncherApp& app, QWidget* parent = nullptr);
};

// " 断 面 登 録 メ ニ ュ ー": the section registers (dialog 143).
class CDlgSectionMenu : public CLauncherMenu {
  Q_OBJECT
 public:
  explicit CDlgSectionMenu(CLauncherApp& app, QWidget* parent = nullptr);
};

// " 構 造 登 録 メ ニ ュ ー": the member programs (dialog 144).
class CDlgStructMenu : public CLauncherMenu {
  Q_OBJECT
 public:
  explicit CDlgStructMenu(CLauncherApp& app, QWidget* parent = nullptr);
};

// "部材別詳細設定": the method-setting programs per member kind (dialog 159), opened from the
// general specification dialog.
class CDlgMemberSpecMenu : public CLauncherMenu {
  Q_OBJECT
 public:
  explicit CDlgMemberSpecMenu(CLauncherApp& app, QWidget* parent = nullptr);
};

}  // namespace rblaunch
