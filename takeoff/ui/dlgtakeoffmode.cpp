/*
 * Edits the take-off mode settings of a project and opens the dialogs for the search condition,
 * the spiral limits and the sort keys. The constructor loads the record into m_modes and ShowModes
 * puts it on the controls; 登録 reads them into a copy, saves it and closes on success. The other
 * dialogs do not touch m_modes, so cancelling here does not undo what was stored in them. Modal
 * dialogs opened from here go through RunModal, which lets a runner answer in place of exec.
 */
#include "takeoff/ui/dlgtakeoffmode.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <string>

#include "common/platform/uiservices.h"
#include "takeoff/takeoffmodeapp.h"
#include "common/ui/dlgsearchsetting.h"
#include "takeoff/ui/dlgsortkeys.h"
#include "takeoff/ui/dlgspirallimit.h"

namespace rbtakeoff {
namespace {

// Two exclusive radios side by side in `row`, named <name>0 and <name>1.
void RadioPair(QWidget* parent, QHBoxLayout* row, const char* first, const char* second,
               const char* name, QRadioButton* (&pair)[2]) {
  // The 収束 pair and the 仕分集計/一括集計 pair both have the dialog as parent. Without a group for each
  // pair Qt would treat those four radios as one exclusive set, and checking one would clear the
  // choice in the other pair.
  auto* group = new QButtonGroup(parent);
  const char* texts[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    pair[i] = new QRadioButton(QString::fromUtf8(texts[i]), parent);
    pair[i]->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i));
    group->addButton(pair[i], i);
    row->addWidget(pair[i]);
  }
  row->addStretch();
}

}  // namespace

CDlgTakeoffMode::CDlgTakeoffMode(const CTakeoffModeApp& app, QWidget* parent)
    : CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" 集 計 動 作 設 定"));
  auto* layout = new QVBoxLayout(this);

  auto* upBox = new QGroupBox(QStringLiteral("集計動作の設定"), this);
  // A layout constructed on the box becomes the box's own layout. The pairs without a box use a
  // free row layout, which must be added to the main layout by hand.
  RadioPair(upBox, new QHBoxLayout(upBox), "見上集計", "見下集計", "upMode", m_upMode);
  layout->addWidget(upBox);

  auto* modeRow = new QHBoxLayout;
  RadioPair(this, modeRow, "収束１種類", "収束２種類", "mode", m_mode);
  layout->addLayout(modeRow);

  auto* selectBox = new QGroupBox(QStringLiteral("収束条件"), this);
  RadioPair(selectBox, new QHBoxLayout(selectBox), "短尺選択", "長尺選択", "selectMode",
            m_selectMode);
  layout->addWidget(selectBox);

  m_rdCheck = new QCheckBox(QStringLiteral("余長を加味する"), this);
  m_rdCheck->setObjectName("rdCheck");
  layout->addWidget(m_rdCheck);
  auto* remainRow = new QHBoxLayout;
  m_remain = new QLineEdit(this);
  m_remain->setObjectName("remain");
  m_remain->setFixedWidth(m_remain->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 8 + 8);
  remainRow->addWidget(m_remain);
  remainRow->addWidget(new QLabel(QStringLiteral("mm迄定尺ロスを見込む。"), this));
  remainRow->addStretch();
  layout->addLayout(remainRow);

  auto* sortRow = new QHBoxLayout;
  RadioPair(this, sortRow, "仕分集計", "一括集計", "sortMode", m_sortMode);
  layout->addLayout(sortRow);

  auto* keys = new QGroupBox(this);
  auto* keyGrid = new QGridLayout(keys);
  // The last column points at the button members, which the loop below fills. The connections and
  // key mappings rely on them and must follow it.
  struct {
    const char* key;
    const char* label;
    const char* name;
    QPushButton** button;
  } buttons[] = {{"F 5", "検索設定", "search", &m_search},
                 {"F 6", "ｽﾊﾟｲﾗﾙ", "spiral", &m_spiral},
                 {"F10", "仕分基準", "sortKeys", &m_sortKeys},
                 {"F12", "登録", "register", &m_register},
                 {"ESC", "中断", "cancel", &m_cancel}};
  for (int i = 0; i < 5; ++i) {
    auto* label = new QLabel(QString::fromUtf8(buttons[i].key), keys);
    label->setAlignment(Qt::AlignCenter);
    *buttons[i].button = new QPushButton(QString::fromUtf8(buttons[i].label), keys);
    (*buttons[i].button)->setObjectName(buttons[i].name);
    (*buttons[i].button)->setAutoDefault(false);
    keyGrid->addWidget(label, 0, i);
    keyGrid->addWidget(*buttons[i].button, 1, i);
  }
  layout->addWidget(keys);

  // The window menu of the desktop cannot be extended, so the About item is in the dialog's
  // context menu.
  m_about = new QAction(QStringLiteral("TallyModes のﾊﾞｰｼﾞｮﾝ情報(&A)..."), this);
  addAction(m_about);
  setContextMenuPolicy(Qt::ActionsContextMenu);

  // The allowance can be typed only while the check box is on. Switching it off disables the field
  // but leaves the number in it.
  connect(m_rdCheck, &QCheckBox::toggled, this, [this](bool on) { m_remain->setEnabled(on); });
  connect(m_search, &QPushButton::clicked, this, [this] { OnSearch(); });
  connect(m_spiral, &QPushButton::clicked, this, [this] { OnSpiral(); });
  connect(m_sortKeys, &QPushButton::clicked, this, [this] { OnSortKeys(); });
  connect(m_register, &QPushButton::clicked, this, [this] { OnRegister(); });
  connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(m_about, &QAction::triggered, this, [this] { OnAbout(); });

  MapKey(Qt::Key_F5, m_search);
  MapKey(Qt::Key_F6, m_spiral);
  MapKey(Qt::Key_F10, m_sortKeys);
  MapKey(Qt::Key_F12, m_register);
  MapKey(Qt::Key_Escape, m_cancel);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4});
  SetEnterMovesFocus(true);

  // No row shows every value 0. A row that cannot be read is told, and the window keeps it
  // from being stored over: its values and 登録 are disabled (the doors to the other settings
  // stay open).
  CCtrlDBAmountMode rs;
  rs.m_strFolder = m_app.ProjectFolder;
  std::string fault;
  rs.LoadSettings(&m_modes, &fault);
  // Runs before the fault check because ShowModes enables or disables m_remain itself; called
  // later, it could enable the field again after the loop below has disabled it.
  ShowModes();
  if (!fault.empty()) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_upMode[0], m_upMode[1], m_mode[0], m_mode[1], m_selectMode[0], m_selectMode[1],
             m_rdCheck, m_remain, m_sortMode[0], m_sortMode[1], m_register})
      w->setEnabled(false);
    // This is still the constructor, so the message appears before the dialog itself is shown.
    TellUnreadable(fault);
  }
}

void CDlgTakeoffMode::TellUnreadable(const std::string& fault) {
  rbui::Ui().MessageBox(fault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
}

int CDlgTakeoffMode::RunModal(QDialog& dialog) {
  return m_runModal ? m_runModal(dialog) : dialog.exec();
}

// Any value other than 0 selects the second radio of a pair. An UpMode of 2 checks m_upMode[1],
// and ReadControls then returns it as 1.
void CDlgTakeoffMode::ShowModes() {
  const CAmountModeRecord& m = m_modes;
  m_upMode[m.UpMode != 0 ? 1 : 0]->setChecked(true);
  m_mode[m.Mode != 0 ? 1 : 0]->setChecked(true);
  m_selectMode[m.SelectMode != 0 ? 1 : 0]->setChecked(true);
  m_sortMode[m.SortMode != 0 ? 1 : 0]->setChecked(true);
  m_rdCheck->setChecked(m.RDCheck != 0);
  m_remain->setText(QString::number(m.Remain));
  // Set here as well as in the toggled handler, because Qt emits toggled only when the state
  // changes. With RDCheck 0 the fresh check box is already off, no signal comes, and the field
  // would stay enabled.
  m_remain->setEnabled(m.RDCheck != 0);
}

// Returns false when the allowance is not accepted, before any of the flags is written. OnRegister
// passes a copy of m_modes, so a failed read leaves the loaded record alone.
bool CDlgTakeoffMode::ReadControls(CAmountModeRecord& m) {
  // The allowance is read whether or not it is in use, so the number typed is kept.
  if (!ExchangeInt(m_remain, m.Remain)) return false;
  m.UpMode = m_upMode[1]->isChecked() ? 1 : 0;
  m.Mode = m_mode[1]->isChecked() ? 1 : 0;
  m.SelectMode = m_selectMode[1]->isChecked() ? 1 : 0;
  m.SortMode = m_sortMode[1]->isChecked() ? 1 : 0;
  m.RDCheck = m_rdCheck->isChecked() ? 1 : 0;
  return true;
}

void CDlgTakeoffMode::OnSearch() {
  rbui::Ui().Beep();
  // Constructing the dialog already loads the stored condition, so LoadFault can be asked before
  // anything is shown.
  CDlgSearchSetting dialog(m_app.ProjectFolder, m_app.Floors, m_app.Parts,
                           CDlgSearchSetting::EStart::TakeoffModes, this);
  // A stored condition that cannot be read is told and not opened: it would show the defaults,
  // which 登録 would store over it.
  if (!dialog.LoadFault().empty()) return TellUnreadable(dialog.LoadFault());
  // The result is not needed: what the dialog stores is its own affair and no field of m_modes
  // depends on it.
  RunModal(dialog);
}

void CDlgTakeoffMode::OnSpiral() {
  rbui::Ui().Beep();
  CDlgSpiralLimit dialog(m_app.ProjectFolder, m_app.Sizes, this);
  // Stored limits that cannot be read are told and not opened, as the sort keys are.
  if (!dialog.LoadFault().empty()) return TellUnreadable(dialog.LoadFault());
  // The limit dialog opens a detail dialog of its own, so the runner is passed on to answer that
  // one too. An unset runner is passed on as well and leaves the detail dialog to exec.
  dialog.SetModalRunner(m_runModal);
  RunModal(dialog);
}

void CDlgTakeoffMode::OnSortKeys() {
  rbui::Ui().Beep();
  CDlgSortKeys dialog(m_app.ProjectFolder, this);
  // Checked before the dialog is run, as it would otherwise open with default keys and its 登録
  // disabled.
  if (!dialog.LoadFault().empty()) return TellUnreadable(dialog.LoadFault());
  RunModal(dialog);
}

void CDlgTakeoffMode::OnRegister() {
  // The copy starts from the loaded record and replaces m_modes only after a successful save. A
  // rejected number, the answer no or a failed save therefore changes nothing in m_modes.
  CAmountModeRecord modes = m_modes;
  if (!ReadControls(modes)) return;
  if (rbui::Ui().MessageBox("登録しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  bool saved = false;
  {
    rbui::CWaitCursor wait;
    CCtrlDBAmountMode rs;
    rs.m_strFolder = m_app.ProjectFolder;
    // The outcome is carried out of the block so that the error message is not shown under the
    // wait cursor.
    saved = rs.SaveSettings(&modes);
  }
  if (!saved) {
    // Nothing was stored: the dialog stays open with what was typed.
    rbui::Ui().MessageBox(kMsgModesNotStored, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  m_modes = modes;
  accept();
}

void CDlgTakeoffMode::OnCancel() {
  rbui::Ui().Beep();
  reject();
}

void CDlgTakeoffMode::OnAbout() {
  CDlgTakeoffModeAbout about(this);
  RunModal(about);
}

// Shows one line of text and an OK button. The button is created with the dialog as parent, so Qt
// deletes it together with the dialog, which OnAbout keeps on the stack.
CDlgTakeoffModeAbout::CDlgTakeoffModeAbout(QWidget* parent) : CSuiteDialog(parent) {
  setWindowTitle(QStringLiteral("TallyModes のﾊﾞｰｼﾞｮﾝ情報"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("TallyModes  集計動作設定"), this));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName("ok");
  layout->addWidget(ok, 0, Qt::AlignRight);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  SetEnterButton(ok);
}

}  // namespace rbtakeoff
