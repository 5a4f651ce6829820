// The deletion of a save's recorded lines: exactly the lines its record still names, whatever
// kind they stand under now (the member's program's, another kind booked by "仕訳" or changed in
// the fabrication book, none), never a line that took a row id of one deleted since, nor another
// member's line beside them; also in a project whose lines' index was never made. A record that
// cannot be read whole (a value not of its column's type, a column of its first layout missing)
// is told naming the table, the column and the row, never read as 0, and nothing is deleted.
// The records of windows' tags that no running process holds are released by a save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/db/dbexception.h"
#include "common/db/memberkinds.h"
#include "common/db/procdataowner.h"
#include "common/db/projectlock.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/testing/refusedlocks.h"

namespace {

// A project whose lines are written one by one, each numbered after the one before.
struct CLinesProject {
  std::shared_ptr<CDbConnection> Db() const { return CDbConnection::Get(fx.ProjectDb()); }
  // A line of kind `kind` (none: NULL); its row id.
  std::int64_t Line(std::optional<std::int32_t> kind) {
    Db()->Exec("INSERT INTO [ProcData] ([PartCode], [Mark], [RcdNo]) VALUES (?, 'S1', ?)",
               {kind ? CDbValue{std::int64_t{*kind}} : CDbValue{}, ++number});
    return Db()->LastInsertRowId();
  }
  // Records the `count` lines written from row `first` on as a slab member's save.
  CLineRecord Record(std::int64_t first, int count) const {
    CLineRecord r;
    r.Program = static_cast<std::int32_t>(EMemberProgram::Slab);
    r.Member = 1;
    r.Identity = "S1";
    r.FirstRow = first;
    r.LastRow = first + count - 1;
    r.FirstRcdNo = std::get<std::int64_t>(
        Db()->QueryValue("SELECT [RcdNo] FROM [ProcData] WHERE rowid = ?", {first}));
    r.LastRcdNo = r.FirstRcdNo + count - 1;
    RecordLines(*Db(), r);
    r.Id = Db()->LastInsertRowId();
    return r;
  }
  int Delete(const CLineRecord& record) const {
    CTransaction tx(Db());
    const int deleted = DeleteRecordedLines(*Db(), record);
    tx.Commit();
    return deleted;
  }
  std::vector<std::int64_t> Rows() const {
    std::vector<std::int64_t> rows;
    auto& st = Db()->Prepare("SELECT rowid FROM [ProcData] ORDER BY rowid");
    while (st.Step()) rows.push_back(st.ColumnInt(0));
    st.Reset();
    return rows;
  }
  std::int64_t Records() const {
    return std::get<std::int64_t>(Db()->QueryValue("SELECT COUNT(*) FROM [ProcDataOwner]"));
  }

  CProjectFixture fx;
  std::int64_t number = 0;
};

// The kinds of a save's five lines, each case with the lines' index and without it.
TEST(RecordedLines, EveryLineTheRecordNamesWhateverItsKindAndNoOther) {
  const std::int32_t slab = kSlabKind, booked = 1013, girder = GirderKind(2);
  struct Case {
    const char* name;
    std::vector<std::optional<std::int32_t>> kinds;
  } cases[] = {
      {"the program's kinds", {slab, slab, SlabKind(3, true, true), slab, slab}},
      {"booked under another kind", {booked, booked, booked, booked, booked}},
      {"some changed in the book", {slab, booked, slab, std::nullopt, girder}},
  };
  for (const bool indexed : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (indexed ? "" : ", without the index"));
      CLinesProject p;
      if (!indexed) p.Db()->Exec(std::string("DROP INDEX [") + kProcDataFamilyIndex + "]");
      // Another member's lines of the same family before and after.
      const std::int64_t before = p.Line(slab);
      std::vector<std::int64_t> own;
      for (const auto& kind : c.kinds) own.push_back(p.Line(kind));
      const std::int64_t after = p.Line(slab);
      const CLineRecord record = p.Record(own.front(), static_cast<int>(own.size()));
      EXPECT_EQ(p.Delete(record), 5);
      EXPECT_EQ(p.Rows(), (std::vector<std::int64_t>{before, after}));
      EXPECT_EQ(p.Records(), 0);
    }
}

TEST(RecordedLines, ALineOnARowIdGivenAgainIsNotNamed) {
  CLinesProject p;
  std::vector<std::int64_t> own;
  for (int k = 0; k < 3; ++k) own.push_back(p.Line(kSlabKind));
  const CLineRecord record = p.Record(own.front(), 3);
  // The book deletes the save's last line; the next line takes its row id under a new number.
  p.Db()->Exec("DELETE FROM [ProcData] WHERE rowid = ?", {own.back()});
  const std::int64_t later = p.Line(kSlabKind);
  ASSERT_EQ(later, own.back());
  EXPECT_EQ(p.Delete(record), 2);
  EXPECT_EQ(p.Rows(), std::vector<std::int64_t>{later});
}

// Each reader of the records, on a record whose value one of the columns it reads holds damaged:
// the read fails naming the table, the column and the record's row, and the lines of the member
// before it (whose numbers and rows a first number or row read as 0 would take in) and the
// records stay as they were. A piece of a split record is read before any piece is deleted.
TEST(RecordedLines, ARecordThatCannotBeReadIsToldNeverReadAs0) {
  using Reader = std::function<void(CDbConnection&, const CLineRecord&)>;
  const Reader records = [](CDbConnection& db, const CLineRecord&) {
    ReadMemberRecords(db, EMemberProgram::Slab);
  };
  const Reader after = [](CDbConnection& db, const CLineRecord&) {
    ReadRecordsAfter(db, std::numeric_limits<std::int64_t>::min());
  };
  const Reader keyed = [](CDbConnection& db, const CLineRecord&) { KeyedRanges(db); };
  const Reader moved = [](CDbConnection& db, const CLineRecord&) {
    MoveMemberRecords(db, EMemberProgram::Slab, {{1, 7}});
  };
  const Reader released = [](CDbConnection& db, const CLineRecord&) {
    ReleaseMemberRecords(db, EMemberProgram::Slab, {1});
  };
  const Reader left = [](CDbConnection& db, const CLineRecord& r) {
    LeaveLineRecord(db, r.LastRow, r.LastRcdNo);
  };
  const Reader deleted = [](CDbConnection& db, const CLineRecord& r) {
    DeleteRecordedLines(db, r);
  };
  struct Case {
    const char* name;
    const char* column;
    const char* value;  // as SQL writes it; none: the column dropped
    Reader read;
    bool split = false;  // the record split around its middle line first
  } cases[] = {
      {"a first number read for the member's records", "[FirstRcdNo]", "'abc'", records},
      {"a first row read for the records after a number", "[FirstRow]", "'x1'", after},
      {"a last number read for the numbers named", "[LastRcdNo]", "'9z'", keyed},
      {"a first number read for the numbers named", "[FirstRcdNo]", "'abc'", keyed},
      {"a member number read for a move", "[Member]", "'one'", moved},
      {"an identity read for a release", "[Owner]", "X'0102'", released},
      {"a last row read where a line leaves it", "[LastRow]", "2.5", left},
      {"a piece's last row read for its deletion", "[LastRow]", "'abc'", deleted, true},
      {"a column dropped, read for the records", "[Owner]", nullptr, records},
      {"a column dropped, read for a deletion", "[LastRow]", nullptr, deleted, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLinesProject p;
    // Member 2's lines before member 1's, which are recorded.
    p.Line(kSlabKind);
    p.Line(kSlabKind);
    std::vector<std::int64_t> own;
    for (int k = 0; k < 3; ++k) own.push_back(p.Line(kSlabKind));
    const CLineRecord record = p.Record(own.front(), 3);
    if (c.split) {
      CTransaction tx(p.Db());
      LeaveLineRecord(*p.Db(), own[1], record.FirstRcdNo + 1);
      tx.Commit();
    }
    const std::string bare = std::string(c.column).substr(1, std::string(c.column).size() - 2);
    const bool dropped = c.value == nullptr;
    if (dropped) {
      p.Db()->Exec(std::string("ALTER TABLE [ProcDataOwner] DROP COLUMN [") + bare + "]");
      CDbConnection::ReleaseAll();
      // Reached as a program reaches it, through a recordset: the tables are checked first.
      CCtrlDBProcDataOwner reach;
      reach.m_strFolder = p.fx.ProjectFolder();
      reach.Connection();
    } else {
      p.Db()->Exec(std::string("UPDATE [ProcDataOwner] SET ") + c.column + " = " + c.value);
    }
    const auto rows = p.Rows();
    const auto kept = p.Records();
    try {
      CTransaction tx(p.Db());
      c.read(*p.Db(), record);
      tx.Commit();
      ADD_FAILURE() << "read as a number";
    } catch (const CDamagedDataException& e) {
      EXPECT_EQ(e.m_damage, dropped ? CDamagedDataException::EDamage::MissingColumn
                                    : CDamagedDataException::EDamage::Value);
      EXPECT_EQ(e.m_strTable, "[ProcDataOwner]");
      EXPECT_EQ(e.m_strColumn, c.column);
      if (!dropped) {
        const CDbValue row = p.Db()->QueryValue(
            std::string("SELECT MIN(rowid) FROM [ProcDataOwner] WHERE ") + c.column + " IS " +
            c.value);
        EXPECT_EQ(CDbValue{e.m_nRow}, row);
      }
    }
    EXPECT_EQ(p.Rows(), rows);
    EXPECT_EQ(p.Records(), kept);
  }
}

// A save releases the records of windows' tags no running process holds: a window that crashed,
// or ended its tag, leaves none behind, while a window still shown (in this process or another)
// keeps its records, and a registration's or another program's records stay.
TEST(RecordedLines, TheTagsNoRunningProcessHoldsAreReleased) {
  CLinesProject p;
  const std::string folder = p.fx.ProjectFolder();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const char ok = rbdb::HoldTag(folder, "other process") ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    for (;;) ::pause();
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');

  struct Case {
    const char* name;
    EMemberProgram program;
    std::string tag;  // empty: a registration's record
    bool recorded;    // written by RecordLines (its tag held), else as an older run left it
    bool ended;       // its window ended the tag (EndTagHold)
    bool keptWhileChildRuns, keptAfterKill;
  } cases[] = {
      {"a window shown by this process", EMemberProgram::Slab, "own", true, false, true, true},
      {"a window shown by another process", EMemberProgram::Slab, "other process", false, false,
       true, false},
      {"a window whose tag ended", EMemberProgram::Slab, "ended", true, true, false, false},
      {"a window of a run that ended", EMemberProgram::Slab, "crashed", false, false, false, false},
      {"a registration's", EMemberProgram::Slab, "", true, false, true, true},
      {"another program's window", EMemberProgram::Wall, "crashed", false, false, true, true},
  };
  for (const Case& c : cases) {
    CLineRecord r;
    r.Program = static_cast<std::int32_t>(c.program);
    r.Member = 2;
    r.Identity = UnsavedIdentity("S1", c.tag);
    const std::int64_t row = p.Line(kSlabKind);
    r.FirstRow = r.LastRow = row;
    r.FirstRcdNo = r.LastRcdNo = p.number;
    if (c.recorded) {
      RecordLines(*p.Db(), r);
    } else {
      p.Db()->Exec(
          "INSERT INTO [ProcDataOwner] ([Program], [Member], [Owner], [FirstRcdNo], [LastRcdNo], "
          "[FirstRow], [LastRow]) VALUES (?, 2, ?, ?, ?, ?, ?)",
          {std::int64_t{r.Program}, r.Identity, r.FirstRcdNo, r.LastRcdNo, row, row});
    }
    if (c.ended) rbdb::EndTagHold(folder, c.tag);
  }
  auto kept = [&](const Case& c) {
    return std::get<std::int64_t>(p.Db()->QueryValue(
               "SELECT COUNT(*) FROM [ProcDataOwner] WHERE [Program] = ? AND [Owner] = ?",
               {std::int64_t{static_cast<std::int32_t>(c.program)},
                UnsavedIdentity("S1", c.tag)})) == 1;
  };
  auto release = [&] {
    CTransaction tx(p.Db());
    ReleaseUnheldTags(*p.Db(), EMemberProgram::Slab);
    tx.Commit();
  };
  release();
  for (const Case& c : cases) EXPECT_EQ(kept(c), c.keptWhileChildRuns) << c.name;
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  {
    // Where the project's tag file takes no lock (a network folder mounted without them), a
    // window another machine shows cannot be told from one that ended: its records stay.
    const rbtest::CRefusedLocks refused(&rbtest::RefuseSettingLocks);
    release();
    for (const Case& c : cases) EXPECT_EQ(kept(c), c.keptWhileChildRuns) << c.name << ", no locks";
  }
  release();
  for (const Case& c : cases) EXPECT_EQ(kept(c), c.keptAfterKill) << c.name << ", killed";
  EXPECT_EQ(p.Rows().size(), std::size(cases)) << "every line stays";
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
