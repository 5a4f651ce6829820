#pragma once
// Test support: rows a test inserts with only the columns it cares about, completed as every
// writer of the suite stores them, so a NULL left in an always filled column (`columnrules.h`)
// is not read as damage.
#include <set>
#include <string>

#include "common/db/database.h"
#include "common/db/procdata.h"
#include "common/db/recordset.h"
#include "common/db/schema.h"

namespace dbtest {

// Sets every always-filled column of `rs`'s table that holds NULL to 0 (to its least value where
// it has one: 1 for a number that names something), in every row (a column the table lacks, as an
// older layout a test builds, is left out).
inline void FillAsWritten(CDbConnection& db, CRecordset& rs) {
  std::set<std::string> present;
  {
    CStatement st(db.Handle(), "SELECT name FROM pragma_table_info(?)");
    st.Bind(1, CDbValue{rs.BareTableName()});
    while (st.Step()) present.insert("[" + st.ColumnText(0) + "]");
  }
  std::string sets;
  for (const CFieldDef& d : rs.Describe())
    if (d.filled && present.count(d.name))
      sets += (sets.empty() ? "" : ", ") + d.name + " = COALESCE(" + d.name + ", " +
              std::to_string(d.least.value_or(0)) + ")";
  if (!sets.empty()) db.Exec("UPDATE " + rs.GetDefaultSQL() + " SET " + sets);
}

template <class T>
void FillAsWritten(CDbConnection& db) {
  T rs;
  FillAsWritten(db, rs);
}

// The same for every table of the control and project databases that `db` holds.
inline void FillEveryTableAsWritten(CDbConnection& db) {
  for (const auto& tables : {ControlDatabaseTables(), ProjectDatabaseTables()})
    for (const auto& make : tables) {
      const auto rs = make();
      if (db.TableExists(rs->BareTableName())) FillAsWritten(db, *rs);
    }
}

}  // namespace dbtest
