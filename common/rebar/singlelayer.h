#pragma once
// What a single-layer section ("[SW]" 1) lays. The section editors disable the fields a single
// layer has no use for (PanelSections: the inner face, the width ties and the covering bars
// with their embedment; DeckSections: the lower bars and the lower end reinforcement of both
// sets), but a stored row may still hold values there (an older project, a section switched
// from double). The calculation reads such a section through these, so a single wall or slab
// lays nothing its editor disables, whatever is stored; PanelSections clears the same fields
// when ｼﾝｸﾞﾙ is chosen.
#include "common/db/sectiontables.h"

inline constexpr int kSectionSingleLayer = 1;  // "[SW]": 0 double, 1 single

// A single wall's inner-face bars (vertical and horizontal), width ties and covering bars with
// their embedment set to 0; any other section is left as it is.
void ClearSingleWallFields(CPartWallRecord& section);
// A single slab's lower bars of both directions and zones and the lower end reinforcement of
// both sets set to 0; any other section is left as it is.
void ClearSingleSlabFields(CPartSlabRecord& section);
