// The take-off mode program's dialogs on the offscreen platform, with scripted message-box
// answers and sub-dialogs answered through the modal runner: what each dialog shows for the
// stored rows, what 登録 stores, the refused inputs, the keys, and a failed store (a read-only
// database), which shows an error and keeps the dialogs open rather than closing them as if it
// had worked. The last test registers 長尺選択 and runs the take-off on the stored modes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <functional>

#include "common/db/ctrltables.h"
#include "common/platform/timeofday.h"
#include "common/platform/uiservices.h"
#include "common/ui/settinglistctrl.h"
#include "common/ui/tests/qtapp.h"
#include "takeoff/takeoffrun.h"
#include "common/db/searchcondition.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/guardedmain.h"
#include "takeoff/testing/takeofffixture.h"
#include "common/ui/dlgsearchsetting.h"
#include "takeoff/ui/dlgsortkeys.h"
#include "takeoff/ui/dlgspirallimit.h"
#include "takeoff/ui/dlgtakeoffmode.h"
#include "common/db/testing/nofault.h"
#include "common/db/testing/filledcolumns.h"

namespace {

using namespace takeofftest;
using rbtakeoff::CDlgSearchSetting;
using rbtakeoff::CDlgSortKeys;
using rbtakeoff::CDlgSpiralDetail;
using rbtakeoff::CDlgSpiralLimit;
using rbtakeoff::CDlgTakeoffMode;

constexpr int kSpiralSizes = 10;  // the seeded sizes 12..21 carry the spiral flag

// The fixture gives each test its own project, recorded message boxes and a started program. The
// helpers read the tables straight from the database, so a test compares what was stored and not
// what a dialog believes it stored.
class TallyModesTest : public ::testing::Test {
 protected:
  // The Qt application comes first because no widget can be built without it. The project folder
  // is then written to the program folder's work record, since StartUp is given just the program
  // folder and finds the project through that record. An ASSERT failing here ends the test before
  // its body runs.
  void SetUp() override {
    rbuitest::App();
    CCtrlDBWorkFolder work;
    work.m_strFolder = t.fx.ProgramFolder();
    ASSERT_TRUE(work.StoreFolder(t.fx.ProjectFolder()));
    ASSERT_TRUE(app.StartUp(t.fx.ProgramFolder()));
  }

  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(t.fx.ProjectDb()); }

  // Rows of a project table in table order, one text per row with the columns joined by " ".
  std::vector<std::string> Rows(const std::string& table) {
    // Prepare hands out a reference, so the statement outlives this call and is reset below before
    // it is left.
    CStatement& st = Db()->Prepare("SELECT * FROM " + table + " ORDER BY rowid");
    std::vector<std::string> rows;
    while (st.Step()) {
      std::string row;
      // The separator goes before each column but the first. A modes row with an allowance of 250
      // and zeros elsewhere reads "0 250 0 0 0 0", in the table's own column order.
      for (int c = 0; c < st.ColumnCount(); ++c) row += (c ? " " : "") + st.ColumnText(c);
      rows.push_back(row);
    }
    st.Reset();
    return rows;
  }
  // Every table the program writes.
  std::vector<std::string> AllTables() {
    // The table's name stands before its rows, so in a comparison of two snapshots a row can't be
    // mistaken for one of another table, and a table that was emptied still shows its place.
    std::vector<std::string> all;
    for (const char* table : {"[AmountMode]", "[AmountLoadMode]", "[MethodSPR]", "[SearchMode]"}) {
      all.push_back(table);
      for (auto& r : Rows(table)) all.push_back(r);
    }
    return all;
  }
  // Gives each recorded message as "caption:text", oldest first. The list grows until a test
  // clears ui.messages, so a comparison with the whole list also proves that no further message
  // was shown.
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const auto& m : ui.messages) out.push_back(m.caption + ":" + m.text);
    return out;
  }
  static std::string Modes(const CAmountModeRecord& m) {
    return rbtext::Format("%d %d %d %d %d %d", m.Mode, m.Remain, m.RDCheck, m.SelectMode,
                          m.SortMode, m.UpMode);
  }
  // Adds a row without going through the dialog, so a test can set up what the dialog finds, a
  // second row included. The columns are named, so the values don't depend on the table's column
  // order.
  void AddModeRow(const CAmountModeRecord& m) {
    Db()->Exec(
        "INSERT INTO [AmountMode] ([Mode], [Remain], [RDCheck], [SelectMode], [SortMode], "
        "[UpMode]) VALUES (?, ?, ?, ?, ?, ?)",
        {std::int64_t{m.Mode}, std::int64_t{m.Remain}, std::int64_t{m.RDCheck},
         std::int64_t{m.SelectMode}, std::int64_t{m.SortMode}, std::int64_t{m.UpMode}});
    dbtest::FillEveryTableAsWritten(*Db());
  }
  // Reads the limits back through the program's own recordset class. LoadRows fills the buffer and
  // returns the number of rows, and the vector is built from just that many. The buffer of 40
  // leaves room above the 14 rows that the largest test here stores.
  std::vector<CSpiralLimit> StoredLimits() {
    CSpiralLimit rows[40];
    CCtrlDBMethodSPR rs;
    rs.m_strFolder = t.fx.ProjectFolder();
    return {rows, rows + rs.LoadRows(rows, 40, dbtest::NoFault())};
  }
  // Sends the key where a user's key press would land: to the widget holding the dialog's focus,
  // from which an unhandled key travels up to the dialog. A dialog that has no focus widget yet
  // gets the key itself.
  static void Press(QWidget& dialog, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* focus = dialog.focusWidget();
    QTest::keyClick(focus ? focus : &dialog, static_cast<Qt::Key>(key), mods);
  }

  // The order of these members matters. The recorder must exist before it is installed and must
  // outlive the installation, and members are destroyed in reverse order. It also stands before
  // the project and the program, so a message from either would be recorded.
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  CTakeoffFixture t;
  CTakeoffModeApp app;
};

// ---- start-up ----

TEST_F(TallyModesTest, StartUpReadsTheProjectSizesKindsAndFloors) {
  EXPECT_EQ(app.ProjectFolder, t.fx.ProjectFolder());
  ASSERT_EQ(app.Sizes.size(), 22u);
  EXPECT_EQ(app.Sizes.front().Code, kD10);
  EXPECT_FALSE(app.Parts.empty());
  EXPECT_EQ(app.Floors.Count, 51);

  // An empty project folder makes StartUp return false. Settings that can't be read end the start
  // with an exception instead, as the test of the floors shows.
  CCtrlDBWorkFolder work;
  work.m_strFolder = t.fx.ProgramFolder();
  ASSERT_TRUE(work.StoreFolder(""));
  CTakeoffModeApp none;
  EXPECT_FALSE(none.StartUp(t.fx.ProgramFolder()));
}

// ---- the mode dialog ----

TEST_F(TallyModesTest, EmptyProjectShowsZerosAndRegisterCreatesTheRow) {
  // The table has no row here, so the dialog falls back to zeros: the first radio of each pair, no
  // tick, and an allowance of 0 whose edit is disabled because the tick is off.
  CDlgTakeoffMode d(app);
  d.show();
  EXPECT_TRUE(d.m_upMode[0]->isChecked());      // 見上集計
  EXPECT_TRUE(d.m_mode[0]->isChecked());        // 収束１種類
  EXPECT_TRUE(d.m_selectMode[0]->isChecked());  // 短尺選択
  EXPECT_TRUE(d.m_sortMode[0]->isChecked());    // 仕分集計
  EXPECT_FALSE(d.m_rdCheck->isChecked());
  EXPECT_EQ(d.m_remain->text(), "0");
  EXPECT_FALSE(d.m_remain->isEnabled());

  // No answer is queued, and the recorder then answers the question with Yes. The single message
  // proves that a successful store closes the dialog without a further notice.
  d.m_register->click();
  EXPECT_EQ(Texts(), std::vector<std::string>{"確認:登録しますか？"});
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(Rows("[AmountMode]"), std::vector<std::string>{"0 0 0 0 0 0"});
}

// One run of the modes dialog: the rows stored beforehand, the clicks a user makes, and the table
// expected after 登録. The rows in `before` list their values in the same order as the texts in
// `after`.
struct ModeCase {
  const char* name;
  std::vector<CAmountModeRecord> before;
  std::function<void(CDlgTakeoffMode&)> edit;
  std::vector<std::string> after;  // Mode Remain RDCheck SelectMode SortMode UpMode per row
};

TEST_F(TallyModesTest, RegisterStoresTheControlsInTheFirstRow) {
  // The expected texts follow from the controls. In the first case the second radios of m_mode and
  // m_selectMode give Mode 1 and SelectMode 1, the tick gives RDCheck 1 and the edit gives Remain
  // 100; the untouched pairs stay 0, so the row is "1 100 1 1 0 0".
  const ModeCase cases[] = {
      {"allowance, two kinds, the longer length",
       {},
       [](CDlgTakeoffMode& d) {
         // The tick has to come before the number, as it does for a user: the edit is disabled
         // until the allowance is taken into account.
         d.m_rdCheck->click();
         EXPECT_TRUE(d.m_remain->isEnabled());
         d.m_remain->setText("100");
         d.m_mode[1]->click();
         d.m_selectMode[1]->click();
       },
       {"1 100 1 1 0 0"}},
      {"floors as they are, merged",
       {},
       [](CDlgTakeoffMode& d) {
         d.m_upMode[1]->click();
         d.m_sortMode[1]->click();
       },
       {"0 0 0 0 1 1"}},
      // The number stays in the disabled edit and is stored with RDCheck 0.
      {"unticking keeps the allowance",
       {{0, 250, 1, 0, 0, 0}},
       [](CDlgTakeoffMode& d) {
         EXPECT_TRUE(d.m_rdCheck->isChecked());
         EXPECT_EQ(d.m_remain->text(), "250");
         d.m_rdCheck->click();
         EXPECT_FALSE(d.m_remain->isEnabled());
         EXPECT_EQ(d.m_remain->text(), "250");
       },
       {"0 250 0 0 0 0"}},
      // Only the first of two rows is shown and rewritten.
      {"two rows",
       {{1, 50, 1, 1, 1, 1}, {0, 9, 0, 0, 0, 0}},
       [](CDlgTakeoffMode& d) {
         // These four checks show that the first row was loaded, since the second row holds 0 in
         // each of these columns.
         EXPECT_TRUE(d.m_mode[1]->isChecked());
         EXPECT_TRUE(d.m_selectMode[1]->isChecked());
         EXPECT_TRUE(d.m_sortMode[1]->isChecked());
         EXPECT_TRUE(d.m_upMode[1]->isChecked());
         // SelectMode is the one value changed, so the first row goes from "1 50 1 1 1 1" to "1 50
         // 1 0 1 1", and a change in any other number would be a fault of the store.
         d.m_selectMode[0]->click();
       },
       {"1 50 1 0 1 1", "0 9 0 0 0 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one project, so the row registered by the case before has to go. The dialog
    // is built after the new rows are in, because it shows what it finds when it opens.
    Db()->Exec("DELETE FROM [AmountMode]");
    for (const auto& row : c.before) AddModeRow(row);
    CDlgTakeoffMode d(app);
    d.show();
    c.edit(d);
    d.m_register->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(Rows("[AmountMode]"), c.after);
  }
}

TEST_F(TallyModesTest, RefusedOrDeclinedRegisterStoresNothingAndStaysOpen) {
  CDlgTakeoffMode d(app);
  d.show();
  d.m_rdCheck->click();
  // A fraction is refused, not cut to 12. The check comes before the question, so the input error
  // is the only message and 登録しますか？ is not asked.
  d.m_remain->setText("12.5");
  d.m_register->click();
  EXPECT_EQ(Texts(), std::vector<std::string>{"入力エラー:整数を入力してください。"});
  EXPECT_TRUE(d.isVisible());

  d.m_remain->setText("12");
  // The number is valid now, so the question is reached. Answering No must leave the table empty
  // and the dialog open with its values.
  ui.QueueAnswer(rbui::Answer::No);
  d.m_register->click();
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(Rows("[AmountMode]").empty());

  // 中断 closes without storing.
  d.m_cancel->click();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_TRUE(Rows("[AmountMode]").empty());
}

TEST_F(TallyModesTest, KeysOpenTheSubDialogsRegisterAndCancel) {
  CDlgTakeoffMode d(app);
  std::vector<std::string> opened;
  // The runner notes the class of each sub-dialog and returns Rejected at once. Without it the
  // sub-dialogs would run modally and the test would wait for a user.
  d.SetModalRunner([&](QDialog& sub) {
    opened.push_back(sub.metaObject()->className());
    return int(QDialog::Rejected);
  });
  d.show();
  d.activateWindow();
  d.m_remain->setFocus();
  // These keys are not bound to a sub-dialog, so nothing may open.
  for (int key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4}) Press(d, key);
  EXPECT_TRUE(opened.empty());
  // Counting starts here so that a beep from F1 to F4 would not be mixed in. The three sub-dialog
  // keys then give one beep each, while the About action, triggered from the menu, gives none.
  const int beepsBefore = ui.beeps;
  Press(d, Qt::Key_F5);
  Press(d, Qt::Key_F6);
  Press(d, Qt::Key_F10);
  d.m_about->trigger();
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "rbtakeoff::CDlgSearchSetting", "rbtakeoff::CDlgSpiralLimit",
                        "rbtakeoff::CDlgSortKeys", "rbtakeoff::CDlgTakeoffModeAbout"}));
  EXPECT_EQ(ui.beeps - beepsBefore, 3);
  EXPECT_TRUE(d.isVisible());

  Press(d, Qt::Key_F12);
  EXPECT_EQ(Texts(), std::vector<std::string>{"確認:登録しますか？"});
  EXPECT_EQ(Rows("[AmountMode]").size(), 1u);

  // F12 has stored the row and closed the first dialog, so Escape needs a new one.
  CDlgTakeoffMode again(app);
  again.show();
  again.activateWindow();
  Press(again, Qt::Key_Escape);
  EXPECT_EQ(again.result(), QDialog::Rejected);
  EXPECT_FALSE(again.isVisible());
}

TEST_F(TallyModesTest, SearchDialogOpensOnTheSavedRowOrTodayAsStart) {
  CDlgTakeoffMode d(app);
  CSearchCondition shown;
  // The cast holds because m_search is the one control clicked in this test, and it opens this
  // dialog class. The condition is copied out, since the sub-dialog need not live longer than the
  // runner's call.
  d.SetModalRunner([&](QDialog& sub) {
    shown = static_cast<CDlgSearchSetting&>(sub).Condition();
    return int(QDialog::Rejected);
  });
  d.m_search->click();
  const rbtime::LocalDateTime today = rbtime::LocalNow();
  // With no stored row the start date is today's. The year is kept as two digits, so 2031 would be
  // shown as 31.
  EXPECT_EQ(shown.DateYYStart, today.year % 100);
  EXPECT_EQ(shown.DateDDStart, today.day);

  // The condition starts from the initial values and gets one floor index of its own, so the
  // stored row can be told from the one shown without a row.
  CSearchCondition stored;
  InitSearchCondition(&stored);
  stored.FloorStartIdx = 3;
  CCtrlDBSerachMode rs;
  rs.m_strFolder = t.fx.ProjectFolder();
  ASSERT_TRUE(rs.SaveCondition(&stored, app.Parts));
  // The same main dialog is used again, although it was built before the row was saved. That
  // proves the condition is read at each click and not once at the start.
  d.m_search->click();
  EXPECT_EQ(shown, stored);
}

// The floors the search condition is chosen by, when they cannot be read, end the start with the
// setting, the file and the damage: the condition's floor choices are never offered (and stored)
// from floors of no name.
TEST_F(TallyModesTest, FloorsThatCannotBeReadEndTheStart) {
  // The floor has a valid index and name, so the text in its level is the only damage, and the
  // message must point to that column.
  CDbConnection::Get(t.fx.ProjectDb())
      ->Exec("INSERT INTO [FloorInfo] ([Index], [FloorName], [FloorLevel]) VALUES (2, '2F', 'x')");
  // Lets the next start open the database anew instead of going on with the connection that made
  // the damage.
  CDbConnection::ReleaseAll();
  CTakeoffModeApp started;
  try {
    started.StartUp(t.fx.ProgramFolder());
    // Reached only when StartUp returns, whatever its result: the damage has to arrive as an
    // exception, not as a false that would look like a missing project.
    ADD_FAILURE() << "started";
  } catch (const rbapp::CStartFailure& e) {
    const std::string told = e.what();
    // A reverse search limited to position 0 finds the text only at the very start, so this checks
    // that the message begins with the setting and the file.
    EXPECT_EQ(told.rfind(std::string(kSettingFloors) + "を読めません。\n" + t.fx.ProjectDb(),
                         0),
              0u)
        << told;
    EXPECT_NE(told.find("の列 [FloorLevel] の値が壊れています"), std::string::npos) << told;
  }
}

// A stored row that cannot be read is told with the setting, the file and why (the table and
// the column, and for a damaged value its row), and nothing is stored over it: the modes'
// window disables its values and 登録 (F12 stores nothing); the search condition's, the sort
// keys' and the spiral limits' dialogs do not open. Each case spoils a project the program then
// reaches afresh, as a user's next start would: a column of the table's first layout dropped is
// not added back as NULL, a value not of its column's kind is not read as 0.
TEST_F(TallyModesTest, ARowThatCannotBeReadIsToldAndNeverStoredOver) {
  // In each case `spoil` damages one of the four settings tables. `door` is a pointer to the
  // button whose sub-dialog reads that table; it is null for the modes' row, which the main dialog
  // reads itself as it opens.
  const struct {
    const char* name;
    const char* spoil;
    const char* told;  // what the reason names
    const char* setting;
    QPushButton* CDlgTakeoffMode::*door;  // nullptr: the modes' own row
  } cases[] = {
      {"modes, a column dropped", "ALTER TABLE [AmountMode] DROP COLUMN [UpMode]",
       "QVCONST.MDB の表 [AmountMode] に列 [UpMode] がありません。", "集計モード", nullptr},
      {"modes, texts in number columns",
       "UPDATE [AmountMode] SET [Mode] = '見下', [UpMode] = 'one'",
       "QVCONST.MDB の表 [AmountMode]（行番号 1）の列 [Mode] の値が壊れています（整数ではありません）。",
       "集計モード", nullptr},
      {"condition, a column dropped", "ALTER TABLE [SearchMode] DROP COLUMN [EndRcdNo]",
       "QVCONST.MDB の表 [SearchMode] に列 [EndRcdNo] がありません。", "検索条件",
       &CDlgTakeoffMode::m_search},
      {"condition, a text end number", "UPDATE [SearchMode] SET [EndRcdNo] = 'abc'",
       "QVCONST.MDB の表 [SearchMode]（行番号 1）の列 [EndRcdNo] の値が壊れています（整数ではありません）。",
       "検索条件", &CDlgTakeoffMode::m_search},
      {"sort keys, a column dropped", "ALTER TABLE [AmountLoadMode] DROP COLUMN [TypeIndex]",
       "QVCONST.MDB の表 [AmountLoadMode] に列 [TypeIndex] がありません。", "仕分基準",
       &CDlgTakeoffMode::m_sortKeys},
      {"spiral limits, a column dropped", "ALTER TABLE [MethodSPR] DROP COLUMN [Roll]",
       "QVCONST.MDB の表 [MethodSPR] に列 [Roll] がありません。", "スパイラル加工制限",
       &CDlgTakeoffMode::m_spiral},
      {"spiral limits, a blob lap",
       "UPDATE [MethodSPR] SET [JointD] = x'0102' WHERE rowid = (SELECT MAX(rowid) FROM "
       "[MethodSPR])",
       "の列 [JointD] の値が壊れています（整数ではありません）。", "スパイラル加工制限",
       &CDlgTakeoffMode::m_spiral},
  };
  // Each case has its own project, because a dropped column can't be put back for the next one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTakeoffFixture f;
    CCtrlDBWorkFolder work;
    work.m_strFolder = f.fx.ProgramFolder();
    ASSERT_TRUE(work.StoreFolder(f.fx.ProjectFolder()));
    // This first start, on the sound project, supplies the member kinds that SaveCondition needs
    // further down.
    CTakeoffModeApp started;
    ASSERT_TRUE(started.StartUp(f.fx.ProgramFolder()));
    auto db = CDbConnection::Get(f.fx.ProjectDb());
    // The values are all different from 0, so a damaged row wrongly read as zeros, or stored over
    // with them, would show in the comparison at the end.
    db->Exec(
        "INSERT INTO [AmountMode] ([Mode], [Remain], [RDCheck], [SelectMode], [SortMode], "
        "[UpMode]) VALUES (1, 300, 1, 1, 1, 1)");
    dbtest::FillEveryTableAsWritten(*db);
    // The condition, the sort keys and the limits are stored through the program's own classes.
    // Each table needs a row before it is spoiled, or the UPDATE statements of the cases would
    // change nothing and there would be no damage to tell.
    CSearchCondition stored;
    InitSearchCondition(&stored);
    stored.FloorStartIdx = 3;
    CCtrlDBSerachMode condition;
    condition.m_strFolder = f.fx.ProjectFolder();
    ASSERT_TRUE(condition.SaveCondition(&stored, started.Parts));
    CAmountSortKeys keys;
    keys.Keys[0] = 3;
    CCtrlDBAmountLoadMode sortKeys;
    sortKeys.m_strFolder = f.fx.ProjectFolder();
    ASSERT_TRUE(sortKeys.SaveSortKeys(&keys));
    std::vector<CSpiralLimit> limits;
    // Ten sound rows are stored. The blob case spoils the one with the highest rowid, so a reader
    // that stopped checking after the first rows would miss it.
    for (int k = 0; k < kSpiralSizes; ++k) limits.push_back({k, 35, 30, 40, 1.5});
    CCtrlDBMethodSPR spiral;
    spiral.m_strFolder = f.fx.ProjectFolder();
    ASSERT_TRUE(spiral.SaveRows(limits.data(), kSpiralSizes));
    db->Exec(c.spoil);
    // This handle is given up before ReleaseAll, or it would keep the old connection alive past
    // the release.
    db.reset();
    CDbConnection::ReleaseAll();  // the program's next start reaches the project afresh
    // Does the work of AllTables for this case's own project, with one entry for each value. It
    // takes a connection at each call, since the connections are released between the calls.
    auto rows = [&] {
      std::vector<std::string> all;
      auto conn = CDbConnection::Get(f.fx.ProjectDb());
      for (const char* table : {"[AmountMode]", "[AmountLoadMode]", "[MethodSPR]", "[SearchMode]"}) {
        CStatement& st = conn->Prepare(std::string("SELECT * FROM ") + table + " ORDER BY rowid");
        all.push_back(table);
        while (st.Step())
          for (int i = 0; i < st.ColumnCount(); ++i) all.push_back(st.ColumnText(i));
        st.Reset();
      }
      return all;
    };
    // Taken after the damage: the point is that the damaged tables stay exactly as they are, not
    // that they are repaired.
    const auto before = rows();
    ui.messages.clear();

    CTakeoffModeApp app2;
    // Damage in these four tables doesn't stop the program from starting, unlike damage in the
    // floors. It is told where the setting is used.
    ASSERT_TRUE(app2.StartUp(f.fx.ProgramFolder()));
    CDlgTakeoffMode d(app2);
    std::vector<std::string> opened;
    d.SetModalRunner([&](QDialog& sub) {
      opened.push_back(sub.metaObject()->className());
      return int(QDialog::Rejected);
    });
    d.show();
    d.activateWindow();
    // Follows the member pointer to the button of this dialog. The modes' cases click nothing,
    // because their message has come with the opening of the dialog.
    if (c.door) (d.*c.door)->click();
    // Exactly one message in both kinds of case: where a sub-dialog's setting is damaged, the
    // sound modes' row must not be reported as well.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionError);
    EXPECT_EQ(ui.messages[0].text.rfind(std::string(c.setting) + "を読めません。\n" +
                                            f.fx.ProjectDb(),
                                        0),
              0u)
        << ui.messages[0].text;
    EXPECT_NE(ui.messages[0].text.find(c.told), std::string::npos) << ui.messages[0].text;
    EXPECT_TRUE(opened.empty());
    // Damage behind a button leaves the modes usable, so 登録 and the radios stay enabled. They are
    // disabled when the modes' own row is the damaged one.
    EXPECT_EQ(d.m_register->isEnabled(), c.door != nullptr);
    EXPECT_EQ(d.m_sortMode[1]->isEnabled(), c.door != nullptr);
    if (!c.door) {
      // The key must be refused like the disabled button, or F12 would store the unread values
      // over the row. The unchanged message count shows that not even the question was asked.
      Press(d, Qt::Key_F12);
      EXPECT_EQ(ui.messages.size(), 1u) << "no 登録しますか？";
    }
    EXPECT_TRUE(d.isVisible());
    d.reject();
    EXPECT_EQ(rows(), before);
    // The comparison has opened a connection again. It is released before this case's project is
    // destroyed.
    CDbConnection::ReleaseAll();
  }
}

// ---- sort keys ----

TEST_F(TallyModesTest, SortKeysShowTheDefaultsOrTheStoredPriorities) {
  {
    CDlgSortKeys d(t.fx.ProjectFolder());
    for (int i = 0; i < kSortPriorities; ++i) {
      EXPECT_EQ(d.m_key[i]->currentIndex(), i);
      // The defaults sort downwards except at priority 4. The stored rows below read index,
      // direction, key, with 1 for descending, so that priority becomes "4 0 4" and its neighbours
      // "3 1 3" and "5 1 5".
      EXPECT_EQ(d.m_descending[i]->isChecked(), i != 4) << i;
    }
    d.m_register->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(
        Rows("[AmountLoadMode]"),
        (std::vector<std::string>{"0 1 0", "1 1 1", "2 1 2", "3 1 3", "4 0 4", "5 1 5", "6 1 6"}));
  }
  // Rows with "[Index]" 0, 2..7: priority 1 keeps its default, the row with 7 is ignored, and
  // the rows are stored back as 0..6.
  Db()->Exec("DELETE FROM [AmountLoadMode]");
  // The keys run backwards so that they differ from the defaults nearly everywhere. Index 1 is
  // left out and index 7 is one past the last of the seven priorities.
  const int rows[][3] = {{0, 0, 6}, {2, 0, 5}, {3, 1, 4}, {4, 0, 3},
                         {5, 0, 2}, {6, 0, 1}, {7, 0, 0}};  // Index, SortMode, TypeIndex
  for (const auto& r : rows)
    Db()->Exec("INSERT INTO [AmountLoadMode] ([Index], [SortMode], [TypeIndex]) VALUES (?,?,?)",
               {std::int64_t{r[0]}, std::int64_t{r[1]}, std::int64_t{r[2]}});
  dbtest::FillEveryTableAsWritten(*Db());
  CDlgSortKeys d(t.fx.ProjectFolder());
  // The row with index 0 puts key 6 first. Index 1 has no row and keeps its default, key 1
  // descending. Index 6 names key 1 too, and the duplicate is shown and stored back as it is.
  const int shownKeys[] = {6, 1, 5, 4, 3, 2, 1};
  const bool descending[] = {false, true, false, true, false, false, false};
  for (int i = 0; i < kSortPriorities; ++i) {
    EXPECT_EQ(d.m_key[i]->currentIndex(), shownKeys[i]) << i;
    EXPECT_EQ(d.m_descending[i]->isChecked(), descending[i]) << i;
  }
  d.m_register->click();
  EXPECT_EQ(Rows("[AmountLoadMode]"), (std::vector<std::string>{"0 0 6", "1 1 1", "2 0 5", "3 1 4",
                                                                "4 0 3", "5 0 2", "6 0 1"}));
}

TEST_F(TallyModesTest, ClearedPriorityIsLeftOutOfTheResultOrder) {
  CDlgSortKeys d(t.fx.ProjectFolder());
  d.m_clear[2]->click();
  // An index of -1 is a combo box without a choice. It is a valid state to register, not an input
  // error.
  EXPECT_EQ(d.m_key[2]->currentIndex(), -1);
  EXPECT_EQ(ui.beeps, 1);
  d.m_register->click();
  CCtrlDBAmountLoadMode rs;
  rs.m_strFolder = t.fx.ProjectFolder();
  CAmountSortKeys stored;
  ASSERT_TRUE(rs.LoadSortKeys(&stored, dbtest::NoFault()));
  // Six of the seven keys remain, and the gap at priority 2 leaves no empty term or stray comma.
  // [TypeCode] is the default's ascending key, so it alone has no DESC.
  EXPECT_EQ(BuildAmountSortOrder(stored),
            "[PartCode] DESC,[FloorIndex] DESC,[SizeCode] DESC,[TypeCode],[TotalLength] DESC,"
            "[StandardLengthCodeA] DESC");
}

TEST_F(TallyModesTest, SortKeysDeclinedOrCancelledStoreNothing) {
  CDlgSortKeys d(t.fx.ProjectFolder());
  d.show();
  // A changed key makes sure there is something to lose: neither the answer No nor the Escape
  // after it may store the change.
  d.m_key[0]->setCurrentIndex(3);
  ui.QueueAnswer(rbui::Answer::No);
  d.m_register->click();
  EXPECT_TRUE(d.isVisible());
  d.activateWindow();
  Press(d, Qt::Key_Escape);
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_TRUE(Rows("[AmountLoadMode]").empty());
}

// ---- spiral limits ----

TEST_F(TallyModesTest, SpiralDefaultsAreOneRowPerSpiralSize) {
  CDlgSpiralLimit d(t.fx.ProjectFolder(), app.Sizes);
  ASSERT_EQ(d.m_list->GetItemCount(), kSpiralSizes);
  EXPECT_EQ(d.m_list->GetItemText(0, 0), app.Sizes[12].Name);  // the first size with the flag
  for (int k = 0; k < kSpiralSizes; ++k) {
    EXPECT_EQ(d.m_list->GetItemText(k, 1), "35");
    EXPECT_EQ(d.m_list->GetItemText(k, 2), "30");
  }
  // The lap and the added turns are shown once for the whole dialog, yet registering writes them
  // into each row, as the loop below checks.
  EXPECT_EQ(d.m_jointD->text(), "50");
  EXPECT_EQ(d.m_addRoll->text(), "0.5");
  d.m_register->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  const auto once = StoredLimits();
  ASSERT_EQ(once.size(), static_cast<size_t>(kSpiralSizes));
  for (int k = 0; k < kSpiralSizes; ++k)
    EXPECT_EQ(once[static_cast<size_t>(k)], (CSpiralLimit{k, 35, 30, 50, 0.5})) << k;

  // Registering again leaves the same rows.
  CDlgSpiralLimit again(t.fx.ProjectFolder(), app.Sizes);
  again.m_register->click();
  EXPECT_EQ(StoredLimits(), once);
}

TEST_F(TallyModesTest, SpiralRowsBeyondTheSpiralSizesAreRemoved) {
  std::vector<CSpiralLimit> many;
  // Fourteen rows, four more than there are spiral sizes, with weights 10 to 23 so that each row
  // can be recognised by its number.
  for (int k = 0; k < 14; ++k) many.push_back({k, 10 + k, 20, 40, 1.0});
  CCtrlDBMethodSPR rs;
  rs.m_strFolder = t.fx.ProjectFolder();
  ASSERT_TRUE(rs.SaveRows(many.data(), 14));

  CDlgSpiralLimit d(t.fx.ProjectFolder(), app.Sizes);
  EXPECT_EQ(d.m_list->GetItemText(1, 1), "11");
  EXPECT_EQ(d.m_jointD->text(), "40");
  EXPECT_EQ(d.m_addRoll->text(), "1");
  d.m_jointD->setText("45");
  d.m_register->click();
  const auto stored = StoredLimits();
  ASSERT_EQ(stored.size(), static_cast<size_t>(kSpiralSizes));
  // The last row kept is number 9 with its own weight of 10 + 9 = 19. The new lap of 45 has
  // reached it although only the shared field was edited, and rows 10 to 13 are gone.
  EXPECT_EQ(stored[9], (CSpiralLimit{9, 19, 20, 45, 1.0}));
}

TEST_F(TallyModesTest, DoubleClickEditsTheSelectedLineInTheDetailDialog) {
  CDlgSpiralLimit d(t.fx.ProjectFolder(), app.Sizes);
  int details = 0;
  std::function<int(CDlgSpiralDetail&)> answer;
  // Plays the user in the detail dialog: shows it, lets the current `answer` act on it and hands
  // its result to the caller. `answer` is captured by reference, so each part of the test can put
  // in a new one.
  d.SetModalRunner([&](QDialog& sub) {
    ++details;
    auto& detail = static_cast<CDlgSpiralDetail&>(sub);
    detail.show();
    const int result = answer(detail);
    return result;
  });

  // No line is selected, so the detail dialog must not open. `answer` is still empty at this
  // point, and calling it would throw.
  emit d.m_list->DoubleClicked();
  EXPECT_EQ(Texts(), std::vector<std::string>{"エラー:選択が不十分です！"});
  EXPECT_EQ(details, 0);

  d.m_list->selectRow(2);
  // Refused values keep the detail dialog open; then 40 and 25 are accepted.
  answer = [&](CDlgSpiralDetail& detail) {
    EXPECT_EQ(detail.m_weight->text(), "35");
    EXPECT_EQ(detail.m_roll->text(), "30");
    // 101 is just above the range, while the empty text and "abc" are no integers; the two kinds
    // of refusal have different messages. Each must leave the dialog open for another try.
    for (const char* bad : {"101", "", "abc"}) {
      detail.m_weight->setText(bad);
      detail.m_register->click();
      EXPECT_TRUE(detail.isVisible()) << bad;
    }
    detail.m_weight->setText("40");
    detail.m_roll->setText("25");
    detail.m_register->click();
    return detail.result();
  };
  emit d.m_list->DoubleClicked();
  EXPECT_EQ(details, 1);
  EXPECT_EQ(d.m_list->GetItemText(2, 1), "40");
  EXPECT_EQ(d.m_list->GetItemText(2, 2), "25");
  // The detail dialog's 登録 changes the line in the list only. The database is written when the
  // limits dialog itself is registered.
  EXPECT_TRUE(StoredLimits().empty());  // nothing stored before 登録
  const auto texts = Texts();
  // One message for the missing selection and three for the refused values. The accepted values
  // bring none, so the detail dialog closes without asking.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[1], "入力エラー:重量制限：0 から 100 までの整数を入力してください。");
  EXPECT_EQ(texts[2], "入力エラー:重量制限：整数を入力してください。");

  // Ctrl+Shift+F4 and Escape close the detail dialog without a change.
  for (int key : {int(Qt::Key_F4), int(Qt::Key_Escape)}) {
    answer = [&, key](CDlgSpiralDetail& detail) {
      // 99 would be accepted by 登録, so it is the way of closing that keeps it out of the list.
      detail.m_weight->setText("99");
      detail.activateWindow();
      detail.m_weight->setFocus();
      Press(detail, Qt::Key_F3);  // swallowed
      EXPECT_TRUE(detail.isVisible());
      Press(detail, key,
            key == Qt::Key_F4 ? Qt::ControlModifier | Qt::ShiftModifier : Qt::NoModifier);
      EXPECT_FALSE(detail.isVisible());
      return detail.result();
    };
    emit d.m_list->DoubleClicked();
    EXPECT_EQ(d.m_list->GetItemText(2, 1), "40");
  }

  d.m_register->click();
  const auto stored = StoredLimits();
  ASSERT_EQ(stored.size(), static_cast<size_t>(kSpiralSizes));
  EXPECT_EQ(stored[2], (CSpiralLimit{2, 40, 25, 50, 0.5}));
  EXPECT_EQ(stored[3], (CSpiralLimit{3, 35, 30, 50, 0.5}));
}

TEST_F(TallyModesTest, SpiralJointValuesOutOfRangeAreRefused) {
  // The values lie just outside the limits or are missing: 2.5 where 2 is the highest, 100000
  // where 99999 is. One field is wrong in each case, and the single expected message shows that
  // the check stops the registration before the question.
  struct {
    const char* jointD;
    const char* addRoll;
    const char* message;
  } cases[] = {
      {"50", "2.5", "入力エラー:加算基準巻数：0 から 2 までの数値を入力してください。"},
      {"100000", "0.5", "入力エラー:最低継ぎ手長：0 から 99999 までの整数を入力してください。"},
      {"", "0.5", "入力エラー:最低継ぎ手長：整数を入力してください。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jointD + std::string("/") + c.addRoll);
    ui.messages.clear();
    CDlgSpiralLimit d(t.fx.ProjectFolder(), app.Sizes);
    d.show();
    d.m_jointD->setText(c.jointD);
    d.m_addRoll->setText(c.addRoll);
    d.m_register->click();
    EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(StoredLimits().empty());
  }
}

// ---- a store that fails ----

TEST_F(TallyModesTest, ReadOnlyDatabaseShowsTheErrorKeepsTheDialogsOpenAndTheTables) {
  // The tables get rows first, so the comparison at the end would also notice rows that a failed
  // store had deleted before it gave up.
  CAmountSortKeys keys;
  CCtrlDBAmountLoadMode sortRs;
  sortRs.m_strFolder = t.fx.ProjectFolder();
  ASSERT_TRUE(sortRs.SaveSortKeys(&keys));
  AddModeRow({0, 10, 1, 0, 0, 0});
  std::vector<CSpiralLimit> limits(3);
  CCtrlDBMethodSPR spiralRs;
  spiralRs.m_strFolder = t.fx.ProjectFolder();
  ASSERT_TRUE(spiralRs.SaveRows(limits.data(), 3));
  const auto before = AllTables();
  // SQLite then refuses writes on this connection but still reads, so the dialogs open normally
  // and fail only at the store.
  Db()->Exec("PRAGMA query_only = ON");

  // The order counts: the question is asked first, and the error follows once the store has been
  // tried.
  const std::vector<std::string> failed = {"確認:登録しますか？",
                                           std::string("エラー:") + kMsgModesNotStored};
  CDlgTakeoffMode modes(app);
  modes.show();
  modes.m_mode[1]->click();
  modes.m_register->click();
  EXPECT_EQ(Texts(), failed);
  EXPECT_TRUE(modes.isVisible());
  EXPECT_TRUE(modes.m_mode[1]->isChecked());  // as typed

  ui.messages.clear();
  CDlgSortKeys sortKeys(t.fx.ProjectFolder());
  sortKeys.show();
  sortKeys.m_clear[0]->click();
  sortKeys.m_register->click();
  EXPECT_EQ(Texts(), failed);
  EXPECT_TRUE(sortKeys.isVisible());
  EXPECT_EQ(sortKeys.m_key[0]->currentIndex(), -1);

  ui.messages.clear();
  CDlgSpiralLimit spiral(t.fx.ProjectFolder(), app.Sizes);
  spiral.show();
  spiral.m_jointD->setText("60");
  spiral.m_register->click();
  EXPECT_EQ(Texts(), failed);
  EXPECT_TRUE(spiral.isVisible());
  EXPECT_EQ(spiral.m_jointD->text(), "60");

  // Writing is allowed again for the last step. The comparison must find the tables as they were
  // before the three failed stores.
  Db()->Exec("PRAGMA query_only = OFF");
  EXPECT_EQ(AllTables(), before);

  // Once the database can be written again, the same dialog stores what was typed.
  spiral.m_register->click();
  EXPECT_FALSE(spiral.isVisible());
  EXPECT_EQ(StoredLimits().size(), static_cast<size_t>(kSpiralSizes));
  EXPECT_EQ(StoredLimits().front().JointD, 60);
}

// ---- end to end: the modes reach the take-off ----

TEST_F(TallyModesTest, LongerLengthRegisteredHereIsChosenByTheTakeoff) {
  // Only 3,000 and 6,000 mm are enabled; one line of 1,500 mm × 4. Both lengths lose nothing:
  // the shorter takes two bars of 3,000 mm, the longer one bar of 6,000 mm.
  auto ctrl = CDbConnection::Get(t.fx.ControlDb());
  // Every length is switched off before the two wanted ones are enabled, so the lengths the
  // fixture brings along can't win the choice.
  ctrl->Exec("UPDATE [StockMaster] SET [Flag] = 0");
  ctrl->Exec("UPDATE [StockMaster] SET [Flag] = 1 WHERE [Length] = 6000");
  ctrl->Exec("INSERT INTO [StockMaster] ([Length], [Flag]) VALUES (3000, 1)");
  dbtest::FillEveryTableAsWritten(*ctrl);
  CCtrlDBUsingStock use;
  use.m_strFolder = t.fx.ProjectFolder();
  {
    // The inner block closes the recordset before the lines are added and the take-off runs.
    CRecordsetOpen<CCtrlDBUsingStock> open(use);
    use.AddNew();
    use.m_MatrialCode = kSD345;
    use.m_SizeCode = kD13;
    use.m_Length = 3000;
    use.m_Flag = 1;
    use.Update();
  }
  t.AddLines(
      {{kBeam, 2, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 1500, {1500}, 4, -1, 4, 0, 0}});
  // Runs a complete take-off and cuts the chosen stock out of its one result row. Masters, store
  // and run are made anew at each call, so the second run works by what the dialog has stored in
  // between.
  auto stockOfTheRun = [&] {
    t.LoadMasters();
    EXPECT_EQ(t.masters.Stock.Count, 2);
    CSearchCondition condition;
    InitSearchCondition(&condition);
    CTakeoffDbStore store(t.fx.ProgramFolder(), t.fx.ProjectFolder());
    CTakeoffRun run(t.masters, condition, store);
    run.RunToEnd();
    EXPECT_FALSE(run.Failed());
    const auto rows = t.Results();
    EXPECT_EQ(rows.size(), 1u);
    // "| A code, pieces per bar, bars | B code, pieces, bars |"
    const std::string row = rows.empty() ? "" : rows.front();
    // The marker is the total of 4 pieces. Its six characters are skipped and the next 16 are
    // taken, which is the length of "0 2 2 | -1 0 0 |". If the marker is not found the whole row
    // is returned, so the failed comparison shows it.
    const size_t sum = row.find("| 4 | ");
    return sum == std::string::npos ? row : row.substr(sum + 6, 16);
  };
  // No modes are stored yet, and the tie goes to the shorter length: 3,000 / 1,500 gives 2 pieces
  // a bar, and 4 pieces need 2 bars. The -1 says that there is no second length.
  EXPECT_EQ(stockOfTheRun(), "0 2 2 | -1 0 0 |");  // 3,000 mm, 2 pieces per bar, 2 bars

  CDlgTakeoffMode d(app);
  d.show();
  d.m_selectMode[1]->click();  // 長尺選択
  d.m_register->click();
  ASSERT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(Rows("[AmountMode]"), std::vector<std::string>{"0 0 0 1 0 0"});

  // The same line and stock, with only the registered mode changed: 6,000 / 1,500 gives 4 pieces,
  // so one bar is enough.
  EXPECT_EQ(stockOfTheRun(), "1 4 1 | -1 0 0 |");  // 6,000 mm, 4 pieces per bar, 1 bar
}

}  // namespace
