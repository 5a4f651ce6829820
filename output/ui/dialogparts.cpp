#include "output/ui/dialogparts.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/print/printjob.h"
#include "output/detailsheet.h"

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
                EVAlign v, double narrowest) {
  if (width < 1) return;
  const double advance = QFontMetricsF(dc.font()).horizontalAdvance(text);
  if (advance <= width) {
    DrawAnchored(dc, x, y, text, h, v);
    return;
  }
  // The painter's scale shrinks the glyphs by any factor, where a font's whole pixel sizes
  // would leave a narrow cell's text too wide or needlessly small. Across, the text takes the
  // whole factor; its height only what narrowing down to `narrowest` leaves.
  const rbtext::CTextFit fit = rbtext::FitTextScale(advance, width, narrowest);
  // Shrunk about its baseline, which stays where the text would sit unshrunk: a fitted cell
  // stands on the same line as the other cells of its row.
  const QFontMetrics metrics(dc.font());
  const int top = v == EVAlign::Top ? y : y - metrics.height();
  const int baseline = top + metrics.ascent();
  dc.save();
  dc.translate(x, baseline);
  dc.scale(fit.across, fit.height);
  DrawAnchored(dc, 0, -metrics.ascent(), text, h, EVAlign::Top);
  dc.restore();
}

namespace {

bool AskYes(const char* question) {
  return rbui::Ui().MessageBox(question, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                               rbui::Icon::Question) == rbui::Answer::Yes;
}

}  // namespace

bool TellEmptyTakeoff(const COutputApp& app, EEmptyOutput output) {
  if (!app.AmountRows.empty()) return false;
  std::string why;
  {
    rbui::CWaitCursor wait;
    why = EmptyTakeoffText(app);
  }
  if (output == EEmptyOutput::Print) {
    ReportPrintOutcome(EPrintOutcome::Empty, true, why);
  } else {
    // Told as a print without pages is (ReportPrintOutcome).
    rbui::Ui().MessageBox(std::string(kMsgNoWorkbookData) + "\n" + why, rbui::kCaptionConfirm,
                          rbui::Buttons::Ok, rbui::Icon::Warning);
  }
  return true;
}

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

CTotalRowTable::CTotalRowTable(QTableWidget& list, QWidget* parent)
    : QTableWidget(parent), m_list(list) {
  setObjectName(QStringLiteral("totalRow"));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
  setShowGrid(true);
  verticalHeader()->hide();
  horizontalHeader()->hide();
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setRowCount(1);
  setFixedHeight(verticalHeader()->defaultSectionSize() + 2 * frameWidth());
  // Across, the row moves with the list; its columns take the list's widths.
  connect(m_list.horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(),
          &QScrollBar::setValue);
  connect(m_list.horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int, int width) { setColumnWidth(column, width); });
  connect(m_list.verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { FollowList(); });
}

void CTotalRowTable::ShowRow(const QStringList& cells,
                             const std::function<Qt::Alignment(int)>& alignment) {
  clear();
  setRowCount(1);
  setColumnCount(static_cast<int>(cells.size()));
  for (int c = 0; c < columnCount(); ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    item->setTextAlignment(alignment(c));
    setItem(0, c, item);
    setColumnWidth(c, m_list.columnWidth(c));
  }
  FollowList();
}

void CTotalRowTable::FollowList() {
  // The list's vertical scroll bar narrows its rows; the total row keeps the same width beside
  // it, so the columns stay in line.
  const QScrollBar* bar = m_list.verticalScrollBar();
  const bool shown = m_list.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
                     (m_list.verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
                      bar->maximum() > bar->minimum());
  m_barRoom = shown ? bar->sizeHint().width() : 0;
  updateGeometries();
  horizontalScrollBar()->setValue(m_list.horizontalScrollBar()->value());
}

void CTotalRowTable::updateGeometries() {
  QTableWidget::updateGeometries();
  setViewportMargins(0, 0, m_barRoom, 0);
}

}  // namespace outputui
