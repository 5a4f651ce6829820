#pragma once
// The plan layout of one floor slab: the outline is turned so that its base edge runs along +x,
// the bars of the four groups (short/long direction, upper/lower layer) are laid across it at
// their pitches with column strips, end and centre zones, closing and shoulder bars, the chairs
// or width stops are placed on a staggered grid, and the outline moved inward by the margin is
// added to every group. Each bar is stored as the pieces of its line inside the outline, with
// the outline edge at each end, in plan coordinates truncated to whole mm.
//
// A group stops at 5000 segments and the point list at 5000 points; the table's full marks say
// when more were due (a pitch of a few millimetres), and `SlabLayoutFault` words it.
#include <cstdint>
#include <string>

#include "members/footing/bargeometry.h"
#include "members/slab/slabbartable.h"

// The outline in the layout frame and the widths the groups share.
struct CSlabFrame {
  double Points[8][2] = {};  // the enabled points, turned and rounded to 1e-6 mm
  std::int32_t Enabled[8] = {};
  int Count = 0;             // leading enabled points
  double Min[2] = {}, Max[2] = {};
  double StripWidth[2] = {};  // across the base edge: [0] short, [1] long allocation
};

// Why the laid-out table cannot be calculated: the first group (or the chairs or width stops)
// that had more bars than the table holds, named with its pitches; empty when nothing was left
// out.
std::string SlabLayoutFault(const CSlabBarTable& table, const CSlabBarSpec& spec);

class CSlabBarLayout {
 public:
  CSlabBarLayout() = default;
  explicit CSlabBarLayout(const CSlabMethodValues& method) : m_Method(method) {}

  // Lays the slab out into `table`, whose counts and point count the caller has set to 0.
  // `margin` is the distance from the faces to the first bar (mm). A base edge outside 0..7
  // lays nothing.
  void LayOutBars(CSlabOutline outline, CSlabBarSpec spec, CSlabBarTable* table, int margin);

  // Steps of the layout, public so that they can be checked one by one.
  // Frame, extents and strip widths; the transform is left mapping frame to plan. False for a
  // base edge outside 0..7.
  bool MakeFrame(const CSlabOutline& outline, const CSlabBarSpec& spec, CSlabFrame* frame);
  // Group 2 j + k: bars of direction j in layer k.
  void LayBarGroup(const CSlabFrame& frame, const CSlabBarSpec& spec, int j, int k, int margin,
                   CSlabBarTable* table);
  // The run x_j = v across the outline, cut at the strips for end and centre bars.
  void LayBar(const CSlabFrame& frame, int j, double v, int kind, int barNo, int g,
              CSlabBarTable* table);
  // Pairs of run points (frame) as segments of group g in plan coordinates.
  void AddRunSegments(const CCrossingList& run, int n, CSlabBarTable* table, int g, int barNo,
                      int kind);
  void PlaceExtraPoints(const CSlabFrame& frame, const CSlabBarSpec& spec, int margin,
                        CSlabBarTable* table);
  // The outline moved by the margin, appended to all four groups (plan coordinates).
  static void AddOutlineEdges(const CSlabOutline& outline, int margin, CSlabBarTable* table);

  CSlabMethodValues m_Method;
  const CBarGeometry& Geometry() const { return m_Geometry; }

 private:
  CBarGeometry m_Geometry;
};
