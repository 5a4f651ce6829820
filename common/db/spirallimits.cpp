#include "common/db/spirallimits.h"

#include <algorithm>
#include <vector>

#include "common/db/takeoffsettings.h"

int CCtrlDBMethodSPR::LoadRows(CSpiralLimit* entries, int n, std::string* fault) {
  if (!entries || n <= 0) return 0;
  try {
    CRecordsetOpen<CCtrlDBMethodSPR> open(*this);
    if (!open) return 0;
    // Read whole before any entry is changed: a failure leaves the entries as they were.
    std::vector<CSpiralLimit> rows;
    for (; !IsEOF() && static_cast<int>(rows.size()) < n; MoveNext()) rows.push_back(m_Limit);
    std::copy(rows.begin(), rows.end(), entries);
    return static_cast<int>(rows.size());
  } catch (const CDBException& e) {
    if (fault)
      *fault = SettingUnreadableMessage(kSettingSpiralLimits, GetDefaultConnect(), e,
                                        GetDefaultSQL());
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
