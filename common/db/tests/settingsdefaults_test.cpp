// The default settings of a new project: the data file as built in, its checks, and the rows the
// program folder's template receives (only in tables without a row).
#include <gtest/gtest.h>

#include "common/db/membermethods.h"
#include "common/db/settingsdefaults.h"
#include "common/db/settingstables.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/nofault.h"

namespace {

// Checks the built-in default settings from their text form to the rows they become in a database.
// The parser turns lines of table, row, column, value and reason into default rows, and
// WriteDefaultRows puts these into tables that have no row yet. The tests follow that path:
// completeness of the built-in data, messages for malformed lines, conversion to column values,
// and the filled template read back through the ordinary settings loaders. RowCount pastes its
// table argument into the SQL unchanged, so callers can append a WHERE clause to the name.
std::int64_t RowCount(const std::string& db, const std::string& table) {
  return std::get<std::int64_t>(
      CDbConnection::Get(db)->QueryValue("SELECT COUNT(*) FROM " + table));
}

TEST(SettingsDefaults, EverySettingsTableAMemberProgramReadsHasItsRows) {
  const auto& defaults = BuiltInSettingsDefaults();
  for (const char* table : {"[MethodGeneral]", "[MethodAll]", "[CalcMethodGirder]",
                            "[MethodChain]", "[MethodBase]"}) {
    const CDefaultRow* row = FindDefaultRow(defaults, table);
    ASSERT_NE(row, nullptr) << table;
    // Every column of the table is given a value with its reason.
    auto rs = MakeProjectRecordset(table);
    // The cell count is compared with the columns the recordset describes, so a column added to a
    // recordset without a default line fails here.
    EXPECT_EQ(row->cells.size(), rs->Describe().size()) << table;
    for (const CDefaultCell& cell : row->cells) EXPECT_FALSE(cell.reason.empty()) << cell.column;
  }
  // The girder method table holds one row for variant 0 and one for variant 1, and both must be
  // complete with 54 cells.
  for (int variant : {0, 1}) {
    const CDefaultRow* row = FindDefaultRow(defaults, "[MethodGirder]", variant);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->cells.size(), 54u);
  }
}

TEST(SettingsDefaults, MalformedLinesNameTheirLine) {
  struct Case {
    const char* name;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"unknown table", "[NoSuchTable] | 0 | [X] | 1 | r", "x.txt:1: no table [NoSuchTable]"},
      {"unknown column", "# c\n[MethodAll] | 0 | [Nope] | 1 | r", "x.txt:2: no column [Nope]"},
      {"text in a number", "[MethodAll] | 0 | [S100] | 4O | r", "x.txt:1: not a whole number"},
      {"fraction in a whole number", "[MethodAll] | 0 | [S100] | 4.5 | r", "not a whole number"},
      {"too large", "[MethodAll] | 0 | [S100] | 9999999999 | r", "not a whole number"},
      {"bad row", "[MethodAll] | -1 | [S100] | 4 | r", "row must be"},
      {"every stock outside the stock list", "[MethodAll] | * | [S100] | 4 | r", "row * is for"},
      {"column twice", "[MethodAll] | 0 | [S100] | 4 | r\n[MethodAll] | 0 | [s100] | 5 | r",
       "x.txt:2: [S100] given twice"},
      {"too few cells", "[MethodAll] | 0 | [S100]", "expected table"},
  };
  for (const Case& c : cases) {
    try {
      ParseSettingsDefaults(c.text, "x.txt");
      // Reached only when the parser accepts the line. It records a failure without ending the
      // loop, so the remaining cases still run.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const CSettingsDataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
          << c.name << ": " << e.what();
    }
  }
}

TEST(SettingsDefaults, ADoubleColumnTakesADecimalNumber) {
  const auto rows = ParseSettingsDefaults("[MethodChain] | 0 | [SpiralEnd] | 1.5 | r\n"
                                          "[MethodChain] | 0 | [StdSpace] | 40 | r\n",
                                          "x.txt");
  // Two lines with the same table and row number are gathered into a single row with two cells.
  ASSERT_EQ(rows.size(), 1u);
  CCtrlDBChainMethod rs;
  SetRowValues(rs, DefaultRowValues(rs, rows[0]));
  // The fraction is taken because this column is a double; the 4.5 given to a whole-number column
  // in the cases above is refused.
  EXPECT_EQ(rs.m_Values.SpiralEnd, 1.5);
  EXPECT_EQ(rs.m_Values.StdSpace, 40);
  EXPECT_EQ(rs.m_Values.HookRemain, 0);  // left out: 0
}

TEST(SettingsDefaults, TheTemplateGetsTheDefaultsAndAProjectDoesNot) {
  CProjectFixture fx;
  const std::string tmpl = fx.ProgramFolder() + "/MDB/QVCONST.MDB";
  for (const char* table : {"[MethodGeneral]", "[MethodAll]", "[CalcMethodGirder]",
                            "[MethodChain]", "[MethodBase]"})
    EXPECT_EQ(RowCount(tmpl, table), 1) << table;
  EXPECT_EQ(RowCount(tmpl, "[MethodGirder]"), 2);
  // 9 grades x 22 sizes x 18 standard lengths (3,500 .. 12,000 mm).
  EXPECT_EQ(RowCount(tmpl, "[StockList]"), 9 * 22 * 18);
  // The WHERE clause rides along in the table name. None of the 3,564 stock rows may have the flag
  // 0.
  EXPECT_EQ(RowCount(tmpl, "[StockList] WHERE [Flag] = 0"), 0);
  // A project made apart from the template keeps its empty tables.
  EXPECT_EQ(RowCount(fx.ProjectDb(), "[MethodChain]"), 0);

  CCtrlDBChainMethod chain;
  // With the folder set to the template's own directory, the project recordsets read the
  // template's rows, so the defaults are checked through the same loaders a project uses.
  chain.m_strFolder = fx.ProgramFolder() + "/MDB";
  CMethodChainBlock block;
  ASSERT_TRUE(chain.LoadSettings(&block, dbtest::NoFault()));
  EXPECT_EQ(block.StdSpace, 40);
  CMethodAllBlock all{};
  CCtrlDBMethodAll allRs;
  allRs.m_strFolder = chain.m_strFolder;
  ASSERT_TRUE(allRs.LoadSettings(all));
  // Three neighbouring entries hold 4, 6 and 8, so a shift by one position would show.
  EXPECT_EQ(all[kMethodAllRem1600], 4);
  EXPECT_EQ(all[kMethodAllRem1600 + 1], 6);
  EXPECT_EQ(all[kMethodAllRem1600 + 2], 8);
}

TEST(SettingsDefaults, ATableWithARowIsLeftAsItIs) {
  CProjectFixture fx;
  auto db = CDbConnection::Get(fx.ProjectDb());
  // The value 33 marks the row as the user's own; it must still be there after the defaults are
  // written.
  db->Exec("INSERT INTO [MethodAll] ([S100]) VALUES (33)");
  const auto filled = WriteDefaultRows(db, fx.ControlDb(), BuiltInSettingsDefaults());
  // The returned list names the tables that were filled. The choice is made table by table:
  // [MethodAll] has a row and is missing from the list, while the empty [MethodChain] is in it.
  EXPECT_EQ(std::find(filled.begin(), filled.end(), "[MethodAll]"), filled.end());
  EXPECT_NE(std::find(filled.begin(), filled.end(), "[MethodChain]"), filled.end());
  EXPECT_EQ(RowCount(fx.ProjectDb(), "[MethodAll]"), 1);
  EXPECT_EQ(std::get<std::int64_t>(db->QueryValue("SELECT [S100] FROM [MethodAll]")), 33);
  // A second run writes nothing.
  EXPECT_TRUE(WriteDefaultRows(db, fx.ControlDb(), BuiltInSettingsDefaults()).empty());
  // Still one row after two runs, so the second run did not append a duplicate.
  EXPECT_EQ(RowCount(fx.ProjectDb(), "[MethodChain]"), 1);
}

// The template's wall rows: every column with its reason, and the start-up read of a new project
// gets the fallback indexes, the covers and the examples' lengths.
TEST(SettingsDefaults, TheTemplateHoldsTheWallRows) {
  const auto& defaults = BuiltInSettingsDefaults();
  for (const char* table : {"[MethodWall]", "[CalcMethodWall]"}) {
    const CDefaultRow* row = FindDefaultRow(defaults, table);
    ASSERT_NE(row, nullptr) << table;
    auto rs = MakeProjectRecordset(table);
    EXPECT_EQ(row->cells.size(), rs->Describe().size()) << table;
    for (const CDefaultCell& cell : row->cells) EXPECT_FALSE(cell.reason.empty()) << cell.column;
  }
  CProjectFixture fx;
  const std::string folder = fx.ProgramFolder() + "/MDB";
  EXPECT_EQ(RowCount(folder + "/QVCONST.MDB", "[MethodWall]"), 1);
  EXPECT_EQ(RowCount(folder + "/QVCONST.MDB", "[CalcMethodWall]"), 1);
  // The block starts at zero, so the -1 indexes and the lengths checked below must have come from
  // the stored row.
  CMethodWallBlock wall{};
  ASSERT_TRUE(ReadWallMethod(folder, nullptr, &wall, dbtest::NoFault()));
  for (int i : {kWallVertEstIndex, kWallHorizEstIndex, kWallUpperVertJointIndex,
                kWallVertForceIndex, kWallHorizForceIndex, kWallDiaForceIndex,
                kWallVertJointL1Index, kWallVertJointS1Index})
    EXPECT_EQ(wall[i], -1) << i;
  EXPECT_EQ(wall[kWallInnerSpace], 40);
  EXPECT_EQ(wall[kWallOuterSpace], 40);
  EXPECT_EQ(wall[kWallDiaForceLimitLength], 1200);
  EXPECT_EQ(wall[kWallBaseUpAnchorLength], 150);
  EXPECT_EQ(wall[kWallBaseUpAnchorD], 0);
  CCtrlDBCalcMethodWall calc;
  calc.m_strFolder = folder;
  // The starting ones differ from all four expected values, so a column that was not loaded would
  // show. The limit 6501 is one more than the longest stock length.
  CCalcMethodWallBlock calcBlock{1, 1, 1, 1};
  ASSERT_TRUE(calc.LoadSettings(calcBlock));
  // Runs up to the longest stock length (6,500) stay whole; bars counted from the faces.
  EXPECT_EQ(calcBlock, (CCalcMethodWallBlock{6501, 0, 6501, 0}));
}

}  // namespace
