// The footing section editor on the offscreen platform over a real project database: a new
// number's initial state, registration with its outline and the move to the next number, the
// refusals and questions before a registration, the bar rows written, 前回読出, 前へ/後へ, a
// failed save, the outline kept in step by redraws, the side buttons' dialogs, the keys, and the
// sketch of every shape rendered to an image.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdlib>
#include <memory>

#include "common/db/database.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/ui/fieldcheck.h"
#include "common/ui/tests/qtapp.h"
#include "sections/ui/dlgbasebararrangement.h"
#include "sections/ui/dlgbasesection.h"

namespace {

class BaseSectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.m_Floors.FloorName[3] = "3FL";
  }
  CDlgBaseSection& Open(std::int32_t number) {
    dialog = std::make_unique<CDlgBaseSection>(app, number);
    dialog->SetKeyClock(clock.Fn());
    dialog->SetModalRunner([](QDialog&) { return int(QDialog::Rejected); });
    dialog->SetSubDialogs(hooks);
    return *dialog;
  }
  void Type(int id, const char* text) { dialog->Edit(id)->setText(QString::fromUtf8(text)); }
  std::string Field(int id) { return dialog->Edit(id)->text().toStdString(); }
  void Show() {
    if (dialog->isVisible()) return;
    dialog->show();
    dialog->activateWindow();
    QApplication::processEvents();
  }
  // A key as the user presses it, to the control with the focus.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Show();
    clock.Advance(200);
    QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog.get();
    QTest::keyClick(target, key, modifiers);
  }
  void Store(std::int32_t n, const char* mark, int floor = -1) {
    CPartBaseRecord s;
    CCtrlDBPartBase().InitRecord(&s);
    s.Mark = mark;
    s.FloorIndex = floor;
    s.Size[0] = 1000, s.Size[1] = 1000;
    s.Height = 900;
    s.Details[0][0].Used = 1;
    s.Details[0][0].Size0 = 13;
    s.Details[0][0].Pitch0 = 200;
    ASSERT_TRUE(SavePartBase(fx.ProjectFolder(), n, &s));
  }
  bool Stored(std::int32_t n, CPartBaseRecord* s) {
    return LoadPartBase(fx.ProjectFolder(), n, s);
  }
  std::int64_t DetailRows(std::int32_t n) {
    return std::get<std::int64_t>(CDbConnection::Get(fx.ProjectDb())
                                      ->QueryValue("SELECT COUNT(*) FROM [PartBaseDetail] WHERE "
                                                   "[RcdNo] = ?",
                                                   {std::int64_t{n}}));
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages) texts.push_back(m.text);
    return texts;
  }
  static std::vector<std::int32_t> Vertices(const CPartBaseRecord& r) {
    std::vector<std::int32_t> v;
    for (int i = 0; i < 8 && r.PointFlags[i]; ++i) {
      v.push_back(r.Points[2 * i]);
      v.push_back(r.Points[2 * i + 1]);
    }
    return v;
  }

  rbuitest::CAppReady ready;
  CProjectFixture fx;
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  rbuitest::CFakeClock clock;
  CSectionRegisterApp app{ESectionKind::Footing};
  CBaseSectionSubDialogs hooks;
  std::unique_ptr<CDlgBaseSection> dialog;
};

TEST_F(BaseSectionTest, ANumberWithoutARowShowsANewSection) {
  Open(5);
  const std::pair<int, const char*> fields[] = {
      {1157, "5"}, {1001, ""}, {1002, "*"}, {1003, "各階共通"}, {1015, "0"}, {2507, "0"}};
  for (const auto& [id, text] : fields) EXPECT_EQ(Field(id), text) << id;
  EXPECT_EQ(dialog->ShapeBox()->currentText().toStdString(), "四角形");
  const CPartBaseRecord& r = dialog->Record();
  EXPECT_EQ(r.AnchStdType0, 20);
  EXPECT_EQ(r.AnchPartialType0, 40);
  EXPECT_EQ(r.SkirtEdgeLength0, 15);
  // A rectangle: A and B, the diagonal bars and four sides; common skirt bars.
  for (int id : {1015, 1090, 2508, 2510, 2499, 2501}) EXPECT_TRUE(dialog->Edit(id)->isEnabled());
  for (int id : {1094, 1018, 1022, 1010}) EXPECT_FALSE(dialog->Edit(id)->isEnabled()) << id;
  EXPECT_TRUE(dialog->SideButton(1, 3)->isEnabled());
  EXPECT_FALSE(dialog->SideButton(0, 4)->isEnabled());
  EXPECT_TRUE(dialog->SkirtRadio(0)->isChecked());
  EXPECT_FALSE(dialog->Button(2502)->isEnabled());
  EXPECT_FALSE(dialog->Button(1007)->isEnabled());
  EXPECT_FALSE(dialog->Saved());
}

TEST_F(BaseSectionTest, RegisteringStoresTheOutlineAndShowsTheNextSection) {
  Store(8, "F8", 3);
  Open(7);
  Type(1001, "F7");
  Type(1002, "3");
  Type(1015, "2400");
  Type(1090, "1200");
  Type(1588, "900");
  Press(Qt::Key_F12);  // while the focus is still in the mark: no redraw came in between
  EXPECT_EQ(Messages(), std::vector<std::string>{"登録しますか？"});
  CPartBaseRecord s;
  ASSERT_TRUE(Stored(7, &s));
  EXPECT_EQ(s.Mark, "F7");
  EXPECT_EQ(s.FloorIndex, 3);
  EXPECT_EQ(s.Height, 900);
  EXPECT_EQ(Vertices(s), (std::vector<std::int32_t>{0, 0, 2400, 0, 2400, 1200, 0, 1200}));
  EXPECT_EQ(DetailRows(7), 0);
  EXPECT_TRUE(dialog->Saved());
  // Section 8 is shown as stored, with its floor's name.
  EXPECT_EQ(dialog->Number(), 8);
  EXPECT_EQ(Field(1001), "F8");
  EXPECT_EQ(Field(1003), "3FL");
  EXPECT_EQ(dialog->focusWidget(), dialog->Edit(1001));
  // Registering 8 again moves on to a fresh 9.
  dialog->OnOK();
  EXPECT_EQ(dialog->Number(), 9);
  EXPECT_EQ(Field(1001), "");
}

TEST_F(BaseSectionTest, RefusedFieldsAndAMissingMarkStoreNothing) {
  Open(1);
  const struct {
    const char* mark;
    const char* floor;
    const char* size;
    const char* pitch;
    const char* message;
    const char* caption;
  } cases[] = {
      {"", "*", "1000", "0", "符号入力が不十分です。", "入力エラー"},
      {"F1", "abc", "1000", "0", rbui::kMsgSectionFloor, "入力エラー"},
      {"F1", "51", "1000", "0", rbui::kMsgSectionFloor, "入力エラー"},
      {"F1", "*", "12a", "0", "寸法 Ａ：整数を入力してください。", "入力エラー"},
      {"F1", "*", "1000", "10000", "松葉筋 ＠：0 から 9999 までの整数を入力してください。",
       "入力エラー"},
      {"F12345678901", "*", "1000", "0", "符号：10 文字（半角）以内で入力してください。",
       "入力エラー"},
  };
  for (const auto& c : cases) {
    ui.messages.clear();
    Type(1001, c.mark);
    Type(1002, c.floor);
    Type(1015, c.size);
    Type(2507, c.pitch);
    dialog->OnOK();
    ASSERT_EQ(ui.messages.size(), 1u) << c.message;
    EXPECT_EQ(ui.messages[0].text, c.message);
    EXPECT_EQ(ui.messages[0].caption, c.caption);
  }
  CPartBaseRecord s;
  EXPECT_FALSE(Stored(1, &s));
  EXPECT_EQ(dialog->Number(), 1);
  // The floor field's own rule names the floor or refuses the text.
  Type(1001, "F1");
  Type(1002, "3");
  dialog->OnFloorLeft();
  EXPECT_EQ(Field(1003), "3FL");
}

// A value the footing program could not calculate from is refused naming the field by its
// label: no footing is calculated without a height, so a section is not registered without one,
// nor is a stored section of an older file that lacks it registered again unchanged.
TEST_F(BaseSectionTest, ValuesOutOfRangeAreRefusedNamingTheField) {
  Store(2, "OLD");
  {
    CPartBaseRecord old;
    ASSERT_TRUE(Stored(2, &old));
    old.Height = 0;
    ASSERT_TRUE(SavePartBase(fx.ProjectFolder(), 2, &old));
  }
  const struct {
    std::int32_t number;
    const char* height;  // nullptr: as stored
    const char* message;
  } cases[] = {
      {1, "0", "高さ 0: 断面寸法は 1～20,000 mm の範囲で入力してください"},
      {1, "25000", "高さ 25000: 断面寸法は 1～20,000 mm の範囲で入力してください"},
      {2, nullptr, "高さ 0: 断面寸法は 1～20,000 mm の範囲で入力してください"},
  };
  for (const auto& c : cases) {
    Open(c.number);
    ui.messages.clear();
    if (c.number == 1) {
      Type(1001, "F1");
      Type(1015, "1500");
    }
    if (c.height) Type(1588, c.height);
    dialog->OnOK();
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.number << " " << c.height;
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages[0].caption, "エラー");
    EXPECT_EQ(dialog->Number(), c.number);
    EXPECT_FALSE(dialog->Saved());
  }
  CPartBaseRecord s;
  EXPECT_FALSE(Stored(1, &s));
  ASSERT_TRUE(Stored(2, &s));
  EXPECT_EQ(s.Height, 0);
}

// A pitch below its bars' diameter would lay each bar through the next: registration refuses
// it (also once the pitch question was answered No), naming the field as the dialog labels it,
// and stores nothing. A diameter with a pitch of 0 lays none of those bars, as the footing
// program reads a pitch of 0: registration says which and stores the section as entered.
TEST_F(BaseSectionTest, APitchBelowItsBarsDiameterIsRefusedAndAPitchOf0IsSaid) {
  const struct {
    int sizeField;
    const char* diameter;
    int pitchField;
    const char* pitch;
  } refused[] = {
      {1087, "13", 2507, "12"},  // 松葉筋
      {1085, "13", 2505, "5"},   // 組立筋, without a number of layers
      {2499, "16", 2501, "15"},  // 袴筋, common to every side
  };
  Open(1);
  for (const auto& c : refused) {
    SCOPED_TRACE(c.pitch);
    for (int id : {1087, 2507, 1085, 2505, 2499, 2501}) Type(id, "0");
    Type(1001, "F1");
    Type(1015, "1500");
    Type(1588, "900");
    Type(c.sizeField, c.diameter);
    Type(c.pitchField, c.pitch);
    ui.messages.clear();
    ui.QueueAnswer(rbui::Answer::No);  // the question of a pitch below 50: go on
    dialog->OnOK();
    ASSERT_EQ(ui.messages.size(), 2u);
    const std::string label = dialog->FieldLabel(dialog->Edit(c.pitchField)).toStdString();
    EXPECT_EQ(ui.messages[1].text, label + " " + c.pitch + ": ピッチは鉄筋の径 " + c.diameter +
                                       " mm 以上で入力してください");
    EXPECT_EQ(ui.messages[1].caption, "エラー");
    EXPECT_EQ(dialog->Number(), 1);
  }
  EXPECT_EQ(dialog->FieldLabel(dialog->Edit(2507)), "松葉筋 ＠");
  EXPECT_EQ(dialog->FieldLabel(dialog->Edit(2501)), "袴筋 ＠");
  CPartBaseRecord s;
  EXPECT_FALSE(Stored(1, &s));

  // The pitch equal to the diameter is laid.
  Type(2501, "16");
  ui.messages.clear();
  ui.QueueAnswer(rbui::Answer::No);
  dialog->OnOK();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"袴筋のピッチがおかしいです！\n中断しますか？",
                                                  "登録しますか？"}));
  ASSERT_TRUE(Stored(1, &s));
  EXPECT_EQ(s.SkirtPitch, 16);

  // Hairpin and skirt bars given a diameter at a pitch of 0.
  ASSERT_EQ(dialog->Number(), 2);
  Type(1001, "F2");
  Type(1015, "1500");
  Type(1588, "900");
  Type(1087, "13");
  Type(2507, "0");
  Type(2499, "13");
  Type(2501, "0");
  ui.messages.clear();
  dialog->OnOK();
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"ピッチが 0 のため、次の鉄筋は配筋されません。\n松葉筋 ＠\n袴筋 ＠",
                                      "登録しますか？"}));
  ASSERT_TRUE(Stored(2, &s));
  EXPECT_EQ(s.CenterSize, 13);
  EXPECT_EQ(s.CenterPitch, 0);
}

// A side's bar dialog refuses at its own 登録 what the editor's 登録 refuses of the side's bars,
// with the same message: a section stored with a side's pitch below its bars' diameter is
// refused by 登録; the side's dialog refuses it alike before its question, the pitch given the
// focus and what the fields show kept, and hands nothing back; mended there, the section
// registers.
TEST_F(BaseSectionTest, TheSidesBarDialogRefusesAtItsOwnOkWhatRegistrationRefuses) {
  Store(1, "F1");  // side a's base bars: D13 @200
  {
    CPartBaseRecord s;
    ASSERT_TRUE(Stored(1, &s));
    s.Details[0][0].Pitch0 = 5;
    ASSERT_TRUE(SavePartBase(fx.ProjectFolder(), 1, &s));
  }
  hooks = FootingSectionSubDialogs();
  Open(1);
  ui.QueueAnswer(rbui::Answer::No);  // the question of an odd base-bar pitch: go on
  dialog->OnOK();
  ASSERT_EQ(ui.messages.size(), 2u);
  const rbui::CRecordingUi::Message refused = ui.messages[1];
  EXPECT_EQ(refused.text, "ベース筋 Ａ部 ＠ 5: ピッチは鉄筋の径 13 mm 以上で入力してください");

  int runs = 0;
  dialog->SetModalRunner([&](QDialog& d) {
    ++runs;
    auto& bars = dynamic_cast<CDlgBaseBarArrangement&>(d);
    bars.show();
    QApplication::processEvents();
    ui.messages.clear();
    bars.accept();
    EXPECT_EQ(Messages(), std::vector<std::string>{refused.text});
    if (!ui.messages.empty()) {
      EXPECT_EQ(ui.messages[0].caption, refused.caption);
    }
    EXPECT_EQ(bars.result(), QDialog::Rejected);
    EXPECT_EQ(bars.focusWidget(), bars.Edit(2524));
    EXPECT_EQ(bars.Edit(1001)->text(), "13");
    EXPECT_EQ(bars.Edit(2524)->text(), "5");
    // Cancelled, it hands nothing back.
    bars.reject();
    return bars.result();
  });
  dialog->SideButton(0, 0)->click();
  EXPECT_TRUE(dialog->SideButton(0, 0)->isChecked());
  EXPECT_EQ(dialog->Record().Details[0][0].Pitch0, 5);

  dialog->SetModalRunner([&](QDialog& d) {
    ++runs;
    auto& bars = dynamic_cast<CDlgBaseBarArrangement&>(d);
    bars.Edit(2524)->setText("200");
    bars.accept();
    return bars.result();
  });
  dialog->SideButton(0, 0)->click();
  EXPECT_EQ(runs, 2);
  ui.messages.clear();
  dialog->OnOK();
  EXPECT_EQ(Messages(), std::vector<std::string>{"登録しますか？"});
  CPartBaseRecord s;
  ASSERT_TRUE(Stored(1, &s));
  EXPECT_EQ(s.Details[0][0].Pitch0, 200);
}

TEST_F(BaseSectionTest, QuestionsAskedInOrderAndNoToEachRegistersAsEntered) {
  Open(1);
  Type(1001, "F1");
  Type(1588, "900");
  Type(2507, "40");  // hairpin pitch
  Type(2505, "40");  // erection pitch
  // Yes to the first question stops the registration there.
  ui.QueueAnswer(rbui::Answer::Yes);
  dialog->OnOK();
  EXPECT_EQ(Messages(), std::vector<std::string>{"松葉筋のピッチがおかしいです！\n中断しますか？"});
  CPartBaseRecord s;
  EXPECT_FALSE(Stored(1, &s));

  ui.messages.clear();
  ui.QueueAnswer(rbui::Answer::No);
  ui.QueueAnswer(rbui::Answer::No);
  dialog->OnOK();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"松葉筋のピッチがおかしいです！\n中断しますか？",
                                                  "組立筋のピッチがおかしいです！\n中断しますか？",
                                                  "登録しますか？"}));
  ASSERT_TRUE(Stored(1, &s));
  EXPECT_EQ(s.CenterPitch, 40);
  EXPECT_EQ(s.SidePitch, 40);
}

TEST_F(BaseSectionTest, AnUnusedSidesOddCountIsCaughtAndUnusedEntriesWriteNoRows) {
  Store(3, "F3");
  ASSERT_EQ(DetailRows(3), 1);
  // The bar dialog of a side hands back what the test sets: side c an unused entry with 60 bars
  // in its second setting, side a cleared.
  hooks.BarArrangement = [](CDlgBaseSection&, int group, int side, CPartBaseDetailEntry& e) {
    e = CPartBaseDetailEntry{};
    if (group == 0 && side == 2) e.Piece1 = 60;
    return true;
  };
  Open(3);
  EXPECT_TRUE(dialog->SideButton(0, 0)->isChecked());
  dialog->SideButton(0, 2)->click();
  dialog->SideButton(0, 0)->click();
  EXPECT_FALSE(dialog->SideButton(0, 2)->isChecked());
  EXPECT_FALSE(dialog->SideButton(0, 0)->isChecked());

  ui.QueueAnswer(rbui::Answer::Yes);
  dialog->OnOK();
  EXPECT_EQ(Messages(), std::vector<std::string>{"ベース筋の本数がおかしいです！\n中断しますか？"});
  EXPECT_EQ(DetailRows(3), 1);

  ui.QueueAnswer(rbui::Answer::No);
  dialog->OnOK();
  EXPECT_EQ(DetailRows(3), 0);
  CPartBaseRecord s;
  ASSERT_TRUE(Stored(3, &s));
  EXPECT_EQ(s.Mark, "F3");
}

// A setting stored on a side the plan shape does not have (no button opens it, the layout lays
// nothing there), or on a skirt side while the skirt bars are common, is not checked: 登録
// stores the section. The same setting on a side the shape has is refused, naming it.
TEST_F(BaseSectionTest, ASettingOnASideTheShapeDoesNotHaveDoesNotStopRegistration) {
  const struct {
    const char* name;
    int shape, group, side, skirtType;
    const char* refused;  // "": registered
  } cases[] = {
      {"rectangle, side f", 1, 0, 5, 0, ""},
      {"triangle, side d across", 0, 1, 3, 0, ""},
      {"octagon, side f", 6, 0, 5, 0,
       "ベース筋 Ｆ部 Ｄ 25000: 断面寸法は 1～20,000 mm の範囲で入力してください"},
      {"strip footing, side d of its rectangle", 8, 0, 3, 0,
       "ベース筋 Ｄ部 Ｄ 25000: 断面寸法は 1～20,000 mm の範囲で入力してください"},
      {"rectangle, skirt side b with common skirt bars", 1, 2, 1, 0, ""},
      {"rectangle, skirt side b with skirt bars per side", 1, 2, 1, 1,
       "袴筋 Ｂ部 Ｄ 25000: 断面寸法は 1～20,000 mm の範囲で入力してください"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Store(4, "F4");
    CPartBaseRecord stored;
    ASSERT_TRUE(Stored(4, &stored));
    stored.TypeIndex = c.shape;
    for (int k = 0; k < 8; ++k) stored.Size[k] = 1000;
    stored.SkirtType = c.skirtType;
    stored.Details[c.group][c.side] = stored.Details[0][0];
    stored.Details[c.group][c.side].Size0 = 25000;
    ASSERT_TRUE(SavePartBase(fx.ProjectFolder(), 4, &stored));
    Open(4);
    ui.messages.clear();
    dialog->OnOK();
    if (*c.refused) {
      EXPECT_EQ(Messages(), std::vector<std::string>{c.refused});
      EXPECT_FALSE(dialog->Saved());
    } else {
      EXPECT_EQ(Messages(), std::vector<std::string>{"登録しますか？"});
      EXPECT_TRUE(dialog->Saved());
    }
  }
}

TEST_F(BaseSectionTest, LoadPreviousCopiesTheLastRegistrationMarkIncluded) {
  Open(1);
  dialog->OnLoadPrevious();
  EXPECT_EQ(Messages(), std::vector<std::string>{"前回登録の情報がありません！"});
  Type(1001, "F5");
  Type(1015, "1500");
  Type(1588, "900");
  dialog->OnOK();
  ASSERT_EQ(dialog->Number(), 2);
  ui.messages.clear();
  Press(Qt::Key_F1);
  EXPECT_EQ(Messages(), std::vector<std::string>{"前回登録分のデータを読み出しますか？"});
  EXPECT_EQ(dialog->Number(), 2);
  EXPECT_EQ(Field(1157), "2");
  EXPECT_EQ(Field(1001), "F5");
  EXPECT_EQ(Field(1015), "1500");
  dialog->OnOK();
  CPartBaseRecord first, second;
  ASSERT_TRUE(Stored(1, &first));
  ASSERT_TRUE(Stored(2, &second));
  EXPECT_EQ(second.Mark, "F5");
  second.RcdNo = 1;
  EXPECT_EQ(second, first);
}

TEST_F(BaseSectionTest, PreviousAndNextStepWithoutSaving) {
  Store(1, "F1");
  Open(1);
  const int beeps = ui.beeps;
  Press(Qt::Key_F5);  // 前へ at 1: nothing, not even a beep
  EXPECT_EQ(dialog->Number(), 1);
  EXPECT_EQ(ui.beeps, beeps);
  Type(1001, "CHANGED");
  Press(Qt::Key_F6);
  EXPECT_EQ(dialog->Number(), 2);
  EXPECT_EQ(Field(1001), "");
  Press(Qt::Key_F5);
  EXPECT_EQ(Field(1001), "F1");
  EXPECT_EQ(ui.beeps, beeps + 2);
  EXPECT_FALSE(dialog->Saved());
}

TEST_F(BaseSectionTest, AFailedSaveIsShownAndTheEditorStays) {
  Store(1, "OLD");
  Open(1);
  Type(1001, "NEW");
  auto db = CDbConnection::Get(fx.ProjectDb());
  db->Exec("PRAGMA query_only = ON");
  dialog->OnOK();
  db->Exec("PRAGMA query_only = OFF");
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, "保存に失敗しました！");
  EXPECT_EQ(ui.messages.back().caption, "エラー");
  EXPECT_EQ(dialog->Number(), 1);
  EXPECT_EQ(Field(1001), "NEW");
  EXPECT_FALSE(dialog->Saved());
  CPartBaseRecord s;
  ASSERT_TRUE(Stored(1, &s));
  EXPECT_EQ(s.Mark, "OLD");
  EXPECT_EQ(DetailRows(1), 1);
  // 前回読出 has nothing: the failed registration was no registration.
  ui.messages.clear();
  dialog->OnLoadPrevious();
  EXPECT_EQ(Messages(), std::vector<std::string>{"前回登録の情報がありません！"});
}

TEST_F(BaseSectionTest, RedrawsKeepTheOutlineInStep) {
  Open(1);
  Type(1015, "2400");
  Type(1090, "1200");
  Type(1094, "1000");  // C and D stay disabled for the rectangle but keep their values
  Type(1018, "600");
  dialog->Redraw();
  EXPECT_EQ(Vertices(dialog->Record()).size(), 8u);
  EXPECT_FALSE(dialog->SideButton(0, 4)->isEnabled());

  dialog->ShapeBox()->setCurrentIndex(2);  // 五角形Ａ, sizes untouched
  dialog->Redraw();
  EXPECT_EQ(Vertices(dialog->Record()),
            (std::vector<std::int32_t>{0, 0, 2400, 0, 2400, 600, 1000, 1200, 0, 1200}));
  EXPECT_TRUE(dialog->SideButton(0, 4)->isEnabled());
  EXPECT_TRUE(dialog->SideButton(1, 4)->isEnabled());
  EXPECT_TRUE(dialog->Edit(1018)->isEnabled());
  EXPECT_FALSE(dialog->Edit(2508)->isEnabled());

  dialog->ShapeBox()->setCurrentIndex(8);  // 布基礎 keeps the pentagon's outline
  dialog->Redraw();
  EXPECT_EQ(Vertices(dialog->Record()).size(), 10u);
  // The strip's rectangle is laid along its four sides.
  EXPECT_TRUE(dialog->SideButton(0, 3)->isEnabled());
  EXPECT_FALSE(dialog->SideButton(0, 4)->isEnabled());

  dialog->ShapeBox()->setCurrentIndex(3);  // 五角形Ｂ with Ｅ at 0: no outline
  dialog->Redraw();
  EXPECT_TRUE(Vertices(dialog->Record()).empty());

  dialog->ShapeBox()->setCurrentIndex(7);  // 円形 of 1,501
  Type(1015, "1501");
  dialog->Redraw();
  EXPECT_EQ(Vertices(dialog->Record()), (std::vector<std::int32_t>{-750, 0, 750, 0}));
  EXPECT_TRUE(dialog->SideButton(0, 0)->isEnabled());
  EXPECT_FALSE(dialog->SideButton(0, 1)->isEnabled());
  EXPECT_FALSE(dialog->Edit(1090)->isEnabled());
}

TEST_F(BaseSectionTest, SideButtonsHandTheirDataToTheirDialogs) {
  std::vector<std::string> calls;
  hooks.BarArrangement = [&](CDlgBaseSection&, int group, int side, CPartBaseDetailEntry& e) {
    calls.push_back("bars " + std::to_string(group) + std::to_string(side));
    if (side == 1) return false;  // cancelled
    e.Used = 1;
    e.Size0 = 16;
    e.Pitch0 = 150;
    return true;
  };
  hooks.SkirtBars = [&](CDlgBaseSection&, int shape, CPartBaseRecord& s) {
    calls.push_back("skirt " + std::to_string(shape));
    s.Details[2][0].Used = 1;
    s.Details[2][0].Size0 = 10;
    s.Mark = "not taken back";
    return true;
  };
  hooks.Anchor = [&](CDlgBaseSection&, CPartBaseRecord& s) {
    calls.push_back("anchor " + std::to_string(s.AnchStdType0));
    s.AnchStdType0 = 25;
    s.AnchTypeIndex = 3;
    s.Height = 12345;  // not the anchorage's
    return true;
  };
  hooks.ShapeCheck = [&](CDlgBaseSection&, const CPartBaseRecord& s, CFootingOutline& o) {
    calls.push_back("shape " + std::to_string(s.Size[0]));
    o.Points[2] = 2500;  // vertex b moved by hand
    return true;
  };
  Open(1);
  Type(1001, "F1");
  Type(1015, "2400");
  Type(1090, "1200");
  Type(1588, "900");
  dialog->SideButton(1, 3)->click();
  dialog->SideButton(0, 1)->click();
  EXPECT_TRUE(dialog->SideButton(1, 3)->isChecked());
  EXPECT_FALSE(dialog->SideButton(0, 1)->isChecked()) << "a cancel restores the button";
  dialog->SkirtRadio(1)->click();
  EXPECT_TRUE(dialog->Button(2502)->isEnabled());
  EXPECT_FALSE(dialog->Edit(2499)->isEnabled());
  dialog->Button(2502)->click();
  Press(Qt::Key_F7);
  Press(Qt::Key_F3);
  EXPECT_EQ(calls, (std::vector<std::string>{"bars 13", "bars 01", "skirt 1", "anchor 20",
                                             "shape 2400"}));
  // The moved vertex survives the redraw after the check and the registration.
  dialog->Redraw();
  dialog->OnOK();
  CPartBaseRecord s;
  ASSERT_TRUE(Stored(1, &s));
  EXPECT_EQ(Vertices(s), (std::vector<std::int32_t>{0, 0, 2500, 0, 2400, 1200, 0, 1200}));
  EXPECT_EQ(s.SkirtType, 1);
  EXPECT_EQ(s.Mark, "F1");
  EXPECT_EQ(s.Height, 900);
  EXPECT_EQ(s.AnchStdType0, 25);
  EXPECT_EQ(s.AnchTypeIndex, 3);
  EXPECT_EQ(s.Details[1][3].Size0, 16);
  EXPECT_EQ(s.Details[2][0].Size0, 10);
  EXPECT_EQ(DetailRows(1), 2);
}

TEST_F(BaseSectionTest, KeysOfTheEditor) {
  Open(1);
  Show();
  // The keypad's divide key types "F" in the mark field.
  dialog->Edit(1001)->setFocus();
  QApplication::processEvents();
  Press(Qt::Key_Slash, Qt::KeypadModifier);
  EXPECT_EQ(Field(1001), "F");
  // Enter moves on from a field; a second Enter within 150 ms is dropped.
  QWidget* before = dialog->focusWidget();
  Press(Qt::Key_Return);
  QWidget* next = dialog->focusWidget();
  EXPECT_NE(next, before);
  QTest::keyClick(next, Qt::Key_Return);  // no time has passed
  EXPECT_EQ(dialog->focusWidget(), next);
  // Function keys act at once, however soon they come.
  QTest::keyClick(dialog->focusWidget(), Qt::Key_F6);
  QTest::keyClick(dialog->focusWidget(), Qt::Key_F6);
  EXPECT_EQ(dialog->Number(), 3);
  // Escape asks before closing.
  ui.QueueAnswer(rbui::Answer::No);
  Press(Qt::Key_Escape);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(ui.messages.back().text, "中断しますか？");
  Press(Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(BaseSectionTest, EveryShapesSketchRenders) {
  Open(1);
  const int ids[7] = {1015, 1090, 1094, 1018, 1019, 1020, 1021};
  for (int i = 0; i < 7; ++i) Type(ids[i], "1000");
  for (int shape = 0; shape < 9; ++shape) {
    dialog->ShapeBox()->setCurrentIndex(shape);
    dialog->Redraw();
    QImage image(dialog->SketchView()->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    dialog->SketchView()->Paint(painter, image.width(), image.height());
    painter.end();
    int blue = 0, red = 0, white = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        blue += p == qRgb(0, 0, 255);
        red += qRed(p) > 150 && qGreen(p) < 120 && qBlue(p) < 120;
        white += p == qRgb(255, 255, 255);
      }
    EXPECT_GT(blue, 100) << "outline of shape " << shape;
    EXPECT_GT(red, 0) << "value labels of shape " << shape;
    if (const char* dir = std::getenv("RB_SKETCH_DIR"))
      image.save(QString::fromUtf8(dir) + QStringLiteral("/sketch%1.png").arg(shape));
    EXPECT_GT(white, image.width() * image.height() / 2) << shape;
    // Nothing outside the box 3 pixels inside the frame.
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 0)) << shape;
  }
}

}  // namespace
