// The rules of the member programs' registration lists on a real project database: row texts,
// the next free number, copy (with a registration that vanished) and delete.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "common/db/columntables.h"
#include "common/db/footingtables.h"
#include "common/db/procdataowner.h"
#include "common/db/takeoffsettings.h"
#include "common/db/walltables.h"
#include "common/db/testing/dbfixture.h"
#include "members/common/memberreglist.h"
#include "common/db/testing/filledcolumns.h"

namespace {

class MemberRegListTest : public ::testing::TestWithParam<EMemberList> {
 protected:
  MemberRegListTest() {
    masters.m_FloorNames[2] = "2FL";
  }
  // Registration n of the parameter's kind, its mark or reference text naming n.
  void Store(EMemberList kind, std::int32_t n) {
    const std::string tag = "M" + std::to_string(n);
    switch (kind) {
      case EMemberList::Column: {
        auto run = std::make_unique<CSingleChainRecord>();
        run->GroupInfo = tag;
        run->Floor = 2;
        run->StdMark = "C1";
        run->Continuous = 2;
        run->Multiple = 1;
        run->Chains[0] = {"C1", 3000};
        run->Chains[1] = {"C2", 2800};
        run->Girders[0] = {"G1", 700, 0};
        ASSERT_TRUE(SaveSingleChain(fx.ProjectFolder(), n, run.get()));
        break;
      }
      case EMemberList::Footing: {
        CSingleBaseRecord row;
        row.Mark = tag;
        row.Floor = 2;
        row.Multiple = 1;
        row.BaseInfo = "X1-Y1";
        CCtrlDBSingleBase rs;
        rs.m_strFolder = fx.ProjectFolder();
        ASSERT_TRUE(rs.SaveRecord(n, &row));
        break;
      }
      case EMemberList::Pedestal: {
        CSingleBaseChainRecord row;
        row.RcdNo = n;
        row.Mark = tag;
        row.Floor = 2;
        row.Multiple = 1;
        row.Height = 1200;
        CCtrlDBSingleBaseChain rs;
        rs.m_strFolder = fx.ProjectFolder();
        ASSERT_TRUE(rs.SaveRecord(&row));
        break;
      }
      case EMemberList::Wall: {
        CSingleWallRecord row;
        row.Mark = tag;
        row.Floor = 2;
        row.Multiple = 1;
        row.Height = 3000;
        row.SpanLength = 4500;
        row.UpperMark = "G1";
        row.UpperThickness = 700;
        row.OpenCount = 2;
        row.Openings[0] = {900, 1200, 500, 800, 0};
        row.Openings[1] = {800, 2000, 2500, 0, 1};
        ASSERT_TRUE(SaveSingleWall(fx.ProjectFolder(), n, &row));
        break;
      }
      case EMemberList::Slab: {
        CStructSlabRecord row;
        row.Mark = tag;
        row.Floor = 2;
        row.GroupInfo = "X1-X2";
        row.Multiple = 1;
        row.ShortLength = 3000;
        row.LongLength = 4500;
        row.EnableNumber = 4;
        row.EstData[1].GirderName = "G2";
        CCtrlDBStructSlab rs;
        rs.m_strFolder = fx.ProjectFolder();
        ASSERT_TRUE(rs.SaveRecord(n, &row));
        break;
      }
    }
  }
  std::vector<std::int32_t> Numbers(EMemberList kind) {
    std::vector<std::int32_t> numbers;
    for (const auto& row : LoadMemberListRows(kind, fx.ProjectFolder(), masters))
      numbers.push_back(row.RcdNo);
    return numbers;
  }
  // The text that names the registration: the reference text of a column run, else the mark.
  std::string Tag(EMemberList kind, std::int32_t n) {
    for (const auto& row : LoadMemberListRows(kind, fx.ProjectFolder(), masters))
      if (row.RcdNo == n) return row.Texts[1];
    return {};
  }

  CProjectFixture fx;
  CMasterStore masters;
};

TEST_P(MemberRegListTest, NextNumberIsAfterTheHighestWhateverTheOrder) {
  const EMemberList kind = GetParam();
  EXPECT_EQ(NextMemberRcdNo(kind, fx.ProjectFolder()), 1);
  for (std::int32_t n : {7, 1, 2}) Store(kind, n);
  EXPECT_EQ(NextMemberRcdNo(kind, fx.ProjectFolder()), 8);
  EXPECT_EQ(Numbers(kind), (std::vector<std::int32_t>{1, 2, 7}));
}

TEST_P(MemberRegListTest, CopyNumbersAfterTheHighestAndSkipsAVanishedRegistration) {
  const EMemberList kind = GetParam();
  for (std::int32_t n : {3, 5, 9}) Store(kind, n);
  // 4 was removed by another program after the list was filled: no number, nothing written.
  const CMemberCopyResult result =
      CopyMemberRegistrations(kind, fx.ProjectFolder(), {3, 4, 5});
  EXPECT_EQ(result.Created, (std::vector<std::int32_t>{10, 11}));
  EXPECT_EQ(result.Skipped, (std::vector<std::int32_t>{4}));
  EXPECT_EQ(Numbers(kind), (std::vector<std::int32_t>{3, 5, 9, 10, 11}));
  EXPECT_EQ(Tag(kind, 10), Tag(kind, 3));
  EXPECT_EQ(Tag(kind, 11), Tag(kind, 5));
  EXPECT_EQ(MemberCopyDoneText(result),
            "複写しました！\n読み込めなかった登録 [4] は複写していません。");
  EXPECT_EQ(MemberCopyDoneText({{12}, {}}), "複写しました！");
}

TEST_P(MemberRegListTest, DeleteRemovesTheSelectedRegistrations) {
  const EMemberList kind = GetParam();
  for (std::int32_t n : {1, 2, 3}) Store(kind, n);
  DeleteMemberRegistrations(kind, fx.ProjectFolder(), {1, 3});
  EXPECT_EQ(Numbers(kind), (std::vector<std::int32_t>{2}));
}

// A record of lines ("[ProcDataOwner]") names its registration's lines only while that
// registration holds its number: the list's delete releases the records of the registrations it
// removes, and its copy the records naming a number it gives (a registration deleted without
// releasing them, as an older project keeps them). Other numbers' and other programs' records
// stay.
TEST_P(MemberRegListTest, RecordsOfLinesGoWithTheirRegistrations) {
  const EMemberList kind = GetParam();
  const std::map<EMemberList, EMemberProgram> programs{
      {EMemberList::Column, EMemberProgram::Column},
      {EMemberList::Footing, EMemberProgram::Footing},
      {EMemberList::Pedestal, EMemberProgram::Pedestal},
      {EMemberList::Wall, EMemberProgram::Wall},
      {EMemberList::Slab, EMemberProgram::Slab}};
  const EMemberProgram program = programs.at(kind);
  const EMemberProgram other = EMemberProgram::Girder;  // no list's program
  for (std::int32_t n : {1, 2, 3}) Store(kind, n);
  auto db = CDbConnection::Get(fx.ProjectDb());
  std::int64_t number = 0;
  auto record = [&](EMemberProgram p, std::int32_t n) {
    ++number;
    db->Exec("INSERT INTO [ProcDataOwner] ([Program], [Member], [Owner], [FirstRcdNo], "
             "[LastRcdNo], [FirstRow], [LastRow]) VALUES (?, ?, 'M', ?, ?, ?, ?)",
             {std::int64_t{static_cast<int>(p)}, std::int64_t{n}, number, number, number,
              number});
    dbtest::FillEveryTableAsWritten(*db);
  };
  // 4 and 5: registrations deleted in an older project, their records left.
  for (std::int32_t n : {1, 2, 3, 4, 5}) record(program, n);
  record(other, 3);
  auto members = [&](EMemberProgram p) {
    std::vector<std::int32_t> numbers;
    for (const CLineRecord& r : ReadMemberRecords(*db, p)) numbers.push_back(r.Member);
    return numbers;
  };

  DeleteMemberRegistrations(kind, fx.ProjectFolder(), {3});
  EXPECT_EQ(members(program), (std::vector<std::int32_t>{1, 2, 4, 5}));
  EXPECT_EQ(members(other), std::vector<std::int32_t>{3});
  // The copies take 3 and 4 (the list's own copy for walls and slabs).
  CMemberCopyResult copied;
  const CCopyTarget sameFloor{kCopyToSameFloor, 0, 0};
  if (kind == EMemberList::Wall)
    copied = CopyWallRegistrations(fx.ProjectFolder(), {1, 2}, sameFloor, true, masters,
                                   CSectionCaches());
  else if (kind == EMemberList::Slab)
    copied = CopySlabRegistrations(fx.ProjectFolder(), {1, 2}, sameFloor);
  else
    copied = CopyMemberRegistrations(kind, fx.ProjectFolder(), {1, 2});
  ASSERT_EQ(copied.Created, (std::vector<std::int32_t>{3, 4}));
  EXPECT_EQ(members(program), (std::vector<std::int32_t>{1, 2, 5}));
  EXPECT_EQ(std::get<std::int64_t>(db->QueryValue("SELECT COUNT(*) FROM [ProcData]")), 0)
      << "no line is written or deleted";
}

std::string ListName(const ::testing::TestParamInfo<EMemberList>& info) {
  switch (info.param) {
    case EMemberList::Column:
      return "Column";
    case EMemberList::Footing:
      return "Footing";
    case EMemberList::Pedestal:
      return "Pedestal";
    case EMemberList::Wall:
      return "Wall";
    case EMemberList::Slab:
      return "Slab";
  }
  return "";
}

INSTANTIATE_TEST_SUITE_P(Lists, MemberRegListTest,
                         ::testing::Values(EMemberList::Column, EMemberList::Footing,
                                           EMemberList::Pedestal, EMemberList::Wall,
                                           EMemberList::Slab),
                         ListName);

class ColumnRunListTest : public MemberRegListTest {};

TEST_F(ColumnRunListTest, CopyAndDeleteCarryTheEntries) {
  Store(EMemberList::Column, 1);
  Store(EMemberList::Column, 2);
  CopyMemberRegistrations(EMemberList::Column, fx.ProjectFolder(), {1});
  auto copy = std::make_unique<CSingleChainRecord>();
  ASSERT_TRUE(LoadSingleChain(fx.ProjectFolder(), 3, copy.get()));
  EXPECT_EQ(copy->Chains[1].ChainMark, "C2");
  EXPECT_EQ(copy->Chains[1].ChainHeight, 2800);
  EXPECT_EQ(copy->Girders[0].GirderMark, "G1");

  DeleteMemberRegistrations(EMemberList::Column, fx.ProjectFolder(), {1, 3});
  auto db = CDbConnection::Get(fx.ProjectDb());
  auto count = [&](const char* table) {
    return std::get<std::int64_t>(db->QueryValue(std::string("SELECT COUNT(*) FROM ") + table));
  };
  EXPECT_EQ(count("[SingleChain]"), 1);
  EXPECT_EQ(count("[SingleChainChain]"), 2);  // run 2's two columns
  EXPECT_EQ(count("[SingleChainGirder]"), 1);
}

TEST_F(ColumnRunListTest, RowTextsAndFloorNames) {
  Store(EMemberList::Column, 4);
  Store(EMemberList::Pedestal, 4);
  auto rows = LoadMemberListRows(EMemberList::Column, fx.ProjectFolder(), masters);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Texts, (std::vector<std::string>{"000004", "M4", " 2", "C1", "  1", " 2"}));
  rows = LoadMemberListRows(EMemberList::Pedestal, fx.ProjectFolder(), masters);
  EXPECT_EQ(rows[0].Texts,
            (std::vector<std::string>{"000004", "M4", "2FL", "", "  1", " 1200 mm"}));
  EXPECT_EQ(MemberFloorText(-1, masters), "各階共通");
  EXPECT_EQ(MemberFloorText(51, masters), "不明");
  EXPECT_EQ(MemberFloorText(-2, masters), "不明");
  EXPECT_EQ(MemberFloorText(2, masters), "2FL");
}

// The wall list: its row texts, openings going with a copy and a delete, and the copy to other
// floors with their storey heights and the upper member's thickness one floor up.
class WallListTest : public MemberRegListTest {
 protected:
  WallListTest() {
    for (int f = 0; f < kMaxFloors; ++f) masters.m_Floors.FloorLevel[f] = 3000 + 100 * f;
    CPartGirderRecord g;
    g.Mark = "G1";
    g.Floor = -1;
    g.SizeY[0] = 600;
    sections.m_GirderSections.push_back(g);
    g.Floor = 5;
    g.SizeY[0] = 900;
    sections.m_GirderSections.push_back(g);
    CPartSlabRecord slab;
    slab.Mark = "S1";
    slab.Floor = "*";
    slab.Thickness = 180;
    sections.m_SlabSections.push_back(slab);
  }
  CSingleWallRecord Wall(std::int32_t n) {
    CSingleWallRecord w;
    EXPECT_TRUE(LoadSingleWall(fx.ProjectFolder(), n, &w)) << n;
    return w;
  }
  std::int64_t Openings(std::int32_t n) {
    return std::get<std::int64_t>(CDbConnection::Get(fx.ProjectDb())
                                      ->QueryValue("SELECT COUNT(*) FROM [SingleWallOpening] "
                                                   "WHERE [RcdNo] = ?",
                                                   {std::int64_t{n}}));
  }
  CSectionCaches sections;
};

TEST_F(WallListTest, RowTextsOpeningsAndDelete) {
  Store(EMemberList::Wall, 5);
  Store(EMemberList::Wall, 6);
  const auto rows = LoadMemberListRows(EMemberList::Wall, fx.ProjectFolder(), masters);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Texts,
            (std::vector<std::string>{"0005", "M5", "2FL", "", "3000 ×  4500", "  1", " 2"}));
  EXPECT_EQ(MemberListColumns(EMemberList::Wall), 7);
  // A delete takes the openings with it; the lines stay.
  CDbConnection::Get(fx.ProjectDb())
      ->Exec("INSERT INTO [ProcData] ([RcdNo], [Mark]) VALUES (1, 'M5')");
  DeleteMemberRegistrations(EMemberList::Wall, fx.ProjectFolder(), {5});
  EXPECT_EQ(Openings(5), 0);
  EXPECT_EQ(Openings(6), 2);
  EXPECT_EQ(std::get<std::int64_t>(
                CDbConnection::Get(fx.ProjectDb())->QueryValue("SELECT COUNT(*) FROM [ProcData]")),
            1);
}

// The copy's question names the target floor and each wall as the list does, and says which
// copies land on their wall's floor with its group and mark (their lines cannot be told apart).
TEST_F(WallListTest, CopyQuestionNamesTheFloorAndTheCopiesSharingAWallsKey) {
  masters.m_FloorNames[3] = "3FL";
  masters.m_FloorNames[4] = "4FL";
  auto wall = [](std::int32_t n, std::int32_t floor, const char* group, const char* mark) {
    CSingleWallRecord w;
    w.RcdNo = n, w.Floor = floor, w.GroupInfo = group, w.Mark = mark;
    return w;
  };
  const CSingleWallRecord w1 = wall(1, 2, "X1-X2", "W1"), w2 = wall(7, 3, "", "W2");
  const std::string shared =
      "は元の壁と階・グループ・符号が同じになり、計算結果（加工明細）を元の壁の明細と"
      "見分けられなくなります。";
  const struct {
    const char* name;
    std::vector<CSingleWallRecord> walls;
    CCopyTarget target;
    std::string question;
  } cases[] = {
      {"same floor", {w1}, {kCopyToSameFloor, 1, 1},
       "同一階層（2FL） へ複写しますか？\n  0001  2FL  X1-X2  W1\n\n※ 複写" + shared},
      {"same floors of two", {w1, w2}, {kCopyToSameFloor, 1, 1},
       "同一階層（2FL・3FL） へ複写しますか？\n  0001  2FL  X1-X2  W1\n  0007  3FL  W2\n\n※ 複写" +
           shared},
      {"a range holding one wall's floor", {w1, w2}, {kCopyToGivenFloors, 3, 4},
       "3FL ～ 4FL へ複写しますか？\n  0001  2FL  X1-X2  W1\n  0007  3FL  W2\n\n"
       "※ 0007 W2 の同じ階への複写" + shared},
      {"other floors", {w1}, {kCopyToGivenFloors, 4, 3},
       "4FL へ複写しますか？\n  0001  2FL  X1-X2  W1\n"},
      {"a floor without a name", {w1}, {kCopyToGivenFloors, 9, 9},
       "9 階 へ複写しますか？\n  0001  2FL  X1-X2  W1\n"},
      {"no wall left to read", {}, {kCopyToSameFloor, 1, 1}, "同一階層 へ複写しますか？\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WallCopyQuestion(c.walls, c.target, masters), c.question) << c.name;

  // A long selection: ten walls named, the rest counted.
  std::vector<CSingleWallRecord> many;
  for (std::int32_t n = 1; n <= 12; ++n) many.push_back(wall(n, 2, "", "W1"));
  const std::string text = WallCopyQuestion(many, {kCopyToSameFloor, 1, 1}, masters);
  EXPECT_NE(text.find("  0010  2FL  W1\n  （ほか 2 件）\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("0011"), std::string::npos);
}

TEST_F(WallListTest, CopyToOtherFloors) {
  Store(EMemberList::Wall, 5);  // floor 2, upper "G1" 700, storey 3,000
  Store(EMemberList::Wall, 6);
  CSingleWallRecord digits = Wall(6);
  digits.UpperMark = "250";
  digits.UpperThickness = 250;
  ASSERT_TRUE(SaveSingleWall(fx.ProjectFolder(), 6, &digits));

  // Floors 3..4: their storey heights, G1 of floors 4 and 5 (floor 5's own before the common).
  CMemberCopyResult r = CopyWallRegistrations(fx.ProjectFolder(), {5}, {kCopyToGivenFloors, 3, 4},
                                              false, masters, sections);
  EXPECT_EQ(r.Created, (std::vector<std::int32_t>{7, 8}));
  struct Want {
    std::int32_t n, floor, height, upper;
  };
  for (const Want& w : {Want{7, 3, 3300, 600}, Want{8, 4, 3400, 900}}) {
    const CSingleWallRecord c = Wall(w.n);
    EXPECT_EQ(c.Floor, w.floor) << w.n;
    EXPECT_EQ(c.Height, w.height) << w.n;
    EXPECT_EQ(c.UpperThickness, w.upper) << w.n;
    EXPECT_EQ(c.OpenCount, 2) << w.n;
    EXPECT_EQ(Openings(w.n), 2) << w.n;
    EXPECT_EQ(c.Openings[1], Wall(5).Openings[1]) << w.n;
  }

  // "階高を修正しない": only the floor changes.
  r = CopyWallRegistrations(fx.ProjectFolder(), {5}, {kCopyToGivenFloors, 4, 4}, true, masters,
                            sections);
  CSingleWallRecord kept = Wall(r.Created.at(0));
  EXPECT_EQ(kept.Floor, 4);
  kept.Floor = 2;
  kept.RcdNo = 5;
  EXPECT_EQ(kept, Wall(5));

  // Two walls to floors 1..3: six rows floor by floor; a mark of digits keeps its thickness; a
  // mark of no section gives 0, a slab section its thickness.
  CSingleWallRecord slab = Wall(5);
  slab.UpperMark = "S1";
  ASSERT_TRUE(SaveSingleWall(fx.ProjectFolder(), 5, &slab));
  r = CopyWallRegistrations(fx.ProjectFolder(), {5, 6, 99}, {kCopyToGivenFloors, 1, 3}, false,
                            masters, sections);
  EXPECT_EQ(r.Created, (std::vector<std::int32_t>{10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(r.Skipped, (std::vector<std::int32_t>{99}));
  for (std::int32_t n = 10; n <= 15; ++n) {
    const CSingleWallRecord c = Wall(n);
    EXPECT_EQ(c.Floor, 1 + (n - 10) / 2) << n;
    EXPECT_EQ(c.UpperThickness, n % 2 == 0 ? 180 : 250) << n;
  }
  CSingleWallRecord none = Wall(5);
  none.UpperMark = "G9";
  ASSERT_TRUE(SaveSingleWall(fx.ProjectFolder(), 5, &none));
  r = CopyWallRegistrations(fx.ProjectFolder(), {5}, {kCopyToGivenFloors, 2, 2}, false, masters,
                            sections);
  EXPECT_EQ(Wall(r.Created.at(0)).UpperThickness, 0);

  // "同一階層へ": everything but the number.
  r = CopyWallRegistrations(fx.ProjectFolder(), {6}, {kCopyToSameFloor, 1, 1}, false, masters,
                            sections);
  CSingleWallRecord same = Wall(r.Created.at(0));
  same.RcdNo = 6;
  EXPECT_EQ(same, Wall(6));
}

// A copy that takes the upper thickness from a section it cannot read (its table, or a damaged
// value of it) copies nothing and says which section, table and file, never a thickness of 0; a
// copy that needs no section (a mark of digits, "階高を修正しない") goes on.
TEST_F(WallListTest, CopyRefusesASectionItCannotRead) {
  Store(EMemberList::Wall, 5);  // floor 2, upper "G1"
  const std::string file = fx.ProjectDb();
  const CDamagedDataException damage(CDamagedDataException::EDamage::Value, "[PartGirder]",
                                     "[SizeY0]", 1, "整数", 0, file);
  const std::string slabTable = "床断面（[PartSlab]）を読めません。\n" + file + "\n表 [PartSlab] がありません。";
  struct Case {
    const char* name;
    std::function<void(CSectionCaches&)> spoil;
    const char* upperMark;
    bool keepHeight;
    std::vector<std::string> told;  // parts of the message; none: the copy is made
  };
  const Case cases[] = {
      {"a damaged girder section",
       [&](CSectionCaches& c) { c.m_SectionDamage[kSectionGirder].Entries.emplace(0, damage); },
       "G1", false,
       {"梁断面 G1（[PartGirder]）を読めません。", file, "[PartGirder]（行番号 1）の列 [SizeY0]"}},
      {"a slab table not read",
       [&](CSectionCaches& c) { c.m_SectionDamage[kSectionSlab].Table = slabTable; }, "S1", false,
       {slabTable}},
      {"a girder table not read before the slab's",
       [&](CSectionCaches& c) { c.m_SectionDamage[kSectionGirder].Table = "梁断面（[PartGirder]）"; },
       "S1", false, {"梁断面（[PartGirder]）"}},
      {"a mark of digits", [&](CSectionCaches& c) { c.m_SectionDamage[kSectionGirder].Table = "x"; },
       "250", false, {}},
      {"the height kept", [&](CSectionCaches& c) { c.m_SectionDamage[kSectionGirder].Table = "x"; },
       "G1", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSingleWallRecord wall = Wall(5);
    wall.UpperMark = c.upperMark;
    ASSERT_TRUE(SaveSingleWall(fx.ProjectFolder(), 5, &wall));
    CSectionCaches spoiled = sections;
    c.spoil(spoiled);
    const auto walls = [&] {
      return std::get<std::int64_t>(
          CDbConnection::Get(fx.ProjectDb())->QueryValue("SELECT COUNT(*) FROM [SingleWall]"));
    };
    const std::int64_t before = walls();
    try {
      CopyWallRegistrations(fx.ProjectFolder(), {5}, {kCopyToGivenFloors, 3, 3}, c.keepHeight,
                            masters, spoiled);
      EXPECT_TRUE(c.told.empty()) << "copied from a section not read";
      EXPECT_EQ(walls(), before + 1);
    } catch (const CSettingUnreadable& e) {
      for (const std::string& part : c.told)
        EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << part << " in " << e.what();
      EXPECT_FALSE(c.told.empty()) << e.what();
      EXPECT_EQ(walls(), before) << "a copy was kept";
    }
  }
}

// The slab list: its row texts, a delete whose first number is already gone, and the copy to
// other floors that changes only the floor.
class SlabListTest : public MemberRegListTest {
 protected:
  CStructSlabRecord Slab(std::int32_t n) {
    CStructSlabRecord r;
    CCtrlDBStructSlab rs;
    rs.m_strFolder = fx.ProjectFolder();
    EXPECT_TRUE(rs.LoadRecord(n, &r)) << n;
    return r;
  }
};

TEST_F(SlabListTest, RowTextsAndADeleteThatPassesAGoneNumber) {
  masters.m_FloorNames[2] = "2FL";
  for (std::int32_t n : {1, 3, 4}) Store(EMemberList::Slab, n);
  const auto rows = LoadMemberListRows(EMemberList::Slab, fx.ProjectFolder(), masters);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].Texts,
            (std::vector<std::string>{"000003", "M3", "2FL", "  3000 ×   4500", "X1-X2", "  1"}));
  EXPECT_EQ(MemberListColumns(EMemberList::Slab), 6);
  // 2 was removed by another program after the list was filled: 3 and 4 still go.
  DeleteMemberRegistrations(EMemberList::Slab, fx.ProjectFolder(), {2, 3, 4});
  EXPECT_EQ(Numbers(EMemberList::Slab), (std::vector<std::int32_t>{1}));
}

TEST_F(SlabListTest, CopyToOtherFloorsChangesOnlyTheFloor) {
  Store(EMemberList::Slab, 5);
  Store(EMemberList::Slab, 6);
  // Two slabs to floors 1..3: six copies numbered floor by floor; 8 is gone and named once.
  CMemberCopyResult r =
      CopySlabRegistrations(fx.ProjectFolder(), {5, 8, 6}, {kCopyToGivenFloors, 1, 3});
  EXPECT_EQ(r.Created, (std::vector<std::int32_t>{7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(r.Skipped, (std::vector<std::int32_t>{8}));
  const struct {
    std::int32_t n, from, floor;
  } cases[] = {{7, 5, 1}, {8, 6, 1}, {9, 5, 2}, {10, 6, 2}, {11, 5, 3}, {12, 6, 3}};
  for (const auto& c : cases) {
    CStructSlabRecord copy = Slab(c.n), original = Slab(c.from);
    EXPECT_EQ(copy.Floor, c.floor) << c.n;
    copy.Floor = original.Floor;
    copy.RcdNo = original.RcdNo;
    EXPECT_EQ(copy, original) << c.n;
  }
  // "同一階層へ" keeps all but the number.
  r = CopySlabRegistrations(fx.ProjectFolder(), {6}, {kCopyToSameFloor, 1, 1});
  ASSERT_EQ(r.Created, (std::vector<std::int32_t>{13}));
  CStructSlabRecord same = Slab(13);
  EXPECT_EQ(same.Floor, 2);
  same.RcdNo = 6;
  EXPECT_EQ(same, Slab(6));
}

}  // namespace
