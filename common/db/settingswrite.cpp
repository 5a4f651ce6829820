// The writing operations of the project settings tables that the launcher's settings dialogs
// use.
#include <algorithm>

#include "common/db/recordops.h"
#include "common/db/settingstables.h"

bool CCtrlDBFloorInfo::SaveFloors(const CFloorTable* table, int count) {
  if (!table) return false;
  // The table's arrays hold 51 entries, so a larger count is cut: 60 writes slots 0 to 50. A count
  // of zero or less adds no row and still returns true.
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
  // All 2 x 51 positions are written, including entries with an empty name and length 0, so the
  // row count does not depend on how many grid lines are in use.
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

namespace {

// Writes the block over the first row of a one-row settings table, adding the row when the
// table is empty.
template <class Rs, class Block>
bool SaveFirstRow(Rs& rs, const Block& block) {
  CRecordsetOpen<Rs> open(rs);
  // EOF straight after opening means the table has no row yet; otherwise the recordset stands on
  // the first row, and that is the one edited.
  if (rs.IsEOF())
    rs.AddNew();
  else
    rs.Edit();
  rs.m_Values = block;
  return rs.Update();
}

}  // namespace

bool CCtrlDBMethodGeneral::SaveSettings(const CMethodGeneralBlock& block) {
  return SaveFirstRow(*this, block);
}

bool CCtrlDBCalcMethodGirder::SaveSettings(const CCalcMethodGirderBlock& block) {
  return SaveFirstRow(*this, block);
}

bool CCtrlDBCalcMethodWall::SaveSettings(const CCalcMethodWallBlock& block) {
  return SaveFirstRow(*this, block);
}

bool CCtrlDBCalcMethodSlab::SaveSettings(const CCalcMethodSlabBlock& block) {
  return SaveFirstRow(*this, block);
}

bool CCtrlDBGirderMethod::SaveSettings(const CGirderMethodBlock& block) {
  CRecordsetOpen<CCtrlDBGirderMethod> open(*this);
  // Exchange copies in both directions and so takes a non-const block; the working copy lets the
  // caller's block stay const.
  CGirderMethodBlock values = block;
  bool written = false;
  for (int variant = 0; variant < 2; ++variant) {
    AddNew();
    // With toBlock false the new row takes this variant's values and its "[Index]", so it must run
    // between AddNew and Update.
    Exchange(values, false, variant);
    written = Update();
  }
  return written;
}
