#pragma once
// Test support: what a read costs, counted in the steps SQLite's virtual machine takes instead
// of timed.
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "common/db/database.h"

namespace rbdbtest {

// The steps the statements of `db` whose text begins with `prefix` took since the last call for
// them, whose counts it sets back to 0.
inline std::int64_t TakeVmSteps(CDbConnection& db, const std::string& prefix) {
  std::int64_t steps = 0;
  for (sqlite3_stmt* st = sqlite3_next_stmt(db.Handle(), nullptr); st;
       st = sqlite3_next_stmt(db.Handle(), st)) {
    const char* sql = sqlite3_sql(st);
    if (sql && std::strncmp(sql, prefix.c_str(), prefix.size()) == 0)
      steps += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
  }
  return steps;
}

}  // namespace rbdbtest
