// The project-settings dialogs on the offscreen platform: what they show, what their buttons and
// keys do, and what the database holds afterwards. Sub-dialogs are answered through the modal
// runner; message boxes by the recorder.
//
// A register whose write fails is reported and the dialog stays open with the edits, never
// closed as if it had saved.
#include <gtest/gtest.h>

#include <QComboBox>
#include <memory>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/db/database.h"
#include "common/db/testing/tabletexts.h"
#include "common/ui/settinglistctrl.h"
#include "common/ui/tests/qtapp.h"
#include "launcher/dlgfloorlist.h"
#include "launcher/dlgspanlist.h"
#include "launcher/projectsettings.h"
#include "launcher/tests/launcherfixture.h"
#include "common/db/testing/nofault.h"
#include "common/db/testing/filledcolumns.h"

namespace rblaunch {
namespace {

class SettingsDialogTest : public rblaunchtest::CLauncherFixture {
 protected:
  SettingsDialogTest() { rbuitest::App(); }
  std::shared_ptr<CDbConnection> Project() { return CDbConnection::Get(project.ProjectDb()); }
  // The table name is pasted into the SQL as it stands, so callers pass it with its brackets. A
  // result that is no 64-bit integer makes std::get throw and fails the test.
  std::int64_t Count(const std::string& table) {
    return std::get<std::int64_t>(Project()->QueryValue("SELECT COUNT(*) FROM " + table));
  }
  // Makes each later INSERT into the table fail while reads and deletes still work, so a register
  // that had removed the old rows first must roll back to keep them. The table has to exist, rows
  // a test needs must go in before this call, and the fixed trigger name allows one call per
  // database.
  void FailInsert(const std::string& table) {
    Project()->Exec("CREATE TRIGGER fail_insert BEFORE INSERT ON " + table +
                    " BEGIN SELECT RAISE(ABORT, 'refused'); END");
  }
  // Keys within 150 ms of opening are guarded; the fake clock is past that.
  void Settle(rbui::CSuiteDialog& dialog) {
    dialog.SetKeyClock(clock.Fn());
    clock.Advance(1000);
    dialog.show();
  }
  // The key goes to the focused child, as a real key press would, and reaches the dialog only if
  // that child leaves it unhandled; without a focused child the dialog gets it directly.
  static void Key(QWidget& dialog, Qt::Key key) {
    QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key);
  }
  // Replaces the selection rather than adding to it, so the list ends up with exactly the given
  // rows selected, whatever an earlier step had left.
  static void Select(rbui::CSettingListCtrl* list, std::initializer_list<int> rows) {
    list->clearSelection();
    for (int row : rows)
      list->selectionModel()->select(list->model()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  static std::vector<std::string> RowTexts(rbui::CSettingListCtrl* list, int row) {
    std::vector<std::string> texts;
    for (int c = 0; c < list->columnCount(); ++c) texts.push_back(list->GetItemText(row, c));
    return texts;
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages) texts.push_back(m.text);
    return texts;
  }
  // A fixture member, so it outlives the dialogs that the test bodies construct and hand it to.
  rbuitest::CFakeClock clock;
};

// ---- floors ----

TEST_F(SettingsDialogTest, FloorListShowsFiftyOneSlotsOfAnEmptyProject) {
  CDlgFloorList dialog(project.ProjectFolder());
  // Slots run from 0 to 50: slot 0 is the GL reference level and the rest are numbered floors,
  // which makes 51 rows even with nothing stored.
  ASSERT_EQ(dialog.List()->GetItemCount(), 51);
  EXPECT_EQ(RowTexts(dialog.List(), 0),
            (std::vector<std::string>{" GL ±", "", "     0 mm", "普通210未満"}));
  EXPECT_EQ(RowTexts(dialog.List(), 50),
            (std::vector<std::string>{"   50", "", "     0 mm", "普通210未満"}));
}

TEST_F(SettingsDialogTest, FloorEditDeleteAndRegisterWriteFiftyOneRows) {
  CDlgFloorList dialog(project.ProjectFolder());
  Settle(dialog);
  // The runner takes the place of the modal loop: it fills in the fields, lets accept() run the
  // field checks and returns the result. Had a check refused the input, the result would not be
  // Accepted and the row below would stay unchanged.
  dialog.SetModalRunner([](QDialog& d) {
    auto& detail = dynamic_cast<CDlgFloorDetail&>(d);
    EXPECT_EQ(detail.findChild<QLineEdit*>("edit1097")->text().toStdString(), "    2");
    detail.NameEdit()->setText(QStringLiteral("2F"));
    detail.LevelEdit()->setText(QStringLiteral("4200"));
    detail.ConcreteList()->setCurrentIndex(2);
    detail.accept();
    return detail.result();
  });
  Select(dialog.List(), {2});
  dialog.OnEdit();
  EXPECT_EQ(RowTexts(dialog.List(), 2),
            (std::vector<std::string>{"    2", "2F", "  4200 mm", "普通270以上"}));

  Select(dialog.List(), {5, 6});
  // No answer is queued here or for F12 below, and both actions go ahead, so the recorder's
  // default answer counts as yes.
  Key(dialog, Qt::Key_F8);  // asks, then clears both
  EXPECT_EQ(RowTexts(dialog.List(), 6),
            (std::vector<std::string>{"    6", "", "     0 mm", "普通270未満"}));

  Key(dialog, Qt::Key_F12);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, "登録しますか？");
  EXPECT_EQ(ui.messages.back().caption, "階層登録");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  // Registering writes the whole table, not just the changed slots: one floor edited and two
  // cleared still give 51 rows.
  EXPECT_EQ(Count("[FloorInfo]"), 51);
  const CFloorTable stored = LoadFloorTable(project.ProjectFolder(), dbtest::NoFault());
  EXPECT_EQ(stored.FloorName[2], "2F");
  EXPECT_EQ(stored.FloorLevel[2], 4200);
  // Slot 5 was cleared, and the class 1 that clearing leaves is what gets stored, not 0.
  EXPECT_EQ(stored.ConcreteIndex[5], 1);
}

TEST_F(SettingsDialogTest, FloorRegisterThatCannotWriteStaysOpenWithTheEdits) {
  // This row goes in before the trigger is set, which would refuse it, and before the dialog is
  // constructed, which is when the table is loaded.
  Project()->Exec("INSERT INTO [FloorInfo] VALUES (0, 'GL', 0, 0)");
  FailInsert("[FloorInfo]");
  CDlgFloorList dialog(project.ProjectFolder());
  Settle(dialog);
  Select(dialog.List(), {0});
  // Answers are queued just before the action that asks, one for each question, so the delete and
  // the register each take their own.
  ui.QueueAnswer(rbui::Answer::Yes);  // delete
  dialog.OnDelete();
  ui.QueueAnswer(rbui::Answer::Yes);  // register
  dialog.OnRegister();
  ASSERT_EQ(ui.messages.back().text, rbui::kMsgRegisterFailed);
  EXPECT_EQ(ui.messages.back().caption, "エラー");
  EXPECT_TRUE(dialog.isVisible());
  // The two sides must now differ: the dialog still holds the cleared name, while the database
  // still has its one row with the name GL. An empty table here would mean that the old rows were
  // deleted without the insert being undone.
  EXPECT_EQ(dialog.Table().FloorName[0], "");
  EXPECT_EQ(Count("[FloorInfo]"), 1);
  EXPECT_EQ(LoadFloorTable(project.ProjectFolder(), dbtest::NoFault()).FloorName[0], "GL");
}

// A stored setting a dialog cannot read (a value not of its column's kind, a column of the
// table's first layout dropped) is told when the dialog opens, with the setting, the file and
// the damage, and 登録 stores nothing over it: the cleared slots shown instead never replace the
// stored rows.
TEST_F(SettingsDialogTest, ASettingThatCannotBeReadIsToldAndNeverStoredOver) {
  // The column `told` holds only the part of the message that names the damage; the start of the
  // message is checked separately because it contains the path of the database.
  const struct {
    const char* name;
    const char* spoil;
    const char* told;
  } cases[] = {
      {"floors, a text level", "UPDATE [FloorInfo] SET [FloorLevel] = '4m'",
       "の列 [FloorLevel] の値が壊れています（整数ではありません）。"},
      {"floors, a column dropped", "ALTER TABLE [FloorInfo] DROP COLUMN [ConcreteIndex]",
       "QVCONST.MDB の表 [FloorInfo] に列 [ConcreteIndex] がありません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Project()->Exec("DROP TABLE IF EXISTS [FloorInfo]");  // whole again for each case
    // The second case drops a column, so the table is built anew from its own definition instead
    // of being emptied.
    Project()->Exec(CCtrlDBFloorInfo().CreateTableSQL());
    dbtest::FillEveryTableAsWritten(*Project());
    Project()->Exec("INSERT INTO [FloorInfo] VALUES (0, 'GL', 0, 0), (1, '1F', 3000, 1)");
    // SQLite does not refuse a text such as '4m' in an ordinary integer column but keeps it as
    // text, so the damage can be stored without an error and shows up only on reading.
    Project()->Exec(c.spoil);
    CDbConnection::ReleaseAll();  // opened afresh, as the dialog's program opens it
    ui.messages.clear();
    // Project() is asked on each call instead of keeping the connection, because ReleaseAll lies
    // between the spoiling and the later reads.
    const auto rows = [&] { return dbtest::TableTexts(*Project(), "[FloorInfo]"); };
    const auto before = rows();
    {
      CDlgFloorList dialog(project.ProjectFolder());
      // The table is read in the constructor, so the message is there before the dialog is shown.
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].caption, "エラー");
      // rfind with position 0 can match only at the start, so a result of 0 means that the text
      // begins with this prefix.
      EXPECT_EQ(ui.messages[0].text.rfind("階層情報を読めません。\n" + project.ProjectDb(), 0),
                0u)
          << ui.messages[0].text;
      EXPECT_NE(ui.messages[0].text.find(c.told), std::string::npos) << ui.messages[0].text;
      Settle(dialog);
      Key(dialog, Qt::Key_F12);
      ASSERT_EQ(ui.messages.size(), 2u) << "told again, no 登録しますか？";
      EXPECT_EQ(ui.messages[1].text, ui.messages[0].text);
      EXPECT_TRUE(dialog.isVisible());
    }
    // Compared as texts of the whole table, so the spoiled value itself must also have survived
    // the refused register.
    EXPECT_EQ(rows(), before);
    CDbConnection::ReleaseAll();
  }
}

TEST_F(SettingsDialogTest, FloorEscapeDropsEditsWithoutAsking) {
  CDlgFloorList dialog(project.ProjectFolder());
  Settle(dialog);
  Select(dialog.List(), {1});
  dialog.OnDelete();
  // Deleting asks a question of its own, so the count is taken after it; only a question raised by
  // Escape would change it. The span list behaves otherwise and asks once something was changed.
  const size_t asked = ui.messages.size();
  Key(dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(ui.messages.size(), asked);
  EXPECT_EQ(Count("[FloorInfo]"), 0);
}

// The three cases answer differently: no row gives an error message, two rows give just a beep,
// and one row opens the detail dialog.
TEST_F(SettingsDialogTest, ListEditNeedsExactlyOneRow) {
  CDlgFloorList dialog(project.ProjectFolder());
  int opened = 0;
  // Counts the openings and returns Rejected, so no row is changed and the same dialog can serve
  // all three cases.
  dialog.SetModalRunner([&](QDialog&) {
    ++opened;
    return int(QDialog::Rejected);
  });
  dialog.List()->clearSelection();
  dialog.OnEdit();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "選択が不十分です！");
  EXPECT_EQ(ui.messages[0].caption, "エラー");
  Select(dialog.List(), {1, 2});
  dialog.OnEdit();
  // The count covers both refused calls, so the message for the empty selection has added no beep
  // to it.
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(opened, 0);
  Select(dialog.List(), {3});
  dialog.OnEdit();
  EXPECT_EQ(opened, 1);
}

// The name limit of 10 counts a full-width character as two: ＰＨ１２３ is 5 * 2 = 10 and passes, and
// one more half-width F makes 11 and is refused. The UTF-8 length does not matter, as those five
// characters already take 15 bytes there.
TEST_F(SettingsDialogTest, FloorDetailChecksItsFields) {
  struct Case {
    const char* name;
    const char* level;
    bool accepted;
    const char* message;
  } cases[] = {
      {"ＰＨ１階", "3500", true, nullptr},   // 8 bytes
      {"ＰＨ１２３", "0", true, nullptr},    // 10 bytes
      {"ＰＨ１２３F", "0", false, "階層名称：10 文字（半角）以内で入力してください。"},
      {"1F", "35.5", false, "階高/基準：整数を入力してください。"},
      {"1F", "-99999", true, nullptr},  // no range on the level
  };
  for (const Case& c : cases) {
    ui.messages.clear();
    // The class 7 given here comes back as -1 from ConcreteIndex() in the accepted cases, which
    // shows that an unknown class is neither kept nor turned into class 0.
    CDlgFloorDetail detail(" GL ±", 0, "", 7);  // a class outside 0..2: nothing chosen
    detail.NameEdit()->setText(QString::fromUtf8(c.name));
    detail.LevelEdit()->setText(QString::fromUtf8(c.level));
    detail.accept();
    EXPECT_EQ(detail.result() == QDialog::Accepted, c.accepted) << c.name << " " << c.level;
    if (c.message) {
      ASSERT_EQ(ui.messages.size(), 1u) << c.name;
      EXPECT_EQ(ui.messages[0].text, c.message);
    } else {
      EXPECT_EQ(detail.Name(), c.name);
      EXPECT_EQ(detail.Level(), std::atoi(c.level));
      EXPECT_EQ(detail.ConcreteIndex(), -1);
    }
  }
}

TEST_F(SettingsDialogTest, EnterOnTheListOpensTheRowAndOnRegisterPressesIt) {
  CDlgFloorList dialog(project.ProjectFolder());
  Settle(dialog);
  int opened = 0;
  dialog.SetModalRunner([&](QDialog&) {
    ++opened;
    return int(QDialog::Rejected);
  });
  QTest::qWait(200);  // the Enter guard counts from the dialog's construction on a real clock
  dialog.activateWindow();
  dialog.List()->setFocus();
  // One row must be selected before Enter, since the edit it triggers refuses an empty or multiple
  // selection.
  Select(dialog.List(), {4});
  QTest::keyClick(dialog.List(), Qt::Key_Return);
  EXPECT_EQ(opened, 1);

  QTest::qWait(200);
  dialog.Button(1)->setFocus();
  // Answering no keeps the dialog open, so the question itself is the proof that Enter reached the
  // register button and not the list's edit.
  ui.QueueAnswer(rbui::Answer::No);
  QTest::keyClick(dialog.Button(1), Qt::Key_Return);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, "登録しますか？");
  EXPECT_TRUE(dialog.isVisible());
}

// ---- ranges ----

// A span of -500 mm or a negative storey height is not accepted without a word: the
// detail refuses it naming the field and keeps the dialog open, and a register of a table that
// holds one (an older project) names it and writes nothing.
TEST_F(SettingsDialogTest, SpansAndStoreyHeightsOutsideTheRangeTableAreRefused) {
  // The label decides which field is checked and how it is named: " GL ±" is a reference level
  // (基準) and may be negative, as -1500 shows, while a numbered floor is a storey height (階高) and
  // may be 0 but not -500. Blanks before the label are dropped in the message, so "    3" is
  // reported as 階高(3).
  const struct {
    const char* name;
    bool floor;
    const char* label;
    const char* typed;
    const char* says;  // empty: accepted
  } cases[] = {
      {"reference level below GL", true, " GL ±", "-1500", ""},
      {"storey height", true, "    3", "3500", ""},
      {"storey height 0 (no floor)", true, "    3", "0", ""},
      {"storey height negative", true, "    3", "-500", "階高(3) -500"},
      {"storey height 200 m", true, "    3", "200000", "階高(3) 200000"},
      {"reference level far off", true, " GL ±", "-200000", "基準(GL ±) -200000"},
      {"span", false, "X02", "6000", ""},
      {"span -500", false, "X02", "-500", "ｽﾊﾟﾝ長(X02) -500"},
      {"span 200 m", false, "Y03", "200000", "ｽﾊﾟﾝ長(Y03) 200000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    // Both detail types share this base, so the checks below are written once. The edit field is
    // fetched before the move because its accessor belongs to the concrete type; the pointer stays
    // valid, since moving a unique_ptr does not move the dialog.
    std::unique_ptr<CSettingDetailDialog> detail;
    QLineEdit* edit = nullptr;
    if (c.floor) {
      auto floor = std::make_unique<CDlgFloorDetail>(c.label, 0, "", 0);
      edit = floor->LevelEdit();
      detail = std::move(floor);
    } else {
      auto span = std::make_unique<CDlgSpanDetail>(c.label, 0, "", false);
      edit = span->LengthEdit();
      detail = std::move(span);
    }
    edit->setText(QString::fromUtf8(c.typed));
    detail->accept();
    if (std::string(c.says).empty()) {
      EXPECT_EQ(detail->result(), QDialog::Accepted);
      EXPECT_TRUE(ui.messages.empty());
      // An accepted value must raise no message, so the checks for a refusal do not apply.
      continue;
    }
    EXPECT_NE(detail->result(), QDialog::Accepted);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find(c.says), std::string::npos) << ui.messages[0].text;
  }

  // A stored value out of range: the register names it and writes nothing.
  Project()->Exec("INSERT INTO [SpanInfo] ([XYIndex], [FloorIndex], [SpanName], [SpanLength]) "
                  "VALUES (1, 4, 'X5', -500)");
  dbtest::FillEveryTableAsWritten(*Project());
  CDlgSpanList spans(project.ProjectFolder());
  Settle(spans);
  // Drops whatever was told up to here, so the messages checked below come from the register
  // alone.
  ui.messages.clear();
  spans.OnRegister();
  ASSERT_FALSE(ui.messages.empty());
  // The stored index 4 is counted from 0, so the message names it X05; XYIndex 1 is the X
  // direction.
  EXPECT_NE(ui.messages.back().text.find("ｽﾊﾟﾝ長(X05) -500"), std::string::npos);
  EXPECT_TRUE(spans.isVisible());
  // Still the one row inserted above: a register that went through would have left 102.
  EXPECT_EQ(Count("[SpanInfo]"), 1);
}

// ---- spans ----

TEST_F(SettingsDialogTest, SpanListShowsXFirstAndSwitchesDirection) {
  CDlgSpanList dialog(project.ProjectFolder());
  ASSERT_EQ(dialog.List()->GetItemCount(), 51);
  EXPECT_EQ(RowTexts(dialog.List(), 0), (std::vector<std::string>{"X01", "", "開始位置"}));
  EXPECT_EQ(RowTexts(dialog.List(), 50), (std::vector<std::string>{"X51", "", "     0 mm"}));
  // This button switches the direction; the list is then filled with the Y slots in place of the X
  // slots.
  dialog.Button(1094)->click();
  EXPECT_EQ(dialog.Direction(), kDirectionY);
  EXPECT_EQ(RowTexts(dialog.List(), 1), (std::vector<std::string>{"Y02", "", "     0 mm"}));
}

TEST_F(SettingsDialogTest, SpanEditsOfBothDirectionsAreRegisteredAs102Rows) {
  CDlgSpanList dialog(project.ProjectFolder());
  Settle(dialog);
  // Starts as the opposite of what the first edit expects, so the check fails if the runner is
  // never called.
  bool lengthEnabled = true;
  std::string name = "X1";
  const char* length = "0";
  // Name and length are captured by reference, so the values changed before the second edit are
  // the ones typed then.
  dialog.SetModalRunner([&](QDialog& d) {
    auto& detail = dynamic_cast<CDlgSpanDetail&>(d);
    lengthEnabled = detail.LengthEdit()->isEnabled();
    detail.NameEdit()->setText(QString::fromStdString(name));
    detail.LengthEdit()->setText(QString::fromUtf8(length));
    detail.accept();
    return detail.result();
  });
  Select(dialog.List(), {0});
  dialog.OnEdit();
  EXPECT_FALSE(lengthEnabled) << "the start position has no length of its own";
  EXPECT_EQ(RowTexts(dialog.List(), 0), (std::vector<std::string>{"X01", "X1", "開始位置"}));

  // The switch must not lose the X name entered above: it is registered with the Y edit and
  // checked at the end.
  dialog.OnSwitch();
  name = "Y2";
  length = "6300";
  Select(dialog.List(), {1});
  dialog.OnEdit();
  EXPECT_TRUE(lengthEnabled);
  EXPECT_EQ(RowTexts(dialog.List(), 1), (std::vector<std::string>{"Y02", "Y2", "  6300 mm"}));

  Key(dialog, Qt::Key_F12);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Both directions are written whichever one is on show: 2 * 51 = 102 rows.
  EXPECT_EQ(Count("[SpanInfo]"), 102);
  const CSpanTable stored = LoadSpanTable(project.ProjectFolder(), dbtest::NoFault());
  EXPECT_EQ(stored.Span[kDirectionX][0], (CSpanEntry{"X1", 0}));
  EXPECT_EQ(stored.Span[kDirectionY][1], (CSpanEntry{"Y2", 6300}));
}

// An unchanged list closes on Escape without a question. After a delete it asks: no keeps the
// dialog open, yes closes it and nothing is written.
TEST_F(SettingsDialogTest, SpanEscapeAsksOnlyAfterChanges) {
  {
    CDlgSpanList dialog(project.ProjectFolder());
    Settle(dialog);
    Key(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(ui.messages.empty());
  }
  CDlgSpanList dialog(project.ProjectFolder());
  Settle(dialog);
  Select(dialog.List(), {3});
  dialog.OnDelete();
  ASSERT_TRUE(dialog.Modified());
  ui.QueueAnswer(rbui::Answer::No);
  Key(dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(ui.messages.back().text, "編集されたデータがあります。\n保存せずに中断しますか？");
  ui.QueueAnswer(rbui::Answer::Yes);
  // The cancel button takes the same way as Escape, so this time the queued yes closes the dialog.
  dialog.Button(2)->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(Count("[SpanInfo]"), 0);
}

TEST_F(SettingsDialogTest, SpanRegisterThatCannotWriteStaysOpen) {
  FailInsert("[SpanInfo]");
  CDlgSpanList dialog(project.ProjectFolder());
  Settle(dialog);
  // Nothing was edited, yet the register still writes its rows and so runs into the trigger.
  dialog.OnRegister();
  EXPECT_EQ(ui.messages.back().text, rbui::kMsgRegisterFailed);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace rblaunch
