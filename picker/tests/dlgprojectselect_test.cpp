// The dialogs of ProjectPicker on the offscreen platform, with scripted message-box answers and
// the sub-dialogs answered by a runner instead of the user.
#include "picker/dlgprojectselect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <sys/stat.h>

#include "common/db/startcheck.h"
#include "common/platform/guardedmain.h"
#include "common/platform/testing/otheruser.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/ui/settinglistctrl.h"
#include "picker/dlgnewfolder.h"
#include "picker/dlgpreinstall.h"
#include "picker/dlgprojectcopy.h"
#include "picker/dlgsearchsort.h"
#include "picker/tests/pickerfixture.h"

namespace {

using rbui::Answer;

// Qt needs one application object before the first widget and allows only one per process, so it
// is made on first use and shared by all tests. It keeps references to argc and argv, which is why
// they are static, and it is never deleted.
QApplication& App() {
  static int argc = 1;
  static char name[] = "rb_picker_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

class DlgProjectSelectTest : public ::testing::Test {
 protected:
  DlgProjectSelectTest() { App(); }

  // Shows the dialog with the list focused, more than 150 ms after it was built.
  void Show(CDlgProjectSelect& dialog) {
    dialog.Initialize();
    dialog.show();
    dialog.activateWindow();
    // A failed ASSERT leaves only this helper, not the calling test, which then runs on with the
    // failure recorded.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.List()->setFocus();
    QTest::qWait(200);
  }
  // Reads the texts as displayed, from top to bottom, so one comparison checks both which rows are
  // shown and their order.
  std::vector<std::string> Column(CDlgProjectSelect& dialog, int column) {
    std::vector<std::string> out;
    for (int r = 0; r < dialog.List()->GetItemCount(); ++r)
      out.push_back(dialog.List()->GetItemText(r, column));
    return out;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : ui.messages) out.push_back(m.text);
    return out;
  }

  CPickerFixture fx;
  // Answers a question with the next queued answer, or with Yes when none is queued; several tests
  // rely on that default. It is declared before `scoped`, so it outlives the installation that
  // refers to it.
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
};

TEST_F(DlgProjectSelectTest, EmptyProgramFolderPreinstallsThenSelectingEnds) {
  CDlgProjectSelect dialog(fx.ProgramFolder());
  int offers = 0;
  // The runner stands in for the user: it is handed each sub-dialog, operates its controls and
  // returns the result they left behind.
  dialog.SetModalRunner([&](QDialog& d) {
    if (auto* preinstall = dynamic_cast<CDlgPreinstall*>(&d)) {
      ++offers;
      preinstall->RunButton()->click();
    }
    return d.result();
  });
  Show(dialog);
  // Exactly one offer: the refill after the pre-installation finds rows, so the question does not
  // come up again.
  EXPECT_EQ(offers, 1);
  ASSERT_EQ(dialog.List()->GetItemCount(), 5);
  EXPECT_EQ(dialog.List()->columnCount(), 15);
  EXPECT_EQ(Column(dialog, 0), (std::vector<std::string>{"0001", "0002", "0003", "0004", "0005"}));
  std::string folder3 = fx.ProgramFolder() + "/Data/Folder003";
  EXPECT_EQ(dialog.List()->GetItemText(2, 6), folder3);

  // F12 without a row chosen.
  QTest::keyClick(dialog.List(), Qt::Key_F12);
  // This is the only message so far, which also shows that a successful pre-installation reports
  // nothing.
  EXPECT_EQ(Texts(), std::vector<std::string>{"選択が不充分です。"});
  EXPECT_TRUE(dialog.isVisible());

  dialog.List()->selectRow(2);
  QTest::keyClick(dialog.List(), Qt::Key_F12);
  EXPECT_EQ(Texts().back(), "選択決定しますか？");
  // No answer was queued, so the question got Yes, the choice was stored and the dialog closed.
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(fx.WorkFolderRows(), std::vector<std::string>{folder3});
}

TEST_F(DlgProjectSelectTest, NoOfferWhileAnyFolderIsRegistered) {
  // The path is registered but never created. It gives no row in the list, yet the table is not
  // empty, and that alone must hold back the offer.
  fx.Register(1, fx.Path("gone"));
  CDlgProjectSelect dialog(fx.ProgramFolder());
  int offers = 0;
  dialog.SetModalRunner([&](QDialog& d) {
    ++offers;
    return d.result();
  });
  Show(dialog);
  EXPECT_EQ(offers, 0);
  EXPECT_EQ(dialog.List()->GetItemCount(), 0);
}

TEST_F(DlgProjectSelectTest, EnterTwiceQuicklyOnTheListAsksOnce) {
  fx.Register(1, fx.MakeProject("p", "物件"));
  CDlgProjectSelect dialog(fx.ProgramFolder());
  Show(dialog);
  dialog.List()->selectRow(0);
  // Only one No is queued. If the second Enter asked again, it would get the default Yes and store
  // the folder, and both checks below would fail.
  ui.QueueAnswer(Answer::No);
  QTest::keyClick(dialog.List(), Qt::Key_Return);
  QTest::keyClick(dialog.List(), Qt::Key_Return);
  EXPECT_EQ(Texts(), std::vector<std::string>{"選択決定しますか？"});
  EXPECT_TRUE(fx.WorkFolderRows().empty());

  // Escape asks before closing; the current project stays untouched.
  ui.QueueAnswer(Answer::No);
  QTest::keyClick(dialog.List(), Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());
  // The queued No was used up by the first Escape, so this one is answered Yes and closes the
  // dialog as rejected.
  QTest::keyClick(dialog.List(), Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(Texts().back(), "選択を中断しますか？");
  EXPECT_TRUE(fx.WorkFolderRows().empty());
}

TEST_F(DlgProjectSelectTest, FilterAndSortThroughTheirDialogs) {
  fx.Register(1, fx.MakeProject("p1", "駅前ビル新築工事", "濱田組"));
  fx.Register(2, fx.MakeProject("p2", "緑町マンション", "山田建設"));
  fx.Register(3, fx.MakeProject("p3", "表参道ビル", "ｱｵｿﾞﾗ建設"));
  CDlgProjectSelect dialog(fx.ProgramFolder());
  // Captured by reference, so changing it later changes how the runner answers the next sort
  // dialog.
  bool descending = false;
  dialog.SetModalRunner([&](QDialog& d) {
    if (auto* search = dynamic_cast<CDlg_Search*>(&d)) {
      search->OnButton()->click();
      search->TextEdit()->setText(QStringLiteral("ビル"));
      search->accept();
    } else if (auto* sort = dynamic_cast<CDlg_Sort*>(&d)) {
      sort->OnButton()->click();
      (descending ? sort->DescendingButton() : sort->AscendingButton())->setChecked(true);
      sort->accept();
    }
    return d.result();
  });
  Show(dialog);

  QTest::keyClick(dialog.List(), Qt::Key_F10);
  // The filter text is part of the names of projects 1 and 3 but not of 2, so only these two
  // numbers remain.
  EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"1", "3"}));
  QTest::keyClick(dialog.List(), Qt::Key_F9);
  // Sorting keeps the filter: two rows are ordered by company, with the half-width kana name
  // before the kanji one.
  EXPECT_EQ(Column(dialog, 3), (std::vector<std::string>{"ｱｵｿﾞﾗ建設", "濱田組"}));
  EXPECT_EQ(Column(dialog, 0), (std::vector<std::string>{"0003", "0001"}));  // not renumbered
  descending = true;
  QTest::keyClick(dialog.List(), Qt::Key_F9);
  // The descending order puts number 1 first again, the reverse of the 3, 1 that the ascending
  // sort left on show.
  EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"1", "3"}));

  // The settings reopen the dialogs with the last choice.
  CDlg_Search again(dialog.Selector().Settings());
  EXPECT_TRUE(again.OnButton()->isChecked());
  EXPECT_EQ(again.TextEdit()->text(), QStringLiteral("ビル"));
}

TEST_F(DlgProjectSelectTest, RegisterCopyAndDeleteThroughTheirDialogs) {
  std::string source = fx.MakeProject("src", "複写元");
  fx.Register(1, source);
  // The apostrophe checks that folder names reach the database as bound values and not as part of
  // the SQL text.
  std::string folder = fx.Path("O'Brien");
  // The new-registration dialog accepts only a folder that exists.
  std::filesystem::create_directories(folder);
  CDlgProjectSelect dialog(fx.ProgramFolder());
  dialog.SetModalRunner([&](QDialog& d) {
    if (auto* add = dynamic_cast<CDlgNewFolder*>(&d)) {
      add->FolderEdit()->setText(QString::fromStdString(folder));
      add->accept();
    } else if (auto* copy = dynamic_cast<CDlgProjectCopy*>(&d)) {
      // Row 0 is the project registered above; row 1 is the folder that the first F3 adds, so the
      // copy only works after that step.
      copy->SourceList()->setCurrentIndex(0);
      copy->TargetList()->setCurrentIndex(1);
      EXPECT_EQ(copy->NameText(0), QStringLiteral("複写元"));
      EXPECT_EQ(copy->NameText(2), QString());  // the template's empty header
      copy->accept();
    }
    return d.result();
  });
  Show(dialog);

  QTest::keyClick(dialog.List(), Qt::Key_F3);
  ASSERT_EQ(dialog.List()->GetItemCount(), 2);
  EXPECT_EQ(dialog.List()->GetItemText(1, 6), folder);
  // The largest number at the last fill was 1, so the new registration gets 2.
  EXPECT_EQ(dialog.List()->GetItemText(1, 1), "2");
  EXPECT_EQ(Texts().back(), "新規登録しました！");

  QTest::keyClick(dialog.List(), Qt::Key_F3);  // the same folder again
  // The duplicate is found before the template is copied, so the database already in the folder is
  // not replaced.
  EXPECT_EQ(Texts().back(), "同一のフォルダが既に存在するか、\n又は登録に失敗しました。");
  EXPECT_EQ(dialog.List()->GetItemCount(), 2);

  QTest::keyClick(dialog.List(), Qt::Key_F6);
  EXPECT_EQ(Texts().back(), "複写処理を正常終了しました。");
  // The name was empty after the template copy. Seeing the source's name here proves both that the
  // database was copied and that the list was read again.
  EXPECT_EQ(dialog.List()->GetItemText(1, 2), "複写元");

  dialog.List()->selectRow(1);
  QTest::keyClick(dialog.List(), Qt::Key_F8);  // answered Yes, Yes: the database goes too
  EXPECT_EQ(dialog.List()->GetItemCount(), 1);
  // The second Yes removes the database file, while the folder itself has to stay, as the next
  // check shows.
  EXPECT_FALSE(rbfs::Exists(folder + "/QVCONST.mdb"));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(DlgProjectSelectTest, NewFolderDialogChecksItsInput) {
  CDlgNewFolder dialog(fx.ProgramFolder());
  // Copying the template is the default, which the registration test above relies on when it sets
  // only the folder.
  EXPECT_EQ(dialog.CopyOption(), 1);
  dialog.FolderEdit()->setText(QString::fromStdString(fx.Path("missing")));
  dialog.accept();
  // The text is neither too long nor empty, so it fails at the check for an existing folder, and a
  // refused accept() must not close the dialog as accepted.
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "新規登録エラー");

  // Removed before the second dialog is built, because the template is looked for during
  // construction and the buttons are disabled there.
  fx.RemoveTemplate();
  CDlgNewFolder blocked(fx.ProgramFolder());
  EXPECT_FALSE(blocked.OkButton()->isEnabled());
  EXPECT_FALSE(blocked.BrowseButton()->isEnabled());
  EXPECT_EQ(Texts().back(), "基本データベースを参照できないため新規登録はできません！");
}

// A control database that can be read but not saved (read-only): the picker tells at start,
// naming the file and the reason, the list opens for viewing, and a choice that cannot be
// stored names them again (not a bare "選択に失敗しました。"); "[WorkFolder]" keeps its folder.
TEST_F(DlgProjectSelectTest, AReadOnlyControlDatabaseIsToldAtStartAndAtTheChoice) {
  fx.Register(1, fx.MakeProject("p", "駅前ビル"));
  const std::string old = fx.MakeProject("old", "旧物件");
  {
    // Stores an earlier choice while the file is still writable, so the end of the test can show
    // that the failed choice did not replace it.
    CCtrlDBWorkFolder work;
    work.m_strFolder = fx.ProgramFolder();
    ASSERT_TRUE(work.StoreFolder(old));
  }
  const std::string control = fx.ProgramFolder() + "/" + kControlDbFile;
  // Drops the connections opened while the file was writable, so that the picker has to open it
  // under the new permissions.
  CDbConnection::ReleaseAll();
  for (const std::string& folder : {fx.ProgramFolder(), fx.Path("p")})
    rbtest::LetOthersReach(folder);
  ::chmod(control.c_str(), 0444);
  // The picker as a user whom the file's permissions bind runs it.
  const auto said = rbtest::RunAsBoundUser([&] {
    // This run gets its own recorder; the messages are handed back inside the returned text rather
    // than through the fixture's `ui`.
    rbui::CRecordingUi bound;
    rbui::CScopedUi installed(bound);
    // Stays -1 if the dialog is never opened, which tells that case apart from an empty list with
    // 0 rows.
    int rows = -1;
    const int status = rbapp::GuardedMain(kPickerName, [&] {
      return RunProjectPicker(fx.ProgramFolder(), [&](CDlgProjectSelect& dialog) {
        dialog.Initialize();
        rows = dialog.List()->GetItemCount();
        // The value returned here does not show up in the status: it is 0 in this test, while the
        // next one returns 1 and also expects status 0. The messages tell whether the choice was
        // stored.
        return dialog.Selector().Select({0}) ? 1 : 0;
      });
    });
    std::string out = "status " + std::to_string(status) + " rows " + std::to_string(rows);
    for (const auto& m : bound.messages) out += "\n--\n" + m.caption + "\n" + m.text;
    return out;
  });
  ::chmod(control.c_str(), 0644);
  // Stands after the permissions are restored, so leaving the test here does not leave the file
  // read-only.
  ASSERT_TRUE(said.has_value()) << "the picker could not run as a bound user";
  // The whole run as one text: the warning at start, the question (answered Yes by default), then
  // the failure with the file on one line and the reason on the next. Comparing it in one piece
  // also fixes the order and rules out further messages.
  EXPECT_EQ(*said,
            "status 0 rows 1"
            "\n--\n" + std::string(kPickerName) + "\n" +
                rbtext::Format(kMsgControlNotSavable, control.c_str(), kReasonFileNotWritable) +
                "\n--\n確　認\n選択決定しますか？"
                "\n--\nシステムエラー\n" +
                rbtext::Format(kMsgSelectFailed,
                               (control + "\n" + kReasonFileNotWritable).c_str()));
  EXPECT_EQ(fx.WorkFolderRows(), std::vector<std::string>{old});
}

// A control database that cannot be used is not taken for one without registered folders (which
// would open an empty list, or the pre-installation, which writes into it): the picker names
// the file and the reason as Launchpad does, opens nothing and leaves the file as it was.
TEST_F(DlgProjectSelectTest, AControlDatabaseThatCannotBeUsedEndsThePickerUntouched) {
  using CSpoil = std::function<void(const std::string& control)>;
  // Each case damages a fresh control database in its own way and lists the pieces of text that
  // the message must contain.
  const struct {
    const char* name;
    CSpoil spoil;
    std::vector<std::string> says;  // empty: usable, the dialog opens
  } cases[] = {
      {"usable", [](const std::string&) {}, {}},
      {"random bytes",
       [](const std::string& control) {
         std::string bytes(8192, '\0');
         // A fixed pattern instead of real random numbers, so a failure can be repeated. It starts
         // 0, 138, 25 (7919 % 251 = 138, 15838 % 251 = 25), which is not how an SQLite file
         // begins.
         for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
         std::ofstream(control, std::ios::binary | std::ios::trunc) << bytes;
       },
       {"管理データを使用できません。", "CTRLMAIN.mdb"}},
      {"0 bytes", [](const std::string& control) { std::ofstream(control, std::ios::trunc); },
       {"管理データを使用できません。", "CTRLMAIN.mdb", "0 バイト"}},
      {"truncated",
       [](const std::string& control) {
         // Halves the size and rounds it down to a multiple of 4096: 45056 bytes become 22528 and
         // then 20480. The beginning of the file stays intact and only the rest is missing.
         std::filesystem::resize_file(control,
                                      std::filesystem::file_size(control) / 2 / 4096 * 4096);
       },
       {"管理データを使用できません。", "CTRLMAIN.mdb"}},
      {"without [SizeInfo]",
       [](const std::string& control) {
         // The file remains a valid database with one table gone, so opening it succeeds and the
         // message has to name the table.
         CDbConnection::Get(control)->Exec("DROP TABLE [SizeInfo]");
       },
       {"管理データを使用できません。", "[SizeInfo]"}},
      {"without [Matrial]",
       [](const std::string& control) {
         CDbConnection::Get(control)->Exec("DROP TABLE [Matrial]");
       },
       {"管理データを使用できません。", "[Matrial]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new program folder for each case keeps one kind of damage from reaching the next.
    CPickerFixture program;
    const std::string control = program.ProgramFolder() + "/" + kControlDbFile;
    CDbConnection::ReleaseAll();
    c.spoil(control);
    // Closes the connection that a DROP TABLE case opened, so its change is in the file before the
    // bytes are read and the picker opens the file anew.
    CDbConnection::ReleaseAll();
    auto bytes = [&] {
      std::ifstream in(control, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Taken after the damage: the picker must leave the file exactly as it found it, broken or
    // not.
    const std::string before = bytes();
    // The recorder belongs to the fixture and is shared by all cases, so messages of the previous
    // case have to go.
    ui.messages.clear();
    int shown = 0;
    const int status = rbapp::GuardedMain(kPickerName, [&] {
      // Counts how often the dialog is reached; the picker must stop before this callback when the
      // database cannot be used.
      return RunProjectPicker(program.ProgramFolder(), [&](CDlgProjectSelect&) { return ++shown; });
    });
    CDbConnection::ReleaseAll();
    // The undamaged case shows that the same steps do open the dialog, so the refusals of the
    // others come from the damage and not from the setup.
    if (c.says.empty()) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(shown, 1);
      EXPECT_TRUE(ui.messages.empty());
      continue;
    }
    EXPECT_EQ(status, rbapp::kExitStartFailed);
    EXPECT_EQ(shown, 0);
    // Compared inside EXPECT_TRUE so that a failure prints the short text and not thousands of
    // binary bytes.
    EXPECT_TRUE(bytes() == before) << "the control database was changed";
    // Has to be an ASSERT, because the lines below read the first message.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, kPickerName);
    for (const std::string& part : c.says)
      EXPECT_NE(ui.messages[0].text.find(part), std::string::npos) << part << "\n"
                                                                    << ui.messages[0].text;
  }
}

}  // namespace
