#include "common/rebar/procdatasave.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <sqlite3.h>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/memberkinds.h"
#include "common/db/procdata.h"
#include "common/db/procdataowner.h"
#include "common/db/recordset.h"
#include "common/db/rowappender.h"
#include "common/db/startcheck.h"
#include "common/rebar/plausible.h"
#include "common/rebar/rounding.h"

namespace {

// The columns of a line, bound by BindLine in the order CCtrlDBProcData declares them.
constexpr int kProcDataColumns = 45;
// Lines written by one statement: a member's lines go in inserts of this many rows, the rest in
// one insert of as many rows as are left. Each statement costs a step, a reset and the insert's
// set-up; beyond 16 rows little more is gained.
constexpr std::size_t kLinesPerInsert = 16;
// The parameters holding texts within a row (1-based from the row's first): [Group], [Mark] and
// [PartName].
constexpr int kTextParams[] = {8, 9, 34};

// The inserts of 1 to kLinesPerInsert lines, built once from the recordset's declaration of the
// columns; each is kept on the connection under the address of its text.
struct CLineInserts {
  std::string Rows[kLinesPerInsert + 1];  // by number of rows; [0] unused
};

const CLineInserts& LineInserts() {
  static const CLineInserts inserts = [] {
    CCtrlDBProcData rs;
    const std::vector<CFieldDef> defs = rs.Describe();
    // BindLine follows the declaration; a column added or moved there must be added there too.
    static const char* const kBound[] = {
        "[AnyCode]", "[CutCount]", "[DateDD]", "[DateHH]", "[DateMM]", "[DateYY]",
        "[FloorIndex]", "[Group]", "[Mark]", "[MatrialCode]", "[MatrialTypeIndex]",
        "[Multiple]", "[PartCode]"};
    static const char* const kBoundAfterLengths[] = {
        "[PartName]", "[Piece]", "[PressJointCount]", "[RcdNo]", "[SizeCode]",
        "[StandardCut]", "[StandardLengthCode]", "[SubMultiple]", "[SumPiece]",
        "[TotalLength]", "[TypeCode]", "[WeldCount]"};
    std::vector<std::string> bound(std::begin(kBound), std::end(kBound));
    for (int k = 1; k <= 20; ++k)
      bound.push_back(std::string("[PartLength") + (k < 10 ? "0" : "") + std::to_string(k) + "]");
    bound.insert(bound.end(), std::begin(kBoundAfterLengths), std::end(kBoundAfterLengths));
    bool same = defs.size() == bound.size();
    for (std::size_t k = 0; same && k < defs.size(); ++k) same = defs[k].name == bound[k];
    for (const int at : kTextParams)
      same = same && defs[static_cast<std::size_t>(at - 1)].kind == EFieldKind::Text;
    if (!same || bound.size() != kProcDataColumns)
      throw CDBException("the line insert does not match the columns of [ProcData]");
    CLineInserts built;
    for (std::size_t rows = 1; rows <= kLinesPerInsert; ++rows)
      built.Rows[rows] = InsertRowsSql(rs, rows);
    return built;
  }();
  return inserts;
}

// One of the inserts during a save. Its numbers stay bound from one use to the next, also from
// save to save (CStatement::BindIntKept), so a number equal to the one bound at its place
// before is not bound again: the dates, the codes and most segment lengths repeat from line to
// line. Texts are bound without a copy and unbound when the save ends, also on a failure, so
// none outlives its line.
class CLineInsert {
 public:
  CLineInsert(CDbConnection& conn, std::size_t rows)
      : m_st(conn.Prepare(&LineInserts().Rows[rows], LineInserts().Rows[rows])), m_rows(rows) {}
  ~CLineInsert() {
    try {
      for (std::size_t row = 0; row < m_used; ++row)
        for (const int at : kTextParams)
          m_st.BindNull(static_cast<int>(row) * kProcDataColumns + at);
    } catch (const CDBException&) {
      m_st.Reset();  // unbinds them all
    }
  }
  CLineInsert(const CLineInsert&) = delete;
  CLineInsert& operator=(const CLineInsert&) = delete;

  // Binds one line under `rcdNo` to the parameters of row `row`, in the columns' declared order
  // (CCtrlDBProcData::DoFieldExchange).
  void BindLine(std::size_t row, const CProcDataRecord& l, std::int32_t rcdNo) {
    m_used = std::max(m_used, row + 1);
    m_at = 1 + static_cast<int>(row) * kProcDataColumns;
    Number(l.AnyCode);
    Number(l.CutCount);
    Number(l.DateDD);
    Number(l.DateHH);
    Number(l.DateMM);
    Number(l.DateYY);
    Number(l.FloorIndex);
    Text("[Group]", l.Group);
    Text("[Mark]", l.Mark);
    Number(l.MatrialCode);
    Number(l.MatrialTypeIndex);
    Number(l.Multiple);
    Number(l.PartCode);
    for (const std::int32_t length : l.PartLength) Number(length);
    Text("[PartName]", l.PartName);
    Number(l.Piece);
    Number(l.PressJointCount);
    Number(rcdNo);
    Number(l.SizeCode);
    Number(l.StandardCut);
    Number(l.StandardLengthCode);
    Number(l.SubMultiple);
    Number(l.SumPiece);
    Number(l.TotalLength);
    Number(l.TypeCode);
    Number(l.WeldCount);
  }
  void Insert() {
    m_st.Step();
    m_st.Rewind();
  }
  std::size_t Rows() const { return m_rows; }

 private:
  void Number(std::int32_t v) { m_st.BindIntKept(m_at++, v); }
  void Text(const char* name, const std::string& v) { CFieldExchange::BindText(m_st, m_at++, name, v); }

  CStatement& m_st;
  std::size_t m_rows;
  std::size_t m_used = 0;  // rows whose texts were bound
  int m_at = 1;
};

// Inserts `lines` in order under the numbers after `last`; `last` ends on the last one.
void InsertLines(CDbConnection& conn, const CProcDataArray& lines, std::int32_t& last) {
  std::size_t at = 0;
  auto insertRows = [&](std::size_t rows) {
    CLineInsert insert(conn, rows);
    while (lines.size() - at >= rows) {
      for (std::size_t k = 0; k < rows; ++k) insert.BindLine(k, lines[at + k], ++last);
      insert.Insert();
      at += rows;
    }
  };
  if (lines.size() >= kLinesPerInsert) insertRows(kLinesPerInsert);
  if (at < lines.size()) insertRows(lines.size() - at);
}

bool SaveLines(const std::string& projectFolder, const std::shared_ptr<CDbConnection>& projectDb,
               const CProcDataArray& lines, CProcDataNumbering& numbering, std::string* error,
               ELinesChecked checked, ELineOrigin origin, int* errorCode = nullptr,
               const CLineRecord* owner = nullptr) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (lines.empty()) return fail(kMsgNoLinesToSave);
  if (checked == ELinesChecked::No)
    if (std::string why = CheckFabLines(lines); !why.empty()) return fail(why);
  try {
    CCtrlDBProcData rs;
    rs.m_strFolder = projectFolder;
    if (projectDb) rs.UseConnection(projectDb);
    const auto conn = rs.Connection();
    // Rows are only added: nothing is read but the largest number given, and the lines go
    // through the inserts the connection keeps.
    if (conn->IsReadOnly()) {
      if (errorCode) *errorCode = SQLITE_READONLY;
      return fail(rbdb::ProjectUnwritableReason(
          conn->Path(), "[ProcData] cannot be written: the database is read-only"));
    }
    const bool enclosed = conn->InTransaction();
    const bool sameTransaction = numbering.OnlyWriter && numbering.LastRcdNo != 0 && enclosed &&
                                 numbering.Transaction == conn->TransactionSerial();
    CTransaction tx(conn);
    // Within the transaction of its last save only this numbering has given numbers.
    std::int64_t last = sameTransaction ? 0 : LastGivenRcdNo(*conn);
    last = std::max<std::int64_t>(last, numbering.LastRcdNo);
    if (RcdNoWouldPass(last, static_cast<std::int64_t>(lines.size()))) {
      if (errorCode) *errorCode = kCodeRcdNoUsedUp;
      return fail(RcdNoUsedUpText());
    }
    std::int32_t number = static_cast<std::int32_t>(last);
    InsertLines(*conn, lines, number);
    const std::int64_t lastRow = conn->LastInsertRowId();
    if (!(numbering.RaisedAtCommit && enclosed)) SetLastGivenRcdNo(*conn, number);
    if (origin == ELineOrigin::Hand) {
      MarkHandEntered(*conn, last + 1, number);
    } else if (owner && KeepsLineRecords(*conn)) {
      // The records of windows' tags no running process holds any more end with the program's
      // next save, once a numbering (a batch's: at its first member).
      if (!numbering.TagsReleased && owner->Program >= 0 && owner->Program < kMemberPrograms)
        ReleaseUnheldTags(*conn, static_cast<EMemberProgram>(owner->Program));
      // A member's lines are recorded under it; the rows of one save follow each other.
      CLineRecord record = *owner;
      record.FirstRcdNo = last + 1;
      record.LastRcdNo = number;
      record.LastRow = lastRow;
      record.FirstRow = record.LastRow - static_cast<std::int64_t>(lines.size()) + 1;
      RecordLines(*conn, record);
    }
    const std::uint64_t transaction = conn->TransactionSerial();
    tx.Commit();
    numbering.LastRcdNo = number;
    numbering.Transaction = transaction;
    if (owner) numbering.TagsReleased = true;
    return true;
  } catch (const CDBException& e) {
    if (errorCode) *errorCode = e.m_nRetCode;
    return fail(rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project));
  }
}

}  // namespace

bool SaveToProcData(const std::string& projectFolder, const CProcDataArray& lines,
                    CProcDataNumbering& numbering, std::string* error) {
  return SaveLines(projectFolder, nullptr, lines, numbering, error, ELinesChecked::No,
                   ELineOrigin::Calculated);
}

bool SaveToProcData(const std::shared_ptr<CDbConnection>& projectDb, const CProcDataArray& lines,
                    CProcDataNumbering& numbering, std::string* error, ELinesChecked checked,
                    const CLineRecord* owner) {
  return SaveLines({}, projectDb, lines, numbering, error, checked, ELineOrigin::Calculated,
                   nullptr, owner);
}

bool SaveToProcData(const std::shared_ptr<CDbConnection>& projectDb, const CProcDataArray& lines,
                    CProcDataNumbering& numbering, std::string& error, int& errorCode,
                    ELinesChecked checked, const CLineRecord* owner) {
  errorCode = 0;
  return SaveLines({}, projectDb, lines, numbering, &error, checked, ELineOrigin::Calculated,
                   &errorCode, owner);
}

namespace {

// A save in a transaction of its own carrying the caller's last number.
bool SaveCarryingNumber(const std::string& projectFolder, const CProcDataArray& lines,
                        std::int32_t& lastRcdNo, std::string* error, ELineOrigin origin,
                        const CLineRecord* owner = nullptr, int* errorCode = nullptr) {
  CProcDataNumbering numbering;
  numbering.LastRcdNo = lastRcdNo;
  if (errorCode) *errorCode = 0;
  if (!SaveLines(projectFolder, nullptr, lines, numbering, error, ELinesChecked::No, origin,
                 errorCode, owner))
    return false;
  lastRcdNo = numbering.LastRcdNo;
  return true;
}

}  // namespace

bool SaveToProcData(const std::string& projectFolder, const CProcDataArray& lines,
                    std::int32_t& lastRcdNo, std::string* error, const CLineRecord* owner,
                    int* errorCode) {
  return SaveCarryingNumber(projectFolder, lines, lastRcdNo, error, ELineOrigin::Calculated,
                            owner, errorCode);
}

bool SaveHandLines(const std::string& projectFolder, const CProcDataArray& lines,
                   std::int32_t& lastRcdNo, std::string* error) {
  return SaveCarryingNumber(projectFolder, lines, lastRcdNo, error, ELineOrigin::Hand);
}

bool SaveHandLines(const std::shared_ptr<CDbConnection>& projectDb, const CProcDataArray& lines,
                   CProcDataNumbering& numbering, std::string* error) {
  return SaveLines({}, projectDb, lines, numbering, error, ELinesChecked::No, ELineOrigin::Hand);
}
