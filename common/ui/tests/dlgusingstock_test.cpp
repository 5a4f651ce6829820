// "使用材料の設定（計算集計）" on the offscreen platform: toggling lengths, registering one grade and
// size at a time, and a failed write that is reported while the dialog stays open.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "common/db/database.h"
#include "common/db/projectsettings.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/ui/dlgusingstock.h"
#include "common/ui/settinglistctrl.h"
#include "common/ui/tests/qtapp.h"

namespace rbui {
namespace {

// Gives each test its own project and a recorder for the messages. The member order matters:
// installed is built from ui, so ui is declared before it and destroyed after it.
class UsingStockTest : public ::testing::Test {
 protected:
  UsingStockTest() : installed(ui) {}
  std::shared_ptr<CDbConnection> Project() { return CDbConnection::Get(project.ProjectDb()); }
  // Makes inserts into the table fail inside SQLite while reads still work. The name is spliced in
  // as given, so the caller supplies the brackets.
  void FailInsert(const std::string& table) {
    Project()->Exec("CREATE TRIGGER fail_insert BEFORE INSERT ON " + table +
                    " BEGIN SELECT RAISE(ABORT, 'refused'); END");
  }
  // Replaces the dialog's key clock with the fake one and advances it by 1000 before the dialog
  // shows.
  void Settle(CSuiteDialog& dialog) {
    dialog.SetKeyClock(clock.Fn());
    clock.Advance(1000);
    dialog.show();
  }
  // Sends the key where a user's would go, to the child holding the dialog's focus, or to the
  // dialog itself when no child has it.
  static void Key(QWidget& dialog, Qt::Key key) {
    QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key);
  }

  rbuitest::CAppReady app;
  CProjectFixture project;
  CRecordingUi ui;
  CScopedUi installed;
  rbuitest::CFakeClock clock;
};

TEST_F(UsingStockTest, UsingStockTogglesAndRegistersOneGradeAndSizeAtATime) {
  CDlgUsingStock dialog(project.ProgramFolder(), project.ProjectFolder());
  Settle(dialog);
  const CStockChoices& choices = dialog.Choices();
  ASSERT_GT(dialog.GradeList()->count(), 0);
  // The size switch below needs a second entry, and Grades[0] and Sizes[0] are read later, so too
  // short a list ends the test here.
  ASSERT_GT(dialog.SizeList()->count(), 1);
  ASSERT_EQ(dialog.List()->GetItemCount(), 18);
  EXPECT_EQ(dialog.List()->GetItemText(0, 0), "01");
  EXPECT_EQ(dialog.List()->GetItemText(0, 1), "3500");
  for (int r = 0; r < 18; ++r) EXPECT_EQ(dialog.List()->GetItemText(r, 2), "不可") << r;

  // Rows 2 and 5 stand for lengths 4500 and 6000, as the stored rows below confirm.
  for (int row : {2, 5}) {
    dialog.List()->selectRow(row);
    dialog.OnToggle();
  }
  EXPECT_EQ(dialog.List()->GetItemText(2, 2), "可");
  Key(dialog, Qt::Key_F12);
  EXPECT_TRUE(dialog.isVisible()) << "stays open for the next grade and size";
  // There is no WHERE, so a row stored for an untouched length, or for another grade or size,
  // would fail the comparison too.
  auto& st = Project()->Prepare("SELECT [MatrialCode], [SizeCode], [Length], [Flag] FROM "
                                "[StockList] ORDER BY [Length]");
  std::vector<std::vector<std::int64_t>> rows;
  while (st.Step())
    rows.push_back({st.ColumnInt(0), st.ColumnInt(1), st.ColumnInt(2), st.ColumnInt(3)});
  const std::int64_t grade = choices.Grades[0].Code, size = choices.Sizes[0].Code;
  EXPECT_EQ(rows, (std::vector<std::vector<std::int64_t>>{{grade, size, 4500, 1},
                                                          {grade, size, 6000, 1}}));

  // Switching the size drops toggles that were not registered.
  dialog.List()->selectRow(0);
  dialog.OnToggle();
  // Going to the other size and back makes the list show what is stored: row 0 loses its toggle,
  // while row 2, registered above, keeps 可.
  dialog.SizeList()->setCurrentIndex(1);
  dialog.SizeList()->setCurrentIndex(0);
  EXPECT_EQ(dialog.List()->GetItemText(0, 2), "不可");
  EXPECT_EQ(dialog.List()->GetItemText(2, 2), "可");
}

TEST_F(UsingStockTest, UsingStockFailedWriteIsReported) {
  // The trigger must exist before OnRegister runs, and row 0 is toggled so that there is something
  // to insert.
  FailInsert("[StockList]");
  CDlgUsingStock dialog(project.ProgramFolder(), project.ProjectFolder());
  Settle(dialog);
  dialog.List()->selectRow(0);
  dialog.OnToggle();
  dialog.OnRegister();
  EXPECT_EQ(ui.messages.back().text, kMsgRegisterFailed);
  EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
}  // namespace rbui
