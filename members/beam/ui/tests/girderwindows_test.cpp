// The girder program's windows driven with Qt Test on the offscreen platform over a real project
// database: the registration list (new, copy, move, delete, keys), its printed list (into PDF
// files) and the extended options dialog with its start of BeamSpecs.
#include <gtest/gtest.h>

#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/db/testing/dbfixture.h"
#include "common/db/testing/readonlyproject.h"
#include "common/platform/uiservices.h"
#include "common/print/printerchooser.h"
#include "common/print/testing/pdfdestination.h"
#include "common/platform/testing/expectedfile.h"
#include "common/print/testing/pdftools.h"
#include "common/print/testing/qtapp.h"
#include "common/ui/dlgcopytarget.h"
#include "common/ui/settinglistctrl.h"
#include "common/ui/tests/qtapp.h"
#include "members/common/ui/testing/reglisttest.h"
#include "members/beam/girderreglist.h"
#include "members/beam/ui/dlggirderextoption.h"
#include "members/beam/ui/dlggirderreglist.h"

namespace {

// Builds a minimal run that can be stored. The number also goes into GroupInfo, so run 9 carries
// "run9" and a test can tell from that text which run a copied or printed row came from. The mark
// G1 is the one SetUp puts into the girder sections.
CGirderRegistration SampleRun(std::int32_t n, int floor = 3) {
  CGirderRegistration run;
  run.Head.RcdNo = n;
  run.Head.GroupInfo = "run" + std::to_string(n);
  run.Head.Floor = floor;
  run.Head.PartIndex = 2;
  run.Head.Continuous = 1;
  run.Head.StdMark = "G1";
  run.ColumnEnds[0].ChainMark = "600";
  run.ColumnEnds[0].ChainSize = 600;
  run.ColumnEnds[1].ChainMark = "600";
  run.ColumnEnds[1].ChainSize = 600;
  run.Spans[0].GirderMark = "G1";
  return run;
}

class GirderWindowTest : public ::testing::Test {
 protected:
  // The Qt application has to exist before a widget is built, so it is requested first. The
  // folders are then pointed at the fixture's own project, which keeps what the tests save inside
  // it.
  void SetUp() override {
    rbprinttest::TestApp();
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.m_Floors.Count = 4;
    for (int f = 0; f < 4; ++f) {
      app.m_Floors.FloorName[f] = std::to_string(f) + "FL";
      app.m_FloorNames[f] = app.m_Floors.FloorName[f];
    }
    CPartGirderRecord g;
    g.Mark = "G1";
    g.Floor = -1;
    g.SizeX[0] = 400;
    app.m_GirderSections.push_back(g);
  }
  // Saves runs straight to the database without any dialog. The tests call it before Open, so the
  // rows are there when the list is first shown.
  void Store(std::initializer_list<std::int32_t> numbers) {
    for (std::int32_t n : numbers) SaveGirderRun(fx.ProjectFolder(), SampleRun(n));
  }
  // Builds a new list on the current application data and shows it with the fake clock. The
  // reference stays valid until the next Open or until the list is reset.
  CDlgGirderRegList& Open() {
    list = std::make_unique<CDlgGirderRegList>(app);
    reglisttest::ShowList(*list, clock);
    return *list;
  }
  // Presses a key on the focused control well after the last accepted key.
  void Press(int key) { reglisttest::PressKey(list.get(), clock, key); }
  void Select(std::initializer_list<std::int32_t> numbers) {
    reglisttest::SelectNumbers(*list, numbers);
  }
  // Reads the numbers back from the database instead of from the widget, so a test can tell what
  // was really written from what the list merely shows.
  std::vector<std::int32_t> StoredNumbers() {
    std::vector<std::int32_t> numbers;
    for (const auto& row : LoadGirderListRows(fx.ProjectFolder(), app.m_Floors))
      numbers.push_back(row.RcdNo);
    return numbers;
  }
  std::vector<std::string> Messages() const { return reglisttest::MessageTexts(ui); }

  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  rbuitest::CFakeClock clock;
  CGirderApp app;
  std::unique_ptr<CDlgGirderRegList> list;
};

TEST_F(GirderWindowTest, NewOffersTheNextNumberAndShowsTheSavedRun) {
  Open();
  EXPECT_EQ(list->List()->GetItemCount(), 0);
  std::vector<std::int32_t> offered;
  // The runner takes the place of the registration dialog and gets the number the list offers.
  // Returning true reports a saved run, so the list must read its rows again: the first F3 offers
  // 1, and the second offers 2 only because run 1 is now stored.
  list->SetRegisterRunner([&](std::int32_t n) {
    offered.push_back(n);
    SaveGirderRun(fx.ProjectFolder(), SampleRun(n, 1));  // as the registration dialog saves it
    return true;
  });
  Press(Qt::Key_F3);
  Press(Qt::Key_F3);
  EXPECT_EQ(offered, (std::vector<std::int32_t>{1, 2}));
  ASSERT_EQ(list->List()->GetItemCount(), 2);
  // Row and column count from 0, so this is the second run; its number is shown padded to six
  // digits.
  EXPECT_EQ(list->List()->GetItemText(1, 0), "000002");
  EXPECT_EQ(list->List()->GetItemText(1, 1), "梁");
  EXPECT_EQ(list->List()->GetItemText(1, 2), "0FL");  // floor 1 shows the name of floor 0
  EXPECT_EQ(list->List()->GetItemText(1, 7), " － ");
  if (const char* keep = std::getenv("RB_KEEP_WINDOWS"))
    list->grab().save(QString::fromUtf8(keep) + "/girderlist.png");
}

TEST_F(GirderWindowTest, CopyToFloorsThroughTheCopyTargetDialog) {
  Store({5, 9, 20});
  Open();
  Select({5, 9});
  // The runner is called in place of the dialog's modal loop, which would otherwise wait for a
  // user. The cast to a reference throws if some other dialog is opened, so a wrong dialog can't
  // go unnoticed.
  list->SetModalRunner([](QDialog& dialog) {
    auto& target = dynamic_cast<rbui::CDlgCopyTarget&>(dialog);
    target.GivenFloorsButton()->click();
    target.FromEdit()->setText("2");
    target.ToEdit()->setText("4");
    target.accept();  // "複写しますか？" is answered Yes
    return target.result();
  });
  Press(Qt::Key_F6);
  // Two runs copied to floors 2, 3 and 4 give 2 x 3 = 6 new records. Numbering goes on after the
  // highest stored number, 20, so they become 21 to 26, and the gaps between 5, 9 and 20 stay
  // unfilled.
  EXPECT_EQ(StoredNumbers(), (std::vector<std::int32_t>{5, 9, 20, 21, 22, 23, 24, 25, 26}));
  EXPECT_EQ(list->List()->GetItemCount(), 9);
  EXPECT_EQ(list->List()->GetItemText(8, 3), "run9");
  EXPECT_EQ(list->List()->GetItemText(8, 2), "");  // floor 4 has no name in this project

  // A cancelled copy target copies nothing.
  Select({5});
  list->SetModalRunner([](QDialog&) { return int(QDialog::Rejected); });
  Press(Qt::Key_F6);
  EXPECT_EQ(list->List()->GetItemCount(), 9);
}

TEST_F(GirderWindowTest, MoveAndDeleteAskFirst) {
  Store({1, 3, 7, 12});
  Open();
  Select({3, 7});
  // A queued answer serves one question. The second F9 below has nothing queued and is carried
  // out, so an unqueued question here counts as a Yes.
  ui.QueueAnswer(rbui::Answer::No);
  Press(Qt::Key_F9);
  EXPECT_EQ(StoredNumbers(), (std::vector<std::int32_t>{1, 3, 7, 12}));
  Select({3, 7});
  Press(Qt::Key_F9);
  // Moving to the back renumbers the selected runs after the highest number: 3 and 7 disappear and
  // 13 and 14 follow 12. The others keep their numbers.
  EXPECT_EQ(StoredNumbers(), (std::vector<std::int32_t>{1, 12, 13, 14}));
  EXPECT_EQ(ui.messages.back().text, "指定されたレコード [2 件] を後方に移動しますか？");

  // 13 exists only since the move, so selecting it also shows that the list has taken over the new
  // numbers.
  Select({1, 13});
  ui.QueueAnswer(rbui::Answer::No);
  Press(Qt::Key_F8);
  EXPECT_EQ(StoredNumbers(), (std::vector<std::int32_t>{1, 12, 13, 14}));
  Select({1, 13});
  Press(Qt::Key_F8);
  EXPECT_EQ(StoredNumbers(), (std::vector<std::int32_t>{12, 14}));
  EXPECT_EQ(list->RowNumbers(), (std::vector<std::int32_t>{12, 14}));
}

// 複写, 移動, 削除 and 一括計算 on a project made read-only are refused before anything is asked
// (the copy's target floors, the move's, the delete's and the batch's questions), naming the
// file, why and what to do; nothing is written.
TEST_F(GirderWindowTest, CopyMoveDeleteAndBatchOnAReadOnlyProjectAreRefusedBeforeTheyAsk) {
  Store({1, 3});
  for (const rbdbtest::CReadOnlyMode& mode : rbdbtest::kReadOnlyModes) {
    SCOPED_TRACE(mode.name);
    rbdbtest::CReadOnlyProject readOnly(fx.ProjectDb(), mode);
    // The bytes are taken before the list opens, so the comparison at the end covers opening the
    // list as well as the four refused operations.
    const std::string before = readOnly.Bytes();
    Open();
    bool asked = false;
    list->SetModalRunner([&](QDialog&) {
      asked = true;
      return int(QDialog::Rejected);
    });
    // The recorder lives as long as the test, not the loop pass. Without clearing it, the refusals
    // of the previous mode would be compared again.
    ui.messages.clear();
    // The order of the keys fixes the order of the expected messages: copy, move, delete, batch.
    for (int key : {Qt::Key_F6, Qt::Key_F9, Qt::Key_F8, Qt::Key_F7}) {
      // Selecting again before each key makes sure the refusal is due to the read-only project and
      // not to a missing selection, which has a message of its own.
      Select({3});
      Press(key);
    }
    EXPECT_FALSE(asked);
    EXPECT_EQ(Messages(), (std::vector<std::string>{readOnly.Refusal("複写"),
                                                    readOnly.Refusal("移動"),
                                                    readOnly.Refusal("削除"),
                                                    readOnly.Refusal("一括計算")}));
    EXPECT_EQ(ui.messages.front().caption, rbui::kCaptionError);
    EXPECT_EQ(list->RowNumbers(), (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(readOnly.Bytes(), before);
    // The list holds a runner that refers to this pass's local flag, so it is destroyed before the
    // flag and the read-only state go out of scope.
    list.reset();
  }
}

TEST_F(GirderWindowTest, OperationsNeedASelection) {
  Store({1});
  Open();
  // Clears whatever selection the list has after opening; the four keys must then give four
  // identical messages, one for each.
  list->List()->clearSelection();
  for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F8, Qt::Key_F9}) Press(key);
  EXPECT_EQ(Messages(), std::vector<std::string>(4, "選択が不十分です！"));
  for (const auto& m : ui.messages) EXPECT_EQ(m.caption, "エラー");
}

TEST_F(GirderWindowTest, BatchCalculationAsksFirst) {
  Store({1});
  Open();
  ui.QueueAnswer(rbui::Answer::No);
  Press(Qt::Key_F7);
  EXPECT_EQ(Messages(), std::vector<std::string>{"一括計算しますか？"});
  // An empty log table shows that answering No stopped the batch before it recorded anything. The
  // get throws if the count comes back as another type.
  EXPECT_EQ(std::get<std::int64_t>(
                CDbConnection::Get(fx.ProjectDb())->QueryValue("SELECT COUNT(*) FROM [LogData]")),
            0);
}

TEST_F(GirderWindowTest, KeysAreGuardedAndEnterMovesTheFocus) {
  Open();
  int opened = 0;
  // Returning false stands for a registration left without saving; the counter alone shows whether
  // a key got through.
  list->SetRegisterRunner([&](std::int32_t) {
    ++opened;
    return false;
  });
  Press(Qt::Key_F3);
  clock.Advance(100);  // too early after the last key: nothing
  // Sent directly, because Press would first move the clock on far enough for the key to be
  // accepted. Only 100 ms have passed on the fake clock, so the counter stays at 1.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
  EXPECT_EQ(opened, 1);

  // Enter on "新規登録" moves the focus instead of pressing it.
  list->Button(1001)->setFocus();
  Press(Qt::Key_Return);
  EXPECT_EQ(opened, 1);
  EXPECT_NE(QApplication::focusWidget(), list->Button(1001));

  // Enter on "中断" closes the list.
  list->Button(2)->setFocus();
  Press(Qt::Key_Return);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(list->result(), QDialog::Rejected);
}

// ---- printing ----

// The source tree, found from the folder the tests start in.
const std::string g_sourceDir = rbtest::SourceDir().string();

class GirderListPrintTest : public GirderWindowTest {
 protected:
  void SetUp() override {
    GirderWindowTest::SetUp();
    // The update and the insert together set the construction name whatever the table holds. With
    // a row present, the update changes it and the insert selects nothing; with an empty table,
    // the update touches nothing and the insert adds the row.
    CDbConnection::Get(fx.ProjectDb())
        ->Exec("UPDATE [Information] SET [ConstructionName] = ?",
               {std::string("本社ビル新築工事")});
    CDbConnection::Get(fx.ProjectDb())
        ->Exec("INSERT INTO [Information] ([ConstructionName]) SELECT ? WHERE NOT EXISTS "
               "(SELECT 1 FROM [Information])",
               {std::string("本社ビル新築工事")});
  }
  // The folder is declared before the chooser because the chooser is built from its path, and the
  // chooser before the scoped object that puts it in force.
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser{out.Path()};
  rbprint::CScopedPrinterChooser scopedChooser{chooser};
};

TEST_F(GirderListPrintTest, SeventyRowsPrintOnTwoPages) {
  for (std::int32_t n = 1; n <= 70; ++n) SaveGirderRun(fx.ProjectFolder(), SampleRun(n));
  Open();
  // A fixed date keeps the printed heading the same on any day, which the comparison with the
  // expected text depends on.
  list->SetPrintDate({2025, 4, 25, 10, 0, 0});
  Press(Qt::Key_F11);
  ASSERT_EQ(chooser.m_files.size(), 1u);
  const std::string pdf = chooser.m_files[0];
  // 70 rows fill two pages exactly; no third page with an empty frame.
  EXPECT_EQ(rbprinttest::PdfPageCount(pdf), 2);
  const auto size = rbprinttest::PdfFirstPageSize(pdf);
  EXPECT_GT(size.width, size.height);  // landscape

  const std::string first = rbprinttest::PdfText(pdf, 1, 1);
  for (const char* mark : {"梁構造登録", "工事名称: 本社ビル新築工事", "2025年 4月 25日",
                           "page 1/2", "番 号", "増打個所", "000001", "000035", "run35"})
    EXPECT_NE(first.find(mark), std::string::npos) << mark;
  EXPECT_EQ(first.find("000036"), std::string::npos);
  const std::string second = rbprinttest::PdfText(pdf, 2, 2);
  for (const char* mark : {"page 2/2", "000036", "000070"})
    EXPECT_NE(second.find(mark), std::string::npos) << mark;
  // The whole text, as the list printed before it moved onto the common list print job. The
  // test runs in the program folder: the source tree was found at start.
  ::setenv("RB_SOURCE_DIR", g_sourceDir.c_str(), 0);
  rbtest::CompareWithExpected("members/beam/ui/tests/expected", "girderlist70",
                              rbprinttest::PdfText(pdf));

  // The first page as an image: the frame is the only full-width ruling (182.4 of 297 mm); its
  // top, the line under the column titles and its bottom lie 0, 5 and 180 mm apart.
  const std::string png = out / "page1";
  // With -singlefile, pdftoppm adds no page number to the name, so the result is exactly the given
  // name plus ".png".
  rbprinttest::RunCommand("pdftoppm -r 60 -f 1 -l 1 -singlefile -png " +
                          rbprinttest::ShellQuote(pdf) + " " + rbprinttest::ShellQuote(png));
  QImage image(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(image.isNull());
  std::vector<int> ruled;  // first pixel row of each ruling
  for (int y = 0; y < image.height(); ++y) {
    int dark = 0;
    // At 60 dpi a thin line may come out grey rather than black, so anything below 200 of 255
    // counts as dark.
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 200;
    // The frame covers 182.4 / 297, about 61 % of the width, so half the width is enough to
    // recognise it while text and shorter lines stay below.
    const bool full = dark > 0.5 * image.width();
    // A line may be spread over neighbouring pixel rows; up to two rows after the first still
    // belong to it. Different rulings can't merge, since even the closest pair is 5 mm, about 12
    // pixels, apart.
    if (full && (ruled.empty() || y > ruled.back() + 2)) ruled.push_back(y);
  }
  // 60 dots per inch over 25.4 mm give about 2.36 pixels per mm, so the 1 mm tolerance below
  // allows for a little over two pixels of rounding.
  const double pxPerMm = 60 / 25.4;
  ASSERT_EQ(ruled.size(), 3u);
  EXPECT_NEAR((ruled[1] - ruled[0]) / pxPerMm, 5.0, 1.0);
  EXPECT_NEAR((ruled[2] - ruled[0]) / pxPerMm, 180.0, 1.5);
  if (const char* keep = std::getenv("RB_KEEP_PRINT")) std::filesystem::copy_file(
      png + ".png", keep, std::filesystem::copy_options::overwrite_existing);
}

// With no printer installed F11 still prints: the run offers "PDF file".
TEST_F(GirderListPrintTest, F11PrintsToAPdfFileChosenInTheRun) {
  SaveGirderRun(fx.ProjectFolder(), SampleRun(1));
  CCtrlDBWorkFolder work;
  work.m_strFolder = fx.ProgramFolder();
  ASSERT_TRUE(work.StoreFolder(fx.ProjectFolder()));
  Open();
  const std::string file = out / "girders.pdf";
  rbprinttest::CPdfDestinationAnswers answers(file);
  Press(Qt::Key_F11);
  EXPECT_EQ(answers.m_offered.back(), rbprint::kPdfFileDestination);
  // Searching backwards from position 0 can only match at the very start, so this checks that the
  // suggested file lies in the project folder.
  EXPECT_EQ(answers.m_suggested.rfind(fx.ProjectFolder() + "/", 0), 0u) << answers.m_suggested;
  EXPECT_NE(rbprinttest::PdfText(file).find("梁構造登録"), std::string::npos);
}

TEST_F(GirderListPrintTest, AnEmptyListIsNotPrinted) {
  Open();
  Press(Qt::Key_F11);
  // The chooser was not even asked, so the empty list is noticed before a printer is chosen.
  EXPECT_EQ(chooser.m_nCalls, 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"印刷する項目がありません。"});
}

// ---- extended options ----

class GirderExtOptionTest : public GirderWindowTest {
 protected:
  // Gives null if the control with this id is not a T. The tests use the result unchecked, so id
  // and type have to match at the call.
  template <class T>
  T* Get(CDlgGirderExtOption& d, int id) {
    return qobject_cast<T*>(d.Control(id));
  }
  // Puts a shell script in the place where the dialog looks for the program. The stream is a
  // temporary, so the file is written and closed at the end of its statement, before it is made
  // executable and before anything starts it.
  void WriteBeamSpecs(const std::string& script) {
    const std::string path = fx.ProgramFolder() + "/BeamSpecs.EXE";
    std::ofstream(path) << "#!/bin/sh\n" << script << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
};

TEST_F(GirderExtOptionTest, ChoicesClearAndDisableTheInputsOutOfForce) {
  app.m_nPartCount = 2;
  app.m_Parts[0].PartName = "基礎梁";
  app.m_Parts[1].PartName = "梁";
  app.m_ExtOptions.RangeMode = 1;
  app.m_ExtOptions.RangeFrom = 10;
  app.m_ExtOptions.RangeTo = 20;
  app.m_ExtOptions.SortAsMode = 1;
  app.m_ExtOptions.SortAsFrom = 3;
  app.m_ExtOptions.SortAsTo = 4;
  app.m_ExtOptions.SortAsPart = 1;
  app.m_ExtOptions.MainJointMode = 1;
  app.m_ExtOptions.ScrewBars = 1;
  // Four different values, so that a mix-up between the method's entries shows in the fields they
  // fill: 31 must reach control 1811 and 34 control 1777.
  app.m_GirderMethod.B[0][kGirderB_BCTRLD0] = 31;
  app.m_GirderMethod.B[0][kGirderB_BSTRD0] = 32;
  app.m_GirderMethod.G[0][kGirderG_GCTRD0] = 33;
  app.m_GirderMethod.G[0][kGirderG_GSTRD0] = 34;

  CDlgGirderExtOption d(app);
  d.show();
  EXPECT_EQ(Get<QLineEdit>(d, 1202)->text(), "3500");
  EXPECT_EQ(Get<QLineEdit>(d, 1814)->text(), "35");
  EXPECT_TRUE(Get<QLineEdit>(d, 1180)->isEnabled());
  // The stored SortAsPart is an index into the parts, counted from 0, so 1 selects the second
  // name.
  EXPECT_EQ(Get<QComboBox>(d, 1196)->currentText(), "梁");
  if (const char* keep = std::getenv("RB_KEEP_WINDOWS"))
    d.grab().save(QString::fromUtf8(keep) + "/girderextoption.png");

  Get<QRadioButton>(d, 1178)->click();  // "全体を対象"
  EXPECT_EQ(Get<QLineEdit>(d, 1180)->text(), "0");
  EXPECT_FALSE(Get<QLineEdit>(d, 1181)->isEnabled());

  Get<QRadioButton>(d, 1194)->click();  // "仕訳無効": the kind goes, the numbers stay
  EXPECT_EQ(Get<QComboBox>(d, 1196)->currentIndex(), -1);
  EXPECT_EQ(Get<QLineEdit>(d, 1185)->text(), "3");
  EXPECT_FALSE(Get<QComboBox>(d, 1196)->isEnabled());

  Get<QRadioButton>(d, 1182)->click();  // "標準" joints: no threaded bars
  EXPECT_FALSE(Get<QCheckBox>(d, 1197)->isChecked());
  EXPECT_FALSE(Get<QCheckBox>(d, 1197)->isEnabled());

  Get<QRadioButton>(d, 1204)->click();  // "標準仕様" fills the TOP values, still disabled
  EXPECT_EQ(Get<QLineEdit>(d, 1811)->text(), "31");
  EXPECT_EQ(Get<QLineEdit>(d, 1777)->text(), "34");
  EXPECT_FALSE(Get<QLineEdit>(d, 1811)->isEnabled());

  // A value that is not a number keeps the dialog open and the options unchanged.
  Get<QLineEdit>(d, 1815)->setText("x");
  // The dialog already shows 0 for the range start, yet the options must still hold 10: the input
  // has to be checked in full before anything is written back.
  d.accept();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(ui.messages.back().caption, "入力エラー");
  EXPECT_EQ(app.m_ExtOptions.RangeFrom, 10);

  Get<QLineEdit>(d, 1815)->setText("12");
  QTest::keyClick(d.focusWidget(), Qt::Key_F12);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(app.m_ExtOptions.RangeMode, 0);
  EXPECT_EQ(app.m_ExtOptions.RangeFrom, 0);
  // Clearing the kind is stored as -1, no part chosen, while the numbers beside it keep their
  // values even though sorting is off.
  EXPECT_EQ(app.m_ExtOptions.SortAsPart, -1);
  EXPECT_EQ(app.m_ExtOptions.SortAsFrom, 3);
  EXPECT_EQ(app.m_ExtOptions.StpHook180, 12);
  EXPECT_EQ(app.m_ExtOptions.TopFoundationCentre, 31);
}

TEST_F(GirderExtOptionTest, CancelKeepsTheOptions) {
  CDlgGirderExtOption d(app);
  d.show();
  Get<QLineEdit>(d, 1202)->setText("2000");
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_EQ(d.result(), QDialog::Rejected);
  // The typed 2000 stays in the dialog; the options keep the 3500 they started with.
  EXPECT_EQ(app.m_ExtOptions.SingleSpanJointLength, 3500);
}

// WriteBeamSpecs is not called here, so the program folder has no such file when F10 tries to
// start it.
TEST_F(GirderExtOptionTest, MissingBeamSpecsIsReported) {
  CDlgGirderExtOption d(app);
  d.show();
  QTest::keyClick(&d, Qt::Key_F10);
  EXPECT_FALSE(d.Started());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "プログラム [BeamSpecs.EXE] が見つかりません。");
  EXPECT_EQ(ui.messages[0].caption, "システムエラー");
}

TEST_F(GirderExtOptionTest, BeamSpecsBlocksClosingAndTheMethodIsReadAgain) {
  // Long enough for the first attempt to close to meet a running program, and short against the
  // ten-second limit below.
  WriteBeamSpecs("sleep 0.4");
  // What BeamSpecs would write: a girder method whose foundation TOP value is 27.
  {
    // Stored in the database only; the application's copy in memory is not touched. The block ends
    // before the list opens, so the recordset is closed by then. The folder has to be set before
    // the recordset is opened.
    CGirderMethodBlock block;
    block.B[0][kGirderB_BCTRLD0] = 27;
    CCtrlDBGirderMethod rs;
    rs.m_strFolder = fx.ProjectFolder();
    CRecordsetOpen<CCtrlDBGirderMethod> open(rs);
    rs.AddNew();
    rs.Exchange(block, false, 0);
    rs.Update();
  }
  Open();
  bool blocked = false;
  list->SetModalRunner([&](QDialog& dialog) {
    auto& d = dynamic_cast<CDlgGirderExtOption&>(dialog);
    d.show();
    d.Button(3)->click();
    EXPECT_TRUE(d.Started());
    d.reject();  // BeamSpecs still runs: ignored
    blocked = d.isVisible();
    // The limit turns a program that never ends, or a dialog that never closes, into an end of the
    // loop instead of a hanging test. The loop only sleeps and tries again, so it is the call to
    // reject that has to find out that the program has finished.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (d.isVisible() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      d.reject();
    }
    return d.result();
  });
  list->Button(1008)->click();
  EXPECT_TRUE(blocked);
  // 27 was only in the database, so finding it here proves that the method was read again after
  // the dialog closed or the program ended.
  EXPECT_EQ(app.m_GirderMethod.B[0][kGirderB_BCTRLD0], 27);
}

}  // namespace
