// The slab program as the launcher's calculation run starts it: "DeckLayout.EXE 1" in a program
// folder whose "[WorkFolder]" names the slab fixture project. Its "[ProcData]" rows are compared
// with rows reviewed once by hand (tests/expected/batch_procdata.txt; RB_UPDATE_EXPECTED=1
// rewrites them) and with what the calculation alone gives; every shape is in the program
// folder's catalogue and every total is the sum of its segments; its "[LogData]" rows are the
// rows each registration must leave. Run twice on a project of one slab of each section type, it
// leaves one run's lines, and the lines the list's batch booked with upper and lower bars apart
// go with the first run; every line it writes takes a number above every number given before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/procdata.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/filledcolumns.h"
#include "common/platform/testing/expectedfile.h"
#include "common/platform/uiservices.h"
#include "members/common/testing/memberprocesstest.h"
#include "members/footing/footingcalc.h"
#include "members/slab/slabbatch.h"
#include "members/slab/slabcalc.h"
#include "members/slab/tests/slabproject.h"

namespace {
using namespace slabtest;

class DeckLayoutProgramTest : public ::testing::Test {
 protected:
  CProjectFixture fx;

  void Run(const std::vector<std::string>& args) {
    membertest::RunProgram(fx.ProgramFolder(), RB_DECKLAYOUT, "DeckLayout.EXE", args);
  }
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }
  std::set<int> CatalogueCodes() {
    std::set<int> codes;
    auto& st = CDbConnection::Get(fx.ProgramFolder() + "/" + kShapeDbFile)
                   ->Prepare("SELECT [MainCode] FROM [TYPE]");
    while (st.Step()) codes.insert(st.ColumnInt(0));
    st.Reset();
    return codes;
  }
};

TEST_F(DeckLayoutProgramTest, BatchRunAppendsTheLinesAndLogsEveryRegistration) {
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = fx.ProgramFolder();
  ASSERT_TRUE(workFolder.StoreFolder(fx.ProjectFolder()));
  WriteSlabProject(fx.ProjectFolder(), fx.ProgramFolder());
  Db()->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark]) VALUES (40, 'OLD')");
  dbtest::FillAsWritten<CCtrlDBProcData>(*Db());
  Run({"1"});

  // "[ProcData]": one row per line after the earlier maximum, every column.
  CProcDataArray saved;
  const std::string rows = membertest::AppendedLinesText(fx.ProjectFolder(), 41, &saved);
  ASSERT_FALSE(saved.empty());
  rbtest::CompareWithExpected("members/slab/tests/expected", "batch_procdata", rows);

  const std::set<int> codes = CatalogueCodes();
  ASSERT_FALSE(codes.empty());
  for (const CProcDataRecord& l : saved) {
    EXPECT_TRUE(codes.count(l.TypeCode)) << l.PartName << " " << l.TypeCode;
    EXPECT_EQ(l.TotalLength, std::accumulate(std::begin(l.PartLength), std::end(l.PartLength), 0))
        << l.PartName << " " << l.TypeCode;
    EXPECT_NE(l.MatrialCode, -1);
    EXPECT_NE(l.SizeCode, -1);
  }

  // The same lines as the calculation gives registration 1 on its own.
  {
    CCurrentDirectory cwd(fx.ProgramFolder());
    rbui::CRecordingUi ui;
    rbui::CScopedUi scoped(ui);
    CSlabApp app;
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
    CSlabCalc calc(app);
    CProcDataArray lines;
    ASSERT_EQ(calc.Calculate(SlabRegistration(1, "S1", 2), nullptr, lines), ESlabCalc::Calculated);
    EXPECT_EQ(DumpFootingLines(saved), DumpFootingLines(lines));
  }

  // "[LogData]": one row per registration, in number order.
  EXPECT_EQ(membertest::LogDataText(Db()),
            "1 2002 3002 1000 2 1009 計算終了[1]\n"
            "2 2002 3002 1002 2 1009 断面登録不良[2]S'9\n"
            "3 2002 3002 1002 2 1009 明細生成不良[3]S0（配筋される鉄筋がありません）\n"
            "4 2002 3002 1002 2 1009 明細生成不良[4]SL（鉄筋を定尺の長さに分割できません）\n");

  // A second run replaces them with the same rows, numbered on.
  Run({"1"});
  EXPECT_EQ(std::get<std::int64_t>(Db()->QueryValue("SELECT COUNT(*) FROM [ProcData] WHERE "
                                                    "[Mark] = 'S1'")),
            std::int64_t(saved.size()));
  EXPECT_EQ(std::get<std::int64_t>(Db()->QueryValue("SELECT MAX([LogNo]) FROM [LogData]")), 8);
}

// The stored lines: their numbers, their count by kind, and every row but its number, sorted.
struct CProjectLines {
  std::vector<std::int64_t> Numbers;
  std::map<std::int32_t, int> Kinds;
  std::vector<std::string> Rows;
};

CProjectLines ProjectLines(const std::string& projectFolder) {
  CProjectLines stored;
  CCtrlDBProcData rs;
  rs.m_strFolder = projectFolder;
  rs.ScanRows([&] {
    stored.Numbers.push_back(rs.m_RcdNo);
    ++stored.Kinds[rs.m_PartCode];
    const std::string row = membertest::ProcDataRowText(rs);
    stored.Rows.push_back(row.substr(row.find(' ') + 1));
  });
  std::sort(stored.Numbers.begin(), stored.Numbers.end());
  std::sort(stored.Rows.begin(), stored.Rows.end());
  return stored;
}

TEST_F(DeckLayoutProgramTest, BatchRunTwiceLeavesOneRunsLinesOfEverySectionType) {
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = fx.ProgramFolder();
  ASSERT_TRUE(workFolder.StoreFolder(fx.ProjectFolder()));
  WriteDefaultSettings(fx.ProjectFolder(), fx.ProgramFolder());
  for (int type = 0; type <= 5; ++type) {
    const std::string mark = "T" + std::to_string(type);
    CPartSlabRecord section = BarSection(mark, "*");
    section.Type = type;
    WriteSlabSection(fx.ProjectFolder(), type + 1, section);
    WriteSlabRegistration(fx.ProjectFolder(), SlabRegistration(type + 1, mark, 2));
  }
  // The lines of the list's batch with the upper and lower bars booked apart, which the batch
  // form never does: the main and distribution bars of types 3 and 4 under 1303-1306.
  {
    CCurrentDirectory cwd(fx.ProgramFolder());
    rbui::CRecordingUi ui;
    rbui::CScopedUi scoped(ui);
    CSlabApp app;
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
    app.m_Ext.SplitUpperLower = 1;
    ASSERT_EQ(RunSlabBatch(app, true).Calculated, 6);
  }
  const CProjectLines split = ProjectLines(fx.ProjectFolder());
  for (std::int32_t kind : {1303, 1304, 1305, 1306}) EXPECT_GT(split.Kinds.count(kind), 0u) << kind;

  Run({"1"});
  const CProjectLines once = ProjectLines(fx.ProjectFolder());
  // Every type's lines, types 3 and 4 whole.
  std::set<std::int32_t> kinds;
  for (const auto& [kind, count] : once.Kinds) kinds.insert(kind);
  EXPECT_EQ(kinds, (std::set<std::int32_t>{1002, 1009, 1010, 1301, 1302}));
  ASSERT_FALSE(once.Numbers.empty());
  EXPECT_GT(once.Numbers.front(), split.Numbers.back());

  Run({"1"});
  const CProjectLines twice = ProjectLines(fx.ProjectFolder());
  // The lines by kind first: a kind doubled fails here, not in a list of every line.
  ASSERT_EQ(twice.Kinds, once.Kinds);
  EXPECT_EQ(twice.Rows, once.Rows);
  EXPECT_GT(twice.Numbers.front(), once.Numbers.back());
  // Six "計算終了" rows a run.
  EXPECT_EQ(std::get<std::int64_t>(Db()->QueryValue(
                "SELECT COUNT(*) FROM [LogData] WHERE [StatusCode] = 1000")),
            18);
}

}  // namespace
