#pragma once
// Footings built from named values for the layout tests, dumps and benchmark.
#include <memory>

#include "members/footing/bargeometry.h"

namespace footingtest {

inline std::unique_ptr<CFootingLayoutTable> NewTable() {
  auto t = std::make_unique<CFootingLayoutTable>();
  CBarGeometry::ClearLayout(t.get());
  return t;
}

inline CEdgeBarRow Row(int pitch0, int piece0 = 0, int start0 = 0, int end0 = 0, int pitch1 = 0,
                       int piece1 = 0, int start1 = 0, int end1 = 0) {
  CEdgeBarRow r;
  r.Status = 1;
  r.Size0 = r.Size1 = 16;
  r.StartPos0 = start0, r.EndPos0 = end0, r.Pitch0 = pitch0, r.Piece0 = piece0;
  r.StartPos1 = start1, r.EndPos1 = end1, r.Pitch1 = pitch1, r.Piece1 = piece1;
  return r;
}

// A section of plan shape `type` with sizes dims and its outline as the editor stores it.
inline CFootingBarGroup Shape(int type, std::initializer_list<int> dims) {
  CFootingBarGroup g;
  g.TypeIndex = type;
  int k = 0;
  for (int d : dims) g.Size[k++] = d;
  CFootingOutline o;
  BuildFootingOutline(type, g.Size, &o);
  for (int i = 0; i < 8; ++i) g.PointFlags[i] = o.PointFlags[i];
  for (int i = 0; i < 16; ++i) g.Points[i] = o.Points[i];
  return g;
}

// 2400 x 1200: base rows on sides a and b at pitch 200, centre pitch 300, two diagonals.
inline CFootingBarGroup Rect2400x1200() {
  CFootingBarGroup g = Shape(1, {2400, 1200});
  g.grp0[0] = Row(200);
  g.grp1[0] = Row(200);
  g.grp0[1] = Row(200);
  g.grp1[1] = Row(200);
  g.SkirtType = 0;
  g.SkirtPitch = 300;
  g.CenterPitch = 300;
  g.DiaPiece = 2;
  return g;
}

// 2400 x 1200 with every group of its four sides in use.
inline CFootingBarGroup RectAllGroups() {
  CFootingBarGroup g = Shape(1, {2400, 1200});
  for (int e = 0; e < 4; ++e) {
    g.grp0[e] = Row(200, 0, 0, 0, 250, 3, 100, -100);
    g.grp1[e] = Row(200, 0, 0, 0, 0, 4, 50, 50);
    g.grp2[e] = Row(300, 0, 0, 0, 150, 0, 0, 0);
    g.grp3[e] = Row(0, 5, 0, 0, 400, 0, 0, 0);
  }
  g.SkirtType = 1;
  g.SkirtPitch = 300;
  g.CenterPitch = 300;
  g.DiaPiece = 3;
  return g;
}

// A round footing of 1800 mm: base bars both ways at pitch 200, skirt bars of the base rows.
inline CFootingBarGroup Round1800() {
  CFootingBarGroup g = Shape(7, {1800});
  g.grp0[0] = Row(200, 0, 0, 0, 0, 4);
  g.grp1[0] = Row(200);
  g.grp2[0] = Row(0);
  g.grp3[0] = Row(0);
  g.SkirtType = 0;
  g.SkirtPitch = 300;
  g.CenterPitch = 300;
  return g;
}

}  // namespace footingtest
