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
