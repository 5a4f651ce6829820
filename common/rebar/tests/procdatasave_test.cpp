// Appending fabrication lines to "[ProcData]": numbering, one transaction per save, failures.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include <sqlite3.h>

#include "common/db/testing/triggerrefusal.h"
#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/stepcount.h"
#include "common/db/startcheck.h"
#include "common/rebar/plausible.h"
#include "common/rebar/procdatasave.h"
#include "common/db/testing/filledcolumns.h"

namespace {

class ProcDataSaveTest : public ::testing::Test {
 protected:
  CProjectFixture fx;
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }

  static CProcDataArray Lines(int n, const std::string& group = "G") {
    CProcDataArray lines(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      lines[i].RcdNo = 999;  // the in-memory number is never written
      lines[i].PartName = "上筋";
      lines[i].PartCode = 1005;
      lines[i].TypeCode = 1001;
      lines[i].TotalLength = 1000 + i;
      lines[i].PartLength[0] = 1000 + i;
      lines[i].MatrialTypeIndex = 1;
      lines[i].Piece = lines[i].Multiple = lines[i].SumPiece = 1;
      lines[i].Group = group;
    }
    return lines;
  }
  std::vector<std::int64_t> Numbers(const std::string& group = "G") {
    std::vector<std::int64_t> out;
    auto& st = Db()->Prepare("SELECT [RcdNo] FROM [ProcData] WHERE [Group] = ? ORDER BY rowid");
    st.Bind(1, group);
    while (st.Step()) out.push_back(st.ColumnInt(0));
    st.Reset();
    return out;
  }
  void InsertRow(int rcdNo) {
    Db()->Exec("INSERT INTO [ProcData] ([RcdNo], [Group]) VALUES (?, 'old')",
               {std::int64_t{rcdNo}});
    dbtest::FillEveryTableAsWritten(*Db());
  }
};

TEST_F(ProcDataSaveTest, NumbersContinueAfterTheTableAndTheCarriedNumber) {
  std::int32_t last = 0;
  ASSERT_TRUE(SaveToProcData(fx.ProjectFolder(), Lines(3), last));
  EXPECT_EQ(last, 3);
  ASSERT_TRUE(SaveToProcData(fx.ProjectFolder(), Lines(3), last));
  EXPECT_EQ(last, 6);
  EXPECT_EQ(Numbers(), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));

  // A table whose highest number is 120 (gaps stay gaps).
  InsertRow(120);
  std::int32_t fresh = 0;
  ASSERT_TRUE(SaveToProcData(fx.ProjectFolder(), Lines(3, "H"), fresh));
  EXPECT_EQ(Numbers("H"), (std::vector<std::int64_t>{121, 122, 123}));
  // A carried number behind rows another program wrote meanwhile does not reuse theirs.
  ASSERT_TRUE(SaveToProcData(fx.ProjectFolder(), Lines(1, "I"), last));
  EXPECT_EQ(Numbers("I"), (std::vector<std::int64_t>{124}));

  // Every column of the line is written.
  CCtrlDBProcData rs;
  rs.m_strFolder = fx.ProjectFolder();
  rs.SetFilter("[RcdNo] = ?", {std::int64_t{2}});
  CRecordsetOpen<CCtrlDBProcData> open(rs);
  ASSERT_FALSE(rs.IsEOF());
  CProcDataRecord back;
  GetProcDataRow(rs, back);
  CProcDataRecord expected = Lines(3)[1];
  expected.RcdNo = 2;
  EXPECT_EQ(back, expected);
}

TEST_F(ProcDataSaveTest, BatchNumberingSeesRowsAddedSinceItsLastSave) {
  InsertRow(100);
  CProcDataNumbering numbering;
  ASSERT_TRUE(SaveToProcData(fx.ProjectFolder(), Lines(4, "A"), numbering));
  EXPECT_EQ(numbering.LastRcdNo, 104);
  EXPECT_FALSE(SaveToProcData(fx.ProjectFolder(), {}, numbering));
  ASSERT_TRUE(SaveToProcData(fx.ProjectFolder(), Lines(6, "C"), numbering));
  EXPECT_EQ(Numbers("A"), (std::vector<std::int64_t>{101, 102, 103, 104}));
  EXPECT_EQ(Numbers("C"), (std::vector<std::int64_t>{105, 106, 107, 108, 109, 110}));
  // Another program appends meanwhile.
  InsertRow(500);
  ASSERT_TRUE(SaveToProcData(fx.ProjectFolder(), Lines(1, "D"), numbering));
  EXPECT_EQ(Numbers("D"), (std::vector<std::int64_t>{501}));
}

// A batch's numbering (the only writer of lines while its transaction stays open) reads the
// table again only in a new transaction: rows another program added between two transactions
// are never numbered over.
TEST_F(ProcDataSaveTest, OnlyWriterNumberingReadsTheTableInEachNewTransaction) {
  auto db = Db();
  CProcDataNumbering numbering;
  numbering.OnlyWriter = true;
  {
    CTransaction tx(db);
    ASSERT_TRUE(SaveToProcData(db, Lines(2, "A"), numbering));
    ASSERT_TRUE(SaveToProcData(db, Lines(3, "B"), numbering));
    tx.Commit();
  }
  InsertRow(300);  // another program, between the two transactions
  {
    CTransaction tx(db);
    ASSERT_TRUE(SaveToProcData(db, Lines(1, "C"), numbering));
    tx.Commit();
  }
  // Saves outside any transaction of the caller's read every time.
  InsertRow(400);
  ASSERT_TRUE(SaveToProcData(db, Lines(1, "D"), numbering));
  InsertRow(500);
  ASSERT_TRUE(SaveToProcData(db, Lines(1, "E"), numbering));
  EXPECT_EQ(Numbers("A"), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(Numbers("B"), (std::vector<std::int64_t>{3, 4, 5}));
  EXPECT_EQ(Numbers("C"), (std::vector<std::int64_t>{301}));
  EXPECT_EQ(Numbers("D"), (std::vector<std::int64_t>{401}));
  EXPECT_EQ(Numbers("E"), (std::vector<std::int64_t>{501}));
}

// SQLite takes a whole transaction back by itself after a full disk or an I/O error, while the
// batch's guards are still open. No save may then begin as if its group were there (its rows
// would be committed alone): the next member's guard raises. The group ends, and in a new one
// the lines and log rows another program wrote meanwhile (in the row ids the taken-back rows
// had) are read, not numbered over; the new group's rows are committed.
TEST_F(ProcDataSaveTest, AfterARollbackSQLiteDidByItselfNothingIsSavedOutsideTheGroup) {
  auto db = Db();
  CProcDataNumbering numbering;
  numbering.OnlyWriter = true;
  CLogNumbering logNumbering;
  logNumbering.OnlyWriter = true;
  auto appendLog = [&](const char* document) {
    CLogEntry entry;
    entry.Document = document;
    CCtrlDBLogControl log;
    log.UseConnection(db);
    return log.AppendLog(&entry, &logNumbering);
  };
  {
    auto group = std::make_unique<CTransaction>(db);
    {
      CTransaction member(db, CTransaction::ENested::Joined);
      ASSERT_TRUE(SaveToProcData(db, Lines(2, "A"), numbering));
      ASSERT_TRUE(appendLog("A"));
      member.Commit();
    }
    // The rollback a failed write makes SQLite do, behind the guards' back.
    ASSERT_EQ(sqlite3_exec(db->Handle(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_THROW(CTransaction(db, CTransaction::ENested::Joined), CDBException);
    EXPECT_THROW(CTransaction{db}, CDBException);
    std::string error;
    EXPECT_FALSE(SaveToProcData(db, Lines(1, "lost"), numbering, &error));
    // Told in the shared wording; the engine's side goes to standard error.
    EXPECT_EQ(error, kReasonOtherFault);
    EXPECT_THROW(appendLog("lost"), CDBException);
  }
  EXPECT_EQ(Numbers("lost"), (std::vector<std::int64_t>{})) << "nothing committed alone";
  // Another program, once the lock is free.
  InsertRow(300);
  db->Exec("INSERT INTO [LogData] ([LogNo], [Document]) VALUES (70, 'other')");
  dbtest::FillEveryTableAsWritten(*db);
  {
    CTransaction group(db);
    {
      CTransaction member(db, CTransaction::ENested::Joined);
      ASSERT_TRUE(SaveToProcData(db, Lines(1, "B"), numbering));
      ASSERT_TRUE(appendLog("B"));
      member.Commit();
    }
    group.Commit();
  }
  EXPECT_EQ(Numbers("A"), (std::vector<std::int64_t>{}));
  EXPECT_EQ(Numbers("B"), (std::vector<std::int64_t>{301}));
  EXPECT_EQ(db->QueryValue("SELECT [LogNo] FROM [LogData] WHERE [Document] = 'B'"),
            CDbValue{std::int64_t{71}});
}

// The numbering reads the largest number given in a handful of SQLite's steps beside 100,000
// lines: the project's row, and the largest line's number through the index by family and
// number (a line numbered past the row by a writer that did not raise it counts too).
TEST_F(ProcDataSaveTest, TheNumberingReadsAHandfulOfStepsBesideAHundredThousandLines) {
  auto db = Db();
  db->Exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100000) "
           "INSERT INTO [ProcData] ([RcdNo], [Group]) SELECT x, 'old' FROM n");
  CProcDataNumbering numbering;
  struct Case {
    const char* name;
    std::function<void()> meanwhile;
    std::vector<std::int64_t> numbers;
  } cases[] = {
      {"first save", [] {}, {100001, 100002}},
      {"nothing added since", [] {}, {100003, 100004}},
      {"another program added lines", [&] { InsertRow(100500), InsertRow(7); }, {100501, 100502}},
      {"nothing added since, again", [] {}, {100503, 100504}},
      {"after a rollback",
       [&] {
         CTransaction tx(db);
         InsertRow(900000);  // taken back
       },
       {100505, 100506}},
  };
  for (const Case& c : cases) {
    c.meanwhile();
    rbdbtest::TakeVmSteps(*db, "SELECT MAX(");
    ASSERT_TRUE(SaveToProcData(db, Lines(2, c.name), numbering)) << c.name;
    EXPECT_LT(rbdbtest::TakeVmSteps(*db, "SELECT MAX("), 60) << c.name;
    EXPECT_EQ(Numbers(c.name), c.numbers) << c.name;
  }
}

// Saves of every size go through inserts of up to 16 rows whose numbers stay bound from save
// to save: each row must still hold its own line, whether its values repeat the last save's
// or not, and no text may be left over from an earlier line.
TEST_F(ProcDataSaveTest, EverySaveSizeWritesEachLineWhole) {
  CProcDataNumbering numbering;
  std::vector<CProcDataRecord> expected;
  int made = 0;
  for (const int count : {1, 5, 16, 17, 33, 2, 5, 40, 1}) {
    CProcDataArray lines = Lines(count, "S" + std::to_string(count));
    for (int i = 0; i < count; ++i) {
      CProcDataRecord& l = lines[static_cast<size_t>(i)];
      // Some values repeat across saves, some change with each line made.
      l.PartLength[1] = (made % 3 == 0) ? 250 : 250 + made;
      l.SizeCode = made % 2;
      l.Mark = (made % 4 == 0) ? std::string() : "M" + std::to_string(made);
      ++made;
    }
    ASSERT_TRUE(SaveToProcData(Db(), lines, numbering)) << count;
    for (CProcDataRecord& l : lines) {
      l.RcdNo = static_cast<std::int32_t>(expected.size()) + 1;
      expected.push_back(l);
    }
  }
  CCtrlDBProcData rs;
  rs.m_strFolder = fx.ProjectFolder();
  CRecordsetOpen<CCtrlDBProcData> open(rs);
  std::vector<CProcDataRecord> back;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    CProcDataRecord r;
    GetProcDataRow(rs, r);
    back.push_back(r);
  }
  ASSERT_EQ(back.size(), expected.size());
  for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i], expected[i]) << "row " << i;
}

TEST_F(ProcDataSaveTest, FailuresWriteNothingAndSaySo) {
  std::int32_t last = 7;
  std::string error;
  EXPECT_FALSE(SaveToProcData(fx.ProjectFolder(), {}, last, &error));
  EXPECT_FALSE(error.empty());

  // A write that fails half-way keeps none of the lines.
  Db()->Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON [ProcData] WHEN NEW.[TotalLength] = 1002 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  error.clear();
  EXPECT_FALSE(SaveToProcData(fx.ProjectFolder(), Lines(3), last, &error));
  EXPECT_EQ(error, dbtest::ProjectTriggerRefusal(fx.ProjectDb(), "[ProcData]", "refused"));
  EXPECT_EQ(last, 7);
  EXPECT_TRUE(Numbers().empty());
  Db()->Exec("DROP TRIGGER refuse");

  // An unreadable table is an error, not a table to number from 1, told in words.
  Db()->Exec("ALTER TABLE [ProcData] RENAME TO [ProcDataGone]");
  EXPECT_FALSE(SaveToProcData(fx.ProjectFolder(), Lines(1), last, &error));
  EXPECT_EQ(last, 7);
  EXPECT_EQ(error, std::string("表 [ProcData] がありません。\n") + kAdviceRestoreProject);
  // A folder without a project database.
  EXPECT_FALSE(SaveToProcData(fx.ProgramFolder() + "/nowhere", Lines(1), last, &error));
}

// Lines are numbered up to the largest number a line can hold; a save that would pass it
// writes nothing and says what to do, with its own code for a batch, whichever way the save
// numbers (after the table, after a carried number, for a hand).
TEST_F(ProcDataSaveTest, ASaveThatWouldPassTheLargestNumberWritesNothingAndSaysWhatToDo) {
  auto db = Db();
  SetLastGivenRcdNo(*db, kLargestRcdNo - 3);
  std::int32_t last = 0;
  ASSERT_TRUE(SaveToProcData(fx.ProjectFolder(), Lines(2, "A"), last));
  EXPECT_EQ(Numbers("A"), (std::vector<std::int64_t>{kLargestRcdNo - 2, kLargestRcdNo - 1}));

  const struct Case {
    const char* name;
    std::function<bool(std::string&, int&)> save;
  } cases[] = {
      {"batch", [&](std::string& error, int& code) {
         CProcDataNumbering numbering;
         return SaveToProcData(db, Lines(2, "B"), numbering, error, code, ELinesChecked::No);
       }},
      {"carried number", [&](std::string& error, int&) {
         return SaveToProcData(fx.ProjectFolder(), Lines(2, "B"), last, &error);
       }},
      {"hand", [&](std::string& error, int&) {
         return SaveHandLines(fx.ProjectFolder(), Lines(2, "B"), last, &error);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    int code = 0;
    EXPECT_FALSE(c.save(error, code));
    EXPECT_EQ(error, RcdNoUsedUpText());
    EXPECT_TRUE(Numbers("B").empty());
    EXPECT_EQ(LastGivenRcdNo(*db), kLargestRcdNo - 1);
    if (std::string(c.name) == "batch") {
      EXPECT_EQ(WriteStopOf(code), EWriteStop::NumbersUsedUp);
    }
  }
  EXPECT_EQ(last, kLargestRcdNo - 1);
  EXPECT_EQ(RcdNoUsedUpText(),
            "加工明細の番号が上限の 2147483647 を超えます。\n計算実行で「全選択」して実行すると、"
            "手入力の明細を含むすべての加工明細を削除して番号を 1 から振り直し、すべての部材を計算"
            "し直します。");

  // The last number a line can hold is given.
  ASSERT_TRUE(SaveToProcData(fx.ProjectFolder(), Lines(1, "C"), last));
  EXPECT_EQ(Numbers("C"), (std::vector<std::int64_t>{kLargestRcdNo}));
}

// A line no bar can be (a spoiled input, a size or grade no master holds) is never stored, and
// the member's other lines go with it.
TEST_F(ProcDataSaveTest, LinesThatCannotBeBarsAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    void (*spoil)(CProcDataRecord&);
    const char* reason;
  };
  const Case cases[] = {
      {"size code -1", [](CProcDataRecord& l) { l.SizeCode = -1; }, "「上筋」: 径が決まりません"},
      {"material code -1", [](CProcDataRecord& l) { l.MatrialCode = -1; },
       "「上筋」: 強度規格が決まりません"},
      {"length 0", [](CProcDataRecord& l) { l.TotalLength = 0; }, "全長 0 mm"},
      {"negative length", [](CProcDataRecord& l) { l.TotalLength = -1850; }, "全長 -1850"},
      {"1,000 m", [](CProcDataRecord& l) { l.TotalLength = 1'000'000; }, "全長 1000000"},
      {"negative count", [](CProcDataRecord& l) { l.SumPiece = -36; }, "本数 -36"},
      {"no count", [](CProcDataRecord& l) { l.SumPiece = 0; }, "本数 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProcDataArray lines = Lines(3);
    c.spoil(lines[1]);
    std::int32_t last = 4;
    std::string error;
    EXPECT_FALSE(SaveToProcData(fx.ProjectFolder(), lines, last, &error));
    EXPECT_NE(error.find("部位名称「上筋」"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(last, 4);
    EXPECT_TRUE(Numbers().empty());
  }
  // The longest bar a line may hold is stored.
  CProcDataArray longest = Lines(1);
  longest[0].TotalLength = kFabLineMaxLength;
  std::int32_t last = 0;
  EXPECT_TRUE(SaveToProcData(fx.ProjectFolder(), longest, last));
}

TEST_F(ProcDataSaveTest, TwoProgramsAppendingAtOnceNeverShareANumber) {
  CDbConnection::ReleaseAll();  // nothing open across the fork
  constexpr int kSaves = 40;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  const std::string group = child == 0 ? "child" : "parent";
  // The child carries its numbering as a batch does, the parent as the check list does.
  std::int32_t last = 0;
  CProcDataNumbering numbering;
  int ok = 0;
  for (int i = 0; i < kSaves; ++i)
    ok += child == 0 ? SaveToProcData(fx.ProjectFolder(), Lines(3, group), numbering)
                     : SaveToProcData(fx.ProjectFolder(), Lines(3, group), last);
  if (child == 0) {
    CDbConnection::ReleaseAll();
    ::_exit(ok == kSaves ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ok, kSaves);
  std::set<std::int64_t> numbers;
  for (const char* g : {"child", "parent"})
    for (std::int64_t n : Numbers(g)) numbers.insert(n);
  EXPECT_EQ(numbers.size(), 2u * kSaves * 3);
  EXPECT_EQ(*numbers.rbegin(), 2 * kSaves * 3);
  // Each save's three lines are consecutive.
  for (const char* g : {"child", "parent"}) {
    const auto mine = Numbers(g);
    for (size_t i = 0; i + 2 < mine.size(); i += 3) {
      EXPECT_EQ(mine[i + 1], mine[i] + 1);
      EXPECT_EQ(mine[i + 2], mine[i] + 2);
    }
  }
}

}  // namespace
