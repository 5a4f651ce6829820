/*
 * Finds the current project through the control database and keeps both folders for the run.
 */
#include "settings/calcsettings.h"

#include "common/db/startcheck.h"
#include "common/db/ctrltables.h"

bool CCalcSettingsApp::StartUp(const std::string& programFolder) {
  m_strProgramFolder = programFolder;
  m_strWorkFolder = rbdb::FindUsableProject(programFolder);
  return !m_strWorkFolder.empty();
}
