// A wall's key (`WallLinesKey`) claims every line the wall batch writes for it, each surely its
// own: its bars on its floor; its lower dowels ("さし筋") on the floor below, on its own floor at
// the lowest floor, and from a basement section; its upper dowels and its side dowels on its own
// floor; and every line on its floor when the classification ("仕訳有効") books it under another
// kind. Each row calculates one wall through the batch and weighs every stored line by the
// wall's key; the floors and names written show that the row lays the dowels of its end types.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>

#include "common/db/sectionops.h"
#include "common/db/settingsdefaults.h"
#include "common/db/walltables.h"
#include "members/common/testing/memberbatchtest.h"
#include "members/common/testing/memberkindstest.h"
#include "members/wall/tests/wallproject.h"
#include "members/wall/wallapp.h"
#include "members/wall/wallbatch.h"
#include "members/wall/wallcalc.h"
#include "members/wall/walllines.h"

namespace wallkinds {
using namespace membertest;
using namespace walltest;

// The end types: 1 anchored in the member, 2 dowels at a side end, 3 dowels above or below.
constexpr std::int32_t kAnchored = 1, kSideDowels = 2, kDowels = 3;

CMemberBatchResult RunAllWalls(CWallApp& app, bool batchMode) {
  return RunWallBatch(app, {}, batchMode);
}

struct CWallKindsCase {
  const char* name;
  std::int32_t upper, lower, sides;  // the end types
  std::int32_t floor;
  int sectionType;  // 1: a basement section
  bool bookedAs;    // the wall's number classified as kOtherKind
  std::set<std::int32_t> kinds, floors;
  const char* dowel;  // the name of a dowel line written; nullptr: none ("さし筋...")
};
void PrintTo(const CWallKindsCase& c, std::ostream* os) { *os << c.name; }

const CWallKindsCase kCases[] = {
    {"NoDowels", kAnchored, kAnchored, 0, 2, 0, false, {kWallPartCode}, {2}, nullptr},
    {"LowerDowels", kAnchored, kDowels, 0, 2, 0, false, {kWallPartCode}, {1, 2}, "さし筋"},
    {"UpperDowels", kDowels, kAnchored, 0, 2, 0, false, {kWallPartCode}, {2}, "さし筋"},
    {"BothDowels", kDowels, kDowels, 0, 2, 0, false, {kWallPartCode}, {1, 2}, "さし筋"},
    {"SideDowels", kAnchored, kAnchored, kSideDowels, 2, 0, false, {kWallPartCode}, {2},
     "さし筋（横）"},
    {"LowerDowelsOnTheLowestFloor", kAnchored, kDowels, 0, 0, 0, false, {kWallPartCode}, {0},
     "さし筋"},
    {"BasementLowerDowels", kAnchored, kDowels, 0, 2, 1, false, {kWallPartCode}, {1, 2},
     "さし筋"},
    {"BothDowelsBookedAsOther", kDowels, kDowels, 0, 2, 0, true, {kOtherKind}, {2}, "さし筋"},
};

class WallKindsTest : public CMemberBatchTest<CWallApp, RunAllWalls>,
                      public ::testing::WithParamInterface<CWallKindsCase> {};

TEST_P(WallKindsTest, TheWallsKeyClaimsEveryLineTheBatchWrites) {
  const CWallKindsCase& c = GetParam();
  WriteDefaultRows(Project(), fx.ControlDb(), BuiltInSettingsDefaults());
  CCtrlDBPartWall sections;
  sections.m_strFolder = fx.ProjectFolder();
  CPartWallRecord section = W18Section();
  section.Type = c.sectionType;
  SaveRecord(sections, 1, &section);
  CSingleWallRecord wall = WindowWall(1, c.floor);
  wall.UpperEstTypeIndex = c.upper;
  wall.LowerEstTypeIndex = c.lower;
  wall.LeftEstTypeIndex = wall.RightEstTypeIndex = c.sides;
  ASSERT_TRUE(SaveSingleWall(fx.ProjectFolder(), wall.RcdNo, &wall));
  LoadApp();
  if (c.bookedAs) {
    app.m_Ext.PartOn = 1;
    app.m_Ext.PartFrom = app.m_Ext.PartTo = wall.RcdNo;
    app.m_Ext.PartSelection = PartPosition(app, kOtherKind);
    ASSERT_GE(app.m_Ext.PartSelection, 0);
  }

  ASSERT_EQ(RunWallBatch(app, {}, true).Calculated, 1);
  CWallCalc calc(app);
  const CClaimedLines claimed = ExpectKeyClaimsEveryLine(*Project(), WallLinesKey(wall, calc));
  EXPECT_GT(claimed.Lines, 0);
  EXPECT_EQ(claimed.Maybe, 0);
  EXPECT_EQ(claimed.Kinds, c.kinds);
  EXPECT_EQ(claimed.Floors, c.floors);
  if (c.dowel) {
    EXPECT_EQ(claimed.Names.count(c.dowel), 1u) << c.dowel;
  } else {
    for (const std::string& name : claimed.Names) EXPECT_NE(name.rfind("さし筋", 0), 0u) << name;
  }
}

// Booked by "仕訳" once and calculated again without it, or the other way round: one calculation's lines, the dowels on the floor below
// included.
TEST_F(WallKindsTest, ACalculationReplacesTheLinesOfTheOtherBooking) {
  WriteDefaultRows(Project(), fx.ControlDb(), BuiltInSettingsDefaults());
  CCtrlDBPartWall sections;
  sections.m_strFolder = fx.ProjectFolder();
  CPartWallRecord section = W18Section();
  SaveRecord(sections, 1, &section);
  CSingleWallRecord wall = WindowWall(1, 2);
  wall.UpperEstTypeIndex = kDowels;
  wall.LowerEstTypeIndex = kDowels;
  ASSERT_TRUE(SaveSingleWall(fx.ProjectFolder(), wall.RcdNo, &wall));
  LoadApp();
  const auto plain = app.m_Ext;
  ExpectOneCalculationsLinesWhicheverWayBooked(*Project(), [&](bool booked, bool batchMode) {
    app.m_Ext = plain;
    if (booked) {
      app.m_Ext.PartOn = 1;
      app.m_Ext.PartFrom = app.m_Ext.PartTo = wall.RcdNo;
      app.m_Ext.PartSelection = PartPosition(app, kOtherKind);
    }
    // Every question is answered Yes.
    EXPECT_EQ(RunWallBatch(app, {}, batchMode).Calculated, 1);
  });
}

// Lines no record names (an older project's) of a calculation without "仕訳": a calculation that
// books the walls under another kind claims them, its dowels on the floor below among them, and
// leaves one calculation's lines, at a second run too, in the batch form and through 一括計算;
// one wall, and two walls one above the other sharing the dowels on the floor between them.
TEST_F(WallKindsTest, ABookedCalculationReplacesThePlainLinesNoRecordNames) {
  WriteDefaultRows(Project(), fx.ControlDb(), BuiltInSettingsDefaults());
  CCtrlDBPartWall sections;
  sections.m_strFolder = fx.ProjectFolder();
  CPartWallRecord section = W18Section();
  SaveRecord(sections, 1, &section);
  LoadApp();
  const auto plain = app.m_Ext;
  const auto calculate = [&](bool booked, bool batchMode) {
    app.m_Ext = plain;
    if (booked) {
      app.m_Ext.PartOn = 1;
      app.m_Ext.PartFrom = 1;
      app.m_Ext.PartTo = 2;
      app.m_Ext.PartSelection = PartPosition(app, kOtherKind);
    }
    // Every question is answered Yes.
    return RunWallBatch(app, {}, batchMode).Calculated;
  };
  for (const std::int32_t walls : {1, 2}) {
    Project()->Exec("DELETE FROM [SingleWall]");
    for (std::int32_t n = 1; n <= walls; ++n) {
      CSingleWallRecord wall = WindowWall(n, 1 + n);
      wall.UpperEstTypeIndex = kDowels;
      wall.LowerEstTypeIndex = kDowels;
      ASSERT_TRUE(SaveSingleWall(fx.ProjectFolder(), wall.RcdNo, &wall));
    }
    for (const bool batchMode : {true, false}) {
      SCOPED_TRACE(std::to_string(walls) + (batchMode ? " wall(s), batch form" : " wall(s), 一括計算"));
      DeleteEveryLine(*Project());
      ASSERT_EQ(calculate(true, batchMode), walls);
      const std::vector<std::string> alone = StoredLines(*Project());
      DeleteEveryLine(*Project());
      ASSERT_EQ(calculate(false, batchMode), walls);
      ASSERT_TRUE(Project()->QueryValue("SELECT COUNT(*) FROM [ProcData] WHERE [FloorIndex] = 1 "
                                        "AND [PartName] = 'さし筋'") != CDbValue{std::int64_t{0}})
          << "the plain calculation lays dowels on the floor below";
      Project()->Exec("DELETE FROM [ProcDataOwner]");
      for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(calculate(true, batchMode), walls);
        EXPECT_EQ(StoredLines(*Project()), alone);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EndTypes, WallKindsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace wallkinds
