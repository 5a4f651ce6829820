// PanelSections' plain rules: the list cells of wall sections, copy and delete on a real
// project database, the printed row's texts, and the editor's checks in their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "common/db/sectionops.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/text.h"
#include "sections/wallsection.h"

namespace {

CPartWallRecord Wall(std::int32_t n) {
  CPartWallRecord s;
  InitRecord(&s);
  s.Mark = "W" + std::to_string(n);
  s.FloorIndex = 3;
  s.Thickness = 180;
  s.VerHorType[0][0][0] = 10;
  s.VerHorType[0][0][1] = 13;
  s.VerHorType[0][0][2] = 200;
  s.TopHorizon[2][1] = 150 + n;
  s.Force[WallForceItem(1, 2, 1)][1] = n;  // "[Force121Piece]"
  s.RSize = 10;
  return s;
}

class WallSectionsTest : public ::testing::Test {
 protected:
  WallSectionsTest() {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.m_Floors.FloorName[3] = "3FL";
  }
  void Store(const CPartWallRecord& s) {
    CCtrlDBPartWall rs;
    rs.m_strFolder = fx.ProjectFolder();
    CPartWallRecord copy = s;
    ASSERT_TRUE(SaveRecord(rs, s.RcdNo, &copy));
  }
  CPartWallRecord Load(std::int32_t n) {
    CCtrlDBPartWall rs;
    rs.m_strFolder = fx.ProjectFolder();
    CPartWallRecord s;
    EXPECT_TRUE(LoadRecord(rs, n, &s)) << n;
    return s;
  }

  CProjectFixture fx;
  CSectionRegisterApp app{ESectionKind::Wall};
  const ISectionKind& kind = WallSectionKind();
};

TEST_F(WallSectionsTest, CellsOfTheList) {
  const struct {
    const char* name;
    int floor, type, sw;
    std::int32_t bars[2][2][3];
    std::vector<std::string> cells;  // from the floor on
  } cases[] = {
      {"two diameters and a pitch; an inner group with one diameter",
       3, 0, 0, {{{10, 13, 200}, {13, 0, 200}}, {{0, 0, 0}, {0, 0, 0}}},
       {"3FL", "一般", "ﾀﾞﾌﾞﾙ", "D10,13@200", "D13@200", "", ""}},
      {"a lone pitch; a diameter without pitch; every floor",
       -1, 1, 0, {{{0, 0, 200}, {0, 0, 0}}, {{10, 0, 0}, {0, 13, 250}}},
       {"各階共通", "土圧壁", "ﾀﾞﾌﾞﾙ", "@200", "", "D10", "@250"}},
      {"values outside the words", 51, 2, 2, {},
       {"不明", "不明", "不明", "", "", "", ""}},
      {"a negative floor other than -1", -2, -1, -1, {},
       {"不明", "不明", "不明", "", "", "", ""}},
  };
  std::int32_t n = 0;
  for (const auto& c : cases) {
    CPartWallRecord s;
    s.RcdNo = ++n;
    s.Mark = c.name;
    s.FloorIndex = c.floor;
    s.Type = c.type;
    s.SW = c.sw;
    std::copy(&c.bars[0][0][0], &c.bars[0][0][0] + 12, &s.VerHorType[0][0][0]);
    Store(s);
  }
  const auto rows = kind.LoadRows(app);
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < rows.size(); ++i) {
    std::vector<std::string> expected = {rbtext::Format("%06d", static_cast<int>(i + 1)),
                                         cases[i].name};
    expected.insert(expected.end(), cases[i].cells.begin(), cases[i].cells.end());
    EXPECT_EQ(rows[i].Texts, expected) << cases[i].name;
  }
  EXPECT_EQ(kind.Columns().size(), 9u);
  EXPECT_STREQ(kind.Caption(), " 壁 断 面 登 録 一 覧");
}

TEST_F(WallSectionsTest, CopyKeepsEveryValueAndDeleteRemovesTheCopies) {
  for (std::int32_t n = 1; n <= 4; ++n) {
    CPartWallRecord s = Wall(n);
    s.RcdNo = n;
    Store(s);
  }
  const auto before = kind.LoadRows(app);
  const CSectionCopyResult copied = CopySections(kind, fx.ProjectFolder(), {4, 2});
  EXPECT_EQ(copied.Created, (std::vector<std::int32_t>{5, 6}));
  EXPECT_EQ(SectionCopyDoneText(kind, copied), "複写しました！");
  for (auto [from, to] : {std::pair{4, 5}, std::pair{2, 6}}) {
    CPartWallRecord copy = Load(to);
    EXPECT_EQ(copy.RcdNo, to);
    copy.RcdNo = from;
    EXPECT_EQ(copy, Load(from)) << "copy of " << from;  // the top and opening bars included
  }
  DeleteSections(kind, fx.ProjectFolder(), {5, 6});
  EXPECT_EQ(kind.LoadRows(app), before);
  EXPECT_EQ(kind.LastRcdNo(fx.ProjectFolder()), 4);
  EXPECT_FALSE(kind.CheckAsks());
}

TEST(WallSectionPrintTexts, RowOfOneSection) {
  CFloorTable floors;
  floors.FloorName[3] = "3FL";
  CPartWallRecord s = Wall(7);
  s.RcdNo = 7;
  s.Chidori = 1;
  const std::int32_t top1[] = {13, 200, 3, 900};
  const std::int32_t top3[] = {10, 300, 9, 0};
  std::copy(std::begin(top1), std::end(top1), s.TopVertical[1]);
  std::copy(std::begin(top3), std::end(top3), s.TopHorizon[3]);
  s.Force[WallForceItem(0, 1, 1)][0] = 16;  // "[Force011Size]", "[Force011Piece]"
  s.Force[WallForceItem(0, 1, 1)][1] = 2;
  s.RestFLength = 400;
  auto texts = WallSectionPrintTexts(s, floors);
  auto has = [&](int x, int y, const std::string& text) {
    for (const auto& t : texts)
      if (t.x == x && t.y == y && t.text == text) return true;
    return false;
  };
  EXPECT_TRUE(has(0, 100, "00007 ( 3)3FL"));
  EXPECT_TRUE(has(460, 40, "属性:一般"));
  EXPECT_TRUE(has(460, 120, "種別:ダブル"));
  EXPECT_TRUE(has(460, 200, "壁厚:  180"));
  EXPECT_TRUE(has(460, 260, "千鳥"));
  EXPECT_TRUE(has(880, 20, "D10 @   0×   0"));  // values print as stored, zeros included
  EXPECT_TRUE(has(880, 100, "外:D10-13 @ 200"));
  EXPECT_TRUE(has(880, 260, "内:D 0- 0 @   0"));
  EXPECT_TRUE(has(1260, 40, "外下: D13 @ 200 固定  900"));
  EXPECT_TRUE(has(1260, 280, "内中: D10 @ 300 不明    0"));
  EXPECT_TRUE(has(1260, 240, "内端: D 0 @ 157 1/2    0"));
  for (int y : {0, 160}) {
    EXPECT_TRUE(has(1840, y, "全範囲未満"));
    EXPECT_TRUE(has(2120, y, "全範囲以上"));
  }
  EXPECT_TRUE(has(2120, 80, "横: D16  2本"));
  EXPECT_TRUE(has(2120, 280, "斜: D 0  7本"));
  EXPECT_TRUE(has(2400, 220, "呑込:  400"));

  s.FloorIndex = -1;
  s.ForceTypeIndex = 7;
  s.Chidori = 0;
  texts = WallSectionPrintTexts(s, floors);
  EXPECT_TRUE(has(0, 100, "00007 ( *)各階共通"));
  EXPECT_TRUE(has(1840, 160, "不明未満"));
  EXPECT_FALSE(has(460, 260, "千鳥"));
}

// A single wall's list row and printed row show what the calculation lays: its stored inner
// face with its top bars, width ties and covering bars with their embedment are blank, neither
// their values nor zeros; their headings and the outer face stay. A double wall shows them as
// stored.
TEST_F(WallSectionsTest, ASingleWallShowsAndPrintsOnlyTheBarsItLays) {
  CPartWallRecord s = Wall(1);
  s.RcdNo = 1;
  s.VerHorType[0][1][0] = 13;  // inner vertical
  s.VerHorType[0][1][1] = 10;
  s.VerHorType[0][1][2] = 200;
  s.VerHorType[1][1][0] = 10;  // inner horizontal
  s.VerHorType[1][1][2] = 250;
  for (int group = 0; group < 4; ++group) {  // top bars: outer D13, inner D16
    const std::int32_t size = group < 2 ? 13 : 16;
    for (auto* top : {s.TopVertical[group], s.TopHorizon[group]})
      top[0] = size, top[1] = 250, top[2] = 3, top[3] = 600;
  }
  s.RSize = 10;  // width ties
  s.RHPitch = 1000;
  s.RVPitch = 900;
  s.RestFSizeV1 = 13;  // covering bars and their embedment
  s.RestFPitchV = 300;
  s.RestFSizeH1 = 10;
  s.RestFPitchH = 400;
  s.RestFLength = 350;
  // The texts of the printed row a single wall leaves out, by position (x, y in 0.1 mm) as the
  // double wall prints them.
  const struct {
    int x, y;
    const char* text;
  } secondLayer[] = {
      {880, 20, "D10 @1000× 900"},           {880, 140, "内:D13-10 @ 200"},
      {880, 260, "内:D10- 0 @ 250"},         {1260, 80, "内上: D16 @ 250 固定  600"},
      {1260, 120, "内下: D16 @ 250 固定  600"}, {1260, 240, "内端: D16 @ 250 固定  600"},
      {1260, 280, "内中: D16 @ 250 固定  600"}, {2400, 60, "縦: D13- 0 @ 300"},
      {2400, 140, "横: D10- 0 @ 400"},        {2400, 220, "呑込:  350"},
  };
  // Printed by both: the outer face, its top bars and the headings.
  const char* const both[] = {"外:D10-13 @ 200", "外上: D13 @ 250 固定  600",
                              "外中: D13 @ 250 固定  600", "巾", "止"};
  const struct {
    int sw;
    std::vector<std::string> cells;  // layer kind and the four bar groups
  } cases[] = {
      {0, {"ﾀﾞﾌﾞﾙ", "D10,13@200", "D13,10@200", "", "D10@250"}},
      {1, {"ｼﾝｸﾞﾙ", "D10,13@200", "", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sw == 1 ? "single" : "double");
    s.SW = c.sw;
    Store(s);
    const auto rows = kind.LoadRows(app);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(rows[0].Texts.begin() + 4, rows[0].Texts.end()), c.cells);
    const std::vector<CSectionPrintText> texts = WallSectionPrintTexts(s, app.m_Floors);
    auto at = [&texts](int x, int y) {
      std::vector<std::string> found;
      for (const auto& t : texts)
        if (t.x == x && t.y == y) found.push_back(t.text);
      return found;
    };
    for (const auto& t : secondLayer)
      EXPECT_EQ(at(t.x, t.y), c.sw == 0 ? std::vector<std::string>{t.text}
                                        : std::vector<std::string>{})
          << t.x << "," << t.y;
    for (const char* text : both)
      EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                              [&](const CSectionPrintText& t) { return t.text == text; }))
          << text;
  }
}

TEST(WallSectionRules, ThePitchCheckStopsAtTheFirstRefusedGroupInItsOrder) {
  CPartWallRecord r;
  EXPECT_EQ(FirstRefusedWallPitch(r), std::nullopt);
  r.VerHorType[0][0][2] = 50;   // outer vertical: looked at last
  r.VerHorType[0][1][2] = 501;  // inner vertical
  EXPECT_EQ(FirstRefusedWallPitch(r), (CWallBarGroup{0, 1}));
  r.VerHorType[1][0][2] = 1;  // outer horizontal
  EXPECT_EQ(FirstRefusedWallPitch(r), (CWallBarGroup{1, 0}));
  r.VerHorType[1][1][2] = 30;  // inner horizontal: looked at first
  EXPECT_EQ(FirstRefusedWallPitch(r), (CWallBarGroup{1, 1}));
}

TEST(WallSectionRules, DiameterMessagesInTheirOrder) {
  // Only diameter 7 is refused; each case sets it in one place (and in all later ones).
  const auto isSize = [](int d) { return d != 7; };
  CPartWallRecord r;
  r.ForceTypeIndex = 3;  // a split of 2,000 mm: the bars from it on are read
  EXPECT_EQ(WallDiameterError(r, isSize), "");
  const struct {
    const char* name;
    std::int32_t* field;
    const char* message;
  } cases[] = {
      {"width ties", &r.RSize, kMsgWallSizeTie},
      {"covering bars", &r.RestFSizeV2, kMsgWallSizeCover},
      {"additional opening bars", &r.Force[WallForceItem(1, 2, 1)][0], kMsgWallSizeForce},
      {"top bars, vertical", &r.TopVertical[3][0], kMsgWallSizeTop},
      {"top bars, horizontal", &r.TopHorizon[0][0], kMsgWallSizeTop},
      {"inner horizontal second diameter", &r.VerHorType[1][1][1], kMsgWallSizeBars},
      {"outer vertical first diameter", &r.VerHorType[0][0][0], kMsgWallSizeBars},
  };
  for (const auto& c : cases) {
    *c.field = 7;
    EXPECT_EQ(WallDiameterError(r, isSize), c.message) << c.name;
  }
  // A pitch or count of 7 is no diameter.
  CPartWallRecord counts;
  counts.VerHorType[0][0][2] = 7;
  counts.Force[0][1] = 7;
  counts.RestFPitchH = 7;
  EXPECT_EQ(WallDiameterError(counts, isSize), "");
  // With 全範囲 the bars from the split on are not read; those below it are.
  CPartWallRecord whole;
  whole.Force[WallForceItem(0, 1, 1)][0] = 7;
  whole.Force[WallForceItem(1, 2, 1)][0] = 7;
  EXPECT_EQ(WallDiameterError(whole, isSize), "");
  whole.Force[WallForceItem(1, 2, 0)][0] = 7;
  EXPECT_EQ(WallDiameterError(whole, isSize), kMsgWallSizeForce);
}

TEST(WallSectionRules, ThicknessFromTheMarksDigits) {
  // The table of ordinary marks runs through the editor (dlgwallsection_test); here the ends.
  EXPECT_EQ(WallThicknessFromMark("W99999999999999"), 2147483647);
  EXPECT_EQ(WallThicknessFromMark("W0"), 0);
  EXPECT_EQ(WallThicknessFromMark("ＷＡ"), std::nullopt);
}

}  // namespace
