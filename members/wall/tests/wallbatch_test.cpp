// The wall batch over a project: a wall with its section is saved with its "計算終了" row; a
// mark without a section for its floor logs "断面登録不良[n]mark", a wall without a line
// "明細生成不良[n]mark" (a "%" of the mark kept); the range chooses, and the member kind of the
// extension settings goes into the lines and the log rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/db/walltables.h"
#include "common/platform/text.h"
#include "members/common/testing/memberbatchtest.h"
#include "members/common/testing/memberprocesstest.h"
#include "members/wall/tests/wallproject.h"
#include "members/wall/wallapp.h"
#include "members/wall/wallbatch.h"
#include "members/wall/wallcalc.h"
#include "common/db/testing/filledcolumns.h"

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
    dbtest::FillEveryTableAsWritten(*db);
    db->Exec("INSERT INTO [PartWall] ([RcdNo], [Mark], [FloorIndex], [Thickness]) "
             "VALUES (2, 'W%1', -1, 180)");
    dbtest::FillEveryTableAsWritten(*db);
    // "W'9" has a section for another floor only.
    db->Exec("INSERT INTO [PartWall] ([RcdNo], [Mark], [FloorIndex], [Thickness]) "
             "VALUES (3, ?, 5, 180)", {std::string("W'9")});
    dbtest::FillEveryTableAsWritten(*db);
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
      {2002, 3002, 1002, 4, 1011, std::string("明細生成不良[3]W%1") + kMemberNoLinesReason},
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

  // A second run replaces the wall's lines with the same ones, numbered after every number
  // given: the first run's are not given again.
  RunWallBatch(app, {}, true);
  EXPECT_EQ(Log().size(), 6u);
  EXPECT_EQ(Saved("W18"), saved);
  EXPECT_EQ(Numbers("W18").front(), 41 + static_cast<std::int64_t>(saved.size()));
}

// Bars given a diameter at a pitch of 0 are not laid, as the wall program reads a pitch of 0,
// and that is no fault: a wall keeps its other lines and ends "計算終了", naming the pitches
// and a wall left without a line names the pitches that left it so after "明細生成不良".
TEST_F(WallBatchTest, BarsAtAPitchOf0AreNotLaidAndAWallWithoutALineNamesThem) {
  RunWallBatch(app, {}, true);
  const CProcDataArray laid = Saved("W18");
  ASSERT_FALSE(laid.empty());
  Project()->Exec("DELETE FROM [ProcData] WHERE [Mark] <> 'OLD'; DELETE FROM [LogData]");
  Project()->Exec("UPDATE [PartWall] SET [VerHorType01Size0] = 13 WHERE [RcdNo] = 1");
  Project()->Exec("UPDATE [PartWall] SET [VerHorType10Size0] = 10, [TopVertical0Size] = 13 "
                  "WHERE [RcdNo] = 2");
  const CMemberBatchResult r = RunWallBatch(app, {}, true);
  EXPECT_EQ(r.Failed, 0);
  EXPECT_EQ(r.WithoutLines, 1);
  const std::vector<LogRow> want = {
      {2002, 3002, 1000, 2, 1011, "計算終了[1]（ピッチ 0 で配筋なし: 縦筋 内 ピッチ）"},
      {2002, 3002, 1002, 3, 1011, "断面登録不良[2]W'9"},
      {2002, 3002, 1002, 4, 1011,
       "明細生成不良[3]W%1（ピッチ 0 で配筋なし: 横筋 外 ピッチ, トップ筋 縦筋 外 トップ（下） "
       "ピッチ）"},
  };
  EXPECT_EQ(Log(), want);
  EXPECT_EQ(Saved("W18"), laid);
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


// A wall books its own bars on its floor and its lower dowels on the floor below, so the same
// wall (group and mark) standing on several floors has lines told apart only by floor and name;
// a dowel line that could be either of two walls' makes them one unit of the recalculation.
// W18 in group X1-X2 on floors 1, 2 and 3 (registrations 1, 2 and 3), without openings.
class WallBatchReplaceTest : public CMemberBatchTest<CWallApp, RunAllWalls> {
 protected:
  void WriteWalls(std::int32_t upperEnd) {
    walltest::WriteWallProject(fx.ProjectFolder(), fx.ControlDb());
    Project()->Exec("DELETE FROM [SingleWall]");
    for (std::int32_t floor = 1; floor <= 3; ++floor) {
      CSingleWallRecord w = walltest::WindowWall(floor, floor);
      w.UpperEstTypeIndex = upperEnd;
      w.OpenCount = 0;
      w.Openings[0] = {};
      SaveSingleWall(fx.ProjectFolder(), w.RcdNo, &w);
    }
    LoadApp();
  }
  CMemberBatchResult RunFloor(std::int32_t floor) {
    return RunWallBatch(app, {true, floor, floor}, false);
  }
  // Every stored line but its number, sorted.
  std::vector<std::string> Lines() {
    std::vector<std::string> rows;
    CCtrlDBProcData rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.ScanRows([&] {
      const std::string row = ProcDataRowText(rs);
      rows.push_back(row.substr(row.find(' ')));
    });
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // The vertical dowels booked on a floor.
  std::int64_t DowelsOnFloor(std::int32_t floor) {
    return std::get<std::int64_t>(Project()->QueryValue(
        "SELECT COUNT(*) FROM [ProcData] WHERE [FloorIndex] = ? AND [PartName] IN (?, ?)",
        {std::int64_t{floor}, std::string("さし筋"), std::string("さし筋[Top]")}));
  }
  std::vector<std::string> Questions() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages)
      if (m.buttons == rbui::Buttons::YesNo) texts.push_back(m.text);
    return texts;
  }
};

TEST_F(WallBatchReplaceTest, OneFloorOfAWallOnThreeFloorsIsReplacedAlone) {
  WriteWalls(1);  // lapped at the top, dowels at the bottom booked on the floor below
  ASSERT_EQ(RunAllWalls(app, false).Calculated, 3);
  const std::vector<std::string> once = Lines();
  ASSERT_GT(DowelsOnFloor(1), 0) << "the second floor's dowels on the first";
  ASSERT_GT(DowelsOnFloor(2), 0) << "the third floor's dowels on the second";

  for (int run = 0; run < 2; ++run) {
    ui.messages.clear();
    const CMemberBatchResult r = RunFloor(2);
    EXPECT_EQ(r.Calculated, 1);
    ASSERT_EQ(Questions().size(), 2u) << "run " << run;
    EXPECT_EQ(Questions()[1], rbtext::Format(kMsgReplaceLinesAsk, r.ReplacedLines));
    EXPECT_GT(r.ReplacedLines, 0);
    EXPECT_EQ(Lines(), once) << "run " << run;
  }
}

// Dowels at both ends: the second floor's upper dowels and the third floor's lower ones are
// both booked on the second floor under the same name. Each wall's save recorded its own, so a
// batch over one floor replaces that wall's lines alone, its dowels on the floor below
// included: run over any floor, it leaves the full batch's lines.
TEST_F(WallBatchReplaceTest, WallsSharingADowelFloorEachReplaceTheirOwnDowels) {
  WriteWalls(3);
  ASSERT_EQ(RunAllWalls(app, false).Calculated, 3);
  const std::vector<std::string> once = Lines();
  ASSERT_GT(DowelsOnFloor(2), 0);

  for (const std::int32_t floor : {3, 3, 2, 1}) {
    SCOPED_TRACE(floor);
    ui.messages.clear();
    const CMemberBatchResult r = RunFloor(floor);  // every question answered Yes
    EXPECT_EQ(r.Calculated, 1);
    ASSERT_EQ(Questions().size(), 2u);
    EXPECT_EQ(Questions()[1], rbtext::Format(kMsgReplaceLinesAsk, r.ReplacedLines));
    EXPECT_GT(r.ReplacedLines, 0);
    EXPECT_LT(r.ReplacedLines, static_cast<int>(once.size()));
    EXPECT_EQ(Lines(), once);
  }
}

// A wall whose end type changes is the same member: its registration asks nothing about lines
// left behind, and its recalculation replaces all its earlier lines, dowels included.
TEST_F(WallBatchReplaceTest, AnEndTypeChangeIsTheSameMemberReplacedWhole) {
  WriteWalls(1);
  ASSERT_EQ(RunAllWalls(app, false).Calculated, 3);
  ASSERT_GT(DowelsOnFloor(1), 0);
  CSingleWallRecord w;
  ASSERT_TRUE(LoadSingleWall(fx.ProjectFolder(), 2, &w));
  CSingleWallRecord changed = w;
  changed.LowerEstTypeIndex = 1;  // no dowels at its foot any more
  auto db = Project();
  const CWallCalc calc(app);
  EXPECT_EQ(LinesLeftByKeyChange(*db, WallLinesKeys(*db, calc), 2, WallLinesKey(changed, calc))
                .Count(),
            0);
  SaveSingleWall(fx.ProjectFolder(), 2, &changed);
  LoadApp();
  // Its earlier dowels on the first floor are its own: its save recorded them.
  const CMemberBatchResult r = RunFloor(2);
  EXPECT_EQ(r.Calculated, 1);
  EXPECT_EQ(DowelsOnFloor(1), 0) << "the dowels of its earlier calculation went with it";
  const std::vector<std::string> replaced = Lines();
  Project()->Exec("DELETE FROM [ProcData]");
  RunAllWalls(app, false);
  EXPECT_EQ(Lines(), replaced) << "as a calculation from nothing";
}

}  // namespace
