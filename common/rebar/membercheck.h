#pragma once
// The plausible-range checks (`plausible.h`) of each registration and section record, field by
// field in the order a dialog shows them. Each gives the message of the first value out of range
// ("[Multiple] -3: 個数は 1～9,999 の範囲で入力してください"), empty when every value fits. A
// registration dialog or section editor shows it and keeps the record; a batch logs the member
// as failed with it and calculates nothing.
#include <string>

#include "common/db/columntables.h"
#include "common/db/footingtables.h"
#include "common/db/sectiontables.h"

// A footing registration and a footing section.
std::string CheckFootingRegistration(const CSingleBaseRecord& reg);
std::string CheckFootingSection(const CPartBaseRecord& section);
// A slab section with its "[PartSlabSub]" values: thickness 1..20,000 mm, diameters 0 or
// 1..20,000 mm, pitches 0..20,000 mm, reinforcement bar counts 0..999.
std::string CheckSlabSection(const CPartSlabRecord& section);
// A pedestal (footing column) registration.
std::string CheckPedestalRegistration(const CSingleBaseChainRecord& reg);
// A column run: its multiple and, for every column and girder with a mark, heights and levels.
std::string CheckColumnRun(const CSingleChainRecord& run);
// A column section (the column and the pedestal programs).
std::string CheckColumnSection(const CPartChainRecord& section);
// A girder section.
std::string CheckGirderSection(const CPartGirderRecord& section);
// A wall section: the values the wall engine reads (thickness, bar diameters, pitches, counts
// and lengths); the kinds it only chooses by are left as they are.
std::string CheckWallSection(const CPartWallRecord& section);
