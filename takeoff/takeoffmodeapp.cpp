#include "takeoff/takeoffmodeapp.h"

#include "takeoff/takeoffmasters.h"
#include "common/db/startcheck.h"
#include "common/platform/guardedmain.h"

bool CTakeoffModeApp::StartUp(const std::string& programFolder) {
  ProgramFolder = programFolder;
  ProjectFolder = rbdb::FindUsableProject(programFolder);
  if (ProjectFolder.empty()) return false;
  // The sizes the spiral limits are set by, the member kinds and floors the search condition is
  // chosen by: without them those would be stored by no size, kind or floor name.
  std::string fault;
  Sizes = LoadSizeMasters(ProgramFolder, &fault);
  Parts = LoadPartMasters(ProgramFolder, &fault);
  LoadFloorMasters(&Floors, ProjectFolder, &fault);  // the first fault is kept
  if (!fault.empty()) throw rbapp::CStartFailure(fault);
  return true;
}
