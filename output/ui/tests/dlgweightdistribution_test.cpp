// The weight distribution screen printed to PDF and written to a workbook, and the output menu.
// Edge cases shown: "印刷が終了しました。" only after a job that printed, a table wider
// than landscape A4 scaled onto the page, and project texts beginning with "=" kept as texts.
#include "output/ui/dlgweightdistribution.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>

#include <algorithm>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

#include "common/print/printerchooser.h"
#include "common/print/sessionprint.h"
#include "common/print/testing/pdfdestination.h"
#include "common/print/testing/pdftools.h"
#include "common/print/testing/qtapp.h"
#include "common/print/testing/recordingdocument.h"
#include "common/print/testing/xlsxreader.h"
#include "common/print/workbookshell.h"
#include "output/ui/dlgoutputmenu.h"
#include "output/tests/outputfixture.h"
#include "common/db/testing/filledcolumns.h"

namespace {

using namespace outputtest;

// The right edge (points) of the rightmost word on the first page, from pdftotext -bbox.
double RightmostWord(const std::string& pdf) {
  const std::string html = rbprinttest::RunCommand("pdftotext -f 1 -l 1 -bbox " +
                                                   rbprinttest::ShellQuote(pdf) + " - 2>/dev/null");
  const std::regex word("xMax=\"([0-9.]+)\"");
  double right = 0;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator();
       ++it)
    right = std::max(right, std::stod((*it)[1]));
  return right;
}

class DlgWeightDistributionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rbprinttest::TestApp();
    // Each test is a program run of its own: the session printer starts with nothing chosen.
    SessionPrinter().setOutputFileName(QString());
    f.AddRows({{kColumn, 1, kD13, 1001, 0, 1234, 5, 10, -1, 0},
               {kBeam, 50, kD16, 1001, 0, 200, 9, 5, 0, 1},
               {kBeam, 1, kD13, 1001, 1, 70, 3, 1, -1, 0},
               {kColumn, 1, kD10, 9981, 0, 999, -1, 0, -1, 0, 300, 0, 40, 1}});
  }
  bool Load() { return f.Load(app); }
  std::string Pdf() const { return chooser.m_files.empty() ? "" : chooser.m_files.back(); }
  std::string LastMessage() const {
    return f.ui.messages.empty() ? "" : f.ui.messages.back().text;
  }

  COutputFixture f;
  COutputApp app;
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser{out.Path()};
  rbprint::CScopedPrinterChooser installedChooser{chooser};
};

TEST_F(DlgWeightDistributionTest, PrintsOneLandscapePage) {
  ASSERT_TRUE(Load());
  std::vector<QPageLayout::Orientation> offered;
  chooser.m_userSettings = [&](QPrinter& printer) {
    offered.push_back(printer.pageLayout().orientation());
  };
  CDlgWeightDistribution dlg(app, kWeightReal);
  f.ui.messages.clear();
  dlg.OnOK();
  ASSERT_EQ(dlg.m_lastOutcome, EPrintOutcome::Printed);
  EXPECT_EQ(LastMessage(), "印刷が終了しました。\nFILE : [ " + Pdf() + " ]");
  EXPECT_EQ(rbprinttest::PdfPageCount(Pdf()), 1);
  const auto size = rbprinttest::PdfFirstPageSize(Pdf());
  EXPECT_NEAR(size.width, 842, 2);
  EXPECT_NEAR(size.height, 595, 2);

  const std::string text = rbprinttest::PdfText(Pdf());
  for (const char* expected :
       {"一括帳票（重量分布表）実重量", "工事名称:=中央区集合住宅第二期", "(単位:Kg)", "1F", "PH",
        "1,234", "1,434", "21", "70", "スパイラル", "特殊鋼", "階層/部位", "柱"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

  // The second print dialog of the run starts on the same printer, already in landscape.
  dlg.m_checkPrintTotals->click();
  dlg.OnOK();
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[1], QPageLayout::Landscape);
  const std::string second = rbprinttest::PdfText(Pdf());
  EXPECT_EQ(second.find("スパイラル"), std::string::npos);
}

// Without a printer the run offers "PDF file" and writes the table there.
TEST_F(DlgWeightDistributionTest, PrintsToAPdfFileChosenInTheRun) {
  ASSERT_TRUE(Load());
  const std::string file = out.Path() + "/weights.pdf";
  rbprinttest::CPdfDestinationAnswers answers(file);
  CDlgWeightDistribution dlg(app, kWeightReal);
  f.ui.messages.clear();
  dlg.OnOK();
  ASSERT_EQ(dlg.m_lastOutcome, EPrintOutcome::Printed);
  EXPECT_EQ(answers.m_offered.back(), rbprint::kPdfFileDestination);
  EXPECT_EQ(answers.m_suggested.rfind(f.fx.ProjectFolder() + "/", 0), 0u)
      << "the file is first offered in the project folder: " << answers.m_suggested;
  EXPECT_NE(rbprinttest::PdfText(file).find("一括帳票（重量分布表）実重量"), std::string::npos);
  // The end says where the file went.
  EXPECT_EQ(LastMessage(), "印刷が終了しました。\nFILE : [ " + file + " ]");
}

TEST_F(DlgWeightDistributionTest, NoticeOnlyAfterAPrintedJob) {
  ASSERT_TRUE(Load());
  CDlgWeightDistribution dlg(app, kWeightStock);
  f.ui.messages.clear();
  chooser.m_bCancel = true;
  dlg.OnOK();
  EXPECT_EQ(dlg.m_lastOutcome, EPrintOutcome::Cancelled);
  EXPECT_TRUE(f.ui.messages.empty());

  // A document that cannot be started (an output file in a missing folder) is reported as such.
  chooser.m_bCancel = false;
  chooser.m_userSettings = [](QPrinter& printer) {
    printer.setOutputFileName("/nonexistent-folder/print.pdf");
  };
  dlg.OnOK();
  EXPECT_EQ(dlg.m_lastOutcome, EPrintOutcome::Failed);
  EXPECT_EQ(LastMessage(),
            "印刷できませんでした。\nファイルに書き込めませんでした。\n"
            "/nonexistent-folder/print.pdf");
}

// The words of a text; the full-width blank separates words too, as pdftotext reads it.
std::multiset<std::string> Words(std::string text) {
  for (size_t pos; (pos = text.find("\u3000")) != std::string::npos;) text.replace(pos, 3, " ");
  std::multiset<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.insert(word);
  return words;
}

// The recording document sees the same texts as the PDF, so layout tests can use it instead.
TEST_F(DlgWeightDistributionTest, RecordingDocumentHasTheTextsOfThePdf) {
  ASSERT_TRUE(Load());
  CDlgWeightDistribution dlg(app, kWeightReal);
  dlg.OnOK();
  ASSERT_EQ(dlg.m_lastOutcome, EPrintOutcome::Printed);
  // The session printer prints at 1200 dpi: the same scale, so the same cuts and fits.
  rbprinttest::CRecordingPrintDocument document(dlg.m_page, 1200);
  ASSERT_EQ(dlg.PrintDocument(document), EPrintOutcome::Printed);
  ASSERT_EQ(document.pages.size(), 1u);
  std::string recorded;
  for (const std::string& text : document.pages[0].Texts()) recorded += text + "\n";
  const std::multiset<std::string> inRecording = Words(recorded);
  const std::multiset<std::string> inPdf = Words(rbprinttest::PdfText(Pdf()));
  std::vector<std::string> onlyRecorded, onlyPdf;
  std::set_difference(inRecording.begin(), inRecording.end(), inPdf.begin(), inPdf.end(),
                      std::back_inserter(onlyRecorded));
  std::set_difference(inPdf.begin(), inPdf.end(), inRecording.begin(), inRecording.end(),
                      std::back_inserter(onlyPdf));
  EXPECT_EQ(onlyRecorded, std::vector<std::string>{});
  EXPECT_EQ(onlyPdf, std::vector<std::string>{});
  // A text the PDF keeps only as words: the recording also knows where and in which size.
  const auto& texts = document.pages[0].texts;
  const auto title = std::find_if(texts.begin(), texts.end(), [](const auto& t) {
    return t.text.find("重量分布表") != std::string::npos;
  });
  ASSERT_NE(title, texts.end());
  EXPECT_GT(title->pixelSize, 0);
  EXPECT_GT(title->pos.y(), 0);
}

TEST_F(DlgWeightDistributionTest, TitlesFollowKindAndFilters) {
  ASSERT_TRUE(Load());
  const struct {
    int kind, part, size;
    const char* title;
    const char* heading;
  } cases[] = {
      {0, 0, 0, "一括帳票（重量分布表）実重量", ""},
      {1, 0, 0, "一括帳票（重量分布表）定尺", ""},
      {2, 0, 0, "* 一括帳票（重量分布表）実重量 *", ""},
      {3, 0, 0, "* 一括帳票（重量分布表）定尺 *", ""},
      // The last item, "全増打".
      {1, -1, 2, "一括帳票（重量分布表）定尺 [増し打ちのみ] (D13)", " (D13)"},
  };
  for (const auto& c : cases) {
    CDlgWeightDistribution dlg(app, c.kind);
    dlg.m_comboParts->setCurrentIndex(c.part < 0 ? dlg.m_comboParts->count() - 1 : c.part);
    dlg.m_comboSizes->setCurrentIndex(c.size);
    EXPECT_EQ(dlg.PrintTitle(), c.title);
    EXPECT_EQ(dlg.SheetHeading(), std::string(kConstruction) + "第二期" + c.heading);
  }
}

TEST_F(DlgWeightDistributionTest, WideTableIsScaledOntoThePage) {
  // 30 more master member kinds: 51 columns of 18 mm do not fit on 297 mm.
  auto ctrl = CDbConnection::Get(f.fx.ControlDb());
  for (int i = 0; i < 30; ++i)
    ctrl->Exec(
        "INSERT INTO [PartInfo] ([Code], [PartName], [SameCode], [MasterFlag], [ModeFlag]) "
        "VALUES (?, ?, ?, 1, 0)",
        {std::int64_t{3000 + i}, "追加" + std::to_string(i), std::int64_t{3000 + i}});
  dbtest::FillEveryTableAsWritten(*ctrl);
  f.AddRows({{3029, 7, kD13, 1001, 0, 555, -1, 0, -1, 0}});
  ASSERT_TRUE(Load());
  CDlgWeightDistribution dlg(app, kWeightReal);
  ASSERT_EQ(dlg.Sums().ColumnCount(), 51);
  dlg.OnOK();
  ASSERT_EQ(rbprinttest::PdfPageCount(Pdf()), 1);
  const std::string text = rbprinttest::PdfText(Pdf());
  EXPECT_NE(text.find("追加29"), std::string::npos);
  EXPECT_NE(text.find("555"), std::string::npos);
  EXPECT_LE(RightmostWord(Pdf()), 842);
}

// The screen fits 1280 x 680 with its window frame, and its list is usable, whatever member
// kinds the master holds: the shipped 20, a 21st or 30 more. The window never moves its list
// onto a scrolled page (a few floor rows in view, the list's vertical bar reached only by
// scrolling the page sideways): the list shows as many floor rows as with the shipped kinds, its
// vertical bar lies within the window, and a list wider than the window scrolls across by itself
// to its last column.
TEST_F(DlgWeightDistributionTest, TheWindowFitsTheScreenWithItsListUsable) {
  constexpr int kFrameWidth = 2 * 4, kFrameHeight = 30 + 2 * 4;  // borders and a title bar
  const struct {
    const char* name;
    const char* master;  // the change to the fixture's master of 21 kinds
    int added;           // kinds added after it
  } cases[] = {
      {"the shipped 20 kinds", "UPDATE [PartInfo] SET [MasterFlag] = 0 WHERE [Code] = 1950", 0},
      {"a 21st kind", "", 0},
      {"51 kinds", "", 30},
  };
  int shippedRows = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    COutputFixture fixture;
    auto ctrl = CDbConnection::Get(fixture.fx.ControlDb());
    if (*c.master != '\0') ctrl->Exec(c.master);
    for (int i = 0; i < c.added; ++i)
      ctrl->Exec(
          "INSERT INTO [PartInfo] ([Code], [PartName], [SameCode], [MasterFlag], [ModeFlag]) "
          "VALUES (?, ?, ?, 1, 0)",
          {std::int64_t{3000 + i}, "追加" + std::to_string(i), std::int64_t{3000 + i}});
    dbtest::FillEveryTableAsWritten(*ctrl);
    COutputApp loaded;
    ASSERT_TRUE(fixture.Load(loaded));
    CDlgWeightDistribution dlg(loaded, kWeightReal);
    dlg.show();
    QApplication::processEvents();

    EXPECT_LE(dlg.width() + kFrameWidth, 1280);
    EXPECT_LE(dlg.height() + kFrameHeight, 680);
    for (QScrollArea* page : dlg.findChildren<QScrollArea*>())
      for (QScrollBar* bar : {page->horizontalScrollBar(), page->verticalScrollBar()})
        EXPECT_FALSE(bar->isVisible() && bar->maximum() > 0) << "the page scrolls";
    QTableWidget* list = dlg.m_listTable;
    ASSERT_EQ(list->rowCount(), 52);  // floors 0..50 and 合計
    const int rows = list->viewport()->height() / list->rowHeight(0);
    if (shippedRows == 0) shippedRows = rows;
    EXPECT_GE(rows, shippedRows - 1) << "floor rows in view";
    QScrollBar* down = list->verticalScrollBar();
    ASSERT_TRUE(down->isVisible());
    EXPECT_TRUE(dlg.rect().contains(QRect(down->mapTo(&dlg, QPoint(0, 0)), down->size())));
    QScrollBar* across = list->horizontalScrollBar();
    across->setValue(across->maximum());
    QApplication::processEvents();
    const int last = list->columnCount() - 1;
    EXPECT_LE(list->columnViewportPosition(last) + list->columnWidth(last),
              list->viewport()->width())
        << "合計 out of reach";
    dlg.hide();
  }
}

// The leftmost and rightmost vertical lines of a page: the table's outer lines.
std::pair<double, double> OuterVerticals(const rbprinttest::CRecordedPage& page) {
  double left = 1e9, right = -1e9;
  for (const auto& l : page.lines)
    if (std::abs(l.line.x1() - l.line.x2()) < 0.01) {
      left = std::min(left, l.line.x1());
      right = std::max(right, l.line.x1());
    }
  return {left, right};
}

// A construction name whose second line has 300 characters and floor names longer than their
// cell are cut inside the table's width, into their own place: no text runs off the table (or
// the page), into the date or into a neighbouring cell; the cut is closed by "…".
TEST_F(DlgWeightDistributionTest, LongProjectTextsAreCutInsideTheirPlaces) {
  ASSERT_TRUE(Load());
  std::string sub;
  for (int i = 0; i < 30; ++i) sub += "第二期増築工事棟";  // 240 characters
  sub += std::string(60, 'W');
  app.Information.ConstructionNameSub = sub;
  app.Floors.FloorName[1] = "地下一階機械室ピット設備階層";
  app.Floors.FloorName[50] = "PENTHOUSE-MACHINE-ROOM-LEVEL";
  const struct {
    const char* name;
    bool wide;  // 30 more member kinds: a table twice as wide, scaled down onto the page
    bool cut;   // the construction name is longer than its room
  } cases[] = {{"the template's member kinds", false, true},
               {"30 more member kinds", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.wide) {
      auto ctrl = CDbConnection::Get(f.fx.ControlDb());
      for (int i = 0; i < 30; ++i)
        ctrl->Exec(
            "INSERT INTO [PartInfo] ([Code], [PartName], [SameCode], [MasterFlag], [ModeFlag]) "
            "VALUES (?, ?, ?, 1, 0)",
            {std::int64_t{3000 + i}, "追加" + std::to_string(i), std::int64_t{3000 + i}});
      dbtest::FillEveryTableAsWritten(*ctrl);
      const CFloorTable floors = app.Floors;
      ASSERT_TRUE(Load());
      app.Information.ConstructionNameSub = sub;
      app.Floors = floors;
    }
    CDlgWeightDistribution dlg(app, kWeightReal);
    rbprinttest::CRecordingPrintDocument document(dlg.m_page, 1200);
    ASSERT_EQ(dlg.PrintDocument(document), EPrintOutcome::Printed);
    ASSERT_EQ(document.pages.size(), 1u);
    const rbprinttest::CRecordedPage& page = document.pages[0];
    const auto [left, right] = OuterVerticals(page);
    ASSERT_LT(left, right);
    EXPECT_LE(right, document.PageRect().width());
    EXPECT_EQ(page.TextsOutside(left, right), std::vector<std::string>{});
    EXPECT_EQ(page.OverlappingTexts(), std::vector<std::string>{});
    const std::vector<std::string> texts = page.Texts();
    const auto starting = [&](const std::string& start) {
      return std::find_if(texts.begin(), texts.end(),
                          [&](const std::string& t) { return t.rfind(start, 0) == 0; });
    };
    const auto construction = starting("工事名称:=中央区集合住宅第二期増築工事棟");
    ASSERT_NE(construction, texts.end());
    EXPECT_EQ(construction->substr(construction->size() - 3) == "…", c.cut) << *construction;
    const auto floor1 = starting("地下");
    ASSERT_NE(floor1, texts.end());
    EXPECT_EQ(floor1->substr(floor1->size() - 3), "…");
    EXPECT_NE(starting("PENT"), texts.end());
    EXPECT_NE(starting("1,234"), texts.end()) << "the figures stay as they are";
  }
}

TEST_F(DlgWeightDistributionTest, WorkbookOfTheScreen) {
  ASSERT_TRUE(Load());
  rbprint::CFolderWorkbookShell shell(out.Path());
  rbprint::CScopedWorkbookShell installedShell(shell);
  CDlgWeightDistribution dlg(app, kWeightReal);
  dlg.m_comboSizes->setCurrentIndex(2);  // D13

  f.ui.QueueAnswer(rbui::Answer::No);
  dlg.OnExcel();
  EXPECT_TRUE(shell.m_opened.empty());

  dlg.OnExcel();
  ASSERT_EQ(shell.m_opened.size(), 1u);
  rbprinttest::CXlsxSheet sheet(shell.m_opened[0]);
  EXPECT_EQ(sheet.Text("A1"), std::string(kConstruction) + "第二期 (D13)");
  EXPECT_TRUE(sheet.Cell("A1").isText);
  EXPECT_FALSE(sheet.Cell("A1").isFormula);
  EXPECT_EQ(sheet.Text("A3"), "階層/部位");
  EXPECT_EQ(sheet.Text("E3"), "柱");
  EXPECT_EQ(sheet.Text("W3"), "合計");
  EXPECT_EQ(sheet.Text("E5"), "1234");
  EXPECT_EQ(sheet.Text("U57"), "スパイラル");
  EXPECT_EQ(sheet.Text("U58"), "特殊鋼");
  EXPECT_EQ(sheet.Text("V58"), "70");
}

TEST(OutputMenu, KindsAndButtons) {
  rbprinttest::TestApp();
  COutputFixture f;
  COutputApp app;
  ASSERT_TRUE(f.Load(app));
  CDlgOutputMenu menu(app);
  std::vector<int> opened;
  menu.m_openWeightDistribution = [&](int kind) { opened.push_back(kind); };

  EXPECT_TRUE(menu.m_radioKind[kWeightStock]->isChecked());
  menu.m_btnWeightDistribution->click();
  menu.SetWeightKind(kWeightStockLabour);
  menu.m_btnWeightDistribution->click();
  EXPECT_EQ(opened, (std::vector<int>{1, 3}));

  // Every screen is part of the program: no button is disabled or marked as missing.
  for (QPushButton* button : {menu.m_btnSpiralSpecial, menu.m_btnDetailOutput}) {
    menu.SetWeightKind(kWeightStock);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->toolTip().contains(QStringLiteral("未対応")));
  }
  EXPECT_FALSE(menu.m_btnWeightDistribution->toolTip().contains(QStringLiteral("未対応")));
  EXPECT_TRUE(StockKindScreensEnabled(kWeightStockLabour));
  EXPECT_FALSE(StockKindScreensEnabled(kWeightRealLabour));

  QSignalSpy closed(&menu, &QDialog::rejected);
  f.ui.QueueAnswer(rbui::Answer::No);
  menu.m_btnCancel->click();
  EXPECT_EQ(closed.count(), 0);
  const int beeps = f.ui.beeps;
  f.ui.QueueAnswer(rbui::Answer::Yes);
  menu.m_btnCancel->click();
  EXPECT_EQ(closed.count(), 1);
  EXPECT_EQ(f.ui.beeps, beeps + 1);
  EXPECT_EQ(f.ui.messages.back().text, "中断しますか？");
}

}  // namespace
