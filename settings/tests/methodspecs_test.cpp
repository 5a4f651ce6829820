// The method-setting program's plain part: every table described column for column, the program
// chosen by the name it runs under, the row the member programs read loaded and saved (other rows
// of older projects left alone), the range check and the start without a usable project.
#include "settings/methodspecs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/db/ctrltables.h"
#include "common/db/dbexception.h"
#include "common/db/membermethods.h"
#include "common/db/settingsdefaults.h"
#include "common/db/testing/dbfixture.h"
#include "settings/projectinfo.h"

namespace rbsettings {
namespace {

TEST(MethodSpecs, EveryTableIsDescribedColumnForColumn) {
  int withTable = 0;
  for (const CSpecTable& t : SpecTables()) {
    SCOPED_TRACE(t.program);
    if (t.table == nullptr) {
      EXPECT_NE(t.notYet, nullptr);
      continue;
    }
    ++withTable;
    auto rs = MakeProjectRecordset(t.table);
    ASSERT_NE(rs, nullptr);
    const auto defs = rs->Describe();
    ASSERT_EQ(t.fields.size(), defs.size());
    for (size_t i = 0; i < defs.size(); ++i) {
      EXPECT_EQ(std::string(t.fields[i].column), defs[i].name);
      EXPECT_GT(std::strlen(t.fields[i].label), 0u);
      EXPECT_LT(t.fields[i].minimum, t.fields[i].maximum);
      if (t.fields[i].IsLength()) { EXPECT_GE(t.fields[i].minimum, 0) << "no negative lengths"; }
      if (!t.fields[i].choices.empty()) {
        EXPECT_EQ(t.fields[i].maximum + 1, static_cast<double>(t.fields[i].choices.size()));
      }
    }
    // The defaults of the data file lie inside the ranges.
    EXPECT_FALSE(CheckSpecValues(t, DefaultSpecValues(t)).has_value());
  }
  EXPECT_EQ(withTable, 5);
}

TEST(MethodSpecs, TheNameStartedUnderChoosesTheTable) {
  const struct {
    const char* name;
    const char* table;  // null: no table yet
    bool found;
  } cases[] = {
      {"OverallSpecs", "[MethodAll]", true},
      {"/opt/suite/ColumnSpecs.EXE", "[MethodChain]", true},
      {"./footingspecs.exe", "[MethodBase]", true},
      {"PanelSpecs.EXE", "[MethodWall]", true},
      {"DeckSpecs", "[MethodSlab]", true},
      {"BeamSpecs.EXE", nullptr, false},
      {"", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CSpecTable* t = FindSpecTable(c.name);
    ASSERT_EQ(t != nullptr, c.found);
    if (!t) continue;
    if (c.table) {
      EXPECT_STREQ(t->table, c.table);
    } else {
      EXPECT_EQ(t->table, nullptr);
    }
  }
}

class MethodSpecsProject : public ::testing::Test {
 protected:
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }
  CProjectFixture fx;
};

TEST_F(MethodSpecsProject, TheRowTheMemberProgramsReadIsEditedAndTheOthersLeft) {
  // "[MethodChain]" and "[MethodBase]": the last row counts; "[MethodAll]": the first.
  Db()->Exec("INSERT INTO [MethodChain] ([StdSpace]) VALUES (30)");
  Db()->Exec("INSERT INTO [MethodChain] ([StdSpace]) VALUES (35)");
  Db()->Exec("INSERT INTO [MethodAll] ([S100]) VALUES (41)");
  Db()->Exec("INSERT INTO [MethodAll] ([S100]) VALUES (42)");
  const CSpecTable& chain = *FindSpecTable("ColumnSpecs");
  const CSpecTable& all = *FindSpecTable("OverallSpecs");

  CSpecRow row = LoadSpecRow(fx.ProjectFolder(), chain);
  ASSERT_TRUE(row.found);
  EXPECT_EQ(row.values[17], 35);  // "[StdSpace]"
  row.values[17] = 45;
  SaveSpecRow(fx.ProjectFolder(), chain, row.values);
  CMethodChainBlock block;
  CCtrlDBChainMethod rs;
  rs.m_strFolder = fx.ProjectFolder();
  ASSERT_TRUE(rs.LoadSettings(&block));
  EXPECT_EQ(block.StdSpace, 45);
  EXPECT_EQ(std::get<std::int64_t>(Db()->QueryValue(
                "SELECT [StdSpace] FROM [MethodChain] ORDER BY rowid LIMIT 1")),
            30);

  row = LoadSpecRow(fx.ProjectFolder(), all);
  EXPECT_EQ(row.values[21], 41);  // "[S100]"
  row.values[21] = 50;
  SaveSpecRow(fx.ProjectFolder(), all, row.values);
  EXPECT_EQ(std::get<std::string>(Db()->QueryValue(
                "SELECT group_concat([S100]) FROM (SELECT [S100] FROM [MethodAll] ORDER BY rowid)")),
            "50,42");
}

TEST_F(MethodSpecsProject, AnEmptyTableShowsTheDefaultsAndASaveAddsOneRow) {
  const CSpecTable& base = *FindSpecTable("FootingSpecs");
  CSpecRow row = LoadSpecRow(fx.ProjectFolder(), base);
  EXPECT_FALSE(row.found);
  EXPECT_EQ(row.values, DefaultSpecValues(base));
  SaveSpecRow(fx.ProjectFolder(), base, row.values);
  EXPECT_EQ(std::get<std::int64_t>(Db()->QueryValue("SELECT COUNT(*) FROM [MethodBase]")), 1);
  EXPECT_EQ(LoadSpecRow(fx.ProjectFolder(), base).values, row.values);
}

TEST_F(MethodSpecsProject, AReadOnlyProjectRaisesAndKeepsItsRow) {
  Db()->Exec("INSERT INTO [MethodBase] ([UpperSpace]) VALUES (55)");
  const CSpecTable& base = *FindSpecTable("FootingSpecs");
  CSpecRow row = LoadSpecRow(fx.ProjectFolder(), base);
  row.values[5] = 60;
  Db()->Exec("PRAGMA query_only = ON");
  EXPECT_THROW(SaveSpecRow(fx.ProjectFolder(), base, row.values), CDBException);
  Db()->Exec("PRAGMA query_only = OFF");
  EXPECT_EQ(LoadSpecRow(fx.ProjectFolder(), base).values[5], 55);
}

TEST(MethodSpecsCheck, AValueOutsideItsRangeIsNamed) {
  const CSpecTable& chain = *FindSpecTable("ColumnSpecs");
  CSpecValues values = DefaultSpecValues(chain);
  values[17] = -1;  // "[StdSpace]"
  const auto problem = CheckSpecValues(chain, values);
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->field, 17);
  EXPECT_NE(problem->message.find("柱のかぶり"), std::string::npos) << problem->message;
  values[17] = 40;
  values[21] = 9.5;  // "[SpiralEnd]" above 9
  ASSERT_TRUE(CheckSpecValues(chain, values).has_value());
  EXPECT_EQ(CheckSpecValues(chain, values)->field, 21);
}

TEST(MethodSpecsStart, WithoutAUsableProjectNoWindowOpens) {
  CProjectFixture fx;
  const CSpecTable& chain = *FindSpecTable("ColumnSpecs");
  auto setWork = [&](const std::string& folder) {
    CCtrlDBWorkFolder work;
    work.m_strFolder = fx.ProgramFolder();
    work.StoreFolder(folder);
  };
  // No current project.
  CSpecStart start = StartMethodSpecs(fx.ProgramFolder(), chain);
  EXPECT_EQ(start.result, ESpecStart::NoProject);
  EXPECT_EQ(start.message, kMsgNotFoundDatabase);
  // A folder that does not exist.
  setWork(fx.ProgramFolder() + "/Data/Gone");
  EXPECT_EQ(StartMethodSpecs(fx.ProgramFolder(), chain).result, ESpecStart::NoProject);
  // A project database that is not a database.
  const std::string broken = fx.ProgramFolder() + "/Data/Broken";
  std::filesystem::create_directories(broken);
  std::ofstream(broken + "/QVCONST.MDB") << "not a database";
  setWork(broken);
  start = StartMethodSpecs(fx.ProgramFolder(), chain);
  EXPECT_EQ(start.result, ESpecStart::Unreadable);
  EXPECT_NE(start.message.find(broken), std::string::npos);
  // The project.
  setWork(fx.ProjectFolder());
  start = StartMethodSpecs(fx.ProgramFolder(), chain);
  EXPECT_EQ(start.result, ESpecStart::Open);
  EXPECT_EQ(start.projectFolder, fx.ProjectFolder());
}

}  // namespace
}  // namespace rbsettings
