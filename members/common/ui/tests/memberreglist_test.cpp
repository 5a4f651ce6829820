// The registration lists of the column, footing and footing-column programs driven with Qt Test
// on the offscreen platform over a real project database: new and edit through the editor's
// runner, copy and delete with their questions, the keys of each program, the extension dialog,
// the batch and the printed list (into PDF files).
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "common/db/testing/filledcolumns.h"
#include "common/db/footingtables.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/readonlyproject.h"
#include "common/platform/uiservices.h"
#include "common/print/printerchooser.h"
#include "common/print/testing/pdftools.h"
#include "common/print/testing/qtapp.h"
#include "common/ui/settinglistctrl.h"
#include "common/ui/tests/qtapp.h"
#include "members/common/ui/testing/reglisttest.h"
#include "members/common/ui/dlgcalctarget.h"
#include "members/common/ui/dlgfootingreglist.h"
#include "members/common/ui/dlgpedestalreglist.h"

namespace {

class CListApp : public CMemberApp {
 public:
  CListApp() : CMemberApp("PierLayout", "基礎柱構造登録機能") {}
  void LoadMastersAndSettings() override {}
  // The range as the footing-column program takes it from its calculation target.
  std::optional<CBatchRange> ActiveBatchRange() const override {
    if (!target || target->TargetOn == 0) return std::nullopt;
    return CBatchRange{target->TargetFrom, target->TargetTo};
  }
  const CCalcTargetSettings* target = nullptr;
};

class MemberListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rbprinttest::TestApp();
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.m_FloorNames[1] = "1FL";
    app.m_nPartCount = 1;
    app.m_Parts[0] = {1001, "基礎"};
  }
  void StorePedestal(std::int32_t n, int floor = 1) {
    CSingleBaseChainRecord row;
    row.RcdNo = n;
    row.Mark = "P" + std::to_string(n);
    row.Floor = floor;
    row.Multiple = 1;
    row.Height = 900;
    CCtrlDBSingleBaseChain rs;
    rs.m_strFolder = fx.ProjectFolder();
    ASSERT_TRUE(rs.SaveRecord(&row));
  }
  template <class List>
  List& Show(std::unique_ptr<List> made) {
    list.reset(made.release());
    reglisttest::ShowList(*list, clock);
    return static_cast<List&>(*list);
  }
  CDlgMemberRegList& OpenPedestal(CMemberListHooks hooks = {}) {
    return Show(std::make_unique<CDlgPedestalRegList>(app, settings, std::move(hooks)));
  }
  void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    reglisttest::PressKey(list.get(), clock, key, mods);
  }
  void Select(std::initializer_list<std::int32_t> numbers) {
    reglisttest::SelectNumbers(*list, numbers);
  }
  std::vector<std::string> Messages() const { return reglisttest::MessageTexts(ui); }

  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  rbuitest::CFakeClock clock;
  CListApp app;
  CCalcTargetSettings settings;
  std::unique_ptr<CDlgMemberRegList> list;
};

TEST_F(MemberListTest, PedestalNewAndEditRefillOnlyAfterASave) {
  StorePedestal(1, -1);
  StorePedestal(2, 51);
  OpenPedestal();
  EXPECT_EQ(list->windowTitle(), "基礎柱構造登録一覧");
  ASSERT_EQ(list->List()->GetItemCount(), 2);
  EXPECT_EQ(list->List()->GetItemText(0, 2), "各階共通");
  EXPECT_EQ(list->List()->GetItemText(1, 2), "不明");
  EXPECT_EQ(list->List()->GetItemText(1, 5), "  900 mm");

  std::vector<std::int32_t> opened;
  bool save = false;
  list->SetRegisterRunner([&](std::int32_t n) {
    opened.push_back(n);
    if (save) StorePedestal(n);
    return save;
  });
  StorePedestal(5);  // written by another program: shown only after a refill
  Press(Qt::Key_F3);
  EXPECT_EQ(list->List()->GetItemCount(), 2);
  save = true;
  Press(Qt::Key_F3);
  EXPECT_EQ(opened, (std::vector<std::int32_t>{6, 6}));
  EXPECT_EQ(list->RowNumbers(), (std::vector<std::int32_t>{1, 2, 5, 6}));

  Select({2});
  Press(Qt::Key_F5);
  Select({1, 2});
  Press(Qt::Key_F5);  // several rows open nothing
  EXPECT_EQ(opened, (std::vector<std::int32_t>{6, 6, 2}));
  list->List()->clearSelection();
  for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F8}) Press(key);
  EXPECT_EQ(Messages(), std::vector<std::string>(3, "選択が不十分です！"));
}

TEST_F(MemberListTest, CopyAndDeleteAskFirst) {
  for (std::int32_t n : {3, 5, 9}) StorePedestal(n);
  OpenPedestal();
  Select({3, 5});
  ui.QueueAnswer(rbui::Answer::No);
  Press(Qt::Key_F6);
  EXPECT_EQ(list->RowNumbers(), (std::vector<std::int32_t>{3, 5, 9}));
  Select({3, 5});
  Press(Qt::Key_F6);
  EXPECT_EQ(list->RowNumbers(), (std::vector<std::int32_t>{3, 5, 9, 10, 11}));
  EXPECT_EQ(list->List()->GetItemText(4, 1), "P5");
  EXPECT_EQ(Messages().back(), "複写しました！");
  EXPECT_EQ(Messages()[Messages().size() - 2], "複写しますか？");

  Select({3, 10});
  ui.QueueAnswer(rbui::Answer::No);
  Press(Qt::Key_F8);
  EXPECT_EQ(list->RowNumbers().size(), 5u);
  Select({3, 10});
  Press(Qt::Key_F8);
  EXPECT_EQ(list->RowNumbers(), (std::vector<std::int32_t>{5, 9, 11}));
}

// 複写, 削除 and 一括計算 on a project made read-only are refused before their questions, naming
// the file, why and what to do (about the file for a read-only file in a writable folder): the
// list that asks "複写しますか？" and the one that asks the copy's target floors alike. Nothing is
// copied, deleted or calculated.
TEST_F(MemberListTest, CopyDeleteAndBatchOnAReadOnlyProjectAreRefusedBeforeTheirQuestions) {
  for (std::int32_t n : {3, 5}) StorePedestal(n);
  const auto db = CDbConnection::Get(fx.ProjectDb());
  db->Exec("INSERT INTO [SingleWall] ([RcdNo], [Mark], [Floor]) VALUES (7, 'W1', 1)");
  dbtest::FillEveryTableAsWritten(*db);
  for (const rbdbtest::CReadOnlyMode& mode : rbdbtest::kReadOnlyModes) {
    SCOPED_TRACE(mode.name);
    ui.messages.clear();
    rbdbtest::CReadOnlyProject readOnly(fx.ProjectDb(), mode);
    const std::string before = readOnly.Bytes();
    int batches = 0;
    CMemberListHooks hooks;
    hooks.RunBatch = [&] { ++batches; };
    OpenPedestal(std::move(hooks));
    for (int key : {Qt::Key_F6, Qt::Key_F8, Qt::Key_F7}) {
      Select({3});
      Press(key);
    }
    EXPECT_EQ(Messages(), (std::vector<std::string>{readOnly.Refusal("複写"),
                                                    readOnly.Refusal("削除"),
                                                    readOnly.Refusal("一括計算")}))
        << "nothing asked";
    EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionError);
    EXPECT_EQ(batches, 0) << "the batch did not start";
    EXPECT_EQ(list->RowNumbers(), (std::vector<std::int32_t>{3, 5}));

    // The wall list asks the copy's target floors: refused before that dialog opens.
    bool asked = false;
    Show(std::make_unique<CDlgMemberRegList>(app, EMemberList::Wall, CMemberListHooks{}));
    list->SetModalRunner([&](QDialog&) {
      asked = true;
      return int(QDialog::Rejected);
    });
    ui.messages.clear();
    Select({7});
    list->Button(1006)->click();
    EXPECT_FALSE(asked);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, readOnly.Refusal("複写"));
    EXPECT_EQ(readOnly.Bytes(), before);
    list.reset();
  }
}

TEST_F(MemberListTest, ExtensionDialogAndF12OfEachProgram) {
  OpenPedestal();
  bool shown = false;
  list->SetModalRunner([&](QDialog& dialog) {
    shown = dynamic_cast<CDlgCalcTarget*>(&dialog) != nullptr;
    return int(QDialog::Rejected);
  });
  list->Button(1008)->click();
  EXPECT_TRUE(shown);
  EXPECT_EQ(list->Button(1009), nullptr);
  Press(Qt::Key_F12);  // the footing-column list closes through OK
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(list->result(), QDialog::Accepted);

  Show(std::make_unique<CDlgFootingRegList>(app, settings, CMemberListHooks{}));
  EXPECT_EQ(list->windowTitle(), " 基 礎 構 造 登 録 一 覧");
  ASSERT_NE(list->Button(1009), nullptr);
  const int beeps = ui.beeps;
  Press(Qt::Key_F12);  // the footing list closes without a beep
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(list->result(), QDialog::Rejected);
  EXPECT_EQ(ui.beeps, beeps);

  Show(std::make_unique<CDlgColumnRegList>(app, CMemberListHooks{}));
  Press(Qt::Key_F12);  // nothing in the column list
  EXPECT_TRUE(list->isVisible());
  list->Button(2)->setFocus();
  Press(Qt::Key_Return);  // Enter on "中断" closes it with a beep
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(ui.beeps, beeps + 1);
}

TEST_F(MemberListTest, AnActiveRangeStandsUnderTheListUntilTheExtensionEndsIt) {
  app.target = &settings;
  settings.TargetOn = 1;
  settings.TargetFrom = 2;
  settings.TargetTo = 5;
  OpenPedestal();
  ASSERT_TRUE(list->ListNote()->isVisible());
  EXPECT_EQ(list->ListNote()->text().toStdString(), "計算範囲（拡張機能）：登録番号 2 ～ 5");

  list->SetModalRunner([&](QDialog&) {
    settings.TargetOn = 0;
    return int(QDialog::Accepted);
  });
  list->Button(1008)->click();
  EXPECT_FALSE(list->ListNote()->isVisible());

  list->SetModalRunner([&](QDialog&) {
    settings.TargetOn = 1;
    settings.TargetTo = 9;
    return int(QDialog::Accepted);
  });
  list->Button(1008)->click();
  EXPECT_TRUE(list->ListNote()->isVisible());
  EXPECT_EQ(list->ListNote()->text().toStdString(), "計算範囲（拡張機能）：登録番号 2 ～ 9");
}

TEST_F(MemberListTest, EnterPassesTheListedButtons) {
  int opened = 0;
  OpenPedestal();
  list->SetRegisterRunner([&](std::int32_t) {
    ++opened;
    return false;
  });
  // The footing-column list lets Enter press "新規登録".
  list->Button(1001)->setFocus();
  Press(Qt::Key_Return);
  EXPECT_EQ(opened, 1);
  // The column list moves the focus off it instead.
  Show(std::make_unique<CDlgColumnRegList>(app, CMemberListHooks{}));
  list->SetRegisterRunner([&](std::int32_t) {
    ++opened;
    return false;
  });
  list->Button(1001)->setFocus();
  Press(Qt::Key_Return);
  EXPECT_EQ(opened, 1);
  EXPECT_NE(QApplication::focusWidget(), list->Button(1001));
}

TEST_F(MemberListTest, BatchRunsTheProgramsHookOrNothing) {
  int batches = 0;
  CMemberListHooks hooks;
  hooks.RunBatch = [&] { ++batches; };
  OpenPedestal(std::move(hooks));
  Press(Qt::Key_F7);
  EXPECT_EQ(batches, 1);
  // Without a step of its own the program's batch asks and calculates nothing.
  Show(std::make_unique<CDlgColumnRegList>(app, CMemberListHooks{}));
  ui.messages.clear();
  Press(Qt::Key_F7);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"一括計算しますか？", "計算は終了しました。"}));
}

// After the registration dialog (a dialog of the kit) ends, the list has the keyboard focus
// again: F7 starts the batch without a click (it did nothing until one).
TEST_F(MemberListTest, TheListHasTheFocusBackAfterItsRegistrationDialog) {
  int batches = 0, opened = 0;
  CMemberListHooks hooks;
  hooks.OpenRegister = [&](std::int32_t) {
    ++opened;
    rbui::CSuiteDialog editor(list.get());
    auto* field = new QLineEdit(&editor);
    QTimer::singleShot(0, &editor, [&] {
      editor.activateWindow();
      field->setFocus();
      QApplication::processEvents();
      EXPECT_EQ(QApplication::focusWidget(), field);
      editor.reject();
    });
    editor.exec();
    return false;
  };
  hooks.RunBatch = [&] { ++batches; };
  OpenPedestal(std::move(hooks));
  ASSERT_EQ(QApplication::focusWidget(), list->List());
  Press(Qt::Key_F3);
  ASSERT_EQ(opened, 1);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), list->List());
  Press(Qt::Key_F7);
  EXPECT_EQ(batches, 1);
}

class MemberListPrintTest : public MemberListTest {
 protected:
  void SetUp() override {
    MemberListTest::SetUp();
    CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [Information]", {});
    CDbConnection::Get(fx.ProjectDb())
        ->Exec("INSERT INTO [Information] ([ConstructionName], [ConstructionNameSub], "
               "[ConstructionAddress]) VALUES (?, ?, ?)",
               {std::string("本社ビル新築工事"), std::string("第2期"), std::string("東京都")});
  }
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser{out.Path()};
  rbprint::CScopedPrinterChooser scopedChooser{chooser};
};

TEST_F(MemberListPrintTest, ThirtyFiveRowsAPage) {
  for (std::int32_t n = 1; n <= 35; ++n) StorePedestal(n);
  OpenPedestal();
  list->SetPrintDate({2025, 4, 25, 10, 0, 0});
  Press(Qt::Key_F11);
  ASSERT_EQ(chooser.m_files.size(), 1u);
  EXPECT_EQ(rbprinttest::PdfPageCount(chooser.m_files[0]), 1);
  const std::string text = rbprinttest::PdfText(chooser.m_files[0]);
  for (const char* mark : {"基礎柱構造登録", "工事名称: 本社ビル新築工事 第2期", "2025年 4月 25日",
                           "page 1/1", "階 層 名 称", "高さ", "000035", "P35", "900 mm"})
    EXPECT_NE(text.find(mark), std::string::npos) << mark;
  EXPECT_EQ(text.find("東京都"), std::string::npos);  // no address on the member lists

  StorePedestal(36);
  list->FillList();
  Press(Qt::Key_F11);
  ASSERT_EQ(chooser.m_files.size(), 2u);
  EXPECT_EQ(rbprinttest::PdfPageCount(chooser.m_files[1]), 2);
  const std::string second = rbprinttest::PdfText(chooser.m_files[1], 2, 2);
  for (const char* mark : {"page 2/2", "000036", "P36"})
    EXPECT_NE(second.find(mark), std::string::npos) << mark;
}

TEST_F(MemberListPrintTest, AnEmptyListIsNotPrinted) {
  Show(std::make_unique<CDlgFootingRegList>(app, settings, CMemberListHooks{}));
  Press(Qt::Key_F11);
  EXPECT_EQ(chooser.m_nCalls, 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"印刷する項目がありません。"});
}

// A project header that cannot be read is told at 一覧印刷, and no list is printed without it.
TEST_F(MemberListPrintTest, AHeaderThatCannotBeReadIsToldAndNothingIsPrinted) {
  StorePedestal(1);
  CDbConnection::Get(fx.ProjectDb())
      ->Exec("UPDATE [Information] SET [ConstructionName] = X'FF00'");
  OpenPedestal();
  ui.messages.clear();
  Press(Qt::Key_F11);
  EXPECT_EQ(chooser.m_nCalls, 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionError);
  EXPECT_EQ(ui.messages[0].text.rfind("物件情報を読めません。\n" + fx.ProjectDb(), 0), 0u)
      << ui.messages[0].text;
}

}  // namespace
