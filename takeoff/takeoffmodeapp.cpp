#include "takeoff/takeoffmodeapp.h"

#include "takeoff/takeoffmasters.h"

bool CTakeoffModeApp::StartUp(const std::string& programFolder) {
  ProgramFolder = programFolder;
  {
    CCtrlDBWorkFolder work;
    work.m_strFolder = programFolder;
    ProjectFolder = work.GetFolder();
  }
  if (ProjectFolder.empty()) return false;
  Sizes = LoadSizeMasters(ProgramFolder);
  Parts = LoadPartMasters(ProgramFolder);
  LoadFloorMasters(&Floors, ProjectFolder);
  return true;
}
