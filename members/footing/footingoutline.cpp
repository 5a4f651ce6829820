/*
 * Turns a shape number and its sizes into at most eight flagged plan vertices, and copies such
 * outlines to and from part records. BuildFootingOutline clears its output before it validates
 * anything, so refused sizes leave an outline without vertices. Vertex k lies at Points[2k] and
 * Points[2k + 1], and its flag marks the slot as in use. A separate helper copies a detail entry
 * into an edge bar row.
 */
#include <algorithm>

#include "common/db/footingtables.h"
#include "members/footing/footinglayouttable.h"

CFootingOutline CFootingOutline::FromRecord(const CPartBaseRecord& record) {
  CFootingOutline o;
  std::copy(std::begin(record.PointFlags), std::end(record.PointFlags), o.PointFlags);
  std::copy(std::begin(record.Points), std::end(record.Points), o.Points);
  return o;
}

// Overwrites just the flags and points; the record's other fields, such as its type and sizes,
// stay as they are.
void CFootingOutline::ToRecord(CPartBaseRecord* record) const {
  if (!record) return;
  std::copy(std::begin(PointFlags), std::end(PointFlags), record->PointFlags);
  std::copy(std::begin(Points), std::end(Points), record->Points);
}

void CFootingOutline::Clear() { *this = CFootingOutline(); }

int BuildFootingOutline(int typeIndex, const std::int32_t* dims, CFootingOutline* outline) {
  if (!outline) return 0;
  outline->Clear();
  if (!dims || typeIndex < 0 || typeIndex > 8) return 0;
  // Shape 8 is built as the rectangle. The remap also keeps the index inside the eight entries of
  // kNeeded.
  if (typeIndex == 8) typeIndex = 1;
  // How many of the sizes a..g each shape needs.
  static const int kNeeded[8] = {2, 2, 4, 5, 6, 5, 7, 1};
  for (int i = 0; i < kNeeded[typeIndex]; ++i)
    if (dims[i] < 1) return 0;
  // All seven sizes are read whatever the shape, so dims must hold at least seven values even for
  // shape 0, which uses two.
  const std::int32_t a = dims[0], b = dims[1], c = dims[2], d = dims[3], e = dims[4],
                     f = dims[5], g = dims[6];
  std::int32_t v[8][2];
  int n = 0;
  auto put = [&](std::int32_t x, std::int32_t y) {
    v[n][0] = x;
    v[n][1] = y;
    ++n;
  };
  switch (typeIndex) {
    case 0:
      put(0, 0), put(a, 0), put(0, b);
      break;
    case 1:
      put(0, 0), put(a, 0), put(a, b), put(0, b);
      break;
    case 2:
      put(0, 0), put(a, 0), put(a, d), put(c, b), put(0, b);
      break;
    case 3:
      // With a = 1000, b = 300, c = 900, d = 600, e = 800 this gives (0, 0), (1000, 0), (1300,
      // 900), (500, 1500), (-300, 900): x can go below zero.
      put(0, 0), put(a, 0), put(a + b, c), put(a + b - e, c + d), put(a + b - 2 * e, c);
      break;
    case 4:
      put(0, 0), put(a, 0), put(a + b, c), put(a + b - e, c + d), put(a + b - e - f, c + d),
          put(a + b - 2 * e - f, c);
      break;
    case 5:
      put(0, 0), put(a, 0), put(a, e), put(c + d, b), put(c, b), put(0, e);
      break;
    case 6:
      put(0, 0), put(a, 0), put(a + b, c), put(a + b, c + d), put(a + b - f, c + d + e),
          put(a + b - f - g, c + d + e), put(a + b - 2 * f - g, c + d), put(a + b - 2 * f - g, c);
      break;
    default:  // 7, round: the two ends of the diameter
      // Integer halving keeps the ends symmetric about the origin: 1001 gives -500 and 500.
      put(-(a / 2), 0), put(a / 2, 0);
      break;
  }
  for (int i = 0; i < n; ++i) {
    outline->PointFlags[i] = 1;
    outline->Points[2 * i] = v[i][0];
    outline->Points[2 * i + 1] = v[i][1];
  }
  return 1;
}

void MakeEdgeBarRow(const CPartBaseDetailEntry& entry, CEdgeBarRow* row) {
  if (!row) return;
  row->Status = entry.Used;
  row->StartPos0 = entry.StartPos0;
  row->EndPos0 = entry.EndPos0;
  row->Size0 = entry.Size0;
  row->Pitch0 = entry.Pitch0;
  row->Piece0 = entry.Piece0;
  row->StartPos1 = entry.StartPos1;
  row->EndPos1 = entry.EndPos1;
  row->Size1 = entry.Size1;
  row->Pitch1 = entry.Pitch1;
  row->Piece1 = entry.Piece1;
}
