/*
 * Reads the four general-method tables of the project database into plain value blocks. A start-up
 * read sets the folder and connection on a recordset and calls its LoadSettings, which hands the
 * recordset to LoadLastRow; there each row passes from the recordset's m_Values through Transfer
 * into a working copy. The column and footing tables bind each column to a named struct member,
 * while the wall and slab tables pair a column array with a value array by position.
 */
#include "common/db/membermethods.h"

#include "common/db/recordops.h"
#include "common/db/takeoffsettings.h"

namespace {

// Reads every row into the block, the last row's values remaining; the block changes only when
// the table was read whole. A table that cannot be read gives false and `fault` (naming
// `setting`), never a block of zeros or half a row.
template <class Rs, class Block>
bool LoadLastRow(Rs& rs, Block* block, const char* setting, std::string* fault) {
  if (!block) return false;
  // Works on a copy, so a read that breaks off after some rows leaves the caller's block
  // untouched.
  Block read = *block;
  bool any = false;
  const bool ok = ReadSettingOf(rs, setting, fault, [&] {
    CRecordsetOpen<Rs> open(rs);
    if (!open) return false;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      // Each row overwrites the one before, so of three rows the third's values remain.
      rs.Transfer(&read, true);
      any = true;
    }
    // An open table without rows gives false here, so the caller keeps its own values.
    return any;
  });
  if (ok) *block = read;
  return ok;
}

}  // namespace

// Int and Long state the column's type only; both fill 32-bit members. The order is that of
// ColumnTable's fields in methodspectables.cpp, so a new column has to go in at the same place in
// both.
void CCtrlDBChainMethod::DoFieldExchange(CFieldExchange& fx) {
  CMethodChainBlock& v = m_Values;
  fx.Int("[UpperJointIndex]", v.UpperJointIndex);
  fx.Long("[UpperJointLength]", v.UpperJointLength);
  fx.Long("[UnderJointLength]", v.UnderJointLength);
  fx.Double("[PanelPicth]", v.PanelPicth);
  fx.Int("[ForceTypeIndex]", v.ForceTypeIndex);
  fx.Int("[ForceTypeLimitIndex]", v.ForceTypeLimitIndex);
  fx.Int("[StickIndex]", v.StickIndex);
  fx.Long("[HookRemain]", v.HookRemain);
  fx.Int("[AnchorLengthD]", v.AnchorLengthD);
  fx.Long("[AnchorLengthM]", v.AnchorLengthM);
  fx.Int("[UnderLimitIndex]", v.UnderLimitIndex);
  fx.Long("[UnderLimitLength]", v.UnderLimitLength);
  fx.Long("[UnderLimitRemain]", v.UnderLimitRemain);
  fx.Int("[UpperIndex]", v.UpperIndex);
  fx.Int("[UnderIndex]", v.UnderIndex);
  fx.Long("[UpperRemain]", v.UpperRemain);
  fx.Long("[UnderRemain]", v.UnderRemain);
  fx.Long("[StdSpace]", v.StdSpace);
  fx.Long("[UpperSpace]", v.UpperSpace);
  fx.Long("[LowerSpace]", v.LowerSpace);
  fx.Int("[MainHookIndex]", v.MainHookIndex);
  fx.Double("[SpiralEnd]", v.SpiralEnd);
  fx.Int("[SpiralJointD]", v.SpiralJointD);
  fx.Int("[SpiralJointLength]", v.SpiralJointLength);
}

// With `toBlock` false the block goes into m_Values, where DoFieldExchange finds the values. A
// null block is returned as it came and m_Values stays unchanged.
CMethodChainBlock* CCtrlDBChainMethod::Transfer(CMethodChainBlock* block, bool toBlock) {
  if (!block) return block;
  if (toBlock)
    *block = m_Values;
  else
    m_Values = *block;
  return block;
}

bool CCtrlDBChainMethod::LoadSettings(CMethodChainBlock* block, std::string* fault) {
  return LoadLastRow(*this, block, kSettingColumnMethod, fault);
}

// Unlike the wall and slab reads, a failed read here overwrites the caller's block with zeros, so
// no earlier settings survive it. `block` is written in either case and must not be null.
bool ReadChainMethod(const std::string& projectFolder, const std::shared_ptr<CDbConnection>& db,
                     CMethodChainBlock* block, std::string* fault) {
  CMethodChainBlock read;
  CCtrlDBChainMethod rs;
  // The folder and the connection are set before LoadSettings, because that call already opens the
  // recordset.
  rs.m_strFolder = projectFolder;
  if (db) rs.UseConnection(db);
  const bool found = rs.LoadSettings(&read, fault);
  *block = found ? read : CMethodChainBlock{};
  return found;
}

// The order is that of FootingTable's fields in methodspectables.cpp.
void CCtrlDBBaseMethod::DoFieldExchange(CFieldExchange& fx) {
  CBaseMethodRecord& v = m_Values;
  fx.Int("[ProcessType]", v.ProcessType);
  fx.Int("[SkirtAnchorLengthD]", v.SkirtAnchorLengthD);
  fx.Long("[SkirtAnchorLengthM]", v.SkirtAnchorLengthM);
  fx.Long("[BaseSideJoint]", v.BaseSideJoint);
  fx.Long("[SkirtSideJoint]", v.SkirtSideJoint);
  fx.Long("[UpperSpace]", v.UpperSpace);
  fx.Long("[SideSpace]", v.SideSpace);
  fx.Long("[UnderSpace]", v.UnderSpace);
}

CBaseMethodRecord* CCtrlDBBaseMethod::Transfer(CBaseMethodRecord* block, bool toBlock) {
  if (!block) return block;
  if (toBlock)
    *block = m_Values;
  else
    m_Values = *block;
  return block;
}

bool CCtrlDBBaseMethod::LoadSettings(CBaseMethodRecord* block, std::string* fault) {
  return LoadLastRow(*this, block, kSettingFootingMethod, fault);
}

namespace {

// Column order with the exchange of each column (Long, else Int).
struct MethodColumn {
  const char* name;
  // Picks the exchange call for the column; the value is a 32-bit integer in either case.
  bool isLong;
};

// The place in this array is the position in CMethodWallBlock: "[DiaForceLimitLength]" stands at
// 6, which is kWallDiaForceLimitLength. Moving an entry would give the engines another column's
// value. `isLong` belongs to the column and can't be told from its name: "[InnerSpace]" is Long,
// "[BaseInnerSpace]" is Int.
constexpr MethodColumn kWallMethodColumns[26] = {
    {"[VertEstIndex]", false},
    {"[HorizEstIndex]", false},
    {"[UpperVertJointIndex]", false},
    {"[VertForceIndex]", false},
    {"[HorizForceIndex]", false},
    {"[DiaForceIndex]", false},
    {"[DiaForceLimitLength]", true},
    {"[VertJointL1Index]", false},
    {"[VertJointS1Index]", false},
    {"[InnerSpace]", true},
    {"[OuterSpace]", true},
    {"[BaseStdUpperInnerEstIndex]", false},
    {"[BaseStdUpperOuterEstIndex]", false},
    {"[BaseHorizEstIndex]", false},
    {"[BaseHozSideTypeIndex]", false},
    {"[BaseVertUnderTypeIndex]", false},
    {"[BaseHorzSideLength]", true},
    {"[BaseVertSideLength]", true},
    {"[BaseUpAnchorD]", false},
    {"[BaseUpAnchorLength]", true},
    {"[BaseUnderAnchorD]", false},
    {"[BaseUnderAnchorLength]", true},
    {"[BaseStdInnerTypePos]", false},
    {"[BaseStdOuterTypePos]", false},
    {"[BaseInnerSpace]", false},
    {"[BaseOuterSpace]", false},
};

// The places are the kSlab.. positions. The two halves are ordered differently, so no fixed offset
// leads from a foundation value to its twin: 0 goes with 18, 4 with 16 and 6 with 22.
constexpr MethodColumn kSlabMethodColumns[30] = {
    {"[BaseShortAssIndex]", false},
    {"[BaseLongAssIndex]", false},
    {"[BaseShortAssLength]", true},
    {"[BaseLongAssLength]", true},
    {"[BaseUpperJointPosIndex]", false},
    {"[BaseLowerJointPosIndex]", false},
    {"[BaseUpperEstIndex]", false},
    {"[BaseLowerEstIndex]", false},
    {"[BaseCenterTopD]", false},
    {"[BaseCenterTopM]", true},
    {"[BaseSideTopD]", false},
    {"[BaseSideTopM]", true},
    {"[BaseUnderSpace]", true},
    {"[BaseUpperSpace]", true},
    {"[AnchorFlag]", false},
    {"[AnchorD]", false},
    {"[UpperJointPosIndex]", false},
    {"[LowerJointPosIndex]", false},
    {"[ShortAssIndex]", false},
    {"[LongAssIndex]", false},
    {"[ShortAssLength]", true},
    {"[LongAssLength]", true},
    {"[UpperEstIndex]", false},
    {"[LowerEstIndex]", false},
    {"[CenterTopD]", false},
    {"[CenterTopM]", true},
    {"[SideTopD]", false},
    {"[SideTopM]", true},
    {"[UnderSpace]", true},
    {"[UpperSpace]", true},
};

// N is deduced from both arrays, so a column list and a block of different lengths do not compile.
template <std::size_t N>
void ExchangeColumns(CFieldExchange& fx, const MethodColumn (&columns)[N],
                     std::array<std::int32_t, N>& values) {
  for (std::size_t i = 0; i < N; ++i) {
    if (columns[i].isLong)
      fx.Long(columns[i].name, values[i]);
    else
      fx.Int(columns[i].name, values[i]);
  }
}

// The copy behind the wall and slab Transfer, with the same null and direction rules as the struct
// versions.
template <class Block>
Block* TransferBlock(Block& values, Block* block, bool toBlock) {
  if (!block) return block;
  if (toBlock)
    *block = values;
  else
    values = *block;
  return block;
}

// The start-up read: the block changes only when a row was read.
template <class Rs, class Block>
bool ReadLastRowInto(const std::string& projectFolder, const std::shared_ptr<CDbConnection>& db,
                     Block* block, std::string* fault) {
  // A null block ends the read before a recordset is made, and `fault` stays as it was.
  if (!block) return false;
  Rs rs;
  rs.m_strFolder = projectFolder;
  // Without `db` the recordset has only the project folder to go by.
  if (db) rs.UseConnection(db);
  return rs.LoadSettings(block, fault);
}

}  // namespace

void CCtrlDBWallMethod::DoFieldExchange(CFieldExchange& fx) {
  ExchangeColumns(fx, kWallMethodColumns, m_Values);
}

CMethodWallBlock* CCtrlDBWallMethod::Transfer(CMethodWallBlock* block, bool toBlock) {
  return TransferBlock(m_Values, block, toBlock);
}

bool CCtrlDBWallMethod::LoadSettings(CMethodWallBlock* block, std::string* fault) {
  return LoadLastRow(*this, block, kSettingWallMethod, fault);
}

void CCtrlDBSlabMethod::DoFieldExchange(CFieldExchange& fx) {
  ExchangeColumns(fx, kSlabMethodColumns, m_Values);
}

CMethodSlabBlock* CCtrlDBSlabMethod::Transfer(CMethodSlabBlock* block, bool toBlock) {
  return TransferBlock(m_Values, block, toBlock);
}

bool CCtrlDBSlabMethod::LoadSettings(CMethodSlabBlock* block, std::string* fault) {
  return LoadLastRow(*this, block, kSettingSlabMethod, fault);
}

// Names only the recordset type; the block type follows from `block` and has to be the one its
// LoadSettings takes.
bool ReadWallMethod(const std::string& projectFolder, const std::shared_ptr<CDbConnection>& db,
                    CMethodWallBlock* block, std::string* fault) {
  return ReadLastRowInto<CCtrlDBWallMethod>(projectFolder, db, block, fault);
}

bool ReadSlabMethod(const std::string& projectFolder, const std::shared_ptr<CDbConnection>& db,
                    CMethodSlabBlock* block, std::string* fault) {
  return ReadLastRowInto<CCtrlDBSlabMethod>(projectFolder, db, block, fault);
}
