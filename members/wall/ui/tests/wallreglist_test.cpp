// PanelLayout's registration list driven with Qt Test on the offscreen platform over a project
// with the template's settings, a section and two walls: its rows, the copy to other floors
// through the copy-target dialog, the delete with the openings, the extension dialog whose
// range and classification the next batch uses, the About entry and the printed list.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/print/printerchooser.h"
#include "common/print/testing/pdftools.h"
#include "common/print/testing/qtapp.h"
#include "common/ui/dlgabout.h"
#include "common/ui/dlgcopytarget.h"
#include "common/ui/settinglistctrl.h"
#include "common/ui/tests/qtapp.h"
#include "members/common/ui/testing/reglisttest.h"
#include "members/common/testing/memberprocesstest.h"
#include "members/wall/tests/wallproject.h"
#include "members/wall/ui/dlgwallextension.h"
#include "members/wall/ui/dlgwallreglist.h"
#include "members/wall/wallbatch.h"
#include "common/db/testing/filledcolumns.h"

namespace {

// Member order matters here: cwd takes its folder from fx, scoped installs ui, and list holds on
// to app and the hooks. Destruction runs in reverse, so the dialog goes first, while the
// application data, the message recorder and the project it works with still exist.
class WallListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rbprinttest::TestApp();
    walltest::WriteWallProject(fx.ProjectFolder(), fx.ControlDb());
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
    // Set after LoadMastersAndSettings, so that loading cannot replace these values. The level
    // grows by 100 per floor, which lets a copied wall's height show which floor it was taken
    // from: floor 3 gives 3300, floor 4 gives 3400.
    for (int f = 0; f < kMaxFloors; ++f) app.m_Floors.FloorLevel[f] = 3000 + 100 * f;
    // Floor 2 alone is given a name here, so messages can be checked both with a name and with a
    // bare number.
    app.m_FloorNames[2] = "2FL";
    CPartGirderRecord g;
    g.Mark = "G1";
    g.Floor = -1;
    // This 650 is what a copied wall is expected to receive as UpperThickness when its dimensions
    // follow the new floor. The section is entered with floor -1 and still serves the copies on
    // floors 3 and 4.
    g.SizeY[0] = 650;
    app.m_GirderSections.push_back(g);
  }
  void Open() {
    CMemberListHooks hooks;
    // The lambda reads app.m_BatchRange when the batch is started, not when the list is opened, so
    // a range stored later by the extension dialog takes effect without reopening the list.
    hooks.RunBatch = [this] { RunWallBatch(app, app.m_BatchRange, false); };
    list = std::make_unique<CDlgWallRegList>(app, std::move(hooks));
    reglisttest::ShowList(*list, clock);
  }
  void Press(int key) { reglisttest::PressKey(list.get(), clock, key); }
  void Select(std::initializer_list<std::int32_t> numbers) {
    reglisttest::SelectNumbers(*list, numbers);
  }
  std::vector<std::string> Messages() const { return reglisttest::MessageTexts(ui); }
  // The statement must yield an integer; std::get throws if the value holds another type.
  std::int64_t Count(const std::string& sql) {
    return std::get<std::int64_t>(CDbConnection::Get(fx.ProjectDb())->QueryValue(sql));
  }

  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  rbuitest::CFakeClock clock;
  CWallApp app;
  std::unique_ptr<CDlgWallRegList> list;
};

// The steps build on each other through the registration numbers: walls 1 and 2 exist, the first
// copy adds 3 and 4, the second adds 5, and deleting 3 leaves 1, 2, 4 and 5. Inserting or
// reordering a step shifts the numbers expected after it.
TEST_F(WallListTest, RowsCopyToOtherFloorsAndDelete) {
  Open();
  EXPECT_EQ(list->windowTitle(), " 壁 構 造 登 録 一 覧");
  ASSERT_EQ(list->List()->GetItemCount(), 2);
  const std::vector<std::string> row = {"0001", "W18", "2FL", "X1-X2", "3000 ×  4000", "  1", " 1"};
  for (int c = 0; c < 7; ++c) EXPECT_EQ(list->List()->GetItemText(0, c), row[c]) << c;
  ASSERT_NE(list->Button(1008), nullptr);
  EXPECT_EQ(list->Button(1008)->text(), "拡張機能");

  // Nothing selected.
  list->List()->clearSelection();
  Press(Qt::Key_F6);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "選択が不十分です！");
  EXPECT_EQ(ui.messages[0].caption, "エラー");

  // Wall 1 to floors 3..4: 実行 asks naming them; heights and the upper girder follow.
  bool keepBox = false;
  // The runner takes the place of the modal loop: it receives the dialog, operates its widgets and
  // returns the result code the list acts on. A dialog of another type is rejected, so the
  // expectations below fail instead of the test hanging.
  list->SetModalRunner([&](QDialog& dialog) {
    auto* target = dynamic_cast<rbui::CDlgCopyTarget*>(&dialog);
    if (!target) return int(QDialog::Rejected);
    keepBox = target->KeepHeightBox() != nullptr;
    target->GivenFloorsButton()->click();
    target->FromEdit()->setText("3");
    target->ToEdit()->setText("4");
    target->OkButton()->click();
    return target->result();
  });
  Select({1});
  // The recorder still holds the error from the empty selection, which would otherwise come first
  // in the comparison.
  ui.messages.clear();
  Press(Qt::Key_F6);
  // keepBox starts false and is set inside the runner, so this also proves that the copy-target
  // dialog was opened.
  EXPECT_TRUE(keepBox);
  // Floors 3 and 4 have no name in this project: their numbers stand for them.
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "3 階 ～ 4 階 へ複写しますか？\n  0001  2FL  X1-X2  W18\n",
                            "複写しました！"}));
  EXPECT_EQ(list->RowNumbers(), (std::vector<std::int32_t>{1, 2, 3, 4}));
  // New numbers continue after 2, so wall 3 happens to land on floor 3 and wall 4 on floor 4.
  // Their expected heights are 3300 and 3400.
  for (auto [n, floor] : {std::pair{3, 3}, std::pair{4, 4}}) {
    CSingleWallRecord w;
    ASSERT_TRUE(LoadSingleWall(fx.ProjectFolder(), n, &w));
    EXPECT_EQ(w.Floor, floor);
    EXPECT_EQ(w.Height, 3000 + 100 * floor);
    EXPECT_EQ(w.UpperThickness, 650);
    EXPECT_EQ(w.OpenCount, 1);
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [SingleWallOpening] WHERE [RcdNo] = 4"), 1);

  // With "階高を修正しない" only the floor changes.
  list->SetModalRunner([&](QDialog& dialog) {
    auto* target = dynamic_cast<rbui::CDlgCopyTarget*>(&dialog);
    if (!target) return int(QDialog::Rejected);
    target->GivenFloorsButton()->click();
    target->FromEdit()->setText("6");
    target->ToEdit()->setText("6");
    target->KeepHeightBox()->setChecked(true);
    target->OkButton()->click();
    return target->result();
  });
  Select({1});
  Press(Qt::Key_F6);
  CSingleWallRecord kept, first;
  // Numbers 1 to 4 are taken, so the single copy to floor 6 becomes wall 5.
  ASSERT_TRUE(LoadSingleWall(fx.ProjectFolder(), 5, &kept));
  ASSERT_TRUE(LoadSingleWall(fx.ProjectFolder(), 1, &first));
  EXPECT_EQ(kept.Floor, 6);
  // Compared with the source wall as stored, since a height following the floor would be 3000 +
  // 600 = 3600.
  EXPECT_EQ(kept.Height, first.Height);
  EXPECT_EQ(kept.UpperThickness, first.UpperThickness);

  // Delete 3 with its opening, after the question.
  Select({3});
  ui.messages.clear();
  Press(Qt::Key_F8);
  // rfind with start position 0 can match only at the beginning, so this tests the prefix and
  // leaves the rest of the question open.
  EXPECT_EQ(Messages().at(0).rfind("一旦、削除すると元に戻せません。", 0), 0u);
  // The remaining walls keep their numbers; the gap at 3 is not closed.
  EXPECT_EQ(list->RowNumbers(), (std::vector<std::int32_t>{1, 2, 4, 5}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [SingleWallOpening] WHERE [RcdNo] = 3"), 0);
}

// 同一階層へ, the dialog's first choice, copies into a second wall of the same floor, group and
// mark only after a question: 実行 asks, naming the floor and the wall and saying the copy shares its
// key; No leaves the dialog open and copies nothing.
TEST_F(WallListTest, TheCopyAsksNamingTheFloorAndTheSharedKey) {
  Open();
  std::vector<bool> accepted;
  list->SetModalRunner([&](QDialog& dialog) {
    auto* target = dynamic_cast<rbui::CDlgCopyTarget*>(&dialog);
    if (!target) return int(QDialog::Rejected);
    EXPECT_TRUE(target->SameFloorButton()->isChecked());
    // The queued No is used up by the first click. Nothing is queued for the second, which gets
    // the recorder's default answer.
    ui.QueueAnswer(rbui::Answer::No);
    target->OkButton()->click();
    accepted.push_back(target->result() == QDialog::Accepted);
    target->OkButton()->click();  // asked again, answered Yes
    accepted.push_back(target->result() == QDialog::Accepted);
    return target->result();
  });
  Select({1});
  ui.messages.clear();
  Press(Qt::Key_F6);
  EXPECT_EQ(accepted, (std::vector<bool>{false, true}));
  const std::string question =
      "同一階層（2FL） へ複写しますか？\n  0001  2FL  X1-X2  W18\n\n"
      "※ 複写は元の壁と階・グループ・符号が同じになり、計算結果（加工明細）を元の壁の明細と"
      "見分けられなくなります。";
  EXPECT_EQ(Messages(), (std::vector<std::string>{question, question, "複写しました！"}));
  EXPECT_EQ(ui.messages.at(0).caption, "確認");
  // Two questions were asked but one wall was added, so the refused attempt left no row behind.
  EXPECT_EQ(list->RowNumbers(), (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(WallListTest, ExtensionSettingsChooseTheNextBatch) {
  // The count has to agree with the entries filled below. Index 1 of the combo box stands for the
  // second entry, whose code 1099 is looked for in the results further down.
  app.m_nPartCount = 2;
  app.m_Parts[0] = {1011, "壁"};
  app.m_Parts[1] = {1099, "外壁"};
  Open();
  // 中断 stores nothing.
  list->SetModalRunner([&](QDialog& dialog) {
    auto* ext = dynamic_cast<CDlgWallExtension*>(&dialog);
    if (!ext) return int(QDialog::Rejected);
    EXPECT_EQ(ext->windowTitle(), " 機 能 拡 張");
    // "全対象" and "仕訳無効" at the start: their fields disabled.
    for (const char* name : {"edit1011", "edit1012", "edit1013", "edit1016", "combo1017"})
      EXPECT_FALSE(ext->findChild<QWidget*>(name)->isEnabled()) << name;
    EXPECT_TRUE(ext->findChild<QWidget*>("edit1008")->isEnabled());
    ext->findChild<QRadioButton*>("radio1010")->click();
    ext->findChild<QLineEdit*>("edit1011")->setText("1");
    ext->findChild<QLineEdit*>("edit1012")->setText("1");
    ext->findChild<QRadioButton*>("radio1015")->click();
    EXPECT_TRUE(ext->findChild<QWidget*>("combo1017")->isEnabled());
    ext->findChild<QLineEdit*>("edit1013")->setText("1");
    ext->findChild<QLineEdit*>("edit1016")->setText("5");
    ext->findChild<QComboBox*>("combo1017")->setCurrentIndex(1);
    ext->findChild<QPushButton*>("button2")->click();
    return ext->result();
  });
  list->Button(1008)->click();
  // Both settings are compared with default-constructed values, which is what app still holds if
  // nothing was stored.
  EXPECT_EQ(app.m_BatchRange, CWallBatchRange{});
  EXPECT_EQ(app.m_Ext, CWallExtSettings{});

  // 登録 after the question: the range and the classification of the next batch.
  list->SetModalRunner([&](QDialog& dialog) {
    auto* ext = dynamic_cast<CDlgWallExtension*>(&dialog);
    if (!ext) return int(QDialog::Rejected);
    ext->findChild<QRadioButton*>("radio1010")->click();
    ext->findChild<QLineEdit*>("edit1011")->setText("1");
    ext->findChild<QLineEdit*>("edit1012")->setText("1");
    ext->findChild<QRadioButton*>("radio1015")->click();
    ext->findChild<QLineEdit*>("edit1013")->setText("1");
    ext->findChild<QLineEdit*>("edit1016")->setText("5");
    ext->findChild<QComboBox*>("combo1017")->setCurrentIndex(1);
    ext->findChild<QCheckBox*>("check1007")->click();  // the hook off: its length goes to 0
    ext->findChild<QPushButton*>("button1")->click();
    return ext->result();
  });
  ui.messages.clear();
  list->Button(1008)->click();
  EXPECT_EQ(Messages(), std::vector<std::string>{"登録しますか？"});
  EXPECT_EQ(app.m_BatchRange, (CWallBatchRange{true, 1, 1}));
  // The 5 is the text of edit1016; the ones come from radio1015, edit1013 and index 1 of
  // combo1017.
  EXPECT_EQ(app.m_Ext, (CWallExtSettings{0, 0, 1, 1, 5, 1}));

  // 一括計算: only wall 1, its lines and log row with the chosen member kind.
  ui.messages.clear();
  // F7 reaches RunWallBatch through the hook set in Open, which now passes the range 1 to 1.
  Press(Qt::Key_F7);
  // The question names the range; the list shows it under its rows.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"一括計算しますか？\n計算範囲（拡張機能）：登録番号 1 ～ 1",
                                                  "計算は終了しました。"}));
  EXPECT_TRUE(list->ListNote()->isVisible());
  // The project has two walls, so a single log line shows that wall 2 was left out.
  EXPECT_EQ(membertest::LogDataText(CDbConnection::Get(fx.ProjectDb())),
            "1 2002 3002 1000 2 1099 計算終了[1]\n");
  // Without this check the next one would also pass on an empty table.
  EXPECT_GT(Count("SELECT COUNT(*) FROM [ProcData]"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [ProcData] WHERE [PartCode] <> 1099"), 0);

  // "全対象" and "仕訳無効" clear their fields again.
  list->SetModalRunner([&](QDialog& dialog) {
    auto* ext = dynamic_cast<CDlgWallExtension*>(&dialog);
    if (!ext) return int(QDialog::Rejected);
    ext->findChild<QRadioButton*>("radio1009")->click();
    ext->findChild<QRadioButton*>("radio1014")->click();
    // The field is checked before button1 is pressed, so the reset must come from the radio
    // button's click and not from storing.
    EXPECT_EQ(ext->findChild<QLineEdit*>("edit1013")->text(), "0");
    ext->findChild<QPushButton*>("button1")->click();
    return ext->result();
  });
  list->Button(1008)->click();
  EXPECT_EQ(app.m_BatchRange, CWallBatchRange{});
  EXPECT_EQ(app.m_Ext.PartOn, 0);
  // With classification off the selection is -1, which no combo entry uses, since index 0 is the
  // first part.
  EXPECT_EQ(app.m_Ext.PartSelection, -1);
}

TEST_F(WallListTest, AboutEntry) {
  Open();
  std::string caption, text;
  // The texts are copied out inside the runner and compared once trigger has returned, so the
  // checks do not depend on the dialog still existing.
  list->SetModalRunner([&](QDialog& dialog) {
    if (auto* about = dynamic_cast<rbui::CDlgAbout*>(&dialog)) {
      caption = about->windowTitle().toStdString();
      text = about->Text()->text().toStdString();
    }
    return int(QDialog::Accepted);
  });
  ASSERT_FALSE(list->actions().isEmpty());
  EXPECT_EQ(list->actions().at(0)->text(), "PanelLayout のﾊﾞｰｼﾞｮﾝ情報(&A)...");
  list->actions().at(0)->trigger();
  EXPECT_EQ(caption, "PanelLayoutのﾊﾞｰｼﾞｮﾝ情報");
  EXPECT_EQ(text, "PanelLayout Version 1.0");
}

// Adds to the wall project what printing needs. The base SetUp must run first because it writes
// the project whose tables are changed here. The chooser puts its files in the temporary folder,
// so out is declared before it, and scopedChooser comes last so that it is removed before the
// chooser it refers to.
class WallListPrintTest : public WallListTest {
 protected:
  void SetUp() override {
    WallListTest::SetUp();
    auto db = CDbConnection::Get(fx.ProjectDb());
    // Existing rows are removed first, so the inserted construction name is the one the heading
    // can show.
    db->Exec("DELETE FROM [Information]", {});
    db->Exec("INSERT INTO [Information] ([ConstructionName]) VALUES (?)",
             {std::string("本社ビル新築工事")});
    dbtest::FillEveryTableAsWritten(*db);
    CDbConnection::Get(fx.ControlDb())->Exec("DELETE FROM [FontInfoA]", {});
  }
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser{out.Path()};
  rbprint::CScopedPrinterChooser scopedChooser{chooser};
};

// 35 rows on one page, 36 on two; an empty "[FontInfoA]" still prints.
TEST_F(WallListPrintTest, ThirtyFiveRowsAPage) {
  CSingleWallRecord w = walltest::WindowWall();
  // The project already has walls 1 and 2, so adding 3 to 35 gives exactly 35 rows. They are saved
  // before Open, so the list shows them without a separate refill.
  for (std::int32_t n = 3; n <= 35; ++n) ASSERT_TRUE(SaveSingleWall(fx.ProjectFolder(), n, &w));
  Open();
  // A fixed date keeps the printed page independent of the day the test runs.
  list->SetPrintDate({2025, 4, 25, 10, 0, 0});
  Press(Qt::Key_F11);
  ASSERT_EQ(chooser.m_files.size(), 1u);
  EXPECT_EQ(rbprinttest::PdfPageCount(chooser.m_files[0]), 1);
  const std::string text = rbprinttest::PdfText(chooser.m_files[0]);
  for (const char* mark : {"壁構造登録", "本社ビル新築工事", "page 1/1", "W'9", "0035", "開口数"})
    EXPECT_NE(text.find(mark), std::string::npos) << mark;

  ASSERT_TRUE(SaveSingleWall(fx.ProjectFolder(), 36, &w));
  // Wall 36 was saved directly to the project, behind the open list's back, so the list has to
  // read its rows again before printing.
  list->FillList();
  Press(Qt::Key_F11);
  // The chooser keeps the first file in its list, so the second print is found at index 1.
  ASSERT_EQ(chooser.m_files.size(), 2u);
  EXPECT_EQ(rbprinttest::PdfPageCount(chooser.m_files[1]), 2);
  // Just the second page is read, so finding "0036" shows that the row moved there.
  const std::string second = rbprinttest::PdfText(chooser.m_files[1], 2, 2);
  for (const char* mark : {"page 2/2", "0036"})
    EXPECT_NE(second.find(mark), std::string::npos) << mark;
}

}  // namespace
