// The calculation settings program's windows on a fixture project, the tables compared
// afterwards. A settings write that fails is reported ("エラー") and
// the dialog stays open instead of closing as if the settings were kept.
#include "settings/ui/dlgcalcsettings.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <typeinfo>

#include "common/db/ctrltables.h"
#include "common/db/projectsettings.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/print/testing/qtapp.h"
#include "common/ui/dlgusingstock.h"
#include "common/ui/fieldcheck.h"
#include "common/ui/settingsdialog.h"
#include "common/db/testing/nofault.h"

namespace rbsettings {
namespace {

// Runs the girder, wall and slab settings dialogs, and the two selection dialogs that lead to
// them, with no user present. SetUp prepares a fixture project and a recording UI stands in for
// the message boxes, so a test sets fields, calls OnRegister or sends keys, and then checks the
// dialog's result, the recorded messages and the stored row. Answers are queued before the call
// that asks for them; a question with no queued answer lets the registration go ahead. The range
// test treats the three dialogs alike through Open, Fields and FieldCount, which must agree for
// each kind.
class CalcSettingsDialogsTest : public ::testing::Test {
 protected:
  // The application object comes first because Qt widgets cannot be built without one. The project
  // folder is stored before StartUp runs on the same program folder, and a failed ASSERT here
  // keeps the test body from running.
  void SetUp() override {
    rbprinttest::TestApp();
    CCtrlDBWorkFolder work;
    work.m_strFolder = fx.ProgramFolder();
    work.StoreFolder(fx.ProjectFolder());
    ASSERT_TRUE(app.StartUp(fx.ProgramFolder()));
  }
  // Replaces the dialog's key clock with `now`, read afresh at each call, so a test controls the
  // time between keys. The added second keeps a key sent to this dialog more than 150 ms away from
  // one sent to an earlier dialog.
  void Settle(rbui::CSuiteDialog& dialog) {
    dialog.SetKeyClock([this] { return now; });
    now += std::chrono::seconds(1);
    dialog.show();
    dialog.activateWindow();
  }
  // Sends the key where a real press would land: to the widget with the focus, or to the dialog
  // itself when nothing has it.
  static void Key(QWidget& dialog, Qt::Key key) {
    QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key);
  }
  std::int64_t Count(const std::string& table) {
    return std::get<std::int64_t>(
        CDbConnection::Get(fx.ProjectDb())->QueryValue("SELECT COUNT(*) FROM " + table));
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const auto& m : ui.messages) captions.push_back(m.caption);
    return captions;
  }
  // Values go in by field index from 0, so the list may not be longer than the dialog's fields:
  // four for the wall, six for the girder and the slab.
  static void Fill(CDlgCalcMethod& dlg, const std::vector<std::int32_t>& values) {
    for (size_t i = 0; i < values.size(); ++i)
      dlg.Field(static_cast<int>(i))->setText(QString::number(values[i]));
  }

  CProjectFixture fx;
  rbui::CRecordingUi ui;
  // Declared after `ui`, so it is destroyed first and does not outlive the recorder it refers to.
  rbui::CScopedUi installed{ui};
  CCalcSettingsApp app;
  // Moves only when a test moves it: two keys sent with no change in between are 0 ms apart.
  rbtime::CKeyGuard::Clock::time_point now{std::chrono::hours(1)};
};

enum class EKind { Girder, Wall, Slab };

std::unique_ptr<CDlgCalcMethod> Open(EKind kind, const std::string& folder) {
  switch (kind) {
    case EKind::Girder: return std::make_unique<CDlgGirderCalcSettings>(folder);
    case EKind::Wall: return std::make_unique<CDlgWallCalcSettings>(folder);
    case EKind::Slab: return std::make_unique<CDlgSlabCalcSettings>(folder);
  }
  // Reached only with a value outside the enumeration, since each kind returns above.
  return nullptr;
}

// Gives the start of the kind's table without its length; an index is valid only below FieldCount
// of the same kind.
const CCalcField* Fields(EKind kind) {
  return kind == EKind::Girder ? kGirderCalcFields.data()
         : kind == EKind::Wall ? kWallCalcFields.data()
                               : kSlabCalcFields.data();
}
int FieldCount(EKind kind) { return kind == EKind::Wall ? 4 : 6; }

struct RangeCase {
  std::string name;
  EKind kind;
  int column;
  std::int32_t value;
  bool accepted;
};

TEST_F(CalcSettingsDialogsTest, EveryFieldKeepsItsRange) {
  // These limits are written out as numbers. The cases generated below take theirs from the field
  // table, so a changed limit there would move them along with it and only these four would
  // notice.
  std::vector<RangeCase> cases = {
      {"[PressJointValue] 99", EKind::Girder, 4, 99, true},
      {"[PressJointValue] 100", EKind::Girder, 4, 100, false},
      {"[HorizontalPosition] 1000", EKind::Wall, 1, 1000, false},
      {"[VerticalPosition] 1000", EKind::Wall, 3, 1000, true},
  };
  // Every field at both ends of its range and just outside them.
  for (EKind kind : {EKind::Girder, EKind::Wall, EKind::Slab}) {
    for (int c = 0; c < FieldCount(kind); ++c) {
      const CCalcField& f = Fields(kind)[c];
      cases.push_back({std::string(f.column) + " lowest", kind, c, f.minimum, true});
      cases.push_back({std::string(f.column) + " highest", kind, c, f.maximum, true});
      // One step outside each end: a field running from 0 to 99 is tried with -1 and 100, after 0
      // and 99 themselves were accepted.
      cases.push_back({std::string(f.column) + " below", kind, c, f.minimum - 1, false});
      cases.push_back({std::string(f.column) + " above", kind, c, f.maximum + 1, false});
    }
  }
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    // A fresh dialog for each case. An accepted case leaves its row in the project, so later
    // dialogs of that kind open on values already found valid, and only the field under test can
    // cause a refusal.
    auto dlg = Open(c.kind, fx.ProjectFolder());
    dlg->Field(c.column)->setText(QString::number(c.value));
    dlg->OnRegister();
    if (c.accepted) {
      EXPECT_EQ(dlg->result(), QDialog::Accepted);
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, rbui::kMsgRegisterAsk);
      EXPECT_EQ(dlg->Shown()[static_cast<size_t>(c.column)], c.value);
    } else {
      EXPECT_NE(dlg->result(), QDialog::Accepted);
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionInputError);
      // The range, led by the field's label.
      const std::string range = rbui::IntRangeMessage(0, Fields(c.kind)[c.column].maximum);
      const std::string& text = ui.messages[0].text;
      // Must come before the substr below: with a text shorter than the range the unsigned
      // subtraction would wrap around and substr would throw. Strictly greater also means that
      // something stands before the range.
      ASSERT_GT(text.size(), range.size()) << text;
      EXPECT_EQ(text.substr(text.size() - range.size()), range);
      EXPECT_NE(text.find("："), std::string::npos) << text;
    }
  }
  // Text that is not a whole number is refused with the integer message.
  ui.messages.clear();
  auto dlg = Open(EKind::Slab, fx.ProjectFolder());
  // setText does not consult a validator, so the text gets in and the refusal has to come from
  // OnRegister.
  dlg->Field(2)->setText(QStringLiteral("1.5"));
  dlg->OnRegister();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionInputError);
}

TEST_F(CalcSettingsDialogsTest, AnEmptySlabTableShowsZerosAndRegisterAddsOneRow) {
  CDlgSlabCalcSettings dlg(fx.ProjectFolder());
  for (int c = 0; c < 6; ++c) EXPECT_EQ(dlg.Field(c)->text().toStdString(), "0");
  // Queued ahead because the question is asked and answered inside OnRegister. It serves one
  // question; the second OnRegister below finds none waiting and registers.
  ui.QueueAnswer(rbui::Answer::No);
  Fill(dlg, {1, 2, 3, 4, 5, 6});
  dlg.OnRegister();
  EXPECT_EQ(ui.messages.back().text, rbui::kMsgRegisterAsk);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionConfirm);
  EXPECT_NE(dlg.result(), QDialog::Accepted) << "No keeps the dialog open";
  EXPECT_EQ(Count("[CalcMethodSlab]"), 0);

  dlg.OnRegister();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(Count("[CalcMethodSlab]"), 1);
  EXPECT_EQ(LoadCalcMethodSlab(fx.ProjectFolder(), dbtest::NoFault()),
            (CCalcMethodSlabBlock{1, 2, 3, 4, 5, 6}));

  // Opened again it shows the stored row; No leaves that row as it is.
  CDlgSlabCalcSettings again(fx.ProjectFolder());
  EXPECT_EQ(again.Field(5)->text().toStdString(), "6");
  // Nines differ from every stored value, so a write in spite of No would show in the comparison.
  Fill(again, {9, 9, 9, 9, 9, 9});
  ui.QueueAnswer(rbui::Answer::No);
  again.OnRegister();
  EXPECT_EQ(LoadCalcMethodSlab(fx.ProjectFolder(), dbtest::NoFault()),
            (CCalcMethodSlabBlock{1, 2, 3, 4, 5, 6}));
}

TEST_F(CalcSettingsDialogsTest, AReadOnlyProjectKeepsItsRowAndTheFailureIsShown) {
  SaveCalcMethodGirder(fx.ProjectFolder(), {1, 2, 3, 4, 5, 6});
  auto db = CDbConnection::Get(fx.ProjectDb());
  // SQLite now refuses writes on this connection while reads still work, so the dialog can load
  // its row and fails only when it registers.
  db->Exec("PRAGMA query_only = ON");
  CDlgGirderCalcSettings dlg(fx.ProjectFolder());
  Fill(dlg, {7, 7, 7, 7, 7, 7});
  dlg.OnRegister();
  // Switched back before the first ASSERT, which could otherwise leave the test with the
  // connection still read-only.
  db->Exec("PRAGMA query_only = OFF");
  EXPECT_NE(dlg.result(), QDialog::Accepted) << "the dialog stays open";
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, rbui::kMsgRegisterFailed);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionError);
  EXPECT_EQ(LoadCalcMethodGirder(fx.ProjectFolder(), dbtest::NoFault()),
            (CCalcMethodGirderBlock{1, 2, 3, 4, 5, 6}));
}

TEST_F(CalcSettingsDialogsTest, KeysOfTheMainDialogAndThePartSelection) {
  CDlgCalcSettings main(app);
  std::vector<std::string> opened;
  // Takes the place of running a child dialog modally, which would wait for a user. typeid on the
  // reference gives the class actually opened, and Rejected is what a cancelled dialog returns.
  main.SetModalRunner([&](QDialog& d) {
    opened.push_back(typeid(d).name());
    return static_cast<int>(QDialog::Rejected);
  });
  Settle(main);
  Key(main, Qt::Key_F7);
  EXPECT_TRUE(opened.empty()) << "F7 does nothing in the main dialog";
  EXPECT_FALSE(main.Button(1002)->isEnabled());
  Key(main, Qt::Key_F5);
  Key(main, Qt::Key_F6);
  EXPECT_EQ(opened, (std::vector<std::string>{typeid(CDlgPartSettings).name(),
                                              typeid(rbui::CDlgUsingStock).name()}));

  CDlgPartSettings parts(app);
  opened.clear();
  parts.SetModalRunner([&](QDialog& d) {
    opened.push_back(typeid(d).name());
    return static_cast<int>(QDialog::Rejected);
  });
  Settle(parts);
  Key(parts, Qt::Key_F5);
  Key(parts, Qt::Key_F7);
  Key(parts, Qt::Key_F8);
  Key(parts, Qt::Key_F9);
  // Four keys are sent and three dialogs expected, so one of the keys opens nothing; the
  // comparison holds the order too.
  EXPECT_EQ(opened, (std::vector<std::string>{typeid(CDlgGirderCalcSettings).name(),
                                              typeid(CDlgSlabCalcSettings).name(),
                                              typeid(CDlgWallCalcSettings).name()}));
  // A child of a hidden window counts as not visible as well, so this check needs the window shown
  // by Settle.
  EXPECT_FALSE(parts.Button(1001)->isVisible());
}

TEST_F(CalcSettingsDialogsTest, SettingsDialogKeysRegisterOrLeave) {
  CDlgWallCalcSettings dlg(fx.ProjectFolder());
  Settle(dlg);
  Fill(dlg, {1, 2, 3, 4});
  Key(dlg, Qt::Key_F1);
  EXPECT_TRUE(ui.messages.empty());
  // A second Enter within 150 ms goes to "登録".
  dlg.Field(0)->setFocus();
  Key(dlg, Qt::Key_Return);
  EXPECT_EQ(dlg.focusWidget(), dlg.Field(1));
  ui.QueueAnswer(rbui::Answer::No);
  // The clock has not moved since the first Enter, so this one asks for registration instead of
  // going on to the next field.
  Key(dlg, Qt::Key_Return);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, rbui::kMsgRegisterAsk);
  Key(dlg, Qt::Key_F12);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(LoadCalcMethodWall(fx.ProjectFolder(), dbtest::NoFault()),
            (CCalcMethodWallBlock{1, 2, 3, 4}));

  CDlgWallCalcSettings other(fx.ProjectFolder());
  Settle(other);
  Key(other, Qt::Key_Escape);
  EXPECT_EQ(other.result(), QDialog::Rejected);
}

// Every field set to its own value, registered, and read back by the loaders the member
// programs use: no field is bound to another column.
TEST_F(CalcSettingsDialogsTest, EveryFieldReachesItsOwnColumn) {
  CDlgGirderCalcSettings girder(fx.ProjectFolder());
  // The fifth value is 15 and not 105 because that field takes no more than 99.
  Fill(girder, {101, 102, 103, 104, 15, 106});
  girder.OnRegister();
  CDlgWallCalcSettings wall(fx.ProjectFolder());
  Fill(wall, {201, 202, 203, 204});
  wall.OnRegister();
  CDlgSlabCalcSettings slab(fx.ProjectFolder());
  Fill(slab, {31, 302, 303, 304, 305, 306});
  slab.OnRegister();

  auto db = CDbConnection::Get(fx.ProjectDb());
  // Reads a column by its name, apart from the loaders. If saving and loading swapped the same two
  // columns, the loaded block would look right and only this check would show it.
  const auto value = [&](const std::string& column, const char* table) {
    return std::get<std::int64_t>(db->QueryValue("SELECT " + column + " FROM " + table));
  };
  const std::vector<std::int32_t> girderValues = {101, 102, 103, 104, 15, 106};
  for (int c = 0; c < 6; ++c)
    EXPECT_EQ(value(kGirderCalcFields[c].column, "[CalcMethodGirder]"), girderValues[c]);
  const std::vector<std::int32_t> wallValues = {201, 202, 203, 204};
  for (int c = 0; c < 4; ++c)
    EXPECT_EQ(value(kWallCalcFields[c].column, "[CalcMethodWall]"), wallValues[c]);
  const std::vector<std::int32_t> slabValues = {31, 302, 303, 304, 305, 306};
  for (int c = 0; c < 6; ++c)
    EXPECT_EQ(value(kSlabCalcFields[c].column, "[CalcMethodSlab]"), slabValues[c]);
  EXPECT_EQ(LoadCalcMethodGirder(fx.ProjectFolder(), dbtest::NoFault()),
            (CCalcMethodGirderBlock{101, 102, 103, 104, 15, 106}));
  EXPECT_EQ(LoadCalcMethodWall(fx.ProjectFolder(), dbtest::NoFault()),
            (CCalcMethodWallBlock{201, 202, 203, 204}));
  EXPECT_EQ(LoadCalcMethodSlab(fx.ProjectFolder(), dbtest::NoFault()),
            (CCalcMethodSlabBlock{31, 302, 303, 304, 305, 306}));
}

}  // namespace
}  // namespace rbsettings
