#pragma once
// The one load of the masters every program reads at its start: the bar sizes, grades, member
// kinds and standard lengths of "CTRLMAIN.mdb" in the program folder, and the floors of a
// project. Each is read or told (ReadSettingOf): a table that cannot be read gives none, and
// its kMsgSettingUnreadable is kept in `fault` unless a fault is kept there already
// (KeepFirstFault), so a program that loads several tells the first it could not read and never
// goes on with an empty table in silence.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/mastercapacity.h"
#include "common/db/settingstables.h"

// The bar sizes in order of Code (at most kMaxSizes), the grades (at most kMaxMaterials) and the
// member kinds in order of Code (at most kMaxParts).
std::vector<CSizeEntry> LoadSizeMasters(const std::string& programFolder, std::string* fault);
std::vector<CMatrialEntry> LoadGradeMasters(const std::string& programFolder,
                                            std::string* fault);
std::vector<CPartInfoEntry> LoadPartMasters(const std::string& programFolder,
                                            std::string* fault);
// Every row of the standard lengths, "[StockMaster]", in order of length as (length, flag).
std::vector<std::pair<std::int32_t, std::int32_t>> LoadStockLengthRows(
    const std::string& programFolder, std::string* fault);
// The kMaxFloors floors of the project folder; floors without a row, or all of them when the
// table cannot be read, have an empty name. False when the table cannot be read.
bool LoadFloorMasters(CFloorTable* floors, const std::string& projectFolder, std::string* fault);
