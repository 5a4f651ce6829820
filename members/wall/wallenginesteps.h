#pragma once
// Small helpers the passes of the wall bar engine share: whole-millimetre segments worked out in
// wide integers and stored held at the int32 range.
#include <cstdint>

#include "common/rebar/rounding.h"

namespace wallsteps {

inline void SetSegment(std::int32_t* seg, long long x1, long long y1, long long x2,
                       long long y2) {
  seg[0] = ClampToInt32(x1);
  seg[1] = ClampToInt32(y1);
  seg[2] = ClampToInt32(x2);
  seg[3] = ClampToInt32(y2);
}

inline long long NonNegative(long long v) { return v < 0 ? 0 : v; }

// What a piece of the anchorage and line passes is: a bar, a dowel or a tail.
enum : int { kBar = 0, kDowel = 1, kTail = 2 };

}  // namespace wallsteps
