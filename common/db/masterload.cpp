/*
 * Loads master tables into vectors or a floor table, with one handling of failure for all of them.
 * Each loader sets the folder on a recordset, reads inside ReadSettingOf and passes its own fault
 * text to KeepFirstFault, so several loaders can share one fault string. That string is
 * dereferenced without a check and must not be null.
 */
#include "common/db/masterload.h"

#include <algorithm>

#include "common/db/settingread.h"

namespace {

// The rows `load`(entries, capacity) reads into a table of `capacity` entries of Rs in
// `folder`; none when the table cannot be read, the first such fault kept in `fault`.
template <class Rs, class Entry, class Load>
std::vector<Entry> LoadMasterRows(const std::string& folder, const char* setting, int capacity,
                                  std::string* fault, Load load) {
  // The load writes through a raw pointer, so all the entries it may fill must exist beforehand;
  // the unused ones are cut off afterwards.
  std::vector<Entry> entries(static_cast<std::size_t>(capacity));
  Rs rs;
  rs.m_strFolder = folder;
  int n = 0;
  std::string own;
  // Setting the count to 0 on failure drops rows that were read before the fault.
  if (!ReadSettingOf(rs, setting, &own, [&] { n = load(rs, entries.data(), capacity); })) n = 0;
  KeepFirstFault(*fault, own);
  // The clamp keeps an odd count from the load, negative or above the capacity, from reaching
  // resize.
  entries.resize(static_cast<std::size_t>(std::clamp(n, 0, capacity)));
  return entries;
}

}  // namespace

std::vector<CSizeEntry> LoadSizeMasters(const std::string& programFolder, std::string* fault) {
  return LoadMasterRows<CCtrlDBSizeInfo, CSizeEntry>(
      programFolder, kSettingSizes, kMaxSizes, fault,
      [](CCtrlDBSizeInfo& rs, CSizeEntry* entries, int capacity) {
        return rs.LoadSizes(entries, capacity);
      });
}

std::vector<CMatrialEntry> LoadGradeMasters(const std::string& programFolder,
                                            std::string* fault) {
  return LoadMasterRows<CCtrlDBMatrial, CMatrialEntry>(
      programFolder, kSettingGrades, kMaxMaterials, fault,
      [](CCtrlDBMatrial& rs, CMatrialEntry* entries, int capacity) {
        return rs.LoadMaterials(entries, capacity);
      });
}

std::vector<CPartInfoEntry> LoadPartMasters(const std::string& programFolder,
                                            std::string* fault) {
  return LoadMasterRows<CCtrlDBPartInfo, CPartInfoEntry>(
      programFolder, kSettingParts, kMaxParts, fault,
      [](CCtrlDBPartInfo& rs, CPartInfoEntry* entries, int capacity) {
        return rs.LoadParts(entries, capacity);
      });
}

std::vector<std::pair<std::int32_t, std::int32_t>> LoadStockLengthRows(
    const std::string& programFolder, std::string* fault) {
  CCtrlDBStdStock rs;
  rs.m_strFolder = programFolder;
  rs.m_strSort = "[Length]";
  std::vector<std::pair<std::int32_t, std::int32_t>> rows;
  std::string own;
  if (!ReadSettingOf(rs, kSettingStockLengths, &own, [&] {
        CRecordsetOpen<CCtrlDBStdStock> open(rs);
        for (; open && !rs.IsEOF(); rs.MoveNext()) rows.emplace_back(rs.m_Length, rs.m_Flag);
      }))
    rows.clear();
  // Rows are appended while reading, so a fault halfway would otherwise leave a partial list.
  KeepFirstFault(*fault, own);
  return rows;
}

bool LoadFloorMasters(CFloorTable* floors, const std::string& projectFolder, std::string* fault) {
  // A null table returns false with the fault text untouched, so here false comes without a
  // message.
  if (!floors) return false;
  CCtrlDBFloorInfo rs;
  rs.m_strFolder = projectFolder;
  std::string own;
  const bool read =
      ReadSettingOf(rs, kSettingFloors, &own, [&] { rs.LoadFloors(floors, kMaxFloors); });
  KeepFirstFault(*fault, own);
  // Clears floors filled in before the fault, so the caller never sees a half-read table.
  if (!read) floors->Reset(kMaxFloors);
  return read;
}
