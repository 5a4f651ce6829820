// The extension dialog of the footing and footing-column programs: the inputs each choice puts
// in force, the values it clears, OK writing the program's settings and cancel keeping them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "common/platform/uiservices.h"
#include "common/ui/tests/qtapp.h"
#include "members/common/ui/dlgcalctarget.h"

namespace {

class CalcTargetTest : public ::testing::Test {
 protected:
  CalcTargetTest() {
    masters.m_nPartCount = 2;
    masters.m_Parts[0] = {1001, "基礎"};
    masters.m_Parts[1] = {1003, "基礎柱"};
  }
  static QLineEdit* Edit(CDlgCalcTarget& d, int id) { return qobject_cast<QLineEdit*>(d.Control(id)); }
  static QComboBox* Combo(CDlgCalcTarget& d) { return qobject_cast<QComboBox*>(d.Control(1000)); }
  static void Click(CDlgCalcTarget& d, int id) {
    qobject_cast<QAbstractButton*>(d.Control(id))->click();
  }

  rbuitest::CAppReady ready;
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  CMasterStore masters;
  CCalcTargetSettings settings;
};

TEST_F(CalcTargetTest, PedestalFormChoosesRangesAndKind) {
  CDlgCalcTarget d(settings, masters, ECalcTargetForm::Pedestal);
  ASSERT_EQ(Combo(d)->count(), 3);
  EXPECT_EQ(Combo(d)->itemText(0), "標準");
  EXPECT_EQ(Combo(d)->itemText(1), "基礎");
  EXPECT_EQ(Combo(d)->currentIndex(), 0);
  EXPECT_FALSE(Edit(d, 1006)->isEnabled());
  EXPECT_FALSE(Edit(d, 1003)->isEnabled());
  EXPECT_TRUE(Combo(d)->isEnabled());  // "標準" or a kind for every registration

  Click(d, 1005);
  EXPECT_TRUE(Edit(d, 1006)->isEnabled());
  Edit(d, 1006)->setText("2");
  Edit(d, 1007)->setText("4");
  const int beeps = ui.beeps;
  Click(d, 1002);
  EXPECT_EQ(ui.beeps, beeps);  // the footing-column form does not beep for the radios
  EXPECT_TRUE(Edit(d, 1003)->isEnabled());
  Edit(d, 1003)->setText("3");
  Edit(d, 1004)->setText("5");
  Combo(d)->setCurrentIndex(1);
  QTest::keyClick(d.focusWidget() ? d.focusWidget() : static_cast<QWidget*>(&d), Qt::Key_F12);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(settings, (CCalcTargetSettings{1, 2, 4, 1, 3, 5, 1}));
  EXPECT_TRUE(ui.messages.empty());  // no question

  // Back to "全て": the kind range is cleared, the kind stays.
  CDlgCalcTarget again(settings, masters, ECalcTargetForm::Pedestal);
  Click(again, 1001);
  Click(again, 1005);  // target range off
  again.accept();
  EXPECT_EQ(settings, (CCalcTargetSettings{0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(CalcTargetTest, FootingFormTiesTheKindToItsChoice) {
  settings = {0, 0, 0, 0, 7, 9, 1};  // a range with choice 0 is not in force
  CDlgCalcTarget d(settings, masters, ECalcTargetForm::Footing);
  EXPECT_EQ(Combo(d)->count(), 2);
  EXPECT_FALSE(Combo(d)->isEnabled());
  EXPECT_EQ(Edit(d, 1003)->text(), "0");
  EXPECT_EQ(Combo(d)->currentIndex(), 1);  // opening keeps the selection
  const int beeps = ui.beeps;
  Click(d, 1002);
  EXPECT_EQ(ui.beeps, beeps + 1);
  EXPECT_TRUE(Combo(d)->isEnabled());
  Click(d, 1001);
  EXPECT_FALSE(Combo(d)->isEnabled());
  EXPECT_EQ(Combo(d)->currentIndex(), -1);
  d.accept();
  EXPECT_EQ(settings, (CCalcTargetSettings{0, 0, 0, 0, 0, 0, -1}));
}

TEST_F(CalcTargetTest, CancelAndRejectedInputKeepTheSettings) {
  settings = {1, 2, 3, 0, 0, 0, 2};
  const CCalcTargetSettings before = settings;
  {
    CDlgCalcTarget d(settings, masters, ECalcTargetForm::Pedestal);
    Edit(d, 1006)->setText("8");
    d.reject();
    EXPECT_EQ(settings, before);
  }
  CDlgCalcTarget d(settings, masters, ECalcTargetForm::Pedestal);
  Edit(d, 1007)->setText("x");
  d.accept();
  EXPECT_NE(d.result(), QDialog::Accepted);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionInputError);
  EXPECT_EQ(settings, before);
}

}  // namespace
