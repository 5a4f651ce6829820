// The cut list and the raw and processed list screens with their option dialogs: pages on the
// recording document at 254 dpi (one device unit per 0.1 mm), the target dialogs, the menu
// buttons, and end to end on a project database (PDF, workbook, no print font row).
// Edge cases shown: a grid taller than the paper is scaled to fit its page; the end
// notice tells a printed job from an empty or failed one (COutputPrintJob).
#include "output/ui/dlgcutlist.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "common/platform/uiservices.h"
#include "common/print/testing/qtapp.h"
#include "common/print/testing/recordingdocument.h"
#include "output/ui/dlgcutlistoptions.h"
#include "output/ui/dlgoutputmenu.h"
#include "output/tests/outputfixture.h"

using namespace outputtest;

namespace {

// The index of a name is also its size code less 1000. The first six, D10 to D25, are the ones
// with fixed positions on a cut list page.
const char* const kSizeNames[12] = {"D10", "D13", "D16", "D19", "D22", "D25",
                                    "D29", "D32", "D35", "D38", "D41", "D51"};

// Call it once on a fresh application: SizeCount is counted up from its present value, so a second
// call would append the twelve sizes again. Stock lengths run in steps of 500 mm from 3,500 mm, so
// code 4 is 5,500 mm, code 17 is 12,000 mm and code 49 is 28,000 mm.
void FillMasters(COutputApp& app, int stockLengths = 18) {
  for (int i = 0; i < 12; ++i)
    app.Sizes[static_cast<size_t>(app.SizeCount++)] = {1000 + i, kSizeNames[i], 1.0, 10 + i,
                                                       1, 1, 0};
  app.Materials[0] = {kSD295, "SD295A", 0};
  app.Materials[1] = {kSD345, "SD345", 0};
  app.MaterialCount = 2;
  // 1901: a threaded-bar kind no member program writes.
  app.Parts = {{1001, "基礎", 1001, 1, 0}, {1901, "ネジ", 1901, 1, 0}, {2001, "増打", 2001, 1, 0}};
  app.PartCount = 3;
  // All floors are present, but just the first six have a name, "0F" to "5F". The target dialog
  // shows the two cases differently.
  app.Floors.Count = kOutputFloors;
  for (int f = 0; f < kOutputFloors; ++f)
    app.Floors.FloorName[static_cast<size_t>(f)] = f < 6 ? std::to_string(f) + "F" : "";
  app.Information.ConstructionName = "=SUM(A1)";
  app.Information.ConstructionNameSub = "第二期";
  app.StockLengthCount = stockLengths;
  for (int i = 0; i < stockLengths; ++i)
    app.StockLengths[static_cast<size_t>(i)] = 3500 + 500 * i;
}

// `code` is an index into StockLengths and so the grid row the pieces land in. The second stock
// length is -1, which means that there is none and the row fills a single cell.
void AddRow(COutputApp& app, int matrial, int sizeIndex, int code, int pieces) {
  CAmountDataRecord r;
  r.PartCode = 1001;
  r.FloorIndex = 1;
  r.MatrialCode = matrial;
  r.SizeCode = 1000 + sizeIndex;
  r.TypeCode = 1001;
  r.StandardLengthCodeA = code;
  r.StandardPieceA = pieces;
  r.StandardLengthCodeB = -1;
  app.AmountRows.push_back(r);
}

// Each text is closed by a line break, so a search for "text\n" matches just where a drawn text
// ends. The tests use this to tell "1,000" from a longer text that starts the same way.
std::string AllTexts(const rbprinttest::CRecordedPage& page) {
  std::string all;
  for (const std::string& t : page.Texts()) all += t + "\n";
  return all;
}

// Compares the whole text, blanks included, and keeps position and font size for the geometry
// checks. The result is in the order of the page's recorded texts, and is empty when nothing
// matches.
std::vector<rbprinttest::CRecordedText> TextsEqual(const rbprinttest::CRecordedPage& page,
                                                   const std::string& text) {
  std::vector<rbprinttest::CRecordedText> out;
  for (const auto& t : page.texts)
    if (t.text == text) out.push_back(t);
  return out;
}

// Takes the dialog as if its owner ran it: the answer is given by `act`.
template <typename T>
std::function<int(QDialog&)> Answer(std::function<int(T&)> act) {
  // A dialog of another type is answered as cancelled, so a button that opens the wrong dialog
  // shows up as a missing effect instead of a bad cast.
  return [act](QDialog& dlg) {
    T* typed = dynamic_cast<T*>(&dlg);
    return typed ? act(*typed) : QDialog::Rejected;
  };
}

TEST(DlgCutList, ColumnDistributionOverPages) {
  rbprinttest::TestApp();
  // An expected page lists, for its eight positions, the index of the sorted column standing
  // there, or -1 for none. In the first case the sorted columns are D10, D13, D10, D16: columns 0
  // and 1 take their fixed places, column 3 goes to position 2, and the second D10, column 2,
  // finds position 0 taken and moves to 6.
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> columns;  // grade, size index
    // The values are, in order, output, layout, late and mass. With layout 1 the sizes up to D25
    // keep fixed positions; late then decides whether a repeated size goes to position 6 of the
    // same page (1) or to the next page (0).
    CCutPrintOptions options;
    int pages;
    std::vector<CCutPage> expected;
  } cases[] = {
      {"D10 again at position 6",
       {{kSD295, 0}, {kSD295, 1}, {kSD345, 2}, {kSD345, 0}},
       {0, 1, 1, 0},
       1,
       {{0, 1, 3, -1, -1, -1, 2, -1}}},
      // Columns sort by grade: D10, D13 (SD295A), then D10, D16 (SD345).
      {"D10 again on page 2",
       {{kSD295, 0}, {kSD295, 1}, {kSD345, 2}, {kSD345, 0}},
       {0, 1, 0, 0},
       2,
       {{0, 1, 3, -1, -1, -1, -1, -1}, {2, -1, -1, -1, -1, -1, -1, -1}}},
      {"D29, D32 and a third", {{kSD295, 6}, {kSD295, 7}, {kSD295, 8}}, {0, 1, 1, 0}, 2,
       {{-1, -1, -1, -1, -1, -1, 0, 1}, {-1, -1, -1, -1, -1, -1, 2, -1}}},
  };
  // The application is built anew for each case, so no rows or masters carry over.
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    COutputApp app;
    FillMasters(app);
    for (auto [grade, size] : t.columns) AddRow(app, grade, size, 0, 1);
    CDlgCutList dlg(app, kWeightStock);
    dlg.SetPrintOptions(t.options);
    rbprinttest::CRecordingPrintDocument document(dlg.m_page, 254);
    ASSERT_EQ(dlg.PrintDocument(document), EPrintOutcome::Printed);
    EXPECT_EQ(static_cast<int>(document.pages.size()), t.pages);
    // Sizes above D25 have no fixed place and share positions 6 and 7, so the third of them, D35,
    // opens a second page at position 6.
    EXPECT_EQ(dlg.Pages(), t.expected);
    // The fixed names stand over positions 0..5 on every page.
    for (const auto& page : document.pages)
      for (const char* name : {"D10", "D13", "D16", "D19", "D22", "D25"})
        EXPECT_GE(TextsEqual(page, name).size(), 1u) << name;
  }
}

TEST(DlgCutList, RowGeometryByRowCount) {
  rbprinttest::TestApp();
  const struct {
    // The largest code is the last stock length, so the last row of the grid is in use in all
    // three cases.
    int stockLengths, largestCode;
    int top, rowHeight, font;
  } cases[] = {
      {18, 17, 50, 60, 36},  // 18 rows: 5 mm, 6 mm, 3.6 mm
      {19, 18, 10, 55, 35},  // 19 rows: 1 mm, 5.5 mm, 3.5 mm
      {25, 24, 10, 55, 35},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.stockLengths);
    COutputApp app;
    FillMasters(app, t.stockLengths);
    AddRow(app, kSD345, 1, t.largestCode, 3);
    AddRow(app, kSD345, 1, 0, 1234);
    CDlgCutList dlg(app, kWeightStockLabour);
    rbprinttest::CRecordingPrintDocument document(dlg.m_page, 254);
    ASSERT_EQ(dlg.PrintDocument(document), EPrintOutcome::Printed);
    ASSERT_EQ(document.pages.size(), 1u);
    const auto& page = document.pages[0];
    // The topmost end of any line is the upper edge of the header box. Both ends are compared
    // because a line may be drawn in either direction.
    double top = 1e9;
    for (const auto& l : page.lines) top = std::min({top, l.line.y1(), l.line.y2()});
    EXPECT_EQ(std::lround(top), t.top + 100);  // the header box starts 10 mm below the margin
    // The length labels are padded to four characters, hence the leading blank in the search. The
    // distance between the 3.5 m and 4.0 m labels, one row apart, is the row height.
    const auto first = TextsEqual(page, " 3.5");
    const auto second = TextsEqual(page, " 4.0");
    ASSERT_EQ(first.size(), 3u);  // one per length column
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(std::lround(second[0].pos.y() - first[0].pos.y()), t.rowHeight);
    EXPECT_EQ(first[0].pixelSize, t.font);
    // Under the labour kind the title stands between asterisks. The line break in the first search
    // matters: without it the plain title would also be found inside the framed one.
    EXPECT_EQ(AllTexts(page).find("丸 鋼 明 細 書\n"), std::string::npos);
    EXPECT_NE(AllTexts(page).find("* 丸 鋼 明 細 書 *"), std::string::npos);
    EXPECT_NE(AllTexts(page).find("1,234"), std::string::npos);
  }
}

// With 50 stock-length rows the page is scaled so that the grid fits the paper.
TEST(DlgCutList, TallGridFitsItsPage) {
  rbprinttest::TestApp();
  COutputApp app;
  // At 5.5 mm a row, 50 rows would need 275 mm, more than the 210 mm height of landscape A4.
  FillMasters(app, 50);
  AddRow(app, kSD345, 1, 49, 2);
  CDlgCutList dlg(app, kWeightStock);
  ASSERT_EQ(dlg.Grid().RowCount(), 50);
  rbprinttest::CRecordingPrintDocument document(dlg.m_page, 254);
  ASSERT_EQ(dlg.PrintDocument(document), EPrintOutcome::Printed);
  ASSERT_EQ(document.pages.size(), 1u);
  // The lowest line end must lie on the paper, but also beyond 190 mm, so a page scaled down much
  // further than needed fails too.
  double bottom = 0;
  for (const auto& l : document.pages[0].lines) bottom = std::max({bottom, l.line.y1(), l.line.y2()});
  EXPECT_LE(bottom, 2100.0);  // A4 landscape at 254 dpi
  EXPECT_GT(bottom, 1900.0);
  EXPECT_NE(AllTexts(document.pages[0]).find("合計質量"), std::string::npos);
}

TEST(DlgCutList, PageTotalsAndMassOption) {
  rbprinttest::TestApp();
  COutputApp app;
  FillMasters(app);
  // Nine sizes of SD295 and one of SD345 make ten columns. Left-aligned they fill the first page
  // with eight and leave two for the second.
  for (int i = 0; i < 9; ++i) AddRow(app, kSD295, 3 + i, i, 1000);  // D19..D51
  AddRow(app, kSD345, 11, 0, 1000);
  CDlgCutList dlg(app, kWeightStock);
  dlg.SetPrintOptions({0, 0, 1, 1});  // left-aligned, no mass per length
  rbprinttest::CRecordingPrintDocument document(dlg.m_page, 254);
  ASSERT_EQ(dlg.PrintDocument(document), EPrintOutcome::Printed);
  ASSERT_EQ(document.pages.size(), 2u);
  const CCutList& grid = dlg.Grid();
  // The page total is the sum of the column weights on that page. Page one holds columns 0 to 7,
  // so page two must show the rest of the grand total.
  std::int64_t first = 0;
  for (int c = 0; c < 8; ++c) first += grid.ColumnWeights[static_cast<size_t>(c)];
  const std::string total = COutputApp::FormatThousands(static_cast<long>(grid.Total)) + "Kg";
  const std::string page1 = AllTexts(document.pages[0]);
  const std::string page2 = AllTexts(document.pages[1]);
  EXPECT_NE(page1.find(COutputApp::FormatThousands(static_cast<long>(first)) + "Kg"),
            std::string::npos);
  EXPECT_NE(page2.find(COutputApp::FormatThousands(static_cast<long>(grid.Total - first)) + "Kg"),
            std::string::npos);
  // Both pages carry the grand total next to their own, with the slash between them drawn as a
  // text of its own.
  for (const std::string& page : {page1, page2}) {
    EXPECT_NE(page.find(total), std::string::npos);
    EXPECT_NE(page.find("/\n"), std::string::npos);
    // The cell masses are left out; the counts stay.
    EXPECT_NE(page.find("1,000\n"), std::string::npos);
    // The closing line break keeps the search to texts that end with the number, so a total
    // followed by "Kg" does not count as a cell mass.
    EXPECT_EQ(page.find(COutputApp::FormatThousands(static_cast<long>(grid.CellWeight(0, 0))) +
                        "\n"),
              std::string::npos);
  }
}

TEST(DlgPrintSetting, RuleButtonsAndPreview) {
  rbprinttest::TestApp();
  CDlgPrintSetting dlg({0, 0, 1, 0});
  // The late pair has a meaning only under the second layout, so it is enabled and disabled with
  // the layout buttons. The second output button is disabled from the start.
  EXPECT_FALSE(dlg.m_radioOutput[1]->isEnabled());
  EXPECT_FALSE(dlg.m_radioLate[0]->isEnabled());
  EXPECT_FALSE(dlg.m_radioLate[1]->isEnabled());
  dlg.m_radioLayout[1]->click();
  EXPECT_TRUE(dlg.m_radioLate[0]->isEnabled());
  dlg.m_radioLate[0]->click();
  dlg.m_radioLayout[0]->click();
  EXPECT_FALSE(dlg.m_radioLate[0]->isEnabled());
  dlg.m_radioMass[1]->click();
  dlg.m_btnOk->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // The disabled pair still gives its value; the output stays as given.
  EXPECT_EQ(dlg.Options(), (CCutPrintOptions{0, 0, 0, 1}));

  COutputApp app;
  FillMasters(app);
  AddRow(app, kSD295, 0, 0, 1);
  CDlgCutList list(app, kWeightStock);
  // The same click is answered twice. After Rejected the list must still hold its default options,
  // which shows that the dialog works on a copy; after Accepted the change is taken over.
  list.m_runModal = Answer<CDlgPrintSetting>([](CDlgPrintSetting& d) {
    d.m_radioLayout[0]->click();
    return QDialog::Rejected;
  });
  list.m_btnPrintSetting->click();
  EXPECT_EQ(list.PrintOptions(), CCutPrintOptions{});
  list.m_runModal = Answer<CDlgPrintSetting>([](CDlgPrintSetting& d) {
    d.m_radioLayout[0]->click();
    return QDialog::Accepted;
  });
  list.m_btnPrintSetting->click();
  EXPECT_EQ(list.PrintOptions().Layout, 0);
}

TEST(CSelectPartEx, FloorsThreadedBarsAndMemberKindColumn) {
  rbprinttest::TestApp();
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed(ui);
  COutputApp app;
  FillMasters(app);
  // Starts with every member kind on every floor selected, so each step below can be checked as a
  // difference from a full table.
  CSelectPartEx dlg(app, CPartFloorTable(true));
  ASSERT_EQ(dlg.m_list->rowCount(), kOutputFloors);
  // A named floor shows its index and name, an unnamed one just the index. Column 0 holds the
  // floors, so member kind p stands in table column p + 1.
  EXPECT_EQ(dlg.m_list->item(3, 0)->text(), "3:(3F)");
  EXPECT_EQ(dlg.m_list->item(7, 0)->text(), "7");
  EXPECT_EQ(dlg.m_list->horizontalHeaderItem(2)->text(), "ネジ");

  // Without a selected row the toggle reports the missing selection and changes no target.
  dlg.OnToggleFloor();  // nothing selected
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "選択が不十分です！");
  dlg.m_list->selectRow(3);
  dlg.OnToggleFloor();
  for (int p = 0; p < 3; ++p)
    for (int f = 0; f < kOutputFloors; ++f) EXPECT_EQ(dlg.Targets().Get(p, f), f != 3);
  EXPECT_EQ(dlg.m_list->item(3, 1)->text(), "×");
  // Toggling the same floor a second time brings back the full table, so the toggle inverts a
  // uniform row without touching other floors.
  dlg.m_list->selectRow(3);
  dlg.OnToggleFloor();
  EXPECT_EQ(dlg.Targets(), CPartFloorTable(true));

  // Member kind 1 is the one with code 1901. The check runs over all kOutputMaxParts places, so
  // the unused places behind the three loaded kinds must be cleared too.
  dlg.m_btnThreaded->click();
  for (int p = 0; p < kOutputMaxParts; ++p)
    for (int f = 0; f < kOutputFloors; ++f) ASSERT_EQ(dlg.Targets().Get(p, f), p == 1) << p;

  // The third member kind's heading: its floors inverted there, nothing else changes.
  dlg.m_btnAll->click();
  dlg.m_runDetail = [](CSelPartDetail& detail) {
    detail.m_btnInvert->click();
    return static_cast<int>(QDialog::Accepted);
  };
  // The argument is the index of the member kind, not the table column: 2 changes kind 2, whose
  // heading stands in column 3.
  dlg.OnPartColumnClick(2);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(dlg.Targets().Get(p, 0), p != 2);
  // Inverting the whole table flips the state just made: kind 2, which was off, comes on and the
  // others go off.
  dlg.m_btnInvert->click();
  EXPECT_TRUE(dlg.Targets().Get(2, 0));
  EXPECT_FALSE(dlg.Targets().Get(0, 0));
  dlg.m_btnNone->click();
  EXPECT_EQ(dlg.Targets(), CPartFloorTable(false));
}

TEST(DlgCutList, TargetModeAndInfoTexts) {
  rbprinttest::TestApp();
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed(ui);
  COutputApp app;
  FillMasters(app);
  AddRow(app, kSD295, 0, 0, 4);
  // The two rows differ in floor and stock length, so taking out floor 2 must empty grid row 1 and
  // leave row 0 as it is.
  AddRow(app, kSD295, 0, 1, 8);
  app.AmountRows[1].FloorIndex = 2;
  CDlgCutList normal(app, kWeightStock);
  EXPECT_TRUE(normal.m_btnTarget->isHidden());
  CDlgCutList dlg(app, kWeightStock, true);
  EXPECT_FALSE(dlg.m_btnTarget->isHidden());
  EXPECT_EQ(dlg.m_listTable->item(1, 1)->text(), "8");
  // The floor is switched off inside the dialog, and accepting it makes the screen take the
  // targets and fill the grid again. A cell without pieces shows an empty text, not 0.
  dlg.m_runModal = Answer<CSelectPartEx>([](CSelectPartEx& d) {
    d.m_list->selectRow(2);
    d.OnToggleFloor();
    return QDialog::Accepted;
  });
  dlg.m_btnTarget->click();
  EXPECT_FALSE(dlg.Targets().Get(0, 2));
  EXPECT_EQ(dlg.m_listTable->item(1, 1)->text(), "");
  EXPECT_EQ(dlg.m_editTotal->text().toLongLong(), dlg.Grid().Total);

  // The additional texts: stored on 登録 after Yes, kept through the run.
  dlg.m_runModal = Answer<COutputInfo>([](COutputInfo& d) {
    d.m_editRemarks->setPlainText("搬入は午前中");
    d.m_editCompany->setPlainText("鉄筋工業");
    d.m_btnOk->click();
    // The dialog's own result is passed on, so the screen sees whether the dialog really closed
    // through its button.
    return d.result();
  });
  dlg.m_btnInfo->click();
  EXPECT_EQ(app.PrintRemarks, "搬入は午前中");
  EXPECT_EQ(app.CompanyText, "鉄筋工業");
  // A queued answer is used up by the next question. Above none is queued and the texts are
  // stored, so the recording UI then answers Yes by itself.
  ui.QueueAnswer(rbui::Answer::No);
  COutputInfo again(app);
  EXPECT_EQ(again.m_editRemarks->toPlainText(), "搬入は午前中");
  again.m_editRemarks->setPlainText("別");
  again.m_btnOk->click();  // answered No: stays, nothing stored
  EXPECT_EQ(app.PrintRemarks, "搬入は午前中");
}

TEST(DlgRawProcessedList, ClassInTitleAndStockRows) {
  rbprinttest::TestApp();
  COutputApp app;
  // Twelve stock lengths run from 3,500 to 9,000 mm.
  FillMasters(app, 12);
  AddRow(app, kSD295, 0, 4, 3);
  app.AmountRows[0].TotalLength = 5500;  // the full 5,500 mm stock bar: raw
  AddRow(app, kSD295, 0, 5, 2);
  app.AmountRows[1].TotalLength = 5500;  // cut from 6,000 mm: processed
  CDlgRawProcessedList dlg(app, kWeightStock);
  EXPECT_EQ(dlg.m_listTable->rowCount(), 13);  // 12 stock lengths and the totals
  EXPECT_EQ(dlg.m_listTable->item(4, 1)->text(), "3");
  EXPECT_EQ(dlg.m_listTable->item(5, 1)->text(), "");
  // A recording document is made for each print, so the pages of the two classes do not mix.
  rbprinttest::CRecordingPrintDocument raw(dlg.m_page, 254);
  ASSERT_EQ(dlg.PrintDocument(raw), EPrintOutcome::Printed);
  EXPECT_NE(AllTexts(raw.pages[0]).find("丸 鋼 明 細 書　[生　材]"), std::string::npos);
  // Changing the class fills the table again at once: the 3 raw bars leave row 4 and the 2 bars
  // cut from 6,000 mm appear in row 5. The next print follows the new class.
  dlg.m_comboClass->setCurrentIndex(1);
  EXPECT_EQ(dlg.m_listTable->item(4, 1)->text(), "");
  EXPECT_EQ(dlg.m_listTable->item(5, 1)->text(), "2");
  rbprinttest::CRecordingPrintDocument processed(dlg.m_page, 254);
  ASSERT_EQ(dlg.PrintDocument(processed), EPrintOutcome::Printed);
  const std::string text = AllTexts(processed.pages[0]);
  EXPECT_NE(text.find("丸 鋼 明 細 書　[加工材]"), std::string::npos);
  EXPECT_NE(text.find("備考"), std::string::npos);
  // 12 rows on the raw list's page: 5 mm margin and 6 mm rows.
  const auto a = TextsEqual(processed.pages[0], " 3.5");
  const auto b = TextsEqual(processed.pages[0], " 4.0");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(std::lround(b[0].pos.y() - a[0].pos.y()), 60);
}

TEST(OutputMenu, CutListButtonsFollowTheWeightKind) {
  rbprinttest::TestApp();
  COutputApp app;
  FillMasters(app);
  CDlgOutputMenu menu(app);
  // One log for both callbacks: 'c' for the cut list, 'r' for the raw and processed list, then the
  // weight kind and the target flag. A single list also fixes the order of the openings.
  std::vector<std::tuple<char, int, bool>> opened;
  menu.m_openCutList = [&](int kind, bool target) { opened.emplace_back('c', kind, target); };
  menu.m_openRawProcessed = [&](int kind) { opened.emplace_back('r', kind, false); };
  for (QPushButton* b : {menu.m_btnCutList, menu.m_btnSizeDetails, menu.m_btnRawProcessed})
    EXPECT_TRUE(b->isEnabled());
  // No kind has been set yet, so this click shows that the menu starts with kind 1, the stock
  // weight. The size details button opens the same cut list with the target flag set.
  menu.m_btnCutList->click();
  menu.SetWeightKind(kWeightStockLabour);
  menu.m_btnSizeDetails->click();
  menu.m_btnRawProcessed->click();
  menu.SetWeightKind(kWeightRealLabour);
  for (QPushButton* b : {menu.m_btnCutList, menu.m_btnSizeDetails, menu.m_btnRawProcessed})
    EXPECT_FALSE(b->isEnabled());
  EXPECT_EQ(opened, (std::vector<std::tuple<char, int, bool>>{
                        {'c', 1, false}, {'c', 3, true}, {'r', 3, false}}));
}

// The three stock-bar screens were greyed under 実寸 and 実寸歩掛 with nothing saying why: their
// notes and tool tips say which weight kinds open them, and give the screens' own notes back.
TEST(OutputMenu, ButtonsGreyedByTheWeightKindSayTheyNeedAStockKind) {
  rbprinttest::TestApp();
  COutputApp app;
  FillMasters(app);
  CDlgOutputMenu menu(app);
  // The same text serves as the note and the tool tip of all three buttons while they are
  // disabled.
  const QString stockOnly = QString::fromUtf8(kMsgStockKindOnly);
  const struct {
    QPushButton* button;
    const char* own;
  } screens[] = {{menu.m_btnCutList, "カットリスト印刷画面を開きます"},
                 {menu.m_btnSizeDetails, "対象の部位を選択したカットリスト印刷画面を開きます"},
                 {menu.m_btnRawProcessed, "生材・加工材仕分印刷画面を開きます"}};
  // The kinds alternate between closed and open, so each button has to give up its own note and
  // get it back twice.
  const struct {
    int kind;
    bool opens;
  } kinds[] = {{kWeightReal, false}, {kWeightStock, true}, {kWeightRealLabour, false},
               {kWeightStockLabour, true}};
  for (const auto& k : kinds) {
    // Goes through the radio button instead of SetWeightKind, so the path a user takes is covered.
    menu.m_radioKind[k.kind]->click();
    for (const auto& s : screens) {
      SCOPED_TRACE(s.button->text().toStdString() + " kind " + std::to_string(k.kind));
      const QString want = k.opens ? QString::fromUtf8(s.own) : stockOnly;
      EXPECT_EQ(s.button->isEnabled(), k.opens);
      // The note is checked for null before it is used; the assertion ends the test instead of
      // letting the next line follow a null pointer.
      ASSERT_NE(menu.Note(s.button), nullptr);
      EXPECT_EQ(menu.Note(s.button)->text(), want);
      EXPECT_EQ(s.button->toolTip(), want);
    }
  }
  // A screen the weight kind does not govern keeps its note.
  menu.m_radioKind[kWeightReal]->click();
  EXPECT_EQ(menu.Note(menu.m_btnWeightBySize)->text(),
            QStringLiteral("階層別・部位別・径別質量印刷画面を開きます"));
}

}  // namespace

// End to end on a project database.
#include "common/print/printerchooser.h"
#include "common/print/testing/pdftools.h"
#include "common/print/testing/xlsxreader.h"
#include "common/print/workbookshell.h"
#include "output/tests/outputfixture.h"

namespace {

using namespace outputtest;

// Reduces each run of blanks to a single one, so "a   b" becomes "a b" and texts can be searched
// whatever spacing the PDF extraction gives. A leading blank is kept as one, and full-width blanks
// are not touched.
std::string Squeezed(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

// The first three rows give 31 bars in four cells; the D16 beam gives two of them, 5 bars of stock
// length 9 and 1 of stock length 0. The special steel and spiral rows must not appear in the grid.
void AddProjectRows(COutputFixture& f) {
  f.AddRows({{kColumn, 1, kD13, 1001, 0, 1234, 5, 10, -1, 0},
             {kBeam, 2, kD16, 1001, 0, 200, 9, 5, 0, 1},
             {kBeam, 1, kD10, 1001, 0, 30, 0, 15, -1, 0},
             {kBeam, 1, kD13, 1001, 1, 70, 3, 1, -1, 0},                      // special steel
             {kColumn, 1, kD10, 9981, 0, 999, -1, 0, -1, 0, 300, 0, 40, 1}});  // spiral
}

TEST(CutListEndToEnd, GridsOfWeightKindsOneAndThree) {
  COutputFixture f;
  AddProjectRows(f);
  COutputApp app;
  ASSERT_TRUE(f.Load(app));
  // The rates lie in one flat array, by member kind and then by size. The offset of
  // kOutputMaxParts selects the second block of member kinds, the one the stock labour weight
  // uses.
  auto rate = [&](int part, int size, double percent) {
    app.LabourRates[(static_cast<size_t>(kOutputMaxParts) + static_cast<size_t>(part)) *
                        kOutputMaxSizes +
                    static_cast<size_t>(size)] = percent;
  };
  rate(app.FindPartIndex(kColumn), app.GetStockDiameterPosition(kD13), 15.0);
  rate(app.FindPartIndex(kBeam), app.GetStockDiameterPosition(kD10), 10.0);
  CCutList grid;
  // The columns are collected once and before any Fill, since the cells and weights are laid out
  // by them.
  grid.CollectColumns(app);
  ASSERT_EQ(grid.ColumnCount(), 3);  // D10, D13, D16 of SD345
  // Hand-computed: piece weights to three digits times the count, half to even.
  const struct {
    int kind;
    std::vector<std::tuple<int, int, int>> cells;  // row, column, count
    // Each cell is rounded to whole kilograms before the column is summed. For D16, 62.5 becomes
    // 62 (half to even) and 5.46 becomes 5, giving 67; rounding the sum 67.96 would give 68.
    std::vector<std::int64_t> weights;
    std::int64_t total;
  } cases[] = {
      // D10 15 x 3.5 m (1.96 kg) = 29.4; D13 10 x 6 m (5.97) = 59.7; D16 5 x 8 m (12.5) = 62.5
      // and 1 x 3.5 m (5.46).
      {kWeightStock, {{0, 0, 15}, {5, 1, 10}, {9, 2, 5}, {0, 2, 1}}, {29, 60, 67}, 156},
      // D10 at 10 %: 16.5 -> 16 (31.36); D13 at 15 %: 11.5 -> 12 (71.64).
      {kWeightStockLabour, {{0, 0, 16}, {5, 1, 12}, {9, 2, 5}, {0, 2, 1}}, {31, 72, 67}, 170},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.kind);
    // The same grid is filled a second time for the labour kind, so Fill has to replace the
    // earlier counts and not add to them.
    grid.Fill(app, t.kind);
    std::int64_t cells = 0;
    for (auto [r, c, n] : t.cells) {
      EXPECT_EQ(grid.Count(r, c), n) << r << "," << c;
      cells += n;
    }
    // The sum over the whole grid equals the sum of the listed cells, so no other cell holds a
    // count. This is what proves that the special steel and spiral rows were left out.
    std::int64_t all = 0;
    for (int r = 0; r < grid.RowCount(); ++r)
      for (int c = 0; c < 3; ++c) all += grid.Count(r, c);
    EXPECT_EQ(all, cells);
    EXPECT_EQ(grid.ColumnWeights, t.weights);
    EXPECT_EQ(grid.Total, t.total);
  }
}

TEST(CutListEndToEnd, PdfAndWorkbookOfAProject) {
  rbprinttest::TestApp();
  COutputFixture f;
  AddProjectRows(f);
  COutputApp app;
  ASSERT_TRUE(f.Load(app));
  app.PrintRemarks = "搬入は午前中";
  CTempFolder out;
  // The chooser answers the printer question with a PDF file in the temporary folder, which keeps
  // the button click from waiting for a user. It stays installed until the end of the test.
  rbprint::CPdfPrinterChooser chooser{out.Path()};
  rbprint::CScopedPrinterChooser installedChooser{chooser};

  CDlgCutList dlg(app, kWeightStock);
  dlg.m_btnPrint->click();
  ASSERT_EQ(dlg.m_lastOutcome, EPrintOutcome::Printed);
  ASSERT_EQ(chooser.m_files.size(), 1u);
  EXPECT_EQ(rbprinttest::PdfPageCount(chooser.m_files.back()), 1);
  // The extracted text is squeezed first because the expected title contains single blanks.
  const std::string text = Squeezed(rbprinttest::PdfText(chooser.m_files.back()));
  for (const char* expected : {"丸 鋼 明 細 書", "SD345", "D10", "D13", "D16", "合計質量",
                               "搬入は午前中", "156Kg"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_EQ(f.ui.messages.back().text,
            "印刷が終了しました。\nFILE : [ " + chooser.m_files.back() + " ]");

  // Takes the place of opening the workbook in a spreadsheet program and keeps the path, so the
  // file can be read back.
  rbprint::CFolderWorkbookShell shell(out.Path());
  rbprint::CScopedWorkbookShell installedShell(shell);
  dlg.m_btnExcel->click();
  ASSERT_EQ(shell.m_opened.size(), 1u);
  rbprinttest::CXlsxSheet sheet(shell.m_opened[0]);
  EXPECT_EQ(sheet.Text("A1"), std::string(kConstruction) + "第二期");
  // The construction name must be stored as text, so that a name starting with "=" is not
  // calculated.
  EXPECT_TRUE(sheet.Cell("A1").isText);
  EXPECT_FALSE(sheet.Cell("A1").isFormula);
  EXPECT_EQ(sheet.Text("C4"), "D10(SD345)");
  // Grid row r is sheet row r + 6, and grid column c takes two sheet columns from C on. So the D13
  // count of grid row 5 is in E11, and the D16 weight of grid row 9 is in H15.
  EXPECT_EQ(sheet.Text("C6"), "15");  // counts in C, E, G
  EXPECT_EQ(sheet.Text("D6"), "29");  // weights in D, F, H
  EXPECT_EQ(sheet.Text("E11"), "10");
  EXPECT_EQ(sheet.Text("H15"), "62");
  // The sum covers the 18 stock length rows, 6 to 23. The totals are formulas, while the stored
  // result of H27 must still equal the grid's total of 156.
  EXPECT_EQ(sheet.Cell("D25").formula, "SUM(D6:D23)");
  EXPECT_EQ(sheet.Cell("H27").formula, "SUM(D25,F25,H25)");
  EXPECT_EQ(sheet.Text("H27"), "156");
  EXPECT_EQ(sheet.Text("G27"), "総 合 計");
}

TEST(CutListEndToEnd, NoRowsAndNoPrintFont) {
  rbprinttest::TestApp();
  COutputFixture f;
  // The font row is deleted before Load, so the application starts without a print font and the
  // job has to manage with the default one.
  CDbConnection::Get(f.fx.ControlDb())->Exec("DELETE FROM [FontInfoA]");
  COutputApp app;
  ASSERT_TRUE(f.Load(app));
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser{out.Path()};
  rbprint::CScopedPrinterChooser installedChooser{chooser};
  CDlgCutList dlg(app, kWeightStock);
  // The table keeps its 18 length rows and the totals row even without data. The lengths then read
  // 0.0, from the first row to the last.
  EXPECT_EQ(dlg.m_listTable->rowCount(), 19);
  EXPECT_EQ(dlg.m_listTable->item(0, 0)->text(), " 0.0");
  EXPECT_EQ(dlg.m_listTable->item(17, 0)->text(), " 0.0");
  EXPECT_EQ(dlg.m_editTotal->text(), "0");
  dlg.OnPrint();
  // An empty grid still prints a page, so the outcome is Printed and the file exists for the text
  // check.
  ASSERT_EQ(dlg.m_lastOutcome, EPrintOutcome::Printed);
  // With the default font pdftotext may close up the title's blanks.
  std::string text = rbprinttest::PdfText(chooser.m_files.back());
  // Removes the blanks altogether, so the expected texts below are written without them. "0Kg/0Kg"
  // is the page total followed by the grand total.
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  for (const char* expected : {"丸鋼明細書", "工事名称", "合計質量", "0Kg/0Kg"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

}  // namespace
