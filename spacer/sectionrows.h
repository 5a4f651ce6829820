#pragma once
// The section rows of the spacer program's five section lists (footing bases, columns, girders,
// slabs, walls): one row of texts per section of the project's section register, with the
// dimensions the take-off needs derived from the stored section. The rows are what the list
// dialogs show and edit (pile marks and depths of footings, deleted rows) and what the take-off
// reads, column by column, with the leading-digit reading of `ReadLeadingNumber`.
//
// Rows live only in memory: the sections are read again at every load, with the loaded defaults
// (pile present, depth 100). Nothing here writes the project database.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/footingtables.h"
#include "common/db/sectiontables.h"

// The member types of the section lists and the take-off, in the summary's button order.
enum ESpacerPartType : int {
  kSpacerTypeBase = 0,
  kSpacerTypeColumn = 1,
  kSpacerTypeGirder = 2,
  kSpacerTypeSlab = 3,
  kSpacerTypeWall = 4,
};
inline constexpr int kSpacerPartTypeCount = 5;

using CSectionRow = std::vector<std::string>;

struct CSectionColumn {
  const char* Title;
  int Width;  // list pixels; 5 marks a hidden code column
};

// The columns of the list of `partType` (0..4); empty outside.
const std::vector<CSectionColumn>& SectionColumns(int partType);
// The dialog caption of the list of `partType` ("ベース断面一覧" ...); empty outside 0..4.
const char* SectionListTitle(int partType);

// Columns the take-off reads.
namespace sectioncol {
inline constexpr int kMark = 1;
inline constexpr int kFloor = 2;  // floor index as text, -1 = every floor
// Footing list.
inline constexpr int kBaseX = 6, kBaseY = 7, kBaseHeight = 8, kBaseSkirt = 9;
inline constexpr int kBasePile = 11, kBasePileText = 12, kBasePileDepth = 13;
// Column list.
inline constexpr int kColumnX = 8, kColumnY = 9;
// Girder list.
inline constexpr int kGirderType = 4, kGirderWidth = 8, kGirderDepth = 9, kGirderSecondLayer = 10;
// Slab and wall lists.
inline constexpr int kSlabType = 4, kSlabSW = 6, kSlabThickness = 8;
inline constexpr int kWallType = 4, kWallSW = 6, kWallThickness = 8;
}  // namespace sectioncol

// The text read as a number the way the C library's atol does: leading blanks, an optional sign,
// then the digits up to the first other character; 0 when there are none. Held at the int32
// range instead of overflowing.
std::int32_t ReadLeadingNumber(const std::string& text);

// The rows of one section, as the lists show them.
CSectionRow BaseSectionRow(const CPartBaseRecord& section);
CSectionRow ChainSectionRow(const CPartChainRecord& section);
CSectionRow GirderSectionRow(const CPartGirderRecord& section);
CSectionRow SlabSectionRow(const CPartSlabRecord& section);
CSectionRow WallSectionRow(const CPartWallRecord& section);

// Reads the section register of `partType` from the project in `projectFolder`, in the lists'
// order (by mark, the floor descending). A project without a database, or an empty folder,
// gives no rows (true). False with `error` set when the register exists but cannot be read; the
// rows are then empty.
bool LoadSectionRows(const std::string& projectFolder, int partType,
                     std::vector<CSectionRow>* rows, std::string* error = nullptr);

// Footing list F1: every selected row with a pile loses it ("0", "無", depth "0"); every other
// one gets a pile with the depth 100 again.
void TogglePile(std::vector<CSectionRow>& rows, const std::vector<int>& selected);
// Footing list F2: every selected row gets a pile with `depth` (mm).
void SetPileDepth(std::vector<CSectionRow>& rows, const std::vector<int>& selected,
                  std::int32_t depth);
// Removes the selected rows (indexes in any order; ones outside the rows are ignored).
void DeleteSectionRows(std::vector<CSectionRow>& rows, std::vector<int> selected);
