// The project-settings registers: defaults, the fallbacks of unreadable tables, and the
// rewriting of each table inside one transaction.
//
// A register that fails while writing leaves the table as it was, never emptied or half
// written: the table keeps its rows when any write fails.
#include <gtest/gtest.h>

#include "common/db/database.h"
#include "common/db/projectsettings.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/text.h"
#include "common/db/testing/nofault.h"
#include "common/db/testing/filledcolumns.h"

namespace {

// Tests seed and inspect the tables with plain SQL through Project() and Control(), while the
// functions under test are given only a folder. A trigger made here also applies to their writes,
// because SQLite keeps it in the database's schema.
class ProjectSettingsTest : public ::testing::Test {
 protected:
  std::shared_ptr<CDbConnection> Project() { return CDbConnection::Get(fx.ProjectDb()); }
  std::shared_ptr<CDbConnection> Control() { return CDbConnection::Get(fx.ControlDb()); }
  // The argument is pasted straight after FROM, so a caller may add a condition to the table name,
  // as "[StockList] WHERE [MatrialCode] = 1002" does below.
  std::int64_t Count(const std::string& table) {
    return std::get<std::int64_t>(Project()->QueryValue("SELECT COUNT(*) FROM " + table));
  }
  // Makes every insert into `table` whose `column` equals `value` fail.
  void FailInsert(const std::string& table, const std::string& column, int value) {
    // RAISE(ABORT) undoes only the refused statement and leaves the transaction's earlier deletes
    // and inserts in place, so the old rows come back only if the register rolls back its whole
    // transaction. The trigger's name is fixed, so a second call on the same database would fail.
    Project()->Exec("CREATE TRIGGER fail_insert BEFORE INSERT ON " + table + " WHEN NEW." +
                    column + " = " + std::to_string(value) +
                    " BEGIN SELECT RAISE(ABORT, 'refused'); END");
  }
  // GoogleTest builds a new fixture object for each test, so this member is constructed anew each
  // time too.
  CProjectFixture fx;
};

TEST_F(ProjectSettingsTest, FloorsAreRewrittenAsFiftyOneRowsInSlotOrder) {
  // i % 60 gives 0 to 59 and then 0 to 9 again: 70 rows, with ten indexes doubled and 51 to 59
  // beyond the last slot, 50. The rewrite has to drop both kinds to end at 51 rows.
  for (int i = 0; i < 70; ++i)
    Project()->Exec("INSERT INTO [FloorInfo] VALUES (?, 'old', 1, 0)", {std::int64_t{i % 60}});
  CFloorTable table = LoadFloorTable(fx.ProjectFolder(), dbtest::NoFault());
  table.FloorName[3] = "3F";
  table.FloorLevel[3] = 10500;
  table.ConcreteIndex[3] = -1;
  ReplaceFloors(fx.ProjectFolder(), table);

  EXPECT_EQ(Count("[FloorInfo]"), 51);
  // Rowid order is the order in which the rows were inserted, so this checks the writing order and
  // not just which indexes exist. The count above makes sure the loop meets 51 rows.
  auto& st = Project()->Prepare("SELECT [Index] FROM [FloorInfo] ORDER BY rowid");
  for (int expected = 0; st.Step(); ++expected) EXPECT_EQ(st.ColumnInt(0), expected);
  EXPECT_EQ(LoadFloorTable(fx.ProjectFolder(), dbtest::NoFault()), table);
}

TEST_F(ProjectSettingsTest, AFailedFloorWriteKeepsTheRowsThatWereThere) {
  for (int i = 0; i < 51; ++i)
    Project()->Exec("INSERT INTO [FloorInfo] VALUES (?, 'kept', 100, 1)", {std::int64_t{i}});
  // Set only after the seeding, whose own row 30 it would refuse. In slot order the rewrite gets
  // through slots 0 to 29 before it fails, so there is partial work to undo.
  FailInsert("[FloorInfo]", "[Index]", 30);
  CFloorTable table;
  table.Reset(kMaxFloors);
  EXPECT_THROW(ReplaceFloors(fx.ProjectFolder(), table), CDBException);
  // Old and new tables both have 51 rows, so the count cannot tell them apart; the name "kept" in
  // slot 40 shows that the old rows are the ones present.
  EXPECT_EQ(Count("[FloorInfo]"), 51);
  EXPECT_EQ(LoadFloorTable(fx.ProjectFolder(), dbtest::NoFault()).FloorName[40], "kept");
}

TEST_F(ProjectSettingsTest, SpansAreRewrittenAs102RowsYThenX) {
  // The first value is the direction and the second the slot: this row comes back as
  // Span[kDirectionX][4].
  Project()->Exec("INSERT INTO [SpanInfo] VALUES (1, 4, 'old', 1)");
  CSpanTable table = LoadSpanTable(fx.ProjectFolder(), dbtest::NoFault());
  EXPECT_EQ(table.Span[kDirectionX][4].SpanName, "old");
  table.Span[kDirectionX][4] = {"X5", 7200};
  table.Span[kDirectionY][0] = {"Y1", 0};
  ReplaceSpans(fx.ProjectFolder(), table);

  EXPECT_EQ(Count("[SpanInfo]"), 102);
  auto& st = Project()->Prepare("SELECT [XYIndex], [FloorIndex] FROM [SpanInfo] ORDER BY rowid");
  for (int n = 0; st.Step(); ++n) {
    // Rows 0 to 50 are Y and 51 to 101 are X. Row 55, for example, gives 55 / 51 = 1 and 55 % 51 =
    // 4, the X slot renamed "X5" above.
    EXPECT_EQ(st.ColumnInt(0), n / 51) << n;
    EXPECT_EQ(st.ColumnInt(1), n % 51) << n;
  }
  EXPECT_EQ(LoadSpanTable(fx.ProjectFolder(), dbtest::NoFault()), table);
}

TEST_F(ProjectSettingsTest, AFailedSpanWriteKeepsTheRowsThatWereThere) {
  Project()->Exec("INSERT INTO [SpanInfo] VALUES (1, 1, 'X2', 6000)");
  // The seeded row has [XYIndex] 1 itself, so it must go in before the trigger. As Y is written
  // first, the refusal comes at the first X row, after 51 inserts have succeeded.
  FailInsert("[SpanInfo]", "[XYIndex]", 1);
  EXPECT_THROW(ReplaceSpans(fx.ProjectFolder(), CSpanTable{}), CDBException);
  EXPECT_EQ(Count("[SpanInfo]"), 1);
  EXPECT_EQ(LoadSpanTable(fx.ProjectFolder(), dbtest::NoFault()).Span[kDirectionX][1].SpanLength,
            6000);
}

TEST_F(ProjectSettingsTest, AProjectWithoutDatabaseShowsClearedTablesAndRefusesWrites) {
  const std::string missing = fx.ProjectFolder() + "/nothing";
  // Loads and saves treat a missing database differently: a load returns its cleared or default
  // block, which still has its 51 floor slots, while a save throws so that the user's input is not
  // lost unnoticed.
  CFloorTable floors = LoadFloorTable(missing, dbtest::ToldFault());
  EXPECT_EQ(floors.Count, 51);
  EXPECT_EQ(floors.ConcreteIndex[0], 0);
  EXPECT_EQ(LoadSpanTable(missing, dbtest::ToldFault()), CSpanTable{});
  EXPECT_EQ(LoadMethodGeneral(missing, dbtest::ToldFault()), DefaultMethodGeneral());
  EXPECT_EQ(LoadStructTypes(missing, dbtest::ToldFault()), CStructTypes{});
  EXPECT_THROW(ReplaceFloors(missing, floors), CDBException);
  EXPECT_THROW(ReplaceSpans(missing, CSpanTable{}), CDBException);
  EXPECT_THROW(SaveMethodGeneral(missing, DefaultMethodGeneral()), CDBException);
  EXPECT_THROW(SaveStructTypes(missing, {1, 0, 0, 0}), CDBException);
  EXPECT_THROW(SaveUsableFlags(missing, 1001, 1000, {3500}, {1}), CDBException);
}

TEST_F(ProjectSettingsTest, GeneralSpecificationDefaultsThenOneRowRewritten) {
  const CMethodGeneralBlock defaults = DefaultMethodGeneral();
  // The 22 defaults are spelled out so that a changed default shows up here; positions 11 to 14
  // are -1, not 0. The parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(defaults, (CMethodGeneralBlock{0, 1, 19, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, 1,
                                           1, 1, 1, 1, 0, 0}));
  EXPECT_EQ(LoadMethodGeneral(fx.ProjectFolder(), dbtest::NoFault()), defaults);

  CMethodGeneralBlock block = defaults;
  block[1] = 0;
  block[3] = 10;
  block[4] = 16;
  block[11] = 2;
  SaveMethodGeneral(fx.ProjectFolder(), block);
  // The second save differs only at the last position, 21. One row afterwards, equal to the whole
  // block, shows that the save replaced the row and did not add another.
  block[21] = 1;
  SaveMethodGeneral(fx.ProjectFolder(), block);
  EXPECT_EQ(Count("[MethodGeneral]"), 1);
  EXPECT_EQ(LoadMethodGeneral(fx.ProjectFolder(), dbtest::NoFault()), block);
}

// Each calculation table: zeros while empty, the first save adds one row, the next one edits it,
// and every column reads back at its own place.
TEST_F(ProjectSettingsTest, CalculationSettingsAddThenEditTheirOneRow) {
  const std::string folder = fx.ProjectFolder();
  EXPECT_EQ(LoadCalcMethodGirder(folder, dbtest::NoFault()), CCalcMethodGirderBlock{});
  EXPECT_EQ(LoadCalcMethodWall(folder, dbtest::NoFault()), CCalcMethodWallBlock{});
  EXPECT_EQ(LoadCalcMethodSlab(folder, dbtest::NoFault()), CCalcMethodSlabBlock{});

  SaveCalcMethodGirder(folder, {1, 2, 3, 4, 5, 6});
  SaveCalcMethodWall(folder, {11, 12, 13, 14});
  SaveCalcMethodSlab(folder, {21, 22, 23, 24, 25, 26});
  // The second save changes the value at every position, so a column left out of the edit would
  // still show its number from the first save.
  SaveCalcMethodGirder(folder, {100, 200, 300, 400, 99, 600});
  SaveCalcMethodWall(folder, {9999, 999, 9998, 9997});
  SaveCalcMethodSlab(folder, {99, 999, 9999, 998, 997, 9996});
  for (const char* table : {"[CalcMethodGirder]", "[CalcMethodWall]", "[CalcMethodSlab]"})
    EXPECT_EQ(Count(table), 1) << table;

  EXPECT_EQ(LoadCalcMethodGirder(folder, dbtest::NoFault()),
            (CCalcMethodGirderBlock{100, 200, 300, 400, 99, 600}));
  EXPECT_EQ(LoadCalcMethodWall(folder, dbtest::NoFault()),
            (CCalcMethodWallBlock{9999, 999, 9998, 9997}));
  EXPECT_EQ(LoadCalcMethodSlab(folder, dbtest::NoFault()),
            (CCalcMethodSlabBlock{99, 999, 9999, 998, 997, 9996}));
  // Reads columns by name, because a save and a load that swapped the same two columns would still
  // agree with each other. [PressJointValue], for instance, must hold the fifth girder value, 99.
  const auto value = [&](const char* sql) {
    return std::get<std::int64_t>(Project()->QueryValue(sql));
  };
  EXPECT_EQ(value("SELECT [PressJointValue] FROM [CalcMethodGirder]"), 99);
  EXPECT_EQ(value("SELECT [HorizontalPosition] FROM [CalcMethodWall]"), 999);
  EXPECT_EQ(value("SELECT [VerticalPosition] FROM [CalcMethodWall]"), 9997);
  EXPECT_EQ(value("SELECT [AnchorLimitM] FROM [CalcMethodSlab]"), 999);
  EXPECT_EQ(value("SELECT [SubJointLength] FROM [CalcMethodSlab]"), 9996);
}

TEST_F(ProjectSettingsTest, AFailedCalculationSaveRaisesAndKeepsTheRow) {
  SaveCalcMethodSlab(fx.ProjectFolder(), {1, 2, 3, 4, 5, 6});
  // The trigger is on UPDATE because the table already has its row, and a later save edits that
  // row instead of inserting one.
  Project()->Exec("CREATE TRIGGER fail_update BEFORE UPDATE ON [CalcMethodSlab] "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_THROW(SaveCalcMethodSlab(fx.ProjectFolder(), {7, 7, 7, 7, 7, 7}), CDBException);
  EXPECT_EQ(LoadCalcMethodSlab(fx.ProjectFolder(), dbtest::NoFault()),
            (CCalcMethodSlabBlock{1, 2, 3, 4, 5, 6}));
}

// The girder method's rows are replaced in one transaction: a failed write leaves the old rows,
// never an empty table.
TEST_F(ProjectSettingsTest, GirderMethodIsReplacedByVariantsZeroAndOne) {
  // The row with index 2 comes first, so the 6 expected from [BST0] below shows that variant 0 is
  // found by its [Index] and not by its place in the table.
  Project()->Exec("INSERT INTO [MethodGirder] ([Index], [BST0]) VALUES (2, 5), (0, 6)");
  // The insert left the other columns NULL, which a load reports as damage in a number column, so
  // they are filled before loading.
  dbtest::FillEveryTableAsWritten(*Project());
  CGirderMethodBlock block = LoadGirderMethod(fx.ProjectFolder(), dbtest::NoFault());
  EXPECT_EQ(block.B[0][GirderMethodPos::BST0], 6);
  // Each cell gets a number of its own: B holds 1 to 29 and 1001 to 1029, G holds 100 to 123 and
  // 1100 to 1123. A value stored under the wrong column or variant therefore breaks the comparison
  // after the reload.
  for (int v = 0; v < 2; ++v) {
    for (int i = 0; i < 29; ++i) block.B[v][i] = 1000 * v + i + 1;
    for (int i = 0; i < 24; ++i) block.G[v][i] = 1000 * v + 100 + i;
  }
  ReplaceGirderMethod(fx.ProjectFolder(), block);
  auto& st = Project()->Prepare("SELECT [Index] FROM [MethodGirder] ORDER BY rowid");
  std::vector<int> indexes;
  while (st.Step()) indexes.push_back(st.ColumnInt(0));
  EXPECT_EQ(indexes, (std::vector<int>{0, 1}));
  EXPECT_EQ(LoadGirderMethod(fx.ProjectFolder(), dbtest::NoFault()), block);

  // Variant 0 is written before variant 1 is refused, so the old block survives only if both the
  // delete and that first insert are undone.
  FailInsert("[MethodGirder]", "[Index]", 1);
  EXPECT_THROW(ReplaceGirderMethod(fx.ProjectFolder(), CGirderMethodBlock{}), CDBException);
  EXPECT_EQ(Count("[MethodGirder]"), 2);
  EXPECT_EQ(LoadGirderMethod(fx.ProjectFolder(), dbtest::NoFault()), block);
}

TEST_F(ProjectSettingsTest, StructureTypesUseOneRow) {
  EXPECT_EQ(LoadStructTypes(fx.ProjectFolder(), dbtest::NoFault()), CStructTypes{});
  // All zeros equals what an empty table loads as, yet the save must still write its row.
  SaveStructTypes(fx.ProjectFolder(), {0, 0, 0, 0});
  EXPECT_EQ(Count("[StructType]"), 1);
  SaveStructTypes(fx.ProjectFolder(), {1, 0, 1, 1});
  EXPECT_EQ(Count("[StructType]"), 1);
  EXPECT_EQ(LoadStructTypes(fx.ProjectFolder(), dbtest::NoFault()), (CStructTypes{1, 0, 1, 1}));
}

TEST_F(ProjectSettingsTest, StockChoicesComeFromTheMasters) {
  const CStockChoices choices = LoadStockChoices(fx.ProgramFolder(), dbtest::NoFault());
  // Both ends count: (12000 - 3500) / 500 + 1 = 18. ASSERT stops the test here, since front() and
  // back() need a list that is not empty.
  ASSERT_EQ(choices.Lengths.size(), 18u);  // 3,500 .. 12,000 mm in 500 mm steps
  EXPECT_EQ(choices.Lengths.front(), 3500);
  EXPECT_EQ(choices.Lengths.back(), 12000);
  ASSERT_FALSE(choices.Grades.empty());
  for (const auto& grade : choices.Grades) EXPECT_EQ(grade.Type, 0) << grade.MatrialName;
  EXPECT_EQ(choices.Grades.front().Code, 1001);
  for (const auto& size : choices.Sizes) {
    EXPECT_NE(size.UsingFlag, 0);
    EXPECT_NE(size.StockFlag, 0);
  }
}

TEST_F(ProjectSettingsTest, UsableLengthsAreReplacedForOneGradeAndSizeOnly) {
  const std::vector<std::int32_t> lengths = {3500, 4000, 4500, 5000};
  auto add = [&](int grade, int size, int length, int flag) {
    Project()->Exec("INSERT INTO [StockList] VALUES (?, ?, ?, ?)",
                    {std::int64_t{grade}, std::int64_t{size}, std::int64_t{length},
                     std::int64_t{flag}});
  };
  add(1001, 1003, 4000, 1);
  add(1001, 1003, 4200, 1);  // not a standard length: not shown, removed by the next save
  add(1001, 1003, 5000, 0);
  add(1002, 1003, 3500, 1);  // another grade: untouched
  // The result has one flag per requested length, in the same order. 4000 is stored with 1; 5000
  // is stored with 0 and 4500 is not stored, and both read as 0. 3500 reads as 0 too, because its
  // row belongs to grade 1002.
  EXPECT_EQ(LoadUsableFlags(fx.ProjectFolder(), 1001, 1003, lengths, dbtest::NoFault()),
            (std::vector<std::int32_t>{0, 1, 0, 0}));

  // Only lengths flagged 1 get a row, so 3500 and 4500 are stored, and the earlier 4000, 4200 and
  // 5000 rows of this grade and size go.
  SaveUsableFlags(fx.ProjectFolder(), 1001, 1003, lengths, {1, 0, 1, 0});
  auto& st = Project()->Prepare(
      "SELECT [Length], [Flag] FROM [StockList] WHERE [MatrialCode] = 1001 ORDER BY [Length]");
  std::vector<std::pair<std::int64_t, std::int64_t>> rows;
  while (st.Step()) rows.emplace_back(st.ColumnInt(0), st.ColumnInt(1));
  EXPECT_EQ(rows, (std::vector<std::pair<std::int64_t, std::int64_t>>{{3500, 1}, {4500, 1}}));
  EXPECT_EQ(Count("[StockList] WHERE [MatrialCode] = 1002"), 1);

  // With no flag set, nothing is inserted after the delete; having no rows means that no length is
  // usable.
  SaveUsableFlags(fx.ProjectFolder(), 1001, 1003, lengths, {0, 0, 0, 0});
  EXPECT_EQ(Count("[StockList] WHERE [MatrialCode] = 1001"), 0);
}

TEST_F(ProjectSettingsTest, AFailedStockWriteKeepsTheOldChoice) {
  Project()->Exec("INSERT INTO [StockList] VALUES (1001, 1003, 4000, 1)");
  // 4000 is not among the lengths being saved, so its flag can still read 1 afterwards only if the
  // delete was rolled back along with the refused insert.
  FailInsert("[StockList]", "[Length]", 4500);
  EXPECT_THROW(SaveUsableFlags(fx.ProjectFolder(), 1001, 1003, {3500, 4500}, {1, 1}),
               CDBException);
  EXPECT_EQ(LoadUsableFlags(fx.ProjectFolder(), 1001, 1003, {4000}, dbtest::NoFault()),
            (std::vector<std::int32_t>{1}));
}

TEST_F(ProjectSettingsTest, PrintFontDefaultsThenOneRow) {
  // The row is removed first so that the load has to fall back to the default font.
  Control()->Exec("DELETE FROM [FontInfoA]");
  EXPECT_EQ(LoadPrintFont(fx.ProgramFolder(), dbtest::NoFault()), DefaultPrintFont());
  EXPECT_EQ(DefaultPrintFont().lfFaceName, "ＭＳ 明朝");
  CLogFont font = DefaultPrintFont();
  font.lfHeight = -20;
  font.lfWeight = 700;
  font.lfFaceName = "IPAexGothic";
  SavePrintFont(fx.ProgramFolder(), font);
  // Only the italic flag changes before the second save, so the reload below tells the second save
  // from the first, and the count shows that they share one row.
  font.lfItalic = 1;
  SavePrintFont(fx.ProgramFolder(), font);
  EXPECT_EQ(std::get<std::int64_t>(Control()->QueryValue("SELECT COUNT(*) FROM [FontInfoA]")),
            1);
  EXPECT_EQ(LoadPrintFont(fx.ProgramFolder(), dbtest::NoFault()), font);

  // The face-name field holds 31 bytes: a longer name is cut between characters.
  font.lfFaceName = std::string(30, 'A') + "明朝";
  // Each of the two kanji takes 2 bytes in CP932. Thirty letters and the first kanji would need 32
  // bytes, one over the limit, so the cut falls after the letters and byte 31 stays unused instead
  // of holding half a character.
  SavePrintFont(fx.ProgramFolder(), font);
  const CLogFont stored = LoadPrintFont(fx.ProgramFolder(), dbtest::NoFault());
  EXPECT_EQ(stored.lfFaceName, std::string(30, 'A'));
  EXPECT_LE(rbtext::Cp932ByteLength(stored.lfFaceName), 31u);
}

}  // namespace
