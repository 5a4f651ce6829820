// The estimate detail sheet's dialogs and print run: the sheet recorded at 254 dpi, printed to
// PDF on A4, A3 and another paper from the dialog's F11, the output-mode dialogs, and the
// menu's button.
// Edge cases shown: nothing to print prints nothing and says so (no empty document, no
// "印刷が終了しました。"); page numbers above 65,535 print.
#include "output/ui/dlgdetailoutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "common/db/testing/dbfixture.h"
#include "common/print/printerchooser.h"
#include "common/print/sessionprint.h"
#include "common/print/testing/pdfdestination.h"
#include "common/print/testing/pdftools.h"
#include "common/print/testing/qtapp.h"
#include "common/print/testing/recordingdocument.h"
#include "output/tests/detailfixture.h"
#include "output/ui/detailsheetprint.h"
#include "output/ui/dlgdetailoutputmode.h"
#include "output/ui/dlgoutputmenu.h"
#include "common/db/testing/nofault.h"

namespace {

using namespace outputtest;

// Matches a whole recorded text, not a part of one, so a heading such as "部位名称:柱  登録階:" is found
// only when nothing follows the colon.
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Gives each test a fresh project of 50 detail lines, an application loaded from it, and a chooser
// that stands in for the printer dialog and prints to PDF in a temporary folder. The totals the
// tests expect (five pages, 50 or 2 lines left out) follow from the lines added in SetUp, so
// changing those lines changes the expectations.
class DetailOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because Qt needs its application object before any widget is built, and most
    // tests here build dialogs.
    rbprinttest::TestApp();
    // 基礎: 45 lines of two groups (two pages); 梁 3F: 3 lines; 梁 4F: 1 line; a line of a shape
    // not in the catalogue; an unnamed floor.
    std::vector<CDetailSpec> lines;
    for (int i = 1; i <= 45; ++i) lines.push_back({i, kFooting, 0, i <= 20 ? "基礎A" : "基礎B"});
    lines.push_back({100, kBeam, 3, "大梁G1", 9999, kD13, 12345});
    lines.push_back({101, kBeam, 3, "大梁G1"});
    lines.push_back({102, kBeam, 3, "大梁G2"});
    lines.push_back({103, kBeam, 4, "大梁G2"});
    lines.push_back({104, kColumn, 40, "柱C1"});
    // The lines go into the project before Load. Together they make 45 + 5 = 50. A fatal failure
    // in the assertion below keeps the test body from running on a half-loaded application.
    AddDetailLines(f.fx.ProjectFolder(), lines);
    ASSERT_TRUE(f.Load(app));
    // 254 dpi is exactly 10 dots per millimetre. A test that needs another paper replaces this
    // whole hook, so it must set the resolution again.
    chooser.m_userSettings = [](QPrinter& printer) { printer.setResolution(254); };
  }
  // The file printed last, or an empty string while nothing has been printed.
  std::string Pdf() const { return chooser.m_files.empty() ? "" : chooser.m_files.back(); }
  // Prints from the dialog with its mode as given.
  EPrintOutcome PrintFromDialog(const CDetailOutputMode& mode) {
    // Sets the mode directly, without going through the mode dialog, and presses F11 as a user
    // would. The outcome is read from the dialog because a key press returns nothing.
    CDlgDetailOutput dlg(app);
    dlg.m_mode = mode;
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_F11);
    return dlg.m_lastOutcome;
  }

  COutputFixture f;
  COutputApp app;
  CTempFolder out;
  // Declaration order matters: the chooser needs the folder's path, and the scoped installer below
  // refers to the chooser. Destruction runs in reverse, so the installer goes before the chooser
  // and the chooser before the folder.
  rbprint::CPdfPrinterChooser chooser{out.Path()};
  rbprint::CScopedPrinterChooser installedChooser{chooser};
};

TEST_F(DetailOutputTest, TheSheetRecordedAt254Dpi) {
  std::vector<CDetailLine> lines;
  CDetailOutputMode mode;
  ASSERT_EQ(ReadDetailLines(app, LoadDetailCondition(app, dbtest::NoFault()), mode, lines),
            EDetailRead::Read);
  // The last argument is the number of the first page, so the five pages recorded below carry 5 to
  // 9.
  CDetailSheetPrintJob job(app, lines, "中央区集合住宅第二期", 5);
  // A fixed date keeps the printed "2026年03月04日" independent of the day the test runs.
  job.m_date = QDate(2026, 3, 4);
  rbprinttest::CRecordingDocumentFactory factory(CPrintPage::A4(QPageLayout::Portrait), 254);
  ASSERT_EQ(job.PrintDocuments(factory), EPrintOutcome::Printed);
  ASSERT_EQ(factory.documents.size(), 1u);
  const auto& pages = factory.documents[0]->pages;
  // 基礎 2 pages (39 + 6 lines), 梁 3F, 梁 4F, 柱 40F.
  ASSERT_EQ(pages.size(), 5u);
  // Group lines take rows too. The first page's 40 rows are the line for 基礎A, its 20 lines, the
  // line for 基礎B and 18 of its lines, which ends at 00038. The second page repeats 基礎B and goes on
  // from 00039 to 00045.
  EXPECT_EQ(job.Geometry().Rows, 40);
  const std::vector<std::string> first = pages[0].Texts();
  for (const char* text : {"積 算 明 細 書", "工事名称:中央区集合住宅第二期", "部位名称:基礎  登録階:基礎",
                           "2026年03月04日", "5 ページ", "番号", "定尺材2", "基礎A", "基礎B",
                           "00001", "00038"})
    EXPECT_TRUE(Contains(first, text)) << text;
  EXPECT_FALSE(Contains(first, "00039"));
  // The beams of 3F are the fourth page: the column page, index 2, comes before both beam pages.
  // Its number is 5 + 3 = 8.
  const std::vector<std::string> beam = pages[3].Texts();
  for (const char* text : {"6 ページ", "基礎B", "00039", "00045"})
    EXPECT_TRUE(Contains(pages[1].Texts(), text)) << text;
  for (const char* text : {"8 ページ", "部位名称:梁  登録階:3F", "00100", "12345", "大梁G1",
                           "大梁G2"})
    EXPECT_TRUE(Contains(beam, text)) << text;
  // Floor 40 has no name here.
  EXPECT_TRUE(Contains(pages[2].Texts(), "部位名称:柱  登録階:"));
  EXPECT_TRUE(Contains(pages[2].Texts(), "7 ページ"));
  EXPECT_TRUE(Contains(pages[4].Texts(), "9 ページ"));
}

// A number of any length prints whole within its cell, shrunk where it is wider (from seven
// digits on), never over the part name beside it, and on its row's baseline: every text of a
// row stands on one line, shrunk or not.
TEST_F(DetailOutputTest, EveryLineNumberPrintsWholeWithinItsCell) {
  std::vector<CDetailLine> lines;
  // Numbers below five digits are padded with zeros, so 5 prints as "00005". The other values have
  // six digits, seven digits, and the ten digits of the largest 32-bit number.
  for (const std::int32_t n : {5, 999999, 1000005, kLargestRcdNo}) {
    CDetailLine& l = lines.emplace_back();
    l.RcdNo = n;
    l.PartCode = kBeam;
    l.FloorIndex = 3;
    l.PartName = "組立筋(袴)";
    l.Group = "X1";
    l.TotalLength = 12345;
  }
  CDetailSheetPrintJob job(app, lines, "", 1);
  rbprinttest::CRecordingDocumentFactory factory(CPrintPage::A4(QPageLayout::Portrait), 254);
  ASSERT_EQ(job.PrintDocuments(factory), EPrintOutcome::Printed);
  const auto& document = *factory.documents[0];
  const CDetailGeometry& g = job.Geometry();
  // The geometry's X values start at the table's left edge, while recorded positions are those on
  // the page. The difference is the margin that centres the table, or 0 when the page is no wider
  // than the table.
  const int offset = std::max(0, (document.PageRect().width() - g.X[14]) / 2);
  const auto& page = document.pages[0];
  // The streamed front() is evaluated only when the expectation fails, that is, when the list has
  // an entry; it is not reached on an empty list.
  EXPECT_TRUE(page.OverlappingTexts().empty()) << page.OverlappingTexts().front();
  std::map<std::string, const rbprinttest::CRecordedText*> drawn;
  // A text drawn several times, such as the length 12345 of all four lines, keeps only its last
  // drawing. The numbers differ from each other, so each has its own entry. The pointers stay
  // valid because the page is not changed afterwards.
  for (const auto& t : page.texts) drawn[t.text] = &t;
  for (const char* number : {"00005", "999999", "1000005", "2147483647"}) {
    SCOPED_TRACE(number);
    ASSERT_TRUE(drawn.count(number));
    const rbprinttest::CRecordedText& t = *drawn[number];
    EXPECT_GE(t.pos.x(), g.X[0] + offset);
    EXPECT_LE(t.pos.x() + t.width, g.X[1] + offset);
  }
  ASSERT_TRUE(drawn.count("12345"));  // the length, in a cell wide enough
  // The length serves as the measure of an unshrunk text: the ten-digit number must be drawn in a
  // smaller size than it.
  EXPECT_LT(drawn["2147483647"]->size, drawn["12345"]->size);
  for (const char* number : {"00005", "999999", "1000005", "2147483647"}) {
    SCOPED_TRACE(number);
    const double baseline = drawn[number]->pos.y();
    int inRow = 0;
    for (const auto& t : page.texts) {
      // Texts nearer than half a row height count as the same row. A text slightly off the
      // baseline is therefore still picked up and fails the 0.5 check below, instead of being
      // passed over.
      if (std::abs(t.pos.y() - baseline) >= g.RowHeight / 2.0) continue;
      ++inRow;
      EXPECT_NEAR(t.pos.y(), baseline, 0.5) << t.text;
    }
    // Guards against a check that passes because it found only the number itself.
    EXPECT_GE(inRow, 3) << "the number, the part name and the length";
  }
}

TEST_F(DetailOutputTest, TheShapeCellHoldsTheFigureOrNothing) {
  // The first catalogue entry is read below, so an empty catalogue has to stop the test here.
  ASSERT_GT(app.Shapes.m_nShapeCount, 0);
  CDetailLine known;
  known.RcdNo = 1;
  known.PartCode = kBeam;
  known.TypeCode = app.Shapes.m_ShapeCodes[0].CustomCode;
  // A copy that differs only in number and shape code, so a difference between the two cells comes
  // from the shape.
  CDetailLine unknown = known;
  unknown.RcdNo = 2;
  unknown.TypeCode = 9999;
  CDetailSheetPrintJob job(app, {known, unknown}, "", 1);
  rbprinttest::CRecordingDocumentFactory factory(CPrintPage::A4(QPageLayout::Portrait), 254);
  ASSERT_EQ(job.PrintDocuments(factory), EPrintOutcome::Printed);
  const auto& document = *factory.documents[0];
  const CDetailGeometry& g = job.Geometry();
  const int offset = std::max(0, (document.PageRect().width() - g.X[14]) / 2);
  // Rows: group line, the known shape's row, the unknown shape's row.
  auto linesInCell = [&](int row) {
    // The cell between column edges 11 and 12, with row 0 directly below Y4. Shrinking it by 0.5
    // on each side leaves out the table's own ruling, which lies on the edges, and both ends of a
    // line must fall inside.
    const QRectF cell(g.X[11] + offset, g.Y4 + row * g.RowHeight, g.X[12] - g.X[11],
                      g.RowHeight);
    int count = 0;
    for (const auto& l : document.pages[0].lines)
      if (cell.adjusted(0.5, 0.5, -0.5, -0.5).contains(l.line.p1()) &&
          cell.adjusted(0.5, 0.5, -0.5, -0.5).contains(l.line.p2()))
        ++count;
    return count;
  };
  EXPECT_GT(linesInCell(1), 0);
  EXPECT_EQ(linesInCell(2), 0);
}

TEST_F(DetailOutputTest, PrintsToPdfOnA4AndA3) {
  struct Case {
    const char* name;
    QPageSize::PageSizeId paper;
    std::int32_t start;
    int sheets;
    double width, height;
    const char* lastNumber;
  };
  // Sizes are in points, 72 to the inch: A4 portrait is 595 x 842 and A3 landscape 1191 x 842. On
  // A3, odd pages take the left half and even pages the right. From page 1 the sheets hold 1-2,
  // 3-4 and 5; from page 2 they hold 2 alone, 3-4 and 5-6, so both make three. The last case
  // starts at 65536, and its fifth page is 65540.
  const Case cases[] = {
      {"A4 from page 1", QPageSize::A4, 1, 5, 595, 842, "5 ページ"},
      {"A3 from page 1: five pages on three sheets", QPageSize::A3, 1, 3, 1191, 842, "5 ページ"},
      {"A3 from page 2: the first sheet holds a right half only", QPageSize::A3, 2, 3, 1191, 842,
       "6 ページ"},
      {"B4 prints as A4 portrait", QPageSize::B4, 1, 5, 595, 842, "5 ページ"},
      {"Letter prints as A4 portrait", QPageSize::Letter, 1, 5, 595, 842, "5 ページ"},
      {"past 65,535 the pages print", QPageSize::A4, 65536, 5, 595, 842, "65540 ページ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the fixture's settings for this case. Portrait is asked for every time, yet the A3
    // cases expect a landscape sheet, so the print run sets the orientation itself.
    chooser.m_userSettings = [&](QPrinter& printer) {
      printer.setResolution(254);
      printer.setPageSize(QPageSize(c.paper));
      printer.setPageOrientation(QPageLayout::Portrait);
    };
    // Without this, the last message could be one left by the case before.
    f.ui.messages.clear();
    CDetailOutputMode mode;
    mode.StartPage = c.start;
    ASSERT_EQ(PrintFromDialog(mode), EPrintOutcome::Printed);
    ASSERT_FALSE(f.ui.messages.empty());
    EXPECT_EQ(f.ui.messages.back().text, "印刷が終了しました。\nFILE : [ " + Pdf() + " ]");
    EXPECT_EQ(rbprinttest::PdfPageCount(Pdf()), c.sheets);
    EXPECT_EQ(rbprinttest::PdfInfoField(Pdf(), "Title"), "積算明細出力");
    const auto size = rbprinttest::PdfFirstPageSize(Pdf());
    EXPECT_NEAR(size.width, c.width, 2);
    EXPECT_NEAR(size.height, c.height, 2);
    const std::string text = rbprinttest::PdfText(Pdf());
    for (const char* t : {"00007", "基礎A", "大梁G2", c.lastNumber})
      EXPECT_NE(text.find(t), std::string::npos) << t;
    EXPECT_NE(text.find("積"), std::string::npos);
  }
}

// Nothing to print says so without asking for a printer, with the lines the saved condition left
// out when it left out any (whatever the mode let through).
TEST_F(DetailOutputTest, NothingToPrintSaysSoWithoutAPrinter) {
  // The count in the message depends on the saved floor range alone. All 50 lines lie on floors 0
  // to 40, so 45 to 50 leaves out 50 and 0 to 50 leaves out none. The range 0 to 3 leaves out the
  // single lines of 4F and 40F, which makes 2 even though the mode prints nothing at all.
  const struct {
    const char* name;
    std::int32_t startFloor, endFloor;
    bool printNone;
    std::string message;
  } cases[] = {
      {"the condition leaves every line out", 45, 50, false,
       "印刷するページがありません。\n検索の条件に合わず印刷しなかった加工明細が 50 件あります。"
       "すべての加工明細を印刷するには、集計メニューの「検索 (F 3)」で条件を見直してください。"},
      {"the mode prints nothing, the condition leaves none out", 0, 50, true,
       "印刷するページがありません。"},
      {"the mode prints nothing, the condition leaves the 4F and 40F lines out", 0, 3, true,
       "印刷するページがありません。\n検索の条件に合わず印刷しなかった加工明細が 2 件あります。"
       "すべての加工明細を印刷するには、集計メニューの「検索 (F 3)」で条件を見直してください。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // From the second case on this loads what the case before saved, which does no harm because
    // both floors are set again.
    CSearchCondition condition = LoadDetailCondition(app, dbtest::NoFault());
    condition.FloorStartIdx = c.startFloor;
    condition.FloorEndIdx = c.endFloor;
    CCtrlDBSerachMode rs;
    rs.m_strFolder = f.fx.ProjectFolder();
    // Must be saved before the dialog prints, since the run takes its condition from the project
    // and not from this test.
    ASSERT_TRUE(rs.SaveCondition(&condition, app.Parts));
    CDetailOutputMode mode;
    if (c.printNone)
      for (auto& p : mode.PartModes) p.Print = 0;
    f.ui.messages.clear();
    EXPECT_EQ(PrintFromDialog(mode), EPrintOutcome::Empty);
    // The chooser is shared by the cases and its count is not reset, so 0 here covers the earlier
    // cases as well.
    EXPECT_EQ(chooser.m_nCalls, 0);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages.back().text, c.message);
  }
}

TEST_F(DetailOutputTest, AnUnreadableTableIsAFailure) {
  // With the table gone the read fails, which must be reported as Failed and not taken for an
  // empty result. The lines are read before a printer is chosen, hence no call to the chooser.
  CDbConnection::Get(f.fx.ProjectDb())->Exec("DROP TABLE [ProcData]");
  f.ui.messages.clear();
  EXPECT_EQ(PrintFromDialog(CDetailOutputMode{}), EPrintOutcome::Failed);
  EXPECT_EQ(chooser.m_nCalls, 0);
  ASSERT_FALSE(f.ui.messages.empty());
  // rfind with position 0 tests for a prefix, so whatever follows the first sentence is left open.
  EXPECT_EQ(f.ui.messages.back().text.rfind("印刷できませんでした。", 0), 0u);
}

TEST_F(DetailOutputTest, ACancelledPrintDialogKeepsTheDialogOpen) {
  chooser.m_bCancel = true;
  CDlgDetailOutput dlg(app);
  dlg.show();
  f.ui.messages.clear();
  QTest::keyClick(&dlg, Qt::Key_F11);
  // Cancelling is neither a failure nor an empty run: it has its own outcome, shows no message,
  // and leaves the dialog open for another try.
  EXPECT_EQ(dlg.m_lastOutcome, EPrintOutcome::Cancelled);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(f.ui.messages.empty());
}

// ---- the mode dialogs ----

TEST_F(DetailOutputTest, AFreshListShowsEveryKindPrintedOnFloors0To50) {
  CDlgDetailOutputMode dialog(app, CDetailOutputMode{});
  // The rows follow the order of app.Parts. Other tests rely on this when they use a part's index
  // as its row number.
  ASSERT_EQ(dialog.m_list->topLevelItemCount(), static_cast<int>(app.Parts.size()));
  for (int i = 0; i < dialog.m_list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = dialog.m_list->topLevelItem(i);
    EXPECT_EQ(item->text(0).toStdString(), app.Parts[static_cast<size_t>(i)].PartName);
    EXPECT_EQ(item->text(1), "有");
    EXPECT_EQ(item->text(2), "0");
    EXPECT_EQ(item->text(3), "50");
  }
  EXPECT_EQ(dialog.m_editStartPage->text(), "1");
}

TEST_F(DetailOutputTest, StartPageRange) {
  struct Case {
    const char* text;
    bool accepted;
  };
  for (const Case& c : {Case{"0", false}, Case{"1000000", false}, Case{"999999", true},
                        Case{"1", true}}) {
    SCOPED_TRACE(c.text);
    // A new dialog for each text, because a QDialog's result starts as Rejected and an accepted
    // case would otherwise carry over into the next.
    CDlgDetailOutputMode dialog(app, CDetailOutputMode{});
    dialog.m_editStartPage->setText(c.text);
    dialog.m_btnOK->click();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    if (c.accepted) { EXPECT_EQ(dialog.Mode().StartPage, std::stoi(c.text)); }
  }
}

TEST_F(DetailOutputTest, EditingARowAndCancellingASecondRunKeepsTheFirst) {
  CDlgDetailOutput dlg(app);
  // This one index serves both as the row in the list and as the position in PartModes.
  const int beam = app.FindPartIndex(kBeam);
  int run = 0;
  // The runner takes the place of a blocking modal loop: it works the dialog by hand and returns
  // its result. The outer one handles the mode dialog and the inner one the dialog for a single
  // part, which is why the casts are valid.
  dlg.SetModalRunner([&](QDialog& d) {
    auto& modes = static_cast<CDlgDetailOutputMode&>(d);
    ++run;
    if (run == 1) {
      // The beam row: 印刷しない, floors 3..5.
      modes.SetModalRunner([&](QDialog& p) {
        auto& part = static_cast<CDlgDetailPartMode&>(p);
        EXPECT_TRUE(part.m_radioPrint->isChecked());
        part.m_radioNoPrint->setChecked(true);
        part.m_editStart->setText("3");
        part.m_editEnd->setText("5");
        part.m_btnOK->click();
        return part.result();
      });
      // OnEditPart works on the selected row, so the selection has to come first.
      modes.m_list->topLevelItem(beam)->setSelected(true);
      modes.OnEditPart();
      EXPECT_EQ(modes.m_list->topLevelItem(beam)->text(1), "無");
      EXPECT_EQ(modes.m_list->topLevelItem(beam)->text(2), "3");
      modes.m_editStartPage->setText("12");
      modes.m_btnOK->click();
    } else {
      EXPECT_EQ(modes.m_editStartPage->text(), "12");
      // Changes every row and then cancels. If a cancelled dialog still wrote its values back, the
      // checks on dlg.m_mode below would show it.
      modes.OnClearAll();
      modes.m_btnCancel->click();
    }
    return modes.result();
  });
  dlg.OnModeSettings();
  dlg.OnModeSettings();
  EXPECT_EQ(dlg.m_mode.StartPage, 12);
  EXPECT_EQ(dlg.m_mode.PartModes[static_cast<size_t>(beam)],
            (CDetailPartMode{0, 3, 5}));
  // A kind that the first run did not touch. It would no longer be at its default if the second
  // run's clearing had got through.
  EXPECT_EQ(dlg.m_mode.PartModes[0], CDetailPartMode{});
}

TEST_F(DetailOutputTest, EditingWithoutASelectionSaysSo) {
  CDlgDetailOutputMode dialog(app, CDetailOutputMode{});
  int runs = 0;
  // The comma expression counts the call and returns a plain int. The count staying 0 proves that
  // no part dialog was opened.
  dialog.SetModalRunner([&](QDialog&) { return ++runs, int(QDialog::Rejected); });
  f.ui.messages.clear();
  dialog.OnEditPart();
  EXPECT_EQ(runs, 0);
  ASSERT_FALSE(f.ui.messages.empty());
  EXPECT_EQ(f.ui.messages.back().text, "選択が不十分です！");
  // Several rows: nothing but a beep.
  dialog.m_list->topLevelItem(0)->setSelected(true);
  dialog.m_list->topLevelItem(1)->setSelected(true);
  dialog.OnEditPart();
  EXPECT_EQ(runs, 0);
}

TEST_F(DetailOutputTest, ClearAllThenRegisterPrintsOnlyKindsFoundNowhere) {
  CDlgDetailOutputMode dialog(app, CDetailOutputMode{});
  dialog.show();
  // F9 sets every row to 無 and F10 sets every row back to 有. The second F9 leaves the list cleared
  // for the OK button.
  QTest::keyClick(&dialog, Qt::Key_F9);
  EXPECT_EQ(dialog.m_list->topLevelItem(0)->text(1), "無");
  QTest::keyClick(&dialog, Qt::Key_F10);
  EXPECT_EQ(dialog.m_list->topLevelItem(0)->text(1), "有");
  QTest::keyClick(&dialog, Qt::Key_F9);
  dialog.m_btnOK->click();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  // Kind 1014 is loaded, so every line has a mode: nothing is printed.
  std::vector<CDetailLine> lines;
  // The read itself must succeed with no lines, which tells a mode that prints nothing apart from
  // a table that cannot be read.
  ASSERT_EQ(ReadDetailLines(app, LoadDetailCondition(app, dbtest::NoFault()), dialog.Mode(), lines),
            EDetailRead::Read);
  EXPECT_TRUE(lines.empty());
}

TEST_F(DetailOutputTest, CtrlShiftF4CancelsEachOfTheThreeDialogs) {
  CDlgDetailOutputMode mode(app, CDetailOutputMode{});
  CDlgDetailPartMode part;
  CDlgDetailOutput output(app);
  // The casts give the list one element type; three different dialog classes would not form a list
  // the loop could deduce.
  for (QDialog* dialog : {static_cast<QDialog*>(&output), static_cast<QDialog*>(&mode),
                          static_cast<QDialog*>(&part)}) {
    dialog->show();
    QTest::keyClick(dialog, Qt::Key_F4);
    EXPECT_TRUE(dialog->isVisible()) << "a plain F4 does nothing";
    QTest::keyClick(dialog, Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
  }
  // The dialog closed on the press: its modifiers' releases went nowhere. Release them, so that
  // no later test of the process finds Ctrl and Shift still held.
  QWidget released;
  released.show();
  QTest::keyRelease(&released, Qt::Key_Shift);
  QTest::keyRelease(&released, Qt::Key_Control);
  EXPECT_EQ(QApplication::queryKeyboardModifiers(), Qt::NoModifier);
}

// The sheet sent to a PDF file offered "印刷.pdf": its run chose the printer without naming the
// document. It offers the document's name, as the other reports offer theirs, also after
// another report named the shared printer setup.
TEST_F(DetailOutputTest, APdfFileIsOfferedUnderTheSheetsName) {
  for (const char* before : {"", "径別重量一覧"}) {
    SCOPED_TRACE(before);
    // The printer setup outlives a print run, so the name is set beforehand to nothing, and then
    // to another report's name, to show that the run puts its own in place.
    SessionPrinter().setDocName(QString::fromUtf8(before));
    const std::string file = out.Path() + "/sheet.pdf";
    rbprinttest::CPdfDestinationAnswers answers(file);
    EXPECT_EQ(PrintFromDialog(CDetailOutputMode{}), EPrintOutcome::Printed);
    // Compares only the file name after the last slash. With no slash, rfind gives npos, adding 1
    // wraps to 0, and the whole text is compared.
    EXPECT_EQ(answers.m_suggested.substr(answers.m_suggested.rfind('/') + 1), "積算明細出力.pdf");
    EXPECT_GT(rbprinttest::PdfPageCount(file), 0);
  }
}

TEST_F(DetailOutputTest, TheMenuOpensTheDialogFromButton2043) {
  CDlgOutputMenu menu(app);
  int opened = 0;
  // Replaces the opening of the dialog with a counter, so the click does not start a modal dialog
  // that would block the test.
  menu.m_openDetailOutput = [&] { ++opened; };
  // The button must stay enabled for each of these weight kinds. The click below happens with the
  // last of them still set.
  for (int kind : {kWeightReal, kWeightStock, kWeightStockLabour}) {
    menu.SetWeightKind(kind);
    EXPECT_TRUE(menu.m_btnDetailOutput->isEnabled());
  }
  EXPECT_FALSE(menu.m_btnDetailOutput->toolTip().contains(QStringLiteral("未対応")));
  menu.m_btnDetailOutput->click();
  EXPECT_EQ(opened, 1);
}

}  // namespace
