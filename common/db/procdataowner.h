#pragma once
// "[ProcDataOwner]": which "[ProcData]" lines each member's save wrote, recorded in the save's own
// transaction: the range of numbers and rows it gave, under the member's program, registration
// number and identity (group, marks and floor: `LinesIdentity`). A later calculation of the
// member deletes exactly those lines, whatever kind they were booked under (the transfer records
// its copies of them under the member's copy). Lines no member's save recorded (an older
// project's, the transfer's of a member it did not copy, a check list's without a member) are
// found by key (`KeyedRanges`: every number no record names); lines entered by hand are never
// recorded and no finder takes them.
//
// A save's lines are contiguous: their numbers follow each other, and so do their row ids (SQLite
// gives a new row the largest row id plus one). A range names a line only where both its row id
// and its number lie inside it; numbers are never given twice, so a row id another line took
// since a line was deleted is never named, and no two records name one number. A line deleted
// (the fabrication book, a partial emptying) leaves its record naming fewer lines; a line the
// book books under another floor, group, mark or kind leaves its record (`LeaveLineRecord`: the
// record is split around it), so it is found by key as the member it now names. A record is
// known by what it names, its program, registration number, identity and numbers, never by its
// row id alone (SQLite gives a deleted record's row id again): its pieces after a split are the
// records of its identity within its numbers.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/db/locations.h"
#include "common/db/loggedmembers.h"
#include "common/db/recordset.h"

class CDbConnection;

class CCtrlDBProcDataOwner : public CRecordset {
 public:
  CCtrlDBProcDataOwner() { ClearFieldMembers(); }
  std::string GetDatabaseFile() const override { return kProjectDbFileLower; }
  std::string GetDefaultSQL() const override { return "[ProcDataOwner]"; }
  void DoFieldExchange(CFieldExchange& fx) override {
    fx.Int("[Program]", m_Program);
    fx.Long("[Member]", m_Member);
    fx.Text("[Owner]", m_Owner);
    fx.Long("[FirstRcdNo]", m_FirstRcdNo);
    fx.Long("[LastRcdNo]", m_LastRcdNo);
    fx.Long("[FirstRow]", m_FirstRow);
    fx.Long("[LastRow]", m_LastRow);
  }
  // The numbers every record names, in order (the ranges found by key lie between them), and the
  // records made since a number. A member's records are read with its program's, one record a
  // member: an index by member would cost every save a write for a read the batch makes once.
  std::vector<CIndexDef> OtherIndexes() const override {
    return {{"ProcDataOwner_Numbers", "[FirstRcdNo], [LastRcdNo]"}};
  }
  std::int32_t m_Program, m_Member;
  std::string m_Owner;
  std::int32_t m_FirstRcdNo, m_LastRcdNo, m_FirstRow, m_LastRow;
};

// One record: the lines numbered FirstRcdNo..LastRcdNo within rows FirstRow..LastRow.
struct CLineRecord {
  std::int64_t Id = 0;  // its row id
  std::int32_t Program = 0;  // an EMemberProgram
  std::int32_t Member = 0;   // the registration number
  std::string Identity;      // the member's identity (`LinesIdentity`), stored as "[Owner]"
  std::int64_t FirstRcdNo = 0, LastRcdNo = 0, FirstRow = 0, LastRow = 0;
  bool operator==(const CLineRecord&) const = default;
};

// A range of numbers whose lines are found by key; one from the smallest number on also holds the
// lines without a number.
struct CRcdNoRange {
  std::int64_t First = 0, Last = 0;
  bool operator==(const CRcdNoRange&) const = default;
  // Every line, those without a number too (a project that keeps no record yet).
  static CRcdNoRange Every() {
    return {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
  }
  bool IsEvery() const { return *this == Every(); }
  bool WithoutNumber() const { return First == std::numeric_limits<std::int64_t>::min(); }
};

// Whether the project keeps records (an older project opened read-only has no table).
bool KeepsLineRecords(CDbConnection& db);

// Raises CDamagedDataException, naming the table, the column and the row, for the first damaged
// value of the records: one not of its column's kind (RaiseIfColumnsDamaged), or a program that
// is none of the suite's member programs (NULL, below 0, past the last). No program's finder
// would read such a record as its own, and every finder passes the numbers it names over: its
// lines would stand beside their member's new ones at every calculation. One pass over the
// records, once while the file is unchanged; nothing in a project without records.
void RaiseIfRecordsDamaged(CDbConnection& db);
// Raises CDamagedDataException naming the "[Program]" of a record (not a window's,
// `UnsavedIdentity`) that names another program's member: no registration of its program holds
// its number, a registration of the other program does, and every line it names is of that
// program's kinds (none of its own program's, none that no program writes, which "仕訳" may book
// a member's lines under). Another program's record made this one's: the emptying of its program
// would delete the other program's lines through it, and no finder would replace them. One read
// of each program's records, once while the file is unchanged; nothing in a project without
// records.
void RaiseIfRecordsOfNoMember(CDbConnection& db);
// How a record's "[Program]" is damaged: missing (NULL), none of the member programs, or not the
// program whose kinds the lines it names are of (another program's record made its own).
enum class ERecordProgramDamage { Empty, NotAProgram, NotTheLinesProgram };
// The damage of the "[Program]" of record `recordId` (its row id) as it is told.
CDamagedDataException DamagedRecordProgram(const CDbConnection& db, std::int64_t recordId,
                                           ERecordProgramDamage damage);

// Records a member's lines just saved, in the caller's transaction; a record under a window's
// tag (`UnsavedIdentity`) holds the tag for this process (`ReleaseUnheldTags`). Raises
// CDBException.
void RecordLines(CDbConnection& db, const CLineRecord& record);

// The records of `program`'s members, in the order they were made. Raises CDBException.
std::vector<CLineRecord> ReadMemberRecords(CDbConnection& db, EMemberProgram program);
// Every record whose first number is after `after`, in the order they were made. Raises
// CDBException.
std::vector<CLineRecord> ReadRecordsAfter(CDbConnection& db, std::int64_t after);

// The numbers after `after` that none of the ranges `named` names, in order (a gap from the
// smallest number on also holds the lines without a number).
std::vector<CRcdNoRange> RangesNotNamed(std::vector<CRcdNoRange> named,
                                        std::int64_t after = std::numeric_limits<std::int64_t>::min());
// The numbers every record whose first number is after `after` names, in the order of their first
// numbers: one read of the records' index, no record read whole. Raises CDBException.
std::vector<CRcdNoRange> ReadRecordNumbers(
    CDbConnection& db, std::int64_t after = std::numeric_limits<std::int64_t>::min());
// The ranges of numbers after `after` whose lines are found by key: the numbers no record names,
// in order (every line, `CRcdNoRange::Every`, in a project without records). One read of the
// records' numbers through their index. Raises CDBException.
std::vector<CRcdNoRange> KeyedRanges(
    CDbConnection& db, std::int64_t after = std::numeric_limits<std::int64_t>::min());

// The lines a record (as it was read: its pieces since) still names. Raises CDBException.
int CountRecordedLines(CDbConnection& db, const CLineRecord& record);
// Deletes the lines a record (as it was read: its pieces since) still names and the record,
// inside the caller's transaction; returns how many lines were deleted. Raises CDBException.
int DeleteRecordedLines(CDbConnection& db, const CLineRecord& record);
// Deletes a record (as it was read: its pieces since) and leaves the lines it named, inside the
// caller's transaction: they are found by key, as lines no save recorded. Raises CDBException.
void ReleaseLineRecord(CDbConnection& db, const CLineRecord& record);
// Deletes the records of `program`'s registrations numbered `numbers` and leaves the lines they
// named, inside the caller's transaction: a record names its registration's lines only while that
// registration holds its number. Every path that removes a registration releases its records with
// it, and every path that gives a number to a new registration releases the records naming that
// number (a registration deleted before records were released with it; a registration window's
// 登録 keeps those its own check list made, `GiveMemberNumber`), so the deleted member's lines
// are found by key and no new registration takes them. A window's record (`UnsavedIdentity`) is
// no registration's, whatever number it names: it stays. One read of the program's records;
// nothing in a project without records. Raises CDBException.
void ReleaseMemberRecords(CDbConnection& db, EMemberProgram program,
                          const std::vector<std::int32_t>& numbers);
// The same for every record of `program` (its registrations emptied).
void ReleaseProgramRecords(CDbConnection& db, EMemberProgram program);
// A tag new to every registration window that shows a registration not stored yet: the records
// its check list's saves make carry it in their identity (`UnsavedIdentity`), so that they name
// that window's lines alone, and its 登録 keeps them as the registration's (`GiveMemberNumber`).
// Until then such a record names no registration's lines by its number, whatever registration
// holds the number meanwhile (another window's 登録): its lines are the window's finder's, and
// every other finder looks them up by key.
std::string NewUnsavedTag();
// `identity` marked with a window's `tag`; `identity` itself when `tag` is empty.
std::string UnsavedIdentity(const std::string& identity, const std::string& tag);
// Whether a record's identity is marked with a window's tag.
bool IsUnsavedIdentity(const std::string& identity);
// The window's tag a record's identity is marked with; none when it is not marked.
std::optional<std::string> UnsavedTagOf(const std::string& identity);
// Registration `number` of `program` stored anew by the window tagged `tag`, inside the caller's
// transaction: the records the window's saves made (under the number it showed, which another
// window may have registered since) become the registration's, under `number` and the identity
// they were made under without the tag; every other record naming the number is released (a
// registration's deleted before its records were released with it), except another window's,
// which stays that window's. One read of the program's records; nothing in a project without
// records. Raises CDBException.
void GiveMemberNumber(CDbConnection& db, EMemberProgram program, std::int32_t number,
                      const std::string& tag);
// The end of a window's tag whose registration was never registered (the window shows another
// or closes), inside the caller's transaction: the records made under it are released, and their
// lines are found by key as any line no registration's save recorded; this process lets go of its
// hold on the tag. One read of the program's records; nothing in a project without records. Raises
// CDBException.
void ReleaseUnsavedRecords(CDbConnection& db, EMemberProgram program, const std::string& tag);
// The end of every tag of `program`'s records that no running process holds, inside the
// caller's transaction: the records of windows that ended without ending their tag (a crash, a
// release that failed) and of the check list's finders' own tags (`StoredLinesFinder`), whose
// process holds them until it ends, are released as ReleaseUnsavedRecords releases them. A
// record's tag is held from the save that recorded it (`RecordLines`, `rbdb::HoldTag`) until
// ReleaseUnsavedRecords ends it or its process ends. One read of the program's records; nothing
// in a project without records. Raises CDBException.
void ReleaseUnheldTags(CDbConnection& db, EMemberProgram program);
// The records of `program`'s registration `from` become registration `to`'s for each pair of
// `moves` (a registration renumbered, the same member under a new number), inside the caller's
// transaction; records naming a `to` before are released first. A window's record stays. One
// read of the program's records; nothing in a project without records. Raises CDBException.
void MoveMemberRecords(CDbConnection& db, EMemberProgram program,
                       const std::vector<std::pair<std::int32_t, std::int32_t>>& moves);
// The line in row `rowId` numbered `rcdNo` leaves the record naming it, inside the caller's
// transaction: the record is shrunk or split around it, or deleted when it named no other
// number. Nothing when no record names it. Raises CDBException.
void LeaveLineRecord(CDbConnection& db, std::int64_t rowId, std::int64_t rcdNo);
// Deletes the lines of every record of `programs` and their records, inside the caller's
// transaction; returns how many lines were deleted. Raises CDBException.
int DeleteProgramRecordedLines(CDbConnection& db, const std::vector<EMemberProgram>& programs);

// Empties the records, inside the caller's transaction (every line was emptied).
void DeleteEveryLineRecord(CDbConnection& db);
