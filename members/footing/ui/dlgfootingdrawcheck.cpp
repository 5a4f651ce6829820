/*
 * Builds a small dialog with two check boxes that choose which bars the footing plan shows, and
 * hands the choice back as two flags. SetFlags writes the caller's choice to both the flags and
 * the boxes. OnRegister copies the boxes back to the flags before it accepts, so after a cancel
 * the flags still hold what the caller set.
 */
#include "members/footing/ui/dlgfootingdrawcheck.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDlgFootingDrawCheck::CDlgFootingDrawCheck(QWidget* parent) : rbui::CSuiteDialog(parent) {
  setWindowTitle(QStringLiteral("描画確認"));
  auto* layout = new QVBoxLayout(this);
  m_boxBase = new QCheckBox(QStringLiteral("ベース筋描画"), this);
  m_boxBase->setObjectName(QStringLiteral("check2543"));
  m_boxSkirt = new QCheckBox(QStringLiteral("袴筋描画"), this);
  m_boxSkirt->setObjectName(QStringLiteral("check2544"));
  layout->addWidget(m_boxBase);
  layout->addWidget(m_boxSkirt);
  auto* keys = new QGridLayout;
  layout->addLayout(keys);
  m_buttonRegister = new QPushButton(QStringLiteral("登録"), this);
  m_buttonRegister->setObjectName(QStringLiteral("button1"));
  m_buttonCancel = new QPushButton(QStringLiteral("中断"), this);
  m_buttonCancel->setObjectName(QStringLiteral("button2"));
  keys->addWidget(m_buttonRegister, 0, 0);
  keys->addWidget(m_buttonCancel, 0, 1);
  keys->addWidget(new QLabel(QStringLiteral("F12"), this), 1, 0, Qt::AlignCenter);
  keys->addWidget(new QLabel(QStringLiteral("ESC"), this), 1, 1, Qt::AlignCenter);
  connect(m_buttonRegister, &QPushButton::clicked, this, &CDlgFootingDrawCheck::OnRegister);
  connect(m_buttonCancel, &QPushButton::clicked, this, &CDlgFootingDrawCheck::reject);

  // The key is tied to the button, so F12 and a click share one path through OnRegister; the
  // captions placed beneath the buttons are only text.
  MapKey(Qt::Key_F12, m_buttonRegister);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();
}

void CDlgFootingDrawCheck::SetFlags(bool baseBars, bool skirtBars) {
  m_bBase = baseBars;
  m_bSkirt = skirtBars;
  m_boxBase->setChecked(baseBars);
  m_boxSkirt->setChecked(skirtBars);
}

void CDlgFootingDrawCheck::OnRegister() {
  m_bBase = m_boxBase->isChecked();
  m_bSkirt = m_boxSkirt->isChecked();
  accept();
}

// An id other than 1 or 2 gives a null pointer.
QPushButton* CDlgFootingDrawCheck::Button(int id) const {
  return id == 1 ? m_buttonRegister : id == 2 ? m_buttonCancel : nullptr;
}
