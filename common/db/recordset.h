#pragma once
// The one recordset base: every table of every database is reached through a subclass that
// declares its columns once in DoFieldExchange. From that single declaration come the SELECT,
// the INSERT and UPDATE, the reading of rows into members and the CREATE TABLE of the generated
// databases, so a class and its table can never drift apart.
//
// A recordset is a snapshot: Open runs the query and keeps its rows; navigation moves over
// them; Edit/AddNew/Update/Delete write through to the database at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/dbfault.h"

enum class EFieldKind { Long, Int, Byte, Double, Text };

struct CFieldDef {
  std::string name;  // bracketed column name, "[RcdNo]"
  EFieldKind kind;
  // A column added to the table after its first layout (CFieldExchange::LaterColumns): a project
  // made before lacks it, which is no damage.
  bool later = false;
  // A number column every writer of the suite fills (`columnrules.h`: every number column but
  // the later ones): NULL there is damage, never read as 0.
  bool filled = false;
  // The least value of a whole number that names something or counts (`columnrules.h`: 1 or 0):
  // one below it is damage.
  std::optional<std::int32_t> least;
};

// The number by which the user finds a row of a table, which a damage of the row names
// (kReasonDamagedValue): the column holding it and the digits the windows and prints show it
// with (LineNumberText; 0: as it stands), and the words that name the row by it ("%s": the
// number; kRowByNumber, kRowByResultNumber). No column: the rows carry none, and a damage names
// the row by its rowid.
struct CRowNumbering {
  std::string column;
  int digits = 0;
  const char* words = kRowByNumber;
};

// Walks a recordset's members in binding order for one purpose (describe, load, store, clear).
class CFieldExchange {
 public:
  // Bind puts the members straight into the parameters of `m_stmt` (an insert of every field in
  // order), without building a row of values first. Columns writes the column list as CREATE
  // TABLE declares it into `m_columns` ("[a] INTEGER, [b] SMALLINT"), without a field list first.
  enum class EOp { Describe, Load, Store, Clear, Bind, Columns };
  explicit CFieldExchange(EOp op) : m_op(op) {}

  void Long(const char* name, std::int32_t& value) { Number(name, EFieldKind::Long, value); }
  void Int(const char* name, std::int32_t& value) { Number(name, EFieldKind::Int, value); }
  void Byte(const char* name, std::uint8_t& value);
  void Double(const char* name, double& value);
  void Text(const char* name, std::string& value);
  // The columns declared after this call were added to the table after its first layout: a
  // project made before lacks them, so the project check adds them (and where it cannot, a read
  // takes them as NULL). A column declared before it, missing from a table, is damage
  // (CDamagedDataException), never added nor read as NULL.
  void LaterColumns() { m_later = true; }
  // Binds a text member as Text does for Bind, for an insert that binds a record's fields
  // itself: refused when too long inside a CStrictTextScope, else cut to the stored length; the
  // value itself is bound when it fits, so it must stay alive until the statement is reset.
  static void BindText(CStatement& st, int index, const char* name, const std::string& value);

  EOp m_op;
  std::vector<CFieldDef> m_defs;        // Describe
  const std::vector<CDbValue>* m_row{};  // Load
  // Load from the current row of a statement instead (field k from its column k + 1), without a
  // row of values in between, each value checked against the recordset's `m_checks` (Describe's).
  const CStatement* m_source{};
  const std::vector<CFieldDef>* m_checks{};
  // Load from m_source reading past damage: a damaged value (not of its column's kind, NULL in an
  // always filled column, below its least value) is read as NULL
  // (0 or an empty text) and the index of the first such field is kept here, instead of raising.
  std::optional<std::size_t>* m_firstDamaged{};
  std::vector<CDbValue> m_values;       // Store
  CStatement* m_stmt{};                 // Bind
  std::string m_columns;                // Columns
  size_t m_index = 0;
  bool m_later = false;                 // Describe: after LaterColumns

 private:
  // The value a Load from `m_source` reads into the current member, checked against its column's
  // rule (`m_checks`): raises (for the recordset to tell) when it is damaged.
  CDbValue SourceValue() const;
  void Number(const char* name, EFieldKind kind, std::int32_t& value);
  void Describe(const char* name, EFieldKind kind);
  void AddColumn(const char* name, EFieldKind kind);
};

// True when `folder` is the exchange's transfer folder: kTransferFolder ("SENDTO", any letter
// case) of a program folder, the folder holding the control database. Its project database is
// a file received from elsewhere (or to be sent), not a project.
bool IsTransferFolder(const std::string& folder);

class CRecordset {
 public:
  CRecordset();
  virtual ~CRecordset();
  CRecordset(const CRecordset&) = delete;
  CRecordset& operator=(const CRecordset&) = delete;

  // "[Table]" as stored.
  virtual std::string GetDefaultSQL() const = 0;
  // The database file name inside m_strFolder, "CTRLMAIN.mdb" or "QVCONST.MDB".
  virtual std::string GetDatabaseFile() const = 0;
  virtual void DoFieldExchange(CFieldExchange& fx) = 0;

  // The full path of the database file (resolved without regard to letter case); empty when no
  // folder is set.
  std::string GetDefaultConnect() const;
  // Whether that file is there. Looking never creates it: a program run where no program folder
  // or project is current has none.
  bool DatabaseFileExists() const;

  // Opens the snapshot with the current filter and sort. Opening an open recordset does nothing
  // and returns true. A missing database file, a file that is not a database and a failed query
  // raise CDBException; the recordset then stays closed.
  virtual bool Open();
  virtual void Close();
  bool IsOpen() const { return m_bOpen; }

  bool IsBOF() const;
  bool IsEOF() const;
  void MoveNext();
  void MovePrev();
  void MoveFirst();
  void MoveLast();
  long GetRecordCount() const;
  void Requery();

  bool CanUpdate() const;
  void AddNew();
  void Edit();
  // Writes the row begun with AddNew or Edit; raises CDBException when the write fails.
  bool Update();
  void CancelUpdate();
  // Deletes the current row; move on afterwards.
  void Delete();

  // Filter: SQL condition text with '?' placeholders and the values bound to them. Outside text
  // reaches the query only as a bound value.
  void SetFilter(const std::string& condition, std::vector<CDbValue> params = {});
  // Reads the rows of the current filter and sort one at a time into the members and calls
  // `row` for each, without keeping a snapshot: for reading large tables once. The recordset
  // must not be open. Raises CDBException like Open.
  void ScanRows(const std::function<void()>& row);
  // As ScanRows, reading past damage: a row holding a damaged value (one not of its column's
  // kind, NULL in an always filled column, below its least value) is read with
  // that value (and any other damaged one) cleared, 0 or an empty text, and handed to `damaged`
  // with the damage of its first such value (`CDamagedDataException`) instead of to `row`; the
  // scan goes on. A damaged value of one of `keys` (the declared columns that tell whose row it
  // is: a member's number, a section's mark) is raised as ScanRows raises it, since no one could
  // be named for it. For a batch that reads a table once for many members and fails only those
  // whose rows are damaged.
  void ScanRows(const std::function<void()>& row, const std::vector<std::string>& keys,
                const std::function<void(const CDamagedDataException&)>& damaged);
  // Reads the next `rows` rows of the table in rowid order after `afterRowid` (whatever the
  // filter and sort) without loading the members, and moves `afterRowid` on to the last one read;
  // true when the table has no more rows. Raises CDamagedDataException at the first value that
  // is damaged (not of its column's kind, NULL in an always filled column, below its least value),
  // or when the table
  // lacks a column of its first layout, and
  // CDBException when the table cannot be read. For a program that takes a whole database from
  // elsewhere and must refuse a damaged one before it writes anything, a part at a time.
  bool CheckStoredValues(std::int64_t& afterRowid, int rows);
  void ClearFieldMembers();  // numbers 0, texts empty

  std::vector<CFieldDef> Describe();
  std::string CreateTableSQL();
  // The declared columns as CREATE TABLE lists them: "[a] INTEGER, [b] SMALLINT".
  std::string ColumnsSQL();
  // Columns the table keeps an index on: "[RcdNo]" of every table whose rows are read by a
  // member's or a section's number, so reading one run never scans the whole table. The
  // generated databases get them, and an older project gets them when it is first reached.
  virtual std::vector<std::string> IndexedColumns() const { return {}; }
  // How the user finds a row of the table by a number of its own, for a damage of the row to
  // name it so: by its "[RcdNo]", as it stands, where the class declares one (a member's or a
  // section's registration and the rows that belong to it, known by its 登録番号), else by its
  // "[m_RcdNo]" (the girders' end rows, which belong to the girder registration of that number);
  // a class whose rows are shown with more digits says so (the take-off's lines), one whose
  // rows the user finds by other words says them (the take-off's results), one whose "[RcdNo]"
  // is no number the user finds its rows by says none (the spacer's rows).
  virtual CRowNumbering RowNumbering();
  // Indexes over more than one column or over an expression: each its name (bare) and what it
  // holds as CREATE INDEX lists it. Made where IndexedColumns' are.
  struct CIndexDef {
    std::string Name, Columns;
  };
  virtual std::vector<CIndexDef> OtherIndexes() const { return {}; }
  // "[SingleChainChain_RcdNo]": the name of the index on one of IndexedColumns.
  std::string IndexName(const std::string& column) const;
  // "CREATE INDEX IF NOT EXISTS ..." for one of IndexedColumns.
  std::string CreateIndexSQL(const std::string& column) const;
  // "[Name] INTEGER": a column as CREATE TABLE and ALTER TABLE ... ADD COLUMN write it.
  static std::string ColumnSQL(const CFieldDef& def);
  std::string BareTableName() const;  // "[TYPE-SUB]" -> "TYPE-SUB"
  // The connection given to UseConnection, else that of m_strFolder's database file. The first
  // time a process reaches a project database (the file GetDatabaseFile names is the project
  // database's, whatever the class), its missing tables and columns are added
  // (AddMissingProjectTables) before anything reads it. The exchange's transfer database is
  // read as it is: nothing is added, and what it lacks reads as empty (m_bTablesIncomplete).
  std::shared_ptr<CDbConnection> Connection() const;
  // True when GetDatabaseFile names the project database ("QVCONST.MDB" in any letter case) and
  // m_strFolder is not a transfer folder (IsTransferFolder).
  bool IsProjectDatabase() const;
  // True when it names the project database of a transfer folder: the exchange's file.
  bool IsTransferDatabase() const;
  // Works on `conn` instead of resolving the database file of m_strFolder at every Open: a
  // batch resolves the project database once and hands the connection to its recordsets.
  void UseConnection(std::shared_ptr<CDbConnection> conn) { m_given = std::move(conn); }

  std::string m_strFolder;
  bool m_bOpen = false;
  std::string m_strFilter;
  std::vector<CDbValue> m_filterParams;
  std::string m_strSort;

 private:
  friend class CColumnReader;
  struct CRow {
    std::int64_t rowid;
    std::vector<CDbValue> values;
    bool deleted = false;
  };
  enum class EEditMode { None, Add, Edit };

  void LoadCurrent();
  void Fetch();
  // Checks whole, before the rows are taken by the filter, each declared whole-number column
  // the filter names ("[FloorIndex] = ?"), by RaiseIfNumbersDamaged: a condition never meets a
  // NULL, a fraction, a text or a number out of range there, so such a row would be passed over
  // without a word. A sort needs no pass of its own: every row the query gives is read, its
  // values checked.
  void CheckFilterColumns(CDbConnection& conn);
  // The query of the declared columns. On a connection whose tables lack columns the check could
  // not add (CDbConnection::m_bTablesIncomplete: a read-only or busy older project, a transfer
  // file, a project whose table lacks a column of its first layout), a later column
  // (CFieldDef::later) the table lacks is read as NULL (0 or an empty text); any other it lacks
  // raises CDamagedDataException.
  std::string SelectSql(CDbConnection& conn);
  // "SELECT rowid, <columns> FROM <table>" of the declared columns `fields` (indexes into
  // Defs(), in the order given; every one when empty), each as SelectSql selects it.
  std::string SelectColumns(CDbConnection& conn, const std::vector<std::size_t>& fields);
  void Scan(const std::function<void()>& row, const std::vector<std::string>* keys,
            const std::function<void(const CDamagedDataException&)>* damaged);
  // Raises CDamagedDataException for the declared column `index`, whose value in the current row
  // of `st` (the declared columns from column 1 on, the rowid in column 0) is not of its kind.
  [[noreturn]] void ThrowDamagedValue(const CStatement& st, const CDbConnection& conn,
                                      std::size_t index);
  const std::vector<CFieldDef>& Defs();

  std::shared_ptr<CDbConnection> m_conn;
  std::shared_ptr<CDbConnection> m_given;
  // The filter whose whole-number columns were last found, and those columns (declared names).
  std::optional<std::string> m_parsedFilter;
  std::vector<std::string> m_filterColumns;
  std::vector<CFieldDef> m_defs;
  std::vector<CRow> m_rows;
  long m_current = 0;  // -1 before the first row, size() after the last
  EEditMode m_editMode = EEditMode::None;
  std::string m_insertSql, m_updateSql;
  // The insert statement of m_conn, taken once per open: rows are added by the ten thousand.
  CStatement* m_insertStmt = nullptr;
};

// A query of one's own over declared columns of a recordset's table, for a reader that takes a
// few columns of many rows in one pass (up to a million lines, which a snapshot would copy
// whole): `Select()` is "SELECT rowid, <columns> FROM <table>", to which the reader adds its
// condition and order, and each value it reads through the reader is checked as the recordset
// checks its members (`Fetch`, `ScanRows`): one not of its column's kind raises
// CDamagedDataException naming the table, the column and the row, never read as 0.
class CColumnReader {
 public:
  // `columns`: names `rs` declares ("[RcdNo]"), in the order read; none: every declared column
  // in declared order. Selected on `conn` as the recordset selects them (a later column a table
  // lacks as NULL where the connection's tables are incomplete; a column of the first layout
  // missing raises CDamagedDataException). Raises CDBException for a name `rs` does not declare.
  CColumnReader(CRecordset& rs, CDbConnection& conn, const std::vector<std::string>& columns = {});
  const std::string& Select() const { return m_select; }
  int Columns() const { return static_cast<int>(m_defs.size()); }
  // The declaration of column k of the columns read.
  const CFieldDef& Def(int k) const { return m_defs[static_cast<std::size_t>(k)]; }
  // Column k of the columns read (statement column k + 1) on the current row of `st`, a
  // statement of Select(), read as the recordset reads a member of its kind: NULL as 0 or an
  // empty text (damage in an always filled column); a whole number beyond the 32 bits of Int or
  // below the column's least value is damage.
  std::int32_t Int(const CStatement& st, int k) const;
  // Column k as a whole 64-bit number (a row id, a line's number kept whole): checked as Int
  // checks it, NULL as 0.
  std::int64_t Int64(const CStatement& st, int k) const;
  // Columns first .. first + count - 1 as Int reads them, into `out`.
  void Ints(const CStatement& st, int first, int count, std::int32_t* out) const;
  double Double(const CStatement& st, int k) const;
  std::string Text(const CStatement& st, int k) const;
  CDbValue Value(const CStatement& st, int k) const;
  // The members of `rs` (a reader of every column it declares) from the current row of `st`.
  void Load(const CStatement& st, CRecordset& rs) const;
  // Raises CDamagedDataException for column k of the current row of `st`: for a reader that
  // finds a value damaged by a rule of its own (a NULL where a number is always written is
  // found by the column's rule, `CFieldDef::filled`).
  [[noreturn]] void Damaged(const CStatement& st, int k) const;
  // An SQL condition that holds for a row where one of the columns read may be damaged (stored as
  // another type than its column's, NULL where always filled, a whole number below its least
  // value or beyond what its column keeps), for a query of its own to find them
  // (RaiseIfColumnsDamaged); each such value is then read checked.
  std::string DamagedSql(const CDbConnection& conn) const;

 private:
  std::string m_table, m_file, m_select;
  std::vector<CFieldDef> m_defs;  // of the columns read, in order
  CRowNumbering m_numbering;      // of the recordset's table
  bool m_anyFilled = false;       // one of them always filled
  bool m_anyLeast = false;        // one of them with a least value
};

// The largest value of the declared integer column `column` of `rs`'s table on `conn` (0 when
// it holds none; `condition`, SQL with `params` bound, limits the rows), for the next number of
// a count that must never go down: a value that is not a whole number of the column (a text
// "x", a blob, a fraction above the largest), NULL in an always filled column, a number
// below the column's least value and one beyond 32 bits raise CDamagedDataException naming the
// table, the column and the row, as CColumnReader reads it, never taken for none nor passed over
// by MAX. A column of integers alone is a seek of its index for NULL, one below the least value,
// one beyond 32 bits and one MAX step; a fraction below the largest is found by
// RaiseIfColumnsDamaged, a pass over the column (a caller that only gives numbers after the
// largest may pass it: no number it gives meets it).
std::int64_t LargestStoredNumber(CRecordset& rs, CDbConnection& conn, const std::string& column,
                                 const std::string& condition = {},
                                 const std::vector<CDbValue>& params = {});

// Raises CDamagedDataException, naming the table, the column and the row, for the first damaged
// value (as CColumnReader tells it: not of its column's kind, NULL in an always filled column,
// a whole number below its least value or beyond 32 bits) of the declared `columns` of `rs`'s table on `conn` (`condition`, SQL
// with `params` bound, limits the rows). For a reader that takes rows by a condition on such a
// column ("[Program] = ?", "[LogNo] > ?", a MAX), which never meets a row whose value is NULL, a
// fraction or a text there: the row would be passed over without a word. One pass over the
// column (its index where it has one).
void RaiseIfColumnsDamaged(CRecordset& rs, CDbConnection& conn,
                           const std::vector<std::string>& columns,
                           const std::string& condition = {},
                           const std::vector<CDbValue>& params = {});

// Raises CDamagedDataException naming the table, the declared whole-number column `column` and
// the first row whose value there is damaged (RaiseIfColumnsDamaged), wherever it stands in the
// column: one pass over it by its values' types and range, once per change of the file
// (CDbConnection::CheckUnlessUnchanged). Every read through a filter on such a column runs it
// first (CRecordset::Open, Requery, ScanRows), so a row whose number is NULL, below its least
// value, a fraction, beyond 32 bits, a text or a blob is told, never passed over.
void RaiseIfNumbersDamaged(CRecordset& rs, CDbConnection& conn, const std::string& column);

// Opens in its constructor (when asked) and always closes on scope exit.
template <class T>
class CRecordsetOpen {
 public:
  explicit CRecordsetOpen(T& rs) : m_rs(rs) { m_ok = m_rs.Open(); }
  ~CRecordsetOpen() { m_rs.Close(); }
  explicit operator bool() const { return m_ok; }

 private:
  T& m_rs;
  bool m_ok;
};
