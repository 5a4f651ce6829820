#pragma once
// Take-off results "[AmountResult]" and the factor table "[AmountMultiValue]" of the project
// database.
#include <cstdint>
#include <string>

#include "common/db/projectrecordset.h"

// One take-off line in memory: the 43 value columns of "[AmountResult]" ("[RcdNo]" is not part
// of it). MatrialTypeIndex is the ninth value although it is the 43rd column. Lengths in mm,
// weight in kg.
struct CAmountDataRecord {
  std::int32_t PartCode = 0;
  std::int32_t FloorIndex = 0;
  std::int32_t DateYY = 0, DateMM = 0, DateDD = 0, DateHH = 0;
  std::int32_t AnyCode = 0;
  std::int32_t MatrialCode = 0;
  std::int32_t MatrialTypeIndex = 0;  // diameter series index
  std::int32_t SizeCode = 0;
  std::int32_t TypeCode = 0;  // bending-shape code
  std::int32_t TotalLength = 0;
  std::int32_t PartLength[20] = {};
  std::int32_t SumPiece = 0;
  std::int32_t StandardLengthCodeA = 0, StandardCutA = 0, StandardPieceA = 0;
  std::int32_t StandardLengthCodeB = 0, StandardCutB = 0, StandardPieceB = 0;
  std::int32_t CutCount = 0;
  std::int32_t PressJoiuntCount = 0;
  std::int32_t WeldCount = 0;
  std::int32_t RealWeight = 0;
  bool operator==(const CAmountDataRecord&) const = default;
};
static_assert(sizeof(CAmountDataRecord) == 43 * sizeof(std::int32_t));

class CCtrlDBAmountData : public CProjectRecordset {
 public:
  CCtrlDBAmountData() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[AmountResult]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // A result row is named by its "[RcdNo]", its number among the results, as the take-off's log
  // and the export list number it ("集計結果 No.112").
  CRowNumbering RowNumbering() override { return {"[RcdNo]", 0, kRowByResultNumber}; }

  // toRow non-zero: the record into the value members of the row being added or edited;
  // zero: the current row's values into the record. "[RcdNo]" is never touched, so a writer sets
  // m_RcdNo itself. False for a null record.
  bool Exchange(CAmountDataRecord* record, int toRow);
  // Empties the table in one transaction.
  void DeleteAll();

  std::int32_t m_PartCode, m_FloorIndex, m_DateYY, m_DateMM, m_DateDD, m_DateHH, m_AnyCode,
      m_MatrialCode, m_SizeCode, m_TypeCode, m_TotalLength;
  std::int32_t m_PartLength[20];
  std::int32_t m_SumPiece, m_StandardLengthCodeA, m_StandardCutA, m_StandardPieceA,
      m_StandardLengthCodeB, m_StandardCutB, m_StandardPieceB, m_CutCount, m_PressJoiuntCount,
      m_WeldCount, m_RealWeight, m_MatrialTypeIndex, m_RcdNo;
};

// The factor table (歩掛) of quantity output: one factor per factor kind (0..2), member kind
// and bar size index (0..29). "[PartIndex]" is the member kind's position in the member-kind
// master as it stood at the save (0..99; -1 for a kind it lacks): what other programs read;
// "[PartCode]" its code, 0 in a row a program that stores no code wrote (common/db/kindchoice.h).
class CCtrlDBAmountMultiValue : public CProjectRecordset {
 public:
  CCtrlDBAmountMultiValue() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[AmountMultiValue]"; }
  void DoFieldExchange(CFieldExchange& fx) override;

  std::int32_t m_TypeIndex, m_PartIndex, m_SizeIndex;
  double m_Value;
  std::int32_t m_PartCode;
};
