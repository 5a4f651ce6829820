#include "takeoff/takeoffstore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <variant>

#include "common/db/dbexception.h"
#include "common/db/procdata.h"
#include "common/rebar/procdatarecord.h"

namespace {

constexpr int kCommitAttempts = 6;  // each waits the connection's busy timeout
constexpr int kLogWaitMs = 2000;     // the log rows written outside the run's transaction

// The result row formed from one detail line: its place, date, bar and counts, the stock code
// it carries in A and the other stock fields -1 (no choice yet), no weight.
CAmountDataRecord FormResultRow(const CProcDataRecord& line) {
  CAmountDataRecord r;
  r.PartCode = line.PartCode;
  r.FloorIndex = line.FloorIndex;
  r.DateYY = line.DateYY;
  r.DateMM = line.DateMM;
  r.DateDD = line.DateDD;
  r.DateHH = line.DateHH;
  r.AnyCode = line.AnyCode;
  r.MatrialCode = line.MatrialCode;
  r.MatrialTypeIndex = line.MatrialTypeIndex;
  r.SizeCode = line.SizeCode;
  r.TypeCode = line.TypeCode;
  r.TotalLength = line.TotalLength;
  for (int k = 0; k < 20; ++k) r.PartLength[k] = line.PartLength[k];
  r.SumPiece = line.SumPiece;
  r.StandardLengthCodeA = line.StandardLengthCode;
  r.StandardCutA = r.StandardPieceA = -1;
  r.StandardLengthCodeB = r.StandardCutB = r.StandardPieceB = -1;
  r.CutCount = line.CutCount;
  r.PressJoiuntCount = line.PressJointCount;
  r.WeldCount = line.WeldCount;
  r.RealWeight = 0;
  return r;
}

CSearchLine SearchValuesOf(const CProcDataRecord& line) {
  CSearchLine s;
  s.RcdNo = line.RcdNo;
  s.DateYY = line.DateYY;
  s.DateMM = line.DateMM;
  s.DateDD = line.DateDD;
  s.DateHH = line.DateHH;
  s.AnyCode = line.AnyCode;
  s.PartCode = line.PartCode;
  s.FloorIndex = line.FloorIndex;
  return s;
}

std::int32_t Int32(const CDbValue& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<std::int32_t>(*i);
  if (auto* d = std::get_if<double>(&v)) return static_cast<std::int32_t>(*d);
  return 0;
}

}  // namespace

// The detail lines are read in one pass with a statement of their own rather than through a
// snapshot: a project may hold a million lines, which a snapshot would copy into memory whole.
// Only the numeric columns the take-off uses are read, named as the "[ProcData]" recordset
// declares them.
namespace {

const char* const kLineColumns[] = {
    "[RcdNo]",       "[DateYY]",          "[DateMM]",        "[DateDD]",
    "[DateHH]",      "[AnyCode]",         "[PartCode]",      "[FloorIndex]",
    "[TypeCode]",    "[MatrialCode]",     "[MatrialTypeIndex]", "[SizeCode]",
    "[TotalLength]", "[SumPiece]",        "[StandardLengthCode]", "[CutCount]",
    "[PressJointCount]", "[WeldCount]"};
constexpr int kFirstSegmentColumn = 18;  // "[PartLength01]" .. "[PartLength20]" follow

void ReadLine(const CStatement& st, CProcDataRecord& r) {
  auto at = [&](int i) { return static_cast<std::int32_t>(st.ColumnInt(i)); };
  r.RcdNo = at(0);
  r.DateYY = at(1);
  r.DateMM = at(2);
  r.DateDD = at(3);
  r.DateHH = at(4);
  r.AnyCode = at(5);
  r.PartCode = at(6);
  r.FloorIndex = at(7);
  r.TypeCode = at(8);
  r.MatrialCode = at(9);
  r.MatrialTypeIndex = at(10);
  r.SizeCode = at(11);
  r.TotalLength = at(12);
  r.SumPiece = at(13);
  r.StandardLengthCode = at(14);
  r.CutCount = at(15);
  r.PressJointCount = at(16);
  r.WeldCount = at(17);
  for (int k = 0; k < 20; ++k) r.PartLength[k] = at(kFirstSegmentColumn + k);
}

}  // namespace

struct CTakeoffDbStore::CImpl {
  CCtrlDBProcData lines;
  std::string selectLines;
  CCtrlDBAmountData results;
  bool resultsOpen = false;
};

CTakeoffDbStore::CTakeoffDbStore(std::string programFolder, std::string projectFolder)
    : m_program(std::move(programFolder)),
      m_project(std::move(projectFolder)),
      m_impl(std::make_unique<CImpl>()) {
  m_impl->lines.m_strFolder = m_project;
  m_impl->results.m_strFolder = m_project;
  // Every column named must be one the recordset declares.
  const auto defs = m_impl->lines.Describe();
  auto declared = [&](const std::string& name) {
    for (const auto& d : defs)
      if (d.name == name) return name;
    throw CDBException("column not declared by " + m_impl->lines.GetDefaultSQL() + ": " + name);
  };
  std::string cols;
  for (const char* c : kLineColumns) cols += (cols.empty() ? "" : ", ") + declared(c);
  char name[24];
  for (int k = 1; k <= 20; ++k) {
    std::snprintf(name, sizeof name, "[PartLength%02d]", k);
    cols += ", " + declared(name);
  }
  m_impl->selectLines =
      "SELECT " + cols + " FROM " + m_impl->lines.GetDefaultSQL() + " ORDER BY rowid";
}

CTakeoffDbStore::~CTakeoffDbStore() { Rollback(); }

const std::string& CTakeoffDbStore::LineQuery() const { return m_impl->selectLines; }

bool CTakeoffDbStore::LoadModes(CAmountModeRecord* block) {
  CCtrlDBAmountMode rs;
  rs.m_strFolder = m_project;
  return rs.LoadSettings(block);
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
  m_impl->results.Close();
  m_impl->resultsOpen = false;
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
  m_impl->results.Close();
  m_impl->resultsOpen = false;
  m_impl->results.DeleteAll();
}

void CTakeoffDbStore::ReadLines(
    const std::function<void(const CSearchLine&, const CAmountDataRecord&)>& visit) {
  auto conn = m_impl->lines.Connection();
  // A read transaction: the lines as they were when it began, whatever others append meanwhile.
  // It takes no write lock; ending it only lets go of the read.
  const bool own = !conn->InTransaction();
  if (own) conn->Exec("BEGIN DEFERRED");
  CStatement& st = conn->Prepare(m_impl->selectLines);
  struct CEnd {
    CDbConnection& conn;
    CStatement& st;
    bool own;
    ~CEnd() {
      st.Reset();
      if (!own) return;
      try {
        conn.Exec("COMMIT");
      } catch (const std::exception&) {
      }
    }
  } end{*conn, st, own};
  CProcDataRecord line;
  while (st.Step()) {
    ReadLine(st, line);
    visit(SearchValuesOf(line), FormResultRow(line));
  }
}

std::int32_t CTakeoffDbStore::LastResultNo() {
  return Int32(m_impl->results.Connection()->QueryValue("SELECT MAX([RcdNo]) FROM " +
                                                        m_impl->results.GetDefaultSQL()));
}

void CTakeoffDbStore::WriteResult(const CAmountDataRecord& row, std::int32_t rcdNo) {
  CCtrlDBAmountData& rs = m_impl->results;
  if (!m_impl->resultsOpen) {
    rs.SetFilter("0");  // only adds rows: the snapshot needs none
    rs.Open();
    m_impl->resultsOpen = true;
  }
  CAmountDataRecord copy = row;
  rs.AddNew();
  rs.Exchange(&copy, 1);
  rs.m_RcdNo = rcdNo;
  rs.Update();
}

void CTakeoffDbStore::Commit() {
  m_impl->results.Close();
  m_impl->resultsOpen = false;
  std::unique_ptr<CTransaction> tx = std::move(m_tx);  // rolled back when the commit raises
  if (!tx) return;
  // A commit waits for programs still reading the file; a busy one stays open to be tried again.
  for (int attempt = 1; !tx->TryCommit(); ++attempt)
    if (attempt >= kCommitAttempts)
      throw CDBException("database is busy: the results could not be committed", SQLITE_BUSY);
}

void CTakeoffDbStore::Rollback() {
  m_impl->results.Close();
  m_impl->resultsOpen = false;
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
  if (!m_tx) {
    auto conn = m_impl->results.Connection();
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
  for (const CLogEntry& e : entries) {
    try {
      AppendLog(e);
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
    if (error) *error = ex.what();
    return false;
  }
}
