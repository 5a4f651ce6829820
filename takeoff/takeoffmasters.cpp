/*
 * Loads the sizes, grades, member kinds and stock lengths, and finds entries in them by code.
 * LoadTakeoffMasters fills the lists first and the use-flag grid last, because each grid row is
 * placed by looking up its grade, size and length in what was loaded before. Part lookups go
 * through indexes that IndexParts builds, so it has to run again whenever Parts changes.
 */
#include "takeoff/takeoffmasters.h"

#include <limits>

#include <algorithm>

#include "common/db/settingstables.h"
#include "common/db/settingread.h"

int CTakeoffMasters::FindPartIndex(std::int32_t partCode) const {
  // Small codes are answered by the direct table, -1 included, and other codes go to the map. The
  // scan at the end serves a list that has not been indexed.
  if (!m_partByCode.empty() && partCode >= 0 && partCode < kDirectCodes)
    return m_partByCode[static_cast<size_t>(partCode)];
  if (!m_partIndex.empty()) {
    auto it = m_partIndex.find(partCode);
    return it == m_partIndex.end() ? -1 : it->second;
  }
  for (size_t i = 0; i < Parts.size(); ++i)
    if (Parts[i].Code == partCode) return static_cast<int>(i);
  return -1;
}

std::int32_t CTakeoffMasters::GetPartCode(int index) const {
  if (index < 0 || index >= static_cast<int>(Parts.size())) return 0;
  return Parts[static_cast<size_t>(index)].Code;
}

double CTakeoffMasters::GetWeightPerMeter(std::int32_t sizeCode) const {
  // An unknown size weighs 0.0, so the caller gets no other sign that the code was not found.
  for (const auto& s : Sizes)
    if (s.Code == sizeCode) return s.WeightPerMeter;
  return 0.0;
}

int CTakeoffMasters::FindSizeIndex(std::int32_t sizeCode) const {
  for (size_t i = 0; i < Sizes.size(); ++i)
    if (Sizes[i].Code == sizeCode) return static_cast<int>(i);
  return -1;
}

int CTakeoffMasters::FindMaterialIndex(std::int32_t matrialCode) const {
  for (size_t i = 0; i < Materials.size(); ++i)
    if (Materials[i].Code == matrialCode) return static_cast<int>(i);
  return -1;
}

bool CTakeoffMasters::HasModeFlag(std::int32_t partCode) const {
  const int i = FindPartIndex(partCode);
  // An unknown part code counts as having no mode flag.
  return i >= 0 && Parts[static_cast<size_t>(i)].ModeFlag != 0;
}

void CTakeoffMasters::IndexParts() {
  m_partIndex.clear();
  m_partByCode.clear();
  for (size_t i = 0; i < Parts.size(); ++i)
    m_partIndex.emplace(Parts[i].Code, static_cast<int>(i));  // keeps the first of equal codes
  // An index past what the direct table holds leaves the lookups to the map.
  if (Parts.size() > static_cast<size_t>(std::numeric_limits<std::int8_t>::max())) return;
  // Slots without a part stay -1. With at most 127 parts the highest index is 126, which fits the
  // 8-bit slots.
  m_partByCode.assign(static_cast<size_t>(kDirectCodes), -1);
  // Filling from the map, not from Parts, gives both indexes the same winner among equal codes.
  for (const auto& [code, index] : m_partIndex)
    if (code >= 0 && code < kDirectCodes)
      m_partByCode[static_cast<size_t>(code)] = static_cast<std::int8_t>(index);
}

void CTakeoffMasters::FillStockGrid(const std::vector<CStockListRow>& rows) {
  for (const auto& r : rows) {
    const int k = Stock.FindStockLengthIndex(r.Length);
    // A row whose length is not in the stock table has no code to flag and is skipped.
    if (k < 0) continue;
    // An unknown grade or size gives index -1, which Set refuses, so such a row changes nothing.
    Grid.Set(FindMaterialIndex(r.MatrialCode), FindSizeIndex(r.SizeCode), r.MatrialCode,
             r.SizeCode, k, r.Flag);
  }
}

void LoadTakeoffMasters(CTakeoffMasters* m, const std::string& programFolder,
                        const std::string& projectFolder,
                        const std::function<void(EMasterPart)>& beforePart, std::string* fault) {
  if (!m) return;
  *m = CTakeoffMasters{};
  auto next = [&](EMasterPart part) {
    if (beforePart) beforePart(part);
  };

  next(EMasterPart::Sizes);
  m->Sizes = LoadSizeMasters(programFolder, fault);
  next(EMasterPart::Materials);
  m->Materials = LoadGradeMasters(programFolder, fault);
  next(EMasterPart::Parts);
  m->Parts = LoadPartMasters(programFolder, fault);
  m->IndexParts();
  next(EMasterPart::Stock);
  // Must come before FillStockGrid, which turns each row's length into a code of this table.
  m->Stock.Build(LoadStockLengthRows(programFolder, fault));
  {
    CCtrlDBUsingStock rs;
    rs.m_strFolder = projectFolder;
    std::vector<CTakeoffMasters::CStockListRow> rows;
    std::string own;
    // Rows are gathered before the grid is touched, and a failed read discards those already
    // gathered, so the grid is never filled from part of the table.
    if (!ReadSettingOf(rs, kSettingStockInUse, &own, [&] {
          CRecordsetOpen<CCtrlDBUsingStock> open(rs);
          for (; !rs.IsEOF(); rs.MoveNext())
            rows.push_back({rs.m_MatrialCode, rs.m_SizeCode, rs.m_Length, rs.m_Flag});
        }))
      rows.clear();
    // `fault` is dereferenced whether or not the read succeeded, so callers must pass a string.
    KeepFirstFault(*fault, own);
    m->FillStockGrid(rows);
  }
}
