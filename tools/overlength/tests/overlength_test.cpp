// The long-material check: the listing rule, the converted values, exclusion, and the
// conversion in one transaction that never writes a row twice and leaves nothing on failure.
#include "tools/overlength/overlength.h"

#include <gtest/gtest.h>

#include "common/db/database.h"
#include "common/db/procdata.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/guardedmain.h"

namespace {

// Size codes as the seeded masters number them (D10 1000, D13 1001, ... D51 1011).
constexpr std::int32_t kD10 = 1000, kD13 = 1001, kD22 = 1004, kD32 = 1007, kD41 = 1010;

// One line to write. Joints and sub multiple come last with defaults, so most cases give only
// size, length and pieces.
struct CLine {
  std::int32_t size, length, pieces;
  std::int32_t joints = 0;
  std::int32_t subMultiple = 1;
};

// Starts the audit on a temporary project whose ProcData table begins without the lines of other
// tests. Write fills the table behind the audit's back, so a test calls Rescan after it before
// looking at Rows.
class OverlengthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CCtrlDBWorkFolder work;
    work.m_strFolder = m_fx.ProgramFolder();
    // The project folder has to be stored before StartUp; without it the start ends in kNoProject.
    ASSERT_TRUE(work.StoreFolder(m_fx.ProjectFolder()));
    ASSERT_EQ(m_app.StartUp(m_fx.ProgramFolder()), COverlengthAudit::EStart::kReady);
    // Set after StartUp, which loads the sizes itself. The expected laps rest on these diameters,
    // and a code left out here, such as 1099, counts as not in the masters.
    m_app.Sizes = {{kD10, "D10", 0, 10}, {kD13, "D13", 0, 13}, {kD22, "D22", 0, 22},
                   {kD32, "D32", 0, 32}, {kD41, "D41", 0, 41}};
  }
  // Appends the lines and numbers them from 1 on each call. A test that calls it twice must empty
  // the table in between, or two lines share a record number.
  void Write(const std::vector<CLine>& lines) {
    CCtrlDBProcData rs;
    rs.m_strFolder = m_fx.ProjectFolder();
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    int no = 0;
    for (const CLine& l : lines) {
      rs.AddNew();
      rs.m_RcdNo = ++no;
      rs.m_PartCode = 1004;
      rs.m_FloorIndex = 2;
      rs.m_Group = "G";
      rs.m_Mark = "C1";
      rs.m_PartName = "主筋";
      rs.m_SizeCode = l.size;
      rs.m_TotalLength = l.length;
      // Starts equal to the total length, so a test can see that the conversion halves the total
      // and leaves the part length alone.
      rs.m_PartLength[0] = l.length;
      rs.m_SumPiece = l.pieces;
      rs.m_Piece = l.pieces;
      rs.m_Multiple = 1;
      rs.m_SubMultiple = l.subMultiple;
      rs.m_PressJointCount = l.joints;
      rs.Update();
    }
  }
  // Every row of "[ProcData]" as (record no, length, pieces, sub multiple, joints, part length 1).
  std::vector<std::array<std::int64_t, 6>> Table() {
    auto db = CDbConnection::Get(m_fx.ProjectDb());
    // Rowid order is the order of writing, so element i of the result is line i given to Write,
    // even where record numbers are damaged.
    CStatement& s = db->Prepare(
        "SELECT [RcdNo],[TotalLength],[SumPiece],[SubMultiple],[PressJointCount],"
        "[PartLength01] FROM [ProcData] ORDER BY rowid");
    std::vector<std::array<std::int64_t, 6>> out;
    while (s.Step()) {
      std::array<std::int64_t, 6> r{};
      for (int i = 0; i < 6; ++i) r[static_cast<std::size_t>(i)] = s.ColumnInt(i);
      out.push_back(r);
    }
    s.Reset();
    return out;
  }

  CProjectFixture m_fx;
  COverlengthAudit m_app;
};

// The index picks one of the eight limits. 1099 with diameter 14 falls to the D13 entry below it,
// and D51 shares the last entry with D32. Diameters under 10 and codes of the 2000 and 3000 series
// give -1, even where the diameter alone would fit.
TEST(LengthCondition, IndexOfDiameter) {
  struct Case {
    std::int32_t code, diameter;
    int index;
  };
  const Case cases[] = {{1000, 10, 0}, {1001, 13, 1}, {1002, 16, 2}, {1003, 19, 3},
                        {1004, 22, 4}, {1005, 25, 5}, {1006, 29, 6}, {1007, 32, 7},
                        {1011, 51, 7}, {1099, 14, 1}, {1099, 0, -1}, {1099, 6, -1},
                        {2000, 13, -1}, {3001, 22, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(LengthConditionIndex(c.code, c.diameter), c.index) << c.code << " " << c.diameter;
}

// A line is listed only when strictly longer than its limit. Unwelded D13 at 8001 gains a lap of
// 40 * 13 = 520, and 8521 / 2 drops the half to give 4260. Welded D22 is cut plainly, 9001 / 2 =
// 4500, while without welding it becomes (9001 + 880) / 2 = 4940. The piece count doubles in both
// cases.
TEST_F(OverlengthTest, ListingRuleAndConvertedValues) {
  struct Case {
    const char* name;
    CLine line;
    bool weld;
    bool listed;
    std::int32_t newLength, newPieces;
  };
  const Case cases[] = {
      {"D13 at the limit", {kD13, 8000, 4}, true, false, 0, 0},
      {"D13 over the limit: 40d lap", {kD13, 8001, 4}, true, true, 4260, 8},
      {"D22 welded: plain halves", {kD22, 9001, 3}, true, true, 4500, 6},
      {"D22 not welded: 40d lap", {kD22, 9001, 3}, false, true, (9001 + 880) / 2, 6},
      {"D10 is never welded", {kD10, 8001, 1}, true, true, (8001 + 400) / 2, 2},
      {"second series never listed", {2002, 20000, 1}, true, false, 0, 0},
      {"D41 uses D32以上", {kD41, 9001, 1}, true, true, 4500, 2},
      {"size not in the masters never listed", {1099, 20000, 1}, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_fx.ProjectDb();
    // Leaves one line per case, so ReadCount must be 1 and the new line can be number 1 again.
    CDbConnection::Get(m_fx.ProjectDb())->Exec("DELETE FROM [ProcData]");
    Write({c.line});
    // Set before Rescan, because the new lengths are worked out during the scan.
    m_app.WeldJoints = c.weld;
    m_app.Rescan();
    EXPECT_EQ(m_app.ReadCount, 1);
    ASSERT_EQ(m_app.Rows.size(), c.listed ? 1u : 0u);
    if (!c.listed) continue;
    EXPECT_EQ(m_app.Rows[0].NewLength, c.newLength);
    EXPECT_EQ(m_app.Rows[0].NewPieces, c.newPieces);
  }
}

// The D13 line is over its default limit and stays out only because its condition is off. The D41
// line is judged by entry 7: 9500 against a limit of 9500 is not over, against 9499 it is.
// ReadCount stays 2, as it counts lines read, not lines listed.
TEST_F(OverlengthTest, DisabledConditionAndD32AndUpLimit) {
  Write({{kD13, 9000, 1}, {kD41, 9500, 1}});
  m_app.Conditions[1].Enabled = false;
  m_app.Conditions[7].Limit = 9500;
  m_app.Rescan();
  EXPECT_EQ(m_app.ReadCount, 2);
  EXPECT_TRUE(m_app.Rows.empty());
  m_app.Conditions[7].Limit = 9499;
  m_app.Rescan();
  EXPECT_EQ(m_app.Rows.size(), 1u);
}

TEST_F(OverlengthTest, ListTexts) {
  Write({{kD13, 8001, 4}});
  m_app.Rescan();
  ASSERT_EQ(m_app.Rows.size(), 1u);
  EXPECT_EQ(OverlengthRowTexts(m_app.Rows[0], "柱"),
            (std::vector<std::string>{"000001", "1004", "柱", "2", "G", "C1", "主筋", "D13(1001)",
                                      "8001", "4", "4260", "8"}));
  // Setting the flag by hand is enough: the texts depend on the row alone, and the mark wraps the
  // last two columns.
  m_app.Rows[0].Converted = true;
  const auto texts = OverlengthRowTexts(m_app.Rows[0], "柱");
  EXPECT_EQ(texts[10], "変換済(4260)");
  EXPECT_EQ(texts[11], "変換済(8)");
}

TEST_F(OverlengthTest, ExcludingRowsAndRescanBringsThemBack) {
  Write({{kD13, 8001, 1}, {kD13, 8002, 1}, {kD13, 8003, 1}, {kD13, 8004, 1}, {kD13, 8005, 1}});
  m_app.Rescan();
  ASSERT_EQ(m_app.Rows.size(), 5u);
  // The arguments are positions in the list before the call, not record numbers. Positions 3 and 1
  // hold records 4 and 2, so 1, 3 and 5 remain. The table is untouched, which is why the next scan
  // finds five again.
  EXPECT_EQ(m_app.Exclude({3, 1}), 2);
  ASSERT_EQ(m_app.Rows.size(), 3u);
  EXPECT_EQ(m_app.Rows[0].RcdNo, 1);
  EXPECT_EQ(m_app.Rows[1].RcdNo, 3);
  EXPECT_EQ(m_app.Rows[2].RcdNo, 5);
  m_app.Rescan();
  EXPECT_EQ(m_app.Rows.size(), 5u);
}

// Covers both ways of cutting in one run. Record 1 (D13) takes the lap and no joint: 8001 becomes
// 4260, pieces 4 become 8, sub multiple 1 becomes 2. Record 3 (D22, welded) becomes 4500 with 6
// pieces and sub multiple 4, and its joints grow by the 3 pieces it had before doubling, 5 + 3 =
// 8.
TEST_F(OverlengthTest, ConversionChangesExactlyTheListedRowsOnce) {
  Write({{kD13, 8001, 4, 0, 1}, {kD13, 7000, 2, 0, 1}, {kD22, 9001, 3, 5, 2}, {kD22, 9400, 1}});
  m_app.Rescan();
  ASSERT_EQ(m_app.Rows.size(), 3u);
  // Position 2 is record 4, because record 2 with its 7000 mm was not listed.
  m_app.Exclude({2});  // record 4 stays as it is
  const auto before = Table();
  const COverlengthAudit::CConvertResult first = m_app.Convert();
  EXPECT_TRUE(first.Ok);
  EXPECT_EQ(first.Changed, 2);
  const auto after = Table();
  EXPECT_EQ(after[0], (std::array<std::int64_t, 6>{1, 4260, 8, 2, 0, 8001}));
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[2], (std::array<std::int64_t, 6>{3, 4500, 6, 4, 8, 9001}));
  EXPECT_EQ(after[3], before[3]);
  // A second press finds every row converted and writes nothing.
  const COverlengthAudit::CConvertResult second = m_app.Convert();
  EXPECT_TRUE(second.Ok);
  EXPECT_EQ(second.Pending, 0);
  EXPECT_EQ(Table(), after);
}

TEST_F(OverlengthTest, FailedConversionRollsEverythingBack) {
  Write({{kD13, 8001, 4}, {kD13, 8002, 4}, {kD13, 8003, 4}});
  m_app.Rescan();
  const auto before = Table();
  // The query_only setting belongs to one connection, so that case works only because the
  // conversion uses the same connection as this test.
  auto db = CDbConnection::Get(m_fx.ProjectDb());
  struct Case {
    const char* name;
    const char* on;
    const char* off;
  };
  // The trigger lets two updates through before refusing the third, so the table can match only if
  // those two are rolled back. The read-only case refuses the first write already.
  const Case cases[] = {
      {"the third update is refused",
       "CREATE TRIGGER refuse BEFORE UPDATE ON [ProcData] WHEN OLD.[RcdNo] = 3 "
       "BEGIN SELECT RAISE(ABORT, 'refused'); END",
       "DROP TRIGGER refuse"},
      {"the database is read-only", "PRAGMA query_only = ON", "PRAGMA query_only = OFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db->Exec(c.on);
    const COverlengthAudit::CConvertResult r = m_app.Convert();
    // Undone before the checks, so the next case starts from a table that can be written.
    db->Exec(c.off);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Pending, 3);
    EXPECT_EQ(r.Changed, 0);
    EXPECT_EQ(Table(), before);
    // The marks must roll back with the data: a row left marked would be skipped by the next press
    // although its line was not changed.
    for (const COverlengthRow& row : m_app.Rows) EXPECT_FALSE(row.Converted);
  }
}

// A value the conversion reads where it writes (a line's number, the counts it doubles and adds
// to) that is damaged fails the whole conversion, named, and nothing is written: never doubled
// from 0 nor a line passed over for a number read as 0.
TEST_F(OverlengthTest, ADamagedValueWhereItWritesFailsTheConversionWhole) {
  struct Case {
    const char* name;
    const char* spoil;
    const char* told;
  };
  // SQLite keeps text or a blob in a numeric column when it cannot convert it, which is how these
  // values get in. The damage sits in the second, third or fourth line, so intact lines come
  // before it. The last case spoils a line that is not listed, whose number must still be
  // readable.
  const Case cases[] = {
      {"a sub multiple that is text", "UPDATE [ProcData] SET [SubMultiple] = 'abc' WHERE rowid = 2",
       "[SubMultiple]"},
      {"joints that are a blob", "UPDATE [ProcData] SET [PressJointCount] = x'01' WHERE rowid = 3",
       "[PressJointCount]"},
      {"a number of an unlisted line that is text",
       "UPDATE [ProcData] SET [RcdNo] = 'x' WHERE rowid = 4", "[RcdNo]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDbConnection::Get(m_fx.ProjectDb())->Exec("DELETE FROM [ProcData]");
    Write({{kD13, 8001, 4}, {kD13, 8002, 4}, {kD13, 8003, 4}, {kD13, 100, 1}});
    m_app.Rescan();
    ASSERT_EQ(m_app.Rows.size(), 3u);
    // Spoiled after the scan, so the list is complete and the damage is first met by Convert.
    CDbConnection::Get(m_fx.ProjectDb())->Exec(c.spoil);
    auto db = CDbConnection::Get(m_fx.ProjectDb());
    // quote() shows the stored type as well as the value, so a damaged 'abc' turned into 0 would
    // be noticed. The whole table is folded into one text to compare.
    const CDbValue before =
        db->QueryValue("SELECT group_concat(quote([TotalLength]) || quote([SubMultiple]) || "
                       "quote([PressJointCount]) || quote([RcdNo])) FROM [ProcData]");
    const COverlengthAudit::CConvertResult r = m_app.Convert();
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Changed, 0);
    EXPECT_NE(r.Error.find(c.told), std::string::npos) << r.Error;
    EXPECT_EQ(db->QueryValue("SELECT group_concat(quote([TotalLength]) || quote([SubMultiple]) || "
                             "quote([PressJointCount]) || quote([RcdNo])) FROM [ProcData]"),
              before);
    for (const COverlengthRow& row : m_app.Rows) EXPECT_FALSE(row.Converted);
  }
}

// A line that cannot be read (a damaged value, the table gone) lists nothing and says why, naming
// the table; it is never listed, nor left out, as a length or size of 0.
TEST_F(OverlengthTest, ALineThatCannotBeReadIsToldNeverListedAsZero) {
  struct Case {
    const char* name;
    const char* spoil;
    const char* told;
  };
  const Case cases[] = {
      {"a length that is text", "UPDATE [ProcData] SET [TotalLength] = 'abc' WHERE [RcdNo] = 2",
       "[TotalLength]"},
      {"a size that is a blob", "UPDATE [ProcData] SET [SizeCode] = x'01' WHERE [RcdNo] = 2",
       "[SizeCode]"},
      {"the table gone", "DROP TABLE [ProcData]", "[ProcData]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new project for each case, since one of them drops the table.
    CProjectFixture fx;
    CCtrlDBWorkFolder work;
    work.m_strFolder = fx.ProgramFolder();
    ASSERT_TRUE(work.StoreFolder(fx.ProjectFolder()));
    COverlengthAudit app;
    ASSERT_EQ(app.StartUp(fx.ProgramFolder()), COverlengthAudit::EStart::kReady);
    {
      CCtrlDBProcData rs;
      rs.m_strFolder = fx.ProjectFolder();
      CRecordsetOpen<CCtrlDBProcData> open(rs);
      for (int no = 1; no <= 3; ++no) {
        rs.AddNew();
        rs.m_RcdNo = no;
        rs.m_SizeCode = kD13;
        rs.m_TotalLength = 9000;
        rs.m_SumPiece = 2;
        rs.Update();
      }
    }
    app.Rescan();
    // The clean scan first shows that the lines are listable, so the empty list afterwards comes
    // from the damage and not from the limits. It also shows that a failed scan drops the rows of
    // the one before.
    ASSERT_EQ(app.Rows.size(), 3u);
    EXPECT_TRUE(app.ScanError.empty());
    CDbConnection::Get(fx.ProjectDb())->Exec(c.spoil);
    app.Rescan();
    EXPECT_TRUE(app.Rows.empty());
    // The first line is still readable in two of the cases, yet the count goes back to 0 and not
    // to the lines read so far.
    EXPECT_EQ(app.ReadCount, 0);
    EXPECT_NE(app.ScanError.find(c.told), std::string::npos) << app.ScanError;
  }
}

// Sizes or kinds the list judges by, or the site texts it prints, that cannot be read end the
// start naming them: with an empty size table no line would ever be over its limit.
TEST(OverlengthAudit, SettingsThatCannotBeReadEndTheStart) {
  struct Case {
    const char* name;
    bool project;       // spoiled on the project, else on the control database
    const char* spoil;
    const char* told;
  };
  const Case cases[] = {
      {"sizes dropped", false, "DROP TABLE [SizeInfo]", "[SizeInfo]"},
      {"a size value that is text", false, "UPDATE [SizeInfo] SET [Value] = 'abc'", "[Value]"},
      {"kinds dropped", false, "DROP TABLE [PartInfo]", "[PartInfo]"},
      {"a site text that is a blob", true, "UPDATE [Information] SET [ConstructionName] = x'01'",
       "物件情報を読めません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectFixture fx;
    CCtrlDBWorkFolder work;
    work.m_strFolder = fx.ProgramFolder();
    ASSERT_TRUE(work.StoreFolder(fx.ProjectFolder()));
    // Spoiled before StartUp, which reads these tables.
    CDbConnection::Get(c.project ? fx.ProjectDb() : fx.ControlDb())->Exec(c.spoil);
    COverlengthAudit app;
    // Only CStartFailure is caught, so another exception type fails the test. The message has to
    // name the column or table, or say that the site information cannot be read.
    try {
      app.StartUp(fx.ProgramFolder());
      ADD_FAILURE() << "the start went on";
    } catch (const rbapp::CStartFailure& e) {
      EXPECT_NE(std::string(e.what()).find(c.told), std::string::npos) << e.what();
    }
  }
}

// With no project folder stored, StartUp returns kNoProject instead of throwing, and the program
// answers that with a message and a normal exit.
TEST(OverlengthAudit, NoProjectFolderIsReported) {
  CProjectFixture fx;
  COverlengthAudit app;
  EXPECT_EQ(app.StartUp(fx.ProgramFolder()), COverlengthAudit::EStart::kNoProject);
}

}  // namespace
