#pragma once
// Appending the fabrication lines of one calculated member to "[ProcData]" of a project: the
// save of the check list and of every member program's batch calculation.
#include <cstdint>
#include <memory>
#include <string>

#include "common/rebar/procdatarecord.h"

class CDbConnection;
struct CLineRecord;

// Appends `lines` in array order under new record numbers that continue after both the largest
// number the project has given (`LastGivenRcdNo`: never lower than any line's, and never going
// down when lines are deleted) and `lastRcdNo` (the last number this caller wrote; 0 = none
// yet), so a batch that carries the number from member to member keeps its lines in order and
// never takes a number given before. The number given is read, the rows written and the number
// raised in one write transaction: two programs appending at once cannot take the same numbers,
// and a member's lines are in the table whole or not at all. The number a line carries in
// memory is not written.
//
// True when every line was written; `lastRcdNo` is then the number of the last one. False when
// there is nothing to write or any database step failed (missing or unreadable table, failed
// write), or when a line may not be stored (`CheckFabLines`: a material or size code of -1, a
// count or total length out of range), or when the lines would be numbered past the largest
// number a line can hold (`RcdNoUsedUpText`, common/db/procdata.h): nothing is kept,
// `lastRcdNo` stays as it was and *error (when given) tells why as the user is told it (a
// database failure in the shared wording, `rbdb::DatabaseFaultReason`, the engine's text on
// standard error).
//
// With `owner` (a member's program, registration number and identity, `LinesOwner`) the save
// records the lines it wrote in the same transaction ("[ProcDataOwner]", `RecordLines`), so
// that the member's next calculation replaces exactly them; without, they are found by key. It
// also releases the program's records made under windows' tags that no running process holds
// (`ReleaseUnheldTags`), once per numbering.
// Lines entered by hand (`SaveHandLines`) are never recorded.
// `errorCode` (when given) receives SQLite's result code of a failed database step, 0 for any
// other failure.
bool SaveToProcData(const std::string& projectFolder, const CProcDataArray& lines,
                    std::int32_t& lastRcdNo, std::string* error = nullptr,
                    const CLineRecord* owner = nullptr, int* errorCode = nullptr);
// Why a save of no line writes nothing.
inline constexpr char kMsgNoLinesToSave[] = "保存する加工明細がありません。";

// The numbering a caller carries from save to save.
struct CProcDataNumbering {
  std::int32_t LastRcdNo = 0;  // the last number written, 0 = none yet
  // Set by a caller through whose numbering every line of its connection is added while a
  // transaction stays open (a batch's group): a save in the same transaction as the last one
  // then reads nothing, as no other program can have given a number meanwhile.
  bool OnlyWriter = false;
  // Set by a caller that raises the number given itself, once, before the transaction holding
  // its saves commits (a batch's group, `CBatchTransaction::BeforeCommit`): a save inside an
  // enclosing transaction then leaves "[ProcDataNumber]" to it instead of updating the row at
  // every member. A save in a transaction of its own always raises it.
  bool RaisedAtCommit = false;
  std::uint64_t Transaction = 0;  // CDbConnection::TransactionSerial of the last save
  // Set once a member's save through this numbering released its program's records of windows'
  // tags no running process holds (`ReleaseUnheldTags`): a batch releases them at its first
  // member's save, not at every member's.
  bool TagsReleased = false;
};
bool SaveToProcData(const std::string& projectFolder, const CProcDataArray& lines,
                    CProcDataNumbering& numbering, std::string* error = nullptr);
// The same on the project database's connection, resolved once by the caller (a batch). Inside
// the caller's transaction the save is a savepoint: a failure takes back this save only.
// `checked`: the caller has just run CheckFabLines on these very lines (a batch, before it hands
// them to its writer), so they are not checked again.
enum class ELinesChecked { No, Yes };
// Where lines come from: a member's calculation, or a hand (SaveHandLines).
enum class ELineOrigin { Calculated, Hand };
bool SaveToProcData(const std::shared_ptr<CDbConnection>& projectDb, const CProcDataArray& lines,
                    CProcDataNumbering& numbering, std::string* error = nullptr,
                    ELinesChecked checked = ELinesChecked::No, const CLineRecord* owner = nullptr);
// The same, giving SQLite's result code of a failed database step in `errorCode` (0 when the
// failure did not come from the engine; kCodeRcdNoUsedUp when the numbers would pass the largest
// a line can hold), by which a batch tells a full disk, a project it cannot write and numbers
// used up apart.
bool SaveToProcData(const std::shared_ptr<CDbConnection>& projectDb, const CProcDataArray& lines,
                    CProcDataNumbering& numbering, std::string& error, int& errorCode,
                    ELinesChecked checked, const CLineRecord* owner = nullptr);

// The same for lines entered by hand (the fabrication book, an exchange receive): they are
// marked so (`MarkHandEntered`) in the same transaction, and no member's recalculation takes
// them for its own.
bool SaveHandLines(const std::string& projectFolder, const CProcDataArray& lines,
                   std::int32_t& lastRcdNo, std::string* error = nullptr);
bool SaveHandLines(const std::shared_ptr<CDbConnection>& projectDb, const CProcDataArray& lines,
                   CProcDataNumbering& numbering, std::string* error = nullptr);
