#pragma once
// The rules behind the registration lists of the column, footing, footing-column, wall and slab
// programs, apart from their windows: the texts of a list row, the next free number, and the copy
// and delete of registrations in the program's structure tables ("[SingleChain]" with its column
// and girder entries, "[SingleBase]", "[SingleBaseChain]", "[SingleWall]" with its openings, "[SingleSlab]"). Numbers reach SQL only as bound
// values; every copy and every delete of a selection is one transaction.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/walltables.h"
#include "common/rebar/copytarget.h"
#include "common/rebar/masterstore.h"
#include "members/common/sectioncaches.h"

enum class EMemberList { Column, Footing, Pedestal, Wall, Slab };

// One row of a list: the registration number and the texts of its titled columns.
struct CMemberListRow {
  std::int32_t RcdNo = 0;
  std::vector<std::string> Texts;
};

// Columns with content; empty ones follow up to 15.
int MemberListColumns(EMemberList kind);

// -1 "各階共通"; outside 0..50 "不明"; otherwise the display name of the floor.
std::string MemberFloorText(int floor, const CMasterStore& masters);

// Every registration by ascending number with its row texts. Raises CDBException.
std::vector<CMemberListRow> LoadMemberListRows(EMemberList kind, const std::string& projectFolder,
                                               const CMasterStore& masters);

// The number a new registration gets: the highest "[RcdNo]" + 1, 1 for an empty table.
std::int32_t NextMemberRcdNo(EMemberList kind, const std::string& projectFolder);

struct CMemberCopyResult {
  std::vector<std::int32_t> Created;  // the copies' numbers, in order
  std::vector<std::int32_t> Skipped;  // registrations that could no longer be read
};

// Copies the registrations `numbers` (in list order) under consecutive numbers after the
// highest one, with all their contents (a column run: its head, column and girder entries). A
// registration that cannot be read (gone since it was listed) takes no number and is not
// written. Records of lines ("[ProcDataOwner]") that name a copy's number (those of a
// registration deleted without releasing them) are released (`ReleaseMemberRecords`), as in
// every copy below. One transaction.
CMemberCopyResult CopyMemberRegistrations(EMemberList kind, const std::string& projectFolder,
                                          const std::vector<std::int32_t>& numbers);

// Removes the registrations (a column run: its head, column and girder entries) in one
// transaction; a number no longer in the table is passed and the later ones are still removed.
// Calculated fabrication lines stay in "[ProcData]": the records naming them as the
// registrations' are released in the same transaction (`ReleaseMemberRecords`), so they are
// found by key like any line no save recorded and no registration given the number again takes
// them.
void DeleteMemberRegistrations(EMemberList kind, const std::string& projectFolder,
                               const std::vector<std::int32_t>& numbers);

// The wall list's copy, floor by floor (CopyTargetFloors): on each floor every wall of `numbers`
// in list order under the next number, with its openings. On a given floor f a copy takes floor f
// and, unless `keepHeight` ("階高を修正しない"), floor f's storey height and, when its upper
// mark is not digits only, the upper thickness of that mark on floor f + 1: "[SizeY0]" of its
// girder section, else "[Thickness]" of its slab section, else 0 (an empty mark: 0); a section
// table that could not be read or a damaged section raises CSettingUnreadable naming it
// (CSectionCaches::FindReadSection) and nothing is copied. A wall that cannot be read (gone
// since it was listed) takes no number and is named once. One transaction.
CMemberCopyResult CopyWallRegistrations(const std::string& projectFolder,
                                        const std::vector<std::int32_t>& numbers,
                                        const CCopyTarget& target, bool keepHeight,
                                        const CMasterStore& masters,
                                        const CSectionCaches& sections);

// The slab list's copy, floor by floor (CopyTargetFloors): on each floor every slab of `numbers`
// in list order under the next number; on a given floor only the floor changes. A slab that can no
// longer be read takes no number and is named once. One transaction.
CMemberCopyResult CopySlabRegistrations(const std::string& projectFolder,
                                        const std::vector<std::int32_t>& numbers,
                                        const CCopyTarget& target);

// The question the wall list's copy asks before it copies `walls` (the selection as read, in
// list order) to `target`: the target floor by name ("3F へ複写しますか？", "同一階層（1F）",
// "3F ～ 5F") and each wall by its number, floor, group and mark as the list shows them (at
// most kCopyQuestionWalls, then how many more). A copy that lands on its wall's own floor has
// the wall's floor, group and mark, so the lines calculated for either cannot be told apart: the
// question says so, naming those walls when not all copies do.
inline constexpr std::size_t kCopyQuestionWalls = 10;
std::string WallCopyQuestion(const std::vector<CSingleWallRecord>& walls,
                             const CCopyTarget& target, const CMasterStore& masters);

// "複写しました！", naming the registrations that were not copied.
std::string MemberCopyDoneText(const CMemberCopyResult& result);
