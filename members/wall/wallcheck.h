#pragma once
// The plausible ranges (`common/rebar/plausible.h`) of a wall registration with its openings and
// of a wall section, and the bar counts a wall's pitches would lay. The registration dialog
// refuses a value out of range when its field is left and again at 登録, 描画確認 and 計算; the
// batch fails the member with the reason ("計算失敗[n] <reason>") and calculates nothing. A
// message names the field by its label in the registration dialog or the section editor (the
// dialog and the batch's log rows alike), or by its "[SingleWall]" column where asked.
#include <cstdint>
#include <string>

#include "common/db/sectiontables.h"
#include "common/db/walltables.h"

struct CWallBarTables;

enum class EWallNames { Column, Label };

// The first value out of range, with the control of the registration dialog that shows it
// (0 when the dialog shows none): empty Why when every value fits.
struct CWallFault {
  std::string Why;
  int ControlId = 0;
};

// The names of one opening's values in a message.
struct CWallOpeningNames {
  std::string Width, Height, Horiz, Vert, Type;
};
// Opening `index` (from 0) by its "[SingleWallOpening]" columns ("[Width](1)") or by the opening
// list's column titles ("開口1 開口幅").
CWallOpeningNames WallOpeningNames(int index, EWallNames names);

// One opening: sizes and positions 0..100,000 mm, mode 0 or 1, and within its wall: the
// horizontal extent within the span, the vertical extent within the clear height (a mode-1
// opening follows the storey height, so only its lower edge is held to the wall). A span or
// clear height of 0 or less (not known yet) holds nothing to the wall.
std::string CheckWallOpening(const CWallOpeningEntry& opening, std::int64_t span,
                             std::int64_t clearHeight, const CWallOpeningNames& names);

// The clear height Hc of a registration (storey height + upper level - upper thickness - lower
// level), worked out wide.
std::int64_t WallClearHeight(const CSingleWallRecord& wall);

// The registration field by field in the order the dialog shows them: floor 0..50, multiple,
// storey height, span, member thicknesses and levels, the clear height, the anchorage kinds of
// their lists, the end details, "[OpenCount]" 0..20 and the openings up to it.
CWallFault CheckWallRegistration(const CSingleWallRecord& wall, EWallNames names);
// The one field of the registration dialog the user leaves (its control id: 1008 multiple,
// 1016 / 1020 the member thickness their marks give, 1017 / 1026 levels, 1018 storey height,
// 1029 span), named by its label; empty for any other id.
std::string CheckWallField(const CSingleWallRecord& wall, int controlId);
// The end detail of the left (0) or right (1) end: side width and diameter (0: not used), bar
// count and pitch (not below the diameter where it sets a second pair of bars apart), with the
// detail dialog's field (1040, 1042, 1041, 1043). Labels are the
// detail dialog's own, after "左定着基準の詳細設定 " / "右定着基準の詳細設定 " (none for an end
// below 0: the detail dialog itself).
CWallFault CheckWallDetail(const CWallDetailEntry& detail, EWallNames names, int end);

// A main or top bar pitch that would lay more bars over its wall than a list of the work area
// holds (1,000): the pitch named by its label with the count it would give.
std::string CheckWallPitches(const CSingleWallRecord& wall, const CPartWallRecord& section);

// The registration, the section (`CheckWallSection`, common/rebar/membercheck.h) and the
// pitches, in this order, by the labels of the registration dialog and the section editor: what
// the batch and the calculation refuse before laying a wall out.
std::string CheckWallInput(const CSingleWallRecord& wall, const CPartWallRecord& section);
// The same with the section's own reason (`CheckWallSection` of `section`) already known, as a
// batch checks each section once for the walls that share it.
std::string CheckWallInput(const CSingleWallRecord& wall, const CPartWallRecord& section,
                           const std::string& sectionFault);

// After the layout: a list of the work area that is full (its further bars would have been
// dropped), named with the fields (by their labels) that lay it; empty when every list kept all
// its bars.
std::string FullWallList(const CWallBarTables& tables);
