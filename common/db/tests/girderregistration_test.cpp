// Loading and saving a registered girder run through its four tables.
#include <gtest/gtest.h>

#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/db/girderregistration.h"
#include "common/db/testing/filledcolumns.h"

namespace {

class GirderRegistrationTest : public ::testing::Test {
 protected:
  CProjectFixture fx;
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};

  std::int64_t Rows(const char* table, const char* key, std::int64_t n) {
    return std::get<std::int64_t>(CDbConnection::Get(fx.ProjectDb())
                                      ->QueryValue(std::string("SELECT COUNT(*) FROM ") + table +
                                                       " WHERE " + key + " = ?",
                                                   {n}));
  }

  // A run of `spans` spans with distinct values everywhere.
  static CGirderRegistration Run(std::int32_t n, int spans) {
    CGirderRegistration run;
    run.Head.RcdNo = n;
    run.Head.GroupInfo = "X1-X4";
    run.Head.Floor = 3;
    run.Head.Multiple = 2;
    run.Head.PartIndex = 2;
    run.Head.Direction = 1;
    run.Head.Continuous = spans;
    run.Head.StdMark = "G1'";
    for (int i = 0; i <= spans; ++i) {
      auto& e = run.ColumnEnds[i];
      e.SpanName = "X" + std::to_string(i + 1);
      e.ChainMark = "C" + std::to_string(i);
      e.Cpos = i % 3;
      e.CposL = 300 + i;
      e.CposR = 400 + i;
      e.ChainSize = 700 + 2 * i;
      e.Top = i % 2;
    }
    for (int i = 0; i < spans; ++i) {
      auto& s = run.Spans[i];
      s.GirderMark = "大梁" + std::to_string(i);
      s.SpanLength = 6000 + i;
      s.Gpos = 1;
      s.GposL = 150;
      s.GposR = 250 + i;
      s.GirderLevel = -100 * i;
    }
    return run;
  }
};

TEST_F(GirderRegistrationTest, SaveAndLoadReturnTheRun) {
  CGirderRegistration run = Run(7, 3);
  auto& a = run.Spans[1].Addition[2];
  a.Status[3] = 1;
  for (int k = 0; k < 4; ++k) {
    a.Level[k] = 10 + k;
    a.Wide[k] = 20 + k;
  }
  a.Length[1][0] = 31;
  a.Length[2][0] = 32;
  a.Length[3][0] = 33;
  a.Length[3][1] = 34;
  // An entry without a Status writes no row, whatever its values.
  run.Spans[2].Addition[0].Level[0] = 99;
  SaveGirderRun(fx.ProjectFolder(), run);

  EXPECT_EQ(Rows("[SingleGirderChain]", "[m_RcdNo]", 7), 4);
  EXPECT_EQ(Rows("[SingleGirderGirder]", "[RcdNo]", 7), 3);
  EXPECT_EQ(Rows("[SingleGirderAddition]", "[RcdNo]", 7), 1);

  CGirderRegistration back;
  ASSERT_TRUE(LoadRegistration(fx.ProjectFolder(), back, 7));
  run.Spans[2].Addition[0] = CGirderAddEntry{};
  EXPECT_EQ(back, run);

  // Lengths that are never stored come back as 0.
  CGirderRegistration unstored = run;
  unstored.Spans[0].Addition[0].Status[0] = 1;
  unstored.Spans[0].Addition[0].Length[0][0] = 5;
  unstored.Spans[0].Addition[0].Length[0][1] = 6;
  unstored.Spans[0].Addition[0].Length[1][1] = 7;
  unstored.Spans[0].Addition[0].Length[2][1] = 8;
  SaveGirderRun(fx.ProjectFolder(), unstored);
  LoadGirderRun(fx.ProjectFolder(), back, 7);
  const auto& e = back.Spans[0].Addition[0];
  EXPECT_EQ(e.Status[0], 1);
  EXPECT_EQ(e.Length[0][0] + e.Length[0][1] + e.Length[1][1] + e.Length[2][1], 0);
  EXPECT_GT(ui.waitBegins, 0);
  EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(GirderRegistrationTest, FewerSpansLoseTheSurplusRows) {
  CGirderRegistration run = Run(2, 5);
  run.Spans[4].Addition[1].Status[0] = 1;
  SaveGirderRun(fx.ProjectFolder(), run);
  SaveGirderRun(fx.ProjectFolder(), Run(9, 2));  // another run stays as it is
  run.Head.Continuous = 3;
  SaveGirderRun(fx.ProjectFolder(), run);
  EXPECT_EQ(Rows("[SingleGirderChain]", "[m_RcdNo]", 2), 4);
  EXPECT_EQ(Rows("[SingleGirderGirder]", "[RcdNo]", 2), 3);
  EXPECT_EQ(Rows("[SingleGirderAddition]", "[RcdNo]", 2), 0);
  EXPECT_EQ(Rows("[SingleGirderChain]", "[m_RcdNo]", 9), 3);

  CGirderRegistration back;
  LoadRegistration(fx.ProjectFolder(), back, 2);
  EXPECT_EQ(back.Spans[3], CGirderSpanRecord{});
  EXPECT_EQ(back.ColumnEnds[4], CGirderChainRecord{});
}

TEST_F(GirderRegistrationTest, MissingHeadLoadsAResetRun) {
  CGirderRegistration run = Run(4, 1);
  SaveGirderRun(fx.ProjectFolder(), run);
  CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [SingleGirder]");

  // The batch load keeps the child rows that exist and numbers the head 0.
  CGirderRegistration back = Run(8, 4);
  ASSERT_TRUE(LoadRegistration(fx.ProjectFolder(), back, 4));
  EXPECT_EQ(back.Head, CSingleGirderRecord{});
  EXPECT_EQ(back.Head.Floor, 1);
  EXPECT_EQ(back.Spans[0].GirderMark, "大梁0");

  // The dialog's load reads no child rows without a head and numbers the run as asked.
  LoadGirderRun(fx.ProjectFolder(), back, 4);
  EXPECT_EQ(back.Head.RcdNo, 4);
  EXPECT_EQ(back.Spans[0], CGirderSpanRecord{});
}

// A save that fails part-way keeps the stored run exactly as it was.
TEST_F(GirderRegistrationTest, FailedSaveKeepsTheStoredRun) {
  CGirderRegistration run = Run(3, 4);
  run.Spans[0].Addition[0].Status[0] = 1;
  SaveGirderRun(fx.ProjectFolder(), run);
  CGirderRegistration before;
  LoadRegistration(fx.ProjectFolder(), before, 3);

  auto db = CDbConnection::Get(fx.ProjectDb());
  db->Exec("CREATE TRIGGER [refuse] BEFORE INSERT ON [SingleGirderAddition] "
           "WHEN NEW.[Index] = 1 BEGIN SELECT RAISE(ABORT, 'refused'); END");
  CGirderRegistration changed = Run(3, 2);
  changed.Head.StdMark = "changed";
  changed.Spans[1].Addition[0].Status[0] = 1;
  EXPECT_THROW(SaveGirderRun(fx.ProjectFolder(), changed), CDBException);

  CGirderRegistration after;
  LoadRegistration(fx.ProjectFolder(), after, 3);
  EXPECT_EQ(after, before);
  EXPECT_EQ(Rows("[SingleGirderGirder]", "[RcdNo]", 3), 4);
  EXPECT_EQ(ui.waitDepth, 0);
}

// The batch's store, read once, gives every run exactly what the per-run load gives, also for
// rows a hand-edited table can hold: a duplicate head, a child row twice at one position (the
// later one wins), positions outside the arrays, child rows without a head, runs out of order.
TEST_F(GirderRegistrationTest, StoreLoadsWhatThePerRunLoadGives) {
  for (int n : {5, 2, 9}) {
    CGirderRegistration run = Run(n, n % 4 + 1);
    run.Spans[0].Addition[n % 3].Status[1] = n;
    run.Spans[0].Addition[n % 3].Length[3][1] = 100 + n;
    SaveGirderRun(fx.ProjectFolder(), run);
  }
  auto db = CDbConnection::Get(fx.ProjectDb());
  db->Exec("INSERT INTO [SingleGirder] ([RcdNo], [StdMark]) VALUES (5, 'second head')");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [SingleGirderGirder] ([RcdNo], [Index], [GirderMark]) VALUES "
           "(2, 0, 'later'), (2, 50, 'outside'), (2, -1, 'outside'), (7, 1, 'no head')");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [SingleGirderChain] ([m_RcdNo], [Index], [SpanName]) VALUES "
           "(9, 1, 'later'), (9, 51, 'outside'), (7, 0, 'no head')");
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [SingleGirderAddition] ([RcdNo], [Index], [SubIndex], [Status2]) "
           "VALUES (5, 0, 3, 1), (5, 1, 1, 4), (7, 0, 0, 1)");
  dbtest::FillEveryTableAsWritten(*db);

  const CGirderRunStore store(db);
  EXPECT_EQ(store.RunNumbers(), (std::vector<std::int32_t>{2, 5, 5, 9}));
  for (int n : {2, 5, 7, 9, 11}) {
    SCOPED_TRACE(n);
    CGirderRegistration expected, actual = Run(3, 4);  // leftovers must be cleared
    LoadRegistration(fx.ProjectFolder(), expected, n);
    store.Load(n, actual);
    EXPECT_EQ(actual, expected);
  }
}

}  // namespace
