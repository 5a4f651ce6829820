#pragma once
// A table left unreadable in one of the ways a reader meets: a stored value of no column's kind,
// a column of the table's first layout lost, the table dropped, or the file held by another
// program past the wait; and the table without a row, which is no fault. Readers' tests arrange
// each case with it (a table of them: kTableFaults) and check the fault text says what it must
// (Says, UnreadableHead), each case on the files as made (CMadeDatabases). The connection the
// suite caches for the file is the one spoiled: it has run its table check already, so a dropped
// table stays dropped for the reads under test.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "common/db/database.h"
#include "common/db/dbfault.h"
#include "common/db/settingread.h"
#include "common/platform/text.h"

namespace dbtest {

enum class ETableFault { DamagedValue, LostColumn, DroppedTable, Lock, NoRow };

inline const char* TableFaultName(ETableFault fault) {
  switch (fault) {
    case ETableFault::DamagedValue: return "a damaged value";
    case ETableFault::LostColumn: return "a lost column";
    case ETableFault::DroppedTable: return "a dropped table";
    case ETableFault::Lock: return "another program's lock";
    case ETableFault::NoRow: return "no row";
  }
  return "";
}

// The usual table of cases: three faults and the table without a row; `says` is a part of the
// reason told (rbdb::DatabaseFaultReason), none for no row.
struct CTableFaultCase {
  const char* name;
  ETableFault fault;
  const char* says;
};
inline constexpr CTableFaultCase kTableFaults[] = {
    {"a damaged value", ETableFault::DamagedValue, "の値が壊れています"},
    {"a dropped table", ETableFault::DroppedTable, "がありません"},
    {"another program's lock", ETableFault::Lock, kReasonBusy},
    {"no row", ETableFault::NoRow, nullptr},
};

// The head of kMsgSettingUnreadable for `setting` of the database file `path`: the file on a line
// of its own, or at the head of a reason that names a table of it.
inline std::string UnreadableHead(const char* setting, const std::string& path) {
  return std::string(setting) + "を読めません。\n" + path;
}

// Leaves `table` ("[FontInfoA]") of the database file `path` unreadable as `fault` says;
// `column` ("[lfHeight]") is the damaged or lost one. A damaged value is a blob, neither number
// nor text, in every row of the table (one row added to an empty table). The lock is held until
// Release or the end of the object.
class CTableFault {
 public:
  CTableFault(ETableFault fault, std::string path, std::string table, std::string column = {})
      : m_fault(fault), m_path(std::move(path)), m_table(std::move(table)),
        m_column(std::move(column)) {
    m_db = CDbConnection::Get(m_path);
    switch (fault) {
      case ETableFault::DamagedValue:
        if (std::get<std::int64_t>(m_db->QueryValue("SELECT COUNT(*) FROM " + m_table)) == 0)
          m_db->Exec("INSERT INTO " + m_table + " (" + m_column + ") VALUES (X'FF00')");
        else
          m_db->Exec("UPDATE " + m_table + " SET " + m_column + " = X'FF00'");
        break;
      case ETableFault::LostColumn:
        m_db->Exec("ALTER TABLE " + m_table + " DROP COLUMN " + m_column);
        break;
      case ETableFault::DroppedTable: m_db->Exec("DROP TABLE " + m_table); break;
      case ETableFault::NoRow: m_db->Exec("DELETE FROM " + m_table); break;
      case ETableFault::Lock:
        m_db->SetBusyTimeout(50);
        if (sqlite3_open(m_path.c_str(), &m_other) == SQLITE_OK)
          sqlite3_exec(m_other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        break;
    }
  }
  ~CTableFault() { Release(); }
  CTableFault(const CTableFault&) = delete;
  CTableFault& operator=(const CTableFault&) = delete;

  // Ends another program's hold of the file.
  void Release() {
    if (!m_other) return;
    sqlite3_exec(m_other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_other);
    m_other = nullptr;
    m_db->SetBusyTimeout(CDbConnection::kBusyTimeoutMs);
  }

  const std::string& Path() const { return m_path; }

  // What the fault text says of the cause (nothing for no row).
  std::string Says() const {
    switch (m_fault) {
      case ETableFault::DamagedValue:
        return "の列 " + m_column + " の値が壊れています";
      case ETableFault::LostColumn: return m_column;
      case ETableFault::DroppedTable: return rbtext::Format(kReasonMissingTable, m_table.c_str());
      case ETableFault::Lock: return kReasonBusy;
      case ETableFault::NoRow: return {};
    }
    return {};
  }

 private:
  ETableFault m_fault;
  std::string m_path, m_table, m_column;
  std::shared_ptr<CDbConnection> m_db;
  sqlite3* m_other = nullptr;
};

// Keeps a copy of each database file as it was made and puts it back on Reset, so each case of a
// table of cases starts from the files as made.
class CMadeDatabases {
 public:
  explicit CMadeDatabases(std::vector<std::string> files) : m_files(std::move(files)) {
    CDbConnection::ReleaseAll();
    for (const std::string& file : m_files)
      std::filesystem::copy_file(file, file + ".made",
                                 std::filesystem::copy_options::overwrite_existing);
  }
  void Reset() const {
    CDbConnection::ReleaseAll();
    for (const std::string& file : m_files)
      std::filesystem::copy_file(file + ".made", file,
                                 std::filesystem::copy_options::overwrite_existing);
  }

 private:
  std::vector<std::string> m_files;
};

}  // namespace dbtest
