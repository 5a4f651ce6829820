#include "common/db/membermethods.h"

#include "common/db/recordops.h"

namespace {

// Reads every row into the block; a table that cannot be read counts as one without rows.
template <class Rs, class Block>
bool LoadLastRow(Rs& rs, Block* block) {
  if (!block) return false;
  try {
    CRecordsetOpen<Rs> open(rs);
    if (!open) return false;
    bool any = false;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      rs.Transfer(block, true);
      any = true;
    }
    return any;
  } catch (const CDBException&) {
    return false;
  }
}

}  // namespace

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

CMethodChainBlock* CCtrlDBChainMethod::Transfer(CMethodChainBlock* block, bool toBlock) {
  if (!block) return block;
  if (toBlock)
    *block = m_Values;
  else
    m_Values = *block;
  return block;
}

bool CCtrlDBChainMethod::LoadSettings(CMethodChainBlock* block) {
  return LoadLastRow(*this, block);
}

bool ReadChainMethod(const std::string& projectFolder, const std::shared_ptr<CDbConnection>& db,
                     CMethodChainBlock* block) {
  CMethodChainBlock read;
  const bool found = rbdb::ReadOrSkip("[MethodChain]", [&] {
    CCtrlDBChainMethod rs;
    rs.m_strFolder = projectFolder;
    if (db) rs.UseConnection(db);
    return rs.LoadSettings(&read);
  });
  *block = found ? read : CMethodChainBlock{};
  return found;
}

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

bool CCtrlDBBaseMethod::LoadSettings(CBaseMethodRecord* block) {
  return LoadLastRow(*this, block);
}
