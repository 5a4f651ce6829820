#pragma once
// The plausible-range checks (`plausible.h`) of each registration and section record, field by
// field in the order a dialog shows them. Each gives the message of the first value out of range
// ("[Multiple] -3: 個数は 1～9,999 の範囲で入力してください"), empty when every value fits. A
// batch logs the member as failed with it (naming the column) and calculates nothing; a
// registration dialog or section editor shows it naming the field by its label ("倍数 -3: ...")
// and keeps the record.
#include <string>

#include "common/db/columntables.h"
#include "common/db/footingtables.h"
#include "common/db/sectiontables.h"

// How a message names the field: by its column (log rows) or by its label (message boxes).
enum class EFieldNames { Columns, Labels };

// A footing registration (floor 0..50, multiple, length) and a footing section.
std::string CheckFootingRegistration(const CSingleBaseRecord& reg,
    EFieldNames names = EFieldNames::Columns);
std::string CheckFootingSection(const CPartBaseRecord& section,
    EFieldNames names = EFieldNames::Columns);
// A slab section with its "[PartSlabSub]" values: thickness 1..20,000 mm, diameters 0 or
// 1..20,000 mm, pitches 0..20,000 mm, reinforcement bar counts 0..999.
std::string CheckSlabSection(const CPartSlabRecord& section,
    EFieldNames names = EFieldNames::Columns);
// A pedestal (footing column) registration: its floor 0..50 first, as every registration's.
std::string CheckPedestalRegistration(const CSingleBaseChainRecord& reg,
    EFieldNames names = EFieldNames::Columns);
// A column run: its floor 0..50, its multiple and, for every column and girder with a mark,
// heights and levels.
std::string CheckColumnRun(const CSingleChainRecord& run,
    EFieldNames names = EFieldNames::Columns);
// A column section (the column and the pedestal programs).
std::string CheckColumnSection(const CPartChainRecord& section,
    EFieldNames names = EFieldNames::Columns);
// A girder section.
std::string CheckGirderSection(const CPartGirderRecord& section,
    EFieldNames names = EFieldNames::Columns);
// A wall section: the values the wall engine reads (thickness, bar diameters, pitches, counts
// and lengths); the kinds it only chooses by are left as they are.
std::string CheckWallSection(const CPartWallRecord& section,
    EFieldNames names = EFieldNames::Columns);
