// Key handling of the dialog base, driven with Qt Test key events on the offscreen platform and a
// hand-moved clock for the 150 ms guard; the focus after a click on a shown field, and the
// opening size held within the screen area.
#include "common/ui/suitedialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "common/ui/celltextmodel.h"
#include "common/ui/dialogfit.h"
#include "common/ui/settinglistctrl.h"
#include "common/ui/tests/qtapp.h"

namespace rbui {
namespace {

using rbuitest::CFakeClock;

// Three fields and two buttons; counts what the buttons and Escape did.
class CTestDialog : public CSuiteDialog {
 public:
  CTestDialog() {
    auto* layout = new QVBoxLayout(this);
    for (QLineEdit*& field : fields) {
      field = new QLineEdit(this);
      layout->addWidget(field);
    }
    run = new QPushButton(QStringLiteral("実行 (F 5)"), this);
    close = new QPushButton(QStringLiteral("戻り (ESC)"), this);
    layout->addWidget(run);
    layout->addWidget(close);
    connect(run, &QPushButton::clicked, this, [this] { ++runs; });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
  }
  void reject() override { ++rejects; }
  using CSuiteDialog::EEdit;
  using CSuiteDialog::MakeButton;
  using CSuiteDialog::MakeEdit;

  QLineEdit* fields[3];
  QPushButton* run;
  QPushButton* close;
  int runs = 0;
  int rejects = 0;
};

class SuiteDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rbuitest::App();
    dialog.SetKeyClock(clock.Fn());
    dialog.show();
    dialog.activateWindow();
    dialog.fields[0]->setFocus();
  }
  QWidget* Focus() { return dialog.focusWidget(); }
  void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(Focus(), static_cast<Qt::Key>(key), mods);
  }

  rbuitest::CAppReady ready;
  CFakeClock clock;
  CTestDialog dialog;
};

struct EnterCase {
  const char* name;
  int gapMs;
  int expectedField;  // index of the field that has the focus after two Enters
};

TEST_F(SuiteDialogTest, EnterMovesFocusOncePerAcceptedKey) {
  const EnterCase cases[] = {
      {"second Enter 100 ms later is a repeat", 100, 1},
      {"exactly 150 ms is still too early", 150, 1},
      {"200 ms apart both act", 200, 2},
  };
  dialog.SetEnterMovesFocus(true);
  for (const EnterCase& c : cases) {
    dialog.fields[0]->setFocus();
    clock.Advance(1000);
    Press(Qt::Key_Return);
    clock.Advance(c.gapMs);
    Press(Qt::Key_Return);
    EXPECT_EQ(Focus(), dialog.fields[c.expectedField]) << c.name;
  }
}

TEST_F(SuiteDialogTest, AFastEnterPressesTheEnterButtonOnlyWhenAsked) {
  dialog.SetEnterMovesFocus(true);
  dialog.SetEnterButton(dialog.run);
  clock.Advance(1000);
  Press(Qt::Key_Return);
  clock.Advance(100);
  Press(Qt::Key_Return);
  EXPECT_EQ(dialog.runs, 0) << "dropped by default";
  EXPECT_EQ(Focus(), dialog.fields[1]);

  dialog.SetFastEnterPressesEnterButton(true);
  clock.Advance(1000);
  Press(Qt::Key_Return);
  EXPECT_EQ(dialog.runs, 0) << "a slow Enter still moves the focus";
  EXPECT_EQ(Focus(), dialog.fields[2]);
  clock.Advance(100);
  Press(Qt::Key_Return);
  EXPECT_EQ(dialog.runs, 1);
  EXPECT_EQ(Focus(), dialog.fields[2]);
}

TEST_F(SuiteDialogTest, ShiftEnterMovesBackAndKeypadEnterCounts) {
  dialog.SetEnterMovesFocus(true);
  dialog.fields[2]->setFocus();
  clock.Advance(1000);
  Press(Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(Focus(), dialog.fields[1]);
  clock.Advance(200);
  Press(Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(Focus(), dialog.fields[2]);
}

TEST_F(SuiteDialogTest, EnterOnPushButtonPressesItAndEnterStaysOffWhenNotAsked) {
  dialog.SetEnterMovesFocus(true);
  dialog.run->setFocus();
  clock.Advance(1000);
  Press(Qt::Key_Return);
  EXPECT_EQ(dialog.runs, 1);
  EXPECT_EQ(Focus(), dialog.run);

  dialog.SetEnterMovesFocus(false);
  dialog.fields[0]->setFocus();
  clock.Advance(1000);
  Press(Qt::Key_Return);
  EXPECT_EQ(Focus(), dialog.fields[0]);
  EXPECT_EQ(dialog.runs, 1) << "Enter in a field presses no button by itself";

  dialog.SetEnterButton(dialog.run);
  Press(Qt::Key_Return);
  EXPECT_EQ(dialog.runs, 2) << "the dialog's Enter button (its OK) takes Enter from a field";
}

TEST_F(SuiteDialogTest, FunctionKeysRunTheirButtonsAndConsumedKeysDoNothing) {
  dialog.MapKey(Qt::Key_F5, dialog.run);
  int actions = 0;
  dialog.MapKey(Qt::Key_F8, [&] { ++actions; });
  dialog.ConsumeKeys({Qt::Key_F1, Qt::Key_F2});
  Press(Qt::Key_F5);
  Press(Qt::Key_F8);
  Press(Qt::Key_F1);
  Press(Qt::Key_Help);
  EXPECT_EQ(dialog.runs, 1);
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(dialog.rejects, 0);

  dialog.run->setEnabled(false);
  Press(Qt::Key_F5);
  EXPECT_EQ(dialog.runs, 1) << "a disabled button is not run by its key";
}

TEST_F(SuiteDialogTest, AKeyWithModifiersRunsOnlyItsOwnMapping) {
  // "中断" on Ctrl+Shift+F4: plain F4, Ctrl+F4 and Shift+F4 leave it alone.
  dialog.MapKey(Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier, dialog.close);
  Press(Qt::Key_F4);
  Press(Qt::Key_F4, Qt::ControlModifier);
  Press(Qt::Key_F4, Qt::ShiftModifier);
  EXPECT_EQ(dialog.rejects, 0);
  Press(Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(dialog.rejects, 1);
  // A plain mapping of the same key still answers the key alone.
  dialog.MapKey(Qt::Key_F4, dialog.run);
  Press(Qt::Key_F4);
  EXPECT_EQ(dialog.runs, 1);
  Press(Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(dialog.rejects, 2);
  EXPECT_EQ(dialog.runs, 1);
}

TEST_F(SuiteDialogTest, EscapeClosesThroughRejectOrItsMappedButton) {
  Press(Qt::Key_Escape);
  EXPECT_EQ(dialog.rejects, 1);
  int mapped = 0;
  dialog.MapKey(Qt::Key_Escape, [&] { ++mapped; });
  Press(Qt::Key_Escape);
  EXPECT_EQ(mapped, 1);
  EXPECT_EQ(dialog.rejects, 1);
}

struct GuardCase {
  const char* name;
  CSuiteDialog::EKeyGuard mode;
  int firstAfterOpenMs;
  int secondGapMs;
  int expectedRuns;
};

TEST_F(SuiteDialogTest, FunctionKeyGuardPerDialog) {
  const GuardCase cases[] = {
      {"unguarded: both at once", CSuiteDialog::EKeyGuard::None, 0, 0, 2},
      {"from open: too early after opening", CSuiteDialog::EKeyGuard::FromOpen, 100, 0, 0},
      {"from open: later keys never guarded", CSuiteDialog::EKeyGuard::FromOpen, 200, 10, 2},
      {"every key: repeat dropped", CSuiteDialog::EKeyGuard::EveryKey, 200, 100, 1},
      {"every key: both after the gap", CSuiteDialog::EKeyGuard::EveryKey, 200, 160, 2},
  };
  for (const GuardCase& c : cases) {
    CTestDialog fresh;
    fresh.SetKeyClock(clock.Fn());  // stamps "opened now"
    fresh.SetFunctionKeyGuard(c.mode);
    fresh.MapKey(Qt::Key_F5, fresh.run);
    fresh.show();
    fresh.fields[0]->setFocus();
    clock.Advance(c.firstAfterOpenMs);
    QTest::keyClick(fresh.focusWidget(), Qt::Key_F5);
    clock.Advance(c.secondGapMs);
    QTest::keyClick(fresh.focusWidget(), Qt::Key_F5);
    EXPECT_EQ(fresh.runs, c.expectedRuns) << c.name;
  }
}

TEST_F(SuiteDialogTest, FunctionKeyAndEnterShareOneGuard) {
  dialog.SetEnterMovesFocus(true);
  dialog.SetFunctionKeyGuard(CSuiteDialog::EKeyGuard::EveryKey);
  dialog.MapKey(Qt::Key_F5, dialog.run);
  clock.Advance(1000);
  Press(Qt::Key_F5);
  clock.Advance(50);
  Press(Qt::Key_Return);
  EXPECT_EQ(dialog.runs, 1);
  EXPECT_EQ(Focus(), dialog.fields[0]) << "Enter right after an accepted F5 is dropped";
}

TEST_F(SuiteDialogTest, RejectedFieldShowsStandardMessageAndTakesFocus) {
  CRecordingUi ui;
  CScopedUi installed(ui);
  dialog.fields[1]->setText(QStringLiteral("12A"));
  dialog.fields[2]->setText(QStringLiteral("現場名称現場名称"));
  std::int32_t number = 5;
  std::string text = "old";
  EXPECT_FALSE(dialog.ExchangeInt(dialog.fields[1], number, 0, 99));
  EXPECT_EQ(number, 5);
  EXPECT_EQ(Focus(), dialog.fields[1]);
  EXPECT_FALSE(dialog.ExchangeText(dialog.fields[2], text, 10));
  EXPECT_EQ(text, "old");
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "整数を入力してください。");
  EXPECT_EQ(ui.messages[0].caption, "入力エラー");
  EXPECT_EQ(ui.messages[1].text, "10 文字（半角）以内で入力してください。");

  dialog.fields[1]->setText(QStringLiteral("42"));
  EXPECT_TRUE(dialog.ExchangeInt(dialog.fields[1], number, 0, 99));
  EXPECT_EQ(number, 42);
  EXPECT_EQ(ui.messages.size(), 2u);
}

// Mark fields: the keypad operator keys type the letters of the field's kind; the same keys of
// the main keyboard, keys without a letter and other fields type themselves.
TEST_F(SuiteDialogTest, KeypadKeysTypeMarkLettersInMarkFields) {
  dialog.SetMarkField(dialog.fields[0], 1002);  // column marks
  dialog.SetMarkField(dialog.fields[1], 1003);  // girder marks
  struct Case {
    const char* name;
    int field;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* typed;
  } cases[] = {
      {"column mark, keypad -", 0, Qt::Key_Minus, Qt::KeypadModifier, "P"},
      {"column mark, keypad /", 0, Qt::Key_Slash, Qt::KeypadModifier, "C"},
      {"column mark, keypad * ", 0, Qt::Key_Asterisk, Qt::KeypadModifier, "F"},
      {"column mark, keypad + has no letter", 0, Qt::Key_Plus, Qt::KeypadModifier, "+"},
      {"column mark, main keyboard -", 0, Qt::Key_Minus, Qt::NoModifier, "-"},
      {"girder mark, keypad +", 1, Qt::Key_Plus, Qt::KeypadModifier, "C"},
      {"plain field, keypad -", 2, Qt::Key_Minus, Qt::KeypadModifier, "-"},
  };
  for (const Case& c : cases) {
    QLineEdit* field = dialog.fields[c.field];
    field->clear();
    field->setFocus();
    EXPECT_EQ(dialog.MarkKind(), c.field == 0 ? 1002 : c.field == 1 ? 1003 : 0) << c.name;
    QTest::keyClick(field, c.key, c.mods);
    EXPECT_EQ(field->text().toStdString(), c.typed) << c.name;
  }
  dialog.SetMarkField(dialog.fields[0], 0);
  dialog.fields[0]->clear();
  dialog.fields[0]->setFocus();
  EXPECT_EQ(dialog.MarkKind(), 0);
  QTest::keyClick(dialog.fields[0], Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_EQ(dialog.fields[0]->text(), "-");
}

TEST_F(SuiteDialogTest, MadeFieldsTakeTheirKindAndAnswerToTheirIds) {
  using EEdit = CTestDialog::EEdit;
  const struct Case {
    const char* name;
    EEdit kind;
    bool readOnly;
    Qt::FocusPolicy focus;
    bool windowColour;
  } cases[] = {
      {"input", EEdit::Input, false, Qt::StrongFocus, false},
      {"shown", EEdit::Shown, true, Qt::NoFocus, true},
      {"read-only", EEdit::ReadOnly, true, Qt::StrongFocus, false},
      {"read-only out of the focus order", EEdit::ReadOnlyNoFocus, true, Qt::NoFocus, false},
  };
  int id = 1001;
  for (const Case& c : cases) {
    QLineEdit* edit = dialog.MakeEdit(id, 90, c.kind);
    EXPECT_EQ(dialog.Edit(id), edit) << c.name;
    EXPECT_EQ(dialog.Control(id), edit) << c.name;
    EXPECT_EQ(edit->objectName(), QStringLiteral("edit%1").arg(id)) << c.name;
    EXPECT_EQ(edit->maximumWidth(), 90) << c.name;
    EXPECT_EQ(edit->isReadOnly(), c.readOnly) << c.name;
    EXPECT_EQ(edit->focusPolicy(), c.focus) << c.name;
    const QPalette& palette = edit->palette();
    EXPECT_EQ(palette.color(QPalette::Base) == palette.color(QPalette::Window), c.windowColour)
        << c.name;
    ++id;
  }
  EXPECT_EQ(dialog.Button(1001), nullptr) << "a field is no button";
  EXPECT_EQ(dialog.Control(999), nullptr);
}

TEST_F(SuiteDialogTest, AMadeButtonTakesEnterOnlyWithAutoDefault) {
  const struct Case {
    const char* name;
    bool autoDefault;
    int clicks;
  } cases[] = {{"plain", false, 0}, {"auto-default", true, 1}};
  int clicks[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const Case& c = cases[i];
    const int id = 2001 + i;
    QPushButton* button = dialog.MakeButton(id, "実行", c.autoDefault);
    EXPECT_EQ(dialog.Button(id), button) << c.name;
    EXPECT_EQ(button->objectName(), QStringLiteral("button%1").arg(id)) << c.name;
    QObject::connect(button, &QPushButton::clicked, [&clicks, i] { ++clicks[i]; });
    button->show();
    button->setFocus();
    clock.Advance(1000);
    Press(Qt::Key_Return);
    EXPECT_EQ(clicks[i], c.clicks) << c.name;
  }
}

// A dialog of the kit opened from this one gives the focus back, when it ends, to the control
// that had it: F5 then acts at once (it did nothing until a click).
TEST_F(SuiteDialogTest, AChildDialogGivesTheFocusBackWhenItEnds) {
  dialog.MapKey(Qt::Key_F5, dialog.run);
  dialog.fields[1]->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), dialog.fields[1]);
  for (bool accepted : {false, true}) {
    SCOPED_TRACE(accepted);
    CSuiteDialog child(&dialog);
    auto* field = new QLineEdit(&child);
    QTimer::singleShot(0, &child, [&] {
      child.activateWindow();
      field->setFocus();
      QApplication::processEvents();
      accepted ? child.accept() : child.done(QDialog::Rejected);
    });
    child.exec();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), dialog.fields[1]);
    const int before = dialog.runs;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_EQ(dialog.runs, before + 1);
  }
}

// Enter stops only on fields that take input: a read-only field in the focus order would take
// the first Enter, and what the user types next would land one field too early.
TEST_F(SuiteDialogTest, EnterPassesFieldsThatTakeNoInput) {
  const struct {
    const char* name;
    std::function<void(QLineEdit*)> make;
  } cases[] = {
      {"read-only", [](QLineEdit* f) { f->setReadOnly(true); }},
      {"disabled", [](QLineEdit* f) { f->setEnabled(false); }},
      {"hidden", [](QLineEdit* f) { f->hide(); }},
  };
  dialog.SetEnterMovesFocus(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(dialog.fields[1]);
    dialog.fields[0]->setFocus();
    clock.Advance(1000);
    Press(Qt::Key_Return);
    EXPECT_EQ(Focus(), dialog.fields[2]);
    clock.Advance(1000);
    Press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), dialog.fields[0]);
    dialog.fields[1]->setReadOnly(false);
    dialog.fields[1]->setEnabled(true);
    dialog.fields[1]->show();
  }
  // With nothing but read-only fields and the buttons, Enter goes on to a button and ends.
  for (QLineEdit* field : dialog.fields) field->setReadOnly(true);
  dialog.fields[0]->setFocus();
  clock.Advance(1000);
  Press(Qt::Key_Return);
  EXPECT_EQ(Focus(), dialog.run);
}

// A refused field is named by its label in the message: the label given to it, its buddy, or
// the nearest label to its left in its grid row or box row; a field without one is not named.
TEST_F(SuiteDialogTest, ARefusedFieldIsNamedByItsLabel) {
  CRecordingUi ui;
  CScopedUi installed(ui);
  CSuiteDialog d;
  auto* layout = new QVBoxLayout(&d);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  auto* inGrid = new QLineEdit(&d);
  auto* beside = new QLineEdit(&d);
  grid->addWidget(new QLabel(QStringLiteral("高さ："), &d), 0, 0);
  grid->addWidget(inGrid, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("mm"), &d), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("倍数"), &d), 0, 3);
  grid->addWidget(beside, 0, 4);
  auto* pitch = new QLineEdit(&d);
  grid->addWidget(new QLabel(QStringLiteral("松葉筋"), &d), 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("Ｄ"), &d), 1, 1);
  grid->addWidget(new QLineEdit(&d), 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("＠"), &d), 1, 3);
  grid->addWidget(pitch, 1, 4);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  auto* inRow = new QLineEdit(&d);
  row->addWidget(new QLabel(QStringLiteral("ピッチ"), &d));
  row->addWidget(inRow);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  auto* inForm = new QLineEdit(&d);
  form->addRow(QStringLiteral("本数:"), inForm);
  auto* buddy = new QLineEdit(&d);
  auto* buddyLabel = new QLabel(QStringLiteral("径(&D)"), &d);
  buddyLabel->setBuddy(buddy);
  layout->addWidget(buddy);
  layout->addWidget(buddyLabel);
  auto* given = new QLineEdit(&d);
  layout->addWidget(given);
  d.SetFieldLabel(given, QStringLiteral("主筋 D 本数"));
  auto* bare = new QLineEdit(&d);
  layout->addWidget(bare);
  const struct {
    QLineEdit* field;
    const char* message;
  } cases[] = {
      {inGrid, "高さ：0 から 99 までの整数を入力してください。"},
      {beside, "倍数：0 から 99 までの整数を入力してください。"},
      {pitch, "松葉筋 ＠：0 から 99 までの整数を入力してください。"},
      {inRow, "ピッチ：0 から 99 までの整数を入力してください。"},
      {inForm, "本数：0 から 99 までの整数を入力してください。"},
      {buddy, "径(D)：0 から 99 までの整数を入力してください。"},
      {given, "主筋 D 本数：0 から 99 までの整数を入力してください。"},
      {bare, "0 から 99 までの整数を入力してください。"},
  };
  for (const auto& c : cases) {
    c.field->setText(QStringLiteral("100"));
    std::int32_t value = 7;
    EXPECT_FALSE(d.ExchangeInt(c.field, value, 0, 99));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text, c.message);
  }
}

// Home and End (with or without Ctrl) in a list that selects whole rows make the first or last
// row current and selected, as Up and Down do; the lists' own keys moved only the cell.
TEST_F(SuiteDialogTest, HomeAndEndSelectTheFirstAndLastRowOfAList) {
  auto* settingList = new CSettingListCtrl(&dialog);
  settingList->InsertColumns({{"階", 60}, {"名称", 100}, {"高さ", 80}});
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < 40; ++r) rows.push_back({std::to_string(r), "F" + std::to_string(r), "0"});
  settingList->Fill(rows);
  settingList->SetSingleSelection(true);
  auto* model = new CCellTextModel(&dialog);
  model->SetColumns({QStringLiteral("番号"), QStringLiteral("符号")});
  model->Reset(500, [](int r, int c) { return QString::number(r * 10 + c); });
  QTableView* cellView = MakeCellTextView(model, {60, 80});
  cellView->setParent(&dialog);
  dialog.layout()->addWidget(settingList);
  dialog.layout()->addWidget(cellView);
  QApplication::processEvents();
  for (QAbstractItemView* list : {static_cast<QAbstractItemView*>(settingList),
                                  static_cast<QAbstractItemView*>(cellView)}) {
    const int last = list->model()->rowCount() - 1;
    const struct {
      const char* name;
      Qt::Key key;
      Qt::KeyboardModifiers mods;
      int row;
    } cases[] = {
        {"End", Qt::Key_End, Qt::NoModifier, last},
        {"Home", Qt::Key_Home, Qt::NoModifier, 0},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, last},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 0},
    };
    list->setFocus();
    list->setCurrentIndex(list->model()->index(5, 1));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      QTest::keyClick(list, c.key, c.mods);
      EXPECT_EQ(list->currentIndex().row(), c.row);
      const QModelIndexList selected = list->selectionModel()->selectedRows();
      ASSERT_EQ(selected.size(), 1);
      EXPECT_EQ(selected[0].row(), c.row);
    }
  }
}

// A click on a field that only shows a value gives it the focus: the field the user was in is
// left, and what is typed next goes into no field at all, neither the one left nor the next
// input field; each key that would type or erase there beeps, one that only moves does not. A
// click on an input field is Qt's own.
TEST_F(SuiteDialogTest, AClickOnAShownFieldTakesTheFocusAndKeepsTheKeysOut) {
  CRecordingUi ui;
  CScopedUi installed(ui);
  auto* layout = dialog.layout();
  QLineEdit* shown = dialog.MakeEdit(3001, 90, CTestDialog::EEdit::Shown);
  QLineEdit* alsoShown = dialog.MakeEdit(3002, 90, CTestDialog::EEdit::Shown);
  QLineEdit* input = dialog.MakeEdit(3003, 90);
  QLineEdit* drawnAsInput = dialog.MakeEdit(3004, 90, CTestDialog::EEdit::ReadOnlyNoFocus);
  for (QLineEdit* field : {shown, alsoShown, input, drawnAsInput}) layout->addWidget(field);
  shown->setText("850");
  QApplication::processEvents();
  const struct {
    const char* name;
    QLineEdit* clicked;
    QWidget* focusBefore;
  } cases[] = {
      {"a shown field", shown, dialog.fields[0]},
      {"a shown field after a shown one", alsoShown, shown},
      {"an input field: Qt's own focus", input, dialog.fields[2]},
      {"a read-only field drawn as an input field", drawnAsInput, dialog.fields[1]},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.focusBefore->setFocus();
    QTest::mouseClick(c.clicked, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), c.clicked);
  }
  // Shown fields stay out of the Tab order.
  EXPECT_EQ(shown->focusPolicy(), Qt::NoFocus);
  // Typing after the click changes no value.
  dialog.fields[0]->setFocus();
  QTest::mouseClick(shown, Qt::LeftButton);
  ui.beeps = 0;
  QTest::keyClicks(QApplication::focusWidget(), "700");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  EXPECT_EQ(ui.beeps, 4);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(ui.beeps, 4) << "moving and copying are no typing";
  EXPECT_EQ(shown->text(), "850");
  EXPECT_EQ(input->text(), "");
  EXPECT_EQ(dialog.fields[0]->text(), "");
  EXPECT_EQ(dialog.fields[1]->text(), "");
}

// Whatever size a dialog asks for, it opens within the screen area (kMaxDialogWidth x
// kMaxDialogHeight, the frame's room kept); one whose controls need more opens with them on a
// scrolled page and its buttons below it.
TEST(SuiteDialogOpeningSize, HeldWithinTheScreenArea) {
  rbuitest::CAppReady ready;
  const struct {
    const char* name;
    QSize asked;
    int fields;  // fields of 40 px in a column
    bool scrolled;
  } cases[] = {
      {"asked 1000 x 700", {1000, 700}, 3, false},
      {"asked 1400 x 900", {1400, 900}, 3, false},
      {"asked 600 x 400: kept", {600, 400}, 3, false},
      {"controls taller than the screen", {600, 400}, 30, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSuiteDialog d;
    d.setWindowTitle(QStringLiteral("一覧"));
    auto* layout = new QVBoxLayout(&d);
    for (int i = 0; i < c.fields; ++i) {
      auto* field = new QLineEdit(&d);
      field->setMinimumHeight(40);
      layout->addWidget(field);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("登録"), &d));
    layout->addLayout(buttons);
    d.resize(c.asked);
    d.show();
    QApplication::processEvents();
    EXPECT_LE(d.width(), kMaxDialogWidth);
    EXPECT_LE(d.height(), kMaxDialogHeight);
    if (!c.scrolled) {
      EXPECT_EQ(d.size(), c.asked.boundedTo({kMaxDialogWidth, kMaxDialogHeight}));
    }
    auto* page = d.findChild<QScrollArea*>(QStringLiteral("scrolledPage"));
    EXPECT_EQ(page != nullptr, c.scrolled);
    if (page != nullptr) {
      EXPECT_FALSE(page->isAncestorOf(d.findChild<QPushButton*>())) << "the buttons stay below";
    }
    d.hide();
  }
}

}  // namespace
}  // namespace rbui
