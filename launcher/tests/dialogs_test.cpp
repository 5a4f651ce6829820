// The launcher's windows on the offscreen platform: what the buttons and keys do, with stand-in
// programs in a test program folder and the message boxes answered by a recorder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

#include "common/db/batchreport.h"
#include "common/db/ctrltables.h"
#include "common/db/database.h"
#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "common/db/startcheck.h"
#include "common/platform/testing/otheruser.h"
#include "common/platform/testing/runningprogram.h"
#include "common/platform/text.h"
#include "common/ui/tests/qtapp.h"
#include "launcher/dlgcalcrun.h"
#include "launcher/dlgtopmenu.h"
#include "launcher/menus.h"
#include "launcher/tests/launcherfixture.h"
#include "common/db/testing/nofault.h"

namespace rblaunch {
namespace {

class LauncherDialogTest : public rblaunchtest::CLauncherFixture {
 protected:
  LauncherDialogTest() { rbuitest::App(); }
  static bool WaitQt(const std::function<bool()>& done, int timeoutMs = 8000) {
    return QTest::qWaitFor(done, timeoutMs);
  }
  // Keys within 150 ms of opening are guarded in some menus; the fake clock is past that.
  void Settle(rbui::CSuiteDialog& dialog) {
    dialog.SetKeyClock(clock.Fn());
    clock.Advance(1000);
    dialog.show();
  }
  static void Key(QWidget& dialog, Qt::Key key) {
    QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key);
  }
  rbuitest::CFakeClock clock;
};

TEST_F(LauncherDialogTest, TopMenuOpensWithoutProjectAndEnablesItAfterThePicker) {
  InstallStandIn("ProjectPicker");
  CCtrlDBWorkFolder work;
  work.m_strFolder = project.ProgramFolder();
  ASSERT_TRUE(work.StoreFolder(project.ProjectFolder()));
  app.m_strProjectFolder.clear();

  CDlgTopMenu menu(app);
  Settle(menu);
  EXPECT_EQ(work.GetFolder(dbtest::NoFault()), "") << "opening clears the current project";
  for (int id : {1011, 1012, 1009}) EXPECT_FALSE(menu.Button(id)->isEnabled()) << id;
  Key(menu, Qt::Key_F5);
  Key(menu, Qt::Key_F9);
  EXPECT_TRUE(ui.events.empty()) << "F5 and F9 do nothing without a project";

  Key(menu, Qt::Key_F3);
  ASSERT_TRUE(WaitQt([&] { return Log().size() == 2; }));
  ASSERT_TRUE(work.StoreFolder(project.ProjectFolder()));
  ASSERT_TRUE(WaitQt([&] { return menu.Button(1011)->isEnabled(); }));
  for (int id : {1011, 1012, 1009}) EXPECT_TRUE(menu.Button(id)->isEnabled()) << id;
  EXPECT_EQ(menu.Edit(1015)->text().toStdString(), project.ProjectFolder());
}

TEST_F(LauncherDialogTest, TopMenuExitAsksFirst) {
  CDlgTopMenu menu(app);
  Settle(menu);
  ui.QueueAnswer(rbui::Answer::No);
  Key(menu, Qt::Key_Escape);
  EXPECT_TRUE(menu.isVisible());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "終了していいですか？");
  EXPECT_EQ(ui.messages[0].caption, "トップメニュー");
  ui.QueueAnswer(rbui::Answer::Yes);
  menu.Button(2)->click();
  EXPECT_FALSE(menu.isVisible());
}

TEST_F(LauncherDialogTest, MenuIgnoresEveryCommandWhileItsChildRuns) {
  InstallStandIn("BeamLayout");
  InstallStandIn("ColumnLayout");
  SetSleep(400);
  CDlgStructMenu menu(app);
  Settle(menu);
  menu.Button(1043)->click();
  menu.Button(1043)->click();
  clock.Advance(200);
  Key(menu, Qt::Key_F6);          // another program of the same menu
  Key(menu, Qt::Key_Escape);      // and its close
  EXPECT_TRUE(menu.isVisible());
  ASSERT_TRUE(WaitQt([&] { return !menu.Child().IsBusy(); }));
  EXPECT_EQ(Log(), (std::vector<std::string>{"start BeamLayout.EXE", "end BeamLayout.EXE"}));
  EXPECT_EQ(ui.beeps, 1);

  SetSleep(0);
  menu.Button(1043)->click();
  ASSERT_TRUE(WaitQt([&] { return Log().size() == 4; }));
  ASSERT_TRUE(WaitQt([&] { return !menu.Child().IsBusy(); }));
  Key(menu, Qt::Key_Escape);
  EXPECT_FALSE(menu.isVisible());
}

TEST_F(LauncherDialogTest, StructureMenuDropsARepeatedFunctionKey) {
  InstallStandIn("FootingLayout");
  CDlgStructMenu menu(app);
  Settle(menu);
  Key(menu, Qt::Key_F3);
  ASSERT_TRUE(WaitQt([&] { return !menu.Child().IsBusy() && Log().size() == 2; }));
  clock.Advance(100);
  Key(menu, Qt::Key_F3);
  QTest::qWait(50);
  EXPECT_EQ(Log().size(), 2u) << "F3 again within 150 ms";
  clock.Advance(100);
  Key(menu, Qt::Key_F3);
  EXPECT_TRUE(WaitQt([&] { return Log().size() == 4; }));
}

TEST_F(LauncherDialogTest, DrawingButtonFollowsItsExecutable) {
  {
    CDlgCalcMenu menu(app);
    Settle(menu);
    EXPECT_FALSE(menu.Button(4)->isEnabled());
    Key(menu, Qt::Key_F5);
    EXPECT_TRUE(ui.events.empty()) << "F5 does nothing at all when BarSheets is missing";
  }
  InstallStandIn("BarSheets");
  CDlgCalcMenu menu(app);
  Settle(menu);
  EXPECT_TRUE(menu.Button(4)->isEnabled());
  Key(menu, Qt::Key_F5);
  EXPECT_TRUE(WaitQt([&] { return Log().size() == 2; }));
}

TEST_F(LauncherDialogTest, AuxiliaryMenuWithoutProjectKeepsProjectToolsOff) {
  CDlgAuxMenu menu(app, false);
  Settle(menu);
  for (int id : {3, 4, 8, 9}) EXPECT_FALSE(menu.Button(id)->isEnabled()) << id;
  Key(menu, Qt::Key_F8);
  Key(menu, Qt::Key_F9);
  EXPECT_TRUE(ui.events.empty());
  menu.Button(5)->click();  // transfer works without a project; here it is not installed
  EXPECT_EQ(ui.events, (std::vector<std::string>{
                           "beep", "message:システムエラー:プログラム [ProjectShift.EXE] が見つかりません。"}));
}

// Every menu button whose label names a function key runs its command on that key: the labels
// promised keys that nothing mapped (補助機能's データ転送機能 F6 and 加工形状編集 F7).
TEST_F(LauncherDialogTest, EveryFunctionKeyALabelShowsRunsItsButton) {
  const std::vector<std::pair<const char*, std::function<std::unique_ptr<CLauncherMenu>()>>> menus = {
      {"entry", [&] { return std::make_unique<CDlgEntryMenu>(app); }},
      {"calc", [&] { return std::make_unique<CDlgCalcMenu>(app); }},
      {"aux", [&] { return std::make_unique<CDlgAuxMenu>(app, true); }},
      {"extra", [&] { return std::make_unique<CDlgExtraToolsMenu>(app); }},
      {"section", [&] { return std::make_unique<CDlgSectionMenu>(app); }},
      {"struct", [&] { return std::make_unique<CDlgStructMenu>(app); }},
      {"spec", [&] { return std::make_unique<CDlgMemberSpecMenu>(app); }},
  };
  const QRegularExpression keyInLabel(QStringLiteral("\\(\\s*F\\s*(\\d+)\\s*\\)"));
  for (const auto& [name, make] : menus) {
    SCOPED_TRACE(name);
    auto menu = make();
    std::vector<int> ran;
    menu->m_commandRunner = [&](int id) { ran.push_back(id); };
    Settle(*menu);
    int labelled = 0;
    for (QPushButton* button : menu->findChildren<QPushButton*>()) {
      QString label = button->text();
      label.replace(QChar(0x3000), QLatin1Char(' '));
      const auto match = keyInLabel.match(label);
      if (!match.hasMatch()) continue;
      const int id = button->objectName().mid(6).toInt();  // "button<id>"
      ran.clear();
      button->click();
      if (ran.empty()) continue;  // a button without a command (shown, inert)
      ++labelled;
      ran.clear();
      clock.Advance(1000);
      Key(*menu, static_cast<Qt::Key>(Qt::Key_F1 + match.captured(1).toInt() - 1));
      EXPECT_EQ(ran, std::vector<int>{id}) << label.toStdString();
    }
    if (std::string(name) != "extra") { EXPECT_GT(labelled, 0); }  // 特殊編集 shows no keys
  }
}

// 柱一般 (F6) of the member-specific menu starts the suite's own ColumnSpecs on the current
// project: it opens its form and keeps running (a program that could not start would end at
// once), the menu ignores its keys meanwhile, and takes them again once the form is closed.
TEST_F(LauncherDialogTest, MemberSpecificMenuStartsTheSuitesColumnSpecs) {
  CCtrlDBWorkFolder work;
  work.m_strFolder = project.ProgramFolder();
  ASSERT_TRUE(work.StoreFolder(project.ProjectFolder()));
  CDbConnection::ReleaseAll();
  const std::string target = Program("ColumnSpecs.EXE");
  std::filesystem::copy_file(RB_METHODSPECS, target);
  InstallStandIn("OverallSpecs");
  CDlgMemberSpecMenu menu(app);
  Settle(menu);
  Key(menu, Qt::Key_F6);
  EXPECT_EQ(ui.events, std::vector<std::string>{"beep"});
  QTest::qWait(1500);
  ASSERT_TRUE(menu.Child().IsBusy()) << "ColumnSpecs ended on its own";
  EXPECT_EQ(rbtest::ProcessesOf(target).size(), 1u);
  clock.Advance(1000);
  Key(menu, Qt::Key_F3);
  QTest::qWait(100);
  EXPECT_TRUE(Log().empty()) << "a second program started while ColumnSpecs runs";

  EXPECT_EQ(rbtest::EndProcessesOf(target), 1);
  ASSERT_TRUE(WaitQt([&] { return !menu.Child().IsBusy(); }));
  clock.Advance(1000);
  Key(menu, Qt::Key_F3);
  EXPECT_TRUE(WaitQt([&] { return Log().size() == 2; }));
}

TEST_F(LauncherDialogTest, RegistrationMenuCheckKeyOnlyBeeps) {
  CDlgEntryMenu menu(app);
  Settle(menu);
  Key(menu, Qt::Key_F8);
  Key(menu, Qt::Key_F4);
  EXPECT_EQ(ui.events, std::vector<std::string>{"beep"});
}

class CalcRunDialogTest : public LauncherDialogTest {
 protected:
  // The footing program's processes started by the test's process that ended and were not
  // reaped.
  static std::set<pid_t> FootingZombies() {
    std::set<pid_t> zombies;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      std::ifstream stat(entry.path() / "stat");
      std::string line;
      if (!std::getline(stat, line)) continue;
      // "pid (name) state ppid ...": the name may hold blanks, its closing bracket is the last.
      const std::size_t open = line.find('('), close = line.rfind(')');
      if (open == std::string::npos || close == std::string::npos) continue;
      std::istringstream rest(line.substr(close + 1));
      char state = 0;
      pid_t parent = 0;
      if (rest >> state >> parent && state == 'Z' && parent == ::getpid() &&
          line.compare(open + 1, 13, "FootingLayout") == 0)
        zombies.insert(static_cast<pid_t>(std::stoi(line)));
    }
    return zombies;
  }
  CalcRunDialogTest() {
    CCtrlDBProcData line;
    line.m_strFolder = project.ProjectFolder();
    CRecordsetOpen<CCtrlDBProcData> open(line);
    line.AddNew();
    line.m_RcdNo = 1;
    line.Update();
  }
  std::int64_t ProcDataRows() {
    return std::get<std::int64_t>(
        CDbConnection::Get(project.ProjectDb())->QueryValue("SELECT COUNT(*) FROM [ProcData]"));
  }
};

// マルチ's program is not part of the suite: without it the box starts unticked and disabled, so
// a default run shows no "missing program" box; 全選択 leaves it so.
TEST_F(CalcRunDialogTest, BoxesStartTickedAndSelectAllTicksThemAgain) {
  const int ids[] = {1105, 1106, 1095, 1100, 1096, 1097, 1098, 1099, 1103};
  for (const bool installed : {false, true}) {
    SCOPED_TRACE(installed ? "ExtensionInput installed" : "no ExtensionInput");
    if (installed) InstallStandIn("ExtensionInput");
    ui.beeps = 0;
    CDlgCalcRun dialog(app);
    Settle(dialog);
    for (int id : ids) EXPECT_TRUE(dialog.Check(id)->isChecked()) << id;
    EXPECT_EQ(dialog.Check(1102)->isChecked(), installed);
    EXPECT_EQ(dialog.Check(1102)->isEnabled(), installed);
    for (int id : ids) dialog.Check(id)->setChecked(false);
    dialog.Check(1102)->setChecked(false);
    dialog.Button(4)->click();
    for (int id : ids) EXPECT_TRUE(dialog.Check(id)->isChecked()) << id;
    EXPECT_EQ(dialog.Check(1102)->isChecked(), installed);
    EXPECT_EQ(ui.beeps, 1);
  }
}

// The keys the dialog labels beside its buttons did nothing: F6 ticks every box, F12 asks to
// start, F5 opens the stock-length dialog.
TEST_F(CalcRunDialogTest, TheLabelledKeysPressTheirButtons) {
  for (const char* p : {"FootingLayout", "PierLayout", "ColumnLayout", "BeamLayout", "DeckLayout",
                        "PanelLayout"})
    InstallStandIn(p);
  CDlgCalcRun dialog(app);
  Settle(dialog);
  dialog.activateWindow();
  for (int id : {1105, 1095, 1103}) dialog.Check(id)->setChecked(false);
  Key(dialog, Qt::Key_F6);
  for (int id : {1105, 1095, 1103}) EXPECT_TRUE(dialog.Check(id)->isChecked()) << id;

  clock.Advance(1000);
  ui.QueueAnswer(rbui::Answer::No);
  Key(dialog, Qt::Key_F12);
  ASSERT_TRUE(WaitQt([&] { return !dialog.TimerActive(); }));
  ASSERT_FALSE(ui.messages.empty());
  // Every box ticked: 計算結果 empties every line, hand-entered ones too, and the question says so.
  EXPECT_EQ(ui.messages.back().text, std::string(kMsgStartAsk) + "\n" + kMsgStartClearsAll);
  EXPECT_FALSE(dialog.TimerActive());

  clock.Advance(1000);
  QString opened;
  QTimer::singleShot(0, [&opened] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened = modal->metaObject()->className();
      modal->close();
    }
  });
  Key(dialog, Qt::Key_F5);
  EXPECT_EQ(opened, QStringLiteral("rbui::CDlgUsingStock"));
}

TEST_F(CalcRunDialogTest, ConfirmedRunClearsThenStartsThePrograms) {
  for (const char* p : {"FootingLayout", "BeamLayout", "TallyRun"}) InstallStandIn(p);
  SetSleep(60);  // a program started before the previous one ended would show in the log
  CDlgCalcRun dialog(app);
  Settle(dialog);
  for (int id : {1100, 1096, 1098, 1099}) dialog.Check(id)->setChecked(false);
  // Beside the fixture's line of kind 0, lines of a footing, a girder and a column.
  auto db = CDbConnection::Get(project.ProjectDb());
  db->Exec("INSERT INTO [ProcData] ([RcdNo], [PartCode]) VALUES (2, 1001), (3, 1007), (4, 1004)");

  // The ticked member programs are asked first whether they can calculate, all together, told
  // what 初期化 empties before their batches.
  auto checked = [this] {
    std::vector<std::string> log = Log();
    std::sort(log.begin(), log.end());
    std::filesystem::remove(Program("standin.log"));
    return log;
  };
  const std::vector<std::string> checks = {
      "check BeamLayout.EXE [/lines-emptied] [/log-emptied]",
      "check FootingLayout.EXE [/lines-emptied] [/log-emptied]"};
  ui.QueueAnswer(rbui::Answer::No);
  dialog.Button(1)->click();
  ASSERT_TRUE(WaitQt([&] { return !dialog.TimerActive(); }));
  EXPECT_EQ(ProcDataRows(), 4);
  EXPECT_EQ(checked(), checks);

  // "計算結果" with the pier and column programs unticked empties the lines of the kinds the
  // run recalculates only.
  dialog.Button(1)->click();
  ASSERT_TRUE(WaitQt([&] { return ProcDataRows() == 2; }));
  EXPECT_EQ(std::get<std::string>(db->QueryValue(
                "SELECT GROUP_CONCAT(k) FROM (SELECT [PartCode] k FROM [ProcData] ORDER BY [RcdNo])")),
            "0,1004");
  ASSERT_TRUE(WaitQt([&] { return !dialog.TimerActive(); }));
  std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 8u);
  std::sort(log.begin(), log.begin() + 2);  // the checks run together
  EXPECT_EQ(log, (std::vector<std::string>{
                     "check BeamLayout.EXE [/lines-emptied] [/log-emptied]",
                     "check FootingLayout.EXE [/lines-emptied] [/log-emptied]",
                     "start FootingLayout.EXE [1]", "end FootingLayout.EXE",
                     "start BeamLayout.EXE [1]", "end BeamLayout.EXE",
                     "start TallyRun.EXE [1]", "end TallyRun.EXE"}));
  EXPECT_TRUE(dialog.isVisible()) << "the run ends silently; the dialog stays open";
}

// What each check is told 初期化 empties first, by the boxes: every line (the numbering starts
// again) only with every member program ticked, else the calculated lines of the ticked ones.
TEST_F(CalcRunDialogTest, EachCheckIsToldWhatIsEmptiedBeforeItsBatch) {
  for (const char* p : {"FootingLayout", "PierLayout", "ColumnLayout", "BeamLayout", "DeckLayout",
                        "PanelLayout"})
    InstallStandIn(p);
  const struct {
    const char* name;
    bool lines, log, everyProgram;
    const char* switches;
  } cases[] = {
      {"every program, both emptied", true, true, true, " [/every-line-emptied] [/log-emptied]"},
      {"every program, the lines emptied", true, false, true, " [/every-line-emptied]"},
      {"one program, both emptied", true, true, false, " [/lines-emptied] [/log-emptied]"},
      {"one program, the log emptied", false, true, false, " [/log-emptied]"},
      {"nothing emptied", false, false, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Program("standin.log"));
    CDlgCalcRun dialog(app);
    Settle(dialog);
    dialog.Check(1105)->setChecked(c.lines);
    dialog.Check(1106)->setChecked(c.log);
    dialog.Check(1103)->setChecked(false);
    if (!c.everyProgram)
      for (int id : {1100, 1096, 1097, 1098, 1099}) dialog.Check(id)->setChecked(false);
    ui.QueueAnswer(rbui::Answer::No);
    dialog.Button(1)->click();
    ASSERT_TRUE(WaitQt([&] { return !dialog.TimerActive(); }));
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), c.everyProgram ? 6u : 1u);
    for (const std::string& line : log)
      EXPECT_EQ(line.substr(line.find(".EXE") + 4), c.switches) << line;
  }
}

// A check that does not say ready stops the run before its question: nothing is emptied or
// started, and one error box tells each ending with the kind and the program, a data fault with
// the file. A check that does not answer within the wait limit is ended and reaped, and the
// window answers while it waits, its progress showing the kinds still checked.
TEST_F(CalcRunDialogTest, ACheckThatDoesNotSayReadyStopsTheRunBeforeItsQuestion) {
  InstallStandIn("FootingLayout");
  InstallStandIn("TallyRun");
  const std::string notRead =
      BatchStopReportText({EWriteStop::NotRead, 0, 0, project.ProjectDb(),
                           "登録データを読めません。\n他のプログラムを終了してから、もう一度計算してください。"});
  const struct {
    const char* name;
    std::vector<std::pair<const char*, std::string>> env;
    bool uninstall;
    const char* header;
    std::string reason;
  } cases[] = {
      {"ends 1 without a report", {{"RB_STANDIN_CHECK_EXIT", "FootingLayout.EXE=1"}}, false,
       kMsgRunCheckFailedAtStart, rbtext::Format(kMsgRunCheckFailed, "FootingLayout.EXE", 1)},
      {"ends with a signal", {{"RB_STANDIN_CHECK_EXIT", "FootingLayout.EXE=139"}}, false,
       kMsgRunCheckFailedAtStart, rbtext::Format(kMsgRunCheckFailed, "FootingLayout.EXE", 139)},
      {"reports its registrations not read",
       {{"RB_STANDIN_CHECK_EXIT", "FootingLayout.EXE=1"},
        {"RB_STANDIN_REPORT", "FootingLayout.EXE=" + notRead}},
       false, kMsgRunRefusedAtStart,
       "登録データを読めません。\n他のプログラムを終了してから、もう一度計算してください。\n" +
           project.ProjectDb()},
      {"does not answer", {{"RB_STANDIN_CHECK_SLEEP_MS", "20000"}}, false,
       kMsgRunCheckFailedAtStart, rbtext::Format(kMsgRunCheckTimedOut, "FootingLayout.EXE", 1)},
      {"not installed", {}, true, kMsgRunCheckFailedAtStart,
       rbtext::Format(kMsgNotFound, "FootingLayout.EXE")},
  };
  const std::set<pid_t> zombiesBefore = FootingZombies();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [name, value] : c.env) ::setenv(name, value.c_str(), 1);
    if (c.uninstall) std::filesystem::remove(Program("FootingLayout.EXE"));
    std::filesystem::remove(Program("standin.log"));
    ui.messages.clear();
    ui.progresses.clear();
    CDlgCalcRun dialog(app);
    Settle(dialog);
    for (int id : {1100, 1096, 1097, 1098, 1099}) dialog.Check(id)->setChecked(false);
    dialog.Run().m_checkWaitLimit = std::chrono::seconds(1);
    // The window answers while the check runs: a timer of its event loop fires meanwhile.
    bool answered = false;
    QTimer::singleShot(50, &dialog, [&] { answered = dialog.TimerActive(); });
    dialog.Button(1)->click();
    ASSERT_TRUE(WaitQt([&] { return !dialog.TimerActive(); }));
    for (const auto& [name, value] : c.env) ::unsetenv(name);
    if (std::string(c.name) == "does not answer") {
      EXPECT_TRUE(answered) << "the window did not answer while the check ran";
      ASSERT_FALSE(ui.progresses.empty());
      EXPECT_EQ(ui.progresses[0].messages,
                std::vector<std::string>{"確認中．．．計算に使うデータ（基礎）"});
      EXPECT_TRUE(ui.progresses[0].closed);
    }
    std::vector<std::string> told;
    for (const auto& m : ui.messages) told.push_back(m.caption + "\n" + m.text);
    EXPECT_EQ(told, std::vector<std::string>{"エラー\n" + std::string(c.header) +
                                             "\n基礎の計算：" + c.reason});
    EXPECT_EQ(Log(), c.uninstall ? std::vector<std::string>{}
                                 : std::vector<std::string>{
                                       "check FootingLayout.EXE [/lines-emptied] [/log-emptied]"})
        << "only the check ran";
    EXPECT_EQ(ProcDataRows(), 1) << "nothing was emptied";
    if (c.uninstall) InstallStandIn("FootingLayout");
  }
  // The check that did not answer was ended and reaped.
  EXPECT_TRUE(rbtest::ProcessesOf(Program("FootingLayout.EXE")).empty());
  EXPECT_EQ(FootingZombies(), zombiesBefore);
}

// A ticked program that cannot read what every member of its needs (its check reports the
// refusal) stops the run before it asks anything, with 初期化 ticked: nothing is emptied (the
// project keeps its bytes, lines and log), no program runs, and the refusal is told in one box,
// each reason once with the kinds refusing for it. An unticked program is not asked.
TEST_F(CalcRunDialogTest, AProgramThatCannotReadItsSettingsStopsTheRunBeforeAnythingIsEmptied) {
  for (const char* p : {"FootingLayout", "ColumnLayout", "BeamLayout", "TallyRun"})
    InstallStandIn(p);
  CCtrlDBLogControl log;
  log.m_strFolder = project.ProjectFolder();
  CLogEntry entry;
  entry.Document = "前回の計算";
  ASSERT_TRUE(log.AppendLog(&entry));
  const std::string setting = "柱一般仕様を読めません。\n" + project.ProjectDb() +
                              "\nファイルの表 [MethodChain]（行番号 1）の列 [HookRemain] の値が壊れています";
  const std::string report =
      BatchStopReportText({EWriteStop::Refused, 0, 0, project.ProjectDb(), setting});
  const struct {
    const char* name;
    const char* refusing;
    std::vector<int> unticked;
    const char* kinds;  // nullptr: the run is asked for
  } cases[] = {
      {"one program", "ColumnLayout.EXE", {}, "柱"},
      {"two programs for one reason", "ColumnLayout.EXE,BeamLayout.EXE", {}, "柱、梁"},
      {"the refusing program unticked", "ColumnLayout.EXE", {1096}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::setenv("RB_STANDIN_REPORT", (std::string(c.refusing) + "=" + report).c_str(), 1);
    std::string exits = c.refusing;
    for (std::size_t at = exits.find(','); at != std::string::npos; at = exits.find(',', at + 3))
      exits.insert(at, "=2");
    ::setenv("RB_STANDIN_CHECK_EXIT", (exits + "=2").c_str(), 1);
    std::filesystem::remove(Program("standin.log"));
    ui.messages.clear();
    CDlgCalcRun dialog(app);
    Settle(dialog);
    // The programs not installed are not ticked: a ticked one would stop the run too.
    for (int id : {1100, 1098, 1099}) dialog.Check(id)->setChecked(false);
    for (int id : c.unticked) dialog.Check(id)->setChecked(false);
    ASSERT_TRUE(dialog.Check(1105)->isChecked() && dialog.Check(1106)->isChecked());
    std::ifstream in(project.ProjectDb(), std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(in), {}};
    if (c.kinds == nullptr) ui.QueueAnswer(rbui::Answer::No);
    dialog.Button(1)->click();
    ASSERT_TRUE(WaitQt([&] { return !dialog.TimerActive(); }));
    ::unsetenv("RB_STANDIN_REPORT");
    ::unsetenv("RB_STANDIN_CHECK_EXIT");
    std::vector<std::string> told;
    for (const auto& m : ui.messages) told.push_back(m.caption + "\n" + m.text);
    std::vector<std::string> started;
    for (const std::string& line : Log()) started.push_back(line.substr(0, line.find(" [")));
    std::sort(started.begin(), started.end());
    if (c.kinds == nullptr) {
      EXPECT_EQ(told, std::vector<std::string>{std::string(rbui::kCaptionConfirm) + "\n" +
                                               kMsgStartAsk});
      EXPECT_EQ(started, (std::vector<std::string>{"check BeamLayout.EXE",
                                                   "check FootingLayout.EXE"}));
      continue;
    }
    EXPECT_EQ(told, std::vector<std::string>{"エラー\n" + std::string(kMsgRunRefusedAtStart) +
                                             "\n" + c.kinds + "の計算：" + setting});
    EXPECT_EQ(started, (std::vector<std::string>{"check BeamLayout.EXE", "check ColumnLayout.EXE",
                                                 "check FootingLayout.EXE"}))
        << "only the checks ran";
    CDbConnection::ReleaseAll();
    std::ifstream again(project.ProjectDb(), std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(again), {}) == before)
        << "the project was written";
    EXPECT_EQ(ProcDataRows(), 1);
  }
}

TEST_F(CalcRunDialogTest, FailedClearingStartsNothing) {
  InstallStandIn("FootingLayout");
  app.m_strProjectFolder = project.ProgramFolder() + "/gone";
  CDlgCalcRun dialog(app);
  Settle(dialog);
  dialog.Button(1)->click();
  EXPECT_FALSE(dialog.TimerActive());
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().caption, "エラー");
}

// A project the user cannot save into is told once, naming its file and that it is read-only,
// before anything is asked, emptied or started; with 初期化 ticked or not. Whether it is read-only
// is decided by the permission bits of the file and its folder: for a user they bind, and for the
// superuser (the test's user in the sandbox), whom the system would let write; the file keeps its
// bytes and no lock file is made beside it.
TEST_F(CalcRunDialogTest, AReadOnlyProjectIsToldOnceByNameAndNothingStarts) {
  for (const char* p : {"FootingLayout", "BeamLayout", "PanelLayout", "TallyRun"})
    InstallStandIn(p);
  const std::string file = project.ProjectDb(), folder = project.ProjectFolder();
  const struct {
    const char* name;
    mode_t file, folder;
    bool bound;  // run as a user whom the bits bind, else as the test's user
    const char* reason;
  } cases[] = {
      {"file no one may write, a bound user", 0444, 0755, true, kReasonFileNotWritable},
      {"file no one may write, the test's user", 0444, 0755, false, kReasonFileNotWritable},
      {"folder no one may write, the test's user", 0644, 0555, false, kReasonFolderNotWritable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDbConnection::ReleaseAll();
    rbtest::LetOthersReach(folder);
    rbtest::LetOthersReach(project.ProgramFolder());
    ::chmod(file.c_str(), c.file);
    ::chmod(folder.c_str(), c.folder);
    std::ifstream in(file, std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(in), {}};
    auto run = [&] {
      rbui::CRecordingUi bound;
      rbui::CScopedUi installed(bound);
      std::string out;
      for (const bool clearing : {true, false}) {
        CDlgCalcRun dialog(app);
        Settle(dialog);
        dialog.Check(1105)->setChecked(clearing);
        dialog.Check(1106)->setChecked(clearing);
        dialog.Button(1)->click();
        out += std::string(dialog.TimerActive() ? "running" : "idle");
        for (const auto& m : bound.messages) out += "\n--\n" + m.caption + "\n" + m.text;
        bound.messages.clear();
        out += "\n==\n";
      }
      return out;
    };
    const std::optional<std::string> said =
        c.bound ? rbtest::RunAsBoundUser(run) : std::optional<std::string>(run());
    ::chmod(folder.c_str(), 0755);
    ::chmod(file.c_str(), 0644);
    ASSERT_TRUE(said.has_value()) << "the dialog could not run as a bound user";
    const std::string told = "idle\n--\nエラー\n" +
                             rbtext::Format(kMsgRunNotSavable, file.c_str(), c.reason) + "\n==\n";
    EXPECT_EQ(*said, told + told);
    EXPECT_TRUE(Log().empty()) << "no program was started";
    EXPECT_EQ(ProcDataRows(), 1) << "nothing was emptied";
    std::ifstream again(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before) << "nothing written";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
}

// Escape while the check runs ends it: nothing is asked, emptied or started.
TEST_F(CalcRunDialogTest, EscapeEndsTheChecks) {
  InstallStandIn("FootingLayout");
  ::setenv("RB_STANDIN_CHECK_SLEEP_MS", "20000", 1);
  const std::set<pid_t> zombiesBefore = FootingZombies();
  CDlgCalcRun dialog(app);
  Settle(dialog);
  for (int id : {1100, 1096, 1097, 1098, 1099, 1103}) dialog.Check(id)->setChecked(false);
  dialog.Button(1)->click();
  ASSERT_TRUE(WaitQt([&] { return Log().size() == 1; }));
  ASSERT_TRUE(dialog.TimerActive());
  Key(dialog, Qt::Key_Escape);
  ::unsetenv("RB_STANDIN_CHECK_SLEEP_MS");
  EXPECT_FALSE(dialog.TimerActive());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(rbtest::ProcessesOf(Program("FootingLayout.EXE")).empty());
  EXPECT_EQ(FootingZombies(), zombiesBefore) << "the check was not reaped";
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ProcDataRows(), 1);
  EXPECT_EQ(Log(), std::vector<std::string>{
                       "check FootingLayout.EXE [/lines-emptied] [/log-emptied]"});
}

// Escape stops the run between its programs.
TEST_F(CalcRunDialogTest, EscapeStopsTheRun) {
  InstallStandIn("FootingLayout");
  CDlgCalcRun dialog(app);
  Settle(dialog);
  for (int id : {1100, 1096, 1097, 1098, 1099, 1103}) dialog.Check(id)->setChecked(false);
  dialog.Check(1105)->setChecked(false);
  dialog.Check(1106)->setChecked(false);
  SetSleep(300);
  dialog.Button(1)->click();
  ASSERT_TRUE(WaitQt([&] { return Log().size() >= 2; }));
  ASSERT_TRUE(dialog.TimerActive());
  Key(dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.TimerActive());
  EXPECT_FALSE(dialog.isVisible());
  QTest::qWait(700);
  EXPECT_EQ(Log(), (std::vector<std::string>{"check FootingLayout.EXE", "start FootingLayout.EXE [1]",
                                             "end FootingLayout.EXE"}))
      << "the running program goes on by itself";
}

}  // namespace
}  // namespace rblaunch
