#pragma once
// The wall program's object: the member programs' start-up and store of masters, the wall
// method and calculation settings ("[MethodWall]", "[CalcMethodWall]") and the extension
// settings of this run, and the slab and girder section caches (the list's copy takes a storey's
// upper thickness from them). No stock lengths: the wall lines are cut at fixed stock lengths.
#include "common/db/membermethods.h"
#include "common/db/settingstables.h"
#include "members/common/memberapp.h"
#include "members/common/sectioncaches.h"
#include "members/wall/walllines.h"

inline constexpr char kWallAppTitle[] = "PanelLayout";

// The wall list's extension settings, held for the run only: the hook added to dowels, and the
// member kind given to the lines of a range of registrations.
struct CWallExtSettings {
  std::int32_t AddHook = 1;      // "フックを加算する"
  std::int32_t HookLength = 10;  // "加算する長さ", multiple of d
  std::int32_t PartOn = 0;       // "仕訳有効"
  std::int32_t PartFrom = 0, PartTo = 0;
  std::int32_t PartSelection = -1;  // a position among the loaded member kinds
  bool operator==(const CWallExtSettings&) const = default;
};

// The list's batch range: with the flag set only numbers from `From` to `To`.
struct CWallBatchRange {
  bool On = false;
  std::int32_t From = 0, To = 0;
  bool operator==(const CWallBatchRange&) const = default;
};

class CWallApp : public CMemberApp, public CSectionCaches {
 public:
  CWallApp();
  // Member kinds, sizes, grades, floors, "[MethodGeneral]", "[MethodAll]", "[MethodWall]",
  // "[CalcMethodWall]"; the flags say which settings tables had a row. Then the slab and the
  // girder sections.
  void LoadMastersAndSettings() override;
  // "[MethodGeneral]", "[MethodAll]", "[MethodWall]", "[CalcMethodWall]".
  void ReadSettingsTables(CStartupProgress* progress) override;
  // A batch leaves the section caches out: only the list's copy command reads them.
  void LoadBatchContext() override;
  std::vector<CSettingsTable> NeededSettings() const override {
    using namespace settingstables;
    return {kMethodGeneral, kMethodAll, kMethodWall, kCalcMethodWall};
  }

  CMethodWallBlock m_WallMethod{};
  CCalcMethodWallBlock m_CalcMethodWall{};
  bool m_bWallMethodRead = false;
  bool m_bCalcMethodWallRead = false;
  CWallExtSettings m_Ext;
  CWallBatchRange m_BatchRange;  // "全対象" at every start
  std::optional<CBatchRange> ActiveBatchRange() const override {
    if (!m_BatchRange.On) return std::nullopt;
    return CBatchRange{m_BatchRange.From, m_BatchRange.To};
  }
  CWallBarList m_WallBars;  // the bar sets of the last calculation

 private:
  // LoadMastersAndSettings up to the section caches.
  void LoadSettings(CStartupProgress& progress);

 protected:
  // The caches, the bar sets and the lines go when the start-up ends.
  void ExitInstance() override;
};
