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
#include <string>
#include <vector>

#include "common/db/loggedmembers.h"

const std::vector<std::int32_t>& BatchLineKinds(EMemberProgram program);
// Every kind a program's members claim stored lines under (`CMemberLinesKey::PartCodes`): its
// batch's kinds, and for the girder program also 2905..2908, which a girder run's key claims too.
const std::vector<std::int32_t>& MemberLineKinds(EMemberProgram program);

// The kind family of a "[ProcData]" line: the kinds one member program's members claim lines
// under (MemberLineKinds) share one, the smallest of them (the girder's 1005, the column's 1004,
// the slab's 1002), every other kind is a family of its own. The
// lines' index is kept by family and number ("[ProcData_KindFamily_RcdNo]"): the lines a batch
// writes then go to one place of the index, not to one place per kind, and a recalculation
// reads its kinds' lines through it.
std::int32_t KindFamily(std::int32_t partCode);
// KindFamily over a line's "[PartCode]" as SQL, as the index holds it: a condition on it uses
// the index only when written with this text. A change of the families needs a new index name
// (and the old one among the retired indexes).
const std::string& KindFamilySql();
