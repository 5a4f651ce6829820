#pragma once
// "[ProcData]": the fabrication-detail lines of a project, one row per kind of bar of a member.
// Member programs append their calculated lines, the fabrication book edits them, the take-off
// run reads them. The in-memory line and its copy to and from a row live in common/rebar.
#include <cstdint>
#include <string>

#include "common/db/locations.h"
#include "common/db/recordset.h"

class CCtrlDBProcData : public CRecordset {
 public:
  CCtrlDBProcData() { ClearFieldMembers(); }
  std::string GetDatabaseFile() const override { return kProjectDbFileLower; }
  std::string GetDefaultSQL() const override { return "[ProcData]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // One index by kind family (KindFamilySql, common/db/memberkinds.h) and "[RcdNo]": a
  // recalculation finds its members' earlier lines among those of their kinds' families without
  // reading the lines of every other kind, and every save's largest number is found family by
  // family (LastProcDataRcdNo). The lines a batch writes go to one place of it; an index by kind
  // and another by number cost every line written about twice as much.
  std::vector<CIndexDef> OtherIndexes() const override;
  // The largest record number; 0 when the table is empty.
  std::int32_t GetLastRcdNo();

  std::int32_t m_AnyCode, m_CutCount, m_DateDD, m_DateHH, m_DateMM, m_DateYY, m_FloorIndex;
  std::string m_Group, m_Mark;
  std::int32_t m_MatrialCode, m_MatrialTypeIndex, m_Multiple, m_PartCode;
  std::int32_t m_PartLength[20];  // "[PartLength01]" .. "[PartLength20]", mm
  std::string m_PartName;
  std::int32_t m_Piece, m_PressJointCount, m_RcdNo, m_SizeCode, m_StandardCut,
      m_StandardLengthCode, m_SubMultiple, m_SumPiece, m_TotalLength, m_TypeCode, m_WeldCount;
};

// The largest "[RcdNo]" of "[ProcData]" (none: an empty table or no number), found through the
// index by kind family: the largest number of each family, each family found after the one
// before, a few steps each. Raises CDBException.
CDbValue LastProcDataRcdNo(CDbConnection& db);

// "[AnyCode]": the arbitrary code given to new fabrication lines by default; only its first row
// counts.
class CCtrlDBAnyCode : public CRecordset {
 public:
  CCtrlDBAnyCode() { ClearFieldMembers(); }
  std::string GetDatabaseFile() const override { return kProjectDbFileLower; }
  std::string GetDefaultSQL() const override { return "[AnyCode]"; }
  void DoFieldExchange(CFieldExchange& fx) override { fx.Long("[AnyCode]", m_AnyCode); }
  // The code of the first row into *code; false (code untouched) when the table is empty or
  // cannot be opened.
  bool LoadCode(std::int32_t* code);
  std::int32_t m_AnyCode;
};
