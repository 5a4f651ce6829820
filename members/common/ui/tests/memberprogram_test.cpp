// The window a member program shows until its registration list arrives.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QtTest/QtTest>
#include <gtest/gtest.h>

#include <memory>

#include "common/ui/tests/qtapp.h"
#include "members/common/ui/memberprogram.h"

namespace {

class CPlaceholderApp : public CMemberApp {
 public:
  CPlaceholderApp() : CMemberApp("TestLayout", "試験構造登録機能") {}
  // Loads nothing, so the window is tested without a project or master database.
  void LoadMastersAndSettings() override {}
};

TEST(MemberPlaceholderTest, ShowsTheTitleAndCloses) {
  rbuitest::App();
  CPlaceholderApp app;
  std::unique_ptr<QWidget> window(MakeMemberPlaceholder(app));
  auto* dialog = qobject_cast<QDialog*>(window.get());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("試験構造登録機能"));
  // open() returns at once, where exec() would block here until the dialog closed and the click
  // below would never run.
  dialog->open();
  ASSERT_TRUE(dialog->isVisible());
  // Looked up by object name, so the button's caption can change freely.
  auto* close = dialog->findChild<QPushButton*>("close");
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  // Rejected is also the result of a dialog still open, so the visibility check above is what
  // proves the closing.
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

}  // namespace
