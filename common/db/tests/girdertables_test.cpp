// Girder run tables: numbering, head save, the child-row rules and rows that do not fit.
#include <gtest/gtest.h>

#include <array>

#include "common/db/girdertables.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/filledcolumns.h"

namespace {

// Checks the recordsets of the girder run tables one at a time, where the whole-run functions
// would use them together. Each test saves or loads through a recordset pointed at the folder of
// fx, then looks at the same project database with plain SQL through Db(), so stored rows are
// judged apart from what a load reports. Rows that no save would write are inserted by SQL first
// and then read back through the recordsets. GoogleTest builds a new fixture object for each test,
// so run numbers can repeat between tests.
class GirderTablesTest : public ::testing::Test {
 protected:
  CProjectFixture fx;
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }
  // A recordset of the project folder.
  template <class Rs>
  struct At : Rs {
    // Rs is a template parameter, so its member is found only through this->. The folder has to be
    // set before the first load or save.
    explicit At(const std::string& folder) { this->m_strFolder = folder; }
  };
  // The SQL needs exactly one placeholder and an integer result; std::get throws on another type.
  // COUNT(*) fits, as it gives 0 and not NULL when no row matches.
  std::int64_t Count(const std::string& sql, std::int64_t n) {
    return std::get<std::int64_t>(Db()->QueryValue(sql, {n}));
  }
  // [Index] values of run n's rows in table order.
  std::vector<std::int64_t> Indexes(const std::string& table, const std::string& key,
                                    std::int64_t n) {
    // Names cannot be bound as parameters, so table and key are joined into the text, brackets
    // included. Sorting by rowid instead of [Index] makes the expected lists check the stored
    // order too.
    auto& st = Db()->Prepare("SELECT [Index] FROM " + table + " WHERE " + key +
                             " = ? ORDER BY rowid");
    st.Bind(1, n);
    std::vector<std::int64_t> out;
    while (st.Step()) out.push_back(st.ColumnInt(0));
    // Prepare returns a reference, so the statement outlives this call and must be reset before it
    // can be bound again.
    st.Reset();
    return out;
  }
};

TEST_F(GirderTablesTest, LastNumberIsTheLargest) {
  At<CCtrlDBSingleGirder> rs(fx.ProjectFolder());
  EXPECT_EQ(rs.GetLastRcdNo(), 0);
  // Saving 5 before 3 keeps the answer apart from the last number saved and from the row count,
  // which are both 3.
  for (int n : {1, 5, 3}) {
    CSingleGirderRecord head;
    head.RcdNo = n;
    rs.SaveRecord(head);
  }
  EXPECT_EQ(rs.GetLastRcdNo(), 5);
}

TEST_F(GirderTablesTest, SaveRecordAddsOrOverwrites) {
  At<CCtrlDBSingleGirder> rs(fx.ProjectFolder());
  CSingleGirderRecord head;
  head.RcdNo = 4;
  head.StdMark = "G1";
  rs.SaveRecord(head);
  head.StdMark = "G2";
  head.Continuous = 3;
  rs.SaveRecord(head);
  // The load below could succeed with two rows for run 4; only the count shows that the second
  // save replaced the first.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [SingleGirder] WHERE [RcdNo] = ?", 4), 1);
  CSingleGirderRecord back;
  ASSERT_TRUE(rs.LoadRecord(4, &back));
  EXPECT_EQ(back, head);
  CSingleGirderRecord untouched = back;
  // A number without a head returns false and leaves the caller's record alone.
  EXPECT_FALSE(rs.LoadRecord(6, &back));
  EXPECT_EQ(back, untouched);
}

TEST_F(GirderTablesTest, ChildRowsFollowTheirTablesRule) {
  std::array<CGirderChainRecord, kMaxGirderColumnEnds> ends{};
  std::array<CGirderSpanRecord, kMaxGirderSpans> spans{};
  for (int i = 0; i < 6; ++i) {
    ends[i].ChainMark = "C" + std::to_string(i);
    spans[i].GirderMark = "G" + std::to_string(i);
  }
  At<CCtrlDBSingleGirderChain> chain(fx.ProjectFolder());
  At<CCtrlDBSingleGirderGirder> girder(fx.ProjectFolder());
  // Five spans have six column ends, so the chain count is one higher; the shorter save below uses
  // 4 and 3 in the same way.
  chain.SaveByRcdNo(1, ends, 6);
  girder.SaveByRcdNo(1, spans, 5);
  chain.SaveByRcdNo(2, ends, 2);  // another run is left alone

  ends[0].ChainMark = "new";
  spans[0].GirderMark = "new";
  chain.SaveByRcdNo(1, ends, 4);
  girder.SaveByRcdNo(1, spans, 3);
  // Column ends: the rows left over are deleted. Spans: they are kept.
  EXPECT_EQ(Indexes("[SingleGirderChain]", "[m_RcdNo]", 1), (std::vector<std::int64_t>{0, 1, 2, 3}));
  // Rows 3 and 4 survive a save of three spans, so a caller that shortens a run cannot rely on
  // this call to remove them.
  EXPECT_EQ(Indexes("[SingleGirderGirder]", "[RcdNo]", 1),
            (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Indexes("[SingleGirderChain]", "[m_RcdNo]", 2), (std::vector<std::int64_t>{0, 1}));

  std::array<CGirderSpanRecord, kMaxGirderSpans> back{};
  ASSERT_TRUE(girder.LoadByRcdNo(1, back));
  EXPECT_EQ(back[0].GirderMark, "new");
  // The second save wrote positions 0 to 2 only, so position 4 still holds the first save's mark.
  EXPECT_EQ(back[4].GirderMark, "G4");
}

TEST_F(GirderTablesTest, ExtraThicknessWritesOnlyEntriesInUse) {
  std::array<CGirderSpanRecord, kMaxGirderSpans> spans{};
  // One nonzero Status in any of its places is enough to put an entry in use.
  spans[0].Addition[1].Status[2] = 1;
  spans[0].Addition[2].Level[0] = 50;  // no Status: no row
  spans[1].Addition[0].Status[0] = 1;
  At<CCtrlDBSingleGirderAdd> add(fx.ProjectFolder());
  std::array<CGirderSpanRecord, kMaxGirderSpans> back{};
  back[0].GirderMark = "kept";
  EXPECT_FALSE(add.LoadByRcdNo(3, back));
  EXPECT_EQ(back[0].GirderMark, "kept");

  EXPECT_TRUE(add.SaveByRcdNo(3, spans, 2));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [SingleGirderAddition] WHERE [RcdNo] = ?", 3), 2);
  std::array<CGirderSpanRecord, kMaxGirderSpans> none{};
  // With no entry in use the save returns false and writes nothing.
  EXPECT_FALSE(add.SaveByRcdNo(4, none, 2));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [SingleGirderAddition] WHERE [RcdNo] = ?", 4), 0);
}

// Rows whose position lies outside the caller's arrays are read but never placed.
TEST_F(GirderTablesTest, RowsOutsideTheArraysAreSkipped) {
  auto db = Db();
  for (int index : {-1, 0, 49, 50, 51})
    db->Exec("INSERT INTO [SingleGirderGirder] ([RcdNo], [Index], [GirderMark]) VALUES (1, ?, ?)",
             {std::int64_t{index}, std::string("G") + std::to_string(index)});
  dbtest::FillEveryTableAsWritten(*db);
  for (int index : {-1, 50, 51})
    db->Exec("INSERT INTO [SingleGirderChain] ([m_RcdNo], [Index], [ChainMark]) VALUES (1, ?, ?)",
             {std::int64_t{index}, std::string("C") + std::to_string(index)});
  dbtest::FillEveryTableAsWritten(*db);
  // Only {49, 2} fits, being the last entry of the last span. The others break one bound each:
  // SubIndex 3 and -1 in a valid span, and span 50 with a valid SubIndex.
  for (auto [index, sub] : {std::pair{0, 3}, std::pair{0, -1}, std::pair{50, 0}, std::pair{49, 2}})
    db->Exec("INSERT INTO [SingleGirderAddition] ([RcdNo], [Index], [SubIndex], [Status0]) "
             "VALUES (1, ?, ?, 1)",
             {std::int64_t{index}, std::int64_t{sub}});
  dbtest::FillEveryTableAsWritten(*db);

  std::array<CGirderSpanRecord, kMaxGirderSpans> spans{};
  std::array<CGirderChainRecord, kMaxGirderColumnEnds> ends{};
  EXPECT_TRUE(At<CCtrlDBSingleGirderGirder>(fx.ProjectFolder()).LoadByRcdNo(1, spans));
  EXPECT_TRUE(At<CCtrlDBSingleGirderChain>(fx.ProjectFolder()).LoadByRcdNo(1, ends));
  // This load fills the same array as the span load above, so the marks checked next also show
  // that it keeps them.
  EXPECT_TRUE(At<CCtrlDBSingleGirderAdd>(fx.ProjectFolder()).LoadByRcdNo(1, spans));
  EXPECT_EQ(spans[0].GirderMark, "G0");
  EXPECT_EQ(spans[49].GirderMark, "G49");
  EXPECT_EQ(ends[50].ChainMark, "C50");
  EXPECT_EQ(spans[49].Addition[2].Status[0], 1);
  // The entries at SubIndex -1 and 3 must be dropped, not moved to the nearest valid place.
  EXPECT_EQ(spans[0].Addition[0].Status[0], 0);

  // A row with a negative index alone still counts as read.
  db->Exec("INSERT INTO [SingleGirderGirder] ([RcdNo], [Index]) VALUES (2, -1)");
  dbtest::FillEveryTableAsWritten(*db);
  EXPECT_TRUE(At<CCtrlDBSingleGirderGirder>(fx.ProjectFolder()).LoadByRcdNo(2, spans));
}

// A write that fails part-way leaves the run's rows as they were.
TEST_F(GirderTablesTest, FailedChildSaveKeepsTheStoredRows) {
  std::array<CGirderChainRecord, kMaxGirderColumnEnds> ends{};
  ends[0].ChainMark = "C0";
  At<CCtrlDBSingleGirderChain> chain(fx.ProjectFolder());
  chain.SaveByRcdNo(1, ends, 2);

  // RAISE(ABORT) undoes only the failing statement and leaves an open transaction open, so rows
  // written earlier in the same save go back only if the save itself rolls back.
  Db()->Exec("CREATE TRIGGER [refuse] BEFORE INSERT ON [SingleGirderChain] "
             "WHEN NEW.[Index] = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END");
  ends[0].ChainMark = "changed";
  EXPECT_THROW(chain.SaveByRcdNo(1, ends, 5), CDBException);
  // Position 2 passes the trigger, so a save without rollback could leave it here as a third row.
  EXPECT_EQ(Indexes("[SingleGirderChain]", "[m_RcdNo]", 1), (std::vector<std::int64_t>{0, 1}));
  std::array<CGirderChainRecord, kMaxGirderColumnEnds> back{};
  chain.LoadByRcdNo(1, back);
  EXPECT_EQ(back[0].ChainMark, "C0");
}

}  // namespace
