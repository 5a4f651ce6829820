// A footing column's key (`PedestalLinesKey`) claims every line the footing-column batch writes
// for it: on the program's own kind, and under another kind the member-kind choice of the
// calculation target books it under ("仕訳", for every number or for a range). Each row
// calculates one footing column through the batch and weighs every stored line by its key.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>

#include "members/common/testing/memberbatchtest.h"
#include "members/common/testing/memberkindstest.h"
#include "members/pier/pedestalapp.h"
#include "members/pier/pedestalbatch.h"
#include "members/pier/pedestalcalc.h"
#include "members/pier/tests/pedestalproject.h"

namespace pedestalkinds {
using namespace membertest;
using namespace piertest;


struct CPedestalKindsCase {
  const char* name;
  bool bookedAs;  // booked as kOtherKind
  int choice;     // the member-kind choice: 0 every number, 1 the numbers in the range
  std::set<std::int32_t> kinds;
};
void PrintTo(const CPedestalKindsCase& c, std::ostream* os) { *os << c.name; }

const CPedestalKindsCase kCases[] = {
    {"OwnKind", false, 0, {kPedestalPartCode}},
    {"EveryNumberBookedAsOther", true, 0, {kOtherKind}},
    {"RangeBookedAsOther", true, 1, {kOtherKind}},
};

class PedestalKindsTest : public CMemberBatchTest<CPedestalApp, RunPedestalBatch>,
                          public ::testing::WithParamInterface<CPedestalKindsCase> {};

TEST_P(PedestalKindsTest, TheFootingColumnsKeyClaimsEveryLineTheBatchWrites) {
  const CPedestalKindsCase& c = GetParam();
  piertest::WriteChainMethod(fx.ProjectFolder());
  piertest::WriteSection(fx.ProjectFolder(), 1, piertest::ColumnSection("P1", -1, 0, 22));
  const CSingleBaseChainRecord pedestal = piertest::Registration(1, "P1", 2);
  piertest::WriteRegistration(fx.ProjectFolder(), pedestal);
  LoadApp();
  if (c.bookedAs) {
    CCalcTargetSettings& t = app.m_CalcTarget;
    t.PartChoice = c.choice;
    t.PartFrom = t.PartTo = pedestal.RcdNo;
    // Selection 0 is "標準": the loaded kinds follow from 1.
    t.PartSelection = PartPosition(app, kOtherKind) + 1;
    ASSERT_GE(t.PartSelection, 1);
  }

  ASSERT_EQ(RunPedestalBatch(app, true).Calculated, 1);
  const CPedestalCalc calc(app, Project());
  const CClaimedLines claimed =
      ExpectKeyClaimsEveryLine(*Project(), PedestalLinesKey(pedestal, calc));
  EXPECT_GT(claimed.Lines, 0);
  EXPECT_EQ(claimed.Maybe, 0);
  EXPECT_EQ(claimed.Kinds, c.kinds);
}

// Booked by "仕訳" once and calculated again without it, or the other way round: one calculation's lines.
TEST_F(PedestalKindsTest, ACalculationReplacesTheLinesOfTheOtherBooking) {
  piertest::WriteChainMethod(fx.ProjectFolder());
  piertest::WriteSection(fx.ProjectFolder(), 1, piertest::ColumnSection("P1", -1, 0, 22));
  for (int n = 1; n <= 3; ++n)
    piertest::WriteRegistration(fx.ProjectFolder(), piertest::Registration(n, "P1", 1 + n));
  LoadApp();
  ExpectOneCalculationsLinesWhicheverWayBooked(*Project(), [&](bool booked, bool batchMode) {
    CCalcTargetSettings& t = app.m_CalcTarget;
    t = CCalcTargetSettings{};
    if (booked) t.PartSelection = PartPosition(app, kOtherKind) + 1;
    // Every question is answered Yes.
    EXPECT_EQ(RunPedestalBatch(app, batchMode).Calculated, 3);
  });
}

INSTANTIATE_TEST_SUITE_P(Sections, PedestalKindsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace pedestalkinds
