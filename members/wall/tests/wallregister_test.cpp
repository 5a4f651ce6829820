// The wall registration rules over a small project: the marks of a floor, the section check of
// a mark (quotes in marks are plain values), the member thickness from digits, girders and
// slabs, the floor name, the opening cells as numbers, loading and the registration after a
// save; and the wall picture's primitives.
#include "members/wall/wallregister.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "common/db/database.h"
#include "common/db/testing/dbfixture.h"
#include "common/rebar/masterstore.h"
#include "members/wall/wallbartables.h"
#include "members/wall/wallengine.h"
#include "members/wall/tests/wallproject.h"
#include "common/db/testing/nofault.h"
#include "common/db/testing/filledcolumns.h"

namespace {

class WallRegisterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto db = Project();
    const char* walls[][2] = {{"W18", "-1"}, {"W18", "3"}, {"w18", "2"}, {"W20", "2"},
                              {"W'9", "5"},  {"W30", "4"}};
    int n = 1;
    for (const auto& [mark, floor] : walls)
      db->Exec("INSERT INTO [PartWall] ([RcdNo], [Mark], [FloorIndex], [Thickness]) "
               "VALUES (?, ?, ?, ?)",
               {std::int64_t{n++}, std::string(mark), std::int64_t{std::stoi(floor)},
                std::int64_t{100 + n}});
    dbtest::FillEveryTableAsWritten(*db);
    const std::tuple<const char*, int, int> girders[] = {
        {"B12", 3, 700}, {"B12", -1, 650}, {"G1", -1, 800}, {"GS1", 2, 900}};
    for (const auto& [mark, floor, depth] : girders)
      db->Exec("INSERT INTO [PartGirder] ([RcdNo], [Mark], [Floor], [SizeY0]) VALUES (?,?,?,?)",
               {std::int64_t{n++}, std::string(mark), std::int64_t{floor}, std::int64_t{depth}});
    dbtest::FillEveryTableAsWritten(*db);
    const std::tuple<const char*, const char*, int> slabs[] = {
        {"S3", "3", 150}, {"S3", "*", 120}, {"S4", "2F", 180}, {"S5", "*", 200},
        {"GS1", "*", 250}, {"S'1", "2", 210}};
    for (const auto& [mark, floor, t] : slabs)
      db->Exec("INSERT INTO [PartSlab] ([RcdNo], [Mark], [Floor], [Thickness]) VALUES (?,?,?,?)",
               {std::int64_t{n++}, std::string(mark), std::string(floor), std::int64_t{t}});
    dbtest::FillEveryTableAsWritten(*db);
  }
  std::shared_ptr<CDbConnection> Project() { return CDbConnection::Get(fx.ProjectDb()); }
  CProjectFixture fx;
};

TEST_F(WallRegisterTest, MarksOfAFloorAreListedOnceInMarkOrder) {
  using V = std::vector<std::string>;
  // Marks sort without regard to letter case: the floor's own "w18" comes before "W18" of every
  // floor and stands for both.
  EXPECT_EQ(WallMarksOfFloor(fx.ProjectFolder(), 2, dbtest::NoFault()), (V{"w18", "W20"}));
  EXPECT_EQ(WallMarksOfFloor(fx.ProjectFolder(), 4, dbtest::NoFault()), (V{"W18", "W30"}));
  EXPECT_EQ(WallMarksOfFloor(fx.ProjectFolder(), 7, dbtest::NoFault()), (V{"W18"}));
}

TEST_F(WallRegisterTest, SectionByMarkOnAnyFloorTheHighestFirst) {
  const struct {
    const char* mark;
    bool found;
    std::int32_t floor;
  } cases[] = {{"W18", true, 3}, {"W'9", true, 5}, {"W9", false, 0},
               {"", false, 0},   {"W18' OR '1'='1", false, 0}};
  for (const auto& c : cases) {
    CPartWallRecord s;
    EXPECT_EQ(FindSectionByMark(fx.ProjectFolder(), c.mark, &s, dbtest::NoFault()), c.found)
        << c.mark;
    if (c.found) {
      EXPECT_EQ(s.Mark, c.mark);
      EXPECT_EQ(s.FloorIndex, c.floor) << c.mark;
    }
  }
}

TEST_F(WallRegisterTest, MemberThicknessFromDigitsGirdersAndSlabs) {
  const struct {
    const char* text;
    std::int32_t floor;
    std::int32_t thickness;
    bool numeric;
  } cases[] = {
      {"300", 3, 300, true},   // digits: no lookup
      {"B12", 3, 700, false},  // the girder of the floor before the one of every floor
      {"B12", 4, 650, false},  // every floor
      {"G1", 2, 800, false},
      {"S3", 3, 150, false},   // floor "3"
      {"S4", 2, 180, false},   // floor "2F"
      {"S5", 9, 200, false},   // "*"
      {"S3", 9, 120, false},
      {"GS1", 2, 250, false},  // girder and slab: the slab wins
      {"GS1", 2, 250, false},
      {"S'1", 2, 210, false},  // a quote is part of the mark
      {"B99", 2, 0, false},    // no row: 0 silently
      {"X1", 2, 0, false},     // neither letter: no lookup
      {"", 2, 0, false},
  };
  for (const auto& c : cases) {
    const CMemberThickness t = MemberThickness(fx.ProjectFolder(), c.text, c.floor);
    EXPECT_EQ(t.Thickness, c.thickness) << c.text << " " << c.floor;
    EXPECT_EQ(t.Numeric, c.numeric) << c.text;
  }
  // A girder mark with an S but without a slab row keeps the girder's depth.
  Project()->Exec("INSERT INTO [PartGirder] ([RcdNo], [Mark], [Floor], [SizeY0]) "
                  "VALUES (99, 'GS2', -1, 720)");
  dbtest::FillEveryTableAsWritten(*Project());
  EXPECT_EQ(MemberThickness(fx.ProjectFolder(), "GS2", 5).Thickness, 720);
}

TEST(WallRegisterRules, FloorNames) {
  CMasterStore m;
  m.m_FloorNames[0] = "基礎";
  m.m_FloorNames[1] = "1F";
  m.m_FloorNames[50] = "R50";
  EXPECT_EQ(WallFloorName(m, 1, true), "1F");
  EXPECT_EQ(WallFloorName(m, 0, false), "基礎");
  EXPECT_EQ(WallFloorName(m, 50, false), "R50");
  EXPECT_EQ(WallFloorName(m, -1, true), "各階共通");
  EXPECT_EQ(WallFloorName(m, -1, false), "不明");
  EXPECT_EQ(WallFloorName(m, 51, true), "不明");
}

TEST(WallRegisterRules, OpeningCellsAreReadByTheirLeadingDigits) {
  const std::pair<const char*, std::int32_t> cells[] = {
      {"12a", 12}, {"a12", 0}, {"", 0}, {" 900", 900}, {"-50", -50}, {"99999999999", INT32_MAX}};
  for (const auto& [text, value] : cells) EXPECT_EQ(LeadingNumber(text), value) << text;

  std::vector<CWallOpeningRow> rows(22, CWallOpeningRow{"1", "2", "3", "4", "1"});
  rows[0] = {"", "", "", "", "0"};
  rows[1] = {"12a", "x", "600", "700", "1"};
  CSingleWallRecord w;
  w.Openings[21 % kWallOpenings] = {9, 9, 9, 9, 9};
  CollectWallOpenings(rows, w);
  EXPECT_EQ(w.OpenCount, 20);
  EXPECT_EQ(w.Openings[0], (CWallOpeningEntry{0, 0, 0, 0, 0}));
  EXPECT_EQ(w.Openings[1], (CWallOpeningEntry{12, 0, 600, 700, 1}));
  EXPECT_EQ(w.Openings[19], (CWallOpeningEntry{1, 2, 3, 4, 1}));
  rows.resize(1);
  CollectWallOpenings(rows, w);
  EXPECT_EQ(w.OpenCount, 1);
  EXPECT_EQ(w.Openings[1], CWallOpeningEntry{});

  // Shown back: at most 20 rows, whatever the count says.
  w.OpenCount = 25;
  EXPECT_EQ(WallOpeningRows(w).size(), 20u);
  w.OpenCount = 1;
  EXPECT_EQ(WallOpeningRows(w), (std::vector<CWallOpeningRow>{{"0", "0", "0", "0", "0"}}));
}

TEST_F(WallRegisterTest, LoadingAndTheRegistrationAfterASave) {
  CSingleWallRecord w = walltest::WindowWall(4, 7);
  ASSERT_TRUE(SaveSingleWall(fx.ProjectFolder(), 4, &w));
  CSingleWallRecord x = walltest::WindowWall(5, 9);
  x.GroupInfo = "Y5";
  ASSERT_TRUE(SaveSingleWall(fx.ProjectFolder(), 5, &x));

  bool found = true;
  const CSingleWallRecord fresh = LoadWallRegistration(fx.ProjectFolder(), 3, &found);
  EXPECT_FALSE(found);
  EXPECT_EQ(fresh.RcdNo, 3);
  EXPECT_EQ(fresh.Floor, 1);
  EXPECT_EQ(fresh.Multiple, 1);
  EXPECT_EQ(fresh.LowerEstTypeIndex, 3);
  EXPECT_EQ(fresh.UpperEstTypeIndex, 0);
  EXPECT_EQ(fresh.Detail[0].MatrialIndex, -1);
  EXPECT_EQ(fresh.Detail[1].MatrialIndex, -1);
  EXPECT_EQ(fresh.OpenCount, 0);

  EXPECT_EQ(LoadWallRegistration(fx.ProjectFolder(), 4, &found), w);
  EXPECT_TRUE(found);

  // After 4 the stored 5; after 5 the defaults of 6 with 5's floor and group.
  EXPECT_EQ(NextWallRegistration(fx.ProjectFolder(), w, &found), x);
  EXPECT_TRUE(found);
  const CSingleWallRecord next = NextWallRegistration(fx.ProjectFolder(), x, &found);
  EXPECT_FALSE(found);
  EXPECT_EQ(next.RcdNo, 6);
  EXPECT_EQ(next.Floor, 9);
  EXPECT_EQ(next.GroupInfo, "Y5");
  EXPECT_EQ(next.Mark, "");
  EXPECT_EQ(next.OpenCount, 0);
}

// ---- the picture ----

int Count(const CPlanPicture& p, const CPlanPen& pen) {
  return static_cast<int>(std::count_if(p.Items.begin(), p.Items.end(),
                                        [&](const CPlanPrimitive& i) { return i.Pen == pen; }));
}

// The wall and its side members stay inside the frame whatever its shape: the scale comes from
// the frame's width and height, so a long wall stays inside a narrow frame.
TEST(WallPicture, TheWallFitsItsFrame) {
  const struct {
    const char* name;
    int right, bottom;
    std::int32_t span, height;  // mm
  } cases[] = {
      {"long wall, narrow frame", 210, 410, 9000, 3000},
      {"tall wall, wide frame", 610, 210, 2000, 6000},
      {"square", 410, 410, 4000, 3000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSingleWallRecord w;
    w.SpanLength = c.span;
    w.Height = c.height;
    w.LowerThickness = 600;
    w.UpperThickness = 600;
    w.Detail[0].Thickness = 300;
    w.Detail[1].Thickness = 300;
    CWallPictureInput in{0, 0, c.right, c.bottom, &w, nullptr, {}};
    const CPlanPicture p = WallPicturePrimitives(in);
    for (const CPlanPrimitive& item : p.Items) {
      for (int x : {item.X1, item.X2}) {
        EXPECT_GE(x, p.ClipLeft);
        EXPECT_LE(x, p.ClipRight);
      }
      for (int y : {item.Y1, item.Y2}) {
        EXPECT_GE(y, p.ClipTop);
        EXPECT_LE(y, p.ClipBottom);
      }
    }
  }
}

TEST(WallPicture, ScaleAndPlacementOfTheWallAndItsMembers) {
  CSingleWallRecord w;
  w.SpanLength = 4000;
  w.Height = 3000;
  w.LowerThickness = 600;
  w.UpperThickness = 600;
  w.Detail[0].Thickness = 300;
  w.Detail[1].Thickness = 300;
  w.OpenCount = 1;
  w.Openings[0] = {1200, 900, 1400, 900, 0};
  CWallPictureInput in{0, 0, 410, 410, &w, nullptr, {}};
  const CPlanPicture p = WallPicturePrimitives(in);
  // Area 5..405; W = 4600, H = 3600: s = 1 / (4600 / 400 * 1.25) pixels per mm.
  EXPECT_EQ(p.ClipLeft, 5);
  EXPECT_EQ(p.ClipBottom, 405);
  EXPECT_DOUBLE_EQ(p.Scale, 4600.0 / 400 * 1.25);
  const double s = 1 / p.Scale;
  ASSERT_GE(p.Items.size(), 2u);
  EXPECT_EQ(p.Items[0], PlanShape(EPlanShape::Fill, 5, 5, 404, 404, kWallFramePen));
  const int xL = static_cast<int>(205 - 4600 * 0.5 * s + 300 * s);
  const int yT = static_cast<int>(205 - 3600 * 0.5 * s);
  const int yB = yT + static_cast<int>(3000 * s);
  EXPECT_EQ(p.Items[1], PlanShape(EPlanShape::Fill, xL, yT,
                                  static_cast<int>(205 + 4600 * 0.5 * s - 300 * s), yB,
                                  kWallBodyPen));
  // Two side members and five member lines; two dotted level lines.
  EXPECT_EQ(Count(p, kWallMemberPen), 6);
  EXPECT_EQ(Count(p, kWallLevelPen), 2);
  // The opening and its diagonals.
  ASSERT_EQ(Count(p, kWallOpeningPen), 3);
  const auto opening = std::find_if(p.Items.begin(), p.Items.end(), [](const CPlanPrimitive& i) {
    return i.Pen == kWallOpeningPen;
  });
  EXPECT_EQ(*opening, PlanShape(EPlanShape::Fill, xL + static_cast<int>(1400 * s),
                                yB - static_cast<int>(1800 * s),
                                xL + static_cast<int>(2600 * s), yB - static_cast<int>(900 * s),
                                kWallOpeningPen));

  // Without a span only the cleared frame.
  w.SpanLength = 0;
  EXPECT_EQ(WallPicturePrimitives(in).Items.size(), 1u);
}

TEST(WallPicture, OnlyTheChosenBarLayersAreDrawn) {
  CSingleWallRecord w;
  w.SpanLength = 2000;
  w.Height = 3000;
  auto t = std::make_unique<CWallBarTables>();
  CWallCalcEngine::ClearTables(t.get());
  for (int g = 0; g < CWallBarTables::kGroups; ++g) {
    t->MainCount[g] = g + 1;  // 1, 2, 3, 4 bars
    for (int k = 0; k <= g; ++k) t->Main[g][k] = CWallBarEntry{{100, 0, 100, 3000}, k, 0, 10};
  }
  t->TopCount[1] = 1;
  t->Top[1][0] = CWallBarEntry{{0, 100, 500, 100}, 0, 0, 10};
  t->OpeningCount = 2;
  t->WidthStopCount = 3;
  const struct {
    CWallDrawFlags flags;
    int bars, reinforcing, stops;
  } cases[] = {
      {{}, 0, 0, 0},
      {{false, true, false, false, false}, 1, 0, 0},  // vertical outer: group 0
      {{true, false, false, false, false}, 3, 0, 0},  // vertical inner: group 1 with its top bar
      {{false, false, false, true, false}, 3, 0, 0},  // horizontal outer: group 2
      {{false, false, true, false, false}, 4, 0, 0},  // horizontal inner: group 3
      {{false, false, false, false, true}, 0, 2, 3},
      {{true, true, true, true, true}, 11, 2, 3},
  };
  for (const auto& c : cases) {
    CWallPictureInput in{0, 0, 300, 300, &w, t.get(), c.flags};
    const CPlanPicture p = WallPicturePrimitives(in);
    EXPECT_EQ(Count(p, kWallBarPen), c.bars);
    EXPECT_EQ(Count(p, kWallReinforcingPen), c.reinforcing);
    EXPECT_EQ(Count(p, kWallWidthStopPen), c.stops);
  }
}

}  // namespace
