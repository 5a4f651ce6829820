/*
 * Moves spiral limits between a caller's array and the table by position, with m_Limit as the
 * one-row buffer for both directions.
 */
#include "common/db/spirallimits.h"

#include <algorithm>
#include <vector>

#include "common/db/settingread.h"

int CCtrlDBMethodSPR::LoadRows(CSpiralLimit* entries, int n, std::string* fault) {
  if (!entries || n <= 0) return 0;
  // Read whole before any entry is changed: a failure leaves the entries as they were.
  std::vector<CSpiralLimit> rows;
  if (!ReadSettingOf(*this, kSettingSpiralLimits, fault, [&] {
        CRecordsetOpen<CCtrlDBMethodSPR> open(*this);
        // The size test precedes the push: with n = 3 and five rows, reading stops after the
        // third.
        for (; open && !IsEOF() && static_cast<int>(rows.size()) < n; MoveNext())
          rows.push_back(m_Limit);
      }))
    return 0;
  std::copy(rows.begin(), rows.end(), entries);
  return static_cast<int>(rows.size());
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
    // The cursor stands just past the rows written: with n = 2 and five rows stored, the last
    // three go; n = 0 empties the table.
    for (; !IsEOF(); MoveNext()) Delete();
    tx.Commit();
    return true;
  } catch (const CDBException&) {
    return false;
  }
}
