#include "members/beam/girderapp.h"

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
  batch.NotCalculated = result.NotCalculated;
  batch.UnloggedNotCalculated = result.UnloggedNotCalculated;
  batch.UnloggedNotSaved = result.UnloggedNotSaved;
  batch.LogRowsLost = result.LogRowsLost;
  batch.Stop = result.Stop;
  batch.StopReason = result.StopReason;
  batch.StopFile = result.StopFile;
  return MemberBatchExitStatus(ProgramName(), batch);
}

void CGirderApp::LoadContext() {
  LoadMastersAndSettings();
  LoadSectionCaches();
}

void CGirderApp::LoadBatchContext() {
  CStartupProgress progress(StartupTitle());
  LoadSettings(progress);
  progress.Close();
}

void CGirderApp::LoadMemberContext() {
  LoadStock();
  LoadSectionCaches();
}

void CGirderApp::LoadMastersAndSettings() {
  CStartupProgress progress(StartupTitle());
  LoadSettings(progress);
  progress.Step(kStepStock);
  LoadStock();
  progress.Close();
}

void CGirderApp::LoadSettings(CStartupProgress& progress) {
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
