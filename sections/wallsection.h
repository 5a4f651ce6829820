#pragma once
// Wall sections ("[PartWall]", PanelSections): the words, list cells and printed row of a wall
// section, and the rules of its editor as plain functions (mark to thickness, single or double
// layer, the pitch and diameter checks, the section that follows a registration).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/db/sectiontables.h"
#include "common/db/settingstables.h"
#include "common/rebar/masterstore.h"
#include "sections/columnsectiontexts.h"
#include "sections/sectionkind.h"

const ISectionKind& WallSectionKind();

// The opening-size split "[ForceTypeIndex]": 0 "全範囲", 1 "1000mm", 2 "1500mm", 3 "2000mm";
// "不明" otherwise.
std::string WallSplitWord(int index);
inline constexpr int kWallSplitCount = 4;
// The range of a top-bar group: 0 "1/2", 1 "1/3", 2 "1/4", 3 "固定"; "不明" otherwise.
std::string WallAnchorWord(int index);
inline constexpr int kWallAnchorCount = 4;

// The index of an opening bar item "[Force<s><k><r>]" in CPartWallRecord::Force: set s (0 main,
// 1 additional), kind k (0 vertical, 1 horizontal, 2 diagonal), range r (0 "未満", 1 "以上").
constexpr int WallForceItem(int set, int kind, int range) { return set * 6 + kind * 2 + range; }

// A distribution-bar group as the list shows it: "D10,13@200", "D13@200", "@200" or "".
std::string WallBarText(int size0, int size1, int pitch);
// The nine cells of one section: number, mark, floor, attribute, layer kind and the four
// distribution-bar groups (vertical outer, vertical inner, horizontal outer, horizontal inner).
// The cells and the printed row show what the calculation lays: a single wall's inner face with
// its top bars, width ties and covering bars are blank whatever is stored (`LaysSecondLayer`,
// the fields `ClearSingleWallFields` clears).
std::vector<std::string> WallSectionCells(const CPartWallRecord& s, const CFloorTable& floors);
// The texts of one section's printed row (32 mm high), positions in 0.1 mm from the row's top.
std::vector<CSectionPrintText> WallSectionPrintTexts(const CPartWallRecord& s,
                                                     const CFloorTable& floors);

// ---- editor rules ----

// The thickness a mark gives: the first run of digits of the mark, times 10 when it is below
// 100 (W18 -> 180, W250 -> 250, W-150A -> 150); nullopt for a mark without digits. A run too
// long for a number is held at the largest one.
std::optional<std::int32_t> WallThicknessFromMark(std::string_view mark);

// The width ties (diameter, horizontal pitch, vertical pitch) for a layer kind: a single wall
// ([SW] 1) has none; a double wall without any gets 10 @1000 x 1000; otherwise they stay. The
// editor gives the default to a new section and to a switch from single to double, never to a
// stored section: one saved without ties (0, 0, 0) opens without them.
std::array<std::int32_t, 3> WallTiesFor(int sw, const std::array<std::int32_t, 3>& ties);
void ApplyWallTies(CPartWallRecord& r);

// A distribution-bar group: direction (0 vertical, 1 horizontal) and face (0 outer, 1 inner).
struct CWallBarGroup {
  int direction = 0;
  int face = 0;
  bool operator==(const CWallBarGroup&) const = default;
};
// The first group whose pitch is refused by the pitch window, looked at in the order inner
// horizontal, outer horizontal, inner vertical, outer vertical; nullopt when all pass.
std::optional<CWallBarGroup> FirstRefusedWallPitch(const CPartWallRecord& r);

inline constexpr char kMsgWallSizeBars[] = "径入力ミス！(縦筋・横筋)";
inline constexpr char kMsgWallSizeTop[] = "径入力ミス！(トップ筋)";
inline constexpr char kMsgWallSizeForce[] = "径入力ミス！(補強筋)";
inline constexpr char kMsgWallSizeCover[] = "径入力ミス！(かぶせ)";
inline constexpr char kMsgWallSizeTie[] = "径入力ミス！(巾止)";
// The message of the first diameter the size master does not offer (`isSize` answers for one
// diameter), checked in the order: distribution bars, top bars (each horizontal group before
// the vertical one of the same number), opening bars (those from the split on only with a
// split, as the wall program reads them), covering bars, width ties. Empty when every diameter
// passes.
std::string WallDiameterError(const CPartWallRecord& r, const std::function<bool(int)>& isSize);

// The section shown after section `saved` was registered: `next` as loaded (`loaded` true), or
// a new section numbered saved.RcdNo + 1 that carries only the width ties of `saved`.
CPartWallRecord WallSectionAfterSave(const CPartWallRecord& saved, const CPartWallRecord& next,
                                     bool loaded);
