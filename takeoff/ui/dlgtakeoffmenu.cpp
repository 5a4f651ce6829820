/*
 * Offers the take-off program's four actions as buttons with function keys, all working on the
 * shared m_app. 検索 changes the condition held there, 初期化 clears the stored results of its project,
 * and 集計実行 hands it to the run dialog. The first two return to the menu, while a run that was
 * started closes it.
 */
#include "takeoff/ui/dlgtakeoffmenu.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/db/startcheck.h"
#include "common/platform/uiservices.h"
#include "takeoff/takeoffstore.h"
#include "common/ui/dlgsearchsetting.h"
#include "takeoff/ui/dlgtakeoffrun.h"

namespace rbtakeoff {

CDlgTakeoffMenu::CDlgTakeoffMenu(CTakeoffApp& app, QWidget* parent)
    : CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" 集 計 メ ニ ュ ー"));
  auto* layout = new QVBoxLayout(this);
  auto* frame = new QGroupBox(this);
  auto* grid = new QGridLayout(frame);
  // Each table row holds the address of a button member, so the loop both creates the button and
  // sets the member. The connections and key mappings further down need those pointers and must
  // come after it.
  struct {
    const char* key;
    const char* label;
    const char* name;
    QPushButton** button;
  } buttons[] = {{"F 3", "検索", "search", &m_search},
                 {"F10", "初期化", "reset", &m_reset},
                 {"F12", "集計実行", "run", &m_run},
                 {"ESC", "中断", "quit", &m_quit}};
  for (int i = 0; i < 4; ++i) {
    auto* key = new QLabel(QString::fromUtf8(buttons[i].key), frame);
    key->setAlignment(Qt::AlignCenter);
    *buttons[i].button = new QPushButton(QString::fromUtf8(buttons[i].label), frame);
    (*buttons[i].button)->setObjectName(buttons[i].name);
    grid->addWidget(key, 0, i);
    grid->addWidget(*buttons[i].button, 1, i);
  }
  layout->addWidget(frame);

  connect(m_search, &QPushButton::clicked, this, [this] { OnSearch(); });
  connect(m_reset, &QPushButton::clicked, this, [this] { OnReset(); });
  connect(m_run, &QPushButton::clicked, this, [this] { OnRun(); });
  connect(m_quit, &QPushButton::clicked, this, [this] { OnQuit(); });

  // Function keys act only more than 150 ms after the last accepted key or the menu's opening.
  SetFunctionKeyGuard(EKeyGuard::EveryKey);
  MapKey(Qt::Key_F3, m_search);
  MapKey(Qt::Key_F10, m_reset);
  MapKey(Qt::Key_F12, m_run);
  MapKey(Qt::Key_Escape, m_quit);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2});
  SetEnterMovesFocus(true);
}

// The dialog works on the condition given to it, and m_app takes the result only on acceptance. A
// later 検索 therefore starts from the last accepted condition, and cancelling changes nothing in
// m_app.
void CDlgTakeoffMenu::OnSearch() {
  rbui::Ui().Beep();
  CDlgSearchSetting dialog(m_app.ProjectFolder, m_app.Floors, m_app.Masters.Parts,
                           CDlgSearchSetting::EStart::Takeoff, this);
  dialog.SetCondition(m_app.Condition);
  if (dialog.exec() == QDialog::Accepted) m_app.Condition = dialog.Condition();
}

void CDlgTakeoffMenu::OnReset() {
  rbui::Ui().Beep();
  if (rbui::Ui().MessageBox("集計結果を初期化しますか？", rbui::kCaptionConfirm,
                            rbui::Buttons::YesNo, rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  std::string error;
  bool cleared = false;
  {
    rbui::CWaitCursor wait;
    // The result is kept in a variable so that the message box opens after the block with the wait
    // cursor has ended.
    cleared = ClearTakeoffResults(m_app.ProjectFolder, &error);
  }
  if (!cleared)
    rbui::Ui().MessageBox("集計結果を初期化できませんでした！\n" + error, rbui::kCaptionError,
                          rbui::Buttons::Ok, rbui::Icon::Error);
}

void CDlgTakeoffMenu::OnRun() {
  // Nothing the take-off does could be kept: said once, before anything starts.
  if (const std::string text =
          rbdb::ProjectSaveProblem(m_app.ProjectFolder, kMsgTakeoffNotSavable);
      !text.empty()) {
    rbui::Ui().MessageBox(text, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  if (rbui::Ui().MessageBox("集計を開始しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  {
    CDlgTakeoffRun run(m_app, this);
    // The result of the run dialog is not looked at: the menu closes after it however it ended.
    // Only a project that cannot be saved or a refused question, both handled above, leaves the
    // menu open.
    run.exec();
  }
  accept();  // one take-off per start of the program
}

void CDlgTakeoffMenu::OnQuit() {
  rbui::Ui().Beep();
  reject();
}

}  // namespace rbtakeoff
