/*
 * Two small dialogs that edit the filter and sort settings of the project list. Both are built
 * with the same helpers, show the values held in the CListSettings passed by reference, and hand
 * the user's choice to AcceptFilterChoice or AcceptSortChoice on OK or F12; the caller then
 * applies the settings to the rows. The settings object must outlive the dialog.
 */
#include "picker/dlgsearchsort.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "picker/projectlist.h"
#include "picker/projectselector.h"

namespace {

constexpr char kGroupTitle[] = "　条　件　設　定　";

// "条件無効" / "条件有効" in a group of their own.
QGroupBox* ConditionGroup(QWidget* parent, QRadioButton*& off, QRadioButton*& on) {
  auto* group = new QGroupBox(QString::fromUtf8(kGroupTitle), parent);
  auto* layout = new QHBoxLayout(group);
  // Qt makes radio buttons with the same parent exclude one another, so both get group as parent.
  // In CDlg_Sort this keeps on/off apart from the ascending/descending pair.
  off = new QRadioButton(QStringLiteral("条件無効"), group);
  on = new QRadioButton(QStringLiteral("条件有効"), group);
  layout->addWidget(off);
  layout->addWidget(on);
  return group;
}

// OK and cancel with their key labels; returns the OK button.
QPushButton* AddButtons(QDialog* dialog, QVBoxLayout* layout, const char* okText) {
  auto* grid = new QGridLayout;
  auto* ok = new QPushButton(QString::fromUtf8(okText), dialog);
  auto* cancel = new QPushButton(QStringLiteral("中　　断"), dialog);
  grid->addWidget(ok, 0, 0);
  grid->addWidget(cancel, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("F12"), dialog), 1, 0, Qt::AlignCenter);
  grid->addWidget(new QLabel(QStringLiteral("ESC"), dialog), 1, 1, Qt::AlignCenter);
  layout->addLayout(grid);
  // accept and reject are virtual, so a click runs the override in CDlg_Search or CDlg_Sort, with
  // its check or question, and not the plain closing of QDialog.
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return ok;
}

bool AskClose(const char* text) {
  return rbui::Ui().MessageBox(text, "操作確認", rbui::Buttons::YesNo, rbui::Icon::Question) ==
         rbui::Answer::Yes;
}

}  // namespace

CDlg_Search::CDlg_Search(CListSettings& settings, QWidget* parent)
    : CSuiteDialog(parent), m_settings(settings) {
  setWindowTitle(QStringLiteral("絞込・物件名検索"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ConditionGroup(this, m_off, m_on));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("名称入力"), this));
  m_text = new QLineEdit(this);
  m_text->setMinimumWidth(300);
  row->addWidget(m_text, 1);
  layout->addLayout(row);
  layout->addWidget(new QLabel(QStringLiteral("※入力された文字列を含む"), this));
  QPushButton* ok = AddButtons(this, layout, "絞込実行");

  (m_settings.filterEnabled ? m_on : m_off)->setChecked(true);
  m_text->setText(QString::fromStdString(m_settings.filterText));
  m_text->setEnabled(m_settings.filterEnabled != 0);
  // clicked, unlike toggled, is not emitted by setChecked, so restoring the state makes no beep.
  // The enabled state of the text field therefore has to be set by hand above.
  connect(m_off, &QRadioButton::clicked, this, &CDlg_Search::OnCondition);
  connect(m_on, &QRadioButton::clicked, this, &CDlg_Search::OnCondition);

  MapKey(Qt::Key_F12, ok);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2});
  SetEnterMovesFocus(true);
}

void CDlg_Search::OnCondition() {
  m_text->setEnabled(m_on->isChecked());
  rbui::Ui().Beep();
}

// A false from AcceptFilterChoice keeps the dialog open with the input in place. The text is
// passed even when the filter is off, as UTF-8, the encoding FilterProjectRows searches in.
void CDlg_Search::accept() {
  if (AcceptFilterChoice(m_settings, m_on->isChecked() ? 1 : 0, m_text->text().toStdString()))
    CSuiteDialog::accept();
}

// An answer other than Yes leaves the dialog open with its input. The choice is handed over just
// in accept, so a confirmed cancel keeps the previous settings.
void CDlg_Search::reject() {
  if (AskClose("絞込み設定を中断しますか？")) CSuiteDialog::reject();
}

// ---------------------------------------------------------------------------------------------

CDlg_Sort::CDlg_Sort(CListSettings& settings, QWidget* parent)
    : CSuiteDialog(parent), m_settings(settings) {
  setWindowTitle(QStringLiteral("並替条件設定"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ConditionGroup(this, m_off, m_on));
  auto* orderGroup = new QGroupBox(this);
  auto* orderLayout = new QHBoxLayout(orderGroup);
  m_ascending = new QRadioButton(QStringLiteral("昇　順"), orderGroup);
  m_descending = new QRadioButton(QStringLiteral("降　順"), orderGroup);
  orderLayout->addWidget(m_ascending);
  orderLayout->addWidget(m_descending);
  layout->addWidget(orderGroup);
  layout->addWidget(new QLabel(QStringLiteral("建設会社名基準"), this));
  QPushButton* ok = AddButtons(this, layout, "並替実行");

  (m_settings.sortEnabled ? m_on : m_off)->setChecked(true);
  (m_settings.sortDescending ? m_descending : m_ascending)->setChecked(true);
  // One order button stays checked while both are greyed out, so turning the sort on needs no new
  // choice of order.
  m_ascending->setEnabled(m_settings.sortEnabled != 0);
  m_descending->setEnabled(m_settings.sortEnabled != 0);
  connect(m_off, &QRadioButton::clicked, this, &CDlg_Sort::OnCondition);
  connect(m_on, &QRadioButton::clicked, this, &CDlg_Sort::OnCondition);

  MapKey(Qt::Key_F12, ok);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2});
  SetEnterMovesFocus(true);
}

void CDlg_Sort::OnCondition() {
  rbui::Ui().Beep();
  m_ascending->setEnabled(m_on->isChecked());
  m_descending->setEnabled(m_on->isChecked());
}

void CDlg_Sort::accept() {
  if (AcceptSortChoice(m_settings, m_on->isChecked() ? 1 : 0, m_descending->isChecked() ? 1 : 0))
    CSuiteDialog::accept();
}

void CDlg_Sort::reject() {
  if (AskClose("並替設定を中断しますか？")) CSuiteDialog::reject();
}
