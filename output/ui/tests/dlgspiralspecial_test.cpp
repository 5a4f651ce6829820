// The spiral and special steel screen, its loss rate and print type dialogs and its three
// reports, recorded and printed to PDF over a fixture project. Edge cases shown: a job
// without weight says there is nothing to print (and asks for no printer) instead of "印刷が終了
// しました。", and a "[ProcData]" that cannot be read is said so.
#include "output/ui/dlgspiralspecial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QSignalSpy>

#include <algorithm>

#include "common/db/procdata.h"
#include "common/print/printerchooser.h"
#include "common/print/testing/pdftools.h"
#include "common/print/testing/qtapp.h"
#include "common/print/testing/recordingdocument.h"
#include "output/tests/outputfixture.h"
#include "output/ui/dlgoutputmenu.h"

namespace {

using namespace outputtest;

// Only whole texts count: "1" does not match "1,234", and " 250" does not match " 250× 300". The
// tests rely on this to tell one-number sizes from two-number sizes.
int Count(const std::vector<std::string>& texts, const std::string& text) {
  return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return Count(texts, text) > 0;
}

// Members are built in declaration order and destroyed in reverse. The temporary folder must come
// before the chooser that takes its path, and the scoped installer must come last, so that the
// chooser outlives its installation.
class DlgSpiralSpecialTest : public ::testing::Test {
 protected:
  void SetUp() override { rbprinttest::TestApp(); }

  // A round spiral (c 300 mm, 10 turns, D10), a core-shape special steel row, a special steel
  // row of 1,234 kg and an ordinary row.
  void Standard() {
    // The spiral row has weight 0 because its weight is worked out from its sizes and turns. The
    // last row, type 1001 with 500 kg, must never show up in a sum: it proves that ordinary steel
    // is left out.
    f.AddRows({{kColumn, 1, kD10, 9981, 0, 0, -1, 0, -1, 0, 300, 0, 10, 1},
               {kBeam, 2, kD13, 3081, 1, 40, -1, 0, -1, 0, 250, 0, 0, 2},
               {kFooting, 1, kD16, 5071, 0, 1234, -1, 0, -1, 0},
               {kColumn, 1, kD13, 1001, 0, 500, -1, 0, -1, 0}});
    // A failed assertion here leaves only this helper; the calling test still runs on.
    ASSERT_TRUE(f.Load(app));
  }

  // Writes processing lines, the source of the individual list, which does not take its lines from
  // the amount rows of Standard(). Lines of one call differ only in their number, and numbering
  // goes on across calls: 34 lines and then 1 more give the numbers 1 to 35.
  void AddLines(int count, int type, int size, int part) {
    CCtrlDBProcData rs;
    rs.m_strFolder = f.fx.ProjectFolder();
    CTransaction tx(rs.Connection());
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    for (int i = 0; i < count; ++i) {
      rs.AddNew();
      // Incremented before use, so a test that wants a certain first number sets m_rcdNo to one
      // less.
      rs.m_RcdNo = ++m_rcdNo;
      rs.m_PartCode = part;
      rs.m_FloorIndex = 1;
      rs.m_Mark = "C1";
      rs.m_Group = "X1";
      rs.m_SizeCode = size;
      rs.m_TypeCode = type;
      rs.m_MatrialCode = 1003;
      // These lengths print as " 250× 300" for type 5071, but as " 250" alone for types 3081 and
      // 3084.
      rs.m_PartLength[0] = 250;
      rs.m_PartLength[1] = 300;
      rs.m_PartLength[2] = 10;
      rs.m_TotalLength = 1500;
      rs.m_SumPiece = 2;
      rs.Update();
    }
    tx.Commit();
  }

  // Runs a report without a printer: the plan has to be made first, then the planned pages are
  // played into recording documents. The checks are EXPECT because an ASSERT cannot be used in a
  // function that returns a value. Without a document the result is empty, so the caller's page
  // count check fails before a page is indexed.
  std::vector<rbprinttest::CRecordedPage> Record(CDlgSpiralSpecial& dlg, int type) {
    EXPECT_TRUE(dlg.PlanReport(type));
    // 254 dpi makes 10 pixels per millimetre, so recorded positions convert easily: a 10 mm cell
    // is 100 pixels wide.
    rbprinttest::CRecordingDocumentFactory factory(dlg.m_page, 254);
    EXPECT_EQ(dlg.PrintDocuments(factory), EPrintOutcome::Printed);
    return factory.documents.empty() ? std::vector<rbprinttest::CRecordedPage>{}
                                     : factory.documents[0]->pages;
  }

  COutputFixture f;
  COutputApp app;
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser{out.Path()};
  rbprint::CScopedPrinterChooser installedChooser{chooser};
  int m_rcdNo = 0;
};

TEST_F(DlgSpiralSpecialTest, LossDialogAsksBeforeItTakesOrDropsTheText) {
  CDlgSetRoss dlg("0.0");
  // The signals are counted because a refused question must leave the dialog open, with neither
  // accepted nor rejected sent.
  QSignalSpy accepted(&dlg, &QDialog::accepted), rejected(&dlg, &QDialog::rejected);
  dlg.m_editRate->setText("3.5");
  // An answer is queued before the click, since the click asks its question before it returns.
  f.ui.QueueAnswer(rbui::Answer::No);
  dlg.m_btnOK->click();
  EXPECT_EQ(accepted.count(), 0);
  EXPECT_EQ(dlg.m_editRate->text(), "3.5");
  // The typed text reaches Rate() only once the question is answered with Yes; until then the rate
  // given to the constructor stands.
  EXPECT_EQ(dlg.Rate(), "0.0");
  EXPECT_EQ(f.ui.messages.back().text, "登録しますか？");
  f.ui.QueueAnswer(rbui::Answer::No);
  dlg.m_btnCancel->click();
  EXPECT_EQ(rejected.count(), 0);
  EXPECT_EQ(f.ui.messages.back().text, "中断しますか？");
  f.ui.QueueAnswer(rbui::Answer::Yes);
  dlg.m_btnOK->click();
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_EQ(dlg.Rate(), "3.5");

  CDlgSpiralPrintType type;
  EXPECT_EQ(type.PrintType(), 0);
  type.m_radioType[2]->click();
  EXPECT_EQ(type.PrintType(), 2);
}

TEST_F(DlgSpiralSpecialTest, ScreenListsChoicesAndLoss) {
  Standard();
  CDlgSpiralSpecial dlg(app, kWeightReal);
  EXPECT_EQ(dlg.TitleChoice(), 0);  // there is a spiral
  EXPECT_EQ(dlg.m_editConstruction->text().toStdString(), std::string(kConstruction) + "第二期");
  // The expected spiral weight is computed from the loaded row, because the row itself carries no
  // weight. The check that it is above 0 keeps the sum below from passing with the spiral left
  // out.
  const auto row = std::find_if(app.AmountRows.begin(), app.AmountRows.end(),
                                [](const CAmountDataRecord& r) { return r.TypeCode == 9981; });
  ASSERT_NE(row, app.AmountRows.end());
  const std::int64_t spiral = SpiralWeightOf(app, kWeightReal, *row).Weight;
  ASSERT_GT(spiral, 0);
  // The ordinary row's 500 kg is not part of the sum.
  EXPECT_EQ(dlg.m_editWeightSum->text().toLongLong(), spiral + 40 + 1234);
  EXPECT_EQ(dlg.m_listTable->columnCount(), 2 + 3 + 1);
  EXPECT_EQ(dlg.m_listTable->horizontalHeaderItem(0)->text(), "仕分名称");

  dlg.m_comboKind->setCurrentIndex(kCoreOnly);
  EXPECT_EQ(dlg.m_editWeightSum->text(), "40");
  dlg.m_comboKind->setCurrentIndex(kSpiralAll);
  dlg.m_comboGrouping->setCurrentIndex(kGroupFloor);
  // 51 floor groups and the total row.
  EXPECT_EQ(dlg.m_listTable->rowCount(), 52);

  // No to the question: no loss dialog.
  int asked = 0;
  // Stands in for the modal dialog. The rate goes in as the current text and comes out as the new
  // one; returning true means that it was accepted.
  dlg.m_runLossDialog = [&](std::string& rate) {
    ++asked;
    EXPECT_EQ(rate, "0.0");
    rate = "10";
    return true;
  };
  f.ui.QueueAnswer(rbui::Answer::No);
  dlg.m_btnLoss->click();
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(f.ui.messages.back().text, "ロス設定を行いますか？");
  f.ui.QueueAnswer(rbui::Answer::Yes);
  dlg.m_btnLoss->click();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(dlg.LossRateText(), "10");
  // 1,234 x 1.1 = 1,357.4; 40 x 1.1 = 44.
  EXPECT_EQ(dlg.m_editWeightSum->text().toLongLong(), (spiral * 11) / 10 + 44 + 1357);
}

TEST_F(DlgSpiralSpecialTest, WeightListPagesAndTotalOnTheLastGroupsPage) {
  Standard();
  CDlgSpiralSpecial dlg(app, kWeightReal);
  dlg.m_comboGrouping->setCurrentIndex(kGroupFloor);  // 51 groups: 34 + 17
  const auto pages = Record(dlg, kPrintWeightList);
  ASSERT_EQ(pages.size(), 2u);
  const auto first = pages[0].Texts(), second = pages[1].Texts();
  // The total row's values only on the page of the last group.
  const std::string total = COutputApp::FormatThousands(static_cast<long>(dlg.List().WeightSum));
  EXPECT_FALSE(Has(first, total));
  EXPECT_TRUE(Has(second, total));
  EXPECT_EQ(Count(second, "合計"), 2);  // the heading and the total row's label
  EXPECT_TRUE(Has(first, "スパイラル・特殊鋼 重量一覧 - [全件 階別]"));
  EXPECT_TRUE(Has(second, "1,234"));  // the total of the D16 column
  EXPECT_TRUE(Has(first, "1,234"));   // floor 1's cell
  EXPECT_TRUE(Has(second, "PH"));
}

TEST_F(DlgSpiralSpecialTest, SummaryRowsShowTheCuttingAndCoreSizes) {
  Standard();
  CDlgSpiralSpecial dlg(app, kWeightStock);
  const auto pages = Record(dlg, kPrintSummary);
  ASSERT_EQ(pages.size(), 1u);
  const auto texts = pages[0].Texts();
  // Spirals first: the round spiral is number 00001 with its cutting: 1 piece of 10 turns, 5 kg.
  const auto spiral = std::find(texts.begin(), texts.end(), "00001");
  ASSERT_NE(spiral, texts.end());
  // Texts are recorded in drawing order, so the row runs from its number to the next row's number.
  // Short values such as "1" or "5" could be found elsewhere on the page, hence the search within
  // this slice only.
  const std::vector<std::string> row(spiral, std::find(spiral, texts.end(), "00002"));
  // Each size is padded to four places: 300 and 0 become " 300×   0".
  for (const char* value : {"1", "10", "5", " 300×   0"})
    EXPECT_TRUE(Has(row, value)) << value;
  EXPECT_TRUE(Has(texts, " 250"));  // the core shape: one number
  EXPECT_TRUE(Has(texts, "(1,001)"));
  EXPECT_TRUE(Has(texts, "注）働寸法の()内の寸法は加工寸法を示します。"));
  EXPECT_TRUE(Has(texts, "スパイラル・特殊鋼 集計明細 - [全件 階・部位別]"));
}

TEST_F(DlgSpiralSpecialTest, IndividualListRepeatsKindAtPageTopAndShowsCoreSizes) {
  Standard();
  // The selected lines get the numbers 1 to 36. The first 35 fill page 1 and number 36 opens page
  // 2, where the kind must be printed again although it has not changed.
  AddLines(34, 5071, kD13, kColumn);
  AddLines(1, 3084, 2001, kColumn);   // special size: one number
  AddLines(1, 3081, 2001, kColumn);   // the 36th line: on page 2
  AddLines(1, 1001, kD13, kColumn);   // not selected
  CDlgSpiralSpecial dlg(app, kWeightReal);
  auto pages = Record(dlg, kPrintIndividual);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(Count(pages[0].Texts(), "柱"), 1);
  EXPECT_EQ(Count(pages[1].Texts(), "柱"), 1);
  EXPECT_EQ(Count(pages[0].Texts(), " 250"), 1);  // 3084
  EXPECT_EQ(Count(pages[1].Texts(), " 250"), 1);  // 3081
  EXPECT_EQ(Count(pages[0].Texts(), " 250× 300"), 34);

  // Of the two one-number types only 3081 counts as a core. Its line keeps its stored number 36
  // and is not renumbered from 1, while the 3084 line, number 35, drops out.
  dlg.m_comboKind->setCurrentIndex(kCoreOnly);
  pages = Record(dlg, kPrintIndividual);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(Has(pages[0].Texts(), "00036"));
  EXPECT_FALSE(Has(pages[0].Texts(), "00035"));
  EXPECT_TRUE(Has(pages[0].Texts(), "スパイラル・特殊鋼 個別明細一覧 - [中子のみ]"));
}

// A line's number of any length prints whole within its 10 mm cell, shrunk where it is wider.
TEST_F(DlgSpiralSpecialTest, IndividualListPrintsEveryNumberWithinItsCell) {
  Standard();
  m_rcdNo = 999998;
  AddLines(2, 5071, kD13, kColumn);  // 999999 and 1000000
  // AddLines increments once, to the largest 32-bit number. A second line from here would overflow
  // the counter.
  m_rcdNo = kLargestRcdNo - 1;
  AddLines(1, 5071, kD13, kColumn);
  CDlgSpiralSpecial dlg(app, kWeightReal);
  const auto pages = Record(dlg, kPrintIndividual);
  ASSERT_EQ(pages.size(), 1u);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(pages[0].OverlappingTexts().empty()) << pages[0].OverlappingTexts().front();
  // The number's cell: from the frame's left edge to the first column rule.
  ASSERT_FALSE(pages[0].rects.empty());
  const double left = pages[0].rects.front().left();
  // Finds the nearest vertical line right of the frame. Ends less than half a pixel apart count as
  // vertical, and the one pixel margin skips a line drawn on the frame's own left edge.
  double rule = std::numeric_limits<double>::max();
  for (const auto& l : pages[0].lines)
    if (std::abs(l.line.x1() - l.line.x2()) < 0.5 && l.line.x1() > left + 1)
      rule = std::min(rule, l.line.x1());
  for (const char* number : {"999999", "1000000", "2147483647"}) {
    SCOPED_TRACE(number);
    // The whole number has to match, so one that was cut to fit its cell would not be found.
    const auto t = std::find_if(pages[0].texts.begin(), pages[0].texts.end(),
                                [&](const auto& r) { return r.text == number; });
    ASSERT_NE(t, pages[0].texts.end());
    EXPECT_GE(t->pos.x(), left);
    EXPECT_LE(t->pos.x() + t->width, rule);
  }
}

TEST_F(DlgSpiralSpecialTest, ThreeReportsToPdf) {
  Standard();
  AddLines(3, 9981, kD10, kColumn);
  // The chooser passes its printer through this hook, which puts the PDF at the resolution that
  // Record() uses.
  chooser.m_userSettings = [](QPrinter& printer) { printer.setResolution(254); };
  CDlgSpiralSpecial dlg(app, kWeightReal);
  dlg.m_comboGrouping->setCurrentIndex(kGroupFloor);
  const struct {
    int type;
    int pages;
    const char* title;
  } cases[] = {
      {kPrintWeightList, 2, "スパイラル・特殊鋼 重量一覧 - [全件 階別]"},
      {kPrintSummary, 1, "スパイラル・特殊鋼 集計明細 - [全件 階別]"},
      {kPrintIndividual, 1, "スパイラル・特殊鋼 個別明細一覧 - [全件]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    f.ui.messages.clear();
    dlg.PrintReport(c.type);
    ASSERT_EQ(dlg.m_lastOutcome, EPrintOutcome::Printed);
    EXPECT_EQ(f.ui.messages.back().text,
              "印刷が終了しました。\nFILE : [ " + chooser.m_files.back() + " ]");
    EXPECT_EQ(rbprinttest::PdfPageCount(chooser.m_files.back()), c.pages);
    const std::string text = rbprinttest::PdfText(chooser.m_files.back());
    EXPECT_NE(text.find(c.title), std::string::npos) << text;
    // The "＊" marks belong to a weight list with a loss rate, and none has been set yet.
    EXPECT_EQ(text.find("＊"), std::string::npos);
    EXPECT_NE(text.find(c.pages == 2 ? "page 1/2" : "page 1/1"), std::string::npos);
    if (c.type != kPrintWeightList) {
      EXPECT_NE(text.find("注）働寸法の()内の寸法は加工寸法を示します。"), std::string::npos);
    }
  }
  dlg.m_runLossDialog = [](std::string& rate) {
    rate = "10";
    return true;
  };
  f.ui.QueueAnswer(rbui::Answer::Yes);
  dlg.OnLossSettings();
  dlg.PrintReport(kPrintWeightList);
  EXPECT_NE(rbprinttest::PdfText(chooser.m_files.back())
                .find("＊ スパイラル・特殊鋼 重量一覧 - [全件 階別] ＊"),
            std::string::npos);
  // The same loss rate is still set, but the summary's title does not take the marks.
  dlg.PrintReport(kPrintSummary);
  EXPECT_EQ(rbprinttest::PdfText(chooser.m_files.back()).find("＊"), std::string::npos);
}

TEST_F(DlgSpiralSpecialTest, NothingToPrintAndUnreadableProcData) {
  f.AddRows({{kColumn, 1, kD13, 1001, 0, 500, -1, 0, -1, 0}});
  ASSERT_TRUE(f.Load(app));
  {
    // With no spiral among the rows the title choice starts at 1 instead of 0.
    CDlgSpiralSpecial dlg(app, kWeightReal);
    EXPECT_EQ(dlg.TitleChoice(), 1);
    for (int type : {kPrintWeightList, kPrintSummary, kPrintIndividual}) {
      f.ui.messages.clear();
      dlg.PrintReport(type);
      EXPECT_EQ(dlg.m_lastOutcome, EPrintOutcome::Empty);
      ASSERT_FALSE(f.ui.messages.empty());
      EXPECT_EQ(f.ui.messages.back().text, "印刷するページがありません。");
    }
    // The pages are planned before a printer is asked for, so three empty reports have not called
    // the chooser once.
    EXPECT_EQ(chooser.m_nCalls, 0);
  }
  f.AddRows({{kColumn, 1, kD13, 5071, 0, 500, -1, 0, -1, 0}});
  // The rows are reloaded while the project folder is still the real one. Only then is the folder
  // switched to a missing one, so the report has a special steel row to print but cannot read its
  // lines.
  app.LoadAmountRows();
  app.ProjectFolder = out.Path() + "/missing";
  CDlgSpiralSpecial dlg(app, kWeightReal);
  f.ui.messages.clear();
  dlg.PrintReport(kPrintIndividual);
  EXPECT_EQ(dlg.m_lastOutcome, EPrintOutcome::Failed);
  ASSERT_FALSE(f.ui.messages.empty());
  // rfind with position 0 tests for a prefix: the message may go on with details after these two
  // lines.
  EXPECT_EQ(f.ui.messages.back().text.rfind("印刷できませんでした。\n加工明細データを読み込めませんでした。", 0),
            0u)
      << f.ui.messages.back().text;
  EXPECT_EQ(chooser.m_nCalls, 0);
}

TEST_F(DlgSpiralSpecialTest, PrintButtonAsksForTheReport) {
  Standard();
  CDlgSpiralSpecial dlg(app, kWeightReal);
  int asked = 0;
  dlg.m_runPrintTypeDialog = [&] {
    ++asked;
    // A negative type means that no report was chosen, and the printer must not be asked for.
    return -1;
  };
  dlg.m_btnPrint->click();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(chooser.m_nCalls, 0);
  dlg.m_runPrintTypeDialog = [] { return kPrintSummary; };
  dlg.m_btnPrint->click();
  EXPECT_EQ(dlg.m_lastOutcome, EPrintOutcome::Printed);
  EXPECT_EQ(rbprinttest::PdfText(chooser.m_files.back()).find("集計明細") != std::string::npos,
            true);
}

TEST_F(DlgSpiralSpecialTest, MenuButtonOpensTheScreenInItsWeightKind) {
  // Loaded without adding rows: the button is enabled even though there is no spiral or special
  // steel.
  ASSERT_TRUE(f.Load(app));
  CDlgOutputMenu menu(app);
  std::vector<int> opened;
  menu.m_openSpiralSpecial = [&](int kind) { opened.push_back(kind); };
  EXPECT_TRUE(menu.m_btnSpiralSpecial->isEnabled());
  menu.SetWeightKind(kWeightReal);
  menu.m_btnSpiralSpecial->click();
  EXPECT_EQ(opened, std::vector<int>{kWeightReal});
}

}  // namespace
