#pragma once
// The extension settings of the footing and footing-column programs: which registrations the
// batch calculates and which member kind their lines carry. Held by the program object for the
// run only (set by the extension dialog, never stored); every value starts at 0.
#include <cstdint>

struct CCalcTargetSettings {
  std::int32_t TargetOn = 0;    // "計算対象を指定する": only numbers in [TargetFrom, TargetTo]
  std::int32_t TargetFrom = 0;
  std::int32_t TargetTo = 0;
  std::int32_t PartChoice = 0;  // 0 standard / every registration, 1 the numbers in the range
  std::int32_t PartFrom = 0;
  std::int32_t PartTo = 0;
  // The member-kind list's selection; what an index means is the program's (the footing
  // program lists the loaded kinds, the footing-column program "標準" first).
  std::int32_t PartSelection = 0;
  bool operator==(const CCalcTargetSettings&) const = default;
};
