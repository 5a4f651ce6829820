// ColumnSections' rules on a real project database: the editors' size check, the list cells,
// copy (with a section that vanished) and delete, numbering, and start-up without a project.
#include <gtest/gtest.h>

#include "common/db/ctrltables.h"
#include "common/db/sectionops.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "sections/sectionpitch.h"
#include "sections/columnsectiontexts.h"
#include "sections/sectionkind.h"

namespace {

// Varies the fields with n so that a test can foretell each cell. Section 8 gets floor 2, Type 8 %
// 4 = 0 and shape index 8 % 9 = 8; section 3 gets floor -1, Type 3 and shape index 3. Changing a
// divisor shifts the expected texts of the list test.
CPartChainRecord Section(std::int32_t n) {
  CPartChainRecord s;
  s.Mark = "C" + std::to_string(n);
  s.Floor = n % 3 == 0 ? -1 : 2;
  s.Type = n % 4;  // 3 has no attribute word
  s.SizeX = 600;
  s.SizeY = 600 + n;
  s.MainSizeX = 22;
  s.MainPieceX = 4;
  s.MainPieceY = 4;
  s.HoopMainTypeIndex = 0;
  s.HoopMainSize = 13;
  s.HoopMainPitch = 100;
  s.HoopTypeListMainIndex = n % 9;  // 8 is outside the shapes
  s.HoopMainTypePIndex = 1;
  s.HoopMainSizeP = 10;
  s.HoopMainPitchP = 150;
  return s;
}

class ColumnSectionsTest : public ::testing::Test {
 protected:
  // The folders and one floor name are set directly, without InitInstance, so the size and
  // material tables are not prepared here. Tests that need those tables fill them themselves.
  ColumnSectionsTest() {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.m_Floors.FloorName[2] = "2FL";
  }
  // ASSERT_TRUE leaves this function alone, not the calling test: a failed save marks the test as
  // failed, but its remaining lines still run.
  void Store(std::int32_t n) {
    CCtrlDBPartChain rs;
    rs.m_strFolder = fx.ProjectFolder();
    CPartChainRecord s = Section(n);
    ASSERT_TRUE(SaveRecord(rs, n, &s));
  }
  std::vector<std::int32_t> Numbers() {
    std::vector<std::int32_t> numbers;
    for (const auto& row : kind.LoadRows(app)) numbers.push_back(row.RcdNo);
    return numbers;
  }

  CProjectFixture fx;
  CSectionRegisterApp app{ESectionKind::Column};
  const ISectionKind& kind = ColumnSectionKind();
};

TEST_F(ColumnSectionsTest, CellsOfTheList) {
  for (std::int32_t n = 1; n <= 12; ++n) Store(n);
  // Rows come in the order of their numbers, and 1 to 12 are stored without a gap, so section n is
  // at index n - 1.
  const auto rows = kind.LoadRows(app);
  ASSERT_EQ(rows.size(), 12u);
  // The two hoop cells use separate type indexes: HoopMainTypeIndex 0 gives the letter D in
  // D13@100, HoopMainTypePIndex 1 gives the letter U in U10@150. An unknown Type leaves its cell
  // empty, whereas an unknown shape is shown as 不明.
  const std::vector<std::vector<std::string>> expected = {
      // number, mark, floor, sizes, main bar, counts, attribute, hoop, shape, joint hoop
      {"000001", "C1", " 2:2FL", "600×601", "D22", "4 × 4", "柱脚", "D13@100", "ｽﾊﾟｲﾗﾙ型",
       "U10@150"},
      {"000003", "C3", "各階共通", "600×603", "D22", "4 × 4", "", "D13@100", "片面溶接",
       "U10@150"},
      {"000004", "C4", " 2:2FL", "600×604", "D22", "4 × 4", "一般", "D13@100", "四方溶接",
       "U10@150"},
      {"000008", "C8", " 2:2FL", "600×608", "D22", "4 × 4", "一般", "D13@100", "不明",
       "U10@150"},
  };
  EXPECT_EQ(rows[0].Texts, expected[0]);
  EXPECT_EQ(rows[2].Texts, expected[1]);
  EXPECT_EQ(rows[3].Texts, expected[2]);
  EXPECT_EQ(rows[7].Texts, expected[3]);
  // Section 2 has Type 2 and shape index 2, which adds the attribute word that the four full rows
  // do not contain.
  EXPECT_EQ(rows[1].Texts[6], "柱頭");
  EXPECT_EQ(rows[1].Texts[8], "既製ﾘﾝｸﾞ");
  EXPECT_EQ(SectionFloorText(51, app.m_Floors), "不明");
  EXPECT_EQ(SeriesLetter3(2), "S");
}

TEST_F(ColumnSectionsTest, CopyDeleteAndNumbering) {
  for (std::int32_t n = 1; n <= 12; ++n) Store(n);
  // Kept for two comparisons: the copies against their sources, and the whole list once the copies
  // are deleted again.
  const auto before = kind.LoadRows(app);
  const CSectionCopyResult copied = CopySections(kind, fx.ProjectFolder(), {3, 5});
  // Copies are numbered upwards from the highest stored number, here 12, in the order of the
  // request: 3 becomes 13 and 5 becomes 14.
  EXPECT_EQ(copied.Created, (std::vector<std::int32_t>{13, 14}));
  EXPECT_EQ(SectionCopyDoneText(kind, copied), "[2]件　複写しました！");
  auto rows = kind.LoadRows(app);
  ASSERT_EQ(rows.size(), 14u);
  for (int i : {0, 1}) {  // the copies have the contents, mark and floor of 3 and 5
    // For i = 0 this pairs row index 12 (number 13) with index 2 (number 3), for i = 1 index 13
    // with index 4.
    std::vector<std::string> copy = rows[12 + static_cast<size_t>(i)].Texts;
    std::vector<std::string> source = before[i == 0 ? 2 : 4].Texts;
    // The first cell is the record number, which has to differ, so it is dropped on both sides
    // before comparing.
    copy.erase(copy.begin());
    source.erase(source.begin());
    EXPECT_EQ(copy, source);
  }
  DeleteSections(kind, fx.ProjectFolder(), {13, 14});
  EXPECT_EQ(kind.LoadRows(app), before);

  // A section removed after the list was filled is skipped and named; nothing is stored empty.
  const CSectionCopyResult skipped = CopySections(kind, fx.ProjectFolder(), {20, 1});
  // The missing 20 uses up no number: section 1, second in the request, still becomes 13.
  EXPECT_EQ(skipped.Created, (std::vector<std::int32_t>{13}));
  EXPECT_EQ(SectionCopyDoneText(kind, skipped),
            "[1]件　複写しました！\n読み込めなかった断面 [20] は複写していません。");

  DeleteSections(kind, fx.ProjectFolder(), {13, 12});
  // With 13 and 12 gone the highest number is 11, so the next one is 12.
  EXPECT_EQ(kind.LastRcdNo(fx.ProjectFolder()) + 1, 12);  // the highest number is given again
}

// The material argument counts from 1 into m_Materials, and 0 stands for no table entry: 2 means
// m_Materials[1], the entry of Type 1. Diameter 0 is accepted before any size is looked for.
TEST(SectionRegisterApp, IsSizeOfMaterial) {
  CSectionRegisterApp column(ESectionKind::Column);
  CSectionRegisterApp wall(ESectionKind::Wall);
  // Both apps get identical tables, so a differing answer can come only from the section kind.
  for (CSectionRegisterApp* app : {&column, &wall}) {
    app->m_nSizeCount = 4;
    app->m_Sizes[0] = {1004, "D22", 3.04, 22};
    app->m_Sizes[1] = {2003, "U22", 3.04, 22};
    app->m_Sizes[2] = {3001, "S22", 3.04, 22};
    // Diameter 25 occurs in this entry alone, so the 25 case depends entirely on whether the kind
    // accepts numbers above 4000.
    app->m_Sizes[3] = {4001, "X25", 3.98, 25};
    app->m_nMaterialCount = 3;
    app->m_Materials[0] = {1003, "SD345", 0};
    app->m_Materials[1] = {2001, "ｾﾝ断筋", 1};
    app->m_Materials[2] = {3001, "高強度", 2};
  }
  struct Case {
    const char* name;
    int material, diameter;
    bool column, wall;
  } cases[] = {
      {"diameter 0", 3, 0, true, true},
      {"index 0 takes the D sizes", 0, 22, true, true},
      {"Type 0", 1, 22, true, true},
      {"Type 1 takes 2000..2999", 2, 22, true, true},
      {"Type 2 takes 3000..3999", 3, 22, true, true},
      {"above 4000: columns and girders only", 1, 25, true, false},
      {"no such diameter", 1, 19, false, false},
      {"an index past the table", 4, 22, false, false},
      {"a negative index", -1, 22, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(column.IsSizeOfMaterial(c.material, c.diameter), c.column) << c.name;
    EXPECT_EQ(wall.IsSizeOfMaterial(c.material, c.diameter), c.wall) << c.name;
  }
  column.m_Materials[1].Type = 5;  // another Type offers nothing
  // Diameter 22 is still in the table three times; the refusal comes from the material's Type.
  EXPECT_FALSE(column.IsSizeOfMaterial(2, 22));
}

TEST(SectionRegisterApp, StartUpNeedsAProject) {
  CProjectFixture fx;
  // The test hands InitInstance no folder, so the current directory is set to the program folder,
  // where the work folder record is stored further down.
  CCurrentDirectory cwd{fx.ProgramFolder()};
  // Collects messages instead of showing them, which lets the test read the text. It is declared
  // before the scope object that refers to it and therefore outlives it.
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  CSectionRegisterApp app(ESectionKind::Column);
  EXPECT_FALSE(app.InitInstance());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Not Found Database!");

  CCtrlDBWorkFolder work;
  work.m_strFolder = fx.ProgramFolder();
  ASSERT_TRUE(work.StoreFolder(fx.ProjectFolder()));
  // A new app object is used, so nothing left by the failed start can influence this one.
  CSectionRegisterApp ready(ESectionKind::Column);
  EXPECT_TRUE(ready.InitInstance());
  EXPECT_EQ(ready.m_strProjectFolder, fx.ProjectFolder());
  EXPECT_GT(ready.m_nSizeCount, 0);
  EXPECT_GT(ready.m_nMaterialCount, 0);
  // The one message is still that of the first attempt; a successful start adds none.
  EXPECT_EQ(ui.messages.size(), 1u);
}

}  // namespace

// The cases sit on both sides of each limit: 50 is refused and 51 accepted, 500 accepted and 501
// refused. A negative pitch such as -5 passes just as 0 does.
TEST(SectionPitch, WindowIsZeroOrFiftyOneToFiveHundred) {
  const struct {
    int pitch;
    bool accepted;
  } cases[] = {{0, true}, {-5, true}, {51, true}, {500, true},
               {1, false}, {50, false}, {501, false}};
  for (const auto& c : cases) EXPECT_EQ(IsPitchAccepted(c.pitch), c.accepted) << c.pitch;
}
