// The log viewer's window on the offscreen platform with scripted answers: filters refill the
// list, clearing reports success or the failure, the count check's lists, and the print to PDF
// (portrait pages on the paper chosen in the dialog, as many lines as the paper holds, a long
// row whole on its page).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPageSize>
#include <QPrinter>
#include <QTableView>

#include "common/db/database.h"
#include "common/db/projectheader.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/tablefault.h"
#include "common/platform/guardedmain.h"
#include "common/platform/uiservices.h"
#include "common/print/printerchooser.h"
#include "common/print/testing/pdftools.h"
#include "common/ui/tests/qtapp.h"
#include "tools/runlog/ui/dlgrunlogview.h"
#include "common/db/testing/filledcolumns.h"

namespace rblog {
namespace {

class DlgRunLogViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CCtrlDBWorkFolder work;
    work.m_strFolder = fx.ProgramFolder();
    ASSERT_TRUE(work.StoreFolder(fx.ProjectFolder()));
    ASSERT_TRUE(app.StartUp(fx.ProgramFolder()));
    CDbConnection::Get(fx.ProjectDb())
        ->Exec("UPDATE [Information] SET [ConstructionName] = '試験現場', "
               "[ConstructionNameSub] = '第二期'");
  }
  void AddRows(int count, std::int32_t movement, std::int32_t status) {
    auto conn = CDbConnection::Get(fx.ProjectDb());
    CTransaction tx(conn);
    for (int i = 0; i < count; ++i) {
      conn->Exec("INSERT INTO [LogData] ([LogNo], [Time], [Movement], [ObjectIndex], "
                 "[StatusCode], [Floor], [PartIndex], [Document]) "
                 "VALUES ((SELECT IFNULL(MAX([LogNo]), 0) + 1 FROM [LogData]), '10:00:00', ?, "
                 "3002, ?, -1, 1007, 'G1')",
                 {CDbValue(std::int64_t{movement}), CDbValue(std::int64_t{status})});
      dbtest::FillEveryTableAsWritten(*conn);
    }
    tx.Commit();
  }
  void AddRow(const std::string& document) {
    CDbConnection::Get(fx.ProjectDb())
        ->Exec("INSERT INTO [LogData] ([LogNo], [Time], [Movement], [ObjectIndex], "
               "[StatusCode], [Floor], [PartIndex], [Document]) "
               "VALUES ((SELECT IFNULL(MAX([LogNo]), 0) + 1 FROM [LogData]), '10:00:00', 2002, "
               "3002, 1002, -1, 1007, ?)",
               {CDbValue(document)});
  }

  rbuitest::CAppReady ready;
  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  CRunLogViewApp app;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
};

TEST_F(DlgRunLogViewTest, FiltersRefillTheList) {
  AddRows(2, 2002, 1000);
  AddRows(1, 2001, 1001);
  CRunLogViewDlg d(app);
  EXPECT_EQ(d.m_model.rowCount(), 3);
  // The note on the bracketed number stands whole under the list.
  d.show();
  EXPECT_TRUE(d.m_numberNote->isVisible());
  EXPECT_LE(d.m_numberNote->sizeHint().width(), d.m_list->width());
  d.m_errorsOnly->click();
  EXPECT_EQ(d.m_model.rowCount(), 1);
  EXPECT_EQ(d.m_model.Rows()[0][4], "警告");
  EXPECT_EQ(d.m_model.Rows()[0][6], "共通");
  d.m_errorsOnly->click();
  d.m_calc->click();
  EXPECT_EQ(d.m_model.rowCount(), 1);
  EXPECT_GE(ui.beeps, 3);
}

TEST_F(DlgRunLogViewTest, ClearingReportsSuccessOrFailure) {
  AddRows(3, 2002, 1000);
  CRunLogViewDlg d(app);
  ui.QueueAnswer(rbui::Answer::Yes);
  d.OnClear();
  EXPECT_EQ(d.m_model.rowCount(), 0);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, "初期化完了しました。");

  // The log table is gone: the failure is told, not "初期化完了しました。".
  CDbConnection::Get(fx.ProjectDb())->Exec("DROP TABLE [LogData]");
  ui.QueueAnswer(rbui::Answer::Yes);
  d.OnClear();
  EXPECT_NE(ui.messages.back().text, "初期化完了しました。");
  EXPECT_EQ(ui.messages.back().icon, rbui::Icon::Error);

  // No answers Yes: nothing is asked further.
  const size_t before = ui.messages.size();
  ui.QueueAnswer(rbui::Answer::No);
  d.OnClear();
  EXPECT_EQ(ui.messages.size(), before + 1);
}

TEST_F(DlgRunLogViewTest, CountCheckShowsBothLists) {
  AddRows(2, 2002, 1000);
  AddRows(1, 2003, 1000);
  CDbConnection::Get(fx.ProjectDb())->Exec("INSERT INTO [SingleWall] ([RcdNo]) VALUES (1)");
  dbtest::FillEveryTableAsWritten(*CDbConnection::Get(fx.ProjectDb()));
  CRunLogViewDlg d(app);
  bool ran = false;
  d.m_modalRunner = [&](QDialog& dialog) {
    auto& check = static_cast<CDlgCheckNum&>(dialog);
    EXPECT_EQ(check.m_leftCount->text(), "2");
    EXPECT_EQ(check.m_rightCount->text(), "1");
    EXPECT_EQ(check.m_right->model()->index(0, 1).data().toString(), QStringLiteral("壁"));
    ran = true;
  };
  d.m_checkNum->click();
  EXPECT_TRUE(ran);
}

// The site name its print carries that cannot be read is told before anything is asked, and
// nothing is printed without it.
TEST_F(DlgRunLogViewTest, ASiteNameThatCannotBeReadIsToldAndNothingPrinted) {
  AddRows(2, 2002, 1000);
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser(out.Path());
  rbprint::CScopedPrinterChooser scoped(chooser);
  CRunLogViewDlg d(app);
  CDbConnection::Get(fx.ProjectDb())->Exec("UPDATE [Information] SET [ConstructionName] = x'01'");
  ui.messages.clear();
  d.OnPrint();
  EXPECT_TRUE(chooser.m_files.empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text.rfind(std::string(kSettingSiteTexts) + "を読めません。", 0), 0u)
      << ui.messages[0].text;
  EXPECT_NE(ui.messages[0].text.find("[ConstructionName]"), std::string::npos);
}

TEST_F(DlgRunLogViewTest, PrintsPortraitPagesOnTheChosenPaper) {
  AddRows(130, 2002, 1000);
  CTempFolder out;
  struct Case {
    QPageSize::PageSizeId paper;
    double width, height;  // points
    int pages;
    const char *lastOnFirst, *firstOnSecond;  // B5 holds fewer than the 65 lines of an A4 page
  } cases[] = {{QPageSize::A4, 595.3, 841.9, 2, "0000065", "0000066"},
               {QPageSize::B5, 498.9, 708.7, 3, "0000057", "0000058"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.paper));
    rbprint::CPdfPrinterChooser chooser(out.Path());
    chooser.m_userSettings = [&](QPrinter& printer) {
      printer.setPageSize(QPageSize(c.paper));
      printer.setPageOrientation(QPageLayout::Landscape);
    };
    rbprint::CScopedPrinterChooser scoped(chooser);
    CRunLogViewDlg d(app);
    ui.QueueAnswer(rbui::Answer::Yes);
    d.OnPrint();
    ASSERT_EQ(chooser.m_files.size(), 1u);
    const std::string pdf = chooser.m_files[0];
    EXPECT_EQ(rbprinttest::PdfPageCount(pdf), c.pages);
    const rbprinttest::PdfPageSize size = rbprinttest::PdfFirstPageSize(pdf);
    EXPECT_NEAR(size.width, c.width, 1.5);
    EXPECT_NEAR(size.height, c.height, 1.5);
    const std::string second = rbprinttest::PdfText(pdf, 2, 2);
    EXPECT_NE(second.find("動作記録一覧"), std::string::npos);
    EXPECT_NE(second.find("Page- 0002"), std::string::npos);
    EXPECT_NE(second.find("試験現場第二期"), std::string::npos);
    EXPECT_EQ(second.find(c.lastOnFirst), std::string::npos);
    EXPECT_NE(second.find(c.firstOnSecond), std::string::npos);
    // Every row is on paper, each on one page only.
    const std::string all = rbprinttest::PdfText(pdf);
    for (int n = 1; n <= 130; ++n) {
      char number[16];
      std::snprintf(number, sizeof number, "%07d", n);
      const size_t at = all.find(number);
      EXPECT_NE(at, std::string::npos) << number;
      EXPECT_EQ(all.find(number, at + 1), std::string::npos) << number;
    }
    // Nothing runs below the paper's edge.
    for (int page = 1; page <= c.pages; ++page)
      for (const rbprinttest::PdfWord& word : rbprinttest::PdfWords(pdf, page))
        EXPECT_LE(word.yMax, c.height) << word.text;
    EXPECT_EQ(ui.messages.back().text, "印刷が終了しました。\nFILE : [ " + pdf + " ]");
    if (::testing::Test::HasFailure()) std::printf("%s\n", second.c_str());
    std::filesystem::remove(pdf);
  }
}

std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\n') out += c;
  return out;
}

// A row longer than its column goes on over the next lines of the column, inside the page, and
// the next row begins below it.
TEST_F(DlgRunLogViewTest, PrintsALongRowWholeOnThePage) {
  const struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"unweighable",
       "重量算出不能(2125)(単重   3.9800)-[2000000-1][加工明細 登録番号 000012 から SD345 "
       "D25]"},
      {"refused batch",
       "計算失敗[1] 保存できません: 加工明細の番号が上限の 2147483647 を超えます。 "
       "計算実行で「全選択」して実行すると、手入力の明細を含むすべての加工明細を削除して番号を "
       "1 から振り直し、すべての部材を計算し直します。"},
  };
  CTempFolder out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [LogData]");
    AddRow(c.text);
    AddRow("G1");
    rbprint::CPdfPrinterChooser chooser(out.Path());
    chooser.m_userSettings = [](QPrinter& printer) {
      printer.setPageSize(QPageSize(QPageSize::A4));
    };
    rbprint::CScopedPrinterChooser scoped(chooser);
    CRunLogViewDlg d(app);
    ui.QueueAnswer(rbui::Answer::Yes);
    d.OnPrint();
    ASSERT_EQ(chooser.m_files.size(), 1u);
    const std::string pdf = chooser.m_files[0];
    ASSERT_EQ(rbprinttest::PdfPageCount(pdf), 1);
    const double pageWidth = rbprinttest::PdfFirstPageSize(pdf).width;
    const double marginPt = 5.0 / 25.4 * 72.0;
    std::vector<rbprinttest::PdfWord> words = rbprinttest::PdfWords(pdf, 1);
    const rbprinttest::PdfWord* heading = nullptr;
    const rbprinttest::PdfWord* next = nullptr;
    for (const rbprinttest::PdfWord& word : words) {
      EXPECT_LE(word.xMax, pageWidth - marginPt + 0.5) << word.text;
      if (word.text == "説明") heading = &word;
      if (word.text == "0000002") next = &word;
    }
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(next, nullptr);
    // The description column's words of the first row, line by line.
    std::vector<rbprinttest::PdfWord> column;
    for (const rbprinttest::PdfWord& word : words)
      if (word.xMin >= heading->xMin - 1 && word.yMin > heading->yMax && word.yMax <= next->yMin)
        column.push_back(word);
    std::sort(column.begin(), column.end(), [](const auto& a, const auto& b) {
      if (std::abs(a.yMin - b.yMin) > 1) return a.yMin < b.yMin;
      return a.xMin < b.xMin;
    });
    std::string printed;
    for (const rbprinttest::PdfWord& word : column) printed += word.text;
    EXPECT_EQ(printed, WithoutBlanks(c.text));
    EXPECT_GE(column.size(), 3u) << "the text goes on over several lines";
    std::filesystem::remove(pdf);
  }
}

// The member kinds ("[PartInfo]" of the control database) name the log's rows: kinds that cannot
// be read end the start, told with the table, the file and why, never a log without names (a
// control database without kinds is refused by its start check).
TEST(RunLogStart, MemberKindsThatCannotBeReadEndTheStart) {
  for (const dbtest::CTableFaultCase& c : dbtest::kTableFaults) {
    SCOPED_TRACE(c.name);
    CProjectFixture fx;
    CCurrentDirectory cwd{fx.ProgramFolder()};
    CCtrlDBWorkFolder work;
    work.m_strFolder = fx.ProgramFolder();
    ASSERT_TRUE(work.StoreFolder(fx.ProjectFolder()));
    auto db = CDbConnection::Get(fx.ControlDb());
    CCtrlDBPartInfo().Connection();  // its table check, before the spoiling
    dbtest::CTableFault spoiled(c.fault, fx.ControlDb(), "[PartInfo]", "[Code]");
    CRunLogViewApp app;
    try {
      app.StartUp(fx.ProgramFolder());
      ADD_FAILURE() << "started";
    } catch (const rbapp::CStartFailure& e) {
      // The control database's start check reads the kinds before the start does, and tells
      // the faults it meets first; what it lets through the kinds' own read tells.
      if (c.fault != dbtest::ETableFault::Lock) {
        EXPECT_NE(std::string(e.what()).find("[PartInfo]"), std::string::npos) << e.what();
      }
    }
  }
}

}  // namespace
}  // namespace rblog
