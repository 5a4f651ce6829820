/*
 * Builds the tag confirmation dialog and carries its choices between widgets and members. The
 * constructor lays out the widgets, SetUp fills in the count and both choices, and OnOK reads the
 * radios and texts back before it closes with accept. The caller runs SetUp before the dialog
 * opens and asks the getters or Range afterwards. Leaving through reject writes no member, so the
 * getters then still give what they gave before.
 */
#include "output/ui/dlgtagconfirm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>

#include "common/platform/uiservices.h"

CDlgTagOutputConfirm::CDlgTagOutputConfirm(QWidget* parent) : rbui::CSettingsDialog(parent) {
  setWindowTitle(QStringLiteral(" 絵 符 出 力 確 認"));
  auto* countRow = new QHBoxLayout;
  m_editCount = new QLineEdit(this);
  m_editCount->setObjectName("edit1024");
  m_editCount->setReadOnly(true);
  // Display only: without focus it is passed over when the keys move through the fields.
  m_editCount->setFocusPolicy(Qt::NoFocus);
  countRow->addWidget(new QLabel(QStringLiteral("出力対象の絵符は"), this));
  countRow->addWidget(m_editCount);
  countRow->addWidget(new QLabel(QStringLiteral("件あります。"), this));

  auto* rangeBox = new QGroupBox(QStringLiteral("出力指定"), this);
  auto* rangeGrid = new QGridLayout(rangeBox);
  m_radioAll = new QRadioButton(QStringLiteral("全て出力"), rangeBox);
  m_radioRange = new QRadioButton(QStringLiteral("範囲指定"), rangeBox);
  m_radioAll->setObjectName("radio1025");
  m_radioRange->setObjectName("radio1026");
  m_editFrom = new QLineEdit(rangeBox);
  m_editTo = new QLineEdit(rangeBox);
  m_editFrom->setObjectName("edit1027");
  m_editTo->setObjectName("edit1028");
  rangeGrid->addWidget(m_radioAll, 0, 0);
  rangeGrid->addWidget(m_radioRange, 1, 0);
  rangeGrid->addWidget(new QLabel(QStringLiteral("指定範囲(通番)"), rangeBox), 0, 1, 1, 3);
  rangeGrid->addWidget(m_editFrom, 1, 1);
  rangeGrid->addWidget(new QLabel(QStringLiteral("～"), rangeBox), 1, 2);
  rangeGrid->addWidget(m_editTo, 1, 3);

  // The stock-item radios are a group of their own (not tied to the range radios).
  auto* stockBox = new QGroupBox(this);
  auto* stockRow = new QVBoxLayout(stockBox);
  m_radioNoStock = new QRadioButton(QStringLiteral("定尺項目印字無し"), stockBox);
  m_radioStock = new QRadioButton(QStringLiteral("定尺項目印字有り"), stockBox);
  m_radioNoStock->setObjectName("radio1029");
  m_radioStock->setObjectName("radio1030");
  stockRow->addWidget(m_radioNoStock);
  stockRow->addWidget(m_radioStock);

  auto* keys = new QGridLayout;
  m_btnOK = AddKeyButton(keys, 0, 1, "実行", "F11");
  m_btnCancel = AddKeyButton(keys, 1, 2, "中断", "ESC");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(countRow);
  layout->addWidget(rangeBox);
  layout->addWidget(stockBox);
  layout->addLayout(keys);
  connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  MapKey(Qt::Key_F11, m_btnOK);
  SetEnterMovesFocus(true);
  StampKeyTime();  // an Enter right after opening is not taken
}

void CDlgTagOutputConfirm::SetUp(long count, int rangeChoice, int stockChoice) {
  char text[32];
  // A count of 42 shows as three spaces and 42. More than five digits widen the text, and 32 bytes
  // hold any long.
  std::snprintf(text, sizeof text, "%5ld", count);
  m_editCount->setText(QString::fromUtf8(text));
  m_nRangeChoice = rangeChoice;
  m_nStockChoice = stockChoice;
  // In a newly built dialog a choice other than 0 or 1 checks neither radio of its pair; OnOK then
  // gives -1 for that pair unless the user picks one.
  m_radioAll->setChecked(rangeChoice == 0);
  m_radioRange->setChecked(rangeChoice == 1);
  m_radioNoStock->setChecked(stockChoice == 0);
  m_radioStock->setChecked(stockChoice == 1);
}

void CDlgTagOutputConfirm::OnOK() {
  rbui::Ui().Beep();
  m_nRangeChoice = m_radioRange->isChecked() ? 1 : m_radioAll->isChecked() ? 0 : -1;
  m_nStockChoice = m_radioStock->isChecked() ? 1 : m_radioNoStock->isChecked() ? 0 : -1;
  // Both texts are kept as typed, even when all tags are chosen. Range hands them to TagRangeOf
  // together with the choice, so no check happens here.
  m_strFrom = m_editFrom->text().toStdString();
  m_strTo = m_editTo->text().toStdString();
  accept();
}

void CDlgTagOutputConfirm::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}
