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

#include <cstring>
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
#include "common/platform/text.h"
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
#include "members/footing/footinglayouttable.h"
#include "common/db/walltables.h"
#include "common/db/sectionops.h"
#include "sections/columnsectionrules.h"
#include "common/db/testing/filledcolumns.h"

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
    for (const char* exe : {RB_PIERLAYOUT, RB_COLUMNLAYOUT, RB_FOOTINGLAYOUT, RB_BEAMLAYOUT,
                            RB_DECKLAYOUT, RB_PANELLAYOUT})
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

  // The project database as ProjectPicker makes it: a copy of the template.
  void CopyTemplate() {
    CDbConnection::ReleaseAll();
    std::filesystem::copy_file(fx.ProgramFolder() + "/MDB/QVCONST.MDB", fx.ProjectDb(),
                               std::filesystem::copy_options::overwrite_existing);
  }

  // The project as ProjectPicker makes it (a copy of the template), then what a user enters:
  // floors and grid lines, sections and one member of each kind. No setting is typed.
  void MakeProject() {
    CopyTemplate();
    const std::string p = fx.ProjectFolder();
    girdertest::WriteFloorsAndGrid(p, {0, 6000, 7000, 6000});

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
  // The first column of `table` ("[MethodChain]") that holds numbers, "[StdSpace]"; empty when
  // none.
  std::string FirstNumberColumn(const std::string& table) {
    const CDbValue column = CDbConnection::Get(fx.ProjectDb())->QueryValue(
        "SELECT '[' || name || ']' FROM pragma_table_info(?) "
        "WHERE type NOT LIKE '%CHAR%' AND type NOT LIKE '%TEXT%' ORDER BY cid LIMIT 1",
        {table.substr(1, table.size() - 2)});
    return std::holds_alternative<std::string>(column) ? std::get<std::string>(column) : "";
  }
  // The program's window start-up in this process on the project (status 0 expected): the
  // messages it showed that hold `words`, and all of them into `all` when given.
  std::vector<rbui::CRecordingUi::Message> StartWindowSaying(
      const CProgramCase& c, const std::string& words,
      std::vector<rbui::CRecordingUi::Message>* all = nullptr) {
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
      if (m.text.find(words) != std::string::npos) said.push_back(m);
    if (all) *all = ui.messages;
    return said;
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

// Every program's failure row of member 1 carries its reason, also on standard error: no batch
// logs a failed member as "計算失敗[n]" alone (the log viewer would show no cause), nor a column
// run whose rise floor lies outside its floors as "明細生成不能[n]" alone.
TEST_F(NewProjectTest, EveryProgramLogsWhyAMemberFailed) {
  struct CCase {
    const char* exe;
    const char* spoil;  // SQL that makes member 1 fail
    const char* why;    // in its error row after "[1] "
  } cases[] = {
      {"FootingLayout.EXE", "UPDATE [PartBaseDetail] SET [Size0] = 999",
       "「ベース筋」: 径 999 の径コードがありません"},
      {"PierLayout.EXE", "UPDATE [SingleBaseChain] SET [Mark] = 'P9'",
       "柱断面が登録されていません！ 符号: P9  階: 3F  No.1"},
      {"ColumnLayout.EXE", "DELETE FROM [PartChain]", "柱断面が登録されていません！ 符号: "},
      {"ColumnLayout.EXE", "UPDATE [SingleChain] SET [HeadFloor] = 60", "60"},
      {"BeamLayout.EXE", "DELETE FROM [PartGirder]", "の断面が登録されていません。"},
      {"DeckLayout.EXE", "UPDATE [PartSlab] SET [Thickness] = 0", "床厚 0"},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(std::string(c.exe) + ": " + c.spoil);
    MakeProject();
    CDbConnection::Get(fx.ProjectDb())->Exec(c.spoil);
    EXPECT_EQ(Run(c.exe), 0) << Errors();
    std::vector<std::string> reasons;
    CCtrlDBLogControl rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.ScanRows([&] {
      const std::size_t at = rs.m_Document.find("[1] ");
      if (rs.m_StatusCode == kLogStatusError && at != std::string::npos)
        reasons.push_back(rs.m_Document.substr(at + 4));
    });
    ASSERT_FALSE(reasons.empty()) << "no failure row with a reason";
    EXPECT_NE(reasons.front().find(c.why), std::string::npos) << reasons.front();
    std::string errors = Errors();  // a reason of several lines is one line in the log
    std::replace(errors.begin(), errors.end(), '\n', ' ');
    EXPECT_NE(errors.find(reasons.front()), std::string::npos) << errors;
  }
}

// A setting the members use as a length, below 0, fails every member of every program with its
// reason; a batch reads the settings' values once it has chosen a member.
TEST_F(NewProjectTest, ASettingBelowZeroFailsEveryMemberWithItsReason) {
  for (const CProgramCase& c : Programs()) {
    SCOPED_TRACE(c.exe);
    MakeProject();
    CDbConnection::Get(fx.ProjectDb())->Exec("UPDATE [MethodAll] SET [S100] = -400");
    EXPECT_EQ(Run(c.exe), 0) << Errors();
    EXPECT_EQ(Number("SELECT COUNT(*) FROM [ProcData]"), 0);
    int failed = 0;
    for (const std::string& row : Log()) {
      EXPECT_EQ(row.rfind("計算終了", 0), std::string::npos) << row;
      if (row.rfind("計算失敗", 0) == 0) {
        ++failed;
        EXPECT_NE(row.find("] [S100] -400: OverallSpecs"), std::string::npos) << row;
      }
    }
    EXPECT_GE(failed, 1);
  }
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
      const std::vector<rbui::CRecordingUi::Message> said =
          StartWindowSaying(c, "部材を計算できません");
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

// A settings table a program reads that cannot be read is no table without a row: its first
// row holding a value not of its column's kind, or a column of its first layout lost, every
// program's batch refuses before it writes anything, naming the setting, the file, the table and
// the column: no line is stored from the defaults left in its place, no row is logged, and the
// project is left byte for byte as it was.
TEST_F(NewProjectTest, ASettingsTableThatCannotBeReadRefusesEveryBatchNamingIt) {
  const struct {
    const char* name;
    const char* sql;  // "%s": the table, then its first integer column
    const char* says;  // "%s": the table, then the column
  } spoils[] = {
      {"a damaged value", "UPDATE %s SET %s = 'abc' WHERE rowid = (SELECT MIN(rowid) FROM %s)",
       "の列 %s の値が壊れています"},
      {"a lost column", "ALTER TABLE %s DROP COLUMN %s", "QVCONST.MDB の表 %s に列 %s がありません。"},
  };
  const auto bytes = [this] {
    std::ifstream in(fx.ProjectDb(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const CProgramCase& c : Programs()) {
    std::vector<const char*> tables = c.tables;
    tables.push_back("[FloorInfo]");
    for (const char* table : tables)
      for (const auto& spoil : spoils) {
        SCOPED_TRACE(std::string(c.exe) + " " + table + ", " + spoil.name);
        MakeProject();
        auto db = CDbConnection::Get(fx.ProjectDb());
        const std::string column = FirstNumberColumn(table);
        ASSERT_FALSE(column.empty());
        db->Exec(rbtext::Format(spoil.sql, table, column.c_str(), table));
        db.reset();
        CDbConnection::ReleaseAll();
        const std::string before = bytes();
        EXPECT_NE(Run(c.exe), 0) << Errors();
        EXPECT_TRUE(bytes() == before) << "the refusing batch wrote the project";
        EXPECT_EQ(Number("SELECT COUNT(*) FROM [ProcData]"), 0);
        EXPECT_EQ(Log(), std::vector<std::string>{});
        const std::string says = std::strstr(spoil.says, "の表") != nullptr
                                     ? rbtext::Format(spoil.says, table, column.c_str())
                                     : rbtext::Format(spoil.says, column.c_str());
        const std::string errors = Errors();
        EXPECT_NE(errors.find("the batch refuses: "), std::string::npos) << errors;
        EXPECT_NE(errors.find("を読めません。\n" + fx.ProjectDb()), std::string::npos) << errors;
        EXPECT_NE(errors.find(table), std::string::npos) << errors;
        EXPECT_NE(errors.find(says), std::string::npos) << errors;
      }
  }
}

// The window start-up tells a settings table it cannot read once, as an error captioned with
// the program's name that names the setting, the file and why, and still opens its list; its
// calculations then refuse with the same words (SettingsRead).
TEST_F(NewProjectTest, TheStartUpTellsASettingsTableThatCannotBeReadOnce) {
  for (const CProgramCase& c : Programs()) {
    const char* table = c.tables.back();
    SCOPED_TRACE(std::string(c.exe) + " " + table);
    MakeProject();
    CDbConnection::Get(fx.ProjectDb())
        ->Exec(std::string("INSERT INTO ") + table + " DEFAULT VALUES; UPDATE " + table +
               " SET rowid = -1 WHERE rowid = (SELECT MAX(rowid) FROM " + table + ")");
    auto db = CDbConnection::Get(fx.ProjectDb());
    const std::string column = FirstNumberColumn(table);
    db->Exec(std::string("UPDATE ") + table + " SET " + column + " = X'00' WHERE rowid = -1");
    std::vector<rbui::CRecordingUi::Message> all;
    const std::vector<rbui::CRecordingUi::Message> said = StartWindowSaying(c, "を読めません。", &all);
    ASSERT_EQ(said.size(), 1u);
    const std::string exe = c.exe;
    EXPECT_EQ(said[0].caption, exe.substr(0, exe.find('.')));
    EXPECT_NE(said[0].text.find(fx.ProjectDb()), std::string::npos) << said[0].text;
    EXPECT_NE(said[0].text.find(rbtext::Format("QVCONST.MDB の表 %s（行番号 -1）の列 %s", table,
                                               column.c_str())),
              std::string::npos)
        << said[0].text;
    // Not named as a table without a row.
    for (const auto& m : all)
      EXPECT_EQ(m.text.find("部材を計算できません"), std::string::npos) << m.text;
  }
}

// A new user's first building, typed as the README's road has it, with no setting typed:
// floors 基礎/1F/2F/RF, footing F1 2,500 x 2,500 x 800 D19@200, pedestal P1 700 x 700 12-D22,
// column C1 600 x 600 12-D25 with hoops D13@100, girder G1 400 x 700 4+4-D25, a slab and wall
// W1 180 D13@200 double. The column sections are typed as the section editor takes them: the
// general hoop pitch, the joint-zone and in-beam pitches following from the template's
// "[PanelPicth]". Every batch then runs and each kind's steel is compared with a hand count of
// its bars. The template gives the pedestal and the column's joint zones hoops (a factor above
// 0) and the wall bars their joints (joint lengths above 0, not cut at stock lengths).
class FirstBuildingTest : public NewProjectTest {
 protected:
  void MakeBuilding() {
    CopyTemplate();
    const std::string p = fx.ProjectFolder();
    CFloorTable floors;
    floors.Reset(kMaxFloors);
    const char* names[4] = {"基礎", "1F", "2F", "RF"};
    const int heights[4] = {1500, kStorey1, kStorey2, 0};  // storey heights, mm
    for (int i = 0; i < 4; ++i) {
      floors.FloorName[i] = names[i];
      floors.FloorLevel[i] = heights[i];
      floors.ConcreteIndex[i] = 1;
    }
    girdertest::InFolder<CCtrlDBFloorInfo>(p).SaveFloors(&floors, 4);
    CSpanTable spans;
    spans.Clear();
    const int lengths[3] = {0, 6000, 6000};
    for (int i = 0; i < 3; ++i) spans.Span[1][i] = {"X" + std::to_string(i + 1), lengths[i]};
    spans.Span[0][0] = {"Y1", 0};
    spans.Span[0][1] = {"Y2", 7000};
    girdertest::InFolder<CCtrlDBSpanInfo>(p).SaveSpans(&spans);

    // Footing F1: base bars D19@200 both ways, nothing else.
    CPartBaseRecord footing;
    footing.Mark = "F1";
    footing.FloorIndex = -1;
    footing.TypeIndex = 1;
    footing.Size[0] = footing.Size[1] = 2500;
    footing.Height = 800;
    CFootingOutline outline;
    BuildFootingOutline(1, footing.Size, &outline);
    outline.ToRecord(&footing);
    footing.Details[0][0] = footingtest::BarRow(19, 200);
    footing.Details[0][1] = footingtest::BarRow(19, 200);
    SavePartBase(p, 1, &footing);
    CSingleBaseRecord f1 = footingtest::Registration(1, "F1", 0);
    f1.Multiple = 1;
    footingtest::WriteRegistration(p, f1);

    const double factor = PanelFactor();
    // Pedestal P1 on the footing: 700 x 700, 12-D22, hoops D13 typed at @100.
    CPartChainRecord p1 = piertest::ColumnSection("P1", -1, 0, 22);
    p1.SizeX = p1.SizeY = p1.SizeXX = p1.SizeYY = 700;
    p1.HoopMainSize = 13;
    p1.HoopMainPitch = 100;
    EXPECT_TRUE(FollowColumnGeneralPitch(p1, factor)) << "a factor of " << factor;
    piertest::WriteSection(p, 1, p1);
    CSingleBaseChainRecord pedestal = piertest::Registration(1, "P1", 0);
    pedestal.Multiple = 1;
    piertest::WriteRegistration(p, pedestal);

    // Column C1 600 x 600, 12-D25 (4 a side), hoops D13 typed at @100, ties D10 two each way;
    // one run 1F..2F under girders 700 deep.
    CPartChainRecord c1 = coltest::PartChainOf(coltest::Section("C1", 600, 25, 4), -1, 0);
    c1.HoopMainSize = 13;
    c1.HoopMainPitch = 100;
    EXPECT_TRUE(FollowColumnGeneralPitch(c1, factor));
    coltest::WritePartChain(p, 2, c1);
    CColumnRunInput run = coltest::MakeRun(2);
    run.Multiple = 1;
    run.UnderAddLength = 0;
    run.ChainHeight[0] = kStorey1;
    run.ChainHeight[1] = kStorey2;
    coltest::WriteRun(p, run);

    girdertest::WriteSection(p, 1, "G1", -1, 2, 400, 700, 4, 4, 25);
    SaveGirderRun(p, girdertest::MakeRegistration(1, "R1", 2, 1, 2, {"G1", "G1"}, {6000, 6000}));
    // Slab S1: 150 thick, D13@200 both ways, top and bottom, every zone alike.
    CPartSlabRecord slab;
    slab.Mark = "S1";
    slab.Floor = "*";
    slab.Thickness = 150;
    for (auto& direction : slab.Bar)
      for (auto& face : direction)
        for (auto& zone : face) zone[0] = 13, zone[2] = 200;
    slabtest::WriteSlabSection(p, 1, slab);
    slabtest::WriteSlabRegistration(p, slabtest::SlabRegistration(1, "S1", 2, kSlabLong, kSlabShort));

    // Wall W1 between X1 and X2 on 1F: 180 thick, D13@200 both faces both ways, 3,760 high
    // (its vertical bar with the dowel fits a 4,000 stock length whole).
    auto db = CDbConnection::Get(fx.ProjectDb());
    db->Exec("INSERT INTO [PartWall] ([RcdNo], [Mark], [FloorIndex], [Thickness], "
             "[VerHorType00Size0], [VerHorType00Pitch], [VerHorType01Size0], [VerHorType01Pitch], "
             "[VerHorType10Size0], [VerHorType10Pitch], [VerHorType11Size0], [VerHorType11Pitch]) "
             "VALUES (1, 'W1', -1, 180, 13, 200, 13, 200, 13, 200, 13, 200)");
    dbtest::FillEveryTableAsWritten(*db);
    CSingleWallRecord w;
    w.RcdNo = 1;
    w.Floor = 1;
    w.GroupInfo = "Y1";
    w.Mark = "W1";
    w.Multiple = 1;
    w.Height = kWallHeight;
    w.SpanLength = kWallLength;
    w.UpperThickness = 700;
    w.UpperEstTypeIndex = 2;
    w.LowerEstTypeIndex = 2;
    SaveSingleWall(p, 1, &w);
  }
  double PanelFactor() {
    const CDbValue v =
        CDbConnection::Get(fx.ProjectDb())->QueryValue("SELECT [PanelPicth] FROM [MethodChain]");
    return std::holds_alternative<double>(v) ? std::get<double>(v)
           : std::holds_alternative<std::int64_t>(v) ? static_cast<double>(std::get<std::int64_t>(v))
                                                      : -1;
  }
  // kg of the lines written since "[RcdNo]" `after`, by unit mass of their size.
  double Kg(std::int64_t after) {
    double kg = 0;
    auto& st = CDbConnection::Get(fx.ProjectDb())
                   ->Prepare("SELECT [SizeCode], SUM(CAST([TotalLength] AS REAL) * [SumPiece]) "
                             "FROM [ProcData] WHERE [RcdNo] > ? GROUP BY [SizeCode]");
    st.Bind(1, CDbValue{after});
    while (st.Step()) {
      const auto size = static_cast<std::int32_t>(st.ColumnInt(0));
      EXPECT_TRUE(kGramsPerMetre.count(size)) << "size " << size;
      if (kGramsPerMetre.count(size)) kg += st.ColumnDouble(1) / 1e6 * kGramsPerMetre.at(size);
    }
    st.Reset();
    return kg;
  }
  static constexpr int kStorey1 = 4000, kStorey2 = 3760;
  static constexpr int kSlabLong = 6000, kSlabShort = 7000 / 2;
  static constexpr int kWallHeight = 3760;
  static constexpr int kWallLength = 6000 - 600;
};

// Bars at `pitch` over `length`: the length over the pitch, rounded up, plus one.
int Bars(int length, int pitch) { return (length + pitch - 1) / pitch + 1; }
// kg of `count` bars of `mm` each of size code `size`.
double BarKg(int count, double mm, std::int32_t size) {
  return count * mm / 1e6 * kGramsPerMetre.at(size);
}
constexpr std::int32_t kD10 = 1000, kD13 = 1001, kD19 = 1003, kD22 = 1004, kD25 = 1005;

TEST_F(FirstBuildingTest, EachKindWeighsWhatItsBarsWeigh) {
  MakeBuilding();
  EXPECT_DOUBLE_EQ(PanelFactor(), 1.5);
  // The hand count of each kind's bars, with the template's rules: covers 40 (columns, girders,
  // walls) and 60 (footing sides), anchorage 35d, hoop hooks 6d, column top hooks 12d.
  const double hoop600 = 4 * (600 - 2 * 40) + 2 * 6 * 13, tie600 = 600 - 2 * 40 + 2 * 70;
  const double hoop700 = 4 * (700 - 2 * 40) + 2 * 6 * 13, tie700 = 700 - 2 * 40 + 2 * 70;
  const int columnHoops = Bars(700, 150)                                    // in the footing girder
                          + Bars(kStorey1 - 700, 100) + Bars(700, 150)      // 1F and its joint
                          + Bars(kStorey2 - 700, 100) + Bars(700, 150);     // 2F and its joint
  const int pedestalHoops = Bars(1500, 150) + 2;  // and two at the top
  const std::map<std::string, double> estimate = {
      // Base bars both ways over the footing less its side covers.
      {"FootingLayout.EXE", 2 * BarKg(Bars(2500 - 2 * 60, 200), 2500 - 2 * 60, kD19)},
      // 12 main bars from the footing up with their anchorage 20d, hoops at the in-beam pitch
      // (1.5 x 100), two ties each way per hoop.
      {"PierLayout.EXE", BarKg(12, 1500 + 20 * 22, kD22) + BarKg(pedestalHoops, hoop700, kD13) +
                             BarKg(4 * pedestalHoops, tie700, kD10)},
      // 12 main bars from the foundation girder (700 less 100 cover, a foot of 40d) to the roof
      // girder (less 40 cover, a hook of 12d); hoops at 100, at 150 in the joints and the
      // foundation girder, two ties each way per hoop.
      {"ColumnLayout.EXE",
       BarKg(12, 700 - 100 + 40 * 25 + kStorey1 + kStorey2 - 40 + 12 * 25, kD25) +
           BarKg(columnHoops, hoop600, kD13) + BarKg(4 * columnHoops, tie600, kD10)},
      // Two spans of 6,000 between columns 600 wide: 4 top and 4 bottom bars from face to face
      // less covers with 15d down at the ends, 2 web bars and stirrups @200 per span, ties @1,000.
      {"BeamLayout.EXE", BarKg(8, 12000 + 600 - 2 * 40 + 2 * 15 * 25, kD25) +
                             2 * (BarKg(2, 5400 + 2 * 10 * 10, kD10) +
                                  BarKg(Bars(5400, 200), 2 * (320 + 620) + 2 * 60, kD10) +
                                  BarKg(Bars(5400, 1000), 320 + 2 * 70, kD10))},
      // Top and bottom, each way, anchored 35d into the girders.
      {"DeckLayout.EXE", 2 * (BarKg(Bars(kSlabLong, 200), kSlabShort + 2 * 35 * 13, kD13) +
                              BarKg(Bars(kSlabShort, 200), kSlabLong + 2 * 35 * 13, kD13))},
      // Both faces: verticals over the clear height under the girder, horizontals anchored 35d
      // into the columns, every bar whole.
      {"PanelLayout.EXE", 2 * (BarKg(Bars(kWallLength, 200), kWallHeight - 700, kD13) +
                               BarKg(Bars(kWallHeight - 700, 200), kWallLength + 2 * 35 * 13, kD13))},
  };
  double total = 0;
  for (const auto& [exe, kgByHand] : estimate) {
    SCOPED_TRACE(exe);
    CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [LogData]");
    const std::int64_t last = Number("SELECT MAX([RcdNo]) FROM [ProcData]");
    EXPECT_EQ(Run(exe), 0) << Errors();
    for (const std::string& row : Log()) EXPECT_EQ(row.rfind("計算終了", 0), 0u) << row;
    const double kg = Kg(last);
    total += kg;
    std::cout << "[ first building ] " << exe << ": " << kg << " kg, by hand " << kgByHand
              << " kg\n";
    EXPECT_NEAR(kg, kgByHand, 0.04 * kgByHand);
  }

  // Hoops along the whole height: per floor, the hoops' pitches add up to the height they
  // stand in (the template's factor gives the joints and the pedestal theirs too).
  auto hoopSpan = [this](int floor, const char* mark) {
    return Number("SELECT SUM([Piece] * CASE WHEN [PartName] LIKE '%仕口%' OR [Mark] = 'P1' OR "
                  "[PartName] LIKE '%立上%' THEN 150 ELSE 100 END) FROM [ProcData] WHERE "
                  "[PartName] LIKE '帯筋%' AND [FloorIndex] = ? AND [Mark] = ?",
                  {CDbValue{std::int64_t{floor}}, CDbValue{std::string(mark)}});
  };
  EXPECT_GE(hoopSpan(0, "P1"), 1500);
  EXPECT_GE(hoopSpan(0, "C1"), 700 - 150);
  EXPECT_GE(hoopSpan(1, "C1"), kStorey1);
  EXPECT_GE(hoopSpan(2, "C1"), kStorey2);
  EXPECT_GT(Number("SELECT COUNT(*) FROM [ProcData] WHERE [PartName] LIKE '%仕口%'"), 0);
  // No wall bar is cut at a stock length: one line for the verticals, one for the horizontals.
  EXPECT_EQ(Number("SELECT COUNT(*) FROM [ProcData] WHERE [Mark] = 'W1'"), 2);

  // The take-off and the weight table carry the same steel.
  CDbConnection::ReleaseAll();
  std::string error;
  const auto weights = TallyPrintWeightsBySize(fx.ProgramFolder(), fx.ProjectFolder(), &error);
  ASSERT_TRUE(error.empty()) << error;
  double listed = 0;
  for (const auto& [size, kg] : weights) listed += static_cast<double>(kg);
  EXPECT_NEAR(listed, total, 0.02 * total);
}

}  // namespace
