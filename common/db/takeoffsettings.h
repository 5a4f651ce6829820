#pragma once
// The take-off settings of a project database: the search condition, the single row of
// "[SearchMode]" that selects the fabrication-detail lines for the take-off, quantity output and
// the fabrication book, and the take-off modes, the single row of "[AmountMode]" that steers the
// stock-length choice and the grouping of the take-off run.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/kindchoice.h"
#include "common/db/projectrecordset.h"
#include "common/db/recordops.h"
#include "common/db/searchcondition.h"
#include "common/db/settingread.h"

// The member kinds of a "[SearchMode]" row as stored. "[PartIndex0..7]" hold each kind's position
// in the member-kind master as it stood at the save (-1 none): what other programs read.
// "[PartCode0..7]" hold its code (-1 none), written with that position in "[PartCodeIndex0..7]".
// A row written by a program that stores no code has none (0); a slot whose position differs
// from the one its code was written with was written by such a program and is read by its
// position. "[PartIndexOlder]" is 1 in a row without codes of a project whose tables lacked
// "[ProcDataOwner]" when they were completed (SeedProjectDatabase): its positions count in the
// master without InsertedMasterKinds (kindchoice.h).
struct CSearchModeParts {
  std::int32_t Index[kSearchPartSlots] = {};
  std::int32_t Code[kSearchPartSlots] = {};
  std::int32_t CodeIndex[kSearchPartSlots] = {};
  std::int32_t Older = 0;
};

// "[SearchMode]" of the project database: the 32 values of the condition in table order, then
// the codes of its member kinds.
class CCtrlDBSerachMode : public CProjectRecordset {
 public:
  CCtrlDBSerachMode() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[SearchMode]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // Copies the first row into the condition; false (condition unchanged) when the table cannot
  // be opened or is empty. Its member kinds are read through the loaded member kinds `parts` (in
  // order of Code): a slot by its code; a slot a program that stores no code changed since, by
  // its position in `parts`; a row stored without codes in the older master when the project
  // lacks "[ProcDataOwner]" or the row is marked, else as ReadLegacySelections reads it, on the
  // lines of the same database. A row without codes ending at 999,999 ends at the largest number
  // (`ReadSavedRcdRange`); a row with codes keeps its end as stored. `read` tells what was read
  // from positions. `fault` gets kMsgSettingUnreadable when the row cannot be read, nor the
  // lines or tables a row without codes is read by (the table's columns that an older read-only
  // project lacks read as empty and are no fault).
  bool LoadCondition(CSearchCondition* condition, const std::vector<CPartInfoEntry>& parts,
                     CChoiceReading* read, std::string* fault);
  // Writes the condition into the first row (adding it to an empty table) in one transaction,
  // each member kind with its code and its position in `parts` (-1 for a kind `parts` lacks);
  // false when the table cannot be opened or the write fails.
  bool SaveCondition(const CSearchCondition* condition, const std::vector<CPartInfoEntry>& parts);

  CSearchCondition m_Condition;  // every value but the member kinds
  CSearchModeParts m_Parts;
};

// The condition stored in a project, for a program's run: LoadCondition; a row read from
// positions is stored again with its codes and its readings told in the log (StoreReadChoices),
// so it is read from positions once. A project that cannot be written keeps the row as it is and
// its readings are told on the standard error. False (condition unchanged) as LoadCondition;
// `fault` then tells a row that could not be read, which the program must not replace by the
// defaults silently.
bool LoadProjectCondition(const std::string& projectFolder,
                          const std::vector<CPartInfoEntry>& parts, CSearchCondition* condition,
                          std::string* fault);

struct CAmountModeRecord {
  std::int32_t Mode = 0;        // 0: one stock length per row; otherwise a main and a second
  std::int32_t Remain = 0;      // allowance a stock bar may be exceeded by, mm
  std::int32_t RDCheck = 0;     // 1: the allowance is used
  std::int32_t SelectMode = 0;  // equal loss: 0 the shorter length, 1 the longer
  std::int32_t SortMode = 0;    // 0: per member kind and floor; 1: all lines as kind 1001, floor 0
  std::int32_t UpMode = 0;      // 0: kinds with ModeFlag are counted one floor lower; 1: as they are
  bool operator==(const CAmountModeRecord&) const = default;
};

class CCtrlDBAmountMode : public CProjectRecordset {
 public:
  CCtrlDBAmountMode() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[AmountMode]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // Copies the first row into the block; false (block unchanged) when the table cannot be
  // opened or is empty. `fault` gets kMsgSettingUnreadable (kSettingAmountModes) when the row
  // cannot be read (left as it is for an empty table): the caller must not go on with the
  // defaults, nor store over the row, in silence.
  bool LoadSettings(CAmountModeRecord* block, std::string* fault);
  // Writes the block into the first row (adding it to an empty table); false when the table
  // cannot be opened or the write fails.
  bool SaveSettings(const CAmountModeRecord* block);

  CAmountModeRecord m_Mode;
};
