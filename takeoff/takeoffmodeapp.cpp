#include "takeoff/takeoffmodeapp.h"

#include "takeoff/takeoffmasters.h"
#include "common/db/startcheck.h"

bool CTakeoffModeApp::StartUp(const std::string& programFolder) {
  ProgramFolder = programFolder;
  ProjectFolder = rbdb::FindUsableProject(programFolder);
  if (ProjectFolder.empty()) return false;
  Sizes = LoadSizeMasters(ProgramFolder);
  Parts = LoadPartMasters(ProgramFolder);
  LoadFloorMasters(&Floors, ProjectFolder);
  return true;
}
