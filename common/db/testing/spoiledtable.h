#pragma once
// A table spoiled the ways a read of it fails, for the tests that pin what a reader tells then:
// a damaged value, a dropped table, another program's lock (held until Release), and the no-row
// case, which is no fault. The connection given has run its table check already (a check would
// add a dropped table back), so the reads under test see the table as spoiled.
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "common/db/database.h"
#include "common/db/dbfault.h"

namespace dbtest {

enum class ETableFault { DamagedValue, DroppedTable, Lock, NoRow, DroppedColumn };

struct CTableFaultCase {
  const char* name;
  ETableFault fault;
  const char* says;  // a part of the reason told (rbdb::DatabaseFaultReason); none for no row
};

inline constexpr CTableFaultCase kTableFaults[] = {
    {"a damaged value", ETableFault::DamagedValue, "の値が壊れています"},
    {"a dropped table", ETableFault::DroppedTable, "がありません"},
    {"another program's lock", ETableFault::Lock, kReasonBusy},
    {"no row", ETableFault::NoRow, nullptr},
};

class CSpoiledTable {
 public:
  // Spoils `table` ("[PartWall]") of the database `path` open as `db`: a damaged value writes a
  // text into the integer `column` of every row, a dropped column drops `column`; a lock holds the whole file exclusively from a
  // second connection, `db` waiting 50 ms for it.
  CSpoiledTable(std::shared_ptr<CDbConnection> db, std::string path, ETableFault fault,
                const std::string& table, const std::string& column = {})
      : m_db(std::move(db)), m_path(std::move(path)) {
    switch (fault) {
      case ETableFault::DamagedValue:
        m_db->Exec("UPDATE " + table + " SET " + column + " = 'x'");
        break;
      case ETableFault::DroppedTable:
        m_db->Exec("DROP TABLE " + table);
        break;
      case ETableFault::DroppedColumn:
        m_db->Exec("ALTER TABLE " + table + " DROP COLUMN " + column);
        break;
      case ETableFault::NoRow:
        m_db->Exec("DELETE FROM " + table);
        break;
      case ETableFault::Lock:
        m_db->SetBusyTimeout(50);
        if (sqlite3_open(m_path.c_str(), &m_other) == SQLITE_OK)
          sqlite3_exec(m_other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        break;
    }
  }
  CSpoiledTable(const CSpoiledTable&) = delete;
  CSpoiledTable& operator=(const CSpoiledTable&) = delete;
  ~CSpoiledTable() { Release(); }

  // Ends the lock; the other faults stay.
  void Release() {
    if (m_other == nullptr) return;
    sqlite3_exec(m_other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_other);
    m_other = nullptr;
    m_db->SetBusyTimeout(CDbConnection::kBusyTimeoutMs);
  }
  const std::string& Path() const { return m_path; }

 private:
  std::shared_ptr<CDbConnection> m_db;
  std::string m_path;
  sqlite3* m_other = nullptr;
};

// A copy of a database file as it stands, put back by Restore so that each case of a table starts
// from the same file; every connection is closed before either copy.
class CKeptDatabase {
 public:
  explicit CKeptDatabase(std::string path) : m_path(std::move(path)), m_kept(m_path + ".kept") {
    CDbConnection::ReleaseAll();
    std::filesystem::copy_file(m_path, m_kept, std::filesystem::copy_options::overwrite_existing);
  }
  void Restore() const {
    CDbConnection::ReleaseAll();
    std::filesystem::copy_file(m_kept, m_path, std::filesystem::copy_options::overwrite_existing);
  }

 private:
  std::string m_path, m_kept;
};

}  // namespace dbtest
