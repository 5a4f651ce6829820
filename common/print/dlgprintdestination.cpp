#include "common/print/dlgprintdestination.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace rbprint {

CDlgPrintDestination::CDlgPrintDestination(const std::vector<std::string>& destinations,
                                           const std::string& current, QWidget* parent)
    : rbui::CSuiteDialog(parent) {
  setObjectName("printDestination");
  setWindowTitle(QStringLiteral("印刷先"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("印刷先を選択してください。"), this));
  m_list = new QListWidget(this);
  m_list->setObjectName("destinations");
  for (const std::string& d : destinations) m_list->addItem(QString::fromStdString(d));
  layout->addWidget(m_list);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_ok->setObjectName("ok");
  auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  cancel->setObjectName("cancel");
  buttons->addWidget(m_ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(m_list, &QListWidget::currentRowChanged, this,
          [this](int row) { m_ok->setEnabled(row >= 0); });
  SetEnterButton(m_ok);
  Select(current);
  if (m_list->currentRow() < 0 && m_list->count() > 0) m_list->setCurrentRow(0);
  m_ok->setEnabled(m_list->currentRow() >= 0);
  m_list->setFocus();
  resize(360, 240);
}

std::vector<std::string> CDlgPrintDestination::Destinations() const {
  std::vector<std::string> texts;
  for (int i = 0; i < m_list->count(); ++i) texts.push_back(m_list->item(i)->text().toStdString());
  return texts;
}

std::string CDlgPrintDestination::Chosen() const {
  const QListWidgetItem* item = m_list->currentItem();
  return item ? item->text().toStdString() : std::string();
}

void CDlgPrintDestination::Select(const std::string& destination) {
  for (int i = 0; i < m_list->count(); ++i)
    if (m_list->item(i)->text().toStdString() == destination) m_list->setCurrentRow(i);
}

}  // namespace rbprint
