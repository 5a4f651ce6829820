// The column program's extension dialog: the inputs each choice puts in force, the values it
// clears, OK asking before it writes the program's settings, and cancel keeping them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "common/platform/uiservices.h"
#include "common/ui/tests/qtapp.h"
#include "members/column/ui/dlgcolumnext.h"

namespace {

// Drives the dialog through its numbered controls and compares the settings object it was opened
// on before and after. Edits stay in the dialog until OK is confirmed, so each test checks both
// the controls' state and what reached the settings. Questions are answered by a recording UI from
// a queue, so an answer has to be queued before the key or click that raises the question.
class ColumnExtTest : public ::testing::Test {
 protected:
  ColumnExtTest() {
    masters.m_nPartCount = 2;
    masters.m_Parts[0] = {1004, "柱"};
    masters.m_Parts[1] = {1005, "大梁"};
  }
  // The id must belong to a line edit: the cast gives null for another kind of control, and the
  // callers use the result unchecked.
  static QLineEdit* Edit(CDlgColumnExt& d, int id) {
    return qobject_cast<QLineEdit*>(d.Control(id));
  }
  static void Click(CDlgColumnExt& d, int id) {
    qobject_cast<QAbstractButton*>(d.Control(id))->click();
  }
  // Sends the key where a user's keystroke would land, the focused control, and to the dialog
  // itself when nothing has the focus.
  static void Key(CDlgColumnExt& d, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(d.focusWidget() ? d.focusWidget() : static_cast<QWidget*>(&d),
                    static_cast<Qt::Key>(key), mods);
  }

  rbuitest::CAppReady ready;
  rbui::CRecordingUi ui;
  // Declared after ui, so it is built later and destroyed earlier than the recorder it refers to.
  rbui::CScopedUi scoped{ui};
  CMasterStore masters;
  CColumnExtSettings settings;
};

TEST_F(ColumnExtTest, ScopeStandardClearsTheNumbersAndOkAsksFirst) {
  CDlgColumnExt d(settings, masters);
  d.show();
  EXPECT_FALSE(Edit(d, 1039)->isEnabled());
  EXPECT_FALSE(Edit(d, 1043)->isEnabled());
  EXPECT_EQ(Edit(d, 1043)->text(), "500");
  EXPECT_FALSE(d.Control(1051)->isEnabled());

  Click(d, 1053);  // "共に範囲指定"
  EXPECT_TRUE(Edit(d, 1039)->isEnabled());
  Edit(d, 1039)->setText("3");
  Edit(d, 1040)->setText("8");
  ui.QueueAnswer(rbui::Answer::No);
  Key(d, Qt::Key_F12);
  EXPECT_EQ(ui.messages.back().text, "登録しますか？");
  EXPECT_TRUE(d.isVisible());  // No keeps the dialog open and the settings as they were
  EXPECT_EQ(settings, CColumnExtSettings{});

  Click(d, 1036);  // "標準"
  EXPECT_FALSE(Edit(d, 1039)->isEnabled());
  EXPECT_EQ(Edit(d, 1039)->text(), "0");
  Click(d, 1042);  // "ネジ式（イモ）"
  EXPECT_TRUE(Edit(d, 1043)->isEnabled());
  Key(d, Qt::Key_F12);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // The 3 and 8 typed under the range choice are gone: choosing the standard scope had already
  // zeroed them, so OK stores 0 and 0.
  EXPECT_EQ(settings.Scope, 0);
  EXPECT_EQ(settings.StartNumber, 0);
  EXPECT_EQ(settings.EndNumber, 0);
  EXPECT_EQ(settings.JointMethod, 1);
}

TEST_F(ColumnExtTest, ClassificationAndScrewBarsClearWhenSwitchedOff) {
  CDlgColumnExt d(settings, masters);
  Click(d, 1049);  // "仕訳有効"
  ASSERT_TRUE(d.Control(1051)->isEnabled());
  qobject_cast<QComboBox*>(d.Control(1051))->setCurrentIndex(1);
  Edit(d, 1047)->setText("2");
  Edit(d, 1050)->setText("6");
  Click(d, 1197);
  EXPECT_TRUE(Edit(d, 1189)->isEnabled());
  Edit(d, 1189)->setText("29");
  d.accept();
  EXPECT_EQ(settings.Classify, 1);
  // The stored part is the combo's index, 1 here, not a part number such as 1005.
  EXPECT_EQ(settings.ClassifyPart, 1);
  EXPECT_EQ(settings.ClassifyFrom, 2);
  EXPECT_EQ(settings.ClassifyTo, 6);
  EXPECT_EQ(settings.ScrewBarsFromSize, 29);

  CDlgColumnExt again(settings, masters);
  EXPECT_TRUE(again.Control(1051)->isEnabled());
  Click(again, 1048);  // "仕訳無効"
  // The saved size 29 opened this dialog with the option on, so one click switches it off.
  Click(again, 1197);
  // Index 0 is a valid part, so no part is stored as -1, while the range falls back to 0. Values()
  // shows this without OK.
  EXPECT_EQ(again.Values().ClassifyPart, -1);
  EXPECT_EQ(again.Values().ClassifyFrom, 0);
  EXPECT_EQ(again.Values().ClassifyTo, 0);
  EXPECT_EQ(again.Values().ScrewBarsFromSize, 0);
  EXPECT_FALSE(Edit(again, 1189)->isEnabled());
}

TEST_F(ColumnExtTest, CancelAndShiftCtrlF4KeepTheValues) {
  settings.SpecialHook180 = 10;  // as start-up takes it from the project
  const CColumnExtSettings before = settings;
  // Way 0 is the cancel button, 1 Escape, 2 Shift+Ctrl+F4. The settings carry over between passes,
  // so each new dialog showing 10 also proves that the last 12 was dropped.
  for (int way = 0; way < 3; ++way) {
    CDlgColumnExt d(settings, masters);
    d.show();
    EXPECT_EQ(Edit(d, 1815)->text(), "10");
    Edit(d, 1815)->setText("12");
    Click(d, 1044);
    if (way == 0) Click(d, 2);
    if (way == 1) Key(d, Qt::Key_Escape);
    if (way == 2) Key(d, Qt::Key_F4, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_FALSE(d.isVisible()) << way;
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(settings, before) << way;
  }
  // A value that is not a number stops OK with the field's message.
  CDlgColumnExt d(settings, masters);
  Edit(d, 1043)->setText("abc");
  d.accept();
  EXPECT_EQ(settings, before);
  EXPECT_EQ(ui.messages.back().caption, "入力エラー");
}

}  // namespace
