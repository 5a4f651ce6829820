#pragma once
// What the fabrication-detail dialogs show a line with: the masters of the member program that
// opened them (bending shapes, member kinds, grades, bar sizes, floor names), and the texts and
// codes worked out from them. Plain C++, so the rules are tested without windows; every member
// program fills one CProcDataMasters from its own loaded tables.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/rebar/procdatarecord.h"

class CMasterStore;
class CShapeCatalogue;

inline constexpr int kProcDataFloorNames = 51;  // floors 0..50

struct CProcDataMasters {
  const CShapeCatalogue* Catalogue = nullptr;  // not owned; null = no shapes to choose
  std::vector<CPartInfoEntry> Parts;           // member kinds in code order (at most 100 shown)
  std::vector<CMatrialEntry> Materials;        // grades in table order (at most 20 shown)
  std::vector<CSizeEntry> Sizes;               // bar sizes in table order
  std::array<std::string, kProcDataFloorNames> FloorNames{};

  std::string FloorName(int floor) const;  // empty outside 0..50
  std::string PartName(int code) const;    // empty when no loaded kind has the code
  std::string MaterialName(int code) const;
  std::string SizeName(int code) const;
  // The diameter (mm) of a size code, 0 when no loaded size has it.
  std::int32_t Diameter(int sizeCode) const;
  // The code of the first loaded size with this diameter: any series (seriesType -1 or 0), the
  // second series (1: codes from 2001) or the third (2: codes from 3001); -1 when none.
  std::int32_t SizeCodeForDiameter(int diameter, int seriesType = -1) const;
};

// The masters of a member program's store and its shape catalogue (not owned): member kinds,
// grades and sizes as loaded, the display names of floors 0..50.
CProcDataMasters ProcDataMastersOf(const CMasterStore& store, const CShapeCatalogue* catalogue);

// The 16 texts of a line in the check list, column 0 ("No.") to 15 ("グループ名称").
inline constexpr int kProcDataCheckColumns = 16;
std::vector<std::string> ProcDataCheckRow(const CProcDataMasters& masters,
                                          const CProcDataRecord& line);
