// The drawing program's windows with Qt Test on the offscreen platform over real databases: the
// member choices IDD 102 and IDD 103, and the frame started through the program object on the
// drawing project, driven through its menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/db/testing/damagedtable.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/db/procdata.h"
#include "common/db/shapetables.h"
#include "common/platform/testing/expectedfile.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/ui/dlgprocdatacheck.h"
#include "common/ui/procdatamasters.h"
#include "common/ui/tests/qtapp.h"
#include "drawing/barsheetsapp.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/recordingpainter.h"
#include "drawing/sheetview.h"
#include "drawing/ui/dlgselectmember.h"
#include "drawing/ui/dlgtitleitems.h"
#include "drawing/ui/mainframe.h"
#include "drawing/ui/qtsheetpainter.h"
#include "members/common/testing/memberapptest.h"

namespace {

// The tests work in their fixture's program folder: the source tree is found before that.
const bool kSourceDirKnown = ::setenv("RB_SOURCE_DIR", rbtest::SourceDir().c_str(), 0) == 0;

class BarSheetsWindowTest : public ::testing::Test {
 protected:
  rbuitest::CAppReady ready;
  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  rbuitest::CFakeClock clock;

  CFloorTable Floors() {
    CFloorTable floors;
    floors.Reset(kMaxFloors);
    floors.FloorName[0] = "1F";
    floors.FloorName[1] = "2F";
    floors.FloorName[2] = "3F";
    return floors;
  }
  // The program's floor names as the column list reads them.
  CMasterStore Masters() {
    CMasterStore masters;
    masters.m_FloorNames[0] = "1F";
    masters.m_FloorNames[1] = "2F";
    masters.m_FloorNames[2] = "3F";
    return masters;
  }
  void ColumnRuns(int n) {
    for (int i = 1; i <= n; ++i) {
      CSingleChainRecord run = girdertest::DrawingColumnRun();
      run.RcdNo = i;
      run.GroupInfo = "C" + std::to_string(i);
      SaveSingleChain(fx.ProjectFolder(), i, &run);
    }
  }
  template <class D>
  void Show(D& dialog) {
    dialog.SetKeyClock(clock.Fn());
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();
    QApplication::processEvents();
    dialog.List()->setFocus();
  }
  // Presses a key on the focused control well after the last accepted key.
  void Press(QDialog& dialog, Qt::Key key) {
    clock.Advance(200);
    QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, key);
  }
  static void SelectRows(CDlgSelectMember& dialog, std::initializer_list<int> rows) {
    dialog.List()->clearSelection();
    for (int r : rows)
      dialog.List()->selectionModel()->select(
          dialog.List()->model()->index(r, 0),
          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
};

TEST_F(BarSheetsWindowTest, GirderListRowsAndChoice) {
  const std::string project = fx.ProjectFolder();
  SaveGirderRun(project, girdertest::MakeRegistration(3, "R3", 1, 2, 9, {"G1"}));
  SaveGirderRun(project, girdertest::MakeRegistration(4, "R4", 0, 1, 2, {"G1", "G2"}));
  CGirderRegistration extra = girdertest::MakeRegistration(5, "R5", 2, 1, 0, {"G1"});
  extra.Spans[0].Addition[0].Status[0] = 1;
  SaveGirderRun(project, extra);

  CDlgSelectGirder dialog(LoadGirderListRows(project, Floors()), -1);
  Show(dialog);
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(" 梁 デ ー タ 選 択"));
  rbui::CSettingListCtrl* list = dialog.List();
  ASSERT_EQ(list->GetItemCount(), 3);
  // 増打個所 as the girder program's list shows it: " － " for a run without extra thickness.
  const std::vector<std::string> first = {"000003", "", "1F", "R3", "G1", "2 倍", "1 連", " － "};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(list->GetItemText(0, c), first[c]) << c;
  EXPECT_EQ(list->GetItemText(1, 2), "1F");  // floor 0
  EXPECT_EQ(list->GetItemText(1, 7), " － ");
  EXPECT_EQ(list->GetItemText(2, 1), "基礎梁");
  EXPECT_EQ(list->GetItemText(2, 7), "1 箇所");
  // The unbuilt buttons are hidden and disabled.
  for (int id : {1001, 1006, 1002, 1004, 1003}) {
    EXPECT_FALSE(dialog.Button(id)->isEnabled()) << id;
    EXPECT_FALSE(dialog.Button(id)->isVisible()) << id;
  }

  // Nothing selected: the complaint; two rows: only the beep.
  dialog.List()->clearSelection();
  dialog.Choose();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "選択が不十分です！");
  EXPECT_EQ(ui.messages[0].caption, "エラー");
  SelectRows(dialog, {0, 1});
  dialog.Choose();
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.Chosen(), -1);
  // One row by F5.
  SelectRows(dialog, {1});
  Press(dialog, Qt::Key_F5);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Chosen(), 4);
}

// The girder list opens with its marked row selected, not only focused, so 選択 (F5) at once
// takes it instead of saying "選択が不十分です！": the first row, or the last choice where a list
// of at least a page shows it.
TEST_F(BarSheetsWindowTest, GirderListOpensWithItsMarkedRowSelected) {
  const std::string project = fx.ProjectFolder();
  for (int n = 1; n <= 60; ++n)
    SaveGirderRun(project, girdertest::MakeRegistration(n, "R" + std::to_string(n), 2, 1, 2,
                                                        {"G1"}, {6000}));
  const std::vector<CGirderChoice> runs = LoadGirderListRows(project, Floors());
  struct Case {
    const char* name;
    std::vector<CGirderChoice> choices;
    int showNo;   // the last choice
    int chosen;   // what F5 at once takes; -1: nothing to take
  } cases[] = {
      {"no last choice: the first row", runs, -1, 1},
      {"the last choice, shown", runs, 40, 40},
      {"a last choice the list lacks", runs, 99, 1},
      {"no rows", {}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    CDlgSelectGirder dialog(c.choices, c.showNo);
    Show(dialog);
    QApplication::processEvents();
    rbui::CSettingListCtrl* list = dialog.List();
    if (c.chosen > 0) {
      const int row = c.chosen - 1;
      EXPECT_EQ(list->SelectedRows(), std::vector<int>{row});
      EXPECT_EQ(list->currentRow(), row) << "the row marked is the one selected";
      EXPECT_TRUE(list->viewport()->rect().intersects(list->visualItemRect(list->item(row, 0))));
    }
    Press(dialog, Qt::Key_F5);
    if (c.chosen > 0) {
      EXPECT_TRUE(ui.messages.empty());
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(dialog.Chosen(), c.chosen);
    } else {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, kMsgSelectionIncomplete);
      EXPECT_TRUE(dialog.isVisible());
    }
  }
}

TEST_F(BarSheetsWindowTest, GirderListCancelAsks) {
  CDlgSelectGirder dialog(LoadGirderListRows(fx.ProjectFolder(), Floors()), -1);
  Show(dialog);
  ui.QueueAnswer(rbui::Answer::No);
  dialog.reject();
  EXPECT_TRUE(dialog.isVisible());
  ui.QueueAnswer(rbui::Answer::Yes);
  dialog.reject();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "中断しますか？");
  EXPECT_EQ(ui.messages[0].caption, "確認");
}

TEST_F(BarSheetsWindowTest, ColumnListOpensAtItsLastPageAndF12ClosesWithOk) {
  ColumnRuns(60);
  {
    CDlgSelectColumn dialog(LoadSingleChainHeads(fx.ProjectFolder()), Masters());
    Show(dialog);
    rbui::CSettingListCtrl* list = dialog.List();
    ASSERT_EQ(list->GetItemCount(), 60);
    EXPECT_EQ(list->GetItemText(0, 1), "C1");
    EXPECT_EQ(list->GetItemText(0, 2), "2F");  // the rise floor 1 by its name
    EXPECT_EQ(list->GetItemText(0, 5), "3");
    ASSERT_LT(dialog.RowsPerPage(), 60);
    EXPECT_GT(dialog.TopRow(), 0);
    // Scrolled to the row after the last whole page: the last page is shown.
    const int p = dialog.RowsPerPage();
    const int target = std::min(p * (60 / p) + 1, 59);
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualItemRect(list->item(target, 0))))
        << target;
    EXPECT_GE(dialog.TopRow(), 60 - 2 * p);
    // 新規登録 and the others are shown, disabled.
    EXPECT_TRUE(dialog.Button(1001)->isVisible());
    EXPECT_FALSE(dialog.Button(1001)->isEnabled());

    // F12 with one row selected chooses it, as 選択 does; two rows only beep, as 選択's do.
    SelectRows(dialog, {57, 58});
    ui.beeps = 0;
    Press(dialog, Qt::Key_F12);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(ui.beeps, 1);
    SelectRows(dialog, {59});
    Press(dialog, Qt::Key_F12);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Chosen(), 60);
    EXPECT_TRUE(ui.messages.empty());
  }
  {
    // F12 is the hidden OK: without a selection (a row merely current) it closes with OK at
    // once, with no run chosen, and says nothing.
    CDlgSelectColumn dialog(LoadSingleChainHeads(fx.ProjectFolder()), Masters());
    Show(dialog);
    dialog.List()->clearSelection();
    dialog.List()->selectionModel()->setCurrentIndex(dialog.List()->model()->index(3, 0),
                                                    QItemSelectionModel::NoUpdate);
    Press(dialog, Qt::Key_F12);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Chosen(), -1);
    EXPECT_TRUE(ui.messages.empty());
  }
  {
    CDlgSelectColumn empty({}, Masters());
    Show(empty);
    EXPECT_EQ(empty.List()->GetItemCount(), 0);
  }
}

// The column list opens with a row selected, not only focused, so 選択 (F5) at once takes it
// instead of saying "選択が不十分です！": the first row, or in a list longer than a page, which
// opens at its last page, the first row shown there.
TEST_F(BarSheetsWindowTest, ColumnListOpensWithItsFirstRowSelected) {
  struct Case {
    const char* name;
    int runs;
  } cases[] = {{"a short list", 3}, {"a list of several pages", 60}, {"no rows", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColumnRuns(c.runs);
    ui.messages.clear();
    CDlgSelectColumn dialog(c.runs > 0 ? LoadSingleChainHeads(fx.ProjectFolder())
                                       : std::vector<CSingleChainRecord>{},
                            Masters());
    Show(dialog);
    QApplication::processEvents();
    rbui::CSettingListCtrl* list = dialog.List();
    ASSERT_EQ(list->GetItemCount(), c.runs);
    int chosen = -1;
    if (c.runs > 0) {
      // The first row in sight: the top of a short list, the top of the last page of a long one.
      const int row = c.runs == 3 ? 0 : dialog.TopRow();
      if (c.runs == 60) { EXPECT_GE(row, 60 - 2 * dialog.RowsPerPage()); }
      EXPECT_EQ(list->SelectedRows(), std::vector<int>{row});
      EXPECT_EQ(list->currentRow(), row);
      EXPECT_TRUE(list->viewport()->rect().intersects(list->visualItemRect(list->item(row, 0))));
      chosen = row + 1;
    }
    Press(dialog, Qt::Key_F5);
    if (chosen > 0) {
      EXPECT_TRUE(ui.messages.empty());
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(dialog.Chosen(), chosen);
    } else {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, kMsgSelectionIncomplete);
      EXPECT_TRUE(dialog.isVisible());
    }
  }
}

// Both choice keys choose: F5, shown under 選択, and F2.
TEST_F(BarSheetsWindowTest, ShortColumnListOpensAtItsTopAndItsChoiceKeysChoose) {
  ColumnRuns(3);
  for (Qt::Key key : {Qt::Key_F5, Qt::Key_F2}) {
    CDlgSelectColumn dialog(LoadSingleChainHeads(fx.ProjectFolder()), Masters());
    Show(dialog);
    EXPECT_EQ(dialog.TopRow(), 0);
    bool shown = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
      shown = shown || (label->text() == "F5" && label->isVisible());
    EXPECT_TRUE(shown);
    SelectRows(dialog, {1});
    Press(dialog, key);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << key;
    EXPECT_EQ(dialog.Chosen(), 2) << key;
  }
}

// The program started through its object on the drawing project, its window driven by the menu.
TEST_F(BarSheetsWindowTest, FrameOnTheDrawingProject) {
  girdertest::WriteDrawingProject(fx.ProjectFolder());
  CDbConnection::Get(fx.ControlDb())
      ->Exec("INSERT INTO [WorkFolder] ([Folder]) VALUES (?)", {std::string(fx.ProjectFolder())});
  CBarSheetsApp app;
  app.m_strSharedBlockName = membertest::CCountingApp<CMemberApp>::NoBlock();
  bool ran = false;
  app.m_RunWindow = [&]() -> int {
    ran = true;
    CBarSheetsDoc doc(app);
    CMainFrame frame(app, doc);
    frame.show();
    QApplication::processEvents();
    // Without a default printer (as on a test machine) the view says so and opens all the same.
    if (QPrinterInfo::defaultPrinter().isNull()) {
      EXPECT_FALSE(ui.messages.empty());
      if (!ui.messages.empty()) { EXPECT_EQ(ui.messages.back().text, kMsgNoPrinter); }
      EXPECT_FALSE(frame.View()->HasDefaultPrinter());
    }
    EXPECT_TRUE(frame.View()->isVisible());
    ui.messages.clear();
    ui.beeps = 0;
    EXPECT_EQ(frame.windowTitle(), QString::fromUtf8("(部位)-未選択 - BarSheets"));

    // The menu: texts, and what is not built yet disabled.
    const QList<QAction*> menus = frame.menuBar()->actions();
    QStringList titles;
    for (QAction* m : menus) titles << m->text();
    EXPECT_EQ(titles, (QStringList{"システム(&F)", "部位選択(&S)", "表    示(&V)", "編    集(&E)",
                                   "ﾍﾙﾌﾟ(&H)"}));
    EXPECT_EQ(frame.Action(kCmdPrint)->text(), QString::fromUtf8("印刷(&P)...\tCtrl+P"));
    EXPECT_EQ(frame.Action(kCmdPrint)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(frame.Action(kCmdNew)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    for (int id : {kCmdPrintSetup, kCmdRealScale})
      EXPECT_FALSE(frame.Action(id)->isEnabled()) << id;
    for (int id : {kCmdGirder, kCmdColumn, kCmdNextPage, kCmdTopBars, kCmdAbout, kCmdZoomSet,
                   kCmdFabData, kCmdTitleItems, kCmdPrint, kCmdPrintDirect, kCmdSegments,
                   kCmdRounding, kCmdSpecial, kCmdCadData})
      EXPECT_TRUE(frame.Action(id)->isEnabled()) << id;
    const QList<QObject*> owners = frame.Action(kCmdFabData)->associatedObjects();
    auto* extra = owners.isEmpty() ? nullptr : qobject_cast<QMenu*>(owners.front());
    EXPECT_EQ(extra ? extra->title() : QString(), QString::fromUtf8("補助機能"));
    EXPECT_EQ(frame.statusBar()->findChildren<QLabel*>().size() >= 4, true);

    // The five-span run chosen in IDD 102.
    const CMainFrame::ModalRunner choose = [&](QDialog& dialog) {
      auto& choice = dynamic_cast<CDlgSelectMember&>(dialog);
      choice.show();
      QApplication::processEvents();
      rbui::CSettingListCtrl* list = choice.List();
      for (int r = 0; r < list->GetItemCount(); ++r)
        if (list->GetItemText(r, 0) == (dynamic_cast<CDlgSelectGirder*>(&dialog) ? "000005"
                                                                                  : "000001"))
          list->selectRow(r);
      choice.Choose();
      return choice.result();
    };
    frame.SetModalRunner(choose);
    frame.RunCommand(kCmdGirder);
    EXPECT_EQ(frame.windowTitle(),
              QString::fromUtf8("[No.5] (梁)-3F:[R5]:G5:<5連> - BarSheets"));
    EXPECT_EQ(doc.m_PageCount, 2);
    EXPECT_EQ(doc.m_ScaleDenominator, 75);
    EXPECT_EQ(doc.m_TitleDrawingNo[0], "S01");
    EXPECT_EQ(doc.m_TitleDrawingNo[1], "S02");
    EXPECT_EQ(doc.m_TitleNotes, (std::array<std::string, 7>{"35 d", "20 d : 15 d", "50 mm",
                                                            "D22 以上", "40 d", "10 d",
                                                            "40 mm"}));
    EXPECT_EQ(doc.m_SelectedGirderNo, 5);

    // The sheet with its frame, grabbed for review; the frame's Japanese labels must render.
    {
      const int before = frame.View()->Repaints();
      QImage image = frame.grab().toImage();
      EXPECT_FALSE(image.isNull());
      EXPECT_GT(frame.View()->Repaints(), before);
      QSet<QRgb> colours;
      for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
      EXPECT_GT(colours.size(), 8);
      QDir().mkpath(RB_SCREENSHOT_DIR);
      EXPECT_TRUE(image.save(QStringLiteral(RB_SCREENSHOT_DIR "/barsheets.png")));
      const QFont font(QStringLiteral("IPAGothic"));
      QFontMetrics metrics(font);
      for (QChar ch : QString::fromUtf8("工事名称図面番号整理番号縦方向は縮尺が異なります。備考"))
        EXPECT_TRUE(metrics.inFont(ch)) << int(ch.unicode());
    }

    // Zoom: the steps stay on the grid and are written back to the document.
    frame.RunCommand(kCmdZoomStandard);
    EXPECT_EQ(doc.m_ZoomFactor, 1.0);
    EXPECT_EQ(frame.View()->ScrollSize().cx, 4200);
    EXPECT_EQ(frame.View()->ScrollSize().cy, 2970);
    for (int i = 0; i < 16; ++i) frame.RunCommand(kCmdZoomIn);
    EXPECT_EQ(doc.m_ZoomFactor, 5.0);
    frame.RunCommand(kCmdZoomIn);
    EXPECT_EQ(doc.m_ZoomFactor, 5.0);
    for (int i = 0; i < 25; ++i) frame.RunCommand(kCmdZoomOut);
    EXPECT_EQ(doc.m_ZoomFactor, 0.25);
    EXPECT_EQ(frame.View()->ScrollSize().cx, 1050);
    EXPECT_EQ(frame.View()->ScrollSize().cy, 742);
    frame.RunCommand(kCmdZoomSet);
    EXPECT_EQ(doc.m_ZoomFactor, 0.25);
    frame.RunCommand(kCmdZoomIn);
    EXPECT_EQ(doc.m_ZoomFactor, 0.5);

    // Each key an item text names runs its item; the disabled real-scale plan's key does
    // nothing.
    const int beepsBefore = ui.beeps;
    frame.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    struct CKeyCase {
      Qt::Key key;
      double zoom;
      int mode;
    } keys[] = {{Qt::Key_Plus, 0.75, -1}, {Qt::Key_Minus, 0.5, -1}, {Qt::Key_1, 0.5, 0},
                {Qt::Key_2, 0.5, 1},      {Qt::Key_3, 0.5, 2},      {Qt::Key_4, 0.5, 5},
                {Qt::Key_5, 0.5, 4},      {Qt::Key_6, 0.5, 3},      {Qt::Key_R, 0.5, 3}};
    for (const CKeyCase& k : keys) {
      QTest::keyClick(&frame, k.key, Qt::ControlModifier);
      EXPECT_EQ(doc.m_ZoomFactor, k.zoom) << k.key;
      EXPECT_EQ(doc.m_ViewMode, k.mode) << k.key;
    }
    doc.ShowElevation();
    ui.beeps = beepsBefore;

    // Page and layer commands.
    frame.RunCommand(kCmdNextPage);
    EXPECT_EQ(doc.m_CurrentPage, 1);
    frame.RunCommand(kCmdTopBars);
    frame.RunCommand(kCmdTopBars);
    EXPECT_EQ(doc.m_ViewMode, 0);
    EXPECT_EQ(ui.beeps, 1 + 1 + 1);  // the choice, the page, the layer once

    // IDD 143 on page 2: 中断 changes nothing; 適用 (F12) takes all six items, the drawing
    // number into the current page's entry only.
    const std::array<std::string, kMaxSheetPages> numbers = doc.m_TitleDrawingNo;
    frame.SetModalRunner([&](QDialog& dialog) {
      auto& items = dynamic_cast<CDlgTitleItems&>(dialog);
      EXPECT_EQ(items.m_editDrawingNo->text(), QString::fromUtf8("S02"));
      items.m_editConstruction->setText(QString::fromUtf8("変更工事"));
      items.m_editDrawingNo->setText(QString::fromUtf8("X-9"));
      items.show();
      QApplication::processEvents();
      QTest::keyClick(&items, Qt::Key_Escape);
      return items.result();
    });
    frame.RunCommand(kCmdTitleItems);
    EXPECT_EQ(doc.m_TitleDrawingNo, numbers);
    EXPECT_NE(doc.m_TitleConstruction, "変更工事");
    frame.SetModalRunner([&](QDialog& dialog) {
      auto& items = dynamic_cast<CDlgTitleItems&>(dialog);
      items.SetKeyClock(clock.Fn());
      items.StampKeyTime();
      items.m_editConstruction->setText(QString::fromUtf8("変更工事"));
      items.m_editDrawingName->setText(QString::fromUtf8("図面"));
      items.m_editBuilder->setText(QString::fromUtf8("施工"));
      items.m_editDate->setText(QString::fromUtf8("2027年1月"));
      items.m_editDrawingNo->setText(QString::fromUtf8("X-9"));
      items.m_editFileNumber->setText(QString::fromUtf8("No.7"));
      items.show();
      items.activateWindow();
      QApplication::processEvents();
      items.m_editFileNumber->setFocus();
      clock.Advance(200);
      QTest::keyClick(items.focusWidget() ? items.focusWidget() : &items, Qt::Key_F12);
      return items.result();
    });
    const int beeps = ui.beeps;
    frame.RunCommand(kCmdTitleItems);
    EXPECT_EQ(ui.beeps, beeps + 2);  // the command and 適用
    EXPECT_EQ(doc.TitleItems(), (CTitleItems{"変更工事", "図面", "施工", "2027年1月", "X-9", "No.7"}));
    EXPECT_EQ(doc.m_TitleDrawingNo[0], numbers[0]);
    EXPECT_EQ(doc.m_TitleDrawingNo[1], "X-9");
    ui.beeps = 3;
    frame.SetModalRunner(choose);

    // After a column is chosen the window names the column, not the girder.
    frame.RunCommand(kCmdColumn);
    EXPECT_EQ(doc.m_MemberKind, 1);
    EXPECT_EQ(frame.windowTitle(),
              QString::fromUtf8("[No.1] (柱)-2F:[X1-Y1]:C1:<3連> - BarSheets"));
    frame.RunCommand(kCmdBase);
    EXPECT_EQ(ui.messages.empty() ? std::string() : ui.messages.back().text,
              "本機能は現在動作しません！");
    frame.Action(kCmdNew)->trigger();
    EXPECT_EQ(frame.windowTitle(), QString::fromUtf8("(部位)-未選択 - BarSheets"));
    return 0;
  };
  EXPECT_EQ(app.InitInstance(), 0);
  EXPECT_TRUE(ran);
}


// The window opens within 1280 x 680 with room for a title bar of 40 pixels, so on a
// 1280 x 720 screen its status bar is on the screen.
TEST_F(BarSheetsWindowTest, FrameOpensWithinA1280By680Desk) {
  CBarSheetsApp app;
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = fx.ProjectFolder();
  CBarSheetsDoc doc(app);
  CMainFrame frame(app, doc);
  frame.show();
  QApplication::processEvents();
  const QSize outer = frame.frameGeometry().size();
  const int titleBar = std::max(40, outer.height() - frame.height());
  EXPECT_LE(outer.width(), 1280);
  EXPECT_LE(frame.height() + titleBar, 680);
  EXPECT_TRUE(frame.statusBar()->isVisible());
  EXPECT_LE(frame.statusBar()->geometry().bottom(), frame.height());
  EXPECT_GE(frame.View()->height(), 400) << "the sheet keeps most of the window";
}

// The 梁 command opens no list when there is nothing to choose from: a project without girders
// says so, and a girder table that cannot be read is told as an unusable project (the file and
// the reason); the window goes on showing what it showed.
TEST_F(BarSheetsWindowTest, GirderCommandWithNothingToChooseSaysWhy) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "no girders");
    if (damaged) {
      girdertest::WriteDrawingProject(fx.ProjectFolder());
      ASSERT_TRUE(dbtest::DamageTable(fx.ProjectDb(), "SingleGirder"));
    }
    CBarSheetsApp app;
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    CBarSheetsDoc doc(app);
    CMainFrame frame(app, doc);
    int lists = 0;
    frame.SetModalRunner([&lists](QDialog&) { return ++lists, int(QDialog::Rejected); });
    ui.messages.clear();
    frame.RunCommand(kCmdGirder);
    EXPECT_EQ(lists, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    if (damaged) {
      EXPECT_EQ(ui.messages[0].text.rfind("登録データを使用できません。\n" + fx.ProjectDb(), 0), 0u)
          << ui.messages[0].text;
      EXPECT_EQ(ui.messages[0].icon, rbui::Icon::Error);
    } else {
      EXPECT_EQ(ui.messages[0].text, kMsgNoGirders);
    }
    EXPECT_EQ(frame.windowTitle(), QString::fromUtf8("(部位)-未選択 - BarSheets"));
  }
}

// Command 32800 on the drawing project's five-span girder: the lines of the drawn girder in the
// check list, equal to the table reviewed by hand, saved twice (numbers continue after the
// table's highest), every shape code in the shape database; after a column choice the same
// lines, the caption naming their girder.
TEST_F(BarSheetsWindowTest, FabricationDataOfTheDrawnGirder) {
  girdertest::WriteDrawingProject(fx.ProjectFolder());
  CBarSheetsApp app;
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = fx.ProjectFolder();
  app.LoadMastersAndSettings();
  CBarSheetsDoc doc(app);
  CMainFrame frame(app, doc);
  std::vector<std::string> captions;
  CProcDataArray shown;
  bool save = false;
  frame.SetModalRunner([&](QDialog& dialog) {
    auto* check = dynamic_cast<rbui::CDlgProcDataCheck*>(&dialog);
    if (!check) return int(QDialog::Rejected);
    captions.push_back(check->windowTitle().toStdString());
    shown = check->Lines();
    if (save) {
      EXPECT_TRUE(check->SaveToProcData());
      EXPECT_TRUE(check->SaveToProcData());
    }
    return int(QDialog::Rejected);
  });

  ASSERT_TRUE(doc.SelectGirder(girdertest::kDrawingGirderRun));
  save = true;
  frame.RunCommand(kCmdFabData);
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(app.m_FabLines.empty());  // emptied once the list closed
  EXPECT_EQ(captions.back(), "加工明細チェック一覧  [No.5] (梁)-3F:[R5]:G5:<5連>");
  std::string text;
  for (const CProcDataRecord& l : shown) {
    text += rbtext::Format("%s %s %d %d %d %d |", l.PartName.c_str(), l.Mark.c_str(), l.PartCode,
                           l.TypeCode, l.MatrialCode, l.SizeCode);
    for (int k = 0; k < 6; ++k) text += rbtext::Format(" %d", l.PartLength[k]);
    text += rbtext::Format(" | %d x%d x%d = %d press %d weld %d cut %d %s\n", l.TotalLength,
                           l.Piece, l.Multiple, l.SumPiece, l.PressJointCount, l.WeldCount,
                           l.CutCount, l.Group.c_str());
  }
  rbtest::CompareWithExpected("drawing/ui/tests/expected", "fablines_run5", text);

  // Saved twice: the numbers run on, each row as its line.
  std::vector<CProcDataRecord> rows;
  {
    CCtrlDBProcData rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.m_strSort = "[RcdNo]";
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      CProcDataRecord r;
      GetProcDataRow(rs, r);
      rows.push_back(r);
    }
  }
  ASSERT_EQ(rows.size(), 2 * shown.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].RcdNo, static_cast<int>(i) + 1);
    CProcDataRecord expected = shown[i % shown.size()];
    expected.RcdNo = rows[i].RcdNo;
    EXPECT_EQ(rows[i], expected) << i;
  }
  // A save that cannot be written shows the failure and keeps the table as it was: here the
  // database refuses the second row of the save.
  CDbConnection::Get(fx.ProjectDb())
      ->Exec("CREATE TRIGGER refuse BEFORE INSERT ON [ProcData] WHEN NEW.[RcdNo] > " +
             std::to_string(rows.size() + 1) + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
  {
    CProcDataArray again = shown;
    rbui::CDlgProcDataCheck check(ProcDataMastersOf(app, &app.m_Catalogue), again,
                                  fx.ProjectFolder());
    ui.messages.clear();
    EXPECT_FALSE(check.SaveToProcData());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text.rfind(rbui::kMsgSaveProcDataFailed, 0), 0u)
        << ui.messages[0].text;
    EXPECT_EQ(CDbConnection::Get(fx.ProjectDb())->QueryValue("SELECT MAX([RcdNo]) FROM [ProcData]"),
              CDbValue{static_cast<std::int64_t>(rows.size())});
  }

  // Every shape code written is in the shape database.
  CDBType types;
  types.m_strFolder = fx.ProgramFolder();
  for (const CProcDataRecord& l : shown) EXPECT_GE(types.GetMainCode(l.TypeCode), 0) << l.TypeCode;

  // After a column choice: the same lines, named after their girder.
  save = false;
  doc.SelectColumn(girdertest::kDrawingColumnRun);
  const CProcDataArray before = shown;
  frame.RunCommand(kCmdFabData);
  EXPECT_EQ(shown, before);
  EXPECT_EQ(captions.back(), "加工明細チェック一覧  [No.5] (梁)-3F:[R5]:G5:<5連>");
}

// Command 32800 on a girder that is not drawn (a span of 0 mm, a mark without its section)
// tells its refusal again, as printing does, and opens no check list: an empty list's 保存 would
// write nothing and say nothing. After a column choice the engine still holds that girder: the
// same refusal. A drawn girder chosen next lists its lines.
TEST_F(BarSheetsWindowTest, FabricationDataOfARefusedGirderRepeatsItsRefusal) {
  girdertest::WriteDrawingProject(fx.ProjectFolder());
  SaveGirderRun(fx.ProjectFolder(), girdertest::MakeRegistration(9, "R9", 2, 1, 2,
                                                                 {"G5", "G5", "G5"},
                                                                 {6000, 0, 6000}));
  SaveGirderRun(fx.ProjectFolder(),
                girdertest::MakeRegistration(6, "R6", 2, 1, 2, {"G5", "G9"}, {6000, 7000}));
  CBarSheetsApp app;
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = fx.ProjectFolder();
  app.LoadMastersAndSettings();
  CBarSheetsDoc doc(app);
  CMainFrame frame(app, doc);
  int lists = 0;
  frame.SetModalRunner([&](QDialog& dialog) {
    if (dynamic_cast<rbui::CDlgProcDataCheck*>(&dialog)) ++lists;
    return int(QDialog::Rejected);
  });
  for (const std::int32_t run : {9, 6}) {
    SCOPED_TRACE(run);
    ui.messages.clear();
    ASSERT_TRUE(doc.SelectGirder(run));
    ASSERT_EQ(ui.messages.size(), 1u);
    const rbui::CRecordingUi::Message refusal = ui.messages[0];
    EXPECT_EQ(refusal.text.rfind(kMsgRunNotDrawable, 0), 0u) << refusal.text;
    for (const bool column : {false, true}) {
      if (column) doc.SelectColumn(girdertest::kDrawingColumnRun);
      ui.messages.clear();
      frame.RunCommand(kCmdFabData);
      EXPECT_EQ(lists, 0) << column;
      ASSERT_EQ(ui.messages.size(), 1u) << column;
      EXPECT_EQ(ui.messages[0].text, refusal.text) << column;
      EXPECT_EQ(ui.messages[0].icon, rbui::Icon::Warning) << column;
      EXPECT_TRUE(app.m_FabLines.empty());
    }
    // The column sheet itself refuses nothing.
    EXPECT_TRUE(doc.Refusal().empty());
  }
  ASSERT_TRUE(doc.SelectGirder(girdertest::kDrawingGirderRun));
  ui.messages.clear();
  frame.RunCommand(kCmdFabData);
  EXPECT_EQ(lists, 1);
  EXPECT_TRUE(ui.messages.empty());
}

// Before any girder is chosen command 32800 says that a girder is to be chosen and opens no list.
// A damaged project's girder (its spans' table cannot be read) is refused as any girder that
// cannot be drawn, the unusable project as the reason; printing (Ctrl+P) and command 32800 tell
// that refusal again, not that there is no page, and open nothing.
TEST_F(BarSheetsWindowTest, ADamagedProjectsGirderIsRefusedAndPrintAndFabricationDataSayWhy) {
  girdertest::WriteDrawingProject(fx.ProjectFolder());
  ASSERT_TRUE(dbtest::DamageTable(fx.ProjectDb(), "SingleGirderGirder"));
  CBarSheetsApp app;
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = fx.ProjectFolder();
  app.LoadMastersAndSettings();
  CBarSheetsDoc doc(app);
  CMainFrame frame(app, doc);
  int dialogs = 0;
  frame.SetModalRunner([&](QDialog&) { return ++dialogs, int(QDialog::Rejected); });
  auto Texts = [&] {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages) texts.push_back(m.text);
    return texts;
  };

  ui.messages.clear();
  frame.RunCommand(kCmdFabData);
  EXPECT_EQ(Texts(), std::vector<std::string>{kMsgFabNeedsGirder});

  ui.messages.clear();
  ASSERT_TRUE(doc.SelectGirder(girdertest::kDrawingGirderRun));
  ASSERT_EQ(ui.messages.size(), 1u);
  const rbui::CRecordingUi::Message refusal = ui.messages[0];
  EXPECT_EQ(refusal.text.rfind(std::string(kMsgRunNotDrawable) + "\n登録データを使用できません。", 0),
            0u)
      << refusal.text;
  EXPECT_NE(refusal.text.find("[SingleGirderGirder]"), std::string::npos) << refusal.text;
  EXPECT_EQ(refusal.icon, rbui::Icon::Error);
  for (const int command : {kCmdPrint, kCmdFabData}) {
    SCOPED_TRACE(command);
    ui.messages.clear();
    frame.RunCommand(command);
    EXPECT_EQ(Texts(), std::vector<std::string>{refusal.text});
  }
  EXPECT_EQ(dialogs, 0);
}

}  // namespace

namespace {

int DarkPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ++n;
  return n;
}

// Girder run 1 of the drawing project in the window at the standard zoom: the span band and
// section list paint below the frame (far more ink than the column sheet's frame alone), kept
// as a picture for review.
TEST_F(BarSheetsWindowTest, RunOneShowsItsBandAndSectionList) {
  girdertest::WriteDrawingProject(fx.ProjectFolder());
  girdertest::WriteDrawingOneSpanRun(fx.ProjectFolder());
  CBarSheetsApp app;
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = fx.ProjectFolder();
  app.LoadMastersAndSettings();
  CBarSheetsDoc doc(app);
  CMainFrame frame(app, doc);
  frame.resize(1400, 1000);
  frame.show();
  QApplication::processEvents();
  frame.RunCommand(kCmdZoomStandard);

  doc.SelectColumn(girdertest::kDrawingColumnRun);
  QApplication::processEvents();
  const int frameOnly = DarkPixels(frame.View()->widget()->grab().toImage());

  ASSERT_TRUE(doc.SelectGirder(girdertest::kDrawingOneSpanRun));
  QApplication::processEvents();
  const QImage sheet = frame.View()->widget()->grab().toImage();
  EXPECT_GT(DarkPixels(sheet), frameOnly + frameOnly / 4);
  QDir().mkpath(RB_SCREENSHOT_DIR);
  EXPECT_TRUE(sheet.save(QStringLiteral(RB_SCREENSHOT_DIR "/barsheets_run1.png")));
}

// Girder run 5 in a window smaller than the sheet at the standard zoom: the elevation and the
// plan of the top bars are kept as pictures for review; the segment editor's locate request
// scrolls the view to the highlighted segment after the paint, as the drawing asks; a later
// paint without the request leaves the user's scroll position alone.
TEST_F(BarSheetsWindowTest, LocateRequestScrollsToTheHighlightedSegment) {
  girdertest::WriteDrawingProject(fx.ProjectFolder());
  CBarSheetsApp app;
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = fx.ProjectFolder();
  app.LoadMastersAndSettings();
  CBarSheetsDoc doc(app);
  CMainFrame frame(app, doc);
  frame.resize(900, 700);
  frame.show();
  QApplication::processEvents();
  frame.RunCommand(kCmdZoomStandard);
  ASSERT_TRUE(doc.SelectGirder(girdertest::kDrawingGirderRun));
  QApplication::processEvents();

  QWidget* sheet = frame.View()->widget();
  QDir().mkpath(RB_SCREENSHOT_DIR);
  const QImage elevation = sheet->grab().toImage();
  EXPECT_TRUE(elevation.save(QStringLiteral(RB_SCREENSHOT_DIR "/barsheets_run5_elevation.png")));
  frame.RunCommand(kCmdTopBars);
  QApplication::processEvents();
  const QImage plan = sheet->grab().toImage();
  EXPECT_TRUE(plan.save(QStringLiteral(RB_SCREENSHOT_DIR "/barsheets_run5_plan0.png")));
  EXPECT_NE(elevation, plan);
  frame.RunCommand(kCmdElevation);
  QApplication::processEvents();

  // A top bar's segment in the second span: its place lies inside the scroll range.
  CGirderCalcEngine& e = doc.m_Engine;
  int target = -1;
  for (int i = 0; i < e.GetSegmentCount() && target < 0; ++i) {
    const CBarSegment* s = e.GetSegment(i);
    if (s && s->m_nSpan == 1 && s->m_nKind == 0) target = i;
  }
  ASSERT_GE(target, 0);
  doc.m_HighlightedChain = target;
  EXPECT_EQ(frame.View()->ScrollPosition(), QPoint(0, 0));

  // Where the drawing asks to go, from the same layout the view paints.
  const double k = frame.View()->PixelsPerUnit();
  rbdraw::CSheetView layout;
  rbdraw::CRecordingPainter recorder;
  doc.m_SelectionRedraw = 1;
  const rbdraw::CScrollRequest request =
      layout.OnDraw(&recorder, &doc, static_cast<int>(sheet->width() / k),
                    static_cast<int>(sheet->height() / k));
  ASSERT_TRUE(request.wanted);
  const QPoint expected(static_cast<int>(request.x * k), static_cast<int>(-request.y * k));
  ASSERT_GT(expected.x(), 0);
  ASSERT_GT(expected.y(), 0);
  ASSERT_LE(expected.x(), frame.View()->horizontalScrollBar()->maximum());
  ASSERT_LE(expected.y(), frame.View()->verticalScrollBar()->maximum());

  doc.m_SelectionRedraw = 1;
  sheet->repaint();
  QApplication::processEvents();
  EXPECT_EQ(doc.m_SelectionRedraw, 0);
  EXPECT_EQ(frame.View()->ScrollPosition(), expected);

  frame.View()->horizontalScrollBar()->setValue(0);
  frame.View()->verticalScrollBar()->setValue(0);
  sheet->repaint();
  QApplication::processEvents();
  EXPECT_EQ(frame.View()->ScrollPosition(), QPoint(0, 0));
}

// What is painted on it that is text, through `to`; its lines, marks and boxes are left out.
class CTextsOnly : public rbdraw::ISheetPainter {
 public:
  explicit CTextsOnly(rbdraw::ISheetPainter& to) : m_to(to) {}
  rbdraw::CSheetPen SelectPen(const rbdraw::CSheetPen& pen) override {
    return m_to.SelectPen(pen);
  }
  const rbdraw::CSheetPen& CurrentPen() const override { return m_to.CurrentPen(); }
  rbdraw::CSheetBrush SelectBrush(const rbdraw::CSheetBrush& brush) override {
    return m_to.SelectBrush(brush);
  }
  const rbdraw::CSheetBrush& CurrentBrush() const override { return m_to.CurrentBrush(); }
  CLogFont SelectFont(const CLogFont& font) override { return m_to.SelectFont(font); }
  const CLogFont& CurrentFont() const override { return m_to.CurrentFont(); }
  rbdraw::ETextAlign SetTextAlign(rbdraw::ETextAlign align) override {
    return m_to.SetTextAlign(align);
  }
  double SetTextWidthFactor(double factor) override { return m_to.SetTextWidthFactor(factor); }
  double TextWidthFactor() const override { return m_to.TextWidthFactor(); }
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void TextOut(int x, int y, std::string_view text) override { m_to.TextOut(x, y, text); }
  int TextWidth(std::string_view text) override { return m_to.TextWidth(text); }
  void Ellipse(int, int, int, int) override {}
  void Rectangle(int, int, int, int) override {}
  void RoundRect(int, int, int, int, int, int) override {}
  void Arc(int, int, int, int, int, int, int, int) override {}
  double PixelUnits() const override { return m_to.PixelUnits(); }
  using rbdraw::ISheetPainter::Arc;
  using rbdraw::ISheetPainter::Ellipse;

 private:
  rbdraw::ISheetPainter& m_to;
};

// A white image of `size` painted as the view's canvas paints itself (antialiased), by `paint`
// on the sheet painter of the screen's `k` pixels a 0.1 mm unit.
QImage PaintedOnScreen(QSize size, double k,
                       const std::function<void(rbdraw::ISheetPainter&)>& paint) {
  QImage image(size, QImage::Format_Grayscale8);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  rbdraw::CQtSheetPainter sheet(painter, k, QPointF(0, 0));
  paint(sheet);
  return image;
}

// Four 15 m spans drawn from the windows on a project whose stock holds lengths only up to
// 5.5 m (`girdertest::WriteStockedProject`): 「D25-2 5500」 stands over every inner column, both
// faces' dashed lines across it, at 1:200. In the window at every zoom from 25 % to 400 % the
// span band's thin lines (the faces' dashed lines, the axes' chain lines) leave the elevation's
// texts clear, while they run on above and below the labels they cross. The canvas is painted
// as the window paints it, and again without the span band (the band's pixels: those that
// differ) and with the view's texts alone. A band pixel is a fault where its centre lies inside
// a text's glyph box. At 25 % the 0.75 mm clearance is 0.71 pixel (96 dpi), so the antialiased
// edges of a line and of a glyph may tint one pixel with a trace of each; so the band's ink
// (a pixel it darkens by a quarter of black or more) is also weighed against the texts' ink (a
// pixel they cover a quarter or more): a fault where the two come within `reach` pixels, the
// clearance in whole pixels less one for those edges, never less than 0 (they share no pixel at
// 25 % and 50 %; at 100 % one pixel lies between them, at 400 % ten).
TEST_F(BarSheetsWindowTest, ColumnFaceLinesLeaveTheLabelsClearOnScreenAtEveryZoom) {
  girdertest::WriteStockedProject(fx.ProgramFolder(), fx.ProjectFolder(), 5500);
  CBarSheetsApp app;
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = fx.ProjectFolder();
  app.LoadMastersAndSettings();
  CBarSheetsDoc doc(app);
  CMainFrame frame(app, doc);
  // A window smaller than the sheet at every zoom: the canvas is the sheet, not centred in it.
  frame.resize(320, 240);
  frame.show();
  QApplication::processEvents();
  ASSERT_TRUE(doc.SelectGirder(girdertest::kStockedGirderRun));
  ASSERT_TRUE(doc.ShowsGirderBars()) << doc.Refusal();
  ASSERT_EQ(doc.m_ScaleDenominator, 200);
  CBarSheetsView& view = *frame.View();
  QWidget& canvas = *view.widget();
  const double k = view.PixelsPerUnit();
  for (int i = 0; i < 25; ++i) frame.RunCommand(kCmdZoomOut);
  ASSERT_EQ(doc.m_ZoomFactor, 0.25);
  const rbdraw::CGirderViewLayout layout =
      rbdraw::CSheetView::LayOutGirderView(doc, doc.m_CurrentPage);
  for (;; frame.RunCommand(kCmdZoomIn)) {
    QApplication::processEvents();
    const double z = doc.m_ZoomFactor;
    SCOPED_TRACE(testing::Message() << "zoom " << z * 100 << " %");
    rbdraw::CSheetView sheet;
    sheet.SetScreenSheet(z);
    ASSERT_EQ(canvas.size(), QSize(static_cast<int>(sheet.m_SheetWidth * k),
                                   static_cast<int>(sheet.m_SheetHeight * k)));
    QImage screen(canvas.size(), QImage::Format_Grayscale8);
    canvas.render(&screen);
    const QImage bandless = PaintedOnScreen(canvas.size(), k, [&](rbdraw::ISheetPainter& p) {
      sheet.DrawTitleFrame(&p, rbdraw::TitleFrameDataOf(doc), z, false, doc.m_CurrentPage);
      sheet.DrawGirderView(&p, &doc, z, layout);
    });
    const QImage texts = PaintedOnScreen(canvas.size(), k, [&](rbdraw::ISheetPainter& p) {
      CTextsOnly only(p);
      sheet.DrawGirderView(&only, &doc, z, layout);
    });
    const int w = screen.width(), h = screen.height();
    auto band = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < w && y < h &&
             screen.constScanLine(y)[x] != bandless.constScanLine(y)[x];
    };
    // Ink: a pixel at least a quarter covered, the band's by what it darkens.
    constexpr int kQuarter = 64;
    auto bandInk = [&](int x, int y) {
      return bandless.constScanLine(y)[x] - screen.constScanLine(y)[x] >= kQuarter;
    };
    auto ink = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < w && y < h && texts.constScanLine(y)[x] <= 255 - kQuarter;
    };
    const double mm = 10 * z * k;  // pixels a sheet millimetre
    const int reach = std::max(0, static_cast<int>(0.75 * mm) - 1);
    int inBox = 0, nearInk = 0, crossed = 0;
    const std::vector<rbdraw::CTextExtent> boxes = layout.TextBoxes(sheet, z);
    ASSERT_FALSE(boxes.empty());
    for (const rbdraw::CTextExtent& b : boxes) {
      // The pixels whose centres lie in the box, y down.
      const int left = static_cast<int>(std::ceil(b.left * k - 0.5));
      const int right = static_cast<int>(std::floor(b.right * k - 0.5));
      const int top = static_cast<int>(std::ceil(-b.top * k - 0.5));
      const int foot = static_cast<int>(std::floor(-b.foot * k - 0.5));
      for (int y = top; y <= foot; ++y)
        for (int x = left; x <= right; ++x) inBox += band(x, y);
      // A line running on past the text: the band's ink within 4 mm above and below it in one
      // column of pixels.
      const int far = static_cast<int>(std::ceil(4 * mm));
      for (int x = left; x <= right; ++x) {
        int above = 0, below = 0;
        for (int d = 1; d <= far; ++d) above += band(x, top - d), below += band(x, foot + d);
        if (above > 0 && below > 0) {
          ++crossed;
          break;
        }
      }
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (!bandInk(x, y)) continue;
        bool near = false;
        for (int dy = -reach; dy <= reach && !near; ++dy)
          for (int dx = -reach; dx <= reach && !near; ++dx) near = ink(x + dx, y + dy);
        nearInk += near;
      }
    std::printf("zoom %3.0f %%: %d band pixels in the texts' boxes, %d of its ink within %d pixels "
                "of theirs, %d texts crossed\n",
                z * 100, inBox, nearInk, reach, crossed);
    EXPECT_EQ(inBox, 0);
    EXPECT_EQ(nearInk, 0);
    EXPECT_GE(crossed, 6);
    if (z >= 4) break;
  }
}

}  // namespace
