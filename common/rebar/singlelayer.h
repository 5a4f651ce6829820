#pragma once
// What a single-layer section ("[SW]" 1) lays. The section editors disable the fields a single
// layer has no use for (PanelSections: the inner face with its top bars, the width ties and the
// covering bars with their embedment; DeckSections: the lower bars and the lower end
// reinforcement of both sets), but a stored row may still hold values there (an older project, a
// section switched from double). The calculation reads such a section through these, so a single
// wall or slab lays nothing its editor disables, whatever is stored; PanelSections clears the
// same fields when ｼﾝｸﾞﾙ is chosen.
#include "common/db/sectiontables.h"

inline constexpr int kSectionSingleLayer = 1;  // "[SW]": 0 double, 1 single

// Whether a section of layer kind `sw` lays its second layer: the inner or lower face (face 1 of
// the records' bar arrays) with everything that comes with it (a wall's inner top bars, width
// ties and covering bars, a slab's lower end reinforcement), the fields the functions below
// clear. A single section does not; the section lists and printed registers leave those fields
// blank then.
constexpr bool LaysSecondLayer(int sw) { return sw != kSectionSingleLayer; }

// The top-bar groups of a wall's inner face: TopVertical and TopHorizon 2 and 3 (0 and 1 are
// the outer face's).
constexpr bool IsInnerWallTopGroup(int group) { return group >= 2; }

// A single wall's inner-face bars (vertical and horizontal, top bars included: every value of
// their entries), width ties and covering bars with their embedment set to 0; any other section
// is left as it is.
void ClearSingleWallFields(CPartWallRecord& section);
// A single slab's lower bars of both directions and zones and the lower end reinforcement of
// both sets set to 0; any other section is left as it is.
void ClearSingleSlabFields(CPartSlabRecord& section);
