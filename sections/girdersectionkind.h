#pragma once
// BeamSections' kind of the section register: girder sections "[PartGirder]" with the texts of
// their "[PartGirderStr]" row, which copy and delete carry along.
#include "sections/sectionkind.h"

const ISectionKind& GirderSectionKind();
