#pragma once
// The words and cell texts of column sections in ColumnSections' list.
#include <string>
#include <vector>

#include "common/db/settingstables.h"
#include "common/db/sectiontables.h"

// "[Type]": 0 "一般", 1 "柱脚", 2 "柱頭"; empty otherwise.
std::string ColumnAttributeWord(int type);
// Series index 0 "D", 1 "U", 2 "S"; empty otherwise.
std::string SeriesLetter3(int series);
// Hoop shape 0..7 ("ﾀｶﾞ型Ⅰ" ..); "不明" otherwise.
std::string HoopShapeWord(int shape);
// -1 "各階共通"; 0..50 "%2d:%s" with the floor's name; "不明" otherwise.
std::string SectionFloorText(int floor, const CFloorTable& floors);

// The ten cells of one section: number, mark, floor, sizes, main bar, main-bar counts,
// attribute, general-part hoop, hoop shape, joint-part hoop.
std::vector<std::string> ColumnSectionCells(const CPartChainRecord& s, const CFloorTable& floors);

#include "common/rebar/masterstore.h"

// A text of a printed register row: its left edge `x` from the left margin and its top `y` from
// the row's top (0.1 mm), the font height (0.1 mm: 40 or 80).
struct CSectionPrintText {
  int x = 0;
  int y = 0;
  int font = 40;
  std::string text;
  bool operator==(const CSectionPrintText&) const = default;
};

// A material index of a hoop or tie (counting from 1 over the loaded grades): its name;
// "仕様準拠" for 0; empty past the table.
std::string SectionMaterialName(int index, const CMasterStore& masters);
// The main-bar material "[MainMatrialYIndex]": the editor stores a position in its list of
// Type 0 grades (counting from 1), so the name is that of the position-th Type 0 grade;
// "仕様準拠" for 0; empty when there is no such grade.
std::string MainBarMaterialName(int position, const CMasterStore& masters);
// Auxiliary tie shape 0 "TYPE-A", 1 "TYPE-B", 2 "TYPE-C"; "不明" otherwise.
std::string TieShapeWord(int shape);

// The texts of one section's printed row (16 mm high).
std::vector<CSectionPrintText> ColumnSectionPrintTexts(const CPartChainRecord& s,
                                                       const CMasterStore& masters);
