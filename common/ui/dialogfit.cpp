#include "common/ui/dialogfit.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLayout>
#include <QScrollArea>
#include <QStyle>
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
