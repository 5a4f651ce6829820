/*
 * Ties the members of one spacer row to their bracketed columns; a new recordset starts with
 * cleared members.
 */
#include "common/db/spacertables.h"

#include "common/platform/files.h"

CCtrlDBExtract::CCtrlDBExtract() {
  ClearFieldMembers();
  // Read once, at construction: a caller that wants another folder sets m_strFolder before
  // opening.
  m_strFolder = rbfs::CurrentDirectory();
}

void CCtrlDBExtract::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[RcdNo]", m_RcdNo);
  fx.Long("[PartCode]", m_PartCode);
  fx.Text("[PartName]", m_PartName);
  fx.Long("[FloorValue]", m_FloorValue);
  fx.Text("[FloorName]", m_FloorName);
  fx.Text("[Mark]", m_Mark);
  fx.Long("[Type]", m_Type);
  fx.Text("[TypeName]", m_TypeName);
  fx.Text("[Format]", m_Format);
  fx.Long("[Multiple]", m_Multiple);
  fx.Long("[Piece]", m_Piece);
  fx.Long("[PieceSum]", m_PieceSum);
  fx.Long("[ThickNess]", m_ThickNess);
}
