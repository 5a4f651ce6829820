#pragma once
// The member kinds ("[PartCode]" of "[ProcData]") under which each member program's batch form
// ("X.EXE 1") books its lines. A batch runs without the extension settings (they hold for one
// interactive run of a program and are never stored), so its lines carry only these kinds: the
// footing program's kFootingPartCode, the footing-column program's kPedestalPartCode, the column
// program's kColumnPartCode and its threaded bars, the girder program's kinds by girder kind
// with their threaded and extra-thickness bars, the slab program's `SlabPartCode` over every
// section type, and the wall program's kWallPartCode. The calculation run empties the earlier
// lines of the programs it is to run by these kinds, and keeps the lines of every other kind.
#include <cstdint>
#include <vector>

#include "common/db/loggedmembers.h"

const std::vector<std::int32_t>& BatchLineKinds(EMemberProgram program);
