// The registration dialog's rules without a window: shape names by plan shape, the inputs in
// force for a section, and the strip footing's outline from the entered range.
#include <gtest/gtest.h>

#include "members/footing/footingregister.h"
#include "members/footing/tests/footingproject.h"

namespace {
using namespace footingtest;

TEST(FootingRegisterRules, ShapeNames) {
  const std::pair<int, const char*> cases[] = {
      {0, "三角形"}, {1, "四角形"}, {2, "五角形Ａ"}, {6, "八角形"}, {7, "円形"},
      {8, "布基礎"}, {9, ""},       {10, "不明"},    {-1, "不明"}};
  for (const auto& [type, name] : cases) EXPECT_EQ(FootingShapeName(type), name) << type;
}

TEST(FootingRegisterRules, InputsInForceFollowTheOutline) {
  const CFootingRegisterStates rect = FootingRegisterStates(RectSection());
  EXPECT_FALSE(rect.Range);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(rect.Eccentric[k], k < 4) << k;

  CPartBaseRecord strip = StripSection();
  struct Case {
    int range;
    int vertices;
  };
  for (const Case c : {Case{0, 0}, Case{3000, 4}, Case{-5, 0}, Case{1, 4}}) {
    RebuildStripOutline(strip, c.range);
    const CFootingRegisterStates s = FootingRegisterStates(strip);
    EXPECT_TRUE(s.Range);
    int enabled = 0;
    for (bool e : s.Eccentric) enabled += e;
    EXPECT_EQ(enabled, c.vertices) << c.range;
    if (c.vertices) {
      EXPECT_EQ(strip.Points[4], 600) << c.range;
      EXPECT_EQ(strip.Points[5], c.range);
    }
  }
  // Other shapes keep their outline whatever the range.
  CPartBaseRecord kept = RectSection();
  RebuildStripOutline(kept, 0);
  EXPECT_EQ(kept.PointFlags[3], 1);
  EXPECT_EQ(kept.Points[4], 2400);
}

}  // namespace
