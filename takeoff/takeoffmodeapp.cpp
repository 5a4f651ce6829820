#include "takeoff/takeoffmodeapp.h"

#include "takeoff/takeoffmasters.h"
#include "common/db/startcheck.h"
#include "common/platform/guardedmain.h"

bool CTakeoffModeApp::StartUp(const std::string& programFolder) {
  ProgramFolder = programFolder;
  ProjectFolder = rbdb::FindUsableProject(programFolder);
  if (ProjectFolder.empty()) return false;
  Sizes = LoadSizeMasters(ProgramFolder);
  Parts = LoadPartMasters(ProgramFolder);
  // The floors the search condition is chosen by: without them its floor choices would be
  // stored by empty names.
  std::string fault;
  if (!LoadFloorMasters(&Floors, ProjectFolder, &fault)) throw rbapp::CStartFailure(fault);
  return true;
}
