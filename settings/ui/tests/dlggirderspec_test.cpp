// The girder specification dialog on a fixture project, "[MethodGirder]" compared afterwards.
// "登録" replaces the rows in one transaction: a write that fails keeps the old rows and is
// reported, and the dialog stays open.
#include "settings/ui/dlggirderspec.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <set>
#include <typeinfo>

#include "common/db/ctrltables.h"
#include "common/db/girderaddrules.h"
#include "common/db/projectsettings.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/print/testing/qtapp.h"
#include "common/ui/dlggirderaddsetting.h"
#include "common/ui/fieldcheck.h"
#include "common/db/testing/nofault.h"

namespace rbsettings {
namespace {

// Tests the girder specification dialog from the dialog's own control lists, so a control added
// there is covered without a new test. Entries joins the general and the foundation panel, Shown
// and SetShown read and set a control by its kind, and Pattern gives it a value to look for later.
// The dialog shows one variant at a time, 0 or 1, but registering writes a row for both. The
// fixture reads those rows directly by SQL as well as through the loader. An entry's `spec` points
// into a control list and does not own it.
struct CSpecEntry {
  const CGirderSpecControl* spec;
  bool foundation;
};

// The general controls come first, then the foundation ones; a control's place in this list is the
// ordinal given to Pattern. The stored addresses hold only as long as the lists they point into.
std::vector<CSpecEntry> Entries() {
  std::vector<CSpecEntry> all;
  for (const auto& c : GirderSpecGeneralControls()) all.push_back({&c, false});
  for (const auto& c : GirderSpecFoundationControls()) all.push_back({&c, true});
  return all;
}

// The value a control shows, read the way a user sees it.
std::int32_t Shown(CDlgGirderSpec& dlg, const CGirderSpecControl& spec) {
  QWidget* control = dlg.Control(spec.id);
  // The casts are unchecked: each relies on the control's kind matching the widget the dialog made
  // for it.
  switch (spec.kind) {
    case ESpecKind::List: return static_cast<QComboBox*>(control)->currentIndex();
    case ESpecKind::Check: return static_cast<QCheckBox*>(control)->isChecked() ? 1 : 0;
    case ESpecKind::Radio:
      // 0 for the first button of the pair, 1 for the second. With neither chosen the result is
      // -1, so an unset pair cannot pass for the first choice.
      return static_cast<QRadioButton*>(control)->isChecked()                           ? 0
             : static_cast<QRadioButton*>(dlg.Control(spec.secondId))->isChecked() ? 1
                                                                                     : -1;
    // Empty text, or text that is not a whole number, reads as 0 too.
    case ESpecKind::Number: return static_cast<QLineEdit*>(control)->text().toInt();
  }
  return -1;
}

void SetShown(CDlgGirderSpec& dlg, const CGirderSpecControl& spec, std::int32_t value) {
  QWidget* control = dlg.Control(spec.id);
  switch (spec.kind) {
    case ESpecKind::List: static_cast<QComboBox*>(control)->setCurrentIndex(value); break;
    case ESpecKind::Check: static_cast<QCheckBox*>(control)->setChecked(value != 0); break;
    case ESpecKind::Radio:
      // The wanted button of the pair is checked, and the other is not unchecked: an exclusive
      // group does not let its checked button be cleared directly.
      static_cast<QRadioButton*>(dlg.Control(value == 0 ? spec.id : spec.secondId))
          ->setChecked(true);
      break;
    case ESpecKind::Number:
      static_cast<QLineEdit*>(control)->setText(QString::number(value));
      break;
  }
}

// A value of its own for every control of a variant in a round: numbers all distinct, lists,
// boxes and pairs changing from control to control and from round to round.
std::int32_t Pattern(const CGirderSpecControl& spec, int ordinal, int variant, int round) {
  switch (spec.kind) {
    case ESpecKind::List:
      // The remainder keeps the index inside the list: ordinal 4, variant 1 and round 2 make 7,
      // which in a list of three items selects index 1.
      return (ordinal + variant + round) % static_cast<int>(spec.items.size());
    case ESpecKind::Check:
    // The same sum plus one, as 0 or 1: ordinal 4, variant 1 and round 2 make 8, so the box is
    // unticked or the first button chosen.
    case ESpecKind::Radio: return (ordinal + variant + round + 1) % 2;
    // Ordinal 4 of variant 1 in round 2 gives 2000 + 100 + 5 = 2105. The numbers stay distinct
    // while there are no more than 100 entries, as the next variant starts 100 higher, and they
    // lie far below the limit of 100000.
    case ESpecKind::Number: return 1000 * round + 100 * variant + ordinal + 1;
  }
  return 0;
}

class GirderSpecDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { rbprinttest::TestApp(); }
  // The dialog reads `now` at each key, so the time between keys is the test's to set. The step of
  // a second separates its first key from the last one sent to another dialog.
  void Settle(rbui::CSuiteDialog& dialog) {
    dialog.SetKeyClock([this] { return now; });
    now += std::chrono::seconds(1);
    dialog.show();
    dialog.activateWindow();
  }
  static void Key(QWidget& dialog, Qt::Key key) {
    QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key);
  }
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }
  // Takes any query that yields one integer, not only a count; std::get throws if the value has
  // another type.
  std::int64_t Count(const std::string& sql) {
    return std::get<std::int64_t>(Db()->QueryValue(sql));
  }
  // `index` is the variant stored in the row, not the row's position in the table.
  std::int64_t Column(const std::string& column, int index) {
    return Count("SELECT " + column + " FROM [MethodGirder] WHERE [Index] = " +
                 std::to_string(index));
  }
  // Writes one "[MethodGirder]" row of variant `index` with every value `value`.
  void StoreRow(int index, std::int32_t value) {
    // The names and the values grow side by side so that they keep the same order; the second
    // string starts with the bracket that closes the column list. StoreRow(2, 0) gives ([Index],
    // ...) VALUES (2, 0, ...).
    std::string sql = "INSERT INTO [MethodGirder] ([Index]";
    std::string values = ") VALUES (" + std::to_string(index);
    for (const CSpecEntry& e : Entries()) {
      sql += std::string(", ") + e.spec->column;
      values += ", " + std::to_string(value);
    }
    Db()->Exec(sql + values + ")");
  }

  CProjectFixture fx;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  rbtime::CKeyGuard::Clock::time_point now{std::chrono::hours(1)};
};

TEST_F(GirderSpecDialogTest, AnEmptyTableShowsFirstChoicesAndRegisterWritesBothVariants) {
  CDlgGirderSpec dlg(fx.ProjectFolder());
  EXPECT_EQ(dlg.windowTitle().toStdString(), " 梁 仕 様 登 録");
  for (int variant : {0, 1}) {
    dlg.VariantCombo()->setCurrentIndex(variant);
    ASSERT_EQ(dlg.Variant(), variant);
    for (const CSpecEntry& e : Entries()) {
      SCOPED_TRACE(e.spec->id);
      // By kind, 0 is the first list item, an unticked box, the first button of a pair or the
      // number 0.
      EXPECT_EQ(Shown(dlg, *e.spec), 0);
    }
  }
  ui.QueueAnswer(rbui::Answer::No);
  dlg.OnRegister();
  EXPECT_EQ(ui.messages.back().text, rbui::kMsgRegisterAsk);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionConfirm);
  EXPECT_NE(dlg.result(), QDialog::Accepted) << "No keeps the dialog open";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [MethodGirder]"), 0);

  dlg.OnRegister();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // Both variants get a row although neither was edited.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [MethodGirder]"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [MethodGirder] WHERE [Index] = 0"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [MethodGirder] WHERE [Index] = 1"), 1);
}

TEST_F(GirderSpecDialogTest, AThirdVariantIsNotShownAndGoesOnRegister) {
  StoreRow(0, 1);
  // Stored between the other two on purpose: a dialog that took the second row for variant 1,
  // instead of looking at [Index], would show zeros.
  StoreRow(2, 0);
  StoreRow(1, 1);
  CDlgGirderSpec dlg(fx.ProjectFolder());
  for (int variant : {0, 1}) {
    dlg.VariantCombo()->setCurrentIndex(variant);
    for (const CSpecEntry& e : Entries()) {
      SCOPED_TRACE(e.spec->id);
      EXPECT_EQ(Shown(dlg, *e.spec), 1) << "the row of its own variant, not the third";
    }
  }
  dlg.OnRegister();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [MethodGirder] WHERE [Index] = 2"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [MethodGirder]"), 2);
}

TEST_F(GirderSpecDialogTest, ARefusedNumberBlocksTheSwitchAndTheSelectionReturns) {
  CDlgGirderSpec dlg(fx.ProjectFolder());
  auto* field = static_cast<QLineEdit*>(dlg.Control(1776));
  field->setText(QStringLiteral("1.5"));
  // Changing the index makes the dialog check the fields of the variant being left; the refusal
  // has to put the selection back.
  dlg.VariantCombo()->setCurrentIndex(1);
  EXPECT_EQ(dlg.VariantCombo()->currentIndex(), 0);
  // Checked apart from the list's index: if the two disagreed, later edits would go to a variant
  // other than the one on display.
  EXPECT_EQ(dlg.Variant(), 0);
  // Exactly one message: putting the selection back must not check the field and complain a second
  // time.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionInputError);
  EXPECT_EQ(field->text().toStdString(), "1.5") << "the typed text stays for correction";
  EXPECT_EQ(ui.beeps, 0);

  // "登録" is refused the same way and writes nothing.
  dlg.OnRegister();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionInputError);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [MethodGirder]"), 0);
}

// Every number of the panels is a length or a multiple, which the girder batch reads: a negative
// one is refused at 登録 naming its field, no two fields by one name, and nothing is written.
TEST_F(GirderSpecDialogTest, ANegativeLengthIsRefusedNamingItsField) {
  std::set<QString> labels;
  for (const CSpecEntry& e : Entries()) {
    if (e.spec->kind != ESpecKind::Number) continue;
    SCOPED_TRACE(e.spec->column);
    // A new dialog for each field, so that the field under test is the only one out of range and
    // the message can only be about it.
    CDlgGirderSpec dlg(fx.ProjectFolder());
    auto* field = static_cast<QLineEdit*>(dlg.Control(e.spec->id));
    field->setText(QStringLiteral("-1"));
    ui.messages.clear();
    dlg.OnRegister();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionInputError);
    const QString label = dlg.FieldLabel(field);
    // The prefix tells the panels apart, so fields with like names in both still get different
    // labels.
    EXPECT_TRUE(label.startsWith(QString::fromUtf8(e.foundation ? "基礎部 " : "一般部 ")))
        << label.toStdString();
    // insert reports false when the label is already in the set, which means two fields would be
    // named alike.
    EXPECT_TRUE(labels.insert(label).second) << label.toStdString();
    EXPECT_EQ(ui.messages[0].text,
              label.toStdString() + "：0 から 100000 までの整数を入力してください。");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [MethodGirder]"), 0);
  }
  // 0 is a length like any other.
  CDlgGirderSpec dlg(fx.ProjectFolder());
  static_cast<QLineEdit*>(dlg.Control(2540))->setText(QStringLiteral("0"));
  ui.messages.clear();
  dlg.OnRegister();
  EXPECT_EQ(Column("[GUS0]", 0), 0);
}

TEST_F(GirderSpecDialogTest, AReadOnlyProjectKeepsItsRowsAndTheFailureIsShown) {
  StoreRow(0, 1);
  StoreRow(1, 1);
  // Taken before the edit and compared whole afterwards, so a change to either variant shows.
  const CGirderMethodBlock before = LoadGirderMethod(fx.ProjectFolder(), dbtest::NoFault());
  CDlgGirderSpec dlg(fx.ProjectFolder());
  static_cast<QLineEdit*>(dlg.Control(2540))->setText(QStringLiteral("77"));
  // Set only once the dialog has loaded its rows, so that the write is the step that fails.
  Db()->Exec("PRAGMA query_only = ON");
  dlg.OnRegister();
  Db()->Exec("PRAGMA query_only = OFF");
  EXPECT_NE(dlg.result(), QDialog::Accepted) << "the dialog stays open";
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, rbui::kMsgRegisterFailed);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionError);
  EXPECT_EQ(LoadGirderMethod(fx.ProjectFolder(), dbtest::NoFault()), before);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [MethodGirder]"), 2);
}

TEST_F(GirderSpecDialogTest, KeysOfTheDialogAndOfItsExtraThicknessSettings) {
  CDlgGirderSpec dlg(fx.ProjectFolder());
  std::vector<std::string> opened;
  // Starts at a value no count can have, so the check below fails if the runner never reaches the
  // count.
  int addRuleRows = -1;
  // The child dialog has to be operated in here, as this call stands for its whole modal run; the
  // value returned is what the girder dialog receives as its result.
  dlg.SetModalRunner([&](QDialog& d) {
    opened.push_back(typeid(d).name());
    auto* add = dynamic_cast<CDlgGirderAddSetting*>(&d);
    // Any other dialog is only noted in `opened` and answered as cancelled.
    if (add == nullptr) return static_cast<int>(QDialog::Rejected);
    Settle(*add);
    Key(*add, Qt::Key_F12);
    EXPECT_TRUE(ui.messages.empty()) << "F12 does nothing in the extra-thickness settings";
    EXPECT_TRUE(add->isVisible());
    static_cast<QPushButton*>(add->Control(1))->click();
    EXPECT_EQ(ui.messages.back().text, rbui::kMsgRegisterAsk);
    // Counted while the girder dialog is still open and unregistered, which shows that the rules
    // do not wait for its own registration.
    addRuleRows = static_cast<int>(Count("SELECT COUNT(*) FROM [MethodGirderAddition]"));
    return add->result();
  });
  Settle(dlg);
  // Keys without a function here: none may open a dialog, ask a question or close the window.
  for (Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F11}) Key(dlg, key);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(dlg.isVisible());
  Key(dlg, Qt::Key_F10);
  EXPECT_EQ(opened, (std::vector<std::string>{typeid(CDlgGirderAddSetting).name()}));
  EXPECT_EQ(addRuleRows, kGirderAddRuleCount);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [MethodGirder]"), 0) << "the rules are written alone";

  // Enter moves the focus; a second Enter within 150 ms presses "登録"; F12 too.
  ui.messages.clear();
  dlg.Control(1776)->setFocus();
  Key(dlg, Qt::Key_Return);
  EXPECT_EQ(dlg.focusWidget(), dlg.Control(1775));
  ui.QueueAnswer(rbui::Answer::No);
  // No time has passed since the first Enter, so this one asks instead of moving the focus again.
  Key(dlg, Qt::Key_Return);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, rbui::kMsgRegisterAsk);
  // Sets F12 well apart from the two Enters, so it is judged as a key of its own.
  now += std::chrono::seconds(1);
  Key(dlg, Qt::Key_F12);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [MethodGirder]"), 2);

  CDlgGirderSpec other(fx.ProjectFolder());
  Settle(other);
  static_cast<QLineEdit*>(other.Control(1790))->setText(QStringLiteral("55"));
  // Remembered so that only the beep caused by Escape is counted.
  const int beeps = ui.beeps;
  Key(other, Qt::Key_Escape);
  EXPECT_EQ(other.result(), QDialog::Rejected);
  EXPECT_EQ(ui.beeps, beeps + 1);
  // The typed 55 is dropped: the row keeps the 0 registered by the first dialog.
  EXPECT_EQ(LoadGirderMethod(fx.ProjectFolder(), dbtest::NoFault()).G[0][GirderMethodPos::GOS0], 0);
}

// Every control of both variants set to a value of its own and registered; each column of each
// variant read back by name, and the block read back by the loader the girder program uses: no
// control is bound to another value, and the edits of a variant survive the switch to the other.
TEST_F(GirderSpecDialogTest, EveryControlOfBothVariantsReachesItsOwnColumn) {
  const std::vector<CSpecEntry> entries = Entries();
  // Each round after the first opens on the rows of the one before, and every expected value has
  // moved on, numbers by 1000, so a value merely left over does not match.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    CDlgGirderSpec dlg(fx.ProjectFolder());
    for (int variant : {0, 1}) {
      dlg.VariantCombo()->setCurrentIndex(variant);
      for (size_t i = 0; i < entries.size(); ++i)
        SetShown(dlg, *entries[i].spec, Pattern(*entries[i].spec, static_cast<int>(i), variant,
                                                round));
    }
    // Switching back makes the dialog keep the edits of variant 1 and leaves that variant off the
    // screen during registration, so both the shown and the hidden one must be written.
    dlg.VariantCombo()->setCurrentIndex(0);
    for (size_t i = 0; i < entries.size(); ++i)
      EXPECT_EQ(Shown(dlg, *entries[i].spec), Pattern(*entries[i].spec, static_cast<int>(i), 0,
                                                      round))
          << "variant 0 kept across the switch: " << entries[i].spec->id;
    dlg.OnRegister();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);

    const CGirderMethodBlock block = LoadGirderMethod(fx.ProjectFolder(), dbtest::NoFault());
    for (int variant : {0, 1}) {
      for (size_t i = 0; i < entries.size(); ++i) {
        const CGirderSpecControl& spec = *entries[i].spec;
        SCOPED_TRACE(spec.column);
        const std::int32_t want = Pattern(spec, static_cast<int>(i), variant, round);
        EXPECT_EQ(Column(spec.column, variant), want);
        // The loaded block is indexed by variant, then by the control's position; foundation and
        // general values lie in separate arrays, and a position has meaning only within its own.
        const std::int32_t* values =
            entries[i].foundation ? block.B[variant] : block.G[variant];
        EXPECT_EQ(values[spec.position], want);
      }
    }
  }
}

}  // namespace
}  // namespace rbsettings
