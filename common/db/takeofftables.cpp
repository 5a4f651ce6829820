/*
 * Binds the columns of the take-off result and factor tables to recordset members, and moves
 * result rows between those members and an in-memory record. A writer starts a row with AddNew or
 * Edit, fills the members through Exchange, sets the row number itself and then calls Update. A
 * reader opens the recordset and calls Exchange the other way for the current row.
 */
#include "common/db/takeofftables.h"

#include "common/db/recordops.h"

namespace {

// Order matters: entry i names the column of m_PartLength[i], so index 0 is "[PartLength01]" and
// index 19 is "[PartLength20]".
const char* const kPartLengthColumns[20] = {
    "[PartLength01]", "[PartLength02]", "[PartLength03]", "[PartLength04]", "[PartLength05]",
    "[PartLength06]", "[PartLength07]", "[PartLength08]", "[PartLength09]", "[PartLength10]",
    "[PartLength11]", "[PartLength12]", "[PartLength13]", "[PartLength14]", "[PartLength15]",
    "[PartLength16]", "[PartLength17]", "[PartLength18]", "[PartLength19]", "[PartLength20]"};

}  // namespace

void CCtrlDBAmountData::DoFieldExchange(CFieldExchange& fx) {
  fx.Int("[PartCode]", m_PartCode);
  fx.Int("[FloorIndex]", m_FloorIndex);
  fx.Int("[DateYY]", m_DateYY);
  fx.Int("[DateMM]", m_DateMM);
  fx.Int("[DateDD]", m_DateDD);
  fx.Int("[DateHH]", m_DateHH);
  fx.Long("[AnyCode]", m_AnyCode);
  fx.Int("[MatrialCode]", m_MatrialCode);
  fx.Int("[SizeCode]", m_SizeCode);
  fx.Int("[TypeCode]", m_TypeCode);
  fx.Long("[TotalLength]", m_TotalLength);
  for (int i = 0; i < 20; ++i) fx.Long(kPartLengthColumns[i], m_PartLength[i]);
  fx.Long("[SumPiece]", m_SumPiece);
  fx.Int("[StandardLengthCodeA]", m_StandardLengthCodeA);
  fx.Long("[StandardCutA]", m_StandardCutA);
  fx.Long("[StandardPieceA]", m_StandardPieceA);
  fx.Int("[StandardLengthCodeB]", m_StandardLengthCodeB);
  fx.Long("[StandardCutB]", m_StandardCutB);
  fx.Long("[StandardPieceB]", m_StandardPieceB);
  fx.Long("[CutCount]", m_CutCount);
  fx.Long("[PressJoiuntCount]", m_PressJoiuntCount);
  fx.Long("[WeldCount]", m_WeldCount);
  fx.Long("[RealWeight]", m_RealWeight);
  // Bound after the weight, following the table's column order, not the record's.
  fx.Int("[MatrialTypeIndex]", m_MatrialTypeIndex);
  fx.Long("[RcdNo]", m_RcdNo);
}

// Only copies between memory and memory; the row itself is stored by the caller's Update. A null
// record leaves the members as they were.
bool CCtrlDBAmountData::Exchange(CAmountDataRecord* r, int toRow) {
  if (!r) return false;
  using rbdb::Copy;
  const bool w = toRow != 0;
  Copy(w, m_PartCode, r->PartCode);
  Copy(w, m_FloorIndex, r->FloorIndex);
  Copy(w, m_DateYY, r->DateYY);
  Copy(w, m_DateMM, r->DateMM);
  Copy(w, m_DateDD, r->DateDD);
  Copy(w, m_DateHH, r->DateHH);
  Copy(w, m_AnyCode, r->AnyCode);
  Copy(w, m_MatrialCode, r->MatrialCode);
  // Each pair is matched by name, so its different place in DoFieldExchange does not matter here.
  Copy(w, m_MatrialTypeIndex, r->MatrialTypeIndex);
  Copy(w, m_SizeCode, r->SizeCode);
  Copy(w, m_TypeCode, r->TypeCode);
  Copy(w, m_TotalLength, r->TotalLength);
  // Moves all 20 lengths in one call.
  Copy(w, m_PartLength, r->PartLength);
  Copy(w, m_SumPiece, r->SumPiece);
  Copy(w, m_StandardLengthCodeA, r->StandardLengthCodeA);
  Copy(w, m_StandardCutA, r->StandardCutA);
  Copy(w, m_StandardPieceA, r->StandardPieceA);
  Copy(w, m_StandardLengthCodeB, r->StandardLengthCodeB);
  Copy(w, m_StandardCutB, r->StandardCutB);
  Copy(w, m_StandardPieceB, r->StandardPieceB);
  Copy(w, m_CutCount, r->CutCount);
  Copy(w, m_PressJoiuntCount, r->PressJoiuntCount);
  Copy(w, m_WeldCount, r->WeldCount);
  Copy(w, m_RealWeight, r->RealWeight);
  return true;
}

void CCtrlDBAmountData::DeleteAll() { rbdb::DeleteAllRows(*this); }

// The three indexes and the value belong to the first layout, so they stay ahead of LaterColumns;
// a column added later goes after it.
void CCtrlDBAmountMultiValue::DoFieldExchange(CFieldExchange& fx) {
  fx.Int("[TypeIndex]", m_TypeIndex);
  fx.Int("[PartIndex]", m_PartIndex);
  fx.Int("[SizeIndex]", m_SizeIndex);
  fx.Double("[Value]", m_Value);
  // The member kind's code, which the first layout lacked.
  fx.LaterColumns();
  fx.Long("[PartCode]", m_PartCode);
}
