#pragma once
// What RunLogView holds for its run: the folders and the member-kind names.
#include <string>

#include "tools/runlog/runlog.h"

namespace rblog {

class CRunLogViewApp {
 public:
  // Reads the project folder ("[WorkFolder]" of the control database in `programFolder`) and
  // the member-kind table (the current directory's control database, at most 100 kinds).
  // False when there is no project folder.
  // A control or project database that cannot be used raises rbapp::CStartFailure
  // (rbdb::FindUsableProject); nothing is read or written then. Member kinds ("[PartInfo]")
  // that cannot be read raise it too (kMsgSettingUnreadable).
  bool StartUp(const std::string& programFolder);

  std::string m_strProgramFolder;
  std::string m_strProjectFolder;
  CMemberKindNames m_names;
};

}  // namespace rblog
