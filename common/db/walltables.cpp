/*
 * Moves wall, wall opening and slab rows between the project database and plain records.
 * DoFieldExchange ties columns to recordset members, and for walls and slabs one transfer function
 * copies those members to or from a record, so a new column needs a line in both. Opening rows
 * carry the RcdNo of their wall and their position in its array. LoadSingleWall and SaveSingleWall
 * join the two tables, and the save relies on its order: wall, delete, append, commit.
 */
#include "common/db/walltables.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/db/recordops.h"

using rbdb::Copy;

namespace {

// Entry 2*i + j is "[Point<i><j>]", so entry 5 is "[Point21]". DoFieldExchange pairs the names
// with m_Point by position; reordering them would move stored values to other points.
const char* const kPointColumns[16] = {
    "[Point00]", "[Point01]", "[Point10]", "[Point11]", "[Point20]", "[Point21]",
    "[Point30]", "[Point31]", "[Point40]", "[Point41]", "[Point50]", "[Point51]",
    "[Point60]", "[Point61]", "[Point70]", "[Point71]"};

// The first index is the bar set, the second the field. CCtrlDBSingleWall::DoFieldExchange picks
// the fields by the fixed numbers 0 to 4, so this order and that loop change together.
const char* const kDetailColumns[2][5] = {
    {"[Detail0Thickness]", "[Detail0MatrialIndex]", "[Detail0Size]", "[Detail0Piece]",
     "[Detail0Pitch]"},
    {"[Detail1Thickness]", "[Detail1MatrialIndex]", "[Detail1Size]", "[Detail1Piece]",
     "[Detail1Pitch]"}};

// "[EstData<i>GirderName]" ... "[EstData<i>EstValueLowerStr]" for the eight slab edges.
const std::vector<std::array<std::string, 6>>& EstColumns() {
  // Built on the first call and kept until the program ends, so the c_str() pointers handed to the
  // field exchange stay valid.
  static const auto names = [] {
    std::vector<std::array<std::string, 6>> v;
    for (int i = 0; i < kSlabEdges; ++i) {
      // The bracket stays open here and each name closes it: i = 3 gives "[EstData3GirderName]".
      std::string p = "[EstData" + std::to_string(i);
      v.push_back({p + "GirderName]", p + "StdLength]", p + "EstTypeUpperIndex]",
                   p + "EstValueUpperStr]", p + "EstTypeLowerIndex]", p + "EstValueLowerStr]"});
    }
    return v;
  }();
  return names;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SingleWall]

void CCtrlDBSingleWall::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[RcdNo]", m_RcdNo);
  fx.Int("[Floor]", m_Floor);
  fx.Text("[GroupInfo]", m_GroupInfo);
  fx.Text("[Mark]", m_Mark);
  fx.Long("[Multiple]", m_Multiple);
  fx.Long("[Height]", m_Height);
  fx.Long("[SpanLength]", m_SpanLength);
  fx.Text("[UpperMark]", m_UpperMark);
  fx.Long("[UpperThickness]", m_UpperThickness);
  fx.Long("[UpperLevel]", m_UpperLevel);
  fx.Text("[LowerMark]", m_LowerMark);
  fx.Long("[LowerThickness]", m_LowerThickness);
  fx.Long("[LowerLevel]", m_LowerLevel);
  fx.Int("[UpperEstTypeIndex]", m_UpperEstTypeIndex);
  fx.Int("[LowerEstTypeIndex]", m_LowerEstTypeIndex);
  fx.Int("[LeftEstTypeIndex]", m_LeftEstTypeIndex);
  fx.Int("[RightEstTypeIndex]", m_RightEstTypeIndex);
  // All five members are 32-bit integers, so the compiler does not notice when Long and Int are
  // swapped for a column.
  for (int i = 0; i < 2; ++i) {
    fx.Long(kDetailColumns[i][0], m_DetailThickness[i]);
    fx.Int(kDetailColumns[i][1], m_DetailMatrialIndex[i]);
    fx.Int(kDetailColumns[i][2], m_DetailSize[i]);
    fx.Long(kDetailColumns[i][3], m_DetailPiece[i]);
    fx.Long(kDetailColumns[i][4], m_DetailPitch[i]);
  }
  // Only the number of openings is kept in the wall row; LoadSingleWall uses it to limit how many
  // opening rows it reads.
  fx.Int("[OpenCount]", m_OpenCount);
}

namespace {

// With w true the record's values go into the recordset members, with w false the members go into
// the record. One list for both directions keeps load and save from drifting apart. Openings is
// left out because its rows live in their own table.
void TransferWall(bool w, CCtrlDBSingleWall& rs, CSingleWallRecord& r) {
  Copy(w, rs.m_RcdNo, r.RcdNo);
  Copy(w, rs.m_Floor, r.Floor);
  Copy(w, rs.m_GroupInfo, r.GroupInfo);
  Copy(w, rs.m_Mark, r.Mark);
  Copy(w, rs.m_Multiple, r.Multiple);
  Copy(w, rs.m_Height, r.Height);
  Copy(w, rs.m_SpanLength, r.SpanLength);
  Copy(w, rs.m_UpperMark, r.UpperMark);
  Copy(w, rs.m_UpperThickness, r.UpperThickness);
  Copy(w, rs.m_UpperLevel, r.UpperLevel);
  Copy(w, rs.m_LowerMark, r.LowerMark);
  Copy(w, rs.m_LowerThickness, r.LowerThickness);
  Copy(w, rs.m_LowerLevel, r.LowerLevel);
  Copy(w, rs.m_UpperEstTypeIndex, r.UpperEstTypeIndex);
  Copy(w, rs.m_LowerEstTypeIndex, r.LowerEstTypeIndex);
  Copy(w, rs.m_LeftEstTypeIndex, r.LeftEstTypeIndex);
  Copy(w, rs.m_RightEstTypeIndex, r.RightEstTypeIndex);
  for (int i = 0; i < 2; ++i) {
    Copy(w, rs.m_DetailThickness[i], r.Detail[i].Thickness);
    Copy(w, rs.m_DetailMatrialIndex[i], r.Detail[i].MatrialIndex);
    Copy(w, rs.m_DetailSize[i], r.Detail[i].Size);
    Copy(w, rs.m_DetailPiece[i], r.Detail[i].Piece);
    Copy(w, rs.m_DetailPitch[i], r.Detail[i].Pitch);
  }
  Copy(w, rs.m_OpenCount, r.OpenCount);
}

}  // namespace

void CCtrlDBSingleWall::GetRecord(CSingleWallRecord* record) {
  if (record) TransferWall(false, *this, *record);
}

void CCtrlDBSingleWall::SetRecord(const CSingleWallRecord* record) {
  // The cast only lets one function serve both directions; with w true the record is the source.
  if (record) TransferWall(true, *this, const_cast<CSingleWallRecord&>(*record));
}

bool CCtrlDBSingleWall::InitRecord(CSingleWallRecord* record) {
  if (!record) return false;
  *record = CSingleWallRecord{};
  record->Floor = 1;
  record->Multiple = 1;
  record->LowerEstTypeIndex = 3;
  // Must follow the reset above, which leaves MatrialIndex at 0; only -1 marks a bar set as
  // absent.
  record->Detail[0].MatrialIndex = -1;
  record->Detail[1].MatrialIndex = -1;
  return true;
}

bool CCtrlDBSingleWall::LoadRecord(std::int32_t n, CSingleWallRecord* record) {
  return rbdb::LoadNumbered(*this, n, record);
}

bool CCtrlDBSingleWall::SaveRecord(std::int32_t n, CSingleWallRecord* record) {
  return rbdb::SaveNumbered(*this, n, record);
}

std::int32_t CCtrlDBSingleWall::GetLastRcdNo() { return rbdb::LastRcdNo(*this); }

// ---------------------------------------------------------------------------------------------
// [SingleWallOpening]

void CCtrlDBWallOpening::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[RcdNo]", m_RcdNo);
  fx.Long("[Index]", m_Index);
  fx.Long("[Width]", m_Width);
  fx.Long("[Horiz]", m_Horiz);
  fx.Long("[Vert]", m_Vert);
  fx.Int("[Type]", m_Type);
  fx.Long("[Height]", m_Height);
}

bool CCtrlDBWallOpening::AppendByRcdNo(std::int32_t n, const CWallOpeningEntry* openings,
                                       int count) {
  SetFilter("0");  // only appends follow; no rows need reading
  if (!rbdb::OpenFresh(*this)) return false;
  // Declared before the transaction and so destroyed after it: the transaction ends while the
  // recordset is still open.
  rbdb::CCloseOnExit close(*this);
  // Tested only after the open, so a table that cannot be opened gives false even for a wall
  // without openings.
  if (!openings || count <= 0) return true;
  // A read-only database would drop the openings while the wall head reads as saved.
  if (!CanUpdate()) return false;
  // SaveSingleWall already holds a transaction when it calls this, so the two nest there.
  CTransaction tx(Connection());
  for (int i = 0; i < count; ++i) {
    const auto& o = openings[i];
    AddNew();
    // All seven members are set on each pass, so no row depends on what the previous one left in
    // them.
    m_RcdNo = n;
    // The array position becomes the sort key of LoadByRcdNo: three openings are stored with 0, 1
    // and 2 and come back in that order.
    m_Index = i;
    m_Width = o.Width;
    m_Height = o.Height;
    m_Horiz = o.Horiz;
    m_Vert = o.Vert;
    m_Type = o.Type;
    Update();
  }
  tx.Commit();
  return true;
}

bool CCtrlDBWallOpening::LoadByRcdNo(std::int32_t n, CWallOpeningEntry* openings, int maximum) {
  if (!openings) return false;
  rbdb::FilterByRcdNo(*this, n);
  // The sort, like the filter, has to be set before the open that uses it.
  m_strSort = "[Index]";
  if (!rbdb::OpenFresh(*this)) return false;
  rbdb::CCloseOnExit close(*this);
  // The row's place in the sorted result decides the entry, not its stored index: rows with
  // "[Index]" 0 and 2 fill openings 0 and 1. Entries beyond the last row keep what the caller had
  // in them, and a maximum of 0 reads nothing.
  for (int k = 0; k < maximum && !IsEOF(); ++k, MoveNext()) {
    auto& o = openings[k];
    o.Width = m_Width;
    o.Height = m_Height;
    o.Horiz = m_Horiz;
    o.Vert = m_Vert;
    o.Type = m_Type;
  }
  return true;
}

void CCtrlDBWallOpening::DeleteByRcdNo(std::int32_t n) { rbdb::DeleteRowsOf(*this, n); }

// ---------------------------------------------------------------------------------------------
// [SingleSlab]

void CCtrlDBStructSlab::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[RcdNo]", m_RcdNo);
  fx.Int("[Floor]", m_Floor);
  fx.Text("[GroupInfo]", m_GroupInfo);
  fx.Text("[Mark]", m_Mark);
  fx.Long("[ShortLength]", m_ShortLength);
  fx.Long("[LongLength]", m_LongLength);
  fx.Long("[Multiple]", m_Multiple);
  fx.Int("[Basis]", m_Basis);
  for (int i = 0; i < 16; ++i) fx.Long(kPointColumns[i], m_Point[i]);
  fx.Int("[EnableNumber]", m_EnableNumber);
  const auto& est = EstColumns();
  // Slots 0 to 5 follow the order in which EstColumns builds the names: girder, length, upper
  // type, upper text, lower type, lower text.
  for (int i = 0; i < kSlabEdges; ++i) {
    fx.Text(est[i][0].c_str(), m_EstGirderName[i]);
    fx.Long(est[i][1].c_str(), m_EstStdLength[i]);
    fx.Int(est[i][2].c_str(), m_EstTypeUpperIndex[i]);
    fx.Text(est[i][3].c_str(), m_EstValueUpperStr[i]);
    fx.Int(est[i][4].c_str(), m_EstTypeLowerIndex[i]);
    fx.Text(est[i][5].c_str(), m_EstValueLowerStr[i]);
  }
}

namespace {

// The flag w works as in TransferWall: true fills the members from the record, false fills the
// record.
void TransferSlab(bool w, CCtrlDBStructSlab& rs, CStructSlabRecord& r) {
  Copy(w, rs.m_RcdNo, r.RcdNo);
  Copy(w, rs.m_Floor, r.Floor);
  Copy(w, rs.m_GroupInfo, r.GroupInfo);
  Copy(w, rs.m_Mark, r.Mark);
  Copy(w, rs.m_ShortLength, r.ShortLength);
  Copy(w, rs.m_LongLength, r.LongLength);
  Copy(w, rs.m_Multiple, r.Multiple);
  Copy(w, rs.m_Basis, r.Basis);
  // Both sides are arrays of 16 in the order of kPointColumns and are passed whole, so their
  // lengths have to stay equal.
  Copy(w, rs.m_Point, r.Points);
  Copy(w, rs.m_EnableNumber, r.EnableNumber);
  for (int i = 0; i < kSlabEdges; ++i) {
    auto& e = r.EstData[i];
    Copy(w, rs.m_EstGirderName[i], e.GirderName);
    Copy(w, rs.m_EstStdLength[i], e.StdLength);
    Copy(w, rs.m_EstTypeUpperIndex[i], e.EstTypeUpperIndex);
    Copy(w, rs.m_EstValueUpperStr[i], e.EstValueUpperStr);
    Copy(w, rs.m_EstTypeLowerIndex[i], e.EstTypeLowerIndex);
    Copy(w, rs.m_EstValueLowerStr[i], e.EstValueLowerStr);
  }
}

}  // namespace

void CCtrlDBStructSlab::GetRecord(CStructSlabRecord* record) {
  if (record) TransferSlab(false, *this, *record);
}

void CCtrlDBStructSlab::SetRecord(const CStructSlabRecord* record) {
  if (record) TransferSlab(true, *this, const_cast<CStructSlabRecord&>(*record));
}

bool CCtrlDBStructSlab::InitRecord(CStructSlabRecord* record) {
  if (!record) return false;
  *record = CStructSlabRecord{};
  // Set after the reset, which clears the points and edge girders along with everything else.
  record->Floor = 1;
  record->Multiple = 1;
  return true;
}

bool CCtrlDBStructSlab::LoadRecord(std::int32_t n, CStructSlabRecord* record) {
  return rbdb::LoadNumbered(*this, n, record);
}

bool CCtrlDBStructSlab::SaveRecord(std::int32_t n, CStructSlabRecord* record) {
  return rbdb::SaveNumbered(*this, n, record);
}

std::int32_t CCtrlDBStructSlab::GetLastRcdNo() { return rbdb::LastRcdNo(*this); }

// ---------------------------------------------------------------------------------------------

bool LoadSingleWall(const std::string& folder, std::int32_t n, CSingleWallRecord* record) {
  if (!record) return false;
  CCtrlDBSingleWall wall;
  wall.m_strFolder = folder;
  bool found = wall.LoadRecord(n, record);
  CCtrlDBWallOpening openings;
  openings.m_strFolder = folder;
  // The stored count is not trusted as an array bound: 25 reads at most 20 rows, and -1 reads
  // none.
  openings.LoadByRcdNo(n, record->Openings, std::clamp(record->OpenCount, 0, kWallOpenings));
  return found;
}

bool SaveSingleWall(const std::string& folder, std::int32_t n, CSingleWallRecord* record) {
  if (!record) return false;
  CCtrlDBSingleWall wall;
  wall.m_strFolder = folder;
  // Begun before the first write, so the wall row and its openings become permanent together at
  // Commit. Both failure returns below leave before that point.
  CTransaction tx(wall.Connection());
  if (!wall.SaveRecord(n, record)) return false;
  CCtrlDBWallOpening openings;
  openings.m_strFolder = folder;
  // The old rows go first because the append only adds. Without this, a wall reduced from three
  // openings to one would have two rows with "[Index]" 0.
  openings.DeleteByRcdNo(n);
  // The clamp keeps the append from reading past the 20 entries of the record's array.
  if (!openings.AppendByRcdNo(n, record->Openings,
                              std::clamp(record->OpenCount, 0, kWallOpenings)))
    return false;
  tx.Commit();
  return true;
}
