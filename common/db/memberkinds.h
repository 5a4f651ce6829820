#pragma once
// The member kinds ("[PartCode]" of "[ProcData]") under which each member program's engine books
// a member's lines: the one home of that fact. A member's key (`CMemberLinesKey::PartCodes`),
// the calculation run's emptying by program, the kind families and the lines' index are all
// derived from it.
//
// Every kind an engine can write, whatever the member's section type or its run's options, is
// its program's (`ProgramLineKinds`): the footing program's kFootingPartCode, the
// footing-column program's kPedestalPartCode, the column program's kColumnPartCode and its
// threaded bars, the girder program's kinds by girder kind with their variant, threaded and
// extra-thickness codes, the slab program's `SlabPartCode` over every section type, split or
// not, and the wall program's kWallPartCode. The extension settings of an interactive run may
// book a range of members under any kind of the member-kind master instead ("仕訳"); that kind
// is a member's own (`MemberLineKinds`), not its program's.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "common/db/loggedmembers.h"

const std::vector<std::int32_t>& ProgramLineKinds(EMemberProgram program);
// The kinds a member's key claims lines under: every kind of its program (a member whose section
// type, threaded bars or options changed still owns its lines of the kinds it wrote before), and
// `bookedAs`, the kind its run books it under, when that is none of them.
std::vector<std::int32_t> MemberLineKinds(EMemberProgram program, std::int32_t bookedAs);

// The kind family of a "[ProcData]" line: a program's kinds (ProgramLineKinds) share one, the
// smallest of them (the girder's 1005, the column's 1004, the slab's 1002), every other kind is
// a family of its own. The lines' index is kept by family and number (`kProcDataFamilyIndex`):
// the lines a batch writes then go to one place of the index, not to one place per kind, and a
// recalculation reads its kinds' lines through it.
std::int32_t KindFamily(std::int32_t partCode);
// Kind codes as the list of an SQL IN: "1004, 1904".
std::string KindListSql(const std::set<std::int32_t>& codes);
// KindFamily over a line's "[PartCode]" as SQL, as the index holds it: a condition on it uses
// the index only when written with this text. A change of the families needs a new index name
// (and the old one among the retired indexes).
const std::string& KindFamilySql();
inline constexpr char kProcDataFamilyIndex[] = "ProcData_Family_RcdNo";
