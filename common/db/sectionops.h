#pragma once
// Whole-record operations of the section registers (column, girder, slab and wall sections)
// used by the section programs to load, save, copy and number sections, and the additional
// bars of a slab section "[PartSlabSub]".
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/sectiontables.h"

// The additional bars of a slab section: at most one row per section, holding the six values
// Size0 .. Pitch11 of its CPartSlabRecord.
class CCtrlDBPartSlabSub : public CSectionRecordset {
 public:
  CCtrlDBPartSlabSub() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[PartSlabSub]"; }
  std::vector<std::string> IndexedColumns() const override { return {"[RcdNo]"}; }
  void DoFieldExchange(CFieldExchange& fx) override;

  // Numbers the record n and copies the row of section n into its six values; without a row
  // they keep their values and the result is false.
  bool LoadByRcdNo(std::int32_t n, CPartSlabRecord& record);
  // Writes the six values as the row of section n, adding it when there is none.
  bool SaveByRcdNo(std::int32_t n, CPartSlabRecord& record);

  std::int32_t m_RcdNo, m_Size0, m_Pitch00, m_Pitch01, m_Size1, m_Pitch10, m_Pitch11;
};

// New section records. Column: floor -1, the rest 0 or empty; false for a null record. Slab:
// floor text "*" (every floor), the rest 0 or empty. Wall: floor index -1, the rest 0 or empty.
// The girder section's own InitRecord is CCtrlDBPartGirder::InitRecord.
bool InitRecord(CPartChainRecord* record);
bool InitRecord(CPartSlabRecord* record);
bool InitRecord(CPartWallRecord* record);

// Load: the record is reset, numbered n and filled from the row "[RcdNo]" = n; false when
// there is none. Save: the record is numbered n and written over that row, or added. Last
// number: "[RcdNo]" of the last row in the recordset's own filter and sort, 0 when none.
// A girder section loads without its position texts (CCtrlDBPartGirderStr::LoadByRcdNo reads
// them) and a slab section without its additional bars (CCtrlDBPartSlabSub::LoadByRcdNo).
bool LoadRecord(CCtrlDBPartChain& rs, std::int32_t n, CPartChainRecord* record);
bool LoadRecord(CCtrlDBPartGirder& rs, std::int32_t n, CPartGirderRecord* record);
bool LoadRecord(CCtrlDBPartSlab& rs, std::int32_t n, CPartSlabRecord* record);
bool LoadRecord(CCtrlDBPartWall& rs, std::int32_t n, CPartWallRecord* record);
bool SaveRecord(CCtrlDBPartChain& rs, std::int32_t n, CPartChainRecord* record);
bool SaveRecord(CCtrlDBPartGirder& rs, std::int32_t n, CPartGirderRecord* record);
bool SaveRecord(CCtrlDBPartSlab& rs, std::int32_t n, CPartSlabRecord* record);
bool SaveRecord(CCtrlDBPartWall& rs, std::int32_t n, CPartWallRecord* record);
std::int32_t GetLastRcdNo(CCtrlDBPartChain& rs);
std::int32_t GetLastRcdNo(CCtrlDBPartGirder& rs);
std::int32_t GetLastRcdNo(CCtrlDBPartSlab& rs);
std::int32_t GetLastRcdNo(CCtrlDBPartWall& rs);

// Keeps the "[PartGirderStr]" row of section n in step with the record's three position texts:
// written while at least one is set, deleted when all are empty. True whenever the table could
// be opened.
bool SaveByRcdNo(CCtrlDBPartGirderStr& rs, std::int32_t n, const CPartGirderRecord& record);

// A slab section as one unit: its "[PartSlab]" row and its "[PartSlabSub]" row are read,
// written, copied and removed together, each change in one transaction (a savepoint inside a
// caller's), so a failure leaves neither row half-changed and a number given again after a
// delete starts without the old additional bars.
// Load: the record is reset and numbered n; the additional bars are read only when the section
// row exists (a row left behind by an older delete is not taken over). False without a row.
bool LoadSlabSection(const std::string& projectFolder, std::int32_t n, CPartSlabRecord& record);
// Save: both rows of section n from the record (numbered n). False, nothing written, when a
// row could not be written; a database error raises CDBException with nothing written.
bool SaveSlabSection(const std::string& projectFolder, std::int32_t n, CPartSlabRecord& record);
// Copy: section `from` with its additional bars written as section `to`. False, nothing
// written, when `from` can no longer be read; a failed write raises CDBException.
bool CopySlabSection(const std::string& projectFolder, std::int32_t from, std::int32_t to);
// Delete: both rows of section n.
void DeleteSlabSection(const std::string& projectFolder, std::int32_t n);
// A whole girder section: its "[PartGirder]" row with the texts of its "[PartGirderStr]" row.
// Load: the record is reset and numbered n; false when section n has no row (its texts are then
// empty). Save: both rows in one transaction; false, with nothing written, when either fails.
// Delete: both rows in one transaction, so no texts are left behind for a later section n.
bool LoadGirderSection(const std::string& folder, std::int32_t n, CPartGirderRecord* record);
bool SaveGirderSection(const std::string& folder, std::int32_t n, CPartGirderRecord* record);
bool DeleteGirderSection(const std::string& folder, std::int32_t n);
