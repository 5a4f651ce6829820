// The wall batch over a project: a wall with its section is saved with its "計算終了" row; a
// mark without a section for its floor logs "断面登録不良[n]mark", a wall without a line
// "明細生成不良[n]mark" (a "%" of the mark kept); the range chooses, and the member kind of the
// extension settings goes into the lines and the log rows.
#include <gtest/gtest.h>

#include "common/db/walltables.h"
#include "members/common/testing/memberbatchtest.h"
#include "members/wall/wallapp.h"
#include "members/wall/wallbatch.h"

namespace {
using namespace membertest;

CMemberBatchResult RunAllWalls(CWallApp& app, bool batchMode) {
  return RunWallBatch(app, {}, batchMode);
}

class WallBatchTest : public CMemberBatchTest<CWallApp, RunAllWalls> {
 protected:
  void SetUp() override {
    auto db = Project();
    db->Exec("INSERT INTO [PartWall] ([RcdNo], [Mark], [FloorIndex], [Thickness], "
             "[VerHorType00Size0], [VerHorType00Pitch]) VALUES (1, 'W18', -1, 180, 13, 200)");
    db->Exec("INSERT INTO [PartWall] ([RcdNo], [Mark], [FloorIndex], [Thickness]) "
             "VALUES (2, 'W%1', -1, 180)");
    // "W'9" has a section for another floor only.
    db->Exec("INSERT INTO [PartWall] ([RcdNo], [Mark], [FloorIndex], [Thickness]) "
             "VALUES (3, ?, 5, 180)", {std::string("W'9")});
    AddWall(1, "W18", 2);
    AddWall(2, "W'9", 3);
    AddWall(3, "W%1", 4);
    AddEarlierLine();
    LoadApp();
  }
  void AddWall(std::int32_t n, const std::string& mark, std::int32_t floor) {
    CSingleWallRecord w;
    w.RcdNo = n;
    w.Floor = floor;
    w.Mark = mark;
    w.Multiple = 1;
    w.Height = 3000;
    w.SpanLength = 1000;
    w.UpperThickness = 200;
    w.UpperEstTypeIndex = 2;
    w.LowerEstTypeIndex = 2;
    w.OpenCount = 1;
    w.Openings[0] = CWallOpeningEntry{200, 300, 400, 500, 0};
    ASSERT_TRUE(SaveSingleWall(fx.ProjectFolder(), n, &w));
  }
};

TEST_F(WallBatchTest, EachWallIsSavedOrLogged) {
  const CMemberBatchResult r = RunWallBatch(app, {}, true);
  EXPECT_TRUE(r.MembersRead);
  EXPECT_EQ(r.Calculated, 1);
  EXPECT_EQ(r.PassedOver, 1);
  EXPECT_EQ(r.WithoutLines, 1);
  const std::vector<LogRow> want = {
      {2002, 3002, 1000, 2, 1011, "計算終了[1]"},
      {2002, 3002, 1002, 3, 1011, "断面登録不良[2]W'9"},
      {2002, 3002, 1002, 4, 1011, "明細生成不良[3]W%1"},
  };
  EXPECT_EQ(Log(), want);
  // Five vertical bars at 200, two of them cut by the window: full and split lengths.
  const CProcDataArray saved = Saved("W18");
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(Numbers("W18").front(), 41);
  for (const CProcDataRecord& l : saved) {
    EXPECT_EQ(l.PartName, "縦筋");
    EXPECT_EQ(l.PartCode, kWallPartCode);
    EXPECT_EQ(l.FloorIndex, 2);
  }

  // A second run appends again, numbered on.
  RunWallBatch(app, {}, true);
  EXPECT_EQ(Log().size(), 6u);
  EXPECT_EQ(Saved("W18").size(), 2 * saved.size());
}

TEST_F(WallBatchTest, RangeAndMemberKind) {
  // A range whose start lies beyond its end calculates nothing and says so once.
  EXPECT_EQ(RunWallBatch(app, {true, 3, 2}, true).Calculated, 0);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(std::get<5>(Log()[0]), kMemberLogNothing);
  Project()->Exec("DELETE FROM [LogData]");

  app.m_nPartCount = 2;
  app.m_Parts[1].Code = 1012;
  app.m_Ext.PartOn = 1;
  app.m_Ext.PartSelection = 1;
  app.m_Ext.PartFrom = 1;
  app.m_Ext.PartTo = 1;
  EXPECT_EQ(RunWallBatch(app, {true, 1, 2}, true).Calculated, 1);
  const std::vector<LogRow> want = {
      {2002, 3002, 1000, 2, 1012, "計算終了[1]"},
      {2002, 3002, 1002, 3, 1011, "断面登録不良[2]W'9"},
  };
  EXPECT_EQ(Log(), want);
  for (const CProcDataRecord& l : Saved("W18")) EXPECT_EQ(l.PartCode, 1012);
}

TEST_F(WallBatchTest, AsksAndTellsTheEnd) { ExpectAsksAndTellsTheEnd(); }

}  // namespace
