// The copy-target dialog driven with Qt Test on the offscreen platform: the range fields, the
// floor names shown on leaving a field (drawn as shown values), the range check and the
// confirmation.
#include "common/ui/dlgcopytarget.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/platform/uiservices.h"
#include "common/ui/tests/qtapp.h"

namespace rbui {
namespace {

class CopyTargetDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();
  }
  static std::string FloorName(int floor) { return floor < 4 ? std::to_string(floor) + "F" : ""; }
  void Type(QLineEdit* field, const char* text) {
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClicks(field, QString::fromUtf8(text));
  }

  rbuitest::CAppReady ready;
  CRecordingUi ui;
  CScopedUi scoped{ui};
  CDlgCopyTarget dialog{&FloorName};
};

// The dialog opens on floor 1 to floor 1, both named as leaving their fields names them.
TEST_F(CopyTargetDialogTest, SameFloorKeepsTheRangeDisabledAndDefaults) {
  EXPECT_EQ(dialog.FromEdit()->text(), "1");
  EXPECT_EQ(dialog.ToEdit()->text(), "1");
  EXPECT_EQ(dialog.FromNameEdit()->text(), "1F");
  EXPECT_EQ(dialog.ToNameEdit()->text(), "1F");
  EXPECT_TRUE(dialog.SameFloorButton()->isChecked());
  EXPECT_FALSE(dialog.FromEdit()->isEnabled());
  EXPECT_FALSE(dialog.ToEdit()->isEnabled());
  QTest::keyClick(dialog.focusWidget(), Qt::Key_F12);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.m_nTarget, kCopyToSameFloor);
  EXPECT_EQ(dialog.m_nFromFloor, 1);
  EXPECT_EQ(dialog.m_nToFloor, 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "複写しますか？");
  EXPECT_EQ(ui.messages[0].caption, "確認");
}

TEST_F(CopyTargetDialogTest, GivenFloorsAreCheckedNamedAndConfirmed) {
  dialog.GivenFloorsButton()->click();
  EXPECT_TRUE(dialog.FromEdit()->isEnabled());
  EXPECT_TRUE(dialog.ToEdit()->isEnabled());

  // Leaving the last floor with 51: the range message, and the focus stays there.
  Type(dialog.ToEdit(), "51");
  dialog.FromEdit()->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "入力エラー");
  EXPECT_EQ(ui.messages[0].text, "0 から 50 までの整数を入力してください。");
  EXPECT_EQ(QApplication::focusWidget(), dialog.ToEdit());

  // 50 is accepted and shows the (empty) name of floor 50; 3 shows "3F".
  Type(dialog.ToEdit(), "50");
  dialog.FromEdit()->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(dialog.ToNameEdit()->text(), "");
  Type(dialog.FromEdit(), "3");
  dialog.ToEdit()->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(dialog.FromNameEdit()->text(), "3F");
  Type(dialog.ToEdit(), "5");

  ui.QueueAnswer(Answer::No);
  QTest::keyClick(dialog.focusWidget(), Qt::Key_F12);
  EXPECT_TRUE(dialog.isVisible());  // No: the dialog stays open

  ui.QueueAnswer(Answer::Yes);
  QTest::keyClick(dialog.focusWidget(), Qt::Key_F12);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.m_nTarget, kCopyToGivenFloors);
  EXPECT_EQ(dialog.m_nFromFloor, 3);
  EXPECT_EQ(dialog.m_nToFloor, 5);
  EXPECT_EQ(CopyTargetFloors(dialog.Target()), (std::vector<int>{3, 4, 5}));
}

// The floor names only show names: read-only, drawn on the window's colour like every shown
// value, and passed by Tab and Enter; the floor numbers beside them look and act as input.
TEST_F(CopyTargetDialogTest, TheFloorNamesAreDrawnAsShownValues) {
  dialog.GivenFloorsButton()->click();
  for (QLineEdit* name : {dialog.FromNameEdit(), dialog.ToNameEdit()}) {
    SCOPED_TRACE(name->objectName().toStdString());
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_EQ(name->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(name->palette().color(QPalette::Base), name->palette().color(QPalette::Window));
  }
  for (QLineEdit* floor : {dialog.FromEdit(), dialog.ToEdit()}) {
    EXPECT_FALSE(floor->isReadOnly());
    EXPECT_NE(floor->palette().color(QPalette::Base), floor->palette().color(QPalette::Window));
  }
  Type(dialog.FromEdit(), "2");
  QTest::keyClick(dialog.FromEdit(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), dialog.ToEdit());
  EXPECT_EQ(dialog.FromNameEdit()->text(), "2F");
}

TEST_F(CopyTargetDialogTest, CancelClosesWithoutAsking) {
  QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.beeps, 1);
}

// A list's own question replaces "複写しますか？" and is made for the target read from the
// fields; No keeps the dialog open.
TEST_F(CopyTargetDialogTest, AListsQuestionNamesTheTargetRead) {
  std::vector<int> asked;
  CCopyTargetOptions options{false, true, [&asked](const CCopyTarget& t) {
                               asked.push_back(t.m_nTarget * 100 + t.m_nFromFloor * 10 +
                                               t.m_nToFloor);
                               return std::string("3F ～ 4F へ複写しますか？");
                             }};
  CDlgCopyTarget wall(&FloorName, std::move(options));
  wall.show();
  QApplication::processEvents();
  wall.GivenFloorsButton()->click();
  wall.FromEdit()->setText("3");
  wall.ToEdit()->setText("4");
  ui.QueueAnswer(Answer::No);
  wall.OkButton()->click();
  EXPECT_NE(wall.result(), QDialog::Accepted);
  wall.OkButton()->click();
  EXPECT_EQ(wall.result(), QDialog::Accepted);
  EXPECT_EQ(asked, (std::vector<int>{134, 134}));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "3F ～ 4F へ複写しますか？");

  // The wall list's box "階高を修正しない" leaves the radio buttons where the girder and slab
  // lists' dialog has them.
  EXPECT_NE(wall.KeepHeightBox(), nullptr);
  EXPECT_EQ(wall.SameFloorButton()->pos(), dialog.SameFloorButton()->pos());
  EXPECT_EQ(wall.GivenFloorsButton()->pos(), dialog.GivenFloorsButton()->pos());
}

}  // namespace
}  // namespace rbui
