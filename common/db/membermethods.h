#pragma once
// The general-method settings of the member programs in the project database: "[MethodChain]"
// (columns and footing columns), "[MethodBase]" (footings), "[MethodWall]" (walls) and
// "[MethodSlab]" (slabs). They are edited by the general-method editors; the member programs
// only read them, once at start-up or when a dialog needs them. A table without a row is read as
// no row (the block as it was, false); one that cannot be read (a damaged value, a table or
// column it lacks, another program's lock) is told through `fault` (kMsgSettingUnreadable naming
// the setting, the file and why), and the block is left as it was: the member programs then
// calculate no member from it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/db/projectrecordset.h"

// "[MethodChain]" in column order (integers 32-bit, two doubles).
struct CMethodChainBlock {
  std::int32_t UpperJointIndex = 0;
  std::int32_t UpperJointLength = 0;
  std::int32_t UnderJointLength = 0;
  double PanelPicth = 0;
  std::int32_t ForceTypeIndex = 0;
  std::int32_t ForceTypeLimitIndex = 0;
  std::int32_t StickIndex = 0;
  std::int32_t HookRemain = 0;  // d-multiple of the main bars' top hook and hooked anchorage
  std::int32_t AnchorLengthD = 0;
  std::int32_t AnchorLengthM = 0;
  std::int32_t UnderLimitIndex = 0;
  std::int32_t UnderLimitLength = 0;
  std::int32_t UnderLimitRemain = 0;
  std::int32_t UpperIndex = 0;
  std::int32_t UnderIndex = 0;
  std::int32_t UpperRemain = 0;
  std::int32_t UnderRemain = 0;
  std::int32_t StdSpace = 0;  // cover c of every length formula, mm
  std::int32_t UpperSpace = 0;
  std::int32_t LowerSpace = 0;
  std::int32_t MainHookIndex = 0;
  double SpiralEnd = 0;
  std::int32_t SpiralJointD = 0;
  std::int32_t SpiralJointLength = 0;
  bool operator==(const CMethodChainBlock&) const = default;
};

// "[MethodBase]" in column order.
struct CBaseMethodRecord {
  std::int32_t ProcessType = 0;         // skirt bar processing type 0..4
  std::int32_t SkirtAnchorLengthD = 0;  // d-multiple
  std::int32_t SkirtAnchorLengthM = 0;  // mm
  std::int32_t BaseSideJoint = 0;
  std::int32_t SkirtSideJoint = 0;      // d-multiple of the joint leg of skirt erection bars
  std::int32_t UpperSpace = 0;          // cover at the top of the skirt, mm
  std::int32_t SideSpace = 0;           // mm
  std::int32_t UnderSpace = 0;          // cover at the bottom of the skirt, mm
  bool operator==(const CBaseMethodRecord&) const = default;
};

class CCtrlDBChainMethod : public CProjectRecordset {
 public:
  CCtrlDBChainMethod() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[MethodChain]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // toBlock: the current row's values into the block; otherwise the block into the row's
  // members. Returns the block.
  CMethodChainBlock* Transfer(CMethodChainBlock* block, bool toBlock);
  // Every row in table order into the block, so the last row's values remain. False (block
  // unchanged) for an empty table or one that cannot be read; `fault` gets
  // kMsgSettingUnreadable (kSettingColumnMethod) in the last case.
  bool LoadSettings(CMethodChainBlock* block, std::string* fault);
  CMethodChainBlock m_Values;
};

// The calculation objects' read of "[MethodChain]" from a project (on `db` when given): true
// with the block filled when a row was read; otherwise the block holds zero values, and `fault`
// tells a table that could not be read.
bool ReadChainMethod(const std::string& projectFolder, const std::shared_ptr<CDbConnection>& db,
                     CMethodChainBlock* block, std::string* fault);

class CCtrlDBBaseMethod : public CProjectRecordset {
 public:
  CCtrlDBBaseMethod() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[MethodBase]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  CBaseMethodRecord* Transfer(CBaseMethodRecord* block, bool toBlock);
  // As CCtrlDBChainMethod::LoadSettings (kSettingFootingMethod): the last row wins; false when
  // no row was read.
  bool LoadSettings(CBaseMethodRecord* block, std::string* fault);
  CBaseMethodRecord m_Values;
};

// "[MethodWall]" in column order ("[VertEstIndex]" .. "[BaseOuterSpace]"); lengths in mm, the
// values named ..D multiples of the bar diameter, the ..Index values positions in the anchorage
// and lap tables of "[MethodAll]".
using CMethodWallBlock = std::array<std::int32_t, 26>;
// "[MethodSlab]" in column order ("[BaseShortAssIndex]" .. "[UpperSpace]"); positions 0..13 are
// the foundation-slab twins of the values without "Base".
using CMethodSlabBlock = std::array<std::int32_t, 30>;

// Positions in CMethodWallBlock.
enum : int {
  kWallVertEstIndex = 0,
  kWallHorizEstIndex = 1,
  kWallUpperVertJointIndex = 2,
  kWallVertForceIndex = 3,
  kWallHorizForceIndex = 4,
  kWallDiaForceIndex = 5,
  kWallDiaForceLimitLength = 6,
  kWallVertJointL1Index = 7,
  kWallVertJointS1Index = 8,
  kWallInnerSpace = 9,
  kWallOuterSpace = 10,
  kWallBaseStdUpperInnerEstIndex = 11,
  kWallBaseStdUpperOuterEstIndex = 12,
  kWallBaseHorizEstIndex = 13,
  kWallBaseHozSideTypeIndex = 14,
  kWallBaseVertUnderTypeIndex = 15,
  kWallBaseHorzSideLength = 16,
  kWallBaseVertSideLength = 17,
  kWallBaseUpAnchorD = 18,
  kWallBaseUpAnchorLength = 19,
  kWallBaseUnderAnchorD = 20,
  kWallBaseUnderAnchorLength = 21,
  kWallBaseStdInnerTypePos = 22,
  kWallBaseStdOuterTypePos = 23,
  kWallBaseInnerSpace = 24,
  kWallBaseOuterSpace = 25,
};

// Positions in CMethodSlabBlock. For a foundation slab the engines read the kSlabBase.. value in
// place of the one of the same name without "Base"; the anchor pair applies to foundation slabs
// only.
enum : int {
  kSlabBaseShortAssIndex = 0,
  kSlabBaseLongAssIndex = 1,
  kSlabBaseShortAssLength = 2,
  kSlabBaseLongAssLength = 3,
  kSlabBaseUpperJointPosIndex = 4,
  kSlabBaseLowerJointPosIndex = 5,
  kSlabBaseUpperEstIndex = 6,
  kSlabBaseLowerEstIndex = 7,
  kSlabBaseCenterTopD = 8,
  kSlabBaseCenterTopM = 9,
  kSlabBaseSideTopD = 10,
  kSlabBaseSideTopM = 11,
  kSlabBaseUnderSpace = 12,
  kSlabBaseUpperSpace = 13,
  kSlabAnchorFlag = 14,
  kSlabAnchorD = 15,
  kSlabUpperJointPosIndex = 16,
  kSlabLowerJointPosIndex = 17,
  kSlabShortAssIndex = 18,
  kSlabLongAssIndex = 19,
  kSlabShortAssLength = 20,
  kSlabLongAssLength = 21,
  kSlabUpperEstIndex = 22,
  kSlabLowerEstIndex = 23,
  kSlabCenterTopD = 24,
  kSlabCenterTopM = 25,
  kSlabSideTopD = 26,
  kSlabSideTopM = 27,
  kSlabUnderSpace = 28,
  kSlabUpperSpace = 29,
};

class CCtrlDBWallMethod : public CProjectRecordset {
 public:
  CCtrlDBWallMethod() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[MethodWall]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // As CCtrlDBChainMethod::Transfer.
  CMethodWallBlock* Transfer(CMethodWallBlock* block, bool toBlock);
  // As CCtrlDBChainMethod::LoadSettings (kSettingWallMethod): the last row wins; false (block
  // unchanged) when no row was read.
  bool LoadSettings(CMethodWallBlock* block, std::string* fault);
  CMethodWallBlock m_Values{};
};

class CCtrlDBSlabMethod : public CProjectRecordset {
 public:
  CCtrlDBSlabMethod() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[MethodSlab]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  CMethodSlabBlock* Transfer(CMethodSlabBlock* block, bool toBlock);
  // As CCtrlDBChainMethod::LoadSettings (kSettingSlabMethod).
  bool LoadSettings(CMethodSlabBlock* block, std::string* fault);
  CMethodSlabBlock m_Values{};
};

// The start-up reads of "[MethodWall]" and "[MethodSlab]" from a project (on `db` when given):
// true with the block filled from the last row; a table without rows leaves the block as it was
// and gives false, as does one that cannot be read, which `fault` tells.
bool ReadWallMethod(const std::string& projectFolder, const std::shared_ptr<CDbConnection>& db,
                    CMethodWallBlock* block, std::string* fault);
bool ReadSlabMethod(const std::string& projectFolder, const std::shared_ptr<CDbConnection>& db,
                    CMethodSlabBlock* block, std::string* fault);
