/*
 * Builds the extension window and keeps three places in step: the program's settings (m_settings),
 * the working copy (m_values) and the controls. Each click on the check box or a radio runs
 * ReadControls, ClearOutOfForce and WriteControls in that order, so what was typed reaches
 * m_values before the rules change it and the result is shown again. Only accept carries m_values
 * on into m_settings. WithCalcTargetExtension makes a list's extension button open this window.
 */
#include "members/common/ui/dlgcalctarget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/platform/uiservices.h"
#include "members/common/ui/dlgmemberreglist.h"

CDlgCalcTarget::CDlgCalcTarget(CCalcTargetSettings& settings, const CMasterStore& masters,
                               ECalcTargetForm form, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_settings(settings), m_values(settings), m_form(form) {
  setWindowTitle(QStringLiteral("拡張機能"));
  const bool pedestal = form == ECalcTargetForm::Pedestal;
  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  // Enters the field in m_controls under the same id as its object name, which is how Control
  // finds it.
  auto edit = [this](int id) {
    auto* field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("edit%1").arg(id));
    field->setMaximumWidth(70);
    m_controls[id] = field;
    return field;
  };
  auto* layout = new QVBoxLayout(this);

  auto* target = new QGroupBox(QStringLiteral("計算対象設定"), this);
  auto* targetGrid = new QGridLayout(target);
  m_checkTarget = new QCheckBox(QStringLiteral("計算対象を指定する"), this);
  m_checkTarget->setObjectName(QStringLiteral("check1005"));
  m_controls[1005] = m_checkTarget;
  m_editTargetFrom = edit(1006);
  m_editTargetTo = edit(1007);
  targetGrid->addWidget(m_checkTarget, 0, 0, 1, 4);
  targetGrid->addWidget(m_editTargetFrom, 1, 0);
  targetGrid->addWidget(label("～"), 1, 1);
  targetGrid->addWidget(m_editTargetTo, 1, 2);
  targetGrid->addWidget(label("を対象とする。"), 1, 3);
  layout->addWidget(target);

  auto* part = new QGroupBox(QStringLiteral("仕分部位の変更"), this);
  auto* partGrid = new QGridLayout(part);
  m_groupChoice = new QButtonGroup(this);
  // The index here is also the radio's id in the group, and so the value of PartChoice: 0 is
  // radio1001, 1 is radio1002.
  const char* choices[2] = {pedestal ? "全て" : "仕訳無効（標準）", pedestal ? "指定範囲" : "仕訳指定"};
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(choices[i]), this);
    radio->setObjectName(QStringLiteral("radio%1").arg(1001 + i));
    m_controls[1001 + i] = radio;
    m_groupChoice->addButton(radio, i);
    partGrid->addWidget(radio, 0, 2 * i, 1, 2);
  }
  m_editPartFrom = edit(1003);
  m_editPartTo = edit(1004);
  m_comboPart = new QComboBox(this);
  m_comboPart->setObjectName(QStringLiteral("combo1000"));
  m_controls[1000] = m_comboPart;
  // This extra entry shifts the store's kinds by one in the pedestal form: PartSelection 1 is
  // m_Parts[0] there, but m_Parts[1] in the footing form.
  if (pedestal) m_comboPart->addItem(QStringLiteral("標準"));
  // The clamp keeps a negative or too large stored count from reading outside the first kMaxParts
  // entries.
  for (int i = 0; i < std::clamp(masters.m_nPartCount, 0, kMaxParts); ++i)
    m_comboPart->addItem(QString::fromStdString(masters.m_Parts[i].PartName));
  partGrid->addWidget(m_editPartFrom, 1, 0);
  partGrid->addWidget(label("～"), 1, 1);
  partGrid->addWidget(m_editPartTo, 1, 2);
  partGrid->addWidget(m_comboPart, 2, 0, 1, 3);
  partGrid->addWidget(label("とする"), 2, 3);
  layout->addWidget(part);

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  auto* ok = new QPushButton(QStringLiteral("登　録"), this);
  ok->setObjectName(QStringLiteral("button1"));
  auto* cancel = new QPushButton(QStringLiteral("中断(ESC)"), this);
  cancel->setObjectName(QStringLiteral("button2"));
  m_controls[1] = ok;
  m_controls[2] = cancel;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  connect(ok, &QPushButton::clicked, this, &CDlgCalcTarget::accept);
  connect(cancel, &QPushButton::clicked, this, &CDlgCalcTarget::reject);
  // clicked and idClicked come from the user only, not from setChecked, so WriteControls can set
  // the buttons without starting these handlers again.
  connect(m_checkTarget, &QCheckBox::clicked, this, &CDlgCalcTarget::OnTargetCheck);
  connect(m_groupChoice, &QButtonGroup::idClicked, this, &CDlgCalcTarget::OnPartChoice);
  MapKey(Qt::Key_F12, [this] { accept(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();

  // Must come before WriteControls, so that the window opens with values the rules have already
  // gone over.
  ClearOutOfForce(m_values, m_form, false);
  WriteControls();
}

QWidget* CDlgCalcTarget::Control(int id) const {
  auto found = m_controls.find(id);
  return found != m_controls.end() ? found->second : nullptr;
}

// Shows m_values and enables the fields from the same values, so the two cannot disagree.
void CDlgCalcTarget::WriteControls() {
  const CCalcTargetSettings& v = m_values;
  m_checkTarget->setChecked(v.TargetOn != 0);
  m_editTargetFrom->setText(QString::number(v.TargetFrom));
  m_editTargetTo->setText(QString::number(v.TargetTo));
  if (QAbstractButton* b = m_groupChoice->button(v.PartChoice)) b->setChecked(true);
  m_editPartFrom->setText(QString::number(v.PartFrom));
  m_editPartTo->setText(QString::number(v.PartTo));
  // A selection outside the list shows as no choice: 5 in a list of 4 entries becomes -1.
  // ReadControls then reads -1 back, so that is what accept stores.
  m_comboPart->setCurrentIndex(v.PartSelection >= 0 && v.PartSelection < m_comboPart->count()
                                   ? v.PartSelection
                                   : -1);
  const CCalcTargetStates states = CalcTargetStates(v, m_form);
  m_editTargetFrom->setEnabled(states.TargetRange);
  m_editTargetTo->setEnabled(states.TargetRange);
  m_editPartFrom->setEnabled(states.PartRange);
  m_editPartTo->setEnabled(states.PartRange);
  m_comboPart->setEnabled(states.PartCombo);
}

// Reads all or nothing: the values go into a copy, and the first number that ExchangeInt refuses
// returns false with m_values as it was. Disabled fields are read too.
bool CDlgCalcTarget::ReadControls() {
  CCalcTargetSettings v = m_values;
  if (!ExchangeInt(m_editTargetFrom, v.TargetFrom) || !ExchangeInt(m_editTargetTo, v.TargetTo) ||
      !ExchangeInt(m_editPartFrom, v.PartFrom) || !ExchangeInt(m_editPartTo, v.PartTo)) {
    return false;
  }
  v.TargetOn = m_checkTarget->isChecked() ? 1 : 0;
  // checkedId is -1 when no radio is checked; the former choice is then kept.
  if (m_groupChoice->checkedId() >= 0) v.PartChoice = m_groupChoice->checkedId();
  v.PartSelection = m_comboPart->currentIndex();
  m_values = v;
  return true;
}

void CDlgCalcTarget::OnTargetCheck() {
  if (!ReadControls()) return;
  rbui::Ui().Beep();
  ClearOutOfForce(m_values, m_form, false);
  WriteControls();
}

// The new choice is taken from the group by ReadControls; id only decides the beep. This is the
// one place that passes true to ClearOutOfForce.
void CDlgCalcTarget::OnPartChoice(int id) {
  if (!ReadControls()) return;
  // The footing form beeps for "仕訳指定" only, the footing-column form not at all.
  if (m_form == ECalcTargetForm::Footing && id == 1) rbui::Ui().Beep();
  ClearOutOfForce(m_values, m_form, true);
  WriteControls();
}

// With an unreadable number the window stays open and m_settings is untouched.
void CDlgCalcTarget::accept() {
  if (!ReadControls()) return;
  m_settings = m_values;
  rbui::Ui().Beep();
  rbui::CSuiteDialog::accept();
}

void CDlgCalcTarget::reject() { rbui::CSuiteDialog::reject(); }

// Replaces any MakeExtension the hooks already had. app and settings are captured by reference and
// must outlive the returned hooks; in return, each opening starts from what the last accepted one
// stored.
CMemberListHooks WithCalcTargetExtension(CMemberListHooks hooks, CMemberApp& app,
                                         CCalcTargetSettings& settings, ECalcTargetForm form) {
  hooks.MakeExtension = [&app, &settings, form](QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<CDlgCalcTarget>(settings, app, form, parent);
  };
  return hooks;
}
