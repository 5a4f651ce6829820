#include "output/ui/dialogparts.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>

#include "common/platform/uiservices.h"

namespace outputui {

void DrawAnchored(QPainter& dc, int x, int y, const QString& text, EHAlign h, EVAlign v) {
  const QFontMetrics metrics(dc.font());
  const int width = metrics.horizontalAdvance(text);
  const int height = metrics.height();
  int left = x;
  if (h == EHAlign::Centre) left = x - width / 2;
  if (h == EHAlign::Right) left = x - width;
  const int top = v == EVAlign::Top ? y : y - height;
  dc.drawText(QRect(left, top, width + 1, height), Qt::AlignLeft | Qt::AlignTop, text);
}

QString CutToWidth(const QPainter& dc, const QString& text, int width) {
  if (width < 1) return QString();
  return QFontMetrics(dc.font()).elidedText(text, Qt::ElideRight, width);
}

void DrawFitted(QPainter& dc, int x, int y, const QString& text, int width, EHAlign h,
                EVAlign v) {
  if (width < 1) return;
  const double advance = QFontMetricsF(dc.font()).horizontalAdvance(text);
  if (advance <= width) {
    DrawAnchored(dc, x, y, text, h, v);
    return;
  }
  // The painter's scale shrinks the glyphs by any factor, where a font's whole pixel sizes
  // would leave a narrow cell's text too wide or needlessly small.
  const double factor = width / advance;
  dc.save();
  dc.translate(x, y);
  dc.scale(factor, factor);
  DrawAnchored(dc, 0, 0, text, h, v);
  dc.restore();
}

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
