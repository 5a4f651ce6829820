/*
 * Moves the rows of the extension-structure tables between the database and plain records.
 * DoFieldExchange ties each column to a member, so the members stand for the current row and the
 * loads, saves and copies go through them. A head is loaded or saved whole by its number; detail
 * and parameter rows are copied one at a time by GetRecord, and deleted together by their number.
 */
#include "common/db/extensiontables.h"

#include "common/db/locations.h"
#include "common/db/recordops.h"
#include "common/platform/files.h"

namespace {

// The index is the segment number, written with two digits: element 7 is "[PartLength07]" and
// belongs to m_PartLength[7].
const char* const kPartLengthColumns[20] = {
    "[PartLength00]", "[PartLength01]", "[PartLength02]", "[PartLength03]", "[PartLength04]",
    "[PartLength05]", "[PartLength06]", "[PartLength07]", "[PartLength08]", "[PartLength09]",
    "[PartLength10]", "[PartLength11]", "[PartLength12]", "[PartLength13]", "[PartLength14]",
    "[PartLength15]", "[PartLength16]", "[PartLength17]", "[PartLength18]", "[PartLength19]"};

}  // namespace

// The current directory is taken once, at construction; a later change of directory does not move
// the recordset, only a new m_strFolder does.
CExtensionRecordset::CExtensionRecordset() { m_strFolder = rbfs::CurrentDirectory(); }

std::string CExtensionRecordset::GetDatabaseFile() const {
  // Any value but 0 chooses the project database, not 1 alone.
  return m_nDatabase != 0 ? kProjectDbFileLower : kExtensionDbFile;
}

// ---------------------------------------------------------------------------------------------

void CCtrlDBMultiHead::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[RcdNo]", m_RcdNo);
  fx.Int("[Floor]", m_Floor);
  fx.Int("[PartIndex]", m_PartIndex);
  fx.Text("[BaseInfo]", m_BaseInfo);
  fx.Long("[Number]", m_Number);
}

bool CCtrlDBMultiHead::LoadRecord(std::int32_t n, CMultiHeadRecord* record) {
  if (!record) return false;
  rbdb::FilterByRcdNo(*this, n);
  if (!rbdb::OpenFresh(*this)) return false;
  // Declared only after a successful open, so that the return for a missing row is covered as
  // well.
  rbdb::CCloseOnExit close(*this);
  if (IsEOF()) return false;
  record->RcdNo = m_RcdNo;
  record->Floor = m_Floor;
  record->PartIndex = m_PartIndex;
  record->BaseInfo = m_BaseInfo;
  record->Number = m_Number;
  return true;
}

bool CCtrlDBMultiHead::SaveRecord(const CMultiHeadRecord* record) {
  if (!record) return false;
  rbdb::FilterByRcdNo(*this, record->RcdNo);
  if (!rbdb::OpenFresh(*this)) return false;
  rbdb::CCloseOnExit close(*this);
  // The filter leaves only rows of this number, so an end at once means the number is new. The
  // number is set only when adding; an edited row has it already.
  if (IsEOF()) {
    AddNew();
    m_RcdNo = record->RcdNo;
  } else {
    Edit();
  }
  m_Floor = record->Floor;
  m_PartIndex = record->PartIndex;
  m_BaseInfo = record->BaseInfo;
  m_Number = record->Number;
  Update();
  return true;
}

// ---------------------------------------------------------------------------------------------

void CCtrlDBMultiData::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[RcdNo]", m_RcdNo);
  fx.Int("[Index]", m_Index);
  fx.Int("[Floor]", m_Floor);
  fx.Text("[Mark]", m_Mark);
  fx.Text("[PartName]", m_PartName);
  fx.Int("[TypeCode]", m_TypeCode);
  fx.Int("[MatrialIndex]", m_MatrialIndex);
  fx.Int("[MatrialTypeIndex]", m_MatrialTypeIndex);
  fx.Text("[Size]", m_Size);
  fx.Text("[TotalLength]", m_TotalLength);
  fx.Text("[Piece]", m_Piece);
  fx.Text("[Multiple]", m_Multiple);
  fx.Text("[PressJointCount]", m_PressJointCount);
  for (int i = 0; i < 20; ++i) fx.Text(kPartLengthColumns[i], m_PartLength[i]);
  fx.Text("[CutCount]", m_CutCount);
  fx.Text("[WeldCount]", m_WeldCount);
}

// Copies the current row without testing for the end, so the caller must stand on a row.
void CCtrlDBMultiData::GetRecord(CMultiDataRecord* r) {
  if (!r) return;
  r->RcdNo = m_RcdNo;
  r->Index = m_Index;
  r->Floor = m_Floor;
  r->Mark = m_Mark;
  r->PartName = m_PartName;
  r->TypeCode = m_TypeCode;
  r->MatrialIndex = m_MatrialIndex;
  r->MatrialTypeIndex = m_MatrialTypeIndex;
  r->Size = m_Size;
  r->TotalLength = m_TotalLength;
  for (int i = 0; i < 20; ++i) r->PartLength[i] = m_PartLength[i];
  r->Piece = m_Piece;
  r->Multiple = m_Multiple;
  r->PressJointCount = m_PressJointCount;
  r->WeldCount = m_WeldCount;
  r->CutCount = m_CutCount;
}

void CCtrlDBMultiData::DeleteByRcdNo(std::int32_t n) { rbdb::DeleteRowsOf(*this, n); }

// ---------------------------------------------------------------------------------------------

void CCtrlDBMultiPara::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[RcdNo]", m_RcdNo);
  fx.Int("[Index]", m_Index);
  fx.Text("[Para]", m_Para);
  fx.Text("[Info]", m_Info);
  fx.Text("[Value]", m_Value);
}

// The record has no field for RcdNo, so the caller has to keep the number itself.
void CCtrlDBMultiPara::GetRecord(CMultiParaRecord* r) {
  if (!r) return;
  r->Index = m_Index;
  r->Para = m_Para;
  r->Info = m_Info;
  r->Value = m_Value;
}

void CCtrlDBMultiPara::DeleteByRcdNo(std::int32_t n) { rbdb::DeleteRowsOf(*this, n); }
