#pragma once
// What the take-off program holds for its whole run, and its start-up: the folders, the floor
// table (for the floor choices of the search condition), the search condition and the masters.
#include <string>

#include "common/db/settingstables.h"
#include "common/db/takeoffsettings.h"
#include "common/db/searchcondition.h"
#include "takeoff/takeoffmasters.h"

class CTakeoffApp {
 public:
  // Reads the project folder from "[WorkFolder]" of the program folder, then loads the floors,
  // sizes, grades, member kinds and stock lengths, and then the search condition, whose member
  // kinds count in the member kinds (LoadProjectCondition), behind the progress popup
  // ("集計機能"). False when no project is chosen ("[WorkFolder]" empty); the caller then
  // shows "Not Found Database!" and ends. Tables that cannot be read leave their part empty.
  // A control or project database that cannot be used raises rbapp::CStartFailure
  // (rbdb::FindUsableProject); nothing is read or written then. So does a stored condition that
  // cannot be read (kMsgSettingUnreadable): the run never takes off with the defaults instead.
  bool StartUp(const std::string& programFolder);

  std::string ProgramFolder;
  std::string ProjectFolder;
  CFloorTable Floors;  // always 51 entries; floors without a row have an empty name
  CSearchCondition Condition;
  CTakeoffMasters Masters;
};
