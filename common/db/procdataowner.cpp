#include "common/db/procdataowner.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/memberkinds.h"

namespace {

constexpr char kColumns[] =
    "SELECT rowid, [Program], [Member], [Owner], [FirstRcdNo], [LastRcdNo], [FirstRow], "
    "[LastRow] FROM [ProcDataOwner] ";

CLineRecord RecordOf(const CStatement& st) {
  CLineRecord r;
  r.Id = st.ColumnInt(0);
  r.Program = st.ColumnInt32(1);
  r.Member = st.ColumnInt32(2);
  r.Owner = st.ColumnText(3);
  r.FirstRcdNo = st.ColumnInt(4);
  r.LastRcdNo = st.ColumnInt(5);
  r.FirstRow = st.ColumnInt(6);
  r.LastRow = st.ColumnInt(7);
  return r;
}

std::vector<CLineRecord> ReadRecords(CStatement& st) {
  CStatementReset reset(st);
  std::vector<CLineRecord> records;
  while (st.Step()) records.push_back(RecordOf(st));
  return records;
}

// The lines a record names (its parameters bound by BindNamed): by row id first, so a save's
// lines are found as one range of the table.
constexpr char kNamed[] = "rowid BETWEEN ? AND ? AND [RcdNo] BETWEEN ? AND ?";
void BindNamed(CStatement& st, const CLineRecord& record) {
  st.BindInt(1, record.FirstRow);
  st.BindInt(2, record.LastRow);
  st.BindInt(3, record.FirstRcdNo);
  st.BindInt(4, record.LastRcdNo);
}

void InsertRecord(CDbConnection& db, const CLineRecord& r) {
  static const char kKey = 0;
  auto& st = db.Prepare(&kKey,
                        "INSERT INTO [ProcDataOwner] ([Program], [Member], [Owner], [FirstRcdNo], "
                        "[LastRcdNo], [FirstRow], [LastRow]) VALUES (?, ?, ?, ?, ?, ?, ?)");
  CStatementReset reset(st);
  st.BindInt(1, r.Program);
  st.BindInt(2, r.Member);
  st.Bind(3, CDbValue{r.Owner});
  st.BindInt(4, r.FirstRcdNo);
  st.BindInt(5, r.LastRcdNo);
  st.BindInt(6, r.FirstRow);
  st.BindInt(7, r.LastRow);
  st.Step();
}

}  // namespace

bool KeepsLineRecords(CDbConnection& db) {
  // Asked at every save: a look-up in the schema SQLite holds, not a read of it.
  return sqlite3_table_column_metadata(db.Handle(), "main", "ProcDataOwner", nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void RecordLines(CDbConnection& db, const CLineRecord& record) { InsertRecord(db, record); }

std::vector<CLineRecord> ReadMemberRecords(CDbConnection& db, EMemberProgram program) {
  static const char kKey = 0;
  auto& st = db.Prepare(&kKey, std::string(kColumns) + "WHERE [Program] = ? ORDER BY rowid");
  st.BindInt(1, static_cast<std::int32_t>(program));
  return ReadRecords(st);
}

std::vector<CLineRecord> ReadRecordsAfter(CDbConnection& db, std::int64_t after) {
  static const char kKey = 0;
  auto& st = db.Prepare(&kKey, std::string(kColumns) + "WHERE [FirstRcdNo] > ? ORDER BY rowid");
  st.BindInt(1, after);
  return ReadRecords(st);
}

std::vector<CRcdNoRange> RangesNotNamed(std::vector<CRcdNoRange> named, std::int64_t after) {
  constexpr std::int64_t kLast = std::numeric_limits<std::int64_t>::max();
  std::sort(named.begin(), named.end(),
            [](const CRcdNoRange& a, const CRcdNoRange& b) { return a.First < b.First; });
  std::vector<CRcdNoRange> gaps;
  // The next number no range looked at names; the first gap holds the lines without a number.
  std::int64_t from = after == std::numeric_limits<std::int64_t>::min() ? after : after + 1;
  for (const CRcdNoRange& r : named) {
    if (r.First > from) gaps.push_back({from, r.First - 1});
    if (r.Last >= from) from = r.Last == kLast ? kLast : r.Last + 1;
  }
  gaps.push_back({from, kLast});
  return gaps;
}

std::vector<CRcdNoRange> KeyedRanges(CDbConnection& db, std::int64_t after) {
  if (!KeepsLineRecords(db)) return {CRcdNoRange::Every()};
  static const char kKey = 0;
  auto& st = db.Prepare(&kKey,
                        "SELECT [FirstRcdNo], [LastRcdNo] FROM [ProcDataOwner] WHERE [FirstRcdNo] > ? "
                        "ORDER BY [FirstRcdNo]");
  CStatementReset reset(st);
  st.BindInt(1, after);
  std::vector<CRcdNoRange> named;
  while (st.Step()) named.push_back({st.ColumnInt(0), st.ColumnInt(1)});
  return RangesNotNamed(std::move(named), after);
}

int CountRecordedLines(CDbConnection& db, const CLineRecord& record) {
  static const char kKey = 0;
  auto& st = db.Prepare(&kKey, std::string("SELECT COUNT(*) FROM [ProcData] WHERE ") + kNamed);
  CStatementReset reset(st);
  BindNamed(st, record);
  return st.Step() ? static_cast<int>(st.ColumnInt(0)) : 0;
}

namespace {

// The family a record's lines are booked under unless "仕訳" booked them under another kind or
// the fabrication book changed their kind: its program's.
std::optional<std::int32_t> ProgramFamily(std::int32_t program) {
  if (program < 0 || program >= kMemberPrograms) return std::nullopt;
  const std::vector<std::int32_t>& kinds = ProgramLineKinds(static_cast<EMemberProgram>(program));
  if (kinds.empty()) return std::nullopt;
  return KindFamily(kinds.front());
}

// Deletes the lines a record names within its program's family, walking the lines' index by
// family and number: each line's index entry is deleted where the walk stands and its row found
// by row id. A deletion walking the rows instead looks every line up in the index from its top
// and reads its kind to do so, which took a third more. Returns the lines deleted; none (and
// nothing done) when the project lacks the index.
int DeleteInProgramFamily(CDbConnection& db, const CLineRecord& record, std::int32_t family) {
  static const char kKey = 0;
  static const std::string kSql = std::string("DELETE FROM [ProcData] INDEXED BY [") +
                                  kProcDataFamilyIndex + "] WHERE " + KindFamilySql() +
                                  " = ?5 AND [RcdNo] BETWEEN ?3 AND ?4 AND +rowid BETWEEN ?1 AND ?2";
  CStatement* st = nullptr;
  try {
    st = &db.Prepare(&kKey, kSql);
  } catch (const CDBException&) {
    // An older project opened without completing its indexes; the caller deletes by row ids.
    return 0;
  }
  CStatementReset reset(*st);
  BindNamed(*st, record);
  st->BindInt(5, family);
  st->Step();
  return sqlite3_changes(db.Handle());
}

}  // namespace

int DeleteRecordedLines(CDbConnection& db, const CLineRecord& record) {
  static const char kLines = 0, kRecord = 0;
  int deleted = 0;
  if (const std::optional<std::int32_t> family = ProgramFamily(record.Program))
    deleted = DeleteInProgramFamily(db, record, *family);
  // A record's numbers are its lines' own: when every one of them was deleted, no line is left.
  if (deleted < record.LastRcdNo - record.FirstRcdNo + 1) {
    auto& st = db.Prepare(&kLines, std::string("DELETE FROM [ProcData] WHERE ") + kNamed);
    CStatementReset reset(st);
    BindNamed(st, record);
    st.Step();
    deleted += sqlite3_changes(db.Handle());
  }
  auto& st = db.Prepare(&kRecord, "DELETE FROM [ProcDataOwner] WHERE rowid = ?");
  CStatementReset reset(st);
  st.BindInt(1, record.Id);
  st.Step();
  return deleted;
}

int DeleteProgramRecordedLines(CDbConnection& db, const std::vector<EMemberProgram>& programs) {
  if (!KeepsLineRecords(db)) return 0;
  int deleted = 0;
  for (const EMemberProgram program : programs)
    for (const CLineRecord& record : ReadMemberRecords(db, program))
      deleted += DeleteRecordedLines(db, record);
  return deleted;
}

void DeleteEveryLineRecord(CDbConnection& db) {
  if (KeepsLineRecords(db)) db.Exec("DELETE FROM [ProcDataOwner]");
}
