// The take-off program's windows on the offscreen platform, with scripted message-box answers:
// a run from the menu gives the same rows as the engine test, and on a larger project the same
// rows as the run driven to its end without a window; a cancel between slices holds the steps
// while it asks and a Yes keeps the old results; the search dialog checks, stores and keeps its
// condition; the reset reports a failure.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include "common/db/testing/triggerrefusal.h"
#include "common/db/ctrltables.h"
#include "common/db/projectlock.h"
#include "common/db/schema.h"
#include "common/db/startcheck.h"
#include "common/db/testing/olderkinds.h"
#include "common/db/testing/tabletexts.h"
#include "common/platform/guardedmain.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/ui/tests/qtapp.h"
#include "takeoff/tests/fixturelines.h"
#include "common/ui/dlgsearchsetting.h"
#include "takeoff/ui/dlgtakeoffmenu.h"
#include "takeoff/ui/dlgtakeoffrun.h"
#include "common/db/testing/nofault.h"

namespace {

using namespace takeofftest;
using rbtakeoff::CDlgSearchSetting;
using rbtakeoff::CDlgTakeoffMenu;

// Runs `action` on the modal window that opens next, once the event loop runs it.
void OnNextModal(std::function<void(QWidget*)> action, int delayMs = 0) {
  QTimer::singleShot(delayMs, [action] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    action(modal);
  });
}

std::vector<std::string> Texts(const rbui::CRecordingUi& ui) {
  std::vector<std::string> out;
  for (const auto& m : ui.messages) out.push_back(m.caption + ":" + m.text);
  return out;
}

class TallyRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rbuitest::App();
    t.AddLines(kLines);
    CCtrlDBWorkFolder work;
    work.m_strFolder = t.fx.ProgramFolder();
    ASSERT_TRUE(work.StoreFolder(t.fx.ProjectFolder()));
    ASSERT_TRUE(app.StartUp(t.fx.ProgramFolder()));
    ui.messages.clear();
  }

  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  CTakeoffFixture t;
  CTakeoffApp app;
};

TEST_F(TallyRunTest, StartUpLoadsTheProjectBehindTheProgressPopup) {
  EXPECT_EQ(app.ProjectFolder, t.fx.ProjectFolder());
  EXPECT_EQ(app.Floors.Count, 51);
  EXPECT_EQ(app.Condition.FloorEndIdx, 50);
  EXPECT_EQ(app.Masters.Stock.Count, 18);
  ASSERT_FALSE(ui.progresses.empty());
  const auto& p = ui.progresses.front();
  EXPECT_EQ(p.titles, std::vector<std::string>{"集計機能"});
  EXPECT_EQ(p.messages.front(), "起動中．．．階層データロード中");
  EXPECT_EQ(p.messages.back(), "起動中．．．検索条件のロード中");
  EXPECT_TRUE(p.closed);

  CCtrlDBWorkFolder work;
  work.m_strFolder = t.fx.ProgramFolder();
  ASSERT_TRUE(work.StoreFolder(""));
  CTakeoffApp none;
  EXPECT_FALSE(none.StartUp(t.fx.ProgramFolder()));
}

TEST_F(TallyRunTest, RunFromTheMenuGivesTheEngineResults) {
  t.AddOldResults(2);
  CDlgTakeoffMenu menu(app);
  menu.show();
  menu.m_run->click();  // "集計を開始しますか？" is answered Yes; the run window runs modally
  // Three of the fixture's lines are left out and three of its rows find no stock length; the
  // notice says so.
  EXPECT_EQ(Texts(ui), (std::vector<std::string>{"確認:集計を開始しますか？",
                                                 "確認:" + TakeoffEndMessage(kExpectedEndCounts)}));
  EXPECT_FALSE(menu.isVisible());  // the menu closes after a run
  EXPECT_EQ(t.Results(), kExpectedResults);
  EXPECT_EQ(t.Logs(), kExpectedLogs);
}

// A project without stock lengths in use (a fresh one): the run ends with the number of rows
// that got none and where to set them, instead of a plain "集計作業終了！".
TEST_F(TallyRunTest, EndNoticeCountsTheRowsWithoutStockLength) {
  CDbConnection::Get(t.fx.ProjectDb())->Exec("DELETE FROM [StockList]");
  CTakeoffApp fresh;  // the stock lengths in use are read at start-up
  ASSERT_TRUE(fresh.StartUp(t.fx.ProgramFolder()));
  ui.messages.clear();
  CDlgTakeoffMenu menu(fresh);
  menu.show();
  menu.m_run->click();
  int noStock = 0;
  for (const std::string& log : t.Logs())
    noStock += log.find("定尺設定不良（在庫認識）") != std::string::npos &&
               log.find("に使用する定尺がありません]") != std::string::npos;
  ASSERT_GT(noStock, 3);
  ASSERT_EQ(ui.messages.size(), 2u);
  const std::string& notice = ui.messages.back().text;
  CTakeoffEndCounts counts = kExpectedEndCounts;
  // Without a stock-use entry the 15,000 mm row is one of them; the row of a size that is not
  // in the masters is counted apart.
  counts.NoStockUseRows = noStock;
  counts.NoStockLengthRows = noStock + counts.UnknownSizeRows;
  counts.OverlongRows = 0;
  // A row without stock lengths in use does not come to its lines' stock code.
  counts.BadStockCodeRows = 0;
  EXPECT_EQ(notice, TakeoffEndMessage(counts));
  EXPECT_NE(notice.find(std::to_string(noStock) + " 件"), std::string::npos) << notice;
  EXPECT_NE(notice.find("使用材設定"), std::string::npos);
  EXPECT_EQ(TakeoffEndMessage({}), "集計作業終了！");
}

// The notice counts the lines the run leaves out (a 500-piece line of a kind that is not
// loaded: about 10.7 t) and the rows it cannot weigh apart, each count that of its log rows,
// and says where the log is seen.
TEST_F(TallyRunTest, EndNoticeCountsTheLinesLeftOut) {
  const int first = static_cast<int>(kLines.size()) + 1;
  t.AddLines({
      {9999, 3, 24, 5, 10, 9, 0, kSD345, 0, kD25, kStraight, 5400, {5400}, 500, -1, 0, 0, 0},
      {kBeam, 3, 24, 5, 10, 9, 0, kSD345, 0, kD25, kStraight, 3008, {3008}, 1500000000, -1, 0,
       0, 0},
      {kBeam, 3, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 3000, {3000}, -2, -1, 0, 0, 0},
  });
  CDlgTakeoffMenu menu(app);
  menu.show();
  menu.m_run->click();
  // The fixture's three lines and two of these; the row of 1,500,000,000 pieces apart.
  ASSERT_EQ(ui.messages.size(), 2u);
  const std::string& notice = ui.messages.back().text;
  CTakeoffEndCounts counts = kExpectedEndCounts;
  ++counts.NoKindLines;
  counts.BadCountLines = 1;
  counts.UnweighableRows = 1;
  EXPECT_EQ(notice, TakeoffEndMessage(counts));
  EXPECT_EQ(notice.rfind("集計作業終了！", 0), 0u) << notice;
  EXPECT_NE(notice.find("加工明細が 5 件"), std::string::npos) << notice;
  EXPECT_NE(notice.find("集計結果が 1 件あります（重量算出不能）"), std::string::npos) << notice;
  EXPECT_NE(notice.find("「動作確認」"), std::string::npos) << notice;
  const auto logs = t.Logs();
  for (const std::string& row :
       {rbtext::Format("1002 3 1014 集計対象外（部位異常）[登録番号 %06d]", first),
        rbtext::Format("1002 3 1007 重量算出不能(1005)(単重   3.9800)-[3008-1500000000]"
                       "[加工明細 登録番号 %06d から SD345 D25]",
                       first + 1),
        rbtext::Format("1002 3 1007 集計対象外（本数異常）[登録番号 %06d]", first + 2)})
    EXPECT_EQ(std::count(logs.begin(), logs.end(), row), 1) << row;
  for (const std::string& r : t.Results())
    EXPECT_EQ(r.find(" 1007 3 "), std::string::npos) << "left out, not stored: " << r;
}

TEST_F(TallyRunTest, AnsweringNoStartsNothing) {
  CDlgTakeoffMenu menu(app);
  menu.show();
  ui.QueueAnswer(rbui::Answer::No);
  menu.m_run->click();
  EXPECT_TRUE(menu.isVisible());
  EXPECT_TRUE(t.Results().empty());
}

// A project whose permission bits let no one write it (its file, or its folder) is read-only
// for the take-off whoever runs it, the superuser too (the test's user in the sandbox): the start
// tells it and completes nothing of an older project, and 集計実行 refuses before it asks or
// starts, naming the file and why as 計算実行 does. The file keeps its bytes and no lock file is
// made beside it.
TEST_F(TallyRunTest, AProjectNoOneMayWriteIsToldAtStartAndItsRunRefused) {
  t.AddOldResults(2);
  const auto results = t.Results();
  const std::string file = t.fx.ProjectDb(), folder = t.fx.ProjectFolder();
  const struct {
    const char* name;
    mode_t file, folder;
    const char* reason;
  } cases[] = {
      {"file no one may write", 0444, 0755, kReasonFileNotWritable},
      {"folder no one may write", 0644, 0555, kReasonFolderNotWritable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDbConnection::Get(file)->Exec("DROP TABLE IF EXISTS [MethodAll]");  // an older project
    CDbConnection::ReleaseAll();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().filename().string().front() == '.') std::filesystem::remove(entry.path());
    ::chmod(file.c_str(), c.file);
    ::chmod(folder.c_str(), c.folder);
    std::ifstream in(file, std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(in), {}};
    ui.messages.clear();
    CTakeoffApp started;
    ASSERT_TRUE(started.StartUp(t.fx.ProgramFolder()));
    CDlgTakeoffMenu menu(started);
    menu.show();
    menu.m_run->click();
    std::vector<std::string> told;
    for (const auto& m : ui.messages) told.push_back(m.text);
    EXPECT_EQ(told, (std::vector<std::string>{
                        rbtext::Format(kMsgProjectNotSavable, file.c_str(), c.reason),
                        rbtext::Format(rbtakeoff::kMsgTakeoffNotSavable, file.c_str(),
                                       c.reason)}));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionError);
    EXPECT_TRUE(menu.isVisible()) << "the menu stays for another choice";
    std::ifstream again(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before) << "nothing written";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    ::chmod(folder.c_str(), 0755);
    ::chmod(file.c_str(), 0644);
    EXPECT_FALSE(CDbConnection::Get(file)->TableExists("MethodAll"));
    EXPECT_EQ(t.Results(), results);
  }
}

TEST_F(TallyRunTest, FailedRunShowsTheErrorAndKeepsThePreviousResults) {
  t.AddOldResults(2);
  const auto before = t.Results();
  CDbConnection::Get(t.fx.ProjectDb())
      ->Exec(
          "CREATE TRIGGER fail_write BEFORE INSERT ON [AmountResult] "
          "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  CDlgTakeoffMenu menu(app);
  testing::internal::CaptureStderr();
  menu.m_run->click();
  const std::string err = testing::internal::GetCapturedStderr();
  // The reason is in the window, in the shared wording of a database failure with the trigger's
  // own words, and the engine's text on standard error.
  const std::string text = Texts(ui).back();
  EXPECT_EQ(text.rfind("異常終了:集計作業の中断\n何らかのエラーが発生しています！\n", 0), 0u)
      << text;
  EXPECT_NE(text.find(dbtest::TriggerRefusal(t.fx.ProjectDb(), "[AmountResult]", "disk full")),
            std::string::npos)
      << text;
  EXPECT_NE(err.find("disk full"), std::string::npos) << err;
  EXPECT_EQ(t.Results(), before);
}

// A stored setting the run goes by that cannot be read (a column of its table's first layout
// dropped, a value not of its column's kind) is told with the setting, the file and the damage
// on the program's next start: the floors and the condition at the start, the modes when
// 集計実行 runs. Nothing
// goes on with the defaults or zeros (an end number read as 0 once left every line out, the
// merged mode stored here would give other rows) and nothing is written: the results, the log
// and the setting's row stay as they were.
TEST_F(TallyRunTest, ASettingThatCannotBeReadIsToldAndNothingIsWritten) {
  const struct {
    const char* name;
    const char* table;
    const char* spoil;
    const char* told;
    const char* setting;
  } cases[] = {
      {"modes, a column dropped", "[AmountMode]", "ALTER TABLE [AmountMode] DROP COLUMN [UpMode]",
       "[AmountMode] に列 [UpMode]", "集計モード"},
      {"modes, texts", "[AmountMode]", "UPDATE [AmountMode] SET [Mode] = '見下', [UpMode] = 'one'",
       "の列 [Mode] の値が壊れています", "集計モード"},
      {"condition, a column dropped", "[SearchMode]",
       "ALTER TABLE [SearchMode] DROP COLUMN [EndRcdNo]", "[SearchMode] に列 [EndRcdNo]", "検索条件"},
      {"condition, a text end number", "[SearchMode]", "UPDATE [SearchMode] SET [EndRcdNo] = 'abc'",
       "の列 [EndRcdNo] の値が壊れています（整数ではありません）。", "検索条件"},
      // Lines would be counted on floors of no name and the condition's floors chosen from none.
      {"floors, a text level", "[FloorInfo]",
       "INSERT INTO [FloorInfo] ([Index], [FloorName], [FloorLevel]) VALUES (1, '1F', '4m')",
       "の列 [FloorLevel] の値が壊れています（整数ではありません）。", "階層情報"},
      // Lines would be cut from no stock length of their grade and size.
      {"stock in use, a text length", "[StockList]",
       "INSERT INTO [StockList] VALUES (1001, 1003, '4m', 1)",
       "の列 [Length] の値が壊れています（整数ではありません）。", "使用材料"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTakeoffFixture f;
    f.AddLines(kLines);
    f.AddOldResults(2);
    f.SetModes({0, 0, 0, 0, 1, 0});  // merged
    CSearchCondition stored;
    InitSearchCondition(&stored);
    CCtrlDBSerachMode condition;
    condition.m_strFolder = f.fx.ProjectFolder();
    ASSERT_TRUE(condition.SaveCondition(&stored, app.Masters.Parts));
    CCtrlDBWorkFolder work;
    work.m_strFolder = f.fx.ProgramFolder();
    ASSERT_TRUE(work.StoreFolder(f.fx.ProjectFolder()));
    CDbConnection::Get(f.fx.ProjectDb())->Exec(c.spoil);
    CDbConnection::ReleaseAll();  // the program's start reaches the project afresh
    auto db = CDbConnection::Get(f.fx.ProjectDb());
    auto rows = [&] { return dbtest::TableTexts(*db, c.table); };
    const auto rowsBefore = rows();
    const auto resultsBefore = f.Results();
    const auto logsBefore = f.Logs();
    ui.messages.clear();

    std::string told;
    CTakeoffApp started;
    try {
      ASSERT_TRUE(started.StartUp(f.fx.ProgramFolder()));
      CDlgTakeoffMenu menu(started);
      menu.m_run->click();  // "集計を開始しますか？" answered Yes
      ASSERT_EQ(ui.messages.size(), 2u);
      told = ui.messages.back().text;
      EXPECT_EQ(told.rfind("集計作業の中断\n何らかのエラーが発生しています！\n", 0), 0u) << told;
    } catch (const rbapp::CStartFailure& e) {
      told = e.what();
    }
    EXPECT_NE(told.find(std::string(c.setting) + "を読めません。\n" + f.fx.ProjectDb()),
              std::string::npos)
        << told;
    EXPECT_NE(told.find(c.told), std::string::npos) << told;
    EXPECT_EQ(f.Results(), resultsBefore);
    EXPECT_EQ(f.Logs(), logsBefore);
    EXPECT_EQ(rows(), rowsBefore);
  }
}

TEST_F(TallyRunTest, ResetThatCannotReachTheTableSaysSo) {
  CDlgTakeoffMenu menu(app);
  t.AddOldResults(2);
  menu.m_reset->click();
  EXPECT_TRUE(t.Results().empty());
  EXPECT_EQ(Texts(ui), std::vector<std::string>{"確認:集計結果を初期化しますか？"});

  CDbConnection::Get(t.fx.ProjectDb())->Exec("DROP TABLE [AmountResult]");
  menu.m_reset->click();
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[2].caption, "エラー");
  EXPECT_EQ(ui.messages[2].text.rfind("集計結果を初期化できませんでした！", 0), 0u);
}

TEST_F(TallyRunTest, SearchDialogRegistersAConditionForTheNextRun) {
  CDlgTakeoffMenu menu(app);
  OnNextModal([](QWidget* w) {
    auto* d = static_cast<CDlgSearchSetting*>(w);
    d->m_floorStart->setCurrentIndex(4);
    d->m_floorEnd->setCurrentIndex(5);
    d->m_dateStart[0]->clear();  // no start date
    d->m_dateStart[1]->clear();
    d->m_dateStart[2]->clear();
    d->m_dateEnd[1]->setText("13");  // refused: month 13
    d->m_register->click();
    EXPECT_TRUE(d->isVisible());
    d->m_dateEnd[1]->setText("03");
    d->m_dateEnd[2]->setText("31");
    d->m_dateEnd[3]->setText("17");
    d->m_dateEnd[0]->setText("30");
    d->m_register->click();  // "登録しますか？" answered Yes
  });
  menu.m_search->click();
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].caption, "入力エラー");
  EXPECT_EQ(ui.messages[1].text, "登録しますか？");
  EXPECT_EQ(app.Condition.FloorStartIdx, 4);
  EXPECT_EQ(app.Condition.DateYYStart, -1);
  EXPECT_EQ(app.Condition.DateMMEnd, 3);
  EXPECT_EQ(app.Condition.DateHHEnd, 17);
  CCtrlDBSerachMode rs;
  rs.m_strFolder = t.fx.ProjectFolder();
  CSearchCondition saved;
  ASSERT_TRUE(rs.LoadCondition(&saved, app.Masters.Parts, nullptr, dbtest::NoFault()));
  EXPECT_EQ(saved, app.Condition);

  // Shown again as typed, and registering unchanged stores the same values.
  CDlgSearchSetting again(t.fx.ProjectFolder(), app.Floors, app.Masters.Parts,
                          CDlgSearchSetting::EStart::TakeoffModes);
  EXPECT_EQ(again.m_dateEnd[1]->text(), "03");
  EXPECT_EQ(again.m_dateEnd[2]->text(), "31");
  EXPECT_EQ(again.m_dateEnd[3]->text(), "17");
  EXPECT_EQ(again.m_dateStart[0]->text(), "");
  again.m_register->click();
  ASSERT_TRUE(rs.LoadCondition(&saved, app.Masters.Parts, nullptr, dbtest::NoFault()));
  EXPECT_EQ(saved, app.Condition);
}

TEST_F(TallyRunTest, SearchDialogThatCannotSaveStaysOpen) {
  CDbConnection::Get(t.fx.ProjectDb())->Exec("DROP TABLE [SearchMode]");
  CDlgSearchSetting d(t.fx.ProjectFolder(), app.Floors, app.Masters.Parts,
                      CDlgSearchSetting::EStart::Takeoff);
  d.show();
  d.m_register->click();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.result(), 0);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].caption, "エラー");
}

TEST_F(TallyRunTest, SearchDialogStartsAsEachProgramNeeds) {
  CSearchCondition stored;
  InitSearchCondition(&stored);
  stored.AnyCodeStart = 5;
  CCtrlDBSerachMode rs;
  rs.m_strFolder = t.fx.ProjectFolder();
  ASSERT_TRUE(rs.SaveCondition(&stored, app.Masters.Parts));
  const rbtime::LocalDateTime today = rbtime::LocalNow();

  CDlgSearchSetting takeoff(t.fx.ProjectFolder(), app.Floors, app.Masters.Parts,
                            CDlgSearchSetting::EStart::Takeoff);
  EXPECT_EQ(takeoff.Condition().DateYYStart, today.year % 100);
  EXPECT_EQ(takeoff.Condition().AnyCodeStart, -1);  // the menu copies its own condition over
  CDlgSearchSetting output(t.fx.ProjectFolder(), app.Floors, app.Masters.Parts,
                           CDlgSearchSetting::EStart::QuantityOutput);
  EXPECT_EQ(output.Condition(), stored);
  EXPECT_EQ(output.m_codeStart->text(), "005");

  // "全解除" gives the defaults, not today's date.
  takeoff.m_clearAll->click();
  CSearchCondition defaults;
  InitSearchCondition(&defaults);
  EXPECT_EQ(takeoff.Condition(), defaults);
  EXPECT_EQ(takeoff.m_floorEnd->currentIndex(), 50);
  EXPECT_EQ(takeoff.m_dateStart[0]->text(), "");
}

// The search window names the kinds a condition was saved for: one a program that stores no
// codes saved under the master before 廊下 and ベランダ shows 桁梁 and 柱(ネジ) once the master is
// completed, and registers them with their codes; a kind the master lacks shows blank and stays
// chosen until its slot is cleared.
TEST_F(TallyRunTest, SearchWindowShowsTheKindsAConditionWasSavedFor) {
  dbtest::MakeOlderMaster(t.fx.ControlDb());
  t.AddLines({{1607, 1, 24, 5, 10, 9, 0, kSD345, 0, kD13, kStraight, 2550, {2550}, 2, -1, 2, 0, 0}});
  CSearchCondition c;
  InitSearchCondition(&c);
  c.PartCode[0] = 1607;
  c.PartCode[1] = 1904;
  c.PartIndexEx[1] = 1;
  c.PartCode[2] = 7777;
  CCtrlDBSerachMode rs;
  rs.m_strFolder = t.fx.ProjectFolder();
  ASSERT_TRUE(rs.SaveCondition(&c, dbtest::LoadedMaster(t.fx.ProgramFolder())));
  dbtest::ForgetKindCodes(t.fx.ProjectDb());
  ASSERT_TRUE(UpdateMemberKindMaster(t.fx.ProgramFolder()));
  const std::vector<CPartInfoEntry> grown = dbtest::LoadedMaster(t.fx.ProgramFolder());

  CDlgSearchSetting shown(t.fx.ProjectFolder(), app.Floors, grown,
                          CDlgSearchSetting::EStart::QuantityOutput);
  EXPECT_EQ(shown.m_part[0]->currentText(), "桁梁");
  EXPECT_EQ(shown.m_part[1]->currentText(), "柱(ネジ)");
  EXPECT_TRUE(shown.m_partEx[1]->isChecked());
  EXPECT_EQ(shown.m_part[2]->currentIndex(), -1);
  CSearchCondition expected = c;
  expected.PartCode[2] = -1;  // stored by position alone, it named no kind
  EXPECT_EQ(shown.Condition(), expected);

  // Registered, the kinds keep their codes; a code the master lacks stays until cleared.
  expected.PartCode[2] = 7777;
  shown.SetCondition(expected);
  EXPECT_EQ(shown.m_part[2]->currentIndex(), -1);
  shown.m_register->click();
  CSearchCondition saved;
  ASSERT_TRUE(rs.LoadCondition(&saved, grown, nullptr, dbtest::NoFault()));
  EXPECT_EQ(saved, expected);
  EXPECT_EQ(rs.m_Parts.Code[0], 1607);
  shown.m_partClear[2]->click();
  shown.m_register->click();
  ASSERT_TRUE(rs.LoadCondition(&saved, grown, nullptr, dbtest::NoFault()));
  EXPECT_EQ(saved.PartCode[2], -1);
  EXPECT_EQ(saved.PartCode[0], 1607);
}

// A project of 5,000 detail lines over 100 cells (beams and slabs on floors 0..49), written
// twice: the run without a window goes over one copy, the run window over the other.
std::vector<CLineSpec> ManyLines() {
  std::vector<CLineSpec> lines;
  lines.reserve(5000);
  for (int i = 0; i < 5000; ++i) {
    const bool slab = i % 2 == 1;
    const int length = 1000 + 50 * ((i * 7) % 60);
    const int kind = (i / 100) % 3;  // D13 and D25 of SD345, D10 of SD295A
    const int mat = kind == 2 ? kSD295A : kSD345;
    const int size = kind == 0 ? kD13 : kind == 1 ? kD25 : kD10;
    const int sum = 1 + i % 5;
    lines.push_back({slab ? kSlab : kBeam, (i / 2) % 50, 24, 5, 10, 9 + (i / 1000) % 2, 0, mat, 0,
                     size, kStraight, length, {length}, sum, -1, sum, 0, 0});
  }
  return lines;
}

// Message boxes answered from the script, and a check run while the stop question is open.
class CAskingUi : public rbui::CRecordingUi {
 public:
  std::function<void()> whileAsked;
  rbui::Answer MessageBox(const std::string& text, const std::string& caption,
                          rbui::Buttons buttons, rbui::Icon icon) override {
    if (whileAsked && text == "集計作業を中断しますか？") whileAsked();
    return CRecordingUi::MessageBox(text, caption, buttons, icon);
  }
};

class TallyRunWindowTest : public ::testing::Test {
 protected:
  struct CProject {
    CTakeoffFixture t;
    CTakeoffApp app;
    void Prepare(const std::vector<CLineSpec>& lines) {
      t.AddLines(lines);
      CCtrlDBWorkFolder work;
      work.m_strFolder = t.fx.ProgramFolder();
      ASSERT_TRUE(work.StoreFolder(t.fx.ProjectFolder()));
      ASSERT_TRUE(app.StartUp(t.fx.ProgramFolder()));
    }
  };

  void SetUp() override {
    rbuitest::App();
    const auto lines = ManyLines();
    reference.Prepare(lines);
    windowed.Prepare(lines);
    ui.messages.clear();
  }

  // The rows of the run driven to its end without a window.
  void RunReference() {
    CTakeoffDbStore store(reference.app.ProgramFolder, reference.app.ProjectFolder);
    CTakeoffRun run(reference.app.Masters, reference.app.Condition, store);
    run.RunToEnd();
    ASSERT_FALSE(run.Failed()) << run.ErrorMessage();
    ASSERT_GT(run.NextRecordNo(), 100);
  }

  // Shows the window (no modal loop) and spins the event loop until `until` holds.
  static bool Spin(const std::function<bool()>& until) {
    for (int i = 0; i < 200000 && !until(); ++i) QCoreApplication::processEvents();
    return until();
  }

  CAskingUi ui;
  rbui::CScopedUi installed{ui};
  CProject reference, windowed;
};

TEST_F(TallyRunWindowTest, WindowGivesTheRowsOfTheRunWithoutWindow) {
  RunReference();
  rbtakeoff::CDlgTakeoffRun dialog(windowed.app);
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(Texts(ui), std::vector<std::string>{"確認:集計作業終了！"});
  EXPECT_EQ(windowed.t.Results(), reference.t.Results());
  EXPECT_EQ(windowed.t.Logs(), reference.t.Logs());
}

TEST_F(TallyRunWindowTest, StopQuestionHoldsTheStepsAndNoGoesOn) {
  RunReference();
  rbtakeoff::CDlgTakeoffRun dialog(windowed.app);
  dialog.Pacer().SetSliceMs(0);  // one step per slice, so the cancel comes mid-run
  dialog.show();
  ASSERT_TRUE(Spin([&] { return dialog.Run().NextRecordNo() > 50; }));
  ASSERT_FALSE(dialog.Run().IsOver());

  long stepsAsked = -1;
  ui.whileAsked = [&] {
    stepsAsked = dialog.Pacer().Steps();
    const std::string text = dialog.Run().Text();
    QTest::qWait(80);  // the event loop runs; no slice may
    EXPECT_EQ(dialog.Pacer().Steps(), stepsAsked);
    EXPECT_EQ(dialog.Run().Text(), text);
  };
  ui.QueueAnswer(rbui::Answer::No);
  dialog.m_cancel->click();
  EXPECT_GE(stepsAsked, 0) << "the question was not asked";
  ui.whileAsked = nullptr;

  ASSERT_TRUE(Spin([&] { return !dialog.isVisible(); }));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Texts(ui), (std::vector<std::string>{"確認:集計作業を中断しますか？",
                                                 "確認:集計作業終了！"}));
  EXPECT_EQ(windowed.t.Results(), reference.t.Results());
  EXPECT_EQ(windowed.t.Logs(), reference.t.Logs());
}

TEST_F(TallyRunWindowTest, StopAnsweredYesBetweenSlicesKeepsThePreviousResults) {
  windowed.t.AddOldResults(3);
  const auto before = windowed.t.Results();
  rbtakeoff::CDlgTakeoffRun dialog(windowed.app);
  dialog.Pacer().SetSliceMs(0);
  dialog.show();
  ASSERT_TRUE(Spin([&] { return dialog.Run().NextRecordNo() > 50; }));
  ui.QueueAnswer(rbui::Answer::Yes);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(dialog.Run().Cancelled());
  EXPECT_FALSE(dialog.Pacer().IsRunning());
  EXPECT_EQ(Texts(ui), std::vector<std::string>{"確認:集計作業を中断しますか？"});
  EXPECT_EQ(windowed.t.Results(), before);
}

// The stop question holds no lock while it is open (a held write lock would make a batch
// writing meanwhile lose its runs): another program writes at once, and its lines (appended
// after the read) leave the take-off as it would have been without them.
TEST_F(TallyRunWindowTest, AnotherProgramWritesWhileTheStopQuestionIsOpen) {
  RunReference();
  rbtakeoff::CDlgTakeoffRun dialog(windowed.app);
  dialog.Pacer().SetSliceMs(0);
  dialog.show();
  ASSERT_TRUE(Spin([&] { return dialog.Run().NextRecordNo() > 50; }));
  ASSERT_FALSE(dialog.Run().IsOver());

  bool wrote = false;
  ui.whileAsked = [&] {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(windowed.t.fx.ProjectDb().c_str(), &other, SQLITE_OPEN_READWRITE,
                              nullptr),
              SQLITE_OK);
    // No waiting: the lock must be free.
    wrote = sqlite3_exec(other,
                         "BEGIN IMMEDIATE; INSERT INTO [ProcData] ([RcdNo], [PartCode], "
                         "[FloorIndex], [MatrialCode], [SizeCode], [TypeCode], [TotalLength], "
                         "[SumPiece]) VALUES (90001, 1007, 3, 1003, 1001, 1001, 2000, 9); COMMIT",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(other);
  };
  ui.QueueAnswer(rbui::Answer::No);
  dialog.m_cancel->click();
  ui.whileAsked = nullptr;
  EXPECT_TRUE(wrote) << "the question held the write lock";
  ASSERT_TRUE(Spin([&] { return !dialog.isVisible(); }));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(windowed.t.Results(), reference.t.Results());
  EXPECT_EQ(windowed.t.Logs(), reference.t.Logs());
}

TEST_F(TallyRunWindowTest, WindowSaysItWaitsForABatchAndCanBeStopped) {
  windowed.t.AddOldResults(3);
  const auto before = windowed.t.Results();
  rbdb::CCalcMarker batch =
      rbdb::CCalcMarker::ForBatch(windowed.t.fx.ProjectFolder(), "BeamLayout");
  ASSERT_TRUE(batch.TryHold());
  {
    rbtakeoff::CDlgTakeoffRun dialog(windowed.app);
    dialog.show();
    ASSERT_TRUE(Spin([&] { return dialog.m_text->text() == "一括計算の終了待ち．．．"; }));
    QTest::qWait(50);
    EXPECT_TRUE(dialog.Pacer().IsRunning());
    EXPECT_EQ(dialog.Run().State(), CTakeoffRun::kCheckArea);
    ui.QueueAnswer(rbui::Answer::Yes);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_EQ(windowed.t.Results(), before);
  EXPECT_TRUE(windowed.t.Logs().empty());

  // Once the batch ends, a waiting window goes on by itself.
  RunReference();
  rbtakeoff::CDlgTakeoffRun dialog(windowed.app);
  dialog.show();
  ASSERT_TRUE(Spin([&] { return dialog.Run().Waiting(); }));
  batch.Release();
  ASSERT_TRUE(Spin([&] { return !dialog.isVisible(); }));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(windowed.t.Results(), reference.t.Results());
}

}  // namespace
