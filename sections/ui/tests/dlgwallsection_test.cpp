// The wall section editor driven with Qt Test on the offscreen platform over a real project
// database with the seeded size master: mark to thickness, the single/double rule, the split,
// the pitch window and the diameter checks, registration and what follows it, the failed save,
// the floor field, the sub-dialogs and the keys.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/db/database.h"
#include "common/db/sectionops.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/rebar/singlelayer.h"
#include "common/ui/fieldcheck.h"
#include "common/ui/tests/qtapp.h"
#include "sections/sectionpitch.h"
#include "sections/ui/dlgwallbars.h"
#include "sections/ui/dlgwallsection.h"
#include "sections/wallsection.h"
#include "sections/ui/tests/refusedatok.h"

namespace {

class WallSectionEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadSizes(fx.ProgramFolder());
    app.LoadMaterials(fx.ProgramFolder());
    app.m_Floors.FloorName[3] = "3FL";
  }
  void Store(CPartWallRecord s) {
    CCtrlDBPartWall rs;
    rs.m_strFolder = fx.ProjectFolder();
    ASSERT_TRUE(SaveRecord(rs, s.RcdNo, &s));
  }
  std::optional<CPartWallRecord> Load(std::int32_t n) {
    CCtrlDBPartWall rs;
    rs.m_strFolder = fx.ProjectFolder();
    CPartWallRecord s;
    if (!LoadRecord(rs, n, &s)) return std::nullopt;
    return s;
  }
  CDlgWallSection& Open(std::int32_t number) {
    dialog = std::make_unique<CDlgWallSection>(app, number);
    dialog->SetModalRunner([this](QDialog& d) { return subDialog ? subDialog(d) : 0; });
    dialog->show();
    dialog->activateWindow();
    QApplication::processEvents();
    return *dialog;
  }
  QLineEdit* Edit(int id) { return dialog->Edit(id); }
  void Type(int id, const QString& text) { Edit(id)->setText(text); }
  // Gives the field the focus and moves it on to another field, as Tab would.
  void Leave(int id, int to = 1003) {
    Edit(id)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    (to == 1003 ? static_cast<QWidget*>(dialog->Button(1019)) : Edit(to))
        ->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  // A section that registers without complaint.
  void FillValid(const char* mark = "W20") {
    Type(1005, mark);
    Type(1000, "200");  // the thickness leaving the mark would give
    Type(1007, "3");
    for (int id : {1013, 1016, 1027, 1030}) Type(id, "200");
  }
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages) texts.push_back(m.caption + ":" + m.text);
    return texts;
  }
  int WallRows() {
    return static_cast<int>(std::get<std::int64_t>(
        CDbConnection::Get(fx.ProjectDb())->QueryValue("SELECT COUNT(*) FROM [PartWall]")));
  }

  rbuitest::CAppReady ready;
  CProjectFixture fx;
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  CSectionRegisterApp app{ESectionKind::Wall};
  std::function<int(QDialog&)> subDialog;
  std::unique_ptr<CDlgWallSection> dialog;
};

TEST_F(WallSectionEditorTest, ANewSectionOpensBlankWithTheDefaultTies) {
  Open(1);
  EXPECT_EQ(dialog->windowTitle(), " 壁 断 面 登 録");
  EXPECT_EQ(Edit(1003)->text(), "1");
  EXPECT_EQ(Edit(1007)->text(), "*");
  EXPECT_EQ(Edit(1008)->text(), "各階共通");
  EXPECT_TRUE(dialog->Radio(1017)->isChecked());
  EXPECT_EQ(dialog->Split()->currentText(), "全範囲");
  EXPECT_EQ(Edit(1043)->text() + "/" + Edit(1045)->text() + "/" + Edit(1044)->text(),
            "10/1000/1000");
  for (int id : {1054, 1077, 1067, 1078, 1068, 1079}) EXPECT_FALSE(Edit(id)->isEnabled()) << id;
  EXPECT_EQ(QApplication::focusWidget(), Edit(1005));
}

TEST_F(WallSectionEditorTest, LeavingAChangedMarkSetsTheThickness) {
  Open(1);
  const struct {
    const char* mark;
    const char* thickness;  // after leaving the mark, from a thickness of 123
  } cases[] = {{"W18", "180"}, {"W15", "150"}, {"W250", "250"}, {"W-150A", "150"},
               {"WA", "123"},  {"", "123"}};
  for (const auto& c : cases) {
    Type(1000, "123");
    Type(1005, c.mark);
    Leave(1005);
    EXPECT_EQ(Edit(1000)->text(), c.thickness) << c.mark;
  }
  Type(1005, "W18");
  Leave(1005);
  Type(1000, "200");
  const int beeps = ui.beeps;
  Leave(1005);  // unchanged: nothing happens
  EXPECT_EQ(Edit(1000)->text(), "200");
  EXPECT_EQ(ui.beeps, beeps);
}

TEST_F(WallSectionEditorTest, SingleClearsTheTiesAndDoubleRestoresTheDefaults) {
  Open(1);
  Type(1043, "13");
  Type(1045, "300");
  Type(1044, "400");
  dialog->Radio(1018)->click();
  for (int id : {1043, 1045, 1044}) EXPECT_EQ(Edit(id)->text(), "0") << id;
  for (int id : {1014, 1015, 1016, 1028, 1029, 1030, 1043, 1044, 1045, 1052, 1053, 1057, 1093,
                 1094, 1095, 1059})
    EXPECT_FALSE(Edit(id)->isEnabled()) << id;
  EXPECT_TRUE(Edit(1011)->isEnabled());
  dialog->Radio(1017)->click();
  EXPECT_EQ(Edit(1043)->text() + "/" + Edit(1045)->text() + "/" + Edit(1044)->text(),
            "10/1000/1000");
  EXPECT_TRUE(Edit(1059)->isEnabled());
  Type(1043, "13");
  dialog->Radio(1017)->click();  // ties given: they stay
  EXPECT_EQ(Edit(1043)->text(), "13");
}

// A single wall shows and saves none of the inner face, ties and covering bars its calculation
// does not lay. Choosing ｼﾝｸﾞﾙ, or opening a single section stored with them (an older project),
// shows them at 0 and saves them so: exactly the fields the calculation reads as 0.
TEST_F(WallSectionEditorTest, SingleClearsEveryFieldItCloses) {
  const int closed[] = {1014, 1015, 1016, 1028, 1029, 1030, 1043, 1044,
                        1045, 1052, 1053, 1057, 1093, 1094, 1095, 1059};
  Open(1);
  FillValid("W18");
  for (int id : {1011, 1012, 1025, 1026, 1014, 1015, 1028, 1029, 1043, 1052, 1053, 1093, 1094})
    Type(id, "13");
  for (int id : {1057, 1095, 1045, 1044}) Type(id, "400");
  Type(1059, "300");
  dialog->OnForceRegister();
  const std::optional<CPartWallRecord> typed = Load(1);
  ASSERT_TRUE(typed);
  ASSERT_EQ(typed->VerHorType[0][1][0], 13);
  CPartWallRecord older = *typed;  // a single section stored with those values
  older.RcdNo = 3;
  older.SW = 1;
  Store(older);

  Press(Qt::Key_F5);
  dialog->Radio(1018)->click();
  for (int id : closed) EXPECT_EQ(Edit(id)->text(), "0") << id;
  dialog->OnForceRegister();
  CPartWallRecord want = *typed;
  want.SW = 1;
  ClearSingleWallFields(want);
  EXPECT_EQ(Load(1), want);
  EXPECT_EQ(want.VerHorType[0][0][0], 13);  // the outer face stays

  Press(Qt::Key_F6);
  ASSERT_EQ(Edit(1003)->text(), "3");
  for (int id : closed) EXPECT_EQ(Edit(id)->text(), "0") << id;
  EXPECT_EQ(Edit(1011)->text(), "13");
}

// The top bars (F9) of a single wall: the inner rows (内 トップ(下)/(上)/(端)/(中)) show 0 and
// are closed, the outer ones stay open with their values; choosing ｼﾝｸﾞﾙ drops what the inner
// rows held, so the section saves them at 0; back on ダブル they open again.
TEST_F(WallSectionEditorTest, ASingleWallClosesItsInnerTopBars) {
  CPartWallRecord stored;
  InitRecord(&stored);
  stored.RcdNo = 1;
  stored.Mark = "W20";
  stored.Thickness = 200;
  for (int group = 0; group < 4; ++group) {
    for (auto* top : {stored.TopVertical[group], stored.TopHorizon[group]}) {
      top[0] = 13, top[1] = 200, top[2] = 3, top[3] = 900 + group;
    }
  }
  Store(stored);
  stored.RcdNo = 2;
  Store(stored);
  // Diameter, pitch, range and fixed length of the rows in the order the dialog shows them.
  const int outerRows[4][4] = {{1017, 1019, 1055, 1069}, {1020, 1022, 1092, 1071},
                               {1035, 1037, 1062, 1073}, {1038, 1040, 1064, 1075}};
  const int innerRows[4][4] = {{1023, 1031, 1056, 1070}, {1032, 1034, 1058, 1072},
                               {1041, 1043, 1063, 1074}, {1044, 1046, 1065, 1076}};
  // Whether the inner rows were shown closed and at 0; the outer ones open with their values.
  std::optional<bool> innerClosed;
  subDialog = [&](QDialog& d) {
    auto& top = dynamic_cast<CDlgWallTopRebars&>(d);
    bool closed = true, open = true;
    for (const auto& row : innerRows) {
      for (int k : {0, 1, 3}) {
        closed = closed && !top.Edit(row[k])->isEnabled() && top.Edit(row[k])->text() == "0";
        open = open && top.Edit(row[k])->isEnabled() && top.Edit(row[k])->text() != "0";
      }
      closed = closed && !top.Range(row[2])->isEnabled() && top.Range(row[2])->currentIndex() == -1;
      open = open && top.Range(row[2])->isEnabled() && top.Range(row[2])->currentText() == "固定";
    }
    for (const auto& row : outerRows) {
      EXPECT_TRUE(top.Edit(row[0])->isEnabled());
      EXPECT_EQ(top.Edit(row[0])->text(), "13");
      EXPECT_EQ(top.Range(row[2])->currentText(), "固定");
    }
    EXPECT_NE(closed, open);
    innerClosed = closed;
    top.Button(1057)->click();
    return d.result();
  };

  Open(1);
  Press(Qt::Key_F9);
  EXPECT_EQ(innerClosed, false);
  dialog->Radio(1018)->click();
  Press(Qt::Key_F9);
  EXPECT_EQ(innerClosed, true);
  dialog->OnForceRegister();
  std::optional<CPartWallRecord> saved = Load(1);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->SW, 1);
  for (int group = 0; group < 4; ++group) {
    const std::int32_t kept[4] = {13, 200, 3, 900 + group};
    const std::int32_t none[4] = {};
    const std::int32_t* want = group < 2 ? kept : none;
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(saved->TopVertical[group][k], want[k]) << group << k;
      EXPECT_EQ(saved->TopHorizon[group][k], want[k]) << group << k;
    }
  }

  // ｼﾝｸﾞﾙ chosen without opening F9 saves them at 0 as well; ダブル opens the rows again.
  ASSERT_EQ(Edit(1003)->text(), "2");
  ASSERT_TRUE(dialog->Radio(1017)->isChecked());
  dialog->Radio(1018)->click();
  dialog->Radio(1017)->click();
  innerClosed.reset();
  subDialog = [&](QDialog& d) {
    auto& top = dynamic_cast<CDlgWallTopRebars&>(d);
    innerClosed = !top.Edit(innerRows[0][0])->isEnabled();
    EXPECT_EQ(top.Edit(innerRows[0][0])->text(), "0");
    return 0;
  };
  Press(Qt::Key_F9);
  EXPECT_EQ(innerClosed, false);
  dialog->Radio(1018)->click();
  dialog->OnForceRegister();
  saved = Load(2);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->TopVertical[2][0], 0);
  EXPECT_EQ(saved->TopHorizon[3][3], 0);
  EXPECT_EQ(saved->TopHorizon[1][3], 901);
}

TEST_F(WallSectionEditorTest, TheWholeRangeSplitClosesTheFromFieldsHereAndInTheExtraBars) {
  Open(1);
  bool checked = false;
  auto fromFieldsOpen = [this, &checked](bool expected) {
    checked = false;
    subDialog = [&checked, expected](QDialog& d) {
      auto& extra = dynamic_cast<CDlgWallExtraBars&>(d);
      for (int id : {1054, 1077, 1067, 1078, 1068, 1079})
        EXPECT_EQ(extra.Edit(id)->isEnabled(), expected) << id;
      EXPECT_TRUE(extra.Edit(1046)->isEnabled());
      checked = true;
      return 0;
    };
    Press(Qt::Key_F7);
    EXPECT_TRUE(checked);
  };
  fromFieldsOpen(false);
  dialog->Split()->setCurrentIndex(2);
  emit dialog->Split()->activated(2);
  EXPECT_TRUE(Edit(1054)->isEnabled());
  fromFieldsOpen(true);
  dialog->Split()->setCurrentIndex(0);
  emit dialog->Split()->activated(0);
  EXPECT_FALSE(Edit(1079)->isEnabled());
}

// With 全範囲 every opening takes the bars below the split: a spoiled value left in the 以上
// fields, closed then, stops neither 登録 nor the additional bars' OK; with a split it does.
TEST_F(WallSectionEditorTest, TheFromFieldsClosedByTheWholeRangeAreNotChecked) {
  const struct {
    int split;
    const char* refused;  // "": saved
  } cases[] = {
      {0, ""},
      {2, "エラー:開口補強筋 縦補強 以上 径 -1: 断面寸法は 1～20,000 mm の範囲で入力してください"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.split);
    Open(1);
    FillValid();
    dialog->Split()->setCurrentIndex(2);
    emit dialog->Split()->activated(2);
    Type(1054, "-1");
    dialog->Split()->setCurrentIndex(c.split);
    emit dialog->Split()->activated(c.split);
    // The additional bars' 以上 fields, spoiled as an import leaves them.
    bool accepted = false;
    subDialog = [&](QDialog& d) {
      auto& extra = dynamic_cast<CDlgWallExtraBars&>(d);
      extra.Edit(1079)->setText(QStringLiteral("-2"));  // 斜補強 以上 本数
      ui.messages.clear();
      extra.Button(1)->click();
      accepted = d.result() == QDialog::Accepted;
      return d.result();
    };
    Press(Qt::Key_F7);
    EXPECT_EQ(accepted, c.split == 0);
    ui.messages.clear();
    dialog->OnRegister();
    if (*c.refused) {
      EXPECT_EQ(Messages(), std::vector<std::string>{c.refused});
      EXPECT_EQ(WallRows(), 0);
    } else {
      EXPECT_EQ(WallRows(), 1) << ::testing::PrintToString(Messages());
    }
    dialog.reset();
    CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [PartWall]");
  }
}

TEST_F(WallSectionEditorTest, ThePitchWindowStopsRegistration) {
  const struct {
    const char* pitch;
    bool saved;
  } cases[] = {{"0", true}, {"51", true}, {"500", true}, {"50", false}, {"501", false}};
  std::int32_t number = 0;
  for (const auto& c : cases) {
    ui.messages.clear();
    Open(++number);
    FillValid();
    Type(1016, c.pitch);
    dialog->OnRegister();
    EXPECT_EQ(Load(number).has_value(), c.saved) << c.pitch;
    if (!c.saved) {
      EXPECT_EQ(Messages(), (std::vector<std::string>{std::string(kCaptionPitchRefused) + ":" +
                                                      kMsgPitchRefused}))
          << c.pitch;
      EXPECT_EQ(QApplication::focusWidget(), Edit(1016)) << c.pitch;
    }
  }
  // The first refused field in the order inner horizontal, outer horizontal, inner vertical,
  // outer vertical gets the focus; forced registration (Ctrl+F12) saves all the same.
  Open(10);
  FillValid();
  Type(1013, "30");
  Type(1027, "30");
  Press(Qt::Key_F12);
  EXPECT_EQ(QApplication::focusWidget(), Edit(1027));
  EXPECT_FALSE(Load(10));
  Press(Qt::Key_F12, Qt::ControlModifier);
  ASSERT_TRUE(Load(10));
  EXPECT_EQ(Load(10)->VerHorType[0][0][2], 30);
  EXPECT_EQ(Edit(1003)->text(), "11");
}

// A value the wall program could not calculate from is refused by 登録 and by the forced
// registration alike, naming its field by the label the editor shows and its range; nothing is
// saved.
TEST_F(WallSectionEditorTest, ValuesOutOfRangeAreRefusedForcedOrNot) {
  const struct {
    int id;
    const char* text;
    const char* message;
  } cases[] = {
      {1059, "-350",
       "エラー:開口部(かぶせ) 呑込 -350: 寸法は 0～100,000 mm の範囲で入力してください"},
      {1045, "30000", "エラー:巾止 横 ピッチ 30000: ピッチは 0～20,000 mm の範囲で入力してください"},
  };
  for (const auto& c : cases) {
    for (bool forced : {false, true}) {
      SCOPED_TRACE(std::string(c.text) + (forced ? " forced" : ""));
      Open(1);
      FillValid();
      Type(c.id, c.text);
      ui.messages.clear();
      forced ? dialog->OnForceRegister() : dialog->OnRegister();
      EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
      EXPECT_EQ(WallRows(), 0);
    }
  }
}

// A pitch below its bars' diameter (the larger of a layer's two) would lay each bar through the
// next: refused by 登録 and by the forced registration, naming the pitch by the label the
// editor's other refusals use; nothing is saved. A diameter with a pitch of 0 lays none of those
// bars, as the wall program reads a pitch of 0: registration says which and saves.
TEST_F(WallSectionEditorTest, APitchBelowItsBarsDiameterIsRefusedAndAPitchOf0IsSaid) {
  const struct {
    std::vector<std::pair<int, const char*>> fields;
    const char* message;
  } cases[] = {
      {{{1011, "10"}, {1012, "13"}, {1013, "12"}},
       "エラー:縦筋 外 ピッチ 12: ピッチは鉄筋の径 13 mm 以上で入力してください"},
      {{{1043, "10"}, {1045, "9"}},
       "エラー:巾止 横 ピッチ 9: ピッチは鉄筋の径 10 mm 以上で入力してください"},
  };
  for (const auto& c : cases)
    for (bool forced : {false, true}) {
      SCOPED_TRACE(std::string(c.message) + (forced ? " forced" : ""));
      Open(1);
      FillValid();
      for (const auto& [id, text] : c.fields) Type(id, text);
      ui.messages.clear();
      forced ? dialog->OnForceRegister() : dialog->OnRegister();
      EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
      EXPECT_EQ(Edit(1003)->text(), "1");
      EXPECT_EQ(WallRows(), 0);
    }

  Open(1);
  FillValid();
  Type(1025, "13");  // horizontal outer D13 at a pitch of 0
  Type(1027, "0");
  ui.messages.clear();
  dialog->OnRegister();
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "確認:ピッチが 0 のため、次の鉄筋は配筋されません。\n横筋 外 ピッチ",
                            "確認:登録しますか？"}));
  ASSERT_TRUE(Load(1));
  EXPECT_EQ(Load(1)->VerHorType[1][0][0], 13);
  EXPECT_EQ(Load(1)->VerHorType[1][0][2], 0);
}

// Width ties at two pitches without a diameter are what the wall's calculation refuses: 登録
// refuses them too, forced or not, and says that pitches of 0 lay none. A section saved so,
// without ties (0, 0, 0), opens without them and registers again without them.
TEST_F(WallSectionEditorTest, WidthTiesWithoutADiameterAreRefusedAndNoTiesStayNone) {
  const std::string refused =
      "エラー:巾止 径 0: 巾止 横 ピッチ 1000、巾止 縦 ピッチ 1000で巾止めを配筋するため、"
      "径を入力してください。\n巾止めを入れない場合は、巾止 横 ピッチと巾止 縦 ピッチを0に"
      "してください。";
  for (bool forced : {false, true}) {
    SCOPED_TRACE(forced ? "forced" : "登録");
    Open(1);
    FillValid();
    Type(1043, "0");
    Type(1045, "1000");
    Type(1044, "1000");
    ui.messages.clear();
    forced ? dialog->OnForceRegister() : dialog->OnRegister();
    EXPECT_EQ(Messages(), std::vector<std::string>{refused});
    EXPECT_EQ(WallRows(), 0);
  }

  Open(1);
  FillValid();
  for (int id : {1043, 1045, 1044}) Type(id, "0");
  dialog->OnRegister();
  ASSERT_TRUE(Load(1));
  EXPECT_EQ(Load(1)->RSize, 0);
  Open(1);
  EXPECT_EQ(Edit(1043)->text() + "/" + Edit(1045)->text() + "/" + Edit(1044)->text(), "0/0/0");
  dialog->OnRegister();
  EXPECT_EQ(Load(1)->RSize, 0);
  EXPECT_EQ(Load(1)->RHPitch, 0);
  EXPECT_EQ(Load(1)->RVPitch, 0);
  // Back on it with 前へ, it still shows none; a new section offers the default ties.
  dialog->OnPrev();
  EXPECT_EQ(Edit(1003)->text(), "1");
  EXPECT_EQ(Edit(1043)->text() + "/" + Edit(1045)->text() + "/" + Edit(1044)->text(), "0/0/0");
  dialog->OnNext();
  EXPECT_EQ(Edit(1003)->text(), "2");
  EXPECT_EQ(Edit(1043)->text() + "/" + Edit(1045)->text() + "/" + Edit(1044)->text(),
            "10/1000/1000");
}

TEST_F(WallSectionEditorTest, DiameterChecksUseTheDSizesOnly) {
  Open(1);
  FillValid();
  Type(1012, "7");  // the size master offers 7 only as U7
  dialog->OnRegister();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"確認:登録しますか？",
                                                  std::string("エラー:") + kMsgWallSizeBars}));
  EXPECT_EQ(WallRows(), 0);
  Type(1012, "13");
  Type(1093, "9");  // U9 too
  ui.messages.clear();
  dialog->OnRegister();
  EXPECT_EQ(ui.messages.back().text, kMsgWallSizeCover);
  Type(1093, "0");
  dialog->OnRegister();
  EXPECT_TRUE(Load(1));
}

TEST_F(WallSectionEditorTest, RegistrationMovesOnCarryingOnlyTheTies) {
  CPartWallRecord existing;
  InitRecord(&existing);
  existing.RcdNo = 3;
  existing.Mark = "W3";
  existing.Thickness = 300;
  existing.RSize = 13;
  existing.RHPitch = 400;
  existing.RVPitch = 500;
  Store(existing);

  Open(1);
  FillValid("W18");
  Leave(1005);
  Type(1043, "13");
  Type(1045, "600");
  Type(1044, "700");
  qobject_cast<QCheckBox*>(dialog->Control(1002))->setChecked(true);
  Type(1059, "350");
  dialog->OnRegister();
  const auto saved = Load(1);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Mark, "W18");
  EXPECT_EQ(saved->FloorIndex, 3);
  EXPECT_EQ(saved->Thickness, 180);
  EXPECT_EQ(saved->Chidori, 1);
  EXPECT_EQ(saved->RestFLength, 350);
  EXPECT_EQ(saved->RHPitch, 600);
  // Section 2 is new: only the ties come along.
  EXPECT_EQ(Edit(1003)->text(), "2");
  EXPECT_EQ(Edit(1005)->text(), "");
  EXPECT_EQ(Edit(1000)->text(), "0");
  EXPECT_EQ(Edit(1059)->text(), "0");
  EXPECT_EQ(Edit(1007)->text(), "*");
  EXPECT_FALSE(qobject_cast<QCheckBox*>(dialog->Control(1002))->isChecked());
  EXPECT_EQ(Edit(1043)->text() + "/" + Edit(1045)->text() + "/" + Edit(1044)->text(),
            "13/600/700");
  EXPECT_EQ(QApplication::focusWidget(), Edit(1005));
  // Section 3 exists: its own values are shown.
  FillValid("W2");
  dialog->OnForceRegister();
  EXPECT_EQ(Edit(1005)->text(), "W3");
  EXPECT_EQ(Edit(1045)->text(), "400");
  // Two sections may carry the same mark and floor.
  FillValid("W18");
  dialog->OnRegister();
  EXPECT_EQ(Load(3)->Mark, "W18");
  EXPECT_TRUE(dialog->Saved());
}

// A save that fails is said, and the editor stays on the section with its input.
TEST_F(WallSectionEditorTest, AFailedSaveIsSaidAndTheSectionStays) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  db->Exec("CREATE TRIGGER refuse BEFORE INSERT ON [PartWall] BEGIN SELECT RAISE(ABORT, 'x'); END",
           {});
  Open(1);
  FillValid("W18");
  dialog->OnRegister();
  EXPECT_EQ(ui.messages.back().text, kMsgWallSaveFailed);
  EXPECT_EQ(ui.messages.back().caption, "エラー");
  EXPECT_EQ(Edit(1003)->text(), "1");
  EXPECT_EQ(Edit(1005)->text(), "W18");
  EXPECT_FALSE(dialog->Saved());
  db->Exec("DROP TRIGGER refuse", {});
  dialog->OnRegister();
  EXPECT_TRUE(Load(1));
  EXPECT_EQ(Edit(1003)->text(), "2");
}

// The floor takes only "*" or 0..50; anything else is refused, never stored.
TEST_F(WallSectionEditorTest, TheFloorFieldTakesStarOrZeroToFifty) {
  Open(1);
  FillValid();
  const struct {
    const char* text;
    const char* name;  // shown on leaving the field
    std::optional<int> stored;
  } cases[] = {{"51", "不明", std::nullopt},
               {"ab", "不明", std::nullopt},
               {"-1", "不明", std::nullopt},
               {"3", "3FL", 3},
               {"*", "各階共通", -1}};
  for (const auto& c : cases) {
    ui.messages.clear();
    Type(1007, c.text);
    Leave(1007);
    EXPECT_EQ(Edit(1008)->text().toStdString(), c.name) << c.text;
    dialog->Radio(1017)->setFocus();
    const QString number = Edit(1003)->text();
    dialog->OnForceRegister();
    const auto saved = Load(number.toInt());
    if (c.stored) {
      ASSERT_TRUE(saved) << c.text;
      EXPECT_EQ(saved->FloorIndex, *c.stored);
      FillValid();
    } else {
      EXPECT_FALSE(saved) << c.text;
      EXPECT_EQ(Messages(), (std::vector<std::string>{std::string("入力エラー:") +
                                                      rbui::kMsgSectionFloor}))
          << c.text;
      EXPECT_EQ(QApplication::focusWidget(), Edit(1007));
    }
  }
}

TEST_F(WallSectionEditorTest, SubDialogsCarryTheirValuesIntoTheSavedSection) {
  Open(1);
  FillValid();
  subDialog = [](QDialog& d) {
    auto& top = dynamic_cast<CDlgWallTopRebars&>(d);
    EXPECT_EQ(top.Range(1062)->currentText(), "1/2");
    top.Edit(1035)->setText("13");     // "[TopHorizon0Size]"
    top.Range(1058)->setCurrentIndex(3);  // "[TopVertical3TypeIndex]": 固定
    top.Edit(1072)->setText("900");   // "[TopVertical3Length]"
    top.Button(1057)->click();
    return d.result();
  };
  Press(Qt::Key_F9);
  subDialog = [](QDialog& d) {
    auto& extra = dynamic_cast<CDlgWallExtraBars&>(d);
    EXPECT_EQ(extra.Edit(1018)->text(), "全範囲");
    extra.Edit(1048)->setText("16");  // "[Force120Size]"
    extra.Edit(1051)->setText("2");   // "[Force120Piece]"
    extra.Edit(1049)->setText("x");   // refused: the dialog stays
    extra.Button(1)->click();
    EXPECT_EQ(d.result(), 0);
    extra.Edit(1049)->setText("4");
    QTest::keyClick(extra.Edit(1049), Qt::Key_F12);
    return d.result();
  };
  Press(Qt::Key_F7);
  // A cancelled sub-dialog changes nothing.
  subDialog = [](QDialog& d) {
    dynamic_cast<CDlgWallTopRebars&>(d).Edit(1035)->setText("22");
    return 0;
  };
  Press(Qt::Key_F9);
  dialog->OnRegister();
  const auto saved = Load(1);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->TopHorizon[0][0], 13);
  EXPECT_EQ(saved->TopVertical[3][2], 3);
  EXPECT_EQ(saved->TopVertical[3][3], 900);
  EXPECT_EQ(saved->Force[WallForceItem(1, 2, 0)][0], 16);
  EXPECT_EQ(saved->Force[WallForceItem(1, 2, 0)][1], 2);
  EXPECT_EQ(saved->Force[WallForceItem(1, 0, 0)][1], 4);
}

// The top bars' dialog refuses at its own 登録 what the editor's 登録 refuses of them, with the
// same message: a section stored with a top-bar pitch below its diameter is refused by 登録; the
// dialog refuses it alike, the pitch named and given the focus and what it shows kept, as it
// refuses a fixed length out of range; mended there, the section registers.
TEST_F(WallSectionEditorTest, TheTopBarsRefuseAtTheirOwnOkWhatRegistrationRefuses) {
  CPartWallRecord stored;
  InitRecord(&stored);
  stored.RcdNo = 1;
  stored.TopVertical[0][0] = 13, stored.TopVertical[0][1] = 12;
  Store(stored);
  Open(1);
  FillValid();
  ui.messages.clear();
  dialog->OnForceRegister();
  const std::string refused =
      "トップ筋 縦筋 外 トップ（下） ピッチ 12: ピッチは鉄筋の径 13 mm 以上で入力してください";
  EXPECT_EQ(Messages(), std::vector<std::string>{"エラー:" + refused});

  const std::vector<sectiontest::CRefusedAtOk> cases = {
      {1019, nullptr, refused, "200"},
      {1074, "-5",
       "トップ筋 横筋 内 トップ（端） 固定 -5: 寸法は 0～100,000 mm の範囲で入力してください", "0"},
  };
  int runs = 0;
  subDialog = [&](QDialog& d) {
    ++runs;
    auto& top = dynamic_cast<CDlgWallTopRebars&>(d);
    top.show();
    QApplication::processEvents();
    sectiontest::ExpectRefusedAtOk(top, [&] { top.Button(1057)->click(); }, cases, ui);
    top.Button(1057)->click();
    return top.result();
  };
  Press(Qt::Key_F9);
  EXPECT_EQ(runs, 1);
  dialog->OnForceRegister();
  const auto saved = Load(1);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->TopVertical[0][1], 200);
}

// The additional opening bars' dialog refuses at its own 登録 what the editor's 登録 refuses of
// them (a diameter or a count out of range), with the same message, the field named as the
// check names it and given the focus, what was typed kept; values in range are taken. A
// section stored with such a value is refused by 登録 and registers once the dialog mended it.
TEST_F(WallSectionEditorTest, TheExtraBarsRefuseAtTheirOwnOkWhatRegistrationRefuses) {
  CPartWallRecord stored;
  InitRecord(&stored);
  stored.RcdNo = 1;
  stored.Force[WallForceItem(1, 1, 0)][1] = 1000;  // "[Force110Piece]"
  Store(stored);
  Open(1);
  FillValid();
  dialog->Split()->setCurrentIndex(2);
  emit dialog->Split()->activated(2);
  ui.messages.clear();
  dialog->OnForceRegister();
  const std::string refused =
      "追加補強筋 横補強 未満 本数 1000: 本数は 0～999 の範囲で入力してください";
  EXPECT_EQ(Messages(), std::vector<std::string>{"エラー:" + refused});

  const std::vector<sectiontest::CRefusedAtOk> cases = {
      {1050, nullptr, refused, "4"},
      {1046, "-13", "追加補強筋 縦補強 未満 径 -13: 断面寸法は 1～20,000 mm の範囲で入力してください",
       "13"},
      {1068, "20001",
       "追加補強筋 斜補強 以上 径 20001: 断面寸法は 1～20,000 mm の範囲で入力してください", "16"},
      {1079, "-1", "追加補強筋 斜補強 以上 本数 -1: 本数は 0～999 の範囲で入力してください", "999"},
  };
  int runs = 0;
  subDialog = [&](QDialog& d) {
    ++runs;
    auto& extra = dynamic_cast<CDlgWallExtraBars&>(d);
    extra.show();
    QApplication::processEvents();
    sectiontest::ExpectRefusedAtOk(extra, [&] { extra.Button(1)->click(); }, cases, ui);
    ui.messages.clear();
    extra.Button(1)->click();
    EXPECT_TRUE(ui.messages.empty());
    return extra.result();
  };
  Press(Qt::Key_F7);
  EXPECT_EQ(runs, 1);
  dialog->OnForceRegister();
  const auto saved = Load(1);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Force[WallForceItem(1, 1, 0)][1], 4);
  EXPECT_EQ(saved->Force[WallForceItem(1, 0, 0)][0], 13);
  EXPECT_EQ(saved->Force[WallForceItem(1, 2, 1)][0], 16);
  EXPECT_EQ(saved->Force[WallForceItem(1, 2, 1)][1], 999);
}

TEST_F(WallSectionEditorTest, KeysInTheFields) {
  Open(1);
  rbuitest::CFakeClock clock;
  dialog->SetKeyClock(clock.Fn());
  Edit(1059)->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  clock.Advance(200);
  Press(Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), Edit(1043));
  // Leaving it for a button with the mouse leaves the focus there.
  Edit(1059)->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  dialog->Button(1019)->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), dialog->Button(1019));
  // The keypad's "/" types the wall letter in the mark field.
  Edit(1005)->setFocus(Qt::TabFocusReason);
  Edit(1005)->clear();
  QTest::keyClick(Edit(1005), Qt::Key_Slash, Qt::KeypadModifier);
  QTest::keyClicks(Edit(1005), "18");
  EXPECT_EQ(Edit(1005)->text(), "W18");
}

TEST_F(WallSectionEditorTest, NavigationAndCancel) {
  CPartWallRecord two;
  InitRecord(&two);
  two.RcdNo = 2;
  two.Mark = "W2";
  two.SW = 1;
  two.ForceTypeIndex = 3;
  Store(two);
  Open(1);
  Type(1005, "unsaved");
  Press(Qt::Key_F5);  // nothing below 1
  EXPECT_EQ(Edit(1003)->text(), "1");
  Press(Qt::Key_F6);
  EXPECT_EQ(Edit(1005)->text(), "W2");
  EXPECT_TRUE(dialog->Radio(1018)->isChecked());
  EXPECT_FALSE(Edit(1030)->isEnabled());
  EXPECT_TRUE(Edit(1079)->isEnabled());
  Press(Qt::Key_F5);
  EXPECT_EQ(Edit(1005)->text(), "");  // screen values were not saved
  EXPECT_FALSE(Load(1));

  ui.QueueAnswer(rbui::Answer::No);
  Press(Qt::Key_Escape);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(ui.messages.back().text, kMsgWallCancelAsk);
  Press(Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
