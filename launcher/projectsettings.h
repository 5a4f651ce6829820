#pragma once
// The rules behind the launcher's project-settings dialogs, apart from their windows: the row
// texts of the floor and span lists and the clearing of a slot. The registers the dialogs read
// and write are shared by several programs (common/db/projectsettings.h); the dialogs report a
// failed write with rbui::kMsgRegisterFailed and stay open.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/projectsettings.h"
#include "common/db/settingstables.h"

namespace rblaunch {

// ---- floors ----

inline constexpr int kConcreteClassCount = 3;
// The concrete class of a floor; empty for an index outside 0..2.
std::string ConcreteClassText(int index);
// " GL ±" for slot 0, else the index right-aligned in five characters.
std::string FloorSlotLabel(int slot);
// Label, name, level "%6ld mm", concrete class.
std::vector<std::string> FloorRowTexts(const CFloorTable& table, int slot);
// A deleted floor: empty name, level 0, concrete class 1.
void ClearFloor(CFloorTable& table, int slot);
// The plausible range of a slot's "階高/基準" (`common/rebar/plausible.h`), the slot named by its
// label (FloorSlotLabel): slot 0 is the level of the reference against GL (-100,000..100,000
// mm), every other slot a storey height of 0..100,000 mm (0: a floor not used). Empty when it
// fits, else the message naming the field.
std::string CheckFloorLevel(const std::string& label, std::int32_t level);
// The first slot of the table in use whose level does not fit (CheckFloorLevel), else empty.
std::string CheckFloorTable(const CFloorTable& table);

// The integer that leads a text, as the lists show numbers ("  3500 mm" -> 3500); 0 when the
// text does not begin with one.
std::int32_t LeadingInt(const std::string& text);

// ---- spans ----

// "X01".."X51" / "Y01".."Y51".
std::string SpanLabel(int direction, int position);
// Label, name, "開始位置" for position 0 else the length "%6ld mm".
std::vector<std::string> SpanRowTexts(const CSpanTable& table, int direction, int position);
// A span length of 0..100,000 mm (0: no span), the span named by its label (SpanLabel); the
// start position has no length and is not checked. Empty when it fits, else the message naming
// the field.
std::string CheckSpanLength(const std::string& label, std::int32_t length);
// The first span of either direction whose length does not fit (CheckSpanLength), else empty.
std::string CheckSpanTable(const CSpanTable& table);

// ---- general specification ----

// A range whose two diameters are both 0 has no grade (-1).
void ClearGradeOfEmptyRange(CMethodGeneralBlock& block, int range);

}  // namespace rblaunch
