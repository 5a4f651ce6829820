/*
 * Connects the menu commands to the document and paints the document's current page in a scrolling
 * canvas. Commands are actions kept by id in m_actions, so menu items, window shortcuts and
 * RunCommand reach the same handler. The document answers through the two hooks the frame sets,
 * m_OnRedraw and m_OnTitle; a redraw schedules a canvas paint, which runs DrawPage. The zoom is
 * held by both view and document, and DrawPage adopts the document's value when they differ. Frame
 * and view keep references to the document, which therefore has to outlive them.
 */
#include "drawing/ui/mainframe.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinterInfo>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

#include "common/platform/uiservices.h"
#include "common/ui/dlgabout.h"
#include "common/ui/dlgprocdatacheck.h"
#include "common/ui/procdatamasters.h"
#include "drawing/ui/dlgselectmember.h"
#include "drawing/ui/dlgselectsavecadfolder.h"
#include "drawing/ui/dlgsheetsettings.h"
#include "drawing/ui/sheetprint.h"
#include "drawing/ui/dlgtitleitems.h"
#include "drawing/ui/qtsheetpainter.h"

namespace {

// The window title part of the program's template.
constexpr char kProgramName[] = "BarSheets";

}  // namespace

// The sheet itself inside the scroll area, sized to the sheet at the current zoom.
class CSheetCanvas : public QWidget {
 public:
  CSheetCanvas(CBarSheetsView& view, QWidget* parent) : QWidget(parent), m_view(view) {
    setObjectName(QStringLiteral("sheet"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
  }

 protected:
  // Passes the whole canvas size, not just the exposed part, because the page is centred in that
  // size. The count goes up before drawing, so Repaints() includes the paint in progress.
  void paintEvent(QPaintEvent*) override {
    ++m_view.m_repaints;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    m_view.DrawPage(painter, m_view.PixelsPerUnit(), size());
  }

 private:
  CBarSheetsView& m_view;
};

CBarSheetsView::CBarSheetsView(CBarSheetsDoc& doc, QWidget* parent)
    : QScrollArea(parent), m_doc(doc) {
  setObjectName(QStringLiteral("view"));
  setAlignment(Qt::AlignCenter);
  setBackgroundRole(QPalette::Dark);
  // The canvas has to exist before UpdateScrollSizes at the end of this constructor, which sizes
  // it through m_canvas. setWidget makes the scroll area its owner, so it is not deleted by hand.
  m_canvas = new CSheetCanvas(*this, this);
  setWidget(m_canvas);
  m_hasPrinter = !QPrinterInfo::defaultPrinter().isNull();
  // Told once the frame is up: the box then stands over the program's own window, raised and
  // active, not under the window that started the program.
  if (!m_hasPrinter)
    QTimer::singleShot(0, this, [this] {
      QWidget* frame = window();
      frame->raise();
      frame->activateWindow();
      rbui::Ui().MessageBox(kMsgNoPrinter, kBarSheetsTitle);
    });
  UpdateScrollSizes();
}

// An inch is 254 units of 0.1 mm. At 96 dpi this gives 96 / 254 = 0.378 pixels per unit, so a
// width of 4200 units (420 mm) takes 1587 pixels after truncation.
double CBarSheetsView::PixelsPerUnit() const { return m_canvas->logicalDpiX() / 254.0; }

void CBarSheetsView::UpdateScrollSizes() {
  const rbdraw::CScrollSize size = ScrollSize();
  const double k = PixelsPerUnit();
  // A window larger than the sheet is filled; the page centres the sheet in it.
  const QSize port = viewport()->size();
  // Each axis is decided alone: a sheet 600 pixels wide in a viewport of 980 gets a canvas 980
  // wide, while a sheet higher than the viewport keeps its own height and scrolls.
  m_canvas->setFixedSize(std::max(static_cast<int>(size.cx * k), port.width()),
                         std::max(static_cast<int>(size.cy * k), port.height()));
}

// The canvas size is fixed from the viewport size, so it has to be worked out again whenever the
// window changes; otherwise an enlarged window would show bare background around the old canvas.
void CBarSheetsView::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  UpdateScrollSizes();
}

void CBarSheetsView::ApplyZoom() {
  UpdateScrollSizes();
  // The hook is empty until the frame's constructor has set it, and calling an empty std::function
  // would throw.
  if (m_doc.m_OnRedraw) m_doc.m_OnRedraw();
}

// The document's zoom is written last. That works because the redraw hook only schedules a paint:
// by the time DrawPage compares the two values they agree. With a hook that painted at once,
// DrawPage would still find the old zoom in the document and put the view back to it.
void CBarSheetsView::SetZoom(double zoom) {
  m_ZoomFactor = zoom;
  ApplyZoom();
  m_doc.m_ZoomFactor = m_ZoomFactor;
}

// The step starts from the document's zoom, not from m_ZoomFactor, which may still hold its
// initial 0.5 if nothing has been drawn yet.
void CBarSheetsView::OnZoomIn() { SetZoom(rbdraw::ZoomIn(m_doc.m_ZoomFactor)); }
void CBarSheetsView::OnZoomOut() { SetZoom(rbdraw::ZoomOut(m_doc.m_ZoomFactor)); }
void CBarSheetsView::OnZoomStandard() { SetZoom(rbdraw::kStandardZoom); }

void CBarSheetsView::DrawPage(QPainter& painter, double pixelsPerUnit, QSize window) {
  // The first drawing takes the document's zoom.
  if (m_ZoomFactor != m_doc.m_ZoomFactor) {
    // Also catches a zoom changed in the document later on. The resize comes in the middle of a
    // paint: this pass still draws into the old `window` size, and the changed canvas size brings
    // another paint.
    m_ZoomFactor = m_doc.m_ZoomFactor;
    UpdateScrollSizes();
  }
  // The window's top left is the device origin and logical (0, 0).
  rbdraw::CQtSheetPainter sheet(painter, pixelsPerUnit, QPointF(0, 0));
  // The window size goes to the page in logical units, cut to whole ones: 1000 pixels at 96 dpi
  // are 2645 units.
  const rbdraw::CScrollRequest request =
      m_sheet.OnDraw(&sheet, &m_doc, static_cast<int>(window.width() / pixelsPerUnit),
                     static_cast<int>(window.height() / pixelsPerUnit));
  if (!request.wanted) return;
  // The scroll moves the sheet, which repaints it: done after this paint, not inside it.
  const QPoint target(static_cast<int>(request.x * pixelsPerUnit),
                      static_cast<int>(-request.y * pixelsPerUnit));
  // The target is captured by value because this call has returned by the time the queued scroll
  // runs. The y above changes sign since logical y falls towards the bottom of the sheet while the
  // scroll bar grows: y = -500 at 96 dpi scrolls to 188.
  QMetaObject::invokeMethod(this, [this, target] { ScrollTo(target); }, Qt::QueuedConnection);
}

// The bars limit a value to their range, so a target near the sheet's far edge scrolls only as far
// as possible, and an axis that fits the window stays at 0.
void CBarSheetsView::ScrollTo(QPoint target) {
  if (horizontalScrollBar()->value() != target.x()) horizontalScrollBar()->setValue(target.x());
  if (verticalScrollBar()->value() != target.y()) verticalScrollBar()->setValue(target.y());
}

QPoint CBarSheetsView::ScrollPosition() const {
  return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

CMainFrame::CMainFrame(CBarSheetsApp& app, CBarSheetsDoc& doc, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_doc(doc), m_runModal([](QDialog& d) { return d.exec(); }) {
  m_view = new CBarSheetsView(doc, this);
  setCentralWidget(m_view);
  BuildMenu();
  // The status bar: the message pane, then kana lock, caps lock, num lock and scroll lock.
  QStatusBar* bar = statusBar();
  bar->showMessage(QStringLiteral("レディ"));
  for (const char* pane : {"カナ", "CAP", "NUM", "SCRL"}) {
    auto* label = new QLabel(QString::fromUtf8(pane), bar);
    label->setObjectName(QStringLiteral("pane_%1").arg(QString::fromUtf8(pane)));
    bar->addPermanentWidget(label);
  }
  // update() merges several requests into one later paint, so the document may ask for a redraw
  // repeatedly within one command without drawing the page each time.
  m_doc.m_OnRedraw = [this] { m_view->widget()->update(); };
  m_doc.m_OnTitle = [this] { ShowTitle(); };
  ShowTitle();
  resize(kFrameOpeningSize);
}

void CMainFrame::ShowTitle() {
  setWindowTitle(QString::fromStdString(m_doc.Title()) + QStringLiteral(" - ") +
                 QString::fromUtf8(kProgramName));
}

// Creates the menu item and registers it under its id. An id has one entry in m_actions, so adding
// the same id twice would leave Action and RunCommand with the later item only. Text after a tab
// appears in the menu's shortcut column but sets no key.
QAction* CMainFrame::AddCommand(QMenu* menu, int command, const char* text,
                                std::function<void()> handler) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setObjectName(QStringLiteral("command%1").arg(command));
  if (handler)
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
  else
    action->setEnabled(false);  // no handler (yet): always disabled
  m_actions[command] = action;
  return action;
}

void CMainFrame::BuildMenu() {
  QMenuBar* menus = menuBar();
  // The handlers below capture this reference by reference, which binds them to the document
  // itself and not to the local name; they stay valid after BuildMenu returns.
  CBarSheetsDoc& doc = m_doc;

  QMenu* system = menus->addMenu(QStringLiteral("システム(&F)"));
  AddCommand(system, kCmdPrint, "印刷(&P)...\tCtrl+P", [this] { PrintSheetPages(); });
  AddCommand(system, kCmdPrintSetup, "ﾌﾟﾘﾝﾀの設定(&R)...", nullptr);
  system->addSeparator();
  AddCommand(system, kCmdExit, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", [this] { close(); });

  QMenu* select = menus->addMenu(QStringLiteral("部位選択(&S)"));
  AddCommand(select, kCmdBase, "基礎(&B)...", [&doc] { doc.NotAvailable(); });
  AddCommand(select, kCmdColumn, "柱(&C)...", [this] { SelectColumn(); });
  AddCommand(select, kCmdGirder, "梁(&G)...", [this] { SelectGirder(); });
  AddCommand(select, kCmdSlab, "床(&S)...", [&doc] { doc.NotAvailable(); });
  AddCommand(select, kCmdWall, "壁(&W)...", [&doc] { doc.NotAvailable(); });

  QMenu* view = menus->addMenu(QStringLiteral("表    示(&V)"));
  AddCommand(view, kCmdZoomIn, "拡大(Ctrl + +)", [this] { m_view->OnZoomIn(); });
  AddCommand(view, kCmdZoomOut, "縮小(Ctrl + -)", [this] { m_view->OnZoomOut(); });
  AddCommand(view, kCmdZoomSet, "倍率指定...", [] {});  // handled, does nothing
  AddCommand(view, kCmdZoomStandard, "標準", [this] { m_view->OnZoomStandard(); });
  view->addSeparator();
  AddCommand(view, kCmdNextPage, "次ページ", [&doc] { doc.NextPage(); });
  AddCommand(view, kCmdPrevPage, "前ページ", [&doc] { doc.PreviousPage(); });
  view->addSeparator();
  QMenu* mode = view->addMenu(QStringLiteral("表示切替（梁）"));
  AddCommand(mode, kCmdElevation, "立面表示", [&doc] { doc.ShowElevation(); });
  QMenu* plan = mode->addMenu(QStringLiteral("平 面 表 示"));
  AddCommand(plan, kCmdTopBars, "上      筋\t(Ctrl + 1)",
             [&doc] { doc.ShowPlanLayer(CBarSheetsDoc::kTopBars); });
  AddCommand(plan, kCmdUpperHangers, "上中吊筋\t(Ctrl + 2)",
             [&doc] { doc.ShowPlanLayer(CBarSheetsDoc::kUpperHangers); });
  AddCommand(plan, kCmdUpperExtra, "上補強筋\t(Ctrl + 3)",
             [&doc] { doc.ShowPlanLayer(CBarSheetsDoc::kUpperExtra); });
  AddCommand(plan, kCmdBottomBars, "下      筋\t(Ctrl + 4)",
             [&doc] { doc.ShowPlanLayer(CBarSheetsDoc::kBottomBars); });
  AddCommand(plan, kCmdLowerHangers, "下中吊筋\t(Ctrl + 5)",
             [&doc] { doc.ShowPlanLayer(CBarSheetsDoc::kLowerHangers); });
  AddCommand(plan, kCmdLowerExtra, "下補強筋\t(Ctrl + 6)",
             [&doc] { doc.ShowPlanLayer(CBarSheetsDoc::kLowerExtra); });
  AddCommand(mode, kCmdRealScale, "平面実ｽｹｰﾙ\t(Ctrl + R)", nullptr);
  view->addSeparator();
  // Added without a handler, which disables it, then enabled again here, because it works through
  // toggled instead of triggered. The check mark is set before the connection, so the initial
  // state does not call setVisible. RunCommand flips the bar too, since triggering a checkable
  // action toggles it.
  QAction* status = AddCommand(view, kCmdStatusBar, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)", nullptr);
  status->setEnabled(true);
  status->setCheckable(true);
  status->setChecked(true);
  connect(status, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });

  QMenu* edit = menus->addMenu(QStringLiteral("編    集(&E)"));
  AddCommand(edit, kCmdTitleItems, "項目編集", [this] { EditTitleItems(); });
  AddCommand(edit, kCmdSegments, "線分情報編集",
             [this] { EditLineSegments(m_doc, m_runModal, this); });
  AddCommand(edit, kCmdRounding, "丸め設定", [this] { EditSheetRounding(m_doc, m_runModal, this); });
  AddCommand(edit, kCmdSpecial, "特殊設定",
             [this] { EditSpecialSettings(m_app, m_doc, m_runModal, this); });
  QMenu* extra = edit->addMenu(QStringLiteral("補助機能"));
  AddCommand(extra, kCmdFabData, "加工データの生成", [this] { GenerateFabData(); });
  AddCommand(extra, kCmdCadData, "CADデータの生成",
             [this] { RunCadOutput(m_app, m_doc, m_runModal, this); });

  QMenu* help = menus->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
  AddCommand(help, kCmdAbout, "zizozのﾊﾞｰｼﾞｮﾝ情報(&A)...", [this] { ShowAbout(); });

  // Of the framework's keys print and new document reach a handler.
  m_actions[kCmdPrint]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  // The keys the item texts name run their items (a disabled item's key does nothing). They are
  // window shortcuts rather than the actions' own, which the menu would show a second time.
  struct CItemKey {
    int command;
    QKeyCombination key;
  };
  const CItemKey itemKeys[] = {
      {kCmdZoomIn, Qt::CTRL | Qt::Key_Plus},       {kCmdZoomOut, Qt::CTRL | Qt::Key_Minus},
      {kCmdTopBars, Qt::CTRL | Qt::Key_1},         {kCmdUpperHangers, Qt::CTRL | Qt::Key_2},
      {kCmdUpperExtra, Qt::CTRL | Qt::Key_3},      {kCmdBottomBars, Qt::CTRL | Qt::Key_4},
      {kCmdLowerHangers, Qt::CTRL | Qt::Key_5},    {kCmdLowerExtra, Qt::CTRL | Qt::Key_6},
      {kCmdRealScale, Qt::CTRL | Qt::Key_R}};
  for (const CItemKey& k : itemKeys) {
    // The shortcut goes through RunCommand, so the item's enabled state is looked up at each key
    // press. Ctrl+R, for example, reaches kCmdRealScale, which has no handler and is therefore
    // ignored.
    auto* shortcut = new QShortcut(QKeySequence(k.key), this);
    shortcut->setObjectName(QStringLiteral("key%1").arg(k.command));
    // Copied out because `k` refers into itemKeys, a local array that is gone when the key is
    // pressed.
    const int command = k.command;
    connect(shortcut, &QShortcut::activated, this, [this, command] { RunCommand(command); });
  }
  auto* newDocument = new QAction(this);
  newDocument->setObjectName(QStringLiteral("command%1").arg(kCmdNew));
  newDocument->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  connect(newDocument, &QAction::triggered, this, [&doc] { doc.NewDocument(); });
  // This action has no menu item; adding it to the frame is what makes Ctrl+N work in the window.
  addAction(newDocument);
  m_actions[kCmdNew] = newDocument;
  // The framework's direct print prints as the menu item does.
  auto* printDirect = new QAction(this);
  printDirect->setObjectName(QStringLiteral("command%1").arg(kCmdPrintDirect));
  connect(printDirect, &QAction::triggered, this, [this] { PrintSheetPages(); });
  addAction(printDirect);
  m_actions[kCmdPrintDirect] = printDirect;
}

// Uses find and not operator[], which would insert a null action for an unknown id.
QAction* CMainFrame::Action(int command) const {
  auto it = m_actions.find(command);
  return it == m_actions.end() ? nullptr : it->second;
}

// An unknown id and a disabled item are both passed over silently.
void CMainFrame::RunCommand(int command) {
  if (QAction* action = Action(command); action && action->isEnabled()) action->trigger();
}

void CMainFrame::SelectGirder() {
  // No list without girders: the document has said why.
  std::vector<CGirderChoice> choices;
  // A failed read ends the command before a dialog is built. Cancelling the dialog ends it as
  // well, so the document keeps its present choice until SelectGirder is called.
  if (!m_doc.ReadGirderChoices(choices)) return;
  CDlgSelectGirder dialog(choices, m_doc.m_SelectedGirderNo, this);
  if (m_runModal(dialog) != QDialog::Accepted) return;
  m_doc.SelectGirder(dialog.Chosen());
}

void CMainFrame::SelectColumn() {
  // No list of runs that could not be read: the document has said why.
  std::vector<CSingleChainRecord> heads;
  if (!m_doc.ReadColumnChoices(heads)) return;
  CDlgSelectColumn dialog(heads, m_app, this);
  if (m_runModal(dialog) != QDialog::Accepted) return;
  m_doc.SelectColumn(dialog.Chosen());
}

void CMainFrame::EditTitleItems() {
  rbui::Ui().Beep();
  // The dialog edits its own copies of the texts, so nothing reaches the document before
  // TakeTitleItems, and a cancelled run needs no undoing.
  CDlgTitleItems dialog(m_doc.TitleItems(), this);
  if (m_runModal(dialog) != QDialog::Accepted) return;
  m_doc.TakeTitleItems(dialog.Items());
}

void CMainFrame::ShowAbout() {
  rbui::CDlgAbout about("バージョン情報", "BarSheets Version 1.0", this);
  m_runModal(about);
}

void CMainFrame::GenerateFabData() {
  rbui::Ui().Beep();
  // Nothing to make is said, never shown as an empty list whose save writes nothing: no girder
  // chosen yet, the refusal of a girder that is not drawn, or a girder without lines.
  if (!m_doc.CalculatedGirderRefusal().empty()) return m_doc.TellRefusal();
  if (m_doc.CalculatedGirderTitle().empty()) {
    rbui::Ui().MessageBox(kMsgFabNeedsGirder, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return;
  }
  // Works from the document's girder and engine and leaves its result in m_FabLines of the program
  // object, which is why the emptiness test follows this call. The two checks above come first, so
  // nothing is generated for a refused girder or before one was calculated.
  m_doc.GenerateFabLines(m_doc.m_Girder, m_doc.m_Engine);
  if (m_app.m_FabLines.empty()) {
    rbui::Ui().MessageBox(kMsgFabNoLines, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return;
  }
  rbui::CDlgProcDataCheck check(ProcDataMastersOf(m_app, &m_app.m_Catalogue),
                                m_app.m_FabLines, m_app.m_strProjectFolder);
  // The lines are those of the girder calculated last, also after a column was chosen: the
  // caption names it.
  check.SetTitle("加工明細チェック一覧  " + m_doc.CalculatedGirderTitle());
  m_runModal(check);
  // Emptied only after the modal run has ended, whichever way the dialog was closed, so the lines
  // do not stay in the program object.
  m_app.m_FabLines.clear();
}

void CMainFrame::PrintSheetPages() { PrintSheet(m_doc, m_app.m_strProgramFolder); }

// The document is declared before the frame and so destroyed after it, which keeps the references
// in frame and view valid to the end. The sheet is painted once before the event loop starts; the
// view's message about a missing printer waits on a timer and needs that loop.
int RunBarSheetsWindow(CBarSheetsApp& app) {
  CBarSheetsDoc doc(app);
  CMainFrame frame(app, doc);
  frame.show();
  frame.repaint();
  return QApplication::exec();
}
