#include "settings/calcsettings.h"

#include "common/db/ctrltables.h"

bool CCalcSettingsApp::StartUp(const std::string& programFolder) {
  m_strProgramFolder = programFolder;
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = programFolder;
  m_strWorkFolder = workFolder.GetFolder();
  return !m_strWorkFolder.empty();
}
