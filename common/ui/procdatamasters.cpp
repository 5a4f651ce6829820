/*
 * Takes a snapshot of the loaded masters and answers lookups by code from it. The tables are
 * copied, so later changes in the store don't reach it, while the catalogue is only pointed to and
 * must outlive it. Lookups scan in table order and take the first match; a missing code gives an
 * empty text, 0 or -1 instead of an error, so ProcDataCheckRow can build a row from a line with
 * unknown codes.
 */
#include "common/ui/procdatamasters.h"

#include <algorithm>

#include "common/db/procdata.h"
#include "common/rebar/masterstore.h"

CProcDataMasters ProcDataMastersOf(const CMasterStore& store, const CShapeCatalogue* catalogue) {
  CProcDataMasters m;
  m.Catalogue = catalogue;
  // Each count is clamped to its array's size before it is used as an end pointer, so a negative
  // count copies nothing and one too large stops at the array's end.
  m.Parts.assign(store.m_Parts, store.m_Parts + std::clamp(store.m_nPartCount, 0, kMaxParts));
  m.Materials.assign(store.m_Materials,
                     store.m_Materials + std::clamp(store.m_nMaterialCount, 0, kMaxMaterials));
  m.Sizes.assign(store.m_Sizes, store.m_Sizes + std::clamp(store.m_nSizeCount, 0, kMaxSizes));
  // Bounded by both sizes; floors for which the store has no name keep an empty text.
  for (int i = 0; i < kProcDataFloorNames && i < static_cast<int>(store.m_FloorNames.size()); ++i)
    m.FloorNames[i] = store.m_FloorNames[i];
  return m;
}

// Unlike the other lookups this takes a position in the array, not a code to search for.
std::string CProcDataMasters::FloorName(int floor) const {
  if (floor < 0 || floor >= kProcDataFloorNames) return {};
  return FloorNames[floor];
}

std::string CProcDataMasters::PartName(int code) const {
  for (const CPartInfoEntry& part : Parts)
    if (part.Code == code) return part.PartName;
  return {};
}

std::string CProcDataMasters::MaterialName(int code) const {
  for (const CMatrialEntry& material : Materials)
    if (material.Code == code) return material.MatrialName;
  return {};
}

std::string CProcDataMasters::SizeName(int code) const {
  for (const CSizeEntry& size : Sizes)
    if (size.Code == code) return size.Name;
  return {};
}

std::int32_t CProcDataMasters::Diameter(int sizeCode) const {
  for (const CSizeEntry& size : Sizes)
    if (size.Code == sizeCode) return size.Value;
  return 0;
}

std::int32_t CProcDataMasters::SizeCodeForDiameter(int diameter, int seriesType) const {
  // The series is told by the lowest code allowed. If diameter 13 has the codes 5 and 2005, in
  // that order, seriesType -1 finds 5 and seriesType 1 skips it and finds 2005.
  const int lowest = seriesType == 1 ? 2001 : seriesType == 2 ? 3001 : 0;
  for (const CSizeEntry& size : Sizes)
    if (size.Value == diameter && size.Code >= lowest) return size.Code;
  return -1;
}

std::vector<std::string> ProcDataCheckRow(const CProcDataMasters& masters,
                                          const CProcDataRecord& line) {
  const std::string number = LineNumberText(line.RcdNo, kListLineNumberDigits);
  auto n = [](std::int32_t value) { return std::to_string(value); };
  // The place in this list is the column number, from the line number at 0 to the group at 15, so
  // a text added or moved here shifts the columns after it and must agree with
  // kProcDataCheckColumns.
  return {number,
          masters.FloorName(line.FloorIndex),
          masters.PartName(line.PartCode),
          line.Mark,
          line.PartName,
          n(line.TypeCode),
          masters.MaterialName(line.MatrialCode),
          masters.SizeName(line.SizeCode),
          n(line.TotalLength),
          n(line.Piece),
          n(line.Multiple),
          n(line.SumPiece),
          n(line.PressJointCount),
          n(line.WeldCount),
          n(line.CutCount),
          line.Group};
}
