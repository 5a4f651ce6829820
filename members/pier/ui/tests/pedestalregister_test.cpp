// The footing-column registration dialog on the offscreen platform over a project built through
// the recordset classes: defaults of a new number, stepping, "登録" with its failure, "計算"
// into the check list and its save, the member form of the line editor, the keypad letters of
// the mark field, and a screenshot of the dialog with its schematic.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/db/procdata.h"
#include "common/db/testing/filledcolumns.h"
#include "common/platform/testing/expectedfile.h"
#include "common/ui/dlgprocdatacheck.h"
#include "common/ui/dlgprocdataedit.h"
#include "common/ui/settinglistctrl.h"
#include "common/ui/tests/qtapp.h"
#include "members/common/testing/memberapptest.h"
#include "members/pier/tests/pedestalproject.h"
#include "members/pier/ui/dlgpedestalregister.h"

namespace {
using namespace membertest;
using namespace piertest;

// The folder the test binary started in (inside the build tree), before a test moves into the
// program folder.
const std::filesystem::path kTestStartFolder = std::filesystem::current_path();

class PedestalRegisterTest : public CMemberAppTest {
 protected:
  void SetUp() override {
    rbuitest::App();
    Project()->Exec("INSERT INTO [MethodGeneral] ([m_Siz00], [m_MatrialIndex00]) VALUES (0, 1)");
    dbtest::FillEveryTableAsWritten(*Project());
    WriteChainMethod(fx.ProjectFolder());
    WriteSection(fx.ProjectFolder(), 1, ColumnSection("P1", -1, 0, 22));
    WriteSection(fx.ProjectFolder(), 2, ColumnSection("P1", 3, 1, 25));
    WriteSection(fx.ProjectFolder(), 3, ColumnSection("PU", -1, 0, 22, 0, 1));
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
  }

  std::unique_ptr<CDlgPedestalRegister> Open(std::int32_t number) {
    auto d = std::make_unique<CDlgPedestalRegister>(app, number);
    d->SetKeyClock(clock.Fn());
    d->SetModalRunner([this](QDialog& dialog) {
      ++modals;
      auto* check = dynamic_cast<rbui::CDlgProcDataCheck*>(&dialog);
      if (check && onCheck) onCheck(*check);
      return QDialog::Rejected;
    });
    return d;
  }
  static void Type(CDlgPedestalRegister& d, int id, const char* text) {
    d.Edit(id)->setText(QString::fromUtf8(text));
  }
  // A key as the user presses it on the shown dialog, to the control with the focus (keys
  // click only visible buttons).
  static void Press(CDlgPedestalRegister& d, Qt::Key key) {
    if (!d.isVisible()) {
      d.show();
      d.activateWindow();
      QApplication::processEvents();
    }
    QWidget* target = d.focusWidget() ? d.focusWidget() : &d;
    QTest::keyClick(target, key);
  }
  static std::string Field(CDlgPedestalRegister& d, int id) {
    return d.Edit(id)->text().toStdString();
  }
  CSingleBaseChainRecord Stored(std::int32_t number) {
    CCtrlDBSingleBaseChain rs;
    rs.m_strFolder = fx.ProjectFolder();
    CSingleBaseChainRecord r;
    EXPECT_TRUE(rs.LoadRecord(number, &r)) << number;
    return r;
  }
  // Every "[ProcData]" row by number, one text line each.
  std::string SavedRows() {
    CCtrlDBProcData rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.m_strSort = "[RcdNo]";
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    std::ostringstream out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      CProcDataRecord l;
      GetProcDataRow(rs, l);
      out << rs.m_RcdNo << ' ' << l.PartCode << ' ' << l.FloorIndex << ' ' << l.Mark << ' '
          << l.PartName << ' ' << l.TypeCode << ' ' << l.MatrialCode << ' ' << l.SizeCode << ' '
          << l.TotalLength << " [";
      for (int k = 0; k < 8; ++k) out << (k ? " " : "") << l.PartLength[k];
      out << "] " << l.Piece << 'x' << l.Multiple << '=' << l.SumPiece << " weld " << l.WeldCount
          << ' ' << l.Group << '\n';
    }
    return out.str();
  }

  CPedestalApp app;
  rbuitest::CFakeClock clock;
  int modals = 0;
  std::function<void(rbui::CDlgProcDataCheck&)> onCheck;
};

TEST_F(PedestalRegisterTest, NewNumberShowsTheDefaultsAndTheNumbersStep) {
  WriteRegistration(fx.ProjectFolder(), Registration(2, "P1", 3));
  auto d = Open(1);
  const std::pair<int, const char*> defaults[] = {
      {1000, "1"},  {1002, "0"},  {1137, "1"},  {1139, "60"},  {1140, "100"}, {1141, "50"},
      {1004, "15"}, {1142, "150"}, {1005, "13"}, {1006, "2"},   {1138, "0"},   {1001, ""}};
  for (const auto& [id, text] : defaults) EXPECT_EQ(Field(*d, id), text) << id;
  EXPECT_TRUE(qobject_cast<QRadioButton*>(d->Control(1984))->isChecked());
  EXPECT_TRUE(qobject_cast<QRadioButton*>(d->Control(1642))->isChecked());
  EXPECT_FALSE(d->Button(3)->isEnabled());
  EXPECT_FALSE(d->Button(4)->isEnabled());

  // 前へ at number 1 does nothing, not even a beep.
  const int beeps = ui.beeps;
  d->OnPrev();
  EXPECT_EQ(d->Number(), 1);
  EXPECT_EQ(ui.beeps, beeps);
  // 後へ shows the stored row, then past the last one the defaults.
  d->OnNext();
  EXPECT_EQ(Field(*d, 1000), "2");
  EXPECT_EQ(Field(*d, 1001), "P1");
  EXPECT_EQ(Field(*d, 1138), "1500");
  d->OnNext();
  EXPECT_EQ(Field(*d, 1000), "3");
  EXPECT_EQ(Field(*d, 1001), "");
  EXPECT_EQ(Field(*d, 1140), "100");
  // F5 steps back (function keys act 150 ms after the last accepted one).
  clock.Advance(200);
  Press(*d, Qt::Key_F5);
  EXPECT_EQ(d->Number(), 2);
}

TEST_F(PedestalRegisterTest, RegisterStoresTheRowAndMovesOn) {
  auto d = Open(1);
  d->show();
  Type(*d, 1002, "3");
  Type(*d, 1001, "P1");
  Type(*d, 2525, "X1-Y1");
  Type(*d, 1138, "1500");
  qobject_cast<QRadioButton*>(d->Control(1987))->setChecked(true);

  ui.QueueAnswer(rbui::Answer::No);
  d->OnRegister();
  EXPECT_EQ(d->Number(), 1);
  EXPECT_FALSE(d->Saved());

  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnRegister();
  EXPECT_EQ(ui.messages.back().text, kMsgPedestalRegisterAsk);
  EXPECT_TRUE(d->Saved());
  EXPECT_EQ(d->Number(), 2);
  EXPECT_EQ(Field(*d, 1138), "0");
  EXPECT_EQ(d->focusWidget(), d->Control(1002));
  const CSingleBaseChainRecord r = Stored(1);
  EXPECT_EQ(r.Floor, 3);
  EXPECT_EQ(r.Mark, "P1");
  EXPECT_EQ(r.StandardPos, "X1-Y1");
  EXPECT_EQ(r.Height, 1500);
  EXPECT_EQ(r.LowerAnchorType, 1);
  EXPECT_EQ(r.UpperSpace, 60);

  // A floor out of 0..50 stops the save with the field's message.
  Type(*d, 1002, "51");
  const size_t shown = ui.messages.size();
  d->OnRegister();
  ASSERT_EQ(ui.messages.size(), shown + 1);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionInputError);
  EXPECT_EQ(d->Number(), 2);

  // A height beyond any pedestal is refused before the question, naming the field.
  Type(*d, 1002, "3");
  Type(*d, 1001, "P1");
  Type(*d, 1138, "999999");
  d->OnRegister();
  ASSERT_EQ(ui.messages.size(), shown + 2);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionError);
  EXPECT_EQ(ui.messages.back().text.rfind("高さ 999999: ", 0), 0u) << ui.messages.back().text;
  EXPECT_EQ(d->Number(), 2);
  d->hide();
}

TEST_F(PedestalRegisterTest, AFailedSaveKeepsTheRowOnScreen) {
  auto d = Open(1);
  Type(*d, 1001, "P1");
  Type(*d, 1138, "900");
  Project()->Exec("PRAGMA query_only = ON");  // a project that cannot be written
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnRegister();
  Project()->Exec("PRAGMA query_only = OFF");
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, kMsgPedestalSaveFailed);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionError);
  EXPECT_FALSE(d->Saved());
  EXPECT_EQ(d->Number(), 1);
  EXPECT_EQ(Field(*d, 1001), "P1");
  EXPECT_EQ(Field(*d, 1138), "900");
}

// "計算" (F7) lists the lines with completed codes; "保存" appends them after the table's
// highest number, once per save.
TEST_F(PedestalRegisterTest, CalculateAndSaveAppendAfterTheHighestNumber) {
  Project()->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark]) VALUES (120, 'OLD')");
  dbtest::FillEveryTableAsWritten(*Project());
  dbtest::FillAsWritten<CCtrlDBProcData>(*Project());
  WriteRegistration(fx.ProjectFolder(), Registration(1, "P1", 3));
  auto d = Open(1);
  size_t listed = 0;
  onCheck = [&](rbui::CDlgProcDataCheck& check) {
    listed = check.Lines().size();
    ui.QueueAnswer(rbui::Answer::Yes);
    check.OnSave();
  };
  clock.Advance(200);
  Press(*d, Qt::Key_F7);
  EXPECT_EQ(modals, 1);
  EXPECT_EQ(listed, 5u);
  const std::string rows = SavedRows();
  // The reviewed file is found from the build tree, not from the program folder.
  CCurrentDirectory build(kTestStartFolder.string());
  rbtest::CompareWithExpected("members/pier/ui/tests/expected", "pedestal_calc_save", rows);
}

TEST_F(PedestalRegisterTest, EditingAULineKeepsItsCode) {
  WriteRegistration(fx.ProjectFolder(), Registration(1, "PU", 1));
  auto d = Open(1);
  std::int32_t before = 0, after = 0;
  onCheck = [&](rbui::CDlgProcDataCheck& check) {
    int row = -1;
    for (int i = 0; i < static_cast<int>(check.Lines().size()); ++i)
      if (check.Lines()[i].MatrialTypeIndex == 1) row = i;
    ASSERT_GE(row, 0);
    before = check.Lines()[row].SizeCode;
    check.m_runEditor = [](rbui::CDlgProcDataEdit& edit) {
      EXPECT_EQ(edit.Control(1035), nullptr);  // the member form
      edit.accept();
      return true;
    };
    check.List()->selectRow(row);
    check.OnEdit();
    after = check.Lines()[row].SizeCode;
  };
  d->OnCalc();
  EXPECT_EQ(before, 2004);  // U13
  EXPECT_EQ(after, 2004);
}

TEST_F(PedestalRegisterTest, ACalculationThatFailsNamesItsCause) {
  WriteRegistration(fx.ProjectFolder(), Registration(1, "P9", 1));
  auto d = Open(1);
  d->OnCalc();
  EXPECT_EQ(modals, 0);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionError);
  EXPECT_NE(ui.messages.back().text.find("P9"), std::string::npos);
  EXPECT_TRUE(app.m_FabLines.empty());
}

TEST_F(PedestalRegisterTest, KeypadTypesColumnMarkLetters) {
  auto d = Open(1);
  d->show();
  d->activateWindow();
  QApplication::processEvents();
  d->Edit(1001)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(d->MarkKind(), kPedestalMarkKind);
  QTest::keyClick(d->Edit(1001), Qt::Key_Minus, Qt::KeypadModifier);
  QTest::keyClick(d->Edit(1001), Qt::Key_1);
  QTest::keyClick(d->Edit(1001), Qt::Key_Plus, Qt::KeypadModifier);  // no letter for columns
  EXPECT_EQ(Field(*d, 1001), "P1+");
  d->Edit(2525)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(d->MarkKind(), 0);
  QTest::keyClick(d->Edit(2525), Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_EQ(Field(*d, 2525), "-");
  d->hide();
}

// Enter passes the read-only floor name: typed in order, the values land in their own fields
// (an Enter from 登録階層 to the floor name would land "P1" in 基準位置, "6" in 符号, "1500" in
// 倍数). Shift+Enter passes it the other way.
TEST_F(PedestalRegisterTest, EnterMovesOnlyOverFieldsThatTakeInput) {
  auto d = Open(1);
  d->show();
  d->activateWindow();
  QApplication::processEvents();
  d->Edit(1002)->setFocus(Qt::TabFocusReason);
  const struct {
    int id;
    const char* typed;
  } steps[] = {{1002, "3"}, {2525, "X1-Y1"}, {1001, "P1"}, {1137, "6"}};
  for (const auto& step : steps) {
    ASSERT_EQ(d->focusWidget(), d->Edit(step.id)) << step.id;
    d->Edit(step.id)->selectAll();
    QTest::keyClicks(d->focusWidget(), QString::fromUtf8(step.typed));
    clock.Advance(200);
    Press(*d, Qt::Key_Return);
  }
  for (const auto& step : steps) EXPECT_EQ(Field(*d, step.id), step.typed) << step.id;
  EXPECT_EQ(d->focusWidget(), d->Edit(1138));
  EXPECT_EQ(Field(*d, 2530), QString::fromStdString(app.m_FloorNames[3]).toStdString());
  d->Edit(2525)->setFocus(Qt::TabFocusReason);
  clock.Advance(200);
  QTest::keyClick(d->Edit(2525), Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(d->focusWidget(), d->Edit(1002));
  EXPECT_TRUE(ui.messages.empty());
  d->hide();
}

// A range message names the field it is about and comes when that field is left, not when
// another one is (倍数's message never comes on leaving 高さ, without naming 倍数).
TEST_F(PedestalRegisterTest, ARangeMessageNamesTheFieldBeingLeft) {
  const struct {
    const char* name;
    int id;
    const char* typed;
    const char* message;  // empty: the field is accepted
  } cases[] = {
      {"multiple too large", 1137, "1500", "倍数：1 から 999 までの整数を入力してください。"},
      {"multiple not a number", 1137, "x", "倍数：整数を入力してください。"},
      {"floor beyond 50", 1002, "51", "登録階層：0 から 50 までの整数を入力してください。"},
      {"negative height", 1138, "-1", "高さ：0 から 999999 までの整数を入力してください。"},
      {"cover not a number", 1139, "6O", "上部かぶり：整数を入力してください。"},
      // A bad 倍数 typed earlier is not reported for 高さ.
      {"height after a bad multiple", 1138, "1500", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    auto d = Open(1);
    d->show();
    d->activateWindow();
    QApplication::processEvents();
    if (c.message[0] == '\0') Type(*d, 1137, "1500");
    d->Edit(c.id)->setFocus(Qt::TabFocusReason);
    d->Edit(c.id)->selectAll();
    QTest::keyClicks(d->Edit(c.id), QString::fromUtf8(c.typed));
    clock.Advance(200);
    Press(*d, Qt::Key_Return);
    if (c.message[0] == '\0') {
      EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
      EXPECT_NE(d->focusWidget(), d->Edit(c.id));
    } else {
      ASSERT_EQ(ui.messages.size(), 1u) << ui.messages.back().text;
      EXPECT_EQ(ui.messages[0].text, c.message);
      EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionInputError);
      EXPECT_EQ(d->focusWidget(), d->Edit(c.id));
    }
    d->hide();
  }
}

// The programs behind the disabled buttons 3 and 4, started through their handlers: a missing
// one is named; while one runs, 登録 and 中断 only ask for it to be closed.
TEST_F(PedestalRegisterTest, ARunningChildKeepsTheDialogOpen) {
  auto d = Open(1);
  d->OnSpecs();
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, "プログラム [ColumnSpecs.EXE] が見つかりません。");
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionSystemError);
  // A stand-in section register that ends by itself a few seconds later.
  const std::string program = fx.ProgramFolder() + "/ColumnSections.EXE";
  { std::ofstream(program) << "#!/bin/sh\nexec sleep 3\n"; }
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  d->OnSections();
  constexpr int kStillOpen = 42;
  d->setResult(kStillOpen);
  const size_t shown = ui.messages.size();
  d->reject();
  d->OnRegister();
  ASSERT_EQ(ui.messages.size(), shown + 2);
  for (size_t i = shown; i < ui.messages.size(); ++i)
    EXPECT_EQ(ui.messages[i].text, kMsgPedestalChildOpen);
  EXPECT_EQ(d->result(), kStillOpen);
  EXPECT_FALSE(d->Saved());
}

// The dialog with its schematic, kept in build/screenshots for a look by eye.
TEST_F(PedestalRegisterTest, Screenshot) {
  WriteRegistration(fx.ProjectFolder(), Registration(1, "P1", 3));
  auto d = Open(1);
  d->show();
  d->adjustSize();
  QApplication::processEvents();
  QImage image = d->grab().toImage();
  ASSERT_FALSE(image.isNull());
  // The schematic draws the outline's blue inside the drawing area.
  const QRect area = d->Control(2427)->geometry();
  int blue = 0;
  for (int y = area.top(); y < area.bottom(); ++y)
    for (int x = area.left(); x < area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.blue() > 200 && c.red() < 60 && c.green() < 60) ++blue;
    }
  EXPECT_GT(blue, 100);
  QDir().mkpath(RB_SCREENSHOT_DIR);
  EXPECT_TRUE(image.save(QStringLiteral(RB_SCREENSHOT_DIR "/pedestalregister.png")));
  d->hide();
}

}  // namespace
