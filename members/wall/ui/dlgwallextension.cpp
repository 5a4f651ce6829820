/*
 * Keeps the dialog's controls and one value struct, m_values, in step. The constructor binds
 * control numbers to fields of the struct and starts from the caller's settings. After that a
 * clicked choice reads the controls into the struct, blanks what is now out of force and writes
 * the struct back. Storing takes the same path up to the question, then copies the struct into the
 * caller's two objects; they are held by reference, so they must outlive the dialog.
 */
#include "members/wall/ui/dlgwallextension.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"

CDlgWallExtension::CDlgWallExtension(CWallExtSettings& ext, CWallBatchRange& range,
                                     const CMasterStore& masters, QWidget* parent)
    : rbui::COptionsDialog(parent),
      m_ext(ext),
      m_range(range),
      m_values(MakeWallExtForm(ext, range)) {
  setWindowTitle(QStringLiteral(" 機 能 拡 張"));
  CWallExtForm& v = m_values;
  BindEdits({{1011, &v.RangeFrom},
             {1012, &v.RangeTo},
             {1008, &v.HookLength},
             {1013, &v.PartFrom},
             {1016, &v.PartTo}});
  BindRadios({1009, 1010}, &v.RangeOn);
  BindRadios({1014, 1015}, &v.PartOn);
  BindChecks({{1007, &v.AddHook}});
  SetUnchosenRadioKeepsValue(true);

  const CColumns columns = BuildColumns();
  QVBoxLayout* g = Group(columns.left, "計算範囲");
  Row(g, {BoundRadio(1009, "全対象"), BoundRadio(1010, "指定範囲")});
  Row(g, {Label("開始番号"), BoundEdit(1011)});
  Row(g, {Label("終了番号"), BoundEdit(1012)});
  g = Group(columns.left, "差し筋の扱い");
  Row(g, {BoundCheck(1007, "フックを加算する")});
  Row(g, {Label("加算する長さ"), BoundEdit(1008), Label("d")});
  g = Group(columns.right, "仕訳計算指定");
  Row(g, {BoundRadio(1014, "仕訳無効"), BoundRadio(1015, "仕訳有効")});
  Row(g, {BoundEdit(1013), Label("～"), BoundEdit(1016), Label("を")});
  Row(g, {PartCombo(1017, &v.PartSelection, masters), Label("として計算する。")});
  columns.buttons->addStretch();
  QPushButton* ok = AddButton(columns.buttons, 1, "登　　録");
  QPushButton* cancel = AddButton(columns.buttons, 2, "中断(ESC)");
  connect(ok, &QPushButton::clicked, this, &CDlgWallExtension::accept);
  connect(cancel, &QPushButton::clicked, this, &CDlgWallExtension::reject);

  // The settings handed in may carry values their own choices put out of force; the dialog's copy
  // drops them before it is first shown.
  ClearWallExtOutOfForce(m_values);
  WriteControls();
  // idClicked comes from a click and not from setChecked, so the writing done inside OnChoice does
  // not start OnChoice again.
  for (const std::int32_t* value : {&v.RangeOn, &v.PartOn})
    connect(RadioGroup(value), &QButtonGroup::idClicked, this, [this](int) { OnChoice(); });
  connect(qobject_cast<QCheckBox*>(Control(1007)), &QCheckBox::clicked, this,
          [this] { OnChoice(); });

  MapKey(Qt::Key_F12, [this] { accept(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();
}

void CDlgWallExtension::WriteControls() {
  WriteBound();
  const CWallExtStates states = WallExtStates(m_values);
  for (int id : {1011, 1012}) Control(id)->setEnabled(states.Range);
  Control(1008)->setEnabled(states.Hook);
  for (int id : {1013, 1016, 1017}) Control(id)->setEnabled(states.Part);
}

// Reads before it writes, because WriteControls overwrites the other fields too and would lose
// what was typed there. A failed read stops before anything is cleared.
void CDlgWallExtension::OnChoice() {
  if (!ReadBound()) return;
  rbui::Ui().Beep();
  ClearWallExtOutOfForce(m_values);
  WriteControls();
}

void CDlgWallExtension::accept() {
  if (!ReadBound()) return;
  if (rbui::Ui().MessageBox(kMsgWallExtAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  ClearWallExtOutOfForce(m_values);
  TakeWallExtForm(m_values, &m_ext, &m_range);
  rbui::Ui().Beep();
  // The base is named because a plain accept() would come back here and ask again.
  rbui::CSuiteDialog::accept();
}

void CDlgWallExtension::reject() {
  rbui::Ui().Beep();
  rbui::CSuiteDialog::reject();
}
