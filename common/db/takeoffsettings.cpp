#include "common/db/takeoffsettings.h"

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
  if (!condition) return false;
  try {
    CRecordsetOpen<CCtrlDBSerachMode> open(*this);
    if (!open || IsEOF()) return false;
    *condition = m_Condition;
    return true;
  } catch (const CDBException&) {
    return false;
  }
}

bool CCtrlDBSerachMode::SaveCondition(const CSearchCondition* condition) {
  if (!condition) return false;
  try {
    CRecordsetOpen<CCtrlDBSerachMode> open(*this);
    if (!open || !CanUpdate()) return false;
    CTransaction tx(Connection());
    if (IsEOF()) {
      AddNew();
    } else {
      Edit();
    }
    m_Condition = *condition;
    const bool ok = Update();
    tx.Commit();
    return ok;
  } catch (const CDBException&) {
    return false;
  }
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
  if (!block) return false;
  try {
    CRecordsetOpen<CCtrlDBAmountMode> open(*this);
    if (!open || IsEOF()) return false;
    *block = m_Mode;
    return true;
  } catch (const CDBException&) {
    return false;
  }
}

bool CCtrlDBAmountMode::SaveSettings(const CAmountModeRecord* block) {
  if (!block) return false;
  try {
    CRecordsetOpen<CCtrlDBAmountMode> open(*this);
    if (!open || !CanUpdate()) return false;
    CTransaction tx(Connection());
    if (IsEOF()) {
      AddNew();
    } else {
      Edit();
    }
    m_Mode = *block;
    const bool ok = Update();
    tx.Commit();
    return ok;
  } catch (const CDBException&) {
    return false;
  }
}
