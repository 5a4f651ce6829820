#include "common/db/recordops.h"

namespace rbdb {

void DeleteRowsOf(CRecordset& rs, std::int32_t n) {
  rs.Close();  // its snapshot would no longer match the table
  auto conn = rs.Connection();
  CTransaction tx(conn);
  conn->Exec("DELETE FROM " + rs.GetDefaultSQL() + " WHERE [RcdNo] = ?", {std::int64_t{n}});
  tx.Commit();
}

void DeleteAllRows(CRecordset& rs) {
  rs.Close();
  auto conn = rs.Connection();
  CTransaction tx(conn);
  conn->Exec("DELETE FROM " + rs.GetDefaultSQL(), {});
  tx.Commit();
}

}  // namespace rbdb
