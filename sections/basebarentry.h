#pragma once
// The rules of the footing section's small dialogs, apart from the windows: the bar setting of
// one side (what the fields make of an entry and when the entry counts as in use), the texts
// naming a side, and the seven anchorage values of a section. The sides a plan shape offers are
// FootingShapeSideCount (footingsectionrules.h). Plain C++.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/db/footingtables.h"

// The bar kinds a side setting is opened for.
inline constexpr char kBaseBarKind[] = "ベース筋";
inline constexpr char kSkirtBarKind[] = "袴筋";

// Field limits of a side setting: diameters in mm, counts and pitches (mm).
inline constexpr std::int32_t kBaseBarMaxSize = 99;
inline constexpr std::int32_t kBaseBarMaxCount = 9999;

// The fields of a side setting as read from the dialog: the positions as typed, the numbers
// already checked.
struct CBaseBarFields {
  std::string StartPos0, EndPos0;
  std::int32_t Size0 = 0, Piece0 = 0, Pitch0 = 0;
  std::string StartPos1, EndPos1;
  std::int32_t Size1 = 0, Piece1 = 0, Pitch1 = 0;
};

// A setting is in use when it has a diameter and a count or a pitch; an entry when one of its
// two settings is.
bool IsBaseEntryInUse(const CPartBaseDetailEntry& entry);

// The entry the fields give: positions by their leading digits ("150abc" -> 150, "abc" -> 0),
// the numbers as they are, the used flag by IsBaseEntryInUse. An entry without a usable setting
// is therefore stored as not in use, and the section writes no row for it.
CPartBaseDetailEntry DialogToEntry(const CBaseBarFields& fields);

// "Ａ部" .. "Ｈ部" for the bars along side `side` (groups 0 and 2), "Ａ部直交" .. for those
// across it (groups 1 and 3). Empty outside 0..7.
std::string BaseSideText(int group, int side);

// The hook items of the anchorage, index = the section's AnchTypeIndex.
inline constexpr const char* kAnchorHookItems[] = {"無し", " 90°", "135°", "180°"};

// The anchorage values of a section: normal and eccentric anchorage and the extra length of the
// skirt bars, each a multiple of the bar diameter plus millimetres, and the end hook. The
// defaults are those the anchorage dialog shows before it is given a section.
struct CBaseAnchorValues {
  std::int32_t StdType0 = 20, StdType1 = 0;
  std::int32_t PartialType0 = 20, PartialType1 = 0;
  std::int32_t EdgeLength0 = 15, EdgeLength1 = 0;
  std::int32_t HookIndex = 0;

  static CBaseAnchorValues FromRecord(const CPartBaseRecord& record);
  void ToRecord(CPartBaseRecord* record) const;
  bool operator==(const CBaseAnchorValues&) const = default;
};
