/*
 * Reads, writes, numbers, copies and deletes section rows by their number "[RcdNo]". Three
 * templates do the single-table work for the column, girder, slab and wall recordsets, and the
 * LoadRecord, SaveRecord and GetLastRcdNo overloads only pick the types. Girder and slab sections
 * also have a row in a second table, so their whole-section functions change both rows under one
 * CTransaction, which takes effect only through Commit. Saving or deleting a girder section turns
 * a CDBException into false, while the slab functions let it reach the caller.
 */
#include "common/db/sectionops.h"

#include <string>

#include "common/db/dbexception.h"
#include "common/db/recordops.h"
#include "common/db/database.h"
#include "common/db/dbexception.h"

namespace {

// Load, save and last number for the section classes, which keep their columns in m_Record.
template <class Rs, class Rec, class Init>
bool LoadSection(Rs& rs, std::int32_t n, Rec* record, Init init) {
  // The record is reset and numbered before the table is opened, so on false the caller holds a
  // blank record n and not its former contents.
  if (!record) return false;
  init(record);
  record->RcdNo = n;
  rbdb::FilterByRcdNo(rs, n);
  if (!rbdb::OpenFresh(rs)) return false;
  // Declared only after a successful open, so every later return closes the recordset.
  rbdb::CCloseOnExit close(rs);
  if (rs.IsEOF()) return false;
  rs.GetRecord(*record);
  return true;
}

template <class Rs, class Rec>
bool SaveSection(Rs& rs, std::int32_t n, Rec* record) {
  if (!record) return false;
  // Numbering comes before SetRecord, so the row written carries the number that was filtered for,
  // whatever number the record came with. The caller's record keeps n afterwards.
  record->RcdNo = n;
  rbdb::FilterByRcdNo(rs, n);
  if (!rbdb::OpenFresh(rs)) return false;
  rbdb::CCloseOnExit close(rs);
  // The filter leaves no row when section n is new, so the same call serves for adding and
  // overwriting.
  if (rs.IsEOF())
    rs.AddNew();
  else
    rs.Edit();
  rs.SetRecord(*record);
  return rs.Update();
}

template <class Rs>
std::int32_t LastSection(Rs& rs) {
  // No filter is set here: the one the recordset already carries decides which row is last. A
  // table that cannot be opened gives 0, just like an empty one.
  if (!rbdb::OpenFresh(rs)) return 0;
  rbdb::CCloseOnExit close(rs);
  if (rs.IsEOF()) return 0;
  rs.MoveLast();
  return rs.m_Record.RcdNo;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void CCtrlDBPartSlabSub::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[RcdNo]", m_RcdNo);
  fx.Int("[Size0]", m_Size0);
  fx.Long("[Pitch00]", m_Pitch00);
  fx.Long("[Pitch01]", m_Pitch01);
  fx.Int("[Size1]", m_Size1);
  fx.Long("[Pitch10]", m_Pitch10);
  fx.Long("[Pitch11]", m_Pitch11);
}

bool CCtrlDBPartSlabSub::LoadByRcdNo(std::int32_t n, CPartSlabRecord& record) {
  record.RcdNo = n;
  rbdb::FilterByRcdNo(*this, n);
  if (!rbdb::OpenFresh(*this)) return false;
  rbdb::CCloseOnExit close(*this);
  // The six values are left alone here. LoadSlabSection relies on this: its record was just reset,
  // so a section without additional bars shows zeros.
  if (IsEOF()) return false;
  record.Size0 = m_Size0;
  record.Pitch00 = m_Pitch00;
  record.Pitch01 = m_Pitch01;
  record.Size1 = m_Size1;
  record.Pitch10 = m_Pitch10;
  record.Pitch11 = m_Pitch11;
  return true;
}

bool CCtrlDBPartSlabSub::SaveByRcdNo(std::int32_t n, CPartSlabRecord& record) {
  record.RcdNo = n;
  rbdb::FilterByRcdNo(*this, n);
  if (!rbdb::OpenFresh(*this)) return false;
  rbdb::CCloseOnExit close(*this);
  // A row is written even when all six values are 0, so saving a section whose bars were removed
  // overwrites the old ones.
  if (IsEOF())
    AddNew();
  else
    Edit();
  m_RcdNo = n;
  m_Size0 = record.Size0;
  m_Pitch00 = record.Pitch00;
  m_Pitch01 = record.Pitch01;
  m_Size1 = record.Size1;
  m_Pitch10 = record.Pitch10;
  m_Pitch11 = record.Pitch11;
  return Update();
}

// ---------------------------------------------------------------------------------------------

bool InitRecord(CPartChainRecord* record) {
  if (!record) return false;
  *record = CPartChainRecord{};
  record->Floor = -1;
  return true;
}

bool InitRecord(CPartSlabRecord* record) {
  if (!record) return false;
  *record = CPartSlabRecord{};
  record->Floor = "*";
  return true;
}

bool InitRecord(CPartWallRecord* record) {
  if (!record) return false;
  *record = CPartWallRecord{};
  record->FloorIndex = -1;
  return true;
}

namespace {
// InitRecord is overloaded, so its bare name cannot be deduced as the Init argument of
// LoadSection; this wrapper gives one function per record type and drops the result.
template <class Rec>
void InitSection(Rec* r) {
  InitRecord(r);
}
void InitGirder(CPartGirderRecord* r) { CCtrlDBPartGirder::InitRecord(r); }
}  // namespace

bool LoadRecord(CCtrlDBPartChain& rs, std::int32_t n, CPartChainRecord* record) {
  return LoadSection(rs, n, record, InitSection<CPartChainRecord>);
}
bool LoadRecord(CCtrlDBPartGirder& rs, std::int32_t n, CPartGirderRecord* record) {
  return LoadSection(rs, n, record, InitGirder);
}
bool LoadRecord(CCtrlDBPartSlab& rs, std::int32_t n, CPartSlabRecord* record) {
  return LoadSection(rs, n, record, InitSection<CPartSlabRecord>);
}
bool LoadRecord(CCtrlDBPartWall& rs, std::int32_t n, CPartWallRecord* record) {
  return LoadSection(rs, n, record, InitSection<CPartWallRecord>);
}

bool SaveRecord(CCtrlDBPartChain& rs, std::int32_t n, CPartChainRecord* record) {
  return SaveSection(rs, n, record);
}
bool SaveRecord(CCtrlDBPartGirder& rs, std::int32_t n, CPartGirderRecord* record) {
  return SaveSection(rs, n, record);
}
bool SaveRecord(CCtrlDBPartSlab& rs, std::int32_t n, CPartSlabRecord* record) {
  return SaveSection(rs, n, record);
}
bool SaveRecord(CCtrlDBPartWall& rs, std::int32_t n, CPartWallRecord* record) {
  return SaveSection(rs, n, record);
}

std::int32_t GetLastRcdNo(CCtrlDBPartChain& rs) { return LastSection(rs); }
std::int32_t GetLastRcdNo(CCtrlDBPartGirder& rs) { return LastSection(rs); }
std::int32_t GetLastRcdNo(CCtrlDBPartSlab& rs) { return LastSection(rs); }
std::int32_t GetLastRcdNo(CCtrlDBPartWall& rs) { return LastSection(rs); }

bool SaveByRcdNo(CCtrlDBPartGirderStr& rs, std::int32_t n, const CPartGirderRecord& record) {
  // The texts and the row give four cases: texts with a row edit it, texts without one add it, no
  // texts with a row delete it, and no texts without a row change nothing.
  const bool empty =
      record.PartStr[0].empty() && record.PartStr[1].empty() && record.PartStr[2].empty();
  rbdb::FilterByRcdNo(rs, n);
  if (!rbdb::OpenFresh(rs)) return false;
  rbdb::CCloseOnExit close(rs);
  if (!rs.IsEOF()) {
    if (empty) {
      rs.Delete();
      return true;
    }
    rs.Edit();
  } else {
    if (empty) return true;
    rs.AddNew();
  }
  rs.m_RcdNo = n;
  rs.SetRecord(record);
  return rs.Update();
}

// ---------------------------------------------------------------------------------------------

bool LoadGirderSection(const std::string& folder, std::int32_t n, CPartGirderRecord* record) {
  if (!record) return false;
  CCtrlDBPartGirder rs;
  rs.m_strFolder = folder;
  const bool found = LoadRecord(rs, n, record);
  // Clears the texts whether or not the row was found, so none from an earlier section remain in
  // the record.
  for (auto& text : record->PartStr) text.clear();
  if (found) {
    CCtrlDBPartGirderStr texts;
    texts.m_strFolder = folder;
    // The result is not used: a girder section without position texts is still a found section.
    texts.LoadByRcdNo(n, *record);
  }
  return found;
}

bool SaveGirderSection(const std::string& folder, std::int32_t n, CPartGirderRecord* record) {
  if (!record) return false;
  try {
    CCtrlDBPartGirder rs;
    rs.m_strFolder = folder;
    CTransaction tx(rs.Connection());
    // Leaving before Commit drops the section row too, so a failure in the second table cannot
    // leave the first one changed.
    if (!SaveRecord(rs, n, record)) return false;
    CCtrlDBPartGirderStr texts;
    texts.m_strFolder = folder;
    if (!SaveByRcdNo(texts, n, *record)) return false;
    tx.Commit();
    return true;
  } catch (const CDBException&) {
    // The transaction object is destroyed during unwinding, before this handler runs.
    return false;
  }
}

bool DeleteGirderSection(const std::string& folder, std::int32_t n) {
  try {
    CCtrlDBPartGirder rs;
    rs.m_strFolder = folder;
    CTransaction tx(rs.Connection());
    rbdb::DeleteRowsOf(rs, n);
    CCtrlDBPartGirderStr texts;
    texts.m_strFolder = folder;
    rbdb::DeleteRowsOf(texts, n);
    tx.Commit();
    return true;
  } catch (const CDBException&) {
    return false;
  }
}

// ---------------------------------------------------------------------------------------------

bool LoadSlabSection(const std::string& projectFolder, std::int32_t n, CPartSlabRecord& record) {
  CCtrlDBPartSlab rs;
  rs.m_strFolder = projectFolder;
  // Sets the six bar values to 0 through the reset, so it must come before the additional bars are
  // read.
  if (!LoadRecord(rs, n, &record)) return false;
  CCtrlDBPartSlabSub sub;
  sub.m_strFolder = projectFolder;
  sub.LoadByRcdNo(n, record);
  return true;
}

bool SaveSlabSection(const std::string& projectFolder, std::int32_t n, CPartSlabRecord& record) {
  CCtrlDBPartSlab rs;
  rs.m_strFolder = projectFolder;
  CCtrlDBPartSlabSub sub;
  sub.m_strFolder = projectFolder;
  CTransaction tx(rs.Connection());
  // The second table is not touched when the first write fails.
  if (!SaveRecord(rs, n, &record) || !sub.SaveByRcdNo(n, record)) return false;
  tx.Commit();
  return true;
}

bool CopySlabSection(const std::string& projectFolder, std::int32_t from, std::int32_t to) {
  CCtrlDBPartSlab rs;
  rs.m_strFolder = projectFolder;
  // Encloses both the read and the write. The transaction that SaveSlabSection opens is nested in
  // this one, so its commit becomes final only with the commit below.
  CTransaction tx(rs.Connection());
  CPartSlabRecord record;
  if (!LoadSlabSection(projectFolder, from, record)) return false;
  // Saving renumbers the record: copying 3 to 8 loads it as 3 and writes both rows as 8, over any
  // section 8 already there. A false result is raised as an exception, so that false from this
  // function means only that `from` was not read.
  if (!SaveSlabSection(projectFolder, to, record))
    throw CDBException("slab section " + std::to_string(to) + " could not be written");
  tx.Commit();
  return true;
}

void DeleteSlabSection(const std::string& projectFolder, std::int32_t n) {
  CCtrlDBPartSlab rs;
  rs.m_strFolder = projectFolder;
  CCtrlDBPartSlabSub sub;
  sub.m_strFolder = projectFolder;
  // Both deletions belong to one transaction: if the second raises, the first is not committed
  // either, and the exception goes to the caller.
  CTransaction tx(rs.Connection());
  rbdb::DeleteRowsOf(rs, n);
  rbdb::DeleteRowsOf(sub, n);
  tx.Commit();
}
