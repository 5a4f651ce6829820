// The project list: which registrations are listed, the row texts, and the filter and sort on a
// fixture of three projects with Japanese names.
#include "picker/projectlist.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "picker/tests/pickerfixture.h"

namespace {

std::vector<std::int32_t> Indexes(const std::vector<CProjectRow>& rows) {
  std::vector<std::int32_t> out;
  for (const auto& r : rows) out.push_back(r.Index);
  return out;
}

TEST(ProjectList, ListsOnlyFoldersWithAHeaderAndKeepsTheirIndex) {
  CPickerFixture fx;
  std::string a = fx.MakeProject("a", "駅前ビル", "山田建設");
  std::string gone = fx.MakeProject("gone", "消えた物件");
  std::string headless = fx.MakeProject("headless");
  CDbConnection::Get(ProjectDatabasePath(headless))->Exec("DELETE FROM [Information]");
  std::string c = fx.MakeProject("c", "緑町", "");
  fx.Register(3, a);
  fx.Register(7, gone);
  fx.Register(9, headless);
  fx.Register(5, c);
  CDbConnection::ReleaseAll();
  std::filesystem::remove(ProjectDatabasePath(gone));

  CProjectListing listing = LoadProjectList(fx.ProgramFolder());
  ASSERT_EQ(listing.rows.size(), 2u);
  // Sorted by [Index]; the display numbers close up over the unlisted folders.
  EXPECT_EQ(ProjectRowTexts(listing.rows[0]),
            (std::vector<std::string>{"0001", "3", "駅前ビル", "山田建設", "", "", a}));
  EXPECT_EQ(ProjectRowTexts(listing.rows[1])[0], "0002");
  EXPECT_EQ(listing.rows[1].Index, 5);
  EXPECT_EQ(listing.maxIndex, 9);  // an unlisted registration still counts
  EXPECT_FALSE(listing.folderListEmpty);
}

TEST(ProjectList, SiteNameJoinsBothLines) {
  CPickerFixture fx;
  std::string folder = fx.MakeProject("p");
  CDbConnection::Get(ProjectDatabasePath(folder))
      ->Exec("UPDATE [Information] SET [ConstructionName] = ?, [ConstructionNameSub] = ?",
             {std::string("駅前ビル"), std::string("新築工事")});
  fx.Register(1, folder);
  auto rows = LoadProjectList(fx.ProgramFolder()).rows;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].SiteName, "駅前ビル新築工事");
}

TEST(ProjectList, EmptyOnlyWhenTheTableHasNoRow) {
  CPickerFixture fx;
  EXPECT_TRUE(LoadProjectList(fx.ProgramFolder()).folderListEmpty);

  // A registration whose database is gone lists nothing, but the table is not empty.
  fx.Register(1, fx.Path("nowhere"));
  CProjectListing listing = LoadProjectList(fx.ProgramFolder());
  EXPECT_TRUE(listing.rows.empty());
  EXPECT_FALSE(listing.folderListEmpty);

  // An unreadable control database is not "empty" either.
  CProjectListing broken = LoadProjectList(fx.Path("no-program-here"));
  EXPECT_TRUE(broken.rows.empty());
  EXPECT_FALSE(broken.folderListEmpty);
  EXPECT_NE(broken.fault, "");
}

// A folder list or a project header that cannot be read is named (which list, the file, why),
// never passed off as fewer projects; a folder without a database or without a header row is
// left out without a word, as the list has always done.
TEST(ProjectList, WhatCannotBeReadIsNamedNeverListedAsFewerProjects) {
  struct Case {
    const char* name;
    const char* control;  // run on the control database
    const char* project;  // run on the second project's database
    std::vector<std::int32_t> listed;
    std::vector<std::string> named;  // in the fault; none: no fault
  };
  const Case cases[] = {
      {"everything read", "", "", {1, 2, 3}, {}},
      {"a header without a row", "", "DELETE FROM [Information]", {1, 3}, {}},
      {"a folder number that is text", "UPDATE [FolderList] SET [Index] = 'x' WHERE [Index] = 2",
       "", {}, {kSettingFolderList, "[FolderList]", "[Index]", "CTRLMAIN.mdb"}},
      {"the folder list gone", "DROP TABLE [FolderList]", "", {},
       {kSettingFolderList, "[FolderList]"}},
      {"a site name that is a blob", "", "UPDATE [Information] SET [ConstructionName] = x'01'",
       {1, 3}, {"物件情報", "[ConstructionName]", "p2"}},
      {"the header gone", "", "DROP TABLE [Information]", {1, 3}, {"物件情報", "[Information]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPickerFixture fx;
    fx.Register(1, fx.MakeProject("p1", "一"));
    const std::string second = fx.MakeProject("p2", "二");
    fx.Register(2, second);
    fx.Register(3, fx.MakeProject("p3", "三"));
    if (*c.control) CDbConnection::Get(fx.ProgramFolder() + "/CTRLMAIN.mdb")->Exec(c.control);
    if (*c.project) CDbConnection::Get(ProjectDatabasePath(second))->Exec(c.project);

    const CProjectListing listing = LoadProjectList(fx.ProgramFolder());
    EXPECT_EQ(Indexes(listing.rows), c.listed);
    EXPECT_FALSE(listing.folderListEmpty);
    if (c.named.empty()) EXPECT_EQ(listing.fault, "");
    else EXPECT_NE(listing.fault, "");
    for (const std::string& named : c.named)
      EXPECT_NE(listing.fault.find(named), std::string::npos) << named << " in " << listing.fault;
    CDbConnection::ReleaseAll();
  }
}

// Three projects whose building companies sort differently in CP932 and in Unicode: the
// half-width katakana (0xB1..) come after "山" (0x8E) but before the level-2 kanji "濱" (0xE0),
// while in UTF-8 "濱" (U+6FF1) comes before them.
class ProjectFilterSort : public ::testing::Test {
 protected:
  void SetUp() override {
    fx.Register(1, fx.MakeProject("p1", "駅前ビル新築工事", "濱田組"));
    fx.Register(2, fx.MakeProject("p2", "緑町マンション", "山田建設"));
    fx.Register(3, fx.MakeProject("p3", "表参道ビル", "ｱｵｿﾞﾗ建設"));
    fx.Register(4, fx.MakeProject("p4", "", "山田建設"));
    rows = LoadProjectList(fx.ProgramFolder()).rows;
    ASSERT_EQ(rows.size(), 4u);
  }
  CPickerFixture fx;
  std::vector<CProjectRow> rows;
};

TEST_F(ProjectFilterSort, FilterKeepsSiteNamesContainingTheText) {
  struct Case {
    const char* text;
    std::vector<std::int32_t> kept;
  };
  const Case cases[] = {
      {"ビル", {1, 3}}, {"マンション", {2}}, {"駅前ビル新築工事", {1}},
      {"ﾋﾞﾙ", {}},  // half-width is not full-width
      {"\\", {}},   // "表" is 0x95 0x5C in CP932; no match inside a character
      {"工事X", {}},    {"", {1, 2, 3, 4}},  // no filter: the empty site name stays too
  };
  for (const auto& c : cases) {
    auto filtered = rows;
    FilterProjectRows(filtered, c.text);
    EXPECT_EQ(Indexes(filtered), c.kept) << c.text;
  }
}

TEST_F(ProjectFilterSort, SortsByBuildingCompanyInCp932ByteOrder) {
  auto sorted = rows;
  SortProjectRows(sorted, false);
  EXPECT_EQ(Indexes(sorted), (std::vector<std::int32_t>{2, 4, 3, 1}));
  // Display numbers travel with their rows.
  EXPECT_EQ(sorted[0].DisplayNo, 2);
  EXPECT_EQ(sorted[3].DisplayNo, 1);

  SortProjectRows(sorted, true);
  EXPECT_EQ(Indexes(sorted), (std::vector<std::int32_t>{1, 3, 2, 4}));
  SortProjectRows(sorted, true);  // sorting again keeps equal companies where they were
  EXPECT_EQ(Indexes(sorted), (std::vector<std::int32_t>{1, 3, 2, 4}));
}

TEST_F(ProjectFilterSort, SortActsOnTheFilteredRows) {
  auto shown = rows;
  FilterProjectRows(shown, "ビル");
  SortProjectRows(shown, false);
  EXPECT_EQ(Indexes(shown), (std::vector<std::int32_t>{3, 1}));
}

}  // namespace
