#include "launcher/calcrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "common/db/testing/triggerrefusal.h"
#include "common/db/batchreport.h"
#include "common/db/database.h"
#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "common/db/startcheck.h"
#include "common/platform/text.h"
#include "launcher/tests/launcherfixture.h"
#include "common/db/testing/filledcolumns.h"

namespace rblaunch {
namespace {

using rblaunchtest::CLauncherFixture;

const char* const kAllPrograms[] = {"FootingLayout", "PierLayout",  "ColumnLayout",
                                    "BeamLayout",    "DeckLayout",  "PanelLayout",
                                    "ExtensionInput", "TallyRun"};

class CalcRunTest : public CLauncherFixture {
 protected:
  // Ticks until the run is over, as the dialog's timer would (without its pauses).
  int RunToEnd(CCalcRun& run) {
    run.Start();
    int ticks = 1;
    while (run.OnTick()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (++ticks > 5000) break;
    }
    return ticks;
  }
  // "start X.EXE [1]", "end X.EXE" for each program, in this order.
  static std::vector<std::string> Expected(std::initializer_list<const char*> programs) {
    std::vector<std::string> lines;
    for (const char* p : programs) {
      lines.push_back(std::string("start ") + p + ".EXE [1]");
      lines.push_back(std::string("end ") + p + ".EXE");
    }
    return lines;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages) texts.push_back(m.caption + ":" + m.text);
    return texts;
  }
};

TEST_F(CalcRunTest, StartsEachTickedProgramWithOneAfterThePreviousEnded) {
  for (const char* p : kAllPrograms)
    if (std::string(p) != "ExtensionInput") InstallStandIn(p);
  SetSleep(60);  // long enough that a start before the previous end would show in the log
  CCalcRun run(app.m_strProgramFolder);
  int ticks = RunToEnd(run);

  EXPECT_EQ(Log(), Expected({"FootingLayout", "PierLayout", "ColumnLayout", "BeamLayout",
                             "DeckLayout", "PanelLayout", "TallyRun"}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"システムエラー:プログラム [ExtensionInput.EXE] が見つかりません。"}));
  EXPECT_EQ(run.Step(), 10);
  EXPECT_FALSE(run.IsRunning());
  EXPECT_GT(ticks, 10) << "ticks while a program ran did not advance the step";
}

// Only the ticked steps look for their program: a missing program whose box is unticked is not
// reported.
TEST_F(CalcRunTest, OnlyTickedStepsLookForTheirProgram) {
  for (const char* p : kAllPrograms)
    if (std::string(p) != "ExtensionInput" && std::string(p) != "DeckLayout") InstallStandIn(p);
  CCalcRun run(app.m_strProgramFolder);
  run.m_options.m_bPier = false;
  run.m_options.m_bGirder = false;
  run.m_options.m_bMulti = false;
  run.m_options.m_bSlab = false;
  RunToEnd(run);
  EXPECT_EQ(Log(), Expected({"FootingLayout", "ColumnLayout", "PanelLayout", "TallyRun"}));
  EXPECT_TRUE(Messages().empty()) << "unticked missing programs are not reported";
}

TEST_F(CalcRunTest, OnlyTheGirderProgramAndTheTakeOffInstalled) {
  InstallStandIn("BeamLayout");
  InstallStandIn("TallyRun");
  CCalcRun run(app.m_strProgramFolder);
  run.m_options = CCalcRunOptions{};
  run.m_options.m_bFooting = run.m_options.m_bColumn = run.m_options.m_bMulti = false;
  run.m_options.m_bSlab = run.m_options.m_bWall = run.m_options.m_bPier = false;
  RunToEnd(run);
  EXPECT_EQ(Log(), Expected({"BeamLayout", "TallyRun"}));
  EXPECT_TRUE(Messages().empty());

  // The pier step ticked while its program is absent: one message, and the run goes on.
  std::filesystem::remove(Program("standin.log"));
  ui.messages.clear();
  run.m_options.m_bPier = true;
  RunToEnd(run);
  EXPECT_EQ(Log(), Expected({"BeamLayout", "TallyRun"}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"システムエラー:プログラム [PierLayout.EXE] が見つかりません。"}));
}

// A program that exists but cannot be started is reported, and the run goes on.
TEST_F(CalcRunTest, ProgramThatCannotStartIsReportedAndTheRunGoesOn) {
  for (const char* p : kAllPrograms) InstallStandIn(p);
  InstallBroken("ColumnLayout");
  CCalcRun run(app.m_strProgramFolder);
  RunToEnd(run);
  EXPECT_EQ(Log(), Expected({"FootingLayout", "PierLayout", "BeamLayout", "DeckLayout",
                             "PanelLayout", "ExtensionInput", "TallyRun"}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "システムエラー:モジュール [ColumnLayout.EXE] の起動に失敗しました。"}));
}

// A member program that cannot save all its work (or ends abnormally) is reported, not passed
// as success, and the run goes on.
TEST_F(CalcRunTest, ProgramEndingNonZeroIsReportedAndTheRunGoesOn) {
  for (const char* p : kAllPrograms) InstallStandIn(p);
  ::setenv("RB_STANDIN_EXIT", "BeamLayout.EXE=2,PanelLayout.EXE=3", 1);
  CCalcRun run(app.m_strProgramFolder);
  RunToEnd(run);
  ::unsetenv("RB_STANDIN_EXIT");
  EXPECT_EQ(Log(), Expected({"FootingLayout", "PierLayout", "ColumnLayout", "BeamLayout",
                             "DeckLayout", "PanelLayout", "ExtensionInput", "TallyRun"}));
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{
                "エラー:BeamLayout.EXE の計算で保存できなかった部材があります。",
                "エラー:PanelLayout.EXE の計算が正常に終了しませんでした。（終了コード 3）"}));
}

// A member program that could not save because the project cannot be saved at all (here
// its database gone) ends the run with one message naming the file and why: no later program
// is started, and none is reported apart. The end list counts the members the program reported
// it left uncalculated and names the programs not started.
TEST_F(CalcRunTest, AProjectThatCanNoLongerBeSavedEndsTheRunOnce) {
  for (const char* p : kAllPrograms) InstallStandIn(p);
  ::setenv("RB_STANDIN_EXIT", "ColumnLayout.EXE=2", 1);
  ::setenv("RB_STANDIN_REPORT",
           ("ColumnLayout.EXE=" +
            BatchStopReportText({EWriteStop::Unwritable, 7, 0, project.ProjectDb(),
                                 kReasonNoFile}))
               .c_str(),
           1);
  SetSleep(150);  // ColumnLayout still runs when the file goes
  CCalcRun run(app.m_strProgramFolder, app.m_strProjectFolder);
  run.m_options.m_bTakeOff = false;
  run.Start();
  for (int ticks = 0; run.OnTick() && ticks < 5000; ++ticks) {
    // The project's database goes while ColumnLayout runs.
    if (run.Step() == 3 && run.Child().IsBusy()) {
      CDbConnection::ReleaseAll();
      std::filesystem::remove(project.ProjectDb());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::unsetenv("RB_STANDIN_EXIT");
  ::unsetenv("RB_STANDIN_REPORT");
  EXPECT_EQ(Log(), Expected({"FootingLayout", "PierLayout", "ColumnLayout"}));
  const std::string told =
      rbtext::Format(kMsgRunBecameNotSavable, project.ProjectDb().c_str(), kReasonNoFile);
  EXPECT_EQ(run.LeftMembers(), (std::vector<CRunLeftMembers>{{"柱", 7, 0}}));
  EXPECT_FALSE(run.TakeOffNotStarted()) << "not ticked";
  // Nor can its log be read: the program's failed members are not listed, and the end says so.
  ASSERT_TRUE(run.LogUnread());
  EXPECT_EQ(run.LogUnread()->Kinds, std::vector<std::string>{"柱"});
  EXPECT_EQ(run.LogUnread()->Reason.rfind(kReasonNoFile, 0), 0u) << run.LogUnread()->Reason;
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{
                "エラー:" + told,
                "確認:" + rbtext::Format(kMsgRunNotCalculatedCount, "柱", 7) + "\n" +
                    rbtext::Format(kMsgRunNotStarted, "梁、床版、壁、マルチ") + "\n" +
                    rbtext::Format(kMsgRunLogUnread, "柱",
                                   (run.LogUnread()->File + "\n" + run.LogUnread()->Reason)
                                       .c_str())}));
  EXPECT_FALSE(run.IsRunning());
}

// A member program's report longer than the pipe's buffer arrives whole: the run reads it while
// the program writes, so the program neither stops at the buffer's end nor waits for its own end.
TEST_F(CalcRunTest, AReportLongerThanThePipeBufferArrivesWhole) {
  for (const char* p : kAllPrograms) InstallStandIn(p);
  const CBatchStopReport sent{EWriteStop::DiskFull, 3, 0, project.ProjectDb(),
                              std::string(kReasonDiskFull) + std::string(100000, 'a')};
  ::setenv("RB_STANDIN_EXIT", "FootingLayout.EXE=2", 1);
  ::setenv("RB_STANDIN_REPORT", ("FootingLayout.EXE=" + BatchStopReportText(sent)).c_str(), 1);
  CCalcRun run(app.m_strProgramFolder, app.m_strProjectFolder);
  RunToEnd(run);
  ::unsetenv("RB_STANDIN_EXIT");
  ::unsetenv("RB_STANDIN_REPORT");
  EXPECT_EQ(Log(), Expected({"FootingLayout"}));
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.front().text, RunFileStopText(sent));
  EXPECT_EQ(run.LeftMembers(), (std::vector<CRunLeftMembers>{{"基礎", 3, 0}}));
}

// Only the member programs, which claim it, are given the report's descriptor and its variable;
// ExtensionInput and TallyRun are given neither.
TEST_F(CalcRunTest, OnlyMemberProgramsAreGivenTheReportPipe) {
  for (const char* p : kAllPrograms) InstallStandIn(p);
  ::setenv("RB_STANDIN_TELL_REPORT", "1", 1);
  ::setenv(rbproc::kReportFdVariable, "3", 1);  // as if the launcher itself had been given one
  CCalcRun run(app.m_strProgramFolder);
  RunToEnd(run);
  ::unsetenv("RB_STANDIN_TELL_REPORT");
  ::unsetenv(rbproc::kReportFdVariable);
  std::vector<std::string> told;
  for (const std::string& line : Log())
    if (line.rfind("report ", 0) == 0) told.push_back(line);
  std::vector<std::string> expected;
  for (const char* p : kAllPrograms) {
    const bool member = std::string(p) != "ExtensionInput" && std::string(p) != "TallyRun";
    expected.push_back(std::string("report ") + p + ".EXE " +
                       (member ? "3 open" : "none closed"));
  }
  EXPECT_EQ(told, expected);
}

TEST_F(CalcRunTest, StopEndsTheRunAndLeavesTheRunningProgramAlone) {
  for (const char* p : kAllPrograms) InstallStandIn(p);
  SetSleep(200);
  CCalcRun run(app.m_strProgramFolder);
  run.Start();
  EXPECT_TRUE(run.OnTick());
  run.Stop();
  EXPECT_FALSE(run.OnTick());
  EXPECT_TRUE(rblaunchtest::WaitFor([&] { return Log().size() == 2; }));
  EXPECT_EQ(Log(), Expected({"FootingLayout"}));
}

// The project's floors, registrations and failure rows the failed-member tests read.
class FailedMembersTest : public CalcRunTest {
 protected:
  FailedMembersTest() {
    conn = CDbConnection::Get(project.ProjectDb());
    conn->Exec("DELETE FROM [FloorInfo]");
    conn->Exec("INSERT INTO [FloorInfo] ([Index], [FloorName]) VALUES (1, '1F'), (2, '2F')");
    dbtest::FillEveryTableAsWritten(*conn);
    conn->Exec("INSERT INTO [SingleBase] ([RcdNo], [Floor], [Mark]) VALUES (1, 1, 'F1'), "
               "(2, 2, 'F2')");
    dbtest::FillEveryTableAsWritten(*conn);
    // Two walls of one mark on one floor: told apart by number and position.
    conn->Exec("INSERT INTO [SingleWall] ([RcdNo], [Floor], [Mark], [GroupInfo]) VALUES "
               "(1, 1, 'W1', 'X1通り'), (2, 1, 'W1', '')");
    dbtest::FillEveryTableAsWritten(*conn);
  }
  // A failure row in the log of the project in `folder` (none: the fixture's project).
  void Failed(std::int32_t kind, std::int32_t floor, const std::string& text,
              const std::string& folder = {}) {
    CCtrlDBLogControl log;
    log.m_strFolder = folder.empty() ? project.ProjectFolder() : folder;
    CLogEntry entry;
    entry.Movement = kLogMoveCalc;
    entry.ObjectIndex = kLogObjStructure;
    entry.StatusCode = kLogStatusError;
    entry.PartIndex = kind;
    entry.Floor = floor;
    entry.Document = text;
    ASSERT_TRUE(log.AppendLog(&entry));
  }
  // The fixture's walls as a stopped run names them when the wall program was not started.
  static std::vector<std::string> WallsNotReached() {
    return {"壁 1F W1（番号 0001 X1通り）（未計算）", "壁 1F W1（番号 0002）（未計算）"};
  }
  std::shared_ptr<CDbConnection> conn;
};

// A member program that stopped because the lines' numbers are used up ends the run with one
// message saying why and what to do: no later program is started (each would stop the same).
// The end list names the member whose save failed under its own heading and the member the
// stopped batch left uncalculated, marked so, each once: the batch logged both, so it reports
// none as unlogged and no count repeats them. Then it says in one line which ticked programs
// were not started, and that the ticked take-off did not start.
TEST_F(FailedMembersTest, NumbersUsedUpEndTheRunWithOneMessage) {
  for (const char* p : kAllPrograms) InstallStandIn(p);
  ::setenv("RB_STANDIN_EXIT", "FootingLayout.EXE=2,PierLayout.EXE=2,ColumnLayout.EXE=2", 1);
  ::setenv("RB_STANDIN_REPORT",
           ("FootingLayout.EXE=" + BatchStopReportText({EWriteStop::NumbersUsedUp, 0, 0,
                                                         project.ProjectDb(),
                                                         RcdNoUsedUpReason()}))
               .c_str(),
           1);
  SetSleep(150);
  CCalcRun run(app.m_strProgramFolder, app.m_strProjectFolder);
  run.m_options.m_bSlab = false;
  run.Start();
  bool logged = false;
  for (int ticks = 0; run.OnTick() && ticks < 5000; ++ticks) {
    if (!logged && run.Step() == 1 && run.Child().IsBusy()) {
      Failed(1001, 1, "計算失敗[1] 保存できません: " + RcdNoUsedUpText());
      Failed(1001, 2, rbtext::Format(kLogNotCalculated, 2) + " " + kLogNotCalculatedReason);
      logged = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::unsetenv("RB_STANDIN_EXIT");
  ::unsetenv("RB_STANDIN_REPORT");
  EXPECT_EQ(Log(), Expected({"FootingLayout"}));
  // The members of the programs not started are named as left uncalculated.
  std::vector<std::string> failed = {"基礎 2F F2（番号 000002）（未計算）"};
  for (const std::string& wall : WallsNotReached()) failed.push_back(wall);
  EXPECT_EQ(run.FailedMembers(), failed);
  EXPECT_EQ(run.NotSavedMembers(), std::vector<std::string>{"基礎 1F F1（番号 000001）"});
  EXPECT_TRUE(run.LeftMembers().empty());
  EXPECT_EQ(run.NotStarted(),
            (std::vector<std::string>{"基礎柱", "柱", "梁", "壁", "マルチ"}));
  EXPECT_TRUE(run.TakeOffNotStarted());
  const std::string end = RunEndMessage(run.End());
  EXPECT_EQ(end, rbtext::Format(kMsgBatchFailedCount, 3) +
                     "\n　基礎 2F F2（番号 000002）（未計算）\n　壁 1F W1（番号 0001 X1通り）（未計算）"
                     "\n　壁 1F W1（番号 0002）（未計算）\n" +
                     rbtext::Format(kMsgBatchNotSavedCount, 1) + "\n　基礎 1F F1（番号 000001）\n" +
                     kMsgBatchSeeLog + "\n" +
                     rbtext::Format(kMsgRunNotStarted, "基礎柱、柱、梁、壁、マルチ") + "\n" +
                     "計算を中止したため、同時集計は開始していません。");
  EXPECT_EQ(Messages(), (std::vector<std::string>{"エラー:" + RunNumbersUsedUpText(),
                                                  std::string(rbui::kCaptionConfirm) + ":" + end}));
  EXPECT_EQ(RunNumbersUsedUpText(), RcdNoUsedUpReason() + "計算を中止しました。\n" +
                                        kMsgRcdNoStartAgain);
  EXPECT_FALSE(run.IsRunning());
}

// Member programs that refuse their batch because they cannot read what every member needs
// calculated and wrote nothing: the run goes on with the other programs, asks nothing more of
// them (no "正常に終了しませんでした" box), and tells each reason once, with the kinds it stopped,
// in the end message shown before the take-off.
TEST_F(FailedMembersTest, RefusedBatchesAreToldOnceEachReasonBeforeTheTakeOff) {
  const std::string setting = "柱一般仕様を読めません。\n" + project.ProjectDb() +
                              " の表 [MethodChain]（行番号 1）の列 [HookRemain] の値が壊れています";
  const std::string sections = "梁断面（[PartGirder]）を読めません。\n" + project.ProjectDb();
  for (const char* p : kAllPrograms) InstallStandIn(p);
  ::setenv("RB_STANDIN_EXIT", "PierLayout.EXE=2,ColumnLayout.EXE=2,BeamLayout.EXE=2", 1);
  ::setenv("RB_STANDIN_REPORT",
           ("PierLayout.EXE,ColumnLayout.EXE=" +
            BatchStopReportText({EWriteStop::Refused, 0, 0, project.ProjectDb(), setting}))
               .c_str(),
           1);
  CCalcRun run(app.m_strProgramFolder, app.m_strProjectFolder);
  run.Start();
  std::vector<std::string> toldBeforeTakeOff;
  for (int ticks = 0; run.OnTick() && ticks < 5000; ++ticks) {
    // The girder program, started after the column program, reports its own reason.
    if (run.Step() == 3)
      ::setenv("RB_STANDIN_REPORT",
               ("BeamLayout.EXE=" + BatchStopReportText({EWriteStop::Refused, 0, 0,
                                                         project.ProjectDb(), sections}))
                   .c_str(),
               1);
    if (toldBeforeTakeOff.empty() && run.Step() == CCalcRun::kTakeOffStep + 1)
      toldBeforeTakeOff = Messages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::unsetenv("RB_STANDIN_EXIT");
  ::unsetenv("RB_STANDIN_REPORT");
  EXPECT_EQ(Log(), Expected({"FootingLayout", "PierLayout", "ColumnLayout", "BeamLayout",
                             "DeckLayout", "PanelLayout", "ExtensionInput", "TallyRun"}));
  EXPECT_EQ(run.Refused(), (std::vector<CRunRefusal>{{{"基礎柱", "柱"}, setting},
                                                     {{"梁"}, sections}}));
  const std::string end = RunEndMessage(run.End());
  EXPECT_EQ(end, rbtext::Format(kMsgRunRefused, "基礎柱、柱", setting.c_str()) + "\n" +
                     rbtext::Format(kMsgRunRefused, "梁", sections.c_str()));
  EXPECT_EQ(toldBeforeTakeOff, std::vector<std::string>{std::string(rbui::kCaptionConfirm) + ":" + end});
  EXPECT_EQ(Messages(), toldBeforeTakeOff);
  EXPECT_FALSE(run.IsRunning());
}

// A member program stopped on a full disk ends the run with one message naming the file, the
// full disk and what to do; the end list names the members whose rows the log holds, those
// calculated but not saved under their own heading, and counts, per program, only those the
// program reported no row names (left uncalculated, or not saved where their rows could not be
// written); then the programs not started. The stored lines are the batch's business: the run
// writes nothing.
TEST_F(FailedMembersTest, AFullDiskEndsTheRunWithOneMessageAndCountsEveryMember) {
  struct Case {
    const char* name;
    CBatchStopReport report;
    bool rowsWritten;
    std::vector<CRunLeftMembers> left;
  } cases[] = {
      {"rows of the unsaved written", {EWriteStop::DiskFull, 1004, 0, "", kReasonDiskFull}, true,
       {{"基礎", 1004, 0}}},
      {"one row of the unsaved written", {EWriteStop::DiskFull, 1004, 995, "", kReasonDiskFull},
       true, {{"基礎", 1004, 995}}},
      {"no row written", {EWriteStop::DiskFull, 1004, 996, "", kReasonDiskFull}, false,
       {{"基礎", 1004, 996}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.report.File = project.ProjectDb();
    ui.messages.clear();
    conn->Exec("DELETE FROM [LogData]");
    for (const char* p : kAllPrograms) InstallStandIn(p);
    ::setenv("RB_STANDIN_EXIT", "FootingLayout.EXE=2", 1);
    ::setenv("RB_STANDIN_REPORT", ("FootingLayout.EXE=" + BatchStopReportText(c.report)).c_str(),
             1);
    SetSleep(150);
    CCalcRun run(app.m_strProgramFolder, app.m_strProjectFolder);
    run.m_options.m_bSlab = false;
    run.Start();
    bool logged = !c.rowsWritten;
    for (int ticks = 0; run.OnTick() && ticks < 5000; ++ticks) {
      if (!logged && run.Step() == 1 && run.Child().IsBusy()) {
        Failed(1001, 1,
               "計算失敗[1] 保存できません: " + std::string(kReasonDiskFull) + " " +
                   kAdviceFreeSpace);
        logged = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::unsetenv("RB_STANDIN_EXIT");
    ::unsetenv("RB_STANDIN_REPORT");
    EXPECT_EQ(Log(), Expected({"FootingLayout"}));
    const std::vector<std::string> notSaved =
        c.rowsWritten ? std::vector<std::string>{"基礎 1F F1（番号 000001）"}
                      : std::vector<std::string>{};
    // No calculation failed: only the members of the programs not started are named.
    EXPECT_EQ(run.FailedMembers(), WallsNotReached());
    EXPECT_EQ(run.NotSavedMembers(), notSaved);
    EXPECT_EQ(run.LeftMembers(), c.left);
    const std::string stop = RunFileStopText(c.report);
    EXPECT_EQ(stop, rbtext::Format(kMsgRunFileStopped, project.ProjectDb().c_str(),
                                   kReasonDiskFull, kAdviceFreeSpace));
    CRunEnd end;
    end.Failed = WallsNotReached();
    end.NotSaved = notSaved;
    end.NotStarted = {"基礎柱", "柱", "梁", "壁", "マルチ"};
    end.Stopped = true;
    end.Left = c.left;
    end.TakeOffNotStarted = true;
    EXPECT_EQ(run.End(), end);
    const std::string told = RunEndMessage(end);
    EXPECT_NE(told.find(rbtext::Format(kMsgBatchFailedCount, 2)), std::string::npos)
        << "the members not saved are no failed calculations: " << told;
    EXPECT_EQ(Messages(), (std::vector<std::string>{"エラー:" + stop,
                                                    std::string(rbui::kCaptionConfirm) + ":" +
                                                        told}));
    EXPECT_FALSE(run.IsRunning());
    std::filesystem::remove(Program("standin.log"));
  }
}

// A stop after the last member program leaves only the ticked take-off unstarted: the end list
// says so after the stop's message. A take-off that ends without saving leaves nothing
// unstarted; it is given no report pipe, so it is told by its exit status alone.
TEST_F(CalcRunTest, AStopBeforeTheTakeOffSaysItDidNotStart) {
  const CBatchStopReport usedUp{EWriteStop::NumbersUsedUp, 0, 0, "", RcdNoUsedUpReason()};
  struct Case {
    const char* name;
    const char* stopped;  // the program that stops
    std::vector<std::string> ran;
    std::vector<std::string> messages;
  } cases[] = {
      {"the wall program stops", "PanelLayout", {"PanelLayout"},
       {"エラー:" + RunNumbersUsedUpText(),
        "確認:" + rbtext::Format(kMsgRunTakeOffNotStarted, kRunTakeOffName)}},
      {"the take-off stops", "TallyRun", {"PanelLayout", "TallyRun"},
       {"エラー:" + rbtext::Format(kMsgRunNotSaved, "TallyRun.EXE")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    std::filesystem::remove(Program("standin.log"));
    for (const char* p : kAllPrograms) InstallStandIn(p);
    const std::string exe = rbproc::ExecutableFileName(c.stopped);
    ::setenv("RB_STANDIN_EXIT", (exe + "=2").c_str(), 1);
    ::setenv("RB_STANDIN_REPORT", (exe + "=" + BatchStopReportText(usedUp)).c_str(), 1);
    CCalcRun run(app.m_strProgramFolder, app.m_strProjectFolder);
    run.m_options = {true, false, false, false, false, false, true, false, false, false};
    RunToEnd(run);
    ::unsetenv("RB_STANDIN_EXIT");
    ::unsetenv("RB_STANDIN_REPORT");
    std::vector<std::string> expected;
    for (const std::string& p : c.ran) {
      expected.push_back("start " + p + ".EXE [1]");
      expected.push_back("end " + p + ".EXE");
    }
    EXPECT_EQ(Log(), expected);
    EXPECT_TRUE(run.NotStarted().empty());
    EXPECT_EQ(run.TakeOffNotStarted(), c.messages.size() == 2);
    EXPECT_EQ(Messages(), c.messages);
  }
  EXPECT_EQ(rbtext::Format(kMsgRunTakeOffNotStarted, kRunTakeOffName),
            "計算を中止したため、同時集計は開始していません。");
}

// A member program that stopped because the project's data cannot be read (a damaged record)
// ends the run with one message naming the file, the table, the column and the row: no later
// program is started to stop on the same read.
TEST_F(CalcRunTest, DataThatCannotBeReadEndsTheRunWithOneMessage) {
  const CBatchStopReport damaged{
      EWriteStop::LinesUnreadable, 0, 0, project.ProjectDb(),
      project.ProjectDb() +
          " の表 [ProcDataOwner]（行番号 3）の列 [FirstRcdNo] の値が壊れています（整数ではありません）。"};
  ui.messages.clear();
  std::filesystem::remove(Program("standin.log"));
  for (const char* p : kAllPrograms) InstallStandIn(p);
  ::setenv("RB_STANDIN_EXIT", "FootingLayout.EXE=2", 1);
  ::setenv("RB_STANDIN_REPORT", ("FootingLayout.EXE=" + BatchStopReportText(damaged)).c_str(), 1);
  CCalcRun run(app.m_strProgramFolder, app.m_strProjectFolder);
  run.m_options.m_bMulti = false;
  RunToEnd(run);
  ::unsetenv("RB_STANDIN_EXIT");
  ::unsetenv("RB_STANDIN_REPORT");
  EXPECT_EQ(Log(), Expected({"FootingLayout"}));
  const std::string stop = RunDataUnreadableText(damaged);
  // The file once: the reason names it with its table.
  EXPECT_EQ(stop, "プロジェクトのデータを読めないため、計算を中止しました。\n" + damaged.Reason + "\n" +
                      kAdviceRestoreProject);
  // A reason that names no file has the file on a line of its own.
  CBatchStopReport held = damaged;
  held.Reason = kReasonBusy;
  held.Kind = rbdb::EFaultKind::Busy;
  EXPECT_EQ(RunDataUnreadableText(held),
            "プロジェクトのデータを読めないため、計算を中止しました。\n" + project.ProjectDb() + "\n" +
                kReasonBusy + "\n" + rbdb::ReadStopAdvice(rbdb::EFaultKind::Busy, "計算"));
  const std::vector<std::string> messages = Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), "エラー:" + stop);
  for (const std::string& m : messages)
    EXPECT_EQ(m.find("の計算で保存できなかった部材があります"), std::string::npos) << m;
  EXPECT_EQ(run.NotStarted(), (std::vector<std::string>{"基礎柱", "柱", "梁", "床版", "壁"}));
  EXPECT_FALSE(run.IsRunning());
}

// What a member program reports of its end survives the pipe as it was sent; anything else is
// no report.
TEST(BatchStopReportTest, ReadsWhatWasSentAndNothingElse) {
  const CBatchStopReport sent{EWriteStop::DiskFull, 1004, 996, "/p/QVCONST.MDB",
                              kReasonDiskFull};
  EXPECT_EQ(ParseBatchStopReport(BatchStopReportText(sent)), sent);
  // A reason of several lines (a setting that cannot be read) keeps its lines and backslashes.
  CBatchStopReport lines = sent;
  lines.Stop = EWriteStop::Refused;
  lines.Reason = "柱一般仕様を読めません。\n/p\\n/QVCONST.MDB\n\\";
  lines.File = "/p\\n/QVCONST.MDB";
  const std::string text = BatchStopReportText(lines);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  EXPECT_EQ(ParseBatchStopReport(BatchStopReportText(lines)), lines);
  for (const char* bad : {"", "RB-BATCH-STOP 9 1 1\nf\nr\n", "RB-BATCH-STOP 1 -1 0\nf\nr\n",
                          "OTHER 1 1 1\nf\nr\n", "RB-BATCH-STOP 1 1 1\nf\n"})
    EXPECT_FALSE(ParseBatchStopReport(bad).has_value()) << bad;
}

// The end message of a run: the members as a batch's end lists them, those calculated but not
// saved under their own heading, without "計算は終了しました。" after a stop, then the members the
// stopped programs left unlogged, counted, then the programs not started in one line.
TEST(RunEndMessageTest, StoppedRunsSayWhatWasLeft) {
  const std::string done = std::string(kMsgBatchDone) + "\n";
  const std::string members = BatchEndMessage({"基礎 1F F1"}).substr(done.size());
  const std::string notSaved = rbtext::Format(kMsgBatchNotSavedCount, 1) + "\n　柱 1F C1\n";
  const std::string failedHead = rbtext::Format(kMsgBatchFailedCount, 1) + "\n　基礎 1F F1\n";
  const std::string notStarted = rbtext::Format(kMsgRunNotStarted, "柱、梁");
  const std::string takeOff = rbtext::Format(kMsgRunTakeOffNotStarted, kRunTakeOffName);
  const std::string left = rbtext::Format(kMsgRunNotSavedCount, "梁", 996) + "\n" +
                           rbtext::Format(kMsgRunNotCalculatedCount, "梁", 1004);
  struct Case {
    const char* name;
    CRunEnd end;
    std::string expected;
  } cases[] = {
      {"failed, not stopped", {{"基礎 1F F1"}, {}, {}, false, {}, false},
       BatchEndMessage({"基礎 1F F1"})},
      {"failed, stopped", {{"基礎 1F F1"}, {}, {}, true, {}, false}, members},
      {"programs not started", {{"基礎 1F F1"}, {}, {"柱", "梁"}, true, {}, false},
       members + "\n" + notStarted},
      {"only programs not started", {{}, {}, {"柱", "梁"}, true, {}, false}, notStarted},
      {"the take-off not started", {{"基礎 1F F1"}, {}, {"柱", "梁"}, true, {}, true},
       members + "\n" + notStarted + "\n" + takeOff},
      {"only the take-off", {{}, {}, {}, true, {}, true}, takeOff},
      {"not saved apart", {{"基礎 1F F1"}, {"柱 1F C1"}, {}, true, {}, false},
       failedHead + notSaved + kMsgBatchSeeLog},
      {"only not saved, not stopped", {{}, {"柱 1F C1"}, {}, false, {}, false},
       done + notSaved + kMsgBatchSeeLog},
      {"unlogged members counted", {{"基礎 1F F1"}, {}, {"床版"}, true, {{"梁", 1004, 996}}, false},
       members + "\n" + left + "\n" + rbtext::Format(kMsgRunNotStarted, "床版")},
      {"only unlogged members", {{}, {}, {}, true, {{"梁", 1004, 0}}, false},
       rbtext::Format(kMsgRunNotCalculatedCount, "梁", 1004)},
  };
  for (const Case& c : cases) EXPECT_EQ(RunEndMessage(c.end), c.expected) << c.name;
}

// A step names only its own program's failure rows, not every row after its first log number
// (a wall that fails while the footing step runs is not named as footing F1). A row counts for
// the step when its kind is the program's own, or when it is no program's own kind (chosen in
// the extension settings) and the step's table holds the number on the row's floor.
TEST_F(FailedMembersTest, EachStepNamesOnlyTheRowsOfItsOwnProgram) {
  Failed(1001, 1, "計算失敗[1] 断面がありません");
  Failed(1011, 1, "計算失敗[1] 壁の理由");        // the wall program, meanwhile
  Failed(1011, 1, "明細生成不良[2]W1");
  Failed(2100, 2, "計算失敗[2] 部位を選んだ基礎");  // an extension kind: footing 2 lies on 2
  Failed(2100, 1, "計算失敗[9] 登録のない番号");    // no program's registration
  Failed(1001, 1, "明細生成不能[1]");               // named once
  EXPECT_EQ(FailedMembersOfStep(project.ProjectFolder(), 0, 0).Failed,
            (std::vector<std::string>{"基礎 1F F1（番号 000001）", "基礎 2F F2（番号 000002）"}));
  EXPECT_EQ(FailedMembersOfStep(project.ProjectFolder(), 5, 0).Failed,
            (std::vector<std::string>{"壁 1F W1（番号 0001 X1通り）", "壁 1F W1（番号 0002）"}));
  EXPECT_EQ(FailedMembersOfStep(project.ProjectFolder(), 2, 0), CStepFailures{});
  // Only rows after the step's first log number.
  EXPECT_EQ(FailedMembersOfStep(project.ProjectFolder(), 0, 1).Failed,
            (std::vector<std::string>{"基礎 2F F2（番号 000002）", "基礎 1F F1（番号 000001）"}));
}

// A member calculated whole whose lines could not be saved is named apart from the members
// whose calculation failed, by its first row; a reason that only mentions a save elsewhere in
// its text, or a member left uncalculated, is no such row.
TEST_F(FailedMembersTest, AMemberCalculatedButNotSavedIsNamedApart) {
  Failed(1001, 1, "計算失敗[1] 保存できません: " + std::string(kReasonDiskFull));
  Failed(1001, 2, rbtext::Format(kLogNotCalculated, 2) + " " + kLogNotCalculatedReason);
  Failed(1011, 1, "計算失敗[1] 断面: 保存できません: 壁の理由");
  Failed(1011, 1, "計算失敗[2]保存できません: 空白なし");
  EXPECT_EQ(FailedMembersOfStep(project.ProjectFolder(), 0, 0),
            (CStepFailures{{"基礎 2F F2（番号 000002）（未計算）"}, {"基礎 1F F1（番号 000001）"}}));
  EXPECT_EQ(FailedMembersOfStep(project.ProjectFolder(), 5, 0),
            (CStepFailures{{"壁 1F W1（番号 0001 X1通り）", "壁 1F W1（番号 0002）"}, {}}));
}

// A row of a member its program could not read carries neither its kind nor its floor
// (kLoggedKindUnknown): the step's registration of that number is named wherever it lies, and a
// number the step's table does not hold names nothing.
// A member whose own registration is damaged (a footing's floor a text) is named by its number
// and what is damaged, the log read on: the member it shares lines with is named too, each with
// its lines kept as its row says, and the run is not told as one whose log could not be read.
TEST_F(FailedMembersTest, AMemberWithADamagedRegistrationIsNamedWithItsDamage) {
  conn->Exec("INSERT INTO [SingleBase] ([RcdNo], [Floor], [Mark]) VALUES (3, 'abc', 'F2')");
  Failed(kLoggedKindUnknown, kLoggedFloorUnknown,
         std::string("計算失敗[3] [SingleBase] の値が壊れています") + kMemberKeptLines);
  Failed(1001, 2, std::string("計算失敗[2] 明細を共有する部材が計算できないため保存しません") +
                      kMemberKeptLines);
  const CStepFailures named = FailedMembersOfStep(project.ProjectFolder(), 0, 0);
  ASSERT_EQ(named.Failed.size(), 2u);
  const std::string& damaged = named.Failed[0];
  for (const std::string& part :
       {std::string("基礎 登録番号 3（"), std::string("[SingleBase]"), std::string("[Floor]"),
        std::string("）") + kMemberKeptLines})
    EXPECT_NE(damaged.find(part), std::string::npos) << part << " in " << damaged;
  EXPECT_EQ(named.Failed[1], std::string("基礎 2F F2（番号 000002）") + kMemberKeptLines + "：" +
                                 kMemberLogUnitFailed);
}

// A member held back because a member whose registration cannot be read may share its lines is
// named with that reason, which is nowhere else in the end message; a member failing for its own
// reason is named without one.
TEST_F(FailedMembersTest, AMemberHeldBackForAnotherIsNamedWithWhy) {
  Failed(1001, 2, std::string("計算失敗[2] ") + kMemberLogUnreadShares + kMemberKeptLines);
  Failed(1001, 1, std::string("計算失敗[1] ") + kLogNotSavedReason + kReasonDiskFull);
  const CStepFailures named = FailedMembersOfStep(project.ProjectFolder(), 0, 0);
  EXPECT_EQ(named.Failed, std::vector<std::string>{std::string("基礎 2F F2（番号 000002）") +
                                                   kMemberKeptLines + "：" +
                                                   kMemberLogUnreadShares});
  EXPECT_EQ(named.NotSaved, std::vector<std::string>{"基礎 1F F1（番号 000001）"});
}

TEST_F(FailedMembersTest, ARowWithoutKindOrFloorIsNamedByItsNumber) {
  Failed(kLoggedKindUnknown, kLoggedFloorUnknown,
         rbtext::Format(kLogNotCalculated, 2) + " " + kLogNotCalculatedReason);
  Failed(kLoggedKindUnknown, kLoggedFloorUnknown, "計算失敗[1] 読めません");
  Failed(kLoggedKindUnknown, kLoggedFloorUnknown, "計算失敗[9] 登録のない番号");
  EXPECT_EQ(FailedMembersOfStep(project.ProjectFolder(), 0, 0).Failed,
            (std::vector<std::string>{"基礎 2F F2（番号 000002）（未計算）",
                                      "基礎 1F F1（番号 000001）"}));
  EXPECT_EQ(FailedMembersOfStep(project.ProjectFolder(), 2, 0), CStepFailures{}) << "no column";
}

// The run's first log number is the log's largest; a damaged one (a text, NULL, a negative
// number) is told naming the log's table and column, never taken for the last nor passed over.
TEST_F(FailedMembersTest, TheLastLogNumberIsReadCheckedNeverPassedOver) {
  Failed(1001, 1, "計算失敗[1] 断面がありません");
  Failed(1001, 2, "計算失敗[2] 断面がありません");
  const std::int64_t last = LastLogNo(project.ProjectFolder());
  EXPECT_GT(last, 0);
  for (const char* value : {"'zz'", "NULL", "-5"}) {
    SCOPED_TRACE(value);
    conn->Exec(std::string("UPDATE [LogData] SET [LogNo] = ") + value +
               " WHERE [LogNo] = (SELECT MIN([LogNo]) FROM [LogData])");
    try {
      LastLogNo(project.ProjectFolder());
      ADD_FAILURE() << "taken without a word";
    } catch (const CDamagedDataException& e) {
      EXPECT_EQ(e.m_strTable, "[LogData]");
      EXPECT_EQ(e.m_strColumn, "[LogNo]");
    }
    conn->Exec("UPDATE [LogData] SET [LogNo] = 1 WHERE [LogNo] IS NULL OR [LogNo] < 1 OR "
               "typeof([LogNo]) <> 'integer'");
    EXPECT_EQ(LastLogNo(project.ProjectFolder()), last);
  }
}

// With "同時集計" ticked the failed members are told before the take-off step starts its program
// (here missing, so the order of the two messages shows it), and not again at the end.
TEST_F(FailedMembersTest, FailuresAreToldBeforeTheTakeOffStarts) {
  InstallStandIn("FootingLayout");
  SetSleep(300);
  CCalcRun run(app.m_strProgramFolder, project.ProjectFolder());
  run.m_options.m_bMulti = false;
  run.Start();
  bool written = false;
  for (int ticks = 0; run.OnTick() && ticks < 5000; ++ticks) {
    // The footing program's row, written while it runs.
    if (!written && !Log().empty()) {
      Failed(1001, 1, "計算失敗[1] 断面がありません");
      written = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(written);
  const std::vector<std::string> failed = {"基礎 1F F1（番号 000001）"};
  EXPECT_EQ(run.FailedMembers(), failed);
  std::vector<std::string> expected;
  for (const char* p : {"PierLayout", "ColumnLayout", "BeamLayout", "DeckLayout", "PanelLayout"})
    expected.push_back(std::string("システムエラー:プログラム [") + p + ".EXE] が見つかりません。");
  expected.push_back("確認:" + BatchEndMessage(failed));
  expected.push_back("システムエラー:プログラム [TallyRun.EXE] が見つかりません。");
  EXPECT_EQ(Messages(), expected);
}

// A log the run cannot read where it names a step's failed members (a value not of its column's
// type, a column missing) is told at the run's
// end, naming the file and why and that the step's failed members cannot be listed: the run is
// never told as one without failures. A damaged log number read before the step starts leaves
// its rows of this run untold from earlier runs', so the step's members are not named from them.
// A project without a log table (an older one) names none and is no fault.
TEST_F(FailedMembersTest, ALogThatCannotBeReadIsToldNeverPassedOffAsACleanRun) {
  std::string folder;  // the case's project
  struct Case {
    const char* name;
    std::function<void(CDbConnection&)> before, during;
    const char* told;  // what the reason names; none: nothing told
  } cases[] = {
      {"a failure row's status", nullptr,
       [&](CDbConnection& db) {
         Failed(1001, 1, "計算失敗[1] 断面がありません", folder);
         db.Exec("UPDATE [LogData] SET [StatusCode] = 'abc' WHERE [LogNo] = "
                 "(SELECT MAX([LogNo]) FROM [LogData])");
       },
       "[StatusCode]"},
      {"a log number before the step",
       [&](CDbConnection& db) {
         Failed(1001, 2, "計算失敗[2] 前回の失敗", folder);
         db.Exec("UPDATE [LogData] SET [LogNo] = '7x'");
       },
       // No row is numbered after a damaged number (AppendLog refuses it): the row is put in
       // by hand, as a program of another version might write it.
       [&](CDbConnection& db) {
         db.Exec("INSERT INTO [LogData] ([LogNo], [Movement], [ObjectIndex], [StatusCode], "
                 "[PartIndex], [Floor], [Document]) VALUES (8, ?, ?, ?, 1001, 1, ?)",
                 {std::int64_t{kLogMoveCalc}, std::int64_t{kLogObjStructure},
                  std::int64_t{kLogStatusError}, std::string("計算失敗[1] 断面がありません")});
         dbtest::FillEveryTableAsWritten(db);
       },
       "[LogNo]"},
      {"a column of the log dropped",
       [](CDbConnection& db) { db.Exec("ALTER TABLE [LogData] DROP COLUMN [Document]"); }, nullptr,
       "Document"},
      {"no log table", [](CDbConnection& db) { db.Exec("DROP TABLE [LogData]"); }, nullptr,
       nullptr},
  };
  SetSleep(300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A project of its own each, the footing program's stand-in in its program folder.
    CProjectFixture p;
    folder = p.ProjectFolder();
    std::filesystem::copy_file(RB_STANDIN,
                               p.ProgramFolder() + "/" + rbproc::ExecutableFileName("FootingLayout"),
                               std::filesystem::copy_options::overwrite_existing);
    const std::string started = p.ProgramFolder() + "/standin.log";
    auto db = CDbConnection::Get(p.ProjectDb());
    db->Exec("DELETE FROM [FloorInfo]");
    db->Exec("INSERT INTO [FloorInfo] ([Index], [FloorName]) VALUES (1, '1F'), (2, '2F')");
    dbtest::FillEveryTableAsWritten(*db);
    db->Exec("INSERT INTO [SingleBase] ([RcdNo], [Floor], [Mark]) VALUES (1, 1, 'F1'), "
             "(2, 2, 'F2')");
    dbtest::FillEveryTableAsWritten(*db);
    if (c.before) c.before(*db);
    ui.messages.clear();
    CCalcRun run(p.ProgramFolder(), p.ProjectFolder());
    run.m_options = {false, true, false, false, false, false, false, false, false, false};
    run.Start();
    bool during = !c.during;
    for (int ticks = 0; run.OnTick() && ticks < 5000; ++ticks) {
      if (!during && std::filesystem::exists(started)) {
        c.during(*db);
        during = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(during);
    EXPECT_TRUE(run.FailedMembers().empty()) << "no member named from a log not read";
    if (!c.told) {
      EXPECT_FALSE(run.LogUnread());
      EXPECT_EQ(Messages(), std::vector<std::string>{});
    } else {
      ASSERT_TRUE(run.LogUnread());
      EXPECT_EQ(run.LogUnread()->Kinds, std::vector<std::string>{"基礎"});
      EXPECT_EQ(run.LogUnread()->File, db->Path());
      EXPECT_NE(run.LogUnread()->Reason.find(c.told), std::string::npos)
          << run.LogUnread()->Reason;
      // The file once, at the head of the reason that names the log's table.
      EXPECT_EQ(run.LogUnread()->Reason.rfind(db->Path() + " の表 [LogData]", 0), 0u)
          << run.LogUnread()->Reason;
      const std::string told =
          rbtext::Format(kMsgRunLogUnread, "基礎", run.LogUnread()->Reason.c_str());
      EXPECT_EQ(Messages(), std::vector<std::string>{"確認:" + told});
    }
    db.reset();
    CDbConnection::ReleaseAll();
  }
}

class ClearCalcResultsTest : public CLauncherFixture {
 protected:
  ClearCalcResultsTest() {
    conn = CDbConnection::Get(project.ProjectDb());
    CCtrlDBProcData lines;
    lines.m_strFolder = project.ProjectFolder();
    CRecordsetOpen<CCtrlDBProcData> open(lines);
    for (int i = 1; i <= 3; ++i) {
      lines.AddNew();
      lines.m_RcdNo = i;
      lines.m_Mark = "G1";
      lines.Update();
    }
    CCtrlDBLogControl log;
    log.m_strFolder = project.ProjectFolder();
    CLogEntry entry;
    entry.Document = "梁";
    log.AppendLog(&entry);
    log.AppendLog(&entry);
  }
  std::int64_t Count(const char* table) {
    return std::get<std::int64_t>(conn->QueryValue(std::string("SELECT COUNT(*) FROM ") + table));
  }
  std::shared_ptr<CDbConnection> conn;
};

TEST_F(ClearCalcResultsTest, EmptiesWhatIsTickedBehindTheProgressPopup) {
  EXPECT_TRUE(ClearCalcResults(project.ProjectFolder(), true, false));
  EXPECT_EQ(Count("[ProcData]"), 0);
  EXPECT_EQ(Count("[LogData]"), 2);
  ASSERT_EQ(ui.progresses.size(), 1u);
  EXPECT_EQ(ui.progresses[0].titles, std::vector<std::string>{"初期化機能"});
  EXPECT_EQ(ui.progresses[0].captions, std::vector<std::string>{" 初 期 化"});
  EXPECT_EQ(ui.progresses[0].messages, std::vector<std::string>{"初期化中．．．計算結果"});
  EXPECT_TRUE(ui.progresses[0].closed);
  EXPECT_EQ(ui.waitDepth, 0);

  EXPECT_TRUE(ClearCalcResults(project.ProjectFolder(), true, true));
  EXPECT_EQ(Count("[LogData]"), 0);
  EXPECT_TRUE(ClearCalcResults(project.ProjectFolder(), false, false));
  EXPECT_EQ(ui.progresses.size(), 2u) << "nothing ticked: no popup";
  EXPECT_TRUE(ui.messages.empty());
}

// A clearing that fails deletes nothing and is shown, and the run must not start (started, the
// member programs would write their lines beside the ones it meant to empty).
TEST_F(ClearCalcResultsTest, FailureDeletesNothingAndIsReported) {
  conn->Exec("CREATE TRIGGER [KeepLog] BEFORE DELETE ON [LogData] "
             "BEGIN SELECT RAISE(ABORT, 'kept'); END");
  EXPECT_FALSE(ClearCalcResults(project.ProjectFolder(), true, true));
  EXPECT_EQ(Count("[ProcData]"), 3) << "the first delete was rolled back";
  EXPECT_EQ(Count("[LogData]"), 2);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "エラー");
  // Why, in the shared wording of a database failure: the trigger's words, with its table.
  EXPECT_EQ(ui.messages[0].text,
            rbtext::Format(kMsgClearFailed,
                           dbtest::ProjectTriggerRefusal(project.ProjectDb(), "[LogData]", "kept")
                               .c_str()));
  EXPECT_EQ(ui.waitDepth, 0);

  ui.messages.clear();
  EXPECT_FALSE(ClearCalcResults(project.ProgramFolder() + "/no such project", true, false));
  EXPECT_EQ(ui.messages.size(), 1u);
}

// "計算結果" with only some member programs chosen empties the lines of their kinds only: the
// run recalculates those, and the lines of every other kind (other programs', hand-entered
// ones) stay.
TEST_F(ClearCalcResultsTest, ResultsOfTheKindsTheRunDoesNotRecalculateStay) {
  conn->Exec("DELETE FROM [ProcData]");
  // A line of each kind: the programs' own, then 階段, 雑 and その他, which no program books.
  const std::vector<std::int32_t> kinds = {1001, 1002, 1003, 1004, 1904, 1005, 1605, 1905,
                                           2007, 1009, 1010, 1301, 1011, 1012, 1013, 1014};
  auto refill = [&] {
    conn->Exec("DELETE FROM [ProcData]");
    for (std::size_t i = 0; i < kinds.size(); ++i)
      conn->Exec("INSERT INTO [ProcData] ([RcdNo], [PartCode]) VALUES (?, ?)",
                 {std::int64_t(i + 1), std::int64_t{kinds[i]}});
    dbtest::FillEveryTableAsWritten(*conn);
  };
  auto left = [&] {
    std::vector<std::int32_t> codes;
    auto& st = conn->Prepare("SELECT [PartCode] FROM [ProcData] ORDER BY [RcdNo]");
    CStatementReset reset(st);
    while (st.Step()) codes.push_back(static_cast<std::int32_t>(st.ColumnInt(0)));
    return codes;
  };
  const std::vector<std::int32_t> others = {1012, 1013, 1014};
  auto only = [](bool CCalcRunOptions::*box) {
    CCalcRunOptions o;
    o.m_bFooting = o.m_bPier = o.m_bColumn = o.m_bGirder = o.m_bSlab = o.m_bWall = false;
    o.m_bMulti = false;
    if (box) o.*box = true;
    return o;
  };
  CCalcRunOptions allButMulti;
  allButMulti.m_bMulti = false;
  CCalcRunOptions girderAndSlab = only(&CCalcRunOptions::m_bGirder);
  girderAndSlab.m_bSlab = true;
  CCalcRunOptions wallsUnticked = only(&CCalcRunOptions::m_bWall);
  wallsUnticked.m_bClearResults = false;
  const struct {
    const char* name;
    CCalcRunOptions options;
    bool multiInstalled;
    std::vector<std::int32_t> stay;
  } cases[] = {
      {"every box", CCalcRunOptions{}, true, {}},
      {"every member program, マルチ not installed", allButMulti, false, {}},
      // The extension structures' lines are of kinds the suite does not know: they stay.
      {"every member program but マルチ", allButMulti, true, others},
      {"walls only", only(&CCalcRunOptions::m_bWall), false,
       {1001, 1002, 1003, 1004, 1904, 1005, 1605, 1905, 2007, 1009, 1010, 1301, 1012, 1013, 1014}},
      {"footings only", only(&CCalcRunOptions::m_bFooting), false,
       {1002, 1003, 1004, 1904, 1005, 1605, 1905, 2007, 1009, 1010, 1301, 1011, 1012, 1013,
        1014}},
      {"girders and slabs", girderAndSlab, false,
       {1001, 1003, 1004, 1904, 1011, 1012, 1013, 1014}},
      {"columns and pedestals",
       [&] {
         CCalcRunOptions o = only(&CCalcRunOptions::m_bColumn);
         o.m_bPier = true;
         return o;
       }(),
       false, {1001, 1002, 1005, 1605, 1905, 2007, 1009, 1010, 1301, 1011, 1012, 1013, 1014}},
      {"no member program", only(nullptr), false, kinds},
      {"計算結果 unticked", wallsUnticked, false, kinds},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    refill();
    EXPECT_TRUE(ClearCalcResults(project.ProjectFolder(), ClearingOf(c.options, c.multiInstalled)));
    EXPECT_EQ(left(), c.stay);
    EXPECT_EQ(Count("[LogData]") == 0, c.options.m_bClearLog);
    conn->Exec("INSERT INTO [LogData] ([LogNo], [Document]) VALUES (1000, 'x')");
    dbtest::FillEveryTableAsWritten(*conn);
  }
  EXPECT_TRUE(ui.messages.empty());
}

// Lines entered by hand stay whenever only some programs' lines are emptied, whatever their kind;
// emptying every line takes them too, the start question says so, and the numbering starts
// again from 1.
TEST_F(ClearCalcResultsTest, HandEnteredLinesGoOnlyWithEveryLine) {
  conn->Exec("DELETE FROM [ProcData]");
  conn->Exec("INSERT INTO [ProcData] ([RcdNo], [PartCode]) VALUES (1, 1011), (2, 1011), (3, 1001)");
  dbtest::FillEveryTableAsWritten(*conn);
  MarkHandEntered(*conn, 2, 2);
  SetLastGivenRcdNo(*conn, 40);
  CCalcRunOptions walls;
  walls.m_bFooting = walls.m_bPier = walls.m_bColumn = walls.m_bGirder = walls.m_bSlab = false;
  walls.m_bMulti = false;
  const CCalcClearing some = ClearingOf(walls, false);
  EXPECT_EQ(StartQuestion(some), kMsgStartAsk);
  EXPECT_TRUE(ClearCalcResults(project.ProjectFolder(), some));
  EXPECT_EQ(conn->QueryValue(
                "SELECT group_concat([RcdNo]) FROM (SELECT [RcdNo] FROM [ProcData] ORDER BY 1)"),
            CDbValue{std::string("2,3")});
  EXPECT_EQ(LastGivenRcdNo(*conn), 40);

  const CCalcClearing every = ClearingOf(CCalcRunOptions{}, true);
  EXPECT_EQ(StartQuestion(every), std::string(kMsgStartAsk) + "\n" + kMsgStartClearsAll);
  EXPECT_TRUE(ClearCalcResults(project.ProjectFolder(), every));
  EXPECT_EQ(Count("[ProcData]"), 0);
  EXPECT_EQ(Count("[ProcDataHand]"), 0);
  EXPECT_EQ(LastGivenRcdNo(*conn), 0);
}

}  // namespace
}  // namespace rblaunch
