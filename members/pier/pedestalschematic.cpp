/*
 * Builds the drawing of a pedestal as a list of shapes within the given rectangle, background
 * first so that later shapes lie over it. The outline has fixed offsets from the edges and is not
 * to scale; the registration only decides the bottom anchor's shape and the height text.
 */
#include "members/pier/pedestalschematic.h"

#include <cstdio>
#include <utility>

std::string SchematicHeightText(std::int32_t height) {
  char text[32];
  std::snprintf(text, sizeof text, "%5ld mm", static_cast<long>(height));
  return text;
}

std::vector<CSchematicItem> PedestalSchematic(int l, int t, int r, int b,
                                              const CSingleBaseChainRecord& row) {
  using K = CSchematicItem::EKind;
  std::vector<CSchematicItem> items;
  auto add = [&](K kind, std::vector<CSchematicPoint> points, int width, std::uint32_t colour) {
    CSchematicItem item;
    item.Kind = kind;
    item.Points = std::move(points);
    item.PenWidth = width;
    item.Colour = colour;
    items.push_back(std::move(item));
    // The pointer holds only until the next add, since push_back may move the items; callers set
    // extra fields at once.
    return &items.back();
  };

  add(K::FillRect, {{l, t}, {r, b}}, 1, kSchematicWhite);
  // Column on its footing, as one closed line.
  add(K::Polyline,
      {{l + 50, t + 20}, {l + 50, b - 80}, {l + 20, b - 80}, {l + 20, b - 20}, {r - 40, b - 20},
       {r - 40, b - 80}, {r - 70, b - 80}, {r - 70, t + 20}},
      2, kSchematicOutline)
      ->Closed = true;
  // The main bar: a straight anchor leg or a hook at the bottom, up the column, a hook on top.
  if (row.LowerAnchorType == 0)
    add(K::Polyline, {{l + 50, b - 40}, {l + 70, b - 40}}, 3, kSchematicBlack);
  else
    add(K::Arc, {{l + 70, b - 50}, {l + 90, b - 30}}, 3, kSchematicBlack)->Upper = false;
  add(K::Polyline, {{l + 70, b - 40}, {l + 70, t + 40}}, 3, kSchematicBlack);
  // The arc's box is centred on t + 40, where the bar ends, so its left edge meets the bar.
  add(K::Arc, {{l + 70, t + 30}, {l + 90, t + 50}}, 3, kSchematicBlack);
  // Extension lines of the height and its dimension line.
  add(K::Polyline, {{r - 70, t + 20}, {r - 10, t + 20}}, 1, kSchematicBlack)->Dotted = true;
  add(K::Polyline, {{r - 40, b - 20}, {r - 10, b - 20}}, 1, kSchematicBlack)->Dotted = true;
  add(K::Polyline, {{r - 30, t + 20}, {r - 30, b - 20}}, 1, kSchematicDimension);
  add(K::Text, {{l + 10, t + 2}}, 1, kSchematicBlack)->Text = "基礎柱";
  // The last item added, so the pointer stays valid for both assignments. With t 0 and b 200 the
  // text sits at 100, halfway along the dimension line.
  CSchematicItem* height = add(K::Text, {{r - 30, (t + b) / 2}}, 1, kSchematicBlack);
  height->Text = SchematicHeightText(row.Height);
  height->Centred = true;
  return items;
}
