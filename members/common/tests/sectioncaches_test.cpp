// The section caches the girder and wall programs share: what each load keeps, in which order,
// and which entry a mark and floor find.
#include <gtest/gtest.h>

#include "common/db/sectionops.h"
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

}  // namespace
