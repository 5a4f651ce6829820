#pragma once
// FootingSections' kind: footing sections "[PartBase]" with their bar rows "[PartBaseDetail]".
// The list cells, the texts of a printed row and the shape words, as plain functions.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/footingtables.h"
#include "common/rebar/masterstore.h"
#include "sections/sectionkind.h"

const ISectionKind& FootingSectionKind();

// Plan shape 0 "三角形" .. 8 "布基礎"; "形状不明" otherwise.
std::string FootingShapeWord(int typeIndex);

// The nine cells of one section: number ("%04d"), mark, floor, shape, sizes ("1200×1500",
// stopping at the first size below 1), height, base bars (first setting of side a's entry of
// group 0), skirt bars, erection bars. `baseBar` is that entry (all 0 when it has no row).
std::vector<std::string> FootingSectionCells(const CPartBaseRecord& s,
                                             const CPartBaseDetailEntry& baseBar,
                                             const CFloorTable& floors);

// A text of a printed register row: left edge or centre `x` from the left margin, top `y` from
// the row's top (0.1 mm), the font height (0.1 mm: 40 or 80).
struct CFootingPrintText {
  int x = 0;
  int y = 0;
  int font = 40;
  bool centred = false;
  std::string text;
  bool operator==(const CFootingPrintText&) const = default;
};

// The texts of one section's printed row (12 mm high).
std::vector<CFootingPrintText> FootingSectionPrintTexts(const CPartBaseRecord& s,
                                                        const CFloorTable& floors);

// Every section by ascending number (the head only) with side a's base-bar entry of each, the
// bar rows read in one pass. Raises CDBException.
struct CFootingListSection {
  CPartBaseRecord Section;
  CPartBaseDetailEntry BaseBar;
};
std::vector<CFootingListSection> LoadFootingListSections(const std::string& projectFolder);
