// Pins a mended fault: a project made before a table existed aborted the programs that read it.
// Now the first open of a project in a process adds the tables and columns the recordset classes
// declare and the file lacks; rows are never changed, a complete project is only read, and a
// read-only project still opens for reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/db/projectheader.h"
#include "common/db/settingstables.h"
#include "common/db/testing/dbfixture.h"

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
      {"a column made later",
       {"ALTER TABLE [FloorInfo] DROP COLUMN [ConcreteIndex]"},
       {},
       {{"FloorInfo", "ConcreteIndex"}}},
      {"the header table, seeded again", {"DROP TABLE [Information]"}, {"Information"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectUnderTest p;
    p.Db()->Exec("INSERT INTO [FloorInfo] ([Index], [FloorName], [ConcreteIndex]) VALUES "
                 "(0, '1F', 2), (1, '2F', 3)");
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
  CDbConnection::ReleaseAll();
  p.Db()->Exec("PRAGMA query_only = ON");  // a project that cannot be written
  EXPECT_EQ(p.LoadFloors(), 1);
  EXPECT_FALSE(p.HasTable("CalcMethodGirder"));
}

}  // namespace
