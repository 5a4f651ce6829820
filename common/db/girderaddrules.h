#pragma once
// The twelve extra-thickness bar rules of a project ("[MethodGirderAddition]"): their defaults,
// their load and their save, apart from the settings dialog that edits them so that the girder
// program and the girder specification editor share one reading and one writing of the table.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/db/settingstables.h"

// Rule n = girder kind (0..3) x 3 + position (0 top, 1 bottom, 2 side).
using CGirderAddRuleTable = std::array<CGirderAddRule, kGirderAddRuleCount>;

// The rule a project without a stored row uses: fixed main-bar diameter 16, two bars up to a
// width of 350 mm and three beyond, stirrups as the girder's own, belly bars from 300 mm at 300
// two per row, ties D10 at 1000, anchorage 35 d.
CGirderAddRule DefaultGirderAddRule();

// The defaults, then every row in table order whose "[PartIdx]" is 0..11 (a later row of the
// same number wins; other rows are ignored). A table that cannot be read gives the defaults, and
// `fault` gets kMsgSettingUnreadable (kSettingGirderAddRules): what is shown then must not be
// saved over the rows.
CGirderAddRuleTable LoadGirderAddRules(const std::string& projectFolder,
                                       std::string* fault);

// Writes the rules over the first twelve rows in the table's stored order (rule n over the
// (n + 1)-th row, whatever its "[PartIdx]"), adding the rows that are missing; rows after the
// twelfth stay. "[PosIdx]" of an existing row is kept, a new row gets 0. All in one transaction:
// true when written; false with *error telling why, and the table as it was.
bool SaveGirderAddRules(const std::string& projectFolder, const CGirderAddRuleTable& rules,
                        std::string* error = nullptr);

// A rule field as typed: its leading decimal number ("12abc" -> 12, "-5" -> -5), 0 without one
// ("abc", ""). Leading blanks are skipped; values beyond 32 bits saturate.
std::int32_t LeadingInteger(std::string_view text);
