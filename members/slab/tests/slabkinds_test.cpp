// A slab's key (`SlabLinesKey`) claims every line the slab batch writes for it, whatever its
// section type (0-5), with the upper and lower bars booked apart ("上下筋の仕訳有効") or not, and
// under the kind the classification ("仕訳有効") books it: each row calculates one slab through
// the batch and weighs every stored line by the slab's key; the kinds written show that the row
// reaches the kinds of its type and option.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>

#include "members/common/testing/memberbatchtest.h"
#include "members/common/testing/memberkindstest.h"
#include "members/slab/slabbatch.h"
#include "members/slab/slabcalc.h"
#include "members/slab/tests/slabproject.h"

namespace slabkinds {
using namespace membertest;
using namespace slabtest;


struct CSlabKindsCase {
  const char* name;
  int type;       // the section's type
  bool split;     // 上下筋の仕訳有効
  bool bookedAs;  // 仕訳有効 for the slab's number, as kOtherKind
  std::set<std::int32_t> kinds;
};
void PrintTo(const CSlabKindsCase& c, std::ostream* os) { *os << c.name; }

const CSlabKindsCase kCases[] = {
    {"Type0", 0, false, false, {1009}},
    {"Type0Split", 0, true, false, {1009}},
    {"Type1", 1, false, false, {1002}},
    {"Type1Split", 1, true, false, {1002}},
    {"Type2", 2, false, false, {1009}},
    {"Type2Split", 2, true, false, {1009}},
    {"Type3", 3, false, false, {1302}},
    // Upper and lower bars apart; the shoulder, reinforcement bars and chairs stay whole.
    {"Type3Split", 3, true, false, {1302, 1305, 1306}},
    {"Type4", 4, false, false, {1301}},
    {"Type4Split", 4, true, false, {1301, 1303, 1304}},
    {"Type5", 5, false, false, {1010}},
    {"Type5Split", 5, true, false, {1010}},
    {"Type3SplitBookedAsOther", 3, true, true, {kOtherKind}},
    {"Type5BookedAsOther", 5, false, true, {kOtherKind}},
};

class SlabKindsTest : public CMemberBatchTest<CSlabApp, RunSlabBatch>,
                      public ::testing::WithParamInterface<CSlabKindsCase> {};

TEST_P(SlabKindsTest, TheSlabsKeyClaimsEveryLineTheBatchWrites) {
  const CSlabKindsCase& c = GetParam();
  WriteDefaultSettings(fx.ProjectFolder(), fx.ProgramFolder());
  CPartSlabRecord section = BarSection("S1", "*");
  section.Type = c.type;
  WriteSlabSection(fx.ProjectFolder(), 1, section);
  const CStructSlabRecord slab = SlabRegistration(1, "S1", 2);
  WriteSlabRegistration(fx.ProjectFolder(), slab);
  LoadApp();
  app.m_Ext.SplitUpperLower = c.split ? 1 : 0;
  if (c.bookedAs) {
    app.m_Ext.ClassifyOn = 1;
    app.m_Ext.ClassFrom = app.m_Ext.ClassTo = slab.RcdNo;
    app.m_Ext.ClassKind = PartPosition(app, kOtherKind);
    ASSERT_GE(app.m_Ext.ClassKind, 0);
  }

  ASSERT_EQ(RunSlabBatch(app, true).Calculated, 1);
  const CSlabCalc calc(app);
  const CClaimedLines claimed = ExpectKeyClaimsEveryLine(*Project(), SlabLinesKey(slab, calc));
  EXPECT_GT(claimed.Lines, 0);
  EXPECT_EQ(claimed.Maybe, 0);
  EXPECT_EQ(claimed.Kinds, c.kinds);
}

// Booked by "仕訳" once and calculated again without it, or the other way round: one calculation's lines, for slabs of every section type.
TEST_F(SlabKindsTest, ACalculationReplacesTheLinesOfTheOtherBooking) {
  WriteDefaultSettings(fx.ProjectFolder(), fx.ProgramFolder());
  for (int type = 0; type <= 5; ++type) {
    CPartSlabRecord section = BarSection("S" + std::to_string(type), "*");
    section.Type = type;
    WriteSlabSection(fx.ProjectFolder(), type + 1, section);
    WriteSlabRegistration(fx.ProjectFolder(),
                          SlabRegistration(type + 1, "S" + std::to_string(type), 2));
  }
  LoadApp();
  const auto plain = app.m_Ext;
  ExpectOneCalculationsLinesWhicheverWayBooked(*Project(), [&](bool booked, bool batchMode) {
    app.m_Ext = plain;
    if (booked) {
      app.m_Ext.ClassifyOn = 1;
      app.m_Ext.ClassFrom = 1;
      app.m_Ext.ClassTo = 6;
      app.m_Ext.ClassKind = PartPosition(app, kOtherKind);
    }
    // Every question is answered Yes.
    EXPECT_EQ(RunSlabBatch(app, batchMode).Calculated, 6);
  });
}

INSTANTIATE_TEST_SUITE_P(Sections, SlabKindsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace slabkinds
