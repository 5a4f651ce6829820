// The log viewer's filters, names and row texts, the clearing and the count check's lists; a log
// or registration table that cannot be read is told, never listed as empty.
#include "tools/runlog/runlog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/db/database.h"
#include "common/db/projectheader.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/tablefault.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/text.h"
#include "common/db/testing/nofault.h"
#include "common/db/testing/filledcolumns.h"

namespace rblog {
namespace {

TEST(RunLogFilter, TableOfCases) {
  CLogFilter none;
  none.m_bSection = none.m_bStructure = none.m_bCalc = none.m_bTakeOff = false;
  CLogFilter errors;
  errors.m_bErrorsOnly = true;
  const CLogFilter all;
  // The codes are written as plain numbers, so a changed constant shows up here: 2001 to 2003 are
  // check, calculation and take-off, 3001 is the section and 3002 the structure. 2999 and 3999
  // stand for codes that match no box.
  struct Case {
    const char* what;
    CLogFilter filter;
    std::int32_t movement, object, status;
    bool shown;
  } cases[] = {
      {"unticked: structure calculation hidden", none, 2002, 3002, 1000, false},
      {"unticked: structure take-off hidden", none, 2003, 3002, 1000, false},
      {"unticked: structure check hidden", none, 2001, 3002, 1000, false},
      {"unticked: structure of other work shown", none, 2999, 3002, 1000, true},
      {"unticked: section hidden whatever the work", none, 2999, 3001, 1000, false},
      {"unticked: unknown codes shown", none, 2999, 3999, 1000, true},
      {"errors only keeps warnings", errors, 2002, 3002, 1001, true},
      {"errors only keeps errors", errors, 2002, 3002, 1002, true},
      {"errors only hides normal", errors, 2002, 3002, 1000, false},
      {"errors only keeps other statuses", errors, 2002, 3002, 1005, true},
      {"all ticked shows everything", all, 2001, 3001, 1000, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShowLogRow(c.filter, c.movement, c.object, c.status), c.shown) << c.what;
  }
}

TEST(RunLogNames, FixedTableThenPartInfoThenOther) {
  // The entry for 1009 must stay unused because the fixed name comes first. 1017 is found only
  // through this table, and 1015 lies in the gap between the fixed codes and is in neither.
  CMemberKindNames names({{1017, "特殊部材", 1017, 1, 0}, {1009, "読まない", 1009, 1, 0}});
  const std::pair<std::int32_t, const char*> fixed[] = {
      {1000, "集計"},     {1001, "基礎"},       {1002, "礎版"}, {1003, "基礎柱"},
      {1004, "柱"},       {1005, "基礎梁"},     {1006, "基礎小梁"}, {1007, "梁"},
      {1008, "小梁"},     {1009, "床版"},       {1010, "片持スラブ"}, {1011, "壁"},
      {1012, "階段"},     {1013, "パラペット"}, {1014, "雑"},   {1020, "拡張"},
      {1017, "特殊部材"}, {1015, "その他"},     {0, "その他"}};
  for (const auto& [code, name] : fixed) EXPECT_EQ(names.Name(code), name) << code;
}

TEST(RunLogRowTexts, ColumnsAsListed) {
  CMemberKindNames names;
  // Status 1005 has no name and floor -1 belongs to no single floor, so this row covers the number
  // and "共通".
  CLogRowData row{12, "10:11:12", 2002, 3002, 1005, 1011, -1, "壁 W1", "", ""};
  CLogRowTexts texts = LogRowTexts(row, names);
  EXPECT_EQ(texts, (CLogRowTexts{"0000012", "10:11:12", "計算", "構造", "1005", "壁", "共通",
                                 "壁 W1"}));
  // Movement 2999 and kind 9999 are unknown and fall back to "その他"; floor 3 has no name here and
  // shows its number.
  row = {1, "", 2999, 3003, 1002, 9999, 3, "", "", ""};
  texts = LogRowTexts(row, names);
  EXPECT_EQ(texts[2], "その他");
  EXPECT_EQ(texts[3], "集計");
  EXPECT_EQ(texts[4], "エラー");
  EXPECT_EQ(texts[5], "その他");
  EXPECT_EQ(texts[6], "3");
  EXPECT_EQ(StatusText(1000), "正常");
  EXPECT_EQ(StatusText(1001), "警告");
}

// The entry carries no log number; AppendLog assigns it. The ASSERT leaves only this helper, so a
// calling test goes on after a failed append, though it is already marked as failed.
void AppendLog(const std::string& project, std::int32_t movement, std::int32_t object,
               std::int32_t status, std::int32_t part) {
  CCtrlDBLogControl log;
  log.m_strFolder = project;
  CLogEntry entry;
  entry.Movement = movement;
  entry.ObjectIndex = object;
  entry.StatusCode = status;
  entry.PartIndex = part;
  ASSERT_TRUE(log.AppendLog(&entry));
}

TEST(RunLogRead, ReadsInNumberOrderAndFilters) {
  CProjectFixture fx;
  // The first row is normal and the second an error, so the errors-only filter must leave just the
  // second. Its first column is then "0000002", the log number and not the place in the filtered
  // list.
  AppendLog(fx.ProjectFolder(), 2001, 3001, 1000, 1004);
  AppendLog(fx.ProjectFolder(), 2002, 3002, 1002, 1007);
  std::vector<CLogRowData> rows;
  ASSERT_TRUE(ReadLogRows(fx.ProjectFolder(), &rows, dbtest::NoFault()));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].LogNo, 1);
  EXPECT_EQ(rows[1].PartIndex, 1007);
  CLogFilter errors;
  errors.m_bErrorsOnly = true;
  auto shown = FilterLogRows(rows, errors, CMemberKindNames());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0][0], "0000002");
  EXPECT_EQ(shown[0][5], "梁");
}

// A failed member's row shows its floor by its name and the member's mark beside its text, not a
// floor number and "計算失敗[2]" alone. The mark comes from the registration the row numbers in
// the table of the program that wrote it (by its kind; an extension kind by the one table holding
// the number on the row's floor).
TEST(RunLogRead, AFailedMemberShowsItsFloorNameAndMark) {
  CProjectFixture fx;
  auto db = CDbConnection::Get(fx.ProjectDb());
  // Floors 1 and 2 are left as the only named ones, so the later row on floor 7 has to show its
  // number.
  db->Exec("DELETE FROM [FloorInfo]");
  db->Exec("INSERT INTO [FloorInfo] ([Index], [FloorName]) VALUES (1, '1F'), (2, '2F')");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [SingleBaseChain] ([RcdNo], [Floor], [Mark]) VALUES (2, 1, 'P9')");
  dbtest::FillEveryTableAsWritten(*db);
  // Number 2 now exists both here and in "[SingleBaseChain]". Getting P9 for one row and W1 for
  // another shows that the table is chosen by the row's kind and not by the number alone.
  db->Exec("INSERT INTO [SingleWall] ([RcdNo], [Floor], [Mark]) VALUES (2, 2, 'W1'), (3, 1, 'W3')");
  dbtest::FillEveryTableAsWritten(*db);
  // Column 4 is registered with head floor 2, while the rows that number it name floors 7 and -1.
  // C1 must therefore not appear in the result.
  db->Exec("INSERT INTO [SingleChain] ([RcdNo], [HeadFloor], [HeadStdMark]) VALUES (4, 2, 'C1')");
  dbtest::FillEveryTableAsWritten(*db);
  // Movement and object are fixed to a structure calculation; only the status, kind, floor and
  // text vary, which are what decide the name and the mark.
  auto append = [&](std::int32_t status, std::int32_t kind, std::int32_t floor,
                    const std::string& text) {
    CCtrlDBLogControl log;
    log.m_strFolder = fx.ProjectFolder();
    CLogEntry entry;
    entry.Movement = kLogMoveCalc;
    entry.ObjectIndex = kLogObjStructure;
    entry.StatusCode = status;
    entry.PartIndex = kind;
    entry.Floor = floor;
    entry.Document = text;
    ASSERT_TRUE(log.AppendLog(&entry));
  };
  append(1002, 1003, 1, "計算失敗[2] 柱断面が登録されていません！");
  // Wall 2 has the mark W1 on this very floor, but the calculation ended normally, so the text
  // stays as it is.
  append(1000, 1011, 2, "計算終了[2]");
  append(1002, 2100, 2, "計算失敗[2] 部位を選んだ壁");  // extension kind: wall 2 lies on 2F
  append(1002, 1011, 2, "計算失敗[3] 階を移した壁");    // wall 3 now lies on 1F
  append(1002, 1004, 7, "明細生成不能[4] 立上階 7 に柱の符号がありません");
  append(1002, 1004, -1, "計算失敗[4]");
  // The wall and slab programs name the mark after the number themselves.
  db->Exec("INSERT INTO [SingleWall] ([RcdNo], [Floor], [Mark]) VALUES (4, 2, 'W2'), (5, 2, 'W')");
  dbtest::FillEveryTableAsWritten(*db);
  append(1002, 1011, 2, "断面登録不良[4]W2");
  // The mark is followed by more text and must still be recognised, or the row would show W2
  // twice.
  append(1002, 1011, 2, "明細生成不良[4]W2（配筋される鉄筋がありません）");
  // Wall 5 is marked W, and the text's W2 merely begins with it. Only a comparison of the whole
  // mark tells them apart, so this row still gets "符号 W" in front.
  append(1002, 1011, 2, "明細生成不良[5]W2");  // another mark than wall 5's
  std::vector<CLogRowData> rows;
  ASSERT_TRUE(ReadLogRows(fx.ProjectFolder(), &rows, dbtest::NoFault()));
  std::vector<std::pair<std::string, std::string>> shown;  // 階層, 説明
  // Columns 6 and 7 are the floor and the description, the two that the names and marks can
  // change.
  for (const CLogRowTexts& t : FilterLogRows(rows, CLogFilter(), CMemberKindNames()))
    shown.emplace_back(t[6], t[7]);
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                       {"1F", "符号 P9  計算失敗[2] 柱断面が登録されていません！"},
                       {"2F", "計算終了[2]"},
                       {"2F", "符号 W1  計算失敗[2] 部位を選んだ壁"},
                       {"2F", "計算失敗[3] 階を移した壁"},
                       {"7", "明細生成不能[4] 立上階 7 に柱の符号がありません"},
                       {"共通", "計算失敗[4]"},
                       {"2F", "断面登録不良[4]W2"},
                       {"2F", "明細生成不良[4]W2（配筋される鉄筋がありません）"},
                       {"2F", "符号 W  明細生成不良[5]W2"}}));
}

TEST(RunLogClear, EmptiesTheLogOrReportsTheFailure) {
  CProjectFixture fx;
  AppendLog(fx.ProjectFolder(), 2001, 3001, 1000, 1004);
  AppendLog(fx.ProjectFolder(), 2002, 3002, 1000, 1004);
  // True alone would not prove the deletion, so the log is read again and must be readable and
  // empty.
  EXPECT_TRUE(ClearLog(fx.ProjectFolder()));
  std::vector<CLogRowData> rows;
  ASSERT_TRUE(ReadLogRows(fx.ProjectFolder(), &rows, dbtest::NoFault()));
  EXPECT_TRUE(rows.empty());

  // No project folder, and a folder without a project database: the failure is told.
  EXPECT_FALSE(ClearLog(""));
  // The folder exists but holds no database, which is a different failure from the empty folder
  // name above.
  CTempFolder empty;
  EXPECT_FALSE(ClearLog(empty.Path()));
  EXPECT_FALSE(ReadLogRows(empty.Path(), &rows, dbtest::ToldFault()));
  EXPECT_TRUE(rows.empty());
  // Neither the clearing nor the reading may leave a new file of this name behind in the folder.
  EXPECT_FALSE(std::filesystem::exists(empty / "QVCONST.MDB"));
}

// `sql` run on `db`, whose rows are then completed as the suite's writers store them.
void Exec(const std::string& db, const std::string& sql) {
  const auto connection = CDbConnection::Get(db);
  connection->Exec(sql);
  dbtest::FillEveryTableAsWritten(*connection);
}

TEST(RunLogCheckNum, LeftListCountsCalculationRowsOnly) {
  CProjectFixture fx;
  // A check and a take-off row, neither of which may enter the left list.
  AppendLog(fx.ProjectFolder(), 2001, 3002, 1000, 1004);
  AppendLog(fx.ProjectFolder(), 2003, 3003, 1000, 1000);
  CCheckNumLists lists =
      LoadCheckNumLists(fx.ProjectFolder(), CMemberKindNames(), dbtest::NoFault());
  EXPECT_TRUE(lists.m_left.empty());

  // One calculation failed and one finished, and both count. They are the third and fourth rows of
  // the log but are numbered 1 and 2, because the left list has its own numbering.
  AppendLog(fx.ProjectFolder(), 2002, 3002, 1002, 1017);
  AppendLog(fx.ProjectFolder(), 2002, 3002, 1000, 1011);
  lists = LoadCheckNumLists(fx.ProjectFolder(), CMemberKindNames({{1017, "特殊部材", 1017, 1, 0}}),
                            dbtest::NoFault());
  ASSERT_EQ(lists.m_left.size(), 2u);
  EXPECT_EQ(lists.m_left[0], (std::array<std::string, 2>{"0000001", "特殊部材"}));
  EXPECT_EQ(lists.m_left[1], (std::array<std::string, 2>{"0000002", "壁"}));
}

TEST(RunLogCheckNum, RightListNumbersAcrossTables) {
  CProjectFixture fx;
  // The slab is inserted last yet expected first: the right list follows the fixed order of
  // tables, not the order of insertion. Walls 4 and 2 are expected at positions 1 and 2, so the
  // position is not their "[RcdNo]".
  Exec(fx.ProjectDb(), "INSERT INTO [SingleWall] ([RcdNo]) VALUES (4)");
  Exec(fx.ProjectDb(), "INSERT INTO [SingleWall] ([RcdNo]) VALUES (2)");
  Exec(fx.ProjectDb(), "INSERT INTO [SingleSlab] ([RcdNo]) VALUES (1)");
  CCheckNumLists lists =
      LoadCheckNumLists(fx.ProjectFolder(), CMemberKindNames(), dbtest::NoFault());
  using Row = std::array<std::string, 3>;
  ASSERT_EQ(lists.m_right.size(), 3u);
  EXPECT_EQ(lists.m_right[0], (Row{"0000001", "床版", "1"}));
  EXPECT_EQ(lists.m_right[1], (Row{"0000002", "壁", "1"}));
  EXPECT_EQ(lists.m_right[2], (Row{"0000003", "壁", "2"}));

  Exec(fx.ProjectDb(), "DELETE FROM [SingleWall]");
  Exec(fx.ProjectDb(), "DELETE FROM [SingleSlab]");
  // 9 is the first value past the girder names and 8 the last one inside, so the pair tests both
  // sides of the limit.
  Exec(fx.ProjectDb(), "INSERT INTO [SingleGirder] ([RcdNo], [PartIndex]) VALUES (1, 9)");
  Exec(fx.ProjectDb(), "INSERT INTO [SingleGirder] ([RcdNo], [PartIndex]) VALUES (2, 8)");
  lists = LoadCheckNumLists(fx.ProjectFolder(), CMemberKindNames(), dbtest::NoFault());
  ASSERT_EQ(lists.m_right.size(), 2u);
  EXPECT_EQ(lists.m_right[0], (Row{"0000001", "その他", "1"}));
  EXPECT_EQ(lists.m_right[1], (Row{"0000002", "スパン梁", "2"}));
}

// The log ("[LogData]") or a registration table of the count check ("[SingleWall]") that cannot
// be read gives the fault naming it, the file and why, and no rows: the list and the count check
// never show a log or a count that left it out. Tables without rows are no fault.
TEST(RunLogRead, TablesThatCannotBeReadAreToldNeverListedEmpty) {
  // Each table is spoiled in turn by each kind of fault, with a new project every time so that no
  // damage carries over.
  for (const char* table : {"[LogData]", "[SingleWall]"}) {
    for (const dbtest::CTableFaultCase& c : dbtest::kTableFaults) {
      SCOPED_TRACE(std::string(table) + ", " + c.name);
      CProjectFixture fx;
      // One calculation row and one wall, so each list would hold exactly one row if nothing were
      // spoiled.
      AppendLog(fx.ProjectFolder(), 2002, 3002, 1000, 1011);
      Exec(fx.ProjectDb(), "INSERT INTO [SingleWall] ([RcdNo]) VALUES (2)");
      const bool log = std::string(table) == "[LogData]";
      // The column given is one that the reading of that table needs: the movement for the log,
      // the sort key for the walls.
      dbtest::CTableFault spoiled(c.fault, fx.ProjectDb(), table, log ? "[Movement]" : "[RcdNo]");
      std::vector<CLogRowData> rows;
      std::string readFault, checkFault;
      const bool read = ReadLogRows(fx.ProjectFolder(), &rows, &readFault);
      const CCheckNumLists lists =
          LoadCheckNumLists(fx.ProjectFolder(), CMemberKindNames(), &checkFault);
      // Both reads are over by now, so the fault is lifted before the results are judged.
      spoiled.Release();
      // An emptied table can still be read: its own list is empty, the other keeps its one row,
      // and no fault is told.
      if (c.fault == dbtest::ETableFault::NoRow) {
        EXPECT_TRUE(read);
        EXPECT_EQ(readFault, "");
        EXPECT_EQ(checkFault, "");
        EXPECT_EQ(lists.m_left.size(), log ? 0u : 1u);
        EXPECT_EQ(lists.m_right.size(), log ? 1u : 0u);
        continue;
      }
      // Both lists must be empty even if only the wall table is spoiled, although the left list
      // was already filled from a readable log by then.
      EXPECT_TRUE(lists.m_left.empty());
      EXPECT_TRUE(lists.m_right.empty());
      // A lock aimed at the wall table stops the log as well, so the count check already fails at
      // its first step and its fault names the log. The other faults on the wall table leave
      // ReadLogRows successful with its row.
      const bool whole = log || c.fault == dbtest::ETableFault::Lock;  // the log itself unread
      EXPECT_EQ(read, !whole);
      EXPECT_EQ(rows.empty(), whole);
      const std::string head =
          whole ? dbtest::UnreadableHead(kRunLogName, fx.ProjectDb())
                : dbtest::UnreadableHead(kCheckNumRegistrations, fx.ProjectDb());
      // rfind from position 0 finds the head only at the very start, so this is a test of the
      // prefix; the reason after it differs from fault to fault.
      EXPECT_EQ(checkFault.rfind(head, 0), 0u) << checkFault;
      // LoadCheckNumLists hands on the fault of ReadLogRows unchanged, so the two texts must be
      // the same.
      if (whole) { EXPECT_EQ(readFault, checkFault); }
      // The table's name is expected in the reason for the other faults, but is not required when
      // the database is locked.
      if (c.fault != dbtest::ETableFault::Lock) {
        EXPECT_NE(checkFault.find(table), std::string::npos) << checkFault;
      }
    }
  }
}

}  // namespace
}  // namespace rblog
