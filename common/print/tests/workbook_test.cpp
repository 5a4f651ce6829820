// Workbooks are checked by reading the written file back: project texts beginning with "=" stay
// texts (never formulas), and columns past Z land in AA, AB, ... (never on the characters after
// "Z").
#include "common/print/workbook.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/db/testing/dbfixture.h"
#include "common/print/excellistwriter.h"
#include "common/print/testing/xlsxreader.h"
#include "common/print/workbookshell.h"
#include "common/platform/uiservices.h"

using rbprinttest::CXlsxSheet;

TEST(WorkbookNames, ColumnAndCellNames) {
  // Columns count from 0 and the letters have no zero digit: 0 to 25 are A to Z and 26 starts over
  // at AA. One and two letters give 26 + 26 * 26 = 702 names, so 701 is ZZ and 702 is the first
  // with three. A negative column gives an empty name.
  const struct {
    int column;
    const char* name;
  } cases[] = {{0, "A"}, {1, "B"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {51, "AZ"},
               {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(WorkbookColumnName(c.column), c.name) << c.column;
  // The row comes first, then the column, both from 0, while the name has the letters first and a
  // row from 1: (2, 1) is B3.
  EXPECT_EQ(WorkbookCellName(2, 1), "B3");
  EXPECT_EQ(WorkbookCellName(56, 26), "AA57");
}

TEST(WorkbookNames, NumbersAsAListShowsThem) {
  // The whole text must read as a number. Blanks around it and grouping commas are dropped, but a
  // leading comma, a lone sign, a second point or any letter makes it a text.
  const struct {
    const char* text;
    bool number;
    double value;
  } cases[] = {{"123", true, 123},     {" 1,234 ", true, 1234}, {"-45", true, -45},
               {"3.5", true, 3.5},     {"0", true, 0},          {"", false, 0},
               {"=1+2", false, 0},     {"D13", false, 0},       {"1F", false, 0},
               {"12.0.1", false, 0},   {"-", false, 0},         {",12", false, 0}};
  for (const auto& c : cases) {
    // No case expects -999, so a parse that returns true without storing its result fails the
    // comparison below. What a refused text leaves here is not checked.
    double value = -999;
    EXPECT_EQ(ParseWorkbookNumber(c.text, &value), c.number) << c.text;
    if (c.number) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
  }
}

TEST(WorkbookNames, JapaneseTextIsTwiceAsWide) {
  // Five full-width characters must beat five ASCII letters by more than 4, so nearly one extra
  // unit for each character.
  EXPECT_GT(WorkbookTextWidth("重量分布表"), WorkbookTextWidth("ABCDE") + 4);
  // Half-width katakana count as one unit each, and the sound mark is a character of its own, so
  // this word measures like six letters. Counting UTF-8 bytes would give three times that.
  EXPECT_DOUBLE_EQ(WorkbookTextWidth("ｽﾊﾟｲﾗﾙ"), WorkbookTextWidth("ABCDEF"));
}

class WorkbookTest : public ::testing::Test {
 protected:
  // The test framework builds a new fixture for each test, so tests do not see each other's
  // workbooks.
  CTempFolder m_folder;
  std::string Path(const char* name) { return m_folder / name; }
};

TEST_F(WorkbookTest, TextsStayTextsNumbersStayNumbers) {
  const std::string path = Path("cells.xlsx");
  {
    CWorkbookWriter book(path);
    ASSERT_TRUE(book.AddSheet("試験"));
    CWorkbookPageSetup page;
    page.Landscape = true;
    page.FitPagesWide = 1;
    page.MarginPoints = 5;
    book.SetPageSetup(page);
    CWorkbookStyle bold;
    bold.Bold = true;
    // WriteText keeps whatever it is given, even with a leading "=", and the style applies to this
    // cell alone: A2, written without one, must not come out bold.
    book.WriteText(0, 0, "=HYPERLINK(\"x\")", bold);
    book.WriteText(1, 0, "+81 工事");
    // WriteCell chooses by the text. "1,234" parses and is stored as the number 1234; "-SUM(A1)"
    // starts with a sign but does not parse, so it stays a text.
    book.WriteCell(2, 0, "1,234");
    book.WriteCell(3, 0, "-SUM(A1)");
    book.WriteNumber(4, 0, 42);
    book.WriteText(0, 27, "AB列");
    book.WriteText(0, 2, "鉄筋コンクリート造集合住宅新築工事");
    book.WriteText(1, 3, "ABC");
    book.AutoFitColumn(2);
    book.AutoFitColumn(3);
    ASSERT_TRUE(book.Close()) << book.Error();
  }
  CXlsxSheet sheet(path);
  ASSERT_FALSE(sheet.Xml().empty());
  EXPECT_NE(sheet.WorkbookXml().find("name=\"試験\""), std::string::npos);

  const auto a1 = sheet.Cell("A1");
  EXPECT_EQ(a1.value, "=HYPERLINK(\"x\")");
  EXPECT_TRUE(a1.isText);
  EXPECT_FALSE(a1.isFormula);
  EXPECT_TRUE(sheet.IsBold(a1.style));
  EXPECT_FALSE(sheet.IsBold(sheet.Cell("A2").style));
  EXPECT_TRUE(sheet.Cell("A2").isText);
  EXPECT_FALSE(sheet.Cell("A3").isText);
  EXPECT_EQ(sheet.Text("A3"), "1234");
  EXPECT_TRUE(sheet.Cell("A4").isText);
  EXPECT_FALSE(sheet.Cell("A4").isFormula);
  EXPECT_EQ(sheet.Text("A5"), "42");
  EXPECT_EQ(sheet.Text("AB1"), "AB列");

  // Column C holds 17 full-width characters, column D three ASCII letters.
  EXPECT_GE(sheet.ColumnWidth(3), 34);
  // ColumnWidth counts columns from 1, AutoFitColumn from 0, so 3 and 4 here are the columns
  // fitted as 2 and 3. The 17 full-width characters at two units each give the lower limit of 34.
  EXPECT_LT(sheet.ColumnWidth(4), 8);
  EXPECT_NE(sheet.Xml().find("orientation=\"landscape\""), std::string::npos);
  // Paper size 9 is A4 in the workbook format. The test sets no paper, so this checks the default.
  EXPECT_NE(sheet.Xml().find("paperSize=\"9\""), std::string::npos);
  EXPECT_NE(sheet.Xml().find("fitToPage=\"1\""), std::string::npos);
}

// A cut list's sums: the formula is read back with its text and the value written with it; a
// text that looks like a formula stays a text; numbers carry their formats.
TEST_F(WorkbookTest, FormulasAndNumberFormats) {
  const std::string path = Path("formulas.xlsx");
  {
    CWorkbookWriter book(path);
    ASSERT_TRUE(book.AddSheet("切断"));
    CWorkbookStyle thousands, fixed;
    thousands.NumberFormat = kWorkbookThousands;
    thousands.Border = true;
    fixed.NumberFormat = kWorkbookFixed2;
    book.WriteNumber(1, 1, 1200, thousands);
    book.WriteNumber(2, 1, 34000, thousands);
    book.WriteNumber(3, 1, 5.5, thousands);
    // The second value is the result stored beside the formula, and the caller has to work it out:
    // 1200 + 34000 + 5.5 = 35205.5. Rows count from 0, so rows 1 to 3 are B2 to B4 and the sum
    // itself stands in B5.
    book.WriteFormula(4, 1, "=SUM(B2:B4)", 35205.5, thousands);
    // The leading "=" is optional; the file holds both formulas without it.
    book.WriteFormula(5, 1, "B5*2", 70411, fixed);
    book.WriteText(6, 1, "=SUM(B2:B4)");
    book.WriteCell(7, 1, "=1+1");
    book.WriteNumber(8, 1, 1234567.891, fixed);
    book.WriteFormula(9, 1, "", 1);  // nothing to write
    book.AutoFitColumn(1);
    ASSERT_TRUE(book.Close()) << book.Error();
  }
  CXlsxSheet sheet(path);
  const auto sum = sheet.Cell("B5");
  EXPECT_TRUE(sum.isFormula);
  EXPECT_EQ(sum.formula, "SUM(B2:B4)");
  // The number format only changes the display: the stored value keeps its .5 although "#,##0"
  // shows no decimals.
  EXPECT_EQ(sum.value, "35205.5");
  EXPECT_FALSE(sum.isText);
  EXPECT_EQ(sheet.NumberFormat(sum.style), "#,##0");
  EXPECT_EQ(sheet.Cell("B6").formula, "B5*2");
  EXPECT_EQ(sheet.NumberFormat(sheet.Cell("B6").style), "0.00");
  EXPECT_EQ(sheet.NumberFormat(sheet.Cell("B2").style), "#,##0");
  // B7 went through WriteText and B8 through WriteCell. Neither makes a formula of a text with
  // "=", so a formula has to be asked for with WriteFormula.
  for (const char* text : {"B7", "B8"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(sheet.Cell(text).isText);
    EXPECT_FALSE(sheet.Cell(text).isFormula);
  }
  EXPECT_EQ(sheet.Text("B7"), "=SUM(B2:B4)");
  EXPECT_FALSE(sheet.Has("B10"));
  // The widest cell as shown: "1234567.89" is 10 characters.
  EXPECT_GE(sheet.ColumnWidth(2), 10);
}

TEST(WorkbookNames, NumbersAsTheirFormatShowsThem) {
  struct Case {
    double value;
    const char* format;
    const char* shown;
  };
  // A half rounds away from zero, 1234.5 to 1,235, where rounding to even would give 1,234. The
  // minus sign is not counted in the groups of three, and an empty format shows the number as it
  // is.
  for (const Case& c : {Case{1234.5, "", "1234.5"}, Case{1234.5, kWorkbookThousands, "1,235"},
                        Case{1234.5, kWorkbookThousands2, "1,234.50"},
                        Case{-1234567, kWorkbookThousands, "-1,234,567"},
                        Case{999, kWorkbookThousands, "999"}, Case{2.26, kWorkbookFixed1, "2.3"},
                        Case{0.004, kWorkbookFixed2, "0.00"}})
    EXPECT_EQ(WorkbookNumberText(c.value, c.format), c.shown) << c.value << " " << c.format;
}

TEST_F(WorkbookTest, UnwritableFolderIsReported) {
  CWorkbookWriter book(Path("missing-folder/book.xlsx"));
  // The result is left unchecked on purpose of the test's subject: calls after a failed start must
  // be harmless, and Close is where the failure has to show, with a text in Error.
  book.AddSheet("一覧");
  book.WriteText(0, 0, "x");
  EXPECT_FALSE(book.Close());
  EXPECT_FALSE(book.Error().empty());
}

// A workbook that is written but that no program opens is reported as written, with where the
// file is.
TEST_F(WorkbookTest, WrittenButNotOpenedSaysWhereTheFileIs) {
  rbprint::CFolderWorkbookShell shell(m_folder.Path());
  // Only the opening fails; the file is still written, so the path comes back and the message is a
  // notice instead of an error.
  shell.m_bOpenFails = true;
  rbprint::CScopedWorkbookShell scoped(shell);
  rbui::CRecordingUi ui;
  // Locals are destroyed in reverse order, so each scope object ends before the shell or recorder
  // it was given.
  rbui::CScopedUi installed(ui);
  const std::string written =
      rbprint::WriteAndOpenWorkbook("一覧.xlsx", [](const std::string& path) {
        CWorkbookWriter book(path);
        book.AddSheet("一覧");
        book.WriteText(0, 0, "重量分布表");
        return book.Close();
      });
  EXPECT_EQ(written, Path("一覧.xlsx"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "確認");
  EXPECT_EQ(ui.messages[0].text, rbprint::WorkbookNotOpenedMessage(written));
  EXPECT_NE(ui.messages[0].text.find(written), std::string::npos);
  EXPECT_EQ(ui.messages[0].text.rfind("エクセルファイルを作成しました。", 0), 0u);
  EXPECT_EQ(CXlsxSheet(written).Text("A1"), "重量分布表");
}

// Builds one heading column plus the value columns. Each value tells its place as (row + 1) * 100
// + column, both from 0: the third value of the second row is 202. The first cell of each row
// starts with "=" so that every list also tests that texts stay texts.
CListTable SampleList(int valueColumns, int rows) {
  CListTable list;
  list.Headings.push_back("階層");
  for (int c = 0; c < valueColumns; ++c) list.Headings.push_back("部位" + std::to_string(c + 1));
  for (int r = 0; r < rows; ++r) {
    std::vector<std::string> row{"=F" + std::to_string(r)};
    for (int c = 0; c < valueColumns; ++c) row.push_back(std::to_string((r + 1) * 100 + c));
    list.Rows.push_back(row);
  }
  return list;
}

TEST_F(WorkbookTest, ListLayoutWithSteelTotals) {
  const CListTable list = SampleList(3, 2);
  CExcelListWriter writer;
  writer.SiteName = "=現場";
  writer.Title = "重量分布表";
  // TotalColumn is a letter number counted from 1, unlike the writer's columns: 3 is C.
  writer.TotalColumn = 3;
  writer.SpiralTotal = 21;
  writer.SteelTotal = 75;
  const std::string path = Path("list.xlsx");
  ASSERT_TRUE(writer.WriteListWithSteelTotals(&list, path)) << writer.Error();

  CXlsxSheet sheet(path);
  EXPECT_NE(sheet.WorkbookXml().find("name=\"一覧\""), std::string::npos);
  EXPECT_EQ(sheet.Text("A1"), "　");
  EXPECT_EQ(sheet.Text("B1"), "重量分布表");
  EXPECT_EQ(sheet.Text("B2"), "=現場");
  EXPECT_TRUE(sheet.Cell("B2").isText);
  EXPECT_TRUE(sheet.IsBold(sheet.Cell("B2").style));
  const char* headings[] = {"B3", "C3", "D3", "E3"};
  // The list starts in column B, so heading i stands one column further right than its index;
  // title, site name and headings take rows 1 to 3 and the data starts in row 4.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sheet.Text(headings[i]), list.Headings[static_cast<size_t>(i)]);
    EXPECT_TRUE(sheet.IsBold(sheet.Cell(headings[i]).style));
  }
  EXPECT_EQ(sheet.Text("B4"), "=F0");
  EXPECT_TRUE(sheet.Cell("B4").isText);
  EXPECT_FALSE(sheet.Cell("B4").isFormula);
  EXPECT_EQ(sheet.Text("C4"), "100");
  EXPECT_FALSE(sheet.Cell("C4").isText);
  EXPECT_EQ(sheet.Text("E5"), "202");
  // Two list rows end in row 5; row 6 stays empty, the totals follow in rows 7 and 8 with the
  // labels in column C (letter number k) and the weights in column D.
  EXPECT_FALSE(sheet.Has("C6"));
  EXPECT_EQ(sheet.Text("C7"), "スパイラル");
  EXPECT_EQ(sheet.Text("D7"), "21");
  EXPECT_EQ(sheet.Text("C8"), "特殊鋼");
  EXPECT_EQ(sheet.Text("D8"), "75");
  EXPECT_NE(sheet.Xml().find("paperSize=\"9\""), std::string::npos);
  // A height of 0 leaves the number of pages down open, so a long list is fitted to the width
  // only.
  EXPECT_NE(sheet.Xml().find("fitToHeight=\"0\""), std::string::npos);
}

TEST_F(WorkbookTest, ListVariantsAndWideLists) {
  struct Case {
    const char* name;
    int columns, rows;
    int variant;  // 0 plain, 1 grand total, 2 steel totals
    int k;
    std::vector<std::pair<std::string, std::string>> expected;
    std::vector<std::string> absent;
  };
  // Totals start in row 5 + the number of list rows, after one empty row: row 5 for an empty list,
  // row 6 for one row. The label column differs by variant: the grand total with k = 1 and the
  // steel totals with k = 2 both put it in B, and k = 0 still gives A.
  const std::vector<Case> cases = {
      {"empty list, grand total", 2, 0, 1, 1, {{"B3", "階層"}, {"B5", "総 合 計"}, {"C5", "999"}}, {"B4"}},
      {"empty list, steel totals", 2, 0, 2, 2, {{"B5", "スパイラル"}, {"B6", "特殊鋼"}}, {"B4"}},
      {"no value column, steel totals", 0, 1, 2, 0, {{"A6", "スパイラル"}, {"B6", "21"}, {"A7", "特殊鋼"}}, {}},
      // 30 value columns: the last heading lands in AF3, past Z.
      {"wide list", 30, 2, 0, 0, {{"AF3", "部位30"}, {"AF5", "229"}, {"AA3", "部位25"}}, {"A5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CListTable list = SampleList(c.columns, c.rows);
    CExcelListWriter writer;
    // All totals are set in every case; the method called below picks the layout.
    writer.TotalColumn = c.k;
    writer.GrandTotal = 999;
    writer.SpiralTotal = 21;
    writer.SteelTotal = 75;
    const std::string path = Path("variant.xlsx");
    bool ok = c.variant == 0   ? writer.WriteList(&list, path)
              : c.variant == 1 ? writer.WriteListWithTotal(&list, path)
                               : writer.WriteListWithSteelTotals(&list, path);
    ASSERT_TRUE(ok) << writer.Error();
    CXlsxSheet sheet(path);
    for (const auto& [ref, text] : c.expected) EXPECT_EQ(sheet.Text(ref), text) << ref;
    for (const auto& ref : c.absent) EXPECT_FALSE(sheet.Has(ref)) << ref;
  }
  CExcelListWriter writer;
  // A null list is refused with false instead of being read.
  EXPECT_FALSE(writer.WriteList(nullptr, Path("none.xlsx")));
}

// A name typed without ".xlsx" gets it after the save dialog confirmed the name as typed: an
// existing workbook of the completed name is asked about before it is replaced.
TEST(WorkbookShell, CompletedNameOfAnExistingFileIsAskedFirst) {
  CTempFolder dir;
  const std::string existing = dir / "重量分布表.xlsx";
  { std::ofstream(existing) << "kept"; }
  // A question is due only when adding the extension leads to a file that exists. Refusing it
  // gives an empty path, which stands for no file chosen.
  const struct {
    const char* name;
    std::string chosen;
    rbui::Answer answer;
    std::string result;
    bool asked;
  } cases[] = {
      {"with extension", existing, rbui::Answer::Yes, existing, false},
      {"new name", dir / "新規", rbui::Answer::Yes, dir / "新規.xlsx", false},
      {"existing, replace", dir / "重量分布表", rbui::Answer::Yes, existing, true},
      {"existing, keep", dir / "重量分布表", rbui::Answer::No, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rbui::CRecordingUi ui;
    rbui::CScopedUi installed(ui);
    // The answer is queued even where no question is expected. The recorder is new in each round,
    // so an unused answer cannot reach the next case.
    ui.QueueAnswer(c.answer);
    EXPECT_EQ(rbprint::CompleteWorkbookPath(c.chosen), c.result);
    ASSERT_EQ(ui.messages.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      // The question names the completed path, not the name as typed.
      EXPECT_EQ(ui.messages[0].text, existing + " は既に存在します。\n置き換えますか？");
    }
  }
}

