// The girder specification's control table: every value of both panels has exactly one control,
// and each control names the column its block position is bound to.
#include "settings/girderspec.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace rbsettings {
namespace {

TEST(GirderSpecControls, EveryBlockValueHasOneControl) {
  const struct {
    const std::vector<CGirderSpecControl>* controls;
    int values;
  } panels[] = {{&GirderSpecGeneralControls(), 24}, {&GirderSpecFoundationControls(), 29}};
  std::set<int> ids;
  std::set<std::string> columns;
  for (const auto& panel : panels) {
    std::set<int> positions;
    for (const CGirderSpecControl& c : *panel.controls) {
      SCOPED_TRACE(c.id);
      EXPECT_TRUE(positions.insert(c.position).second) << "position shown twice";
      EXPECT_GE(c.position, 0);
      EXPECT_LT(c.position, panel.values);
      EXPECT_TRUE(ids.insert(c.id).second);
      if (c.secondId != 0) {
        EXPECT_TRUE(ids.insert(c.secondId).second);
      }
      EXPECT_TRUE(columns.insert(c.column).second);
      switch (c.kind) {
        case ESpecKind::List: EXPECT_GE(c.items.size(), 2u); break;
        case ESpecKind::Radio:
          EXPECT_EQ(c.items.size(), 2u);
          EXPECT_NE(c.secondId, 0);
          break;
        case ESpecKind::Check:
        case ESpecKind::Number: EXPECT_TRUE(c.items.empty()); break;
      }
    }
    EXPECT_EQ(static_cast<int>(positions.size()), panel.values);
  }
  EXPECT_EQ(columns.size(), 53u);
}

TEST(GirderSpecControls, PanelsDifferWhereTheirListsDiffer) {
  auto find = [](const std::vector<CGirderSpecControl>& controls, int id) {
    for (const auto& c : controls)
      if (c.id == id) return &c;
    return static_cast<const CGirderSpecControl*>(nullptr);
  };
  // The foundation panel's top-bar centre offers three lengths, the general panel's two; the
  // continuity lists differ in the blanks of their first item.
  ASSERT_NE(find(GirderSpecGeneralControls(), 1774), nullptr);
  EXPECT_EQ(find(GirderSpecGeneralControls(), 1774)->items.size(), 2u);
  EXPECT_EQ(find(GirderSpecFoundationControls(), 1783)->items.size(), 3u);
  EXPECT_STREQ(find(GirderSpecGeneralControls(), 1807)->items[0], "絞りサイズ 1/6 以内で連続");
  EXPECT_STREQ(find(GirderSpecFoundationControls(), 1834)->items[0], "絞りサイズ1/6以内で連続");
}

}  // namespace
}  // namespace rbsettings
