#pragma once
// The take-off settings of a project database: the search condition, the single row of
// "[SearchMode]" that selects the fabrication-detail lines for the take-off, quantity output and
// the fabrication book, and the take-off modes, the single row of "[AmountMode]" that steers the
// stock-length choice and the grouping of the take-off run.
#include <cstdint>
#include <string>

#include "common/db/projectrecordset.h"

inline constexpr int kSearchPartSlots = 8;  // member-kind selections

struct CSearchCondition {
  std::int32_t FloorStartIdx = 0;
  std::int32_t FloorEndIdx = 0;
  std::int32_t FloorEx = 0;
  std::int32_t DateYYStart = 0, DateMMStart = 0, DateDDStart = 0, DateHHStart = 0;
  std::int32_t DateYYEnd = 0, DateMMEnd = 0, DateDDEnd = 0, DateHHEnd = 0;
  std::int32_t AnyCodeStart = 0;
  std::int32_t AnyCodeEnd = 0;
  std::int32_t AnyCodeEx = 0;
  std::int32_t PartIndex[kSearchPartSlots] = {};
  std::int32_t PartIndexEx[kSearchPartSlots] = {};
  std::int32_t StartRcdNo = 0;
  std::int32_t EndRcdNo = 0;
  bool operator==(const CSearchCondition&) const = default;
};

// "[SearchMode]" of the project database: the 32 values of the condition in table order.
class CCtrlDBSerachMode : public CProjectRecordset {
 public:
  CCtrlDBSerachMode() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[SearchMode]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // Copies the first row into the condition, a saved end number of 999,999 read as the largest
  // (`ReadSavedRcdRange`); false (condition unchanged) when the table cannot be opened or is
  // empty.
  bool LoadCondition(CSearchCondition* condition);
  // Writes the condition into the first row (adding it to an empty table) in one transaction;
  // false when the table cannot be opened or the write fails.
  bool SaveCondition(const CSearchCondition* condition);

  CSearchCondition m_Condition;
};

struct CAmountModeRecord {
  std::int32_t Mode = 0;        // 0: one stock length per row; otherwise a main and a second
  std::int32_t Remain = 0;      // allowance a stock bar may be exceeded by, mm
  std::int32_t RDCheck = 0;     // 1: the allowance is used
  std::int32_t SelectMode = 0;  // equal loss: 0 the shorter length, 1 the longer
  std::int32_t SortMode = 0;    // 0: per member kind and floor; 1: all lines as kind 1001, floor 0
  std::int32_t UpMode = 0;      // 0: kinds with ModeFlag are counted one floor lower; 1: as they are
  bool operator==(const CAmountModeRecord&) const = default;
};

class CCtrlDBAmountMode : public CProjectRecordset {
 public:
  CCtrlDBAmountMode() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[AmountMode]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // Copies the first row into the block; false (block unchanged) when the table cannot be
  // opened or is empty.
  bool LoadSettings(CAmountModeRecord* block);
  // Writes the block into the first row (adding it to an empty table); false when the table
  // cannot be opened or the write fails.
  bool SaveSettings(const CAmountModeRecord* block);

  CAmountModeRecord m_Mode;
};
