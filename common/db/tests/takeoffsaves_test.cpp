// The saves of the take-off mode program's tables: the sort priorities of "[AmountLoadMode]"
// and the spiral limits of "[MethodSPR]". Each rewrites the rows it owns in one transaction, so
// a write that fails halfway (a refusing trigger, a read-only database) leaves the table as it
// was and reports false. Earlier, the spiral save wrote row by row and always answered 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/db/sortkeys.h"
#include "common/db/spirallimits.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/nofault.h"

namespace {

class TakeoffSavesTest : public ::testing::Test {
 protected:
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }

  // "[AmountLoadMode]" in table order as "Index:TypeIndex:SortMode".
  std::vector<std::string> SortRows() {
    CStatement& st = Db()->Prepare(
        "SELECT [Index], [TypeIndex], [SortMode] FROM [AmountLoadMode] ORDER BY rowid");
    std::vector<std::string> rows;
    while (st.Step())
      rows.push_back(std::to_string(st.ColumnInt(0)) + ":" + std::to_string(st.ColumnInt(1)) + ":" +
                     std::to_string(st.ColumnInt(2)));
    st.Reset();
    return rows;
  }
  void AddSortRows(const std::vector<std::vector<int>>& rows) {
    for (const auto& r : rows)
      Db()->Exec("INSERT INTO [AmountLoadMode] ([Index], [TypeIndex], [SortMode]) VALUES (?,?,?)",
                 {std::int64_t{r[0]}, std::int64_t{r[1]}, std::int64_t{r[2]}});
  }

  // "[MethodSPR]" in table order.
  std::vector<CSpiralLimit> SpiralRows() {
    CSpiralLimit rows[40];
    CCtrlDBMethodSPR rs;
    rs.m_strFolder = fx.ProjectFolder();
    const int n = rs.LoadRows(rows, 40, dbtest::NoFault());
    return {rows, rows + n};
  }
  static std::vector<CSpiralLimit> Limits(int count, int weightBase) {
    std::vector<CSpiralLimit> out;
    for (int i = 0; i < count; ++i) out.push_back({i, weightBase + i, 20 + i, 40, 1.5});
    return out;
  }

  bool SaveKeys(const CAmountSortKeys& keys) {
    CCtrlDBAmountLoadMode rs;
    rs.m_strFolder = fx.ProjectFolder();
    return rs.SaveSortKeys(&keys);
  }
  bool SaveLimits(const std::vector<CSpiralLimit>& limits) {
    CCtrlDBMethodSPR rs;
    rs.m_strFolder = fx.ProjectFolder();
    return rs.SaveRows(limits.data(), static_cast<int>(limits.size()));
  }

  CProjectFixture fx;
};

CAmountSortKeys SomeKeys() {
  CAmountSortKeys keys;
  keys.Keys = {6, 5, -1, 3, 2, 1, 0};
  keys.Orders = {0, 1, 0, 1, 0, 1, 0};
  return keys;
}

struct SortSaveCase {
  const char* name;
  std::vector<std::vector<int>> before;  // Index, TypeIndex, SortMode in table order
  std::vector<std::string> after;
};

TEST_F(TakeoffSavesTest, SortKeysRewriteTheFirstSevenRowsInIndexOrder) {
  const std::vector<std::string> someKeys = {"0:6:0", "1:5:1", "2:-1:0", "3:3:1",
                                             "4:2:0", "5:1:1", "6:0:0"};
  const SortSaveCase cases[] = {
      {"empty table: seven rows are added", {}, someKeys},
      {"three rows: rewritten, four added", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, someKeys},
      // Sorted by "[Index]" the rows are 0, 2, 3, 4, 5, 6, 7: they become priorities 0..6.
      {"indexes 0, 2..7 become 0..6",
       {{0, 4, 1}, {2, 4, 1}, {3, 4, 1}, {4, 4, 1}, {5, 4, 1}, {6, 4, 1}, {7, 4, 1}},
       someKeys},
      {"the eighth row stays as it was",
       {{0, 4, 1}, {1, 4, 1}, {2, 4, 1}, {3, 4, 1}, {4, 4, 1}, {5, 4, 1}, {6, 4, 1}, {7, 3, 0}},
       {"0:6:0", "1:5:1", "2:-1:0", "3:3:1", "4:2:0", "5:1:1", "6:0:0", "7:3:0"}},
      // Table order reversed: the row with "[Index]" 0 (last in the table) takes priority 0.
      {"rows are taken in index order, not table order",
       {{2, 9, 9}, {1, 9, 9}, {0, 9, 9}},
       {"2:-1:0", "1:5:1", "0:6:0", "3:3:1", "4:2:0", "5:1:1", "6:0:0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Db()->Exec("DELETE FROM [AmountLoadMode]");
    AddSortRows(c.before);
    EXPECT_TRUE(SaveKeys(SomeKeys()));
    EXPECT_EQ(SortRows(), c.after);
  }
}

TEST_F(TakeoffSavesTest, LoadedKeysFromIndexesZeroAndTwoToSevenSaveBackAsZeroToSix) {
  AddSortRows({{0, 3, 0}, {2, 6, 0}, {3, 5, 0}, {4, 4, 1}, {5, 2, 0}, {6, 1, 0}, {7, 0, 0}});
  CCtrlDBAmountLoadMode rs;
  rs.m_strFolder = fx.ProjectFolder();
  CAmountSortKeys keys;
  ASSERT_TRUE(rs.LoadSortKeys(&keys, dbtest::NoFault()));
  EXPECT_EQ(keys.Keys, (std::array<std::int32_t, 7>{3, 1, 6, 5, 4, 2, 1}));
  EXPECT_EQ(keys.Orders, (std::array<std::int32_t, 7>{0, 1, 0, 0, 1, 0, 0}));
  ASSERT_TRUE(rs.SaveSortKeys(&keys));
  EXPECT_EQ(SortRows(), (std::vector<std::string>{"0:3:0", "1:1:1", "2:6:0", "3:5:0", "4:4:1",
                                                  "5:2:0", "6:1:0"}));
  // The same object still reads in table order after its save.
  EXPECT_EQ(rs.m_strSort, "");
}

TEST_F(TakeoffSavesTest, FailedSortKeySaveLeavesTheTableAsItWas) {
  AddSortRows({{0, 4, 1}, {1, 4, 1}, {2, 4, 1}});
  const auto before = SortRows();
  // The first three rows are rewritten, then the fifth insert is refused.
  Db()->Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON [AmountLoadMode] WHEN NEW.[Index] = 4 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_FALSE(SaveKeys(SomeKeys()));
  EXPECT_EQ(SortRows(), before);
  Db()->Exec("DROP TRIGGER refuse");

  Db()->Exec("PRAGMA query_only = ON");  // a database that cannot be written
  EXPECT_FALSE(SaveKeys(SomeKeys()));
  Db()->Exec("PRAGMA query_only = OFF");
  EXPECT_EQ(SortRows(), before);

  Db()->Exec("DROP TABLE [AmountLoadMode]");
  EXPECT_FALSE(SaveKeys(SomeKeys()));
}

struct SpiralSaveCase {
  const char* name;
  int rowsBefore;
  int saved;
};

TEST_F(TakeoffSavesTest, SpiralRowsEndAsExactlyTheEntriesInOrder) {
  const SpiralSaveCase cases[] = {
      {"empty table", 0, 3},           {"fewer rows than entries", 2, 5},
      {"as many rows", 4, 4},          {"more rows than entries", 6, 2},
      {"no entries empties it", 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Db()->Exec("DELETE FROM [MethodSPR]");
    if (c.rowsBefore > 0) {
      ASSERT_TRUE(SaveLimits(Limits(c.rowsBefore, 90)));
    }
    const auto limits = Limits(c.saved, 10);
    EXPECT_TRUE(SaveLimits(limits));
    EXPECT_EQ(SpiralRows(), limits);
    // Saving again leaves what saving once left.
    EXPECT_TRUE(SaveLimits(limits));
    EXPECT_EQ(SpiralRows(), limits);
  }
}

TEST_F(TakeoffSavesTest, FailedSpiralSaveLeavesTheTableAsItWas) {
  ASSERT_TRUE(SaveLimits(Limits(4, 90)));
  const auto before = SpiralRows();
  struct {
    const char* name;
    const char* trigger;
    int saved;
  } cases[] = {
      // Four rows rewritten, the fifth insert refused.
      {"refused insert",
       "CREATE TRIGGER refuse BEFORE INSERT ON [MethodSPR] WHEN NEW.[Index] = 4 "
       "BEGIN SELECT RAISE(ABORT, 'refused'); END",
       6},
      // Two rows rewritten, then the delete of the third refused.
      {"refused delete",
       "CREATE TRIGGER refuse BEFORE DELETE ON [MethodSPR] "
       "BEGIN SELECT RAISE(ABORT, 'refused'); END",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Db()->Exec(c.trigger);
    EXPECT_FALSE(SaveLimits(Limits(c.saved, 10)));
    EXPECT_EQ(SpiralRows(), before);
    Db()->Exec("DROP TRIGGER refuse");
  }

  Db()->Exec("PRAGMA query_only = ON");
  EXPECT_FALSE(SaveLimits(Limits(2, 10)));
  Db()->Exec("PRAGMA query_only = OFF");
  EXPECT_EQ(SpiralRows(), before);

  CCtrlDBMethodSPR rs;
  rs.m_strFolder = fx.ProjectFolder();
  EXPECT_FALSE(rs.SaveRows(nullptr, 2));
  EXPECT_EQ(SpiralRows(), before);
}

}  // namespace
