#include "common/db/takeoffsettings.h"

#include "common/db/searchcondition.h"

namespace {

// Both tables hold a single row, exchanged through one block member (`row`) of the recordset.

// Copies the first row into `out`; false (out unchanged) when the table cannot be opened or is
// empty.
template <class TRecordset, class TBlock>
bool LoadSingleRow(TRecordset& rs, const TBlock& row, TBlock* out) {
  if (!out) return false;
  try {
    CRecordsetOpen<TRecordset> open(rs);
    if (!open || rs.IsEOF()) return false;
    *out = row;
    return true;
  } catch (const CDBException&) {
    return false;
  }
}

// Writes `in` into the first row, adding it to an empty table, in one transaction.
template <class TRecordset, class TBlock>
bool SaveSingleRow(TRecordset& rs, TBlock& row, const TBlock* in) {
  if (!in) return false;
  try {
    CRecordsetOpen<TRecordset> open(rs);
    if (!open || !rs.CanUpdate()) return false;
    CTransaction tx(rs.Connection());
    if (rs.IsEOF()) {
      rs.AddNew();
    } else {
      rs.Edit();
    }
    row = *in;
    const bool ok = rs.Update();
    tx.Commit();
    return ok;
  } catch (const CDBException&) {
    return false;
  }
}

}  // namespace

void CCtrlDBSerachMode::DoFieldExchange(CFieldExchange& fx) {
  CSearchCondition& c = m_Condition;
  fx.Int("[FloorStartIdx]", c.FloorStartIdx);
  fx.Int("[FloorEndIdx]", c.FloorEndIdx);
  fx.Int("[FloorEx]", c.FloorEx);
  fx.Int("[DateYYStart]", c.DateYYStart);
  fx.Int("[DateMMStart]", c.DateMMStart);
  fx.Int("[DateDDStart]", c.DateDDStart);
  fx.Int("[DateHHStart]", c.DateHHStart);
  fx.Int("[DateYYEnd]", c.DateYYEnd);
  fx.Int("[DateMMEnd]", c.DateMMEnd);
  fx.Int("[DateDDEnd]", c.DateDDEnd);
  fx.Int("[DateHHEnd]", c.DateHHEnd);
  fx.Int("[AnyCodeStart]", c.AnyCodeStart);
  fx.Int("[AnyCodeEnd]", c.AnyCodeEnd);
  fx.Int("[AnyCodeEx]", c.AnyCodeEx);
  static const char* const kPart[kSearchPartSlots] = {
      "[PartIndex0]", "[PartIndex1]", "[PartIndex2]", "[PartIndex3]",
      "[PartIndex4]", "[PartIndex5]", "[PartIndex6]", "[PartIndex7]"};
  static const char* const kPartEx[kSearchPartSlots] = {
      "[PartIndexEx0]", "[PartIndexEx1]", "[PartIndexEx2]", "[PartIndexEx3]",
      "[PartIndexEx4]", "[PartIndexEx5]", "[PartIndexEx6]", "[PartIndexEx7]"};
  for (int i = 0; i < kSearchPartSlots; ++i) fx.Int(kPart[i], c.PartIndex[i]);
  for (int i = 0; i < kSearchPartSlots; ++i) fx.Int(kPartEx[i], c.PartIndexEx[i]);
  fx.Long("[StartRcdNo]", c.StartRcdNo);
  fx.Long("[EndRcdNo]", c.EndRcdNo);
}

bool CCtrlDBSerachMode::LoadCondition(CSearchCondition* condition) {
  if (!LoadSingleRow(*this, m_Condition, condition)) return false;
  ReadSavedRcdRange(*condition);
  return true;
}

bool CCtrlDBSerachMode::SaveCondition(const CSearchCondition* condition) {
  return SaveSingleRow(*this, m_Condition, condition);
}

void CCtrlDBAmountMode::DoFieldExchange(CFieldExchange& fx) {
  fx.Int("[Mode]", m_Mode.Mode);
  fx.Long("[Remain]", m_Mode.Remain);
  fx.Int("[RDCheck]", m_Mode.RDCheck);
  fx.Int("[SelectMode]", m_Mode.SelectMode);
  fx.Int("[SortMode]", m_Mode.SortMode);
  fx.Int("[UpMode]", m_Mode.UpMode);
}

bool CCtrlDBAmountMode::LoadSettings(CAmountModeRecord* block) {
  return LoadSingleRow(*this, m_Mode, block);
}

bool CCtrlDBAmountMode::SaveSettings(const CAmountModeRecord* block) {
  return SaveSingleRow(*this, m_Mode, block);
}
