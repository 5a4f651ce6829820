#pragma once
// The flat record of one girder run that the bar-arrangement engine calculates, and the two
// grid-reference rules that turn a typed reference such as "X3" into a grid-line name and a span
// length. Lengths are millimetres.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// One column line: the grid line on the left of span i (index i) with the span's length.
struct CGirderColumnLine {
  std::string GridRef;   // "[SpanName]" of the column end as registered
  std::string GridName;  // the reference resolved to the grid-line name of the span table
  std::int32_t SpanLength = 0;   // span i, grid line to grid line; 0 after the last span
  std::int32_t HaunchCode = 0;   // / 3 = width-haunch group, % 3 = centre alignment
  std::int32_t HeightHaunch = 0;
};

// One column end: the supporting member at the column line.
struct CGirderColumnEnd {
  std::string ColumnMark;        // "[ChainMark]"
  std::int32_t Size = 0;         // width along the girder; 0 = no support (free end)
  std::int32_t Size2 = 0;        // the same value again
  std::int32_t LeftPart = 0;     // "[CposL]": reach to the lower-x side of the grid line
  std::int32_t RightPart = 0;    // "[CposR]": reach to the higher-x side
  std::int32_t EndFlag = 0;      // "[Top]"
  std::int32_t EndFlag2 = 0;     // the same value again
};

// One extra-thickness item: entry e (upper, lower, side) x item k (whole, ends, centre, both ends).
struct CGirderCalcAddItem {
  std::int32_t Status = 0;
  std::int32_t Width = 0;
  std::int32_t Level = 0;
  std::int32_t Length[2] = {0, 0};
};

struct CGirderCalcSpan {
  std::string GirderMark;        // the girder section of the span
  std::int32_t Width = 0;        // written by the engine: section width at the left end
  std::int32_t Depth = 0;        // written by the engine: section depth at the left end
  std::int32_t Level = 0;        // level (y) of the girder's top face
  std::int32_t SideOffset = 0;   // "[GposL]": girder line to the side face at the smaller z
  std::array<CGirderCalcAddItem, 12> Additions{};  // item 4e + k
};

class CGirderCalcInput {
 public:
  static constexpr int kSpanSlots = 50;
  static constexpr int kColumnSlots = 51;

  CGirderCalcInput() = default;

  // The spans the engine calculates: the number of span entries with a girder mark whose column
  // line has a positive span length. The engine uses the first that many entries.
  int CountSpans() const;

  // Head.
  std::int32_t Number = 0;       // "[RcdNo]" of the run
  std::int16_t Floor = 0;
  std::string Text1, Text2, Text3;
  std::int32_t Multiple = 0;
  std::int16_t MemberKind = 0;   // member-kind index of the run (0 "基礎梁" ... 8)
  std::string Text4;
  std::string StdMark;           // representative mark
  std::int32_t RegisteredSpans = 0;  // "[Continuous]"

  std::array<CGirderColumnLine, kColumnSlots> ColumnLines{};
  std::array<CGirderColumnEnd, kColumnSlots> ColumnEnds{};
  std::array<CGirderCalcSpan, kSpanSlots> Spans{};
};

// Grid lines of the project by direction (1 = X, 0 = Y) and position 0..50: the name of a line
// (empty when the table has none) and its distance from the previous line of the direction.
using GridNameLookup = std::function<std::string(int xyIndex, int position)>;
using GridLengthLookup = std::function<std::int32_t(int xyIndex, int position)>;

// A reference of two or more characters that begins with "X", "x", "Y" or "y" followed by a
// number n >= 1 names grid line n - 1 of that direction; when that line has a name it is
// returned, otherwise (and for any other text) the text itself.
std::string ResolveSpanName(const std::string& text, const GridNameLookup& names);

// Span length from the grid reference on the left of a span to the one on its right: the sum of
// the grid distances between them, 0 when the right one is not a grid reference of the same
// direction or does not lie beyond the left one. No value when the length is to stay as it is
// (an empty text, a left text that is no grid reference, a right one of the other direction).
std::optional<std::int32_t> ComputeSpanLength(const std::string& left, const std::string& right,
                                              const GridLengthLookup& lengths);
