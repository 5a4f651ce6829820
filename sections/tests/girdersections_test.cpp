// BeamSections' plain parts: the list cells, copy and delete of a section with its texts, the
// whole-section save, and the girder editor's rules (end modes, automatic stirrup shape, the
// stirrup material rule, diameter checks, size questions, carry-over, section pictures).
#include <gtest/gtest.h>

#include <algorithm>

#include "common/db/database.h"
#include "common/db/sectionops.h"
#include "common/db/testing/dbfixture.h"
#include "sections/girdersectionkind.h"
#include "sections/girdersectionrules.h"
#include "sections/girdersectiontexts.h"

namespace {

// The grades are mixed on purpose: Type 0 stands at places 1, 3 and 5, so a place in the whole
// list differs from a place among the Type 0 grades. Diameter 13 exists as D13, U13 and S13, while
// 10, 22 and 25 exist only as D, so a lookup that ignores the series gives wrong answers. Adding
// or moving a row changes the expected indexes in several tests.
void FillMasters(CMasterStore& m) {
  m.m_nSizeCount = 6;
  m.m_Sizes[0] = {1001, "D10", 0.56, 10};
  m.m_Sizes[1] = {1002, "D13", 0.995, 13};
  m.m_Sizes[2] = {1004, "D22", 3.04, 22};
  m.m_Sizes[3] = {1005, "D25", 3.98, 25};
  m.m_Sizes[4] = {2001, "U13", 0.995, 13};
  m.m_Sizes[5] = {3001, "S13", 0.995, 13};
  m.m_nMaterialCount = 5;
  m.m_Materials[0] = {1003, "SD345", 0};
  m.m_Materials[1] = {2001, "ｾﾝ断筋", 1};
  m.m_Materials[2] = {1004, "SD390", 0};
  m.m_Materials[3] = {3001, "高強度", 2};
  m.m_Materials[4] = {1005, "SD490", 0};
}

// Each section differs by its number, so one helper covers the special cases: even numbers have
// floor -1, number 3 is the cantilever, number 1 has a stirrup shape past the list, and only
// number 2 has texts of its own.
CPartGirderRecord GirderSection(std::int32_t n) {
  CPartGirderRecord s;
  CCtrlDBPartGirder::InitRecord(&s);
  s.Mark = "G" + std::to_string(n);
  s.Floor = n % 2 == 0 ? -1 : 3;
  s.Type = n % 5;  // 4 has no attribute word
  s.Canti = n == 3 ? 1 : 0;
  s.StatusType = 1;
  s.SizeX[0] = 400;
  s.SizeY[0] = 700 + n;
  // The two kinds of array are indexed in opposite order: MainSizeUL and MainSizeDL by layer and
  // then position, MainPieceU and MainPieceD by position and then layer. MainSizeUL[1][0] is thus
  // the second layer's diameter at position 0, and its count is MainPieceU[0][1].
  s.MainSizeUL[0][0] = 25;
  s.MainSizeDL[0][0] = 22;
  s.MainSizeUL[1][0] = 22;
  s.MainPieceU[0][0] = 4;
  s.MainPieceU[0][1] = 2;
  s.MainPieceU[1][0] = 9;  // position 1: not counted in the list
  s.MainPieceD[0][0] = 3;
  // Stirrup materials count from 1 over the whole list, with 0 for 仕様準拠. Index 2 is therefore the
  // Type 1 grade, which makes the size below a U13.
  s.STPMtrialIndex = 2;
  s.STPSize[0] = 13;
  s.STPPitch[0] = 150;
  s.STPTypeListIndex = n == 1 ? 10 : n;
  if (n == 2) s.PartStr[0] = "左端";
  if (n == 2) s.PartStr[2] = "他";
  return s;
}

// GoogleTest builds this fixture anew for each test, so each starts with its own project and the
// numbers the tests expect, such as 4 for the first copy, do not depend on the order of the tests.
class GirderSectionsTest : public ::testing::Test {
 protected:
  GirderSectionsTest() {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.m_Floors.FloorName[3] = "3FL";
    FillMasters(app);
  }
  // A failing ASSERT in a helper leaves only the helper, so the test would go on and fail again at
  // its own checks.
  void Store(std::int32_t n) {
    CPartGirderRecord s = GirderSection(n);
    ASSERT_TRUE(SaveGirderSection(fx.ProjectFolder(), n, &s));
  }
  int TextRows() {
    return static_cast<int>(std::get<std::int64_t>(
        CDbConnection::Get(fx.ProjectDb())->QueryValue("SELECT COUNT(*) FROM [PartGirderStr]")));
  }

  CProjectFixture fx;
  CSectionRegisterApp app{ESectionKind::Girder};
  const ISectionKind& kind = GirderSectionKind();
};

TEST_F(GirderSectionsTest, CellsOfTheList) {
  for (std::int32_t n = 1; n <= 4; ++n) Store(n);
  const auto rows = kind.LoadRows(app);
  ASSERT_EQ(rows.size(), 4u);
  // Traced for section 1: the depth is 700 + 1, the upper bars are 4 + 2 = 6 over the layers of
  // position 0, and shape index 10 is past the list and reads 不明.
  EXPECT_EQ(rows[0].Texts,
            (std::vector<std::string>{"000001", "G1", " 3:3FL", "400×701", "D25", "上-6 下-3",
                                      "基礎小梁", "U13@150", "不明"}));
  EXPECT_EQ(rows[1].Texts[2], "各階共通");
  EXPECT_EQ(rows[1].Texts[6], "梁");
  // Type 3 alone reads 小梁; the cantilever flag of section 3 adds the part in brackets.
  EXPECT_EQ(rows[2].Texts[6], "小梁(片持)");
  EXPECT_EQ(rows[2].Texts[8], "ｷｬﾌﾟﾀｲ型Ⅱ");
  EXPECT_EQ(rows[3].Texts[6], "");
  EXPECT_EQ(kind.Columns().size(), 9u);
}

TEST_F(GirderSectionsTest, CopyCarriesTheTextsAndDeleteRemovesThem) {
  for (std::int32_t n = 1; n <= 3; ++n) Store(n);
  ASSERT_EQ(TextRows(), 1);
  const CSectionCopyResult copied = CopySections(kind, fx.ProjectFolder(), {2, 1});
  // Copies take the numbers after the last one in the order asked for, not in numeric order: 2
  // becomes 4 and 1 becomes 5.
  EXPECT_EQ(copied.Created, (std::vector<std::int32_t>{4, 5}));
  EXPECT_EQ(SectionCopyDoneText(kind, copied), "複写しました！");

  CPartGirderRecord source, copy;
  ASSERT_TRUE(LoadGirderSection(fx.ProjectFolder(), 2, &source));
  ASSERT_TRUE(LoadGirderSection(fx.ProjectFolder(), 4, &copy));
  EXPECT_EQ(copy.PartStr[0], "左端");
  EXPECT_EQ(copy.PartStr[2], "他");
  // The number is the one field that must differ, so it is made equal before the whole records are
  // compared.
  copy.RcdNo = source.RcdNo;
  EXPECT_EQ(copy, source);
  // Section 1 has no texts: its copy writes no "[PartGirderStr]" row.
  EXPECT_EQ(TextRows(), 2);

  // Deleting a section deletes its texts too, so a later section of that number does
  // not inherit them.
  DeleteSections(kind, fx.ProjectFolder(), {4, 2});
  EXPECT_EQ(TextRows(), 0);
  CPartGirderRecord gone;
  EXPECT_FALSE(LoadGirderSection(fx.ProjectFolder(), 2, &gone));
  // The last number is the highest one left, not the count: sections 1, 3 and 5 remain.
  EXPECT_EQ(kind.LastRcdNo(fx.ProjectFolder()), 5);
}

TEST_F(GirderSectionsTest, WholeSectionSaveIsOneTransaction) {
  Store(2);
  // Both rows or neither: with the texts table gone the section row is not written either.
  CDbConnection::Get(fx.ProjectDb())->Exec("DROP TABLE [PartGirderStr]", {});
  CPartGirderRecord s = GirderSection(2);
  s.Mark = "CHANGED";
  EXPECT_FALSE(SaveGirderSection(fx.ProjectFolder(), 2, &s));
  // The same holds for a number not stored yet: section 9 must not appear without its texts.
  EXPECT_FALSE(SaveGirderSection(fx.ProjectFolder(), 9, &s));
  CPartGirderRecord stored;
  // The section row is read straight through its record set, so these checks do not depend on the
  // dropped texts table.
  CCtrlDBPartGirder rs;
  rs.m_strFolder = fx.ProjectFolder();
  ASSERT_TRUE(LoadRecord(rs, 2, &stored));
  EXPECT_EQ(stored.Mark, "G2");
  EXPECT_FALSE(LoadRecord(rs, 9, &stored));
  // Deleting is all or nothing too: it fails on the missing table and the section row stays.
  EXPECT_FALSE(DeleteGirderSection(fx.ProjectFolder(), 2));
  EXPECT_TRUE(LoadRecord(rs, 2, &stored));
}

TEST(GirderSectionTexts, MaterialsLettersAndPrintedRow) {
  CMasterStore m;
  FillMasters(m);
  // The main-bar material is a position among the Type 0 grades, whatever their place.
  const struct {
    // The result counts from 1 over the whole list, so the third Type 0 grade, SD490, gives 5.
    // Position 0 stays 0, and a position past the grades or below zero gives -1.
    int position, index;
  } mains[] = {{0, 0}, {1, 1}, {2, 3}, {3, 5}, {4, -1}, {-2, -1}};
  for (const auto& c : mains) EXPECT_EQ(GirderMainMaterialIndex(c.position, m), c.index) << c.position;
  // The letter follows the grade's type: 0 is D, 1 is U and 2 is S. Index 0, where no grade is
  // chosen, counts as D, and an index past the five grades gives no letter.
  const struct {
    int index;
    const char* half;
    const char* full;
  } letters[] = {{0, "D", "Ｄ"}, {1, "D", "Ｄ"}, {2, "U", "Ｕ"}, {4, "S", "Ｓ"}, {6, "", ""}};
  for (const auto& c : letters) {
    EXPECT_EQ(GirderSeriesLetter(c.index, m), c.half) << c.index;
    EXPECT_EQ(GirderSeriesLetter(c.index, m, true), c.full) << c.index;
  }

  CPartGirderRecord s = GirderSection(3);
  s.RcdNo = 3;
  s.CMBMainMatrialIndex = 2;
  s.MainSizeUL[2][0] = 19;
  s.MainPieceU[0][2] = 2;
  const auto texts = GirderSectionPrintTexts(s, m);
  auto has = [&](int x, int y, const std::string& text) {
    return std::any_of(texts.begin(), texts.end(), [&](const CGirderPrintText& t) {
      return t.x == x && t.y == y && t.text == text;
    });
  };
  EXPECT_TRUE(has(0, 20, "00003 ( 3)"));  // the floor has no name in these masters
  // The printed row keeps the attribute and the cantilever word as two texts, where the list cell
  // joins them.
  EXPECT_TRUE(has(220, 240, "小梁"));
  EXPECT_TRUE(has(220, 280, "片持ち"));
  EXPECT_TRUE(has(460, 20, "主筋:SD390"));
  EXPECT_TRUE(has(460, 100, "ｽﾀﾗｯﾌﾟ:ｾﾝ断筋"));
  EXPECT_TRUE(has(460, 180, "中子:仕様準拠"));
  EXPECT_TRUE(has(460, 260, "形状:ｷｬﾌﾟﾀｲ型Ⅱ"));
  // Each layer prints its own diameter.
  EXPECT_TRUE(has(1100, 4, "一段: D25   4本"));
  EXPECT_TRUE(has(1100, 42, "二段: D22   2本"));
  EXPECT_TRUE(has(1100, 80, "三段: D19   2本"));
  EXPECT_TRUE(has(1440, 4, "一段: D22   3本"));
  EXPECT_TRUE(has(1780, 40, "U13 @ 150"));
  // GirderSection sets no width ties, so this text comes from the values InitRecord gives a new
  // record.
  EXPECT_TRUE(has(2320, 300, "巾止: D10 @1000"));
  // Right of the member column every text stands inside its section's 12 mm band, clear of the
  // ruling lines at 0, 120, 240 and 360 (a line of the 3 mm font takes 3.6 mm, of the 4 mm font
  // 4.8 mm): the three layers and "部" of 右端部 once touched or crossed them.
  for (const CGirderPrintText& t : texts) {
    if (t.x < 800) continue;
    // Units are tenths of a millimetre and a line takes 1.2 times its font size. The third layer
    // at y = 80 ends at 116 in the 3 mm font; in the 4 mm font it would end at 128 and cross the
    // line at 120.
    const int height = t.font <= 30 ? 36 : t.font >= 80 ? 96 : 48;
    // Whole-number division finds the band's upper line: y = 300 gives 2 * 120 = 240, so the text
    // must end before 360.
    const int band = t.y / 120 * 120;
    EXPECT_GT(t.y, band) << t.text;
    EXPECT_LT(t.y + height, band + 120) << t.text << " at " << t.y;
  }
  s.STPTypeListIndex = -1;
  const auto unknown = GirderSectionPrintTexts(s, m);
  EXPECT_TRUE(std::any_of(unknown.begin(), unknown.end(),
                          [](const CGirderPrintText& t) { return t.text == "形状:不明"; }));
}

TEST(GirderSectionRules, EndModesUseAndClear) {
  // The number of sections each end mode uses, counted from the first. A mode below zero falls
  // back to one section, so the first is still kept.
  const int used[kGirderEndModes] = {1, 2, 3, 3, 2, 3, 3};
  for (int mode = 0; mode < kGirderEndModes; ++mode)
    EXPECT_EQ(GirderSectionsInUse(mode), used[mode]) << mode;
  EXPECT_EQ(GirderSectionsInUse(-1), 1);

  CPartGirderRecord edited;
  CCtrlDBPartGirder::InitRecord(&edited);
  for (int s = 0; s < 3; ++s) {
    edited.SizeX[s] = 300;
    edited.MainSizeUL[0][s] = edited.MainSizeU[s] = 22;
    edited.MainPieceD[s][2] = 2;
    edited.STPSubPiece[s] = 1;
    edited.BerryPiece[s] = 2;
    edited.BerryFSize[s] = 13;
  }
  // Each mode works on its own copy, because clearing cannot be undone and the second half needs
  // all three sections filled again.
  CPartGirderRecord ends = edited;
  ClearUnusedGirderSections(1, &ends);  // "端部": section 3 only
  EXPECT_EQ(ends.SizeX[1], 300);
  EXPECT_EQ(ends.SizeX[2], 0);
  EXPECT_EQ(ends.MainSizeUL[0][2], 0);
  EXPECT_EQ(ends.MainPieceD[2][2], 0);
  CPartGirderRecord whole = edited;
  ClearUnusedGirderSections(0, &whole);
  for (int s : {1, 2}) {
    EXPECT_EQ(whole.SizeX[s], 0);
    EXPECT_EQ(whole.MainSizeU[s], 0);
    EXPECT_EQ(whole.STPSubPiece[s], 0);
    EXPECT_EQ(whole.BerryPiece[s], 0);
    EXPECT_EQ(whole.BerryFSize[s], 13);  // width ties stay
    EXPECT_EQ(whole.BerryFPitch[s], 1000);
  }
  EXPECT_EQ(whole.SizeX[0], 300);
}

TEST(GirderSectionRules, AutomaticStirrupShape) {
  // The round length comes to 2 x (b + d) + 20 x diameter, or + 300 without a diameter, and stays
  // round up to 6500. A cap tie saves one width: 2 x 3500 + 260 = 7260 is too long, 7260 - 1500 =
  // 5760 fits. For 2000 x 2500 with D10 the lengths are 9200 and 7200, both too long, so a joint
  // is needed.
  const struct {
    const char* name;
    int b, d, dia, shape;
  } cases[] = {
      {"short: 2 x (300 + 700) = 2000", 300, 600, 10, kStirrupTagaI},
      {"7260 round, 5760 with a cap tie", 1500, 2000, 13, kStirrupCapTieII},
      {"no diameter: 2 x 3100 + 300 = 6500 still round", 1000, 2100, 0, kStirrupTagaI},
      {"no diameter: one more mm takes a cap tie", 1000, 2101, 0, kStirrupCapTieII},
      {"one joint", 2000, 2500, 10, kStirrupJoint1},
      {"two joints", 3000, 3000, 13, kStirrupJoint2},
      {"no diameter, two joints", 3000, 3000, 0, kStirrupJoint2},
      {"no diameter, one joint", 2000, 2400, -1, kStirrupJoint1},
  };
  for (const auto& c : cases) EXPECT_EQ(AutoStirrupShape(c.b, c.d, c.dia), c.shape) << c.name;
  for (int shape : {0, 5, 8, 9}) EXPECT_TRUE(AutoStirrupApplies(shape)) << shape;
  for (int shape : {-1, 6, 7, 10}) EXPECT_FALSE(AutoStirrupApplies(shape)) << shape;
}

TEST(GirderSectionRules, StirrupMaterialFollowsTheGradesType) {
  CMasterStore m;
  FillMasters(m);
  const struct {
    const char* name;
    int material, shape, shapeAfter, tieAfter;
  } cases[] = {
      {"Type 1 turns ﾀｶﾞ型Ⅰ into ｷｬﾌﾟﾀｲ型Ⅰ", 2, 0, kStirrupCapTieI, 2},
      {"Type 2 turns 打継型(1回)", 4, 8, kStirrupCapTieI, 4},
      {"ｽﾊﾟｲﾗﾙ型 stays", 2, kStirrupSpiral, kStirrupSpiral, 1},
      {"打継型(2回) stays", 2, 9, 9, 1},
      {"Type 0 at list position 6 changes nothing", 5, 0, 0, 1},
      {"仕様準拠", 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    // Both values are read and changed in place. The tie material starts at 1 so that a change
    // shows: it takes the stirrup's material only in the cases where the shape is turned too, and
    // a shape that stays leaves it alone.
    int shape = c.shape, tie = 1;
    ApplyStirrupMaterialRule(c.material, m, &shape, &tie);
    EXPECT_EQ(shape, c.shapeAfter) << c.name;
    EXPECT_EQ(tie, c.tieAfter) << c.name;
  }
}

TEST(GirderSectionRules, DiameterChecksInOrder) {
  CSectionRegisterApp app(ESectionKind::Girder);
  FillMasters(app);
  CPartGirderRecord ok;
  CCtrlDBPartGirder::InitRecord(&ok);
  // The main-bar material counts among the Type 0 grades only, while the stirrup and tie materials
  // below count over the whole list. The same 2 is SD390 here and the U grade there.
  ok.CMBMainMatrialIndex = 2;  // SD390, the second Type 0 grade
  ok.MainSizeU[0] = ok.MainSizeUL[0][0] = 25;
  ok.MainSizeUL[2][1] = 22;
  ok.STPMtrialIndex = 2;  // U
  ok.STPSize[0] = 13;
  ok.STPSubMatrialIndex = 4;  // S
  ok.STPSubSize[1] = 13;
  ok.BerrySize[0] = 10;
  // Everything InitRecord left in the other diameter fields passes as well, so each message below
  // comes from the one change its case makes.
  EXPECT_EQ(CheckGirderDiameters(ok, app), "");

  // A diameter must exist in the series of its own material: 10 is known as D10 but not as U10,
  // and 22 as D22 but not as S22. A main-bar position without a grade is refused even though the
  // diameters are good. The last two cases hold two faults each and fix which one is reported.
  const struct {
    const char* name;
    void (*spoil)(CPartGirderRecord&);
    const char* message;
  } cases[] = {
      {"a third-layer diameter", [](CPartGirderRecord& r) { r.MainSizeUL[2][2] = 19; },
       "径入力ミス！(主筋)"},
      {"a bottom summary", [](CPartGirderRecord& r) { r.MainSizeD[1] = 16; }, "径入力ミス！(主筋)"},
      {"a main-bar position past the list",
       [](CPartGirderRecord& r) { r.CMBMainMatrialIndex = 4; }, "径入力ミス！(主筋)"},
      {"a stirrup D13 of a U grade is not a U size",
       [](CPartGirderRecord& r) { r.STPSize[2] = 10; }, "径入力ミス！(スタラップ)"},
      {"tie", [](CPartGirderRecord& r) { r.STPSubSize[0] = 22; }, "径入力ミス！(中子筋)"},
      {"web bar", [](CPartGirderRecord& r) { r.BerrySize[2] = 16; }, "径入力ミス！(腹筋)"},
      {"width tie", [](CPartGirderRecord& r) { r.BerryFSize[1] = 16; }, "径入力ミス！(巾止)"},
      {"main bars come before stirrups",
       [](CPartGirderRecord& r) {
         r.STPSize[0] = 19;
         r.MainSizeDL[1][0] = 19;
       },
       "径入力ミス！(主筋)"},
      {"web bars of section 1 before width ties of section 1",
       [](CPartGirderRecord& r) {
         r.BerryFSize[0] = 19;
         r.BerrySize[0] = 19;
       },
       "径入力ミス！(腹筋)"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case keeps the faults from adding up.
    CPartGirderRecord r = ok;
    c.spoil(r);
    EXPECT_EQ(CheckGirderDiameters(r, app), c.message) << c.name;
  }
}

TEST(GirderSectionRules, WidthAndDepthQuestions) {
  // Centre and right are compared with the left, and a 0 means not entered and is skipped. Each
  // dimension asks at most once, about the first difference: widths 300, 350, 350 ask only about
  // the centre. Width comes before depth.
  const struct {
    int x[3], y[3];
    std::vector<std::string> questions;
  } cases[] = {
      {{300, 0, 300}, {600, 600, 600}, {}},
      {{300, 350, 300}, {600, 0, 0}, {"梁巾不一致！(中央)\nそのまま登録しますか？"}},
      {{300, 300, 350}, {600, 0, 0}, {"梁巾不一致！(右)\nそのまま登録しますか？"}},
      {{300, 0, 0}, {600, 0, 0}, {}},
      {{300, 350, 350},
       {600, 600, 650},
       {"梁巾不一致！(中央)\nそのまま登録しますか？", "梁成不一致！(右)\nそのまま登録しますか？"}},
  };
  for (const auto& c : cases) {
    CPartGirderRecord r;
    std::copy(c.x, c.x + 3, r.SizeX);
    std::copy(c.y, c.y + 3, r.SizeY);
    EXPECT_EQ(GirderSizeQuestions(r), c.questions) << c.x[1] << " " << c.x[2];
  }
}

TEST(GirderSectionRules, NewSectionTakesAttributeShapeAndWidthTies) {
  CPartGirderRecord saved = GirderSection(5);
  saved.BerryFSize[1] = 13;
  saved.BerryFPitch[2] = 450;
  CPartGirderRecord fresh;
  CCtrlDBPartGirder::InitRecord(&fresh);
  fresh.RcdNo = 6;
  CarryOverToNewSection(saved, &fresh);
  // The expected record is a new one plus the carried fields. Comparing whole records also proves
  // that the mark, the sizes and the bars of the saved section are not taken over and that the new
  // number stays.
  CPartGirderRecord expected;
  CCtrlDBPartGirder::InitRecord(&expected);
  expected.RcdNo = 6;
  expected.Type = saved.Type;
  expected.STPTypeListIndex = saved.STPTypeListIndex;
  expected.BerryFSize[1] = 13;
  expected.BerryFPitch[2] = 450;
  EXPECT_EQ(fresh, expected);
}

class GirderPictureTest : public ::testing::Test {
 protected:
  using P = CGirderPicturePrimitive;
  std::vector<P> Draw(const CPartGirderRecord& r) { return GirderSectionPictures(r, frames); }
  // Keeps the drawing order, which the tests rely on when they pick a bar, tie or web bar by
  // index.
  static std::vector<P> Of(const std::vector<P>& all, P::EKind kind, int section) {
    std::vector<P> out;
    for (const P& p : all)
      if (p.kind == kind && p.section == section) out.push_back(p);
    return out;
  }
  // Frames of 120 x 160 pixels side by side.
  CFigRect frames[3] = {{0, 0, 120, 160}, {130, 0, 250, 160}, {260, 0, 380, 160}};
};

TEST_F(GirderPictureTest, ModesGreyTheFramesTheyLeaveOut) {
  CPartGirderRecord r;
  // Each position gets two bars, so a frame without bars is empty because of the end mode and not
  // for lack of input.
  for (int s = 0; s < 3; ++s) r.MainPieceU[s][0] = 2;
  const struct {
    int mode;
    P::EColour fills[3];
  } cases[] = {{0, {P::EColour::White, P::EColour::Grey, P::EColour::Grey}},
               {1, {P::EColour::White, P::EColour::White, P::EColour::Grey}},
               {6, {P::EColour::White, P::EColour::White, P::EColour::White}}};
  for (const auto& c : cases) {
    r.StatusType = c.mode;
    const auto all = Draw(r);
    for (int s = 0; s < 3; ++s) {
      const auto frame = Of(all, P::EKind::Frame, s);
      ASSERT_EQ(frame.size(), 1u);
      EXPECT_EQ(frame[0].colour, c.fills[s]) << c.mode << " " << s;
      EXPECT_EQ(frame[0].x1, frames[s].left + 3);
      // A greyed frame stays empty.
      EXPECT_EQ(Of(all, P::EKind::Bar, s).size(), c.fills[s] == P::EColour::White ? 2u : 0u);
    }
  }
}

TEST_F(GirderPictureTest, BarsTiesAndWebBars) {
  CPartGirderRecord r;
  r.StatusType = 0;
  r.MainPieceU[0][0] = 4;
  r.MainPieceU[0][1] = 1;
  r.MainPieceD[0][0] = 3;
  r.STPSubPiece[0] = 2;
  r.BerryPiece[0] = 3;
  r.BerryFSize[0] = 10;
  r.BerryFPitch[0] = 1000;
  const auto all = Draw(r);
  // Outline inset by 3 + 4: (7, 7) - (113, 153); bars from x0 = 15 over a span of 98.
  const auto outline = Of(all, P::EKind::Outline, 0);
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_EQ(outline[0], (P{P::EKind::Outline, P::EColour::Navy, 7, 7, 113, 153, 0}));
  const auto bars = Of(all, P::EKind::Bar, 0);
  // Four bars in the first top layer, one in the second and three at the bottom, in that order.
  // Each is a box of 8 x 8 pixels, hence the + 4 below to get from a corner to the centre.
  ASSERT_EQ(bars.size(), 8u);
  EXPECT_EQ(bars[0], (P{P::EKind::Bar, P::EColour::DarkRed, 11, 7, 19, 15, 0}));  // (15, 11)
  EXPECT_EQ(bars[3].x1 + 4, 15 + 98);
  EXPECT_EQ(bars[4].y1 + 4, 7 + 12);  // the single bar of layer 2 on the left
  EXPECT_EQ(bars[5].y1 + 4, 153 - 4);

  // Two ties: at the top positions 1 and 2 (15 + 32 - 4, 15 + 65 - 4), from top to bottom.
  const auto ties = Of(all, P::EKind::Line, 0);
  ASSERT_EQ(ties.size(), 2u);
  // Four top bars leave three gaps over the span of 98: 98 / 3 is cut to 32 and 196 / 3 to 65,
  // which puts the ties at 43 and 76, four pixels left of the bar centres.
  EXPECT_EQ(ties[0], (P{P::EKind::Line, P::EColour::Navy, 43, 7, 43, 153, 0}));
  EXPECT_EQ(ties[1].x1, 76);

  // Three web bars: 0 and 2 left, 1 right; k = 3, v = (146 - 32 - 4) / 3.
  const auto webs = Of(all, P::EKind::Cross, 0);
  ASSERT_EQ(webs.size(), 3u);
  EXPECT_EQ(webs[0].x1 + 2, 15);
  EXPECT_EQ(webs[1].x1 + 2, 113);
  EXPECT_EQ(webs[2].x1 + 2, 15);
  // Web bars fill the levels in pairs, left and then right, so the first two share a height and
  // the third stands alone one level down: 110 / 3 is cut to 36, twice that to 73.
  EXPECT_EQ(webs[0].y1 + 2, 7 + 20 + 36);
  EXPECT_EQ(webs[1].y1 + 2, 7 + 20 + 36);
  EXPECT_EQ(webs[2].y1 + 2, 7 + 20 + 73);
  const auto dotted = Of(all, P::EKind::DottedLine, 0);
  // Only a level with a bar on both sides gets a width tie, so three web bars give one line. It
  // runs from 15 to 113 at y = 61, two pixels above the bar centres at 63.
  ASSERT_EQ(dotted.size(), 1u);
  EXPECT_EQ(dotted[0], (P{P::EKind::DottedLine, P::EColour::Green, 15, 61, 113, 61, 0}));

  // Without width ties nothing joins the web bars; more ties than gaps stop at the last bar.
  r.BerryFPitch[0] = 0;
  r.STPSubPiece[0] = 9;
  const auto plain = Draw(r);
  EXPECT_TRUE(Of(plain, P::EKind::DottedLine, 0).empty());
  // Nine ties are asked for, but the four top bars offer only positions 1 to 3.
  EXPECT_EQ(Of(plain, P::EKind::Line, 0).size(), 3u);
}

}  // namespace
