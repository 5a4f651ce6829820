#pragma once
// The drawing program's window: the frame with its menu, status bar and the sheet view, over the
// program object and its one document. The frame routes the menu's commands: the member choices
// open IDD 102 / IDD 103 and hand the chosen run to the document; the page and view-mode
// commands go to the document; the sheet settings dialogs, the printing of every page and the
// CAD data of the page on screen run on the document; the About box is the frame's. Commands whose windows are not
// built yet are disabled. The document's redraws repaint the view and its title becomes the
// window's.
#include <QMainWindow>
#include <QScrollArea>
#include <QSize>
#include <QWidget>
#include <functional>
#include <map>

#include "drawing/barsheetsapp.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/sheetview.h"

class QAction;
class QDialog;
class QLabel;

// Command ids of the menu.
enum EBarSheetsCommand : int {
  kCmdPrint = 57607, kCmdPrintDirect = 57608, kCmdPrintSetup = 57606, kCmdExit = 57665, kCmdNew = 57600,
  kCmdBase = 32773, kCmdColumn = 32775, kCmdGirder = 32774, kCmdSlab = 32776, kCmdWall = 32777,
  kCmdZoomIn = 32781, kCmdZoomOut = 32782, kCmdZoomSet = 32783, kCmdZoomStandard = 32784,
  kCmdNextPage = 32785, kCmdPrevPage = 32786, kCmdElevation = 32790, kCmdTopBars = 32791,
  kCmdUpperHangers = 32792, kCmdUpperExtra = 32793, kCmdBottomBars = 32794,
  kCmdLowerHangers = 32795, kCmdLowerExtra = 32796, kCmdRealScale = 32798,
  kCmdStatusBar = 59393, kCmdTitleItems = 32801, kCmdSegments = 32788, kCmdRounding = 32789,
  kCmdSpecial = 32802, kCmdFabData = 32800, kCmdCadData = 146, kCmdAbout = 57664
};

// The frame's size at opening, without the title bar the window system adds: 640 pixels high,
// so with a title bar of up to 40 the whole window, status bar included, fits a 1280 x 680 desk
// (a 1280 x 720 screen less its task bar).
inline constexpr QSize kFrameOpeningSize{1000, 640};

// Command 32800 with nothing to make: before a girder is chosen, and for a drawn girder that
// gives no line.
inline constexpr char kMsgFabNeedsGirder[] =
    "加工データを生成する梁が選択されていません。\n部位選択で梁を選択してください。";
inline constexpr char kMsgFabNoLines[] = "この梁から生成する加工明細がありません。";

// Without a default printer: printing still writes a PDF file.
inline constexpr char kMsgNoPrinter[] =
    "印刷用のプリンタデバイス情報が取得できません！\n設定をご確認ください！\n"
    "プリンタがなくても、印刷はＰＤＦファイルに出力できます。";

// The sheet view: one page of the sheet in a scroll area, drawn through the sheet painter on a
// QPainter at the document's zoom (0.1 mm units at the screen's resolution). The drawn area is
// the sheet, or the window where that is larger: the page (`rbdraw::CSheetView::OnDraw`) then
// centres the sheet along that axis and shows its grey edge. A girder sheet shows its span band
// and section list with the elevation or one plan layer, a column sheet its title frame and
// notes block.
class CBarSheetsView : public QScrollArea {
  Q_OBJECT

 public:
  // Looks up the default printer: without one the user is told (through the UI services) once
  // the frame is shown, over it, and the view opens all the same.
  explicit CBarSheetsView(CBarSheetsDoc& doc, QWidget* parent = nullptr);
  int Repaints() const { return m_repaints; }
  bool HasDefaultPrinter() const { return m_hasPrinter; }
  double ZoomFactor() const { return m_ZoomFactor; }
  // The scrolled area in logical units (0.1 mm).
  rbdraw::CScrollSize ScrollSize() const { return rbdraw::SheetScrollSize(m_ZoomFactor); }

  // The zoom commands: each takes the document's zoom, steps it, redraws and writes it back.
  void OnZoomIn();
  void OnZoomOut();
  void OnZoomStandard();
  void UpdateScrollSizes();
  void ApplyZoom();
  // Paints the current page on `painter` with `pixelsPerUnit` device pixels per 0.1 mm into a
  // window of `window` device pixels (the sheet is centred where the window is larger).
  // After a drawing that asks for it (the segment editor's locate request), the view scrolls
  // to the highlighted segment once the paint is over.
  void DrawPage(QPainter& painter, double pixelsPerUnit, QSize window);
  double PixelsPerUnit() const;
  // The scroll bars' positions, device pixels.
  QPoint ScrollPosition() const;

 private:
  friend class CSheetCanvas;
  void SetZoom(double zoom);
  void ScrollTo(QPoint target);
  void resizeEvent(QResizeEvent* event) override;

  CBarSheetsDoc& m_doc;
  QWidget* m_canvas = nullptr;
  rbdraw::CSheetView m_sheet;
  double m_ZoomFactor = 0.5;
  bool m_hasPrinter = false;
  int m_repaints = 0;
};

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame(CBarSheetsApp& app, CBarSheetsDoc& doc, QWidget* parent = nullptr);

  // The menu item of a command; null for an id the menu does not have.
  QAction* Action(int command) const;
  void RunCommand(int command);
  // Dialogs are run through this; tests answer them.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }
  CBarSheetsView* View() const { return m_view; }

 private:
  void BuildMenu();
  QAction* AddCommand(class QMenu* menu, int command, const char* text,
                      std::function<void()> handler);
  void SelectGirder();
  void SelectColumn();
  void ShowAbout();
  void EditTitleItems();
  void GenerateFabData();
  void PrintSheetPages();
  void ShowTitle();

  CBarSheetsApp& m_app;
  CBarSheetsDoc& m_doc;
  CBarSheetsView* m_view = nullptr;
  std::map<int, QAction*> m_actions;
  ModalRunner m_runModal;
};

// The window part of the program's run: the document, the frame shown, the event loop; returns
// the loop's exit status.
int RunBarSheetsWindow(CBarSheetsApp& app);
