// The launcher's calculation run with each real member program, as its 計算実行 does it with every
// member box and 初期化 ticked, on a project of the program's kind holding a line and a log row of
// an earlier run; the other member programs are not installed. A setting every member of the
// program needs, spoiled (a text or NULL), stops the run at the programs' check: nothing is asked, emptied or
// calculated, and one box names the kind, the table and column and the file. Sound, the check
// tells nothing and writes nothing, and the run empties and calculates as before. The check runs
// the batch's read phase: what would stop the batch before its first member stops the run there,
// less what 初期化 empties first, and an older project is read as it is.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/db/database.h"
#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "common/platform/uiservices.h"
#include "launcher/calcrun.h"
#include "tests/e2e/batchforms.h"

namespace {

using rblaunch::CCalcRun;
using rblaunch::CCalcRunOptions;

struct CSpoiledSetting {
  const char* exe;
  const char* kind;  // as the run names the program's members
  const char* sql;
  const char* where;  // the table and column the refusal names
};
const CSpoiledSetting kSettings[] = {
    {"FootingLayout.EXE", "基礎", "UPDATE [MethodBase] SET [SideSpace] = 'x'",
     "[MethodBase]（行番号 1）の列 [SideSpace]"},
    {"PierLayout.EXE", "基礎柱", "UPDATE [MethodChain] SET [StdSpace] = 'x'",
     "[MethodChain]（行番号 1）の列 [StdSpace]"},
    {"ColumnLayout.EXE", "柱", "UPDATE [MethodChain] SET [HookRemain] = 'abc'",
     "[MethodChain]（行番号 1）の列 [HookRemain]"},
    {"BeamLayout.EXE", "梁", "UPDATE [MethodGirder] SET [BST0] = 'x'",
     "[MethodGirder]（行番号 1）の列 [BST0]"},
    {"DeckLayout.EXE", "床版", "UPDATE [MethodSlab] SET [UnderSpace] = 'x'",
     "[MethodSlab]（行番号 1）の列 [UnderSpace]"},
    {"PanelLayout.EXE", "壁", "UPDATE [MethodWall] SET [InnerSpace] = 'x'",
     "[MethodWall]（行番号 1）の列 [InnerSpace]"},
    // NULL in a setting is damage as a text there is, never a value of 0.
    {"FootingLayout.EXE", "基礎", "UPDATE [MethodBase] SET [UpperSpace] = NULL",
     "[MethodBase]（行番号 1）の列 [UpperSpace]"},
    {"BeamLayout.EXE", "梁", "UPDATE [MethodGirder] SET [BBLD0] = NULL",
     "[MethodGirder]（行番号 1）の列 [BBLD0]"},
    {"PanelLayout.EXE", "壁", "UPDATE [MethodWall] SET [VertEstIndex] = NULL",
     "[MethodWall]（行番号 1）の列 [VertEstIndex]"},
    {"ColumnLayout.EXE", "柱", "UPDATE [MethodAll] SET [S100] = NULL",
     "[MethodAll]（行番号 1）の列 [S100]"},
};

std::string FileBytes(const std::string& path) {
  CDbConnection::ReleaseAll();
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::int64_t Count(const std::string& projectDb, const std::string& sql) {
  return std::get<std::int64_t>(CDbConnection::Get(projectDb)->QueryValue(sql));
}

// `options` with the box of `step` ticked.
CCalcRunOptions WithStep(CCalcRunOptions options, int step) {
  bool CCalcRunOptions::*const boxes[] = {
      &CCalcRunOptions::m_bFooting, &CCalcRunOptions::m_bPier, &CCalcRunOptions::m_bColumn,
      &CCalcRunOptions::m_bGirder, &CCalcRunOptions::m_bSlab, &CCalcRunOptions::m_bWall};
  options.*boxes[step] = true;
  return options;
}

// `form`'s project made current, with a line ("OLD") and a log row of an earlier run.
bool WriteEarlierRun(const e2etest::CBatchForm& form, CProjectFixture& fx) {
  if (!e2etest::WriteBatchFormProject(form, fx)) return false;
  CDbConnection::Get(fx.ProjectDb())
      ->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark], [TotalLength]) VALUES (7, 'OLD', 1234)");
  CCtrlDBLogControl log;
  log.m_strFolder = fx.ProjectFolder();
  CLogEntry entry;
  entry.Document = "前回の計算";
  return log.AppendLog(&entry);
}

TEST(CalcRunCheck, ASpoiledSettingStopsTheRunBeforeAnythingIsEmptied) {
  for (const CSpoiledSetting& c : kSettings) {
    const e2etest::CBatchForm* form = nullptr;
    for (const e2etest::CBatchForm& f : e2etest::BatchForms())
      if (std::string(f.exe) == c.exe) form = &f;
    ASSERT_NE(form, nullptr) << c.exe;
    for (const bool spoiled : {true, false}) {
      SCOPED_TRACE(std::string(c.exe) + (spoiled ? " spoiled" : " sound"));
      rbui::CRecordingUi ui;
      rbui::CScopedUi installed(ui);
      CProjectFixture fx;
      ASSERT_TRUE(WriteEarlierRun(*form, fx));
      auto db = CDbConnection::Get(fx.ProjectDb());
      if (spoiled) db->Exec(c.sql);
      // The earlier line holds no kind (NULL, damage the batch stops on) and 初期化 of one
      // program's lines leaves it: a sound project has none.
      if (!spoiled) db->Exec("DELETE FROM [ProcData] WHERE [Mark] = 'OLD'");
      std::filesystem::copy_file(form->built, fx.ProgramFolder() + "/" + c.exe,
                                 std::filesystem::copy_options::overwrite_existing);
      CCalcRun run(fx.ProgramFolder(), fx.ProjectFolder());
      // Only the program installed is ticked: a ticked program not installed stops the run too.
      run.m_options = {false, false, false, false, false, false, false, false, true, true};
      for (int step = 0; step < 6; ++step)
        if (std::string(CLoggedMembers::KindName(*rblaunch::MemberProgramOfStep(step))) == c.kind)
          run.m_options = WithStep(run.m_options, step);
      const std::string before = FileBytes(fx.ProjectDb());

      // As the dialog's start button: the programs' check, then 初期化, then the steps.
      const bool canCalculate =
          run.ProgramsCanCalculate(rblaunch::ClearingOf(run.m_options, false));
      EXPECT_TRUE(FileBytes(fx.ProjectDb()) == before) << "the check wrote the project";
      if (spoiled) {
        EXPECT_FALSE(canCalculate);
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::string& text = ui.messages[0].text;
        EXPECT_EQ(ui.messages[0].caption, "エラー");
        EXPECT_EQ(text.rfind(std::string(rblaunch::kMsgRunRefusedAtStart) + "\n" + c.kind +
                                 "の計算：",
                             0),
                  0u)
            << text;
        for (const std::string& part : {std::string(c.where), fx.ProjectDb()})
          EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
        EXPECT_EQ(Count(fx.ProjectDb(), "SELECT COUNT(*) FROM [ProcData] WHERE [Mark] = 'OLD'"), 1);
        continue;
      }
      ASSERT_TRUE(canCalculate);
      EXPECT_TRUE(ui.messages.empty());

      ASSERT_TRUE(rblaunch::ClearCalcResults(fx.ProjectFolder(),
                                             rblaunch::ClearingOf(run.m_options, false)));
      run.Start();
      const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
      while (run.OnTick() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ASSERT_FALSE(run.IsRunning()) << "the run did not end";
      EXPECT_TRUE(run.Refused().empty());
      EXPECT_GT(Count(fx.ProjectDb(), "SELECT COUNT(*) FROM [ProcData]"), 0);
      EXPECT_EQ(Count(fx.ProjectDb(),
                      "SELECT COUNT(*) FROM [LogData] WHERE [Document] = '前回の計算'"),
                0);
      CDbConnection::ReleaseAll();
    }
  }
}

const e2etest::CBatchForm& FootingForm() { return e2etest::BatchForms().front(); }

// The footing program's project with a line and a log row of an earlier run, the program
// installed; its check asked as 計算実行 asks it with the footing box alone ticked.
struct CFootingRun {
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  CProjectFixture fx;
  CCalcRun run{fx.ProgramFolder(), fx.ProjectFolder()};
  CFootingRun() {
    EXPECT_TRUE(WriteEarlierRun(FootingForm(), fx));
    std::filesystem::copy_file(FootingForm().built, fx.ProgramFolder() + "/FootingLayout.EXE",
                               std::filesystem::copy_options::overwrite_existing);
    run.m_options = {};
    run.m_options.m_bTakeOff = run.m_options.m_bMulti = false;
    run.m_options.m_bPier = run.m_options.m_bColumn = run.m_options.m_bGirder = false;
    run.m_options.m_bSlab = run.m_options.m_bWall = false;
  }
  bool Check(bool clearLines, bool clearLog) {
    run.m_options.m_bClearResults = clearLines;
    run.m_options.m_bClearLog = clearLog;
    return run.ProgramsCanCalculate(rblaunch::ClearingOf(run.m_options, false));
  }
};

// What the footing batch would stop on before its first member stops the run at the check, told
// with the kind, the file and what could not be read; what 初期化 empties first is not read, so
// it stops nothing. Either way the check leaves the project's bytes as they were.
TEST(CalcRunCheck, WhatTheBatchWouldStopOnBeforeItsMembersStopsTheRun) {
  const struct {
    const char* name;
    const char* sql;
    bool clearLines, clearLog;
    std::vector<std::string> told;  // empty: ready
  } cases[] = {
      {"a registration's number damaged",
       "UPDATE [SingleBase] SET [RcdNo] = 'x' WHERE [RcdNo] = (SELECT MIN([RcdNo]) FROM [SingleBase])",
       true, true, {"[SingleBase]", "[RcdNo]"}},
      {"the log's last number damaged, the log kept",
       "UPDATE [LogData] SET [LogNo] = 'zz' WHERE [LogNo] = (SELECT MAX([LogNo]) FROM [LogData])",
       true, false, {"[LogData]", "[LogNo]"}},
      {"the log's last number damaged, the log emptied first",
       "UPDATE [LogData] SET [LogNo] = 'zz' WHERE [LogNo] = (SELECT MAX([LogNo]) FROM [LogData])",
       true, true, {}},
      {"a stored line's kind missing", "SELECT 1", false, true, {"[ProcData]", "[PartCode]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFootingRun f;
    CDbConnection::Get(f.fx.ProjectDb())->Exec(c.sql);
    // The earlier line holds no kind, which the batch stops on after the registrations and the
    // log: a case that is ready has none.
    if (c.told.empty())
      CDbConnection::Get(f.fx.ProjectDb())->Exec("DELETE FROM [ProcData] WHERE [Mark] = 'OLD'");
    const std::string before = FileBytes(f.fx.ProjectDb());
    const bool ready = f.Check(c.clearLines, c.clearLog);
    EXPECT_TRUE(FileBytes(f.fx.ProjectDb()) == before) << "the check wrote the project";
    if (c.told.empty()) {
      EXPECT_TRUE(ready);
      EXPECT_TRUE(f.ui.messages.empty());
      continue;
    }
    EXPECT_FALSE(ready);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    const std::string& text = f.ui.messages[0].text;
    EXPECT_EQ(text.rfind(std::string(rblaunch::kMsgRunRefusedAtStart) + "\n基礎の計算：", 0), 0u)
        << text;
    std::vector<std::string> parts = c.told;
    parts.push_back(f.fx.ProjectDb());
    for (const std::string& part : parts)
      EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
  }
}

// An older project (a table the programs add missing) is read as it is: the check adds nothing,
// the file keeps its bytes, and the footing program is ready.
TEST(CalcRunCheck, AnOlderProjectIsReadWithNothingAdded) {
  CFootingRun f;
  CDbConnection::Get(f.fx.ProjectDb())->Exec("DELETE FROM [ProcData] WHERE [Mark] = 'OLD'");
  CDbConnection::Get(f.fx.ProjectDb())->Exec("DROP TABLE [ProcDataOwner]");
  const std::string before = FileBytes(f.fx.ProjectDb());
  EXPECT_TRUE(f.Check(true, true));
  EXPECT_TRUE(f.ui.messages.empty());
  EXPECT_TRUE(FileBytes(f.fx.ProjectDb()) == before) << "the check wrote the project";
}

// Another program's exclusive hold: the check gives up on it and the run does not start, telling
// the kind, the file and that another program holds it; nothing is emptied.
TEST(CalcRunCheck, AProjectHeldByAnotherProgramStopsTheRun) {
  CFootingRun f;
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(f.fx.ProjectDb().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const bool ready = f.Check(true, true);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_FALSE(ready);
  ASSERT_EQ(f.ui.messages.size(), 1u);
  const std::string& text = f.ui.messages[0].text;
  EXPECT_NE(text.find("基礎の計算："), std::string::npos) << text;
  EXPECT_NE(text.find(f.fx.ProjectDb()), std::string::npos) << text;
  EXPECT_NE(text.find("他のプログラム"), std::string::npos) << text;
  EXPECT_EQ(Count(f.fx.ProjectDb(), "SELECT COUNT(*) FROM [ProcData] WHERE [Mark] = 'OLD'"), 1);
}

// A writer killed in the middle of a transaction leaves its journal beside the project: the
// check plays it back as the batch's own open would, finds the program ready and tells nothing,
// and the project holds none of the killed writer's changes.
TEST(CalcRunCheck, AJournalAKilledWriterLeftIsPlayedBackAndTheRunStarts) {
  CFootingRun f;
  CDbConnection::Get(f.fx.ProjectDb())->Exec("DELETE FROM [ProcData] WHERE [Mark] = 'OLD'");
  const std::int64_t lines = Count(f.fx.ProjectDb(), "SELECT COUNT(*) FROM [ProcData]");
  CDbConnection::ReleaseAll();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    // Pages of the write spill into the file before its commit.
    sqlite3* db = nullptr;
    sqlite3_open(f.fx.ProjectDb().c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA cache_size = 1; BEGIN; CREATE TABLE [Killed] ([T] TEXT);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                 " INSERT INTO [Killed] SELECT printf('%0300d', i) FROM n;"
                 "DELETE FROM [ProcData];",
                 nullptr, nullptr, nullptr);
    (void)!::write(ready[1], "w", 1);
    for (;;) ::pause();
  }
  char written = 0;
  ASSERT_EQ(::read(ready[0], &written, 1), 1);
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_TRUE(std::filesystem::exists(f.fx.ProjectDb() + "-journal"));
  EXPECT_TRUE(f.Check(true, true));
  EXPECT_TRUE(f.ui.messages.empty()) << f.ui.messages[0].text;
  EXPECT_FALSE(std::filesystem::exists(f.fx.ProjectDb() + "-journal"));
  EXPECT_EQ(Count(f.fx.ProjectDb(), "SELECT COUNT(*) FROM [ProcData]"), lines);
  EXPECT_EQ(Count(f.fx.ProjectDb(), "SELECT COUNT(*) FROM sqlite_master WHERE name = 'Killed'"),
            0);
}

}  // namespace
