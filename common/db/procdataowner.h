#pragma once
// "[ProcDataOwner]": which "[ProcData]" lines each save of calculated lines wrote, recorded in the
// save's own transaction. A member's save records the range of numbers and rows it gave, under
// its program, registration number and identity (group, marks and floor: `LinesIdentity`), so a
// later calculation of the member deletes exactly those lines, whatever kind they were booked
// under. Calculated lines saved without a member (a transfer's, a check list without a member)
// are recorded as found by key: a recalculation looks them up by kind and key. Lines entered by
// hand are never recorded.
//
// A save's lines are contiguous: their numbers follow each other, and so do their row ids (SQLite
// gives a new row the largest row id plus one). A range names a line only where both its row id
// and its number lie inside it; numbers are never given twice, so a row id another line took
// since a line was deleted is never named. A line deleted (the fabrication book, a partial
// emptying) leaves its record naming fewer lines.
//
// A project whose lines were stored before records were kept holds lines no record names: the
// first save that records in a project without a record first records every number before its
// own as found by key (`RecordLines`), and a project without the table or without a record reads
// as if every line were found by key (`KeyedRanges`).
#include <cstdint>
#include <optional>
#include <string>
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
  // A member's records by program and number; the records made since a number by their first.
  std::vector<CIndexDef> OtherIndexes() const override {
    return {{"ProcDataOwner_Member", "[Program], [Member]"},
            {"ProcDataOwner_FirstRcdNo", "[FirstRcdNo]"}};
  }
  std::int32_t m_Program, m_Member;
  std::string m_Owner;
  std::int32_t m_FirstRcdNo, m_LastRcdNo, m_FirstRow, m_LastRow;
};

// "[Program]" of lines found by key.
inline constexpr std::int32_t kKeyedLines = -1;

// One record: the lines numbered FirstRcdNo..LastRcdNo within rows FirstRow..LastRow.
struct CLineRecord {
  std::int64_t Id = 0;  // its row id
  std::int32_t Program = kKeyedLines;  // an EMemberProgram, or kKeyedLines
  std::int32_t Member = 0;             // the registration number
  std::string Owner;                   // the member's identity (`LinesIdentity`)
  std::int64_t FirstRcdNo = 0, LastRcdNo = 0, FirstRow = 0, LastRow = 0;
  bool Keyed() const { return Program == kKeyedLines; }
  bool operator==(const CLineRecord&) const = default;
};

// A range of numbers whose lines are found by key.
struct CRcdNoRange {
  std::int64_t First = 0, Last = 0;
  bool operator==(const CRcdNoRange&) const = default;
};

// Whether the project keeps records (an older project opened read-only has no table).
bool KeepsLineRecords(CDbConnection& db);
// Whether it holds a record: until its first recorded save every line is found by key.
bool HoldsLineRecords(CDbConnection& db);

// Records lines just saved in the caller's transaction. In a project without a record, every
// number before `record.FirstRcdNo` is first recorded as found by key: those lines were stored
// before records were kept. Raises CDBException.
void RecordLines(CDbConnection& db, const CLineRecord& record);

// The records of `program`'s members, in the order they were made. Raises CDBException.
std::vector<CLineRecord> ReadMemberRecords(CDbConnection& db, EMemberProgram program);
// The records of registration `member` of `program`. Raises CDBException.
std::vector<CLineRecord> ReadMemberRecords(CDbConnection& db, EMemberProgram program,
                                           std::int32_t member);
// Every record whose first number is after `after`, in the order they were made. Raises
// CDBException.
std::vector<CLineRecord> ReadRecordsAfter(CDbConnection& db, std::int64_t after);

// The ranges of numbers whose lines are found by key: the records saying so, or every number
// when the project keeps no record yet (no table, or none in it). Raises CDBException.
std::vector<CRcdNoRange> KeyedRanges(CDbConnection& db);

// The lines a record still names. Raises CDBException.
int CountRecordedLines(CDbConnection& db, const CLineRecord& record);
// Deletes the lines a record still names and the record, inside the caller's transaction;
// returns how many lines were deleted. Raises CDBException.
int DeleteRecordedLines(CDbConnection& db, const CLineRecord& record);
// Deletes the lines of every record of `programs` and their records, inside the caller's
// transaction; returns how many lines were deleted. Raises CDBException.
int DeleteProgramRecordedLines(CDbConnection& db, const std::vector<EMemberProgram>& programs);

// Empties the records, inside the caller's transaction (every line was emptied).
void DeleteEveryLineRecord(CDbConnection& db);
