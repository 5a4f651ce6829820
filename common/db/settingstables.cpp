#include "common/db/settingstables.h"

#include <algorithm>

namespace {

constexpr const char* kMethodGeneralColumns[22] = {
    "[MethodTypeIndex]",   "[JointStatus]",       "[JointSize]",         "[m_Siz00]",
    "[m_Siz01]",           "[m_Siz10]",           "[m_Siz11]",           "[m_Siz20]",
    "[m_Siz21]",           "[m_Siz30]",           "[m_Siz31]",           "[m_MatrialIndex00]",
    "[m_MatrialIndex01]",  "[m_MatrialIndex02]",  "[m_MatrialIndex03]",  "[m_JointPart00]",
    "[m_JointPart01]",     "[m_JointPart02]",     "[m_JointPart03]",     "[m_JointPart04]",
    "[m_JointPart05]",     "[m_JointPart06]",
};

// Column 0 is Int, all others Long.
constexpr const char* kMethodAllColumns[31] = {
    "[Upper270]", "[EstL100]", "[EstL101]", "[EstL102]", "[EstL103]", "[EstL200]",
    "[EstL201]",  "[EstL202]", "[EstL203]", "[EstL300]", "[EstL301]", "[EstL302]",
    "[EstL303]",  "[EstL400]", "[EstL401]", "[EstL410]", "[EstL411]", "[EstL420]",
    "[EstL421]",  "[EstL430]", "[EstL431]", "[S100]",    "[S101]",    "[S102]",
    "[S103]",     "[Rem1600]", "[Rem1601]", "[Rem1602]", "[Rem1900]", "[Rem1901]",
    "[Rem1902]",
};

constexpr const char* kCalcMethodGirderColumns[6] = {
    "[BerryJointLimit]", "[GirderJointLimit]", "[JointFromChain]",
    "[SeparateLimit]",   "[PressJointValue]",  "[LastMinimum]",
};

constexpr const char* kCalcMethodWallColumns[4] = {
    "[HorizontalJoint]", "[HorizontalPosition]", "[VerticalJoint]", "[VerticalPosition]"};

constexpr const char* kCalcMethodSlabColumns[6] = {
    "[AnchorLimitD]", "[AnchorLimitM]", "[MainJointLength]",
    "[Mergin]",       "[OuterSpace]",   "[SubJointLength]",
};

// "[MethodGirder]" in binding order: column, Long (else Int), group B (else G), position.
struct GirderMethodColumn {
  const char* name;
  bool isLong;
  bool groupB;
  int position;
};

constexpr GirderMethodColumn kGirderMethodColumns[53] = {
    {"[BST0]", false, true, 0},     {"[BSU0]", false, true, 1},
    {"[BASI0]", false, true, 5},    {"[BABI0]", false, true, 6},
    {"[BCTTI0]", false, true, 9},   {"[BFTI0]", false, true, 13},
    {"[BFUI0]", false, true, 14},   {"[BSTTI0]", false, true, 11},
    {"[BGUI0]", false, true, 4},    {"[BJSNo1I0]", false, true, 2},
    {"[BJSNo2I0]", false, true, 3}, {"[BLTI0]", false, true, 15},
    {"[BMJTI0]", false, true, 16},  {"[BUEIT10]", false, true, 7},
    {"[BUEIT20]", false, true, 8},  {"[BBLD0]", false, true, 27},
    {"[BSLAD0]", false, true, 21},  {"[BCTRLD0]", false, true, 10},
    {"[BSTRD0]", false, true, 12},  {"[BSUAD0]", false, true, 19},
    {"[BSS0]", true, true, 25},     {"[BSLAM0]", true, true, 22},
    {"[BSTLM0]", true, true, 17},   {"[BSUAM0]", true, true, 20},
    {"[BUS0]", true, true, 23},     {"[BSRL0]", true, true, 18},
    {"[BBLM0]", true, true, 28},    {"[BLS0]", true, true, 24},
    {"[BOS0]", true, true, 26},     {"[GSU0]", false, false, 0},
    {"[GCTTI0]", false, false, 1},  {"[GFTI0]", false, false, 5},
    {"[GFUI0]", false, false, 6},   {"[GGELI0]", false, false, 8},
    {"[GGEUI0]", false, false, 7},  {"[GJLI0]", false, false, 10},
    {"[GJUI0]", false, false, 9},   {"[GLTI0]", false, false, 12},
    {"[GMJMTI0]", false, false, 13}, {"[GSTTI0]", false, false, 3},
    {"[GUAI0]", false, false, 11},  {"[GBLD0]", false, false, 22},
    {"[GCTRD0]", false, false, 2},  {"[GSALD0]", false, false, 16},
    {"[GSTRD0]", false, false, 4},  {"[GBLM0]", true, false, 23},
    {"[GLS0]", true, false, 19},    {"[GOS0]", true, false, 21},
    {"[GSTL0]", true, false, 14},   {"[GSALM0]", true, false, 17},
    {"[GSRL0]", true, false, 15},   {"[GSS0]", true, false, 20},
    {"[GUS0]", true, false, 18},
};

template <class Rs, class Block>
bool LoadFirstRow(Rs& rs, Block& block) {
  CRecordsetOpen<Rs> open(rs);
  if (!open || rs.IsEOF()) return false;
  block = rs.m_Values;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void CFloorTable::Reset(int count) {
  Count = std::clamp(count, 0, kMaxFloors);
  for (int i = 0; i < Count; ++i) {
    FloorLevel[i] = 0;
    ConcreteIndex[i] = 0;
    FloorName[i].clear();
  }
}

void CSpanTable::Clear() {
  for (auto& direction : Span)
    for (auto& entry : direction) entry = CSpanEntry{};
}

void CCtrlDBFloorInfo::DoFieldExchange(CFieldExchange& fx) {
  fx.Int("[Index]", m_Index);
  fx.Text("[FloorName]", m_FloorName);
  fx.Long("[FloorLevel]", m_FloorLevel);
  fx.Int("[ConcreteIndex]", m_ConcreteIndex);
}

int CCtrlDBFloorInfo::LoadFloors(CFloorTable* table, int capacity) {
  if (!table) return 0;
  // The table holds 51 floors; a larger capacity would place rows past its end.
  capacity = std::clamp(capacity, 0, kMaxFloors);
  table->Reset(capacity);
  m_strSort = "[Index]";
  CRecordsetOpen<CCtrlDBFloorInfo> open(*this);
  if (!open) return 0;
  int stored = 0;
  for (; !IsEOF(); MoveNext()) {
    if (m_Index < 0 || m_Index >= capacity) continue;
    table->FloorLevel[m_Index] = m_FloorLevel;
    table->FloorName[m_Index] = m_FloorName;
    table->ConcreteIndex[m_Index] = m_ConcreteIndex;
    ++stored;
  }
  return stored;
}

void CCtrlDBSpanInfo::DoFieldExchange(CFieldExchange& fx) {
  fx.Int("[XYIndex]", m_XYIndex);
  fx.Int("[FloorIndex]", m_FloorIndex);
  fx.Text("[SpanName]", m_SpanName);
  fx.Long("[SpanLength]", m_SpanLength);
}

int CCtrlDBSpanInfo::LoadSpans(CSpanTable* table) {
  if (!table) return 0;
  table->Clear();
  CRecordsetOpen<CCtrlDBSpanInfo> open(*this);
  if (!open) return 0;
  for (; !IsEOF(); MoveNext()) {
    if (m_XYIndex != 0 && m_XYIndex != 1) break;
    if (m_FloorIndex < 0 || m_FloorIndex >= kMaxGridLines) continue;
    auto& entry = table->Span[m_XYIndex][m_FloorIndex];
    entry.SpanName = m_SpanName;
    entry.SpanLength = m_SpanLength;
  }
  return 0;
}

void CCtrlDBUsingStock::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[MatrialCode]", m_MatrialCode);
  fx.Long("[SizeCode]", m_SizeCode);
  fx.Long("[Length]", m_Length);
  fx.Int("[Flag]", m_Flag);
}

void CCtrlDBMethodGeneral::DoFieldExchange(CFieldExchange& fx) {
  for (size_t i = 0; i < m_Values.size(); ++i) fx.Int(kMethodGeneralColumns[i], m_Values[i]);
}

bool CCtrlDBMethodGeneral::LoadSettings(CMethodGeneralBlock& block) {
  return LoadFirstRow(*this, block);
}

void CCtrlDBMethodAll::DoFieldExchange(CFieldExchange& fx) {
  fx.Int(kMethodAllColumns[0], m_Values[0]);
  for (size_t i = 1; i < m_Values.size(); ++i) fx.Long(kMethodAllColumns[i], m_Values[i]);
}

bool CCtrlDBMethodAll::LoadSettings(CMethodAllBlock& block) { return LoadFirstRow(*this, block); }

void CCtrlDBCalcMethodGirder::DoFieldExchange(CFieldExchange& fx) {
  for (size_t i = 0; i < m_Values.size(); ++i) fx.Long(kCalcMethodGirderColumns[i], m_Values[i]);
}

bool CCtrlDBCalcMethodGirder::LoadSettings(CCalcMethodGirderBlock& block) {
  return LoadFirstRow(*this, block);
}

void CCtrlDBCalcMethodWall::DoFieldExchange(CFieldExchange& fx) {
  for (size_t i = 0; i < m_Values.size(); ++i) fx.Long(kCalcMethodWallColumns[i], m_Values[i]);
}

bool CCtrlDBCalcMethodWall::LoadSettings(CCalcMethodWallBlock& block) {
  return LoadFirstRow(*this, block);
}

void CCtrlDBCalcMethodSlab::DoFieldExchange(CFieldExchange& fx) {
  for (size_t i = 0; i < m_Values.size(); ++i) fx.Long(kCalcMethodSlabColumns[i], m_Values[i]);
}

bool CCtrlDBCalcMethodSlab::LoadSettings(CCalcMethodSlabBlock& block) {
  return LoadFirstRow(*this, block);
}

void CCtrlDBGirderMethod::DoFieldExchange(CFieldExchange& fx) {
  for (const auto& c : kGirderMethodColumns) {
    std::int32_t& value = c.groupB ? m_B[c.position] : m_G[c.position];
    if (c.isLong)
      fx.Long(c.name, value);
    else
      fx.Int(c.name, value);
  }
  fx.Int("[Index]", m_Index);
}

void CCtrlDBGirderMethod::Exchange(CGirderMethodBlock& block, bool toBlock, int variant) {
  if (toBlock) {
    const int v = m_Index;
    if (v != 0 && v != 1) return;
    std::copy(std::begin(m_B), std::end(m_B), block.B[v]);
    std::copy(std::begin(m_G), std::end(m_G), block.G[v]);
  } else {
    if (variant != 0 && variant != 1) return;
    m_Index = variant;
    std::copy(std::begin(block.B[variant]), std::end(block.B[variant]), m_B);
    std::copy(std::begin(block.G[variant]), std::end(block.G[variant]), m_G);
  }
}

bool CCtrlDBGirderMethod::LoadSettings(CGirderMethodBlock& block) {
  CRecordsetOpen<CCtrlDBGirderMethod> open(*this);
  if (!open) return false;
  bool any = false;
  for (; !IsEOF(); MoveNext()) {
    Exchange(block, true, 0);
    any = true;
  }
  return any;
}

void CCtrlDBMethodGirderAdd::DoFieldExchange(CFieldExchange& fx) {
  fx.Int("[PartIdx]", m_PartIdx);
  fx.Int("[PosIdx]", m_PosIdx);
  fx.Int("[MainType]", m_Rule.MainType);
  fx.Int("[MainSize]", m_Rule.MainSize);
  fx.Int("[PieceType]", m_Rule.PieceType);
  fx.Long("[PieceLimit]", m_Rule.PieceLimit);
  fx.Long("[PieceA]", m_Rule.PieceA);
  fx.Long("[PieceB]", m_Rule.PieceB);
  fx.Long("[PiecePitch]", m_Rule.PiecePitch);
  fx.Int("[StrType]", m_Rule.StrType);
  fx.Int("[StrProcess]", m_Rule.StrProcess);
  fx.Int("[StrSize]", m_Rule.StrSize);
  fx.Long("[StrPitch]", m_Rule.StrPitch);
  fx.Long("[BellyLimit]", m_Rule.BellyLimit);
  fx.Int("[BellySize]", m_Rule.BellySize);
  fx.Long("[BellyPitch]", m_Rule.BellyPitch);
  fx.Long("[BellyPiece]", m_Rule.BellyPiece);
  fx.Int("[RistSize]", m_Rule.RistSize);
  fx.Long("[RistPitch]", m_Rule.RistPitch);
  fx.Long("[EstD]", m_Rule.EstD);
  fx.Long("[EstM]", m_Rule.EstM);
}
