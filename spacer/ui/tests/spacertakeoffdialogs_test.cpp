// The spacer take-off windows over a fixture project: the condition dialog, the section lists
// with their keys, and the take-off from the summary through a list to the saved results.
// Edge cases shown: cancelling the pile depth leaves the rows as they were; a save that
// cannot write is reported and does not count as saved; saving again can replace the earlier
// rows instead of doubling them.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <chrono>
#include <filesystem>

#include "common/db/database.h"
#include "common/print/testing/qtapp.h"
#include "spacer/tests/spacerfixture.h"
#include "spacer/tests/spacerproject.h"
#include "spacer/spacertakeoff.h"
#include "spacer/ui/dlgextract.h"
#include "spacer/ui/dlgextractdetail.h"
#include "spacer/ui/dlggetthickness.h"
#include "spacer/ui/dlgsectionlist.h"
#include "spacer/ui/dlgsetcondition.h"
#include "spacer/ui/takeoffwindows.h"

namespace {

using namespace spacertest;
using Cells = std::vector<std::string>;

class SpacerTakeoffDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rbprinttest::TestApp();
    const std::string p = f.fx.ProjectFolder();
    f.StoreWorkFolder(p);
    f.StoreFloor(1, "1F");
    for (int i = 1; i <= 3; ++i)
      Store(p, BaseSection(i, "F" + std::to_string(i), -1, 1, {2000, 3000}));
    Store(p, Footing(1, "F1", 1, 2));
    Store(p, Footing(2, "F2", 1, 1));
    Store(p, WallSection(1, "W1", -1, 1, 0, 200));
    Store(p, Wall(1, "W1", 1, 6000, 3000, 200, 1));
    app.StartUp(f.ProgramFolder());
  }
  void Settle(rbui::CSuiteDialog& dialog) {
    dialog.SetKeyClock([this] { return now; });
    now += std::chrono::seconds(1);
    dialog.show();
  }
  void Key(QWidget& dialog, Qt::Key key) {
    QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key);
    now += std::chrono::seconds(1);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : f.ui.messages) texts.push_back(m.text);
    return texts;
  }
  static std::string Pile(const CDlgSectionList& list, int row) {
    const CSectionRow& r = list.Rows()[static_cast<size_t>(row)];
    return r[11] + "/" + r[12] + "/" + r[13];
  }

  CSpacerFixture f;
  CSpacerApp app;
  rbtime::CKeyGuard::Clock::time_point now{std::chrono::hours(1)};
};

TEST_F(SpacerTakeoffDialogsTest, ConditionsAreStoredOnlyAfterYes) {
  CDlgSetCondition dlg(app);
  const CSpacerConditions before = app.m_Conditions;
  EXPECT_EQ(dlg.m_edit[0]->text(), "900");
  EXPECT_EQ(dlg.m_edit[kSpacerConditionFieldCount - 1]->text(), "1200");

  dlg.m_edit[3]->setText("abc");
  dlg.m_edit[0]->setText("700");
  dlg.m_btnOK->click();
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages[0].caption, "入力エラー");
  EXPECT_EQ(app.m_Conditions, before);

  dlg.m_edit[3]->setText("1100");
  f.ui.QueueAnswer(rbui::Answer::No);
  dlg.m_btnOK->click();
  EXPECT_EQ(f.ui.messages.back().text, "登録しますか？");
  EXPECT_EQ(app.m_Conditions, before);

  dlg.m_btnOK->click();
  EXPECT_EQ(app.m_Conditions.m_nBaseBlockPitch, 700);
  EXPECT_EQ(app.m_Conditions.m_nBaseSkirtPitch, 1100);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(f.ui.beeps, 1);
}

// A pitch of 0 or less is refused like the section editors' pitches (-5 was taken); other sizes
// (a cover) may be 0.
TEST_F(SpacerTakeoffDialogsTest, APitchBelowOneIsRefused) {
  const CSpacerConditions before = app.m_Conditions;
  for (const char* pitch : {"-5", "0"}) {
    SCOPED_TRACE(pitch);
    CDlgSetCondition dlg(app);
    f.ui.messages.clear();
    dlg.m_edit[0]->setText(pitch);  // コンクリートブロック　ピッチ
    dlg.m_btnOK->click();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, "入力エラー");
    EXPECT_EQ(app.m_Conditions, before);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
  }
  int cover = -1;
  for (int i = 0; i < kSpacerConditionFieldCount; ++i)
    if (std::string(SpacerConditionFields()[i].Label) == "かぶり") cover = i;
  ASSERT_GE(cover, 0);
  CDlgSetCondition dlg(app);
  f.ui.messages.clear();
  dlg.m_edit[cover]->setText("0");
  dlg.m_btnOK->click();
  EXPECT_EQ(f.ui.messages.back().text, "登録しますか？");
}

TEST_F(SpacerTakeoffDialogsTest, FootingListPileKeys) {
  CDlgSectionList list(app, kSpacerTypeBase);
  int depthShown = 0;
  QString depthText = "250";
  bool acceptDepth = true;
  list.SetModalRunner([&](QDialog& d) {
    auto* depth = dynamic_cast<CDlgGetThickness*>(&d);
    EXPECT_NE(depth, nullptr);
    ++depthShown;
    if (!depth) return 0;
    depth->m_editDepth->setText(depthText);
    if (acceptDepth) depth->m_btnOK->click(); else depth->m_btnCancel->click();
    return depth->result();
  });
  Settle(list);
  ASSERT_EQ(list.Rows().size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Pile(list, i), "1/有/100");
  list.m_listTable->setFocus();

  // Nothing selected: swallowed without a question.
  Key(list, Qt::Key_F1);
  Key(list, Qt::Key_F2);
  EXPECT_TRUE(f.ui.messages.empty());

  list.SelectRows({1});
  Key(list, Qt::Key_F1);
  EXPECT_EQ(Pile(list, 1), "0/無/0");
  Key(list, Qt::Key_F1);
  EXPECT_EQ(Pile(list, 1), "1/有/100");
  EXPECT_EQ(list.SelectedRows(), std::vector<int>{1});

  list.SelectRows({0, 1, 2});
  Key(list, Qt::Key_F2);
  EXPECT_EQ(depthShown, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Pile(list, i), "1/有/250") << i;

  // Cancelling the depth dialog leaves the rows as they were.
  acceptDepth = false;
  depthText = "0";
  Key(list, Qt::Key_F2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Pile(list, i), "1/有/250") << i;
  // A depth that is not a number keeps the depth dialog open with the standard message.
  acceptDepth = true;
  depthText = "abc";
  Key(list, Qt::Key_F2);
  EXPECT_EQ(f.ui.messages.back().caption, "入力エラー");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Pile(list, i), "1/有/250") << i;

  // Delete with the focus on a button does nothing; in the list it removes the selection.
  list.SelectRows({0, 2});
  const size_t asked = f.ui.messages.size();
  list.m_btnGetSections->setFocus();
  Key(list, Qt::Key_Delete);
  EXPECT_EQ(f.ui.messages.size(), asked);
  list.m_listTable->setFocus();
  list.SelectRows({0, 2});
  Key(list, Qt::Key_Delete);
  EXPECT_EQ(f.ui.messages.back().text, "選択を削除しますか？");
  ASSERT_EQ(list.Rows().size(), 1u);
  EXPECT_EQ(list.Rows()[0][1], "F2");

  // 断面取得 reads the sections again with the loaded defaults.
  list.m_btnGetSections->click();
  ASSERT_EQ(list.Rows().size(), 3u);
  EXPECT_EQ(Pile(list, 0), "1/有/100");
  list.m_btnClearList->click();
  EXPECT_TRUE(list.Rows().empty());
  EXPECT_EQ(list.m_listTable->rowCount(), 0);
}

TEST_F(SpacerTakeoffDialogsTest, OtherListsBeepOnF1AndF2) {
  CDlgSectionList list(app, kSpacerTypeWall);
  Settle(list);
  EXPECT_EQ(list.windowTitle().toStdString(), "壁断面一覧");
  ASSERT_EQ(list.Rows().size(), 1u);
  Key(list, Qt::Key_F1);
  Key(list, Qt::Key_F2);
  Key(list, Qt::Key_F3);
  EXPECT_EQ(f.ui.beeps, 2);
  EXPECT_TRUE(f.ui.messages.empty());
}

// The summary, a list, 構造精査 and 保存 as the user goes through them.
class SpacerTakeoffFlowTest : public SpacerTakeoffDialogsTest {
 protected:
  // Runs one pass: the summary's footing button, the list's 構造精査 and the take-off's save
  // with the answers queued by the caller.
  void SaveFromSummary(CDlgExtract& summary) {
    listClosed = false;
    summary.m_btnSectionList[kSpacerTypeBase]->click();
  }
  void Wire(CDlgExtract& summary) {
    WireTakeoffWindows(summary, app, [this](QDialog& d) {
      if (auto* list = dynamic_cast<CDlgSectionList*>(&d)) {
        list->show();
        list->m_btnExamine->click();
        listClosed = !list->isVisible();
        return list->result();
      }
      if (auto* takeoff = dynamic_cast<CDlgExtractDetail*>(&d)) {
        takeoffRows = TakeoffList(takeoff->Rows()).Rows;
        takeoff->m_btnSave->click();
        return 0;
      }
      ADD_FAILURE() << "unexpected dialog";
      return 0;
    });
  }
  Cells SummaryRow(const CDlgExtract& summary, size_t row) const {
    return summary.List().Rows.at(row);
  }

  bool listClosed = false;
  std::vector<Cells> takeoffRows;
};

TEST_F(SpacerTakeoffFlowTest, SavedTakeoffClosesTheListAndShowsInTheSummary) {
  CDlgExtract summary(app, app.m_strSiteName);
  Wire(summary);
  EXPECT_TRUE(summary.m_btnConditions->isEnabled());
  // Save: Yes; there are no earlier rows, so no replace question; the count notice.
  SaveFromSummary(summary);
  ASSERT_EQ(takeoffRows.size(), 2u);
  EXPECT_EQ(takeoffRows[0], (Cells{"0001", "1001", "基礎", "1", "1F", "F1", "1", "ｺﾝ・ﾌﾞﾛｯｸ",
                                   "2000×3000", "2", "10", "20", "170"}));
  EXPECT_EQ(Texts(), (Cells{"結果をデータベースに保存しますか？", "[ 2 ]件のデータを保存しました。"}));
  EXPECT_TRUE(listClosed);
  EXPECT_FALSE(app.m_bResultsSaved);  // the summary reloaded and cleared it
  ASSERT_EQ(summary.List().Rows.size(), 3u);
  const Cells sums = SummaryRow(summary, 1);
  EXPECT_EQ(sums, (Cells{"1F", "基礎", "", "30", "", "", "", "", ""}));

  // Again, Yes to replacing: the same sums.
  f.ui.messages.clear();
  SaveFromSummary(summary);
  EXPECT_EQ(Texts(), (Cells{"結果をデータベースに保存しますか？", kMsgReplaceSaved,
                            "[ 2 ]件のデータを保存しました。"}));
  EXPECT_EQ(SummaryRow(summary, 1), sums);
  EXPECT_EQ(f.RowCount(), 2);

  // No to replacing adds the rows.
  f.ui.QueueAnswer(rbui::Answer::Yes);
  f.ui.QueueAnswer(rbui::Answer::No);
  SaveFromSummary(summary);
  EXPECT_EQ(SummaryRow(summary, 1), (Cells{"1F", "基礎", "", "60", "", "", "", "", ""}));
}

TEST_F(SpacerTakeoffFlowTest, FailedSaveIsReportedAndKeepsTheListOpen) {
  CDlgExtract summary(app, app.m_strSiteName);
  Wire(summary);
  CDbConnection::ReleaseAll();
  std::filesystem::remove(f.SpacerDb());
  f.ui.messages.clear();
  SaveFromSummary(summary);
  ASSERT_EQ(f.ui.messages.size(), 2u);
  EXPECT_EQ(f.ui.messages[1].caption, "エラー");
  EXPECT_EQ(f.ui.messages[1].text.rfind(kMsgExtractSaveFailed, 0), 0u);
  EXPECT_FALSE(app.m_bResultsSaved);
  EXPECT_FALSE(listClosed);
}

TEST_F(SpacerTakeoffFlowTest, TakeoffKeysAndRebuild) {
  std::vector<CSectionRow> sections;
  LoadSectionRows(app.m_strWorkFolder, kSpacerTypeWall, &sections);
  CDlgExtractDetail takeoff(app, kSpacerTypeWall, sections);
  Settle(takeoff);
  EXPECT_EQ(takeoff.m_editPartName->text().toStdString(), "壁");
  EXPECT_EQ(takeoff.m_editSectionCount->text(), "1");
  ASSERT_EQ(takeoff.m_listTable->rowCount(), 1);
  Key(takeoff, Qt::Key_F1);
  Key(takeoff, Qt::Key_F10);
  EXPECT_EQ(f.ui.beeps, 1);
  // A rebuild reads the registrations again.
  Store(f.fx.ProjectFolder(), Wall(2, "W1", 2, 6000, 3000, 200, 1));
  f.ui.QueueAnswer(rbui::Answer::No);
  takeoff.m_btnRebuild->click();
  EXPECT_EQ(takeoff.Rows().size(), 1u);
  takeoff.m_btnRebuild->click();
  EXPECT_EQ(takeoff.Rows().size(), 2u);
  EXPECT_EQ(takeoff.m_listTable->rowCount(), 2);
}

// A take-off over a member type with nothing registered says so instead of showing an empty list
// without a word; one with registrations says nothing.
TEST_F(SpacerTakeoffFlowTest, TakeoffOfNothingRegisteredSaysSo) {
  std::vector<CSectionRow> sections;
  LoadSectionRows(app.m_strWorkFolder, kSpacerTypeSlab, &sections);
  f.ui.messages.clear();
  CDlgExtractDetail takeoff(app, kSpacerTypeSlab, sections);
  EXPECT_TRUE(takeoff.Rows().empty());
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages[0].text, kMsgNothingRegistered);
  EXPECT_EQ(f.ui.messages[0].caption, "確認");

  LoadSectionRows(app.m_strWorkFolder, kSpacerTypeWall, &sections);
  f.ui.messages.clear();
  CDlgExtractDetail walls(app, kSpacerTypeWall, sections);
  EXPECT_FALSE(walls.Rows().empty());
  EXPECT_TRUE(f.ui.messages.empty());
}

}  // namespace
