// The cover sheet and the project summary as laid out in tenths of a millimetre.
#include "settings/projectsummary.h"

#include <gtest/gtest.h>

namespace rbsettings {
namespace {

// A4 is 297.0 mm on its long side, so a title centred on this width sits at 1485.
constexpr int kA4LandscapeWidth = 2970;

// Returns the baseline by value, so each test can change its own copy. In General, elements 11 to
// 14 hold a material index per slot, and a slot's two sizes stand in a pair from element 3 on: 3
// and 4 for slot 1, 5 and 6 for slot 2.
CSummarySource Source() {
  CSummarySource s;
  s.Texts.ConstructionName = "○○ビル新築工事";
  s.Texts.ConstructionNameSub = "第二期";
  s.Texts.AdditionalName = "積算事務所";
  s.Texts.StdFloor = "5";
  s.Materials = {"SD295A", "SD295B", "SD345", "SD390"};
  s.General.fill(0);
  s.General[1] = 1;   // gas pressure welding
  s.General[2] = 19;  // from D19
  s.General[11] = 0;  // slot 1: SD295A, D10 - D16
  s.General[3] = 10;
  s.General[4] = 16;
  s.General[12] = 2;  // slot 2: SD345, D19 only
  // Element 6, the upper size of slot 2, keeps the 0 of the fill, which is what makes this slot a
  // single size.
  s.General[5] = 19;
  // Index 0 means SD295A, so the zero fill alone would list that material in slots 3 and 4; -1
  // leaves them out.
  s.General[13] = -1;
  s.General[14] = -1;
  s.General[17] = 1;  // columns
  s.General[18] = 1;  // girders
  s.Year = 2026;
  s.Month = 4;
  s.Day = 1;
  return s;
}

// The y of the text, -1 when it is not on the page.
int YOf(const CSummaryPage& page, const std::string& text) {
  // A missing text gives -1, so a comparison with an expected line fails with a readable value and
  // no null pointer is followed.
  const CSummaryText* t = page.Find(text);
  return t ? t->Y : -1;
}

TEST(ProjectSummary, JointSpecificationAndTheLinesBelowIt) {
  CSummarySource gas = Source();
  const CSummaryPage withGas = LayOutSummaryPage(gas, kA4LandscapeWidth);
  ASSERT_NE(withGas.Find("ガス圧接  D 19 以上"), nullptr);
  EXPECT_EQ(withGas.Find("ガス圧接  D 19 以上")->X, 350);
  ASSERT_NE(withGas.Find("圧接対象部材 [ 柱 梁 ]"), nullptr);
  // Two materials on lines 0 and 1, a blank line, the joints on line 3 and its members on 4.
  EXPECT_EQ(YOf(withGas, "継手仕様"), 1270 + 3 * 40);
  EXPECT_EQ(YOf(withGas, "圧接対象部材 [ 柱 梁 ]"), 1270 + 4 * 40);
  EXPECT_EQ(YOf(withGas, "継手と定着に関する仕様"), 1270 + 6 * 40);

  CSummarySource lap = Source();
  // The diameter and the member flags stay set, so the target line has to disappear because of the
  // joint method alone.
  lap.General[1] = 0;
  const CSummaryPage lapped = LayOutSummaryPage(lap, kA4LandscapeWidth);
  EXPECT_NE(lapped.Find("全て重ね継手"), nullptr);
  // Searching for the heading inside every text catches the line whatever member names follow it
  // in the brackets.
  for (const CSummaryText& t : lapped.Texts)
    EXPECT_EQ(t.Text.find("圧接対象部材"), std::string::npos) << "no target line";
  EXPECT_EQ(YOf(lapped, "継手と定着に関する仕様"), 1270 + 5 * 40) << "moves up one line";
  EXPECT_EQ(YOf(lapped, "基準コンクリート強度"), 1270 + 6 * 40);
  EXPECT_EQ(YOf(lapped, "SD345まで"), 1270 + 8 * 40);
  EXPECT_EQ(YOf(lapped, "SD390から"), 1270 + 10 * 40);
}

// Slots whose index is negative or past the material list take no line, and later slots move up.
// The joint line follows after one blank line, so it equals the number of listed materials plus
// one: 2 gives 3, 0 gives 1.
TEST(ProjectSummary, MaterialSlotsLeaveNoGap) {
  struct Case {
    const char* name;
    std::array<int, 4> indexes;
    std::vector<std::pair<std::string, int>> listed;  // name, line
    int jointLine;
  };
  // With four materials the valid indexes are 0 to 3, so 4 in the last case is the first one out
  // of range.
  const std::vector<Case> cases = {
      {"first slot -1", {-1, 1, -1, 3}, {{"SD295B", 0}, {"SD390", 1}}, 3},
      {"index beyond the materials", {7, 20, 2, -1}, {{"SD345", 0}}, 2},
      {"none listed", {-1, -1, 4, 99}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSummarySource s = Source();
    for (int r = 0; r < 4; ++r) s.General[static_cast<size_t>(11 + r)] = c.indexes[r];
    const CSummaryPage page = LayOutSummaryPage(s, kA4LandscapeWidth);
    // Names stand at x 350 and sizes further right, so this counts names only. It catches an extra
    // name that the checks by expected name would pass over.
    int materialTexts = 0;
    for (const CSummaryText& t : page.Texts)
      if (t.X == 350 && t.Y < 1270 + c.jointLine * 40) ++materialTexts;
    EXPECT_EQ(materialTexts, static_cast<int>(c.listed.size()));
    for (const auto& [name, lineNo] : c.listed) {
      EXPECT_EQ(YOf(page, name), 1270 + lineNo * 40) << name;
      EXPECT_EQ(page.Find(name)->X, 350);
    }
    EXPECT_EQ(YOf(page, "継手仕様"), 1270 + c.jointLine * 40);
  }
  // Sizes of the first slot: "D10" at 550 and " - D16" at 670; a size of 0 prints nothing.
  const CSummaryPage page = LayOutSummaryPage(Source(), kA4LandscapeWidth);
  ASSERT_NE(page.Find("D10"), nullptr);
  EXPECT_EQ(page.Find("D10")->X, 550);
  ASSERT_NE(page.Find(" - D16"), nullptr);
  EXPECT_EQ(page.Find(" - D16")->X, 670);
  EXPECT_NE(page.Find("D19"), nullptr);
  // Slot 2 has the sizes 19 and 0, so its lower size stands alone without a dash.
  EXPECT_EQ(page.Find(" - D0"), nullptr);
}

TEST(ProjectSummary, TextsOfTheLeftTable) {
  struct Case {
    const char* name;
    std::string std, under, ph;
    std::string floors;
  };
  // The basement and penthouse parts carry their own leading space, which stays even when nothing
  // precedes them. Floors are texts, so "B" is printed as it is.
  const std::vector<Case> floorCases = {
      {"only the penthouse", "", "", "1", " 塔屋 1階"},
      {"all three", "5", "1", "2", "地上 5階 地下 1階 塔屋 2階"},
      {"none", "", "", "", ""},
      {"basement first", "", "B", "", " 地下 B階"},
  };
  for (const Case& c : floorCases) {
    SCOPED_TRACE(c.name);
    CInformationRecord t;
    t.StdFloor = c.std;
    t.UnderFloor = c.under;
    t.PhFloor = c.ph;
    EXPECT_EQ(FloorsText(t), c.floors);
  }
  EXPECT_EQ(StructureText({0, 0, 0, 0}), "");
  EXPECT_EQ(StructureText({1, 0, 0, 1}), "Ｒ  Ｃ造,　Ｓ　造");
  EXPECT_EQ(StructureText({0, 1, 1, 0}), "ＳＲＣ造,ＷＲＣ造");
  EXPECT_EQ(ConcreteText(0), "一般 普通210未満(kgf/cm2)");
  EXPECT_EQ(ConcreteText(2), "一般 普通270以上(kgf/cm2)");
  EXPECT_EQ(ConcreteText(5), "一般 不明");
  EXPECT_EQ(ConcreteText(-1), "一般 不明");

  // On the page: the value beside its label, an empty structure value still drawn.
  CSummarySource s = Source();
  s.Texts.StdFloor.clear();
  s.Texts.PhFloor = "1";
  s.ConcreteIndex = 5;
  const CSummaryPage page = LayOutSummaryPage(s, kA4LandscapeWidth);
  ASSERT_NE(page.Find(" 塔屋 1階"), nullptr);
  EXPECT_EQ(page.Find(" 塔屋 1階")->X, 270);
  EXPECT_EQ(YOf(page, " 塔屋 1階"), YOf(page, "階   数"));
  EXPECT_EQ(page.Find("一般 不明")->X, 790);
  // Looked up by position because the text itself is empty. The flag stays false when nothing is
  // drawn there, so a missing text fails as well.
  bool emptyStructure = false;
  for (const CSummaryText& t : page.Texts)
    if (t.X == 270 && t.Y == 550) emptyStructure = t.Text.empty();
  EXPECT_TRUE(emptyStructure);
}

TEST(ProjectSummary, TitleDateAnchorageAndComment) {
  CSummarySource s = Source();
  s.All.fill(0);
  s.All[5] = 40;   // "[EstL200]"
  s.All[8] = 45;   // "[EstL203]"
  s.All[21] = 35;  // "[S100]"
  s.All[0] = 1;    // "[Upper270]"
  s.Comment = "注釈の一行目\n二行目\n";
  // The two widths give centres of 1485 and 1385, which a fixed x could not satisfy.
  for (int width : {2970, 2770}) {
    const CSummaryPage page = LayOutSummaryPage(s, width);
    const CSummaryText* title = page.Find("工   事   概   要");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->X, width / 2);
    EXPECT_EQ(title->Align, ESummaryAlign::BottomCenter);
    EXPECT_EQ(title->Font, 80);
  }
  const CSummaryPage page = LayOutSummaryPage(s, 2970);
  const CSummaryText* date = page.Find("2026年4月1日");
  ASSERT_NE(date, nullptr);
  // On a page 2970 wide the date ends 200 before the right edge.
  EXPECT_EQ(std::make_pair(date->X, date->Y), std::make_pair(2770, 250));
  EXPECT_EQ(date->Align, ESummaryAlign::BottomRight);
  EXPECT_NE(page.Find("210以上 定着長 :  40 d     継手長 :  35 d "), nullptr);
  EXPECT_NE(page.Find("210未満 定着長 :  45 d     継手長 :   0 d "), nullptr);
  EXPECT_EQ(YOf(page, "（　定着長、継手長：　5d　減　）"), 1270 + 13 * 40);
  ASSERT_EQ(page.Boxes.size(), 1u);
  // The comment goes into one box as a whole, with its line breaks and the trailing one kept.
  EXPECT_EQ(page.Boxes[0].Text, s.Comment);
  EXPECT_EQ(page.Lines.size(), 9u + 9u) << "the frame and the rows' separators";

  s.All[0] = 0;
  EXPECT_EQ(LayOutSummaryPage(s, 2970).Find("（　定着長、継手長：　5d　減　）"), nullptr);
}

TEST(ProjectSummary, CoverSheetAndPages) {
  const CSummaryPage cover = LayOutCoverSheet(Source());
  ASSERT_EQ(cover.Frames.size(), 1u);
  EXPECT_EQ(cover.Frames[0].Pen, 10);
  const std::vector<CSummaryText> texts = {
      {1435, 580, 80, ESummaryAlign::TopCenter, "○○ビル新築工事"},
      {1435, 780, 80, ESummaryAlign::TopCenter, "第二期"},
      {1435, 1530, 40, ESummaryAlign::TopCenter, "積算事務所"},
  };
  // Comparing whole lists also fixes the drawing order and proves that no further text, such as
  // the floor count, reaches the cover.
  EXPECT_EQ(cover.Texts, texts);

  struct PageCase {
    bool cover, summary;
    int count, coverPage, summaryPage;
  };
  // A page number of 0 means the page is not printed. Without the cover the summary moves up to
  // page 1, and page 3 is past the end in every case.
  for (const PageCase& c : std::vector<PageCase>{
           {true, true, 2, 1, 2}, {false, true, 1, 0, 1}, {true, false, 1, 1, 0},
           {false, false, 0, 0, 0}}) {
    const CSummarySelection sel{c.cover, c.summary};
    EXPECT_EQ(sel.PageCount(), c.count);
    for (int p = 1; p <= 3; ++p) {
      EXPECT_EQ(sel.IsCoverPage(p), p == c.coverPage);
      EXPECT_EQ(sel.IsSummaryPage(p), p == c.summaryPage);
    }
  }
}

}  // namespace
}  // namespace rbsettings
