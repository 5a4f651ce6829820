// "担当者登録" on the offscreen platform: the stored name shown, registering the first row and
// overwriting the first of several. A name that cannot be stored is reported, not passed as
// registered, and the dialog stays open with it; one that cannot be read is told and never
// stored over.
#include "common/ui/dlgchargename.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/db/database.h"
#include "common/db/fabtagtables.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/ui/tests/qtapp.h"
#include "common/db/testing/filledcolumns.h"

namespace rbui {
namespace {

class ChargeNameTest : public ::testing::Test {
 protected:
  ChargeNameTest() : installed(ui) {}
  std::shared_ptr<CDbConnection> Project() { return CDbConnection::Get(fx.ProjectDb()); }
  std::vector<std::string> Names() {
    CStatement& st = Project()->Prepare("SELECT [ChargeName] FROM [ChargeName] ORDER BY rowid");
    std::vector<std::string> names;
    while (st.Step()) names.push_back(st.ColumnText(0));
    st.Reset();
    return names;
  }

  rbuitest::CAppReady app;
  CProjectFixture fx;
  CRecordingUi ui;
  CScopedUi installed;
  rbuitest::CFakeClock clock;
};

TEST_F(ChargeNameTest, RegistersTheFirstRowAndOverwritesIt) {
  {
    CDlgChargeName d(fx.ProjectFolder());
    EXPECT_EQ(d.windowTitle(), "担当者登録");
    EXPECT_EQ(d.m_editName->text(), "") << "an empty table shows an empty name";
    d.m_editName->setText("山田");
    d.SetKeyClock(clock.Fn());
    clock.Advance(1000);
    d.show();
    QTest::keyClick(d.m_editName, Qt::Key_F12);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(ui.messages.back().text, "登録しますか？");
    EXPECT_EQ(ui.messages.back().caption, "確認");
    EXPECT_EQ(d.Name(), "山田");
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"山田"});

  Project()->Exec("INSERT INTO [ChargeName] ([ChargeName]) VALUES ('二番目')");
  dbtest::FillEveryTableAsWritten(*Project());
  CDlgChargeName d(fx.ProjectFolder());
  EXPECT_EQ(d.m_editName->text(), "山田") << "the first of several rows";
  d.m_editName->setText("佐藤");
  ui.QueueAnswer(Answer::No);
  d.OnOK();
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_EQ(Names(), (std::vector<std::string>{"山田", "二番目"})) << "declined: nothing written";
  d.OnOK();
  EXPECT_EQ(Names(), (std::vector<std::string>{"佐藤", "二番目"}));

  // 中断 writes nothing.
  CDlgChargeName cancelled(fx.ProjectFolder());
  cancelled.m_editName->setText("x");
  const int beeps = ui.beeps;
  cancelled.m_btnCancel->click();
  EXPECT_EQ(cancelled.result(), QDialog::Rejected);
  EXPECT_EQ(ui.beeps, beeps + 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"佐藤", "二番目"}));
}

TEST_F(ChargeNameTest, AFailedStoreIsReportedAndTheDialogStaysOpen) {
  Project()->Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON [ChargeName] BEGIN SELECT RAISE(ABORT, 'no'); END");
  CDlgChargeName d(fx.ProjectFolder());
  d.m_editName->setText("山田");
  d.OnOK();
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_EQ(ui.messages.back().caption, kCaptionError);
  EXPECT_EQ(ui.messages.back().text, kMsgRegisterFailed);
  EXPECT_EQ(d.m_editName->text(), "山田");
  EXPECT_TRUE(Names().empty());

}

// A stored name that cannot be read (a damaged value, a folder without a project database) is
// told as the dialog opens and again at 登録, which asks nothing and stores nothing over it; a
// table without a row is no fault.
TEST_F(ChargeNameTest, ANameThatCannotBeReadIsToldAndNeverStoredOver) {
  CTempFolder none;
  const struct {
    const char* name;
    std::string folder;
    const char* spoil;
  } cases[] = {
      {"a damaged value", fx.ProjectFolder(), "INSERT INTO [ChargeName] VALUES (X'FF00')"},
      {"no project database", none.Path(), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.spoil) Project()->Exec(c.spoil);
    ui.messages.clear();
    CDlgChargeName d(c.folder);
    EXPECT_EQ(d.Name(), "");
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::string fault = ui.messages[0].text;
    EXPECT_EQ(fault.rfind("担当者を読めません。\n" + c.folder + "/QVCONST.MDB", 0), 0u) << fault;
    EXPECT_EQ(ui.messages[0].caption, kCaptionError);
    d.m_editName->setText("山田");
    d.OnOK();
    EXPECT_NE(d.result(), QDialog::Accepted);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, fault) << "told again, nothing asked";
  }
  EXPECT_EQ(Project()->QueryValue("SELECT hex([ChargeName]) FROM [ChargeName]"),
            CDbValue(std::string("FF00")));
}

}  // namespace
}  // namespace rbui
