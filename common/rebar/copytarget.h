#pragma once
// The answer of the copy-target question of the member programs' registration lists: copy to the
// floor of each member being copied, or to every floor of a range. The copying itself is the
// caller's; this only turns the answer into the floors to copy to.
#include <vector>

inline constexpr int kCopyToSameFloor = 0;   // "同一階層へ"
inline constexpr int kCopyToGivenFloors = 1;  // "指定階層へ"
inline constexpr int kCopyOwnFloor = -1;      // stands for "the member's own floor"
inline constexpr int kCopyFloorMin = 0;
inline constexpr int kCopyFloorMax = 50;

struct CCopyTarget {
  int m_nTarget = kCopyToSameFloor;
  int m_nFromFloor = 1;
  int m_nToFloor = 1;
};

// The floors to copy to, in copy order: {kCopyOwnFloor} for the same floor; for given floors
// first..last, or the first floor alone when the last is not above it.
std::vector<int> CopyTargetFloors(const CCopyTarget& target);
