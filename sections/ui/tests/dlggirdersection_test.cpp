// The girder section editor driven with Qt Test on the offscreen platform over a real project
// database: a new section, the end modes, the automatic stirrup shape and the stirrup material
// rule, registration with its checks, questions and carry-over, the detail and end-text
// sub-dialogs, navigation, and the stirrup pictures read from the control database.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/db/database.h"
#include "common/db/sectionops.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/ui/tests/qtapp.h"
#include "sections/girdersectiontexts.h"
#include "sections/ui/dlggirdersection.h"
#include "sections/ui/tests/refusedatok.h"

namespace {

using rbui::Answer;

class DlgGirderSectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.m_Floors.FloorName[2] = "2FL";
    app.m_nSizeCount = 7;
    app.m_Sizes[0] = {1001, "D10", 0.56, 10};
    app.m_Sizes[1] = {1002, "D13", 0.995, 13};
    app.m_Sizes[2] = {1003, "D16", 1.56, 16};
    app.m_Sizes[3] = {1004, "D22", 3.04, 22};
    app.m_Sizes[4] = {1005, "D25", 3.98, 25};
    app.m_Sizes[5] = {2001, "U13", 0.995, 13};
    app.m_Sizes[6] = {1006, "D19", 2.25, 19};
    app.m_nMaterialCount = 3;
    app.m_Materials[0] = {1003, "SD345", 0};
    app.m_Materials[1] = {2001, "ｾﾝ断筋", 1};
    app.m_Materials[2] = {1004, "SD390", 0};
  }
  CDlgGirderSection& Open(std::int32_t number) {
    dialog = std::make_unique<CDlgGirderSection>(app, number);
    dialog->SetModalRunner([this](QDialog& d) { return answerSubDialog ? answerSubDialog(d) : 0; });
    dialog->show();
    dialog->activateWindow();
    QApplication::processEvents();
    return *dialog;
  }
  void Type(int id, const char* text) { dialog->Edit(id)->setText(QString::fromUtf8(text)); }
  QString Text(int id) { return dialog->Edit(id)->text(); }
  std::string Shape() { return dialog->Combo(1078)->currentText().toStdString(); }
  // Leaves field `id` for the mark field, as a user's Tab does.
  void Leave(int id) {
    dialog->Edit(id)->setFocus();
    QApplication::processEvents();
    dialog->Edit(1005)->setFocus();
    QApplication::processEvents();
  }
  void Key(Qt::Key key) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get();
    QTest::keyClick(target, key);
  }
  // Clicks an end mode where the user does: on its round indicator (a radio button stretched by
  // its grid cell takes no click in the empty part of its cell).
  void ClickMode(int mode) {
    QAbstractButton* button = dialog->ModeButton(mode);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
  }
  void Choose(int combo, int position) {
    dialog->Combo(combo)->setCurrentIndex(position);
    emit dialog->Combo(combo)->activated(position);
  }
  // A section that passes every check: G1 on floor 2, one section, D22 bars, D10 stirrups.
  void FillValid() {
    Type(1005, "G1");
    Type(1007, "2");
    Type(1021, "300");
    Type(1022, "600");
    Type(1024, "22");
    Type(1025, "4");
    Type(1030, "22");
    Type(1031, "3");
    Type(1039, "10");
    Type(1047, "200");
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages) texts.push_back(m.text);
    return texts;
  }
  bool Stored(std::int32_t n, CPartGirderRecord* record) {
    return LoadGirderSection(fx.ProjectFolder(), n, record);
  }

  rbuitest::CAppReady ready;
  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  CSectionRegisterApp app{ESectionKind::Girder};
  std::unique_ptr<CDlgGirderSection> dialog;
  std::function<int(QDialog&)> answerSubDialog;
};

TEST_F(DlgGirderSectionTest, NewSectionAndEndModes) {
  Open(1);
  EXPECT_EQ(Text(1003), "1");
  EXPECT_EQ(Text(1007), "*");
  EXPECT_EQ(Text(1008), "各階共通");
  for (int id : {1107, 1109, 1111}) EXPECT_EQ(Text(id), "10") << id;
  for (int id : {1108, 1110, 1112}) EXPECT_EQ(Text(id), "1000") << id;
  EXPECT_TRUE(dialog->ModeButton(0)->isChecked());
  for (int id : {1021, 1039, 1107}) EXPECT_TRUE(dialog->Edit(id)->isEnabled()) << id;
  for (int id : {1043, 1058, 1109, 1045, 1085, 1111})
    EXPECT_FALSE(dialog->Edit(id)->isEnabled()) << id;
  EXPECT_FALSE(dialog->Button(1114)->isEnabled());
  EXPECT_FALSE(dialog->Button(1042)->isEnabled());
  // The window asks for no more than the suite's smallest screen area (1280 x 680) with its
  // frame.
  EXPECT_LE(dialog->sizeHint().width() + 8, 1280) << dialog->sizeHint().height();
  EXPECT_LE(dialog->sizeHint().height() + 38, 680);

  // "端部" opens section 2 only; the section is edited, then "全断面" clears its bars.
  ClickMode(1);
  EXPECT_TRUE(dialog->Edit(1043)->isEnabled());
  EXPECT_FALSE(dialog->Edit(1045)->isEnabled());
  for (int id : {1043, 1044, 1058, 1059, 1070, 1071, 1073, 1075, 1077, 1080}) Type(id, "7");
  Type(1109, "13");
  Type(1110, "450");
  ClickMode(0);
  for (int id : {1043, 1044, 1058, 1059, 1070, 1071, 1073, 1075, 1077, 1080})
    EXPECT_EQ(Text(id), "0") << id;
  EXPECT_EQ(Text(1109), "13");
  EXPECT_EQ(Text(1110), "450");
  EXPECT_FALSE(dialog->Edit(1043)->isEnabled());

  // The floor field shows its floor's name; F10 and "仕様確認" do nothing.
  Type(1007, "2");
  Leave(1007);
  EXPECT_EQ(Text(1008), "2FL");
  Type(1007, "77");
  Leave(1007);
  EXPECT_EQ(Text(1008), "不明");
  Key(Qt::Key_F10);
  QTest::mouseClick(dialog->Button(1082), Qt::LeftButton);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DlgGirderSectionTest, AutomaticStirrupAndMaterialRule) {
  Open(1);
  Choose(1078, 1);
  // Without the tick nothing changes.
  Type(1021, "300");
  Type(1022, "600");
  Type(1039, "10");
  Leave(1039);
  EXPECT_EQ(Shape(), "ﾀｶﾞ型Ⅱ");
  dialog->Check(1117)->setChecked(true);
  const struct {
    const char *b, *d, *dia;
    int leave;
    const char* shape;
  } cases[] = {{"300", "600", "10", 1039, "ﾀｶﾞ型Ⅰ"},
               {"1500", "2000", "13", 1022, "ｷｬﾌﾟﾀｲ型Ⅱ"},
               {"3000", "3000", "13", 1039, "打継型(2回)"}};
  for (const auto& c : cases) {
    Type(1021, c.b);
    Type(1022, c.d);
    Type(1039, c.dia);
    Leave(c.leave);
    EXPECT_EQ(Shape(), c.shape) << c.b;
  }
  // A chosen spiral is kept by the automatic shape.
  Choose(1078, kStirrupSpiral);
  Type(1021, "300");
  Leave(1022);
  EXPECT_EQ(Shape(), "ｽﾊﾟｲﾗﾙ型");

  // The stirrup material of Type 1: spiral stays, ﾀｶﾞ型Ⅰ becomes ｷｬﾌﾟﾀｲ型Ⅰ with the tie material.
  Choose(1035, 2);
  EXPECT_EQ(Shape(), "ｽﾊﾟｲﾗﾙ型");
  EXPECT_EQ(dialog->Combo(1037)->currentIndex(), 0);
  EXPECT_EQ(Text(1041), "Ｕ");
  EXPECT_EQ(Text(1048), "Ｄ");
  Choose(1078, kStirrupTagaI);
  Choose(1035, 2);
  EXPECT_EQ(Shape(), "ｷｬﾌﾟﾀｲ型Ⅰ");
  EXPECT_EQ(dialog->Combo(1037)->currentIndex(), 2);
  EXPECT_EQ(Text(1048), "Ｕ");
  EXPECT_EQ(Text(1084), "Ｕ");
  // The main-bar list holds the Type 0 grades only.
  EXPECT_EQ(dialog->Combo(1020)->count(), 3);
  EXPECT_EQ(dialog->Combo(1020)->itemText(2), "SD390");
}

TEST_F(DlgGirderSectionTest, RegistrationWritesBothRowsAndMovesOn) {
  Open(5);
  FillValid();
  ClickMode(1);
  Type(1043, "300");
  Type(1044, "600");
  dynamic_cast<QAbstractButton*>(dialog->Control(1011))->setChecked(true);  // 梁
  dialog->Check(1000)->setChecked(true);
  Choose(1020, 2);  // SD390
  Choose(1078, 4);
  Type(1107, "13");
  Type(1110, "450");
  answerSubDialog = [](QDialog& d) {
    auto& ends = dynamic_cast<CDlgGirderSectionEnds&>(d);
    ends.Edit()->setText(QStringLiteral("X3"));
    ends.accept();
    return static_cast<int>(QDialog::Accepted);
  };
  QTest::mouseClick(dialog->Button(1019), Qt::LeftButton);
  QTest::mouseClick(dialog->Button(1113), Qt::LeftButton);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kMsgGirderRegisterAsk}));

  CPartGirderRecord expected;
  CCtrlDBPartGirder::InitRecord(&expected);
  expected.RcdNo = 5;
  expected.Mark = "G1";
  expected.Floor = 2;
  expected.Type = 2;
  expected.Canti = 1;
  expected.StatusType = 1;
  expected.CMBMainMatrialIndex = 2;
  expected.STPTypeListIndex = 4;
  expected.SizeX[0] = expected.SizeX[1] = 300;
  expected.SizeY[0] = expected.SizeY[1] = 600;
  expected.MainSizeU[0] = expected.MainSizeUL[0][0] = 22;
  expected.MainSizeD[0] = expected.MainSizeDL[0][0] = 22;
  expected.MainPieceU[0][0] = 4;
  expected.MainPieceD[0][0] = 3;
  expected.STPSize[0] = 10;
  expected.STPPitch[0] = 200;
  expected.BerryFSize[0] = 13;
  expected.BerryFPitch[1] = 450;
  expected.PartStr[0] = "X3";
  CPartGirderRecord stored;
  ASSERT_TRUE(Stored(5, &stored));
  EXPECT_EQ(stored, expected);
  EXPECT_TRUE(dialog->Saved());

  // The next number, blank but for the attribute, the stirrup shape and the width ties.
  EXPECT_EQ(Text(1003), "6");
  EXPECT_EQ(Text(1005), "");
  EXPECT_EQ(Text(1021), "0");
  EXPECT_TRUE(dialog->Control(1011)->property("checked").toBool());
  EXPECT_FALSE(dialog->Check(1000)->isChecked());
  EXPECT_EQ(Shape(), "割ﾊﾞﾝﾄﾞ型Ⅰ");
  EXPECT_EQ(Text(1107), "13");
  EXPECT_EQ(Text(1110), "450");
  EXPECT_EQ(dialog->Record().PartStr[0], "");
  EXPECT_TRUE(dialog->ModeButton(0)->isChecked());

  // 前回複写 brings the registered section back under the current number, texts included.
  ui.messages.clear();
  Key(Qt::Key_F1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kMsgGirderCopyAsk}));
  EXPECT_EQ(Text(1003), "6");
  EXPECT_EQ(Text(1005), "G1");
  EXPECT_EQ(dialog->Record().PartStr[0], "X3");
  EXPECT_TRUE(dialog->ModeButton(1)->isChecked());

  // 前へ goes back to 5 and reads its texts; 後へ to a blank 6.
  Key(Qt::Key_F5);
  EXPECT_EQ(Text(1003), "5");
  EXPECT_EQ(dialog->Record().PartStr[0], "X3");
  EXPECT_TRUE(dialog->Edit(1043)->isEnabled());
  Key(Qt::Key_F6);
  EXPECT_EQ(Text(1003), "6");
  EXPECT_EQ(Text(1005), "");
  EXPECT_FALSE(Stored(6, &stored));
}

TEST_F(DlgGirderSectionTest, ChecksAndQuestionsStopRegistration) {
  Open(1);
  // Without a mark.
  QTest::mouseClick(dialog->Button(1113), Qt::LeftButton);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kMsgGirderNoMark}));
  EXPECT_EQ(ui.messages[0].caption, "エラー");

  // A floor that is neither "*" nor 0..50.
  FillValid();
  Type(1007, "abc");
  ui.messages.clear();
  QTest::mouseClick(dialog->Button(1113), Qt::LeftButton);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "入力エラー");
  Type(1007, "2");

  // A diameter the size master does not offer for its material.
  const struct {
    int id;
    const char* value;
    const char* message;
  } wrong[] = {{1024, "21", "径入力ミス！(主筋)"},
               {1039, "23", "径入力ミス！(スタラップ)"},
               {1049, "23", "径入力ミス！(中子筋)"},
               {1056, "21", "径入力ミス！(腹筋)"},
               {1107, "21", "径入力ミス！(巾止)"}};
  for (const auto& c : wrong) {
    const QString keep = Text(c.id);
    Type(c.id, c.value);
    ui.messages.clear();
    QTest::mouseClick(dialog->Button(1113), Qt::LeftButton);
    EXPECT_EQ(Texts(), (std::vector<std::string>{kMsgGirderRegisterAsk, c.message})) << c.id;
    Type(c.id, keep.toUtf8().constData());
  }

  // Width questions (answered No): which one is asked, or none.
  ClickMode(2);
  const struct {
    const char *w1, *w2, *w3;
    const char* question;
  } widths[] = {{"300", "0", "300", nullptr},
                {"300", "350", "300", "梁巾不一致！(中央)\nそのまま登録しますか？"},
                {"300", "300", "350", "梁巾不一致！(右)\nそのまま登録しますか？"},
                {"300", "0", "0", nullptr}};
  for (const auto& c : widths) {
    Type(1021, c.w1);
    Type(1043, c.w2);
    Type(1045, c.w3);
    for (int id : {1044, 1046}) Type(id, "0");
    ui.messages.clear();
    ui.QueueAnswer(Answer::Yes);
    if (c.question) ui.QueueAnswer(Answer::No);
    QTest::mouseClick(dialog->Button(1113), Qt::LeftButton);
    if (c.question) {
      EXPECT_EQ(Texts(), (std::vector<std::string>{kMsgGirderRegisterAsk, c.question})) << c.w2;
    } else {
      EXPECT_EQ(Texts(), (std::vector<std::string>{kMsgGirderRegisterAsk})) << c.w2;
      CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [PartGirder]", {});
      Key(Qt::Key_F5);  // back to 1 after the save moved on
      FillValid();
      ClickMode(2);
    }
  }
  CPartGirderRecord none;
  EXPECT_FALSE(Stored(1, &none));

  // Cancel asks; No keeps the window.
  ui.messages.clear();
  ui.QueueAnswer(Answer::No);
  Key(Qt::Key_Escape);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kMsgGirderCancelAsk}));
  EXPECT_TRUE(dialog->isVisible());
}

// A stirrup, inner-tie or width-tie pitch below its bars' diameter would lay each bar through
// the next: registration refuses it before its question, naming the pitch by the label of the
// editor's other refusals, and stores nothing; the pitch equal to the diameter is laid.
TEST_F(DlgGirderSectionTest, APitchBelowItsBarsDiameterIsRefused) {
  const struct {
    std::vector<std::pair<int, const char*>> fields;
    const char* message;  // empty: registered
  } cases[] = {
      {{{1047, "9"}}, "端部(1) あばら筋 ピッチ 9: ピッチは鉄筋の径 10 mm 以上で入力してください"},
      {{{1049, "13"}, {1050, "12"}, {1054, "1"}},
       "端部(1) 中子筋 ピッチ 12: ピッチは鉄筋の径 13 mm 以上で入力してください"},
      {{{1107, "10"}, {1108, "1"}},
       "端部(1) 幅止め筋 ピッチ 1: ピッチは鉄筋の径 10 mm 以上で入力してください"},
      {{{1047, "10"}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Open(1);
    FillValid();
    for (const auto& [id, text] : c.fields) Type(id, text);
    ui.messages.clear();
    QTest::mouseClick(dialog->Button(1113), Qt::LeftButton);
    CPartGirderRecord stored;
    if (*c.message == '\0') {
      EXPECT_EQ(Texts(), (std::vector<std::string>{kMsgGirderRegisterAsk}));
      ASSERT_TRUE(Stored(1, &stored));
      EXPECT_EQ(stored.STPPitch[0], 10);
      continue;
    }
    EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(ui.messages[0].caption, "エラー");
    EXPECT_EQ(Text(1003), "1");
    EXPECT_FALSE(Stored(1, &stored));
  }
}

// A failed save is reported and the editor stays on the section, with nothing written.
TEST_F(DlgGirderSectionTest, FailedSaveStaysOnTheSection) {
  Open(3);
  FillValid();
  CDbConnection::Get(fx.ProjectDb())->Exec("DROP TABLE [PartGirderStr]", {});
  QTest::mouseClick(dialog->Button(1113), Qt::LeftButton);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kMsgGirderRegisterAsk, kMsgGirderSaveFailed}));
  EXPECT_EQ(ui.messages[1].caption, "エラー");
  EXPECT_EQ(Text(1003), "3");
  EXPECT_EQ(Text(1005), "G1");
  EXPECT_FALSE(dialog->Saved());
  CCtrlDBPartGirder rs;
  rs.m_strFolder = fx.ProjectFolder();
  CPartGirderRecord none;
  EXPECT_FALSE(LoadRecord(rs, 3, &none));
}

TEST_F(DlgGirderSectionTest, DetailDiametersAreSaved) {
  Open(1);
  FillValid();
  // Cancelled, the detail dialog changes nothing.
  answerSubDialog = [](QDialog& d) {
    auto& detail = dynamic_cast<CDlgGirderDetail&>(d);
    detail.Edit(1111)->setText(QStringLiteral("25"));
    detail.reject();
    return static_cast<int>(QDialog::Rejected);
  };
  QTest::mouseClick(dialog->Button(1104), Qt::LeftButton);
  EXPECT_EQ(dialog->Record().MainSizeUL[1][0], 0);
  // Accepted: a second layer of section 1 and (mended) a new first-layer bottom diameter.
  answerSubDialog = [](QDialog& d) {
    auto& detail = dynamic_cast<CDlgGirderDetail&>(d);
    EXPECT_EQ(detail.Edit(1110)->text(), "22");
    detail.Edit(1111)->setText(QStringLiteral("19"));
    detail.Edit(1113)->setText(QStringLiteral("25"));
    detail.Edit(1115)->setText(QStringLiteral("16"));
    detail.accept();
    return static_cast<int>(QDialog::Accepted);
  };
  QTest::mouseClick(dialog->Button(1104), Qt::LeftButton);
  EXPECT_EQ(Text(1030), "25");
  Key(Qt::Key_F12);
  CPartGirderRecord stored;
  ASSERT_TRUE(Stored(1, &stored));
  EXPECT_EQ(stored.MainSizeUL[1][0], 19);
  EXPECT_EQ(stored.MainSizeDL[0][0], 25);
  EXPECT_EQ(stored.MainSizeDL[2][0], 16);
  EXPECT_EQ(stored.MainSizeUL[0][0], 22);

  // An end text cancelled stays as it was.
  answerSubDialog = [](QDialog& d) {
    auto& ends = dynamic_cast<CDlgGirderSectionEnds&>(d);
    ends.Edit()->setText(QStringLiteral("他"));
    ends.reject();
    return static_cast<int>(QDialog::Rejected);
  };
  QTest::mouseClick(dialog->Button(1019), Qt::LeftButton);
  EXPECT_EQ(dialog->Record().PartStr[0], "");
}

// The detail dialog refuses at its own 登録 a layer's diameter the editor's 登録 refuses, with
// the same message naming the layer as the check does, the field given the focus and what was
// typed kept; a section stored with such a diameter registers once the dialog mended it.
TEST_F(DlgGirderSectionTest, TheDetailDialogRefusesAtItsOwnOkWhatRegistrationRefuses) {
  Open(1);
  FillValid();
  Key(Qt::Key_F12);
  CPartGirderRecord stored;
  ASSERT_TRUE(Stored(1, &stored));
  stored.MainSizeDL[2][1] = 20001;  // 中央, bottom, third layer
  ASSERT_TRUE(SaveGirderSection(fx.ProjectFolder(), 1, &stored));
  Open(1);
  ui.messages.clear();
  Key(Qt::Key_F12);
  const std::string refused =
      "中央 下端筋 三段 径 20001: 断面寸法は 1～20,000 mm の範囲で入力してください";
  EXPECT_EQ(Texts(), std::vector<std::string>{refused});

  // Fields 1110 + 6 x section + 3 x bottom + layer.
  const std::vector<sectiontest::CRefusedAtOk> cases = {
      {1121, nullptr, refused, "19"},
      {1111, "-22", "端部(1) 上端筋 二段 径 -22: 断面寸法は 1～20,000 mm の範囲で入力してください",
       "22"},
      {1124, "30000",
       "端部(2) 上端筋 三段 径 30000: 断面寸法は 1～20,000 mm の範囲で入力してください", "16"},
  };
  int runs = 0;
  answerSubDialog = [&](QDialog& d) {
    ++runs;
    auto& detail = dynamic_cast<CDlgGirderDetail&>(d);
    detail.show();
    QApplication::processEvents();
    sectiontest::ExpectRefusedAtOk(detail, [&] { detail.accept(); }, cases, ui);
    ui.messages.clear();
    detail.accept();
    EXPECT_TRUE(ui.messages.empty());
    return detail.result();
  };
  QTest::mouseClick(dialog->Button(1104), Qt::LeftButton);
  EXPECT_EQ(runs, 1);
  ui.messages.clear();
  QTest::mouseClick(dialog->Button(1113), Qt::LeftButton);
  EXPECT_EQ(Texts(), std::vector<std::string>{kMsgGirderRegisterAsk});
  ASSERT_TRUE(Stored(1, &stored));
  EXPECT_EQ(stored.MainSizeDL[2][1], 19);
  EXPECT_EQ(stored.MainSizeUL[1][0], 22);
  EXPECT_EQ(stored.MainSizeUL[2][2], 16);
}

TEST_F(DlgGirderSectionTest, PicturesFollowTheFieldsAndStirrupShapes) {
  Open(1);
  Type(1025, "4");
  Type(1054, "2");
  const CFigRect frames[3] = {{0, 0, 120, 160}, {0, 0, 120, 160}, {0, 0, 120, 160}};
  auto ties = [&] {
    int n = 0;
    for (const auto& p : dialog->PicturePrimitives(frames))
      n += p.kind == CGirderPicturePrimitive::EKind::Line && p.section == 0 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(ties(), 2);
  for (const auto& p : dialog->PicturePrimitives(frames))
    if (p.kind == CGirderPicturePrimitive::EKind::Frame) {
      EXPECT_EQ(p.colour == CGirderPicturePrimitive::EColour::Grey, p.section > 0);
    }

  // Every shape of the list has its picture in the control database.
  struct CCounter : IShapePainter {
    int elements = 0;
    double Scale() const override { return 1.0; }
    void SetPen(EPen, int, EPenColour) override {}
    void Line(CFigPoint, CFigPoint) override { ++elements; }
    void Arc(CFigRect, CFigPoint, CFigPoint) override { ++elements; }
    void Ellipse(CFigRect, EFill) override { ++elements; }
    void Text(const std::string&, CFigPoint, ELabelAnchor, int) override { ADD_FAILURE(); }
  };
  for (int k = 0; k < 10; ++k) {
    ASSERT_TRUE(dialog->SlotLoaded(k)) << GirderStirrupShapeList()[static_cast<size_t>(k)];
    CCounter counter;
    DrawShapeFigure(&dialog->StirrupSlots()[static_cast<size_t>(k)], nullptr, false, &counter, 5,
                    0, 0, 100, 100);
    EXPECT_GT(counter.elements, 0) << k;
  }
  dialog->grab();  // paints the pictures once
}

}  // namespace
