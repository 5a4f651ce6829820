// The results in "[Extract]": summary per floor and part, the all-rows list, the deletion of all
// rows, and the generated "SPACER.mdb". Edge cases shown: a database error while reading
// or deleting is returned (never thrown), and a failed deletion leaves every row in place.
#include "spacer/extractresults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/db/testing/triggerrefusal.h"
#include "common/db/dbfault.h"
#include "common/db/programfolder.h"
#include "common/db/startcheck.h"
#include "spacer/tests/spacerfixture.h"

namespace {

using namespace spacertest;

// Reads the summary from the database and checks it against one summed in memory from the same
// table, so a test that calls it covers both ways. The checks are EXPECT_ ones because a function
// that returns a value cannot use ASSERT_.
CListTable Summary(const std::string& programFolder) {
  CSpacerSummary summary;
  std::string error;
  EXPECT_TRUE(LoadExtractSummary(programFolder, &summary, &error)) << error;
  // The rows read in the same order and summed in memory give the same summary.
  std::vector<CExtractRow> rows;
  EXPECT_TRUE(LoadExtractRows(programFolder, EExtractOrder::ByFloorAndPart, &rows, &error));
  const CListTable list = SummaryList(summary, CSpacerApp());
  EXPECT_EQ(SummaryList(SummariseExtract(rows), CSpacerApp()).Rows, list.Rows);
  return list;
}

using Cells = std::vector<std::string>;
// The second heading line, which the list holds as its first row. Kind k stands at index k + 2,
// after floor and part, so kind 1 is "50-60-70-他"; kind 3 has no text here.
const Cells kSubHeader = {"", "", "H200以上", "50-60-70-他", "40.50.60.70", "", "H30・40",
                          "バー型", "H50・60"};

// Each case stores its rows and compares the whole list. A cell is empty when the group has no row
// of that kind, and "0" when its rows sum to 0; the totals row shows a number for every kind. In
// the first case kind 1 gives 10 + 5 = 15 and kind 2 gives 16.
TEST(ExtractSummary, GroupsPerFloorAndPartWithTotals) {
  const struct {
    const char* name;
    std::vector<CExtractRow> rows;
    std::vector<Cells> expected;  // between the sub-header and the totals row
    Cells totals;
  } cases[] = {
      {"kinds of one group add up",
       {Row(1, 1001, 1, 10), Row(1, 1001, 2, 16), Row(1, 1001, 1, 5)},
       {{"1F", "基礎", "", "15", "16", "", "", "", ""}},
       {"", "合計", "0", "15", "16", "0", "0", "0", "0"}},
      {"groups in floor, then part order",
       {Row(2, 1001, 0, 3), Row(1, 1004, 2, 7), Row(1, 1001, 1, 10), Row(1, 1004, 6, 1)},
       {{"1F", "基礎", "", "10", "", "", "", "", ""},
        {"1F", "柱", "", "", "7", "", "", "", "1"},
        {"2F", "基礎", "3", "", "", "", "", "", ""}},
       {"", "合計", "3", "10", "7", "0", "0", "0", "1"}},
      {"empty table", {}, {}, {"", "合計", "0", "0", "0", "0", "0", "0", "0"}},
      {"kinds 7 and -1 start a group and add nothing",
       {Row(1, 1001, 7, 99), Row(1, 1001, 1, 4), Row(3, 1007, -1, 50)},
       {{"1F", "基礎", "", "4", "", "", "", "", ""}, {"3F", "梁", "", "", "", "", "", "", ""}},
       {"", "合計", "0", "4", "0", "0", "0", "0", "0"}},
      {"a kind with a zero sum shows 0", {Row(1, 1009, 3, 0)},
       {{"1F", "床版", "", "", "", "0", "", "", ""}},
       {"", "合計", "0", "0", "0", "0", "0", "0", "0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSpacerFixture f;
    f.AddRows(c.rows);
    const CListTable list = Summary(f.ProgramFolder());
    EXPECT_EQ(list.Headings, (Cells{"階層", "部位", "馬筋", "ｺﾝ・ﾌﾞﾛｯｸ", "ﾎﾟﾘﾄﾞｰﾅﾂ",
                                    "ﾊﾟﾃﾝﾄ(上筋)", "ﾊﾟﾃﾝﾄ(下筋)", "CS元端受け", "梁用W型ｸﾛ"}));
    std::vector<Cells> expected{kSubHeader};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    expected.push_back(c.totals);
    EXPECT_EQ(list.Rows, expected);
  }
}

TEST(ExtractSummary, GroupTakesTheNamesOfItsFirstRow) {
  // Both rows share floor 1 and part 1001, so they must form one group although their names
  // differ: the names play no part in the grouping.
  CExtractRow first = Row(1, 1001, 1, 1), second = Row(1, 1001, 2, 1);
  first.FloorName = "一階";
  second.FloorName = "other";
  second.PartName = "other";
  const CSpacerSummary summary = SummariseExtract({first, second});
  ASSERT_EQ(summary.Groups.size(), 1u);
  EXPECT_EQ(summary.Groups[0].FloorName, "一階");
  EXPECT_EQ(summary.Groups[0].PartName, "基礎");
}

TEST(ExtractRows, AllRowsListInNumberOrder) {
  CSpacerFixture f;
  // Floor 2 is stored before floor 1, so an order by number cannot be mistaken for one by floor.
  f.AddRows({Row(2, 1011, 2, 8), Row(1, 1001, 1, 10)});
  CExtractRow third = Row(-1, 1003, 5, 12);
  third.FloorName = "";
  third.Mark = "=F1";
  // Multiple and piece are set so that they differ from each other and from the total of 12 given
  // to Row() (3 x 4 = 12). Exchanged columns would then show, which they would not with Row()'s
  // own values, where piece equals total.
  third.Multiple = 3;
  third.Piece = 4;
  third.ThickNess = 30;
  f.AddRows({third});

  std::vector<CExtractRow> rows;
  std::string error;
  ASSERT_TRUE(LoadExtractRows(f.ProgramFolder(), EExtractOrder::ByRcdNo, &rows, &error));
  const CListTable list = AllRowsList(rows);
  EXPECT_EQ(list.Headings, (Cells{"番号", "コード", "部位名称", "階層", "階層名称", "符号", "型",
                                  "型名称", "サイズ", "倍数", "個数", "総数", "厚み"}));
  EXPECT_EQ(AllRowsColumnWidths().size(), list.Headings.size());
  ASSERT_EQ(list.Rows.size(), 3u);
  // Numbers continue after the table's last one, also across saves.
  EXPECT_EQ(list.Rows[0], (Cells{"0001", "1011", "壁", "2", "2F", "G1", "2", "ﾎﾟﾘﾄﾞｰﾅﾂ",
                                 "600x900", "1", "8", "8", "50"}));
  EXPECT_EQ(list.Rows[1][0], "0002");
  EXPECT_EQ(list.Rows[2], (Cells{"0003", "1003", "基礎柱", "-1", "", "=F1", "5", "CS元端受け",
                                 "600x900", "3", "4", "12", "30"}));
}

TEST(ExtractRows, MissingDatabaseIsAnEmptyTable) {
  CSpacerFixture f;
  // Connections are let go before the file is removed, since a handle still open could block the
  // removal on Windows or go on serving the deleted file elsewhere.
  CDbConnection::ReleaseAll();
  std::filesystem::remove(f.SpacerDb());
  // The outputs start filled, as does the summary below, so the test shows that a missing file
  // empties them rather than leaving old content.
  std::vector<CExtractRow> rows{Row(1, 1001, 1, 1)};
  std::string error = "x";
  EXPECT_TRUE(LoadExtractRows(f.ProgramFolder(), EExtractOrder::ByRcdNo, &rows, &error));
  EXPECT_TRUE(rows.empty());
  CSpacerSummary summary = SummariseExtract({Row(1, 1001, 1, 1)});
  EXPECT_TRUE(LoadExtractSummary(f.ProgramFolder(), &summary, &error));
  EXPECT_TRUE(summary.Groups.empty());
  EXPECT_TRUE(ClearExtractRows(f.ProgramFolder(), &error));
  EXPECT_EQ(error, "");
  // Neither creates the file.
  EXPECT_FALSE(std::filesystem::exists(f.SpacerDb()));
}

// A file that is no database and a database without the table must both make the two loads return
// false with a message and empty outputs; the deletion must fail with a message too.
TEST(ExtractRows, UnreadableDatabaseIsReportedNotThrown) {
  const struct {
    const char* name;
    void (*spoil)(const std::string& path);
  } cases[] = {
      {"not a database",
       [](const std::string& path) {
         // An empty file would open as a new database, so the file is filled with text instead.
         std::ofstream(path, std::ios::trunc) << std::string(200, 'x');
       }},
      {"no [Extract] table",
       [](const std::string& path) { CDbConnection::Get(path)->Exec("DROP TABLE [Extract]"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSpacerFixture f;
    f.AddRows({Row(1, 1001, 1, 1)});
    CDbConnection::ReleaseAll();
    c.spoil(f.SpacerDb());
    std::vector<CExtractRow> rows{Row(1, 1001, 1, 1)};
    std::string error;
    EXPECT_FALSE(LoadExtractRows(f.ProgramFolder(), EExtractOrder::ByFloorAndPart, &rows, &error));
    EXPECT_TRUE(rows.empty());
    EXPECT_NE(error, "");
    CSpacerSummary summary = SummariseExtract({Row(1, 1001, 1, 1)});
    // Emptied before each further call, so the message checked next must come from that call.
    error.clear();
    EXPECT_FALSE(LoadExtractSummary(f.ProgramFolder(), &summary, &error));
    EXPECT_TRUE(summary.Groups.empty());
    EXPECT_NE(error, "");
    error.clear();
    EXPECT_FALSE(ClearExtractRows(f.ProgramFolder(), &error));
    EXPECT_NE(error, "");
  }
}

// A damaged value in the table is told by every read, named, never summed or numbered from as 0:
// the summary fails, and an append (whose numbers follow the largest stored one) writes nothing.
TEST(ExtractRows, ADamagedValueIsToldNeverReadAsZero) {
  const struct {
    const char* name;
    const char* update;
    const char* column;
  } cases[] = {
      {"a text in [PieceSum]", "UPDATE [Extract] SET [PieceSum] = 'abc' WHERE [RcdNo] = 2",
       "[PieceSum]"},
      {"a text in [RcdNo]", "UPDATE [Extract] SET [RcdNo] = 'x' WHERE [RcdNo] = 2", "[RcdNo]"},
      {"a blob in [Type]", "UPDATE [Extract] SET [Type] = x'01' WHERE [RcdNo] = 2", "[Type]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSpacerFixture f;
    f.AddRows({Row(1, 1001, 1, 10), Row(1, 1001, 1, 3), Row(2, 1004, 2, 1)});
    CDbConnection::Get(f.SpacerDb())->Exec(c.update);
    // In the [RcdNo] case the stored number is now 'x', so the row number 2 in the message cannot
    // come from that column.
    const std::string told =
        std::string("SPACER.mdb の表 [Extract]（行番号 2）の列 ") + c.column + " の値が壊れています";
    CSpacerSummary summary;
    std::string error;
    // Damage in [RcdNo] is tried through an append, which has to find the last number first;
    // damage in the other two columns is tried through the summary, which needs their values.
    if (std::string(c.column) != "[RcdNo]") {
      EXPECT_FALSE(LoadExtractSummary(f.ProgramFolder(), &summary, &error));
      EXPECT_TRUE(summary.Groups.empty());
      EXPECT_NE(error.find(told), std::string::npos) << error;
    } else {
      // Only CDamagedDataException is caught, so any other exception fails the test, as does an
      // append that returns normally.
      try {
        f.AddRows({Row(3, 1007, 6, 1)});
        ADD_FAILURE() << "numbered after a damaged number";
      } catch (const CDamagedDataException& e) {
        EXPECT_NE(rbdb::DatabaseFaultText(e, rbdb::EDatabaseFile::Other).find(told),
                  std::string::npos);
      }
      EXPECT_EQ(CDbConnection::Get(f.SpacerDb())->QueryValue("SELECT COUNT(*) FROM [Extract]"),
                CDbValue(std::int64_t{3}));
    }
  }
}

TEST(ExtractRows, ClearDeletesAllRowsOrNone) {
  CSpacerFixture f;
  f.AddRows({Row(1, 1001, 1, 10), Row(2, 1004, 2, 3), Row(3, 1007, 6, 1)});
  // A deletion refused half-way (here by a trigger on the second row) leaves every row.
  auto conn = CDbConnection::Get(f.SpacerDb());
  // The trigger runs before each single row is deleted and refuses only number 2, so rows 1 and 3
  // could go on their own. The count of 3 below therefore shows that no part of the deletion was
  // kept.
  conn->Exec(
      "CREATE TRIGGER refuse BEFORE DELETE ON [Extract] WHEN old.[RcdNo] = 2 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  std::string error;
  EXPECT_FALSE(ClearExtractRows(f.ProgramFolder(), &error));
  EXPECT_EQ(error, dbtest::TriggerRefusal(f.SpacerDb(), "[Extract]", "refused"));
  EXPECT_EQ(f.RowCount(), 3);

  conn->Exec("DROP TRIGGER refuse");
  EXPECT_TRUE(ClearExtractRows(f.ProgramFolder(), &error)) << error;
  EXPECT_EQ(f.RowCount(), 0);
  EXPECT_EQ(Summary(f.ProgramFolder()).Rows,
            (std::vector<Cells>{kSubHeader, {"", "合計", "0", "0", "0", "0", "0", "0", "0"}}));
  // Numbering starts again after the deletion.
  f.AddRows({Row(1, 1001, 1, 1)});
  std::vector<CExtractRow> rows;
  ASSERT_TRUE(LoadExtractRows(f.ProgramFolder(), EExtractOrder::ByRcdNo, &rows, &error));
  ASSERT_EQ(rows.size(), 1u);
  // The earlier rows were numbered up to 3; the 1 shows that numbering follows the rows present,
  // not a counter that outlives them.
  EXPECT_EQ(rows[0].RcdNo, 1);
}

TEST(SpacerDatabase, CreatedWhenMissingAndNeverOverwritten) {
  CSpacerFixture f;
  EXPECT_TRUE(std::filesystem::exists(f.SpacerDb()));
  EXPECT_EQ(f.RowCount(), 0);
  f.AddRows({Row(1, 1001, 1, 10)});
  // Run again on a folder whose database already holds a row, the call must leave that row alone.
  EnsureProgramFolderDatabases(f.ProgramFolder());
  EXPECT_EQ(f.RowCount(), 1);

  CDbConnection::ReleaseAll();
  std::filesystem::remove(f.SpacerDb());
  EnsureProgramFolderDatabases(f.ProgramFolder());
  // Counting opens [Extract], so a 0 here shows that the new file has the table, not just that it
  // exists.
  EXPECT_EQ(f.RowCount(), 0);
}

}  // namespace
