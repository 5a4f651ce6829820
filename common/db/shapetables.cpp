/*
 * Reads shape records back from the two shape tables, the head from one and the fields from the
 * other. Each lookup sets a filter, reopens its recordset and takes what it needs from the rows
 * found. LoadShapeSlots chains the lookups for the control database: custom code to main code,
 * then head, then fields, with one pair of recordsets for the whole list.
 */
#include "common/db/shapetables.h"

#include <algorithm>

#include "common/db/dbexception.h"
#include "common/db/recordops.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/files.h"

CShapeRecordsetBase::CShapeRecordsetBase() { m_strFolder = rbfs::CurrentDirectory(); }

// The columns declared here also build the INSERT in shapedata.cpp, so a new member needs its line
// here to be stored.
void CDBType::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[MainCode]", m_MainCode);
  fx.Long("[CustomCode]", m_CustomCode);
  fx.Long("[SameCode]", m_SameCode);
  fx.Long("[AvailablePoint]", m_AvailablePoint);
  fx.Int("[DrawMode]", m_DrawMode);
  fx.Text("[DecrimentLength]", m_DecrimentLength);
  fx.Text("[Comment]", m_Comment);
}

void CDBType::InitRecord(CShapeRecord* record) {
  if (record == nullptr) return;
  record->MainCode = record->CustomCode = record->SameCode = 0;
  record->AvailablePoint = record->DrawMode = 0;
  record->DecrimentLength.clear();
  record->Comment.clear();
  InitFieldRecords(record->Fields.data());
}

// The pointer carries no length: the caller must provide room for 20 entries.
void CDBType::InitFieldRecords(CShapeFieldRecord* fields) {
  if (fields == nullptr) return;
  for (int k = 0; k < kShapeFieldCount; ++k) fields[k] = CShapeFieldRecord{};
}

void CDBType::GetRecord(CShapeRecord* record) const {
  if (record == nullptr) return;
  record->MainCode = m_MainCode;
  record->CustomCode = m_CustomCode;
  record->SameCode = m_SameCode;
  record->AvailablePoint = m_AvailablePoint;
  record->DrawMode = m_DrawMode;
  record->DecrimentLength = m_DecrimentLength;
  record->Comment = m_Comment;
}

std::int32_t CDBType::GetMainCode(std::int32_t customCode) {
  SetFilter("[CustomCode] = ?", {std::int64_t{customCode}});
  // -1 stands for no shape, and LoadShapeSlots takes every negative result that way.
  if (!rbdb::OpenFresh(*this) || IsEOF()) return -1;
  return m_MainCode;
}

bool CDBType::FindByMainCode(std::int32_t mainCode, CShapeRecord* target) {
  if (target == nullptr) return false;
  SetFilter("[MainCode] = ?", {std::int64_t{mainCode}});
  if (!rbdb::OpenFresh(*this) || IsEOF()) return false;
  GetRecord(target);
  return true;
}

void CDBTypeSub::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[MainCode]", m_MainCode);
  fx.Int("[FieldIndex]", m_FieldIndex);
  fx.Long("[Status]", m_Status);
  fx.Text("[Detail]", m_Detail);
  fx.Int("[CalcFlag]", m_CalcFlag);
  fx.Int("[DisplayPositionX]", m_DisplayPositionX);
  fx.Int("[DisplayPositionY]", m_DisplayPositionY);
  fx.Int("[TextStandardPosition]", m_TextStandardPosition);
  fx.Int("[TextSize]", m_TextSize);
  fx.Text("[TextComment]", m_TextComment);
  fx.Int("[TextCommnetPos]", m_TextCommnetPos);
}

void CDBTypeSub::GetRecord(CShapeRecord* record) const {
  // Checked before the cast, which would turn a negative index into a huge one.
  if (record == nullptr || m_FieldIndex < 0 || m_FieldIndex >= kShapeFieldCount) return;
  CShapeFieldRecord& f = record->Fields[static_cast<std::size_t>(m_FieldIndex)];
  f.Status = m_Status;
  f.Detail = m_Detail;
  f.CalcFlag = m_CalcFlag;
  f.DisplayPositionX = m_DisplayPositionX;
  f.DisplayPositionY = m_DisplayPositionY;
  f.TextStandardPosition = m_TextStandardPosition;
  f.TextSize = m_TextSize;
  f.TextComment = m_TextComment;
  f.TextCommnetPos = m_TextCommnetPos;
}

bool CDBTypeSub::LoadFields(std::int32_t mainCode, CShapeRecord* target) {
  if (target == nullptr) return false;
  SetFilter("[MainCode] = ?", {std::int64_t{mainCode}});
  if (!rbdb::OpenFresh(*this) || IsEOF()) return false;
  // Only fields with a row are overwritten; the rest keep what the target held.
  for (; !IsEOF(); MoveNext()) GetRecord(target);
  return true;
}

int LoadShapeSlots(const std::string& programFolder, std::span<const std::int32_t> customCodes,
                   std::span<CShapeRecord> slots, std::span<bool> loaded, std::string* fault) {
  int filled = 0;
  CDBType types;
  CDBTypeSub fields;
  // Both must be set before the first open, because GetDatabaseFile picks the file from
  // m_bCtrlMain.
  types.m_bCtrlMain = fields.m_bCtrlMain = 1;
  types.m_strFolder = fields.m_strFolder = programFolder;
  ReadSettingIfPresent(types, kSettingShapes, fault, [&] {
    const size_t n = std::min(customCodes.size(), slots.size());
    for (size_t i = 0; i < n; ++i) {
      const std::int32_t mainCode = types.GetMainCode(customCodes[i]);
      if (mainCode < 0) continue;
      CShapeRecord& slot = slots[i];
      // Needed because LoadFields leaves fields without a row alone, so a previous shape's fields
      // would show through.
      CDBType::InitRecord(&slot);
      const bool head = types.FindByMainCode(mainCode, &slot);
      const bool withFields = fields.LoadFields(mainCode, &slot);
      // A shape without field rows still counts in filled but is marked false here. Entries of
      // skipped codes are not written, so they keep the value the caller gave them.
      if (i < loaded.size()) loaded[i] = head && withFields;
      ++filled;
    }
  });
  return filled;
}
