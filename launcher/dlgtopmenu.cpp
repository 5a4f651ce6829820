/*
 * Runs the main window of the launcher on top of m_logic, which knows the state of the project and
 * of the started programs. Clicks and function keys lead to the same handlers, and UpdateDisplay
 * copies the texts and the button state from the logic to the widgets. A timer polls the logic for
 * changes, and the handlers that start a program or open one of the three menus poll it once more
 * before they act. Those menus run modally, and the logic is told when they have closed.
 */
#include "launcher/dlgtopmenu.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "common/ui/suitefonts.h"
#include "launcher/dlgsetupinfo.h"
#include "launcher/menus.h"

namespace rblaunch {
namespace {

// How often the menu looks whether a started program has ended (ms).
constexpr int kPollMs = 200;

}  // namespace

CDlgTopMenu::CDlgTopMenu(CLauncherApp& app, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app), m_logic(app) {
  setWindowTitle(QStringLiteral("zizoz ( トップメニュー )"));
  auto* layout = new QVBoxLayout(this);

  auto* banner = new QLabel(QStringLiteral("zizoz"), this);
  banner->setAlignment(Qt::AlignCenter);
  banner->setFont(rbui::SuiteFont(rbui::kFontPGothic, 28));
  banner->setMinimumHeight(80);
  banner->setStyleSheet(QStringLiteral("background:#1f3b66;color:white;"));
  layout->addWidget(banner);

  auto* body = new QGridLayout;
  layout->addLayout(body);
  auto* buttonColumn = new QVBoxLayout;
  body->addLayout(buttonColumn, 0, 0);
  // Registers each button in m_buttons under its id, which is how UpdateDisplay finds the ones to
  // enable. A null handler leaves the connection to the caller.
  auto addButton = [&](int id, const char* label, void (CDlgTopMenu::*handler)()) {
    auto* button = new QPushButton(QString::fromUtf8(label), this);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    button->setMinimumSize(220, 34);
    buttonColumn->addWidget(button);
    m_buttons[id] = button;
    if (handler != nullptr) connect(button, &QPushButton::clicked, this, handler);
  };
  addButton(1000, "物　件　選　択 (F 3)", &CDlgTopMenu::OnProjectSelect);
  addButton(1011, "登　録　編　集 (F 5)", &CDlgTopMenu::OnEntryMenu);
  addButton(1012, "計　算　集　計 (F 6)", &CDlgTopMenu::OnCalcMenu);
  addButton(1013, "補　助　機　能 (F 7)", &CDlgTopMenu::OnAuxMenu);
  addButton(1014, "サポート情報　 (F10)", &CDlgTopMenu::OnSupportInfo);
  buttonColumn->addStretch();
  addButton(2, "終         了 (ESC)", nullptr);
  connect(m_buttons[2], &QPushButton::clicked, this, &CDlgTopMenu::reject);

  auto* header = new QGroupBox(QStringLiteral("物件情報"), this);
  body->addWidget(header, 0, 1);
  auto* grid = new QGridLayout(header);
  int row = 0;
  auto addEdit = [&](int id, int column) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    edit->setReadOnly(true);
    edit->setMinimumWidth(380);
    // The fields are for display only, so the keyboard focus stays with the buttons.
    edit->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(edit, row, column);
    m_edits[id] = edit;
  };
  // The edit is placed in the current row before the counter moves on, so addEdit must be called
  // ahead of the increment.
  auto addRow = [&](const char* label, int id) {
    grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
    addEdit(id, 1);
    ++row;
  };
  addRow("現場名称", 1002);
  // The empty label marks a continuation: this field is the second line of the one above it.
  addRow("", 1003);
  addRow("現場住所", 1004);
  addRow("", 1005);
  addRow("施　　主", 1007);
  addRow("建設会社", 1001);
  addRow("設計会社", 1006);
  addRow("積算会社", 1008);
  addRow("施工会社", 1010);
  auto* profile = new QPushButton(QStringLiteral("詳　細　編　集 (F 9)"), this);
  profile->setObjectName(QStringLiteral("button1009"));
  m_buttons[1009] = profile;
  connect(profile, &QPushButton::clicked, this, &CDlgTopMenu::OnSiteProfile);
  // The button takes a grid row of its own. The nine fields above fill rows 0 to 8, so it lands in
  // row 9 and the folder field in row 10.
  grid->addWidget(profile, row++, 1, Qt::AlignRight);
  addRow("フォルダ", 1015);

  SetFunctionKeyGuard(EKeyGuard::FromOpen);
  MapKey(Qt::Key_F3, [this] { OnProjectSelect(); });
  MapKey(Qt::Key_F5, [this] { OnEntryMenu(); });
  MapKey(Qt::Key_F6, [this] { OnCalcMenu(); });
  MapKey(Qt::Key_F7, [this] { OnAuxMenu(); });
  MapKey(Qt::Key_F9, [this] { OnSiteProfile(); });
  MapKey(Qt::Key_F10, [this] { OnSupportInfo(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F4, Qt::Key_F8});

  // Opening: no project is current until one is chosen in the project-selection program.
  m_logic.OnOpen();
  // Has to follow OnOpen, whose state it shows, and the creation of all the buttons and edits it
  // looks up by id.
  UpdateDisplay();
  // The timer also fires while a modal menu is open, because exec runs an event loop of its own.
  // Refresh can therefore change this window behind the menu.
  connect(&m_poll, &QTimer::timeout, this, &CDlgTopMenu::Refresh);
  m_poll.start(kPollMs);
}

void CDlgTopMenu::Refresh() {
  if (m_logic.PollRefresh()) UpdateDisplay();
}

void CDlgTopMenu::UpdateDisplay() {
  const bool project = m_logic.ProjectButtonsEnabled();
  // Only these three depend on a project. The auxiliary menu stays available without one.
  for (int id : {1011, 1012, 1009}) m_buttons[id]->setEnabled(project);
  const CTopMenuTexts& t = m_logic.Texts();
  // The table holds pointers to the texts rather than copies; they are used up within this call,
  // while t is still alive.
  const std::pair<int, const std::string*> fields[] = {
      {1002, &t.ConstructionName}, {1003, &t.ConstructionNameSub},
      {1004, &t.ConstructionAddress}, {1005, &t.ConstructionAddressSub},
      {1007, &t.OwnerName},        {1001, &t.CustomerName},
      {1006, &t.DesignName},       {1008, &t.AdditionalName},
      {1010, &t.BuildName},        {1015, &t.Folder}};
  for (auto [id, text] : fields) m_edits[id]->setText(QString::fromStdString(*text));
}

// Polls before answering, because the timer can be late by up to its interval. A program that
// ended 50 ms ago might otherwise still count as running and the click would be lost.
bool CDlgTopMenu::Busy() {
  if (m_logic.PollRefresh()) UpdateDisplay();
  return m_logic.IsBusy();
}

void CDlgTopMenu::OnProjectSelect() {
  if (!Busy()) m_logic.StartProjectPicker();
}

void CDlgTopMenu::OnSiteProfile() {
  if (!Busy()) m_logic.StartSiteProfile();
}

void CDlgTopMenu::OnEntryMenu() {
  // The project is tested again although the button is disabled without one, because F5 calls this
  // handler directly. The same holds for F6 and OnCalcMenu.
  if (Busy() || !m_app.m_bProjectChosen) return;
  rbui::Ui().Beep();
  {
    CDlgEntryMenu menu(m_app, this);
    menu.exec();
  }
  // Runs after the inner block, when the menu object is already destroyed.
  m_logic.AfterEntryMenu();
}

void CDlgTopMenu::OnCalcMenu() {
  if (Busy() || !m_app.m_bProjectChosen) return;
  rbui::Ui().Beep();
  {
    CDlgCalcMenu menu(m_app, this);
    menu.exec();
  }
  m_logic.AfterMenu();
}

void CDlgTopMenu::OnAuxMenu() {
  if (Busy()) return;
  rbui::Ui().Beep();
  bool restored = false;
  {
    // The menu opens without a project too and is told whether one is chosen.
    CDlgAuxMenu menu(m_app, m_app.m_bProjectChosen, this);
    menu.exec();
    // Copied out here because the menu, and the flag with it, is gone at the end of the block.
    restored = menu.m_bDatabaseRestored;
  }
  m_logic.AfterMenu();
  // A restored database may carry another project header, so it is read again; the fields are
  // redrawn only if ReloadHeader returns true.
  if (restored && m_logic.ReloadHeader()) UpdateDisplay();
}

void CDlgTopMenu::OnSupportInfo() {
  // Open even while a started program runs: it only shows a picture.
  rbui::Ui().Beep();
  CDlgSupportInfo dialog(this);
  dialog.exec();
}

void CDlgTopMenu::reject() {
  if (rbui::Ui().MessageBox("終了していいですか？", "トップメニュー", rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  // Stopped only once the user has confirmed. After any other answer the menu stays open and still
  // needs the polling.
  m_poll.stop();
  rbui::CSuiteDialog::reject();
}

void CDlgTopMenu::Raise() {
  // Restored first, since raise alone does not bring back a minimised window.
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  // A modal menu open over the top menu is the window the user works in: bring it forward too.
  if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != this) {
    modal->raise();
    modal->activateWindow();
  }
}

}  // namespace rblaunch
