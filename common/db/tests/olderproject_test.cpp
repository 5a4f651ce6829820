// A project made before a table existed opens in the programs that read it: the first open of a
// project in a process adds the tables and the later columns the recordset classes declare and
// the file lacks (a column of a table's first layout missing is damage, told where the table is
// read); rows are never changed, a complete project is only read, and a
// read-only project still opens for reading; a file or folder whose permission bits let no one
// write is opened read-only whoever runs. The run-number indexes the tables declare are added
// the same way, whether a project table or a section table reaches the file first.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/dbfault.h"
#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "common/db/projectlock.h"
#include "common/db/schema.h"
#include "common/db/sectiontables.h"
#include "common/db/settingstables.h"
#include "common/db/startcheck.h"
#include "common/db/takeoffsettings.h"
#include "common/db/takeofftables.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/filledcolumns.h"

namespace {

// A project folder with helpers that read its database through a plain connection.
class CProjectUnderTest {
 public:
  const CProjectFixture fx;
  std::shared_ptr<CDbConnection> Db() const { return CDbConnection::Get(fx.ProjectDb()); }
  std::int64_t Value(const std::string& sql) const {
    auto v = Db()->QueryValue(sql);
    auto* n = std::get_if<std::int64_t>(&v);
    return n ? *n : -1;
  }
  std::int64_t SchemaVersion() const { return Value("PRAGMA schema_version"); }
  bool HasTable(const std::string& name) const { return Db()->TableExists(name); }
  bool HasColumn(const std::string& table, const std::string& column) const {
    return Value("SELECT count(*) FROM pragma_table_info('" + table + "') WHERE name = '" +
                 column + "'") == 1;
  }
  // Floors as stored, to show that rows are never changed.
  std::vector<std::string> Floors() const {
    std::vector<std::string> out;
    CStatement& st = Db()->Prepare("SELECT [Index], [FloorName] FROM [FloorInfo] ORDER BY rowid");
    while (st.Step()) out.push_back(std::to_string(st.ColumnInt(0)) + ":" + st.ColumnText(1));
    st.Reset();
    return out;
  }
  // A later program opens the project: a new connection, then a recordset read.
  void OpenAsAProgramWould() const {
    CDbConnection::ReleaseAll();
    ReadLog();
  }
  void ReadLog() const {
    CCtrlDBLogControl log;
    log.m_strFolder = fx.ProjectFolder();
    CRecordsetOpen<CCtrlDBLogControl> open(log);
    EXPECT_TRUE(static_cast<bool>(open));
  }
  int LoadFloors() const {
    CFloorTable table;
    CCtrlDBFloorInfo rs;
    rs.m_strFolder = fx.ProjectFolder();
    return rs.LoadFloors(&table, 51);
  }
};

struct OldCase {
  const char* name;
  std::vector<std::string> changes;  // what the older program's project lacked
  std::vector<std::string> tables;   // tables to find again
  std::vector<std::pair<std::string, std::string>> columns;  // columns to find again
};

TEST(OlderProject, MissingTablesAndColumnsAreAddedAndRowsKept) {
  const OldCase cases[] = {
      {"a table made later", {"DROP TABLE [CalcMethodGirder]"}, {"CalcMethodGirder"}, {}},
      {"two tables made later",
       {"DROP TABLE [MethodAll]", "DROP TABLE [CalcMethodGirder]"},
       {"MethodAll", "CalcMethodGirder"},
       {}},
      {"the wall and slab calculation tables",
       {"DROP TABLE [CalcMethodWall]", "DROP TABLE [CalcMethodSlab]"},
       {"CalcMethodWall", "CalcMethodSlab"},
       {}},
      {"columns made later",
       {"ALTER TABLE [SearchMode] DROP COLUMN [PartCode0]",
        "ALTER TABLE [AmountMultiValue] DROP COLUMN [PartCode]"},
       {},
       {{"SearchMode", "PartCode0"}, {"AmountMultiValue", "PartCode"}}},
      {"the header table, seeded again", {"DROP TABLE [Information]"}, {"Information"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectUnderTest p;
    p.Db()->Exec("INSERT INTO [FloorInfo] ([Index], [FloorName], [ConcreteIndex]) VALUES "
                 "(0, '1F', 2), (1, '2F', 3)");
    dbtest::FillEveryTableAsWritten(*p.Db());
    for (const auto& sql : c.changes) p.Db()->Exec(sql);
    const auto floors = p.Floors();

    p.OpenAsAProgramWould();
    for (const auto& t : c.tables) EXPECT_TRUE(p.HasTable(t)) << t;
    for (const auto& [t, col] : c.columns) EXPECT_TRUE(p.HasColumn(t, col)) << t << "." << col;
    EXPECT_EQ(p.Floors(), floors);
    EXPECT_EQ(p.Value("SELECT count(*) FROM [Information]"), 1);
    EXPECT_EQ(p.LoadFloors(), 2);  // an added column reads as 0
  }
}

// A table made by the suite's own statement is known complete from that statement; one made by
// another (an older program's, or a converter's: columns in another order, other type names) has
// each column looked up, so a later column it lacks is still added and a complete one is left
// alone.
TEST(OlderProject, ATableMadeByAnotherStatementIsCheckedColumnByColumn) {
  struct Case {
    const char* name;
    const char* create;  // the project's [AmountMultiValue]
    bool complete;
  };
  const Case cases[] = {
      {"columns in another order",
       "CREATE TABLE [AmountMultiValue] ([Value] DOUBLE, [PartCode] INTEGER, [TypeIndex] "
       "SMALLINT, [PartIndex] SMALLINT, [SizeIndex] SMALLINT)",
       true},
      {"other names for the types, another spelling of the names",
       "CREATE TABLE amountmultivalue (\"TypeIndex\" INT, partindex SHORT, [SIZEINDEX] SHORT, "
       "[Value] FLOAT, [PartCode] LONG)",
       true},
      {"another order and the later column missing",
       "CREATE TABLE [AmountMultiValue] ([Value] DOUBLE, [SizeIndex] SMALLINT, [TypeIndex] "
       "SMALLINT, [PartIndex] SMALLINT)",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectUnderTest p;
    p.Db()->Exec("DROP TABLE [AmountMultiValue]");
    p.Db()->Exec(c.create);
    dbtest::FillEveryTableAsWritten(*p.Db());
    p.Db()->Exec("INSERT INTO [AmountMultiValue] ([TypeIndex], [PartIndex], [SizeIndex], [Value]) "
                 "VALUES (0, 1, 2, 1.5), (1, 2, 3, 2.5)");
    dbtest::FillEveryTableAsWritten(*p.Db());
    const auto version = p.SchemaVersion();

    p.OpenAsAProgramWould();
    EXPECT_EQ(p.SchemaVersion() == version, c.complete);
    EXPECT_TRUE(p.HasColumn("AmountMultiValue", "PartCode"));
    CCtrlDBAmountMultiValue rs;
    rs.m_strFolder = p.fx.ProjectFolder();
    std::vector<double> values;
    rs.ScanRows([&] { values.push_back(rs.m_Value); });
    EXPECT_EQ(values, (std::vector<double>{1.5, 2.5}));
  }
}

// A column a table has had from its first layout, missing, is damage: the check leaves the table
// as it is (no column added back as NULL), every read of that table fails naming the table and
// the column, and the project's other tables, whose later columns it still adds, read as usual.
// A project that cannot be written reads a later column it lacks as NULL and fails the same way
// on a column of the first layout.
TEST(OlderProject, AColumnOfTheFirstLayoutMissingIsDamageNotAddedBack) {
  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only" : "writable");
    CProjectUnderTest p;
    p.Db()->Exec("INSERT INTO [FloorInfo] ([Index], [FloorName], [ConcreteIndex]) VALUES "
                 "(0, '1F', 2)");
    dbtest::FillEveryTableAsWritten(*p.Db());
    p.Db()->Exec("ALTER TABLE [FloorInfo] DROP COLUMN [ConcreteIndex]");
    p.Db()->Exec("ALTER TABLE [SearchMode] DROP COLUMN [PartCode0]");
    CDbConnection::ReleaseAll();
    if (readOnly) p.Db()->Exec("PRAGMA query_only = ON");
    const auto version = p.SchemaVersion();

    try {
      p.LoadFloors();
      FAIL() << "floors read without their column";
    } catch (const CDamagedDataException& e) {
      EXPECT_EQ(e.m_damage, CDamagedDataException::EDamage::MissingColumn);
      EXPECT_EQ(e.m_strTable, "[FloorInfo]");
      EXPECT_EQ(e.m_strColumn, "[ConcreteIndex]");
      EXPECT_EQ(rbdb::DatabaseFaultText(e, rbdb::EDatabaseFile::Project),
                p.fx.ProjectDb() + " の表 [FloorInfo] に列 [ConcreteIndex] がありません。\n" +
                    kAdviceRestoreProject);
    }
    EXPECT_FALSE(p.HasColumn("FloorInfo", "ConcreteIndex"));
    EXPECT_EQ(p.HasColumn("SearchMode", "PartCode0"), !readOnly);
    EXPECT_EQ(p.SchemaVersion() == version, readOnly);
    p.ReadLog();
    CCtrlDBSerachMode condition;
    condition.m_strFolder = p.fx.ProjectFolder();
    std::size_t rows = 0;
    condition.ScanRows([&] { ++rows; });
    EXPECT_EQ(rows, static_cast<std::size_t>(p.Value("SELECT count(*) FROM [SearchMode]")));
    CDbConnection::ReleaseAll();
  }
}

TEST(OlderProject, ACompleteProjectIsOnlyReadAndTheCheckRunsOncePerProcess) {
  CProjectUnderTest p;
  const auto before = p.SchemaVersion();
  p.OpenAsAProgramWould();
  EXPECT_EQ(p.SchemaVersion(), before);

  // Within one process the check has run: a table lost afterwards is not added back until the
  // next process (here: the next connection).
  p.Db()->Exec("DROP TABLE [MethodAll]");
  p.ReadLog();
  EXPECT_FALSE(p.HasTable("MethodAll"));
  p.OpenAsAProgramWould();
  EXPECT_TRUE(p.HasTable("MethodAll"));
}

TEST(OlderProject, AReadOnlyProjectStillOpensForReading) {
  CProjectUnderTest p;
  p.Db()->Exec("DROP TABLE [CalcMethodGirder]");
  p.Db()->Exec("INSERT INTO [FloorInfo] ([Index], [FloorName]) VALUES (0, '1F')");
  dbtest::FillEveryTableAsWritten(*p.Db());
  CDbConnection::ReleaseAll();
  p.Db()->Exec("PRAGMA query_only = ON");  // a project that cannot be written
  EXPECT_EQ(p.LoadFloors(), 1);
  EXPECT_FALSE(p.HasTable("CalcMethodGirder"));
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Whether a project database is opened read-only is decided by the permission bits of the file
// and its folder alone, whoever runs (here the test's user, the superuser in the sandbox, whom
// the system lets write anything): a file or folder no one may write opens read-only, so the
// table check of an older project adds nothing, no journal or lock file is made, and the file
// keeps its bytes. Bits that change between two opens are followed at the next.
struct CBitsCase {
  const char* name;
  mode_t file, folder;
  bool readOnly;
};

void ExpectOpenedByBits(const std::vector<CBitsCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectUnderTest p;
    p.Db()->Exec("DROP TABLE [CalcMethodGirder]");
    CDbConnection::ReleaseAll();
    const std::string file = p.fx.ProjectDb(), folder = p.fx.ProjectFolder();
    ::chmod(file.c_str(), c.file);
    ::chmod(folder.c_str(), c.folder);
    const std::string before = FileBytes(file);
    const std::vector<std::string> entries = FolderEntries(folder);
    EXPECT_EQ(CDbConnection::OpensReadOnly(file), c.readOnly);
    p.ReadLog();  // a program's first read: the table check
    EXPECT_EQ(p.Db()->IsReadOnly(), c.readOnly);
    EXPECT_EQ(p.HasTable("CalcMethodGirder"), !c.readOnly);
    rbdb::CCalcMarker marker = rbdb::CCalcMarker::ForBatch(folder, "BeamLayout");
    EXPECT_TRUE(marker.TryHold());
    marker.Release();
    // A backup put in its place writes it no more than a save.
    bool backupRefused = false;
    try {
      BackupDatabase(p.fx.ControlDb(), file);
    } catch (const CDBException& e) {
      backupRefused = (e.m_nRetCode & 0xff) == SQLITE_READONLY;
    }
    EXPECT_EQ(backupRefused, c.readOnly);
    if (c.readOnly) {
      EXPECT_EQ(FileBytes(file), before) << "nothing written";
      EXPECT_EQ(FolderEntries(folder), entries) << "no journal or lock file made";
      // Made writable again: the next open may write and completes it.
      ::chmod(file.c_str(), 0644);
      ::chmod(folder.c_str(), 0755);
      EXPECT_FALSE(p.Db()->IsReadOnly());
      EXPECT_NO_THROW(p.Db()->Exec("CREATE TABLE [Probe] ([N] INTEGER)"));
    }
    ::chmod(folder.c_str(), 0755);
    ::chmod(file.c_str(), 0644);
  }
}

TEST(ReadOnlyByBits, AFileOrAFolderNoOneMayWriteOpensReadOnlyWhoeverRuns) {
  ExpectOpenedByBits({
      {"both writable", 0644, 0755, false},
      {"file no one may write", 0444, 0755, true},
      {"folder no one may write", 0644, 0555, true},
      {"neither", 0444, 0555, true},
  });
}

// Bits that let someone write, though not the file's owner, open writable: among the users a
// test can be, only the superuser may write such a file.
TEST(ReadOnlyByBits, BitsThatLetSomeoneWriteOpenWritable) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs the superuser: the test's own user may not write a file whose bits "
                    "let only its group or others write";
  ExpectOpenedByBits({
      {"the group alone may write the file", 0464, 0755, false},
      {"others alone may write the folder", 0646, 0557, false},
  });
}

// A project older than the lines' numbering and hand marks, opened read-only (never given the
// tables): the last number given comes from its lines and none of them is taken for a hand line.
TEST(OlderProject, AReadOnlyProjectWithoutTheNumberingGivesTheLastNumberOfItsLines) {
  CProjectUnderTest p;
  p.Db()->Exec("DROP TABLE [ProcDataNumber]");
  p.Db()->Exec("DROP TABLE [ProcDataHand]");
  p.Db()->Exec("INSERT INTO [ProcData] ([RcdNo], [PartCode]) VALUES (7, 1005), (31, 1003), (12, 1004)");
  dbtest::FillEveryTableAsWritten(*p.Db());
  CDbConnection::ReleaseAll();
  p.Db()->Exec("PRAGMA query_only = ON");
  p.ReadLog();  // a program's first read: the missing tables cannot be added
  ASSERT_FALSE(p.HasTable("ProcDataNumber"));
  EXPECT_EQ(LastGivenRcdNo(*p.Db()), 31);
  EXPECT_EQ(NotHandEnteredSql(*p.Db()), "");
  p.Db()->Exec("PRAGMA query_only = OFF");
}

// The indexes every project table declares, as "table.index" names.
std::vector<std::string> DeclaredIndexes() {
  std::vector<std::string> out;
  for (const auto& make : ProjectDatabaseTables()) {
    auto rs = make();
    for (const auto& column : rs->IndexedColumns()) out.push_back(rs->IndexName(column));
    for (const auto& index : rs->OtherIndexes()) out.push_back("[" + index.Name + "]");
  }
  return out;
}

std::string Bare(std::string name) { return name.substr(1, name.size() - 2); }

bool HasIndex(const CProjectUnderTest& p, const std::string& bracketed) {
  return p.Value("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = '" +
                 Bare(bracketed) + "'") == 1;
}

TEST(RunNumberIndexes, EveryTableReadByItsNumberHasOneInTheGeneratedProject) {
  CProjectUnderTest p;
  for (const char* index : {"SingleChainChain_RcdNo", "SingleChainGirder_RcdNo",
                            "SingleGirderGirder_RcdNo", "SingleGirderChain_m_RcdNo",
                            "SingleGirderAddition_RcdNo", "PartBaseDetail_RcdNo",
                            "SingleWallOpening_RcdNo", "PartGirderStr_RcdNo", "PartSlabSub_RcdNo",
                            "MultiData_RcdNo"}) {
    EXPECT_TRUE(HasIndex(p, "[" + std::string(index) + "]")) << index;
  }
  for (const auto& make : ProjectDatabaseTables()) {
    auto rs = make();
    for (const auto& column : rs->IndexedColumns()) {
      SCOPED_TRACE(rs->GetDefaultSQL() + column);
      bool declared = false;
      for (const auto& def : rs->Describe()) declared = declared || def.name == column;
      EXPECT_TRUE(declared) << "an index on a column the table does not have";
      EXPECT_TRUE(HasIndex(p, rs->IndexName(column)));
      // The read of one run goes through the index instead of scanning the table.
      std::string plan;
      CStatement& st = p.Db()->Prepare("EXPLAIN QUERY PLAN SELECT * FROM " + rs->GetDefaultSQL() +
                                       " WHERE " + column + " = 1");
      while (st.Step()) plan += st.ColumnText(3);
      st.Reset();
      EXPECT_NE(plan.find(Bare(rs->IndexName(column))), std::string::npos) << plan;
    }
  }
}

TEST(RunNumberIndexes, AnOlderProjectGetsThemOnOpenWhicheverTableComesFirst) {
  struct Case {
    const char* name;
    std::function<void(const CProjectUnderTest&)> open;
  };
  const Case cases[] = {
      {"a project table first", [](const CProjectUnderTest& p) { p.OpenAsAProgramWould(); }},
      {"a section table first",
       [](const CProjectUnderTest& p) {
         CDbConnection::ReleaseAll();
         CCtrlDBPartChain rs;
         rs.m_strFolder = p.fx.ProjectFolder();
         CRecordsetOpen<CCtrlDBPartChain> open(rs);
         EXPECT_TRUE(static_cast<bool>(open));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectUnderTest p;
    p.Db()->Exec("INSERT INTO [SingleChainChain] ([RcdNo]) VALUES (1), (1), (2)");
    dbtest::FillEveryTableAsWritten(*p.Db());
    for (const auto& index : DeclaredIndexes()) p.Db()->Exec("DROP INDEX " + index);
    p.Db()->Exec("DROP TABLE [CalcMethodGirder]");  // and a table made later, added back too
    // Indexes by number and by kind of the lines, which no table declares, go.
    p.Db()->Exec("CREATE INDEX [ProcData_RcdNo] ON [ProcData] ([RcdNo])");
    p.Db()->Exec("CREATE INDEX [ProcData_PartCode] ON [ProcData] ([PartCode])");
    c.open(p);
    for (const auto& index : DeclaredIndexes()) EXPECT_TRUE(HasIndex(p, index)) << index;
    EXPECT_FALSE(HasIndex(p, "[ProcData_RcdNo]"));
    EXPECT_FALSE(HasIndex(p, "[ProcData_PartCode]"));
    EXPECT_TRUE(p.HasTable("CalcMethodGirder"));
    EXPECT_EQ(p.Value("SELECT count(*) FROM [SingleChainChain] WHERE [RcdNo] = 1"), 2);
    // Once there, the next open only reads.
    const auto version = p.SchemaVersion();
    p.OpenAsAProgramWould();
    EXPECT_EQ(p.SchemaVersion(), version);
  }
}

TEST(RunNumberIndexes, AReadOnlyProjectWithoutThemStillReads) {
  CProjectUnderTest p;
  for (const auto& index : DeclaredIndexes()) p.Db()->Exec("DROP INDEX " + index);
  p.Db()->Exec("INSERT INTO [FloorInfo] ([Index], [FloorName]) VALUES (0, '1F')");
  dbtest::FillEveryTableAsWritten(*p.Db());
  CDbConnection::ReleaseAll();
  p.Db()->Exec("PRAGMA query_only = ON");
  EXPECT_EQ(p.LoadFloors(), 1);
  EXPECT_FALSE(HasIndex(p, "[SingleChainChain_RcdNo]"));
}

// When the indexes of an older project cannot be made (another program writing, a full disk),
// they are tried once per connection, not at every open of a recordset (each would wait out the
// busy timeout): the failure is told once, with the file, the reads go on without them, and the
// next process makes them.
TEST(RunNumberIndexes, AFailureToMakeThemIsToldOnceAndNotTriedAtEveryOpen) {
  struct Case {
    const char* name;
    // Makes the writes of `conn` fail; returns what lifts that.
    std::function<std::function<void()>(CDbConnection& conn)> block;
  };
  const Case cases[] = {
      {"another program writes",
       [](CDbConnection& conn) -> std::function<void()> {
         conn.SetBusyTimeout(20);
         sqlite3* other = nullptr;
         sqlite3_open(conn.Path().c_str(), &other);
         sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
         return [other] {
           sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
           sqlite3_close(other);
         };
       }},
      {"the disk is full",
       [](CDbConnection& conn) -> std::function<void()> {
         conn.Exec("VACUUM");  // the dropped indexes' pages are not kept free for new ones
         conn.Exec("PRAGMA max_page_count = 1");  // no page beyond those the file has
         return [&conn] { conn.Exec("PRAGMA max_page_count = 1073741823"); };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectUnderTest p;
    for (const auto& index : DeclaredIndexes()) p.Db()->Exec("DROP INDEX " + index);
    CDbConnection::ReleaseAll();
    const auto conn = p.Db();
    const std::function<void()> lift = c.block(*conn);
    testing::internal::CaptureStderr();
    for (int open = 0; open < 3; ++open) p.ReadLog();
    lift();
    p.ReadLog();
    const std::string told = testing::internal::GetCapturedStderr();
    std::size_t times = 0;
    for (std::size_t at = told.find("indexes cannot be added"); at != std::string::npos;
         at = told.find("indexes cannot be added", at + 1))
      ++times;
    EXPECT_EQ(times, 1u) << told;
    EXPECT_NE(told.find(conn->Path()), std::string::npos) << told;
    EXPECT_FALSE(HasIndex(p, "[SingleChainChain_RcdNo]"));
    p.OpenAsAProgramWould();
    for (const auto& index : DeclaredIndexes()) EXPECT_TRUE(HasIndex(p, index)) << index;
  }
}

// An older project another program is writing when it is first opened keeps its missing tables
// only for a while: the check is tried again at a later open once a pause has passed (not at
// every open, each of which would wait out the busy timeout), and until then a window program's
// start can name what is missing.
TEST(MissingTables, ABusyProjectGetsThemAtALaterOpen) {
  CProjectUnderTest p;
  p.Db()->Exec("DROP TABLE [ProcDataHand]");
  CDbConnection::ReleaseAll();
  const auto conn = p.Db();
  conn->SetBusyTimeout(20);
  sqlite3* other = nullptr;
  sqlite3_open(conn->Path().c_str(), &other);
  sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  testing::internal::CaptureStderr();
  p.ReadLog();
  p.ReadLog();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("cannot be added"), std::string::npos) << told;
  EXPECT_TRUE(conn->m_bTablesCheckBusy);
  EXPECT_EQ(conn->m_tablesCheckTries, 1) << "not tried again at once";
  EXPECT_EQ(MissingProjectTables(*conn), std::vector<std::string>{"ProcDataHand"});
  const std::string problem = rbdb::ProjectTablesProblem(p.fx.ProjectFolder());
  EXPECT_NE(problem.find("ProcDataHand"), std::string::npos) << problem;
  EXPECT_NE(problem.find(conn->Path()), std::string::npos) << problem;
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The pause runs to the connection's own time stamp, set here on either side of it: an open
  // before the stamp leaves the file alone, whatever the machine's pace, and one after it adds
  // the table.
  ASSERT_GT(conn->m_tablesCheckAgainAtMs, 0);
  conn->m_tablesCheckAgainAtMs = std::numeric_limits<std::int64_t>::max();
  p.ReadLog();
  EXPECT_FALSE(p.HasTable("ProcDataHand")) << "within the pause";
  EXPECT_EQ(conn->m_tablesCheckTries, 1) << "not tried within the pause";
  conn->m_tablesCheckAgainAtMs = 0;
  p.ReadLog();
  EXPECT_TRUE(p.HasTable("ProcDataHand"));
  EXPECT_FALSE(conn->m_bTablesCheckBusy);
  EXPECT_EQ(rbdb::ProjectTablesProblem(p.fx.ProjectFolder()), "");
}

}  // namespace
