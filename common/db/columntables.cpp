/*
 * Keeps one run, a CSingleChainRecord, in three tables: a head row, and one row for each filled
 * slot of its chain and girder arrays, tied to the head by [RcdNo]. Each recordset class binds its
 * columns to members in DoFieldExchange and moves values between those members and the record.
 * LoadSingleChain and SaveSingleChain join the three for one run, head first; LoadSingleChainHeads
 * reads heads alone, and the ScanEntries methods walk a whole child table. Child rows also carry a
 * running [MainRcdNo], so m_nMainRcdNo has to be set from GetLastMainRcdNo before AppendByRcdNo
 * counts on from it.
 */
#include "common/db/columntables.h"

#include <algorithm>
#include <cstdint>

#include "common/db/recordops.h"

using rbdb::Copy;

namespace {

// "[ChainAdd<i>Status]", "[ChainAdd<i>Level]", "[ChainAdd<i>Width]", "[ChainAdd<i>Height]".
const char* const kAddColumns[4][4] = {
    {"[ChainAdd0Status]", "[ChainAdd0Level]", "[ChainAdd0Width]", "[ChainAdd0Height]"},
    {"[ChainAdd1Status]", "[ChainAdd1Level]", "[ChainAdd1Width]", "[ChainAdd1Height]"},
    {"[ChainAdd2Status]", "[ChainAdd2Level]", "[ChainAdd2Width]", "[ChainAdd2Height]"},
    {"[ChainAdd3Status]", "[ChainAdd3Level]", "[ChainAdd3Width]", "[ChainAdd3Height]"}};

// The last running number of a child table; 0 when it is empty. Asked of the database: reading
// the whole table for it made every save of a run as slow as the table is long.
template <class Rs>
std::int32_t LastMainRcdNo(Rs& rs) {
  // The number runs through the whole table, not through one run, so a filter left by an earlier
  // read of a single run must not narrow the search.
  rs.m_strFilter.clear();
  rs.m_filterParams.clear();
  rs.m_strSort = "[MainRcdNo]";
  const std::int64_t last = LargestStoredNumber(rs, *rs.Connection(), "[MainRcdNo]");
  // A stored value beyond 32 bits stops at the nearest bound instead of wrapping to an unrelated
  // number: 3000000000 gives 2147483647.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(last, INT32_MIN, INT32_MAX));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SingleChain]

void CCtrlDBSingleChain::DoFieldExchange(CFieldExchange& fx) {
  fx.Int("[HeadContinuous]", m_HeadContinuous);
  fx.Int("[HeadFloor]", m_HeadFloor);
  fx.Text("[HeadGroupInfo]", m_HeadGroupInfo);
  fx.Long("[HeadMultiple]", m_HeadMultiple);
  fx.Text("[HeadStdMark]", m_HeadStdMark);
  fx.Long("[HeadUnderAddLength]", m_HeadUnderAddLength);
  fx.Long("[RcdNo]", m_RcdNo);
}

namespace {

// One list of pairs serves both directions, so reading and writing cannot drift apart: `w` true
// copies the record into the bound members, false copies them back. A new head column needs a line
// here as well as in DoFieldExchange.
void TransferHead(bool w, CCtrlDBSingleChain& rs, CSingleChainRecord& r) {
  Copy(w, rs.m_RcdNo, r.RcdNo);
  Copy(w, rs.m_HeadGroupInfo, r.GroupInfo);
  Copy(w, rs.m_HeadFloor, r.Floor);
  Copy(w, rs.m_HeadStdMark, r.StdMark);
  Copy(w, rs.m_HeadContinuous, r.Continuous);
  Copy(w, rs.m_HeadMultiple, r.Multiple);
  Copy(w, rs.m_HeadUnderAddLength, r.UnderAddLength);
}

}  // namespace

void CCtrlDBSingleChain::GetRecord(CSingleChainRecord* record) {
  if (record) TransferHead(false, *this, *record);
}

void CCtrlDBSingleChain::SetRecord(const CSingleChainRecord* record) {
  // The cast only fits the shared signature of TransferHead; with `w` true the record is read and
  // not changed.
  if (record) TransferHead(true, *this, const_cast<CSingleChainRecord&>(*record));
}

// Resets the head fields only; the chain and girder slots are reset by the InitRecords of their
// own classes. Floor, Continuous and Multiple start at 1, the other numbers at 0.
bool CCtrlDBSingleChain::InitRecord(CSingleChainRecord* record) {
  if (!record) return false;
  record->RcdNo = 0;
  record->GroupInfo.clear();
  record->Floor = 1;
  record->StdMark.clear();
  record->Continuous = 1;
  record->Multiple = 1;
  record->UnderAddLength = 0;
  return true;
}

bool CCtrlDBSingleChain::LoadRecord(std::int32_t n, CSingleChainRecord* record) {
  return rbdb::LoadNumbered(*this, n, record);
}

bool CCtrlDBSingleChain::SaveRecord(std::int32_t n, CSingleChainRecord* record) {
  return rbdb::SaveNumbered(*this, n, record);
}

std::int32_t CCtrlDBSingleChain::GetLastRcdNo() { return rbdb::LastRcdNo(*this); }

// ---------------------------------------------------------------------------------------------
// [SingleChainChain]

void CCtrlDBSingleChainChain::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[RcdNo]", m_RcdNo);
  fx.Long("[ChainNo]", m_ChainNo);
  fx.Text("[ChainMark]", m_ChainMark);
  fx.Long("[ChainHeight]", m_ChainHeight);
  fx.Int("[ChainStdPos0]", m_ChainStdPos0);
  fx.Int("[ChainStdPos1]", m_ChainStdPos1);
  fx.Long("[ChainPosXY00]", m_ChainPosXY00);
  fx.Long("[ChainPosXY01]", m_ChainPosXY01);
  fx.Long("[ChainPosXY10]", m_ChainPosXY10);
  fx.Long("[ChainPosXY11]", m_ChainPosXY11);
  // Row i of kAddColumns holds the names for slot i in the order Status, Level, Width, Height, so
  // the second index must keep to that order. Status is bound as Int, the other three as Long.
  for (int i = 0; i < 4; ++i) {
    fx.Int(kAddColumns[i][0], m_ChainAddStatus[i]);
    fx.Long(kAddColumns[i][1], m_ChainAddLevel[i]);
    fx.Long(kAddColumns[i][2], m_ChainAddWidth[i]);
    fx.Long(kAddColumns[i][3], m_ChainAddHeight[i]);
  }
  fx.Long("[MainRcdNo]", m_MainRcdNo);
}

namespace {

// Moves the values of a slot but not its keys: RcdNo, ChainNo and MainRcdNo are left to the
// caller, which sets them when appending and uses ChainNo to find the slot when loading.
void TransferChain(bool w, CCtrlDBSingleChainChain& rs, CSingleChainChainEntry& e) {
  Copy(w, rs.m_ChainMark, e.ChainMark);
  Copy(w, rs.m_ChainHeight, e.ChainHeight);
  Copy(w, rs.m_ChainStdPos0, e.ChainStdPos0);
  Copy(w, rs.m_ChainStdPos1, e.ChainStdPos1);
  Copy(w, rs.m_ChainPosXY00, e.ChainPosXY00);
  Copy(w, rs.m_ChainPosXY01, e.ChainPosXY01);
  Copy(w, rs.m_ChainPosXY10, e.ChainPosXY10);
  Copy(w, rs.m_ChainPosXY11, e.ChainPosXY11);
  for (int i = 0; i < 4; ++i) {
    Copy(w, rs.m_ChainAddStatus[i], e.Add[i].Status);
    Copy(w, rs.m_ChainAddLevel[i], e.Add[i].Level);
    Copy(w, rs.m_ChainAddWidth[i], e.Add[i].Width);
    Copy(w, rs.m_ChainAddHeight[i], e.Add[i].Height);
  }
}

}  // namespace

// Needed before LoadByRcdNo, which touches only slots that have a row: without it a reused record
// would keep entries of the run it held before.
bool CCtrlDBSingleChainChain::InitRecords(CSingleChainRecord* record) {
  if (!record) return false;
  for (auto& e : record->Chains) e = CSingleChainChainEntry{};
  return true;
}

std::int32_t CCtrlDBSingleChainChain::GetLastMainRcdNo() { return LastMainRcdNo(*this); }

void CCtrlDBSingleChainChain::DeleteByRcdNo(std::int32_t n) { rbdb::DeleteRowsOf(*this, n); }

// Writes the filled slots of the record as rows of run `n`, keeping the array index as ChainNo so
// that gaps survive. With m_nMainRcdNo at 40 and slots 0 and 2 filled, the rows are ChainNo 0 with
// MainRcdNo 41 and ChainNo 2 with 42. It removes no earlier rows of the run; DeleteByRcdNo has to
// come first when they are replaced.
bool CCtrlDBSingleChainChain::AppendByRcdNo(std::int32_t n, const CSingleChainRecord* record) {
  if (!record) return false;
  return rbdb::AppendInTransaction(*this, [&] {
    for (std::int32_t i = 0; i < kSingleChainColumns; ++i) {
      const auto& e = record->Chains[i];
      // A slot counts as filled only with both a mark and a height above 0; any other gets no row
      // and uses up no running number.
      if (e.ChainMark.empty() || e.ChainHeight <= 0) continue;
      AddNew();
      m_RcdNo = n;
      m_ChainNo = i;
      m_MainRcdNo = ++m_nMainRcdNo;
      TransferChain(true, *this, const_cast<CSingleChainChainEntry&>(e));
      Update();
    }
  });
}

bool CCtrlDBSingleChainChain::LoadByRcdNo(std::int32_t n, CSingleChainRecord* record) {
  if (!record) return false;
  return rbdb::ForEachRowOf(*this, n, [&] {
    // ChainNo comes from the file and indexes a fixed array, so a row outside 0 to
    // kSingleChainColumns - 1 is passed over rather than written beyond its end.
    if (m_ChainNo < 0 || m_ChainNo >= kSingleChainColumns) return;
    TransferChain(false, *this, record->Chains[m_ChainNo]);
  });
}

namespace {

// ScanRows of `rs`, reading past damage to `damaged` (by the row's "[RcdNo]") when it is given.
void ScanEntryRows(CRecordset& rs, const std::int32_t& run, const std::function<void()>& row,
                   const std::function<void(std::int32_t, const CDamagedDataException&)>& damaged) {
  if (!damaged) return rs.ScanRows(row);
  // `run` refers to the recordset's own bound m_RcdNo, so the handler sees the number of the row
  // being read, not the value from when the scan began.
  rs.ScanRows(row, {"[RcdNo]"}, [&](const CDamagedDataException& e) { damaged(run, e); });
}

}  // namespace

void CCtrlDBSingleChainChain::ScanEntries(
    const std::function<void(std::int32_t, std::int32_t, const CSingleChainChainEntry&)>& row,
    const std::function<void(std::int32_t, const CDamagedDataException&)>& damaged) {
  // Filter and sort of an earlier use are dropped, so the scan covers the rows of all runs, in no
  // promised order.
  SetFilter("");
  m_strSort.clear();
  Close();
  // One entry is refilled for each row, so a callback that keeps it must take a copy.
  CSingleChainChainEntry e;
  ScanEntryRows(*this, m_RcdNo, [&] {
    TransferChain(false, *this, e);
    // ChainNo is handed on as stored, without the range check of LoadByRcdNo; a callback that uses
    // it as an index has to check it.
    row(m_RcdNo, m_ChainNo, e);
  }, damaged);
}

// ---------------------------------------------------------------------------------------------
// [SingleChainGirder]

void CCtrlDBSingleChainGirder::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[GirderNo]", m_GirderNo);
  fx.Text("[GirderMark]", m_GirderMark);
  fx.Long("[GirderHeight]", m_GirderHeight);
  fx.Long("[GirderLevel]", m_GirderLevel);
  fx.Long("[RcdNo]", m_RcdNo);
  fx.Long("[MainRcdNo]", m_MainRcdNo);
}

bool CCtrlDBSingleChainGirder::InitRecords(CSingleChainRecord* record) {
  if (!record) return false;
  for (auto& e : record->Girders) e = CSingleChainGirderEntry{};
  return true;
}

std::int32_t CCtrlDBSingleChainGirder::GetLastMainRcdNo() { return LastMainRcdNo(*this); }

void CCtrlDBSingleChainGirder::DeleteByRcdNo(std::int32_t n) { rbdb::DeleteRowsOf(*this, n); }

bool CCtrlDBSingleChainGirder::AppendByRcdNo(std::int32_t n, const CSingleChainRecord* record) {
  if (!record) return false;
  return rbdb::AppendInTransaction(*this, [&] {
    for (std::int32_t i = 0; i < kSingleChainGirders; ++i) {
      const auto& e = record->Girders[i];
      // The mark alone decides whether a girder slot is stored; unlike a chain, one with height 0
      // is kept.
      if (e.GirderMark.empty()) continue;
      AddNew();
      m_RcdNo = n;
      m_GirderNo = i;
      m_MainRcdNo = ++m_nMainRcdNo;
      m_GirderMark = e.GirderMark;
      m_GirderHeight = e.GirderHeight;
      m_GirderLevel = e.GirderLevel;
      Update();
    }
  });
}

bool CCtrlDBSingleChainGirder::LoadByRcdNo(std::int32_t n, CSingleChainRecord* record) {
  if (!record) return false;
  return rbdb::ForEachRowOf(*this, n, [&] {
    // Same guard as for chains: the stored GirderNo must fit the array before it is used as an
    // index.
    if (m_GirderNo < 0 || m_GirderNo >= kSingleChainGirders) return;
    auto& e = record->Girders[m_GirderNo];
    e.GirderMark = m_GirderMark;
    e.GirderHeight = m_GirderHeight;
    e.GirderLevel = m_GirderLevel;
  });
}

void CCtrlDBSingleChainGirder::ScanEntries(
    const std::function<void(std::int32_t, std::int32_t, const CSingleChainGirderEntry&)>& row,
    const std::function<void(std::int32_t, const CDamagedDataException&)>& damaged) {
  SetFilter("");
  m_strSort.clear();
  Close();
  CSingleChainGirderEntry e;
  ScanEntryRows(*this, m_RcdNo, [&] {
    e.GirderMark = m_GirderMark;
    e.GirderHeight = m_GirderHeight;
    e.GirderLevel = m_GirderLevel;
    row(m_RcdNo, m_GirderNo, e);
  }, damaged);
}

// ---------------------------------------------------------------------------------------------

bool LoadSingleChain(const std::string& folder, std::int32_t n, CSingleChainRecord* record) {
  if (!record) return false;
  CCtrlDBSingleChain head;
  head.m_strFolder = folder;
  CCtrlDBSingleChainChain chains;
  chains.m_strFolder = folder;
  // The slots are blanked before the head is looked up, so even a load that returns false leaves
  // no old entries in them.
  chains.InitRecords(record);
  CCtrlDBSingleChainGirder girders;
  girders.m_strFolder = folder;
  girders.InitRecords(record);
  // Child rows left behind by a deleted run belong to no run: they are read only for a head
  // that exists.
  if (!head.LoadRecord(n, record)) return false;
  // The results of the child reads are not looked at: a head without chain or girder rows still
  // loads, with blank slots.
  chains.LoadByRcdNo(n, record);
  girders.LoadByRcdNo(n, record);
  return true;
}

std::vector<CSingleChainRecord> LoadSingleChainHeads(const std::string& folder) {
  std::vector<CSingleChainRecord> heads;
  CCtrlDBSingleChain rs;
  rs.m_strFolder = folder;
  rs.m_strSort = "[RcdNo]";
  CRecordsetOpen<CCtrlDBSingleChain> open(rs);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    // A fresh record for each row; GetRecord fills its head fields only, so the chain and girder
    // slots stay as constructed.
    CSingleChainRecord head;
    rs.GetRecord(&head);
    heads.push_back(std::move(head));
  }
  return heads;
}

// Replaces the run in all three tables under one transaction: Commit is reached only when each
// part succeeded, and an early return or exception before it rolls back the parts already written.
bool SaveSingleChain(const std::string& folder, std::int32_t n, CSingleChainRecord* record) {
  if (!record) return false;
  CCtrlDBSingleChain head;
  head.m_strFolder = folder;
  CTransaction tx(head.Connection());
  if (!head.SaveRecord(n, record)) return false;

  CCtrlDBSingleChainChain chains;
  chains.m_strFolder = folder;
  // Read before the run's own rows are deleted, so their numbers are not given again: if the run
  // holds the last rows, 41 to 43, the new ones start at 44, whereas reading after the delete
  // would start at 41.
  chains.m_nMainRcdNo = chains.GetLastMainRcdNo();
  chains.DeleteByRcdNo(n);
  if (!chains.AppendByRcdNo(n, record)) return false;

  CCtrlDBSingleChainGirder girders;
  girders.m_strFolder = folder;
  girders.m_nMainRcdNo = girders.GetLastMainRcdNo();
  // All old rows go, not just those of slots still filled; otherwise a girder cleared in the
  // record would come back at the next load.
  girders.DeleteByRcdNo(n);
  if (!girders.AppendByRcdNo(n, record)) return false;
  tx.Commit();
  return true;
}
