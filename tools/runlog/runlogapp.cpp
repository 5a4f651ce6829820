/*
 * Gathers what the viewer needs before its window opens: the project folder first, then the
 * member-kind names. The folder is judged last, so unreadable names raise a start failure even
 * when there is no project folder.
 */
#include "tools/runlog/runlogapp.h"

#include <vector>

#include "common/db/startcheck.h"
#include "common/db/dbexception.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/guardedmain.h"

namespace rblog {

bool CRunLogViewApp::StartUp(const std::string& programFolder) {
  m_strProgramFolder = programFolder;
  m_strProjectFolder = rbdb::FindUsableProject(programFolder);
  std::vector<CPartInfoEntry> parts(100);
  int count = 0;
  CCtrlDBPartInfo partInfo;
  std::string fault;
  // The log names member kinds by these: a list without them would name none.
  if (!ReadSettingOf(partInfo, kSettingParts, &fault, [&] {
        count = partInfo.LoadParts(parts.data(), static_cast<int>(parts.size()));
      }))
    throw rbapp::CStartFailure(fault);
  // Cuts off the unused slots so that the name lookup sees only loaded entries; a negative count
  // gives an empty table.
  parts.resize(static_cast<size_t>(count < 0 ? 0 : count));
  m_names = CMemberKindNames(std::move(parts));
  return !m_strProjectFolder.empty();
}

}  // namespace rblog
