// An error escaping a command of a window (a button's work) is stopped at the event loop: the
// user is told the reason and the window stays usable.
#include "common/ui/suiteapplication.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "common/db/dbexception.h"
#include "common/db/startcheck.h"
#include "common/platform/uiservices.h"
#include "common/ui/tests/qtapp.h"

namespace {

TEST(SuiteApplication, ACommandsErrorIsToldAndTheWindowGoesOn) {
  rbuitest::App();
  ASSERT_NE(dynamic_cast<rbui::CSuiteApplication*>(QApplication::instance()), nullptr);
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped(ui);
  QPushButton button(QStringLiteral("保存"));
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] {
    ++clicks;
    throw std::runtime_error("database disk image is malformed");
  });
  button.show();
  QTest::mouseClick(&button, Qt::LeftButton);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(clicks, 2);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, rbui::CommandErrorText("database disk image is malformed"));
  EXPECT_EQ(ui.messages[0].text, "処理を完了できませんでした。\ndatabase disk image is malformed");
}

// A database failure escaping a command is told in the shared wording, not in the engine's.
TEST(SuiteApplication, ADatabaseFailureIsToldInWords) {
  rbuitest::App();
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped(ui);
  QPushButton button(QStringLiteral("保存"));
  QObject::connect(&button, &QPushButton::clicked, [] {
    throw CDBException("database disk image is malformed [SELECT 1]", SQLITE_CORRUPT);
  });
  button.show();
  QTest::mouseClick(&button, Qt::LeftButton);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, rbui::CommandErrorText(kReasonDamagedFile));
}

}  // namespace
