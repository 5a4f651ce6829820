// ColumnSections' register window driven with Qt Test on the offscreen platform over a real
// project database: the selection complaint, several selected rows, the key guard, Enter on a
// focused button, and new and copy numbering after the highest section.
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTest>

#include "common/db/sectionops.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/ui/settinglistctrl.h"
#include "common/ui/tests/qtapp.h"
#include "sections/ui/dlgsectionregister.h"

namespace {

class SectionRegisterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
  }
  void Store(std::int32_t n) {
    CCtrlDBPartChain rs;
    rs.m_strFolder = fx.ProjectFolder();
    CPartChainRecord s;
    s.Mark = "C" + std::to_string(n);
    s.Floor = -1;
    ASSERT_TRUE(SaveRecord(rs, n, &s));
  }
  CDlgSectionRegister& Open() {
    dialog = std::make_unique<CDlgSectionRegister>(
        app, ColumnSectionKind(), [this](std::int32_t n) {
          opened.push_back(n);
          return false;
        });
    dialog->SetKeyTimeClock(clock.Fn());
    dialog->show();
    dialog->activateWindow();
    QApplication::processEvents();
    dialog->List()->setFocus();
    return *dialog;
  }
  void Press(int key, int after = 200) {
    clock.Advance(after);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key));
  }
  void Select(std::initializer_list<std::int32_t> numbers) {
    auto* table = dialog->List();
    table->clearSelection();
    const auto& rows = dialog->RowNumbers();
    for (std::int32_t n : numbers) {
      auto at = std::find(rows.begin(), rows.end(), n);
      ASSERT_NE(at, rows.end()) << n;
      table->selectionModel()->select(table->model()->index(static_cast<int>(at - rows.begin()), 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages) texts.push_back(m.text);
    return texts;
  }

  rbuitest::CAppReady ready;
  CProjectFixture fx;
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  rbuitest::CFakeClock clock;
  CSectionRegisterApp app{ESectionKind::Column};
  std::vector<std::int32_t> opened;
  std::unique_ptr<CDlgSectionRegister> dialog;
};

TEST_F(SectionRegisterTest, AnEmptyRegisterOffersNumberOneAndComplainsWithoutASelection) {
  Open();
  EXPECT_EQ(dialog->windowTitle(), "柱断面登録一覧");
  Press(Qt::Key_F3);
  EXPECT_EQ(opened, std::vector<std::int32_t>{1});
  for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F8}) Press(key);
  EXPECT_EQ(Messages(), std::vector<std::string>(3, "選択が不十分です！"));
  for (const auto& m : ui.messages) EXPECT_EQ(m.caption, "エラー");
}

TEST_F(SectionRegisterTest, SeveralRowsEditNothingAndDeleteAsksOnce) {
  for (std::int32_t n : {1, 2, 5}) Store(n);
  Open();
  Select({1, 5});
  Press(Qt::Key_F5);
  EXPECT_TRUE(opened.empty());
  Select({1, 5});
  Press(Qt::Key_F6);  // copy asks once and numbers after the highest
  EXPECT_EQ(dialog->RowNumbers(), (std::vector<std::int32_t>{1, 2, 5, 6, 7}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"複写しますか？", "[2]件　複写しました！"}));
  ui.messages.clear();
  Select({2, 6, 7});
  Press(Qt::Key_F8);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(dialog->RowNumbers(), (std::vector<std::int32_t>{1, 5}));
  Press(Qt::Key_F3);  // the highest number deleted is given again
  EXPECT_EQ(opened, std::vector<std::int32_t>{6});
}

TEST_F(SectionRegisterTest, KeysWithinTheGuardDoNothingAndEnterPressesDelete) {
  Store(1);
  Open();
  Press(Qt::Key_F3);
  Press(Qt::Key_F3, 100);  // too early after the last accepted key
  EXPECT_EQ(opened.size(), 1u);

  Select({1});
  dialog->Button(1002)->setFocus();
  ui.QueueAnswer(rbui::Answer::No);
  Press(Qt::Key_Return);
  EXPECT_EQ(Messages().back(),
            "一旦、削除すると元に戻せません。\n誤って作業をした場合、もう一度、登録して下さい。\n"
            "削除しますか？");

  // In the list Enter moves the focus on.
  dialog->List()->setFocus();
  Press(Qt::Key_Return);
  EXPECT_NE(QApplication::focusWidget(), dialog->List());
}

}  // namespace
