#pragma once
// The rules behind the registration lists of the column, footing and footing-column programs,
// apart from their windows: the texts of a list row, the next free number, and the copy and
// delete of registrations in the program's structure tables ("[SingleChain]" with its column
// and girder entries, "[SingleBase]", "[SingleBaseChain]"). Numbers reach SQL only as bound
// values; every copy and every delete of a selection is one transaction.
#include <cstdint>
#include <string>
#include <vector>

#include "common/rebar/masterstore.h"

enum class EMemberList { Column, Footing, Pedestal };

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
// registration that can no longer be read takes no number and is not written. One transaction.
CMemberCopyResult CopyMemberRegistrations(EMemberList kind, const std::string& projectFolder,
                                          const std::vector<std::int32_t>& numbers);

// Removes the registrations (a column run: its head, column and girder entries) in one
// transaction. Calculated fabrication lines stay in "[ProcData]".
void DeleteMemberRegistrations(EMemberList kind, const std::string& projectFolder,
                               const std::vector<std::int32_t>& numbers);

// "複写しました！", naming the registrations that were not copied.
std::string MemberCopyDoneText(const CMemberCopyResult& result);
