#pragma once
// The girder program's context: the member programs' start-up and store of masters
// (CMemberApp), plus the girder's own settings (spans, girder method, calculation settings,
// extra-thickness rules) and section caches, read once at start-up and looked up by the
// registration list, the dialogs, the engine and the line builder; the extended calculation
// options of this run and the fabrication lines of the current calculation.
#include <string>
#include <vector>

#include "common/db/settingstables.h"
#include "members/beam/girderextoptions.h"
#include "members/common/memberapp.h"
#include "members/common/sectioncaches.h"

inline constexpr char kGirderAppTitle[] = "BeamLayout";

// The girder program's command line is every member program's.
using CGirderCommandLine = CMemberCommandLine;
inline CGirderCommandLine ParseGirderCommandLine(const std::vector<std::string>& args) {
  return ParseMemberCommandLine(args);
}

class CGirderApp : public CMemberApp, public CSectionCaches {
 public:
  CGirderApp();

  // Masters and settings (with the progress texts), then the section caches.
  void LoadContext() override;
  // Sizes, grades, member kinds, floors, spans, the method blocks, the extra-thickness rules,
  // the standard stock lengths and the stock table.
  void LoadMastersAndSettings() override;
  // A batch reads the stock and the section caches, which only a run's calculation uses, once
  // it has chosen a run.
  void LoadBatchContext() override;
  void LoadMemberContext() override;
  // "[MethodGeneral]", "[MethodGirder]", "[MethodAll]", "[CalcMethodGirder]", the extra-thickness
  // rules, then, once the run keeps the stock (a window from its start, a batch once it has
  // chosen a run), the stock lengths and table.
  void ReadSettingsTables(CStartupProgress* progress) override;
  std::vector<CSettingsTable> NeededSettings() const override {
    using namespace settingstables;
    return {kMethodGeneral, kMethodAll, kMethodGirder, kCalcMethodGirder, kStockList};
  }
  void LoadAddRules();       // rule "[PartIdx]" 0..11; a later row wins, others are ignored
  void LoadSectionCaches() { LoadAllSections(m_strProjectFolder); }  // all four kinds
  // A setting, else the girder sections every run is calculated from, that could not be read.
  std::string UnreadableContext() override;

  CGirderAddRule m_AddRules[4][3];
  CSpanTable m_Spans;
  CGirderMethodBlock m_GirderMethod;
  CGirderExtOptions m_ExtOptions;
  std::optional<CBatchRange> ActiveBatchRange() const override {
    if (m_ExtOptions.RangeMode != 1) return std::nullopt;
    return CBatchRange{m_ExtOptions.RangeFrom, m_ExtOptions.RangeTo};
  }
  CCalcMethodGirderBlock m_CalcMethodGirder{};
  // The girder settings tables the start-up found missing or empty ("[MethodGirder]", ...): a
  // run that then fails names them as the likely reason.
  std::vector<std::string> m_MissingSettings;

 private:
  // LoadMastersAndSettings up to the stock.
  void LoadSettings(CStartupProgress& progress);

 protected:
  // The batch calculation of every registered run (girderbatch.h; fails only when the runs
  // cannot be read). The registration list is the program's (beamlayout_main.cpp).
  int RunBatch() override;
  void ExitInstance() override { ClearSectionCaches(); }
};
