#pragma once
// Plane geometry for laying the bars of a footing out in plan, and the primitives the wall and
// slab layouts share: a homogeneous transform, line intersection, the crossings of an
// axis-parallel line with a polygon or a circle, a sideways offset of segments, a winding test,
// grid points at a pitch, and the split of an over-long bar at a rounded joint.
//
// Lengths are mm, angles radians. Work is done in doubles; every conversion to an integer
// truncates toward zero. Nothing here allocates: crossings, holes and the layout table are fixed
// arrays, so a batch of footings runs without a heap allocation per bar.
#include <cstdint>

#include "common/rebar/rounding.h"
#include "members/footing/footinglayouttable.h"

// The result of one line crossing: up to 12 points and the outline edge of each.
struct CCrossingList {
  static constexpr int kPoints = 12;
  double Points[kPoints][2];
  std::int32_t Edges[kPoints];
};

// A hole kept free of grid points: up to 10 vertices.
struct CPlanHole {
  double Points[10][2];
  std::int32_t Count;
};

// Extents of a point set. A unique flag is 1 when exactly one vertex attains that extreme
// (within 1e-6), 0 when an edge lies on that side. Index 0 is x, 1 is y.
struct CPlanExtents {
  double Min[2];
  double Max[2];
  std::int32_t MinUnique[2];
  std::int32_t MaxUnique[2];
};

class CBarGeometry {
 public:
  CBarGeometry() { ResetTransform(); }

  // Transform: points are row vectors (x, y, z, 1) times the 4 x 4 matrix.
  void ResetTransform();
  // current := current x rotation by `angle` about z (cos and sin within 1e-6 of 0 become 0).
  void Rotate(double angle);
  void ApplyWorkMatrix();
  // Any output may be null and is then not computed.
  void TransformPoint(double x, double y, double z, double* outX, double* outY,
                      double* outZ) const;
  const double (&Current() const)[4][4] { return m_Current; }

  // points[0..1] and points[2..3] are two segments; their intersection goes to points[4].
  // Returns 1 when written, 0 for parallel lines or a null array.
  static int IntersectLines(double (*points)[2]);
  // Pieces of the line coordinate[axis] = c (axis 0: x = c, 1: y = c) inside the polygon of the
  // leading flagged vertices of points[0..n-1]. Returns the number of points written (even):
  // consecutive pairs are the pieces, each point with the edge it lies on.
  static int CrossPolygon(const double (*points)[2], double c, int axis,
                          const std::int32_t* flags, CCrossingList* out, int n);
  // The chord of the circle about `centre` (radius radii[0]) on coordinate[1 - axis] = c,
  // running along coordinate[axis]. Returns 2, or 0 when out is null.
  static int CrossCircle(const double centre[2], const double radii[2], double c, int axis,
                         CCrossingList* out);
  // 1 inside, 0 outside. Two points are an ellipse: centre points[0], radii points[1].
  static int PointInPolygon(const double (*points)[2], int n, int x, int y);
  // Moves n segments (x1, y1, x2, y2) by `distance` to the left of their direction; for a
  // counter-clockwise outline a positive distance moves inward. dst may equal src.
  static void OffsetSegments(const double (*src)[4], double (*dst)[4], int n, int distance);
  // Grid points at a pitch inside the outline (n vertices) and outside every hole. Appends
  // integer (x, y) pairs to out while count < capacity; false when a further point would have
  // been placed in a full table (the grid is incomplete).
  static bool PlaceAtPitch(const double (*points)[2], int n, const CPlanHole* holes,
                           int holeCount, const CPlanExtents& extents, const int step[2],
                           int anchorX, int anchorY, int stagger, std::int32_t* count,
                           std::int32_t (*out)[2], int capacity);
  // Splits a bar of `length` mm into stock pieces (out[0..99] lengths, out[100] their count).
  // stockFlags: 30 rows of 30 flags, flag k of a size row standing for 3500 + 500 k mm.
  // Returns 1 on success, 0 on bad input, or the stock splitter's result.
  static int SplitBarLength(int length, int mode, int side, int kind, int sideA, int sideB,
                            int lapFactor, int startAllowance, int endAllowance, int offset,
                            int sizeIndex, const std::int32_t (*stockFlags)[30],
                            std::int32_t out[kSplitMaxPieces + 1]);
  // k 0..3: a half, third, quarter, fifth of sides[0]; 4..7 the same of sides[1]; with bit 3:
  // value; -1 otherwise or when a side is not positive.
  static int FractionOfSide(int k, int value, const int sides[2]);
  // Size index 0..11 -> 10 .. 51 mm; any other index 13.
  static int NominalDiameter(int sizeIndex);

  // Footing layout.
  static void ClearLayout(CFootingLayoutTable* table);
  // Lays one footing out into `table` (cleared by the caller first).
  void LayOutFootingBars(const CFootingLabels& placement, const CFootingBarGroup& group,
                         CFootingLayoutTable* table);

  // Steps of the layout, public so that they can be checked one by one.
  static void ClampRange(double a, double b, CPlanExtents* x, int startOffset, int endOffset,
                         int index, double* start, double* end);
  static double LinePitch(int count, int pitch, double a, double b, const CPlanExtents& x,
                          int k);
  void LayBarsAcrossPolygon(CFootingLayoutTable* table, const double (*vertices)[2], double start,
                            double end, double pitch, int e, int axis, int b, int c,
                            const std::int32_t* flags, int n, int max, const CPlanExtents& x);
  void LayBarsAcrossCircle(CFootingLayoutTable* table, const double radii[2], double lo,
                           double hi, double pitch, int axis, int b, int c, int max);
  void StoreBars(const CCrossingList& list, CFootingLayoutTable* table, int m, int e, int a,
                 int b, int c, int line);
  void LayDiagonalBars(const double (*vertices)[2], int count, CFootingLayoutTable* table);

 private:
  double m_Work[4][4];
  double m_Current[4][4];
};

// The sort order of crossing records: 1 when a lies beyond b, -1 before it, 0 equal.
int CompareCrossings(double a, double b);

// Truncates toward zero into 32 bits; values beyond the range (or not a number) saturate instead
// of being undefined.
std::int32_t TruncToInt32(double value);
