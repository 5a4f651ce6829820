// Section totals: the rows, the section lookup, the girder, wall and slab additions and the
// step machine driven synchronously over members held in memory, and the database source, whose
// sections or registrations that cannot be read are told and never totalled as none.
#include "tools/lengthtotals/sectiontotals.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "common/db/database.h"
#include "common/db/dbfault.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/tablefault.h"
#include "common/db/walltables.h"
#include "common/platform/text.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/nofault.h"
#include "common/db/testing/filledcolumns.h"

namespace rbtotals {
namespace {

// Members by number; numbers without an entry have no registration.
class CMemorySource : public IMemberSource {
 public:
  std::int32_t last = 0;
  std::map<std::int32_t, std::function<void(CSectionTotals&)>> members;
  std::int32_t LastNumber() override { return last; }
  bool AddMember(std::int32_t n, CSectionTotals& totals) override {
    auto it = members.find(n);
    if (it == members.end()) return false;
    it->second(totals);
    return true;
  }
};

void RunToEnd(CTotalsRun& run) {
  run.Start();
  for (int guard = 0; guard < 100000 && run.Step(); ++guard) {
  }
}

CGirderRegistration Girder(const char* mark, int floor, int multiple, int span, int cposR,
                           int cposL) {
  CGirderRegistration run;
  ClearGirderRegistration(run);
  run.Head.RcdNo = 1;
  run.Head.Floor = floor;
  run.Head.Multiple = multiple;
  run.Head.Continuous = 1;
  run.Spans[0].GirderMark = mark;
  run.Spans[0].SpanLength = span;
  run.ColumnEnds[0].CposR = cposR;
  run.ColumnEnds[1].CposL = cposL;
  return run;
}

TEST(SectionTotalsRun, EmptyTableFinishesAtOnce) {
  CSectionTotals totals(ETotalsMode::Girder, {});
  CMemorySource source;
  CTotalsRun run(totals, source);
  run.Start();
  EXPECT_TRUE(run.Step());  // count
  EXPECT_EQ(run.ProgressStep(), CTotalsRun::kProgressRange);
  EXPECT_TRUE(run.Step());  // past the last number
  EXPECT_FALSE(run.Step());  // finish
  EXPECT_EQ(run.TotalText(), "     0.000");
}

TEST(SectionTotalsGirder, FloorSectionBeforeCommonOne) {
  CSectionTotals totals(ETotalsMode::Girder, {{"G1", -1}, {"G1", 3}, {"G2", 3}});
  EXPECT_EQ(totals.FindSectionRow("G1", 3), 1);
  EXPECT_EQ(totals.FindSectionRow("G1", 5), 0);
  EXPECT_EQ(totals.FindSectionRow("g1", 3), -1);  // marks compare exactly
  EXPECT_EQ(totals.FindSectionRow("G2", 4), -1);

  CMemorySource source;
  source.last = 3;  // number 2 has no registration
  source.members[1] = [](CSectionTotals& t) { t.AddGirder(Girder("G1", 3, 1, 5000, 0, 0)); };
  source.members[3] = [](CSectionTotals& t) { t.AddGirder(Girder("G1", 5, 1, 4000, 0, 0)); };
  CTotalsRun run(totals, source);
  RunToEnd(run);
  EXPECT_EQ(totals.CellText(1, 4), "  5000.000");
  EXPECT_EQ(totals.CellText(0, 4), "  4000.000");
  EXPECT_EQ(totals.CellText(2, 4), "");  // untouched: empty
  EXPECT_EQ(totals.CellText(2, 5), "0");  // reset columns read "0"
  EXPECT_EQ(run.TotalText(), "  9000.000");
}

TEST(SectionTotalsGirder, WorkingLengthCountAndExtraLengths) {
  CSectionTotals totals(ETotalsMode::Girder, {{"G1", 2}});
  CGirderRegistration run = Girder("G1", 2, 2, 6000, 300, 250);
  run.Spans[0].Addition[0].Status[0] = 1;
  run.Spans[0].Addition[0].Status[1] = 1;
  run.Spans[0].Addition[0].Length[1][0] = 1500;
  run.Spans[0].Addition[2].Status[3] = 1;
  run.Spans[0].Addition[2].Length[3][0] = 100;
  run.Spans[0].Addition[2].Length[3][1] = 200;
  totals.AddGirder(run);
  EXPECT_EQ(totals.CellText(0, 3), "2");
  EXPECT_DOUBLE_EQ(*totals.Value(0, 4), 10900);
  EXPECT_DOUBLE_EQ(*totals.Value(0, 5), 10900 + 1500);
  EXPECT_DOUBLE_EQ(*totals.Value(0, 6), 300);
  EXPECT_DOUBLE_EQ(totals.GrandTotal(), 10900);
  // The per-floor row of floor 2 carries the extra lengths only.
  const int floorRow = totals.FloorRow(2);
  ASSERT_GE(floorRow, 0);
  EXPECT_DOUBLE_EQ(*totals.Value(floorRow, 5), 12400);
  EXPECT_DOUBLE_EQ(*totals.Value(floorRow, 6), 300);
  EXPECT_EQ(totals.CellText(floorRow, 3), "");
  EXPECT_EQ(totals.CellText(floorRow, 4), "");
}

TEST(SectionTotalsGirder, PerFloorRowsSpanTheSectionFloors) {
  CSectionTotals totals(ETotalsMode::Girder, {{"G1", 1}, {"G2", 2}});
  ASSERT_EQ(totals.Rows(), 2 + 1 + 4);
  EXPECT_EQ(totals.CellText(2, 0), "-----");
  const char* floors[] = {"共通", "0", "1", "2"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(totals.CellText(3 + k, 1), "階別集計");
    EXPECT_EQ(totals.CellText(3 + k, 2), floors[k]);
  }
  EXPECT_EQ(totals.FloorRow(-1), 3);
  EXPECT_EQ(totals.FloorRow(2), 6);
  // More than 60 floor values: the rows grow.
  CSectionTotals tall(ETotalsMode::Girder, {{"G1", 100}});
  EXPECT_EQ(tall.Rows(), 1 + 1 + 102);
  EXPECT_EQ(tall.FloorRow(100), 1 + 1 + 101);
}

// The per-floor rows run from the lowest section floor to the highest: a girder section's floor
// that is none of the project's is told by table, column and row, never walked to (the largest
// number has no floor after it).
TEST(SectionTotalsDatabase, AGirderFloorOutsideTheProjectsFloorsIsTold) {
  for (const char* floor : {"2147483647", "-2147483648", "51", "-2"}) {
    SCOPED_TRACE(floor);
    CProjectFixture fx;
    auto conn = CDbConnection::Get(fx.ProjectDb());
    conn->Exec("INSERT INTO [PartGirder] ([RcdNo], [Mark], [Floor]) VALUES (1, 'G1', 2)");
    conn->Exec(std::string("INSERT INTO [PartGirder] ([RcdNo], [Mark], [Floor]) VALUES (2, 'G2', ") +
               floor + ")");
    dbtest::FillEveryTableAsWritten(*conn);
    std::string fault;
    EXPECT_TRUE(LoadSections(fx.ProjectFolder(), ETotalsMode::Girder, &fault).empty());
    EXPECT_NE(fault.find("[PartGirder]（行番号 2）の列 [Floor]"), std::string::npos) << fault;
    CDbConnection::ReleaseAll();
  }
  CProjectFixture fx;
  auto conn = CDbConnection::Get(fx.ProjectDb());
  conn->Exec("INSERT INTO [PartGirder] ([RcdNo], [Mark], [Floor]) VALUES (1, 'G1', -1), "
             "(2, 'G2', 50)");
  dbtest::FillEveryTableAsWritten(*conn);
  EXPECT_EQ(LoadSections(fx.ProjectFolder(), ETotalsMode::Girder, dbtest::NoFault()).size(), 2u);
}

TEST(SectionTotalsWall, OpeningsGoOffTheGrandTotalOnly) {
  CSectionTotals totals(ETotalsMode::Wall, {{"W1", -1, 180, 2}});
  EXPECT_EQ(totals.CellText(0, 3), "180 mm");
  EXPECT_EQ(totals.CellText(0, 4), "ダブル");
  CSingleWallRecord wall;
  wall.Mark = "W1";
  wall.Floor = 4;
  wall.Multiple = 1;
  wall.Height = 3000;
  wall.SpanLength = 5000;
  wall.OpenCount = 2;
  wall.Openings[0] = {900, 1800};
  wall.Openings[1] = {900, 1800};
  totals.AddWall(wall);
  EXPECT_DOUBLE_EQ(*totals.Value(0, 6), 15.0);
  EXPECT_NEAR(*totals.Value(0, 7), 3.24, 1e-9);
  EXPECT_NEAR(totals.GrandTotal(), 15.0 - 3.24, 1e-9);
  EXPECT_EQ(totals.CellText(0, 7), "     3.240");
  EXPECT_EQ(totals.CellText(0, 8), "     5.000");
  EXPECT_EQ(totals.CellText(0, 5), "1");
}

TEST(SectionTotalsSlab, AreaAndSumsAgreeWithTheGrandTotal) {
  CSectionTotals totals(ETotalsMode::Slab, {{"S1", -1, 150, 1}});
  EXPECT_EQ(totals.CellText(0, 4), "シングル");
  CStructSlabRecord slab;
  slab.Mark = "S1";
  slab.Floor = 2;
  slab.Multiple = 1;
  slab.ShortLength = 1;  // 0.001 x 0.0011 m²: rounded cells would lose it
  slab.LongLength = 1;
  for (int i = 0; i < 3000; ++i) totals.AddSlab(slab);
  EXPECT_NEAR(*totals.Value(0, 6), totals.GrandTotal(), 1e-12);
  EXPECT_NEAR(totals.GrandTotal(), 0.003, 1e-12);
  EXPECT_EQ(totals.CellText(0, 6), "     0.003");
}

TEST(SectionTotalsDatabase, WallsAndSectionsFromTheProject) {
  CProjectFixture fx;
  auto conn = CDbConnection::Get(fx.ProjectDb());
  conn->Exec("INSERT INTO [PartWall] ([RcdNo], [Mark], [FloorIndex], [Thickness], [SW]) "
             "VALUES (1, 'W1', -1, 180, 1)");
  dbtest::FillEveryTableAsWritten(*conn);
  conn->Exec("INSERT INTO [SingleWall] ([RcdNo], [Floor], [Mark], [Multiple], [Height], "
             "[SpanLength], [OpenCount]) VALUES (2, 1, 'W1', 1, 3000, 5000, 25)");
  dbtest::FillEveryTableAsWritten(*conn);
  for (int i = 0; i < 2; ++i) {
    conn->Exec("INSERT INTO [SingleWallOpening] ([RcdNo], [Index], [Width], [Height]) "
               "VALUES (2, " + std::to_string(i) + ", 900, 1800)");
    dbtest::FillEveryTableAsWritten(*conn);
  }
  CSectionTotals totals(ETotalsMode::Wall,
                        LoadSections(fx.ProjectFolder(), ETotalsMode::Wall, dbtest::NoFault()));
  ASSERT_EQ(totals.Rows(), 1);
  auto source = MakeDatabaseSource(fx.ProjectFolder(), ETotalsMode::Wall);
  CTotalsRun run(totals, *source);
  RunToEnd(run);
  EXPECT_EQ(run.LastNumber(), 2);
  EXPECT_NEAR(*totals.Value(0, 7), 3.24, 1e-9);
  EXPECT_EQ(run.TotalText(), "    11.760");
}

// Sections ("[PartWall]") or walls ("[SingleWall]") that cannot be read (a damaged value, a
// dropped table, another program's lock) are told naming the table, the file and why: no
// sections, and a run that ends with its totals emptied, never a total that left them out. A
// table without rows is no fault.
TEST(SectionTotalsDatabase, TablesThatCannotBeReadAreToldNeverTotalledAsNone) {
  using dbtest::ETableFault;
  for (const char* table : {"[PartWall]", "[SingleWall]"}) {
    for (const dbtest::CTableFaultCase& c : dbtest::kTableFaults) {
      SCOPED_TRACE(std::string(table) + ", " + c.name);
      CProjectFixture fx;
      auto conn = CDbConnection::Get(fx.ProjectDb());
      conn->Exec("INSERT INTO [PartWall] ([RcdNo], [Mark], [FloorIndex], [Thickness], [SW]) "
                 "VALUES (1, 'W1', -1, 180, 1)");
      dbtest::FillEveryTableAsWritten(*conn);
      conn->Exec("INSERT INTO [SingleWall] ([RcdNo], [Floor], [Mark], [Multiple], [Height], "
                 "[SpanLength], [OpenCount]) VALUES (2, 1, 'W1', 1, 3000, 5000, 0)");
      dbtest::FillEveryTableAsWritten(*conn);
      {
        // The project's table check runs before the spoiling: it adds no dropped table back.
        CCtrlDBSingleWall rs;
        rs.m_strFolder = fx.ProjectFolder();
        rs.Connection();
      }
      dbtest::CTableFault spoiled(
          c.fault, fx.ProjectDb(), table,
          std::string(table) == "[PartWall]" ? "[Thickness]" : "[Multiple]");
      const bool sections = std::string(table) == "[PartWall]";
      std::string fault;
      const std::vector<CTotalsSection> read =
          LoadSections(fx.ProjectFolder(), ETotalsMode::Wall, &fault);
      CSectionTotals totals(ETotalsMode::Wall, read);
      auto source = MakeDatabaseSource(fx.ProjectFolder(), ETotalsMode::Wall);
      CTotalsRun run(totals, *source);
      RunToEnd(run);
      spoiled.Release();
      const std::string told = sections ? fault : run.Fault();
      if (c.says == nullptr) {
        EXPECT_EQ(fault, "");
        EXPECT_EQ(run.Fault(), "");
        EXPECT_EQ(totals.Rows(), sections ? 0 : 1);
        continue;
      }
      if (sections && c.fault != ETableFault::Lock) {
        EXPECT_EQ(run.Fault(), "");  // the walls themselves are read
      }
      if (sections) { EXPECT_TRUE(read.empty()); }
      // The sections' rows stay with no value of a wall: nothing was totalled.
      EXPECT_EQ(totals.Rows(), static_cast<int>(read.size()));
      for (int row = 0; row < totals.Rows(); ++row)
        for (int column = 5; column < totals.Columns(); ++column)  // the value columns of walls
          EXPECT_FALSE(totals.Value(row, column).value_or(0.0) > 0.0) << row << ", " << column;
      EXPECT_EQ(totals.GrandTotal(), 0.0);
      const std::string what = std::string(sections ? "断面" : "登録データ") + "（" + table + "）";
      EXPECT_EQ(told.rfind(dbtest::UnreadableHead(what.c_str(), fx.ProjectDb()),
                           0),
                0u)
          << told;
      EXPECT_NE(told.find(c.says), std::string::npos) << told;
    }
  }
}

}  // namespace
}  // namespace rbtotals
