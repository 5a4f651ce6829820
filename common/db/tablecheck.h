#pragma once
// A database's tables checked against the recordset classes that declare them: the tables,
// columns and indexes a file lacks, read from the schema SQLite keeps, and their making. Knows no
// table of its own: the table lists of each database (schema.h) and a table class that makes its
// own table (fabtagtables.h) hand it theirs.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/db/recordset.h"

using RecordsetFactory = std::function<std::unique_ptr<CRecordset>()>;

using SeedFunction = void (*)(const std::string& path, const std::vector<std::string>& created);

// Creates every listed table that the database lacks and adds the columns its tables lack;
// returns the bare names of the tables it created. `seed`, when given, fills the new tables in
// the same transaction. One read of the schema when nothing is missing; nothing is written then.
// A read-only database is left as it is (nothing returned). Rows are never changed. The file
// must exist.
std::vector<std::string> EnsureTables(const std::shared_ptr<CDbConnection>& conn,
                                      const std::vector<RecordsetFactory>& tables,
                                      SeedFunction seed = nullptr);
std::vector<std::string> EnsureTables(const std::string& path,
                                      const std::vector<RecordsetFactory>& tables);

// Creates the indexes the listed tables declare (CRecordset::IndexedColumns) and the database
// lacks, on the tables it has; returns how many it created. One read of the schema when none is
// missing; a read-only database is left as it is.
int EnsureIndexes(const std::shared_ptr<CDbConnection>& conn,
                  const std::vector<RecordsetFactory>& tables);

// The schema of a database as SQLite keeps it, read in one pass of "sqlite_master": each
// table's CREATE statement and the index names, by name in lower case (names compare without
// regard to case, as in SQL).
struct CStoredSchema {
  std::unordered_map<std::string, std::string> Tables;
  std::unordered_set<std::string> Indexes;
};
CStoredSchema ReadStoredSchema(CDbConnection& conn);

// What a database lacks of what `tables` declare: the tables (with the names of those to be
// made), the columns of its tables and the indexes, those of the tables to be made included;
// `IndexSql` also drops the retired indexes it holds.
struct CMissingSchema {
  std::vector<std::string> CreateSql, Created, AlterSql, IndexSql;
  std::vector<std::string> AddedColumns;  // "[Table].[Column]", by AlterSql
  // "[Table].[Column]": columns of a table's first layout that it lacks, when only later columns
  // are to be added (ELostColumns::Damage): damage, not added.
  std::vector<std::string> LostColumns;
};

enum class ELook { Tables, Indexes, Both };
// What becomes of a column of a table's first layout (not CFieldDef::later) that the table lacks:
// added, as the generated databases of the program folder get it, or told as damage, as a
// project's check tells it (its tables came from the suite's own statements, with every such
// column).
enum class ELostColumns { Add, Damage };

// What `tables` declare that the database lacks by its `stored` schema: its tables and columns,
// its indexes, or both (`look`).
CMissingSchema FindMissing(CDbConnection& conn, const CStoredSchema& stored,
                           const std::vector<RecordsetFactory>& tables, ELook look,
                           ELostColumns lost = ELostColumns::Add);

// Makes the missing tables and columns in one transaction, the new tables seeded in it; nothing
// on a read-only database. Returns the bare names of the tables made.
std::vector<std::string> AddTables(const std::shared_ptr<CDbConnection>& conn,
                                   const CMissingSchema& missing, SeedFunction seed);

// Makes the missing indexes in one transaction; nothing on a read-only database. Returns how
// many it made.
int AddIndexes(const std::shared_ptr<CDbConnection>& conn, const CMissingSchema& missing);
