// The floors a copy goes to, from the answer of the copy-target question.
#include "common/rebar/copytarget.h"

#include <gtest/gtest.h>

namespace {

TEST(CopyTargetTest, FloorsInCopyOrder) {
  const struct {
    const char* name;
    CCopyTarget target;
    std::vector<int> floors;
  } cases[] = {
      {"same floor ignores the range", {kCopyToSameFloor, 2, 4}, {kCopyOwnFloor}},
      {"given floors", {kCopyToGivenFloors, 2, 4}, {2, 3, 4}},
      {"last below first: first only", {kCopyToGivenFloors, 4, 2}, {4}},
      {"one floor", {kCopyToGivenFloors, 0, 0}, {0}},
  };
  for (const auto& c : cases) EXPECT_EQ(CopyTargetFloors(c.target), c.floors) << c.name;
}

}  // namespace
