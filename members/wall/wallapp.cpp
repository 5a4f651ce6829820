/*
 * Loads what the wall calculation reads and releases its results at exit. Interactive start-up and
 * a batch both go through LoadSettings under one progress display, and start-up alone then adds
 * the slab and girder sections before closing it.
 */
#include "members/wall/wallapp.h"

#include "common/platform/uiservices.h"

CWallApp::CWallApp() : CMemberApp(kWallAppTitle, "壁構造登録機能") {}

void CWallApp::LoadMastersAndSettings() {
  CStartupProgress progress(StartupTitle());
  LoadSettings(progress);
  LoadSlabSections(m_strProjectFolder);
  LoadGirderSections(m_strProjectFolder);
  progress.Close();
}

void CWallApp::LoadBatchContext() {
  CStartupProgress progress(StartupTitle());
  LoadSettings(progress);
  progress.Close();
}

// Parts, sizes and materials come from the program folder, floors from the project folder. Each
// step is announced before its load, so the display names the work in progress.
void CWallApp::LoadSettings(CStartupProgress& progress) {
  progress.Step(kStepParts);
  LoadParts(m_strProgramFolder);
  progress.Step(kStepSizes);
  LoadSizes(m_strProgramFolder);
  progress.Step(kStepMaterials);
  LoadMaterials(m_strProgramFolder);
  progress.Step(kStepFloors);
  LoadFloors(m_strProjectFolder);
  progress.Step(kStepGeneral);
  ReadSettings(&progress);
}

void CWallApp::ReadSettingsTables(CStartupProgress*) {
  LoadMethodGeneral(m_strProjectFolder);
  LoadMethodAll(m_strProjectFolder);
  m_bWallMethodRead = ReadSetting<CCtrlDBWallMethod>(
      kSettingWallMethod, m_strProjectFolder,
      [&](auto& rs, std::string* fault) { return rs.LoadSettings(&m_WallMethod, fault); });
  m_bCalcMethodWallRead = ReadSetting<CCtrlDBCalcMethodWall>(
      kSettingCalculation, m_strProjectFolder,
      [&](auto& rs) { return rs.LoadSettings(m_CalcMethodWall); });
}

void CWallApp::ExitInstance() {
  ClearSectionCaches();
  m_WallBars.clear();
  m_FabLines.clear();
}
