// Start-up of the spacer program: the current project, its site name and floors are read
// without a message when anything is missing, and no database file is ever created.
#include "spacer/spacerapp.h"

#include <gtest/gtest.h>

#include "common/platform/guardedmain.h"

#include <filesystem>
#include <fstream>

#include "common/db/locations.h"
#include "common/db/takeoffsettings.h"
#include "spacer/tests/spacerfixture.h"

namespace {

using namespace spacertest;

TEST(SpacerApp, PartAndFloorNamesByCode) {
  CSpacerApp app;
  EXPECT_EQ(app.m_nKindCount, 7);
  EXPECT_EQ(app.m_strKindName[1], "ｺﾝ・ﾌﾞﾛｯｸ");
  EXPECT_EQ(app.m_strKindName[6], "梁用W型ｸﾛ");
  // Entries 0..4 are the five section lists in the order of their part types.
  const std::int32_t lists[] = {1001, 1004, 1007, 1009, 1011};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(app.m_nPartCode[i], lists[i]);
  EXPECT_EQ(app.PartName(1010), "片持スラブ");
  EXPECT_EQ(app.PartName(1006), "基礎小梁");
  EXPECT_EQ(app.PartName(1012), "");
  EXPECT_EQ(app.PartName(0), "");
  EXPECT_EQ(CSpacerApp().m_Conditions, CSpacerConditions{});
  EXPECT_EQ(app.m_Conditions.m_nBaseCover, 70);
  EXPECT_EQ(app.m_Conditions.m_nWallLevelLower, 1200);
}

TEST(SpacerApp, ReadsProjectSiteNameAndFloors) {
  CSpacerFixture f;
  f.StoreWorkFolder(f.fx.ProjectFolder());
  f.StoreSiteName("A", "B");
  f.StoreFloor(0, "基礎");
  f.StoreFloor(3, "3F");
  f.StoreFloor(50, "PH");

  CSpacerApp app;
  app.StartUp(f.ProgramFolder());
  EXPECT_EQ(app.m_strWorkFolder, f.fx.ProjectFolder());
  EXPECT_EQ(app.m_strSiteName, "AB");
  EXPECT_EQ(app.FloorName(0), "基礎");
  EXPECT_EQ(app.FloorName(3), "3F");
  EXPECT_EQ(app.FloorName(50), "PH");
  EXPECT_EQ(app.FloorName(1), "");
  // Floors outside 0..50 have no name.
  EXPECT_EQ(app.FloorName(51), "");
  EXPECT_EQ(app.FloorName(-1), "");
}

TEST(SpacerApp, MissingProjectLeavesEverythingEmptyAndCreatesNoFile) {
  CSpacerFixture f;
  const std::string empty = f.fx.ProgramFolder() + "/Data/Empty";
  std::filesystem::create_directories(empty);
  const struct {
    const char* name;
    std::string workFolder;  // "-" removes the control database instead
    bool refused;            // the start-up ends with the reason (CStartFailure)
  } cases[] = {
      {"no current project", "", false},
      {"project folder without a database", empty, true},
      {"project folder that does not exist", f.fx.ProgramFolder() + "/Data/Missing", true},
      {"no control database", "-", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSpacerFixture g;
    if (c.workFolder == "-") {
      CDbConnection::ReleaseAll();
      std::filesystem::remove(g.fx.ControlDb());
    } else {
      g.StoreWorkFolder(c.workFolder);
    }
    CSpacerApp app;
    bool refused = false;
    try {
      app.StartUp(g.ProgramFolder());
    } catch (const rbapp::CStartFailure&) {
      refused = true;
    }
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(app.m_strSiteName, "");
    EXPECT_EQ(app.FloorName(0), "");
    EXPECT_TRUE(g.ui.messages.empty());
    if (c.workFolder == "-") {
      EXPECT_FALSE(std::filesystem::exists(g.fx.ControlDb()));
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(empty));
  EXPECT_FALSE(std::filesystem::exists(f.fx.ProgramFolder() + "/Data/Missing"));
}

TEST(SpacerApp, UnreadableProjectDatabaseEndsTheStartUpWithItsReason) {
  CSpacerFixture f;
  f.StoreWorkFolder(f.fx.ProjectFolder());
  CDbConnection::ReleaseAll();
  std::ofstream(f.fx.ProjectDb(), std::ios::trunc) << "not a database, just text that is long "
                                                      "enough to be taken for a file header";
  CSpacerApp app;
  EXPECT_THROW(app.StartUp(f.ProgramFolder()), rbapp::CStartFailure);
  EXPECT_EQ(app.m_strSiteName, "");
  EXPECT_EQ(app.FloorName(0), "");
}

// The site name and floor names the sheets print, when they cannot be read, end the start-up
// with the setting, the file and the damage rather than leave them empty.
TEST(SpacerApp, SiteTextsOrFloorsThatCannotBeReadEndTheStartUp) {
  const struct {
    const char* setting;
    const char* spoil;
    const char* column;
  } cases[] = {
      {kSettingSiteTexts,
       "DELETE FROM [Information]; INSERT INTO [Information] ([ConstructionName]) VALUES (X'FF00')",
       "[ConstructionName]"},
      {kSettingFloors, "INSERT INTO [FloorInfo] ([Index], [FloorLevel]) VALUES (2, 'x')",
       "[FloorLevel]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    CSpacerFixture f;
    f.StoreWorkFolder(f.fx.ProjectFolder());
    CDbConnection::Get(f.fx.ProjectDb())->Exec(c.spoil);
    CSpacerApp app;
    std::string said;
    try {
      app.StartUp(f.ProgramFolder());
    } catch (const rbapp::CStartFailure& e) {
      said = e.what();
    }
    EXPECT_EQ(said.rfind(std::string(c.setting) + "を読めません。\n" + f.fx.ProjectDb(), 0),
              0u)
        << said;
    EXPECT_NE(said.find("の列 " + std::string(c.column) + " の値が壊れています"), std::string::npos)
        << said;
  }
}

}  // namespace
