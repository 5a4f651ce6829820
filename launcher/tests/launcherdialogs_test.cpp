// The rest of the launcher's dialogs on the offscreen platform: general specification, overall
// configuration, system settings, materials in use, setup and support information, project
// initialisation, save and restore, and the menu buttons that open them. The database is
// compared afterwards.
//
// A settings register whose write fails is reported and its dialog stays open, never closed as
// if saved; restore takes only a project database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <sqlite3.h>
#include <filesystem>
#include <functional>
#include <fstream>

#include "common/db/database.h"
#include "common/db/dbfault.h"
#include "common/db/takeoffsettings.h"
#include "common/db/procdata.h"
#include "common/db/testing/tabletexts.h"
#include "common/db/projectheader.h"
#include "common/print/printerchooser.h"
#include "common/print/testing/pdftools.h"
#include "common/ui/settinglistctrl.h"
#include "common/ui/tests/qtapp.h"
#include "launcher/dlgcalcrun.h"
#include "launcher/dlgfloorlist.h"
#include "launcher/dlggeneralspec.h"
#include "launcher/dlginitialize.h"
#include "launcher/dlgsetupinfo.h"
#include "launcher/dlgspanlist.h"
#include "launcher/dlgstructconfig.h"
#include "launcher/dlgsystemsetting.h"
#include "launcher/dlgtopmenu.h"
#include "common/ui/dlgusingstock.h"
#include "launcher/menus.h"
#include "launcher/projectbackup.h"
#include "launcher/projectsettings.h"
#include "launcher/tests/launcherfixture.h"
#include "common/db/testing/nofault.h"

namespace rblaunch {
namespace {

// Each test builds a dialog on the generated project, drives it by key, button or direct call, and
// then reads the tables back to see what was really stored. What the dialogs say lands in
// `ui.messages` of the base fixture, and sub-dialogs are mostly handled by a modal runner the test
// supplies, so nothing waits for a user. Failures are planted in the databases themselves, by a
// trigger or a damaged value, before the dialog is asked to store.
class LauncherSettingsTest : public rblaunchtest::CLauncherFixture {
 protected:
  // Runs before any test body, so the application object exists when the first dialog is built; Qt
  // does not allow a widget without one.
  LauncherSettingsTest() { rbuitest::App(); }
  // Asked for afresh on each call and not kept in a member, because a test may release all
  // connections in between.
  std::shared_ptr<CDbConnection> Project() { return CDbConnection::Get(project.ProjectDb()); }
  std::shared_ptr<CDbConnection> Control() { return CDbConnection::Get(project.ControlDb()); }
  // The table name goes into the SQL as it is, so callers pass it with its brackets.
  std::int64_t Count(const std::shared_ptr<CDbConnection>& db, const std::string& table) {
    return std::get<std::int64_t>(db->QueryValue("SELECT COUNT(*) FROM " + table));
  }
  // Makes SQLite itself refuse every insert into the table, while reading it still works: a dialog
  // opens normally and fails only when it stores. The trigger name is fixed, so one database takes
  // this once.
  void FailInsert(const std::string& table) {
    Project()->Exec("CREATE TRIGGER fail_insert BEFORE INSERT ON " + table +
                    " BEGIN SELECT RAISE(ABORT, 'refused'); END");
  }
  // Puts the dialog's key handling on the fake clock and moves that on by 1000 ms before showing,
  // so keys sent afterwards are judged at a time the test controls. The clock is a fixture member
  // and outlives the dialogs, which are locals of the tests.
  void Settle(rbui::CSuiteDialog& dialog) {
    dialog.SetKeyClock(clock.Fn());
    clock.Advance(1000);
    dialog.show();
  }
  static void Key(QWidget& dialog, Qt::Key key) {
    // A dialog in which no child has the focus yet has no focus widget, and the key then goes to
    // the dialog itself. From a child, a key it does not use travels up to the dialog, which is
    // how function keys arrive there.
    QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key);
  }
  std::string ConstructionName() {
    CCtrlDBInfomation info;
    info.m_strFolder = project.ProjectFolder();
    CInformationRecord record;
    // A failed load gives a text of its own, so a comparison with an expected name fails readably
    // and not on an empty string.
    return info.LoadTexts(&record, dbtest::NoFault()) ? record.ConstructionName : "<none>";
  }
  rbuitest::CFakeClock clock;
};

// ---- general specification ----

TEST_F(LauncherSettingsTest, GeneralSpecShowsTheDefaultsAndRegistersThemOnAnEmptyTable) {
  CDlgGeneralSpec dialog(app);
  Settle(dialog);
  EXPECT_EQ(dialog.StandardList()->count(), 4);
  EXPECT_EQ(dialog.StandardList()->currentIndex(), 0);
  EXPECT_TRUE(dialog.Welded()->isChecked());
  EXPECT_TRUE(dialog.JointSizeEdit()->isEnabled());
  EXPECT_EQ(dialog.JointSizeEdit()->text(), "19");
  EXPECT_GT(dialog.GradeList(0)->count(), 0);
  // Index -1 is a list without a choice: the grades are offered, but none is preselected.
  EXPECT_EQ(dialog.GradeList(0)->currentIndex(), -1);

  // No answer is queued for the question, so the recording UI's own default answer lets the
  // registration go on.
  Key(dialog, Qt::Key_F12);
  EXPECT_EQ(ui.messages.back().text, "登録しますか？");
  EXPECT_EQ(ui.messages.back().caption, "確認");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Count(Project(), "[MethodGeneral]"), 1);
  EXPECT_EQ(LoadMethodGeneral(project.ProjectFolder(), dbtest::NoFault()), DefaultMethodGeneral());
}

TEST_F(LauncherSettingsTest, GeneralSpecLapJointsOnlyDisablesTheJointSize) {
  // The block has to be stored before the dialog is built, because the constructor already reads
  // it; this test looks at the controls without ever showing the dialog.
  CMethodGeneralBlock stored = DefaultMethodGeneral();
  stored[1] = 0;
  SaveMethodGeneral(project.ProjectFolder(), stored);
  CDlgGeneralSpec dialog(app);
  EXPECT_TRUE(dialog.LapOnly()->isChecked());
  EXPECT_FALSE(dialog.JointSizeEdit()->isEnabled());
  dialog.Welded()->click();
  EXPECT_TRUE(dialog.JointSizeEdit()->isEnabled());
}

TEST_F(LauncherSettingsTest, GeneralSpecRangeLeftEmptyLosesItsGradeAndBadDiametersAreRefused) {
  CDlgGeneralSpec dialog(app);
  Settle(dialog);
  dialog.GradeList(0)->setCurrentIndex(1);
  dialog.GradeList(1)->setCurrentIndex(2);
  // Row first, then 0 for the lower and 1 for the upper diameter. Row 1 gets a lower bound of 10
  // and no upper one, which is enough to keep its grade; row 0 has neither and loses it.
  dialog.RangeEdit(1, 0)->setText("10");
  dialog.OnRangeLeft(0);
  dialog.OnRangeLeft(1);
  EXPECT_EQ(dialog.GradeList(0)->currentIndex(), -1);
  EXPECT_EQ(dialog.GradeList(1)->currentIndex(), 2);

  dialog.GradeList(2)->setCurrentIndex(1);
  // One above the highest accepted diameter, 51. The message counts rows from one, so row 2 is
  // named as the third.
  dialog.RangeEdit(2, 1)->setText("52");
  dialog.OnRangeLeft(2);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text,
            "材種設定 3 段目の径（まで）：0 から 51 までの整数を入力してください。");
  EXPECT_EQ(ui.messages.back().caption, "入力エラー");
  EXPECT_EQ(dialog.GradeList(2)->currentIndex(), 1) << "nothing changes on a refused value";

  const size_t shown = ui.messages.size();
  // The ranges are checked before the question is asked, so the refused 52 adds exactly one
  // message and nothing reaches the table. A result of 0 means the dialog was not accepted.
  dialog.OnRegister();
  EXPECT_EQ(ui.messages.size(), shown + 1) << "the range message again, no question";
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(Count(Project(), "[MethodGeneral]"), 0);
}

TEST_F(LauncherSettingsTest, GeneralSpecLeavingADiameterEditChecksItOnce) {
  CDlgGeneralSpec dialog(app);
  Settle(dialog);
  // Focus events are delivered only within an active window; without this wait, moving the focus
  // below would not count as leaving the edit.
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.RangeEdit(0, 0)->setFocus();
  dialog.RangeEdit(0, 0)->setText("52");
  dialog.RangeEdit(0, 1)->setFocus();
  // Lets pending events run. Sending the focus back makes the other edit lose it in turn, and a
  // second check set off by that would show up as a second message.
  QTest::qWait(50);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            "材種設定 1 段目の径（から）：0 から 51 までの整数を入力してください。");
  EXPECT_EQ(QApplication::focusWidget(), dialog.RangeEdit(0, 0)) << "back to the refused field";
}

TEST_F(LauncherSettingsTest, GeneralSpecWeldDetailIsSavedOnlyWithTheRegister) {
  // Plays the user in the weld dialog: unticks the first part and accepts. The cast to a reference
  // throws if some other dialog is opened.
  auto weldAll = [](QDialog& d) {
    auto& weld = dynamic_cast<CDlgWeldJointSpec&>(d);
    EXPECT_FALSE(weld.Check(5)->isEnabled());
    EXPECT_FALSE(weld.Check(6)->isEnabled());
    weld.Check(0)->setChecked(false);
    weld.accept();
    return weld.result();
  };
  {
    // First round: the accepted detail reaches the record held by the dialog, but leaving with
    // Escape stores no row.
    CDlgGeneralSpec dialog(app);
    Settle(dialog);
    dialog.SetModalRunner(weldAll);
    dialog.Button(1037)->click();
    EXPECT_EQ(dialog.Record()[kJointPart0], 0);
    Key(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Count(Project(), "[MethodGeneral]"), 0);
  }
  // Second round with a new dialog, this time registered. Only the unticked part is stored as 0;
  // its neighbour keeps 1.
  CDlgGeneralSpec dialog(app);
  Settle(dialog);
  dialog.SetModalRunner(weldAll);
  dialog.Button(1037)->click();
  dialog.Button(3)->click();
  EXPECT_EQ(LoadMethodGeneral(project.ProjectFolder(), dbtest::NoFault())[kJointPart0], 0);
  EXPECT_EQ(LoadMethodGeneral(project.ProjectFolder(), dbtest::NoFault())[kJointPart0 + 1], 1);
}

TEST_F(LauncherSettingsTest, GeneralSpecFailedWriteKeepsTheDialogOpen) {
  FailInsert("[MethodGeneral]");
  CDlgGeneralSpec dialog(app);
  Settle(dialog);
  dialog.OnRegister();
  // The last message is compared, since the question whether to register may come before the
  // failure.
  EXPECT_EQ(ui.messages.back().text, rbui::kMsgRegisterFailed);
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(LauncherSettingsTest, GeneralSpecEnterMovesOnEvenFromRegisterButPressesReturn) {
  CDlgGeneralSpec dialog(app);
  Settle(dialog);
  QTest::qWait(200);  // the Enter guard counts from the dialog's construction on a real clock
  dialog.activateWindow();
  dialog.Button(3)->setFocus();
  QTest::keyClick(dialog.Button(3), Qt::Key_Return);
  EXPECT_TRUE(ui.messages.empty()) << "Enter on 登録 does not register";
  EXPECT_NE(QApplication::focusWidget(), dialog.Button(3));
  // This button is the exception to Enter moving on: here the key presses it and the dialog
  // closes.
  dialog.Button(2)->setFocus();
  QTest::keyClick(dialog.Button(2), Qt::Key_Return);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(LauncherSettingsTest, GeneralSpecOpensTheMemberSpecificMenu) {
  CDlgGeneralSpec dialog(app);
  Settle(dialog);
  std::string opened;
  // The runner takes the place of running the sub-dialog, so the key press returns at once;
  // Rejected is what a cancelled dialog would give.
  dialog.SetModalRunner([&](QDialog& d) {
    opened = d.windowTitle().toStdString();
    return int(QDialog::Rejected);
  });
  Key(dialog, Qt::Key_F6);
  EXPECT_EQ(opened, "部材別詳細設定");
}

// ---- overall configuration ----

TEST_F(LauncherSettingsTest, StructConfigRegistersOneRowAndOpensFloorsAndSpans) {
  CDlgStructConfig dialog(project.ProjectFolder());
  Settle(dialog);
  // No row is stored yet, and that shows as four empty boxes.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(dialog.Check(i)->isChecked()) << i;
  std::vector<std::string> opened;
  dialog.SetModalRunner([&](QDialog& d) {
    if (dynamic_cast<CDlgFloorList*>(&d)) opened.push_back("floors");
    if (dynamic_cast<CDlgSpanList*>(&d)) opened.push_back("spans");
    return int(QDialog::Rejected);
  });
  Key(dialog, Qt::Key_F5);
  Key(dialog, Qt::Key_F6);
  // Comparing the whole list checks the order too, and that neither key opened both lists.
  EXPECT_EQ(opened, (std::vector<std::string>{"floors", "spans"}));

  dialog.Check(0)->setChecked(true);
  dialog.Check(3)->setChecked(true);
  Key(dialog, Qt::Key_F12);
  EXPECT_EQ(ui.messages.back().caption, "階層登録");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(Count(Project(), "[StructType]"), 1);
  // Boxes 0 and 3 were ticked, so the stored types read 1, 0, 0, 1 in the order of the boxes.
  EXPECT_EQ(LoadStructTypes(project.ProjectFolder(), dbtest::NoFault()),
            (CStructTypes{1, 0, 0, 1}));

  // A new dialog shows what was stored, not what the first one still held in its controls.
  CDlgStructConfig again(project.ProjectFolder());
  EXPECT_TRUE(again.Check(0)->isChecked());
  EXPECT_FALSE(again.Check(1)->isChecked());
}

TEST_F(LauncherSettingsTest, StructConfigFailedWriteKeepsTheDialogOpen) {
  // Set before the dialog stores anything, so the registration by button below runs into the
  // trigger.
  FailInsert("[StructType]");
  CDlgStructConfig dialog(project.ProjectFolder());
  Settle(dialog);
  dialog.Button(5)->click();
  EXPECT_EQ(ui.messages.back().text, rbui::kMsgRegisterFailed);
  EXPECT_TRUE(dialog.isVisible());
}

// ---- system settings ----

TEST_F(LauncherSettingsTest, PrintFontStartsFromTheDefaultAndStoresOneRow) {
  // Without a stored row the dialog has to offer the built-in default font.
  Control()->Exec("DELETE FROM [FontInfoA]");
  CDlgSystemSetting dialog(app);
  Settle(dialog);
  EXPECT_FALSE(dialog.Button(4)->isEnabled()) << "the stock lengths are set per project";
  QFont offered;
  // An empty optional stands for a cancelled font dialog; the font offered is kept for comparison.
  dialog.SetFontChooser([&](const QFont& initial) -> std::optional<QFont> {
    offered = initial;
    return std::nullopt;
  });
  Key(dialog, Qt::Key_F3);
  EXPECT_EQ(offered.family().toStdString(), "ＭＳ 明朝");
  EXPECT_DOUBLE_EQ(offered.pointSizeF(), 12.0);  // 16 pixels at 96 dpi
  EXPECT_EQ(Count(Control(), "[FontInfoA]"), 0) << "cancel writes nothing";

  dialog.SetFontChooser([](const QFont& initial) -> std::optional<QFont> {
    QFont chosen = initial;
    chosen.setPointSizeF(15.0);
    chosen.setBold(true);
    chosen.setItalic(true);
    return chosen;
  });
  // Chosen twice on purpose: the second choice must replace the first row and not add another, so
  // the count stays 1.
  dialog.Button(3)->click();
  dialog.Button(3)->click();
  EXPECT_EQ(Count(Control(), "[FontInfoA]"), 1);
  const CLogFont stored = LoadPrintFont(project.ProgramFolder(), dbtest::NoFault());
  EXPECT_EQ(stored.lfFaceName, "ＭＳ 明朝");
  // 15 points at 96 dpi are 15 × 96 / 72 = 20 pixels. The minus sign marks a character height, as
  // opposed to a cell height, in a LOGFONT.
  EXPECT_EQ(stored.lfHeight, -20);
  EXPECT_EQ(stored.lfWeight, 700);
  EXPECT_EQ(stored.lfItalic, 1);
  EXPECT_EQ(stored.lfCharSet, 128);
  // The mask leaves the family in the upper four bits and drops the pitch in the lower ones.
  EXPECT_EQ(stored.lfPitchAndFamily & 0xF0, 0x10) << "the family is kept";
}

// A setting of the control database a dialog shows that cannot be read (a value not of its
// column's kind) is told with the setting, the file and the damage, and nothing is stored from
// what the dialog shows in its place: the general specification's grade lists (whose empty
// choices 登録 would store as no grade), the print font (its chooser not opened) and the stock
// lengths of 使用材料 (whose 登録 would drop every flag of the grade and size).
TEST_F(LauncherSettingsTest, AControlSettingThatCannotBeReadIsToldAndNothingIsStoredFromIt) {
  // One damaged setting: the SQL that spoils it in the control database, the setting and column
  // the message must name, and the table that must not change. Every case makes two attempts,
  // opening and storing or the same key twice, because two equal messages are expected.
  struct Case {
    const char* name;
    const char* setting;
    const char* spoil;
    const char* column;
    // Opens the dialog and tries to store; the rows of `watched` must stay as they were.
    std::function<void()> openAndStore;
    const char* watched;
  };
  bool chooserOpened = false;
  const Case cases[] = {
      {"grade names", kSettingGrades, "UPDATE [Matrial] SET [MatrialName] = X'FF00' WHERE rowid = 2",
       "[MatrialName]",
       [&] {
         CDlgGeneralSpec dialog(app);
         Settle(dialog);
         dialog.OnRegister();
       },
       "[MethodGeneral]"},
      {"print font", kSettingPrintFont,
       "DELETE FROM [FontInfoA]; INSERT INTO [FontInfoA] ([lfHeight]) VALUES ('abc')",
       "[lfHeight]",
       [&] {
         CDlgSystemSetting dialog(app);
         Settle(dialog);
         // If the chooser were opened after all, its font would be there to store, so both the
         // flag and the row comparison would notice.
         dialog.SetFontChooser([&](const QFont&) -> std::optional<QFont> {
           chooserOpened = true;
           return QFont("Serif");
         });
         Key(dialog, Qt::Key_F3);
         Key(dialog, Qt::Key_F3);
       },
       "[FontInfoA]"},
      {"stock lengths", kSettingStockLengths,
       "UPDATE [StockMaster] SET [Length] = 'abc' WHERE rowid = 3", "[Length]",
       [&] {
         rbui::CDlgUsingStock dialog(project.ProgramFolder(), project.ProjectFolder());
         Settle(dialog);
         Key(dialog, Qt::Key_F12);
       },
       "[StockList]"},
  };
  // Gives the project one flagged length. On an empty table, a registration that drops the flags
  // would leave no trace.
  Project()->Exec("INSERT INTO [StockList] VALUES (1001, 1003, 4000, 1)");
  // Connections are closed before the file is copied, so that the copy holds everything written so
  // far.
  CDbConnection::ReleaseAll();
  const std::string made = project.ControlDb() + ".made";
  std::filesystem::copy_file(project.ControlDb(), made);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Control()->Exec(c.spoil);
    // The print font is kept in the control database, the other two watched tables in the
    // project's.
    const auto rows = [&] {
      return dbtest::TableTexts(
          *(std::string(c.watched) == "[FontInfoA]" ? Control() : Project()), c.watched);
    };
    // Taken after the damage is done, because the print font case damages the very table it
    // watches.
    const std::vector<std::string> before = rows();
    ui.messages.clear();
    c.openAndStore();
    ASSERT_EQ(ui.messages.size(), 2u) << "told, then told again; nothing asked";
    const std::string fault = ui.messages[0].text;
    // A search from the end limited to position 0 succeeds only if the message begins with this
    // text: the setting, then the path of the file.
    EXPECT_EQ(fault.rfind(std::string(c.setting) + "を読めません。\n" + project.ControlDb(), 0),
              0u)
        << fault;
    EXPECT_NE(fault.find("の列 " + std::string(c.column) + " の値が壊れています"),
              std::string::npos)
        << fault;
    EXPECT_NE(fault.find(kAdviceRestoreControl), std::string::npos) << fault;
    EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionError);
    EXPECT_EQ(ui.messages[1].text, fault);
    EXPECT_EQ(rows(), before);
    // The connection must go before the file is replaced; otherwise the next case would work on a
    // connection opened on the damaged database.
    CDbConnection::ReleaseAll();
    std::filesystem::copy_file(made, project.ControlDb(),
                               std::filesystem::copy_options::overwrite_existing);
  }
  EXPECT_FALSE(chooserOpened);
}

TEST(PrintFontConversionTest, RoundTripKeepsWhatTheFontDialogCanShow) {
  rbuitest::App();
  CLogFont font = DefaultPrintFont();
  font.lfHeight = -24;
  font.lfWeight = 700;
  font.lfUnderline = 1;
  font.lfEscapement = 900;
  // The original goes in as a second argument because a QFont has no place for fields such as
  // escapement and output precision, which are taken over from it. Height, weight and underline do
  // pass through the QFont: 24 pixels are 18 points at 96 dpi, so nothing is lost by rounding.
  const CLogFont back = LogFontFromFont(FontFromLogFont(font), font);
  EXPECT_EQ(back.lfFaceName, font.lfFaceName);
  EXPECT_EQ(back.lfHeight, -24);
  EXPECT_EQ(back.lfWeight, 700);
  EXPECT_EQ(back.lfUnderline, 1);
  EXPECT_EQ(back.lfStrikeOut, 0);
  EXPECT_EQ(back.lfEscapement, 900);
  EXPECT_EQ(back.lfOutPrecision, font.lfOutPrecision);
}

TEST_F(LauncherSettingsTest, SystemSettingsOpensTheSetupInformation) {
  CDlgSystemSetting dialog(app);
  Settle(dialog);
  bool opened = false;
  dialog.SetModalRunner([&](QDialog& d) {
    // The cast gives null for any other dialog, so the flag also tells which one was opened.
    opened = dynamic_cast<CDlgSetupInfo*>(&d) != nullptr;
    return int(QDialog::Rejected);
  });
  Key(dialog, Qt::Key_F12);
  EXPECT_TRUE(opened);
}

// ---- materials in use ----

TEST_F(LauncherSettingsTest, CalcRunOpensTheMaterialsInUseOfItsProject) {
  CDlgCalcRun dialog(app);
  Settle(dialog);
  std::string opened;
  // Must be queued before the click, which does not return while the modal dialog runs. The timer
  // fires inside that dialog's event loop, reads the title and closes it, and that lets the click
  // return.
  QTimer::singleShot(0, [&] {
    if (auto* stock = qobject_cast<rbui::CDlgUsingStock*>(QApplication::activeModalWidget())) {
      opened = stock->windowTitle().toStdString();
      stock->close();
    }
  });
  dialog.Button(3)->click();
  EXPECT_EQ(opened, "使用材料の設定（計算集計）");
}

// ---- setup and support information ----

TEST_F(LauncherSettingsTest, SetupInfoListsTheInstallationAndPrintsOnePortraitPage) {
  CCurrentDirectory cwd(project.ProgramFolder());  // the print font is read from there
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser(out.Path());
  // Declared after the chooser and so destroyed before it: the installed chooser never outlives
  // its object.
  rbprint::CScopedPrinterChooser scoped(chooser);
  CDlgSetupInfo dialog(app);
  Settle(dialog);
  ASSERT_EQ(dialog.List()->GetItemCount(), static_cast<int>(dialog.Rows().size()));
  EXPECT_EQ(dialog.List()->GetItemText(0, 0), "OS Version");

  Key(dialog, Qt::Key_F11);
  ASSERT_EQ(chooser.m_files.size(), 1u);
  EXPECT_EQ(rbprinttest::PdfPageCount(chooser.m_files[0]), 1);
  const auto size = rbprinttest::PdfFirstPageSize(chooser.m_files[0]);
  EXPECT_LT(size.width, size.height) << "portrait";

  Key(dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(LauncherSettingsTest, SupportInfoClosesWithItsButtonAndTheTopMenuOffersIt) {
  CDlgSupportInfo dialog;
  dialog.show();
  dialog.findChild<QPushButton*>("button1")->click();
  EXPECT_FALSE(dialog.isVisible());
  CDlgTopMenu menu(app);
  EXPECT_TRUE(menu.Button(1014)->isEnabled());
}

// ---- initialisation ----

TEST_F(LauncherSettingsTest, InitializeEnablesTheGroupsOnlyForAPartialRun) {
  CDlgInitialize dialog(app);
  Settle(dialog);
  EXPECT_TRUE(dialog.FullChoice()->isChecked());
  // A full run is preselected and takes no choice of groups, so every box starts disabled.
  for (int g = 0; g < rbinit::kGroupCount; ++g) EXPECT_FALSE(dialog.Target(g)->isEnabled());
  dialog.PartialChoice()->click();
  dialog.Target(rbinit::kGroupLog)->setChecked(true);
  for (int g = 0; g < rbinit::kGroupCount; ++g) EXPECT_TRUE(dialog.Target(g)->isEnabled());
  dialog.FullChoice()->click();
  EXPECT_FALSE(dialog.Target(rbinit::kGroupLog)->isEnabled());
  EXPECT_TRUE(dialog.Target(rbinit::kGroupLog)->isChecked()) << "ticks are kept";
}

TEST_F(LauncherSettingsTest, InitializePartialEmptiesTheTickedGroupAndStaysOpen) {
  {
    CCtrlDBProcData line;
    line.m_strFolder = project.ProjectFolder();
    CRecordsetOpen<CCtrlDBProcData> open(line);
    line.AddNew();
    line.m_RcdNo = 1;
    line.Update();
  }
  CDlgInitialize dialog(app);
  Settle(dialog);
  dialog.PartialChoice()->click();
  // Nothing is ticked yet, so the first attempt ends with the notice, and the queued answer closes
  // it.
  ui.QueueAnswer(rbui::Answer::Ok);  // "選択が不十分です。"
  Key(dialog, Qt::Key_F12);
  EXPECT_EQ(ui.messages.back().text, "選択が不十分です。");
  dialog.Target(rbinit::kGroupCalcResult)->setChecked(true);
  // Called directly to get at the outcome, which a key press would not return.
  EXPECT_EQ(dialog.OnExecute(), rbinit::EInitResult::Completed);
  EXPECT_EQ(Count(Project(), "[ProcData]"), 0);
  EXPECT_TRUE(dialog.isVisible());
  // A partial run leaves the project header alone, so the top menu is not asked to read it again.
  EXPECT_FALSE(app.m_bResetDone);
}

TEST_F(LauncherSettingsTest, InitializeFullAsksTheTopMenuToRereadTheHeader) {
  // Plants a name that the reset has to remove; the full run is preselected, so no choice is
  // clicked.
  Project()->Exec("UPDATE [Information] SET [ConstructionName] = '現場'");
  CDlgInitialize dialog(app);
  Settle(dialog);
  EXPECT_EQ(dialog.OnExecute(), rbinit::EInitResult::Completed);
  EXPECT_TRUE(app.m_bResetDone);
  EXPECT_EQ(app.m_nResetRefresh, 2);
  EXPECT_NE(ConstructionName(), "現場");
}

// ---- menus, save and restore ----

TEST_F(LauncherSettingsTest, MenuButtonsOfTheSettingsDialogsAreOffered) {
  CDlgEntryMenu entry(app);
  for (int id : {4, 5, 3}) EXPECT_TRUE(entry.Button(id)->isEnabled()) << id;
  CDlgAuxMenu aux(app, true);
  for (int id : {3, 4, 7}) EXPECT_TRUE(aux.Button(id)->isEnabled()) << id;
}

TEST_F(LauncherSettingsTest, SaveThenRestoreBringsTheHeaderBack) {
  Project()->Exec("UPDATE [Information] SET [ConstructionName] = '第一現場'");
  CTempFolder media;
  const std::string saved = media / "QVCONST.MDB";
  {
    CDlgAuxMenu menu(app, true);
    Settle(menu);
    // The flag tells the chooser whether it is asked for a file to write or one to read; the same
    // path serves both halves of the test.
    menu.SetFileChooser([&](bool save) {
      EXPECT_TRUE(save);
      return saved;
    });
    Key(menu, Qt::Key_F3);
    EXPECT_EQ(ui.messages.back().text, "保存処理を正常終了しました。");
    EXPECT_TRUE(menu.isVisible());
  }
  // The saved file is opened with SQLite directly, apart from the program's own connections.
  // Read-only mode also makes a missing file an error, where a writable open could create an empty
  // one.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(saved.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
  // A sound database answers the check with a single row, "ok".
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
  sqlite3_finalize(stmt);
  sqlite3_close_v2(db);

  // Changed after saving, so that only a real restore can bring the first name back.
  Project()->Exec("UPDATE [Information] SET [ConstructionName] = '変更後'");
  CDlgAuxMenu menu(app, true);
  Settle(menu);
  menu.SetFileChooser([&](bool save) {
    EXPECT_FALSE(save);
    return saved;
  });
  ui.QueueAnswer(rbui::Answer::Yes);  // replace the project database
  Key(menu, Qt::Key_F5);
  EXPECT_EQ(ui.messages.back().text, "復帰処理を正常終了しました。");
  // Unlike saving, restoring closes the menu with Accepted and sets the flag, by which the caller
  // can tell that the database was replaced.
  EXPECT_TRUE(menu.m_bDatabaseRestored);
  EXPECT_EQ(menu.result(), QDialog::Accepted);
  EXPECT_EQ(ConstructionName(), "第一現場");
}

TEST_F(LauncherSettingsTest, RestoringATextFileIsRefusedAndChangesNothing) {
  Project()->Exec("UPDATE [Information] SET [ConstructionName] = '第一現場'");
  CTempFolder media;
  const std::string text = media / "notes.txt";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // menu reads it.
  std::ofstream(text) << "not a database\n";
  CDlgAuxMenu menu(app, true);
  Settle(menu);
  menu.SetFileChooser([&](bool) { return text; });
  menu.Button(4)->click();
  EXPECT_EQ(ui.messages.back().text, kMsgRestoreNotProject);
  EXPECT_FALSE(menu.m_bDatabaseRestored);
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(ConstructionName(), "第一現場");

  // An empty path is a cancelled file choice; saving then ends without any message.
  menu.SetFileChooser([](bool) { return std::string(); });  // cancelled
  const size_t shown = ui.messages.size();
  menu.Button(3)->click();
  EXPECT_EQ(ui.messages.size(), shown);
}

}  // namespace
}  // namespace rblaunch
