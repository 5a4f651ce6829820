// The spacer take-off: the section rows of the five lists, the rules per member type over those
// rows and the registrations, and the save to "[Extract]" with a project written through the
// recordset classes. Edge cases shown: a save that cannot write reports the failure and
// leaves the table as it was; saving again can replace the member type's earlier rows; a
// registration claiming more columns or spans than its record holds is taken off for those that
// fit; a take-off condition of 0 divides to 0 instead of crashing.
#include "spacer/spacertakeoff.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "spacer/tests/spacerfixture.h"
#include "spacer/tests/spacerproject.h"

namespace {

using namespace spacertest;
using Cells = std::vector<std::string>;

// ------------------------------------------------------------------------------------------
// Section rows

TEST(SpacerSectionRows, DerivedTextsOfEachList) {
  // Each case names only the cells it cares about, as column and text. In the first one the sizes
  // {2000, 3000, 0, 500} read "2000×3000": the 0 ends the text, so the 500 behind it is not shown.
  // The triangle's Y is 1501 / 2 = 750. A new footing row also starts with its pile switched on at
  // depth 100, which later tests have to undo when they want none.
  const struct {
    const char* name;
    CSectionRow row;
    std::vector<std::pair<int, std::string>> expected;  // column, text
  } cases[] = {
      {"sizes stop at the first size not above 0",
       BaseSectionRow(BaseSection(7, "F1", 2, 1, {2000, 3000, 0, 500})),
       {{0, "0007"}, {2, "2"}, {3, "2"}, {4, "四角形"}, {5, "2000×3000"}, {6, "2000"},
        {7, "3000"}, {9, "0"}, {10, "無"}, {11, "1"}, {12, "有"}, {13, "100"}}},
      {"octagon adds the corners", BaseSectionRow(BaseSection(1, "F", -1, 6, {1000, 300, 400, 500, 600})),
       {{2, "-1"}, {3, "各階共通"}, {4, "八角形"}, {5, "1000×300×400×500×600"}, {6, "1600"},
        {7, "1500"}}},
      {"triangle halves Y, truncated", BaseSectionRow(BaseSection(1, "F", 1, 0, {1200, 1501})),
       {{6, "1200"}, {7, "750"}}},
      {"pentagon B and hexagon A", BaseSectionRow(BaseSection(1, "F", 1, 3, {1000, 200, 300, 400})),
       {{6, "1400"}, {7, "700"}}},
      {"strip footing takes its length from the registration",
       BaseSectionRow(BaseSection(1, "F", 1, 8, {1000})), {{4, "布基礎"}, {6, "1000"}, {7, "構造長"}}},
      {"unknown shape", BaseSectionRow(BaseSection(1, "F", 1, 9, {1000, 1000})),
       {{4, "形状不明"}, {6, "0"}, {7, "0"}}},
      {"skirt by type", BaseSectionRow(BaseSection(1, "F", 1, 1, {1, 1}, 800, true)),
       {{8, "800"}, {9, "1"}, {10, "有"}}},
      {"column", ChainSectionRow(ColumnSection(12, "C1", -1, 800, 900)),
       {{0, "0012"}, {3, "各階共通"}, {4, "一般"}, {5, "0"}, {6, "通常"}, {7, "800×900"},
        {8, "800"}, {9, "900"}}},
      {"girder widths and the largest",
       [] {
         // Width and depth peak at different positions on purpose: the largest width 450 comes
         // from position 1 and the largest depth 850 from position 2, so the two maxima must be
         // found separately.
         CPartGirderRecord s = GirderSection(3, "G1", 2, 2, 400, 800, false);
         s.SizeX[1] = 450;
         s.SizeY[2] = 850;
         return GirderSectionRow(s);
       }(),
       {{4, "2"}, {5, "梁"}, {6, "400(450)(400)"}, {7, "800(800)(850)"}, {8, "450"},
        {9, "850"}, {10, "0"}}},
      {"girder second layer", GirderSectionRow(GirderSection(3, "G1", 2, 9, 400, 800, true)),
       {{5, "不明"}, {10, "1"}}},
      {"slab common to all floors", SlabSectionRow(SlabSection(1, "S1", "*", 4, 0, 150)),
       {{2, "-1"}, {3, "各階共通"}, {5, "ベランダ"}, {6, "0"}, {7, "ダブル"}, {8, "150"}}},
      {"slab of floor 3", SlabSectionRow(SlabSection(1, "S1", "3", 1, 1, 250)),
       {{2, "3"}, {3, "3"}, {5, "耐圧"}, {7, "シングル"}}},
      {"wall", WallSectionRow(WallSection(1, "W1", 4, 1, 2, 200)),
       {{3, "4"}, {5, "土圧"}, {6, "2"}, {7, "不明"}, {8, "200"}}},
  };
  // at() throws if a row has fewer columns than a case names, so a shortened row fails the test
  // instead of being read past its end.
  for (const auto& c : cases)
    for (const auto& [column, text] : c.expected)
      EXPECT_EQ(c.row.at(static_cast<size_t>(column)), text) << c.name << ", column " << column;
}

// Pile state sits in three cells that have to change together: the flag in 11, its text in 12 and
// the depth in 13. The test reads them as one string so that a cell left behind shows up.
TEST(SpacerSectionRows, PileToggleDepthAndDelete) {
  std::vector<CSectionRow> rows;
  for (int i = 0; i < 4; ++i) rows.push_back(BaseSectionRow(BaseSection(i + 1, "F", 1, 1, {1, 1})));
  const auto pile = [&](int i) {
    return rows[i][11] + "/" + rows[i][12] + "/" + rows[i][13];
  };
  TogglePile(rows, {0});
  EXPECT_EQ(pile(0), "0/無/0");
  EXPECT_EQ(pile(1), "1/有/100");
  // Row 0 was switched off just before, so its "1/有/250" shows that setting a depth also switches
  // the pile on.
  SetPileDepth(rows, {0, 1, 2}, 250);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pile(i), "1/有/250") << i;
  // Switching a pile on again restores 100, not the earlier depth.
  TogglePile(rows, {1});
  // Rows 7 and -1 do not exist among the four and are passed over, without stopping the valid
  // entry in the same list. The single toggle before this one switched row 1 off from 250; this
  // one switches it on.
  TogglePile(rows, {1, 7, -1});
  EXPECT_EQ(pile(1), "1/有/100");
  EXPECT_EQ(pile(3), "1/有/100");

  // Indexes mean positions in the list before the deletion. Rows 0 and 2 go, the repeated 2
  // removes nothing further and 9 is passed over, which leaves the second and fourth sections.
  DeleteSectionRows(rows, {2, 0, 2, 9});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "0002");
  EXPECT_EQ(rows[1][0], "0004");
}

TEST(SpacerSectionRows, LeadingNumberReading) {
  // Reading skips leading blanks, takes a sign and stops at the first character that is no digit;
  // without digits the result is 0, as for the strip footing's "構造長". Values outside the int32
  // range are held at its ends. The lower end is written as -2147483647 - 1 because 2147483648
  // does not fit an int, so its negation would have a wider type.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"2000", 2000}, {" 3000", 3000}, {"-1", -1}, {"+7", 7},   {"12abc", 12},
      {"構造長", 0},  {"", 0},         {"abc", 0}, {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1}};
  for (const auto& [text, value] : cases) EXPECT_EQ(ReadLeadingNumber(text), value) << text;
}

TEST(SpacerSectionRows, LoadedFromTheProjectInListOrder) {
  CSpacerFixture f;
  const std::string project = f.fx.ProjectFolder();
  // Numbers are given in the reverse of the expected order, so neither the order of storing nor
  // the record number can produce the right list by chance.
  Store(project, BaseSection(1, "F2", 1, 1, {1000, 1000}));
  Store(project, BaseSection(2, "F1", -1, 1, {1000, 1000}));
  Store(project, BaseSection(3, "F1", 3, 1, {1000, 1000}));
  Store(project, GirderSection(1, "G1", 2, 2, 400, 800, true));
  Store(project, SlabSection(1, "S1", "*", 0, 0, 150));
  Store(project, WallSection(1, "W1", 1, 0, 0, 200));
  Store(project, ColumnSection(1, "C1", 1, 800, 800));

  std::vector<CSectionRow> rows;
  std::string error;
  ASSERT_TRUE(LoadSectionRows(project, kSpacerTypeBase, &rows, &error)) << error;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][0] + rows[1][0] + rows[2][0], "000300020001");  // by mark, floor descending
  // `rows` is reused from one type to the next, so a size of 1 after the three footings also shows
  // that loading replaces the list instead of adding to it.
  for (int type = kSpacerTypeColumn; type <= kSpacerTypeWall; ++type) {
    ASSERT_TRUE(LoadSectionRows(project, type, &rows, &error)) << error;
    ASSERT_EQ(rows.size(), 1u) << type;
    EXPECT_EQ(rows[0].size(), SectionColumns(type).size()) << type;
  }
  // No project: an empty list without an error.
  EXPECT_TRUE(LoadSectionRows("", kSpacerTypeBase, &rows, &error));
  // The list still held the wall section before this call, so being empty means it was cleared.
  EXPECT_TRUE(rows.empty());
}

// ------------------------------------------------------------------------------------------
// Rules

// A row as "part floor kind count thickness [size]".
std::string Describe(const CExtractRow& r) {
  // Registration number, floor name, mark, multiple and total are left out here;
  // RowCarriesNamesMultipleAndRegistration checks those through the list table.
  return std::to_string(r.PartCode) + " F" + std::to_string(r.FloorValue) + " k" +
         std::to_string(r.Type) + " n" + std::to_string(r.Piece) + " t" +
         std::to_string(r.ThickNess) + " [" + r.Format + "]";
}

// A fresh footing row has a pile of depth 100, which would add 100 to the spacer thickness: 170
// instead of 70 in the cases below. All three pile cells are set so that they agree.
CSectionRow NoPile(CSectionRow row) {
  row[11] = "0";
  row[12] = "無";
  row[13] = "0";
  return row;
}
// SetPileDepth works on a list, so the row is wrapped in a list of one and taken out again. This
// way the cells are set by the code under test and not by hand.
CSectionRow WithPile(CSectionRow row, int depth) {
  std::vector<CSectionRow> rows{std::move(row)};
  SetPileDepth(rows, {0}, depth);
  return rows[0];
}

TEST(SpacerTakeoffRules, RowsOfEachMemberType) {
  const CSpacerApp app;  // default conditions
  using Add = std::function<void(CSpacerTakeoff&)>;
  const struct {
    const char* name;
    // For the footing cases the pile depth is added to the base thickness of 70: depth 100 gives
    // 170 and depth 150 gives 220. Between these two the kind changes from 1 to 0 while the count
    // stays at 10.
    std::vector<CSectionRow> sections;
    // The registrations are added by a function because each member type has its own Add method,
    // and one case may call it several times.
    Add add;
    // Rows are compared in full and in order. A girder run gives one pass over all spans per kind,
    // so "FG" and "B1" alternate, and the third pass has a row only for the section with
    // second-layer bars, even where its count is 0. Slab texts put the shorter side first: sides
    // given as 4000 and 3000 read " 3000× 4000×150".
    std::vector<std::string> expected;
  } cases[] = {
      {"footing without pile",
       {NoPile(BaseSectionRow(BaseSection(1, "F1", 1, 1, {2000, 3000})))},
       [](CSpacerTakeoff& t) { t.AddBase(Footing(5, "F1", 1, 1)); },
       {"1001 F1 k1 n10 t70 [2000×3000]"}},
      {"pile depth 100 stays a block, counted at the chair pitch",
       {WithPile(BaseSectionRow(BaseSection(1, "F1", 1, 1, {2000, 3000})), 100)},
       [](CSpacerTakeoff& t) { t.AddBase(Footing(5, "F1", 1, 1)); },
       {"1001 F1 k1 n10 t170 [2000×3000]"}},
      {"pile depth 150 needs chair bars",
       {WithPile(BaseSectionRow(BaseSection(1, "F1", 1, 1, {2000, 3000})), 150)},
       [](CSpacerTakeoff& t) { t.AddBase(Footing(5, "F1", 1, 1)); },
       {"1001 F1 k0 n10 t220 [2000×3000]"}},
      {"small footing gets 4",
       {NoPile(BaseSectionRow(BaseSection(1, "F1", 1, 1, {600, 600})))},
       [](CSpacerTakeoff& t) { t.AddBase(Footing(5, "F1", 1, 1)); },
       {"1001 F1 k1 n4 t70 [600×600]"}},
      {"skirt bars add the side row",
       {NoPile(BaseSectionRow(BaseSection(1, "F1", 1, 1, {2000, 3000}, 800, true)))},
       [](CSpacerTakeoff& t) { t.AddBase(Footing(5, "F1", 1, 1)); },
       {"1001 F1 k1 n10 t70 [2000×3000]", "1001 F1 k2 n16 t70 [2000×3000×800]"}},
      {"strip footing takes the registration's length",
       {NoPile(BaseSectionRow(BaseSection(1, "F1", 1, 8, {1000})))},
       [](CSpacerTakeoff& t) { t.AddBase(Footing(5, "F1", 1, 1, 12000)); },
       {"1001 F1 k1 n17 t70 [1000×12000]"}},
      {"footing column",
       {ChainSectionRow(ColumnSection(1, "C1", -1, 800, 800))},
       [](CSpacerTakeoff& t) { t.AddBaseChain(Pedestal(2, "C1", 0, 2900, 1)); },
       {"1003 F0 k2 n16 t50 [800×800×2900]"}},
      {"column below the lower level, and a side reading 0",
       {ChainSectionRow(ColumnSection(1, "C1", -1, 0, 800))},
       [](CSpacerTakeoff& t) { t.AddBaseChain(Pedestal(2, "C1", 0, 1100, 1)); },
       {"1003 F0 k2 n4 t50 [0×800×1100]"}},
      {"column run of three adds the base joint",
       {ChainSectionRow(ColumnSection(1, "C1", -1, 800, 800))},
       [](CSpacerTakeoff& t) {
         // Column k stands on floor 1 + k and shows girder entry k + 1 in brackets, so the last
         // one reads 1700(600). Entry 0, the 1000 below the run, becomes a row of its own on floor
         // 0. Three columns therefore give four rows, and the low third column gets 8 pieces
         // against 16 for the others.
         t.AddChainRun(ColumnRun(4, 1, {"C1", "C1", "C1"}, {3600, 3600, 1700},
                                 {1000, 700, 700, 600}, 1));
       },
       {"1004 F0 k2 n8 t50 [800×800×1000]", "1004 F1 k2 n16 t50 [800×800×3600(700)]",
        "1004 F2 k2 n16 t50 [800×800×3600(700)]", "1004 F3 k2 n8 t50 [800×800×1700(600)]"}},
      {"a column without section adds nothing, the others go on",
       {ChainSectionRow(ColumnSection(1, "C1", -1, 800, 800))},
       [](CSpacerTakeoff& t) {
         // "CX" is the first column, so its missing section drops the base joint row too. "C1"
         // keeps its place as second column and is still taken off on floor 2.
         t.AddChainRun(ColumnRun(4, 1, {"CX", "C1"}, {3600, 3600}, {1000, 700, 700}, 1));
       },
       {"1004 F2 k2 n16 t50 [800×800×3600(700)]"}},
      {"girder span with second-layer bars",
       {GirderSectionRow(GirderSection(1, "G1", -1, 2, 400, 800, true))},
       [](CSpacerTakeoff& t) { t.AddGirderRun(GirderRun(3, 2, {"G1"}, {6000}, 1)); },
       {"1007 F2 k1 n8 t50 [ 400× 800× 6000]", "1007 F2 k2 n6 t50 [ 400× 800× 6000]",
        "1007 F2 k6 n10 t50 [ 400× 800× 6000]"}},
      {"girder rows come pass by pass; types choose the part",
       {GirderSectionRow(GirderSection(1, "FG", -1, 0, 500, 1500, false)),
        GirderSectionRow(GirderSection(2, "B1", -1, 3, 300, 600, true))},
       [](CSpacerTakeoff& t) { t.AddGirderRun(GirderRun(3, 1, {"FG", "B1"}, {3000, 1000}, 2)); },
       {"1005 F1 k1 n4 t50 [ 500×1500× 3000]", "1008 F1 k1 n2 t50 [ 300× 600× 1000]",
        "1005 F1 k2 n6 t50 [ 500×1500× 3000]", "1008 F1 k2 n2 t50 [ 300× 600× 1000]",
        "1008 F1 k6 n0 t50 [ 300× 600× 1000]"}},
      {"slab, double layer",
       {SlabSectionRow(SlabSection(1, "S1", "*", 0, 0, 150))},
       [](CSpacerTakeoff& t) { t.AddSlab(Slab(6, "S1", 3, 4000, 3000, 1)); },
       {"1009 F3 k4 n12 t40 [ 3000× 4000×150]", "1009 F3 k3 n12 t40 [ 3000× 4000×150]"}},
      {"small slab, single layer: no upper row",
       {SlabSectionRow(SlabSection(1, "S1", "*", 2, 1, 150))},
       [](CSpacerTakeoff& t) { t.AddSlab(Slab(6, "S1", 3, 500, 700, 1)); },
       {"1009 F3 k4 n1 t40 [  500×  700×150]"}},
      {"pressure slab over 200",
       {SlabSectionRow(SlabSection(1, "S1", "*", 1, 0, 250))},
       [](CSpacerTakeoff& t) { t.AddSlab(Slab(6, "S1", 1, 3000, 4000, 1)); },
       {"1002 F1 k4 n12 t50 [ 3000× 4000×250]", "1002 F1 k0 n12 t200 [ 3000× 4000×250]"}},
      {"pressure slab of 200",
       {SlabSectionRow(SlabSection(1, "S1", "*", 1, 0, 200))},
       [](CSpacerTakeoff& t) { t.AddSlab(Slab(6, "S1", 1, 3000, 4000, 1)); },
       {"1002 F1 k4 n12 t50 [ 3000× 4000×200]", "1002 F1 k0 n12 t50 [ 3000× 4000×200]"}},
      {"balcony adds the end supports",
       {SlabSectionRow(SlabSection(1, "S1", "*", 4, 0, 150))},
       [](CSpacerTakeoff& t) { t.AddSlab(Slab(6, "S1", 2, 1000, 3500, 1)); },
       {"1010 F2 k4 n3 t40 [ 1000× 3500×150]", "1010 F2 k3 n3 t40 [ 1000× 3500×150]",
        "1010 F2 k5 n4 t110 [ 1000× 3500×150]"}},
      {"slab of thickness 0 adds nothing",
       {SlabSectionRow(SlabSection(1, "S1", "*", 0, 0, 0))},
       [](CSpacerTakeoff& t) { t.AddSlab(Slab(6, "S1", 2, 1000, 3500, 1)); },
       {}},
      {"earth-retaining double wall",
       {WallSectionRow(WallSection(1, "W1", -1, 1, 0, 200))},
       [](CSpacerTakeoff& t) { t.AddWall(Wall(8, "W1", 1, 6000, 3000, 200, 1)); },
       {"1011 F1 k2 n20 t50 [ 6000× 3000( 200)×200(0)]"}},
      {"low single wall still has two levels",
       {WallSectionRow(WallSection(1, "W1", -1, 0, 1, 150))},
       [](CSpacerTakeoff& t) { t.AddWall(Wall(8, "W1", 1, 1000, 1000, 0, 1)); },
       {"1011 F1 k2 n4 t40 [ 1000× 1000(   0)×150(1)]"}},
      {"a common section matches every floor, a floor's own only its floor",
       {WallSectionRow(WallSection(1, "W1", 2, 0, 1, 150)),
        WallSectionRow(WallSection(2, "W2", -1, 0, 1, 150))},
       [](CSpacerTakeoff& t) {
         // Only two of these four walls find a section. "W1" belongs to floor 2, so floor 1 misses
         // it; "W2" is common and serves floor 7; "w2" fails because marks are compared with
         // regard to case.
         t.AddWall(Wall(8, "W1", 1, 1000, 1000, 0, 1));
         t.AddWall(Wall(9, "W1", 2, 1000, 1000, 0, 1));
         t.AddWall(Wall(10, "W2", 7, 1000, 1000, 0, 1));
         t.AddWall(Wall(11, "w2", 7, 1000, 1000, 0, 1));
       },
       {"1011 F2 k2 n4 t40 [ 1000× 1000(   0)×150(1)]",
        "1011 F7 k2 n4 t40 [ 1000× 1000(   0)×150(1)]"}},
  };
  for (const auto& c : cases) {
    // A new take-off per case, since rows pile up in m_rows and would otherwise carry over into
    // the next comparison.
    CSpacerTakeoff takeoff(app, c.sections);
    c.add(takeoff);
    std::vector<std::string> got;
    for (const CExtractRow& r : takeoff.m_rows) got.push_back(Describe(r));
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(SpacerTakeoffRules, RowCarriesNamesMultipleAndRegistration) {
  CSpacerApp app;
  // Floor names are looked up by the floor's value, so entry 2 supplies "2F" for a run registered
  // on floor 2.
  app.m_Floors.FloorName[2] = "2F";
  const std::vector<CSectionRow> sections = {
      GirderSectionRow(GirderSection(1, "G1", -1, 2, 400, 800, true))};
  CSpacerTakeoff takeoff(app, sections);
  // The multiple of 3 leaves the piece count alone and enters the total: 8 pieces and 24 in all.
  // Both stand in the first list row, next to the registration number 31 padded to "0031".
  takeoff.AddGirderRun(GirderRun(31, 2, {"G1"}, {6000}, 3));
  ASSERT_EQ(takeoff.m_rows.size(), 3u);
  const CListTable list = TakeoffList(takeoff.m_rows);
  EXPECT_EQ(list.Rows[0], (Cells{"0031", "1007", "梁", "2", "2F", "G1", "1", "ｺﾝ・ﾌﾞﾛｯｸ",
                                 " 400× 800× 6000", "3", "8", "24", "50"}));
  EXPECT_EQ(list.Rows[2][7], "梁用W型ｸﾛ");
  // Headings and widths come from separate functions, so a column added to one of them alone is
  // caught here.
  EXPECT_EQ(list.Headings.size(), TakeoffColumnWidths().size());
}

TEST(SpacerTakeoffRules, FindSectionRowTakesTheFirstMatchInListOrder) {
  const CSpacerApp app;
  const std::vector<CSectionRow> sections = {
      WallSectionRow(WallSection(1, "W1", 3, 0, 0, 150)),
      WallSectionRow(WallSection(2, "W1", -1, 0, 0, 150)),
      WallSectionRow(WallSection(3, "W1", 2, 0, 0, 150)),
      WallSectionRow(WallSection(4, "壁Ａ", -1, 0, 0, 150))};
  const CSpacerTakeoff takeoff(app, sections);
  // The search stops at the first row whose mark is equal and whose floor is either the same or
  // -1. List order therefore decides: for floor 2 the common row at 1 hides the row at 2 that
  // names floor 2 itself.
  EXPECT_EQ(takeoff.FindSectionRow("W1", 3), 0);
  EXPECT_EQ(takeoff.FindSectionRow("W1", 2), 1);  // the common one comes first
  EXPECT_EQ(takeoff.FindSectionRow("壁Ａ", 9), 3);
  EXPECT_EQ(takeoff.FindSectionRow("w1", 3), -1);
  // Marks are compared exactly, so a trailing blank is enough to miss, just as a change of case
  // is.
  EXPECT_EQ(takeoff.FindSectionRow("W1 ", 3), -1);
  const std::vector<CSectionRow> none;
  EXPECT_EQ(CSpacerTakeoff(app, none).FindSectionRow("W1", 3), -1);
}

// Fault: a run claiming more columns or spans than its record holds read past the record.
TEST(SpacerTakeoffRules, OverlongRunsUseWhatFits) {
  const CSpacerApp app;
  const std::vector<CSectionRow> sections = {
      ChainSectionRow(ColumnSection(1, "C1", -1, 800, 800)),
      GirderSectionRow(GirderSection(1, "G1", -1, 2, 400, 800, true))};
  CSpacerTakeoff takeoff(app, sections);
  // The builder fills 50 columns and 51 girder entries, and the count is then raised to 80 by
  // hand. That makes the claim exceed the data without the test itself writing past the record.
  CSingleChainRecord run =
      ColumnRun(1, 1, std::vector<std::string>(50, "C1"), std::vector<std::int32_t>(50, 3000),
                std::vector<std::int32_t>(51, 600), 1);
  run.Continuous = 80;
  takeoff.AddChainRun(run);
  // 50 columns and one row for the base joint; the other 30 claimed columns add nothing.
  EXPECT_EQ(takeoff.m_rows.size(), 51u);
  // The same object goes on with the girders, so the column rows have to go first for the next
  // count to stand for girders alone.
  takeoff.m_rows.clear();
  CGirderRegistration girders = GirderRun(1, 1, std::vector<std::string>(50, "G1"),
                                          std::vector<std::int32_t>(50, 6000), 1);
  girders.Head.Continuous = 1000;
  takeoff.AddGirderRun(girders);
  // 50 spans with three rows each, because the section has second-layer bars.
  EXPECT_EQ(takeoff.m_rows.size(), 150u);
}

// Fault: a take-off condition of 0 divided by zero.
TEST(SpacerTakeoffRules, ZeroConditionsAndHugeValuesStayInRange) {
  CSpacerApp app;
  app.m_Conditions = CSpacerConditions{};
  CSpacerConditions& c = app.m_Conditions;
  // `c` refers to the app's own conditions, so these zeros reach the take-off below. Every pitch
  // of the five member types is set, so that one run passes through each division.
  c.m_nBaseBlockPitch = c.m_nBaseSkirtPitch = c.m_nColumnDonutPitch = c.m_nColumnLevelPitch = 0;
  c.m_nGirderRailPitch = c.m_nGirderDonutPitch = c.m_nGirderWChairPitch = 0;
  c.m_nSlabLowerPatentPitch = c.m_nSlabUpperPatentPitch = c.m_nSlabCsBarPitch = 0;
  c.m_nWallDonutPitch = c.m_nWallLevelPitch = 0;
  // One list holds all five kinds of section rows, although their columns differ. That works
  // because the search goes by mark and floor only and the marks F1, C1, G1, S1 and W1 are
  // distinct; a repeated mark could hand a rule a row of the wrong layout.
  const std::vector<CSectionRow> sections = {
      NoPile(BaseSectionRow(BaseSection(1, "F1", -1, 1, {2000, 3000}, 800, true))),
      ChainSectionRow(ColumnSection(1, "C1", -1, 800, 800)),
      GirderSectionRow(GirderSection(1, "G1", -1, 2, 400, 800, true)),
      SlabSectionRow(SlabSection(1, "S1", "*", 4, 0, 150)),
      WallSectionRow(WallSection(1, "W1", -1, 0, 0, 150))};
  CSpacerTakeoff takeoff(app, sections);
  takeoff.AddBase(Footing(1, "F1", 1, 1));
  takeoff.AddBaseChain(Pedestal(1, "C1", 1, 3000, 1));
  takeoff.AddGirderRun(GirderRun(1, 1, {"G1"}, {6000}, 1));
  takeoff.AddSlab(Slab(1, "S1", 1, 3000, 4000, 1));
  takeoff.AddWall(Wall(1, "W1", 1, 6000, 3000, 200, 1));
  std::vector<std::string> got;
  for (const CExtractRow& r : takeoff.m_rows) got.push_back(Describe(r));
  // With a quotient of 0 the rules still give their smallest results: 4 blocks for the footing, 2
  // per girder row, 1 per slab row, and 0 for the W chairs and the balcony's end supports.
  EXPECT_EQ(got, (std::vector<std::string>{
                     "1001 F1 k1 n4 t70 [2000×3000]", "1001 F1 k2 n16 t70 [2000×3000×800]",
                     "1003 F1 k2 n16 t50 [800×800×3000]", "1007 F1 k1 n2 t50 [ 400× 800× 6000]",
                     "1007 F1 k2 n2 t50 [ 400× 800× 6000]", "1007 F1 k6 n0 t50 [ 400× 800× 6000]",
                     "1010 F1 k4 n1 t40 [ 3000× 4000×150]", "1010 F1 k3 n1 t40 [ 3000× 4000×150]",
                     "1010 F1 k5 n0 t110 [ 3000× 4000×150]",
                     "1011 F1 k2 n8 t40 [ 6000× 3000( 200)×150(0)]"}));

  // Counts and their sums are held at the int32 range.
  CSpacerApp plain;
  // With pitches of 1, a wall of 2,000,000,000 by 2,000,000,000 asks for far more pieces than an
  // int32 holds. The count stops at 2147483647, and multiplying it by 1,000 leaves the total at
  // the same limit instead of wrapping round.
  plain.m_Conditions.m_nWallDonutPitch = 1;
  plain.m_Conditions.m_nWallLevelPitch = 1;
  CSpacerTakeoff big(plain, sections);
  big.AddWall(Wall(1, "W1", 1, 2000000000, 2000000000, 0, 1000));
  ASSERT_EQ(big.m_rows.size(), 1u);
  EXPECT_EQ(big.m_rows[0].Piece, 2147483647);
  EXPECT_EQ(big.m_rows[0].PieceSum, 2147483647);
}

// ------------------------------------------------------------------------------------------
// A whole project: sections and registrations of all five types written through the recordset
// classes, taken off and saved to the program folder's "SPACER.mdb".

class SpacerProjectTest : public ::testing::Test {
 protected:
  // The app starts up last, when work folder, floors and project are all stored. "F1", "C1" and
  // the other sections are common to all floors, so the registrations on floors 0 to 2 match them.
  void SetUp() override {
    const std::string p = f.fx.ProjectFolder();
    f.StoreWorkFolder(p);
    for (int i = 0; i < 4; ++i) f.StoreFloor(i, std::to_string(i) + "F");
    Store(p, BaseSection(1, "F1", -1, 1, {2000, 3000}, 800, true));
    Store(p, Footing(1, "F1", 1, 2));
    // Its multiple of 5 would stand out in the totals if it were ever matched.
    Store(p, Footing(2, "FX", 1, 5));  // no section
    Store(p, ColumnSection(1, "C1", -1, 800, 800));
    Store(p, Pedestal(1, "C1", 0, 2900, 1));
    Store(p, ColumnRun(1, 1, {"C1", "C1"}, {3600, 3600}, {1000, 700, 700}, 1));
    Store(p, GirderSection(1, "G1", -1, 2, 400, 800, true));
    Store(p, GirderRun(1, 2, {"G1"}, {6000}, 1));
    Store(p, SlabSection(1, "S1", "*", 0, 0, 150));
    Store(p, Slab(1, "S1", 2, 3000, 4000, 3));
    Store(p, WallSection(1, "W1", -1, 1, 0, 200));
    Store(p, Wall(1, "W1", 1, 6000, 3000, 200, 1));
    app.StartUp(f.ProgramFolder());
  }

  // Uses EXPECT_TRUE because the fatal ASSERT macros return without a value and cannot be used in
  // a function that returns one. After a failure the test therefore goes on with whatever rows
  // there are.
  std::vector<CExtractRow> TakeOff(int type) {
    std::vector<CSectionRow> sections;
    std::string error;
    EXPECT_TRUE(LoadSectionRows(app.m_strWorkFolder, type, &sections, &error)) << error;
    std::vector<CExtractRow> rows;
    EXPECT_TRUE(RunSpacerTakeoff(app, type, sections, &rows, &error)) << error;
    return rows;
  }

  // The summary as "floor part kind=sum ..." lines.
  std::vector<std::string> Summary() {
    CSpacerSummary summary;
    std::string error;
    EXPECT_TRUE(LoadExtractSummary(f.ProgramFolder(), &summary, &error)) << error;
    std::vector<std::string> lines;
    // Only kinds present in a group are printed, so a kind whose rows add up to 0 would read
    // "6=0", while one without rows is absent.
    for (const auto& g : summary.Groups) {
      std::string line = std::to_string(g.FloorValue) + " " + std::to_string(g.PartCode);
      for (int k = 0; k < kSpacerKindCount; ++k)
        if (g.Has[k]) line += " " + std::to_string(k) + "=" + std::to_string(g.Sum[k]);
      lines.push_back(line);
    }
    return lines;
  }

  // Declared before the app, so the fixture is built first and destroyed after it.
  CSpacerFixture f;
  CSpacerApp app;
};

TEST_F(SpacerProjectTest, TakeOffAndSaveGiveTheSummaryComputedByHand) {
  // The empty code list means that nothing is deleted first, so the five saves add up in one
  // table.
  for (int type = 0; type < kSpacerPartTypeCount; ++type)
    SaveTakeoffRows(f.ProgramFolder(), TakeOff(type), {});
  // Footing: pile (loaded default) 170 -> blocks, 10 x 2; skirt 16 x 2. Pedestal 16. Run: base
  // joint 8, columns 16 and 16. Girder 8 / 6 / 10. Slab 12 x 3 twice. Wall 20.
  const std::vector<std::string> expected = {
      "0 1003 2=16", "0 1004 2=8",           "1 1001 1=20 2=32", "1 1004 2=16",
      "1 1011 2=20", "2 1004 2=16",          "2 1007 1=8 2=6 6=10", "2 1009 3=36 4=36"};
  // Groups are ordered by floor and then by part. Pedestal and base joint share floor 0 but keep
  // separate lines, because their parts are 1003 and 1004.
  EXPECT_EQ(Summary(), expected);

  std::vector<CExtractRow> rows;
  std::string error;
  ASSERT_TRUE(LoadExtractRows(f.ProgramFolder(), EExtractOrder::ByRcdNo, &rows, &error));
  // Two rows from the footing, one from the pedestal, three from the column run, three from the
  // girder, two from the slab and one from the wall. Record numbers run on from save to save, so
  // the wall, saved last, is number 12.
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0].RcdNo, 1);
  EXPECT_EQ(rows[0].FloorName, "1F");
  EXPECT_EQ(rows[11].RcdNo, 12);
  EXPECT_EQ(rows[11].Format, " 6000× 3000( 200)×200(0)");
}

TEST_F(SpacerProjectTest, SavingAgainReplacesOrAppendsTheMemberTypesRows) {
  const auto girders = TakeOff(kSpacerTypeGirder);
  const auto slabs = TakeOff(kSpacerTypeSlab);
  SaveTakeoffRows(f.ProgramFolder(), girders, {});
  SaveTakeoffRows(f.ProgramFolder(), slabs, {});
  // The part codes of a member type tell the save which earlier rows to remove, and the count
  // which rows to look for. Walls count 0 here although the table already holds girder and slab
  // rows.
  const auto codes = TakeoffPartCodes(app, kSpacerTypeGirder);
  EXPECT_EQ(CountExtractRowsOfParts(f.ProgramFolder(), codes), 3);
  EXPECT_EQ(CountExtractRowsOfParts(f.ProgramFolder(), TakeoffPartCodes(app, kSpacerTypeWall)), 0);

  // Given the codes, the save removes the three girder rows before writing three again, so the
  // totals stay at 8, 6 and 10 and the slab rows are untouched. The same save with an empty list
  // doubles them to 16, 12 and 20.
  EXPECT_EQ(SaveTakeoffRows(f.ProgramFolder(), girders, codes), 3);
  EXPECT_EQ(Summary(), (std::vector<std::string>{"2 1007 1=8 2=6 6=10", "2 1009 3=36 4=36"}));
  SaveTakeoffRows(f.ProgramFolder(), girders, {});
  EXPECT_EQ(Summary(), (std::vector<std::string>{"2 1007 1=16 2=12 6=20", "2 1009 3=36 4=36"}));
}

TEST_F(SpacerProjectTest, FailedSaveRaisesAndLeavesTheTable) {
  const auto walls = TakeOff(kSpacerTypeWall);
  SaveTakeoffRows(f.ProgramFolder(), walls, {});
  // A write that fails midway (here: a row the table's trigger refuses) takes the deletion back.
  {
    // The trigger refuses inserts but not deletes, so the save gets past removing the old wall row
    // and fails on writing the new one.
    auto conn = CDbConnection::Get(f.SpacerDb());
    conn->Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON [Extract] BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END");
  }
  // The codes are needed here: with an empty list nothing would be deleted, and the check that the
  // old row comes back would prove nothing.
  EXPECT_THROW(SaveTakeoffRows(f.ProgramFolder(), walls, TakeoffPartCodes(app, kSpacerTypeWall)),
               CDBException);
  EXPECT_EQ(Summary(), (std::vector<std::string>{"1 1011 2=20"}));

  // No results database: the save and the count raise instead of reporting 0 rows.
  CDbConnection::ReleaseAll();
  // Connections are released before this, so that no open one still holds the file when it is
  // removed.
  std::filesystem::remove(f.SpacerDb());
  EXPECT_THROW(SaveTakeoffRows(f.ProgramFolder(), walls, {}), CDBException);
  EXPECT_THROW(CountExtractRowsOfParts(f.ProgramFolder(), {1011}), CDBException);
}

// Fault: a database error while reading the registrations was not caught.
TEST_F(SpacerProjectTest, UnreadableRegistrationsAreReportedWithoutRows) {
  {
    auto conn = CDbConnection::Get(f.fx.ProjectDb());
    // The view takes over the table's name but has a single column x, so the name still resolves
    // and reading the wall's columns fails. The table must go first, as both cannot share the
    // name.
    conn->Exec("DROP TABLE [SingleWall]");
    conn->Exec("CREATE VIEW [SingleWall] AS SELECT 1 AS x");
  }
  std::vector<CSectionRow> sections;
  // Sections come from a different table, so this load still succeeds and the failure below can
  // only come from the registrations.
  ASSERT_TRUE(LoadSectionRows(app.m_strWorkFolder, kSpacerTypeWall, &sections));
  // Starts with one row, so that an empty list afterwards shows the failed run cleared it.
  std::vector<CExtractRow> rows = {CExtractRow{}};
  std::string error;
  EXPECT_FALSE(RunSpacerTakeoff(app, kSpacerTypeWall, sections, &rows, &error));
  EXPECT_TRUE(rows.empty());
  EXPECT_FALSE(error.empty());
  // No project at all: nothing to take off, no error.
  CSpacerApp none;
  // This app was never started and has no work folder, which counts as an empty project and not as
  // a failure.
  EXPECT_TRUE(RunSpacerTakeoff(none, kSpacerTypeWall, sections, &rows, &error));
  EXPECT_TRUE(rows.empty());
}

}  // namespace
