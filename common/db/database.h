#pragma once
// SQLite connection, prepared statements and the transaction guard.
//
// Connections are cached per database file inside a process: a recordset's Open/Close keep their
// meaning (the recordset's own state), while the file stays open underneath so that repeated
// small operations and long batches do not pay for reconnecting. A cached connection whose file
// was replaced on disk (a restore, a full initialisation) is reopened automatically.
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class CDBException;
struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_backup;

// A value bound to a statement or read from a row.
using CDbValue = std::variant<std::monostate, std::int64_t, double, std::string>;

class CStatement {
 public:
  CStatement(sqlite3* db, const std::string& sql);
  ~CStatement();
  CStatement(const CStatement&) = delete;
  CStatement& operator=(const CStatement&) = delete;

  void Reset();   // back to the start, bound values cleared
  void Rewind();  // back to the start, bound values kept
  // 1-based. Text is copied unless `copyText` is false, in which case the caller keeps the
  // value alive until the statement is reset (Reset also clears the bindings).
  void Bind(int index, const CDbValue& value, bool copyText = true);
  void BindAll(const std::vector<CDbValue>& values, int first = 1, bool copyText = true);
  void BindInt(int index, std::int64_t value);
  // Binds `count` numbers to the parameters from `first` on by calling SQLite's bind once per
  // value (SQLite binds no range at once): the caller hands a row of values over in one call.
  // What BindIntKept kept at those indexes is forgotten.
  void BindInts(int first, const std::int64_t* values, int count);
  // As BindInts, binding only the numbers that differ from what BindIntKept or this call left
  // bound at their index (an insert of many rows run over and over binds the values that
  // changed since its last run).
  void BindIntsKept(int first, const std::int64_t* values, int count);
  void BindDouble(int index, double value);
  // The text must stay alive until the statement is reset.
  void BindTextNoCopy(int index, const std::string& value);
  void BindNull(int index);
  // Binds `value` unless the parameter still holds that same number from an earlier call of
  // this one (any other bind at that index, and Reset, forget it): an insert run over and over
  // with mostly repeated numbers (dates, codes, lengths) binds only those that changed.
  void BindIntKept(int index, std::int64_t value) {
    // Inline: an insert of many rows makes this call for every number of every row.
    if (static_cast<std::size_t>(index) < m_kept.size() && index > 0 &&
        m_kept[static_cast<std::size_t>(index)] == value && value != kNotKept)
      return;
    BindIntKeptSlow(index, value);
  }
  bool Step();  // true while a row is available
  int ColumnCount() const;
  CDbValue Column(int index) const;  // 0-based
  // SQLite's type of the value (SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB,
  // SQLITE_NULL), as stored: no conversion.
  int ColumnType(int index) const;
  // Column for a caller that has just asked ColumnType: the value of that type (a blob as its
  // bytes), without asking SQLite the type again.
  CDbValue Column(int index, int type) const;
  std::int64_t ColumnInt(int index) const;
  // Columns `first` .. `first + count - 1` of the current row as numbers into `out`, by calling
  // SQLite's column read once per value (SQLite reads no range at once): the caller takes a row
  // of numbers in one call.
  void ColumnInts(int first, int count, std::int64_t* out) const;
  // Columns `first` .. `first + count - 1` into `out` while each holds an integer within 32 bits
  // or NULL (0), with one call of SQLite's column read per value; returns how many were read:
  // `count`, or the place of the first value of another type or beyond 32 bits, left to the
  // caller.
  // `nullStops`: a NULL is left to the caller too (a column where NULL may be damage).
  int ColumnInt32s(int first, int count, std::int32_t* out, bool nullStops = false) const;
  // As ColumnInt, held at the range of a 32-bit number.
  std::int32_t ColumnInt32(int index) const;
  double ColumnDouble(int index) const;
  std::string ColumnText(int index) const;
  // The connection the statement runs on: for a second look at the row it stands on.
  sqlite3* Db() const { return m_db; }

 private:
  void BindIntKeptSlow(int index, std::int64_t value);
  void Forget(int index) {
    if (static_cast<std::size_t>(index) < m_kept.size()) m_kept[index] = kNotKept;
  }
  static constexpr std::int64_t kNotKept = INT64_MIN;

  sqlite3* m_db;
  sqlite3_stmt* m_stmt = nullptr;
  std::string m_sql;
  // By parameter index: the number BindIntKept left bound there, or kNotKept.
  std::vector<std::int64_t> m_kept;
};

// Resets a statement (clearing its bindings) when the scope ends, also when a step or a bind
// throws: texts bound without copying never outlive the values they point at.
class CStatementReset {
 public:
  explicit CStatementReset(CStatement& st) : m_st(st) {}
  ~CStatementReset() { m_st.Reset(); }
  CStatementReset(const CStatementReset&) = delete;
  CStatementReset& operator=(const CStatementReset&) = delete;

 private:
  CStatement& m_st;
};

class CDbConnection {
 public:
  // Opens (or returns the cached connection of) an existing database file. Never creates a file:
  // a missing file, an empty (0-byte) one or one that is not a database raises CDBException.
  static std::shared_ptr<CDbConnection> Get(const std::string& path);
  // Creates a new empty database file (only the assembly of the program folder and the few
  // operations that are meant to create databases call this). Fails when the file exists.
  static std::shared_ptr<CDbConnection> Create(const std::string& path);
  // Forgets cached connections (all, or of one file) so that the file can be replaced.
  static void Release(const std::string& path);
  static void ReleaseAll();
  // Forgets the cached connection of `path` unless it is in use (an open recordset, a
  // transaction or a caller still holds it): the file is then closed, so the process does not
  // hold it open while it waits. False when it is kept.
  static bool ReleaseIfUnused(const std::string& path);
  // True when the database file `path` is opened read-only (SQLITE_OPEN_READONLY) whoever runs,
  // the superuser too: the permission bits of the file, or of its folder, where SQLite makes its
  // journal and the suite its lock files, let no one write (rbfs::NoOneMayWrite). Every save then finds the
  // connection read-only (IsReadOnly) and says so, as for any project it may not write. A cached
  // connection opened before the bits changed is opened again at the next Get (unless a
  // transaction holds it).
  static bool OpensReadOnly(const std::string& path);
  // From now on every file this process opens is opened read-only (OpensReadOnly), as one no one
  // may write: a process that only reads (a batch's check) adds no missing table to an older
  // project and writes nothing, whatever the file's bits allow. Called before the first open.
  static void OpenEveryFileReadOnly();

  ~CDbConnection();
  CDbConnection(const CDbConnection&) = delete;
  CDbConnection& operator=(const CDbConnection&) = delete;

  const std::string& Path() const { return m_path; }
  // Set once the tables of this file were checked against the recordset classes (a project's
  // missing tables and columns added), so the check runs once per process and file; a file
  // replaced on disk gets a new connection and is checked again.
  bool m_bTablesChecked = false;
  // The check met another program's lock (busy or locked) and left the file as it was: it is
  // tried again at a later open, at most kTablesCheckRetries times, no sooner than
  // kTablesCheckPause after the last try, so the opens in between do not each wait out the busy
  // timeout.
  bool m_bTablesCheckBusy = false;
  // The project's tables lack declared tables or columns the check could not add (a read-only
  // project, another program's lock, a failed write): recordsets read a declared column the
  // table lacks as NULL (CRecordset::SelectSql) so that a setting is read from the columns its
  // row has.
  bool m_bTablesIncomplete = false;
  static constexpr int kTablesCheckRetries = 5;
  static constexpr std::int64_t kTablesCheckPauseMs = 2000;
  int m_tablesCheckTries = 0;
  std::int64_t m_tablesCheckAgainAtMs = 0;
  // True when the table check is to run at this open: never run, or met a lock and is due again.
  bool TablesCheckDue() const;
  // The check met a lock: counted, and due again after the pause.
  void TablesCheckMetLock();
  sqlite3* Handle() const { return m_db; }

  // Statement cached by its SQL text, reset and ready for binding.
  CStatement& Prepare(const std::string& sql);
  // The same, found by `key` (the address of an object that lives as long as the program, the
  // same key always with the same text) instead of by the text: for long inserts run for every
  // saved member, whose text would be compared on each lookup.
  CStatement& Prepare(const void* key, const std::string& sql);
  void Exec(const std::string& sql);
  void Exec(const std::string& sql, const std::vector<CDbValue>& params);
  // One statement without parameters, prepared once and kept (transaction control, which runs
  // for every saved member of a batch).
  void ExecCached(const std::string& sql);
  // First column of the first row, or an empty value when there is no row.
  CDbValue QueryValue(const std::string& sql, const std::vector<CDbValue>& params = {});
  bool TableExists(const std::string& bareName);
  // True when the file was opened read-only or the connection refuses writes (query_only).
  // The query_only setting is read once and kept until a PRAGMA runs through this connection
  // (Exec, Prepare, QueryValue): batches ask before every member's save, and SQLite prepares
  // a PRAGMA statement anew for every run.
  bool IsReadOnly() const;
  bool InTransaction() const;
  std::int64_t LastInsertRowId() const;
  // Changes whenever a CTransaction begins or ends the outermost transaction: while it and
  // InTransaction() hold, no other program can have written since.
  std::uint64_t TransactionSerial() const { return m_txSerial; }
  // Counts the transactions rolled back on this connection, by a guard or by SQLite itself (a
  // full disk, an I/O error): rows a caller wrote before a change of it may be gone, and their
  // row ids given to new rows.
  std::uint64_t RollbackCount() const { return m_rollbacks; }

  // Runs `check` (which raises for what it finds) unless it last passed for `key` with nothing
  // written to the file since, by this connection or by another program (SQLite's data
  // version): a check of a whole column costs its seeks once per change of the file, not once
  // per read of a row by that column.
  void CheckUnlessUnchanged(const std::string& key, const std::function<void()>& check);

  // How long a statement waits for another program's lock before it fails as busy.
  static constexpr int kBusyTimeoutMs = 10000;
  void SetBusyTimeout(int ms);
  int BusyTimeout() const { return m_busyTimeoutMs; }

 private:
  CDbConnection(const std::string& path, sqlite3* db);
  static std::shared_ptr<CDbConnection> OpenFile(const std::string& path, bool create);

  std::string m_path;
  sqlite3* m_db;
  std::uint64_t m_dev = 0, m_ino = 0;
  // Opened read-only because no one may write the file or its folder (OpensReadOnly).
  bool m_readOnlyByBits = false;
  int m_busyTimeoutMs = kBusyTimeoutMs;
  mutable std::map<std::string, std::unique_ptr<CStatement>> m_statements;
  std::unordered_map<const void*, CStatement*> m_keyed;  // into m_statements
  CStatement& PrepareCached(const std::string& sql) const;
  // Forgets the kept query_only setting when `sql` is a PRAGMA (`anywhere`: when it holds one,
  // for a text of several statements).
  void NotePragma(const std::string& sql, bool anywhere) const;
  // -1 not read yet, else the last query_only setting read.
  mutable int m_queryOnly = -1;
  int m_savepointDepth = 0;
  std::uint64_t m_txSerial = 0;
  std::uint64_t m_rollbacks = 0;
  // The savepoint level whose nested transactions join it (0 = none), and whether one of them
  // ended without its commit.
  int m_joinLevel = 0;
  bool m_joinedFailed = false;
  // The file's state of writes: this connection's count of changed rows and SQLite's data
  // version (which changes when another connection commits); the checks passed at each state.
  std::pair<std::int64_t, std::int64_t> WriteState();
  std::unique_ptr<CStatement> m_dataVersion;
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> m_passedChecks;
  friend class CTransaction;
  friend class CReadTransaction;
};

// Begins a transaction in its constructor and rolls it back in its destructor unless Commit()
// was called. The outermost guard takes the write lock at once (BEGIN IMMEDIATE), so a
// read-then-write inside it cannot interleave with another program's write; nested guards
// become savepoints. A nested guard whose enclosing transaction SQLite rolled back by itself (a
// full disk, an I/O error) raises CDBException instead of beginning: its writes would otherwise
// be committed alone, outside the transaction its caller counts on.
class CTransaction {
 public:
  // How transactions begun inside this one behave. `Savepoints`: each is a savepoint of its
  // own, whose failure takes back only its part. `Joined`: they add no savepoint (a batch's
  // member save runs several nested saves per member); one that ends without its commit marks
  // this one failed, and this one's Commit then raises CDBException, so its whole work is taken
  // back by its end.
  enum class ENested { Savepoints, Joined };
  explicit CTransaction(std::shared_ptr<CDbConnection> conn,
                        ENested nested = ENested::Savepoints);
  explicit CTransaction(const std::string& path);
  ~CTransaction();
  CTransaction(const CTransaction&) = delete;
  CTransaction& operator=(const CTransaction&) = delete;
  void Commit();
  // Commits, or returns false when another program still reads the file after the busy timeout:
  // the transaction then stays open and can be committed again later. Other failures raise.
  bool TryCommit();
  CDbConnection& Connection() { return *m_conn; }

  // The outermost write transaction, waiting at most `waitMs` for another program's write lock;
  // null when the database stayed busy. Other failures raise CDBException.
  static std::unique_ptr<CTransaction> TryBegin(std::shared_ptr<CDbConnection> conn, int waitMs);

 private:
  std::shared_ptr<CDbConnection> m_conn;
  int m_level = 0;
  bool m_done = false;
  // Joined to an enclosing transaction (no savepoint of its own).
  bool m_joined = false;
  // This one took its nested transactions in: the connection's joining level before it.
  bool m_joins = false;
  int m_joinLevelBefore = 0;
};

// A read transaction: every read through the connection while it lasts sees the file as one
// state, and no other program can commit a write to the file meanwhile (its write waits, then
// fails as busy). It takes no write lock; transactions begun inside it become savepoints, as in
// a CTransaction. It ends, letting go of the read, at End() or in its destructor. Begun inside
// a transaction already open, it adds nothing: the enclosing one holds the reads.
class CReadTransaction {
 public:
  // Raises CDBException when the file cannot be read (another program's write in progress
  // after the busy timeout, a damaged file).
  explicit CReadTransaction(std::shared_ptr<CDbConnection> conn);
  ~CReadTransaction() { End(); }
  CReadTransaction(const CReadTransaction&) = delete;
  CReadTransaction& operator=(const CReadTransaction&) = delete;
  void End();
  CDbConnection& Connection() { return *m_conn; }

 private:
  std::shared_ptr<CDbConnection> m_conn;
  bool m_own = false;
};

// True when the failure is another program's lock (busy or locked) rather than a real fault:
// the same work can be tried again.
bool IsBusyError(const CDBException& e);
// Why a nested guard cannot begin: the transaction it belongs to was rolled back by SQLite.
inline constexpr char kMsgTransactionTakenBack[] =
    "the transaction was rolled back by the database (a full disk or an I/O error)";

// A failure after which no later write to the same file can succeed, told by SQLite's result
// code (extended codes included), never by its message text: the disk or the file is full, the
// project's file or folder is gone or cannot be written (deleted, moved, made read-only: SQLite
// cannot make its journal or finds the file unlinked, or the disk answers a write with an I/O
// error), or the disk cannot read the file (`Unreadable`: an I/O error of a read, IsReadFault).
// `LinesUnreadable` is never SQLite's code: a batch that was to replace stored lines it could
// not read stops with it before it writes anything. `NumbersUsedUp` is the code of a save whose
// lines would be numbered past the largest number a line can hold (kCodeRcdNoUsedUp, given by
// the save, not by SQLite): no save of more lines can succeed until the lines are emptied.
// `Refused` is no write's either: a batch that cannot read what every member needs (a setting,
// the section table its members are calculated from) refuses with it before it asks anything
// or writes a row.
enum class EWriteStop {
  None,
  DiskFull,
  Unwritable,
  LinesUnreadable,
  Unreadable,
  NumbersUsedUp,
  Refused,
  // What the batch starts from could not be read (the project at start-up, the registrations):
  // no member was chosen.
  NotRead
};
inline constexpr int kCodeRcdNoUsedUp = -1;  // outside SQLite's codes, which are positive
EWriteStop WriteStopOf(int sqliteCode);
// A stop on the project file itself (full, not writable, not readable), which no later write or
// read of the file can pass, as opposed to a stop on what the file holds.
inline bool IsFileStop(EWriteStop stop) {
  return stop == EWriteStop::DiskFull || stop == EWriteStop::Unwritable ||
         stop == EWriteStop::Unreadable;
}
// True for SQLite's extended codes of an I/O error met reading the file: the read itself, a
// short read, the file's state, a mapped page, a checksum, or the file system found damaged.
bool IsReadFault(int sqliteCode);
// The first line of a batch's end message when it stopped on `EWriteStop::Unreadable` ("%s" =
// the database file, then why, `rbdb::DatabaseFaultBrief`; "%d" = the members not calculated).
inline constexpr char kMsgBatchUnreadable[] =
    "プロジェクトのデータベースを読めないため、一括計算を中止しました（%s）。\n%s\n"
    "計算していない部材が %d 件あります。ディスクに異常がないか確かめてから、"
    "もう一度計算してください。";

// A copy of the whole database of `source` into the file `toPath` (made when missing) through
// SQLite's backup API, a part of its pages at a time, so a window's step can copy on for a few
// milliseconds and hand back. The target is written under one write lock of its own, complete
// at the last part. A copy whose source connection holds a read transaction over all its parts
// (CReadTransaction) is the source as it stood when that began; without one, a write of another
// program between two parts begins the copy again. The target's connection is the copy's own,
// closed at its end (a cached connection of `toPath` is not used).
class CDatabaseCopy {
 public:
  // Raises CDBException when `toPath` cannot be opened or the copy cannot begin.
  CDatabaseCopy(std::shared_ptr<CDbConnection> source, const std::string& toPath);
  ~CDatabaseCopy();
  CDatabaseCopy(const CDatabaseCopy&) = delete;
  CDatabaseCopy& operator=(const CDatabaseCopy&) = delete;
  // Copies `pages` more pages (-1: all the rest); true once the copy is complete. Raises
  // CDBException: a busy or locked database (IsBusyError: the same part can be tried again), a
  // target that cannot be written, a source that cannot be read.
  bool Step(int pages);
  // Waits at most `ms` for a lock another program holds on the target.
  void SetTargetBusyTimeout(int ms);

 private:
  std::shared_ptr<CDbConnection> m_source;
  std::string m_path;
  sqlite3* m_dest = nullptr;
  sqlite3_backup* m_backup = nullptr;
  bool m_done = false;
};

// Copies a whole database into another existing or new file through SQLite's backup API, so
// that programs that have the target open see either the old or the new content. Raises
// CDBException when the target is busy or either file cannot be opened, and (SQLITE_READONLY)
// when no one may write the target or its folder (CDbConnection::OpensReadOnly).
void BackupDatabase(const std::string& fromPath, const std::string& toPath);

// Copies the database `fromPath` into a new file beside `toPath` and then puts it in place of
// `toPath` (rbfs::CReplaceFile), so `toPath` is either untouched or the complete copy, and no
// partial database is ever left under its name; a `toPath` no one may write is never replaced.
// A journal a writer that ended midway left beside `toPath` is played back into the old file,
// under its write lock held until the copy is in place, so it never reaches the copy; where that
// cannot be done (another program keeps writing it, the journal cannot be played back) `toPath`
// stays as it was and CDBException is raised. For a file no program has open (a new project, a
// kept copy). Raises CDBException or returns false.
bool CopyDatabaseToFile(const std::string& fromPath, const std::string& toPath);
