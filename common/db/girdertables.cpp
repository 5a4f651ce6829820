/*
 * Moves a girder run between caller arrays and four tables tied together by a run number. Each
 * recordset class binds columns to its members in DoFieldExchange. A child load filters by run,
 * turns the current row into a plain struct with CurrentRow and lets the matching ApplyRow
 * overload place it by Index. Saves set the bound members between AddNew or Edit and Update,
 * inside a transaction committed only after the recordset's scope has ended. Span rows and
 * extra-thickness rows fill different fields of the same CGirderSpanRecord array, so those two
 * loads can run in either order.
 */
#include "common/db/girdertables.h"

#include <algorithm>

#include "common/db/recordops.h"

namespace {

// Keeps the item loops inside the caller's array and turns a negative count into no items: with 50
// spans, 60 becomes 50 and -1 becomes 0.
int ClampCount(int count, size_t capacity) {
  return std::clamp(count, 0, static_cast<int>(capacity));
}

// The column name is pasted into the filter text because SQL cannot bind a name as a parameter, so
// `key` must stay a literal given by the callers here. The run number is bound.
void FilterByRun(CRecordset& rs, const char* key, std::int32_t n) {
  rs.SetFilter(std::string(key) + " = ?", {std::int64_t{n}});
}

// Copies every row of run n (its number in column `key`) into the caller's arrays; true when any
// row of the run was read.
template <class Rs, class Target>
bool LoadRunRows(Rs& rs, const char* key, std::int32_t n, Target target) {
  FilterByRun(rs, key, n);
  CRecordsetOpen<Rs> open(rs);
  if (!open) return false;
  bool any = false;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    // Set before the row is applied, so a run whose rows all lie outside the target array still
    // counts as found.
    any = true;
    // The type CurrentRow returns selects the ApplyRow overload, so another child table needs its
    // own row struct and overload.
    ApplyRow(rs.CurrentRow(), target);
  }
  return any;
}

// Writes items 0..count-1 over the rows of run n in table order, adding rows past the last;
// `fill(i, item)` sets the columns of the row being written. With `dropRest` the run's rows left
// over are deleted, otherwise they are kept.
template <class Rs, class Item, class Fill>
bool OverwriteRunRows(Rs& rs, const char* key, std::int32_t n, std::span<const Item> items,
                      int count, bool dropRest, Fill fill) {
  count = ClampCount(count, items.size());
  CTransaction tx(rs.Connection());
  FilterByRun(rs, key, n);
  {
    CRecordsetOpen<Rs> open(rs);
    if (!open) return false;
    // Rows are reused in the order they come, not matched by Index. With 5 stored rows and a count
    // of 3, three are edited and two are left for the step below; with 2 stored rows, two are
    // edited and the third item is added.
    for (int i = 0; i < count; ++i) {
      if (rs.IsEOF())
        rs.AddNew();
      else
        rs.Edit();
      // `fill` has to set every bound column, run number and Index included, because a reused row
      // may have held another position.
      fill(i, items[static_cast<size_t>(i)]);
      rs.Update();
      rs.MoveNext();
    }
    // The cursor now stands on the first row not overwritten, so the deletion meets only
    // leftovers.
    if (dropRest)
      for (; !rs.IsEOF(); rs.MoveNext()) rs.Delete();
  }
  tx.Commit();
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void CCtrlDBSingleGirder::DoFieldExchange(CFieldExchange& fx) {
  // The members of m_Head are bound directly, so one struct assignment moves a whole row:
  // LoadRecord copies it out and SaveRecord copies it in.
  fx.Long("[RcdNo]", m_Head.RcdNo);
  fx.Text("[GroupInfo]", m_Head.GroupInfo);
  fx.Int("[Floor]", m_Head.Floor);
  fx.Long("[Multiple]", m_Head.Multiple);
  fx.Int("[PartIndex]", m_Head.PartIndex);
  fx.Int("[Direction]", m_Head.Direction);
  fx.Int("[Continuous]", m_Head.Continuous);
  fx.Text("[StdMark]", m_Head.StdMark);
}

std::int32_t CCtrlDBSingleGirder::GetLastRcdNo() {
  const std::int64_t last = LargestStoredNumber(*this, *Connection(), "[RcdNo]");
  // Clamped while still 64 bits wide, so a larger stored number gives INT32_MAX instead of
  // wrapping in the cast, and a negative one gives 0.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(last, 0, INT32_MAX));
}

bool CCtrlDBSingleGirder::LoadRecord(std::int32_t n, CSingleGirderRecord* record) {
  SetFilter("[RcdNo] = ?", {std::int64_t{n}});
  CRecordsetOpen<CCtrlDBSingleGirder> open(*this);
  if (!open || IsEOF()) return false;
  // A null `record` turns the call into a plain test for whether the run exists.
  if (record) *record = m_Head;
  return true;
}

void CCtrlDBSingleGirder::SaveRecord(const CSingleGirderRecord& record) {
  CTransaction tx(Connection());
  SetFilter("[RcdNo] = ?", {std::int64_t{record.RcdNo}});
  {
    CRecordsetOpen<CCtrlDBSingleGirder> open(*this);
    if (!open) return;
    if (IsEOF())
      AddNew();
    else
      Edit();
    // The record's RcdNo is both the filter above and a stored column, so overwriting a found row
    // never changes its run number.
    m_Head = record;
    Update();
  }
  tx.Commit();
}

void CCtrlDBSingleGirder::DeleteByRcdNo(std::int32_t n) {
  // Removes the head row only; the run's rows in the child tables go through the DeleteByRcdNo of
  // their own classes.
  Connection()->Exec("DELETE FROM [SingleGirder] WHERE [RcdNo] = ?", {std::int64_t{n}});
}

// ---------------------------------------------------------------------------------------------

void CCtrlDBSingleGirderGirder::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[RcdNo]", m_RcdNo);
  fx.Int("[Index]", m_Index);
  fx.Text("[GirderMark]", m_GirderMark);
  fx.Long("[SpanLength]", m_SpanLength);
  fx.Int("[Gpos]", m_Gpos);
  fx.Long("[GposL]", m_GposL);
  fx.Long("[GposR]", m_GposR);
  fx.Long("[GirderLevel]", m_GirderLevel);
}

CGirderSpanRow CCtrlDBSingleGirderGirder::CurrentRow() const {
  // The Addition entries of this row stay at their zero defaults, since this table has no columns
  // for them.
  CGirderSpanRow row;
  row.RcdNo = m_RcdNo;
  row.Index = m_Index;
  row.Span.GirderMark = m_GirderMark;
  row.Span.SpanLength = m_SpanLength;
  row.Span.Gpos = m_Gpos;
  row.Span.GposL = m_GposL;
  row.Span.GposR = m_GposR;
  row.Span.GirderLevel = m_GirderLevel;
  return row;
}

void ApplyRow(const CGirderSpanRow& row, std::span<CGirderSpanRecord> spans) {
  // With 50 spans, Index 49 is accepted and 50 is skipped. The negative test matters as well: the
  // cast to size_t below would turn -1 into a huge index.
  if (row.Index < 0 || row.Index >= static_cast<int>(spans.size())) return;
  auto& s = spans[static_cast<size_t>(row.Index)];
  // Copied field by field on purpose: assigning row.Span whole would overwrite the span's Addition
  // entries, which come from another table, with zeros.
  s.GirderMark = row.Span.GirderMark;
  s.SpanLength = row.Span.SpanLength;
  s.Gpos = row.Span.Gpos;
  s.GposL = row.Span.GposL;
  s.GposR = row.Span.GposR;
  s.GirderLevel = row.Span.GirderLevel;
}

bool CCtrlDBSingleGirderGirder::LoadByRcdNo(std::int32_t n, std::span<CGirderSpanRecord> spans) {
  return LoadRunRows(*this, "[RcdNo]", n, spans);
}

bool CCtrlDBSingleGirderGirder::SaveByRcdNo(std::int32_t n,
                                            std::span<const CGirderSpanRecord> spans,
                                            int count) {
  // Addition is not written here; CCtrlDBSingleGirderAdd stores it. Because leftover rows are
  // kept, a later load can also fill positions at or past `count`.
  return OverwriteRunRows(*this, "[RcdNo]", n, spans, count, false,
                          [&](int i, const CGirderSpanRecord& s) {
                            m_RcdNo = n;
                            m_Index = i;
                            m_GirderMark = s.GirderMark;
                            m_SpanLength = s.SpanLength;
                            m_Gpos = s.Gpos;
                            m_GposL = s.GposL;
                            m_GposR = s.GposR;
                            m_GirderLevel = s.GirderLevel;
                          });
}

void CCtrlDBSingleGirderGirder::DeleteByRcdNo(std::int32_t n) {
  Connection()->Exec("DELETE FROM [SingleGirderGirder] WHERE [RcdNo] = ?", {std::int64_t{n}});
}

// ---------------------------------------------------------------------------------------------

void CCtrlDBSingleGirderChain::DoFieldExchange(CFieldExchange& fx) {
  // The column name really includes the "m_" prefix. The filters of the load and save and the
  // DELETE statement below must spell it the same way, unlike in the other tables.
  fx.Long("[m_RcdNo]", m_m_RcdNo);
  fx.Int("[Index]", m_Index);
  fx.Text("[SpanName]", m_SpanName);
  fx.Text("[ChainMark]", m_ChainMark);
  fx.Int("[Cpos]", m_Cpos);
  fx.Long("[CposL]", m_CposL);
  fx.Long("[CposR]", m_CposR);
  fx.Long("[ChainSize]", m_ChainSize);
  fx.Int("[Top]", m_Top);
}

CGirderChainRow CCtrlDBSingleGirderChain::CurrentRow() const {
  CGirderChainRow row;
  row.RcdNo = m_m_RcdNo;
  row.Index = m_Index;
  row.End.SpanName = m_SpanName;
  row.End.ChainMark = m_ChainMark;
  row.End.Cpos = m_Cpos;
  row.End.CposL = m_CposL;
  row.End.CposR = m_CposR;
  row.End.ChainSize = m_ChainSize;
  row.End.Top = m_Top;
  return row;
}

void ApplyRow(const CGirderChainRow& row, std::span<CGirderChainRecord> ends) {
  if (row.Index < 0 || row.Index >= static_cast<int>(ends.size())) return;
  // The row carries every field of the record, so whole assignment loses nothing here, unlike for
  // spans.
  ends[static_cast<size_t>(row.Index)] = row.End;
}

bool CCtrlDBSingleGirderChain::LoadByRcdNo(std::int32_t n, std::span<CGirderChainRecord> ends) {
  return LoadRunRows(*this, "[m_RcdNo]", n, ends);
}

bool CCtrlDBSingleGirderChain::SaveByRcdNo(std::int32_t n,
                                           std::span<const CGirderChainRecord> ends,
                                           int count) {
  // Leftover rows are deleted, so after saving 4 ends over 6 stored rows the run has exactly 4.
  return OverwriteRunRows(*this, "[m_RcdNo]", n, ends, count, true,
                          [&](int i, const CGirderChainRecord& e) {
                            m_m_RcdNo = n;
                            m_Index = i;
                            m_SpanName = e.SpanName;
                            m_ChainMark = e.ChainMark;
                            m_Cpos = e.Cpos;
                            m_CposL = e.CposL;
                            m_CposR = e.CposR;
                            m_ChainSize = e.ChainSize;
                            m_Top = e.Top;
                          });
}

void CCtrlDBSingleGirderChain::DeleteByRcdNo(std::int32_t n) {
  Connection()->Exec("DELETE FROM [SingleGirderChain] WHERE [m_RcdNo] = ?", {std::int64_t{n}});
}

// ---------------------------------------------------------------------------------------------

void CCtrlDBSingleGirderAdd::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[RcdNo]", m_RcdNo);
  fx.Int("[Index]", m_Index);
  fx.Long("[SubIndex]", m_SubIndex);
  // The arrays are flattened into one column per item. Changing their size of 4 means changing
  // these bindings and the loops over 4 in CurrentRow, ApplyRow and SaveByRcdNo.
  fx.Int("[Status0]", m_Status[0]);
  fx.Int("[Status1]", m_Status[1]);
  fx.Int("[Status2]", m_Status[2]);
  fx.Int("[Status3]", m_Status[3]);
  fx.Long("[Level0]", m_Level[0]);
  fx.Long("[Level1]", m_Level[1]);
  fx.Long("[Level2]", m_Level[2]);
  fx.Long("[Level3]", m_Level[3]);
  fx.Long("[Wide0]", m_Wide[0]);
  fx.Long("[Wide1]", m_Wide[1]);
  fx.Long("[Wide2]", m_Wide[2]);
  fx.Long("[Wide3]", m_Wide[3]);
  fx.Long("[Length1]", m_Length1);
  fx.Long("[Length2]", m_Length2);
  fx.Long("[Length3A]", m_Length3A);
  fx.Long("[Length3B]", m_Length3B);
}

CGirderAddRow CCtrlDBSingleGirderAdd::CurrentRow() const {
  CGirderAddRow row;
  row.RcdNo = m_RcdNo;
  row.Index = m_Index;
  row.SubIndex = m_SubIndex;
  for (int k = 0; k < 4; ++k) {
    row.Entry.Status[k] = m_Status[k];
    row.Entry.Level[k] = m_Level[k];
    row.Entry.Wide[k] = m_Wide[k];
  }
  // The first subscript is the item and the second its range: items 1 and 2 keep one length, item
  // 3 keeps two. The remaining four lengths stay 0 in this row.
  row.Entry.Length[1][0] = m_Length1;
  row.Entry.Length[2][0] = m_Length2;
  row.Entry.Length[3][0] = m_Length3A;
  row.Entry.Length[3][1] = m_Length3B;
  return row;
}

void ApplyRow(const CGirderAddRow& row, std::span<CGirderSpanRecord> spans) {
  if (row.Index < 0 || row.Index >= static_cast<int>(spans.size())) return;
  // SubIndex picks one of the fixed Addition entries, so only 0 to 2 may pass; the array itself
  // has no bounds check.
  if (row.SubIndex < 0 || row.SubIndex >= kGirderAddEntries) return;
  auto& a = spans[static_cast<size_t>(row.Index)].Addition[row.SubIndex];
  for (int k = 0; k < 4; ++k) {
    a.Status[k] = row.Entry.Status[k];
    a.Level[k] = row.Entry.Level[k];
    a.Wide[k] = row.Entry.Wide[k];
  }
  // Only these four lengths are stored; the others keep what the entry had.
  a.Length[1][0] = row.Entry.Length[1][0];
  a.Length[2][0] = row.Entry.Length[2][0];
  a.Length[3][0] = row.Entry.Length[3][0];
  a.Length[3][1] = row.Entry.Length[3][1];
}

bool CCtrlDBSingleGirderAdd::LoadByRcdNo(std::int32_t n, std::span<CGirderSpanRecord> spans) {
  return LoadRunRows(*this, "[RcdNo]", n, spans);
}

// Walks span by span and entry by entry, using up one stored row per entry while rows last.
// OverwriteRunRows does not fit because an unused entry removes a row instead of writing one. With
// 2 spans there are 6 visits, enough to reach all the rows that 2 spans can have with one row per
// entry.
bool CCtrlDBSingleGirderAdd::SaveByRcdNo(std::int32_t n,
                                         std::span<const CGirderSpanRecord> spans, int count) {
  count = ClampCount(count, spans.size());
  bool written = false;
  CTransaction tx(Connection());
  SetFilter("[RcdNo] = ?", {std::int64_t{n}});
  {
    CRecordsetOpen<CCtrlDBSingleGirderAdd> open(*this);
    if (!open) return false;
    for (int i = 0; i < count; ++i) {
      for (int k = 0; k < kGirderAddEntries; ++k) {
        const auto& a = spans[static_cast<size_t>(i)].Addition[k];
        // Example with stored rows A, B, C and a span using entries 0 and 2: entry 0 overwrites A,
        // entry 1 deletes B, and entry 2 overwrites C with SubIndex 2.
        if (!a.AnyStatus()) {
          if (!IsEOF()) {
            // Deleting uses up the row, so the cursor must move on before the next entry reuses or
            // deletes one.
            Delete();
            MoveNext();
          }
          continue;
        }
        if (IsEOF())
          AddNew();
        else
          Edit();
        m_RcdNo = n;
        m_Index = i;
        m_SubIndex = k;
        for (int j = 0; j < 4; ++j) {
          m_Status[j] = a.Status[j];
          m_Level[j] = a.Level[j];
          m_Wide[j] = a.Wide[j];
        }
        m_Length1 = a.Length[1][0];
        m_Length2 = a.Length[2][0];
        m_Length3A = a.Length[3][0];
        m_Length3B = a.Length[3][1];
        written = Update();
        MoveNext();
      }
    }
  }
  // Commits even when no entry was in use, so the deletions take effect although the result is
  // then false.
  tx.Commit();
  return written;
}

void CCtrlDBSingleGirderAdd::DeleteByRcdNo(std::int32_t n) {
  Connection()->Exec("DELETE FROM [SingleGirderAddition] WHERE [RcdNo] = ?", {std::int64_t{n}});
}
