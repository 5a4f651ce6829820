#pragma once
// Slabs built from named values for the layout tests, dumps and benchmark.
#include <initializer_list>
#include <memory>
#include <utility>

#include "members/slab/slablayout.h"

namespace slabtest {

inline std::unique_ptr<CSlabBarTable> NewTable() {
  auto t = std::make_unique<CSlabBarTable>();
  ClearSlabBarTable(t.get());
  return t;
}

inline CSlabOutline Outline(std::initializer_list<std::pair<int, int>> points, int base = 0) {
  CSlabOutline o;
  int i = 0;
  for (auto [x, y] : points) {
    if (i == 8) break;
    o.Enabled[i] = 1;
    o.Points[i][0] = x;
    o.Points[i][1] = y;
    ++i;
  }
  o.BaseEdge = base;
  return o;
}

inline CSlabOutline Rect(int x0, int y0, int w, int h, int base = 0) {
  return Outline({{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}}, base);
}

inline CSlabBarEntry Entry(int size0, int size1, int pitch) {
  CSlabBarEntry e;
  e.Size0 = static_cast<std::int16_t>(size0);
  e.Size1 = static_cast<std::int16_t>(size1);
  e.Pitch = pitch;
  return e;
}

// Every group: end, centre and strip entries as given, no force entries.
inline CSlabBarSpec Spec(CSlabBarEntry end, CSlabBarEntry centre, CSlabBarEntry strip,
                         int vend) {
  CSlabBarSpec s;
  s.Vend = vend;
  for (auto& g : s.Bars) {
    g[0] = end;
    g[1] = centre;
    g[2] = strip;
  }
  return s;
}

// Strips a quarter of the extent in both directions, no extensions.
inline CSlabMethodValues QuarterStrips() { return CSlabMethodValues(); }

struct CLaid {
  int barNo, kind;
  int x1, y1, x2, y2;
  int edge1, edge2;
};

inline CLaid Laid(const CSlabBarTable& t, int g, int k) {
  const auto* v = t.Segments[g][k];
  return {t.BarNos[g][k], t.Kinds[g][k], v[0], v[1], v[2], v[3], t.EndEdges[g][k][0],
          t.EndEdges[g][k][1]};
}

}  // namespace slabtest
