/*
 * Edits one project record of bar grades and joint settings, with a small second dialog for its
 * pressure-weld flags. The constructor fills the choice lists first and then shows the loaded
 * record. From then on the controls hold the user's input, while the weld flags live only in the
 * in-memory record. Leaving a diameter edit posts a check that reads the controls back and clears
 * the grade of an empty range, without touching the record. Registering overlays the controls on
 * the record, asks and writes, and only then keeps the new values and closes.
 */
#include "launcher/dlggeneralspec.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "launcher/menus.h"

namespace rblaunch {
namespace {

// The position in this list is what the record stores as entry 0, so reordering the texts would
// change the meaning of saved projects.
constexpr const char* kStandardSpecs[] = {"建設大臣官房官庁営繕部仕様", "Ａ社仕様", "Ｂ社仕様",
                                          "Ｃ社仕様"};
// Entry i belongs to record entry kJointPart0 + i and to box 1098 + i; the order must stay as it
// is, with slabs and walls last, because the boxes from index 5 on are disabled.
constexpr const char* kJointParts[kJointPartCount] = {
    "柱主筋", "基礎梁主筋", "基礎小梁主筋", "梁主筋", "小梁主筋", "床版一般", "壁一般"};
// Diameters are typed without the "D": 0 (none) up to 51.
constexpr std::int32_t kMaxDiameter = 51;

}  // namespace

// ---- pressure-weld detail ----

CDlgWeldJointSpec::CDlgWeldJointSpec(const CValues& values, QWidget* parent)
    : CSettingsDialog(parent), m_values(values) {
  setWindowTitle(QStringLiteral(" 圧 接 詳 細 設 定"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("対象部位別設定"), this);
  layout->addWidget(group);
  auto* boxes = new QVBoxLayout(group);
  for (int i = 0; i < kJointPartCount; ++i) {
    auto* box = new QCheckBox(QString::fromUtf8(kJointParts[i]), this);
    box->setObjectName(QStringLiteral("check%1").arg(1098 + i));
    box->setChecked(values[static_cast<size_t>(i)] != 0);
    box->setEnabled(i < 5);  // slabs and walls are not offered
    boxes->addWidget(box);
    m_checks[static_cast<size_t>(i)] = box;
  }
  auto* buttons = new QGridLayout;
  layout->addLayout(buttons);
  QPushButton* ok = AddKeyButton(buttons, 0, 1, "登録", "F12");
  QPushButton* cancel = AddKeyButton(buttons, 1, 2, "中断", "ESC");
  connect(ok, &QPushButton::clicked, this, &CDlgWeldJointSpec::accept);
  connect(cancel, &QPushButton::clicked, this, &CDlgWeldJointSpec::reject);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F12, ok);
  SetEnterMovesFocus(true);
}

void CDlgWeldJointSpec::accept() {
  // Disabled boxes are read as well, so the slab and wall flags survive as loaded. A nonzero flag
  // comes back as 1: a stored 2 shows as ticked and is returned as 1.
  for (size_t i = 0; i < m_values.size(); ++i) m_values[i] = m_checks[i]->isChecked() ? 1 : 0;
  rbui::Ui().Beep();
  CSettingsDialog::accept();
}

void CDlgWeldJointSpec::reject() {
  rbui::Ui().Beep();
  CSettingsDialog::reject();
}

// ---- general specification ----

CDlgGeneralSpec::CDlgGeneralSpec(CLauncherApp& app, QWidget* parent)
    : CSettingsDialog(parent), m_app(app), m_record(DefaultMethodGeneral()) {
  setWindowTitle(QStringLiteral("　一　般　仕　様　登　録"));
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  layout->addLayout(top);
  top->addWidget(new QLabel(QStringLiteral("標準仕様"), this));
  m_standard = new QComboBox(this);
  m_standard->setObjectName(QStringLiteral("combo1019"));
  top->addWidget(m_standard, 1);
  auto* resetAll = new QPushButton(QStringLiteral("全初期化"), this);
  resetAll->setObjectName(QStringLiteral("button1020"));
  resetAll->setEnabled(false);
  connect(resetAll, &QPushButton::clicked, this, [] { rbui::Ui().Beep(); });
  top->addWidget(resetAll);
  layout->addWidget(new QLabel(
      QStringLiteral("※全初期化ボタンは以下の項目を標準仕様に準じて初期化する機能です。"), this));

  auto* grades = new QGroupBox(QStringLiteral("　材　種　設　定　"), this);
  layout->addWidget(grades);
  auto* grid = new QGridLayout(grades);
  for (int r = 0; r < kSizeRangeCount; ++r) {
    for (int end = 0; end < 2; ++end) {
      auto* edit = new QLineEdit(this);
      // Each row takes three consecutive ids, two edits and then the grade list: row 0 has 1022,
      // 1023 and 1024, row 1 has 1025, 1026 and 1027.
      edit->setObjectName(QStringLiteral("edit%1").arg(1022 + 3 * r + end));
      edit->setMaximumWidth(60);
      m_range[r][end] = edit;
    }
    m_grades[static_cast<size_t>(r)] = new QComboBox(this);
    m_grades[static_cast<size_t>(r)]->setObjectName(QStringLiteral("combo%1").arg(1024 + 3 * r));
    grid->addWidget(new QLabel(QStringLiteral("Ｄ"), this), r, 0);
    grid->addWidget(m_range[r][0], r, 1);
    grid->addWidget(new QLabel(QStringLiteral("～"), this), r, 2);
    grid->addWidget(new QLabel(QStringLiteral("Ｄ"), this), r, 3);
    grid->addWidget(m_range[r][1], r, 4);
    grid->addWidget(m_grades[static_cast<size_t>(r)], r, 5);
    // A refused diameter is named by its row and end.
    SetFieldLabel(m_range[r][0], QStringLiteral("材種設定 %1 段目の径（から）").arg(r + 1));
    SetFieldLabel(m_range[r][1], QStringLiteral("材種設定 %1 段目の径（まで）").arg(r + 1));
  }
  auto* exceptions = new QPushButton(QStringLiteral("例外設定"), this);
  exceptions->setObjectName(QStringLiteral("button1034"));
  exceptions->setEnabled(false);
  grid->addWidget(exceptions, kSizeRangeCount, 5);

  auto* joints = new QGroupBox(QStringLiteral("　継　手　仕　様　"), this);
  layout->addWidget(joints);
  auto* jointRow = new QHBoxLayout(joints);
  m_lapOnly = new QRadioButton(QStringLiteral("全て重ね継手"), this);
  m_lapOnly->setObjectName(QStringLiteral("radio1035"));
  m_welded = new QRadioButton(QStringLiteral("圧接指定"), this);
  m_welded->setObjectName(QStringLiteral("radio1036"));
  m_jointSize = new QLineEdit(this);
  m_jointSize->setObjectName(QStringLiteral("edit1038"));
  m_jointSize->setMaximumWidth(60);
  jointRow->addWidget(m_lapOnly);
  jointRow->addWidget(m_welded);
  jointRow->addWidget(new QLabel(QStringLiteral("Ｄ"), this));
  jointRow->addWidget(m_jointSize);
  jointRow->addWidget(new QLabel(QStringLiteral("以上"), this));
  m_btnWeld = new QPushButton(QStringLiteral("圧接詳細設定"), this);
  m_btnWeld->setObjectName(QStringLiteral("button1037"));
  jointRow->addWidget(m_btnWeld);
  // clicked comes from the user's press and not from setChecked, so ShowValues never switches the
  // size edit on or off.
  connect(m_lapOnly, &QRadioButton::clicked, this, [this] { m_jointSize->setEnabled(false); });
  connect(m_welded, &QRadioButton::clicked, this, [this] { m_jointSize->setEnabled(true); });

  auto* buttons = new QGridLayout;
  layout->addLayout(buttons);
  m_btnMember = AddKeyButton(buttons, 0, 1104, "部材別設定", "F6");
  m_btnRegister = AddKeyButton(buttons, 1, 3, "登録", "F12");
  m_btnCancel = AddKeyButton(buttons, 2, 2, "戻り", "ESC");
  connect(m_btnWeld, &QPushButton::clicked, this, &CDlgGeneralSpec::OnWeldDetail);
  connect(m_btnMember, &QPushButton::clicked, this, &CDlgGeneralSpec::OnMemberSpec);
  connect(m_btnRegister, &QPushButton::clicked, this, &CDlgGeneralSpec::OnRegister);
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgGeneralSpec::reject);
  MapKey(Qt::Key_F6, m_btnMember);
  MapKey(Qt::Key_F12, m_btnRegister);

  // Grade names that cannot be read leave the grade lists empty, which 登録 would store as no
  // grade: told as the specification's own fault is.
  std::string gradesFault;
  {
    rbui::CWaitCursor wait;
    for (const char* text : kStandardSpecs) m_standard->addItem(QString::fromUtf8(text));
    // The names are loaded once and go into each list in the same order, because the record keeps
    // a grade as its index in that list.
    for (const std::string& name : LoadGradeNames(app.m_strProgramFolder, &gradesFault))
      for (QComboBox* list : m_grades) list->addItem(QString::fromStdString(name));
  }
  std::string loadFault;
  m_record = LoadMethodGeneral(app.m_strProjectFolder, &loadFault);
  // Must come after the lists are filled: a combo box cannot select an index it has no item for
  // and would stay at -1, which registering would then store.
  ShowValues(m_record);
  // Sets the first state by hand, as the radio buttons' handlers have not run. Only 0, all lap
  // joints, disables the size; a record with neither method chosen leaves it editable.
  m_jointSize->setEnabled(m_record[1] != 0);
  // One message at most: a fault in the record hides a fault in the grade names.
  TellLoadFault(loadFault.empty() ? gradesFault : loadFault);
}

// An id other than these four gives null, so a caller must know the id or test the result.
QPushButton* CDlgGeneralSpec::Button(int id) const {
  switch (id) {
    case 2: return m_btnCancel;
    case 3: return m_btnRegister;
    case 1037: return m_btnWeld;
    case 1104: return m_btnMember;
  }
  return nullptr;
}

// Entry 0 is the standard specification, 1 the joint method and 2 the smallest diameter to be
// welded. The diameter pairs lie flat from kMethodGeneralSizeRange0: range 2, end 1 is at offset 2
// * 2 + 1 = 5.
void CDlgGeneralSpec::ShowValues(const CMethodGeneralBlock& values) {
  m_standard->setCurrentIndex(values[0]);
  m_lapOnly->setChecked(values[1] == 0);
  m_welded->setChecked(values[1] == 1);
  m_jointSize->setText(QString::number(values[2]));
  for (int r = 0; r < kSizeRangeCount; ++r) {
    for (int end = 0; end < 2; ++end)
      m_range[r][end]->setText(QString::number(values[kMethodGeneralSizeRange0 + 2 * r + end]));
    m_grades[static_cast<size_t>(r)]->setCurrentIndex(values[kMethodGeneralGradeIndex0 + r]);
  }
}

// Works on a copy, so a refused diameter leaves the caller's values as they were. Entries without
// a control here, such as the weld flags, pass through from what the caller put in.
bool CDlgGeneralSpec::ReadControls(CMethodGeneralBlock& values) {
  CMethodGeneralBlock read = values;
  for (int r = 0; r < kSizeRangeCount; ++r)
    for (int end = 0; end < 2; ++end)
      if (!ExchangeInt(m_range[r][end], read[kMethodGeneralSizeRange0 + 2 * r + end], 0,
                       kMaxDiameter))
        return false;
  // The size is checked even while lap joints keep its edit disabled.
  if (!ExchangeInt(m_jointSize, read[2], 0, kMaxDiameter)) return false;
  read[0] = m_standard->currentIndex();
  // With neither button checked the method is -1, which ShowValues shows again as no choice.
  read[1] = m_lapOnly->isChecked() ? 0 : m_welded->isChecked() ? 1 : -1;
  for (int r = 0; r < kSizeRangeCount; ++r)
    read[kMethodGeneralGradeIndex0 + r] = m_grades[static_cast<size_t>(r)]->currentIndex();
  values = read;
  return true;
}

bool CDlgGeneralSpec::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && !m_bRangeCheckPending && !m_bCheckingRange) {
    // The user leaving the edit, not the window losing the focus to a message box or popup.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      for (int r = 0; r < kSizeRangeCount; ++r)
        if (watched == m_range[r][0] || watched == m_range[r][1]) {
          // After the focus has settled: the check may show a message box.
          m_bRangeCheckPending = true;
          // The pending flag, cleared in OnRangeLeft, allows one queued check at a time. Passing
          // this as the context cancels the call if the dialog is destroyed first.
          QTimer::singleShot(0, this, [this, r] { OnRangeLeft(r); });
          break;
        }
    }
  }
  return CSettingsDialog::eventFilter(watched, event);
}

void CDlgGeneralSpec::OnRangeLeft(int range) {
  m_bRangeCheckPending = false;
  // The dialog may have closed between the focus change and this queued call; a hidden dialog must
  // not complain about its fields.
  if (!isVisible()) return;
  // A refused value sends the focus back to its edit; that move is no new leaving.
  m_bCheckingRange = true;
  // Starts from the record but never writes to it, so leaving with Escape still discards
  // everything typed. ReadControls checks all the diameters, so leaving the first range can also
  // report a bad value in the third.
  CMethodGeneralBlock values = m_record;
  const bool read = ReadControls(values);
  m_bCheckingRange = false;
  if (!read) return;
  // Example: a range typed as 0 to 0 loses its grade, and ShowValues brings that to the screen.
  ClearGradeOfEmptyRange(values, range);
  ShowValues(values);
}

void CDlgGeneralSpec::OnWeldDetail() {
  rbui::Ui().Beep();
  CDlgWeldJointSpec::CValues values{};
  std::copy_n(m_record.begin() + kJointPart0, kJointPartCount, values.begin());
  CDlgWeldJointSpec dialog(values, this);
  if (RunModal(dialog) != QDialog::Accepted) return;
  // Changes only the record in memory; the flags reach the project when OnRegister saves.
  std::copy(dialog.Values().begin(), dialog.Values().end(), m_record.begin() + kJointPart0);
}

void CDlgGeneralSpec::OnMemberSpec() {
  rbui::Ui().Beep();
  CDlgMemberSpecMenu menu(m_app, this);
  RunModal(menu);
}

void CDlgGeneralSpec::OnRegister() {
  // Has to start from the record, since the weld flags set by OnWeldDetail have no control to be
  // read from.
  CMethodGeneralBlock values = m_record;
  if (!ReadControls(values)) return;
  if (!AskAndRegister(rbui::kCaptionConfirm,
                      [&] { SaveMethodGeneral(m_app.m_strProjectFolder, values); }))
    return;
  // Reached only after a successful write, so Record() keeps the earlier values when the user
  // declines or the write fails.
  m_record = values;
  accept();
}

void CDlgGeneralSpec::reject() {
  rbui::Ui().Beep();
  CSettingsDialog::reject();
}

bool CDlgGeneralSpec::HandleKey(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // The keypad's Enter carries KeypadModifier; masking it out makes both Enter keys behave
    // alike.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    // Enter moves on from every control, "登録" included; only "戻り" takes it as a press.
    if ((mods == Qt::NoModifier || mods == Qt::ShiftModifier) &&
        QApplication::focusWidget() != m_btnCancel) {
      // An Enter the guard refuses is still consumed, so it neither moves the focus nor presses a
      // button. Plain Enter passes true as the direction, Shift+Enter false.
      if (m_enterGuard.Accept()) MoveEnterFocus(mods != Qt::ShiftModifier);
      return true;
    }
  }
  return CSettingsDialog::HandleKey(event);
}

}  // namespace rblaunch
