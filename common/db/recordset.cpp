#include "common/db/recordset.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <utility>

#include <sqlite3.h>
#include <strings.h>

#include "common/db/columnrules.h"
#include "common/db/locations.h"
#include "common/db/procdata.h"
#include "common/db/schema.h"
#include "common/db/textcolumn.h"
#include "common/platform/files.h"
#include "common/platform/text.h"

namespace {

// A stored value as the integer type T: a REAL or a text out of T's range
// (1e300, "99999999999") is held at the range's ends, and NaN reads as 0, instead of an undefined
// conversion or a wrapped value.
template <class T>
T ToInt(const CDbValue& v) {
  constexpr auto lo = std::numeric_limits<T>::min();
  constexpr auto hi = std::numeric_limits<T>::max();
  if (auto* i = std::get_if<std::int64_t>(&v))
    return static_cast<T>(std::clamp<std::int64_t>(*i, lo, hi));
  if (auto* d = std::get_if<double>(&v)) {
    if (std::isnan(*d)) return 0;
    if (*d <= static_cast<double>(lo)) return lo;
    if (*d >= static_cast<double>(hi)) return hi;
    return static_cast<T>(*d);
  }
  if (auto* s = std::get_if<std::string>(&v)) {
    const long long n = std::strtoll(s->c_str(), nullptr, 10);  // held at the long long range
    return static_cast<T>(std::clamp<long long>(n, lo, hi));
  }
  return 0;
}

double ToDouble(const CDbValue& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* s = std::get_if<std::string>(&v)) return std::strtod(s->c_str(), nullptr);
  return 0.0;
}

std::string ToText(CDbValue&& v) {
  if (auto* s = std::get_if<std::string>(&v)) return std::move(*s);
  if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) return std::to_string(*d);
  return {};
}

std::string ToText(const CDbValue& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) return std::to_string(*d);
  return {};
}

// Text columns hold at most 255 characters; longer texts are cut at a character boundary.
std::string LimitCharacters(const std::string& s, size_t maxChars = 255) {
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == maxChars) return s.substr(0, i);
      ++chars;
    }
  }
  return s;
}

// Whether a text is within the stored length, without copying it.
bool FitsCharacters(const std::string& s, size_t maxChars = 255) {
  if (s.size() <= maxChars) return true;
  size_t chars = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80 && ++chars > maxChars) return false;
  return true;
}

// How a value a column of `kind` holds is named in CDamagedDataException.
const char* KindWords(EFieldKind kind) {
  switch (kind) {
    case EFieldKind::Text: return "文字列";
    case EFieldKind::Double: return "数値";
    default: return "整数";
  }
}

// Whether a text reads wholly as a number (`whole`: an integer within 64 bits), blanks around it
// allowed: what SQLite's numeric column affinity stores as a number. A text stays a text only in
// a column without that affinity (a table another program made).
bool IsNumberText(const std::string& text, bool whole) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  if (whole) {
    std::strtoll(begin, &end, 10);
  } else {
    // Only decimal notation: strtod would also take "nan", "inf" and hexadecimal.
    if (text.find_first_of("xXnNiI") != std::string::npos) return false;
    std::strtod(begin, &end);
  }
  if (end == begin || errno == ERANGE) return false;
  while (*end == ' ') ++end;
  return end == begin + text.size();
}

// The type SQLite stores a value of a column of `kind` as.
inline int StoredTypeOf(EFieldKind kind) {
  return kind == EFieldKind::Text ? SQLITE_TEXT
         : kind == EFieldKind::Double ? SQLITE_FLOAT
                                      : SQLITE_INTEGER;
}

// Whether a stored value of SQLite's `type` (not NULL) is of a column of `kind`. An integer
// column takes an integer, and a real or a text only where it is a whole number that numeric
// affinity would have stored as an integer; a number column any number or a text that reads as
// one; a text column a text alone: text affinity stores any number given as its digits, so a
// number or a blob there (a table without that affinity) is damage, never read as its decimal
// text (a group 7.5 read as "7.500000", a mark 5 as "5").
bool StoredTypeFits(const CStatement& st, int column, int type, EFieldKind kind) {
  switch (kind) {
    case EFieldKind::Text:
      return type == SQLITE_TEXT;
    case EFieldKind::Double:
      return type == SQLITE_FLOAT || type == SQLITE_INTEGER ||
             (type == SQLITE_TEXT && IsNumberText(st.ColumnText(column), false));
    default:
      if (type == SQLITE_INTEGER) return true;
      if (type == SQLITE_FLOAT) {
        const double d = st.ColumnDouble(column);
        return std::trunc(d) == d && d > -9.2e18 && d < 9.2e18;
      }
      return type == SQLITE_TEXT && IsNumberText(st.ColumnText(column), true);
  }
}

// The whole numbers a column declared `def` keeps: those its member holds (32 bits, a byte), from
// its least value where it has one.
struct CWholeRange {
  std::int64_t lo, hi;
};
CWholeRange WholeRange(const CFieldDef& def) {
  if (def.kind == EFieldKind::Byte) return {def.least.value_or(0), UINT8_MAX};
  return {def.least.value_or(INT32_MIN), INT32_MAX};
}

// The stored type of value `column` of `st` (SQLITE_INTEGER ...), or -1 when it is damaged for a
// column declared `def`: not of its kind, NULL where every writer fills it, a whole number
// outside what its column keeps (below its least value, beyond its member's range).
inline int TypeOfValue(const CStatement& st, int column, const CFieldDef& def) {
  const int type = st.ColumnType(column);
  if (type == SQLITE_NULL) return def.filled ? -1 : type;
  if (type != StoredTypeOf(def.kind) && !StoredTypeFits(st, column, type, def.kind)) return -1;
  if (def.kind == EFieldKind::Text || def.kind == EFieldKind::Double) return type;
  const CWholeRange range = WholeRange(def);
  if (type == SQLITE_INTEGER) {
    const std::int64_t n = st.ColumnInt(column);
    return n < range.lo || n > range.hi ? -1 : type;
  }
  const double d = st.ColumnDouble(column);
  return d < static_cast<double>(range.lo) || d > static_cast<double>(range.hi) ? -1 : type;
}

// How a value of column `def` is named in CDamagedDataException: a number with a least value as
// a whole number from it, any other by its kind.
std::string ExpectedWords(const CFieldDef& def) {
  if (def.least) return std::to_string(*def.least) + " 以上の整数";
  return KindWords(def.kind);
}

// How damaged value `column` of `st` of column `def` is named: a whole number beyond what its
// column keeps by that range ("1 から 2147483647 までの整数"), any other as ExpectedWords names it.
std::string ExpectedWords(const CStatement& st, int column, const CFieldDef& def) {
  const int type = st.ColumnType(column);
  if (def.kind == EFieldKind::Text || def.kind == EFieldKind::Double || type == SQLITE_NULL ||
      (type != StoredTypeOf(def.kind) && !StoredTypeFits(st, column, type, def.kind)))
    return ExpectedWords(def);
  if (def.least && st.ColumnDouble(column) < *def.least) return ExpectedWords(def);
  const CWholeRange range = WholeRange(def);
  return std::to_string(range.lo) + " から " + std::to_string(range.hi) + " までの整数";
}

// Raised by an exchange that loads from a statement when value `index` (of the declared
// columns) is damaged; the recordset, which knows the table and the row, tells it.
struct CValueNotOfKind {
  std::size_t index;
};

// The place of the declared column `name` among `defs` of `table`; raises CDBException for a
// name the table's class does not declare.
std::size_t FieldIndex(const std::vector<CFieldDef>& defs, const std::string& name,
                       const std::string& table) {
  const auto at =
      std::find_if(defs.begin(), defs.end(), [&](const CFieldDef& d) { return d.name == name; });
  if (at == defs.end()) throw CDBException("column not declared by " + table + ": " + name);
  return static_cast<std::size_t>(at - defs.begin());
}

// The number by which the user finds row `rowid` of `table` (`numbering`), as the windows show
// it, looked up apart (a damaged row is rare); empty where the rows carry none, where the damaged
// column `damaged` is that number's own, or where it is not a whole number a row can hold: the
// damage is then named by the rowid. Asking never raises: the damage is what is told.
std::string RowNumberText(const CStatement& st, const std::string& table,
                          const CRowNumbering& numbering, const std::string& damaged,
                          std::int64_t rowid) {
  if (numbering.column.empty() || numbering.column == damaged) return {};
  try {
    CStatement look(st.Db(), "SELECT " + numbering.column + " FROM " + table + " WHERE rowid = ?");
    look.BindInt(1, rowid);
    if (!look.Step() || look.ColumnType(0) != SQLITE_INTEGER) return {};
    const std::int64_t n = look.ColumnInt(0);
    if (n < INT32_MIN || n > INT32_MAX) return {};
    return rbtext::Format(numbering.words,
                          LineNumberText(static_cast<std::int32_t>(n), numbering.digits).c_str());
  } catch (const CDBException&) {
    return {};
  }
}

// Whether value `column` of the current row of `st` is missing: NULL, or a text of blanks alone.
bool ValueIsEmpty(const CStatement& st, int column) {
  const int type = st.ColumnType(column);
  if (type == SQLITE_NULL) return true;
  if (type != SQLITE_TEXT) return false;
  return st.ColumnText(column).find_first_not_of(" \t\r\n") == std::string::npos;
}

// The damage of the value of the declared column `index`, `def`, in the current row of `st` (its
// rowid in column 0, the declared columns after it) of `table` (in the database `file`): a value
// not of its column's kind, told with what the column holds, or a value missing (ValueIsEmpty),
// told as empty; the row named by its number where `numbering` gives one.
CDamagedDataException DamagedValue(const CStatement& st, const std::string& table,
                                   std::size_t index, const CFieldDef& def,
                                   const CRowNumbering& numbering, const std::string& file) {
  const std::int64_t rowid = st.ColumnInt(0);
  const int column = static_cast<int>(index) + 1;
  const bool empty = ValueIsEmpty(st, column);
  return CDamagedDataException(CDamagedDataException::EDamage::Value, table, def.name, rowid,
                               empty ? std::string() : ExpectedWords(st, column, def),
                               SQLITE_CORRUPT, file,
                               RowNumberText(st, table, numbering, def.name, rowid));
}

const char* SqlType(EFieldKind kind) {
  switch (kind) {
    case EFieldKind::Long: return "INTEGER";
    case EFieldKind::Int: return "SMALLINT";
    case EFieldKind::Byte: return "TINYINT";
    case EFieldKind::Double: return "DOUBLE";
    case EFieldKind::Text: return "VARCHAR(255) COLLATE NOCASE";
  }
  return "";
}

}  // namespace

// ---------------------------------------------------------------------------------------------

CDbValue CFieldExchange::SourceValue() const {
  const int column = static_cast<int>(m_index) + 1;
  const int type = TypeOfValue(*m_source, column, (*m_checks)[m_index]);
  if (type < 0) {
    if (!m_firstDamaged) throw CValueNotOfKind{m_index};
    if (!*m_firstDamaged) *m_firstDamaged = m_index;
    return CDbValue{};
  }
  return m_source->Column(column, type);
}

void CFieldExchange::Describe(const char* name, EFieldKind kind) {
  // The recordset completes the rule of each column (CRecordset::Describe).
  m_defs.push_back({name, kind, m_later});
}

void CFieldExchange::Number(const char* name, EFieldKind kind, std::int32_t& value) {
  switch (m_op) {
    case EOp::Describe: Describe(name, kind); break;
    case EOp::Load:
      value = m_source ? ToInt<std::int32_t>(SourceValue())
                       : ToInt<std::int32_t>((*m_row)[m_index]);
      break;
    case EOp::Store: m_values.emplace_back(static_cast<std::int64_t>(value)); break;
    case EOp::Clear: value = 0; break;
    case EOp::Bind: m_stmt->BindInt(static_cast<int>(m_index) + 1, value); break;
    case EOp::Columns: AddColumn(name, kind); break;
  }
  ++m_index;
}

void CFieldExchange::AddColumn(const char* name, EFieldKind kind) {
  if (!m_columns.empty()) m_columns += ", ";
  m_columns += name;
  m_columns += ' ';
  m_columns += SqlType(kind);
}

void CFieldExchange::Byte(const char* name, std::uint8_t& value) {
  switch (m_op) {
    case EOp::Describe: Describe(name, EFieldKind::Byte); break;
    case EOp::Load:
      value = m_source ? ToInt<std::uint8_t>(SourceValue())
                       : ToInt<std::uint8_t>((*m_row)[m_index]);
      break;
    case EOp::Store: m_values.emplace_back(static_cast<std::int64_t>(value)); break;
    case EOp::Clear: value = 0; break;
    case EOp::Bind: m_stmt->BindInt(static_cast<int>(m_index) + 1, value); break;
    case EOp::Columns: AddColumn(name, EFieldKind::Byte); break;
  }
  ++m_index;
}

void CFieldExchange::Double(const char* name, double& value) {
  switch (m_op) {
    case EOp::Describe: Describe(name, EFieldKind::Double); break;
    case EOp::Load:
      value = m_source ? ToDouble(SourceValue())
                       : ToDouble((*m_row)[m_index]);
      break;
    case EOp::Store: m_values.emplace_back(value); break;
    case EOp::Clear: value = 0.0; break;
    case EOp::Bind: m_stmt->BindDouble(static_cast<int>(m_index) + 1, value); break;
    case EOp::Columns: AddColumn(name, EFieldKind::Double); break;
  }
  ++m_index;
}

namespace {
thread_local int t_strictTextScopes = 0;

void RefuseIfTooLong(const char* name, const std::string& value) {
  if (t_strictTextScopes == 0 || value.size() <= kTextColumnMaxBytes) return;  // never more bytes in CP932 than in UTF-8
  const std::size_t bytes = rbtext::Cp932ByteLength(value);
  if (bytes > kTextColumnMaxBytes) throw CTextTooLongException(name, bytes);
}

// The value itself when it fits its column, else a copy cut to the stored length.
void BindShortened(CStatement& st, int index, const std::string& value) {
  if (FitsCharacters(value))
    st.BindTextNoCopy(index, value);
  else
    st.Bind(index, CDbValue(LimitCharacters(value)));
}
}  // namespace

CTextTooLongException::CTextTooLongException(std::string field, std::size_t bytes)
    : CDBException(field + ": a text of " + std::to_string(bytes) + " CP932 bytes, over the " +
                   std::to_string(kTextColumnMaxBytes) + " the column keeps"),
      m_strField(std::move(field)),
      m_nBytes(bytes) {}

CStrictTextScope::CStrictTextScope() { ++t_strictTextScopes; }
CStrictTextScope::~CStrictTextScope() { --t_strictTextScopes; }
bool CStrictTextScope::Active() { return t_strictTextScopes > 0; }

void CFieldExchange::Text(const char* name, std::string& value) {
  if (m_op == EOp::Store || m_op == EOp::Bind) RefuseIfTooLong(name, value);
  switch (m_op) {
    case EOp::Describe: Describe(name, EFieldKind::Text); break;
    case EOp::Load:
      value = m_source ? ToText(SourceValue())
                       : ToText((*m_row)[m_index]);
      break;
    case EOp::Store: m_values.emplace_back(LimitCharacters(value)); break;
    case EOp::Clear: value.clear(); break;
    case EOp::Bind:
      // The member itself is bound unless it must be shortened; the statement runs before the
      // exchange ends.
      BindShortened(*m_stmt, static_cast<int>(m_index) + 1, value);
      break;
    case EOp::Columns: AddColumn(name, EFieldKind::Text); break;
  }
  ++m_index;
}

void CFieldExchange::BindText(CStatement& st, int index, const char* name,
                              const std::string& value) {
  RefuseIfTooLong(name, value);
  BindShortened(st, index, value);
}

// ---------------------------------------------------------------------------------------------

CRecordset::CRecordset() = default;

CRecordset::~CRecordset() { Close(); }

std::string CRecordset::GetDefaultConnect() const {
  if (m_strFolder.empty()) return {};
  return rbfs::ResolveCaseInsensitive(m_strFolder, GetDatabaseFile());
}

bool CRecordset::DatabaseFileExists() const {
  const std::string path = GetDefaultConnect();
  return !path.empty() && rbfs::Exists(path);
}

std::shared_ptr<CDbConnection> CRecordset::Connection() const {
  if (m_given) return m_given;
  std::string path = GetDefaultConnect();
  if (path.empty()) throw CDBException("no database folder set for " + GetDefaultSQL());
  auto conn = CDbConnection::Get(path);
  if (conn->TablesCheckDue()) {
    // Set first: the check itself opens recordsets of the file. It stays set when the check
    // fails (a full or damaged project); one that met another program's lock is tried again
    // after a pause (`TablesCheckDue`), not at every open, each of which would wait out the
    // busy timeout. Only a project database is checked: the other databases are made whole by
    // the program folder's assembly (EnsureProgramFolderDatabases).
    conn->m_bTablesChecked = true;
    conn->m_bTablesCheckBusy = false;
    if (IsProjectDatabase())
      AddMissingProjectTables(conn);
    else if (IsTransferDatabase())
      // Received from elsewhere, read as it is: what an older version's file lacks reads as
      // empty, and only the send, which writes it, adds the tables and columns it writes.
      conn->m_bTablesIncomplete = true;
  }
  return conn;
}

bool IsTransferFolder(const std::string& folder) {
  std::filesystem::path path(folder);
  if (!path.has_filename()) path = path.parent_path();  // "…/SENDTO/"
  if (strcasecmp(path.filename().string().c_str(), kTransferFolder) != 0) return false;
  return rbfs::Exists(rbfs::ResolveCaseInsensitive(rbfs::FolderOf(path.string()), kControlDbFile));
}

bool CRecordset::IsProjectDatabase() const {
  return strcasecmp(GetDatabaseFile().c_str(), kProjectDbFile) == 0 &&
         !IsTransferFolder(m_strFolder);
}

bool CRecordset::IsTransferDatabase() const {
  return strcasecmp(GetDatabaseFile().c_str(), kProjectDbFile) == 0 &&
         IsTransferFolder(m_strFolder);
}

const std::vector<CFieldDef>& CRecordset::Defs() {
  if (m_defs.empty()) m_defs = Describe();
  return m_defs;
}

std::vector<CFieldDef> CRecordset::Describe() {
  CFieldExchange fx(CFieldExchange::EOp::Describe);
  DoFieldExchange(fx);
  // The rule of every column (`columnrules.h`): a number is always filled unless a project made
  // before it lacks the column; a whole number that names something or counts has a least value.
  const std::string table = GetDefaultSQL();
  for (CFieldDef& d : fx.m_defs) {
    if (d.kind == EFieldKind::Text) continue;
    d.filled = !d.later;
    if (d.kind != EFieldKind::Double) d.least = ColumnLeastValue(table, d.name);
  }
  return fx.m_defs;
}

std::string CRecordset::BareTableName() const {
  std::string t = GetDefaultSQL();
  if (t.size() >= 2 && t.front() == '[' && t.back() == ']') return t.substr(1, t.size() - 2);
  return t;
}

std::string CRecordset::CreateTableSQL() {
  return "CREATE TABLE IF NOT EXISTS " + GetDefaultSQL() + " (" + ColumnsSQL() + ")";
}

std::string CRecordset::ColumnsSQL() {
  CFieldExchange fx(CFieldExchange::EOp::Columns);
  fx.m_columns.reserve(1024);
  DoFieldExchange(fx);
  return std::move(fx.m_columns);
}

std::string CRecordset::IndexName(const std::string& column) const {
  std::string bare = column;
  if (bare.size() >= 2 && bare.front() == '[' && bare.back() == ']')
    bare = bare.substr(1, bare.size() - 2);
  return "[" + BareTableName() + "_" + bare + "]";
}

std::string CRecordset::CreateIndexSQL(const std::string& column) const {
  return "CREATE INDEX IF NOT EXISTS " + IndexName(column) + " ON " + GetDefaultSQL() + " (" +
         column + ")";
}

std::string CRecordset::ColumnSQL(const CFieldDef& def) {
  return def.name + " " + SqlType(def.kind);
}

void CRecordset::ClearFieldMembers() {
  CFieldExchange fx(CFieldExchange::EOp::Clear);
  DoFieldExchange(fx);
}

void CRecordset::SetFilter(const std::string& condition, std::vector<CDbValue> params) {
  m_strFilter = condition;
  m_filterParams = std::move(params);
}

bool CRecordset::Open() {
  if (m_bOpen) return true;
  m_conn = Connection();
  Fetch();
  m_bOpen = true;
  return true;
}

std::string CRecordset::SelectSql(CDbConnection& conn) {
  std::string sql = SelectColumns(conn, {});
  if (!m_strFilter.empty()) sql += " WHERE " + m_strFilter;
  sql += " ORDER BY " + (m_strSort.empty() ? std::string("rowid") : m_strSort + ", rowid");
  return sql;
}

std::string CRecordset::SelectColumns(CDbConnection& conn, const std::vector<std::size_t>& fields) {
  const auto& all = Defs();
  std::vector<CFieldDef> chosen;
  if (!fields.empty()) {
    chosen.reserve(fields.size());
    for (const std::size_t f : fields) chosen.push_back(all.at(f));
  }
  const std::vector<CFieldDef>& defs = fields.empty() ? all : chosen;
  std::string sql = "SELECT rowid";
  if (!conn.m_bTablesIncomplete) {
    for (const auto& d : defs) sql += ", " + d.name;
  } else {
    const std::string table = BareTableName();
    auto has = [&](const char* column) {
      return sqlite3_table_column_metadata(conn.Handle(), "main", table.c_str(), column, nullptr,
                                           nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    // A table the file lacks fails the query itself ("no such table").
    const bool tableThere = has(nullptr);
    for (const auto& d : defs) {
      const std::string column = d.name.size() >= 2 ? d.name.substr(1, d.name.size() - 2) : d.name;
      if (!tableThere || has(column.c_str())) {
        sql += ", " + d.name;
      } else if (d.later) {
        sql += ", NULL";
      } else {
        throw CDamagedDataException(CDamagedDataException::EDamage::MissingColumn,
                                    GetDefaultSQL(), d.name, 0, ExpectedWords(d),
                                    SQLITE_CORRUPT, conn.Path());
      }
    }
  }
  sql += " FROM " + GetDefaultSQL();
  return sql;
}

void CRecordset::CheckFilterColumns(CDbConnection& conn) {
  if (m_strFilter.empty()) return;
  if (m_parsedFilter != m_strFilter) {
    // The bracketed names outside quoted texts, each of a declared whole-number column once.
    const auto& defs = Defs();
    m_filterColumns.clear();
    bool quoted = false;
    for (std::size_t i = 0; i < m_strFilter.size(); ++i) {
      const char c = m_strFilter[i];
      if (c == '\'') quoted = !quoted;
      if (quoted || c != '[') continue;
      const std::size_t end = m_strFilter.find(']', i);
      if (end == std::string::npos) break;
      const std::string name = m_strFilter.substr(i, end - i + 1);
      i = end;
      const auto def = std::find_if(defs.begin(), defs.end(), [&](const CFieldDef& d) {
        return d.kind != EFieldKind::Double && d.kind != EFieldKind::Text &&
               strcasecmp(d.name.c_str(), name.c_str()) == 0;
      });
      if (def != defs.end() &&
          std::find(m_filterColumns.begin(), m_filterColumns.end(), def->name) ==
              m_filterColumns.end())
        m_filterColumns.push_back(def->name);
    }
    m_parsedFilter = m_strFilter;
  }
  for (const std::string& column : m_filterColumns) RaiseIfNumbersDamaged(*this, conn, column);
}

void RaiseIfNumbersDamaged(CRecordset& rs, CDbConnection& conn, const std::string& column) {
  conn.CheckUnlessUnchanged(rs.GetDefaultSQL() + column,
                            [&] { RaiseIfColumnsDamaged(rs, conn, {column}); });
}

void CRecordset::ScanRows(const std::function<void()>& row) { Scan(row, nullptr, nullptr); }

void CRecordset::ScanRows(const std::function<void()>& row, const std::vector<std::string>& keys,
                          const std::function<void(const CDamagedDataException&)>& damaged) {
  Scan(row, &keys, &damaged);
}

void CRecordset::Scan(const std::function<void()>& row, const std::vector<std::string>* keys,
                      const std::function<void(const CDamagedDataException&)>* damaged) {
  const auto& defs = Defs();
  std::vector<std::size_t> keyFields;
  if (keys)
    for (const std::string& key : *keys) keyFields.push_back(FieldIndex(defs, key, GetDefaultSQL()));
  std::shared_ptr<CDbConnection> conn = Connection();
  CheckFilterColumns(*conn);
  CStatement& st = conn->Prepare(SelectSql(*conn));
  // Reset also when a damaged value or the caller ends the read: a statement left running would
  // keep its table locked against the connection's later writes.
  CStatementReset reset(st);
  st.BindAll(m_filterParams);
  std::optional<std::size_t> firstDamaged;
  while (st.Step()) {
    // The members are read straight from the statement's row, each value checked as it is.
    CFieldExchange fx(CFieldExchange::EOp::Load);
    fx.m_source = &st;
    fx.m_checks = &defs;
    if (damaged) fx.m_firstDamaged = &firstDamaged;
    try {
      DoFieldExchange(fx);
    } catch (const CValueNotOfKind& bad) {
      ThrowDamagedValue(st, *conn, bad.index);
    }
    if (!firstDamaged) {
      row();
      continue;
    }
    // Only a damaged row asks again for its keys' types.
    for (const std::size_t k : keyFields)
      if (TypeOfValue(st, static_cast<int>(k) + 1, defs[k]) < 0)
        ThrowDamagedValue(st, *conn, k);
    const std::size_t at = *firstDamaged;
    firstDamaged.reset();
    (*damaged)(DamagedValue(st, GetDefaultSQL(), at, defs[at], RowNumbering(), conn->Path()));
  }
}

bool CRecordset::CheckStoredValues(std::int64_t& afterRowid, int rows) {
  std::shared_ptr<CDbConnection> conn = Connection();
  const std::string filter = std::exchange(m_strFilter, "rowid > ?");
  const std::string sort = std::exchange(m_strSort, {});
  std::string sql;
  try {
    sql = SelectSql(*conn) + " LIMIT " + std::to_string(std::max(rows, 1));
  } catch (...) {
    m_strFilter = filter;
    m_strSort = sort;
    throw;
  }
  m_strFilter = filter;
  m_strSort = sort;
  CStatement& st = conn->Prepare(sql);
  CStatementReset reset(st);
  st.BindInt(1, afterRowid);
  const auto& defs = Defs();
  int read = 0;
  while (st.Step()) {
    for (std::size_t k = 0; k < defs.size(); ++k)
      if (TypeOfValue(st, static_cast<int>(k) + 1, defs[k]) < 0)
        ThrowDamagedValue(st, *conn, k);
    afterRowid = st.ColumnInt(0);
    ++read;
  }
  return read < std::max(rows, 1);
}

void CRecordset::Fetch() {
  const auto& defs = Defs();
  CheckFilterColumns(*m_conn);
  const std::string sql = SelectSql(*m_conn);

  m_rows.clear();
  CStatement& st = m_conn->Prepare(sql);
  // Reset also when a damaged value ends the read: a statement left running would keep its
  // table locked against the connection's later writes.
  CStatementReset reset(st);
  st.BindAll(m_filterParams);
  const int n = static_cast<int>(defs.size());
  while (st.Step()) {
    CRow row;
    row.rowid = st.ColumnInt(0);
    row.values.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) {
      const int type = TypeOfValue(st, i, defs[static_cast<size_t>(i - 1)]);
      if (type < 0) ThrowDamagedValue(st, *m_conn, static_cast<size_t>(i - 1));
      row.values.push_back(st.Column(i, type));
    }
    m_rows.push_back(std::move(row));
  }
  st.Reset();
  m_current = 0;
  m_editMode = EEditMode::None;
  LoadCurrent();
}

void CRecordset::ThrowDamagedValue(const CStatement& st, const CDbConnection& conn,
                                   std::size_t index) {
  throw DamagedValue(st, GetDefaultSQL(), index, Defs()[index], RowNumbering(), conn.Path());
}

CRowNumbering CRecordset::RowNumbering() {
  const auto& defs = Defs();
  for (const char* column : {"[RcdNo]", "[m_RcdNo]"})
    if (std::any_of(defs.begin(), defs.end(),
                    [column](const CFieldDef& d) { return d.name == column; }))
      return CRowNumbering{column, 0};
  return CRowNumbering{};
}

// ---------------------------------------------------------------------------------------------

CColumnReader::CColumnReader(CRecordset& rs, CDbConnection& conn,
                             const std::vector<std::string>& columns)
    : m_table(rs.GetDefaultSQL()), m_file(conn.Path()), m_numbering(rs.RowNumbering()) {
  const auto& defs = rs.Defs();
  std::vector<std::size_t> fields;
  for (const std::string& name : columns) {
    fields.push_back(FieldIndex(defs, name, m_table));
    m_defs.push_back(defs[fields.back()]);
  }
  if (columns.empty()) m_defs = defs;
  m_anyFilled = std::any_of(m_defs.begin(), m_defs.end(), [](const CFieldDef& d) { return d.filled; });
  m_anyLeast = std::any_of(m_defs.begin(), m_defs.end(),
                           [](const CFieldDef& d) { return d.least.has_value(); });
  m_select = rs.SelectColumns(conn, fields);
}

void CColumnReader::Damaged(const CStatement& st, int k) const {
  const auto index = static_cast<std::size_t>(k);
  throw DamagedValue(st, m_table, index, m_defs[index], m_numbering, m_file);
}

CDbValue CColumnReader::Value(const CStatement& st, int k) const {
  const int type = TypeOfValue(st, k + 1, m_defs[static_cast<std::size_t>(k)]);
  if (type < 0) Damaged(st, k);
  return st.Column(k + 1, type);
}

std::int32_t CColumnReader::Int(const CStatement& st, int k) const {
  std::int32_t value;
  Ints(st, k, 1, &value);
  return value;
}

std::int64_t CColumnReader::Int64(const CStatement& st, int k) const {
  return ToInt<std::int64_t>(Value(st, k));
}

void CColumnReader::Ints(const CStatement& st, int first, int count, std::int32_t* out) const {
  // An integer within 32 bits, the value nearly every number column holds, needs no second look,
  // and NULL reads as 0; any other value is checked. Where a column read is always filled, NULL
  // is checked too (damage there, 0 elsewhere).
  for (int done = 0; done < count;) {
    done += st.ColumnInt32s(first + done + 1, count - done, out + done, m_anyFilled);
    if (done == count) break;
    out[done] = ToInt<std::int32_t>(Value(st, first + done));
    ++done;
  }
  // A number with a least value read as an integer is checked against it too (NULL, read as 0
  // where the column may hold it, is none).
  if (m_anyLeast)
    for (int k = first; k < first + count; ++k)
      if (const auto& least = m_defs[static_cast<std::size_t>(k)].least;
          least && out[k - first] < *least && st.ColumnType(k + 1) != SQLITE_NULL)
        Damaged(st, k);
}

void CColumnReader::Load(const CStatement& st, CRecordset& rs) const {
  CFieldExchange fx(CFieldExchange::EOp::Load);
  fx.m_source = &st;
  fx.m_checks = &m_defs;
  try {
    rs.DoFieldExchange(fx);
  } catch (const CValueNotOfKind& bad) {
    Damaged(st, static_cast<int>(bad.index));
  }
}

double CColumnReader::Double(const CStatement& st, int k) const { return ToDouble(Value(st, k)); }

std::string CColumnReader::Text(const CStatement& st, int k) const {
  if (m_defs[static_cast<std::size_t>(k)].kind == EFieldKind::Text &&
      st.ColumnType(k + 1) == SQLITE_TEXT)
    return st.ColumnText(k + 1);
  return ToText(Value(st, k));
}

std::string CColumnReader::DamagedSql(const CDbConnection& conn) const {
  std::string sql;
  for (const CFieldDef& d : m_defs) {
    // A later column the table lacks is selected as NULL, which is never damage there.
    if (d.later && conn.m_bTablesIncomplete) continue;
    std::string kinds = d.kind == EFieldKind::Text     ? "'text'"
                        : d.kind == EFieldKind::Double ? "'integer', 'real'"
                                                       : "'integer'";
    if (!d.filled) kinds += ", 'null'";
    sql += (sql.empty() ? "" : " OR ") + std::string("typeof(") + d.name + ") NOT IN (" + kinds + ")";
    if (d.kind == EFieldKind::Text || d.kind == EFieldKind::Double) continue;
    const CWholeRange range = WholeRange(d);
    sql += " OR " + d.name + " < " + std::to_string(range.lo) + " OR " + d.name + " > " +
           std::to_string(range.hi);
  }
  return sql.empty() ? "0" : sql;
}

void RaiseIfColumnsDamaged(CRecordset& rs, CDbConnection& conn,
                           const std::vector<std::string>& columns, const std::string& condition,
                           const std::vector<CDbValue>& params) {
  const CColumnReader reader(rs, conn, columns);
  // The condition finds the values stored as another type than the column's (and the NULLs and
  // numbers out of range); each is read checked, which raises for a damaged one (a text of digits in
  // a table without numeric affinity is a number and passes).
  CStatement st(conn.Handle(), reader.Select() + " WHERE " +
                                   (condition.empty() ? std::string() : "(" + condition + ") AND ") +
                                   "(" + reader.DamagedSql(conn) + ")");
  st.BindAll(params);
  while (st.Step())
    for (int k = 0; k < reader.Columns(); ++k) reader.Value(st, k);
}

std::int64_t LargestStoredNumber(CRecordset& rs, CDbConnection& conn, const std::string& column,
                                 const std::string& condition,
                                 const std::vector<CDbValue>& params) {
  const CColumnReader reader(rs, conn, {column});
  const std::string where = condition.empty() ? " WHERE " : " WHERE (" + condition + ") AND ";
  // NULL where the column is always filled, a number below its least value and one beyond what
  // it keeps, which MAX passes over or would give on: one seek of the column's index each, the
  // value found read checked (it raises).
  const CFieldDef& def = reader.Def(0);
  const CWholeRange range = WholeRange(def);
  std::vector<std::string> passedOver;
  if (def.filled) passedOver.push_back(column + " IS NULL");
  passedOver.push_back(column + " < " + std::to_string(range.lo));
  passedOver.push_back(column + " > " + std::to_string(range.hi));
  for (const std::string& test : passedOver) {
    CStatement st(conn.Handle(), reader.Select() + where + test + " LIMIT 1");
    st.BindAll(params);
    if (st.Step()) reader.Value(st, 0);
  }
  // SQLite's MAX takes a text or a blob over every number: an integer means the column holds
  // only integers (or NULL, which is no number given).
  const CDbValue largest = conn.QueryValue(
      "SELECT MAX(" + column + ") FROM " + rs.GetDefaultSQL() +
          (condition.empty() ? std::string() : " WHERE " + condition),
      params);
  if (std::holds_alternative<std::monostate>(largest)) return 0;
  if (const auto* n = std::get_if<std::int64_t>(&largest)) return *n;
  // Otherwise each value that is not an integer is read checked (a whole REAL and a text of an
  // integer in a table without numeric affinity are numbers; anything else raises), and the
  // largest integer is asked apart.
  std::int64_t result = INT64_MIN;
  {
    CStatement st(conn.Handle(), reader.Select() + where + "typeof(" + column +
                                     ") NOT IN ('integer', 'null')");
    st.BindAll(params);
    while (st.Step()) result = std::max(result, reader.Int64(st, 0));
  }
  const CDbValue integers = conn.QueryValue("SELECT MAX(" + column + ") FROM " +
                                                rs.GetDefaultSQL() + where + "typeof(" + column +
                                                ") = 'integer'",
                                            params);
  if (const auto* n = std::get_if<std::int64_t>(&integers)) result = std::max(result, *n);
  return result == INT64_MIN ? 0 : result;
}

void CRecordset::Close() {
  if (!m_bOpen) return;
  m_rows.clear();
  m_rows.shrink_to_fit();
  m_conn.reset();
  m_insertStmt = nullptr;
  m_editMode = EEditMode::None;
  m_bOpen = false;
}

void CRecordset::LoadCurrent() {
  if (m_current < 0 || m_current >= static_cast<long>(m_rows.size())) return;
  CFieldExchange fx(CFieldExchange::EOp::Load);
  fx.m_row = &m_rows[static_cast<size_t>(m_current)].values;
  DoFieldExchange(fx);
}

bool CRecordset::IsBOF() const { return m_rows.empty() || m_current < 0; }
bool CRecordset::IsEOF() const {
  return m_rows.empty() || m_current >= static_cast<long>(m_rows.size());
}

void CRecordset::MoveNext() {
  const long n = static_cast<long>(m_rows.size());
  if (m_current >= n) return;
  do {
    ++m_current;
  } while (m_current < n && m_rows[static_cast<size_t>(m_current)].deleted);
  LoadCurrent();
}

void CRecordset::MovePrev() {
  if (m_current < 0) return;
  do {
    --m_current;
  } while (m_current >= 0 && m_rows[static_cast<size_t>(m_current)].deleted);
  LoadCurrent();
}

void CRecordset::MoveFirst() {
  m_current = -1;
  MoveNext();
}

void CRecordset::MoveLast() {
  m_current = static_cast<long>(m_rows.size());
  MovePrev();
}

long CRecordset::GetRecordCount() const {
  long n = 0;
  for (const auto& r : m_rows) n += r.deleted ? 0 : 1;
  return n;
}

void CRecordset::Requery() {
  if (!m_bOpen) return;
  Fetch();
}

bool CRecordset::CanUpdate() const { return m_bOpen && m_conn && !m_conn->IsReadOnly(); }

void CRecordset::AddNew() {
  if (!m_bOpen) throw CDBException("recordset not open: " + GetDefaultSQL());
  ClearFieldMembers();
  m_editMode = EEditMode::Add;
}

void CRecordset::Edit() {
  if (!m_bOpen || IsEOF() || IsBOF()) throw CDBException("no current row: " + GetDefaultSQL());
  m_editMode = EEditMode::Edit;
}

void CRecordset::CancelUpdate() {
  m_editMode = EEditMode::None;
  LoadCurrent();
}

bool CRecordset::Update() {
  if (m_editMode == EEditMode::None) return false;
  const auto& defs = Defs();
  if (m_editMode == EEditMode::Add) {
    if (m_insertSql.empty()) {
      std::string cols, marks;
      for (const auto& d : defs) {
        cols += (cols.empty() ? "" : ", ") + d.name;
        marks += marks.empty() ? "?" : ", ?";
      }
      m_insertSql = "INSERT INTO " + GetDefaultSQL() + " (" + cols + ") VALUES (" + marks + ")";
    }
    // The members are bound straight into the insert: rows are added by the ten thousand in a
    // batch, and a row of values built first cost more than the insert itself.
    if (!m_insertStmt) m_insertStmt = &m_conn->Prepare(m_insertSql);
    CStatement& st = *m_insertStmt;
    {
      CStatementReset reset(st);
      CFieldExchange fx(CFieldExchange::EOp::Bind);
      fx.m_stmt = &st;
      DoFieldExchange(fx);
      while (st.Step()) {
      }
    }
    m_editMode = EEditMode::None;
    // As in a snapshot, the added row is not part of the open set; the current row's values
    // come back into the members.
    LoadCurrent();
  } else {
    CFieldExchange fx(CFieldExchange::EOp::Store);
    fx.m_values.reserve(defs.size());
    DoFieldExchange(fx);
    if (m_updateSql.empty()) {
      std::string sets;
      for (const auto& d : defs) sets += (sets.empty() ? "" : ", ") + d.name + " = ?";
      m_updateSql = "UPDATE " + GetDefaultSQL() + " SET " + sets + " WHERE rowid = ?";
    }
    auto& row = m_rows[static_cast<size_t>(m_current)];
    std::vector<CDbValue> params = fx.m_values;
    params.emplace_back(row.rowid);
    m_conn->Exec(m_updateSql, params);
    row.values = std::move(fx.m_values);
    m_editMode = EEditMode::None;
  }
  return true;
}

void CRecordset::Delete() {
  if (!m_bOpen || IsEOF() || IsBOF()) throw CDBException("no current row: " + GetDefaultSQL());
  auto& row = m_rows[static_cast<size_t>(m_current)];
  m_conn->Exec("DELETE FROM " + GetDefaultSQL() + " WHERE rowid = ?", {row.rowid});
  row.deleted = true;
}
