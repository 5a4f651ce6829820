// A column run's key (`ColumnLinesKey`) claims every line the column batch writes for it: plain
// main bars, main bars threaded ("ネジ筋として計算", from a diameter or all of them), plate
// nuts booked as threaded bars ("ネジ筋として仕分(ﾌﾟﾚｰﾄ時)"), and a run the classification
// ("仕訳有効") books under another kind, threaded or not. Each row calculates the three-floor run
// through the batch and weighs every stored line by the run's key; the kinds written show that
// the row reaches the kinds of its option.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "members/column/columnapp.h"
#include "members/column/columnbatch.h"
#include "members/column/columncalc.h"
#include "members/column/tests/columnproject.h"
#include "members/common/testing/memberbatchtest.h"
#include "members/common/testing/memberkindstest.h"

namespace columnkinds {
using namespace coltest;
using namespace membertest;

// The column program's threaded main bars ("柱(ネジ)").
constexpr std::int32_t kThreadedKind = 1904;

struct CColumnKindsCase {
  const char* name;
  // The extension settings of the row (the run's main bars are D25 and D19).
  std::function<void(CColumnExtSettings&)> options;
  bool bookedAs;  // the run's number classified as kOtherKind
  std::set<std::int32_t> kinds;
};
void PrintTo(const CColumnKindsCase& c, std::ostream* os) { *os << c.name; }

void Threaded(CColumnExtSettings& s, int fromSize) {
  s.ScrewBars = 1;
  s.ScrewBarsFromSize = fromSize;
}

void PlateNuts(CColumnExtSettings& s) {
  s.TopPlate = 1;
  s.MiddlePlate = 1;
  s.PlateFromSize = 22;
  s.PlateAsScrew = 1;
}

const CColumnKindsCase kCases[] = {
    {"Plain", [](CColumnExtSettings&) {}, false, {kColumnPartCode}},
    {"ThreadedFromD22", [](CColumnExtSettings& s) { Threaded(s, 22); }, false,
     {kColumnPartCode, kThreadedKind}},
    {"ThreadedAll", [](CColumnExtSettings& s) { Threaded(s, 0); }, false,
     {kColumnPartCode, kThreadedKind}},
    {"PlateNutsAsThreaded", PlateNuts, false, {kColumnPartCode, kThreadedKind}},
    {"PlainBookedAsOther", [](CColumnExtSettings&) {}, true, {kOtherKind}},
    {"ThreadedBookedAsOther", [](CColumnExtSettings& s) { Threaded(s, 22); }, true, {kOtherKind}},
};

class ColumnKindsTest : public CMemberBatchTest<CColumnApp, RunColumnBatch>,
                        public ::testing::WithParamInterface<CColumnKindsCase> {};

TEST_P(ColumnKindsTest, TheRunsKeyClaimsEveryLineTheBatchWrites) {
  const CColumnKindsCase& c = GetParam();
  const CSingleChainRecord run = RegistrationOf(WriteThreeFloorProject(fx.ProjectFolder(), 1, 1));
  LoadApp();
  c.options(app.m_ExtSettings);
  if (c.bookedAs) {
    app.m_ExtSettings.Classify = 1;
    app.m_ExtSettings.ClassifyFrom = app.m_ExtSettings.ClassifyTo = run.RcdNo;
    app.m_ExtSettings.ClassifyPart = PartPosition(app, kOtherKind);
    ASSERT_GE(app.m_ExtSettings.ClassifyPart, 0);
  }

  ASSERT_EQ(RunColumnBatch(app, true).Calculated, 1);
  const CColumnCalc calc(app, Project());
  const CClaimedLines claimed = ExpectKeyClaimsEveryLine(*Project(), ColumnLinesKey(run, calc));
  EXPECT_GT(claimed.Lines, 0);
  EXPECT_EQ(claimed.Maybe, 0);
  EXPECT_EQ(claimed.Kinds, c.kinds);
}

// Booked by "仕訳" once and calculated again without it, or the other way round: one calculation's lines.
TEST_F(ColumnKindsTest, ACalculationReplacesTheLinesOfTheOtherBooking) {
  const CSingleChainRecord run = RegistrationOf(WriteThreeFloorProject(fx.ProjectFolder(), 1, 1));
  LoadApp();
  const auto plain = app.m_ExtSettings;
  ExpectOneCalculationsLinesWhicheverWayBooked(*Project(), [&](bool booked, bool batchMode) {
    app.m_ExtSettings = plain;
    if (booked) {
      app.m_ExtSettings.Classify = 1;
      app.m_ExtSettings.ClassifyFrom = app.m_ExtSettings.ClassifyTo = run.RcdNo;
      app.m_ExtSettings.ClassifyPart = PartPosition(app, kOtherKind);
    }
    // Every question is answered Yes.
    EXPECT_EQ(RunColumnBatch(app, batchMode).Calculated, 1);
  });
}

INSTANTIATE_TEST_SUITE_P(Options, ColumnKindsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace columnkinds
