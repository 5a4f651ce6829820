#include "common/db/tablecheck.h"

#include <sqlite3.h>

#include "common/db/dbexception.h"

namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string Bare(const std::string& bracketed) {
  if (bracketed.size() >= 2 && bracketed.front() == '[' && bracketed.back() == ']')
    return bracketed.substr(1, bracketed.size() - 2);
  return bracketed;
}

// The statement SQLite keeps for a table made by the class's CreateTableSQL (it keeps the text
// from the table's name on), which is also what a table gets whose later columns were added at
// its end as ALTER TABLE ... ADD COLUMN writes them.
std::string StoredCreateSql(CRecordset& rs) {
  return "CREATE TABLE " + rs.GetDefaultSQL() + " (" + rs.ColumnsSQL() + ")";
}

// Indexes no table declares that a project may hold: each costs every write to its table
// ("[ProcData]" keeps one index by kind family and number instead), so the missing-index step of
// a database holding one drops it: by number, by kind, and by the kind families of older
// programs.
constexpr const char* kRetiredIndexes[] = {"ProcData_RcdNo", "ProcData_PartCode",
                                           "ProcData_KindFamily_RcdNo"};

}  // namespace

CStoredSchema ReadStoredSchema(CDbConnection& conn) {
  CStoredSchema schema;
  CStatement& st = conn.Prepare(
      "SELECT type, name, sql FROM sqlite_master WHERE type = 'table' OR type = 'index'");
  CStatementReset reset(st);
  while (st.Step()) {
    if (st.ColumnText(0) == "table")
      schema.Tables.emplace(Lower(st.ColumnText(1)), st.ColumnText(2));
    else
      schema.Indexes.insert(Lower(st.ColumnText(1)));
  }
  return schema;
}

CMissingSchema FindMissing(CDbConnection& conn, const CStoredSchema& stored,
                           const std::vector<RecordsetFactory>& tables, ELook look,
                           ELostColumns lost) {
  const bool lookTables = look != ELook::Indexes;
  const bool lookIndexes = look != ELook::Tables;
  sqlite3* db = conn.Handle();
  CMissingSchema missing;
  if (lookIndexes)
    for (const char* retired : kRetiredIndexes)
      if (stored.Indexes.count(Lower(retired)))
        missing.IndexSql.push_back("DROP INDEX IF EXISTS [" + std::string(retired) + "]");
  for (const auto& make : tables) {
    auto rs = make();
    const std::string table = rs->BareTableName();
    const auto found = stored.Tables.find(Lower(table));
    if (found == stored.Tables.end() && !lookTables) continue;  // no index on a missing table
    if (lookIndexes) {
      for (const auto& column : rs->IndexedColumns())
        if (!stored.Indexes.count(Lower(Bare(rs->IndexName(column)))))
          missing.IndexSql.push_back(rs->CreateIndexSQL(column));
      for (const auto& index : rs->OtherIndexes())
        if (!stored.Indexes.count(Lower(index.Name)))
          missing.IndexSql.push_back("CREATE INDEX IF NOT EXISTS [" + index.Name + "] ON " +
                                     rs->GetDefaultSQL() + " (" + index.Columns + ")");
    }
    if (!lookTables) continue;
    if (found == stored.Tables.end()) {
      missing.CreateSql.push_back(rs->CreateTableSQL());
      missing.Created.push_back(table);
      continue;
    }
    // A table SQLite made from the class's own statement has every column the class declares;
    // any other (an older project's, columns added out of their declared order) has each column
    // looked up in the schema SQLite holds in memory: a query of every table's columns cost more
    // than the rest of a member program's start.
    if (found->second == StoredCreateSql(*rs)) continue;
    for (const auto& def : rs->Describe())
      if (sqlite3_table_column_metadata(db, "main", table.c_str(), Bare(def.name).c_str(),
                                        nullptr, nullptr, nullptr, nullptr,
                                        nullptr) != SQLITE_OK)
      {
        if (!def.later && lost == ELostColumns::Damage) {
          missing.LostColumns.push_back(rs->GetDefaultSQL() + "." + def.name);
          continue;
        }
        missing.AlterSql.push_back("ALTER TABLE " + rs->GetDefaultSQL() + " ADD COLUMN " +
                                   CRecordset::ColumnSQL(def));
        missing.AddedColumns.push_back(rs->GetDefaultSQL() + "." + def.name);
      }
  }
  return missing;
}

std::vector<std::string> AddTables(const std::shared_ptr<CDbConnection>& conn,
                                   const CMissingSchema& missing, SeedFunction seed) {
  if (missing.CreateSql.empty() && missing.AlterSql.empty()) return {};
  if (conn->IsReadOnly()) return {};
  CTransaction tx(conn);
  for (const auto& sql : missing.CreateSql) conn->Exec(sql);
  for (const auto& sql : missing.AlterSql) conn->Exec(sql);
  if (seed && !missing.Created.empty()) seed(conn->Path(), missing.Created);
  tx.Commit();
  return missing.Created;
}

int AddIndexes(const std::shared_ptr<CDbConnection>& conn, const CMissingSchema& missing) {
  if (missing.IndexSql.empty() || conn->IsReadOnly()) return 0;
  CTransaction tx(conn);
  for (const auto& sql : missing.IndexSql) conn->Exec(sql);
  tx.Commit();
  return static_cast<int>(missing.IndexSql.size());
}

std::vector<std::string> EnsureTables(const std::shared_ptr<CDbConnection>& conn,
                                      const std::vector<RecordsetFactory>& tables,
                                      SeedFunction seed) {
  return AddTables(conn, FindMissing(*conn, ReadStoredSchema(*conn), tables, ELook::Tables),
                   seed);
}

std::vector<std::string> EnsureTables(const std::string& path,
                                      const std::vector<RecordsetFactory>& tables) {
  return EnsureTables(CDbConnection::Get(path), tables);
}

int EnsureIndexes(const std::shared_ptr<CDbConnection>& conn,
                  const std::vector<RecordsetFactory>& tables) {
  return AddIndexes(conn, FindMissing(*conn, ReadStoredSchema(*conn), tables, ELook::Indexes));
}
