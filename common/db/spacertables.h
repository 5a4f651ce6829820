#pragma once
// The spacer program's result table "[Extract]" in its own database "SPACER.mdb" in the program
// folder: one row per spacer line of a take-off. Rows are appended by the take-off's save and
// deleted all at once by the summary's initialisation; no other program reads or writes it.
#include <cstdint>
#include <string>

#include "common/db/locations.h"
#include "common/db/recordset.h"

class CCtrlDBExtract : public CRecordset {
 public:
  // The folder starts as the current directory (the program folder).
  CCtrlDBExtract();
  std::string GetDefaultSQL() const override { return "[Extract]"; }
  std::string GetDatabaseFile() const override { return kSpacerDbFile; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // The rows are numbered by the take-off that writes them, not registered: a damage names the
  // row by its place.
  CRowNumbering RowNumbering() override { return {}; }

  std::int32_t m_RcdNo;       // running row number
  std::int32_t m_PartCode;    // member-part code (1001 footing base ... 1011 wall)
  std::string m_PartName;
  std::int32_t m_FloorValue;  // floor index of the member
  std::string m_FloorName;    // empty when the floor index lies outside 0..50
  std::string m_Mark;         // member mark of the registration
  std::int32_t m_Type;        // spacer kind 0..6
  std::string m_TypeName;
  std::string m_Format;       // size text of the line
  std::int32_t m_Multiple;    // identical members
  std::int32_t m_Piece;       // spacers for one member
  std::int32_t m_PieceSum;    // m_Piece * m_Multiple
  std::int32_t m_ThickNess;   // spacer height, mm
};
