// The confirmation before the tags print, on the offscreen platform: the count and choices the
// caller sets, the choices and range read back on 実行 (button and F11), and 中断 / Escape.
#include "output/ui/dlgtagconfirm.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/print/testing/qtapp.h"

namespace {

class DlgTagConfirmTest : public ::testing::Test {
 protected:
  void SetUp() override { rbprinttest::TestApp(); }
};

TEST_F(DlgTagConfirmTest, ChoicesSetAndReadBack) {
  CDlgTagOutputConfirm dlg;
  EXPECT_EQ(dlg.RangeChoice(), -1);
  EXPECT_EQ(dlg.StockChoice(), -1);
  // The arguments are the count, the range choice (0 all, 1 a range) and the stock choice (1
  // stock, 0 no stock). Before this call neither group has a selection, which reads as -1.
  dlg.SetUp(7, 0, 1);
  EXPECT_EQ(dlg.m_editCount->text(), QStringLiteral("    7"));
  EXPECT_TRUE(dlg.m_editCount->isReadOnly());
  EXPECT_TRUE(dlg.m_radioAll->isChecked());
  EXPECT_TRUE(dlg.m_radioStock->isChecked());

  // In an expected range 0 is an open end: "6" with an empty end gives {6, 0}. With all tags
  // chosen the result is {0, 0} even though the fields hold 3 and 5.
  const struct {
    const char* name;
    bool range, stock;
    const char *from, *to;
    CTagRange expected;
  } cases[] = {
      {"all ignores the range texts", false, true, "3", "5", {0, 0}},
      {"range 3 to 5", true, false, "3", "5", {3, 5}},
      {"only a from-number", true, true, "6", "", {6, 0}},
      {"texts that are not numbers are open ends", true, true, "abc", "x", {0, 0}},
  };
  for (const auto& c : cases) {
    // A new dialog for each case, so no choice or result is carried over from the one before.
    CDlgTagOutputConfirm d;
    d.SetUp(0, 0, 1);
    d.show();
    (c.range ? d.m_radioRange : d.m_radioAll)->setChecked(true);
    (c.stock ? d.m_radioStock : d.m_radioNoStock)->setChecked(true);
    d.m_editFrom->setText(QString::fromUtf8(c.from));
    d.m_editTo->setText(QString::fromUtf8(c.to));
    d.m_btnOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted) << c.name;
    EXPECT_EQ(d.RangeChoice(), c.range ? 1 : 0) << c.name;
    EXPECT_EQ(d.StockChoice(), c.stock ? 1 : 0) << c.name;
    // The text is returned as typed, even where Range() ignores it or cannot read it as a number.
    EXPECT_EQ(d.FromText(), c.from) << c.name;
    EXPECT_EQ(d.Range(), c.expected) << c.name;
  }
}

TEST_F(DlgTagConfirmTest, KeysRunAndCancel) {
  {
    CDlgTagOutputConfirm dlg;
    dlg.SetUp(12345, 1, 0);
    dlg.show();
    dlg.m_editFrom->setText("2");
    // The key goes to the dialog itself and must do the same as the button: accept, and take the
    // typed range.
    QTest::keyClick(&dlg, Qt::Key_F11);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Range(), (CTagRange{2, 0}));
    EXPECT_EQ(dlg.StockChoice(), 0);
  }
  {
    CDlgTagOutputConfirm dlg;
    dlg.SetUp(1, 0, 1);
    dlg.show();
    // Escape closes at once with no question, as the cancel button does below.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }
  {
    CDlgTagOutputConfirm dlg;
    dlg.SetUp(1, 0, 1);
    dlg.show();
    dlg.m_btnCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }
}

}  // namespace
