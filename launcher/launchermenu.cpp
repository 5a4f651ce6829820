/*
 * Builds a menu row by row and runs its commands by id. Place puts a button into the grid, and
 * AddButton also files an action in m_commands under the same id. Clicks and mapped keys both end
 * in Command, which looks the action up. Programs are started through m_child, and while it is
 * busy neither a dialog button nor the close does anything.
 */
#include "launcher/launchermenu.h"

#include <QGridLayout>
#include <QLabel>

#include "common/platform/uiservices.h"
#include "common/ui/notelabel.h"

namespace rblaunch {

CLauncherMenu::CLauncherMenu(CLauncherApp& app, const char* caption, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QString::fromUtf8(caption));
  m_grid = new QGridLayout(this);
  m_grid->setHorizontalSpacing(16);
  m_grid->setVerticalSpacing(8);
}

QPushButton* CLauncherMenu::Button(int id) const {
  auto it = m_buttons.find(id);
  return it == m_buttons.end() ? nullptr : it->second;
}

void CLauncherMenu::Command(int id) {
  // Buttons from AddCloseButton and AddDisabledButton have no entry, so their ids stop here and
  // never reach m_commandRunner.
  auto it = m_commands.find(id);
  if (it == m_commands.end()) return;
  if (m_commandRunner) {
    m_commandRunner(id);
    return;
  }
  // Calls a copy, so the action outlives a change to its map entry while it runs.
  auto command = it->second;
  command();
}

QPushButton* CLauncherMenu::Place(int id, const char* label, const char* explanation) {
  auto* button = new QPushButton(QString::fromUtf8(label), this);
  button->setObjectName(QStringLiteral("button%1").arg(id));
  button->setMinimumSize(240, 34);
  m_grid->addWidget(button, m_row, 0);
  if (explanation != nullptr && *explanation != '\0') {
    auto* text = new rbui::CNoteLabel(QString::fromUtf8(explanation), this);
    text->setMinimumWidth(360);
    m_grid->addWidget(text, m_row, 1);
  }
  ++m_row;
  // Ids must be unique within a menu: a second button with the same id would take over this entry
  // and the action in m_commands, while both stayed visible.
  m_buttons[id] = button;
  return button;
}

QPushButton* CLauncherMenu::AddButton(int id, const char* label, const char* explanation,
                                      std::function<void()> action) {
  QPushButton* button = Place(id, label, explanation);
  m_commands[id] = std::move(action);
  connect(button, &QPushButton::clicked, this, [this, id] { Command(id); });
  return button;
}

QPushButton* CLauncherMenu::AddStartButton(int id, const char* label, const char* explanation,
                                           const char* program, EStartVariant variant) {
  // The action runs long after this call, so it keeps its own copy of the name.
  std::string name = program;
  return AddButton(id, label, explanation, [this, name, variant] {
    StartChildProgram(m_child, {m_app.m_strProgramFolder, name, std::nullopt, variant, {}});
  });
}

QPushButton* CLauncherMenu::AddDialogButton(int id, const char* label, const char* explanation,
                                            std::function<void()> open) {
  return AddButton(id, label, explanation, [this, open = std::move(open)] {
    // Checked before the beep, so an ignored press stays silent.
    if (m_child.IsBusy()) return;
    rbui::Ui().Beep();
    open();
  });
}

QPushButton* CLauncherMenu::AddDisabledButton(int id, const char* label,
                                              const char* explanation) {
  QPushButton* button = Place(id, label, explanation);
  button->setEnabled(false);
  return button;
}

QPushButton* CLauncherMenu::AddCloseButton(const char* label, const char* explanation) {
  QPushButton* button = Place(2, label, explanation);
  connect(button, &QPushButton::clicked, this, &CLauncherMenu::reject);
  return button;
}

void CLauncherMenu::AddRowWidget(QWidget* widget) { m_grid->addWidget(widget, m_row++, 0); }

void CLauncherMenu::MapKeyToCommand(int qtKey, int id) {
  MapKey(qtKey, [this, id] { Command(id); });
}

void CLauncherMenu::reject() {
  if (m_child.IsBusy()) return;
  rbui::Ui().Beep();
  rbui::CSuiteDialog::reject();
}

}  // namespace rblaunch
