// Project settings tables: floors, grid lines, the method blocks.
#include <gtest/gtest.h>

#include "common/db/settingstables.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/filledcolumns.h"

namespace {

// Checks how the loaders of the project settings tables place stored rows in memory blocks. Rows
// are inserted by plain SQL into the fixture's project database, then read by a recordset pointed
// at the same folder. The blocks are given stale or marker values beforehand, because the loaders
// differ in what they do with entries that have no row: floors and spans are reset, while the
// method blocks keep what they held. The loaders also differ in which row counts, from the first
// one to the last one of a variant.
class SettingsTablesTest : public ::testing::Test {
 protected:
  CProjectFixture fx;
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }
  // A recordset of the project folder.
  template <class Rs>
  struct At : Rs {
    // The member belongs to a base that depends on the template parameter, so it is not found
    // without this->.
    explicit At(const std::string& folder) { this->m_strFolder = folder; }
  };
};

TEST_F(SettingsTablesTest, LoadFloorsPlacesRowsByIndexAndSkipsOthers) {
  auto db = Db();
  // The indexes are out of order, and 60 and -1 lie outside the table. Level and concrete index
  // are derived from the index, so row 5 must give 15000 and 6 wherever it stands in the table.
  for (int index : {5, 0, 60, 1, -1})
    db->Exec("INSERT INTO [FloorInfo] VALUES (?, ?, ?, ?)",
             {std::int64_t{index}, std::string(std::to_string(index) + "F"),
              std::int64_t{index * 3000}, std::int64_t{index + 1}});
  CFloorTable table;
  table.FloorName[9] = "stale";
  table.FloorLevel[9] = 123;
  CCtrlDBFloorInfo rs;
  rs.m_strFolder = fx.ProjectFolder();
  // The result counts the rows placed, here 5, 0 and 1, whereas Count below is the number of
  // floors the table covers.
  EXPECT_EQ(rs.LoadFloors(&table, 51), 3);
  EXPECT_EQ(table.Count, 51);
  EXPECT_EQ(table.FloorName[0], "0F");
  EXPECT_EQ(table.FloorName[1], "1F");
  EXPECT_EQ(table.FloorName[5], "5F");
  EXPECT_EQ(table.FloorLevel[5], 15000);
  EXPECT_EQ(table.ConcreteIndex[5], 6);
  // Floors without a row keep the reset values.
  EXPECT_EQ(table.FloorName[9], "");
  EXPECT_EQ(table.FloorLevel[9], 0);

  // A capacity beyond the table's 51 floors cannot place row 60 past the end.
  EXPECT_EQ(rs.LoadFloors(&table, 100), 3);
  EXPECT_EQ(table.Count, 51);
  EXPECT_EQ(rs.LoadFloors(nullptr, 51), 0);
}

TEST_F(SettingsTablesTest, LoadSpansStopsAtAnUnknownDirection) {
  auto db = Db();
  // The order of the rows matters: two good ones stand before the direction 2 and one, X4, after
  // it.
  const std::vector<std::tuple<int, int, const char*, int>> rows = {
      {1, 0, "X1", 0}, {0, 1, "Y2", 6000}, {1, 51, "X52", 1}, {2, 2, "Z", 9}, {1, 3, "X4", 7}};
  for (const auto& [xy, pos, name, length] : rows)
    db->Exec("INSERT INTO [SpanInfo] VALUES (?, ?, ?, ?)",
             {std::int64_t{xy}, std::int64_t{pos}, std::string(name), std::int64_t{length}});
  CSpanTable table;
  table.Span[1][3].SpanName = "stale";
  At<CCtrlDBSpanInfo> rs(fx.ProjectFolder());
  // The result is 0 although X1 and Y2 have been filled in, so 0 does not mean that the table was
  // left untouched.
  EXPECT_EQ(rs.LoadSpans(&table), 0);
  EXPECT_EQ(table.Span[1][0].SpanName, "X1");
  EXPECT_EQ(table.Span[0][1].SpanName, "Y2");
  EXPECT_EQ(table.Span[0][1].SpanLength, 6000);
  // The row after the direction 2 is not read; the cleared entry stays empty.
  EXPECT_EQ(table.Span[1][3].SpanName, "");
}

TEST_F(SettingsTablesTest, FirstRowLoadersKeepTheBlockWhenTheTableIsEmpty) {
  CMethodGeneralBlock general;
  // A marker in the whole block shows that a load without a row returns false and writes nothing.
  general.fill(7);
  At<CCtrlDBMethodGeneral> rs(fx.ProjectFolder());
  EXPECT_FALSE(rs.LoadSettings(general));
  EXPECT_EQ(general[21], 7);

  auto db = Db();
  db->Exec("INSERT INTO [MethodGeneral] ([MethodTypeIndex], [m_Siz00], [m_MatrialIndex03]) "
           "VALUES (2, 19, -1)");
  dbtest::FillEveryTableAsWritten(*db);
  // A second row with another type index: the 2 expected below shows that the first row is the one
  // read.
  db->Exec("INSERT INTO [MethodGeneral] ([MethodTypeIndex]) VALUES (9)");
  dbtest::FillEveryTableAsWritten(*db);
  EXPECT_TRUE(rs.LoadSettings(general));
  EXPECT_EQ(general[0], 2);
  EXPECT_EQ(general[kMethodGeneralSizeRange0], 19);
  EXPECT_EQ(general[kMethodGeneralGradeIndex0 + 3], -1);

  db->Exec("INSERT INTO [MethodAll] ([Upper270], [S100], [Rem1600], [Rem1902]) "
           "VALUES (1, 40, 10, 6)");
  dbtest::FillEveryTableAsWritten(*db);
  CMethodAllBlock all{};
  At<CCtrlDBMethodAll> allRs(fx.ProjectFolder());
  EXPECT_TRUE(allRs.LoadSettings(all));
  EXPECT_EQ(all[kMethodAllUpper270], 1);
  EXPECT_EQ(all[kMethodAllS100], 40);
  EXPECT_EQ(all[kMethodAllRem1600], 10);
  // A plain position instead of a named constant ties [Rem1902] to entry 30 of the block.
  EXPECT_EQ(all[30], 6);
}

TEST_F(SettingsTablesTest, GirderMethodColumnsLandAtTheirPositions) {
  auto db = Db();
  // Columns named with their expected group and position.
  db->Exec("INSERT INTO [MethodGirder] ([Index], [BCTRLD0], [BSTRD0], [BLTI0], [BOS0], "
           "[GCTRD0], [GSTRD0], [GJUI0], [GUS0]) VALUES (1, 11, 12, 13, 14, 21, 22, 23, 24)");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [MethodGirder] ([Index], [BST0]) VALUES (7, 99)");
  dbtest::FillEveryTableAsWritten(*db);
  CGirderMethodBlock block;
  block.B[0][0] = 5;  // variant 0 has no row and keeps its values
  At<CCtrlDBGirderMethod> rs(fx.ProjectFolder());
  ASSERT_TRUE(rs.LoadSettings(block));
  EXPECT_EQ(block.B[0][0], 5);
  // The B columns carry 11 to 14 and the G columns 21 to 24, so a value in the wrong group or
  // position can be recognised by its number.
  EXPECT_EQ(block.B[1][kGirderB_BCTRLD0], 11);
  EXPECT_EQ(block.B[1][kGirderB_BSTRD0], 12);
  EXPECT_EQ(block.B[1][kGirderB_BLTI0], 13);
  EXPECT_EQ(block.B[1][26], 14);  // "[BOS0]"
  EXPECT_EQ(block.G[1][kGirderG_GCTRD0], 21);
  EXPECT_EQ(block.G[1][kGirderG_GSTRD0], 22);
  EXPECT_EQ(block.G[1][kGirderG_GJUI0], 23);
  EXPECT_EQ(block.G[1][18], 24);  // "[GUS0]"
  EXPECT_EQ(block.B[1][0], 0);    // the row with variant 7 is ignored

  // Two rows of one variant: the later one wins.
  db->Exec("INSERT INTO [MethodGirder] ([Index], [BCTRLD0]) VALUES (1, 77)");
  dbtest::FillEveryTableAsWritten(*db);
  // The block still holds 11 from the first load, and the first row of variant 1 still stores it.
  // Getting 77 means the loader goes on through the rows and overwrites, unlike the first-row
  // loaders above.
  ASSERT_TRUE(rs.LoadSettings(block));
  EXPECT_EQ(block.B[1][kGirderB_BCTRLD0], 77);
}

}  // namespace
