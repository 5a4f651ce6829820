/*
 * Stores and finds footing sections with their detail lines, single footings and their chain rows.
 * For each table one Transfer function pairs the members with the record fields and serves both
 * directions, so reading and writing cannot drift apart; GetRecord and SetRecord are thin covers
 * of it. A section is spread over a head row and up to 32 detail rows, which the free functions at
 * the end join: LoadPartBase and SavePartBase by number, FindPartBaseForFloor by mark and floor.
 * The save keeps head and details in one transaction.
 */
#include "common/db/footingtables.h"

#include "common/db/recordops.h"

using rbdb::Copy;

namespace {

const char* const kSizeColumns[8] = {"[Size0]", "[Size1]", "[Size2]", "[Size3]",
                                     "[Size4]", "[Size5]", "[Size6]", "[Size7]"};
// Two values for each of eight points, laid flat: the first digit is the point, the second the
// value, so the index is point * 2 + value. "[Point31]" is element 3 * 2 + 1 = 7 of m_Point.
const char* const kPointColumns[16] = {
    "[Point00]", "[Point01]", "[Point10]", "[Point11]", "[Point20]", "[Point21]",
    "[Point30]", "[Point31]", "[Point40]", "[Point41]", "[Point50]", "[Point51]",
    "[Point60]", "[Point61]", "[Point70]", "[Point71]"};
const char* const kPointFlagColumns[8] = {"[PointFlag0]", "[PointFlag1]", "[PointFlag2]",
                                          "[PointFlag3]", "[PointFlag4]", "[PointFlag5]",
                                          "[PointFlag6]", "[PointFlag7]"};
const char* const kAnchorColumns[8] = {"[Anchor0]", "[Anchor1]", "[Anchor2]", "[Anchor3]",
                                       "[Anchor4]", "[Anchor5]", "[Anchor6]", "[Anchor7]"};

}  // namespace

// ---------------------------------------------------------------------------------------------
// [PartBase]

void CCtrlDBPartBase::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[RcdNo]", m_RcdNo);
  fx.Text("[Mark]", m_Mark);
  fx.Int("[FloorIndex]", m_FloorIndex);
  fx.Int("[TypeIndex]", m_TypeIndex);
  for (int i = 0; i < 8; ++i) fx.Long(kSizeColumns[i], m_Size[i]);
  fx.Long("[Height]", m_Height);
  fx.Long("[SubHeight]", m_SubHeight);
  fx.Int("[CenterSize]", m_CenterSize);
  fx.Long("[CenterPitch]", m_CenterPitch);
  fx.Int("[DiaSize]", m_DiaSize);
  fx.Long("[DiaPiece]", m_DiaPiece);
  fx.Int("[SideSize]", m_SideSize);
  fx.Long("[SidePiece]", m_SidePiece);
  fx.Long("[SidePitch]", m_SidePitch);
  fx.Int("[SkirtType]", m_SkirtType);
  fx.Int("[SkirtSize]", m_SkirtSize);
  fx.Long("[SkirtPitch]", m_SkirtPitch);
  fx.Long("[AnchPartialType0]", m_AnchPartialType0);
  fx.Long("[AnchPartialType1]", m_AnchPartialType1);
  fx.Long("[AnchStdType0]", m_AnchStdType0);
  fx.Long("[AnchStdType1]", m_AnchStdType1);
  fx.Int("[AnchTypeIndex]", m_AnchTypeIndex);
  for (int i = 0; i < 16; ++i) fx.Long(kPointColumns[i], m_Point[i]);
  for (int i = 0; i < 8; ++i) fx.Int(kPointFlagColumns[i], m_PointFlag[i]);
  fx.Long("[SkirtEdgeLength0]", m_SkirtEdgeLength0);
  fx.Long("[SkirtEdgeLength1]", m_SkirtEdgeLength1);
}

namespace {

// The head columns of a footing section and their record fields, for both directions.
void TransferPartBase(bool w, CCtrlDBPartBase& rs, CPartBaseRecord& r) {
  // With w true the record's field goes into the member, with w false the member goes into the
  // field. A column added to the table needs its line here as well as in DoFieldExchange, or it is
  // lost on the way.
  Copy(w, rs.m_RcdNo, r.RcdNo);
  Copy(w, rs.m_Mark, r.Mark);
  Copy(w, rs.m_FloorIndex, r.FloorIndex);
  Copy(w, rs.m_TypeIndex, r.TypeIndex);
  // Arrays go over whole in one call, so the member and the field must have the same number of
  // elements.
  Copy(w, rs.m_Size, r.Size);
  Copy(w, rs.m_Height, r.Height);
  Copy(w, rs.m_SubHeight, r.SubHeight);
  Copy(w, rs.m_CenterSize, r.CenterSize);
  Copy(w, rs.m_CenterPitch, r.CenterPitch);
  Copy(w, rs.m_DiaSize, r.DiaSize);
  Copy(w, rs.m_DiaPiece, r.DiaPiece);
  Copy(w, rs.m_SideSize, r.SideSize);
  Copy(w, rs.m_SidePiece, r.SidePiece);
  Copy(w, rs.m_SidePitch, r.SidePitch);
  Copy(w, rs.m_SkirtType, r.SkirtType);
  Copy(w, rs.m_SkirtSize, r.SkirtSize);
  Copy(w, rs.m_SkirtPitch, r.SkirtPitch);
  Copy(w, rs.m_PointFlag, r.PointFlags);
  Copy(w, rs.m_Point, r.Points);
  Copy(w, rs.m_AnchStdType0, r.AnchStdType0);
  Copy(w, rs.m_AnchStdType1, r.AnchStdType1);
  Copy(w, rs.m_AnchPartialType0, r.AnchPartialType0);
  Copy(w, rs.m_AnchPartialType1, r.AnchPartialType1);
  Copy(w, rs.m_AnchTypeIndex, r.AnchTypeIndex);
  Copy(w, rs.m_SkirtEdgeLength0, r.SkirtEdgeLength0);
  Copy(w, rs.m_SkirtEdgeLength1, r.SkirtEdgeLength1);
}

}  // namespace

void CCtrlDBPartBase::GetRecord(CPartBaseRecord* record) {
  if (record) TransferPartBase(false, *this, *record);
}

void CCtrlDBPartBase::SetRecord(const CPartBaseRecord* record) {
  // The cast only satisfies the signature shared by both directions: with true the record is read
  // and not changed.
  if (record) TransferPartBase(true, *this, const_cast<CPartBaseRecord&>(*record));
}

bool CCtrlDBPartBase::InitRecord(CPartBaseRecord* record) {
  if (!record) return false;
  *record = CPartBaseRecord{};
  // -1 stands for every floor: FindPartBaseForFloor accepts such a row for whichever floor is
  // asked.
  record->FloorIndex = -1;
  record->TypeIndex = 1;
  record->AnchPartialType0 = 40;
  record->AnchStdType0 = 20;
  record->SkirtEdgeLength0 = 15;
  return true;
}

// Reads the head row alone; the detail lines come from the other table through LoadPartBase.
bool CCtrlDBPartBase::LoadRecord(std::int32_t n, CPartBaseRecord* record) {
  return rbdb::LoadNumbered(*this, n, record);
}

// Writes the head row alone. SavePartBase calls it inside its transaction, so that the head and
// its detail lines change together.
bool CCtrlDBPartBase::SaveRecord(std::int32_t n, CPartBaseRecord* record) {
  return rbdb::SaveNumbered(*this, n, record);
}

std::int32_t CCtrlDBPartBase::GetLastRcdNo() { return rbdb::LastRcdNo(*this); }

// ---------------------------------------------------------------------------------------------
// [PartBaseDetail]

void CCtrlDBPartBaseDetail::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[RcdNo]", m_RcdNo);
  // PartIndex is the group (0 to 3) and PosIndex the entry within it (0 to 7); with RcdNo they say
  // where in CPartBaseRecord::Details a row belongs.
  fx.Int("[PartIndex]", m_PartIndex);
  fx.Int("[PosIndex]", m_PosIndex);
  // Written as 1 for each stored entry and not consulted when loading: there the row's existence
  // alone marks the entry as used.
  fx.Int("[Status]", m_Status);
  fx.Long("[StartPos0]", m_StartPos0);
  fx.Long("[StartPos1]", m_StartPos1);
  fx.Long("[EndPos0]", m_EndPos0);
  fx.Long("[EndPos1]", m_EndPos1);
  fx.Int("[Size0]", m_Size0);
  fx.Int("[Size1]", m_Size1);
  fx.Long("[Piece0]", m_Piece0);
  fx.Long("[Piece1]", m_Piece1);
  fx.Long("[Pitch0]", m_Pitch0);
  fx.Long("[Pitch1]", m_Pitch1);
}

namespace {

// Carries only the two sets of values of an entry. RcdNo, PartIndex, PosIndex and Status are left
// to the callers, since an entry knows neither its number nor its place.
void TransferDetail(bool w, CCtrlDBPartBaseDetail& rs, CPartBaseDetailEntry& e) {
  Copy(w, rs.m_StartPos0, e.StartPos0);
  Copy(w, rs.m_EndPos0, e.EndPos0);
  Copy(w, rs.m_Size0, e.Size0);
  Copy(w, rs.m_Piece0, e.Piece0);
  Copy(w, rs.m_Pitch0, e.Pitch0);
  Copy(w, rs.m_StartPos1, e.StartPos1);
  Copy(w, rs.m_EndPos1, e.EndPos1);
  Copy(w, rs.m_Size1, e.Size1);
  Copy(w, rs.m_Piece1, e.Piece1);
  Copy(w, rs.m_Pitch1, e.Pitch1);
}

}  // namespace

// Adds one row for each used entry of group g; the recordset must be open already. PosIndex is the
// entry's place in the array, so gaps survive: with entries 0 and 3 used, two rows with PosIndex 0
// and 3 are added. False means that nothing was added, which is normal for a group without used
// entries.
bool CCtrlDBPartBaseDetail::AppendByRcdNo(std::int32_t n, std::int32_t g,
                                          const CPartBaseDetailEntry* entries) {
  if (!entries) return false;
  bool written = false;
  for (std::int32_t e = 0; e < 8; ++e) {
    if (entries[e].Used == 0) continue;
    AddNew();
    m_RcdNo = n;
    m_PartIndex = g;
    m_PosIndex = e;
    m_Status = 1;
    TransferDetail(true, *this, const_cast<CPartBaseDetailEntry&>(entries[e]));
    Update();
    written = true;
  }
  return written;
}

bool CCtrlDBPartBaseDetail::LoadByRcdNo(std::int32_t n, CPartBaseDetailEntry* group0,
                                        CPartBaseDetailEntry* group1,
                                        CPartBaseDetailEntry* group2,
                                        CPartBaseDetailEntry* group3) {
  CPartBaseDetailEntry* groups[4] = {group0, group1, group2, group3};
  for (auto* group : groups) {
    if (!group) continue;
    for (int e = 0; e < 8; ++e) {
      // Used outlives the clearing, so an entry without a row keeps the flag the caller passed in,
      // with its values back at their defaults. Rows found below set the flag to 1 but none sets
      // it to 0.
      std::int32_t used = group[e].Used;
      group[e] = CPartBaseDetailEntry{};
      group[e].Used = used;
    }
  }
  rbdb::ForEachRowOf(*this, n, [&] {
    // Both indexes come from the file and choose array elements, so a row outside the 4 groups of
    // 8 entries, such as PartIndex 4, is passed over instead of being written past the arrays. The
    // return ends the work on this row only.
    if (m_PartIndex < 0 || m_PartIndex > 3 || m_PosIndex < 0 || m_PosIndex > 7) return;
    CPartBaseDetailEntry* group = groups[m_PartIndex];
    // A caller may pass null for a group it does not want; its rows are skipped.
    if (!group) return;
    group[m_PosIndex].Used = 1;
    TransferDetail(false, *this, group[m_PosIndex]);
  });
  return false;
}

void CCtrlDBPartBaseDetail::DeleteByRcdNo(std::int32_t n) { rbdb::DeleteRowsOf(*this, n); }

// ---------------------------------------------------------------------------------------------
// [SingleBase]

void CCtrlDBSingleBase::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[RcdNo]", m_RcdNo);
  fx.Int("[Floor]", m_Floor);
  fx.Text("[Mark]", m_Mark);
  fx.Long("[Multiple]", m_Multiple);
  fx.Long("[Length]", m_Length);
  fx.Text("[BaseInfo]", m_BaseInfo);
  for (int i = 0; i < 8; ++i) fx.Int(kAnchorColumns[i], m_Anchor[i]);
}

namespace {

void TransferSingleBase(bool w, CCtrlDBSingleBase& rs, CSingleBaseRecord& r) {
  Copy(w, rs.m_RcdNo, r.RcdNo);
  Copy(w, rs.m_Floor, r.Floor);
  Copy(w, rs.m_Mark, r.Mark);
  Copy(w, rs.m_Multiple, r.Multiple);
  Copy(w, rs.m_Length, r.Length);
  Copy(w, rs.m_BaseInfo, r.BaseInfo);
  Copy(w, rs.m_Anchor, r.Anchor);
}

}  // namespace

void CCtrlDBSingleBase::GetRecord(CSingleBaseRecord* record) {
  if (record) TransferSingleBase(false, *this, *record);
}

void CCtrlDBSingleBase::SetRecord(const CSingleBaseRecord* record) {
  if (record) TransferSingleBase(true, *this, const_cast<CSingleBaseRecord&>(*record));
}

bool CCtrlDBSingleBase::InitRecord(CSingleBaseRecord* record) {
  if (!record) return false;
  *record = CSingleBaseRecord{};
  return true;
}

bool CCtrlDBSingleBase::LoadRecord(std::int32_t n, CSingleBaseRecord* record) {
  return rbdb::LoadNumbered(*this, n, record);
}

// The number is passed apart from the record, unlike CCtrlDBSingleBaseChain::SaveRecord, which
// takes it from the record.
bool CCtrlDBSingleBase::SaveRecord(std::int32_t n, CSingleBaseRecord* record) {
  return rbdb::SaveNumbered(*this, n, record);
}

std::int32_t CCtrlDBSingleBase::GetLastRcdNo() { return rbdb::LastRcdNo(*this); }

// ---------------------------------------------------------------------------------------------
// [SingleBaseChain]

void CCtrlDBSingleBaseChain::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[RcdNo]", m_RcdNo);
  fx.Int("[Floor]", m_Floor);
  fx.Text("[Mark]", m_Mark);
  fx.Text("[StandardPos]", m_StandardPos);
  fx.Long("[Height]", m_Height);
  fx.Long("[Multiple]", m_Multiple);
  fx.Long("[UpperSpace]", m_UpperSpace);
  fx.Long("[LowerSpace]", m_LowerSpace);
  fx.Int("[TopSize]", m_TopSize);
  fx.Long("[TopPiece]", m_TopPiece);
  fx.Int("[AnchorD]", m_AnchorD);
  fx.Long("[AnchorM]", m_AnchorM);
  fx.Int("[UpperHookType]", m_UpperHookType);
  fx.Int("[LowerAnchorType]", m_LowerAnchorType);
}

namespace {

void TransferSingleBaseChain(bool w, CCtrlDBSingleBaseChain& rs, CSingleBaseChainRecord& r) {
  Copy(w, rs.m_RcdNo, r.RcdNo);
  Copy(w, rs.m_Floor, r.Floor);
  Copy(w, rs.m_Mark, r.Mark);
  Copy(w, rs.m_StandardPos, r.StandardPos);
  Copy(w, rs.m_Height, r.Height);
  Copy(w, rs.m_Multiple, r.Multiple);
  Copy(w, rs.m_UpperSpace, r.UpperSpace);
  Copy(w, rs.m_LowerSpace, r.LowerSpace);
  Copy(w, rs.m_TopSize, r.TopSize);
  Copy(w, rs.m_TopPiece, r.TopPiece);
  Copy(w, rs.m_AnchorD, r.AnchorD);
  Copy(w, rs.m_AnchorM, r.AnchorM);
  Copy(w, rs.m_UpperHookType, r.UpperHookType);
  Copy(w, rs.m_LowerAnchorType, r.LowerAnchorType);
}

}  // namespace

void CCtrlDBSingleBaseChain::GetRecord(CSingleBaseChainRecord* record) {
  if (record) TransferSingleBaseChain(false, *this, *record);
}

void CCtrlDBSingleBaseChain::SetRecord(const CSingleBaseChainRecord* record) {
  if (record)
    TransferSingleBaseChain(true, *this, const_cast<CSingleBaseChainRecord&>(*record));
}

void CCtrlDBSingleBaseChain::InitRecord(CSingleBaseChainRecord* record) {
  if (!record) return;
  *record = CSingleBaseChainRecord{};
  // Only the fields set here depart from the record's own defaults; RcdNo is not among them, so
  // the caller has to give the number before saving.
  record->Multiple = 1;
  record->UpperSpace = 60;
  record->LowerSpace = 100;
  record->TopSize = 13;
  record->TopPiece = 2;
  record->AnchorD = 15;
  record->AnchorM = 150;
}

bool CCtrlDBSingleBaseChain::LoadRecord(std::int32_t n, CSingleBaseChainRecord* record) {
  return rbdb::LoadNumbered(*this, n, record);
}

// Saves under the number the record itself carries. A row equal to the record in every compared
// field is left alone and counts as saved; otherwise it is overwritten, or added when the number
// is new.
bool CCtrlDBSingleBaseChain::SaveRecord(CSingleBaseChainRecord* record) {
  if (!record) return false;
  rbdb::FilterByRcdNo(*this, record->RcdNo);
  if (!rbdb::OpenFresh(*this)) return false;
  rbdb::CCloseOnExit close(*this);
  if (!IsEOF()) {
    // The row is read through the same transfer that would write it, so both sides of the
    // comparison hold the same set of fields.
    CSingleBaseChainRecord stored;
    GetRecord(&stored);
    if (stored == *record) return true;  // texts compare byte by byte
    Edit();
  } else {
    AddNew();
  }
  // This also sets RcdNo, which a new row needs; for an edited row it is the number the filter has
  // just matched.
  SetRecord(record);
  return Update();
}

// ---------------------------------------------------------------------------------------------

bool LoadPartBase(const std::string& folder, std::int32_t n, CPartBaseRecord* record) {
  if (!record) return false;
  CCtrlDBPartBase head;
  head.m_strFolder = folder;
  // The result tells of the head alone. The details are loaded even when no head was found, which
  // also clears the values of entries left in the record from an earlier load.
  bool found = head.LoadRecord(n, record);
  CCtrlDBPartBaseDetail detail;
  detail.m_strFolder = folder;
  detail.LoadByRcdNo(n, record->Details[0], record->Details[1], record->Details[2],
                     record->Details[3]);
  return found;
}

bool SavePartBase(const std::string& folder, std::int32_t n, CPartBaseRecord* record) {
  if (!record) return false;
  CCtrlDBPartBase head;
  head.m_strFolder = folder;
  // Begun before the head is written, so that a return before Commit does not leave a new head
  // committed beside the old detail lines.
  CTransaction tx(head.Connection());
  if (!head.SaveRecord(n, record)) return false;
  CCtrlDBPartBaseDetail detail;
  detail.m_strFolder = folder;
  // The lines are replaced, not matched one by one: if entries 0, 1 and 2 of a group were stored
  // and the record now uses 0 and 2, the row of entry 1 has to go.
  detail.DeleteByRcdNo(n);
  detail.SetFilter("0");  // only appends follow; no rows need reading
  if (!detail.Open()) return false;
  rbdb::CCloseOnExit close(detail);
  // The group number becomes PartIndex. The result is not looked at, because a group without used
  // entries gives false and is no failure.
  for (std::int32_t g = 0; g < 4; ++g) detail.AppendByRcdNo(n, g, record->Details[g]);
  tx.Commit();
  return true;
}

// Finds the section of a mark for one floor, preferring a row made for that floor to one for every
// floor. The flag passedOverCase is reset before the other checks, so it is defined on each
// return. With `db` given, head and details are both read over that connection.
bool FindPartBaseForFloor(const std::string& folder, const std::string& mark, int floor,
                          CPartBaseRecord* record, bool* passedOverCase,
                          const std::shared_ptr<CDbConnection>& db) {
  if (passedOverCase) *passedOverCase = false;
  if (!record) return false;
  CCtrlDBPartBase head;
  head.m_strFolder = folder;
  if (db) head.UseConnection(db);
  // Done before the search, so a record for which nothing is found holds the starting values and
  // not an earlier section's.
  head.InitRecord(record);
  head.SetFilter("[Mark] = ? AND ([FloorIndex] = ? OR [FloorIndex] = -1)",
                 {mark, static_cast<std::int64_t>(floor)});
  // Puts the floor's own row ahead of the one for every floor: asked for floor 2, the rows come as
  // 2, then -1, and the first with the right mark is taken.
  head.m_strSort = "[FloorIndex] DESC";
  bool found = false;
  {
    CRecordsetOpen<CCtrlDBPartBase> open(head);
    if (!open) return false;
    for (; !head.IsEOF(); head.MoveNext()) {
      // The query's idea of an equal mark may be wider than this byte-by-byte comparison. Where it
      // also returns "f1" for "F1", that row is passed over here and the search goes on.
      if (head.m_Mark == mark) {
        head.GetRecord(record);
        found = true;
        break;
      }
      // Stays true even if a later row matches, so it can be set together with a true result.
      if (passedOverCase) *passedOverCase = true;
    }
  }
  if (!found) return false;
  CCtrlDBPartBaseDetail detail;
  detail.m_strFolder = folder;
  if (db) detail.UseConnection(db);
  // The details hang on the number of the row just found, which GetRecord put into the record.
  detail.LoadByRcdNo(record->RcdNo, record->Details[0], record->Details[1], record->Details[2],
                     record->Details[3]);
  return true;
}
