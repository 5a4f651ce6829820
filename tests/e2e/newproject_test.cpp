// A project copied from the template calculates every member kind without a setting typed: the
// template's default settings reach FootingLayout, PierLayout, ColumnLayout, BeamLayout and
// DeckLayout run as processes ("<program> 1"), whose lines have positive lengths and counts and
// whose members are logged "計算終了". Emptied in turn, each settings table a program needs is named in one
// "[LogData]" row, no line is written and the members are logged as failed (exit status 0, as a
// batch with failed members ends). The same programs' window start-up names an emptied table
// and its writer in one message. After the runs, TallyPrint's weights by size agree with a hand
// estimate from the lines.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/girderregistration.h"
#include "common/db/projectheader.h"
#include "common/db/settingstables.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/sharedmem.h"
#include "common/platform/uiservices.h"
#include "members/beam/girderapp.h"
#include "members/column/columnapp.h"
#include "members/column/tests/columnproject.h"
#include "members/common/settingscheck.h"
#include "members/common/testing/memberapptest.h"
#include "members/footing/footingapp.h"
#include "members/pier/pedestalapp.h"
#include "members/slab/slabapp.h"
#include "members/footing/tests/footingproject.h"
#include "members/pier/tests/pedestalproject.h"
#include "members/slab/tests/slabproject.h"

std::map<std::int32_t, std::int64_t> TallyPrintWeightsBySize(const std::string& programFolder,
                                                             const std::string& projectFolder,
                                                             std::string* error);

namespace {

// Unit masses of the "D" series in g/m (size codes 1000..1011: D10..D51), as the deformed-bar
// standard lists them.
const std::map<std::int32_t, double> kGramsPerMetre = {
    {1000, 560},  {1001, 995},  {1002, 1560}, {1003, 2250}, {1004, 3040},  {1005, 3980},
    {1006, 5040}, {1007, 6230}, {1008, 7510}, {1009, 8950}, {1010, 10500}, {1011, 15900}};

// The program's window start-up in this process (its list only counted): InitInstance's status.
template <class App>
int StartWindow() {
  membertest::CCountingApp<App> app;
  return app.InitInstance({});
}

struct CProgramCase {
  const char* exe;
  std::vector<const char*> tables;  // the settings tables every member of it needs
  int (*startWindow)();
};

const std::vector<CProgramCase>& Programs() {
  static const std::vector<CProgramCase> programs = {
      {"FootingLayout.EXE",
       {"[MethodGeneral]", "[MethodAll]", "[MethodBase]", "[StockList]"},
       StartWindow<CFootingApp>},
      {"PierLayout.EXE", {"[MethodGeneral]", "[MethodAll]", "[MethodChain]"},
       StartWindow<CPedestalApp>},
      {"ColumnLayout.EXE", {"[MethodGeneral]", "[MethodAll]", "[MethodChain]"},
       StartWindow<CColumnApp>},
      {"BeamLayout.EXE",
       {"[MethodGeneral]", "[MethodAll]", "[MethodGirder]", "[CalcMethodGirder]",
        "[StockList]"},
       StartWindow<CGirderApp>},
      {"DeckLayout.EXE", {"[MethodGeneral]", "[MethodAll]", "[MethodSlab]", "[CalcMethodSlab]"},
       StartWindow<CSlabApp>},
  };
  return programs;
}

// The program that writes a settings table, as the start-up message names it.
std::string WriterOf(const std::string& table) {
  using namespace settingstables;
  for (const CSettingsTable& t : {kMethodGeneral, kMethodAll, kMethodGirder, kCalcMethodGirder,
                                  kMethodChain, kMethodBase, kStockList, kMethodSlab,
                                  kCalcMethodSlab})
    if (table == t.table) return t.writer;
  return "?";
}

class NewProjectTest : public ::testing::Test {
 protected:
  NewProjectTest() {
    for (const char* exe :
         {RB_PIERLAYOUT, RB_COLUMNLAYOUT, RB_FOOTINGLAYOUT, RB_BEAMLAYOUT, RB_DECKLAYOUT})
      std::filesystem::copy_file(
          exe, fx.ProgramFolder() + "/" + std::filesystem::path(exe).filename().string(),
          std::filesystem::copy_options::overwrite_existing);
    rbshm::CSharedBlock::Unlink(rbshm::kTypeCodeAreaName);
    block.Create(rbshm::kTypeCodeAreaName, rbshm::kTypeCodeAreaBytes);
    CCtrlDBWorkFolder workFolder;
    workFolder.m_strFolder = fx.ProgramFolder();
    workFolder.StoreFolder(fx.ProjectFolder());
  }
  ~NewProjectTest() override { rbshm::CSharedBlock::Unlink(rbshm::kTypeCodeAreaName); }

  // The project as ProjectPicker makes it (a copy of the template), then what a user enters:
  // floors and grid lines, sections and one member of each kind. No setting is typed.
  void MakeProject() {
    CDbConnection::ReleaseAll();
    std::filesystem::copy_file(fx.ProgramFolder() + "/MDB/QVCONST.MDB", fx.ProjectDb(),
                               std::filesystem::copy_options::overwrite_existing);
    const std::string p = fx.ProjectFolder();
    CFloorTable floors;
    floors.Reset(kMaxFloors);
    const char* names[6] = {"1F", "2F", "3F", "4F", "5F", "RF"};
    for (int i = 0; i < 6; ++i) {
      floors.FloorName[i] = names[i];
      floors.FloorLevel[i] = 4000 * i;
      floors.ConcreteIndex[i] = 1;
    }
    girdertest::InFolder<CCtrlDBFloorInfo>(p).SaveFloors(&floors, 6);
    CSpanTable spans;
    spans.Clear();
    const int lengths[4] = {0, 6000, 7000, 6000};
    for (int i = 0; i < 4; ++i) spans.Span[1][i] = {"X" + std::to_string(i + 1), lengths[i]};
    girdertest::InFolder<CCtrlDBSpanInfo>(p).SaveSpans(&spans);

    CPartBaseRecord footing = footingtest::RectSection();
    SavePartBase(p, 1, &footing);
    footingtest::WriteRegistration(p, footingtest::Registration(1, "F1", 2));
    piertest::WriteSection(p, 1, piertest::ColumnSection("P1", -1, 0, 22));
    piertest::WriteRegistration(p, piertest::Registration(1, "P1", 2));
    coltest::WriteThreeFloorProject(p, 1, 2, /*methods=*/false);
    girdertest::WriteSection(p, 1, "G1", -1, 2, 400, 700, 4, 4, 25);
    SaveGirderRun(p, girdertest::MakeRegistration(1, "R1", 2, 2, 2, {"G1"}));
    slabtest::WriteSlabSection(p, 1, slabtest::BarSection("S1", "*"));
    slabtest::WriteSlabRegistration(p, slabtest::SlabRegistration(1, "S1", 2));
  }

  int Run(const std::string& exe) {
    CDbConnection::ReleaseAll();  // no connection may cross a fork
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(fx.ProgramFolder().c_str()) != 0) _exit(126);
      const int fd = open((fx.ProgramFolder() + "/stderr.txt").c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(126);
      setenv("QT_QPA_PLATFORM", "rb-no-such-platform", 1);
      unsetenv("DISPLAY");
      std::string name = exe, arg = "1";
      char* argv[] = {name.data(), arg.data(), nullptr};
      execv(("./" + exe).c_str(), argv);
      _exit(127);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
      return WEXITSTATUS(status);
    return -1;
  }
  std::string Errors() {
    std::ifstream in(fx.ProgramFolder() + "/stderr.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::int64_t Number(const std::string& sql, std::vector<CDbValue> params = {}) {
    const CDbValue v = CDbConnection::Get(fx.ProjectDb())->QueryValue(sql, params);
    return std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v) : 0;
  }
  std::vector<std::string> Log() {
    std::vector<std::string> log;
    CCtrlDBLogControl rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.ScanRows([&] { log.push_back(rs.m_Document); });
    return log;
  }

  CProjectFixture fx;
  rbshm::CSharedBlock block;
};

TEST_F(NewProjectTest, EveryMemberKindIsCalculatedFromTheDefaultSettings) {
  MakeProject();
  for (const CProgramCase& c : Programs()) {
    SCOPED_TRACE(c.exe);
    CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [LogData]");
    const std::int64_t last = Number("SELECT MAX([RcdNo]) FROM [ProcData]");
    EXPECT_EQ(Run(c.exe), 0) << Errors();
    EXPECT_GT(Number("SELECT COUNT(*) FROM [ProcData] WHERE [RcdNo] > ?", {last}), 0) << Errors();
    // Every line has a length and a count.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM [ProcData] WHERE [RcdNo] > ? AND "
                     "([TotalLength] <= 0 OR [Piece] <= 0)",
                     {last}),
              0);
    const auto log = Log();
    ASSERT_FALSE(log.empty());
    for (const std::string& row : log) EXPECT_EQ(row.rfind("計算終了", 0), 0u) << row;
  }

  // TallyPrint's weights by size after the take-off, against a hand estimate from the lines:
  // length x pieces x the standard unit mass of the size (g/m, kept here so the template's masters
  // are checked too), within 5 %.
  std::map<std::int32_t, double> estimateKg;
  {
    auto db = CDbConnection::Get(fx.ProjectDb());
    auto& st = db->Prepare("SELECT [SizeCode], SUM(CAST([TotalLength] AS REAL) * [SumPiece]) "
                           "FROM [ProcData] GROUP BY [SizeCode]");
    while (st.Step()) {
      const std::int32_t size = static_cast<std::int32_t>(st.ColumnInt(0));
      ASSERT_TRUE(kGramsPerMetre.count(size)) << "size " << size;
      estimateKg[size] = st.ColumnDouble(1) / 1000.0 * kGramsPerMetre.at(size) / 1000.0;
    }
    st.Reset();
  }
  CDbConnection::ReleaseAll();
  std::string error;
  const auto weights =
      TallyPrintWeightsBySize(fx.ProgramFolder(), fx.ProjectFolder(), &error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_FALSE(estimateKg.empty());
  for (const auto& [size, kg] : estimateKg) {
    SCOPED_TRACE("size " + std::to_string(size));
    ASSERT_TRUE(weights.count(size)) << "no column in the weight list";
    EXPECT_NEAR(static_cast<double>(weights.at(size)), kg, std::max(0.05 * kg, 1.0))
        << "list " << weights.at(size) << " kg, estimate " << kg << " kg";
  }
  for (const auto& [size, kg] : estimateKg)
    std::cout << "[ new project ] size " << size << ": list "
              << (weights.count(size) ? weights.at(size) : -1) << " kg, estimate " << kg << " kg\n";
  for (const auto& [size, kg] : weights)
    if (kg != 0) { EXPECT_TRUE(estimateKg.count(size)) << "size " << size << " not in any line"; }
}

TEST_F(NewProjectTest, AnEmptySettingsTableIsNamedAndNoMemberIsCalculated) {
  for (const CProgramCase& c : Programs()) {
    for (const char* table : c.tables) {
      SCOPED_TRACE(std::string(c.exe) + " " + table);
      MakeProject();
      CDbConnection::Get(fx.ProjectDb())->Exec(std::string("DELETE FROM ") + table);
      EXPECT_EQ(Run(c.exe), 0) << Errors();
      EXPECT_EQ(Number("SELECT COUNT(*) FROM [ProcData]"), 0);
      const auto log = Log();
      ASSERT_FALSE(log.empty());
      EXPECT_NE(log.front().find(table), std::string::npos) << log.front();
      int named = 0, done = 0, failed = 0;
      for (const std::string& row : log) {
        if (row.find(table) != std::string::npos) ++named;
        if (row.rfind("計算終了", 0) == 0) ++done;
        if (row.rfind("計算失敗", 0) == 0) ++failed;
      }
      EXPECT_EQ(named, 1);
      EXPECT_EQ(done, 0);
      EXPECT_GE(failed, 1);
    }
  }
}

// The window start-up: on the template's settings it says nothing of them; with one settings
// table emptied it names that table and the program that writes it in one message, once, and
// still opens its list (the members are refused at calculation).
TEST_F(NewProjectTest, TheStartUpNamesAnEmptySettingsTableOnce) {
  for (const CProgramCase& c : Programs()) {
    std::vector<const char*> tables = {nullptr};
    tables.insert(tables.end(), c.tables.begin(), c.tables.end());
    for (const char* table : tables) {
      SCOPED_TRACE(std::string(c.exe) + " " + (table ? table : "(all settings)"));
      MakeProject();
      if (table != nullptr)
        CDbConnection::Get(fx.ProjectDb())->Exec(std::string("DELETE FROM ") + table);
      CDbConnection::ReleaseAll();
      rbui::CRecordingUi ui;
      int status = -1;
      {
        rbui::CScopedUi scoped(ui);
        CCurrentDirectory cwd(fx.ProgramFolder());
        status = c.startWindow();
      }
      CDbConnection::ReleaseAll();
      EXPECT_EQ(status, 0);
      std::vector<rbui::CRecordingUi::Message> said;
      for (const auto& m : ui.messages)
        if (m.text.find("部材を計算できません") != std::string::npos) said.push_back(m);
      if (table == nullptr) {
        EXPECT_TRUE(said.empty()) << said.front().text;
        continue;
      }
      ASSERT_EQ(said.size(), 1u);
      const std::string exe = c.exe;
      EXPECT_EQ(said[0].caption, exe.substr(0, exe.find('.')));
      EXPECT_NE(said[0].text.find(table), std::string::npos) << said[0].text;
      EXPECT_NE(said[0].text.find(WriterOf(table)), std::string::npos) << said[0].text;
      for (const char* other : c.tables)
        if (std::string(other) != table) {
          EXPECT_EQ(said[0].text.find(other), std::string::npos) << said[0].text;
        }
    }
  }
}

}  // namespace
