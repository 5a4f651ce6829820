// The slab section editor and its restraint-bar dialog driven with Qt Test on the offscreen
// platform over a real project database: a new section, the single/double and column-strip
// rules, the F1 row copy, the pitch window and forced registration, the mark, floor and diameter
// checks, both rows saved together (a failed save says so and stays), and the navigation.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/db/database.h"
#include "common/db/sectionops.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/ui/fieldcheck.h"
#include "common/ui/tests/qtapp.h"
#include "sections/sectionpitch.h"
#include "sections/slabsectionrules.h"
#include "sections/ui/dlgslabrestraintbars.h"
#include "sections/ui/dlgslabsection.h"
#include "sections/ui/tests/refusedatok.h"

namespace {

class SlabSectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.m_Floors.FloorName[3] = "3FL";
    app.m_nSizeCount = 4;
    app.m_Sizes[0] = {1001, "D10", 0.56, 10};
    app.m_Sizes[1] = {1002, "D13", 0.995, 13};
    app.m_Sizes[2] = {1003, "D16", 1.56, 16};
    app.m_Sizes[3] = {2001, "U7", 0.3, 7};  // not a bar of the general specification
  }
  CDlgSlabSection& Open(std::int32_t number) {
    dialog = std::make_unique<CDlgSlabSection>(app, number);
    dialog->SetKeyClock(clock.Fn());
    dialog->SetModalRunner([this](QDialog& d) { return restraint(static_cast<CDlgSlabRestraintBars&>(d)); });
    dialog->show();
    dialog->activateWindow();
    QApplication::processEvents();
    return *dialog;
  }
  void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, int after = 200) {
    clock.Advance(after);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
  }
  QString Text(int id) { return dialog->Edit(id)->text(); }
  void Type(int id, const char* text) { dialog->Edit(id)->setText(QString::fromUtf8(text)); }
  // A mark and a thickness: the least a section needs to be registered.
  void FillValid(const char* mark = "S1") {
    Type(1005, mark);
    Type(1060, "150");
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages) texts.push_back(m.caption + ":" + m.text);
    return texts;
  }
  std::int64_t Rows(const char* table) {
    return std::get<std::int64_t>(
        CDbConnection::Get(fx.ProjectDb())->QueryValue(std::string("SELECT COUNT(*) FROM ") + table));
  }
  // Every bar field of a face at the three positions.
  std::vector<int> FaceFields(int face) {
    std::vector<int> ids;
    for (int d = 0; d < 2; ++d)
      for (int z = 0; z < 3; ++z)
        for (int k = 0; k < 3; ++k) ids.push_back(kSlabBarControls[d][face][z][k]);
    return ids;
  }

  rbuitest::CAppReady ready;
  CProjectFixture fx;
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  rbuitest::CFakeClock clock;
  CSectionRegisterApp app{ESectionKind::Slab};
  std::function<int(CDlgSlabRestraintBars&)> restraint = [](CDlgSlabRestraintBars& d) {
    d.reject();
    return static_cast<int>(QDialog::Rejected);
  };
  std::unique_ptr<CDlgSlabSection> dialog;
};

TEST_F(SlabSectionTest, ANewSectionShowsEveryFloorDoubleAndZeros) {
  Open(1);
  EXPECT_EQ(dialog->windowTitle(), " 床 版 断 面 登 録");
  EXPECT_EQ(Text(1003), "1");
  EXPECT_EQ(Text(1007), "*");
  EXPECT_EQ(Text(1008), "各階共通");
  EXPECT_TRUE(dialog->Button(1031)->isChecked());
  EXPECT_TRUE(dialog->Button(1009)->isChecked());
  EXPECT_FALSE(dialog->Button(1000)->isChecked());
  for (int face : {0, 1})
    for (int id : FaceFields(face)) {
      EXPECT_EQ(Text(id), "0") << id;
      EXPECT_TRUE(dialog->Edit(id)->isEnabled()) << id;
    }
  for (int id : {1060, 1047, 1048, 1069, 1067, 1070, 1049, 1050, 1071, 1081, 1083})
    EXPECT_EQ(Text(id), "0") << id;
  EXPECT_EQ(QApplication::focusWidget(), dialog->Edit(1005));
}

TEST_F(SlabSectionTest, SingleAndDoubleClearTheBottomBars) {
  Open(1);
  for (int face : {0, 1})
    for (int id : FaceFields(face)) Type(id, "13");
  Type(1067, "10");
  dialog->Button(1032)->click();  // single
  for (int id : FaceFields(1)) {
    EXPECT_EQ(Text(id), "0") << id;
    EXPECT_FALSE(dialog->Edit(id)->isEnabled()) << id;
  }
  for (int id : kSlabBottomReinforcementControls) EXPECT_FALSE(dialog->Edit(id)->isEnabled()) << id;
  for (int id : FaceFields(0)) EXPECT_EQ(Text(id), "13") << id;
  EXPECT_EQ(Text(1067), "10");  // the end reinforcement keeps its values
  EXPECT_TRUE(dialog->Edit(1060)->isEnabled());
  EXPECT_TRUE(dialog->Edit(1069)->isEnabled());

  // Either radio clears the bottom bars, also a click on the choice already made.
  for (int radio : {1031, 1031}) {
    for (int id : FaceFields(1)) Type(id, "16");
    dialog->Button(radio)->click();
    for (int id : FaceFields(1)) {
      EXPECT_EQ(Text(id), "0") << id;
      EXPECT_TRUE(dialog->Edit(id)->isEnabled()) << id;
    }
  }
}

TEST_F(SlabSectionTest, TheColumnStripFieldsFollowTheNoStripBox) {
  Open(1);
  for (int face : {0, 1})
    for (int id : FaceFields(face)) Type(id, "13");
  dialog->Button(1000)->click();  // set
  for (int face : {0, 1})
    for (int d = 0; d < 2; ++d)
      for (int k = 0; k < 3; ++k) {
        const int id = kSlabBarControls[d][face][2][k];
        EXPECT_EQ(Text(id), "0") << id;
        EXPECT_FALSE(dialog->Edit(id)->isEnabled()) << id;
        EXPECT_EQ(Text(kSlabBarControls[d][face][1][k]), "13");
      }
  dialog->Button(1032)->click();  // single
  dialog->Button(1000)->click();  // cleared: the top column strip opens, the bottom stays shut
  EXPECT_TRUE(dialog->Edit(1018)->isEnabled());
  EXPECT_TRUE(dialog->Edit(1029)->isEnabled());
  EXPECT_FALSE(dialog->Edit(1063)->isEnabled());
  EXPECT_FALSE(dialog->Edit(1079)->isEnabled());
}

TEST_F(SlabSectionTest, F1CopiesTheEndGroupAlongTheLine) {
  const struct {
    bool noColumnStrip;
    const char* columnStrip[3];
  } cases[] = {{false, {"13", "25", "200"}}, {true, {"22", "25", "300"}}};
  for (const auto& c : cases) {
    Open(1);
    if (c.noColumnStrip) dialog->Button(1000)->click();
    Type(1012, "13");
    Type(1013, "");  // empty: overwrites nothing
    Type(1014, "200");
    Type(1015, "10");
    Type(1016, "16");
    Type(1017, "150");
    Type(1018, "22");
    Type(1019, "25");
    Type(1022, "300");
    dialog->Edit(1014)->setFocus();
    Press(Qt::Key_F1);
    EXPECT_EQ(Text(1015), "13");
    EXPECT_EQ(Text(1016), "16");
    EXPECT_EQ(Text(1017), "200");
    EXPECT_EQ(Text(1018), c.columnStrip[0]) << c.noColumnStrip;
    EXPECT_EQ(Text(1019), c.columnStrip[1]) << c.noColumnStrip;
    EXPECT_EQ(Text(1022), c.columnStrip[2]) << c.noColumnStrip;
    EXPECT_EQ(QApplication::focusWidget(), dialog->Edit(1056));
  }

  // A single slab goes on to the long top line; F1 right after an Enter or off an end pitch
  // copies nothing.
  Open(1);
  dialog->Button(1032)->click();
  Type(1020, "10");
  dialog->Edit(1023)->setFocus();
  Press(Qt::Key_Return);  // Enter moves the focus on; bring it back at once
  dialog->Edit(1023)->setFocus();
  Press(Qt::Key_F1, Qt::NoModifier, 100);
  EXPECT_EQ(Text(1024), "0");
  Press(Qt::Key_F1);
  EXPECT_EQ(Text(1024), "10");
  EXPECT_EQ(QApplication::focusWidget(), dialog->Edit(1029));
  Type(1012, "16");
  dialog->Edit(1013)->setFocus();
  Press(Qt::Key_F1);
  EXPECT_EQ(Text(1015), "0");
}

TEST_F(SlabSectionTest, ThePitchWindowAndForcedRegistration) {
  const struct {
    int pitch;
    bool registered;
  } cases[] = {{0, true}, {51, true}, {500, true}, {50, false}, {501, false}};
  Open(1);
  for (const auto& c : cases) {
    ui.messages.clear();
    const QString number = Text(1003);
    FillValid();
    Type(1076, QString::number(c.pitch).toUtf8().constData());  // long bottom middle
    Press(Qt::Key_F12);
    if (c.registered) {
      EXPECT_EQ(Messages(), std::vector<std::string>{"確認:登録しますか？"}) << c.pitch;
      EXPECT_EQ(Text(1003).toInt(), number.toInt() + 1) << c.pitch;
    } else {
      EXPECT_EQ(Messages(), std::vector<std::string>{std::string(kCaptionPitchRefused) + ":" +
                                                     kMsgPitchRefused})
          << c.pitch;
      EXPECT_EQ(Text(1003), number) << c.pitch;
    }
  }
  EXPECT_EQ(Rows("[PartSlab]"), 3);

  // Forced registration (Ctrl+F12 or its button) saves a pitch outside the window.
  ui.messages.clear();
  FillValid("S9");
  Type(1014, "30");
  Press(Qt::Key_F12, Qt::ControlModifier);
  EXPECT_EQ(Messages(), std::vector<std::string>{"確認:登録しますか？"});
  CPartSlabRecord saved;
  ASSERT_TRUE(LoadSlabSection(fx.ProjectFolder(), 4, saved));
  EXPECT_EQ(saved.Mark, "S9");
  EXPECT_EQ(saved.Bar[0][0][0][2], 30);
}

TEST_F(SlabSectionTest, MarkFloorAndDiameterChecksStopRegistration) {
  Open(1);
  Press(Qt::Key_F12);
  EXPECT_EQ(Messages(), std::vector<std::string>{"エラー:符号が入力されていません！"});

  FillValid();
  for (const char* floor : {"x", "51", "-1"}) {
    ui.messages.clear();
    Type(1007, floor);
    Press(Qt::Key_F12);
    EXPECT_EQ(Messages(), std::vector<std::string>{std::string("入力エラー:") +
                                                   rbui::kMsgSectionFloor})
        << floor;
    EXPECT_EQ(QApplication::focusWidget(), dialog->Edit(1007));
  }
  dialog->Edit(1005)->setFocus();  // leaving the floor field names the floor
  EXPECT_EQ(Text(1008), "不明");

  Type(1007, "3");
  Type(1059, "7");  // short bottom middle: a U7 is no bar of the general specification
  ui.messages.clear();
  Press(Qt::Key_F12);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"確認:登録しますか？",
                                                  "エラー:径入力ミス！(短辺下筋)"}));
  EXPECT_EQ(Rows("[PartSlab]"), 0);

  Type(1059, "13");
  dialog->Button(1051)->click();
  CPartSlabRecord saved;
  ASSERT_TRUE(LoadSlabSection(fx.ProjectFolder(), 1, saved));
  EXPECT_EQ(saved.Floor, "3");
}

// A value the slab program could not calculate from is refused at 登録 and at forced 登録,
// naming the field by its label; nothing is written and the section stays on screen.
TEST_F(SlabSectionTest, OutOfRangeValuesAreRefusedNamingTheField) {
  const struct {
    int field;
    const char* value;
    const char* message;
  } cases[] = {
      {1060, "0", "床厚 0: 断面寸法は 1～20,000 mm の範囲で入力してください"},
      {kSlabBarControls[0][0][0][0], "25000",
       "短辺 上端筋 端部 径 25000: 断面寸法は 1～20,000 mm の範囲で入力してください"},
      {kSlabBarControls[1][0][2][2], "30000",
       "長辺 上端筋 柱列帯 ピッチ 30000: ピッチは 0～20,000 mm の範囲で入力してください"},
      {1069, "1000", "補強筋 端部補強 上 本数 1000: 本数は 0～999 の範囲で入力してください"},
      {1083, "1000", "補強筋 端部補強 下 本数(2) 1000: 本数は 0～999 の範囲で入力してください"},
  };
  Open(1);
  for (const auto& c : cases)
    for (bool forced : {false, true}) {
      ui.messages.clear();
      FillValid();
      Type(c.field, c.value);
      Press(Qt::Key_F12, forced ? Qt::ControlModifier : Qt::NoModifier);
      std::vector<std::string> expected;
      if (forced) expected.push_back("確認:登録しますか？");  // forced registration asks first
      expected.push_back(std::string("エラー:") + c.message);
      EXPECT_EQ(Messages(), expected) << c.field << " forced " << forced;
      EXPECT_EQ(Text(1003), "1") << c.field;
      EXPECT_EQ(Text(c.field), c.value) << c.field;
      Type(c.field, "0");
    }
  EXPECT_EQ(Rows("[PartSlab]"), 0);
  EXPECT_EQ(Rows("[PartSlabSub]"), 0);
}

// A pitch below its bars' diameter (the larger of a position's two, or the chairs') would lay
// each bar through the next: refused at 登録 and at forced 登録, naming the pitch as the dialog
// labels it; nothing is written and the section stays on screen.
TEST_F(SlabSectionTest, APitchBelowItsBarsDiameterIsRefusedForcedOrNot) {
  const int* centre = kSlabBarControls[0][1][1];  // short bottom centre: D10, D13, pitch
  Open(1);
  for (bool forced : {false, true}) {
    ui.messages.clear();
    FillValid();
    Type(centre[0], "10");
    Type(centre[1], "13");
    Type(centre[2], "12");
    Press(Qt::Key_F12, forced ? Qt::ControlModifier : Qt::NoModifier);
    std::vector<std::string> expected;
    if (forced) expected.push_back("確認:登録しますか？");
    expected.push_back("エラー:" + dialog->FieldLabel(dialog->Edit(centre[2])).toStdString() +
                       " 12: ピッチは鉄筋の径 13 mm 以上で入力してください");
    EXPECT_EQ(Messages(), expected) << forced;
    EXPECT_EQ(Text(1003), "1");
  }
  EXPECT_EQ(dialog->FieldLabel(dialog->Edit(centre[2])), "短辺 下端筋 中央 ピッチ");
  EXPECT_EQ(Rows("[PartSlab]"), 0);

  // The pitch of the larger diameter is laid (forced: outside the editor's pitch window).
  ui.messages.clear();
  Type(centre[2], "13");
  Press(Qt::Key_F12, Qt::ControlModifier);
  EXPECT_EQ(Messages(), std::vector<std::string>{"確認:登録しますか？"});
  EXPECT_EQ(Rows("[PartSlab]"), 1);
}

// The chairs' and width stops' dialog refuses at its own 登録 what the editor's 登録 refuses of
// its values, with the same message: a section stored with a chair pitch below the chairs'
// diameter is refused by 登録; the dialog refuses it alike, the pitch named and given the focus
// and what it shows kept; each of its fields is named as 登録 names it; mended there, the section
// registers.
TEST_F(SlabSectionTest, TheRestraintBarsRefuseAtTheirOwnOkWhatRegistrationRefuses) {
  CPartSlabRecord stored;
  stored.Mark = "S1";
  stored.Floor = "*";
  stored.Thickness = 150;
  stored.Size0 = 13, stored.Pitch00 = 900, stored.Pitch01 = 12;
  ASSERT_TRUE(SaveSlabSection(fx.ProjectFolder(), 1, stored));
  Open(1);
  Press(Qt::Key_F12, Qt::ControlModifier);
  const std::string refused = "馬設定 ピッチ(2) 12: ピッチは鉄筋の径 13 mm 以上で入力してください";
  EXPECT_EQ(Messages(), (std::vector<std::string>{"確認:登録しますか？", "エラー:" + refused}));

  const std::vector<sectiontest::CRefusedAtOk> cases = {
      {1034, nullptr, refused, "1000"},
      {1033, "25000", "馬設定 ピッチ 25000: ピッチは 0～20,000 mm の範囲で入力してください", "1000"},
      {1035, "-1", "巾止設定 径 -1: 断面寸法は 1～20,000 mm の範囲で入力してください", "10"},
      {1037, "9", "巾止設定 ピッチ(2) 9: ピッチは鉄筋の径 10 mm 以上で入力してください", "1000"},
  };
  int runs = 0;
  restraint = [&](CDlgSlabRestraintBars& d) {
    ++runs;
    d.show();
    QApplication::processEvents();
    sectiontest::ExpectRefusedAtOk(d, [&] { d.Button(1)->click(); }, cases, ui);
    ui.messages.clear();
    d.Button(1)->click();
    EXPECT_TRUE(ui.messages.empty());
    return d.result();
  };
  dialog->Button(1001)->click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(dialog->Record().Pitch01, 1000);
  dialog->activateWindow();
  QApplication::processEvents();
  ui.messages.clear();
  Press(Qt::Key_F12, Qt::ControlModifier);
  EXPECT_EQ(Messages(), std::vector<std::string>{"確認:登録しますか？"});
  ASSERT_TRUE(LoadSlabSection(fx.ProjectFolder(), 1, stored));
  EXPECT_EQ(stored.Pitch01, 1000);
  EXPECT_EQ(stored.Size1, 10);
}

TEST_F(SlabSectionTest, BothRowsAreSavedAndTheNextSectionStartsBlank) {
  restraint = [](CDlgSlabRestraintBars& d) {
    // Chair bars and width ties may both be set despite the note.
    const char* values[6] = {"13", "900", "900", "10", "1000", "1500"};
    for (int i = 0; i < 6; ++i) d.Edit(1032 + i)->setText(values[i]);
    d.Button(1)->click();
    return d.result();
  };
  Open(1);
  Type(1005, "S1");
  dialog->Edit(1007)->setFocus();
  Type(1007, "3");
  EXPECT_EQ(Text(1008), "各階共通");  // named when the field is left
  dialog->Edit(1060)->setFocus();
  EXPECT_EQ(Text(1008), "3FL");
  Type(1060, "180");
  dialog->Button(1034)->click();  // 片持
  dialog->Button(1001)->click();
  Press(Qt::Key_F12);

  CPartSlabRecord saved;
  ASSERT_TRUE(LoadSlabSection(fx.ProjectFolder(), 1, saved));
  EXPECT_EQ(saved.Type, 5);
  EXPECT_EQ(saved.Thickness, 180);
  EXPECT_EQ(saved.Size0, 13);
  EXPECT_EQ(saved.Pitch00, 900);
  EXPECT_EQ(saved.Size1, 10);
  EXPECT_EQ(saved.Pitch11, 1500);

  EXPECT_EQ(Text(1003), "2");
  EXPECT_EQ(Text(1005), "");
  EXPECT_EQ(Text(1007), "*");
  EXPECT_EQ(Text(1060), "0");
  EXPECT_TRUE(dialog->Button(1009)->isChecked());
  EXPECT_EQ(dialog->Record().Size0, 0);
  EXPECT_EQ(dialog->Record().Pitch11, 0);
  EXPECT_TRUE(dialog->Saved());

  // 中断 in the sub-dialog keeps the values.
  restraint = [](CDlgSlabRestraintBars& d) {
    d.Edit(1032)->setText("16");
    d.Button(2)->click();
    return d.result();
  };
  dialog->Button(1001)->click();
  EXPECT_EQ(dialog->Record().Size0, 0);
}

TEST_F(SlabSectionTest, AFailedSaveSaysSoAndStays) {
  CDbConnection::Get(fx.ProjectDb())
      ->Exec(
          "CREATE TRIGGER refuse_sub BEFORE INSERT ON [PartSlabSub] BEGIN SELECT RAISE(ABORT, "
          "'refused'); END",
          {});
  Open(1);
  FillValid();
  Press(Qt::Key_F12);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"確認:登録しますか？", "エラー:保存に失敗しました！"}));
  EXPECT_EQ(Text(1003), "1");
  EXPECT_EQ(Text(1005), "S1");
  EXPECT_FALSE(dialog->Saved());
  EXPECT_EQ(Rows("[PartSlab]"), 0);
}

TEST_F(SlabSectionTest, PreviousNextAndCancel) {
  CPartSlabRecord s;
  InitRecord(&s);
  s.Mark = "S2";
  s.Floor = "3";
  s.SW = 1;
  s.Size1 = 10;
  ASSERT_TRUE(SaveSlabSection(fx.ProjectFolder(), 2, s));
  Open(1);
  Press(Qt::Key_F5);  // nothing below 1
  EXPECT_EQ(Text(1003), "1");
  Type(1005, "unsaved");
  Press(Qt::Key_F6);
  EXPECT_EQ(Text(1003), "2");
  EXPECT_EQ(Text(1005), "S2");
  EXPECT_EQ(Text(1008), "3FL");
  EXPECT_TRUE(dialog->Button(1032)->isChecked());
  EXPECT_FALSE(dialog->Edit(1056)->isEnabled());
  EXPECT_EQ(dialog->Record().Size1, 10);
  Press(Qt::Key_F5);
  EXPECT_EQ(Text(1005), "");  // the values on screen were not saved
  EXPECT_TRUE(dialog->Edit(1056)->isEnabled());
  EXPECT_EQ(Rows("[PartSlab]"), 1);

  ui.QueueAnswer(rbui::Answer::No);
  Press(Qt::Key_Escape);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Messages().back(), "確認:中断しますか？");
  Press(Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
