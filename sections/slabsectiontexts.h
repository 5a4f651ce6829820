#pragma once
// The words and texts of slab sections: DeckSections' list cells, the floor name the editor
// shows beside the floor text, and the texts of a printed register row.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/db/sectiontables.h"
#include "common/db/settingstables.h"
#include "sections/columnsectiontexts.h"

// "[Type]": 0 "一般", 1 "耐圧", 2 "土間", 3 "廊下", 4 "ベランダ", 5 "片持"; "不明" otherwise.
std::string SlabAttributeWord(int type);
inline constexpr int kSlabTypeCount = 6;
// "[SW]": 0 "ﾀﾞﾌﾞﾙ", 1 "ｼﾝｸﾞﾙ"; "不明" otherwise.
std::string SlabLayerWord(int sw);

// The floor of a stored floor text: -1 for "*", the number for a whole number 0..50 (blanks
// around it allowed); nullopt for anything else ("abc", "51", "1a", an empty text).
std::optional<int> SlabFloorIndex(std::string_view text);
// "各階共通" for "*", the floor's name for 0..50, "不明" otherwise.
std::string SlabFloorName(std::string_view text, const CFloorTable& floors);

// The nine cells of one section: number, mark, floor, attribute, layers and "D%d-%d@%d" of the
// end group of short top, short bottom, long top and long bottom bars (zeros shown as they are).
// The cells and the printed row show what the calculation lays: a single slab's lower bars and
// lower end reinforcement are blank whatever is stored (`LaysSecondLayer`, the fields
// `ClearSingleSlabFields` clears).
std::vector<std::string> SlabSectionCells(const CPartSlabRecord& s, const CFloorTable& floors);

// The texts of one section's printed row (24 mm high; offsets in 0.1 mm from the left margin and
// the row's top).
std::vector<CSectionPrintText> SlabSectionPrintTexts(const CPartSlabRecord& s,
                                                     const CFloorTable& floors);
