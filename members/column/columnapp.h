#pragma once
// The column program's object: the member programs' start-up and store of masters, with the
// column general method ("[MethodChain]") and the extension settings of this run.
#include "common/db/membermethods.h"
#include "members/column/columnextrules.h"
#include "members/column/columnextsettings.h"
#include "members/common/memberapp.h"

inline constexpr char kColumnAppTitle[] = "ColumnLayout";

class CColumnApp : public CMemberApp {
 public:
  CColumnApp();
  // Sizes, grades, member kinds, floors, then "[MethodGeneral]", "[MethodAll]" (whose hook
  // allowances become the special-steel hook factors when the table has a row) and
  // "[MethodChain]" (ReadSettingsTables).
  void LoadMastersAndSettings() override;
  void ReadSettingsTables(CStartupProgress* progress) override;
  std::vector<CSettingsTable> NeededSettings() const override {
    using namespace settingstables;
    return {kMethodGeneral, kMethodAll, kMethodChain};
  }

  CMethodChainBlock m_ChainMethod;
  CColumnExtSettings m_ExtSettings;
  std::optional<CBatchRange> ActiveBatchRange() const override {
    if (!ColumnBatchRangeOn(m_ExtSettings)) return std::nullopt;
    return CBatchRange{m_ExtSettings.StartNumber, m_ExtSettings.EndNumber};
  }
};
