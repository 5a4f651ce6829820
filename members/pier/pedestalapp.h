#pragma once
// The footing-column (pedestal) program's object: the member programs' start-up and store of
// masters, the print font of "[FontInfoA]" and the extension settings of this run. The column
// general method is not held here: the registration dialog reads "[MethodChain]" itself.
#include "common/db/ctrltables.h"
#include "members/common/calctargetsettings.h"
#include "members/common/memberapp.h"

inline constexpr char kPedestalAppTitle[] = "PierLayout";

class CPedestalApp : public CMemberApp {
 public:
  CPedestalApp();
  // Sizes, the print font, grades, member kinds, floors, then "[MethodGeneral]" and
  // "[MethodAll]" (ReadSettingsTables).
  void LoadMastersAndSettings() override;
  void ReadSettingsTables(CStartupProgress* progress) override;
  std::vector<CSettingsTable> NeededSettings() const override {
    using namespace settingstables;
    return {kMethodGeneral, kMethodAll, kMethodChain};
  }

  CLogFont m_PrintFont;  // the first "[FontInfoA]" row; unchanged when the table has none
  CCalcTargetSettings m_CalcTarget;
  std::optional<CBatchRange> ActiveBatchRange() const override {
    if (m_CalcTarget.TargetOn == 0) return std::nullopt;
    return CBatchRange{m_CalcTarget.TargetFrom, m_CalcTarget.TargetTo};
  }
};
