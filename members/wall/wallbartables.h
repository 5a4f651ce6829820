#pragma once
// The work area of the wall bar engine: every list a fixed array with a count, allocated once
// and reused for every wall, so a batch lays walls out without an allocation per bar. Points
// and segment ends are whole millimetres in the wall's plane (x from the left end, y up from the
// top of the lower member).
#include <algorithm>
#include <cstdint>
#include <cstring>

// A main or top bar, or one of its dowels or tails. Kind: 0 bar, 1 dowel, 2 tail (the bent end
// of the bar or dowel whose end point it starts from).
struct CWallBarEntry {
  std::int32_t Seg[4];    // x1, y1, x2, y2
  std::int32_t Position;  // main bars: the bar's number along the layer; top bars: entry 0 or 1
  std::int32_t Kind;
  std::int32_t Size;      // diameter, mm
};

// A bar of the opening reinforcement. Direction: 0 vertical, 1 horizontal, 2 diagonal.
struct CWallOpeningBar {
  std::int32_t Seg[4];
  std::int32_t Direction;
  std::int32_t Size;
};

struct CWallCapPoint {
  std::int32_t Point[2];
  std::int32_t Size;
};

// A bar of an end zone, its dowel or tail (kinds as CWallBarEntry).
struct CWallEndBar {
  std::int32_t Seg[4];
  std::int32_t Kind;
  std::int32_t Size;
};

struct CWallBarTables {
  static constexpr int kGroups = 4;           // 0 vertical outer, 1 vertical inner,
                                              // 2 horizontal outer, 3 horizontal inner
  static constexpr int kBars = 1000;          // per group and per list
  static constexpr int kOpeningBarLimit = 999;  // the opening reinforcement keeps one less

  std::int32_t MainCount[kGroups];
  CWallBarEntry Main[kGroups][kBars];
  std::int32_t TopCount[kGroups];
  CWallBarEntry Top[kGroups][kBars];
  std::int32_t OpeningCount;
  CWallOpeningBar Opening[kBars];
  std::int32_t WidthStopCount;
  std::int32_t WidthStops[kBars][2];
  std::int32_t CapCount;
  CWallCapPoint Caps[kBars];
  std::int32_t EndCount[2];  // 0 left end zone, 1 right end zone
  CWallEndBar End[2][kBars];
  // 1 once the whole table was cleared: later clears wipe only the entries below each count.
  std::int32_t Cleared;
};

// Empties one list: its entries below the count (a list is written only at its count, so
// the entries past it are 0 already) and the count. A batch empties every list for each wall,
// so the 0.3 MB of the table is not wiped whatever the wall's size.
template <typename Entry>
void EmptyWallList(Entry* list, std::int32_t* count) {
  const auto n = static_cast<std::size_t>(std::clamp<int>(*count, 0, CWallBarTables::kBars));
  std::memset(static_cast<void*>(list), 0, n * sizeof *list);
  *count = 0;
}
