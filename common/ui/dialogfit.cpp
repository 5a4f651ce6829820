#include "common/ui/dialogfit.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace rbui {

int TitleFitWidth(const QWidget& window) {
  if (window.windowTitle().trimmed().isEmpty()) return 0;
  QFont font = QApplication::font();
  font.setBold(true);
  const int text = QFontMetrics(font).horizontalAdvance(window.windowTitle());
  return std::min(text + kCaptionButtonsWidth, kMaxDialogWidth);
}

int NumberFieldWidth(const QLineEdit& edit, int digits) {
  const int frame =
      edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit)
                      : 0;
  const QMargins margins = edit.textMargins();
  // A line edit keeps 2 px inside its frame on either side; one digit more for the cursor.
  const int text = edit.fontMetrics().horizontalAdvance(QString(digits + 1, QLatin1Char('0')));
  return text + 2 * frame + 2 * 2 + margins.left() + margins.right();
}

void FitNumberField(QLineEdit& edit, int digits) {
  edit.setMinimumWidth(std::max(edit.minimumWidth(), NumberFieldWidth(edit, digits)));
  if (edit.maximumWidth() < edit.minimumWidth()) edit.setMaximumWidth(edit.minimumWidth());
}

int ListTextWidth(const QTableView& view, const QString& text) {
  // An item's text keeps the focus frame's margin and one pixel more on either side.
  const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
  return view.fontMetrics().horizontalAdvance(text) + 2 * margin + (view.showGrid() ? 1 : 0);
}

void FitListColumnToText(QTableView& view, int column, const QString& text) {
  const int wanted = ListTextWidth(view, text);
  if (view.columnWidth(column) < wanted) view.setColumnWidth(column, wanted);
}

int ListColumnsWidth(const QTableView& view) {
  const QHeaderView* vertical = view.verticalHeader();
  return view.horizontalHeader()->length() +
         (vertical->isVisibleTo(&view) ? vertical->width() : 0) + 2 * view.frameWidth() +
         view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
}

void FitListColumns(QTableView& view) {
  // The margins of the window's own layout (a window's are wider than a child's).
  const QWidget* window = view.window();
  const QStyle* style = window->style();
  const int widest = kMaxDialogWidth -
                     style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, window) -
                     style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, window);
  view.setMinimumWidth(std::min(ListColumnsWidth(view), widest));
}

int ListCellWidth(const QTableView& view, const QString& text) {
  // An item draws its text within the style's focus-frame margin and a pixel on either side;
  // the grid line takes a pixel of the column.
  const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
  return view.fontMetrics().horizontalAdvance(text) + 2 * margin + (view.showGrid() ? 1 : 0);
}

void FitListColumnTo(QTableView& view, int column, const std::vector<std::string>& texts) {
  int width = view.columnWidth(column);
  for (const std::string& text : texts)
    width = std::max(width, ListCellWidth(view, QString::fromStdString(text)));
  view.setColumnWidth(column, width);
}

void FitOnScreen(QDialog& dialog) {
  QLayout* layout = dialog.layout();
  if (layout == nullptr) return;
  layout->activate();
  QSize wanted = dialog.sizeHint().expandedTo(dialog.minimumSizeHint());
  if (wanted.width() <= kMaxDialogWidth && wanted.height() <= kMaxDialogHeight) return;

  // The last row of a box layout (the dialog's buttons) stays below the page, always in view.
  QLayoutItem* lastRow = nullptr;
  if (qobject_cast<QBoxLayout*>(layout) != nullptr && layout->count() > 1) {
    lastRow = layout->takeAt(layout->count() - 1);
    if (QLayout* row = lastRow->layout()) row->setParent(nullptr);
  }
  // The page takes the dialog's layout, and with it the controls laid out in it.
  auto* page = new QWidget;
  page->setLayout(layout);
  auto* scroll = new QScrollArea(&dialog);
  scroll->setObjectName("scrolledPage");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(page);
  auto* outer = new QVBoxLayout(&dialog);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll, 1);
  if (lastRow != nullptr) {
    auto* below = new QVBoxLayout;
    const QMargins margins = layout->contentsMargins();
    below->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
    below->addItem(lastRow);
    outer->addLayout(below);
  }
  // The control that takes the focus is scrolled into view.
  QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll, page](QWidget*, QWidget* now) {
    if (now != nullptr && page->isAncestorOf(now)) scroll->ensureWidgetVisible(now);
  });

  // Room for the scroll bar across the other direction when one direction has to scroll.
  wanted = page->sizeHint();
  if (lastRow != nullptr)
    wanted.rheight() += lastRow->sizeHint().height() + layout->contentsMargins().bottom();
  const int bar = dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (wanted.height() > kMaxDialogHeight) wanted.rwidth() += bar;
  if (wanted.width() > kMaxDialogWidth) wanted.rheight() += bar;
  dialog.setMinimumSize(0, 0);
  dialog.resize(std::min(wanted.width(), kMaxDialogWidth),
                std::min(wanted.height(), kMaxDialogHeight));
}

}  // namespace rbui
