/*
 * Expands a floor range into a list, 2 to 4 giving {2, 3, 4} and 5 to 3 just {5}; any other target
 * gives kCopyOwnFloor.
 */
#include "common/rebar/copytarget.h"

#include <cstddef>

std::vector<int> CopyTargetFloors(const CCopyTarget& target) {
  if (target.m_nTarget != kCopyToGivenFloors) return {kCopyOwnFloor};
  const int first = target.m_nFromFloor;
  const int last = target.m_nToFloor > first ? target.m_nToFloor : first;
  std::vector<int> floors;
  floors.reserve(static_cast<std::size_t>(last - first + 1));
  for (int f = first; f <= last; ++f) floors.push_back(f);
  return floors;
}
