#pragma once
// The slab program's object: the member programs' start-up and store of masters, the slab
// method and calculation settings ("[MethodSlab]", "[CalcMethodSlab]"), the extension settings
// of this run and the memory of the last section error. No stock lengths: the slab lines are
// cut at lengths of the fixed availability rule (SlabStockAvailable).
#include <string>

#include "common/db/membermethods.h"
#include "common/db/settingstables.h"
#include "members/common/memberapp.h"
#include "members/slab/slablines.h"

inline constexpr char kSlabAppTitle[] = "DeckLayout";

// The slab list's extension settings, held for the run only.
struct CSlabExtSettings {
  std::int32_t NoTopJoin = 0;        // 強制的にトップを繋げない
  std::int32_t RangeOn = 0;          // 計算対象を設定
  std::int32_t SplitUpperLower = 0;  // 上下筋の仕訳有効
  std::int32_t RangeFrom = 0, RangeTo = 0;
  std::int32_t ClassifyOn = 0;       // 仕訳有効
  std::int32_t ClassFrom = 0, ClassTo = 0;
  std::int32_t ClassKind = -1;       // a position among the loaded member kinds
  bool operator==(const CSlabExtSettings&) const = default;
};

// The section error reported last, for the whole run: a mark whose section is missing is
// reported once, until another mark is calculated.
struct CSlabSectionErrorMemory {
  std::string Mark;
  bool Reported = false;
};

namespace settingstables {
inline constexpr CSettingsTable kMethodSlab{"[MethodSlab]", "DeckSpecs（床版一般）"};
inline constexpr CSettingsTable kCalcMethodSlab{"[CalcMethodSlab]",
                                                "ComputeRules（床版全般の計算設定）"};
}  // namespace settingstables

class CSlabApp : public CMemberApp {
 public:
  CSlabApp();
  // Sizes, grades, member kinds, floors, "[MethodGeneral]", "[MethodAll]", "[MethodSlab]",
  // "[CalcMethodSlab]" (ReadSettingsTables); then the stock flags of the loaded sizes.
  void LoadMastersAndSettings() override;
  void ReadSettingsTables(CStartupProgress* progress) override;
  std::vector<CSettingsTable> NeededSettings() const override {
    using namespace settingstables;
    return {kMethodGeneral, kMethodAll, kMethodSlab, kCalcMethodSlab};
  }

  // What the line generation reads: the masters, settings and extension settings of this run.
  CSlabLineSettings LineSettings() const;

  CMethodSlabBlock m_SlabMethod{};
  CCalcMethodSlabBlock m_CalcMethodSlab{};
  bool m_bSlabMethodRead = false;
  bool m_bCalcMethodSlabRead = false;
  CSlabExtSettings m_Ext;
  std::optional<CBatchRange> ActiveBatchRange() const override {
    if (m_Ext.RangeOn == 0) return std::nullopt;
    return CBatchRange{m_Ext.RangeFrom, m_Ext.RangeTo};
  }
  CSlabSectionErrorMemory m_SectionError;
  std::int32_t m_StockFlags[30][30] = {};  // 30 size slots x 30 lengths from 3,500 mm
};
