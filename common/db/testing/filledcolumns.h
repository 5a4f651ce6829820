#pragma once
// Test support: rows a test inserts with only the columns it cares about, completed as every
// writer of the suite stores them, so a NULL left in a column declared always filled
// (kAlwaysFilled) is not read as damage.
#include <string>

#include "common/db/database.h"
#include "common/db/procdata.h"
#include "common/db/recordset.h"

namespace dbtest {

// Sets every always-filled column of `rs`'s table that holds NULL to 0, in every row.
inline void FillAsWritten(CDbConnection& db, CRecordset& rs) {
  std::string sets;
  for (const CFieldDef& d : rs.Describe())
    if (d.filled) sets += (sets.empty() ? "" : ", ") + d.name + " = COALESCE(" + d.name + ", 0)";
  if (!sets.empty()) db.Exec("UPDATE " + rs.GetDefaultSQL() + " SET " + sets);
}

template <class T>
void FillAsWritten(CDbConnection& db) {
  T rs;
  FillAsWritten(db, rs);
}

}  // namespace dbtest
