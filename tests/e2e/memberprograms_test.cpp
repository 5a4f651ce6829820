// The member programs' start-up as processes: "PierLayout.EXE", "ColumnLayout.EXE",
// "FootingLayout.EXE", "BeamLayout.EXE", "PanelLayout.EXE" and "DeckLayout.EXE" started with an
// argument in a
// program folder, with and without the shared shape block, without a project, and on a project
// that lacks settings tables; and PierLayout's batch over a small project. Their exit status,
// standard error and what they wrote are read back.
//
// The programs use the block of their program folder ("type_code_area.<folder key>"), the test
// fixture's own; these tests create and remove it. CTest still runs them one at a time
// (RESOURCE_LOCK), and no test expects a block to stay empty.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/shapecatalog.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/projectheader.h"
#include "common/db/dbfault.h"
#include "common/db/testing/filledcolumns.h"
#include "common/platform/guardedmain.h"
#include "common/platform/sharedmem.h"
#include "members/pier/tests/pedestalproject.h"

namespace {

struct CRun {
  int status = -1;     // exit status; -1 when the program did not end normally
  std::string errors;  // what it wrote to standard error
};

class MemberProgramsTest : public ::testing::Test {
 protected:
  MemberProgramsTest() {
    for (const char* exe :
         {RB_PIERLAYOUT, RB_COLUMNLAYOUT, RB_FOOTINGLAYOUT, RB_BEAMLAYOUT, RB_PANELLAYOUT,
          RB_DECKLAYOUT})
      std::filesystem::copy_file(
          exe, fx.ProgramFolder() + "/" + std::filesystem::path(exe).filename().string(),
          std::filesystem::copy_options::overwrite_existing);
    rbshm::CSharedBlock::Unlink(BlockName());
  }
  ~MemberProgramsTest() override { rbshm::CSharedBlock::Unlink(BlockName()); }

  // The shared shape block of the fixture's program folder, as the programs name it.
  std::string BlockName() const { return rbshm::TypeCodeAreaName(fx.ProgramFolder()); }

  void ChooseProject() {
    CCtrlDBWorkFolder workFolder;
    workFolder.m_strFolder = fx.ProgramFolder();
    ASSERT_TRUE(workFolder.StoreFolder(fx.ProjectFolder()));
  }
  void DropProjectTable(const std::string& table) {
    CDbConnection::Get(fx.ProjectDb())->Exec("DROP TABLE [" + table + "]");
  }

  // Runs the program in the program folder and waits for it. The child gets no usable window
  // system unless `env` gives it one: a program that tried to open a window would fail loudly.
  // A child still running after a minute is ended (and fails its test).
  CRun Run(const std::string& exe, const std::vector<std::string>& args,
           const std::vector<std::pair<std::string, std::string>>& env = {}) {
    const std::string errorFile = fx.ProgramFolder() + "/stderr.txt";
    CDbConnection::ReleaseAll();  // no connection may cross a fork
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(fx.ProgramFolder().c_str()) != 0) _exit(126);
      const int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(126);
      setenv("QT_QPA_PLATFORM", "rb-no-such-platform", 1);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
      alarm(60);
      std::vector<std::string> all{exe};
      all.insert(all.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (auto& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(("./" + exe).c_str(), argv.data());
      _exit(127);
    }
    CRun run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
      run.status = WEXITSTATUS(status);
    std::ifstream in(errorFile, std::ios::binary);
    run.errors.assign(std::istreambuf_iterator<char>(in), {});
    return run;
  }

  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  CProjectFixture fx;
};

TEST_F(MemberProgramsTest, TheFirstProgramPublishesTheCatalogueIntoAnEmptyBlock) {
  ChooseProject();
  rbshm::CSharedBlock block;  // as the launcher makes it: 4,780,004 bytes, count 0
  ASSERT_TRUE(block.Create(BlockName(), rbshm::kTypeCodeAreaBytes));
  ASSERT_EQ(block.Size(), 4780004u);
  block.StoreCount(0);

  const CRun run = Run("PierLayout.EXE", {"1"});
  EXPECT_EQ(run.status, 0) << run.errors;
  // The project has no registration: the batch says only that.
  EXPECT_EQ(run.errors, "PierLayout: 一括計算：計算する登録データがありません\n");
  const auto types = CDbConnection::Get(fx.ProgramFolder() + "/" + kShapeDbFile)
                         ->QueryValue("SELECT COUNT(*) FROM [TYPE]");
  EXPECT_GT(std::get<std::int64_t>(types), 0);
  EXPECT_EQ(block.LoadCount(), std::get<std::int64_t>(types));
}

TEST_F(MemberProgramsTest, WithoutTheBlockEveryProgramRunsStandaloneAfterOneMessage) {
  ChooseProject();
  for (const char* exe :
       {"PierLayout.EXE", "ColumnLayout.EXE", "FootingLayout.EXE", "PanelLayout.EXE",
        "DeckLayout.EXE"}) {
    const CRun run = Run(exe, {"1"});
    EXPECT_EQ(run.status, 0) << exe << ": " << run.errors;
    EXPECT_EQ(Count(run.errors, "共有メモリへアクセスできませんでした！"), 1) << exe;
    EXPECT_EQ(Count(run.errors, "\n["), 0) << exe << " showed more: " << run.errors;
  }
}

TEST_F(MemberProgramsTest, WithoutAProjectTheBatchFailsWithoutAWindow) {
  rbshm::CSharedBlock block;
  ASSERT_TRUE(block.Create(BlockName(), rbshm::kTypeCodeAreaBytes));
  for (const char* arg : {"1", "x"}) {
    const CRun run = Run("PierLayout.EXE", {arg});
    EXPECT_NE(run.status, 0) << arg;
    EXPECT_EQ(run.errors, "[PierLayout] Not Found Database!\n") << arg;
  }
  for (const char* exe :
       {"ColumnLayout.EXE", "FootingLayout.EXE", "PanelLayout.EXE", "DeckLayout.EXE"}) {
    const CRun run = Run(exe, {"1"});
    EXPECT_NE(run.status, 0) << exe;
    EXPECT_EQ(Count(run.errors, "Not Found Database!"), 1) << exe;
  }
}

// Without a plain argument each program loads its window part ("<Name>.ui.so" beside the
// executable) and shows its window (ended right after its first paint, RB_END_ON_WINDOW); the
// executable itself links no Qt. Without the window part it says so and fails.
TEST_F(MemberProgramsTest, TheWindowComesFromTheWindowPartBesideTheExecutable) {
  ChooseProject();
  CDbConnection::ReleaseAll();
  // A project as ProjectPicker makes it: its settings have rows, so no message box opens first.
  std::filesystem::copy_file(fx.ProgramFolder() + "/MDB/QVCONST.MDB", fx.ProjectDb(),
                             std::filesystem::copy_options::overwrite_existing);
  rbshm::CSharedBlock block;
  ASSERT_TRUE(block.Create(BlockName(), rbshm::kTypeCodeAreaBytes));
  for (const char* path : {RB_PIERLAYOUT, RB_COLUMNLAYOUT, RB_FOOTINGLAYOUT, RB_BEAMLAYOUT,
                           RB_PANELLAYOUT, RB_DECKLAYOUT}) {
    const std::filesystem::path exe(path);
    const std::string name = exe.stem().string();
    SCOPED_TRACE(name);
    const std::vector<std::pair<std::string, std::string>> env = {
        {"QT_QPA_PLATFORM", "offscreen"}, {"RB_END_ON_WINDOW", name},
        {"QT_LOGGING_RULES", "*.warning=false"}};
    const std::string part = fx.ProgramFolder() + "/" + name + ".ui.so";
    std::filesystem::remove(part);
    CRun run = Run(exe.filename().string(), {}, env);
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find("[" + name + "] the window part cannot be loaded"),
              std::string::npos)
        << run.errors;

    std::filesystem::copy_file(std::filesystem::path(path).replace_extension(".ui.so"), part);
    run = Run(exe.filename().string(), {}, env);
    EXPECT_EQ(run.status, 0) << run.errors;
  }
}

// Every project made before the column and footing method tables existed lacks them, and
// older ones lack the girder calculation settings: start-up reads them as tables without rows.
TEST_F(MemberProgramsTest, MissingSettingsTablesReadAsNoRow) {
  ChooseProject();
  rbshm::CSharedBlock block;
  ASSERT_TRUE(block.Create(BlockName(), rbshm::kTypeCodeAreaBytes));
  DropProjectTable("MethodChain");
  DropProjectTable("MethodBase");
  DropProjectTable("CalcMethodGirder");
  DropProjectTable("MethodWall");
  DropProjectTable("CalcMethodWall");
  DropProjectTable("MethodSlab");
  DropProjectTable("CalcMethodSlab");
  for (const std::string exe : {"PierLayout.EXE", "ColumnLayout.EXE", "FootingLayout.EXE",
                                "BeamLayout.EXE", "PanelLayout.EXE", "DeckLayout.EXE"}) {
    for (const char* arg : {"1", "x"}) {
      const CRun run = Run(exe, {arg});
      EXPECT_EQ(run.status, 0) << exe << " " << arg << ": " << run.errors;
    }
  }
}

// A batch with nothing to calculate does not end silently with status 0, as if it had
// calculated: a registration table that is empty, or that was missing (made again, empty),
// gives one log row saying so, also on standard error.
TEST_F(MemberProgramsTest, ABatchWithoutRegistrationsSaysThereIsNothingToCalculate) {
  ChooseProject();
  rbshm::CSharedBlock block;
  ASSERT_TRUE(block.Create(BlockName(), rbshm::kTypeCodeAreaBytes));
  const struct {
    const char* exe;
    const char* table;
  } programs[] = {{"PierLayout.EXE", "SingleBaseChain"}, {"ColumnLayout.EXE", "SingleChain"},
                  {"FootingLayout.EXE", "SingleBase"},   {"BeamLayout.EXE", "SingleGirder"},
                  {"PanelLayout.EXE", "SingleWall"},     {"DeckLayout.EXE", "SingleSlab"}};
  const std::string nothing = "一括計算：計算する登録データがありません";
  for (const auto& p : programs)
    for (const bool dropped : {false, true}) {
      SCOPED_TRACE(std::string(p.exe) + (dropped ? ": table dropped" : ": table empty"));
      auto db = CDbConnection::Get(fx.ProjectDb());
      db->Exec("DELETE FROM [LogData]");
      if (dropped) DropProjectTable(p.table);
      const CRun run = Run(p.exe, {"1"});
      EXPECT_EQ(run.status, 0) << run.errors;
      EXPECT_EQ(Count(run.errors, nothing), 1) << run.errors;
      db = CDbConnection::Get(fx.ProjectDb());
      EXPECT_EQ(std::get<std::int64_t>(db->QueryValue(
                    "SELECT COUNT(*) FROM [LogData] WHERE [Document] = ?", {nothing})),
                1);
    }
}

// Every member program's batch form on a project whose permission bits let no one write it (its
// file, or its folder), run by the test's user (the superuser in the sandbox, whom the system
// lets write anything): an older project's missing tables are not added, nothing is calculated
// or written, no lock file is made, and the program says why and exits with kExitNotSaved.
TEST_F(MemberProgramsTest, ABatchOnAProjectNoOneMayWriteWritesNothingWhoeverRunsIt) {
  ChooseProject();
  rbshm::CSharedBlock block;
  ASSERT_TRUE(block.Create(BlockName(), rbshm::kTypeCodeAreaBytes));
  const struct {
    const char* exe;
    const char* table;
  } programs[] = {{"FootingLayout.EXE", "SingleBase"}, {"BeamLayout.EXE", "SingleGirder"},
                  {"ColumnLayout.EXE", "SingleChain"}, {"PierLayout.EXE", "SingleBaseChain"},
                  {"PanelLayout.EXE", "SingleWall"},   {"DeckLayout.EXE", "SingleSlab"}};
  const struct {
    const char* name;
    mode_t file, folder;
    const char* reason;
  } modes[] = {{"file no one may write", 0444, 0755, kReasonFileNotWritable},
               {"folder no one may write", 0644, 0555, kReasonFolderNotWritable}};
  const std::string file = fx.ProjectDb(), folder = fx.ProjectFolder();
  {
    auto db = CDbConnection::Get(file);
    db->Exec("DROP TABLE [MethodAll]");  // an older project
    for (const auto& p : programs)
      db->Exec(std::string("INSERT INTO [") + p.table + "] ([RcdNo]) VALUES (1)");
    dbtest::FillEveryTableAsWritten(*db);
  }
  for (const auto& p : programs)
    for (const auto& m : modes) {
      SCOPED_TRACE(std::string(p.exe) + ": " + m.name);
      CDbConnection::ReleaseAll();
      std::ifstream in(file, std::ios::binary);
      const std::string before{std::istreambuf_iterator<char>(in), {}};
      ::chmod(file.c_str(), m.file);
      ::chmod(folder.c_str(), m.folder);
      const CRun run = Run(p.exe, {"1"});
      ::chmod(folder.c_str(), 0755);
      ::chmod(file.c_str(), 0644);
      EXPECT_EQ(run.status, rbapp::kExitNotSaved) << run.errors;
      EXPECT_EQ(Count(run.errors, "the batch stops: " + file + ": " + m.reason), 1) << run.errors;
      std::ifstream again(file, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before)
          << "nothing written";
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string(), kProjectDbFile) << "no other file made";
    }
}

// "PierLayout.EXE 1" calculates every footing-column registration without a window: the lines
// of the one with a section after the table's highest number, a log row for each.
TEST_F(MemberProgramsTest, PierLayoutBatchSavesLinesAndLogRows) {
  ChooseProject();
  rbshm::CSharedBlock block;
  ASSERT_TRUE(block.Create(BlockName(), rbshm::kTypeCodeAreaBytes));
  using namespace piertest;
  WriteChainMethod(fx.ProjectFolder());
  WriteSection(fx.ProjectFolder(), 1, ColumnSection("P1", -1, 0, 22));
  WriteRegistration(fx.ProjectFolder(), Registration(1, "P1", 2));
  WriteRegistration(fx.ProjectFolder(), Registration(2, "P9", 3));
  CSingleBaseChainRecord flat = Registration(3, "P1", 4);
  flat.Height = 160;  // net height 0
  flat.TopPiece = 0;
  WriteRegistration(fx.ProjectFolder(), flat);
  auto db = CDbConnection::Get(fx.ProjectDb());
  db->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark]) VALUES (40, 'OLD')");
  dbtest::FillEveryTableAsWritten(*db);
  dbtest::FillAsWritten<CCtrlDBProcData>(*db);

  const CRun run = Run("PierLayout.EXE", {"1"});
  EXPECT_EQ(run.status, 0) << run.errors;
  db = CDbConnection::Get(fx.ProjectDb());
  EXPECT_EQ(std::get<std::int64_t>(
                db->QueryValue("SELECT COUNT(*) FROM [ProcData] WHERE [Mark] = 'P1'")),
            5);
  EXPECT_EQ(std::get<std::int64_t>(
                db->QueryValue("SELECT MIN([RcdNo]) FROM [ProcData] WHERE [Mark] = 'P1'")),
            41);
  std::vector<std::string> log;
  CCtrlDBLogControl rs;
  rs.m_strFolder = fx.ProjectFolder();
  rs.ScanRows([&] {
    log.push_back(std::to_string(rs.m_Movement) + " " + std::to_string(rs.m_ObjectIndex) + " " +
                  std::to_string(rs.m_StatusCode) + " " + std::to_string(rs.m_Floor) + " " +
                  std::to_string(rs.m_PartIndex) + " " + rs.m_Document);
  });
  const std::vector<std::string> want = {
      "2002 3002 1000 2 1003 計算終了[1]",
      "2002 3002 1002 3 1003 計算失敗[2] 柱断面が登録されていません！ 符号: P9  階: 3  No.2",
      "2002 3002 1002 3 1003 明細生成不能[2]（計算失敗のため）", "2002 3002 1002 4 1003 明細生成不能[3]（配筋される鉄筋がありません）"};
  EXPECT_EQ(log, want);
}

}  // namespace
