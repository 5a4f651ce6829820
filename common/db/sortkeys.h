#pragma once
// The order in which programs read the take-off results back: seven sort priorities, each a key
// (member kind, floor, grade, size, shape, cut length, stock length) and a direction, kept in
// "[AmountLoadMode]" of the project database (one row per priority).
#include <array>
#include <cstdint>
#include <string>

#include "common/db/projectrecordset.h"

inline constexpr int kSortPriorities = 7;

// Key values 0..6 name the columns "[PartCode]" .. "[StandardLengthCodeA]"; -1 (or any other
// value) leaves the priority out. Direction 1 is descending, anything else ascending.
struct CAmountSortKeys {
  std::array<std::int32_t, kSortPriorities> Keys{0, 1, 2, 3, 4, 5, 6};
  // Every key descending except the shape.
  std::array<std::int32_t, kSortPriorities> Orders{1, 1, 1, 1, 0, 1, 1};
  bool operator==(const CAmountSortKeys&) const = default;
};

// The ORDER BY text for "[AmountResult]", e.g. "[PartCode] DESC,[FloorIndex] DESC,...". Empty
// when every priority is left out (the rows then come in table order). A key chosen twice is
// written twice.
std::string BuildAmountSortOrder(const CAmountSortKeys& keys);

class CCtrlDBAmountLoadMode : public CProjectRecordset {
 public:
  CCtrlDBAmountLoadMode() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[AmountLoadMode]"; }
  void DoFieldExchange(CFieldExchange& fx) override {
    fx.Int("[Index]", m_Index);
    fx.Int("[SortMode]", m_SortMode);
    fx.Int("[TypeIndex]", m_TypeIndex);
  }
  // Reads every row in table order; a row whose "[Index]" is 0..6 sets that priority's key and
  // direction, other rows are ignored. True when the table had a row; false (keys unchanged)
  // when it is empty or cannot be read. `fault` gets kMsgSettingUnreadable (kSettingSortKeys)
  // when the rows cannot be read (left as it is for an empty table).
  bool LoadSortKeys(CAmountSortKeys* keys, std::string* fault);
  // Rewrites the first seven rows in "[Index]" order as priorities 0..6 (adding the rows that
  // are missing) in one transaction; rows beyond the seventh are left as they are. False, with
  // the table as it was, when it cannot be opened or written.
  bool SaveSortKeys(const CAmountSortKeys* keys);

  std::int32_t m_Index, m_SortMode, m_TypeIndex;
};
