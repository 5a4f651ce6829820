#include "output/ui/dialogparts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "common/platform/uiservices.h"

namespace outputui {

namespace {

bool AskYes(const char* question) {
  return rbui::Ui().MessageBox(question, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                               rbui::Icon::Question) == rbui::Answer::Yes;
}

}  // namespace

bool AskRegister() { return AskYes("登録しますか？"); }

bool AskCancel() { return AskYes("中断しますか？"); }

QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> left,
                       std::initializer_list<QWidget*> right) {
  auto* row = new QHBoxLayout;
  for (QWidget* widget : left) row->addWidget(widget);
  row->addStretch();
  for (QWidget* widget : right) row->addWidget(widget);
  return row;
}

QGroupBox* TotalBox(const char* title, QLineEdit* kind, QLineEdit* total, const char* unit) {
  auto* box = new QGroupBox(title);
  auto* row = new QHBoxLayout(box);
  row->addWidget(kind);
  row->addWidget(total);
  row->addWidget(new QLabel(unit));
  return box;
}

QTableWidget* ListTable() {
  auto* list = new QTableWidget;
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setShowGrid(true);
  list->verticalHeader()->hide();
  return list;
}

}  // namespace outputui
