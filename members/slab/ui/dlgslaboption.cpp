/*
 * Fills the controls of the slab list's extension settings and carries values between them and the
 * working copy m_values. A click on the classification radios or the range box reads the controls
 * into the copy, clears what is no longer in force and writes the copy back. The caller's settings
 * are assigned in one place, at the end of accept().
 */
#include "members/slab/ui/dlgslaboption.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"

COption::COption(CSlabExtSettings& ext, const CMasterStore& masters, QWidget* parent)
    : rbui::COptionsDialog(parent), m_ext(ext), m_values(ext) {
  setWindowTitle(QStringLiteral("拡張"));
  CSlabExtSettings& v = m_values;
  BindEdits({{1049, &v.RangeFrom}, {1050, &v.RangeTo}, {1045, &v.ClassFrom}, {1046, &v.ClassTo}});
  BindRadios({1043, 1044}, &v.ClassifyOn);
  BindChecks({{1048, &v.RangeOn}, {1042, &v.NoTopJoin}, {1051, &v.SplitUpperLower}});
  SetUnchosenRadioKeepsValue(true);

  const CColumns columns = BuildColumns();
  QVBoxLayout* g = Group(columns.left, "計算範囲指定");
  Row(g, {BoundCheck(1048, "計算対象を設定")});
  Row(g, {BoundEdit(1049), Label("～"), BoundEdit(1050), Label("を対象")});
  g = Group(columns.left, "計算指定");
  Row(g, {BoundCheck(1042, "強制的にトップを繋げない")});
  g = Group(columns.right, "仕訳計算指定");
  Row(g, {BoundRadio(1043, "仕訳無効"), BoundRadio(1044, "仕訳有効")});
  Row(g, {BoundEdit(1045), Label("～"), BoundEdit(1046), Label("を")});
  Row(g, {PartCombo(1047, &v.ClassKind, masters), Label("として計算する。")});
  g = Group(columns.right, "上下筋仕訳");
  Row(g, {BoundCheck(1051, "上下筋の仕訳有効")});
  columns.buttons->addStretch();
  QPushButton* ok = AddButton(columns.buttons, 1, "登  録");
  QPushButton* cancel = AddButton(columns.buttons, 2, "中  断");
  connect(ok, &QPushButton::clicked, this, &COption::accept);
  connect(cancel, &QPushButton::clicked, this, &COption::reject);

  // Clears the copy before the first display, so no value shows that its switch has put out of
  // force; the caller's settings are not touched here.
  ClearSlabExtOutOfForce(m_values);
  WriteControls();
  // These signals answer clicks by the user and not setChecked, so refilling the controls cannot
  // call OnChoice again.
  connect(RadioGroup(&v.ClassifyOn), &QButtonGroup::idClicked, this, [this](int) { OnChoice(); });
  connect(qobject_cast<QCheckBox*>(Control(1048)), &QCheckBox::clicked, this,
          [this] { OnChoice(); });

  MapKey(Qt::Key_F12, [this] { accept(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();
}

void COption::WriteControls() {
  WriteBound();
  const CSlabExtStates states = SlabExtStates(m_values);
  for (int id : {1049, 1050}) Control(id)->setEnabled(states.Range);
  for (int id : {1045, 1046, 1047}) Control(id)->setEnabled(states.Classify);
}

// If the controls cannot be read, the choice stops here: nothing is cleared and the inputs keep
// their enabled state.
void COption::OnChoice() {
  if (!ReadBound()) return;
  rbui::Ui().Beep();
  ClearSlabExtOutOfForce(m_values);
  WriteControls();
}

void COption::accept() {
  if (!ReadBound()) return;
  if (rbui::Ui().MessageBox(kMsgSlabExtAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  // ReadBound has just refilled the copy from the controls, so it is cleared once more before it
  // becomes the caller's.
  ClearSlabExtOutOfForce(m_values);
  rbui::Ui().Beep();
  m_ext = m_values;
  rbui::CSuiteDialog::accept();
}

void COption::reject() {
  if (rbui::Ui().MessageBox(kMsgSlabExtCancelAsk, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  rbui::CSuiteDialog::reject();
}
