#include "settings/methodspecs.h"

#include "common/db/dbexception.h"
#include "common/db/startcheck.h"
#include "common/platform/text.h"
#include "settings/projectinfo.h"

namespace rbsettings {

CSpecStart StartMethodSpecs(const std::string& programFolder, const CSpecTable& table) {
  CSpecStart start;
  if (table.table == nullptr) {
    start.result = ESpecStart::NoTableYet;
    start.message = table.notYet;
    return start;
  }
  // The control and the project database are checked as in every program: one that cannot be
  // used ends the program with the file and the reason.
  start.projectFolder = rbdb::FindUsableProject(programFolder);
  if (start.projectFolder.empty()) {
    start.result = ESpecStart::NoProject;
    start.message = rbdb::NoProjectChosenMessage(programFolder);
    return start;
  }
  try {
    start.row = LoadSpecRow(start.projectFolder, table);
  } catch (const CDBException& e) {
    start.result = ESpecStart::Unreadable;
    start.message = rbtext::Format(kMsgUnreadableProject, start.projectFolder.c_str());
    return start;
  }
  start.result = ESpecStart::Open;
  return start;
}

}  // namespace rbsettings
