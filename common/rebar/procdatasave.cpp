#include "common/rebar/procdatasave.h"

#include <algorithm>
#include <cstdint>
#include <variant>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/procdata.h"
#include "common/db/rowappender.h"
#include "common/rebar/plausible.h"
#include "common/rebar/rounding.h"

bool SaveToProcData(const std::string& projectFolder, const CProcDataArray& lines,
                    std::int32_t& lastRcdNo, std::string* error) {
  CProcDataNumbering numbering;
  numbering.LastRcdNo = lastRcdNo;
  if (!SaveToProcData(projectFolder, lines, numbering, error)) return false;
  lastRcdNo = numbering.LastRcdNo;
  return true;
}

namespace {

bool SaveLines(const std::string& projectFolder, const std::shared_ptr<CDbConnection>& projectDb,
               const CProcDataArray& lines, CProcDataNumbering& numbering, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (lines.empty()) return fail("no lines to save");
  if (std::string why = CheckFabLines(lines); !why.empty()) return fail(why);
  try {
    CCtrlDBProcData rs;
    rs.m_strFolder = projectFolder;
    if (projectDb) rs.UseConnection(projectDb);
    const auto conn = rs.Connection();
    // Rows are only added: nothing is read but the largest number, and each line goes through
    // the insert the connection keeps for the table.
    if (conn->IsReadOnly()) return fail("[ProcData] cannot be written");
    CTransaction tx(conn);
    const CDbValue max =
        numbering.LastRowId == 0
            ? conn->QueryValue("SELECT MAX([RcdNo]) FROM [ProcData]")
            : conn->QueryValue("SELECT MAX([RcdNo]) FROM [ProcData] WHERE rowid > ?",
                              {std::int64_t{numbering.LastRowId}});
    std::int32_t last = 0;
    if (const auto* n = std::get_if<std::int64_t>(&max)) last = ClampToInt32(*n);
    last = std::max(last, numbering.LastRcdNo);
    if (static_cast<std::int64_t>(last) + static_cast<std::int64_t>(lines.size()) > INT32_MAX)
      return fail("[RcdNo] would pass its column's largest number");
    CRowAppender append(rs, *conn);
    for (const CProcDataRecord& line : lines) {
      SetProcDataRow(rs, line);  // every column of the row
      rs.m_RcdNo = ++last;
      append.Append();
    }
    const std::int64_t rowId = conn->LastInsertRowId();
    tx.Commit();
    numbering.LastRcdNo = last;
    numbering.LastRowId = rowId;
    return true;
  } catch (const CDBException& e) {
    return fail(e.what());
  }
}

}  // namespace

bool SaveToProcData(const std::string& projectFolder, const CProcDataArray& lines,
                    CProcDataNumbering& numbering, std::string* error) {
  return SaveLines(projectFolder, nullptr, lines, numbering, error);
}

bool SaveToProcData(const std::shared_ptr<CDbConnection>& projectDb, const CProcDataArray& lines,
                    CProcDataNumbering& numbering, std::string* error) {
  return SaveLines({}, projectDb, lines, numbering, error);
}
