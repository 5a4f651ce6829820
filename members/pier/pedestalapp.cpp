/*
 * Loads what the pedestal program needs at start-up, announcing each progress step before its
 * load. Sizes, print font, materials and parts come from the program folder, floors and method
 * settings from the project folder. ReadSettingsTables supplies the two method tables read here.
 */
#include "members/pier/pedestalapp.h"

CPedestalApp::CPedestalApp() : CMemberApp(kPedestalAppTitle, "基礎柱構造登録機能") {}

void CPedestalApp::LoadMastersAndSettings() {
  CStartupProgress progress(StartupTitle());
  progress.Step(kStepSizes);
  LoadSizes(m_strProgramFolder);
  ReadSetting<CCtrlDBFontA>(kSettingPrintFont, m_strProgramFolder,
                            [&](auto& rs) { return rs.LoadFont(m_PrintFont); });
  progress.Step(kStepMaterials);
  LoadMaterials(m_strProgramFolder);
  progress.Step(kStepParts);
  LoadParts(m_strProgramFolder);
  progress.Step(kStepFloors);
  LoadFloors(m_strProjectFolder);
  progress.Step(kStepGeneral);
  ReadSettings(&progress);
  progress.Close();
}

void CPedestalApp::ReadSettingsTables(CStartupProgress*) {
  LoadMethodAll(m_strProjectFolder);
  LoadMethodGeneral(m_strProjectFolder);
}
