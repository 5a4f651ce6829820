// Completing fabrication lines before they join a calculation's lines.
#include <gtest/gtest.h>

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

}  // namespace
