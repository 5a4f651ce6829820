#pragma once
// The spiral processing limits as the take-off mode program edits them. Every loaded bar size
// has an entry (its position as Index, then the defaults), overwritten in table order by the
// rows of "[MethodSPR]"; row k belongs to the k-th size with the spiral flag, so only the first
// entries, one per such size, are shown and stored. The joint values are edited once and
// stored in every row.
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/spirallimits.h"

struct CSpiralLimitTable {
  std::vector<CSpiralLimit> Entries;  // one per loaded size
  std::vector<int> SpiralSizes;       // positions in the size list of the sizes with the flag
  // Entry k is shown on line k, beside the name of size SpiralSizes[k].
};

// Entries for `sizes`, then the stored rows (at most one per loaded size) over them. `fault`
// gets kMsgSettingUnreadable when the rows cannot be read (the entries keep the defaults, which
// must not be stored over them).
CSpiralLimitTable LoadSpiralLimitTable(const std::string& projectFolder,
                                       const std::vector<CSizeEntry>& sizes,
                                       std::string* fault);

// The rows to store: one per spiral size, each with the joint values.
std::vector<CSpiralLimit> SpiralRowsToStore(const CSpiralLimitTable& table, std::int32_t jointD,
                                            double addRollCoefficient);
