#pragma once
// The rules of the footing registration dialog as plain functions, so the window only routes
// the user's actions: the shape name of a section, which inputs are in force for it, the strip
// footing's outline from the entered range, and the two section lookups (on loading a
// registration, and when the mark is left, where a row of other letter case clears the mark).
#include <cstdint>
#include <string>

#include "common/db/footingtables.h"

// The shape name of plan shape `typeIndex`: "三角形" .. "布基礎" for 0..8, empty for 9, else
// "不明".
std::string FootingShapeName(std::int32_t typeIndex);

struct CFootingRegisterStates {
  bool Range = false;         // the range edit (2533): strip footings only
  bool Eccentric[8] = {};     // box k (2471 + k): the outline has vertex k
};
CFootingRegisterStates FootingRegisterStates(const CPartBaseRecord& section);

// A strip footing's outline: the rectangle of its width (Size0) and the range, or no outline
// when either is below 1. Other shapes keep theirs.
void RebuildStripOutline(CPartBaseRecord& section, std::int32_t range);

// The section of a loaded registration: reset, then, for a mark, the first row of exactly that
// mark for the floor or every floor, with its strip outline from the registration's range.
// Returns whether one was found. Raises CDBException.
bool LoadSectionForRegistration(const std::string& projectFolder, const CSingleBaseRecord& reg,
                                CPartBaseRecord& section);

// The lookup when the mark is left. A row whose mark differs only in letter case, met before an
// exact one, clears `mark` (the field then ends empty) and leaves the section reset. Returns
// whether a section was found. Raises CDBException.
bool LookUpSectionForMark(const std::string& projectFolder, std::string& mark, std::int32_t floor,
                          std::int32_t range, CPartBaseRecord& section);
