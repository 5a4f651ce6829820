#pragma once
// "[StructType]" of the project database: which structure types the project contains. One row is
// used (the first); the overall configuration of the launcher and the project-information
// program read and write it.
#include <array>
#include <cstdint>
#include <string>

#include "common/db/projectrecordset.h"

// [0] reinforced concrete, [1] steel-reinforced concrete, [2] wall-type reinforced concrete,
// [3] steel; 1 = the project contains it.
using CStructTypes = std::array<std::int32_t, 4>;

class CCtrlDBStructType : public CProjectRecordset {
 public:
  CCtrlDBStructType() { ClearFieldMembers(); }
  ~CCtrlDBStructType() override { Close(); }
  std::string GetDefaultSQL() const override { return "[StructType]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // The first row into `types`; false (types untouched) when the table is empty.
  bool LoadTypes(CStructTypes& types);
  // Writes the four values over the first row, adding it when the table is empty.
  bool SaveTypes(const CStructTypes& types);
  std::int32_t m_Type00, m_Type01, m_Type02, m_Type03;
};
