#include "common/db/rowappender.h"

#include <string>
#include <typeinfo>
#include <unordered_map>

namespace {

// The insert of every declared column of the class of `rs`, built once per class and thread
// (keyed by the class's type object; a class seen twice across shared libraries only builds
// its text twice).
const std::string& InsertSql(CRecordset& rs) {
  thread_local std::unordered_map<const std::type_info*, std::string> built;
  std::string& sql = built[&typeid(rs)];
  if (sql.empty()) sql = InsertRowsSql(rs);
  return sql;
}

}  // namespace

std::string InsertRowsSql(CRecordset& rs, std::size_t rows) {
  std::string cols, row;
  for (const CFieldDef& d : rs.Describe()) {
    cols += (cols.empty() ? "" : ", ") + d.name;
    row += row.empty() ? "(?" : ", ?";
  }
  row += ")";
  std::string sql = "INSERT INTO " + rs.GetDefaultSQL() + " (" + cols + ") VALUES ";
  for (std::size_t r = 0; r < rows; ++r) sql += (r ? ", " : "") + row;
  return sql;
}

CRowAppender::CRowAppender(CRecordset& rs, CDbConnection& conn)
    : m_rs(rs), m_stmt(conn.Prepare(InsertSql(rs))) {}

void CRowAppender::Append() {
  // The reset clears the bindings, also when the step fails, so no text bound without a copy
  // outlives its member.
  CStatementReset reset(m_stmt);
  CFieldExchange fx(CFieldExchange::EOp::Bind);
  fx.m_stmt = &m_stmt;
  m_rs.DoFieldExchange(fx);
  while (m_stmt.Step()) {
  }
}
