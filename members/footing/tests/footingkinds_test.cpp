// A footing's key (`FootingLinesKey`) claims every line the footing batch writes for it: a
// rectangular footing and a strip, and a footing the member-kind choice of the calculation
// target books under another kind ("仕訳"). Each row calculates one footing through the batch and
// weighs every stored line by the footing's key.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>

#include "members/common/testing/memberbatchtest.h"
#include "members/common/testing/memberkindstest.h"
#include "members/footing/footingapp.h"
#include "members/footing/footingbatch.h"
#include "members/footing/footingcalc.h"
#include "members/footing/tests/footingproject.h"

namespace footingkinds {
using namespace membertest;
using namespace footingtest;


struct CFootingKindsCase {
  const char* name;
  bool strip;     // the strip section, 3,000 mm long; else the 2400 x 1200 footing
  bool bookedAs;  // the footing's number booked as kOtherKind
  std::set<std::int32_t> kinds;
};
void PrintTo(const CFootingKindsCase& c, std::ostream* os) { *os << c.name; }

const CFootingKindsCase kCases[] = {
    {"Rectangle", false, false, {kFootingPartCode}},
    {"Strip", true, false, {kFootingPartCode}},
    {"RectangleBookedAsOther", false, true, {kOtherKind}},
    {"StripBookedAsOther", true, true, {kOtherKind}},
};

class FootingKindsTest : public CMemberBatchTest<CFootingApp, RunFootingBatch>,
                         public ::testing::WithParamInterface<CFootingKindsCase> {};

TEST_P(FootingKindsTest, TheFootingsKeyClaimsEveryLineTheBatchWrites) {
  const CFootingKindsCase& c = GetParam();
  WriteFootingProject(fx.ProjectFolder());
  // The project's footing 1 alone: its mark turned to the strip's for a strip.
  Project()->Exec("DELETE FROM [SingleBase] WHERE [RcdNo] <> 1");
  const CSingleBaseRecord footing =
      c.strip ? footingtest::Registration(1, "S1", 2, 3000) : footingtest::Registration(1, "F1", 2);
  footingtest::WriteRegistration(fx.ProjectFolder(), footing);
  LoadApp();
  if (c.bookedAs) {
    app.m_CalcTarget.PartChoice = 1;
    app.m_CalcTarget.PartFrom = app.m_CalcTarget.PartTo = footing.RcdNo;
    app.m_CalcTarget.PartSelection = PartPosition(app, kOtherKind);
    ASSERT_GE(app.m_CalcTarget.PartSelection, 0);
  }

  ASSERT_EQ(RunFootingBatch(app, true).Calculated, 1);
  const CFootingCalc calc(app, app.m_BaseMethod, app.m_CalcTarget, fx.ProjectFolder());
  const CClaimedLines claimed =
      ExpectKeyClaimsEveryLine(*Project(), FootingLinesKey(footing, calc));
  EXPECT_GT(claimed.Lines, 0);
  EXPECT_EQ(claimed.Maybe, 0);
  EXPECT_EQ(claimed.Kinds, c.kinds);
}

// Booked by "仕訳" once and calculated again without it, or the other way round: one calculation's lines.
TEST_F(FootingKindsTest, ACalculationReplacesTheLinesOfTheOtherBooking) {
  WriteFootingProject(fx.ProjectFolder());
  LoadApp();
  const CCalcTargetSettings plain = app.m_CalcTarget;
  ExpectOneCalculationsLinesWhicheverWayBooked(*Project(), [&](bool booked, bool batchMode) {
    app.m_CalcTarget = plain;
    if (booked) {
      app.m_CalcTarget.PartChoice = 1;
      app.m_CalcTarget.PartFrom = 1;
      app.m_CalcTarget.PartTo = 3;
      app.m_CalcTarget.PartSelection = PartPosition(app, kOtherKind);
    }
    // Every question is answered Yes.
    const CMemberBatchResult r = RunFootingBatch(app, batchMode);
    EXPECT_GT(r.Calculated, 0);
    EXPECT_EQ(r.Failed, 0);
  });
}

INSTANTIATE_TEST_SUITE_P(Sections, FootingKindsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace footingkinds
