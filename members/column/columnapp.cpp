#include "members/column/columnapp.h"

CColumnApp::CColumnApp() : CMemberApp(kColumnAppTitle, "柱構造登録機能") {}

void CColumnApp::LoadMastersAndSettings() {
  CStartupProgress progress(StartupTitle());
  progress.Step(kStepSizes);
  LoadSizes(m_strProgramFolder);
  progress.Step(kStepMaterials);
  LoadMaterials(m_strProgramFolder);
  progress.Step(kStepParts);
  LoadParts(m_strProgramFolder);
  progress.Step(kStepFloors);
  LoadFloors(m_strProjectFolder);
  progress.Step(kStepGeneral);
  ReadSettings(&progress);
  // The window's start values: only a row's values replace the factors (an empty table keeps
  // 8, 6 and 4 rather than hooks of no length), and only at start.
  if (m_bMethodAllRead) {
    m_ExtSettings.SpecialHook180 = m_MethodAll[kMethodAllRem1600];
    m_ExtSettings.SpecialHook135 = m_MethodAll[kMethodAllRem1600 + 1];
    m_ExtSettings.SpecialHook90 = m_MethodAll[kMethodAllRem1600 + 2];
  }
  progress.Close();
}

void CColumnApp::ReadSettingsTables(CStartupProgress*) {
  LoadMethodGeneral(m_strProjectFolder);
  LoadMethodAll(m_strProjectFolder);
  ReadSetting<CCtrlDBChainMethod>(
      kSettingColumnMethod, m_strProjectFolder,
      [&](auto& rs, std::string* fault) { return rs.LoadSettings(&m_ChainMethod, fault); });
}
