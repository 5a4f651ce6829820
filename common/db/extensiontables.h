#pragma once
// Extension-structure registrations: heads "[MultiHead]", detail lines "[MultiData]" and
// parameters "[MultiPara]". They are kept in the project database "QVCONST.mdb" by default; a
// caller may choose the extension database "QVMULT.mdb" of the same folder instead.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/recordset.h"

// Base of the three tables. The folder starts as the current directory (the program folder);
// callers working on a project set the project folder.
class CExtensionRecordset : public CRecordset {
 public:
  CExtensionRecordset();
  // "QVCONST.mdb" while m_nDatabase is not 0, "QVMULT.mdb" when it is 0.
  std::string GetDatabaseFile() const override;

  int m_nDatabase = 1;  // 1 = project database, 0 = extension database
};

struct CMultiHeadRecord {
  std::int32_t RcdNo = 0;
  std::int32_t Floor = 0;
  // ExtensionInput's member-kind index (a position in the member-kind master as that program
  // reads it). The suite reads no kind from it: it clears it with the project and copies it
  // between the projects of one installation, so it stays as that program wrote it.
  std::int32_t PartIndex = 0;
  std::string BaseInfo;
  std::int32_t Number = 0;
  bool operator==(const CMultiHeadRecord&) const = default;
};

struct CMultiParaRecord {
  std::int32_t Index = 0;
  std::string Para;  // parameter name
  std::string Info;
  std::string Value;
  bool operator==(const CMultiParaRecord&) const = default;
};

// A detail line. The field order differs from the column order after TotalLength: the segment
// lengths come before Piece, and WeldCount before CutCount. Quantities are kept as texts.
struct CMultiDataRecord {
  std::int32_t RcdNo = 0;
  std::int32_t Index = 0;
  std::int32_t Floor = 0;
  std::string Mark;
  std::string PartName;
  std::int32_t TypeCode = 0;          // bending-shape code
  std::int32_t MatrialIndex = 0;      // grade index
  std::int32_t MatrialTypeIndex = 0;  // diameter series index
  std::string Size;
  std::string TotalLength;
  std::string PartLength[20];
  std::string Piece;
  std::string Multiple;
  std::string PressJointCount;
  std::string WeldCount;
  std::string CutCount;
  bool operator==(const CMultiDataRecord&) const = default;
};

class CCtrlDBMultiHead : public CExtensionRecordset {
 public:
  CCtrlDBMultiHead() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[MultiHead]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;

  // Copies the row numbered n into the record; false (record unchanged) when there is none.
  bool LoadRecord(std::int32_t n, CMultiHeadRecord* record);
  // Writes the record over the row of its number, adding it when there is none. True whenever
  // the table could be opened.
  bool SaveRecord(const CMultiHeadRecord* record);

  std::int32_t m_RcdNo, m_Floor, m_PartIndex;
  std::string m_BaseInfo;
  std::int32_t m_Number;
};

class CCtrlDBMultiData : public CExtensionRecordset {
 public:
  CCtrlDBMultiData() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[MultiData]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;

  void GetRecord(CMultiDataRecord* record);
  // Deletes every line of registration n in one transaction.
  void DeleteByRcdNo(std::int32_t n);

  std::int32_t m_RcdNo, m_Index, m_Floor;
  std::string m_Mark, m_PartName;
  std::int32_t m_TypeCode, m_MatrialIndex, m_MatrialTypeIndex;
  std::string m_Size, m_TotalLength, m_Piece, m_Multiple, m_PressJointCount;
  std::string m_PartLength[20];  // "[PartLength00]" .. "[PartLength19]"
  std::string m_CutCount, m_WeldCount;
};

class CCtrlDBMultiPara : public CExtensionRecordset {
 public:
  CCtrlDBMultiPara() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[MultiPara]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;

  void GetRecord(CMultiParaRecord* record);
  void DeleteByRcdNo(std::int32_t n);

  std::int32_t m_RcdNo, m_Index;
  std::string m_Para, m_Info, m_Value;
};
