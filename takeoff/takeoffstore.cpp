#include "takeoff/takeoffstore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <variant>

#include "common/db/dbexception.h"
#include "common/db/procdata.h"
#include "common/db/recordset.h"
#include "common/db/rowappender.h"
#include "common/db/startcheck.h"

namespace {

constexpr int kCommitAttempts = 6;  // each waits the connection's busy timeout
constexpr int kLogWaitMs = 2000;     // the log rows written outside the run's transaction

}  // namespace

// The detail lines are read in one pass with a statement of their own rather than through a
// snapshot: a project may hold a million lines, which a snapshot would copy into memory whole.
// Only the numeric columns the take-off uses are read, named as the "[ProcData]" recordset
// declares them, each value checked as the recordset checks it (`CColumnReader`): a damaged
// one fails the run, named, never counted as 0.
namespace {

const char* const kLineColumns[] = {
    "[RcdNo]",       "[DateYY]",          "[DateMM]",        "[DateDD]",
    "[DateHH]",      "[AnyCode]",         "[PartCode]",      "[FloorIndex]",
    "[TypeCode]",    "[MatrialCode]",     "[MatrialTypeIndex]", "[SizeCode]",
    "[TotalLength]", "[SumPiece]",        "[StandardLengthCode]", "[CutCount]",
    "[PressJointCount]", "[WeldCount]"};
constexpr int kFirstSegmentColumn = 18;  // "[PartLength01]" .. "[PartLength20]" follow

// One line of the query: its search values, and the result row formed from it (counts and stock
// code as the line carries them, the other stock fields -1, no weight). The columns are taken
// by position, straight into both records.
void ReadLine(const CColumnReader& reader, const CStatement& st, CSearchLine& s,
              CAmountDataRecord& r) {
  std::int32_t v[kFirstSegmentColumn + 20];
  reader.Ints(st, 0, kFirstSegmentColumn + 20, v);
  auto at = [&](int i) { return v[i]; };
  s.RcdNo = at(0);
  s.DateYY = r.DateYY = at(1);
  s.DateMM = r.DateMM = at(2);
  s.DateDD = r.DateDD = at(3);
  s.DateHH = r.DateHH = at(4);
  s.AnyCode = r.AnyCode = at(5);
  s.PartCode = r.PartCode = at(6);
  s.FloorIndex = r.FloorIndex = at(7);
  r.TypeCode = at(8);
  r.MatrialCode = at(9);
  r.MatrialTypeIndex = at(10);
  r.SizeCode = at(11);
  r.TotalLength = at(12);
  r.SumPiece = at(13);
  r.StandardLengthCodeA = at(14);
  r.StandardCutA = r.StandardPieceA = -1;
  r.StandardLengthCodeB = r.StandardCutB = r.StandardPieceB = -1;
  r.CutCount = at(15);
  r.PressJoiuntCount = at(16);
  r.WeldCount = at(17);
  for (int k = 0; k < 20; ++k) r.PartLength[k] = at(kFirstSegmentColumn + k);
  r.RealWeight = 0;
}

}  // namespace

// Writes result rows into "[AmountResult]" through the connection's kept inserts, several rows
// per statement, each value bound straight from the record. Which value goes into which column
// comes from the recordset's one declaration: a record whose values are 1..43 and a record
// number of 44 are exchanged into the recordset and read back in declared order. The insert
// names the columns in declared order (the table's own, which SQLite stores fastest); a declared
// column fed by neither gets 0, as a row added through the recordset does.
class CTakeoffResultWriter {
 public:
  CTakeoffResultWriter(std::shared_ptr<CDbConnection> conn, CCtrlDBAmountData& rs)
      : m_conn(std::move(conn)), m_oneSql(InsertRowsSql(rs, 1)),
        m_manySql(InsertRowsSql(rs, kRowsPerInsert)) {
    static_assert(sizeof(CAmountDataRecord) == kValues * sizeof(std::int32_t));
    std::int32_t probe[kValues];
    for (int k = 0; k < kValues; ++k) probe[k] = k + 1;
    CAmountDataRecord record;
    std::memcpy(&record, probe, sizeof record);
    rs.ClearFieldMembers();
    rs.Exchange(&record, 1);
    rs.m_RcdNo = kRcdNoSource;
    CFieldExchange fx(CFieldExchange::EOp::Store);
    rs.DoFieldExchange(fx);
    rs.ClearFieldMembers();
    const auto defs = rs.Describe();
    for (size_t c = 0; c < fx.m_values.size() && c < defs.size(); ++c) {
      const auto* v = std::get_if<std::int64_t>(&fx.m_values[c]);
      if (!v || *v < 0 || *v > kRcdNoSource)
        throw CDBException("column cannot be written from a result row: " + defs[c].name);
      m_sourceOf.push_back(static_cast<std::uint8_t>(*v));
    }
    if (m_sourceOf.size() > kMaxColumns)
      throw CDBException("too many columns to write a result row: " + rs.GetDefaultSQL());
  }

  void Write(const CAmountDataRecord* rows, std::size_t count, std::int32_t firstNo) {
    std::size_t i = 0;
    if (count >= static_cast<std::size_t>(kRowsPerInsert)) {
      CStatement& many = m_conn->Prepare(m_manySql);
      for (; count - i >= static_cast<std::size_t>(kRowsPerInsert); i += kRowsPerInsert)
        Insert(many, rows + i, kRowsPerInsert, firstNo + static_cast<std::int32_t>(i));
    }
    if (i == count) return;
    CStatement& one = m_conn->Prepare(m_oneSql);
    for (; i < count; ++i) Insert(one, rows + i, 1, firstNo + static_cast<std::int32_t>(i));
  }

 private:
  // Result rows per insert statement: 64 wrote faster than 16 (and is the floor's best).
  static constexpr int kRowsPerInsert = 64;
  static constexpr int kValues = 43;
  static constexpr int kRcdNoSource = kValues + 1;
  static constexpr std::size_t kMaxColumns = 64;

  // Every parameter is bound for each statement or keeps the same value, so none needs
  // clearing.
  void Insert(CStatement& st, const CAmountDataRecord* rows, int count, std::int32_t firstNo) {
    std::int64_t* out = m_values;
    for (int r = 0; r < count; ++r) {
      std::int32_t values[kRcdNoSource + 1];
      values[0] = 0;
      std::memcpy(values + 1, &rows[r], sizeof(CAmountDataRecord));
      values[kRcdNoSource] = firstNo + r;
      for (const std::uint8_t source : m_sourceOf) *out++ = values[source];
    }
    // A value equal to the one the statement's last run bound at its place stays bound (the
    // dates, codes and empty segments of neighbouring rows mostly repeat).
    st.BindIntsKept(1, m_values, static_cast<int>(out - m_values));
    st.Step();
    st.Rewind();
  }

  std::shared_ptr<CDbConnection> m_conn;
  std::string m_oneSql, m_manySql;
  // Per declared column: 0 none, 1..43 record value, 44 number.
  std::vector<std::uint8_t> m_sourceOf;
  std::int64_t m_values[kRowsPerInsert * kMaxColumns];  // the values of one insert
};

struct CTakeoffDbStore::CImpl {
  CCtrlDBProcData lines;
  std::vector<std::string> lineColumns;  // kLineColumns, then the 20 segments
  // The reader of lineColumns and its query, made when the lines are first read.
  std::optional<CColumnReader> reader;
  std::string selectLines;
  const CColumnReader& Reader() {
    if (!reader) {
      const std::shared_ptr<CDbConnection> conn = lines.Connection();
      reader.emplace(lines, *conn, lineColumns);
      selectLines = reader->Select() + " ORDER BY rowid";
    }
    return *reader;
  }
  CCtrlDBAmountData results;
  std::unique_ptr<CTakeoffResultWriter> writer;  // while the run's transaction is open
};

CTakeoffDbStore::CTakeoffDbStore(std::string programFolder, std::string projectFolder)
    : m_program(std::move(programFolder)),
      m_project(std::move(projectFolder)),
      m_impl(std::make_unique<CImpl>()) {
  m_impl->lines.m_strFolder = m_project;
  m_impl->results.m_strFolder = m_project;
  // Every column named must be one the recordset declares (the reader refuses any other).
  for (const char* c : kLineColumns) m_impl->lineColumns.emplace_back(c);
  char name[24];
  for (int k = 1; k <= 20; ++k) {
    std::snprintf(name, sizeof name, "[PartLength%02d]", k);
    m_impl->lineColumns.emplace_back(name);
  }
}

CTakeoffDbStore::~CTakeoffDbStore() { Rollback(); }

const std::string& CTakeoffDbStore::LineQuery() const {
  m_impl->Reader();
  return m_impl->selectLines;
}

bool CTakeoffDbStore::LoadModes(CAmountModeRecord* block) {
  CCtrlDBAmountMode rs;
  rs.m_strFolder = m_project;
  std::string fault;
  const bool loaded = rs.LoadSettings(block, &fault);
  if (!fault.empty()) throw CSettingUnreadable(fault);
  return loaded;
}

std::vector<CShapeCodeEntry> CTakeoffDbStore::LoadShapeCodes() {
  CDBType rs;
  rs.m_strFolder = m_program;
  CRecordsetOpen<CDBType> open(rs);
  std::vector<CShapeCodeEntry> shapes;
  for (; !rs.IsEOF(); rs.MoveNext())
    shapes.push_back({rs.m_MainCode, rs.m_CustomCode, rs.m_SameCode});
  return shapes;
}

bool CTakeoffDbStore::TryHoldMarker() {
  if (!m_marker)
    m_marker = std::make_unique<rbdb::CCalcMarker>(rbdb::CCalcMarker::ForTakeoff(m_project));
  return m_marker->TryHold();
}

void CTakeoffDbStore::ReleaseMarker() {
  if (m_marker) m_marker->Release();
}

bool CTakeoffDbStore::BeginRun(int waitMs) {
  m_impl->writer.reset();
  m_tx.reset();  // an announcement made by the last try stays until the lock is taken
  auto conn = m_impl->results.Connection();
  if (!m_turn) m_turn = std::make_unique<rbdb::CWriteTurn>(conn->Path());
  // A batch that commits in groups lets an announced writer go first (projectlock.h).
  if (!m_turn->Announced()) m_turn->WaitForOthers(std::chrono::milliseconds(waitMs));
  m_tx = CTransaction::TryBegin(conn, waitMs);
  if (!m_tx) {
    m_turn->Announce();
    return false;
  }
  m_turn->Withdraw();
  return true;
}

void CTakeoffDbStore::DeleteResults() {
  m_impl->writer.reset();
  m_impl->results.DeleteAll();
}

void CTakeoffDbStore::ReadLines(
    const std::function<void(const CSearchLine&, const CAmountDataRecord&)>& visit) {
  auto conn = m_impl->lines.Connection();
  // The lines as they were when the read began, whatever others append meanwhile.
  CReadTransaction read(conn);
  const CColumnReader& reader = m_impl->Reader();
  CStatement& st = conn->Prepare(m_impl->selectLines);
  struct CReset {
    CStatement& st;
    ~CReset() { st.Reset(); }
  } reset{st};
  CSearchLine search;
  CAmountDataRecord formed;
  while (st.Step()) {
    ReadLine(reader, st, search, formed);
    visit(search, formed);
  }
}

std::int32_t CTakeoffDbStore::LastResultNo() {
  const std::int64_t last =
      LargestStoredNumber(m_impl->results, *m_impl->results.Connection(), "[RcdNo]");
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(last, 0, INT32_MAX));
}

void CTakeoffDbStore::WriteResults(const CAmountDataRecord* rows, std::size_t count,
                                   std::int32_t firstNo) {
  if (!m_impl->writer)
    m_impl->writer =
        std::make_unique<CTakeoffResultWriter>(m_impl->results.Connection(), m_impl->results);
  m_impl->writer->Write(rows, count, firstNo);
}

void CTakeoffDbStore::Commit() {
  m_impl->writer.reset();
  std::unique_ptr<CTransaction> tx = std::move(m_tx);  // rolled back when the commit raises
  if (!tx) return;
  // A commit waits for programs still reading the file; a busy one stays open to be tried again.
  for (int attempt = 1; !tx->TryCommit(); ++attempt)
    if (attempt >= kCommitAttempts)
      throw CDBException("database is busy: the results could not be committed", SQLITE_BUSY);
}

void CTakeoffDbStore::Rollback() {
  m_impl->writer.reset();
  m_tx.reset();  // rolls back unless committed
  if (m_turn) m_turn->Withdraw();
}

void CTakeoffDbStore::AppendLog(const CLogEntry& entry) {
  CCtrlDBLogControl rs;
  rs.m_strFolder = m_project;
  rs.AppendLog(&entry);
}

void CTakeoffDbStore::AppendLogs(const std::vector<CLogEntry>& entries) {
  if (entries.empty()) return;
  // Outside the run's transaction the rows go in together, in one short write transaction.
  std::unique_ptr<CTransaction> tx;
  auto conn = m_impl->results.Connection();
  if (!m_tx) {
    if (!m_turn) m_turn = std::make_unique<rbdb::CWriteTurn>(conn->Path());
    m_turn->WaitForOthers(std::chrono::seconds(1));
    tx = CTransaction::TryBegin(conn, 0);
    if (!tx) {
      // Busy: announce, so that a batch lets these rows in at its next group. A lock that
      // another program keeps longer costs the rows, not a frozen window.
      m_turn->Announce();
      try {
        tx = CTransaction::TryBegin(conn, kLogWaitMs);
      } catch (...) {
        m_turn->Withdraw();
        throw;
      }
      if (!tx) {
        m_turn->Withdraw();
        throw CDBException("database is busy: the log rows could not be written", SQLITE_BUSY);
      }
    }
    m_turn->Withdraw();
  }
  // One recordset on the one connection for all the rows. The write lock is held from the
  // first row to the last, so only the first number is read from the table; the others follow.
  CCtrlDBLogControl rs;
  rs.m_strFolder = m_project;
  rs.UseConnection(conn);
  CLogNumbering numbering;
  numbering.OnlyWriter = true;
  for (const CLogEntry& e : entries) {
    try {
      rs.AppendLog(&e, &numbering);
    } catch (const std::exception&) {
      // A row that cannot be written is skipped; the others are kept.
    }
  }
  if (tx) tx->Commit();
}

bool ClearTakeoffResults(const std::string& projectFolder, std::string* error) {
  try {
    CCtrlDBAmountData rs;
    rs.m_strFolder = projectFolder;
    rs.SetFilter("0");  // proves the table can be opened without reading its rows
    CRecordsetOpen<CCtrlDBAmountData> open(rs);
    rs.DeleteAll();
    return true;
  } catch (const CDBException& ex) {
    if (error) *error = rbdb::DatabaseFaultReason(ex, rbdb::EDatabaseFile::Project);
    return false;
  }
}
