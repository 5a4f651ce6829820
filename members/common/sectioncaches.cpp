/*
 * Keeps the wall, slab, girder and column sections of a project in memory and finds them by mark
 * and floor. Loading does not raise database errors but records them beside the cache, for a whole
 * table or for single rows. FindSection ignores that record, while FindReadSection raises it when
 * the answer would depend on it. The damage entries are keyed by position in the cache, so the two
 * must be filled and cleared together.
 */
#include "members/common/sectioncaches.h"

#include <cstdlib>
#include <utility>

#include "common/db/loggedmembers.h"
#include "common/db/takeoffsettings.h"

namespace {

// The sections of each cache as the user is told them, and their table.
struct CCacheName {
  const char* what;
  const char* table;
};
// Indexed by section kind, so the order here must follow the values of ESectionCacheKind; a swap
// would make messages name the wrong table.
constexpr CCacheName kCacheNames[] = {
    {"梁断面", "[PartGirder]"}, {"壁断面", "[PartWall]"}, {"床断面", "[PartSlab]"},
    {"柱断面", "[PartChain]"}};

template <class Rs, class Record>
void LoadCache(ESectionCacheKind kind, const std::string& folder, const char* sort,
               const std::vector<std::string>& keys, std::vector<Record>& cache,
               CSectionCaches::CSectionDamage& damage) {
  cache.clear();
  damage = {};
  Rs rs;
  rs.m_strFolder = folder;
  rs.m_strSort = sort;
  auto take = [&] {
    Record record;
    rs.GetRecord(record);
    cache.push_back(std::move(record));
  };
  try {
    // A damaged row is still added, so its mark can be found and the lookup can report it instead
    // of falling back to another entry. It is added first because its position is then size() - 1,
    // which is 0 for the first row.
    rs.ScanRows(take, keys, [&](const CDamagedDataException& e) {
      take();
      damage.Entries.emplace(cache.size() - 1, e);
    });
  } catch (const CDBException& e) {
    // Another program's lock, a table lost, a read error of the disk, a damaged mark or floor:
    // no section of the table can be told, so none is kept and every reader tells why.
    cache.clear();
    damage.Entries.clear();
    const CCacheName& name = kCacheNames[kind];
    damage.Table = TableUnreadableMessage(name.what, rs.GetDefaultConnect(), e, name.table);
  }
}

// Section lookup over one cache: among entries with the mark, one for exactly the floor wins
// (the last such), else the first one for every floor.
template <class Record, class FloorOf>
int FindIn(const std::vector<Record>& cache, const std::string& mark, int floor,
           FloorOf floorOf) {
  // Cache order decides between equals, so the sort given at loading matters. For one mark with
  // entries every floor, 3, every floor, 3 at positions 0 to 3, floor 3 gives 3 and floor 5 gives
  // 0.
  int result = -1;
  for (size_t i = 0; i < cache.size(); ++i) {
    if (cache[i].Mark != mark) continue;
    const auto [everyFloor, value] = floorOf(cache[i]);
    if (everyFloor) {
      // The test for -1 also keeps an exact match found earlier from being replaced by a later
      // entry for every floor.
      if (result == -1) result = static_cast<int>(i);
    } else if (value == floor) {
      result = static_cast<int>(i);
    }
  }
  return result;
}

}  // namespace

void CSectionCaches::LoadWallSections(const std::string& folder) {
  LoadCache<CCtrlDBPartWall>(kSectionWall, folder, "[RcdNo]", {"[Mark]", "[FloorIndex]"},
                             m_WallSections, m_SectionDamage[kSectionWall]);
}

void CSectionCaches::LoadSlabSections(const std::string& folder) {
  LoadCache<CCtrlDBPartSlab>(kSectionSlab, folder, "[RcdNo]", {"[Mark]", "[Floor]"},
                             m_SlabSections, m_SectionDamage[kSectionSlab]);
}

void CSectionCaches::LoadGirderSections(const std::string& folder) {
  LoadCache<CCtrlDBPartGirder>(kSectionGirder, folder, "[Type],[Mark],[Floor]",
                               {"[Mark]", "[Floor]"}, m_GirderSections,
                               m_SectionDamage[kSectionGirder]);
}

void CSectionCaches::LoadColumnSections(const std::string& folder) {
  LoadCache<CCtrlDBPartChain>(kSectionColumn, folder, "[RcdNo]", {"[Mark]", "[Floor]"},
                              m_ColumnSections, m_SectionDamage[kSectionColumn]);
}

void CSectionCaches::LoadAllSections(const std::string& folder) {
  // LoadCache catches database errors table by table, so one unreadable table does not keep the
  // others from loading.
  LoadWallSections(folder);
  LoadSlabSections(folder);
  LoadGirderSections(folder);
  LoadColumnSections(folder);
}

void CSectionCaches::ClearSectionCaches() {
  m_SectionDamage = {};
  m_WallSections.clear();
  m_SlabSections.clear();
  m_GirderSections.clear();
  m_ColumnSections.clear();
}

int CSectionCaches::FindSection(const std::string& mark, int floor, int kind) const {
  // Entries that are neither for every floor nor for this one never match.
  auto number = [](int f) { return std::pair<bool, int>{f == -1, f}; };
  switch (kind) {
    case kSectionGirder:
      return FindIn(m_GirderSections, mark, floor,
                    [&](const CPartGirderRecord& r) { return number(r.Floor); });
    case kSectionWall:
      return FindIn(m_WallSections, mark, floor,
                    [&](const CPartWallRecord& r) { return number(r.FloorIndex); });
    case kSectionSlab:
      return FindIn(m_SlabSections, mark, floor, [](const CPartSlabRecord& r) {
        // Slab floors are stored as text: "*" stands for every floor, and "3" is compared as the
        // number 3.
        if (r.Floor == "*") return std::pair<bool, int>{true, -1};
        return std::pair<bool, int>{false, std::atoi(r.Floor.c_str())};
      });
    case kSectionColumn:
      return FindIn(m_ColumnSections, mark, floor,
                    [&](const CPartChainRecord& r) { return number(r.Floor); });
    default: return -1;
  }
}

int CSectionCaches::FindReadSection(const std::string& mark, int floor, int kind) const {
  // An empty mark asks for no section, so it gives -1 even when the table could not be read.
  if (mark.empty() || kind < 0 || kind >= static_cast<int>(m_SectionDamage.size())) return -1;
  const CSectionDamage& damage = m_SectionDamage[static_cast<std::size_t>(kind)];
  // Checked before the search: the cache of an unreadable table is empty, and -1 would pass for a
  // mark that is not registered.
  if (!damage.Table.empty()) throw CSettingUnreadable(damage.Table);
  const int i = FindSection(mark, floor, kind);
  // Only damage to the entry actually chosen raises; damaged rows elsewhere in the table do not
  // disturb this lookup.
  if (const CDamagedDataException* e = damage.Of(i)) {
    const CCacheName& name = kCacheNames[kind];
    throw CSettingUnreadable(TableUnreadableMessage(
        (std::string(name.what) + " " + ShownName(mark)).c_str(), e->m_strFile, *e, name.table));
  }
  return i;
}
