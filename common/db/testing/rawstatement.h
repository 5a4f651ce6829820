// A statement on SQLite's own interface for benchmarks' floors, which call nothing of the
// suite's between SQLite and their values.
#pragma once

#include <sqlite3.h>

#include <string>

#include "common/db/dbexception.h"

namespace rbdbtest {

// Prepared from `sql` (raising CDBException with SQLite's text when it cannot be), finalized at
// scope end.
struct CRawStatement {
  sqlite3_stmt* st = nullptr;
  CRawStatement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw CDBException(sqlite3_errmsg(db));
  }
  ~CRawStatement() { sqlite3_finalize(st); }
  CRawStatement(const CRawStatement&) = delete;
  CRawStatement& operator=(const CRawStatement&) = delete;
};

}  // namespace rbdbtest
