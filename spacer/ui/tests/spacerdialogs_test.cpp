// The spacer program's windows over a fixture "[Extract]": the main dialog, the summary with its
// initialisation and the all-rows list, their workbooks read back, and the program as a process.
// Edge cases shown: a failed deletion of the results is reported and the summary is not
// reloaded as if done; a workbook that cannot be written is reported without the success beep.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/platform/process.h"
#include "common/platform/singleinstance.h"
#include "common/print/testing/qtapp.h"
#include "common/print/testing/xlsxreader.h"
#include "common/print/workbookshell.h"
#include "spacer/tests/spacerfixture.h"
#include "spacer/ui/dlgextract.h"
#include "spacer/ui/dlgextractlist.h"
#include "spacer/ui/spacerdlg.h"

namespace {

using namespace spacertest;
using Cells = std::vector<std::string>;

// The total row over no results: blank floor, label, then seven zero counts.
const Cells kZeroTotals = {"", "合計", "0", "0", "0", "0", "0", "0", "0"};

// Gives each test its own fixture and a started application. The fixture's `f.ui` stands in for
// message boxes and beeps: it records both and takes answers from a queue. A question with no
// queued answer counts as Yes, which is why many clicks below go straight through.
class SpacerDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The Qt application must exist before a widget is made, and the folder and site name must be
    // stored before StartUp, which reads them.
    rbprinttest::TestApp();
    f.StoreWorkFolder(f.fx.ProjectFolder());
    f.StoreSiteName("A", "B");
    app.StartUp(f.ProgramFolder());
  }
  // Shows the dialog with the key guard's clock well past its start.
  void Settle(rbui::CSuiteDialog& dialog) {
    // Time moves only when a test adds to `now`, so the guard against keys in quick succession
    // behaves the same on a slow machine.
    dialog.SetKeyClock([this] { return now; });
    now += std::chrono::seconds(1);
    dialog.show();
  }
  // Sends the key where a real one would arrive, the focused widget, or the dialog itself when
  // nothing has the focus. It leaves the clock alone, so a test that presses several keys advances
  // `now` between them.
  static void Key(QWidget& dialog, Qt::Key key) {
    QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : f.ui.messages) texts.push_back(m.text);
    return texts;
  }
  // A cell without an item reads as an empty text, so blank and absent cells compare equal.
  static Cells ViewRow(const QTableWidget* view, int row) {
    Cells cells;
    for (int c = 0; c < view->columnCount(); ++c)
      cells.push_back(view->item(row, c) ? view->item(row, c)->text().toStdString() : "");
    return cells;
  }

  CSpacerFixture f;
  CSpacerApp app;
  rbtime::CKeyGuard::Clock::time_point now{std::chrono::hours(1)};
};

// Enter in either read-only field must neither open the summary nor beep or ask. Escape answered
// with No keeps the dialog open, and the one beep at the end belongs to the calculation.
TEST_F(SpacerDialogsTest, MainDialogShowsSiteIgnoresEnterAndEndsWithTheSummary) {
  CSpacerDlg dlg(app);
  EXPECT_EQ(dlg.m_editSiteName->text().toStdString(), "AB");
  EXPECT_EQ(dlg.m_editWorkFolder->text().toStdString(), f.fx.ProjectFolder());
  int opened = 0;
  dlg.SetModalRunner([&](QDialog& d) {
    EXPECT_NE(dynamic_cast<CDlgExtract*>(&d), nullptr);
    ++opened;
    return static_cast<int>(QDialog::Rejected);
  });
  Settle(dlg);
  for (QWidget* w : {static_cast<QWidget*>(dlg.m_editSiteName),
                     static_cast<QWidget*>(dlg.m_editWorkFolder)}) {
    w->setFocus();
    Key(dlg, Qt::Key_Return);
    now += std::chrono::seconds(1);
  }
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(f.ui.beeps, 0);
  EXPECT_TRUE(f.ui.messages.empty());
  EXPECT_TRUE(dlg.isVisible());

  f.ui.QueueAnswer(rbui::Answer::No);
  Key(dlg, Qt::Key_Escape);
  EXPECT_EQ(Texts(), Cells{"中断しますか？"});
  EXPECT_TRUE(dlg.isVisible());

  dlg.m_btnCalculate->click();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(f.ui.beeps, 1);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

// An empty work folder does not stop the summary: one stored row still gives three lines, namely
// the sizes line, the floor's member line and the total.
TEST_F(SpacerDialogsTest, MainDialogWithoutProjectRunsOnItsResults) {
  f.StoreWorkFolder("");
  f.AddRows({Row(1, 1001, 1, 10)});
  CSpacerApp bare;
  bare.StartUp(f.ProgramFolder());
  CSpacerDlg dlg(bare);
  EXPECT_EQ(dlg.m_editWorkFolder->text(), "");
  EXPECT_EQ(dlg.m_editSiteName->text(), "");
  dlg.SetModalRunner([&](QDialog& d) {
    auto* summary = dynamic_cast<CDlgExtract*>(&d);
    EXPECT_NE(summary, nullptr);
    if (summary) {
      EXPECT_EQ(summary->List().Rows.size(), 3u);
    }
    return 0;
  });
  dlg.OnCalculate();
  EXPECT_TRUE(f.ui.messages.empty());
}

TEST_F(SpacerDialogsTest, SummaryButtonsNoAnswersAndInitialisation) {
  // The two rows of floor 1 and part 1001 merge to 10 + 5 = 15. That leaves three member lines,
  // and with the sizes line and the total the table has five.
  f.AddRows({Row(2, 1001, 0, 3), Row(1, 1004, 2, 7), Row(1, 1001, 1, 10), Row(1, 1001, 1, 5)});
  CDlgExtract dlg(app, app.m_strSiteName);
  CDlgExtractList* shown = nullptr;
  std::vector<Cells> listRows;
  int listCount = -1;
  dlg.SetModalRunner([&](QDialog& d) {
    auto* list = dynamic_cast<CDlgExtractList*>(&d);
    EXPECT_NE(list, nullptr);
    shown = list;
    if (list) {
      listRows = list->List().Rows;
      listCount = list->RowCount();
      EXPECT_EQ(list->m_editRowCount->text().toInt(), listCount);
      EXPECT_EQ(list->m_editItemLabel->text().toStdString(), "拾い明細一覧");
    }
    return 0;
  });

  ASSERT_EQ(dlg.m_listTable->rowCount(), 5);
  EXPECT_EQ(ViewRow(dlg.m_listTable, 1), (Cells{"1F", "基礎", "", "15", "", "", "", "", ""}));
  EXPECT_EQ(ViewRow(dlg.m_listTable, 4), (Cells{"", "合計", "3", "15", "7", "0", "0", "0", "0"}));
  EXPECT_EQ(dlg.m_listTable->horizontalHeaderItem(3)->text().toStdString(), "ｺﾝ・ﾌﾞﾛｯｸ");
  // The take-off's windows are not there yet.
  EXPECT_FALSE(dlg.m_btnConditions->isEnabled());
  for (QPushButton* b : dlg.m_btnSectionList) EXPECT_FALSE(b->isEnabled());

  // No to every question changes nothing.
  for (QPushButton* b : {dlg.m_btnInitResults, dlg.m_btnShowDetails, dlg.m_btnExcel,
                         dlg.m_btnCancel}) {
    // Each button gets its own queued No; a missing one would count as Yes and clear the results
    // or open the list.
    f.ui.QueueAnswer(rbui::Answer::No);
    b->click();
  }
  EXPECT_EQ(Texts(), (Cells{"計算結果を初期化しますか？", "計算結果(明細)を表示しますか？",
                            "エクセルデータを生成しますか？", "中断しますか？"}));
  EXPECT_EQ(f.ui.beeps, 0);
  EXPECT_EQ(shown, nullptr);
  EXPECT_EQ(f.RowCount(), 4);
  EXPECT_EQ(dlg.List().Rows.size(), 5u);

  // The details list shows the stored rows unmerged, hence four here against three member lines in
  // the summary.
  dlg.m_btnShowDetails->click();
  EXPECT_EQ(listCount, 4);
  ASSERT_EQ(listRows.size(), 4u);
  EXPECT_EQ(listRows[0][0], "0001");

  dlg.m_btnInitResults->click();
  EXPECT_EQ(f.RowCount(), 0);
  // The sizes line and the total remain when there are no results.
  EXPECT_EQ(dlg.List().Rows.size(), 2u);
  EXPECT_EQ(ViewRow(dlg.m_listTable, 1), kZeroTotals);
  dlg.m_btnShowDetails->click();
  EXPECT_EQ(listCount, 0);
  EXPECT_TRUE(listRows.empty());
}

TEST_F(SpacerDialogsTest, FailedInitialisationIsReportedAndNotReloaded) {
  f.AddRows({Row(1, 1001, 1, 10), Row(1, 1004, 1, 2)});
  CDlgExtract dlg(app, app.m_strSiteName);
  // The trigger aborts the DELETE, so the initialisation fails while the rows stay readable.
  CDbConnection::Get(f.SpacerDb())
      ->Exec("CREATE TRIGGER refuse BEFORE DELETE ON [Extract] "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  // Rows another take-off added meanwhile must not appear as if the summary had been rebuilt.
  f.AddRows({Row(5, 1011, 2, 1)});
  dlg.m_btnInitResults->click();
  ASSERT_EQ(f.ui.messages.size(), 2u);
  EXPECT_EQ(f.ui.messages[1].caption, "エラー");
  EXPECT_NE(f.ui.messages[1].text.find("計算結果を初期化できませんでした。"), std::string::npos);
  EXPECT_EQ(f.ui.beeps, 1);  // the answer's beep only
  EXPECT_EQ(f.RowCount(), 3);
  // Two member lines plus sizes and total, as first loaded. A reload would have picked up the row
  // for floor 5 and given five.
  EXPECT_EQ(dlg.List().Rows.size(), 4u);
}

TEST_F(SpacerDialogsTest, UnreadableResultsAreReportedAndShownEmpty) {
  CDbConnection::Get(f.SpacerDb())->Exec("DROP TABLE [Extract]");
  CDlgExtract dlg(app, app.m_strSiteName);
  // A failed read still yields the sizes line and a zero total. Each of the two windows reports
  // the failure once, which makes two messages.
  EXPECT_EQ(dlg.List().Rows.size(), 2u);
  CDlgExtractList list(app, app.m_strSiteName);
  EXPECT_EQ(list.RowCount(), 0);
  ASSERT_EQ(f.ui.messages.size(), 2u);
  for (const auto& m : f.ui.messages) {
    EXPECT_EQ(m.caption, "エラー");
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and lets further detail follow it.
    EXPECT_EQ(m.text.rfind("計算結果を読み込めませんでした。", 0), 0u);
  }
}

TEST_F(SpacerDialogsTest, SectionListReloadsOnlyAfterSavedResults) {
  CDlgExtract dlg(app, app.m_strSiteName);
  std::vector<int> opened;
  // Every call adds a row, but only part type 2 reports saved results. The first click must
  // therefore still show two lines although the table has changed; the second shows three, as both
  // rows fall into one member line.
  dlg.SetSectionListOpener([&](int partType) {
    opened.push_back(partType);
    f.AddRows({Row(1, 1001, 1, 1)});
    app.m_bResultsSaved = partType == 2;
  });
  for (QPushButton* b : dlg.m_btnSectionList) EXPECT_TRUE(b->isEnabled());
  dlg.m_btnSectionList[0]->click();
  EXPECT_EQ(dlg.List().Rows.size(), 2u);
  dlg.m_btnSectionList[2]->click();
  EXPECT_EQ(dlg.List().Rows.size(), 3u);
  // The summary resets the flag after reloading; left set, it would make the next list closed
  // without saving trigger a reload.
  EXPECT_FALSE(app.m_bResultsSaved);
  EXPECT_EQ(opened, (std::vector<int>{0, 2}));
  EXPECT_EQ(f.ui.beeps, 2);
}

TEST_F(SpacerDialogsTest, AllRowsListKeys) {
  // Loaded while the table is still empty, so the function key has no rows to act on and stays
  // silent.
  CDlgExtractList empty(app, app.m_strSiteName);
  Settle(empty);
  Key(empty, Qt::Key_F1);
  EXPECT_EQ(f.ui.beeps, 0);
  f.AddRows({Row(1, 1001, 1, 10)});
  CDlgExtractList list(app, app.m_strSiteName);
  EXPECT_EQ(list.m_editRowCount->text(), "1");
  Settle(list);
  for (Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F10}) {
    Key(list, key);
    now += std::chrono::seconds(1);
  }
  EXPECT_EQ(f.ui.beeps, 2);
  EXPECT_TRUE(list.isVisible());
  EXPECT_TRUE(f.ui.messages.empty());
}

TEST_F(SpacerDialogsTest, BothListsGoToWorkbooks) {
  CTempFolder out;
  rbprint::CFolderWorkbookShell shell(out.Path());
  // Workbooks go to the temporary folder and their paths are recorded instead of being opened, for
  // as long as this object lives.
  rbprint::CScopedWorkbookShell installedShell(shell);
  f.AddRows({Row(1, 1001, 1, 15), Row(2, 1004, 2, 16)});

  // A site name that looks like a formula must reach the sheet as plain text, or the spreadsheet
  // would evaluate it.
  CDlgExtract summary(app, "=HYPERLINK(\"x\")");
  summary.m_btnExcel->click();
  ASSERT_EQ(shell.m_opened.size(), 1u);
  // One beep for the Yes and one for the finished workbook.
  EXPECT_EQ(f.ui.beeps, 2);
  {
    rbprinttest::CXlsxSheet sheet(shell.m_opened[0]);
    EXPECT_NE(sheet.WorkbookXml().find("name=\"一覧\""), std::string::npos);
    EXPECT_EQ(sheet.Text("B1"), "スペーサー部位使用個数表");
    EXPECT_EQ(sheet.Text("B2"), "=HYPERLINK(\"x\")");
    EXPECT_TRUE(sheet.Cell("B2").isText);
    EXPECT_FALSE(sheet.Cell("B2").isFormula);
    EXPECT_TRUE(sheet.IsBold(sheet.Cell("B2").style));
    const char* headings[] = {"B3", "C3", "D3", "E3", "F3", "G3", "H3", "I3", "J3"};
    for (const char* h : headings) EXPECT_TRUE(sheet.Has(h)) << h;
    EXPECT_FALSE(sheet.Has("K3"));
    EXPECT_EQ(sheet.Text("F4"), "40.50.60.70");
    EXPECT_EQ(sheet.Text("E5"), "15");
    EXPECT_EQ(sheet.Text("C6"), "柱");
    EXPECT_EQ(sheet.Text("C7"), "合計");
    EXPECT_FALSE(sheet.Has("C8"));
    EXPECT_NE(sheet.Xml().find("orientation=\"portrait\""), std::string::npos);
  }

  // The all-rows list of an empty table: title, site name and the 13 headings only.
  ASSERT_TRUE(ClearExtractRows(f.ProgramFolder(), nullptr));
  CDlgExtractList list(app, app.m_strSiteName);
  list.m_btnExcel->click();
  ASSERT_EQ(shell.m_opened.size(), 2u);
  {
    rbprinttest::CXlsxSheet sheet(shell.m_opened[1]);
    EXPECT_EQ(sheet.Text("B1"), "スペーサー拾い明細");
    EXPECT_EQ(sheet.Text("B2"), "AB");
    EXPECT_EQ(sheet.Text("B3"), "番号");
    // Thirteen headings from column B end at N.
    EXPECT_EQ(sheet.Text("N3"), "厚み");
    EXPECT_FALSE(sheet.Has("O3"));
    for (const auto& [ref, cell] : sheet.Cells())
      EXPECT_TRUE(ref == "A1" || ref == "B1" || ref == "B2" || ref.back() == '3') << ref;
  }
}

TEST_F(SpacerDialogsTest, UnwritableWorkbookIsReportedWithoutSuccessBeep) {
  CTempFolder out;
  // The folder is never created, so the write has to fail.
  rbprint::CFolderWorkbookShell shell(out / "missing");
  rbprint::CScopedWorkbookShell installedShell(shell);
  CDlgExtract dlg(app, app.m_strSiteName);
  dlg.m_btnExcel->click();
  EXPECT_TRUE(shell.m_opened.empty());
  EXPECT_EQ(Texts(), (Cells{"エクセルデータを生成しますか？",
                            "エクセルファイルを作成できませんでした。"}));
  // Only the beep for the answer.
  EXPECT_EQ(f.ui.beeps, 1);
}

// Polls every 20 ms and tests the condition before the deadline, so a condition that already holds
// succeeds even with no time left.
bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

TEST(SpacerProgram, SecondCopyEndsWhileTheFirstRuns) {
  CProjectFixture fx;
  const std::string runtime = fx.ProgramFolder() + "/runtime";
  std::filesystem::create_directories(runtime);
  // Both starts must use the same program folder, because the instance name that identifies the
  // lock is built from it.
  std::filesystem::copy_file(RB_SPACER, fx.ProgramFolder() + "/Spacer.EXE");
  // A private runtime folder keeps the lock apart from a copy the user runs.
  const char* previous = ::getenv("XDG_RUNTIME_DIR");
  // Copied because a later setenv may invalidate the text getenv returned. The pointer is then
  // used only to tell a variable that was unset from one that was empty.
  const std::string saved = previous != nullptr ? previous : "";
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

  rbproc::ChildHandle first = rbproc::StartProgram(fx.ProgramFolder(), "Spacer.EXE");
  // Must stop the test on a failed start: kill() with pid 0 would signal the test's own process
  // group.
  ASSERT_NE(first.pid, 0);
  const pid_t firstPid = first.pid;
  // The first copy listens for raise requests once it holds the lock. (A probe taking the lock
  // itself could make the first copy end as a second one.)
  const std::string socket = runtime + "/" + rbproc::InstanceName("Spacer", fx.ProgramFolder()) +
                             "." + std::to_string(::getuid()) + ".sock";
  EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(socket); }, 10000))
      << "the first copy holds the lock";

  // Started only after the wait for the socket; two copies racing for the lock could leave either
  // one as the holder.
  rbproc::ChildHandle second = rbproc::StartProgram(fx.ProgramFolder(), "Spacer.EXE");
  ASSERT_NE(second.pid, 0);
  EXPECT_TRUE(WaitFor([&] { return !rbproc::IsRunning(second); }, 10000))
      << "the second copy ends by itself";
  EXPECT_TRUE(rbproc::IsRunning(first)) << "the first copy goes on";

  ::kill(firstPid, SIGTERM);
  // Waits for the signalled copy to end before the environment is put back for later tests.
  EXPECT_TRUE(WaitFor([&] { return !rbproc::IsRunning(first); }, 10000));
  if (previous != nullptr) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
