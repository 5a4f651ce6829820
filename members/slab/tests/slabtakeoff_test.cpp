// The take-off over the lines the slab batch writes for a slab of every section type (0-5), with
// the upper and lower bars booked apart ("上下筋の仕訳有効") and not, on the shipped masters:
// every line is weighed, none is left out ("集計対象外"), and the rows hold every bar of the
// lines under the lines' own kinds.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "common/db/searchcondition.h"
#include "common/db/takeofftables.h"
#include "members/common/testing/memberbatchtest.h"
#include "members/slab/slabbatch.h"
#include "members/slab/tests/slabproject.h"
#include "takeoff/takeoffmasters.h"
#include "takeoff/takeoffrun.h"
#include "takeoff/takeoffstore.h"
#include "common/db/testing/nofault.h"

namespace slabtakeoff {
using namespace membertest;
using namespace slabtest;

// Bars by member kind and size: mm x pieces.
using CBars = std::map<std::pair<std::int32_t, std::int32_t>, std::int64_t>;

struct CSlabTakeoffCase {
  const char* name;
  bool split;
  std::set<std::int32_t> kinds;  // the kinds the six slabs' lines are booked under
};
void PrintTo(const CSlabTakeoffCase& c, std::ostream* os) { *os << c.name; }

const CSlabTakeoffCase kCases[] = {
    // 床版 (types 0 and 2), 礎版, 廊下, ベランダ, 片持スラブ.
    {"Whole", false, {1009, 1002, 1302, 1301, 1010}},
    // The upper and lower bars of 廊下 and ベランダ apart; their shoulder and reinforcement bars
    // and chairs stay under the section's kind.
    {"Split", true, {1009, 1002, 1302, 1305, 1306, 1301, 1303, 1304, 1010}},
};

class SlabTakeoffTest : public CMemberBatchTest<CSlabApp, RunSlabBatch>,
                        public ::testing::WithParamInterface<CSlabTakeoffCase> {};

TEST_P(SlabTakeoffTest, EveryLineOfEverySectionTypeIsWeighed) {
  const CSlabTakeoffCase& c = GetParam();
  WriteDefaultSettings(fx.ProjectFolder(), fx.ProgramFolder());
  for (int type = 0; type <= 5; ++type) {
    const std::string mark = "S" + std::to_string(type);
    CPartSlabRecord section = BarSection(mark, "*");
    section.Type = type;
    WriteSlabSection(fx.ProjectFolder(), type + 1, section);
    WriteSlabRegistration(fx.ProjectFolder(), SlabRegistration(type + 1, mark, 2));
  }
  LoadApp();
  app.m_Ext.SplitUpperLower = c.split ? 1 : 0;
  ASSERT_EQ(RunSlabBatch(app, true).Calculated, 6);

  CBars lineBars;
  std::set<std::int32_t> lineKinds;
  {
    CCtrlDBProcData rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.ScanRows([&] {
      lineKinds.insert(rs.m_PartCode);
      lineBars[{rs.m_PartCode, rs.m_SizeCode}] += std::int64_t{rs.m_TotalLength} * rs.m_SumPiece;
    });
  }
  EXPECT_EQ(lineKinds, c.kinds);

  CTakeoffMasters masters;
  LoadTakeoffMasters(&masters, fx.ProgramFolder(), fx.ProjectFolder(), {}, dbtest::NoFault());
  CSearchCondition condition;
  InitSearchCondition(&condition);
  CTakeoffDbStore store(fx.ProgramFolder(), fx.ProjectFolder());
  CTakeoffRun run(masters, condition, store);
  run.RunToEnd();
  ASSERT_FALSE(run.Failed()) << run.ErrorMessage();
  EXPECT_EQ(run.LeftOutLines(), 0);
  for (const LogRow& row : Log()) {
    if (std::get<0>(row) == kLogMoveTakeOff) {
      EXPECT_EQ(std::get<5>(row).find("集計対象外"), std::string::npos) << std::get<5>(row);
    }
  }

  // A line that could not be weighed keeps no row: the rows hold the lines' bars, and every
  // kind weighs something.
  CBars rowBars;
  std::map<std::int32_t, std::int64_t> kgByKind;
  {
    CCtrlDBAmountData rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.ScanRows([&] {
      rowBars[{rs.m_PartCode, rs.m_SizeCode}] += std::int64_t{rs.m_TotalLength} * rs.m_SumPiece;
      kgByKind[rs.m_PartCode] += rs.m_RealWeight;
    });
  }
  EXPECT_EQ(rowBars, lineBars);
  for (const std::int32_t kind : c.kinds) EXPECT_GT(kgByKind[kind], 0) << kind;
}

INSTANTIATE_TEST_SUITE_P(SectionTypes, SlabTakeoffTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace slabtakeoff
