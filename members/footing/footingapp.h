#pragma once
// The footing program's object: the member programs' start-up and store of masters (with the
// stock lengths and stock grid), the footing general method ("[MethodBase]") and the
// extension settings of this run. Bar generation looks grades up with
// GetMatrialCodeForSize(d, 0), sizes with GetSizeCode / GetSizeIndex / FindSizeIndex, grades
// with FindMaterialIndex and stock lengths with FindStockLengthIndex.
#include "common/db/membermethods.h"
#include "members/common/calctargetsettings.h"
#include "members/common/memberapp.h"

inline constexpr char kFootingAppTitle[] = "FootingLayout";

class CFootingApp : public CMemberApp {
 public:
  CFootingApp();
  // Sizes, grades, member kinds, floors, "[MethodGeneral]", "[MethodAll]", "[MethodBase]",
  // then the stock lengths and stock grid; the program beeps when the popup closes.
  void LoadMastersAndSettings() override;
  // A batch reads the stock, which only a footing's calculation uses, once it has chosen a
  // footing.
  void LoadBatchContext() override;
  void LoadMemberContext() override;
  // "[MethodGeneral]", "[MethodAll]", "[MethodBase]", then, once the run keeps the stock (a
  // window from its start, a batch once it has chosen a footing), the stock lengths and grid.
  void ReadSettingsTables(CStartupProgress* progress) override;
  std::vector<CSettingsTable> NeededSettings() const override {
    using namespace settingstables;
    return {kMethodGeneral, kMethodAll, kMethodBase, kStockList};
  }

  CBaseMethodRecord m_BaseMethod;  // all zero while the table has no row
  bool m_bBaseMethodFound = false;  // "[MethodBase]" had a row
  CCalcTargetSettings m_CalcTarget;
  std::optional<CBatchRange> ActiveBatchRange() const override {
    if (m_CalcTarget.TargetOn == 0) return std::nullopt;
    return CBatchRange{m_CalcTarget.TargetFrom, m_CalcTarget.TargetTo};
  }

 private:
  // LoadMastersAndSettings up to the stock.
  void LoadSettings(CStartupProgress& progress);
};
