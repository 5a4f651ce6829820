#include "common/db/database.h"

#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>

#include "common/db/dbexception.h"
#include "common/platform/files.h"
#include "common/platform/replacefile.h"

namespace {

// The file of the main database of `db`; empty for a database without one.
std::string FileOf(sqlite3* db) {
  const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
  return file ? file : "";
}

[[noreturn]] void Throw(sqlite3* db, const std::string& context) {
  int code = db ? sqlite3_extended_errcode(db) : SQLITE_ERROR;
  std::string msg = db ? sqlite3_errmsg(db) : "database error";
  CDBException e(context.empty() ? msg : msg + " [" + context + "]", code, FileOf(db));
  e.m_nErrno = db ? sqlite3_system_errno(db) : 0;
  throw e;
}

// Set once, before SQLite's first use in the process: no statistics of its memory, which the
// suite never reads, kept under a global lock at every allocation and release (a member
// program's batch makes thousands). And a savepoint's copies of the pages it changes stay in
// memory (kSavepointCopiesInMemory): with SQLite's own limit of 64 KiB a batch unit touching a
// few more pages (a girder run's lines in several places of an index) would move its copies into
// a temporary file, and every later unit of the group would write them there, a system call a
// page. A positive limit makes SQLite take memory in pieces of that size, one at every
// savepoint. In memory they take at most the pages a savepoint changes.
constexpr int kSavepointCopiesInMemory = -1;
void ConfigureEngine() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kSavepointCopiesInMemory);
    return true;
  }();
  (void)configured;
}

std::map<std::string, std::shared_ptr<CDbConnection>>& Cache() {
  static std::map<std::string, std::shared_ptr<CDbConnection>> cache;
  return cache;
}

bool StatFile(const std::string& path, std::uint64_t& dev, std::uint64_t& ino,
              std::int64_t* size = nullptr) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  dev = st.st_dev;
  ino = st.st_ino;
  if (size) *size = st.st_size;
  return S_ISREG(st.st_mode);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

CStatement::CStatement(sqlite3* db, const std::string& sql) : m_db(db), m_sql(sql) {
  if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_stmt, nullptr) !=
      SQLITE_OK)
    Throw(db, sql);
}

CStatement::~CStatement() { sqlite3_finalize(m_stmt); }

void CStatement::Reset() {
  sqlite3_reset(m_stmt);
  sqlite3_clear_bindings(m_stmt);
  std::fill(m_kept.begin(), m_kept.end(), kNotKept);
}

void CStatement::Rewind() { sqlite3_reset(m_stmt); }

void CStatement::Bind(int index, const CDbValue& value, bool copyText) {
  Forget(index);
  int rc = SQLITE_OK;
  if (std::holds_alternative<std::monostate>(value))
    rc = sqlite3_bind_null(m_stmt, index);
  else if (auto* i = std::get_if<std::int64_t>(&value))
    rc = sqlite3_bind_int64(m_stmt, index, *i);
  else if (auto* d = std::get_if<double>(&value))
    rc = sqlite3_bind_double(m_stmt, index, *d);
  else {
    const auto& s = std::get<std::string>(value);
    rc = sqlite3_bind_text(m_stmt, index, s.data(), static_cast<int>(s.size()),
                           copyText ? SQLITE_TRANSIENT : SQLITE_STATIC);
  }
  if (rc != SQLITE_OK) Throw(m_db, m_sql);
}

void CStatement::BindAll(const std::vector<CDbValue>& values, int first, bool copyText) {
  for (size_t i = 0; i < values.size(); ++i)
    Bind(first + static_cast<int>(i), values[i], copyText);
}

void CStatement::BindInt(int index, std::int64_t value) {
  Forget(index);
  if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK) Throw(m_db, m_sql);
}

void CStatement::BindInts(int first, const std::int64_t* values, int count) {
  if (!m_kept.empty())
    for (int k = 0; k < count; ++k) Forget(first + k);
  for (int k = 0; k < count; ++k)
    if (sqlite3_bind_int64(m_stmt, first + k, values[k]) != SQLITE_OK) Throw(m_db, m_sql);
}

void CStatement::BindIntsKept(int first, const std::int64_t* values, int count) {
  if (m_kept.empty())
    m_kept.assign(static_cast<std::size_t>(sqlite3_bind_parameter_count(m_stmt)) + 1, kNotKept);
  if (first < 1 || count < 0 || static_cast<std::size_t>(first) + count > m_kept.size()) {
    BindInts(first, values, count);  // out of range: SQLite's own error
    return;
  }
  std::int64_t* kept = m_kept.data() + first;
  for (int k = 0; k < count; ++k) {
    if (kept[k] == values[k] && values[k] != kNotKept) continue;
    kept[k] = kNotKept;  // until the bind succeeded
    if (sqlite3_bind_int64(m_stmt, first + k, values[k]) != SQLITE_OK) Throw(m_db, m_sql);
    kept[k] = values[k];
  }
}

void CStatement::BindIntKeptSlow(int index, std::int64_t value) {
  if (m_kept.empty())
    m_kept.assign(static_cast<std::size_t>(sqlite3_bind_parameter_count(m_stmt)) + 1, kNotKept);
  if (index < 1 || static_cast<std::size_t>(index) >= m_kept.size()) {
    BindInt(index, value);  // out of range: SQLite's own error
    return;
  }
  std::int64_t& kept = m_kept[static_cast<std::size_t>(index)];
  if (kept == value && value != kNotKept) return;
  kept = kNotKept;  // until the bind succeeded
  if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK) Throw(m_db, m_sql);
  kept = value;
}

void CStatement::BindNull(int index) {
  Forget(index);
  if (sqlite3_bind_null(m_stmt, index) != SQLITE_OK) Throw(m_db, m_sql);
}

void CStatement::BindDouble(int index, double value) {
  Forget(index);
  if (sqlite3_bind_double(m_stmt, index, value) != SQLITE_OK) Throw(m_db, m_sql);
}

void CStatement::BindTextNoCopy(int index, const std::string& value) {
  Forget(index);
  if (sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()),
                        SQLITE_STATIC) != SQLITE_OK)
    Throw(m_db, m_sql);
}

bool CStatement::Step() {
  int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  std::string sql = m_sql;
  sqlite3_reset(m_stmt);
  Throw(m_db, sql);
}

int CStatement::ColumnCount() const { return sqlite3_column_count(m_stmt); }

CDbValue CStatement::Column(int index) const {
  return Column(index, sqlite3_column_type(m_stmt, index));
}

CDbValue CStatement::Column(int index, int type) const {
  switch (type) {
    case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(m_stmt, index));
    case SQLITE_FLOAT: return sqlite3_column_double(m_stmt, index);
    case SQLITE_NULL: return std::monostate{};
    default: return ColumnText(index);
  }
}

int CStatement::ColumnType(int index) const { return sqlite3_column_type(m_stmt, index); }

std::int64_t CStatement::ColumnInt(int index) const { return sqlite3_column_int64(m_stmt, index); }
void CStatement::ColumnInts(int first, int count, std::int64_t* out) const {
  for (int k = 0; k < count; ++k) out[k] = sqlite3_column_int64(m_stmt, first + k);
}
int CStatement::ColumnInt32s(int first, int count, std::int32_t* out, bool nullStops) const {
  // The connection is opened without SQLite's mutex and used by one thread at a time, so the
  // type and the number are taken from the row's value itself.
  for (int k = 0; k < count; ++k) {
    sqlite3_value* v = sqlite3_column_value(m_stmt, first + k);
    const int type = sqlite3_value_type(v);
    if (type != SQLITE_INTEGER && (type != SQLITE_NULL || nullStops)) return k;
    const std::int64_t n = sqlite3_value_int64(v);
    const auto n32 = static_cast<std::int32_t>(n);
    if (n32 != n) return k;  // beyond 32 bits: the caller tells it
    out[k] = n32;
  }
  return count;
}
std::int32_t CStatement::ColumnInt32(int index) const {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(ColumnInt(index), std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()));
}

double CStatement::ColumnDouble(int index) const { return sqlite3_column_double(m_stmt, index); }

std::string CStatement::ColumnText(int index) const {
  const unsigned char* p = sqlite3_column_text(m_stmt, index);
  if (!p) return {};
  return std::string(reinterpret_cast<const char*>(p),
                     static_cast<size_t>(sqlite3_column_bytes(m_stmt, index)));
}

// ---------------------------------------------------------------------------------------------

CDbConnection::CDbConnection(const std::string& path, sqlite3* db) : m_path(path), m_db(db) {
  StatFile(path, m_dev, m_ino);
  // Called for every rollback of a whole transaction, asked for or done by SQLite itself.
  sqlite3_rollback_hook(
      m_db,
      [](void* self) {
        CDbConnection& conn = *static_cast<CDbConnection*>(self);
        ++conn.m_rollbacks;
        conn.m_passedChecks.clear();  // what they found may be back
      },
      this);
}

CDbConnection::~CDbConnection() {
  m_keyed.clear();
  m_statements.clear();
  m_dataVersion.reset();
  sqlite3_close_v2(m_db);
}

namespace {

// Plays back the journal a writer that ended midway left beside the database `path`, through a
// connection of its own that may write the file: SQLite rolls it back at the first read, under
// the file's write lock, as any writer's open would. False when it was not played back (the
// file cannot be written by this user, another program holds it past the busy timeout).
bool RollBackCrashedWrite(const std::string& path) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK &&
            sqlite3_db_readonly(db, "main") == 0;
  if (ok) {
    sqlite3_busy_timeout(db, CDbConnection::kBusyTimeoutMs);
    ok = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  sqlite3_close_v2(db);
  return ok;
}

}  // namespace

std::shared_ptr<CDbConnection> CDbConnection::OpenFile(const std::string& path, bool create) {
  if (path.empty()) throw CDBException("no database file given");
  std::uint64_t dev = 0, ino = 0;
  std::int64_t size = 0;
  bool exists = StatFile(path, dev, ino, &size);
  if (!create && !exists) {
    CDBException e("database file not found: " + path, SQLITE_CANTOPEN, path);
    e.m_nErrno = ENOENT;
    throw e;
  }
  // An empty file is what an interrupted copy or a full disk leaves of a database. SQLite would
  // take it for a new database and the first write would fill it with empty tables, hiding the
  // loss; it is refused instead and stays as it is.
  if (!create && size == 0)
    throw CDBException("the database file is empty (0 bytes): " + path, SQLITE_NOTADB, path);
  if (create && exists) throw CDBException("database file already exists: " + path);
  ConfigureEngine();
  sqlite3* db = nullptr;
  // A file no one may write is only read, whoever runs: the superuser, whom the system lets
  // write it, would otherwise complete its tables and save into it.
  const bool readOnly = !create && OpensReadOnly(path);
  int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
              (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db) : "cannot open";
    const int sysErrno = db ? sqlite3_system_errno(db) : 0;
    sqlite3_close_v2(db);
    CDBException e(msg + ": " + path, SQLITE_CANTOPEN, path);
    e.m_nErrno = sysErrno;
    throw e;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);  // several programs share a project database
  std::shared_ptr<CDbConnection> conn(new CDbConnection(path, db));
  conn->m_readOnlyByBits = readOnly;
  // Reading the schema proves the file is a database; a stray file fails here, not later.
  try {
    try {
      conn->Exec("PRAGMA schema_version");
    } catch (const CDBException& e) {
      // A journal a writer that ended midway (a crash) left beside the file is rolled back by
      // the first reader that may write it: a program that only reads (a check) has it rolled
      // back as its run's own open would, then reads on. A file no one may write keeps it and
      // is told read-only, as it is.
      if (e.m_nRetCode != SQLITE_READONLY_ROLLBACK || !readOnly || rbfs::NoOneMayWrite(path) ||
          !RollBackCrashedWrite(path))
        throw;
      conn->Exec("PRAGMA schema_version");
    }
  } catch (const CDBException& e) {
    CDBException named(std::string(e.what()) + ": " + path, e.m_nRetCode, path);
    named.m_nErrno = e.m_nErrno;
    throw named;
  }
  // Deleted rows are still wiped within the pages that stay in use, but a page a deletion
  // empties goes to the free list as it is, not zeroed and written back (the system library's
  // default wipes it too): a replacing run, which deletes every line it replaces, writes half
  // as many pages.
  conn->Exec("PRAGMA secure_delete = FAST");
  return conn;
}

std::shared_ptr<CDbConnection> CDbConnection::Get(const std::string& path) {
  auto& cache = Cache();
  auto it = cache.find(path);
  if (it != cache.end()) {
    std::uint64_t dev = 0, ino = 0;
    CDbConnection& cached = *it->second;
    if (StatFile(path, dev, ino) && dev == cached.m_dev && ino == cached.m_ino &&
        (cached.InTransaction() || cached.m_readOnlyByBits == OpensReadOnly(path)))
      return it->second;
    // The file was replaced or removed, or its bits (or its folder's) now decide otherwise
    // whether anyone may write it: reconnect.
    cache.erase(it);
  }
  auto conn = OpenFile(path, false);
  cache[path] = conn;
  return conn;
}

std::shared_ptr<CDbConnection> CDbConnection::Create(const std::string& path) {
  auto conn = OpenFile(path, true);
  conn->m_dev = 0;
  StatFile(path, conn->m_dev, conn->m_ino);
  Cache()[path] = conn;
  return conn;
}

namespace {
std::atomic<bool> g_everyFileReadOnly{false};
}  // namespace

void CDbConnection::OpenEveryFileReadOnly() { g_everyFileReadOnly = true; }

bool CDbConnection::OpensReadOnly(const std::string& path) {
  return g_everyFileReadOnly || rbfs::NoOneMayWrite(path);
}

void CDbConnection::Release(const std::string& path) { Cache().erase(path); }
void CDbConnection::ReleaseAll() { Cache().clear(); }

bool CDbConnection::ReleaseIfUnused(const std::string& path) {
  auto& cache = Cache();
  const auto it = cache.find(path);
  if (it == cache.end()) return true;
  if (it->second.use_count() > 1 || it->second->InTransaction()) return false;
  cache.erase(it);
  return true;
}

CStatement& CDbConnection::Prepare(const std::string& sql) { return PrepareCached(sql); }

std::pair<std::int64_t, std::int64_t> CDbConnection::WriteState() {
  // Kept apart from the cached statements: a PRAGMA through Prepare forgets query_only.
  if (!m_dataVersion) m_dataVersion = std::make_unique<CStatement>(m_db, "PRAGMA data_version");
  CStatementReset reset(*m_dataVersion);
  const std::int64_t version =
      m_dataVersion->Step() ? std::get<std::int64_t>(m_dataVersion->Column(0)) : -1;
  return {sqlite3_total_changes64(m_db), version};
}

// A rollback of this connection, whole or to a savepoint, takes rows back without counting a
// change: every check passed is forgotten then (the rollback hook, CTransaction's end), and a
// check during which one happened is not kept.
void CDbConnection::CheckUnlessUnchanged(const std::string& key,
                                         const std::function<void()>& check) {
  const std::pair<std::int64_t, std::int64_t> state = WriteState();
  if (const auto passed = m_passedChecks.find(key);
      passed != m_passedChecks.end() && passed->second == state)
    return;
  m_passedChecks.erase(key);
  const std::uint64_t rollbacks = m_rollbacks;
  check();
  if (m_rollbacks == rollbacks) m_passedChecks[key] = state;
}

CStatement& CDbConnection::Prepare(const void* key, const std::string& sql) {
  auto it = m_keyed.find(key);
  if (it == m_keyed.end()) return *m_keyed.emplace(key, &PrepareCached(sql)).first->second;
  NotePragma(sql, false);
  it->second->Rewind();
  return *it->second;
}

void CDbConnection::NotePragma(const std::string& sql, bool anywhere) const {
  // A prepared statement is its text's first statement; an executed text may hold several.
  static constexpr char kPragma[] = "pragma";
  constexpr std::size_t kLength = sizeof kPragma - 1;
  std::size_t from = 0;
  while (from < sql.size() && std::isspace(static_cast<unsigned char>(sql[from]))) ++from;
  const std::size_t last = anywhere ? sql.size() : from + kLength;
  for (std::size_t i = from; i + kLength <= std::min(last, sql.size()); ++i) {
    std::size_t k = 0;
    while (k < kLength && std::tolower(static_cast<unsigned char>(sql[i + k])) == kPragma[k]) ++k;
    if (k == kLength) {
      m_queryOnly = -1;
      return;
    }
  }
}

CStatement& CDbConnection::PrepareCached(const std::string& sql) const {
  NotePragma(sql, false);
  auto it = m_statements.find(sql);
  if (it == m_statements.end())
    it = m_statements.emplace(sql, std::make_unique<CStatement>(m_db, sql)).first;
  else
    // Every caller binds each parameter of its statement, so the old values need not be
    // cleared first (Reset clears them after each use).
    it->second->Rewind();
  return *it->second;
}

void CDbConnection::Exec(const std::string& sql) {
  NotePragma(sql, true);
  char* err = nullptr;
  if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : sqlite3_errmsg(m_db);
    sqlite3_free(err);
    CDBException e(msg + " [" + sql + "]", sqlite3_extended_errcode(m_db), m_path);
    e.m_nErrno = sqlite3_system_errno(m_db);
    throw e;
  }
}

void CDbConnection::ExecCached(const std::string& sql) {
  CStatement& st = Prepare(sql);
  CStatementReset reset(st);
  while (st.Step()) {
  }
}

void CDbConnection::Exec(const std::string& sql, const std::vector<CDbValue>& params) {
  CStatement& st = Prepare(sql);
  // The parameters outlive the statement's use: it is reset (and its bindings cleared) before
  // this returns, also when a step fails, so their texts need not be copied.
  CStatementReset reset(st);
  st.BindAll(params, 1, false);
  while (st.Step()) {
  }
}

CDbValue CDbConnection::QueryValue(const std::string& sql, const std::vector<CDbValue>& params) {
  CStatement& st = Prepare(sql);
  st.BindAll(params);
  CDbValue v;
  if (st.Step()) v = st.Column(0);
  st.Reset();
  return v;
}

bool CDbConnection::TableExists(const std::string& bareName) {
  CDbValue v = QueryValue("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?",
                          {bareName});
  auto* n = std::get_if<std::int64_t>(&v);
  return n && *n > 0;
}

bool CDbConnection::IsReadOnly() const {
  if (sqlite3_db_readonly(m_db, "main") == 1) return true;
  // A connection told to refuse writes ("PRAGMA query_only") cannot write either. The setting
  // is kept until a PRAGMA runs through the connection: every recordset asks before its first
  // write.
  if (m_queryOnly >= 0) return m_queryOnly != 0;
  try {
    CStatement st(m_db, "PRAGMA query_only");
    const bool queryOnly = st.Step() && st.ColumnInt(0) != 0;
    m_queryOnly = queryOnly ? 1 : 0;
    return queryOnly;
  } catch (const CDBException&) {
    return false;
  }
}
void CDbConnection::SetBusyTimeout(int ms) {
  sqlite3_busy_timeout(m_db, ms);
  m_busyTimeoutMs = ms;
}

bool CDbConnection::InTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }
std::int64_t CDbConnection::LastInsertRowId() const { return sqlite3_last_insert_rowid(m_db); }

// ---------------------------------------------------------------------------------------------

CTransaction::CTransaction(std::shared_ptr<CDbConnection> conn, ENested nested)
    : m_conn(std::move(conn)) {
  if (m_conn->m_savepointDepth > 0 && !m_conn->InTransaction())
    // Guards still open but no transaction: SQLite took it back by itself.
    throw CDBException(kMsgTransactionTakenBack, SQLITE_ABORT);
  if (m_conn->m_joinLevel > 0 && m_conn->m_joinLevel == m_conn->m_savepointDepth) {
    // Inside a transaction that takes its nested ones in: nothing to begin.
    m_joined = true;
    m_level = m_conn->m_savepointDepth;
    return;
  }
  if (m_conn->m_savepointDepth == 0 && !m_conn->InTransaction()) {
    m_conn->ExecCached("BEGIN IMMEDIATE");
    ++m_conn->m_txSerial;
  } else {
    m_conn->ExecCached("SAVEPOINT rb_sp" + std::to_string(m_conn->m_savepointDepth + 1));
  }
  m_level = ++m_conn->m_savepointDepth;
  if (nested == ENested::Joined) {
    m_joins = true;
    m_joinLevelBefore = m_conn->m_joinLevel;
    m_conn->m_joinLevel = m_level;
    m_conn->m_joinedFailed = false;
  }
}

CTransaction::CTransaction(const std::string& path) : CTransaction(CDbConnection::Get(path)) {}

void CTransaction::Commit() {
  if (m_done) return;
  if (m_joined) {
    m_done = true;
    return;
  }
  if (m_joins && m_conn->m_joinedFailed)
    throw CDBException("a part of the save was taken back, so none of it is kept");
  if (m_level == 1) {
    m_conn->ExecCached("COMMIT");
    ++m_conn->m_txSerial;
  } else
    m_conn->ExecCached("RELEASE rb_sp" + std::to_string(m_level));
  m_done = true;
  --m_conn->m_savepointDepth;
  if (m_joins) m_conn->m_joinLevel = m_joinLevelBefore;
}

bool CTransaction::TryCommit() {
  if (m_done) return true;
  try {
    Commit();
    return true;
  } catch (const CDBException& e) {
    // A busy COMMIT leaves the transaction open; anything else has ended it or is a fault.
    if (m_level == 1 && IsBusyError(e) && m_conn->InTransaction()) return false;
    throw;
  }
}

std::unique_ptr<CTransaction> CTransaction::TryBegin(std::shared_ptr<CDbConnection> conn,
                                                     int waitMs) {
  const int usual = conn->BusyTimeout();
  conn->SetBusyTimeout(waitMs);
  struct CRestore {
    CDbConnection& conn;
    int ms;
    ~CRestore() { conn.SetBusyTimeout(ms); }
  } restore{*conn, usual};
  try {
    return std::make_unique<CTransaction>(conn);
  } catch (const CDBException& e) {
    if (IsBusyError(e)) return nullptr;
    throw;
  }
}

namespace {

std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

bool CDbConnection::TablesCheckDue() const {
  if (!m_bTablesChecked) return true;
  return m_bTablesCheckBusy && m_tablesCheckTries < kTablesCheckRetries &&
         SteadyMs() >= m_tablesCheckAgainAtMs;
}

void CDbConnection::TablesCheckMetLock() {
  m_bTablesCheckBusy = true;
  ++m_tablesCheckTries;
  m_tablesCheckAgainAtMs = SteadyMs() + kTablesCheckPauseMs;
}

bool IsReadFault(int sqliteCode) {
  switch (sqliteCode) {
    case SQLITE_IOERR_READ:
    case SQLITE_IOERR_SHORT_READ:
    case SQLITE_IOERR_FSTAT:
    case SQLITE_IOERR_ACCESS:
    case SQLITE_IOERR_MMAP:
    case SQLITE_IOERR_DATA:
    case SQLITE_IOERR_CORRUPTFS:
      return true;
    default:
      return false;
  }
}

EWriteStop WriteStopOf(int sqliteCode) {
  if (sqliteCode == kCodeRcdNoUsedUp) return EWriteStop::NumbersUsedUp;
  switch (sqliteCode & 0xff) {
    case SQLITE_FULL:
      return EWriteStop::DiskFull;
    case SQLITE_IOERR:
      return IsReadFault(sqliteCode) ? EWriteStop::Unreadable : EWriteStop::Unwritable;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
      return EWriteStop::Unwritable;
    default:
      return EWriteStop::None;
  }
}

bool IsBusyError(const CDBException& e) {
  const int primary = e.m_nRetCode & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

CTransaction::~CTransaction() {
  if (m_done) return;
  if (m_joined) {
    // The enclosing transaction takes the work back.
    m_conn->m_joinedFailed = true;
    return;
  }
  try {
    if (m_level == 1) {
      ++m_conn->m_txSerial;
      if (m_conn->InTransaction()) m_conn->Exec("ROLLBACK");
    } else {
      std::string name = "rb_sp" + std::to_string(m_level);
      m_conn->m_passedChecks.clear();  // what they found may be back
      m_conn->Exec("ROLLBACK TO " + name);
      m_conn->Exec("RELEASE " + name);
    }
  } catch (...) {
    // A rollback that fails leaves SQLite to roll back the open transaction itself.
  }
  --m_conn->m_savepointDepth;
  if (m_joins) m_conn->m_joinLevel = m_joinLevelBefore;
}

CReadTransaction::CReadTransaction(std::shared_ptr<CDbConnection> conn)
    : m_conn(std::move(conn)) {
  if (m_conn->m_savepointDepth > 0 || m_conn->InTransaction()) return;
  m_conn->ExecCached("BEGIN DEFERRED");
  ++m_conn->m_txSerial;
  m_own = true;
  ++m_conn->m_savepointDepth;
  try {
    // The first read takes the file's read lock, held to the end.
    m_conn->QueryValue("SELECT COUNT(*) FROM sqlite_master");
  } catch (...) {
    End();
    throw;
  }
}

void CReadTransaction::End() {
  if (!m_own) return;
  m_own = false;
  ++m_conn->m_txSerial;
  try {
    // What a nested transaction wrote (the project check adding a column) is kept.
    if (m_conn->InTransaction()) m_conn->ExecCached("COMMIT");
  } catch (...) {
    try {
      if (m_conn->InTransaction()) m_conn->Exec("ROLLBACK");
    } catch (...) {
      // SQLite rolls the open transaction back itself.
    }
  }
  --m_conn->m_savepointDepth;
}

// ---------------------------------------------------------------------------------------------

CDatabaseCopy::CDatabaseCopy(std::shared_ptr<CDbConnection> source, const std::string& toPath)
    : m_source(std::move(source)), m_path(toPath) {
  if (sqlite3_open_v2(toPath.c_str(), &m_dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    std::string msg = m_dest ? sqlite3_errmsg(m_dest) : "cannot open";
    sqlite3_close_v2(m_dest);
    throw CDBException(msg + ": " + toPath, SQLITE_CANTOPEN, toPath);
  }
  m_backup = sqlite3_backup_init(m_dest, "main", m_source->Handle(), "main");
  if (!m_backup) {
    std::string msg = sqlite3_errmsg(m_dest);
    sqlite3_close_v2(m_dest);
    throw CDBException(msg + ": " + toPath);
  }
}

CDatabaseCopy::~CDatabaseCopy() {
  // An unfinished copy's write to the target is rolled back.
  if (m_backup) sqlite3_backup_finish(m_backup);
  sqlite3_close_v2(m_dest);
}

void CDatabaseCopy::SetTargetBusyTimeout(int ms) { sqlite3_busy_timeout(m_dest, ms); }

bool CDatabaseCopy::Step(int pages) {
  if (m_done) return true;
  const int rc = sqlite3_backup_step(m_backup, pages);
  if (rc == SQLITE_OK) return false;
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
    throw CDBException("database is busy: " + m_path, rc, m_path);
  if (rc != SQLITE_DONE) {
    // The copy's failure is kept by the backup: finishing it gives the target's words.
    sqlite3_backup_finish(m_backup);
    m_backup = nullptr;
    throw CDBException(std::string(sqlite3_errmsg(m_dest)) + ": " + m_path, rc, m_path);
  }
  const int finished = sqlite3_backup_finish(m_backup);
  m_backup = nullptr;
  if (finished != SQLITE_OK)
    throw CDBException(std::string(sqlite3_errmsg(m_dest)) + ": " + m_path, finished, m_path);
  m_done = true;
  return true;
}

void BackupDatabase(const std::string& fromPath, const std::string& toPath) {
  // Written only where it could be written by any database connection.
  if (CDbConnection::OpensReadOnly(toPath))
    throw CDBException("the target database is read-only: " + toPath, SQLITE_READONLY, toPath);
  {
    CDatabaseCopy copy(CDbConnection::Get(fromPath), toPath);
    // A target another program holds busy fails within about two seconds instead of hanging.
    copy.SetTargetBusyTimeout(200);
    for (int busyTries = 0;;) {
      try {
        if (copy.Step(-1)) break;
      } catch (const CDBException& e) {
        if (!IsBusyError(e) || ++busyTries >= 10) throw;
        sqlite3_sleep(100);
      }
    }
  }
  CDbConnection::Release(toPath);
}

namespace {

// The write lock of the database a copy is about to be put in place of, held until the copy is
// in place. The database engine rolls back a journal a writer that ended midway left beside the
// file ("<file>-journal", named after the file's real path: a file reached through a symbolic
// link has it beside the file the link names) into whatever file then bears the name, so the old
// file's journal is played back into the old file here before the rename, and no writer keeps a
// journal of it open meanwhile (which a reader of the new file would take for one left by a
// crash). A file that is no database and has no journal left beside it has nothing to settle. A
// journal beside a name where no file is belongs to nothing the copy may take: it is renamed
// aside ("<file>-journal.kept", never over another file) and told, not removed (it may be a file
// the suite did not make); one that cannot be renamed aside refuses the copy.
class CReplacedDatabaseHold {
 public:
  // `replaced`: the file that is replaced, its symbolic links followed (CReplaceFile::Replaced).
  explicit CReplacedDatabaseHold(const std::string& replaced) {
    std::error_code ec;
    std::string path = std::filesystem::weakly_canonical(replaced, ec).string();
    if (ec) path = replaced;
    const std::string journal = path + "-journal";
    if (!rbfs::Exists(path)) {
      if (!std::filesystem::exists(std::filesystem::symlink_status(journal, ec))) return;
      const std::string aside = rbfs::RenameToFreeName(journal, journal + ".kept");
      if (aside.empty()) {
        CDBException e("a journal without its database cannot be moved aside: " + journal,
                       SQLITE_CANTOPEN, journal);
        e.m_nErrno = errno;
        throw e;
      }
      std::cerr << journal << ": a journal without its database beside the copied file's name; "
                << "moved aside to " << aside << "\n";
      return;
    }
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      // A file another program keeps writing is refused within about two seconds, as a backup
      // into it is.
      sqlite3_busy_timeout(m_db, 2000);
      // Reading the file for the write lock plays back a journal left beside it.
      if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) return;
      const int code = sqlite3_errcode(m_db) & 0xff;
      if ((code == SQLITE_NOTADB || code == SQLITE_CORRUPT) && !rbfs::Exists(journal)) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return;
      }
    }
    const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_CANTOPEN;
    CDBException e(std::string(m_db ? sqlite3_errmsg(m_db) : "cannot open") +
                       " [settling the journal of the replaced file]",
                   code, path);
    e.m_nErrno = m_db ? sqlite3_system_errno(m_db) : 0;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    throw e;
  }
  ~CReplacedDatabaseHold() {
    if (m_db == nullptr) return;
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
  }
  CReplacedDatabaseHold(const CReplacedDatabaseHold&) = delete;
  CReplacedDatabaseHold& operator=(const CReplacedDatabaseHold&) = delete;

 private:
  sqlite3* m_db = nullptr;
};

}  // namespace

bool CopyDatabaseToFile(const std::string& fromPath, const std::string& toPath) {
  rbfs::CReplaceFile file;
  std::optional<CReplacedDatabaseHold> hold;
  // An empty file is an empty database for the backup to fill.
  if (!file.Create(toPath) || !file.CommitFilledBy([&](const std::string& temp) {
        BackupDatabase(fromPath, temp);
        hold.emplace(file.Replaced());
        return true;
      }))
    return false;
  hold.reset();
  CDbConnection::Release(toPath);
  return true;
}
