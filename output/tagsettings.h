#pragma once
// The rules of the two tag settings dialogs (the tag print setting and the tag colours), apart
// from their windows.
#include <cstdint>
#include <string>

#include "common/db/fabtagtables.h"

// The colours the colour lists offer, in the order of their indexes 0..6.
inline constexpr int kTagColorChoices = 7;
extern const char* const kTagColorNames[kTagColorChoices];

// The stored Type of a form (0..2) with its captions and ruled lines.
std::int32_t ComposeTagType(int form, bool captions, bool ruledLines);

// A margin as typed (0.1 mm): leading blanks skipped, an optional sign and the digits up to the
// first other character; no digits read as 0, a negative value as 0 and a value beyond the
// 16-bit column as its largest value (32767).
std::int32_t ParseMarginText(const std::string& text);

// The list entry a stored colour index selects; -1 (no selection) outside 0..6.
int ColorChoiceOfIndex(std::int32_t index);
// The colour index a list stores: its selection, or 0 (black) when nothing is selected.
std::int32_t ColorIndexOfChoice(int choice);
