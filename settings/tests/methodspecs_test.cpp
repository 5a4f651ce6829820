// The method-setting program's plain part: every table described column for column, the program
// chosen by the name it runs under, the row the member programs read loaded and saved (other rows
// of older projects left alone), the range check and the start without a usable project.
#include "settings/methodspecs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/dbexception.h"
#include "common/db/membermethods.h"
#include "common/db/settingsdefaults.h"
#include "common/db/startcheck.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/guardedmain.h"
#include "settings/projectinfo.h"
#include "common/db/testing/nofault.h"
#include "common/db/testing/filledcolumns.h"

namespace rbsettings {
namespace {

// Stores the folder as the current project of the fixture's program folder. A failed ASSERT here
// ends only this helper, not the calling test.
void SetWork(const CProjectFixture& fx, const std::string& folder) {
  CCtrlDBWorkFolder work;
  work.m_strFolder = fx.ProgramFolder();
  ASSERT_TRUE(work.StoreFolder(folder));
}

// The order of the fields matters as much as their names: values are addressed by position, as in
// values[17] below, so a swapped pair would edit the wrong column.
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
    // Must stop here on a difference, because the loop indexes t.fields up to the size of defs.
    ASSERT_EQ(t.fields.size(), defs.size());
    for (size_t i = 0; i < defs.size(); ++i) {
      EXPECT_EQ(std::string(t.fields[i].column), defs[i].name);
      EXPECT_GT(std::strlen(t.fields[i].label), 0u);
      EXPECT_LT(t.fields[i].minimum, t.fields[i].maximum);
      if (t.fields[i].IsLength()) { EXPECT_GE(t.fields[i].minimum, 0) << "no negative lengths"; }
      if (!t.fields[i].choices.empty()) {
        // The maximum of a choice field is the index of its last choice, so three choices need a
        // maximum of 2.
        EXPECT_EQ(t.fields[i].maximum + 1, static_cast<double>(t.fields[i].choices.size()));
      }
    }
    // The defaults of the data file lie inside the ranges.
    EXPECT_FALSE(CheckSpecValues(t, DefaultSpecValues(t)).has_value());
  }
  // Guards against a list that passes only because its entries have no table and were skipped.
  EXPECT_EQ(withTable, 5);
}

// The name may come with a folder, in another letter case and with or without ".EXE":
// "./footingspecs.exe" still finds "[MethodBase]". An unknown name such as "BeamSpecs.EXE" and an
// empty one give null.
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

// Two rows per table tell the first from the last: 30 then 35 for the chain, 41 then 42 for the
// overall table. Each half edits the row in use and then checks that the other kept its value.
TEST_F(MethodSpecsProject, TheRowTheMemberProgramsReadIsEditedAndTheOthersLeft) {
  // "[MethodChain]" and "[MethodBase]": the last row counts; "[MethodAll]": the first.
  Db()->Exec("INSERT INTO [MethodChain] ([StdSpace]) VALUES (30)");
  // The insert names one column only; this stores the remaining ones the way the suite's writers
  // do, so the row does not read as damaged.
  dbtest::FillEveryTableAsWritten(*Db());
  Db()->Exec("INSERT INTO [MethodChain] ([StdSpace]) VALUES (35)");
  dbtest::FillEveryTableAsWritten(*Db());
  Db()->Exec("INSERT INTO [MethodAll] ([S100]) VALUES (41)");
  dbtest::FillEveryTableAsWritten(*Db());
  Db()->Exec("INSERT INTO [MethodAll] ([S100]) VALUES (42)");
  dbtest::FillEveryTableAsWritten(*Db());
  const CSpecTable& chain = *FindSpecTable("ColumnSpecs");
  const CSpecTable& all = *FindSpecTable("OverallSpecs");

  CSpecRow row = LoadSpecRow(fx.ProjectFolder(), chain);
  ASSERT_TRUE(row.found);
  EXPECT_EQ(row.values[17], 35);  // "[StdSpace]"
  row.values[17] = 45;
  SaveSpecRow(fx.ProjectFolder(), chain, row.values);
  // Reads back through CCtrlDBChainMethod rather than LoadSpecRow, which shows that both agree on
  // the row that counts.
  CMethodChainBlock block;
  CCtrlDBChainMethod rs;
  rs.m_strFolder = fx.ProjectFolder();
  ASSERT_TRUE(rs.LoadSettings(&block, dbtest::NoFault()));
  EXPECT_EQ(block.StdSpace, 45);
  // The oldest row must keep its 30; a save that updated the whole table would show 45 here.
  EXPECT_EQ(std::get<std::int64_t>(Db()->QueryValue(
                "SELECT [StdSpace] FROM [MethodChain] ORDER BY rowid LIMIT 1")),
            30);

  row = LoadSpecRow(fx.ProjectFolder(), all);
  EXPECT_EQ(row.values[21], 41);  // "[S100]"
  row.values[21] = 50;
  SaveSpecRow(fx.ProjectFolder(), all, row.values);
  // Joins the rows in rowid order, so one string shows the edited first row, the untouched second
  // one and that no row was added.
  EXPECT_EQ(std::get<std::string>(Db()->QueryValue(
                "SELECT group_concat([S100]) FROM (SELECT [S100] FROM [MethodAll] ORDER BY rowid)")),
            "50,42");
}

// With no row, found is false but the values hold the defaults, so a caller can show and save them
// as they are. The save then has nothing to update and inserts a row; the count of 1 and the equal
// reload prove it.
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
  dbtest::FillEveryTableAsWritten(*Db());
  const CSpecTable& base = *FindSpecTable("FootingSpecs");
  CSpecRow row = LoadSpecRow(fx.ProjectFolder(), base);
  row.values[5] = 60;
  // SQLite keeps this setting per connection, so the save is refused only if it goes through the
  // same connection as Db().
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
  // Puts position 17 back into its range first; otherwise the check could report that field again
  // instead of 21.
  values[17] = 40;
  values[21] = 9.5;  // "[SpiralEnd]" above 9
  ASSERT_TRUE(CheckSpecValues(chain, values).has_value());
  EXPECT_EQ(CheckSpecValues(chain, values)->field, 21);
}

// What the member programs refuse to calculate from: a length or multiple below 0, named by its
// column and by the field of the program that sets it; an index of -1 (a fixed multiple) passes.
TEST(MethodSpecsCheck, ANegativeLengthOrMultipleIsNamedWithItsProgram) {
  struct Case {
    const char* table;
    const char* column;
    double value;
    const char* why;  // "" when the row may be used
  };
  // The expected text is only a beginning, so a case may stop after the field's label. Zero
  // passes, as for "[S103]", and so does -1 in the index columns.
  const Case cases[] = {
      {"[MethodAll]", "[S100]", -400,
       "[S100] -400: OverallSpecs「重ね継手長（SD345以下・Fc21以上）」は 0 以上で登録してください"},
      {"[MethodAll]", "[S103]", 0, ""},
      {"[MethodChain]", "[PanelPicth]", -0.5, "[PanelPicth] -0.5: ColumnSpecs「パネルゾーン帯筋のピッチ"},
      {"[MethodChain]", "[StdSpace]", -1, "[StdSpace] -1: ColumnSpecs「柱のかぶり」"},
      {"[MethodBase]", "[SkirtAnchorLengthD]", -35, "[SkirtAnchorLengthD] -35: FootingSpecs"},
      {"[MethodWall]", "[VertEstIndex]", -1, ""},
      {"[MethodWall]", "[BaseUnderAnchorLength]", -100, "[BaseUnderAnchorLength] -100: PanelSpecs"},
      {"[MethodSlab]", "[BaseCenterTopM]", -1, "[BaseCenterTopM] -1: DeckSpecs「基礎スラブ："},
      {"[MethodSlab]", "[UpperEstIndex]", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + c.column);
    const CSpecTable* table = FindSpecTableOf(c.table);
    ASSERT_NE(table, nullptr);
    CSpecValues values = DefaultSpecValues(*table);
    // Shows that the defaults raise nothing, so a later message can only come from the one value
    // changed below.
    ASSERT_TRUE(NegativeSpecValue(*table, values).empty());
    // Stays -1 when no field has the column's name, and the ASSERT then stops before it is used as
    // an index.
    int at = -1;
    for (size_t i = 0; i < table->fields.size(); ++i)
      if (std::string(table->fields[i].column) == c.column) at = static_cast<int>(i);
    ASSERT_GE(at, 0);
    values[static_cast<size_t>(at)] = c.value;
    const std::string why = NegativeSpecValue(*table, values);
    // An empty expectation needs an exact comparison: every text begins with the empty one, so the
    // prefix test would pass whatever came back.
    if (*c.why == '\0')
      EXPECT_EQ(why, "");
    else
      EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
  }
  EXPECT_EQ(FindSpecTableOf("[MethodGirder]"), nullptr);
}

// The start-up checks every program makes: a control database without "[SizeInfo]" or
// "[Matrial]" opens no window as if nothing were wrong, and a damaged one is told with the file
// and the reason, never a bare "Not Found Database!".
TEST(MethodSpecsStart, WithoutAUsableProjectNoWindowOpens) {
  // Failure covers a thrown CStartFailure as well as a returned result other than Open and
  // NoProject.
  enum class EOutcome { NoProject, Failure, Open };
  const struct {
    const char* name;
    std::function<void(CProjectFixture&)> spoil;
    EOutcome outcome;
    std::vector<std::string> says;  // parts of the message (the file and the reason)
  } cases[] = {
      {"no current project", [](CProjectFixture&) {}, EOutcome::NoProject,
       {"作業フォルダが選ばれていません。", "CTRLMAIN.mdb", "[WorkFolder]"}},
      {"project folder gone",
       [](CProjectFixture& fx) { SetWork(fx, fx.ProgramFolder() + "/Data/Gone"); },
       EOutcome::Failure,
       {"登録データを使用できません。", "/Data/Gone", kReasonNoFolder}},
      {"project not a database",
       [](CProjectFixture& fx) {
         // Stores the folder first, so that the start has a current project to open; the
         // connections are then released before the file is overwritten beneath them.
         SetWork(fx, fx.ProjectFolder());
         CDbConnection::ReleaseAll();
         std::ofstream(fx.ProjectDb(), std::ios::trunc) << "not a database";
       },
       EOutcome::Failure,
       {"登録データを使用できません。", "QVCONST.MDB"}},
      {"control database of random bytes",
       [](CProjectFixture& fx) {
         SetWork(fx, fx.ProjectFolder());
         CDbConnection::ReleaseAll();
         std::string bytes(8192, '\0');
         // A fixed pattern, so that each run sees the same file: byte 0 is 0, byte 1 is 7919 % 251
         // = 138, byte 2 is 25. Byte 0 already differs from the header of an SQLite file.
         for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
         std::ofstream(fx.ControlDb(), std::ios::binary | std::ios::trunc) << bytes;
       },
       EOutcome::Failure,
       {"管理データを使用できません。", "CTRLMAIN.mdb"}},
      {"control database of 0 bytes",
       [](CProjectFixture& fx) {
         SetWork(fx, fx.ProjectFolder());
         CDbConnection::ReleaseAll();
         // Opening with trunc and closing at once leaves the file in place but empty, and the
         // message must give that size.
         std::ofstream(fx.ControlDb(), std::ios::trunc);
       },
       EOutcome::Failure,
       {"管理データを使用できません。", "CTRLMAIN.mdb", "0 バイト"}},
      {"control database without [SizeInfo]",
       [](CProjectFixture& fx) {
         SetWork(fx, fx.ProjectFolder());
         // The file remains a readable database, so only a look for the table itself can refuse
         // it.
         CDbConnection::Get(fx.ControlDb())->Exec("DROP TABLE [SizeInfo]");
       },
       EOutcome::Failure,
       {"管理データを使用できません。", "CTRLMAIN.mdb", "[SizeInfo]"}},
      {"control database without [Matrial]",
       [](CProjectFixture& fx) {
         SetWork(fx, fx.ProjectFolder());
         CDbConnection::Get(fx.ControlDb())->Exec("DROP TABLE [Matrial]");
       },
       EOutcome::Failure,
       {"管理データを使用できません。", "CTRLMAIN.mdb", "[Matrial]"}},
      {"the project", [](CProjectFixture& fx) { SetWork(fx, fx.ProjectFolder()); },
       EOutcome::Open, {}},
  };
  for (const auto& c : cases)
    for (const char* program :
         {"OverallSpecs", "ColumnSpecs", "FootingSpecs", "PanelSpecs", "DeckSpecs"}) {
      SCOPED_TRACE(std::string(program) + ": " + c.name);
      // Eight cases by five programs make 40 runs, each on its own fixture because a spoil changes
      // the files or the stored folder.
      CProjectFixture fx;
      c.spoil(fx);
      // Makes the start open the files anew; a connection kept from the setup could hide the
      // damage.
      CDbConnection::ReleaseAll();
      std::string said;
      // Stays Failure when the start throws, since the handler below only takes over the message.
      EOutcome outcome = EOutcome::Failure;
      try {
        const CSpecStart start = StartMethodSpecs(fx.ProgramFolder(), *FindSpecTable(program));
        said = start.message;
        outcome = start.result == ESpecStart::Open        ? EOutcome::Open
                  : start.result == ESpecStart::NoProject ? EOutcome::NoProject
                                                          : EOutcome::Failure;
        if (outcome == EOutcome::Open) { EXPECT_EQ(start.projectFolder, fx.ProjectFolder()); }
      } catch (const rbapp::CStartFailure& e) {
        said = e.what();
      }
      EXPECT_EQ(outcome, c.outcome) << said;
      for (const std::string& part : c.says)
        EXPECT_NE(said.find(part), std::string::npos) << part << "\n" << said;
      CDbConnection::ReleaseAll();
    }
}

}  // namespace
}  // namespace rbsettings
