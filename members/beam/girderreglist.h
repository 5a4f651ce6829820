#pragma once
// The rules behind the girder registration list, apart from its window: the texts of a list row,
// the support-size refresh of a run placed on another floor, and the copy, move and delete of
// registered runs in the project's four girder tables.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/settingstables.h"
#include "common/rebar/copytarget.h"
#include "members/beam/girderapp.h"
#include "common/db/girderregistration.h"

inline constexpr int kGirderListColumns = 8;  // columns with content; 7 empty ones follow

// One row of the list: the run number and the texts of columns 0..7.
struct CGirderListRow {
  std::int32_t RcdNo = 0;
  std::vector<std::string> Texts;
};

// "基礎梁" .. "スパン梁" for girder kinds 0..8; empty for any other value.
std::string GirderKindName(int partIndex);
// Column 2: -1 "各階共通"; outside 0..50 "不明"; floor 1 shows the name of floor 0, every other
// floor its own name.
std::string GirderListFloorText(int floor, const CFloorTable& floors);
// Column 7: "%d 箇所", or " － " when no extra-thickness item is set.
std::string GirderListAdditionText(int items);
// Extra-thickness items set (non-zero Status) over all spans and entries of a run.
int CountAdditionItems(const CGirderRegistration& run);
std::vector<std::string> GirderListRowTexts(const CSingleGirderRecord& head,
                                            const CFloorTable& floors, int additionItems);

// Every run of "[SingleGirder]" by ascending number with its row texts. The extra-thickness
// table is read once for all runs.
std::vector<CGirderListRow> LoadGirderListRows(const std::string& projectFolder,
                                               const CFloorTable& floors);

// The number a new run gets: the largest "[RcdNo]" + 1, 1 for an empty table.
std::int32_t NextGirderRcdNo(const std::string& projectFolder);

// Brings the support sizes of a run up to date for floor `floor`: each column end takes the size
// written as its mark (digits only) or the size of its column, girder or wall section, and keeps
// its offsets in step; each span takes the width of its girder section (0 with the warning sound
// when there is none) and re-derives its offsets. Sections come from the context's caches
// (CSectionCaches::FindReadSection): a table among them that could not be read, or a section
// found with a damaged value, raises CSettingUnreadable naming it, never a size of 0.
void RefreshSupportSizes(CGirderRegistration& run, int floor, const CGirderApp& app);

// Reads run n (head, and its column ends, spans and extra thickness only when the head exists);
// false when there is no head.
bool LoadGirderRunForCopy(const std::string& projectFolder, CGirderRegistration& run,
                          std::int32_t n);

// Copies the runs `numbers` (in list order) floor by floor as `target` asks, numbering the
// copies consecutively after the largest number; a number without a head is skipped and takes no
// number. The copies' support sizes are refreshed for their floor. Records of lines naming a
// copy's number are released (`ReleaseMemberRecords`). All copies are written in one
// transaction. Returns the new numbers in order.
std::vector<std::int32_t> CopyGirderRuns(const CGirderApp& app,
                                         const std::vector<std::int32_t>& numbers,
                                         const CCopyTarget& target);

// Renumbers the runs `numbers` (in list order) behind all others, with their support sizes
// refreshed for their own floor, and removes them under their former numbers; their records of
// lines go with them (`MoveMemberRecords`), so each run's next calculation still replaces its
// own lines. One transaction. Returns the new numbers in order.
std::vector<std::int32_t> MoveGirderRunsToEnd(const CGirderApp& app,
                                              const std::vector<std::int32_t>& numbers);

// Removes the runs from the four girder tables in one transaction. Calculated fabrication lines
// stay in "[ProcData]", their records released in the same transaction
// (`ReleaseMemberRecords`): they are found by key like any line no save recorded.
void DeleteGirderRuns(const std::string& projectFolder, const std::vector<std::int32_t>& numbers);
