#include "common/db/sortkeys.h"

std::string BuildAmountSortOrder(const CAmountSortKeys& keys) {
  static const char* const kColumns[kSortPriorities] = {
      "[PartCode]",  "[FloorIndex]",  "[MatrialCode]",         "[SizeCode]",
      "[TypeCode]",  "[TotalLength]", "[StandardLengthCodeA]"};
  std::string order;
  for (int i = 0; i < kSortPriorities; ++i) {
    const std::int32_t key = keys.Keys[static_cast<size_t>(i)];
    if (key < 0 || key >= kSortPriorities) continue;
    if (!order.empty()) order += ",";
    order += kColumns[key];
    if (keys.Orders[static_cast<size_t>(i)] == 1) order += " DESC";
  }
  return order;
}

bool CCtrlDBAmountLoadMode::LoadSortKeys(CAmountSortKeys* keys) {
  if (!keys) return false;
  try {
    CRecordsetOpen<CCtrlDBAmountLoadMode> open(*this);
    if (!open || IsEOF()) return false;
    for (; !IsEOF(); MoveNext()) {
      if (m_Index < 0 || m_Index >= kSortPriorities) continue;
      keys->Keys[static_cast<size_t>(m_Index)] = m_TypeIndex;
      keys->Orders[static_cast<size_t>(m_Index)] = m_SortMode;
    }
    return true;
  } catch (const CDBException&) {
    return false;
  }
}
