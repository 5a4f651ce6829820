#include "members/common/sectioncaches.h"

#include <cstdlib>
#include <utility>

#include "common/db/recordops.h"

namespace {

template <class Rs, class Record>
void LoadCache(const char* table, const std::string& folder, const char* sort,
               std::vector<Record>& cache) {
  cache.clear();
  rbdb::ReadOrSkip(table, [&] {
    Rs rs;
    rs.m_strFolder = folder;
    rs.m_strSort = sort;
    CRecordsetOpen<Rs> open(rs);
    cache.reserve(static_cast<size_t>(rs.GetRecordCount()));
    for (; !rs.IsEOF(); rs.MoveNext()) {
      Record record;
      rs.GetRecord(record);
      cache.push_back(std::move(record));
    }
  });
}

// Section lookup over one cache: among entries with the mark, one for exactly the floor wins
// (the last such), else the first one for every floor.
template <class Record, class FloorOf>
int FindIn(const std::vector<Record>& cache, const std::string& mark, int floor,
           FloorOf floorOf) {
  int result = -1;
  for (size_t i = 0; i < cache.size(); ++i) {
    if (cache[i].Mark != mark) continue;
    const auto [everyFloor, value] = floorOf(cache[i]);
    if (everyFloor) {
      if (result == -1) result = static_cast<int>(i);
    } else if (value == floor) {
      result = static_cast<int>(i);
    }
  }
  return result;
}

}  // namespace

void CSectionCaches::LoadWallSections(const std::string& folder) {
  LoadCache<CCtrlDBPartWall>("[PartWall]", folder, "[RcdNo]", m_WallSections);
}

void CSectionCaches::LoadSlabSections(const std::string& folder) {
  LoadCache<CCtrlDBPartSlab>("[PartSlab]", folder, "[RcdNo]", m_SlabSections);
}

void CSectionCaches::LoadGirderSections(const std::string& folder) {
  LoadCache<CCtrlDBPartGirder>("[PartGirder]", folder, "[Type],[Mark],[Floor]",
                               m_GirderSections);
}

void CSectionCaches::LoadColumnSections(const std::string& folder) {
  LoadCache<CCtrlDBPartChain>("[PartChain]", folder, "[RcdNo]", m_ColumnSections);
}

void CSectionCaches::LoadAllSections(const std::string& folder) {
  LoadWallSections(folder);
  LoadSlabSections(folder);
  LoadGirderSections(folder);
  LoadColumnSections(folder);
}

void CSectionCaches::ClearSectionCaches() {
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
        if (r.Floor == "*") return std::pair<bool, int>{true, -1};
        return std::pair<bool, int>{false, std::atoi(r.Floor.c_str())};
      });
    case kSectionColumn:
      return FindIn(m_ColumnSections, mark, floor,
                    [&](const CPartChainRecord& r) { return number(r.Floor); });
    default: return -1;
  }
}
