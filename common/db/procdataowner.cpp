#include "common/db/procdataowner.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <sqlite3.h>

#include "common/db/database.h"
#include "common/db/datatables.h"
#include "common/db/dbexception.h"
#include "common/db/memberkinds.h"
#include "common/db/projectlock.h"
#include "common/platform/files.h"

namespace {

// The records' columns as "[ProcDataOwner]" declares them, each value read checked
// (`CColumnReader`): a value not of its column's type, or a column of the table's first layout
// the table lacks, raises CDamagedDataException naming the table, the column and the row, never
// read as 0 (a first number read as 0 would name lines no save of the member wrote).
class COwnerColumns {
 public:
  // `columns`: those read, in order; none: every declared column.
  COwnerColumns(CDbConnection& db, const std::vector<std::string>& columns = {})
      : m_reader(m_table, db, columns) {}
  // The reader's query with `rest` (its condition and order) after it, prepared on `db`.
  CStatement& Prepare(CDbConnection& db, const std::string& rest) const {
    return db.Prepare(m_reader.Select() + " " + rest);
  }
  const CColumnReader& operator*() const { return m_reader; }
  const CColumnReader* operator->() const { return &m_reader; }

 private:
  CCtrlDBProcDataOwner m_table;
  CColumnReader m_reader;
};

// The record on the current row of `st`, a statement of COwnerColumns over every column.
CLineRecord RecordOf(const CColumnReader& r, const CStatement& st) {
  CLineRecord record;
  record.Id = st.ColumnInt(0);
  record.Program = r.Int(st, 0);
  record.Member = r.Int(st, 1);
  record.Identity = r.Text(st, 2);
  record.FirstRcdNo = r.Int64(st, 3);
  record.LastRcdNo = r.Int64(st, 4);
  record.FirstRow = r.Int64(st, 5);
  record.LastRow = r.Int64(st, 6);
  return record;
}

// The records of every column's query with `rest` after it, in its order.
std::vector<CLineRecord> ReadRecords(CDbConnection& db, const std::string& rest,
                                     const std::function<void(CStatement&)>& bind) {
  const COwnerColumns columns(db);
  CStatement& st = columns.Prepare(db, rest);
  CStatementReset reset(st);
  bind(st);
  std::vector<CLineRecord> records;
  while (st.Step()) {
    records.push_back(RecordOf(*columns, st));
    // A program none of the suite's names no program's lines (RaiseIfRecordsDamaged).
    if (records.back().Program < 0 || records.back().Program >= kMemberPrograms)
      throw DamagedRecordProgram(db, records.back().Id, ERecordProgramDamage::NotAProgram);
  }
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

// The records a record as read now stands for (its parameters bound by BindPieces): itself, or
// its pieces since lines left it (`LeaveLineRecord`), the records of its program, registration
// number and identity within its numbers. A record deleted meanwhile, whose row id another record
// took, is never among them.
std::string PiecesSql(const std::string& table) {
  const std::string t = table.empty() ? std::string() : table + ".";
  return t + "[FirstRcdNo] BETWEEN ?1 AND ?2 AND " + t + "[LastRcdNo] <= ?2 AND " + t +
         "[Program] = ?3 AND " + t + "[Member] = ?4 AND " + t + "[Owner] = ?5";
}
void BindPieces(CStatement& st, const CLineRecord& record) {
  st.BindInt(1, record.FirstRcdNo);
  st.BindInt(2, record.LastRcdNo);
  st.BindInt(3, record.Program);
  st.BindInt(4, record.Member);
  st.Bind(5, CDbValue{record.Identity});
}

void InsertRecord(CDbConnection& db, const CLineRecord& r) {
  static const char kKey = 0;
  auto& st = db.Prepare(&kKey,
                        "INSERT INTO [ProcDataOwner] ([Program], [Member], [Owner], [FirstRcdNo], "
                        "[LastRcdNo], [FirstRow], [LastRow]) VALUES (?, ?, ?, ?, ?, ?, ?)");
  CStatementReset reset(st);
  st.BindInt(1, r.Program);
  st.BindInt(2, r.Member);
  st.Bind(3, CDbValue{r.Identity});
  st.BindInt(4, r.FirstRcdNo);
  st.BindInt(5, r.LastRcdNo);
  st.BindInt(6, r.FirstRow);
  st.BindInt(7, r.LastRow);
  st.Step();
}

}  // namespace

void RaiseIfRecordsDamaged(CDbConnection& db) {
  if (!KeepsLineRecords(db)) return;
  db.CheckUnlessUnchanged("[ProcDataOwner]", [&] {
    CCtrlDBProcDataOwner owners;
    RaiseIfColumnsDamaged(owners, db, {});
    static const std::string kNotAProgram =
        "SELECT rowid, [Program] IS NULL FROM [ProcDataOwner] WHERE [Program] IS NULL OR "
        "[Program] NOT BETWEEN 0 AND " + std::to_string(kMemberPrograms - 1) + " LIMIT 1";
    CStatement& st = db.Prepare(kNotAProgram);
    CStatementReset reset(st);
    if (st.Step())
      throw DamagedRecordProgram(db, st.ColumnInt(0),
                                 st.ColumnInt(1) ? ERecordProgramDamage::Empty
                                                 : ERecordProgramDamage::NotAProgram);
  });
}

// What marks a window's record: the tag after a separator no identity holds.
constexpr char kUnsavedMark = '\x1d';

void RaiseIfRecordsOfNoMember(CDbConnection& db) {
  if (!KeepsLineRecords(db)) return;
  db.CheckUnlessUnchanged("[ProcDataOwner] of no member", [&] {
    // A record's lines: the rows and numbers it names, as its deletion takes them.
    static const std::string kNamed =
        "SELECT 1 FROM [ProcData] AS p WHERE p.rowid BETWEEN o.[FirstRow] AND o.[LastRow] AND "
        "p.[RcdNo] BETWEEN o.[FirstRcdNo] AND o.[LastRcdNo]";
    auto registrations = [](int program) {
      return ProgramTables(static_cast<EMemberProgram>(program)).front()()->GetDefaultSQL();
    };
    for (int program = 0; program < kMemberPrograms; ++program) {
      const std::vector<std::int32_t>& own = ProgramLineKinds(static_cast<EMemberProgram>(program));
      for (int other = 0; other < kMemberPrograms; ++other) {
        if (other == program) continue;
        std::set<std::int32_t> kinds;
        for (const std::int32_t kind : ProgramLineKinds(static_cast<EMemberProgram>(other)))
          if (std::find(own.begin(), own.end(), kind) == own.end()) kinds.insert(kind);
        // Its own registration first: most records have theirs, and are passed at one seek.
        CStatement& st = db.Prepare(
            "SELECT o.rowid FROM [ProcDataOwner] AS o WHERE o.[Program] = ? AND "
            "coalesce(instr(o.[Owner], char(" + std::to_string(static_cast<int>(kUnsavedMark)) +
            ")), 0) = 0 AND NOT EXISTS (SELECT 1 FROM " + registrations(program) +
            " WHERE [RcdNo] = o.[Member]) AND EXISTS (SELECT 1 FROM " + registrations(other) +
            " WHERE [RcdNo] = o.[Member]) AND EXISTS (" + kNamed + ") AND NOT EXISTS (" + kNamed +
            " AND (typeof(p.[PartCode]) <> 'integer' OR p.[PartCode] NOT IN (" +
            KindListSql(kinds) + "))) LIMIT 1");
        CStatementReset reset(st);
        st.BindInt(1, program);
        if (st.Step())
          throw DamagedRecordProgram(db, st.ColumnInt(0),
                                     ERecordProgramDamage::NotTheLinesProgram);
      }
    }
  });
}

CDamagedDataException DamagedRecordProgram(const CDbConnection& db, std::int64_t recordId,
                                           ERecordProgramDamage damage) {
  std::string expected;
  if (damage == ERecordProgramDamage::NotAProgram)
    expected = "0 から " + std::to_string(kMemberPrograms - 1) + " の部材プログラムの番号";
  else if (damage == ERecordProgramDamage::NotTheLinesProgram)
    expected = "記録した明細を書いた部材プログラムの番号";
  return CDamagedDataException(CDamagedDataException::EDamage::Value, "[ProcDataOwner]",
                               "[Program]", recordId, expected, SQLITE_CORRUPT, db.Path());
}

bool KeepsLineRecords(CDbConnection& db) {
  // Asked at every save: a look-up in the schema SQLite holds, not a read of it.
  return sqlite3_table_column_metadata(db.Handle(), "main", "ProcDataOwner", nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void RecordLines(CDbConnection& db, const CLineRecord& record) {
  // A window's tag is held before its record can be seen: a save of another program never
  // takes it for the tag of a window that has ended.
  if (const std::optional<std::string> tag = UnsavedTagOf(record.Identity);
      tag && !rbdb::HoldTag(rbfs::FolderOf(db.Path()), *tag))
    std::cerr << "[ProcDataOwner]: the tag of a registration window cannot be held in "
              << rbdb::TagHoldFile(rbfs::FolderOf(db.Path()))
              << ": a later save may release its records\n";
  InsertRecord(db, record);
}

std::vector<CLineRecord> ReadMemberRecords(CDbConnection& db, EMemberProgram program) {
  return ReadRecords(db, "WHERE [Program] = ? ORDER BY rowid", [program](CStatement& st) {
    st.BindInt(1, static_cast<std::int32_t>(program));
  });
}

std::vector<CLineRecord> ReadRecordsAfter(CDbConnection& db, std::int64_t after) {
  return ReadRecords(db, "WHERE [FirstRcdNo] > ? ORDER BY rowid",
                     [after](CStatement& st) { st.BindInt(1, after); });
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

std::vector<CRcdNoRange> ReadRecordNumbers(CDbConnection& db, std::int64_t after) {
  const COwnerColumns numbers(db, {"[FirstRcdNo]", "[LastRcdNo]"});
  CStatement& st = numbers.Prepare(db, "WHERE [FirstRcdNo] > ? ORDER BY [FirstRcdNo]");
  CStatementReset reset(st);
  st.BindInt(1, after);
  std::vector<CRcdNoRange> named;
  while (st.Step()) named.push_back({numbers->Int64(st, 0), numbers->Int64(st, 1)});
  return named;
}

std::vector<CRcdNoRange> KeyedRanges(CDbConnection& db, std::int64_t after) {
  if (!KeepsLineRecords(db)) return {CRcdNoRange::Every()};
  return RangesNotNamed(ReadRecordNumbers(db, after), after);
}

int CountRecordedLines(CDbConnection& db, const CLineRecord& record) {
  static const char kKey = 0;
  // CROSS JOIN keeps the records outside: their index, then a range of row ids each.
  static const std::string kSql =
      "SELECT COUNT(*) FROM [ProcDataOwner] AS o CROSS JOIN [ProcData] AS p ON p.rowid BETWEEN "
      "o.[FirstRow] AND o.[LastRow] AND p.[RcdNo] BETWEEN o.[FirstRcdNo] AND o.[LastRcdNo] WHERE " +
      PiecesSql("o");
  auto& st = db.Prepare(&kKey, kSql);
  CStatementReset reset(st);
  BindPieces(st, record);
  return st.Step() ? static_cast<int>(st.ColumnInt(0)) : 0;
}

namespace {

// Deletes the lines a record names within its program's family, walking the lines' index by
// family and number: each line's index entry is deleted where the walk stands and its row found
// by row id. A deletion walking the rows instead looks every line up in the index from its top
// and reads its kind to do so, which costs a third more. Returns the lines deleted; none (and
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

// Deletes the record's row when it stands as it was read (its row id holding its numbers);
// false when it does not, having been split into pieces since.
bool DeleteRecordAsRead(CDbConnection& db, const CLineRecord& record) {
  static const char kExact = 0;
  auto& st = db.Prepare(&kExact,
                        "DELETE FROM [ProcDataOwner] WHERE rowid = ? AND [FirstRcdNo] = ? AND "
                        "[LastRcdNo] = ?");
  CStatementReset reset(st);
  st.BindInt(1, record.Id);
  st.BindInt(2, record.FirstRcdNo);
  st.BindInt(3, record.LastRcdNo);
  st.Step();
  return sqlite3_changes(db.Handle()) == 1;
}

}  // namespace

int DeleteRecordedLines(CDbConnection& db, const CLineRecord& record) {
  static const char kPieces = 0, kLines = 0;
  // The family a record's lines are booked under unless "仕訳" booked them under another kind or
  // the fabrication book changed their kind: its program's.
  const bool ofProgram = record.Program >= 0 && record.Program < kMemberPrograms;
  const std::int32_t family =
      ofProgram ? ProgramFamily(static_cast<EMemberProgram>(record.Program)) : 0;
  auto deleteLines = [&](const CLineRecord& piece) {
    int deleted = ofProgram ? DeleteInProgramFamily(db, piece, family) : 0;
    // A record's numbers are its lines' own: when every one of them was deleted, no line is
    // left. Else some stand under another kind ("仕訳", the book) or the project lacks the index.
    if (deleted < piece.LastRcdNo - piece.FirstRcdNo + 1) {
      auto& lines = db.Prepare(&kLines, std::string("DELETE FROM [ProcData] WHERE ") + kNamed);
      CStatementReset reset(lines);
      BindNamed(lines, piece);
      lines.Step();
      deleted += sqlite3_changes(db.Handle());
    }
    return deleted;
  };
  // Each of the record's pieces is deleted before the lines it names: the record itself when it
  // stands as it was read (its row id holding its numbers: no other record ever names them, and
  // a piece holds fewer), else the records of its identity within its numbers.
  if (DeleteRecordAsRead(db, record)) return deleteLines(record);
  // The pieces are read whole before any is deleted: a damaged one ends the deletion before it
  // begins.
  std::vector<CLineRecord> pieces;
  {
    const COwnerColumns columns(db, {"[FirstRow]", "[LastRow]", "[FirstRcdNo]", "[LastRcdNo]"});
    CStatement& st = columns.Prepare(db, "WHERE " + PiecesSql(""));
    CStatementReset reset(st);
    BindPieces(st, record);
    while (st.Step()) {
      CLineRecord piece;
      piece.FirstRow = columns->Int64(st, 0);
      piece.LastRow = columns->Int64(st, 1);
      piece.FirstRcdNo = columns->Int64(st, 2);
      piece.LastRcdNo = columns->Int64(st, 3);
      pieces.push_back(piece);
    }
  }
  {
    auto& st = db.Prepare(&kPieces, "DELETE FROM [ProcDataOwner] WHERE " + PiecesSql(""));
    CStatementReset reset(st);
    BindPieces(st, record);
    st.Step();
  }
  int deleted = 0;
  for (const CLineRecord& piece : pieces) deleted += deleteLines(piece);
  return deleted;
}

void ReleaseLineRecord(CDbConnection& db, const CLineRecord& record) {
  static const char kPieces = 0;
  if (DeleteRecordAsRead(db, record)) return;
  auto& st = db.Prepare(&kPieces, "DELETE FROM [ProcDataOwner] WHERE " + PiecesSql(""));
  CStatementReset reset(st);
  BindPieces(st, record);
  st.Step();
}

namespace {

// What becomes of a record of a program's registration.
struct CRecordChange {
  enum EWhat { Keep, Release, Change } What = Keep;
  std::int32_t To = 0;  // Change: the registration it names now
  CDbValue Identity;    // Change: the identity it is under now
};

// Changes every record of `program` as `change(member, identity)` says: read once, then each
// changed by row id, inside the caller's transaction.
template <class Change>
void ChangeMemberRecords(CDbConnection& db, EMemberProgram program, const Change& change) {
  if (!KeepsLineRecords(db)) return;
  static const char kDelete = 0, kChange = 0;
  std::vector<std::pair<std::int64_t, CRecordChange>> changed;
  {
    const COwnerColumns columns(db, {"[Member]", "[Owner]"});
    CStatement& st = columns.Prepare(db, "WHERE [Program] = ?");
    CStatementReset reset(st);
    st.BindInt(1, static_cast<std::int32_t>(program));
    while (st.Step())
      if (CRecordChange c = change(columns->Int(st, 0), columns->Value(st, 1));
          c.What != CRecordChange::Keep)
        changed.emplace_back(st.ColumnInt(0), std::move(c));
  }
  auto& del = db.Prepare(&kDelete, "DELETE FROM [ProcDataOwner] WHERE rowid = ?");
  auto& update = db.Prepare(
      &kChange, "UPDATE [ProcDataOwner] SET [Member] = ?, [Owner] = ? WHERE rowid = ?");
  for (const auto& [row, c] : changed) {
    if (c.What == CRecordChange::Release) {
      CStatementReset reset(del);
      del.BindInt(1, row);
      del.Step();
    } else {
      CStatementReset reset(update);
      update.BindInt(1, c.To);
      update.Bind(2, c.Identity);
      update.BindInt(3, row);
      update.Step();
    }
  }
}

// Whether a stored identity is a window's (`UnsavedIdentity`), of any window.
bool IsUnsaved(const CDbValue& identity) {
  const std::string* text = std::get_if<std::string>(&identity);
  return text && IsUnsavedIdentity(*text);
}

// Whether a stored identity is the window's marked `mark` (`UnsavedIdentity({}, tag)`).
bool HasUnsavedMark(const CDbValue& identity, const std::string& mark) {
  const std::string* text = std::get_if<std::string>(&identity);
  return text && text->size() >= mark.size() &&
         text->compare(text->size() - mark.size(), mark.size(), mark) == 0;
}

}  // namespace

bool IsUnsavedIdentity(const std::string& identity) {
  return identity.find(kUnsavedMark) != std::string::npos;
}

std::optional<std::string> UnsavedTagOf(const std::string& identity) {
  const std::size_t mark = identity.rfind(kUnsavedMark);
  if (mark == std::string::npos) return std::nullopt;
  return identity.substr(mark + 1);
}

void ReleaseMemberRecords(CDbConnection& db, EMemberProgram program,
                          const std::vector<std::int32_t>& numbers) {
  if (numbers.empty()) return;
  const std::set<std::int32_t> released(numbers.begin(), numbers.end());
  // A window's record before its 登録 is that window's, whatever registration holds its number.
  ChangeMemberRecords(db, program, [&](std::int32_t member, const CDbValue& identity) {
    return released.count(member) && !IsUnsaved(identity) ? CRecordChange{CRecordChange::Release, 0, {}}
                                                           : CRecordChange{};
  });
}

void ReleaseProgramRecords(CDbConnection& db, EMemberProgram program) {
  if (!KeepsLineRecords(db)) return;
  db.Exec("DELETE FROM [ProcDataOwner] WHERE [Program] = ?",
          {std::int64_t{static_cast<std::int32_t>(program)}});
}

std::string NewUnsavedTag() {
  // 128 bits: no two windows, in this process or another, are given one tag.
  std::random_device random;
  std::string tag;
  for (int i = 0; i < 4; ++i) {
    char word[9];
    std::snprintf(word, sizeof word, "%08x", static_cast<unsigned>(random()));
    tag += word;
  }
  return tag;
}

std::string UnsavedIdentity(const std::string& identity, const std::string& tag) {
  return tag.empty() ? identity : identity + kUnsavedMark + tag;
}

void GiveMemberNumber(CDbConnection& db, EMemberProgram program, std::int32_t number,
                      const std::string& tag) {
  const std::string mark = UnsavedIdentity({}, tag);
  ChangeMemberRecords(db, program, [&](std::int32_t member, const CDbValue& identity) {
    // The window's records, made under the number it showed, become the registration's under
    // the number it is given.
    if (!tag.empty() && HasUnsavedMark(identity, mark))
      return CRecordChange{CRecordChange::Change, number,
                           CDbValue{std::get<std::string>(identity).substr(
                               0, std::get<std::string>(identity).size() - mark.size())}};
    // Another window's stay its own; any other naming the number is released.
    if (member != number || IsUnsaved(identity)) return CRecordChange{};
    return CRecordChange{CRecordChange::Release, 0, {}};
  });
}

void ReleaseUnsavedRecords(CDbConnection& db, EMemberProgram program, const std::string& tag) {
  if (tag.empty()) return;
  // The window ends its tag whether or not its records are released here: those left (the
  // release or the caller's commit failed) are released by a later save.
  struct CEndHold {
    std::string folder;
    const std::string& tag;
    ~CEndHold() { rbdb::EndTagHold(folder, tag); }
  } const endHold{rbfs::FolderOf(db.Path()), tag};
  const std::string mark = UnsavedIdentity({}, tag);
  ChangeMemberRecords(db, program, [&](std::int32_t, const CDbValue& identity) {
    return HasUnsavedMark(identity, mark) ? CRecordChange{CRecordChange::Release, 0, {}}
                                          : CRecordChange{};
  });
}

void ReleaseUnheldTags(CDbConnection& db, EMemberProgram program) {
  // Made at the first tagged record: most saves find none and open no file.
  std::optional<rbdb::CTagHolds> holds;
  ChangeMemberRecords(db, program, [&](std::int32_t, const CDbValue& identity) {
    const std::string* text = std::get_if<std::string>(&identity);
    const std::optional<std::string> tag = text ? UnsavedTagOf(*text) : std::nullopt;
    if (!tag) return CRecordChange{};
    if (!holds) holds.emplace(rbfs::FolderOf(db.Path()));
    return holds->Held(*tag) ? CRecordChange{} : CRecordChange{CRecordChange::Release, 0, {}};
  });
}

void MoveMemberRecords(CDbConnection& db, EMemberProgram program,
                       const std::vector<std::pair<std::int32_t, std::int32_t>>& moves) {
  if (moves.empty()) return;
  std::map<std::int32_t, std::int32_t> to;
  std::set<std::int32_t> taken;
  for (const auto& [from, number] : moves) {
    to[from] = number;
    taken.insert(number);
  }
  ChangeMemberRecords(db, program, [&](std::int32_t member, const CDbValue& identity) {
    // A window's record before its 登録 is that window's, under the number the window shows.
    if (IsUnsaved(identity)) return CRecordChange{};
    if (const auto moved = to.find(member); moved != to.end())
      return CRecordChange{CRecordChange::Change, moved->second, identity};
    // A number given to a moved registration names none of its earlier records' lines.
    return taken.count(member) ? CRecordChange{CRecordChange::Release, 0, {}} : CRecordChange{};
  });
}

void LeaveLineRecord(CDbConnection& db, std::int64_t rowId, std::int64_t rcdNo) {
  if (!KeepsLineRecords(db)) return;
  static const char kUpdate = 0, kDelete = 0;
  // No two records name one number: the record naming it, if any, is the last to begin at or
  // before it.
  std::optional<CLineRecord> named;
  {
    const COwnerColumns columns(db);
    CStatement& st =
        columns.Prepare(db, "WHERE [FirstRcdNo] <= ? ORDER BY [FirstRcdNo] DESC LIMIT 1");
    CStatementReset reset(st);
    st.BindInt(1, rcdNo);
    if (st.Step()) named = RecordOf(*columns, st);
  }
  if (!named || named->LastRcdNo < rcdNo || rowId < named->FirstRow || rowId > named->LastRow)
    return;
  // A save's rows and numbers rise together: the record's lines before the line lie before it in
  // both, those after it after it.
  CLineRecord before = *named, after = *named;
  before.LastRow = rowId - 1;
  before.LastRcdNo = rcdNo - 1;
  after.FirstRow = rowId + 1;
  after.FirstRcdNo = rcdNo + 1;
  std::vector<CLineRecord> pieces;
  for (const CLineRecord& piece : {before, after})
    if (piece.FirstRow <= piece.LastRow && piece.FirstRcdNo <= piece.LastRcdNo)
      pieces.push_back(piece);
  // The record was read inside the caller's transaction: its row id is its own.
  if (pieces.empty()) {
    auto& st = db.Prepare(&kDelete, "DELETE FROM [ProcDataOwner] WHERE rowid = ?");
    CStatementReset reset(st);
    st.BindInt(1, named->Id);
    st.Step();
    return;
  }
  {
    auto& st = db.Prepare(&kUpdate,
                          "UPDATE [ProcDataOwner] SET [FirstRcdNo] = ?, [LastRcdNo] = ?, "
                          "[FirstRow] = ?, [LastRow] = ? WHERE rowid = ?");
    CStatementReset reset(st);
    st.BindInt(1, pieces[0].FirstRcdNo);
    st.BindInt(2, pieces[0].LastRcdNo);
    st.BindInt(3, pieces[0].FirstRow);
    st.BindInt(4, pieces[0].LastRow);
    st.BindInt(5, named->Id);
    st.Step();
  }
  if (pieces.size() > 1) InsertRecord(db, pieces[1]);
}

int DeleteProgramRecordedLines(CDbConnection& db, const std::vector<EMemberProgram>& programs) {
  if (!KeepsLineRecords(db)) return 0;
  // A record of no program would keep its lines past every program's emptying; one of an
  // emptied program over another program's member would take that member's lines with it.
  RaiseIfRecordsDamaged(db);
  RaiseIfRecordsOfNoMember(db);
  int deleted = 0;
  for (const EMemberProgram program : programs)
    for (const CLineRecord& record : ReadMemberRecords(db, program))
      deleted += DeleteRecordedLines(db, record);
  return deleted;
}

void DeleteEveryLineRecord(CDbConnection& db) {
  if (KeepsLineRecords(db)) db.Exec("DELETE FROM [ProcDataOwner]");
}
