/*
 * Shows a dialog's pages by running its own print routines on a printer that feeds the preview
 * widget. StartPreview builds the window, the widget's paintRequested signal leads to PaintPages,
 * and that calls the owner's begin, page and end routines in turn. Owner and window point at each
 * other, and whichever goes first clears the link, so no routine of a departed owner is called. A
 * setting fault leads to a message instead of pages.
 */
#include "common/print/viewprintpreview.h"

#include <QAction>
#include <QCloseEvent>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

#include "common/platform/uiservices.h"

namespace rbprint {

namespace {
const CPrintPage kPreviewPage = CPrintPage::A4(QPageLayout::Landscape);

// A setting the preview's routines could not read, told as the settings windows tell it.
void TellSettingFault(const std::string& fault) {
  rbui::Ui().MessageBox(fault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
}
}  // namespace

CPreviewOwner::~CPreviewOwner() {
  // The link is cleared before the delete, so Detach, run by the window's destructor, finds
  // nothing to clear in the owner.
  if (CViewPrintPreview* preview = m_preview.data()) {
    m_preview.clear();
    delete preview;
  }
}

CViewPrintPreview* CViewPrintPreview::StartPreview(CPreviewOwner& owner, QWidget* returnTo,
                                                   const QString& caption) {
  if (CViewPrintPreview* open = owner.Preview()) {
    open->raise();
    open->activateWindow();
    return open;
  }
  if (const std::string fault = owner.SettingFault(); !fault.empty()) {
    TellSettingFault(fault);
    return nullptr;
  }
  auto* preview = new CViewPrintPreview(owner, returnTo);
  owner.m_preview = preview;
  preview->setWindowTitle(caption);
  preview->showMaximized();
  preview->raise();
  preview->activateWindow();
  return preview;
}

CViewPrintPreview::CViewPrintPreview(CPreviewOwner& owner, QWidget* returnTo)
    // A window of its own that belongs to `returnTo`: it takes input while a modal dialog of
    // the owner's is open and goes when that window goes.
    : QWidget(returnTo, Qt::Window),
      m_owner(&owner),
      m_returnTo(returnTo),
      m_printer(QPrinter::HighResolution) {
  // close() therefore also destroys the window, but only once control is back in the event loop;
  // code after close() may still use its members.
  setAttribute(Qt::WA_DeleteOnClose);
  ApplyPrintPage(m_printer, kPreviewPage);
  m_view = new QPrintPreviewWidget(&m_printer, this);
  connect(m_view, &QPrintPreviewWidget::paintRequested, this,
          [this](QPrinter* printer) { PaintPages(printer); });

  auto* bar = new QToolBar(this);
  bar->addAction(QStringLiteral("印刷"), this, [this] { OnPrint(); });
  bar->addSeparator();
  bar->addAction(QStringLiteral("前頁"), m_view, [this] {
    m_view->setCurrentPage(m_view->currentPage() - 1);
  });
  bar->addAction(QStringLiteral("次頁"), m_view, [this] {
    m_view->setCurrentPage(m_view->currentPage() + 1);
  });
  bar->addAction(QStringLiteral("拡大"), m_view, [this] { m_view->zoomIn(); });
  bar->addAction(QStringLiteral("縮小"), m_view, [this] { m_view->zoomOut(); });
  bar->addAction(QStringLiteral("全体"), m_view, [this] { m_view->fitInView(); });
  bar->addSeparator();
  bar->addAction(QStringLiteral("閉じる"), this, [this] { close(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar);
  layout->addWidget(m_view, 1);
}

// A window deleted along with its parent gets no close event, so the link is dropped here too.
CViewPrintPreview::~CViewPrintPreview() { Detach(); }

void CViewPrintPreview::Detach() {
  if (m_owner && m_owner->m_preview.data() == this) m_owner->m_preview.clear();
  // Makes a second call do nothing: the destructor of a closed window cannot clear a newer preview
  // of the same owner.
  m_owner = nullptr;
}

void CViewPrintPreview::PaintPages(QPrinter* printer) {
  if (!m_owner) return;
  // The owner's routines see the page they print on: landscape A4.
  ApplyPrintPage(*printer, kPreviewPage);
  QPainter dc(printer);
  if (!dc.isActive()) return;
  CPrintInfo info;
  info.m_rectDraw = QRect(0, 0, printer->width(), printer->height());
  info.m_pDevice = printer;
  m_owner->BeginPrinting(dc, info);
  if (std::string fault = m_owner->SettingFault(); !fault.empty()) {
    // Told once the preview has closed, outside the paint of its pages.
    m_owner->EndPrinting(dc, info);
    if (std::exchange(m_bFaultTold, true)) return;
    // With `this` as context the call is dropped if the window is destroyed before the timer
    // fires.
    QTimer::singleShot(0, this, [this, fault = std::move(fault)] {
      close();
      TellSettingFault(fault);
    });
    return;
  }
  int drawn = 0;
  for (int page = info.m_nMinPage; page <= info.m_nMaxPage; ++page) {
    // The painter already stands on the first page, so newPage runs only between pages: pages 1 to
    // 3 need two calls. A refused page ends the loop, yet EndPrinting still runs.
    if (drawn > 0 && !printer->newPage()) break;
    info.m_nCurPage = page;
    m_owner->PrintPage(dc, info);
    ++drawn;
  }
  m_owner->EndPrinting(dc, info);
}

void CViewPrintPreview::UpdatePreview() { m_view->updatePreview(); }

int CViewPrintPreview::PageCount() const { return m_view->pageCount(); }

void CViewPrintPreview::OnPrint() {
  // Taken before close(), which sets m_owner to null through Detach.
  CPreviewOwner* owner = m_owner;
  close();
  if (owner) owner->PrintFromPreview();
}

void CViewPrintPreview::closeEvent(QCloseEvent* event) {
  Detach();
  QWidget::closeEvent(event);
  if (QWidget* back = m_returnTo.data()) {
    back->raise();
    back->activateWindow();
  }
}

}  // namespace rbprint
