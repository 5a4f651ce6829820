#include "common/db/spirallimits.h"

int CCtrlDBMethodSPR::LoadRows(CSpiralLimit* entries, int n) {
  if (!entries || n <= 0) return 0;
  try {
    CRecordsetOpen<CCtrlDBMethodSPR> open(*this);
    if (!open) return 0;
    int count = 0;
    for (; !IsEOF() && count < n; MoveNext()) entries[count++] = m_Limit;
    return count;
  } catch (const CDBException&) {
    return 0;
  }
}

bool CCtrlDBMethodSPR::SaveRows(const CSpiralLimit* entries, int n) {
  if (n < 0 || (!entries && n > 0)) return false;
  try {
    CRecordsetOpen<CCtrlDBMethodSPR> open(*this);
    if (!open || !CanUpdate()) return false;
    CTransaction tx(Connection());
    for (int i = 0; i < n; ++i) {
      if (IsEOF()) {
        AddNew();
      } else {
        Edit();
      }
      m_Limit = entries[i];
      Update();
      MoveNext();
    }
    for (; !IsEOF(); MoveNext()) Delete();
    tx.Commit();
    return true;
  } catch (const CDBException&) {
    return false;
  }
}
