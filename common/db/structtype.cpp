/*
 * Loads and stores four structure-type flags as one row, in array order: types[0] is [Type00],
 * types[3] is [Type03].
 */
#include "common/db/structtype.h"

void CCtrlDBStructType::DoFieldExchange(CFieldExchange& fx) {
  fx.Int("[Type00]", m_Type00);
  fx.Int("[Type01]", m_Type01);
  fx.Int("[Type02]", m_Type02);
  fx.Int("[Type03]", m_Type03);
}

bool CCtrlDBStructType::LoadTypes(CStructTypes& types) {
  CRecordsetOpen<CCtrlDBStructType> open(*this);
  if (!open || IsEOF()) return false;
  types = {m_Type00, m_Type01, m_Type02, m_Type03};
  return true;
}

bool CCtrlDBStructType::SaveTypes(const CStructTypes& types) {
  CRecordsetOpen<CCtrlDBStructType> open(*this);
  if (!open) return false;
  // Edit needs a current row, so an empty table gets one through AddNew; later rows are left
  // alone.
  if (IsEOF())
    AddNew();
  else
    Edit();
  m_Type00 = types[0];
  m_Type01 = types[1];
  m_Type02 = types[2];
  m_Type03 = types[3];
  return Update();
}
