// The method-setting program's form on a fixture project: every column shown and written back
// unchanged when nothing is edited, a negative length refused with the field named, 中断 asking
// only after an edit, 初期値, and a failed write reported with the row kept.
#include "settings/ui/dlgmethodspecs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "common/db/settingsdefaults.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/print/testing/qtapp.h"
#include "common/ui/settingsdialog.h"

namespace rbsettings {
namespace {

// Runs one form class over the column tables that FindSpecTable returns for a program name. A test
// opens the form on a row of values, edits fields by index, then registers, cancels or takes the
// defaults, and compares the whole table as text through Rows. The index is the field's position
// in the table's list and is the same for the form and the row values. Registering is the only
// step of the form that may change the table.
class MethodSpecsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { rbprinttest::TestApp(); }
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }
  // The table's rows, every column, as text.
  std::string Rows(const char* table) {
    // An empty table gives an empty string, which the tests use to show that nothing was saved.
    // Integers and doubles are written out, doubles with six decimals; a value of another type
    // leaves just its comma.
    auto rs = MakeProjectRecordset(table);
    rs->m_strFolder = fx.ProjectFolder();
    std::string text;
    rs->ScanRows([&] {
      for (const CDbValue& v : RowValues(*rs)) {
        if (const auto* i = std::get_if<std::int64_t>(&v)) text += std::to_string(*i);
        if (const auto* d = std::get_if<double>(&v)) text += std::to_string(*d);
        text += ",";
      }
      text += "\n";
    });
    return text;
  }
  // A row whose every column differs from its neighbours' and lies inside its range.
  void WriteDistinctRow(const CSpecTable& t) {
    CSpecValues values;
    for (const CSpecField& f : t.fields) {
      const double span = f.maximum - f.minimum;
      // values.size() is the index of the field being made, as the value is added last. For a
      // range of 0 to 9 the third field gets fmod(2 * 7 + 1, 10) = 5. Dividing by span + 1 lets
      // the maximum itself occur.
      double v = f.minimum + std::fmod(static_cast<double>(values.size()) * 7 + 1, span + 1);
      // Adds a half so that a lost fraction would show, but only where it fits: with a maximum of
      // 9, 5 becomes 5.5 and 9 stays 9.
      if (f.decimals > 0) v += 0.5 > f.maximum - v ? 0 : 0.5;
      values.push_back(v);
    }
    SaveSpecRow(fx.ProjectFolder(), t, values);
  }

  CProjectFixture fx;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
};

TEST_F(MethodSpecsDialogTest, EveryColumnIsShownAndSavedBackUnchanged) {
  for (const char* program : {"OverallSpecs", "ColumnSpecs", "FootingSpecs", "DeckSpecs"}) {
    SCOPED_TRACE(program);
    const CSpecTable& t = *FindSpecTable(program);
    WriteDistinctRow(t);
    const std::string before = Rows(t.table);
    const CSpecRow row = LoadSpecRow(fx.ProjectFolder(), t);
    CDlgMethodSpecs dlg(t, fx.ProjectFolder(), row.values);
    for (size_t i = 0; i < t.fields.size(); ++i) {
      const int n = static_cast<int>(i);
      // A field is either a list or an edit box, and FieldChoice is null for the latter. For a
      // list the stored value is the index of the chosen item.
      if (dlg.FieldChoice(n)) {
        EXPECT_EQ(dlg.FieldChoice(n)->currentIndex(), static_cast<int>(row.values[i]));
      } else {
        EXPECT_NEAR(dlg.FieldEdit(n)->text().toDouble(), row.values[i], 1e-9) << t.fields[i].column;
      }
    }
    // The recorder is shared by all four programs, so it is emptied for the count of one below to
    // mean this form's question.
    ui.messages.clear();
    dlg.OnRegister();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, rbui::kMsgRegisterAsk);
    EXPECT_EQ(Rows(t.table), before);
  }
}

TEST_F(MethodSpecsDialogTest, ANegativeLengthIsRefusedWithTheFieldNamed) {
  const CSpecTable& t = *FindSpecTable("FootingSpecs");
  CDlgMethodSpecs dlg(t, fx.ProjectFolder(), DefaultSpecValues(t));
  dlg.FieldEdit(7)->setText(QStringLiteral("-10"));  // "[UnderSpace]"
  dlg.OnRegister();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionInputError);
  EXPECT_NE(ui.messages[0].text.find("はかま筋下部のかぶり"), std::string::npos);
  // No row at all was written, not even for the fields that were valid.
  EXPECT_EQ(Rows(t.table), "");
  // Text that is no number is named too.
  ui.messages.clear();
  // The second character is the letter O, not a zero.
  dlg.FieldEdit(7)->setText(QStringLiteral("7O"));
  dlg.OnRegister();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("はかま筋下部のかぶり"), std::string::npos);
}

TEST_F(MethodSpecsDialogTest, CancelAsksOnlyAfterAnEdit) {
  const CSpecTable& t = *FindSpecTable("ColumnSpecs");
  {
    CDlgMethodSpecs dlg(t, fx.ProjectFolder(), DefaultSpecValues(t));
    dlg.reject();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }
  CDlgMethodSpecs dlg(t, fx.ProjectFolder(), DefaultSpecValues(t));
  dlg.show();
  dlg.FieldEdit(17)->setFocus();
  // keyClicks types as a user does and makes the edit box emit textEdited, which setText does not.
  QTest::keyClicks(dlg.FieldEdit(17), "5");
  EXPECT_TRUE(dlg.Edited());
  ui.QueueAnswer(rbui::Answer::No);
  dlg.reject();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, kMsgCancelAsk);
  // Visibility is checked because the result cannot tell: a QDialog that has not been closed also
  // has the result 0, the value of Rejected.
  EXPECT_TRUE(dlg.isVisible()) << "No keeps the form";
  ui.QueueAnswer(rbui::Answer::Yes);
  dlg.reject();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(Rows(t.table), "") << "nothing saved";
}

TEST_F(MethodSpecsDialogTest, DefaultsFillTheFormWithoutSaving) {
  const CSpecTable& t = *FindSpecTable("OverallSpecs");
  // Starts from zeros rather than the defaults, so that filling them in is a change to the form.
  CSpecValues zeros(t.fields.size(), 0.0);
  CDlgMethodSpecs dlg(t, fx.ProjectFolder(), zeros);
  dlg.OnDefaults();
  const CSpecValues defaults = DefaultSpecValues(t);
  EXPECT_EQ(dlg.FieldEdit(21)->text().toDouble(), defaults[21]);  // "[S100]"
  EXPECT_EQ(Rows(t.table), "");
  // Taking the defaults counts as an edit, though nothing was typed.
  EXPECT_TRUE(dlg.Edited());
  dlg.OnRegister();
  EXPECT_EQ(LoadSpecRow(fx.ProjectFolder(), t).values, defaults);
}

TEST_F(MethodSpecsDialogTest, AFailedWriteIsReportedAndTheRowKept) {
  const CSpecTable& t = *FindSpecTable("ColumnSpecs");
  WriteDistinctRow(t);
  const std::string before = Rows(t.table);
  CDlgMethodSpecs dlg(t, fx.ProjectFolder(), LoadSpecRow(fx.ProjectFolder(), t).values);
  dlg.FieldEdit(17)->setText(QStringLiteral("55"));
  // Locked only after the stored row was loaded and a field changed, so the failure comes from the
  // write itself.
  Db()->Exec("PRAGMA query_only = ON");
  dlg.OnRegister();
  Db()->Exec("PRAGMA query_only = OFF");
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  ASSERT_FALSE(ui.messages.empty());
  // The last message is checked because the question whether to register comes before the failure.
  EXPECT_EQ(ui.messages.back().text, rbui::kMsgRegisterFailed);
  EXPECT_EQ(Rows(t.table), before);
}

}  // namespace
}  // namespace rbsettings
