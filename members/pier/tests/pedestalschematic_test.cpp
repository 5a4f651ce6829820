// The footing-column schematic: the outline, the bar's bottom by the anchor type, and the
// height written on the dimension line.
#include <gtest/gtest.h>

#include "members/pier/pedestalschematic.h"

namespace {

using K = CSchematicItem::EKind;

const CSchematicItem* FindAt(const std::vector<CSchematicItem>& items, K kind, CSchematicPoint p) {
  for (const auto& item : items)
    if (item.Kind == kind && !item.Points.empty() && item.Points.front() == p) return &item;
  return nullptr;
}

TEST(PedestalSchematic, OutlineBarAndDimension) {
  CSingleBaseChainRecord row;
  row.Height = 1500;
  const auto items = PedestalSchematic(5, 5, 305, 405, row);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.front().Kind, K::FillRect);
  EXPECT_EQ(items.front().Colour, kSchematicWhite);

  const CSchematicItem* outline = FindAt(items, K::Polyline, {55, 25});
  ASSERT_NE(outline, nullptr);
  EXPECT_TRUE(outline->Closed);
  EXPECT_EQ(outline->PenWidth, 2);
  EXPECT_EQ(outline->Colour, 0xFF1010u);  // blue 255, green 16, red 16
  const std::vector<CSchematicPoint> corners = {{55, 25},   {55, 325},  {25, 325},  {25, 385},
                                                {265, 385}, {265, 325}, {235, 325}, {235, 25}};
  EXPECT_EQ(outline->Points, corners);

  // Straight anchor leg at the bottom, the bar up to the top hook.
  const CSchematicItem* leg = FindAt(items, K::Polyline, {55, 365});
  ASSERT_NE(leg, nullptr);
  EXPECT_EQ(leg->Points.back(), (CSchematicPoint{75, 365}));
  EXPECT_EQ(leg->PenWidth, 3);
  EXPECT_NE(FindAt(items, K::Arc, {75, 35}), nullptr);
  EXPECT_EQ(FindAt(items, K::Arc, {75, 355}), nullptr);

  const CSchematicItem* dimension = FindAt(items, K::Polyline, {275, 25});
  ASSERT_NE(dimension, nullptr);
  EXPECT_EQ(dimension->Colour, 0x408040u);  // blue 64, green 128, red 64
  EXPECT_TRUE(FindAt(items, K::Polyline, {235, 25})->Dotted);
  const CSchematicItem* height = FindAt(items, K::Text, {275, 205});
  ASSERT_NE(height, nullptr);
  EXPECT_EQ(height->Text, " 1500 mm");
  EXPECT_TRUE(height->Centred);

  // A hooked bottom: the arc replaces the leg.
  row.LowerAnchorType = 1;
  const auto hooked = PedestalSchematic(5, 5, 305, 405, row);
  EXPECT_EQ(FindAt(hooked, K::Polyline, {55, 365}), nullptr);
  const CSchematicItem* hook = FindAt(hooked, K::Arc, {75, 355});
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(hook->Points.back(), (CSchematicPoint{95, 375}));
}

}  // namespace
