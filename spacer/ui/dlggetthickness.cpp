/*
 * Asks for one depth value and hands it back in m_nDepth, which the caller reads after the dialog
 * closes as accepted, as CDlgSectionList does.
 */
#include "spacer/ui/dlggetthickness.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgGetThickness::CDlgGetThickness(QWidget* parent) : rbui::CSuiteDialog(parent) {
  setWindowTitle("ベース下長（杭）の指定");
  // The field starts at m_nDepth's initial 0, so confirming without typing returns a depth of 0.
  m_editDepth = new QLineEdit(QString::number(m_nDepth));
  m_editDepth->setAlignment(Qt::AlignRight);
  m_btnOK = new QPushButton("登　　録");
  m_btnCancel = new QPushButton("中　　断");
  for (QPushButton* b : {m_btnOK, m_btnCancel}) b->setAutoDefault(false);
  auto* field = new QGridLayout;
  field->addWidget(new QLabel("ベース下端長"), 0, 0);
  field->addWidget(m_editDepth, 0, 1);
  field->addWidget(new QLabel("mm"), 0, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_btnOK);
  buttons->addWidget(m_btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(field);
  layout->addLayout(buttons);

  SetEnterMovesFocus(true);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F10});
  connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CDlgGetThickness::OnOK() {
  StampKeyTime();
  // Text that is not an integer keeps the dialog open for another try.
  if (!ExchangeInt(m_editDepth, m_nDepth)) return;
  accept();
}

void CDlgGetThickness::OnCancel() {
  StampKeyTime();
  // The typed text is not read on this path, so callers must check the dialog result before using
  // m_nDepth.
  QDialog::reject();
}

void CDlgGetThickness::reject() { OnCancel(); }
