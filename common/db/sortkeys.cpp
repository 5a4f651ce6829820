/*
 * Converts sort priorities between table rows, a key structure and ORDER BY text. Loading fills a
 * copy and hands it over only on success; saving walks the table in priority order inside one
 * transaction. Both work through the recordset's own members, which therefore change with the rows
 * visited.
 */
#include "common/db/sortkeys.h"

#include "common/db/takeoffsettings.h"

std::string BuildAmountSortOrder(const CAmountSortKeys& keys) {
  // A key value is the position in this array, so reordering it would change the meaning of keys
  // already stored.
  static const char* const kColumns[kSortPriorities] = {
      "[PartCode]",  "[FloorIndex]",  "[MatrialCode]",         "[SizeCode]",
      "[TypeCode]",  "[TotalLength]", "[StandardLengthCodeA]"};
  std::string order;
  for (int i = 0; i < kSortPriorities; ++i) {
    const std::int32_t key = keys.Keys[static_cast<size_t>(i)];
    if (key < 0 || key >= kSortPriorities) continue;
    // Tested on the text, not on i, so skipped priorities leave no stray comma: keys 4, -1, 0 with
    // orders 0, 1, 1 and the remaining keys -1 give "[TypeCode],[PartCode] DESC".
    if (!order.empty()) order += ",";
    order += kColumns[key];
    if (keys.Orders[static_cast<size_t>(i)] == 1) order += " DESC";
  }
  return order;
}

bool CCtrlDBAmountLoadMode::LoadSortKeys(CAmountSortKeys* keys, std::string* fault) {
  if (!keys) return false;
  // Read whole before any is taken: a read failing part way leaves the keys as they were.
  CAmountSortKeys read = *keys;
  if (!ReadSettingOf(*this, kSettingSortKeys, fault, [&] {
        CRecordsetOpen<CCtrlDBAmountLoadMode> open(*this);
        if (!open || IsEOF()) return false;
        for (; !IsEOF(); MoveNext()) {
          if (m_Index < 0 || m_Index >= kSortPriorities) continue;
          read.Keys[static_cast<size_t>(m_Index)] = m_TypeIndex;
          read.Orders[static_cast<size_t>(m_Index)] = m_SortMode;
        }
        return true;
      }))
    return false;
  *keys = read;
  return true;
}

bool CCtrlDBAmountLoadMode::SaveSortKeys(const CAmountSortKeys* keys) {
  if (!keys) return false;
  // The rows are rewritten in priority order; the caller's sort is restored afterwards.
  const std::string callerSort = m_strSort;
  m_strSort = "[Index]";
  bool saved = false;
  try {
    CRecordsetOpen<CCtrlDBAmountLoadMode> open(*this);
    if (open && CanUpdate()) {
      CTransaction tx(Connection());
      for (int i = 0; i < kSortPriorities; ++i) {
        // With three rows indexed 2, 5 and 9, these become 0, 1 and 2, and priorities 3 to 6 are
        // added.
        if (IsEOF()) {
          AddNew();
        } else {
          Edit();
        }
        m_Index = i;
        m_TypeIndex = keys->Keys[static_cast<size_t>(i)];
        m_SortMode = keys->Orders[static_cast<size_t>(i)];
        Update();
        MoveNext();
      }
      tx.Commit();
      saved = true;
    }
  } catch (const CDBException&) {
    saved = false;
  }
  m_strSort = callerSort;
  return saved;
}
