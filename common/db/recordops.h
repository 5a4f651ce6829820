#pragma once
// Whole-record operations shared by the registration and section tables: load and save of one
// numbered row, the last number in use, deletion of a registration's child rows and emptying a
// table. Each table class supplies InitRecord, GetRecord and SetRecord for its own record type
// and a member m_RcdNo; these templates give the rest one behaviour everywhere.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "common/db/database.h"
#include "common/db/recordset.h"

namespace rbdb {

// Closes the recordset on every way out of a scope, exceptions included.
class CCloseOnExit {
 public:
  explicit CCloseOnExit(CRecordset& rs) : m_rs(rs) {}
  ~CCloseOnExit() { m_rs.Close(); }
  CCloseOnExit(const CCloseOnExit&) = delete;
  CCloseOnExit& operator=(const CCloseOnExit&) = delete;

 private:
  CRecordset& m_rs;
};

// One step of a class's record transfer, listed once for both directions: the record field into
// the column member when toRow is set, the member into the field otherwise.
template <class T>
void Copy(bool toRow, T& member, T& field) {
  if (toRow)
    member = field;
  else
    field = member;
}
template <class T, std::size_t N>
void Copy(bool toRow, T (&members)[N], T (&fields)[N]) {
  for (std::size_t i = 0; i < N; ++i) Copy(toRow, members[i], fields[i]);
}

// Opens the recordset with its current filter and sort; one that is open already is read again,
// so a new filter always takes effect.
inline bool OpenFresh(CRecordset& rs) {
  if (rs.IsOpen()) {
    rs.Requery();
    return true;
  }
  return rs.Open();
}

// Filters the recordset to the rows of registration n; the read checks the column's numbers
// first (RaiseIfNumbersDamaged), so an entry that belongs to no registration is told.
inline void FilterByRcdNo(CRecordset& rs, std::int32_t n) {
  rs.SetFilter("[RcdNo] = ?", {std::int64_t{n}});
}

// Resets the record, numbers it n and fills it from the row "[RcdNo]" = n. False when no row
// matches (the record keeps its reset values and the number n) or the record is null.
template <class Rs, class Rec>
bool LoadNumbered(Rs& rs, std::int32_t n, Rec* rec) {
  if (!rec) return false;
  rs.InitRecord(rec);
  rec->RcdNo = n;
  FilterByRcdNo(rs, n);
  if (!OpenFresh(rs)) return false;
  CCloseOnExit close(rs);
  if (rs.IsEOF()) return false;
  rs.GetRecord(rec);
  return true;
}

// Numbers the record n and writes it over the row "[RcdNo]" = n, adding the row when there is
// none. Returns the result of the write.
template <class Rs, class Rec>
bool SaveNumbered(Rs& rs, std::int32_t n, Rec* rec) {
  if (!rec) return false;
  rec->RcdNo = n;
  FilterByRcdNo(rs, n);
  if (!OpenFresh(rs)) return false;
  CCloseOnExit close(rs);
  if (rs.IsEOF())
    rs.AddNew();
  else
    rs.Edit();
  rs.SetRecord(rec);
  return rs.Update();
}

// "[RcdNo]" of the last row in the order of the caller's own filter and sort; 0 for an empty set.
template <class Rs>
std::int32_t LastRcdNo(Rs& rs) {
  if (!OpenFresh(rs)) return 0;
  CCloseOnExit close(rs);
  if (rs.IsEOF()) return 0;
  rs.MoveLast();
  return rs.m_RcdNo;
}

// Calls `row()` on every row of the registration n, in table order, with the row in the
// recordset's members; the rows are read as the query steps, without a snapshot (a batch reads
// every member's rows this way), and the recordset is left closed. Raises CDBException when the
// table cannot be read.
template <class Fn>
bool ForEachRowOf(CRecordset& rs, std::int32_t n, Fn row) {
  FilterByRcdNo(rs, n);
  rs.m_strSort.clear();
  rs.Close();
  rs.ScanRows(row);
  return true;
}

// Opens the table for appending only (no rows are read) and runs `append`, which adds the rows,
// in one transaction. False when the table cannot be opened or updated (a read-only database).
template <class Fn>
bool AppendInTransaction(CRecordset& rs, Fn append) {
  rs.SetFilter("0");
  if (!OpenFresh(rs)) return false;
  CCloseOnExit close(rs);
  if (!rs.CanUpdate()) return false;
  CTransaction tx(rs.Connection());
  append();
  tx.Commit();
  return true;
}

// Runs `read` and gives its result as a bool (true for a read of no result); a read that raises
// CDBException gives what `failed`(the exception) gives.
template <class Fn, class Failed>
bool ReadResultOr(Fn read, Failed failed) {
  try {
    if constexpr (std::is_void_v<decltype(read())>) {
      read();
      return true;
    } else {
      return static_cast<bool>(read());
    }
  } catch (const CDBException& e) {
    return failed(e);
  }
}

// Deletes every row of the registration n in one transaction.
void DeleteRowsOf(CRecordset& rs, std::int32_t n);

// Deletes every row of the table in one transaction. Raises CDBException when the table cannot
// be read or a row cannot be deleted; the table is then left as it was.
void DeleteAllRows(CRecordset& rs);

}  // namespace rbdb
