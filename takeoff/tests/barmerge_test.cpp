// Merging of equal bars and the folding of same-shape codes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "takeoff/barmerge.h"

namespace {

CAmountDataRecord Bar(int part, int floor, int hh, int any, int size, int type, int length,
                      int sum, int stock = -1) {
  CAmountDataRecord r;
  r.PartCode = part;
  r.FloorIndex = floor;
  r.DateYY = 24;
  r.DateMM = 5;
  r.DateDD = 10;
  r.DateHH = hh;
  r.AnyCode = any;
  r.MatrialCode = 1003;
  r.SizeCode = size;
  r.TypeCode = type;
  r.TotalLength = length;
  r.PartLength[0] = length;
  r.SumPiece = sum;
  r.CutCount = sum;
  r.PressJoiuntCount = 1;
  r.WeldCount = 2;
  r.StandardLengthCodeA = stock;
  r.StandardCutA = r.StandardPieceA = -1;
  r.StandardLengthCodeB = r.StandardCutB = r.StandardPieceB = -1;
  return r;
}

TEST(BarMergeTest, EqualBarsAddTheirCounts) {
  CBarMerger m;
  m.Merge(Bar(1007, 2, 9, 0, 1001, 1001, 2550, 6));
  m.Merge(Bar(1007, 2, 9, 0, 1001, 1001, 3000, 1));
  m.Merge(Bar(1007, 2, 9, 0, 1001, 1001, 2550, 4, 3));  // gives the row its stock code
  m.Merge(Bar(1007, 2, 9, 0, 1001, 1001, 2550, 1, 5));  // the row keeps code 3
  m.Merge(Bar(1007, 2, 10, 0, 1001, 1001, 2550, 2));    // another hour: another row
  m.Merge(Bar(1007, 2, 9, 7, 1001, 1001, 2550, 2));     // another code: another row
  const std::vector<CAmountDataRecord> rows = m.Rows();
  ASSERT_EQ(rows.size(), 4u);
  const CAmountDataRecord& r = rows[0];
  EXPECT_EQ(r.SumPiece, 11);
  EXPECT_EQ(r.CutCount, 11);
  EXPECT_EQ(r.PressJoiuntCount, 3);
  EXPECT_EQ(r.WeldCount, 6);
  EXPECT_EQ(r.StandardLengthCodeA, 3);
  EXPECT_EQ(rows[1].TotalLength, 3000);
  EXPECT_EQ(rows[2].DateHH, 10);
  EXPECT_EQ(rows[3].AnyCode, 7);
}

TEST(BarMergeTest, MergedModeIgnoresPlaceAndTime) {
  const CAmountDataRecord a = Bar(1001, 0, 9, 0, 1001, 1001, 2550, 1);
  const CAmountDataRecord b = Bar(1001, 3, 10, 5, 1001, 1001, 2550, 1);
  EXPECT_FALSE(CBarMerger::IsSameBar(a, b, false));
  EXPECT_TRUE(CBarMerger::IsSameBar(a, b, true));
  CAmountDataRecord c = a;
  c.PartLength[19] = 1;  // the last compared value
  EXPECT_FALSE(CBarMerger::IsSameBar(a, c, true));
  c = a;
  c.SumPiece = 99;  // counts are not compared
  c.RealWeight = 5;
  EXPECT_TRUE(CBarMerger::IsSameBar(a, c, false));

  CBarMerger m(true);
  m.Merge(a);
  m.Merge(b);
  ASSERT_EQ(m.Rows().size(), 1u);
  EXPECT_EQ(m.Rows()[0].DateHH, 9);  // dated by the first line
  EXPECT_EQ(m.Rows()[0].SumPiece, 2);
}

// The lookup must give exactly the rows of a scan in order of creation, whether the rows are
// kept on the heap or cut from a run's blocks.
TEST(BarMergeTest, AgreesWithALinearScanOnManyLines) {
  std::mt19937 rng(7);
  CRowBlocks blocks;
  for (bool merged : {false, true}) {
    CBarMerger m(merged, merged ? &blocks : nullptr);
    std::vector<CAmountDataRecord> reference;
    for (int i = 0; i < 20000; ++i) {
      const unsigned r = rng();
      CAmountDataRecord row = Bar(1001 + r % 3, (r >> 2) % 4, 9 + (r >> 4) % 2, 0,
                                  1000 + (r >> 5) % 3, 1001, 1000 + 50 * ((r >> 7) % 40),
                                  1 + (r >> 13) % 5, ((r >> 16) % 3) - 1);
      m.Merge(row);
      bool found = false;
      for (auto& x : reference)
        if (CBarMerger::IsSameBar(x, row, merged)) {
          if (x.StandardLengthCodeA == -1) x.StandardLengthCodeA = row.StandardLengthCodeA;
          x.SumPiece += row.SumPiece;
          x.CutCount += row.CutCount;
          x.PressJoiuntCount += row.PressJoiuntCount;
          x.WeldCount += row.WeldCount;
          found = true;
          break;
        }
      if (!found) reference.push_back(row);
    }
    EXPECT_EQ(m.Rows(), reference) << (merged ? "merged" : "per cell");
    m.DropIndex();
    EXPECT_EQ(m.Rows().size(), reference.size());
    // A row merged after the lookup was dropped still finds its equal.
    CAmountDataRecord again = reference.back();
    again.SumPiece = 1;
    ASSERT_TRUE(m.Merge(again));
    const auto rows = m.Rows();
    ASSERT_EQ(rows.size(), reference.size());
    EXPECT_EQ(rows.back().SumPiece, reference.back().SumPiece + 1);
  }
}

// Pieces are cut in turn from blocks; a request that does not fit what is left of a block, or
// is larger than a block, gets storage of its own, and none overlaps another or is handed out
// unzeroed.
TEST(RowBlocksTest, CutsNonOverlappingAlignedStorage) {
  CRowBlocks blocks;
  const std::size_t sizes[] = {172, 3u << 20, 3u << 20, 9u << 20, 44032, 1};
  std::vector<std::pair<char*, std::size_t>> taken;
  for (std::size_t size : sizes) {
    char* p = static_cast<char*>(blocks.Take(size));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u) << size;
    // Fresh storage is zeroed (the lookup's empty slots rely on it).
    EXPECT_EQ(p[0], 0) << size;
    EXPECT_EQ(p[size - 1], 0) << size;
    std::memset(p, static_cast<int>(taken.size()) + 1, size);  // every byte can be written
    taken.emplace_back(p, size);
  }
  for (std::size_t i = 0; i < taken.size(); ++i) {
    EXPECT_EQ(taken[i].first[0], static_cast<char>(i + 1)) << "overwritten: " << i;
    EXPECT_EQ(taken[i].first[taken[i].second - 1], static_cast<char>(i + 1)) << i;
  }
  blocks.Release();
  EXPECT_NE(blocks.Take(16), nullptr);  // usable again after a release
}

TEST(ShapeFoldingTest, FoldsOntoTheShapeNamedAsSameShape) {
  CShapeFolding f;
  f.Build({{1001, 1001, 1001},   // names itself
           {9701, 7701, 0},      // no same shape
           {9702, 7702, 9701},   // -> the shape with MainCode 9701, code 7701
           {9703, 7703, 5555},   // names a shape that does not exist
           {9704, 7702, 9703}}); // a second shape with code 7702: the first one decides
  EXPECT_EQ(f.Fold(1001), 1001);
  EXPECT_EQ(f.Fold(7701), 7701);
  EXPECT_EQ(f.Fold(7702), 7701);
  EXPECT_EQ(f.Fold(7703), 7703);
  EXPECT_EQ(f.Fold(4242), 4242);  // not in the catalogue
}

}  // namespace

// Blocks prepared ahead by the storage's own thread are handed out zeroed and apart like the
// others, before, while and after the thread runs, and when the count kept ready changes under it.
TEST(RowBlocksTest, BlocksPreparedAheadAreZeroedAndApart) {
  CRowBlocks blocks;
  blocks.StartAhead(2);
  std::vector<std::pair<unsigned char*, std::size_t>> taken;
  auto take = [&](std::size_t size) {
    auto* p = static_cast<unsigned char*>(blocks.Take(size));
    ASSERT_EQ(p[0], 0) << taken.size();
    ASSERT_EQ(p[size - 1], 0) << taken.size();
    const auto mark = static_cast<unsigned char>(taken.size() % 250 + 1);
    std::memset(p, mark, size);
    taken.emplace_back(p, size);
  };
  for (int i = 0; i < 48; ++i) {  // a dozen blocks
    if (i == 24) blocks.StartAhead(4);  // more kept ready while the thread runs
    take(std::size_t{1} << 20);
  }
  take(std::size_t{9} << 20);                                // larger than a block
  blocks.StopAhead();
  for (int i = 0; i < 6; ++i) take(std::size_t{1} << 20);
  for (std::size_t i = 0; i < taken.size(); ++i) {
    const auto mark = static_cast<unsigned char>(i % 250 + 1);
    EXPECT_EQ(taken[i].first[0], mark) << "overwritten: " << i;
    EXPECT_EQ(taken[i].first[taken[i].second - 1], mark) << "overwritten: " << i;
  }
  blocks.StartAhead(2);  // released with its thread running
  for (int i = 0; i < 12; ++i) take(std::size_t{1} << 20);
  blocks.Release();
}
