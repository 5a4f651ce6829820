// The column section editor on the offscreen platform over a project built through the
// recordset classes: a new number, the follow-ups and the total, the joint-part pitch, the mark
// and floor refusals, registration with its checks and its failure, stepping and the copy of
// the last section, the three sub-dialogs, ColumnSpecs (missing, and a stand-in that rewrites
// "[PanelPicth]"), and a screenshot of the editor with its drawing and pictures.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "common/db/database.h"
#include "common/db/sectionops.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/testing/runningprogram.h"
#include "common/platform/uiservices.h"
#include "common/db/ctrltables.h"
#include "common/ui/fieldcheck.h"
#include "common/ui/tests/qtapp.h"
#include "sections/columnsectionrules.h"
#include "sections/ui/dlgcolumnsection.h"
#include "sections/ui/dlgcolumnsubdialogs.h"
#include "sections/ui/tests/refusedatok.h"
#include "common/db/testing/filledcolumns.h"

namespace {

class ColumnSectionEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadSizes(fx.ProgramFolder());
    app.LoadMaterials(fx.ProgramFolder());
    app.m_Floors.FloorName[2] = "2FL";
    app.m_ChainMethod.PanelPicth = 1.5;
  }
  void TearDown() override {
    dialog.reset();
    ::unsetenv("RB_STANDIN_SLEEP_MS");
    ::unsetenv("RB_STANDIN_PROJECT_DB");
  }

  CDlgColumnSection& Open(std::int32_t number) {
    dialog = std::make_unique<CDlgColumnSection>(app, number);
    dialog->SetKeyClock(clock.Fn());
    dialog->SetModalRunner([this](QDialog& d) { return onModal ? onModal(d) : QDialog::Rejected; });
    dialog->show();
    dialog->activateWindow();
    QApplication::processEvents();
    return *dialog;
  }
  std::string Text(int id) const { return dialog->Edit(id)->text().toStdString(); }
  // Types into a field and leaves it with Tab, as the user does.
  void Enter(int id, const char* text) {
    QLineEdit* edit = dialog->Edit(id);
    edit->setFocus();
    QApplication::processEvents();
    edit->setText(QString::fromUtf8(text));
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
  }
  // Chooses an entry of a combo as the user does (the choice's follow-up runs).
  void Choose(CColumnSectionDialogBase& d, int id, int index) {
    QComboBox* combo = d.Combo(id);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  void Press(Qt::Key key) {
    clock.Advance(200);
    if (QApplication::activeWindow() != dialog.get()) {  // a sub-dialog was shown
      dialog->activateWindow();
      QApplication::processEvents();
    }
    QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog.get();
    QTest::keyClick(target, key);
    QApplication::processEvents();
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages) texts.push_back(m.caption + ":" + m.text);
    return texts;
  }
  bool Stored(std::int32_t n, CPartChainRecord* r) {
    CCtrlDBPartChain rs;
    rs.m_strFolder = fx.ProjectFolder();
    return LoadRecord(rs, n, r);
  }
  void Store(std::int32_t n, CPartChainRecord r) {
    CCtrlDBPartChain rs;
    rs.m_strFolder = fx.ProjectFolder();
    ASSERT_TRUE(SaveRecord(rs, n, &r));
  }
  // Every column of the stored row by name, read with the table's own column list.
  std::map<std::string, std::string> Row(std::int32_t n) {
    auto db = CDbConnection::Get(fx.ProjectDb());
    std::vector<std::string> names;
    auto& info = db->Prepare("PRAGMA table_info([PartChain])");
    while (info.Step()) names.push_back(info.ColumnText(1));
    info.Reset();
    std::map<std::string, std::string> row;
    auto& st = db->Prepare("SELECT * FROM [PartChain] WHERE [RcdNo] = ?");
    st.Bind(1, CDbValue{std::int64_t{n}});
    if (st.Step())
      for (int i = 0; i < st.ColumnCount(); ++i) row[names.at(i)] = st.ColumnText(i);
    st.Reset();
    return row;
  }

  rbuitest::CAppReady ready;
  CProjectFixture fx;
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  rbuitest::CFakeClock clock;
  CSectionRegisterApp app{ESectionKind::Column};
  std::function<int(QDialog&)> onModal;
  std::unique_ptr<CDlgColumnSection> dialog;
};

TEST_F(ColumnSectionEditorTest, ANewNumberOpensBlank) {
  auto& d = Open(1);
  EXPECT_EQ(d.windowTitle(), " 柱 断 面 登 録");
  EXPECT_EQ(Text(1003), "1");
  EXPECT_EQ(Text(1005), "");
  EXPECT_EQ(Text(1007), "*");
  EXPECT_EQ(Text(1008), "各階共通");
  EXPECT_EQ(Text(1094), "0");
  for (int id : {1031, 1086, 1042, 1089, 1046, 1078, 1049, 1079, 1059, 1093, 1080})
    EXPECT_EQ(d.Combo(id)->currentIndex(), 0) << id;
  EXPECT_EQ(d.Combo(1031)->count(), 8);  // 仕様準拠 and the seven Type 0 grades
  EXPECT_EQ(d.Combo(1042)->count(), 10);
  EXPECT_TRUE(qobject_cast<QRadioButton*>(d.Control(1009))->isChecked());
  for (int id : {1095, 1085, 1088}) EXPECT_EQ(Text(id), "D") << id;
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ColumnSectionEditorTest, FacesFollowAndTheTotalIsCounted) {
  auto& d = Open(1);
  Enter(1021, "600");
  Enter(1022, "600");
  Enter(1016, "22");
  Enter(1036, "4");
  Enter(1017, "4");
  EXPECT_EQ(Text(1026), "600");
  EXPECT_EQ(Text(1027), "600");
  for (int id : {1035, 1012, 1013}) EXPECT_EQ(Text(id), "22") << id;
  EXPECT_EQ(Text(1014), "4");
  EXPECT_EQ(Text(1019), "4");
  EXPECT_EQ(Text(1094), "12");
  Enter(1036, "1");
  Enter(1017, "1");
  EXPECT_EQ(Text(1094), "4");

  // A round column: D and the B count are given up; the D count is the number on the circle.
  QTest::mouseClick(qobject_cast<QCheckBox*>(d.Control(1081)), Qt::LeftButton, {},
                    QPoint(5, 5));
  EXPECT_FALSE(d.Edit(1022)->isEnabled());
  EXPECT_FALSE(d.Edit(1036)->isEnabled());
  Enter(1017, "8");
  EXPECT_EQ(Text(1036), "8");
  EXPECT_EQ(Text(1094), "8");
  Enter(1021, "800");
  EXPECT_EQ(Text(1022), "800");
}

TEST_F(ColumnSectionEditorTest, JointPartPitchFollowsTheGeneralPitch) {
  auto& d = Open(1);
  Enter(1043, "13");
  const std::pair<const char*, const char*> cases[] = {{"100", "150"}, {"125", "187"}};
  for (const auto& [general, joint] : cases) {
    Enter(1044, general);
    EXPECT_EQ(Text(1053), joint) << general;
    EXPECT_EQ(Text(1052), "13");
    EXPECT_EQ(std::to_string(d.Record().HoopMainPitchF), joint);
    EXPECT_EQ(d.Record().HoopMainSizeF, 13);
  }
}

// A factor of 0 (the older template's "[PanelPicth]") gave the joint zone and the foundation
// girder no hoops without a word: leaving the pitch says so, and 登録 asks before it stores a 0.
TEST_F(ColumnSectionEditorTest, AZeroJointPitchIsToldAndAskedBeforeItIsStored) {
  app.m_ChainMethod.PanelPicth = 0;
  auto& d = Open(1);
  d.Edit(1005)->setText("C1");
  Enter(1043, "13");
  Enter(1044, "100");
  EXPECT_EQ(Text(1053), "0");
  EXPECT_EQ(Messages(), (std::vector<std::string>{std::string("確認:") + kMsgColumnZeroJointPitch}));
  ui.messages.clear();

  ui.QueueAnswer(rbui::Answer::Yes);  // 登録しますか？
  ui.QueueAnswer(rbui::Answer::No);   // a pitch of 0: not stored
  Press(Qt::Key_F12);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"確認:登録しますか？",
                                                  std::string("確認:") + kMsgColumnZeroJointPitchAsk}));
  EXPECT_FALSE(d.Registered());

  // The joint pitch typed, the in-beam pitch (a sub-dialog's) still 0: asked again; Yes stores.
  ui.messages.clear();
  Enter(1053, "150");
  ui.QueueAnswer(rbui::Answer::Yes);
  ui.QueueAnswer(rbui::Answer::Yes);
  Press(Qt::Key_F12);
  EXPECT_EQ(Messages().back(), std::string("確認:") + kMsgColumnZeroJointPitchAsk);
  ASSERT_TRUE(d.Registered());
  CPartChainRecord stored;
  ASSERT_TRUE(Stored(1, &stored));
  EXPECT_EQ(stored.HoopMainPitchP, 150);
  EXPECT_EQ(stored.HoopMainPitchF, 0);
}

// A hoop or tie pitch below its bars' diameter would lay each hoop through the next:
// registration refuses it before its question, naming the pitch by the label of the editor's
// other refusals, and stores nothing.
TEST_F(ColumnSectionEditorTest, AHoopPitchBelowItsDiameterIsRefused) {
  const struct {
    std::vector<std::pair<int, const char*>> fields;
    const char* message;
  } cases[] = {
      {{{1043, "13"}, {1044, "12"}},
       "エラー:フープ(一般部) ピッチ 12: ピッチは鉄筋の径 13 mm 以上で入力してください"},
      {{{1043, "13"}, {1044, "100"}, {1053, "9"}},
       "エラー:フープ(仕口部) ピッチ 9: ピッチは鉄筋の径 13 mm 以上で入力してください"},
      {{{1047, "10"}, {1045, "1"}},
       "エラー:フープ(一般部) ピッチ(2) 1: ピッチは鉄筋の径 10 mm 以上で入力してください"},
      {{{1060, "10"}, {1064, "5"}},
       "エラー:補助筋 ピッチ 5: ピッチは鉄筋の径 10 mm 以上で入力してください"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    auto& d = Open(1);
    d.Edit(1005)->setText("C1");
    for (const auto& [id, text] : c.fields) Enter(id, text);
    ui.messages.clear();
    Press(Qt::Key_F12);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_FALSE(d.Registered());
    CPartChainRecord r;
    EXPECT_FALSE(Stored(1, &r));
  }
}

// The diamond-hoop and in-beam dialogs refuse at their own 登録 what the editor's 登録 refuses
// of their values, with the same message: the field is named as 登録 names it and given the
// focus, what it shows is kept and nothing is handed back; mended there, the section registers.
TEST_F(ColumnSectionEditorTest, SubDialogsRefuseAtTheirOwnOkWhatRegistrationRefuses) {
  const struct {
    const char* name;
    std::function<void(CPartChainRecord&)> spoil;
    Qt::Key key;  // opens the dialog
    int field;
    const char* shown;
    const char* message;
    const char* mended;
    std::int32_t CPartChainRecord::*stored;
  } cases[] = {
      {"diamond pitch", [](CPartChainRecord& s) { s.DiaSize = 13, s.DiaPitch = 12; },
       Qt::Key_F9, 1090, "12", "ﾀﾞｲﾔ筋 ピッチ 12: ピッチは鉄筋の径 13 mm 以上で入力してください",
       "100", &CPartChainRecord::DiaPitch},
      {"second in-beam hoop pitch",
       [](CPartChainRecord& s) { s.HoopMainSizeSubF = 16, s.HoopMainPitchSubF = 15; },
       Qt::Key_F7, 1056, "15",
       "基礎梁内 フープ ピッチ(2) 15: ピッチは鉄筋の径 16 mm 以上で入力してください", "150",
       &CPartChainRecord::HoopMainPitchSubF},
      {"in-beam hoop count", [](CPartChainRecord& s) { s.HoopMainPieceYF = 1000; }, Qt::Key_F7,
       1058, "1000", "基礎梁内 フープ 本数 D 1000: 本数は 0～999 の範囲で入力してください", "4",
       &CPartChainRecord::HoopMainPieceYF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPartChainRecord s;
    InitRecord(&s);
    s.Mark = "C1";
    c.spoil(s);
    Store(1, s);
    Open(1);
    ui.messages.clear();
    Press(Qt::Key_F12);
    const std::vector<std::string> refused = {std::string("エラー:") + c.message};
    EXPECT_EQ(Messages(), refused);

    int runs = 0;
    onModal = [&](QDialog& sub) {
      ++runs;
      auto& opened = dynamic_cast<CColumnSectionDialogBase&>(sub);
      opened.show();
      QApplication::processEvents();
      ui.messages.clear();
      opened.accept();
      EXPECT_EQ(Messages(), refused);
      EXPECT_EQ(opened.result(), QDialog::Rejected);
      EXPECT_TRUE(opened.isVisible());
      EXPECT_EQ(opened.focusWidget(), opened.Edit(c.field));
      EXPECT_EQ(opened.Edit(c.field)->text().toStdString(), c.shown);
      opened.Edit(c.field)->setText(QString::fromUtf8(c.mended));
      ui.messages.clear();
      opened.accept();
      EXPECT_EQ(Messages(), (std::vector<std::string>{"確認:登録しますか？"}));
      return opened.result();
    };
    Press(c.key);
    EXPECT_EQ(runs, 1);
    onModal = nullptr;
    Press(Qt::Key_F12);
    CPartChainRecord stored;
    ASSERT_TRUE(Stored(1, &stored));
    EXPECT_EQ(stored.*c.stored, std::atoi(c.mended));
    dialog.reset();
    CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [PartChain]");
  }
}

// The auxiliary dialog refuses at its own 登録 a size, a count or a diameter the editor's 登録
// refuses, with the editor's message and the field given the focus, what was typed kept; its
// one main and one core diameter, which set the four faces' diameters, are named as the dialog
// shows them. Values in range are taken and reach the section.
TEST_F(ColumnSectionEditorTest, TheAuxiliaryDialogRefusesAtItsOwnOkWhatRegistrationRefuses) {
  const std::vector<sectiontest::CRefusedAtOk> cases = {
      {1026, "-600", "B' -600: 断面寸法は 1～20,000 mm の範囲で入力してください", "600"},
      {1092, "20001", "主筋 径 20001: 断面寸法は 1～20,000 mm の範囲で入力してください", "25"},
      {1019, "1000", "主筋 D' 本数 1000: 本数は 0～999 の範囲で入力してください", "3"},
      {1018, "-13", "基礎梁内 主筋 径 -13: 断面寸法は 1～20,000 mm の範囲で入力してください",
       "13"},
      {1020, "-2", "基礎梁内 主筋 D 本数 -2: 本数は 0～999 の範囲で入力してください", "2"},
  };
  auto& d = Open(1);
  int runs = 0;
  onModal = [&](QDialog& sub) {
    ++runs;
    auto& aux = dynamic_cast<CDlgColumnAuxiliary&>(sub);
    aux.show();
    QApplication::processEvents();
    sectiontest::ExpectRefusedAtOk(aux, [&] { aux.accept(); }, cases, ui);
    ui.messages.clear();
    aux.accept();
    EXPECT_TRUE(ui.messages.empty());
    return aux.result();
  };
  Press(Qt::Key_F8);
  EXPECT_EQ(runs, 1);
  const CPartChainRecord& r = d.Record();
  EXPECT_EQ(r.SizeXX, 600);
  EXPECT_EQ(r.MainSizeYY, 25);
  EXPECT_EQ(r.MainPieceYY, 3);
  EXPECT_EQ(r.FMainSizeX, 13);
  EXPECT_EQ(r.FMainPieceY, 2);
}

TEST_F(ColumnSectionEditorTest, MarkAndFloorAreRefused) {
  auto& d = Open(1);
  d.Edit(1005)->setFocus();
  QTest::keyClicks(d.Edit(1005), "ABCDEFGHIJK");
  EXPECT_EQ(Text(1005), "ABCDEFGHIJ");

  // Keypad operator keys type column-mark letters in the mark field only: the floor keeps "*".
  d.Edit(1005)->clear();
  for (Qt::Key key : {Qt::Key_Asterisk, Qt::Key_Minus, Qt::Key_Slash})
    QTest::keyClick(d.Edit(1005), key, Qt::KeypadModifier);
  EXPECT_EQ(Text(1005), "FPC");
  d.Edit(1007)->setFocus();
  d.Edit(1007)->clear();
  QTest::keyClick(d.Edit(1007), Qt::Key_Asterisk, Qt::KeypadModifier);
  EXPECT_EQ(Text(1007), "*");

  d.Edit(1005)->clear();
  Press(Qt::Key_F12);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"エラー:符号が入力されていません！"}));

  // The floor is "*" or 0..50; anything else is refused, not stored as 0 or 51.
  d.Edit(1005)->setText("C1");
  for (const char* floor : {"ab", "51"}) {
    ui.messages.clear();
    Enter(1007, floor);
    EXPECT_EQ(Text(1008), "不明") << floor;
    Press(Qt::Key_F12);
    EXPECT_EQ(Messages(), (std::vector<std::string>{std::string("入力エラー:") +
                                                    rbui::kMsgSectionFloor}))
        << floor;
  }
  Enter(1007, "2");
  EXPECT_EQ(Text(1008), "2FL");
  CPartChainRecord r;
  EXPECT_FALSE(Stored(1, &r));
}

TEST_F(ColumnSectionEditorTest, RegistrationWritesTheRowAndCarriesTheHoopsOver) {
  auto& d = Open(1);
  Press(Qt::Key_F1);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"確認:前回登録の情報がありません！"}));
  ui.messages.clear();

  d.Edit(1005)->setText("C1");
  Enter(1007, "2");
  QTest::mouseClick(qobject_cast<QRadioButton*>(d.Control(1010)), Qt::LeftButton, {}, QPoint(5, 5));
  Enter(1021, "600");
  Enter(1022, "700");
  Choose(d, 1031, 3);
  Enter(1016, "22");
  Enter(1036, "4");
  Enter(1017, "5");
  Choose(d, 1042, 6);  // ｾﾝ断筋: series "U"
  EXPECT_EQ(d.Combo(1089)->currentIndex(), 1);
  Enter(1043, "13");
  Enter(1044, "100");
  Enter(1050, "3");
  Enter(1051, "2");
  Choose(d, 1078, 2);
  Choose(d, 1079, 6);
  Choose(d, 1059, 8);  // SD590 is a Type 0 grade: series "D"
  EXPECT_EQ(d.Combo(1093)->currentIndex(), 0);
  Enter(1060, "10");
  Enter(1064, "200");
  Enter(1065, "1");
  Choose(d, 1080, 2);
  Press(Qt::Key_F12);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"確認:登録しますか？"}));
  EXPECT_TRUE(d.Registered());

  const std::map<std::string, std::string> changed = {
      {"RcdNo", "1"},           {"Mark", "C1"},           {"Type", "1"},
      {"Floor", "2"},           {"SizeX", "600"},         {"SizeY", "700"},
      {"SizeXX", "600"},        {"SizeYY", "700"},        {"MainMatrialYIndex", "3"},
      {"MainSizeX", "22"},      {"MainSizeY", "22"},      {"MainSizeXX", "22"},
      {"MainSizeYY", "22"},     {"MainPieceX", "4"},      {"MainPieceY", "5"},
      {"MainPieceXX", "4"},     {"MainPieceYY", "5"},     {"HoopMainMatrialIndex", "6"},
      {"HoopMainTypeIndex", "1"}, {"HoopMainSize", "13"}, {"HoopMainPitch", "100"},
      {"HoopMainPieceX", "3"},  {"HoopMainPieceY", "2"},  {"HoopTypeListMainIndex", "2"},
      {"HoopMainSizeP", "13"},  {"HoopMainPitchP", "150"}, {"HoopMainSizeF", "13"},
      {"HoopMainPitchF", "150"}, {"HoopTypeListMainPIndex", "6"}, {"SubMatrialIndex", "8"},
      {"SubSize", "10"},        {"SubPitch", "200"},      {"SubPieceX", "1"},
      {"SubHoopTypeListIndex", "2"}};
  const auto row = Row(1);
  ASSERT_EQ(row.size(), 88u);
  for (const auto& [column, value] : row) {
    const auto expected = changed.find(column);
    EXPECT_EQ(value, expected != changed.end() ? expected->second : "0") << column;
  }

  // Number 2 is new: it carries the first-line hoops and the three hoop shapes.
  EXPECT_EQ(Text(1003), "2");
  EXPECT_EQ(Text(1005), "");
  EXPECT_EQ(Text(1007), "*");
  EXPECT_EQ(Text(1021), "0");
  EXPECT_EQ(d.Combo(1042)->currentIndex(), 6);
  EXPECT_EQ(d.Combo(1089)->currentIndex(), 1);
  EXPECT_EQ(Text(1043), "13");
  EXPECT_EQ(Text(1044), "100");
  EXPECT_EQ(Text(1053), "150");
  EXPECT_EQ(Text(1050), "0");
  EXPECT_EQ(d.Combo(1078)->currentIndex(), 2);
  EXPECT_EQ(d.Combo(1079)->currentIndex(), 6);
  EXPECT_EQ(d.Combo(1080)->currentIndex(), 0);
  EXPECT_EQ(d.Record().HoopMainPitchF, 150);
  EXPECT_EQ(QApplication::focusWidget(), d.Edit(1005));

  // 前回複写 brings section 1 back under number 2.
  ui.messages.clear();
  Press(Qt::Key_F1);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"確認:前回登録分のデータを読み出しますか？"}));
  EXPECT_EQ(Text(1003), "2");
  EXPECT_EQ(Text(1005), "C1");
  EXPECT_EQ(Text(1094), "14");  // 4 + 5 + 4 + 5 less the four shared corners
}

// A value the editor shows in a read-only field, stored so (as an import leaves it), is named at
// 登録 by the field it is typed in: the D face's diameter sets the four faces', B sets B', the
// B count the B' count; the diameters inside the foundation beam are typed in 補助設定.
TEST_F(ColumnSectionEditorTest, RegistrationNamesAReadOnlyValueByTheFieldItIsTypedIn) {
  const struct {
    const char* name;
    std::int32_t CPartChainRecord::*field;
    std::int32_t value;
    const char* message;
  } cases[] = {
      {"B face diameter", &CPartChainRecord::MainSizeX, 99999,
       "エラー:主筋 D 径 99999: 断面寸法は 1～20,000 mm の範囲で入力してください"},
      {"D' face diameter", &CPartChainRecord::MainSizeYY, -1,
       "エラー:主筋 D 径 -1: 断面寸法は 1～20,000 mm の範囲で入力してください"},
      {"D face diameter", &CPartChainRecord::MainSizeY, -1,
       "エラー:主筋 D 径 -1: 断面寸法は 1～20,000 mm の範囲で入力してください"},
      {"B' size", &CPartChainRecord::SizeXX, -600,
       "エラー:B -600: 断面寸法は 1～20,000 mm の範囲で入力してください"},
      {"B' count", &CPartChainRecord::MainPieceXX, 1000,
       "エラー:主筋 B 本数 1000: 本数は 0～999 の範囲で入力してください"},
      {"foundation beam B' diameter", &CPartChainRecord::FMainSizeXX, -13,
       "エラー:基礎梁内 主筋 径 -13: 断面寸法は 1～20,000 mm の範囲で入力してください"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPartChainRecord r;
    InitRecord(&r);
    r.Mark = "C1";
    r.*c.field = c.value;
    Store(1, r);
    Open(1);
    ui.messages.clear();
    Press(Qt::Key_F12);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    CPartChainRecord kept;
    ASSERT_TRUE(Stored(1, &kept));
    EXPECT_EQ(kept.*c.field, c.value);
  }
}

TEST_F(ColumnSectionEditorTest, AFailedCheckOrSaveKeepsTheSection) {
  auto& d = Open(1);
  d.Edit(1005)->setText("C1");
  Enter(1016, "23");
  Press(Qt::Key_F12);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"確認:登録しますか？", "エラー:径入力ミス！(主筋)"}));
  CPartChainRecord r;
  EXPECT_FALSE(Stored(1, &r));

  // A save that fails says so and the section stays.
  Enter(1016, "22");
  CDbConnection::Get(fx.ProjectDb())
      ->Exec("CREATE TRIGGER [refuse] BEFORE INSERT ON [PartChain] BEGIN "
             "SELECT RAISE(ABORT, 'refused'); END");
  ui.messages.clear();
  Press(Qt::Key_F12);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"確認:登録しますか？", "エラー:保存に失敗しました！"}));
  EXPECT_EQ(Text(1003), "1");
  EXPECT_EQ(Text(1005), "C1");
  EXPECT_FALSE(d.Registered());
  ui.messages.clear();
  Press(Qt::Key_F1);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"確認:前回登録の情報がありません！"}));
}

TEST_F(ColumnSectionEditorTest, StepsThroughTheNumbersWithoutSaving) {
  CPartChainRecord s;
  InitRecord(&s);
  s.Mark = "C2";
  s.Circle = 1;
  s.SizeX = 800;
  s.MainPieceX = 8;
  Store(2, s);
  auto& d = Open(1);
  Press(Qt::Key_F5);  // nothing before 1
  EXPECT_EQ(Text(1003), "1");
  d.Edit(1005)->setText("typed");
  Press(Qt::Key_F6);
  EXPECT_EQ(Text(1003), "2");
  EXPECT_EQ(Text(1005), "C2");
  EXPECT_EQ(Text(1094), "8");
  EXPECT_TRUE(qobject_cast<QCheckBox*>(d.Control(1081))->isChecked());
  // Opening a round section leaves D and the B count as they were.
  EXPECT_TRUE(d.Edit(1022)->isEnabled());
  Press(Qt::Key_F6);
  EXPECT_EQ(Text(1003), "3");
  EXPECT_EQ(Text(1005), "");
  Press(Qt::Key_F5);
  Press(Qt::Key_F5);
  EXPECT_EQ(Text(1005), "");  // what was typed on 1 was not saved
  CPartChainRecord r;
  EXPECT_FALSE(Stored(1, &r));
  EXPECT_FALSE(Stored(3, &r));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ColumnSectionEditorTest, SubDialogsHandTheirValuesBackOnlyOnOk) {
  auto& d = Open(1);
  Enter(1021, "600");
  Enter(1016, "22");
  Enter(1036, "4");
  Enter(1017, "4");
  const CPartChainRecord before = d.Record();

  // Cancelling each sub-dialog leaves the record as it was.
  int opened = 0;
  onModal = [&](QDialog& sub) {
    ++opened;
    auto& base = dynamic_cast<CColumnSectionDialogBase&>(sub);
    for (int id : {1089, 1052, 1036}) {
      if (QLineEdit* edit = base.Edit(id)) edit->setText("99");
    }
    return QDialog::Rejected;
  };
  for (Qt::Key key : {Qt::Key_F7, Qt::Key_F8, Qt::Key_F9}) Press(key);
  EXPECT_EQ(opened, 3);
  EXPECT_TRUE(d.Record() == before);

  // The auxiliary dialog: totals of the main and core bars, and one main diameter for all.
  onModal = [&](QDialog& sub) {
    auto& aux = dynamic_cast<CDlgColumnAuxiliary&>(sub);
    aux.show();
    aux.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(aux.Edit(1093)->text(), "12");
    EXPECT_EQ(aux.Edit(1094)->text(), "0");
    aux.Edit(1037)->setText("2");
    aux.Edit(1020)->setText("2");
    aux.Edit(1018)->setText("13");
    aux.Edit(1092)->setText("25");
    aux.Edit(1027)->setText("650");
    aux.Edit(1037)->setFocus();
    QApplication::processEvents();
    QTest::keyClick(aux.Edit(1037), Qt::Key_Tab);
    EXPECT_EQ(aux.Edit(1094)->text(), "4");
    aux.accept();
    return aux.result();
  };
  Press(Qt::Key_F8);
  const CPartChainRecord& r = d.Record();
  EXPECT_EQ(r.MainSizeX, 25);
  EXPECT_EQ(r.MainSizeY, 25);
  EXPECT_EQ(r.MainSizeXX, 25);
  EXPECT_EQ(r.MainSizeYY, 25);
  EXPECT_EQ(r.FMainSizeYY, 13);
  EXPECT_EQ(r.FMainPieceX, 2);
  EXPECT_EQ(r.SizeYY, 650);
  EXPECT_EQ(Text(1016), "25");
  EXPECT_EQ(Text(1027), "650");

  // The diamond dialog: the series follows the material's Type and the material the series.
  ui.messages.clear();
  onModal = [&](QDialog& sub) {
    auto& dia = dynamic_cast<CDlgDiamondHoop&>(sub);
    Choose(dia, 1088, 2);  // "S": the first Type 2 grade
    EXPECT_EQ(dia.Combo(1087)->currentIndex(), 7);
    Choose(dia, 1088, 0);  // "D": 仕様準拠
    EXPECT_EQ(dia.Combo(1087)->currentIndex(), 0);
    Choose(dia, 1087, 6);
    EXPECT_EQ(dia.Combo(1088)->currentIndex(), 1);
    Choose(dia, 1087, 8);  // SD590: "D", not "S"
    EXPECT_EQ(dia.Combo(1088)->currentIndex(), 0);
    Choose(dia, 1087, 6);
    Choose(dia, 1086, 1);
    dia.Edit(1089)->setText("7");
    dia.Edit(1090)->setText("300");
    dia.accept();
    return dia.result();
  };
  Press(Qt::Key_F9);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"確認:登録しますか？"}));
  EXPECT_EQ(r.DiaHoopTypeListIndex, 6);
  EXPECT_EQ(r.DiaMatrialIndex, 1);
  EXPECT_EQ(r.DiaTypeIndex, 1);
  EXPECT_EQ(r.DiaSize, 7);
  EXPECT_EQ(r.DiaPitch, 300);

  // Inside the foundation beam: the values go into the record only.
  onModal = [&](QDialog& sub) {
    auto& beam = dynamic_cast<CDlgInFoundationBeam&>(sub);
    Choose(beam, 1049, 7);
    EXPECT_EQ(beam.Combo(1091)->currentIndex(), 2);
    beam.Edit(1052)->setText("16");
    beam.Edit(1053)->setText("80");
    beam.Edit(1057)->setText("2");
    Choose(beam, 1079, 3);
    beam.accept();
    return beam.result();
  };
  Press(Qt::Key_F7);
  EXPECT_EQ(r.HoopMainMatrialFIndex, 7);
  EXPECT_EQ(r.HoopMainTypeFIndex, 2);
  EXPECT_EQ(r.HoopMainSizeF, 16);
  EXPECT_EQ(r.HoopMainPitchF, 80);
  EXPECT_EQ(r.HoopMainPieceXF, 2);
  EXPECT_EQ(r.HoopTypeListMainFIndex, 3);
}

TEST_F(ColumnSectionEditorTest, AMissingColumnSpecsIsNamed) {
  Open(1);
  Press(Qt::Key_F10);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "プログラム [ColumnSpecs.EXE] が見つかりません。");
  EXPECT_EQ(ui.messages[0].caption, "システムエラー");
}

// While the general-method editor runs, registration and cancel do nothing; once it has ended
// its "[PanelPicth]" is read again.
TEST_F(ColumnSectionEditorTest, ColumnSpecsRewritesThePanelPitch) {
  CDbConnection::Get(fx.ProjectDb())->Exec("INSERT INTO [MethodChain] ([PanelPicth]) VALUES (1.5)");
  dbtest::FillEveryTableAsWritten(*CDbConnection::Get(fx.ProjectDb()));
  const std::string target = fx.ProgramFolder() + "/ColumnSpecs.EXE";
  std::filesystem::copy_file(RB_COLUMNSPECS_STANDIN, target);
  ::setenv("RB_STANDIN_SLEEP_MS", "1500", 1);
  ::setenv("RB_STANDIN_PROJECT_DB", fx.ProjectDb().c_str(), 1);
  auto& d = Open(1);
  d.Edit(1005)->setText("C1");
  Enter(1043, "13");
  Press(Qt::Key_F10);
  ASSERT_TRUE(d.SpecsChild().Started());
  Press(Qt::Key_F12);
  Press(Qt::Key_Escape);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(d.isVisible());
  CPartChainRecord r;
  EXPECT_FALSE(Stored(1, &r));

  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (d.SpecsChild().Started() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    d.SpecsChild().IsBusy();
  }
  ASSERT_FALSE(d.SpecsChild().Started()) << "the stand-in did not end";
  Enter(1044, "100");
  EXPECT_EQ(Text(1053), "200");
}

// The suite's own ColumnSpecs started by 仕様確認: it opens its form on the project of
// "[WorkFolder]" and keeps running (a program that could not start would end at once); while it
// runs the editor ignores 登録 and 中断, and once its user has closed it the editor reads
// "[MethodChain]" again. The form's own saving is tested with the form; here the row is
// changed beside it, as its 登録 would.
TEST_F(ColumnSectionEditorTest, TheSuitesColumnSpecsRunsAndItsSettingsAreReadWhenItEnds) {
  CDbConnection::Get(fx.ProjectDb())->Exec("INSERT INTO [MethodChain] ([PanelPicth]) VALUES (1.5)");
  dbtest::FillEveryTableAsWritten(*CDbConnection::Get(fx.ProjectDb()));
  CCtrlDBWorkFolder work;
  work.m_strFolder = fx.ProgramFolder();
  ASSERT_TRUE(work.StoreFolder(fx.ProjectFolder()));
  CDbConnection::ReleaseAll();
  const std::string target = fx.ProgramFolder() + "/ColumnSpecs.EXE";
  std::filesystem::copy_file(RB_METHODSPECS, target);
  auto& d = Open(1);
  d.Edit(1005)->setText("C1");
  Press(Qt::Key_F10);
  ASSERT_TRUE(d.SpecsChild().Started());
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_TRUE(d.SpecsChild().IsBusy()) << "ColumnSpecs ended on its own";
  EXPECT_EQ(rbtest::ProcessesOf(target).size(), 1u);
  Press(Qt::Key_F12);
  Press(Qt::Key_Escape);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(d.isVisible());

  CDbConnection::Get(fx.ProjectDb())->Exec("UPDATE [MethodChain] SET [PanelPicth] = 2.0");
  CDbConnection::ReleaseAll();
  EXPECT_EQ(rbtest::EndProcessesOf(target), 1);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (d.SpecsChild().Started() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    d.SpecsChild().IsBusy();
  }
  ASSERT_FALSE(d.SpecsChild().Started()) << "ColumnSpecs did not end";
  Enter(1044, "100");
  EXPECT_EQ(Text(1053), "200");
}

TEST_F(ColumnSectionEditorTest, ScreenshotWithDrawingAndPictures) {
  auto& d = Open(1);
  d.Edit(1005)->setText("C1");
  Enter(1021, "600");
  Enter(1022, "600");
  Enter(1016, "22");
  Enter(1036, "5");
  Enter(1017, "5");
  Enter(1050, "3");
  Enter(1051, "3");
  Enter(1065, "1");
  Choose(d, 1078, 0);
  Choose(d, 1079, 6);
  Choose(d, 1080, 1);
  const QImage image = d.grab().toImage();
  ASSERT_FALSE(image.isNull());
  EXPECT_LE(d.width(), 1280);
  EXPECT_LE(d.height(), 680);
  // The drawing paints blue outline and hoop legs, the pictures black figures.
  QWidget* view = d.Control(1002);
  const QImage drawing = view->grab().toImage();
  int blue = 0;
  for (int y = 0; y < drawing.height(); ++y)
    for (int x = 0; x < drawing.width(); ++x)
      if (drawing.pixelColor(x, y) == QColor(0, 0, 255)) ++blue;
  EXPECT_GT(blue, 300);
  const QImage picture = d.Control(1066)->grab().toImage();
  int dark = 0;
  for (int y = 2; y < picture.height() - 2; ++y)
    for (int x = 2; x < picture.width() - 2; ++x)
      if (picture.pixelColor(x, y).lightness() < 100) ++dark;
  EXPECT_GT(dark, 20);
  QDir().mkpath(RB_SCREENSHOT_DIR);
  EXPECT_TRUE(image.save(QString(RB_SCREENSHOT_DIR) + "/columnsection.png"));

  // The three sub-dialogs as they open on this section.
  const std::pair<Qt::Key, const char*> subs[] = {
      {Qt::Key_F7, "columnsection_infoundationbeam.png"},
      {Qt::Key_F8, "columnsection_auxiliary.png"},
      {Qt::Key_F9, "columnsection_diamond.png"}};
  for (const auto& [key, file] : subs) {
    bool grabbed = false;
    onModal = [&, file = file](QDialog& sub) {
      sub.show();
      QApplication::processEvents();
      grabbed = sub.grab().toImage().save(QString(RB_SCREENSHOT_DIR) + "/" + file);
      sub.hide();
      return QDialog::Rejected;
    };
    Press(key);
    EXPECT_TRUE(grabbed) << file;
  }
}

}  // namespace
