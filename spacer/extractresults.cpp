/*
 * Reads, appends to, clears and sums up the spacer results table, and shapes the summary and the
 * row list for display. Loading and clearing turn a database failure into false with an error
 * text, while appending lets the exception reach its caller. The summary can be made straight from
 * the database or from rows already loaded; both ways feed AddToSummary, which needs the rows in
 * floor and part order. The list functions work on values in memory and open no database.
 */
#include "spacer/extractresults.h"

#include <algorithm>
#include <cstdio>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/spacertables.h"
#include "common/db/startcheck.h"
#include "common/platform/files.h"

namespace {

// The database file, empty when the program folder has none.
std::string SpacerDatabase(const std::string& programFolder) {
  // The name is matched without regard to case, so a file spelled "spacer.mdb" is found on a
  // case-sensitive file system too.
  const std::string path = rbfs::ResolveCaseInsensitive(programFolder, kSpacerDbFile);
  return rbfs::Exists(path) ? path : std::string();
}

// Takes 64 bits so that it serves the sums as well as the 32-bit columns.
std::string Number(std::int64_t value) { return std::to_string(value); }

}  // namespace

bool LoadExtractRows(const std::string& programFolder, EExtractOrder order,
                     std::vector<CExtractRow>* rows, std::string* error) {
  rows->clear();
  if (error) error->clear();
  // Tested before the recordset opens, so that a missing file is not reported as a database fault.
  if (SpacerDatabase(programFolder).empty()) return true;
  CCtrlDBExtract rs;
  rs.m_strFolder = programFolder;
  rs.m_strSort = order == EExtractOrder::ByFloorAndPart ? "[FloorValue],[PartCode]" : "[RcdNo]";
  try {
    CRecordsetOpen<CCtrlDBExtract> open(rs);
    // The count only sizes the vector; the loop itself ends at IsEOF.
    rows->reserve(static_cast<size_t>(rs.GetRecordCount()));
    for (; !rs.IsEOF(); rs.MoveNext()) {
      CExtractRow& r = rows->emplace_back();
      r.RcdNo = rs.m_RcdNo;
      r.PartCode = rs.m_PartCode;
      // The texts are moved out of the recordset's fields, which are not read again for this row.
      r.PartName = std::move(rs.m_PartName);
      r.FloorValue = rs.m_FloorValue;
      r.FloorName = std::move(rs.m_FloorName);
      r.Mark = std::move(rs.m_Mark);
      r.Type = rs.m_Type;
      r.TypeName = std::move(rs.m_TypeName);
      r.Format = std::move(rs.m_Format);
      r.Multiple = rs.m_Multiple;
      r.Piece = rs.m_Piece;
      r.PieceSum = rs.m_PieceSum;
      r.ThickNess = rs.m_ThickNess;
    }
  } catch (const CDBException& e) {
    // A fault can come after some rows were read; those are dropped so that the caller does not
    // show part of a table.
    rows->clear();
    if (error) *error = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Other);
    return false;
  }
  return true;
}

// The rows come by value because their texts are moved into the recordset. Their own RcdNo is
// ignored and replaced by a new number.
void AppendExtractRows(const std::string& programFolder, std::vector<CExtractRow> rows) {
  CCtrlDBExtract rs;
  rs.m_strFolder = programFolder;
  CTransaction tx(rs.Connection());
  // The last number is read inside the transaction, so a concurrent save cannot take it too; a
  // damaged one raises and nothing is written.
  const std::int64_t last = LargestStoredNumber(rs, tx.Connection(), "[RcdNo]");
  // A last number of 41 gives 42, and one below zero counts as 0 and gives 1. The upper bound
  // keeps this addition within 32 bits.
  std::int32_t next = static_cast<std::int32_t>(std::clamp<std::int64_t>(last, 0, INT32_MAX - 1)) + 1;
  // Only appends: the snapshot needs none of the existing rows.
  rs.SetFilter("0 = 1");
  CRecordsetOpen<CCtrlDBExtract> open(rs);
  for (CExtractRow& r : rows) {
    rs.AddNew();
    rs.m_RcdNo = next++;
    rs.m_PartCode = r.PartCode;
    rs.m_PartName = std::move(r.PartName);
    rs.m_FloorValue = r.FloorValue;
    rs.m_FloorName = std::move(r.FloorName);
    rs.m_Mark = std::move(r.Mark);
    rs.m_Type = r.Type;
    rs.m_TypeName = std::move(r.TypeName);
    rs.m_Format = std::move(r.Format);
    rs.m_Multiple = r.Multiple;
    rs.m_Piece = r.Piece;
    rs.m_PieceSum = r.PieceSum;
    rs.m_ThickNess = r.ThickNess;
    rs.Update();
  }
  // An exception before this point leaves the transaction uncommitted, so none of the new rows
  // stay.
  tx.Commit();
}

bool ClearExtractRows(const std::string& programFolder, std::string* error) {
  if (error) error->clear();
  if (SpacerDatabase(programFolder).empty()) return true;
  CCtrlDBExtract rs;
  rs.m_strFolder = programFolder;
  try {
    // Declared inside the try block, so it has ended before the catch block builds the error text.
    CTransaction tx(rs.Connection());
    tx.Connection().Exec("DELETE FROM [Extract]");
    tx.Commit();
  } catch (const CDBException& e) {
    if (error) *error = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Other);
    return false;
  }
  return true;
}

namespace {

// Adds one row to the summary; a floor or part other than the current group's starts a new
// group, named by `names` (called only then).
template <class Names>
void AddToSummary(CSpacerSummary& summary, std::int32_t floor, std::int32_t part,
                  std::int32_t kind, std::int64_t pieceSum, Names&& names) {
  // Compares with the last group alone: rows of floors 1, 2, 1 make three groups. The pointer is
  // null until the first row has opened a group.
  CSpacerSummaryGroup* current = summary.Groups.empty() ? nullptr : &summary.Groups.back();
  if (!current || floor != current->FloorValue || part != current->PartCode) {
    // Adding a group can move the vector's storage, so the pointer is taken afresh from the new
    // element.
    current = &summary.Groups.emplace_back();
    current->FloorValue = floor;
    current->PartCode = part;
    names(*current);
  }
  // Comes after the group is opened, so a row of an unknown kind still shows its floor and part,
  // and before the kind is used as an index.
  if (kind < 0 || kind >= kSpacerKindCount) return;
  const auto k = static_cast<size_t>(kind);
  current->Sum[k] += pieceSum;
  // Set even when the pieces are 0, so such a kind shows "0" and not an empty cell.
  current->Has[k] = true;
  summary.Totals[k] += pieceSum;
}

}  // namespace

bool LoadExtractSummary(const std::string& programFolder, CSpacerSummary* summary,
                        std::string* error) {
  *summary = {};
  if (error) error->clear();
  const std::string path = SpacerDatabase(programFolder);
  if (path.empty()) return true;
  try {
    // Each value is read checked: a damaged one fails the read, named, never summed as 0.
    auto conn = CDbConnection::Get(path);
    // Not opened here; it goes with its folder to the column reader, and the rows come from the
    // statement below.
    CCtrlDBExtract rs;
    rs.m_strFolder = programFolder;
    // The order of these columns fixes the indexes 0 to 5 used in the loop.
    const CColumnReader r(rs, *conn,
                          {"[FloorValue]", "[PartCode]", "[Type]", "[PieceSum]", "[FloorName]",
                           "[PartName]"});
    // rowid settles ties, so a group takes its names from the row that was stored first.
    CStatement& st = conn->Prepare(r.Select() + " ORDER BY [FloorValue], [PartCode], rowid");
    CStatementReset reset(st);
    while (st.Step())
      AddToSummary(*summary, r.Int(st, 0), r.Int(st, 1), r.Int(st, 2), r.Int(st, 3),
                   [&](CSpacerSummaryGroup& g) {
                     // Runs while the statement stands on the group's first row; the names of
                     // later rows are not read.
                     g.FloorName = r.Text(st, 4);
                     g.PartName = r.Text(st, 5);
                   });
  } catch (const CDBException& e) {
    *summary = {};
    if (error) *error = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Other);
    return false;
  }
  return true;
}

CSpacerSummary SummariseExtract(const std::vector<CExtractRow>& rows) {
  CSpacerSummary summary;
  for (const CExtractRow& r : rows)
    AddToSummary(summary, r.FloorValue, r.PartCode, r.Type, r.PieceSum,
                 [&](CSpacerSummaryGroup& g) {
                   g.FloorName = r.FloorName;
                   g.PartName = r.PartName;
                 });
  return summary;
}

CListTable SummaryList(const CSpacerSummary& summary, const CSpacerApp& app) {
  CListTable list;
  list.Headings = {"階層", "部位"};
  for (int k = 0; k < kSpacerKindCount; ++k) list.Headings.push_back(app.m_strKindName[k]);
  // Two more than the groups, for the sub-header and the totals.
  list.Rows.reserve(summary.Groups.size() + 2);
  // Nine cells: two for floor and part, then one for each of the seven kinds in heading order. A
  // change to the kinds has to change this row too.
  list.Rows.push_back(
      {"", "", "H200以上", "50-60-70-他", "40.50.60.70", "", "H30・40", "バー型", "H50・60"});
  for (const CSpacerSummaryGroup& g : summary.Groups) {
    std::vector<std::string> row{g.FloorName, g.PartName};
    for (int k = 0; k < kSpacerKindCount; ++k)
      row.push_back(g.Has[k] ? Number(g.Sum[k]) : std::string());
    list.Rows.push_back(std::move(row));
  }
  std::vector<std::string> totals{"", "合計"};
  // The totals have no empty cells: a kind without rows shows 0 here.
  for (int k = 0; k < kSpacerKindCount; ++k) totals.push_back(Number(summary.Totals[k]));
  list.Rows.push_back(std::move(totals));
  return list;
}

CListTable AllRowsList(const std::vector<CExtractRow>& rows) {
  CListTable list;
  // The cells below and the widths in AllRowsColumnWidths follow this order.
  list.Headings = {"番号", "コード", "部位名称", "階層", "階層名称", "符号", "型",
                   "型名称", "サイズ", "倍数", "個数", "総数", "厚み"};
  list.Rows.reserve(rows.size());
  for (const CExtractRow& r : rows) {
    char number[16];
    // Number 7 becomes "0007", and 12345 keeps its five digits. The longest 32-bit value has 11
    // characters with its sign, so 16 bytes suffice.
    std::snprintf(number, sizeof number, "%04d", r.RcdNo);
    list.Rows.push_back({number, Number(r.PartCode), r.PartName, Number(r.FloorValue),
                         r.FloorName, r.Mark, Number(r.Type), r.TypeName, r.Format,
                         Number(r.Multiple), Number(r.Piece), Number(r.PieceSum),
                         Number(r.ThickNess)});
  }
  return list;
}

std::vector<int> AllRowsColumnWidths() {
  // The two columns of width 5 hold the part and type codes, whose names stand in the column to
  // their right.
  return {50, 5, 100, 50, 100, 100, 5, 120, 220, 50, 50, 50, 50};
}
