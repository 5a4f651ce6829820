#include "fabbook/fabbookcommands.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/procdata.h"
#include "common/db/startcheck.h"
#include "common/platform/text.h"
#include "common/rebar/procdatasave.h"

namespace {

// The rows of app.Lines named by `rows`, ascending and each once; rows outside the list are left
// out.
std::vector<int> ValidRows(const CFabBookApp& app, const std::vector<int>& rows) {
  std::set<int> sorted;
  for (int r : rows)
    if (r >= 0 && r < static_cast<int>(app.Lines.size())) sorted.insert(r);
  return {sorted.begin(), sorted.end()};
}

}  // namespace

// ---- copy ----

CFabBookLine CopyOfLine(const CFabBookApp& app, const CFabBookLine& source,
                        const CCopyTarget& target) {
  CFabBookLine copy = source;
  copy.RcdNo = 0;
  if (target.apply) {
    if (target.floor >= 0) copy.FloorIndex = target.floor;
    if (target.partPosition >= 0 && target.partPosition < static_cast<int>(app.Parts.size()))
      copy.PartCode = app.Parts[static_cast<std::size_t>(target.partPosition)].Code;
  }
  return copy;
}

bool CopyFabBookLines(CFabBookApp& app, const std::vector<int>& rows, const CCopyTarget& target,
                      std::int32_t& base, int* copied, std::string* error) {
  if (copied) *copied = 0;
  const std::vector<int> sources = ValidRows(app, rows);
  if (sources.empty()) return true;
  CProcDataArray copies;
  copies.reserve(sources.size());
  for (int r : sources)
    copies.push_back(CopyOfLine(app, app.Lines[static_cast<std::size_t>(r)], target));
  std::int32_t last = base;
  // Copies are lines entered by hand, whatever line they were made from.
  if (!SaveHandLines(app.ProjectFolder, copies, last, error)) return false;
  // The save numbered the copies in order, ending at `last`.
  std::int32_t number = last - static_cast<std::int32_t>(copies.size());
  for (CFabBookLine& copy : copies) {
    copy.RcdNo = ++number;
    app.Lines.push_back(std::move(copy));
  }
  base = last;
  if (copied) *copied = static_cast<int>(sources.size());
  return true;
}

// ---- delete ----

EFabWrite DeleteFabBookLines(CFabBookApp& app, const std::vector<int>& rows, int* deleted,
                             std::string* error) {
  if (deleted) *deleted = 0;
  const std::vector<int> doomed = ValidRows(app, rows);
  if (doomed.empty()) return EFabWrite::Done;
  try {
    CCtrlDBProcData rs;
    rs.m_strFolder = app.ProjectFolder;
    if (rs.GetDefaultConnect().empty()) throw CDBException("no project folder");
    // Through the recordset's connection, so an older project gets its missing tables first.
    const auto conn = rs.Connection();
    CTransaction tx(conn);
    // Every chosen line is looked for inside the write: when one went or changed since it was
    // listed, none is deleted, so no row another program stored under a listed number goes.
    std::vector<CFabBookLine> chosen;
    chosen.reserve(doomed.size());
    for (const int row : doomed) chosen.push_back(app.Lines[static_cast<std::size_t>(row)]);
    std::vector<std::int64_t> rowids;
    if (!FindListedRows(*conn, chosen, rowids)) return EFabWrite::Changed;
    const std::string sql = "DELETE FROM " + rs.GetDefaultSQL() + " WHERE rowid = ?";
    for (const std::int64_t rowid : rowids) conn->Exec(sql, {rowid});
    // A deleted line takes its hand mark with it, in the same write.
    std::vector<std::int64_t> numbers;
    numbers.reserve(chosen.size());
    for (const CFabBookLine& line : chosen) numbers.push_back(line.RcdNo);
    DeleteHandMarks(*conn, numbers);
    tx.Commit();
  } catch (const CDBException& e) {
    if (error) *error = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
    return EFabWrite::Failed;
  }
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
    app.Lines.erase(app.Lines.begin() + *it);
  if (deleted) *deleted = static_cast<int>(doomed.size());
  return EFabWrite::Done;
}

// ---- arbitrary code ----

std::int32_t AnyCodeOfText(const std::string& text) {
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

bool SaveSystemAnyCode(const std::string& projectFolder, std::int32_t code, std::string* error) {
  try {
    CCtrlDBAnyCode rs;
    rs.m_strFolder = projectFolder;
    const std::string path = rs.GetDefaultConnect();
    if (path.empty()) throw CDBException("no project folder");
    const auto conn = rs.Connection();
    CTransaction tx(conn);
    CRecordsetOpen<CCtrlDBAnyCode> open(rs);
    if (!rs.CanUpdate()) {
      if (error) *error = rbdb::ProjectUnwritableReason(conn->Path(), "[AnyCode] cannot be written");
      return false;
    }
    if (!open) throw CDBException("[AnyCode] cannot be written");
    if (rs.IsEOF())
      rs.AddNew();
    else
      rs.Edit();
    rs.m_AnyCode = code;
    if (!rs.Update()) throw CDBException("[AnyCode] was not written");
    tx.Commit();
    return true;
  } catch (const CDBException& e) {
    if (error) *error = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
    return false;
  }
}

// ---- joint material ----

std::vector<CJointItem> JointMaterialItems(const CFabBookApp& app) {
  std::vector<CJointItem> items{{"未指定", -1}};
  for (int i = 0; i < kFabStockSlots; ++i) {
    const CStockLengthEntry& s = app.StockLengths[static_cast<std::size_t>(i)];
    if (s.Flag != 0) items.push_back({rbtext::Format("%5d mm", s.Length), i});
  }
  return items;
}

int JointItemOfSlot(const std::vector<CJointItem>& items, std::int32_t slot) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].slot == slot) return static_cast<int>(i);
  return -1;
}
