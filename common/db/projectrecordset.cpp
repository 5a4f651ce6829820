/*
 * Passes a recordset's table check on to AddMissingProjectTables and returns its result.
 */
#include "common/db/projectrecordset.h"

#include "common/db/schema.h"

bool CProjectRecordset::CheckTables(const std::shared_ptr<CDbConnection>& conn) const {
  return AddMissingProjectTables(conn);
}
