/*
 * Runs the girder batch and loads the tables that girder work draws on. The masters come from the
 * program folder, while floors, spans and method settings come from the project folder. The three
 * context loaders combine the same few steps differently: the full load takes masters, settings
 * and section caches, the batch load leaves out the caches, and the member load reads only the
 * kept stock and the caches. A settings table that yields nothing is noted by name in a list
 * instead of ending the load.
 */
#include "members/beam/girderapp.h"

#include <iostream>

#include "common/platform/guardedmain.h"
#include "members/beam/girderbatch.h"
#include "members/common/memberbatch.h"

CGirderApp::CGirderApp() : CMemberApp(kGirderAppTitle, "梁構造登録機能") {}

int CGirderApp::RunBatch() {
  // The girder result is copied field by field into the form shared with the other member
  // programs, since the exit status is worked out from that; a count left out here would not reach
  // the status.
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

// The base class's reason wins; the damaged girder section table is named only when there is none,
// and an empty result means neither was found.
std::string CGirderApp::UnreadableContext() {
  std::string why = CMemberApp::UnreadableContext();
  return why.empty() ? m_SectionDamage[kSectionGirder].Table : why;
}

void CGirderApp::LoadContext() {
  LoadMastersAndSettings();
  LoadSectionCaches();
}

// Unlike LoadMastersAndSettings, it does not call KeepStock first, and it loads no section caches.
void CGirderApp::LoadBatchContext() {
  CStartupProgress progress(StartupTitle());
  LoadSettings(progress);
  progress.Close();
}

void CGirderApp::LoadMemberContext() {
  KeepStock();
  ReadKeptStock(nullptr);
  LoadSectionCaches();
}

void CGirderApp::LoadMastersAndSettings() {
  CStartupProgress progress(StartupTitle());
  KeepStock();
  LoadSettings(progress);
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
  // A failed read empties the spans, so those of an earlier load do not stay beside the new
  // settings.
  if (!ReadSetting<CCtrlDBSpanInfo>(kSettingSpans, folder,
                                    [&](auto& rs) { rs.LoadSpans(&m_Spans); }))
    m_Spans.Clear();
  progress.Step(kStepGeneral);
  ReadSettings(&progress);
  // The window's start values, taken at start only: without a "[MethodAll]" row the options
  // keep their own rather than zeros.
  if (m_bMethodAllRead) TakeStartValues(m_ExtOptions, m_MethodAll);
}

void CGirderApp::ReadSettingsTables(CStartupProgress* progress) {
  const std::string& folder = m_strProjectFolder;
  LoadMethodGeneral(folder);
  // Emptied on each read, so a repeated read does not list a table twice.
  m_MissingSettings.clear();
  if (!ReadSetting<CCtrlDBGirderMethod>(kSettingGirderMethod, folder, [&](auto& rs) {
        return rs.LoadSettings(m_GirderMethod);
      }))
    m_MissingSettings.push_back("[MethodGirder]");
  LoadMethodAll(folder);
  if (!ReadSetting<CCtrlDBCalcMethodGirder>(kSettingCalculation, folder, [&](auto& rs) {
        return rs.LoadSettings(m_CalcMethodGirder);
      }))
    m_MissingSettings.push_back("[CalcMethodGirder]");
  LoadAddRules();
  ReadKeptStock(progress);
}

void CGirderApp::LoadAddRules() {
  // Read whole before a rule is changed: a table that cannot be read leaves them as they were.
  std::vector<std::pair<int, CGirderAddRule>> rows;
  if (!ReadSetting<CCtrlDBMethodGirderAdd>(kSettingGirderAddRules, m_strProjectFolder,
                                           [&](auto& rs) {
                                             CRecordsetOpen<CCtrlDBMethodGirderAdd> open(rs);
                                             for (; !rs.IsEOF(); rs.MoveNext())
                                               rows.emplace_back(rs.m_PartIdx, rs.m_Rule);
                                           }))
    return;
  // Row number n maps to group n / 3 and place n % 3, so 7 sets m_AddRules[2][1]. Numbers out of
  // range are skipped, a repeated number takes the last row read, and a rule without a row keeps
  // its value.
  for (const auto& [n, rule] : rows)
    if (n >= 0 && n < kGirderAddRuleCount) m_AddRules[n / 3][n % 3] = rule;
}
