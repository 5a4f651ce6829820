#pragma once
// DeckSections' kind: slab sections "[PartSlab]", each with its additional bars in
// "[PartSlabSub]", which copy and delete carry or remove together with the section.
#include "sections/sectionkind.h"

const ISectionKind& SlabSectionKind();
