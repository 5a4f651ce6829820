// The launcher's calculation run with each real member program, as its 計算実行 does it with every
// member box and 初期化 ticked, on a project of the program's kind holding a line and a log row of
// an earlier run; the other member programs are not installed. A setting every member of the
// program needs, spoiled (a text or NULL), stops the run at the programs' check: nothing is asked, emptied or
// calculated, and one box names the kind, the table and column and the file. Sound, the check
// tells nothing and writes nothing, and the run empties and calculates as before.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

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
      ASSERT_TRUE(e2etest::WriteBatchFormProject(*form, fx));
      auto db = CDbConnection::Get(fx.ProjectDb());
      db->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark], [TotalLength]) VALUES (7, 'OLD', 1234)");
      CCtrlDBLogControl log;
      log.m_strFolder = fx.ProjectFolder();
      CLogEntry entry;
      entry.Document = "前回の計算";
      ASSERT_TRUE(log.AppendLog(&entry));
      if (spoiled) db->Exec(c.sql);
      std::filesystem::copy_file(form->built, fx.ProgramFolder() + "/" + c.exe,
                                 std::filesystem::copy_options::overwrite_existing);
      CCalcRun run(fx.ProgramFolder(), fx.ProjectFolder());
      run.m_options.m_bTakeOff = false;
      run.m_options.m_bMulti = false;
      const std::string before = FileBytes(fx.ProjectDb());

      // As the dialog's start button: the programs' check, then 初期化, then the steps.
      const bool canCalculate = run.ProgramsCanCalculate();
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
      EXPECT_EQ(Count(fx.ProjectDb(), "SELECT COUNT(*) FROM [ProcData] WHERE [Mark] = 'OLD'"), 0);
      EXPECT_GT(Count(fx.ProjectDb(), "SELECT COUNT(*) FROM [ProcData]"), 0);
      EXPECT_EQ(Count(fx.ProjectDb(),
                      "SELECT COUNT(*) FROM [LogData] WHERE [Document] = '前回の計算'"),
                0);
      CDbConnection::ReleaseAll();
    }
  }
}

}  // namespace
