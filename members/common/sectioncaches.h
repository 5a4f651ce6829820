#pragma once
// The section caches of the member programs: every row of the section tables, read once at
// start-up and looked up by mark and floor. The girder program keeps all four (its list, its
// span entry and its batch look ends and spans up in them); the wall program keeps the girder
// and slab sections for the storey data of its copy command. A table that could not be read
// and a damaged section are told by each reader that needs them (FindReadSection), and a batch
// refuses on a table its members are calculated from (CGirderApp::UnreadableContext).
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/db/dbexception.h"
#include "common/db/sectiontables.h"

// Cache kinds of FindSection.
enum ESectionCacheKind : int {
  kSectionGirder = 0,
  kSectionWall = 1,
  kSectionSlab = 2,
  kSectionColumn = 3,
};

class CSectionCaches {
 public:
  // Each loader empties its cache and appends every row of its table of the project. Damage is
  // noted in the kind's SectionDamage, never read as 0: a row holding a damaged value is kept
  // (the value cleared) with its damage; a table that cannot be read (another program's lock, a
  // table lost, a read error of the disk), a damaged "[Mark]" or floor, which tells whose
  // section a row is, or a column of the table's first layout missing leaves the cache empty
  // with the table's fault in words. Never a cache taken for one without sections.
  void LoadWallSections(const std::string& projectFolder);    // "[PartWall]" by "[RcdNo]"
  void LoadSlabSections(const std::string& projectFolder);    // "[PartSlab]" by "[RcdNo]"
  void LoadGirderSections(const std::string& projectFolder);  // by "[Type],[Mark],[Floor]"
  void LoadColumnSections(const std::string& projectFolder);  // "[PartChain]" by "[RcdNo]"
  void LoadAllSections(const std::string& projectFolder);     // the four above
  void ClearSectionCaches();

  // The position in the cache of `kind` of the section of `mark` (compared exactly) for
  // `floor`: among the entries with the mark, the last one for exactly the floor, else the
  // first one for every floor (-1; "*" in the slab cache, whose floor text otherwise counts by
  // its leading number, "3F" being floor 3); -1 when none fits. Damage is not looked at: a
  // reader that takes the section's values uses FindReadSection.
  int FindSection(const std::string& mark, int floor, int kind) const;
  // FindSection for a reader that takes the section's values: raises CSettingUnreadable when
  // the cache could not be read (the table's fault: the sections, the table, the file, why) or
  // the section found holds a damaged value (the sections and the mark, the table, the row and
  // the column, the file), so that no value is read as 0 and no section as missing. An empty
  // mark names no section: -1.
  int FindReadSection(const std::string& mark, int floor, int kind) const;

  // The damage a loader met, for a batch to fail the members that use it with it.
  struct CSectionDamage {
    // The whole cache's fault (`TableUnreadableMessage`: "梁断面（[PartGirder]）を読めません。",
    // the file, why and what to do); empty when the table was read.
    std::string Table;
    std::map<std::size_t, CDamagedDataException> Entries;  // by position in the cache
    // The damage of the entry at `index` (FindSection's); none.
    const CDamagedDataException* Of(int index) const {
      const auto at = Entries.find(static_cast<std::size_t>(index));
      return index < 0 || at == Entries.end() ? nullptr : &at->second;
    }
  };
  std::array<CSectionDamage, 4> m_SectionDamage;  // by ESectionCacheKind

  std::vector<CPartSlabRecord> m_SlabSections;
  std::vector<CPartWallRecord> m_WallSections;
  std::vector<CPartChainRecord> m_ColumnSections;
  std::vector<CPartGirderRecord> m_GirderSections;
};
