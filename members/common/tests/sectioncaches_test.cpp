// The section caches the girder and wall programs share: what each load keeps, in which order,
// and which entry a mark and floor find.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/db/dbfault.h"
#include "common/db/sectionops.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/dbfixture.h"
#include "members/common/sectioncaches.h"

namespace {

struct Find {
  const char* mark;
  int floor, kind, index;
};

TEST(SectionCaches, FloorOwnEntryBeatsCommonOneAndTheFirstCommonCounts) {
  CSectionCaches caches;
  CPartGirderRecord g;
  for (auto [mark, floor] : {std::pair{"G1", -1}, std::pair{"G1", 3}, std::pair{"G2", -1},
                             std::pair{"G2", -1}, std::pair{"W'9", 2}}) {
    g.Mark = mark;
    g.Floor = floor;
    caches.m_GirderSections.push_back(g);
  }
  CPartSlabRecord s;
  for (const char* floor : {"*", "3F", "12"}) {
    s.Mark = "S1";
    s.Floor = floor;
    caches.m_SlabSections.push_back(s);
  }
  CPartWallRecord w;
  for (int floor : {3, -1}) {
    w.Mark = "W1";
    w.FloorIndex = floor;
    caches.m_WallSections.push_back(w);
  }
  for (const auto& f : {
           Find{"G1", 3, kSectionGirder, 1},  // common then floor 3: floor 3 its own
           Find{"G1", 4, kSectionGirder, 0},  // floor 4 the common one
           Find{"G2", 7, kSectionGirder, 2},  // two common: the first
           Find{"g1", 3, kSectionGirder, -1},  // marks compare exactly
           Find{"W'9", 2, kSectionGirder, 4}, Find{"W'9", 1, kSectionGirder, -1},
           Find{"S1", 3, kSectionSlab, 1},  // "3F" is floor 3
           Find{"S1", 12, kSectionSlab, 2}, Find{"S1", 5, kSectionSlab, 0},
           Find{"W1", 3, kSectionWall, 0}, Find{"W1", 2, kSectionWall, 1},
           Find{"G1", 3, kSectionColumn, -1}, Find{"G1", 3, 9, -1}})
    EXPECT_EQ(caches.FindSection(f.mark, f.floor, f.kind), f.index)
        << f.mark << " floor " << f.floor << " kind " << f.kind;
}

TEST(SectionCaches, LoadsReadEveryRowInTheirOrderAndClearEmptiesThem) {
  CProjectFixture project;
  const std::string& folder = project.ProjectFolder();
  {
    CCtrlDBPartGirder rs;
    rs.m_strFolder = folder;
    for (auto [n, mark, floor] : {std::tuple{1, "G2", -1}, std::tuple{2, "G1", 3},
                                  std::tuple{3, "G1", -1}}) {
      CPartGirderRecord g;
      g.Mark = mark;
      g.Floor = floor;
      ASSERT_TRUE(SaveRecord(rs, n, &g));
    }
    CCtrlDBPartSlab slabs;
    slabs.m_strFolder = folder;
    for (auto [n, floor] : {std::pair{2, "3"}, std::pair{1, "*"}}) {
      CPartSlabRecord s;
      s.Mark = "S'1";
      s.Floor = floor;
      ASSERT_TRUE(SaveRecord(slabs, n, &s));
    }
  }
  CSectionCaches caches;
  caches.LoadGirderSections(folder);
  caches.LoadSlabSections(folder);
  ASSERT_EQ(caches.m_GirderSections.size(), 3u);
  // Girders by type, mark and floor: the common G1 before floor 3's, then G2.
  EXPECT_EQ(caches.m_GirderSections[0].Mark, "G1");
  EXPECT_EQ(caches.m_GirderSections[0].Floor, -1);
  EXPECT_EQ(caches.FindSection("G1", 3, kSectionGirder), 1);
  ASSERT_EQ(caches.m_SlabSections.size(), 2u);
  EXPECT_EQ(caches.m_SlabSections[0].Floor, "*");  // by number
  EXPECT_EQ(caches.FindSection("S'1", 3, kSectionSlab), 1);
  EXPECT_TRUE(caches.m_WallSections.empty());

  caches.LoadAllSections(folder);  // loading again replaces, never appends
  EXPECT_EQ(caches.m_GirderSections.size(), 3u);
  caches.ClearSectionCaches();
  EXPECT_TRUE(caches.m_GirderSections.empty());
  EXPECT_TRUE(caches.m_SlabSections.empty());
}

// A table that cannot be read, or a section holding a damaged value, is never taken for no
// section or a size of 0: every reader that takes a section's values is told which sections,
// mark, table, column and file (FindReadSection), while the other sections of a table read whole
// are found as before.
TEST(SectionCaches, WhatCannotBeReadIsToldByEveryReaderNamingItsTableAndFile) {
  struct Case {
    const char* name;
    std::string sql;
    const char* mark;                // looked up on floor 3
    std::vector<std::string> told;   // parts of the fault; none: found, and read
  };
  const Case cases[] = {
      {"a damaged depth", "UPDATE [PartGirder] SET [SizeY0] = 'abc' WHERE [Mark] = 'G2'", "G2",
       {"梁断面 G2（[PartGirder]）を読めません。", "の列 [SizeY0] の値が壊れています（整数ではありません）"}},
      {"another section of the table", "UPDATE [PartGirder] SET [SizeY0] = 'abc' WHERE [Mark] = 'G2'",
       "G1", {}},
      {"a damaged floor", "UPDATE [PartGirder] SET [Floor] = 'abc' WHERE [Mark] = 'G2'", "G1",
       {"梁断面（[PartGirder]）を読めません。", "の列 [Floor] の値が壊れています"}},
      {"a table lost", "DROP TABLE [PartGirder]", "G1",
       {"梁断面（[PartGirder]）を読めません。", "表 [PartGirder] がありません。"}},
      {"no mark", "DROP TABLE [PartGirder]", "", {}},
      {"another program's lock", "", "G1", {"梁断面（[PartGirder]）を読めません。", kReasonBusy}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectFixture project;
    const std::string& folder = project.ProjectFolder();
    {
      CCtrlDBPartGirder rs;
      rs.m_strFolder = folder;
      for (auto [n, mark] : {std::pair{1, "G1"}, std::pair{2, "G2"}}) {
        CPartGirderRecord g;
        g.Mark = mark;
        g.Floor = -1;
        g.SizeY[0] = 700;
        ASSERT_TRUE(SaveRecord(rs, n, &g));
      }
    }
    const auto db = CDbConnection::Get(project.ProjectDb());
    sqlite3* other = nullptr;
    if (c.sql.empty()) {
      db->SetBusyTimeout(50);
      ASSERT_EQ(sqlite3_open(project.ProjectDb().c_str(), &other), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    } else {
      db->Exec(c.sql);
    }
    CSectionCaches caches;
    caches.LoadGirderSections(folder);
    if (other) {
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
      db->SetBusyTimeout(CDbConnection::kBusyTimeoutMs);
    }
    try {
      const int i = caches.FindReadSection(c.mark, 3, kSectionGirder);
      EXPECT_TRUE(c.told.empty()) << "read without a fault";
      if (*c.mark) {
        ASSERT_GE(i, 0);
        EXPECT_EQ(caches.m_GirderSections[static_cast<std::size_t>(i)].SizeY[0], 700);
      } else {
        EXPECT_EQ(i, -1);
      }
    } catch (const CSettingUnreadable& e) {
      ASSERT_FALSE(c.told.empty()) << e.what();
      for (const std::string& part : c.told)
        EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << part << " in " << e.what();
      EXPECT_NE(std::string(e.what()).find(project.ProjectDb()), std::string::npos) << e.what();
    }
    CDbConnection::ReleaseAll();
  }
}

}  // namespace
