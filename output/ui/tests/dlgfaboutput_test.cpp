// The fabrication output screen and its settings dialogs on the offscreen platform: the list of
// one member kind and floor, the merged take-off mode, and the tag colours, tag print setting
// and person in charge stored by their dialogs and read back by a new screen.
// Edge cases shown: a colour list without a selection stores 0 (black), not -1; a
// setting, colour table or name that cannot be stored is reported and its dialog stays open; one
// that cannot be read is told and neither stored over nor printed.
#include "output/ui/dlgfaboutput.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>

#include "common/db/takeoffsettings.h"
#include "common/db/testing/tabletexts.h"
#include "common/print/testing/qtapp.h"
#include "common/ui/dlgchargename.h"
#include "common/ui/settinglistctrl.h"
#include "output/tests/detailfixture.h"
#include "output/tests/outputfixture.h"
#include "output/ui/dlgoutputmenu.h"
#include "output/ui/dlgtagsettings.h"
#include "common/db/testing/nofault.h"
#include "output/ui/dlgweightdistribution.h"
#include "output/ui/dlgdiameterlist.h"
#include "output/ui/dialogparts.h"
#include "common/print/workbookshell.h"

namespace {

using namespace outputtest;


class DlgFabOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rbprinttest::TestApp();
    //         part          floor size  type  mti weight codeA       pcsA codeB        pcsB
    f.AddRows({{kColumn,      1,    kD13, 1101, 0,  64,    kStock5500,  12,  -1,          0},
               {kBeam,        1,    kD16, 21,   0,  70,    kStock5500,  3,   -1,          0},
               {kColumn,      2,    kD13, 21,   0,  80,    kStock5500,  3,   -1,          0},
               {kColumn,      1,    kD16, 21,   0,  99,    kStock12000, 3,   kStock5500,  1},
               {kUnknownKind, 1,    kD10, 1101, 0,  5,     -1,          0,   -1,          0},
               {kColumn,      1,    kD10, 1101, 0,  6,     -1,          0,   -1,          0}});
    ASSERT_TRUE(f.Load(app));
  }
  int KindIndex(int code) const {
    for (size_t i = 0; i < app.Parts.size(); ++i)
      if (app.Parts[i].Code == code) return static_cast<int>(i);
    return -1;
  }
  // The total lengths (unique per row) of the rows of a member kind and floor, in load order.
  std::vector<std::string> Expected(std::vector<int> kinds, int floor) const {
    std::vector<std::string> out;
    for (const CAmountDataRecord& r : app.AmountRows)
      if (r.FloorIndex == floor && std::find(kinds.begin(), kinds.end(), r.PartCode) != kinds.end())
        out.push_back(std::to_string(r.TotalLength) + " mm");
    return out;
  }
  static std::vector<std::string> Column(const rbui::CSettingListCtrl& list, int column) {
    std::vector<std::string> out;
    for (int r = 0; r < list.GetItemCount(); ++r) out.push_back(list.GetItemText(r, column));
    return out;
  }
  static void Key(QWidget& dialog, Qt::Key key) {
    QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key);
  }
  std::shared_ptr<CDbConnection> Project() { return CDbConnection::Get(f.fx.ProjectDb()); }
  std::shared_ptr<CDbConnection> Control() { return CDbConnection::Get(f.fx.ControlDb()); }

  COutputFixture f;
  COutputApp app;
};

TEST_F(DlgFabOutputTest, ListsTheRowsOfTheChosenMemberKindAndFloor) {
  CDlgFabOutput dlg(app);
  EXPECT_EQ(dlg.windowTitle(), " 加 工 明 細 出 力 ");
  EXPECT_EQ(dlg.m_editConstruction->text().toStdString(), kConstruction);
  EXPECT_EQ(dlg.ConstructionFullName, std::string(kConstruction) + "第二期");
  ASSERT_EQ(dlg.m_list->columnCount(), 16);
  EXPECT_EQ(dlg.m_list->horizontalHeaderItem(8)->text(), "定尺１");

  // Floor combo: 51 entries 00..50, also for floors without a name.
  ASSERT_EQ(dlg.m_comboFloor->count(), 51);
  EXPECT_EQ(dlg.m_comboFloor->itemText(0), "00:基礎");
  EXPECT_EQ(dlg.m_comboFloor->itemText(6), "06:");
  EXPECT_EQ(dlg.m_comboFloor->itemText(50), "50:PH");
  EXPECT_EQ(dlg.m_comboKind->count(), static_cast<int>(app.Parts.size()));
  EXPECT_EQ(dlg.m_list->GetItemCount(), 0) << "member kind 0 (基礎), floor 0: no rows";

  dlg.m_comboKind->setCurrentIndex(KindIndex(kColumn));
  dlg.m_comboFloor->setCurrentIndex(1);
  const std::vector<std::string> columnRows = Expected({kColumn}, 1);
  ASSERT_EQ(columnRows.size(), 3u);
  EXPECT_EQ(Column(*dlg.m_list, 6), columnRows);
  EXPECT_EQ(Column(*dlg.m_list, 0), (std::vector<std::string>{"0001", "0002", "0003"}));
  // The row with two stock lengths is one item with both.
  for (int r = 0; r < dlg.m_list->GetItemCount(); ++r) {
    if (dlg.m_list->GetItemText(r, 12) != "99 kg") continue;
    const std::vector<std::string> expected = {
        "00/00/00-00", "000", "SD345", "D16", "021", "", "0 本", "12.0 m", "3 本", " 5.5 m", "1 本",
        "99 kg", "0 個所", "0 個所", "0 個所"};
    for (int c = 1; c < 16; ++c)
      if (c != 6) {
        EXPECT_EQ(dlg.m_list->GetItemText(r, c), expected[static_cast<size_t>(c - 1)]) << c;
      }
  }
  EXPECT_EQ(CountTagRows(app, false, dlg.Selection()), 3);

  // A member kind that is not loaded is listed under その他 (1014).
  dlg.m_comboKind->setCurrentIndex(KindIndex(kOther));
  EXPECT_EQ(Column(*dlg.m_list, 6), Expected({kUnknownKind}, 1));
  EXPECT_EQ(dlg.m_list->GetItemCount(), 1);
}

TEST_F(DlgFabOutputTest, MergedTakeOffShowsKindZeroFloorZero) {
  // The merged take-off writes every row as member kind 1001 (index 0) and floor 0.
  f.AddRows({{kFooting, 0, kD13, 21, 0, 11, kStock5500, 1, -1, 0},
             {kFooting, 0, kD16, 21, 0, 12, kStock5500, 1, -1, 0}});
  ASSERT_TRUE(f.Load(app));
  app.AmountMode.SortMode = 1;
  CDlgFabOutput dlg(app);
  EXPECT_FALSE(dlg.m_comboKind->isEnabled());
  EXPECT_FALSE(dlg.m_comboFloor->isEnabled());
  EXPECT_EQ(dlg.m_comboKind->currentIndex(), -1);
  EXPECT_EQ(dlg.m_comboFloor->currentIndex(), -1);
  EXPECT_TRUE(dlg.m_comboKind->currentText().isEmpty());
  EXPECT_FALSE(dlg.m_btnTagsSelected->isEnabled());
  EXPECT_EQ(Column(*dlg.m_list, 6), Expected({kFooting}, 0));
  EXPECT_EQ(dlg.Selection(), (CFabTagSelection{0, 0}));
}

TEST_F(DlgFabOutputTest, SettingsAreStoredAndReadBackByANewScreen) {
  {
    CDlgFabOutput dlg(app);
    EXPECT_EQ(dlg.ChargeName, "");
    EXPECT_EQ(dlg.TagColors, CTagColorSet{});
    EXPECT_EQ(dlg.PrintSetting, CTagPrintSetting{});
    std::vector<std::string> opened;
    dlg.SetModalRunner([&](QDialog& d) {
      if (auto* colors = dynamic_cast<CDlgTagColor*>(&d)) {
        opened.push_back("colour");
        colors->m_lists[1]->setCurrentIndex(1);    // D13 赤
        colors->m_lists[12]->setCurrentIndex(6);   // SD295A 黄色
        colors->m_lists[17]->setCurrentIndex(-1);  // site name: no choice
        colors->OnOK();
      } else if (auto* setting = dynamic_cast<CDlgTagPrintSetting*>(&d)) {
        opened.push_back("setting");
        setting->m_radioForm[2]->click();
        setting->m_checkCaptions->setChecked(true);
        setting->m_checkRuled->setChecked(true);
        setting->m_editTop->setText("150");
        setting->m_editLeft->setText("-3");
        setting->OnOK();
      } else if (auto* charge = dynamic_cast<rbui::CDlgChargeName*>(&d)) {
        opened.push_back("charge");
        charge->m_editName->setText("山田 太郎");
        charge->OnOK();
      }
      return d.result();
    });
    dlg.show();
    Key(dlg, Qt::Key_F3);
    Key(dlg, Qt::Key_F5);
    Key(dlg, Qt::Key_F9);
    EXPECT_EQ(opened, (std::vector<std::string>{"colour", "setting", "charge"}));
    EXPECT_EQ(dlg.TagColors[1], 1);
    EXPECT_EQ(dlg.PrintSetting, (CTagPrintSetting{112, 150, 0, 0}));
    EXPECT_EQ(dlg.ChargeName, "山田 太郎");
  }
  // The stored rows: the colours in the project, the setting in the control database.
  {
    CStatement& st = Project()->Prepare(
        "SELECT [SizeIndex01], [TypeIndex00], [NameIndex] FROM [PrintMarkRGB]");
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.ColumnInt(0), 1);
    EXPECT_EQ(st.ColumnInt(1), 6);
    EXPECT_EQ(st.ColumnInt(2), 0) << "a list without a choice stores black";
    st.Reset();
    CStatement& s2 = Control()->Prepare("SELECT [Type], [Mergin], [LMergin] FROM [PrintMarkDetail]");
    ASSERT_TRUE(s2.Step());
    EXPECT_EQ(s2.ColumnInt(0), 112);
    EXPECT_EQ(s2.ColumnInt(1), 150);
    EXPECT_EQ(s2.ColumnInt(2), 0);
    s2.Reset();
  }
  CDbConnection::ReleaseAll();
  CDlgFabOutput again(app);
  EXPECT_EQ(again.ChargeName, "山田 太郎");
  EXPECT_EQ(again.TagColors[1], 1);
  EXPECT_EQ(again.TagColors[kTagColorGradeFirst], 6);
  EXPECT_EQ(again.PrintSetting, (CTagPrintSetting{112, 150, 0, 0}));
}

// Tables without a row give the defaults and say nothing.
TEST_F(DlgFabOutputTest, TablesWithoutARowGiveTheDefaults) {
  Project()->Exec("DELETE FROM [ChargeName]");
  Project()->Exec("DELETE FROM [PrintMarkRGB]");
  Control()->Exec("DELETE FROM [PrintMarkDetail]");
  f.ui.messages.clear();
  CDlgFabOutput dlg(app);
  EXPECT_EQ(dlg.ChargeName, "");
  EXPECT_EQ(dlg.TagColors, CTagColorSet{});
  EXPECT_EQ(dlg.PrintSetting.Type, 0);
  EXPECT_TRUE(f.ui.messages.empty()) << "no message while reading";
}

// A tag setting whose stored value cannot be read is told as the screen opens; its dialog tells
// it again and stores nothing over it, and no tag is printed with the defaults in its place.
// (Every way a read fails, a lost table and another program's lock included, is told by the
// same readers: settingreaders_test.)
TEST_F(DlgFabOutputTest, ATagSettingThatCannotBeReadIsToldAndNeitherStoredOverNorPrinted) {
  struct Case {
    const char* name;
    const char* setting;
    bool control;
    const char* table;
    const char* spoil;
    void (CDlgFabOutput::*open)();  // the setting's own dialog
  };
  const Case cases[] = {
      {"tag colours", kSettingTagColors, false, "[PrintMarkRGB]",
       "INSERT INTO [PrintMarkRGB] ([SizeIndex03]) VALUES ('abc')",
       &CDlgFabOutput::OnTagColorSetting},
      {"tag print setting", kSettingTagPrint, true, "[PrintMarkDetail]",
       "INSERT INTO [PrintMarkDetail] ([Type]) VALUES ('abc')", &CDlgFabOutput::OnTagPrintSetting},
      {"person in charge", kSettingChargeName, false, "[ChargeName]",
       "INSERT INTO [ChargeName] VALUES (X'FF00')", &CDlgFabOutput::OnChargeName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto db = c.control ? Control() : Project();
    db->Exec(std::string("DELETE FROM ") + c.table);
    db->Exec(c.spoil);
    const auto before = dbtest::TableTexts(*db, c.table);
    f.ui.messages.clear();
    CDlgFabOutput dlg(app);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    const std::string fault = f.ui.messages[0].text;
    EXPECT_EQ(fault.rfind(std::string(c.setting) + "を読めません。", 0), 0u) << fault;
    EXPECT_EQ(f.ui.messages[0].caption, rbui::kCaptionError);

    // The setting's dialog opens for viewing, tells the fault and 登録 asks and stores nothing.
    dlg.SetModalRunner([](QDialog& d) {
      if (auto* colours = dynamic_cast<CDlgTagColor*>(&d)) colours->OnOK();
      if (auto* print = dynamic_cast<CDlgTagPrintSetting*>(&d)) print->OnOK();
      if (auto* charge = dynamic_cast<rbui::CDlgChargeName*>(&d)) charge->OnOK();
      return d.result();
    });
    f.ui.messages.clear();
    (dlg.*c.open)();
    ASSERT_EQ(f.ui.messages.size(), 2u);
    for (const auto& m : f.ui.messages) EXPECT_EQ(m.text, fault) << "nothing asked";
    EXPECT_EQ(dbtest::TableTexts(*db, c.table), before);

    // No tag is printed with the defaults.
    f.ui.messages.clear();
    dlg.OnPrintTagsAll();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, fault);
    EXPECT_EQ(dlg.m_lastTagOutcome, EPrintOutcome::Failed);
    db->Exec(std::string("DELETE FROM ") + c.table);
  }
}

// ---- 絵符印字設定 ----

class DlgTagPrintSettingTest : public DlgFabOutputTest {
 protected:
  struct State {
    int form;
    bool captions, ruled, mono, optionsEnabled, marginsReadOnly;
  };
  static State Of(const CDlgTagPrintSetting& d) {
    return {d.Form(),
            d.m_checkCaptions->isChecked(),
            d.m_checkRuled->isChecked(),
            d.m_checkMono->isChecked(),
            d.m_checkCaptions->isEnabled() && d.m_checkRuled->isEnabled(),
            d.m_editTop->isReadOnly() && d.m_editLeft->isReadOnly()};
  }
  CTagPrintSetting Stored() {
    CTagPrintSetting s{-9, -9, -9, -9};
    CCtrlDBPrintSetting rs;
    rs.m_strFolder = f.fx.ProgramFolder();
    rs.LoadSettings(&s, dbtest::NoFault());
    return s;
  }
};

TEST_F(DlgTagPrintSettingTest, OpensWithTheStoredForm) {
  const struct {
    CTagPrintSetting setting;
    State state;
  } cases[] = {
      {{112, 0, 0, 0}, {2, true, true, false, true, false}},
      {{0, 0, 0, 1}, {0, false, false, true, false, true}},
      {{10, 0, 0, 0}, {0, true, false, false, false, true}},
      {{1, -5, 7, 0}, {1, false, false, false, true, false}},
  };
  for (const auto& c : cases) {
    CDlgTagPrintSetting d(c.setting, f.fx.ProgramFolder());
    const State s = Of(d);
    EXPECT_EQ(s.form, c.state.form) << c.setting.Type;
    EXPECT_EQ(s.captions, c.state.captions) << c.setting.Type;
    EXPECT_EQ(s.ruled, c.state.ruled) << c.setting.Type;
    EXPECT_EQ(s.mono, c.state.mono) << c.setting.Type;
    EXPECT_EQ(s.optionsEnabled, c.state.optionsEnabled) << c.setting.Type;
    EXPECT_EQ(s.marginsReadOnly, c.state.marginsReadOnly) << c.setting.Type;
  }
  CDlgTagPrintSetting negative({1, -5, 7, 0}, f.fx.ProgramFolder());
  EXPECT_EQ(negative.m_editTop->text(), "0");
  EXPECT_EQ(negative.m_editLeft->text(), "7");
}

TEST_F(DlgTagPrintSettingTest, SavesTheFormAndMargins) {
  // Form B with captions and no ruled lines is 11.
  CDlgTagPrintSetting b({0, 0, 0, 0}, f.fx.ProgramFolder());
  b.m_radioForm[1]->click();
  EXPECT_TRUE(b.m_checkCaptions->isEnabled());
  EXPECT_FALSE(b.m_editTop->isReadOnly()) << "form B keeps its margins editable";
  b.m_checkCaptions->setChecked(true);
  b.OnOK();
  EXPECT_EQ(b.result(), QDialog::Accepted);
  EXPECT_EQ(Stored().Type, 11);
  EXPECT_EQ(f.ui.messages.back().caption, "絵符出力設定");

  const struct {
    const char* top;
    int stored;
  } margins[] = {{"-5", 0}, {"12ab", 12}, {"", 0}};
  for (const auto& m : margins) {
    CDlgTagPrintSetting d({2, 0, 0, 0}, f.fx.ProgramFolder());
    d.m_editTop->setText(m.top);
    d.OnOK();
    EXPECT_EQ(Stored().Mergin, m.stored) << m.top;
    EXPECT_EQ(d.Setting().Mergin, m.stored) << m.top;
  }

  // Switching from the single sheet with monochrome to form B clears monochrome.
  CDlgTagPrintSetting mono({2, 0, 0, 1}, f.fx.ProgramFolder());
  ASSERT_TRUE(mono.m_checkMono->isChecked());
  mono.m_radioForm[1]->click();
  EXPECT_FALSE(mono.m_checkMono->isChecked());
  // Back to form A: captions and ruled lines off, margins read-only.
  mono.m_radioForm[0]->click();
  EXPECT_FALSE(mono.m_checkCaptions->isEnabled());
  EXPECT_TRUE(mono.m_editTop->isReadOnly());

  // Declined: nothing stored, the dialog stays open.
  const CTagPrintSetting before = Stored();
  CDlgTagPrintSetting declined({2, 0, 0, 0}, f.fx.ProgramFolder());
  declined.m_editTop->setText("999");
  f.ui.QueueAnswer(rbui::Answer::No);
  declined.OnOK();
  EXPECT_EQ(Stored(), before);
  EXPECT_NE(declined.result(), QDialog::Accepted);
}

TEST_F(DlgTagPrintSettingTest, AFailedSaveIsReportedAndTheDialogStaysOpen) {
  Control()->Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON [PrintMarkDetail] BEGIN SELECT RAISE(ABORT, 'no'); "
      "END");
  CDlgTagPrintSetting d({2, 0, 0, 0}, f.fx.ProgramFolder());
  d.m_editTop->setText("40");
  d.OnOK();
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_EQ(f.ui.messages.back().caption, rbui::kCaptionError);
  EXPECT_EQ(f.ui.messages.back().text, rbui::kMsgRegisterFailed);
  EXPECT_EQ(d.Setting().Mergin, 0) << "the caller keeps its setting";
  EXPECT_EQ(d.m_editTop->text(), "40") << "what was typed stays";
}

// ---- 絵符カラー設定 ----

TEST_F(DlgFabOutputTest, ColourListsShowTheTableAndAFailedSaveStaysOpen) {
  CTagColorSet colors{};
  colors[0] = 3;
  colors[11] = 9;  // outside the seven choices
  colors[kTagColorGradeFirst + 4] = 5;
  colors[kTagColorName] = 2;
  CDlgTagColor d(colors, f.fx.ProjectFolder());
  EXPECT_EQ(d.windowTitle(), "絵 符 カ ラ ー 設 定");
  ASSERT_EQ(d.m_lists[0]->count(), 7);
  EXPECT_EQ(d.m_lists[0]->itemText(4), "水色");
  EXPECT_EQ(d.m_lists[0]->currentIndex(), 3);
  EXPECT_EQ(d.m_lists[11]->currentIndex(), -1);
  EXPECT_EQ(d.m_lists[16]->currentIndex(), 5);
  EXPECT_EQ(d.m_lists[17]->currentIndex(), 2);

  Project()->Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON [PrintMarkRGB] BEGIN SELECT RAISE(ABORT, 'no'); END");
  d.OnOK();
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_EQ(f.ui.messages.back().text, rbui::kMsgRegisterFailed);
  EXPECT_EQ(d.Colors(), colors) << "nothing taken over";

  Project()->Exec("DROP TRIGGER refuse");
  d.OnOK();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Colors()[11], 0) << "an entry without a choice is stored black";
  EXPECT_EQ(d.Colors()[0], 3);
}

// A take-off without a row prints nothing and generates no workbook: 重量分布表's 印刷 and
// エクセルデータ生成, 一覧印刷, 絵符一括印刷, 径別重量's 印刷 and エクセルデータ生成 and 圧接's 印刷
// each say that the take-off holds no row and why, before asking for a printer, a file or
// anything else:
// the condition set in the tally menu leaves every line out (lines numbered from 1,000,001 under
// a condition of 1..999999), the project has no line, or lines the condition passes were not
// taken off.
TEST(EmptyTakeoff, EveryOutputSaysWhyBeforeAskingAnything) {
  rbprinttest::TestApp();
  const std::string head = "集計結果に鉄筋がありません。\n";
  const struct {
    const char* name;
    int lines;
    std::int32_t endRcdNo;
    std::string message;
  } cases[] = {
      {"the condition leaves every line out", 3, 999999,
       head + "検索の条件に合わず集計しなかった加工明細が 3 件あります。すべての加工明細を集計する"
              "には、集計メニューの「検索 (F 3)」で条件を見直してください。"},
      {"no line", 0, kSearchLastRcdNo,
       head + "この物件には加工明細がありません。部材を計算するか加工帳で入力してから集計して"
              "ください。"},
      {"lines the condition passes were not taken off", 3, kSearchLastRcdNo,
       head + "検索の条件に合う加工明細が 3 件ありますが、集計されていません（集計の後に入力された"
              "か、集計できず除外されました）。集計メニューの「集計実行 (F12)」で集計し直して"
              "ください。除外した理由は集計の終了時に表示されます。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    COutputFixture f;
    std::vector<CDetailSpec> lines;
    for (int i = 0; i < c.lines; ++i) lines.push_back({1000001 + i, kBeam, 1, "大梁G1"});
    AddDetailLines(f.fx.ProjectFolder(), lines);
    CSearchCondition condition;
    InitSearchCondition(&condition);
    condition.EndRcdNo = c.endRcdNo;
    {
      CCtrlDBSerachMode rs;
      rs.m_strFolder = f.fx.ProjectFolder();
      ASSERT_TRUE(rs.SaveCondition(&condition, {}));
    }
    COutputApp app;
    ASSERT_TRUE(f.Load(app));
    ASSERT_TRUE(app.AmountRows.empty());
    CTempFolder out;
    rbprint::CPdfPrinterChooser chooser{out.Path()};
    rbprint::CScopedPrinterChooser installed{chooser};

    rbprint::CFolderWorkbookShell shell{out.Path()};
    rbprint::CScopedWorkbookShell shellInstalled{shell};

    CDlgWeightDistribution distribution(app, kWeightReal);
    CDlgWeightBySize bySize(app, kWeightReal);
    CDlgJointCountList joints(app, kWeightReal);
    CDlgFabOutput fab(app);
    int asked = 0;
    fab.SetModalRunner([&](QDialog&) {
      ++asked;
      return int(QDialog::Rejected);
    });
    const std::function<EPrintOutcome()> prints[] = {
        [&] {
          distribution.OnOK();
          return distribution.m_lastOutcome;
        },
        [&] {
          fab.OnPrintList();
          return fab.m_lastListOutcome;
        },
        [&] {
          fab.OnPrintTagsAll();
          return fab.m_lastTagOutcome;
        },
        [&] {
          bySize.OnPrint();
          return bySize.m_lastOutcome;
        },
        [&] {
          joints.OnPrint();
          return joints.m_lastOutcome;
        },
    };
    for (const auto& print : prints) {
      f.ui.messages.clear();
      EXPECT_EQ(print(), EPrintOutcome::Empty);
      ASSERT_EQ(f.ui.messages.size(), 1u);
      EXPECT_EQ(f.ui.messages[0].text, "印刷するページがありません。\n" + c.message);
    }
    const std::function<void()> workbooks[] = {[&] { distribution.OnExcel(); },
                                               [&] { bySize.OnExcel(); }};
    for (const auto& workbook : workbooks) {
      f.ui.messages.clear();
      workbook();
      ASSERT_EQ(f.ui.messages.size(), 1u);
      EXPECT_EQ(f.ui.messages[0].text,
                std::string(outputui::kMsgNoWorkbookData) + "\n" + c.message);
    }
    EXPECT_EQ(chooser.m_nCalls, 0);
    EXPECT_EQ(chooser.m_files.size(), 0u);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(std::filesystem::is_empty(out.Path())) << "a workbook written";
    EXPECT_EQ(shell.m_opened.size(), 0u);
  }
}

TEST(OutputMenuFab, ButtonOpensTheFabricationScreen) {
  rbprinttest::TestApp();
  COutputFixture f;
  COutputApp app;
  ASSERT_TRUE(f.Load(app));
  CDlgOutputMenu menu(app);
  EXPECT_TRUE(menu.m_btnFabSummary->isEnabled());
  int opened = 0;
  menu.m_openFabSummary = [&] { ++opened; };
  menu.m_btnFabSummary->click();
  EXPECT_EQ(opened, 1);
}

}  // namespace
