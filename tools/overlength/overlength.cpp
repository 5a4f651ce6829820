#include "tools/overlength/overlength.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include <sqlite3.h>

#include "common/db/startcheck.h"
#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/dbfault.h"
#include "common/db/masterload.h"
#include "common/db/procdata.h"
#include "common/db/recordset.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/guardedmain.h"

namespace {

// A count as the 32-bit column keeps it: held at the range's ends, never wrapped.
CDbValue HeldInt32(std::int64_t value) {
  return std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX);
}

}  // namespace

const std::array<const char*, kLengthConditionCount>& LengthConditionLabels() {
  static const std::array<const char*, kLengthConditionCount> labels = {
      "D10", "D13", "D16", "D19", "D22", "D25", "D29", "D32以上"};
  return labels;
}

CLengthConditions DefaultLengthConditions() {
  CLengthConditions c;
  for (int i = 0; i < kLengthConditionCount; ++i)
    c[static_cast<std::size_t>(i)] = {true, i < 3 ? 8000 : 9000};
  return c;
}

int LengthConditionIndex(std::int32_t sizeCode, std::int32_t diameter) {
  // The conditions are labelled by diameter, so the size's diameter from the masters picks
  // one; the size code's own digits do not follow the conditions' order in every master.
  static constexpr std::int32_t kFrom[kLengthConditionCount] = {10, 13, 16, 19, 22, 25, 29, 32};
  if (sizeCode >= 2000) return -1;
  for (int i = kLengthConditionCount - 1; i >= 0; --i)
    if (diameter >= kFrom[i]) return i;
  return -1;
}

std::vector<std::string> OverlengthRowTexts(const COverlengthRow& row,
                                            const std::string& partKindName) {
  char buf[64];
  std::vector<std::string> t;
  t.push_back(LineNumberText(row.RcdNo));
  t.push_back(std::to_string(row.PartCode));
  t.push_back(partKindName);
  t.push_back(std::to_string(row.FloorIndex));
  t.push_back(row.Group);
  t.push_back(row.Mark);
  t.push_back(row.PartName);
  std::snprintf(buf, sizeof buf, "D%2d(%ld)", static_cast<int>(row.Diameter),
                static_cast<long>(row.SizeCode));
  t.push_back(buf);
  t.push_back(std::to_string(row.TotalLength));
  t.push_back(std::to_string(row.SumPiece));
  const std::string length = std::to_string(row.NewLength);
  const std::string pieces = std::to_string(row.NewPieces);
  t.push_back(row.Converted ? "変換済(" + length + ")" : length);
  t.push_back(row.Converted ? "変換済(" + pieces + ")" : pieces);
  return t;
}

COverlengthAudit::EStart COverlengthAudit::StartUp(const std::string& programFolder) {
  ProgramFolder = programFolder;
  ProjectFolder = rbdb::FindUsableProject(ProgramFolder);
  if (ProjectFolder.empty()) return EStart::kNoProject;
  // The site texts, kinds and sizes the list shows and judges by: one that cannot be read ends
  // the start naming it, never judged with an empty table (a size of diameter 0 is never over).
  Information = CInformationRecord{};
  std::string fault;
  {
    CCtrlDBInfomation rs;
    rs.m_strFolder = ProjectFolder;
    rs.LoadTexts(&Information, &fault);  // no row: empty texts
  }
  Parts = LoadPartMasters(ProgramFolder, &fault);
  Sizes = LoadSizeMasters(ProgramFolder, &fault);
  if (!fault.empty()) throw rbapp::CStartFailure(fault);
  return EStart::kReady;
}

std::int32_t COverlengthAudit::GetSizeValue(std::int32_t code) const {
  for (const CSizeEntry& s : Sizes)
    if (s.Code == code) return s.Value;
  return 0;
}

std::string COverlengthAudit::GetPartName(std::int32_t code) const {
  for (const CPartInfoEntry& p : Parts)
    if (p.Code == code) return p.PartName;
  return {};
}

std::string COverlengthAudit::SiteName() const {
  return Information.ConstructionName + Information.ConstructionNameSub;
}

bool COverlengthAudit::IsListed(std::int32_t sizeCode, std::int32_t totalLength) const {
  const int i = LengthConditionIndex(sizeCode, GetSizeValue(sizeCode));
  if (i < 0) return false;
  const CLengthCondition& c = Conditions[static_cast<std::size_t>(i)];
  return c.Enabled && totalLength > c.Limit;
}

void COverlengthAudit::Rescan() {
  Rows.clear();
  ReadCount = 0;
  ScanError.clear();
  // Only the columns the list and the conversion need are read: a project holds up to a million
  // lines, and reading all 45 columns of each was most of the time. Each value is read checked:
  // a damaged one fails the scan, told, never listed as 0.
  try {
    CCtrlDBProcData rs;
    rs.m_strFolder = ProjectFolder;
    CDbConnection& db = *rs.Connection();
    const CColumnReader r(rs, db,
                          {"[RcdNo]", "[PartCode]", "[FloorIndex]", "[Group]", "[Mark]",
                           "[PartName]", "[SizeCode]", "[TotalLength]", "[SumPiece]"});
    CStatement st(db.Handle(), r.Select() + " ORDER BY [RcdNo], rowid");
    while (st.Step()) {
      ++ReadCount;
      const std::int32_t sizeCode = r.Int(st, 6);
      const std::int32_t totalLength = r.Int(st, 7);
      if (!IsListed(sizeCode, totalLength)) continue;
      COverlengthRow row;
      row.RcdNo = r.Int(st, 0);
      row.PartCode = r.Int(st, 1);
      row.FloorIndex = r.Int(st, 2);
      row.Group = r.Text(st, 3);
      row.Mark = r.Text(st, 4);
      row.PartName = r.Text(st, 5);
      row.SizeCode = sizeCode;
      row.Diameter = GetSizeValue(sizeCode);
      row.TotalLength = totalLength;
      row.SumPiece = r.Int(st, 8);
      row.AddJoints =
          WeldJoints && LengthConditionIndex(row.SizeCode, row.Diameter) >= kWeldedFromCondition;
      row.NewLength = row.AddJoints ? row.TotalLength / 2
                                    : (row.TotalLength + 40 * row.Diameter) / 2;
      row.NewPieces = row.SumPiece * 2;
      Rows.push_back(std::move(row));
    }
  } catch (const CDBException& e) {
    Rows.clear();
    ReadCount = 0;
    ScanError = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
  }
}

int COverlengthAudit::Exclude(std::vector<int> indexes) {
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  int dropped = 0;
  for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
    if (*it < 0 || *it >= static_cast<int>(Rows.size())) continue;
    Rows.erase(Rows.begin() + *it);
    ++dropped;
  }
  return dropped;
}

COverlengthAudit::CConvertResult COverlengthAudit::Convert() {
  CConvertResult result;
  for (const COverlengthRow& r : Rows)
    if (!r.Converted) ++result.Pending;
  if (result.Pending == 0) return result;
  std::vector<std::size_t> written;
  try {
    CCtrlDBProcData rs;
    rs.m_strFolder = ProjectFolder;
    CTransaction transaction(rs.Connection());
    CDbConnection& db = transaction.Connection();
    // The first row of each record number (table order), read once inside the transaction so
    // the table holds still between the look-up and the writes. Every value read is checked: a
    // damaged number fails the conversion, named, and nothing is written.
    std::unordered_map<std::int64_t, std::int64_t> rowOf;
    {
      const CColumnReader numbers(rs, db, {"[RcdNo]"});
      CStatement& select = db.Prepare(numbers.Select() + " ORDER BY rowid");
      CStatementReset reset(select);
      while (select.Step()) rowOf.try_emplace(numbers.Int64(select, 0), select.ColumnInt(0));
    }
    // The counts the conversion doubles and adds to, read checked from the row it writes.
    const CColumnReader counts(rs, db, {"[SubMultiple]", "[PressJointCount]"});
    CStatement& current = db.Prepare(counts.Select() + " WHERE rowid = ?");
    CStatement& update = db.Prepare(
        "UPDATE [ProcData] SET [TotalLength]=?, [SumPiece]=?, [SubMultiple]=?, "
        "[PressJointCount]=? WHERE rowid=?");
    for (std::size_t i = 0; i < Rows.size(); ++i) {
      const COverlengthRow& r = Rows[i];
      if (r.Converted) continue;
      const auto found = rowOf.find(r.RcdNo);
      if (found == rowOf.end()) continue;
      std::int32_t subMultiple = 0, joints = 0;
      {
        CStatementReset reset(current);
        current.BindInt(1, found->second);
        if (!current.Step()) continue;
        subMultiple = counts.Int(current, 0);
        joints = counts.Int(current, 1);
      }
      update.Reset();
      update.BindAll({std::int64_t{r.NewLength}, std::int64_t{r.NewPieces},
                      HeldInt32(std::int64_t{subMultiple} * 2),
                      HeldInt32(std::int64_t{joints} + (r.AddJoints ? r.SumPiece : 0)),
                      found->second});
      update.Step();
      if (sqlite3_changes(db.Handle()) > 0) written.push_back(i);
    }
    transaction.Commit();
  } catch (const CDBException& e) {
    result.Ok = false;
    result.Error = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
    return result;
  }
  for (std::size_t i : written) Rows[i].Converted = true;
  result.Changed = static_cast<int>(written.size());
  return result;
}
