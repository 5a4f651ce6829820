#pragma once
// The common shape of the launcher's menus: a column of large buttons, each with its function
// key in its label and a short explanation beside it, and one child slot. While the program
// started last from the menu runs, every command of the menu, its close included, is ignored.
#include <QPushButton>
#include <functional>
#include <initializer_list>
#include <utility>
#include <map>

#include "common/ui/suitedialog.h"
#include "common/platform/childstarter.h"
#include "launcher/launcherapp.h"

class QGridLayout;

namespace rblaunch {

class CLauncherMenu : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CLauncherMenu(CLauncherApp& app, const char* caption, QWidget* parent = nullptr);

  // The button of a resource id (tests, and menus that enable buttons later).
  QPushButton* Button(int id) const;
  // The command behind a button or its key; does nothing for a button without one.
  void Command(int id);
  CChildSlot& Child() { return m_child; }

  // Close (button 2 or Escape): running check, beep, close.
  void reject() override;

 protected:
  // A button with an action; the action makes its own running check.
  QPushButton* AddButton(int id, const char* label, const char* explanation,
                         std::function<void()> action);
  // A button that starts a program.
  QPushButton* AddStartButton(int id, const char* label, const char* explanation,
                              const char* program, EStartVariant variant);
  // A button that opens another dialog of the launcher modally.
  QPushButton* AddDialogButton(int id, const char* label, const char* explanation,
                               std::function<void()> open);
  // A button whose dialog comes with a later part of the suite: shown, disabled, inert.
  QPushButton* AddDisabledButton(int id, const char* label, const char* explanation);
  // The close button 2.
  QPushButton* AddCloseButton(const char* label, const char* explanation = "");
  // A further control on a row of its own (under the button before it).
  void AddRowWidget(QWidget* widget);
  // Maps a function key to a button's command (the key runs it even when the button is
  // disabled; the command itself decides).
  void MapKeyToCommand(int qtKey, int id);
  void MapKeysToCommands(std::initializer_list<std::pair<int, int>> keysAndIds) {
    for (auto [key, id] : keysAndIds) MapKeyToCommand(key, id);
  }

  CLauncherApp& m_app;
  CChildSlot m_child;

 public:
  // Tests: when set, a button's or key's command is handed to it by id instead of being run.
  std::function<void(int id)> m_commandRunner;

 protected:

 private:
  QPushButton* Place(int id, const char* label, const char* explanation);

  QGridLayout* m_grid;
  int m_row = 0;
  std::map<int, QPushButton*> m_buttons;
  std::map<int, std::function<void()>> m_commands;
};

}  // namespace rblaunch
