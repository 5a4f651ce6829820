// The fabrication book's commands from its main dialog, on a generated project with scripted
// answers: copy, delete, search with the sort option, the system arbitrary code, the detail
// input, the exchange program (a stand-in) and the detail sheets printed to PDF. Edge cases
// shown: the delete message counts the rows deleted; a delete that meets a line another program
// replaced since it was listed deletes nothing and lists afresh; the joint material is stored as
// its stock-length slot; the sheets report an empty list and failures, and say "印刷は終了しました。"
// only after a print.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest/QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/db/takeoffsettings.h"
#include "common/platform/uiservices.h"
#include "common/print/printerchooser.h"
#include "common/print/testing/pdftools.h"
#include "common/print/testing/recordingdocument.h"
#include "common/ui/tests/qtapp.h"
#include "fabbook/fabbooklines.h"
#include "fabbook/tests/fabbookfixture.h"
#include "fabbook/ui/dlgfabbook.h"
#include "fabbook/ui/detailsheetprint.h"
#include "fabbook/ui/dlgfabcommands.h"
#include "fabbook/ui/fablinemodel.h"
#include "common/ui/dlgsearchsetting.h"
#include "common/db/testing/nofault.h"

namespace {

using namespace fabtest;
using rbfab::CDlgFabBook;

CFabBookLine Numbered(int rcdNo, CFabBookLine l) {
  l.RcdNo = rcdNo;
  return l;
}

class FabCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(app.StartUp(t.fx.ProgramFolder(), "FabBook", nullptr, "rbtest_no_block"),
              CFabBookApp::EStart::kReady);
    ui.messages.clear();
  }
  void TearDown() override { ::unsetenv("RB_STANDIN_SLEEP_MS"); }

  std::unique_ptr<CDlgFabBook> OpenDialog() {
    auto d = std::make_unique<CDlgFabBook>(app);
    d->SetKeyClock(clock.Fn());
    ui.messages.clear();
    return d;
  }
  // Answers the next modal dialog with `answer`, which also sees it (as its type T).
  template <class T>
  void Answer(CDlgFabBook& d, std::function<int(T&)> answer) {
    d.SetModalRunner([this, answer](QDialog& dialog) {
      auto* typed = dynamic_cast<T*>(&dialog);
      if (typed == nullptr) {
        ADD_FAILURE() << "another dialog opened";
        return int(QDialog::Rejected);
      }
      ++modalRuns;
      return answer(*typed);
    });
  }
  void Select(CDlgFabBook& d, std::initializer_list<int> rows) {
    d.List()->clearSelection();
    for (int r : rows)
      d.List()->selectionModel()->select(d.List()->model()->index(r, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : ui.messages) out.push_back(m.caption + ":" + m.text);
    return out;
  }
  std::vector<int> Numbers() const {
    std::vector<int> n;
    for (const auto& l : app.Lines) n.push_back(l.RcdNo);
    return n;
  }
  static QLineEdit* Edit(CDlgFabBook& d, int id) { return static_cast<QLineEdit*>(d.Control(id)); }

  rbuitest::CAppReady ready;
  CFabFixture t;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  rbuitest::CFakeClock clock;
  CFabBookApp app;
  int modalRuns = 0;
};

TEST_F(FabCommandsTest, CopyAppendsNumberedCopiesToTheTarget) {
  t.AddRows({Numbered(1, CFabFixture::Line(kBeam, 1, "G1", 5000)),
             Numbered(2, CFabFixture::Line(kColumn, 2, "C1", 3000)),
             Numbered(3, CFabFixture::Line(kFooting, 3, "F1", 2000)),
             Numbered(120, CFabFixture::Line(kBeam, 4, "G9", 4000))});
  auto d = OpenDialog();
  ASSERT_EQ(d->RecordBase(), 120);

  d->OnCopyLines();  // nothing selected
  EXPECT_EQ(Texts(), std::vector<std::string>{"エラー:選択が不十分です！"});
  ui.messages.clear();

  // 中断 copies nothing.
  Select(*d, {0, 1, 2});
  Answer<rbfab::CDlgDetailCopy>(*d, [](rbfab::CDlgDetailCopy& c) {
    c.reject();
    return int(QDialog::Rejected);
  });
  d->OnCopyLines();
  EXPECT_EQ(app.Lines.size(), 4u);

  // 指定あり with floor 00 chosen and no member kind: floor 0, kinds kept.
  int shownCount = 0;
  Answer<rbfab::CDlgDetailCopy>(*d, [&](rbfab::CDlgDetailCopy& c) {
    shownCount = c.CountField()->text().toInt();
    EXPECT_EQ(c.FloorList()->count(), 51);
    EXPECT_EQ(c.FloorList()->itemText(1), QStringLiteral("01:1F"));
    EXPECT_EQ(c.FloorList()->currentIndex(), -1);
    EXPECT_TRUE(c.ApplyButton()->isChecked());
    c.FloorList()->setCurrentIndex(0);
    c.OnOK();
    return c.result();
  });
  d->OnCopyLines();
  EXPECT_EQ(shownCount, 3);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 120, 121, 122, 123}));
  EXPECT_EQ(d->Model()->rowCount(), 7);
  EXPECT_EQ(d->Model()->index(6, 0).data().toString(), QStringLiteral("00123"));
  EXPECT_EQ(app.Lines[4].FloorIndex, 0);
  EXPECT_EQ(app.Lines[5].PartCode, kColumn);
  EXPECT_EQ(t.Rows().size(), 7u);
  EXPECT_TRUE(Texts().empty()) << "no final message";

  // 指定なし disables the lists and keeps floor and kind, whatever was chosen before.
  Select(*d, {1});
  Answer<rbfab::CDlgDetailCopy>(*d, [&](rbfab::CDlgDetailCopy& c) {
    c.FloorList()->setCurrentIndex(5);
    c.KeepButton()->click();
    EXPECT_FALSE(c.FloorList()->isEnabled());
    EXPECT_EQ(c.FloorList()->currentIndex(), -1);
    c.OnOK();
    return c.result();
  });
  d->OnCopyLines();
  ASSERT_EQ(app.Lines.size(), 8u);
  EXPECT_EQ(app.Lines[7].RcdNo, 124);
  EXPECT_EQ(app.Lines[7].FloorIndex, 2);
  EXPECT_EQ(app.Lines[7].PartCode, kColumn);
}

TEST_F(FabCommandsTest, DeleteAsksAndCountsTheRowsDeleted) {
  t.AddRows({Numbered(1, CFabFixture::Line(kBeam, 1, "G1", 5000)),
             Numbered(2, CFabFixture::Line(kColumn, 2, "C1", 3000)),
             Numbered(3, CFabFixture::Line(kFooting, 3, "F1", 2000))});
  auto d = OpenDialog();
  d->OnDeleteLines();
  EXPECT_EQ(Texts(), std::vector<std::string>{"エラー:選択が不十分です！"});
  ui.messages.clear();

  Select(*d, {0, 2});
  ui.QueueAnswer(rbui::Answer::No);
  d->OnDeleteLines();
  EXPECT_EQ(app.Lines.size(), 3u);
  ui.messages.clear();

  // Row 3 was replaced by another program meanwhile (its line now under number 4); the line in
  // hand is line 1. Nothing is deleted, the book says so and lists afresh.
  d->List()->selectRow(0);
  d->OnListDoubleClicked();
  ASSERT_EQ(t.Replace(3, CFabFixture::Line(kFooting, 3, "F1", 2200)), 4);
  Select(*d, {0, 2});
  d->OnDeleteLines();
  const std::string question =
      "確認:一旦、削除すると元に戻せません。\n誤って作業をした場合、もう一度、"
      "登録して下さい。\n削除しますか？";
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         question,
                         "確認:他のプログラムで変更または削除された明細があります。"
                         "一覧を読み直します。"}));
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(d->Model()->rowCount(), 3);
  EXPECT_EQ(t.Rows().size(), 3u);
  EXPECT_EQ(d->LineInHand().RcdNo, 1);
  ui.messages.clear();

  // Chosen afresh, both go.
  Select(*d, {0, 2});
  d->OnDeleteLines();
  EXPECT_EQ(Texts(), (std::vector<std::string>{question, "確認:2 件を削除しました。"}));
  EXPECT_EQ(Numbers(), std::vector<int>{2});
  EXPECT_EQ(d->Model()->rowCount(), 1);
  ASSERT_EQ(t.Rows().size(), 1u);
  // The line in hand lost its row: it will be saved as a new line.
  EXPECT_EQ(Edit(*d, 1009)->text(), QStringLiteral("新　規"));
  EXPECT_EQ(d->LineInHand().RcdNo, 0);
}

TEST_F(FabCommandsTest, SearchTakesTheConditionAndTheSortOption) {
  t.AddRows({Numbered(1, CFabFixture::Line(kBeam, 1, "G1", 5000)),
             Numbered(2, CFabFixture::Line(kColumn, 2, "C1", 3000)),
             Numbered(3, CFabFixture::Line(kFooting, 4, "F1", 2000))});
  auto d = OpenDialog();
  app.Condition.FloorEndIdx = 3;  // the caller's condition, not the stored one, is shown
  Answer<rbtakeoff::CDlgSearchSetting>(*d, [](rbtakeoff::CDlgSearchSetting& s) {
    EXPECT_EQ(s.m_floorEnd->currentIndex(), 3);
    QCheckBox* sort = s.findChild<QCheckBox*>("check1078");
    EXPECT_NE(sort, nullptr);
    if (sort == nullptr) return int(QDialog::Rejected);
    EXPECT_FALSE(sort->isChecked());
    sort->setChecked(true);
    s.m_clearAll->click();  // 全解除 clears the sort option too
    EXPECT_FALSE(sort->isChecked());
    EXPECT_EQ(s.m_floorEnd->currentIndex(), 50);
    s.m_floorEnd->setCurrentIndex(3);
    sort->setChecked(true);
    s.m_register->click();
    return s.result();
  });
  d->OnSearch();
  EXPECT_EQ(Texts(), std::vector<std::string>{"確認:登録しますか？"});
  EXPECT_TRUE(app.PartFloorSort);
  EXPECT_EQ(app.Condition.FloorEndIdx, 3);
  EXPECT_EQ(Numbers(), (std::vector<int>{2, 1}));  // by member kind: column 1004 first
  CSearchCondition stored;
  {
    CCtrlDBSerachMode rs;
    rs.m_strFolder = t.fx.ProjectFolder();
    ASSERT_TRUE(rs.LoadCondition(&stored, app.Parts, nullptr, dbtest::NoFault()));
  }
  EXPECT_EQ(stored.FloorEndIdx, 3);

  // 中断 changes nothing; the sort option is shown as the book holds it.
  Answer<rbtakeoff::CDlgSearchSetting>(*d, [](rbtakeoff::CDlgSearchSetting& s) {
    QCheckBox* sort = s.findChild<QCheckBox*>("check1078");
    EXPECT_TRUE(sort != nullptr && sort->isChecked());
    s.m_floorEnd->setCurrentIndex(50);
    return int(QDialog::Rejected);
  });
  d->OnSearch();
  EXPECT_EQ(app.Condition.FloorEndIdx, 3);
  EXPECT_EQ(Numbers(), (std::vector<int>{2, 1}));
}

TEST_F(FabCommandsTest, ArbitraryCodeUpdate) {
  auto d = OpenDialog();
  auto answerWith = [&](const char* text, rbui::Answer question) {
    ui.QueueAnswer(question);
    Answer<rbfab::CDlgAnyCodeUpdate>(*d, [text](rbfab::CDlgAnyCodeUpdate& a) {
      EXPECT_EQ(a.NewField()->maxLength(), 3);
      a.NewField()->setText(QString::fromUtf8(text));
      a.OnOK();
      return a.result();
    });
    d->OnAnyCodeUpdate();
  };
  auto stored = [&] {
    std::int32_t code = -1;
    CCtrlDBAnyCode rs;
    rs.m_strFolder = t.fx.ProjectFolder();
    rs.LoadCode(&code);
    return code;
  };
  Edit(*d, 1003)->setText(QStringLiteral("005"));
  answerWith("7", rbui::Answer::Yes);
  EXPECT_EQ(Texts(), std::vector<std::string>{"確認:登録しますか？"});
  EXPECT_EQ(stored(), 7);
  EXPECT_EQ(app.SystemAnyCode, 7);
  EXPECT_EQ(Edit(*d, 1002)->text(), QStringLiteral("007"));
  EXPECT_EQ(Edit(*d, 1003)->text(), QStringLiteral("005")) << "the line in hand keeps its code";

  answerWith("9", rbui::Answer::No);  // the question answered No: nothing
  EXPECT_EQ(stored(), 7);
  answerWith("ab", rbui::Answer::Yes);
  EXPECT_EQ(stored(), 0);
  EXPECT_EQ(Edit(*d, 1002)->text(), QStringLiteral("000"));
}

TEST_F(FabCommandsTest, DetailInputStoresTheJointMaterialSlot) {
  app.StockLengths.fill(CStockLengthEntry{});
  app.StockLengths[0] = {3500, 0};
  app.StockLengths[1] = {4000, 1};
  app.StockLengths[2] = {4500, 0};
  app.StockLengths[3] = {6000, 1};
  t.AddRows({Numbered(1, CFabFixture::Line(kBeam, 1, "G1", 5000))});
  auto d = OpenDialog();
  d->List()->selectRow(0);
  d->OnListDoubleClicked();
  ASSERT_EQ(d->LineInHand().StandardLengthCode, -1);
  Answer<rbfab::CDlgDetailInput>(*d, [](rbfab::CDlgDetailInput& in) {
    EXPECT_EQ(in.JointList()->count(), 3);
    EXPECT_EQ(in.JointList()->currentIndex(), 0);  // -1 opens on 未指定
    EXPECT_EQ(in.JointList()->itemText(2), QStringLiteral(" 6000 mm"));
    EXPECT_EQ(in.Field(1022)->text(), QStringLiteral("2"));
    in.Field(1023)->setText(QStringLiteral("2"));
    in.Field(1024)->setText(QStringLiteral("1"));
    in.JointList()->setCurrentIndex(2);
    in.OnOK();
    return in.result();
  });
  d->OnDetailInput();
  EXPECT_EQ(d->LineInHand().StandardLengthCode, 3);  // the slot of 6000 mm, not position 2
  EXPECT_EQ(d->LineInHand().PressJointCount, 2);
  EXPECT_EQ(d->LineInHand().CutCount, 1);
  d->OnOK();
  EXPECT_EQ(d->Model()->index(0, 17).data().toString(), QStringLiteral(" 6.00 m"));
  EXPECT_NE(t.Rows()[0].find(" 3 X1"), std::string::npos) << t.Rows()[0];

  // Back to 未指定: -1; with no flagged length the list holds only 未指定.
  d->List()->selectRow(0);
  d->OnListDoubleClicked();
  app.StockLengths.fill(CStockLengthEntry{});
  Answer<rbfab::CDlgDetailInput>(*d, [](rbfab::CDlgDetailInput& in) {
    EXPECT_EQ(in.JointList()->count(), 1);
    EXPECT_EQ(in.JointList()->currentIndex(), -1) << "slot 3 is no longer offered";
    in.JointList()->setCurrentIndex(0);
    in.OnOK();
    return in.result();
  });
  d->OnDetailInput();
  EXPECT_EQ(d->LineInHand().StandardLengthCode, -1);
}

TEST_F(FabCommandsTest, ExchangeProgramRunsOnceAndReloadsOnceWhenItEnds) {
  auto d = OpenDialog();
  d->show();
  clock.Advance(200);
  QTest::keyClick(d.get(), Qt::Key_F9);  // the key its label shows
  EXPECT_EQ(Texts(), std::vector<std::string>{"システムエラー:プログラム [FabExchange.EXE] が見つかりません。"});
  ui.messages.clear();

  const std::string program = t.fx.ProgramFolder() + "/FabExchange.EXE";
  std::filesystem::copy_file(RB_STANDIN, program);
  ::setenv("RB_STANDIN_SLEEP_MS", "700", 1);
  d->OnDataTransfer();
  d->OnDataTransfer();  // still running: nothing
  // The exchange program takes a line over meanwhile.
  t.AddRows({Numbered(8, CFabFixture::Line(kBeam, 1, "G8", 5000))});
  d->show();
  d->activateWindow();
  clock.Advance(200);
  auto press = [&] {
    QTest::keyClick(d->focusWidget() ? d->focusWidget() : static_cast<QWidget*>(d.get()),
                    Qt::Key_F1);
  };
  press();
  EXPECT_EQ(d->ReloadCount(), 0) << "no reload while it runs";
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto log = [&] {
    std::ifstream in(t.fx.ProgramFolder() + "/standin.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  };
  while (log().size() < 2 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(log(), (std::vector<std::string>{"start FabExchange.EXE", "end FabExchange.EXE"}));
  press();
  press();
  EXPECT_EQ(d->ReloadCount(), 1);
  EXPECT_EQ(d->Model()->rowCount(), 1);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(FabCommandsTest, AMousePressAfterTheExchangeProgramReloads) {
  auto d = OpenDialog();
  d->show();
  bool running = true;
  d->WatchExchangeProgram([&] { return running; });
  t.AddRows({Numbered(4, CFabFixture::Line(kBeam, 1, "G4", 5000))});
  QTest::mouseClick(d->List()->viewport(), Qt::LeftButton);
  EXPECT_EQ(d->ReloadCount(), 0);
  running = false;
  QTest::mouseClick(d->List()->viewport(), Qt::LeftButton);
  QTest::mouseClick(d->List()->viewport(), Qt::LeftButton);
  EXPECT_EQ(d->ReloadCount(), 1);
  EXPECT_EQ(d->Model()->rowCount(), 1);
}

// F12 runs 登録 (the arbitrary code asks first), Escape 中断; F1 to F3 do nothing.
template <class T, class... A>
void PressKeys(rbuitest::CFakeClock& clock, rbui::CRecordingUi& ui,
               int key, int expectedResult, std::size_t expectedMessages, A&&... args) {
  T dialog(std::forward<A>(args)...);
  dialog.SetKeyClock(clock.Fn());
  dialog.show();
  dialog.activateWindow();
  QCoreApplication::processEvents();
  clock.Advance(200);
  ui.messages.clear();
  QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : static_cast<QWidget*>(&dialog);
  for (int swallowed : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3})
    QTest::keyClick(target, static_cast<Qt::Key>(swallowed));
  EXPECT_TRUE(dialog.isVisible()) << dialog.windowTitle().toStdString();
  QTest::keyClick(target, static_cast<Qt::Key>(key));
  EXPECT_EQ(dialog.result(), expectedResult) << dialog.windowTitle().toStdString() << " " << key;
  EXPECT_EQ(ui.messages.size(), expectedMessages) << dialog.windowTitle().toStdString();
}

TEST_F(FabCommandsTest, KeysOfTheSmallDialogs) {
  rbfab::CDetailInputValues values;
  for (int key : {Qt::Key_F12, Qt::Key_Escape}) {
    const int result = key == Qt::Key_F12 ? QDialog::Accepted : QDialog::Rejected;
    PressKeys<rbfab::CDlgAnyCodeUpdate>(clock, ui, key, result,
                                        key == Qt::Key_F12 ? 1u : 0u, 5);
    PressKeys<rbfab::CDlgDetailInput>(clock, ui, key, result, 0u, app, values);
    PressKeys<rbfab::CDlgDetailCopy>(clock, ui, key, result, 0u, app, 2);
  }
}

// ---- the detail sheets ----

// The text without blanks, ideographic blanks and line ends: the PDF reader spreads the
// sheet's spaced-out titles and splits lines by their baselines.
std::string Squeezed(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' || text[i] == '\n') continue;
    if (text.compare(i, 3, "\xE3\x80\x80") == 0) {
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

class FabSheetsTest : public FabCommandsTest {
 protected:
  void SetUp() override {
    FabCommandsTest::SetUp();
    app.Information.CustomerName = "山田鉄筋";
    app.Information.ConstructionName = "中央ビル新築工事";
    app.StockLengths[3] = {6000, 1};
    std::vector<CFabBookLine> rows;
    for (int i = 0; i < 20; ++i) {
      CFabBookLine l = Numbered(i + 1, CFabFixture::Line(kBeam, 1, "G" + std::to_string(i + 1), 5000));
      if (i == 0) {
        l.TotalLength = 1234567;
        l.StandardLengthCode = 3;
        l.PressJointCount = 2;
      }
      rows.push_back(l);
    }
    rows.push_back(Numbered(21, CFabFixture::Line(kColumn, 1, "C1", 3000)));
    rows.push_back(Numbered(22, CFabFixture::Line(kFooting, 1, "F1", 2000)));
    t.AddRows(rows);
  }
};

// Three member kinds are three planned jobs: on a printer a document each, printed to PDF one
// file of all their pages, which the end names on its one line.
TEST_F(FabSheetsTest, SeveralJobsPrintAsOneFile) {
  auto d = OpenDialog();
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser(out.Path());
  chooser.m_userSettings = [](QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::JisB4));  // the chosen paper is kept
    printer.setPageOrientation(QPageLayout::Landscape);  // the sheets are portrait
  };
  rbprint::CScopedPrinterChooser scoped(chooser);
  d->PrintDetailSheets(ESheetMode::Normal);
  EXPECT_EQ(chooser.m_nCalls, 1) << "the printer is chosen once";
  ASSERT_EQ(chooser.m_files.size(), 1u);
  const std::string& pdf = chooser.m_files[0];
  EXPECT_EQ(Texts(), std::vector<std::string>{"加工帳入力:印刷は終了しました。\nFILE : [ " + pdf +
                                              " ]"});
  const CSheetPlan plan = PlanDetailSheets(app.Lines, app.Shapes, ESheetMode::Normal);
  ASSERT_EQ(plan.Jobs.size(), 3u);
  EXPECT_EQ(plan.PageCount(), 4);  // 17 beam lines and 3, the column, the footing
  EXPECT_EQ(rbprinttest::PdfPageCount(pdf), 4);
  const auto size = rbprinttest::PdfFirstPageSize(pdf);
  EXPECT_NEAR(size.width, 728.5, 1.5);  // B4 portrait
  EXPECT_NEAR(size.height, 1031.8, 1.5);
  const std::string first = Squeezed(rbprinttest::RunCommand(
      "pdftotext -raw -f 1 -l 1 " + rbprinttest::ShellQuote(pdf) + " -"));
  for (const char* text : {"加工明細書", "山田鉄筋", "中央ビル新築工事", "G1", "G17", "1,234,567",
                           "令和", "6.00", "<X1>", "圧接-2", "梁-(1F)"})
    EXPECT_NE(first.find(text), std::string::npos) << text << "\n" << first;
  EXPECT_EQ(first.find("G18"), std::string::npos);
  EXPECT_NE(rbprinttest::PdfText(pdf, 2, 2).find("G18"), std::string::npos);
  std::string later = rbprinttest::PdfText(pdf, 3, 3) + rbprinttest::PdfText(pdf, 4, 4);
  for (const char* text : {"C1", "F1", "ＮＯ．"})
    EXPECT_NE(later.find(text), std::string::npos) << text << "\n" << later;

  // On a printer each planned job stays a document of its own.
  rbfab::CDetailSheetPrintJob job(app, app.Lines, plan, rbtime::LocalNow());
  rbprinttest::CRecordingDocumentFactory factory(CPrintPage::A4(QPageLayout::Portrait), 254);
  ASSERT_EQ(job.PrintDocuments(factory), EPrintOutcome::Printed);
  ASSERT_EQ(factory.documents.size(), 3u);
  std::vector<std::size_t> pages;
  for (const auto& document : factory.documents) pages.push_back(document->pages.size());
  EXPECT_EQ(pages, (std::vector<std::size_t>{2, 1, 1}));
}

TEST_F(FabSheetsTest, EmptyListCancelAndFailure) {
  auto d = OpenDialog();
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser(out.Path());
  rbprint::CScopedPrinterChooser scoped(chooser);

  // Adjustment mode announces itself; cancelling the printer says nothing more.
  chooser.m_bCancel = true;
  d->PrintDetailSheets(ESheetMode::Adjusted);
  EXPECT_EQ(Texts(), std::vector<std::string>{"加工帳入力:壁・柱出力調整モード印刷です。"});
  ui.messages.clear();

  // A file that cannot be written is reported.
  chooser.m_bCancel = false;
  chooser.m_userSettings = [](QPrinter& printer) {
    printer.setOutputFileName("/nonexistent-folder/sheet.pdf");
  };
  d->PrintDetailSheets(ESheetMode::Normal);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text.rfind("印刷できませんでした。", 0), 0u) << ui.messages[0].text;
  ui.messages.clear();

  // No lines: no printer asked for, no job.
  app.Lines.clear();
  const int calls = chooser.m_nCalls;
  d->PrintDetailSheets(ESheetMode::Normal);
  EXPECT_EQ(Texts(), std::vector<std::string>{"加工帳入力:印刷する項目がありません。"});
  EXPECT_EQ(chooser.m_nCalls, calls);
}

}  // namespace
