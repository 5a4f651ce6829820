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

