// Completing fabrication lines before they join a calculation's lines.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/rebar/procdatarecord.h"

namespace {

TEST(ProcDataRecordTest, AddFabLineCompletesAndFiltersLines) {
  CProcDataArray lines;
  CProcDataRecord line;
  line.PartLength[0] = 2000;
  line.PartLength[1] = 1000;
  AddFabLine(line, lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].TotalLength, 3000);

  CProcDataRecord empty500;
  empty500.TotalLength = 500;
  EXPECT_TRUE(AddFabLine(empty500, lines));
  EXPECT_EQ(lines.size(), 1u);

  struct Series {
    int matrialCode, typeIndex, sizeCode, expected;
  };
  for (const auto& c : {Series{1003, 1, 13, 1014}, Series{0, 1, 13, 13}, Series{1003, 2, 5, 2006},
                        Series{1003, 1, 2003, 2003}, Series{1003, 0, 13, 13}}) {
    CProcDataRecord l;
    l.TotalLength = 1000;
    l.MatrialCode = c.matrialCode;
    l.MatrialTypeIndex = c.typeIndex;
    l.SizeCode = c.sizeCode;
    AddFabLine(l, lines);
    EXPECT_EQ(lines.back().SizeCode, c.expected);
  }
}

// Equal lines whose summed counts would pass 2^31 are not merged: their counts never wrap to
// negative ones.
TEST(ProcDataRecordTest, MergeFabLineRefusesCountsThatWouldNotFit) {
  CProcDataRecord line;
  line.PartName = "ベース筋";
  line.TotalLength = 3000;
  line.Piece = 1;
  line.SumPiece = 2'000'000'000;
  CProcDataArray lines;
  ASSERT_TRUE(MergeFabLine(line, lines));
  EXPECT_FALSE(MergeFabLine(line, lines));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].SumPiece, 2'000'000'000);
  EXPECT_EQ(lines[0].Piece, 1);

  // Each count on its own: a refused sum leaves every count of the line as it was.
  CProcDataRecord welds = line;
  welds.SumPiece = 1;
  welds.WeldCount = INT32_MAX;
  CProcDataArray other{welds};
  EXPECT_FALSE(MergeFabLine(welds, other));
  EXPECT_EQ(other[0].SumPiece, 1);
  EXPECT_EQ(other[0].WeldCount, INT32_MAX);
  welds.WeldCount = 0;
  EXPECT_TRUE(MergeFabLine(welds, other));
  EXPECT_EQ(other[0].SumPiece, 2);

  // Segments whose sum passes 2^31 give the largest length, which no save stores.
  CProcDataRecord huge;
  huge.PartLength[0] = huge.PartLength[1] = INT32_MAX;
  CProcDataArray added, merged;
  AddFabLine(huge, added);
  MergeFabLine(huge, merged);
  ASSERT_EQ(added.size(), 1u);
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(added[0].TotalLength, INT32_MAX);
  EXPECT_EQ(merged[0].TotalLength, INT32_MAX);
}

}  // namespace
