// Plan shapes to outline vertices, and the copies between the outline, the section record and
// the layout's bar rows.
#include <gtest/gtest.h>

#include <vector>

#include "common/db/footingtables.h"
#include "members/footing/footinglayouttable.h"

namespace {

// One plan shape, its sizes and the result expected for it. The points list is flattened two
// values to a vertex, and an empty list means that no vertex may be left in the outline.
struct OutlineCase {
  const char* name;
  int type;
  std::vector<int> dims;
  int ret;
  std::vector<int> points;  // x0, y0, x1, y1, ...
};

TEST(FootingOutline, ShapesToVertices) {
  // The coordinates show how sizes become corners: pentagon A with 2000, 1500, 800, 900 is a 2000
  // x 1500 rectangle whose upper right corner is cut from (2000, 900) to (800, 1500). A round
  // shape keeps the two ends of its diameter, halved in whole millimetres: 1501 gives -750 and
  // 750.
  const OutlineCase cases[] = {
      {"triangle", 0, {2000, 1500}, 1, {0, 0, 2000, 0, 0, 1500}},
      {"rectangle", 1, {2400, 1200}, 1, {0, 0, 2400, 0, 2400, 1200, 0, 1200}},
      {"pentagon A", 2, {2000, 1500, 800, 900}, 1, {0, 0, 2000, 0, 2000, 900, 800, 1500, 0, 1500}},
      {"pentagon B", 3, {1000, 400, 600, 700, 900}, 1,
       {0, 0, 1000, 0, 1400, 600, 500, 1300, -400, 600}},
      {"hexagon A", 4, {1000, 400, 600, 700, 300, 500}, 1,
       {0, 0, 1000, 0, 1400, 600, 1100, 1300, 600, 1300, 300, 600}},
      {"hexagon B", 5, {2000, 1500, 500, 600, 900}, 1,
       {0, 0, 2000, 0, 2000, 900, 1100, 1500, 500, 1500, 0, 900}},
      {"octagon", 6, {1000, 300, 300, 600, 300, 300, 400}, 1,
       {0, 0, 1000, 0, 1300, 300, 1300, 900, 1000, 1200, 600, 1200, 300, 900, 300, 300}},
      {"round of an odd diameter", 7, {1501}, 1, {-750, 0, 750, 0}},
      {"strip footing as a rectangle", 8, {2400, 1200}, 1, {0, 0, 2400, 0, 2400, 1200, 0, 1200}},
      {"missing size", 2, {2000, 1500, 800, 0}, 0, {}},
      {"missing diameter", 7, {0}, 0, {}},
      {"unknown shape", 9, {2400, 1200}, 0, {}},
      {"negative shape", -1, {2400, 1200}, 0, {}},
  };
  for (const auto& c : cases) {
    std::int32_t dims[8] = {};
    for (size_t i = 0; i < c.dims.size(); ++i) dims[i] = c.dims[i];
    CFootingOutline o;
    for (auto& f : o.PointFlags) f = 7;  // a stale outline is always cleared
    for (auto& p : o.Points) p = 7;
    EXPECT_EQ(BuildFootingOutline(c.type, dims, &o), c.ret) << c.name;
    // Failing shapes list no points, so n is 0 and the loop expects all eight flags and sixteen
    // coordinates to be zero.
    const int n = int(c.points.size()) / 2;
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(o.PointFlags[i], i < n ? 1 : 0) << c.name << " flag " << i;
      EXPECT_EQ(o.Points[2 * i], i < n ? c.points[2 * i] : 0) << c.name << " x" << i;
      EXPECT_EQ(o.Points[2 * i + 1], i < n ? c.points[2 * i + 1] : 0) << c.name << " y" << i;
    }
  }
  CFootingOutline o;
  o.PointFlags[0] = 1;
  // Without sizes the call fails but must still clear the outline, so the flag set just above has
  // to be gone.
  EXPECT_EQ(BuildFootingOutline(1, nullptr, &o), 0);
  EXPECT_EQ(o, CFootingOutline());
  const std::int32_t dims[8] = {1, 1};
  EXPECT_EQ(BuildFootingOutline(1, dims, nullptr), 0);
}

TEST(FootingOutline, CopiesToAndFromTheSection) {
  const std::int32_t dims[8] = {2400, 1200};
  CFootingOutline o;
  ASSERT_EQ(BuildFootingOutline(1, dims, &o), 1);
  CPartBaseRecord record;
  // A rectangle fills only Points[0] to Points[7], so the 99 in the last element shows whether
  // ToRecord overwrites the unused vertices too.
  record.Points[15] = 99;
  o.ToRecord(&record);
  EXPECT_EQ(record.PointFlags[3], 1);
  EXPECT_EQ(record.Points[4], 2400);
  EXPECT_EQ(record.Points[15], 0);
  EXPECT_EQ(CFootingOutline::FromRecord(record), o);
  o.ToRecord(nullptr);
}

TEST(FootingOutline, EdgeBarRowFromSectionEntry) {
  CPartBaseDetailEntry e;
  e.Used = 1;
  // Ten different values, so that two fields swapped in the copy show up in the comparison.
  e.StartPos0 = 1, e.EndPos0 = 2, e.Size0 = 3, e.Piece0 = 4, e.Pitch0 = 5;
  e.StartPos1 = 6, e.EndPos1 = 7, e.Size1 = 8, e.Piece1 = 9, e.Pitch1 = 10;
  CEdgeBarRow row;
  MakeEdgeBarRow(e, &row);
  CEdgeBarRow expect;
  expect.Status = 1;
  expect.StartPos0 = 1, expect.EndPos0 = 2, expect.Size0 = 3, expect.Pitch0 = 5, expect.Piece0 = 4;
  expect.StartPos1 = 6, expect.EndPos1 = 7, expect.Size1 = 8, expect.Pitch1 = 10;
  expect.Piece1 = 9;
  EXPECT_EQ(row, expect);
  MakeEdgeBarRow(e, nullptr);
}

}  // namespace
