// The writing operations of the project settings tables that the launcher's settings dialogs
// use.
#include <algorithm>

#include "common/db/recordops.h"
#include "common/db/settingstables.h"

bool CCtrlDBFloorInfo::SaveFloors(const CFloorTable* table, int count) {
  if (!table) return false;
  count = std::min(count, kMaxFloors);
  CRecordsetOpen<CCtrlDBFloorInfo> open(*this);
  for (int slot = 0; slot < count; ++slot) {
    AddNew();
    m_Index = slot;
    m_FloorName = table->FloorName[slot];
    m_FloorLevel = table->FloorLevel[slot];
    m_ConcreteIndex = table->ConcreteIndex[slot];
    Update();
  }
  return true;
}

void CCtrlDBSpanInfo::DeleteAll() { rbdb::DeleteAllRows(*this); }

bool CCtrlDBSpanInfo::SaveSpans(const CSpanTable* table) {
  if (!table) return false;
  CRecordsetOpen<CCtrlDBSpanInfo> open(*this);
  for (int direction = 0; direction < 2; ++direction) {
    for (int position = 0; position < kMaxGridLines; ++position) {
      const CSpanEntry& entry = table->Span[direction][position];
      AddNew();
      m_XYIndex = direction;
      m_FloorIndex = position;
      m_SpanLength = entry.SpanLength;
      m_SpanName = entry.SpanName;
      Update();
    }
  }
  return true;
}

bool CCtrlDBMethodGeneral::SaveSettings(const CMethodGeneralBlock& block) {
  CRecordsetOpen<CCtrlDBMethodGeneral> open(*this);
  if (IsEOF())
    AddNew();
  else
    Edit();
  m_Values = block;
  return Update();
}
