#include "members/beam/girderapp.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "common/db/recordops.h"
#include "common/platform/guardedmain.h"
#include "members/beam/girderbatch.h"
#include "members/common/memberbatch.h"

CGirderApp::CGirderApp() : CMemberApp(kGirderAppTitle, "梁構造登録機能") {}

namespace {

template <class Rs>
struct At : Rs {
  explicit At(const std::string& folder) { this->m_strFolder = folder; }
};

}  // namespace

int CGirderApp::RunBatch() {
  const CGirderBatchResult result = RunGirderBatch(*this, true);
  CMemberBatchResult batch;
  batch.MembersRead = result.RunsRead;
  batch.NotSaved = result.NotSaved;
  batch.LogRowsLost = result.LogRowsLost;
  return MemberBatchExitStatus(ProgramName(), batch);
}

void CGirderApp::LoadContext() {
  LoadMastersAndSettings();
  LoadSectionCaches();
}

void CGirderApp::LoadMastersAndSettings() {
  CStartupProgress progress(StartupTitle());
  // The masters live in the control database of the program folder.
  progress.Step(kStepSizes);
  LoadSizes(m_strProgramFolder);
  progress.Step(kStepMaterials);
  LoadMaterials(m_strProgramFolder);
  progress.Step(kStepParts);
  LoadParts(m_strProgramFolder);

  const std::string& folder = m_strProjectFolder;
  progress.Step(kStepFloors);
  LoadFloors(folder);
  progress.Step(kStepSpans);
  rbdb::ReadOrSkip("[SpanInfo]", [&] { return At<CCtrlDBSpanInfo>(folder).LoadSpans(&m_Spans); });
  progress.Step(kStepGeneral);
  LoadMethodGeneral(folder);
  m_MissingSettings.clear();
  if (!rbdb::ReadOrSkip("[MethodGirder]", [&] {
        return At<CCtrlDBGirderMethod>(folder).LoadSettings(m_GirderMethod);
      }))
    m_MissingSettings.push_back("[MethodGirder]");
  // Without a "[MethodAll]" row the options keep their own start values rather than zeros.
  if (LoadMethodAll(folder)) TakeStartValues(m_ExtOptions, m_MethodAll);
  if (!rbdb::ReadOrSkip("[CalcMethodGirder]", [&] {
        return At<CCtrlDBCalcMethodGirder>(folder).LoadSettings(m_CalcMethodGirder);
      }))
    m_MissingSettings.push_back("[CalcMethodGirder]");
  rbdb::ReadOrSkip("[MethodGirderAddition]", [&] { LoadAddRules(); });
  progress.Step(kStepStock);
  LoadStock();
  progress.Close();
}

void CGirderApp::LoadAddRules() {
  At<CCtrlDBMethodGirderAdd> rules(m_strProjectFolder);
  CRecordsetOpen<CCtrlDBMethodGirderAdd> open(rules);
  for (; !rules.IsEOF(); rules.MoveNext()) {
    const int n = rules.m_PartIdx;
    if (n < 0 || n >= kGirderAddRuleCount) continue;
    m_AddRules[n / 3][n % 3] = rules.m_Rule;
  }
}

void CGirderApp::LoadStock() { CMasterStore::LoadStock(m_strProgramFolder, m_strProjectFolder); }

namespace {

template <class Rs, class Record>
void LoadCache(const std::string& folder, const char* sort, std::vector<Record>& cache) {
  cache.clear();
  At<Rs> rs(folder);
  rs.m_strSort = sort;
  CRecordsetOpen<Rs> open(rs);
  cache.reserve(static_cast<size_t>(rs.GetRecordCount()));
  for (; !rs.IsEOF(); rs.MoveNext()) {
    Record record;
    rs.GetRecord(record);
    cache.push_back(std::move(record));
  }
}

}  // namespace

void CGirderApp::LoadSectionCaches() {
  const std::string& folder = m_strProjectFolder;
  rbdb::ReadOrSkip("[PartWall]", [&] {
    LoadCache<CCtrlDBPartWall>(folder, "[RcdNo]", m_WallSections);
  });
  rbdb::ReadOrSkip("[PartSlab]", [&] {
    LoadCache<CCtrlDBPartSlab>(folder, "[RcdNo]", m_SlabSections);
  });
  rbdb::ReadOrSkip("[PartGirder]", [&] {
    LoadCache<CCtrlDBPartGirder>(folder, "[Type],[Mark],[Floor]", m_GirderSections);
  });
  rbdb::ReadOrSkip("[PartChain]", [&] {
    LoadCache<CCtrlDBPartChain>(folder, "[RcdNo]", m_ColumnSections);
  });
}

void CGirderApp::ClearSectionCaches() {
  m_WallSections.clear();
  m_SlabSections.clear();
  m_GirderSections.clear();
  m_ColumnSections.clear();
}

// ---------------------------------------------------------------------------------------------

namespace {

// Section lookup over one cache: among entries with the mark, one for exactly the floor wins
// (the last such), else the first one for every floor.
template <class Record, class FloorOf>
int FindIn(const std::vector<Record>& cache, const std::string& mark, int floor,
           FloorOf floorOf) {
  int result = -1;
  for (size_t i = 0; i < cache.size(); ++i) {
    if (cache[i].Mark != mark) continue;
    const auto [everyFloor, value] = floorOf(cache[i]);
    if (everyFloor) {
      if (result == -1) result = static_cast<int>(i);
    } else if (value == floor) {
      result = static_cast<int>(i);
    }
  }
  return result;
}

}  // namespace

int CGirderApp::FindSection(const std::string& mark, int floor, int kind) const {
  // Entries that are neither for every floor nor for this one never match.
  auto number = [](int f) { return std::pair<bool, int>{f == -1, f}; };
  switch (kind) {
    case kSectionGirder:
      return FindIn(m_GirderSections, mark, floor,
                    [&](const CPartGirderRecord& r) { return number(r.Floor); });
    case kSectionWall:
      return FindIn(m_WallSections, mark, floor,
                    [&](const CPartWallRecord& r) { return number(r.FloorIndex); });
    case kSectionSlab:
      return FindIn(m_SlabSections, mark, floor, [](const CPartSlabRecord& r) {
        if (r.Floor == "*") return std::pair<bool, int>{true, -1};
        return std::pair<bool, int>{false, std::atoi(r.Floor.c_str())};
      });
    case kSectionColumn:
      return FindIn(m_ColumnSections, mark, floor,
                    [&](const CPartChainRecord& r) { return number(r.Floor); });
    default: return -1;
  }
}
