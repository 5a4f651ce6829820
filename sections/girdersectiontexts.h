#pragma once
// The words and texts of girder sections in BeamSections: list cells, the printed row, and the
// two material lists of the girder editor (the full list of grades and the main-bar list, which
// holds only the grades of Type 0).
#include <string>
#include <vector>

#include "common/db/sectiontables.h"
#include "common/rebar/masterstore.h"

// "[Type]": 0 "基礎梁", 1 "基礎小梁", 2 "梁", 3 "小梁"; empty otherwise.
std::string GirderAttributeWord(int type);
// Stirrup shape 0..9 as the register names them ("ﾀｶﾞ型Ⅰ" .. "打継型Ⅱ(2回)"); "不明" otherwise.
std::string GirderStirrupShapeWord(int shape);
// The ten stirrup shapes as the editor's list names them.
const std::vector<std::string>& GirderStirrupShapeList();

// The series letter of a bar of material `index` (full list, counting from 1; 0 takes the first
// grade): the grade's Type 0 "D", 1 "U", 2 "S". Empty for another Type, an index past the
// loaded grades, or no grade at all. `fullWidth` gives the editor's letters "Ｄ", "Ｕ", "Ｓ".
std::string GirderSeriesLetter(int index, const CMasterStore& masters, bool fullWidth = false);

// The main-bar material is stored as a position in the main-bar list (0 "仕様準拠", then the
// Type 0 grades in table order). Its index in the full list of grades (counting from 1): 0 for
// position 0, -1 when the list has no such position.
int GirderMainMaterialIndex(int position, const CMasterStore& masters);

// The nine cells of one section after its number: mark, floor, sizes, main bar, main-bar
// counts of position 0, attribute, stirrup, stirrup shape (the number is the first cell).
std::vector<std::string> GirderSectionCells(const CPartGirderRecord& s, const CMasterStore& masters);

// A text of a printed row: left edge (or centre) `x` from the left margin, top `y` from the
// row's top (0.1 mm), font height (0.1 mm: 40 or 80).
struct CGirderPrintText {
  int x = 0;
  int y = 0;
  int font = 40;
  std::string text;
  bool centred = false;
  bool operator==(const CGirderPrintText&) const = default;
};

// The texts of one section's printed row (36 mm high). Each layer prints its own diameter, and
// the main-bar material prints the grade of its main-bar list position.
std::vector<CGirderPrintText> GirderSectionPrintTexts(const CPartGirderRecord& s,
                                                      const CMasterStore& masters);
